#pragma once
// Cell operations of the sheets and grid dialogs beyond number display: copying, the
// neighbour links of input cells, their colours, and painting a cell on any drawing
// surface (the window's painter, a printer, or a recording surface in tests).

#include <span>
#include <string_view>

#include "input/cell.h"

namespace vrx {

/// An input cell takes part in navigation and editing: visible, not read-only, not
/// framed, and not a tick cell.
bool IsInputCell(const CCell& cell);

/// Copies every field except the row-button flag and the picture with its frame (the
/// view keeps a copy of the cell being edited).
void CopyCell(CCell& dst, const CCell& src);

/// Gives every input cell of `cells` its up/down/left/right neighbour among the input
/// cells by the placement scores of the sheet: vertical moves prefer the same column,
/// Up from the top cell wraps to the bottom of the column and Down from the bottom to
/// the top; Left and Right never wrap. Cells that are not input cells get -1 links.
void LinkInputCells(std::span<CCell> cells);

/// Every visible cell gets `computed` as its text colour when read-only, else `input`.
void ColourInputCells(std::span<CCell> cells, Rgb computed, Rgb input);

/// What painting a cell needs of a drawing surface. Coordinates are the cell's
/// logical units already moved by the caller's offset.
class DrawSurface {
 public:
  virtual ~DrawSurface() = default;
  virtual bool isPrinter() const = 0;
  virtual bool colourPrinting() const { return false; }
  virtual void fillRect(const CellRect& rect, Rgb colour) = 0;
  virtual void frameRect(const CellRect& rect) = 0;  // black outline, no fill
  virtual void line(int x1, int y1, int x2, int y2) = 0;  // black
  virtual void selectFont(int fontIndex) = 0;
  virtual int textWidth(std::string_view text) = 0;
  virtual int textHeight() = 0;
  virtual void drawText(const CellRect& rect, std::string_view text, TextAlign align, Rgb colour) = 0;
  /// Draws `picture` scaled into `rect` (the caller has computed the fit).
  virtual void drawPicture(const CellRect& rect, const CellPicture& picture) = 0;
};

/// Paints `cell` moved by (dx, dy): background, frame, picture, text in its colour (a
/// negative figure in the negative colour; black on a printer without colour
/// printing) and the ".." overflow mark when the text is wider than its rectangle.
void DrawCell(const CCell& cell, DrawSurface& surface, int dx, int dy);

/// Where a picture of `width` × `height` is drawn inside `target`: scaled to fit, the
/// free side placed by `align` (centre, right/bottom, else left/top).
CellRect FitPicture(const CellRect& target, int width, int height, TextAlign align);

}  // namespace vrx
