// The Wealth Builder dialogs run on a new analysis with the Wealth Builder sheet shown:
// the options' tick rules, the maximiser's limits (whose OK always counts as a change),
// the lender's shares and what they make of a year's incomes and payments, and the
// display dialogs, which show what the model holds and nothing else.
// A new Australian analysis has the lender's shares 30 % of each salary, 80 % of the
// rents and 100 % of other income, a loading of 100 % on the loan payments, the
// search limits 0 cash, 80 % LVR and 100 % debt service ratio, and the credit line off
// with both of its refinements on.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "document/document.h"
#include "input/dialog.h"
#include "sheet/dialog_session.h"

namespace vrx {
namespace {

template <typename Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr double kCents = 0.005;

constexpr int kOptionsDialog = 148;
constexpr int kRatioDialog = 83;
constexpr int kMaximiserDialog = 99;

// Wealth Builder Options: the three check cells.
constexpr int kCreditLine = 0;
constexpr int kUseDeposits = 1;
constexpr int kInterestOnly = 2;
// Wealth Maximiser: the three limits.
constexpr int kMinCash = 0;
constexpr int kMaxLvr = 1;
constexpr int kMaxDsr = 2;
// Debt Service or Income Ratio: the grid (years, properties, deemed payments, eligible
// income, ratio; five cells each), then four income lines of three cells (the income,
// its share, what counts), then the totals, the payments and the loading.
constexpr int kRatioProperties = 5;
constexpr int kRatioDeemed = 10;
constexpr int kRatioEligible = 15;
constexpr int kRatioRatio = 20;
constexpr int IncomeCell(int line, int column) { return 25 + 3 * line + column; }
constexpr int kInvestorShare = IncomeCell(0, 1);
constexpr int kEligibleIncome = 37;
constexpr int kHomePayments = 38;
constexpr int kInvestmentPayments = 39;
constexpr int kRiskFactor = 40;
constexpr int kDeemedPayments = 41;
// Display dialogs: five year cells, then five cells per line by year, then the single
// figures.
constexpr int kDisplayGridStart = 5;
constexpr int DisplayCell(int line, int column) { return kDisplayGridStart + 5 * line + column; }

std::unique_ptr<CVRXDoc> NewWealthDoc(MessageSink& sink) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  AnalysisModel& m = doc->model();
  for (OptionSlot flag : {OptionSlot::SheetHomeLoan, OptionSlot::SheetInvestment, OptionSlot::SheetLinked})
    m.option(flag) = 0;
  m.option(OptionSlot::SheetWealthBuilder) = 1;
  doc->RecalculateDocument();
  return doc;
}

class WealthDialogTest : public testing::Test {
 protected:
  void SetUp() override { doc = NewWealthDoc(sink); }
  std::unique_ptr<DialogSession> Open(int number) {
    auto session = DialogSession::Open(*doc, number, sink);
    EXPECT_NE(session, nullptr) << number;
    return session;
  }
  /// A second document on which the test makes by hand the writes it expects.
  std::unique_ptr<CVRXDoc> Expected() { return NewWealthDoc(sink); }
  AnalysisModel& model() { return doc->model(); }
  RecordingMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
};

// After an OK that changed the model: one undo step, which gives back `before`.
void ExpectOneUndoStep(CVRXDoc& doc, const std::vector<uint8_t>& before, int undoBefore) {
  EXPECT_TRUE(doc.isModified());
  EXPECT_EQ(doc.undoAvailable(), undoBefore + 1);
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.DocumentBytes() == before);
}

// ---------------------------------------------------------------------------
// Every dialog opens headless, under its caption; Cancel changes nothing.

struct OpenCase {
  const char* name;
  int number;
  const char* caption;
};
// Captions as the registry of dialogs lists them (trailing blanks included).
const OpenCase kOpenCases[] = {
    {"Options", 148, "Wealth Builder Options"},
    {"Ratio", 83, "Debt Service or Income Ratio"},
    {"Maximiser", 99, "Wealth Maximiser"},
    {"CashSavings", 80, "Accumulated Cash Savings"},
    {"CashFlow", 81, "Investment Cash Flow "},
    {"Equity", 82, "Investment Equity "},
    {"Lvr", 84, "Loan Value Ratio (LVR)"},
    {"TotalValue", 87, "Total Value"},
    {"TotalLoans", 90, "Total Loans"},
    {"NetWorth", 93, "Net Worth"},
    {"Properties", 100, "Total Investment Properties"},
    {"LoanPayments", 137, "Loan Payments "},
    {"CashSurplus", 138, "Annual Cash Surplus"},
    {"RentalExpenses", 139, "Annual Rental Expenses - Wealth Builder"},
    {"RentalIncome", 140, "Annual Rental Income - Wealth Builder"},
    {"TaxPayments", 147, "Tax Payments"},
};

class OpenTest : public WealthDialogTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, OpensUnderItsCaptionAndCancelChangesNothing) {
  const OpenCase& c = GetParam();
  const auto before = doc->DocumentBytes();
  auto session = Open(c.number);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->state().caption, c.caption);
  // Whatever is ticked or typed, Cancel leaves the document exactly as it was.
  for (int i = 0; i < session->cellCount(); ++i) {
    if (session->state().IsCheckCell(i)) {
      session->ToggleCheck(i);
    } else if (!session->cell(i).readOnly) {
      session->Type(i, "7");
    }
  }
  session->Cancel();
  EXPECT_TRUE(doc->DocumentBytes() == before);
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 0);
  EXPECT_TRUE(sink.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Wealth, OpenTest, testing::ValuesIn(kOpenCases),
                         [](const testing::TestParamInfo<OpenCase>& test) { return std::string(test.param.name); });

// ---------------------------------------------------------------------------
// Wealth Builder Options

struct Ticks {
  bool creditLine;
  bool useDeposits;
  bool interestOnly;
};
struct OptionsCase {
  const char* name;
  Ticks start;
  int clicked;
  Ticks after;
};
// The rules as the options' description gives them: ticking the credit line ticks both
// refinements; ticking the deposits ticks the other two; ticking interest-only ticks
// the credit line; clearing a cell clears only that cell.
const OptionsCase kOptionsCases[] = {
    {"TickCreditLine", {false, false, false}, kCreditLine, {true, true, true}},
    {"TickDeposits", {false, false, false}, kUseDeposits, {true, true, true}},
    {"TickInterestOnly", {false, false, false}, kInterestOnly, {true, false, true}},
    {"ClearCreditLine", {true, true, true}, kCreditLine, {false, true, true}},
    {"ClearDeposits", {true, true, true}, kUseDeposits, {true, false, true}},
    {"ClearInterestOnly", {true, true, true}, kInterestOnly, {true, true, false}},
    {"TickCreditLineOverOneRefinement", {false, false, true}, kCreditLine, {true, true, true}},
};

class OptionsTest : public WealthDialogTest, public testing::WithParamInterface<OptionsCase> {};

void SetOptions(AnalysisModel& m, const Ticks& t) {
  m.option(OptionSlot::WbCreditLine) = t.creditLine;
  m.option(OptionSlot::WbUseDeposits) = t.useDeposits;
  m.option(OptionSlot::WbConvertToInterestOnly) = t.interestOnly;
}

TEST_P(OptionsTest, TickRulesAndExactlyTheThreeOptionsStored) {
  const OptionsCase& c = GetParam();
  SetOptions(model(), c.start);
  doc->RecalculateDocument();
  const auto before = doc->DocumentBytes();
  const int undo = doc->undoAvailable();

  auto session = Open(kOptionsDialog);
  ASSERT_EQ(session->cellCount(), 3);
  session->ToggleCheck(c.clicked);
  EXPECT_EQ(IsTicked(session->value(kCreditLine)), c.after.creditLine);
  EXPECT_EQ(IsTicked(session->value(kUseDeposits)), c.after.useDeposits);
  EXPECT_EQ(IsTicked(session->value(kInterestOnly)), c.after.interestOnly);
  ASSERT_TRUE(session->Ok());

  auto expected = Expected();
  SetOptions(expected->model(), c.after);
  expected->RecalculateDocument();
  EXPECT_TRUE(doc->DocumentBytes() == expected->DocumentBytes());
  ExpectOneUndoStep(*doc, before, undo);
}

INSTANTIATE_TEST_SUITE_P(Ticks, OptionsTest, testing::ValuesIn(kOptionsCases),
                         [](const testing::TestParamInfo<OptionsCase>& test) { return std::string(test.param.name); });

TEST_F(WealthDialogTest, OptionsOpenAsTheModelHoldsThem) {
  SetOptions(model(), {true, false, true});
  auto session = Open(kOptionsDialog);
  EXPECT_TRUE(IsTicked(session->value(kCreditLine)));
  EXPECT_FALSE(IsTicked(session->value(kUseDeposits)));
  EXPECT_TRUE(IsTicked(session->value(kInterestOnly)));
  // Untouched, OK stores nothing.
  EXPECT_FALSE(session->Ok());
}

// ---------------------------------------------------------------------------
// Wealth Maximiser

TEST_F(WealthDialogTest, MaximiserStoresItsThreeLimitsAsOneUndoStep) {
  const auto before = doc->DocumentBytes();
  const int undo = doc->undoAvailable();
  auto session = Open(kMaximiserDialog);
  EXPECT_DOUBLE_EQ(session->value(kMinCash), 0);
  EXPECT_DOUBLE_EQ(session->value(kMaxLvr), 80);
  EXPECT_DOUBLE_EQ(session->value(kMaxDsr), 100);
  ASSERT_EQ(session->Type(kMinCash, "-25000"), EntryOutcome::Changed);
  ASSERT_EQ(session->Type(kMaxLvr, "65"), EntryOutcome::Changed);
  ASSERT_EQ(session->Type(kMaxDsr, "42.5"), EntryOutcome::Changed);
  ASSERT_TRUE(session->Ok());

  auto expected = Expected();
  expected->model().homeLoan(HomeLoanSlot::WbMinCashSavings) = -25000;
  expected->model().homeLoan(HomeLoanSlot::WbMaxLvr) = 65;
  expected->model().homeLoan(HomeLoanSlot::WbMaxDsr) = 42.5;
  expected->RecalculateDocument();
  EXPECT_TRUE(doc->DocumentBytes() == expected->DocumentBytes());
  ExpectOneUndoStep(*doc, before, undo);
}

TEST_F(WealthDialogTest, MaximiserOkCountsAsAChangeWithNothingEdited) {
  // A figure the recalculation derives, spoilt on purpose: only a recalculation puts
  // it right again.
  const double equity = model().inv(InvRow::Equity, 3);
  model().inv(InvRow::Equity, 3) = equity + 12345;
  const auto before = doc->DocumentBytes();
  const int undo = doc->undoAvailable();
  auto session = Open(kMaximiserDialog);
  EXPECT_TRUE(session->Ok());
  EXPECT_DOUBLE_EQ(model().inv(InvRow::Equity, 3), equity);
  EXPECT_DOUBLE_EQ(model().homeLoan(HomeLoanSlot::WbMaxLvr), 80);
  ExpectOneUndoStep(*doc, before, undo);
}

// ---------------------------------------------------------------------------
// Debt Service or Income Ratio

/// Year 1's incomes and payments, set by hand.
void SetYearOne(AnalysisModel& m) {
  m.income(IncomeRow::Salary)[1] = 100000;
  m.income(IncomeRow::Salary, Person::Partner)[1] = 60000;
  m.income(IncomeRow::OtherIncome)[1] = 5000;
  m.income(IncomeRow::OtherIncome, Person::Partner)[1] = 1000;
  m.proj(ProjRow::WbRentalIncome, 1) = 30000;
  m.proj(ProjRow::RegularRepayments, 1) = 20000;
  m.proj(static_cast<ProjRow>(98), 1) = 40000;  // the investment loans' payments
}

TEST_F(WealthDialogTest, RatioShowsWhatTheSharesMakeOfTheFirstYear) {
  SetYearOne(model());
  auto session = Open(kRatioDialog);
  // By hand, at the default shares: 30 % of 100,000 + 30 % of 60,000 + 80 % of 30,000
  // + 100 % of 6,000 = 30,000 + 18,000 + 24,000 + 6,000 = 78,000; the payments
  // 20,000 + 40,000 at a loading of 100 % are 60,000.
  EXPECT_NEAR(session->value(IncomeCell(0, 0)), 100000, kCents);
  EXPECT_NEAR(session->value(IncomeCell(0, 2)), 30000, kCents);
  EXPECT_NEAR(session->value(IncomeCell(2, 2)), 24000, kCents);
  EXPECT_NEAR(session->value(IncomeCell(3, 0)), 6000, kCents);
  EXPECT_NEAR(session->value(kEligibleIncome), 78000, kCents);
  EXPECT_NEAR(session->value(kHomePayments), 20000, kCents);
  EXPECT_NEAR(session->value(kInvestmentPayments), 40000, kCents);
  EXPECT_NEAR(session->value(kDeemedPayments), 60000, kCents);

  // The incomes follow the first year of the window: 30 % of year 2's 80,000 is 24,000.
  model().income(IncomeRow::Salary)[2] = 80000;
  session->PressButton(kWindowForwardOne);
  EXPECT_NEAR(session->value(IncomeCell(0, 0)), 80000, kCents);
  EXPECT_NEAR(session->value(IncomeCell(0, 2)), 24000, kCents);
  session->PressButton(kWindowBackOne);
  EXPECT_NEAR(session->value(IncomeCell(0, 0)), 100000, kCents);

  // 50 % of the salary adds 20,000; a loading of 120 % makes 72,000 of the payments.
  ASSERT_EQ(session->Type(kInvestorShare, "50"), EntryOutcome::Changed);
  EXPECT_NEAR(session->value(kEligibleIncome), 98000, kCents);
  ASSERT_EQ(session->Type(kRiskFactor, "120"), EntryOutcome::Changed);
  EXPECT_NEAR(session->value(kDeemedPayments), 72000, kCents);
}

TEST_F(WealthDialogTest, RatioStoresTheFiveSharesAsOneUndoStep) {
  const auto before = doc->DocumentBytes();
  const int undo = doc->undoAvailable();
  auto session = Open(kRatioDialog);
  ASSERT_EQ(session->Type(IncomeCell(0, 1), "40"), EntryOutcome::Changed);
  ASSERT_EQ(session->Type(IncomeCell(1, 1), "35"), EntryOutcome::Changed);
  ASSERT_EQ(session->Type(IncomeCell(2, 1), "75"), EntryOutcome::Changed);
  ASSERT_EQ(session->Type(IncomeCell(3, 1), "90"), EntryOutcome::Changed);
  ASSERT_EQ(session->Type(kRiskFactor, "110"), EntryOutcome::Changed);
  ASSERT_TRUE(session->Ok());

  auto expected = Expected();
  AnalysisModel& m = expected->model();
  m.homeLoan(HomeLoanSlot::LenderInvestorSalaryPct) = 40;
  m.homeLoan(HomeLoanSlot::LenderPartnerSalaryPct) = 35;
  m.homeLoan(HomeLoanSlot::LenderRentPct) = 75;
  m.homeLoan(HomeLoanSlot::LenderOtherIncomePct) = 90;
  m.homeLoan(HomeLoanSlot::LenderPaymentLoadingPct) = 110;
  expected->RecalculateDocument();
  EXPECT_TRUE(doc->DocumentBytes() == expected->DocumentBytes());
  ExpectOneUndoStep(*doc, before, undo);
}

TEST_F(WealthDialogTest, RatioGridShowsTheModelsRowsAndNoneWhereItHoldsNone) {
  AnalysisModel& m = model();
  m.proj(ProjRow::WbPropertiesHeld, 2) = 3;
  m.proj(ProjRow::WbDeemedLoanPayments, 2) = 51234.5;
  m.proj(ProjRow::WbQualifiedIncome, 2) = 81000;
  m.proj(ProjRow::WbLenderRatio, 2) = 63.25;
  m.proj(ProjRow::WbLenderRatio, 3) = NoValue;
  // Year 1 without rents: nothing eligible can be summed from it.
  m.proj(ProjRow::WbRentalIncome, 1) = NoValue;
  auto session = Open(kRatioDialog);
  EXPECT_DOUBLE_EQ(session->value(kRatioProperties + 1), 3);
  EXPECT_DOUBLE_EQ(session->value(kRatioDeemed + 1), 51234.5);
  EXPECT_DOUBLE_EQ(session->value(kRatioEligible + 1), 81000);
  EXPECT_DOUBLE_EQ(session->value(kRatioRatio + 1), 63.25);
  EXPECT_FALSE(hasValue(session->value(kRatioRatio + 2)));
  EXPECT_FALSE(hasValue(session->value(IncomeCell(2, 2))));
  EXPECT_FALSE(hasValue(session->value(kEligibleIncome)));
}

// ---------------------------------------------------------------------------
// Display dialogs

enum class Table { Wb, Investment };
struct DisplayCase {
  const char* name;
  int number;
  int line;  // the line by year of the dialog
  Table table;
  int row;
};
// One line of each display: the row the dialog's list gives that line, filled by hand
// with figures of the test's own.
const DisplayCase kDisplayCases[] = {
    {"CashSavingsHeld", 80, 0, Table::Wb, 38},
    {"CashSavingsExpenses", 80, 9, Table::Wb, 107},
    {"CashFlowOutlay", 81, 4, Table::Wb, 76},
    {"EquityEndLoans", 82, 5, Table::Wb, 62},
    {"EquityPropertyValue", 82, 7, Table::Investment, 3},
    {"Lvr", 84, 3, Table::Wb, 41},
    {"TotalValueEnd", 87, 2, Table::Wb, 63},
    {"TotalLoansLast", 90, 12, Table::Wb, 95},
    {"NetWorth", 93, 2, Table::Wb, 64},
    {"PropertiesBought", 100, 0, Table::Wb, 36},
    {"LoanPaymentsLast", 137, 8, Table::Wb, 118},
    {"CashSurplusOutlays", 138, 9, Table::Investment, 15},
    {"RentalExpenses", 139, 1, Table::Wb, 46},
    {"RentalIncome", 140, 1, Table::Wb, 42},
    {"NewTaxInvestor", 147, 5, Table::Wb, 135},
    {"TotalNewTax", 147, 8, Table::Wb, 137},
};

class DisplayTest : public WealthDialogTest, public testing::WithParamInterface<DisplayCase> {};

double Figure(int year) { return 1000.0 * year + 0.25; }

TEST_P(DisplayTest, ShowsTheModelsFiguresInEveryWindow) {
  const DisplayCase& c = GetParam();
  YearSeries& row = c.table == Table::Wb ? model().projectionTable[static_cast<std::size_t>(c.row)]
                                         : model().investmentTable[static_cast<std::size_t>(c.row)];
  for (YearIndex y = 1; y <= kLastYear; ++y) row[static_cast<std::size_t>(y)] = Figure(y);
  row[4] = NoValue;  // a figure the model does not hold stays none
  const auto before = doc->DocumentBytes();
  auto session = Open(c.number);
  for (int k = 0; k < kWindowYears; ++k) {
    const YearIndex y = k + 1;
    EXPECT_DOUBLE_EQ(session->value(k), y);
    if (y == 4) {
      EXPECT_FALSE(hasValue(session->value(DisplayCell(c.line, k))));
    } else {
      EXPECT_DOUBLE_EQ(session->value(DisplayCell(c.line, k)), Figure(y)) << y;
    }
  }
  session->PressButton(kWindowForwardFive);
  for (int k = 0; k < kWindowYears; ++k) {
    EXPECT_DOUBLE_EQ(session->value(DisplayCell(c.line, k)), Figure(6 + k)) << 6 + k;
  }
  // A display stores nothing.
  EXPECT_FALSE(session->Ok());
  EXPECT_TRUE(doc->DocumentBytes() == before);
}

INSTANTIATE_TEST_SUITE_P(Wealth, DisplayTest, testing::ValuesIn(kDisplayCases),
                         [](const testing::TestParamInfo<DisplayCase>& test) { return std::string(test.param.name); });

TEST_F(WealthDialogTest, DisplaysShowTheirSingleFigures) {
  model().option(OptionSlot::WbCreditLine) = 1;
  model().scalar(ScalarSlot::WbInitialProperties) = 4;
  // "Accumulated Cash Savings" has ten lines by year, then the credit line; "Total
  // Investment Properties" three, then the properties bought at the start.
  auto cash = Open(80);
  EXPECT_TRUE(cash->state().IsCheckCell(DisplayCell(10, 0)));
  EXPECT_TRUE(IsTicked(cash->value(DisplayCell(10, 0))));
  cash->Cancel();
  auto properties = Open(100);
  EXPECT_DOUBLE_EQ(properties->value(DisplayCell(3, 0)), 4);
}

}  // namespace
}  // namespace vrx
