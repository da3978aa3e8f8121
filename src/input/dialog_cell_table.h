#pragma once
// Private to the built dialogs: a dialog's cells written as a constant table (a row
// per cell, or runs of cells alike), and the few moves on its values that many of
// them make (option pairs, a yes/no option shown as two buttons, a counted write).
// Not part of the framework's interface.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "input/dialog.h"
#include "input/number_format.h"

namespace vrx::dialog_table {

inline constexpr std::string_view kCheck = "*";
inline constexpr std::string_view kText = "a";  // a text cell (a name, a description, a label)
inline constexpr int kBold = 1;
// The number formats most dialogs share: money as typed and as shown, a rate, a count.
inline constexpr std::string_view kMoneyEntry = "0,m";
inline constexpr std::string_view kMoneyShown = ",0m";
inline constexpr std::string_view kPercent = "0.00%";
inline constexpr std::string_view kWholeNumber = "0";

/// A cell or value index as the index of the dialog's vectors and arrays.
constexpr std::size_t At(int index) { return static_cast<std::size_t>(index); }

/// One row of a dialog's cell table: what DialogCellSpec holds, as a literal.
struct CellRow {
  std::string_view format;
  CellRole role = CellRole::Input;
  int font = 0;
  std::string_view label;
  ModelPlace place{};
  int group = 0;
  bool hidden = false;
};

/// A cell the user types into.
constexpr CellRow Entry(std::string_view format, ModelPlace place, std::string_view label = {}) {
  return {format, CellRole::Input, 0, label, place, 0, false};
}
/// A figure shown only.
constexpr CellRow Shown(std::string_view format, ModelPlace place, int font = 0, std::string_view label = {}) {
  return {format, CellRole::Output, font, label, place, 0, false};
}
/// A check cell; those of one non-zero group are option buttons.
constexpr CellRow Choice(std::string_view label, int group, ModelPlace place = {}) {
  return {kCheck, CellRole::Input, 0, label, place, group, false};
}
/// A fixed text: a heading or the name of a row.
constexpr CellRow Label(std::string_view text, int font = 0) {
  return {kText, CellRole::Output, font, text, {}, 0, false};
}

inline void AddCells(DialogState& state, std::span<const CellRow> rows) {
  for (const CellRow& row : rows) {
    DialogCellSpec described;
    described.format = row.format;
    described.role = row.role;
    described.font = row.font;
    described.label = std::string(row.label);
    described.hidden = row.hidden;
    described.place = row.place;
    described.group = row.group;
    state.AddCell(described);
  }
}

/// A run of `count` cells alike; cell k of a bound run is bound to the place `k`
/// entries after `first`.
struct CellRun {
  int count = 1;
  std::string_view format;
  CellRole role = CellRole::Input;
  std::string_view label;
  ModelPlace first{};
  int group = 0;
  int font = 0;
};

inline void AddRuns(DialogState& state, std::span<const CellRun> runs) {
  for (const CellRun& run : runs) {
    for (int k = 0; k < run.count; ++k) {
      ModelPlace place = run.first;
      if (place.kind != PlaceKind::None) place.index += k;
      state.AddCell({run.format, run.role, run.font, std::string(run.label), false, place, run.group});
    }
  }
}

/// Whether a placement table gives each of the first `cells` cells exactly one place:
/// an entry left out would otherwise put cell 0 at the top left unnoticed.
constexpr bool PlacesEachCellOnce(std::span<const CellPlacement> table, int cells) {
  if (table.size() != static_cast<std::size_t>(cells)) return false;
  for (int cell = 0; cell < cells; ++cell) {
    int found = 0;
    for (const CellPlacement& p : table) found += p.cell == cell ? 1 : 0;
    if (found != 1) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The five-year window of a by-year grid: values 0-4 hold the year each column shows.

/// The year of window column `column`, kept within 1..40.
inline YearIndex WindowYear(const DialogState& state, int column) {
  const double year = state.values[static_cast<std::size_t>(column)];
  if (!(year >= 1.0 && year <= kLastYear)) return column + 1;
  return static_cast<YearIndex>(nearest(year));
}

/// A year cell moved outside 1..40 is put back to its column's first year.
inline void KeepWindowYear(DialogState& state, int index) {
  const double year = state.values[static_cast<std::size_t>(index)];
  if (!(year >= 1.0 && year <= kLastYear)) state.values[static_cast<std::size_t>(index)] = index + 1;
}

/// A by-year grid opens on years 1-5.
inline void SetFirstWindow(DialogState& state) {
  for (int k = 0; k < kWindowYears; ++k) state.values[static_cast<std::size_t>(k)] = kFirstWindowYear + k;
}

/// A line of a display dialog: a row over the five years of the window, a single
/// figure below the grid (its label in the columns before it), or a check below the
/// grid showing its own label.
enum class DisplayPlacement { ByYear, Once, Check };
struct DisplayRow {
  DisplayPlacement placement = DisplayPlacement::ByYear;
  std::string_view format;
  std::string_view label;
};

/// Lays out a display dialog: the window's years under `yearLabel`, the by-year rows
/// under them in order, then the single figures and checks, a line each. Values 0-4
/// are the years; the rows' cells follow in the order of `rows`.
void LayoutDisplayGrid(DialogState& state, std::string_view yearLabel, std::span<const DisplayRow> rows);
/// Fills the cells LayoutDisplayGrid made: `figure(line, year)` for each by-year
/// row over the window's years, `figure(line, 0)` for the others.
void ShowDisplayGrid(DialogState& state, std::span<const DisplayRow> rows,
                     const std::function<double(std::size_t line, YearIndex year)>& figure);

/// Writes a figure into the model and counts it when the place changed.
inline void Put(DialogState& state, AnalysisModel& model, const ModelPlace& place, double value) {
  if (WritePlace(model, place, value)) ++state.changeCount;
}

inline double& Value(DialogState& state, int index) { return state.values[static_cast<std::size_t>(index)]; }
inline double Value(const DialogState& state, int index) { return state.values[static_cast<std::size_t>(index)]; }
inline bool Ticked(const DialogState& state, int index) { return IsTicked(Value(state, index)); }

/// A pair of option buttons always has one of them chosen: a click on the chosen
/// one leaves it chosen. `clicked` is the cell just clicked; the framework has already
/// cleared the other one of the pair when the click ticked it.
inline void KeepOneChosen(DialogState& state, int first, int second, int clicked) {
  if (clicked != first && clicked != second) return;
  if (!Ticked(state, first) && !Ticked(state, second)) Value(state, clicked) = 1;
}

/// A yes/no option shown as a pair of option buttons: `yes` carries the option's
/// binding, `no` shows its opposite.
inline void ShowPair(DialogState& state, int no, int yes) { Value(state, no) = Ticked(state, yes) ? 0 : 1; }

}  // namespace vrx::dialog_table
