#include "input/cell.h"

#include <string>

namespace vrx {

void SetFormat(CCell& cell, std::string_view code, CellRole role, int fontIndex, std::string_view label) {
  cell.formatFlags = ParseFormatCode(code);
  cell.hidden = false;
  cell.readOnly = role == CellRole::Output;
  cell.fontIndex = fontIndex;
  cell.text = std::string(label);
}

void SetValue(CCell& cell, double value, const AppSettings& settings, double purchaseYear) {
  if (cell.hidden || cell.formatFlags == 0) return;
  if (cell.formatFlags & FMT_CHECK) {
    // A check cell keeps its ticked state in its FMT_NUMBER bit; its text is its label.
    if (IsTicked(value)) {
      cell.formatFlags |= FMT_NUMBER;
    } else {
      cell.formatFlags &= ~FMT_NUMBER;
    }
    return;
  }
  cell.value = value;
  cell.text = FormatValue(cell.formatFlags, value, settings, purchaseYear);
}

}  // namespace vrx
