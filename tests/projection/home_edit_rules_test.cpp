// The edit rules of the Home Loan Analysis sheet (OnHomeLoanCellChanged): the view has
// stored the typed figure; the rule keeps the growth and rate rows consistent with it
// and recalculates. Each test starts from a new Australian analysis of 1 June 2026
// shown on the Home Loan Analysis sheet: home value 900,000 growing at 5 % a year,
// home-loan rate 6.5 %, columns of years 0, 1, 2, 3, 5, 10 and a horizon of 10. The
// expected figures are hand calculations from these inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "model/model.h"
#include "model/series.h"
#include "model/settings.h"
#include "projection/projection.h"
#include "projection/sheet_rows.h"

namespace vrx {
namespace {

template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

constexpr double kTolerance = 1e-6;

constexpr int kYearsRow = static_cast<int>(HomeLoanSheetRow::Years);
constexpr int kHomeValueRow = static_cast<int>(HomeLoanSheetRow::HomeValue);
constexpr int kGrowthRow = static_cast<int>(HomeLoanSheetRow::GrowthRate);
constexpr int kExtraRepaymentRow = static_cast<int>(HomeLoanSheetRow::ExtraRepayment);
constexpr int kRateRow = static_cast<int>(HomeLoanSheetRow::InterestRates);

// 900,000 x 1.05^y: the default home value at the end of year y.
double DefaultHomeValue(int y) { return 900000.0 * std::pow(1.05, y); }

int CountOf(const RecordingMessageSink& sink, const std::string& text) {
  const auto texts = sink.texts();
  return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

class HomeEditRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NullMessageSink quiet;
    NewAnalysis(model, taxScale, LoadBuiltInTaxScales(ScaleListFor(settings.country)), settings,
                CalendarDate{2026, 6, 1}, quiet);
    // The sheet the view shows while these rules run.
    model.option(OptionSlot::SheetInvestment) = 0;
    model.option(OptionSlot::SheetHomeLoan) = 1;
    Recalculate(model, Context{settings, taxScale, quiet});
  }

  Context context() { return Context{settings, taxScale, messages, Interactive::Yes}; }
  // The rule after the view stored the figure of (sheet row, column).
  void Edit(int sheetRow, int column) { OnHomeLoanCellChanged(model, context(), sheetRow, column); }

  YearSeries& homeValue() { return model.proj(ProjRow::HomeValue); }
  YearSeries& growth() { return model.proj(ProjRow::HomeGrowth); }
  YearSeries& loanRate() { return model.proj(ProjRow::HomeLoanRate); }

  AppSettings settings = DefaultSettingsFor(Country::Australia);
  ActiveTaxScale taxScale;
  RecordingMessageSink messages;
  AnalysisModel model;
};

template <class Case>
class HomeEditRulesTableTest : public HomeEditRulesTest, public ::testing::WithParamInterface<Case> {};

template <class Info>
std::string CaseName(const Info& info) {
  return info.param.name;
}

TEST_F(HomeEditRulesTest, TheDefaultsAreTheOnesTheCasesAssume) {
  EXPECT_NEAR(model.homeLoan(HomeLoanSlot::HomeValue), 900000.0, kTolerance);
  EXPECT_NEAR(homeValue()[3], DefaultHomeValue(3), kTolerance);
  EXPECT_NEAR(growth()[0], 5.0, kTolerance);
  EXPECT_NEAR(loanRate()[0], 6.5, kTolerance);
  EXPECT_EQ(model.columnYear(3), 3);
  EXPECT_EQ(model.horizon(), 10);
}

// ---------------------------------------------------------------------------
// Home value (sheet row 3)

TEST_F(HomeEditRulesTest, ValueTypedForAYearSetsTheGrowthOfThatYearAndTheNext) {
  homeValue()[3] = 1000000;  // typed into column 3 (year 3)

  Edit(kHomeValueRow, 3);

  // 1,000,000 / 992,250 - 1 = 0.7810531620 %; 1,093,955.625 / 1,000,000 - 1 = 9.3955625 %.
  EXPECT_NEAR(growth()[3], 0.7810531620055405, kTolerance);
  EXPECT_NEAR(growth()[4], 9.3955625, kTolerance);
  EXPECT_NEAR(growth()[2], 5.0, kTolerance);
  EXPECT_NEAR(growth()[5], 5.0, kTolerance);
  // After the recalculation the typed value stands and the year after it is as it was.
  EXPECT_NEAR(homeValue()[3], 1000000.0, kTolerance);
  EXPECT_NEAR(homeValue()[4], 1093955.625, kTolerance);
  EXPECT_NEAR(homeValue()[10], DefaultHomeValue(10), kTolerance);
  // The ten years still grow by 1.05^10: 1.05^8 x 1.0078105316 x 1.093955625.
  EXPECT_NEAR(growth()[0], 5.0, kTolerance);
  EXPECT_TRUE(messages.entries.empty());
}

TEST_F(HomeEditRulesTest, ValueTypedForYearFortySetsOnlyThatYearsRate) {
  model.columnYears[4] = 40;
  homeValue()[40] = 10000000;  // typed into column 4 (year 40)
  const AnalysisModel typed = model;

  Edit(kHomeValueRow, 4);

  // 10,000,000 / (900,000 x 1.05^39) - 1 = 65.7199626837 %.
  EXPECT_NEAR(growth()[40], 65.71996268365727, kTolerance);
  EXPECT_NEAR(homeValue()[40], 10000000.0, 1e-5);
  // The whole model is the typed one with that one rate set and recalculated: the
  // rule wrote nothing else, in particular nothing beyond the growth row.
  AnalysisModel expected = typed;
  expected.proj(ProjRow::HomeGrowth, 40) = growth()[40];
  AverageRate(expected.proj(ProjRow::HomeGrowth), expected.horizon());
  RecalculateAndShow(expected, context());
  EXPECT_TRUE(model == expected);
}

struct ZeroValueCase {
  const char* name;
  double startValue;  // the home value at the start (year 0)
  double yearTwoGrowth;
  double typed;  // typed for year 3
  double expectedYearThree;
  double expectedYearFour;
};

using ZeroValueTest = HomeEditRulesTableTest<ZeroValueCase>;

// A rate that would divide by a value of 0 is left as it was; every rate stays finite.
TEST_P(ZeroValueTest, RateFromNoValueIsLeftAsItWas) {
  const ZeroValueCase& c = GetParam();
  model.homeLoan(HomeLoanSlot::HomeValue) = c.startValue;
  growth()[2] = c.yearTwoGrowth;
  Recalculate(model, context());
  homeValue()[3] = c.typed;

  Edit(kHomeValueRow, 3);

  EXPECT_NEAR(growth()[3], c.expectedYearThree, kTolerance);
  EXPECT_NEAR(growth()[4], c.expectedYearFour, kTolerance);
  for (YearIndex y = 0; y <= kLastYear; ++y) {
    EXPECT_TRUE(std::isfinite(growth()[y])) << y;
    EXPECT_TRUE(std::isfinite(homeValue()[y])) << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    HomeEditRules, ZeroValueTest,
    ::testing::Values(
        // 0 typed: year 3 falls to nothing (0 / 992,250 - 1 = -100 %); year 4 has no
        // value to grow from and keeps its 5 %.
        ZeroValueCase{"ZeroTyped", 900000, 5.0, 0, -100.0, 5.0},
        // Year 2 is worth nothing (-100 %): year 3 keeps its 5 %; year 4's value of 0
        // (nothing grown) is 1,000,000 less: -100 %.
        ZeroValueCase{"ZeroTheYearBefore", 900000, -100.0, 1000000, 5.0, -100.0},
        // No home at all, and 0 typed: both rates divide by 0 and stay.
        ZeroValueCase{"ZeroTypedAfterZero", 0, 5.0, 0, 5.0, 5.0}),
    CaseName<::testing::TestParamInfo<ZeroValueCase>>);

TEST_F(HomeEditRulesTest, ValueAtTheStartIsTheHomeLoansInputAndNeedsNoRate) {
  model.homeLoan(HomeLoanSlot::HomeValue) = 950000;  // typed into column 0
  homeValue()[0] = 950000;

  Edit(kHomeValueRow, 0);

  for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_NEAR(growth()[y], 5.0, kTolerance) << y;
  EXPECT_NEAR(homeValue()[1], 997500.0, kTolerance);  // 950,000 x 1.05
}

// ---------------------------------------------------------------------------
// Growth rate (sheet row 4)

struct LowGrowthCase {
  const char* name;
  int column;
  YearIndex year;
};

using LowGrowthTest = HomeEditRulesTableTest<LowGrowthCase>;

TEST_P(LowGrowthTest, GrowthBelowMinusHundredIsRefusedAndSetToMinusHundred) {
  const LowGrowthCase& c = GetParam();
  growth()[c.year] = -150.0;  // typed

  Edit(kGrowthRow, c.column);

  EXPECT_EQ(CountOf(messages, "Rate too low//"), 1);
  EXPECT_NEAR(growth()[c.year], -100.0, kTolerance);
  for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_TRUE(std::isfinite(growth()[y])) << y;
}

INSTANTIATE_TEST_SUITE_P(HomeEditRules, LowGrowthTest,
                         ::testing::Values(LowGrowthCase{"Headline", 0, 0}, LowGrowthCase{"YearThree", 3, 3}),
                         CaseName<::testing::TestParamInfo<LowGrowthCase>>);

TEST_F(HomeEditRulesTest, HeadlineGrowthFillsItsYearsAndTheRateRowFillsFromItsOwnHeadline) {
  model.homeLoan(HomeLoanSlot::HomeLoanRate) = 3.0;
  loanRate()[0] = 7.0;  // a headline rate the rate row's years do not have yet
  loanRate()[5] = 9.0;
  growth()[6] = 8.0;
  growth()[0] = 4.0;  // typed into column 0

  Edit(kGrowthRow, 0);

  for (YearIndex y = 0; y <= kLastYear; ++y) {
    EXPECT_NEAR(growth()[y], 4.0, kTolerance) << y;
    EXPECT_NEAR(loanRate()[y], 7.0, kTolerance) << y;
  }
  EXPECT_NEAR(model.homeLoan(HomeLoanSlot::HomeLoanRate), 7.0, kTolerance);
  EXPECT_EQ(CountOf(messages, "Rate too low//"), 0);
  EXPECT_NEAR(homeValue()[2], 900000.0 * 1.04 * 1.04, kTolerance);
}

TEST_F(HomeEditRulesTest, GrowthTypedForAYearReaveragesBothHeadlines) {
  model.homeLoan(HomeLoanSlot::HomeLoanRate) = 3.0;
  loanRate()[3] = 8.5;
  growth()[3] = 7.0;  // typed into column 3

  Edit(kGrowthRow, 3);

  // (1.05^9 x 1.07)^(1/10) - 1 = 5.1983061131 %; (1.065^9 x 1.085)^(1/10) - 1 = 6.6983296912 %.
  EXPECT_NEAR(growth()[0], 5.19830611315113, kTolerance);
  EXPECT_NEAR(loanRate()[0], 6.698329691248062, kTolerance);
  EXPECT_NEAR(growth()[3], 7.0, kTolerance);
  EXPECT_NEAR(growth()[4], 5.0, kTolerance);
  EXPECT_NEAR(loanRate()[4], 6.5, kTolerance);
  EXPECT_NEAR(model.homeLoan(HomeLoanSlot::HomeLoanRate), 6.698329691248062, kTolerance);
}

// ---------------------------------------------------------------------------
// Interest rate (sheet row 17)

TEST_F(HomeEditRulesTest, HeadlineRateFillsItsYearsAndIsTheHomeLoansRate) {
  growth()[6] = 8.0;
  loanRate()[0] = 7.25;  // typed into column 0

  Edit(kRateRow, 0);

  for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_NEAR(loanRate()[y], 7.25, kTolerance) << y;
  EXPECT_NEAR(model.homeLoan(HomeLoanSlot::HomeLoanRate), 7.25, kTolerance);
  EXPECT_NEAR(growth()[6], 8.0, kTolerance);  // the growth row is not this row's
}

TEST_F(HomeEditRulesTest, RateTypedForAYearReaveragesTheHeadline) {
  loanRate()[3] = 8.5;  // typed into column 3

  Edit(kRateRow, 3);

  // (1.065^9 x 1.085)^(1/10) - 1 = 6.6983296912 %.
  EXPECT_NEAR(loanRate()[0], 6.698329691248062, kTolerance);
  EXPECT_NEAR(loanRate()[3], 8.5, kTolerance);
  EXPECT_NEAR(loanRate()[4], 6.5, kTolerance);
  EXPECT_NEAR(model.homeLoan(HomeLoanSlot::HomeLoanRate), 6.698329691248062, kTolerance);
}

// ---------------------------------------------------------------------------
// Rows without a rule, blank columns

TEST_F(HomeEditRulesTest, RowWithoutARuleIsOnlyRecalculated) {
  model.homeLoan(HomeLoanSlot::ExtraRepayment) = 500;  // typed into column 0
  AnalysisModel expected = model;

  Edit(kExtraRepaymentRow, 0);

  RecalculateAndShow(expected, context());
  EXPECT_TRUE(model == expected);
}

TEST_F(HomeEditRulesTest, BlankColumnHoldsNothingToAdjust) {
  model.columnYears[4] = 0;
  growth()[0] = 4.0;  // the blank column's cell maps to year 0; no rule may take it
  AnalysisModel expected = model;

  Edit(kGrowthRow, 4);

  RecalculateAndShow(expected, context());
  EXPECT_TRUE(model == expected);
  EXPECT_NEAR(growth()[1], 5.0, kTolerance);
}

TEST_F(HomeEditRulesTest, YearRowFollowsTheYearRule) {
  model.columnYears[5] = 0;  // what the view stores for a year beyond 40

  Edit(kYearsRow, 5);

  EXPECT_EQ(CountOf(messages, "Projections limited (1 - 40 yrs)"), 1);
  EXPECT_EQ(model.columnYears[5], 10);
  EXPECT_EQ(model.horizonYear, 10);
}

}  // namespace
}  // namespace vrx
