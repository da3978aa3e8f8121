// Depreciation of the building and the fittings. Every expected figure is a hand
// calculation from the inputs of its case, written out beside it; one tolerance for
// the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/settings.h"
#include "projection/depreciation.h"
#include "projection/projection.h"

namespace vrx {
namespace {

constexpr double kTol = 1e-6;

// Table cases print as their names in test listings.
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

template <class Info>
std::string CaseName(const Info& info) {
  return info.param.name;
}

constexpr int kGeneralFittings = static_cast<int>(FittingsItem::GeneralFittings);
constexpr int kPool = static_cast<int>(FittingsItem::LowValuePool);

constexpr FittingsRules kLivesDiminishing{FittingsFigures::EffectiveLives, WriteOffMethod::DiminishingValue, 200};
constexpr FittingsRules kLivesPrimeCost{FittingsFigures::EffectiveLives, WriteOffMethod::PrimeCost, 200};
constexpr FittingsRules kRatesDiminishing{FittingsFigures::Rates, WriteOffMethod::DiminishingValue, 200};
constexpr FittingsRules kRatesPrimeCost{FittingsFigures::Rates, WriteOffMethod::PrimeCost, 200};

double SumOfYears(const YearSeries& row) {
  double sum = 0;
  for (YearIndex y = 1; y <= kLastYear; ++y) sum += row[y];
  return sum;
}

// What a case says about the years after those it lists.
enum class Later { Nothing, NotChecked };

// Compares the first years of `row` with `leading`; with Later::Nothing every later
// year up to 40 must be 0.
void ExpectYears(const YearSeries& row, const std::vector<double>& leading, Later later) {
  const int last = later == Later::Nothing ? kLastYear : static_cast<int>(leading.size());
  for (YearIndex y = 1; y <= last; ++y) {
    const double expected = y <= static_cast<int>(leading.size()) ? leading[static_cast<size_t>(y - 1)] : 0.0;
    EXPECT_NEAR(row[y], expected, kTol) << "year " << y;
  }
}

// ---------------------------------------------------------------------------
// The effective rate of a fittings item

struct RateCase {
  const char* name;
  FittingsRules rules;
  int item;
  double figure;
  Percent expected;
};

class EffectiveRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(EffectiveRateTest, FigureBecomesAYearlyRate) {
  const RateCase& c = GetParam();
  EXPECT_NEAR(EffectiveFittingsRate(c.item, c.figure, c.rules), c.expected, kTol);
}

INSTANTIATE_TEST_SUITE_P(
    Fittings, EffectiveRateTest,
    ::testing::Values(
        // 200 % / 4 years.
        RateCase{"LifeFourDiminishing", kLivesDiminishing, kGeneralFittings, 4, 50},
        // Prime cost: 100 % / 4 years.
        RateCase{"LifeFourPrimeCost", kLivesPrimeCost, kGeneralFittings, 4, 25},
        // The pool: 150 % / 4 years, on either method.
        RateCase{"PoolLifeFour", kLivesDiminishing, kPool, 4, 37.5},
        RateCase{"PoolLifeFourPrimeCost", kLivesPrimeCost, kPool, 4, 37.5},
        // 200 % / 13.333 years = 15.000375 %.
        RateCase{"FurnitureLife", kLivesDiminishing, 0, 13.333, 200.0 / 13.333},
        // A multiplier of 150: 150 % / 8 years.
        RateCase{"OwnMultiplier", {FittingsFigures::EffectiveLives, WriteOffMethod::DiminishingValue, 150},
                 kGeneralFittings, 8, 18.75},
        // A life below 1 counts as 1: 200 % / 1, capped at the whole value.
        RateCase{"LifeBelowOne", kLivesDiminishing, kGeneralFittings, 0.5, 100},
        // Rates are the figures themselves; the last item is no pool under rates.
        RateCase{"Rate", kRatesDiminishing, kPool, 25, 25},
        RateCase{"RateAboveWholeCost", kRatesDiminishing, kGeneralFittings, 150, 100},
        RateCase{"NegativeRate", kRatesPrimeCost, kGeneralFittings, -5, 0}),
    CaseName<::testing::TestParamInfo<RateCase>>);

TEST(Fittings, EffectiveRateOfTheAnalysisFollowsItsOptions) {
  AnalysisModel m;
  m.chattelRates[0] = 8;
  m.option(OptionSlot::FittingsEffectiveLife) = 1;
  m.scalar(ScalarSlot::DvMultiplier) = 200;
  EXPECT_NEAR(EffectiveFittingsRate(m, 0), 25, kTol);  // 200 % / 8 years
  m.option(OptionSlot::FittingsPrimeCost) = 1;
  EXPECT_NEAR(EffectiveFittingsRate(m, 0), 12.5, kTol);  // 100 % / 8 years
  m.option(OptionSlot::FittingsEffectiveLife) = 0;
  EXPECT_NEAR(EffectiveFittingsRate(m, 0), 8, kTol);  // a rate of 8 %
}

// ---------------------------------------------------------------------------
// The schedule of one fittings item

struct ItemCase {
  const char* name;
  FittingsRules rules;
  int item;
  Money value;
  double figure;
  std::vector<double> years;  // years 1.. in order
  Later later = Later::Nothing;
};

class ItemScheduleTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemScheduleTest, DepreciatesYearByYear) {
  const ItemCase& c = GetParam();
  YearSeries out;
  out.fill(-1);  // every cell is written
  ScheduleFittingsItem(c.item, c.value, c.figure, c.rules, out);
  ExpectYears(out, c.years, c.later);
  EXPECT_LE(SumOfYears(out), c.value + kTol);
}

INSTANTIATE_TEST_SUITE_P(
    Fittings, ItemScheduleTest,
    ::testing::Values(
        // 50 % of 1,000, of 500, of 250; year 4 is the end of the 4-year life and takes
        // the 125 left.
        ItemCase{"LifeFourDiminishing", kLivesDiminishing, kGeneralFittings, 1000, 4, {500, 250, 125, 125}},
        // Pool: half of 37.5 % of 1,000 = 187.50; then 37.5 % of 812.50 = 304.6875 and
        // 37.5 % of 507.8125 = 190.4296875.
        ItemCase{"LowValuePool", kLivesDiminishing, kPool, 1000, 4, {187.5, 304.6875, 190.4296875},
                 Later::NotChecked},
        // 25 % of the cost for four years.
        ItemCase{"PrimeCostRate", kRatesPrimeCost, kGeneralFittings, 1000, 25, {250, 250, 250, 250}},
        ItemCase{"PrimeCostLife", kLivesPrimeCost, kGeneralFittings, 1000, 4, {250, 250, 250, 250}},
        // 30 % of the cost for three years leaves 100, which year 4 takes.
        ItemCase{"PrimeCostLastYearTakesTheRest", kRatesPrimeCost, kGeneralFittings, 1000, 30, {300, 300, 300, 100}},
        // 25 % of what is left: 1,000 x 0.75^(y-1) x 0.25 for years 1..7, and year 8,
        // the end of the life, takes 1,000 x 0.75^7 = 133.48388671875.
        ItemCase{"LifeEightWrittenOffInYearEight", kLivesDiminishing, kGeneralFittings, 1000, 8,
                 {250, 187.5, 140.625, 105.46875, 79.1015625, 59.326171875, 44.49462890625, 133.48388671875}},
        // 20 % of what is left: 200, 160, 128, 102.40, 81.92, and so on past year 40.
        ItemCase{"RateDiminishing", kRatesDiminishing, kGeneralFittings, 1000, 20, {200, 160, 128, 102.4, 81.92},
                 Later::NotChecked},
        // A life of 0.5 counts as 1: everything in year 1.
        ItemCase{"LifeBelowOne", kLivesDiminishing, kGeneralFittings, 1000, 0.5, {1000}},
        // 150 % is taken as 100 %: the whole value in year 1, never more.
        ItemCase{"RateAboveWholeCost", kRatesDiminishing, kGeneralFittings, 1000, 150, {1000}},
        // Values of 1e-4 or less are not depreciated.
        ItemCase{"NegligibleValue", kRatesPrimeCost, kGeneralFittings, 1e-4, 25, {}}),
    CaseName<::testing::TestParamInfo<ItemCase>>);

TEST(Fittings, NegligibleItemCountsForNothing) {
  YearSeries out;
  ScheduleFittingsItem(kGeneralFittings, 1e-4, 4, kLivesDiminishing, out);
  EXPECT_EQ(out[0], 0);
}

// ---------------------------------------------------------------------------
// The fittings step of the recalculation

struct Analysis {
  explicit Analysis(Country country = Country::Australia)
      : settings(DefaultSettingsFor(country)), table(LoadBuiltInTaxScales(ScaleListFor(country))) {
    NewAnalysis(model, scale, table, settings, CalendarDate{2026, 6, 1}, sink);
  }
  Context context(Interactive interactive = Interactive::No) {
    return Context{settings, scale, sink, interactive, nullptr};
  }
  void recalculate() { Recalculate(model, context()); }

  AppSettings settings;
  TaxScaleTable table;
  ActiveTaxScale scale;
  RecordingMessageSink sink;
  AnalysisModel model;
};

TEST(Fittings, RecalculationFillsTheRowAndTheFirstYearSlots) {
  Analysis a;  // Australia: effective lives, diminishing value at 200 %
  AnalysisModel& m = a.model;
  m.chattelValues.fill(0);
  m.chattelValues[kGeneralFittings] = 1000;  // life 12 by default
  m.chattelRates[kGeneralFittings] = 4;
  m.chattelValues[kPool] = 1000;  // life 4
  m.chattelValues[2] = 5e-5;      // too small to count
  a.recalculate();

  // Value 1,000 + 1,000; year 1: 500 + 187.50; year 2: 250 + 304.6875.
  EXPECT_NEAR(m.inv(InvRow::FittingsDepreciation, 0), 2000, kTol);
  EXPECT_NEAR(m.inv(InvRow::FittingsDepreciation, 1), 687.5, kTol);
  EXPECT_NEAR(m.inv(InvRow::FittingsDepreciation, 2), 554.6875, kTol);
  EXPECT_NEAR(m.scalar(ScalarSlot::FittingsYear1First, kGeneralFittings), 500, kTol);
  EXPECT_NEAR(m.scalar(ScalarSlot::FittingsYear1First, kPool), 187.5, kTol);
  EXPECT_EQ(m.scalar(ScalarSlot::FittingsYear1First, 2), 0);
  // The depreciation reaches the deductions of the year.
  const double year1 = m.proj(ProjRow::DeductibleInterest, 1) + m.inv(InvRow::RentalExpenses, 1) +
                       m.inv(InvRow::BuildingWriteOff, 1) + 687.5 + m.inv(InvRow::LoanCosts, 1);
  EXPECT_NEAR(m.inv(InvRow::TotalDeductions, 1), year1, kTol);
}

TEST(Fittings, NewZealandChattelsAtTheirRates) {
  Analysis a(Country::NewZealand);
  const AnalysisModel& m = a.model;
  // 6 % of the 750,000 price goes to general chattels, depreciated at 25 % of what is
  // left: 11,250, then 8,437.50.
  EXPECT_NEAR(m.inv(InvRow::FittingsDepreciation, 0), 45000, kTol);
  EXPECT_NEAR(m.inv(InvRow::FittingsDepreciation, 1), 11250, kTol);
  EXPECT_NEAR(m.inv(InvRow::FittingsDepreciation, 2), 8437.5, kTol);
  EXPECT_NEAR(m.scalar(ScalarSlot::FittingsYear1First, kGeneralFittings), 11250, kTol);
}

TEST(Fittings, RecalculationLeavesTheItemsAsEntered) {
  Analysis a;
  AnalysisModel& m = a.model;
  m.scalar(ScalarSlot::FurnitureCost) = 12000;
  m.chattelValues[static_cast<int>(FittingsItem::FurniturePackage)] = 12000;
  m.chattelValues[kGeneralFittings] = 3000;
  m.inv(InvRow::Investments, 0) = 100000;  // pays part of the furniture from the outlay
  const auto values = m.chattelValues;
  const auto rates = m.chattelRates;
  a.recalculate();
  EXPECT_EQ(m.chattelValues, values);
  EXPECT_EQ(m.chattelRates, rates);
  EXPECT_NEAR(m.inv(InvRow::FittingsDepreciation, 0), 15000, kTol);
}

TEST(Fittings, FiguresEnteredByHandStand) {
  Analysis a;
  AnalysisModel& m = a.model;
  m.chattelValues[kGeneralFittings] = 1000;
  m.option(OptionSlot::FittingsEntered) = 1;
  YearSeries& row = m.inv(InvRow::FittingsDepreciation);
  row.fill(0);
  row[0] = 1000;
  row[1] = 400;
  row[3] = 600;
  const YearSeries typed = row;
  a.recalculate();
  EXPECT_EQ(m.inv(InvRow::FittingsDepreciation), typed);
}

// ---------------------------------------------------------------------------
// A year typed into the fittings row

class TypedFittingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a.model.chattelValues.fill(0);
    a.model.chattelValues[kGeneralFittings] = 1'000'000;
    a.model.chattelRates[kGeneralFittings] = 4;  // 500,000, 250,000, 125,000, 125,000
    a.model.columnYears = {0, 1, 2, 3, 5, 10};
    a.model.horizonYear = 10;
    a.recalculate();
    a.sink.entries.clear();
  }
  void TypeYear1(Money claim) {
    a.model.inv(InvRow::FittingsDepreciation, 1) = claim;
    OnInvestmentCellChanged(a.model, a.context(), static_cast<int>(InvRow::FittingsDepreciation), 1);
  }
  // The messages about the claim (the recalculation after the edit may raise others).
  std::vector<std::string> ClaimMessages() const {
    std::vector<std::string> claims;
    for (const std::string& text : a.sink.texts())
      if (text.starts_with("Total depreciation claim")) claims.push_back(text);
    return claims;
  }
  Analysis a;
};

TEST_F(TypedFittingsTest, ClaimBeyondTheValueIsReportedAndKept) {
  TypeYear1(1'234'567);
  // Years 1..10 now hold 1,234,567 + 250,000 + 125,000 + 125,000 = 1,734,567 against a
  // value of 1,000,000.
  EXPECT_EQ(ClaimMessages(), std::vector<std::string>{
                                 "Total depreciation claim ($1,734,567)  exceeds initial value ($1,000,000)"});
  EXPECT_TRUE(a.model.isOn(OptionSlot::FittingsEntered));
  EXPECT_EQ(a.model.inv(InvRow::FittingsDepreciation, 1), 1'234'567);
  EXPECT_EQ(a.model.inv(InvRow::FittingsDepreciation, 2), 250'000);
  EXPECT_EQ(a.model.inv(InvRow::FittingsDepreciation, 0), 1'000'000);
}

TEST_F(TypedFittingsTest, ClaimWithinTheValueIsTakenQuietly) {
  TypeYear1(400'000);  // 400,000 + 500,000 = 900,000 of 1,000,000
  EXPECT_TRUE(ClaimMessages().empty());
  EXPECT_TRUE(a.model.isOn(OptionSlot::FittingsEntered));
  EXPECT_EQ(a.model.inv(InvRow::FittingsDepreciation, 1), 400'000);
}

// ---------------------------------------------------------------------------
// The building

struct BuildingCase {
  const char* name;
  BuildingInputs in;
  Money valueAtPurchase;
  std::vector<double> years;  // years 1.. in order
  Later later = Later::Nothing;
};

class BuildingScheduleTest : public ::testing::TestWithParam<BuildingCase> {};

TEST_P(BuildingScheduleTest, WritesOffYearByYear) {
  const BuildingCase& c = GetParam();
  const BuildingSchedule s = ComputeBuildingSchedule(c.in);
  EXPECT_NEAR(s.valueAtPurchase, c.valueAtPurchase, kTol);
  EXPECT_EQ(s.writeOff[0], 0);
  ExpectYears(s.writeOff, c.years, c.later);
}

std::vector<double> Repeat(double amount, int years, std::vector<double> then = {}) {
  std::vector<double> v(static_cast<size_t>(years), amount);
  v.insert(v.end(), then.begin(), then.end());
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Building, BuildingScheduleTest,
    ::testing::Values(
        // 375,000 at 2.5 % of cost: 9,375 a year for 40 years.
        BuildingCase{"PrimeCostNew", {375000, 2.5, WriteOffMethod::PrimeCost, 0, 0, 0, 0}, 375000, Repeat(9375, 40)},
        // Ten years old: 75 % of the cost is left (281,250), written off at 9,375 for 30 years.
        BuildingCase{"PrimeCostTenYearsOld", {375000, 2.5, WriteOffMethod::PrimeCost, 10, 0, 0, 0}, 281250,
                     Repeat(9375, 30)},
        // 3 % of 100,000 for 33 years is 99,000; year 34 takes the 1,000 left.
        BuildingCase{"PrimeCostLastYearTakesTheRest", {100000, 3, WriteOffMethod::PrimeCost, 0, 0, 0, 0}, 100000,
                     Repeat(3000, 33, {1000})},
        // 525,000 over 27.5 years: 19,090.9090... for 27 years, half of it in year 28.
        BuildingCase{"UsaTwentySevenAndAHalfYears", {525000, 100.0 / 27.5, WriteOffMethod::PrimeCost, 0, 0, 0, 0},
                     525000, Repeat(525000 / 27.5, 27, {525000 / 55.0})},
        // 10 % of what is left of 100,000 and of 20,000 renovations: 10,000 + 2,000, then
        // 9,000 + 1,800, then 8,100 + 1,620.
        BuildingCase{"DiminishingWithRenovations", {100000, 10, WriteOffMethod::DiminishingValue, 0, 20000, 0, 0},
                     100000, {12000, 10800, 9720}, Later::NotChecked},
        // Two years old on diminishing value: 100,000 x 0.9^2 = 81,000 left; 8,100 in year 1.
        BuildingCase{"DiminishingTwoYearsOld", {100000, 10, WriteOffMethod::DiminishingValue, 2, 0, 0, 0}, 81000,
                     {8100, 7290}, Later::NotChecked},
        // The first improvement (50,000 in year 3) from year 4 at 1,250 a year, to year 40.
        BuildingCase{"FirstImprovement", {0, 2.5, WriteOffMethod::PrimeCost, 0, 0, 3, 50000}, 0,
                     Repeat(0, 3, Repeat(1250, 37))},
        // The New Zealand rate of 0 writes off nothing.
        BuildingCase{"RateZero", {525000, 0, WriteOffMethod::DiminishingValue, 0, 10000, 2, 5000}, 525000, {}},
        // Older than its write-off: nothing left.
        BuildingCase{"FullyWrittenOffBeforePurchase", {100000, 2.5, WriteOffMethod::PrimeCost, 45, 0, 0, 0}, 0, {}}),
    CaseName<::testing::TestParamInfo<BuildingCase>>);

TEST(Building, UsaAnalysisWritesOffExactlyItsCost) {
  Analysis a(Country::USA);
  const AnalysisModel& m = a.model;
  // 70 % of the 750,000 price = 525,000 at 100 / 27.5 % on prime cost.
  EXPECT_NEAR(m.scalar(ScalarSlot::BuildingCost), 525000, kTol);
  EXPECT_NEAR(m.inv(InvRow::BuildingWriteOff, 1), 19090.909090909091, kTol);
  EXPECT_NEAR(m.inv(InvRow::BuildingWriteOff, 28), 9545.4545454545455, kTol);
  EXPECT_EQ(m.inv(InvRow::BuildingWriteOff, 29), 0);
  EXPECT_NEAR(SumOfYears(m.inv(InvRow::BuildingWriteOff)), 525000, kTol);
  EXPECT_NEAR(m.scalar(ScalarSlot::BuildingWriteOffYear1), 19090.909090909091, kTol);
}

TEST(Building, AnalysisReadsAgeRenovationsAndTheFirstImprovement) {
  Analysis a;  // Australia: 50 % of 750,000 = 375,000 at 2.5 % prime cost
  AnalysisModel& m = a.model;
  const double purchaseYear = m.inv(InvRow::EndOfYear, 0);
  m.scalar(ScalarSlot::BuildingYear) = purchaseYear - 10;
  m.scalar(ScalarSlot::Renovations) = 40000;
  m.inv(InvRow::HoldingCosts).fill(0);
  m.inv(InvRow::HoldingCosts, 5) = 20000;
  m.inv(InvRow::HoldingCosts, 8) = 30000;  // a second improvement is not written off
  a.recalculate();
  // Year 1: 9,375 (building) + 1,000 (2.5 % of 40,000); year 6 adds 500 for the improvement.
  EXPECT_NEAR(m.inv(InvRow::BuildingWriteOff, 1), 10375, kTol);
  EXPECT_NEAR(m.scalar(ScalarSlot::BuildingWriteOffYear1), 10375, kTol);
  EXPECT_NEAR(m.inv(InvRow::BuildingWriteOff, 5), 10375, kTol);
  EXPECT_NEAR(m.inv(InvRow::BuildingWriteOff, 6), 10875, kTol);
  EXPECT_NEAR(m.inv(InvRow::BuildingWriteOff, 9), 10875, kTol);
  // The building's 281,250 ends in year 30; renovations and improvement run on.
  EXPECT_NEAR(m.inv(InvRow::BuildingWriteOff, 31), 1500, kTol);
  EXPECT_NEAR(SumOfYears(m.inv(InvRow::BuildingWriteOff)), 281250 + 40000 + 35 * 500, kTol);
}

TEST(Building, YearNotGivenMeansNewAndStaysAsEntered) {
  Analysis a;
  AnalysisModel& m = a.model;
  m.scalar(ScalarSlot::BuildingYear) = 0;
  a.recalculate();
  EXPECT_NEAR(m.inv(InvRow::BuildingWriteOff, 40), 9375, kTol);  // a new building: 40 years of 2.5 %
  EXPECT_EQ(m.scalar(ScalarSlot::BuildingYear), 0);
}

TEST(Building, BuiltAfterPurchaseCountsAsNew) {
  BuildingInputs in{100000, 2.5, WriteOffMethod::PrimeCost, 0, 0, 0, 0};
  AnalysisModel m;
  m.inv(InvRow::EndOfYear, 0) = 2026;
  m.scalar(ScalarSlot::BuildingYear) = 2030;
  in.yearsBeforePurchase = BuildingInputsOf(m).yearsBeforePurchase;
  EXPECT_EQ(in.yearsBeforePurchase, 0);
  EXPECT_NEAR(BuildingValueAtPurchase(in), 100000, kTol);
}

TEST(Building, DialogRefusesAYearAfterThePurchase) {
  RecordingMessageSink sink;
  EXPECT_TRUE(CheckBuildingYear(2026, 2026, sink));
  EXPECT_TRUE(sink.texts().empty());
  EXPECT_FALSE(CheckBuildingYear(2027, 2026, sink));
  EXPECT_EQ(sink.texts(), std::vector<std::string>{
                              "Base year for projectections begins on or after the year that construction is complete"});
}

// ---------------------------------------------------------------------------
// Properties over random inputs

// Depreciation never exceeds the cost, every amount is a finite non-negative figure,
// and prime cost at a rate that ends within the projection writes off exactly the cost.
TEST(Property, DepreciationNeverExceedsTheCost) {
  std::mt19937 rng(20260814);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int i = 0; i < 20000; ++i) {
    const FittingsRules rules{pick(0, 1) ? FittingsFigures::EffectiveLives : FittingsFigures::Rates,
                              pick(0, 1) ? WriteOffMethod::PrimeCost : WriteOffMethod::DiminishingValue,
                              uniform(-50, 400)};
    const int item = pick(0, kChattelItems - 1);
    const Money value = pick(0, 9) == 0 ? uniform(-10, 1e-3) : uniform(0, 5e6);
    const double figure = uniform(-20, 160);
    YearSeries out;
    ScheduleFittingsItem(item, value, figure, rules, out);
    for (YearIndex y = 1; y <= kLastYear; ++y) ASSERT_TRUE(out[y] >= 0 && std::isfinite(out[y])) << i << " " << y;
    ASSERT_LE(SumOfYears(out), std::max(0.0, value) + kTol) << "fittings case " << i;
    if (rules.figures == FittingsFigures::Rates && rules.method == WriteOffMethod::PrimeCost && figure >= 2.5 &&
        value > kSmallestFittingsValue) {
      ASSERT_NEAR(SumOfYears(out), value, kTol) << "fittings case " << i;
    }

    BuildingInputs in;
    in.cost = uniform(-1e5, 5e6);
    in.rate = uniform(-10, 120);
    in.method = pick(0, 1) ? WriteOffMethod::PrimeCost : WriteOffMethod::DiminishingValue;
    in.yearsBeforePurchase = pick(0, 3) == 0 ? 0 : pick(0, 120);
    in.renovations = pick(0, 1) ? uniform(-1e4, 1e6) : 0;
    in.improvementYear = pick(0, 40);
    in.improvement = uniform(-1e4, 1e6);
    const BuildingSchedule s = ComputeBuildingSchedule(in);
    for (YearIndex y = 1; y <= kLastYear; ++y)
      ASSERT_TRUE(s.writeOff[y] >= 0 && std::isfinite(s.writeOff[y])) << i << " " << y;
    const Money improvement = in.improvementYear >= 1 && in.improvementYear < kLastYear ? in.improvement : 0;
    const Money cost = std::max(0.0, s.valueAtPurchase) + std::max(0.0, in.renovations) + std::max(0.0, improvement);
    ASSERT_LE(SumOfYears(s.writeOff), cost + kTol) << "building case " << i;
    ASSERT_LE(s.valueAtPurchase, std::max(0.0, in.cost) + kTol) << "building case " << i;
    if (in.method == WriteOffMethod::PrimeCost && in.rate >= 2.5 && in.renovations <= 0 && improvement <= 0) {
      ASSERT_NEAR(SumOfYears(s.writeOff), s.valueAtPurchase, kTol) << "building case " << i;
    }
  }
}

// The same through whole recalculations of random analyses.
TEST(Property, RecalculatedDepreciationStaysWithinTheCost) {
  std::mt19937 rng(7081);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto coin = [&] { return std::uniform_int_distribution<int>(0, 1)(rng) == 1; };
  const Country countries[] = {Country::Australia, Country::NewZealand, Country::USA};
  for (int i = 0; i < 300; ++i) {
    Analysis a(countries[i % 3]);
    AnalysisModel& m = a.model;
    m.inv(InvRow::PropertyValue, 0) = uniform(0, 3e6);
    ApplyPriceChange(m);
    for (int k = 0; k < kChattelItems; ++k) {
      m.chattelValues[static_cast<size_t>(k)] = coin() ? uniform(0, 1e5) : 0;
      m.chattelRates[static_cast<size_t>(k)] = uniform(0, 60);
    }
    m.option(OptionSlot::FittingsEffectiveLife) = coin();
    m.option(OptionSlot::FittingsPrimeCost) = coin();
    m.option(OptionSlot::BuildingDiminishingValue) = coin();
    m.scalar(ScalarSlot::DvMultiplier) = uniform(100, 300);
    m.inv(InvRow::BuildingWriteOff, 0) = uniform(0, 30);
    m.scalar(ScalarSlot::BuildingYear) = m.inv(InvRow::EndOfYear, 0) - uniform(-5, 60);
    m.scalar(ScalarSlot::Renovations) = coin() ? uniform(0, 2e5) : 0;
    m.inv(InvRow::HoldingCosts, 1 + i % 39) = coin() ? uniform(0, 1e5) : 0;
    a.recalculate();

    const YearSeries& fittings = m.inv(InvRow::FittingsDepreciation);
    ASSERT_LE(SumOfYears(fittings), fittings[0] + kTol) << "case " << i;
    Money improvement = 0;
    for (YearIndex y = 1; y < kLastYear; ++y) {
      if (m.inv(InvRow::HoldingCosts, y) > 0) {
        improvement = m.inv(InvRow::HoldingCosts, y);
        break;
      }
    }
    const Money cost = m.scalar(ScalarSlot::BuildingCost) + m.scalar(ScalarSlot::Renovations) + improvement;
    ASSERT_LE(SumOfYears(m.inv(InvRow::BuildingWriteOff)), cost + kTol) << "case " << i;
  }
}

}  // namespace
}  // namespace vrx
