// The Wealth Builder dialogs: "Wealth Builder Options" (the credit line and its two
// refinements), "Debt Service or Income Ratio" (the lender's shares of each income and
// the loading on the loan payments), "Wealth Maximiser" (the limits of the search for
// the largest portfolio), and the display dialogs behind the rows of the Wealth
// Builder sheet. The displays show what the last projection left in the model, five
// years at a time, and store nothing.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "input/dialog.h"
#include "input/dialog_cell_table.h"

namespace vrx {
namespace {

using namespace dialog_table;

// The format given to the five start-of-year cells in the ratio grid.
constexpr std::string_view kYear = "0y";

// One column per year of the window. The placement loops and the grid runs below depend on this
// count, so cell indices are counted as line * kWindowColumns + k.
constexpr int kWindowColumns = kWindowYears;
// The grids show the years in columns 1-5 under their headings, each line named in
// column 0.
constexpr int kFirstYearColumn = 1;

/// A Wealth Builder row of the projection table by its number, for the rows the
/// model names by number only.
constexpr ProjRow WbRow(int row) { return static_cast<ProjRow>(row); }
// The totals at the end of the year; both include the home.
constexpr ProjRow kEndLoans = WbRow(62);
// Both totals are used by the end-of-year display lines (kEndLoansLine, kEndValueLine), which
// several display tables share.
constexpr ProjRow kEndValue = WbRow(63);

// ===========================================================================
// Wealth Builder Options (148)

enum OptionsCell : int {
  // The cell indices follow the order in which kOptionsCells adds the cells. OptionsChange and the
  // focus address the cells by these numbers, so the array and the enum must keep the same order.
  kCreditLine = 0,
  kUseDeposits = 1,
  kInterestOnly = 2,
  kOptionsCellCount = 3,
};

constexpr std::array kOptionsCells{
    Choice("Credit Line (Use available cash to repay loans)", 0, ModelPlace::Of(OptionSlot::WbCreditLine)),
    Choice("Use any initial property cash deposits", 0, ModelPlace::Of(OptionSlot::WbUseDeposits)),
    Choice("Convert loans to I/O and use any principal payments", 0,
           ModelPlace::Of(OptionSlot::WbConvertToInterestOnly)),
};
// This catches a cell that was added or removed without updating the enum. It cannot catch two
// cells that swapped places.
static_assert(kOptionsCells.size() == kOptionsCellCount);

// Each Choice is bound to its option slot, so the layout only adds the cells, puts the focus on
// the credit line and sets the help text.
void OptionsLayout(DialogState& state, const DialogEnv&) {
  AddCells(state, kOptionsCells);
  state.focus = kCreditLine;
  state.help =
      "With the credit line, the cash left each year repays the home loan first and then the investment "
      "loans. The two refinements apply only with the credit line: new properties can be bought without a "
      "cash outlay, their deposits counting as available cash, and the new loans can be charged interest "
      "only, the principal payments counting as available cash.";
}

// The two refinements work only with the credit line: ticking either ticks the credit
// line, and ticking the deposits brings the interest-only loans along, as does ticking
// the credit line itself. Clearing a cell clears only that cell.
void OptionsChange(DialogState& state, DialogEnv&, int index) {
  // Only a tick sets other cells. Because of this early return, the credit line can be cleared
  // while either refinement stays ticked.
  if (!Ticked(state, index)) return;
  switch (index) {
    case kCreditLine:
      Value(state, kUseDeposits) = 1;
      Value(state, kInterestOnly) = 1;
      break;
    case kUseDeposits:
      Value(state, kCreditLine) = 1;
      Value(state, kInterestOnly) = 1;
      break;
    // Ticking interest-only alone ticks the credit line but leaves the deposits cell as it was.
    // For example, from all clear it gives credit line and I/O ticked, with deposits still clear.
    case kInterestOnly: Value(state, kCreditLine) = 1; break;
    default: break;
  }
}

// ===========================================================================
// Wealth Maximiser (99)

constexpr std::array kMaximiserCells{
    Entry(kMoneyEntry, ModelPlace::Of(HomeLoanSlot::WbMinCashSavings), "Cash savings should not go below:"),
    Entry(kPercent, ModelPlace::Of(HomeLoanSlot::WbMaxLvr), "Loan Value Ratio should not exceed:"),
    Entry(kPercent, ModelPlace::Of(HomeLoanSlot::WbMaxDsr), "Debt Service Ratio should not exceed:"),
};

// The three limits are entries bound to home-loan slots. This dialog has no init or change
// routine, so the cells show and store whatever those slots hold.
void MaximiserLayout(DialogState& state, const DialogEnv&) {
  AddCells(state, kMaximiserCells);
  state.help =
      "Year by year, the largest number of properties is bought that keeps the cash savings at or above the "
      "minimum and the loan value and debt service ratios within their limits.";
}

// The search that follows always needs a fresh projection: OK counts as a change even
// when no limit was edited.
void MaximiserApply(DialogState& state, DialogEnv&) { ++state.changeCount; }

// ===========================================================================
// Debt Service or Income Ratio (83): the lender's shares and loading, what they make of
// the first window year's incomes and payments, and the ratio by year.

enum RatioCell : int {
  // The grid holds five lines of five cells, with cell = line * 5 + year column. For example, the
  // ratio of the third window year is cell 22.
  kRatioYears = 0,        // 0-4: start of year
  kRatioProperties = 5,   // 5-9
  kRatioDeemed = 10,      // 10-14
  kRatioEligible = 15,    // 15-19
  kRatioRatio = 20,       // 20-24
  // IncomeCell maps a line and column to cells 25 to 36. For example, the share of rents is 25 + 2
  // * 3 + 1 = 32.
  kIncomeLines = 25,      // four lines of three: the income, the share that counts, what counts
  // Cells 37 to 41 follow the income lines in the order that kRatioTail adds them.
  // kRatioValueCells comes to 42.
  kEligibleIncome = kIncomeLines + 12,
  kHomePayments = kEligibleIncome + 1,
  kInvestmentPayments = kHomePayments + 1,
  kRiskFactor = kInvestmentPayments + 1,
  kDeemedPayments = kRiskFactor + 1,
  kRatioValueCells = kDeemedPayments + 1,
};
enum IncomeLine : int { kInvestorSalary, kPartnerSalary, kRents, kOtherIncome, kIncomeLineCount };
enum IncomeColumn : int { kIncomeAmount, kIncomeShare, kIncomeCounted, kIncomeColumns };
// line and column must stay below kIncomeLineCount and kIncomeColumns, or the index runs into the
// cells that follow.
constexpr int IncomeCell(int line, int column) { return kIncomeLines + line * kIncomeColumns + column; }
// The four income lines must end exactly where the eligible income begins: 25 + 4 * 3 = 37.
static_assert(IncomeCell(kIncomeLineCount, 0) == kEligibleIncome);

// The lender's share of each income, in IncomeLine order, so that kShareSlots[line] binds the
// share cell of that line.
constexpr std::array<ModelPlace, kIncomeLineCount> kShareSlots{
    ModelPlace::Of(HomeLoanSlot::LenderInvestorSalaryPct), ModelPlace::Of(HomeLoanSlot::LenderPartnerSalaryPct),
    ModelPlace::Of(HomeLoanSlot::LenderRentPct), ModelPlace::Of(HomeLoanSlot::LenderOtherIncomePct)};
constexpr std::array<std::string_view, kIncomeLineCount> kIncomeNames{"Investor's salary:", "Partner's salary:",
                                                                      "Rents:", "Other income:"};

// The five runs create cells 0 to 24, line by line, in the same order as the RatioCell grid
// constants.
constexpr std::array<CellRun, 5> kRatioGrid = {{
    {kWindowColumns, kYear, CellRole::Output, "Start of year:"},
    {kWindowColumns, kWholeNumber, CellRole::Output, "Properties:"},
    {kWindowColumns, kMoneyShown, CellRole::Output, "Deemed payments:"},
    {kWindowColumns, kMoneyShown, CellRole::Output, "Eligible income:"},
    {kWindowColumns, kPercent, CellRole::Output, "Debt service ratio:"},
}};
// These are cells 37 to 41. The risk factor is the only input among them and is stored in its
// slot. The others have no model place and are filled by ShowRatio.
constexpr std::array kRatioTail{
    Shown(kMoneyShown, {}, kBold, "Eligible income:"),
    Shown(kMoneyShown, {}, 0, "Home loan payments:"),
    Shown(kMoneyShown, {}, 0, "Investment loan payments:"),
    Entry(kPercent, ModelPlace::Of(HomeLoanSlot::LenderPaymentLoadingPct), "Risk adjustment factor:"),
    Shown(kMoneyShown, {}, kBold, "Deemed payments:"),
};
// The headings are added last, so they take cells 42 to 44 and sit after every value cell.
constexpr std::array kRatioHeadings{Label("Income", kBold), Label("Eligible %", kBold), Label("Eligible", kBold)};
constexpr int kRatioHeadingCells = kRatioValueCells;
// 42 value cells plus 3 headings gives 45 cells.
constexpr int kRatioCellCount = kRatioHeadingCells + kIncomeColumns;

// The grid on lines 0-4; below it the headings of the incomes, a line per income, the
// eligible income under the eligible column, then the payments and their loading.
constexpr int kRatioGridLines = 5;
constexpr int kRatioHeadingLine = kRatioGridLines + 1;
// The table is built at compile time. There are 25 grid cells, 3 headings, 12 income cells and 5
// tail cells, which together fill all 45 entries exactly.
constexpr auto kRatioPlacements = [] {
  std::array<CellPlacement, kRatioCellCount> table{};
  std::size_t next = 0;
  // Grid cell line * 5 + k goes on that line, in column 1 + k, beside the name in column 0.
  for (int line = 0; line < kRatioGridLines; ++line) {
    for (int k = 0; k < kWindowColumns; ++k)
      table[next++] = {line * kWindowColumns + k, line, kFirstYearColumn + k, 1};
  }
  // The headings sit over columns 1 to 3, one above each income column.
  for (int column = 0; column < kIncomeColumns; ++column)
    table[next++] = {kRatioHeadingCells + column, kRatioHeadingLine, kFirstYearColumn + column, 1};
  for (int line = 0; line < kIncomeLineCount; ++line) {
    for (int column = 0; column < kIncomeColumns; ++column)
      table[next++] = {IncomeCell(line, column), kRatioHeadingLine + 1 + line, kFirstYearColumn + column, 1};
  }
  int line = kRatioHeadingLine + 1 + kIncomeLineCount;
  table[next++] = {kEligibleIncome, line++, kFirstYearColumn + kIncomeCounted, 1};
  table[next++] = {kHomePayments, line++, kFirstYearColumn + kIncomeCounted, 1};
  table[next++] = {kInvestmentPayments, line++, kFirstYearColumn + kIncomeCounted, 1};
  table[next++] = {kRiskFactor, line++, kFirstYearColumn + kIncomeCounted, 1};
  // This is the last placement, so the line is not advanced any further.
  table[next++] = {kDeemedPayments, line, kFirstYearColumn + kIncomeCounted, 1};
  return table;
}();
// Every cell from 0 to 44 must be placed exactly once, so any change to the cell order or count
// must be matched here.
static_assert(PlacesEachCellOnce(kRatioPlacements, kRatioCellCount));

/// The part of `amount` that counts at `percent`; none when the amount is none.
double Counted(double amount, double percent) { return hasValue(amount) ? amount * percent / 100.0 : NoValue; }
/// The sum of figures, none when any of them is none.
double SumOf(std::span<const double> figures) {
  // An empty span sums to 0. The first figure with no value makes the whole sum have none. For
  // example, {100, none} gives none.
  double sum = 0;
  for (double figure : figures) {
    if (!hasValue(figure)) return NoValue;
    sum += figure;
  }
  return sum;
}

// The cells must be added in RatioCell order: the grid runs (0-24), then each income line's
// amount, share and counted cells (25-36), then the tail (37-41), then the headings (42-44). The
// placements and every Value(state, …) call index by that order.
void RatioLayout(DialogState& state, const DialogEnv&) {
  AddRuns(state, kRatioGrid);
  for (int line = 0; line < kIncomeLineCount; ++line) {
    // The amount cell carries the income's name. The share cell is the line's input, bound to its
    // lender slot. The counted cell is output only.
    state.AddCell({.format = kMoneyShown, .role = CellRole::Output, .label = std::string(kIncomeNames[At(line)])});
    state.AddCell({.format = kPercent, .role = CellRole::Input, .place = kShareSlots[At(line)]});
    state.AddCell({.format = kMoneyShown, .role = CellRole::Output});
  }
  AddCells(state, kRatioTail);
  AddCells(state, kRatioHeadings);
  state.PlaceCells(kRatioPlacements);
  state.yearWindow = true;
  // The focus goes to the investor salary's share (cell 26), the first editable cell.
  state.focus = IncomeCell(kInvestorSalary, kIncomeShare);
  state.help =
      "The lender counts a share of each income as eligible income, and the loan payments with a loading as "
      "the deemed payments; the debt service ratio is the deemed payments as a percentage of the eligible "
      "income. The incomes and payments shown are those of the first year of the window; the ratio by year "
      "follows the shares once they are stored.";
}

/// The incomes and payments of the window's first year and what the shares in the
/// dialog make of them; the ratio by year as the model holds it.
void ShowRatio(DialogState& state, const AnalysisModel& m) {
  // Each grid column takes the year WindowYear gives for it. All four lines of the grid read
  // stored projection rows, so they do not react to unsaved share edits. This routine writes none
  // of the start-of-year cells.
  for (int k = 0; k < kWindowColumns; ++k) {
    const YearIndex y = WindowYear(state, k);
    Value(state, kRatioProperties + k) = m.proj(ProjRow::WbPropertiesHeld, y);
    Value(state, kRatioDeemed + k) = m.proj(ProjRow::WbDeemedLoanPayments, y);
    Value(state, kRatioEligible + k) = m.proj(ProjRow::WbQualifiedIncome, y);
    Value(state, kRatioRatio + k) = m.proj(ProjRow::WbLenderRatio, y);
  }
  // From here on, only the first year of the window is used.
  const YearIndex y = WindowYear(state, 0);
  Value(state, IncomeCell(kInvestorSalary, kIncomeAmount)) = m.income(IncomeRow::Salary)[At(y)];
  Value(state, IncomeCell(kPartnerSalary, kIncomeAmount)) = m.income(IncomeRow::Salary, Person::Partner)[At(y)];
  Value(state, IncomeCell(kRents, kIncomeAmount)) = m.proj(ProjRow::WbRentalIncome, y);
  // Other income combines the investor's and the partner's amounts. If either has no value, the
  // line shows none.
  const std::array other{m.income(IncomeRow::OtherIncome)[At(y)],
                         m.income(IncomeRow::OtherIncome, Person::Partner)[At(y)]};
  Value(state, IncomeCell(kOtherIncome, kIncomeAmount)) = SumOf(other);
  // The counted amounts use the share values currently in the dialog, not the stored ones, so an
  // edited share shows its effect at once. For example, 60000 at 80% counts as 48000.
  std::array<double, kIncomeLineCount> counted{};
  for (int line = 0; line < kIncomeLineCount; ++line) {
    counted[At(line)] =
        Counted(Value(state, IncomeCell(line, kIncomeAmount)), Value(state, IncomeCell(line, kIncomeShare)));
    Value(state, IncomeCell(line, kIncomeCounted)) = counted[At(line)];
  }
  // The eligible income has no value as soon as any of the four counted lines has none.
  Value(state, kEligibleIncome) = SumOf(counted);
  Value(state, kHomePayments) = m.proj(ProjRow::RegularRepayments, y);
  // The investment payments come from projection row 98, read for the same first window year.
  Value(state, kInvestmentPayments) = m.proj(WbRow(98), y);
  const std::array payments{Value(state, kHomePayments), Value(state, kInvestmentPayments)};
  // Deemed payments are the sum of both payment lines, loaded by the risk factor cell. For
  // example, 20000 + 30000 = 50000 at 110% gives 55000.
  Value(state, kDeemedPayments) = Counted(SumOf(payments), Value(state, kRiskFactor));
}

// The window is set before the first display, because ShowRatio reads its years through
// WindowYear.
void RatioInit(DialogState& state, DialogEnv& env) {
  SetFirstWindow(state);
  ShowRatio(state, env.model);
}

// Every change redraws the whole dialog. Cells 0 to 4 are the start-of-year cells, and a change
// there goes to KeepWindowYear first so that the redraw uses the new years. Edits to a share or to
// the loading only recompute.
void RatioChange(DialogState& state, DialogEnv& env, int index) {
  if (index >= 0 && index < kWindowColumns) KeepWindowYear(state, index);
  ShowRatio(state, env.model);
}

// ===========================================================================
// The display dialogs: for the five years of the window, rows of the model; single
// figures below the grid. Nothing is stored.

enum class Source {
  // The meaning of DisplayLine::index depends on the source: a projection row, an InvestmentTable
  // row, a scalar slot or an option slot.
  Wb,          // a Wealth Builder (projection table) row, by year
  Investment,  // an InvestmentTable row of the property under review, by year
  Scalar,      // a ModelScalars slot, once
  Option,      // an option, once, as a check
};
// The shape picks the cell format; FormatOf ignores it for an option.
enum class Shape { Money, Count, Rate };
// One named row of a display: where its figure comes from and how it is shown.
struct DisplayLine {
  Source source;
  int index = 0;
  std::string_view label;
  Shape shape = Shape::Money;
};
// variable is the number of the dialog that shows these lines. TableOf matches on it.
struct DisplayTable {
  int variable;
  std::span<const DisplayLine> lines;
};

constexpr DisplayLine Wb(ProjRow r, std::string_view label, Shape shape = Shape::Money) {
  return {Source::Wb, static_cast<int>(r), label, shape};
}
// Rows known only by number are always shown as money.
constexpr DisplayLine Wb(int r, std::string_view label) { return {Source::Wb, r, label, Shape::Money}; }
constexpr DisplayLine Inv(InvRow r, std::string_view label, Shape shape = Shape::Money) {
  return {Source::Investment, static_cast<int>(r), label, shape};
}

// These lines are shared by several display tables below, so changing one of them changes every
// display that lists it.
constexpr DisplayLine kBought = Wb(ProjRow::WbPropertiesBought, "Properties bought:", Shape::Count);
constexpr DisplayLine kHeld = Wb(ProjRow::WbPropertiesHeld, "Properties held:", Shape::Count);
constexpr DisplayLine kStartLoans = Wb(ProjRow::WbTotalLoans, "Total loans (incl home):");
constexpr DisplayLine kStartValue = Wb(ProjRow::WbTotalValue, "Total value (incl home):");
constexpr DisplayLine kRent = Wb(ProjRow::WbRentalIncome, "Rental income:");
constexpr DisplayLine kExpensesInCash = Wb(ProjRow::WbExpensesInCash, "Rental expenses paid in cash:");
constexpr DisplayLine kLiving = Wb(ProjRow::LivingExpenses, "Living expenses:");
constexpr DisplayLine kTaxCredits = Wb(ProjRow::WbTaxCredits, "Tax credits:");
constexpr DisplayLine kEndLoansLine = Wb(kEndLoans, "Total loans (end of year):");
constexpr DisplayLine kEndValueLine = Wb(kEndValue, "Total value (end of year):");
constexpr DisplayLine kHomeBalance = Wb(ProjRow::HomeLoanBalance, "Home loan balance:");
constexpr DisplayLine kHomeRepayments = Wb(ProjRow::HomeLoanRepayments, "Home loan repayments:");
constexpr DisplayLine kYear1Outlay = Wb(ProjRow::WbYear1CashOutlay, "Cash outlay of year 1:");
constexpr DisplayLine kCashLeft = Wb(72, "Cash left after repaying loans:");
constexpr DisplayLine kPortfolioPayments =
    Wb(ProjRow::PortfolioLoanPayments, "Portfolio principal and outlays:");

// Every line here is read by year except the last one, which shows the credit line option once as
// a check.
constexpr std::array kCashSavingsLines{
    kHeld,
    kRent,
    Wb(ProjRow::WbOtherNetIncome, "Other income (net):"),
    Wb(ProjRow::WbTaxPayments, "Tax payments:"),
    Wb(ProjRow::WbLoanPayments, "Loan payments (incl home):"),
    kLiving,
    Wb(ProjRow::WbTotalExpenditure, "Total expenditure:"),
    kTaxCredits,
    kCashLeft,
    kExpensesInCash,
    DisplayLine{Source::Option, static_cast<int>(OptionSlot::WbCreditLine), "Credit line"},
};
constexpr std::array kCashFlowLines{
    kHeld, kRent, kTaxCredits, Wb(ProjRow::WbCashOutlays, "Initial cash outlays:"), kYear1Outlay, kExpensesInCash,
};
constexpr std::array kEquityLines{
    kHomeBalance,
    Wb(ProjRow::HomeValue, "Home value:"),
    kHeld,
    Wb(ProjRow::WbAfterTaxCashFlow, "After-tax cash flow:"),
    Wb(ProjRow::WbInvestmentEquity, "Investment equity:"),
    kEndLoansLine,
    kEndValueLine,
    Inv(InvRow::PropertyValue, "Value of each property:"),
    Inv(InvRow::Cpi, "Inflation rate (CPI):", Shape::Rate),
};
constexpr std::array kLvrLines{
    kHeld, kStartLoans, kStartValue, Wb(ProjRow::WbTotalLvr, "Loan value ratio:", Shape::Rate)};
constexpr std::array kTotalValueLines{
    kHeld, kStartValue, kEndValueLine, Wb(90, "Other value:"), kPortfolioPayments,
};
constexpr std::array kTotalLoansLines{
    kHomeRepayments,
    kHomeBalance,
    kHeld,
    kStartLoans,
    kEndLoansLine,
    Wb(70, "Loan A balances:"),
    Wb(71, "Loan B balances:"),
    Wb(73, "Other loans:"),
    Wb(74, "Other repayments:"),
    Wb(75, "Interest (all loans):"),
    kYear1Outlay,
    Wb(92, "Portfolio loans:"),
    Wb(95, "Other portfolio loans:"),
};
constexpr std::array kNetWorthLines{kEndLoansLine, kEndValueLine, Wb(ProjRow::WbNetWorth, "Net worth:")};
// The last line is a scalar, shown once below the grid rather than by year.
constexpr std::array kPropertiesLines{
    kBought, kHeld, kPortfolioPayments,
    DisplayLine{Source::Scalar, static_cast<int>(ScalarSlot::WbInitialProperties), "Bought at the start:",
                Shape::Count},
};
constexpr std::array kLoanPaymentsLines{
    kHomeRepayments,
    kHeld,
    Wb(ProjRow::WbCashSavings, "Cash savings:"),
    kCashLeft,
    Wb(74, "Other repayments:"),
    kYear1Outlay,
    Wb(116, "Payments into the new loans:"),
    Wb(117, "Portfolio loan interest:"),
    Wb(118, "Other loan payments:"),
};
constexpr std::array kCashSurplusLines{
    Wb(ProjRow::RegularRepayments, "Home loan regular repayments:"),
    Wb(ProjRow::RentToCashFlow, "Rent to cash flow:"),
    Wb(ProjRow::InterestPaidInCash, "Interest paid in cash:"),
    Wb(ProjRow::ExpensesPaidInCash, "Rental expenses paid in cash:"),
    Wb(ProjRow::PrincipalRepaid, "Principal repaid:"),
    kLiving,
    kPortfolioPayments,
    Wb(ProjRow::PortfolioCash, "Portfolio cash outlays:"),
    Wb(ProjRow::TaxPayable, "Tax payable:"),
    Inv(InvRow::NonCashDeductions, "Cash outlays of each property:"),
};
constexpr std::array kRentalExpensesLines{kHeld, Wb(ProjRow::WbRentalExpenses, "Rental expenses:"),
                                          kPortfolioPayments};
constexpr std::array kRentalIncomeLines{kHeld, kRent, kPortfolioPayments};
constexpr std::array kTaxPaymentsLines{
    Wb(129, "Current taxable income:"), Wb(130, "Current tax payments:"), Wb(131, "Total income with rents:"),
    Wb(132, "Rental deductions:"),      Wb(133, "New taxable income:"),   Wb(135, "New tax (investor):"),
    Wb(134, "New tax (partner):"),      Wb(136, "NRAS tax credits:"),     Wb(137, "Total new tax:"),
};

// There are 13 tables, one for each Display(n) description at the end. A dialog number missing
// from here still opens, but shows the first table.
constexpr std::array<DisplayTable, 13> kDisplayTables{{
    {80, kCashSavingsLines},
    {81, kCashFlowLines},
    {82, kEquityLines},
    {84, kLvrLines},
    {87, kTotalValueLines},
    {90, kTotalLoansLines},
    {93, kNetWorthLines},
    {100, kPropertiesLines},
    {137, kLoanPaymentsLines},
    {138, kCashSurplusLines},
    {139, kRentalExpensesLines},
    {140, kRentalIncomeLines},
    {147, kTaxPaymentsLines},
}};

// TableOf uses a linear search over the 13 entries. An unknown number falls back to the
// accumulated cash table (80) rather than failing.
const DisplayTable& TableOf(int variable) {
  for (const DisplayTable& table : kDisplayTables) {
    if (table.variable == variable) return table;
  }
  return kDisplayTables.front();
}

// Only rows of the projection and investment tables vary by year. Scalars and options are single
// figures.
bool ByYear(const DisplayLine& line) { return line.source == Source::Wb || line.source == Source::Investment; }

// y is used only for the two by-year sources. An option reads as 1 when its slot is non-zero and 0
// otherwise, which suits the check format.
double FigureOf(const AnalysisModel& m, const DisplayLine& line, YearIndex y) {
  switch (line.source) {
    case Source::Wb: return m.projectionTable[At(line.index)][At(y)];
    case Source::Investment: return m.investmentTable[At(line.index)][At(y)];
    case Source::Scalar: return m.modelScalars[At(line.index)];
    case Source::Option: return m.modelOptions[At(line.index)] != 0 ? 1 : 0;
  }
  // This is reached only when the source holds a value outside the four enumerators.
  return NoValue;
}

// An option always shows as a check, whatever shape its line was given.
std::string_view FormatOf(const DisplayLine& line) {
  if (line.source == Source::Option) return kCheck;
  switch (line.shape) {
    case Shape::Count: return kWholeNumber;
    case Shape::Rate: return kPercent;
    case Shape::Money: break;
  }
  return kMoneyShown;
}

// The grid rows of a display table, in its order.
std::vector<DisplayRow> RowsOf(const DisplayTable& table) {
  // The rows follow table.lines one for one, so the line number ShowDisplayGrid passes back
  // indexes the same DisplayLine.
  std::vector<DisplayRow> rows;
  for (const DisplayLine& shown : table.lines) {
    // Wb and Investment lines go in the year grid, an option becomes a check, and a scalar is
    // shown once.
    const DisplayPlacement placement = ByYear(shown)                        ? DisplayPlacement::ByYear
                                       : shown.source == Source::Option ? DisplayPlacement::Check
                                                                        : DisplayPlacement::Once;
    rows.push_back({placement, FormatOf(shown), shown.label});
  }
  return rows;
}

// The rows are rebuilt from the dialog's number each time, so both the layout and the display
// always follow the same table.
void DisplayLayout(DialogState& state, const DialogEnv&) {
  LayoutDisplayGrid(state, "Year:", RowsOf(TableOf(state.variable)));
}

// The callback captures the model and the table by reference, so it must not outlive this call.
void ShowDisplay(DialogState& state, const AnalysisModel& m) {
  const DisplayTable& table = TableOf(state.variable);
  ShowDisplayGrid(state, RowsOf(table),
                  [&](std::size_t line, YearIndex y) { return FigureOf(m, table.lines[line], y); });
}

// The window is set before the first display, because the by-year figures are read for its years.
void DisplayInit(DialogState& state, DialogEnv& env) {
  SetFirstWindow(state);
  ShowDisplay(state, env.model);
}

// A change to one of the first five cells moves the window. Every change redraws the figures from
// the model.
void DisplayChange(DialogState& state, DialogEnv& env, int index) {
  if (index >= 0 && index < kWindowColumns) KeepWindowYear(state, index);
  ShowDisplay(state, env.model);
}

// The description has no apply routine, so these dialogs write nothing back to the model.
constexpr DialogDescription Display(int variable) {
  return {.variable = variable, .layout = DisplayLayout, .init = DisplayInit, .change = DisplayChange};
}

}  // namespace

// This description has only layout and change routines; the choices carry their own option slots.
const DialogDescription kDialogWealthOptions{
    .variable = 148, .layout = OptionsLayout, .change = OptionsChange};
// The ratio dialog recomputes on every change; its only inputs are the four shares and the
// loading.
const DialogDescription kDialogDebtServiceRatio{
    .variable = 83, .layout = RatioLayout, .init = RatioInit, .change = RatioChange};
// The maximiser has no change routine. Its apply routine marks a change even when nothing was
// edited.
const DialogDescription kDialogWealthMaximiser{
    .variable = 99, .layout = MaximiserLayout, .apply = MaximiserApply};

// The display dialogs share their routines; each finds its rows by its number.
const DialogDescription kDialogAccumulatedCash = Display(80);
// Each number here must also appear in kDisplayTables, or the dialog silently shows the
// accumulated cash rows.
const DialogDescription kDialogWealthCashFlow = Display(81);
const DialogDescription kDialogInvestmentEquity = Display(82);
const DialogDescription kDialogWealthLvr = Display(84);
const DialogDescription kDialogTotalValue = Display(87);
const DialogDescription kDialogTotalLoans = Display(90);
const DialogDescription kDialogNetWorth = Display(93);
const DialogDescription kDialogTotalProperties = Display(100);
const DialogDescription kDialogWealthLoanPayments = Display(137);
const DialogDescription kDialogAnnualCashSurplus = Display(138);
const DialogDescription kDialogWealthRentalExpenses = Display(139);
const DialogDescription kDialogWealthRentalIncome = Display(140);
const DialogDescription kDialogTaxPayments = Display(147);

}  // namespace vrx
