#include "chart/draw_object.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "chart/resample.h"

namespace vrx {

namespace {

__extension__ typedef __int128 Wide;  // exact products of doubled page coordinates

// Page coordinates come from report templates and chart figures; a far-off one is
// pinned to the surface's range rather than wrapped round.
int Clamped(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int SurfaceX(int32_t x, int dx) { return Clamped(int64_t{x} + dx); }
int SurfaceY(int32_t y, int dy) { return Clamped(-(int64_t{y} + dy)); }

// A page rectangle on the surface, top above bottom whichever way round it was given.
CellRect SurfaceRect(const PageRect& r, int dx, int dy) {
  const int x1 = SurfaceX(r.left, dx);
  const int x2 = SurfaceX(r.right, dx);
  const int y1 = SurfaceY(r.top, dy);
  const int y2 = SurfaceY(r.bottom, dy);
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// A device that has only black and white shows every colour but white black, so that
// no light colour vanishes into the paper.
Rgb DeviceColour(Rgb colour, const DrawSurface& surface) {
  return surface.twoColour() && colour != kWhite ? kBlack : colour;
}

Pen PenOf(const CGrObj& object, const DrawSurface& surface) {
  return Pen{DeviceColour(object.colour, surface), std::max(0, object.penWidth),
             object.penStyle == kPenSolid ? PenStyle::Solid : PenStyle::Dotted};
}

Brush BrushOf(const CGrObj& object, const DrawSurface& surface) {
  Brush brush;
  brush.colour = DeviceColour(object.fillColour, surface);
  const FillKind kind = FillKindOf(object.fillPattern);
  switch (kind) {
    case FillKind::Hollow:
      brush.kind = Brush::Kind::Hollow;
      break;
    case FillKind::Solid:
      brush.kind = Brush::Kind::Solid;
      break;
    default:
      brush.kind = Brush::Kind::Hatch;
      brush.hatch = HatchRows(kind);
      break;
  }
  return brush;
}

double Degrees(int64_t x, int64_t y) {
  const double degrees = std::atan2(static_cast<double>(y), static_cast<double>(x)) * 180.0 / std::numbers::pi;
  return degrees < 0 ? degrees + 360.0 : degrees;
}

// The counter-clockwise sector from the ray through `start` to the ray through `end`
// about the centre of `rect`, all on the page (y up, so counter-clockwise there is
// counter-clockwise as seen). Doubled coordinates keep a half-unit centre exact.
void SectorOf(const PageRect& rect, PagePoint start, PagePoint end, double& startDegrees, double& spanDegrees) {
  const int64_t cx = int64_t{rect.left} + rect.right;
  const int64_t cy = int64_t{rect.top} + rect.bottom;
  const int64_t sx = 2 * int64_t{start.x} - cx;
  const int64_t sy = 2 * int64_t{start.y} - cy;
  const int64_t ex = 2 * int64_t{end.x} - cx;
  const int64_t ey = 2 * int64_t{end.y} - cy;
  startDegrees = Degrees(sx, sy);
  // Two points on one ray mark no sector but the whole circle, whatever their
  // distances from the centre; the exact test keeps rounding from making it a sliver.
  // The doubled coordinates take up to 34 bits, their products up to 68.
  const Wide cross = static_cast<Wide>(sx) * ey - static_cast<Wide>(sy) * ex;
  const Wide dot = static_cast<Wide>(sx) * ex + static_cast<Wide>(sy) * ey;
  if (cross == 0 && dot >= 0) {
    spanDegrees = 360.0;
    return;
  }
  double span = Degrees(ex, ey) - startDegrees;
  if (span <= 0) span += 360.0;
  spanDegrees = span > 0 && span <= 360.0 ? span : 360.0;
}

// The object's pixels (bottom row first, blue-green-red) as a picture takes them: top
// row first, red-green-blue.
std::vector<uint8_t> TopDownRgb(const CGrObj& object) {
  const auto width = static_cast<std::size_t>(object.imageWidth);
  const auto height = static_cast<std::size_t>(object.imageHeight);
  const std::size_t row = width * 3;
  std::vector<uint8_t> out(row * height);
  for (std::size_t y = 0; y < height; ++y) {
    const uint8_t* from = object.imagePixels + (height - 1 - y) * row;
    uint8_t* to = out.data() + y * row;
    for (std::size_t x = 0; x < width; ++x) {
      to[3 * x] = from[3 * x + 2];
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x];
    }
  }
  return out;
}

bool DrawImage(const CGrObj& object, DrawSurface& surface, int dx, int dy) {
  if (object.imagePixels == nullptr || object.imageWidth <= 0 || object.imageHeight <= 0) return false;
  const CellRect placed =
      FitPicture(SurfaceRect(object.rect, dx, dy), object.imageWidth, object.imageHeight, TextAlign::Centre);
  const PixelSize size = surface.pixelSize(placed);
  if (size.width <= 0 || size.height <= 0) return true;
  std::vector<uint8_t> pixels = TopDownRgb(object);
  if (size.width != object.imageWidth || size.height != object.imageHeight) {
    pixels = ResamplePixels(pixels.data(), object.imageWidth, object.imageHeight, size.width, size.height);
  }
  surface.drawPicture(placed, CellPicture{pixels.data(), size.width, size.height});
  return true;
}

}  // namespace

bool DrawObject(const CGrObj& object, DrawSurface& surface, int dx, int dy) {
  switch (object.type) {
    case GrObjType::Text: {
      // Paper shows figures in black unless the user prints in colour, as the cells do.
      Rgb colour = object.colour;
      if (surface.isPrinter() && !surface.colourPrinting()) colour = kBlack;
      const int role = object.fontIndex >= 0 && object.fontIndex < kFontRoles ? object.fontIndex : kFontNormal;
      surface.drawTextBox(SurfaceRect(object.rect, dx, dy), object.text,
                          TextStyle{object.format, role, DeviceColour(colour, surface)});
      return true;
    }
    case GrObjType::Line:
      surface.drawLine(SurfaceX(object.rect.left, dx), SurfaceY(object.rect.top, dy), SurfaceX(object.rect.right, dx),
                       SurfaceY(object.rect.bottom, dy), PenOf(object, surface));
      return true;
    case GrObjType::Rect:
      surface.drawRectangle(SurfaceRect(object.rect, dx, dy), PenOf(object, surface), BrushOf(object, surface));
      return true;
    case GrObjType::Pie: {
      double start = 0;
      double span = 360;
      SectorOf(object.rect, object.radialStart, object.radialEnd, start, span);
      surface.drawPie(SurfaceRect(object.rect, dx, dy), start, span, PenOf(object, surface),
                      BrushOf(object, surface));
      return true;
    }
    case GrObjType::PageBreak:
      return true;
    case GrObjType::Image:
      return DrawImage(object, surface, dx, dy);
  }
  return false;
}

}  // namespace vrx
