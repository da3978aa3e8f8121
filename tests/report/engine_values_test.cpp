// Conditions and substitutions, and templates written to break the engine. The
// expected texts are worked out by hand from the language's rules: the fields, the
// format digits (1234567.891 with digit 1 is 1234567.89, with 2 "1.235m", with 9
// 1234567.9, with 10 nothing) and the colour rule of negative figures.

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"

namespace vrx {
namespace {

using test::EngineRun;

// Every case sets its alignment, font and tabs first, as a template should.
const std::string kStart = "{\\left\\norm\\tabs}";

TEST(ReportEngineConditions, SelectPassages) {
  struct Case {
    const char* name;
    double v44;
    double v45;
    const char* source;
    const char* expected;
  };
  const Case cases[] = {
      {"IF true", 1, 0, "#IF V44#yes#ELSE#no#ENDIF#", "yes"},
      {"IF false", 0, 0, "#IF V44#yes#ELSE#no#ENDIF#", "no"},
      {"IN false", 0, 0, "#IN V44#yes#ENDIF#", "yes"},
      {"IN true", 1, 0, "#IN V44#yes#ENDIF#", ""},
      // The inner ELSE sits in a disabled passage and must not enable it.
      {"nested in disabled", 0, 0, "#IF V44#a#IF V45#b#ELSE#c#ENDIF#d#ENDIF#e", "e"},
      {"nested enabled", 1, 0, "#IF V44#a#IF V45#b#ELSE#c#ENDIF#d#ENDIF#e", "acde"},
      // ELSE and ENDIF at level 0 have nothing to close and change nothing.
      {"ENDIF first", 0, 0, "#ENDIF#text", "text"},
      {"ELSE first", 0, 0, "#ELSE#text", "text"},
      // A directive without its closing "#" within 11 characters is dropped: "#"
      // and ten more; " more" is set, and "#x" is cut off by the end of the text.
      {"void", 0, 0, "#IF V44 and more#x", " more"},
  };
  for (const Case& c : cases) {
    EngineRun run;
    run.model.modelScalars[44] = c.v44;
    run.model.modelScalars[45] = c.v45;
    run.Generate(kStart + c.source);
    EXPECT_EQ(run.Joined(), c.expected) << c.name;
  }
}

TEST(ReportEngineConditions, ADirectiveEndedByLfEndsNoLine) {
  EngineRun run;
  run.model.modelScalars[44] = 1;
  run.Generate(kStart + "#IF V44\nA");
  ASSERT_EQ(run.Texts().size(), 1u);
  EXPECT_EQ(run.Texts()[0].rect.top, 0);
  run.Generate(kStart + "#IF V44#\nA");
  EXPECT_EQ(run.Texts()[0].rect.top, -400);
}

TEST(ReportEngineConditions, NestingBeyondNineStaysBalanced) {
  // Twelve true conditions: the three beyond the ninth level are disabled, and the
  // twelve ENDIFs bring the template back to level 0.
  EngineRun run;
  run.model.modelScalars[44] = 1;
  std::string source = kStart;
  for (int i = 0; i < 12; ++i) source += "#IF V44#";
  source += "deep";
  for (int i = 0; i < 12; ++i) source += "#ENDIF#";
  source += "after";
  run.Generate(source);
  EXPECT_EQ(run.Joined(), "after");
}

TEST(ReportEngineSubstitutions, FieldsAndFormatDigits) {
  struct Case {
    const char* name;
    const char* source;
    const char* expected;
  };
  const Case cases[] = {
      {"purchase price", "<A00032>", "750,000"},
      {"digit 1", "<V011>", "1234567.89"},
      {"digit 2", "<V012>", "1.235m"},
      {"digit 9", "<V019>", "1234567.9"},
      // ":" is "0" + 10: the format digit 10, which shows nothing.
      {"digit 10", "<V01:>", ""},
      {"column showing year 0", "<A@5212>", ""},
      {"column showing year 3", "<A@4212>", "-1,234"},
      {"report text", "<B01>", "Org"},
      {"literal J", "<J123>", "<J123>"},
      {"literal lower case", "<a12>", "<a12>"},
      // Without ">" within 11 characters: "<" and ten more are dropped.
      {"void", "<B0123456789>", "9>"},
  };
  for (const Case& c : cases) {
    EngineRun run;
    run.model.investmentTable[3][0] = 750000;
    run.model.investmentTable[21][3] = -1234;
    run.model.modelScalars[1] = 1234567.891;
    run.model.columnYears = {1, 2, 3, 4, 3, 0};
    run.work.texts.values[1] = "Org";
    run.hooks.prepare = [](ReportWork& w) { w.texts.values[1] = "Org"; };
    // A ">" that is the last byte of the text is cut off by its end, so each
    // substitution is followed by a line end, as in a template.
    run.Generate(kStart + c.source + "\n");
    EXPECT_EQ(run.Joined(), c.expected) << c.name;
  }
}

TEST(ReportEngineSubstitutions, NegativeFiguresAreColouredUnlessTextFollows) {
  struct Case {
    const char* name;
    const char* source;
    Rgb colour;
  };
  const Case cases[] = {
      {"alone", "<A@0212>", kRed},
      {"text before", "x <A@0212>", kRed},
      {"text after", "<A@0212> y", kBlack},
      {"positive", "<A00032>", kBlack},
  };
  for (const Case& c : cases) {
    EngineRun run;
    run.model.investmentTable[3][0] = 750000;
    run.model.investmentTable[21][1] = -5;
    run.model.columnYears = {1, 2, 3, 4, 5, 6};
    run.Generate(kStart + c.source + "\n");
    ASSERT_EQ(run.Texts().size(), 1u) << c.name;
    EXPECT_EQ(run.Texts()[0].colour, c.colour) << c.name;
  }
}

TEST(ReportEngineHostile, TemplatesEndCleanly) {
  struct Case {
    const char* name;
    std::string source;
    const char* expected;
  };
  std::string tabs = kStart + "{\\tabl,100}A";
  for (int i = 0; i < 20; ++i) tabs += "\t";
  tabs += "B";
  const Case cases[] = {
      {"text slot 99", kStart + "<B99>", ""},
      {"field of tildes", kStart + "<A~~~~2>", ""},
      {"column 9", kStart + "<A@9212>", ""},
      // Column 5 shows year 0, which makes the format field 10; that field is itself
      // a column reference (to column 0) and must not be read as column 10.
      {"two columns", kStart + "<A@521@>\n", ""},
      {"condition on column 9", kStart + "#IF A@921#x#ENDIF#y", "y"},
      {"condition field of tildes", kStart + "#IF B~~#x#ENDIF#y", "y"},
      {"twenty tabs", tabs, "A|B"},
      {"huge skip", kStart + "{\\ws,1e300}{\\skip,1e300}z", "Page 2|Page 3|z"},
      {"brace last", kStart + "a{", "a"},
      {"< last", kStart + "a<", "a"},
      // A ">" that is the last byte counts as the text ending first.
      {"> last", kStart + "a<B01>", "a"},
      {"brace and one more", kStart + "a{\\", "a"},
      {"token to the end", kStart + "a{\\boldxyz", "a"},
  };
  for (const Case& c : cases) {
    EngineRun run;
    run.pageHeight = 40000;
    run.settings.reportHeader = 0;
    EXPECT_TRUE(run.Generate(c.source)) << c.name;
    EXPECT_EQ(run.Joined(), c.expected) << c.name;
  }
}

TEST(ReportEngineHostile, ARunPastTheDefinedStopsTakesThePreviousBand) {
  EngineRun run;
  std::string source = kStart + "{\\tabr,500}A\tB";
  for (int i = 0; i < 18; ++i) source += "\t";
  source += "C";
  run.Generate(source);
  const auto texts = run.Texts();
  ASSERT_EQ(texts.size(), 3u);
  // B at the one stop (right-aligned to 12700); C, twenty slots on, in B's band.
  EXPECT_EQ(texts[1].rect, (PageRect{0, 0, 12700, -400}));
  EXPECT_EQ(texts[2].rect, texts[1].rect);
  EXPECT_EQ(texts[2].format, 0x912);
}

TEST(ReportEngineHostile, ArgumentsAreHeldToTheirLimits) {
  EngineRun run;
  // 1e300 lines are held at 1000: y moves by 400,000; a non-number is 0.
  run.Generate(kStart + "{\\skip,1e300}A\n{\\skip,abc}B");
  const auto texts = run.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].rect.top, -400000);
  EXPECT_EQ(texts[1].rect.top, -400400);
}

}  // namespace
}  // namespace vrx
