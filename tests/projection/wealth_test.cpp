// The Wealth Builder projection. The expected figures come from the single-property
// projection it is built on (the template's own rows), from hand calculation (the
// price index of 5 % growth over four years), and from the tax scale applied by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "bare_purchase.h"
#include "model_checks.h"
#include "projection/projection.h"
#include "wealth_fixture.h"

namespace vrx {
namespace {

// Close in relative terms, for sums of figures in the hundreds of thousands.
void ExpectClose(double actual, double expected, const char* what, YearIndex y) {
  EXPECT_NEAR(actual, expected, 1e-6 * std::max(1.0, std::fabs(expected))) << what << " in year " << y;
}

// With purchases only at the start and neither home nor portfolio, the Wealth
// Builder is the template times the number bought.
class Reduction : public ::testing::TestWithParam<double> {};

TEST_P(Reduction, PurchasesAtTheStartAreTheTemplateTimesTheCount) {
  const double count = GetParam();
  Wealth w;
  w.noHome();
  w.buyAtStart(count);
  w.recalculate();
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    ExpectClose(w.wb(ProjRow::WbTotalValueAtEnd, y), count * w.m().inv(InvRow::PropertyValue, y), "value", y);
    ExpectClose(w.wb(ProjRow::WbNewLoanInterest, y), count * w.m().inv(InvRow::LoanInterest, y), "interest", y);
    ExpectClose(w.wb(ProjRow::WbNewLoanABalance, y) + w.wb(ProjRow::WbNewLoanBBalance, y),
                count * (w.m().proj(ProjRow::LoanABalance, y) + w.m().proj(ProjRow::LoanBBalance, y)), "loans", y);
    ExpectClose(w.wb(ProjRow::WbRentalIncome, y), count * w.m().inv(InvRow::GrossRent, y), "rent", y);
    EXPECT_DOUBLE_EQ(w.wb(ProjRow::WbPropertiesHeld, y), count);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, Reduction, ::testing::Values(1.0, 3.0));

TEST(Wealth, PurchaseInYearFiveCostsThePriceGrownFourYears) {
  Wealth w;
  w.buyAtStart(0);
  w.m().proj(ProjRow::WbPropertiesBought, 5) = 1;
  w.recalculate();
  ASSERT_DOUBLE_EQ(w.m().scalar(ScalarSlot::PurchasePrice), 750000);
  ASSERT_DOUBLE_EQ(w.m().inv(InvRow::Investments, 0), 75000);
  // 1.05^4 by hand; the price 750,000 and the outlay 75,000 grow by it.
  const double index = 1.21550625;
  EXPECT_NEAR(750000 * index, 911629.69, 0.005);
  EXPECT_NEAR(w.wb(ProjRow::WbCashOutlays, 5), 91162.97, 0.005);
  // Its loan is the template's loan grown by the index.
  EXPECT_NEAR(w.wb(ProjRow::WbTotalLoans, 5) - w.wb(ProjRow::WbTotalLoansAtEnd, 4),
              index * w.m().inv(InvRow::LoanAmount, 0), 1e-6);
  for (YearIndex y = 1; y < 5; ++y) EXPECT_EQ(w.wb(ProjRow::WbNewLoanInterest, y), 0) << y;
  for (YearIndex k = 0; 5 + k <= kLastYear; ++k)
    ExpectClose(w.wb(ProjRow::WbNewLoanInterest, 5 + k), index * w.m().inv(InvRow::LoanInterest, 1 + k), "interest",
                5 + k);
}

// The test of a year is not monotone in the count: a home of 900,000 owing 630,000
// and a template of 750,000 borrowing 450,000. By hand: one bought gives
// (630,000 + 450,000) / (900,000 + 750,000) = 65.45 %, two give 1,530,000 / 2,400,000
// = 63.75 %. Under a 65 % limit one fails and two pass.
TEST(Wealth, LoanToValueTestIsNotMonotoneInTheCount) {
  Wealth w;
  ClearPurchaseCosts(w.m(), 750000);
  SpreadOutlay(w.m(), 300000);
  ASSERT_DOUBLE_EQ(w.m().homeLoan(HomeLoanSlot::HomeValue), 900000);
  struct Case {
    double count;
    double lvr;
    bool passes;
  };
  for (const Case c : {Case{1, 1080000.0 / 16500, false}, Case{2, 63.75, true}}) {
    w.buyAtStart(c.count);
    w.recalculate();
    ASSERT_NEAR(w.m().inv(InvRow::LoanAmount, 0), 450000, 1e-6);
    ASSERT_NEAR(w.wb(ProjRow::WbTotalLoansAtEnd, 0), 630000, 1e-6);
    EXPECT_EQ(BuildWealth(w.m(), w.context(), 1, 65, 1e9, -1e15), c.passes) << c.count;
    EXPECT_NEAR(w.wb(ProjRow::WbTotalLvr, 1), c.lvr, 1e-9) << c.count;
  }
}

// The credit line's months with nothing bought and a home loan of 12,000 at 0 %
// without repayments: each month's cash r is a twelfth of the year's cash X, so by
// hand the loan is repaid at 12,000 / X years and X - 12,000 is left. A year whose
// cash is negative repays nothing and leaves the shortfall as cash.
struct MonthsCase {
  const char* name;
  double extraLiving;
  bool repaid;
};

class CreditLineMonths : public ::testing::TestWithParam<MonthsCase> {};

TEST_P(CreditLineMonths, HomeLoanRepaidByTheYearsCash) {
  const MonthsCase& c = GetParam();
  Wealth w;
  w.noHome();
  w.m().homeLoan(HomeLoanSlot::AmountOwing1) = 12000;
  w.m().homeLoan(HomeLoanSlot::HomeLoanRate) = 0;
  w.m().proj(ProjRow::HomeLoanRate).fill(0);
  w.m().option(OptionSlot::WbCreditLine) = 1;
  w.m().option(OptionSlot::WbUseDeposits) = 0;
  w.m().option(OptionSlot::WbConvertToInterestOnly) = 0;
  w.m().scalar(ScalarSlot::WbStartingCash) = 0;
  w.buyAtStart(0);
  w.m().livingExpenseList.at(0).annualAmount += c.extraLiving;
  w.recalculate();
  ASSERT_TRUE(AllCellsSound(w.m()));
  ASSERT_EQ(w.wb(ProjRow::WbLoanPayments, 1), 0) << "no scheduled payments";
  const double cash = w.wb(ProjRow::WbCashSavings, 1);
  if (c.repaid) {
    ASSERT_GT(cash, 12000);
    EXPECT_NEAR(w.m().scalar(ScalarSlot::WbHomeRepaidYears), 12000 / cash, 1e-12);
    EXPECT_NEAR(w.wb(ProjRow::WbCreditLineCash, 1), cash - 12000, 1e-6);
    EXPECT_EQ(w.wb(ProjRow::WbTotalLoansAtEnd, 1), 0);
  } else {
    ASSERT_LT(cash, 0);
    EXPECT_EQ(w.m().scalar(ScalarSlot::WbHomeRepaidYears), NoValue);
    EXPECT_NEAR(w.wb(ProjRow::WbCreditLineCash, 1), cash, 1e-6);
    EXPECT_EQ(w.wb(ProjRow::WbTotalLoansAtEnd, 1), 12000);
  }
  // No investment loan ever owes anything.
  EXPECT_EQ(w.m().scalar(ScalarSlot::WbLastLoanRepaidYears), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CreditLineMonths,
                         ::testing::Values(MonthsCase{"CashRepaysWithinTheYear", 0, true},
                                           MonthsCase{"NegativeCashRepaysNothing", 1e6, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Wealth, IdentitiesHoldOverRandomAnalyses) {
  std::mt19937 rng(20261213);
  for (int sample = 0; sample < 300; ++sample) {
    SCOPED_TRACE(sample);
    Wealth w;
    Randomise(w, rng);
    w.recalculate();
    const AnalysisModel first = w.m();
    w.recalculate();
    ASSERT_TRUE(w.m() == first) << "a second recalculation changed the tables";
    ASSERT_TRUE(AllCellsSound(w.m()));
    const bool creditLine = w.m().isOn(OptionSlot::WbCreditLine);
    for (YearIndex y = 1; y <= kLastYear; ++y) {
      ExpectClose(w.wb(ProjRow::WbTotalIncome, y), w.wb(ProjRow::WbRentalIncome, y) + w.wb(ProjRow::WbOtherNetIncome, y),
                  "44 = 42 + 43", y);
      ExpectClose(w.wb(ProjRow::WbTotalExpenditure, y),
                  w.wb(ProjRow::WbExpensesInCash, y) + w.wb(ProjRow::WbTaxPayments, y) +
                      w.wb(ProjRow::LivingExpenses, y) + w.wb(ProjRow::WbLoanPayments, y),
                  "49 = 107 + 45 + 48 + 47", y);
      if (!creditLine) {
        ExpectClose(w.wb(ProjRow::WbCashSavings, y),
                    w.wb(ProjRow::WbCashSavings, y - 1) - w.wb(ProjRow::WbCashOutlays, y) +
                        w.wb(ProjRow::WbTotalIncome, y) - w.wb(ProjRow::WbTotalExpenditure, y),
                    "cash recurrence", y);
      }
      const double cash = creditLine ? w.wb(ProjRow::WbCreditLineCash, y) : w.wb(ProjRow::WbCashSavings, y);
      ExpectClose(w.wb(ProjRow::WbNetWorth, y),
                  w.wb(ProjRow::WbTotalValueAtEnd, y) - w.wb(ProjRow::WbTotalLoansAtEnd, y) + cash,
                  "64 = 63 - 62 + cash", y);
      const double value = w.wb(ProjRow::WbTotalValue, y);
      if (value > 0.001) {
        ExpectClose(w.wb(ProjRow::WbTotalLvr, y), w.wb(ProjRow::WbTotalLoans, y) * 100 / value, "41 = 39 x 100 / 40", y);
      } else {
        EXPECT_EQ(w.wb(ProjRow::WbTotalLvr, y), NoValue) << y;
      }
      const double qualified = w.wb(ProjRow::WbQualifiedIncome, y);
      if (qualified > 0.001) {
        ExpectClose(w.wb(ProjRow::WbLenderRatio, y), w.wb(ProjRow::WbDeemedLoanPayments, y) * 100 / qualified,
                    "51 = 56 x 100 / 57", y);
      } else {
        EXPECT_EQ(w.wb(ProjRow::WbLenderRatio, y), NoValue) << y;
      }
    }
  }
}

// Each person's tax is rounded to a whole unit before the credit is formed. The
// property is bought outright (no loan, no depreciation, no purchase or loan costs),
// so each person's deductions are their share of the rental expenses and the taxes
// follow from the scale by hand.
TEST(Wealth, TaxCreditRoundsEachTaxBeforeSumming) {
  Wealth w;
  ClearPurchaseCosts(w.m(), 750000);
  SpreadOutlay(w.m(), 750000);
  w.m().scalar(ScalarSlot::OwnershipShare) = 50;
  w.buyAtStart(1);
  auto tax = [&w](double x) { return TaxAndMarginalRate(w.scale, x).tax; };
  bool found = false;
  // Partner incomes a few cents apart until the two orders of rounding differ.
  for (int cents = 0; cents < 100 && !found; ++cents) {
    w.m().income(IncomeRow::TaxableIncome, Person::Investor)[1] = 90000.25;
    w.m().income(IncomeRow::TaxableIncome, Person::Partner)[1] = 60000 + cents / 100.0;
    w.recalculate();
    ASSERT_LT(w.m().inv(InvRow::LoanAmount, 0), 0.001) << "bought outright";
    const double half = (w.m().inv(InvRow::GrossRent, 1) - w.m().inv(InvRow::RentalExpenses, 1)) / 2;
    double without[2], with[2];
    for (Person p : {Person::Investor, Person::Partner}) {
      const double base = w.m().income(IncomeRow::TaxableIncome, p)[1];
      const double offsets = w.m().income(IncomeRow::TaxOffsets, p)[1];
      without[static_cast<int>(p)] = std::max(0.0, tax(base) - offsets);
      with[static_cast<int>(p)] = std::max(0.0, tax(base + half) - offsets);
    }
    const double roundedEach =
        nearest(without[0]) + nearest(without[1]) - nearest(with[0]) - nearest(with[1]);
    const double roundedSum = nearest(without[0] + without[1] - with[0] - with[1]);
    if (roundedEach == roundedSum) continue;
    found = true;
    EXPECT_DOUBLE_EQ(w.wb(ProjRow::WbTaxCredits, 1), roundedEach);
    EXPECT_DOUBLE_EQ(w.wb(ProjRow::WbTaxPayments, 1), nearest(with[0]) + nearest(with[1]));
  }
  EXPECT_TRUE(found) << "no income in the range rounds differently";
}

// With losses quarantined, the default property's loss of year 1 (interest and
// expenses above the rent) saves no tax: the credit is nil and the tax payments are
// the tax without it. Set against other income it saves tax.
TEST(Wealth, QuarantinedLossSavesNoTax) {
  for (int quarantine : {0, 1}) {
    Wealth w;
    w.scale.set.quarantineLosses = static_cast<int16_t>(quarantine);
    w.recalculate();
    ASSERT_GT(w.wb(ProjRow::WbNewLoanInterest, 1) + w.m().inv(InvRow::RentalExpenses, 1),
              w.m().inv(InvRow::GrossRent, 1));
    if (quarantine != 0) {
      EXPECT_EQ(w.wb(ProjRow::WbTaxCredits, 1), 0);
      EXPECT_EQ(w.wb(ProjRow::WbTaxPayments, 1), w.wb(ProjRow::WbCurrentTax, 1));
    } else {
      EXPECT_GT(w.wb(ProjRow::WbTaxCredits, 1), 0);
    }
  }
}

// An undefined ratio passes only when there is nothing to divide.
struct RatioCase {
  const char* name;
  bool loans;            // the property is financed as usual (else bought outright, no home loan)
  bool homeValueZero;    // a home loan on a home of no value
  bool qualifiedIncome;  // the lender counts some income
  bool passes;
};

class UndefinedRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(UndefinedRatio, FailsWithLoansAndCountsAsZeroWithout) {
  const RatioCase& c = GetParam();
  Wealth w;
  if (!c.loans) {
    w.noHome();
    ClearPurchaseCosts(w.m(), 750000);
    SpreadOutlay(w.m(), 750000);
    w.m().scalar(ScalarSlot::WbStartingCash) = 0;
  }
  if (c.homeValueZero) {
    w.buyAtStart(0);
    w.m().homeLoan(HomeLoanSlot::HomeValue) = 0;
  }
  if (!c.qualifiedIncome) {
    for (HomeLoanSlot s : {HomeLoanSlot::LenderInvestorSalaryPct, HomeLoanSlot::LenderPartnerSalaryPct,
                           HomeLoanSlot::LenderRentPct, HomeLoanSlot::LenderOtherIncomePct})
      w.m().homeLoan(s) = 0;
  }
  w.recalculate();
  // Every limit generous: only an undefined ratio can fail the test.
  EXPECT_EQ(BuildWealth(w.m(), w.context(), 1, 1e9, 1e9, -1e15), c.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndefinedRatio,
    ::testing::Values(RatioCase{"NoQualifiedIncomeWithLoans", true, false, false, false},
                      RatioCase{"NoQualifiedIncomeNoLoans", false, false, false, true},
                      RatioCase{"NoValueWithHomeLoan", true, true, true, false},
                      RatioCase{"Defined", true, false, true, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Wealth, UsingTheDepositsLeavesTheStoredLoanAmountsAlone) {
  Wealth w;
  w.m().option(OptionSlot::WbCreditLine) = 1;
  w.m().option(OptionSlot::WbUseDeposits) = 1;
  w.m().scalar(ScalarSlot::LoanBAmount) = 100000;
  w.buyAtStart(2);
  w.recalculate();
  const AnalysisModel first = w.m();
  for (int k = 0; k < 3; ++k) {
    w.recalculate();
    EXPECT_EQ(w.m().scalar(ScalarSlot::LoanBAmount), 100000);
  }
  EXPECT_TRUE(w.m() == first);
  // Bought without cash outlay: the loans carry the deposits, so year 1 borrows more
  // than two template loans.
  EXPECT_EQ(w.wb(ProjRow::WbCashOutlays, 1), 0);
  EXPECT_GT(w.wb(ProjRow::WbTotalLoans, 1) - w.wb(ProjRow::WbTotalLoansAtEnd, 0),
            2 * w.m().inv(InvRow::LoanAmount, 0) + 1);
}

TEST(Wealth, HomeRowsOfTheChartsSurvive) {
  // The same analysis with the investment sheet shown is the reference.
  Wealth shown, reference;
  reference.m().option(OptionSlot::SheetWealthBuilder) = 0;
  reference.m().option(OptionSlot::SheetInvestment) = 1;
  shown.recalculate();
  reference.recalculate();
  for (ProjRow r : {ProjRow::HomeEquityCopy, ProjRow::HomeNetCostCopy, ProjRow::CreditLineSurplus})
    for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_EQ(shown.wb(r, y), reference.m().proj(r, y)) << y;
  EXPECT_NE(shown.wb(ProjRow::HomeEquityCopy, 5), 0);
}

TEST(Wealth, BuildingAgainGivesTheSameTablesAndTheTestReadsOnlyItsYears) {
  Wealth w;
  w.m().proj(ProjRow::WbPropertiesBought, 3) = 2;
  w.m().proj(ProjRow::WbPropertiesBought, 7) = 1;
  w.recalculate();
  const AnalysisModel built = w.m();
  (void)BuildWealth(w.m(), w.context(), 1, 80, 100, 0);
  EXPECT_TRUE(w.m() == built);
  for (YearIndex a : {1, 3, 7, 20, 40}) {
    Wealth part;
    part.m() = built;
    const bool all = BuildWealth(part.m(), part.context(), a, 70, 60, -50000);
    AnalysisModel upTo = built;
    EXPECT_EQ(BuildWealth(upTo, part.context(), a, 70, 60, -50000, WealthYears::ThroughCheckYear), all) << a;
    for (int r = 34; r <= 64; ++r)
      for (YearIndex y = 0; y <= a; ++y)
        // Year 0 of rows 52 and 53 holds the rate of return's figures, built with all years.
        if (y != 0 || (r != 52 && r != 53)) {
          EXPECT_EQ(upTo.projectionTable[static_cast<size_t>(r)][static_cast<size_t>(y)],
                    part.m().projectionTable[static_cast<size_t>(r)][static_cast<size_t>(y)])
              << r << " " << y;
        }
  }
}

}  // namespace
}  // namespace vrx
