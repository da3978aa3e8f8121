// The block directives: statements, living expenses, the client and property
// panels, the property picture and the current sheet. Positions are worked out by
// hand: at scale 1 an inch is 2540 units and a band of 15748 is 6.2 inches, so the
// statement columns lie at 0, 1270, 5080, 7620, 8890, 12700 and 15240 (6 of the 6.2
// inches).

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "sheet/sheet.h"

namespace vrx {
namespace {

using test::EngineRun;

const std::string kStart = "{\\left\\norm\\tabs}";

struct Placed {
  std::string text;
  PageRect rect;
  int32_t format;
};

std::vector<Placed> Placements(const EngineRun& run) {
  std::vector<Placed> out;
  for (const CGrObj& o : run.Texts()) out.push_back({o.text, o.rect, o.format & 0xFF});
  return out;
}

void ExpectPlacements(const EngineRun& run, const std::vector<Placed>& expected) {
  const auto got = Placements(run);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, expected[i].text) << i;
    EXPECT_EQ(got[i].rect, expected[i].rect) << expected[i].text;
    EXPECT_EQ(got[i].format, expected[i].format) << expected[i].text;
  }
}

TEST(ReportEngineBlocks, AssetsStatementPrintsRowsWithNames) {
  EngineRun run;
  run.model.modelOptions[52] = 1;  // the first asset is marked
  run.model.itemNames[61] = "House";
  run.model.homeLoanRecord[107] = 500000;
  run.model.itemNames[76] = "Mortgage";
  run.model.homeLoanRecord[122] = 300000;
  run.model.itemNames[63] = "Car";  // row 2; row 1 prints nothing and takes no line
  run.model.homeLoanRecord[109] = 20000;
  run.Generate(kStart + "{\\assets}Z");
  ExpectPlacements(run, {{"*", {0, 0, 1270, -400}, kTextRight},
                         {"House", {1270, 0, 5080, -400}, kTextLeft},
                         {"500,000", {5080, 0, 7620, -400}, kTextRight},
                         {"Mortgage", {8890, 0, 12700, -400}, kTextLeft},
                         {"300,000", {12700, 0, 15240, -400}, kTextRight},
                         {"Car", {1270, -400, 5080, -800}, kTextLeft},
                         {"20,000", {5080, -400, 7620, -800}, kTextRight},
                         {"Z", {0, -800, 15748, -1200}, kTextLeft | kTextWordBreak}});
}

TEST(ReportEngineBlocks, NetCashStatementMarksIncomeAndExpenses) {
  EngineRun run;
  run.model.modelOptions[82] = 2;  // "r " beside the first income
  run.model.modelOptions[97] = 1;  // "d " beside the first expense
  run.model.itemNames[91] = "Salary";
  run.model.homeLoanRecord[145] = 90000;
  run.model.itemNames[106] = "Food";
  run.model.homeLoanRecord[160] = 1500;
  run.Generate(kStart + "{\\netcash}");
  ExpectPlacements(run, {{"r ", {0, 0, 1270, -400}, kTextRight},
                         {"Salary", {1270, 0, 5080, -400}, kTextLeft},
                         {"90,000", {5080, 0, 7620, -400}, kTextRight},
                         {"d ", {7620, 0, 8890, -400}, kTextRight},
                         {"Food", {8890, 0, 12700, -400}, kTextLeft},
                         {"1,500", {12700, 0, 15240, -400}, kTextRight}});
}

TEST(ReportEngineBlocks, LivingExpensesTakeOneLineEach) {
  EngineRun run;
  run.model.livingExpenseList = {{"Food", 12000}, {"Travel", 2500.4}};
  run.Generate(kStart + "{\\livexp}");
  ExpectPlacements(run, {{"Food", {0, 0, 15748, -400}, kTextLeft},
                         {"12,000", {0, 0, 15748, -400}, kTextRight},
                         {"Travel", {0, -400, 15748, -800}, kTextLeft},
                         {"2,500", {0, -400, 15748, -800}, kTextRight}});
}

TEST(ReportEngineBlocks, ClientPanel) {
  EngineRun run;
  run.model.analysisTexts[7] = "Sub";
  run.model.analysisTexts[1] = "Client";
  run.model.analysisTexts[0] = "Adviser";
  run.hooks.prepare = [](ReportWork& w) { w.texts.values[7] = "1 Jan"; };
  run.Generate(kStart + "{\\client}");
  // 0.2 inch is 508, 1.2 inches 3048, 1.3 inches 3302.
  ExpectPlacements(run, {{"Sub", {0, 0, 15748, -400}, kTextCentre},
                         {"1 Jan", {0, 0, 15240, -400}, kTextRight},
                         {"Prepared for:", {0, -400, 3048, -800}, kTextRight},
                         {"Client", {3302, -400, 15748, -800}, kTextLeft},
                         {"Consultant:", {0, -800, 3048, -1200}, kTextRight},
                         {"Adviser", {3302, -800, 15748, -1200}, kTextLeft}});
}

TEST(ReportEngineBlocks, PropertyPanelWrapsTheAddress) {
  EngineRun run;
  // 150 characters of 100 units in a band of 15748 - 3302 = 12446 units: two lines.
  run.model.analysisTexts[3] = std::string(74, 'a') + " " + std::string(75, 'b');
  run.model.analysisTexts[4] = "Unit";
  run.Generate(kStart + "{\\property}\nZ");
  const auto placed = Placements(run);
  ASSERT_EQ(placed.size(), 5u);
  EXPECT_EQ(placed[1].rect, (PageRect{3302, 0, 15748, -800}));
  EXPECT_EQ(placed[2].text, "Description:");
  EXPECT_EQ(placed[2].rect.top, -800);
  // The panel leaves y on its last line; the line end completes it.
  EXPECT_EQ(placed[4].text, "Z");
  EXPECT_EQ(placed[4].rect.top, -1200);
}

TEST(ReportEngineBlocks, PropertyPictureIsFittedAndFramed) {
  EngineRun run;
  const uint8_t pixels[6] = {};
  run.picture = {pixels, 2, 1};
  run.Generate(kStart + "{\\cent\\imagey,200,5}Z");
  ASSERT_GE(run.list.size(), 3u);
  // The box: 5080 wide, centred at (15748 - 5080) / 2 = 5334, 2000 high. The height
  // limits (2000 / 1 < 5080 / 2): 4000 wide, centred 540 in.
  EXPECT_EQ(run.list[0].type, GrObjType::Image);
  EXPECT_EQ(run.list[0].rect, (PageRect{5874, 0, 9874, -2000}));
  EXPECT_EQ(run.list[1].type, GrObjType::Rect);
  EXPECT_EQ(run.list[1].rect, (PageRect{5874, 0, 9874, -2000}));
  EXPECT_EQ(run.list[1].fillPattern, kFillHollow);
  // "y" in the token moves the text below the box.
  EXPECT_EQ(run.Texts().back().rect.top, -2000);
}

TEST(ReportEngineBlocks, NoPictureDrawsNothingAndLeavesY) {
  EngineRun run;
  run.Generate(kStart + "{\\cent\\imagey,200,5\\left}Z");
  ASSERT_EQ(run.list.size(), 1u);
  EXPECT_EQ(run.list[0].rect.top, 0);
}

TEST(ReportEngineBlocks, SheetCellsAreCentredUnderTheLastObject) {
  SheetCells sheet;
  sheet.labels[2].textRect = {100, 0, 2000, 400};
  sheet.labels[25].frameRect = {0, 0, 10100, 0};  // the sheet is 10000 wide
  sheet.labels[3].hidden = false;
  sheet.labels[3].text = "Rent";
  sheet.labels[3].textRect = {100, 400, 2000, 800};
  sheet.labels[4].hidden = false;
  sheet.labels[4].framed = true;
  sheet.labels[4].frameRect = {100, 900, 2000, 900};
  sheet.values[0].hidden = false;
  sheet.values[0].formatFlags = FMT_NUMBER;
  sheet.values[0].text = "-5";
  sheet.values[0].textAlign = TextAlign::Right;
  sheet.values[0].textRect = {3000, 400, 4000, 800};
  EngineRun run;
  CGrObjList list;
  ReportRequest request{.measurer = run.device,
                        .objects = list,
                        .reportWidth = 15748,
                        .work = run.work,
                        .analysis = run.model,
                        .settings = run.settings,
                        .messages = run.messages,
                        .kept = run.kept,
                        .hooks = {},
                        .pageHeight = 0,
                        .sheet = &sheet,
                        .propertyPicture = {},
                        .logo = {},
                        .propertyNotes = {}};
  const std::vector<std::string> chunks = {kStart + "\n{\\sheet,10}Z\n<H03> <M0000>\n"};
  ASSERT_TRUE(GenerateReport(request, chunks));
  // After the line end y is 400; the sheet starts a line above it, at 0, shifted
  // right by (15748 - 10000) / 2 = 2874; then y moves down ten lines from 0.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].type, GrObjType::Text);
  EXPECT_EQ(list[0].rect, (PageRect{2974, -400, 4874, -800}));
  EXPECT_EQ(list[1].type, GrObjType::Line);
  EXPECT_EQ(list[1].rect, (PageRect{2974, -900, 4874, -900}));
  EXPECT_EQ(list[1].penWidth, 1);
  EXPECT_EQ(list[2].text, "-5");
  EXPECT_EQ(list[2].colour, kRed);
  EXPECT_EQ(list[2].format & 0xFF, kTextRight);
  EXPECT_EQ(list[3].text, "Z");
  EXPECT_EQ(list[3].rect.top, -4000);
  // The heading cell 3 and the grid cell of row 0, column 0; a grid text with "-"
  // colours the run.
  EXPECT_EQ(list[4].text, "Rent -5");
  EXPECT_EQ(list[4].colour, kRed);
}

TEST(ReportEngineBlocks, PropertyDetailsPanelIsCentredAtY) {
  SheetCells sheet;
  sheet.panel[kPanelFrameCell].framed = true;
  sheet.panel[kPanelFrameCell].hidden = false;
  sheet.panel[kPanelFrameCell].frameRect = {500, 1000, 8500, 3000};  // 8000 wide, 2000 high
  sheet.panel[0].hidden = false;
  sheet.panel[0].text = "Address:";
  sheet.panel[0].textRect = {600, 1100, 2600, 1500};
  EngineRun run;
  CGrObjList list;
  ReportRequest request{.measurer = run.device,
                        .objects = list,
                        .reportWidth = 15748,
                        .work = run.work,
                        .analysis = run.model,
                        .settings = run.settings,
                        .messages = run.messages,
                        .kept = run.kept,
                        .hooks = {},
                        .pageHeight = 0,
                        .sheet = &sheet,
                        .propertyPicture = {},
                        .logo = {},
                        .propertyNotes = {}};
  const std::vector<std::string> chunks = {kStart + "\n{\\propdet}Z"};
  ASSERT_TRUE(GenerateReport(request, chunks));
  // The panel's top moves to y = 400 (down by -600) and right by
  // (15748 - 8000) / 2 = 3874; y then stands at its bottom, 2400. The white frame
  // comes first, so that it does not cover the texts inside it.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].type, GrObjType::Rect);
  EXPECT_EQ(list[0].rect, (PageRect{4374, -400, 12374, -2400}));
  EXPECT_EQ(list[1].text, "Address:");
  EXPECT_EQ(list[1].rect, (PageRect{4474, -500, 6474, -900}));
  EXPECT_EQ(list[2].text, "Z");
  EXPECT_EQ(list[2].rect.top, -2400);
}

}  // namespace
}  // namespace vrx
