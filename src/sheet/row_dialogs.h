#pragma once
// Which input dialog a row or a cell of each sheet opens: the sheet's own row
// numbers for most rows, a by-year dialog from the year columns of a few, and the
// dialogs of the rows that one sheet shows in place of another's.

#include "document/document.h"
#include "model/model.h"

namespace vrx {

/// The variable number that means "no dialog".
inline constexpr int kNoDialog = 0;

/// The variable number of the input dialog that row `row` (the title cell or a sheet
/// row) of `sheet` opens from value column `column` (-1: the row's button), or
/// kNoDialog. Some rows depend on the model's options (the credit line, the tax mode).
int RowDialog(ShownSheet sheet, const AnalysisModel& model, int row, int column);

}  // namespace vrx
