#pragma once
// Financing the property under review: the outlay spread over the costs, the loan
// grossed up for the loan costs it carries, loan A and loan B, the repayment type of
// each year, the household budget that feeds a credit line, and the loan-cost rules.
// The rules of the loan dialogs built on these are in the input module.
//
// The yearly simulation itself runs as steps of the recalculation (see steps.h); this
// header is what other modules call.

#include <array>
#include <cstddef>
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

/// The seven cost items of a home-loan refinance, each entered as an amount or as a
/// percentage of the new loan (kRefinanceItems of them, model.h).
struct RefinanceItems {
  std::array<Money, kRefinanceItems> amounts{};
  std::array<Percent, kRefinanceItems> percents{};
  std::array<bool, kRefinanceItems> byAmount{};
};
/// The items as the document holds them (scalars 180-186, 187-193 and the per-item
/// choice), and writing them back.
RefinanceItems StoredRefinanceItems(const AnalysisModel& model);
void StoreRefinanceItems(AnalysisModel& model, const RefinanceItems& items);
/// The refinance of `amountOwing`: the new loan pays what is owed and its own costs
/// (GrossUpForLoanCosts with the amount items as fixed costs). On success each item is
/// brought in line with the new loan: an amount item gets its percentage of it, a
/// percentage item its amount. Refused (no value, items untouched) when the
/// percentages reach 100; nothing owed costs nothing.
[[nodiscard]] std::optional<GrossedUpLoan> RefinanceLoan(Money amountOwing, RefinanceItems& items);

/// The purchase loan-cost items split by how they are entered.
struct LoanCostTotals {
  Money amounts = 0;          // items entered as amounts
  Percent percentOfLoan = 0;  // items entered as percentages of the loan
};
LoanCostTotals PurchaseLoanCostTotals(const AnalysisModel& model);

enum class LoanCostBasis { PercentOfLoan = 0, Amount = 1 };
inline constexpr int kLoanCostItems = 9;

/// The loan costs of a purchase are written off over at most five years.
inline constexpr int kMaxLoanCostWriteOffYears = 5;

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

/// The two period values (first and last year) that hold a repayment type's years;
/// a loan without a type is interest only.
struct PeriodPlaces {
  LoanPeriod from;
  LoanPeriod to;
};
constexpr PeriodPlaces PeriodOf(RepaymentType type) {
  switch (type) {
    case RepaymentType::PrincipalAndInterest:
      return {LoanPeriod::PrincipalFrom, LoanPeriod::PrincipalTo};
    case RepaymentType::Capitalised:
      return {LoanPeriod::CapitalisedFrom, LoanPeriod::CapitalisedTo};
    case RepaymentType::CreditLine:
      return {LoanPeriod::CreditLineFrom, LoanPeriod::CreditLineTo};
    case RepaymentType::InterestOnly:
    case RepaymentType::None:
      break;
  }
  return {LoanPeriod::InterestOnlyFrom, LoanPeriod::InterestOnlyTo};
}

/// The type of year y under one loan's eight period values (stored or being edited),
/// by precedence: interest only, principal and interest, credit line, capitalised;
/// None outside them all.
template <typename Value>
RepaymentType TypeInYear(const std::array<Value, kLoanPeriodsPerLoan>& periods, YearIndex y) {
  constexpr std::array<RepaymentType, 4> kPrecedence = {RepaymentType::InterestOnly,
                                                        RepaymentType::PrincipalAndInterest, RepaymentType::CreditLine,
                                                        RepaymentType::Capitalised};
  for (RepaymentType type : kPrecedence) {
    const PeriodPlaces p = PeriodOf(type);
    if (periods[static_cast<std::size_t>(p.from)] <= y && y <= periods[static_cast<std::size_t>(p.to)]) return type;
  }
  return RepaymentType::None;
}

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
/// 1200; at 0 % simply amount / (12 * W). 0 when less than 1e-5 is owed; NoValue when
/// the payment is below 1e-5 or does not cover the interest, or the rate is negative.
double YearsToRepay(Money amountOwing, Percent rate, Money monthlyPayment);

/// The home-loan payments of year y when `yearsLeft` years of monthly payments of
/// `monthlyPayment` remain: years up to floor(V) pay twelve, year floor(V) + 1 pays the
/// months of the part-year, later years nothing (a whole V ends with a full year).
/// NoValue or more than 40 years: twelve payments in every year.
Money HomeLoanPaymentsOfYear(double yearsLeft, Money monthlyPayment, YearIndex y);

}  // namespace vrx
