#include "projection/projection.h"

#include <cmath>

namespace vrx {
namespace {

// The credit-line option of the Investment Analysis sheet: set while the loan that
// carries the investment is a credit line for all forty years.

// Below this property value a gross yield has no meaning.
constexpr double kSmallestValue = 1e-4;

bool RunsAllYears(const AnalysisModel& m, InvestmentLoan loan, LoanPeriod from, LoanPeriod to) {
  return m.loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, from))] == 1 &&
         m.loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, to))] == kLastYear;
}

}  // namespace

void DeriveSheetFigures(AnalysisModel& m) {
  // The headline rent in the period the sheet shows it: the annual rent as it is, per
  // month or per week, or the first year's rent as a yield on the purchase value.
  const Money annualRent = m.scalar(ScalarSlot::PotentialRent);
  double& headline = m.inv(InvRow::GrossRent, 0);
  if (m.isOn(OptionSlot::RentPerYear)) {
    headline = annualRent;
  } else if (m.isOn(OptionSlot::RentPerMonth)) {
    headline = annualRent / kMonthsPerYear;
  } else if (m.isOn(OptionSlot::RentPercentOfValue)) {
    const Money value = m.inv(InvRow::PropertyValue, 0);
    headline = std::abs(value) < kSmallestValue ? NoValue : m.inv(InvRow::GrossRent, 1) * 100.0 / value;
  } else {
    headline = annualRent / kWeeksPerYear;
  }

  // The sheet's options follow the loan periods: capitalised interest is loan A
  // capitalised throughout; the credit line is the loan with an amount (loan B when
  // both have one) drawn as a credit line throughout.
  m.option(OptionSlot::InterestCapitalised) =
      RunsAllYears(m, InvestmentLoan::A, LoanPeriod::CapitalisedFrom, LoanPeriod::CapitalisedTo) ? 1 : 0;
  const bool hasA = m.scalar(ScalarSlot::LoanAAmount) > 0;
  const bool hasB = m.scalar(ScalarSlot::LoanBAmount) > 0;
  const InvestmentLoan creditLoan = hasB ? InvestmentLoan::B : InvestmentLoan::A;
  m.option(OptionSlot::InvestmentCreditLine) =
      (hasA || hasB) && RunsAllYears(m, creditLoan, LoanPeriod::CreditLineFrom, LoanPeriod::CreditLineTo) ? 1 : 0;

  // The mean non-deductible share of the interest over the forty years.
  YearSeries& nonDeductible = m.proj(ProjRow::NonDeductibleInterestPct);
  double sum = 0;
  for (YearIndex y = 1; y <= kLastYear; ++y) sum += nonDeductible[static_cast<std::size_t>(y)];
  nonDeductible[0] = sum / kLastYear;
}

}  // namespace vrx
