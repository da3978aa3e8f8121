#pragma once
// CVRXView: the window's spreadsheet. It paints the cells of the core's SheetView at
// the zoom and forwards clicks, keys and typing to it; every rule lives in the core.

#include <QAbstractScrollArea>
#include <QFont>

#include "sheet/view.h"

namespace vrx::app {

class CVRXView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  CVRXView(SheetView& controller, QWidget* parent = nullptr);

  SheetView& controller() { return controller_; }
  /// The sheet font at zoom 100 (the settings font); the view scales it.
  void setSheetFont(const QFont& font);
  /// Re-reads the cells after the model changed elsewhere (undo, a dialog, a file).
  void refreshFromModel();
  /// The size of the whole sheet in pixels at the current zoom.
  QSize sheetSizeHint() const;

 signals:
  /// A row label or cell asks for its input dialog.
  void dialogRequested(int variable, int row, int column, int year);
  /// The model changed through the view (a committed figure).
  void modelChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool focusNextPrevChild(bool next) override;  // Tab moves between cells

 private:
  void handleRequest(const ViewRequest& request);

  SheetView& controller_;
  QFont baseFont_;
};

}  // namespace vrx::app
