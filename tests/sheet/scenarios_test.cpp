// Compare and sweep. The oracle of a sweep point is the window's own road: the same
// figure typed into the Investment Analysis sheet through the sheet view (or the rent
// dialog for the vacancy), which must leave the document showing the very results
// the sweep reports. The figures of the new Queensland analysis are those the
// command-line returns test works out by hand (after-tax IRR 14.8780 %, year-1
// after-tax cash flow -11,217.37, equity 505,510.56 at the ten-year horizon); the
// table layout and the ranges are worked out by hand.

#include "sheet/scenarios.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sheet/dialog_session.h"
#include "sheet/sheet.h"
#include "sheet/view.h"

namespace vrx {
namespace {

constexpr CalendarDate kToday{2026, 7, 1};
constexpr double kTolerance = 1e-9;  // the same computation on the same inputs

/// A new Queensland analysis bought on 1 July 2026, as `vrx-cli --new --date 2026-07-01`.
class Analysis {
 public:
  Analysis() : doc(DefaultSettingsFor(Country::Australia), messages) { doc.NewDocument(kToday); }
  Context context() { return doc.MakeContext(Interactive::No); }

  /// Types `text` into column 0 of sheet row `row` and commits it, as the window does.
  void TypeIntoSheet(int row, const std::string& text) {
    SheetView view(doc, messages);
    view.SetCurrentCell(ValueCellIndex(row, 0));
    ASSERT_EQ(view.currentCell(), ValueCellIndex(row, 0)) << "row " << row << " takes no entry";
    ASSERT_TRUE(view.PasteText(text));
    ASSERT_TRUE(view.CommitEdit()) << "the entry " << text << " changed nothing";
  }

  RecordingMessageSink messages;
  CVRXDoc doc;
};

void ExpectSameResult(const SweepResult& got, const SweepResult& want) {
  EXPECT_NEAR(got.irr, want.irr, kTolerance);
  EXPECT_NEAR(got.afterTaxCashFlow, want.afterTaxCashFlow, kTolerance);
  EXPECT_NEAR(got.equityAtHorizon, want.equityAtHorizon, kTolerance);
}

// --- sweep points against the sheet ----------------------------------------------------

struct SheetEntryCase {
  const char* name;
  SweepInput input;
  int sheetRow;
  double value;
  const char* typed;  // the same value as the window takes it
};

void PrintTo(const SheetEntryCase& c, std::ostream* os) { *os << c.name; }

class SweepPointTest : public testing::TestWithParam<SheetEntryCase> {};

TEST_P(SweepPointTest, EqualsWhatTheSheetShowsAfterTheSameEntry) {
  const SheetEntryCase& c = GetParam();
  Analysis swept;
  const auto base = std::make_unique<AnalysisModel>(swept.doc.model());
  const SweepResult point = SweepPoint(*base, swept.context(), c.input, c.value);

  Analysis typed;
  typed.TypeIntoSheet(c.sheetRow, c.typed);
  ExpectSameResult(point, ReadSweepResult(typed.doc.model()));
  // The sweep worked on a copy.
  EXPECT_EQ(swept.doc.model().inv(InvRow::RateOfReturn, 0), base->inv(InvRow::RateOfReturn, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SweepPointTest,
    testing::Values(SheetEntryCase{"growth", SweepInput::Growth, 8, 6.5, "6.5"},
                    SheetEntryCase{"cpi", SweepInput::Cpi, 9, 2.0, "2"},
                    SheetEntryCase{"interest", SweepInput::Interest, 12, 7.25, "7.25"},
                    SheetEntryCase{"rent", SweepInput::Rent, 10, 650.0, "650"},
                    SheetEntryCase{"price", SweepInput::Price, 3, 600000.0, "600000"}),
    [](const testing::TestParamInfo<SheetEntryCase>& test) { return std::string(test.param.name); });

TEST(SweepPoint, VacancyEqualsTheRentDialogWithTheVacancyTyped) {
  Analysis swept;
  const SweepResult point = SweepPoint(swept.doc.model(), swept.context(), SweepInput::Vacancy, 8.0);

  Analysis typed;
  constexpr int kRentDialog = 10;
  constexpr int kVacancyCell = 2;
  auto session = DialogSession::Open(typed.doc, kRentDialog, typed.messages);
  ASSERT_NE(session, nullptr);
  ASSERT_NE(session->Type(kVacancyCell, "8"), EntryOutcome::Refused);
  ASSERT_TRUE(session->Ok());
  ExpectSameResult(point, ReadSweepResult(typed.doc.model()));
}

TEST(SweepPoint, Year1ExpensesComeOffTheYear1PreTaxCashFlowDollarForDollar) {
  Analysis analysis;
  const AnalysisModel& base = analysis.doc.model();
  const Money before = base.inv(InvRow::RentalExpenses, 1);
  auto model = std::make_unique<AnalysisModel>(base);
  ApplySweepEdit(*model, analysis.context(), SweepInput::Expenses, before + 1000.0);
  // Pre-tax cash flow = rent - expenses - interest: 1,000 more expenses, 1,000 less flow.
  EXPECT_NEAR(model->inv(InvRow::RentalExpenses, 1), before + 1000.0, 1e-6);
  EXPECT_NEAR(model->inv(InvRow::PreTaxCashFlow, 1), base.inv(InvRow::PreTaxCashFlow, 1) - 1000.0, 1e-6);
}

TEST(RunSweep, GrowthRangeRisesAndItsMiddleIsTheAnalysisItself) {
  Analysis analysis;
  const SweepAxis axis{SweepInput::Growth, 3, 7, 1};
  const std::vector<SweepResult> results = RunSweep(analysis.doc.model(), analysis.context(), {&axis, 1});
  ASSERT_EQ(results.size(), 5u);
  for (std::size_t i = 1; i < results.size(); ++i) EXPECT_GT(results[i].irr, results[i - 1].irr) << i;
  // The analysis grows at 5 % already; the hand-worked figures of the returns test.
  EXPECT_NEAR(results[2].irr, 14.8780, 5e-5);
  EXPECT_NEAR(results[2].afterTaxCashFlow, -11217.37, 0.005);
  EXPECT_NEAR(results[2].equityAtHorizon, 505510.56, 0.005);
}

struct GridCase {
  const char* name;
  SweepAxis down;
  SweepAxis across;
  int sheetRowDown, sheetRowAcross;
  const char* typedDown;    // the last value down
  const char* typedAcross;  // the middle value across
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class GridTest : public testing::TestWithParam<GridCase> {};

// Each grid is three by three; the point checked is in the last row and the middle
// column, against the sheet after the two entries typed one after the other.
TEST_P(GridTest, PointIsBothSheetEntriesInTurn) {
  const GridCase& c = GetParam();
  Analysis swept;
  const std::array<SweepAxis, 2> axes{c.down, c.across};
  const std::vector<SweepResult> grid = RunSweep(swept.doc.model(), swept.context(), axes);
  ASSERT_EQ(grid.size(), 9u);

  Analysis typed;
  typed.TypeIntoSheet(c.sheetRowDown, c.typedDown);
  typed.TypeIntoSheet(c.sheetRowAcross, c.typedAcross);
  ExpectSameResult(grid[2 * 3 + 1], ReadSweepResult(typed.doc.model()));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, GridTest,
    testing::Values(
        // The rent's rule is recalculated before it: a row's model is shared.
        GridCase{"growth_by_rent", {SweepInput::Growth, 4, 6, 1}, {SweepInput::Rent, 600, 700, 50}, 8, 10, "6", "650"},
        // Rates across stand alone: both entries, one recalculation.
        GridCase{"growth_by_interest", {SweepInput::Growth, 4, 6, 1}, {SweepInput::Interest, 5, 7, 1}, 8, 12, "6", "6"},
        GridCase{"price_by_cpi", {SweepInput::Price, 500000, 700000, 100000}, {SweepInput::Cpi, 1, 3, 1}, 3, 9,
                 "700000", "2"},
        GridCase{"rent_by_growth", {SweepInput::Rent, 550, 650, 50}, {SweepInput::Growth, 4, 8, 2}, 10, 8, "650", "6"}),
    [](const testing::TestParamInfo<GridCase>& test) { return std::string(test.param.name); });

// --- ranges -------------------------------------------------------------------------------

struct AxisCase {
  const char* name;
  double from, to, step;
  long count;  // worked out by hand
};

class SweepAxisTest : public testing::TestWithParam<AxisCase> {};

TEST_P(SweepAxisTest, Count) {
  const AxisCase& c = GetParam();
  EXPECT_EQ(SweepAxisCount({SweepInput::Growth, c.from, c.to, c.step}), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SweepAxisTest,
    testing::Values(AxisCase{"whole_steps", 3, 7, 1, 5},
                    // 0.3 / 0.1 is 2.9999999999999996 in binary: the last step still counts.
                    AxisCase{"tenths_reach_the_end", 0, 0.3, 0.1, 4},
                    AxisCase{"end_between_steps", 0, 1, 0.3, 4}, AxisCase{"one_value", 5, 5, 1, 1},
                    AxisCase{"negative_values", -2, 2, 2, 3}, AxisCase{"reversed", 7, 3, 1, 0},
                    AxisCase{"zero_step", 3, 7, 0, 0}, AxisCase{"negative_step", 7, 3, -1, 0},
                    AxisCase{"over_the_limit", 0, 1e9, 1, kMostSweepPoints + 1}),
    [](const testing::TestParamInfo<AxisCase>& test) { return std::string(test.param.name); });

TEST(SweepAxisValues, AreFromPlusWholeSteps) {
  const std::vector<double> values = SweepAxisValues({SweepInput::Price, 500000, 600000, 25000});
  EXPECT_EQ(values, (std::vector<double>{500000, 525000, 550000, 575000, 600000}));
}

struct ProblemCase {
  const char* name;
  std::vector<SweepAxis> axes;
  std::string problem;
};

class SweepProblemTest : public testing::TestWithParam<ProblemCase> {};

TEST_P(SweepProblemTest, OneLineReason) { EXPECT_EQ(SweepAxesProblem(GetParam().axes), GetParam().problem); }

INSTANTIATE_TEST_SUITE_P(
    Problems, SweepProblemTest,
    testing::Values(
        ProblemCase{"fine", {{SweepInput::Growth, 3, 7, 1}}, ""},
        ProblemCase{"zero_step", {{SweepInput::Cpi, 1, 2, 0}}, "cpi: the step must be above 0"},
        ProblemCase{"reversed", {{SweepInput::Price, 2, 1, 1}}, "price: the range runs backwards (TO is below FROM)"},
        // 100 x 100 points is the limit itself; 101 x 100 is over it.
        ProblemCase{"grid_at_the_limit", {{SweepInput::Growth, 1, 100, 1}, {SweepInput::Rent, 1, 100, 1}}, ""},
        ProblemCase{"grid_over_the_limit",
                    {{SweepInput::Growth, 0, 100, 1}, {SweepInput::Rent, 1, 100, 1}},
                    "a sweep computes at most 10000 points"},
        ProblemCase{"same_input_twice",
                    {{SweepInput::Rent, 1, 2, 1}, {SweepInput::Rent, 1, 2, 1}},
                    "rent is varied twice"}),
    [](const testing::TestParamInfo<ProblemCase>& test) { return std::string(test.param.name); });

TEST(SweepInputNames, ReadBackToTheirInputs) {
  for (int i = 0; i < kSweepInputCount; ++i) {
    const auto input = static_cast<SweepInput>(i);
    EXPECT_EQ(FindSweepInput(SweepInputName(input)), input);
  }
  EXPECT_EQ(FindSweepInput("Growth"), std::nullopt);
  EXPECT_EQ(SweepInputNames(), "growth, cpi, interest, rent, vacancy, expenses or price");
}

// --- compare -------------------------------------------------------------------------------

TEST(ReadKeyFigures, NewQueenslandAnalysis) {
  Analysis analysis;
  const KeyFigures f = ReadKeyFigures(analysis.doc.model());
  const auto at = [&f](KeyFigure k) { return f[static_cast<std::size_t>(k)]; };
  EXPECT_NEAR(at(KeyFigure::Price), 750000.0, 0.005);
  // The published Queensland duty, transfer fee and mortgage registration fee at
  // 750,000 (26,775.00 + 2,786.61 + 238.14) are 29,799.75 of the purchase costs.
  EXPECT_GT(at(KeyFigure::PurchaseCosts), 29799.75);
  EXPECT_NEAR(at(KeyFigure::AfterTaxCashFlowYear1), -11217.37, 0.005);
  EXPECT_NEAR(at(KeyFigure::CostPerWeek), 11217.37 / 52.0, 0.005);
  EXPECT_NEAR(at(KeyFigure::EquityAtHorizon), 505510.56, 0.005);
  EXPECT_NEAR(at(KeyFigure::IrrKept), 14.8780, 5e-5);
}

TEST(CompareTableCells, LaysOutFiguresAndDifferencesToTheFirst) {
  KeyFigures first{};
  KeyFigures second{};
  for (int k = 0; k < kKeyFigureCount; ++k) {
    first[static_cast<std::size_t>(k)] = 100.0 * k;
    second[static_cast<std::size_t>(k)] = 100.0 * k + 0.5;
  }
  second[static_cast<std::size_t>(KeyFigure::Price)] = -2.5;
  first[static_cast<std::size_t>(KeyFigure::IrrKept)] = NoValue;
  const std::vector<std::string> names{"a.vrx", "b.vrx"};
  const std::vector<KeyFigures> figures{first, second};
  const auto rows = CompareTableCells(names, figures);
  ASSERT_EQ(rows.size(), 1u + kKeyFigureCount);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"", "a.vrx", "b.vrx", "Difference"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Price", "0.00", "-2.50", "-2.50"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"Purchase costs", "100.00", "100.50", "0.50"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"Loan", "200.00", "200.50", "0.50"}));
  // An analysis without an IRR shows "-", and so does the difference.
  EXPECT_EQ(rows[8], (std::vector<std::string>{"Rate of return (IRR) %", "-", "700.50", "-"}));
}

TEST(CompareTableCells, IdenticalAnalysesDifferByNothing) {
  Analysis analysis;
  const KeyFigures f = ReadKeyFigures(analysis.doc.model());
  const std::vector<std::string> names{"x", "x"};
  const std::vector<KeyFigures> figures{f, f};
  const auto rows = CompareTableCells(names, figures);
  for (std::size_t r = 1; r < rows.size(); ++r) EXPECT_EQ(rows[r].back(), "0.00") << rows[r].front();
}

TEST(SweepTableCells, ValueAsTypedFiguresToCents) {
  const std::vector<double> values{3, 3.5, 600000};
  const std::vector<SweepResult> results{{7.714, -11217.366, 291776.879}, {NoValue, -0.001, 1e6}, {16.445, 0, 0}};
  const auto rows = SweepTableCells(SweepInput::Growth, values, results);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"growth", "IRR %", "After-tax cash flow (yr 1)", "Equity at horizon"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"3", "7.71", "-11217.37", "291776.88"}));
  // No IRR is "-"; a flow that rounds to nothing is "0.00", never "-0.00".
  EXPECT_EQ(rows[2], (std::vector<std::string>{"3.5", "-", "0.00", "1000000.00"}));
  EXPECT_EQ(rows[3][0], "600000");
}

TEST(TabSeparatedText, TabsBetweenCellsAndCrLfAfterEachRow) {
  EXPECT_EQ(TabSeparatedText({{"", "a"}, {"Price", "1.00"}}), "\ta\r\nPrice\t1.00\r\n");
}

}  // namespace
}  // namespace vrx
