#include "input/value_entry.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "input/edit_filter.h"
#include "input/number_format.h"

namespace vrx {
namespace {

// Year numbers run from 0 to 40; a larger figure typed into a year field while the
// calendar-year display is on is a calendar year.
constexpr double kLastYearNumber = 40;

/// `text` without every occurrence of `part` (a whole string, not a set of bytes).
std::string RemoveAll(std::string text, std::string_view part) {
  if (part.empty()) return text;
  std::size_t at = 0;
  while ((at = text.find(part, at)) != std::string::npos) text.erase(at, part.size());
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// The longest leading decimal number of `text`: spaces skipped, an optional sign,
/// digits with at most one point. 0 when there is none; NoValue when it is too large
/// for a double.
double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  bool point = false;
  bool digits = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;

  double magnitude = 0;
  const auto [end, error] =
      std::from_chars(text.data() + start, text.data() + i, magnitude, std::chars_format::fixed);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // A number of 1 or more that does not fit is too large to be a figure; a
    // smaller one underflowed and reads as 0.
    const std::string_view number = text.substr(start, i - start);
    const std::string_view wholePart = number.substr(0, number.find('.'));
    return wholePart.find_first_not_of('0') != std::string_view::npos ? NoValue : 0.0;
  }
  if (error != std::errc{}) return 0;
  return negative ? -magnitude : magnitude;
}

/// `text` without the spaces at either end.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

double ParseValue(std::string_view text, const AppSettings& settings) {
  if (text.empty()) return 0;

  // The configured symbol goes first, so that a symbol such as "US$" is removed
  // whole before its "$" could be taken on its own.
  std::string rest = RemoveAll(std::string(text), settings.currency);
  rest = RemoveAll(std::move(rest), "$");
  rest = RemoveChars(rest, "V,yr");
  if (rest.empty()) return 0;

  // A negative figure as the formatter shows it in a parenthesised cell.
  bool parenthesised = false;
  std::string_view figure = TrimSpaces(rest);
  if (figure.size() >= 2 && figure.front() == '(' && figure.back() == ')') {
    figure = figure.substr(1, figure.size() - 2);
    if (figure.find_first_of("+-") != std::string_view::npos) return NoValue;
    parenthesised = true;
  } else {
    figure = rest;
  }

  for (char c : figure) {
    if (!IsNumericEntryChar(static_cast<unsigned char>(c))) return NoValue;
  }

  double multiplier = 1;
  if (figure.find_first_of("mM") != std::string_view::npos) {
    multiplier = 1'000'000;
  } else if (figure.find_first_of("kK") != std::string_view::npos) {
    multiplier = 1'000;
  }
  const std::string digits = RemoveChars(figure, "%mMkK");
  if (digits.empty()) return 0;

  const double number = LeadingNumber(digits);
  if (!hasValue(number)) return NoValue;
  double value = number * multiplier;
  // The sign first: a parenthesised figure is as negative as one with a minus.
  if (parenthesised) value = -value;
  // A figure at or below the no-value marker cannot be told from it: it is none.
  if (!std::isfinite(value) || !hasValue(value)) return NoValue;
  return value + 0.0;  // -0 becomes 0
}

EntryResult AcceptEntry(CCell& cell, std::string_view text, const AppSettings& settings, double purchaseYear) {
  const FormatFlags flags = cell.formatFlags;
  if (flags & FMT_CHECK) return {EntryOutcome::Unchanged, 0};

  if (flags == 0) {
    if (text == cell.text) return {EntryOutcome::Unchanged, 0};
    cell.text = std::string(text);
    return {EntryOutcome::Changed, 0};
  }

  const double old = cell.value ? *cell.value : ParseValue(cell.text, settings);
  // What is still in the field as it was shown: no change, whatever precision the
  // text shows the figure at.
  if (text == cell.text) return {EntryOutcome::Unchanged, old};

  double typed = ParseValue(text, settings);
  if ((flags & FMT_YEARS) && settings.yearDisplay != YearDisplay::Notional && typed > kLastYearNumber) {
    typed -= purchaseYear;
  }
  if (IsShownUndefined(typed) || !std::isfinite(typed)) return {EntryOutcome::Refused, old};

  // The typed figure against the cell's own figure, never against what its text
  // shows: a cell showing "1.455m" may hold 1,455,123, and 1,455,400 typed over it
  // is a new figure. An undefined old figure is changed by any figure.
  const bool changed = IsShownUndefined(old) || !(std::fabs(typed - old) <= kEntryTolerance);
  if (!changed) return {EntryOutcome::Unchanged, old};

  cell.value = typed;
  cell.text = FormatValue(flags, typed, settings, purchaseYear);
  return {EntryOutcome::Changed, typed};
}

}  // namespace vrx
