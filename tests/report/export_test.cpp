// The spreadsheet export: the lines of each sheet with their labels and value counts,
// the exact bytes of the figures, the proposed file names and the writing of the file.
//
// The figures of the default analysis are worked by hand from its inputs (price
// 750,000 in Queensland growing 5 % a year, rent 700 a week with 2 % vacancy growing
// 3 % a year, interest only at 6.5 %), as the sheet's clipboard test works them out;
// the line layouts are those the export has always written.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "document/document.h"
#include "report/export.h"
#include "sheet/sheet.h"
#include "sheet/view.h"

namespace vrx {
namespace {

// Hand figures are given to the cent (or to a hundred-thousandth of a percent).
constexpr double kTolerance = 0.005;
constexpr CalendarDate kToday{2026, 3, 1};

/// A new analysis of a country, recalculated, with the view that shows it.
struct Analysis {
  explicit Analysis(Country country = Country::Australia) {
    doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(country), sink);
    doc->NewDocument(kToday);
    view = std::make_unique<SheetView>(*doc, sink);
    view->Reset(kToday);
  }
  /// Shows another sheet as its menu command does.
  void Show(ViewCommand sheet) { view->Execute(sheet); }
  std::string Bytes() const { return ExportSheetBytes(doc->model(), view->cells()); }
  AnalysisModel& model() { return doc->model(); }

  RecordingMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
  std::unique_ptr<SheetView> view;
};

/// The lines of an export, each without its CR LF. Fails the test when a line end is
/// anything but CR LF or the file does not end with one.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "the last line has no CR LF";
      break;
    }
    std::string line = bytes.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a stray line end in: " << line;
    lines.push_back(std::move(line));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

/// The line whose first field is `label`, or "" when there is none.
std::string LineOf(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& line : lines) {
    if (Fields(line).front() == label) return line;
  }
  return {};
}

double Number(const std::string& field) { return std::stod(field); }

// The shape of one line: its first field and how many fields follow it (the values,
// and the empty or blank field of a label that ends in a tab).
struct Shape {
  std::string label;
  std::size_t fieldsAfterLabel;
};

std::vector<Shape> ShapeOf(const std::vector<std::string>& lines) {
  std::vector<Shape> shapes;
  for (const std::string& line : lines) {
    const auto fields = Fields(line);
    shapes.push_back({fields.front(), fields.size() - 1});
  }
  return shapes;
}

void ExpectShape(const std::vector<std::string>& lines, const std::vector<Shape>& expected) {
  const std::vector<Shape> shapes = ShapeOf(lines);
  ASSERT_EQ(shapes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shapes[i].label, expected[i].label) << "line " << i + 1;
    EXPECT_EQ(shapes[i].fieldsAfterLabel, expected[i].fieldsAfterLabel) << "line " << i + 1 << " " << expected[i].label;
  }
}

// Lines of 41 values (years 0..40), of 40 values behind a label ending in a tab (an
// empty or blank year-0 field, then years 1..40), of 40 values right after the label
// (the Wealth Builder's lines without that tab), one value, or a heading.
constexpr std::size_t kFull = 41;
constexpr std::size_t kShifted = 41;
constexpr std::size_t kUnshifted = 40;
constexpr std::size_t kOne = 1;
constexpr std::size_t kHeading = 0;

TEST(Export, TheInvestmentAnalysisOfTheDefaultAnalysis) {
  Analysis a;
  const std::string bytes = a.Bytes();
  const std::vector<std::string> lines = Lines(bytes);

  // Labels as listed, the label cells as the sheet shows them (" Investments",
  // "Gross rent /week", " Interest", " Rental expenses", "Tax credit (single)",
  // "Pre-tax equivalent" and the cash caption); no holding-costs line without a claim.
  ExpectShape(lines, {{"End of Year", kFull},
                      {" Property value", kFull},
                      {" Purchase costs", kOne},
                      {" Investments", kFull},
                      {" Loan amount", kFull},
                      {" Equity", kFull},
                      {" Capital growth rate", kFull},
                      {" Inflation rate (CPI)", kFull},
                      {"Gross rent /week", kFull},
                      {"Cash deductions", kHeading},
                      {" Interest", kFull},
                      {" Rental expenses", kFull},
                      {"Pre-tax cash flow", kFull},
                      {" Net yield", kShifted},
                      {"Non-cash deductions", kHeading},
                      {" Deprec.of building", kFull},
                      {" Deprec.of fittings", kFull},
                      {" Loan costs", kFull},
                      {"Total deductions", kShifted},
                      {"Tax credit (single)", kFull},
                      {"After-tax cash flow", kFull},
                      {"Rate of return (IRR)", kOne},
                      {"Pre-tax equivalent", kOne},
                      {" Your cost /(income) per week ", kShifted}});

  // The year row: the purchase year, then the years 1..40, each with six decimals.
  std::string years = "End of Year\t2026.000000";
  for (int y = 1; y <= 40; ++y) years += "\t" + std::to_string(y) + ".000000";
  EXPECT_EQ(bytes.substr(0, years.size() + 2), years + "\r\n");

  // 750,000 growing 5 % a year: 787,500, 826,875, 868,218.75.
  EXPECT_TRUE(lines[1].starts_with(" Property value\t750000.000000\t787500.000000\t826875.000000\t868218.750000\t"))
      << lines[1].substr(0, 100);
  // Duty 26,775 + conveyancing 3,750 + transfer fee 2,786.61.
  EXPECT_EQ(lines[2], " Purchase costs\t33311.610000");
  // 700 a week; 36,400 x 0.98 = 35,672 in year 1; 3 % more, 36,742.16, in year 2.
  const std::string rent = LineOf(lines, "Gross rent /week");
  EXPECT_TRUE(rent.starts_with("Gross rent /week\t700.000000\t35672.000000\t36742.160000\t")) << rent.substr(0, 100);

  // A 40-value line puts year 1 into the year-1 column: the deductions of year 1,
  // 46,550.43 + 10,767.94 + 9,375 + 1,569.76 = 68,263.13, behind a blank field.
  const auto deductions = Fields(LineOf(lines, "Total deductions"));
  EXPECT_EQ(deductions[1], " ");
  EXPECT_NEAR(Number(deductions[2]), 68263.13, kTolerance);
  // The cost per week of year 1: the after-tax loss 11,217.21 / 52 = 215.72.
  const auto cost = Fields(lines.back());
  EXPECT_EQ(cost[1], " ");
  EXPECT_NEAR(Number(cost[2]), 215.72, kTolerance);
  // The rate of return over ten years, by bisection on the monthly flows: 14.87795 %.
  EXPECT_NEAR(Number(Fields(LineOf(lines, "Rate of return (IRR)"))[1]), 14.87795, kTolerance);
}

TEST(Export, TheBytesDoNotDependOnTheLocale) {
  Analysis a;
  const std::string inC = a.Bytes();
  // German writes 750000,000000 with printf; the file must not.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
  char decimalPoint[16];
  std::snprintf(decimalPoint, sizeof decimalPoint, "%.1f", 0.5);
  const std::string inGerman = a.Bytes();
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_STREQ(decimalPoint, "0,5");  // the locale is in force while the export runs
  EXPECT_EQ(inGerman, inC);
  EXPECT_NE(inC.find("\t750000.000000\t"), std::string::npos);
}

TEST(Export, AValueWithoutAFigureIsWrittenAsNoValue) {
  Analysis a;
  a.model().inv(InvRow::RateOfReturn, 0) = NoValue;
  // -9.9e10 in fixed notation with six decimals.
  EXPECT_EQ(LineOf(Lines(a.Bytes()), "Rate of return (IRR)"), "Rate of return (IRR)\t-99000000000.000000");
}

// The depreciation lines and the yield label by country.
struct CountryCase {
  const char* name;
  Country country;
  double chattelsAtStart;  // written into row 17 [0] before the export
  std::vector<std::string> depreciationLabels;
  const char* yieldLabel;
};

class ExportCountry : public testing::TestWithParam<CountryCase> {};

TEST_P(ExportCountry, DepreciationLines) {
  const CountryCase& c = GetParam();
  Analysis a(c.country);
  a.model().inv(InvRow::FittingsDepreciation, 0) = c.chattelsAtStart;
  const std::vector<std::string> lines = Lines(a.Bytes());
  std::vector<std::string> between;  // the lines after "Non-cash deductions" up to " Loan costs"
  bool inside = false;
  for (const std::string& line : lines) {
    const std::string label = Fields(line).front();
    if (label == " Loan costs") break;
    if (inside) between.push_back(label);
    if (label == "Non-cash deductions") inside = true;
  }
  EXPECT_EQ(between, c.depreciationLabels);
  EXPECT_FALSE(LineOf(lines, c.yieldLabel).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Countries, ExportCountry,
    testing::Values(
        CountryCase{"Australia", Country::Australia, 0, {" Deprec.of building", " Deprec.of fittings"}, " Net yield"},
        CountryCase{"NewZealand", Country::NewZealand, 0, {" Deprec.of building", " Deprec.of chattels"}, " Net yield"},
        // In the USA the chattels line needs more than 0.001 of chattels at the start.
        CountryCase{"UsaWithoutChattels", Country::USA, 0.001, {" Deprec.of property"}, " Capitalization rate"},
        CountryCase{"UsaWithChattels", Country::USA, 0.002, {" Deprec.of property", " Deprec.of chattels"},
                    " Capitalization rate"}),
    [](const testing::TestParamInfo<CountryCase>& shown) { return std::string(shown.param.name); });

TEST(Export, HoldingCostsAreWrittenTwiceOnlyWhenClaimed) {
  Analysis a;
  a.model().scalar(ScalarSlot::HoldingCostsClaimedYear1) = 0.001;
  EXPECT_EQ(LineOf(Lines(a.Bytes()), " Holding costs"), "");
  a.model().scalar(ScalarSlot::HoldingCostsClaimedYear1) = 1234.5;
  const std::vector<std::string> lines = Lines(a.Bytes());
  const std::string line = LineOf(lines, " Holding costs");
  EXPECT_EQ(line, " Holding costs\t1234.500000\t1234.500000");
  // Right after the loan costs.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] == line) {
      EXPECT_EQ(Fields(lines[i - 1]).front(), " Loan costs");
    }
  }
}

TEST(Export, LabelsKeepTheirColumnsAndAreWrittenInCp1252) {
  Analysis a;
  // A lender's ratio name typed with a tab and a line end, on the Wealth Builder.
  a.model().name(NameSlot::LenderRatioLabel) = "Debt\tservice\r\nratio";
  a.Show(ViewCommand::SheetWealthBuilder);
  const std::vector<std::string> lines = Lines(a.Bytes());
  const auto ratio = Fields(LineOf(lines, "Debt service  ratio"));
  ASSERT_EQ(ratio.size(), 42U);  // the label, the year-0 field it leaves empty, years 1..40
  EXPECT_EQ(ratio[1], "");

  // A label cell that holds control characters and letters beyond ASCII: the export
  // writes it as the sheet shows it, with spaces for the control characters, in
  // CP1252 (u-umlaut 0xFC, the euro sign 0x80).
  Analysis b;
  SheetCells cells = b.view->cells();
  cells.labels[5].text = "Z\xC3\xBCrich\tinvest\n\xE2\x82\xAC";
  const std::vector<std::string> edited = Lines(ExportSheetBytes(b.model(), cells));
  ASSERT_GE(edited.size(), 4U);
  EXPECT_EQ(Fields(edited[3]).front(), "Z\xFCrich invest \x80");
  EXPECT_EQ(Fields(edited[3]).size(), 42U);
}

TEST(Export, TheHomeLoanAnalysis) {
  Analysis a;
  a.Show(ViewCommand::SheetHomeLoan);
  ASSERT_EQ(SheetOfModel(a.model()), ShownSheet::HomeLoan);
  const std::vector<std::string> lines = Lines(a.Bytes());
  ExpectShape(lines, {{"End of Year", kFull},
                      {"Home value", kFull},
                      {"Capital growth rate", kFull},
                      {"Home equity", kFull},
                      {"Amount owing", kOne},
                      {"Refinance costs", kOne},
                      {"Repayments", kHeading},
                      {"  Regular (mth/yr)", kFull},
                      {"  Extra (mth/yr)", kFull},
                      {"  Irregular", kShifted},
                      {"  Total repayments", kShifted},
                      {"Redraws", kHeading},
                      {"  Regular (mth/yr)", kFull},
                      {"  Irregular", kShifted},
                      {"  Total redraws", kShifted},
                      {"Interest rates", kFull},
                      {"Interest", kShifted},
                      {"Home loan balance", kFull},
                      {"Loan value ratio", kOne},
                      {"Net cost per year", kShifted},
                      {"Term remaining", kOne}});
  // "  Total repayments\t" ends in a bare tab; the other 40-value labels in a tab and
  // a space.
  EXPECT_EQ(Fields(lines[10])[1], "");
  EXPECT_EQ(Fields(lines[9])[1], " ");
  // The regular repayment's year-0 field is the home loan's monthly input.
  EXPECT_NEAR(Number(Fields(lines[7])[1]), a.model().homeLoan(HomeLoanSlot::RegularRepayment), kTolerance);
}

TEST(Export, TheHomeLoanWithTheCreditLine) {
  Analysis a;
  a.Show(ViewCommand::SheetHomeLoan);
  a.model().option(OptionSlot::CreditLine) = 1;
  const std::vector<std::string> lines = Lines(a.Bytes());
  EXPECT_EQ(Fields(lines[8]).front(), "  Extra (credit line)");
  EXPECT_EQ(Fields(lines[8]).size(), 42U);
  EXPECT_EQ(Fields(lines[12]).front(), "  Regular (living exp)");
  EXPECT_EQ(Fields(lines[12]).size(), 42U);
}

TEST(Export, TheLinkedLoans) {
  Analysis a;
  a.Show(ViewCommand::SheetLinked);
  ASSERT_EQ(SheetOfModel(a.model()), ShownSheet::Linked);
  const SheetCells& cells = a.view->cells();
  const auto label = [&](int cell) { return cells.labels[static_cast<std::size_t>(cell)].text; };
  ExpectShape(Lines(a.Bytes()), {{"End of Year", kFull},
                                 {" Property value", kFull},
                                 {" Purchase costs", kOne},
                                 {label(5), kFull},
                                 {" Investment loan", kFull},
                                 {label(10), kFull},
                                 {label(12), kFull},
                                 {label(13), kFull},
                                 {" Deprec.of building", kFull},
                                 {" Deprec.of fittings", kFull},
                                 {" Loan costs", kFull},
                                 {label(20), kFull},
                                 {"After-tax cash flow", kFull},
                                 {"Cash surplus", kShifted},
                                 {"Investment term remaining", kOne},
                                 {"Home value", kFull},
                                 {" Refinance costs", kOne},
                                 {" Total repayments", kShifted},
                                 {" Total redraws", kShifted},
                                 {" Loan interest", kShifted},
                                 {" Loan balance", kFull},
                                 {" Total LVR", kOne},
                                 {"Total net cost per year", kShifted},
                                 {"Home term remaining", kOne}});
}

TEST(Export, TheWealthBuilder) {
  Analysis a;
  a.Show(ViewCommand::SheetWealthBuilder);
  ASSERT_EQ(SheetOfModel(a.model()), ShownSheet::WealthBuilder);
  const std::vector<std::string> lines = Lines(a.Bytes());
  ExpectShape(lines, {{"Wealth Builder", kHeading},
                      {"End of Year", kFull},
                      {"Home value", kFull},
                      {"Home loan balance", kFull},
                      {"Inv. Property value", kFull},
                      {"Total inv. properties", kUnshifted},
                      {"Total loans (incl home)", kUnshifted},
                      {"Total value (incl home)", kUnshifted},
                      {"Net worth (incl home)", kUnshifted},
                      {"Loan value ratio", kUnshifted},
                      {"Rental income", kShifted},
                      {"Other income (net)", kShifted},
                      {"Total income", kShifted},
                      {"Rental expenses", kShifted},
                      {"Living expenses", kShifted},
                      {"Tax payments", kShifted},
                      {"Loan payments (incl home)", kShifted},
                      {"Total expenditure", kShifted},
                      {"Cash savings", kFull},
                      {"Debt service ratio", kShifted},
                      {"Investments only", kHeading},
                      {"Total investment value", kUnshifted},
                      {"Total investment loans", kUnshifted},
                      {"Pre-tax cash flow", kFull},
                      {"Tax credits", kShifted},
                      {"Initial cash outlays", kFull},
                      {"Inv loan payments", kShifted},
                      {"After-tax cash flow", kFull},
                      {"Investment equity", kFull},
                      {"Inv equity (in todays $)", kFull}});

  const AnalysisModel& m = a.model();
  // Without the tab, year 1 of the loans is the first field after the label.
  EXPECT_NEAR(Number(Fields(lines[6])[1]), m.proj(ProjRow::WbTotalLoans, 1), kTolerance);

  // The investment equity in today's money: each year's equity divided by 1.03 for
  // each year passed (the default inflation rate, 3 %).
  const auto equity = Fields(lines[28]);
  const auto real = Fields(lines[29]);
  double factor = 1.0;
  for (int y = 0; y <= 40; ++y) {
    if (y > 0) factor *= 1.03;
    EXPECT_NEAR(Number(real[static_cast<std::size_t>(y) + 1]), Number(equity[static_cast<std::size_t>(y) + 1]) / factor,
                kTolerance)
        << "year " << y;
  }
}

TEST(Export, NoFigureInTodaysMoneyFromAnInflationOfMinus100) {
  Analysis a;
  a.Show(ViewCommand::SheetWealthBuilder);
  a.model().inv(InvRow::Cpi, 3) = -100;
  const auto real = Fields(LineOf(Lines(a.Bytes()), "Inv equity (in todays $)"));
  // Years 0-2 are deflated as usual; from year 3 on there is no figure.
  EXPECT_NE(real[3], "-99000000000.000000");
  for (std::size_t y = 3; y <= 40; ++y) EXPECT_EQ(real[y + 1], "-99000000000.000000") << "year " << y;
}

struct NameCase {
  const char* path;
  ShownSheet sheet;
  const char* expected;
};

TEST(ExportFileName, OnlyTheFileNamesExtensionIsReplaced) {
  const NameCase cases[] = {
      // Only the last extension goes; the proposal stays in the document's folder.
      {"client.old.vrx", ShownSheet::Investment, "client.old_investment"},
      {"/home/ann/client.old.vrx", ShownSheet::Investment, "/home/ann/client.old_investment"},
      // A file without an extension in a folder with a dot: the folder stays whole.
      {"my.files/client", ShownSheet::Investment, "my.files/client_investment"},
      // A name whose only dot is its first character has no extension.
      {"/home/ann/.client", ShownSheet::HomeLoan, "/home/ann/.client_homeloan"},
      {"Smith.vrx", ShownSheet::Linked, "Smith_linkedloan"},
      {"Smith.vrx", ShownSheet::WealthBuilder, "Smith_wealthbuilder"},
      // Untitled: the suffix alone.
      {"", ShownSheet::Investment, "_investment"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(ExportFileName(c.path, c.sheet), c.expected) << c.path;
}

class ExportFile : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: ctest may run the tests side by side.
    folder_ = std::filesystem::temp_directory_path() /
              ("vrx-export-test-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path folder_;
};

TEST_F(ExportFile, ReplacesAnExistingFileWithTheWholeExport) {
  Analysis a;
  const auto path = folder_ / "client_investment.txt";
  std::ofstream(path) << "an older export";
  std::string error;
  ASSERT_TRUE(WriteExportFile(path.string(), a.model(), a.view->cells(), error)) << error;
  EXPECT_EQ(Read(path), a.Bytes());
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

TEST_F(ExportFile, AFailureIsReportedAndLeavesNoFile) {
  Analysis a;
  const auto path = folder_ / "missing" / "client_investment.txt";
  std::string error;
  EXPECT_FALSE(WriteExportFile(path.string(), a.model(), a.view->cells(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 0);
}

}  // namespace
}  // namespace vrx
