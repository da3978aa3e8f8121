#include "input/number_format.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "input/edit_filter.h"

namespace vrx {
namespace {

// Above this magnitude a figure with FMT_MILLIONS is shown in millions. Everything
// above it already shows as 1.000m at three decimals (999,990.5 is 0.9999905m), so
// no figure below a million is written as a seven-digit whole number.
constexpr double kMillionsAbove = 999'990.0;

/// Digits of round(magnitude x 10^(decimals - shift)), rounded half away from zero
/// on the shortest decimal form of `magnitude` (the digits std::to_chars gives, the
/// ones that read back as the same double). "" stands for zero. Working on those
/// digits rather than on the binary value is what makes 1.25 round to 1.3 and 2.675
/// to 2.68, and dividing by a power of ten by moving the exponent makes 999,995 in
/// millions exactly 0.999995, which rounds to 1.000.
/// `magnitude` is finite and not negative.
std::string ScaledDigits(double magnitude, int decimals, int shift) {
  if (magnitude == 0) return {};
  char buf[64];
  const auto conv = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(conv.ptr - buf));

  // "d.ddde+XX" or "de-XX": the significant digits and the power of ten of the first.
  std::string digits;
  std::size_t i = 0;
  for (; i < sci.size() && sci[i] != 'e'; ++i) {
    if (sci[i] != '.') digits.push_back(sci[i]);
  }
  int exponent = 0;
  if (i < sci.size()) {
    std::size_t e = i + 1;
    if (e < sci.size() && sci[e] == '+') ++e;
    std::from_chars(sci.data() + e, sci.data() + sci.size(), exponent);
  }

  const int n = static_cast<int>(digits.size());
  // The integer wanted is digits x 10^k.
  const int k = exponent - (n - 1) + decimals - shift;
  if (k >= 0) return digits + std::string(static_cast<std::size_t>(k), '0');

  const int keep = n + k;  // digits before the rounding position
  if (keep < 0) return {};  // below a tenth of the last place: rounds to zero
  std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
  if (digits[static_cast<std::size_t>(keep)] >= '5') {
    // Add one unit in the last kept place, carrying through nines.
    int pos = keep - 1;
    while (pos >= 0 && kept[static_cast<std::size_t>(pos)] == '9') {
      kept[static_cast<std::size_t>(pos)] = '0';
      --pos;
    }
    if (pos >= 0) {
      ++kept[static_cast<std::size_t>(pos)];
    } else {
      kept.insert(kept.begin(), '1');
    }
  }
  const std::size_t first = kept.find_first_not_of('0');
  return first == std::string::npos ? std::string{} : kept.substr(first);
}

/// `digits` (an integer, "" for zero) written with `decimals` places: "5", 1 -> "0.5".
std::string WithDecimalPoint(std::string digits, int decimals) {
  const auto places = static_cast<std::size_t>(decimals);
  if (digits.size() < places + 1) digits.insert(0, places + 1 - digits.size(), '0');
  if (places > 0) digits.insert(digits.size() - places, 1, '.');
  return digits;
}

/// `digits` with a "," before every group of three from the right: 1234567 -> 1,234,567.
std::string Grouped(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

/// The unsigned digits of a number shown, and whether it is negative once shown
/// (a figure that shows as zero is never negative).
struct NumberPart {
  std::string text;
  bool negative = false;
  bool showsZero = false;
};

NumberPart Decimal(double value, int decimals, int shift) {
  const std::string digits = ScaledDigits(std::fabs(value), decimals, shift);
  return {WithDecimalPoint(digits, decimals), value < 0 && !digits.empty(), digits.empty()};
}

NumberPart Whole(double value, bool grouped) {
  const double rounded = RoundHalfUp(value);
  std::string digits = ScaledDigits(std::fabs(rounded), 0, 0);
  const bool zero = digits.empty();
  if (zero) digits = "0";
  return {grouped ? Grouped(digits) : digits, rounded < 0, zero};
}

NumberPart NumberOf(FormatFlags flags, double value) {
  if ((flags & FMT_MILLIONS) && std::fabs(value) > kMillionsAbove) {
    NumberPart part = Decimal(value, 3, 6);
    part.text += 'm';
    return part;
  }
  if (flags & FMT_ONE_DECIMAL) return Decimal(value, 1, 0);
  if (flags & FMT_TWO_DECIMALS) return Decimal(value, 2, 0);
  return Whole(value, (flags & FMT_THOUSANDS) && std::fabs(value) >= 1000);
}

}  // namespace

FormatFlags ParseFormatCode(std::string_view code) {
  if (!code.empty() && code.front() == 'a') return 0;
  if (!code.empty() && code.front() == '*') return FMT_CHECK;

  FormatFlags flags = FMT_NUMBER;
  for (char c : code) {
    switch (c) {
      case '#': flags |= FMT_BLANK_ZERO; break;
      case '%': flags |= FMT_PERCENT; break;
      case '$': flags |= FMT_CURRENCY; break;
      case ',': flags |= FMT_THOUSANDS; break;
      case 'y': flags |= FMT_YEARS; break;
      case 'm': flags |= FMT_MILLIONS; break;
      case '(': flags |= FMT_PARENS; break;
      default: break;
    }
  }
  if (code.find('.') != std::string_view::npos) {
    flags |= code.find("00") != std::string_view::npos ? FMT_TWO_DECIMALS : FMT_ONE_DECIMAL;
  }
  return flags;
}

double RoundHalfUp(double x) {
  // x - floor(x) is exact for every double, where x + 0.5 is not (it rounds
  // 0.49999999999999994 up to 1, and odd integers above 2^52 to the even one).
  double r = std::floor(x);
  if (x - r >= 0.5) r += 1.0;
  return r + 0.0;  // -0 becomes 0
}

std::string RemoveChars(std::string_view text, std::string_view set) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (set.find(c) == std::string_view::npos) out.push_back(c);
  }
  return out;
}

std::string FormatValue(FormatFlags flags, double value, const AppSettings& settings, double purchaseYear) {
  if (flags & FMT_CHECK) return IsTicked(value) ? "*" : "";
  if (flags == 0) return {};
  if (IsShownUndefined(value)) return settings.undefinedText;
  if (value >= kOverflowFrom) return std::string(kOverflowText);

  NumberPart number = NumberOf(flags, value);
  if ((flags & FMT_BLANK_ZERO) && number.showsZero) return {};

  std::string prefix;
  std::string suffix;
  if (flags & FMT_CURRENCY) {
    prefix = settings.currency;
  } else if (flags & FMT_PERCENT) {
    suffix = "%";
  } else if (flags & FMT_YEARS) {
    if (settings.yearDisplay != YearDisplay::Notional) {
      // The calendar year replaces the whole text, as a plain whole number.
      const double year = RoundHalfUp(value + purchaseYear);
      if (IsShownUndefined(year)) return settings.undefinedText;
      if (year >= kOverflowFrom) return std::string(kOverflowText);
      number = Whole(year, false);
    } else {
      suffix = "yr";
    }
  }

  const bool parens = (flags & FMT_PARENS) && number.negative;
  std::string text = prefix;
  if (number.negative && !parens) text += '-';
  text += number.text;
  text += suffix;
  return parens ? "(" + text + ")" : text;
}

std::string FormatWithCode(std::string_view code, double value, const AppSettings& settings,
                           double purchaseYear) {
  return FormatValue(ParseFormatCode(code), value, settings, purchaseYear);
}

bool IsUsableCurrencySymbol(std::string_view symbol) {
  // Parentheses mark a negative figure; a symbol with one would break that mark.
  if (symbol.find_first_of("()") != std::string_view::npos) return false;
  // A figure of years ends in "yr", so a symbol such as "5y" could be part of one
  // ("5yr"); the year marker is looked through before the test below.
  std::string_view core = symbol;
  if (core.ends_with("yr")) {
    core.remove_suffix(2);
  } else if (core.ends_with('y')) {
    core.remove_suffix(1);
  }
  bool onlyEntryChars = true;
  bool beyondDollar = false;
  for (char c : core) {
    if (!IsNumericEntryChar(static_cast<unsigned char>(c))) onlyEntryChars = false;
    if (c != '$') beyondDollar = true;
  }
  return !(onlyEntryChars && beyondDollar);
}

bool SetCurrencySymbol(AppSettings& settings, std::string_view symbol) {
  if (!IsUsableCurrencySymbol(symbol)) return false;
  settings.currency = std::string(symbol);
  return true;
}

std::string CurrencyExample(std::string_view symbol) {
  AppSettings settings;
  settings.currency = std::string(symbol);
  return FormatValue(FMT_NUMBER | FMT_CURRENCY | FMT_THOUSANDS, 100'000, settings, 0);
}

}  // namespace vrx
