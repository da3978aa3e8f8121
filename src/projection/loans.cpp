// The investment loans: the outlay spread over the costs, the loan and its costs,
// loan A and loan B, their twelve monthly steps in every year, the year end with the
// outlays and improvements of the year, and the loan-cost rules.
#include "projection/loans.h"

#include <algorithm>
#include <cmath>

#include "projection/steps.h"

namespace vrx {

namespace {

// Less than this left to finance means no loan at all.
constexpr Money kNothingToFinance = 1e-4;
// A loan with more than this owed has a balance: it is charged interest, it can be
// repaid, and a year without a repayment type is interest only for it.
constexpr Money kHasBalance = 0.001;
// A loan paid down to this or less is closed: the remainder is forgiven and the year
// of repayment recorded.
constexpr Money kClosedBalance = 0.1;
// Loan-cost percentages must stay below this: a loan cannot carry 100 % of itself in
// costs. The margin keeps a total that is 100 but for rounding (0.82 + 0.32 + 98.86)
// from passing as 99.99999999999999 and grossing the loan up beyond reason.
constexpr Percent kMaxLoanCostPercent = 100.0 - 1e-9;

constexpr std::array<InvestmentLoan, 2> kLoans = {InvestmentLoan::A, InvestmentLoan::B};
constexpr std::array<InvRow, 2> kRateRow = {InvRow::LoanARate, InvRow::LoanBRate};
constexpr std::array<ProjRow, 2> kInterestRow = {ProjRow::LoanAInterest, ProjRow::LoanBInterest};
constexpr std::array<ProjRow, 2> kAppliedRow = {ProjRow::LoanAPrincipal, ProjRow::LoanBPrincipal};
constexpr std::array<ProjRow, 2> kBalanceRow = {ProjRow::LoanABalance, ProjRow::LoanBBalance};

constexpr size_t Index(InvestmentLoan loan) { return LoanIndex(loan); }
constexpr size_t kLoanA = LoanIndex(RunLoan::A);
constexpr size_t kLoanB = LoanIndex(RunLoan::B);
constexpr size_t kHomeLoan = LoanIndex(RunLoan::Home);

// ---------------------------------------------------------------------------
// Repayment periods.

std::array<int16_t, kLoanPeriodsPerLoan> StoredPeriods(const AnalysisModel& m, InvestmentLoan loan) {
  std::array<int16_t, kLoanPeriodsPerLoan> periods{};
  for (int p = 0; p < kLoanPeriodsPerLoan; ++p)
    periods[static_cast<size_t>(p)] =
        m.loanPeriods[static_cast<size_t>(LoanPeriodIndex(loan, static_cast<LoanPeriod>(p)))];
  return periods;
}

int StoredPeriod(const AnalysisModel& m, InvestmentLoan loan, LoanPeriod p) {
  return m.loanPeriods[static_cast<size_t>(LoanPeriodIndex(loan, p))];
}

// The last year of any of a loan's periods, 0 when it has none, at most 40.
int LastPeriodYear(const AnalysisModel& m, InvestmentLoan loan) {
  const int last =
      std::max({0, StoredPeriod(m, loan, LoanPeriod::InterestOnlyTo), StoredPeriod(m, loan, LoanPeriod::PrincipalTo),
                StoredPeriod(m, loan, LoanPeriod::CreditLineTo), StoredPeriod(m, loan, LoanPeriod::CapitalisedTo)});
  return std::min(last, kLastYear);
}

// The plain mean of the rates of years 1..n into [0]; true when a year differs from it.
bool MeanRate(YearSeries& rates, int n) {
  double sum = 0;
  for (int y = 1; y <= n; ++y) sum += rates[static_cast<size_t>(y)];
  const double mean = sum / n;
  rates[0] = mean;
  for (int y = 1; y <= n; ++y)
    if (!(std::fabs(rates[static_cast<size_t>(y)] - mean) < 1e-8)) return true;
  return false;
}

// The investment's average interest rate shown in the year-0 cell of the interest row:
// the loans' average rates weighted by their amounts, or their sum with the split rate.
// Marks the rates as varying when the two loans are charged different rates.
void SetAverageInterestRate(AnalysisModel& m) {
  const Money loan = m.inv(InvRow::LoanAmount, 0);
  const Percent rateA = m.inv(InvRow::LoanARate, 0);
  const Percent rateB = m.inv(InvRow::LoanBRate, 0);
  const Money amountA = m.scalar(ScalarSlot::LoanAAmount);
  const Money amountB = loan - amountA;
  double& average = m.inv(InvRow::LoanInterest, 0);
  if (!(loan > 0)) {
    average = 0;
  } else if (m.isOn(OptionSlot::SplitRate)) {
    average = rateA + rateB;
  } else {
    average = (rateB * amountB + rateA * amountA) / loan;
    if (amountA > 0.01 && amountB > 0.01 && !(std::fabs(rateA - rateB) < 1e-8)) m.option(OptionSlot::RatesVary) = 1;
  }
}

// ---------------------------------------------------------------------------
// The monthly simulation.

// Where the rent, the tax credit and the rental expenses of the year go. They start
// each year from the options and are switched off within it when the loan is repaid
// or in the last year of a principal-and-interest period.
struct Routing {
  bool creditsToLoan = false;
  bool rentToLoan = false;
  bool expensesToLoan = false;
  void clear() { creditsToLoan = rentToLoan = expensesToLoan = false; }
};

// One interest charge on a balance: a rate and the repayment type it is handled under.
// A loan has one; with the split rate the one balance carries two.
struct InterestCharge {
  Percent rate = 0;
  RepaymentType type = RepaymentType::None;
  ProjRow interestRow = ProjRow::LoanAInterest;
};

struct BalanceTerms {
  InvestmentLoan loan = InvestmentLoan::A;  // whose balance
  std::array<InterestCharge, 2> charges{};
  int chargeCount = 1;
  // How principal is repaid: by an annuity (principal and interest) or from the
  // household budget (credit line); any other type repays nothing.
  RepaymentType principalType = RepaymentType::None;
  int principalTo = 0;  // last year of the principal-and-interest period
  Percent annuityRate = 0;
};

bool PaysInterestInCash(RepaymentType type) {
  return type == RepaymentType::InterestOnly || type == RepaymentType::PrincipalAndInterest ||
         type == RepaymentType::CreditLine;
}

class LoanYearSteps {
 public:
  LoanYearSteps(ProjectionRun& run, YearIndex y, Money budget)
      : run_(run), m_(run.model), y_(y), budget_(budget), budgetLeft_(budget) {
    routing_.creditsToLoan = m_.isOn(OptionSlot::TaxCreditsDecreaseLoan);
    routing_.rentToLoan = m_.isOn(OptionSlot::RentDecreasesLoan);
    routing_.expensesToLoan = m_.isOn(OptionSlot::ExpensesAddedToLoan);
  }

  Routing& routing() { return routing_; }

  void simulate(const BalanceTerms& terms) {
    const size_t k = Index(terms.loan);
    Money& balance = run_.loanBalance[k];
    // Interest on more than the base amount comes from capitalised interest or
    // expenses; a base below zero would make that part larger than the interest.
    const Money base = std::max(0.0, run_.loanBase[k]);
    // Only a loan that owes something at the start of the year can be repaid in it.
    const bool canClose = balance > kHasBalance;
    const bool cashFlowLoan = run_.cashFlowLoan == terms.loan;
    const bool linked = m_.isOn(OptionSlot::LinkedToHomeLoan);

    Money payment = 0;
    if (terms.principalType == RepaymentType::PrincipalAndInterest) {
      const int yearsLeft = terms.principalTo - y_ + 1;
      const double level = Annuity(balance, yearsLeft, terms.annuityRate, kMonthsPerYear);
      payment = hasValue(level) ? level : 0.0;
      // In the last year of the period every payment goes to clearing the loan.
      if (yearsLeft < 1.01) routing_.clear();
    }
    const Money monthlyBudget = budget_ / kMonthsPerYear;

    for (int month = 1; month <= kMonthsPerYear; ++month) {
      Money paidInterest = 0;
      Money capitalised = 0;
      const Money opening = balance;
      for (int c = 0; c < terms.chargeCount; ++c) {
        const InterestCharge& charge = terms.charges[static_cast<size_t>(c)];
        const Money interest = charge.rate * opening / 1200.0;
        m_.inv(InvRow::LoanInterest, y_) += interest;
        m_.proj(charge.interestRow, y_) += interest;
        if (PaysInterestInCash(charge.type)) {
          m_.inv(InvRow::PreTaxCashFlow, y_) -= interest;
          m_.proj(ProjRow::InterestPaidInCash, y_) += interest;
          m_.proj(ProjRow::InvestmentLoanPayments, y_) += interest;
          paidInterest += interest;
        } else if (charge.type == RepaymentType::Capitalised) {
          m_.proj(ProjRow::InterestAddedToLoan, y_) += interest;
          capitalised += interest;
        }
        // The interest on what the loan owes above its base amount is not deductible
        // (unless the option says so); it is never more than the interest itself.
        const Money onBase = charge.rate * base / 1200.0;
        if (interest > 0 && interest > onBase)
          m_.proj(ProjRow::NonDeductibleCapitalisedInterest, y_) += std::min(interest, interest - onBase);
      }
      balance += capitalised;

      Money principal = 0;
      if (terms.principalType == RepaymentType::PrincipalAndInterest) {
        // A payment that no longer covers the interest (the balance grew with expenses
        // added to it) repays nothing rather than borrowing the shortfall.
        principal = std::max(0.0, payment - paidInterest);
      } else if (terms.principalType == RepaymentType::CreditLine) {
        principal = std::max(0.0, std::min(budgetLeft_, monthlyBudget));
        principal = std::min(principal, std::max(0.0, balance));
        m_.proj(ProjRow::BudgetPrincipal, y_) += principal;
        budgetLeft_ -= principal;
      }
      principal = std::min(principal, std::max(0.0, balance));
      m_.inv(InvRow::Investments, y_) += principal;
      m_.proj(ProjRow::InvestmentLoanPayments, y_) += principal;
      m_.proj(ProjRow::PrincipalRepaid, y_) += principal;
      m_.proj(kAppliedRow[k], y_) += principal;
      balance -= principal;

      if (cashFlowLoan) routeCashFlows(balance, k, linked);

      double& term = m_.scalar(ScalarSlot::InvestmentTermLeft);
      if (canClose && balance <= kClosedBalance && !hasValue(term)) {
        routing_.clear();
        balance = 0;
        m_.scalar(ScalarSlot::FormerHomePayment) = 0;
        term = static_cast<double>(month) / kMonthsPerYear + (y_ - 1);
      }
    }
  }

 private:
  // The month's rental expenses, tax credit and rent of the loan that receives them,
  // and for linked loans the former home-loan payment.
  void routeCashFlows(Money& balance, size_t k, bool linked) {
    const Money expenses = m_.inv(InvRow::RentalExpenses, y_) / kMonthsPerYear;
    if (routing_.expensesToLoan && balance > 0) {
      balance += expenses;
      m_.proj(ProjRow::ExpensesAddedToLoan, y_) += expenses;
    } else {
      m_.inv(InvRow::PreTaxCashFlow, y_) -= expenses;
      m_.proj(ProjRow::ExpensesPaidInCash, y_) += expenses;
    }

    const Money credit = m_.inv(InvRow::TaxCredit, y_) / kMonthsPerYear;
    const Money creditApplied = routing_.creditsToLoan ? std::clamp(credit, 0.0, std::max(0.0, balance)) : 0.0;
    applyToLoan(balance, k, creditApplied, ProjRow::TaxCreditToLoan);
    m_.proj(ProjRow::TaxCreditToCashFlow, y_) += credit - creditApplied;

    const Money rent = m_.inv(InvRow::GrossRent, y_) / kMonthsPerYear;
    const Money rentApplied = routing_.rentToLoan ? std::clamp(rent, 0.0, std::max(0.0, balance)) : 0.0;
    applyToLoan(balance, k, rentApplied, ProjRow::RentToLoan);
    m_.inv(InvRow::PreTaxCashFlow, y_) += rent - rentApplied;
    m_.proj(ProjRow::RentToCashFlow, y_) += rent - rentApplied;

    if (!linked) return;
    double& former = m_.scalar(ScalarSlot::FormerHomePayment);
    if (balance <= 0) {
      routing_.clear();
      former = 0;
      return;
    }
    former = std::clamp(former, 0.0, balance);
    balance -= former;
    m_.inv(InvRow::Investments, y_) += former;
    m_.proj(ProjRow::InvestmentLoanPayments, y_) += former;
    m_.proj(kAppliedRow[k], y_) += former;
    m_.proj(ProjRow::FormerHomePaymentsToLoan, y_) += former;
  }

  void applyToLoan(Money& balance, size_t k, Money amount, ProjRow row) {
    balance -= amount;
    m_.proj(row, y_) += amount;
    m_.proj(ProjRow::InvestmentLoanPayments, y_) += amount;
    m_.proj(kAppliedRow[k], y_) += amount;
  }

  ProjectionRun& run_;
  AnalysisModel& m_;
  YearIndex y_;
  Money budget_;
  Money budgetLeft_;
  Routing routing_;
};

void ResetLoanRows(AnalysisModel& m, YearIndex y) {
  for (InvRow r : {InvRow::LoanInterest, InvRow::Investments, InvRow::LoanAmount, InvRow::PreTaxCashFlow})
    m.inv(r, y) = 0;
  m.proj(ProjRow::InvestmentLoanPayments, y) = 0;
  m.proj(ProjRow::HomeLoanNetCost, y) = 0;
  for (int r = static_cast<int>(ProjRow::RentToCashFlow); r <= static_cast<int>(ProjRow::FormerHomePaymentsToLoan); ++r)
    m.proj(static_cast<ProjRow>(r), y) = 0;
  m.proj(ProjRow::NonDeductibleCapitalisedInterest, y) = 0;
  for (ProjRow r : {ProjRow::LoanAInterest, ProjRow::LoanBInterest, ProjRow::LoanAPrincipal, ProjRow::LoanBPrincipal,
                    ProjRow::BudgetPrincipal})
    m.proj(r, y) = 0;
  m.scalar(ScalarSlot::FormerHomePayment) = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Loan costs and the gross-up.

std::optional<GrossedUpLoan> GrossUpForLoanCosts(Money financed, Money fixedCosts, Percent percentOfLoan) {
  if (!(percentOfLoan < kMaxLoanCostPercent)) return std::nullopt;
  const double kept = 1.0 - percentOfLoan / 100.0;
  GrossedUpLoan result;
  result.loan = (financed + fixedCosts) / kept;
  result.loanCosts = result.loan * percentOfLoan / 100.0 + fixedCosts;
  return result;
}

RefinanceItems StoredRefinanceItems(const AnalysisModel& model) {
  RefinanceItems items;
  for (int k = 0; k < kRefinanceItems; ++k) {
    const auto i = static_cast<size_t>(k);
    items.amounts[i] = model.scalar(ScalarSlot::RefinanceAmount0, k);
    items.percents[i] = model.scalar(ScalarSlot::RefinancePct0, k);
    items.byAmount[i] = model.refinanceCostByAmount[i] == 1;
  }
  return items;
}

void StoreRefinanceItems(AnalysisModel& model, const RefinanceItems& items) {
  for (int k = 0; k < kRefinanceItems; ++k) {
    const auto i = static_cast<size_t>(k);
    model.scalar(ScalarSlot::RefinanceAmount0, k) = items.amounts[i];
    model.scalar(ScalarSlot::RefinancePct0, k) = items.percents[i];
    model.refinanceCostByAmount[i] = items.byAmount[i] ? 1 : 0;
  }
}

std::optional<GrossedUpLoan> RefinanceLoan(Money amountOwing, RefinanceItems& items) {
  Money amounts = 0;
  Percent percentages = 0;
  for (int k = 0; k < kRefinanceItems; ++k) {
    const auto i = static_cast<size_t>(k);
    if (items.byAmount[i]) {
      amounts += items.amounts[i];
    } else {
      percentages += items.percents[i];
    }
  }
  const auto grossed = GrossUpForLoanCosts(amountOwing, amounts, percentages);
  if (!grossed) return std::nullopt;
  if (!(amountOwing > 0)) return GrossedUpLoan{amountOwing, 0.0};
  for (int k = 0; k < kRefinanceItems; ++k) {
    const auto i = static_cast<size_t>(k);
    if (items.byAmount[i]) {
      if (grossed->loan > 0) items.percents[i] = items.amounts[i] * 100.0 / grossed->loan;
    } else {
      items.amounts[i] = items.percents[i] * grossed->loan / 100.0;
    }
  }
  return grossed;
}

LoanCostTotals PurchaseLoanCostTotals(const AnalysisModel& model) {
  LoanCostTotals totals;
  for (int k = 0; k < kLoanCostItems; ++k) {
    if (model.loanCostByAmount[static_cast<size_t>(k)] == 1) {
      totals.amounts += model.scalar(ScalarSlot::LoanCostAmount0, k);
    } else {
      totals.percentOfLoan += model.scalar(ScalarSlot::LoanCostPct0, k);
    }
  }
  return totals;
}

bool AcceptLoanCostItem(AnalysisModel& model, int item, LoanCostBasis basis, double value, MessageSink& messages) {
  if (item < 0 || item >= kLoanCostItems) return false;
  Percent percentages = basis == LoanCostBasis::PercentOfLoan ? value : 0.0;
  for (int k = 0; k < kLoanCostItems; ++k) {
    if (k != item && model.loanCostByAmount[static_cast<size_t>(k)] != 1)
      percentages += model.scalar(ScalarSlot::LoanCostPct0, k);
  }
  if (!(percentages < kMaxLoanCostPercent)) {
    messages.show(MessageKind::Information, kLoanCostPercentTooHigh);
    return false;
  }
  model.loanCostByAmount[static_cast<size_t>(item)] = basis == LoanCostBasis::Amount ? 1 : 0;
  model.scalar(basis == LoanCostBasis::Amount ? ScalarSlot::LoanCostAmount0 : ScalarSlot::LoanCostPct0, item) = value;
  return true;
}

// ---------------------------------------------------------------------------
// The outlay.

void AllocateOutlay(AnalysisModel& m, Interactive interactive, MessageSink& messages) {
  for (ScalarSlot s :
       {ScalarSlot::OutlayToPrice, ScalarSlot::OutlayToRenovations, ScalarSlot::OutlayToPurchaseCosts,
        ScalarSlot::FurnitureFromOutlay, ScalarSlot::HoldingCostsFromOutlay, ScalarSlot::OutlayToLoanCosts})
    m.scalar(s) = 0;

  const Money outlay = m.inv(InvRow::Investments, 0);
  const Money price = m.scalar(ScalarSlot::PurchasePrice);
  double& equity = m.scalar(ScalarSlot::EquityInvested);
  double& toPrice = m.scalar(ScalarSlot::OutlayToPrice);
  if (price >= outlay) {
    // The outlay goes to the price; the equity invested is part of it and never more.
    toPrice = std::max(0.0, outlay - equity);
    equity = std::max(0.0, outlay - toPrice);
  } else {
    toPrice = std::max(0.0, price - equity);
    Money rest = outlay - equity - toPrice;
    auto take = [&rest](double& part, Money cost) {
      part = std::max(0.0, std::min(rest, cost));
      rest -= part;
    };
    take(m.scalar(ScalarSlot::OutlayToRenovations), m.scalar(ScalarSlot::Renovations));
    take(m.scalar(ScalarSlot::OutlayToPurchaseCosts), m.inv(InvRow::PurchaseCosts, 0));
    take(m.scalar(ScalarSlot::HoldingCostsFromOutlay), m.scalar(ScalarSlot::HoldingCostsTotal));
    take(m.scalar(ScalarSlot::FurnitureFromOutlay), m.scalar(ScalarSlot::FurnitureCost));
    if (rest > 0) {
      m.scalar(ScalarSlot::OutlayToLoanCosts) = rest;
      if (interactive == Interactive::Yes) messages.show(MessageKind::Information, "Your outlay exceeds total costs!");
    }
  }
  m.inv(InvRow::Investments, 0) =
      equity + toPrice + m.scalar(ScalarSlot::OutlayToRenovations) + m.scalar(ScalarSlot::OutlayToPurchaseCosts) +
      m.scalar(ScalarSlot::FurnitureFromOutlay) + m.scalar(ScalarSlot::HoldingCostsFromOutlay) +
      m.scalar(ScalarSlot::OutlayToLoanCosts);
}

// ---------------------------------------------------------------------------
// Repayment types and the credit-line budget.

RepaymentType RepaymentTypeOf(const AnalysisModel& model, InvestmentLoan loan, YearIndex y) {
  return TypeInYear(StoredPeriods(model, loan), y);
}

RepaymentTypePair RepaymentTypes(const AnalysisModel& model, YearIndex y) {
  return {RepaymentTypeOf(model, InvestmentLoan::A, y), RepaymentTypeOf(model, InvestmentLoan::B, y)};
}

double YearsToRepay(Money amountOwing, Percent rate, Money monthlyPayment) {
  if (amountOwing < 1e-5) return 0.0;
  if (!(monthlyPayment >= 1e-5) || !(rate >= 0)) return NoValue;
  const double x = rate / 1200.0;
  // Without interest every payment is principal. The logarithms below are taken with
  // log1p so that a rate near zero loses no precision on its way to that limit.
  if (x == 0) return amountOwing / (kMonthsPerYear * monthlyPayment);
  if (monthlyPayment <= x * amountOwing) return NoValue;
  return -std::log1p(-x * amountOwing / monthlyPayment) / (kMonthsPerYear * std::log1p(x));
}

Money HomeLoanPaymentsOfYear(double yearsLeft, Money monthlyPayment, YearIndex y) {
  const Money fullYear = kMonthsPerYear * monthlyPayment;
  if (!hasValue(yearsLeft) || yearsLeft > kLastYear) return fullYear;
  const double wholeYears = std::floor(std::max(0.0, yearsLeft));
  if (y <= wholeYears) return fullYear;
  if (y == wholeYears + 1) return (yearsLeft - wholeYears) * fullYear;
  return 0.0;
}

Money CreditLineBudget(ProjectionRun& run, YearIndex y) {
  AnalysisModel& m = run.model;
  const ProjRow budgetRows[] = {ProjRow::BudgetIncome, ProjRow::BudgetOutgoings,        ProjRow::BudgetHomeLoanPayments,
                                ProjRow::Budget,       ProjRow::BudgetInterestEstimate, ProjRow::BudgetTaxes};
  for (ProjRow r : budgetRows) m.proj(r, y) = 0;
  const bool linked = m.isOn(OptionSlot::LinkedToHomeLoan);
  const Money homeBalance = run.balance(RunLoan::Home);
  // While a linked home loan is owed, every spare dollar goes to it instead.
  if (linked && homeBalance > kClosedBalance) return 0.0;

  const Money balanceA = run.balance(RunLoan::A);
  const Money balanceB = run.balance(RunLoan::B);
  const Percent rateA = m.inv(InvRow::LoanARate, y);
  const Percent rateB = m.inv(InvRow::LoanBRate, y);
  Money interest = m.isOn(OptionSlot::SplitRate) ? balanceA * (rateA + rateB) / 100.0
                                                 : (balanceB * rateB + balanceA * rateA) / 100.0;
  if (!m.isOn(OptionSlot::CapitalisedInterestDeductible))
    interest -= m.proj(ProjRow::NonDeductibleCapitalisedInterest, y);

  Money deductions = (1.0 - m.proj(ProjRow::NonDeductibleInterestPct, y) / 100.0) * interest +
                     m.inv(InvRow::RentalExpenses, y) + m.inv(InvRow::BuildingWriteOff, y) +
                     m.inv(InvRow::FittingsDepreciation, y) + m.inv(InvRow::LoanCosts, y);
  if (y == 1) {
    if (m.isOn(OptionSlot::PurchaseCostsDeductible)) deductions += m.inv(InvRow::PurchaseCosts, 1);
    deductions += m.scalar(ScalarSlot::HoldingCostsClaimedYear1);
  }

  // Each owner's tax with the property: their share of the rent and the deductions
  // added to their income, less their offsets.
  const Percent share = m.scalar(ScalarSlot::OwnershipShare);
  const Money rent = m.inv(InvRow::GrossRent, y);
  const Money investorIncome = m.income(IncomeRow::TaxableIncome, Person::Investor)[y];
  const Money partnerIncome = m.income(IncomeRow::TaxableIncome, Person::Partner)[y];
  const Money investorDeductions = share * deductions / 100.0;
  Money investorTax =
      std::max(0.0, steps::TaxOnIncome(run, y, rent * share / 100.0 + investorIncome - investorDeductions) -
                        m.income(IncomeRow::TaxOffsets, Person::Investor)[y]);
  Money partnerTax = std::max(
      0.0,
      steps::TaxOnIncome(run, y, (100.0 - share) * rent / 100.0 + partnerIncome - (deductions - investorDeductions)) -
          m.income(IncomeRow::TaxOffsets, Person::Partner)[y]);
  if (m.isOn(OptionSlot::Nras)) {
    const Money incentive = m.proj(ProjRow::NrasIncentive, y) - m.proj(ProjRow::NrasIncentive2, y);
    investorTax -= incentive * share / 100.0;
    partnerTax -= incentive - incentive * share / 100.0;
  }

  const Money monthlyHomePayment = m.homeLoan(HomeLoanSlot::RegularRepayment);
  Money homePayments;
  if (linked) {
    homePayments = homeBalance < kHasBalance ? 0.0 : kMonthsPerYear * monthlyHomePayment;
  } else {
    const double yearsLeft =
        YearsToRepay(m.homeLoan(HomeLoanSlot::AmountOwing1), m.homeLoan(HomeLoanSlot::LoanRate1), monthlyHomePayment);
    homePayments = HomeLoanPaymentsOfYear(yearsLeft, monthlyHomePayment, y);
  }

  const Money income = investorIncome + partnerIncome + rent;
  const Money outgoings = homePayments + interest + investorTax + partnerTax + m.inv(InvRow::RentalExpenses, y) +
                          m.proj(ProjRow::LivingExpenses, y);
  m.proj(ProjRow::BudgetIncome, y) = income;
  m.proj(ProjRow::BudgetOutgoings, y) = outgoings;
  m.proj(ProjRow::BudgetHomeLoanPayments, y) = homePayments;
  m.proj(ProjRow::BudgetInterestEstimate, y) = interest;
  m.proj(ProjRow::BudgetTaxes, y) = investorTax + partnerTax;
  m.proj(ProjRow::Budget, y) = std::max(0.0, income - outgoings);
  return m.proj(ProjRow::Budget, y);
}

// ---------------------------------------------------------------------------
// The steps of the recalculation.

namespace steps {

void SizeLoanAndLoanCosts(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  const LoanCostTotals loanCosts = PurchaseLoanCostTotals(m);
  const Money price = m.scalar(ScalarSlot::PurchasePrice);
  const Money equity = m.scalar(ScalarSlot::EquityInvested);
  const Money renovations = m.scalar(ScalarSlot::Renovations);
  const Money purchaseCosts = m.inv(InvRow::PurchaseCosts, 0);
  const Money holdingCosts = m.scalar(ScalarSlot::HoldingCostsTotal);
  const Money furniture = m.scalar(ScalarSlot::FurnitureCost);

  // No part of the outlay pays more than its cost; the rest of each cost is borrowed.
  double& toPrice = m.scalar(ScalarSlot::OutlayToPrice);
  double& toRenovations = m.scalar(ScalarSlot::OutlayToRenovations);
  double& toPurchaseCosts = m.scalar(ScalarSlot::OutlayToPurchaseCosts);
  double& toHoldingCosts = m.scalar(ScalarSlot::HoldingCostsFromOutlay);
  double& toFurniture = m.scalar(ScalarSlot::FurnitureFromOutlay);
  double& toLoanCosts = m.scalar(ScalarSlot::OutlayToLoanCosts);
  toPrice = std::min(toPrice, price - equity);
  toRenovations = std::min(toRenovations, renovations);
  toPurchaseCosts = std::min(toPurchaseCosts, purchaseCosts);
  toHoldingCosts = std::min(toHoldingCosts, holdingCosts);
  toFurniture = std::min(toFurniture, furniture);
  m.scalar(ScalarSlot::LoanForPrice) = price - toPrice - equity;
  m.scalar(ScalarSlot::LoanForRenovations) = renovations - toRenovations;
  m.scalar(ScalarSlot::LoanForPurchaseCosts) = purchaseCosts - toPurchaseCosts;
  m.scalar(ScalarSlot::HoldingCostsFromLoan) = holdingCosts - toHoldingCosts;
  m.scalar(ScalarSlot::FurnitureFromLoan) = furniture - toFurniture;

  // The costs still to be financed, with the additional loan on top.
  const Money toFinance = renovations + price + purchaseCosts + furniture + holdingCosts -
                          (toRenovations + toPrice + toPurchaseCosts + toFurniture + toHoldingCosts) +
                          m.scalar(ScalarSlot::AdditionalLoan) - equity;

  double& loan = m.inv(InvRow::LoanAmount, 0);
  double& totalLoanCosts = m.inv(InvRow::LoanCosts, 0);
  if (toFinance <= kNothingToFinance || toFinance <= toLoanCosts) {
    if (toFinance > kNothingToFinance) {
      // The outlay's loan-cost part pays for what was left: every cost is paid in full.
      toPrice = price - equity;
      toRenovations = renovations;
      toPurchaseCosts = purchaseCosts;
      toHoldingCosts = holdingCosts;
      toFurniture = furniture;
    }
    for (ScalarSlot s : {ScalarSlot::LoanForPrice, ScalarSlot::LoanForRenovations, ScalarSlot::LoanForPurchaseCosts,
                         ScalarSlot::HoldingCostsFromLoan, ScalarSlot::FurnitureFromLoan, ScalarSlot::OutlayToLoanCosts,
                         ScalarSlot::LoanCostsFinanced})
      m.scalar(s) = 0;
    totalLoanCosts = 0;
    loan = 0;
  } else {
    if (const auto grossed = GrossUpForLoanCosts(toFinance - toLoanCosts, loanCosts.amounts, loanCosts.percentOfLoan)) {
      loan = grossed->loan;
      totalLoanCosts = grossed->loanCosts;
    } else {
      // The loan cannot carry its own costs: the loan and its costs stay as they were.
      run.warn(kLoanCostPercentTooHigh);
      if (!std::isfinite(loan) || loan < 0) loan = 0;
      if (!std::isfinite(totalLoanCosts) || totalLoanCosts < 0) totalLoanCosts = 0;
    }
    toLoanCosts = std::min(toLoanCosts, totalLoanCosts);
    m.scalar(ScalarSlot::LoanCostsFinanced) = totalLoanCosts - toLoanCosts;
  }

  double& outlay = m.inv(InvRow::Investments, 0);
  outlay =
      std::min(outlay, toPrice + equity + toRenovations + toPurchaseCosts + toLoanCosts + toFurniture + toHoldingCosts);
  m.inv(InvRow::NonCashDeductions, 0) = outlay - equity;

  // Each loan-cost item shown both ways: an amount also as its share of the loan, a
  // percentage also as its amount.
  for (int k = 0; k < kLoanCostItems; ++k) {
    double& amount = m.scalar(ScalarSlot::LoanCostAmount0, k);
    double& percent = m.scalar(ScalarSlot::LoanCostPct0, k);
    if (m.loanCostByAmount[static_cast<size_t>(k)] == 1) {
      if (loan > 0) percent = amount * 100.0 / loan;
    } else {
      amount = loan * percent / 100.0;
    }
  }

  // The loan costs are written off over the years set, at most five and at least one.
  m.scalar(ScalarSlot::TotalLoanCosts) = totalLoanCosts;
  const double yearsSet = m.scalar(ScalarSlot::LoanCostYears);
  const int writeOffYears =
      std::isfinite(yearsSet)
          ? static_cast<int>(std::floor(std::clamp<double>(yearsSet, 1.0, kMaxLoanCostWriteOffYears)))
          : 1;
  for (YearIndex y = 1; y <= kMaxLoanCostWriteOffYears; ++y)
    m.inv(InvRow::LoanCosts, y) = y <= writeOffYears ? totalLoanCosts / writeOffYears : 0.0;

  m.scalar(ScalarSlot::TotalCost) = renovations + price + furniture + totalLoanCosts + purchaseCosts + holdingCosts;
}

void SplitLoans(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  const Money loan = m.inv(InvRow::LoanAmount, 0);
  const Money homeLoan = m.proj(ProjRow::HomeLoanBalance, 0);
  m.proj(ProjRow::TotalDebt, 0) = homeLoan + loan;
  const Money values = m.inv(InvRow::PropertyValue, 0) + m.homeLoan(HomeLoanSlot::HomeValue);
  m.homeLoan(HomeLoanSlot::TotalLvr) = values > kNothingToFinance ? (homeLoan + loan) * 100.0 / values : NoValue;

  const bool linked = m.isOn(OptionSlot::LinkedToHomeLoan);
  const bool split = m.isOn(OptionSlot::SplitRate);
  if (linked) {
    // Australian loan costs of linked loans are written off over five years. The
    // stored setting is left as the user made it; the write-off here follows the rule.
    if (m.country == Country::Australia && m.scalar(ScalarSlot::LoanCostYears) != kMaxLoanCostWriteOffYears) {
      run.warn("Loan costs now written off over 5 years");
      for (YearIndex y = 1; y <= kMaxLoanCostWriteOffYears; ++y)
        m.inv(InvRow::LoanCosts, y) = m.inv(InvRow::LoanCosts, 0) / kMaxLoanCostWriteOffYears;
    }
  }

  m.option(OptionSlot::RatesVary) = 0;
  // Loan B takes the amount set for it, at most the whole loan (none with linked
  // loans); loan A is the rest. The amount set stays as the user entered it, so a
  // loan that shrinks and grows again finds loan B as it was.
  const Money amountB = linked ? 0.0 : std::clamp(m.scalar(ScalarSlot::LoanBAmount), 0.0, std::max(0.0, loan));
  m.scalar(ScalarSlot::LoanAAmount) = loan - amountB;
  // With the split rate there is one balance, charged both rates: loan A carries it all.
  const Money startA = split ? loan : loan - amountB;
  const Money startB = split ? 0.0 : amountB;
  run.loanBalance[kLoanA] = run.loanBase[kLoanA] = startA;
  run.loanBalance[kLoanB] = run.loanBase[kLoanB] = startB;
  // The balances at the start of year 1, where a year that runs again takes them from.
  m.proj(ProjRow::LoanABalance, 0) = startA;
  m.proj(ProjRow::LoanBBalance, 0) = startB;
  run.cashFlowLoan = InvestmentLoan::A;

  // Each loan's average rate over its periods (all 40 years for a loan A without any).
  const int lastA = LastPeriodYear(m, InvestmentLoan::A);
  if (MeanRate(m.inv(InvRow::LoanARate), lastA > 0 ? lastA : kLastYear)) m.option(OptionSlot::RatesVary) = 1;
  const int lastB = LastPeriodYear(m, InvestmentLoan::B);
  if (lastB > 0) {
    if (MeanRate(m.inv(InvRow::LoanBRate), lastB)) m.option(OptionSlot::RatesVary) = 1;
  } else {
    m.inv(InvRow::LoanBRate, 0) = 0;
  }
  SetAverageInterestRate(m);

  m.inv(InvRow::PreTaxCashFlow, 0) = -(m.inv(InvRow::Investments, 0) - m.scalar(ScalarSlot::EquityInvested));
  m.scalar(ScalarSlot::InvestmentTermLeft) = NoValue;
}

void InvestmentLoanYear(ProjectionRun& run, YearIndex y) {
  AnalysisModel& m = run.model;
  ResetLoanRows(m, y);
  const RepaymentTypePair stored = RepaymentTypes(m, y);
  std::array<RepaymentType, kInvestmentLoans> types{};
  types[kLoanA] = stored.loanA;
  types[kLoanB] = stored.loanB;
  LoanYearSteps year(run, y, CreditLineBudget(run, y));

  const bool linked = m.isOn(OptionSlot::LinkedToHomeLoan);
  const std::array<Money, kRunLoans>& balance = run.loanBalance;
  const bool noLoan = linked ? balance[kLoanA] < kHasBalance
                             : balance[kLoanA] < kHasBalance && balance[kLoanB] < kHasBalance;
  if (noLoan) {
    m.inv(InvRow::PreTaxCashFlow, y) = m.inv(InvRow::GrossRent, y) - m.inv(InvRow::RentalExpenses, y);
    m.proj(ProjRow::ExpensesPaidInCash, y) = m.inv(InvRow::RentalExpenses, y);
    m.proj(ProjRow::RentToCashFlow, y) = m.inv(InvRow::GrossRent, y);
    if (y == 1) {
      m.scalar(ScalarSlot::LoanPaymentMonthly) = 0;
      m.scalar(ScalarSlot::LoanPaymentYearly) = 0;
    }
    return;
  }

  // Linked loans once the home loan is repaid: the household's spare cash, or the
  // former home-loan payment, goes on into the investment loan.
  if (linked && balance[kHomeLoan] < kHasBalance) {
    if (m.isOn(OptionSlot::LinkedUseAllCash) && m.isOn(OptionSlot::LinkedPayDownInvestment)) {
      year.routing().clear();
      types[kLoanA] = RepaymentType::CreditLine;
    } else if (m.isOn(OptionSlot::LinkedKeepNetCost) && m.isOn(OptionSlot::LinkedPayDownInvestment)) {
      year.routing() = Routing{true, true, true};
      types[kLoanA] = RepaymentType::Capitalised;
      m.scalar(ScalarSlot::FormerHomePayment) = m.homeLoan(HomeLoanSlot::RegularRepayment) +
                                                m.homeLoan(HomeLoanSlot::ExtraRepayment) -
                                                m.homeLoan(HomeLoanSlot::RegularRedraw);
    }
  }

  const Percent rateA = m.inv(InvRow::LoanARate, y);
  const Percent rateB = m.inv(InvRow::LoanBRate, y);
  if (m.isOn(OptionSlot::SplitRate)) {
    // One balance, charged both rates; each part of the interest follows its own
    // loan's type. Principal follows the first of the two types that repays any.
    const bool owes = balance[kLoanA] > kHasBalance;
    BalanceTerms terms;
    terms.loan = InvestmentLoan::A;
    terms.chargeCount = 2;
    for (size_t k = 0; k < kLoans.size(); ++k) {
      const RepaymentType type = types[k] == RepaymentType::None && owes ? RepaymentType::InterestOnly : types[k];
      terms.charges[k] = {k == 0 ? rateA : rateB, type, kInterestRow[k]};
    }
    for (size_t k = 0; k < kLoans.size(); ++k) {
      const RepaymentType type = terms.charges[k].type;
      if (type == RepaymentType::PrincipalAndInterest || type == RepaymentType::CreditLine) {
        terms.principalType = type;
        terms.principalTo = StoredPeriod(m, kLoans[k], LoanPeriod::PrincipalTo);
        break;
      }
    }
    terms.annuityRate = rateA + rateB;
    year.simulate(terms);
  } else {
    for (size_t k = 0; k < kLoans.size(); ++k) {
      // A loan that owes something but has no repayment type this year (a new analysis
      // has no periods) pays its interest: it is interest only.
      RepaymentType type = types[k];
      if (type == RepaymentType::None && balance[k] > kHasBalance) type = RepaymentType::InterestOnly;
      BalanceTerms terms;
      terms.loan = kLoans[k];
      terms.charges[0] = {m.inv(kRateRow[k], y), type, kInterestRow[k]};
      terms.principalType = type;
      terms.principalTo = StoredPeriod(m, kLoans[k], LoanPeriod::PrincipalTo);
      terms.annuityRate = m.inv(kRateRow[k], y);
      year.simulate(terms);
    }
  }

  if (y == 1) {
    m.scalar(ScalarSlot::LoanPaymentYearly) = m.proj(ProjRow::InvestmentLoanPayments, 1);
    m.scalar(ScalarSlot::LoanPaymentMonthly) = m.scalar(ScalarSlot::LoanPaymentYearly) / kMonthsPerYear;
    SetAverageInterestRate(m);
  }
}

void LoanYearEnd(ProjectionRun& run, YearIndex y) {
  AnalysisModel& m = run.model;
  Money outlay = m.inv(InvRow::NonCashDeductions, y);  // cut below to what is owed
  const Money improvements = m.inv(InvRow::HoldingCosts, y);
  std::array<Money, kRunLoans>& balance = run.loanBalance;
  const std::array<Money, kInvestmentLoans> before = {balance[kLoanA], balance[kLoanB]};

  // The improvements are borrowed and the outlays repay, on the loan that has a type
  // in the coming year (loan A first). Year 40 has no coming year: its own types
  // decide, so that its outlays and improvements reach the loans too.
  const RepaymentTypePair next = RepaymentTypes(m, std::min(y + 1, kLastYear));
  const bool split = m.isOn(OptionSlot::SplitRate);
  const Money change = improvements - outlay;
  if (split || next.loanA != RepaymentType::None || next.loanB == RepaymentType::None) {
    run.cashFlowLoan = InvestmentLoan::A;
    balance[kLoanA] += change;
    if (balance[kLoanA] < 0 && !split && next.loanA != RepaymentType::None && next.loanB != RepaymentType::None) {
      // Loan A is repaid; the rest of the outlay goes on to loan B.
      run.cashFlowLoan = InvestmentLoan::B;
      balance[kLoanB] += balance[kLoanA];
      balance[kLoanA] = 0;
    }
  } else {
    run.cashFlowLoan = InvestmentLoan::B;
    balance[kLoanB] += change;
  }

  double& term = m.scalar(ScalarSlot::InvestmentTermLeft);
  for (size_t k = 0; k < kLoans.size(); ++k) {
    // An outlay larger than what is owed repays the loan and no more: the rest of it
    // is not paid. An overshoot within the closing margin is forgiven like a month's.
    if (balance[k] < 0) {
      if (balance[k] < -kClosedBalance) outlay += balance[k];
      balance[k] = 0;
    }
    // Less than a balance is none (an outlay cut to what was owed leaves at most a
    // rounding error).
    if (balance[k] < kHasBalance) balance[k] = 0;
    if (before[k] > kClosedBalance && balance[k] <= kClosedBalance) {
      balance[k] = 0;
      if (!hasValue(term)) term = y;
    }
    // The deductible base moves with what the year's borrowing and outlays did to the
    // loan, and never goes below zero.
    run.loanBase[k] = std::max(0.0, run.loanBase[k] + balance[k] - before[k]);
  }
  // The entered outlay stays as entered; what was paid of it is in the year's
  // payments below.

  double& paid = m.inv(InvRow::Investments, y);
  paid += outlay;
  m.inv(InvRow::PreTaxCashFlow, y) -= paid;
  m.inv(InvRow::AfterTaxCashFlow, y) -= paid;
  paid += m.proj(ProjRow::RentToLoan, y) + m.proj(ProjRow::TaxCreditToLoan, y);

  m.inv(InvRow::LoanAmount, y) = balance[kLoanA] + balance[kLoanB];
  for (size_t k = 0; k < kLoans.size(); ++k) m.proj(kBalanceRow[k], y) = balance[k];
  m.proj(ProjRow::InvestmentLoanPayments, y) += outlay;

  // The rows of the linked-loan sheet.
  m.proj(ProjRow::TotalDebt, y) = m.proj(ProjRow::HomeLoanBalance, y) + m.inv(InvRow::LoanAmount, y);
  m.proj(ProjRow::HomeLoanRedraws, y) = m.proj(ProjRow::IrregularRedraws, y) + m.proj(ProjRow::RegularRedraws, y);
  m.proj(ProjRow::LinkedCashSurplus, y) =
      m.proj(ProjRow::FormerHomePaymentsToLoan, y) + m.inv(InvRow::AfterTaxCashFlow, y);
  m.proj(ProjRow::HomeLoanNetCost, y) =
      m.proj(ProjRow::HomeLoanRepayments, y) - m.proj(ProjRow::HomeLoanRedraws, y) - m.inv(InvRow::AfterTaxCashFlow, y);
  m.proj(ProjRow::HomeEquity, y) = m.proj(ProjRow::HomeValue, y) - m.proj(ProjRow::HomeLoanBalance, y);
}

}  // namespace steps

}  // namespace vrx
