// The sheet as text: the exact clipboard bytes of a new analysis's Investment
// Analysis sheet, and the aligned terminal text. The figures of the default analysis
// are worked by hand below from its inputs (price 750,000 in Queensland, rent 700 a
// week with 2 % vacancy, 10 % of the price paid in cash, interest only at 6.5 %).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/document.h"
#include "sheet/sheet.h"

namespace vrx {
namespace {

TEST(SheetCopyText, TheInvestmentAnalysisOfANewDocument) {
  NullMessageSink sink;
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  // Display year 1 only: columns 2-5 set to year 0 show a single space.
  doc->model().columnYears = {0, 1, 0, 0, 0, 0};
  doc->RecalculateDocument();
  const AnalysisModel& m = doc->model();
  SheetCells cells;
  const SheetSource source{m, doc->settings(), false, CalendarDate{2026, 3, 1}};
  BuildSheet(cells, source);
  RefreshSheet(cells, source);

  // Hand calculations of the figures:
  //  - purchase costs 33,311.61: Queensland duty 26,775, conveyancing 3,750 (0.5 %),
  //    transfer fee 2,786.61, as the purchase-cost tests work them out;
  //  - the loan L pays the price and the purchase costs less the 75,000 paid in cash,
  //    plus its own costs: 0.82 % of L (establishment 0.5 %, mortgage insurance
  //    0.32 %) and 1,976.28 of fees (1,000 + 300 + 238.14 + 238.14 + 200);
  //    L = (750,000 + 33,311.61 - 75,000 + 1,976.28) / (1 - 0.0082) = 716,160.41,
  //    its costs L - 708,311.61 = 7,848.80, written off over five years: 1,569.76;
  //  - equity 750,000 - L = 33,839.59; in year 1 787,500 - L = 71,339.59;
  //  - rent of year 1 36,400 x 0.98 = 35,672; the headline 36,400 / 52 = 700;
  //  - rental expenses of year 1 2,942.94 + 700 + 3,750 + 1,875 + 1,500 = 10,767.94,
  //    29.58 % of the 36,400 annual rent;
  //  - interest 6.5 % of L = 46,550.43; pre-tax cash flow 35,672 - 10,767.94 -
  //    46,550.43 = -21,646.37; at purchase the 75,000 paid in cash;
  //  - building write-off 2.5 % of the building's 375,000 = 9,375; no fittings;
  //  - deductions 46,550.43 + 10,767.94 + 9,375 + 1,569.76 = 68,263.13;
  //  - tax credit on the loss of 32,591.13 at the investor's 120,000: 30 % tax and
  //    2 % Medicare levy throughout, 10,429.16; after tax -11,217.21;
  //  - the cost per week 11,217.21 / 52 = 215.72;
  //  - the rate of return over the 10-year horizon (the columns shown do not change
  //    it): the 75,000 paid in, the after-tax flows of years 1-10 in twelfths, worked
  //    as year 1 above with rent, expenses and the investor's income grown 3 % a year
  //    and the loan costs written off for five years: -11,217.37, -10,709.24,
  //    -10,185.71, -9,647.09, -9,087.69, -8,734.80, -7,852.68, -6,945.57, -6,010.71,
  //    -5,048.28; then the equity of year 10, 750,000 x 1.05^10 - L = 505,510.56, a
  //    month after the last flow. The monthly rate that makes them worth nothing,
  //    found by bisection, is 14.87795 % a year: 14.88% on the sheet;
  //  - its pre-tax equivalent: with the tax from the scales there is no flat rate to
  //    gross it up by (IRR / (1 - 0)), so 14.88% again.
  const std::string rate = "14.88%";
  const std::string bottomLine = "14.88%";
  const std::string blanks = "\t \t \t \t \r\n";  // columns 2-5 of a visible row
  const std::string expected =
      "Investment Analysis\t\t\t\t\t\t\r\n"
      "End of year\t2026\t1yr" + blanks +
      " Property value\t$750,000\t787,500" + blanks +
      " Purchase costs\t$33,312\t" + blanks +  // nothing in year 1: blank when zero
      " Investments\t$75,000\t" + blanks +
      " Loan amount\t$716,160\t716,160" + blanks +
      " Equity\t$33,840\t71,340" + blanks +
      " Capital growth rate\t5.00%\t5.00%" + blanks +
      " Inflation rate (CPI)\t3.00%\t3.00%" + blanks +
      "Gross rent /week\t$700\t35,672" + blanks +
      "Cash deductions\t\t\t\t\t\t\r\n" +  // a heading: every cell hidden
      " Interest\t6.50%\t46,550" + blanks +
      " Rental expenses\t29.58%\t10,768" + blanks +
      "Pre-tax cash flow\t$-75,000\t-21,646" + blanks +
      "Non-cash deductions\t\t\t\t\t\t\r\n" +
      " Deprec.of building\t2.50%\t9,375" + blanks +
      " Deprec.of fittings\t$0\t0" + blanks +
      " Loan costs\t$7,849\t1,570" + blanks +
      "Total deductions\t\t68,263" + blanks +  // column 0 hidden
      "Tax credit (single)\t0.00%\t10,429" + blanks +
      "After-tax cash flow\t$-75,000\t-11,217" + blanks +
      "Rate of return (IRR)\t" + rate + "\t\t\t\t\t\r\n" +  // years hidden
      "Pre-tax equivalent\t" + bottomLine + "\t216" + blanks +
      " Holding costs\t\t\t\t\t\t\r\n";
  EXPECT_EQ(SheetCopyText(cells), expected);
}

// A few cells by hand: a title, two rows of different widths, a hidden cell, and a
// currency symbol of three bytes that is one character wide.
SheetCells SmallSheet() {
  SheetCells cells;
  auto label = [&](int row, const char* text) {
    cells.labels[static_cast<std::size_t>(row)].text = text;
    cells.labels[static_cast<std::size_t>(row)].hidden = false;
  };
  auto value = [&](int row, int column, const char* text) {
    CCell& cell = cells.values[static_cast<std::size_t>(ValueCellIndex(row, column))];
    cell.text = text;
    cell.hidden = false;
  };
  label(1, "Title");
  label(2, "A");
  value(2, 0, "$1");
  value(2, 1, "\xE2\x82\xAC" "12");
  label(3, "Longer");
  value(3, 0, "100");
  cells.values[static_cast<std::size_t>(ValueCellIndex(3, 1))].text = "not shown";  // hidden
  return cells;
}

TEST(SheetCopyText, HiddenCellsAreEmptyAndLinesEndInCrLf) {
  EXPECT_EQ(SheetCopyText(SmallSheet()),
            "Title\t\t\t\t\t\t\r\n"
            "A\t$1\t\xE2\x82\xAC" "12\t\t\t\t\r\n"
            "Longer\t100\t\t\t\t\t\r\n");
  EXPECT_EQ(SheetCopyText(SheetCells{}), "");
}

TEST(SheetTerminalText, LabelsLeftFiguresRightInColumns) {
  // Label column 6 wide ("Longer"); figure columns as wide as their widest text (3),
  // two spaces apart; empty columns left out and trailing spaces dropped.
  EXPECT_EQ(SheetTerminalText(SmallSheet()),
            "Title\n"
            "A        $1  \xE2\x82\xAC" "12\n"
            "Longer  100\n");
}

}  // namespace
}  // namespace vrx
