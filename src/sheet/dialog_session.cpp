/*
 * Runs one modal grid dialog on a document. The constructor takes a checkpoint, and Start lays the
 * dialog out and fills its values. Each edit, tick or button press then runs the dialog's rules
 * through a DialogEnv built fresh from the model, a context that sends messages to this session's
 * sink, and the column year, and shows the values again. A button can open a nested session as
 * sub_: while it is open the parent refuses work, and SettleSubDialog takes up its outcome at the
 * parent's next call. Ok applies and commits or closes; Cancel and the destructor restore the
 * checkpoint.
 */
#include "sheet/dialog_session.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "input/dialog_routines.h"
#include "input/number_format.h"

namespace vrx {
namespace {

constexpr std::size_t At(int index) { return static_cast<std::size_t>(index); }

// Window buttons shift a block of kWindowYears consecutive years, while single-year buttons shift
// only the first value.
bool IsWindowButton(int id) {
  return id == kWindowBackFive || id == kWindowBackOne || id == kWindowForwardOne || id == kWindowForwardFive;
}
bool IsSingleYearButton(int id) {
  return id == kYearForwardOne || id == kYearBackOne || id == kYearForwardFive || id == kYearBackFive;
}

// Both kinds of year button share this signed step; for example kYearBackFive and kWindowBackFive
// both give -5. Any other id gives 0.
int YearStep(int id) {
  switch (id) {
    case kWindowBackFive:
    case kYearBackFive: return -5;
    case kWindowBackOne:
    case kYearBackOne: return -1;
    case kWindowForwardOne:
    case kYearForwardOne: return 1;
    case kWindowForwardFive:
    case kYearForwardFive: return 5;
    default: return 0;
  }
}

/// A first year read from a dialog value, as a whole year (0 for anything that is
/// no year at all).
int WholeYear(double value) {
  const double rounded = RoundHalfUp(value);
  // The negated test also sends NaN to 0, since NaN fails both comparisons. Keeping the value
  // inside ±1000 leaves the cast to int well defined.
  if (!(rounded > -1000.0 && rounded < 1000.0)) return 0;
  return static_cast<int>(rounded);
}

}  // namespace

DialogSession::DialogSession(CVRXDoc& doc, MessageSink& messages, YearIndex year)
    : doc_(doc), messages_(messages), year_(year), checkpoint_(doc.MakeCheckpoint()) {}

DialogSession::~DialogSession() {
  // Cancel restores the checkpoint, so a session dropped mid-edit leaves the document as it was at
  // opening; a finished session is left alone.
  if (!finished_) Cancel();
}

std::unique_ptr<DialogSession> DialogSession::Open(CVRXDoc& doc, int number, MessageSink& messages, YearIndex year) {
  const DialogDescription* dialog = FindDialog(number);
  if (dialog == nullptr) {
    messages.show(MessageKind::Error, kNoDialogLayout);
    return nullptr;
  }
  return Start(std::unique_ptr<DialogSession>(new DialogSession(doc, messages, year)), *dialog,
               DialogCaption(number, doc.model().country));
}

std::unique_ptr<DialogSession> DialogSession::OpenDescribed(CVRXDoc& doc, const DialogDescription& dialog,
                                                            std::string caption, MessageSink& messages,
                                                            YearIndex year) {
  return Start(std::unique_ptr<DialogSession>(new DialogSession(doc, messages, year)), dialog, std::move(caption));
}

std::unique_ptr<DialogSession> DialogSession::Start(std::unique_ptr<DialogSession> session,
                                                    const DialogDescription& dialog, std::string caption) {
  session->dialog_ = &dialog;
  // The file image is taken before layout, so Ok compares the closing image with the document as
  // it was at opening.
  if (dialog.writesAsTyped) session->openBytes_ = session->doc_.DocumentBytes();
  const Context context = session->MakeContext();
  DialogEnv env{session->doc_.model(), context, session->year_};
  if (!LayoutDescribed(dialog, std::move(caption), session->state_, env)) {
    // Nothing was changed; the checkpoint is simply dropped.
    session->finished_ = true;
    return nullptr;
  }
  // The count is cleared after layout, so only changes counted from here on make Ok treat the
  // dialog as changed.
  session->state_.changeCount = 0;
  InitDescribed(dialog, session->state_, env);
  session->Show();
  return session;
}

Context DialogSession::MakeContext() {
  // The document's scales and engine state, with this session's message sink.
  const Context base = doc_.MakeContext(Interactive::Yes);
  // Every field is copied from the document's context except the message sink, which becomes this
  // session's, so the rules' messages reach the session's caller.
  return Context{base.settings, base.taxScale, messages_, base.interactive, base.state, base.duty, base.commission};
}

void DialogSession::Show() { ShowValues(state_, doc_.settings(), PurchaseYearOf(doc_.model())); }

bool DialogSession::Apply() {
  const Context context = MakeContext();
  DialogEnv env{doc_.model(), context, year_};
  ApplyDescribed(*dialog_, state_, env);
  // Returns whether the count, gathered since Start and since any sub-dialog was settled, is
  // positive.
  return state_.changeCount > 0;
}

EntryOutcome DialogSession::Type(int index, std::string_view text) {
  // While a sub-dialog is open SettleSubDialog returns false, so typing here is refused until the
  // sub-dialog finishes.
  if (finished_ || !SettleSubDialog() || !state_.HasCell(index)) return EntryOutcome::Refused;
  CCell& cell = state_.cells[At(index)];
  if (cell.readOnly || cell.hidden) return EntryOutcome::Refused;
  // Check cells change only through ToggleCheck.
  if (cell.formatFlags & FMT_CHECK) return EntryOutcome::Unchanged;
  state_.focus = index;
  // Focus moves even when the text is then refused or leaves the cell unchanged.
  const EntryResult entry = AcceptEntry(cell, text, doc_.settings(), PurchaseYearOf(doc_.model()));
  if (entry.outcome != EntryOutcome::Changed) return entry.outcome;
  // Only non-text cells take the parsed number into values.
  if (!state_.IsTextCell(index)) state_.values[At(index)] = entry.value;
  const Context context = MakeContext();
  DialogEnv env{doc_.model(), context, year_};
  // The change rules run with the edited index, and Show then redraws every value.
  ChangeDescribed(*dialog_, state_, env, index);
  Show();
  return EntryOutcome::Changed;
}

void DialogSession::ToggleCheck(int index) {
  if (finished_ || !SettleSubDialog() || !state_.IsCheckCell(index)) return;
  const CCell& cell = state_.cells[At(index)];
  if (cell.readOnly || cell.hidden) return;
  double& value = state_.values[At(index)];
  // The flip follows IsTicked rather than an exact 1.0, so a stored value other than 0 or 1 still
  // flips according to what the box shows.
  value = IsTicked(value) ? 0.0 : 1.0;
  state_.focus = index;
  const Context context = MakeContext();
  DialogEnv env{doc_.model(), context, year_};
  ChangeDescribed(*dialog_, state_, env, index);
  Show();
}

void DialogSession::MoveYears(int id) {
  // The values typed so far go into the model before the grid shows other years.
  Apply();
  if (IsWindowButton(id)) {
    // Example: with a first year of 7 and the forward-five window button, the new first year is 12
    // unless the clamp stops it at kLastWindowStart. The next kWindowYears values then become 12,
    // 13 and so on.
    const int first = std::clamp(WholeYear(state_.values[0]) + YearStep(id), kFirstWindowYear, kLastWindowStart);
    for (int k = 0; k < kWindowYears; ++k) state_.values[At(k)] = first + k;
  } else {
    // Only values[0] moves here, and it is clamped to kLastSingleYear instead.
    state_.values[0] = std::clamp(WholeYear(state_.values[0]) + YearStep(id), kFirstWindowYear, kLastSingleYear);
  }
  const Context context = MakeContext();
  DialogEnv env{doc_.model(), context, year_};
  // The change rules run as if cell 0 was edited, because cell 0 holds the first year.
  ChangeDescribed(*dialog_, state_, env, 0);
  Show();
}

void DialogSession::PressButton(int id) {
  if (finished_ || !SettleSubDialog()) return;
  // In a dialog without a year window or single year, these ids fall through to the dialog's own
  // buttons.
  if (IsWindowButton(id) && state_.yearWindow) return MoveYears(id);
  if (IsSingleYearButton(id) && state_.singleYear) return MoveYears(id);
  if (id == kHelpButton) {
    // The help text that Help returns is discarded here.
    Help();
    return;
  }
  const auto button = std::find_if(state_.buttons.begin(), state_.buttons.end(),
                                   [id](const DialogButton& b) { return b.id == id; });
  if (button == state_.buttons.end()) return;
  if (button->subDialog != 0) return OpenSubDialog(button->subDialog);
  // A dialog without a button handler ignores its own plain buttons.
  if (dialog_->button == nullptr) return;
  const Context context = MakeContext();
  DialogEnv env{doc_.model(), context, year_};
  dialog_->button(state_, env, id);
  Show();
}

void DialogSession::OpenSubDialog(int number) {
  // Applying first puts this dialog's values into the model. The sub-dialog's checkpoint, taken as
  // it opens, therefore includes them, and its Cancel removes only its own changes.
  Apply();
  auto sub = Open(doc_, number, messages_, year_);
  if (!sub) return;
  sub->parent_ = this;
  // The parent's count is put aside and zeroed; SettleSubDialog later restores it and adds the
  // sub-dialog's count.
  savedChangeCount_ = state_.changeCount;
  state_.changeCount = 0;
  sub_ = std::move(sub);
}

DialogSession* DialogSession::subDialog() {
  // Settling first means a closed sub-dialog is dropped and null is returned.
  SettleSubDialog();
  return sub_.get();
}

bool DialogSession::SettleSubDialog() {
  if (!sub_) return true;
  if (!sub_->finished()) return false;
  const bool reload = sub_->okWithChanges_;
  // A sub-dialog that wrote the model as typed may have counted nothing; its OK
  // still changed the model, which this dialog's OK must keep as a change.
  const int subChanges = reload ? std::max(sub_->state_.changeCount, 1) : 0;
  sub_.reset();
  state_.changeCount = savedChangeCount_ + subChanges;
  if (reload) {
    // The sub-dialog changed the model: this dialog shows it afresh.
    const Context context = MakeContext();
    DialogEnv env{doc_.model(), context, year_};
    InitDescribed(*dialog_, state_, env);
  }
  Show();
  return true;
}

std::string DialogSession::Help() {
  if (finished_ || !SettleSubDialog()) return {};
  Apply();
  Show();
  return state_.help;
}

bool DialogSession::Ok() {
  if (finished_) return false;
  // An open sub-dialog is cancelled, restoring its own checkpoint, before this dialog applies.
  if (sub_ && !sub_->finished()) sub_->Cancel();
  SettleSubDialog();
  Apply();
  // A dialog that writes the model as the user types may have changed it without
  // counting; such changes are kept and recalculated like counted ones.
  const bool changed = state_.changeCount > 0 || (dialog_->writesAsTyped && doc_.DocumentBytes() != openBytes_);
  finished_ = true;
  if (!changed) {
    // When nothing changed, only a dialog that writes as typed is put back to its checkpoint; any
    // other dialog just closes, and its checkpoint is neither committed nor restored.
    if (dialog_->writesAsTyped) doc_.RestoreCheckpoint(checkpoint_);
    return false;
  }
  okWithChanges_ = true;
  // A sub-dialog's changes become part of the undo step of the dialog it runs in.
  if (parent_ == nullptr && !callerUndoStep_) doc_.CommitCheckpoint(checkpoint_);
  // Recalculation also runs for sub-dialogs and for steps left to the caller.
  doc_.RecalculateDocument(Interactive::Yes);
  return true;
}

void DialogSession::Cancel() {
  if (finished_) return;
  if (sub_ && !sub_->finished()) sub_->Cancel();
  sub_.reset();
  // This checkpoint predates any sub-dialog, so cancelling here also removes changes a finished
  // sub-dialog's OK made.
  doc_.RestoreCheckpoint(checkpoint_);
  finished_ = true;
}

}  // namespace vrx
