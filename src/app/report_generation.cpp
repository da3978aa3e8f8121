/*
 * Connects the window's report commands to the report engine: it maps a menu command to its
 * template, picks the capital gains template by the document's country rule, and names a report's
 * PDF copy. ReportGenerator holds one Memory for its whole life and hands its kept layout, texts
 * and logo to every ReportSetting it builds, so what one generation leaves there is there for the
 * next. setLogo copies the logo's pixels into that Memory, so the logo stays valid however the
 * caller's buffer changes after the call.
 */
#include "app/report_generation.h"

#include <vector>

#include "report/engine.h"
#include "report/report_names.h"
#include "report/report_run.h"

namespace vrx::app {

namespace {
// A report's text is 6.2 inches wide at 100 %.
constexpr int kReportWidth = 15748;
}  // namespace

std::string ReportTemplateOfCommand(int commandId) {
  // Command 0 counts as no command, so a table entry whose commandId is 0 is never matched.
  if (commandId == 0) return {};
  for (const ReportName& report : ReportNames()) {
    if (report.commandId == commandId) return std::string(report.templateName);
  }
  return {};
}

std::string ChooseReportTemplate(const CVRXDoc& doc, std::string_view name, MessageSink& messages) {
  const ReportName* entry = FindReportName(name);
  // Names not in the table, and templates prepared any other way, pass through unchanged.
  if (entry == nullptr || entry->preparation != ReportPreparation::ByCapitalGainsRule) return std::string(name);
  const std::string_view chosen = CapitalGainsReportName(CapitalGainsRule(doc.settings().country, doc.settings()));
  // An empty name means the rule gives no capital gains tax; the caller gets the empty string and
  // the user the information message.
  if (chosen.empty()) messages.show(MessageKind::Information, kNoCapitalGainsTaxMessage);
  return std::string(chosen);
}

std::string ReportPdfFileName(const CVRXDoc& doc, std::string_view reportName) {
  return ReportFileName(doc.title(), reportName) + ".pdf";
}

struct ReportGenerator::Memory {
  ReportKeptLayout kept;
  ReportTexts texts;
  ReportLogo logo;
  std::vector<uint8_t> logoPixels;  // the logo's own copy: the window may replace its picture
};

ReportGenerator::ReportGenerator() : memory_(std::make_unique<Memory>()) {}
ReportGenerator::~ReportGenerator() = default;

void ReportGenerator::setLogo(const ReportLogo& logo) {
  memory_->logo = logo;
  const ImageSlot& picture = logo.picture;
  if (picture.pixels != nullptr && picture.width > 0 && picture.height > 0) {
    // Three bytes per pixel with no row padding: a 100 by 50 picture copies 100 * 50 * 3 = 15000
    // bytes.
    const std::size_t bytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3;
    memory_->logoPixels.assign(picture.pixels, picture.pixels + bytes);
    // The kept logo now points at the generator's own copy, which lives as long as the generator
    // does.
    memory_->logo.picture.pixels = memory_->logoPixels.data();
  } else {
    memory_->logoPixels.clear();
    // A picture without pixels or with a zero side is dropped whole, so the engine never sees a
    // size with no pixels behind it.
    memory_->logo.picture = {};
  }
}

bool ReportGenerator::generate(const CVRXDoc& doc, std::string_view name, const ReportRequestOf& request,
                               const MeasuringDevice& measurer, CGrObjList& out, MessageSink& messages) {
  // Emptying first means a failed generation leaves no objects from an earlier report in `out`.
  out = CGrObjList{};
  SetReportFonts(out, request.face, request.pointSize);
  const ReportSetting setting{.reportsFolder = request.reportsFolder,
                              .today = request.today,
                              .measurer = measurer,
                              .reportWidth = request.zoom * kReportWidth / 100,
                              .pageHeight = request.pageHeight,
                              .kept = memory_->kept,
                              .texts = memory_->texts,
                              .logo = memory_->logo,
                              .chart = CatalogueChartDrawer(request.bankRate)};
  return GenerateDocumentReport(doc, name, setting, out, messages);
}

}  // namespace vrx::app
