// The generic grid dialog on a new analysis, offscreen: a figure typed into a field
// and confirmed with OK reaches the model; Cancel leaves the document byte for byte
// as it was, even for a dialog that writes the model as the user types; the fields
// filter typing and pasting; the year-window buttons move the years shown.

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>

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
  void placedCellsSitWhereTheirDialogPutsThem();
};

void GridDialogTest::init() {
  // The Inflation Rate dialog is built: its absence is a fault, not a reason to skip.
  QVERIFY2(InflationDialogBuilt(), "the Inflation Rate dialog is not registered as built");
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

// A small dialog of its own: two amounts side by side under two headings, a name
// field at the start of their line, and a check box left to the automatic
// arrangement. The labelled amount of column 2 shows its label in column 1.
void PlacedLayout(DialogState& state, const DialogEnv&) {
  state.AddCell({"a", CellRole::Output, 1, "Loan A"});                                       // 0
  state.AddCell({"a", CellRole::Output, 1, "Loan B"});                                       // 1
  state.AddCell({"a", CellRole::Input, 0, "Name", false, {}});                               // 2
  state.AddCell({",0", CellRole::Input, 0, "Amount", false, ModelPlace::Of(ScalarSlot::LoanAAmount)});  // 3
  state.AddCell({",0", CellRole::Input, 0, "", false, ModelPlace::Of(ScalarSlot::LoanBAmount)});        // 4
  state.AddCell({"*", CellRole::Input, 0, "Split"});                                         // 5
  constexpr std::array<CellPlacement, 5> kPlaces{{{0, 0, 2}, {1, 0, 3}, {2, 1, 0}, {3, 1, 2}, {4, 1, 3}}};
  state.PlaceCells(kPlaces);
}

void GridDialogTest::placedCellsSitWhereTheirDialogPutsThem() {
  Fixture f;
  const DialogDescription described{.variable = 9001, .layout = PlacedLayout};
  GridDialog dialog(DialogSession::OpenDescribed(f.doc, described, "Placed", f.messages));
  dialog.show();
  auto* grid = dialog.findChild<QGridLayout*>();
  QVERIFY(grid != nullptr);
  const auto at = [grid](int line, int column) -> QWidget* {
    QLayoutItem* item = grid->itemAtPosition(line, column);
    return item ? item->widget() : nullptr;
  };
  QCOMPARE(at(0, 2), dialog.findChild<QLabel*>(QStringLiteral("cell0")));
  QCOMPARE(at(0, 3), dialog.findChild<QLabel*>(QStringLiteral("cell1")));
  auto* name = qobject_cast<CMyEdit*>(at(1, 0));
  auto* amountA = qobject_cast<CMyEdit*>(at(1, 2));
  auto* amountB = qobject_cast<CMyEdit*>(at(1, 3));
  QVERIFY(name && amountA && amountB);
  // The label of the amount takes the free spot before it.
  auto* label = qobject_cast<QLabel*>(at(1, 1));
  QVERIFY(label != nullptr);
  QCOMPARE(label->text(), QStringLiteral("Amount"));
  // The check box without a place comes below the placed lines.
  auto* split = dialog.findChild<QCheckBox*>();
  QVERIFY(split != nullptr);
  int line = -1, column = -1, lines = 0, columns = 0;
  grid->getItemPosition(grid->indexOf(split), &line, &column, &lines, &columns);
  QVERIFY(line >= 2);
  // Tab goes through the fields in reading order: the name, then A, then B.
  QCOMPARE(name->nextInFocusChain(), static_cast<QWidget*>(amountA));
  dialog.reject();
}

QTEST_MAIN(GridDialogTest)
#include "grid_dialog_test.moc"
