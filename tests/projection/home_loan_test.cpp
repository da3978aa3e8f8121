// The investor's home loan: its set-up from the existing loans and the refinance, the
// month-by-month simulation of the Home Loan Analysis sheet, and its year inside the
// investment projection with linked loans, the credit line and tax credits that
// decrease the investment loan. Figures come from the annuity formulas worked in the
// comments: with i the monthly rate, a payment P repays L over n months when
// P = L i / (1 - (1 + i)^-n), and after n months B0 has become
// B0 (1 + i)^n - P ((1 + i)^n - 1) / i.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "projection/loans.h"
#include "projection/model_checks.h"
#include "projection/projection.h"

namespace vrx {
namespace {

constexpr double kCent = 0.005;

class HomeLoanTest : public ::testing::Test {
 protected:
  HomeLoanTest()
      : settings(DefaultSettingsFor(Country::Australia)),
        table(LoadBuiltInTaxScales(ScaleListFor(Country::Australia))) {
    NewAnalysis(model, scale, table, settings, CalendarDate{2026, 7, 1}, sink);
  }

  void recalculate(Interactive interactive = Interactive::No) {
    Recalculate(model, Context{settings, scale, sink, interactive, nullptr});
  }

  // One existing loan owing `owing` at `rate` %, repaid by `monthly` a month; the
  // other four loans and the extra repayments and redraws are cleared.
  void singleLoan(Money owing, Percent rate, Money monthly) {
    for (int k = 0; k < kExistingHomeLoans; ++k) {
      for (HomeLoanSlot s : {HomeLoanSlot::LoanAmount1, HomeLoanSlot::LoanRate1, HomeLoanSlot::LoanTerm1,
                             HomeLoanSlot::AmountOwing1, HomeLoanSlot::Repayment1})
        model.homeLoan(s, k) = 0;
    }
    model.homeLoan(HomeLoanSlot::LoanAmount1) = owing;
    model.homeLoan(HomeLoanSlot::AmountOwing1) = owing;
    model.homeLoan(HomeLoanSlot::LoanRate1) = rate;
    model.homeLoan(HomeLoanSlot::LoanTerm1) = 25;
    model.homeLoan(HomeLoanSlot::Repayment1) = monthly;
    model.homeLoan(HomeLoanSlot::HomeLoanRate) = rate;
    model.proj(ProjRow::HomeLoanRate).fill(rate);
    model.homeLoan(HomeLoanSlot::ExtraRepayment) = 0;
    model.homeLoan(HomeLoanSlot::RegularRedraw) = 0;
    model.option(OptionSlot::RegularRepaymentEntered) = 0;
  }

  // Shows only the Home Loan Analysis sheet: the recalculation then runs the
  // simulation and not the investment projection.
  void showHomeLoanSheet() {
    model.option(OptionSlot::SheetInvestment) = 0;
    model.option(OptionSlot::SheetHomeLoan) = 1;
  }

  int count(const std::string& text) const {
    int n = 0;
    for (const auto& e : sink.entries) n += e.text == text ? 1 : 0;
    return n;
  }

  AppSettings settings;
  TaxScaleTable table;
  ActiveTaxScale scale;
  RecordingMessageSink sink;
  AnalysisModel model;
};

TEST_F(HomeLoanTest, TheNewAnalysisRepaysItsHomeLoanAsTheAnnuityDoes) {
  const AnalysisModel& m = model;
  // Loan 1: 720,000 over 25 years at 6.5 %: P = 720,000 i / (1 - (1 + i)^-300) with
  // i = 6.5 / 1200, 4,861.4916.
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::Repayment1), 4861.49, kCent);
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::TotalRepayment), 4861.49, kCent);
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::RegularRepayment), 4861.49, kCent);
  // Nothing refinanced: the home loan starts at the 630,000 owed, 70 % of 900,000.
  EXPECT_DOUBLE_EQ(m.homeLoan(HomeLoanSlot::TotalOwing), 630000);
  EXPECT_DOUBLE_EQ(m.homeLoan(HomeLoanSlot::RefinanceCosts), 0);
  EXPECT_DOUBLE_EQ(m.homeLoan(HomeLoanSlot::HomeLoanAfterRefinance), 630000);
  EXPECT_NEAR(m.scalar(ScalarSlot::HomeLvr), 70.0, 1e-9);

  // Year 1: twelve payments of 4,861.4916; B12 = 630,000 (1 + i)^12 - P ((1 + i)^12 - 1) / i
  // = 612,084.62; the interest is the payments less the principal repaid.
  EXPECT_NEAR(m.proj(ProjRow::HomeLoanRepayments, 1), 58337.90, kCent);
  EXPECT_NEAR(m.proj(ProjRow::HomeLoanInterest, 1), 40422.52, kCent);
  EXPECT_NEAR(m.proj(ProjRow::HomeLoanBalance, 1), 612084.62, kCent);
  // 900,000 x 1.05 less the balance.
  EXPECT_NEAR(m.proj(ProjRow::HomeEquity, 1), 332915.38, kCent);
  EXPECT_NEAR(m.proj(ProjRow::HomeLoanBalance, 10), 385985.25, kCent);
  // n = -ln(1 - i B0 / P) / ln(1 + i) months: 18.6731 years.
  EXPECT_NEAR(m.scalar(ScalarSlot::HomeLoanTermLeft), 18.673, 5e-4);
  EXPECT_NEAR(m.scalar(ScalarSlot::HomeLoanTermLeft),
              YearsToRepay(630000, 6.5, m.homeLoan(HomeLoanSlot::RegularRepayment)), 1e-4);
  EXPECT_TRUE(AllCellsSound(m));
}

struct SimulationCase {
  const char* name;
  Money extra;
  Money irregularRepaymentYear3;
  Money irregularRedrawYear5;
};

class ProjectionMatchesSimulation : public HomeLoanTest, public ::testing::WithParamInterface<SimulationCase> {};

// Unlinked and without the credit line, the home loan's year inside the investment
// projection is the same month-by-month loan as the sheet's simulation.
TEST_P(ProjectionMatchesSimulation, RowByRowAndInItsTerm) {
  const SimulationCase& c = GetParam();
  model.homeLoan(HomeLoanSlot::ExtraRepayment) = c.extra;
  model.proj(ProjRow::IrregularRepayments, 3) = c.irregularRepaymentYear3;
  model.proj(ProjRow::IrregularRedraws, 5) = c.irregularRedrawYear5;
  recalculate();
  const AnalysisModel projected = model;
  showHomeLoanSheet();
  recalculate();
  for (ProjRow r : {ProjRow::HomeLoanRepayments, ProjRow::HomeLoanBalance, ProjRow::HomeLoanInterest,
                    ProjRow::RegularRepayments, ProjRow::ExtraRepayments, ProjRow::RegularRedraws}) {
    for (YearIndex y = 0; y <= kLastYear; ++y)
      EXPECT_NEAR(projected.proj(r, y), model.proj(r, y), 1e-6) << "row " << static_cast<int>(r) << " year " << y;
  }
  EXPECT_NEAR(projected.scalar(ScalarSlot::HomeLoanTermLeft), model.scalar(ScalarSlot::HomeLoanTermLeft), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(HomeLoan, ProjectionMatchesSimulation,
                         ::testing::Values(SimulationCase{"AsDefault", 0, 0, 0},
                                           SimulationCase{"ExtraAndIrregular", 350, 40000, 15000}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct TermCase {
  const char* name;
  Money owing;
  Percent rate;
  Money monthly;
  Money extra;
  double term;          // by hand; NoValue when not repaid within 40 years
  const char* message;  // shown on the Home Loan Analysis sheet, or null
};

class HomeLoanTerm : public HomeLoanTest, public ::testing::WithParamInterface<TermCase> {};

TEST_P(HomeLoanTerm, AgreesWithTheClosedForm) {
  const TermCase& c = GetParam();
  singleLoan(c.owing, c.rate, c.monthly);
  model.homeLoan(HomeLoanSlot::ExtraRepayment) = c.extra;
  showHomeLoanSheet();
  sink.entries.clear();
  recalculate(Interactive::Yes);
  const double term = model.scalar(ScalarSlot::HomeLoanTermLeft);
  if (c.term == NoValue) {
    EXPECT_EQ(term, NoValue);
  } else {
    // The simulation's last month runs for the part it needs; the closed form counts
    // the same months continuously.
    EXPECT_NEAR(term, c.term, 1e-3);
    EXPECT_NEAR(term, YearsToRepay(c.owing, c.rate, c.monthly + c.extra), 1e-3);
  }
  if (c.message != nullptr) {
    EXPECT_EQ(count(c.message), 1);
    EXPECT_EQ(sink.entries.size(), 1u);
  } else {
    EXPECT_TRUE(sink.entries.empty());
  }
  if (c.term == 0) {
    for (ProjRow r : {ProjRow::HomeLoanRepayments, ProjRow::HomeLoanBalance, ProjRow::HomeLoanInterest,
                      ProjRow::RegularRepayments, ProjRow::ExtraRepayments, ProjRow::RegularRedraws})
      for (YearIndex y = 1; y <= kLastYear; ++y) EXPECT_EQ(model.proj(r, y), 0);
  }
  EXPECT_TRUE(AllCellsSound(model));
}

// Terms by n = -ln(1 - i B / P) / ln(1 + i) months with i = rate / 1200; at 0 % the
// balance over twelve payments a year.
INSTANTIATE_TEST_SUITE_P(
    HomeLoan, HomeLoanTerm,
    ::testing::Values(
        // 675.2072 is the 25-year annuity of 100,000 at 6.5 %.
        TermCase{"TwentyFiveYears", 100000, 6.5, 675.2072, 0, 25.0, nullptr},
        TermCase{"ExtraRepayment", 100000, 6.5, 675.2072, 200, 14.8816, nullptr},
        TermCase{"NoInterest", 120000, 0, 1000, 0, 10.0, nullptr},
        TermCase{"LargerPayment", 630000, 6.5, 5000, 0, 17.698, nullptr},
        // 3,500 covers the 3,412.50 of a month's interest, but takes 56.9 years.
        TermCase{"BeyondFortyYears", 630000, 6.5, 3500, 0, NoValue, "Term > 40 years"},
        TermCase{"InterestExceedsPayment", 630000, 6.5, 3000, 0, NoValue,
                 "Interest bill exceeds net payment - loan is increasing"},
        TermCase{"NothingOwed", 0.05, 6.5, 675.2072, 0, 0.0, nullptr}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(HomeLoanTest, TheFortyYearMessagesNeedTheSheetAndAUserAction) {
  singleLoan(630000, 6.5, 3000);
  recalculate(Interactive::Yes);  // the Investment Analysis sheet is shown
  showHomeLoanSheet();
  recalculate(Interactive::No);
  EXPECT_TRUE(sink.entries.empty());
  EXPECT_EQ(model.scalar(ScalarSlot::HomeLoanTermLeft), NoValue);
}

// Items: 0.5 % of the new loan and a flat 1,000. The new loan pays the 400,000 owed and
// its own costs: (400,000 + 1,000) / 0.995 = 403,015.0754.
void RefinanceItemsOfTheExample(AnalysisModel& m) {
  for (int k = 0; k < kRefinanceItems; ++k) {
    m.scalar(ScalarSlot::RefinanceAmount0, k) = 0;
    m.scalar(ScalarSlot::RefinancePct0, k) = 0;
    m.refinanceCostByAmount[static_cast<size_t>(k)] = 0;
  }
  m.scalar(ScalarSlot::RefinancePct0, 0) = 0.5;
  m.scalar(ScalarSlot::RefinanceAmount0, 1) = 1000;
  m.refinanceCostByAmount[1] = 1;
}

TEST_F(HomeLoanTest, TheRefinanceBorrowsItsOwnCosts) {
  singleLoan(400000, 6.5, 3000);
  RefinanceItemsOfTheExample(model);
  model.option(OptionSlot::RefinanceHomeLoans) = 1;
  recalculate();
  EXPECT_NEAR(model.homeLoan(HomeLoanSlot::RefinanceCosts), 3015.08, kCent);
  EXPECT_NEAR(model.homeLoan(HomeLoanSlot::HomeLoanAfterRefinance), 403015.08, kCent);
  EXPECT_NEAR(model.proj(ProjRow::HomeLoanBalance, 0), 403015.08, kCent);
  // 0.5 % of 403,015.08, and 1,000 as a share of it.
  EXPECT_NEAR(model.scalar(ScalarSlot::RefinanceAmount0, 0), 2015.08, kCent);
  EXPECT_NEAR(model.scalar(ScalarSlot::RefinancePct0, 1), 0.248130, 5e-7);

  // The same items without "Apply to loan" cost nothing.
  model.option(OptionSlot::RefinanceHomeLoans) = 0;
  recalculate();
  EXPECT_EQ(model.homeLoan(HomeLoanSlot::RefinanceCosts), 0);
  EXPECT_EQ(model.homeLoan(HomeLoanSlot::HomeLoanAfterRefinance), 400000);
}

TEST_F(HomeLoanTest, ARefinanceOfAHundredPercentIsRefusedOnce) {
  singleLoan(400000, 6.5, 3000);
  RefinanceItemsOfTheExample(model);
  model.scalar(ScalarSlot::RefinancePct0, 0) = 60;
  model.scalar(ScalarSlot::RefinancePct0, 2) = 40;
  model.option(OptionSlot::RefinanceHomeLoans) = 1;
  sink.entries.clear();
  recalculate(Interactive::Yes);
  EXPECT_EQ(model.homeLoan(HomeLoanSlot::RefinanceCosts), 0);
  EXPECT_EQ(model.homeLoan(HomeLoanSlot::HomeLoanAfterRefinance), 400000);
  EXPECT_EQ(count(kLoanCostPercentTooHigh), 1);
  // The items stay as they were entered.
  EXPECT_EQ(model.scalar(ScalarSlot::RefinanceAmount0, 0), 0);
  EXPECT_EQ(model.scalar(ScalarSlot::RefinancePct0, 1), 0);
  EXPECT_TRUE(AllCellsSound(model));
}

TEST(Refinance, RefinanceLoanBringsTheItemsInLine) {
  RefinanceItems items;
  items.percents[0] = 0.5;
  items.amounts[1] = 1000;
  items.byAmount[1] = true;
  const auto loan = RefinanceLoan(400000, items);
  ASSERT_TRUE(loan.has_value());
  EXPECT_NEAR(loan->loan, 403015.08, kCent);
  EXPECT_NEAR(loan->loanCosts, 3015.08, kCent);
  EXPECT_NEAR(items.amounts[0], 2015.08, kCent);
  EXPECT_NEAR(items.percents[1], 0.248130, 5e-7);

  RefinanceItems full;
  full.percents[0] = 99.5;
  full.percents[1] = 0.5;
  EXPECT_FALSE(RefinanceLoan(400000, full).has_value());
  EXPECT_EQ(full.amounts[0], 0);
}

// Linked loans that use all available cash: the home loan of 20,000 at 6.5 % paid by
// 4,861.4916 a month is repaid in month 5 of year 1 (balances 15,246.84, 10,467.94,
// 5,663.15 and 832.33 after months 1-4; 832.33 of month 5's reduction of
// 4,861.49 - 832.33 x i = 4,856.98 is 0.171368 of it).
TEST_F(HomeLoanTest, LinkedLoansPayTheFormerHomePaymentIntoLoanA) {
  singleLoan(20000, 6.5, 4861.49156170302);
  for (OptionSlot o : {OptionSlot::LinkedToHomeLoan, OptionSlot::LinkedUseAllCash, OptionSlot::LinkedPayDownInvestment})
    model.option(o) = 1;
  recalculate();
  EXPECT_NEAR(model.scalar(ScalarSlot::HomeLoanTermLeft), (4 + 0.171368) / 12, 1e-6);
  // The rest of month 5 and months 6-12: 4,861.4916 x (0.828632 + 7) = 38,058.83.
  EXPECT_NEAR(model.proj(ProjRow::PrincipalRepaid, 1), 38058.83, 0.01);
  EXPECT_NEAR(model.proj(ProjRow::LoanABalance, 1), model.proj(ProjRow::LoanABalance, 0) - 38058.83, 0.01);
  EXPECT_EQ(model.proj(ProjRow::HomeLoanBalance, 1), 0);
  // From year 2 the credit-line budget carries no home-loan payments.
  for (YearIndex y = 2; y <= 5; ++y) EXPECT_EQ(model.proj(ProjRow::BudgetHomeLoanPayments, y), 0) << y;
  EXPECT_TRUE(AllCellsSound(model));
}

// The former payment never takes loan A below zero: a loan A of a few thousand is
// repaid by the first of it.
TEST_F(HomeLoanTest, TheFormerHomePaymentStopsAtWhatLoanAOwes) {
  singleLoan(20000, 6.5, 4861.49156170302);
  for (OptionSlot o : {OptionSlot::LinkedToHomeLoan, OptionSlot::LinkedUseAllCash, OptionSlot::LinkedPayDownInvestment})
    model.option(o) = 1;
  recalculate();
  const Money loanA = model.proj(ProjRow::LoanABalance, 0);
  // The outlay that leaves 3,000 of the loan to borrow.
  model.inv(InvRow::Investments, 0) += loanA - 3000;
  AllocateOutlay(model, Interactive::No, sink);
  recalculate();
  ASSERT_LT(model.proj(ProjRow::LoanABalance, 0), 4000);
  EXPECT_GE(model.proj(ProjRow::LoanABalance, 1), 0);
  EXPECT_NEAR(model.proj(ProjRow::PrincipalRepaid, 1), model.proj(ProjRow::LoanABalance, 0), 0.11);
  EXPECT_TRUE(AllCellsSound(model));
}

// The month that repays the loan runs no more than the whole month: 1,000.05 owed
// without interest and 1,000 a month leaves 0.05, which is forgiven.
TEST_F(HomeLoanTest, TheRepayingMonthIsNeverMoreThanAMonth) {
  singleLoan(1000.05, 0, 1000);
  recalculate();
  EXPECT_NEAR(model.proj(ProjRow::RegularRepayments, 1), 1000, 1e-9);
  EXPECT_NEAR(model.proj(ProjRow::HomeLoanRepayments, 1), 1000, 1e-9);
  EXPECT_NEAR(model.scalar(ScalarSlot::HomeLoanTermLeft), 1.0 / 12, 1e-9);
}

// Tax credits that decrease the loan, loans not linked: each year's credit goes into
// the interest-only loan, and the loan falls by exactly that.
TEST_F(HomeLoanTest, TaxCreditsDecreaseTheInvestmentLoan) {
  model.option(OptionSlot::TaxCreditsDecreaseLoan) = 1;
  recalculate();
  for (YearIndex y = 1; y <= 10; ++y) {
    const Money credit = model.inv(InvRow::TaxCredit, y);
    ASSERT_GT(credit, 0) << y;
    EXPECT_NEAR(model.proj(ProjRow::TaxCreditToLoan, y), credit, 1e-9) << y;
    EXPECT_NEAR(model.proj(ProjRow::TaxCreditToCashFlow, y), 0, 1e-9) << y;
    EXPECT_NEAR(model.proj(ProjRow::LoanABalance, y), model.proj(ProjRow::LoanABalance, y - 1) - credit, 1e-6) << y;
  }
}

// A loan smaller than the credit takes what it owes; the rest stays in the cash flow.
TEST_F(HomeLoanTest, ATaxCreditBeyondTheLoanGoesToTheCashFlow) {
  model.option(OptionSlot::TaxCreditsDecreaseLoan) = 1;
  // Other rental expenses of 50,000 a year make the loss; no loan costs, and an outlay
  // that leaves 2,000 of the cost to borrow.
  model.scalar(ScalarSlot::MarketManagementPct, 10) = 50000;
  for (int k = 0; k < kLoanCostItems; ++k) {
    model.scalar(ScalarSlot::LoanCostAmount0, k) = 0;
    model.scalar(ScalarSlot::LoanCostPct0, k) = 0;
  }
  recalculate();
  model.inv(InvRow::Investments, 0) = model.scalar(ScalarSlot::TotalCost) - 2000;
  AllocateOutlay(model, Interactive::No, sink);
  recalculate();
  const Money owed = model.proj(ProjRow::LoanABalance, 0);
  ASSERT_NEAR(owed, 2000, 1e-6);
  const Money credit = model.inv(InvRow::TaxCredit, 1);
  ASSERT_GT(credit, owed);
  EXPECT_NEAR(model.proj(ProjRow::TaxCreditToLoan, 1), owed, 1e-9);
  EXPECT_NEAR(model.proj(ProjRow::TaxCreditToCashFlow, 1), credit - owed, 1e-9);
  EXPECT_EQ(model.proj(ProjRow::LoanABalance, 1), 0);
  EXPECT_TRUE(AllCellsSound(model));
}

// Random home loans under every combination of the linking options: the loan's
// bookkeeping holds in every year.
TEST_F(HomeLoanTest, RandomHomeLoansKeepTheirBooks) {
  std::mt19937 random(20261213);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto pick = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
  auto coin = [&]() -> int16_t { return unit(random) < 0.5 ? 1 : 0; };
  const AnalysisModel fresh = model;
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    model = fresh;
    const double owingChoice = unit(random);
    const Money owing = owingChoice < 0.1 ? pick(0, 0.2) : pick(1000, 900000);
    singleLoan(owing, pick(0, 12), pick(0, 9000));
    for (YearIndex y = 1; y <= kLastYear; ++y) model.proj(ProjRow::HomeLoanRate, y) = pick(0, 12);
    model.homeLoan(HomeLoanSlot::ExtraRepayment) = coin() ? pick(0, 2000) : 0;
    model.homeLoan(HomeLoanSlot::RegularRedraw) = coin() ? pick(0, 1500) : 0;
    for (int k = 0; k < 4; ++k) {
      const auto y = static_cast<YearIndex>(1 + random() % kLastYear);
      model.proj(coin() ? ProjRow::IrregularRepayments : ProjRow::IrregularRedraws, y) = pick(0, 60000);
    }
    for (OptionSlot o : {OptionSlot::LinkedToHomeLoan, OptionSlot::CreditLine, OptionSlot::LinkedKeepNetCost,
                         OptionSlot::LinkedUseAllCash, OptionSlot::LinkedPayDownInvestment,
                         OptionSlot::TaxCreditsDecreaseLoan})
      model.option(o) = coin();
    recalculate();
    const AnalysisModel first = model;
    recalculate();
    EXPECT_TRUE(first == model) << "a second recalculation changed the model";
    ASSERT_TRUE(AllCellsSound(model));

    const Money regular = model.homeLoan(HomeLoanSlot::RegularRepayment);
    for (YearIndex y = 1; y <= kLastYear; ++y) {
      SCOPED_TRACE(y);
      auto row = [&](ProjRow r, YearIndex year) { return model.proj(r, year); };
      if (row(ProjRow::HomeLoanBalance, y - 1) >= 0.1 || (y == 1 && owing >= 0.1)) {
        const Money rolled = row(ProjRow::HomeLoanBalance, y - 1) + row(ProjRow::HomeLoanInterest, y) -
                             row(ProjRow::HomeLoanRepayments, y) + row(ProjRow::RegularRedraws, y) +
                             row(ProjRow::IrregularRedraws, y);
        // A loan repaid by its monthly payments is closed: a redraw at the end of that
        // year has nothing to draw on.
        const bool closedBeforeTheRedraw =
            row(ProjRow::HomeLoanBalance, y) == 0 &&
            std::abs(rolled - row(ProjRow::IrregularRedraws, y)) <= 0.1 + 1e-6;
        if (!closedBeforeTheRedraw) {
          EXPECT_NEAR(row(ProjRow::HomeLoanBalance, y), rolled, 0.1 + 1e-6);
        }
      }
      EXPECT_NEAR(row(ProjRow::HomeEquity, y), row(ProjRow::HomeValue, y) - row(ProjRow::HomeLoanBalance, y), 1e-6);
      // No year holds more than twelve months of the regular repayment.
      EXPECT_LE(row(ProjRow::RegularRepayments, y), kMonthsPerYear * regular + 1e-6);
      EXPECT_GE(row(ProjRow::RegularRepayments, y), 0);
      EXPECT_GE(row(ProjRow::LoanABalance, y), 0);
    }
  }
}

// With the credit line, the sheet's simulation never pays in less than the extra
// repayment entered, nor redraws less than the redraw entered, in any month it runs.
TEST_F(HomeLoanTest, TheCreditLineNeverFallsBelowTheEnteredAmounts) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const AnalysisModel fresh = model;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    model = fresh;
    singleLoan(100000 + 800000 * unit(random), 3 + 6 * unit(random), 2000 + 5000 * unit(random));
    model.homeLoan(HomeLoanSlot::ExtraRepayment) = 3000 * unit(random);
    model.homeLoan(HomeLoanSlot::RegularRedraw) = 6000 * unit(random);
    model.option(OptionSlot::CreditLine) = 1;
    showHomeLoanSheet();
    recalculate();
    const Money regular = model.homeLoan(HomeLoanSlot::RegularRepayment);
    for (YearIndex y = 1; y <= kLastYear; ++y) {
      // The months the loan ran in year y, counted by the regular repayments.
      const double months = model.proj(ProjRow::RegularRepayments, y) / regular;
      EXPECT_GE(model.proj(ProjRow::ExtraRepayments, y),
                months * model.homeLoan(HomeLoanSlot::ExtraRepayment) - 1e-6) << y;
      EXPECT_GE(model.proj(ProjRow::RegularRedraws, y),
                months * model.homeLoan(HomeLoanSlot::RegularRedraw) - 1e-6) << y;
    }
  }
}

}  // namespace
}  // namespace vrx
