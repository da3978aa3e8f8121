// The investment loans: the level payment, the loan grossed up for its own costs, the
// monthly simulation under each repayment type, the credit-line budget, the year end,
// and properties that hold for any schedule. Every expected figure is a hand
// calculation or a textbook formula, named beside it.

#include "projection/loans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "model/series.h"
#include "projection/loans_fixture.h"
#include "projection/projection.h"

namespace vrx {
namespace {

constexpr double kTol = 1e-6;

// ---------------------------------------------------------------------------
// The level payment.

struct AnnuityCase {
  const char* name;
  Money amount;
  double years;
  Percent rate;
  int periods;
  double expected;
};

class AnnuityTest : public ::testing::TestWithParam<AnnuityCase> {};

// Textbook level payment: f * A * (1 + f)^n / ((1 + f)^n - 1), and A / n at no interest.
const AnnuityCase kAnnuityCases[] = {
    {"TwentyFiveYearsAtSixAndAHalf", 100000, 25, 6.5, 12, 675.2071613476417},
    {"NoInterestSplitsTheAmount", 100000, 25, 0, 12, 100000.0 / 300},
    {"OneYearlyPayment", 1000, 1, 10, 1, 1100},  // 0.1 * 1000 * 1.1 / 0.1
    {"NoYears", 100000, 0, 6.5, 12, NoValue},
    {"NegativeYears", 100000, -5, 6.5, 12, NoValue},
    {"NoPeriods", 100000, 25, 6.5, 0, NoValue},
};

TEST_P(AnnuityTest, LevelPayment) {
  const AnnuityCase& c = GetParam();
  EXPECT_NEAR(Annuity(c.amount, c.years, c.rate, c.periods), c.expected, kTol);
}
INSTANTIATE_TEST_SUITE_P(Loans, AnnuityTest, ::testing::ValuesIn(kAnnuityCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---------------------------------------------------------------------------
// The gross-up.

TEST(GrossUp, TheLoanCarriesItsOwnCosts) {
  // (400,000 + 1,976.28) / (1 − 0.0082); costs 0.82 % of that plus 1,976.28.
  const auto grossed = GrossUpForLoanCosts(400000, 1976.28, 0.82);
  ASSERT_TRUE(grossed.has_value());
  EXPECT_NEAR(grossed->loan, kExampleLoan, kTol);
  EXPECT_NEAR(grossed->loanCosts, 5299.73785037306, kTol);
  // Without percentage costs the loan is what is financed plus the fixed costs.
  EXPECT_NEAR(GrossUpForLoanCosts(1000, 250, 0)->loan, 1250, kTol);
}

TEST(GrossUp, PercentagesOfAHundredOrMoreAreRefused) {
  EXPECT_FALSE(GrossUpForLoanCosts(400000, 0, 100).has_value());
  EXPECT_FALSE(GrossUpForLoanCosts(400000, 0, 150).has_value());
  EXPECT_FALSE(GrossUpForLoanCosts(400000, 0, std::nan("")).has_value());
  EXPECT_TRUE(GrossUpForLoanCosts(400000, 0, 99.9).has_value());
}

TEST_F(LoansTest, SizingTheWorkedExample) {
  barePurchase(500000, 100000);
  exampleLoanCosts();
  recalculate();
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 0), kExampleLoan, kTol);
  EXPECT_NEAR(model.inv(InvRow::LoanCosts, 0), 5299.73785037306, kTol);
  EXPECT_NEAR(model.scalar(ScalarSlot::TotalLoanCosts), 5299.73785037306, kTol);
  // Written off over the five years set: 5,299.7379 / 5.
  for (YearIndex y = 1; y <= 5; ++y) EXPECT_NEAR(model.inv(InvRow::LoanCosts, y), 1059.947570074612, kTol) << y;
  EXPECT_EQ(model.inv(InvRow::LoanCosts, 6), 0);
  // Sources equal uses: the outlay and the loan pay for the price and the loan costs.
  EXPECT_NEAR(model.inv(InvRow::Investments, 0) + model.inv(InvRow::LoanAmount, 0),
              model.scalar(ScalarSlot::TotalCost) + model.scalar(ScalarSlot::AdditionalLoan), kTol);
  EXPECT_NEAR(model.scalar(ScalarSlot::TotalCost), 505299.7378503731, kTol);
  // The items shown the other way round: 0.82 % of the loan is 3,323.4580; 1,976.28
  // is 0.48761 % of it.
  EXPECT_NEAR(model.scalar(ScalarSlot::LoanCostAmount0, 0), kExampleLoan * 0.0082, kTol);
  EXPECT_NEAR(model.scalar(ScalarSlot::LoanCostPct0, 3), 1976.28 * 100 / kExampleLoan, kTol);
  EXPECT_NEAR(model.inv(InvRow::PreTaxCashFlow, 0), -100000, kTol);
}

TEST_F(LoansTest, LoanCostsOfAHundredPercentKeepThePreviousLoanAndSaySoOnlyWhenInteractive) {
  barePurchase(500000, 100000);
  exampleLoanCosts();
  recalculate();
  ASSERT_NEAR(model.inv(InvRow::LoanAmount, 0), kExampleLoan, kTol);

  // As read from a document: percentages of 60 and 40.
  model.scalar(ScalarSlot::LoanCostPct0, 0) = 60;
  model.scalar(ScalarSlot::LoanCostPct0, 1) = 40;
  recalculate(Interactive::No);
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 0), kExampleLoan, kTol);
  EXPECT_NEAR(model.inv(InvRow::LoanCosts, 0), 5299.73785037306, kTol);
  EXPECT_EQ(Count(sink, kLoanCostPercentTooHigh), 0);

  recalculate(Interactive::Yes);
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 0), kExampleLoan, kTol);
  EXPECT_EQ(Count(sink, kLoanCostPercentTooHigh), 1);
}

TEST_F(LoansTest, ALoanCostEntryReachingAHundredPercentIsRefused) {
  exampleLoanCosts();  // 0.82 % so far, with mortgage insurance at its default 0.32 %
  EXPECT_FALSE(AcceptLoanCostItem(model, 1, LoanCostBasis::PercentOfLoan, 98.86, sink));
  EXPECT_EQ(model.scalar(ScalarSlot::LoanCostPct0, 1), 0);
  EXPECT_EQ(Count(sink, kLoanCostPercentTooHigh), 1);
  EXPECT_TRUE(AcceptLoanCostItem(model, 1, LoanCostBasis::PercentOfLoan, 98.85, sink));
  EXPECT_EQ(model.scalar(ScalarSlot::LoanCostPct0, 1), 98.85);
  EXPECT_TRUE(AcceptLoanCostItem(model, 1, LoanCostBasis::Amount, 500, sink));
  EXPECT_EQ(model.loanCostByAmount[1], 1);
  EXPECT_EQ(model.scalar(ScalarSlot::LoanCostAmount0, 1), 500);
}

struct WriteOffCase {
  const char* name;
  double yearsSet;
  int expectedYears;
};
class LoanCostWriteOffTest : public LoansTest, public ::testing::WithParamInterface<WriteOffCase> {};

// Hand: the total divided evenly over min(5, years set), and over one year when none
// is set.
const WriteOffCase kWriteOffCases[] = {
    {"NoYearsSetWritesOffInYearOne", 0, 1},
    {"NegativeYearsLikewise", -2, 1},
    {"ThreeYears", 3, 3},
    {"PartYearsCountWhole", 2.7, 2},
    {"AtMostFive", 7, 5},
    // A damaged file can hold any figure; these once overflowed the year count.
    {"HugeNegativeIsOneYear", -1e200, 1},
    {"HugePositiveIsFive", 1e200, 5},
};

TEST_P(LoanCostWriteOffTest, OverTheYearsSetAtLeastOne) {
  const WriteOffCase& c = GetParam();
  barePurchase(500000, 100000);
  exampleLoanCosts();
  model.scalar(ScalarSlot::LoanCostYears) = c.yearsSet;
  recalculate();
  const Money total = 5299.73785037306;
  for (YearIndex y = 1; y <= 6; ++y) {
    const Money expected = y <= c.expectedYears ? total / c.expectedYears : 0.0;
    EXPECT_NEAR(model.inv(InvRow::LoanCosts, y), expected, kTol) << y;
  }
  EXPECT_EQ(model.scalar(ScalarSlot::LoanCostYears), c.yearsSet) << "the setting itself is not changed";
}
INSTANTIATE_TEST_SUITE_P(Loans, LoanCostWriteOffTest, ::testing::ValuesIn(kWriteOffCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---------------------------------------------------------------------------
// The outlay.

struct OutlayCase {
  const char* name;
  Money outlay;
  Money equity;
  // Expected parts: price, renovations, purchase costs, holding costs, furniture, loan
  // costs, and the equity after the rule.
  Money price, renovations, purchaseCosts, holdingCosts, furniture, loanCosts, equityAfter;
  bool exceeds;
};
class AllocateOutlayTest : public LoansTest, public ::testing::WithParamInterface<OutlayCase> {};

// Costs: price 500,000, renovations 20,000, purchase costs 30,000, holding costs
// 5,000, furniture 10,000 (565,000 in all). Hand: the outlay fills them in that order.
const OutlayCase kOutlayCases[] = {
    {"WithinThePrice", 100000, 0, 100000, 0, 0, 0, 0, 0, 0, false},
    {"EquityIsPartOfIt", 100000, 40000, 60000, 0, 0, 0, 0, 0, 40000, false},
    {"EquityNeverMoreThanTheOutlay", 30000, 50000, 0, 0, 0, 0, 0, 0, 30000, false},
    {"OnIntoRenovationsAndPurchaseCosts", 540000, 0, 500000, 20000, 20000, 0, 0, 0, 0, false},
    {"HoldingCostsBeforeFurniture", 557000, 0, 500000, 20000, 30000, 5000, 2000, 0, 0, false},
    {"BeyondEveryCostToTheLoanCosts", 600000, 0, 500000, 20000, 30000, 5000, 10000, 35000, 0, true},
};

TEST_P(AllocateOutlayTest, FillsTheCostsInTurn) {
  const OutlayCase& c = GetParam();
  model.scalar(ScalarSlot::PurchasePrice) = 500000;
  model.scalar(ScalarSlot::Renovations) = 20000;
  model.inv(InvRow::PurchaseCosts, 0) = 30000;
  model.scalar(ScalarSlot::HoldingCostsTotal) = 5000;
  model.scalar(ScalarSlot::FurnitureCost) = 10000;
  model.scalar(ScalarSlot::EquityInvested) = c.equity;
  model.inv(InvRow::Investments, 0) = c.outlay;
  const auto furnitureValue = model.chattelValues[0];
  AllocateOutlay(model, Interactive::Yes, sink);
  EXPECT_NEAR(model.scalar(ScalarSlot::OutlayToPrice), c.price, kTol);
  EXPECT_NEAR(model.scalar(ScalarSlot::OutlayToRenovations), c.renovations, kTol);
  EXPECT_NEAR(model.scalar(ScalarSlot::OutlayToPurchaseCosts), c.purchaseCosts, kTol);
  EXPECT_NEAR(model.scalar(ScalarSlot::HoldingCostsFromOutlay), c.holdingCosts, kTol);
  EXPECT_NEAR(model.scalar(ScalarSlot::FurnitureFromOutlay), c.furniture, kTol);
  EXPECT_NEAR(model.scalar(ScalarSlot::OutlayToLoanCosts), c.loanCosts, kTol);
  EXPECT_NEAR(model.scalar(ScalarSlot::EquityInvested), c.equityAfter, kTol);
  EXPECT_NEAR(model.inv(InvRow::Investments, 0), c.outlay, kTol) << "the outlay is the sum of its parts";
  EXPECT_EQ(Count(sink, "Your outlay exceeds total costs!"), c.exceeds ? 1 : 0);
  EXPECT_EQ(model.chattelValues[0], furnitureValue) << "the furniture package's value stays its cost";
}
INSTANTIATE_TEST_SUITE_P(Loans, AllocateOutlayTest, ::testing::ValuesIn(kOutlayCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LoansTest, TheOutlayEditSpreadsTheOutlayAndTheLoanFollows) {
  barePurchase(500000, 100000);
  recalculate();
  model.inv(InvRow::Investments, 0) = 150000;
  OnInvestmentCellChanged(model, context(), static_cast<int>(InvRow::Investments), 0);
  // No loan costs: the loan is the rest of the price.
  EXPECT_NEAR(model.scalar(ScalarSlot::OutlayToPrice), 150000, kTol);
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 0), 350000, kTol);
  EXPECT_TRUE(sink.entries.empty());

  model.inv(InvRow::Investments, 0) = 600000;
  OnInvestmentCellChanged(model, context(), static_cast<int>(InvRow::Investments), 0);
  EXPECT_EQ(Count(sink, "Your outlay exceeds total costs!"), 1);
  EXPECT_EQ(model.inv(InvRow::LoanAmount, 0), 0);
  // The price is paid in cash; the rest of the outlay has no cost to pay.
  EXPECT_NEAR(model.inv(InvRow::Investments, 0), 500000, kTol);
}

TEST_F(LoansTest, TheCashNeutralSearchSpreadsEachOutlayItTries) {
  barePurchase(500000, 100000);
  recalculate(Interactive::Yes);
  // The search tries outlays up to the price: with no loan the year makes a profit,
  // with a loan of the whole price it makes a loss, so the outlay it finds lies
  // between, and at it the year-1 after-tax cash flow is zero to within the whole
  // unit the tax is rounded to.
  const Money outlay = model.scalar(ScalarSlot::CashNeutralOutlay);
  ASSERT_GT(outlay, 0);
  ASSERT_LT(outlay, 500000);
  EXPECT_TRUE(sink.entries.empty());
  model.inv(InvRow::Investments, 0) = outlay;
  AllocateOutlay(model, Interactive::No, sink);
  recalculate();
  EXPECT_NEAR(model.inv(InvRow::AfterTaxCashFlow, 1), 0, 1.5);
}

// ---------------------------------------------------------------------------
// The repayment types on the worked example's loan at a constant 6.5 %.

TEST_F(LoansTest, InterestOnlyPaysTheYearsInterest) {
  barePurchase(500000, 100000);
  exampleLoanCosts();
  setPeriod(InvestmentLoan::A, LoanPeriod::InterestOnlyFrom, 1, 40);
  recalculate();
  // 405,299.7379 × 6.5 %.
  EXPECT_NEAR(model.inv(InvRow::LoanInterest, 1), 26344.48296027425, kTol);
  EXPECT_NEAR(model.proj(ProjRow::InterestPaidInCash, 1), 26344.48296027425, kTol);
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 1), kExampleLoan, kTol);
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 40), kExampleLoan, kTol);
  EXPECT_NEAR(model.scalar(ScalarSlot::LoanPaymentYearly), 26344.48296027425, kTol);
  EXPECT_EQ(model.scalar(ScalarSlot::InvestmentTermLeft), NoValue);
}

TEST_F(LoansTest, PrincipalAndInterestRepaysOverItsPeriod) {
  barePurchase(500000, 100000);
  exampleLoanCosts();
  setPeriod(InvestmentLoan::A, LoanPeriod::PrincipalFrom, 1, 25);
  recalculate();
  // The level payment over 25 years: 4.052997 × 675.2072 = 2,736.6129 a month.
  EXPECT_NEAR(model.scalar(ScalarSlot::LoanPaymentMonthly), 2736.612854888938, kTol);
  // Balance after twelve payments: L × 1.0054167^12 − payment × (1.0054167^12 − 1) / 0.0054167.
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 1), 398607.83693696477, kTol);
  EXPECT_GT(model.inv(InvRow::LoanAmount, 24), 0);
  EXPECT_EQ(model.inv(InvRow::LoanAmount, 25), 0);
  // Repaid with the twelfth payment of year 25.
  EXPECT_NEAR(model.scalar(ScalarSlot::InvestmentTermLeft), 25, kTol);
  // Year 1's payments are interest and principal, paid from the cash flow.
  EXPECT_NEAR(model.proj(ProjRow::InterestPaidInCash, 1) + model.proj(ProjRow::PrincipalRepaid, 1),
              12 * 2736.612854888938, kTol);
  EXPECT_NEAR(model.proj(ProjRow::PrincipalRepaid, 1), kExampleLoan - 398607.83693696477, kTol);
}

TEST_F(LoansTest, TheLastYearOfPrincipalAndInterestRepaysWithoutRouting) {
  barePurchase(500000, 100000);
  exampleLoanCosts();
  setPeriod(InvestmentLoan::A, LoanPeriod::PrincipalFrom, 1, 1);
  model.option(OptionSlot::RentDecreasesLoan) = 1;
  recalculate();
  // Twelve level payments of Annuity(L, 1 year) = 34,975.9152 repay the loan; the
  // rent goes to the cash flow in that year.
  EXPECT_NEAR(model.scalar(ScalarSlot::LoanPaymentMonthly), 34975.915171428795, kTol);
  EXPECT_EQ(model.inv(InvRow::LoanAmount, 1), 0);
  EXPECT_EQ(model.proj(ProjRow::RentToLoan, 1), 0);
  EXPECT_NEAR(model.proj(ProjRow::RentToCashFlow, 1), model.inv(InvRow::GrossRent, 1), kTol);
  EXPECT_NEAR(model.scalar(ScalarSlot::InvestmentTermLeft), 1, kTol);
  // Interest: twelve payments less the loan repaid.
  EXPECT_NEAR(model.inv(InvRow::LoanInterest, 1), 14411.244206772477, kTol);
}

TEST_F(LoansTest, CapitalisedInterestGrowsTheLoanAndOnlyTheBaseInterestIsDeductible) {
  barePurchase(500000, 100000);
  exampleLoanCosts();
  setPeriod(InvestmentLoan::A, LoanPeriod::CapitalisedFrom, 1, 40);
  recalculate();
  // L × (1 + 0.065 / 12)^12.
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 1), 432443.4119103579, kTol);
  EXPECT_EQ(model.proj(ProjRow::InterestPaidInCash, 1), 0);
  // Interest on the base amount, L × 6.5 %, is deductible in every year; the rest is
  // interest on interest.
  for (YearIndex y : {1, 2, 10, 40}) {
    EXPECT_NEAR(model.proj(ProjRow::DeductibleInterest, y), 26344.48296027425, kTol) << y;
    EXPECT_NEAR(model.proj(ProjRow::InterestAddedToLoan, y), model.inv(InvRow::LoanInterest, y), kTol) << y;
  }
  // With the capitalised component deductible the whole interest is.
  model.option(OptionSlot::CapitalisedInterestDeductible) = 1;
  recalculate();
  EXPECT_NEAR(model.proj(ProjRow::DeductibleInterest, 2), model.inv(InvRow::LoanInterest, 2), kTol);
  EXPECT_GT(model.inv(InvRow::LoanInterest, 2), 26344.48296027425 + 1000);
}

TEST_F(LoansTest, SplitRateChargesBothRatesOnOneBalance) {
  barePurchase(500000, 100000);
  exampleLoanCosts();
  model.option(OptionSlot::SplitRate) = 1;
  model.inv(InvRow::LoanARate).fill(5);
  model.inv(InvRow::LoanBRate).fill(1.5);
  model.scalar(ScalarSlot::LoanBAmount) = 100000;  // not used with the split rate
  setPeriod(InvestmentLoan::A, LoanPeriod::InterestOnlyFrom, 1, 40);
  setPeriod(InvestmentLoan::B, LoanPeriod::InterestOnlyFrom, 1, 40);
  recalculate();
  // L × 5 % and L × 1.5 % on the whole balance.
  EXPECT_NEAR(model.proj(ProjRow::LoanAInterest, 1), 20264.986892518657, kTol);
  EXPECT_NEAR(model.proj(ProjRow::LoanBInterest, 1), 6079.496067755596, kTol);
  EXPECT_NEAR(model.inv(InvRow::LoanInterest, 1), 26344.48296027425, kTol);
  EXPECT_NEAR(model.proj(ProjRow::LoanABalance, 1), kExampleLoan, kTol);
  EXPECT_EQ(model.proj(ProjRow::LoanBBalance, 1), 0);
  EXPECT_NEAR(model.inv(InvRow::LoanInterest, 0), 6.5, kTol);
}

TEST_F(LoansTest, LoanBCarriesItsShareAtItsOwnRate) {
  barePurchase(500000, 100000);  // a loan of 400,000
  model.scalar(ScalarSlot::LoanBAmount) = 100000;
  model.inv(InvRow::LoanBRate).fill(8);
  setPeriod(InvestmentLoan::A, LoanPeriod::InterestOnlyFrom, 1, 40);
  setPeriod(InvestmentLoan::B, LoanPeriod::InterestOnlyFrom, 1, 40);
  recalculate();
  // 300,000 × 6.5 % and 100,000 × 8 %; the average (8 × 100,000 + 6.5 × 300,000) / 400,000.
  EXPECT_NEAR(model.proj(ProjRow::LoanAInterest, 1), 19500, kTol);
  EXPECT_NEAR(model.proj(ProjRow::LoanBInterest, 1), 8000, kTol);
  EXPECT_NEAR(model.scalar(ScalarSlot::LoanAAmount), 300000, kTol);
  EXPECT_NEAR(model.inv(InvRow::LoanInterest, 0), 6.875, kTol);
  EXPECT_EQ(model.option(OptionSlot::RatesVary), 1);
}

TEST_F(LoansTest, LoanBIsAtMostTheLoanAndKeepsTheAmountSet) {
  barePurchase(500000, 100000);  // a loan of 400,000
  model.scalar(ScalarSlot::LoanBAmount) = 450000;
  setPeriod(InvestmentLoan::B, LoanPeriod::InterestOnlyFrom, 1, 40);
  recalculate();
  EXPECT_NEAR(model.proj(ProjRow::LoanBBalance, 1), 400000, kTol);
  EXPECT_EQ(model.scalar(ScalarSlot::LoanAAmount), 0);
  EXPECT_EQ(model.scalar(ScalarSlot::LoanBAmount), 450000);
}

// ---------------------------------------------------------------------------
// The default analysis and the mended faults.

TEST_F(LoansTest, TheDefaultAnalysisPaysItsYearOneInterest) {
  for (int16_t v : model.loanPeriods) ASSERT_EQ(v, 0) << "a new analysis has no loan periods";
  recalculate();
  const double interest = model.inv(InvRow::LoanInterest, 1);
  ASSERT_GT(interest, 0);
  EXPECT_NEAR(model.proj(ProjRow::InterestPaidInCash, 1), interest, kTol);
  EXPECT_NEAR(model.inv(InvRow::PreTaxCashFlow, 1),
              model.inv(InvRow::GrossRent, 1) - model.inv(InvRow::RentalExpenses, 1) - interest, kTol);
  // Interest only in the later years too, and the stored periods stay empty.
  EXPECT_NEAR(model.proj(ProjRow::InterestPaidInCash, 7), model.inv(InvRow::LoanInterest, 7), kTol);
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 7), model.inv(InvRow::LoanAmount, 0), kTol);
  for (int16_t v : model.loanPeriods) EXPECT_EQ(v, 0);
}

TEST_F(LoansTest, ALoanWithoutATypeInSomeYearsPaysInterestInThemAndKeepsItsPeriods) {
  barePurchase(500000, 100000);  // a loan of 400,000
  setPeriod(InvestmentLoan::A, LoanPeriod::CapitalisedFrom, 3, 4);
  const auto periods = model.loanPeriods;
  recalculate();
  // Years 1 and 2 interest only (26,000 paid each), years 3 and 4 capitalised, then
  // interest only again on the grown balance.
  EXPECT_NEAR(model.proj(ProjRow::InterestPaidInCash, 1), 26000, kTol);
  EXPECT_NEAR(model.proj(ProjRow::InterestPaidInCash, 2), 26000, kTol);
  EXPECT_EQ(model.proj(ProjRow::InterestPaidInCash, 3), 0);
  const Money grown = 400000 * std::pow(1 + 0.065 / 12, 24);
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 4), grown, kTol);
  EXPECT_NEAR(model.proj(ProjRow::InterestPaidInCash, 5), grown * 0.065, kTol);
  EXPECT_EQ(model.loanPeriods, periods);
}

TEST_F(LoansTest, PrincipalIsNeverNegativeWhenExpensesOutgrowThePayment) {
  barePurchase(500000, 400000);  // a loan of 100,000
  setPeriod(InvestmentLoan::A, LoanPeriod::PrincipalFrom, 1, 25);
  model.option(OptionSlot::ExpensesAddedToLoan) = 1;
  model.scalar(ScalarSlot::MarketManagementPct, 3) += 1e6;  // a million more of rates
  recalculate();
  // Month 1 repays 675.2072 − 541.6667; from month 2 the expenses added (over 83,000 a
  // month) make the interest exceed the payment, which then repays nothing.
  EXPECT_NEAR(model.proj(ProjRow::PrincipalRepaid, 1), 133.54049468097503, kTol);
  for (YearIndex y = 1; y <= kLastYear; ++y) EXPECT_GE(model.proj(ProjRow::PrincipalRepaid, y), 0) << y;
}

TEST_F(LoansTest, OnlyALoanWithABalanceCanBeRepaid) {
  // A loan of 4,900,000, all of it loan B: more than the rent of 40 years repays.
  barePurchase(5000000, 100000);
  model.scalar(ScalarSlot::LoanBAmount) = 4900000;
  setPeriod(InvestmentLoan::B, LoanPeriod::InterestOnlyFrom, 1, 40);
  model.option(OptionSlot::RentDecreasesLoan) = 1;
  recalculate();
  ASSERT_EQ(model.scalar(ScalarSlot::LoanAAmount), 0);
  // The empty loan A never records a repayment; from year 2 loan B, the loan with a
  // type, receives the rent, all of it (the balance is far larger).
  EXPECT_EQ(model.scalar(ScalarSlot::InvestmentTermLeft), NoValue);
  EXPECT_NEAR(model.proj(ProjRow::RentToLoan, 2), model.inv(InvRow::GrossRent, 2), kTol);
  EXPECT_NEAR(model.proj(ProjRow::LoanBBalance, 2), 4900000 - model.inv(InvRow::GrossRent, 2), kTol);
}

TEST_F(LoansTest, AnOutlayBeyondTheLoanLeavesNoNegativeBaseOrInterest) {
  barePurchase(500000, 400000);  // a loan of 100,000
  setPeriod(InvestmentLoan::A, LoanPeriod::InterestOnlyFrom, 1, 40);
  model.inv(InvRow::NonCashDeductions, 2) = 150000;  // an outlay in year 2
  model.inv(InvRow::HoldingCosts, 3) = 20000;        // an improvement borrowed in year 3
  recalculate();
  // The outlay repays the 100,000 owed and no more; the loan is repaid in year 2.
  // The entered outlay stays as it was.
  EXPECT_EQ(model.inv(InvRow::LoanAmount, 2), 0);
  EXPECT_NEAR(model.inv(InvRow::Investments, 2), 100000, kTol);
  EXPECT_NEAR(model.inv(InvRow::PreTaxCashFlow, 2),
              model.inv(InvRow::GrossRent, 2) - model.inv(InvRow::RentalExpenses, 2) - 6500 - 100000, kTol);
  EXPECT_EQ(model.inv(InvRow::NonCashDeductions, 2), 150000);
  EXPECT_NEAR(model.scalar(ScalarSlot::InvestmentTermLeft), 2, kTol);
  EXPECT_EQ(model.inv(InvRow::LoanInterest, 3), 0);
  // Year 4: 20,000 × 6.5 %, all of it deductible, none of it on a capitalised part.
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 3), 20000, kTol);
  EXPECT_NEAR(model.inv(InvRow::LoanInterest, 4), 1300, kTol);
  EXPECT_EQ(model.proj(ProjRow::NonDeductibleCapitalisedInterest, 4), 0);
  EXPECT_NEAR(model.proj(ProjRow::DeductibleInterest, 4), 1300, kTol);
}

TEST_F(LoansTest, TheLastYearsOutlaysAndImprovementsReachTheLoan) {
  barePurchase(500000, 400000);  // a loan of 100,000
  model.inv(InvRow::NonCashDeductions, 40) = 30000;
  model.inv(InvRow::HoldingCosts, 40) = 5000;
  recalculate();
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 40), 75000, kTol);
}

TEST_F(LoansTest, LinkedAustralianLoansWriteOffOverFiveYearsWithoutChangingTheSetting) {
  barePurchase(500000, 100000);
  exampleLoanCosts();
  model.scalar(ScalarSlot::LoanCostYears) = 3;
  model.option(OptionSlot::LinkedToHomeLoan) = 1;
  recalculate(Interactive::No);
  EXPECT_EQ(Count(sink, "Loan costs now written off over 5 years"), 0);
  recalculate(Interactive::Yes);
  EXPECT_EQ(Count(sink, "Loan costs now written off over 5 years"), 1);
  for (YearIndex y = 1; y <= 5; ++y) EXPECT_NEAR(model.inv(InvRow::LoanCosts, y), 1059.947570074612, kTol) << y;
  EXPECT_EQ(model.scalar(ScalarSlot::LoanCostYears), 3);
}

// ---------------------------------------------------------------------------
// The credit line.

TEST(HomeLoanPayments, APartYearIsChargedInTheYearItFalls) {
  // 2.5 years left of payments of 1,000 a month: two full years, then six months.
  EXPECT_NEAR(HomeLoanPaymentsOfYear(2.5, 1000, 1), 12000, kTol);
  EXPECT_NEAR(HomeLoanPaymentsOfYear(2.5, 1000, 2), 12000, kTol);
  EXPECT_NEAR(HomeLoanPaymentsOfYear(2.5, 1000, 3), 6000, kTol);
  EXPECT_NEAR(HomeLoanPaymentsOfYear(2.5, 1000, 4), 0, kTol);
  // A whole number of years ends with a full year.
  EXPECT_NEAR(HomeLoanPaymentsOfYear(3, 1000, 3), 12000, kTol);
  EXPECT_NEAR(HomeLoanPaymentsOfYear(3, 1000, 4), 0, kTol);
  EXPECT_NEAR(HomeLoanPaymentsOfYear(0, 1000, 1), 0, kTol);
  EXPECT_NEAR(HomeLoanPaymentsOfYear(NoValue, 1000, 40), 12000, kTol);
  EXPECT_NEAR(HomeLoanPaymentsOfYear(41, 1000, 40), 12000, kTol);
}

TEST(HomeLoanPayments, YearsToRepayFromTheAmountOwing) {
  // 30 monthly payments of 1,000 at 0.5 % a month repay 1,000 × (1 − 1.005^−30) / 0.005.
  EXPECT_NEAR(YearsToRepay(27794.053965103147, 6, 1000), 2.5, kTol);
  EXPECT_EQ(YearsToRepay(0, 6, 1000), 0);
  EXPECT_EQ(YearsToRepay(27794, 6, 0), NoValue);      // no payment
  EXPECT_EQ(YearsToRepay(300000, 6, 1000), NoValue);  // 1,000 does not cover 1,500 of interest
  // Without interest every payment is principal: 27,794 / 12,000 a year.
  EXPECT_NEAR(YearsToRepay(27794, 0, 1000), 27794.0 / 12000.0, kTol);
  EXPECT_EQ(YearsToRepay(27794, -1, 1000), NoValue);  // a negative rate is not a loan
}

TEST_F(LoansTest, TheBudgetChargesThePartYearOfTheHomeLoanInItsOwnYear) {
  model.homeLoan(HomeLoanSlot::AmountOwing1) = 27794.053965103147;
  model.homeLoan(HomeLoanSlot::LoanRate1) = 6;
  model.homeLoan(HomeLoanSlot::RegularRepayment) = 1000;
  model.option(OptionSlot::RegularRepaymentEntered) = 1;
  recalculate();
  // 2.5 years of payments left (see YearsToRepayFromTheAmountOwing).
  EXPECT_NEAR(model.proj(ProjRow::BudgetHomeLoanPayments, 1), 12000, kTol);
  EXPECT_NEAR(model.proj(ProjRow::BudgetHomeLoanPayments, 2), 12000, kTol);
  EXPECT_NEAR(model.proj(ProjRow::BudgetHomeLoanPayments, 3), 6000, kTol);
  EXPECT_NEAR(model.proj(ProjRow::BudgetHomeLoanPayments, 4), 0, kTol);
}

class CreditLineTest : public LoansTest {
 protected:
  // A loan of 300,000 on a credit line, an investor with 10,000 of other income and
  // no partner income, no living expenses and no home loan owed: the household's
  // spare cash is simple enough to work by hand.
  void SetUp() override {
    barePurchase(500000, 200000);
    setPeriod(InvestmentLoan::A, LoanPeriod::CreditLineFrom, 1, 40);
    model.income(IncomeRow::TaxableIncome, Person::Investor)[1] = 10000;
    model.income(IncomeRow::TaxableIncome, Person::Partner)[1] = 0;
    model.livingExpenseList.clear();
    model.homeLoan(HomeLoanSlot::AmountOwing1) = 0;
  }
};

TEST_F(CreditLineTest, TheHouseholdsSpareCashRepaysPrincipal) {
  recalculate();
  ASSERT_NEAR(model.inv(InvRow::GrossRent, 1), 35672, kTol);
  ASSERT_NEAR(model.inv(InvRow::RentalExpenses, 1), 10767.94, kTol);
  ASSERT_EQ(TaxAndMarginalRate(scale, 15404.06).tax, 0) << "taxable 10,000 + 35,672 − 30,267.94 pays no tax";
  // Interest estimate 300,000 × 6.5 % = 19,500; outgoings 19,500 + 10,767.94;
  // income 10,000 + 35,672; spare 15,404.06.
  EXPECT_NEAR(model.proj(ProjRow::BudgetInterestEstimate, 1), 19500, kTol);
  EXPECT_NEAR(model.proj(ProjRow::BudgetIncome, 1), 45672, kTol);
  EXPECT_NEAR(model.proj(ProjRow::BudgetOutgoings, 1), 30267.94, kTol);
  EXPECT_NEAR(model.proj(ProjRow::BudgetTaxes, 1), 0, kTol);
  EXPECT_NEAR(model.proj(ProjRow::Budget, 1), 15404.06, kTol);
  // A twelfth of it each month.
  EXPECT_NEAR(model.proj(ProjRow::BudgetPrincipal, 1), 15404.06, kTol);
  EXPECT_NEAR(model.proj(ProjRow::PrincipalRepaid, 1), 15404.06, kTol);
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 1), 300000 - 15404.06, kTol);
  // Interest on a balance falling by 1,283.67 a month: 6.5 / 1200 × (12 × 300,000 −
  // 66 × 15,404.06 / 12).
  EXPECT_NEAR(model.inv(InvRow::LoanInterest, 1), 19041.087379166667, kTol);
}

TEST_F(CreditLineTest, NoSpareCashPaysOnlyInterest) {
  model.livingExpenseList.push_back({"Everything", 1e6});
  recalculate();
  EXPECT_EQ(model.proj(ProjRow::Budget, 1), 0);
  EXPECT_EQ(model.proj(ProjRow::PrincipalRepaid, 1), 0);
  EXPECT_NEAR(model.proj(ProjRow::InterestPaidInCash, 1), 19500, kTol);
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 1), 300000, kTol);
}

// ---------------------------------------------------------------------------
// Properties over random schedules, routing and outlays.

TEST(LoanProperties, BalancesRollForwardAndTheRowsAgree) {
  std::mt19937 rng(4242);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto integer = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto coin = [&] { return integer(0, 1) == 1; };
  const AppSettings settings = DefaultSettingsFor(Country::Australia);
  const TaxScaleTable table = LoadBuiltInTaxScales(ScaleListFor(Country::Australia));
  ActiveTaxScale scale;
  NullMessageSink sink;

  for (int i = 0; i < 400; ++i) {
    AnalysisModel m;
    NewAnalysis(m, scale, table, settings, CalendarDate{2026, 6, 1}, sink);
    const Context context{settings, scale, sink, Interactive::No, nullptr};
    m.inv(InvRow::Investments, 0) = uniform(0, 900000);
    AllocateOutlay(m, Interactive::No, sink);
    m.scalar(ScalarSlot::LoanBAmount) = coin() ? uniform(0, 500000) : 0;
    m.option(OptionSlot::SplitRate) = integer(0, 4) == 0;
    for (int k = 0; k < 2; ++k) {
      YearSeries& rates = m.inv(k == 0 ? InvRow::LoanARate : InvRow::LoanBRate);
      for (YearIndex y = 1; y <= kLastYear; ++y) rates[y] = uniform(0, 12);
    }
    // Random periods, in any order and overlapping.
    for (auto& v : m.loanPeriods) v = static_cast<int16_t>(coin() ? integer(0, 40) : 0);
    m.option(OptionSlot::RentDecreasesLoan) = coin();
    m.option(OptionSlot::ExpensesAddedToLoan) = coin();
    m.option(OptionSlot::TaxCreditsDecreaseLoan) = coin();
    m.option(OptionSlot::CapitalisedInterestDeductible) = coin();
    for (YearIndex y = 1; y <= kLastYear; ++y) {
      m.inv(InvRow::NonCashDeductions, y) = integer(0, 5) == 0 ? uniform(0, 200000) : 0;
      m.inv(InvRow::HoldingCosts, y) = integer(0, 7) == 0 ? uniform(0, 100000) : 0;
    }
    Recalculate(m, context);

    for (YearIndex y = 1; y <= kLastYear; ++y) {
      auto inv = [&](InvRow r) { return m.inv(r, y); };
      auto proj = [&](ProjRow r) { return m.proj(r, y); };
      // The outlay paid: the year's payments into the loans less the interest,
      // principal and amounts applied. Never more than entered; less only when it
      // would have repaid more than was owed.
      const double paidOutlay = proj(ProjRow::InvestmentLoanPayments) - proj(ProjRow::InterestPaidInCash) -
                                proj(ProjRow::PrincipalRepaid) - proj(ProjRow::RentToLoan) -
                                proj(ProjRow::TaxCreditToLoan) - proj(ProjRow::FormerHomePaymentsToLoan);
      ASSERT_LE(paidOutlay, inv(InvRow::NonCashDeductions) + 1e-6 * std::max(1.0, inv(InvRow::NonCashDeductions)))
          << "case " << i << " year " << y;
      ASSERT_GE(paidOutlay, -1e-6 * std::max(1.0, proj(ProjRow::InvestmentLoanPayments)))
          << "case " << i << " year " << y;
      if (paidOutlay < inv(InvRow::NonCashDeductions) - 0.2) {
        ASSERT_TRUE(proj(ProjRow::LoanABalance) == 0 || proj(ProjRow::LoanBBalance) == 0)
            << "an outlay is cut only when it repays a loan; case " << i << " year " << y;
      }
      const double opening = m.inv(InvRow::LoanAmount, y - 1);
      const double expected = opening - proj(ProjRow::PrincipalRepaid) + proj(ProjRow::InterestAddedToLoan) +
                              proj(ProjRow::ExpensesAddedToLoan) - proj(ProjRow::RentToLoan) -
                              proj(ProjRow::TaxCreditToLoan) - proj(ProjRow::FormerHomePaymentsToLoan) +
                              inv(InvRow::HoldingCosts) - paidOutlay;
      // A loan closed at 0.1 or less, in a month or at the year end, forgives what is
      // left: at most 0.1 per loan and occasion.
      ASSERT_NEAR(inv(InvRow::LoanAmount), expected, 0.4 + 1e-9 * std::fabs(opening)) << "case " << i << " year " << y;
      ASSERT_NEAR(proj(ProjRow::LoanABalance) + proj(ProjRow::LoanBBalance), inv(InvRow::LoanAmount), kTol)
          << "case " << i << " year " << y;
      ASSERT_NEAR(proj(ProjRow::LoanAInterest) + proj(ProjRow::LoanBInterest), inv(InvRow::LoanInterest),
                  kTol * std::max(1.0, inv(InvRow::LoanInterest)))
          << "case " << i << " year " << y;
      ASSERT_NEAR(inv(InvRow::Equity), inv(InvRow::PropertyValue) - inv(InvRow::LoanAmount), kTol);
      ASSERT_GE(proj(ProjRow::LoanABalance), 0) << "case " << i << " year " << y;
      ASSERT_GE(proj(ProjRow::LoanBBalance), 0) << "case " << i << " year " << y;
      ASSERT_GE(proj(ProjRow::PrincipalRepaid), 0) << "case " << i << " year " << y;
      ASSERT_GE(proj(ProjRow::NonDeductibleCapitalisedInterest), 0) << "case " << i << " year " << y;
      ASSERT_LE(proj(ProjRow::NonDeductibleCapitalisedInterest), inv(InvRow::LoanInterest) + kTol)
          << "case " << i << " year " << y;
      ASSERT_GE(proj(ProjRow::DeductibleInterest), -kTol) << "case " << i << " year " << y;
    }
    // Sources equal uses at purchase (no additional loan here).
    ASSERT_NEAR(m.inv(InvRow::Investments, 0) + m.inv(InvRow::LoanAmount, 0),
                m.scalar(ScalarSlot::TotalCost) + m.scalar(ScalarSlot::AdditionalLoan),
                1e-6 * m.scalar(ScalarSlot::TotalCost))
        << "case " << i;

    const AnalysisModel first = m;
    Recalculate(m, context);
    ASSERT_TRUE(m == first) << "case " << i << " differs on a second recalculation";
  }
}

}  // namespace
}  // namespace vrx
