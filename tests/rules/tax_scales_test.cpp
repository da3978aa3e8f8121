// Income tax scales: the generic scale evaluator, the built-in sets, tax payable with
// the levies and offsets, and choosing and recognising a set.
//
// Every expected figure below was worked out by hand from the built-in scales (or
// from the small scales written out in the test); the working is in the comment of
// each case.

#include "rules/tax_scales.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrx {
namespace {

constexpr double kTolerance = 1e-6;

// Names each parameterised case after its `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& param) const {
    return param.param.name;
  }
};

ActiveTaxScale Select(ScaleList list, int index) {
  const TaxScaleTable table = LoadBuiltInTaxScales(list);
  ActiveTaxScale active;
  AnalysisModel model;
  SelectTaxScale(table, index, active, model);
  return active;
}

// ---------------------------------------------------------------------------
// The generic scale evaluator.

struct ScaleAmountCase {
  const char* name;
  std::vector<double> thresholds;
  std::vector<double> rates;
  std::vector<int16_t> flat;
  Money base;
  Money x;
  Money expected;
};

std::ostream& operator<<(std::ostream& os, const ScaleAmountCase& c) { return os << c.name; }

class ScaleAmountTest : public testing::TestWithParam<ScaleAmountCase> {};

TEST_P(ScaleAmountTest, MatchesHandCalculation) {
  const ScaleAmountCase& c = GetParam();
  const Money amount = ScaleAmount(c.thresholds.data(), c.rates.data(), c.flat.data(),
                                   static_cast<int>(c.thresholds.size()), c.x, c.base);
  EXPECT_NEAR(amount, c.expected, kTolerance);
}

// Marginal scale: 1 % to 10,000, 2 % to 50,000, 3 % above.
// Flat scale: 1.5 % to 20,000, then 3 % of the whole amount to 100,000, then 4 % above.
INSTANTIATE_TEST_SUITE_P(
    Scales, ScaleAmountTest,
    testing::Values(
        // x equal to the first threshold: nothing is above it.
        ScaleAmountCase{"AtFirstThreshold", {0, 10000, 50000}, {1, 2, 3}, {0, 0, 0}, 0, 0, 0},
        // A base is not charged when nothing is above the first threshold.
        ScaleAmountCase{"AtNonZeroFirstThresholdWithBase", {1000, 5000}, {10, 20}, {0, 0}, 50, 1000, 0},
        // 10,000 is the top of the first bracket and still uses it: 10,000 x 1 % = 100.
        ScaleAmountCase{"AtUpperBoundUsesThatBracket", {0, 10000, 50000}, {1, 2, 3}, {0, 0, 0}, 0, 10000, 100},
        // 100 + 20,000 x 2 % = 500.
        ScaleAmountCase{"InsideSecondBracket", {0, 10000, 50000}, {1, 2, 3}, {0, 0, 0}, 0, 30000, 500},
        // 100 + 40,000 x 2 % = 900 at the top of the second bracket.
        ScaleAmountCase{"AtSecondUpperBound", {0, 10000, 50000}, {1, 2, 3}, {0, 0, 0}, 0, 50000, 900},
        // 900 + 10,000 x 3 % = 1,200.
        ScaleAmountCase{"AboveTopThreshold", {0, 10000, 50000}, {1, 2, 3}, {0, 0, 0}, 0, 60000, 1200},
        // Base 50 + 2,000 x 10 % = 250; then 50 + 400 + 2,000 x 20 % = 850.
        ScaleAmountCase{"BaseInFirstBracket", {1000, 5000}, {10, 20}, {0, 0}, 50, 3000, 250},
        ScaleAmountCase{"BaseCarriedUpward", {1000, 5000}, {10, 20}, {0, 0}, 50, 7000, 850},
        // 20,000 x 1.5 % = 300.
        ScaleAmountCase{"FlatScaleFirstBracket", {0, 20000, 100000}, {1.5, 3, 4}, {0, 1, 0}, 0, 20000, 300},
        // Inside the flat bracket: 3 % of the whole 100,000 = 3,000.
        ScaleAmountCase{"FlatBracketOnWholeAmount", {0, 20000, 100000}, {1.5, 3, 4}, {0, 1, 0}, 0, 100000, 3000},
        // Past the flat bracket the amount restarts at its flat charge at the top,
        // 100,000 x 3 % = 3,000, not 300 + 80,000 x 3 % = 2,700: 3,000 + 50,000 x 4 % = 5,000.
        ScaleAmountCase{"FlatBracketRestartsAccumulation", {0, 20000, 100000}, {1.5, 3, 4}, {0, 1, 0}, 0, 150000,
                        5000},
        // One flat item: 5 % of the whole 80,000 = 4,000.
        ScaleAmountCase{"OneFlatItemFromZero", {0}, {5}, {1}, 0, 80000, 4000},
        // One flat item above 10,000: still 5 % of the whole 20,000 = 1,000, not of 10,000.
        ScaleAmountCase{"OneFlatItemAppliesToWholeAmount", {10000}, {5}, {1}, 0, 20000, 1000},
        // Not clamped: 50 - 1,000 x 10 % = -50, and the top bracket adds 0.
        ScaleAmountCase{"NegativeResultKept", {0, 1000}, {-10, 0}, {0, 0}, 50, 2000, -50}),
    CaseName());

// A full ten-bracket marginal scale on the heap, so that a read past its end is
// caught by the address sanitizer: thresholds 0, 10,000 .. 90,000, rates 0, 5 .. 45 %.
struct TenItemScale {
  std::vector<double> thresholds = std::vector<double>(kMaxScaleItems);
  std::vector<double> rates = std::vector<double>(kMaxScaleItems);
  std::vector<int16_t> flat = std::vector<int16_t>(kMaxScaleItems);
  TenItemScale() {
    for (int i = 0; i < kMaxScaleItems; ++i) {
      thresholds[i] = 10000.0 * i;
      rates[i] = 5.0 * i;
    }
  }
};

// At 200,000 under the ten-item scale: 10,000 x (0 + 5 + ... + 40) % = 18,000 for the
// nine full brackets, plus 110,000 x 45 % = 49,500: 67,500.
constexpr Money kTenItemTaxAt200k = 67500;

struct CountCase {
  const char* name;
  int count;
  bool readAsTen;  // otherwise read as an empty scale
};

std::ostream& operator<<(std::ostream& os, const CountCase& c) { return os << c.name; }

class OutOfRangeCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(OutOfRangeCountTest, ScaleAmountReadsOnlyTenItems) {
  const CountCase& c = GetParam();
  const TenItemScale scale;
  const Money amount =
      ScaleAmount(scale.thresholds.data(), scale.rates.data(), scale.flat.data(), c.count, 200000, 0);
  EXPECT_NEAR(amount, c.readAsTen ? kTenItemTaxAt200k : 0.0, kTolerance);
}

TEST_P(OutOfRangeCountTest, IncomeTaxAndMarginalRateReadOnlyTenBrackets) {
  const CountCase& c = GetParam();
  const TenItemScale items;
  ActiveTaxScale scale;
  scale.levy = LevyKind::None;
  for (int i = 0; i < kMaxScaleItems; ++i) {
    scale.set.thresholds[i] = items.thresholds[i];
    scale.set.rates[i] = items.rates[i];
  }
  scale.set.count = static_cast<int16_t>(c.count);

  EXPECT_NEAR(IncomeTax(scale, 200000), c.readAsTen ? kTenItemTaxAt200k : 0.0, kTolerance);
  const TaxResult result = TaxAndMarginalRate(scale, 200000);
  EXPECT_NEAR(result.tax, c.readAsTen ? kTenItemTaxAt200k : 0.0, kTolerance);
  // The top bracket's 45 %, or nothing for an empty scale.
  EXPECT_NEAR(result.marginalRate, c.readAsTen ? 0.45 : 0.0, kTolerance);
}

TEST_P(OutOfRangeCountTest, OffsetScaleReadsOnlyTenItems) {
  const CountCase& c = GetParam();
  // Base 5,000 withdrawn at 1 % from 0, in ten items at 0, 10,000 .. 90,000.
  ActiveTaxScale scale;
  scale.set.offsetBase = 5000;
  for (int i = 0; i < kMaxScaleItems; ++i) {
    scale.set.offsetThresholds[i] = 10000.0 * i;
    scale.set.offsetRates[i] = -1;
  }
  scale.set.offsetCount = static_cast<int16_t>(c.count);
  // 5,000 - 9 x 100 for the passed items - 110,000 x 1 % = 3,000; an empty scale
  // grants nothing.
  EXPECT_NEAR(OffsetScaleValue(scale, 200000), c.readAsTen ? 3000.0 : 0.0, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Counts, OutOfRangeCountTest,
                         testing::Values(CountCase{"Zero", 0, false}, CountCase{"Negative", -3, false},
                                         CountCase{"Eleven", 11, true}, CountCase{"Int16Max", 32767, true}),
                         CaseName());

// ---------------------------------------------------------------------------
// Australian scale (set 0): brackets 0 / 18,200 at 16 % / 45,000 at 30 % /
// 135,000 at 37 % / 190,000 at 45 %; Medicare levy 2 % above 27,222 with a 10 %
// shade-in; low income tax offset 700 withdrawn from 37,500.

struct AmountCase {
  const char* name;
  Money x;
  Money expected;
};

std::ostream& operator<<(std::ostream& os, const AmountCase& c) { return os << c.name; }

class AustralianIncomeTaxTest : public testing::TestWithParam<AmountCase> {};

TEST_P(AustralianIncomeTaxTest, MatchesHandCalculation) {
  const AmountCase& c = GetParam();
  EXPECT_NEAR(IncomeTax(Select(ScaleList::AustraliaNewZealand, 0), c.x), c.expected, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Brackets, AustralianIncomeTaxTest,
    testing::Values(
        // Below the first threshold of a scale starting at 0.
        AmountCase{"NegativeIncome", -10000, 0},
        // The tax-free threshold reached exactly: nothing above it.
        AmountCase{"TaxFreeThreshold", 18200, 0},
        // 26,800 x 16 % = 4,288.
        AmountCase{"TopOfSecondBracket", 45000, 4288},
        // 4,288 + 90,000 x 30 % = 31,288.
        AmountCase{"TopOfThirdBracket", 135000, 31288},
        // 31,288 + 55,000 x 37 % = 51,638.
        AmountCase{"TopOfFourthBracket", 190000, 51638},
        // 51,638 + 10,000 x 45 % = 56,138.
        AmountCase{"TopBracket", 200000, 56138}),
    CaseName());

class LowIncomeTaxOffsetTest : public testing::TestWithParam<AmountCase> {};

TEST_P(LowIncomeTaxOffsetTest, MatchesHandCalculation) {
  const AmountCase& c = GetParam();
  EXPECT_NEAR(OffsetScaleValue(Select(ScaleList::AustraliaNewZealand, 0), c.x), c.expected, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Offset, LowIncomeTaxOffsetTest,
    testing::Values(
        // The full 700 up to 37,500 inclusive.
        AmountCase{"NoIncome", 0, 700}, AmountCase{"FullOffsetLimit", 37500, 700},
        // 700 - 2,500 x 5 % = 575.
        AmountCase{"FirstWithdrawal", 40000, 575},
        // 700 - 7,500 x 5 % = 325.
        AmountCase{"EndOfFirstWithdrawal", 45000, 325},
        // 325 - 5,000 x 1.5 % = 250.
        AmountCase{"SecondWithdrawal", 50000, 250},
        // 325 - 21,667 x 1.5 % = -0.005, which stops at 0.
        AmountCase{"FullyWithdrawn", 66667, 0}, AmountCase{"WellAbove", 150000, 0}),
    CaseName());

struct TaxCase {
  const char* name;
  Money x;
  Money tax;
  double marginalRate;
};

std::ostream& operator<<(std::ostream& os, const TaxCase& c) { return os << c.name; }

class AustralianTaxPayableTest : public testing::TestWithParam<TaxCase> {};

TEST_P(AustralianTaxPayableTest, MatchesHandCalculation) {
  const TaxCase& c = GetParam();
  const TaxResult result = TaxAndMarginalRate(Select(ScaleList::AustraliaNewZealand, 0), c.x);
  EXPECT_NEAR(result.tax, c.tax, kTolerance);
  EXPECT_NEAR(result.marginalRate, c.marginalRate, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Australia, AustralianTaxPayableTest,
    testing::Values(
        // Income tax 0, offset 700 cannot go below 0, below the levy threshold: 0.
        // The next dollar is taxed at 16 %.
        TaxCase{"TaxFreeThreshold", 18200, 0, 0.16},
        // Exactly at the levy threshold there is no levy: 9,022 x 16 % = 1,443.52 - 700.
        TaxCase{"AtLevyThreshold", 27222, 743.52, 0.16},
        // One dollar above: income tax 1,443.68 - 700 + levy min(544.46, 0.10) = 743.78;
        // the marginal rate shows the full 2 % levy rate in the shade-in range.
        TaxCase{"JustAboveLevyThreshold", 27223, 743.78, 0.18},
        // Income tax 11,800 x 16 % = 1,888, offset 700, levy min(600, 2,778 x 10 % = 277.80).
        TaxCase{"ShadeIn", 30000, 1465.80, 0.18},
        // Shade-in ended (at 34,027.75): income tax 2,688 - 700 + levy min(700, 777.80) = 2,688.
        TaxCase{"FullLevy", 35000, 2688, 0.18},
        // Income tax 4,288 + 75,000 x 30 % = 26,788, no offset, levy 2 % = 2,400.
        TaxCase{"MiddleIncome", 120000, 29188, 0.32},
        // Income tax 56,138, levy 4,000.
        TaxCase{"TopBracket", 200000, 60138, 0.47},
        // A loss year: no tax, no levy; the first bracket's rate is 0.
        TaxCase{"Loss", -10000, 0, 0}),
    CaseName());

TEST(TaxAndMarginalRate, OffsetNeverReducesTheLevy) {
  // Set 0 with the levy threshold lowered to 10,000, so that a low income pays levy
  // while its income tax is smaller than the offset. At 20,000: income tax
  // 1,800 x 16 % = 288, the offset 700 takes it to 0 (not to -412), and the levy
  // min(400, 10,000 x 10 % = 1,000) = 400 alone remains.
  ActiveTaxScale scale = Select(ScaleList::AustraliaNewZealand, 0);
  scale.set.levyThreshold = 10000;
  const TaxResult result = TaxAndMarginalRate(scale, 20000);
  EXPECT_NEAR(result.tax, 400, kTolerance);
  EXPECT_NEAR(result.marginalRate, 0.18, kTolerance);
}

TEST(TaxAndMarginalRate, EmptyBracketScaleStillChargesTheLevy) {
  // Set 0 with a count of 0: no income tax and no bracket rate, but the Medicare
  // levy at 50,000 is min(1,000, 22,778 x 10 %) = 1,000 and its rate 2 % remains.
  ActiveTaxScale scale = Select(ScaleList::AustraliaNewZealand, 0);
  scale.set.count = 0;
  const TaxResult result = TaxAndMarginalRate(scale, 50000);
  EXPECT_NEAR(result.tax, 1000, kTolerance);
  EXPECT_NEAR(result.marginalRate, 0.02, kTolerance);
}

TEST(TaxAndMarginalRate, NoLevyKindChargesNeitherLevyNorOffset) {
  // Set 0 read without a levy branch: at 30,000 only the income tax 1,888 at 16 %.
  ActiveTaxScale scale = Select(ScaleList::AustraliaNewZealand, 0);
  scale.levy = LevyKind::None;
  const TaxResult result = TaxAndMarginalRate(scale, 30000);
  EXPECT_NEAR(result.tax, 1888, kTolerance);
  EXPECT_NEAR(result.marginalRate, 0.16, kTolerance);
}

// ---------------------------------------------------------------------------
// New Zealand (set 1 of the Australia/New Zealand list): 10.5 % to 15,600,
// 17.5 % to 53,500, 30 % to 78,100, 33 % to 180,000, 39 % above; ACC earner's levy
// 1.67 % of earnings up to 152,790. Selected from the list an Australian installation
// uses, so the levy follows the set, not the installation's country.

class NewZealandTaxPayableTest : public testing::TestWithParam<TaxCase> {};

TEST_P(NewZealandTaxPayableTest, MatchesHandCalculation) {
  const TaxCase& c = GetParam();
  const TaxScaleTable table = LoadBuiltInTaxScales(ScaleListFor(Country::Australia));
  AnalysisModel model;
  model.country = Country::Australia;
  ActiveTaxScale scale;
  SelectTaxScale(table, 1, scale, model);
  ASSERT_EQ(scale.levy, LevyKind::Acc);

  const TaxResult result = TaxAndMarginalRate(scale, c.x);
  EXPECT_NEAR(result.tax, c.tax, kTolerance);
  EXPECT_NEAR(result.marginalRate, c.marginalRate, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    NewZealand, NewZealandTaxPayableTest,
    testing::Values(
        // Income tax 1,638 + 34,400 x 17.5 % = 7,658; ACC 50,000 x 1.67 % = 835.
        TaxCase{"BelowLevyCap", 50000, 8493, 0.175 + 0.0167},
        // Income tax 1,638 + 6,632.50 + 7,380 + 74,690 x 33 % = 40,298.20;
        // ACC 152,790 x 1.67 % = 2,551.593, the cap itself still earns the levy rate.
        TaxCase{"AtLevyCap", 152790, 42849.793, 0.33 + 0.0167},
        // Income tax 1,638 + 6,632.50 + 7,380 + 33,627 + 20,000 x 39 % = 57,077.50;
        // ACC capped at 2,551.593; above the cap the levy adds nothing to the rate.
        TaxCase{"AboveLevyCap", 200000, 59629.093, 0.39},
        // A loss: no income tax, and no negative levy; the first rates apply next.
        TaxCase{"Loss", -10000, 0, 0.105 + 0.0167}),
    CaseName());

// ---------------------------------------------------------------------------
// USA single individuals: 10 % to 9,700, 12 % to 39,475, 22 % to 84,200, 24 % to
// 160,725, ...; FICA 7.65 % up to the 132,900 wage base; state tax from the offset scale.

ActiveTaxScale UsaSingleWithStateTax(std::vector<ScaleItem> state) {
  ActiveTaxScale scale = Select(ScaleList::USA, 0);
  scale.set.offsetCount = static_cast<int16_t>(state.size());
  for (size_t i = 0; i < state.size(); ++i) {
    scale.set.offsetThresholds[i] = state[i].threshold;
    scale.set.offsetRates[i] = state[i].rate;
    scale.set.offsetFlat[i] = state[i].flat;
  }
  return scale;
}

struct UsaCase {
  const char* name;
  std::vector<ScaleItem> stateTax;  // empty: the built-in set unchanged (no state tax)
  Money x;
  Money tax;
  double marginalRate;
};

std::ostream& operator<<(std::ostream& os, const UsaCase& c) { return os << c.name; }

class UsaTaxPayableTest : public testing::TestWithParam<UsaCase> {};

TEST_P(UsaTaxPayableTest, MatchesHandCalculation) {
  const UsaCase& c = GetParam();
  const ActiveTaxScale scale = c.stateTax.empty() ? Select(ScaleList::USA, 0) : UsaSingleWithStateTax(c.stateTax);
  ASSERT_EQ(scale.levy, LevyKind::Fica);
  const TaxResult result = TaxAndMarginalRate(scale, c.x);
  EXPECT_NEAR(result.tax, c.tax, kTolerance);
  EXPECT_NEAR(result.marginalRate, c.marginalRate, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Usa, UsaTaxPayableTest,
    testing::Values(
        // Income tax 970 + 3,573 + 10,525 x 22 % = 6,858.50; FICA 50,000 x 7.65 % = 3,825.
        UsaCase{"BelowWageBase", {}, 50000, 10683.50, 0.22 + 0.0765},
        // Income tax 970 + 3,573 + 9,839.50 + 65,800 x 24 % = 30,174.50; FICA capped at
        // 132,900 x 7.65 % = 10,166.85; the marginal rate still carries the 7.65 %.
        UsaCase{"AboveWageBase", {}, 150000, 40341.35, 0.24 + 0.0765},
        // A loss: no income tax, no negative FICA.
        UsaCase{"Loss", {}, -10000, 0, 0.10 + 0.0765},
        // A flat 5 % state: 5 % of the whole 150,000 = 7,500 on top of 40,341.35.
        UsaCase{"FlatStateTax", {{0, 5, 1}}, 150000, 47841.35, 0.24 + 0.0765 + 0.05},
        // State 4 % above 10,000. At exactly 10,000 the state tax is 0 and the state
        // rate is still the lower bracket's 0 %: income tax 970 + 300 x 12 % = 1,006,
        // FICA 765.
        UsaCase{"StateThresholdReached", {{0, 0, 0}, {10000, 4, 0}}, 10000, 1771, 0.12 + 0.0765},
        // At 20,000: income tax 970 + 10,300 x 12 % = 2,206, FICA 1,530, state
        // 10,000 x 4 % = 400.
        UsaCase{"AboveStateThreshold", {{0, 0, 0}, {10000, 4, 0}}, 20000, 4136, 0.12 + 0.0765 + 0.04}),
    CaseName());

// ---------------------------------------------------------------------------
// The built-in lists.

TEST(LoadBuiltInTaxScales, AustraliaNewZealandList) {
  const TaxScaleTable table = LoadBuiltInTaxScales(ScaleList::AustraliaNewZealand);
  EXPECT_EQ(table.list, ScaleList::AustraliaNewZealand);
  EXPECT_EQ(table.setsInUse, 5);
  EXPECT_EQ(table.defaultSet, 0);
  const char* names[] = {"Australia", "New Zealand", "Other scale", "Superannuation", "Company", ""};
  for (int i = 0; i < kTaxScaleSets; ++i) EXPECT_EQ(table.sets[i].name, names[i]) << "set " << i;

  // New Zealand ring-fences losses, stored as 2; the other sets do not.
  EXPECT_EQ(table.sets[1].quarantineLosses, 2);
  EXPECT_EQ(table.sets[0].quarantineLosses, 0);
  // "Other scale" carries the same low income tax offset as set 0.
  EXPECT_EQ(table.sets[2].offsetCount, 4);
  EXPECT_EQ(table.sets[2].offsetBase, 700);
  EXPECT_EQ(table.sets[2].offsetThresholds, table.sets[0].offsetThresholds);
  EXPECT_EQ(table.sets[2].offsetRates, table.sets[0].offsetRates);
  // Single-rate sets: superannuation funds 15 %, companies 25 %, no levy.
  EXPECT_EQ(table.sets[3].count, 1);
  EXPECT_EQ(table.sets[3].rates[0], 15);
  EXPECT_EQ(table.sets[4].rates[0], 25);
  EXPECT_EQ(table.sets[4].levyRate, 0);
}

TEST(LoadBuiltInTaxScales, UsaList) {
  const TaxScaleTable table = LoadBuiltInTaxScales(ScaleList::USA);
  EXPECT_EQ(table.list, ScaleList::USA);
  EXPECT_EQ(table.setsInUse, 6);
  EXPECT_EQ(table.defaultSet, 0);
  const char* names[] = {"USA - Single individuals",
                         "USA - Married (file jointly)",
                         "USA - Married (file separately)",
                         "USA - Heads of household",
                         "Other scale",
                         "USA - Corporation"};
  for (int i = 0; i < kTaxScaleSets; ++i) {
    EXPECT_EQ(table.sets[i].name, names[i]) << "set " << i;
    // No state tax and no quarantine in any built-in USA set.
    EXPECT_EQ(table.sets[i].offsetCount, 1) << "set " << i;
    EXPECT_EQ(table.sets[i].offsetBase, 0) << "set " << i;
    EXPECT_EQ(table.sets[i].quarantineLosses, 0) << "set " << i;
  }
  // The single individuals' top bracket starts at 510,301, heads of household at 510,300.
  EXPECT_EQ(table.sets[0].count, 7);
  EXPECT_EQ(table.sets[0].thresholds[6], 510301);
  EXPECT_EQ(table.sets[3].thresholds[6], 510300);
  // Corporations: a flat 21 %.
  EXPECT_EQ(table.sets[5].count, 1);
  EXPECT_EQ(table.sets[5].rates[0], 21);
}

TEST(LevyKindFor, FollowsTheSetNotTheCountry) {
  for (int index = 0; index < kTaxScaleSets; ++index) {
    EXPECT_EQ(LevyKindFor(ScaleList::AustraliaNewZealand, index), index == 1 ? LevyKind::Acc : LevyKind::Medicare)
        << "set " << index;
    EXPECT_EQ(LevyKindFor(ScaleList::USA, index), LevyKind::Fica) << "set " << index;
  }
  // A list code from outside that names neither list has no levy branch.
  EXPECT_EQ(LevyKindFor(static_cast<ScaleList>(1), 0), LevyKind::None);
  EXPECT_EQ(ScaleListFor(Country::NewZealand), ScaleList::AustraliaNewZealand);
  EXPECT_EQ(ScaleListFor(Country::USA), ScaleList::USA);
}

// ---------------------------------------------------------------------------
// Choosing a set.

struct SelectCase {
  const char* name;
  ScaleList list;
  int index;
  int selected;  // the set actually chosen
  int methodCode;
  double cgtPercent;
  LevyKind levy;
  const char* scaleName;
};

std::ostream& operator<<(std::ostream& os, const SelectCase& c) { return os << c.name; }

class SelectTaxScaleTest : public testing::TestWithParam<SelectCase> {};

TEST_P(SelectTaxScaleTest, CopiesTheSetAndSetsCapitalGains) {
  const SelectCase& c = GetParam();
  const TaxScaleTable table = LoadBuiltInTaxScales(c.list);
  AnalysisModel model;
  ActiveTaxScale active;
  EXPECT_EQ(SelectTaxScale(table, c.index, active, model), c.methodCode);
  EXPECT_EQ(model.option(OptionSlot::TaxScaleSet), c.selected);
  EXPECT_NEAR(model.scalar(ScalarSlot::CgtPercent), c.cgtPercent, kTolerance);
  EXPECT_EQ(active.setIndex, c.selected);
  EXPECT_EQ(active.list, c.list);
  EXPECT_EQ(active.levy, c.levy);
  EXPECT_EQ(active.set.name, c.scaleName);
}

// Method codes: 1 discount method, 2 not applicable (New Zealand), 3 fixed rate (USA).
// The capital gains percentage is the set's hundredths of a percent over 100.
INSTANTIATE_TEST_SUITE_P(
    Sets, SelectTaxScaleTest,
    testing::Values(
        SelectCase{"Australia", ScaleList::AustraliaNewZealand, 0, 0, 1, 50, LevyKind::Medicare, "Australia"},
        SelectCase{"NewZealand", ScaleList::AustraliaNewZealand, 1, 1, 2, 100, LevyKind::Acc, "New Zealand"},
        SelectCase{"Superannuation", ScaleList::AustraliaNewZealand, 3, 3, 1, 33.33, LevyKind::Medicare,
                   "Superannuation"},
        SelectCase{"Company", ScaleList::AustraliaNewZealand, 4, 4, 1, 0, LevyKind::Medicare, "Company"},
        SelectCase{"UsaSingle", ScaleList::USA, 0, 0, 3, 15, LevyKind::Fica, "USA - Single individuals"},
        SelectCase{"UsaOther", ScaleList::USA, 4, 4, 3, 0, LevyKind::Fica, "Other scale"},
        // An index outside 0..5 selects set 0.
        SelectCase{"NegativeIndex", ScaleList::AustraliaNewZealand, -1, 0, 1, 50, LevyKind::Medicare, "Australia"},
        SelectCase{"IndexSix", ScaleList::USA, 6, 0, 3, 15, LevyKind::Fica, "USA - Single individuals"},
        SelectCase{"IndexInt16Max", ScaleList::AustraliaNewZealand, 32767, 0, 1, 50, LevyKind::Medicare,
                   "Australia"}),
    CaseName());

// ---------------------------------------------------------------------------
// Recognising a document's scale among the installation's sets.

void ExpectSameSet(const TaxScaleSet& a, const TaxScaleSet& b, int index) {
  EXPECT_EQ(a.name, b.name) << "set " << index;
  EXPECT_EQ(a.count, b.count) << "set " << index;
  EXPECT_EQ(a.thresholds, b.thresholds) << "set " << index;
  EXPECT_EQ(a.rates, b.rates) << "set " << index;
  EXPECT_EQ(a.levyThreshold, b.levyThreshold) << "set " << index;
  EXPECT_EQ(a.levyRate, b.levyRate) << "set " << index;
  EXPECT_EQ(a.quarantineLosses, b.quarantineLosses) << "set " << index;
  EXPECT_EQ(a.offsetCount, b.offsetCount) << "set " << index;
  EXPECT_EQ(a.offsetBase, b.offsetBase) << "set " << index;
  EXPECT_EQ(a.offsetThresholds, b.offsetThresholds) << "set " << index;
  EXPECT_EQ(a.offsetRates, b.offsetRates) << "set " << index;
  EXPECT_EQ(a.offsetFlat, b.offsetFlat) << "set " << index;
  EXPECT_EQ(a.cgtPercent, b.cgtPercent) << "set " << index;
}

enum class Change {
  None,
  BracketRate,             // a bracket in use differs
  UnusedThreshold,         // a threshold beyond the count differs
  Quarantine,              // the quarantine flag differs (1 instead of the stored value)
  OffsetFlag,              // an offset flag differs
  UnusedOffsetRate,        // an offset rate beyond the offset count differs
  OffsetThreshold,         // an offset threshold in use differs
};

struct FindCase {
  const char* name;
  ScaleList list;
  int documentSet;  // the installation's set the document's scale was copied from
  Change change;
  int expected;
};

std::ostream& operator<<(std::ostream& os, const FindCase& c) { return os << c.name; }

class FindActiveScaleSetTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindActiveScaleSetTest, FindsTheEqualSetOrTheOtherScale) {
  const FindCase& c = GetParam();
  const TaxScaleTable table = LoadBuiltInTaxScales(c.list);
  ActiveTaxScale active;
  AnalysisModel model;
  SelectTaxScale(table, c.documentSet, active, model);
  switch (c.change) {
    case Change::None: break;
    case Change::BracketRate: active.set.rates[1] += 1; break;
    case Change::UnusedThreshold: active.set.thresholds[9] = 123456; break;
    case Change::Quarantine: active.set.quarantineLosses = 1; break;
    case Change::OffsetFlag: active.set.offsetFlat[0] = 1; break;
    case Change::UnusedOffsetRate: active.set.offsetRates[7] = 1; break;
    case Change::OffsetThreshold: active.set.offsetThresholds[0] = 500; break;
  }

  EXPECT_EQ(FindActiveScaleSet(table, active), c.expected);
  // The installation's table, its "Other scale" included, is untouched.
  const TaxScaleTable builtIn = LoadBuiltInTaxScales(c.list);
  for (int i = 0; i < kTaxScaleSets; ++i) ExpectSameSet(table.sets[i], builtIn.sets[i], i);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, FindActiveScaleSetTest,
    testing::Values(
        FindCase{"Australia", ScaleList::AustraliaNewZealand, 0, Change::None, 0},
        FindCase{"Superannuation", ScaleList::AustraliaNewZealand, 3, Change::None, 3},
        FindCase{"UsaCorporation", ScaleList::USA, 5, Change::None, 5},
        // Thresholds beyond the count and the offset flags are not compared.
        FindCase{"UnusedThresholdIgnored", ScaleList::AustraliaNewZealand, 0, Change::UnusedThreshold, 0},
        FindCase{"OffsetFlagIgnored", ScaleList::AustraliaNewZealand, 0, Change::OffsetFlag, 0},
        // Outside the USA all ten offset thresholds and rates are compared.
        FindCase{"UnusedOffsetRateCompared", ScaleList::AustraliaNewZealand, 0, Change::UnusedOffsetRate, 2},
        // In the USA the state scale's items are not compared, only its count and base.
        FindCase{"UsaOffsetThresholdIgnored", ScaleList::USA, 0, Change::OffsetThreshold, 0},
        // The New Zealand flag is stored as 2; a document holding 1 is not that set.
        FindCase{"QuarantineComparedExactly", ScaleList::AustraliaNewZealand, 1, Change::Quarantine, 2},
        // A scale equal to no set: the "Other scale" index of the list.
        FindCase{"UnknownAustralianScale", ScaleList::AustraliaNewZealand, 0, Change::BracketRate, 2},
        FindCase{"UnknownUsaScale", ScaleList::USA, 1, Change::BracketRate, 4}),
    CaseName());

TEST(FindActiveScaleSet, TriesTheDefaultSetFirst) {
  // Sets 0 and 2 made identical: with the default at 2, set 2 is found, not set 0;
  // with the default at 0, set 0.
  TaxScaleTable table = LoadBuiltInTaxScales(ScaleList::AustraliaNewZealand);
  table.sets[2] = table.sets[0];
  ActiveTaxScale active;
  AnalysisModel model;
  SelectTaxScale(table, 0, active, model);

  table.defaultSet = 2;
  EXPECT_EQ(FindActiveScaleSet(table, active), 2);
  table.defaultSet = 0;
  EXPECT_EQ(FindActiveScaleSet(table, active), 0);
  // A default index outside the offered sets is skipped, not read.
  table.defaultSet = 32767;
  EXPECT_EQ(FindActiveScaleSet(table, active), 0);
}

TEST(FindActiveScaleSet, SpareSlotIsNotOffered) {
  // The Australian list offers five sets; a scale equal only to the spare sixth one
  // is treated as unknown.
  const TaxScaleTable table = LoadBuiltInTaxScales(ScaleList::AustraliaNewZealand);
  ActiveTaxScale active;
  active.set = table.sets[5];
  EXPECT_EQ(FindActiveScaleSet(table, active), 2);
}

}  // namespace
}  // namespace vrx
