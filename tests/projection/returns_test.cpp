// Rates of return: the monthly IRR of a cash-flow series, its checks and messages,
// the NPV in today's dollars, the pre-tax equivalent and the real rate, and the rates
// a recalculation leaves in the model. Every expected figure is worked from a
// textbook formula or by hand from the flows named in the case.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "projection/loans.h"
#include "projection/projection.h"
#include "projection/returns.h"

namespace vrx {
namespace {

// Table cases show as their names in test listings.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

constexpr double kRateTol = 1e-3;  // percentage points
constexpr double kMoneyTol = 0.01;

// The annual rate of a monthly rate c, the textbook conversion.
double Annual(double monthly) { return (std::pow(1 + monthly, 12) - 1) * 100; }

// The present value of a series at monthly rate c, summed term by term.
double PresentValue(std::span<const Money> v, double c) {
  double pv = 0;
  for (size_t j = 0; j < v.size(); ++j) pv += v[j] / std::pow(1 + c, static_cast<double>(j));
  return pv;
}

YearSeries Level(Money perYear, YearIndex years) {
  YearSeries s{};
  for (YearIndex k = 1; k <= years; ++k) s[k] = perYear;
  return s;
}

// ---------------------------------------------------------------------------
// The kernel.

struct IrrCase {
  const char* name;
  std::vector<Money> flows;
  Percent expected;  // % per year
};

class IrrKernel : public ::testing::TestWithParam<IrrCase> {};

TEST_P(IrrKernel, SolvesTheSeries) {
  const IrrCase& c = GetParam();
  EXPECT_NEAR(RateOfReturnOfFlows(c.flows), c.expected, kRateTol);
}

std::vector<Money> Series(Money first, const YearSeries& yearly, Money finalValue, YearIndex years) {
  const MonthlyFlowSeries s = MonthlyFlows(first, yearly, finalValue, years);
  return {s.flows.begin(), s.flows.begin() + s.count};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IrrKernel,
    ::testing::Values(
        // 100,000 grows to 110,000 over 13 months (the equity arrives one month after
        // the twelfth monthly flow): (1.1^(12/13) - 1) * 100 = 9.1965 %.
        IrrCase{"EquityOneMonthAfterLastFlow", Series(-100000, YearSeries{}, 110000, 1),
                (std::pow(1.1, 12.0 / 13.0) - 1) * 100},
        // The same receipt placed at month 12 would be exactly 10 % a year.
        IrrCase{"EquityAtMonthTwelve", {-100000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 110000}, 10.0},
        // 1,000 a month for ten years on 100,000, the 100,000 back in month 121: the
        // issue's figure 12.6250 %.
        IrrCase{"LevelFlows", Series(-100000, Level(12000, 10), 100000, 10), 12.6250},
        // 100 returns 101 a month later: 1 % a month, (1.01^12 - 1) * 100.
        IrrCase{"OneMonth", {-100, 101}, Annual(0.01)},
        // Leading zeros are skipped: the solver starts at the outlay; 10 % a month.
        IrrCase{"StartsAtFirstFlow", {0, 0, -100, 110}, Annual(0.10)}),
    CaseName());

TEST(IrrKernel, LevelFlowsAreWorthNothingAtTheirRate) {
  const std::vector<Money> flows = Series(-100000, Level(12000, 10), 100000, 10);
  const Percent irr = RateOfReturnOfFlows(flows);
  const double monthly = std::pow(1 + irr / 100, 1.0 / 12) - 1;
  EXPECT_NEAR(PresentValue(flows, monthly), 0, 5.0) << "within a few currency units";
}

TEST(IrrKernel, IsTheRootNotMerelyNearIt) {
  // 75,000 paid in, 1,000 a month paid in for ten years, and the final receipt that
  // makes 0.95 % a month the exact rate: F = (75,000 + 1,000 x a) x 1.0095^121 with
  // a = sum of 1.0095^-j over j = 1..120, the annuity factor. A search that stopped
  // at the first Newton step below 1e-4 was 0.0006 of a point off this rate; the
  // kept IRR is pinned to a ten-thousandth of a point, so the root must be far closer.
  constexpr double kMonthly = 0.0095;
  double annuityFactor = 0;
  for (int j = 1; j <= 120; ++j) annuityFactor += std::pow(1 + kMonthly, -j);
  const Money finalValue = (75000 + 1000 * annuityFactor) * std::pow(1 + kMonthly, 121);
  const std::vector<Money> flows = Series(-75000, Level(-12000, 10), finalValue, 10);
  constexpr double kRootTol = 1e-6;  // percentage points
  EXPECT_NEAR(RateOfReturnOfFlows(flows), Annual(kMonthly), kRootTol);
}

TEST(IrrKernel, NoRealRootGivesNoValue) {
  // 100 - 200 x + 150 x^2 (x = 1 / (1 + c)) has no real root: 200^2 < 4 * 100 * 150.
  const std::vector<Money> flows = {100, -200, 150};
  EXPECT_FALSE(hasValue(IrrMonthly(flows)));
}

struct CheckCase {
  const char* name;
  std::vector<Money> flows;
  FlowVerdict verdict;
  const char* message;  // nullptr: none
};

class FlowChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FlowChecks, NameWhyThereIsNoRate) {
  const CheckCase& c = GetParam();
  FlowVerdict verdict = FlowVerdict::Solvable;
  const Percent rate = RateOfReturnOfFlows(c.flows, &verdict);
  EXPECT_EQ(verdict, c.verdict);
  EXPECT_EQ(hasValue(rate), c.verdict == FlowVerdict::Solvable);
  const char* text = FlowVerdictMessage(c.verdict);
  if (c.message == nullptr) {
    EXPECT_EQ(text, nullptr);
  } else {
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlowChecks,
    ::testing::Values(
        CheckCase{"NegativeEquity", {-100, 10, -1}, FlowVerdict::NegativeEquity,
                  "Negative equity - IRR inappropriate"},
        // The money is not got back: a negative sum has no rate, not a negative one.
        CheckCase{"NegativeSum", {-100, 10, 80}, FlowVerdict::NegativeSum,
                  "Negative cash flow sum - IRR inappropriate"},
        CheckCase{"NothingPaidIn", {0, 10, 5}, FlowVerdict::InfiniteRate, "Positive cash flow - infinite IRR"},
        CheckCase{"NothingAtAll", {0, 0, 0.005}, FlowVerdict::NothingPaidIn, nullptr},
        CheckCase{"Solvable", {-100, 10, 100}, FlowVerdict::Solvable, nullptr}),
    CaseName());

// ---------------------------------------------------------------------------
// NPV, pre-tax equivalent, real rate.

TEST(NetPresentValue, ThreeYearsAtThreePercent) {
  // b = 100,000 - 1,000/1.015 - 1,000/(1.015 * 1.03) - 1,000/(1.015 * 1.03^2)
  //   = 97,129.59; the equity 120,000 / 1.03^3 = 109,817.00; NPV = 12,687.41.
  YearSeries cpi{};
  cpi.fill(3);
  EXPECT_NEAR(NetPresentValue(-100000, 0, Level(1000, 3), cpi, 120000, 3), 12687.41, kMoneyTol);
}

TEST(NetPresentValue, ACpiOfMinusHundredHasNone) {
  YearSeries cpi{};
  cpi[2] = -100;
  EXPECT_FALSE(hasValue(NetPresentValue(-100000, 0, Level(1000, 3), cpi, 120000, 3)));
}

struct PreTaxCase {
  const char* name;
  Percent irr;
  double marginal;
  Percent expected;  // NoValue: none
};

class PreTaxEquivalents : public ::testing::TestWithParam<PreTaxCase> {};

TEST_P(PreTaxEquivalents, DivideByWhatTaxLeaves) {
  const PreTaxCase& c = GetParam();
  const Percent got = PreTaxEquivalent(c.irr, c.marginal);
  if (!hasValue(c.expected)) {
    EXPECT_FALSE(hasValue(got)) << got;
  } else {
    EXPECT_NEAR(got, c.expected, kRateTol);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreTaxEquivalents,
                         ::testing::Values(
                             // 10 / (1 - 0.3).
                             PreTaxCase{"ThirtyPercent", 10, 0.3, 10 / 0.7},
                             PreTaxCase{"NoTax", 10, 0, 10},
                             // Nothing is left of a pre-tax return at a rate of 1 or more;
                             // a rate above 1 must not turn the figure negative.
                             PreTaxCase{"WholeIncomeTaxed", 10, 1, NoValue},
                             PreTaxCase{"RateAboveOne", 10, 1.5, NoValue},
                             PreTaxCase{"NoRate", NoValue, 0.3, NoValue}),
                         CaseName());

TEST(RealRate, DeflatesByCpi) {
  // (110 / 103 - 1) * 100.
  EXPECT_NEAR(RealRate(10, 3), (110.0 / 103.0 - 1) * 100, kRateTol);
  EXPECT_FALSE(hasValue(RealRate(NoValue, 3)));
  EXPECT_FALSE(hasValue(RealRate(10, -100)));
}

// ---------------------------------------------------------------------------
// The rate of return on a model filled by hand.

// The layout case's rate: (1.1^(12/13) - 1) * 100 = 9.1965 %.
const Percent kLayoutIrr = (std::pow(1.1, 12.0 / 13.0) - 1) * 100;

struct HandModel {
  HandModel() {
    model->horizonYear = 1;
    model->columnYears = {0, 1, 1, 1, 1, 1};
    model->inv(InvRow::Cpi).fill(3);
  }
  Context context(Interactive interactive = Interactive::No, EngineState* engine = nullptr) {
    return Context{settings, scale, sink, interactive, engine};
  }
  // The layout case: 100,000 put in, nothing in year 1, equity 110,000 at its end.
  void layoutCase() {
    model->inv(InvRow::AfterTaxCashFlow, 0) = -100000;
    model->inv(InvRow::NonCashDeductions, 0) = 100000;
    model->inv(InvRow::Equity, 1) = 110000;
  }
  void rateOfReturn(Interactive interactive = Interactive::Yes) {
    const Context c = context(interactive, &state);
    ProjectionRun run{*model, c, interactive};
    RateOfReturn(run, AllYears::No, model->horizon());
  }

  AppSettings settings = DefaultSettingsFor(Country::Australia);
  ActiveTaxScale scale;
  RecordingMessageSink sink;
  EngineState state;
  std::unique_ptr<AnalysisModel> model = std::make_unique<AnalysisModel>();
};

TEST(RateOfReturn, LayoutCaseFillsTheRateRowsAndScalars) {
  HandModel h;
  h.layoutCase();
  h.model->scalar(ScalarSlot::FlatTaxRate) = 0.3;
  h.rateOfReturn();
  const AnalysisModel& m = *h.model;
  const Percent irr = (std::pow(1.1, 12.0 / 13.0) - 1) * 100;  // 9.1965 %
  EXPECT_NEAR(m.inv(InvRow::RateOfReturn, 0), irr, kRateTol);
  EXPECT_NEAR(m.inv(InvRow::RateOfReturn, 1), irr, kRateTol);
  // 110,000 / 1.03 - 100,000.
  EXPECT_NEAR(m.scalar(ScalarSlot::NetPresentValue), 110000 / 1.03 - 100000, kMoneyTol);
  // Nothing comes back in year 1 on a cash outlay of 100,000.
  EXPECT_NEAR(m.scalar(ScalarSlot::FirstYearCashReturn), 0, kRateTol);
  EXPECT_NEAR(m.scalar(ScalarSlot::PreTaxEquivalentIrr), irr / 0.7, kRateTol);
  EXPECT_NEAR(m.inv(InvRow::PreTaxEquivalent, 0), irr / 0.7, kRateTol);
  EXPECT_TRUE(h.sink.entries.empty());
}

TEST(RateOfReturn, FirstYearCashReturnNeedsACashOutlay) {
  HandModel h;
  h.layoutCase();
  h.model->inv(InvRow::AfterTaxCashFlow, 1) = 5000;
  h.rateOfReturn();
  // 5,000 * 100 / 100,000.
  EXPECT_NEAR(h.model->scalar(ScalarSlot::FirstYearCashReturn), 5, kRateTol);
  h.model->inv(InvRow::NonCashDeductions, 0) = 0;
  h.rateOfReturn();
  EXPECT_FALSE(hasValue(h.model->scalar(ScalarSlot::FirstYearCashReturn)));
}

TEST(RateOfReturn, MarginalRateOfOneOrMoreLeavesNoPreTaxEquivalent) {
  for (const double rate : {1.0, 1.2}) {
    HandModel h;
    h.layoutCase();
    h.model->scalar(ScalarSlot::FlatTaxRate) = rate;
    h.rateOfReturn();
    EXPECT_FALSE(hasValue(h.model->scalar(ScalarSlot::PreTaxEquivalentIrr))) << rate;
    EXPECT_FALSE(hasValue(h.model->inv(InvRow::PreTaxEquivalent, 0))) << rate;
  }
}

struct BottomLineCase {
  const char* name;
  int option;
  double expected;
};

class BottomLineMeasure : public ::testing::TestWithParam<BottomLineCase> {};

TEST_P(BottomLineMeasure, FollowsTheSetting) {
  HandModel h;
  h.layoutCase();
  h.settings.bottomLineOpt = GetParam().option;
  h.model->scalar(ScalarSlot::FlatTaxRate) = 0.3;
  h.model->sale(SaleRow::IrrIfSold, 1) = 4.5;
  h.rateOfReturn();
  EXPECT_NEAR(h.model->inv(InvRow::PreTaxEquivalent, 0), GetParam().expected, kRateTol);
}

INSTANTIATE_TEST_SUITE_P(Cases, BottomLineMeasure,
                         ::testing::Values(
                             // The pre-tax equivalent, IRR / (1 - 0.3).
                             BottomLineCase{"PreTaxEquivalent", 0, kLayoutIrr / 0.7},
                             // 110,000 / 1.03 - 100,000.
                             BottomLineCase{"NetPresentValue", 1, 110000 / 1.03 - 100000},
                             // (IRR + 100) / 103.
                             BottomLineCase{"RealRate", 2, ((kLayoutIrr + 100) / 103 - 1) * 100},
                             BottomLineCase{"FirstYearCashReturn", 3, 0},
                             // Whatever the if-sold analysis left for the horizon.
                             BottomLineCase{"IrrIfSold", 4, 4.5}),
                         CaseName());

TEST(RateOfReturn, PreTaxDialogSolvesThePreTaxFlows) {
  HandModel h;
  h.layoutCase();
  h.model->scalar(ScalarSlot::FlatTaxRate) = 0.3;
  // Before tax: 100,000 in, 1,200 over year 1, the equity of 110,000 after it.
  h.model->inv(InvRow::PreTaxCashFlow, 0) = -100000;
  h.model->inv(InvRow::PreTaxCashFlow, 1) = 1200;
  h.model->inv(InvRow::Equity, 0) = 20000;
  h.rateOfReturn();
  const PreTaxEquivalentDialog d = OpenPreTaxEquivalentDialog(*h.model);
  ASSERT_EQ(d.yearCount, 2);
  EXPECT_EQ(d.years[0].year, 0);
  EXPECT_EQ(d.years[0].preTaxCashFlow, -100000);
  EXPECT_EQ(d.years[0].equity, 20000);
  EXPECT_EQ(d.years[1].equity, 110000);
  // The rate c with 100,000 = 100 * (1 - (1 + c)^-12) / c + 110,000 / (1 + c)^13,
  // bracketed by the present value changing sign across it.
  const MonthlyFlowSeries flows = MonthlyFlows(-100000, h.model->inv(InvRow::PreTaxCashFlow), 110000, 1);
  const auto monthly = [](Percent annual) { return std::pow(1 + annual / 100, 1.0 / 12) - 1; };
  EXPECT_LT(PresentValue(flows.view(), monthly(d.preTaxIrr - kRateTol)) *
                PresentValue(flows.view(), monthly(d.preTaxIrr + kRateTol)),
            0);
  EXPECT_GT(d.preTaxIrr, kLayoutIrr) << "the pre-tax flows add 1,200 to the layout case";
  EXPECT_NEAR(d.afterTaxIrr, kLayoutIrr, kRateTol);
  EXPECT_NEAR(d.marginalTaxRate, 30, kRateTol);
  EXPECT_NEAR(d.preTaxEquivalent, kLayoutIrr / 0.7, kRateTol);
}

// ---------------------------------------------------------------------------
// Messages.

TEST(RateOfReturnMessages, ShownOnceAndArmedAgainByAPositiveRate) {
  HandModel h;
  h.model->inv(InvRow::AfterTaxCashFlow, 0) = -100000;
  h.model->inv(InvRow::Equity, 1) = -5000;
  h.rateOfReturn();
  h.rateOfReturn();
  ASSERT_EQ(h.sink.texts(), std::vector<std::string>{"Negative equity - IRR inappropriate"});
  EXPECT_FALSE(hasValue(h.model->inv(InvRow::RateOfReturn, 0)));
  EXPECT_FALSE(hasValue(h.model->inv(InvRow::RateOfReturn, 1)));
  EXPECT_FALSE(hasValue(h.model->scalar(ScalarSlot::PreTaxEquivalentIrr)));

  h.model->inv(InvRow::Equity, 1) = 110000;  // a positive rate arms the message again
  h.rateOfReturn();
  h.model->inv(InvRow::Equity, 1) = -5000;
  h.rateOfReturn();
  EXPECT_EQ(h.sink.texts().size(), 2u);
}

TEST(RateOfReturnMessages, SilentRunsAndLinkedAnalysesShowNone) {
  HandModel h;
  h.model->inv(InvRow::AfterTaxCashFlow, 0) = -100000;
  h.model->inv(InvRow::Equity, 1) = -5000;
  h.rateOfReturn(Interactive::No);
  RateOfReturn(*h.model, h.context(Interactive::Yes, &h.state), AllYears::Yes, 1);  // a chart's run
  h.model->option(OptionSlot::LinkedToHomeLoan) = 1;
  h.rateOfReturn();
  EXPECT_TRUE(h.sink.entries.empty());
  EXPECT_TRUE(h.state.irrMessageArmed);
}

TEST(RateOfReturnMessages, EachFailureHasItsText) {
  struct Case {
    Money yearZero, yearOne, equity;
    const char* text;
  };
  const Case cases[] = {
      // 100,000 in, 1,000 back over the year, 50,000 equity: the sum is negative.
      {-100000, 1000, 50000, "Negative cash flow sum - IRR inappropriate"},
      // Nothing paid in, 1,200 received.
      {0, 1200, 0, "Positive cash flow - infinite IRR"},
      // 1,000 received, 2,400 paid over the year, 2,000 equity: the sum is 600, yet
      // the series is positive at every rate (its least value, near x = 0.9, is about 215).
      {1000, -2400, 2000, "Cannot calculate rate of return"},
  };
  for (const Case& c : cases) {
    HandModel h;
    h.model->inv(InvRow::AfterTaxCashFlow, 0) = c.yearZero;
    h.model->inv(InvRow::AfterTaxCashFlow, 1) = c.yearOne;
    h.model->inv(InvRow::Equity, 1) = c.equity;
    h.rateOfReturn();
    EXPECT_EQ(h.sink.texts(), std::vector<std::string>{c.text});
    EXPECT_FALSE(hasValue(h.model->inv(InvRow::RateOfReturn, 0))) << c.text;
  }
}

TEST(RateOfReturnMessages, WithoutEngineStateEveryInteractiveRunWarns) {
  HandModel h;
  h.model->inv(InvRow::AfterTaxCashFlow, 0) = -100000;
  h.model->inv(InvRow::Equity, 1) = -5000;
  for (int i = 0; i < 2; ++i) {
    const Context c = h.context(Interactive::Yes, nullptr);
    ProjectionRun run{*h.model, c, Interactive::Yes};
    RateOfReturn(run, AllYears::No, 1);
  }
  EXPECT_EQ(h.sink.texts().size(), 2u);
}

// ---------------------------------------------------------------------------
// Whole analyses.

struct Analysis {
  explicit Analysis(Country country = Country::Australia)
      : settings(DefaultSettingsFor(country)), table(LoadBuiltInTaxScales(ScaleListFor(country))) {
    NewAnalysis(*model, scale, table, settings, CalendarDate{2026, 6, 1}, sink);
  }
  Context context() { return Context{settings, scale, sink, Interactive::No, nullptr}; }
  void recalculate() { Recalculate(*model, context()); }

  AppSettings settings;
  TaxScaleTable table;
  ActiveTaxScale scale;
  RecordingMessageSink sink;
  std::unique_ptr<AnalysisModel> model = std::make_unique<AnalysisModel>();
};

TEST(RateOfReturnOfAnalysis, DefaultAnalysisHasAFiniteRateAndIfSoldFigures) {
  Analysis a;
  const AnalysisModel& m = *a.model;
  const YearIndex n = m.horizon();
  EXPECT_TRUE(std::isfinite(m.inv(InvRow::RateOfReturn, 0)) && hasValue(m.inv(InvRow::RateOfReturn, 0)));
  EXPECT_EQ(m.inv(InvRow::RateOfReturn, 0), m.inv(InvRow::RateOfReturn, n));
  EXPECT_TRUE(hasValue(m.sale(SaleRow::EquityAfterSale, n)));
  EXPECT_TRUE(hasValue(m.sale(SaleRow::IrrIfSold, n)));
  EXPECT_TRUE(hasValue(m.scalar(ScalarSlot::NetPresentValue)));
  // Selling costs and tax can only lower the rate.
  EXPECT_LT(m.sale(SaleRow::IrrIfSold, n), m.inv(InvRow::RateOfReturn, 0));
}

TEST(RateOfReturnOfAnalysis, IrrDialogShowsTheHorizonsFigures) {
  Analysis a;
  const AnalysisModel& m = *a.model;
  const IrrDialog d = OpenIrrDialog(m);
  ASSERT_EQ(d.yearCount, m.horizon());
  EXPECT_EQ(d.years[0].year, 1);
  // The year-1 flow at mid-year: divided by 1 + CPI / 200.
  EXPECT_NEAR(d.years[0].todaysDollars, d.years[0].cashFlow / (1 + m.inv(InvRow::Cpi, 1) / 200), kMoneyTol);
  EXPECT_NEAR(d.realReturn, RealRate(d.internalRate, d.inflationRate), kRateTol);
  EXPECT_EQ(d.ifSoldRate, m.sale(SaleRow::IrrIfSold, m.horizon()));
  const PreTaxEquivalentDialog p = OpenPreTaxEquivalentDialog(m);
  EXPECT_EQ(p.yearCount, m.horizon() + 1);
  EXPECT_EQ(p.afterTaxIrr, m.inv(InvRow::RateOfReturn, 0));
  EXPECT_TRUE(hasValue(p.preTaxIrr));
}

// Over random analyses: row 22 [0] is the horizon's rate, and each shorter horizon's
// rate is the IRR of its own series (cut after year k, that year's equity as the
// receipt): the series' present value is zero within the tolerance of the rate.
TEST(RateOfReturnOfAnalysis, ShorterHorizonsAreTheirOwnSeriesRates) {
  std::mt19937 random(20261213);
  std::uniform_real_distribution<double> growth(-2, 9), cpi(0, 6), interest(3, 10), outlayShare(0.05, 0.6);
  std::uniform_int_distribution<int> horizon(1, 40);
  Analysis a;
  int checked = 0;
  for (int trial = 0; trial < 30; ++trial) {
    AnalysisModel& m = *a.model;
    const YearIndex n = horizon(random);
    m.horizonYear = static_cast<int16_t>(n);
    m.columnYears[5] = static_cast<int16_t>(n);
    m.inv(InvRow::CapitalGrowth).fill(growth(random));
    m.inv(InvRow::Cpi).fill(cpi(random));
    m.inv(InvRow::LoanARate).fill(interest(random));
    m.inv(InvRow::LoanBRate).fill(m.inv(InvRow::LoanARate, 0));
    m.inv(InvRow::Investments, 0) = outlayShare(random) * m.scalar(ScalarSlot::PurchasePrice);
    NullMessageSink quiet;
    AllocateOutlay(m, Interactive::No, quiet);
    a.recalculate();

    const Percent horizonRate = m.inv(InvRow::RateOfReturn, 0);
    EXPECT_EQ(horizonRate, m.inv(InvRow::RateOfReturn, n)) << "trial " << trial;
    RateOfReturn(m, a.context(), AllYears::Yes, n);
    EXPECT_EQ(m.inv(InvRow::RateOfReturn, 0), horizonRate) << "trial " << trial;
    if (!hasValue(horizonRate)) continue;

    for (YearIndex k = 1; k < n; ++k) {
      const MonthlyFlowSeries cut =
          MonthlyFlows(m.inv(InvRow::AfterTaxCashFlow, 0) - m.scalar(ScalarSlot::OutlayPaidBefore),
                       m.inv(InvRow::AfterTaxCashFlow), m.inv(InvRow::Equity, k), k);
      const Percent rate = m.inv(InvRow::RateOfReturn, k);
      EXPECT_EQ(rate, RateOfReturnOfFlows(cut.view())) << "trial " << trial << " year " << k;
      if (!hasValue(rate)) continue;
      // The present value changes sign within 0.01 points either side of the rate: the
      // solver stops once a step moves the monthly rate by less than 1e-4, which over
      // 40 years of months leaves the yearly rate good to about that.
      const auto monthly = [](Percent annual) { return std::pow(1 + annual / 100, 1.0 / 12) - 1; };
      const double below = PresentValue(cut.view(), monthly(rate - 0.01));
      const double above = PresentValue(cut.view(), monthly(rate + 0.01));
      EXPECT_LT(below * above, 0) << "trial " << trial << " year " << k << " rate " << rate;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100) << "the random analyses should mostly have rates";
}

}  // namespace
}  // namespace vrx
