// The objects of the rule, box, page and style keywords, compared in the text dump.
// The figures are worked out by hand: a line is 400 units, a device pixel is one
// page unit on the fake device, boxes are widened by whole pixels, rectangles are
// stored with y up (top = -y).

#include <gtest/gtest.h>

#include <string>

#include "chart/dump.h"
#include "engine_fixture.h"

namespace vrx {
namespace {

using test::EngineRun;

const std::string kStart = "{\\left\\norm\\tabs}";

TEST(ReportEngineKeywords, DrawTheirObjects) {
  struct Case {
    const char* name;
    std::string source;
    const char* dump;
  };
  const Case cases[] = {
      {"line half a line down", kStart + "{\\line}", "LINE 0,-200,15748,-200 style=0 width=0 col=#000000\n"},
      {"double box of two lines", kStart + "{\\boxd,2}",
       "RECT -4,4,15752,-804 width=1 col=#000000 fill=#FFFFFF pat=0\n"
       "RECT -2,2,15750,-802 width=1 col=#000000 fill=#FFFFFF pat=0\n"},
      // From y to two lines, widened by 1; the shadow one more pixel out.
      {"shadowed box", kStart + "{\\boxw,2}",
       "RECT -1,1,15749,-801 width=1 col=#000000 fill=#FFFFFF pat=0\n"
       "LINE -2,-802,15750,-802 style=0 width=51 col=#000000\n"
       "LINE 15750,2,15750,-802 style=0 width=51 col=#000000\n"},
      // The box closes a quarter line below y (800 after two lines): 900.
      {"closed single frame", kStart + "{\\sbox}A\nB\n{\\ebox,t}",
       "TEXT 0,0,15748,-400 font=0 fmt=0x910 col=#000000 \"A\"\n"
       "TEXT 0,-400,15748,-800 font=0 fmt=0x910 col=#000000 \"B\"\n"
       "RECT -2,2,15750,-902 width=1 col=#000000 fill=#FFFFFF pat=-1\n"},
      {"closed with an unknown style", kStart + "{\\sbox\\ebox,x}", ""},
      // "nr": the line end after the group neither sets the run nor advances.
      {"no return", kStart + "A{\\nr}\nB\n",
       "TEXT 0,0,15748,-400 font=0 fmt=0x910 col=#000000 \"A\"\n"
       "TEXT 0,0,15748,-400 font=0 fmt=0x910 col=#000000 \"B\"\n"},
      // The disclaimer settings: margins 100 and 500 hundredths (2540, 12700),
      // centred (slot 0 at 7620, half band 5080), italic.
      {"disclaimer layout", "{\\tabs\\prodc}X", "TEXT 2540,0,12700,-400 font=2 fmt=0x911 col=#000000 \"X\"\n"},
      // The organisation name one line down, the title two lines below it, both bold
      // and centred; y stays on the title line.
      {"heading without a logo", kStart + "{\\title,Report\\heading}",
       "TEXT 0,-400,15748,-800 font=1 fmt=0x901 col=#000000 \"Org\"\n"
       "TEXT 0,-1200,15748,-1600 font=1 fmt=0x901 col=#000000 \"Report\"\n"},
      {"bold and right", kStart + "{\\bold\\rjust}X", "TEXT 0,0,15748,-400 font=1 fmt=0x912 col=#000000 \"X\"\n"},
      // A right margin of 400 hundredths (10160), centred: slot 0 at 5080.
      {"margins follow the alignment", kStart + "{\\cent\\rmar,400}X",
       "TEXT 0,0,10160,-400 font=0 fmt=0x911 col=#000000 \"X\"\n"},
  };
  for (const Case& c : cases) {
    EngineRun run;
    run.settings.reportLayout.disclaimerLeft = 100;
    run.settings.reportLayout.disclaimerRight = 500;
    run.settings.reportLayout.disclaimerAlign = 1;
    run.settings.reportLayout.disclaimerStyle = 2;
    run.work.texts.values[1] = "Org";
    run.Generate(c.source);
    EXPECT_EQ(DumpObjects(run.list), c.dump) << c.name;
  }
}

TEST(ReportEngineKeywords, WholeBlockStartsAPageWhenItDoesNotFit) {
  EngineRun run;
  run.pageHeight = 4000;
  run.settings.reportHeader = 0;
  // At 3200 three lines (1200) do not fit in the 800 left: page 2, text at 3 lines.
  run.Generate(kStart + "{\\skip,8\\ws,3}A");
  const auto texts = run.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Page 2");
  EXPECT_EQ(texts[1].rect.top, -1200);
  // Two lines fit in the 800 left: no page.
  run.Generate(kStart + "{\\skip,8\\ws,2}A");
  ASSERT_EQ(run.Texts().size(), 1u);
  EXPECT_EQ(run.Texts()[0].rect.top, -3200);
}

TEST(ReportEngineKeywords, AnEleventhImageIsLaidOutButNotPlaced) {
  EngineRun run;
  const uint8_t pixels[3] = {};
  run.picture = {pixels, 1, 1};
  std::string source = kStart;
  for (int i = 0; i < 11; ++i) source += "{\\imagey,100,1}";
  run.Generate(source + "Z");
  int images = 0;
  int frames = 0;
  for (const CGrObj& o : run.list.objects) {
    images += o.type == GrObjType::Image;
    frames += o.type == GrObjType::Rect;
  }
  EXPECT_EQ(images, 10);
  EXPECT_EQ(frames, 11);
  // Eleven boxes of one line each.
  EXPECT_EQ(run.Texts().back().rect.top, -4400);
}

TEST(ReportEngineKeywords, TheLogoDirectivePlacesByItsLetters) {
  EngineRun run;
  const uint8_t pixels[6] = {};
  run.logo.picture = {pixels, 2, 1};
  run.logo.hidden = true;  // "Hide logo" is for the heading only
  // "logobr": bottom, right. A 2 × 1 logo in 5080 × 4000: the width limits, 5080 ×
  // 2540 at the bottom of the box (1460 down), right-aligned box at 15748 - 5080.
  run.Generate(kStart + "{\\logobr,200,10}");
  ASSERT_EQ(run.list.size(), 1u);
  EXPECT_EQ(run.list[0].type, GrObjType::Image);
  EXPECT_EQ(run.list[0].rect, (PageRect{10668, -1460, 15748, -4000}));
}

}  // namespace
}  // namespace vrx
