/*
 * Checks a report template's source without running it and lists its problems, each with the line
 * it starts on. Run walks the source once, handing '#' directives to Conditional, '<'
 * substitutions to Substitution and '{\' groups to Group; the two directive kinds pass their field
 * characters to Fields for width, digit and table-range checks. State carries across the walk: a
 * stack of open IF positions that ENDIF pops, the alignment, font and tab flags that group
 * keywords set and Text reads at the first text, and groupEnded_, which Token updates and Group
 * loops on.
 */
#include "report/template_check.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

#include "chart/catalogue.h"
#include "document/text_encoding.h"
#include "report/template_syntax.h"

namespace vrx {

namespace {

using report_syntax::Arg;
using report_syntax::Keyword;

constexpr int kMaxLevels = 9;
// A source full of faults gives this many problems and no more.
constexpr std::size_t kMaxProblems = 500;

bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

/// A numeric argument as a template should write it: digits with an optional
/// fraction.
bool IsPlainNumber(std::string_view s) {
  // "12", "1.5", ".5" and "5." pass; ".", "1.2.3", "-1" and "" do not.
  const std::size_t dot = s.find('.');
  if (dot == std::string_view::npos) return IsDigits(s);
  const std::string_view whole = s.substr(0, dot);
  const std::string_view fraction = s.substr(dot + 1);
  return (whole.empty() || IsDigits(whole)) && (fraction.empty() || IsDigits(fraction)) &&
         !(whole.empty() && fraction.empty());
}

class Checker {
 public:
  Checker(std::string_view source, ChartNameTest isChartName) : s_(source), isChartName_(std::move(isChartName)) {
    lines_.resize(source.size() + 1);
    int line = 1;
    for (std::size_t i = 0; i < source.size(); ++i) {
      lines_[i] = line;
      if (source[i] == '\n' || (source[i] == '\r' && (i + 1 >= source.size() || source[i + 1] != '\n'))) ++line;
    }
    lines_[source.size()] = line;
  }

  std::vector<TemplateProblem> Run();

 private:
  void Problem(std::size_t at, std::string message) {
    // Offsets past the end take the end's line. Once 500 problems are held, later ones are
    // dropped.
    if (problems_.size() < kMaxProblems) problems_.push_back({lines_[std::min(at, s_.size())], std::move(message)});
  }
  void Text(std::size_t at);
  void Conditional(std::size_t& pos);
  void Substitution(std::size_t& pos);
  void Group(std::size_t& pos);
  std::string Token(std::size_t& pos);
  void Fields(std::size_t at, char letter, std::string_view text, std::size_t start, bool condition);

  std::string_view s_;
  ChartNameTest isChartName_;
  std::vector<int> lines_;
  std::vector<TemplateProblem> problems_;
  std::vector<std::size_t> openConditions_;
  bool groupEnded_ = true;
  bool alignmentSet_ = false;
  bool fontSet_ = false;
  bool tabsSet_ = false;
  bool textSeen_ = false;
};

std::vector<TemplateProblem> Checker::Run() {
  std::size_t pos = 0;
  while (pos < s_.size()) {
    const std::size_t at = pos;
    const char c = s_[pos++];
    if (c == '\r' || c == '\n' || c == '\t') continue;
    if (c == '#') {
      Conditional(pos);
    } else if (c == '<') {
      Substitution(pos);
    } else if (c == '{') {
      // pos already points past the '{', so a "{\" that ends the source, with no keyword after it,
      // is caught here too.
      if (pos + 1 >= s_.size()) {
        Problem(at, "'{' at the end of the text");
        pos = s_.size();
      } else if (s_[pos] != '\\') {
        Problem(at, "stray '{' (a group starts with '{\\')");
        ++pos;
      } else {
        ++pos;
        Group(pos);
      }
    } else if (c != ' ') {
      Text(at);
    }
  }
  for (const std::size_t open : openConditions_) Problem(open, "IF without ENDIF");
  return std::move(problems_);
}

void Checker::Text(std::size_t at) {
  // Only the first text is checked, against what the template set before it.
  if (textSeen_) return;
  textSeen_ = true;
  std::string missing;
  const auto add = [&](bool set, std::string_view what) {
    if (set) return;
    if (!missing.empty()) missing += ", ";
    missing += what;
  };
  add(alignmentSet_, "alignment ({\\left}, {\\cent} or {\\rjust})");
  add(fontSet_, "font style ({\\norm}, {\\bold} or {\\ital})");
  add(tabsSet_, "tab stops ({\\tabs})");
  if (!missing.empty()) Problem(at, "text before the template sets its " + missing + ": the previous report's are used");
}

void Checker::Conditional(std::size_t& pos) {
  const std::size_t open = pos - 1;
  std::size_t end = std::string_view::npos;
  // The directive runs from its '#' to the next '#' or line break within kDirectiveLength
  // characters, and d keeps both ends: in "#IF A12#", d[4] is 'A' and the fields start at d[5].
  while (pos < s_.size() && pos - open < static_cast<std::size_t>(report_syntax::kDirectiveLength)) {
    const char c = s_[pos++];
    if (c == '#' || c == '\n') {
      end = pos;
      break;
    }
  }
  if (end == std::string_view::npos) {
    Problem(open, "stray '#' or a conditional directive without its closing '#' within 11 characters");
    return;
  }
  const std::string_view d = s_.substr(open, end - open);
  const auto has = [&](std::string_view w) { return d.find(w) != std::string_view::npos; };
  // ENDIF is tested first because it contains "IF"; each word is searched for anywhere in the
  // directive.
  if (has("ENDIF")) {
    if (openConditions_.empty()) Problem(open, "ENDIF without IF");
    else openConditions_.pop_back();
  } else if (has("ELSE")) {
    if (openConditions_.empty()) Problem(open, "ELSE without IF");
  } else if (has("IN") || has("IF")) {
    // The IF is pushed before anything else is checked, so even a faulty IF pairs with its ENDIF,
    // and every IF nested deeper than 9 is reported.
    openConditions_.push_back(open);
    if (openConditions_.size() > static_cast<std::size_t>(kMaxLevels)) {
      Problem(open, "more than 9 nested conditions");
    }
    if (d.size() <= 5) {
      Problem(open, "condition without its source letter and field");
      return;
    }
    const char letter = d[4];
    // Because these letters stop here, the H and M limits in Fields apply only to substitutions.
    if (letter == 'H' || letter == 'K' || letter == 'M' || letter < 'A' || letter > 'X') {
      Problem(open, std::string("condition letter '") + Cp1252ToUtf8(std::string_view(&d[4], 1)) + "' is never true");
      return;
    }
    // The closing '#' is cut off, so only the characters between the letter and it count as
    // fields.
    Fields(open, letter, d.substr(0, d.size() - 1), 5, true);
  } else {
    Problem(open, "conditional directive without IF, IN, ELSE or ENDIF");
  }
}

void Checker::Substitution(std::size_t& pos) {
  const std::size_t open = pos - 1;
  std::size_t end = std::string_view::npos;
  while (pos < s_.size() && pos - open < static_cast<std::size_t>(report_syntax::kDirectiveLength)) {
    const char c = s_[pos++];
    // The last character of the source is never tested as '>', so a substitution that ends the
    // source is reported as unclosed.
    if (pos == s_.size()) break;
    if (c == '>') {
      end = pos;
      break;
    }
  }
  if (end == std::string_view::npos) {
    Problem(open, "stray '<' or a substitution without its closing '>' within 11 characters");
    return;
  }
  // A substitution counts as text for the alignment, font and tab check, even a faulty one.
  Text(open);
  const std::string_view text = s_.substr(open, end - open);
  // "<>" has no letter; the size test below rejects it whatever letter stands in.
  const char letter = text.size() > 2 ? text[1] : '>';
  if (report_syntax::FieldLayout(letter).empty() || text.size() <= 2) {
    Problem(open, "'" + Cp1252ToUtf8(text) + "' is no substitution and is set as it stands");
    return;
  }
  if (letter == 'P') Problem(open, "portfolio values are not available to reports");
  Fields(open, letter, text.substr(0, text.size() - 1), 2, false);
}

void Checker::Fields(std::size_t at, char letter, std::string_view text, std::size_t start, bool condition) {
  const std::string_view layout =
      condition ? (report_syntax::IsTableLetter(letter) ? "22" : "2") : report_syntax::FieldLayout(letter);
  std::size_t width = 0;
  for (const char w : layout) width += static_cast<std::size_t>(w - '0');
  const std::string_view written = start < text.size() ? text.substr(start) : std::string_view{};
  if (written.size() != width) {
    Problem(at, "'" + Cp1252ToUtf8(text) + "' needs " + std::to_string(width) + " field characters after its letter");
    return;
  }
  for (const char c : written) {
    if (!((c >= '0' && c <= '9') || c == ' ' || c == '@')) {
      Problem(at, "'" + Cp1252ToUtf8(text) + "' has a field that is not a number");
      return;
    }
  }
  const report_syntax::Fields f = report_syntax::ReadFields(text, start, layout);
  if (f.columnOutOfRange) {
    Problem(at, "'" + Cp1252ToUtf8(text) + "' names a display column after '@' that is not one of 0-5");
    return;
  }
  // A field marked as a display column reads as -1, so it never exceeds a table limit.
  const auto v = [&](int i) { return f.column[static_cast<std::size_t>(i)] ? -1 : f.values[static_cast<std::size_t>(i)]; };
  // The largest index of each place, -1 for no limit below the field's own.
  int largestFirst = 99;
  int largestSecond = 99;
  switch (letter) {
    case 'A': largestFirst = 40; largestSecond = 24; break;
    case 'G': largestFirst = 40; largestSecond = 26; break;
    case 'N': largestFirst = 40; largestSecond = 98; break;
    case 'O': case 'S': largestFirst = 40; largestSecond = letter == 'S' ? 9 : 99; break;
    case 'T': largestFirst = 1; largestSecond = 24; break;
    case 'B': largestFirst = 20; break;
    case 'C': largestFirst = 14; break;
    // D allows fewer entries in a condition than in a substitution.
    case 'D': largestFirst = condition ? 8 : 17; break;
    case 'E': largestFirst = 49; break;
    case 'H': largestFirst = 25; break;
    case 'J': largestFirst = 49; break;
    case 'M': largestFirst = 5; largestSecond = 24; break;
    case 'P': largestFirst = 4; break;
    default: break;
  }
  // The second index is compared only when the layout's second field is two wide, as it always is
  // for a condition on a table letter.
  const bool two = layout.size() >= 2 && layout[1] == '2';
  if (v(0) > largestFirst || (two && v(1) > largestSecond)) {
    Problem(at, "'" + Cp1252ToUtf8(text) + "' reads beyond its table");
  }
}

std::string Checker::Token(std::size_t& pos) { return report_syntax::ReadGroupToken(s_, pos, groupEnded_); }

void Checker::Group(std::size_t& pos) {
  // Token updates groupEnded_, so one call checks every keyword of a group, including each
  // keyword's arguments.
  do {
    const std::size_t at = pos;
    const std::string token = Token(pos);
    const auto k = report_syntax::FindKeyword(token);
    const std::string name = Cp1252ToUtf8(token);
    if (!k) {
      Problem(at, "unknown keyword '" + name + "'");
      // continue goes to the loop's condition, so an unknown keyword ends the checking only if its
      // own token closed the group.
      continue;
    }
    switch (k->keyword) {
      case Keyword::Left: case Keyword::Centre: case Keyword::Right: alignmentSet_ = true; break;
      case Keyword::Bold: case Keyword::Italic: case Keyword::Normal: fontSet_ = true; break;
      case Keyword::Tabs: tabsSet_ = true; break;
      // A disclaimer sets its own alignment and font, so text after it lacks only tab stops.
      case Keyword::Disclaimer: alignmentSet_ = true; fontSet_ = true; break;
      default: break;
    }
    for (int i = 0; i < k->argCount; ++i) {
      if (groupEnded_) {
        Problem(at, "keyword '" + name + "' misses its arguments inside its group");
        // The engine reads them from the text that follows; so does the check.
      }
      const std::size_t argAt = pos;
      const std::string arg = Token(pos);
      const Arg kind = k->args[static_cast<std::size_t>(i)];
      if (kind == Arg::Text) {
        // Only a Chart keyword's text argument is checked, against the test handed to
        // CheckTemplate.
        if (k->keyword == Keyword::Chart && !isChartName_(arg)) {
          Problem(argAt, "chart '" + Cp1252ToUtf8(arg) + "' is not in the catalogue");
        }
        continue;
      }
      if (!IsPlainNumber(arg)) {
        Problem(argAt, "argument '" + Cp1252ToUtf8(arg) + "' of '" + name + "' is not a number");
        continue;
      }
      const double largest = kind == Arg::Length ? report_syntax::kLargestLength : report_syntax::kLargestLines;
      if (report_syntax::ArgumentNumber(arg, 1e300) > largest) {
        Problem(argAt, "argument '" + arg + "' of '" + name + "' is beyond " +
                           (kind == Arg::Length ? "62 inches" : "1000 lines"));
      }
    }
  } while (!groupEnded_);
}

}  // namespace

bool IsKnownChartName(std::string_view name) { return IsChartName(name); }

std::vector<TemplateProblem> CheckTemplate(std::string_view source, const ChartNameTest& isChartName) {
  // An empty test accepts every chart name, so templates can be checked without a catalogue.
  const ChartNameTest any = [](std::string_view) { return true; };
  Checker checker(source, isChartName ? isChartName : any);
  return checker.Run();
}

}  // namespace vrx
