// The template checker: a sound template passes, each kind of fault is refused at
// its line. The sources are written by hand so that each holds one fault.

#include "report/template_check.h"

#include <gtest/gtest.h>

#include <string>

namespace vrx {
namespace {

const std::string kStart = "{\\left\\norm\\tabs}\r\n";

TEST(TemplateCheck, ASoundTemplatePasses) {
  const std::string source = kStart +
                             "{\\tabl,150\\tabr,500\\boxt,3}Price\t<A00032>\r\n"
                             "#IF V44#\r\nYes <V442>\r\n#ELSE#\r\nNo\r\n#ENDIF#\r\n"
                             "{\\chart,pvd40,600,20\\chart,ror,600,20\\imagey,200,5\\logotl,100,4}\r\n"
                             "<A@5212> <B16> <T01012>\r\n";
  EXPECT_EQ(CheckTemplate(source), std::vector<TemplateProblem>{});
}

TEST(TemplateCheck, RefusesFaultsAtTheirLine) {
  struct Case {
    const char* name;
    std::string source;
    int line;           // where the fault is
    const char* words;  // a part of the message
  };
  std::string deep = kStart;
  for (int i = 0; i < 10; ++i) deep += "#IF V44#\n";
  for (int i = 0; i < 10; ++i) deep += "#ENDIF#\n";
  const Case cases[] = {
      {"unknown keyword", kStart + "x\r\n{\\bolt}", 3, "unknown keyword 'bolt'"},
      {"missing argument", kStart + "{\\skip}", 2, "misses its arguments"},
      {"argument not a number", kStart + "{\\tabl,abc}", 2, "not a number"},
      {"argument too large", kStart + "{\\ws,1e300}", 2, "not a number"},
      {"lines beyond 1000", kStart + "{\\skip,2000}", 2, "beyond 1000 lines"},
      {"ENDIF first", kStart + "#ENDIF#", 2, "ENDIF without IF"},
      {"ELSE first", kStart + "\n#ELSE#", 3, "ELSE without IF"},
      {"IF left open", kStart + "#IF V44#\nx", 2, "IF without ENDIF"},
      {"ten levels", deep, 11, "more than 9 nested"},
      {"text slot 21", kStart + "<B21>", 2, "beyond its table"},
      {"report table row 27", kStart + "<G01272>", 2, "beyond its table"},
      {"year 41", kStart + "<A41032>", 2, "beyond its table"},
      {"item name 150", kStart + "<E50>", 2, "beyond its table"},
      {"column 6", kStart + "<A@6212>", 2, "not one of 0-5"},
      {"column 9 in a condition", kStart + "#IF A@921#x#ENDIF#", 2, "not one of 0-5"},
      {"field of tildes", kStart + "<A~~032>", 2, "not a number"},
      {"over-long substitution", kStart + "<A000321234>", 2, "without its closing '>'"},
      {"stray <", kStart + "a < b", 2, "stray '<'"},
      {"stray #", kStart + "Item #1 to 12 of them", 2, "stray '#'"},
      {"stray {", kStart + "{x}", 2, "stray '{'"},
      {"literal J", kStart + "<J01>", 2, "no substitution"},
      {"unknown chart", kStart + "{\\chart,nochart,600,20}", 2, "not in the catalogue"},
      {"text before alignment", "{\\norm\\tabs}x", 1, "alignment"},
      {"text before font", "{\\left\\tabs}\nx", 2, "font style"},
      {"text before tabs", "{\\left\\norm}\r\n\r\n<B01>", 3, "tab stops"},
      {"lone CR counts a line", kStart + "\r{\\bolt}", 3, "unknown keyword"},
  };
  for (const Case& c : cases) {
    // Each source ends its last line, as a template does (a ">" as the very last
    // byte would be cut off by the end of the text).
    const auto problems = CheckTemplate(c.source + "\r\n");
    ASSERT_FALSE(problems.empty()) << c.name;
    EXPECT_EQ(problems[0].line, c.line) << c.name << ": " << problems[0].message;
    EXPECT_NE(problems[0].message.find(c.words), std::string::npos) << c.name << ": " << problems[0].message;
  }
}

TEST(TemplateCheck, ASubstitutionClosedByTheLastByteIsRefused) {
  // The engine drops it: the end of the text comes first.
  const auto problems = CheckTemplate(kStart + "x<B01>");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_NE(problems[0].message.find("stray '<'"), std::string::npos);
}

TEST(TemplateCheck, ChartNamesComeFromTheGivenTest) {
  const std::string source = kStart + "{\\chart,mine,600,20}";
  EXPECT_EQ(CheckTemplate(source, [](std::string_view name) { return name == "mine"; }),
            std::vector<TemplateProblem>{});
  EXPECT_EQ(CheckTemplate(source).size(), 1u);
}

}  // namespace
}  // namespace vrx
