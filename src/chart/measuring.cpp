#include "chart/measuring.h"

#include <cmath>
#include <limits>

namespace vrx {

namespace {

// A coordinate as a whole page unit, half away from zero; a coordinate beyond the
// page unit's range (a chart of figures far beyond any page) is held at its edge
// rather than overflowing.
int32_t WholeUnits(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::round(v);
  if (r >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (r <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

}  // namespace

int Utf8CharacterCount(std::string_view text) {
  // Every byte that does not continue a sequence starts a character.
  int n = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

PageXY MeasuringDevice::DevicePointToPage(double x, double y) const {
  const double unitsPerPixel = static_cast<double>(kPageUnitsPerInch) / Dpi();
  return {x * unitsPerPixel, -y * unitsPerPixel};
}

PagePoint MeasuringDevice::DeviceToPage(double x, double y) const {
  const PageXY p = DevicePointToPage(x, y);
  return {WholeUnits(p.x), WholeUnits(p.y)};
}

double MeasuringDevice::PageLengthToDevice(double units) const {
  return units * Dpi() / kPageUnitsPerInch;
}

TextExtent FakeMeasuringDevice::MeasureText(std::string_view text, int /*fontRole*/) const {
  return {static_cast<double>(kCharWidth) * Utf8CharacterCount(text), static_cast<double>(kLineHeight)};
}

}  // namespace vrx
