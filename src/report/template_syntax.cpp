/*
 * Implements the template-language helpers that the interpreter and the checker share. FindKeyword
 * maps a token to its KeywordInfo, whose argument kinds tell the caller how many further tokens to
 * take with ReadGroupToken and which limit to pass to ArgumentNumber. FieldLayout gives a
 * substitution letter's field widths, which ReadFields then reads from fixed positions. Every
 * function is pure: none keeps state between calls, so they can be called in any order.
 */
#include "report/template_syntax.h"

#include <charconv>
#include <cmath>

namespace vrx::report_syntax {

namespace {

// Folds only ASCII A-Z, so CP1252 letters above 127 must match byte for byte; strings of different
// lengths never match.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<KeywordInfo> FindKeyword(std::string_view token) {
  // The whole-word table is searched first, so an exact name always wins over a contained one;
  // "BOLD" and "bold" both find Bold.
  for (const KeywordInfo& k : kExactKeywords) {
    if (EqualNoCase(token, k.name)) return k;
  }
  // Contained names are case-sensitive substrings tried in table order, so "xnrlogo" finds
  // NoReturn, not Logo, because "nr" comes first.
  for (const KeywordInfo& k : kContainedKeywords) {
    if (token.find(k.name) != std::string_view::npos) return k;
  }
  return std::nullopt;
}

double ArgumentNumber(std::string_view token, double largest) {
  std::size_t i = 0;
  while (i < token.size() && (token[i] == ' ' || token[i] == '\t')) ++i;
  double value = 0;
  const char* first = token.data() + i;
  const char* last = token.data() + token.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // A token with no leading number, or one that parses as NaN, yields 0.
  if (end == first || std::isnan(value)) return 0;
  // A number too large for a double reads as out of range; it is held at the top.
  if (error == std::errc::result_out_of_range) value = (first < last && *first == '-') ? 0 : largest;
  // Clamps to 0..largest: with largest 6200, " 250" gives 250, "9000" gives 6200 and "-3" gives 0.
  if (value < 0) return 0;
  if (value > largest) return largest;
  return value;
}

std::string_view FieldLayout(char letter) {
  switch (letter) {
    case 'A': case 'G': case 'N': case 'O': case 'S': case 'T':
      return "221";
    case 'D': case 'I': case 'L': case 'P': case 'Q': case 'R': case 'U': case 'V': case 'W': case 'X':
      return "21";
    case 'M':
      return "22";
    case 'B': case 'C': case 'E': case 'F': case 'H':
      return "2";
    default:
      return {};
  }
}

bool IsTableLetter(char letter) {
  return letter == 'A' || letter == 'G' || letter == 'N' || letter == 'O' || letter == 'S' || letter == 'T';
}

// With layout "21", text "0312" at 0 gives values 3 (from "03") and 1 (from "1"); "@3" gives 3
// with its column flag set.
Fields ReadFields(std::string_view text, std::size_t start, std::string_view layout) {
  Fields f;
  std::size_t pos = start;
  for (const char widthChar : layout) {
    // At most three fields are kept, the size of `values`.
    if (f.count >= static_cast<int>(f.values.size())) break;
    const int width = widthChar - '0';
    int value = 0;
    bool column = false;
    for (int i = 0; i < width; ++i, ++pos) {
      const char c = pos < text.size() ? text[pos] : '0';
      value *= 10;
      // "@" only marks the field as a column; it adds nothing at its decimal place.
      if (c == '@') {
        column = true;
      } else if (c != ' ') {
        // A non-digit byte still adds its offset from '0', so the result can be negative or far
        // too large.
        value += static_cast<unsigned char>(c) - '0';
      }
    }
    if (column) {
      f.column[static_cast<std::size_t>(f.count)] = true;
      if (value < 0 || value > 5) f.columnOutOfRange = true;
    }
    f.values[static_cast<std::size_t>(f.count++)] = value;
  }
  return f;
}

std::string ReadGroupToken(std::string_view text, std::size_t& pos, bool& groupEnded) {
  std::string token;
  groupEnded = true;
  while (pos < text.size()) {
    // pos is advanced before the end test, so the text's last byte ends the token without joining
    // it, and groupEnded stays true.
    const char c = text[pos++];
    if (pos == text.size()) return token;
    // A backslash or comma means more tokens follow in the same group.
    if (c == '\\' || c == ',') {
      groupEnded = false;
      return token;
    }
    // "}" is consumed and ends the group.
    if (c == '}') return token;
    token += c;
  }
  return token;
}

}  // namespace vrx::report_syntax
