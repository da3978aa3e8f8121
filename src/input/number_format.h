#pragma once
// Number formats: the short format codes ("0,m", "#.00%", "$,0m", "0yr", "*", "a"),
// the flag set a code compiles to, and the one formatter that turns every figure the
// system shows into text. No output depends on the process locale: digits are made
// by std::to_chars and by hand, the decimal mark is always "." and the thousands
// separator always ",".

#include <cstdint>
#include <string>
#include <string_view>

#include "model/model.h"
#include "model/settings.h"

namespace vrx {

/// The compiled form of a format code. Callers may also pass flags directly.
using FormatFlags = std::uint32_t;

inline constexpr FormatFlags FMT_NUMBER = 0x0001;  // a number; in a check cell: ticked
inline constexpr FormatFlags FMT_BLANK_ZERO = 0x0004;  // "#": empty when it shows as zero
inline constexpr FormatFlags FMT_ONE_DECIMAL = 0x0008;  // ".": one decimal place
inline constexpr FormatFlags FMT_TWO_DECIMALS = 0x0010;  // "." with "00": two decimals
inline constexpr FormatFlags FMT_PERCENT = 0x0020;  // "%": "%" appended
inline constexpr FormatFlags FMT_CURRENCY = 0x0040;  // "$": currency symbol in front
inline constexpr FormatFlags FMT_THOUSANDS = 0x0080;  // ",": groups of three digits
inline constexpr FormatFlags FMT_YEARS = 0x0100;  // "y": "yr" appended or calendar year
inline constexpr FormatFlags FMT_MILLIONS = 0x0200;  // "m": millions above 999,990
inline constexpr FormatFlags FMT_CHECK = 0x0400;  // first character "*": a yes/no cell
inline constexpr FormatFlags FMT_PARENS = 0x0800;  // "(": negatives as (1,234)

/// Text shown for a figure of 1e20 or more.
inline constexpr std::string_view kOverflowText = "+++++";
inline constexpr double kOverflowFrom = 1e20;

/// A yes/no value counts as ticked from this value on, wherever it is shown or
/// tested (a grid's "*", a check cell, a dialog's box). Yes/no values are stored as
/// 0 and 1 in doubles; 0.001 is the same tolerance an entry uses to tell two
/// figures apart, so a value that is zero at that tolerance is never ticked.
inline constexpr double kTickedFrom = 0.001;

/// True when a yes/no value is ticked (NaN is not).
constexpr bool IsTicked(double value) { return value >= kTickedFrom; }

/// True when `value` is shown as the "Undefined" text: NoValue, anything within a
/// unit above it (NoValue after arithmetic), anything below it, and NaN.
constexpr bool IsShownUndefined(double value) {
  return !hasValue(value) || value < -98'999'999'999.0;
}

/// Compiles a format code. A code starting with "a" is a text cell (0); one starting
/// with "*" is a check cell (FMT_CHECK only). Any other code, the empty code
/// included, is FMT_NUMBER plus the bit of each character it contains: "#" blank
/// zero, "." one decimal (two when the code also contains "00"), "%" percent,
/// "$" currency, "," thousands, "y" years, "m" millions, "(" parentheses.
[[nodiscard]] FormatFlags ParseFormatCode(std::string_view code);

/// floor(x + 0.5), computed without the rounding error of the addition: halves go
/// upward (2.5 gives 3, -2.5 gives -2) and 0.49999999999999994 gives 0. Infinities
/// and NaN come back as they are. Never returns -0.
double RoundHalfUp(double x);

/// `text` without every character (byte) that occurs in `set`.
std::string RemoveChars(std::string_view text, std::string_view set);

/// The display text of `value` under `flags`:
///  - a check cell: "*" when ticked (IsTicked), else empty;
///  - flags 0: empty;
///  - FMT_BLANK_ZERO: empty when the figure shows as zero at its own precision
///    (0.004 under "#.00%" is empty, 0.3 is "0.30%"; -0.5 under "#" is empty);
///  - the "Undefined" text of the settings when IsShownUndefined(value);
///  - "+++++" from 1e20 on;
///  - otherwise the number: millions with three decimals and "m" when FMT_MILLIONS
///    and |value| > 999,990; else one or two decimals; else, with FMT_THOUSANDS and
///    |value| >= 1000, the whole number with every group of three digits separated;
///    else the whole number. Whole numbers are RoundHalfUp of the value; decimals
///    are rounded half away from zero on the value's shortest decimal form (1.25
///    with one decimal gives 1.3, 2.675 with two gives 2.68), the same everywhere.
///    A figure that shows as zero has no minus sign.
///  - then the currency symbol in front ($1,234, $-1,234), else "%" appended, else
///    for FMT_YEARS "yr" appended, or, with the calendar-year display, the whole
///    text replaced by RoundHalfUp(value + purchaseYear) (5 with 2010 gives 2015);
///  - with FMT_PARENS a negative figure loses its minus sign and is put in
///    parentheses: (1,234), ($1,234).
/// `purchaseYear` is the calendar year of year 0 of the analysis shown; only the
/// calendar-year display reads it.
std::string FormatValue(FormatFlags flags, double value, const AppSettings& settings, double purchaseYear);

/// FormatValue under the flags of `code`.
std::string FormatWithCode(std::string_view code, double value, const AppSettings& settings,
                           double purchaseYear);

/// False for a currency symbol the parser could not tell from a figure: one made
/// only of entry characters other than "$" ("k", "m", "1", ".", ",", " ", "%"...),
/// possibly followed by the year marker ("5y", "5yr"), or one with a parenthesis
/// (the mark of a negative figure). "$", "£", "€", "US$", "kr" and the empty symbol
/// are usable.
bool IsUsableCurrencySymbol(std::string_view symbol);

/// Sets the "Currency" setting when the symbol is usable; otherwise refuses it and
/// leaves the setting as it was. Returns whether it was set.
[[nodiscard]] bool SetCurrencySymbol(AppSettings& settings, std::string_view symbol);

/// The choices of the "Currency" dialog. The last one ("Other (specify)") has no
/// symbol of its own: the user types it.
struct CurrencyChoice {
  std::string_view label;
  std::string_view symbol;
};
inline constexpr CurrencyChoice kCurrencyChoices[] = {
    {"$ - Dollar", "$"},
    {"\xC2\xA3 - Pound", "\xC2\xA3"},
    {"\xE2\x82\xAC - Euro", "\xE2\x82\xAC"},
    {"Other (specify)", ""},
};

/// The dialog's example field: 100,000 as an amount with currency symbol and
/// thousands separator under `symbol` ("$100,000" under "$").
std::string CurrencyExample(std::string_view symbol);

}  // namespace vrx
