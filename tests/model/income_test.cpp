// The derivation and indexing of the income rows. Expected figures are hand
// calculations from the rules of the income dialogs, shown beside each case.

#include <gtest/gtest.h>

#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"

namespace vrx {
namespace {

constexpr double kTolerance = 1e-4;  // currency units

AnalysisModel NewAustralianAnalysis() {
  NullMessageSink messages;
  AnalysisModel model;
  ResetToDefaults(model, AppSettings{}, {2026, 6, 15}, messages);
  return model;
}

double Investor(const AnalysisModel& m, IncomeRow r, YearIndex y) { return m.income(r, Person::Investor)[y]; }

TEST(DeriveIncomeYear, DependentRowsOfOneYear) {
  // Taxable 100,000; other income 5,000; work expenses 2,000; other deductions
  // 1,000; non-taxable 3,000; portfolio deductions 4,000 (rental expenses 1,500,
  // non-cash 500, the rest interest).
  //   allowable deductions = 2,000 + 1,000 + 4,000            = 7,000
  //   salary               = 100,000 − 5,000 − 0 + 7,000      = 102,000
  //   assessable           = 102,000 + 0 + 5,000              = 107,000
  //   cash expenses        = 2,000 + 1,000 + 1,500 + 0        = 4,500
  //   total net income     = 107,000 + 3,000 − 4,500          = 105,500
  //   deductible interest  = 7,000 − 2,000 − 1,000 − 500 − 1,500 = 2,000
  AnalysisModel m;
  m.option(OptionSlot::IncomesNotIndexed) = 1;
  auto set = [&](IncomeRow r, double v) { m.income(r, Person::Investor)[1] = v; };
  set(IncomeRow::TaxableIncome, 100000);
  set(IncomeRow::OtherIncome, 5000);
  set(IncomeRow::WorkExpenses, 2000);
  set(IncomeRow::OtherDeductions, 1000);
  set(IncomeRow::NonTaxableIncome, 3000);
  set(IncomeRow::PortfolioRentalExpenses, 1500);
  set(IncomeRow::PortfolioNonCash, 500);
  m.proj(ProjRow::PortfolioDeductionsInvestor, 1) = 4000;
  DeriveIncomeYear(m, 1);

  struct Case {
    IncomeRow row;
    double expected;
  };
  const Case cases[] = {
      {IncomeRow::AllowableDeductions, 7000}, {IncomeRow::Salary, 102000},
      {IncomeRow::AssessableIncome, 107000},  {IncomeRow::CashExpenses, 4500},
      {IncomeRow::TotalNetIncome, 105500},    {IncomeRow::PortfolioDeductibleInterest, 2000},
  };
  for (const Case& c : cases) EXPECT_NEAR(Investor(m, c.row, 1), c.expected, kTolerance) << static_cast<int>(c.row);
  // The partner's block uses the partner's share of the portfolio deductions.
  m.proj(ProjRow::PortfolioDeductionsPartner, 1) = 600;
  DeriveIncomeYear(m, 1);
  EXPECT_NEAR(m.income(IncomeRow::AllowableDeductions, Person::Partner)[1], 600, kTolerance);
  EXPECT_NEAR(m.income(IncomeRow::Salary, Person::Partner)[1], 600, kTolerance);
}

TEST(DeriveIncomeRows, IncomesNotIndexedKeepLaterYears) {
  AnalysisModel m = NewAustralianAnalysis();
  m.option(OptionSlot::IncomesNotIndexed) = 1;
  m.income(IncomeRow::TaxableIncome, Person::Investor)[1] = 130000;
  DeriveIncomeRows(m);
  EXPECT_NEAR(Investor(m, IncomeRow::Salary, 1), 130000, kTolerance);
  // Year 2 keeps the 123,600 of the new analysis (120,000 × 1.03).
  EXPECT_NEAR(Investor(m, IncomeRow::TaxableIncome, 2), 123600, kTolerance);
  EXPECT_NEAR(Investor(m, IncomeRow::Salary, 2), 123600, kTolerance);
}

TEST(DeriveIncomeRows, IndexingFromALaterYear) {
  // Years 1..5 entered as 100,000 + 1,000 × y; from year 5 on incomes grow at 3 %:
  // year 6 = 105,000 × 1.03 = 108,150, year 7 = 111,394.50.
  AnalysisModel m = NewAustralianAnalysis();
  m.option(OptionSlot::IncomesIndexFrom) = 5;
  for (YearIndex y = 1; y <= 5; ++y) m.income(IncomeRow::TaxableIncome, Person::Investor)[y] = 100000 + 1000 * y;
  DeriveIncomeRows(m);
  struct Case {
    YearIndex year;
    double taxable;
  };
  const Case cases[] = {{1, 101000}, {2, 102000}, {4, 104000}, {5, 105000}, {6, 108150}, {7, 111394.5}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Investor(m, IncomeRow::TaxableIncome, c.year), c.taxable, kTolerance) << c.year;
    EXPECT_NEAR(Investor(m, IncomeRow::Salary, c.year), c.taxable, kTolerance) << c.year;
  }
}

TEST(DeriveIncomeRows, GrowthRateOfEachYear) {
  // Income growth of 10 % in year 1 and 0 % in year 2: 120,000 → 132,000 → 132,000.
  AnalysisModel m = NewAustralianAnalysis();
  m.proj(ProjRow::IncomeGrowth, 1) = 10;
  m.proj(ProjRow::IncomeGrowth, 2) = 0;
  DeriveIncomeRows(m);
  EXPECT_NEAR(Investor(m, IncomeRow::TaxableIncome, 2), 132000, kTolerance);
  EXPECT_NEAR(Investor(m, IncomeRow::TaxableIncome, 3), 132000, kTolerance);
}

TEST(DeriveIncomeRows, ExistingPortfolioKeepsItsOwnFigures) {
  // With a portfolio the rents of each year are the portfolio's: year 1 rent 10,000
  // and deductions 4,000, year 2 rent 12,000 and deductions 5,000.
  //   year 1: salary = 120,000 − 10,000 + 4,000 = 114,000
  //   year 2: salary = 114,000 × 1.03 = 117,420; assessable = 117,420 + 12,000
  //           = 129,420; taxable = 129,420 − 5,000 = 124,420
  // Without a portfolio the whole block grows: year 2 rent = 10,300.
  struct Case {
    double portfolioCount;
    double rent2;
    double salary2;
    double taxable2;
  };
  const Case cases[] = {{1, 12000, 117420, 124420}, {0, 10300, 117420, 123600}};
  for (const Case& c : cases) {
    AnalysisModel m = NewAustralianAnalysis();
    m.scalar(ScalarSlot::PortfolioCount) = c.portfolioCount;
    m.income(IncomeRow::RentalIncome, Person::Investor)[1] = 10000;
    m.income(IncomeRow::RentalIncome, Person::Investor)[2] = 12000;
    m.proj(ProjRow::PortfolioDeductionsInvestor, 1) = 4000;
    m.proj(ProjRow::PortfolioDeductionsInvestor, 2) = c.portfolioCount > 0 ? 5000 : 4120;
    DeriveIncomeRows(m);
    EXPECT_NEAR(Investor(m, IncomeRow::Salary, 1), 114000, kTolerance);
    EXPECT_NEAR(Investor(m, IncomeRow::RentalIncome, 2), c.rent2, kTolerance);
    EXPECT_NEAR(Investor(m, IncomeRow::Salary, 2), c.salary2, kTolerance);
    EXPECT_NEAR(Investor(m, IncomeRow::TaxableIncome, 2), c.taxable2, kTolerance);
  }
}

// ---------------------------------------------------------------------------
// Names and the clamped accessors.

TEST(Names, RegionsAndEntities) {
  const char* regions[] = {"Qld", "NSW", "Vic", "SA", "WA", "NT", "Tas", "ACT", "NZ", "Other"};
  for (int code = 0; code < kRegionCount; ++code)
    EXPECT_STREQ(RegionName(static_cast<Region>(code)), regions[code]);
  const char* entities[] = {"Investor", "Super Fund", "Company", "Household"};
  for (int code = 0; code < kEntityCount; ++code)
    EXPECT_STREQ(EntityName(static_cast<Entity>(code)), entities[code]);
  EXPECT_STREQ(RegionName(static_cast<Region>(10)), "");
  EXPECT_STREQ(EntityName(static_cast<Entity>(-1)), "");
}

TEST(AnalysisModel, ClampedAccessors) {
  AnalysisModel m;
  struct Case {
    int16_t stored;
    YearIndex horizon;     // 1..40
    YearIndex columnYear;  // 0..40
  };
  const Case cases[] = {{10, 10, 10}, {0, 1, 0}, {-3, 1, 0}, {40, 40, 40}, {55, 40, 40}};
  for (const Case& c : cases) {
    m.horizonYear = c.stored;
    m.columnYears[5] = c.stored;
    EXPECT_EQ(m.horizon(), c.horizon) << c.stored;
    EXPECT_EQ(m.columnYear(5), c.columnYear) << c.stored;
  }
  for (int16_t code : {int16_t{4}, int16_t{-1}}) {
    m.option(OptionSlot::EntityCode) = code;
    EXPECT_EQ(m.entity(), Entity::Investor);
  }
  m.option(OptionSlot::EntityCode) = 3;
  EXPECT_EQ(m.entity(), Entity::Household);
}

TEST(Today, IsAPlausibleDate) {
  const CalendarDate today = Today();
  EXPECT_GE(today.year, 2024);
  EXPECT_GE(today.month, 1);
  EXPECT_LE(today.month, 12);
  EXPECT_GE(today.day, 1);
  EXPECT_LE(today.day, 31);
}

}  // namespace
}  // namespace vrx
