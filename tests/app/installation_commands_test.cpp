// The installation and preference commands of the main window on the offscreen
// platform: the country set-up, the default template, revert, reset, components and
// the preferences. The dialogs are answered through the window's hooks and the
// questions through a message sink with a set answer, so nothing waits for a click.

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "app/main_window.h"
#include "document/document.h"
#include "document/settings_file.h"
#include "document/startup.h"
#include "rules/installation.h"

using namespace vrx;
using namespace vrx::app;

namespace {

// Command numbers of the menu items under test.
constexpr int kNew = 57600;
constexpr int kUndo = 57643;
constexpr int kRevert = 32862;
constexpr int kLoadComponent = 32850;
constexpr int kSaveComponent = 32851;
constexpr int kCountryDefaults = 32854;
constexpr int kSaveTemplate = 32824;
constexpr int kResetDefaults = 32895;
constexpr int kPreferences = 32863;

// Records every message and answers every question alike.
class AnsweringSink final : public MessageSink {
 public:
  void show(MessageKind, std::string_view text) override { texts.emplace_back(text); }
  Answer ask(std::string_view text, Answer) override {
    texts.emplace_back(text);
    return answer;
  }
  bool saw(std::string_view start) const {
    for (const std::string& t : texts) {
      if (t.rfind(start, 0) == 0) return true;
    }
    return false;
  }
  Answer answer = Answer::No;
  std::vector<std::string> texts;
};

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

class InstallationCommandsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  AnsweringSink sink_;

  QString path(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }
  std::string dataFolder() const { return path("data").toStdString(); }
  QString settingsFile() const { return Q(SettingsFilePath(dataFolder())); }
  QString templateFile() const { return Q(DefaultTemplatePath(dataFolder())); }
  QString iniPath() const { return path("config/VRX.ini"); }

  // An Australian installation (Queensland) with a default template, as the first
  // start leaves it.
  void installAustralia() {
    QVERIFY(QDir().mkpath(Q(dataFolder())));
    std::string error;
    const CountryDefaults defaults = ApplyCountryDefaults(Country::Australia, Region::Qld);
    QVERIFY2(WriteSettingsFile(settingsFile().toStdString(), defaults.rules, {}, {}, error), error.c_str());
    NullMessageSink quiet;
    CVRXDoc seed(DefaultSettingsFor(Country::Australia), quiet);
    seed.NewDocument(Today());
    QVERIFY2(WriteFileAtomically(templateFile().toStdString(), seed.DocumentBytes(), error), error.c_str());
  }

  // A New Zealand analysis saved by another installation.
  QString saveNewZealandAnalysis() {
    const QString file = path("kiwi.vrx");
    NullMessageSink quiet;
    CVRXDoc doc(DefaultSettingsFor(Country::NewZealand), quiet);
    doc.SetInstallation(BuiltInInstallationRules(Country::NewZealand), std::string());
    doc.NewDocument(Today());
    if (!doc.SaveDocument(file.toStdString())) return {};
    return file;
  }

  std::unique_ptr<CMainFrame> makeFrame(const std::string& data) {
    UserSettings settings = ReadUserSettings("");
    settings.window.componentsFolder = path("parts").toStdString();
    return std::make_unique<CMainFrame>(settings, iniPath().toStdString(), data, &sink_);
  }
  std::unique_ptr<CMainFrame> makeFrame() { return makeFrame(dataFolder()); }

  static void TypePropertyValue(CMainFrame& frame, const char* text) {
    SheetView& view = frame.controller();
    view.SetCurrentCell(kInitialCurrentCell);
    for (const char* c = text; *c; ++c) view.OnChar(static_cast<char32_t>(*c));
    QVERIFY(view.CommitEdit());
    frame.updateCommandStates();
  }
  static double PropertyValue(CMainFrame& frame) { return frame.document().model().inv(InvRow::PropertyValue, 0); }

  static void Trigger(CMainFrame& frame, int command) {
    frame.updateCommandStates();
    QAction* a = frame.action(command);
    QVERIFY(a);
    QVERIFY2(a->isEnabled(), qPrintable(QString::number(command)));
    a->trigger();
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    sink_ = AnsweringSink();
  }

  // Cancelling the country dialog deletes and writes nothing, but the open analysis
  // is still brought in line with the installation's country, as one undo step.
  void countryDefaultsCancelledKeepsTheInstallation() {
    installAustralia();
    const QByteArray settingsBefore = Bytes(settingsFile());
    const QByteArray templateBefore = Bytes(templateFile());
    QVERIFY(!settingsBefore.isEmpty() && !templateBefore.isEmpty());
    const QString kiwi = saveNewZealandAnalysis();
    QVERIFY(!kiwi.isEmpty());

    auto frame = makeFrame();
    QVERIFY(frame->openFile(kiwi));
    QCOMPARE(frame->document().model().country, Country::NewZealand);
    std::optional<CountryAnswer> preset;
    frame->setCountryQuestion([&](Country country, Region region) -> std::optional<CountryAnswer> {
      preset = CountryAnswer{country, region};
      return std::nullopt;
    });
    Trigger(*frame, kCountryDefaults);

    QCOMPARE(preset, std::optional(CountryAnswer{Country::Australia, Region::Qld}));
    QCOMPARE(Bytes(settingsFile()), settingsBefore);
    QCOMPARE(Bytes(templateFile()), templateBefore);
    QCOMPARE(frame->document().model().country, Country::Australia);
    QVERIFY(frame->document().isModified());
    QCOMPARE(frame->document().undoAvailable(), 1);
    Trigger(*frame, kUndo);
    QCOMPARE(frame->document().model().country, Country::NewZealand);
  }

  // New Zealand: the files are replaced by a New Zealand settings file (tax set 1,
  // the New Zealand set, and a financial year from April) and no template.
  void countryDefaultsNewZealand() {
    installAustralia();
    auto frame = makeFrame();
    QCOMPARE(frame->document().model().country, Country::Australia);
    frame->setCountryQuestion(
        [](Country, Region) { return std::optional(CountryAnswer{Country::NewZealand, Region::NZ}); });
    Trigger(*frame, kCountryDefaults);

    std::string message;
    const Installation back = LoadInstallation(dataFolder(), Country::Australia, message);
    QCOMPARE(message, std::string());
    QVERIFY(back.fromFile);
    QCOMPARE(back.rules.country, Country::NewZealand);
    QCOMPARE(static_cast<int>(back.rules.tax.defaultSet), 1);
    QVERIFY(!QFile::exists(templateFile()));

    QCOMPARE(frame->document().model().country, Country::NewZealand);
    QCOMPARE(frame->settings().app.country, Country::NewZealand);
    QCOMPARE(frame->settings().app.financialYearMonth, 4);
    QCOMPARE(frame->installationRules().country, Country::NewZealand);
    QCOMPARE(frame->document().undoAvailable(), 1);
    QVERIFY(sink_.texts.empty());
  }

  // The saved template seeds the next new analysis: 650k typed is 650 × 1,000.
  void savedTemplateSeedsNewAnalyses() {
    auto frame = makeFrame();
    TypePropertyValue(*frame, "650k");
    Trigger(*frame, kSaveTemplate);
    QVERIFY(QFile::exists(templateFile()));

    sink_.answer = Answer::No;  // "Save changes to Untitled?"
    Trigger(*frame, kNew);
    QCOMPARE(PropertyValue(*frame), 650000.0);
    QVERIFY(!frame->document().isModified());
    QCOMPARE(sink_.texts, std::vector<std::string>{"Save changes to Untitled?"});
  }

  void templateThatCannotBeSavedIsReported() {
    // A regular file where the data folder's parent should be: nothing can be made.
    QFile blocker(path("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto frame = makeFrame(path("blocker/data").toStdString());
    Trigger(*frame, kSaveTemplate);
    QVERIFY(sink_.saw("The default template could not be saved"));
  }

  void revert_data() {
    QTest::addColumn<bool>("fileDeleted");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("modified");
    // Saved at 650k, then 700k typed: revert gives back the saved figure; with the
    // file gone nothing changes.
    QTest::newRow("file kept") << false << 650000.0 << false;
    QTest::newRow("file deleted") << true << 700000.0 << true;
  }
  void revert() {
    QFETCH(bool, fileDeleted);
    QFETCH(double, value);
    QFETCH(bool, modified);
    auto frame = makeFrame();
    TypePropertyValue(*frame, "650k");
    QVERIFY(!frame->action(kRevert)->isEnabled());  // modified, but no file yet
    const QString file = path("deal.vrx");
    QVERIFY(frame->saveAs(file));
    frame->updateCommandStates();
    QVERIFY(!frame->action(kRevert)->isEnabled());  // a file, but not modified
    TypePropertyValue(*frame, "700k");
    if (fileDeleted) QVERIFY(QFile::remove(file));

    Trigger(*frame, kRevert);
    QCOMPARE(PropertyValue(*frame), value);
    QCOMPARE(frame->document().isModified(), modified);
    QCOMPARE(frame->action(kRevert)->isEnabled(), modified);
    QCOMPARE(sink_.saw("Cannot open"), fileDeleted);
  }

  void resetProgramDefaults_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
  }
  void resetProgramDefaults() {
    QFETCH(bool, yes);
    installAustralia();
    auto frame = makeFrame();
    frame->saveSettings();
    QVERIFY(IniFile::Parse(Bytes(iniPath()).toStdString()).find("Settings", "CostPerWeek"));
    frame->show();
    sink_.answer = yes ? Answer::Yes : Answer::No;
    Trigger(*frame, kResetDefaults);

    QCOMPARE(sink_.texts.front(),
             std::string("This will reset all settings to factory defaults and quit the program. Are you sure?"));
    QCOMPARE(QFile::exists(settingsFile()), !yes);
    QCOMPARE(QFile::exists(templateFile()), !yes);
    QCOMPARE(frame->isVisible(), !yes);
    const IniFile ini = IniFile::Parse(Bytes(iniPath()).toStdString());
    int settingsKeys = 0;
    for (const IniFile::Section& section : ini.sections()) {
      if (section.name != "Settings") continue;
      for (const IniFile::Entry& entry : section.entries) settingsKeys += entry.key.empty() ? 0 : 1;
    }
    QCOMPARE(settingsKeys == 0, yes);
  }

  // A property component saved and loaded again brings back the address; under
  // another kind's filter the file is refused and nothing changes.
  void components_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("loadFilter");
    QTest::addColumn<bool>("loads");
    QTest::newRow("upper case") << "house.PRP" << 0 << true;
    QTest::newRow("lower case") << "house.prp" << 0 << true;
    QTest::newRow("no extension") << "house" << 0 << true;
    QTest::newRow("under Finance") << "house.PRP" << 1 << false;
  }
  void components() {
    QFETCH(QString, name);
    QFETCH(int, loadFilter);
    QFETCH(bool, loads);
    auto frame = makeFrame();
    CVRXDoc& doc = frame->document();
    doc.TakeSnapshot();
    doc.model().text(TextSlot::PropertyAddress) = "1 Test Street";
    QVERIFY(frame->saveAs(path("deal.vrx")));

    const QString parts = path("parts");
    QVERIFY(QDir().mkpath(parts));
    const QString saved = parts + QLatin1Char('/') + name;
    QString savedAs = saved;
    if (!name.contains(QLatin1Char('.'))) savedAs += QStringLiteral(".PRP");
    std::vector<std::pair<CMainFrame::FileDialogKind, QString>> asked;
    frame->setFileChooser([&](CMainFrame::FileDialogKind kind, const QString& start) {
      asked.emplace_back(kind, start);
      if (kind == CMainFrame::FileDialogKind::SaveComponent) return CMainFrame::ChosenFile(saved, 0);
      return CMainFrame::ChosenFile(savedAs, loadFilter);
    });
    Trigger(*frame, kSaveComponent);
    QVERIFY(QFile::exists(savedAs));

    doc.TakeSnapshot();
    doc.model().text(TextSlot::PropertyAddress) = "99 Elsewhere Road";
    const int undoSteps = doc.undoAvailable();
    Trigger(*frame, kLoadComponent);

    // Save proposes the document's name without its extension in the components
    // folder; load starts in the folder the save chose.
    QCOMPARE(asked.size(), std::size_t{2});
    QCOMPARE(asked[0].first, CMainFrame::FileDialogKind::SaveComponent);
    QCOMPARE(asked[0].second, parts + QStringLiteral("/deal"));
    QCOMPARE(asked[1].first, CMainFrame::FileDialogKind::LoadComponent);
    QCOMPARE(asked[1].second, parts);
    QCOMPARE(Q(frame->settings().window.componentsFolder), parts);

    QCOMPARE(doc.model().text(TextSlot::PropertyAddress), std::string(loads ? "1 Test Street" : "99 Elsewhere Road"));
    QCOMPARE(doc.undoAvailable(), undoSteps + (loads ? 1 : 0));
    QCOMPARE(sink_.saw("Wrong file type"), !loads);
    if (loads) {
      Trigger(*frame, kUndo);
      QCOMPARE(doc.model().text(TextSlot::PropertyAddress), std::string("99 Elsewhere Road"));
    }
  }

  // The currency chosen in the preferences is shown on the sheet and saved; the open
  // analysis keeps its own country.
  void preferencesChangeTheCurrencyShown() {
    installAustralia();
    const QString kiwi = saveNewZealandAnalysis();
    auto frame = makeFrame();
    QVERIFY(frame->openFile(kiwi));
    const std::string pound = "\xC2\xA3";
    QVERIFY(frame->controller().CopyText().find(pound) == std::string::npos);
    std::string offered;
    frame->setPreferencesQuestion([&](const UserSettings& current) -> std::optional<UserSettings> {
      offered = current.app.currency;
      UserSettings chosen = current;
      chosen.app.currency = pound;
      return chosen;
    });
    Trigger(*frame, kPreferences);

    QCOMPARE(offered, std::string("$"));
    const std::string copy = frame->controller().CopyText();
    QVERIFY(copy.find(pound) != std::string::npos);
    QVERIFY(copy.find('$') == std::string::npos);
    QCOMPARE(frame->document().settings().currency, pound);
    QCOMPARE(frame->document().settings().country, Country::NewZealand);
    QCOMPARE(frame->settings().app.country, Country::Australia);
    QCOMPARE(LoadUserSettings(iniPath().toStdString()).app.currency, pound);
  }

  // An undo after the cash summary was changed in the preferences shows the restored
  // analysis as the chosen summary computes it, not the figures of the old choice
  // kept in the undo image: what is shown equals a fresh recalculation.
  void undoAfterPreferencesShowsTheChosenSummary() {
    installAustralia();
    auto frame = makeFrame();
    CVRXDoc& doc = frame->document();
    doc.TakeSnapshot();
    doc.content().model.inv(InvRow::PropertyValue, 0) = 640000;
    doc.RecalculateDocument();
    frame->setPreferencesQuestion([&](const UserSettings& current) -> std::optional<UserSettings> {
      UserSettings chosen = current;
      chosen.app.costPerWeek = 3;  // per month
      return chosen;
    });
    Trigger(*frame, kPreferences);
    Trigger(*frame, kUndo);

    const AnalysisModel shown = doc.model();
    doc.RecalculateDocument();
    QVERIFY(doc.model() == shown);
  }
};

QTEST_MAIN(InstallationCommandsTest)
#include "installation_commands_test.moc"
