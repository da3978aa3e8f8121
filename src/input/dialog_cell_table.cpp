/*
 * Builds and fills a display dialog made only of output cells. LayoutDisplayGrid adds a header
 * line of year cells, then one line per by-year row across the window, then the single figures and
 * checks on lines below the grid. ShowDisplayGrid must get the same rows after that layout,
 * because it writes values by position in the order the cells were added. It counts from
 * kWindowYears, so the year cells must be the state's first cells.
 */
#include "input/dialog_cell_table.h"

#include <algorithm>
#include <string>

namespace vrx::dialog_table {

namespace {
constexpr int kFirstYearColumn = 1;
constexpr std::string_view kYear = "0y";
}  // namespace

void LayoutDisplayGrid(DialogState& state, std::string_view yearLabel, std::span<const DisplayRow> rows) {
  // The count of by-year rows tells where the grid ends, so that single lines can start below it.
  const auto byYear = std::count_if(rows.begin(), rows.end(),
                                    [](const DisplayRow& row) { return row.placement == DisplayPlacement::ByYear; });
  // Each call places one cell through a placement table with a single entry.
  auto place = [&state](int cell, int line, int column, int span) {
    const CellPlacement spot{cell, line, column, span};
    state.PlaceCells(std::span(&spot, 1));
  };
  for (int k = 0; k < kWindowYears; ++k) {
    place(state.AddCell({.format = kYear, .role = CellRole::Output, .label = k == 0 ? std::string(yearLabel) : ""}),
          0, kFirstYearColumn + k, 1);
  }
  int gridLine = 1;
  int singleLine = 1 + static_cast<int>(byYear);
  for (const DisplayRow& row : rows) {
    const std::string label(row.label);
    switch (row.placement) {
      case DisplayPlacement::ByYear:
        for (int k = 0; k < kWindowYears; ++k) {
          place(state.AddCell({.format = row.format, .role = CellRole::Output, .label = k == 0 ? label : ""}),
                gridLine, kFirstYearColumn + k, 1);
        }
        ++gridLine;
        break;
      case DisplayPlacement::Check:
        // A check spans columns 0-2 and shows its own label, while a single figure sits alone in
        // column 3.
        place(state.AddCell({.format = row.format, .role = CellRole::Output, .label = label}), singleLine++, 0,
              kFirstYearColumn + 2);
        break;
      case DisplayPlacement::Once:
        place(state.AddCell({.format = row.format, .role = CellRole::Output, .label = label}), singleLine++,
              kFirstYearColumn + 2, 1);
        break;
    }
  }
  state.yearWindow = true;
}

void ShowDisplayGrid(DialogState& state, std::span<const DisplayRow> rows,
                     const std::function<double(std::size_t line, YearIndex year)>& figure) {
  int cell = kWindowYears;
  for (std::size_t line = 0; line < rows.size(); ++line) {
    if (rows[line].placement == DisplayPlacement::ByYear) {
      // A by-year row uses kWindowYears consecutive cells, and each one gets the figure for the
      // year its column currently shows.
      for (int k = 0; k < kWindowYears; ++k) Value(state, cell++) = figure(line, WindowYear(state, k));
    } else {
      Value(state, cell++) = figure(line, 0);
    }
  }
}

}  // namespace vrx::dialog_table
