/*
 * Turns what the two loan dialogs edit into model values. A LoanSchedule of doubles is read from
 * one loan's slots of model.loanPeriods, reshaped by EditLoanPeriod after each typed value, made
 * into consecutive runs by NormaliseLoanSchedule and written back as rounded int16 by
 * StoreLoanSchedule; ApplyLoanInterestAndType and ApplyLoanRouting are the OK paths that store
 * schedules together with rates, amounts and options. The phase functions rewrite the sixteen
 * stored settings of both loans directly. For the Loan Amount dialog, a LoanAmountSheet of cash,
 * loan and cost per cost line is read from the model, corrected edit by edit by
 * ValidateLoanAmountEdit, rebalanced by RebuildLoanAmountTotals and stored by
 * StoreLoanAmountSheet, with every correction reported through the MessageSink instead of a
 * refusal.
 */
#include "input/loan_dialog_rules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace vrx {

// ---------------------------------------------------------------------------
// The Loan Interest & Type dialog.

namespace {

// The default principal-and-interest term the period rules put in place, years.
constexpr int kDefaultPrincipalYears = 25;

// The LoanPeriod value is the index into the schedule, so this returns the slot itself for reading
// or writing.
double& At(LoanSchedule& s, LoanPeriod p) { return s[static_cast<size_t>(p)]; }

// PeriodOf gives the two places a repayment type occupies; both are written together so a period's
// start and end never come from different calls.
void SetPeriod(LoanSchedule& s, RepaymentType type, double from, double to) {
  const PeriodPlaces p = PeriodOf(type);
  At(s, p.from) = from;
  At(s, p.to) = to;
}
void ClearPeriod(LoanSchedule& s, RepaymentType type) { SetPeriod(s, type, 0, 0); }

}  // namespace

// Copies this loan's eight values out of the shared array of both loans, with LoanPeriodIndex
// choosing the loan's slot for each period.
LoanSchedule ReadLoanSchedule(const AnalysisModel& model, InvestmentLoan loan) {
  LoanSchedule s{};
  for (int p = 0; p < kLoanPeriodsPerLoan; ++p)
    s[static_cast<size_t>(p)] = model.loanPeriods[static_cast<size_t>(LoanPeriodIndex(loan, static_cast<LoanPeriod>(p)))];
  return s;
}

void StoreLoanSchedule(AnalysisModel& model, InvestmentLoan loan, const LoanSchedule& schedule) {
  for (int p = 0; p < kLoanPeriodsPerLoan; ++p) {
    const double v = schedule[static_cast<size_t>(p)];
    // A non-finite value stores as 0 (cleared); any other value is rounded and clamped to the
    // int16 range so the cast cannot overflow, e.g. 40000 stores 32767.
    const double whole = std::isfinite(v) ? std::clamp(nearest(v), -32768.0, 32767.0) : 0.0;
    model.loanPeriods[static_cast<size_t>(LoanPeriodIndex(loan, static_cast<LoanPeriod>(p)))] =
        static_cast<int16_t>(whole);
  }
}

void EditLoanPeriod(LoanSchedule& s, LoanPeriod edited, YearDisplay display, double purchaseYear) {
  const bool principalValue = edited == LoanPeriod::PrincipalFrom || edited == LoanPeriod::PrincipalTo;
  double v = At(s, edited);
  // Written as a negation so that NaN also counts as cleared.
  if (!(v >= 0.5)) {
    // A cleared value puts a default schedule back: clearing the principal-and-
    // interest period leaves an interest-only loan, clearing any other one a
    // principal-and-interest loan of 25 years.
    if (principalValue) {
      SetPeriod(s, RepaymentType::InterestOnly, 1, kLastYear);
      ClearPeriod(s, RepaymentType::PrincipalAndInterest);
    } else {
      ClearPeriod(s, RepaymentType::InterestOnly);
      SetPeriod(s, RepaymentType::PrincipalAndInterest, 1, kDefaultPrincipalYears);
    }
    ClearPeriod(s, RepaymentType::Capitalised);
    ClearPeriod(s, RepaymentType::CreditLine);
    return;
  }
  // Only with calendar display is a value above the last year turned into a projection year;
  // otherwise it is just clamped, so 55 becomes the last year. A calendar year before the purchase
  // gives zero or less and is clamped to 1 below.
  if (v > kLastYear && display == YearDisplay::Calendar) v -= purchaseYear;
  // A calendar year before the purchase means the first year.
  v = std::clamp(nearest(v), 1.0, static_cast<double>(kLastYear));
  // The cleaned value goes back before the other periods are read, so the reads below and the
  // references piFrom and piTo see it.
  At(s, edited) = v;

  const double ioTo = At(s, LoanPeriod::InterestOnlyTo);
  const double capTo = At(s, LoanPeriod::CapitalisedTo);
  const double clTo = At(s, LoanPeriod::CreditLineTo);
  double& piFrom = At(s, LoanPeriod::PrincipalFrom);
  double& piTo = At(s, LoanPeriod::PrincipalTo);
  switch (edited) {
    // A period that starts runs to the end of the projection, after the others.
    case LoanPeriod::InterestOnlyFrom:
      // The start typed into this field is replaced: the period begins the year after the later of
      // the capitalised and credit-line ends, e.g. capTo 5 and clTo 0 give interest only 6 to the
      // last year, and principal and interest is removed.
      SetPeriod(s, RepaymentType::InterestOnly, std::max(clTo, capTo) + 1, kLastYear);
      ClearPeriod(s, RepaymentType::PrincipalAndInterest);
      break;
    case LoanPeriod::CapitalisedFrom:
      SetPeriod(s, RepaymentType::Capitalised, std::max(clTo, ioTo) + 1, kLastYear);
      ClearPeriod(s, RepaymentType::PrincipalAndInterest);
      break;
    case LoanPeriod::CreditLineFrom:
      SetPeriod(s, RepaymentType::CreditLine, std::max(capTo, ioTo) + 1, kLastYear);
      ClearPeriod(s, RepaymentType::PrincipalAndInterest);
      break;
    case LoanPeriod::PrincipalFrom:
      // Principal and interest from year 1 makes the whole loan principal and interest; an empty
      // end gets the default 25-year term.
      if (v == 1) {
        if (piTo < 0.5) piTo = kDefaultPrincipalYears;
        ClearPeriod(s, RepaymentType::InterestOnly);
        ClearPeriod(s, RepaymentType::Capitalised);
        ClearPeriod(s, RepaymentType::CreditLine);
      } else if (piFrom >= piTo) {
        // A start at or after the end pushes the end to a full default term, capped at the last
        // year: from 5 gives to 29, from 20 gives to 40.
        piTo = std::min<double>(kLastYear, piFrom + kDefaultPrincipalYears - 1);
      }
      break;
    case LoanPeriod::PrincipalTo:
      // An end at or before the start makes the loan principal and interest from year 1 and drops
      // every other period.
      if (piFrom >= piTo) {
        ClearPeriod(s, RepaymentType::InterestOnly);
        piFrom = 1;
        ClearPeriod(s, RepaymentType::Capitalised);
        ClearPeriod(s, RepaymentType::CreditLine);
      }
      break;
    case LoanPeriod::InterestOnlyTo:
    case LoanPeriod::CapitalisedTo:
    case LoanPeriod::CreditLineTo: {
      // Principal and interest follows the last of the other periods.
      const double last = std::max({clTo, capTo, ioTo});
      // Runs only while the last other period ends before the last year: ioTo 5 gives principal
      // and interest 6 to 30, ioTo 20 gives 21 to 40.
      if (last < kLastYear) {
        SetPeriod(s, RepaymentType::PrincipalAndInterest, std::min<double>(kLastYear, last + 1),
                  std::min<double>(kLastYear, last + kDefaultPrincipalYears));
      }
      break;
    }
    case LoanPeriod::Count:
      break;
  }
}

void NormaliseLoanSchedule(LoanSchedule& s) {
  // Indexed by year, so slot 0 is never written and keeps its default value.
  std::array<RepaymentType, kYearCount> types{};
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    const RepaymentType t = TypeInYear(s, y);
    types[static_cast<size_t>(y)] = t == RepaymentType::None ? RepaymentType::InterestOnly : t;
  }
  // The schedule is emptied first so that a type with no run below ends up as 0 to 0.
  s.fill(0);
  for (YearIndex from = 1; from <= kLastYear;) {
    const RepaymentType t = types[static_cast<size_t>(from)];
    YearIndex to = from;
    while (to < kLastYear && types[static_cast<size_t>(to + 1)] == t) ++to;
    SetPeriod(s, t, from, to);
    // Nothing follows a principal-and-interest period: the loan is repaid by its end.
    if (t == RepaymentType::PrincipalAndInterest) break;
    from = to + 1;
  }
}

void ApplyLoanInterestAndType(AnalysisModel& m, const LoanTermsEntry& entry) {
  // Working copies, so the entry the dialog handed over is not changed by normalising.
  LoanSchedule a = entry.scheduleA;
  LoanSchedule b = entry.scheduleB;
  NormaliseLoanSchedule(a);
  NormaliseLoanSchedule(b);
  StoreLoanSchedule(m, InvestmentLoan::A, a);
  StoreLoanSchedule(m, InvestmentLoan::B, b);

  // A changed headline rate is the rate of every year; an unchanged one leaves rates
  // that vary by year as they are (the recalculation averages them again).
  const std::pair<InvRow, Percent> headlineRates[] = {{InvRow::LoanARate, entry.rateA},
                                                      {InvRow::LoanBRate, entry.rateB}};
  for (const auto& [row, rate] : headlineRates) {
    YearSeries& rates = m.inv(row);
    // Compared with the year-0 rate only; a NaN stored rate also fails the test and is
    // overwritten.
    if (!(std::fabs(rates[0] - rate) < 1e-9)) rates.fill(rate);
  }
  m.scalar(ScalarSlot::LoanAAmount) = entry.amountA;
  m.scalar(ScalarSlot::LoanBAmount) = entry.amountB;
  m.option(OptionSlot::SplitRate) = entry.splitRate ? 1 : 0;
  m.option(OptionSlot::CapitalisedInterestDeductible) = entry.capitalisedDeductible ? 1 : 0;
  // With a split rate the two rates add up; otherwise they are averaged by amount, e.g. 5% on
  // 300000 and 7% on 100000 give 2200000 / 400000 = 5.5. The divisor of at least 1 keeps two zero
  // amounts from dividing by zero.
  m.inv(InvRow::LoanInterest, 0) = entry.splitRate ? entry.rateA + entry.rateB
                                                   : (entry.rateB * entry.amountB + entry.rateA * entry.amountA) /
                                                         std::max(1.0, entry.amountA + entry.amountB);

  // Reads the normalised schedules a and b, not the model: each end is the later of the two
  // loans', and the result is the largest of the principal-and-interest end capped at
  // kMaxLoanCostWriteOffYears and each other period's end capped at the years set. With five years
  // set and only interest only to year 3 on either loan, the result is 3.
  if (m.country == Country::Australia) {
    // Australian loan costs are written off over five years, or over the loan's term
    // when that is shorter than the years set.
    const double yearsSet = nearest(m.scalar(ScalarSlot::LoanCostYears));
    auto lastOf = [&](LoanPeriod p) { return std::max(At(a, p), At(b, p)); };
    m.scalar(ScalarSlot::LoanCostYears) = std::max(
        {std::min<double>(kMaxLoanCostWriteOffYears, lastOf(LoanPeriod::PrincipalTo)),
         std::min(yearsSet, lastOf(LoanPeriod::InterestOnlyTo)), std::min(yearsSet, lastOf(LoanPeriod::CreditLineTo)),
         std::min(yearsSet, lastOf(LoanPeriod::CapitalisedTo))});
  }
}

void ApplyLoanRouting(AnalysisModel& m, const LoanRouting& routing, const LoanSchedule& heldA,
                      const LoanSchedule& heldB) {
  // Each routing choice is stored as 1 or 0.
  m.option(OptionSlot::RentDecreasesLoan) = routing.rentDecreasesLoan ? 1 : 0;
  m.option(OptionSlot::TaxCreditsDecreaseLoan) = routing.taxCreditsDecreaseLoan ? 1 : 0;
  m.option(OptionSlot::InterestCapitalised) = routing.interestAddedToLoan ? 1 : 0;
  m.option(OptionSlot::ExpensesAddedToLoan) = routing.expensesAddedToLoan ? 1 : 0;
  // Interest added to the loan ignores the held schedules: loan A is capitalised in every year and
  // loan B stores all zeros.
  if (routing.interestAddedToLoan) {
    LoanSchedule capitalised{};
    SetPeriod(capitalised, RepaymentType::Capitalised, 1, kLastYear);
    StoreLoanSchedule(m, InvestmentLoan::A, capitalised);
    StoreLoanSchedule(m, InvestmentLoan::B, LoanSchedule{});
  } else {
    // The held schedules are stored as they are, without NormaliseLoanSchedule.
    StoreLoanSchedule(m, InvestmentLoan::A, heldA);
    StoreLoanSchedule(m, InvestmentLoan::B, heldB);
  }
}

// ---------------------------------------------------------------------------
// Whole-loan phases.

namespace {
// A reference into the combined array of both loans, so writes through it change the phases in
// place.
int16_t& PhaseAt(LoanPhases& phases, InvestmentLoan loan, LoanPeriod period) {
  return phases[static_cast<size_t>(LoanPeriodIndex(loan, period))];
}
}  // namespace

// Only the two settings of this phase are written; every other setting keeps its value, so a
// caller wanting the phase alone must start from a cleared array.
void SetPhase(LoanPhases& phases, InvestmentLoan loan, LoanPeriod from, LoanPeriod to) {
  PhaseAt(phases, loan, from) = 1;
  PhaseAt(phases, loan, to) = static_cast<int16_t>(kLastYear);
}

void ReplacePhaseByPrincipal(LoanPhases& phases, LoanPeriod from, LoanPeriod to) {
  for (InvestmentLoan loan : {InvestmentLoan::A, InvestmentLoan::B}) {
    int16_t& first = PhaseAt(phases, loan, from);
    int16_t& last = PhaseAt(phases, loan, to);
    // A loan that does not run under the phase is left alone.
    if (first == 0 && last == 0) continue;
    int16_t& principalFirst = PhaseAt(phases, loan, LoanPeriod::PrincipalFrom);
    int16_t& principalLast = PhaseAt(phases, loan, LoanPeriod::PrincipalTo);
    // With no principal-and-interest years the phase's years are taken over as they are; otherwise
    // the two ranges are joined end to end, e.g. principal and interest 10-40 with a phase of 1-9
    // becomes 1-40.
    if (principalFirst == 0 && principalLast == 0) {
      principalFirst = first;
      principalLast = last;
    } else {
      principalFirst = std::min(principalFirst, first);
      principalLast = std::max(principalLast, last);
    }
    first = 0;
    last = 0;
  }
}

void CapitaliseInvestmentInterest(AnalysisModel& model, bool on, const LoanPhases* heldBefore) {
  if (on) {
    // Starting from a zeroed array is what clears every other period of both loans.
    LoanPhases capitalised{};
    SetPhase(capitalised, InvestmentLoan::A, LoanPeriod::CapitalisedFrom, LoanPeriod::CapitalisedTo);
    model.loanPeriods = capitalised;
  } else if (heldBefore != nullptr) {
    // The held phases replace all sixteen settings, loan B's included.
    model.loanPeriods = *heldBefore;
  } else {
    ReplacePhaseByPrincipal(model.loanPeriods, LoanPeriod::CapitalisedFrom, LoanPeriod::CapitalisedTo);
  }
  // The option follows `on` on every path, whichever way the periods were set.
  model.option(OptionSlot::InterestCapitalised) = on ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The Loan Amount dialog.

namespace {

// The lines a cash outlay can pay; loan costs are summed separately and the additional loan is
// neither cash nor an outlay line.
constexpr std::array<CostLine, 5> kCostLinesPaidByOutlay = {
    CostLine::Price, CostLine::Renovations, CostLine::PurchaseCosts, CostLine::Furniture, CostLine::HoldingCosts};

constexpr size_t Line(CostLine line) { return static_cast<size_t>(line); }

// How far a typed dialog amount may pass its cost before it is corrected.
constexpr Money kEntryTolerance = 1e-5;

void Inform(MessageSink& messages, const char* text) { messages.show(MessageKind::Information, text); }

// Totals are the loan costs line plus the five outlay lines; the additional loan and loanTotal are
// not part of them.
void ComputeSheetTotals(LoanAmountSheet& sheet) {
  sheet.cashTotal = sheet.cash[Line(CostLine::LoanCosts)];
  sheet.costTotal = sheet.cost[Line(CostLine::LoanCosts)];
  for (CostLine line : kCostLinesPaidByOutlay) {
    sheet.cashTotal += sheet.cash[Line(line)];
    sheet.costTotal += sheet.cost[Line(line)];
  }
}

}  // namespace

LoanAmountSheet ReadLoanAmountSheet(const AnalysisModel& m) {
  LoanAmountSheet sheet;
  auto set = [&sheet](CostLine line, Money cash, Money loan, Money cost) {
    sheet.cash[Line(line)] = cash;
    sheet.loan[Line(line)] = loan;
    sheet.cost[Line(line)] = cost;
  };
  set(CostLine::Price, m.scalar(ScalarSlot::OutlayToPrice), m.scalar(ScalarSlot::LoanForPrice),
      m.scalar(ScalarSlot::PurchasePrice));
  set(CostLine::Renovations, m.scalar(ScalarSlot::OutlayToRenovations), m.scalar(ScalarSlot::LoanForRenovations),
      m.scalar(ScalarSlot::Renovations));
  set(CostLine::PurchaseCosts, m.scalar(ScalarSlot::OutlayToPurchaseCosts), m.scalar(ScalarSlot::LoanForPurchaseCosts),
      m.inv(InvRow::PurchaseCosts, 0));
  set(CostLine::Furniture, m.scalar(ScalarSlot::FurnitureFromOutlay), m.scalar(ScalarSlot::FurnitureFromLoan),
      m.scalar(ScalarSlot::FurnitureCost));
  set(CostLine::HoldingCosts, m.scalar(ScalarSlot::HoldingCostsFromOutlay), m.scalar(ScalarSlot::HoldingCostsFromLoan),
      m.scalar(ScalarSlot::HoldingCostsTotal));
  set(CostLine::LoanCosts, m.scalar(ScalarSlot::OutlayToLoanCosts), m.scalar(ScalarSlot::LoanCostsFinanced),
      m.inv(InvRow::LoanCosts, 0));
  set(CostLine::AdditionalLoan, 0, m.scalar(ScalarSlot::AdditionalLoan), m.scalar(ScalarSlot::AdditionalLoan));
  sheet.equity = m.scalar(ScalarSlot::EquityInvested);
  sheet.loanTotal = m.inv(InvRow::LoanAmount, 0);
  // Only the cash and cost totals are derived here; loanTotal is the model's stored loan amount.
  ComputeSheetTotals(sheet);
  return sheet;
}

void ValidateLoanAmountEdit(LoanAmountSheet& sheet, CostLine line, LoanAmountColumn column, MessageSink& messages) {
  const size_t i = Line(line);
  Money& cash = sheet.cash[i];
  Money& loan = sheet.loan[i];
  const Money cost = sheet.cost[i];
  Money& additional = sheet.loan[Line(CostLine::AdditionalLoan)];
  const bool outlayLine = line == CostLine::Renovations || line == CostLine::PurchaseCosts ||
                          line == CostLine::Furniture || line == CostLine::HoldingCosts;

  // A LoanCosts line matches no branch in the Cash or Loan column, so its typed value stands until
  // RebuildLoanAmountTotals.
  switch (column) {
    case LoanAmountColumn::Cash:
      // For the price, cash plus equity may not pass the cost: cost 500000, equity 50000 and cash
      // typed as 480000 give cash 450000 and loan 0.
      if (line == CostLine::Price) {
        if (cash < 0) {
          cash = 0;
          Inform(messages, "No negative investments!");
        } else if (cash + sheet.equity > cost + kEntryTolerance) {
          cash = cost - sheet.equity;
          Inform(messages, "Investment > cost! - refer to Property Value dialog");
        }
        loan = cost - cash - sheet.equity;
      } else if (outlayLine) {
        // The other outlay lines carry no equity, so cash is bounded by the cost alone.
        if (cash < 0) {
          cash = 0;
          Inform(messages, "No negative outlays!");
        } else if (cash > cost + kEntryTolerance) {
          cash = cost;
          Inform(messages, line == CostLine::PurchaseCosts ? "Outlay > cost! - refer to Purchase Costs dialog"
                                                           : "Outlay > cost! - refer to Property Value dialog");
        }
        // The loan takes whatever the cash leaves of the cost, so cash plus loan always equals the
        // cost here.
        loan = cost - cash;
      }
      break;
    case LoanAmountColumn::Loan:
      if (line == CostLine::Price || outlayLine) {
        // The equity invested is already put against the price: the loan can only
        // pay the rest of it, so that the cash toward the price is never negative.
        const Money borrowable = line == CostLine::Price ? cost - sheet.equity : cost;
        if (loan < 0) {
          loan = 0;
          Inform(messages, "No negative loans!");
        } else if (loan > borrowable + kEntryTolerance) {
          // Borrowing more than the cost is borrowing on top of it.
          additional += loan - borrowable;
          // The additional line's cost is kept equal to its loan: cost 20000 with a loan typed as
          // 25000 adds 5000 to the additional loan and leaves loan 20000, cash 0.
          sheet.cost[Line(CostLine::AdditionalLoan)] = additional;
          loan = borrowable;
          Inform(messages, line == CostLine::Price ? "Loan > cost! Additional loan monies assumed"
                                                   : "Loan > cost! Additional monies assumed");
        }
        // Cash is recomputed last, after the loan has been bounded.
        cash = line == CostLine::Price ? cost - loan - sheet.equity : cost - loan;
      } else if (line == CostLine::AdditionalLoan) {
        // Typing the additional loan directly makes its cost follow it.
        sheet.cost[i] = loan;
      }
      break;
    // Equity touches only the price line: it is bounded so that equity plus the price's cash stays
    // within the price, and the price's loan takes the rest.
    case LoanAmountColumn::Equity: {
      const size_t price = Line(CostLine::Price);
      if (sheet.equity < 0) {
        sheet.equity = 0;
        Inform(messages, "No negative equity!");
      } else if (sheet.equity + sheet.cash[price] > sheet.cost[price] + kEntryTolerance) {
        sheet.equity = sheet.cost[price] - sheet.cash[price];
        Inform(messages, "Investment > cost! - refer to Property Value dialog");
      }
      sheet.loan[price] = sheet.cost[price] - sheet.cash[price] - sheet.equity;
      break;
    }
  }
}

void RebuildLoanAmountTotals(LoanAmountSheet& sheet, const LoanCostTotals& loanCosts, MessageSink& messages) {
  Money cashParts = 0;
  Money costs = 0;
  for (CostLine line : kCostLinesPaidByOutlay) {
    cashParts += sheet.cash[Line(line)];
    costs += sheet.cost[Line(line)];
  }
  const size_t lc = Line(CostLine::LoanCosts);
  const size_t additional = Line(CostLine::AdditionalLoan);
  // The additional loan counts as a cost to be financed, because it is borrowed on top of the
  // costs.
  const Money needed = costs + sheet.loan[additional];

  // When cash and equity cover everything, each outlay line becomes fully cash (the price less the
  // equity) and every loan, loan cost and the additional loan are zeroed.
  if (cashParts + sheet.equity + sheet.cash[lc] >= needed) {
    Inform(messages, "Your entry means that cash exceeds costs\nHence no loan or loan costs.");
    for (CostLine line : kCostLinesPaidByOutlay) sheet.cash[Line(line)] = sheet.cost[Line(line)];
    sheet.cash[Line(CostLine::Price)] -= sheet.equity;
    sheet.loan.fill(0);
    sheet.cash[lc] = 0;
    sheet.cost[lc] = 0;
    sheet.cost[additional] = 0;
    sheet.loanTotal = 0;
  } else {
    // The cash already put toward the loan costs is not subtracted here; the branches below
    // account for it.
    const Money borrowed = needed - cashParts - sheet.equity;
    // Loan costs are a percentage of the borrowed amount plus fixed amounts: 400000 at 1% plus 600
    // gives 4600.
    const Money costsOfBorrowed = borrowed * loanCosts.percentOfLoan / 100.0 + loanCosts.amounts;
    // Cash above the whole loan cost is cut to it; the loan is then just the borrowed amount,
    // since no loan cost needs financing.
    if (sheet.cash[lc] > costsOfBorrowed + kEntryTolerance) {
      sheet.cash[lc] = costsOfBorrowed;
      Inform(messages,
             "Your entry lowered the total\nloan and thus the loan costs.\nYour loan cost outlay has been\nadjusted "
             "accordingly.");
      sheet.loanTotal = borrowed;
      sheet.cost[lc] = costsOfBorrowed;
    } else if (const auto grossed =
                   GrossUpForLoanCosts(borrowed - sheet.cash[lc], loanCosts.amounts, loanCosts.percentOfLoan)) {
      sheet.loanTotal = grossed->loan;
      sheet.cost[lc] = grossed->loanCosts;
    } else {
      Inform(messages, kLoanCostPercentTooHigh);
    }
    // The financed part of the loan costs is whatever the cash part does not pay.
    sheet.loan[lc] = sheet.cost[lc] - sheet.cash[lc];
  }
  // Totals are rebuilt last so they reflect every correction above.
  ComputeSheetTotals(sheet);
}

void StoreLoanAmountSheet(AnalysisModel& m, const LoanAmountSheet& sheet) {
  m.scalar(ScalarSlot::OutlayToPrice) = sheet.cash[Line(CostLine::Price)];
  m.scalar(ScalarSlot::OutlayToRenovations) = sheet.cash[Line(CostLine::Renovations)];
  m.scalar(ScalarSlot::OutlayToPurchaseCosts) = sheet.cash[Line(CostLine::PurchaseCosts)];
  m.scalar(ScalarSlot::FurnitureFromOutlay) = sheet.cash[Line(CostLine::Furniture)];
  m.scalar(ScalarSlot::HoldingCostsFromOutlay) = sheet.cash[Line(CostLine::HoldingCosts)];
  m.scalar(ScalarSlot::OutlayToLoanCosts) = sheet.cash[Line(CostLine::LoanCosts)];
  m.scalar(ScalarSlot::LoanForPrice) = sheet.loan[Line(CostLine::Price)];
  m.scalar(ScalarSlot::LoanForRenovations) = sheet.loan[Line(CostLine::Renovations)];
  m.scalar(ScalarSlot::LoanForPurchaseCosts) = sheet.loan[Line(CostLine::PurchaseCosts)];
  m.scalar(ScalarSlot::FurnitureFromLoan) = sheet.loan[Line(CostLine::Furniture)];
  m.scalar(ScalarSlot::HoldingCostsFromLoan) = sheet.loan[Line(CostLine::HoldingCosts)];
  m.scalar(ScalarSlot::LoanCostsFinanced) = sheet.loan[Line(CostLine::LoanCosts)];
  m.scalar(ScalarSlot::AdditionalLoan) = sheet.loan[Line(CostLine::AdditionalLoan)];
  m.scalar(ScalarSlot::EquityInvested) = sheet.equity;
  // The investment is the equity plus all cash, the loan costs' cash part included.
  m.inv(InvRow::Investments, 0) = sheet.equity + sheet.cashTotal;
}

}  // namespace vrx
