// "Depreciation of Fittings" (chattels outside Australia): the nine fittings items
// with their values and rates or effective lives, the method, the link of the
// fittings value to the price, and the depreciation of each item over a five-year
// window. Values and rates go into the model as they are typed, and so does the
// schedule, which is the projection's own (ComputeFittingsSchedule); Cancel puts the
// document back as it was.
#include "input/dialog.h"
#include "input/dialog_cell_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "projection/depreciation.h"

namespace vrx {
namespace {

constexpr std::size_t At(int index) { return static_cast<std::size_t>(index); }

using dialog_table::AddRuns;
using dialog_table::CellRun;
using dialog_table::PlacesEachCellOnce;
using dialog_table::Put;

constexpr int kWindowColumns = kWindowYears;

enum FittingsCell : int {
  kYears = 0,           // 0-4
  kItemYears = 5,       // 5-49: item i, window column k at 5 + 5i + k
  kNames = 50,          // 50-58
  kValues = 59,         // 59-67
  kRates = 68,          // 68-76: rates in %, or effective lives in years
  kTotalValue = 77,     // row 17 [0]
  kYearTotals = 78,     // 78-82: row 17 of the window years
  kDiminishingValue = 83,
  kPrimeCost = 84,
  kAnnualClaim = 85,
  kLinkToPrice = 86,
  kEffectiveLives = 87,
  kRateHeading = 88,
  kPoolNote = 89,
  // Hidden values beyond the cells.
  kDvMultiplier = 100,     // scalar 218
  kDefaultSharePct = 101,  // scalar 24
  kStoredPoolRate = 102,   // the pool's rate to restore when the lives are switched off
};

constexpr int kMethodGroup = 1;
constexpr int kPool = static_cast<int>(FittingsItem::LowValuePool);
constexpr int kGeneralFittings = static_cast<int>(FittingsItem::GeneralFittings);
constexpr int kFurniture = static_cast<int>(FittingsItem::FurniturePackage);

constexpr ModelPlace kRow17Total = ModelPlace::Of(InvRow::FittingsDepreciation, 0);
constexpr ModelPlace ValueOf(int item) { return {PlaceKind::ChattelValue, item, 0}; }
constexpr ModelPlace RateOf(int item) { return {PlaceKind::ChattelRate, item, 0}; }

// The formats of the rate column: a rate in % to two decimals, or a life in years to
// one decimal.
constexpr std::string_view kRateFormat = "0.00%";
constexpr std::string_view kLifeFormat = "0.0";
constexpr std::string_view kRateHeadingRates = "Rate";
constexpr std::string_view kRateHeadingLives = "Life (yrs)";
constexpr std::string_view kPoolNoteText = "* Low-value pool rate halved in year 1";
constexpr std::string_view kPoolName = "Low-value pool";
constexpr std::string_view kImpossible = "Impossible!";

// The pool's effective life and the rate that turns it into a yearly rate (150 / life).
constexpr double kPoolLife = 4;
constexpr Percent kPoolRateTimesLife = 150;
constexpr Percent kPrimeCostBasis = 100;
constexpr Percent kHighestRate = 100;
constexpr double kShortestLife = 1;
// A link check at or below this is off.
constexpr double kLinkedFrom = 0.01;

constexpr std::array<CellRun, 16> kFittingsCells = {{
    {kWindowColumns, "0y", CellRole::Output, ""},
    {kChattelItems * kWindowColumns, "#,m", CellRole::Output, ""},
    // The furniture package's name and value belong to the property value dialog;
    // they are shown here but not typed.
    {1, "a", CellRole::Output, "", ModelPlace::Of(NameSlot::FittingsFirst)},
    {kChattelItems - 1, "a", CellRole::Input, "", ModelPlace::Of(NameSlot::FittingsFirst, 1)},
    {1, "#,m", CellRole::Output, "Value", ValueOf(0)},
    {kChattelItems - 1, "#,m", CellRole::Input, "Value", ValueOf(1)},
    {kChattelItems, kRateFormat, CellRole::Input, "Rate", RateOf(0)},
    {1, "#,m", CellRole::Input, "Total", kRow17Total},
    {kWindowColumns, "#,m", CellRole::Input, ""},
    {1, "*", CellRole::Input, "Diminishing value", {}, kMethodGroup},
    {1, "*", CellRole::Input, "Prime cost", {}, kMethodGroup},
    {1, "*", CellRole::Input, "Annual claim", ModelPlace::Of(OptionSlot::FittingsEntered), kMethodGroup},
    {1, "*", CellRole::Input, "Link value to property price"},
    {1, "*", CellRole::Input, "", ModelPlace::Of(OptionSlot::FittingsEffectiveLife)},
    {1, "a", CellRole::Output, kRateHeadingRates},
    {1, "a", CellRole::Output, ""},  // the pool note
}};

using dialog_table::Ticked;
using dialog_table::Value;
bool Lives(const DialogState& s) { return Ticked(s, kEffectiveLives); }

/// The percentage that a life divides into a yearly rate: 100 on prime cost, else the
/// diminishing-value multiplier.
Percent RateBasis(const DialogState& s) {
  return Ticked(s, kPrimeCost) ? kPrimeCostBasis : s.values[At(kDvMultiplier)];
}

YearIndex WindowYear(const DialogState& s, int column) {
  const double year = s.values[At(column)];
  if (!(year >= 1.0 && year <= kLastYear)) return column + 1;
  return static_cast<YearIndex>(nearest(year));
}

void SelectAnnualClaim(DialogState& s) {
  Value(s, kDiminishingValue) = 0;
  Value(s, kPrimeCost) = 0;
  Value(s, kAnnualClaim) = 1;
  Value(s, kLinkToPrice) = 0;
}

/// The heading, the note and the formats of the rate column follow the rules in use.
void ShowRateColumn(DialogState& s) {
  const bool lives = Lives(s);
  s.cells[At(kRateHeading)].text = lives ? kRateHeadingLives : kRateHeadingRates;
  s.cells[At(kPoolNote)].text = lives ? kPoolNoteText : "";
  const FormatFlags flags = ParseFormatCode(lives ? kLifeFormat : kRateFormat);
  for (int i = 0; i < kChattelItems; ++i) s.cells[At(kRates + i)].formatFlags = flags;
}

/// The schedule of every change: the linked value, the items' depreciation into
/// row 17 and the first-year slots, and the window's figures.
void ComputeSchedule(DialogState& s, AnalysisModel& m) {
  for (int cell = kItemYears; cell < kItemYears + kChattelItems * kWindowColumns; ++cell) Value(s, cell) = 0;
  YearSeries& row17 = m.inv(InvRow::FittingsDepreciation);
  if (Ticked(s, kAnnualClaim)) {
    // Typed by hand: the row stays as typed, and only the furniture keeps a value of
    // its own; what is claimed beyond it becomes the general fittings on OK.
    for (int i = kGeneralFittings; i < kChattelItems; ++i) Value(s, kValues + i) = 0;
  } else {
    if (Value(s, kLinkToPrice) > kLinkedFrom) {
      // The fittings are the default share of the price, half in the pool under lives.
      const Money linked = Value(s, kDefaultSharePct) * m.scalar(ScalarSlot::PurchasePrice) / 100.0;
      for (int i = kGeneralFittings; i < kChattelItems; ++i) Value(s, kValues + i) = 0;
      if (Lives(s)) {
        Value(s, kValues + kGeneralFittings) = linked / 2;
        Value(s, kValues + kPool) = linked / 2;
      } else {
        Value(s, kValues + kGeneralFittings) = linked;
      }
      for (int i = kGeneralFittings; i < kChattelItems; ++i) Put(s, m, ValueOf(i), Value(s, kValues + i));
    }
    std::array<Money, kChattelItems> values{};
    std::array<double, kChattelItems> figures{};
    for (int i = 0; i < kChattelItems; ++i) {
      values[At(i)] = Value(s, kValues + i);
      figures[At(i)] = Value(s, kRates + i);
    }
    const FittingsRules rules{Lives(s) ? FittingsFigures::EffectiveLives : FittingsFigures::Rates,
                              Ticked(s, kPrimeCost) ? WriteOffMethod::PrimeCost : WriteOffMethod::DiminishingValue,
                              Value(s, kDvMultiplier)};
    const FittingsSchedule schedule = ComputeFittingsSchedule(values, figures, rules);
    for (YearIndex y = 0; y <= kLastYear; ++y)
      Put(s, m, ModelPlace::Of(InvRow::FittingsDepreciation, y), schedule.total[At(y)]);
    for (int i = 0; i < kChattelItems; ++i) {
      Put(s, m, ModelPlace::Of(ScalarSlot::FittingsYear1First, i), schedule.firstYear(i));
      for (int k = 0; k < kWindowColumns; ++k)
        Value(s, kItemYears + kWindowColumns * i + k) = schedule.byItem[At(i)][At(WindowYear(s, k))];
    }
  }
  for (int k = 0; k < kWindowColumns; ++k) Value(s, kYearTotals + k) = row17[At(WindowYear(s, k))];
  Value(s, kTotalValue) = row17[0];
  ShowRateColumn(s);
}

/// Switching the lives on or off turns each item's figure into the other kind: a
/// life is the rate basis over the rate, and a rate the basis over the life. The pool
/// gets its own life, or back the rate and the name it had.
void SwitchFigures(DialogState& s, const DialogEnv& env) {
  const Percent basis = RateBasis(s);
  for (int i = 0; i < kPool; ++i) Value(s, kRates + i) = basis / std::max(kShortestLife, Value(s, kRates + i));
  if (Lives(s)) {
    Value(s, kRates + kPool) = kPoolLife;
    s.cells[At(kNames + kPool)].text = kPoolName;
  } else {
    Value(s, kRates + kPool) = Value(s, kStoredPoolRate);
    // The pool's own name is still the model's until OK writes the names.
    s.cells[At(kNames + kPool)].text = env.model.name(NameSlot::FittingsFirst, kPool);
  }
  for (int i = 0; i < kChattelItems; ++i) Put(s, env.model, RateOf(i), Value(s, kRates + i));
}

/// A typed rate above 100 % or life below a year is refused and corrected.
void CheckFigure(DialogState& s, const DialogEnv& env, int item) {
  double& figure = Value(s, kRates + item);
  if (Lives(s)) {
    if (figure < kShortestLife) {
      env.messages().show(MessageKind::Information, kImpossible);
      figure = kShortestLife;
      Value(s, kRates + kPool) = kPoolLife;
      Put(s, env.model, RateOf(kPool), kPoolLife);
    }
  } else if (figure > kHighestRate) {
    env.messages().show(MessageKind::Information, kImpossible);
    figure = kHighestRate;
  }
  Put(s, env.model, RateOf(item), figure);
}

// The grid: one line per item (its name, value and rate or life, then its
// depreciation in the five window years under their headings), the totals under
// the items, then the method's option buttons side by side and the check boxes. The
// effective-lives check box stands beside the heading of the rate column it turns
// into lives.
enum FittingsColumn : int { kNameColumn, kValueColumn, kRateColumn, kFirstYearColumn };
constexpr int kHeadingLine = 0;
constexpr int kFirstItemLine = 1;
constexpr int kTotalLine = kFirstItemLine + kChattelItems;
constexpr int kMethodLine = kTotalLine + 1;
constexpr int kLinkLine = kMethodLine + 1;
constexpr int kNoteLine = kLinkLine + 1;
constexpr int kFittingsColumns = kFirstYearColumn + kWindowColumns;

constexpr auto kFittingsPlacements = [] {
  std::array<CellPlacement, kPoolNote + 1> table{};
  std::size_t next = 0;
  for (int k = 0; k < kWindowColumns; ++k) {
    table[next++] = {kYears + k, kHeadingLine, kFirstYearColumn + k, 1};
    table[next++] = {kYearTotals + k, kTotalLine, kFirstYearColumn + k, 1};
  }
  for (int i = 0; i < kChattelItems; ++i) {
    const int line = kFirstItemLine + i;
    table[next++] = {kNames + i, line, kNameColumn, 1};
    table[next++] = {kValues + i, line, kValueColumn, 1};
    table[next++] = {kRates + i, line, kRateColumn, 1};
    for (int k = 0; k < kWindowColumns; ++k)
      table[next++] = {kItemYears + kWindowColumns * i + k, line, kFirstYearColumn + k, 1};
  }
  table[next++] = {kTotalValue, kTotalLine, kValueColumn, 1};
  table[next++] = {kEffectiveLives, kHeadingLine, kValueColumn, 1};
  table[next++] = {kRateHeading, kHeadingLine, kRateColumn, 1};
  table[next++] = {kDiminishingValue, kMethodLine, kNameColumn, 1};
  table[next++] = {kPrimeCost, kMethodLine, kValueColumn, 1};
  table[next++] = {kAnnualClaim, kMethodLine, kRateColumn, 2};
  table[next++] = {kLinkToPrice, kLinkLine, kNameColumn, kFittingsColumns};
  table[next++] = {kPoolNote, kNoteLine, kNameColumn, kFittingsColumns};
  return table;
}();
static_assert(PlacesEachCellOnce(kFittingsPlacements, kPoolNote + 1));

void FittingsLayout(DialogState& state, const DialogEnv& env) {
  AddRuns(state, kFittingsCells);
  state.PlaceCells(kFittingsPlacements);
  // The effective-life rules and their pool are Australian.
  if (env.model.country != Country::Australia) {
    state.cells[At(kEffectiveLives)].hidden = true;
    state.cells[At(kPoolNote)].hidden = true;
  }
  state.yearWindow = true;
  state.focus = kValues + 1;
  state.help =
      "Type the value and the rate (or the effective life) of each item, or tick \"Annual claim\" and type "
      "the depreciation of each year. While the value is linked to the property price, the fittings are a "
      "share of the price.";
}

void FittingsInit(DialogState& state, DialogEnv& env) {
  const AnalysisModel& m = env.model;
  if (!Ticked(state, kAnnualClaim)) {
    const bool primeCost = m.isOn(OptionSlot::FittingsPrimeCost);
    Value(state, kDiminishingValue) = primeCost ? 0 : 1;
    Value(state, kPrimeCost) = primeCost ? 1 : 0;
  }
  const double poolFigure = m.chattelRates[At(kPool)];
  Value(state, kStoredPoolRate) =
      m.isOn(OptionSlot::FittingsEffectiveLife) && poolFigure > 0 ? kPoolRateTimesLife / poolFigure : poolFigure;
  for (int k = 0; k < kWindowColumns; ++k) Value(state, kYears + k) = k + 1;
  Value(state, kLinkToPrice) = m.isOn(OptionSlot::FittingsNotLinkedToPrice) ? 0 : 1;
  Value(state, kDvMultiplier) = m.scalar(ScalarSlot::DvMultiplier);
  Value(state, kDefaultSharePct) = m.scalar(ScalarSlot::FittingsSharePct);
  state.focus = kValues + 1;
  ComputeSchedule(state, env.model);
}

void FittingsChange(DialogState& state, DialogEnv& env, int index) {
  AnalysisModel& m = env.model;
  if (index == kTotalValue) {
    Value(state, kTotalValue) = std::max(Value(state, kTotalValue), m.chattelValues[At(kFurniture)]);
    Put(state, m, kRow17Total, Value(state, kTotalValue));
    SelectAnnualClaim(state);
  } else if (index >= kYearTotals && index < kYearTotals + kWindowColumns) {
    const YearIndex year = WindowYear(state, index - kYearTotals);
    Put(state, m, ModelPlace::Of(InvRow::FittingsDepreciation, year), Value(state, index));
    SelectAnnualClaim(state);
  } else if (index == kEffectiveLives) {
    SwitchFigures(state, env);
  } else if (index >= kRates && index < kRates + kChattelItems) {
    CheckFigure(state, env, index - kRates);
    Value(state, kLinkToPrice) = 0;
  } else if (index >= kValues && index < kValues + kChattelItems) {
    Put(state, m, ValueOf(index - kValues), Value(state, index));
    Value(state, kLinkToPrice) = 0;
  }
  ComputeSchedule(state, m);
}

void FittingsApply(DialogState& state, DialogEnv& env) {
  AnalysisModel& m = env.model;
  Put(state, m, ModelPlace::Of(ScalarSlot::FittingsSharePct), Value(state, kDefaultSharePct));
  Put(state, m, ModelPlace::Of(ScalarSlot::DvMultiplier), Value(state, kDvMultiplier));
  const bool annualClaim = Ticked(state, kAnnualClaim);
  if (!annualClaim) Put(state, m, ModelPlace::Of(OptionSlot::FittingsPrimeCost), Value(state, kPrimeCost));
  Put(state, m, ModelPlace::Of(OptionSlot::FittingsNotLinkedToPrice), 1.0 - Value(state, kLinkToPrice));
  if (annualClaim) {
    // What is claimed beyond the furniture is the general fittings (half in the pool
    // under lives), so that a sale finds a value to write down.
    const Money rest = m.inv(InvRow::FittingsDepreciation, 0) - m.chattelValues[At(kFurniture)];
    if (Lives(state)) {
      Put(state, m, ValueOf(kGeneralFittings), rest / 2);
      Put(state, m, ValueOf(kPool), rest / 2);
    } else {
      Put(state, m, ValueOf(kGeneralFittings), rest);
    }
    CheckManualFittings(m, env.settings(), env.messages());
  }
  m.checkListTick(CheckListTick::FittingsDepreciation) = 1;
}

}  // namespace

const DialogDescription kDialogFittings{17,           FittingsLayout, FittingsInit, FittingsChange,
                                        FittingsApply, nullptr,        true};

}  // namespace vrx
