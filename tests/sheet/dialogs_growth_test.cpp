// The "Investment Property Growth" and "Inflation Rate" dialogs run on a new
// analysis: typed rates reach the model, the sheet and the undo ring; Cancel leaves
// the document as it was; the capitalisation-rate and CPI-link rules. Last, OK
// without a change on each of the property, rent, rate and fittings dialogs.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "input/dialog.h"
#include "sheet/dialog_session.h"
#include "sheet/sheet.h"

namespace vrx {
namespace {

constexpr double kTolerance = 1e-6;
constexpr int kGrowthDialog = 8;
constexpr int kInflationDialog = 9;

// Cells of the growth dialog.
constexpr int kGrowthInitial = 10;
constexpr int kGrowthRates = 11;  // 11-15
constexpr int kGrowthAverage = 16;
constexpr int kCapRates = 17;     // 17-21
constexpr int kShowCapRates = 24;
constexpr int kShowGrowthRates = 23;
// Cells of the inflation dialog.
constexpr int kCpiRates = 5;  // 5-9
constexpr int kCpiAverage = 10;
constexpr int kRentOwnRate = 11;
constexpr int kRentsIndexed = 15;
constexpr int kRentLinked = 19;
constexpr int kRentFromYear = 23;

// A new Australian analysis bought in 2026: price 750,000, growth 5 % and CPI 3 % in
// every year, the five columns showing years 1, 2, 3, 5 and 10 over a 10-year horizon.
std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink, const AppSettings& settings = DefaultSettingsFor(Country::Australia),
                                int year = 2026) {
  auto doc = std::make_unique<CVRXDoc>(settings, sink);
  doc->NewDocument(CalendarDate{year, 3, 1});
  return doc;
}

/// The figure and the text a freshly built sheet shows in `row` and display column
/// `column`.
struct SheetFigure {
  double value = NoValue;
  std::string text;
};
SheetFigure ShownOnSheet(const CVRXDoc& doc, int row, int column) {
  SheetCells cells;
  const SheetSource source{doc.model(), doc.settings()};
  BuildSheet(cells, source);
  RefreshSheet(cells, source);
  const CCell& cell = cells.values[static_cast<std::size_t>(ValueCellIndex(row, column))];
  return {cell.value.value_or(NoValue), cell.text};
}

/// The geometric mean rate of `rates` in %, the textbook average of yearly rates.
double GeometricMean(const std::vector<double>& rates) {
  double product = 1;
  for (double r : rates) product *= 1 + r / 100;
  return (std::pow(product, 1.0 / static_cast<double>(rates.size())) - 1) * 100;
}

class GrowthDialogTest : public testing::Test {
 protected:
  void SetUp() override { doc = NewDoc(sink); }
  std::unique_ptr<DialogSession> Open(int number) {
    auto session = DialogSession::Open(*doc, number, sink);
    EXPECT_NE(session, nullptr);
    return session;
  }
  RecordingMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
};

TEST_F(GrowthDialogTest, GrowthTypedForAYearReachesModelSheetAndUndo) {
  ASSERT_FALSE(doc->isModified());
  auto session = Open(kGrowthDialog);
  // The third column shows year 3.
  ASSERT_EQ(session->Type(kGrowthRates + 2, "7"), EntryOutcome::Changed);
  EXPECT_TRUE(session->Ok());

  const AnalysisModel& m = doc->model();
  // 7 % from year 3 on; years 1 and 2 keep the 5 % they had.
  EXPECT_DOUBLE_EQ(m.inv(InvRow::CapitalGrowth, 1), 5);
  EXPECT_DOUBLE_EQ(m.inv(InvRow::CapitalGrowth, 2), 5);
  for (YearIndex y = 3; y <= kLastYear; ++y) EXPECT_DOUBLE_EQ(m.inv(InvRow::CapitalGrowth, y), 7) << y;
  // Hand calculation: 750,000 x 1.05 x 1.05 x 1.07 = 884,756.25.
  EXPECT_NEAR(m.inv(InvRow::PropertyValue, 3), 884756.25, kTolerance);
  // The headline is the mean over the 10-year horizon: two years at 5 %, eight at 7 %.
  EXPECT_NEAR(m.inv(InvRow::CapitalGrowth, 0), GeometricMean({5, 5, 7, 7, 7, 7, 7, 7, 7, 7}), kTolerance);
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 1);

  // Column 3 of the sheet shows year 3.
  EXPECT_EQ(ShownOnSheet(*doc, static_cast<int>(InvRow::PropertyValue), 3).text, "884,756");
  EXPECT_EQ(ShownOnSheet(*doc, static_cast<int>(InvRow::CapitalGrowth), 3).text, "7.00%");
}

TEST_F(GrowthDialogTest, CancelAfterTypingLeavesTheDocumentAsItWas) {
  for (int number : {kGrowthDialog, kInflationDialog}) {
    const std::vector<uint8_t> before = doc->DocumentBytes();
    auto session = Open(number);
    ASSERT_EQ(session->Type(number == kGrowthDialog ? kGrowthAverage : kCpiAverage, "9"), EntryOutcome::Changed);
    session->Cancel();
    EXPECT_EQ(doc->DocumentBytes(), before) << number;
    EXPECT_FALSE(doc->isModified()) << number;
    EXPECT_EQ(doc->undoAvailable(), 0) << number;
  }
}

// A rate typed into a window column holds from that column's year on, wherever the
// window stands.
struct WindowCase {
  const char* name;
  int forwardFive;  // presses of ">>"
  int forwardOne;   // presses of ">"
  int column;
  YearIndex year;   // the year the column shows then
};
constexpr WindowCase kWindowCases[] = {
    {"FirstColumn", 0, 0, 0, 1},
    {"LastColumn", 0, 0, 4, 5},
    {"SecondWindow", 1, 0, 1, 7},
    {"MovedByOne", 0, 3, 2, 6},
    {"EndOfTheYears", 8, 0, 4, 40},  // the window stops at years 36-40
};

class GrowthWindowTest : public GrowthDialogTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(GrowthWindowTest, RateHoldsFromTheColumnsYear) {
  const WindowCase& c = GetParam();
  auto session = Open(kGrowthDialog);
  for (int k = 0; k < c.forwardFive; ++k) session->PressButton(kWindowForwardFive);
  for (int k = 0; k < c.forwardOne; ++k) session->PressButton(kWindowForwardOne);
  ASSERT_DOUBLE_EQ(session->value(c.column), c.year);
  ASSERT_EQ(session->Type(kGrowthRates + c.column, "2.5"), EntryOutcome::Changed);
  ASSERT_TRUE(session->Ok());
  for (YearIndex y = 1; y <= kLastYear; ++y)
    EXPECT_DOUBLE_EQ(doc->model().inv(InvRow::CapitalGrowth, y), y < c.year ? 5.0 : 2.5) << y;
}

INSTANTIATE_TEST_SUITE_P(Columns, GrowthWindowTest, testing::ValuesIn(kWindowCases),
                         [](const testing::TestParamInfo<WindowCase>& test) { return std::string(test.param.name); });

TEST_F(GrowthDialogTest, AverageGrowthAppliesToEveryYear) {
  auto session = Open(kGrowthDialog);
  ASSERT_EQ(session->Type(kGrowthAverage, "4"), EntryOutcome::Changed);
  for (int column = 0; column < 5; ++column) EXPECT_DOUBLE_EQ(session->value(kGrowthRates + column), 4);
  ASSERT_TRUE(session->Ok());
  // The recalculation averages the headline again: 4 % to the last bit or two.
  for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_NEAR(doc->model().inv(InvRow::CapitalGrowth, y), 4, kTolerance) << y;
}

TEST_F(GrowthDialogTest, CapitalisationRateOfYearOneSetsTheInitialValueAndTheGrowth) {
  const AnalysisModel& m = doc->model();
  std::vector<double> netRent(kYearCount);
  for (YearIndex y = 1; y <= kLastYear; ++y)
    netRent[static_cast<std::size_t>(y)] = m.inv(InvRow::GrossRent, y) - m.inv(InvRow::RentalExpenses, y);
  ASSERT_GT(netRent[1], 0);

  auto session = Open(kGrowthDialog);
  ASSERT_EQ(session->Type(kCapRates, "5"), EntryOutcome::Changed);
  // Hand calculation: a 5 % yield on the net rent is a value of 20 times the net rent.
  EXPECT_NEAR(session->value(kGrowthInitial), netRent[1] * 20, kTolerance);
  ASSERT_TRUE(session->Ok());

  EXPECT_NEAR(m.inv(InvRow::PropertyValue, 0), netRent[1] * 20, 1e-4);
  EXPECT_NEAR(m.scalar(ScalarSlot::PurchasePrice), netRent[1] * 20, 1e-4);  // the price follows
  // Years 1-39 grow so that each year ends at 20 times the next year's net rent.
  for (YearIndex k = 1; k < kLastYear; ++k) {
    const double expected = (netRent[static_cast<std::size_t>(k + 1)] / netRent[static_cast<std::size_t>(k)] - 1) * 100;
    EXPECT_NEAR(m.inv(InvRow::CapitalGrowth, k), expected, 1e-9) << k;
  }
  EXPECT_DOUBLE_EQ(m.inv(InvRow::CapitalGrowth, kLastYear), 5);  // left as it was
  // The recalculated net yield of year 1 on the new price is the 5 % typed.
  EXPECT_NEAR(m.proj(ProjRow::CapitalisationRate, 1), 5, 1e-9);
}

TEST_F(GrowthDialogTest, CapitalisationRateOfNothingIsRefused) {
  auto session = Open(kGrowthDialog);
  const double initial = session->value(kGrowthInitial);
  ASSERT_EQ(session->Type(kCapRates + 1, "0"), EntryOutcome::Changed);
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Rate too low//"});
  EXPECT_DOUBLE_EQ(session->value(kGrowthInitial), initial);
  EXPECT_GT(session->value(kCapRates + 1), 0);  // the rate shown is put back
  EXPECT_FALSE(session->Ok());
}

TEST_F(GrowthDialogTest, RowChecksActAsOptionButtons) {
  auto session = Open(kGrowthDialog);
  EXPECT_DOUBLE_EQ(session->value(kShowGrowthRates), 1);
  session->ToggleCheck(kShowCapRates);
  EXPECT_DOUBLE_EQ(session->value(kShowGrowthRates), 0);
  ASSERT_TRUE(session->Ok());
  EXPECT_EQ(doc->model().option(OptionSlot::ValueFromCapRate), 1);
}

// ---------------------------------------------------------------------------

TEST_F(GrowthDialogTest, CpiTypedForYearOneReachesTheLinkedRatesAndTheRents) {
  auto session = Open(kInflationDialog);
  ASSERT_EQ(session->Type(kCpiRates, "4"), EntryOutcome::Changed);
  EXPECT_TRUE(session->Ok());

  const AnalysisModel& m = doc->model();
  for (YearIndex y = 0; y <= kLastYear; ++y) {
    EXPECT_NEAR(m.inv(InvRow::Cpi, y), 4, kTolerance) << y;
    EXPECT_NEAR(m.proj(ProjRow::RentGrowth, y), 4, kTolerance) << y;  // rents follow the CPI
  }
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 1);
  // Hand calculation: 700 a week, 2 % vacancy: 36,400 x 0.98 = 35,672 in year 1,
  // then 4 % more in year 2: 37,098.88.
  EXPECT_NEAR(m.inv(InvRow::GrossRent, 2), 37098.88, 1e-6);
  EXPECT_EQ(ShownOnSheet(*doc, static_cast<int>(InvRow::Cpi), 1).text, "4.00%");
  EXPECT_EQ(ShownOnSheet(*doc, static_cast<int>(InvRow::GrossRent), 2).text, "37,099");
}

TEST_F(GrowthDialogTest, HeadlineCpiIsTheAverageOverTheHorizon) {
  auto session = Open(kInflationDialog);
  ASSERT_EQ(session->Type(kCpiRates + 2, "6"), EntryOutcome::Changed);  // year 3
  // Two years at 3 %, eight at 6 % over the 10-year horizon.
  EXPECT_NEAR(session->value(kCpiAverage), GeometricMean({3, 3, 6, 6, 6, 6, 6, 6, 6, 6}), kTolerance);
  EXPECT_NEAR(doc->model().inv(InvRow::Cpi, 0), GeometricMean({3, 3, 6, 6, 6, 6, 6, 6, 6, 6}), kTolerance);
  EXPECT_DOUBLE_EQ(doc->model().inv(InvRow::Cpi, 2), 3);
  EXPECT_DOUBLE_EQ(doc->model().inv(InvRow::Cpi, 3), 6);
}

TEST_F(GrowthDialogTest, OwnRateUnlinksAndLinkingAgainIndexesFromYearOne) {
  auto session = Open(kInflationDialog);
  ASSERT_DOUBLE_EQ(session->value(kRentLinked), 1);
  ASSERT_EQ(session->Type(kRentOwnRate, "2.5"), EntryOutcome::Changed);
  const AnalysisModel& m = doc->model();
  EXPECT_EQ(m.option(OptionSlot::RentGrowthFollowsCpi), 0);
  EXPECT_DOUBLE_EQ(session->value(kRentLinked), 0);
  for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_DOUBLE_EQ(m.proj(ProjRow::RentGrowth, y), 2.5) << y;

  ASSERT_EQ(session->Type(kRentFromYear, "5"), EntryOutcome::Changed);
  EXPECT_EQ(m.option(OptionSlot::RentIndexFrom), 5);
  session->ToggleCheck(kRentLinked);
  EXPECT_EQ(m.option(OptionSlot::RentGrowthFollowsCpi), 1);
  EXPECT_EQ(m.option(OptionSlot::RentIndexFrom), 1);
  EXPECT_DOUBLE_EQ(m.proj(ProjRow::RentGrowth, 7), 3);  // the CPI again
  ASSERT_TRUE(session->Ok());
  EXPECT_EQ(doc->undoAvailable(), 1);
}

struct FromYearCase {
  const char* name;
  YearDisplay display;
  const char* typed;
  int stored;
};
// Purchase year 2025: a calendar year is taken as the year of the analysis it ends.
constexpr FromYearCase kFromYearCases[] = {
    {"CalendarYear", YearDisplay::Calendar, "2031", 6},
    {"Zero", YearDisplay::Notional, "0", 1},
    {"BeyondTheYears", YearDisplay::Notional, "55", 40},
    {"YearNumber", YearDisplay::Notional, "12", 12},
};

class FromYearTest : public testing::TestWithParam<FromYearCase> {};

TEST_P(FromYearTest, FromYearIsAYearOfTheAnalysis) {
  const FromYearCase& c = GetParam();
  RecordingMessageSink sink;
  AppSettings settings = DefaultSettingsFor(Country::Australia);
  settings.yearDisplay = c.display;
  auto doc = NewDoc(sink, settings, 2025);
  auto session = DialogSession::Open(*doc, kInflationDialog, sink);
  ASSERT_NE(session, nullptr);
  session->Type(kRentFromYear, c.typed);
  EXPECT_EQ(doc->model().option(OptionSlot::RentIndexFrom), c.stored);
  EXPECT_DOUBLE_EQ(session->value(kRentFromYear), c.stored);
  session->Ok();
  EXPECT_EQ(doc->model().option(OptionSlot::RentIndexFrom), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Entries, FromYearTest, testing::ValuesIn(kFromYearCases),
                         [](const testing::TestParamInfo<FromYearCase>& test) { return std::string(test.param.name); });

TEST_F(GrowthDialogTest, IndexedChecksWaitForOk) {
  auto session = Open(kInflationDialog);
  ASSERT_DOUBLE_EQ(session->value(kRentsIndexed), 1);
  session->ToggleCheck(kRentsIndexed);
  EXPECT_EQ(doc->model().option(OptionSlot::RentsNotIndexed), 0);
  ASSERT_TRUE(session->Ok());
  EXPECT_EQ(doc->model().option(OptionSlot::RentsNotIndexed), 1);
  EXPECT_EQ(doc->undoAvailable(), 1);
}

// Opening a dialog and pressing OK without changing anything leaves the document as
// it was: nothing is written, recalculated or offered for undo.
struct UnchangedCase {
  const char* name;
  int number;
  Country country;
};
constexpr UnchangedCase kUnchangedCases[] = {
    {"PropertyValue", 3, Country::Australia},   {"Growth", 8, Country::Australia},
    {"Inflation", 9, Country::Australia},       {"RentalIncome", 10, Country::Australia},
    {"RentalExpenses", 13, Country::Australia}, {"Fittings", 17, Country::Australia},
    {"PropertyValueNz", 3, Country::NewZealand}, {"RentalIncomeUsa", 10, Country::USA},
    {"FittingsNz", 17, Country::NewZealand},     {"GrowthUsa", 8, Country::USA},
};

class UnchangedOkTest : public testing::TestWithParam<UnchangedCase> {};

TEST_P(UnchangedOkTest, OkWithoutChangesLeavesTheDocument) {
  const UnchangedCase& c = GetParam();
  RecordingMessageSink sink;
  auto doc = NewDoc(sink, DefaultSettingsFor(c.country));
  const std::vector<uint8_t> before = doc->DocumentBytes();
  auto session = DialogSession::Open(*doc, c.number, sink);
  ASSERT_NE(session, nullptr);
  EXPECT_FALSE(session->Ok());
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 0);
  EXPECT_TRUE(sink.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, UnchangedOkTest, testing::ValuesIn(kUnchangedCases),
                         [](const testing::TestParamInfo<UnchangedCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vrx
