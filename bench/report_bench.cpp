// The cost of the longest report the program ships, the 40-year projections, from a
// new analysis to the bytes of its PDF: the generation on a copy of the document
// (its preparation, the sheet laid out for it, the engine) and the PDF writer. It
// runs again after every change while a report is shown, so it sits beside the
// recalculation that every change costs.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/pdf_surface.h"
#include "document/document.h"
#include "model/messages.h"
#include "report/page_metrics.h"
#include "report/report_pdf.h"
#include "report/report_run.h"

namespace {

void BM_Rep40yToPdf(benchmark::State& state) {
  vrx::NullMessageSink messages;
  vrx::CVRXDoc doc(vrx::DefaultSettingsFor(vrx::Country::Australia), messages);
  doc.NewDocument(vrx::CalendarDate{2024, 3, 5});

  // The measuring device holds the PDF's fonts; the window and vrx-cli make it once.
  vrx::CGrObjList fonts;
  vrx::SetReportFonts(fonts, "Arial", 10);
  vrx::PdfFailure failure;
  const auto measurer = vrx::PdfMeasuringDevice::Create(vrx::PdfFontsFor(fonts), failure);
  if (!measurer) {
    state.SkipWithError(failure.Message().c_str());
    return;
  }
  const int lineHeight = static_cast<int>(measurer->MeasureText("X", vrx::kFontNormal).height + 0.5);
  const vrx::PageMetrics page = vrx::MeasurePage(vrx::VirtualA4Printer(), lineHeight);
  const vrx::PdfPageSetup setup = vrx::ReportPdfSetup(page.linesPerPage, lineHeight, 2.54, 0);
  vrx::ReportKeptLayout kept;
  vrx::ReportTexts texts;
  const vrx::ReportSetting setting{.reportsFolder = VRX_REPORT_FOLDER,
                                   .today = vrx::CalendarDate{2024, 3, 5},
                                   .measurer = *measurer,
                                   .reportWidth = 15748,
                                   .pageHeight = page.pageHeight,
                                   .kept = kept,
                                   .texts = texts,
                                   .logo = {},
                                   .chart = {}};
  for (auto _ : state) {
    vrx::CGrObjList report = fonts;
    if (!vrx::GenerateDocumentReport(doc, "rep40y", setting, report, messages)) {
      state.SkipWithError("rep40y could not be generated");
      return;
    }
    std::vector<uint8_t> pdf;
    std::string error;
    if (!vrx::WriteObjectsPdf(report, setup, pdf, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(pdf.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Rep40yToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
