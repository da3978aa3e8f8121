#pragma once
// One modal run of a grid dialog on a document, without a window: open with a
// checkpoint of the document, type into cells (each entry runs the change rules),
// tick check cells, move the year window, press buttons, then OK (apply, and
// recalculate when something changed) or Cancel (the document exactly as before).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "input/dialog.h"
#include "input/value_entry.h"

namespace vrx {

class DialogSession {
 public:
  /// Opens dialog `number` on `doc` at `year` (the sheet column's year, 0 for none).
  /// Null, with the framework's message, when the number has no built dialog.
  static std::unique_ptr<DialogSession> Open(CVRXDoc& doc, int number, MessageSink& messages, YearIndex year = 0);
  /// The same for a description that need not be in the registry (a tool's or a
  /// test's own), shown under `caption`.
  static std::unique_ptr<DialogSession> OpenDescribed(CVRXDoc& doc, const DialogDescription& dialog,
                                                      std::string caption, MessageSink& messages,
                                                      YearIndex year = 0);
  /// A session dropped while still open is cancelled.
  ~DialogSession();
  DialogSession(const DialogSession&) = delete;
  DialogSession& operator=(const DialogSession&) = delete;

  const DialogState& state() const { return state_; }
  int cellCount() const { return state_.cellCount(); }
  const CCell& cell(int index) const { return state_.cells.at(static_cast<std::size_t>(index)); }
  double value(int index) const { return state_.values.at(static_cast<std::size_t>(index)); }

  /// The user left cell `index` with `text` in its field: AcceptEntry, and when the
  /// cell changed, its value, the change rules and the values shown again. A cell
  /// without a field (display-only, hidden, or no such cell) refuses every text; a
  /// check cell takes no text (Unchanged).
  EntryOutcome Type(int index, std::string_view text);
  /// A click on a check cell: ticked becomes 0, unticked 1; option groups follow.
  /// Ticked means what the box shows (IsTicked), so a click always flips the box.
  void ToggleCheck(int index);
  /// A fixed button (year window 1592, 1674, 1663, 1614, 1665, 1676, 1664, 1675) or
  /// one of the dialog's own buttons. A button that opens a sub-dialog applies this
  /// dialog's values and opens the sub-dialog as subDialog(); drive it to its OK or
  /// Cancel, and this dialog takes up its outcome at its next call.
  void PressButton(int id);
  /// The open sub-dialog, or null.
  DialogSession* subDialog();
  /// "?": applies the values without closing and returns the help text.
  std::string Help();
  /// OK: applies; when anything changed the document takes one undo step, is marked
  /// modified and recalculated. Returns whether the model changed.
  bool Ok();
  /// Cancel: the document exactly as it was when the dialog opened.
  void Cancel();
  /// Makes this dialog the first part of a larger change that the caller offers as
  /// one undo step: OK applies and recalculates but takes no undo step, and leaves
  /// the modified mark, for the caller to commit or put back with everything else.
  void LeaveUndoStepToCaller() { callerUndoStep_ = true; }
  bool finished() const { return finished_; }

 private:
  DialogSession(CVRXDoc& doc, MessageSink& messages, YearIndex year);
  static std::unique_ptr<DialogSession> Start(std::unique_ptr<DialogSession> session,
                                              const DialogDescription& dialog, std::string caption);
  bool Apply();
  Context MakeContext();
  void Show();
  void MoveYears(int id);
  void OpenSubDialog(int number);
  /// Takes up the outcome of a sub-dialog that has been closed; false while one is
  /// still open.
  bool SettleSubDialog();

  CVRXDoc& doc_;
  MessageSink& messages_;
  YearIndex year_;
  CVRXDoc::Checkpoint checkpoint_;
  DialogState state_;
  bool finished_ = false;
  const DialogDescription* dialog_ = nullptr;
  // A sub-dialog runs inside this one: it takes no undo step of its own (this
  // dialog's OK or Cancel covers it) and hands its change count back on closing.
  DialogSession* parent_ = nullptr;
  std::unique_ptr<DialogSession> sub_;
  int savedChangeCount_ = 0;
  bool okWithChanges_ = false;
  bool callerUndoStep_ = false;
  // For a dialog that writes the model as the user types: the document's file image
  // when it opened, to tell at OK whether the typing changed anything.
  std::vector<uint8_t> openBytes_;
};

}  // namespace vrx
