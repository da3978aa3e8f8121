// The main window on the offscreen platform: its menus, the enabled states that
// follow the document, the file commands with a file chooser of the test's own, the
// question before a modified analysis is closed, and the looks.

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "app/themes_dialog.h"
#include "app/zoom_dialog.h"

using namespace vrx;
using namespace vrx::app;

namespace {

constexpr int kSave = 57603;
constexpr int kUndo = 57643;
constexpr int kRedo = 57644;

// The texts of a menu's items, separators and hidden items left out.
QStringList ItemTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* a : menu->actions()) {
    if (!a->isSeparator() && a->isVisible()) texts << a->text();
  }
  return texts;
}

const QMenu* FindMenu(const QMainWindow& frame, const QString& title) {
  for (const QAction* a : frame.menuBar()->actions()) {
    if (a->text() == title) return a->menu();
  }
  return nullptr;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  RecordingMessageSink sink_;

  QString settingsPath() const { return dir_->filePath(QStringLiteral("config/VRX.ini")); }

  std::unique_ptr<CMainFrame> makeFrame(Country country = Country::Australia, int look = kDefaultLook) {
    UserSettings settings = ReadUserSettings("");
    settings.app = DefaultSettingsFor(country);
    settings.window.applicationLook = look;
    auto frame = std::make_unique<CMainFrame>(settings, settingsPath().toStdString(), &sink_);
    return frame;
  }

  // A figure typed into the property value cell, as the sheet takes it.
  static void TypePropertyValue(CMainFrame& frame, const char* text) {
    SheetView& view = frame.controller();
    view.SetCurrentCell(kInitialCurrentCell);
    for (const char* c = text; *c; ++c) view.OnChar(static_cast<char32_t>(*c));
    QVERIFY(view.CommitEdit());
    frame.updateCommandStates();
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    sink_.entries.clear();
  }

  void menusInTheirOrder() {
    auto frame = makeFrame();
    QStringList titles;
    for (const QAction* a : frame->menuBar()->actions()) titles << a->text();
    // Transcribed from the menu table of the main window.
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&Report", "&Graphics", "&Investor", "&Calculator", "&View",
                                  "&Settings", "&Help"}));
    QCOMPARE(ItemTexts(FindMenu(*frame, "&File")),
             QStringList({"&New", "&Open...", "&Save", "Save &As...", "Save &Report To PDF...", "&Delete...",
                          "&Revert", "Load &Image of Property", "Load Co&mponent", "Save &Component",
                          "Compare &with...", "eMail &File...", "&eMail Report...", "E&xport Spreadsheet...", "Page Set&up...",
                          "&Print...", "Print Pre&view", "Pr&int Setup...", "Recent File", "E&xit"}));
    QCOMPARE(ItemTexts(FindMenu(*frame, "&Edit")), QStringList({"&Undo", "&Redo", "&Copy"}));
    QCOMPARE(ItemTexts(FindMenu(*frame, "&View")),
             QStringList({"Data Entry &Check List", "&Investment Analysis", "&Home Loan Analysis", "&Wealth Builder",
                          "&Linked Loans", "&ToolBar", "&Status Bar", "Theme", "&Zoom"}));
    const QStringList settings = ItemTexts(FindMenu(*frame, "&Settings"));
    QCOMPARE(settings.mid(0, 4), QStringList({"C&redit Line", "Link &Home && Investment Loans",
                                              "Capitalise &Interest", "Capitalise &Expenses"}));
    QCOMPARE(settings.last(), QStringLiteral("&Preferences..."));
    QCOMPARE(ItemTexts(FindMenu(*frame, "&Help")).last(), QStringLiteral("&About VRX..."));

    // The accelerators after the tab, "Ctrl + Z" spelt with spaces included.
    QCOMPARE(frame->action(kSave)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(frame->action(kUndo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(frame->action(57665)->shortcut(), QKeySequence(Qt::Key_F8));

    // Commands not built yet are there but cannot be chosen; the view's are live.
    // Save Report To PDF and Print (no report yet), the Home Loan report, and the
    // support request (no support address set).
    for (const int unbuilt : {32822, 57607, 32849, 32833}) {
      QVERIFY2(!frame->action(unbuilt)->isEnabled(), qPrintable(QString::number(unbuilt)));
    }
    QVERIFY(frame->action(static_cast<int>(ViewCommand::SheetInvestment))->isEnabled());
    QVERIFY(frame->action(static_cast<int>(ViewCommand::SheetInvestment))->isChecked());
    QVERIFY(frame->action(static_cast<int>(ViewCommand::Copy))->isEnabled());
    QCOMPARE(frame->windowTitle(), QStringLiteral("Untitled - VRX"));
    QCOMPARE(frame->toolBar()->windowTitle(), QStringLiteral("Standard"));
    QCOMPARE(frame->toolBar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  }

  void usaMenusLackStateItems_data() {
    QTest::addColumn<int>("country");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("nras");
    // A new analysis does not use NRAS, so its options are offered in Australia only.
    QTest::newRow("Australia") << static_cast<int>(Country::Australia) << true << true;
    QTest::newRow("New Zealand") << static_cast<int>(Country::NewZealand) << true << false;
    QTest::newRow("USA") << static_cast<int>(Country::USA) << false << false;
  }
  void usaMenusLackStateItems() {
    QFETCH(int, country);
    QFETCH(bool, present);
    QFETCH(bool, nras);
    auto frame = makeFrame(static_cast<Country>(country));
    QCOMPARE(ItemTexts(FindMenu(*frame, "&Settings")).contains(QStringLiteral("&NRAS Options...")), nras);
    // "Stamp D&uties...", "&Land Tax..." and "S&MSF Options...".
    for (const int command : {32799, 32882, 32889}) QCOMPARE(frame->action(command) != nullptr, present);
    const QStringList calculators = ItemTexts(FindMenu(*frame, "&Calculator"));
    QCOMPARE(calculators.contains(QStringLiteral("&Land Tax...")), present);
    QVERIFY(calculators.contains(QStringLiteral("Stamp &Duty...")));
  }

  void saveFollowsModifiedAndUndoFollowsChanges() {
    auto frame = makeFrame();
    QVERIFY(!frame->action(kSave)->isEnabled());
    QVERIFY(!frame->action(kUndo)->isEnabled());
    QVERIFY(!frame->action(kRedo)->isEnabled());

    frame->controller().Execute(ViewCommand::ToggleCapitaliseExpenses);
    frame->updateCommandStates();
    QVERIFY(frame->action(kSave)->isEnabled());
    QVERIFY(frame->action(kUndo)->isEnabled());
    QVERIFY(!frame->action(kRedo)->isEnabled());
    QVERIFY(frame->action(static_cast<int>(ViewCommand::ToggleCapitaliseExpenses))->isChecked());

    frame->action(kUndo)->trigger();
    QVERIFY(!frame->action(kUndo)->isEnabled());
    QVERIFY(frame->action(kRedo)->isEnabled());
    QVERIFY(!frame->action(static_cast<int>(ViewCommand::ToggleCapitaliseExpenses))->isChecked());

    frame->action(kRedo)->trigger();
    QVERIFY(frame->action(kUndo)->isEnabled());
    QVERIFY(!frame->action(kRedo)->isEnabled());
    QVERIFY(frame->action(static_cast<int>(ViewCommand::ToggleCapitaliseExpenses))->isChecked());
  }

  // The year steps on the toolbar: "+5yrs" from the default columns 1, 2, 3, 5, 10
  // gives 11..15 (the next five years after the last column), and "-1yr" from there
  // 10..14 with the horizon following the last column.
  void toolbarYearSteps() {
    auto frame = makeFrame();
    QAction* nextFive = frame->action(static_cast<int>(ViewCommand::NextFiveYears));
    QAction* previous = frame->action(static_cast<int>(ViewCommand::PreviousYear));
    QVERIFY(nextFive && previous);
    QVERIFY(frame->findChild<QToolBar*>(QStringLiteral("Standard"))->actions().contains(nextFive));
    nextFive->trigger();
    const AnalysisModel& model = frame->controller().document().model();
    QCOMPARE(model.columnYears[1], 11);
    QCOMPARE(model.columnYears[5], 15);
    QVERIFY(frame->action(kUndo)->isEnabled());
    previous->trigger();
    QCOMPARE(model.columnYears[1], 10);
    QCOMPARE(model.columnYears[5], 14);
    QCOMPARE(model.horizonYear, 14);
  }

  void savedAnalysisOpensWithTheSameFigures() {
    auto frame = makeFrame();
    TypePropertyValue(*frame, "650k");
    const AnalysisModel& model = frame->document().model();
    // The typed value in the purchase year, as "650k" reads: 650 × 1,000.
    QCOMPARE(model.inv(InvRow::PropertyValue, 0), 650000.0);
    const double value5 = model.inv(InvRow::PropertyValue, 5);
    const double rent3 = model.inv(InvRow::GrossRent, 3);
    const double equity10 = model.inv(InvRow::Equity, 10);

    const QString path = dir_->filePath(QStringLiteral("first"));
    QVERIFY(frame->saveAs(path));
    QCOMPARE(QString::fromStdString(frame->document().fileName()), path + QStringLiteral(".vrx"));
    QCOMPARE(frame->windowTitle(), QStringLiteral("first.vrx - VRX"));
    QVERIFY(!frame->action(kSave)->isEnabled());
    QCOMPARE(frame->settings().window.recentFiles.front(), (path + QStringLiteral(".vrx")).toStdString());

    frame->newDocument();
    QVERIFY(frame->document().model().inv(InvRow::PropertyValue, 0) != 650000.0);
    QVERIFY(frame->openFile(path + QStringLiteral(".vrx")));
    const AnalysisModel& back = frame->document().model();
    QCOMPARE(back.inv(InvRow::PropertyValue, 0), 650000.0);
    QCOMPARE(back.inv(InvRow::PropertyValue, 5), value5);
    QCOMPARE(back.inv(InvRow::GrossRent, 3), rent3);
    QCOMPARE(back.inv(InvRow::Equity, 10), equity10);
    QVERIFY(!frame->action(kUndo)->isEnabled());

    // The folder and the recent list went to the settings file.
    const UserSettings stored = LoadUserSettings(settingsPath().toStdString());
    QCOMPARE(QString::fromStdString(stored.window.documentsFolder), dir_->path());
    QCOMPARE(stored.window.recentFiles.size(), std::size_t{1});
    QVERIFY(sink_.entries.empty());
  }

  void closingAModifiedAnalysisAsks() {
    // A new analysis: the question, then a yes asks for a name; no name, no close.
    auto frame = makeFrame();
    frame->show();
    int chooserCalls = 0;
    CMainFrame::FileDialogKind asked = CMainFrame::FileDialogKind::Open;
    frame->setFileChooser([&](CMainFrame::FileDialogKind kind, const QString&) {
      ++chooserCalls;
      asked = kind;
      return QString();
    });
    frame->controller().Execute(ViewCommand::ToggleCapitaliseExpenses);
    QVERIFY(!frame->close());
    QCOMPARE(sink_.texts(), std::vector<std::string>{"Save changes to Untitled?"});
    QCOMPARE(chooserCalls, 1);
    QCOMPARE(asked, CMainFrame::FileDialogKind::SaveAs);

    // An analysis with a file: the yes saves it there and the window closes.
    const QString path = dir_->filePath(QStringLiteral("kept.vrx"));
    QVERIFY(frame->saveAs(path));
    frame->controller().Execute(ViewCommand::ToggleCapitaliseInterest);
    sink_.entries.clear();
    QVERIFY(frame->close());
    QCOMPARE(sink_.texts(), std::vector<std::string>{"Save changes to kept.vrx?"});
    QVERIFY(!frame->document().isModified());
  }

  void storedWindows7LookSurvivesTheThemesDialog() {
    auto frame = makeFrame(Country::Australia, 32911);
    ThemesDialog dialog(32911, true);
    // 32911 is not offered: the first button is selected, and keeping it keeps 32911.
    QCOMPARE(dialog.selectedLook(), 32901);
    QCOMPARE(dialog.chosenLook(), 32911);
    dialog.selectLook(32901);
    QCOMPARE(dialog.chosenLook(), 32911);
    dialog.selectLook(32908);
    QCOMPARE(dialog.chosenLook(), 32908);
    QVERIFY(dialog.toolbarText());

    // A look that is applied is written at once.
    frame->applyLook(32903);
    QCOMPARE(LoadUserSettings(settingsPath().toStdString()).window.applicationLook, 32903);
    frame->setToolbarText(false);
    QCOMPARE(frame->toolBar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
  }

  void storedSettingsReachTheWindow() {
    UserSettings settings = ReadUserSettings(
        "[Settings]\nMagnify=120\n[Workspace]\nToolbarText=0\n"
        "[Recent File List]\nFile1=/data/a&b.vrx\nFile2=/data/c.vrx\n");
    CMainFrame frame(settings, std::string(), &sink_);
    QCOMPARE(frame.controller().zoom(), 120);
    QCOMPARE(frame.toolBar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The recent files are numbered, a "&" in a name shown as it is; the empty
    // list's "Recent File" item is gone.
    const QStringList file = ItemTexts(FindMenu(frame, "&File"));
    QVERIFY(!file.contains(QStringLiteral("Recent File")));
    const qsizetype first = file.indexOf(QStringLiteral("&1 /data/a&&b.vrx"));
    QVERIFY(first > 0);
    QCOMPARE(file.at(first + 1), QStringLiteral("&2 /data/c.vrx"));
    QCOMPARE(file.at(first + 2), QStringLiteral("E&xit"));
  }

  void windowSizeFromTheDefaultZoom() {
    // 92 % × 7 / 100 inches × 96 px = 618.24 px wide, 0.93 × that = 574.96 high.
    QCOMPARE(CMainFrame::DefaultWindowSize(92, 96.0, QSize(1920, 1080)), QSize(618, 575));
    // Limited to the screen.
    QCOMPARE(CMainFrame::DefaultWindowSize(500, 96.0, QSize(1280, 800)), QSize(1280, 800));
    QCOMPARE(CMainFrame::DefaultWindowSize(92, 96.0, QSize(0, 0)), QSize(0, 0));
  }

  void zoomDialogReadsItsEdit() {
    AppSettings settings;
    ZoomDialog dialog(100, 92, settings);
    QCOMPARE(dialog.edit()->text(), QStringLiteral("100%"));
    // Slider from 10 to 30 × max(10, 92 / 10 = 9) = 300.
    QCOMPARE(dialog.slider()->minimum(), 10);
    QCOMPARE(dialog.slider()->maximum(), 300);
    dialog.slider()->setValue(150);
    QCOMPARE(dialog.edit()->text(), QStringLiteral("150.00%"));
    QCOMPARE(dialog.zoom(), 150);
    dialog.edit()->setText(QStringLiteral("0"));
    QCOMPARE(dialog.zoom(), 0);
    dialog.edit()->setText(QStringLiteral("900%"));
    QCOMPARE(dialog.zoom(), 500);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
