// File > "Export Spreadsheet..." in the window, with the test's own file chooser: the
// name it proposes, the file it writes, a cancel and a file that cannot be created.
// The expected names come from the issue ("client.old.vrx" proposes client.old
// followed by "_investment" in the document's folder, an untitled analysis the suffix
// alone in the documents folder, the dialog adding ".txt"); the expected bytes begin
// as the year line does: "End of Year", the purchase year, then the years.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "report/export.h"
#include "sheet/view.h"

using namespace vrx;
using namespace vrx::app;

namespace {

constexpr int kExportSpreadsheet = 32852;

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

class ExportCommandTest : public QObject {
  Q_OBJECT

 private:
  RecordingMessageSink sink_;
  QTemporaryDir dir_;

  std::unique_ptr<CMainFrame> makeFrame() {
    UserSettings settings = ReadUserSettings("");
    settings.app = DefaultSettingsFor(Country::Australia);
    settings.window.documentsFolder = dir_.path().toStdString();
    return std::make_unique<CMainFrame>(settings, std::string(), &sink_);
  }

  /// Runs the command with a chooser that records what it was asked and answers
  /// `answer`.
  struct Asked {
    CMainFrame::FileDialogKind kind = CMainFrame::FileDialogKind::Open;
    QString start;
    int times = 0;
  };
  static Asked exportWith(CMainFrame& frame, const QString& answer) {
    Asked asked;
    frame.setFileChooser([&asked, answer](CMainFrame::FileDialogKind kind, const QString& start) {
      asked.kind = kind;
      asked.start = start;
      ++asked.times;
      return CMainFrame::ChosenFile(answer);
    });
    frame.action(kExportSpreadsheet)->trigger();
    return asked;
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }
  void init() { sink_.entries.clear(); }

  void theMenuItemIsThereAndEnabled() {
    auto frame = makeFrame();
    QAction* item = frame->action(kExportSpreadsheet);
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), QStringLiteral("E&xport Spreadsheet..."));
    QVERIFY(item->isEnabled());
  }

  void anUntitledAnalysisIsWrittenWhereTheUserChooses() {
    auto frame = makeFrame();
    const QString chosen = dir_.filePath(QStringLiteral("figures"));
    const Asked asked = exportWith(*frame, chosen);
    QCOMPARE(asked.times, 1);
    QVERIFY(asked.kind == CMainFrame::FileDialogKind::Export);
    QCOMPARE(asked.start, dir_.filePath(QStringLiteral("_investment.txt")));
    // A name without an extension gets the default one.
    const QByteArray written = ReadAll(chosen + QStringLiteral(".txt"));
    const std::string expected = ExportSheetBytes(frame->document().model(), frame->controller().cells());
    QCOMPARE(written, QByteArray::fromStdString(expected));
    const QByteArray year = QByteArray("End of Year\t") + QByteArray::number(Today().year) + ".000000\t1.000000\t";
    QVERIFY(written.startsWith(year));
    QVERIFY(written.endsWith("\r\n"));
    QVERIFY(sink_.entries.empty());
    QVERIFY(!frame->document().isModified());
  }

  void aSavedAnalysisProposesItsOwnNameInItsFolder() {
    QDir(dir_.path()).mkdir(QStringLiteral("clients"));
    const QString document = dir_.filePath(QStringLiteral("clients/client.old.vrx"));
    auto frame = makeFrame();
    QVERIFY(frame->document().SaveDocument(document.toStdString()));
    // The proposal taken as it is.
    const QString proposed = dir_.filePath(QStringLiteral("clients/client.old_investment.txt"));
    const Asked asked = exportWith(*frame, proposed);
    QCOMPARE(asked.start, proposed);
    QVERIFY(ReadAll(proposed).startsWith("End of Year\t"));
  }

  void theShownSheetIsExported() {
    auto frame = makeFrame();
    frame->action(static_cast<int>(ViewCommand::SheetHomeLoan))->trigger();
    const QString chosen = dir_.filePath(QStringLiteral("home.txt"));
    const Asked asked = exportWith(*frame, chosen);
    QCOMPARE(asked.start, dir_.filePath(QStringLiteral("_homeloan.txt")));
    const QList<QByteArray> lines = ReadAll(chosen).split('\n');
    QVERIFY(lines.size() > 2);
    QVERIFY(lines[1].startsWith("Home value\t"));
  }

  void aCancelWritesNothing() {
    auto frame = makeFrame();
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
    const Asked asked = exportWith(*frame, QString());
    QCOMPARE(asked.times, 1);
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
    QVERIFY(sink_.entries.empty());
  }

  void aFileThatCannotBeCreatedIsSaid() {
    auto frame = makeFrame();
    const QString chosen = dir_.filePath(QStringLiteral("missing/figures.txt"));
    exportWith(*frame, chosen);
    QCOMPARE(sink_.entries.size(), std::size_t{1});
    QVERIFY(sink_.entries.front().kind == MessageKind::Error);
    QCOMPARE(sink_.entries.front().text, std::string(kUnableToCreateFile));
    QVERIFY(!QFile::exists(chosen));
  }
};

QTEST_MAIN(ExportCommandTest)
#include "export_command_test.moc"
