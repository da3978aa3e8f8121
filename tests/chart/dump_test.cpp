// The text dump of an object list. The expected lines are written by hand in the
// documented format; the pie lines are the ones the chart issue gives for its
// three-slice pie, built here from the same rectangles and radial points.

#include "chart/dump.h"

#include <gtest/gtest.h>

#include <string>

namespace vrx {
namespace {

TEST(DumpObjects, WritesOneLinePerObject) {
  CGrObjList list;
  list.AddText({250, 188, 350, -212}, "T", kFontBold, kTextCentre | kTextVCentre, kBlack);
  list.AddPie({140, -24, 460, -344}, {460, -184}, {140, -184}, kRed, 0, kRed);
  list.AddPie({140, -40, 460, -360}, {140, -200}, {300, -360}, Rgb{0, 255, 0}, 2, Rgb{0, 255, 0});
  list.AddPie({140, -40, 460, -360}, {300, -360}, {460, -200}, kBlue, 1, kBlue);
  list.AddLine(10, -20, 30, -40, kPenDotted, 0);
  list.AddRect({0, 0, 100, -50}, Rgb{0x12, 0xAB, 0xEF}, 0xFFFFFF);
  list.AddPageBreak();
  const uint8_t pixels[6] = {};
  list.AddImage({5, -5, 105, -80}, pixels, 2, 1, kTextRight, 3);
  list.AddText({1, 2, 3, 4}, "Tenant", kFontNormal, kTextLeft, Rgb{1, 2, 3});

  EXPECT_EQ(DumpObjects(list),
            "TEXT 250,188,350,-212 font=1 fmt=0x905 col=#000000 \"T\"\n"
            "PIE 140,-24,460,-344 start=460,-184 end=140,-184 width=1 col=#FF0000 fill=#FF0000 pat=0\n"
            "PIE 140,-40,460,-360 start=140,-200 end=300,-360 width=1 col=#00FF00 fill=#00FF00 pat=2\n"
            "PIE 140,-40,460,-360 start=300,-360 end=460,-200 width=1 col=#0000FF fill=#0000FF pat=1\n"
            "LINE 10,-20,30,-40 style=2 width=0 col=#000000\n"
            "RECT 0,0,100,-50 width=1 col=#000000 fill=#12ABEF pat=16777215\n"
            "PAGE\n"
            "IMAGE 5,-5,105,-80 slot=3 size=2x1\n"
            "TEXT 1,2,3,4 font=0 fmt=0x900 col=#010203 \"Tenant\"\n");
  EXPECT_EQ(DumpObjects(CGrObjList{}), "");
}

TEST(DumpObjects, EscapesQuotesBackslashesControlsAndBrokenUtf8) {
  struct Case {
    std::string text;
    std::string dumped;  // between the quotes
  };
  const Case cases[] = {
      {"say \"hi\"", "say \\x22hi\\x22"},
      {"a\\b", "a\\x5Cb"},
      {"line\nnext\ttab\r", "line\\x0Anext\\x09tab\\x0D"},
      {std::string("nul\0del\x7F", 8), "nul\\x00del\\x7F"},
      {"Größe 5 € ✓ 😀", "Größe 5 € ✓ 😀"},  // UTF-8 stays as it is
      {"\xFF" "a", "\\xFFa"},                   // never a UTF-8 byte
      {"cut \xE2\x82", "cut \\xE2\\x82"},        // a sequence cut short
      {"\xC0\xAF", "\\xC0\\xAF"},               // overlong "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},      // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"", ""},
  };
  for (const Case& c : cases) {
    CGrObjList list;
    list.AddText({0, 0, 0, 0}, c.text, kFontItalic, kTextRight, kBlack);
    EXPECT_EQ(DumpObjects(list), "TEXT 0,0,0,0 font=2 fmt=0x902 col=#000000 \"" + c.dumped + "\"\n") << c.dumped;
  }
}

}  // namespace
}  // namespace vrx
