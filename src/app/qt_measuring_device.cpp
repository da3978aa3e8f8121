#include "app/qt_measuring_device.h"

#include <QImage>
#include <QPaintDevice>
#include <QScreen>
#include <QString>
#include <cmath>

#include "app/qt_draw_surface.h"

namespace vrx::app {
namespace {

// Qt's resolution when it knows no screen.
constexpr int kUsualDpi = 96;

// Font metrics at `dpi`. Qt sizes a font given in points by the resolution of the
// device it is measured on, so the fonts are measured on a one-pixel image of that
// resolution: the same sizes a painter on a device of that resolution draws in.
std::array<QFontMetricsF, 3> MetricsAt(int dpi, const std::array<QFont, 3>& fonts) {
  QImage device(1, 1, QImage::Format_Mono);
  const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
  device.setDotsPerMeterX(dotsPerMetre);
  device.setDotsPerMeterY(dotsPerMetre);
  return {QFontMetricsF(fonts[0], &device), QFontMetricsF(fonts[1], &device), QFontMetricsF(fonts[2], &device)};
}

int UsableDpi(int dpi) { return dpi >= 1 ? dpi : kUsualDpi; }

}  // namespace

QtMeasuringDevice::QtMeasuringDevice(int dpi, const std::array<QFont, 3>& fonts)
    : dpi_(UsableDpi(dpi)), metrics_(MetricsAt(dpi_, fonts)) {}

QtMeasuringDevice::QtMeasuringDevice(int dpi, const std::array<QFont, 2>& cellFonts)
    : QtMeasuringDevice(dpi, ObjectFonts(cellFonts)) {}

int QtMeasuringDevice::DpiOf(const QPaintDevice& device) { return device.logicalDpiY(); }

int QtMeasuringDevice::DpiOf(const QScreen& screen) {
  return static_cast<int>(std::lround(screen.logicalDotsPerInchY()));
}

TextExtent QtMeasuringDevice::MeasureText(std::string_view text, int fontRole) const {
  const QFontMetricsF& metrics = metrics_[static_cast<std::size_t>(fontRole >= 0 && fontRole < 3 ? fontRole : 0)];
  const double unitsPerPixel = static_cast<double>(kPageUnitsPerInch) / dpi_;
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return {metrics.horizontalAdvance(s) * unitsPerPixel, metrics.height() * unitsPerPixel};
}

}  // namespace vrx::app
