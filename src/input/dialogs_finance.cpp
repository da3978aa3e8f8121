// The finance dialogs: "Loan Amount" (and "Investments", which runs the same
// routines), "Loan Interest & Type" and "Loan Costs". Each is a table of cells bound
// to the model; the hooks carry only what the bindings cannot: the checks of a typed
// part of the outlay and the loan grossed up for its costs, the repayment-period
// rules and their normalisation, and the items brought in line with the loan. The
// rules themselves live with the loans (projection/loans.h); the hooks move the
// dialog's values in and out of them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "input/dialog.h"
#include "input/dialog_cell_table.h"
#include "input/loan_dialog_rules.h"
#include "projection/loans.h"

namespace vrx {
namespace {

using namespace dialog_table;


// The formats of the finance dialogs.
constexpr std::string_view kPeriodYear = "#y";  // an empty field for a period not used

/// The number of stored values that differ between two states of a model: what a
/// hook that hands the dialog's values to a rule of the loans counts as its changes.
template <typename Array>
int CountDifferences(const Array& before, const Array& after) {
  int n = 0;
  for (std::size_t i = 0; i < before.size(); ++i) n += before[i] == after[i] ? 0 : 1;
  return n;
}
int CountChanges(const AnalysisModel& before, const AnalysisModel& after) {
  int n = CountDifferences(before.modelScalars, after.modelScalars) +
          CountDifferences(before.modelOptions, after.modelOptions) +
          CountDifferences(before.loanPeriods, after.loanPeriods);
  for (std::size_t r = 0; r < before.investmentTable.size(); ++r)
    n += CountDifferences(before.investmentTable[r], after.investmentTable[r]);
  return n;
}

// ===========================================================================
// Loan Amount (6) and Investments (5): how each cost is paid, in cash, with equity
// already held, or by the loan.

enum LoanAmountCell : int {
  kPriceCash,
  kPriceEquity,
  kPriceLoan,
  kPriceCost,
  kRenovationsCash,
  kRenovationsLoan,
  kRenovationsCost,
  kPurchaseCostsCash,
  kPurchaseCostsLoan,
  kPurchaseCostsCost,
  kFurnitureCash,
  kFurnitureLoan,
  kFurnitureCost,
  kHoldingCostsCash,
  kHoldingCostsLoan,
  kHoldingCostsCost,
  kLoanCostsCash,
  kLoanCostsLoan,
  kLoanCostsCost,
  kAdditionalLoan,
  kAdditionalLoanCost,
  kCashTotal,
  kEquityTotal,
  kLoanTotal,
  kCostTotal,
  kLoanAmountValueCells
};

// The cells in the order of the enum above, then the headings and row names. The
// price's loan part and the outlay parts are bound to the slots the loan sizing
// reads; the costs, the loan costs and the loan are shown as the last recalculation
// left them and follow the typing through the hooks.
constexpr std::array kLoanAmountCells{
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::OutlayToPrice)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::EquityInvested)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::LoanForPrice)),
    Shown(kMoneyShown, ModelPlace::Of(ScalarSlot::PurchasePrice)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::OutlayToRenovations)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::LoanForRenovations)),
    Shown(kMoneyShown, ModelPlace::Of(ScalarSlot::Renovations)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::OutlayToPurchaseCosts)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::LoanForPurchaseCosts)),
    Shown(kMoneyShown, ModelPlace::Of(InvRow::PurchaseCosts, 0)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::FurnitureFromOutlay)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::FurnitureFromLoan)),
    Shown(kMoneyShown, ModelPlace::Of(ScalarSlot::FurnitureCost)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::HoldingCostsFromOutlay)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::HoldingCostsFromLoan)),
    Shown(kMoneyShown, ModelPlace::Of(ScalarSlot::HoldingCostsTotal)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::OutlayToLoanCosts)),
    Shown(kMoneyShown, ModelPlace::Of(ScalarSlot::LoanCostsFinanced)),
    Shown(kMoneyShown, ModelPlace::Of(InvRow::LoanCosts, 0)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::AdditionalLoan)),
    Shown(kMoneyShown, {}),
    Shown(kMoneyShown, {}, kBold),
    Shown(kMoneyShown, {}, kBold),
    Shown(kMoneyShown, ModelPlace::Of(InvRow::LoanAmount, 0), kBold),
    Shown(kMoneyShown, {}, kBold),
    // Headings and row names.
    Label("Cash Invested", kBold),
    Label("Equity Invested*", kBold),
    Label("Loan", kBold),
    Label("Costs", kBold),
    Label("Property cost"),
    Label("Renovation costs"),
    Label("Purchase costs"),
    Label("Furniture package"),
    Label("Holding costs"),
    Label("Loan costs"),
    Label("Additional loan"),
    Label("Totals", kBold),
};
static_assert(kLoanAmountCells[kLoanAmountValueCells - 1].role == CellRole::Output &&
                  kLoanAmountCells[kLoanAmountValueCells].format == kText,
              "the figures come first, in the order of LoanAmountCell, then the labels");

// The headings and row names, after the figures in the order of the table above.
enum LoanAmountLabelCell : int {
  kCashHeading = kLoanAmountValueCells,
  kEquityHeading,
  kLoanHeading,
  kCostsHeading,
  kPriceName,
  kRenovationsName,
  kPurchaseCostsName,
  kFurnitureName,
  kHoldingCostsName,
  kLoanCostsName,
  kAdditionalLoanName,
  kTotalsName,
};

// The dialog reads as a table: a column for each way of paying under its heading,
// the costs on the right, a line for each cost with its name on the left, and the
// totals on the last line under the figures they add up.
enum LoanAmountGridColumn : int { kSheetNameColumn, kCashColumn, kEquityColumn, kSheetLoanColumn, kSheetCostColumn };
enum LoanAmountLine : int {
  kHeadingLine,
  kPriceLine,
  kRenovationsLine,
  kPurchaseCostsLine,
  kFurnitureLine,
  kHoldingCostsLine,
  kLoanCostsLine,
  kAdditionalLoanLine,
  kTotalsLine,
};
constexpr std::array<CellPlacement, kTotalsName + 1> kLoanAmountPlacements{{
    {kCashHeading, kHeadingLine, kCashColumn},
    {kEquityHeading, kHeadingLine, kEquityColumn},
    {kLoanHeading, kHeadingLine, kSheetLoanColumn},
    {kCostsHeading, kHeadingLine, kSheetCostColumn},
    {kPriceName, kPriceLine, kSheetNameColumn},
    {kPriceCash, kPriceLine, kCashColumn},
    {kPriceEquity, kPriceLine, kEquityColumn},
    {kPriceLoan, kPriceLine, kSheetLoanColumn},
    {kPriceCost, kPriceLine, kSheetCostColumn},
    {kRenovationsName, kRenovationsLine, kSheetNameColumn},
    {kRenovationsCash, kRenovationsLine, kCashColumn},
    {kRenovationsLoan, kRenovationsLine, kSheetLoanColumn},
    {kRenovationsCost, kRenovationsLine, kSheetCostColumn},
    {kPurchaseCostsName, kPurchaseCostsLine, kSheetNameColumn},
    {kPurchaseCostsCash, kPurchaseCostsLine, kCashColumn},
    {kPurchaseCostsLoan, kPurchaseCostsLine, kSheetLoanColumn},
    {kPurchaseCostsCost, kPurchaseCostsLine, kSheetCostColumn},
    {kFurnitureName, kFurnitureLine, kSheetNameColumn},
    {kFurnitureCash, kFurnitureLine, kCashColumn},
    {kFurnitureLoan, kFurnitureLine, kSheetLoanColumn},
    {kFurnitureCost, kFurnitureLine, kSheetCostColumn},
    {kHoldingCostsName, kHoldingCostsLine, kSheetNameColumn},
    {kHoldingCostsCash, kHoldingCostsLine, kCashColumn},
    {kHoldingCostsLoan, kHoldingCostsLine, kSheetLoanColumn},
    {kHoldingCostsCost, kHoldingCostsLine, kSheetCostColumn},
    {kLoanCostsName, kLoanCostsLine, kSheetNameColumn},
    {kLoanCostsCash, kLoanCostsLine, kCashColumn},
    {kLoanCostsLoan, kLoanCostsLine, kSheetLoanColumn},
    {kLoanCostsCost, kLoanCostsLine, kSheetCostColumn},
    {kAdditionalLoanName, kAdditionalLoanLine, kSheetNameColumn},
    {kAdditionalLoan, kAdditionalLoanLine, kSheetLoanColumn},
    {kAdditionalLoanCost, kAdditionalLoanLine, kSheetCostColumn},
    {kTotalsName, kTotalsLine, kSheetNameColumn},
    {kCashTotal, kTotalsLine, kCashColumn},
    {kEquityTotal, kTotalsLine, kEquityColumn},
    {kLoanTotal, kTotalsLine, kSheetLoanColumn},
    {kCostTotal, kTotalsLine, kSheetCostColumn},
}};
static_assert(kLoanAmountCells.size() == kLoanAmountPlacements.size(), "every cell of the sheet has its place");

/// Where each line of the loan-amount sheet sits in the dialog (-1: no such cell).
struct LineCells {
  CostLine line;
  int cash;
  int loan;
  int cost;
};
constexpr std::array<LineCells, kCostLines> kLineCells = {{
    {CostLine::Price, kPriceCash, kPriceLoan, kPriceCost},
    {CostLine::Renovations, kRenovationsCash, kRenovationsLoan, kRenovationsCost},
    {CostLine::PurchaseCosts, kPurchaseCostsCash, kPurchaseCostsLoan, kPurchaseCostsCost},
    {CostLine::Furniture, kFurnitureCash, kFurnitureLoan, kFurnitureCost},
    {CostLine::HoldingCosts, kHoldingCostsCash, kHoldingCostsLoan, kHoldingCostsCost},
    {CostLine::LoanCosts, kLoanCostsCash, kLoanCostsLoan, kLoanCostsCost},
    {CostLine::AdditionalLoan, -1, kAdditionalLoan, kAdditionalLoanCost},
}};

constexpr std::size_t Line(CostLine line) { return static_cast<std::size_t>(line); }

LoanAmountSheet SheetOfValues(const DialogState& state) {
  LoanAmountSheet sheet;
  for (const LineCells& c : kLineCells) {
    if (c.cash >= 0) sheet.cash[Line(c.line)] = Value(state, c.cash);
    sheet.loan[Line(c.line)] = Value(state, c.loan);
    sheet.cost[Line(c.line)] = Value(state, c.cost);
  }
  sheet.equity = Value(state, kPriceEquity);
  sheet.loanTotal = Value(state, kLoanTotal);
  sheet.cashTotal = Value(state, kCashTotal);
  sheet.costTotal = Value(state, kCostTotal);
  return sheet;
}

void ShowSheet(DialogState& state, const LoanAmountSheet& sheet) {
  for (const LineCells& c : kLineCells) {
    if (c.cash >= 0) Value(state, c.cash) = sheet.cash[Line(c.line)];
    Value(state, c.loan) = sheet.loan[Line(c.line)];
    Value(state, c.cost) = sheet.cost[Line(c.line)];
  }
  Value(state, kPriceEquity) = sheet.equity;
  Value(state, kEquityTotal) = sheet.equity;
  Value(state, kLoanTotal) = sheet.loanTotal;
  Value(state, kCashTotal) = sheet.cashTotal;
  Value(state, kCostTotal) = sheet.costTotal;
}

void LayoutLoanAmount(DialogState& state, const DialogEnv&) {
  AddCells(state, kLoanAmountCells);
  state.PlaceCells(kLoanAmountPlacements);
  state.focus = kPriceCash;
  state.help =
      "Shows how each cost of the purchase is paid: in cash, with equity already held in the "
      "property (*against the price only), or by the loan. Type a cash or loan part and the other "
      "part of that cost follows; the loan is then grossed up so that it also pays the loan costs "
      "it carries.";
}

void InitLoanAmount(DialogState& state, DialogEnv& env) { ShowSheet(state, ReadLoanAmountSheet(env.model)); }

void ChangeLoanAmount(DialogState& state, DialogEnv& env, int index) {
  LoanAmountSheet sheet = SheetOfValues(state);
  if (index == kPriceEquity) {
    ValidateLoanAmountEdit(sheet, CostLine::Price, LoanAmountColumn::Equity, env.messages());
  } else {
    for (const LineCells& c : kLineCells) {
      if (index == c.cash) ValidateLoanAmountEdit(sheet, c.line, LoanAmountColumn::Cash, env.messages());
      if (index == c.loan) ValidateLoanAmountEdit(sheet, c.line, LoanAmountColumn::Loan, env.messages());
    }
  }
  RebuildLoanAmountTotals(sheet, PurchaseLoanCostTotals(env.model), env.messages());
  ShowSheet(state, sheet);
}

// The parts and the equity are written through their bindings; what is left is the
// outlay itself, the sum of the parts, which the sizing of the loan starts from.
void ApplyLoanAmount(DialogState& state, DialogEnv& env) {
  const auto before = std::make_unique<AnalysisModel>(env.model);
  StoreLoanAmountSheet(env.model, SheetOfValues(state));
  state.changeCount += CountChanges(*before, env.model);
}

// ===========================================================================
// Loan Interest & Type (12): the two loans' amounts, rates and repayment periods,
// the split rate, the capitalised component, and where rent, tax credits, interest
// and rental expenses go.

constexpr int kCellsPerLoan = 2 + kLoanPeriodsPerLoan;
constexpr int kLoanAFirst = 0;
constexpr int kLoanBFirst = kCellsPerLoan;
// Within a loan's cells.
constexpr int kAmountOffset = 0;
constexpr int kRateOffset = 1;
constexpr int kFirstPeriodOffset = 2;

enum LoanTermsCell : int {
  kTermsLoanTotal = 2 * kCellsPerLoan,
  kAverageRate,
  kSplitRate,
  kCapitalisedDeductible,
  kRentToCashFlow,
  kRentDecreasesLoan,
  kCreditsToCashFlow,
  kCreditsDecreaseLoan,
  kInterestFromCashFlow,
  kInterestAddedToLoan,
  kExpensesFromCashFlow,
  kExpensesAddedToLoan,
  kLoanTermsValueCells
};

// Hidden values: the schedules the dialog holds while the interest is added to the
// loan, so that choosing "Decrease cash flow" again puts them back.
constexpr int kHeldSchedules = 100;
static_assert(kHeldSchedules + 2 * kLoanPeriodsPerLoan <= kDialogValues, "the held schedules fit the values");

constexpr int LoanFirst(InvestmentLoan loan) { return loan == InvestmentLoan::A ? kLoanAFirst : kLoanBFirst; }
constexpr int PeriodCell(InvestmentLoan loan, LoanPeriod p) {
  return LoanFirst(loan) + kFirstPeriodOffset + static_cast<int>(p);
}
constexpr int HeldCell(InvestmentLoan loan, LoanPeriod p) {
  return kHeldSchedules + static_cast<int>(loan) * kLoanPeriodsPerLoan + static_cast<int>(p);
}

// A loan's cells. The rate is not bound: the dialog's rate is the rate of every year
// only when it changed, which the rule of the loans decides on OK from the rate the
// model still holds (see ApplyLoanTerms).
constexpr std::array<CellRow, kCellsPerLoan> LoanCells(InvestmentLoan loan) {
  const ScalarSlot amount = loan == InvestmentLoan::A ? ScalarSlot::LoanAAmount : ScalarSlot::LoanBAmount;
  return {{
      Entry(kMoneyEntry, ModelPlace::Of(amount), "Amount"),
      Entry(kPercent, {}, "Interest rate"),
      Entry(kPeriodYear, ModelPlace::Period(loan, LoanPeriod::InterestOnlyFrom), "Interest only from"),
      Entry(kPeriodYear, ModelPlace::Period(loan, LoanPeriod::InterestOnlyTo), "Interest only to"),
      Entry(kPeriodYear, ModelPlace::Period(loan, LoanPeriod::PrincipalFrom), "Principal & interest from"),
      Entry(kPeriodYear, ModelPlace::Period(loan, LoanPeriod::PrincipalTo), "Principal & interest to"),
      Entry(kPeriodYear, ModelPlace::Period(loan, LoanPeriod::CapitalisedFrom), "Capitalised interest from"),
      Entry(kPeriodYear, ModelPlace::Period(loan, LoanPeriod::CapitalisedTo), "Capitalised interest to"),
      Entry(kPeriodYear, ModelPlace::Period(loan, LoanPeriod::CreditLineFrom), "Credit line from"),
      Entry(kPeriodYear, ModelPlace::Period(loan, LoanPeriod::CreditLineTo), "Credit line to"),
  }};
}

// The cells after the two loans, in the order of LoanTermsCell. Each routing choice
// is a pair of option buttons: the second of each pair carries the option.
constexpr std::array kLoanTermsCells{
    Shown(kMoneyShown, ModelPlace::Of(InvRow::LoanAmount, 0), kBold, "Total loan"),
    Shown(kPercent, ModelPlace::Of(InvRow::LoanInterest, 0), 0, "Average interest rate"),
    Choice("Split rate", 0, ModelPlace::Of(OptionSlot::SplitRate)),
    Choice("Capitalised component tax-deductible", 0, ModelPlace::Of(OptionSlot::CapitalisedInterestDeductible)),
    Choice("Add to cash flow", 1),
    Choice("Decrease loan", 1, ModelPlace::Of(OptionSlot::RentDecreasesLoan)),
    Choice("Add to cash flow", 2),
    Choice("Decrease loan", 2, ModelPlace::Of(OptionSlot::TaxCreditsDecreaseLoan)),
    Choice("Decrease cash flow", 3),
    Choice("Add to loan", 3, ModelPlace::Of(OptionSlot::InterestCapitalised)),
    Choice("Decrease cash flow", 4),
    Choice("Add to loan", 4, ModelPlace::Of(OptionSlot::ExpensesAddedToLoan)),
    // Headings.
    Label("Loan A", kBold),
    Label("Loan B", kBold),
    Label("Advanced Options", kBold),
    Label("Rent"),
    Label("Tax credits"),
    Label("Loan interest"),
    Label("Rental expenses"),
};
static_assert(kLoanTermsCells[kLoanTermsValueCells - kTermsLoanTotal].format == kText,
              "the cells after the loans come in the order of LoanTermsCell, then the labels");

// The headings and the names of the routing choices, after the cells above.
enum LoanTermsLabelCell : int {
  kLoanAHeading = kLoanTermsValueCells,
  kLoanBHeading,
  kAdvancedHeading,
  kRentName,
  kCreditsName,
  kInterestName,
  kExpensesName,
};
constexpr int kLoanTermsCellCount = kExpensesName + 1;
static_assert(kLoanTermsCellCount - kTermsLoanTotal == static_cast<int>(kLoanTermsCells.size()),
              "the labels follow the cells of LoanTermsCell");

// The two loans stand side by side, loan A's field names heading the lines, with
// the loan's total and average rate under them; the advanced options follow, each
// routing choice a line with its two buttons.
enum LoanTermsGridColumn : int { kTermsNameColumn, kLoanAColumn, kLoanBColumn, kLoanTermsColumns };
constexpr int kLoanHeadingLine = 0;
constexpr int kFirstLoanLine = 1;
enum LoanTermsLine : int {
  kTotalLoanLine = kFirstLoanLine + kCellsPerLoan,
  kAverageRateLine,
  kCapitalisedLine,
  kAdvancedLine,
  kRentLine,
  kCreditsLine,
  kInterestLine,
  kExpensesLine,
};

constexpr auto LoanTermsPlacements() {
  std::array<CellPlacement, kLoanTermsCellCount> p{};
  std::size_t n = 0;
  for (int k = 0; k < kCellsPerLoan; ++k) {
    p[n++] = {kLoanAFirst + k, kFirstLoanLine + k, kLoanAColumn};
    p[n++] = {kLoanBFirst + k, kFirstLoanLine + k, kLoanBColumn};
  }
  const std::array<CellPlacement, kLoanTermsCellCount - 2 * kCellsPerLoan> rest{{
      {kLoanAHeading, kLoanHeadingLine, kLoanAColumn},
      {kLoanBHeading, kLoanHeadingLine, kLoanBColumn},
      {kTermsLoanTotal, kTotalLoanLine, kLoanAColumn},
      {kAverageRate, kAverageRateLine, kLoanAColumn},
      {kSplitRate, kAverageRateLine, kLoanBColumn},
      {kCapitalisedDeductible, kCapitalisedLine, kTermsNameColumn, kLoanTermsColumns},
      {kAdvancedHeading, kAdvancedLine, kTermsNameColumn, kLoanTermsColumns},
      {kRentName, kRentLine, kTermsNameColumn},
      {kRentToCashFlow, kRentLine, kLoanAColumn},
      {kRentDecreasesLoan, kRentLine, kLoanBColumn},
      {kCreditsName, kCreditsLine, kTermsNameColumn},
      {kCreditsToCashFlow, kCreditsLine, kLoanAColumn},
      {kCreditsDecreaseLoan, kCreditsLine, kLoanBColumn},
      {kInterestName, kInterestLine, kTermsNameColumn},
      {kInterestFromCashFlow, kInterestLine, kLoanAColumn},
      {kInterestAddedToLoan, kInterestLine, kLoanBColumn},
      {kExpensesName, kExpensesLine, kTermsNameColumn},
      {kExpensesFromCashFlow, kExpensesLine, kLoanAColumn},
      {kExpensesAddedToLoan, kExpensesLine, kLoanBColumn},
  }};
  for (const CellPlacement& r : rest) p[n++] = r;
  return p;
}
constexpr auto kLoanTermsPlacements = LoanTermsPlacements();

struct RoutingPair {
  int no;
  int yes;
};
constexpr std::array<RoutingPair, 4> kRoutingPairs = {{
    {kRentToCashFlow, kRentDecreasesLoan},
    {kCreditsToCashFlow, kCreditsDecreaseLoan},
    {kInterestFromCashFlow, kInterestAddedToLoan},
    {kExpensesFromCashFlow, kExpensesAddedToLoan},
}};

constexpr std::array<InvestmentLoan, 2> kBothLoans = {InvestmentLoan::A, InvestmentLoan::B};

LoanSchedule ScheduleOfCells(const DialogState& state, InvestmentLoan loan, int (*cellOf)(InvestmentLoan, LoanPeriod)) {
  LoanSchedule s{};
  for (int p = 0; p < kLoanPeriodsPerLoan; ++p) s[At(p)] = Value(state, cellOf(loan, static_cast<LoanPeriod>(p)));
  return s;
}
void ShowSchedule(DialogState& state, InvestmentLoan loan, const LoanSchedule& s,
                  int (*cellOf)(InvestmentLoan, LoanPeriod)) {
  for (int p = 0; p < kLoanPeriodsPerLoan; ++p) Value(state, cellOf(loan, static_cast<LoanPeriod>(p))) = s[At(p)];
}
int PeriodCellOf(InvestmentLoan loan, LoanPeriod p) { return PeriodCell(loan, p); }
int HeldCellOf(InvestmentLoan loan, LoanPeriod p) { return HeldCell(loan, p); }

LoanTermsEntry TermsOfValues(const DialogState& state) {
  LoanTermsEntry entry;
  entry.amountA = Value(state, kLoanAFirst + kAmountOffset);
  entry.amountB = Value(state, kLoanBFirst + kAmountOffset);
  entry.rateA = Value(state, kLoanAFirst + kRateOffset);
  entry.rateB = Value(state, kLoanBFirst + kRateOffset);
  entry.scheduleA = ScheduleOfCells(state, InvestmentLoan::A, PeriodCellOf);
  entry.scheduleB = ScheduleOfCells(state, InvestmentLoan::B, PeriodCellOf);
  entry.splitRate = Ticked(state, kSplitRate);
  entry.capitalisedDeductible = Ticked(state, kCapitalisedDeductible);
  return entry;
}

LoanRouting RoutingOfValues(const DialogState& state) {
  LoanRouting routing;
  routing.rentDecreasesLoan = Ticked(state, kRentDecreasesLoan);
  routing.taxCreditsDecreaseLoan = Ticked(state, kCreditsDecreaseLoan);
  routing.interestAddedToLoan = Ticked(state, kInterestAddedToLoan);
  routing.expensesAddedToLoan = Ticked(state, kExpensesAddedToLoan);
  return routing;
}

void LayoutLoanTerms(DialogState& state, const DialogEnv&) {
  AddCells(state, LoanCells(InvestmentLoan::A));
  AddCells(state, LoanCells(InvestmentLoan::B));
  AddCells(state, kLoanTermsCells);
  state.PlaceCells(kLoanTermsPlacements);
  state.focus = kLoanAFirst + kRateOffset;
  state.help =
      "The loan is split into loan A and loan B, each with its own interest rate and repayment "
      "periods: interest only, principal and interest, capitalised interest and credit line, given "
      "as from and to years. Clearing a period puts back a default schedule; nothing follows a "
      "principal and interest period.";
}

void InitLoanTerms(DialogState& state, DialogEnv& env) {
  Value(state, kLoanAFirst + kRateOffset) = env.model.inv(InvRow::LoanARate, 0);
  Value(state, kLoanBFirst + kRateOffset) = env.model.inv(InvRow::LoanBRate, 0);
  for (const RoutingPair& pair : kRoutingPairs) ShowPair(state, pair.no, pair.yes);
  for (InvestmentLoan loan : kBothLoans)
    ShowSchedule(state, loan, ScheduleOfCells(state, loan, PeriodCellOf), HeldCellOf);
}

// The figures the loans' own rules work out from the dialog's values, shown before
// OK: the average rate, and the schedules while the interest is added to the loan.
// The rules run on a copy of the model, which the dialog then drops.
void ShowLoanTermsResults(DialogState& state, const DialogEnv& env, bool routingChanged) {
  auto scratch = std::make_unique<AnalysisModel>(env.model);
  ApplyLoanInterestAndType(*scratch, TermsOfValues(state));
  Value(state, kAverageRate) = scratch->inv(InvRow::LoanInterest, 0);
  if (!routingChanged) return;
  ApplyLoanRouting(*scratch, RoutingOfValues(state), ScheduleOfCells(state, InvestmentLoan::A, HeldCellOf),
                   ScheduleOfCells(state, InvestmentLoan::B, HeldCellOf));
  for (InvestmentLoan loan : kBothLoans) ShowSchedule(state, loan, ReadLoanSchedule(*scratch, loan), PeriodCellOf);
}

void ChangeLoanTerms(DialogState& state, DialogEnv& env, int index) {
  for (const RoutingPair& pair : kRoutingPairs) KeepOneChosen(state, pair.no, pair.yes, index);

  // A typed amount leaves the rest of the loan to the other loan.
  const Money loanTotal = std::max(0.0, Value(state, kTermsLoanTotal));
  for (InvestmentLoan loan : kBothLoans) {
    const int typed = LoanFirst(loan) + kAmountOffset;
    const int other = LoanFirst(loan == InvestmentLoan::A ? InvestmentLoan::B : InvestmentLoan::A) + kAmountOffset;
    if (index != typed) continue;
    Value(state, typed) = std::clamp(Value(state, typed), 0.0, loanTotal);
    Value(state, other) = loanTotal - Value(state, typed);
  }

  for (InvestmentLoan loan : kBothLoans) {
    for (int p = 0; p < kLoanPeriodsPerLoan; ++p) {
      if (index != PeriodCell(loan, static_cast<LoanPeriod>(p))) continue;
      LoanSchedule s = ScheduleOfCells(state, loan, PeriodCellOf);
      // Under the calendar-year display the entry has already become a year of the
      // projection; one before the purchase came out negative. Given back as the
      // calendar year it was, the period rule takes it as the first year instead of
      // as a cleared period.
      const double purchaseYear = PurchaseYearOf(env.model);
      double& typed = s[At(p)];
      if (env.settings().yearDisplay == YearDisplay::Calendar && typed < 0) typed += purchaseYear;
      EditLoanPeriod(s, static_cast<LoanPeriod>(p), env.settings().yearDisplay, purchaseYear);
      ShowSchedule(state, loan, s, PeriodCellOf);
      ShowSchedule(state, loan, s, HeldCellOf);
    }
  }
  const bool interestRouting = index == kInterestFromCashFlow || index == kInterestAddedToLoan;
  ShowLoanTermsResults(state, env, interestRouting);
}

// The bindings have written the amounts, the options and the periods as typed; the
// loans' rules then normalise the schedules, set the rates (every year's only when
// the rate changed), the average rate and the write-off years, and route the interest.
// A dialog closed without a change leaves the loans exactly as the model holds them:
// the normalisation would otherwise rewrite schedules the recalculation left.
void ApplyLoanTerms(DialogState& state, DialogEnv& env) {
  const LoanTermsEntry entry = TermsOfValues(state);
  const bool ratesChanged =
      std::fabs(entry.rateA - env.model.inv(InvRow::LoanARate, 0)) > kDialogWriteTolerance ||
      std::fabs(entry.rateB - env.model.inv(InvRow::LoanBRate, 0)) > kDialogWriteTolerance;
  if (state.changeCount == 0 && !ratesChanged) return;
  const auto before = std::make_unique<AnalysisModel>(env.model);
  ApplyLoanInterestAndType(env.model, entry);
  ApplyLoanRouting(env.model, RoutingOfValues(state), ReadLoanSchedule(env.model, InvestmentLoan::A),
                   ReadLoanSchedule(env.model, InvestmentLoan::B));
  state.changeCount += CountChanges(*before, env.model);
}

// ===========================================================================
// Loan Costs (18): the nine loan-cost items, each entered as an amount or as a
// percentage of the loan, and the years over which the costs are written off.

constexpr int kCellsPerItem = 5;
constexpr int kItemName = 0;
constexpr int kItemAmount = 1;
constexpr int kItemPercent = 2;
constexpr int kItemByAmount = 3;
constexpr int kItemByPercent = 4;
constexpr int ItemCell(int item, int offset) { return item * kCellsPerItem + offset; }

enum LoanCostsCell : int {
  kTotalLoanCosts = kLoanCostItems * kCellsPerItem,
  kCostsLoan,
  kWriteOffYears,
  kLoanCostsValueCells
};

// Hidden values: the amount financed before the loan costs (the loan less its costs
// as the last recalculation sized it), whether there is a loan at all, and the items
// as last accepted, which an entry refused puts back.
constexpr int kFinanced = 100;
constexpr int kHasLoan = 101;
constexpr int kAcceptedItems = 102;  // three values per item: amount, percentage, by amount
static_assert(kAcceptedItems + 3 * kLoanCostItems <= kDialogValues, "the accepted items fit the values");
constexpr int AcceptedCell(int item, int which) { return kAcceptedItems + 3 * item + which; }

// Items 0..4 and 5..8 have their names in two runs of the name list.
constexpr int kFirstRunItems = 5;
constexpr ModelPlace ItemNamePlace(int item) {
  return item < kFirstRunItems ? ModelPlace::Of(NameSlot::LoanCostFirst, item)
                               : ModelPlace::Of(NameSlot::LoanCostSecond, item - kFirstRunItems);
}
constexpr ModelPlace ByAmountPlace(int item) { return {PlaceKind::LoanCostByAmount, item, 0}; }

constexpr std::array<CellRow, kCellsPerItem> ItemCells(int item) {
  return {{
      Entry(kText, ItemNamePlace(item)),
      Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::LoanCostAmount0, item)),
      Entry(kPercent, ModelPlace::Of(ScalarSlot::LoanCostPct0, item)),
      Choice("$", item + 1, ByAmountPlace(item)),
      Choice("%", item + 1),
  }};
}

constexpr std::array kLoanCostsCells{
    Shown(kMoneyShown, ModelPlace::Of(InvRow::LoanCosts, 0), kBold, "Total loan costs"),
    Shown(kMoneyShown, ModelPlace::Of(InvRow::LoanAmount, 0), 0, "Loan amount"),
    // A number of years, not a year of the projection: a plain whole number, which
    // the calendar-year display leaves alone.
    Entry(kWholeNumber, ModelPlace::Of(ScalarSlot::LoanCostYears), "Years to write off loan costs"),
    Label("Loan cost", kBold),
    Label("Amount", kBold),
    Label("% of loan", kBold),
};
static_assert(kLoanCostsCells[kLoanCostsValueCells - kTotalLoanCosts].format == kText,
              "the cells after the items come in the order of LoanCostsCell, then the labels");

// The headings, after the cells of LoanCostsCell.
enum LoanCostsLabelCell : int {
  kItemNameHeading = kLoanCostsValueCells,
  kItemAmountHeading,
  kItemPercentHeading,
};
constexpr int kLoanCostsCellCount = kItemPercentHeading + 1;

// A line for each item: its name, its amount with the "$" button that chooses it,
// its percentage with the "%" button; the total under the amounts, then the loan
// and the years of the write-off.
enum LoanCostsGridColumn : int { kItemNameColumn, kItemAmountColumn, kItemByAmountColumn, kItemPercentColumn,
                                 kItemByPercentColumn };
constexpr int kItemHeadingLine = 0;
constexpr int kFirstItemLine = 1;
enum LoanCostsLine : int {
  kTotalLoanCostsLine = kFirstItemLine + kLoanCostItems,
  kCostsLoanLine,
  kWriteOffYearsLine,
};

constexpr auto LoanCostsPlacements() {
  std::array<CellPlacement, kLoanCostsCellCount> p{};
  std::size_t n = 0;
  for (int k = 0; k < kLoanCostItems; ++k) {
    const int line = kFirstItemLine + k;
    p[n++] = {ItemCell(k, kItemName), line, kItemNameColumn};
    p[n++] = {ItemCell(k, kItemAmount), line, kItemAmountColumn};
    p[n++] = {ItemCell(k, kItemByAmount), line, kItemByAmountColumn};
    p[n++] = {ItemCell(k, kItemPercent), line, kItemPercentColumn};
    p[n++] = {ItemCell(k, kItemByPercent), line, kItemByPercentColumn};
  }
  const std::array<CellPlacement, kLoanCostsCellCount - kTotalLoanCosts> rest{{
      {kItemNameHeading, kItemHeadingLine, kItemNameColumn},
      {kItemAmountHeading, kItemHeadingLine, kItemAmountColumn},
      {kItemPercentHeading, kItemHeadingLine, kItemPercentColumn},
      {kTotalLoanCosts, kTotalLoanCostsLine, kItemAmountColumn},
      {kCostsLoan, kCostsLoanLine, kItemAmountColumn},
      {kWriteOffYears, kWriteOffYearsLine, kItemAmountColumn},
  }};
  for (const CellPlacement& r : rest) p[n++] = r;
  return p;
}
constexpr auto kLoanCostsPlacements = LoanCostsPlacements();

LoanCostTotals ItemTotals(const DialogState& state) {
  LoanCostTotals totals;
  for (int k = 0; k < kLoanCostItems; ++k) {
    if (Ticked(state, ItemCell(k, kItemByAmount))) {
      totals.amounts += Value(state, ItemCell(k, kItemAmount));
    } else {
      totals.percentOfLoan += Value(state, ItemCell(k, kItemPercent));
    }
  }
  return totals;
}

void KeepAcceptedItems(DialogState& state) {
  for (int k = 0; k < kLoanCostItems; ++k) {
    Value(state, AcceptedCell(k, 0)) = Value(state, ItemCell(k, kItemAmount));
    Value(state, AcceptedCell(k, 1)) = Value(state, ItemCell(k, kItemPercent));
    Value(state, AcceptedCell(k, 2)) = Value(state, ItemCell(k, kItemByAmount));
  }
}
void RestoreAcceptedItems(DialogState& state) {
  for (int k = 0; k < kLoanCostItems; ++k) {
    Value(state, ItemCell(k, kItemAmount)) = Value(state, AcceptedCell(k, 0));
    Value(state, ItemCell(k, kItemPercent)) = Value(state, AcceptedCell(k, 1));
    Value(state, ItemCell(k, kItemByAmount)) = Value(state, AcceptedCell(k, 2));
    ShowPair(state, ItemCell(k, kItemByPercent), ItemCell(k, kItemByAmount));
  }
}

/// The loan grossed up for the items as they stand, and each item shown both ways
/// against it. False when the percentages reach 100 % of the loan.
bool SizeLoanForItems(DialogState& state) {
  const LoanCostTotals totals = ItemTotals(state);
  // The same refusal whether or not there is a loan: such items could never be borrowed.
  const auto grossed = GrossUpForLoanCosts(Value(state, kFinanced), totals.amounts, totals.percentOfLoan);
  if (!grossed) return false;
  // Without a loan there are no loan costs: the outlay pays for everything.
  const bool hasLoan = Ticked(state, kHasLoan);
  const Money loan = hasLoan ? grossed->loan : 0.0;
  Value(state, kCostsLoan) = loan;
  Value(state, kTotalLoanCosts) = hasLoan ? grossed->loanCosts : 0.0;
  for (int k = 0; k < kLoanCostItems; ++k) {
    if (Ticked(state, ItemCell(k, kItemByAmount))) {
      if (loan > 0) Value(state, ItemCell(k, kItemPercent)) = Value(state, ItemCell(k, kItemAmount)) * 100.0 / loan;
    } else {
      Value(state, ItemCell(k, kItemAmount)) = loan * Value(state, ItemCell(k, kItemPercent)) / 100.0;
    }
  }
  return true;
}

void LayoutLoanCosts(DialogState& state, const DialogEnv&) {
  for (int k = 0; k < kLoanCostItems; ++k) AddCells(state, ItemCells(k));
  AddCells(state, kLoanCostsCells);
  state.PlaceCells(kLoanCostsPlacements);
  state.focus = ItemCell(0, kItemPercent);
  state.help =
      "Each loan cost is entered either as an amount ($) or as a percentage of the loan (%). The "
      "loan also borrows its own costs, so it grows with every cost added. The loan costs are "
      "written off over the years given, at most five.";
}

void InitLoanCosts(DialogState& state, DialogEnv& env) {
  for (int k = 0; k < kLoanCostItems; ++k) ShowPair(state, ItemCell(k, kItemByPercent), ItemCell(k, kItemByAmount));
  // The loan the last recalculation sized is what it finances plus its costs; the
  // dialog grosses that same amount up again for the items as they are typed.
  const Money loan = env.model.inv(InvRow::LoanAmount, 0);
  Value(state, kHasLoan) = loan > 0 ? 1 : 0;
  Value(state, kFinanced) = loan > 0 ? loan - env.model.inv(InvRow::LoanCosts, 0) : 0.0;
  KeepAcceptedItems(state);
}

void ChangeLoanCosts(DialogState& state, DialogEnv& env, int index) {
  for (int k = 0; k < kLoanCostItems; ++k) {
    const int byAmount = ItemCell(k, kItemByAmount);
    const int byPercent = ItemCell(k, kItemByPercent);
    if (index == ItemCell(k, kItemName)) return;  // a name changes no figure
    // Typing an amount or a percentage says how the item is entered.
    if (index == ItemCell(k, kItemAmount)) Value(state, byAmount) = 1;
    if (index == ItemCell(k, kItemPercent)) Value(state, byAmount) = 0;
    KeepOneChosen(state, byAmount, byPercent, index);
    ShowPair(state, byPercent, byAmount);
  }
  if (index == kWriteOffYears) return;
  if (!SizeLoanForItems(state)) {
    env.messages().show(MessageKind::Warning, kLoanCostPercentTooHigh);
    RestoreAcceptedItems(state);
    SizeLoanForItems(state);
  }
  KeepAcceptedItems(state);
}

}  // namespace

// "Investments" is the Loan Amount dialog opened from the outlay's row: the same
// cells and routines under its own number.
const DialogDescription kDialogInvestments{
    .variable = 5, .layout = LayoutLoanAmount, .init = InitLoanAmount, .change = ChangeLoanAmount,
    .apply = ApplyLoanAmount};
const DialogDescription kDialogLoanAmount{
    .variable = 6, .layout = LayoutLoanAmount, .init = InitLoanAmount, .change = ChangeLoanAmount,
    .apply = ApplyLoanAmount};
const DialogDescription kDialogLoanInterest{
    .variable = 12, .layout = LayoutLoanTerms, .init = InitLoanTerms, .change = ChangeLoanTerms,
    .apply = ApplyLoanTerms};
const DialogDescription kDialogLoanCosts{
    .variable = 18, .layout = LayoutLoanCosts, .init = InitLoanCosts, .change = ChangeLoanCosts};

}  // namespace vrx
