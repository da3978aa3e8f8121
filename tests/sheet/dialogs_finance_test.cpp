// The finance dialogs run on a document: Loan Amount (and Investments, which shares
// its routines), Loan Interest & Type and Loan Costs. Most cases start from the
// worked example of the loans: a 500,000 purchase with no other costs, loan costs of
// 0.82 % of the loan plus 1,976.28, and 100,000 of cash toward the price, which makes
// a loan of 401,976.28 / 0.9918 = 405,299.74 carrying 5,299.74 of costs.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "document/document.h"
#include "input/dialog.h"
#include "input/number_format.h"
#include "projection/bare_purchase.h"
#include "projection/loans.h"
#include "sheet/dialog_session.h"
#include "sheet/sheet.h"

namespace vrx {
namespace {

template <typename Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr double kCents = 0.005;
constexpr double kExampleLoan = 405299.7378503731;
constexpr double kExampleLoanCosts = 5299.73785037306;

// The cells of the Loan Amount dialog.
constexpr int kPriceCash = 0;
constexpr int kPriceEquity = 1;
constexpr int kPriceLoan = 2;
constexpr int kPriceCost = 3;
constexpr int kRenovationsCash = 4;
constexpr int kRenovationsLoan = 5;
constexpr int kPurchaseCostsCash = 7;
constexpr int kLoanCostsCash = 16;
constexpr int kLoanCostsLoan = 17;
constexpr int kLoanCostsCost = 18;
constexpr int kAdditionalLoan = 19;
constexpr int kCashTotal = 21;
constexpr int kLoanTotal = 23;
constexpr int kCostTotal = 24;
constexpr int kCashHeading = 25;

// The cells of the Loan Interest & Type dialog: loan A's ten, then loan B's.
constexpr int kAmountA = 0;
constexpr int kRateA = 1;
constexpr int kAmountB = 10;
constexpr int PeriodCell(int loan, LoanPeriod p) { return 10 * loan + 2 + static_cast<int>(p); }
constexpr int kAverageRate = 21;
constexpr int kSplitRate = 22;
constexpr int kCapitalisedDeductible = 23;
constexpr int kInterestFromCashFlow = 28;
constexpr int kInterestAddedToLoan = 29;

// The cells of the Loan Costs dialog: five for each of the nine items.
constexpr int ItemAmount(int item) { return 5 * item + 1; }
constexpr int ItemPercent(int item) { return 5 * item + 2; }
constexpr int ItemByAmount(int item) { return 5 * item + 3; }
constexpr int ItemByPercent(int item) { return 5 * item + 4; }
constexpr int kTotalLoanCosts = 45;
constexpr int kCostsLoan = 46;
constexpr int kWriteOffYears = 47;

// Sheet rows of the Investment Analysis.
constexpr int kSheetInvestmentsRow = 5;
constexpr int kSheetLoanRow = 6;
constexpr int kSheetInterestRow = 12;
constexpr int kSheetLoanCostsRow = 18;

class FinanceDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
    doc->NewDocument(CalendarDate{2026, 3, 1});
  }

  // A purchase whose only costs are the price and the worked example's loan costs,
  // with `outlay` spread over the costs by the outlay rule, recalculated.
  void ExamplePurchase(Money price, Money outlay) {
    AnalysisModel& m = doc->model();
    ClearPurchaseCosts(m, price);
    SetExampleLoanCosts(m);
    SpreadOutlay(m, outlay);
    doc->RecalculateDocument();
  }

  void SetSchedule(InvestmentLoan loan, std::array<int16_t, kLoanPeriodsPerLoan> periods) {
    for (int p = 0; p < kLoanPeriodsPerLoan; ++p)
      doc->model().loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, static_cast<LoanPeriod>(p)))] =
          periods[static_cast<std::size_t>(p)];
    doc->RecalculateDocument();
  }
  std::array<int, kLoanPeriodsPerLoan> StoredSchedule(InvestmentLoan loan) const {
    std::array<int, kLoanPeriodsPerLoan> s{};
    for (int p = 0; p < kLoanPeriodsPerLoan; ++p)
      s[static_cast<std::size_t>(p)] =
          doc->model().loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, static_cast<LoanPeriod>(p)))];
    return s;
  }
  static std::array<int, kLoanPeriodsPerLoan> ShownSchedule(const DialogSession& session, int loan) {
    std::array<int, kLoanPeriodsPerLoan> s{};
    for (int p = 0; p < kLoanPeriodsPerLoan; ++p)
      s[static_cast<std::size_t>(p)] = static_cast<int>(session.value(PeriodCell(loan, static_cast<LoanPeriod>(p))));
    return s;
  }

  std::unique_ptr<DialogSession> Open(int number) {
    auto session = DialogSession::Open(*doc, number, sink);
    EXPECT_NE(session, nullptr);
    return session;
  }
  std::string SheetText(int row, int column) {
    SheetCells cells;
    const SheetSource source{doc->model(), doc->settings()};
    BuildSheet(cells, source);
    RefreshSheet(cells, source);
    return cells.values[static_cast<std::size_t>(ValueCellIndex(row, column))].text;
  }
  int Count(std::string_view text) const {
    int n = 0;
    for (const auto& e : sink.entries) n += e.text == text ? 1 : 0;
    return n;
  }

  RecordingMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
};

// ---------------------------------------------------------------------------
// Loan Amount and Investments

TEST_F(FinanceDialogsTest, LoanAmountGrossesUpTheLoanForTheCashTyped) {
  ExamplePurchase(500000, 0);
  auto session = Open(6);
  EXPECT_EQ(session->state().caption, "Loan Amount");
  EXPECT_EQ(session->cell(kCashHeading).text, "Cash Invested");
  EXPECT_EQ(session->cell(kCashHeading + 1).text, "Equity Invested*");
  EXPECT_NEAR(session->value(kPriceCost), 500000, kCents);

  EXPECT_EQ(session->Type(kPriceCash, "100,000"), EntryOutcome::Changed);
  EXPECT_NEAR(session->value(kPriceLoan), 400000, kCents);
  EXPECT_NEAR(session->value(kLoanTotal), kExampleLoan, kCents);
  EXPECT_NEAR(session->value(kLoanCostsCost), kExampleLoanCosts, kCents);
  EXPECT_NEAR(session->value(kLoanCostsLoan), kExampleLoanCosts, kCents);
  EXPECT_NEAR(session->value(kCashTotal), 100000, kCents);
  EXPECT_NEAR(session->value(kCostTotal), 500000 + kExampleLoanCosts, kCents);
  EXPECT_TRUE(sink.entries.empty());
  ASSERT_TRUE(session->Ok());

  const AnalysisModel& m = doc->model();
  EXPECT_NEAR(m.scalar(ScalarSlot::OutlayToPrice), 100000, kCents);
  EXPECT_NEAR(m.inv(InvRow::Investments, 0), 100000, kCents);
  EXPECT_NEAR(m.inv(InvRow::LoanAmount, 0), kExampleLoan, kCents);
  EXPECT_NEAR(m.inv(InvRow::LoanCosts, 0), kExampleLoanCosts, kCents);
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_EQ(SheetText(kSheetLoanRow, 0), "$405,300");
  EXPECT_EQ(SheetText(kSheetInvestmentsRow, 0), "$100,000");
}

TEST_F(FinanceDialogsTest, InvestmentsRunsTheLoanAmountRoutines) {
  ExamplePurchase(500000, 0);
  auto session = Open(5);
  EXPECT_EQ(session->state().caption, "Investments");
  EXPECT_EQ(session->state().templateId, 205);
  session->Type(kPriceCash, "100000");
  EXPECT_NEAR(session->value(kLoanTotal), kExampleLoan, kCents);
  ASSERT_TRUE(session->Ok());
  EXPECT_NEAR(doc->model().inv(InvRow::LoanAmount, 0), kExampleLoan, kCents);
}

TEST_F(FinanceDialogsTest, LoanAmountCancelLeavesTheDocumentAsItWas) {
  ExamplePurchase(500000, 100000);
  const auto before = doc->DocumentBytes();
  const bool modifiedBefore = doc->isModified();
  auto session = Open(6);
  session->Type(kPriceCash, "250000");
  session->Type(kAdditionalLoan, "20000");
  session->Cancel();
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_EQ(doc->isModified(), modifiedBefore);
}

struct LoanAmountCase {
  const char* name;
  int cell;
  const char* typed;
  const char* message;  // nullptr: none
  int checkedCell;
  double expected;
};

// The outlay 100,000 toward the 500,000 price, the loan 405,299.74 (see above).
// Messages transcribed from the dialog's checks; figures by hand.
const LoanAmountCase kLoanAmountCases[] = {
    {"NegativeCashTowardThePrice", kPriceCash, "-5", "No negative investments!", kPriceCash, 0},
    {"CashTowardThePriceLeavesTheRestToTheLoan", kPriceCash, "450000", nullptr, kPriceLoan, 50000},
    {"CashAndEquityAboveThePrice", kPriceEquity, "450000", "Investment > cost! - refer to Property Value dialog",
     kPriceEquity, 400000},
    {"NegativeEquity", kPriceEquity, "-1", "No negative equity!", kPriceEquity, 0},
    {"LoanAboveThePriceBorrowsTheRestOnTop", kPriceLoan, "550000", "Loan > cost! Additional loan monies assumed",
     kAdditionalLoan, 50000},
    {"NegativeLoan", kRenovationsLoan, "-1", "No negative loans!", kRenovationsLoan, 0},
    {"OutlayAboveThePurchaseCosts", kPurchaseCostsCash, "10", "Outlay > cost! - refer to Purchase Costs dialog",
     kPurchaseCostsCash, 0},
    {"OutlayAboveTheRenovations", kRenovationsCash, "10", "Outlay > cost! - refer to Property Value dialog",
     kRenovationsCash, 0},
    {"CashCoversEverything", kPriceCash, "500000", "Your entry means that cash exceeds costs\nHence no loan or loan costs.",
     kLoanTotal, 0},
    // More cash toward the loan costs than a loan of 400,000 costs (400,000 × 0.82 % +
    // 1,976.28 = 5,256.28): the cash part is cut to that and the loan is 400,000.
    {"LoanCostOutlayAboveTheLoanCosts", kLoanCostsCash, "6000",
     "Your entry lowered the total\nloan and thus the loan costs.\nYour loan cost outlay has been\nadjusted "
     "accordingly.",
     kLoanCostsCash, 5256.28},
    {"AdditionalLoanIsGrossedUpToo", kAdditionalLoan, "9918", nullptr, kLoanTotal,
     kExampleLoan + 10000},  // 9,918 / 0.9918 more
};

class LoanAmountCaseTest : public FinanceDialogsTest, public testing::WithParamInterface<LoanAmountCase> {};

TEST_P(LoanAmountCaseTest, TheEntryIsCheckedAndTheTotalsRebuilt) {
  const LoanAmountCase& c = GetParam();
  ExamplePurchase(500000, 100000);
  auto session = Open(6);
  sink.entries.clear();
  session->Type(c.cell, c.typed);
  EXPECT_NEAR(session->value(c.checkedCell), c.expected, kCents);
  if (c.message != nullptr) {
    EXPECT_EQ(Count(c.message), 1);
  } else {
    EXPECT_TRUE(sink.entries.empty());
  }
}
INSTANTIATE_TEST_SUITE_P(Dialog, LoanAmountCaseTest, testing::ValuesIn(kLoanAmountCases),
                         [](const testing::TestParamInfo<LoanAmountCase>& param) { return param.param.name; });

// ---------------------------------------------------------------------------
// Loan Interest & Type

TEST_F(FinanceDialogsTest, ATypedRateBecomesTheRateOfEveryYear) {
  ExamplePurchase(500000, 100000);
  auto session = Open(12);
  EXPECT_EQ(session->state().caption, "Loan Interest & Type");
  EXPECT_EQ(session->cell(kSplitRate).text, "Split rate");
  EXPECT_EQ(session->cell(kCapitalisedDeductible).text, "Capitalised component tax-deductible");
  EXPECT_NEAR(session->value(kRateA), 6.5, 1e-9);
  EXPECT_NEAR(session->value(kAmountA) + session->value(kAmountB), kExampleLoan, kCents);

  EXPECT_EQ(session->Type(kRateA, "7.25"), EntryOutcome::Changed);
  ASSERT_TRUE(session->Ok());
  const AnalysisModel& m = doc->model();
  for (YearIndex y : {1, 10, 40}) EXPECT_NEAR(m.inv(InvRow::LoanARate, y), 7.25, 1e-9) << y;
  // All of the loan is loan A: the average rate is its rate.
  EXPECT_NEAR(m.inv(InvRow::LoanInterest, 0), 7.25, 1e-9);
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_EQ(SheetText(kSheetInterestRow, 0), "7.25%");
}

TEST_F(FinanceDialogsTest, LoanInterestCancelLeavesTheDocumentAsItWas) {
  const auto before = doc->DocumentBytes();
  auto session = Open(12);
  session->Type(kRateA, "9");
  session->Type(PeriodCell(0, LoanPeriod::InterestOnlyTo), "5");
  session->ToggleCheck(kInterestAddedToLoan);
  session->Cancel();
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
}

TEST_F(FinanceDialogsTest, LoanInterestOkWithoutAChangeLeavesTheSchedulesAlone) {
  // Schedules as a recalculation leaves them need not be normalised ones; OK without
  // a change must not rewrite them.
  SetSchedule(InvestmentLoan::A, {1, 5, 3, 30, 0, 0, 0, 0});
  const auto before = doc->DocumentBytes();
  auto session = Open(12);
  EXPECT_FALSE(session->Ok());
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
}

TEST_F(FinanceDialogsTest, ATypedAmountLeavesTheRestToTheOtherLoan) {
  ExamplePurchase(500000, 100000);
  auto session = Open(12);
  session->Type(kAmountB, "100,000");
  EXPECT_NEAR(session->value(kAmountA), kExampleLoan - 100000, kCents);
  session->Type(kRateA + 10, "8");
  // (8 × 100,000 + 6.5 × 305,299.74) / 405,299.74.
  EXPECT_NEAR(session->value(kAverageRate), (800000 + 6.5 * (kExampleLoan - 100000)) / kExampleLoan, 1e-6);
  ASSERT_TRUE(session->Ok());
  EXPECT_NEAR(doc->model().scalar(ScalarSlot::LoanBAmount), 100000, kCents);
}

struct PeriodCase {
  const char* name;
  LoanPeriod typed;
  const char* text;
  std::array<int, kLoanPeriodsPerLoan> shown;  // IO, PI, CAP, CL as from/to pairs
};

// Loan A starts interest only in years 1-5, then principal and interest 6-30. Each
// expected schedule is the period rule applied by hand.
const PeriodCase kPeriodCases[] = {
    {"ClearingPrincipalLeavesInterestOnly", LoanPeriod::PrincipalFrom, "0", {1, 40, 0, 0, 0, 0, 0, 0}},
    {"ClearingAnotherPeriodLeavesTwentyFiveYearsOfPrincipal", LoanPeriod::InterestOnlyTo, "0",
     {0, 0, 1, 25, 0, 0, 0, 0}},
    {"PrincipalFollowsTheInterestOnlyPeriod", LoanPeriod::InterestOnlyTo, "10", {1, 10, 11, 35, 0, 0, 0, 0}},
    {"PrincipalFromYearOneClearsTheOthers", LoanPeriod::PrincipalFrom, "1", {0, 0, 1, 30, 0, 0, 0, 0}},
    {"PrincipalEndingBeforeItStartsRunsFromYearOne", LoanPeriod::PrincipalTo, "3", {0, 0, 1, 3, 0, 0, 0, 0}},
    {"CapitalisedInterestRunsToTheEnd", LoanPeriod::CapitalisedFrom, "3", {1, 5, 0, 0, 6, 40, 0, 0}},
    // Interest only then runs to the end, so principal and interest has no year left to
    // follow it (it is dropped when the schedule is normalised on OK).
    {"AYearAboveFortyIsTakenAsForty", LoanPeriod::InterestOnlyTo, "45", {1, 40, 6, 30, 0, 0, 0, 0}},
};

class PeriodCaseTest : public FinanceDialogsTest, public testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodCaseTest, TheOtherPeriodsFollow) {
  const PeriodCase& c = GetParam();
  SetSchedule(InvestmentLoan::A, {1, 5, 6, 30, 0, 0, 0, 0});
  auto session = Open(12);
  session->Type(PeriodCell(0, c.typed), c.text);
  EXPECT_EQ(ShownSchedule(*session, 0), c.shown);
}
INSTANTIATE_TEST_SUITE_P(Dialog, PeriodCaseTest, testing::ValuesIn(kPeriodCases),
                         [](const testing::TestParamInfo<PeriodCase>& param) { return param.param.name; });

TEST_F(FinanceDialogsTest, CalendarYearsAreTakenAsYearsOfTheProjection) {
  AppSettings settings = DefaultSettingsFor(Country::Australia);
  settings.yearDisplay = YearDisplay::Calendar;
  doc = std::make_unique<CVRXDoc>(settings, sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  SetSchedule(InvestmentLoan::A, {1, 5, 6, 30, 0, 0, 0, 0});
  auto session = Open(12);
  // Year 5 of a purchase in 2026 shows as 2031.
  EXPECT_EQ(session->cell(PeriodCell(0, LoanPeriod::InterestOnlyTo)).text, "2031");
  session->Type(PeriodCell(0, LoanPeriod::InterestOnlyTo), "2036");
  EXPECT_EQ(ShownSchedule(*session, 0), (std::array<int, 8>{1, 10, 11, 35, 0, 0, 0, 0}));
  // A year before the purchase is the first year, not a cleared period.
  session->Type(PeriodCell(0, LoanPeriod::InterestOnlyTo), "2020");
  EXPECT_EQ(ShownSchedule(*session, 0), (std::array<int, 8>{1, 1, 2, 26, 0, 0, 0, 0}));
}

TEST_F(FinanceDialogsTest, OkNormalisesTheSchedule) {
  SetSchedule(InvestmentLoan::A, {1, 5, 6, 30, 0, 0, 0, 0});
  auto session = Open(12);
  // Principal from year 3 overlaps the interest-only years; no rule moves it.
  session->Type(PeriodCell(0, LoanPeriod::PrincipalFrom), "3");
  EXPECT_EQ(ShownSchedule(*session, 0), (std::array<int, 8>{1, 5, 3, 30, 0, 0, 0, 0}));
  ASSERT_TRUE(session->Ok());
  // Interest only wins the years it shares, so principal and interest starts in year 6.
  EXPECT_EQ(StoredSchedule(InvestmentLoan::A), (std::array<int, 8>{1, 5, 6, 30, 0, 0, 0, 0}));
}

TEST_F(FinanceDialogsTest, AShortPrincipalTermShortensTheLoanCostWriteOff) {
  ExamplePurchase(500000, 100000);
  SetSchedule(InvestmentLoan::A, {0, 0, 1, 25, 0, 0, 0, 0});
  SetSchedule(InvestmentLoan::B, {0, 0, 1, 25, 0, 0, 0, 0});
  ASSERT_EQ(doc->model().scalar(ScalarSlot::LoanCostYears), 5);
  auto session = Open(12);
  // Both loans: the write-off follows the longer of their terms, and a loan without
  // a period is interest only to year 40 once its schedule is normalised.
  session->Type(PeriodCell(0, LoanPeriod::PrincipalTo), "3");
  session->Type(PeriodCell(1, LoanPeriod::PrincipalTo), "3");
  ASSERT_TRUE(session->Ok());
  // min(5, 3): the loan is repaid within three years.
  EXPECT_EQ(doc->model().scalar(ScalarSlot::LoanCostYears), 3);
  EXPECT_NEAR(doc->model().inv(InvRow::LoanCosts, 3), kExampleLoanCosts / 3, kCents);
  EXPECT_EQ(doc->model().inv(InvRow::LoanCosts, 4), 0);
}

TEST_F(FinanceDialogsTest, InterestAddedToTheLoanCapitalisesLoanAAndCanBeTakenBack) {
  SetSchedule(InvestmentLoan::A, {1, 5, 6, 30, 0, 0, 0, 0});
  auto session = Open(12);
  EXPECT_TRUE(IsTickedCell(session->cell(kInterestFromCashFlow)));
  session->ToggleCheck(kInterestAddedToLoan);
  EXPECT_FALSE(IsTickedCell(session->cell(kInterestFromCashFlow)));
  EXPECT_EQ(ShownSchedule(*session, 0), (std::array<int, 8>{0, 0, 0, 0, 1, 40, 0, 0}));
  EXPECT_EQ(ShownSchedule(*session, 1), (std::array<int, 8>{}));
  // Back to the cash flow: the schedule held before returns.
  session->ToggleCheck(kInterestFromCashFlow);
  EXPECT_EQ(ShownSchedule(*session, 0), (std::array<int, 8>{1, 5, 6, 30, 0, 0, 0, 0}));
  // A click on the chosen button leaves it chosen.
  session->ToggleCheck(kInterestFromCashFlow);
  EXPECT_TRUE(IsTickedCell(session->cell(kInterestFromCashFlow)));

  session->ToggleCheck(kInterestAddedToLoan);
  ASSERT_TRUE(session->Ok());
  EXPECT_TRUE(doc->model().isOn(OptionSlot::InterestCapitalised));
  EXPECT_EQ(StoredSchedule(InvestmentLoan::A), (std::array<int, 8>{0, 0, 0, 0, 1, 40, 0, 0}));
}

// ---------------------------------------------------------------------------
// Loan Costs

TEST_F(FinanceDialogsTest, ATypedLoanCostGrossesTheLoanUp) {
  ExamplePurchase(500000, 100000);
  // Without the solicitor's fee: 400,000 / 0.9918.
  doc->model().scalar(ScalarSlot::LoanCostAmount0, 3) = 0;
  doc->RecalculateDocument();
  auto session = Open(18);
  EXPECT_EQ(session->state().caption, "Loan Costs");
  EXPECT_EQ(session->cell(5 * 3).text, "Mortgagee's solicitor's fees");
  EXPECT_NEAR(session->value(kCostsLoan), 400000 / 0.9918, kCents);
  EXPECT_TRUE(IsTickedCell(session->cell(ItemByPercent(0))));
  EXPECT_TRUE(IsTickedCell(session->cell(ItemByAmount(3))));

  EXPECT_EQ(session->Type(ItemAmount(3), "1,976.28"), EntryOutcome::Changed);
  EXPECT_NEAR(session->value(kCostsLoan), kExampleLoan, kCents);
  EXPECT_NEAR(session->value(kTotalLoanCosts), kExampleLoanCosts, kCents);
  // Each item shown both ways against the new loan: 0.82 % of it, and 1,976.28 as a
  // share of it.
  EXPECT_NEAR(session->value(ItemAmount(0)), kExampleLoan * 0.0082, kCents);
  EXPECT_NEAR(session->value(ItemPercent(3)), 1976.28 * 100 / kExampleLoan, 1e-9);
  ASSERT_TRUE(session->Ok());

  const AnalysisModel& m = doc->model();
  EXPECT_NEAR(m.inv(InvRow::LoanAmount, 0), kExampleLoan, kCents);
  EXPECT_NEAR(m.inv(InvRow::LoanCosts, 0), kExampleLoanCosts, kCents);
  EXPECT_NEAR(m.scalar(ScalarSlot::LoanCostAmount0, 3), 1976.28, kCents);
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_EQ(SheetText(kSheetLoanCostsRow, 0), "$5,300");
  EXPECT_EQ(SheetText(kSheetLoanRow, 0), "$405,300");
}

TEST_F(FinanceDialogsTest, LoanCostsCancelLeavesTheDocumentAsItWas) {
  const auto before = doc->DocumentBytes();
  auto session = Open(18);
  session->Type(ItemPercent(0), "2");
  session->ToggleCheck(ItemByAmount(1));
  session->Type(kWriteOffYears, "2");
  session->Cancel();
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
}

TEST_F(FinanceDialogsTest, PercentagesReachingAHundredAreRefused) {
  ExamplePurchase(500000, 100000);
  auto session = Open(18);
  // 0.82 % and 99.18 % make 100 %: a loan cannot borrow all of itself again.
  session->Type(ItemPercent(1), "99.18");
  EXPECT_EQ(Count(kLoanCostPercentTooHigh), 1);
  EXPECT_EQ(session->value(ItemPercent(1)), 0);
  EXPECT_NEAR(session->value(kCostsLoan), kExampleLoan, kCents);
  // Just below is taken: (400,000 + 1,976.28) / (1 - 0.9999).
  session->Type(ItemPercent(1), "99.17");
  EXPECT_EQ(Count(kLoanCostPercentTooHigh), 1);
  EXPECT_NEAR(session->value(kCostsLoan), 401976.28 / 0.0001, 1);
}

TEST_F(FinanceDialogsTest, AnItemSwitchedToItsAmountKeepsTheLoan) {
  ExamplePurchase(500000, 100000);
  auto session = Open(18);
  session->ToggleCheck(ItemByAmount(0));
  EXPECT_FALSE(IsTickedCell(session->cell(ItemByPercent(0))));
  // The establishment fee now counts as its amount, 0.82 % of the same loan, so the
  // loan is (400,000 + 3,323.46 + 1,976.28) / 1.
  EXPECT_NEAR(session->value(kCostsLoan), kExampleLoan, kCents);
  ASSERT_TRUE(session->Ok());
  EXPECT_EQ(doc->model().loanCostByAmount[0], 1);
  EXPECT_NEAR(doc->model().scalar(ScalarSlot::LoanCostAmount0, 0), kExampleLoan * 0.0082, kCents);
}

TEST_F(FinanceDialogsTest, NoLoanMeansNoLoanCosts) {
  ExamplePurchase(500000, 500000);
  ASSERT_EQ(doc->model().inv(InvRow::LoanAmount, 0), 0);
  auto session = Open(18);
  session->Type(ItemPercent(0), "1.5");
  EXPECT_EQ(session->value(kCostsLoan), 0);
  EXPECT_EQ(session->value(kTotalLoanCosts), 0);
  EXPECT_EQ(session->value(ItemAmount(0)), 0);
}

TEST_F(FinanceDialogsTest, TheWriteOffYearsAreStored) {
  ExamplePurchase(500000, 100000);
  auto session = Open(18);
  session->Type(kWriteOffYears, "2");
  ASSERT_TRUE(session->Ok());
  // 5,299.74 over two years.
  EXPECT_NEAR(doc->model().inv(InvRow::LoanCosts, 1), kExampleLoanCosts / 2, kCents);
  EXPECT_NEAR(doc->model().inv(InvRow::LoanCosts, 2), kExampleLoanCosts / 2, kCents);
  EXPECT_EQ(doc->model().inv(InvRow::LoanCosts, 3), 0);
}

}  // namespace
}  // namespace vrx
