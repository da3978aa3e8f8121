// The home-loan dialogs: "Home Loan Details" (the existing loans and the regular
// repayment), "Link Options" (how the home loan and the investment loans pay each
// other down), the two by-year rate dialogs "Home Value Growth" and "Interest Rates",
// "Home Loan Refinance Costs", and the display dialogs behind the rows of the Home
// Loan Analysis and linked-loan sheets. The input dialogs work on the dialog's own
// values until OK; the display dialogs store nothing.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "input/dialog.h"
#include "input/dialog_cell_table.h"
#include "input/loan_dialog_rules.h"
#include "model/series.h"
#include "projection/loans.h"

namespace vrx {
namespace {

using namespace dialog_table;


constexpr std::string_view kYear = "0y";

constexpr int kWindowColumns = kWindowYears;
// The grids show the years in columns 1-5 under their headings, each line named in
// column 0, and a headline figure at the end of its line with its label before it.
constexpr int kFirstYearColumn = 1;
constexpr int kHeadlineColumn = kFirstYearColumn + kWindowColumns + 1;

/// Whether every figure of `values` from `first` on for `count` values is finite:
/// the by-year rules refuse a change that would carry an overflow into the series.
bool AllFinite(const DialogState& state, int first, int count) {
  return std::all_of(state.values.begin() + first, state.values.begin() + first + count,
                     [](double v) { return std::isfinite(v); });
}

/// AverageRate of a working series of 41 values starting at value `first`.
double AverageOfSeries(const DialogState& state, int first, int horizon) {
  YearSeries row{};
  std::copy_n(state.values.begin() + first, kYearCount, row.begin());
  AverageRate(row, horizon);
  return row[0];
}

// ===========================================================================
// Home Loan Details (111): up to five existing loans, the home-loan rate and the
// regular repayment.

enum DetailsCell : int {
  kLoanAmounts = 0,      // 0-4, slots 5-9
  kLoanRates = 5,        // 5-9, slots 10-14
  kLoanTerms = 10,       // 10-14, slots 15-19
  kLoansOwing = 15,      // 15-19, slots 20-24
  kLoanRepayments = 20,  // 20-24, slots 36-40 (shown)
  kHomeRate = 25,
  kRegularRepayment = 26,
  kRepaymentsPerYear = 27,
  kDetailsValueCells = 28,
};
// Hidden values: whether the regular repayment is entered rather than the sum of the
// loans' repayments (option 26), and whether the home-loan rate was typed.
constexpr int kRepaymentEntered = 100;
constexpr int kHomeRateTyped = 101;

constexpr int kLoanColumns = 5;
// Below this an amount, a term or a rate is none, and no repayment follows from it.
constexpr double kSmallestLoanFigure = 0.001;

constexpr std::array<CellRun, 8> kDetailsCells = {{
    {kExistingHomeLoans, kMoneyEntry, CellRole::Input, "", ModelPlace::Of(HomeLoanSlot::LoanAmount1)},
    {kExistingHomeLoans, kPercent, CellRole::Input, "", ModelPlace::Of(HomeLoanSlot::LoanRate1)},
    {kExistingHomeLoans, kWholeNumber, CellRole::Input, "", ModelPlace::Of(HomeLoanSlot::LoanTerm1)},
    {kExistingHomeLoans, kMoneyEntry, CellRole::Input, "", ModelPlace::Of(HomeLoanSlot::AmountOwing1)},
    {kExistingHomeLoans, kMoneyShown, CellRole::Output, "", ModelPlace::Of(HomeLoanSlot::Repayment1)},
    {1, kPercent, CellRole::Input, "Home loan interest rate", ModelPlace::Of(HomeLoanSlot::HomeLoanRate)},
    {1, kMoneyEntry, CellRole::Input, "Regular monthly repayment", ModelPlace::Of(HomeLoanSlot::RegularRepayment)},
    {1, kMoneyShown, CellRole::Output, "Repayments per year"},
}};
constexpr std::array kDetailsLabels{
    Label("Amount", kBold),       Label("Interest rate", kBold), Label("Term (years)", kBold),
    Label("Amount owing", kBold), Label("Monthly repayment", kBold),
    Label("Loan 1"),              Label("Loan 2"),               Label("Loan 3"),
    Label("Loan 4"),              Label("Loan 5"),
};
constexpr int kDetailsHeadings = kDetailsValueCells;
constexpr int kDetailsLoanNames = kDetailsHeadings + kLoanColumns;
constexpr int kDetailsCellCount = kDetailsLoanNames + kExistingHomeLoans;

// A line per loan: its name, then amount, rate, term, amount owing and repayment
// under their headings; the home-loan rate under the rates, the regular repayment
// and the year's repayments under the repayments.
constexpr int kDetailsHomeRateLine = 1 + kExistingHomeLoans;
constexpr auto kDetailsPlacements = [] {
  std::array<CellPlacement, kDetailsCellCount> table{};
  std::size_t next = 0;
  for (int column = 0; column < kLoanColumns; ++column) {
    table[next++] = {kDetailsHeadings + column, 0, 1 + column, 1};
    for (int loan = 0; loan < kExistingHomeLoans; ++loan)
      table[next++] = {column * kExistingHomeLoans + loan, 1 + loan, 1 + column, 1};
  }
  for (int loan = 0; loan < kExistingHomeLoans; ++loan) table[next++] = {kDetailsLoanNames + loan, 1 + loan, 0, 1};
  table[next++] = {kHomeRate, kDetailsHomeRateLine, 2, 1};
  table[next++] = {kRegularRepayment, kDetailsHomeRateLine + 1, kLoanColumns, 1};
  table[next++] = {kRepaymentsPerYear, kDetailsHomeRateLine + 2, kLoanColumns, 1};
  return table;
}();
static_assert(PlacesEachCellOnce(kDetailsPlacements, kDetailsCellCount));

Money SumOfRepayments(const DialogState& state) {
  Money sum = 0;
  for (int loan = 0; loan < kExistingHomeLoans; ++loan) sum += Value(state, kLoanRepayments + loan);
  return sum;
}

/// The monthly repayment of loan `loan` from its amount, term and rate, when all three
/// are given; otherwise (or when the figures overflow) the repayment stays as it was.
void RecomputeRepayment(DialogState& state, int loan) {
  const Money amount = Value(state, kLoanAmounts + loan);
  const double term = Value(state, kLoanTerms + loan);
  const Percent rate = Value(state, kLoanRates + loan);
  if (!(amount > kSmallestLoanFigure && term > kSmallestLoanFigure && rate > kSmallestLoanFigure)) return;
  const Money repayment = Annuity(amount, term, rate, kMonthsPerYear);
  if (std::isfinite(repayment) && hasValue(repayment)) Value(state, kLoanRepayments + loan) = repayment;
}

void DetailsLayout(DialogState& state, const DialogEnv&) {
  AddRuns(state, kDetailsCells);
  AddCells(state, kDetailsLabels);
  state.PlaceCells(kDetailsPlacements);
  state.focus = kLoansOwing;
  state.help =
      "Enter each existing loan on the home: the amount borrowed, its interest rate, its term and the amount "
      "still owing. The monthly repayment of a loan follows from its amount, term and rate. The regular "
      "monthly repayment is the sum of the loans' repayments unless you type another.";
}

void DetailsInit(DialogState& state, DialogEnv& env) {
  Value(state, kRepaymentEntered) = env.model.isOn(OptionSlot::RegularRepaymentEntered) ? 1 : 0;
  Value(state, kHomeRateTyped) = 0;
  Value(state, kRepaymentsPerYear) = kMonthsPerYear * Value(state, kRegularRepayment);
}

void DetailsChange(DialogState& state, DialogEnv&, int index) {
  constexpr int kFirstLoan = 0;
  int recompute = -1;
  if (index >= kLoanAmounts && index < kLoansOwing) recompute = index % kExistingHomeLoans;
  // An amount owing above what the first loan started at means the loan was larger.
  if (index == kLoansOwing + kFirstLoan && Value(state, index) > Value(state, kLoanAmounts + kFirstLoan)) {
    Value(state, kLoanAmounts + kFirstLoan) = Value(state, index);
    recompute = kFirstLoan;
  }
  // The first loan's rate is the home loan's rate.
  if (index == kLoanRates + kFirstLoan) Value(state, kHomeRate) = Value(state, index);
  if (index == kLoanRates + kFirstLoan || index == kHomeRate) Value(state, kHomeRateTyped) = 1;
  if (recompute >= 0) RecomputeRepayment(state, recompute);

  const Money sum = SumOfRepayments(state);
  if (index == kRegularRepayment) {
    Value(state, kRepaymentEntered) = std::fabs(Value(state, kRegularRepayment) - sum) > kDialogWriteTolerance ? 1 : 0;
  } else if (!Ticked(state, kRepaymentEntered)) {
    Value(state, kRegularRepayment) = sum;
  }
  Value(state, kRepaymentsPerYear) = kMonthsPerYear * Value(state, kRegularRepayment);
}

void DetailsApply(DialogState& state, DialogEnv& env) {
  AnalysisModel& m = env.model;
  for (int loan = 0; loan < kExistingHomeLoans; ++loan)
    Put(state, m, ModelPlace::Of(HomeLoanSlot::Repayment1, loan), Value(state, kLoanRepayments + loan));
  Put(state, m, ModelPlace::Of(OptionSlot::RegularRepaymentEntered), Value(state, kRepaymentEntered));
  // A typed rate is the home loan's rate in every year.
  if (Ticked(state, kHomeRateTyped)) {
    for (YearIndex y = 0; y <= kLastYear; ++y)
      Put(state, m, ModelPlace::Of(ProjRow::HomeLoanRate, y), Value(state, kHomeRate));
  }
  for (CheckListTick tick : {CheckListTick::PrincipalResidence, CheckListTick::AmountOwing,
                             CheckListTick::HomeLoanRepayments})
    m.checkListTick(tick) = 1;
}

// ===========================================================================
// Link Options (113)

enum LinkCell : int {
  kLinkSurplus = 0,
  kLinkCreditLine = 1,
  kLinkKeepNetCost = 2,
  kLinkUseAllCash = 3,
  kLinkHomeHeading = 4,
  kLinkInvestmentHeading = 5,
  kLinkMonthly = 6,
  kLinkYearly = 7,
  kLinkCapitaliseInterest = 8,
  kLinkCapitaliseExpenses = 9,
  kLinkPayDown = 10,
  kLinkDeductible = 11,
  kLinkCellCount = 12,
};

// The check cells bound to their options; "Capitalise investment interest" is not:
// it replaces the loans' periods, which the apply hook does.
constexpr std::array kLinkCells{
    Choice("Use any surplus investment property cash flow (Linked loans)", 0,
           ModelPlace::Of(OptionSlot::LinkedToHomeLoan)),
    Choice("Use all other available cash (credit line)", 0, ModelPlace::Of(OptionSlot::CreditLine)),
    Choice("Keep net cost to regular ex-home loan repayments", 0, ModelPlace::Of(OptionSlot::LinkedKeepNetCost)),
    Choice("Use all available cash", 0, ModelPlace::Of(OptionSlot::LinkedUseAllCash)),
    Label("Home Mortgage Repayments", kBold),
    Label("Investment Mortgage Repayments", kBold),
    Shown(kMoneyShown, ModelPlace::Of(HomeLoanSlot::RegularRepayment), 0, "Regular monthly payments:"),
    Shown(kMoneyShown, {}),
    Choice("Capitalise investment interest", 0),
    Choice("Capitalise rental expenses", 0, ModelPlace::Of(OptionSlot::ExpensesAddedToLoan)),
    Choice("Pay down investment loans", 0, ModelPlace::Of(OptionSlot::LinkedPayDownInvestment)),
    Choice("Capitalised component tax deductible", 0, ModelPlace::Of(OptionSlot::CapitalisedInterestDeductible)),
};
static_assert(kLinkCells.size() == kLinkCellCount);

// Two groups under their headings; the two ways of paying down the investment loans
// once the home loan is repaid sit under "Pay down investment loans".
constexpr int kLinkCheckSpan = 4;
constexpr std::array<CellPlacement, kLinkCellCount> kLinkPlacements{{
    {kLinkHomeHeading, 0, 0, kLinkCheckSpan},
    {kLinkSurplus, 1, 0, kLinkCheckSpan},
    {kLinkCreditLine, 2, 0, kLinkCheckSpan},
    {kLinkMonthly, 3, 1, 1},
    {kLinkYearly, 3, 2, 1},
    {kLinkInvestmentHeading, 4, 0, kLinkCheckSpan},
    {kLinkPayDown, 5, 0, kLinkCheckSpan},
    {kLinkUseAllCash, 6, 1, kLinkCheckSpan},
    {kLinkKeepNetCost, 7, 1, kLinkCheckSpan},
    {kLinkCapitaliseInterest, 8, 0, kLinkCheckSpan},
    {kLinkCapitaliseExpenses, 9, 0, kLinkCheckSpan},
    {kLinkDeductible, 10, 0, kLinkCheckSpan},
}};
static_assert(PlacesEachCellOnce(kLinkPlacements, kLinkCellCount));

void LinkLayout(DialogState& state, const DialogEnv&) {
  AddCells(state, kLinkCells);
  state.PlaceCells(kLinkPlacements);
  state.focus = kLinkSurplus;
  state.help = "Options available when home and investments loans are linked";
}

void LinkInit(DialogState& state, DialogEnv& env) {
  Value(state, kLinkCapitaliseInterest) = env.model.isOn(OptionSlot::InterestCapitalised) ? 1 : 0;
  Value(state, kLinkYearly) = kMonthsPerYear * env.model.homeLoan(HomeLoanSlot::RegularRepayment);
}

// "Keep net cost" and "Use all available cash" are two exclusive ways of paying down
// the investment loans once the home loan is repaid: either one chooses paying down,
// and paying down chooses "Use all available cash".
void LinkChange(DialogState& state, DialogEnv&, int index) {
  const bool ticked = Ticked(state, index);
  switch (index) {
    case kLinkUseAllCash:
    case kLinkKeepNetCost:
      if (ticked) Value(state, index == kLinkUseAllCash ? kLinkKeepNetCost : kLinkUseAllCash) = 0;
      Value(state, kLinkPayDown) = ticked ? 1 : 0;
      break;
    case kLinkPayDown:
      Value(state, kLinkKeepNetCost) = 0;
      Value(state, kLinkUseAllCash) = ticked ? 1 : 0;
      break;
    default: break;
  }
}

void LinkApply(DialogState& state, DialogEnv& env) {
  AnalysisModel& m = env.model;
  const bool allCashToCreditLine = m.isOn(OptionSlot::LinkedUseAllCash) && m.isOn(OptionSlot::CreditLine);
  Put(state, m, ModelPlace::Of(OptionSlot::LinkOptionsCreditLine), allCashToCreditLine ? 1 : 0);
  // The option alone would not last: every recalculation reads it back from loan A's
  // periods, so the periods change with it, as the sheet's toggle changes them.
  const bool capitalise = Ticked(state, kLinkCapitaliseInterest);
  if (capitalise != m.isOn(OptionSlot::InterestCapitalised)) {
    CapitaliseInvestmentInterest(m, capitalise);
    ++state.changeCount;
  }
}

// ===========================================================================
// Home Value Growth (61)

enum HomeGrowthCell : int {
  kHomeGrowthYears = 0,   // 0-4
  kHomeValues = 5,        // 5-9
  kHomeStartValue = 10,
  kHomeGrowthRates = 11,  // 11-15
  kHomeGrowthAverage = 16,
  kHomeGrowthCellCount = 17,
};
// The dialog's own copy of the home value V and its growth G, 41 entries each.
constexpr int kHomeValueSeries = 20;
constexpr int kHomeGrowthSeries = kHomeValueSeries + kYearCount;
static_assert(kHomeGrowthSeries + kYearCount <= kDialogValues, "the two series fit in the values");

double& HomeV(DialogState& s, YearIndex y) { return s.values[At(kHomeValueSeries + y)]; }
double& HomeG(DialogState& s, YearIndex y) { return s.values[At(kHomeGrowthSeries + y)]; }

constexpr std::array<CellRun, 5> kHomeGrowthCells = {{
    {kWindowColumns, kYear, CellRole::Output, "End of year:"},
    {kWindowColumns, kMoneyEntry, CellRole::Input, "Property value:"},
    {1, kMoneyEntry, CellRole::Input, "Start"},
    {kWindowColumns, kPercent, CellRole::Input, "Growth rates:"},
    {1, kPercent, CellRole::Input, "Average"},
}};

enum HomeGrowthLine : int { kHomeYearLine, kHomeValueLine, kHomeGrowthLine };
constexpr auto kHomeGrowthPlacements = [] {
  std::array<CellPlacement, kHomeGrowthCellCount> table{};
  std::size_t next = 0;
  for (int k = 0; k < kWindowColumns; ++k) {
    table[next++] = {kHomeGrowthYears + k, kHomeYearLine, kFirstYearColumn + k, 1};
    table[next++] = {kHomeValues + k, kHomeValueLine, kFirstYearColumn + k, 1};
    table[next++] = {kHomeGrowthRates + k, kHomeGrowthLine, kFirstYearColumn + k, 1};
  }
  table[next++] = {kHomeStartValue, kHomeValueLine, kHeadlineColumn, 1};
  table[next++] = {kHomeGrowthAverage, kHomeGrowthLine, kHeadlineColumn, 1};
  return table;
}();
static_assert(PlacesEachCellOnce(kHomeGrowthPlacements, kHomeGrowthCellCount));

void ShowHomeGrowth(DialogState& s) {
  for (int column = 0; column < kWindowColumns; ++column) {
    const YearIndex year = WindowYear(s, column);
    s.values[At(kHomeValues + column)] = HomeV(s, year);
    s.values[At(kHomeGrowthRates + column)] = HomeG(s, year);
  }
  s.values[At(kHomeStartValue)] = HomeV(s, 0);
  s.values[At(kHomeGrowthAverage)] = HomeG(s, 0);
}

/// The rate that grows `from` into `to`, %; none when `from` is no value to grow
/// from (a zero value would give an infinite rate).
std::optional<Percent> RateBetween(Money from, Money to) {
  const Percent rate = (to / from - 1.0) * 100.0;
  if (!std::isfinite(rate)) return std::nullopt;
  return rate;
}

/// A value typed for year `year`: the rates of that year and of the next are set so
/// that the series passes through it. Year 40 has no next year; a rate that cannot be
/// had from a value of zero stays as it was.
void MeetHomeValue(DialogState& s, YearIndex year, Money value) {
  if (const auto rate = RateBetween(HomeV(s, year - 1), value)) HomeG(s, year) = *rate;
  if (year < kLastYear) {
    if (const auto rate = RateBetween(value, HomeV(s, year + 1))) HomeG(s, year + 1) = *rate;
  }
}

void HomeGrowthLayout(DialogState& state, const DialogEnv&) {
  AddRuns(state, kHomeGrowthCells);
  state.PlaceCells(kHomeGrowthPlacements);
  state.yearWindow = true;
  state.focus = kHomeGrowthRates;
  state.help =
      "Type the growth rate of a year, or the average to apply it to every year. A value typed for a year "
      "sets the growth of that year and of the next so that the home is worth that value.";
}

void HomeGrowthInit(DialogState& state, DialogEnv& env) {
  const AnalysisModel& m = env.model;
  for (YearIndex y = 0; y <= kLastYear; ++y) {
    HomeV(state, y) = m.proj(ProjRow::HomeValue, y);
    HomeG(state, y) = m.proj(ProjRow::HomeGrowth, y);
  }
  HomeV(state, 0) = m.homeLoan(HomeLoanSlot::HomeValue);
  SetFirstWindow(state);
  ShowHomeGrowth(state);
}

void HomeGrowthChange(DialogState& state, DialogEnv& env, int index) {
  if (index >= kHomeGrowthYears && index < kHomeGrowthYears + kWindowColumns) {
    KeepWindowYear(state, index);
    ShowHomeGrowth(state);
    return;
  }
  const auto before = state.values;
  const double typed = state.values[At(index)];
  if (index >= kHomeValues && index < kHomeValues + kWindowColumns) {
    MeetHomeValue(state, WindowYear(state, index - kHomeValues), typed);
  } else if (index == kHomeStartValue) {
    HomeV(state, 0) = typed;
  } else if (index >= kHomeGrowthRates && index < kHomeGrowthRates + kWindowColumns) {
    HomeG(state, WindowYear(state, index - kHomeGrowthRates)) = typed;
  } else if (index == kHomeGrowthAverage) {
    for (YearIndex y = 0; y <= kLastYear; ++y) HomeG(state, y) = typed;
  }
  for (YearIndex y = 1; y <= kLastYear; ++y) HomeV(state, y) = HomeV(state, y - 1) * (1.0 + HomeG(state, y) / 100.0);
  HomeG(state, 0) = AverageOfSeries(state, kHomeGrowthSeries, env.model.horizon());
  // Figures so large that the series overflows are refused: the dialog keeps what it had.
  if (!AllFinite(state, kHomeValueSeries, 2 * kYearCount)) state.values = before;
  ShowHomeGrowth(state);
}

void HomeGrowthApply(DialogState& state, DialogEnv& env) {
  AnalysisModel& m = env.model;
  Put(state, m, ModelPlace::Of(HomeLoanSlot::HomeValue), HomeV(state, 0));
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    Put(state, m, ModelPlace::Of(ProjRow::HomeValue, y), HomeV(state, y));
    Put(state, m, ModelPlace::Of(ProjRow::HomeGrowth, y), HomeG(state, y));
  }
  Put(state, m, ModelPlace::Of(ProjRow::HomeGrowth, 0), HomeG(state, 0));
}

// ===========================================================================
// Interest Rates (62): the home loan's rate by year.

enum HomeRateCell : int {
  kHomeRateYears = 0,  // 0-4
  kHomeRates = 5,      // 5-9
  kHomeRateAverage = 10,
  kHomeRateCellCount = 11,
};
constexpr int kHomeRateSeries = 20;
static_assert(kHomeRateSeries + kYearCount <= kDialogValues);
double& HomeR(DialogState& s, YearIndex y) { return s.values[At(kHomeRateSeries + y)]; }

constexpr std::array<CellRun, 3> kHomeRateCells = {{
    {kWindowColumns, kYear, CellRole::Output, "End of year:"},
    {kWindowColumns, kPercent, CellRole::Input, "Interest rates:"},
    {1, kPercent, CellRole::Input, "Average"},
}};
constexpr auto kHomeRatePlacements = [] {
  std::array<CellPlacement, kHomeRateCellCount> table{};
  std::size_t next = 0;
  for (int k = 0; k < kWindowColumns; ++k) {
    table[next++] = {kHomeRateYears + k, 0, kFirstYearColumn + k, 1};
    table[next++] = {kHomeRates + k, 1, kFirstYearColumn + k, 1};
  }
  table[next++] = {kHomeRateAverage, 1, kHeadlineColumn, 1};
  return table;
}();
static_assert(PlacesEachCellOnce(kHomeRatePlacements, kHomeRateCellCount));

void ShowHomeRates(DialogState& s) {
  for (int column = 0; column < kWindowColumns; ++column)
    s.values[At(kHomeRates + column)] = HomeR(s, WindowYear(s, column));
  s.values[At(kHomeRateAverage)] = HomeR(s, 0);
}

void HomeRateLayout(DialogState& state, const DialogEnv&) {
  AddRuns(state, kHomeRateCells);
  state.PlaceCells(kHomeRatePlacements);
  state.yearWindow = true;
  state.focus = kHomeRates;
  state.help =
      "Type the home loan's interest rate of a year to apply it from that year on, or the average to apply "
      "it to every year.";
}

void HomeRateInit(DialogState& state, DialogEnv& env) {
  for (YearIndex y = 0; y <= kLastYear; ++y) HomeR(state, y) = env.model.proj(ProjRow::HomeLoanRate, y);
  SetFirstWindow(state);
  ShowHomeRates(state);
}

void HomeRateChange(DialogState& state, DialogEnv& env, int index) {
  if (index >= kHomeRateYears && index < kHomeRateYears + kWindowColumns) {
    KeepWindowYear(state, index);
    ShowHomeRates(state);
    return;
  }
  const auto before = state.values;
  const double typed = state.values[At(index)];
  if (index >= kHomeRates && index < kHomeRates + kWindowColumns) {
    for (YearIndex y = WindowYear(state, index - kHomeRates); y <= kLastYear; ++y) HomeR(state, y) = typed;
  } else if (index == kHomeRateAverage) {
    for (YearIndex y = 0; y <= kLastYear; ++y) HomeR(state, y) = typed;
  }
  HomeR(state, 0) = AverageOfSeries(state, kHomeRateSeries, env.model.horizon());
  if (!AllFinite(state, kHomeRateSeries, kYearCount)) state.values = before;
  ShowHomeRates(state);
}

void HomeRateApply(DialogState& state, DialogEnv& env) {
  AnalysisModel& m = env.model;
  for (YearIndex y = 0; y <= kLastYear; ++y) Put(state, m, ModelPlace::Of(ProjRow::HomeLoanRate, y), HomeR(state, y));
  Put(state, m, ModelPlace::Of(HomeLoanSlot::HomeLoanRate), HomeR(state, 0));
}

// ===========================================================================
// Home Loan Refinance Costs (58): the seven cost items of refinancing the amount
// owing, each a percentage of the new loan or a flat fee.

constexpr int kRefinanceCellsPerItem = 4;
enum RefinanceItemCell : int { kItemName, kItemPercent, kItemAmount, kItemFlat };
constexpr int RefinanceCell(int item, int which) { return item * kRefinanceCellsPerItem + which; }

enum RefinanceCell : int {
  kRefinanceTotalCosts = kRefinanceItems * kRefinanceCellsPerItem,
  kRefinanceTotalLoan,
  kRefinanceApply,
  kRefinanceValueCells,
};
// Hidden values: the amount owing, and the items as last accepted, which a refused
// entry puts back.
constexpr int kRefinanceOwing = 100;
constexpr int kAcceptedRefinance = 101;  // three values per item: percentage, amount, flat
static_assert(kAcceptedRefinance + 3 * kRefinanceItems <= kDialogValues);
constexpr int AcceptedRefinance(int item, int which) { return kAcceptedRefinance + 3 * item + which; }
// Below this nothing is owed and nothing is refinanced.
constexpr Money kSmallestAmountOwing = 1e-5;

constexpr std::array<CellRow, kRefinanceCellsPerItem> kRefinanceItemCells{{
    Entry(kText, {}),
    Entry(kPercent, {}),
    Entry(kMoneyEntry, {}),
    Choice("", 0),
}};
constexpr std::array kRefinanceCells{
    Shown(kMoneyShown, {}, kBold, "Total costs"),
    Shown(kMoneyShown, {}, kBold, "Total loan"),
    Choice("Apply to loan", 0),
    Label("Cost item", kBold),
    Label("% of Loan", kBold),
    Label("Cost ($)", kBold),
    Label("Flat Fee", kBold),
};
constexpr int kRefinanceHeadings = kRefinanceValueCells;
constexpr int kRefinanceCellCount = kRefinanceHeadings + kRefinanceCellsPerItem;

constexpr auto kRefinancePlacements = [] {
  std::array<CellPlacement, kRefinanceCellCount> table{};
  std::size_t next = 0;
  for (int which = 0; which < kRefinanceCellsPerItem; ++which) {
    table[next++] = {kRefinanceHeadings + which, 0, which, 1};
    for (int item = 0; item < kRefinanceItems; ++item) table[next++] = {RefinanceCell(item, which), 1 + item, which, 1};
  }
  table[next++] = {kRefinanceTotalCosts, 1 + kRefinanceItems, kItemAmount, 1};
  table[next++] = {kRefinanceTotalLoan, 2 + kRefinanceItems, kItemAmount, 1};
  table[next++] = {kRefinanceApply, 3 + kRefinanceItems, 0, 2};
  return table;
}();
static_assert(PlacesEachCellOnce(kRefinancePlacements, kRefinanceCellCount));

RefinanceItems RefinanceItemsOfValues(const DialogState& state) {
  RefinanceItems items;
  for (int k = 0; k < kRefinanceItems; ++k) {
    items.percents[At(k)] = Value(state, RefinanceCell(k, kItemPercent));
    items.amounts[At(k)] = Value(state, RefinanceCell(k, kItemAmount));
    items.byAmount[At(k)] = Ticked(state, RefinanceCell(k, kItemFlat));
  }
  return items;
}

void ShowRefinanceItems(DialogState& state, const RefinanceItems& items) {
  for (int k = 0; k < kRefinanceItems; ++k) {
    Value(state, RefinanceCell(k, kItemPercent)) = items.percents[At(k)];
    Value(state, RefinanceCell(k, kItemAmount)) = items.amounts[At(k)];
    Value(state, RefinanceCell(k, kItemFlat)) = items.byAmount[At(k)] ? 1 : 0;
  }
}

void KeepAcceptedRefinance(DialogState& state) {
  for (int k = 0; k < kRefinanceItems; ++k) {
    for (int which = 0; which < 3; ++which)
      Value(state, AcceptedRefinance(k, which)) = Value(state, RefinanceCell(k, kItemPercent + which));
  }
}
void RestoreAcceptedRefinance(DialogState& state) {
  for (int k = 0; k < kRefinanceItems; ++k) {
    for (int which = 0; which < 3; ++which)
      Value(state, RefinanceCell(k, kItemPercent + which)) = Value(state, AcceptedRefinance(k, which));
  }
}

/// The refinance of the amount owing for the items as they stand: each item shown
/// both ways against the new loan, and the totals. False when the percentages reach
/// 100 % of the loan (nothing is changed then).
bool PriceRefinance(DialogState& state) {
  RefinanceItems items = RefinanceItemsOfValues(state);
  const auto loan = RefinanceLoan(Value(state, kRefinanceOwing), items);
  if (!loan) return false;
  ShowRefinanceItems(state, items);
  Value(state, kRefinanceTotalCosts) = loan->loanCosts;
  Value(state, kRefinanceTotalLoan) = loan->loan;
  return true;
}

void RefinanceLayout(DialogState& state, const DialogEnv&) {
  for (int k = 0; k < kRefinanceItems; ++k) AddCells(state, kRefinanceItemCells);
  AddCells(state, kRefinanceCells);
  state.PlaceCells(kRefinancePlacements);
  state.focus = RefinanceCell(0, kItemPercent);
  state.help =
      "Each cost of refinancing the home loan is a percentage of the new loan or a flat fee. The new loan "
      "pays the amount owing and its own costs. Tick \"Apply to loan\" to add the costs to the home loan.";
}

void RefinanceInit(DialogState& state, DialogEnv& env) {
  const AnalysisModel& m = env.model;
  for (int k = 0; k < kRefinanceItems; ++k)
    state.cells[At(RefinanceCell(k, kItemName))].text = m.name(NameSlot::RefinanceCostFirst, k);
  ShowRefinanceItems(state, StoredRefinanceItems(m));
  Value(state, kRefinanceOwing) = m.homeLoan(HomeLoanSlot::TotalOwing);
  Value(state, kRefinanceApply) = m.isOn(OptionSlot::RefinanceHomeLoans) ? 1 : 0;
  // Items a document brings that could never be borrowed are shown as they are.
  if (!PriceRefinance(state)) {
    Value(state, kRefinanceTotalCosts) = 0;
    Value(state, kRefinanceTotalLoan) = Value(state, kRefinanceOwing);
  }
  KeepAcceptedRefinance(state);
}

void RefinanceChange(DialogState& state, DialogEnv& env, int index) {
  if (index == kRefinanceApply || index >= kRefinanceTotalCosts) return;
  const int item = index / kRefinanceCellsPerItem;
  switch (index % kRefinanceCellsPerItem) {
    case kItemName: return;  // a name changes no figure
    // Typing a figure says how the item is entered.
    case kItemPercent: Value(state, RefinanceCell(item, kItemFlat)) = 0; break;
    case kItemAmount: Value(state, RefinanceCell(item, kItemFlat)) = 1; break;
    default: break;
  }
  if (!PriceRefinance(state)) {
    env.messages().show(MessageKind::Warning, kLoanCostPercentTooHigh);
    RestoreAcceptedRefinance(state);
    PriceRefinance(state);
  }
  KeepAcceptedRefinance(state);
}

void RefinanceApply(DialogState& state, DialogEnv& env) {
  AnalysisModel& m = env.model;
  if (!(m.homeLoan(HomeLoanSlot::TotalOwing) > kSmallestAmountOwing)) return;
  Put(state, m, ModelPlace::Of(HomeLoanSlot::RefinanceCosts), Value(state, kRefinanceTotalCosts));
  Put(state, m, ModelPlace::Of(OptionSlot::RefinanceHomeLoans), Value(state, kRefinanceApply));
  const RefinanceItems items = RefinanceItemsOfValues(state);
  const RefinanceItems stored = StoredRefinanceItems(m);
  for (int k = 0; k < kRefinanceItems; ++k) {
    const auto i = At(k);
    const bool differs = std::fabs(items.amounts[i] - stored.amounts[i]) > kDialogWriteTolerance ||
                         std::fabs(items.percents[i] - stored.percents[i]) > kDialogWriteTolerance ||
                         items.byAmount[i] != stored.byAmount[i];
    if (differs) ++state.changeCount;
    const std::string& name = state.cells[At(RefinanceCell(k, kItemName))].text;
    if (WriteTextPlace(m, ModelPlace::Of(NameSlot::RefinanceCostFirst, k), name)) ++state.changeCount;
  }
  StoreRefinanceItems(m, items);
}

// ===========================================================================
// The display dialogs: for the five years of the window, rows of the model and a few
// figures derived from them; single figures below the grid. Nothing is stored.

enum class Figure {
  Home,            // a home row (ProjectionTable)
  Investment,      // an InvestmentTable row
  HomeLvr,         // the home loan balance x 100 / the home value
  TotalLvr,        // (home loan + investment loan) x 100 / (home value + property value)
  HomeEquity,      // the home value less the home loan balance
  HomeLoanFigure,  // a HomeLoanRecord slot, once
  OptionFlag,      // an option, once, as a check
};
struct DisplayLine {
  Figure figure;
  int index = 0;
  std::string_view label;
};
struct DisplayTable {
  int variable;
  std::span<const DisplayLine> lines;
};

constexpr DisplayLine Home(ProjRow r, std::string_view label) { return {Figure::Home, static_cast<int>(r), label}; }
constexpr DisplayLine Inv(InvRow r, std::string_view label) { return {Figure::Investment, static_cast<int>(r), label}; }
constexpr DisplayLine Derived(Figure f, std::string_view label) { return {f, 0, label}; }
constexpr DisplayLine Slot(HomeLoanSlot s, std::string_view label) {
  return {Figure::HomeLoanFigure, static_cast<int>(s), label};
}
constexpr DisplayLine Flag(OptionSlot o, std::string_view label) {
  return {Figure::OptionFlag, static_cast<int>(o), label};
}

constexpr DisplayLine kBalance = Home(ProjRow::HomeLoanBalance, "Home loan balance:");
constexpr DisplayLine kHomeValue = Home(ProjRow::HomeValue, "Home value:");
constexpr DisplayLine kRepayments = Home(ProjRow::HomeLoanRepayments, "Total repayments:");
constexpr DisplayLine kIrregularRepayments = Home(ProjRow::IrregularRepayments, "Irregular repayments:");
constexpr DisplayLine kIrregularRedraws = Home(ProjRow::IrregularRedraws, "Irregular redraws:");
constexpr DisplayLine kRegular = Home(ProjRow::RegularRepayments, "Regular repayments:");
constexpr DisplayLine kExtra = Home(ProjRow::ExtraRepayments, "Extra repayments:");
constexpr DisplayLine kRegularRedraws = Home(ProjRow::RegularRedraws, "Regular redraws:");
constexpr DisplayLine kLivingExpenses = Home(ProjRow::LivingExpenses, "Living expenses:");

constexpr std::array kRepaymentsLines{
    kRepayments, kRegular, kExtra, kIrregularRepayments, kRegularRedraws, kIrregularRedraws,
    Slot(HomeLoanSlot::RegularRepayment, "Regular repayment per month"),
    Slot(HomeLoanSlot::ExtraRepayment, "Extra repayment per month"),
    Slot(HomeLoanSlot::RegularRedraw, "Regular redraw per month"),
    Flag(OptionSlot::RegularRepaymentEntered, "Regular repayment entered"),
    Flag(OptionSlot::CreditLine, "Credit line"),
};
constexpr std::array kHomeLvrLines{kBalance, kHomeValue, Derived(Figure::HomeLvr, "Loan value ratio:")};
constexpr std::array kTotalLvrLines{
    kBalance, Inv(InvRow::LoanAmount, "Investment loans:"), kHomeValue,
    Inv(InvRow::PropertyValue, "Investment property value:"), Derived(Figure::TotalLvr, "Total loan value ratio:")};
constexpr std::array kCashFlowLines{
    Inv(InvRow::NonCashDeductions, "Cash outlays:"),
    Home(ProjRow::RentToCashFlow, "Rent:"),
    Home(ProjRow::TaxCreditToCashFlow, "Tax credits:"),
    Home(ProjRow::InterestPaidInCash, "Interest:"),
    Home(ProjRow::ExpensesPaidInCash, "Rental expenses:"),
    Home(ProjRow::PrincipalRepaid, "Principal repaid:"),
    Home(ProjRow::FormerHomePaymentsToLoan, "Former home loan payments:")};
constexpr std::array kEquityLines{kHomeValue, kBalance, Derived(Figure::HomeEquity, "Home equity:")};
constexpr std::array kNetCostWithInvestmentLines{Inv(InvRow::AfterTaxCashFlow, "After-tax cash flow:"), kRepayments,
                                                 kIrregularRedraws, kRegularRedraws};
constexpr std::array kBalanceLines{kBalance,
                                   kRepayments,
                                   Home(ProjRow::HomeLoanInterest, "Interest:"),
                                   kRegular,
                                   kExtra,
                                   kIrregularRepayments,
                                   kRegularRedraws,
                                   kIrregularRedraws};
constexpr std::array kCreditLineLines{
    Home(ProjRow::BudgetIncome, "Income:"),
    Inv(InvRow::GrossRent, "Rent:"),
    Home(ProjRow::BudgetTaxes, "Taxes:"),
    kLivingExpenses,
    Inv(InvRow::RentalExpenses, "Rental expenses:"),
    Home(ProjRow::BudgetHomeLoanPayments, "Home loan payments:"),
    Home(ProjRow::BudgetInterestEstimate, "Investment interest:"),
    Home(ProjRow::BudgetOutgoings, "Outgoings:"),
    Home(ProjRow::Budget, "Available for the credit line:"),
    Home(ProjRow::BudgetPrincipal, "Principal:"),
    Home(ProjRow::InvestmentLoanPayments, "Investment loan payments:")};
constexpr std::array kHomeCreditLineLines{
    kBalance, kRegular, kExtra, kLivingExpenses,
    Home(ProjRow::CreditLineSurplus, "Repayments less living expenses:"),
    Home(ProjRow::PortfolioLoanPayments, "Portfolio loan payments:")};
constexpr std::array kNetCostLines{kRepayments, kIrregularRedraws, kRegularRedraws};

constexpr std::array<DisplayTable, 12> kDisplayTables{{
    {60, kRepaymentsLines},
    {63, kHomeLvrLines},
    {64, kTotalLvrLines},
    {65, kCashFlowLines},
    {66, kEquityLines},
    {76, kCashFlowLines},
    {77, kNetCostWithInvestmentLines},
    {78, kBalanceLines},
    {79, kBalanceLines},
    {91, kCreditLineLines},
    {92, kHomeCreditLineLines},
    {96, kNetCostLines},
}};

const DisplayTable& TableOf(int variable) {
  for (const DisplayTable& table : kDisplayTables) {
    if (table.variable == variable) return table;
  }
  return kDisplayTables.front();
}

bool ByYear(Figure f) { return f != Figure::HomeLoanFigure && f != Figure::OptionFlag; }

// Below this a value is none: no ratio is taken on it.
constexpr Money kSmallestValue = 1e-5;
double Ratio(double part, double whole) {
  if (!(std::fabs(whole) >= kSmallestValue)) return NoValue;
  const double ratio = part * 100.0 / whole;
  return std::isfinite(ratio) ? ratio : NoValue;
}

double FigureOf(const AnalysisModel& m, const DisplayLine& line, YearIndex y) {
  switch (line.figure) {
    case Figure::Home: return m.projectionTable[At(line.index)][At(y)];
    case Figure::Investment: return m.investmentTable[At(line.index)][At(y)];
    case Figure::HomeLvr: return Ratio(m.proj(ProjRow::HomeLoanBalance, y), m.proj(ProjRow::HomeValue, y));
    case Figure::TotalLvr:
      return Ratio(m.proj(ProjRow::HomeLoanBalance, y) + m.inv(InvRow::LoanAmount, y),
                   m.proj(ProjRow::HomeValue, y) + m.inv(InvRow::PropertyValue, y));
    case Figure::HomeEquity: return m.proj(ProjRow::HomeValue, y) - m.proj(ProjRow::HomeLoanBalance, y);
    case Figure::HomeLoanFigure: return m.homeLoanRecord[At(line.index)];
    case Figure::OptionFlag: return m.modelOptions[At(line.index)] != 0 ? 1 : 0;
  }
  return NoValue;
}

std::string_view FormatOf(const DisplayLine& line) {
  switch (line.figure) {
    case Figure::HomeLvr:
    case Figure::TotalLvr: return kPercent;
    case Figure::OptionFlag: return kCheck;
    default: return kMoneyShown;
  }
}

// The grid rows of a display table, in its order.
std::vector<DisplayRow> RowsOf(const DisplayTable& table) {
  std::vector<DisplayRow> rows;
  for (const DisplayLine& shown : table.lines) {
    const DisplayPlacement placement = ByYear(shown.figure)               ? DisplayPlacement::ByYear
                                       : shown.figure == Figure::OptionFlag ? DisplayPlacement::Check
                                                                            : DisplayPlacement::Once;
    rows.push_back({placement, FormatOf(shown), shown.label});
  }
  return rows;
}

void DisplayLayout(DialogState& state, const DialogEnv&) {
  LayoutDisplayGrid(state, "End of year:", RowsOf(TableOf(state.variable)));
}

void ShowDisplay(DialogState& state, const AnalysisModel& m) {
  const DisplayTable& table = TableOf(state.variable);
  ShowDisplayGrid(state, RowsOf(table),
                  [&](std::size_t line, YearIndex y) { return FigureOf(m, table.lines[line], y); });
}

void DisplayInit(DialogState& state, DialogEnv& env) {
  SetFirstWindow(state);
  ShowDisplay(state, env.model);
}

void DisplayChange(DialogState& state, DialogEnv& env, int index) {
  if (index >= 0 && index < kWindowColumns) KeepWindowYear(state, index);
  ShowDisplay(state, env.model);
}

// The repayments dialog's OK always recalculates: it counts as a change.
void RecalculateOnOk(DialogState& state, DialogEnv&) { ++state.changeCount; }

}  // namespace

const DialogDescription kDialogHomeLoanDetails{
    .variable = 111, .layout = DetailsLayout, .init = DetailsInit, .change = DetailsChange, .apply = DetailsApply};
const DialogDescription kDialogLinkOptions{
    .variable = 113, .layout = LinkLayout, .init = LinkInit, .change = LinkChange, .apply = LinkApply};
const DialogDescription kDialogHomeValueGrowth{
    .variable = 61, .layout = HomeGrowthLayout, .init = HomeGrowthInit, .change = HomeGrowthChange,
    .apply = HomeGrowthApply};
const DialogDescription kDialogHomeInterestRates{
    .variable = 62, .layout = HomeRateLayout, .init = HomeRateInit, .change = HomeRateChange,
    .apply = HomeRateApply};
const DialogDescription kDialogRefinanceCosts{
    .variable = 58, .layout = RefinanceLayout, .init = RefinanceInit, .change = RefinanceChange,
    .apply = RefinanceApply};

// The display dialogs share their routines; each finds its rows by its number.
const DialogDescription kDialogHomeLoanRepayments{.variable = 60, .layout = DisplayLayout, .init = DisplayInit,
                                                  .change = DisplayChange, .apply = RecalculateOnOk};
const DialogDescription kDialogHomeLoanValueRatio{
    .variable = 63, .layout = DisplayLayout, .init = DisplayInit, .change = DisplayChange};
const DialogDescription kDialogTotalLoanValueRatio{
    .variable = 64, .layout = DisplayLayout, .init = DisplayInit, .change = DisplayChange};
const DialogDescription kDialogAfterTaxCashFlow{
    .variable = 65, .layout = DisplayLayout, .init = DisplayInit, .change = DisplayChange};
const DialogDescription kDialogHomeEquity{
    .variable = 66, .layout = DisplayLayout, .init = DisplayInit, .change = DisplayChange};
const DialogDescription kDialogInvestmentSurplus{
    .variable = 76, .layout = DisplayLayout, .init = DisplayInit, .change = DisplayChange};
const DialogDescription kDialogTotalNetCost{
    .variable = 77, .layout = DisplayLayout, .init = DisplayInit, .change = DisplayChange};
const DialogDescription kDialogHomeLoanBalance{
    .variable = 78, .layout = DisplayLayout, .init = DisplayInit, .change = DisplayChange};
const DialogDescription kDialogHomeLoanBalanceLinked{
    .variable = 79, .layout = DisplayLayout, .init = DisplayInit, .change = DisplayChange};
const DialogDescription kDialogCreditLinePayments{
    .variable = 91, .layout = DisplayLayout, .init = DisplayInit, .change = DisplayChange};
const DialogDescription kDialogHomeCreditLinePayments{
    .variable = 92, .layout = DisplayLayout, .init = DisplayInit, .change = DisplayChange};
const DialogDescription kDialogHomeNetCost{
    .variable = 96, .layout = DisplayLayout, .init = DisplayInit, .change = DisplayChange};

}  // namespace vrx
