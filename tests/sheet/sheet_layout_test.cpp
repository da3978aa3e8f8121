// The four sheet layouts as built: every row label with its style and every value
// cell's visibility, input status, format and font, compared with the layout tables
// transcribed here by hand from the sheets' descriptions (not from the code's
// tables); the dynamic labels and the figure each cell reads.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/messages.h"
#include "projection/projection.h"
#include "sheet/sheet.h"

namespace vrx {
namespace {

// Built by casting a raw row number instead of naming an enumerator. The last dynamic-label test
// writes this row's figure for the horizon year. That switches the Wealth Builder's properties row
// and its cash-savings row to their portfolio forms.
constexpr auto kPortfolioValueRow = static_cast<ProjRow>(91);  // the existing portfolio's value by year

// ---------------------------------------------------------------------------
// The transcribed tables. A cell is "hidden" or "<code> in|- [bold]"; two formats
// that the tables name in words are written as Y.0 (a term in years with one
// decimal) and P,.00 (a percentage with two decimals and thousands separators).
// `last` is column 5 where it differs from columns 1-4.

struct ExpectedRow {
  // The sheet row number. It indexes the label cell directly (labels[row]) and is the row passed
  // to ValueCellIndex, so one number names both the label and its value cells.
  int row;
  // Compared with the label text exactly, including the leading spaces that indent sub-rows.
  const char* label;
  // Only the substrings matter. Any style containing "bold" expects fontIndex 1, and any
  // containing "button" expects a row button. So "normal" expects neither.
  const char* style;  // "bold button", "button", "bold" or "normal"
  // The cell text for column 0, parsed by ParseCell.
  const char* start;
  // The cell text for columns 1-4, and for column 5 too when `last` is null.
  const char* years;
  const char* last = nullptr;
};

// Rows 2-24 of the Investment Analysis. The headings at rows 11 and 15 show a label but hide every
// value cell. Rows missing from a table, such as 25 onwards, must be wholly hidden.
const std::vector<ExpectedRow> kInvestment{
    {2, "End of year", "bold button", "0 in", "0y in"},
    {3, " Property value", "button", "$,0m in", ",0m in"},
    {4, " Purchase costs", "button", "$,0m -", "#,m -"},
    {5, " Investments", "button", "$,0m in", "#,m -"},
    {6, " Loan amount", "button", "$,0m -", "#,m -"},
    {7, " Equity", "button", "$,0m -", "#,m -", ",0m - bold"},
    {8, " Capital growth rate", "button", "0.00% in", "0.00% in"},
    {9, " Inflation rate (CPI)", "button", "0.00% in", "0.00% in"},
    {10, "Gross rent /wk /yr", "bold button", "$,0m in", ",0m in"},
    {11, "Cash deductions", "bold", "hidden", "hidden"},
    {12, " Loan interest", "button", "#.00% in", "#,m -"},
    {13, " Rental expenses", "button", "0.00% -", ",0m -"},
    {14, "Pre-tax cash flow", "bold button", "$,0m -", ",0m -"},
    {15, "Non-cash deductions", "bold", "hidden", "hidden"},
    {16, " Deprec.of building", "button", "0.00% in", "#,m -"},
    {17, " Deprec.of chattels", "button", "$,0m -", ",0m in"},
    {18, " Loan costs", "button", "$,0m -", "#,m -"},
    {19, "Total deductions", "bold button", "hidden", ",0m -"},
    {20, "Tax credit", "bold button", "0.00% -", ",0m -"},
    {21, "After-tax cash flow", "bold button", "$,0m -", ",0m -"},
    {22, "Rate of return (IRR)", "bold button", "0.00% - bold", "hidden"},
    // The bottom line under the settings of a new installation: the pre-tax
    // equivalent, and the cost per week in parentheses and bold.
    {23, "Pre-tax equivalent", "button", "0.00% -", ",0m( - bold"},
    {24, " Holding costs", "button", "hidden", "hidden"},
};

// Rows 2-21 of the Home Loan sheet. Rows 22-24 are absent, so the test requires them hidden,
// unlike on the Investment and Wealth Builder sheets.
const std::vector<ExpectedRow> kHomeLoan{
    {2, "End of year", "bold button", "0 in", "0y in"},
    {3, "Home value", "bold button", "$,0m in", ",0m in"},
    {4, "Capital growth rate", "button", "0.00% in", "0.00% in"},
    {5, "Home equity", "button", "$,0m -", ",0m -"},
    {6, "Amount owing", "button", "$,0m -", "hidden"},
    {7, "Refinance costs", "button", "$,0m -", "hidden"},
    {8, "Repayments", "bold button", "hidden", "hidden"},
    {9, "  Regular (mth/yr)", "button", "0.00,m in", ",0m -"},
    {10, "  Extra (mth/yr)", "button", "0.00,m in", ",0m -"},
    {11, "  Irregular", "normal", "hidden", ",0m in"},
    {12, "  Total repayments", "normal", "hidden", ",0m -"},
    {13, "Redraws", "bold", "hidden", "hidden"},
    {14, "  Regular (mth/yr)", "normal", "0.00,m in", ",0m -"},
    {15, "  Irregular", "normal", "hidden", ",0m in"},
    {16, "  Total redraws", "normal", "hidden", ",0m -"},
    {17, "Interest rates", "button", "0.00% in", "0.00% in"},
    {18, "Interest", "normal", "hidden", ",0m -"},
    {19, "Loan balance", "bold button", "$,0m -", ",0m -"},
    {20, "Loan value ratio", "button", "0.00% -", "hidden"},
    {21, "Term remaining", "bold", "Y.0 - bold", ",0m - bold"},
};

// Rows 2-23 of the linked-loans sheet. Rows 12 and 15 carry the same label text, and each is
// checked under its own row number.
const std::vector<ExpectedRow> kLinked{
    {2, "End of year", "bold button", "0 in", "0y in"},
    {3, "Investment property", "bold button", "$,0m in", ",0m in"},
    {4, " Purchase costs", "button", "$,0m -", "#,m -"},
    {5, " Investments", "button", "$,0m in", "#,m -"},
    {6, " Investment loan", "button", "$,0m -", "#,m -"},
    {7, " Inv. term & surplus", "button", "Y.0 - bold", "#,m -"},
    {8, "Home value", "bold button", "$,0m in", ",0m -"},
    {9, " Refinance costs", "button", "$,0m -", "hidden"},
    {10, "Gross rent /wk /yr", "button", "$,0m in", ",0m in"},
    {11, " Total repayments", "button", "hidden", ",0m -"},
    {12, " Loan interest", "button", "0.00% in", "#,m -"},
    {13, " Rental expenses", "button", "0.00% -", ",0m -"},
    {14, " Total redraws", "button", "hidden", ",0m -"},
    {15, " Loan interest", "button", "0.00% in", ",0m -"},
    {16, " Deprec.of building", "button", "0.00% in", ",0m -"},
    {17, " Deprec.of fittings", "button", "$,0m -", ",0m in"},
    {18, " Loan costs", "button", "$,0m -", "#,m -"},
    {19, " Loan balance", "button", "$,0m -", ",0m -"},
    {20, " Tax credit", "button", "hidden", ",0m -"},
    {21, " After-tax cash flow", "button", "$,0m -", ",0m -"},
    {22, " Total LVR", "button", "0.00% -", "hidden"},
    {23, " Term remaining", "button", "Y.0 - bold", "$,0m - bold"},
};

// With the "Show loan term" setting on, so that row 7 shows its column 0.
const std::vector<ExpectedRow> kWealthBuilder{
    {2, "Start of Year", "bold button", "0 in", "0y in"},
    {3, "  Home value", "button", "0.00% in", ",0m -"},
    {4, "  Home loan balance", "button", "Y.0 -", ",0m -"},
    {5, "  Inv. property value", "button", "0.00% in", ",0m -"},
    {6, "  Total properties", "button", "#,m -", ",0m in"},
    {7, "  Total of all loans", "button", "Y.0 -", ",0m -"},
    {8, "  Total of all values", "button", "hidden", ",0m -"},
    {9, "  Loan value ratio", "bold button", "hidden", "0% - bold"},
    {10, "  Rental income", "button", "P,.00 in", ",0m -"},
    {11, "  Other income (net)", "button", "P,.00 in", ",0m -"},
    {12, "  Total income", "normal", "hidden", ",0m -"},
    {13, "  Rental expenses", "button", "P,.00 in", ",0m -"},
    {14, "  Living expenses", "button", "P,.00 in", ",0m -"},
    {15, "  Tax payments", "button", "hidden", ",0m -"},
    {16, "  Loan payments", "button", "hidden", ",0m -"},
    {17, "  Total expenditure", "normal", "hidden", ",0m -"},
    {18, "  Cash savings", "bold button", "$,0m in", ",0m - bold"},
    {19, "  Debt service ratio", "bold button", "hidden", "0% - bold"},  // the default lender-ratio name
    {20, "  Investment cash flow", "button", ",0m -", ",0m -"},
    {21, "  Total value (end of yr)", "button", "$,0m -", ",0m -"},
    {22, "  Total loans (end of yr)", "button", "$,0m -", ",0m -"},
    {23, "  Net worth", "bold button", "$,0m - bold", ",0m - bold"},
    {24, "  Investment equity", "button", "P,.00 -", ",0m -"},
};

// The parsed form of one cell text. The defaults describe a hidden cell, which ParseCell returns
// unchanged for "hidden".
struct ExpectedCell {
  // When true, the other three fields are never compared.
  bool hidden = true;
  // True only for the role "in". The test expects such a cell to be writable and blue, and every
  // other shown cell read-only and black.
  bool input = false;
  // Compared with the cell's formatFlags as a whole set, so one extra or missing flag fails the
  // cell.
  FormatFlags flags = 0;
  // 1 for "bold" and 0 otherwise, matching the cell's fontIndex.
  int font = 0;
};

// Splits the text at whitespace into code, role and font. A shorter text leaves the later words
// empty, so "0 in" gives font 0. For example, "0.00% - bold" gives a shown, read-only, bold cell
// with the flags of ParseFormatCode("0.00%").
ExpectedCell ParseCell(const std::string& cellText) {
  std::istringstream in(cellText);
  std::string code, role, font;
  in >> code >> role >> font;
  ExpectedCell cell;
  // Role and font are ignored for a hidden cell, so "hidden" needs no other words.
  if (code == "hidden") return cell;
  cell.hidden = false;
  // Any role other than "in", including "-", means a read-only cell.
  cell.input = role == "in";
  cell.font = font == "bold" ? 1 : 0;
  // The two codes that the table header defines in words become explicit flag sets here; they are
  // not passed to ParseFormatCode.
  if (code == "Y.0") {
    cell.flags = FMT_NUMBER | FMT_ONE_DECIMAL | FMT_YEARS;
  } else if (code == "P,.00") {
    cell.flags = FMT_NUMBER | FMT_TWO_DECIMALS | FMT_PERCENT | FMT_THOUSANDS;
  } else {
    // Every other code goes through ParseFormatCode. The expectation is therefore the flag set
    // that the layout's own parser gives for the transcribed code.
    cell.flags = ParseFormatCode(code);
  }
  return cell;
}

// One parameter of the layout test: which sheet option to turn on, the table to compare against,
// and the fixed labels of that sheet.
struct SheetCase {
  // Printed for a failing case and used as the suffix of the instance name, so it must stay a
  // valid test-name identifier.
  const char* name;
  // The only sheet option Fixture::show leaves on before the build.
  OptionSlot flag;
  // Points at one of the namespace-scope tables, which outlive every test case.
  const std::vector<ExpectedRow>* rows;
  const char* title;
  // The expected rowButton of the title cell.
  bool titleButton;
  const char* cashCaption;  // nullptr: label cell 25 hidden
};

// Lets googletest print the parameter by name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const SheetCase& c) { return os << c.name; }

// Starts a new Australian analysis in the constructor. A test then picks a sheet with show, lays
// out cells with build and updates dynamic text with refresh. Most tests call build before
// refresh.
struct Fixture {
  // settings is initialised first because the constructor body reads settings.country to load the
  // tax-scale table.
  Fixture() : settings(DefaultSettingsFor(Country::Australia)) {
    table = LoadBuiltInTaxScales(ScaleListFor(settings.country));
    model = std::make_unique<AnalysisModel>();
    // The analysis starts on 1 June 2026. The sheet's date cell instead shows the date that
    // source() supplies, so the two dates stay independent.
    NewAnalysis(*model, scale, table, settings, CalendarDate{2026, 6, 1}, sink);
  }
  // Clears all four sheet options before setting one, so exactly one is on. Otherwise an earlier
  // sheet's option would stay on alongside the new one.
  void show(OptionSlot flag) {
    for (OptionSlot s : {OptionSlot::SheetHomeLoan, OptionSlot::SheetInvestment, OptionSlot::SheetLinked,
                         OptionSlot::SheetWealthBuilder})
      model->option(s) = 0;
    model->option(flag) = 1;
  }
  // Recalculates non-interactively with the fixture's settings, scale and sink. Only the
  // rent-yield test calls it.
  void recalculate() { Recalculate(*model, Context{settings, scale, sink, Interactive::No, nullptr}); }
  // Built anew on each call, so changes made since to the model or settings reach the next build
  // or refresh. The date given here is the one the date cell must show.
  SheetSource source() const { return SheetSource{*model, settings, false, CalendarDate{2026, 12, 13}}; }
  void build() { BuildSheet(cells, source()); }
  void refresh() { RefreshSheet(cells, source()); }
  // The index is a label cell number. For sheet rows it equals the row number; otherwise it is one
  // of the named k…Cell constants.
  const std::string& label(int index) const { return cells.labels[static_cast<std::size_t>(index)].text; }
  // Maps (row, column) to the flat value-cell index through ValueCellIndex.
  const CCell& value(int row, int column) const { return cells.values[static_cast<std::size_t>(ValueCellIndex(row, column))]; }

  // Tests change fields such as wbLoanTerm, costPerWeek and bottomLineOpt after construction. The
  // change takes effect through the next source().
  AppSettings settings;
  TaxScaleTable table;
  ActiveTaxScale scale;
  NullMessageSink sink;
  std::unique_ptr<AnalysisModel> model;
  // Reused by every build in a test. A later build must therefore undo what an earlier one showed,
  // which the panel test relies on.
  SheetCells cells;
};

// Parameterised over the four sheet cases listed in INSTANTIATE_TEST_SUITE_P below.
class SheetLayoutTest : public testing::TestWithParam<SheetCase> {};

// Builds one sheet from a fresh fixture and checks its fixed labels. It then checks every row its
// table lists, cell by cell. Finally it requires every unlisted row in the sheet's range to be
// hidden, both label and values.
TEST_P(SheetLayoutTest, EveryLabelAndCellAsTheLayoutTableGivesIt) {
  const SheetCase& c = GetParam();
  Fixture f;
  // Set for every case, but only the Wealth Builder table depends on it. Its row 7 expects column
  // 0 shown as "Y.0 -", which the next test checks is hidden without it.
  f.settings.wbLoanTerm = true;
  f.show(c.flag);
  f.build();
  const SheetCells& cells = f.cells;

  EXPECT_EQ(cells.labels[kSheetTitleCell].text, c.title);
  EXPECT_FALSE(cells.labels[kSheetTitleCell].hidden);
  EXPECT_EQ(cells.labels[kSheetTitleCell].rowButton, c.titleButton);
  // The date cell shows the fixture's sheet date of 13 Dec 2026, not the analysis start date.
  EXPECT_EQ(cells.labels[kDateCell].text, "13-Dec-2026");
  EXPECT_EQ(cells.labels[kInputCaptionCell].text, " Input ");
  EXPECT_EQ(cells.labels[kLegendCell].text, "[Figures in this colour can be changed]");
  // A null caption means the sheet has no cash summary, and the caption cell must be hidden.
  if (c.cashCaption) {
    EXPECT_EQ(cells.labels[kCashCaptionCell].text, c.cashCaption);
    EXPECT_FALSE(cells.labels[kCashCaptionCell].hidden);
  } else {
    EXPECT_TRUE(cells.labels[kCashCaptionCell].hidden);
  }
  // No table lists row 1, so its value cells are checked here: hidden in every column on every
  // sheet.
  for (int column = 0; column < kValueColumns; ++column) EXPECT_TRUE(f.value(1, column).hidden);

  // Indexed by row number, so every table row must lie between 0 and kLastSheetRow.
  std::vector<bool> listed(kLastSheetRow + 1, false);
  for (const ExpectedRow& row : *c.rows) {
    // Adds the row to every failure below, so a message names the table entry that differs.
    SCOPED_TRACE(testing::Message() << "row " << row.row);
    listed[static_cast<std::size_t>(row.row)] = true;
    const CCell& label = cells.labels[static_cast<std::size_t>(row.row)];
    const std::string style = row.style;
    EXPECT_FALSE(label.hidden);
    EXPECT_EQ(label.text, row.label);
    // A style such as "bold button" expects font 1 and a row button at the same time.
    EXPECT_EQ(label.fontIndex, style.find("bold") != std::string::npos ? 1 : 0);
    EXPECT_EQ(label.rowButton, style.find("button") != std::string::npos);
    for (int column = 0; column < kValueColumns; ++column) {
      SCOPED_TRACE(testing::Message() << "column " << column);
      // Chooses which text applies. For Investment row 7, column 0 expects "$,0m -", columns 1-4
      // expect "#,m -", and column 5 expects the `last` text ",0m - bold".
      const char* cellText = column == 0 ? row.start : (column == 5 && row.last ? row.last : row.years);
      const ExpectedCell want = ParseCell(cellText);
      const CCell& cell = f.value(row.row, column);
      // Ends the whole test at the first cell whose visibility differs, so the remaining rows go
      // unchecked.
      ASSERT_EQ(cell.hidden, want.hidden);
      // A hidden cell's format, font and colour are not compared.
      if (want.hidden) continue;
      EXPECT_EQ(cell.readOnly, !want.input);
      EXPECT_EQ(cell.formatFlags, want.flags);
      EXPECT_EQ(cell.fontIndex, want.font);
      // Every shown value cell is right-aligned, input or not.
      EXPECT_EQ(cell.textAlign, TextAlign::Right);
      // Input cells are blue and computed cells black, matching the legend cell's wording.
      EXPECT_EQ(cell.textColour, want.input ? kBlue : kBlack);
    }
  }
  // Rows the table does not list are not shown at all.
  for (int row = kFirstSheetRow; row <= kLastSheetRow; ++row) {
    // Rows the table lists were checked above.
    if (listed[static_cast<std::size_t>(row)]) continue;
    EXPECT_TRUE(cells.labels[static_cast<std::size_t>(row)].hidden) << "row " << row;
    for (int column = 0; column < kValueColumns; ++column) EXPECT_TRUE(f.value(row, column).hidden) << "row " << row;
  }
}

// Only the linked and Wealth Builder sheets expect a button on the title. Only the Wealth Builder
// has no cash caption. The lambda turns each case's name into its instance name.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetLayoutTest,
    testing::Values(
        SheetCase{"Investment", OptionSlot::SheetInvestment, &kInvestment, "Investment Analysis", false,
                  " Your cost /(income) per week "},
        SheetCase{"HomeLoan", OptionSlot::SheetHomeLoan, &kHomeLoan, "Home Loan Analysis", false,
                  " Your net cost per year "},
        SheetCase{"Linked", OptionSlot::SheetLinked, &kLinked, "Independent loans", true,
                  " Your total net cost per year "},
        SheetCase{"WealthBuilder", OptionSlot::SheetWealthBuilder, &kWealthBuilder, "Wealth Builder", true, nullptr}),
    [](const testing::TestParamInfo<SheetCase>& p) { return std::string(p.param.name); });

// Leaves wbLoanTerm as the default settings have it. With that value, row 7 must hide column 0
// while its year columns still show.
TEST(SheetLayout, LoanTermOfAllLoansShownOnlyWithItsSetting) {
  Fixture f;
  f.show(OptionSlot::SheetWealthBuilder);
  f.build();
  EXPECT_TRUE(f.value(7, 0).hidden);
  EXPECT_FALSE(f.value(7, 1).hidden);
}

// Builds without choosing a sheet, so the new analysis's own sheet is shown; the assert requires
// it to be the Investment Analysis.
TEST(SheetLayout, ThePanelBelongsToTheInvestmentAnalysisAlone) {
  Fixture f;
  f.build();
  ASSERT_EQ(f.cells.sheet, ShownSheet::Investment);
  // Panel cells come in caption/figure pairs at 2k and 2k+1, and after a build every pair must be
  // visible.
  for (int k = 0; k < kPanelPairs; ++k) {
    EXPECT_FALSE(f.cells.panel[static_cast<std::size_t>(2 * k)].hidden) << k;
    EXPECT_FALSE(f.cells.panel[static_cast<std::size_t>(2 * k + 1)].hidden) << k;
  }
  // Without a picture in the source, the picture cell stays hidden while the frame cell is still
  // framed.
  EXPECT_TRUE(f.cells.panel[kPanelPictureCell].hidden) << "no picture";
  EXPECT_TRUE(f.cells.panel[kPanelFrameCell].framed);
  // The captions and figures below are checked only after a refresh.
  f.refresh();
  // Captions and figures of the default property: price 750,000 (no renovations);
  // the first year's rent 35,672 (52 weeks of 700 less 2 % vacancy); without a
  // picture the last two captions take the long form.
  EXPECT_EQ(f.cells.panel[4].text, "Property cost:");
  EXPECT_EQ(f.cells.panel[5].text, "$750,000");
  EXPECT_EQ(f.cells.panel[8].text, "Gross rent (yr 1):");
  EXPECT_EQ(f.cells.panel[9].text, "$35,672");
  EXPECT_EQ(f.cells.panel[16].text, "Cash neutral investment:");
  EXPECT_EQ(f.cells.panel[18].text, "Cash positive by: ");

  // Switching to another sheet with the same cells hides the whole panel.
  for (OptionSlot flag : {OptionSlot::SheetHomeLoan, OptionSlot::SheetLinked, OptionSlot::SheetWealthBuilder}) {
    f.show(OptionSlot::SheetInvestment);
    f.build();
    f.show(flag);
    f.build();
    for (const CCell& cell : f.cells.panel) EXPECT_TRUE(cell.hidden);
  }
}

// Calls BuildSheet directly with a changed copy of the source, because f.build() makes a fresh
// source without the picture.
TEST(SheetLayout, ThePanelWithAPictureUsesTheShortCaptions) {
  Fixture f;
  SheetSource source = f.source();
  source.hasPicture = true;
  BuildSheet(f.cells, source);
  EXPECT_FALSE(f.cells.panel[kPanelPictureCell].hidden);
  // With a picture, the two captions take their short forms, "invest.:" and "Cash positive: ", in
  // place of the long ones the previous test expects.
  EXPECT_EQ(f.cells.panel[16].text, "Cash neutral invest.:");
  EXPECT_EQ(f.cells.panel[18].text, "Cash positive: ");
}

// The day is padded to two digits and the month is a three-letter English name. So 5 January 2027
// gives "05-Jan-2027".
TEST(SheetLayout, DateOfTheSheetInEnglishWhateverTheLocale) {
  EXPECT_EQ(FormatSheetDate({2026, 12, 13}), "13-Dec-2026");
  EXPECT_EQ(FormatSheetDate({2027, 1, 5}), "05-Jan-2027");
  EXPECT_EQ(FormatSheetDate({2030, 9, 30}), "30-Sep-2030");
}

// ---------------------------------------------------------------------------
// The figure behind a cell: the model cell named by the layout tables.

TEST(SheetSources, EachCellReadsTheModelCellItsTableNames) {
  // Each case calls ValueCellSource with the sheet named in the case, not the sheet the model
  // shows.
  Fixture f;
  AnalysisModel& m = *f.model;
  // Index 0 is column 0, year 0. Columns 1-5 show years 1, 2, 3, 5 and 10, so column 4 reads year
  // 5 and column 5 reads year 10 in the cases below.
  m.columnYears = {0, 1, 2, 3, 5, 10};
  // A different figure in every cell of the two tables, so that a wrong row or year shows.
  double figure = 1;
  for (YearSeries& row : m.investmentTable)
    for (double& cell : row) cell = figure++;
  for (YearSeries& row : m.projectionTable)
    for (double& cell : row) cell = figure++;
  // One cell to look up and the model figure it must return, taken from the model after the
  // numbering.
  const struct {
    ShownSheet sheet;
    int row;
    int column;
    double expected;
  } cases[] = {
      // Investment Analysis: row r shows InvestmentTable[r] of the column's year.
      {ShownSheet::Investment, 3, 5, m.inv(InvRow::PropertyValue, 10)},
      {ShownSheet::Investment, 21, 0, m.inv(InvRow::AfterTaxCashFlow, 0)},
      {ShownSheet::Investment, 8, 4, m.inv(InvRow::CapitalGrowth, 5)},
      // Home Loan: the home value and the total redraws of the projection's rows.
      {ShownSheet::HomeLoan, 3, 2, m.proj(ProjRow::HomeValue, 2)},
      {ShownSheet::HomeLoan, 16, 3, m.proj(ProjRow::HomeLoanRedraws, 3)},
      // Linked: the total redraws are the regular and the irregular ones; the home
      // rate of column 0 is that of year 0.
      {ShownSheet::Linked, 14, 1, m.proj(ProjRow::RegularRedraws, 1) + m.proj(ProjRow::IrregularRedraws, 1)},
      {ShownSheet::Linked, 15, 0, m.proj(ProjRow::HomeLoanRate, 0)},
      {ShownSheet::Linked, 6, 4, m.inv(InvRow::LoanAmount, 5)},
      // Wealth Builder: rows 3-5 read the year before the column's; column 0 its own sources.
      {ShownSheet::WealthBuilder, 3, 5, m.proj(ProjRow::HomeValue, 9)},
      {ShownSheet::WealthBuilder, 5, 1, m.inv(InvRow::PropertyValue, 0)},
      {ShownSheet::WealthBuilder, 5, 0, m.inv(InvRow::CapitalGrowth, 0)},
      {ShownSheet::WealthBuilder, 10, 0, m.proj(ProjRow::RentGrowth, 0)},
      {ShownSheet::WealthBuilder, 23, 4, m.proj(ProjRow::WbNetWorth, 5)},
  };
  // The same source is used again after the option and scalar below change. Those checks therefore
  // need ValueCellSource to read the model at the time of the call.
  const SheetSource source = f.source();
  for (const auto& c : cases)
    EXPECT_EQ(ValueCellSource(source, c.sheet, c.row, c.column), c.expected)
        << "sheet " << static_cast<int>(c.sheet) << " row " << c.row << " column " << c.column;

  // The capital growth of the years follows the capitalisation rate when the value does.
  m.option(OptionSlot::ValueFromCapRate) = 1;
  // Row 8, column 4 is year 5; with the option on it reads the capitalisation rate of that year
  // instead of the growth.
  EXPECT_EQ(ValueCellSource(source, ShownSheet::Investment, 8, 4), m.proj(ProjRow::CapitalisationRate, 5));
  // The holding costs' hidden cell reads the total of the costs.
  m.scalar(ScalarSlot::HoldingCostsTotal) = 1234;
  // Row 24 is hidden on the sheet, yet its column 0 still yields a figure.
  EXPECT_EQ(ValueCellSource(source, ShownSheet::Investment, 24, 0), 1234);
  // A row the sheet does not have has no figure.
  EXPECT_EQ(ValueCellSource(source, ShownSheet::HomeLoan, 23, 1), NoValue);
}

// ---------------------------------------------------------------------------
// Dynamic labels.

TEST(DynamicLabels, ProjectionTitleFollowsTheHorizon) {
  // One fixture serves every horizon; each pass rebuilds and refreshes after changing horizonYear.
  Fixture f;
  const struct {
    int16_t horizon;
    const char* title;
  } cases[] = {{1, "Projections for 1 year"}, {2, "Projections over 2 years"}, {10, "Projections over 10 years"},
               {40, "Projections over 40 years"}};
  // One year reads "for 1 year", and every larger horizon reads "over N years".
  for (const auto& c : cases) {
    f.model->horizonYear = c.horizon;
    f.build();
    f.refresh();
    EXPECT_EQ(f.label(kProjectionTitleCell), c.title);
  }
}

// Turns on rent as a percentage of value and recalculates before the build, so the rent cell shows
// the yield worked out from the first year's rent.
TEST(DynamicLabels, RentEnteredAsAYieldShowsTheFirstYearYield) {
  Fixture f;
  f.model->option(OptionSlot::RentPercentOfValue) = 1;
  f.recalculate();
  f.build();
  f.refresh();
  EXPECT_EQ(f.label(10), "Gross rent (yield)");
  const CCell& rent = f.value(10, 0);
  // The cell's format switches from the table's dollar code to a percentage with two decimals.
  EXPECT_EQ(rent.formatFlags, ParseFormatCode("0.00%"));
  // 35,672 of first-year rent on 750,000: 4.756 %.
  EXPECT_EQ(rent.text, "4.76%");
}

// Each case chooses the rent period and the marks the row label carries. It also checks the
// column-0 figure converted to that period.
TEST(DynamicLabels, RentPeriodsAndTheirMarks) {
  Fixture f;
  const struct {
    OptionSlot period;
    bool loanDecreased;
    bool nras;
    const char* label;
    // The column-0 rent text expected after the refresh.
    const char* figure;
  } cases[] = {
      // The annual rent 36,400 (52 × 700) per year, month and week.
      {OptionSlot::RentPerYear, false, false, "Gross rent /year", "$36,400"},
      {OptionSlot::RentPerMonth, true, false, "Gross rent /month (d)", "$3,033"},
      {OptionSlot::Count, false, true, "Gross rent /week (N)", "$700"},
  };
  // Both period options are cleared first. The Count case sets neither, which leaves the rent
  // weekly.
  for (const auto& c : cases) {
    f.model->option(OptionSlot::RentPerYear) = 0;
    f.model->option(OptionSlot::RentPerMonth) = 0;
    if (c.period != OptionSlot::Count) f.model->option(c.period) = 1;
    f.model->option(OptionSlot::RentDecreasesLoan) = c.loanDecreased ? 1 : 0;
    // Sheet figures are derived after the period and loan options are set and before Nras changes.
    // For a month, 36,400 / 12 = 3,033.33 shows as "$3,033".
    DeriveSheetFigures(*f.model);
    f.model->option(OptionSlot::Nras) = c.nras ? 1 : 0;  // the label only: no recalculation
    f.build();
    f.refresh();
    EXPECT_EQ(f.label(10), c.label);
    EXPECT_EQ(f.value(10, 0).text, c.figure) << c.label;
  }
}

// Loan amounts and periods straight into the model; only the labels read them.
struct LoanSetUp {
  // Written to the loan A amount scalar. A zero amount gives the plain " Interest" label even when
  // the loan has phases.
  Money amountA = 0;
  Money amountB = 0;
  // Turns on the split-rate option, which the label reports in place of the phase marks.
  bool splitRate = false;
  // Each entry is a phase's "from" slot and its (first, last) years for loan A. The last year goes
  // into the slot just after "from".
  std::vector<std::pair<LoanPeriod, std::pair<int, int>>> periodsA;
  std::vector<std::pair<LoanPeriod, std::pair<int, int>>> periodsB;
  // Zeroes every period slot first, so phases from a previous case never carry over into the next.
  void apply(AnalysisModel& m) const {
    m.scalar(ScalarSlot::LoanAAmount) = amountA;
    m.scalar(ScalarSlot::LoanBAmount) = amountB;
    m.option(OptionSlot::SplitRate) = splitRate ? 1 : 0;
    m.loanPeriods.fill(0);
    // Writes the first year at the "from" index and the last year at from + 1. This relies on each
    // …To enumerator directly following its …From.
    auto set = [&](InvestmentLoan loan, LoanPeriod from, std::pair<int, int> years) {
      m.loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, from))] = static_cast<int16_t>(years.first);
      m.loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, static_cast<LoanPeriod>(static_cast<int>(from) + 1)))] =
          static_cast<int16_t>(years.second);
    };
    // Loan A's phases are written before loan B's; each loan has its own slot range.
    for (const auto& [from, years] : periodsA) set(InvestmentLoan::A, from, years);
    for (const auto& [from, years] : periodsB) set(InvestmentLoan::B, from, years);
  }
};
// Short names for the "from" slots used in the loan cases below.
constexpr LoanPeriod IO = LoanPeriod::InterestOnlyFrom;
constexpr LoanPeriod PI = LoanPeriod::PrincipalFrom;
constexpr LoanPeriod CAP = LoanPeriod::CapitalisedFrom;
constexpr LoanPeriod CL = LoanPeriod::CreditLineFrom;

TEST(DynamicLabels, InterestRowCarriesTheLoanType) {
  Fixture f;
  const struct {
    const char* name;
    LoanSetUp loans;
    const char* label;
  } cases[] = {
      {"no loan", {0, 0, false, {{IO, {1, 40}}}, {}}, " Interest"},
      {"interest only", {400000, 0, false, {{IO, {1, 40}}}, {}}, " Interest (I/O)"},
      {"interest only then P&I", {400000, 0, false, {{IO, {1, 5}}, {PI, {6, 25}}}, {}}, " Interest (I/O, P&I)"},
      {"P&I", {400000, 0, false, {{PI, {1, 25}}}, {}}, " Interest (P&I)"},
      {"capitalised then I/O and CL", {400000, 0, false, {{CAP, {1, 3}}, {IO, {4, 10}}, {CL, {11, 40}}}, {}},
       " Interest (c, I/O, CL)"},
      {"credit line then capitalised", {400000, 0, false, {{CL, {1, 10}}, {CAP, {11, 40}}}, {}}, " Interest (CL, c)"},
      {"split loan", {300000, 100000, false, {{IO, {1, 40}}}, {{PI, {1, 25}}}}, " Interest (split loan)"},
      {"split rate", {400000, 0, true, {{IO, {1, 40}}}, {}}, " Interest (split rate)"},
      {"no phase from year 1", {400000, 0, false, {{PI, {3, 25}}}, {}}, " Interest"},
  };
  // One fixture serves all cases; apply resets the loans and options each time.
  for (const auto& c : cases) {
    c.loans.apply(*f.model);
    f.build();
    f.refresh();
    EXPECT_EQ(f.label(12), c.label) << c.name;
    // No case changes the non-deductible interest, so the heading keeps its usual text throughout.
    EXPECT_EQ(f.label(11), "Cash deductions") << c.name;
  }
}

// Ten per cent non-deductible in years 1-4 and zero elsewhere averages 4 × 10 / 40 = 1 %.
TEST(DynamicLabels, PartlyNonDeductibleInterestMarksTheRowAndTheHeading) {
  Fixture f;
  LoanSetUp{400000, 0, false, {{IO, {1, 40}}}, {}}.apply(*f.model);
  // Every year is zeroed first, so only the four set years count towards the mean.
  f.model->proj(ProjRow::NonDeductibleInterestPct).fill(0);
  for (YearIndex y = 1; y <= 4; ++y) f.model->proj(ProjRow::NonDeductibleInterestPct, y) = 10;
  DeriveSheetFigures(*f.model);  // the mean over forty years: 1 %
  f.build();
  f.refresh();
  // A non-deductible share appends "(nd)" to the interest label.
  EXPECT_EQ(f.label(12), " Interest (I/O)(nd)");
  // The same share renames row 11 from "Cash deductions" to "Cash expenses".
  EXPECT_EQ(f.label(11), "Cash expenses");
}

// The investments row is named after what the loans pay besides interest. Interest-only loans
// leave it plain. A principal-paying loan B adds "/principal". A credit line, or a link to the
// home loan, adds "/payments".
TEST(DynamicLabels, InvestmentsRowNamesWhatTheLoansRepay) {
  Fixture f;
  const struct {
    const char* name;
    bool linked;
    LoanSetUp loans;
    const char* label;
  } cases[] = {
      {"interest only", false, {400000, 0, false, {{IO, {1, 40}}}, {}}, " Investments"},
      {"loan B repays principal", false, {300000, 100000, false, {{IO, {1, 40}}}, {{PI, {1, 25}}}},
       " Investments/principal"},
      {"credit line", false, {400000, 0, false, {{CL, {1, 40}}}, {}}, " Investments/payments"},
      {"linked", true, {400000, 0, false, {{PI, {1, 25}}}, {}}, " Investments/payments"},
  };
  // The link option is set on every pass, so a linked case does not leak into the next.
  for (const auto& c : cases) {
    c.loans.apply(*f.model);
    f.model->option(OptionSlot::LinkedToHomeLoan) = c.linked ? 1 : 0;
    f.build();
    f.refresh();
    EXPECT_EQ(f.label(5), c.label) << c.name;
  }
}

// The owner mark depends on tax mode, entity and share. Mode 0 shows no owner. Mode 1 with entity
// 0 shows single at 100, joint at 50 and partner at 0. Entity 1 shows super and entity 2 company.
// Then come (d) for credits decreasing the loan and (N) for Nras, in that order.
TEST(DynamicLabels, TaxCreditNamesTheOwner) {
  Fixture f;
  const struct {
    int16_t taxMode;
    int16_t entity;
    double share;
    bool toLoan;
    bool nras;
    const char* label;
  } cases[] = {
      {0, 0, 100, false, false, "Tax credit"},
      {1, 0, 100, false, false, "Tax credit (single)"},
      {1, 0, 50, false, false, "Tax credit (joint)"},
      {1, 0, 0, true, false, "Tax credit (partner) (d)"},
      {1, 1, 50, false, true, "Tax credit (super) (N)"},
      {2, 2, 100, true, true, "Tax credit (company) (d) (N)"},
      {0, 0, 100, true, false, "Tax credit (d)"},
  };
  // Every option is written on each pass, so no case depends on the one before.
  for (const auto& c : cases) {
    f.model->option(OptionSlot::TaxMode) = c.taxMode;
    f.model->option(OptionSlot::EntityCode) = c.entity;
    f.model->scalar(ScalarSlot::OwnershipShare) = c.share;
    f.model->option(OptionSlot::TaxCreditsDecreaseLoan) = c.toLoan ? 1 : 0;
    f.model->option(OptionSlot::Nras) = c.nras ? 1 : 0;
    f.build();
    f.refresh();
    EXPECT_EQ(f.label(20), c.label);
  }
  // Nras is set again because the last case turned it off. Only refresh runs, so rows 13 and 20
  // are updated by refresh alone.
  f.model->option(OptionSlot::ExpensesAddedToLoan) = 1;
  f.model->option(OptionSlot::Nras) = 1;
  f.refresh();
  EXPECT_EQ(f.label(13), " Rental expenses (c) (N)");
}

// The depreciation labels change with the model's country: property for the USA, chattels for New
// Zealand and the USA, fittings for Australia. The linked sheet indents each of these labels, and
// the tax credit, by one more space.
TEST(DynamicLabels, DepreciationRowsByCountryAndTheLinkedSheetsIndent) {
  Fixture f;
  const struct {
    Country country;
    OptionSlot sheet;
    const char* building;
    const char* fittings;
    const char* taxCredit;
  } cases[] = {
      {Country::Australia, OptionSlot::SheetInvestment, " Deprec.of building", " Deprec.of fittings", "Tax credit"},
      {Country::NewZealand, OptionSlot::SheetInvestment, " Deprec.of building", " Deprec.of chattels", "Tax credit"},
      {Country::USA, OptionSlot::SheetInvestment, " Deprec.of property", " Deprec.of chattels", "Tax credit"},
      {Country::Australia, OptionSlot::SheetLinked, "  Deprec.of building", "  Deprec.of fittings", " Tax credit"},
  };
  // Tax mode 0 without the loan option keeps the tax credit free of owner and loan marks, so only
  // the indent can differ.
  f.model->option(OptionSlot::TaxMode) = 0;
  f.model->option(OptionSlot::TaxCreditsDecreaseLoan) = 0;
  for (const auto& c : cases) {
    // The country is set on the model, not on the settings; the labels follow the model's country.
    f.model->country = c.country;
    f.show(c.sheet);
    f.build();
    f.refresh();
    EXPECT_EQ(f.label(16), c.building);
    EXPECT_EQ(f.label(17), c.fittings);
    EXPECT_EQ(f.label(20), c.taxCredit);
  }
  // The loop ends on the linked sheet, where the projection title also carries a leading space.
  EXPECT_EQ(f.label(kProjectionTitleCell), " Projections over 10 years");
}

// Each case sets the cash-summary and bottom-line settings and calls only refresh. It then checks
// the caption, the row 23 label and row 23's formats. costPerWeek 9 gives the same results as 0.
TEST(DynamicLabels, CashSummaryCaptionAndBottomLine) {
  Fixture f;
  const struct {
    int costPerWeek;
    int bottomLine;
    bool superSurplus;
    const char* caption;
    const char* label;
    // Row 23's column 0 format: a percentage for every bottom line except the net present value.
    const char* startCode;
    const char* yearsCode;
    // The font of columns 1-5. It is bold only where the code is ",0m(".
    int yearsFont;
  } cases[] = {
      {0, 0, false, " Your cost /(income) per week ", "Pre-tax equivalent", "0.00%", ",0m(", 1},
      {1, 1, false, " Your income /(cost) per week ", "Net present value", "$,0m", ",0m(", 1},
      {2, 2, false, " After-tax cash flow per week ", "Real rate of return", "0.00%", ",0m", 0},
      {3, 3, false, " After-tax cash flow per month ", "Cash on cash return", "0.00%", ",0m", 0},
      {4, 4, false, " Annual cash surplus ", "Rate of return (if sold)", "0.00%", ",0m", 0},
      {9, 0, false, " Your cost /(income) per week ", "Pre-tax equivalent", "0.00%", ",0m(", 1},
      {0, 0, true, " Annual cash surplus ", "Pre-tax equivalent", "0.00%", ",0m", 0},
  };
  for (const auto& c : cases) {
    f.settings.costPerWeek = c.costPerWeek;
    f.settings.bottomLineOpt = c.bottomLine;
    // The annual-surplus option shows its caption only together with the superannuation tax-scale
    // set. It also drops the parenthesised, bold form of the year columns.
    f.model->option(OptionSlot::AnnualSurplusDisplay) = c.superSurplus ? 1 : 0;
    f.model->option(OptionSlot::TaxScaleSet) = c.superSurplus ? 3 : 0;  // 3: the superannuation scales
    // No build runs in this test, so the caption, label and row 23 formats must all be set by
    // refresh.
    f.refresh();
    SCOPED_TRACE(c.label);
    EXPECT_EQ(f.label(kCashCaptionCell), c.caption);
    EXPECT_EQ(f.label(23), c.label);
    EXPECT_EQ(f.value(23, 0).formatFlags, ParseFormatCode(c.startCode));
    for (int column = 1; column < kValueColumns; ++column) {
      EXPECT_EQ(f.value(23, column).formatFlags, ParseFormatCode(c.yearsCode));
      EXPECT_EQ(f.value(23, column).fontIndex, c.yearsFont);
    }
  }
}

// The loans sheet's title follows the link option on each refresh, with no rebuild, and keeps its
// row button.
TEST(DynamicLabels, TheLoansSheetIsNamedByTheLink) {
  Fixture f;
  f.show(OptionSlot::SheetLinked);
  f.build();
  f.refresh();
  EXPECT_EQ(f.label(kSheetTitleCell), "Independent loans");
  f.model->option(OptionSlot::LinkedToHomeLoan) = 1;
  f.refresh();
  EXPECT_EQ(f.label(kSheetTitleCell), "Linked loans");
  EXPECT_TRUE(f.cells.labels[kSheetTitleCell].rowButton);
}

// On the Home Loan sheet, the credit-line option renames rows 10 and 14. On the Wealth Builder,
// its own credit-line option adds "(CL)" to row 18 and the title, and a portfolio value in the
// horizon year shortens row 6 and adds "(pf)".
TEST(DynamicLabels, HomeLoanAndWealthBuilderRows) {
  Fixture f;
  f.show(OptionSlot::SheetHomeLoan);
  f.build();
  f.refresh();
  EXPECT_EQ(f.label(10), "  Extra (mth/yr)");
  EXPECT_EQ(f.label(14), "  Regular (mth/yr)");
  f.model->option(OptionSlot::CreditLine) = 1;
  f.refresh();
  EXPECT_EQ(f.label(10), "  Extra (credit line)");
  EXPECT_EQ(f.label(14), "  Regular (living exp)");

  f.show(OptionSlot::SheetWealthBuilder);
  f.build();
  f.refresh();
  EXPECT_EQ(f.label(6), "  Total inv. properties");
  EXPECT_EQ(f.label(18), "  Cash savings");
  f.model->option(OptionSlot::WbCreditLine) = 1;
  // The existing portfolio's value in the horizon year (10).
  f.model->proj(kPortfolioValueRow, 10) = 250000;
  f.refresh();
  EXPECT_EQ(f.label(6), "  Total inv. props. (pf)");
  EXPECT_EQ(f.label(18), "  Cash savings (CL)");
  EXPECT_EQ(f.label(kSheetTitleCell), "Wealth Builder (CL)");
}

}  // namespace
}  // namespace vrx
