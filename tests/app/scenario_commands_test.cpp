// File > "Compare with..." and Investor > "Sensitivity..." in the window, with the
// test's own file chooser and its own hand on the dialogs. The figures come from the
// issue: a file compared with itself differs by nothing, a price typed 150,000 lower
// shows -150,000.00 against the first; the new Queensland analysis grows at 5 % and
// the IRR rises with the growth rate, its own rate giving its own IRR.

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "app/scenario_dialogs.h"

using namespace vrx;
using namespace vrx::app;

namespace {

constexpr int kCompareWith = 32950;
constexpr int kSensitivity = 32951;

QString Cell(const QTableWidget& table, int row, int column) {
  const QTableWidgetItem* item = table.item(row, column);
  return item ? item->text() : QString();
}

/// The row whose first cell is `label`, or -1.
int RowOf(const QTableWidget& table, const QString& label) {
  for (int r = 0; r < table.rowCount(); ++r)
    if (Cell(table, r, 0) == label) return r;
  return -1;
}

}  // namespace

class ScenarioCommandsTest : public QObject {
  Q_OBJECT

 private:
  RecordingMessageSink sink_;

  std::unique_ptr<CMainFrame> makeFrame() {
    UserSettings settings = ReadUserSettings("");
    settings.app = DefaultSettingsFor(Country::Australia);
    return std::make_unique<CMainFrame>(settings, std::string(), &sink_);
  }

 private slots:
  void menuItemsAreThere() {
    auto frame = makeFrame();
    QAction* compare = frame->action(kCompareWith);
    QAction* sensitivity = frame->action(kSensitivity);
    QVERIFY(compare != nullptr);
    QVERIFY(sensitivity != nullptr);
    QCOMPARE(compare->text(), QStringLiteral("Compare &with..."));
    QCOMPARE(sensitivity->text(), QStringLiteral("&Sensitivity..."));
    QVERIFY(compare->isEnabled());
    QVERIFY(sensitivity->isEnabled());
  }

  void compareShowsTheOpenAnalysisAndTheFilesChosen() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString same = dir.filePath(QStringLiteral("same.vrx"));
    const QString cheaper = dir.filePath(QStringLiteral("cheaper.vrx"));

    auto frame = makeFrame();
    QVERIFY(frame->document().SaveDocument(same.toStdString()));
    {
      // The same analysis with its price typed 150,000 lower, saved as another file.
      auto other = makeFrame();
      QVERIFY(other->openFile(same));
      SheetView& view = other->controller();
      view.SetCurrentCell(ValueCellIndex(static_cast<int>(InvRow::PropertyValue), 0));
      QVERIFY(view.PasteText("600000"));
      QVERIFY(view.CommitEdit());
      QVERIFY(other->document().SaveDocument(cheaper.toStdString()));
    }
    frame->setFileChooser([&](CMainFrame::FileDialogKind kind, const QString&) {
      CMainFrame::ChosenFile chosen;
      if (kind == CMainFrame::FileDialogKind::Compare) chosen.paths = {same, cheaper};
      return chosen;
    });
    bool shown = false;
    frame->setScenarioDialogRunner([&](QDialog& dialog) {
      auto* compare = qobject_cast<ScenarioTableDialog*>(&dialog);
      QVERIFY(compare != nullptr);
      shown = true;
      const QTableWidget& table = *compare->table();
      // The open analysis (saved as same.vrx, so named by its file), then each file
      // with its difference to the open one.
      QCOMPARE(table.columnCount(), 6);
      QCOMPARE(table.horizontalHeaderItem(1)->text(), QStringLiteral("same.vrx"));
      QCOMPARE(table.horizontalHeaderItem(2)->text(), QStringLiteral("same.vrx"));
      QCOMPARE(table.horizontalHeaderItem(4)->text(), QStringLiteral("cheaper.vrx"));
      QCOMPARE(table.rowCount(), kKeyFigureCount);
      for (int r = 0; r < table.rowCount(); ++r) QCOMPARE(Cell(table, r, 3), QStringLiteral("0.00"));
      const int price = RowOf(table, QStringLiteral("Price"));
      QCOMPARE(Cell(table, price, 4), QStringLiteral("600000.00"));
      QCOMPARE(Cell(table, price, 5), QStringLiteral("-150000.00"));

      compare->copyButton()->click();
      const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
      QCOMPARE(lines.value(0), QStringLiteral("\tsame.vrx\tsame.vrx\tDifference\tcheaper.vrx\tDifference"));
      QCOMPARE(lines.value(1), QStringLiteral("Price\t750000.00\t750000.00\t0.00\t600000.00\t-150000.00"));
    });
    frame->action(kCompareWith)->trigger();
    QVERIFY(shown);
  }

  void compareChosenNothingShowsNothing() {
    auto frame = makeFrame();
    // An analysis never saved is "This analysis"; nothing chosen, nothing shown.
    frame->setFileChooser([](CMainFrame::FileDialogKind, const QString&) { return CMainFrame::ChosenFile{}; });
    bool shown = false;
    frame->setScenarioDialogRunner([&](QDialog&) { shown = true; });
    frame->action(kCompareWith)->trigger();
    QVERIFY(!shown);
  }

  void sensitivityOverGrowth() {
    auto frame = makeFrame();
    const double ownIrr = frame->document().model().inv(InvRow::RateOfReturn, 0);
    bool shown = false;
    frame->setScenarioDialogRunner([&](QDialog& dialog) {
      auto* sensitivity = qobject_cast<SensitivityDialog*>(&dialog);
      QVERIFY(sensitivity != nullptr);
      shown = true;
      sensitivity->input()->setCurrentText(QStringLiteral("growth"));
      sensitivity->from()->setText(QStringLiteral("3"));
      sensitivity->to()->setText(QStringLiteral("7"));
      sensitivity->step()->setText(QStringLiteral("1"));
      sensitivity->showButton()->click();
      const QTableWidget& table = *sensitivity->table();
      QCOMPARE(table.rowCount(), 5);
      QCOMPARE(table.horizontalHeaderItem(0)->text(), QStringLiteral("growth"));
      QCOMPARE(Cell(table, 2, 0), QStringLiteral("5"));
      // The analysis's own growth rate gives its own IRR, to the two decimals shown.
      QCOMPARE(Cell(table, 2, 1), QString::number(ownIrr, 'f', 2));
      for (int r = 1; r < 5; ++r) QVERIFY(Cell(table, r, 1).toDouble() > Cell(table, r - 1, 1).toDouble());

      sensitivity->copyButton()->click();
      QVERIFY(QGuiApplication::clipboard()->text().startsWith(
          QStringLiteral("growth\tIRR %\tAfter-tax cash flow (yr 1)\tEquity at horizon\r\n3\t")));

      // A reversed range says why and shows nothing.
      sensitivity->from()->setText(QStringLiteral("7"));
      sensitivity->to()->setText(QStringLiteral("3"));
      QVERIFY(!sensitivity->showSweep());
      QCOMPARE(sensitivity->problem()->text(), QStringLiteral("growth: the range runs backwards (TO is below FROM)"));
      QCOMPARE(table.rowCount(), 0);
    });
    frame->action(kSensitivity)->trigger();
    QVERIFY(shown);
    // The document itself did not change.
    QVERIFY(!frame->document().isModified());
    QCOMPARE(frame->document().model().inv(InvRow::RateOfReturn, 0), ownIrr);
  }
};

QTEST_MAIN(ScenarioCommandsTest)
#include "scenario_commands_test.moc"
