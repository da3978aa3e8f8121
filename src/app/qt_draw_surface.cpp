#include "app/qt_draw_surface.h"

#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <cmath>

namespace vrx::app {
namespace {

constexpr double kUnitsPerInch = 2540.0;  // logical units are 0.01 mm

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::Alignment AlignmentOf(TextAlign align) {
  switch (align) {
    case TextAlign::Centre: return Qt::AlignHCenter;
    case TextAlign::Right: return Qt::AlignRight;
    case TextAlign::Left: break;
  }
  return Qt::AlignLeft;
}

}  // namespace

int UnitMapping::toPixelX(int units) const {
  return originX + static_cast<int>(std::lround(units * dpiX / kUnitsPerInch));
}

int UnitMapping::toPixelY(int units) const {
  return originY + static_cast<int>(std::lround(units * dpiY / kUnitsPerInch));
}

QRect UnitMapping::toPixels(const CellRect& rect) const {
  // Both edges are mapped, so cells that share an edge in logical units share it in
  // pixels too and the columns stay aligned at every zoom.
  const int left = toPixelX(rect.left);
  const int top = toPixelY(rect.top);
  return QRect(left, top, toPixelX(rect.right) - left, toPixelY(rect.bottom) - top);
}

int UnitMapping::unitsFromPixelsX(double pixels) const {
  return static_cast<int>(std::lround(pixels * kUnitsPerInch / dpiX));
}

int UnitMapping::unitsFromPixelsY(double pixels) const {
  return static_cast<int>(std::lround(pixels * kUnitsPerInch / dpiY));
}

QtDrawSurface::QtDrawSurface(QPainter& painter, const UnitMapping& mapping, const std::array<QFont, 2>& fonts,
                             Target target, bool colourPrinting)
    : painter_(painter), mapping_(mapping), fonts_(fonts), target_(target), colourPrinting_(colourPrinting) {
  painter_.setFont(fonts_[0]);
}

void QtDrawSurface::fillRect(const CellRect& rect, Rgb colour) {
  painter_.fillRect(mapping_.toPixels(rect), ToQColor(colour));
}

void QtDrawSurface::frameRect(const CellRect& rect) {
  if (rect.top == rect.bottom) {
    line(rect.left, rect.top, rect.right, rect.bottom);
    return;
  }
  const QRect r = mapping_.toPixels(rect);
  painter_.save();
  painter_.setPen(QPen(Qt::black, 0));
  painter_.setBrush(Qt::NoBrush);
  // QPainter's outline of a w × h rectangle covers w + 1 × h + 1 pixels.
  painter_.drawRect(r.adjusted(0, 0, -1, -1));
  painter_.restore();
}

void QtDrawSurface::line(int x1, int y1, int x2, int y2) {
  painter_.save();
  painter_.setPen(QPen(Qt::black, 0));
  painter_.drawLine(mapping_.toPixelX(x1), mapping_.toPixelY(y1), mapping_.toPixelX(x2), mapping_.toPixelY(y2));
  painter_.restore();
}

void QtDrawSurface::selectFont(int fontIndex) {
  painter_.setFont(fonts_[fontIndex == 1 ? 1 : 0]);
}

int QtDrawSurface::textWidth(std::string_view text) {
  const QFontMetricsF metrics(painter_.font(), painter_.device());
  return mapping_.unitsFromPixelsX(metrics.horizontalAdvance(ToQString(text)));
}

int QtDrawSurface::textHeight() {
  const QFontMetricsF metrics(painter_.font(), painter_.device());
  return mapping_.unitsFromPixelsY(metrics.height());
}

void QtDrawSurface::drawText(const CellRect& rect, std::string_view text, TextAlign align, Rgb colour) {
  painter_.save();
  const QRect r = mapping_.toPixels(rect);
  painter_.setClipRect(r, Qt::IntersectClip);
  painter_.setPen(ToQColor(colour));
  // The text hangs from the top of its rectangle: the cell painting measures the
  // areas it blanks behind captions and the overflow mark from there.
  painter_.drawText(r, static_cast<int>(AlignmentOf(align) | Qt::AlignTop | Qt::TextSingleLine),
                    ToQString(text));
  painter_.restore();
}

void QtDrawSurface::drawPicture(const CellRect& rect, const CellPicture& picture) {
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) return;
  // The pixels are tightly packed RGB rows, top row first: QImage reads them in place.
  const QImage image(picture.pixels, picture.width, picture.height, picture.width * 3, QImage::Format_RGB888);
  painter_.save();
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_.drawImage(mapping_.toPixels(rect), image);
  painter_.restore();
}

}  // namespace vrx::app
