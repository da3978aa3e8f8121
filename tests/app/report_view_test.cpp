// The report view on the offscreen platform: the Report menu's commands show their
// reports, the view regenerates them when the zoom or the analysis changes, pages
// with the keys and goes back to the sheet with Escape; printing to a PDF printer
// runs the whole cycle and leaves the screen's pagination; "Save Report To PDF"
// proposes the report's file name and says when it cannot write. The figures of the
// new analysis (750,000 growing 5 % a year) are worked by hand in the CLI's tests.

#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "app/main_window.h"
#include "app/sheet_view_widget.h"

using namespace vrx;
using namespace vrx::app;

namespace {

constexpr int kSaveReportPdf = 32822;
constexpr int kPrint = 57607;
constexpr int kReportInvestmentAnalysis = 32783;
constexpr int kReportFortyYears = 32780;
constexpr int kReportCapitalGains = 32858;
constexpr int kReportHomeLoan = 32849;  // no template yet

std::string TextOfPdf(const QString& path) {
  std::string text;
  const std::string command = "pdftotext -layout '" + path.toStdString() + "' -";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  return text;
}

// Every text of a report, one after another.
std::string TextsOf(const ReportViewState& report) {
  std::string all;
  for (const CGrObj& o : report.objects().objects) all += o.text + "\n";
  return all;
}

void PressKey(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

}  // namespace

class ReportViewTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  RecordingMessageSink sink_;

  std::unique_ptr<CMainFrame> makeFrame(Country country = Country::Australia, int capitalGainsMethod = 0) {
    UserSettings settings = ReadUserSettings("");
    settings.app = DefaultSettingsFor(country);
    if (capitalGainsMethod > 0) settings.app.capitalGainsMethod = capitalGainsMethod;
    settings.app.magnify = 100;
    auto frame = std::make_unique<CMainFrame>(settings, std::string(), &sink_);
    frame->view()->setReportSource(VRX_REPORT_FOLDER, &sink_);
    frame->view()->setPrinterNumbers(VirtualA4Printer());
    frame->view()->setReportDate(CalendarDate{2024, 3, 5});
    frame->controller().SetZoom(100);
    frame->view()->refreshFromModel();
    frame->resize(1000, 800);
    return frame;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    sink_.entries.clear();
  }

  void reportCommandsShowTheirReports() {
    auto frame = makeFrame();
    CVRXView* view = frame->view();
    QVERIFY(!frame->action(kSaveReportPdf)->isEnabled());
    QVERIFY(!frame->action(kPrint)->isEnabled());
    // A report without a template stays unbuilt.
    QVERIFY(!frame->action(kReportHomeLoan)->isEnabled());

    QVERIFY(frame->action(kReportInvestmentAnalysis)->isEnabled());
    frame->action(kReportInvestmentAnalysis)->trigger();
    QVERIFY(view->report().showingReport());
    QCOMPARE(view->report().reportName(), std::string("repiaa"));
    QCOMPARE(frame->controller().viewMode(), 3);
    const std::string texts = TextsOf(view->report());
    for (const char* shown : {"05-Mar-2024", "$750,000", "750,000", "35,672", "1.222m"}) {
      QVERIFY2(texts.find(shown) != std::string::npos, shown);
    }
    QVERIFY(frame->action(kSaveReportPdf)->isEnabled());
    QVERIFY(frame->action(kPrint)->isEnabled());
    QVERIFY(sink_.entries.empty());

    // On a printer with a third of an A4 page the report breaks onto several pages,
    // which scroll a page at a time; Escape brings the sheet back.
    PrinterNumbers small = VirtualA4Printer();
    small.physicalHeight /= 3;
    small.resolutionY = small.physicalHeight - 2 * small.offsetY;
    view->setPrinterNumbers(small);
    QScrollBar* bar = view->verticalScrollBar();
    QVERIFY(view->report().pageCount() > 1);
    PressKey(view, Qt::Key_PageDown);
    QCOMPARE(bar->value(), bar->pageStep());
    PressKey(view, Qt::Key_PageUp);
    QCOMPARE(bar->value(), 0);
    PressKey(view, Qt::Key_Escape);
    QVERIFY(!view->report().showingReport());
    QCOMPARE(frame->controller().viewMode(), 0);
    QVERIFY(!frame->action(kSaveReportPdf)->isEnabled());

    // The two summaries have toolbar buttons of their own.
    for (const char* summary : {"vrx510", "propag"}) {
      auto* button = frame->findChild<QAction*>(QString::fromLatin1(summary));
      QVERIFY2(button != nullptr && frame->toolBar()->actions().contains(button), summary);
      button->trigger();
      QCOMPARE(view->report().reportName(), std::string(summary));
    }
    QVERIFY(sink_.entries.empty());
  }

  void capitalGainsReportFollowsTheRule() {
    // Rule 1 (discount) and rule 3 (fixed rate) have their reports; rule 2 has none.
    struct Case {
      Country country;
      int method;
      const char* report;  // "" for none
    };
    for (const Case& c : {Case{Country::Australia, 1, "repcgt"}, Case{Country::USA, 3, "usacgt"},
                          Case{Country::NewZealand, 2, ""}}) {
      sink_.entries.clear();
      auto frame = makeFrame(c.country, c.method);
      frame->action(kReportCapitalGains)->trigger();
      if (*c.report) {
        QVERIFY(frame->view()->report().showingReport());
        QCOMPARE(frame->view()->report().reportName(), std::string(c.report));
      } else {
        QVERIFY(!frame->view()->report().showingReport());
        QCOMPARE(sink_.texts(), std::vector<std::string>{"Capital Gains Tax not applicable"});
      }
    }
  }

  void zoomAndEditsRegenerateTheReport() {
    auto frame = makeFrame();
    CVRXView* view = frame->view();
    QVERIFY(frame->showReport("rep40y"));
    const int lines = view->reportLinesPerPage();
    const int lineAt100 = view->reportLineHeight();
    const int pages = view->report().pageCount();
    QVERIFY(lines > 0);

    // At 150 % the lines are half as tall again (give or take the two pixels, 53 units
    // at 96 dpi, that the font's hinting may round) and a page holds as many of them:
    // the same pages, only larger.
    frame->controller().SetZoom(150);
    view->refreshFromModel();
    QVERIFY(view->report().showingReport());
    QCOMPARE(view->reportLinesPerPage(), lines);
    QVERIFY2(std::abs(view->reportLineHeight() - lineAt100 * 3 / 2) <= 53,
             qPrintable(QStringLiteral("%1 at 100 %, %2 at 150 %").arg(lineAt100).arg(view->reportLineHeight())));
    QCOMPARE(view->report().pageCount(), pages);

    // A new property value is in the report at once.
    SheetView& sheet = frame->controller();
    frame->controller().SetZoom(100);
    QVERIFY(frame->showReport("repiaa"));
    sheet.setViewMode(0);  // typing goes to the sheet's cell, as after Escape
    sheet.SetCurrentCell(kInitialCurrentCell);
    for (const char c : std::string("800000")) sheet.OnChar(static_cast<char32_t>(c));
    QVERIFY(sheet.CommitEdit());
    sheet.setViewMode(3);
    view->refreshFromModel();
    QVERIFY(TextsOf(view->report()).find("$800,000") != std::string::npos);
  }

  void printingRunsTheCycleAndKeepsTheScreensPages() {
    auto frame = makeFrame();
    CVRXView* view = frame->view();
    QVERIFY(frame->showReport("rep40y"));
    const int screenPages = view->report().pageCount();
    const int screenLines = view->reportLinesPerPage();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir_->filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(file);
    QVERIFY(view->printReport(printer));
    // The page's title and the report's own words reached the paper.
    const std::string printed = TextOfPdf(file);
    QVERIFY2(printed.find("40 YEAR CASH FLOW PROJECTIONS") != std::string::npos, printed.substr(0, 400).c_str());
    QVERIFY(printed.find("Disclaimer") != std::string::npos);
    // After printing the screen has its own pagination again.
    QCOMPARE(view->report().pageCount(), screenPages);
    QCOMPARE(view->reportLinesPerPage(), screenLines);
    QVERIFY(view->report().showingReport());

    // "Print..." with the dialog accepted prints on the window's printer.
    frame->printer().setOutputFormat(QPrinter::PdfFormat);
    const QString second = dir_->filePath(QStringLiteral("second.pdf"));
    frame->printer().setOutputFileName(second);
    frame->setPrintDialogRunner([](QDialog&) { return true; });
    QVERIFY(frame->printReport());
    QVERIFY(TextOfPdf(second).find("40 YEAR CASH FLOW PROJECTIONS") != std::string::npos);
  }

  void saveReportPdfProposesTheReportsName() {
    auto frame = makeFrame();
    QVERIFY(frame->showReport("repiaa"));
    CMainFrame::FileDialogKind asked{};
    QString proposed;
    QString target = dir_->filePath(QStringLiteral("report.pdf"));
    frame->setFileChooser([&](CMainFrame::FileDialogKind kind, const QString& start) {
      asked = kind;
      proposed = start;
      return CMainFrame::ChosenFile(target);
    });
    frame->action(kSaveReportPdf)->trigger();
    QCOMPARE(asked, CMainFrame::FileDialogKind::SaveReportPdf);
    QVERIFY2(proposed.endsWith(QStringLiteral("/Untitled_Investment_Analysis.pdf")), qPrintable(proposed));
    const std::string text = TextOfPdf(target);
    for (const char* shown : {"05-Mar-2024", "$750,000", "35,672", "1.222m", "Disclaimer:"}) {
      QVERIFY2(text.find(shown) != std::string::npos, shown);
    }
    QVERIFY(sink_.entries.empty());
    // A folder that is not there: the message, and no file.
    target = dir_->filePath(QStringLiteral("missing/report.pdf"));
    frame->action(kSaveReportPdf)->trigger();
    QCOMPARE(sink_.texts(), std::vector<std::string>{"Error saving pdf file"});
    QVERIFY(!QFile::exists(target));
  }

  void pagesAreDrawnCentred() {
    auto frame = makeFrame();
    CVRXView* view = frame->view();
    frame->show();
    QVERIFY(frame->showReport("repiaa"));
    QApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    if (const QByteArray shot = qgetenv("VRX_REPORT_SCREENSHOT"); !shot.isEmpty()) image.save(QString::fromLocal8Bit(shot));
    // The page is white with dark text on it, and the background shows on both sides
    // of a window wider than the page.
    const QColor background = view->palette().color(QPalette::Dark);
    QCOMPARE(image.pixelColor(2, image.height() / 2).rgb(), background.rgb());
    QCOMPARE(image.pixelColor(image.width() - 3, image.height() / 2).rgb(), background.rgb());
    int dark = 0;
    int white = 0;
    for (int y = 0; y < image.height(); y += 2) {
      for (int x = 0; x < image.width(); x += 2) {
        const QColor c = image.pixelColor(x, y);
        if (c == Qt::white) ++white;
        if (c.lightness() < 80) ++dark;
      }
    }
    QVERIFY(white > image.width() * image.height() / 16);
    QVERIFY(dark > 100);
  }
};

QTEST_MAIN(ReportViewTest)
#include "report_view_test.moc"
