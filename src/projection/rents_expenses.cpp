// Rents, rental expenses, yields, living expenses and the home value by year.

#include <algorithm>
#include <cmath>

#include "model/series.h"
#include "projection/steps.h"

namespace vrx::steps {

namespace {

// The first indexed year of a series, as stored in its option, kept to 1..40.
int FirstIndexedYear(const AnalysisModel& m, OptionSlot slot) { return std::clamp<int>(m.option(slot), 1, kLastYear); }


// Declared ahead so that ProjectRentalExpenses can call it before its definition further down in
// this file.
void ProjectExpenseRows(ProjectionRun& run, ProjRow indexedRow, ProjRow fixedRow);

}  // namespace

// Sums the annual amounts of the living expense list into the total scalar and into year 1. Unless
// indexing is switched off, each later year grows by the previous year's inflation rate, starting
// from the first indexed year. Years before that are not written here. For example, a total of
// 20,000 at 3 % gives 20,600 for the next year.
void ProjectLivingExpenses(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  Money total = 0;
  for (const CExpItem& item : m.livingExpenseList) total += item.annualAmount;
  m.scalar(ScalarSlot::TotalLivingExpenses) = total;
  YearSeries& living = m.proj(ProjRow::LivingExpenses);
  living[1] = total;
  if (m.isOn(OptionSlot::LivingNotIndexed)) return;
  for (YearIndex y = FirstIndexedYear(m, OptionSlot::LivingIndexFrom); y < kLastYear; ++y) {
    living[y + 1] = living[y] * (1.0 + m.proj(ProjRow::LivingExpenseInflation, y) / 100.0);
    // On overflow the year is warned about and set to 0, and indexing stops there.
    if (!std::isfinite(living[y + 1])) {
      run.warnWithinHorizon(y, "Inflation rate too high!");
      living[y + 1] = 0;
      break;
    }
  }
}

// Year 0 comes from the home loan's home value, and each year y grows by year y's rate. For
// example, 500,000 at 4 % gives 520,000 in year 1.
void ProjectHomeValue(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  YearSeries& home = m.proj(ProjRow::HomeValue);
  home[0] = m.homeLoan(HomeLoanSlot::HomeValue);
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    home[y] = home[y - 1] * (1.0 + m.proj(ProjRow::HomeGrowth, y) / 100.0);
    if (!std::isfinite(home[y])) {
      run.warnWithinHorizon(y, "Home growth rate too high!");
      // From the overflowing year to the end of the row every value becomes 0.
      std::fill(home.begin() + y, home.end(), 0.0);
      break;
    }
  }
}

// Needs ProjectRentalExpenses to run after it, since that step reads year 1 of the market rent row
// written below.
void ProjectRents(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  const bool nras = m.isOn(OptionSlot::Nras);
  YearSeries& rent = m.inv(InvRow::GrossRent);
  YearSeries& marketRent = m.proj(ProjRow::MarketRent);
  YearSeries& nrasRent = m.proj(ProjRow::NrasRent);
  const double discount = m.scalar(ScalarSlot::NrasDiscountPct);
  const double nrasYears = m.scalar(ScalarSlot::NrasYearsLeft);

  // The entered rents of the case live in its rent row; the working slots follow the case.
  if (nras) {
    m.scalar(ScalarSlot::PotentialRent) = m.scalar(ScalarSlot::NrasPotentialRent);
    m.scalar(ScalarSlot::Vacancy) = m.scalar(ScalarSlot::NrasVacancy);
    // The stored rents of the active case fill years 1..40 of the gross rent row; year 1 is then
    // replaced by the vacancy-adjusted potential rent.
    std::copy(nrasRent.begin() + 1, nrasRent.end(), rent.begin() + 1);
  } else {
    m.scalar(ScalarSlot::PotentialRent) = m.scalar(ScalarSlot::MarketPotentialRent);
    m.scalar(ScalarSlot::Vacancy) = m.scalar(ScalarSlot::MarketVacancy);
    std::copy(marketRent.begin() + 1, marketRent.end(), rent.begin() + 1);
  }
  const double vacancy = m.scalar(ScalarSlot::Vacancy);
  // For example, a potential rent of 26,000 at 4 % vacancy gives 24,960, and the weekly rent is
  // 500.
  rent[1] = (1.0 - vacancy / 100.0) * m.scalar(ScalarSlot::PotentialRent);
  m.scalar(ScalarSlot::WeeklyRent) = m.scalar(ScalarSlot::PotentialRent) / 52.0;

  if (!m.isOn(OptionSlot::RentsNotIndexed)) {
    // The loop stops at kLastYear - 1 because it writes year y + 1.
    for (YearIndex y = FirstIndexedYear(m, OptionSlot::RentIndexFrom); y < kLastYear; ++y) {
      rent[y + 1] = rent[y] * (1.0 + m.proj(ProjRow::RentGrowth, y) / 100.0);
      // An NRAS rent returns to the market level after the last incentive year.
      if (nras && y == std::trunc(nrasYears) && discount < 100) rent[y + 1] *= 100.0 / (100.0 - discount);
      if (!std::isfinite(rent[y + 1])) {
        run.warnWithinHorizon(y, "Inflation rate too high!");
        rent[y + 1] = 0;
        break;
      }
    }
  }

  const double ownership = m.scalar(ScalarSlot::OwnershipShare);
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    // The ownership share is a percentage. At 60 %, a rent of 24,960 splits into 14,976 for the
    // investor and 9,984 for the partner.
    m.taxWork(TaxWorkRow::InvestorRent, y) = ownership * rent[y] / 100.0;
    m.taxWork(TaxWorkRow::PartnerRent, y) = rent[y] - m.taxWork(TaxWorkRow::InvestorRent, y);
  }

  // The rent of the other case, kept for the comparison of the two, and the NRAS
  // incentive within its years.
  YearSeries& incentive = m.proj(ProjRow::NrasIncentive);
  YearSeries& incentive2 = m.proj(ProjRow::NrasIncentive2);
  // Year 0 gets its quarter and three-quarter splits here, because the loop below starts at year
  // 1.
  m.proj(ProjRow::NrasIncentive25, 0) = 0.25 * incentive[0];
  m.proj(ProjRow::NrasIncentive75, 0) = 0.75 * incentive[0];
  const double otherVacancy = nras ? m.scalar(ScalarSlot::MarketVacancy) : m.scalar(ScalarSlot::NrasVacancy);
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    const double e = rent[y];
    // f grosses the rent back up to before vacancy. At 100 % vacancy that division is by zero, so
    // the rent itself is used.
    const double f = vacancy == 100 ? e : e / (1.0 - vacancy / 100.0);
    const bool withinNras = y <= nrasYears;
    if (!nras) {
      marketRent[y] = e;
      // For example, a market rent of 24,960 at 4 % vacancy gives f = 26,000. With a 20 % discount
      // and 5 % NRAS vacancy this gives 0.8 × 26,000 × 0.95 = 19,760.
      nrasRent[y] = withinNras ? (1.0 - discount / 100.0) * f * (1.0 - otherVacancy / 100.0) : e;
    } else {
      nrasRent[y] = e;
      // A 100 % discount would divide by zero, so the NRAS rent stands in as the market rent.
      marketRent[y] = (discount == 100 || !withinNras) ? e : f / (1.0 - discount / 100.0) * (1.0 - otherVacancy / 100.0);
    }
    if (nras && withinNras) {
      // Only year y's growth rate is used, raised to y - 1. At 3 % in year 3 the base incentive is
      // multiplied by 1.0609.
      const double index = std::pow(1.0 + m.proj(ProjRow::RentGrowth, y) / 100.0, y - 1);
      incentive[y] = index * incentive[0];
      incentive2[y] = index * incentive2[0];
    } else {
      incentive[y] = 0;
      incentive2[y] = 0;
    }
    m.proj(ProjRow::NrasIncentive25, y) = 0.25 * incentive[y];
    m.proj(ProjRow::NrasIncentive75, y) = 0.75 * incentive[y];
  }
}

void ProjectRentalExpenses(ProjectionRun& run) {
  AnalysisModel& m = run.model;
  const bool nras = m.isOn(OptionSlot::Nras);

  // The fee amounts of both blocks follow this year's rent.
  const double marketRent1 = m.proj(ProjRow::MarketRent, 1);
  // Both cases' fees are set from the market rent of year 1, whichever case is active.
  m.scalar(ScalarSlot::NrasManagementFee) = m.scalar(ScalarSlot::NrasManagementPct) * marketRent1 / 100.0;
  m.scalar(ScalarSlot::MarketManagementFee) = m.scalar(ScalarSlot::MarketManagementPct) * marketRent1 / 100.0;
  m.scalar(ScalarSlot::NrasLettingFees) =
      m.scalar(ScalarSlot::NrasPotentialRent) / 52.0 * m.scalar(ScalarSlot::NrasLettingPct) / 100.0;
  m.scalar(ScalarSlot::MarketLettingFees) =
      m.scalar(ScalarSlot::MarketPotentialRent) / 52.0 * m.scalar(ScalarSlot::MarketLettingPct) / 100.0;

  // In the NRAS case this flag is forced on, so mirroring happens only in the market case.
  if (nras) m.option(OptionSlot::NrasOwnFigures) = 1;
  const ScalarSlot active = nras ? ScalarSlot::NrasManagementPct : ScalarSlot::MarketManagementPct;
  // The twelve consecutive slots starting at the active block's management percentage become the
  // working slots read by ProjectExpenseRows.
  for (int k = 0; k < 12; ++k) m.scalar(kBlockWorkingSlots[k]) = m.scalar(active, k);

  ProjRow indexedRow = nras ? ProjRow::NrasExpensesIndexed : ProjRow::ExpensesIndexed;
  ProjRow fixedRow = nras ? ProjRow::NrasExpensesFixed : ProjRow::ExpensesFixed;
  const bool mirrorNras = !m.isOn(OptionSlot::NrasOwnFigures);
  if (mirrorNras) {
    // Without figures of its own, the NRAS case mirrors the market case.
    for (int k = 0; k < 11; ++k) m.scalar(ScalarSlot::NrasManagementPct, k) = m.scalar(ScalarSlot::MarketManagementPct, k);
    // Dividing by 5200 is the same as dividing the weekly rent by 52 and the percentage by 100.
    m.scalar(ScalarSlot::NrasLettingFees) =
        m.scalar(ScalarSlot::NrasLettingPct) * m.scalar(ScalarSlot::NrasPotentialRent) / 5200.0;
  }
  ProjectExpenseRows(run, indexedRow, fixedRow);
  // The mirrored expense rows are taken once the market rows of this run are final;
  // taken earlier they would hold the previous run's figures.
  if (mirrorNras) {
    m.proj(ProjRow::NrasExpensesIndexed) = m.proj(ProjRow::ExpensesIndexed);
    m.proj(ProjRow::NrasExpensesFixed) = m.proj(ProjRow::ExpensesFixed);
  }
}

// The expenses of the active case by year, the yields and the capitalisation rate.
namespace {
// The total rental expense of each year is the indexed row plus the fixed row; the cash deductions
// row keeps the fixed part alone.
void ProjectExpenseRows(ProjectionRun& run, ProjRow indexedRow, ProjRow fixedRow) {
  AnalysisModel& m = run.model;

  YearSeries& expenses = m.inv(InvRow::RentalExpenses);
  YearSeries& fixed = m.inv(InvRow::CashDeductions);
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    expenses[y] = m.proj(indexedRow, y) + m.proj(fixedRow, y);
    fixed[y] = m.proj(fixedRow, y);
  }

  Money year1 = 0;
  // Working slots 1..10 make up the year-1 recurring expenses; slot 0, the management percentage,
  // is left out.
  for (int k = 1; k <= 10; ++k) year1 += m.scalar(kBlockWorkingSlots[k]);
  const double potentialRent = m.scalar(ScalarSlot::PotentialRent);
  // Year 0 holds the recurring expenses as a percentage of the potential rent. For example, 5,200
  // on 26,000 gives 20.
  expenses[0] = potentialRent < 1e-7 ? NoValue : year1 * 100.0 / potentialRent;
  expenses[1] = year1 + fixed[1];
  if (m.isOn(OptionSlot::ExpensesNotIndexed)) return;

  // Index the recurring part; the one-off part of each year stays as entered.
  for (YearIndex y = 1; y <= kLastYear; ++y) expenses[y] -= fixed[y];
  for (YearIndex y = FirstIndexedYear(m, OptionSlot::ExpensesIndexFrom); y < kLastYear; ++y) {
    expenses[y + 1] = expenses[y] * (1.0 + m.proj(ProjRow::RentalExpenseInflation, y) / 100.0);
    if (!std::isfinite(expenses[y + 1])) {
      run.warnWithinHorizon(y, "Inflation rate too high");
      // Unlike the living expenses, this also zeroes year y, the last year that was still finite.
      std::fill(expenses.begin() + y, expenses.end(), 0.0);
      break;
    }
  }
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    m.proj(indexedRow, y) = expenses[y];
    m.proj(fixedRow, y) = fixed[y];
    expenses[y] += fixed[y];
  }

  const YearSeries& rent = m.inv(InvRow::GrossRent);
  const Money cost = m.scalar(ScalarSlot::Renovations) + m.scalar(ScalarSlot::PurchasePrice);
  if (cost <= 1e-7) {
    m.scalar(ScalarSlot::NetYield) = NoValue;
    m.scalar(ScalarSlot::GrossYield) = NoValue;
  } else {
    // For example, a rent of 24,960, expenses of 6,000 and a cost of 400,000 give a net yield of
    // 4.74 and a gross yield of 6.24.
    m.scalar(ScalarSlot::NetYield) = (rent[1] - expenses[1]) * 100.0 / cost;
    m.scalar(ScalarSlot::GrossYield) = rent[1] * 100.0 / cost;
  }
  YearSeries& capRate = m.proj(ProjRow::CapitalisationRate);
  capRate[1] = m.scalar(ScalarSlot::NetYield);
  const YearSeries& value = m.inv(InvRow::PropertyValue);
  for (YearIndex y = 2; y <= kLastYear; ++y) {
    // Each year's rate uses the previous year's property value. A year whose value is not above
    // 1e-4 keeps whatever its cell already held.
    if (value[y - 1] > 1e-4) capRate[y] = (rent[y] - expenses[y]) * 100.0 / value[y - 1];
  }
  AverageRate(capRate, m.horizon());

  // The share of the deductions that belongs to the NRAS incentive, which is not
  // assessable income.
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    const double a = 0.25 * m.proj(ProjRow::NrasIncentive, y) - m.proj(ProjRow::NrasIncentive2, y);
    const double b = m.proj(ProjRow::NrasRent, y) + a;
    // The share is a as a percentage of the NRAS rent plus a, and it is 0 whenever that sum is not
    // positive.
    m.proj(ProjRow::NrasDeductionShare, y) = b > 0 ? 100.0 * a / b : 0.0;
  }
}

}  // namespace

}  // namespace vrx::steps
