// The preferences and start-up dialogs on the offscreen platform: what each returns
// after OK and after Cancel, with the test's own folder and colour choosers, and the
// Delete Files dialog on a temporary folder with a question answered by the test.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/settings_dialogs.h"

using namespace vrx;
using namespace vrx::app;

namespace {

using Slot = PreferencesDialog::ColourSlot;

// Removes every '&', so "&Reset" compares equal to "Reset"; a label with a literal ampersand would
// lose it too.
QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

// The button of `dialog` whose text, without its mnemonic mark, is `text`.
template <typename Button>
Button* ButtonNamed(const QWidget& dialog, const QString& text) {
  // findChildren searches all descendants, so buttons on every tab page are found, not only the
  // visible one; the first match wins.
  for (Button* b : dialog.findChildren<Button*>()) {
    if (Plain(b->text()) == text) return b;
  }
  // No button carries that text; the QVERIFY2 callers turn this into a failure that names the
  // label.
  return nullptr;
}

// Keeps the order findChildren gave, so a comparison against a list checks both the labels and
// their order.
QStringList Texts(const QList<QRadioButton*>& buttons) {
  QStringList texts;
  for (const QRadioButton* b : buttons) texts << Plain(b->text());
  return texts;
}

// Sets the app part to the Australian defaults, so every test starts from the same application
// settings whatever the read gives back.
UserSettings Fresh() {
  UserSettings settings = ReadUserSettings("");
  settings.app = DefaultSettingsFor(Country::Australia);
  return settings;
}

// Every key the settings file holds, so that two settings compare as a whole.
std::string Persisted(const UserSettings& settings) { return WriteUserSettings(settings); }

// True only when the file opens for writing and exactly one byte goes in; the && skips the write
// when opening fails.
bool MakeFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

}  // namespace

// QtTest runs these private slots in the order declared, and each *_data slot feeds its rows to
// the test of the same name.
class SettingsDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void preferencesPagesAndLabels();
  void preferencesOkCarriesExactlyTheChanges();
  void preferencesCancelChangesNothing();
  void magnificationReset();
  void coloursDefaults();
  void currencyPreset_data();
  void currencyPreset();
  void currencyOtherTakesOneCharacter();
  void countryChoices();
  void countryStateBoxOnlyForAustralia();
  void countryHelpLines();
  void welcomePresetAndChoice_data();
  void welcomePresetAndChoice();
  void deleteFilesEmptyFolder();
  void deleteFilesAsksAndRemoves();
  void deleteFilesReportsAFailure();
};

void SettingsDialogsTest::preferencesPagesAndLabels() {
  // The second argument is the magnification that Reset restores, as magnificationReset shows with
  // 76.
  PreferencesDialog dialog(Fresh(), 92);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences"));
  QStringList pages;
  for (int i = 0; i < dialog.tabs()->count(); ++i) pages << dialog.tabs()->tabText(i);
  // Compared as one list, so a missing, extra or reordered page fails here.
  QCOMPARE(pages, (QStringList{"Display", "File Locations", "Magnification", "Colours", "Currency"}));
  // The labels as the preferences list them.
  for (const char* text :
       {"Pre-tax equivalent", "Net present value", "Real rate of return", "Cash on cash return",
        "Rate of return (if sold)", "Your cost /(income) per week", "Your income /(cost) per week",
        "After-tax cash flow per week", "After-tax cash flow per month", "Annual cash surplus",
        "Notional years (eg. 1yr, 2yr)", "Actual years (eg. 2004, 2005)", "$ - Dollar", "£ - Pound", "€ - Euro",
        "Other (specify)"}) {
    // fromUtf8 is needed for the pound and euro labels; the raw text is the failure message,
    // naming whichever button is missing.
    QVERIFY2(ButtonNamed<QRadioButton>(dialog, QString::fromUtf8(text)), text);
  }
  for (const char* text : {"Skip check list", "Disable row highlighting", "Show loan term"}) {
    QVERIFY2(ButtonNamed<QCheckBox>(dialog, QString::fromUtf8(text)), text);
  }
  for (const char* text : {"Spreadsheet", "Upper Sheet", "Lower Sheet", "Active", "Inactive", "Negatives", "You",
                           "Tenant", "Taxman", "Defaults", "Modify", "Reset"}) {
    QVERIFY2(ButtonNamed<QPushButton>(dialog, QString::fromUtf8(text)), text);
  }
}

// Every page is changed once and the answer must equal the input plus exactly those changes, so a
// dialog that drops or adds any setting fails.
void SettingsDialogsTest::preferencesOkCarriesExactlyTheChanges() {
  UserSettings before = Fresh();
  before.window.documentsFolder = "/home/user/analyses";
  PreferencesDialog dialog(before, 92);
  QString folderTitle;
  QString folderStart;
  // Records the title and start folder it was asked with and always answers the same path, so the
  // test can check both the question and the result.
  dialog.setFolderChooser([&](QWidget*, const QString& title, const QString& start) {
    folderTitle = title;
    folderStart = start;
    return QStringLiteral("/srv/components");
  });
  // Any colour button that is clicked receives (10, 20, 30), so the colour written back can be
  // predicted.
  dialog.setColourChooser([](QWidget*, const QColor&, const QString&) { return QColor(10, 20, 30); });
  dialog.show();

  // Display
  ButtonNamed<QRadioButton>(dialog, QStringLiteral("Net present value"))->click();
  ButtonNamed<QRadioButton>(dialog, QStringLiteral("After-tax cash flow per month"))->click();
  ButtonNamed<QRadioButton>(dialog, QStringLiteral("Actual years (eg. 2004, 2005)"))->click();
  ButtonNamed<QCheckBox>(dialog, QStringLiteral("Skip check list"))->click();
  ButtonNamed<QCheckBox>(dialog, QStringLiteral("Disable row highlighting"))->click();
  ButtonNamed<QCheckBox>(dialog, QStringLiteral("Show loan term"))->click();
  // File Locations: the second entry, the components folder.
  QCOMPARE(dialog.folderList()->item(0)->text(), QStringLiteral("Documents\t/home/user/analyses"));
  // Modify acts on the current row, so selecting row 1 makes it change the components folder.
  dialog.folderList()->setCurrentRow(1);
  const QString componentsShown = dialog.folderList()->item(1)->text();
  ButtonNamed<QPushButton>(dialog, QStringLiteral("Modify"))->click();
  QCOMPARE(folderTitle, QStringLiteral("Select Directory"));
  // The chooser must start at the folder already shown, the text after the tab.
  QCOMPARE(folderStart, componentsShown.section(QLatin1Char('\t'), 1));
  QCOMPARE(dialog.folderList()->item(1)->text(), QStringLiteral("Components\t/srv/components"));
  // Magnification
  auto* zoom = dialog.findChild<QSpinBox*>(QStringLiteral("zoom"));
  zoom->setValue(150);
  // Colours
  ButtonNamed<QPushButton>(dialog, QStringLiteral("Negatives"))->click();
  // Currency
  ButtonNamed<QRadioButton>(dialog, QStringLiteral("€ - Euro"))->click();
  // Enter in the undefined-value field is OK.
  auto* undefined = dialog.findChild<QLineEdit*>(QStringLiteral("undefinedText"));
  undefined->clear();
  QTest::keyClicks(undefined, QStringLiteral("n/a"));
  QTest::keyClick(undefined, Qt::Key_Return);
  // Return in the line edit has to close the dialog as Accepted, not only end the edit.
  QCOMPARE(dialog.result(), int(QDialog::Accepted));

  // Starting from the input means every field not listed below must come back unchanged. Traced
  // against the display labels: "Net present value" is index 1 of the measures; "After-tax cash
  // flow per month" is index 3 after the two "per week" captions and "After-tax cash flow per
  // week".
  UserSettings expected = before;
  expected.app.bottomLineOpt = 1;  // the second measure
  expected.app.costPerWeek = 3;    // the fourth caption
  expected.app.yearDisplay = YearDisplay::Calendar;
  expected.app.skipCheckList = true;
  expected.app.rowButtonsDisabled = true;
  expected.app.wbLoanTerm = true;
  expected.app.undefinedText = "n/a";
  expected.window.componentsFolder = "/srv/components";
  expected.app.magnify = 150;
  // Setting the zoom also marks the magnification as stored, and that flag is part of what is
  // persisted.
  expected.magnifyStored = true;
  expected.app.colours.negative = 0x1E140A;  // 30 blue, 20 green, 10 red as 0x00BBGGRR
  expected.app.currency = "\xE2\x82\xAC";    // the euro sign in UTF-8
  // answer() has a value only after the dialog was accepted.
  const std::optional<UserSettings> after = dialog.answer();
  QVERIFY(after.has_value());
  // Comparing the written settings text checks every persisted key in one comparison.
  QCOMPARE(Persisted(*after), Persisted(expected));
  QCOMPARE(after->app.colours, expected.app.colours);
}

void SettingsDialogsTest::preferencesCancelChangesNothing() {
  const UserSettings before = Fresh();
  PreferencesDialog dialog(before, 92);
  // The Spreadsheet click below really changes a colour inside the dialog, so Escape has something
  // to throw away.
  dialog.setColourChooser([](QWidget*, const QColor&, const QString&) { return QColor(1, 2, 3); });
  dialog.show();
  ButtonNamed<QRadioButton>(dialog, QStringLiteral("Annual cash surplus"))->click();
  ButtonNamed<QPushButton>(dialog, QStringLiteral("Spreadsheet"))->click();
  auto* undefined = dialog.findChild<QLineEdit*>(QStringLiteral("undefinedText"));
  QTest::keyClicks(undefined, QStringLiteral("x"));
  QTest::keyClick(undefined, Qt::Key_Escape);
  // Escape in the field rejects the whole dialog, and the typed "x" and the radio and colour
  // changes are lost with it.
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QVERIFY(!dialog.answer().has_value());
  // Untouched pages give back exactly what came in.
  PreferencesDialog untouched(before, 92);
  // edited() gives the dialog's current state without accepting, so an unedited dialog must
  // reproduce its input key for key.
  QCOMPARE(Persisted(untouched.edited()), Persisted(before));
}

void SettingsDialogsTest::magnificationReset() {
  UserSettings before = Fresh();
  before.app.magnify = 200;
  PreferencesDialog dialog(before, 76);  // 76: a small screen's default, given by the test
  auto* zoom = dialog.findChild<QSpinBox*>(QStringLiteral("zoom"));
  // The spin box shows the stored magnification, not the default passed in.
  QCOMPARE(zoom->value(), 200);
  ButtonNamed<QPushButton>(dialog, QStringLiteral("Reset"))->click();
  QCOMPARE(zoom->value(), 76);
  QCOMPARE(dialog.edited().app.magnify, 76);
  // The percentage stays within 1-500.
  zoom->setValue(900);
  // QSpinBox clamps setValue to its maximum, so 900 reads back as 500.
  QCOMPARE(zoom->value(), 500);
}

void SettingsDialogsTest::coloursDefaults() {
  UserSettings before = Fresh();
  const ColourRef odd = MakeColourRef(1, 2, 3);
  // All seven slots, six single colours plus the three areas, start at one colour that no default
  // uses, so any slot Defaults fails to reset shows in the comparison.
  before.app.colours = {odd, odd, odd, odd, odd, odd, {odd, odd, odd}};
  PreferencesDialog dialog(before, 92);
  // A cancelled colour chooser keeps the colour.
  dialog.setColourChooser([](QWidget*, const QColor&, const QString&) { return QColor(); });
  dialog.chooseColour(Slot::Active);
  QCOMPARE(dialog.edited().app.colours.input, odd);

  ButtonNamed<QPushButton>(dialog, QStringLiteral("Defaults"))->click();
  // The rule of "Defaults": all three backgrounds the spreadsheet's light grey
  // (240, 240, 240); Active blue, Inactive black, Negatives red; You (area 1) red,
  // Tenant (area 2) green, Taxman (area 0) blue.
  DisplayColours expected;
  expected.background = expected.upperSection = expected.lowerSection = 0xF0F0F0;
  expected.input = 0xFF0000;     // blue as 0x00BBGGRR
  expected.computed = 0x000000;
  expected.negative = 0x0000FF;  // red
  // Indexed by area: 0 Taxman blue, 1 You red, 2 Tenant green.
  expected.areas = {0xFF0000, 0x0000FF, 0x00FF00};
  QCOMPARE(dialog.edited().app.colours, expected);
}

// Each row gives the stored symbol, the radio button expected checked, the text of the "other"
// field and the sample figure.
void SettingsDialogsTest::currencyPreset_data() {
  QTest::addColumn<QString>("currency");
  QTest::addColumn<QString>("checked");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("sample");
  QTest::newRow("dollar") << "$" << "$ - Dollar" << "" << "$100,000";
  QTest::newRow("pound") << "£" << "£ - Pound" << "" << "£100,000";
  // "R" is not one of the presets, so it falls to "Other (specify)" and appears in the field.
  QTest::newRow("rand") << "R" << "Other (specify)" << "R" << "R100,000";
}

void SettingsDialogsTest::currencyPreset() {
  QFETCH(QString, currency);
  QFETCH(QString, checked);
  QFETCH(QString, field);
  QFETCH(QString, sample);
  UserSettings before = Fresh();
  before.app.currency = currency.toStdString();
  PreferencesDialog dialog(before, 92);
  QVERIFY(ButtonNamed<QRadioButton>(dialog, checked)->isChecked());
  auto* other = dialog.findChild<QLineEdit*>(QStringLiteral("otherCurrency"));
  QCOMPARE(other->text(), field);
  // The field is enabled only when it holds a symbol, that is, only when "Other" is chosen.
  QCOMPARE(other->isEnabled(), !field.isEmpty());
  QCOMPARE(dialog.currencySample()->text(), sample);
}

void SettingsDialogsTest::currencyOtherTakesOneCharacter() {
  PreferencesDialog dialog(Fresh(), 92);
  dialog.show();
  auto* other = dialog.findChild<QLineEdit*>(QStringLiteral("otherCurrency"));
  QVERIFY(!other->isEnabled());
  ButtonNamed<QRadioButton>(dialog, QStringLiteral("Other (specify)"))->click();
  QVERIFY(other->isEnabled());
  // Typing two characters keeps only the first: the field takes one character.
  QTest::keyClicks(other, QStringLiteral("kr"));
  QCOMPARE(other->text(), QStringLiteral("k"));
  // The sample follows the field as it is typed, before the dialog is accepted.
  QCOMPARE(dialog.currencySample()->text(), QStringLiteral("k100,000"));
  // Accepting directly with no button click is enough for answer() to carry the typed symbol.
  dialog.accept();
  QCOMPARE(dialog.answer()->app.currency, std::string("k"));
}

void SettingsDialogsTest::countryChoices() {
  CountryDialog dialog(Country::Australia, Region::Vic);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Specify Country Defaults"));
  // The bare "Other" country is never offered.
  QCOMPARE(Texts(dialog.findChildren<QRadioButton*>()), (QStringList{"Australia", "New Zealand", "Other (eg USA)"}));
  QStringList states;
  for (int i = 0; i < dialog.stateBox()->count(); ++i) states << dialog.stateBox()->itemText(i);
  QCOMPARE(states, (QStringList{"Qld", "NSW", "Vic", "SA", "WA", "NT", "Tas", "ACT"}));
  // The region passed in picks the state shown.
  QCOMPARE(dialog.stateBox()->currentText(), QStringLiteral("Vic"));

  dialog.stateBox()->setCurrentIndex(dialog.stateBox()->findText(QStringLiteral("NSW")));
  dialog.accept();
  // The answer pairs the chosen country with the state selected in the box.
  QCOMPARE(dialog.answer(), (CountryAnswer{Country::Australia, Region::NSW}));

  // Without a region the state box starts at Queensland.
  CountryDialog other(Country::Australia);
  QCOMPARE(other.stateBox()->currentText(), QStringLiteral("Qld"));
  ButtonNamed<QRadioButton>(other, QStringLiteral("New Zealand"))->click();
  other.accept();
  QCOMPARE(other.answer()->country, Country::NewZealand);

  CountryDialog cancelled(Country::USA);
  cancelled.reject();
  // A rejected dialog answers nothing, whatever country it was opened with.
  QVERIFY(!cancelled.answer().has_value());
}

void SettingsDialogsTest::countryStateBoxOnlyForAustralia() {
  // A region that is no Australian state presets Queensland.
  CountryDialog dialog(Country::NewZealand, Region::NZ);
  QVERIFY(!dialog.stateBox()->isEnabled());
  QCOMPARE(dialog.stateBox()->currentText(), QStringLiteral("Qld"));
  // The list ends by returning to Australia, so the box must come back to enabled after it was
  // disabled twice.
  const struct {
    const char* label;
    bool stateBox;
  } cases[] = {{"Australia", true}, {"Other (eg USA)", false}, {"New Zealand", false}, {"Australia", true}};
  for (const auto& c : cases) {
    ButtonNamed<QRadioButton>(dialog, QString::fromUtf8(c.label))->click();
    QVERIFY2(dialog.stateBox()->isEnabled() == c.stateBox, c.label);
  }
}

void SettingsDialogsTest::countryHelpLines() {
  CountryDialog dialog(Country::Australia);
  QString shown;
  // The shower captures the help text instead of putting up a message box.
  dialog.setInformationShower([&shown](QWidget*, const QString&, const QString& text) { shown = text; });
  dialog.helpButton()->click();
  QCOMPARE(dialog.helpButton()->text(), QStringLiteral("?"));
  const QStringList lines = shown.split(QLatin1Char('\n'));
  // The numbers are padded to two places, so item 1 reads " 1." and item 10 reads "10.", and
  // lines[6] is item 7.
  QCOMPARE(lines.size(), 10);
  QCOMPARE(lines.front(), QStringLiteral(" 1. Tax scales"));
  QCOMPARE(lines[6], QStringLiteral(" 7. Terminology eg fittings (Aus) v chattels (NZ)"));
  QCOMPARE(lines.back(), QStringLiteral("10. Capital gains tax (none in NZ)"));
}

// The preset indexes the choices (0 latest, 1 existing, 2 new); any other value, here 7, checks
// "Create a new property file".
void SettingsDialogsTest::welcomePresetAndChoice_data() {
  QTest::addColumn<int>("preset");
  QTest::addColumn<QString>("checked");
  QTest::newRow("latest") << 0 << "Open your latest property file";
  QTest::newRow("existing") << 1 << "Open an existing property file";
  QTest::newRow("new") << 2 << "Create a new property file";
  QTest::newRow("unknown") << 7 << "Create a new property file";
}

void SettingsDialogsTest::welcomePresetAndChoice() {
  QFETCH(int, preset);
  QFETCH(QString, checked);
  WelcomeDialog dialog(preset);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Welcome to VRX"));
  QVERIFY(ButtonNamed<QRadioButton>(dialog, checked)->isChecked());
  ButtonNamed<QRadioButton>(dialog, QStringLiteral("Open an existing property file"))->click();
  dialog.accept();
  // Whatever the preset, choosing "Open an existing property file" answers 1.
  QCOMPARE(dialog.answer(), std::optional<int>(1));

  WelcomeDialog cancelled(preset);
  cancelled.reject();
  QVERIFY(!cancelled.answer().has_value());
}

void SettingsDialogsTest::deleteFilesEmptyFolder() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  RecordingMessageSink messages;
  DeleteFilesDialog dialog(dir.path(), &messages);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Delete Files"));
  // An empty folder shows one placeholder row that is not a file; files() stays empty.
  QCOMPARE(dialog.list()->count(), 1);
  QCOMPARE(dialog.list()->item(0)->text(), QStringLiteral("[no files]"));
  QVERIFY(dialog.files().isEmpty());
  dialog.list()->setCurrentRow(0);
  // Even with the placeholder selected, Delete stays disabled.
  QVERIFY(!dialog.deleteButton()->isEnabled());
  QVERIFY(ButtonNamed<QPushButton>(dialog, QStringLiteral("Close")));
}

void SettingsDialogsTest::deleteFilesAsksAndRemoves() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // Only a.vrx and B.VRX should be listed: the extension match ignores case, and c.txt and the
  // folder are left out.
  for (const char* name : {"a.vrx", "B.VRX", "c.txt"}) QVERIFY(MakeFile(dir.filePath(QString::fromLatin1(name))));
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.vrx")));  // a folder is no document
  // Checked at the end: deleting must not change the process's current directory.
  const QString currentBefore = QDir::currentPath();
  RecordingMessageSink messages;
  DeleteFilesDialog dialog(dir.path(), &messages);
  QStringList asked;
  // The question starts answered no; flipping `yes` later lets the same dialog test both answers.
  bool yes = false;
  dialog.setQuestion([&](QWidget*, const QString& text) {
    asked << text;
    return yes;
  });
  dialog.show();
  // a.vrx comes before B.VRX, so names are not ordered by raw character codes, where 'B' sorts
  // before 'a'.
  QCOMPARE(dialog.files(), (QStringList{"a.vrx", "B.VRX"}));
  // Nothing is selected yet, so there is nothing to delete.
  QVERIFY(!dialog.deleteButton()->isEnabled());

  dialog.list()->setCurrentRow(0);
  QVERIFY(dialog.deleteButton()->isEnabled());
  dialog.deleteButton()->click();  // answered no
  QCOMPARE(asked, QStringList{"Delete file: a.vrx"});
  QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a.vrx"))));
  // A "no" leaves both the file on disk and its row in the list.
  QCOMPARE(dialog.files(), (QStringList{"a.vrx", "B.VRX"}));

  yes = true;
  dialog.deleteButton()->click();
  QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a.vrx"))));
  // A "yes" removes the file and its row.
  QCOMPARE(dialog.files(), QStringList{"B.VRX"});

  // A double click asks the same question.
  QListWidgetItem* last = dialog.list()->item(0);
  const QPoint centre = dialog.list()->visualItemRect(last).center();
  QTest::mouseClick(dialog.list()->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(dialog.list()->viewport(), Qt::LeftButton, {}, centre);
  QCOMPARE(asked.back(), QStringLiteral("Delete file: B.VRX"));
  QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("B.VRX"))));
  // Deleting the last document brings the placeholder back and disables Delete again.
  QCOMPARE(dialog.list()->item(0)->text(), QStringLiteral("[no files]"));
  QVERIFY(!dialog.deleteButton()->isEnabled());

  QVERIFY(QFile::exists(dir.filePath(QStringLiteral("c.txt"))));
  // Successful deletions report nothing through the message sink.
  QVERIFY(messages.entries.empty());
  QCOMPARE(QDir::currentPath(), currentBefore);
}

void SettingsDialogsTest::deleteFilesReportsAFailure() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QVERIFY(MakeFile(dir.filePath(QStringLiteral("gone.vrx"))));
  RecordingMessageSink messages;
  DeleteFilesDialog dialog(dir.path(), &messages);
  dialog.setQuestion([](QWidget*, const QString&) { return true; });
  // Selected while the file still exists, so the list holds its name.
  dialog.list()->setCurrentRow(0);
  // The file goes behind the dialog's back (the tests run as the super-user, whom a
  // read-only folder would not stop), so the dialog's own removal fails.
  QVERIFY(QFile::remove(dir.filePath(QStringLiteral("gone.vrx"))));
  dialog.deleteSelected();
  // The failure names the file and is reported as an error, with no other message.
  QCOMPARE(messages.texts(), std::vector<std::string>{"Cannot delete gone.vrx"});
  QCOMPARE(messages.entries.front().kind, MessageKind::Error);
}

QTEST_MAIN(SettingsDialogsTest)
#include "settings_dialogs_test.moc"
