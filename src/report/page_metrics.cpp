/*
 * Turns a printer's pixel numbers into page units (2540 per inch) and fits whole report lines into
 * the printable height. The virtual A4 printer is built at 2540 dpi, so its pixels already are
 * page units.
 */
#include "report/page_metrics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vrx {

namespace {

constexpr int kPageUnitsPerInch = 2540;

// Device pixels as page units, in 64 bits: a printer's numbers may be anything.
int64_t ToUnits(int64_t pixels, int dpi) { return pixels * kPageUnitsPerInch / dpi; }

// Pins a 64-bit result into the int range; ToUnits has already truncated toward zero.
int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

PrinterNumbers VirtualA4Printer() {
  PrinterNumbers a4;
  a4.dpiX = a4.dpiY = kPageUnitsPerInch;
  a4.physicalWidth = 21000;
  a4.physicalHeight = 29700;
  a4.offsetX = a4.offsetY = 635;
  a4.resolutionX = a4.physicalWidth - 2 * a4.offsetX;
  a4.resolutionY = a4.physicalHeight - 2 * a4.offsetY;
  return a4;
}

PageMetrics MeasurePage(const PrinterNumbers& p, int lineHeight) {
  PageMetrics m;
  // A zero or negative dpi would divide by zero in ToUnits, so every metric stays 0.
  if (p.dpiX <= 0 || p.dpiY <= 0) return m;
  const int64_t offsetY = std::max(0, p.offsetY);
  const int64_t offsetX = std::max(0, p.offsetX);
  m.top = Clamp(ToUnits(offsetY, p.dpiY));
  // bottom is the printable height less the unprintable strip below it: for the virtual A4
  // printer, 28,430 − (29,700 − 635 − 28,430 = 635) gives 27,795, so printableHeight is 27,160.
  m.bottom = Clamp(ToUnits(p.resolutionY - std::max<int64_t>(0, int64_t{p.physicalHeight} - offsetY - p.resolutionY), p.dpiY));
  m.left = Clamp(ToUnits(offsetX, p.dpiX));
  m.right = Clamp(ToUnits(p.resolutionX - std::max<int64_t>(0, int64_t{p.physicalWidth} - offsetX - p.resolutionX), p.dpiX));
  m.printableHeight = Clamp(std::llabs(int64_t{m.bottom} - m.top));
  if (lineHeight <= 0) return m;
  // Only whole lines count: with a line of 400 units, 27,160 / 400 gives 67 lines and a pageHeight
  // of 26,800.
  m.linesPerPage = m.printableHeight / lineHeight;
  m.pageHeight = Clamp(int64_t{m.linesPerPage} * lineHeight);
  return m;
}

}  // namespace vrx
