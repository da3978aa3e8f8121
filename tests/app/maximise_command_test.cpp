// "Maximise Wealth Builder" in the window: the limits dialog (driven by the test),
// the search on its own thread, one undo step for both, and a cancel part-way that
// leaves the document exactly as it was before the dialog. Limits no projection can
// break give 98 properties a year (the count the search stops at).

#include <QAction>
#include <QtTest>
#include <memory>
#include <vector>

#include "app/main_window.h"

using namespace vrx;
using namespace vrx::app;

namespace {

constexpr int kMaximise = 32865;
constexpr int kMinCash = 0;
constexpr int kMaxLvr = 1;
constexpr int kMaxDsr = 2;

std::vector<double> Counts(CVRXDoc& doc) {
  const YearSeries& row = doc.model().proj(ProjRow::WbPropertiesBought);
  return {row.begin() + 1, row.end()};
}

// Types limits no projection breaks, then OK.
bool GenerousLimits(std::unique_ptr<DialogSession> dialog) {
  dialog->Type(kMinCash, "-9999999999");
  dialog->Type(kMaxLvr, "1000000000");
  dialog->Type(kMaxDsr, "1000000000");
  return dialog->Ok();
}

}  // namespace

class MaximiseCommandTest : public QObject {
  Q_OBJECT

 private:
  RecordingMessageSink sink_;

  std::unique_ptr<CMainFrame> makeWealthFrame() {
    UserSettings settings = ReadUserSettings("");
    settings.app = DefaultSettingsFor(Country::Australia);
    auto frame = std::make_unique<CMainFrame>(settings, std::string(), &sink_);
    frame->controller().Execute(ViewCommand::SheetWealthBuilder);
    frame->updateCommandStates();
    return frame;
  }

 private slots:
  void menuItemFollowsTheSheet() {
    UserSettings settings = ReadUserSettings("");
    settings.app = DefaultSettingsFor(Country::Australia);
    CMainFrame frame(settings, std::string(), &sink_);
    QAction* item = frame.action(kMaximise);
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), QStringLiteral("&Maximise Wealth Builder"));
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    frame.updateCommandStates();
    QVERIFY(!item->isEnabled());
    frame.controller().Execute(ViewCommand::SheetWealthBuilder);
    frame.updateCommandStates();
    QVERIFY(item->isEnabled());
  }

  void okAndSearchAreOneUndoStep() {
    auto frame = makeWealthFrame();
    CVRXDoc& doc = frame->document();
    const std::vector<uint8_t> before = doc.DocumentBytes();
    const int undoBefore = doc.undoAvailable();
    std::vector<int> years;
    frame->setLimitsQuestion(GenerousLimits);
    frame->setMaximiseObserver([&years](int year) { years.push_back(year); });
    frame->action(kMaximise)->trigger();

    QCOMPARE(Counts(doc), std::vector<double>(40, 98));
    QCOMPARE(years.size(), std::size_t{40});
    QCOMPARE(years.back(), 40);
    QVERIFY(doc.isModified());
    QCOMPARE(doc.undoAvailable(), undoBefore + 1);
    QVERIFY(doc.Undo());
    QVERIFY(doc.DocumentBytes() == before);
  }

  void cancelLeavesTheDocumentAsBefore() {
    auto frame = makeWealthFrame();
    CVRXDoc& doc = frame->document();
    const std::vector<uint8_t> before = doc.DocumentBytes();
    const bool modified = doc.isModified();
    const int undoBefore = doc.undoAvailable();
    const int redoBefore = doc.redoCount();

    // Cancel pressed while year 10 is reported; then the dialog itself cancelled.
    frame->setLimitsQuestion(GenerousLimits);
    frame->setMaximiseObserver([&frame](int year) {
      if (year == 10) frame->cancelMaximise();
    });
    frame->action(kMaximise)->trigger();
    QVERIFY(doc.DocumentBytes() == before);
    QCOMPARE(doc.isModified(), modified);
    QCOMPARE(doc.undoAvailable(), undoBefore);
    QCOMPARE(doc.redoCount(), redoBefore);

    frame->setLimitsQuestion([](std::unique_ptr<DialogSession> dialog) {
      dialog->Type(kMaxLvr, "0");
      dialog->Cancel();
      return false;
    });
    frame->action(kMaximise)->trigger();
    QVERIFY(doc.DocumentBytes() == before);
    QCOMPARE(doc.undoAvailable(), undoBefore);
  }
};

QTEST_MAIN(MaximiseCommandTest)
#include "maximise_command_test.moc"
