// Value entry: the parser of typed and shown figures, the cell operations, and the
// test that decides whether an entry changed its cell. Expected figures are the
// examples the entry documentation gives, or hand calculations where a comment says
// so.

#include "input/value_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "input/cell.h"
#include "input/number_format.h"
#include "model/model.h"
#include "model/settings.h"

namespace vrx {
namespace {

// Table cases print as their names in test listings.
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

constexpr double kTolerance = 1e-9;
constexpr double kPurchaseYear = 2010;

// ---------------------------------------------------------------------------
// ParseValue

struct ParseCase {
  const char* name;
  const char* text;
  double expected;
  const char* currency = "$";
};

class ParseValueTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseValueTest, ReadsTheExpectedFigure) {
  const ParseCase& c = GetParam();
  AppSettings settings;
  settings.currency = c.currency;
  const double value = ParseValue(c.text, settings);
  if (c.expected == NoValue) {
    EXPECT_EQ(value, NoValue);
  } else {
    EXPECT_NEAR(value, c.expected, kTolerance);
    EXPECT_FALSE(std::signbit(value) && value == 0) << "no negative zero";
  }
}

// The documented examples of the parser.
INSTANTIATE_TEST_SUITE_P(
    DocumentedExamples, ParseValueTest,
    testing::Values(ParseCase{"Millions", "1.5m", 1'500'000}, ParseCase{"Thousands", "250k", 250'000},
                    ParseCase{"ThousandsWithDecimal", "1.5k", 1500},
                    // A percent is held as the percentage, not as a fraction.
                    ParseCase{"Percent", "5%", 5}, ParseCase{"CurrencyAndSeparator", "$2,000", 2000},
                    ParseCase{"Separator", "1,234", 1234}, ParseCase{"YearMarker", "5yr", 5},
                    // The number read stops at the space.
                    ParseCase{"Space", "12 5", 12},
                    // The suffix letters go before the number is read: 2500 x 1,000,000.
                    ParseCase{"SuffixInside", "2m500", 2'500'000'000}, ParseCase{"Empty", "", 0},
                    ParseCase{"LoneComma", ",", 0}, ParseCase{"LetterOutsideTheSet", "abc", NoValue},
                    ParseCase{"LetterAfterDigits", "12x", NoValue}),
    CaseName{});

// The mended faults and the edges around them; each figure a hand calculation.
INSTANTIATE_TEST_SUITE_P(
    Mended, ParseValueTest,
    testing::Values(
        // A negative as a parenthesised cell shows it.
        ParseCase{"Parenthesised", "(1,234)", -1234}, ParseCase{"ParenthesisedCurrency", "($1,234)", -1234},
        ParseCase{"ParenthesisedMillions", "(2.500m)", -2'500'000},
        ParseCase{"ParenthesisedWithSpaces", " (1,234) ", -1234},
        ParseCase{"SignInsideParentheses", "(-1,234)", NoValue},
        ParseCase{"UnbalancedParenthesis", "(1,234", NoValue},
        ParseCase{"ParenthesisInside", "1(234)", NoValue},
        // The symbol is removed as a whole string, so its letters stay in the figure's
        // suffixes: under "kr", "5k" is 5,000 and "kr1,500" is 1500.
        ParseCase{"SymbolRemovedWhole", "kr1,500", 1500, "kr"}, ParseCase{"SymbolLetterKept", "5k", 5000, "kr"},
        ParseCase{"MultiCharacterSymbol", "US$2,000", 2000, "US$"},
        ParseCase{"PoundSymbol", "\xC2\xA3" "2,000", 2000, "\xC2\xA3"},
        ParseCase{"EuroSymbol", "\xE2\x82\xAC" "-1,234", -1234, "\xE2\x82\xAC"},
        // "$" is always removed; another configured symbol is not a figure's character.
        ParseCase{"DollarUnderOtherSymbol", "$2,000", 2000, "\xC2\xA3"},
        ParseCase{"EuroUnderDollar", "\xE2\x82\xAC" "2,000", NoValue},
        // A part of a multi-byte symbol is not the symbol.
        ParseCase{"BrokenSymbol", "\xE2\x82" "2,000", NoValue, "\xE2\x82\xAC"},
        // The number read: sign, digits, one point.
        ParseCase{"Plus", "+7", 7}, ParseCase{"LeadingPoint", "-.5", -0.5}, ParseCase{"SecondPoint", "1.2.3", 1.2},
        ParseCase{"LoneMinus", "-", 0}, ParseCase{"MinusZero", "-0", 0}, ParseCase{"Exponent", "1e6", NoValue},
        // A figure at or below the no-value marker (-9.9e10) is no figure: -40,000m
        // is -4e10, still a figure; -99,000m is -9.9e10 itself; -1e11 is beyond it.
        ParseCase{"FarNegativeStillAFigure", "-40,000m", -4e10},
        ParseCase{"AtTheMarker", "-99,000m", NoValue},
        ParseCase{"BeyondTheMarker", "-100000000000", NoValue},
        // The same figures written in parentheses are the same negatives.
        ParseCase{"ParenthesisedFarNegative", "(40,000m)", -4e10},
        ParseCase{"ParenthesisedBeyondTheMarker", "(100000000000)", NoValue},
        // Too large for a double is not a figure; too small is 0.
        ParseCase{"TooLarge", "1" "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "0000000000000000000000000000000000000000000000000000000000000000000000000000000",
                  NoValue},
        ParseCase{"TooLargeWithSuffix", "1" "0000000000000000000000000000000000000000000000000000000000000000000000"
                                        "0000000000000000000000000000000000000000000000000000000000000000000000"
                                        "0000000000000000000000000000000000000000000000000000000000000000000000"
                                        "0000000000000000000000000000000000000000000000000000000000000000000000"
                                        "000000000000000000000000000000000000000000000000000000000000000000m",
                  NoValue},
        ParseCase{"TooSmall", "0."
                              "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                              "0000000000000000000000000000000000000000000000000000000000000000000000000000000001",
                  0}),
    CaseName{});

// Everything the formatter shows reads back as the figure it shows.
struct RoundTripCase {
  const char* name;
  const char* shown;
  double expected;
};

class ShownTextReadsBackTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ShownTextReadsBackTest, ReadsTheShownFigure) {
  EXPECT_NEAR(ParseValue(GetParam().shown, AppSettings{}), GetParam().expected, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    FormatterTexts, ShownTextReadsBackTest,
    testing::Values(RoundTripCase{"Millions", "2.500m", 2'500'000}, RoundTripCase{"Grouped", "1,234,567", 1'234'567},
                    RoundTripCase{"CurrencyNegative", "$-1,234", -1234},
                    RoundTripCase{"ParenthesisedCurrency", "($1,234)", -1234},
                    RoundTripCase{"Rate", "6.50%", 6.5}, RoundTripCase{"Years", "5yr", 5}),
    CaseName{});

// ---------------------------------------------------------------------------
// Cell operations

TEST(CellOperations, SetFormatMakesTheCellVisibleWithItsRoleFontAndLabel) {
  CCell cell;
  EXPECT_TRUE(cell.hidden);
  SetFormat(cell, "0.00%", CellRole::Input, 1, "Interest rate");
  EXPECT_EQ(cell.formatFlags, FMT_NUMBER | FMT_TWO_DECIMALS | FMT_PERCENT);
  EXPECT_FALSE(cell.hidden);
  EXPECT_FALSE(cell.readOnly);
  EXPECT_EQ(cell.fontIndex, 1);
  EXPECT_EQ(cell.text, "Interest rate");

  SetFormat(cell, "a", CellRole::Output, 0, "Label");
  EXPECT_EQ(cell.formatFlags, 0u);
  EXPECT_TRUE(cell.readOnly);
}

TEST(CellOperations, SetValueShowsTheFigureAndKeepsIt) {
  const AppSettings settings;
  CCell cell;
  SetFormat(cell, "0.00%", CellRole::Input, 0, "");
  SetValue(cell, 6.5, settings, kPurchaseYear);
  EXPECT_EQ(cell.text, "6.50%");
  ASSERT_TRUE(cell.value.has_value());
  EXPECT_EQ(*cell.value, 6.5);
}

TEST(CellOperations, SetValueLeavesTextAndHiddenCells) {
  const AppSettings settings;
  CCell text;
  SetFormat(text, "a", CellRole::Input, 0, "Smith");
  SetValue(text, 42, settings, kPurchaseYear);
  EXPECT_EQ(text.text, "Smith");

  CCell hidden;
  hidden.formatFlags = ParseFormatCode("0,m");
  hidden.text = "1,000";
  SetValue(hidden, 42, settings, kPurchaseYear);
  EXPECT_EQ(hidden.text, "1,000");
  EXPECT_FALSE(hidden.value.has_value());
}

TEST(CellOperations, CheckCellTakesOnlyTheTickedState) {
  const AppSettings settings;
  CCell check;
  SetFormat(check, "*", CellRole::Input, 0, "Interest only");
  SetValue(check, 1, settings, kPurchaseYear);
  EXPECT_TRUE(IsTickedCell(check));
  EXPECT_EQ(check.text, "Interest only");
  // The one tick threshold: 0.0005 is not ticked, 0.001 is.
  SetValue(check, 0.0005, settings, kPurchaseYear);
  EXPECT_FALSE(IsTickedCell(check));
  SetValue(check, 0.001, settings, kPurchaseYear);
  EXPECT_TRUE(IsTickedCell(check));
  SetValue(check, 0, settings, kPurchaseYear);
  EXPECT_FALSE(IsTickedCell(check));
}

// ---------------------------------------------------------------------------
// AcceptEntry

struct EntryCase {
  const char* name;
  const char* code;
  std::optional<double> stored;  // the cell's figure; none: the text was written directly
  const char* shown;             // the cell's text before the entry
  const char* typed;
  EntryOutcome outcome;
  double value;       // the cell's figure after the entry
  const char* after;  // the cell's text after the entry
  YearDisplay yearDisplay = YearDisplay::Notional;
};

class AcceptEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(AcceptEntryTest, DecidesAndUpdatesTheCell) {
  const EntryCase& c = GetParam();
  AppSettings settings;
  settings.yearDisplay = c.yearDisplay;
  CCell cell;
  SetFormat(cell, c.code, CellRole::Input, 0, c.shown);
  cell.value = c.stored;

  const EntryResult result = AcceptEntry(cell, c.typed, settings, kPurchaseYear);

  EXPECT_EQ(result.outcome, c.outcome);
  EXPECT_EQ(cell.text, c.after);
  if (cell.formatFlags != 0 && !(cell.formatFlags & FMT_CHECK)) {
    if (c.value == NoValue) {
      EXPECT_EQ(result.value, NoValue);
    } else {
      EXPECT_NEAR(result.value, c.value, kTolerance);
    }
    if (result.outcome == EntryOutcome::Changed) {
      ASSERT_TRUE(cell.value.has_value());
      EXPECT_NEAR(*cell.value, c.value, kTolerance);
    } else {
      EXPECT_EQ(cell.value, c.stored) << "the cell keeps its figure";
    }
  }
}

constexpr auto kUnchanged = EntryOutcome::Unchanged;
constexpr auto kChanged = EntryOutcome::Changed;
constexpr auto kRefused = EntryOutcome::Refused;

INSTANTIATE_TEST_SUITE_P(
    Entries, AcceptEntryTest,
    testing::Values(
        // The text left as it was shown is no change, at any shown precision.
        EntryCase{"UnchangedText", "0,m", 1'455'123, "1.455m", "1.455m", kUnchanged, 1'455'123, "1.455m"},
        // A new figure that shows as the same text is still a new figure: 1,455,400
        // over 1,455,123 differs by 277.
        EntryCase{"ChangedWithinDisplayPrecision", "0,m", 1'455'123, "1.455m", "1,455,400", kChanged, 1'455'400,
                  "1.455m"},
        // The shown text typed back in another spelling: 1.455m is 1,455,000, not the
        // stored 1,455,123, so it is a change too.
        EntryCase{"ShownFigureRetyped", "0,m", 1'455'123, "1.455m", "1.455 m", kChanged, 1'455'000, "1.455m"},
        // 1,455,123.0005 differs from the stored figure by 0.0005, within 0.001.
        EntryCase{"WithinTolerance", "0,m", 1'455'123, "1.455m", "1455123.0005", kUnchanged, 1'455'123, "1.455m"},
        EntryCase{"SameFigureOtherSpelling", "0.00%", 6.5, "6.50%", "6.5", kUnchanged, 6.5, "6.50%"},
        // 6.505 - 6.5 = 0.005 > 0.001; shown with the tie going up to 6.51.
        EntryCase{"SmallRateChange", "0.00%", 6.5, "6.50%", "6.505", kChanged, 6.505, "6.51%"},
        // Negatives in a parenthesised cell can be edited.
        EntryCase{"ParenthesisedNegativeEdited", ",0m(", -1234, "(1,234)", "(1,500)", kChanged, -1500, "(1,500)"},
        EntryCase{"ParenthesisedNegativeSameFigure", ",0m(", -1234, "(1,234)", "-1234", kUnchanged, -1234,
                  "(1,234)"},
        EntryCase{"ParenthesisedTurnedPositive", ",0m(", -1234, "(1,234)", "1234", kChanged, 1234, "1,234"},
        // With the calendar-year display and purchase year 2010, 2015 and 5 both mean
        // year 5, shown as 2015; 40 or less is a year number.
        EntryCase{"CalendarYearTyped", "0yr", 3, "2013", "2015", kChanged, 5, "2015", YearDisplay::Calendar},
        EntryCase{"YearNumberTyped", "0yr", 3, "2013", "5", kChanged, 5, "2015", YearDisplay::Calendar},
        EntryCase{"CalendarYearOfSameYear", "0yr", 5, "2015", "2015.0", kUnchanged, 5, "2015",
                  YearDisplay::Calendar},
        // Without the calendar display, 2015 is year 2015.
        EntryCase{"LargeYearNumber", "0yr", 5, "5yr", "2015", kChanged, 2015, "2015yr"},
        // Not a figure: refused, and the cell keeps its figure and text.
        EntryCase{"LetterRefused", "0,m", 1234, "1,234", "12x4", kRefused, 1234, "1,234"},
        EntryCase{"UndefinedFigureRefused", "0,m", 1234, "1,234", "-99,000,000,000", kRefused, 1234, "1,234"},
        // An undefined cell left as shown is no change; a figure typed over it is.
        EntryCase{"UndefinedLeftAsShown", "0,m", NoValue, "?????", "?????", kUnchanged, NoValue, "?????"},
        EntryCase{"UndefinedGivenAFigure", "0,m", NoValue, "?????", "0", kChanged, 0, "0"},
        // A cell whose text was written directly has its figure read from the text.
        EntryCase{"TextOnlyCellSameFigure", "0,m", std::nullopt, "1,234", "1234", kUnchanged, 1234, "1,234"},
        EntryCase{"TextOnlyCellNewFigure", "0,m", std::nullopt, "1,234", "1235", kChanged, 1235, "1,235"},
        // Text cells compare their texts exactly, case included.
        EntryCase{"TextCellSame", "a", std::nullopt, "Smith", "Smith", kUnchanged, 0, "Smith"},
        EntryCase{"TextCellCase", "a", std::nullopt, "Smith", "smith", kChanged, 0, "smith"},
        // A check cell is never changed by text.
        EntryCase{"CheckCell", "*", std::nullopt, "Interest only", "1", kUnchanged, 0, "Interest only"}),
    CaseName{});

}  // namespace
}  // namespace vrx
