#pragma once
// Where a report's pages break: the printable area of a printer in page units
// (0.01 mm), the lines of the normal report font that fit in it, and the page height
// the engine fills. The window takes the numbers from its printer; without one
// (vrx-cli, the tests, a desktop without printers) a virtual A4 printer stands in.

namespace vrx {

/// What a printer says of its page, in its own device pixels.
struct PrinterNumbers {
  int dpiX = 0;
  int dpiY = 0;
  int physicalWidth = 0;   // the whole sheet of paper
  int physicalHeight = 0;
  int offsetX = 0;         // the unprintable edge at the left and the top
  int offsetY = 0;
  int resolutionX = 0;     // the printable area
  int resolutionY = 0;
};

struct PageMetrics {
  int top = 0;  // page units
  int bottom = 0;
  int left = 0;
  int right = 0;
  int printableHeight = 0;
  int linesPerPage = 0;
  /// The height the engine fills before it starts a new page.
  int pageHeight = 0;
};

/// A4 portrait at 2540 dots per inch, so that a dot is a page unit: 21,000 × 29,700
/// with a quarter-inch (635) unprintable edge all round.
PrinterNumbers VirtualA4Printer();

/// The page metrics of `printer` for a normal report font whose line is `lineHeight`
/// page units at 100 %. A printer that gives no resolution, or a line height of 0,
/// leaves the metrics at 0 lines (the caller has no page to fill).
PageMetrics MeasurePage(const PrinterNumbers& printer, int lineHeight);

}  // namespace vrx
