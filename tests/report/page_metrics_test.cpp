// The page a report fills, from a printer's numbers. The figures are worked by hand
// from the rule: top = the top offset, bottom = the printable height less the margin
// below it (both converted to page units at the printer's dots per inch), the lines
// that fit between them, and the page height those lines make.

#include "report/page_metrics.h"

#include <gtest/gtest.h>

namespace vrx {
namespace {

TEST(PageMetrics, VirtualA4) {
  const PrinterNumbers a4 = VirtualA4Printer();
  EXPECT_EQ(a4.physicalWidth, 21000);
  EXPECT_EQ(a4.physicalHeight, 29700);
  // top 635; bottom 28,430 − (29,700 − 635 − 28,430) = 27,795; 27,160 units, which at
  // 394 units a line (10-point Liberation Sans) is 68 lines of 26,792.
  const PageMetrics m = MeasurePage(a4, 394);
  EXPECT_EQ(m.top, 635);
  EXPECT_EQ(m.bottom, 27795);
  EXPECT_EQ(m.left, 635);
  EXPECT_EQ(m.right, 19095);
  EXPECT_EQ(m.printableHeight, 27160);
  EXPECT_EQ(m.linesPerPage, 68);
  EXPECT_EQ(m.pageHeight, 68 * 394);
}

TEST(PageMetrics, PrinterAt600Dpi) {
  // Letter at 600 dpi: 5100 × 6600 dots, offsets 100 and 150, printable 4900 × 6300.
  // top = 150 × 2540 / 600 = 635; bottom = (6300 − (6600 − 150 − 6300)) × 2540 / 600
  // = 6150 × 4.2333 = 26,035; height 25,400: 64 lines of 396 (25,344).
  const PrinterNumbers letter{600, 600, 5100, 6600, 100, 150, 4900, 6300};
  const PageMetrics m = MeasurePage(letter, 396);
  EXPECT_EQ(m.top, 635);
  EXPECT_EQ(m.bottom, 26035);
  EXPECT_EQ(m.printableHeight, 25400);
  EXPECT_EQ(m.linesPerPage, 64);
  EXPECT_EQ(m.pageHeight, 25344);
}

TEST(PageMetrics, NoPrinterOrNoLineGivesNoLines) {
  EXPECT_EQ(MeasurePage(PrinterNumbers{}, 394).linesPerPage, 0);
  EXPECT_EQ(MeasurePage(VirtualA4Printer(), 0).linesPerPage, 0);
  // Numbers far beyond any printer do not overflow.
  const PrinterNumbers huge{1, 1, 2000000000, 2000000000, -5, 0, 2000000000, 2000000000};
  const PageMetrics m = MeasurePage(huge, 1);
  EXPECT_GE(m.printableHeight, 0);
}

}  // namespace
}  // namespace vrx
