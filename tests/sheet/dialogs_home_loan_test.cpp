// The home-loan dialogs run on a new analysis: the refinance costs and their gross-up,
// the link options' tick rules and the capitalised interest that must outlast a
// recalculation, the home-loan rate and home value by year, the existing loans'
// repayments, and a display dialog's ratio without a value to divide by.
// A new Australian analysis has a home of 900,000 growing 5 % a year, one existing
// loan of 720,000 over 25 years at 6.5 %, a home-loan rate of 6.5 % in every year and
// a 10-year horizon.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "document/document.h"
#include "input/dialog.h"
#include "projection/loans.h"
#include "sheet/dialog_session.h"

namespace vrx {
namespace {

template <typename Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr double kCents = 0.005;
constexpr double kTolerance = 1e-6;

constexpr int kRefinanceDialog = 58;
constexpr int kHomeLoanRepaymentsDialog = 60;
constexpr int kHomeGrowthDialog = 61;
constexpr int kHomeRatesDialog = 62;
constexpr int kHomeLvrDialog = 63;
constexpr int kDetailsDialog = 111;
constexpr int kLinkDialog = 113;

// Refinance costs: four cells per item (name, % of loan, cost, flat fee), then the totals.
constexpr int RefinanceCell(int item, int which) { return 4 * item + which; }
constexpr int kPercent = 1;
constexpr int kCost = 2;
constexpr int kFlat = 3;
constexpr int kTotalCosts = 28;
constexpr int kTotalLoan = 29;
constexpr int kApplyToLoan = 30;
// Link options.
constexpr int kKeepNetCost = 2;
constexpr int kUseAllCash = 3;
constexpr int kCapitaliseInterest = 8;
constexpr int kPayDown = 10;
// Home value growth: values 5-9, rates 11-15 for the window's five years, the average 16.
constexpr int kHomeValues = 5;
constexpr int kHomeGrowthRates = 11;
constexpr int kHomeGrowthAverage = 16;
// Interest rates: rates 5-9, the average 10.
constexpr int kHomeRates = 5;
constexpr int kHomeRateAverage = 10;
// Home loan details: amounts 0-4, rates 5-9, owing 15-19, repayments 20-24.
constexpr int kLoanAmount1 = 0;
constexpr int kLoanRate1 = 5;
constexpr int kAmountOwing1 = 15;
constexpr int kRepayment1 = 20;
// Home loan value ratio: the five years, balances, values, ratios.
constexpr int kLvrValues = 10;
constexpr int kLvrRatios = 15;

std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  return doc;
}

class HomeLoanDialogTest : public testing::Test {
 protected:
  void SetUp() override { doc = NewDoc(sink); }
  std::unique_ptr<DialogSession> Open(int number) {
    auto session = DialogSession::Open(*doc, number, sink);
    EXPECT_NE(session, nullptr) << number;
    return session;
  }
  AnalysisModel& model() { return doc->model(); }
  RecordingMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
};

// ---------------------------------------------------------------------------
// Refinance costs

/// 400,000 owing on one loan, and no refinance items yet.
void OweFourHundredThousand(AnalysisModel& m) {
  for (int k = 0; k < kExistingHomeLoans; ++k) m.homeLoan(HomeLoanSlot::AmountOwing1, k) = k == 0 ? 400000 : 0;
  m.homeLoan(HomeLoanSlot::TotalOwing) = 400000;
  StoreRefinanceItems(m, RefinanceItems{});
}

// By hand: a new loan L pays 400,000, a flat 1,000 and 0.5 % of itself:
// L = (400,000 + 1,000) / 0.995 = 403,015.0754; the costs L - 400,000 = 3,015.0754;
// 0.5 % of L = 2,015.0754; and the flat 1,000 is 1,000 / L = 0.248130 % of it.
constexpr double kRefinancedLoan = 403015.0753768844;
constexpr double kRefinanceCosts = 3015.0753768844;
constexpr double kHalfPercentItem = 2015.0753768844;
constexpr double kFlatItemPercent = 0.2481296758;

TEST(RefinanceLoan, GrossesTheLoanUpAndBringsEachItemInLine) {
  RefinanceItems items;
  items.percents[0] = 0.5;
  items.amounts[1] = 1000;
  items.byAmount[1] = true;
  const auto loan = RefinanceLoan(400000, items);
  ASSERT_TRUE(loan.has_value());
  EXPECT_NEAR(loan->loan, kRefinancedLoan, kCents);
  EXPECT_NEAR(loan->loanCosts, kRefinanceCosts, kCents);
  EXPECT_NEAR(items.amounts[0], kHalfPercentItem, kCents);
  EXPECT_NEAR(items.percents[1], kFlatItemPercent, kTolerance);

  // 60 % and 40 % of the loan would have to borrow all of it again: refused, untouched.
  RefinanceItems tooMuch;
  tooMuch.percents[0] = 60;
  tooMuch.percents[1] = 40;
  const RefinanceItems before = tooMuch;
  EXPECT_FALSE(RefinanceLoan(400000, tooMuch).has_value());
  EXPECT_EQ(tooMuch.percents, before.percents);
  EXPECT_EQ(tooMuch.amounts, before.amounts);
}

TEST_F(HomeLoanDialogTest, RefinanceCostsArePricedOnTheNewLoanAndStoredOnOk) {
  OweFourHundredThousand(model());
  auto session = Open(kRefinanceDialog);
  ASSERT_EQ(session->Type(RefinanceCell(0, kPercent), "0.5"), EntryOutcome::Changed);
  // Typing a cost makes the item a flat fee.
  ASSERT_EQ(session->Type(RefinanceCell(1, kCost), "1000"), EntryOutcome::Changed);
  EXPECT_TRUE(IsTicked(session->value(RefinanceCell(1, kFlat))));
  EXPECT_NEAR(session->value(kTotalCosts), kRefinanceCosts, kCents);
  EXPECT_NEAR(session->value(kTotalLoan), kRefinancedLoan, kCents);
  EXPECT_NEAR(session->value(RefinanceCell(0, kCost)), kHalfPercentItem, kCents);
  EXPECT_NEAR(session->value(RefinanceCell(1, kPercent)), kFlatItemPercent, kTolerance);
  if (!IsTicked(session->value(kApplyToLoan))) session->ToggleCheck(kApplyToLoan);
  ASSERT_TRUE(session->Ok());

  const AnalysisModel& m = doc->model();
  EXPECT_TRUE(m.isOn(OptionSlot::RefinanceHomeLoans));
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::RefinanceCosts), kRefinanceCosts, kCents);
  const RefinanceItems stored = StoredRefinanceItems(m);
  EXPECT_DOUBLE_EQ(stored.percents[0], 0.5);
  EXPECT_NEAR(stored.amounts[0], kHalfPercentItem, kCents);
  EXPECT_TRUE(stored.byAmount[1]);
  EXPECT_DOUBLE_EQ(stored.amounts[1], 1000);
  EXPECT_NEAR(stored.percents[1], kFlatItemPercent, kTolerance);
  EXPECT_TRUE(sink.entries.empty());
}

TEST_F(HomeLoanDialogTest, RefinancePercentagesOfAHundredAreRefusedAndTheItemsKept) {
  OweFourHundredThousand(model());
  auto session = Open(kRefinanceDialog);
  ASSERT_EQ(session->Type(RefinanceCell(0, kPercent), "60"), EntryOutcome::Changed);
  // By hand: 400,000 / 0.4 = 1,000,000, of which 600,000 are the costs.
  EXPECT_NEAR(session->value(kTotalLoan), 1000000, kCents);
  session->Type(RefinanceCell(1, kPercent), "40");
  EXPECT_EQ(sink.texts(), std::vector<std::string>{kLoanCostPercentTooHigh});
  EXPECT_DOUBLE_EQ(session->value(RefinanceCell(0, kPercent)), 60);
  EXPECT_DOUBLE_EQ(session->value(RefinanceCell(1, kPercent)), 0);
  EXPECT_NEAR(session->value(kTotalLoan), 1000000, kCents);
  EXPECT_NEAR(session->value(kTotalCosts), 600000, kCents);
}

TEST_F(HomeLoanDialogTest, NothingOwedStoresNoRefinance) {
  OweFourHundredThousand(model());
  model().homeLoan(HomeLoanSlot::AmountOwing1) = 0;
  model().homeLoan(HomeLoanSlot::TotalOwing) = 0;
  const auto before = doc->DocumentBytes();
  auto session = Open(kRefinanceDialog);
  session->Type(RefinanceCell(0, kPercent), "2");
  session->ToggleCheck(kApplyToLoan);
  EXPECT_FALSE(session->Ok());
  EXPECT_EQ(doc->DocumentBytes(), before);
}

// ---------------------------------------------------------------------------
// Link options

struct PayDown {
  bool keepNetCost;
  bool useAllCash;
  bool payDown;
};
struct LinkCase {
  const char* name;
  PayDown start;
  bool creditLine;
  int clicked;
  PayDown after;
  bool allCashCreditLine;  // option 43
};
// "Keep net cost" and "Use all available cash" exclude each other; either one ticks
// "Pay down investment loans", and ticking that chooses "Use all available cash".
// Option 43 is on when all available cash goes into the credit line.
const LinkCase kLinkCases[] = {
    {"TickAllCash", {false, false, false}, true, kUseAllCash, {false, true, true}, true},
    {"TickAllCashOverNetCost", {true, false, true}, true, kUseAllCash, {false, true, true}, true},
    {"ClearAllCash", {false, true, true}, true, kUseAllCash, {false, false, false}, false},
    {"TickNetCost", {false, true, true}, true, kKeepNetCost, {true, false, true}, false},
    {"ClearNetCost", {true, false, true}, true, kKeepNetCost, {false, false, false}, false},
    {"TickPayDown", {false, false, false}, false, kPayDown, {false, true, true}, false},
    {"TickPayDownOverNetCost", {true, false, false}, true, kPayDown, {false, true, true}, true},
    {"ClearPayDown", {true, false, true}, true, kPayDown, {false, false, false}, false},
};

class LinkOptionsTest : public HomeLoanDialogTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(LinkOptionsTest, TickRulesAndTheCreditLineFlag) {
  const LinkCase& c = GetParam();
  AnalysisModel& m = model();
  m.option(OptionSlot::LinkedKeepNetCost) = c.start.keepNetCost;
  m.option(OptionSlot::LinkedUseAllCash) = c.start.useAllCash;
  m.option(OptionSlot::LinkedPayDownInvestment) = c.start.payDown;
  m.option(OptionSlot::CreditLine) = c.creditLine;
  auto session = Open(kLinkDialog);
  session->ToggleCheck(c.clicked);
  EXPECT_EQ(IsTicked(session->value(kKeepNetCost)), c.after.keepNetCost);
  EXPECT_EQ(IsTicked(session->value(kUseAllCash)), c.after.useAllCash);
  EXPECT_EQ(IsTicked(session->value(kPayDown)), c.after.payDown);
  ASSERT_TRUE(session->Ok());
  const AnalysisModel& after = doc->model();
  EXPECT_EQ(after.isOn(OptionSlot::LinkedKeepNetCost), c.after.keepNetCost);
  EXPECT_EQ(after.isOn(OptionSlot::LinkedUseAllCash), c.after.useAllCash);
  EXPECT_EQ(after.isOn(OptionSlot::LinkedPayDownInvestment), c.after.payDown);
  EXPECT_EQ(after.isOn(OptionSlot::LinkOptionsCreditLine), c.allCashCreditLine);
}

INSTANTIATE_TEST_SUITE_P(Ticks, LinkOptionsTest, testing::ValuesIn(kLinkCases),
                         [](const testing::TestParamInfo<LinkCase>& test) { return std::string(test.param.name); });

int16_t Period(const AnalysisModel& m, InvestmentLoan loan, LoanPeriod period) {
  return m.loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, period))];
}

TEST_F(HomeLoanDialogTest, CapitalisedInterestOutlastsTheRecalculation) {
  ASSERT_FALSE(model().isOn(OptionSlot::InterestCapitalised));
  auto session = Open(kLinkDialog);
  session->ToggleCheck(kCapitaliseInterest);
  ASSERT_TRUE(session->Ok());
  doc->RecalculateDocument();
  const AnalysisModel& m = doc->model();
  EXPECT_TRUE(m.isOn(OptionSlot::InterestCapitalised));
  // Loan A capitalised in years 1-40 and nothing else.
  std::array<int16_t, kLoanPeriodSettings> capitalised{};
  capitalised[static_cast<std::size_t>(LoanPeriodIndex(InvestmentLoan::A, LoanPeriod::CapitalisedFrom))] = 1;
  capitalised[static_cast<std::size_t>(LoanPeriodIndex(InvestmentLoan::A, LoanPeriod::CapitalisedTo))] = 40;
  EXPECT_EQ(m.loanPeriods, capitalised);

  // Cleared, the capitalised years become principal and interest, and stay so.
  session = Open(kLinkDialog);
  ASSERT_TRUE(IsTicked(session->value(kCapitaliseInterest)));
  session->ToggleCheck(kCapitaliseInterest);
  ASSERT_TRUE(session->Ok());
  doc->RecalculateDocument();
  EXPECT_FALSE(doc->model().isOn(OptionSlot::InterestCapitalised));
  EXPECT_EQ(Period(doc->model(), InvestmentLoan::A, LoanPeriod::PrincipalFrom), 1);
  EXPECT_EQ(Period(doc->model(), InvestmentLoan::A, LoanPeriod::PrincipalTo), 40);
  EXPECT_EQ(Period(doc->model(), InvestmentLoan::A, LoanPeriod::CapitalisedFrom), 0);
  EXPECT_EQ(Period(doc->model(), InvestmentLoan::A, LoanPeriod::CapitalisedTo), 0);
}

// ---------------------------------------------------------------------------
// Interest Rates and Home Value Growth

TEST_F(HomeLoanDialogTest, ARateTypedForAYearHoldsFromThenOnAndIsReaveraged) {
  auto session = Open(kHomeRatesDialog);
  ASSERT_EQ(session->Type(kHomeRates + 2, "7"), EntryOutcome::Changed);  // year 3
  // By hand: two years at 6.5 % and eight at 7 % over the 10-year horizon,
  // (1.065^2 x 1.07^8)^(1/10) - 1 = 6.899813 %.
  constexpr double kAverage = 6.8998125583;
  EXPECT_NEAR(session->value(kHomeRateAverage), kAverage, kTolerance);
  ASSERT_TRUE(session->Ok());
  const AnalysisModel& m = doc->model();
  EXPECT_DOUBLE_EQ(m.proj(ProjRow::HomeLoanRate, 1), 6.5);
  EXPECT_DOUBLE_EQ(m.proj(ProjRow::HomeLoanRate, 2), 6.5);
  for (YearIndex y = 3; y <= kLastYear; ++y) EXPECT_DOUBLE_EQ(m.proj(ProjRow::HomeLoanRate, y), 7) << y;
  EXPECT_NEAR(m.proj(ProjRow::HomeLoanRate, 0), kAverage, kTolerance);
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::HomeLoanRate), kAverage, kTolerance);
}

TEST_F(HomeLoanDialogTest, AHomeValueTypedForAYearIsMetByTheRatesAroundIt) {
  auto session = Open(kHomeGrowthDialog);
  ASSERT_EQ(session->Type(kHomeValues + 2, "1000000"), EntryOutcome::Changed);  // year 3
  // By hand: the home is worth 900,000 x 1.05^2 = 992,250 after year 2 and
  // 900,000 x 1.05^4 = 1,093,955.625 after year 4, so year 3 grows
  // 1,000,000 / 992,250 - 1 = 0.781053 % and year 4 1,093,955.625 / 1,000,000 - 1 = 9.395563 %.
  EXPECT_NEAR(session->value(kHomeGrowthRates + 2), 0.7810531620, kTolerance);
  EXPECT_NEAR(session->value(kHomeGrowthRates + 3), 9.3955625, kTolerance);
  EXPECT_NEAR(session->value(kHomeValues + 2), 1000000, kCents);
  EXPECT_NEAR(session->value(kHomeValues + 3), 1093955.625, kCents);
  ASSERT_TRUE(session->Ok());
  const AnalysisModel& m = doc->model();
  EXPECT_NEAR(m.proj(ProjRow::HomeGrowth, 3), 0.7810531620, kTolerance);
  EXPECT_NEAR(m.proj(ProjRow::HomeGrowth, 4), 9.3955625, kTolerance);
  EXPECT_NEAR(m.proj(ProjRow::HomeValue, 3), 1000000, kCents);
  EXPECT_DOUBLE_EQ(m.homeLoan(HomeLoanSlot::HomeValue), 900000);
}

struct HomeValueCase {
  const char* name;
  int windowMoves;  // presses of ">>" (five years each) before typing
  struct Entry {
    int cell;
    const char* text;
  };
  std::vector<Entry> entries;
  struct Rate {
    YearIndex year;
    double rate;
  };
  std::vector<Rate> rates;
};
// The value of year 40 has no next year: only its own rate follows (by hand: the
// 5 % years make year 39 worth 900,000 x 1.05^39 = 6,034,276.04; twice that is a growth
// of 100 %). A value of zero gives the year a growth of -100 %, and the year after it
// keeps its rate, which no growth from zero could meet; the same when the year before
// is worth nothing. An average so large that forty years of it overflow is refused,
// and every year keeps its 5 %.
const HomeValueCase kHomeValueCases[] = {
    {"YearForty", 7, {{kHomeValues + 4, "12068552.08"}}, {{40, 100.0}, {39, 5.0}}},
    {"ZeroValue", 0, {{kHomeValues + 2, "0"}}, {{3, -100.0}, {4, 5.0}}},
    {"ZeroYearBefore", 0, {{kHomeValues + 1, "0"}, {kHomeValues + 2, "1000000"}}, {{2, -100.0}, {3, 5.0}}},
    {"OverflowingAverage", 0, {{kHomeGrowthAverage, "100000000000000000000"}}, {{1, 5.0}, {40, 5.0}}},
};

class HomeValueTest : public HomeLoanDialogTest, public testing::WithParamInterface<HomeValueCase> {};

TEST_P(HomeValueTest, EdgesKeepEveryFigureFinite) {
  const HomeValueCase& c = GetParam();
  auto session = Open(kHomeGrowthDialog);
  for (int k = 0; k < c.windowMoves; ++k) session->PressButton(kWindowForwardFive);
  for (const auto& entry : c.entries) session->Type(entry.cell, entry.text);
  session->Ok();
  const AnalysisModel& m = doc->model();
  for (const auto& r : c.rates) EXPECT_NEAR(m.proj(ProjRow::HomeGrowth, r.year), r.rate, 1e-6) << r.year;
  for (ProjRow row : {ProjRow::HomeValue, ProjRow::HomeGrowth}) {
    for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_TRUE(std::isfinite(m.proj(row, y))) << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, HomeValueTest, testing::ValuesIn(kHomeValueCases),
                         [](const testing::TestParamInfo<HomeValueCase>& test) {
                           return std::string(test.param.name);
                         });

// ---------------------------------------------------------------------------
// Home Loan Details

TEST_F(HomeLoanDialogTest, TheFirstLoansRateSetsItsRepaymentAndTheHomeLoanRate) {
  AnalysisModel& m = model();
  m.homeLoan(HomeLoanSlot::LoanRate1) = 7;
  m.homeLoan(HomeLoanSlot::HomeLoanRate) = 7;
  m.proj(ProjRow::HomeLoanRate).fill(7);
  m.homeLoan(HomeLoanSlot::Repayment1) = 0;
  auto session = Open(kDetailsDialog);
  ASSERT_EQ(session->Type(kLoanRate1, "6.5"), EntryOutcome::Changed);
  // By hand: 720,000 over 300 months at 6.5 % / 12: with f = 0.065 / 12 and
  // g = (1 + f)^300, f x 720,000 x g / (g - 1) = 4,861.49.
  constexpr double kRepayment = 4861.4915617;
  EXPECT_NEAR(session->value(kRepayment1), kRepayment, kCents);
  ASSERT_TRUE(session->Ok());
  EXPECT_NEAR(doc->model().homeLoan(HomeLoanSlot::Repayment1), kRepayment, kCents);
  EXPECT_DOUBLE_EQ(doc->model().homeLoan(HomeLoanSlot::LoanRate1), 6.5);
  EXPECT_DOUBLE_EQ(doc->model().homeLoan(HomeLoanSlot::HomeLoanRate), 6.5);
  for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_DOUBLE_EQ(doc->model().proj(ProjRow::HomeLoanRate, y), 6.5) << y;
  // The data entry check list counts the home, its amount owing and its repayments as entered.
  for (CheckListTick tick : {CheckListTick::PrincipalResidence, CheckListTick::AmountOwing,
                             CheckListTick::HomeLoanRepayments})
    EXPECT_EQ(doc->model().checkListTick(tick), 1);
}

TEST_F(HomeLoanDialogTest, AnAmountOwingAboveTheLoanRaisesTheLoan) {
  auto session = Open(kDetailsDialog);
  // Below the 720,000 borrowed, the loan stays.
  ASSERT_EQ(session->Type(kAmountOwing1, "500000"), EntryOutcome::Changed);
  EXPECT_DOUBLE_EQ(session->value(kLoanAmount1), 720000);
  ASSERT_EQ(session->Type(kAmountOwing1, "800000"), EntryOutcome::Changed);
  EXPECT_DOUBLE_EQ(session->value(kLoanAmount1), 800000);
  // By hand: the repayment scales with the loan: 4,861.4916 x 800 / 720 = 5,401.6573.
  EXPECT_NEAR(session->value(kRepayment1), 5401.6572908, kCents);
  ASSERT_TRUE(session->Ok());
  EXPECT_DOUBLE_EQ(doc->model().homeLoan(HomeLoanSlot::LoanAmount1), 800000);
  EXPECT_DOUBLE_EQ(doc->model().homeLoan(HomeLoanSlot::AmountOwing1), 800000);
}

// ---------------------------------------------------------------------------
// Display dialogs

TEST_F(HomeLoanDialogTest, ALoanValueRatioWithoutAValueShowsNoValue) {
  AnalysisModel& m = model();
  m.proj(ProjRow::HomeLoanBalance, 1) = 300000;
  m.proj(ProjRow::HomeValue, 1) = 0;
  m.proj(ProjRow::HomeLoanBalance, 2) = 400000;
  m.proj(ProjRow::HomeValue, 2) = 1000000;
  auto session = Open(kHomeLvrDialog);
  EXPECT_DOUBLE_EQ(session->value(kLvrValues), 0);
  EXPECT_FALSE(hasValue(session->value(kLvrRatios)));
  // By hand: 400,000 x 100 / 1,000,000 = 40 %.
  EXPECT_DOUBLE_EQ(session->value(kLvrRatios + 1), 40);
  EXPECT_FALSE(session->Ok());
}

TEST_F(HomeLoanDialogTest, TheRepaymentsDialogAlwaysRecalculatesOnOk) {
  auto session = Open(kHomeLoanRepaymentsDialog);
  EXPECT_TRUE(session->Ok());
}

}  // namespace
}  // namespace vrx
