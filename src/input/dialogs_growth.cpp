// The two by-year rate dialogs behind the growth and CPI rows of the Investment
// Analysis sheet: "Investment Property Growth" edits the capital growth of each year
// or, instead, the capitalisation rate from which the property value follows;
// "Inflation Rate" edits the CPI and says which rates follow it and from which year
// each variable is indexed. Both show five years at a time.
#include "input/dialog.h"
#include "input/dialog_cell_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "model/series.h"

namespace vrx {
namespace {

constexpr std::size_t At(int index) { return static_cast<std::size_t>(index); }

using dialog_table::AddRuns;
using dialog_table::CellRun;
using dialog_table::KeepWindowYear;
using dialog_table::PlacesEachCellOnce;
using dialog_table::Put;
using dialog_table::SetFirstWindow;
using dialog_table::WindowYear;

// The five window columns: values 0-4 hold the year each column shows.
constexpr int kWindowColumns = kWindowYears;

// ---------------------------------------------------------------------------
// Investment Property Growth (8)

enum GrowthCell : int {
  kGrowthYears = 0,       // 0-4
  kGrowthValues = 5,      // 5-9: the property value at the end of each window year
  kGrowthInitial = 10,    // the initial value
  kGrowthRates = 11,      // 11-15
  kGrowthAverage = 16,
  kCapRates = 17,         // 17-21
  kCapRateAverage = 22,
  kShowGrowthRates = 23,
  kShowCapRates = 24,
  kGrowthCellCount = 25,
};

// The dialog works on its own copy of three series until OK: the property value V,
// the growth rate G and the capitalisation rate C, each 41 entries in the values
// beyond the cells.
constexpr int kValueSeries = kGrowthCellCount;
constexpr int kGrowthSeries = kValueSeries + kYearCount;
constexpr int kCapRateSeries = kGrowthSeries + kYearCount;
static_assert(kCapRateSeries + kYearCount <= kDialogValues, "the three series fit in the values");

// A capitalisation rate must stay positive: the property value is divided by it.
constexpr Percent kLowestCapitalisationRate = 1e-5;
// A value at or below this is none: nothing grows from it and no yield is taken on it.
constexpr Money kSmallestPropertyValue = 1e-5;

constexpr std::array<CellRun, 9> kGrowthCells = {{
    {kWindowColumns, "0y", CellRole::Output, "End of year:"},
    {kWindowColumns, ",0m", CellRole::Output, "Property value:"},
    {1, ",0m", CellRole::Output, "Initial"},
    {kWindowColumns, "0.00%", CellRole::Input, ""},
    {1, "0.00%", CellRole::Input, "Average"},
    {kWindowColumns, "0.00%", CellRole::Input, ""},
    {1, "0.00%", CellRole::Input, "Average"},
    {1, "*", CellRole::Input, "Capital growth rates:", {}, 1},
    {1, "*", CellRole::Input, "Capitalization rates:", ModelPlace::Of(OptionSlot::ValueFromCapRate), 1},
}};

double& V(DialogState& s, YearIndex y) { return s.values[At(kValueSeries + y)]; }
double& G(DialogState& s, YearIndex y) { return s.values[At(kGrowthSeries + y)]; }
double& C(DialogState& s, YearIndex y) { return s.values[At(kCapRateSeries + y)]; }

/// The net rent of year `year`: the gross rent less the rental expenses.
Money NetRent(const AnalysisModel& m, YearIndex year) {
  return m.inv(InvRow::GrossRent, year) - m.inv(InvRow::RentalExpenses, year);
}

/// AverageRate of the working series starting at value `first`, over the horizon.
double AverageOfSeries(DialogState& s, int first, int horizon) {
  YearSeries row{};
  std::copy_n(s.values.begin() + first, kYearCount, row.begin());
  AverageRate(row, horizon);
  return row[0];
}

/// A capitalisation rate `rate` from year `from` on: each year's rate, the value at
/// the start of that year that gives it on the year's net rent, and the growth of the
/// year before that leads to that value.
void SetCapitalisationRate(DialogState& s, const AnalysisModel& m, YearIndex from, Percent rate) {
  for (YearIndex k = from; k <= kLastYear; ++k) {
    C(s, k) = rate;
    V(s, k - 1) = NetRent(m, k) * 100.0 / rate;
    if (k > 1 && V(s, k - 2) > kSmallestPropertyValue)
      G(s, k - 1) = ((V(s, k - 1) - m.inv(InvRow::HoldingCosts, k - 1)) / V(s, k - 2) - 1.0) * 100.0;
  }
}

/// The value of each year from the initial value, the growth and the capital
/// improvements, and the capitalisation rate each year's net rent gives on it.
void RebuildGrowthSeries(DialogState& s, const AnalysisModel& m) {
  for (YearIndex k = 1; k <= kLastYear; ++k) {
    V(s, k) = V(s, k - 1) * (1.0 + G(s, k) / 100.0) + m.inv(InvRow::HoldingCosts, k);
    if (V(s, k - 1) > kSmallestPropertyValue) C(s, k) = NetRent(m, k) * 100.0 / V(s, k - 1);
  }
}

void ShowGrowth(DialogState& s, const AnalysisModel& m) {
  for (int column = 0; column < kWindowColumns; ++column) {
    const YearIndex year = WindowYear(s, column);
    s.values[At(kGrowthValues + column)] = V(s, year);
    s.values[At(kGrowthRates + column)] = G(s, year);
    s.values[At(kCapRates + column)] = C(s, year);
  }
  s.values[At(kGrowthAverage)] = AverageOfSeries(s, kGrowthSeries, m.horizon());
  s.values[At(kCapRateAverage)] = AverageOfSeries(s, kCapRateSeries, m.horizon());
  s.values[At(kGrowthInitial)] = V(s, 0);
}

// The grid: the five years under their headings in columns 1-5, each line named in
// column 0 (the two rate lines by their option buttons), and the initial value and
// the averages at the end of their lines with their labels before them.
constexpr int kFirstYearColumn = 1;
constexpr int kHeadlineColumn = kFirstYearColumn + kWindowColumns + 1;  // its label takes the column before
enum GrowthLine : int { kGrowthYearLine, kGrowthValueLine, kGrowthRateLine, kCapRateLine };

constexpr auto kGrowthPlacements = [] {
  std::array<CellPlacement, kGrowthCellCount> table{};
  std::size_t next = 0;
  for (int k = 0; k < kWindowColumns; ++k) {
    const int column = kFirstYearColumn + k;
    table[next++] = {kGrowthYears + k, kGrowthYearLine, column, 1};
    table[next++] = {kGrowthValues + k, kGrowthValueLine, column, 1};
    table[next++] = {kGrowthRates + k, kGrowthRateLine, column, 1};
    table[next++] = {kCapRates + k, kCapRateLine, column, 1};
  }
  table[next++] = {kGrowthInitial, kGrowthValueLine, kHeadlineColumn, 1};
  table[next++] = {kGrowthAverage, kGrowthRateLine, kHeadlineColumn, 1};
  table[next++] = {kCapRateAverage, kCapRateLine, kHeadlineColumn, 1};
  table[next++] = {kShowGrowthRates, kGrowthRateLine, 0, 1};
  table[next++] = {kShowCapRates, kCapRateLine, 0, 1};
  return table;
}();
static_assert(PlacesEachCellOnce(kGrowthPlacements, kGrowthCellCount));

void GrowthLayout(DialogState& state, const DialogEnv&) {
  AddRuns(state, kGrowthCells);
  state.PlaceCells(kGrowthPlacements);
  state.yearWindow = true;
  state.focus = kGrowthRates;
  state.help =
      "Type the capital growth rate of a year to apply it from that year on, or the average to apply it to "
      "every year. A capitalization rate (net rent as a percentage of the value) sets the value at the start "
      "of its year and the growth that leads there. Choose which of the two rows the spreadsheet shows.";
}

void GrowthInit(DialogState& state, DialogEnv& env) {
  const AnalysisModel& m = env.model;
  for (YearIndex y = 0; y <= kLastYear; ++y) {
    V(state, y) = m.inv(InvRow::PropertyValue, y);
    G(state, y) = m.inv(InvRow::CapitalGrowth, y);
    C(state, y) = m.proj(ProjRow::CapitalisationRate, y);
  }
  SetFirstWindow(state);
  state.values[At(kShowGrowthRates)] = 1.0 - state.values[At(kShowCapRates)];
  ShowGrowth(state, m);
}

void GrowthChange(DialogState& state, DialogEnv& env, int index) {
  const AnalysisModel& m = env.model;
  const double typed = state.values[At(index)];
  if (index >= kGrowthYears && index < kGrowthYears + kWindowColumns) {
    KeepWindowYear(state, index);
  } else if (index >= kGrowthRates && index < kGrowthRates + kWindowColumns) {
    // A rate typed for a year holds from that year on.
    for (YearIndex k = WindowYear(state, index - kGrowthRates); k <= kLastYear; ++k) G(state, k) = typed;
  } else if (index == kGrowthAverage) {
    for (YearIndex k = 0; k <= kLastYear; ++k) G(state, k) = typed;
  } else if ((index >= kCapRates && index < kCapRates + kWindowColumns) || index == kCapRateAverage) {
    const bool average = index == kCapRateAverage;
    if (!(typed > kLowestCapitalisationRate)) {
      // No value follows from a yield of nothing: the rate is refused and the one
      // the dialog showed is kept.
      env.messages().show(MessageKind::Information, "Rate too low//");
    } else {
      SetCapitalisationRate(state, m, average ? 1 : WindowYear(state, index - kCapRates), typed);
      if (average) C(state, 0) = typed;
    }
  }
  RebuildGrowthSeries(state, m);
  ShowGrowth(state, m);
}

void GrowthApply(DialogState& state, DialogEnv& env) {
  AnalysisModel& m = env.model;
  // A new initial value is a new price, with everything that follows from it.
  if (WritePlace(m, ModelPlace::Of(InvRow::PropertyValue, 0), V(state, 0))) {
    ++state.changeCount;
    ApplyPriceChange(m);
  }
  for (YearIndex y = 0; y <= kLastYear; ++y) {
    Put(state, m, ModelPlace::Of(InvRow::CapitalGrowth, y), G(state, y));
    Put(state, m, ModelPlace::Of(ProjRow::CapitalisationRate, y), C(state, y));
  }
  m.checkListTick(CheckListTick::CapitalGrowthRate) = 1;
}

// ---------------------------------------------------------------------------
// Inflation Rate (9)

enum InflationCell : int {
  kInflationYears = 0,  // 0-4
  kCpiRates = 5,        // 5-9
  kCpiAverage = 10,
  kOwnRates = 11,       // 11-14: rents, rental expenses, taxable income, living expenses
  kIndexed = 15,        // 15-18
  kLinked = 19,         // 19-22
  kFromYear = 23,       // 23-26
};
constexpr int kIndexedVariables = 4;

/// The four variables that can follow the CPI, in the order of the dialog's rows.
struct IndexedVariable {
  ProjRow rate;             // its own rate row
  OptionSlot followsCpi;    // on: the rate row is a copy of the CPI
  OptionSlot notIndexed;    // on: the amounts stay as entered
  OptionSlot indexFrom;     // the first year indexed
};
constexpr std::array<IndexedVariable, kIndexedVariables> kFollowers = {{
    {ProjRow::RentGrowth, OptionSlot::RentGrowthFollowsCpi, OptionSlot::RentsNotIndexed, OptionSlot::RentIndexFrom},
    {ProjRow::RentalExpenseInflation, OptionSlot::ExpenseInflationFollowsCpi, OptionSlot::ExpensesNotIndexed,
     OptionSlot::ExpensesIndexFrom},
    {ProjRow::IncomeGrowth, OptionSlot::IncomeGrowthFollowsCpi, OptionSlot::IncomesNotIndexed,
     OptionSlot::IncomesIndexFrom},
    {ProjRow::LivingExpenseInflation, OptionSlot::LivingInflationFollowsCpi, OptionSlot::LivingNotIndexed,
     OptionSlot::LivingIndexFrom},
}};

constexpr std::array<CellRun, 19> kInflationCells = {{
    {kWindowColumns, "0yr", CellRole::Output, ""},
    {kWindowColumns, "0.00%", CellRole::Input, "CPI Rate:"},
    {1, "0.00%", CellRole::Input, "Average", ModelPlace::Of(InvRow::Cpi, 0)},
    {1, "0.00%", CellRole::Input, "", ModelPlace::Of(ProjRow::RentGrowth, 0)},
    {1, "0.00%", CellRole::Input, "", ModelPlace::Of(ProjRow::RentalExpenseInflation, 0)},
    {1, "0.00%", CellRole::Input, "", ModelPlace::Of(ProjRow::IncomeGrowth, 0)},
    {1, "0.00%", CellRole::Input, "", ModelPlace::Of(ProjRow::LivingExpenseInflation, 0)},
    {1, "*", CellRole::Input, "Rental income"},
    {1, "*", CellRole::Input, "Rental expenses"},
    {1, "*", CellRole::Input, "Taxable income"},
    {1, "*", CellRole::Input, "Living expenses"},
    {1, "*", CellRole::Input, "", ModelPlace::Of(OptionSlot::RentGrowthFollowsCpi)},
    {1, "*", CellRole::Input, "", ModelPlace::Of(OptionSlot::ExpenseInflationFollowsCpi)},
    {1, "*", CellRole::Input, "", ModelPlace::Of(OptionSlot::IncomeGrowthFollowsCpi)},
    {1, "*", CellRole::Input, "", ModelPlace::Of(OptionSlot::LivingInflationFollowsCpi)},
    {1, "0yr", CellRole::Input, "", ModelPlace::Of(OptionSlot::RentIndexFrom)},
    {1, "0yr", CellRole::Input, "", ModelPlace::Of(OptionSlot::ExpensesIndexFrom)},
    {1, "0yr", CellRole::Input, "", ModelPlace::Of(OptionSlot::IncomesIndexFrom)},
    {1, "0yr", CellRole::Input, "", ModelPlace::Of(OptionSlot::LivingIndexFrom)},
}};

// A typed from-year above this is a calendar year when calendar years are shown.
constexpr double kLargestYearNumber = 40.0;
// The check-list rates the inflation dialog ticks.
constexpr std::array<CheckListTick, 3> kInflationTicks = {
    CheckListTick::InflationRate, CheckListTick::RentalIncomeRate, CheckListTick::LivingExpensesRate};

// The grid: the five years under their headings in columns 1-5 with the CPI below
// and its average at the end of the line; then one line per variable: whether it is
// indexed (named by its check box), its own rate, whether it follows the CPI, and the
// year it is indexed from.
constexpr int kInflationYearLine = 0;
constexpr int kCpiLine = 1;
constexpr int kFirstVariableLine = 2;
enum VariableColumn : int { kIndexedColumn, kOwnRateColumn, kLinkedColumn, kFromYearColumn };

constexpr auto kInflationPlacements = [] {
  std::array<CellPlacement, 2 * kWindowColumns + 1 + 4 * kIndexedVariables> table{};
  std::size_t next = 0;
  for (int k = 0; k < kWindowColumns; ++k) {
    table[next++] = {kInflationYears + k, kInflationYearLine, kFirstYearColumn + k, 1};
    table[next++] = {kCpiRates + k, kCpiLine, kFirstYearColumn + k, 1};
  }
  table[next++] = {kCpiAverage, kCpiLine, kHeadlineColumn, 1};
  for (int k = 0; k < kIndexedVariables; ++k) {
    const int line = kFirstVariableLine + k;
    table[next++] = {kIndexed + k, line, kIndexedColumn, 1};
    table[next++] = {kOwnRates + k, line, kOwnRateColumn, 1};
    table[next++] = {kLinked + k, line, kLinkedColumn, 1};
    table[next++] = {kFromYear + k, line, kFromYearColumn, 1};
  }
  return table;
}();
static_assert(PlacesEachCellOnce(kInflationPlacements, kFromYear + kIndexedVariables));

void InflationLayout(DialogState& state, const DialogEnv&) {
  AddRuns(state, kInflationCells);
  state.PlaceCells(kInflationPlacements);
  state.yearWindow = true;
  state.focus = kCpiRates;
  state.help =
      "Type the CPI of a year to apply it from that year on, or the average to apply it to every year. For "
      "each variable choose whether it is indexed at all, whether it follows the CPI or a rate of its own, "
      "and the year from which it is indexed.";
}

/// Writes what follows from the CPI: its headline over the horizon, and the rate rows
/// of the variables linked to it. Then shows the model's figures.
void FollowCpi(DialogState& state, AnalysisModel& m) {
  YearSeries cpi = m.inv(InvRow::Cpi);
  AverageRate(cpi, m.horizon());
  Put(state, m, ModelPlace::Of(InvRow::Cpi, 0), cpi[0]);
  for (const IndexedVariable& v : kFollowers) {
    if (!m.isOn(v.followsCpi)) continue;
    for (YearIndex y = 0; y <= kLastYear; ++y) Put(state, m, ModelPlace::Of(v.rate, y), m.inv(InvRow::Cpi, y));
  }
  for (int column = 0; column < kWindowColumns; ++column)
    state.values[At(kCpiRates + column)] = m.inv(InvRow::Cpi, WindowYear(state, column));
  state.values[At(kCpiAverage)] = m.inv(InvRow::Cpi, 0);
  for (int k = 0; k < kIndexedVariables; ++k) {
    const IndexedVariable& v = kFollowers[At(k)];
    state.values[At(kOwnRates + k)] = m.proj(v.rate, 0);
    state.values[At(kLinked + k)] = m.option(v.followsCpi);
    state.values[At(kFromYear + k)] = m.option(v.indexFrom);
  }
}

void InflationInit(DialogState& state, DialogEnv& env) {
  SetFirstWindow(state);
  for (int k = 0; k < kIndexedVariables; ++k)
    state.values[At(kIndexed + k)] = env.model.isOn(kFollowers[At(k)].notIndexed) ? 0.0 : 1.0;
  // Showing only: opening the dialog changes nothing.
  AnalysisModel& m = env.model;
  for (int column = 0; column < kWindowColumns; ++column)
    state.values[At(kCpiRates + column)] = m.inv(InvRow::Cpi, WindowYear(state, column));
}

void InflationChange(DialogState& state, DialogEnv& env, int index) {
  AnalysisModel& m = env.model;
  const double typed = state.values[At(index)];
  if (index >= kInflationYears && index < kInflationYears + kWindowColumns) {
    KeepWindowYear(state, index);
  } else if (index >= kCpiRates && index < kCpiRates + kWindowColumns) {
    for (YearIndex y = WindowYear(state, index - kCpiRates); y <= kLastYear; ++y)
      Put(state, m, ModelPlace::Of(InvRow::Cpi, y), typed);
  } else if (index == kCpiAverage) {
    for (YearIndex y = 0; y <= kLastYear; ++y) Put(state, m, ModelPlace::Of(InvRow::Cpi, y), typed);
  } else if (index >= kOwnRates && index < kOwnRates + kIndexedVariables) {
    // A rate of its own unlinks the variable from the CPI.
    const IndexedVariable& v = kFollowers[At(index - kOwnRates)];
    Put(state, m, ModelPlace::Of(v.followsCpi), 0);
    for (YearIndex y = 0; y <= kLastYear; ++y) Put(state, m, ModelPlace::Of(v.rate, y), typed);
  } else if (index >= kLinked && index < kLinked + kIndexedVariables) {
    // Linking again indexes the variable from the first year.
    const IndexedVariable& v = kFollowers[At(index - kLinked)];
    Put(state, m, ModelPlace::Of(v.followsCpi), typed);
    Put(state, m, ModelPlace::Of(v.indexFrom), 1);
  } else if (index >= kFromYear && index < kFromYear + kIndexedVariables) {
    const IndexedVariable& v = kFollowers[At(index - kFromYear)];
    double year = typed;
    if (env.settings().yearDisplay == YearDisplay::Calendar && year > kLargestYearNumber)
      year -= m.inv(InvRow::EndOfYear, 0);
    year = std::isfinite(year) ? std::clamp(nearest(year), 1.0, static_cast<double>(kLastYear)) : 1.0;
    Put(state, m, ModelPlace::Of(v.indexFrom), year);
  }
  FollowCpi(state, m);
}

void InflationApply(DialogState& state, DialogEnv& env) {
  for (int k = 0; k < kIndexedVariables; ++k) {
    const bool indexed = IsTicked(state.values[At(kIndexed + k)]);
    Put(state, env.model, ModelPlace::Of(kFollowers[At(k)].notIndexed), indexed ? 0.0 : 1.0);
  }
  for (CheckListTick tick : kInflationTicks) env.model.checkListTick(tick) = 1;
}

}  // namespace

const DialogDescription kDialogGrowth{8, GrowthLayout, GrowthInit, GrowthChange, GrowthApply};
const DialogDescription kDialogInflation{9,       InflationLayout, InflationInit, InflationChange,
                                         InflationApply, nullptr,   true};

}  // namespace vrx
