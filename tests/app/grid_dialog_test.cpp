// The generic grid dialog on a new analysis, offscreen: a figure typed into a field
// and confirmed with OK reaches the model; Cancel leaves the document byte for byte
// as it was, even for a dialog that writes the model as the user types; the fields
// filter typing and pasting; the year-window buttons move the years shown.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/grid_dialog.h"
#include "app/number_edit.h"
#include "model/messages.h"
#include "sheet/dialog_session.h"

using namespace vrx;
using vrx::app::CMyEdit;
using vrx::app::GridDialog;

namespace {

constexpr CalendarDate kToday{2026, 7, 1};
// "Inflation Rate": a by-year grid whose CPI fields write the model as they change.
constexpr int kInflationDialog = 9;
constexpr int kFirstCpiField = 1301;  // the CPI of the first year shown

struct Fixture {
  RecordingMessageSink messages;
  CVRXDoc doc{AppSettings{}, messages};
  Fixture() { doc.NewDocument(kToday); }
};

bool InflationDialogBuilt() {
  const VariableEntry* entry = FindVariable(kInflationDialog);
  return entry != nullptr && entry->dialog != nullptr && entry->dialog->layout != nullptr;
}

/// Runs `drive` on the modal grid dialog once GridDialog::Run has opened it; a
/// dialog that a failed check left open is cancelled, so the test cannot hang.
template <typename Drive>
void WhenOpen(Drive drive) {
  QTimer::singleShot(0, [drive] {
    auto* dialog = qobject_cast<GridDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    drive(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
}

void TypeInto(CMyEdit& edit, const QString& text) {
  edit.setFocus();
  edit.selectAll();
  QTest::keyClicks(&edit, text);
}

}  // namespace

class GridDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void typedFigureAndOkChangeTheModel();
  void cancelRestoresTheDocumentExactly();
  void okWithAFieldThatHoldsNoFigureStaysOpen();
  void numberFieldFiltersTyping_data();
  void numberFieldFiltersTyping();
  void numberFieldTakesOrRefusesAPasteWhole_data();
  void numberFieldTakesOrRefusesAPasteWhole();
  void yearWindowButtonMovesTheYears();
};

void GridDialogTest::init() {
  if (!InflationDialogBuilt()) QSKIP("the Inflation Rate dialog is not built");
}

void GridDialogTest::typedFigureAndOkChangeTheModel() {
  Fixture f;
  WhenOpen([](GridDialog& dialog) {
    auto* cpi = dialog.findChild<CMyEdit*>(QStringLiteral("edit%1").arg(kFirstCpiField));
    QVERIFY(cpi != nullptr);
    TypeInto(*cpi, QStringLiteral("7%"));
    dialog.accept();
  });
  QVERIFY(GridDialog::Run(f.doc, kInflationDialog, 0, f.messages, nullptr));
  // A CPI typed for year 1 holds from that year on: 7 % in year 1 and in year 40.
  QCOMPARE(f.doc.model().inv(InvRow::Cpi, 1), 7.0);
  QCOMPARE(f.doc.model().inv(InvRow::Cpi, 40), 7.0);
  QVERIFY(f.doc.isModified());
  QCOMPARE(f.doc.undoAvailable(), 1);  // one undo step for the whole dialog
}

void GridDialogTest::cancelRestoresTheDocumentExactly() {
  Fixture f;
  const std::vector<uint8_t> before = f.doc.DocumentBytes();
  const bool modifiedBefore = f.doc.isModified();
  WhenOpen([&f](GridDialog& dialog) {
    auto* cpi = dialog.findChild<CMyEdit*>(QStringLiteral("edit%1").arg(kFirstCpiField));
    QVERIFY(cpi != nullptr);
    TypeInto(*cpi, QStringLiteral("9"));
    QTest::keyClick(cpi, Qt::Key_Return);  // Enter takes the figure and stays
    QCOMPARE(cpi->text(), QStringLiteral("9.00%"));
    // This dialog writes the model as soon as a figure is taken.
    QCOMPARE(f.doc.model().inv(InvRow::Cpi, 1), 9.0);
    dialog.reject();
  });
  QVERIFY(!GridDialog::Run(f.doc, kInflationDialog, 0, f.messages, nullptr));
  QVERIFY(f.doc.DocumentBytes() == before);
  QCOMPARE(f.doc.isModified(), modifiedBefore);
}

void GridDialogTest::okWithAFieldThatHoldsNoFigureStaysOpen() {
  Fixture f;
  const std::vector<uint8_t> before = f.doc.DocumentBytes();
  GridDialog dialog(DialogSession::Open(f.doc, kInflationDialog, f.messages, 0));
  dialog.show();
  auto* cpi = dialog.findChild<CMyEdit*>(QStringLiteral("edit%1").arg(kFirstCpiField));
  QVERIFY(cpi != nullptr);
  // -99,000,000,000 is the marker of a figure that cannot be had, never a figure:
  // OK must not close the dialog over it, and the field keeps it to be corrected.
  TypeInto(*cpi, QStringLiteral("-99000000k"));
  dialog.accept();
  QVERIFY(dialog.isVisible());
  QVERIFY(!dialog.session().finished());
  QCOMPARE(cpi->text(), QStringLiteral("-99000000k"));
  dialog.reject();
  QVERIFY(f.doc.DocumentBytes() == before);
}

void GridDialogTest::numberFieldFiltersTyping_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("shown");
  // A figure field takes " 0123456789,.+-$mMkK%" and drops every other character.
  QTest::newRow("suffix letters kept") << "1.5m" << "1.5m";
  QTest::newRow("other letters dropped") << "1a2b" << "12";
  QTest::newRow("currency and percent") << "$5%" << "$5%";
  QTest::newRow("punctuation dropped") << "3;4/" << "34";
}

void GridDialogTest::numberFieldFiltersTyping() {
  QFETCH(QString, keys);
  QFETCH(QString, shown);
  CMyEdit edit(kFirstCpiField);
  edit.setCharacters(app::FieldCharacters::Numeric);
  QTest::keyClicks(&edit, keys);
  QCOMPARE(edit.text(), shown);
}

void GridDialogTest::numberFieldTakesOrRefusesAPasteWhole_data() {
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("shown");
  // A paste is all or nothing: dropping the "e" of 1e6 would make 16 of it.
  QTest::newRow("figure") << "250k" << "250k";
  QTest::newRow("copied cell with line end") << "2.5%\r\n" << "2.5%";
  QTest::newRow("exponent refused") << "1e6" << "";
}

void GridDialogTest::numberFieldTakesOrRefusesAPasteWhole() {
  QFETCH(QString, clipboard);
  QFETCH(QString, shown);
  CMyEdit edit(kFirstCpiField);
  edit.setCharacters(app::FieldCharacters::Numeric);
  QGuiApplication::clipboard()->setText(clipboard);
  QTest::keySequence(&edit, QKeySequence::Paste);
  QCOMPARE(edit.text(), shown);
}

void GridDialogTest::yearWindowButtonMovesTheYears() {
  Fixture f;
  GridDialog dialog(DialogSession::Open(f.doc, kInflationDialog, f.messages, 0));
  dialog.show();
  auto* firstYear = dialog.findChild<QLabel*>(QStringLiteral("cell0"));
  QVERIFY(firstYear != nullptr);
  QCOMPARE(firstYear->text(), QStringLiteral("1yr"));
  auto* forward = dialog.findChild<QPushButton*>(QStringLiteral("button%1").arg(kWindowForwardOne));
  QVERIFY(forward != nullptr);
  QCOMPARE(forward->text(), QStringLiteral(">"));
  forward->click();
  // ">" moves the five-year window on by one year: years 2 to 6.
  QCOMPARE(firstYear->text(), QStringLiteral("2yr"));
  // The CPI fields sit side by side: Right moves to the next year's field.
  auto* cpi = dialog.findChild<CMyEdit*>(QStringLiteral("edit%1").arg(kFirstCpiField));
  QVERIFY(cpi != nullptr);
  QCOMPARE(cpi->neighbours().right, kFirstCpiField + 1);
  dialog.reject();
}

QTEST_MAIN(GridDialogTest)
#include "grid_dialog_test.moc"
