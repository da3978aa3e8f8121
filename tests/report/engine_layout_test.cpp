// The layout of text runs: tab stops, line ends, pages, boxes, blocks and the fields
// a generation leaves to the next. The expected positions are worked out by hand
// from the layout rules: a length of n hundredths of an inch is n × 25.4 page units
// at scale 1, a line is 400 units on the fake device, and a text object's rectangle
// runs from -y to -(y + run height).

#include <gtest/gtest.h>

#include <string>

#include "chart/dump.h"
#include "engine_fixture.h"

namespace vrx {
namespace {

using test::EngineRun;

// The word-wrap bit and the two bits every added text carries (no clipping, no
// prefix): 0x910 for a left-aligned run, 0x911 centred, 0x912 right-aligned.
constexpr int32_t kRunLeft = 0x910;
constexpr int32_t kRunRight = 0x912;

TEST(ReportEngineLayout, TabStopsSetThreeRunsOnOneLine) {
  EngineRun run;
  ASSERT_TRUE(run.Generate("{\\left\\tabs\\tabl,150\\tabr,500}A\tB\tC"));
  const auto texts = run.Texts();
  ASSERT_EQ(texts.size(), 3u);
  // Slot 0 from the left margin to the right margin; "tabl,150" from 150 × 25.4 =
  // 3810 to the right margin; "tabr,500" from the left margin to 500 × 25.4 = 12700.
  const PageRect expected[] = {{0, 0, 15748, -400}, {3810, 0, 15748, -400}, {0, 0, 12700, -400}};
  const int32_t formats[] = {kRunLeft, kRunLeft, kRunRight};
  const char* letters[] = {"A", "B", "C"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(texts[i].rect, expected[i]) << i;
    EXPECT_EQ(texts[i].format, formats[i]) << i;
    EXPECT_EQ(texts[i].text, letters[i]) << i;
    EXPECT_EQ(texts[i].fontIndex, 0) << i;
  }
}

TEST(ReportEngineLayout, EachCrAndEachLfEndsALine) {
  struct Case {
    const char* name;
    const char* source;
    int32_t secondTop;  // two lines of 400 for CR LF, one for a bare LF or CR
  };
  const Case cases[] = {
      {"CR LF", "{\\left\\norm\\tabs}A\r\nB", -800},
      {"LF", "{\\left\\norm\\tabs}A\nB", -400},
      {"CR", "{\\left\\norm\\tabs}A\rB", -400},
  };
  for (const Case& c : cases) {
    EngineRun run;
    run.Generate(c.source);
    const auto texts = run.Texts();
    ASSERT_EQ(texts.size(), 2u) << c.name;
    EXPECT_EQ(texts[0].rect.top, 0) << c.name;
    EXPECT_EQ(texts[1].rect.top, c.secondTop) << c.name;
  }
}

TEST(ReportEngineLayout, ARunThatDoesNotFitStartsPageTwo) {
  EngineRun run;
  run.pageHeight = 4000;  // ten lines
  run.work.texts.values[1] = "Org";
  // "skip,10" brings y to 4000, where a 400-unit run no longer fits.
  run.Generate("{\\left\\norm\\tabs\\skip,10}X");
  // The break, the running header at one line (the organisation name for header
  // choice 1, italic, left; "Page 2" italic, right), the rule at two lines, the text
  // at three.
  EXPECT_EQ(DumpObjects(run.list),
            "PAGE\n"
            "TEXT 0,-400,15748,-800 font=2 fmt=0x900 col=#000000 \"Org\"\n"
            "TEXT 0,-400,15748,-800 font=2 fmt=0x902 col=#000000 \"Page 2\"\n"
            "LINE 0,-800,15748,-800 style=0 width=0 col=#000000\n"
            "TEXT 0,-1200,15748,-1600 font=0 fmt=0x910 col=#000000 \"X\"\n");
  EXPECT_EQ(run.list.pageCount, 1);
}

TEST(ReportEngineLayout, TheNextPageCarriesTheNextNumber) {
  EngineRun run;
  run.settings.reportHeader = 0;  // no header text, only the number
  run.Generate("{\\left\\norm\\tabs\\page\\page}");
  std::string numbers;
  for (const CGrObj& t : run.Texts()) numbers += t.text + ";";
  EXPECT_EQ(numbers, "Page 2;Page 3;");
}

TEST(ReportEngineLayout, TextBoxDrawsBelowHalfALineAndLeavesY) {
  EngineRun run;
  run.Generate("{\\left\\norm\\tabs\\boxt,3}A");
  ASSERT_EQ(run.list.size(), 2u);
  // From y + 200 to y + 3 lines, widened by 2 device pixels (a pixel is a page unit
  // on the fake device): left -2, top -198, right 15750, bottom -1202.
  EXPECT_EQ(run.list[0].type, GrObjType::Rect);
  EXPECT_EQ(run.list[0].rect, (PageRect{-2, -198, 15750, -1202}));
  EXPECT_EQ(run.list[0].fillPattern, kFillSolid);
  EXPECT_EQ(run.list[1].rect.top, 0);
}

TEST(ReportEngineLayout, KeptFieldsCarryIntoTheNextGeneration) {
  EngineRun run;
  run.Generate("{\\tabs\\tabr,500\\ital}");
  run.Generate("\tX");
  const auto texts = run.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rect, (PageRect{0, 0, 12700, -400}));
  EXPECT_EQ(texts[0].fontIndex, 2);
}

TEST(ReportEngineLayout, ArgumentsAfterTheGroupAreReadFromTheText) {
  EngineRun run;
  // "lmar" ends the group; its argument 100 (2540 units) is the text up to "}".
  run.Generate("{\\left\\norm\\tabs\\lmar}100}X");
  const auto texts = run.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rect.left, 2540);
}

TEST(ReportEngineLayout, ALogoHeadingMovesTheMarginForTheRestOfTheReport) {
  EngineRun run;
  const uint8_t pixels[6] = {};
  run.logo.picture = {pixels, 2, 1};  // a 2 × 1 logo in a box of 2540 × 2000 (5 lines)
  run.Generate("{\\left\\norm\\tabs\\heading}\n{\\left}X");
  ASSERT_FALSE(run.list.objects.empty());
  // The width limits (2540 / 2 < 2000 / 1): the full width, a height of 1270 at the top.
  EXPECT_EQ(run.list[0].type, GrObjType::Image);
  EXPECT_EQ(run.list[0].rect, (PageRect{0, 0, 2540, -1270}));
  const auto texts = run.Texts();
  ASSERT_FALSE(texts.empty());
  // The text offset of 100 hundredths moves the left margin to 2540.
  EXPECT_EQ(texts.back().text, "X");
  EXPECT_EQ(texts.back().rect.left, 2540);
}

TEST(ReportEngineLayout, AChartDirectiveHandsItsBoxToTheCatalogue) {
  EngineRun run;
  std::string drawn;
  DeviceBox box;
  run.hooks.chart = [&](const MeasuringDevice&, CGrObjList&, std::string_view name, const DeviceBox& b, ReportWork&) {
    drawn = std::string(name);
    box = b;
  };
  run.Generate("{\\left\\norm\\tabs\\chart,pie,200,10}X");
  EXPECT_EQ(drawn, "pie");
  // 200 hundredths = 5080 units wide, 10 lines = 4000 high, at the left margin; the
  // text after it starts below it.
  EXPECT_EQ(box, (DeviceBox{0, 0, 5080, 4000}));
  ASSERT_EQ(run.Texts().size(), 1u);
  EXPECT_EQ(run.Texts()[0].rect.top, -4000);
}

TEST(ReportEngineLayout, AChartWithoutCatalogueDrawsNothing) {
  EngineRun run;
  run.Generate("{\\left\\norm\\tabs\\chart,pie,200,10}");
  EXPECT_TRUE(run.list.objects.empty());
}

TEST(ReportEngineLayout, UnknownKeywordsAreReportedOnceEachAndAtMostTwenty) {
  EngineRun run;
  std::string source = "{\\foo}{\\foo}{\\bar}";
  for (int i = 0; i < 30; ++i) source += "{\\k" + std::to_string(i) + "}";
  run.Generate(source);
  const auto texts = run.messages.texts();
  ASSERT_EQ(texts.size(), 20u);
  EXPECT_EQ(texts[0], "Not recognized...'foo'");
  EXPECT_EQ(texts[1], "Not recognized...'bar'");
  EXPECT_EQ(texts[2], "Not recognized...'k0'");
}

TEST(ReportEngineLayout, TheReportLeavesTheAnalysisUnchanged) {
  EngineRun run;
  run.model.modelScalars[44] = 3;
  const AnalysisModel before = run.model;
  run.Generate("{\\left\\norm\\tabs\\title,T\\heading\\client\\property\\assets\\netcash\\livexp}<V442>");
  EXPECT_EQ(run.model, before);
  EXPECT_EQ(run.work.texts.values[16], "T");
}

}  // namespace
}  // namespace vrx
