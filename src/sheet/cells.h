#pragma once
// Cell operations of the sheets and grid dialogs beyond number display: copying, the
// neighbour links of input cells, their colours, and painting a cell on any drawing
// surface (the window's painter, a printer, or a recording surface in tests). The
// surface is the one drawing interface: graphic objects (chart/) are drawn through it
// too.

#include <array>
#include <cstdint>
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

/// How a line or an outline is stroked. The width is in device pixels, as a screen's
/// or a printer's pen is, so a chart's lines look alike on every device; 0 is the
/// thinnest line the device draws.
enum class PenStyle { Solid, Dotted };
struct Pen {
  Rgb colour = kBlack;
  int width = 0;
  PenStyle style = PenStyle::Solid;
  bool operator==(const Pen&) const = default;
};

/// An 8 × 8 one-bit pattern: eight rows from the top, the most significant bit
/// leftmost. A 0 bit shows the fill colour and a 1 bit white. It lies on the device's
/// pixels from the device's origin, so that the hatches of neighbouring shapes meet.
using HatchPattern = std::array<uint8_t, 8>;

/// How a rectangle or a pie sector is filled: not at all, in one colour, or with a
/// hatch in its colour on white.
struct Brush {
  enum class Kind { Hollow, Solid, Hatch };
  Kind kind = Kind::Hollow;
  Rgb colour = kWhite;
  HatchPattern hatch{};  // a Hatch brush's pattern
  bool operator==(const Brush&) const = default;
};

/// How a text box is laid out and drawn. `format` holds the text format bits of the
/// graphic objects (chart/objects.h): 1 centred, 2 right-aligned (else left); 4
/// centred vertically (else hanging from the top); 16 broken into lines at word
/// boundaries to fit the width. Other bits change nothing: a text box is never
/// clipped to its rectangle and shows an ampersand as itself. `fontRole` is 0 normal,
/// 1 bold, 2 italic.
struct TextStyle {
  int format = 0;
  int fontRole = 0;
  Rgb colour = kBlack;
  bool operator==(const TextStyle&) const = default;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

/// Everything that is drawn, cells and graphic objects alike, is drawn through this.
/// Coordinates are logical units of 0.01 mm with y growing downwards, already moved
/// by the caller's offset. Angles are in degrees, counter-clockwise as seen, from the
/// direction of growing x.
class DrawSurface {
 public:
  virtual ~DrawSurface() = default;

  // What the device is.
  virtual bool isPrinter() const = 0;
  virtual bool colourPrinting() const { return false; }
  /// A device that shows only black and white: graphic objects turn every colour but
  /// white into black on it rather than leave the device to pick one of the two.
  virtual bool twoColour() const = 0;

  // Cells.
  virtual void fillRect(const CellRect& rect, Rgb colour) = 0;
  virtual void frameRect(const CellRect& rect) = 0;  // black outline, no fill
  virtual void line(int x1, int y1, int x2, int y2) = 0;  // black
  virtual void selectFont(int fontIndex) = 0;
  virtual int textWidth(std::string_view text) = 0;
  virtual int textHeight() = 0;
  virtual void drawText(const CellRect& rect, std::string_view text, TextAlign align, Rgb colour) = 0;
  /// Draws `picture` (top row first, red-green-blue) into `rect` (the caller has
  /// computed the fit). A picture whose size is not the rectangle's pixel size is
  /// resized with the core's resampling, never with a device's own smoothing.
  virtual void drawPicture(const CellRect& rect, const CellPicture& picture) = 0;

  // Graphic objects.
  /// A line from (x1, y1) to (x2, y2).
  virtual void drawLine(int x1, int y1, int x2, int y2, const Pen& pen) = 0;
  /// A rectangle filled with `brush` and outlined with `pen` on its edges.
  virtual void drawRectangle(const CellRect& rect, const Pen& pen, const Brush& brush) = 0;
  /// The sector of the ellipse inscribed in `bounds` that runs counter-clockwise from
  /// `startDegrees` (0 <= start < 360) over `spanDegrees` (0 < span <= 360), closed by
  /// the two radii; filled with `brush` and outlined with `pen`. A span of 360 is the
  /// whole ellipse, without a radius.
  virtual void drawPie(const CellRect& bounds, double startDegrees, double spanDegrees, const Pen& pen,
                       const Brush& brush) = 0;
  /// `text` (UTF-8) laid out in `rect` by `style`, on an opaque white background that
  /// covers the text, not the whole rectangle; never clipped. The device's current
  /// font and colours are the same afterwards.
  virtual void drawTextBox(const CellRect& rect, std::string_view text, const TextStyle& style) = 0;
  /// How many device pixels `rect` covers across and down: the size a picture drawn
  /// into it is resampled to. A device without pixels of its own (a PDF page) gives
  /// the size at which it keeps pictures.
  virtual PixelSize pixelSize(const CellRect& rect) = 0;
};

/// Paints `cell` moved by (dx, dy): background, frame, picture, text in its colour (a
/// negative figure in the negative colour; black on a printer without colour
/// printing) and the ".." overflow mark when the text is wider than its rectangle.
void DrawCell(const CCell& cell, DrawSurface& surface, int dx, int dy);

/// Where a picture of `width` × `height` is drawn inside `target`: scaled to fit, the
/// free side placed by `align` (centre, right/bottom, else left/top).
CellRect FitPicture(const CellRect& target, int width, int height, TextAlign align);

}  // namespace vrx
