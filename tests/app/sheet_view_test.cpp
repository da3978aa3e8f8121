// The window's spreadsheet view on a new analysis, offscreen: typing and committing a
// figure, undo and redo through the view, the keys that move between cells, a click
// on a row label, and the painting of figures and of the current cell.

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QtWidgets>

#include "app/qt_draw_surface.h"
#include "app/sheet_view_widget.h"
#include "model/messages.h"
#include "sheet/cells.h"
#include "sheet/view.h"

using namespace vrx;
using vrx::app::CVRXView;

namespace {

constexpr CalendarDate kToday{2026, 7, 1};
constexpr int kPropertyValueCell = ValueCellIndex(static_cast<int>(InvRow::PropertyValue), 0);
constexpr int kPurchaseCostsCell = ValueCellIndex(static_cast<int>(InvRow::PurchaseCosts), 0);

/// A new analysis shown in a view, as the window holds them.
struct Fixture {
  RecordingMessageSink messages;
  CVRXDoc doc;
  SheetView controller{doc, messages};
  CVRXView view{controller};

  explicit Fixture(const AppSettings& settings = AppSettings{}) : doc(settings, messages) {
    doc.NewDocument(kToday);
    controller.Reset(kToday);
    // Narrower than the sheet, so the sheet starts at the left edge.
    view.resize(420, 360);
    view.show();
  }
  const std::string& text(int index) const { return controller.cells().values[static_cast<std::size_t>(index)].text; }
  /// The centre of a cell's rectangle in viewport pixels (no scrolling, no centring).
  QPoint centreOf(const CellRect& rect) const {
    const double dpiX = view.viewport()->logicalDpiX();
    const double dpiY = view.viewport()->logicalDpiY();
    return QPoint(static_cast<int>((rect.left + rect.right) / 2 * dpiX / 2540.0),
                  static_cast<int>((rect.top + rect.bottom) / 2 * dpiY / 2540.0));
  }
};

}  // namespace

class SheetViewTest : public QObject {
  Q_OBJECT
 private slots:
  void typedFigureIsCommittedByEnter();
  void textWithoutAFigureStaysAndTheCellKeepsTheFocus();
  void undoAndRedoThroughTheView();
  void keysMoveAlongTheCoreLinks_data();
  void keysMoveAlongTheCoreLinks();
  void clickOnRowLabelRequestsItsDialog();
  void currentCellIsPaintedHighlighted();
  void negativeFigureIsPaintedRed();
  void rowLabelsAreButtonsUnlessDisabled_data();
  void rowLabelsAreButtonsUnlessDisabled();
};

void SheetViewTest::typedFigureIsCommittedByEnter() {
  Fixture f;
  QCOMPARE(f.controller.currentCell(), kPropertyValueCell);  // the property value is current at the start
  QSignalSpy changed(&f.view, &CVRXView::modelChanged);

  QTest::keyClicks(&f.view, "800k");
  QCOMPARE(f.controller.editBuffer(), std::string("800k"));  // the first character replaced the figure
  QCOMPARE(changed.count(), 0);
  QTest::keyClick(&f.view, Qt::Key_Return);

  QCOMPARE(changed.count(), 1);
  QCOMPARE(f.controller.currentCell(), kPropertyValueCell);  // Enter stays in the cell
  // 800k is 800,000, shown with the currency symbol and one thousands separator.
  QCOMPARE(f.text(kPropertyValueCell), std::string("$800,000"));
  // Hand calculation for the Queensland default analysis at 800,000: duty 17,325 to
  // 540,000 plus 4.5 % of 260,000 = 29,025; conveyancing 3,750; transfer fee 238.14 +
  // 62 bands of 44.71 = 3,010.16; together 35,785.16, shown in whole dollars.
  QCOMPARE(f.text(kPurchaseCostsCell), std::string("$35,785"));
  QVERIFY(f.doc.isModified());
}

void SheetViewTest::textWithoutAFigureStaysAndTheCellKeepsTheFocus() {
  Fixture f;
  const std::string valueBefore = f.text(kPropertyValueCell);
  QSignalSpy changed(&f.view, &CVRXView::modelChanged);
  // -99,000,000,000 is the marker of a figure that cannot be had: the entry is
  // refused, so Down does not leave the cell and the typed text stays to be mended.
  QTest::keyClicks(&f.view, "-99000000k");
  QTest::keyClick(&f.view, Qt::Key_Down);
  QCOMPARE(f.controller.currentCell(), kPropertyValueCell);
  QCOMPARE(f.controller.editBuffer(), std::string("-99000000k"));
  QCOMPARE(f.text(kPropertyValueCell), valueBefore);
  QCOMPARE(changed.count(), 0);
  QVERIFY(!f.doc.isModified());
}

void SheetViewTest::undoAndRedoThroughTheView() {
  Fixture f;
  const std::string valueBefore = f.text(kPropertyValueCell);
  const std::string costsBefore = f.text(kPurchaseCostsCell);
  QTest::keyClicks(&f.view, "800k");
  QTest::keyClick(&f.view, Qt::Key_Return);
  QVERIFY(f.text(kPropertyValueCell) != valueBefore);

  QVERIFY(f.doc.Undo());
  f.view.refreshFromModel();
  QCOMPARE(f.text(kPropertyValueCell), valueBefore);
  QCOMPARE(f.text(kPurchaseCostsCell), costsBefore);

  QVERIFY(f.doc.Redo());
  f.view.refreshFromModel();
  QCOMPARE(f.text(kPropertyValueCell), std::string("$800,000"));
  QCOMPARE(f.text(kPurchaseCostsCell), std::string("$35,785"));
}

void SheetViewTest::keysMoveAlongTheCoreLinks_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("link");
  // Tab and Down both follow the cell's down link; Shift+Tab walks back up.
  QTest::newRow("Tab") << int(Qt::Key_Tab) << "down";
  QTest::newRow("Down") << int(Qt::Key_Down) << "down";
  QTest::newRow("Up") << int(Qt::Key_Up) << "up";
  QTest::newRow("Backtab") << int(Qt::Key_Backtab) << "up";
  QTest::newRow("Right") << int(Qt::Key_Right) << "right";
}

void SheetViewTest::keysMoveAlongTheCoreLinks() {
  QFETCH(int, key);
  QFETCH(QString, link);
  Fixture f;
  const CCell& start = f.controller.cells().values[kPropertyValueCell];
  const int expected = link == "down" ? start.down : link == "up" ? start.up : start.right;
  QVERIFY(expected >= 0);
  QTest::keyClick(&f.view, static_cast<Qt::Key>(key));
  QCOMPARE(f.controller.currentCell(), expected);
}

void SheetViewTest::clickOnRowLabelRequestsItsDialog() {
  Fixture f;
  QSignalSpy requested(&f.view, &CVRXView::dialogRequested);
  // Row 3 is the property value; its dialog is variable 3 ("Property Value").
  const CCell& label = f.controller.cells().labels[static_cast<std::size_t>(InvRow::PropertyValue)];
  QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.centreOf(label.textRect));
  QCOMPARE(requested.count(), 1);
  QCOMPARE(requested.at(0).at(0).toInt(), 3);
  QCOMPARE(requested.at(0).at(2).toInt(), -1);  // the label, not a cell
}

void SheetViewTest::currentCellIsPaintedHighlighted() {
  Fixture f;
  QImage image(f.view.viewport()->size(), QImage::Format_RGB32);
  f.view.viewport()->render(&image);
  const CCell& current = f.controller.cells().values[kPropertyValueCell];
  // Just inside the cell's left edge, where no text is drawn (figures are
  // right-aligned): the highlight colour of the palette.
  QPoint inside = f.centreOf(current.textRect);
  inside.setX(static_cast<int>(current.textRect.left * f.view.viewport()->logicalDpiX() / 2540.0) + 2);
  QCOMPARE(image.pixelColor(inside), f.view.palette().color(QPalette::Highlight));
}

void SheetViewTest::negativeFigureIsPaintedRed() {
  // A computed cell showing -1,234 on a white background: its text is drawn in the
  // cell's negative colour (red), never in its text colour (black).
  CCell cell;
  cell.text = "-1,234";
  cell.formatFlags = FMT_NUMBER | FMT_THOUSANDS;
  cell.hidden = false;
  cell.textRect = CellRect{0, 0, 2540, 508};  // 1 inch by 0.2 inch
  QImage image(96, 19, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);  // 96 dpi
  image.setDotsPerMeterY(3780);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    const std::array<QFont, 2> fonts{QFont(QStringLiteral("Arial"), 10), QFont(QStringLiteral("Arial"), 10, QFont::Bold)};
    app::UnitMapping mapping;
    mapping.dpiX = image.logicalDpiX();
    mapping.dpiY = image.logicalDpiY();
    app::QtDrawSurface surface(painter, mapping, fonts);
    DrawCell(cell, surface, 0, 0);
  }
  int red = 0;
  int dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
      if (c.red() < 80 && c.green() < 80 && c.blue() < 80) ++dark;
    }
  }
  QVERIFY(red > 10);
  QCOMPARE(dark, 0);
}

void SheetViewTest::rowLabelsAreButtonsUnlessDisabled_data() {
  QTest::addColumn<bool>("disabled");
  QTest::newRow("row buttons") << false;
  QTest::newRow("row highlighting disabled") << true;
}

void SheetViewTest::rowLabelsAreButtonsUnlessDisabled() {
  QFETCH(bool, disabled);
  AppSettings settings;
  settings.rowButtonsDisabled = disabled;
  Fixture f(settings);
  const CCell& label = f.controller.cells().labels[static_cast<std::size_t>(InvRow::PurchaseCosts)];
  QVERIFY(label.rowButton);
  QImage image(f.view.viewport()->size(), QImage::Format_RGB32);
  f.view.viewport()->render(&image);
  // Two pixels inside the label's top-left corner: the button's face when it is a
  // button, the white sheet when the label is drawn as a plain cell.
  const QPoint corner(static_cast<int>(label.textRect.left * f.view.viewport()->logicalDpiX() / 2540.0) + 2,
                      static_cast<int>(label.textRect.top * f.view.viewport()->logicalDpiY() / 2540.0) + 2);
  QCOMPARE(image.pixelColor(corner) == QColor(Qt::white), disabled);
}

QTEST_MAIN(SheetViewTest)
#include "sheet_view_test.moc"
