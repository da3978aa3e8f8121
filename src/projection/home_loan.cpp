// The investor's own home loan: set up from the existing loans (optionally
// refinanced), simulated month by month for the Home Loan Analysis sheet, and run
// beside the investment loans inside the investment projection, where linked loans
// and the credit line move cash between the two.
#include <algorithm>
#include <array>

#include "projection/loans.h"
#include "projection/steps.h"

namespace vrx {

namespace {

// A home loan owing less than this is repaid: the remainder is forgiven.
constexpr Money kClosedBalance = 0.1;
// A home loan below this at the start of a year was repaid in an earlier one; an
// investment loan below it has nothing left to take cash.
constexpr Money kRepaidBalance = 0.001;
// The cash-flow loan takes the tax credit while it owes more than this.
constexpr Money kTakesCredit = 1e-4;
// Below this nothing is owed and there is nothing to refinance.
constexpr Money kNothingOwed = 0.001;

inline constexpr const char* kInterestExceedsPayment = "Interest bill exceeds net payment - loan is increasing";
inline constexpr const char* kTermBeyondForty = "Term > 40 years";

constexpr std::array<ProjRow, 7> kSimulatedRows = {
    ProjRow::HomeLoanRepayments, ProjRow::HomeLoanBalance, ProjRow::HomeLoanInterest, ProjRow::RegularRepayments,
    ProjRow::ExtraRepayments,    ProjRow::RegularRedraws,  ProjRow::CreditLineSurplus,
};

Money Sum(const AnalysisModel& m, HomeLoanSlot first, int count) {
  Money total = 0;
  for (int k = 0; k < count; ++k) total += m.homeLoan(first, k);
  return total;
}

// The household's cash of one month of year y: both persons' net incomes less the
// tax on their taxable incomes and the existing portfolio's loan payments.
Money HouseholdMonthlyCash(ProjectionRun& run, YearIndex y) {
  const AnalysisModel& m = run.model;
  const Money income =
      m.income(IncomeRow::TotalNetIncome, Person::Investor)[y] + m.income(IncomeRow::TotalNetIncome, Person::Partner)[y];
  const Money tax = steps::TaxOnIncome(run, y, m.income(IncomeRow::TaxableIncome, Person::Investor)[y]) +
                    steps::TaxOnIncome(run, y, m.income(IncomeRow::TaxableIncome, Person::Partner)[y]);
  return (income - tax - m.proj(ProjRow::PortfolioLoanPayments, y)) / kMonthsPerYear;
}

void ApplyToInvestmentLoan(AnalysisModel& m, InvestmentLoan loan, YearIndex y, Money amount, ProjRow row) {
  m.proj(row, y) += amount;
  m.proj(ProjRow::InvestmentLoanPayments, y) += amount;
  m.proj(loan == InvestmentLoan::A ? ProjRow::LoanAPrincipal : ProjRow::LoanBPrincipal, y) += amount;
}

// The year's tax credit is only known once the loans' year has run, so a credit that
// decreases the loan is applied here, up to what the cash-flow loan owes. A loan
// already repaid within the year runs its year again from the year before's balances,
// now with the credit known, and the deductions follow the new interest.
void ApplyTaxCreditToLoan(ProjectionRun& run, YearIndex y) {
  AnalysisModel& m = run.model;
  Money& balance = run.loanBalance[LoanIndex(run.cashFlowLoan)];
  if (balance > kTakesCredit) {
    const Money applied = std::clamp(m.inv(InvRow::TaxCredit, y), 0.0, balance);
    balance -= applied;
    ApplyToInvestmentLoan(m, run.cashFlowLoan, y, applied, ProjRow::TaxCreditToLoan);
    return;
  }
  run.balance(RunLoan::A) = m.proj(ProjRow::LoanABalance, y - 1);
  run.balance(RunLoan::B) = m.proj(ProjRow::LoanBBalance, y - 1);
  m.scalar(ScalarSlot::InvestmentTermLeft) = NoValue;
  steps::InvestmentLoanYear(run, y);
  steps::YearDeductions(run, y);
}

// What the home loan's cash does in one year of the investment projection.
struct HomeLoanMonth {
  Money extra = 0;        // x: the extra repayment of a month
  Money redraw = 0;       // d: the redraw of a month
  Money regular = 0;      // the regular repayment
  Money investment = 0;   // k: the investment's cash of a month, linked loans only when positive
};

}  // namespace

namespace steps {

void SetUpHomeLoan(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  m.homeLoan(HomeLoanSlot::TotalRepayment) = Sum(m, HomeLoanSlot::Repayment1, kExistingHomeLoans);
  const Money owing = Sum(m, HomeLoanSlot::AmountOwing1, kExistingHomeLoans);
  m.homeLoan(HomeLoanSlot::TotalOwing) = owing;
  if (!m.isOn(OptionSlot::RegularRepaymentEntered))
    m.homeLoan(HomeLoanSlot::RegularRepayment) = m.homeLoan(HomeLoanSlot::TotalRepayment);

  double& costs = m.homeLoan(HomeLoanSlot::RefinanceCosts);
  double& refinanced = m.homeLoan(HomeLoanSlot::HomeLoanAfterRefinance);
  costs = 0;
  refinanced = owing;
  if (owing > kNothingOwed) {
    RefinanceItems items = StoredRefinanceItems(m);
    if (const auto loan = RefinanceLoan(owing, items)) {
      StoreRefinanceItems(m, items);
      costs = loan->loanCosts;
      refinanced = owing + costs;
    } else if (m.isOn(OptionSlot::RefinanceHomeLoans) && !run.refinanceRefusalShown) {
      // A stored document whose refinance percentages reach 100 % gets no refinance
      // costs; the user hears it once per recalculation.
      run.refinanceRefusalShown = true;
      run.warn(kLoanCostPercentTooHigh);
    }
  }
  if (!m.isOn(OptionSlot::RefinanceHomeLoans)) {
    costs = 0;
    refinanced = owing;
  }
  m.proj(ProjRow::HomeLoanBalance, 0) = refinanced;
  run.balance(RunLoan::Home) = refinanced;
}

double SimulateHomeLoan(ProjectionRun& run, Money startingBalance) {
  AnalysisModel& m = run.model;
  for (ProjRow r : kSimulatedRows) std::fill(m.proj(r).begin() + 1, m.proj(r).end(), 0.0);
  for (YearIndex y = 1; y <= kLastYear; ++y)
    m.proj(ProjRow::LivingPlusRegularRepayments, y) = m.proj(ProjRow::LivingExpenses, y);
  m.proj(ProjRow::HomeLoanInterest, 0) = 0;
  m.proj(ProjRow::HomeLoanRepayments, 0) = 0;
  m.proj(ProjRow::HomeLoanBalance, 0) = startingBalance;
  if (startingBalance < kClosedBalance) return 0.0;

  const Money regular = m.homeLoan(HomeLoanSlot::RegularRepayment);
  const bool creditLine = m.isOn(OptionSlot::CreditLine);
  Money balance = startingBalance;
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    Money extra = m.homeLoan(HomeLoanSlot::ExtraRepayment);
    Money redraw = m.homeLoan(HomeLoanSlot::RegularRedraw);
    if (creditLine) {
      // Every spare dollar of the household goes in, and the living expenses are
      // drawn again; never less than what was entered.
      extra = std::max(extra, HouseholdMonthlyCash(run, y) - regular);
      redraw = std::max(redraw, m.proj(ProjRow::LivingExpenses, y) / kMonthsPerYear);
    }
    const Percent rate = m.proj(ProjRow::HomeLoanRate, y);
    for (int month = 1; month <= kMonthsPerYear; ++month) {
      const Money interest = rate * balance / 1200.0;
      Money principal = extra + regular - redraw - interest;
      double part = 1.0;  // the part of the month the loan still runs
      if (principal > balance && principal != 0) {
        part = balance / principal;
        principal = balance;
      }
      balance -= principal;
      m.proj(ProjRow::HomeLoanInterest, y) += part * interest;
      m.proj(ProjRow::HomeLoanRepayments, y) += part * (extra + regular);
      m.proj(ProjRow::RegularRepayments, y) += part * regular;
      m.proj(ProjRow::LivingPlusRegularRepayments, y) += part * regular;
      m.proj(ProjRow::ExtraRepayments, y) += part * extra;
      m.proj(ProjRow::RegularRedraws, y) += part * redraw;
      if (balance < kClosedBalance) {
        m.proj(ProjRow::CreditLineSurplus, y) =
            m.proj(ProjRow::HomeLoanRepayments, y) - m.proj(ProjRow::LivingPlusRegularRepayments, y);
        m.proj(ProjRow::HomeLoanBalance, y) = 0;
        return ((y - 1) * kMonthsPerYear + month - 1 + part) / kMonthsPerYear;
      }
    }
    balance += m.proj(ProjRow::IrregularRedraws, y);
    m.proj(ProjRow::CreditLineSurplus, y) =
        m.proj(ProjRow::HomeLoanRepayments, y) - m.proj(ProjRow::LivingPlusRegularRepayments, y);
    const Money irregular = std::min(m.proj(ProjRow::IrregularRepayments, y), balance);
    balance -= irregular;
    m.proj(ProjRow::HomeLoanRepayments, y) += irregular;
    m.proj(ProjRow::HomeLoanBalance, y) = balance;
    if (balance < kClosedBalance) {
      m.proj(ProjRow::HomeLoanBalance, y) = 0;
      m.proj(ProjRow::HomeEquity, y) = m.proj(ProjRow::HomeValue, y);
      return y;
    }
  }

  if (m.isOn(OptionSlot::SheetHomeLoan)) {
    const Money firstInterest = m.proj(ProjRow::HomeLoanRate, 1) * startingBalance / 1200.0;
    const Money netPayment =
        m.homeLoan(HomeLoanSlot::ExtraRepayment) + regular - m.homeLoan(HomeLoanSlot::RegularRedraw);
    run.warn(firstInterest > netPayment ? kInterestExceedsPayment : kTermBeyondForty);
  }
  return NoValue;
}

void HomeLoanYear(ProjectionRun& run, YearIndex y) {
  AnalysisModel& m = run.model;
  for (ProjRow r : {ProjRow::HomeLoanRepayments, ProjRow::HomeLoanBalance, ProjRow::HomeLoanInterest,
                    ProjRow::RegularRepayments, ProjRow::ExtraRepayments, ProjRow::RegularRedraws})
    m.proj(r, y) = 0;

  Money& home = run.balance(RunLoan::Home);
  // A loan within the closing margin is repaid: it has nothing left to run.
  if (home < kClosedBalance) home = 0;
  const bool linked = m.isOn(OptionSlot::LinkedToHomeLoan);
  const bool creditsToLoan = m.isOn(OptionSlot::TaxCreditsDecreaseLoan);
  const bool investmentOwed = m.inv(InvRow::LoanAmount, y - 1) >= kRepaidBalance;

  if (home < kRepaidBalance) {
    const bool payDown = linked && m.isOn(OptionSlot::LinkedKeepNetCost) && m.isOn(OptionSlot::LinkedPayDownInvestment);
    if (investmentOwed && (payDown || creditsToLoan)) ApplyTaxCreditToLoan(run, y);
    return;
  }
  if (!linked && investmentOwed && creditsToLoan) ApplyTaxCreditToLoan(run, y);

  // The investment's cash of a month: what reaches the cash flow of the rent, the
  // tax credit and the expenses, less the loan payments made in cash.
  const double e = m.isOn(OptionSlot::RentDecreasesLoan) ? 0.0 : 1.0;
  const double c = creditsToLoan ? 0.0 : 1.0;
  const double g = m.isOn(OptionSlot::ExpensesAddedToLoan) ? 0.0 : 1.0;
  const double n = RepaymentTypeOf(m, InvestmentLoan::A, y) == RepaymentType::Capitalised ? 0.0 : 1.0;
  const Money rent = m.inv(InvRow::GrossRent, y);
  const Money credit = m.inv(InvRow::TaxCredit, y);
  const Money expenses = m.inv(InvRow::RentalExpenses, y);
  const Money loanPayments = m.proj(ProjRow::PrincipalRepaid, y) + m.inv(InvRow::LoanInterest, y);
  const Money k = (e * rent + c * credit - loanPayments * n - g * expenses) / kMonthsPerYear;

  HomeLoanMonth month;
  month.regular = m.homeLoan(HomeLoanSlot::RegularRepayment);
  if (m.isOn(OptionSlot::CreditLine)) {
    Money household = HouseholdMonthlyCash(run, y);
    if (linked && k < 0) household += k;
    month.extra = household - month.regular;
    month.redraw = m.proj(ProjRow::LivingExpenses, y) / kMonthsPerYear;
  } else {
    month.extra = m.homeLoan(HomeLoanSlot::ExtraRepayment);
    month.redraw = m.homeLoan(HomeLoanSlot::RegularRedraw);
  }
  month.investment = linked && k > 0 ? k : 0.0;
  const Money payment = month.extra + month.regular;  // paid in by the household

  const Percent rate = m.proj(ProjRow::HomeLoanRate, y);
  int repaidMonth = kMonthsPerYear;  // the month the loan was repaid in, if it was
  double part = 1.0;                 // the part of that month the loan still ran
  for (int i = 0; i < kMonthsPerYear && home > kClosedBalance; ++i) {
    const Money interest = home * rate / 1200.0;
    const Money reduction = payment - month.redraw - interest + month.investment;
    if (home <= reduction + kClosedBalance) {
      // The month that repays the loan runs only for the part it needs; a reduction
      // just short of the balance repays it in full and forgives the rest.
      part = std::min(1.0, home / reduction);
      m.scalar(ScalarSlot::HomeLoanTermLeft) = (i + part) / kMonthsPerYear + (y - 1);
      home = 0;
      repaidMonth = i;
    } else {
      part = 1.0;
      home -= reduction;
    }
    m.proj(ProjRow::HomeLoanInterest, y) += part * interest;
    m.proj(ProjRow::HomeLoanRepayments, y) += part * payment;
    m.proj(ProjRow::HomeLoanNetCost, y) += part * (payment - month.redraw);
    m.proj(ProjRow::RegularRepayments, y) += part * month.regular;
    m.proj(ProjRow::ExtraRepayments, y) += part * month.extra;
    m.proj(ProjRow::RegularRedraws, y) += part * month.redraw;
    if (month.investment > 0) {
      m.proj(ProjRow::HomeLoanRepayments, y) += part * month.investment;
      m.proj(ProjRow::LinkedRent, y) += e * part * rent / kMonthsPerYear;
      m.proj(ProjRow::LinkedTaxCredit, y) += c * part * credit / kMonthsPerYear;
      m.proj(ProjRow::LinkedExpenses, y) += g * part * expenses / kMonthsPerYear;
      m.proj(ProjRow::LinkedInterestPrincipal, y) += loanPayments * n * part / kMonthsPerYear;
    }
  }

  if (repaidMonth < kMonthsPerYear) {
    // The rest of the year after the home loan is repaid: the former home payment
    // goes on into loan A when the options ask for it.
    const bool useAllCash = m.isOn(OptionSlot::LinkedUseAllCash);
    const bool keepNetCost = m.isOn(OptionSlot::LinkedKeepNetCost);
    if (!linked || !m.isOn(OptionSlot::LinkedPayDownInvestment) || !(useAllCash || keepNetCost)) return;
    Money& loanA = run.balance(RunLoan::A);
    for (int i = repaidMonth; i < kMonthsPerYear; ++i) {
      if (loanA <= kRepaidBalance) break;
      const double rest = i == repaidMonth ? 1.0 - part : 1.0;
      // The payment is never more than loan A owes: it would be paid below zero.
      const Money former = std::min((payment - month.redraw) * rest, loanA);
      loanA -= former;
      m.inv(InvRow::Investments, y) += former;
      m.proj(ProjRow::InvestmentLoanPayments, y) += former;
      if (useAllCash) {
        m.proj(ProjRow::PrincipalRepaid, y) += former;
        m.proj(ProjRow::LoanAPrincipal, y) += former;
      }
      if (keepNetCost) {
        m.proj(ProjRow::FormerHomePaymentsToLoan, y) += former;
        // What went through the cash flow now goes through the loan.
        if (e > 0) {
          const Money r = std::clamp(rent / kMonthsPerYear * rest, 0.0, std::max(0.0, loanA));
          loanA -= r;
          m.proj(ProjRow::RentToLoan, y) += r;
          m.inv(InvRow::PreTaxCashFlow, y) -= r;
        }
        const Money added = (g * expenses + n * m.inv(InvRow::LoanInterest, y)) / kMonthsPerYear * rest;
        loanA += added;
        m.proj(ProjRow::ExpensesAddedToLoan, y) += g * expenses / kMonthsPerYear * rest;
        m.proj(ProjRow::InterestAddedToLoan, y) += n * m.inv(InvRow::LoanInterest, y) / kMonthsPerYear * rest;
        m.inv(InvRow::PreTaxCashFlow, y) += added;
        if (c > 0) {
          const Money cr = std::clamp(credit / kMonthsPerYear * rest, 0.0, std::max(0.0, loanA));
          loanA -= cr;
          m.proj(ProjRow::TaxCreditToLoan, y) += cr;
        }
      }
      if (loanA <= kRepaidBalance && !hasValue(m.scalar(ScalarSlot::InvestmentTermLeft)))
        m.scalar(ScalarSlot::InvestmentTermLeft) = y;
    }
    return;
  }

  // A year the home loan runs through: the irregular redraw and repayment at its end.
  home += m.proj(ProjRow::IrregularRedraws, y);
  const Money irregular = std::min(m.proj(ProjRow::IrregularRepayments, y), home);
  home -= irregular;
  m.proj(ProjRow::HomeLoanRepayments, y) += irregular;
  m.proj(ProjRow::HomeLoanNetCost, y) += irregular - m.proj(ProjRow::IrregularRedraws, y);
  m.proj(ProjRow::HomeLoanBalance, y) = home;
  m.proj(ProjRow::LivingPlusRegularRepayments, y) =
      m.proj(ProjRow::LivingExpenses, y) + m.proj(ProjRow::RegularRepayments, y);
  if (home < kClosedBalance) {
    // Repaid by the irregular repayment at the year's end, as the simulation counts it.
    home = 0;
    m.proj(ProjRow::HomeLoanBalance, y) = 0;
    m.scalar(ScalarSlot::HomeLoanTermLeft) = y;
  }
}

}  // namespace steps

}  // namespace vrx
