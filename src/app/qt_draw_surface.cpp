#include "app/qt_draw_surface.h"

#include <QBitmap>
#include <QBrush>
#include <QFontMetrics>
#include <QImage>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "chart/resample.h"

namespace vrx::app {
namespace {

constexpr double kUnitsPerInch = 2540.0;  // logical units are 0.01 mm

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Text format bits of graphic objects (chart/objects.h).
constexpr int kFormatCentre = 1;
constexpr int kFormatRight = 2;
constexpr int kFormatVCentre = 4;
constexpr int kFormatWordBreak = 16;

// Degrees in the sixteenths Qt's arcs take.
int Sixteenths(double degrees) { return static_cast<int>(std::lround(degrees * 16.0)); }

QPen ToQPen(const Pen& pen) {
  // Width 0 is Qt's cosmetic pen: one device pixel whatever the transformation.
  return QPen(ToQColor(pen.colour), pen.width, pen.style == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine,
              Qt::RoundCap, Qt::RoundJoin);
}

// A hatch brush: the bitmap's set bits take the brush colour, so the hatch's bits,
// whose 0s show the fill colour, go in inverted.
QBrush HatchBrush(const Brush& brush) {
  uchar bits[8];
  for (std::size_t row = 0; row < 8; ++row) bits[row] = static_cast<uchar>(~brush.hatch[row]);
  return QBrush(ToQColor(brush.colour), QBitmap::fromData(QSize(8, 8), bits, QImage::Format_Mono));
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

std::array<QFont, 3> ObjectFonts(const std::array<QFont, 2>& cellFonts) {
  std::array<QFont, 3> fonts{cellFonts[0], cellFonts[1], cellFonts[0]};
  fonts[2].setItalic(true);
  return fonts;
}

QtDrawSurface::QtDrawSurface(QPainter& painter, const UnitMapping& mapping, const std::array<QFont, 2>& fonts,
                             Target target, bool colourPrinting, bool twoColour)
    : QtDrawSurface(painter, mapping, ObjectFonts(fonts), target, colourPrinting, twoColour) {}

QtDrawSurface::QtDrawSurface(QPainter& painter, const UnitMapping& mapping, const std::array<QFont, 3>& fonts,
                             Target target, bool colourPrinting, bool twoColour)
    : painter_(painter),
      mapping_(mapping),
      fonts_(fonts),
      target_(target),
      colourPrinting_(colourPrinting),
      twoColour_(twoColour) {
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
  const QRect target = mapping_.toPixels(rect);
  if (target.width() <= 0 || target.height() <= 0) return;
  // A picture is resized by the core, as every device resizes it, and then drawn
  // pixel for pixel: Qt's own smoothing would make the screen differ from paper.
  const uint8_t* pixels = picture.pixels;
  int width = picture.width;
  int height = picture.height;
  std::vector<uint8_t> resized;
  if (width != target.width() || height != target.height()) {
    resized = ResamplePixels(pixels, width, height, target.width(), target.height());
    pixels = resized.data();
    width = target.width();
    height = target.height();
  }
  // The pixels are tightly packed RGB rows, top row first: QImage reads them in place.
  const QImage image(pixels, width, height, width * 3, QImage::Format_RGB888);
  painter_.drawImage(target.topLeft(), image);
}

void QtDrawSurface::setShapeTools(const Pen& pen, const Brush& brush) {
  painter_.setPen(ToQPen(pen));
  switch (brush.kind) {
    case Brush::Kind::Hollow:
      painter_.setBrush(Qt::NoBrush);
      break;
    case Brush::Kind::Solid:
      painter_.setBrush(ToQColor(brush.colour));
      break;
    case Brush::Kind::Hatch:
      // The hatch's background bits are white, not see-through, and the hatch lies
      // on the device's pixel grid from its origin.
      painter_.setBrush(HatchBrush(brush));
      painter_.setBackgroundMode(Qt::OpaqueMode);
      painter_.setBackground(Qt::white);
      painter_.setBrushOrigin(0, 0);
      break;
  }
}

void QtDrawSurface::drawLine(int x1, int y1, int x2, int y2, const Pen& pen) {
  painter_.save();
  painter_.setPen(ToQPen(pen));
  painter_.drawLine(mapping_.toPixelX(x1), mapping_.toPixelY(y1), mapping_.toPixelX(x2), mapping_.toPixelY(y2));
  painter_.restore();
}

void QtDrawSurface::drawRectangle(const CellRect& rect, const Pen& pen, const Brush& brush) {
  const QRect r = mapping_.toPixels(rect);
  if (r.width() <= 0 || r.height() <= 0) return;
  painter_.save();
  setShapeTools(pen, brush);
  // As for a frame: the outline of a w × h rectangle then covers w × h pixels.
  painter_.drawRect(r.adjusted(0, 0, -1, -1));
  painter_.restore();
}

void QtDrawSurface::drawPie(const CellRect& bounds, double startDegrees, double spanDegrees, const Pen& pen,
                            const Brush& brush) {
  const QRect r = mapping_.toPixels(bounds).adjusted(0, 0, -1, -1);
  if (r.width() <= 0 || r.height() <= 0) return;
  painter_.save();
  setShapeTools(pen, brush);
  // A whole turn is the ellipse alone, without the radius a closed sector would show.
  if (spanDegrees >= 360.0) {
    painter_.drawEllipse(r);
  } else {
    painter_.drawPie(r, Sixteenths(startDegrees), Sixteenths(spanDegrees));
  }
  painter_.restore();
}

void QtDrawSurface::drawTextBox(const CellRect& rect, std::string_view text, const TextStyle& style) {
  painter_.save();
  QFont font = fonts_[static_cast<std::size_t>(style.fontRole >= 0 && style.fontRole < 3 ? style.fontRole : 0)];
  // Shades of grey at the glyphs' edges are colours a two-colour device has not got.
  if (twoColour_) font.setStyleStrategy(QFont::NoAntialias);
  painter_.setFont(font);
  int flags = Qt::TextDontClip;
  if (style.format & kFormatCentre) {
    flags |= Qt::AlignHCenter;
  } else if (style.format & kFormatRight) {
    flags |= Qt::AlignRight;
  } else {
    flags |= Qt::AlignLeft;
  }
  flags |= (style.format & kFormatVCentre) ? Qt::AlignVCenter : Qt::AlignTop;
  if (style.format & kFormatWordBreak) flags |= Qt::TextWordWrap;
  const QRect r = mapping_.toPixels(rect);
  const QString s = ToQString(text);
  // The white background covers the text itself, not its whole rectangle.
  painter_.fillRect(painter_.boundingRect(r, flags, s), Qt::white);
  painter_.setPen(ToQColor(style.colour));
  painter_.drawText(r, flags, s);
  painter_.restore();
}

PixelSize QtDrawSurface::pixelSize(const CellRect& rect) {
  const QRect r = mapping_.toPixels(rect);
  return {std::max(0, r.width()), std::max(0, r.height())};
}

}  // namespace vrx::app
