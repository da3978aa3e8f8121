#pragma once
// GridDialog: the one widget that shows any grid dialog of the core. It renders the
// DialogState of a DialogSession (labels, numeric fields that filter their typing and
// move with the arrow keys, check boxes, option groups, buttons) and forwards every
// edit, click and button to the session, so no dialog needs widget code of its own.

#include <QDialog>
#include <memory>

#include "sheet/dialog_session.h"

namespace vrx::app {

class GridDialog : public QDialog {
  Q_OBJECT
 public:
  GridDialog(std::unique_ptr<DialogSession> session, QWidget* parent = nullptr);
  ~GridDialog() override;

  DialogSession& session() { return *session_; }

  /// Opens dialog `variable` on `doc` modally. Returns true when OK changed the model
  /// (the session has recalculated it); false after Cancel or when the number has no
  /// built dialog (the framework's message has gone to `messages`).
  static bool Run(CVRXDoc& doc, int variable, YearIndex year, MessageSink& messages, QWidget* parent);

 public slots:
  void accept() override;
  void reject() override;

 private:
  std::unique_ptr<DialogSession> session_;
  struct Widgets;
  std::unique_ptr<Widgets> widgets_;
};

}  // namespace vrx::app
