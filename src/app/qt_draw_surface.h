#pragma once
// The core's cell painting on a QPainter. The cells are laid out in logical units of
// 0.01 mm with y growing down; this surface turns them into the painter's (logical)
// pixels at the device's logical resolution, so Qt does the high-DPI scaling.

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

class QtDrawSurface final : public DrawSurface {
 public:
  enum class Target { Screen, Printer };
  /// `fonts` is the font table of the cells: 0 normal, 1 bold.
  QtDrawSurface(QPainter& painter, const UnitMapping& mapping, const std::array<QFont, 2>& fonts,
                Target target = Target::Screen, bool colourPrinting = false);

  bool isPrinter() const override { return target_ == Target::Printer; }
  bool colourPrinting() const override { return colourPrinting_; }
  void fillRect(const CellRect& rect, Rgb colour) override;
  void frameRect(const CellRect& rect) override;
  void line(int x1, int y1, int x2, int y2) override;
  void selectFont(int fontIndex) override;
  int textWidth(std::string_view text) override;
  int textHeight() override;
  void drawText(const CellRect& rect, std::string_view text, TextAlign align, Rgb colour) override;
  void drawPicture(const CellRect& rect, const CellPicture& picture) override;

  const UnitMapping& mapping() const { return mapping_; }

 private:
  QPainter& painter_;
  UnitMapping mapping_;
  const std::array<QFont, 2>& fonts_;
  Target target_;
  bool colourPrinting_;
};

}  // namespace vrx::app
