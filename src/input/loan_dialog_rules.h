#pragma once
// The headless rules of the two loan dialogs: Loan Interest & Type (the repayment
// periods of loans A and B, their rates and amounts, where the cash flows go) and
// Loan Amount (how each cost is paid: cash, equity or loan). The dialogs edit working
// copies with these rules and store them on OK; the projection reads what they store.

#include <array>
#include <cstdint>

#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"
#include "projection/loans.h"

namespace vrx {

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
// Whole-loan phases: the sheet view's capitalise and credit-line toggles and the
// Link Options dialog replace every period setting of both loans at once.

/// Both loans' sixteen period settings as the model stores them.
using LoanPhases = std::array<int16_t, kLoanPeriodSettings>;

/// `loan` runs under the phase held by `from` and `to` in years 1-40.
void SetPhase(LoanPhases& phases, InvestmentLoan loan, LoanPeriod from, LoanPeriod to);

/// The years the phase held by `from` and `to` covered become principal-and-interest
/// years (joined to any principal-and-interest years a loan already has), so that the
/// loans keep a repayment type in every year they ran; the phase is cleared.
void ReplacePhaseByPrincipal(LoanPhases& phases, LoanPeriod from, LoanPeriod to);

/// Capitalising the investment interest (option 14). On: loan A is capitalised in
/// years 1-40 and every other period of both loans is cleared, which is what the
/// recalculation reads back as the option being on. Off: the periods `heldBefore`
/// gives are put back when there are any (those held before the interest was
/// capitalised), else the capitalised years become principal-and-interest years.
void CapitaliseInvestmentInterest(AnalysisModel& model, bool on, const LoanPhases* heldBefore = nullptr);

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
