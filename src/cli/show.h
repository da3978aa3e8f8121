#pragma once
// The sheets of vrx-cli show and the cells of vrx-cli dialog as text.

#include <optional>
#include <ostream>

#include "document/document.h"
#include "model/messages.h"
#include "sheet/dialog_session.h"
#include "sheet/view.h"

namespace vrx::cli {

enum class SheetTextForm {
  Terminal,   // aligned columns, LF line ends
  Clipboard,  // what Copy puts on the clipboard: tabs between cells, CR LF line ends
};

/// The view's command that shows `sheet`.
ViewCommand SheetCommand(ShownSheet sheet);

/// Writes a sheet of `doc` as the spreadsheet view shows it on the day `today`.
/// `sheet` is chosen as the window's sheet command chooses it (which may change the
/// model's sheet flags and recalculate); without one the document's own sheet is shown.
void WriteSheet(std::ostream& out, CVRXDoc& doc, MessageSink& messages, std::optional<ShownSheet> sheet,
                SheetTextForm form, const CalendarDate& today);

/// One line per cell of an open dialog: index, kind (number, check or text), role
/// (input, shown or hidden), the value at full precision (the tick, 1 or 0, of a
/// check cell; "-" for a text cell) and the cell's text between quotes.
void WriteDialogCells(std::ostream& out, const DialogSession& session);

}  // namespace vrx::cli
