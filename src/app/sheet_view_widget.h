#pragma once
// CVRXView: the window's spreadsheet. It paints the cells of the core's SheetView at
// the zoom and forwards clicks, keys and typing to it; every rule lives in the core.

#include <QAbstractScrollArea>
#include <QFont>
#include <array>

#include "app/qt_draw_surface.h"
#include "sheet/view.h"

namespace vrx::app {

/// The colours of the sheet's background and of its two shaded sections. A section
/// whose colour equals the background is not shaded.
struct SheetColours {
  Rgb background = kWhite;
  Rgb upperSection{255, 255, 212};  // light yellow
  Rgb lowerSection{212, 255, 255};  // light cyan
};

class CVRXView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  CVRXView(SheetView& controller, QWidget* parent = nullptr);

  SheetView& controller() { return controller_; }
  /// The sheet font at zoom 100 (the settings font); the view scales it.
  void setSheetFont(const QFont& font);
  void setSheetColours(const SheetColours& colours);
  /// Re-reads the cells after the model changed elsewhere (undo, a dialog, a file).
  /// Also picks up a zoom set on the controller.
  void refreshFromModel();
  /// The size of the whole sheet in pixels at the current zoom.
  QSize sheetSizeHint() const;

  /// Paints the sheet as the viewport shows it into `painter` (the viewport's size
  /// and scroll position); the paint event and offscreen renders use it.
  void paintSheet(QPainter& painter, const QRect& exposed);

 signals:
  /// A row label or cell asks for its input dialog.
  void dialogRequested(int variable, int row, int column, int year);
  /// The model changed through the view (a committed figure).
  void modelChanged();
  /// A click on the property picture asks for an image to be loaded.
  void loadPictureRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;  // Tab moves between cells
  void scrollContentsBy(int dx, int dy) override;

 private:
  void handleRequest(const ViewRequest& request);
  /// Commits the typed figure before an input that leaves the cell. The input goes
  /// on only when the text was a figure (else the view beeps and the text stays) and
  /// the commit left the same sheet shown: a click or key meant for the old sheet
  /// must not act on the new one.
  struct Commit {
    bool modelChanged = false;
    bool proceed = true;
  };
  Commit commitBeforeMove();
  void afterInput(bool modelChanged);
  /// Remakes the fonts for the controller's zoom and gives it the row height.
  void syncZoom();
  void updateScrollBars();
  /// Scrolls so that the current cell is in sight.
  void ensureCurrentCellVisible();
  /// Where logical 0 lies in the viewport: the sheet is centred when the viewport is
  /// wider than it, and the scroll position is taken off.
  QPoint sheetOrigin() const;
  UnitMapping mapping() const;
  /// The label cell whose row button lies under `pos` (viewport pixels), or -1.
  int rowButtonAt(const QPoint& pos) const;
  bool rowButtonsShown() const;
  void paintRowButton(QPainter& painter, QtDrawSurface& surface, const CCell& label, bool pressed);
  void shadeSections(QtDrawSurface& surface, SheetCells& cells) const;

  SheetView& controller_;
  QFont baseFont_;
  std::array<QFont, 2> fonts_;
  int fontsZoom_ = -1;
  SheetColours colours_;
  int pressedButton_ = -1;
};

}  // namespace vrx::app
