// vrx-cli report: a report of an analysis generated as the window generates it, on a
// virtual A4 printer, written as the lines of text on each page or as every object
// of the report; and the list of the archive's templates.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/dump.h"
#include "chart/pdf_surface.h"
#include "cli/command_support.h"
#include "cli/stderr_sink.h"
#include "document/user_settings.h"
#include "report/archive.h"
#include "report/page_metrics.h"
#include "report/report_pdf.h"
#include "report/report_run.h"
#include "report/reports_directory.h"

namespace vrx::cli {

namespace {

// The report font of a new installation: the sheet's Arial at 10 points.
constexpr const char* kReportFace = "Arial";
constexpr int kReportPoints = 10;

/// The reports folder of the run: --reports alone when given, else beside the
/// program, its ../share/vrx, and the preference (not read with --builtin).
std::string ReportsFolderOf(const CliOptions& options) {
  ReportsDirectorySources sources;
  sources.commandLine = options.reportsFolder;
  sources.executableFolder = ExecutableFolder();
  if (!options.builtIn) sources.preference = LoadUserSettings(UserSettingsPath()).window.reportsFolder;
  return FindReportsDirectory(sources);
}

/// Each page's texts, a line for each top edge down the page, the texts of a line
/// from left to right apart by tabs; a form feed on a line of its own between pages.
std::string PageText(const CGrObjList& report) {
  std::string out;
  std::map<int32_t, std::vector<std::pair<int32_t, std::string>>, std::greater<>> lines;  // y up: top first
  const auto flush = [&] {
    for (auto& [top, pieces] : lines) {
      std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (std::size_t i = 0; i < pieces.size(); ++i) out += (i > 0 ? "\t" : "") + pieces[i].second;
      out += '\n';
    }
    lines.clear();
  };
  for (const CGrObj& object : report.objects) {
    if (object.type == GrObjType::PageBreak) {
      flush();
      out += "\f\n";
    } else if (object.type == GrObjType::Text && !object.text.empty()) {
      std::string text = object.text;
      // A text of several lines stays on its line of the listing.
      std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
      lines[object.rect.top].emplace_back(object.rect.left, std::move(text));
    }
  }
  flush();
  return out;
}

int ListReports(const CliOptions& options, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<ReportArchive> archive = ReadReportArchive(ReportArchivePath(ReportsFolderOf(options)), error);
  if (!archive) {
    err << "vrx-cli: error: " << error << '\n';
    return kExitFailure;
  }
  for (const std::string& name : archive->names()) out << OneLine(name) << '\n';
  return Finish(out, err);
}

}  // namespace

int RunReport(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  if (options.listReports) return ListReports(options, out, err);
  StderrMessageSink stderrSink(err);
  OpeningSink messages(stderrSink);
  CVRXDoc doc(env.settings, messages);
  UseEnvironment(doc, env);
  if (!OpenAnalysis(doc, messages, options, err)) return kExitFailure;

  // Texts are measured in the fonts a PDF of the report embeds, on A4 paper.
  CGrObjList report;
  SetReportFonts(report, kReportFace, kReportPoints);
  PdfFailure failure;
  const auto measurer = PdfMeasuringDevice::Create(PdfFontsFor(report), failure);
  if (!measurer) {
    err << "vrx-cli: error: " << OneLine(failure.Message()) << '\n';
    return kExitFailure;
  }
  const int lineHeight = static_cast<int>(measurer->MeasureText("X", kFontNormal).height + 0.5);
  const PageMetrics page = MeasurePage(VirtualA4Printer(), lineHeight);

  ReportKeptLayout kept;
  ReportTexts texts;
  const ReportSetting setting{.reportsFolder = ReportsFolderOf(options),
                              .today = TodayOf(options),
                              .measurer = *measurer,
                              .reportWidth = 15748,
                              .pageHeight = page.pageHeight,
                              .kept = kept,
                              .texts = texts,
                              .logo = {},
                              .chart = CatalogueChartDrawer(options.bankRate)};
  if (!GenerateDocumentReport(doc, options.reportTemplate, setting, report, messages)) return kExitFailure;
  if (!options.outputPath.empty()) {
    // The page setup's first-page margins (hundredths of a cm) place every PDF page.
    // A failure ("Pages exceeded", or the file that could not be written and why)
    // leaves no file behind.
    const ReportLayout& layout = doc.settings().reportLayout;
    std::string error;
    if (!WritePdf(report,
                  ReportPdfSetup(page.linesPerPage, lineHeight, layout.firstPageLeft / 100.0, layout.firstPageTop / 100.0),
                  options.outputPath, error)) {
      err << "vrx-cli: error: " << OneLine(error) << '\n';
      return kExitFailure;
    }
    return Finish(out, err);
  }
  out << (options.reportText ? PageText(report) : DumpObjects(report));
  return Finish(out, err);
}

}  // namespace vrx::cli
