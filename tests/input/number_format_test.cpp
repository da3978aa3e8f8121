// Number formats: compiling format codes, the formatter, whole-number rounding and
// the currency setting. Expected texts are the examples the format documentation
// gives, or hand calculations where a comment says so.

#include "input/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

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

// ---------------------------------------------------------------------------
// Format codes

struct CodeCase {
  const char* name;
  const char* code;
  FormatFlags expected;
};

class ParseFormatCodeTest : public testing::TestWithParam<CodeCase> {};

TEST_P(ParseFormatCodeTest, CompilesToTheDocumentedFlags) {
  EXPECT_EQ(ParseFormatCode(GetParam().code), GetParam().expected);
}

// The codes the system uses and the flags documented for each.
INSTANTIATE_TEST_SUITE_P(
    Codes, ParseFormatCodeTest,
    testing::Values(
        CodeCase{"Money", "0,m", FMT_NUMBER | FMT_THOUSANDS | FMT_MILLIONS},
        CodeCase{"MoneyCommaFirst", ",0m", FMT_NUMBER | FMT_THOUSANDS | FMT_MILLIONS},
        CodeCase{"MoneyBlankZero", "#,m", FMT_NUMBER | FMT_BLANK_ZERO | FMT_THOUSANDS | FMT_MILLIONS},
        CodeCase{"MoneyBlankZeroCommaFirst", ",#m", FMT_NUMBER | FMT_BLANK_ZERO | FMT_THOUSANDS | FMT_MILLIONS},
        CodeCase{"MoneyWithCurrency", "$,0m", FMT_NUMBER | FMT_CURRENCY | FMT_THOUSANDS | FMT_MILLIONS},
        CodeCase{"MoneyWithCurrencyZeroFirst", "$0,m", FMT_NUMBER | FMT_CURRENCY | FMT_THOUSANDS | FMT_MILLIONS},
        CodeCase{"MoneyBlankZeroHashFirst", "#,0m", FMT_NUMBER | FMT_BLANK_ZERO | FMT_THOUSANDS | FMT_MILLIONS},
        CodeCase{"SignedMoney", ",0m(", FMT_NUMBER | FMT_THOUSANDS | FMT_MILLIONS | FMT_PARENS},
        CodeCase{"Rate", "0.00%", FMT_NUMBER | FMT_TWO_DECIMALS | FMT_PERCENT},
        CodeCase{"RateBlankZero", "#.00%", FMT_NUMBER | FMT_BLANK_ZERO | FMT_TWO_DECIMALS | FMT_PERCENT},
        CodeCase{"RateBlankZeroWithZero", "#0.00%", FMT_NUMBER | FMT_BLANK_ZERO | FMT_TWO_DECIMALS | FMT_PERCENT},
        CodeCase{"RateOneDecimal", "0.0%", FMT_NUMBER | FMT_ONE_DECIMAL | FMT_PERCENT},
        // No "." in the code, so "00" means nothing: whole percent.
        CodeCase{"WholePercentBlankZero", "#,00%", FMT_NUMBER | FMT_BLANK_ZERO | FMT_THOUSANDS | FMT_PERCENT},
        CodeCase{"WholePercent", "0%", FMT_NUMBER | FMT_PERCENT},
        CodeCase{"Factor", "0.00", FMT_NUMBER | FMT_TWO_DECIMALS},
        CodeCase{"TwoDecimalMoney", "0.00,m", FMT_NUMBER | FMT_TWO_DECIMALS | FMT_THOUSANDS | FMT_MILLIONS},
        CodeCase{"OneDecimal", "0.0", FMT_NUMBER | FMT_ONE_DECIMAL},
        CodeCase{"OneDecimalBlankZero", "#0.0", FMT_NUMBER | FMT_ONE_DECIMAL | FMT_BLANK_ZERO},
        CodeCase{"Count", "0", FMT_NUMBER},
        CodeCase{"Years", "0yr", FMT_NUMBER | FMT_YEARS},
        CodeCase{"YearsShort", "0y", FMT_NUMBER | FMT_YEARS},
        CodeCase{"YearsBlankZero", "#y", FMT_NUMBER | FMT_BLANK_ZERO | FMT_YEARS},
        CodeCase{"YearsBlankZeroLong", "#yr", FMT_NUMBER | FMT_BLANK_ZERO | FMT_YEARS},
        CodeCase{"BlankZero", "#", FMT_NUMBER | FMT_BLANK_ZERO},
        CodeCase{"Check", "*", FMT_CHECK},
        // After "*" nothing else is examined.
        CodeCase{"CheckIgnoresTheRest", "*0,m", FMT_CHECK},
        CodeCase{"Text", "a", 0},
        CodeCase{"TextIgnoresTheRest", "a0,m%", 0}),
    CaseName{});

// ---------------------------------------------------------------------------
// The formatter

struct FormatCase {
  const char* name;
  const char* code;
  double value;
  const char* expected;
  const char* currency = "$";
  YearDisplay yearDisplay = YearDisplay::Notional;
  double purchaseYear = 2010;
  const char* undefinedText = "?????";
};

class FormatValueTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatValueTest, ShowsTheExpectedText) {
  const FormatCase& c = GetParam();
  AppSettings settings;
  settings.currency = c.currency;
  settings.yearDisplay = c.yearDisplay;
  settings.undefinedText = c.undefinedText;
  EXPECT_EQ(FormatWithCode(c.code, c.value, settings, c.purchaseYear), c.expected);
  EXPECT_EQ(FormatValue(ParseFormatCode(c.code), c.value, settings, c.purchaseYear), c.expected);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The documented examples of the formatter.
INSTANTIATE_TEST_SUITE_P(
    DocumentedExamples, FormatValueTest,
    testing::Values(
        FormatCase{.name = "MillionsWithThreeDecimals", .code = "0,m", .value = 2'500'000, .expected = "2.500m"},
        FormatCase{.name = "MillionsRoundUp", .code = "0,m", .value = 999'995, .expected = "1.000m"},
        FormatCase{.name = "ParenthesisedNegative", .code = ",0m(", .value = -1234, .expected = "(1,234)"},
        FormatCase{.name = "ParenthesisedNegativeWithCurrency", .code = "$,0m(", .value = -1234,
                   .expected = "($1,234)"},
        FormatCase{.name = "YearNumber", .code = "0yr", .value = 5, .expected = "5yr"},
        FormatCase{.name = "CalendarYear", .code = "0yr", .value = 5, .expected = "2015",
                   .yearDisplay = YearDisplay::Calendar, .purchaseYear = 2010},
        FormatCase{.name = "UndefinedText", .code = "0,m", .value = NoValue, .expected = "?????"},
        FormatCase{.name = "UndefinedTextOfTheSettings", .code = "0.00%", .value = NoValue, .expected = "n/a",
                   .undefinedText = "n/a"},
        FormatCase{.name = "JustBelowTheUndefinedLimit", .code = "0,m", .value = -98'999'999'999.5,
                   .expected = "?????"},
        FormatCase{.name = "Overflow", .code = "0,m", .value = 1e20, .expected = "+++++"},
        FormatCase{.name = "OneDecimal", .code = "0.0", .value = 1.26, .expected = "1.3"},
        FormatCase{.name = "OneDecimalOfWholeNumber", .code = "0.0", .value = 7, .expected = "7.0"},
        FormatCase{.name = "Currency", .code = "$,0m", .value = 1234, .expected = "$1,234"},
        FormatCase{.name = "CurrencyNegative", .code = "$,0m", .value = -1234, .expected = "$-1,234"},
        FormatCase{.name = "CurrencyMillions", .code = "$,0m", .value = 2'500'000, .expected = "$2.500m"},
        FormatCase{.name = "ThousandsRounded", .code = "0,m", .value = 1234.4, .expected = "1,234"},
        FormatCase{.name = "ThousandsNegative", .code = "0,m", .value = -1234, .expected = "-1,234"},
        FormatCase{.name = "BlankZeroBelowHalf", .code = "#,m", .value = 0.4, .expected = ""},
        FormatCase{.name = "BlankZeroMinusHalf", .code = "#,m", .value = -0.5, .expected = ""},
        FormatCase{.name = "BlankZeroHalf", .code = "#,m", .value = 0.5, .expected = "1"},
        // The separator test is made on the magnitude before rounding.
        FormatCase{.name = "NoSeparatorBelowAThousand", .code = "0,m", .value = 999.6, .expected = "1000"},
        FormatCase{.name = "SeparatorFromAThousand", .code = "0,m", .value = 1000.2, .expected = "1,000"},
        FormatCase{.name = "MillionsLimitItself", .code = "0,m", .value = 999'990, .expected = "999,990"},
        FormatCase{.name = "MillionsJustAboveLimit", .code = "0,m", .value = 999'990.5, .expected = "1.000m"},
        FormatCase{.name = "WholeHalfGoesUp", .code = "0", .value = 2.5, .expected = "3"},
        FormatCase{.name = "WholeNegativeHalfGoesUp", .code = "0", .value = -2.5, .expected = "-2"},
        FormatCase{.name = "DecimalsWinOverSeparator", .code = "0.00,m", .value = 1234.5, .expected = "1234.50"},
        FormatCase{.name = "CurrencyWinsOverPercent", .code = "$0%", .value = 5, .expected = "$5"},
        FormatCase{.name = "PercentWinsOverYears", .code = "0%y", .value = 5, .expected = "5%"},
        FormatCase{.name = "CheckTicked", .code = "*", .value = 1, .expected = "*"},
        FormatCase{.name = "CheckClear", .code = "*", .value = 0, .expected = ""},
        FormatCase{.name = "TextCellShowsNoNumber", .code = "a", .value = 1234, .expected = ""}),
    CaseName{});

// The faults mended in the formatter, and the decisions around them. Each expected
// text is a hand calculation.
INSTANTIATE_TEST_SUITE_P(
    Mended, FormatValueTest,
    testing::Values(
        // Every group of three digits is separated (a code without "m" shows a
        // figure of millions as a whole number).
        FormatCase{.name = "EveryGroupSeparated", .code = "0,", .value = 1'234'567, .expected = "1,234,567"},
        FormatCase{.name = "EveryGroupSeparatedNegative", .code = "0,", .value = -1'234'567.4,
                   .expected = "-1,234,567"},
        FormatCase{.name = "EveryGroupSeparatedWithCurrency", .code = "$,0", .value = 12'345'678,
                   .expected = "$12,345,678"},
        // Whole numbers beyond the 32-bit (and the 64-bit) range are written digit by
        // digit: 3e9 > 2^31, 9.5e18 and 1e19 > 2^63 - 1 (both are exact doubles).
        FormatCase{.name = "WholeBeyondThirtyTwoBits", .code = "0", .value = 3e9, .expected = "3000000000"},
        FormatCase{.name = "WholeBeyondSixtyFourBits", .code = "0", .value = 1e19,
                   .expected = "10000000000000000000"},
        FormatCase{.name = "GroupedBeyondSixtyFourBits", .code = "0,", .value = 9.5e18,
                   .expected = "9,500,000,000,000,000,000"},
        FormatCase{.name = "LargestNegativeShown", .code = "0,", .value = -98'000'000'000,
                   .expected = "-98,000,000,000"},
        // 1e20 - 2^14 is the largest double below 1e20; its shortest decimal form is
        // 9.999999999999998e19, so twenty digits: 99,999,999,999,999,980,000.
        FormatCase{.name = "LargestBelowOverflow", .code = "0,", .value = std::nextafter(1e20, 0.0),
                   .expected = "99,999,999,999,999,980,000"},
        FormatCase{.name = "InfinityOverflows", .code = "0,m", .value = kInfinity, .expected = "+++++"},
        FormatCase{.name = "NegativeInfinityIsUndefined", .code = "0,m", .value = -kInfinity, .expected = "?????"},
        FormatCase{.name = "NotANumberIsUndefined", .code = "0.00%", .value = kNaN, .expected = "?????"},
        // Blank when zero at the shown precision: 0.30 % is shown; 0.004 rounds to
        // 0.00 and is blank; 0.005 is a tie and goes to 0.01.
        FormatCase{.name = "BlankZeroRateShownWhenNotZero", .code = "#.00%", .value = 0.3, .expected = "0.30%"},
        FormatCase{.name = "BlankZeroRateBlankWhenRoundsToZero", .code = "#.00%", .value = 0.004, .expected = ""},
        FormatCase{.name = "BlankZeroRateTieIsShown", .code = "#.00%", .value = 0.005, .expected = "0.01%"},
        FormatCase{.name = "BlankZeroRateNegativeTieIsShown", .code = "#.00%", .value = -0.005,
                   .expected = "-0.01%"},
        FormatCase{.name = "BlankZeroOneDecimal", .code = "#0.0", .value = 0.04, .expected = ""},
        FormatCase{.name = "BlankZeroOneDecimalShown", .code = "#0.0", .value = 0.3, .expected = "0.3"},
        // Ties go away from zero on the decimal value, whatever the binary one: 1.25 is
        // exact in binary, 2.675 and 1.15 lie just below their decimal forms.
        FormatCase{.name = "TieOneDecimal", .code = "0.0", .value = 1.25, .expected = "1.3"},
        FormatCase{.name = "TieOneDecimalNegative", .code = "0.0", .value = -1.25, .expected = "-1.3"},
        FormatCase{.name = "TieOneDecimalBelowInBinary", .code = "0.0", .value = 1.15, .expected = "1.2"},
        FormatCase{.name = "TieTwoDecimals", .code = "0.00", .value = 2.675, .expected = "2.68"},
        FormatCase{.name = "TieTwoDecimalsCarries", .code = "0.00%", .value = 9.995, .expected = "10.00%"},
        // 1,234,500 / 1,000,000 = 1.2345, a tie at three decimals.
        FormatCase{.name = "TieMillions", .code = "0,m", .value = 1'234'500, .expected = "1.235m"},
        FormatCase{.name = "TieMillionsNegative", .code = "0,m", .value = -1'234'500, .expected = "-1.235m"},
        // A figure that shows as zero carries no minus sign, and so no parentheses.
        FormatCase{.name = "NoMinusOnZeroDecimal", .code = "0.0", .value = -0.04, .expected = "0.0"},
        FormatCase{.name = "NoParenthesesOnZero", .code = ",0m(", .value = -0.3, .expected = "0"},
        FormatCase{.name = "ParenthesisedMillions", .code = ",0m(", .value = -2'500'000, .expected = "(2.500m)"},
        FormatCase{.name = "PositiveNotParenthesised", .code = ",0m(", .value = 1234, .expected = "1,234"},
        // The symbol is UTF-8 text: the pound is C2 A3, the euro E2 82 AC.
        FormatCase{.name = "PoundSymbol", .code = "$,0m", .value = 1234, .expected = "\xC2\xA3" "1,234",
                   .currency = "\xC2\xA3"},
        FormatCase{.name = "EuroSymbolNegative", .code = "$,0m", .value = -1234,
                   .expected = "\xE2\x82\xAC-1,234", .currency = "\xE2\x82\xAC"},
        // Blank-when-zero is tested on the year number, not on the calendar year.
        FormatCase{.name = "CalendarYearOfYearZero", .code = "0y", .value = 0, .expected = "2010",
                   .yearDisplay = YearDisplay::Calendar, .purchaseYear = 2010},
        FormatCase{.name = "BlankYearZero", .code = "#y", .value = 0, .expected = "",
                   .yearDisplay = YearDisplay::Calendar, .purchaseYear = 2010},
        FormatCase{.name = "UndefinedYear", .code = "0yr", .value = NoValue, .expected = "?????",
                   .yearDisplay = YearDisplay::Calendar, .purchaseYear = 2010}),
    CaseName{});

// Callers may pass flags instead of a code; bits without a meaning change nothing.
TEST(FormatValueFlags, FlagsPassedDirectly) {
  const AppSettings settings;
  EXPECT_EQ(FormatValue(FMT_NUMBER | FMT_CURRENCY | FMT_THOUSANDS, 100'000, settings, 0), "$100,000");
  EXPECT_EQ(FormatValue(FMT_NUMBER | 0x0002 | 0x8000, 42, settings, 0), "42");
  EXPECT_EQ(FormatValue(0, 42, settings, 0), "");
}

// ---------------------------------------------------------------------------
// The tick threshold: one value for the grid's "*", a check cell and a dialog box.

struct TickCase {
  const char* name;
  double value;
  bool ticked;
};

class TickTest : public testing::TestWithParam<TickCase> {};

TEST_P(TickTest, TickedFromOneThousandth) {
  const TickCase& c = GetParam();
  EXPECT_EQ(IsTicked(c.value), c.ticked);
  EXPECT_EQ(FormatWithCode("*", c.value, AppSettings{}, 0), c.ticked ? "*" : "");
}

INSTANTIATE_TEST_SUITE_P(Values, TickTest,
                         testing::Values(TickCase{"One", 1, true}, TickCase{"Zero", 0, false},
                                         TickCase{"AtThreshold", 0.001, true},
                                         TickCase{"BelowThreshold", 0.0009, false},
                                         // Between the older thresholds of 0.00001 and 0.0001.
                                         TickCase{"Noise", 0.00005, false}, TickCase{"Negative", -1, false},
                                         TickCase{"NotANumber", kNaN, false}),
                         CaseName{});

// ---------------------------------------------------------------------------
// Whole-number rounding

struct RoundCase {
  const char* name;
  double x;
  double expected;
};

class RoundHalfUpTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfUpTest, TakesHalvesUpward) {
  const RoundCase& c = GetParam();
  const double r = RoundHalfUp(c.x);
  EXPECT_EQ(r, c.expected);
  EXPECT_FALSE(std::signbit(r) && r == 0) << "no negative zero";
}

INSTANTIATE_TEST_SUITE_P(
    Values, RoundHalfUpTest,
    testing::Values(RoundCase{"Half", 2.5, 3}, RoundCase{"NegativeHalf", -2.5, -2},
                    RoundCase{"BelowHalf", 1234.4, 1234}, RoundCase{"NegativeAboveHalf", -1234.6, -1235},
                    RoundCase{"NegativeSmall", -0.4, 0},
                    // The largest double below 0.5: adding 0.5 would round to 1.
                    RoundCase{"JustBelowHalf", 0.49999999999999994, 0},
                    // 2^52 + 1 is odd; adding 0.5 would round it to the even 2^52 + 2.
                    RoundCase{"OddAboveTwoToThe52", 4503599627370497.0, 4503599627370497.0},
                    RoundCase{"Huge", 1e300, 1e300}),
    CaseName{});

TEST(RemoveCharsTest, RemovesEveryCharacterOfTheSet) {
  EXPECT_EQ(RemoveChars("$1,234yr", "V,yr$"), "1234");
  EXPECT_EQ(RemoveChars("1.5m", "%mMkK"), "1.5");
  EXPECT_EQ(RemoveChars("", "abc"), "");
  EXPECT_EQ(RemoveChars("abc", ""), "abc");
}

// ---------------------------------------------------------------------------
// The currency setting

struct SymbolCase {
  const char* name;
  const char* symbol;
  bool usable;
};

class CurrencySymbolTest : public testing::TestWithParam<SymbolCase> {};

TEST_P(CurrencySymbolTest, RefusesSymbolsMadeOfEntryCharacters) {
  const SymbolCase& c = GetParam();
  EXPECT_EQ(IsUsableCurrencySymbol(c.symbol), c.usable);
  AppSettings settings;
  settings.currency = "A$";
  EXPECT_EQ(SetCurrencySymbol(settings, c.symbol), c.usable);
  EXPECT_EQ(settings.currency, c.usable ? c.symbol : "A$") << "a refused symbol leaves the setting";
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, CurrencySymbolTest,
    testing::Values(SymbolCase{"Dollar", "$", true}, SymbolCase{"Pound", "\xC2\xA3", true},
                    SymbolCase{"Euro", "\xE2\x82\xAC", true}, SymbolCase{"UsDollar", "US$", true},
                    SymbolCase{"Krona", "kr", true}, SymbolCase{"None", "", true},
                    SymbolCase{"Thousands", "k", false}, SymbolCase{"Millions", "m", false},
                    SymbolCase{"Digit", "1", false}, SymbolCase{"Point", ".", false},
                    SymbolCase{"Comma", ",", false}, SymbolCase{"DollarAndDigit", "$1", false},
                    SymbolCase{"Space", " ", false}, SymbolCase{"Minus", "-", false},
                    SymbolCase{"Percent", "%", false},
                    // A parenthesis would break the parenthesised negative: "((1,234)".
                    SymbolCase{"Parenthesis", "(", false}, SymbolCase{"ClosingInside", "R)", false},
                    // "5y" would be taken out of the years figure "5yr", leaving no figure.
                    SymbolCase{"DigitAndYearMarker", "5y", false}, SymbolCase{"DigitAndYearSuffix", "5yr", false},
                    // The year marker alone is ignored by the parser anyway.
                    SymbolCase{"YearMarkerAlone", "yr", true}),
    CaseName{});

TEST(CurrencyDialog, ExampleFollowsTheChoice) {
  // The documented example under "$"; the others put their own symbol in front.
  EXPECT_EQ(CurrencyExample("$"), "$100,000");
  EXPECT_EQ(CurrencyExample(kCurrencyChoices[1].symbol), "\xC2\xA3" "100,000");
  EXPECT_EQ(CurrencyExample(kCurrencyChoices[2].symbol), "\xE2\x82\xAC" "100,000");
  EXPECT_EQ(kCurrencyChoices[0].label, "$ - Dollar");
  EXPECT_EQ(kCurrencyChoices[1].label, "\xC2\xA3 - Pound");
  EXPECT_EQ(kCurrencyChoices[2].label, "\xE2\x82\xAC - Euro");
  EXPECT_EQ(kCurrencyChoices[3].label, "Other (specify)");
}

}  // namespace
}  // namespace vrx
