/*
 * Drives one wealth maximise on a document. The constructor takes a checkpoint, and the limits are
 * set either through the dialog or through SetLimits. PrepareSearch copies the content, settings
 * and rules, and Search works only on those copies. Finish takes back just the properties-bought
 * counts, commits the checkpoint and recalculates. Abandon, a Finish that is not Done, and the
 * destructor restore the checkpoint, and finished_ lets whichever comes first be the only one that
 * acts.
 */
#include "sheet/maximise_run.h"

#include <utility>

namespace vrx {

namespace {
constexpr int kMaximiserDialog = 99;
}

MaximiseRun::MaximiseRun(CVRXDoc& doc, MessageSink& messages)
    : doc_(doc), messages_(messages), before_(doc.MakeCheckpoint()) {}

MaximiseRun::~MaximiseRun() { Abandon(); }

std::unique_ptr<DialogSession> MaximiseRun::OpenLimitsDialog() {
  auto session = DialogSession::Open(doc_, kMaximiserDialog, messages_);
  // The dialog's OK then commits nothing, so before_ covers the limits and the search together.
  if (session) session->LeaveUndoStepToCaller();
  return session;
}

void MaximiseRun::SetLimits(const MaximiseLimits& limits) {
  AnalysisModel& model = doc_.model();
  if (limits.minCash) model.homeLoan(HomeLoanSlot::WbMinCashSavings) = *limits.minCash;
  if (limits.maxLvr) model.homeLoan(HomeLoanSlot::WbMaxLvr) = *limits.maxLvr;
  if (limits.maxDsr) model.homeLoan(HomeLoanSlot::WbMaxDsr) = *limits.maxDsr;
  // The dialog's OK always recalculates, changed limits or not.
  doc_.RecalculateDocument(Interactive::Yes);
}

void MaximiseRun::PrepareSearch() {
  // Each call replaces the copy with the document's content as it now stands.
  work_ = std::make_unique<DocumentContent>(doc_.content());
  settings_ = doc_.settings();
  rules_ = doc_.rules();
  // The settings and rules are copied because the search's context points into them, and the
  // engine state starts empty.
  engine_ = EngineState{};
}

MaximiseResult MaximiseRun::Search(const MaximiseControl& control, MaximiseMethod method) {
  if (!work_) PrepareSearch();
  const Context context = MakeContentContext(*work_, settings_, rules_, silent_, Interactive::No, &engine_);
  return method == MaximiseMethod::Linear ? MaximiseWealthLinear(work_->model, context, control)
                                          : MaximiseWealth(work_->model, context, control);
}

void MaximiseRun::Finish(MaximiseResult result) {
  if (finished_) return;
  // Any outcome other than Done, or a Finish with no copy made, restores the checkpoint.
  if (result != MaximiseResult::Done || !work_) return Abandon();
  finished_ = true;
  // The search sets the counts bought and nothing else; every other figure follows
  // from them in the recalculation.
  doc_.model().proj(ProjRow::WbPropertiesBought) = work_->model.proj(ProjRow::WbPropertiesBought);
  work_.reset();
  // The checkpoint from construction becomes the one undo step for the dialog and the search
  // together.
  doc_.CommitCheckpoint(before_);
  RecalculateAndShow(doc_.model(), doc_.MakeContext(Interactive::No));
}

void MaximiseRun::Abandon() {
  if (finished_) return;
  finished_ = true;
  work_.reset();
  doc_.RestoreCheckpoint(before_);
}

}  // namespace vrx
