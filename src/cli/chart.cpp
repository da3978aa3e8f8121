// vrx-cli chart: one chart of the catalogue alone at the top of a headless A4 page,
// laid out as a chart page lays it out (the text width wide, 30 report lines tall),
// written as its objects or as a one-page PDF; and the catalogue's names.

#include <memory>
#include <string>

#include "chart/catalogue.h"
#include "chart/dump.h"
#include "chart/pdf_surface.h"
#include "cli/command_support.h"
#include "cli/stderr_sink.h"
#include "report/page_metrics.h"
#include "report/report_pdf.h"
#include "report/report_run.h"

namespace vrx::cli {

namespace {

// The report font of a new installation, as `report` measures in it.
constexpr const char* kReportFace = "Arial";
constexpr int kReportPoints = 10;
// The text band of a report at 100 %: 6.2 inches in page units.
constexpr int kTextWidth = 15748;
// A chart page's chart is this many report lines tall.
constexpr int kChartLines = 30;

int ListCharts(std::ostream& out, std::ostream& err) {
  for (const std::string_view name : ChartCatalogueNames()) out << name << '\n';
  return Finish(out, err);
}

}  // namespace

int RunChart(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  if (options.listReports) return ListCharts(out, err);
  StderrMessageSink stderrSink(err);
  OpeningSink messages(stderrSink);
  CVRXDoc doc(env.settings, messages);
  UseEnvironment(doc, env);
  if (!OpenAnalysis(doc, messages, options, err)) return kExitFailure;

  CGrObjList page;
  SetReportFonts(page, kReportFace, kReportPoints);
  PdfFailure failure;
  const auto measurer = PdfMeasuringDevice::Create(PdfFontsFor(page), failure);
  if (!measurer) {
    err << "vrx-cli: error: " << OneLine(failure.Message()) << '\n';
    return kExitFailure;
  }
  const int lineHeight = static_cast<int>(measurer->MeasureText("X", kFontNormal).height + 0.5);
  const PageMetrics metrics = MeasurePage(VirtualA4Printer(), lineHeight);

  // The chart draws on a copy: the document is never changed by it.
  DocumentContent content = doc.content();
  EngineState engine;
  const Context context =
      MakeContentContext(content, doc.settings(), doc.rules(), messages, Interactive::No, &engine);
  const auto pixels = [&](int units) {
    return static_cast<int>(std::llround(static_cast<double>(units) * measurer->Dpi() / kPageUnitsPerInch));
  };
  ReportWork work;
  DrawChart(*measurer, page, options.chartName, 0, 0, pixels(kTextWidth), pixels(kChartLines * lineHeight), work,
            ChartSource{content.model, context, options.bankRate});

  if (!options.outputPath.empty()) {
    // The margins of a report's first page in a new installation: 2.54 cm left, none above.
    std::string error;
    if (!WritePdf(page, ReportPdfSetup(metrics.linesPerPage, lineHeight, 2.54, 0), options.outputPath, error)) {
      err << "vrx-cli: error: " << OneLine(error) << '\n';
      return kExitFailure;
    }
    return Finish(out, err);
  }
  out << DumpObjects(page);
  return Finish(out, err);
}

}  // namespace vrx::cli
