// The sheet's geometry: where every label, value, caption and panel cell lies for a
// zoom and a row height, in logical units of 0.01 mm with y growing downwards.
//
// From the top, after a margin of one gap:
//   rows 0-24      row r is r row heights below the margin. Label 0 (the projection
//                  title) spans the whole sheet on row 0; label r (1-24) is the label
//                  of row r in the label column; value cell (r, c) sits in column c.
//   caption row    one gap below the grid, two framed captions: " Input " (label 26)
//                  boxed under column 0 and the cash-summary caption (label 25) boxed
//                  under columns 1-5, each text centred inside its box one gap in.
//   date row       one gap below the caption boxes: the date (label 27) in the label
//                  column and the legend (label 29) across columns 0-5. Label 28 is
//                  not used and gets an empty rectangle.
//   panel          one gap below, the property-details box (panel cell 21, framed)
//                  across the sheet, holding ten caption/figure rows one gap inside:
//                  captions in the label column, figures across columns 0-1 and the
//                  picture (panel cell 20) over columns 2-5; without a picture the
//                  figures take columns 0-5 and the picture cell an empty rectangle.
// The sheet ends one gap below the panel and one gap right of column 5.
//
// Across: the label column starts at 0; column 0 one gap right of the label column;
// column 1 three gaps right of column 0; columns 2-5 follow without gaps.

#include "sheet/view.h"

#include <algorithm>
#include <array>

namespace vrx {

namespace {

// Widths at 100 %, in 0.01 mm: the label column 38.1 mm, a value column 19.05 mm,
// the gap 1.016 mm (kept in 0.001 mm so that the zoom loses no precision).
constexpr int kLabelWidthAt100 = 3810;
constexpr int kColumnWidthAt100 = 1905;
constexpr int kGapAt100Thousandths = 1016;

// A row is at least one logical unit high and at most half a metre: beyond every
// font at the largest zoom, and small enough that the sheet's height (under forty
// rows and margins) stays far inside the int range.
constexpr int kMinRowHeight = 1;
constexpr int kMaxRowHeight = 50000;

// The panel's caption/figure rows follow the date row in the cells' `row` numbers.
constexpr int kCaptionRow = kLastSheetRow + 1;
constexpr int kDateRow = kCaptionRow + 1;
constexpr int kFirstPanelRow = kDateRow + 1;

constexpr CellRect kNoPlace{};

// Text and frame on the same rectangle: a label's row button is drawn over its frame
// rectangle, and the panel is hit-tested by its frame rectangles.
void Place(CCell& cell, int row, const CellRect& rect) {
  cell.row = row;
  cell.textRect = rect;
  cell.frameRect = rect;
}

}  // namespace

SheetGeometry LayoutSheetCells(SheetCells& cells, int zoom, int rowHeight, bool hasPicture) {
  SheetGeometry g;
  g.zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  g.rowHeight = std::clamp(rowHeight, kMinRowHeight, kMaxRowHeight);
  g.labelWidth = kLabelWidthAt100 * g.zoom / 100;
  g.columnWidth = kColumnWidthAt100 * g.zoom / 100;
  g.gap = kGapAt100Thousandths * g.zoom / 1000;
  const int gap = g.gap;

  // Column edges.
  std::array<int, kValueColumns> columnLeft{};
  columnLeft[0] = g.labelWidth + gap;
  columnLeft[1] = columnLeft[0] + g.columnWidth + 3 * gap;
  for (int c = 2; c < kValueColumns; ++c) columnLeft[c] = columnLeft[c - 1] + g.columnWidth;
  const auto columnRight = [&](int c) { return columnLeft[c] + g.columnWidth; };
  const int sheetRight = columnRight(kValueColumns - 1);
  g.width = sheetRight + gap;

  // The grid: row 0 holds the projection title, rows 1-24 a label and six values.
  const int gridTop = gap;
  const auto rowTop = [&](int r) { return gridTop + r * g.rowHeight; };
  for (int r = 0; r <= kLastSheetRow; ++r) {
    const int top = rowTop(r);
    const int bottom = top + g.rowHeight;
    const int labelRight = r == kProjectionTitleCell ? sheetRight : g.labelWidth;
    Place(cells.labels[r], r, {0, top, labelRight, bottom});
    // Row 0's value cells are never shown; they keep their place in the grid.
    for (int c = 0; c < kValueColumns; ++c) {
      Place(cells.values[ValueCellIndex(r, c)], r, {columnLeft[c], top, columnRight(c), bottom});
    }
  }

  // The two captions, each boxed, the text one gap inside its box.
  const int captionFrameTop = rowTop(kLastSheetRow + 1) + gap;
  const int captionTop = captionFrameTop + gap;
  const int captionBottom = captionTop + g.rowHeight;
  const int captionFrameBottom = captionBottom + gap;
  const auto placeCaption = [&](CCell& cell, int left, int right) {
    cell.row = kCaptionRow;
    cell.framed = true;
    cell.frameRect = {left, captionFrameTop, right, captionFrameBottom};
    cell.textRect = {left + gap, captionTop, right - gap, captionBottom};
    // The frame is blanked only behind the measured text, centred in the box.
    cell.textAlign = TextAlign::Centre;
  };
  placeCaption(cells.labels[kInputCaptionCell], columnLeft[0], columnRight(0));
  placeCaption(cells.labels[kCashCaptionCell], columnLeft[1], sheetRight);

  const int dateTop = captionFrameBottom + gap;
  const int dateBottom = dateTop + g.rowHeight;
  Place(cells.labels[kDateCell], kDateRow, {0, dateTop, g.labelWidth, dateBottom});
  Place(cells.labels[kLegendCell], kDateRow, {columnLeft[0], dateTop, sheetRight, dateBottom});
  constexpr int kUnusedLabelCell = 28;
  Place(cells.labels[kUnusedLabelCell], kDateRow, kNoPlace);

  // The property-details panel.
  const int panelTop = dateBottom + gap;
  const int pairsTop = panelTop + gap;
  const int pairsBottom = pairsTop + kPanelPairs * g.rowHeight;
  const int panelBottom = pairsBottom + gap;
  const int figureRight = hasPicture ? columnRight(1) : sheetRight;
  for (int k = 0; k < kPanelPairs; ++k) {
    const int top = pairsTop + k * g.rowHeight;
    const int bottom = top + g.rowHeight;
    Place(cells.panel[2 * k], kFirstPanelRow + k, {gap, top, g.labelWidth, bottom});
    Place(cells.panel[2 * k + 1], kFirstPanelRow + k, {columnLeft[0], top, figureRight, bottom});
  }
  const CellRect pictureRect =
      hasPicture ? CellRect{columnLeft[2] + gap, pairsTop, sheetRight - gap, pairsBottom} : kNoPlace;
  Place(cells.panel[kPanelPictureCell], kFirstPanelRow, pictureRect);

  // The panel's frame cell draws only its box: its text rectangle is empty so that
  // its fill never covers the cells inside.
  CCell& frame = cells.panel[kPanelFrameCell];
  frame.row = kFirstPanelRow;
  frame.framed = true;
  frame.frameRect = {0, panelTop, sheetRight, panelBottom};
  frame.textRect = {0, panelTop, 0, panelTop};

  g.height = panelBottom + gap;
  return g;
}

}  // namespace vrx
