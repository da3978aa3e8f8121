#pragma once
// GridDialog: the one widget that shows any grid dialog of the core. It renders the
// DialogState of a DialogSession (labels, numeric fields that filter their typing and
// move with the arrow keys, check boxes, option groups, buttons) and forwards every
// edit, click and button to the session, so no dialog needs widget code of its own.

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "sheet/dialog_session.h"

namespace vrx::app {

class CMyEdit;

class GridDialog : public QDialog {
  Q_OBJECT
 public:
  GridDialog(std::unique_ptr<DialogSession> session, QWidget* parent = nullptr);
  /// A sub-dialog: shows a session that its outer session owns.
  GridDialog(DialogSession& session, QWidget* parent = nullptr);
  ~GridDialog() override;

  DialogSession& session() { return *session_; }
  /// Whether OK changed the model.
  bool modelChanged() const { return modelChanged_; }

  /// Opens dialog `variable` on `doc` modally. Returns true when OK changed the model
  /// (the session has recalculated it); false after Cancel or when the number has no
  /// built dialog (the framework's message has gone to `messages`).
  static bool Run(CVRXDoc& doc, int variable, YearIndex year, MessageSink& messages, QWidget* parent);
  /// The same for a session already open on `doc`.
  static bool RunSession(std::unique_ptr<DialogSession> session, CVRXDoc& doc, QWidget* parent);

 public slots:
  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  /// Shows the session's cells: texts, ticks, visibility.
  void refresh();
  /// The field of cell `index` was left with its text: the session takes it.
  EntryOutcome leaveEdit(int index);
  /// Hands every field whose text differs from its cell to the session; false (with
  /// the beep and the focus on it) when a field holds no figure.
  bool takeAllEdits();
  void assignNeighbours();
  void pressButton(int id);
  void showHelp();
  void focusEdit(int controlId);

  std::unique_ptr<DialogSession> owned_;
  DialogSession* session_;
  CVRXDoc* doc_ = nullptr;  // for the labels of sub-dialogs, when known
  bool modelChanged_ = false;
  struct Widgets;
  std::unique_ptr<Widgets> widgets_;
};

}  // namespace vrx::app
