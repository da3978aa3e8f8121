#pragma once
// Rates of return of an analysis and the if-sold analysis.
//
// The after-tax internal rate of return (IRR) treats the projection as a monthly
// cash-flow series: the money put in at purchase, each year's after-tax cash flow
// spread evenly over its twelve months, and the equity received one month after the
// last monthly flow. From it follow the pre-tax equivalent, the real rate, the net
// present value in today's dollars and the first-year cash return. The if-sold
// analysis works out, for a sale at the end of each year, the selling costs, the
// capital gains tax, the equity left after the sale and the IRR had the property been
// sold then.
//
// The kernels are pure functions over numbers; the steps write their results into
// the model (InvestmentTable rows 22 and 23, the SaleTable, scalars 93, 204 and 212).
// Nothing here allocates: a series lives in a fixed array of 40 × 12 + 2 flows.

#include <array>
#include <span>

#include "model/model.h"
#include "projection/projection.h"

namespace vrx {

using Rate = double;  // a rate per period as a fraction: 0.01 means 1 % a month

/// 40 years of months, the year-0 flow and the final value.
inline constexpr int kMaxMonthlyFlows = kLastYear * 12 + 2;

/// A monthly cash-flow series of 12 n + 2 flows for an n-year horizon.
struct MonthlyFlowSeries {
  std::array<Money, kMaxMonthlyFlows> flows{};
  int count = 0;

  std::span<const Money> view() const { return {flows.data(), static_cast<size_t>(count)}; }
};

/// The series of an n-year horizon (n clamped to 1..40): element 0 is `firstFlow`,
/// then for each year k = 1..n twelve elements of yearlyFlows[k] / 12, then one
/// element holding `finalValue`, one month after the last monthly flow.
MonthlyFlowSeries MonthlyFlows(Money firstFlow, const YearSeries& yearlyFlows, Money finalValue, YearIndex years);

/// What the check of a series before solving found.
enum class FlowVerdict {
  Solvable,       // solve from `start`
  NegativeEquity,  // the final value is below -1e-6
  NegativeSum,     // the flows sum to less than 0: the money is not got back
  InfiniteRate,    // nothing is paid in and the flows sum to more than 0.01
  NothingPaidIn,   // nothing is paid in and nothing much comes back: no rate, no message
};

struct FlowCheck {
  FlowVerdict verdict = FlowVerdict::Solvable;
  int start = 0;  // the first element whose magnitude exceeds 1e-7
};

/// Checks a series (at least two elements) in this order: a negative final value, a
/// negative sum, no element below -1e-7 (no money paid in at all); otherwise the
/// solver starts at the first element whose magnitude exceeds 1e-7.
[[nodiscard]] FlowCheck CheckFlows(std::span<const Money> flows);

/// The message a verdict raises in an interactive run, or nullptr.
const char* FlowVerdictMessage(FlowVerdict verdict);
inline constexpr const char* kCannotCalculateRateMessage = "Cannot calculate rate of return";

/// The monthly rate c at which the series v0..vm is worth nothing:
///   f(c) = -v0 - sum_j vj / (1 + c)^j = 0, f'(c) = sum_j j vj / (1 + c)^(j + 1),
/// solved by Newton's method from the starting values 0.1/12, -0.1/12, -0.3, -0.7,
/// 0.1, 0.05 and 0.001 in turn, at most 150 steps each. A start succeeds when a step
/// moves c by less than 1e-4 and fails when, before that, a discount factor
/// (1 + c)^j leaves 1e-30..1e30 or |f'| is at most 1e-30; a start that succeeded goes
/// on stepping until a step is below 1e-7 (near the root the error squares with each
/// step), so that the rate is the root to the last digits and not merely within the
/// step that stopped the search. NoValue when every start fails or the series has
/// fewer than two elements.
[[nodiscard]] Rate IrrMonthly(std::span<const Money> flows);

/// ((1 + monthly)^12 - 1) * 100: the yearly rate in percent; NoValue stays NoValue.
Percent AnnualisedRate(Rate monthly);

/// The IRR of a series in % per year: the check, then the solver from the start the
/// check found. NoValue when the check or the solver fails; `verdict` (optional) says
/// why the check failed, or Solvable when it passed.
[[nodiscard]] Percent RateOfReturnOfFlows(std::span<const Money> flows, FlowVerdict* verdict = nullptr);

/// The pre-tax equivalent of an after-tax rate: irr / (1 - marginalRate), with the
/// marginal rate a fraction. NoValue when the IRR is NoValue or the marginal rate is
/// 1 or more (nothing would be left of a pre-tax return) or not a number.
Percent PreTaxEquivalent(Percent irr, double marginalRate);

/// The real rate: ((irr + 100) / (cpi + 100) - 1) * 100. NoValue when the IRR is
/// NoValue or the CPI is -100 % or below.
Percent RealRate(Percent irr, Percent cpi);

/// Net present value in today's dollars over m years (clamped to 1..40):
///   NPV = E / prod_{j=1..m} (1 + cpi[j] / 100) - b,
///   b = paidBefore - yearZeroFlow - sum_{k=1..m} flows[k] / D(k),
///   D(k) = (1 + 0.5 cpi[k] / 100) prod_{j=1..k-1} (1 + cpi[j] / 100),
/// each year's flow taken at mid-year. `yearZeroFlow` is the (negative) year-0 after-
/// tax cash flow and `paidBefore` the part of the outlay paid before settlement, so b
/// starts at the whole outlay. NoValue when any CPI of years 1..m is -100 % or below.
Money NetPresentValue(Money yearZeroFlow, Money paidBefore, const YearSeries& flows, const YearSeries& cpi,
                      Money equity, YearIndex years);

// ---------------------------------------------------------------------------
// The steps on the model.

/// Whether the IRRs of the shorter horizons 1..n - 1 are computed too.
enum class AllYears { No, Yes };

/// The after-tax IRR over n years (clamped to 1..40) and what follows from it:
/// scalar 93 (NPV), scalar 212 (first-year cash return), row 22 [0] and [n], scalar
/// 204 (pre-tax equivalent) and row 23 [0] (the measure the settings' bottom-line
/// option picks). With AllYears::Yes also row 22 [1..n-1]. The messages of a failed
/// rate are raised once (EngineState) by interactive runs that are not linked to the
/// home loan; without AllYears a positive rate arms them again.
void RateOfReturn(ProjectionRun& run, AllYears allYears, YearIndex years);
/// The same for a chart or report: a silent run.
void RateOfReturn(AnalysisModel& model, const Context& context, AllYears allYears, YearIndex years);

/// The figures of one sale that the capital gains dialog shows.
struct SaleDetail {
  YearIndex saleYear = 0;
  Money saleValue = 0;
  Money costBase = 0;                  // price, renovations, improvements, purchase and holding costs, less fittings
  Money buildingWriteOffs = 0;         // taken off the cost base when the option says so
  Money fittingsWrittenDownValue = 0;  // the fittings other than the furniture package
  Money sellingCosts = 0;
  Money quarantinedLosses = 0;      // property losses kept from other income, set against the gain
  Money nonDeductibleNras = 0;      // the NRAS part of the deductions, set against the gain
  Money capitalGain = 0;            // before any discount, never below 0
  Money taxableGain = 0;            // after the discount (or the whole gain at a fixed rate)
  Money capitalGainsTax = 0;
  Money equityAfterSale = 0;
};

/// The if-sold analysis: clears the SaleTable, then fills rows 0-5 and 7-9 for years
/// 1..last and the IRR if sold (row 6) for the years last, last + step, ... while at
/// least `first` (step -1 or -5; any step of 0 or more is taken as -1). `detail`
/// (optional) receives the figures of year `last`. Cells not filled are NoValue,
/// except row 0 [0], which is 0 (nothing is written off at purchase).
void SaleAnalysis(ProjectionRun& run, YearIndex first, YearIndex last, int step, SaleDetail* detail = nullptr);
/// The same for a dialog, chart or report: a silent run.
void SaleAnalysis(AnalysisModel& model, const Context& context, YearIndex first, YearIndex last, int step,
                  SaleDetail* detail = nullptr);

/// The commission scale a run uses: the document's, else the built-in scale of the
/// country's default commission region.
const CommissionScale& CommissionInForce(const Context& context, Country country);

// ---------------------------------------------------------------------------
// The display dialogs. Both show figures only and change no input.

/// "Internal Rate of Return": the horizon's yearly cash flows, in money of the day
/// and in today's dollars, then the totals and rates, then the if-sold figures.
struct IrrDialogYear {
  YearIndex year = 0;
  Money cashFlow = 0;
  Money todaysDollars = 0;  // NoValue when a CPI of -100 % or below leaves no deflator
};

struct IrrDialog {
  std::array<IrrDialogYear, kLastYear> years{};  // years 1..yearCount
  int yearCount = 0;
  Money totalInvestment = 0;  // the outlay at purchase, the part paid before settlement included
  Money equityAtEnd = 0;
  Money netPresentValue = 0;
  Percent internalRate = 0;
  Percent inflationRate = 0;
  Percent realReturn = 0;
  Money afterSaleEquity = 0;
  Percent ifSoldRate = 0;
};

/// Reads the dialog's figures from a recalculated model (the horizon year's).
IrrDialog OpenIrrDialog(const AnalysisModel& model);

inline constexpr const char* kIrrDialogTitle = "Internal Rate of Return";
inline constexpr std::array<const char*, 3> kIrrDialogColumns = {"Year", "Cash Flow", "Today's $"};
inline constexpr std::array<const char*, 6> kIrrDialogTotals = {
    "Total investment", "Equity at end", "Net present value", "Internal rate of return", "Inflation rate",
    "Real return"};
inline constexpr const char* kIfSoldHeading = "If Sold...";
inline constexpr std::array<const char*, 2> kIfSoldLabels = {"After-sale equity", "Internal rate of return"};
inline constexpr const char* kCloseButton = "Close";

/// "Pre-tax Equivalent of IRR": the pre-tax cash flow and the equity of each year
/// from the start ("Initial") to the horizon, then the rates.
struct PreTaxDialogYear {
  YearIndex year = 0;  // 0 is the "Initial" row
  Money preTaxCashFlow = 0;
  Money equity = 0;
};

struct PreTaxEquivalentDialog {
  std::array<PreTaxDialogYear, kYearCount> years{};  // years 0..yearCount - 1
  int yearCount = 0;
  Percent preTaxIrr = 0;  // the IRR of the pre-tax cash flows with the horizon's equity
  Percent afterTaxIrr = 0;
  Percent marginalTaxRate = 0;  // scalar 174 in percent
  Percent preTaxEquivalent = 0;
};

/// Reads the dialog's figures from a recalculated model and solves the pre-tax IRR.
PreTaxEquivalentDialog OpenPreTaxEquivalentDialog(const AnalysisModel& model);

inline constexpr const char* kPreTaxDialogTitle = "Pre-tax Equivalent of IRR";
inline constexpr std::array<const char*, 2> kPreTaxDialogColumns = {"Pre-tax cash flow", "Equity"};
inline constexpr const char* kPreTaxInitialRow = "Initial";
inline constexpr std::array<const char*, 4> kPreTaxDialogRates = {"Pre-tax IRR", "After-tax IRR", "Marginal tax rate",
                                                                   "Pre-tax equivalent of IRR"};

}  // namespace vrx
