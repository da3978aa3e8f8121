// The object list's operations, the chart styles and the hatch patterns. Expected
// figures are the documented ones: the styles' colours and patterns (given as
// 0x00BBGGRR numbers, turned into red, green, blue here), the hatch rows' share of
// fill-coloured pixels counted by hand, and the ten image slots.

#include "chart/objects.h"

#include <gtest/gtest.h>

#include <bit>

namespace vrx {
namespace {

TEST(CGrObjList, TextsTakeTheFontOfTheirRoleAndAreNeverClipped) {
  CGrObjList list;
  list.fonts[kFontBold] = FontDescription{"Arial", 353, 700, false};
  list.AddText({0, 100, 500, 0}, "Title", kFontBold, kTextCentre | kTextVCentre, kBlack);
  list.AddText({0, 100, 500, 0}, "x", kFontNormal, kTextLeft, kRed);  // no normal font set
  list.AddText({0, 100, 500, 0}, "y", 7, kTextLeft, kBlack);          // no such role
  const FontDescription italic{"Times", 300, 400, true};
  list.AddTextInFont({0, 0, 0, 0}, "z", kFontItalic, italic, kTextRight, kBlack);

  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].font, list.fonts[kFontBold]);
  EXPECT_EQ(list[0].fontIndex, kFontBold);
  EXPECT_EQ(list[0].format, 0x905);
  EXPECT_FALSE(list[1].font.has_value());
  EXPECT_EQ(list[1].colour, kRed);
  EXPECT_FALSE(list[2].font.has_value());
  // A text in a given font keeps its role, so a writer that picks fonts by role
  // shows it italic.
  EXPECT_EQ(list[3].fontIndex, kFontItalic);
  EXPECT_EQ(list[3].font, italic);
  EXPECT_EQ(list[3].format, 0x902);
}

TEST(CGrObjList, HasTenImageSlots) {
  CGrObjList list;
  const uint8_t pixels[3] = {1, 2, 3};
  for (int i = 0; i < kImageSlots; ++i) EXPECT_EQ(list.RegisterImage(pixels, 1, 1), i);
  const uint8_t other[3] = {};
  EXPECT_EQ(list.RegisterImage(other, 2, 2), -1);  // the eleventh
  EXPECT_EQ(list.imageCount, kImageSlots);
  EXPECT_EQ(list.imageSlots[9].pixels, pixels);

  list.AddPageBreak();
  list.pageCount = 2;
  list.fonts[kFontNormal] = FontDescription{"Arial", 300, 400, false};
  list.RemoveAllObjects();
  EXPECT_EQ(list.size(), 0u);
  EXPECT_EQ(list.pageCount, 0);
  EXPECT_FALSE(list.fonts[kFontNormal].has_value());
  EXPECT_EQ(list.imageSlots[0].pixels, nullptr);
  EXPECT_EQ(list.RegisterImage(other, 2, 2), 0);
}

TEST(ChartStyle, DefaultsAndTheUsersColours) {
  struct Expected {
    ColourRef colour;  // 0x00BBGGRR
    int32_t pattern;
  };
  const Expected defaults[kChartStyles] = {{0xFF0000, 1}, {0x0000FF, 0}, {0x00FF00, 2},       {0x00FFFF, 3},
                                           {0xFF00FF, 4}, {0xFFFFD4, 0xFFFFFF}, {0xD4FFFF, 3}};
  const DisplayColours colours;
  for (int s = 0; s < kChartStyles; ++s) {
    EXPECT_EQ(ChartStyleOf(s, colours), (ChartStyle{RgbOf(defaults[s].colour), defaults[s].pattern})) << s;
  }
  EXPECT_EQ(ChartStyleOf(0, colours).colour, kBlue);  // "AreaColor0" is blue by default

  DisplayColours mine;
  mine.areas = {MakeColourRef(1, 2, 3), MakeColourRef(4, 5, 6), MakeColourRef(7, 8, 9)};
  mine.upperSection = MakeColourRef(10, 11, 12);  // "BackgroundColor1"
  mine.lowerSection = MakeColourRef(13, 14, 15);  // "BackgroundColor2"
  EXPECT_EQ(ChartStyleOf(0, mine).colour, (Rgb{1, 2, 3}));
  EXPECT_EQ(ChartStyleOf(1, mine).colour, (Rgb{4, 5, 6}));
  EXPECT_EQ(ChartStyleOf(2, mine).colour, (Rgb{7, 8, 9}));
  EXPECT_EQ(ChartStyleOf(3, mine).colour, (Rgb{255, 255, 0}));
  EXPECT_EQ(ChartStyleOf(5, mine).colour, (Rgb{13, 14, 15}));
  EXPECT_EQ(ChartStyleOf(6, mine).colour, (Rgb{10, 11, 12}));
}

TEST(Hatch, PatternsAndTheirShareOfFillColour) {
  EXPECT_EQ(FillKindOf(-1), FillKind::Hollow);
  EXPECT_EQ(FillKindOf(0), FillKind::Solid);
  EXPECT_EQ(FillKindOf(1), FillKind::Hatch1);
  EXPECT_EQ(FillKindOf(2), FillKind::Hatch2);
  EXPECT_EQ(FillKindOf(3), FillKind::Hatch3);
  EXPECT_EQ(FillKindOf(4), FillKind::Hatch3);
  EXPECT_EQ(FillKindOf(0xFFFFFF), FillKind::Hatch3);

  // A 0 bit shows the fill colour: a quarter, 23 of 64 and half of the pixels.
  const auto zeros = [](FillKind kind) {
    int n = 0;
    for (const uint8_t row : HatchRows(kind)) n += 8 - std::popcount(row);
    return n;
  };
  EXPECT_EQ(zeros(FillKind::Hatch1), 16);
  EXPECT_EQ(zeros(FillKind::Hatch2), 23);
  EXPECT_EQ(zeros(FillKind::Hatch3), 32);
  EXPECT_EQ(HatchRows(FillKind::Hatch2)[0], 0xFE);
}

}  // namespace
}  // namespace vrx
