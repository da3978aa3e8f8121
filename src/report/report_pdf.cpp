#include "report/report_pdf.h"

#include <cstdint>
#include <vector>

#include "document/document.h"

namespace vrx {

namespace {
// The height of an A4 page in points, as libharu gives it.
constexpr double kA4HeightPoints = 841.89;
constexpr double kPointsPerCentimetre = 72.0 / 2.54;
}  // namespace

PdfPageSetup ReportPdfSetup(int linesPerPage, int lineHeight, double leftMarginCm, double topMarginCm) {
  PdfPageSetup setup;
  setup.leftMargin = leftMarginCm * kPointsPerCentimetre;
  setup.topMargin = topMarginCm * kPointsPerCentimetre;
  if (linesPerPage > 0 && lineHeight > 0) {
    // Points per report line on the PDF page, and the vertical scale that makes the
    // report's lines that long. The report's page is the paper below the top margin:
    // were the lines spread over the whole height, a top margin would push the last
    // of them off the foot of every page.
    const double pointsPerLine = (kA4HeightPoints - setup.topMargin) / linesPerPage;
    setup.lineSpacing = pointsPerLine;
    setup.verticalScale = pointsPerLine / (kPointsPerPageUnit * lineHeight);
  }
  return setup;
}

bool WritePdf(const CGrObjList& report, const PdfPageSetup& setup, const std::string& path, std::string& error) {
  std::vector<uint8_t> pdf;
  if (!WriteObjectsPdf(report, setup, pdf, error)) return false;
  std::string reason;
  if (!WriteFileAtomically(path, pdf, reason)) {
    error = std::string(kErrorSavingPdf) + ": " + path + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace vrx
