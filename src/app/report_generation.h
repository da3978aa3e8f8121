#pragma once
// The window's road to the report engine. The engine's work tables have a member
// named like one of Qt's keywords, so their headers cannot follow a Qt header into
// a translation unit: this header names none of them, and its source includes no Qt.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "chart/measuring.h"
#include "chart/objects.h"
#include "document/document.h"
#include "model/messages.h"

namespace vrx {
struct ReportLogo;
}

namespace vrx::app {

/// The template of a menu command that shows a report (the first one the table
/// gives for it); empty for any other command.
std::string ReportTemplateOfCommand(int commandId);

/// The template a report command asks for in the open document: the capital gains
/// command's follows the country's rule; empty (with "Capital Gains Tax not
/// applicable" said on `messages`) where there is no capital gains tax.
std::string ChooseReportTemplate(const CVRXDoc& doc, std::string_view name, MessageSink& messages);

/// The proposed file name of a report's PDF copy, without a folder: the document's
/// title and the report's suffix, with ".pdf".
std::string ReportPdfFileName(const CVRXDoc& doc, std::string_view reportName);

/// What one generation of a report needs beside the document and the template.
struct ReportRequestOf {
  std::string reportsFolder;
  CalendarDate today{};
  std::string face;       // of the report fonts
  int pointSize = 10;
  int zoom = 100;          // the report's width follows it
  int64_t pageHeight = 0;  // 0: the pages never fill
  double bankRate = 6;     // the bank comparison chart's rate, in percent
};

/// Generates reports of a document one after another, keeping what one generation
/// leaves to the next (the layout and the texts) and the logo the reports show.
class ReportGenerator {
 public:
  ReportGenerator();
  ~ReportGenerator();
  ReportGenerator(const ReportGenerator&) = delete;
  ReportGenerator& operator=(const ReportGenerator&) = delete;

  void setLogo(const ReportLogo& logo);
  /// The report `name` of `doc` into `out` (made empty first), its fonts those of
  /// the request. False, with the reason on `messages`, when it cannot be generated.
  bool generate(const CVRXDoc& doc, std::string_view name, const ReportRequestOf& request,
                const MeasuringDevice& measurer, CGrObjList& out, MessageSink& messages);

 private:
  struct Memory;
  std::unique_ptr<Memory> memory_;
};

}  // namespace vrx::app
