#pragma once
// A report as a PDF file: every page A4 portrait, the report's lines stretched (or
// squeezed) so that the lines per page of the printer it was laid out for fill the
// A4 height exactly, the first page's margins on every page.

#include <string>
#include <string_view>

#include "chart/objects.h"
#include "chart/pdf_surface.h"

namespace vrx {

/// The mapping of report page units onto an A4 PDF page for a report laid out with
/// `linesPerPage` lines of `lineHeight` page units, placed at the first page's left
/// and top margins (centimetres). The lines fill the page below the top margin. With
/// no lines or no line height the report keeps its own scale.
PdfPageSetup ReportPdfSetup(int linesPerPage, int lineHeight, double leftMarginCm, double topMarginCm);

inline constexpr std::string_view kErrorSavingPdf = "Error saving pdf file";

/// Writes `report` to `path` atomically. False, with the reason in `error`, and no
/// file left on failure: "Pages exceeded", a libharu error or a missing font file
/// when the PDF cannot be made; "Error saving pdf file: PATH: REASON" when it cannot
/// be written.
[[nodiscard]] bool WritePdf(const CGrObjList& report, const PdfPageSetup& setup, const std::string& path,
                            std::string& error);

}  // namespace vrx
