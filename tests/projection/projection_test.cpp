// The recalculation of whole analyses: defaults through to rents, expenses, tax and
// the cash-flow rows. Expected figures are worked by hand from the inputs named in
// each case; one tolerance for the file.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/series.h"
#include "projection/loans.h"
#include "projection/model_checks.h"
#include "projection/projection.h"

namespace vrx {
namespace {

constexpr double kTol = 1e-6;

struct Analysis {
  explicit Analysis(Country country = Country::Australia)
      : settings(DefaultSettingsFor(country)), table(LoadBuiltInTaxScales(ScaleListFor(country))) {
    NewAnalysis(model, scale, table, settings, CalendarDate{2026, 6, 1}, sink);
  }
  Context context(Interactive interactive = Interactive::No) {
    return Context{settings, scale, sink, interactive, nullptr};
  }
  void recalculate(Interactive interactive = Interactive::No) { Recalculate(model, context(interactive)); }
  void selectSet(int index) { SelectTaxScale(table, index, scale, model); }

  // Takes finance and depreciation out of the picture, so that the tax credit
  // depends on the rent, the rental expenses and the incomes alone: no interest,
  // no loan costs, no building or fittings write-off, the whole cost paid in cash.
  void withoutFinanceOrDepreciation() {
    model.inv(InvRow::LoanARate).fill(0);
    model.inv(InvRow::LoanBRate).fill(0);
    model.inv(InvRow::LoanInterest, 0) = 0;
    for (int k = 0; k < 9; ++k) {
      model.scalar(ScalarSlot::LoanCostAmount0, k) = 0;
      model.scalar(ScalarSlot::LoanCostPct0, k) = 0;
    }
    model.inv(InvRow::BuildingWriteOff, 0) = 0;
    model.chattelValues.fill(0);
    model.option(OptionSlot::FittingsNotLinkedToPrice) = 1;
    model.inv(InvRow::Investments, 0) = 2'000'000;
    NullMessageSink quiet;
    AllocateOutlay(model, Interactive::No, quiet);
  }

  AppSettings settings;
  TaxScaleTable table;
  ActiveTaxScale scale;
  RecordingMessageSink sink;
  AnalysisModel model;
};

TEST(NewAnalysis, AustralianDefaultsGiveTheHeadlineFigures) {
  Analysis a;
  const AnalysisModel& m = a.model;
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::PurchasePrice), 750000);
  EXPECT_DOUBLE_EQ(m.inv(InvRow::PropertyValue, 0), 750000);
  EXPECT_NEAR(m.scalar(ScalarSlot::WeeklyRent), 700, kTol);
  // 52 weeks of 700.
  EXPECT_NEAR(m.scalar(ScalarSlot::PotentialRent), 36400, kTol);
  // 36,400 less the 2 % vacancy allowance.
  EXPECT_NEAR(m.inv(InvRow::GrossRent, 1), 35672, kTol);
  // Rents follow CPI (3 %) from year 1.
  EXPECT_NEAR(m.inv(InvRow::GrossRent, 2), 35672 * 1.03, kTol);
  // Value grows 5 % a year: 750,000 × 1.05^10.
  EXPECT_NEAR(m.inv(InvRow::PropertyValue, 10), 750000 * std::pow(1.05, 10), 1e-4);
  EXPECT_TRUE(AllCellsSound(m));
  EXPECT_TRUE(a.sink.entries.empty());
}

TEST(NewAnalysis, RentEnteredPerMonthInTheUsa) {
  Analysis a(Country::USA);
  // A monthly rent: the potential annual rent is twelve of them.
  EXPECT_NEAR(a.model.scalar(ScalarSlot::PotentialRent), 12 * a.model.inv(InvRow::GrossRent, 0), kTol);
  EXPECT_TRUE(AllCellsSound(a.model));
}

TEST(NewAnalysis, NewZealandUsesItsOwnScaleSet) {
  Analysis a(Country::NewZealand);
  EXPECT_EQ(a.model.option(OptionSlot::TaxScaleSet), 1);
  EXPECT_EQ(a.scale.levy, LevyKind::Acc);
  EXPECT_TRUE(AllCellsSound(a.model));
}

TEST(Rents, NotIndexedKeepsTheEnteredYearsAndRecomputesYearOne) {
  Analysis a;
  a.model.option(OptionSlot::RentsNotIndexed) = 1;
  for (YearIndex y = 2; y <= kLastYear; ++y) a.model.proj(ProjRow::MarketRent, y) = 30000 + y;
  a.model.proj(ProjRow::MarketRent, 1) = 1;  // year 1 always comes from the potential rent
  a.recalculate();
  EXPECT_NEAR(a.model.inv(InvRow::GrossRent, 1), 35672, kTol);
  for (YearIndex y = 2; y <= kLastYear; ++y) EXPECT_DOUBLE_EQ(a.model.inv(InvRow::GrossRent, y), 30000 + y);
}

TEST(Rents, IndexedFromTheLatestEnteredYear) {
  Analysis a;
  // As after a rent of 40,000 typed for year 5: years up to 5 stand, later years
  // grow by the rent growth (CPI, 3 %).
  a.model.option(OptionSlot::RentIndexFrom) = 5;
  for (YearIndex y = 2; y <= 5; ++y) a.model.proj(ProjRow::MarketRent, y) = 40000 - 1000 * (5 - y);
  a.recalculate();
  EXPECT_DOUBLE_EQ(a.model.inv(InvRow::GrossRent, 3), 38000);
  EXPECT_DOUBLE_EQ(a.model.inv(InvRow::GrossRent, 5), 40000);
  EXPECT_NEAR(a.model.inv(InvRow::GrossRent, 6), 41200, kTol);
  EXPECT_NEAR(a.model.inv(InvRow::GrossRent, 7), 42436, kTol);
}

TEST(RentalExpenses, DefaultYearOneAndIndexing) {
  Analysis a;
  const AnalysisModel& m = a.model;
  // Management 8.25 % of the rent collected (35,672) = 2,942.94; letting one week 700;
  // rates 0.5 %, insurance 0.25 %, maintenance 0.2 % of 750,000: 3,750 + 1,875 + 1,500.
  const double year1 = 2942.94 + 700 + 3750 + 1875 + 1500;
  EXPECT_NEAR(m.inv(InvRow::RentalExpenses, 1), year1, 1e-6);
  EXPECT_NEAR(m.inv(InvRow::RentalExpenses, 0), year1 * 100 / 36400, 1e-9);
  EXPECT_NEAR(m.inv(InvRow::RentalExpenses, 2), year1 * 1.03, 1e-6);
  // Net yield: (35,672 − expenses) / 750,000.
  EXPECT_NEAR(m.scalar(ScalarSlot::NetYield), (35672 - year1) * 100 / 750000, 1e-9);
  EXPECT_NEAR(m.scalar(ScalarSlot::GrossYield), 35672.0 * 100 / 750000, 1e-9);
}

TEST(RentalExpenses, NotIndexedFreezesLaterYearsAndYields) {
  Analysis a;
  a.recalculate();
  const AnalysisModel before = a.model;
  a.model.option(OptionSlot::ExpensesNotIndexed) = 1;
  a.model.scalar(ScalarSlot::MarketManagementPct, 3) += 1000;  // the rates item of the market block
  a.model.proj(ProjRow::RentalExpenseInflation).fill(9);
  a.model.option(OptionSlot::ExpenseInflationFollowsCpi) = 0;
  a.recalculate();
  EXPECT_NEAR(a.model.inv(InvRow::RentalExpenses, 1), before.inv(InvRow::RentalExpenses, 1) + 1000, 1e-6);
  for (YearIndex y = 2; y <= kLastYear; ++y)
    EXPECT_DOUBLE_EQ(a.model.inv(InvRow::RentalExpenses, y), before.inv(InvRow::RentalExpenses, y)) << y;
  EXPECT_DOUBLE_EQ(a.model.scalar(ScalarSlot::NetYield), before.scalar(ScalarSlot::NetYield));
  EXPECT_EQ(a.model.proj(ProjRow::CapitalisationRate), before.proj(ProjRow::CapitalisationRate));
}

TEST(TaxCredit, FromTheAustralianScaleForAProfit) {
  Analysis a;
  a.withoutFinanceOrDepreciation();
  a.recalculate();
  const AnalysisModel& m = a.model;
  // Year 1: taxable 120,000 without the property; with it 120,000 + 35,672 rent −
  // 10,767.94 expenses = 144,904.06. Tax at 120,000: 26,788 + 2,400 levy = 29,188.
  // At 144,904.06: 31,288 + 0.37 × 9,904.06 = 34,952.5022, levy 2,898.0812 → 37,850.58
  // → 37,851. The property costs 8,663 of tax; the partner owns none of it.
  const double expenses = 2942.94 + 700 + 3750 + 1875 + 1500;
  ASSERT_NEAR(m.inv(InvRow::TotalDeductions, 1), expenses, 1e-6);
  EXPECT_DOUBLE_EQ(m.inv(InvRow::TaxCredit, 1), -8663);
  // Tax payable with the investment: the investor's 37,851 and the partner's tax on
  // 50,000: 4,288 + 0.30 × 5,000 = 5,788, offset 250, levy 1,000 → 6,538.
  EXPECT_DOUBLE_EQ(m.proj(ProjRow::TaxPayable, 1), 37851 + 6538);
  EXPECT_EQ(m.option(OptionSlot::TaxMode), 1);
}

TEST(TaxCredit, JointOwnersShareTheResult) {
  Analysis a;
  a.withoutFinanceOrDepreciation();
  a.model.scalar(ScalarSlot::OwnershipShare) = 50;
  a.recalculate();
  const AnalysisModel& m = a.model;
  EXPECT_EQ(m.option(OptionSlot::TaxMode), 2);
  // Each owner adds half the profit, (35,672 − 10,767.94) / 2 = 12,452.03.
  // Investor at 132,452.03 (still the 30 % band): 26,788 + 0.30 × 12,452.03 =
  // 30,523.609, levy 2,649.0406 → 33,172.65 → 33,173; credit 29,188 − 33,173 = −3,985.
  // Partner: 62,452.03 → 4,288 + 0.30 × 17,452.03 = 9,523.609; offset 0.015 ×
  // (62,452.03 − 45,000) = 261.78 off 325 → 63.22; levy 1,249.0406 → 10,709.43 → 10,709;
  // without: 6,538; credit −4,171.
  EXPECT_DOUBLE_EQ(m.inv(InvRow::TaxCredit, 1), -3985 - 4171);
}

TEST(TaxCredit, FlatRateModeAndThePensionPhase) {
  Analysis a;
  a.withoutFinanceOrDepreciation();
  a.selectSet(3);  // superannuation
  a.model.option(OptionSlot::TaxMode) = 0;
  a.model.scalar(ScalarSlot::FlatTaxRate) = 0.15;
  a.model.option(OptionSlot::PensionPhase) = 1;
  a.model.scalar(ScalarSlot::PensionStartYear) = 3;
  a.recalculate();
  const AnalysisModel& m = a.model;
  // Years 1 and 2 pay 15 % of the profit (a negative credit); from year 3 the fund is
  // in pension phase: no credit and no tax.
  const double profit1 = m.inv(InvRow::GrossRent, 1) - m.inv(InvRow::TotalDeductions, 1);
  EXPECT_NEAR(m.inv(InvRow::TaxCredit, 1), -0.15 * profit1, 1e-9);
  EXPECT_EQ(m.proj(ProjRow::TaxPayable, 1), NoValue);
  for (YearIndex y = 3; y <= kLastYear; ++y) {
    EXPECT_EQ(m.inv(InvRow::TaxCredit, y), 0) << y;
    EXPECT_EQ(m.proj(ProjRow::TaxPayable, y), 0) << y;
  }
  // Flat-rate mode has no annual surplus.
  EXPECT_EQ(m.proj(ProjRow::AnnualCashSurplus, 1), NoValue);
}

TEST(TaxCredit, PensionPhaseTaxFromTheScaleMode) {
  Analysis a;
  a.withoutFinanceOrDepreciation();
  a.selectSet(3);
  a.model.option(OptionSlot::PensionPhase) = 1;
  a.model.scalar(ScalarSlot::PensionStartYear) = 1;
  a.model.income(IncomeRow::TaxableIncome)[1] = 150000;
  a.model.income(IncomeRow::TaxableIncome, Person::Partner)[1] = 0;
  a.model.option(OptionSlot::IncomesNotIndexed) = 1;
  a.recalculate();
  // Pension phase: 15 % above 100,000. Without the property 7,500; with the profit
  // of 24,904.06 added: 0.15 × 74,904.06 = 11,235.609 → 11,236; credit −3,736.
  EXPECT_DOUBLE_EQ(a.model.inv(InvRow::TaxCredit, 1), -3736);
  EXPECT_DOUBLE_EQ(a.model.proj(ProjRow::TaxPayable, 1), 11236);
}

TEST(TaxCredit, QuarantinedLossesAreCarriedNotCredited) {
  Analysis a(Country::NewZealand);
  a.withoutFinanceOrDepreciation();
  // Expenses above the rent: a loss every year, which a quarantining scale keeps
  // apart from the other income.
  a.model.scalar(ScalarSlot::MarketManagementPct, 3) = 60000;
  a.recalculate();
  const AnalysisModel& m = a.model;
  const double loss1 = m.inv(InvRow::TotalDeductions, 1) - m.inv(InvRow::GrossRent, 1);
  ASSERT_GT(loss1, 0);
  EXPECT_EQ(m.inv(InvRow::TaxCredit, 1), 0);
  EXPECT_NEAR(m.proj(ProjRow::AccumPropertyInvestor, 1), loss1, 1e-6);
  EXPECT_GT(m.proj(ProjRow::AccumPropertyInvestor, 2), loss1);
}

TEST(CashPositiveYear, FirstYearWithoutANegativeCashFlow) {
  Analysis a;
  a.withoutFinanceOrDepreciation();
  // With no loan the after-tax cash flow is the rent less the expenses less the tax
  // on that profit (or plus the tax a loss saves, which is less than the loss): it is
  // non-negative exactly in the years the rent covers the expenses. Year-1 expenses
  // of 118,186 (the rates item raised by 107,418.06 over the default 10,767.94) grow
  // with CPI at 3 %; the rent of 35,672 grows at 10 %. The rent catches up when
  // (1.10 / 1.03)^(y−1) ≥ 118,186 / 35,672 = 3.3131: ^18 = 3.2659, ^19 = 3.4878, so in
  // year 20.
  a.model.scalar(ScalarSlot::MarketManagementPct, 3) += 107418.06;
  a.model.option(OptionSlot::RentGrowthFollowsCpi) = 0;
  a.model.proj(ProjRow::RentGrowth).fill(10);
  a.recalculate();
  ASSERT_NEAR(a.model.inv(InvRow::RentalExpenses, 1), 118186, 1e-6);
  EXPECT_EQ(a.model.scalar(ScalarSlot::CashPositiveYear), 20);

  // With a rent that never catches up no year qualifies.
  a.model.proj(ProjRow::RentGrowth).fill(0);
  a.recalculate();
  EXPECT_EQ(a.model.scalar(ScalarSlot::CashPositiveYear), NoValue);
}

TEST(CashNeutralOutlay, LeavesTheModelExactlyAsItWas) {
  Analysis a;
  a.recalculate();
  const AnalysisModel before = a.model;
  const Money outlay = SolveCashNeutralOutlay(a.model, a.context(Interactive::Yes));
  EXPECT_TRUE(a.model == before);
  EXPECT_TRUE(std::isfinite(outlay));
  EXPECT_GE(outlay, 0);
  EXPECT_TRUE(a.sink.entries.empty()) << "the search runs silently";
}

TEST(CashNeutralOutlay, ConvergesTowardsZeroWhenYearOneIsPositiveWithoutOutlay) {
  Analysis a;
  a.withoutFinanceOrDepreciation();
  // A profitable property on an interest-free loan: year 1 keeps the rent less the
  // expenses less the tax on that profit, 35,672 − 10,767.94 − 8,663, whatever the
  // outlay, so the search halves towards 0 for all its 201 evaluations.
  a.recalculate();
  ASSERT_GT(a.model.inv(InvRow::AfterTaxCashFlow, 1), 0.01);
  EXPECT_LT(a.model.scalar(ScalarSlot::CashNeutralOutlay), 1e-40);
}

TEST(BottomLine, FollowsTheCashSummaryChoice) {
  const struct {
    int choice;
    double divisor;  // after-tax cash flow divided by this
  } cases[] = {{0, -52}, {1, 52}, {2, 52}, {3, 12}, {7, -52}};
  for (const auto& c : cases) {
    Analysis a;
    a.settings.costPerWeek = c.choice;
    a.recalculate();
    for (YearIndex y : {1, 10, 40})
      EXPECT_NEAR(a.model.inv(InvRow::PreTaxEquivalent, y), a.model.inv(InvRow::AfterTaxCashFlow, y) / c.divisor,
                  1e-9)
          << "choice " << c.choice << " year " << y;
  }
  Analysis surplus;
  surplus.settings.costPerWeek = 4;
  surplus.recalculate();
  EXPECT_EQ(surplus.model.inv(InvRow::PreTaxEquivalent, 5), surplus.model.proj(ProjRow::AnnualCashSurplus, 5));
}

TEST(Messages, RaisedOnlyByInteractiveRunsWithinTheHorizon) {
  Analysis a;
  // Growth of 1e200 % overflows in year 2 (750,000 × 1e198 × 1e198).
  a.model.inv(InvRow::CapitalGrowth).fill(1e200);
  a.recalculate(Interactive::No);
  EXPECT_TRUE(a.sink.entries.empty());
  EXPECT_TRUE(AllCellsSound(a.model));
  a.recalculate(Interactive::Yes);
  ASSERT_FALSE(a.sink.entries.empty());
  EXPECT_EQ(a.sink.entries.front().text, "Property growth rate too high!");
  EXPECT_EQ(a.model.inv(InvRow::PropertyValue, 40), 0);

  // The same overflow beyond the horizon stays silent.
  Analysis late;
  late.model.inv(InvRow::CapitalGrowth).fill(5);
  for (YearIndex y = 30; y <= kLastYear; ++y) late.model.inv(InvRow::CapitalGrowth, y) = 1e200;
  late.recalculate(Interactive::Yes);
  for (const auto& e : late.sink.entries) EXPECT_NE(e.text, "Property growth rate too high!");
}

TEST(AverageRate, GeometricMeanOfTheYears) {
  YearSeries row{};
  row.fill(5);
  EXPECT_FALSE(AverageRate(row, 10));
  EXPECT_NEAR(row[0], 5, 1e-12);
  // 10 % then 0 %: sqrt(1.1) − 1 = 4.88088 %.
  row[1] = 10;
  row[2] = 0;
  EXPECT_TRUE(AverageRate(row, 2));
  EXPECT_NEAR(row[0], (std::sqrt(1.1) - 1) * 100, 1e-9);
  // A loss of everything: the product is at most 1e-6, so −100.
  row[1] = -100;
  AverageRate(row, 2);
  EXPECT_EQ(row[0], -100);
}

// Random valid analyses: every computed cell is finite or exactly NoValue, and a
// second recalculation gives the same tables.
TEST(Property, RandomAnalysesStaySoundAndRepeatable) {
  std::mt19937 rng(20261213);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto coin = [&] { return std::uniform_int_distribution<int>(0, 1)(rng) == 1; };
  const Country countries[] = {Country::Australia, Country::NewZealand, Country::USA};
  for (int i = 0; i < 2000; ++i) {
    Analysis a(countries[i % 3]);
    AnalysisModel& m = a.model;
    m.inv(InvRow::PropertyValue, 0) = uniform(0, 5e6);
    ApplyPriceChange(m);
    m.scalar(ScalarSlot::MarketPotentialRent) = uniform(0, 3e5);
    m.scalar(ScalarSlot::MarketVacancy) = uniform(0, 100);
    m.scalar(ScalarSlot::MarketManagementPct) = uniform(0, 20);
    m.scalar(ScalarSlot::MarketManagementPct, 3) = uniform(0, 5e4);
    m.inv(InvRow::CapitalGrowth).fill(uniform(-20, 30));
    m.inv(InvRow::Cpi).fill(uniform(-5, 20));
    m.inv(InvRow::LoanARate).fill(uniform(0, 20));
    m.inv(InvRow::Investments, 0) = uniform(0, 1e6);
    m.scalar(ScalarSlot::OwnershipShare) = uniform(0, 100);
    m.income(IncomeRow::TaxableIncome)[1] = uniform(-5e4, 1e6);
    m.income(IncomeRow::TaxableIncome, Person::Partner)[1] = uniform(0, 5e5);
    m.option(OptionSlot::RentsNotIndexed) = coin();
    m.option(OptionSlot::ExpensesNotIndexed) = coin();
    m.option(OptionSlot::IncomesNotIndexed) = coin();
    m.option(OptionSlot::Nras) = coin() && coin();
    m.option(OptionSlot::TaxMode) = coin() ? 1 : 0;
    m.scalar(ScalarSlot::FlatTaxRate) = uniform(0, 0.6);
    m.option(OptionSlot::RentIndexFrom) = static_cast<int16_t>(std::uniform_int_distribution<int>(-3, 45)(rng));
    m.horizonYear = static_cast<int16_t>(std::uniform_int_distribution<int>(1, 40)(rng));
    if (coin()) a.selectSet(std::uniform_int_distribution<int>(0, 5)(rng));
    if (coin()) {
      m.option(OptionSlot::PensionPhase) = 1;
      m.scalar(ScalarSlot::PensionStartYear) = uniform(0, 40);
    }
    a.recalculate();
    ASSERT_TRUE(AllCellsSound(m)) << "case " << i;
    const AnalysisModel first = m;
    a.recalculate();
    ASSERT_TRUE(m == first) << "case " << i << " differs on a second recalculation";
  }
}

}  // namespace
}  // namespace vrx
