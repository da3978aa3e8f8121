#pragma once
// One modal run of a grid dialog on a document, without a window: open with a
// checkpoint of the document, type into cells (each entry runs the change rules),
// tick check cells, move the year window, press buttons, then OK (apply, and
// recalculate when something changed) or Cancel (the document exactly as before).

#include <memory>
#include <string>
#include <string_view>

#include "document/document.h"
#include "input/dialog.h"
#include "input/value_entry.h"

namespace vrx {

class DialogSession {
 public:
  /// Opens dialog `number` on `doc` at `year` (the sheet column's year, 0 for none).
  /// Null, with the framework's message, when the number has no built dialog.
  static std::unique_ptr<DialogSession> Open(CVRXDoc& doc, int number, MessageSink& messages, YearIndex year = 0);
  ~DialogSession();

  const DialogState& state() const { return state_; }
  int cellCount() const { return state_.cellCount(); }
  const CCell& cell(int index) const { return state_.cells.at(static_cast<std::size_t>(index)); }

  /// The user left cell `index` with `text` in its field: AcceptEntry, and when the
  /// cell changed, its value, the change rules and the values shown again.
  EntryOutcome Type(int index, std::string_view text);
  /// A click on a check cell: ticked becomes 0, unticked 1; option groups follow.
  void ToggleCheck(int index);
  /// A fixed button (year window 1592, 1674, 1663, 1614, 1665, 1676, 1664, 1675) or
  /// one of the dialog's own buttons.
  void PressButton(int id);
  /// "?": applies the values without closing and returns the help text.
  std::string Help();
  /// OK: applies; when anything changed the document takes one undo step, is marked
  /// modified and recalculated. Returns whether the model changed.
  bool Ok();
  /// Cancel: the document exactly as it was when the dialog opened.
  void Cancel();
  bool finished() const { return finished_; }

 private:
  DialogSession(CVRXDoc& doc, MessageSink& messages, YearIndex year);
  bool Apply();

  CVRXDoc& doc_;
  MessageSink& messages_;
  YearIndex year_;
  CVRXDoc::Checkpoint checkpoint_;
  DialogState state_;
  bool finished_ = false;
};

}  // namespace vrx
