#pragma once
// Financing the property under review: the outlay spread over the costs, the loan
// grossed up for the loan costs it carries, loan A and loan B, the repayment type of
// each year, the household budget that feeds a credit line, and the headless rules of
// the loan dialogs (Loan Interest & Type, Loan Amount, loan costs).
//
// The yearly simulation itself runs as steps of the recalculation (see steps.h); this
// header is what other modules call.

#include <array>
#include <optional>

#include "model/messages.h"
#include "model/model.h"
#include "model/series.h"  // Annuity, the level payment the loans use
#include "model/settings.h"
#include "projection/projection.h"

namespace vrx {

// ---------------------------------------------------------------------------
// Loan costs and the gross-up.

/// Shown when loan-cost percentages reach 100 % of the loan: such a loan would have
/// to borrow all of itself again to pay its own costs.
inline constexpr const char* kLoanCostPercentTooHigh = "Loan costs of 100% or more of the loan cannot be borrowed!";

/// A loan that also pays for its own costs.
struct GrossedUpLoan {
  Money loan = 0;
  Money loanCosts = 0;  // loan * percent / 100 + the fixed costs
};

/// The loan that pays `financed` and its own costs: `fixedCosts` as amounts and
/// `percentOfLoan` % of the loan itself.
///   loan = (financed + fixedCosts) / (1 - percentOfLoan / 100)
///   loan costs = loan * percentOfLoan / 100 + fixedCosts
/// Refused (no value) when percentOfLoan is 100 or more, or not a number: the divisor
/// would be zero or negative. Callers keep their previous figure and say so with
/// kLoanCostPercentTooHigh. Shared by the purchase loan and the home-loan refinance.
[[nodiscard]] std::optional<GrossedUpLoan> GrossUpForLoanCosts(Money financed, Money fixedCosts, Percent percentOfLoan);

/// The purchase loan-cost items split by how they are entered.
struct LoanCostTotals {
  Money amounts = 0;          // items entered as amounts
  Percent percentOfLoan = 0;  // items entered as percentages of the loan
};
LoanCostTotals PurchaseLoanCostTotals(const AnalysisModel& model);

enum class LoanCostBasis { PercentOfLoan = 0, Amount = 1 };
inline constexpr int kLoanCostItems = 9;

/// An edit of purchase loan-cost item `item` (0..8): stores how it is entered and its
/// value. An entry that would bring the percentages to 100 or more is refused with
/// kLoanCostPercentTooHigh and the item keeps what it had. Returns whether it was taken.
[[nodiscard]] bool AcceptLoanCostItem(AnalysisModel& model, int item, LoanCostBasis basis, double value,
                                      MessageSink& messages);

// ---------------------------------------------------------------------------
// The outlay.

/// Spreads the initial outlay (row 5 [0]) over the costs in a fixed order: the price
/// (after the equity invested), renovations, purchase costs, holding costs, the
/// furniture package, and what is left over to the loan costs. An interactive run
/// says "Your outlay exceeds total costs!" when anything reaches the loan costs. The
/// outlay becomes the sum of its parts. The fittings values are not touched: the
/// furniture package's value there stays its cost.
void AllocateOutlay(AnalysisModel& model, Interactive interactive, MessageSink& messages);

// ---------------------------------------------------------------------------
// Repayment types.

enum class RepaymentType : int {
  None = 0,  // interest counted but neither paid nor added to the loan
  InterestOnly = 1,
  PrincipalAndInterest = 2,
  CreditLine = 3,
  Capitalised = 4,
};

struct RepaymentTypePair {
  RepaymentType loanA = RepaymentType::None;
  RepaymentType loanB = RepaymentType::None;
};

/// The type of `loan` in year y from its stored periods, by precedence: interest
/// only, principal and interest, credit line, capitalised; None outside them all.
RepaymentType RepaymentTypeOf(const AnalysisModel& model, InvestmentLoan loan, YearIndex y);
RepaymentTypePair RepaymentTypes(const AnalysisModel& model, YearIndex y);

/// What the household can put into a credit-line loan in year y: its income and the
/// rent less the home-loan payments, the investment interest, both owners' tax and
/// the living expenses, never below 0 (0 for linked loans while the home loan is not
/// repaid). Fills the budget rows of the year. Reads the running balances of `run`.
Money CreditLineBudget(ProjectionRun& run, YearIndex y);

/// The years left to repay a loan of `amountOwing` at `rate` % a year with monthly
/// payments of `monthlyPayment`: -ln(1 - X * amount / W) / ln((1 + X)^12), X = rate /
/// 1200. 0 when less than 1e-5 is owed; NoValue when the payment is below 1e-5, does
/// not cover the interest, or the rate is at or below zero (the formula needs growth).
double YearsToRepay(Money amountOwing, Percent rate, Money monthlyPayment);

/// The home-loan payments of year y when `yearsLeft` years of monthly payments of
/// `monthlyPayment` remain: years up to floor(V) pay twelve, year floor(V) + 1 pays the
/// months of the part-year, later years nothing (a whole V ends with a full year).
/// NoValue or more than 40 years: twelve payments in every year.
Money HomeLoanPaymentsOfYear(double yearsLeft, Money monthlyPayment, YearIndex y);

// ---------------------------------------------------------------------------
// The Loan Interest & Type dialog.

/// One loan's eight period values while the dialog edits them (indexed by LoanPeriod).
using LoanSchedule = std::array<double, kLoanPeriodsPerLoan>;

LoanSchedule ReadLoanSchedule(const AnalysisModel& model, InvestmentLoan loan);
/// Stores a schedule as whole years (rounded).
void StoreLoanSchedule(AnalysisModel& model, InvestmentLoan loan, const LoanSchedule& schedule);

/// The rule after period value `edited` was typed into `schedule` (the value is
/// already there). A cleared value (below 0.5) puts back a default schedule; a value
/// above 40 is a calendar year when years are shown as such; the other periods
/// follow so that the schedule stays a sequence of periods.
void EditLoanPeriod(LoanSchedule& schedule, LoanPeriod edited, YearDisplay display, double purchaseYear);

/// The schedule rebuilt from the type of every year 1..40 (a year without a type is
/// interest only): consecutive runs of one type from year 1, stopping at the first
/// change after a principal-and-interest run, which nothing may follow. A type that
/// comes back after another keeps only its latest run.
void NormaliseLoanSchedule(LoanSchedule& schedule);

/// What the Loan Interest & Type dialog hands over on OK.
struct LoanTermsEntry {
  Percent rateA = 0;
  Percent rateB = 0;
  Money amountA = 0;
  Money amountB = 0;
  LoanSchedule scheduleA{};
  LoanSchedule scheduleB{};
  bool splitRate = false;
  bool capitalisedDeductible = false;
};

/// The dialog's OK: both schedules normalised and stored, the rates, the amounts, the
/// options, the displayed average rate and, in Australia, the loan-cost write-off
/// years cut to the loan's term.
void ApplyLoanInterestAndType(AnalysisModel& model, const LoanTermsEntry& entry);

/// The Advanced Options of the loans: where rent, tax credits, interest and rental
/// expenses go.
struct LoanRouting {
  bool rentDecreasesLoan = false;
  bool taxCreditsDecreaseLoan = false;
  bool interestAddedToLoan = false;
  bool expensesAddedToLoan = false;
};

/// Stores the routing. Interest added to the loan makes loan A capitalised in years
/// 1-40 and clears loan B's periods; otherwise the schedules the dialog holds go back.
void ApplyLoanRouting(AnalysisModel& model, const LoanRouting& routing, const LoanSchedule& heldA,
                      const LoanSchedule& heldB);

// ---------------------------------------------------------------------------
// The Loan Amount dialog: how each cost is paid (cash, equity, loan).

enum class CostLine : int {
  Price = 0,
  Renovations,
  PurchaseCosts,
  Furniture,
  HoldingCosts,
  LoanCosts,
  AdditionalLoan,
  Count
};
inline constexpr int kCostLines = static_cast<int>(CostLine::Count);

enum class LoanAmountColumn { Cash, Equity, Loan };

struct LoanAmountSheet {
  std::array<Money, kCostLines> cash{};
  std::array<Money, kCostLines> loan{};
  std::array<Money, kCostLines> cost{};
  Money equity = 0;  // equity invested, against the price only
  // Totals, rebuilt after every edit.
  Money loanTotal = 0;
  Money cashTotal = 0;  // the cash parts including the loan costs' part
  Money costTotal = 0;  // the costs including the loan costs
};

LoanAmountSheet ReadLoanAmountSheet(const AnalysisModel& model);

/// Checks the value just typed into (line, column) and puts a valid one back with the
/// dialog's message; then the other column of the line follows. Never refuses.
void ValidateLoanAmountEdit(LoanAmountSheet& sheet, CostLine line, LoanAmountColumn column, MessageSink& messages);

/// Rebuilds the loan, the loan costs and the totals from the parts: no loan when the
/// cash covers every cost, else the amount to borrow grossed up for its loan costs.
void RebuildLoanAmountTotals(LoanAmountSheet& sheet, const LoanCostTotals& loanCosts, MessageSink& messages);

/// The dialog's OK: the parts, the equity, the additional loan and the outlay.
void StoreLoanAmountSheet(AnalysisModel& model, const LoanAmountSheet& sheet);

}  // namespace vrx
