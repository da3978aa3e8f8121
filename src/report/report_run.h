#pragma once
// A report of an open document, from the request to the object list: the template
// looked up in the archive, the command's own steps before generating (the sheet
// brought up, one property, the multiple-properties projection), the preparation and
// the engine. Everything happens on a copy of the analysis, so that a report never
// changes the document: its bytes, its modified mark and its undo steps stay as
// they were.

#include <functional>
#include <string>
#include <string_view>

#include "chart/measuring.h"
#include "chart/objects.h"
#include "document/document.h"
#include "model/report_work.h"
#include "projection/projection.h"
#include "report/engine.h"

namespace vrx {

/// Draws a chart directive's chart as the engine's hook does, given besides the
/// generation's own copy of the analysis and the context its runs use: charts that
/// recompute figures do it there, never in the document.
using ReportChartDrawer = std::function<void(const MeasuringDevice&, CGrObjList&, std::string_view name,
                                             const DeviceBox&, ReportWork&, AnalysisModel& analysis,
                                             const Context& context)>;

/// The chart catalogue as a report's chart drawer, with the bank comparisons'
/// rate (percent) that the caller keeps for the run.
ReportChartDrawer CatalogueChartDrawer(double bankRate);

/// What a generation needs beside the document.
struct ReportSetting {
  std::string reportsFolder;       // the folder holding VRXAPP.rep
  CalendarDate today{};            // the report's date
  const MeasuringDevice& measurer;  // measures in the normal report font
  int32_t reportWidth = 15748;     // floor(zoom × 15748 / 100)
  int64_t pageHeight = 0;          // the page metrics' page height; 0: never fills
  ReportKeptLayout& kept;          // the layout one generation leaves to the next
  ReportTexts& texts;              // the texts that outlive a generation
  ReportLogo logo;                 // none by default
  // Draws a chart directive's chart; none: its box stays empty.
  ReportChartDrawer chart;
};

/// The report fonts of a list: the face and size of the sheet's font in the three
/// roles (normal, bold, italic).
void SetReportFonts(CGrObjList& objects, const std::string& face, int pointSize);

/// Generates the report `name` (as the user or a command asked for it) of `doc` into
/// `objects`, which the caller passes empty. False, with the reason shown on
/// `messages`, when the archive or the template cannot be found; the engine's own
/// diagnostics are shown there too.
bool GenerateDocumentReport(const CVRXDoc& doc, std::string_view name, const ReportSetting& setting,
                            CGrObjList& objects, MessageSink& messages);

}  // namespace vrx
