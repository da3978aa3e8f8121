/*
 * Holds the settings, tax scales, message sink and heap-held model that a recalculation needs. It
 * starts a new analysis with the Wealth Builder sheet switched on. The helpers only edit inputs
 * (clearing the home, setting purchases at the start), so tests call them before recalculate().
 * Randomise draws every variation from the caller's generator, so a fixed seed repeats the same
 * sequence of analyses.
 */
#pragma once
// A new Australian analysis with the Wealth Builder shown, and random variations of
// it, shared by the Wealth Builder's tests.

#include <cmath>
#include <memory>
#include <random>

#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"
#include "projection/projection.h"
#include "rules/tax_scales.h"

namespace vrx {

struct Wealth {
  // Declaration order makes settings ready before table reads settings.country.
  Wealth()
      : settings(DefaultSettingsFor(Country::Australia)),
        table(LoadBuiltInTaxScales(ScaleListFor(settings.country))),
        model(std::make_unique<AnalysisModel>()) {
    NewAnalysis(*model, scale, table, settings, CalendarDate{2026, 6, 1}, sink);
    m().option(OptionSlot::SheetWealthBuilder) = 1;
  }
  AnalysisModel& m() { return *model; }
  // Non-interactive, so recalculation needs no answers from a user.
  Context context() { return Context{settings, scale, sink, Interactive::No, nullptr}; }
  void recalculate() { Recalculate(m(), context()); }
  // No home and no home loan.
  void noHome() {
    m().homeLoan(HomeLoanSlot::HomeValue) = 0;
    // Clears the owing amount, repayment and loan amount of each existing home loan k.
    for (int k = 0; k < kExistingHomeLoans; ++k) {
      m().homeLoan(HomeLoanSlot::AmountOwing1, k) = 0;
      m().homeLoan(HomeLoanSlot::Repayment1, k) = 0;
      m().homeLoan(HomeLoanSlot::LoanAmount1, k) = 0;
    }
    m().homeLoan(HomeLoanSlot::ExtraRepayment) = 0;
    m().homeLoan(HomeLoanSlot::RegularRedraw) = 0;
  }
  // `count` properties bought at the start, none later.
  void buyAtStart(double count) {
    // Clearing the whole row first removes purchases in later years. The start count is then kept
    // equal to the year-1 purchases.
    m().proj(ProjRow::WbPropertiesBought).fill(0);
    m().proj(ProjRow::WbPropertiesBought, 1) = count;
    m().scalar(ScalarSlot::WbInitialProperties) = count;
  }
  double wb(ProjRow r, YearIndex y) { return m().proj(r, y); }

  AppSettings settings;
  TaxScaleTable table;
  ActiveTaxScale scale;
  NullMessageSink sink;
  std::unique_ptr<AnalysisModel> model;
};

// Random analyses: growth, rents, incomes, ownership, purchases by year, the
// starting cash, the credit-line options and sometimes an existing portfolio.
inline void Randomise(Wealth& w, std::mt19937& rng) {
  // Each call makes a new distribution but draws from the shared rng. Reordering these draws
  // changes every later sample for the same seed.
  auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto chance = [&rng](double p) { return std::bernoulli_distribution(p)(rng); };
  AnalysisModel& m = w.m();
  // One rate is drawn and filled into every year.
  m.inv(InvRow::CapitalGrowth).fill(uniform(-3, 12));
  m.proj(ProjRow::RentGrowth).fill(uniform(-2, 8));
  // Switched off together with the drawn rent growth, as the sheet does when a rent rate is typed.
  m.option(OptionSlot::RentGrowthFollowsCpi) = 0;
  m.income(IncomeRow::TaxableIncome, Person::Investor)[1] = uniform(0, 300000);
  m.income(IncomeRow::TaxableIncome, Person::Partner)[1] = uniform(0, 150000);
  // Half the time full ownership, otherwise any share from 0 to 100.
  m.scalar(ScalarSlot::OwnershipShare) = chance(0.5) ? 100 : uniform(0, 100);
  m.scalar(ScalarSlot::WbStartingCash) = uniform(0, 200000);
  m.proj(ProjRow::WbPropertiesBought).fill(0);
  // Each year has a 15 % chance of 0 to 4 purchases. Year 1 also sets the start count.
  for (YearIndex y = 1; y <= kLastYear; ++y)
    if (chance(0.15)) m.proj(ProjRow::WbPropertiesBought, y) = std::uniform_int_distribution<int>(0, 4)(rng);
  m.scalar(ScalarSlot::WbInitialProperties) = m.proj(ProjRow::WbPropertiesBought, 1);
  // The drawn bool is stored as 1 or 0.
  m.option(OptionSlot::WbCreditLine) = chance(0.5);
  m.option(OptionSlot::WbUseDeposits) = chance(0.5);
  m.option(OptionSlot::WbConvertToInterestOnly) = chance(0.5);
  if (chance(0.3)) w.noHome();
  if (chance(0.4)) {
    // An existing portfolio of two properties, as a collation leaves its rows.
    m.scalar(ScalarSlot::PortfolioCount) = 2;
    const double value = uniform(300000, 1500000), loans = uniform(0, 900000), rent = uniform(10000, 60000);
    // Value grows 4 % a year and loans fall 2 %, so a value of 1,000,000 is 1,081,600 in year 2.
    // Year 0 holds only balances, and the flows start in year 1.
    for (YearIndex y = 0; y <= kLastYear; ++y) {
      m.proj(ProjRow::PortfolioValue, y) = value * std::pow(1.04, y);
      m.proj(ProjRow::PortfolioLoans, y) = loans * std::pow(0.98, y);
      m.proj(ProjRow::PortfolioPropertiesHeld, y) = 2;
      if (y == 0) continue;
      m.proj(ProjRow::PortfolioLoanPayments, y) = loans * 0.02;
      m.income(IncomeRow::RentalIncome, Person::Investor)[y] = rent;
      m.income(IncomeRow::PortfolioInterest, Person::Investor)[y] = loans * 0.06;
      m.income(IncomeRow::PortfolioRentalExpenses, Person::Investor)[y] = rent * 0.2;
    }
    m.proj(ProjRow::PortfolioCash, 0) = uniform(0, 50000);
    // Equity is the year-0 value less the loans.
    m.scalar(ScalarSlot::PortfolioEquity) = value - loans;
  }
}

}  // namespace vrx
