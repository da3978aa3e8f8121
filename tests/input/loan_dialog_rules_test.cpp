// The rules of the two loan dialogs: the repayment periods of Loan Interest & Type
// and how each cost is paid on the Loan Amount sheet. Every expected figure is a hand
// calculation, named beside it.

#include "input/loan_dialog_rules.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "projection/loans_fixture.h"
#include "projection/projection.h"

namespace vrx {
namespace {

// Money results come out of floating-point arithmetic, so they are compared with EXPECT_NEAR to
// within a millionth rather than exactly.
constexpr double kTol = 1e-6;

// ---------------------------------------------------------------------------
// The loan-period rules of the Loan Interest & Type dialog.

using S = LoanSchedule;  // IO from, to; PI from, to; CAP from, to; CL from, to

// One edit of a loan schedule: the schedule before, the period slot typed into, the value typed,
// how years are shown, and the whole schedule expected after the rules run.
struct PeriodEditCase {
  const char* name;
  S before;
  LoanPeriod edited;
  double typed;
  // With Calendar the typed value is a calendar year counted from the purchase year, so 2031
  // against a 2026 purchase is year 5 and leaves the schedule as it was.
  YearDisplay display;
  S expected;
};
class EditLoanPeriodTest : public ::testing::TestWithParam<PeriodEditCase> {};

// Hand-applied rules, the purchase in 2026.
const PeriodEditCase kPeriodEditCases[] = {
    {"ClearingPrincipalLeavesInterestOnly",
     {0, 0, 1, 25, 3, 4, 0, 0},
     LoanPeriod::PrincipalFrom,
     0,
     YearDisplay::Notional,
     {1, 40, 0, 0, 0, 0, 0, 0}},
    {"ClearingAnotherLeavesTwentyFiveYearsOfPrincipal",
     {1, 5, 6, 30, 0, 0, 0, 0},
     LoanPeriod::InterestOnlyTo,
     0,
     YearDisplay::Notional,
     {0, 0, 1, 25, 0, 0, 0, 0}},
    {"PrincipalFollowsTheEndOfInterestOnly",
     {0, 0, 0, 0, 0, 0, 0, 0},
     LoanPeriod::InterestOnlyTo,
     5,
     YearDisplay::Notional,
     {0, 5, 6, 30, 0, 0, 0, 0}},
    {"PrincipalFollowingIsCutAtForty",
     {1, 5, 6, 30, 0, 0, 0, 0},
     LoanPeriod::InterestOnlyTo,
     20,
     YearDisplay::Notional,
     {1, 20, 21, 40, 0, 0, 0, 0}},
    {"ACalendarYearCountsFromThePurchase",
     {1, 5, 6, 30, 0, 0, 0, 0},
     LoanPeriod::InterestOnlyTo,
     2031,
     YearDisplay::Calendar,
     {1, 5, 6, 30, 0, 0, 0, 0}},
    {"ALargeYearIsCappedAtForty",
     {1, 5, 6, 30, 0, 0, 0, 0},
     LoanPeriod::InterestOnlyTo,
     77,
     YearDisplay::Notional,
     {1, 40, 6, 30, 0, 0, 0, 0}},
    {"InterestOnlyStartsAfterCapitalising",
     {0, 0, 1, 25, 1, 2, 0, 0},
     LoanPeriod::InterestOnlyFrom,
     9,
     YearDisplay::Notional,
     {3, 40, 0, 0, 1, 2, 0, 0}},
    {"CreditLineStartsAfterInterestOnly",
     {1, 3, 4, 28, 0, 0, 0, 0},
     LoanPeriod::CreditLineFrom,
     4,
     YearDisplay::Notional,
     {1, 3, 0, 0, 0, 0, 4, 40}},
    {"PrincipalFromYearOneIsTheWholeLoan",
     {1, 3, 0, 0, 4, 6, 0, 0},
     LoanPeriod::PrincipalFrom,
     1,
     YearDisplay::Notional,
     {0, 0, 1, 25, 0, 0, 0, 0}},
    {"PrincipalStartingLateRunsTwentyFiveYears",
     {1, 9, 0, 5, 0, 0, 0, 0},
     LoanPeriod::PrincipalFrom,
     10,
     YearDisplay::Notional,
     {1, 9, 10, 34, 0, 0, 0, 0}},
    {"PrincipalEndingBeforeItStartsRunsFromYearOne",
     {1, 9, 10, 34, 0, 0, 0, 0},
     LoanPeriod::PrincipalTo,
     3,
     YearDisplay::Notional,
     {0, 0, 1, 3, 0, 0, 0, 0}},
};

TEST_P(EditLoanPeriodTest, AppliesTheRule) {
  const PeriodEditCase& c = GetParam();
  S s = c.before;
  // The typed value is written into its slot before EditLoanPeriod runs, because the rules read
  // the edited value from the schedule. Casting LoanPeriod to an index relies on the enum
  // following the schedule's eight slots in order.
  s[static_cast<size_t>(c.edited)] = c.typed;
  // 2026 is the purchase year that Calendar cases count from.
  EditLoanPeriod(s, c.edited, c.display, 2026);
  EXPECT_EQ(s, c.expected);
}
INSTANTIATE_TEST_SUITE_P(Loans, EditLoanPeriodTest, ::testing::ValuesIn(kPeriodEditCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A schedule before and after NormaliseLoanSchedule, which rebuilds it in place with no edit
// involved.
struct NormaliseCase {
  const char* name;
  S before;
  S expected;
};
class NormaliseLoanScheduleTest : public ::testing::TestWithParam<NormaliseCase> {};

// Hand: the type of each year by precedence, then its runs from year 1.
const NormaliseCase kNormaliseCases[] = {
    {"NoPeriodsIsInterestOnly", {0, 0, 0, 0, 0, 0, 0, 0}, {1, 40, 0, 0, 0, 0, 0, 0}},
    {"NothingFollowsPrincipal", {1, 5, 6, 30, 0, 0, 0, 0}, {1, 5, 6, 30, 0, 0, 0, 0}},
    {"YearsWithoutATypeAreInterestOnly", {0, 0, 0, 0, 1, 10, 0, 0}, {11, 40, 0, 0, 1, 10, 0, 0}},
    {"InterestOnlyWinsAnOverlap", {1, 10, 1, 25, 0, 0, 0, 0}, {1, 10, 11, 25, 0, 0, 0, 0}},
    {"CreditLineBeforeCapitalised", {0, 0, 0, 0, 1, 40, 1, 4}, {0, 0, 0, 0, 5, 40, 1, 4}},
    // Capitalised 1-5, credit line 6-10, capitalised again 11-40: one pair per type
    // keeps the later run; years 1-5 are left without a type (interest only).
    {"ATypeThatComesBackKeepsItsLatestRun", {0, 0, 0, 0, 1, 40, 6, 10}, {0, 0, 0, 0, 11, 40, 6, 10}},
};

TEST_P(NormaliseLoanScheduleTest, RebuildsTheRuns) {
  const NormaliseCase& c = GetParam();
  S s = c.before;
  NormaliseLoanSchedule(s);
  EXPECT_EQ(s, c.expected);
}
INSTANTIATE_TEST_SUITE_P(Loans, NormaliseLoanScheduleTest, ::testing::ValuesIn(kNormaliseCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// LoansTest supplies the model that ApplyLoanInterestAndType writes into.
TEST_F(LoansTest, TheDialogsOkStoresWholeYearsAndCutsTheWriteOffToTheTerm) {
  LoanTermsEntry entry;
  entry.rateA = 7;
  entry.rateB = 6.5;
  entry.amountA = 300000;
  entry.amountB = 100000;
  // The to-year 2.4 is not whole, so this case checks that only whole years are stored.
  entry.scheduleA = {1, 2.4, 0, 0, 0, 0, 0, 0};
  entry.scheduleB = {0, 0, 1, 3, 0, 0, 0, 0};
  // LoanCostYears is set before the apply so the cut to the term shows. Here 5 stays because loan
  // A's longest to-year is 40.
  model.scalar(ScalarSlot::LoanCostYears) = 5;
  ApplyLoanInterestAndType(model, entry);
  // Loan A: interest only 1-2, then (a year without a type) interest only to 40 in
  // one run; loan B: principal and interest 1-3, nothing after it.
  EXPECT_EQ(RepaymentTypeOf(model, InvestmentLoan::A, 40), RepaymentType::InterestOnly);
  // LoanPeriodIndex maps a loan and a period to a slot of model.loanPeriods. Loan A's
  // interest-only to-year reading 40 shows that the untyped years were merged into a single run.
  EXPECT_EQ(model.loanPeriods[static_cast<size_t>(LoanPeriodIndex(InvestmentLoan::A, LoanPeriod::InterestOnlyTo))], 40);
  EXPECT_EQ(RepaymentTypeOf(model, InvestmentLoan::B, 3), RepaymentType::PrincipalAndInterest);
  // Year 4 has no type because untyped years after principal and interest stay empty, as in the
  // NothingFollowsPrincipal normalise case. Loan A's untyped years, by contrast, became interest
  // only.
  EXPECT_EQ(RepaymentTypeOf(model, InvestmentLoan::B, 4), RepaymentType::None);
  // A new headline rate is the rate of every year.
  EXPECT_EQ(model.inv(InvRow::LoanARate, 17), 7);
  // (6.5 × 100,000 + 7 × 300,000) / 400,000.
  EXPECT_NEAR(model.inv(InvRow::LoanInterest, 0), 6.875, kTol);
  // Five years, the longest to-year being 40: max(min(5, 3), min(5, 40)).
  EXPECT_EQ(model.scalar(ScalarSlot::LoanCostYears), 5);
}

TEST_F(LoansTest, InterestAddedToTheLoanCapitalisesLoanAFromYearOne) {
  const S held = {1, 5, 6, 30, 0, 0, 0, 0};
  // This routing sets both options to 1, replaces loan A's held schedule with capitalising for all
  // forty years, and clears loan B.
  ApplyLoanRouting(model, LoanRouting{true, false, true, false}, held, held);
  EXPECT_EQ(model.option(OptionSlot::RentDecreasesLoan), 1);
  EXPECT_EQ(model.option(OptionSlot::InterestCapitalised), 1);
  EXPECT_EQ(ReadLoanSchedule(model, InvestmentLoan::A), (S{0, 0, 0, 0, 1, 40, 0, 0}));
  EXPECT_EQ(ReadLoanSchedule(model, InvestmentLoan::B), S{});
  // A default LoanRouting writes both held schedules back unchanged, so the capitalised schedule
  // from the call before is not kept.
  ApplyLoanRouting(model, LoanRouting{}, held, held);
  EXPECT_EQ(ReadLoanSchedule(model, InvestmentLoan::A), held);
  EXPECT_EQ(ReadLoanSchedule(model, InvestmentLoan::B), held);
}

// ---------------------------------------------------------------------------
// The Loan Amount dialog.

struct LoanAmountEditCase {
  // One edit on the Loan Amount sheet: the cost line and column typed into, the value typed, the
  // message expected, and the four amounts expected afterwards.
  const char* name;
  CostLine line;
  LoanAmountColumn column;
  double typed;
  const char* message;  // empty: none
  // additionalAfter is read from the AdditionalLoan line of the loan column, which takes any loan
  // beyond the cost.
  Money cashAfter, loanAfter, equityAfter, additionalAfter;
};
class LoanAmountEditTest : public ::testing::TestWithParam<LoanAmountEditCase> {};

// The sheet: price 500,000 with 20,000 of equity, renovations 40,000, purchase costs
// 30,000. Hand: the check, then the other column of the line is the rest of the cost.
const LoanAmountEditCase kLoanAmountEditCases[] = {
    {"CashTowardThePrice", CostLine::Price, LoanAmountColumn::Cash, 80000, "", 80000, 400000, 20000, 0},
    {"NegativeCash", CostLine::Price, LoanAmountColumn::Cash, -5, "No negative investments!", 0, 480000, 20000, 0},
    {"CashAndEquityBeyondThePrice", CostLine::Price, LoanAmountColumn::Cash, 490000,
     "Investment > cost! - refer to Property Value dialog", 480000, 0, 20000, 0},
    {"NegativeOutlay", CostLine::Renovations, LoanAmountColumn::Cash, -1, "No negative outlays!", 0, 40000, 20000, 0},
    {"OutlayBeyondPurchaseCosts", CostLine::PurchaseCosts, LoanAmountColumn::Cash, 31000,
     "Outlay > cost! - refer to Purchase Costs dialog", 30000, 0, 20000, 0},
    {"OutlayBeyondRenovations", CostLine::Renovations, LoanAmountColumn::Cash, 41000,
     "Outlay > cost! - refer to Property Value dialog", 40000, 0, 20000, 0},
    {"NegativeLoan", CostLine::Price, LoanAmountColumn::Loan, -3, "No negative loans!", 480000, 0, 20000, 0},
    // The equity is already against the price: the loan pays at most the other 480,000.
    {"LoanBeyondThePrice", CostLine::Price, LoanAmountColumn::Loan, 530000,
     "Loan > cost! Additional loan monies assumed", 0, 480000, 20000, 50000},
    {"LoanBeyondRenovations", CostLine::Renovations, LoanAmountColumn::Loan, 45000,
     "Loan > cost! Additional monies assumed", 0, 40000, 20000, 5000},
    {"NegativeEquity", CostLine::Price, LoanAmountColumn::Equity, -1, "No negative equity!", 50000, 450000, 0, 0},
    {"EquityAndCashBeyondThePrice", CostLine::Price, LoanAmountColumn::Equity, 480000,
     "Investment > cost! - refer to Property Value dialog", 50000, 0, 450000, 0},
};

TEST_P(LoanAmountEditTest, PutsAValidValueBackWithItsMessage) {
  const LoanAmountEditCase& c = GetParam();
  LoanAmountSheet sheet;
  // The sheet balances before the edit: the price line's cash 50,000, loan 430,000 and equity
  // 20,000 add up to the price of 500,000.
  sheet.cost[static_cast<size_t>(CostLine::Price)] = 500000;
  sheet.cost[static_cast<size_t>(CostLine::Renovations)] = 40000;
  sheet.cost[static_cast<size_t>(CostLine::PurchaseCosts)] = 30000;
  sheet.cash[static_cast<size_t>(CostLine::Price)] = 50000;
  sheet.loan[static_cast<size_t>(CostLine::Price)] = 430000;
  sheet.equity = 20000;
  // The typed value goes into its column first, as the dialog would do, and ValidateLoanAmountEdit
  // then corrects it in place. In CashTowardThePrice, for example, cash 80,000 leaves a loan of
  // 500,000 − 80,000 − 20,000 = 400,000.
  const size_t line = static_cast<size_t>(c.line);
  if (c.column == LoanAmountColumn::Cash) sheet.cash[line] = c.typed;
  if (c.column == LoanAmountColumn::Loan) sheet.loan[line] = c.typed;
  if (c.column == LoanAmountColumn::Equity) sheet.equity = c.typed;
  RecordingMessageSink sink;
  ValidateLoanAmountEdit(sheet, c.line, c.column, sink);
  // An empty expected message means the sink must stay empty. Otherwise exactly one message is
  // required.
  if (std::string(c.message).empty()) {
    EXPECT_TRUE(sink.entries.empty());
  } else {
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].text, c.message);
  }
  EXPECT_NEAR(sheet.cash[line], c.cashAfter, kTol);
  EXPECT_NEAR(sheet.loan[line], c.loanAfter, kTol);
  EXPECT_NEAR(sheet.equity, c.equityAfter, kTol);
  EXPECT_NEAR(sheet.loan[static_cast<size_t>(CostLine::AdditionalLoan)], c.additionalAfter, kTol);
}
INSTANTIATE_TEST_SUITE_P(Loans, LoanAmountEditTest, ::testing::ValuesIn(kLoanAmountEditCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(LoanAmountTotals, TheLoanIsGrossedUpForItsCosts) {
  LoanAmountSheet sheet;
  sheet.cost[static_cast<size_t>(CostLine::Price)] = 500000;
  sheet.cash[static_cast<size_t>(CostLine::Price)] = 100000;
  RecordingMessageSink sink;
  // LoanCostTotals holds a fixed amount and a percentage of the loan. The loan L must pay for its
  // own costs, so L = 400,000 + 1,976.28 + 0.82% × L, which gives 401,976.28 / 0.9918 ≈
  // 405,299.74. Of that, 5,299.74 is loan costs.
  RebuildLoanAmountTotals(sheet, LoanCostTotals{1976.28, 0.82}, sink);
  EXPECT_TRUE(sink.entries.empty());
  EXPECT_NEAR(sheet.loanTotal, kExampleLoan, kTol);
  EXPECT_NEAR(sheet.cost[static_cast<size_t>(CostLine::LoanCosts)], 5299.73785037306, kTol);
  // The cost total is the 500,000 price plus the grossed-up loan costs, and the loan total is that
  // cost total less the 100,000 of cash.
  EXPECT_NEAR(sheet.costTotal, 505299.7378503731, kTol);
  EXPECT_NEAR(sheet.cashTotal, 100000, kTol);
}

TEST(LoanAmountTotals, CashCoveringEveryCostMeansNoLoan) {
  LoanAmountSheet sheet;
  sheet.cost[static_cast<size_t>(CostLine::Price)] = 500000;
  sheet.cost[static_cast<size_t>(CostLine::Renovations)] = 10000;
  sheet.cash[static_cast<size_t>(CostLine::Price)] = 490000;
  // Cash of 490,000 plus equity of 10,000 already meets the 510,000 of price and renovations, so
  // nothing has to be borrowed.
  sheet.equity = 10000;
  sheet.cash[static_cast<size_t>(CostLine::LoanCosts)] = 10000;
  RecordingMessageSink sink;
  RebuildLoanAmountTotals(sheet, LoanCostTotals{1000, 0.5}, sink);
  ASSERT_EQ(sink.entries.size(), 1u);
  EXPECT_EQ(sink.entries[0].text, "Your entry means that cash exceeds costs\nHence no loan or loan costs.");
  EXPECT_EQ(sheet.loanTotal, 0);
  EXPECT_NEAR(sheet.cash[static_cast<size_t>(CostLine::Price)], 490000, kTol);
  EXPECT_NEAR(sheet.cash[static_cast<size_t>(CostLine::Renovations)], 10000, kTol);
  // With no loan there are no loan costs, so the loan-cost line drops to 0 and the renovations are
  // shown as paid with 10,000 of cash.
  EXPECT_EQ(sheet.cost[static_cast<size_t>(CostLine::LoanCosts)], 0);
}

TEST(LoanAmountTotals, ALoanCostOutlayAboveTheLoanCostsIsLowered) {
  LoanAmountSheet sheet;
  sheet.cost[static_cast<size_t>(CostLine::Price)] = 500000;
  sheet.cash[static_cast<size_t>(CostLine::Price)] = 400000;
  // The 5,000 outlay toward loan costs is more than the costs turn out to be, which triggers the
  // lowering checked below.
  sheet.cash[static_cast<size_t>(CostLine::LoanCosts)] = 5000;
  RecordingMessageSink sink;
  // 100,000 to borrow costs 100,000 × 1 % + 1,000 = 2,000, all of it paid in cash.
  RebuildLoanAmountTotals(sheet, LoanCostTotals{1000, 1}, sink);
  ASSERT_EQ(sink.entries.size(), 1u);
  EXPECT_EQ(sink.entries[0].text,
            "Your entry lowered the total\nloan and thus the loan costs.\nYour loan cost outlay has been\nadjusted "
            "accordingly.");
  EXPECT_NEAR(sheet.cash[static_cast<size_t>(CostLine::LoanCosts)], 2000, kTol);
  // The loan costs are fully paid in cash, so nothing of them is borrowed. The loan is then just
  // the 100,000 of the price not paid in cash, with no grossing up.
  EXPECT_NEAR(sheet.loanTotal, 100000, kTol);
  EXPECT_NEAR(sheet.loan[static_cast<size_t>(CostLine::LoanCosts)], 0, kTol);
}

TEST_F(LoansTest, TheLoanAmountDialogsPartsSizeTheSameLoan) {
  barePurchase(500000, 100000);
  exampleLoanCosts();
  recalculate();
  LoanAmountSheet sheet = ReadLoanAmountSheet(model);
  // Pay 30,000 of the price with equity instead of cash: the loan stays.
  sheet.cash[static_cast<size_t>(CostLine::Price)] = 70000;
  ValidateLoanAmountEdit(sheet, CostLine::Price, LoanAmountColumn::Cash, sink);
  sheet.equity = 30000;
  ValidateLoanAmountEdit(sheet, CostLine::Price, LoanAmountColumn::Equity, sink);
  // Rebuilding with the model's own loan cost totals has to reproduce the loan the projection had
  // sized before the edits.
  RebuildLoanAmountTotals(sheet, PurchaseLoanCostTotals(model), sink);
  EXPECT_NEAR(sheet.loanTotal, kExampleLoan, kTol);
  StoreLoanAmountSheet(model, sheet);
  // The sheet is stored and the projection recalculated, so the figures below come from the model
  // and not from the sheet.
  recalculate();
  // None of the validations or the rebuild raised a message.
  EXPECT_TRUE(sink.entries.empty());
  EXPECT_NEAR(model.inv(InvRow::LoanAmount, 0), kExampleLoan, kTol);
  // The investments are 70,000 of cash plus 30,000 of equity, which is the same 100,000 as before.
  EXPECT_NEAR(model.inv(InvRow::Investments, 0), 100000, kTol);
  // Only the cash part is paid at purchase.
  EXPECT_NEAR(model.inv(InvRow::PreTaxCashFlow, 0), -70000, kTol);
}

}  // namespace
}  // namespace vrx
