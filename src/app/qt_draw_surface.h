#pragma once
// The core's drawing on a QPainter: cells and graphic objects. Both are laid out in
// logical units of 0.01 mm with y growing down; this surface turns them into the
// painter's (logical) pixels at the device's logical resolution, so Qt does the
// high-DPI scaling. The painter is expected to have no transformation of its own:
// pens and the 8 × 8 hatches are then whole device pixels, as on a printer.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <array>

#include "sheet/cells.h"

namespace vrx::app {

/// Logical units to pixels: px = origin + units × dpi / 2540 on each axis.
struct UnitMapping {
  double dpiX = 96.0;
  double dpiY = 96.0;
  int originX = 0;  // pixel position of logical 0 (the scroll offset already applied)
  int originY = 0;

  int toPixelX(int units) const;
  int toPixelY(int units) const;
  QRect toPixels(const CellRect& rect) const;
  /// Pixel distances back to logical units.
  int unitsFromPixelsX(double pixels) const;
  int unitsFromPixelsY(double pixels) const;
};

inline QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
inline Rgb ToRgb(const QColor& c) {
  return Rgb{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
}

/// The three fonts of graphic objects' texts made from the cells' two (0 normal,
/// 1 bold): normal, bold, and the normal font made italic. The window's surface
/// draws with these and its measuring device measures with them, so a chart's
/// texts are laid out in the fonts they are drawn in.
std::array<QFont, 3> ObjectFonts(const std::array<QFont, 2>& cellFonts);

class QtDrawSurface final : public DrawSurface {
 public:
  enum class Target { Screen, Printer };
  /// `fonts` is the font table of the cells: 0 normal, 1 bold; graphic objects'
  /// texts take `ObjectFonts` of it.
  QtDrawSurface(QPainter& painter, const UnitMapping& mapping, const std::array<QFont, 2>& fonts,
                Target target = Target::Screen, bool colourPrinting = false, bool twoColour = false);
  /// The same with the three fonts of graphic objects' texts: normal, bold, italic.
  QtDrawSurface(QPainter& painter, const UnitMapping& mapping, const std::array<QFont, 3>& fonts,
                Target target = Target::Screen, bool colourPrinting = false, bool twoColour = false);

  bool isPrinter() const override { return target_ == Target::Printer; }
  bool colourPrinting() const override { return colourPrinting_; }
  bool twoColour() const override { return twoColour_; }
  void fillRect(const CellRect& rect, Rgb colour) override;
  void frameRect(const CellRect& rect) override;
  void line(int x1, int y1, int x2, int y2) override;
  void selectFont(int fontIndex) override;
  int textWidth(std::string_view text) override;
  int textHeight() override;
  void drawText(const CellRect& rect, std::string_view text, TextAlign align, Rgb colour) override;
  void drawPicture(const CellRect& rect, const CellPicture& picture) override;
  void drawLine(int x1, int y1, int x2, int y2, const Pen& pen) override;
  void drawRectangle(const CellRect& rect, const Pen& pen, const Brush& brush) override;
  void drawPie(const CellRect& bounds, double startDegrees, double spanDegrees, const Pen& pen,
               const Brush& brush) override;
  void drawTextBox(const CellRect& rect, std::string_view text, const TextStyle& style) override;
  PixelSize pixelSize(const CellRect& rect) override;

  const UnitMapping& mapping() const { return mapping_; }

 private:
  // Sets the painter's pen and brush for an outlined, filled shape; the caller has
  // saved the painter's state.
  void setShapeTools(const Pen& pen, const Brush& brush);

  QPainter& painter_;
  UnitMapping mapping_;
  std::array<QFont, 3> fonts_;
  Target target_;
  bool colourPrinting_;
  bool twoColour_;
};

}  // namespace vrx::app
