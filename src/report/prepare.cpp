/*
 * Computes the report's extra texts and figures from a copy of the analysis. They are written into
 * the work's text and scalar slots and into some of the analysis's own options, scalars and cells.
 * PrepareReportValues runs its steps in order: texts from the settings and the loans, then the
 * rates of return and the sale analysis, then the purchase figures, whose book value the
 * first-year yield needs. The investment capacity, the custom report switches, the home-loan
 * repayments and the rental-expense sums come after. All rate-of-return warnings pass through one
 * OnceEachMessageSink, so a text repeated by the repeated runs reaches the user once.
 */
#include "report/prepare.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "input/number_format.h"
#include "projection/returns.h"
#include "report/report_names.h"
#include "rules/cgt.h"
#include "sheet/sheet.h"

namespace vrx {
namespace {

// Whole amounts with thousands separators and millions from 999,991 on.
constexpr FormatFlags kAmountFlags = FMT_NUMBER | FMT_THOUSANDS | FMT_MILLIONS;
static_assert(kAmountFlags == 0x0281);

// The horizons whose rates of return the reports print beside the horizon's own.
constexpr YearIndex kReportHorizons[] = {20, 15, 10, 5};

std::string& Text(ReportWork& work, ReportTextSlot slot) { return work.texts.values[static_cast<std::size_t>(slot)]; }
// Slots are indexed by the enum's value plus `offset`; the caller keeps the sum inside the work's
// array.
double& Scalar(ReportWork& work, ReportScalarSlot slot, int offset = 0) {
  return work.scalars.values[static_cast<std::size_t>(static_cast<int>(slot) + offset)];
}

// ASCII letters only; every other byte passes unchanged.
std::string Capitals(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The label of the cash-flow measure the sheet's bottom line shows: a super fund that
// shows its annual surplus, else the cash-summary choice of the settings.
std::string_view CashFlowMeasure(const AnalysisModel& m, const AppSettings& settings) {
  constexpr int kSuperannuationSet = 3;
  if (m.isOn(OptionSlot::AnnualSurplusDisplay) && m.option(OptionSlot::TaxScaleSet) == kSuperannuationSet)
    return "Annual cash surplus";
  // The superannuation case wins over the settings' choice. CostPerWeek, and any value outside the
  // listed cases, falls through to the cost wording.
  switch (static_cast<BottomLine>(settings.costPerWeek)) {
    case BottomLine::IncomePerWeek:
      return "Income /(cost) per week";
    case BottomLine::CashFlowPerWeek:
      return "Cash flow per week";
    case BottomLine::CashFlowPerMonth:
      return "Cash flow per month";
    case BottomLine::AnnualSurplus:
      return "Annual cash surplus";
    case BottomLine::CostPerWeek:
      break;
  }
  return "Cost /(income) per week";
}

bool CapitalisedForWholeTerm(const AnalysisModel& m) {
  auto at = [&](LoanPeriod p) {
    return m.loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(InvestmentLoan::A, p))];
  };
  // True only when loan A's capitalised period runs from year 1 to kLastYear; any shorter span
  // gives false.
  return at(LoanPeriod::CapitalisedFrom) == 1 && at(LoanPeriod::CapitalisedTo) == kLastYear;
}

void CopySaleDetail(const SaleDetail& d, ReportWork& work) {
  Scalar(work, ReportScalarSlot::SaleYear) = d.saleYear;
  Scalar(work, ReportScalarSlot::SaleValue) = d.saleValue;
  Scalar(work, ReportScalarSlot::SaleCostBase) = d.costBase;
  Scalar(work, ReportScalarSlot::SaleBuildingWriteOffs) = d.buildingWriteOffs;
  Scalar(work, ReportScalarSlot::SaleFittingsWrittenDownValue) = d.fittingsWrittenDownValue;
  Scalar(work, ReportScalarSlot::SaleSellingCosts) = d.sellingCosts;
  Scalar(work, ReportScalarSlot::SaleQuarantinedLosses) = d.quarantinedLosses;
  Scalar(work, ReportScalarSlot::SaleNonDeductibleNras) = d.nonDeductibleNras;
  Scalar(work, ReportScalarSlot::SaleCapitalGain) = d.capitalGain;
  Scalar(work, ReportScalarSlot::SaleTaxableGain) = d.taxableGain;
  Scalar(work, ReportScalarSlot::SaleCapitalGainsTax) = d.capitalGainsTax;
  Scalar(work, ReportScalarSlot::SaleEquityAfterSale) = d.equityAfterSale;
}

// The rates of return of the shorter horizons, then the sale analysis: every year up
// to a horizon beyond 25, else every fifth year from 5 to 25; then the horizon's own
// rate again. The bottom line of the years is left as the recalculation made it:
// neither step writes it.
void RatesOfReturn(AnalysisModel& m, const Context& context, ReportWork& work) {
  // One run serves every call below, so each rate uses the same model and the preparation's
  // context.
  ProjectionRun run{m, context, context.interactive};
  for (YearIndex years : kReportHorizons) RateOfReturn(run, AllYears::No, years);

  constexpr YearIndex kEveryYearBeyond = 25;
  const YearIndex horizon = m.horizon();
  SaleDetail detail;
  // A horizon of 30 analyses every year from 1 to 30; a horizon of 10 still analyses years 5, 10,
  // ..., 25.
  if (horizon > kEveryYearBeyond) {
    SaleAnalysis(run, 1, horizon, -1, &detail);
  } else {
    SaleAnalysis(run, 5, kEveryYearBeyond, -5, &detail);
  }
  // `detail` holds the figures of the analysis's last year, which the sale slots take.
  CopySaleDetail(detail, work);

  // The horizon's own rate runs last, after the shorter ones and the sale analysis, so its results
  // are the last ones written.
  RateOfReturn(run, AllYears::No, horizon);
}

// The purchase figures the reports print, derived again from their parts.
void DerivePurchaseFigures(AnalysisModel& m) {
  auto s = [&](ScalarSlot slot) -> double& { return m.scalar(slot); };
  const Money purchaseCosts = m.inv(InvRow::PurchaseCosts, 0);
  // BookValue is read by the net yield in FirstYearFigures, so this function must run before that
  // one.
  s(ScalarSlot::BookValue) = s(ScalarSlot::PurchasePrice) + s(ScalarSlot::Renovations);
  s(ScalarSlot::TotalCost) = s(ScalarSlot::PurchasePrice) + s(ScalarSlot::Renovations) + s(ScalarSlot::FurnitureCost) +
                             s(ScalarSlot::TotalLoanCosts) + purchaseCosts + s(ScalarSlot::HoldingCostsTotal);
  // Each loan part is that part's cost less what the outlay paid: a price of 500,000 with a 50,000
  // outlay and 100,000 equity leaves 350,000 borrowed.
  s(ScalarSlot::LoanForPrice) =
      s(ScalarSlot::PurchasePrice) - s(ScalarSlot::OutlayToPrice) - s(ScalarSlot::EquityInvested);
  s(ScalarSlot::LoanForRenovations) = s(ScalarSlot::Renovations) - s(ScalarSlot::OutlayToRenovations);
  s(ScalarSlot::LoanForPurchaseCosts) = purchaseCosts - s(ScalarSlot::OutlayToPurchaseCosts);
  s(ScalarSlot::LoanCostsFinanced) = s(ScalarSlot::TotalLoanCosts) - s(ScalarSlot::OutlayToLoanCosts);
  s(ScalarSlot::CashInvested) = m.inv(InvRow::Investments, 0) - s(ScalarSlot::EquityInvested);
  s(ScalarSlot::HoldingCostsFromLoan) = s(ScalarSlot::HoldingCostsTotal) - s(ScalarSlot::HoldingCostsFromOutlay);
  DeriveIncomeRows(m);
  SetYear1IncomeSummaries(m);
}

void FirstYearFigures(AnalysisModel& m, ReportWork& work) {
  Scalar(work, ReportScalarSlot::FirstYearCashPaidOut) = m.proj(ProjRow::InterestPaidInCash, 1) +
                                                         m.inv(InvRow::NonCashDeductions, 1) +
                                                         m.proj(ProjRow::PrincipalRepaid, 1);
  Scalar(work, ReportScalarSlot::FirstYearNetRentInCash) =
      m.proj(ProjRow::RentToCashFlow, 1) - m.proj(ProjRow::ExpensesPaidInCash, 1);
  const double indexed = m.inv(InvRow::RentalExpenses, 1) - m.inv(InvRow::CashDeductions, 1);
  Scalar(work, ReportScalarSlot::FirstYearIndexedExpenses) = indexed;
  // The max with 1.0 keeps a zero or negative book value out of the divisor. Gross rent 30,000,
  // indexed expenses 5,000 and a book value of 500,000 give 25,000 × 100 / 500,000 = 5.
  m.scalar(ScalarSlot::NetYield) =
      (m.inv(InvRow::GrossRent, 1) - indexed) * 100 / std::max(1.0, m.scalar(ScalarSlot::BookValue));
}

}  // namespace

void OnceEachMessageSink::show(MessageKind kind, std::string_view text) {
  // Repeats are matched by text alone, so a text already shown under one kind is dropped under
  // another; the list grows with each distinct text for the sink's life.
  if (std::find(shown_.begin(), shown_.end(), text) != shown_.end()) return;
  shown_.emplace_back(text);
  target_.show(kind, text);
}

std::string RepaymentDescription(const AnalysisModel& model, InvestmentLoan loan) {
  // The sheet's phase text of a loan is the same description.
  return LoanPhaseText(model, loan);
}

std::string FirstYearSentence(Money x, const AppSettings& settings) {
  const std::string& currency = settings.currency;
  // Zero counts as income. For x = −5,230 the sentence shows 5,230 and floor(−5,230 / −52) =
  // floor(100.58) = 100 per week.
  if (x < 0) {
    return "the cost to you in the first YEAR is just " + currency + FormatValue(kAmountFlags, -x, settings, 0) +
           " (or " + currency + FormatValue(kAmountFlags, std::floor(x / -kWeeksPerYear), settings, 0) + " per week).";
  }
  return "the property should generate a net income in the first YEAR of " + currency +
         FormatValue(kAmountFlags, x, settings, 0);
}

void PrepareReportValues(AnalysisModel& analysis, const Context& context, const ReportSources& sources,
                         ReportWork& work) {
  AnalysisModel& m = analysis;
  const AppSettings& settings = context.settings;

  // The rates of return are computed several times below; a warning about a rate is
  // given once for the whole preparation.
  OnceEachMessageSink messages(context.messages);
  // A copy of the context whose sink is the once-each filter; each later step that can warn takes
  // `run`, not `context`.
  const Context run{settings, context.taxScale, messages, context.interactive,
                    context.state, context.duty, context.commission};

  Text(work, ReportTextSlot::FittingsWord) = m.country == Country::Australia ? "fittings" : "chattels";
  Text(work, ReportTextSlot::Organisation) = settings.organisation;
  Text(work, ReportTextSlot::DisclaimerText) = settings.reportLayout.disclaimer;

  // The option is overwritten from loan A's periods, whatever it held before.
  m.option(OptionSlot::InterestCapitalised) = CapitalisedForWholeTerm(m) ? 1 : 0;

  Text(work, ReportTextSlot::CashFlowMeasure) = std::string(CashFlowMeasure(m, settings));

  Text(work, ReportTextSlot::LoanSummary) = DescribeLoans(m).detailed;
  std::string loanA = RepaymentDescription(m, InvestmentLoan::A);
  if (m.isOn(OptionSlot::LinkedToHomeLoan)) loanA += " (linked to home loan)";
  Text(work, ReportTextSlot::LoanARepayment) = std::move(loanA);
  Text(work, ReportTextSlot::LoanBRepayment) = RepaymentDescription(m, InvestmentLoan::B);

  // Tax modes below ScalesJointOwners count as single name; ScalesJointOwners and every mode after
  // it count as joint.
  Text(work, ReportTextSlot::Ownership) =
      m.option(OptionSlot::TaxMode) < static_cast<int>(TaxMode::ScalesJointOwners) ? "single name" : "joint names";
  Text(work, ReportTextSlot::ReportDate) = FormatSheetDate(sources.today);

  // The slots keep the size and the sign of the cash flow apart: −5,200 gives "investment", 5,200
  // and 100 a week.
  const Money x = m.inv(InvRow::AfterTaxCashFlow, 1);
  Text(work, ReportTextSlot::FirstYearKind) = x < 0 ? "investment" : "surplus";
  Scalar(work, ReportScalarSlot::FirstYearCashFlow) = std::fabs(x);
  Scalar(work, ReportScalarSlot::FirstYearCashFlowPerWeek) = std::fabs(x) / kWeeksPerYear;
  const bool noCapitalGainsTax = CapitalGainsRule(m.country, settings) == CgtMethod::NotApplicable;
  Scalar(work, ReportScalarSlot::NoCapitalGainsTax) = noCapitalGainsTax ? 1 : 0;

  Text(work, ReportTextSlot::CostsWordTail) =
      m.country == Country::NewZealand ? "apital improvements" : "onstruction costs";
  Text(work, ReportTextSlot::LenderRatioName) =
      m.country == Country::USA ? "Debt to Income Ratio" : "Debt Service Ratio (DSR)";
  Text(work, ReportTextSlot::FittingsWordCapitals) = Capitals(Text(work, ReportTextSlot::FittingsWord));
  Text(work, ReportTextSlot::Unused17).clear();
  // One flag sets both the note and the option, so the two always agree.
  const bool quarantined = context.taxScale.set.quarantineLosses != 0;
  Text(work, ReportTextSlot::QuarantineNote) = quarantined ? "(any tax losses quarantined)" : "";
  m.option(OptionSlot::LossesQuarantined) = quarantined ? 1 : 0;

  // The order matters: DerivePurchaseFigures sets BookValue, which FirstYearFigures divides by.
  RatesOfReturn(m, run, work);
  DerivePurchaseFigures(m);
  FirstYearFigures(m, work);

  if (sources.investmentCapacity) {
    // The capacity figures are those of one property, whatever the Wealth Builder holds.
    const double properties = m.scalar(ScalarSlot::WbInitialProperties);
    // The Wealth Builder's count is restored right after the call, so only the capacity figures
    // see 1.
    m.scalar(ScalarSlot::WbInitialProperties) = 1;
    sources.investmentCapacity(m, run);
    m.scalar(ScalarSlot::WbInitialProperties) = properties;
  }

  for (int i = 0; i < kCustomReportBlocks; ++i)
    Scalar(work, ReportScalarSlot::CustomSectionFirst, i) =
        settings.customReport.blocks[static_cast<std::size_t>(i)] ? 1 : 0;

  // The monthly home-loan repayment as a yearly figure in the year-0 column; the combined row adds
  // year 1's living expenses to it.
  const Money regularYearly = m.homeLoan(HomeLoanSlot::RegularRepayment) * kMonthsPerYear;
  m.proj(ProjRow::RegularRepayments, 0) = regularYearly;
  m.proj(ProjRow::LivingPlusRegularRepayments, 0) = regularYearly + m.proj(ProjRow::LivingExpenses, 1);

  Text(work, ReportTextSlot::FirstYearSentence) = FirstYearSentence(x, settings);

  Scalar(work, ReportScalarSlot::HasPicture) = sources.hasPicture ? 1 : 0;
  Scalar(work, ReportScalarSlot::HasLogo) = sources.hasLogo ? 1 : 0;
  // Management fee, letting fees and the first seven expense items, then the eighth:
  // the market block and the NRAS block added together.
  constexpr int kExpenseSlots = 9;
  // Slots 113..121 get items 0..8 of both blocks added together, read as consecutive scalars from
  // each block's management fee; item 9 goes to RentalExpenseLast.
  for (int k = 0; k < kExpenseSlots; ++k)
    Scalar(work, ReportScalarSlot::RentalExpenseFirst, k) =
        m.scalar(ScalarSlot::MarketManagementFee, k) + m.scalar(ScalarSlot::NrasManagementFee, k);
  Scalar(work, ReportScalarSlot::RentalExpenseLast) =
      m.scalar(ScalarSlot::MarketManagementFee, kExpenseSlots) + m.scalar(ScalarSlot::NrasManagementFee, kExpenseSlots);
  // Fixed expenses of year 1 from both blocks, market plus NRAS.
  Scalar(work, ReportScalarSlot::FirstYearFixedExpenses) =
      m.proj(ProjRow::ExpensesFixed, 1) + m.proj(ProjRow::NrasExpensesFixed, 1);
}

}  // namespace vrx
