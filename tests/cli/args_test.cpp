// The command line of vrx-cli as parsed values: the day of --date, the ranges of the
// cell options, which are those of the sheets and the dialogs, and the shapes of the
// settings, component and template command lines.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args.h"

namespace vrx::cli {
namespace {

// One row of the parameterised date table. The name becomes the test's name through the lambda at
// the end of the instantiation, so gtest needs it to be unique and made only of letters, digits
// and underscores. The text goes unchanged to ParseDate.
struct DateCase {
  const char* name;
  const char* text;
  std::optional<CalendarDate> expected;  // nullopt: refused
};

// Exists only to carry DateCase rows into the TEST_P below. The instantiated tests run under the
// prefixed suite Cases/DateOption, apart from the plain TEST(DateOption, …) further down.
class DateOption : public ::testing::TestWithParam<DateCase> {};

// A day is accepted only when it exists in the calendar, so a well-formed text such as 2026-02-30
// must still be refused.
TEST_P(DateOption, ReadsRealDaysOnly) {
  const DateCase& c = GetParam();
  const auto date = ParseDate(c.text);
  // ASSERT rather than EXPECT: if parsing and expectation disagree, the test stops here, before
  // either optional is dereferenced below.
  ASSERT_EQ(date.has_value(), c.expected.has_value());
  // Both refused: the case has already passed, and there is no date to compare.
  if (!date) return;
  // Year, month and day are checked one by one, so a failure names the field that differs.
  EXPECT_EQ(date->year, c.expected->year);
  EXPECT_EQ(date->month, c.expected->month);
  EXPECT_EQ(date->day, c.expected->day);
}

// The calendar: 30 days hath September, April, June and November; February has 29
// in a year divisible by 4, except in a century year not divisible by 400.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateOption,
    ::testing::Values(DateCase{"StartOfAFinancialYear", "2026-07-01", CalendarDate{2026, 7, 1}},
                      DateCase{"LastDayOfTheYear", "2026-12-31", CalendarDate{2026, 12, 31}},
                      DateCase{"LeapDay", "2024-02-29", CalendarDate{2024, 2, 29}},
                      DateCase{"LeapDayOfACenturyDivisibleBy400", "2000-02-29", CalendarDate{2000, 2, 29}},
                      DateCase{"EarliestYear", "1900-01-01", CalendarDate{1900, 1, 1}},
                      DateCase{"NoLeapDayInACommonYear", "2026-02-29", std::nullopt},
                      DateCase{"NoLeapDayInACenturyYear", "2100-02-29", std::nullopt},
                      DateCase{"NoThirtiethOfFebruary", "2026-02-30", std::nullopt},
                      DateCase{"NoThirtyFirstOfJune", "2026-06-31", std::nullopt},
                      DateCase{"NoMonth13", "2026-13-01", std::nullopt},
                      DateCase{"NoMonth0", "2026-00-10", std::nullopt},
                      DateCase{"NoDay0", "2026-07-00", std::nullopt},
                      DateCase{"TwoDigitYear", "26-07-01", std::nullopt},
                      DateCase{"OneDigitMonth", "2026-7-01", std::nullopt},
                      DateCase{"SlashesForDashes", "2026/07/01", std::nullopt},
                      DateCase{"TrailingText", "2026-07-01x", std::nullopt},
                      DateCase{"LeadingSpace", " 2026-07-01", std::nullopt},
                      DateCase{"SignInTheDay", "2026-07-+1", std::nullopt},
                      DateCase{"BeforeTheEarliestYear", "1899-12-31", std::nullopt},
                      DateCase{"Empty", "", std::nullopt}),
    [](const ::testing::TestParamInfo<DateCase>& test) { return std::string(test.param.name); });

// Takes the words by value so the tests can pass brace lists. Each string_view points at a string
// literal, which lives for the whole program, so any view kept in the outcome stays valid.
ParseOutcome Parse(std::vector<std::string_view> words) { return ParseArguments(words); }

// --date is accepted by dump, show, new and dialog, and refused by tax even when the day itself is
// valid. Without it the option stays empty.
TEST(DateOption, AppliesToTheCommandsThatMakeOrShowAnAnalysis) {
  for (const char* command : {"dump", "show"}) {
    const ParseOutcome out = Parse({command, "--new", "--date=2026-07-01"});
    // On failure the message prints the command and the parser's error, so a broken case in the
    // loop can be told apart.
    ASSERT_TRUE(out.ok()) << command << ": " << out.error;
    ASSERT_TRUE(out.options.date.has_value());
    EXPECT_EQ(out.options.date->year, 2026);
  }
  EXPECT_TRUE(Parse({"new", "--date", "2026-07-01", "-o", "a.vrx"}).ok());
  EXPECT_TRUE(Parse({"dialog", "--new", "--variable", "6", "--date", "2026-07-01"}).ok());
  // The option must stay empty rather than be filled with today's day, since the later command
  // reads its absence as "take the clock".
  EXPECT_FALSE(Parse({"dump", "--new"}).options.date.has_value()) << "without --date the clock decides";
  // The whole command line fails on an option that does not apply to the command, not just the
  // option.
  EXPECT_FALSE(Parse({"tax", "--income", "1", "--date", "2026-07-01"}).ok());
  // An impossible day is reported with the offending text quoted, and with the same lower bound of
  // 1900 that refuses 1899-12-31 in the table above.
  EXPECT_EQ(Parse({"dump", "--new", "--date", "2026-02-30"}).error,
            "--date needs a day as YYYY-MM-DD from 1900 on, not '2026-02-30'");
}

// The widest sheet has rows 0-24 and columns 0-5; the largest dialog cells 0-134.
struct RangeCase {
  // One command line and the exact error it must give. It is shared by the cell ranges and by all
  // three sets of file command lines, so one fixture body serves them all.
  const char* name;
  std::vector<std::string_view> words;
  const char* error;  // empty: accepted
};

// A separate fixture so the cell ranges run as their own suite, Cases/CellOptionRanges, apart from
// the file command lines.
class CellOptionRanges : public ::testing::TestWithParam<RangeCase> {};

// Only the error text is compared, by exact equality: an accepted line must leave the error empty,
// and a refused one must give the whole sentence word for word.
TEST_P(CellOptionRanges, FollowTheSheetsAndDialogs) {
  const RangeCase& c = GetParam();
  // Parse is called again for each case, so no state carries over between rows.
  EXPECT_EQ(Parse(c.words).error, c.error);
}

// The first and last numbers on each side of the limits. Row 24 and column 5 are accepted, 25 and
// 6 refused; dialog cell 134 is accepted for both --set and --check, 135 refused. A refused --set
// quotes the whole CELL=TEXT word, not just the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellOptionRanges,
    ::testing::Values(
        RangeCase{"LastRow", {"edit", "a.vrx", "--sheet", "investment", "--row", "24", "--column", "5", "--value", "1"}, ""},
        RangeCase{"RowBeyondTheSheet",
                  {"edit", "a.vrx", "--sheet", "investment", "--row", "25", "--column", "0", "--value", "1"},
                  "--row needs a row number 0-24, not '25'"},
        RangeCase{"ColumnBeyondTheSheet",
                  {"edit", "a.vrx", "--sheet", "investment", "--row", "3", "--column", "6", "--value", "1"},
                  "--column needs a column number 0-5, not '6'"},
        RangeCase{"LastDialogCell", {"dialog", "--new", "--variable", "6", "--set", "134=1", "--check", "134"}, ""},
        RangeCase{"TypingBeyondTheDialog",
                  {"dialog", "--new", "--variable", "6", "--set", "135=1"},
                  "--set needs CELL=TEXT with a cell number 0-134, not '135=1'"},
        RangeCase{"ClickingBeyondTheDialog",
                  {"dialog", "--new", "--variable", "6", "--check", "135"},
                  "--check needs a cell number 0-134, not '135'"}),
    [](const ::testing::TestParamInfo<RangeCase>& test) { return std::string(test.param.name); });

// The commands that keep the preferences, the components and the template: what a
// command line must hold, and the one-line reason when it does not. Whether a setting
// name is known is for the command to say, so a well-shaped unknown name parses.
class FileCommandLines : public ::testing::TestWithParam<RangeCase> {};

// One body for three instantiations (Cases, Installation and Scenarios). Their prefixes keep the
// test names distinct. Among the rules they pin down: the sweep limit counts points, so 1:10000:1
// gives 10,000 points and is accepted, while 0:10000:1 gives 10,001 and is refused. Options that
// do not apply to a command are refused by name.
TEST_P(FileCommandLines, AreCheckedBeforeAnythingRuns) {
  const RangeCase& c = GetParam();
  // The same exact comparison as the cell ranges. No file is opened, so an unknown setting name or
  // a missing a.vrx still parses.
  EXPECT_EQ(Parse(c.words).error, c.error);
}

// In this set, a value may itself hold '=' (Settings/Undefined=a=b) and may be empty. The
// component kind is accepted in either case (prp, INV, fin), and a name with two slashes is
// refused for --get. Template delete takes no file, while template save needs one.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileCommandLines,
    ::testing::Values(
        RangeCase{"ListSettings", {"settings"}, ""},
        RangeCase{"GetASetting", {"settings", "--get", "Settings/Magnify"}, ""},
        RangeCase{"SetTwoSettings", {"settings", "--set", "Settings/Magnify=150", "--set=Settings/Undefined=a=b"}, ""},
        RangeCase{"SetAnEmptyValue", {"settings", "--set", "Directories/Files="}, ""},
        RangeCase{"GetAndSetTogether",
                  {"settings", "--get", "Settings/Magnify", "--set", "Settings/Magnify=150"},
                  "settings takes either --get or --set, not both"},
        RangeCase{"GetTwice", {"settings", "--get", "Settings/Magnify", "--get", "Settings/Option"},
                  "option --get given twice"},
        RangeCase{"SetWithoutAValue", {"settings", "--set", "Settings/Magnify"},
                  "--set needs SECTION/KEY=VALUE, not 'Settings/Magnify'"},
        RangeCase{"SetWithoutASection", {"settings", "--set", "Magnify=150"},
                  "--set needs SECTION/KEY=VALUE, not 'Magnify=150'"},
        RangeCase{"SetWithAnEmptyKey", {"settings", "--set", "Settings/=1"},
                  "--set needs SECTION/KEY=VALUE, not 'Settings/=1'"},
        RangeCase{"GetWithTwoSlashes", {"settings", "--get", "a/b/c"}, "--get needs SECTION/KEY, not 'a/b/c'"},
        RangeCase{"SettingsTakeNoFile", {"settings", "a.vrx"}, "unexpected argument 'a.vrx'"},
        RangeCase{"SaveAComponentOfANewAnalysis", {"component", "save", "--new", "--kind", "prp", "-o", "a.prp"}, ""},
        RangeCase{"LoadAComponentOfAnyName", {"component", "load", "a.vrx", "x.bin", "--kind", "INV"}, ""},
        RangeCase{"ComponentWithoutAnAction", {"component", "--kind", "prp"}, "component needs save or load"},
        RangeCase{"ComponentDelete", {"component", "delete"},
                  "unknown action 'delete' of component (save or load)"},
        RangeCase{"ComponentWithoutAKind", {"component", "save", "a.vrx", "-o", "a.prp"},
                  "component needs --kind prp|fin|inv"},
        RangeCase{"ComponentOfAnUnknownKind", {"component", "save", "a.vrx", "--kind", "vrx", "-o", "a.prp"},
                  "unknown component kind 'vrx' (prp, fin or inv)"},
        RangeCase{"SaveWithoutAnAnalysis", {"component", "save", "--kind", "fin", "-o", "a.fin"},
                  "component save needs an analysis: --new or a .vrx file"},
        RangeCase{"SaveFromBothAnalyses", {"component", "save", "--new", "a.vrx", "--kind", "fin", "-o", "a.fin"},
                  "component save takes either --new or a .vrx file, not both"},
        RangeCase{"SaveWithoutAnOutput", {"component", "save", "a.vrx", "--kind", "fin"},
                  "component save needs -o FILE"},
        RangeCase{"LoadIntoANewAnalysis", {"component", "load", "--new", "a.vrx", "x.inv", "--kind", "inv"},
                  "component load needs a .vrx file, not --new"},
        RangeCase{"LoadWithoutAComponent", {"component", "load", "a.vrx", "--kind", "inv"},
                  "component load needs a component file"},
        RangeCase{"LoadTwoComponents", {"component", "load", "a.vrx", "x.inv", "y.inv", "--kind", "inv"},
                  "unexpected argument 'y.inv'"},
        RangeCase{"SaveTheTemplate", {"template", "save", "a.vrx"}, ""},
        RangeCase{"DeleteTheTemplate", {"template", "delete"}, ""},
        RangeCase{"TemplateWithoutAnAction", {"template"}, "template needs save or delete"},
        RangeCase{"TemplateLoad", {"template", "load", "a.vrx"}, "unknown action 'load' of template (save or delete)"},
        RangeCase{"TemplateSaveWithoutAFile", {"template", "save"}, "template save needs a .vrx file"},
        RangeCase{"TemplateDeleteOfAFile", {"template", "delete", "a.vrx"}, "unexpected argument 'a.vrx'"},
        RangeCase{"TemplateOfANewAnalysis", {"template", "save", "--new"}, "option --new does not apply to template"}),
    [](const ::testing::TestParamInfo<RangeCase>& test) { return std::string(test.param.name); });

// The set-up and --builtin: setup needs a country and takes a state for Australia
// alone; --builtin goes with the commands that read the installation and not with
// those that write it; duty and land tax need --state only when there is no
// installation to give the region.
INSTANTIATE_TEST_SUITE_P(
    Installation, FileCommandLines,
    ::testing::Values(
        RangeCase{"SetUpNewZealand", {"setup", "--country", "NZ"}, ""},
        RangeCase{"SetUpAnAustralianState", {"setup", "--country", "au", "--state", "Vic"}, ""},
        RangeCase{"SetUpWithoutACountry", {"setup"}, "setup needs --country AU|NZ|US"},
        RangeCase{"SetUpAStateOutsideAustralia", {"setup", "--country", "NZ", "--state", "Vic"},
                  "setup takes --state for Australia only"},
        RangeCase{"SetUpAustraliaInNewZealand", {"setup", "--country", "AU", "--state", "NZ"},
                  "setup --state needs an Australian state (Qld, NSW, Vic, SA, WA, NT, Tas or ACT)"},
        RangeCase{"SetUpOfAFile", {"setup", "--country", "AU", "a.vrx"}, "unexpected argument 'a.vrx'"},
        RangeCase{"SetUpBuiltIn", {"setup", "--country", "AU", "--builtin"}, "option --builtin does not apply to setup"},
        RangeCase{"SettingsBuiltIn", {"settings", "--builtin"}, "option --builtin does not apply to settings"},
        RangeCase{"TemplateDeleteBuiltIn", {"template", "delete", "--builtin"},
                  "option --builtin does not apply to template delete"},
        RangeCase{"TemplateSaveBuiltIn", {"template", "save", "a.vrx", "--builtin"}, ""},
        RangeCase{"NewBuiltIn", {"new", "--builtin", "-o", "a.vrx"}, ""},
        RangeCase{"DutyOfTheInstallationsState", {"duty", "--price", "5"}, ""},
        RangeCase{"BuiltInDutyWithoutAState", {"duty", "--builtin", "--price", "5"}, "duty needs --state"},
        RangeCase{"BuiltInLandTaxWithoutAState", {"landtax", "--builtin", "--value", "5"}, "landtax needs --state"},
        // Without --country the list is the installation's: any name waits for it.
        RangeCase{"TaxSetOfTheInstallationsList", {"tax", "--income", "1", "--set", "Single"}, ""},
        RangeCase{"TaxSetOfTheCountrysList", {"tax", "--income", "1", "--set", "Single", "--country", "AU"},
                  "unknown tax scale set 'Single' (AU, NZ, Other, Super or Company)"},
        RangeCase{"BuiltInTaxSetOfAustralia", {"tax", "--income", "1", "--set", "Single", "--builtin"},
                  "unknown tax scale set 'Single' (AU, NZ, Other, Super or Company)"}),
    [](const ::testing::TestParamInfo<RangeCase>& test) { return std::string(test.param.name); });

// compare and sweep: which analyses and ranges a command line may hold. The limits
// (10,000 points, a step above 0, FROM at most TO) are those the tool promises.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, FileCommandLines,
    ::testing::Values(
        RangeCase{"CompareTwoFiles", {"compare", "a.vrx", "b.VRX"}, ""},
        RangeCase{"CompareAFileWithANewAnalysis", {"compare", "a.vrx", "--new", "--date", "2026-07-01"}, ""},
        RangeCase{"CompareOneAnalysis", {"compare", "a.vrx"},
                  "compare needs two analyses or more: .vrx files, and --new for a new one"},
        RangeCase{"CompareTwoNewAnalyses", {"compare", "--new", "--new"}, "option --new given twice"},
        RangeCase{"CompareSomethingElse", {"compare", "a.vrx", "b.txt"}, "unexpected argument 'b.txt'"},
        RangeCase{"CompareAsTabs", {"compare", "a.vrx", "b.vrx", "--tsv"}, "option --tsv does not apply to compare"},
        RangeCase{"SweepOneInput", {"sweep", "--new", "--vary", "growth=3:7:1"}, ""},
        RangeCase{"SweepAGrid", {"sweep", "a.vrx", "--vary", "growth=3:7:1", "--vary=interest=-1:1:0.25", "--tsv"}, ""},
        RangeCase{"SweepTheLimit", {"sweep", "--new", "--vary", "price=1:10000:1"}, ""},
        RangeCase{"SweepOverTheLimit", {"sweep", "--new", "--vary", "price=0:10000:1"},
                  "a sweep computes at most 10000 points"},
        RangeCase{"SweepBackwards", {"sweep", "--new", "--vary", "rent=700:600:10"},
                  "rent: the range runs backwards (TO is below FROM)"},
        RangeCase{"SweepStandingStill", {"sweep", "--new", "--vary", "cpi=1:2:0"}, "cpi: the step must be above 0"},
        RangeCase{"SweepThreeInputs",
                  {"sweep", "--new", "--vary", "cpi=1:2:1", "--vary", "rent=1:2:1", "--vary", "price=1:2:1"},
                  "a sweep varies one input or two"},
        RangeCase{"SweepAnUnknownInput", {"sweep", "--new", "--vary", "tax=1:2:1"},
                  "--vary needs NAME=FROM:TO:STEP with NAME growth, cpi, interest, rent, vacancy, expenses or price, "
                  "not 'tax=1:2:1'"},
        RangeCase{"SweepTwoNumbers", {"sweep", "--new", "--vary", "cpi=1:2"},
                  "--vary needs NAME=FROM:TO:STEP with three numbers, not 'cpi=1:2'"},
        RangeCase{"SweepNothing", {"sweep", "--new"}, "sweep needs --vary NAME=FROM:TO:STEP"},
        RangeCase{"SweepWithoutAnAnalysis", {"sweep", "--vary", "cpi=1:2:1"},
                  "sweep needs an analysis: --new or a .vrx file"},
        RangeCase{"SweepTwoForms", {"sweep", "--new", "--vary", "cpi=1:2:1", "--json", "--tsv"},
                  "sweep takes either --json or --tsv, not both"}),
    [](const ::testing::TestParamInfo<RangeCase>& test) { return std::string(test.param.name); });

// Order matters here: later commands pair each result with its place on the command line.
TEST(ScenarioCommandLines, KeepTheAnalysesAndRangesInOrder) {
  // Paths and --new mix in any order, and --new keeps its position among the files instead of
  // being moved to the front.
  const ParseOutcome compare = Parse({"compare", "b.vrx", "--new", "a.vrx"});
  ASSERT_TRUE(compare.ok()) << compare.error;
  ASSERT_EQ(compare.options.comparedAnalyses.size(), 3u);
  EXPECT_EQ(compare.options.comparedAnalyses[0].path, "b.vrx");
  EXPECT_TRUE(compare.options.comparedAnalyses[1].isNew);
  EXPECT_EQ(compare.options.comparedAnalyses[2].path, "a.vrx");

  // Negative and fractional bounds must parse; the axes come out in the order of their --vary
  // options, not by input name.
  const ParseOutcome sweep = Parse({"sweep", "--new", "--vary", "interest=5:7:0.5", "--vary", "growth=-1:3:2"});
  ASSERT_TRUE(sweep.ok()) << sweep.error;
  ASSERT_EQ(sweep.options.sweepAxes.size(), 2u);
  EXPECT_EQ(sweep.options.sweepAxes[0].input, SweepInput::Interest);
  // Plain EXPECT_EQ is exact here, because 0.5 and -1 are held exactly as doubles.
  EXPECT_EQ(sweep.options.sweepAxes[0].step, 0.5);
  EXPECT_EQ(sweep.options.sweepAxes[1].input, SweepInput::Growth);
  EXPECT_EQ(sweep.options.sweepAxes[1].from, -1.0);
}

// The parser keeps each assignment as the whole word, in order, and leaves the splitting into
// section, key and value to the command.
TEST(FileCommandLines, KeepTheirWordsForTheCommand) {
  const ParseOutcome set = Parse({"settings", "--set", "Settings/Magnify=150", "--set", "Settings/Undefined=a=b"});
  ASSERT_TRUE(set.ok()) << set.error;
  // The second '=' in Settings/Undefined=a=b stays inside the kept word.
  EXPECT_EQ(set.options.settingAssignments,
            (std::vector<std::string>{"Settings/Magnify=150", "Settings/Undefined=a=b"}));

  // The first positional word is the analysis and the second the component. A component name needs
  // no extension and may hold a space; -o gives the analysis to write.
  const ParseOutcome load = Parse({"component", "load", "a.vrx", "my finance", "--kind", "fin", "-o", "b.vrx"});
  ASSERT_TRUE(load.ok()) << load.error;
  EXPECT_EQ(load.options.action, Action::Load);
  // The lower-case kind "fin" maps to the Finance choice.
  EXPECT_EQ(load.options.componentKind, ComponentChoice::Finance);
  EXPECT_EQ(load.options.documentPath, "a.vrx");
  EXPECT_EQ(load.options.componentPath, "my finance");
  EXPECT_EQ(load.options.outputPath, "b.vrx");
}

}  // namespace
}  // namespace vrx::cli
