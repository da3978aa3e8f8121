// A report written as PDF: the vertical scale that makes the printer's lines fill the
// A4 page, checked on the numbers and on where pdftotext finds the words. Figures are
// worked by hand: A4 is 841.89 points high, a page unit 72 / 2540 of a point.

#include "report/report_pdf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace vrx {
namespace {

std::string OutputOf(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

TEST(ReportPdf, LinesOfThePrinterFillTheA4Page) {
  // 68 lines of 394 units below a 0.5 cm (14.1732-point) top margin:
  // (841.89 − 14.1732) / 68 = 12.1723 points a line, where the report's own line is
  // 394 × 72 / 2540 = 11.1685 points: a scale of 1.08988.
  const PdfPageSetup setup = ReportPdfSetup(68, 394, 2.54, 0.5);
  EXPECT_NEAR(setup.lineSpacing, 12.1723, 1e-4);
  EXPECT_NEAR(setup.verticalScale, 1.08988, 1e-5);
  // Without a top margin the lines share the whole height: 841.89 / 68 = 12.3807.
  EXPECT_NEAR(ReportPdfSetup(68, 394, 2.54, 0).lineSpacing, 12.3807, 1e-4);
  EXPECT_NEAR(setup.leftMargin, 72.0, 1e-9);
  EXPECT_NEAR(setup.topMargin, 0.5 * 72 / 2.54, 1e-9);
  // Without lines the report keeps its scale.
  EXPECT_EQ(ReportPdfSetup(0, 394, 2.54, 0).verticalScale, 1.0);
  EXPECT_EQ(ReportPdfSetup(68, 0, 2.54, 0).verticalScale, 1.0);
}

struct FootCase {
  const char* name;
  double topMarginCm;
  double firstTop;  // where "First" starts: the top margin in points
};

class ReportPdfFoot : public ::testing::TestWithParam<FootCase> {};

TEST_P(ReportPdfFoot, LastLineSitsAtTheFootOfThePage) {
  // A 40-line printer. Without a top margin each report line becomes 841.89 / 40 =
  // 21.05 points; below a 2 cm (56.69-point) margin (841.89 − 56.69) / 40 = 19.63.
  // Either way line 39 ends at the foot of the page, not beyond it.
  const FootCase& c = GetParam();
  CGrObjList report;
  constexpr int kLine = 394;
  report.AddText({0, 0, 8000, -kLine}, "First", kFontNormal, kTextLeft, kBlack);
  report.AddText({0, -39 * kLine, 8000, -40 * kLine}, "Last", kFontNormal, kTextLeft, kBlack);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("report-" + std::to_string(getpid()) + c.name + ".pdf");
  std::string error;
  ASSERT_TRUE(WritePdf(report, ReportPdfSetup(40, kLine, 2.54, c.topMarginCm), file.string(), error)) << error;
  const std::string boxes = OutputOf("pdftotext -bbox '" + file.string() + "' -");
  std::filesystem::remove(file);
  std::smatch match;
  // pdftotext measures from the top of the page.
  ASSERT_TRUE(std::regex_search(boxes, match, std::regex(R"re(yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">Last<)re")))
      << boxes;
  const double bottom = std::stod(match[2]);
  // Its box ends at the foot of the page, give or take the font's descent.
  EXPECT_GT(bottom, 836.0);
  EXPECT_LT(bottom, 845.0);
  ASSERT_TRUE(std::regex_search(boxes, match, std::regex(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>First<)re")))
      << boxes;
  EXPECT_NEAR(std::stod(match[1]), 72.0, 0.5);  // the 2.54 cm margin
  EXPECT_GT(std::stod(match[2]), c.firstTop - 0.5);
  EXPECT_LT(std::stod(match[2]), c.firstTop + 19.6);
}

INSTANTIATE_TEST_SUITE_P(TopMargins, ReportPdfFoot,
                         ::testing::Values(FootCase{"NoMargin", 0, 0}, FootCase{"TwoCentimetres", 2, 56.69}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ReportPdf, AFolderThatCannotBeWrittenLeavesNoFile) {
  // A folder that does not exist, and a folder in the place of the file.
  CGrObjList report;
  report.AddText({0, 0, 8000, -394}, "Text", kFontNormal, kTextLeft, kBlack);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("report-folder-" + std::to_string(getpid()));
  std::filesystem::create_directory(folder);
  for (const std::filesystem::path& target : {folder / "missing" / "r.pdf", folder}) {
    std::string error;
    EXPECT_FALSE(WritePdf(report, ReportPdfSetup(40, 394, 2.54, 0), target.string(), error));
    EXPECT_EQ(error.rfind("Error saving pdf file: " + target.string() + ": ", 0), 0u) << error;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove(folder);
}

// The pound and euro signs are in the embedded fonts' code page and come back from
// the PDF as the characters they are.
TEST(ReportPdf, PoundAndEuroComeBackFromTheText) {
  CGrObjList report;
  report.AddText({0, 0, 8000, -400}, "\xC2\xA3" "1,234", kFontNormal, kTextLeft, kBlack);
  report.AddText({0, -400, 8000, -800}, "\xE2\x82\xAC" "1,234", kFontBold, kTextLeft, kBlack);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("signs-" + std::to_string(getpid()) + ".pdf");
  std::string error;
  ASSERT_TRUE(WritePdf(report, ReportPdfSetup(68, 394, 2.54, 0), file.string(), error)) << error;
  const std::string text = OutputOf("pdftotext '" + file.string() + "' -");
  std::filesystem::remove(file);
  EXPECT_NE(text.find("\xC2\xA3" "1,234"), std::string::npos) << text;
  EXPECT_NE(text.find("\xE2\x82\xAC" "1,234"), std::string::npos) << text;
}

}  // namespace
}  // namespace vrx
