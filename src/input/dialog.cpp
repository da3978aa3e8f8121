/*
 * Binds the cells of a grid dialog to places in an AnalysisModel and runs each dialog's four
 * routines from its description. Numeric and text places are read and written through
 * range-checked accessors, and a write reports whether the place actually changed. A DialogState
 * keeps per-cell vectors (cells, places, groups, labels, spots) that AddCell grows together, plus
 * a fixed values array indexed by cell. DialogLayout resets the state and sets the variable that
 * Inithelp, Changehelp and DoOKhelp later use to find the description. Each of those runs its
 * generic step before calling the description's hook.
 */
#include "input/dialog.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "input/dialog_routines.h"

namespace vrx {
namespace {

// Turns an int index into a container index; callers check the range first, through PlaceExists or
// HasCell.
constexpr std::size_t At(int index) { return static_cast<std::size_t>(index); }

/// The number of entries of each kind of place (0 for None).
int PlaceCount(PlaceKind kind) {
  // The upper bound of a place's index. The three chattel kinds share one count, and ColumnYear
  // takes its count from the array's own length.
  switch (kind) {
    case PlaceKind::None: return 0;
    case PlaceKind::Scalar: return static_cast<int>(ScalarSlot::Count);
    case PlaceKind::Option: return static_cast<int>(OptionSlot::Count);
    case PlaceKind::Investment: return static_cast<int>(InvRow::Count);
    case PlaceKind::Projection: return static_cast<int>(ProjRow::Count);
    case PlaceKind::HomeLoan: return static_cast<int>(HomeLoanSlot::Count);
    case PlaceKind::ChattelValue:
    case PlaceKind::ChattelRate:
    case PlaceKind::LoanCostByAmount: return kChattelItems;
    case PlaceKind::LoanPeriod: return kLoanPeriodSettings;
    case PlaceKind::ColumnYear: return static_cast<int>(std::tuple_size_v<decltype(AnalysisModel::columnYears)>);
    case PlaceKind::Horizon: return 1;
    case PlaceKind::Text: return static_cast<int>(TextSlot::Count);
    case PlaceKind::Name: return static_cast<int>(NameSlot::Count);
  }
  return 0;
}

// Only these two kinds use `year` as a second index into their table.
bool HasYear(PlaceKind kind) { return kind == PlaceKind::Investment || kind == PlaceKind::Projection; }

/// The whole-number place a figure goes to, or null for the others.
int16_t* WholeNumberAt(AnalysisModel& model, const ModelPlace& place) {
  // Covers the places stored as int16_t. It returns null for every other kind, so callers try it
  // before FigureAt.
  switch (place.kind) {
    case PlaceKind::Option: return &model.modelOptions[At(place.index)];
    case PlaceKind::LoanPeriod: return &model.loanPeriods[At(place.index)];
    case PlaceKind::LoanCostByAmount: return &model.loanCostByAmount[At(place.index)];
    case PlaceKind::ColumnYear: return &model.columnYears[At(place.index)];
    case PlaceKind::Horizon: return &model.horizonYear;
    default: return nullptr;
  }
}

/// The figure place of the others, or null.
double* FigureAt(AnalysisModel& model, const ModelPlace& place) {
  switch (place.kind) {
    case PlaceKind::Scalar: return &model.modelScalars[At(place.index)];
    case PlaceKind::Investment: return &model.investmentTable[At(place.index)][At(place.year)];
    case PlaceKind::Projection: return &model.projectionTable[At(place.index)][At(place.year)];
    case PlaceKind::HomeLoan: return &model.homeLoanRecord[At(place.index)];
    case PlaceKind::ChattelValue: return &model.chattelValues[At(place.index)];
    case PlaceKind::ChattelRate: return &model.chattelRates[At(place.index)];
    default: return nullptr;
  }
}

// Text and Name places are the only ones backed by strings.
std::string* TextAt(AnalysisModel& model, const ModelPlace& place) {
  if (place.kind == PlaceKind::Text) return &model.analysisTexts[At(place.index)];
  if (place.kind == PlaceKind::Name) return &model.itemNames[At(place.index)];
  return nullptr;
}

// A None place is a working value of the dialog, and an out-of-range place is treated the same
// way, so reading and applying skip both.
bool IsBound(const ModelPlace& place) { return place.kind != PlaceKind::None && PlaceExists(place); }

void ReportNoLayout(const DialogEnv& env) { env.messages().show(MessageKind::Error, kNoDialogLayout); }

}  // namespace

// A kind without years must have year 0. For example, a Scalar place with year 1 does not exist,
// while an Investment place with year 40 does.
bool PlaceExists(const ModelPlace& place) {
  if (place.kind == PlaceKind::None) return true;
  if (place.index < 0 || place.index >= PlaceCount(place.kind)) return false;
  if (HasYear(place.kind)) return place.year >= 0 && place.year < kYearCount;
  return place.year == 0;
}

bool IsTextPlace(const ModelPlace& place) { return place.kind == PlaceKind::Text || place.kind == PlaceKind::Name; }

bool IsWholeNumberPlace(const ModelPlace& place) {
  switch (place.kind) {
    case PlaceKind::Option:
    case PlaceKind::LoanPeriod:
    case PlaceKind::LoanCostByAmount:
    case PlaceKind::ColumnYear:
    case PlaceKind::Horizon: return true;
    default: return false;
  }
}

// Whole-number places are tried first and widened to double; anything else that is not a figure
// reads as 0.
double ReadPlace(const AnalysisModel& model, const ModelPlace& place) {
  if (place.kind == PlaceKind::None || IsTextPlace(place) || !PlaceExists(place)) return 0;
  // The accessors are shared with the writer; reading never changes the model.
  auto& writable = const_cast<AnalysisModel&>(model);
  if (const int16_t* whole = WholeNumberAt(writable, place)) return *whole;
  if (const double* figure = FigureAt(writable, place)) return *figure;
  return 0;
}

// A NaN figure is never written, so an unread or blank entry cannot reach the model.
bool WritePlace(AnalysisModel& model, const ModelPlace& place, double value) {
  if (place.kind == PlaceKind::None || IsTextPlace(place) || !PlaceExists(place) || std::isnan(value)) return false;
  if (int16_t* whole = WholeNumberAt(model, place)) {
    // The stored width is 16 bits: a figure beyond it is held at its end rather
    // than wrapped round to a different number.
    const double rounded = std::clamp(RoundHalfUp(value), -32768.0, 32767.0);
    const auto stored = static_cast<int16_t>(rounded);
    // Returning false for an unchanged value keeps changeCount to real changes. For example, 2.4
    // written over a stored 2 rounds to 2 and is not a change.
    if (stored == *whole) return false;
    *whole = stored;
    return true;
  }
  if (double* figure = FigureAt(model, place)) {
    // A difference at or within the tolerance counts as unchanged. For example, 1.000005 against a
    // stored 1.0 differs by 0.000005 and is not written.
    if (!(std::fabs(*figure - value) > kDialogWriteTolerance)) return false;
    *figure = value;
    return true;
  }
  return false;
}

std::string ReadTextPlace(const AnalysisModel& model, const ModelPlace& place) {
  if (!IsTextPlace(place) || !PlaceExists(place)) return {};
  return *TextAt(const_cast<AnalysisModel&>(model), place);
}

// An identical text is left alone and reported as unchanged, the same way as figures.
bool WriteTextPlace(AnalysisModel& model, const ModelPlace& place, std::string_view text) {
  if (!IsTextPlace(place) || !PlaceExists(place)) return false;
  std::string* stored = TextAt(model, place);
  if (*stored == text) return false;
  stored->assign(text);
  return true;
}

// Inputs are counted before the limit check, so a layout that asks for too many edit cells is
// still reported even though the extra cells are refused. A "*" code is a check cell and is not
// counted as an input.
int DialogState::AddCell(const DialogCellSpec& described) {
  const bool input = described.role == CellRole::Input && !described.format.starts_with('*');
  if (input) ++requestedInputs;
  if (cellCount() >= kMaxDialogCells) {
    ++refusedCells;
    return -1;
  }
  CCell cell;
  // An empty code in a description means a text cell, as "a" does.
  SetFormat(cell, described.format.empty() ? std::string_view("a") : described.format, described.role, described.font, described.label);
  // Applied after SetFormat because SetFormat always makes the cell visible.
  cell.hidden = described.hidden;
  cells.push_back(std::move(cell));
  places.push_back(described.place);
  groups.push_back(described.group);
  labels.push_back(described.label);
  // Every per-cell vector grows by one here, so an index stays valid in all of them; `values` is
  // fixed-size and not grown.
  spots.emplace_back();
  return cellCount() - 1;
}

// A placement is skipped when its cell is not in the dialog or its line or column is negative. A
// span below 1 is raised to 1.
void DialogState::PlaceCells(std::span<const CellPlacement> placements) {
  for (const CellPlacement& p : placements) {
    if (!HasCell(p.cell) || p.line < 0 || p.column < 0) continue;
    spots[static_cast<std::size_t>(p.cell)] = CellSpot{p.line, p.column, std::max(1, p.span)};
  }
}

bool DialogState::HasPlacedCells() const {
  return std::any_of(spots.begin(), spots.end(), [](const CellSpot& spot) { return spot.line >= 0; });
}

// The end-of-year row of the investment table at year 0 holds the calendar year that the year
// formats count from.
double PurchaseYearOf(const AnalysisModel& model) { return model.inv(InvRow::EndOfYear, 0); }

// Unbound cells keep whatever their value or text already is.
void ReadBoundPlaces(DialogState& state, const AnalysisModel& model) {
  for (int i = 0; i < state.cellCount(); ++i) {
    const ModelPlace& place = state.places[At(i)];
    if (!IsBound(place)) continue;
    if (IsTextPlace(place)) {
      state.cells[At(i)].text = ReadTextPlace(model, place);
    } else {
      state.values[At(i)] = ReadPlace(model, place);
    }
  }
}

void ShowValues(DialogState& state, const AppSettings& settings, double purchaseYear) {
  for (int i = 0; i < state.cellCount(); ++i) {
    // SetValue leaves text cells and hidden cells as they are and ticks a check
    // cell from IsTicked.
    SetValue(state.cells[At(i)], state.values[At(i)], settings, purchaseYear);
  }
}

// The state is replaced wholesale before the layout runs, so nothing from a previously open dialog
// survives.
bool LayoutDescribed(const DialogDescription& dialog, std::string caption, DialogState& state,
                     const DialogEnv& env) {
  if (dialog.layout == nullptr) {
    ReportNoLayout(env);
    return false;
  }
  state = DialogState{};
  state.variable = dialog.variable;
  state.caption = std::move(caption);
  state.templateId = DialogTemplate(dialog.variable, env.model.country);
  dialog.layout(state, env);

  // The report does not stop the dialog from opening.
  if (state.requestedInputs > kMaxDialogCells) {
    env.messages().show(MessageKind::Error, kEditCellsExceeded);
  }
  // The tax benefits dialog's first field is the investor's own; other entities
  // see it but cannot change it.
  constexpr int kTaxBenefits = 30;
  if (dialog.variable == kTaxBenefits && env.model.entity() != Entity::Investor) {
    for (CCell& cell : state.cells) {
      if (!cell.readOnly && !(cell.formatFlags & FMT_CHECK)) {
        cell.readOnly = true;
        break;
      }
    }
  }
  // The default focus is the first visible editable cell. It stays -1 when the dialog has no such
  // cell.
  if (!state.HasCell(state.focus)) {
    state.focus = -1;
    for (int i = 0; i < state.cellCount(); ++i) {
      const CCell& cell = state.cells[At(i)];
      if (!cell.readOnly && !cell.hidden) {
        state.focus = i;
        break;
      }
    }
  }
  return true;
}

void InitDescribed(const DialogDescription& dialog, DialogState& state, DialogEnv& env) {
  ReadBoundPlaces(state, env.model);
  if (dialog.init != nullptr) dialog.init(state, env);
}

// Only a ticked check cell in a non-zero group clears its group, and only the values change;
// ShowValues updates the ticks. For example, with cells 4, 5 and 6 in group 2, ticking 5 sets
// values 4 and 6 to 0.
void ChangeDescribed(const DialogDescription& dialog, DialogState& state, DialogEnv& env, int index) {
  if (state.IsCheckCell(index) && IsTicked(state.values[At(index)])) {
    const int group = state.groups[At(index)];
    if (group != 0) {
      for (int i = 0; i < state.cellCount(); ++i) {
        if (i != index && state.groups[At(i)] == group && state.IsCheckCell(i)) state.values[At(i)] = 0;
      }
    }
  }
  if (dialog.change != nullptr) dialog.change(state, env, index);
}

// Bound places are written before the apply hook runs, so the hook sees the model with those
// writes and can add its own to changeCount.
void ApplyDescribed(const DialogDescription& dialog, DialogState& state, DialogEnv& env) {
  for (int i = 0; i < state.cellCount(); ++i) {
    const ModelPlace& place = state.places[At(i)];
    // A display-only cell shows the model; only what the user can change goes back.
    if (!IsBound(place) || state.cells[At(i)].readOnly) continue;
    const bool written = IsTextPlace(place) ? WriteTextPlace(env.model, place, state.cells[At(i)].text)
                                            : WritePlace(env.model, place, state.values[At(i)]);
    if (written) ++state.changeCount;
  }
  if (dialog.apply != nullptr) dialog.apply(state, env);
}

bool DialogLayout(int number, DialogState& state, const DialogEnv& env) {
  const DialogDescription* dialog = FindDialog(number);
  if (dialog == nullptr) {
    ReportNoLayout(env);
    return false;
  }
  return LayoutDescribed(*dialog, DialogCaption(number, env.model.country), state, env);
}

// Looks the dialog up by state.variable, so it must follow a successful DialogLayout on the same
// state.
bool Inithelp(DialogState& state, DialogEnv& env) {
  const DialogDescription* dialog = FindDialog(state.variable);
  if (dialog == nullptr) {
    env.messages().show(MessageKind::Error, kNoIdInInithelp);
    return false;
  }
  InitDescribed(*dialog, state, env);
  return true;
}

// An unknown number is ignored here with no message, unlike the other three routines.
void Changehelp(DialogState& state, DialogEnv& env, int index) {
  if (const DialogDescription* dialog = FindDialog(state.variable)) ChangeDescribed(*dialog, state, env, index);
}

// Like Inithelp, this relies on the variable that DialogLayout stored.
bool DoOKhelp(DialogState& state, DialogEnv& env) {
  const DialogDescription* dialog = FindDialog(state.variable);
  if (dialog == nullptr) {
    env.messages().show(MessageKind::Error, kNoIdInDoOKhelp);
    return false;
  }
  ApplyDescribed(*dialog, state, env);
  return true;
}

}  // namespace vrx
