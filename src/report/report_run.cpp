#include "report/report_run.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "chart/catalogue.h"
#include "projection/projection.h"
#include "report/archive.h"
#include "report/chart_commands.h"
#include "report/prepare.h"
#include "report/report_names.h"
#include "report/reports_directory.h"
#include "sheet/sheet.h"
#include "sheet/view.h"
#include "model/sheet_flags.h"

namespace vrx {

namespace {

// The report's width at 100 %: 6.2 inches.
constexpr int64_t kFullReportWidth = 15748;

// A page unit is 0.01 mm: a point is 2540 / 72 of them.
constexpr double kPageUnitsPerPoint = 2540.0 / 72.0;

// The command's sheet brought up on the report's copy, as the view's sheet command
// does it on the document.
void BringUpSheet(AnalysisModel& model, ReportSheet sheet, const Context& context) {
  if (sheet == ReportSheet::Unchanged) return;
  const OptionSlot wanted = sheet == ReportSheet::HomeLoanAnalysis ? OptionSlot::SheetHomeLoan : OptionSlot::SheetInvestment;
  if (model.option(wanted) != 0) return;
  SelectSheetFlag(model, wanted);
  RecalculateAndShow(model, context);
}

ImageSlot SlotOf(const PropertyPicture& picture) {
  if (picture.empty()) return {};
  return {picture.pixels.data(), static_cast<int32_t>(picture.width), static_cast<int32_t>(picture.height)};
}

}  // namespace

ReportChartDrawer CatalogueChartDrawer(double bankRate) {
  return [bankRate](const MeasuringDevice& device, CGrObjList& list, std::string_view name, const DeviceBox& box,
                    ReportWork& work, AnalysisModel& analysis, const Context& context) {
    DrawChart(device, list, name, box.left, box.top, box.right, box.bottom, work,
              ChartSource{analysis, context, bankRate});
  };
}

void SetReportFonts(CGrObjList& objects, const std::string& face, int pointSize) {
  const int height = -static_cast<int>(pointSize * kPageUnitsPerPoint + 0.5);
  objects.fonts[kFontNormal] = FontDescription{face, height, 400, false};
  objects.fonts[kFontBold] = FontDescription{face, height, 700, false};
  objects.fonts[kFontItalic] = FontDescription{face, height, 400, true};
}

bool GenerateDocumentReport(const CVRXDoc& doc, std::string_view name, const ReportSetting& setting,
                            CGrObjList& objects, MessageSink& messages) {
  std::string error;
  const std::optional<ReportArchive> archive = ReadReportArchive(ReportArchivePath(setting.reportsFolder), error);
  std::optional<ArchiveTemplate> found;
  if (archive) found = archive->Find(name, error);
  if (!found) {
    messages.show(MessageKind::Error, error);
    return false;
  }

  // The report's own copy of everything the steps before it may change.
  const auto content = std::make_unique<DocumentContent>(doc.content());
  AnalysisModel& analysis = content->model;
  EngineState engine;
  const Context context =
      MakeContentContext(*content, doc.settings(), doc.rules(), messages, Interactive::Yes, &engine);
  if (const ReportName* command = FindReportName(name)) {
    BringUpSheet(analysis, command->sheet, context);
    PrepareReportAnalysis(*command, analysis, context, setting.texts);
  } else {
    // Some chart pages show the Investment Analysis sheet's figures.
    for (const ChartCommand& chart : ChartCommands()) {
      if (chart.before == ChartCommandStep::InvestmentSheet && ArchiveNameMatches(name, chart.templateName)) {
        BringUpSheet(analysis, ReportSheet::InvestmentAnalysis, context);
        break;
      }
    }
  }

  // The sheet as the report shows it, laid out at 100 % in the report font's lines.
  const bool hasPicture = !content->picture.empty();
  SheetCells sheet;
  const SheetSource source{analysis, doc.settings(), hasPicture, setting.today};
  BuildSheet(sheet, source);
  RefreshSheet(sheet, source);
  const int rowHeight = static_cast<int>(setting.measurer.MeasureText("X", kFontNormal).height + 0.5);
  // The sheet is laid out at the report's own zoom, so that it fits the report's width.
  const int zoom = std::clamp(static_cast<int>(int64_t{setting.reportWidth} * 100 / kFullReportWidth), kMinZoom, kMaxZoom);
  LayoutSheetCells(sheet, zoom, rowHeight, hasPicture);
  // The panel's picture cell shows the property picture; the report places it as an
  // image object, whose pixels are the picture's own (bottom row first, blue-green-red).
  if (hasPicture) {
    const PropertyPicture& picture = content->picture;
    sheet.panel[kPanelPictureCell].picture =
        CellPicture{picture.pixels.data(), static_cast<int>(picture.width), static_cast<int>(picture.height)};
  }

  ReportWork work;
  work.texts = setting.texts;
  ReportSources sources;
  sources.today = setting.today;
  sources.hasPicture = hasPicture;
  sources.hasLogo = setting.logo.picture.pixels != nullptr;
  ReportHooks hooks;
  hooks.prepare = [&](ReportWork& w) { PrepareReportValues(analysis, context, sources, w); };
  if (setting.chart) {
    hooks.chart = [&](const MeasuringDevice& device, CGrObjList& list, std::string_view chartName,
                      const DeviceBox& box, ReportWork& w) {
      setting.chart(device, list, chartName, box, w, analysis, context);
    };
  }

  const ReportRequest request{.measurer = setting.measurer,
                              .objects = objects,
                              .reportWidth = setting.reportWidth,
                              .work = work,
                              .analysis = analysis,
                              .settings = doc.settings(),
                              .messages = messages,
                              .kept = setting.kept,
                              .hooks = hooks,
                              .pageHeight = setting.pageHeight,
                              .sheet = &sheet,
                              .propertyPicture = SlotOf(content->picture),
                              .logo = setting.logo,
                              .propertyNotes = content->propertyNotes};
  const std::vector<std::string> chunks(found->chunks.begin(), found->chunks.end());
  const bool generated = GenerateReport(request, chunks);
  // The pictures belong to the report's copy of the analysis, gone when this returns.
  objects.KeepImagePixels();
  // The texts outlive the generation; the title and the calculators' texts among them.
  setting.texts = work.texts;
  return generated;
}

}  // namespace vrx
