// The report settings' dialogs on the offscreen platform: what each returns after OK
// and after Cancel, what "Default" puts in its fields, the logo's picture loading
// with the test's own file chooser and message shower, and the four menu items of
// the window with their dialogs answered by the test. Expected figures are the
// issue's (the disclaimer's 62, the logo's 2.54 cm = 100) or follow by hand.

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>

#include "app/main_window.h"
#include "app/report_settings_dialogs.h"
#include "document/picture.h"
#include "document/startup.h"
#include "report/mail.h"

using namespace vrx;
using namespace vrx::app;

namespace {

// Removes every ampersand, so a mnemonic label such as "&Default" compares equal to the plain
// "Default" the tests look for.
QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

QPushButton* ButtonNamed(const QWidget& dialog, const QString& text) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
    if (Plain(b->text()) == text) return b;
  }
  return nullptr;
}

// Builds a width × height picture of one colour, three bytes per pixel in blue, green, red order;
// Flat(4, 4, 9, 9, 9) gives 16 pixels and 48 bytes.
PropertyPicture Flat(uint32_t width, uint32_t height, uint8_t blue, uint8_t green, uint8_t red) {
  PropertyPicture p;
  p.width = width;
  p.height = height;
  for (uint32_t i = 0; i < width * height; ++i) p.pixels.insert(p.pixels.end(), {blue, green, red});
  return p;
}

// Writes the bytes in binary mode and returns the stream's state after the write, so a file that
// could not be opened or written gives false.
bool WriteBytes(const QString& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.toStdString(), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// One call to the logo dialog's message shower, kept so the tests can check how many messages came
// and what they said.
struct Message {
  QString title;
  QString text;
};

}  // namespace

// Each slot gets a fresh temporary folder and an emptied message sink from init(), so no file or
// message carries over from one test to the next.
class ReportSettingsDialogsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  // Handed to every frame made by makeFrame(); its entries are cleared before each test.
  RecordingMessageSink sink_;

  // Resolves a name inside the current test's temporary folder; init() must have created dir_
  // first.
  QString path(const QString& name) const { return dir_->filePath(name); }

  std::unique_ptr<CMainFrame> makeFrame() {
    UserSettings settings = ReadUserSettings("");
    QDir().mkpath(path(QStringLiteral("data")));
    return std::make_unique<CMainFrame>(settings, path(QStringLiteral("VRX.ini")).toStdString(),
                                        path(QStringLiteral("data")).toStdString(), &sink_);
  }

  // updateCommandStates() runs first so the action's enabled state reflects the frame as it is
  // now; a failure message names the command number.
  static void Trigger(CMainFrame& frame, int command) {
    frame.updateCommandStates();
    QAction* a = frame.action(command);
    QVERIFY(a);
    QVERIFY2(a->isEnabled(), qPrintable(QString::number(command)));
    a->trigger();
  }

 private slots:
  // QtTest runs init() before every test slot.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    sink_.entries.clear();
  }

  // Checks the page setup dialog's fields, its answer after OK, its Default button, and an empty
  // answer after Cancel.
  void pageSetupOkCancelDefault() {
    PageSetupEntry entry;
    entry.firstPageLeft = 3;
    entry.subHeading = "Sub";
    PageSetupDialog dialog(entry);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Printer Page Setup"));
    // A margin of 3 is shown with two decimals.
    QCOMPARE(dialog.marginEdit(PageSetupDialog::Margin::FirstPageLeft)->text(), QStringLiteral("3.00"));
    QCOMPARE(dialog.header()->count(), 7);
    QCOMPARE(dialog.header()->itemText(6), QStringLiteral("Header text (specify below)"));
    // With no header text, the second of the seven choices is selected.
    QCOMPARE(dialog.header()->currentIndex(), 1);

    // Typing a header text selects "Header text (specify below)" at once.
    QTest::keyClicks(dialog.headerText(), QStringLiteral("Private"));
    QCOMPARE(dialog.header()->currentIndex(), 6);
    dialog.marginEdit(PageSetupDialog::Margin::OtherPagesTop)->setText(QStringLiteral("1.5"));
    dialog.colourText()->setChecked(true);

    // The answer stays empty until the dialog has ended.
    QVERIFY(!dialog.answer());  // nothing before the dialog ended
    dialog.accept();
    const std::optional<PageSetupEntry> answer = dialog.answer();
    QVERIFY(answer);
    QCOMPARE(answer->firstPageLeft, 3.0);
    QCOMPARE(answer->otherPagesTop, 1.5);
    QCOMPARE(answer->header, 6);
    QCOMPARE(answer->headerText, std::string("Private"));
    // The sub-heading has no field that was edited here, so it passes through from the entry
    // unchanged.
    QCOMPARE(answer->subHeading, std::string("Sub"));
    QVERIFY(answer->colourText);

    // "Default": the margins 2.54, 0, 2.54, 0 and the licensee's name; the rest stays.
    QPushButton* defaults = ButtonNamed(dialog, QStringLiteral("Default"));
    QVERIFY(defaults);
    defaults->click();
    QCOMPARE(dialog.marginEdit(PageSetupDialog::Margin::FirstPageLeft)->text(), QStringLiteral("2.54"));
    QCOMPARE(dialog.marginEdit(PageSetupDialog::Margin::FirstPageTop)->text(), QStringLiteral("0.00"));
    QCOMPARE(dialog.marginEdit(PageSetupDialog::Margin::OtherPagesLeft)->text(), QStringLiteral("2.54"));
    QCOMPARE(dialog.marginEdit(PageSetupDialog::Margin::OtherPagesTop)->text(), QStringLiteral("0.00"));
    QCOMPARE(dialog.header()->currentIndex(), 1);
    QCOMPARE(dialog.headerText()->text(), QStringLiteral("Private"));

    // A second dialog is needed because the first has already been accepted.
    PageSetupDialog cancelled(entry);
    cancelled.reject();
    QVERIFY(!cancelled.answer());
  }

  void disclaimerOkCancelDefault() {
    DisclaimerEntry entry;
    entry.organisation = "Acme";
    entry.left = 9;
    entry.right = 89;
    DisclaimerDialog dialog(entry);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Disclaimer"));
    QVERIFY(dialog.standardText()->isReadOnly());
    QVERIFY(dialog.standardText()->toPlainText().endsWith(QStringLiteral("shall have any claim against Acme")));
    // Margins are shown with two decimals and a percent sign.
    QCOMPARE(dialog.leftMargin()->text(), QStringLiteral("9.00%"));
    QCOMPARE(dialog.rightMargin()->text(), QStringLiteral("89.00%"));
    QCOMPARE(dialog.style()->checkedId(), 2);  // italic
    QCOMPARE(Plain(dialog.style()->checkedButton()->text()), QStringLiteral("Italic"));

    // The standard text follows the organisation as it is typed.
    dialog.organisation()->setText(QStringLiteral("Harbour Advice"));
    QVERIFY(dialog.standardText()->toPlainText().endsWith(QStringLiteral("against Harbour Advice")));
    // Typed with a percent sign, yet the answer reads 5.0, so the sign is dropped when the field
    // is read.
    dialog.rightMargin()->setText(QStringLiteral("5%"));
    dialog.alignment()->button(1)->setChecked(true);
    dialog.additionalText()->setPlainText(QStringLiteral("Ours."));
    dialog.accept();
    const std::optional<DisclaimerEntry> answer = dialog.answer();
    QVERIFY(answer);
    QCOMPARE(answer->organisation, std::string("Harbour Advice"));
    QCOMPARE(answer->right, 5.0);
    QCOMPARE(answer->alignment, 1);
    QCOMPARE(answer->additionalText, std::string("Ours."));

    // Default fills the additional text with its standard continuation, sets the margins to 0 %
    // and 100 %, style 2 and alignment 0, and leaves the organisation as typed.
    ButtonNamed(dialog, QStringLiteral("Default"))->click();
    QVERIFY(dialog.additionalText()->toPlainText().startsWith(QStringLiteral(", its servants, employees")));
    QCOMPARE(dialog.leftMargin()->text(), QStringLiteral("0.00%"));
    QCOMPARE(dialog.rightMargin()->text(), QStringLiteral("100.00%"));
    QCOMPARE(dialog.style()->checkedId(), 2);
    QCOMPARE(dialog.alignment()->checkedId(), 0);
    QCOMPARE(dialog.organisation()->text(), QStringLiteral("Harbour Advice"));

    // A fresh dialog, so the Cancel check does not depend on the accepted one above.
    DisclaimerDialog cancelled(entry);
    cancelled.reject();
    QVERIFY(!cancelled.answer());
  }

  // The consultant dialog shows the name it was given; OK returns the edited name and Cancel
  // returns nothing.
  void consultantOkCancel() {
    ConsultantDialog dialog("Ann");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Specify Consultant"));
    QCOMPARE(dialog.name()->text(), QStringLiteral("Ann"));
    dialog.name()->setText(QStringLiteral("Bob"));
    dialog.accept();
    QCOMPARE(dialog.answer(), std::optional<std::string>("Bob"));
    ConsultantDialog cancelled("Ann");
    cancelled.reject();
    QVERIFY(!cancelled.answer());
  }

  void logoFieldsOkCancelDefaults() {
    LogoSettings settings{50, 200, 3, 1};
    LogoDialog dialog(PropertyPicture{}, settings);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Logo"));
    QVERIFY(LogoDialog::HelpText().startsWith(
        QStringLiteral("The Logo dialog allows you to load an jpeg image of a logo to be used in reports. ")));
    // 50 hundredths of an inch = 1.27 cm; 200 = 5.08 cm.
    QCOMPARE(dialog.widthEdit()->text(), QStringLiteral("1.27"));
    QCOMPARE(dialog.offsetEdit()->text(), QStringLiteral("5.08"));
    // The height is shown as a whole number, with no unit conversion.
    QCOMPARE(dialog.heightEdit()->text(), QStringLiteral("3"));
    QVERIFY(dialog.hideLogo()->isChecked());

    // Defaults sets height 5 and both distances to 2.54 cm; the hide box stays checked, so the
    // answer keeps 1 in its last field.
    ButtonNamed(dialog, QStringLiteral("Defaults"))->click();
    QCOMPARE(dialog.heightEdit()->text(), QStringLiteral("5"));
    QCOMPARE(dialog.widthEdit()->text(), QStringLiteral("2.54"));
    QCOMPARE(dialog.offsetEdit()->text(), QStringLiteral("2.54"));
    dialog.accept();
    const std::optional<LogoAnswer> answer = dialog.answer();
    QVERIFY(answer);
    // The figure: 2.54 cm is stored as 100.
    QCOMPARE(answer->settings, (LogoSettings{100, 100, 5, 1}));
    // The dialog was given an empty picture and none was loaded, so the answer's logo is empty.
    QVERIFY(answer->logo.empty());

    LogoDialog cancelled(PropertyPicture{}, settings);
    cancelled.reject();
    QVERIFY(!cancelled.answer());

    // 39 hundredths of an inch is shown as "0.99" cm, which would read back as 38:
    // a field left as shown keeps the stored value, an edited one is converted.
    LogoDialog untouched(PropertyPicture{}, LogoSettings{39, 39, 5, 0});
    QCOMPARE(untouched.widthEdit()->text(), QStringLiteral("0.99"));
    untouched.offsetEdit()->setText(QStringLiteral("0.99"));
    // The offset ends as an edited "1.27", which converts to 50; the width was never touched and
    // keeps 39.
    untouched.offsetEdit()->setText(QStringLiteral("1.27"));
    untouched.accept();
    QCOMPARE(untouched.answer()->settings, (LogoSettings{39, 50, 5, 0}));
  }

  // Refused loads must leave the previous picture in place, and an accepted JPEG is scaled to fit
  // the preview.
  void logoPictureLoading() {
    std::vector<uint8_t> jpeg;
    // 480 × 60 pixels, red only (blue 0, green 0, red 255).
    QVERIFY(EncodePictureJpeg(Flat(480, 60, 0, 0, 255), jpeg));
    QVERIFY(WriteBytes(path(QStringLiteral("wide.JPG")), jpeg));
    QVERIFY(WriteBytes(path(QStringLiteral("wide.bmp")), jpeg));
    // Only the first half of the bytes, so decoding fails part way.
    std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
    QVERIFY(WriteBytes(path(QStringLiteral("cut.jpg")), cut));
    std::vector<uint8_t> huge = jpeg;
    // Keeping i + 8 below the size keeps the four writes inside the buffer; only the first marker
    // found is changed.
    for (std::size_t i = 0; i + 8 < huge.size(); ++i) {
      if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
        huge[i + 5] = 0xEA;  // 60,000 × 60,000
        huge[i + 6] = 0x60;
        huge[i + 7] = 0xEA;
        huge[i + 8] = 0x60;
        break;
      }
    }
    QVERIFY(WriteBytes(path(QStringLiteral("huge.jpg")), huge));

    const PropertyPicture old = Flat(4, 4, 9, 9, 9);
    LogoDialog dialog(old, LogoSettings{});
    std::vector<Message> messages;
    // Records each message instead of showing a box, so the test needs no one to answer it.
    dialog.setMessageShower([&](QWidget*, const QString& title, const QString& text) {
      messages.push_back({title, text});
    });
    QString chosen;
    // The chooser returns whatever `chosen` holds at the moment of the click, because it is
    // captured by reference.
    dialog.setFileChooser([&](QWidget*) { return chosen; });

    // A BMP is ignored without a word; a cut JPEG and a huge one are refused.
    chosen = path(QStringLiteral("wide.bmp"));
    ButtonNamed(dialog, QStringLiteral("Load Image"))->click();
    QVERIFY(messages.empty());
    chosen = path(QStringLiteral("cut.jpg"));
    dialog.loadImage();
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].title, QStringLiteral("JPEG Fatal Error"));
    chosen = path(QStringLiteral("huge.jpg"));
    dialog.loadImage();
    QCOMPARE(messages.size(), std::size_t{2});
    QCOMPARE(messages[1].text, QStringLiteral("Image too large to load"));
    // A file larger than any picture within the decoder's limits is not even read
    // (a sparse file: it takes no room on the disk).
    {
      QFile big(path(QStringLiteral("big.jpg")));
      QVERIFY(big.open(QIODevice::WriteOnly));
      // One byte over kLargestPictureFile is enough for the size check to refuse the file before
      // anything is read.
      QVERIFY(big.resize(static_cast<qint64>(kLargestPictureFile) + 1));
    }
    // Takes the path directly, without the chooser.
    dialog.loadImageFile(path(QStringLiteral("big.jpg")));
    QCOMPARE(messages.size(), std::size_t{3});
    QCOMPARE(messages[2].text, QStringLiteral("Image too large to load"));
    messages.pop_back();
    QCOMPARE(dialog.picture(), old);

    // 480 × 60 into the 240 × 120 preview: 50 %, so 240 × 30.
    chosen = path(QStringLiteral("wide.JPG"));
    // A click on the preview also loads through the chooser.
    QTest::mouseClick(dialog.preview(), Qt::LeftButton);
    QCOMPARE(messages.size(), std::size_t{2});
    // The scale is the smaller of 240 / 480 = 0.5 and 120 / 60 = 2, so 0.5: 480 × 60 becomes 240 ×
    // 30.
    QCOMPARE(dialog.picture().width, 240u);
    QCOMPARE(dialog.picture().height, 30u);
    QVERIFY(!dialog.preview()->pixmap().isNull());

    dialog.accept();
    // The answer carries the scaled picture, not the 480 × 60 one from the file.
    QCOMPARE(dialog.answer()->logo, dialog.picture());
    ButtonNamed(dialog, QStringLiteral("Clear Image"))->click();
    QVERIFY(dialog.picture().empty());
  }

  void windowPageSetupIsAnUndoStepOfTheAnalysis() {
    auto frame = makeFrame();
    QSignalSpy changed(frame.get(), &CMainFrame::reportSettingsChanged);
    std::optional<PageSetupEntry> reply;
    PageSetupEntry shown;
    // Stands in for the dialog: it keeps the entry the window showed and answers with `reply`,
    // which starts empty and so acts as Cancel.
    frame->setPageSetupQuestion([&](const PageSetupEntry& current) {
      shown = current;
      return reply;
    });
    const std::string before = frame->document().model().text(TextSlot::ReportSubHeading);

    // Cancel: nothing changes and nothing is told.
    Trigger(*frame, 32802);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!frame->document().isModified());

    // Built from what was shown, so only the two fields set below differ.
    reply = shown;
    reply->subHeading = "For the bank";
    reply->firstPageLeft = 3;
    Trigger(*frame, 32802);
    QCOMPARE(changed.count(), 1);
    QVERIFY(frame->document().isModified());
    QCOMPARE(frame->document().model().text(TextSlot::ReportSubHeading), std::string("For the bank"));
    // A margin of 3 is stored as 300, both in the frame's settings and in the document's.
    QCOMPARE(frame->settings().app.reportLayout.firstPageLeft, 300);
    QCOMPARE(frame->document().settings().reportLayout.firstPageLeft, 300);
    // The margin was saved with the preferences.
    QCOMPARE(LoadUserSettings(path(QStringLiteral("VRX.ini")).toStdString()).app.reportLayout.firstPageLeft, 300);

    // Undo restores the sub-heading and clears the modified flag; the saved margin is not checked
    // afterwards.
    Trigger(*frame, 57643);  // Undo
    QCOMPARE(frame->document().model().text(TextSlot::ReportSubHeading), before);
    QVERIFY(!frame->document().isModified());
  }

  void windowDisclaimerConsultantAndLogo() {
    auto frame = makeFrame();
    QSignalSpy changed(frame.get(), &CMainFrame::reportSettingsChanged);

    // Always answers with a right margin of 5 and the organisation "Acme".
    frame->setDisclaimerQuestion([](const DisclaimerEntry& current) {
      DisclaimerEntry entry = current;
      entry.right = 5;
      entry.organisation = "Acme";
      return std::optional<DisclaimerEntry>(entry);
    });
    Trigger(*frame, 32797);
    // The figure: 5 % is raised to 10 %, stored as 62.
    QCOMPARE(frame->settings().app.reportLayout.disclaimerRight, 62);
    QCOMPARE(frame->settings().app.organisation, std::string("Acme"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!frame->document().isModified());  // preferences, not the analysis

    frame->setConsultantQuestion([](const std::string&) { return std::optional<std::string>("J. Citizen"); });
    Trigger(*frame, 32834);
    QCOMPARE(frame->document().model().text(TextSlot::Consultant), std::string("J. Citizen"));
    QVERIFY(frame->document().isModified());
    QCOMPARE(changed.count(), 2);
    Trigger(*frame, 32834);  // the same name again: no change, no step
    QCOMPARE(changed.count(), 2);

    // Always answers with a 16 × 8 green picture and the settings 50, 100, 4, 0.
    frame->setLogoQuestion([](const PropertyPicture&, const LogoSettings&) {
      return std::optional<LogoAnswer>(LogoAnswer{Flat(16, 8, 0, 255, 0), LogoSettings{50, 100, 4, 0}});
    });
    Trigger(*frame, 32876);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(frame->logoSettings(), (LogoSettings{50, 100, 4, 0}));
    // The logo is in the installation's settings file, where the next start reads it.
    std::string message;
    // Reads the installation from the frame's data folder; `message` receives any text the load
    // reports.
    const Installation read = LoadInstallation(frame->dataFolder(), Country::Australia, message);
    QCOMPARE(read.logoSettings, (LogoSettings{50, 100, 4, 0}));
    QCOMPARE(read.logo.width, 16u);
  }

  // The mail program is started with an argument vector, never through a shell: a
  // stub xdg-email on the PATH records each argument it gets, NUL-terminated.
  void mailStubGetsTheExactArguments() {
    const QString bin = path(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    const QString stub = bin + QStringLiteral("/xdg-email");
    {
      std::ofstream out(stub.toStdString());
      // Each argument is written followed by a NUL, so arguments that contain spaces or semicolons
      // stay separate in the record.
      out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$RECORD\"\n";
    }
    // The owner must be able to execute the script for the process to start it.
    QVERIFY(QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The stub's folder comes first on the search path, so it is found before any other xdg-email.
    const std::string searchPath = bin.toStdString() + ":/usr/bin:/bin";
    QVERIFY(MailAvailable({searchPath, ":0", ""}));

    std::string folder, error;
    QVERIFY(MakeMailFolder(path(QStringLiteral("outbox")).toStdString(), folder, error));
    const std::string attachment = folder + "/" + AttachmentFileName("Smith; rm -rf ~", ".pdf");
    QVERIFY(WriteBytes(QString::fromStdString(attachment), {'%', 'P', 'D', 'F'}));

    // A plain address, one starting with a dash, one with a space, and one with a query part.
    for (const char* recipient : {"a@b.c", "-x@y.z", "a b@c.d", "a@b.c?cc=e"}) {
      MailCommand command = ReportMailCommand(attachment, recipient);
      // The program is started by the path found on the PATH that was checked.
      command.program = FindMailProgram({searchPath, ":0", ""});
      QCOMPARE(QString::fromStdString(command.program), stub);
      const QString record = path(QStringLiteral("record"));
      QProcess process;
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      // The child gets the same search path and, in RECORD, the file the stub writes to.
      environment.insert(QStringLiteral("PATH"), QString::fromStdString(searchPath));
      environment.insert(QStringLiteral("RECORD"), record);
      process.setProcessEnvironment(environment);
      QStringList arguments;
      for (const std::string& a : command.arguments) arguments << QString::fromStdString(a);
      process.start(QString::fromStdString(command.program), arguments);
      // -1 waits with no time limit.
      QVERIFY(process.waitForFinished(-1));
      QCOMPARE(process.exitCode(), 0);

      QFile file(record);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QList<QByteArray> got = file.readAll().split('\0');
      got.removeLast();  // after the last terminator
      QStringList expected = {QStringLiteral("--utf8"), QStringLiteral("--subject"),
                              QStringLiteral("Property Investment Report"), QStringLiteral("--body"),
                              QString::fromStdString(ReportMailBody()), QStringLiteral("--attach"),
                              QString::fromStdString(attachment)};
      // Only the plain address is passed; the three others are left out.
      if (std::string_view(recipient) == "a@b.c") expected << QStringLiteral("a@b.c");
      QStringList gotTexts;
      for (const QByteArray& a : got) gotTexts << QString::fromUtf8(a);
      QCOMPARE(gotTexts, expected);
    }
    // The attachment stays for the mail program, until a purge a day later.
    QVERIFY(QFileInfo::exists(QString::fromStdString(attachment)));
    // The ';' and the '~' in the name have each become '_'.
    QVERIFY(QString::fromStdString(attachment).endsWith(QStringLiteral("/Smith_ rm -rf _.pdf")));
  }
};

// QTEST_MAIN creates the application and runs the slots in order; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ReportSettingsDialogsTest)
#include "report_settings_dialogs_test.moc"
