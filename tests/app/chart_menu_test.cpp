// The Graphics menu on the offscreen platform: each chart command is enabled by its
// rule (Rate of Return not while the loans are linked), shows its chart page in the
// report view, and leaves the analysis as it was; "Bank Comparison..." asks for its
// rate first, proposing the rate kept, and shows nothing when that is cancelled. The
// titles are the chart catalogue's own.

#include <QAction>
#include <QtTest>
#include <memory>
#include <optional>

#include "app/main_window.h"
#include "app/sheet_view_widget.h"

using namespace vrx;
using namespace vrx::app;

namespace {

constexpr int kWhoPays = 32771;
constexpr int kValueAndDebt = 32772;
constexpr int kRateOfReturn = 32774;
constexpr int kBankComparison = 32775;
constexpr int kWealthBuilderChart = 32856;

std::string TextsOf(const ReportViewState& report) {
  std::string all;
  for (const CGrObj& o : report.objects().objects) all += o.text + "\n";
  return all;
}

}  // namespace

class ChartMenuTest : public QObject {
  Q_OBJECT

 private:
  RecordingMessageSink sink_;

  std::unique_ptr<CMainFrame> makeFrame() {
    UserSettings settings = ReadUserSettings("");
    settings.app = DefaultSettingsFor(Country::Australia);
    settings.app.magnify = 100;
    auto frame = std::make_unique<CMainFrame>(settings, std::string(), &sink_);
    frame->view()->setReportSource(VRX_REPORT_FOLDER, &sink_);
    frame->view()->setPrinterNumbers(VirtualA4Printer());
    frame->controller().SetZoom(100);
    frame->view()->refreshFromModel();
    frame->updateCommandStates();
    return frame;
  }

 private slots:
  void commandsFollowTheirRules() {
    auto frame = makeFrame();
    QVERIFY(frame->action(kValueAndDebt)->isEnabled());
    QVERIFY(frame->action(kRateOfReturn)->isEnabled());
    QVERIFY(!frame->action(kWealthBuilderChart)->isEnabled());
    frame->controller().Execute(ViewCommand::ToggleLinkLoans);
    frame->updateCommandStates();
    QVERIFY(!frame->action(kRateOfReturn)->isEnabled());
  }

  void chartPagesShowInTheViewAndLeaveTheAnalysis() {
    auto frame = makeFrame();
    CVRXDoc& doc = frame->document();
    const std::vector<uint8_t> before = doc.DocumentBytes();
    struct Case {
      int command;
      const char* name;
      const char* title;
    };
    for (const Case c : {Case{kValueAndDebt, "pvdcha", "Investment Property Value & Debt"},
                         Case{kWhoPays, "piecha", "Who pays"}}) {
      frame->action(c.command)->trigger();
      QVERIFY(frame->view()->report().showingReport());
      QCOMPARE(frame->view()->report().reportName(), std::string(c.name));
      QVERIFY2(TextsOf(frame->view()->report()).find(c.title) != std::string::npos, c.title);
    }
    QVERIFY(doc.DocumentBytes() == before);
    QVERIFY(!doc.isModified());
    QVERIFY2(sink_.entries.empty(), sink_.entries.empty() ? "" : sink_.entries.front().text.c_str());
  }

  void bankComparisonAsksForItsRate() {
    auto frame = makeFrame();
    std::optional<double> proposed;
    frame->setBankRateQuestion([&proposed](double rate) -> std::optional<double> {
      proposed = rate;
      return 5.0;
    });
    frame->action(kBankComparison)->trigger();
    // The window's rate starts at 6 % and is proposed as it is.
    QVERIFY(proposed.has_value());
    QCOMPARE(*proposed, 6.0);
    QCOMPARE(frame->view()->bankRate(), 5.0);
    QCOMPARE(frame->view()->report().reportName(), std::string("bnkchart"));
    QVERIFY(TextsOf(frame->view()->report()).find("(5.00%)") != std::string::npos);

    // Cancelled: the view stays as it was, the rate too.
    frame->view()->showSheet();
    frame->setBankRateQuestion([](double) -> std::optional<double> { return std::nullopt; });
    frame->action(kBankComparison)->trigger();
    QVERIFY(!frame->view()->report().showingReport());
    QCOMPARE(frame->view()->bankRate(), 5.0);
  }
};

QTEST_MAIN(ChartMenuTest)
#include "chart_menu_test.moc"
