#pragma once
// The displayed cell as far as number display and entry need it: its text, its
// compiled format, its role and the figure behind the text. The sheets and the grid
// dialogs hold arrays of it; the sheet code extends it with geometry and colours.

#include <optional>
#include <string>
#include <string_view>

#include "input/number_format.h"
#include "model/settings.h"

namespace vrx {

struct CCell {
  std::string text;             // what the cell shows: a formatted figure or a label
  FormatFlags formatFlags = 0;  // 0 = plain text; FMT_CHECK = a yes/no cell
  int fontIndex = 0;            // into the view's font table: 0 normal, 1 bold
  bool readOnly = true;         // a computed figure or a label; false = an input cell
  bool hidden = true;           // every cell starts hidden until it is given a format
  // The figure `text` shows, at full precision, once SetValue or an accepted entry
  // has given the cell one. A cell whose text was written directly has none; its
  // figure is then read back from the text. NoValue is a figure too (the cell shows
  // the "Undefined" text).
  std::optional<double> value;
};

/// Whether a cell's figure is shown to be read (an output) or may be typed over.
enum class CellRole { Input, Output };

/// Compiles `code` into the cell's flags, makes it visible, and sets its role, its
/// font and its text (the label; a number cell's text is replaced by SetValue).
void SetFormat(CCell& cell, std::string_view code, CellRole role, int fontIndex, std::string_view label);

/// Shows `value` in the cell: its text becomes FormatValue of its flags and the
/// figure is kept. A check cell takes only the ticked state (IsTicked), held in its
/// FMT_NUMBER bit. A text cell and a hidden cell are left as they are.
void SetValue(CCell& cell, double value, const AppSettings& settings, double purchaseYear);

/// True when a check cell is ticked.
constexpr bool IsTickedCell(const CCell& cell) {
  return (cell.formatFlags & FMT_CHECK) && (cell.formatFlags & FMT_NUMBER);
}

}  // namespace vrx
