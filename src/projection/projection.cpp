#include "projection/projection.h"

#include <algorithm>
#include <cmath>

#include "model/series.h"
#include "projection/loans.h"
#include "projection/steps.h"

namespace vrx {

namespace steps {

void YearDeductions(ProjectionRun& run, YearIndex y) {
  AnalysisModel& m = run.model;
  // Deductible interest: the capitalised component comes off unless it is deductible,
  // then the non-deductible percentage of the year.
  const double capitalised =
      m.isOn(OptionSlot::CapitalisedInterestDeductible) ? 0.0 : m.proj(ProjRow::NonDeductibleCapitalisedInterest, y);
  m.proj(ProjRow::DeductibleInterest, y) = (m.inv(InvRow::LoanInterest, y) - capitalised) *
                                           (1.0 - m.proj(ProjRow::NonDeductibleInterestPct, y) / 100.0);

  double deductions = m.proj(ProjRow::DeductibleInterest, y) + m.inv(InvRow::RentalExpenses, y) +
                      m.inv(InvRow::BuildingWriteOff, y) + m.inv(InvRow::FittingsDepreciation, y) +
                      m.inv(InvRow::LoanCosts, y);
  if (y == 1) {
    if (m.isOn(OptionSlot::PurchaseCostsDeductible)) deductions += m.inv(InvRow::PurchaseCosts, 1);
    deductions += m.scalar(ScalarSlot::HoldingCostsClaimedYear1);
  }
  m.inv(InvRow::TotalDeductions, y) = deductions;

  double share = 1.0 - m.proj(ProjRow::DeductionReduction, y) / 100.0;
  if (m.isOn(OptionSlot::Nras) && m.isOn(OptionSlot::NrasApportion))
    share *= 1.0 - m.proj(ProjRow::NrasDeductionShare, y) / 100.0;
  const double investorShare = deductions * share * m.scalar(ScalarSlot::OwnershipShare) / 100.0;
  m.taxWork(TaxWorkRow::InvestorDeductions, y) = investorShare;
  m.taxWork(TaxWorkRow::PartnerDeductions, y) = deductions * share - investorShare;
}

}  // namespace steps

namespace {

// The sub-steps of one year of the investment projection that the full run, the
// cash-neutral search and the multiple-properties run share.
enum class YearPass {
  Full,          // every sub-step
  CashNeutral,   // up to the loans' year end: no surplus, no cash-positive year
  ScaledCopy,    // as CashNeutral, and the income rows and the home loan's year stand
};

void RunYear(ProjectionRun& run, YearIndex y, YearPass pass) {
  AnalysisModel& m = run.model;
  m.inv(InvRow::TaxCredit, y) = 0;
  steps::InvestmentLoanYear(run, y);

  steps::YearDeductions(run, y);

  if (pass != YearPass::ScaledCopy) {
    DeriveIncomeYear(m, y);
    run.taxableWithout[0][y] = m.income(IncomeRow::TaxableIncome, Person::Investor)[y];
    run.taxableWithout[1][y] = m.income(IncomeRow::TaxableIncome, Person::Partner)[y];
  }

  steps::TaxAndTaxCredit(run, y);
  if (pass != YearPass::ScaledCopy) steps::HomeLoanYear(run, y);

  if (y == 1) {
    m.inv(InvRow::AfterTaxCashFlow, 0) = m.inv(InvRow::PreTaxCashFlow, 0);
    m.proj(ProjRow::HomeLoanNetCost, 0) = -m.inv(InvRow::PreTaxCashFlow, 0);
  }
  m.proj(ProjRow::TaxCreditToCashFlow, y) = m.inv(InvRow::TaxCredit, y) - m.proj(ProjRow::TaxCreditToLoan, y);
  m.inv(InvRow::AfterTaxCashFlow, y) = m.inv(InvRow::PreTaxCashFlow, y) + m.proj(ProjRow::TaxCreditToCashFlow, y);

  Money& cashFlowLoan = run.loanBalance[LoanIndex(run.cashFlowLoan)];
  if (cashFlowLoan < 0) {
    cashFlowLoan = 0;
    m.scalar(ScalarSlot::InvestmentTermLeft) = y;
  }
  steps::LoanYearEnd(run, y);
  if (pass != YearPass::Full) return;

  // The investor's annual cash surplus: the household's incomes and the rent kept in
  // cash, less tax, the portfolio's cash costs, the investment's cash costs, the
  // regular home-loan repayments and the living expenses.
  if (m.taxMode() == TaxMode::FlatRate) {
    m.proj(ProjRow::AnnualCashSurplus, y) = NoValue;
  } else {
    auto inc = [&](IncomeRow r, Person p) { return m.income(r, p)[y]; };
    const Person I = Person::Investor, P = Person::Partner;
    const double in = inc(IncomeRow::OtherIncome, I) + inc(IncomeRow::Salary, I) - inc(IncomeRow::WorkExpenses, I) -
                      inc(IncomeRow::OtherDeductions, I) + inc(IncomeRow::Salary, P) + inc(IncomeRow::OtherIncome, P) -
                      inc(IncomeRow::WorkExpenses, P) - inc(IncomeRow::OtherDeductions, P) +
                      inc(IncomeRow::NonTaxableIncome, I) + inc(IncomeRow::NonTaxableIncome, P) +
                      inc(IncomeRow::RentalIncome, I) + inc(IncomeRow::RentalIncome, P) +
                      m.proj(ProjRow::RentToCashFlow, y);
    const double out = m.proj(ProjRow::TaxPayable, y) + inc(IncomeRow::PortfolioRentalExpenses, I) +
                       inc(IncomeRow::PortfolioInterest, I) + inc(IncomeRow::PortfolioRentalExpenses, P) +
                       inc(IncomeRow::PortfolioInterest, P) + m.proj(ProjRow::ExpensesPaidInCash, y) +
                       m.proj(ProjRow::InterestPaidInCash, y) + m.proj(ProjRow::PrincipalRepaid, y) +
                       m.proj(ProjRow::PortfolioLoanPayments, y) + m.inv(InvRow::NonCashDeductions, y) +
                       m.proj(ProjRow::RegularRepayments, y) + m.proj(ProjRow::LivingExpenses, y);
    m.proj(ProjRow::AnnualCashSurplus, y) = in - out;
  }

  if (m.scalar(ScalarSlot::CashPositiveYear) < 0.5 &&
      m.inv(InvRow::AfterTaxCashFlow, y) >= 0) {
    m.scalar(ScalarSlot::CashPositiveYear) = y;
  }
}

// Equity, the if-sold analysis at the horizon, the rate of return and the bottom line.
void FinishProjection(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  for (YearIndex y = 0; y <= kLastYear; ++y)
    m.inv(InvRow::Equity, y) = m.inv(InvRow::PropertyValue, y) - m.inv(InvRow::LoanAmount, y);

  const YearIndex horizon = m.horizon();
  steps::IfSoldAnalysis(run, horizon, horizon);
  steps::RateOfReturn(run);

  // The bottom line of the years: the annual surplus for a super fund that shows it,
  // else the cash-summary choice of the settings.
  const bool surplus = m.isOn(OptionSlot::AnnualSurplusDisplay) && steps::SuperannuationScaleInUse(run);
  const auto choice = static_cast<BottomLine>(run.context.settings.costPerWeek);
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    const double cashFlow = m.inv(InvRow::AfterTaxCashFlow, y);
    double v;
    if (surplus || choice == BottomLine::AnnualSurplus) {
      v = m.proj(ProjRow::AnnualCashSurplus, y);
    } else if (choice == BottomLine::IncomePerWeek || choice == BottomLine::CashFlowPerWeek) {
      v = cashFlow / kWeeksPerYear;
    } else if (choice == BottomLine::CashFlowPerMonth) {
      v = cashFlow / kMonthsPerYear;
    } else {
      v = cashFlow / -kWeeksPerYear;  // a cost per week (and any unknown choice) shows as a positive figure
    }
    m.inv(InvRow::PreTaxEquivalent, y) = v;
  }
}

struct DerivedRate {
  ProjRow row;
  OptionSlot followsCpi;
};
constexpr DerivedRate kDerivedRates[] = {
    {ProjRow::RentGrowth, OptionSlot::RentGrowthFollowsCpi},
    {ProjRow::LivingExpenseInflation, OptionSlot::LivingInflationFollowsCpi},
    {ProjRow::IncomeGrowth, OptionSlot::IncomeGrowthFollowsCpi},
    {ProjRow::RentalExpenseInflation, OptionSlot::ExpenseInflationFollowsCpi},
};

// Copies the CPI into the rates that follow it. The living expenses are indexed
// before the investment's rates are refreshed, so without this a changed CPI would
// reach them only on the next recalculation.
void CopyCpiIntoFollowingRates(AnalysisModel& m) {
  for (const DerivedRate& d : kDerivedRates)
    if (m.isOn(d.followsCpi)) m.proj(d.row) = m.inv(InvRow::Cpi);
}

// The rates of the projection by year: growth, CPI and the rates that follow CPI.
void ProjectRates(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  m.option(OptionSlot::GrowthVaries) = AverageRate(m.inv(InvRow::CapitalGrowth), m.horizon()) ? 1 : 0;
  const int n = std::max(1, m.columnYear(5));
  m.option(OptionSlot::CpiVaries) = AverageRate(m.inv(InvRow::Cpi), n) ? 1 : 0;
  CopyCpiIntoFollowingRates(m);
  for (const DerivedRate& d : kDerivedRates)
    if (!m.isOn(d.followsCpi)) AverageRate(m.proj(d.row), n);
}

void ProjectPropertyValue(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  YearSeries& value = m.inv(InvRow::PropertyValue);
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    value[y] = value[y - 1] * (1.0 + m.inv(InvRow::CapitalGrowth, y) / 100.0) + m.inv(InvRow::HoldingCosts, y);
    if (!std::isfinite(value[y])) {
      run.warnWithinHorizon(y, "Property growth rate too high!");
      std::fill(value.begin() + y, value.end(), 0.0);
      break;
    }
  }
}

// Purchase costs: duty and the transfer fee (unless entered), the other purchase
// costs of the case, and the total, deductible in year 1 when the option says so.
void ComputePurchaseCosts(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  steps::ComputeStampDutyAndTransferFee(run);
  if (!m.isOn(OptionSlot::NrasOwnFigures))
    m.scalar(ScalarSlot::OtherPurchaseCostsNras) = m.scalar(ScalarSlot::OtherPurchaseCostsMarket);
  m.scalar(ScalarSlot::OtherPurchaseCosts) = m.isOn(OptionSlot::Nras) ? m.scalar(ScalarSlot::OtherPurchaseCostsNras)
                                                                      : m.scalar(ScalarSlot::OtherPurchaseCostsMarket);
  const Money total = m.scalar(ScalarSlot::StampDuty) + m.scalar(ScalarSlot::Conveyancing) +
                      m.scalar(ScalarSlot::OtherPurchaseCosts) + m.scalar(ScalarSlot::TransferFee);
  m.inv(InvRow::PurchaseCosts, 0) = total;
  m.inv(InvRow::PurchaseCosts, 1) = m.isOn(OptionSlot::PurchaseCostsDeductible) ? total : 0.0;
}

void RunRecalculate(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  steps::SetUpHomeLoan(run);
  CopyCpiIntoFollowingRates(m);
  steps::ProjectLivingExpenses(run);
  steps::ProjectHomeValue(run);

  const Money homeValue = m.proj(ProjRow::HomeValue, 0);
  m.scalar(ScalarSlot::HomeLvr) = homeValue < 1e-4 ? NoValue : run.balance(RunLoan::Home) * 100.0 / homeValue;
  m.scalar(ScalarSlot::HomeLoanTermLeft) = steps::SimulateHomeLoan(run, run.balance(RunLoan::Home));

  for (YearIndex y = 0; y <= kLastYear; ++y) {
    const double equity = m.proj(ProjRow::HomeValue, y) - m.proj(ProjRow::HomeLoanBalance, y);
    m.proj(ProjRow::HomeEquity, y) = equity;
    m.proj(ProjRow::HomeEquityCopy, y) = equity;
  }
  m.proj(ProjRow::HomeNetCostCopy, 0) = 0;
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    m.proj(ProjRow::HomeLoanRedraws, y) = m.proj(ProjRow::RegularRedraws, y) + m.proj(ProjRow::IrregularRedraws, y);
    const double netCost = m.proj(ProjRow::HomeLoanRepayments, y) - m.proj(ProjRow::HomeLoanRedraws, y);
    m.proj(ProjRow::HomeLoanNetCost, y) = netCost;
    m.proj(ProjRow::HomeNetCostCopy, y) = netCost;
  }

  if (m.isOn(OptionSlot::SheetHomeLoan)) return;
  ProjectInvestment(run);
  if (m.isOn(OptionSlot::SheetWealthBuilder)) steps::WealthBuilderProjection(run);
}

}  // namespace

void ProjectionRun::warnWithinHorizon(YearIndex year, const char* text) {
  if (year <= model.horizon()) warn(text);
}

void ProjectionRun::warn(const char* text) {
  if (interactive == Interactive::Yes) context.messages.show(MessageKind::Information, text);
}

void Recalculate(AnalysisModel& model, const Context& context) {
  ProjectionRun run{model, context, context.interactive};
  RunRecalculate(run);
  DeriveSheetFigures(model);
}

void ProjectInvestment(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  ProjectPropertyValue(run);
  steps::ProjectHomeValue(run);
  ProjectRates(run);
  ComputePurchaseCosts(run);
  steps::ComputeDepreciation(run);
  steps::ProjectRents(run);
  steps::ProjectRentalExpenses(run);
  m.scalar(ScalarSlot::CashNeutralOutlay) = SolveCashNeutralOutlay(run);
  steps::SizeLoanAndLoanCosts(run);
  steps::SetUpHomeLoan(run);
  steps::SplitLoans(run);
  m.scalar(ScalarSlot::CashPositiveYear) = NoValue;
  for (YearIndex y = 1; y <= kLastYear; ++y) RunYear(run, y, YearPass::Full);
  FinishProjection(run);
}

bool RecalculateAndShow(AnalysisModel& model, const Context& context) {
  bool switched = false;
  if (model.isOn(OptionSlot::LinkedToHomeLoan) && !model.isOn(OptionSlot::SheetLinked)) {
    model.option(OptionSlot::SheetHomeLoan) = 0;
    model.option(OptionSlot::SheetInvestment) = 0;
    model.option(OptionSlot::SheetWealthBuilder) = 0;
    model.option(OptionSlot::SheetLinked) = 1;
    switched = true;
  }
  Recalculate(model, context);
  return switched;
}

Money SolveCashNeutralOutlay(AnalysisModel& model, const Context& context) {
  ProjectionRun run{model, context, context.interactive};
  return SolveCashNeutralOutlay(run);
}

Money SolveCashNeutralOutlay(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  // The search works on the live tables; the copy puts every cell back afterwards,
  // and the run's working state is put back with it.
  const AnalysisModel saved = m;
  const ProjectionRun::State savedState = run.state();
  run.interactive = Interactive::No;

  double hi = m.scalar(ScalarSlot::Renovations) + m.scalar(ScalarSlot::PurchasePrice) +
              m.inv(InvRow::PurchaseCosts, 0) + m.scalar(ScalarSlot::FurnitureCost) +
              m.scalar(ScalarSlot::AdditionalLoan) + m.scalar(ScalarSlot::HoldingCostsTotal);
  double lo = 0;
  Money outlay = 0;
  // The home loan does not depend on the outlay: it is set up once, and each
  // evaluation starts its year 1 from the same balance.
  steps::SetUpHomeLoan(run);
  for (int evaluation = 0; evaluation < 201; ++evaluation) {
    outlay = (hi + lo) / 2.0;
    m.inv(InvRow::Investments, 0) = outlay;
    AllocateOutlay(m, run.interactive, run.context.messages);
    steps::SizeLoanAndLoanCosts(run);
    run.balance(RunLoan::Home) = m.proj(ProjRow::HomeLoanBalance, 0);
    steps::SplitLoans(run);
    RunYear(run, 1, YearPass::CashNeutral);
    const double cashFlow = m.inv(InvRow::AfterTaxCashFlow, 1);
    if (cashFlow > 0 && cashFlow < 0.01) break;
    if (cashFlow > 0) {
      hi = outlay;
    } else {
      lo = outlay;
    }
  }

  m = saved;
  run.restore(savedState);
  return outlay;
}

void ScaleForPropertyCount(AnalysisModel& model, const Context& context) {
  ProjectionRun run{model, context, Interactive::No};
  AnalysisModel& m = model;
  const double n = m.scalar(ScalarSlot::WbInitialProperties);
  for (ScalarSlot s : {ScalarSlot::PurchasePrice, ScalarSlot::Renovations, ScalarSlot::FurnitureCost,
                       ScalarSlot::TotalLoanCosts, ScalarSlot::OutlayPaidBefore, ScalarSlot::OutlayToPrice,
                       ScalarSlot::LoanAAmount, ScalarSlot::LoanBAmount})
    m.scalar(s) *= n;
  for (InvRow r : {InvRow::PropertyValue, InvRow::PurchaseCosts, InvRow::Investments, InvRow::LoanAmount,
                   InvRow::Equity, InvRow::GrossRent, InvRow::PreTaxCashFlow, InvRow::FittingsDepreciation,
                   InvRow::LoanCosts})
    m.inv(r, 0) *= n;
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    for (InvRow r : {InvRow::PropertyValue, InvRow::GrossRent, InvRow::RentalExpenses, InvRow::BuildingWriteOff,
                     InvRow::FittingsDepreciation, InvRow::LoanCosts})
      m.inv(r, y) *= n;
    m.proj(ProjRow::NrasIncentive, y) *= n;
    m.proj(ProjRow::NrasIncentive2, y) *= n;
    const double rent = m.inv(InvRow::GrossRent, y);
    m.taxWork(TaxWorkRow::InvestorRent, y) = m.scalar(ScalarSlot::OwnershipShare) * rent / 100.0;
    m.taxWork(TaxWorkRow::PartnerRent, y) = rent - m.taxWork(TaxWorkRow::InvestorRent, y);
  }
  // The income rows are not derived again in this run: their taxable incomes stand.
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    run.taxableWithout[0][y] = m.income(IncomeRow::TaxableIncome, Person::Investor)[y];
    run.taxableWithout[1][y] = m.income(IncomeRow::TaxableIncome, Person::Partner)[y];
  }
  steps::SetUpHomeLoan(run);
  steps::SplitLoans(run);
  for (YearIndex y = 1; y <= kLastYear; ++y) RunYear(run, y, YearPass::ScaledCopy);
  FinishProjection(run);
}

void NewAnalysis(AnalysisModel& model, ActiveTaxScale& scale, const TaxScaleTable& table,
                 const AppSettings& settings, const CalendarDate& today, MessageSink& messages) {
  ResetToDefaults(model, settings, today, messages);
  SelectTaxScale(table, settings.defaultTaxSet, scale, model);
  const Context context{settings, scale, messages, Interactive::No, nullptr};
  Recalculate(model, context);
}

}  // namespace vrx
