// "eMail Report..." and "Support On-line" on the offscreen platform, with a mail
// program of the test's own on the PATH (an executable named xdg-email) and the start
// recorded instead of run: the exact arguments the issue gives, the client's address
// only when it is a plain one, the attachment still there afterwards, and without a
// mail program the report saved in the documents folder instead.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "app/sheet_view_widget.h"

using namespace vrx;
using namespace vrx::app;

namespace {

// Command numbers of the menu items triggered below; the report command has to run before mailing,
// because the mail command refuses to send until a report has been generated.
constexpr int kReportInvestmentAnalysis = 32783;
constexpr int kMailReport = 32823;
constexpr int kSupportOnline = 32833;

// The last mail start the frame asked for; count is how many starts were recorded, so it stays 0
// when nothing was started.
struct Started {
  QString program;
  QStringList arguments;
  int count = 0;
};

}  // namespace

class MailCommandTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  RecordingMessageSink sink_;
  Started started_;
  QString stub_;

  // Builds an Australian frame with a report source and a virtual A4 printer so a report can be
  // produced offscreen; the support address decides whether Support On-line is enabled.
  std::unique_ptr<CMainFrame> makeFrame(const std::string& supportAddress = {}) {
    UserSettings settings = ReadUserSettings("");
    settings.app = DefaultSettingsFor(Country::Australia);
    settings.window.supportAddress = supportAddress;
    auto frame = std::make_unique<CMainFrame>(settings, std::string(), &sink_);
    frame->view()->setReportSource(VRX_REPORT_FOLDER, &sink_);
    frame->view()->setPrinterNumbers(VirtualA4Printer());
    // The starter records instead of running, adds one to the previous count, and returns true so
    // the frame takes the start as successful.
    frame->setMailStarter([this](const QString& program, const QStringList& arguments) {
      started_ = {program, arguments, started_.count + 1};
      return true;
    });
    // Refreshes the enabled states now, so tests that read isEnabled right away see the support
    // address applied.
    frame->updateCommandStates();
    return frame;
  }
  // Points the mail environment at the test's bin folder, where the stub xdg-email lies.
  MailEnvironment withMail() const { return {dir_->filePath(QStringLiteral("bin")).toStdString(), ":0", ""}; }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // A cache folder inside the temporary directory and Qt's test mode keep the standard
    // locations, including the documents folder read later, away from the user's real ones.
    qputenv("XDG_CACHE_HOME", dir_->filePath(QStringLiteral("cache")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QDir().mkpath(dir_->filePath(QStringLiteral("bin")));
    stub_ = dir_->filePath(QStringLiteral("bin/xdg-email"));
    QFile stub(stub_);
    QVERIFY(stub.open(QIODevice::WriteOnly));
    // A stub that only exits 0, made executable for its owner; the recorded program must equal its
    // path.
    stub.write("#!/bin/sh\nexit 0\n");
    stub.close();
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    sink_.entries.clear();
    started_ = {};
  }

  void reportGoesToTheMailProgram() {
    struct Case {
      const char* email;
      bool passed;
    };
    // Only the plain address is passed on: one starting with a dash, one with a space, or one with
    // a query part is dropped, leaving 7 arguments instead of 8.
    for (const Case c : {Case{"client@example.com", true}, Case{"-x@y.z", false}, Case{"a b@c.d", false},
                         Case{"a@b.c?cc=e", false}}) {
      auto frame = makeFrame();
      frame->setMailEnvironment(withMail());
      frame->document().model().text(TextSlot::ClientEmail) = c.email;
      frame->action(kReportInvestmentAnalysis)->trigger();
      QVERIFY(frame->mailReport());
      QCOMPARE(started_.program, stub_);
      const QStringList& a = started_.arguments;
      QVERIFY(a.size() >= 7);
      QCOMPARE(a.mid(0, 4), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                         QStringLiteral("Property Investment Report"), QStringLiteral("--body")}));
      QCOMPARE(a[4], QString::fromStdString(ReportMailBody()));
      QCOMPARE(a[5], QStringLiteral("--attach"));
      // The attachment is the report's PDF, named after it, and stays for the mail
      // program to read later.
      QVERIFY(a[6].endsWith(QStringLiteral("Untitled_Investment_Analysis.pdf")));
      QVERIFY(QFile::exists(a[6]));
      // The address, when passed, is the eighth and last argument, after the attachment.
      QCOMPARE(a.size(), c.passed ? 8 : 7);
      if (c.passed) QCOMPARE(a[7], QString::fromUtf8(c.email));
    }
  }

  void withoutMailTheReportIsSaved() {
    auto frame = makeFrame();
    // An empty environment finds no mail program, so mailing falls back to saving the PDF.
    frame->setMailEnvironment({"", "", ""});
    // Mailing before any report gives exactly one message and starts nothing.
    frame->action(kMailReport)->trigger();
    QCOMPARE(sink_.entries.size(), std::size_t{1});
    QCOMPARE(sink_.entries[0].text, std::string("You must first generate a report before you can send it"));
    sink_.entries.clear();

    frame->action(kReportInvestmentAnalysis)->trigger();
    QVERIFY(!frame->mailReport());
    QCOMPARE(started_.count, 0);
    QCOMPARE(sink_.entries.size(), std::size_t{1});
    const std::string& said = sink_.entries[0].text;
    QVERIFY2(said.rfind("Mail support not found", 0) == 0, said.c_str());
    // The fallback message names the saved path, which is the documents folder plus the report's
    // file name.
    const QString saved = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                              .filePath(QStringLiteral("Untitled_Investment_Analysis.pdf"));
    QVERIFY(said.find(saved.toStdString()) != std::string::npos);
    QVERIFY(QFile::exists(saved));
    QFile::remove(saved);
  }

  void supportRequestNeedsItsAddress() {
    auto frame = makeFrame();
    // With no support address the command stays disabled.
    QVERIFY(!frame->action(kSupportOnline)->isEnabled());
    auto configured = makeFrame("support@example.com");
    configured->setMailEnvironment(withMail());
    QVERIFY(configured->action(kSupportOnline)->isEnabled());
    configured->action(kSupportOnline)->trigger();
    QCOMPARE(started_.count, 1);
    QVERIFY(started_.arguments.contains(QStringLiteral("Support Request - V8.11")));
    QCOMPARE(started_.arguments.last(), QStringLiteral("support@example.com"));
    // The file after "--attach" is the analysis as a .vrx and must still exist after the start.
    const int attach = static_cast<int>(started_.arguments.indexOf(QStringLiteral("--attach")));
    QVERIFY(attach > 0);
    QVERIFY(started_.arguments[attach + 1].endsWith(QStringLiteral(".vrx")));
    QVERIFY(QFile::exists(started_.arguments[attach + 1]));
  }
};

QTEST_MAIN(MailCommandTest)
#include "mail_command_test.moc"
