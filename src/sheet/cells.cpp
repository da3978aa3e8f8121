#include "sheet/cells.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vrx {

namespace {

// Scores of the neighbour search. A best-so-far score starts high and a wrap score
// low, so that a cell too far away in the other direction (its squared distance
// beyond these bounds) is never chosen; with the sheet's column widths this keeps
// Up and Down within a column and Left and Right within a row.
constexpr int64_t kNoBestScore = 200000;
constexpr int64_t kNoWrapScore = -200000;
// Being exactly in line is worth this much against any distance across.
constexpr int64_t kInLineBonus = 50;

CellRect Moved(const CellRect& rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

CellRect Intersection(const CellRect& a, const CellRect& b) {
  CellRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

// A figure (not a text and not a tick, whose number bit means "ticked") that shows a
// minus sign. A negative in parentheses has none and keeps the text colour.
bool IsNegativeFigure(const CCell& cell) {
  const bool isNumber = (cell.formatFlags & FMT_NUMBER) != 0 && (cell.formatFlags & FMT_CHECK) == 0;
  return isNumber && cell.text.find('-') != std::string::npos;
}

// Draws a cell's picture fitted into the cell, and its frame when it has one.
void DrawCellPicture(const CCell& cell, DrawSurface& surface, const CellRect& target) {
  const CellPicture& picture = *cell.picture;
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) return;
  const CellRect placed = FitPicture(target, picture.width, picture.height, cell.textAlign);
  surface.drawPicture(placed, picture);
  if (cell.pictureFramed) surface.frameRect(placed);
}

}  // namespace

bool IsInputCell(const CCell& cell) {
  return !cell.readOnly && !cell.hidden && !cell.framed && (cell.formatFlags & FMT_CHECK) == 0;
}

void CopyCell(CCell& dst, const CCell& src) {
  // The destination keeps what belongs to the place it is shown in, not the cell.
  const bool rowButton = dst.rowButton;
  std::optional<CellPicture> picture = dst.picture;
  const bool pictureFramed = dst.pictureFramed;
  dst = src;
  dst.rowButton = rowButton;
  dst.picture = picture;
  dst.pictureFramed = pictureFramed;
}

void LinkInputCells(std::span<CCell> cells) {
  std::vector<int> inputs;
  for (size_t i = 0; i < cells.size(); ++i) {
    CCell& cell = cells[i];
    cell.up = cell.down = cell.left = cell.right = -1;
    if (IsInputCell(cell)) inputs.push_back(static_cast<int>(i));
  }

  for (const int p : inputs) {
    CCell& cell = cells[static_cast<size_t>(p)];
    // Vertical comparisons use |top| so that the order holds whichever way y grows.
    const int64_t pTop = std::abs(static_cast<int64_t>(cell.textRect.top));
    const int64_t pLeft = cell.textRect.left;

    int64_t bestUp = kNoBestScore, bestDown = kNoBestScore;
    int64_t bestLeft = kNoBestScore, bestRight = kNoBestScore;
    int64_t wrapUpScore = kNoWrapScore, wrapDownScore = kNoWrapScore;
    int up = -1, down = -1, left = -1, right = -1;
    int wrapUp = -1;    // the farthest cell above, nearest in column: where Down wraps to
    int wrapDown = -1;  // the farthest cell below, nearest in column: where Up wraps to

    for (const int q : inputs) {
      const CCell& other = cells[static_cast<size_t>(q)];
      const int64_t qTop = std::abs(static_cast<int64_t>(other.textRect.top));
      const int64_t qLeft = other.textRect.left;
      const int64_t w = std::abs(qTop - pTop);    // vertical distance
      const int64_t t = std::abs(qLeft - pLeft);  // horizontal distance
      // Vertical moves favour the same column, horizontal moves the same row; the
      // wrap score favours the farthest cell of the same column.
      const int64_t vertical = t != 0 ? w + t * t : w - kInLineBonus;
      const int64_t wrap = t != 0 ? w - t * t : w + kInLineBonus;
      const int64_t horizontal = w != 0 ? t + w * w : t - kInLineBonus;

      if (qTop < pTop) {
        if (vertical < bestUp) {
          bestUp = vertical;
          up = q;
        }
        if (wrap > wrapUpScore) {
          wrapUpScore = wrap;
          wrapUp = q;
        }
      } else if (qTop > pTop) {
        if (vertical < bestDown) {
          bestDown = vertical;
          down = q;
        }
        if (wrap > wrapDownScore) {
          wrapDownScore = wrap;
          wrapDown = q;
        }
      }
      if (qLeft < pLeft) {
        if (horizontal < bestLeft) {
          bestLeft = horizontal;
          left = q;
        }
      } else if (qLeft > pLeft) {
        if (horizontal < bestRight) {
          bestRight = horizontal;
          right = q;
        }
      }
    }

    cell.up = up != -1 ? up : wrapDown;
    cell.down = down != -1 ? down : wrapUp;
    cell.left = left;
    cell.right = right;
  }
}

void ColourInputCells(std::span<CCell> cells, Rgb computed, Rgb input) {
  for (CCell& cell : cells) {
    if (!cell.hidden) cell.textColour = cell.readOnly ? computed : input;
  }
}

void DrawCell(const CCell& cell, DrawSurface& surface, int dx, int dy) {
  if (cell.hidden) return;

  // Paper stays white; figures print black unless the user prints in colour.
  const bool printer = surface.isPrinter();
  const Rgb background = printer ? kWhite : cell.background;
  Rgb textColour = IsNegativeFigure(cell) ? cell.negativeColour : cell.textColour;
  if (printer && !surface.colourPrinting()) textColour = kBlack;

  if (cell.framed) {
    const CellRect frame = Moved(cell.frameRect, dx, dy);
    if (frame.top == frame.bottom) {
      surface.line(frame.left, frame.top, frame.right, frame.bottom);
    } else {
      surface.frameRect(frame);
    }
  }

  surface.selectFont(cell.fontIndex);

  const CellRect rect = Moved(cell.textRect, dx, dy);
  const int rectWidth = rect.right - rect.left;
  if (cell.framed && !cell.text.empty()) {
    // A caption on a frame blanks the frame only behind its own text, so the frame
    // stays visible on either side. The text is measured, centred, and the blanked
    // area kept inside the cell so that a long caption never wipes its neighbours.
    const int width = surface.textWidth(cell.text);
    const int left = rect.left + (rectWidth - width) / 2;
    const CellRect narrowed{left, rect.top, left + width, rect.top + surface.textHeight()};
    surface.fillRect(Intersection(narrowed, rect), background);
  } else {
    surface.fillRect(rect, background);
  }

  if (cell.picture) DrawCellPicture(cell, surface, rect);

  if (!cell.text.empty()) {
    surface.drawText(rect, cell.text, cell.textAlign, textColour);
    if (surface.textWidth(cell.text) > rectWidth) {
      // The overflow mark is drawn on its own background so that it reads clearly
      // over the clipped end of the text.
      constexpr std::string_view kOverflowMark = "..";
      const int markWidth = surface.textWidth(kOverflowMark);
      const CellRect behindMark{rect.right - markWidth, rect.top, rect.right, rect.top + surface.textHeight()};
      surface.fillRect(Intersection(behindMark, rect), background);
      surface.drawText(rect, kOverflowMark, TextAlign::Right, textColour);
    }
  }
}

CellRect FitPicture(const CellRect& target, int width, int height, TextAlign align) {
  const int64_t targetWidth = std::max(0, target.right - target.left);
  const int64_t targetHeight = std::max(0, target.bottom - target.top);
  if (width <= 0 || height <= 0) return {target.left, target.top, target.left, target.top};

  // The scale is the smaller of targetWidth / width and targetHeight / height;
  // comparing the cross products decides which side limits without rounding.
  const int64_t w = width;
  const int64_t h = height;
  CellRect placed = target;
  if (targetWidth * h <= targetHeight * w) {
    // The width fills the target; the height shrinks and is placed vertically.
    const int64_t scaledHeight = (h * targetWidth + w / 2) / w;
    const int64_t freeSpace = targetHeight - scaledHeight;
    const int64_t offset = align == TextAlign::Centre  ? freeSpace / 2
                           : align == TextAlign::Right ? freeSpace
                                                       : 0;
    placed.top = target.top + static_cast<int>(offset);
    placed.bottom = placed.top + static_cast<int>(scaledHeight);
  } else {
    // The height fills the target; the width shrinks and is placed horizontally.
    const int64_t scaledWidth = (w * targetHeight + h / 2) / h;
    const int64_t freeSpace = targetWidth - scaledWidth;
    const int64_t offset = align == TextAlign::Centre  ? freeSpace / 2
                           : align == TextAlign::Right ? freeSpace
                                                       : 0;
    placed.left = target.left + static_cast<int>(offset);
    placed.right = placed.left + static_cast<int>(scaledWidth);
  }
  return placed;
}

}  // namespace vrx
