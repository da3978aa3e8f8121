#include "projection/returns.h"

#include <algorithm>
#include <cmath>

#include "projection/steps.h"

namespace vrx {

namespace {

// Below these magnitudes a flow counts as nothing: they are what rounding leaves of
// flows that cancel.
constexpr double kNegligibleFlow = 1e-7;
constexpr double kNegligibleOutflow = -1e-7;
constexpr double kNegativeEquity = -1e-6;
// A series that pays nothing in and gets back no more than this has no rate to speak of.
constexpr double kMeaningfulSurplus = 0.01;

constexpr std::array<Rate, 7> kNewtonStarts = {0.1 / 12, -0.1 / 12, -0.3, -0.7, 0.1, 0.05, 0.001};
constexpr int kNewtonSteps = 150;
constexpr double kNewtonTolerance = 1e-4;
// Once a start has converged its steps go on down to this size: a step just under
// kNewtonTolerance can leave the monthly rate some 1e-7 off the root, which over ten
// years of months puts the annual rate a few ten-thousandths of a point out. Newton's
// error squares with each step near the root, so the rate after a step below 1e-7 is
// within about 1e-14 of it; going further would only cost another pass over the flows.
constexpr double kNewtonPolishTolerance = 1e-7;
constexpr double kSmallestFactor = 1e-30;
constexpr double kLargestFactor = 1e30;
constexpr double kSmallestSlope = 1e-30;

// A first-year cash return needs a cash outlay to be measured against.
constexpr double kSmallestCashOutlay = 1e-4;

YearIndex ClampYears(YearIndex years) { return std::clamp<YearIndex>(years, 1, kLastYear); }

// One Newton run from `c`; NoValue when it fails. The run has converged once a step
// moves c by less than kNewtonTolerance; it then goes on to kNewtonPolishTolerance and
// keeps the last good c should a later step fail or the steps run out.
Rate NewtonFrom(std::span<const Money> v, Rate c) {
  Rate converged = NoValue;
  for (int step = 0; step < kNewtonSteps; ++step) {
    const double growth = 1.0 + c;
    double factor = 1.0;  // (1 + c)^j
    double f = -v[0];
    double slope = 0;
    for (size_t j = 1; j < v.size(); ++j) {
      factor *= growth;
      if (!(factor >= kSmallestFactor && factor <= kLargestFactor)) return converged;
      f -= v[j] / factor;
      slope += static_cast<double>(j) * v[j] / (factor * growth);
    }
    if (!(std::fabs(slope) > kSmallestSlope)) return converged;
    const double move = f / slope;
    if (!std::isfinite(c - move)) return converged;
    c -= move;
    if (std::fabs(move) < kNewtonTolerance) converged = c;
    if (std::fabs(move) < kNewtonPolishTolerance) break;
  }
  return converged;
}

// The CPI deflators of years 1..m: mid-year for the year's cash flow, year end for the
// equity. False when a CPI of -100 % or below leaves none.
struct Deflators {
  std::array<double, kYearCount> midYear{};
  double end = 1;  // the product over years 1..m
};

bool DeflatorsOf(const YearSeries& cpi, YearIndex years, Deflators& out) {
  double product = 1;
  for (YearIndex k = 1; k <= years; ++k) {
    if (cpi[k] <= -100) return false;
    out.midYear[k] = (1 + 0.5 * cpi[k] / 100) * product;
    product *= 1 + cpi[k] / 100;
  }
  out.end = product;
  return true;
}

// Whether an interactive run may show an IRR message now: linked analyses show none,
// and one message is shown until a positive rate arms them again. Showing one
// disarms them; without an engine state there is nothing to remember.
void WarnOnce(ProjectionRun& run, const char* text) {
  if (text == nullptr || run.interactive != Interactive::Yes) return;
  if (run.model.isOn(OptionSlot::LinkedToHomeLoan)) return;
  EngineState* state = run.context.state;
  if (state != nullptr && !state->irrMessageArmed) return;
  run.warn(text);
  if (state != nullptr) state->irrMessageArmed = false;
}

// The series of the after-tax cash flows over `years` with `finalValue` as the last
// receipt: the outlay at purchase counts in whole, the part paid before settlement too.
MonthlyFlowSeries AfterTaxFlows(const AnalysisModel& m, YearIndex years, Money finalValue) {
  return MonthlyFlows(m.inv(InvRow::AfterTaxCashFlow, 0) - m.scalar(ScalarSlot::OutlayPaidBefore),
                      m.inv(InvRow::AfterTaxCashFlow), finalValue, years);
}

// The figure the settings' bottom-line option shows in row 23 [0].
double BottomLineFigure(const AnalysisModel& m, const AppSettings& settings, Percent irr, YearIndex years) {
  switch (static_cast<BottomLineMeasure>(settings.bottomLineOpt)) {
    case BottomLineMeasure::NetPresentValue:
      return m.scalar(ScalarSlot::NetPresentValue);
    case BottomLineMeasure::RealRateOfReturn:
      return RealRate(irr, m.inv(InvRow::Cpi, 0));
    case BottomLineMeasure::CashOnCashReturn:
      return m.scalar(ScalarSlot::FirstYearCashReturn);
    case BottomLineMeasure::RateOfReturnIfSold:
      return m.sale(SaleRow::IrrIfSold, years);
    case BottomLineMeasure::PreTaxEquivalent:
    case BottomLineMeasure::Count:
      break;
  }
  // The pre-tax equivalent, and any value the settings file should not hold.
  return m.scalar(ScalarSlot::PreTaxEquivalentIrr);
}

}  // namespace

MonthlyFlowSeries MonthlyFlows(Money firstFlow, const YearSeries& yearlyFlows, Money finalValue, YearIndex years) {
  years = ClampYears(years);
  MonthlyFlowSeries series;
  int i = 0;
  series.flows[static_cast<size_t>(i++)] = firstFlow;
  for (YearIndex k = 1; k <= years; ++k) {
    const Money monthly = yearlyFlows[k] / 12;
    for (int month = 0; month < 12; ++month) series.flows[static_cast<size_t>(i++)] = monthly;
  }
  series.flows[static_cast<size_t>(i++)] = finalValue;
  series.count = i;
  return series;
}

FlowCheck CheckFlows(std::span<const Money> flows) {
  FlowCheck check;
  if (flows.size() < 2) {
    check.verdict = FlowVerdict::NothingPaidIn;
    return check;
  }
  double sum = 0;
  bool paidIn = false;
  for (const Money v : flows) {
    sum += v;
    if (v < kNegligibleOutflow) paidIn = true;
  }
  if (flows.back() < kNegativeEquity) {
    check.verdict = FlowVerdict::NegativeEquity;
  } else if (sum < 0) {
    check.verdict = FlowVerdict::NegativeSum;
  } else if (!paidIn) {
    check.verdict = sum > kMeaningfulSurplus ? FlowVerdict::InfiniteRate : FlowVerdict::NothingPaidIn;
  } else {
    // An outflow exists, so some element is above the threshold.
    while (!(std::fabs(flows[static_cast<size_t>(check.start)]) > kNegligibleFlow)) ++check.start;
  }
  return check;
}

const char* FlowVerdictMessage(FlowVerdict verdict) {
  switch (verdict) {
    case FlowVerdict::NegativeEquity:
      return "Negative equity - IRR inappropriate";
    case FlowVerdict::NegativeSum:
      return "Negative cash flow sum - IRR inappropriate";
    case FlowVerdict::InfiniteRate:
      return "Positive cash flow - infinite IRR";
    case FlowVerdict::Solvable:
    case FlowVerdict::NothingPaidIn:
      break;
  }
  return nullptr;
}

Rate IrrMonthly(std::span<const Money> flows) {
  if (flows.size() < 2) return NoValue;
  for (const Rate start : kNewtonStarts) {
    const Rate c = NewtonFrom(flows, start);
    if (hasValue(c)) return c;
  }
  return NoValue;
}

Percent AnnualisedRate(Rate monthly) {
  if (!hasValue(monthly)) return NoValue;
  return (std::pow(1 + monthly, 12) - 1) * 100;
}

Percent RateOfReturnOfFlows(std::span<const Money> flows, FlowVerdict* verdict) {
  const FlowCheck check = CheckFlows(flows);
  if (verdict != nullptr) *verdict = check.verdict;
  if (check.verdict != FlowVerdict::Solvable) return NoValue;
  return AnnualisedRate(IrrMonthly(flows.subspan(static_cast<size_t>(check.start))));
}

Percent PreTaxEquivalent(Percent irr, double marginalRate) {
  if (!hasValue(irr) || !(marginalRate < 1)) return NoValue;
  return irr / (1 - marginalRate);
}

Percent RealRate(Percent irr, Percent cpi) {
  if (!hasValue(irr) || !(cpi > -100)) return NoValue;
  return ((irr + 100) / (cpi + 100) - 1) * 100;
}

Money NetPresentValue(Money yearZeroFlow, Money paidBefore, const YearSeries& flows, const YearSeries& cpi,
                      Money equity, YearIndex years) {
  years = ClampYears(years);
  Deflators d;
  if (!DeflatorsOf(cpi, years, d)) return NoValue;
  Money invested = paidBefore - yearZeroFlow;
  for (YearIndex k = 1; k <= years; ++k) invested -= flows[k] / d.midYear[k];
  return equity / d.end - invested;
}

// ---------------------------------------------------------------------------
// The steps.

void RateOfReturn(ProjectionRun& run, AllYears allYears, YearIndex years) {
  AnalysisModel& m = run.model;
  const YearIndex n = ClampYears(years);

  // The NPV runs over the years on show, as the sheet's right-most column does.
  const YearIndex shown = std::max(1, m.columnYear(5));
  m.scalar(ScalarSlot::NetPresentValue) =
      NetPresentValue(m.inv(InvRow::AfterTaxCashFlow, 0), m.scalar(ScalarSlot::OutlayPaidBefore),
                      m.inv(InvRow::AfterTaxCashFlow), m.inv(InvRow::Cpi), m.inv(InvRow::Equity, shown), shown);

  const Money cashOutlay = m.inv(InvRow::NonCashDeductions, 0);
  m.scalar(ScalarSlot::FirstYearCashReturn) = cashOutlay > kSmallestCashOutlay
                                                  ? m.inv(InvRow::AfterTaxCashFlow, 1) * 100 / cashOutlay
                                                  : NoValue;

  const MonthlyFlowSeries series = AfterTaxFlows(m, n, m.inv(InvRow::Equity, n));
  const FlowCheck check = CheckFlows(series.view());
  Percent irr = NoValue;
  if (check.verdict != FlowVerdict::Solvable) {
    WarnOnce(run, FlowVerdictMessage(check.verdict));
  } else {
    irr = AnnualisedRate(IrrMonthly(series.view().subspan(static_cast<size_t>(check.start))));
    if (!hasValue(irr)) WarnOnce(run, kCannotCalculateRateMessage);
  }

  YearSeries& rate = m.inv(InvRow::RateOfReturn);
  if (!hasValue(irr) && allYears == AllYears::Yes) std::fill(rate.begin(), rate.begin() + n + 1, NoValue);
  rate[0] = irr;
  rate[static_cast<size_t>(n)] = irr;
  m.scalar(ScalarSlot::PreTaxEquivalentIrr) = PreTaxEquivalent(irr, m.scalar(ScalarSlot::FlatTaxRate));
  m.inv(InvRow::PreTaxEquivalent, 0) = BottomLineFigure(m, run.context.settings, irr, n);

  if (allYears == AllYears::Yes && hasValue(irr)) {
    // The shorter horizons: the same flows cut after year k, with that year's equity.
    for (YearIndex k = n - 1; k >= 1; --k) {
      const MonthlyFlowSeries cut = AfterTaxFlows(m, k, m.inv(InvRow::Equity, k));
      rate[static_cast<size_t>(k)] = RateOfReturnOfFlows(cut.view());
    }
  } else if (hasValue(irr) && irr > 0 && run.context.state != nullptr) {
    run.context.state->irrMessageArmed = true;
  }
}

void RateOfReturn(AnalysisModel& model, const Context& context, AllYears allYears, YearIndex years) {
  ProjectionRun run{model, context, Interactive::No};
  RateOfReturn(run, allYears, years);
}

const CommissionScale& CommissionInForce(const Context& context, Country country) {
  if (context.commission != nullptr) return *context.commission;
  static const CommissionScaleTable builtIn = BuiltInCommissionScales();
  return builtIn.regions[static_cast<size_t>(DefaultCommissionRegion(country))];
}

// ---------------------------------------------------------------------------
// The display dialogs.

IrrDialog OpenIrrDialog(const AnalysisModel& m) {
  IrrDialog dialog;
  const YearIndex n = m.horizon();
  Deflators d;
  const bool deflated = DeflatorsOf(m.inv(InvRow::Cpi), n, d);
  dialog.yearCount = n;
  for (YearIndex k = 1; k <= n; ++k) {
    IrrDialogYear& row = dialog.years[static_cast<size_t>(k - 1)];
    row.year = k;
    row.cashFlow = m.inv(InvRow::AfterTaxCashFlow, k);
    row.todaysDollars = deflated ? row.cashFlow / d.midYear[k] : NoValue;
  }
  dialog.totalInvestment = m.scalar(ScalarSlot::OutlayPaidBefore) - m.inv(InvRow::AfterTaxCashFlow, 0);
  dialog.equityAtEnd = m.inv(InvRow::Equity, n);
  dialog.netPresentValue = m.scalar(ScalarSlot::NetPresentValue);
  dialog.internalRate = m.inv(InvRow::RateOfReturn, 0);
  dialog.inflationRate = m.inv(InvRow::Cpi, 0);
  dialog.realReturn = RealRate(dialog.internalRate, dialog.inflationRate);
  dialog.afterSaleEquity = m.sale(SaleRow::EquityAfterSale, n);
  dialog.ifSoldRate = m.sale(SaleRow::IrrIfSold, n);
  return dialog;
}

PreTaxEquivalentDialog OpenPreTaxEquivalentDialog(const AnalysisModel& m) {
  PreTaxEquivalentDialog dialog;
  const YearIndex n = m.horizon();
  dialog.yearCount = n + 1;
  for (YearIndex y = 0; y <= n; ++y) {
    PreTaxDialogYear& row = dialog.years[static_cast<size_t>(y)];
    row.year = y;
    row.preTaxCashFlow = m.inv(InvRow::PreTaxCashFlow, y);
    row.equity = m.inv(InvRow::Equity, y);
  }
  const MonthlyFlowSeries series =
      MonthlyFlows(m.inv(InvRow::PreTaxCashFlow, 0) - m.scalar(ScalarSlot::OutlayPaidBefore),
                   m.inv(InvRow::PreTaxCashFlow), m.inv(InvRow::Equity, n), n);
  dialog.preTaxIrr = RateOfReturnOfFlows(series.view());
  dialog.afterTaxIrr = m.inv(InvRow::RateOfReturn, 0);
  dialog.marginalTaxRate = m.scalar(ScalarSlot::FlatTaxRate) * 100;
  dialog.preTaxEquivalent = m.scalar(ScalarSlot::PreTaxEquivalentIrr);
  return dialog;
}

namespace steps {

void RateOfReturn(ProjectionRun& run) { vrx::RateOfReturn(run, AllYears::No, run.model.horizon()); }

}  // namespace steps

}  // namespace vrx
