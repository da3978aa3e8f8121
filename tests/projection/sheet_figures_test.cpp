// The figures a recalculation leaves for the sheets: the headline rent in the period
// the sheet shows, the capitalised-interest and credit-line options from the loan
// periods, and the mean non-deductible share of the interest. Expected figures are
// hand calculations on the default analysis (price 750,000, rent 700 a week, 2 %
// vacancy).

#include <gtest/gtest.h>

#include <memory>

#include "projection/projection.h"

namespace vrx {
namespace {

// Absolute tolerance for the rent figures, which are at most tens of thousands.
constexpr double kTol = 1e-9;

// Members are initialised in declaration order, so settings must stay declared before table, whose
// initialiser reads settings.country.
struct Analysis {
  Analysis() : settings(DefaultSettingsFor(Country::Australia)), table(LoadBuiltInTaxScales(ScaleListFor(settings.country))) {
    model = std::make_unique<AnalysisModel>();
    // The model must exist before NewAnalysis fills it, so it is created first.
    NewAnalysis(*model, scale, table, settings, CalendarDate{2026, 6, 1}, sink);
  }
  // Runs non-interactively with no final argument, so a test runs without prompting.
  void recalculate() { Recalculate(*model, Context{settings, scale, sink, Interactive::No, nullptr}); }
  // Writes a loan period's first and last year. The last year goes in the LoanPeriod that follows
  // `from` in the enum, so each start value must be followed directly by its end. For example,
  // CapitalisedFrom with 1 and 40 covers years 1 to 40.
  void period(InvestmentLoan loan, LoanPeriod from, int first, int last) {
    model->loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, from))] = static_cast<int16_t>(first);
    model->loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, static_cast<LoanPeriod>(static_cast<int>(from) + 1)))] =
        static_cast<int16_t>(last);
  }

  AppSettings settings;
  TaxScaleTable table;
  ActiveTaxScale scale;
  NullMessageSink sink;
  std::unique_ptr<AnalysisModel> model;
};

// With no period option set, the weekly 700 is expected. The rows check the month (36,400 / 12 =
// 3,033.33…) and the yield (35,672 × 100 / 750,000 = 4.756 %).
TEST(SheetFigures, HeadlineRentInThePeriodShown) {
  const struct {
    const char* name;
    OptionSlot period;
    double expected;
  } cases[] = {
      // The annual rent 36,400 = 52 × 700.
      {"week", OptionSlot::Count, 700},
      {"month", OptionSlot::RentPerMonth, 36400.0 / 12},
      {"year", OptionSlot::RentPerYear, 36400},
      // The first year's rent 36,400 × 0.98 = 35,672 on the value 750,000, in percent.
      {"yield", OptionSlot::RentPercentOfValue, 35672.0 * 100 / 750000},
  };
  for (const auto& c : cases) {
    Analysis a;
    // OptionSlot::Count is used as the marker for setting no option, so the weekly default stays.
    if (c.period != OptionSlot::Count) a.model->option(c.period) = 1;
    a.recalculate();  // the step ends every recalculation
    // Year 0 of the gross-rent row is where the headline figure for the sheet is read.
    EXPECT_NEAR(a.model->inv(InvRow::GrossRent, 0), c.expected, kTol) << c.name;
  }
}

TEST(SheetFigures, YieldOnNoValueIsUndefined) {
  Analysis a;
  a.model->option(OptionSlot::RentPercentOfValue) = 1;
  // A value of zero would make the yield a division by zero. The expected result is NoValue rather
  // than a number.
  a.model->inv(InvRow::PropertyValue, 0) = 0;
  DeriveSheetFigures(*a.model);
  EXPECT_EQ(a.model->inv(InvRow::GrossRent, 0), NoValue);
}

// The expected results follow only loan A's capitalised period covering years 1 to 40. The credit
// line follows loan B when it has an amount, otherwise loan A. It also needs a period from year 1
// to 40 and a non-zero amount.
TEST(SheetFigures, OptionsFollowTheLoanPeriods) {
  const struct {
    const char* name;
    Money amountA;
    Money amountB;
    InvestmentLoan loan;
    LoanPeriod from;
    int first;
    int last;
    int16_t capitalised;
    int16_t creditLine;
  } cases[] = {
      {"loan A capitalised throughout", 400000, 0, InvestmentLoan::A, LoanPeriod::CapitalisedFrom, 1, 40, 1, 0},
      {"loan A capitalised for 39 years", 400000, 0, InvestmentLoan::A, LoanPeriod::CapitalisedFrom, 1, 39, 0, 0},
      {"loan B capitalised throughout", 400000, 0, InvestmentLoan::B, LoanPeriod::CapitalisedFrom, 1, 40, 0, 0},
      {"loan A a credit line", 400000, 0, InvestmentLoan::A, LoanPeriod::CreditLineFrom, 1, 40, 0, 1},
      {"loan B a credit line, loan A none", 0, 400000, InvestmentLoan::B, LoanPeriod::CreditLineFrom, 1, 40, 0, 1},
      // With two amounts loan B decides.
      {"both amounts, loan A a credit line", 300000, 100000, InvestmentLoan::A, LoanPeriod::CreditLineFrom, 1, 40, 0, 0},
      {"both amounts, loan B a credit line", 300000, 100000, InvestmentLoan::B, LoanPeriod::CreditLineFrom, 1, 40, 0, 1},
      {"a credit line without an amount", 0, 0, InvestmentLoan::A, LoanPeriod::CreditLineFrom, 1, 40, 0, 0},
      {"a credit line from year 2", 400000, 0, InvestmentLoan::A, LoanPeriod::CreditLineFrom, 2, 40, 0, 0},
  };
  for (const auto& c : cases) {
    // A bare model, so only the slots set below decide the two options.
    AnalysisModel m;
    m.option(OptionSlot::InterestCapitalised) = 1;  // stale values are replaced
    // Both options start at 1, so each expected 0 shows that the option was written.
    m.option(OptionSlot::InvestmentCreditLine) = 1;
    m.scalar(ScalarSlot::LoanAAmount) = c.amountA;
    m.scalar(ScalarSlot::LoanBAmount) = c.amountB;
    // Indexes the period the same way as Analysis::period. The end year sits in the enum value
    // after `from`.
    m.loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(c.loan, c.from))] = static_cast<int16_t>(c.first);
    m.loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(c.loan, static_cast<LoanPeriod>(static_cast<int>(c.from) + 1)))] =
        static_cast<int16_t>(c.last);
    DeriveSheetFigures(m);
    EXPECT_EQ(m.option(OptionSlot::InterestCapitalised), c.capitalised) << c.name;
    EXPECT_EQ(m.option(OptionSlot::InvestmentCreditLine), c.creditLine) << c.name;
  }
}

TEST(SheetFigures, MeanNonDeductibleShareOverFortyYears) {
  AnalysisModel m;
  // 20 % in years 1-10, nothing after: 200 / 40 = 5 %.
  for (YearIndex y = 1; y <= 10; ++y) m.proj(ProjRow::NonDeductibleInterestPct, y) = 20;
  // The loop never writes year 0, so the 5 % there can only come from the mean of years 1 to 40.
  DeriveSheetFigures(m);
  EXPECT_NEAR(m.proj(ProjRow::NonDeductibleInterestPct, 0), 5, kTol);
}

TEST(SheetFigures, WritesOnlyItsFourPlacesAndTwiceChangesNothing) {
  Analysis a;
  a.model->option(OptionSlot::RentPercentOfValue) = 1;
  a.period(InvestmentLoan::A, LoanPeriod::CapitalisedFrom, 1, 40);
  a.model->proj(ProjRow::NonDeductibleInterestPct, 3) = 40;
  // A full copy taken before the call, so any change outside the four places shows up in the
  // comparison.
  const AnalysisModel before = *a.model;
  DeriveSheetFigures(*a.model);
  AnalysisModel once = *a.model;
  DeriveSheetFigures(*a.model);
  // A second call on its own output must reproduce it exactly.
  EXPECT_TRUE(*a.model == once);

  // Put the four places back: nothing else differs.
  once.inv(InvRow::GrossRent, 0) = before.inv(InvRow::GrossRent, 0);
  // Every figure the call may write is restored from the copy. Only then is the whole model
  // compared.
  once.option(OptionSlot::InterestCapitalised) = before.option(OptionSlot::InterestCapitalised);
  once.option(OptionSlot::InvestmentCreditLine) = before.option(OptionSlot::InvestmentCreditLine);
  once.proj(ProjRow::NonDeductibleInterestPct, 0) = before.proj(ProjRow::NonDeductibleInterestPct, 0);
  EXPECT_TRUE(once == before);
}

TEST(SheetFigures, TheHomeLoanSheetGetsThemToo) {
  // The recalculation of the home-loan sheet stops before the investment; the sheet
  // figures are still made.
  Analysis a;
  // With the home-loan sheet on, the yearly rent 52 × 700 = 36,400 is still expected.
  a.model->option(OptionSlot::SheetHomeLoan) = 1;
  a.model->option(OptionSlot::RentPerYear) = 1;
  a.recalculate();
  EXPECT_NEAR(a.model->inv(InvRow::GrossRent, 0), 36400, kTol);
}

}  // namespace
}  // namespace vrx
