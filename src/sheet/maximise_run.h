#pragma once
// One "Maximise" of the Wealth Builder on a document: the limits of the "Wealth
// Maximiser" dialog, the search on a copy of the analysis (which may run on another
// thread while the window stays responsive), and its outcome taken up as a single
// undo step together with the dialog's OK. A cancelled search, like a cancelled
// dialog, leaves the document exactly as it was before the dialog opened: its
// content, its modified mark and its undo steps.

#include <memory>
#include <optional>

#include "document/document.h"
#include "projection/maximise.h"
#include "sheet/dialog_session.h"

namespace vrx {

enum class MaximiseMethod { Fast, Linear };

/// The three limits of the search; an unset one keeps the analysis's own.
struct MaximiseLimits {
  std::optional<Money> minCash;
  std::optional<Percent> maxLvr;
  std::optional<Percent> maxDsr;
};

class MaximiseRun {
 public:
  /// Keeps an image of the document as it stands, for a cancel to put back.
  MaximiseRun(CVRXDoc& doc, MessageSink& messages);
  /// A run dropped before Finish puts the document back.
  ~MaximiseRun();
  MaximiseRun(const MaximiseRun&) = delete;
  MaximiseRun& operator=(const MaximiseRun&) = delete;

  /// The "Wealth Maximiser" dialog on the document; its OK becomes part of this run's
  /// undo step. Null, with the framework's message, when the dialog is not built.
  std::unique_ptr<DialogSession> OpenLimitsDialog();
  /// What the dialog's OK does, without a dialog: the limits given are stored and the
  /// analysis recalculated.
  void SetLimits(const MaximiseLimits& limits);

  /// Copies the analysis as it now stands for the search. Call on the document's
  /// thread after the dialog's OK (or SetLimits).
  void PrepareSearch();
  /// The search on the copy. It touches neither the document nor anything the
  /// document's thread uses, so it may run on another thread; `control` is called on
  /// that thread.
  MaximiseResult Search(const MaximiseControl& control, MaximiseMethod method = MaximiseMethod::Fast);
  /// Back on the document's thread. Done: the counts found go into the document, the
  /// state before the dialog becomes the undo step of the whole change, and the
  /// analysis is recalculated with its sheet shown. Cancelled: the document is put
  /// back as it was before the dialog.
  void Finish(MaximiseResult result);
  /// Puts the document back as it was before the dialog (the dialog was cancelled, or
  /// the caller gives up before searching).
  void Abandon();

 private:
  CVRXDoc& doc_;
  MessageSink& messages_;
  CVRXDoc::Checkpoint before_;
  bool finished_ = false;
  // The search's own copies: the content, the settings and the installation's
  // tables its context points into, a sink that keeps nothing and its own engine
  // state, so nothing is shared with the document's thread.
  std::unique_ptr<DocumentContent> work_;
  AppSettings settings_;
  InstallationRules rules_;
  NullMessageSink silent_;
  EngineState engine_;
};

}  // namespace vrx
