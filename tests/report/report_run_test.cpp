// Reports of a document through the whole road: the shipped templates built into an
// archive, each generated for a new analysis. A report works on a copy: the document
// stays byte-identical, unmodified, with its undo steps. The figures looked for are
// the default analysis's (a price of 750,000 growing 5 % a year: 957,211 after 5
// years, 1.222m after 10 and 2.540m after 25, as 750,000 × 1.05^n).

#include "report/report_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "report/archive.h"
#include "report/archive_builder.h"
#include "report/page_metrics.h"
#include "report/reports_directory.h"
#include "report/report_names.h"

namespace vrx {
namespace {

namespace fs = std::filesystem;

// The shipped templates built once into a folder of the test's own.
class ShippedReports : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = fs::temp_directory_path() / ("vrx-reports-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    std::vector<BuildError> errors;
    built_ = BuildReportArchive(VRX_REPORT_SOURCES, ReportArchivePath(folder_.string()), errors);
    for (const BuildError& e : errors) ADD_FAILURE() << FormatBuildError(e);
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  void SetUp() override {
    ASSERT_TRUE(built_);
    doc_ = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink_);
    doc_->NewDocument(CalendarDate{2024, 3, 5});
  }

  // The report's texts, in list order.
  std::vector<std::string> Generate(std::string_view name, bool* ok = nullptr) {
    CGrObjList objects;
    SetReportFonts(objects, "Arial", 10);
    const ReportSetting setting{.reportsFolder = folder_.string(),
                                .today = CalendarDate{2024, 3, 5},
                                .measurer = device_,
                                .reportWidth = 15748,
                                .pageHeight = MeasurePage(VirtualA4Printer(), FakeMeasuringDevice::kLineHeight).pageHeight,
                                .kept = kept_,
                                .texts = texts_,
                                .logo = {},
                                .chart = CatalogueChartDrawer(kStartBankRate)};
    const bool generated = GenerateDocumentReport(*doc_, name, setting, objects, sink_);
    if (ok != nullptr) *ok = generated;
    std::vector<std::string> out;
    for (const CGrObj& o : objects.objects) {
      if (o.type == GrObjType::Text) out.push_back(o.text);
    }
    return out;
  }

  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  static inline fs::path folder_;
  static inline bool built_ = false;
  RecordingMessageSink sink_;
  std::unique_ptr<CVRXDoc> doc_;
  FakeMeasuringDevice device_;
  ReportKeptLayout kept_;
  ReportTexts texts_;
};

TEST_F(ShippedReports, InvestmentAnalysisShowsTheAnalysisFigures) {
  for (const char* name : {"repiaa", "REPIAA"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> texts = Generate(name);
    EXPECT_TRUE(Has(texts, "INVESTMENT ANALYSIS"));
    EXPECT_TRUE(Has(texts, "05-Mar-2024"));
    EXPECT_TRUE(Has(texts, "$750,000"));  // the sheet's price
    EXPECT_TRUE(Has(texts, "35,672"));    // the sheet's gross rent of year 1
    EXPECT_TRUE(Has(texts, "957,211"));
    EXPECT_TRUE(Has(texts, "1.222m"));
    EXPECT_TRUE(Has(texts, "2.540m"));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind("Disclaimer: ", 0), 0u) << texts.back();
  }
}

// Every template that this issue authors: its title, the disclaimer at its end, no
// message, and the document exactly as before.
TEST_F(ShippedReports, EveryShippedTemplateLeavesTheDocumentAlone) {
  const std::vector<uint8_t> before = doc_->DocumentBytes();
  const int undo = doc_->undoAvailable();
  std::string error;
  const auto archive = ReadReportArchive(ReportArchivePath(folder_.string()), error);
  ASSERT_TRUE(archive.has_value()) << error;
  // The chart pages among them are drawn by the catalogue: "rorcha" recomputes the
  // rates of return and "hiecha" fills a row, both on the report's copy.
  const std::vector<std::string> authored{
      "blbcha", "bnkcha", "bwcfch", "bwchar", "cfchar", "hiecha", "hlpcha", "ieqcha", "ilpcha",
      "lvrcha", "piecha", "prodc",  "propag", "pvdcha", "rep40y", "repcfl", "repcgt", "repiaa",
      "repiad", "rorcha", "taxcha", "ticcha", "usacgt", "vrx510", "yldcha"};
  EXPECT_EQ(archive->names(), authored);
  for (const std::string& name : authored) {
    SCOPED_TRACE(name);
    bool ok = false;
    const std::vector<std::string> texts = Generate(name, &ok);
    EXPECT_TRUE(ok);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.back().rfind("Disclaimer: ", 0), 0u) << texts.back();
    EXPECT_TRUE(sink_.entries.empty()) << sink_.entries.front().text;
    EXPECT_TRUE(doc_->DocumentBytes() == before);
    EXPECT_FALSE(doc_->isModified());
    EXPECT_EQ(doc_->undoAvailable(), undo);
  }
}

// Each chart page draws its chart: the chart's own title stands among the page's
// texts (the titles as the catalogue names its charts).
TEST_F(ShippedReports, ChartPagesDrawTheirCharts) {
  const std::pair<std::string_view, std::string_view> pages[] = {
      {"piecha", "Who pays the interest (1st year)?"},
      {"pvdcha", "Investment Property Value & Debt"},
      {"cfchar", "Investment Property Cash Flows"},
      {"bwcfch", "Investment Cash Flows"},
      {"rorcha", "Investment Property Internal Rate of Return"},
      {"bnkchart", "Investment in Property vs Cash"},
      {"ieqcha", "Investment Property Equity vs Cumulative Monies Invested"},
      {"ilpcha", "Investment Loan Payments"},
      {"blbcha", "Loan Balances"},
      {"hlpcha", "Home Loan Payments"},
      {"taxcha", "Cumulative Tax Liabilities"},
      {"lvrcha", "Combined Loan Value Ratios"},
      {"bwchar", "Building Wealth through Investment Property"},
      {"hiecha", "Home & Investment Equity"},
      {"yldcha", "Capital Growth & Net Yield"},
      {"ticcha", "Average Projected Weekly Cash Flow & Equity Growth"},
  };
  for (const auto& [page, title] : pages) {
    EXPECT_TRUE(Has(Generate(page), std::string(title))) << page;
  }
  // The bank comparison at the starting rate of 6 %.
  EXPECT_TRUE(Has(Generate("bnkchart"), "Cash (6.00%)"));
}

// A year on each line of the 40-year projection: the last line shows year 40's value,
// 750,000 × 1.05^40 = 5.280m.
TEST_F(ShippedReports, FortyYearsHaveALineEach) {
  const std::vector<std::string> texts = Generate("rep40y");
  for (int y = 1; y <= 40; ++y) EXPECT_TRUE(Has(texts, std::to_string(y) + "yr")) << y;
  EXPECT_TRUE(Has(texts, "5.280m"));
}

// The property picture of the panel belongs to the report's copy of the analysis;
// the report keeps its own pixels, so it can be drawn after the document is gone.
TEST_F(ShippedReports, PicturesOutliveTheDocument) {
  PropertyPicture& picture = doc_->content().picture;
  picture.width = 4;
  picture.height = 3;
  picture.pixels.assign(4 * 3 * 3, 0x7f);
  CGrObjList objects;
  SetReportFonts(objects, "Arial", 10);
  const ReportSetting setting{.reportsFolder = folder_.string(),
                              .today = CalendarDate{2024, 3, 5},
                              .measurer = device_,
                              .reportWidth = 15748,
                              .pageHeight = 0,
                              .kept = kept_,
                              .texts = texts_,
                              .logo = {},
                              .chart = {}};
  ASSERT_TRUE(GenerateDocumentReport(*doc_, "repiad", setting, objects, sink_));
  doc_.reset();
  int images = 0;
  long sum = 0;
  for (const CGrObj& o : objects.objects) {
    if (o.type != GrObjType::Image) continue;
    ++images;
    ASSERT_EQ(o.imageWidth * o.imageHeight, 12);
    for (int i = 0; i < 36; ++i) sum += o.imagePixels[i];
  }
  EXPECT_GE(images, 1);
  EXPECT_EQ(sum, images * 36L * 0x7f);
}

TEST_F(ShippedReports, UnknownNamesAndMissingArchiveAreSaid) {
  bool ok = true;
  EXPECT_TRUE(Generate("zzz", &ok).empty());
  EXPECT_FALSE(ok);
  ASSERT_EQ(sink_.entries.size(), 1u);
  EXPECT_EQ(sink_.entries[0].text, "Report template not found: zzz");
  EXPECT_EQ(sink_.entries[0].kind, MessageKind::Error);
}

}  // namespace
}  // namespace vrx
