/*
 * Turns the words of a command line into a `CliOptions` record, or into the error text of a
 * `ParseOutcome`, for a command-line tool that works on `.vrx` analysis files. `ParseArguments`
 * reads the command word first. It then walks the remaining words: options are looked up in the
 * `kOptions` table, checked against that command's bit in the table, and their values are stored
 * through `ApplyValue`; plain words become the action, the document or further files. After the
 * last word it checks what each command needs as a whole, such as exactly one analysis source or
 * exactly one output. The public parsers for numbers, dates, regions, countries and tax scale sets
 * are shared with the rest of the program. `UsageText` holds the help text that documents the same
 * rules.
 */
#include "cli/args.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <system_error>

#include "chart/catalogue.h"
#include "input/dialog.h"
#include "projection/maximise.h"
#include "sheet/sheet.h"

namespace vrx::cli {
namespace {

// Compares two words letter by letter after folding A-Z to a-z, so "QLD" equals "Qld"; a length
// mismatch returns false before any character is looked at.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // ASCII folding by hand: std::tolower would follow the process locale.
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // Only ASCII capitals are folded, so bytes of non-ASCII text must match exactly.
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Checks the tail of `text` case-insensitively, so "HOME.VRX" ends with ".vrx"; a text shorter
// than the suffix is refused before `substr` could be asked for a start before the beginning.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

/// A word as it may appear inside a one-line message: control characters become
/// '?' and very long words are cut, so that no input can break the line.
std::string Quoted(std::string_view word) {
  // At most this many bytes of the word are copied; for a 61-byte word the first 60 are shown and
  // "..." is added.
  constexpr std::size_t kMaxShown = 60;
  std::string out = "'";
  for (std::size_t i = 0; i < word.size() && i < kMaxShown; ++i) {
    // The cast to unsigned keeps bytes of 0x80 and above (such as parts of UTF-8 letters) above
    // 0x20, so they pass through; as a plain signed char they would be negative and turn into '?'.
    const auto c = static_cast<unsigned char>(word[i]);
    out += (c < 0x20 || c == 0x7f) ? '?' : word[i];
  }
  // The ellipsis appears only when something was really cut; a word of exactly 60 bytes is shown
  // whole.
  if (word.size() > kMaxShown) out += "...";
  out += "'";
  return out;
}

// One value per option. Each value is also the index of that option's row in `kOptions`, and
// `Count` is the number of rows, so the two lists must stay in the same order.
enum class Option {
  New, Json, Country, State, Sheet, Income, Set, Price, Value, Help, Output, Row, Column, Variable, Check, Ok, Tsv,
  Date, Get, Kind, Builtin, Buy, Maximise, Linear, MinCash, MaxLvr, MaxDsr, Progress, Vary, Template, Text, DumpObjects, Reports, List, ChartName, BankRate, Count
};

/// The commands an option goes with, one bit each.
using CommandSet = uint32_t;
// A `CommandSet` is 32 bits wide, and shifting 1 by 32 or more would be undefined, so every
// command's bit position must be below 32.
static_assert(static_cast<int>(Command::Count) <= 32, "a bit for every command");
// Builds the bit mask at compile time: each listed command sets the bit at its enum position, so
// `Commands({C::Tax, C::Duty})` holds two bits and a duplicate command changes nothing.
constexpr CommandSet Commands(std::initializer_list<Command> commands) {
  CommandSet set = 0;
  for (const Command c : commands) set |= CommandSet{1} << static_cast<int>(c);
  return set;
}
// All bits below `Command::Count` are set: with Count at n, (1 << n) - 1 holds bits 0 to n-1, one
// for each real command.
constexpr CommandSet kEveryCommand = (CommandSet{1} << static_cast<int>(Command::Count)) - 1;

// One row of the option table: the spelling matched against the typed name, whether a value must
// follow, and the commands that accept it.
struct OptionSpec {
  std::string_view name;
  bool takesValue;
  CommandSet appliesTo;
  // Tests the command's bit in `appliesTo`; for example, an option built with
  // `Commands({C::Edit})` applies to Edit and to nothing else.
  constexpr bool AppliesTo(Command c) const { return (appliesTo >> static_cast<int>(c)) & 1U; }
};

// Which option each command accepts. --help is accepted everywhere. --builtin goes
// with every command that reads the installation's files; settings and setup exist
// to read and write them, so it has no meaning there.
using C = Command;
// Indexed by `Option`: `FindOption` turns a row's position straight into the enum value, so a row
// that is inserted or moved here must be moved in the enum too. Names are matched exactly and
// case-sensitively, including the one short form "-o".
constexpr std::array<OptionSpec, static_cast<int>(Option::Count)> kOptions{{
    {"--new", false, Commands({C::Dump, C::Show, C::Dialog, C::Component, C::Wealth, C::Compare, C::Sweep, C::Report, C::Export, C::Chart})},
    {"--json", false, Commands({C::Dump, C::Wealth, C::Compare, C::Sweep})},
    {"--country", true, Commands({C::Dump, C::Show, C::Tax, C::Commission, C::New, C::Dialog, C::Setup, C::Wealth, C::Compare, C::Sweep, C::Report, C::Export, C::Chart})},
    {"--state", true, Commands({C::Dump, C::Show, C::Duty, C::LandTax, C::New, C::Dialog, C::Setup, C::Wealth, C::Compare, C::Sweep, C::Report, C::Export, C::Chart})},
    {"--sheet", true, Commands({C::Show, C::Edit, C::Export})},
    {"--income", true, Commands({C::Tax})},
    {"--set", true, Commands({C::Tax, C::Dialog, C::Settings})},
    {"--price", true, Commands({C::Duty, C::Commission})},
    {"--value", true, Commands({C::LandTax, C::Edit})},
    {"--help", false, kEveryCommand},
    {"-o", true, Commands({C::New, C::Edit, C::Dialog, C::Component, C::Wealth, C::Report, C::Export, C::Chart})},
    {"--row", true, Commands({C::Edit})},
    {"--column", true, Commands({C::Edit})},
    {"--variable", true, Commands({C::Dialog})},
    {"--check", true, Commands({C::Dialog})},
    {"--ok", false, Commands({C::Dialog})},
    {"--tsv", false, Commands({C::Show, C::Sweep})},
    {"--date", true, Commands({C::Dump, C::Show, C::New, C::Dialog, C::Component, C::Wealth, C::Compare, C::Sweep, C::Report, C::Export, C::Chart})},
    {"--get", true, Commands({C::Settings})},
    {"--kind", true, Commands({C::Component})},
    {"--builtin", false, Commands({C::Dump, C::Show, C::Tax, C::Duty, C::LandTax, C::Commission, C::New, C::Edit, C::Dialog, C::Component, C::Template, C::Wealth, C::Compare, C::Sweep, C::Report, C::Export, C::Chart})},
    {"--buy", true, Commands({C::Wealth})},
    {"--maximise", false, Commands({C::Wealth})},
    {"--linear", false, Commands({C::Wealth})},
    {"--min-cash", true, Commands({C::Wealth})},
    {"--max-lvr", true, Commands({C::Wealth})},
    {"--max-dsr", true, Commands({C::Wealth})},
    {"--progress", false, Commands({C::Wealth})},
    {"--vary", true, Commands({C::Sweep})},
    {"--template", true, Commands({C::Report})},
    {"--text", false, Commands({C::Report})},
    {"--dump-objects", false, Commands({C::Report, C::Chart})},
    {"--reports", true, Commands({C::Report})},
    {"--list", false, Commands({C::Report, C::Chart})},
    {"--chart", true, Commands({C::Chart})},
    {"--bank-rate", true, Commands({C::Report, C::Chart})},
}};

/// Options that a command takes again and again: the steps of `dialog`, the
/// assignments of `settings`, the purchases of `wealth`, the inputs of `sweep`.
bool IsRepeatable(Option option, Command command) {
  // Every other option is refused the second time it appears for that command. The `seen` flag is
  // still set for repeated options, and later checks use it.
  return (command == Command::Dialog && (option == Option::Set || option == Option::Check)) ||
         (command == Command::Settings && option == Option::Set) || (command == Command::Wealth && option == Option::Buy) ||
         (command == Command::Sweep && option == Option::Vary);
}

// The cells a command line names: a row and a column of the widest sheet, a cell of
// the largest dialog. Each sheet and dialog then checks its own.
constexpr int kLastRow = kLastSheetRow;
// Column numbers count from 0, so the last valid index is one below the number of value columns.
constexpr int kLastColumn = kValueColumns - 1;
// Dialog cells are also numbered from 0, up to one below the dialog's largest cell count.
constexpr int kLastDialogCell = kMaxDialogCells - 1;
/// The highest variable number.
constexpr int kLastVariable = 9999;

/// "0-24": the range of a whole number that an option takes, for its message.
std::string RangeText(int low, int high) { return std::to_string(low) + "-" + std::to_string(high); }

/// The earliest year --date takes: a purchase year must stay well above the year
/// indexes 1-40 that a year cell also accepts.
constexpr int kFirstDateYear = 1900;

// Linear search over the table by exact name; "-h" is not in the table because `ParseArguments`
// handles it before any lookup.
std::optional<Option> FindOption(std::string_view name) {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (kOptions[i].name == name) return static_cast<Option>(i);
  }
  return std::nullopt;
}

// Command words are matched exactly and case-sensitively, so "Dump" is an unknown command;
// `Command::Count` is never returned.
std::optional<Command> FindCommand(std::string_view word) {
  if (word == "dump") return Command::Dump;
  if (word == "show") return Command::Show;
  if (word == "tax") return Command::Tax;
  if (word == "duty") return Command::Duty;
  if (word == "landtax") return Command::LandTax;
  if (word == "commission") return Command::Commission;
  if (word == "new") return Command::New;
  if (word == "edit") return Command::Edit;
  if (word == "dialog") return Command::Dialog;
  if (word == "settings") return Command::Settings;
  if (word == "component") return Command::Component;
  if (word == "template") return Command::Template;
  if (word == "setup") return Command::Setup;
  if (word == "wealth") return Command::Wealth;
  if (word == "report") return Command::Report;
  if (word == "chart") return Command::Chart;
  if (word == "compare") return Command::Compare;
  if (word == "sweep") return Command::Sweep;
  if (word == "export") return Command::Export;
  if (word == "help") return Command::Help;
  return std::nullopt;
}

// Gives the word under which `FindCommand` knows each command, for use in error messages.
std::string_view CommandName(Command c) {
  switch (c) {
    case Command::Dump: return "dump";
    case Command::Show: return "show";
    case Command::Tax: return "tax";
    case Command::Duty: return "duty";
    case Command::LandTax: return "landtax";
    case Command::Commission: return "commission";
    case Command::New: return "new";
    case Command::Edit: return "edit";
    case Command::Dialog: return "dialog";
    case Command::Settings: return "settings";
    case Command::Component: return "component";
    case Command::Template: return "template";
    case Command::Setup: return "setup";
    case Command::Wealth: return "wealth";
    case Command::Report: return "report";
    case Command::Chart: return "chart";
    case Command::Compare: return "compare";
    case Command::Sweep: return "sweep";
    case Command::Export: return "export";
    // Help and the `Count` sentinel leave the switch and share the fallback name below.
    case Command::Help:
    case Command::Count: break;
  }
  return "help";
}

// Sheet names are matched case-insensitively; "wealth" selects `WealthBuilder`.
std::optional<SheetChoice> ParseSheet(std::string_view text) {
  if (EqualsIgnoringCase(text, "investment")) return SheetChoice::Investment;
  if (EqualsIgnoringCase(text, "homeloan")) return SheetChoice::HomeLoan;
  if (EqualsIgnoringCase(text, "linked")) return SheetChoice::Linked;
  if (EqualsIgnoringCase(text, "wealth")) return SheetChoice::WealthBuilder;
  return std::nullopt;
}

// These names are listed in the same order as the arrays in `ParseTaxSet`, so the message offers
// exactly the words that parser accepts for the given country.
std::string_view TaxSetNames(Country country) {
  return country == Country::USA ? "Single, Joint, Separate, Head, Other or Company"
                                 : "AU, NZ, Other, Super or Company";
}

/// A whole number within [low, high], written as plain digits.
std::optional<int> ParseIndex(std::string_view text, int low, int high) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Each failure gives nullopt: an empty text, no digits, a value too large for int
  // (`result_out_of_range`), trailing characters such as "12x" (where `end` stops at 'x'), or a
  // value outside [low, high].
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

/// SECTION/KEY: a section and a key name, neither empty, apart by one '/'. Whether
/// the program knows the key is for the command to say.
bool IsSettingName(std::string_view text) {
  // "Display/Units" passes. "/Units" fails because the slash is at 0, "Display/" fails because
  // nothing follows the slash, and "a/b/c" fails because of the second slash.
  const auto slash = text.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < text.size() &&
         text.find('/', slash + 1) == std::string_view::npos;
}

// Component kinds are matched case-insensitively, so "PRP" selects `Property`.
std::optional<ComponentChoice> ParseComponentKind(std::string_view text) {
  if (EqualsIgnoringCase(text, "prp")) return ComponentChoice::Property;
  if (EqualsIgnoringCase(text, "fin")) return ComponentChoice::Finance;
  if (EqualsIgnoringCase(text, "inv")) return ComponentChoice::Investor;
  return std::nullopt;
}

// "save" is accepted for both commands that take an action; "load" only for component and "delete"
// only for template, so "template load" gives nullopt and the caller reports an unknown action.
std::optional<Action> ParseAction(std::string_view word, Command command) {
  if (word == "save") return Action::Save;
  if (word == "load" && command == Command::Component) return Action::Load;
  if (word == "delete" && command == Command::Template) return Action::Delete;
  return std::nullopt;
}

/// Stores the value of one option; returns the error text, empty when it was fine.
std::string ApplyValue(Option option, std::string_view value, CliOptions& options, std::string_view& setName) {
  switch (option) {
    case Option::Country:
      // A country given explicitly also sets `countryGiven`, which the tax and setup checks in
      // `ParseArguments` use to tell it apart from the default.
      if (auto c = ParseCountry(value)) {
        options.country = *c;
        options.countryGiven = true;
        return {};
      }
      return "unknown country " + Quoted(value) + " (AU, NZ or US)";
    case Option::State:
      if (auto r = ParseRegion(value)) {
        options.region = *r;
        return {};
      }
      return "unknown state " + Quoted(value) + " (Qld, NSW, Vic, SA, WA, NT, Tas, ACT, NZ, Other or a code 0-9)";
    case Option::Sheet:
      if (auto s = ParseSheet(value)) {
        options.sheet = *s;
        options.sheetGiven = true;
        return {};
      }
      return "unknown sheet " + Quoted(value) + " (investment, homeloan, linked or wealth)";
    case Option::Income:
      if (auto x = ParseNumber(value)) {
        options.income = *x;
        return {};
      }
      return "--income needs a number, not " + Quoted(value);
    case Option::Output:
      // An empty file name is possible through the "-o=" form; a separate word after "-o" can
      // never be empty in practice, since an empty word does not start with "--" and is taken as
      // the value.
      if (value.empty()) return "-o needs a file name";
      options.outputPath = std::string(value);
      return {};
    case Option::Row:
      // Rows are checked only against the widest sheet's range here; a row outside the chosen
      // sheet is left for the sheet to refuse.
      if (auto r = ParseIndex(value, 0, kLastRow)) {
        options.row = *r;
        return {};
      }
      return "--row needs a row number " + RangeText(0, kLastRow) + ", not " + Quoted(value);
    case Option::Column:
      if (auto c = ParseIndex(value, 0, kLastColumn)) {
        options.column = *c;
        return {};
      }
      return "--column needs a column number " + RangeText(0, kLastColumn) + ", not " + Quoted(value);
    case Option::Date:
      // `ParseDate` also enforces the lower year limit and the real length of each month.
      if (auto date = ParseDate(value)) {
        options.date = *date;
        return {};
      }
      return "--date needs a day as YYYY-MM-DD from " + std::to_string(kFirstDateYear) + " on, not " + Quoted(value);
    case Option::Value:
      // The text typed into a cell is parsed as the cell parses it, later.
      if (options.command == Command::Edit) {
        options.valueText = std::string(value);
        return {};
      }
      [[fallthrough]];
    case Option::Price:
      // Prices and land values are amounts of money: a negative one is a typing slip.
      if (auto x = ParseNumber(value); x && *x >= 0) {
        options.amount = *x;
        return {};
      }
      // The same code serves `--price` and `--value` (landtax), so the option name in the message
      // is chosen from the option.
      return std::string(option == Option::Price ? "--price" : "--value") + " needs an amount of 0 or more, not " +
             Quoted(value);
    case Option::Get:
      if (!IsSettingName(value)) return "--get needs SECTION/KEY, not " + Quoted(value);
      options.settingKey = std::string(value);
      return {};
    case Option::Kind:
      if (auto kind = ParseComponentKind(value)) {
        options.componentKind = *kind;
        return {};
      }
      return "unknown component kind " + Quoted(value) + " (prp, fin or inv)";
    case Option::Set:
      // The whole "SECTION/KEY=VALUE" text is stored. Only the part before the first '=' is
      // checked, so "a/b=c=d" has the name "a/b" and the value "c=d".
      if (options.command == Command::Settings) {
        // SECTION/KEY=VALUE: the value may itself hold '=' and may be empty.
        const auto equals = value.find('=');
        if (equals == std::string_view::npos || !IsSettingName(value.substr(0, equals))) {
          return "--set needs SECTION/KEY=VALUE, not " + Quoted(value);
        }
        options.settingAssignments.emplace_back(value);
        return {};
      }
      if (options.command == Command::Dialog) {
        // CELL=TEXT: the text may itself hold '=' and may be empty.
        const auto equals = value.find('=');
        // Without an '=' the cell is nullopt, and the error below fires before `equals + 1` could
        // be used.
        const auto cell = equals == std::string_view::npos ? std::nullopt
                                                           : ParseIndex(value.substr(0, equals), 0, kLastDialogCell);
        if (!cell) {
          return "--set needs CELL=TEXT with a cell number " + RangeText(0, kLastDialogCell) + ", not " + Quoted(value);
        }
        // For "3=x=y" the step types "x=y" into cell 3; "3=" types an empty text. Steps keep the
        // order in which they were typed.
        options.dialogSteps.push_back({DialogStep::Kind::Type, *cell, std::string(value.substr(equals + 1))});
        return {};
      }
      // Resolved once the country is known, whatever the order of the options.
      setName = value;
      return {};
    case Option::Check:
      if (auto cell = ParseIndex(value, 0, kLastDialogCell)) {
        // A check step carries no text; only the cell to click is stored, in command-line order
        // alongside the typing steps.
        options.dialogSteps.push_back({DialogStep::Kind::Check, *cell, {}});
        return {};
      }
      return "--check needs a cell number " + RangeText(0, kLastDialogCell) + ", not " + Quoted(value);
    case Option::Variable:
      // Dialog numbers start at 1, unlike cells and rows, so "0" is refused.
      if (auto number = ParseIndex(value, 1, kLastVariable)) {
        options.variable = *number;
        return {};
      }
      return "--variable needs a dialog number " + RangeText(1, kLastVariable) + ", not " + Quoted(value);
    case Option::Buy: {
      // Y=K: a year 1-40 and a count 0-98, the most the search itself buys.
      const auto equals = value.find('=');
      // Both halves must parse; with no '=' both stay nullopt and one message covers every shape
      // of mistake.
      const auto year = equals == std::string_view::npos ? std::nullopt : ParseIndex(value.substr(0, equals), 1, kLastYear);
      const auto count = equals == std::string_view::npos ? std::nullopt
                                                          : ParseIndex(value.substr(equals + 1), 0, kMostBoughtInAYear);
      if (!year || !count) {
        return "--buy needs YEAR=COUNT with a year " + RangeText(1, kLastYear) + " and a count " +
               RangeText(0, kMostBoughtInAYear) + ", not " + Quoted(value);
      }
      // Repeats are appended as they come; two `--buy` options naming the same year are both kept
      // here.
      options.wealthBuys.emplace_back(*year, *count);
      return {};
    }
    case Option::Vary: {
      // NAME=FROM:TO:STEP; whether the range can be swept is checked with all of them.
      const auto equals = value.find('=');
      // The name before '=' must be one of the sweep inputs that `FindSweepInput` knows; the list
      // of names for the message comes from `SweepInputNames`.
      const auto input = equals == std::string_view::npos ? std::nullopt : FindSweepInput(value.substr(0, equals));
      if (!input) {
        return "--vary needs NAME=FROM:TO:STEP with NAME " + SweepInputNames() + ", not " + Quoted(value);
      }
      const std::string_view range = value.substr(equals + 1);
      const auto firstColon = range.find(':');
      // Without a first colon there is no second one to look for. For "1:5:0.5" the colons are at
      // 1 and 3, which yields from 1, to 5 and step 0.5.
      const auto secondColon = firstColon == std::string_view::npos ? firstColon : range.find(':', firstColon + 1);
      std::optional<double> from, to, step;
      // With fewer than two colons all three numbers stay unset. With extra colons, as in
      // "1:2:3:4", the step text "3:4" fails to parse, so both shapes end in the error below.
      if (secondColon != std::string_view::npos) {
        from = ParseNumber(range.substr(0, firstColon));
        to = ParseNumber(range.substr(firstColon + 1, secondColon - firstColon - 1));
        step = ParseNumber(range.substr(secondColon + 1));
      }
      if (!from || !to || !step) return "--vary needs NAME=FROM:TO:STEP with three numbers, not " + Quoted(value);
      // Each `--vary` adds one axis; how many axes there may be and whether the ranges make sense
      // is judged later by `SweepAxesProblem`.
      options.sweepAxes.push_back(SweepAxis{*input, *from, *to, *step});
      return {};
    }
    case Option::MinCash:
    case Option::MaxLvr:
    case Option::MaxDsr: {
      const auto x = ParseNumber(value);
      const char* name = option == Option::MinCash ? "--min-cash" : option == Option::MaxLvr ? "--max-lvr" : "--max-dsr";
      if (!x) return std::string(name) + " needs a number, not " + Quoted(value);
      (option == Option::MinCash ? options.minCash : option == Option::MaxLvr ? options.maxLvr : options.maxDsr) = *x;
      return {};
    }
    case Option::Template:
      // The name goes to the engine as typed; an empty one is refused with the others.
      options.reportTemplate = std::string(value);
      options.templateGiven = true;
      return {};
    case Option::ChartName:
      // Checked against the catalogue once the whole line is read.
      options.chartName = std::string(value);
      options.chartGiven = true;
      return {};
    case Option::BankRate: {
      const auto rate = ParseNumber(value);
      // Both ends are inclusive, so 0 and 100 are accepted and 100.5 or -1 are refused.
      if (!rate || *rate < 0 || *rate > 100) return "--bank-rate needs a rate of 0 to 100 percent, not " + Quoted(value);
      options.bankRate = *rate;
      return {};
    }
    case Option::Reports:
      // Only reachable through "--reports=", the one way to give an empty value.
      if (value.empty()) return "--reports needs a folder";
      options.reportsFolder = std::string(value);
      return {};
    // Options that take no value never reach this function; `ParseArguments` sets their flags
    // itself. They are listed so that the switch covers every enum value.
    case Option::New:
    case Option::Json:
    case Option::Help:
    case Option::Ok:
    case Option::Tsv:
    case Option::Builtin:
    case Option::Maximise:
    case Option::Linear:
    case Option::Progress:
    case Option::Text:
    case Option::DumpObjects:
    case Option::List:
    case Option::Count:
      break;
  }
  return {};
}

// An outcome with default options and only the error text set; callers return it at once, which
// discards any options parsed so far.
ParseOutcome Failure(std::string text) {
  ParseOutcome out;
  out.error = std::move(text);
  return out;
}

}  // namespace

// Accepts decimal or scientific notation such as "1e3". `from_chars` gives no leading '+' and no
// spaces, and the whole text must be used. "inf" and "nan" parse, but `isfinite` turns them away,
// so every returned value is finite.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (text.empty() || ec != std::errc{} || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Checks digits by hand instead of using `from_chars`, so signs and spaces can never take a
// digit's place; four year digits cap the year at 9999.
std::optional<CalendarDate> ParseDate(std::string_view text) {
  // Exactly YYYY-MM-DD: digits where digits belong, dashes at 4 and 7.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // Reads `count` digits from position `first`; any non-digit gives nullopt, so "2024-1a-05" fails
  // on the month.
  auto number = [text](std::size_t first, std::size_t count) -> std::optional<int> {
    int value = 0;
    for (std::size_t i = first; i < first + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto year = number(0, 4);
  const auto month = number(5, 2);
  const auto day = number(8, 2);
  // Months run from 1 to 12 and days from 1; the upper day limit depends on the month and is
  // checked next.
  if (!year || !month || !day || *year < kFirstDateYear || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
  static constexpr std::array<int, 12> kDaysInMonth{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2024 and 2000 are leap years, and 1900 is not, because it is divisible by 100
  // and not by 400.
  const bool leapYear = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
  // February of a leap year allows 29; otherwise the month's entry in the table is used, so
  // "2023-02-29" and "2024-04-31" are refused.
  const int lastDay = *month == 2 && leapYear ? 29 : kDaysInMonth[static_cast<std::size_t>(*month - 1)];
  if (*day > lastDay) return std::nullopt;
  return CalendarDate{*year, *month, *day};
}

// A single digit is taken as the region's code before any name is compared, so "3" never reaches
// the name loop.
std::optional<Region> ParseRegion(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return static_cast<Region>(text[0] - '0');
  for (int code = 0; code < kRegionCount; ++code) {
    const auto region = static_cast<Region>(code);
    // Names are compared case-insensitively against `RegionName` for each code from 0 up to
    // `kRegionCount`, and the first match wins.
    if (EqualsIgnoringCase(text, RegionName(region))) return region;
  }
  return std::nullopt;
}

// Two-letter codes only, case-insensitive; "US" selects `Country::USA`.
std::optional<Country> ParseCountry(std::string_view text) {
  if (EqualsIgnoringCase(text, "AU")) return Country::Australia;
  if (EqualsIgnoringCase(text, "NZ")) return Country::NewZealand;
  if (EqualsIgnoringCase(text, "US")) return Country::USA;
  return std::nullopt;
}

// Returns the position of the name in the chosen country's list. For example, "Other" gives 2 for
// Australia or New Zealand but 4 for the USA, so the index is meaningful only together with the
// country.
std::optional<int> ParseTaxSet(std::string_view text, Country country) {
  static constexpr std::array<std::string_view, 5> kAustraliaNewZealand{"AU", "NZ", "Other", "Super", "Company"};
  static constexpr std::array<std::string_view, 6> kUsa{"Single", "Joint", "Separate", "Head", "Other", "Company"};
  auto find = [text](const auto& names) -> std::optional<int> {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (EqualsIgnoringCase(text, names[i])) return static_cast<int>(i);
    }
    return std::nullopt;
  };
  // Australia and New Zealand share one list; every country other than the USA uses it.
  return country == Country::USA ? find(kUsa) : find(kAustraliaNewZealand);
}

// Reads the command word, then every following word in order, then checks each command's whole
// requirements. The first problem found ends parsing with its message. A default outcome with no
// error is returned for --help or -h, and callers can treat that as a request for help.
ParseOutcome ParseArguments(std::span<const std::string_view> words) {
  if (words.empty()) return Failure("no command given (try --help)");
  // Help as the first word is accepted before any command lookup, so "--help" alone never counts
  // as an unknown command.
  if (words[0] == "--help" || words[0] == "-h") return {};

  const auto command = FindCommand(words[0]);
  if (!command) {
    // A first word that looks like an option gets its own message, since options are only
    // understood after the command.
    if (words[0].starts_with("-")) return Failure("the command comes first (try --help)");
    return Failure("unknown command " + Quoted(words[0]) + " (try --help)");
  }

  ParseOutcome out;
  CliOptions& options = out.options;
  options.command = *command;
  // The help command ignores every further word; it returns with only its command set.
  if (*command == Command::Help) return out;

  // One flag per option, set on first use. It is used to refuse repeats and, after the loop, to
  // tell whether an option was typed at all when its stored value alone could not show it.
  std::array<bool, static_cast<int>(Option::Count)> seen{};
  // Holds the tax-set `--set` text until the loop ends, because `--country` may follow it on the
  // line.
  std::string_view setName;
  bool setGiven = false;
  bool incomeGiven = false;
  // Tracks whether `--price` or `--value` appeared, since a stored amount of 0 cannot be told
  // apart from no amount.
  bool amountGiven = false;

  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string_view word = words[i];
    // "-h" anywhere after the command gives help at once; words after it are not looked at.
    if (word == "-h") return ParseOutcome{};
    // A lone "-" is not an option; it falls through to the plain-word handling below.
    if (word.starts_with("-") && word.size() > 1) {
      const auto equals = word.find('=');
      // With no '=' the `substr` runs to the end, so the whole word is the option name; for
      // "--price=500000" the name is "--price".
      const std::string_view name = word.substr(0, equals);
      const auto option = FindOption(name);
      if (!option) return Failure("unknown option " + Quoted(name));
      const OptionSpec& optionSpec = kOptions[static_cast<int>(*option)];
      // Help is answered before the command check, even though `kEveryCommand` would also allow
      // it.
      if (*option == Option::Help) return ParseOutcome{};
      if (!optionSpec.AppliesTo(*command)) {
        return Failure("option " + std::string(name) + " does not apply to " + std::string(CommandName(*command)));
      }
      // The repeat check comes after the applies-to check, so an option that does not apply to the
      // command is reported as such even on its second use.
      if (seen[static_cast<int>(*option)] && !IsRepeatable(*option, *command)) {
        return Failure("option " + std::string(name) + " given twice");
      }
      seen[static_cast<int>(*option)] = true;

      if (!optionSpec.takesValue) {
        // A flag written as "--tsv=1" is refused, not silently read as on.
        if (equals != std::string_view::npos) return Failure("option " + std::string(name) + " takes no value");
        if (*option == Option::New) {
          options.newAnalysis = true;
          // In compare, `--new` adds an entry at its place among the `.vrx` files, so "compare
          // a.vrx --new" puts the new analysis second.
          if (*command == Command::Compare) options.comparedAnalyses.push_back({true, {}});
        }
        if (*option == Option::Json) options.dumpFormat = DumpFormat::Json;
        if (*option == Option::Ok) options.dialogOk = true;
        if (*option == Option::Tsv) options.tabSeparated = true;
        if (*option == Option::Builtin) options.builtIn = true;
        if (*option == Option::Maximise) options.maximise = true;
        if (*option == Option::Linear) options.linearSearch = true;
        if (*option == Option::Progress) options.showProgress = true;
        if (*option == Option::Text) options.reportText = true;
        if (*option == Option::DumpObjects) options.reportDumpObjects = true;
        if (*option == Option::List) options.listReports = true;
        continue;
      }
      std::string_view value;
      if (equals != std::string_view::npos) {
        value = word.substr(equals + 1);
      } else if (i + 1 < words.size() && !words[i + 1].starts_with("--")) {
        value = words[++i];
      } else {
        return Failure("option " + std::string(name) + " needs a value");
      }
      // These flags are set before `ApplyValue` runs, but a failing value ends parsing anyway, so
      // they only matter for values that were accepted.
      if (*option == Option::Set) setGiven = true;
      if (*option == Option::Income) incomeGiven = true;
      if (*option == Option::Price || *option == Option::Value) amountGiven = true;
      // The first bad value ends parsing with the message that `ApplyValue` built.
      if (auto error = ApplyValue(*option, value, options, setName); !error.empty()) return Failure(error);
      continue;
    }

    // component and template: the first plain word says what they do.
    if ((*command == Command::Component || *command == Command::Template) && options.action == Action::None) {
      // The first plain word of component or template must be the action; after that
      // `options.action` is set and later words go on to the branches below.
      const auto action = ParseAction(word, *command);
      if (!action) {
        return Failure("unknown action " + Quoted(word) + " of " + std::string(CommandName(*command)) +
                       (*command == Command::Component ? " (save or load)" : " (save or delete)"));
      }
      options.action = *action;
      continue;
    }
    // component load: after the document, the component file, of any name.
    if (options.action == Action::Load && !options.documentPath.empty() && options.componentPath.empty()) {
      // This word is taken without a `.vrx` check, and only after the document has been read, so
      // for "component load a.vrx b.prp" the first file is the document and the second the
      // component.
      options.componentPath = std::string(word);
      continue;
    }

    // compare: every .vrx file is one more analysis.
    if (*command == Command::Compare) {
      if (!EndsWithIgnoringCase(word, ".vrx")) return Failure("unexpected argument " + Quoted(word));
      options.comparedAnalyses.push_back({false, std::string(word)});
      continue;
    }

    // A plain word: the document of dump, show, edit, dialog, wealth, sweep, report,
    // export, component or template.
    const bool takesDocument = (*command == Command::Component || *command == Command::Template)
                                   ? options.action != Action::Delete
                                   : *command == Command::Dump || *command == Command::Show ||
                                         *command == Command::Edit || *command == Command::Dialog ||
                                         *command == Command::Wealth || *command == Command::Sweep ||
                                         *command == Command::Report || *command == Command::Export ||
                                         *command == Command::Chart;
    // Only one document per command line, and it must end in ".vrx" in any letter case; template
    // delete and commands without a document refuse every plain word.
    if (!takesDocument || !options.documentPath.empty() || !EndsWithIgnoringCase(word, ".vrx")) {
      return Failure("unexpected argument " + Quoted(word));
    }
    options.documentPath = std::string(word);
  }

  // These commands need exactly one source: `--new` or a `.vrx` file, not both and not neither.
  if (*command == Command::Dump || *command == Command::Show || *command == Command::Dialog ||
      *command == Command::Wealth || *command == Command::Sweep || *command == Command::Export) {
    const std::string name(CommandName(*command));
    if (options.newAnalysis && !options.documentPath.empty()) {
      return Failure(name + " takes either --new or a .vrx file, not both");
    }
    if (!options.newAnalysis && options.documentPath.empty()) {
      return Failure(name + " needs an analysis: --new or a .vrx file");
    }
  }
  if (*command == Command::Report) {
    if (options.listReports) {
      // `--list` only names the archive's templates, so an analysis, template, output or bank rate
      // is refused; `--reports` remains allowed. Bank rate is tested through `seen` because its
      // stored value may hold a default.
      if (options.newAnalysis || !options.documentPath.empty() || options.templateGiven || options.reportText ||
          options.reportDumpObjects || !options.outputPath.empty() || seen[static_cast<int>(Option::BankRate)]) {
        return Failure("report --list takes no analysis, template, output or bank rate");
      }
    } else {
      if (options.newAnalysis && !options.documentPath.empty()) {
        return Failure("report takes either --new or a .vrx file, not both");
      }
      if (!options.newAnalysis && options.documentPath.empty()) {
        return Failure("report needs an analysis: --new or a .vrx file");
      }
      // This also catches "--template=", which set `templateGiven` but left the name empty.
      if (options.reportTemplate.empty()) return Failure("report needs --template NAME");
      // Exactly one output: for example, `--text` together with "-o r.pdf" counts 2 and is
      // refused, and no output at all counts 0.
      const int outputs = (options.reportText ? 1 : 0) + (options.reportDumpObjects ? 1 : 0) + (options.outputPath.empty() ? 0 : 1);
      if (outputs != 1) return Failure("report needs one of --text, --dump-objects and -o FILE.pdf");
    }
  }
  if (*command == Command::Chart) {
    if (options.listReports) {
      // `chart --list` refuses every other option that chart takes.
      if (options.newAnalysis || !options.documentPath.empty() || options.chartGiven || options.reportDumpObjects ||
          !options.outputPath.empty() || seen[static_cast<int>(Option::BankRate)] ||
          seen[static_cast<int>(Option::Country)] || seen[static_cast<int>(Option::State)] ||
          seen[static_cast<int>(Option::Date)] || options.builtIn) {
        return Failure("chart --list takes no other option");
      }
    } else {
      if (options.newAnalysis && !options.documentPath.empty()) {
        return Failure("chart takes either --new or a .vrx file, not both");
      }
      if (!options.newAnalysis && options.documentPath.empty()) {
        return Failure("chart needs an analysis: --new or a .vrx file");
      }
      if (!options.chartGiven) return Failure("chart needs --chart NAME");
      // The chart name was stored without a check while reading; it is compared with the catalogue
      // only now, once `--list` has been ruled out.
      if (!IsChartName(options.chartName)) {
        return Failure("unknown chart " + Quoted(options.chartName) + " (chart --list names them)");
      }
      // Equal sides mean both `--dump-objects` and `-o` were given, or neither was; either way the
      // count is not exactly one.
      if (options.reportDumpObjects == !options.outputPath.empty()) {
        return Failure("chart needs one of --dump-objects and -o FILE.pdf");
      }
    }
  }
  // New has no document to fall back to, so it must have an output file.
  if (*command == Command::New && options.outputPath.empty()) return Failure("new needs -o FILE");
  if (*command == Command::Export && options.outputPath.empty()) return Failure("export needs -o FILE (- for stdout)");
  // Compare counts both `.vrx` files and the one possible `--new` entry, so "compare a.vrx --new"
  // is enough.
  if (*command == Command::Compare && options.comparedAnalyses.size() < 2) {
    return Failure("compare needs two analyses or more: .vrx files, and --new for a new one");
  }
  if (*command == Command::Sweep) {
    if (options.sweepAxes.empty()) return Failure("sweep needs --vary NAME=FROM:TO:STEP");
    if (options.dumpFormat == DumpFormat::Json && options.tabSeparated) {
      return Failure("sweep takes either --json or --tsv, not both");
    }
    // The axes are judged together only now, since each `--vary` was parsed alone; any message
    // from `SweepAxesProblem` is passed on unchanged.
    if (auto problem = SweepAxesProblem(options.sweepAxes); !problem.empty()) return Failure(problem);
  }
  if (*command == Command::Wealth && !options.maximise) {
    // These options tune only the search, so without `--maximise` the first of them that was
    // typed, in this list's order, is reported.
    for (const Option searchOption : {Option::Linear, Option::MinCash, Option::MaxLvr, Option::MaxDsr, Option::Progress}) {
      if (seen[static_cast<int>(searchOption)]) {
        return Failure("option " + std::string(kOptions[static_cast<int>(searchOption)].name) + " needs --maximise");
      }
    }
  }
  // Settings reads one value or writes a set of values; giving both forms at once is refused, and
  // giving neither is left to the command.
  if (*command == Command::Settings && !options.settingKey.empty() && !options.settingAssignments.empty()) {
    return Failure("settings takes either --get or --set, not both");
  }
  if (*command == Command::Component) {
    // The action and kind checks come first, so "component --kind prp" reports the missing action
    // before anything else.
    if (options.action == Action::None) return Failure("component needs save or load");
    if (!seen[static_cast<int>(Option::Kind)]) return Failure("component needs --kind prp|fin|inv");
    if (options.action == Action::Save) {
      if (options.newAnalysis && !options.documentPath.empty()) {
        return Failure("component save takes either --new or a .vrx file, not both");
      }
      if (!options.newAnalysis && options.documentPath.empty()) {
        return Failure("component save needs an analysis: --new or a .vrx file");
      }
      if (options.outputPath.empty()) return Failure("component save needs -o FILE");
    } else {
      // Load needs an existing document to read the component into, so `--new` is refused
      // outright.
      if (options.newAnalysis) return Failure("component load needs a .vrx file, not --new");
      if (options.documentPath.empty()) return Failure("component load needs a .vrx file");
      if (options.componentPath.empty()) return Failure("component load needs a component file");
    }
  }
  if (*command == Command::Template) {
    if (options.action == Action::None) return Failure("template needs save or delete");
    // Template delete needs no document; only save does.
    if (options.action == Action::Save && options.documentPath.empty()) {
      return Failure("template save needs a .vrx file");
    }
  }
  // `seen` is used because `options.variable` holds no marker of its own for "not given".
  if (*command == Command::Dialog && !seen[static_cast<int>(Option::Variable)]) {
    return Failure("dialog needs --variable");
  }
  // Every edit field is required; they are checked in this order, so the first missing one is the
  // one reported.
  if (*command == Command::Edit) {
    if (options.documentPath.empty()) return Failure("edit needs a .vrx file");
    if (!seen[static_cast<int>(Option::Sheet)]) return Failure("edit needs --sheet");
    if (!seen[static_cast<int>(Option::Row)]) return Failure("edit needs --row");
    if (!seen[static_cast<int>(Option::Column)]) return Failure("edit needs --column");
    if (!seen[static_cast<int>(Option::Value)]) return Failure("edit needs --value");
  }
  if (*command == Command::Duty || *command == Command::LandTax) {
    const std::string name(CommandName(*command));
    // Without --state the installation's default duty region applies; the program's
    // own tables have none to offer.
    if (!options.region && options.builtIn) return Failure(name + " needs --state");
    // Without `--builtin`, the state may come from the installation, so only the amount is
    // required here.
    if (!amountGiven) return Failure(name + (*command == Command::Duty ? " needs --price" : " needs --value"));
  }
  if (*command == Command::Commission && !amountGiven) return Failure("commission needs --price");
  if (*command == Command::Tax) {
    if (!incomeGiven) return Failure("tax needs --income");
    // With no country on the line and the installation in use, the set name stays as typed in
    // `taxSetName` instead of being checked against `options.country`'s default. Otherwise, for
    // example with "--set joint --country US", it resolves to index 1 in the USA list.
    if (setGiven && !options.countryGiven && !options.builtIn) {
      options.taxSetName = std::string(setName);
    } else if (setGiven) {
      options.taxSet = ParseTaxSet(setName, options.country);
      if (!options.taxSet) return Failure(UnknownTaxSetText(setName, options.country));
    }
  }
  // The table lets `--builtin` go with template, because save reads the installation; whether the
  // action is delete is known only after all words, so it is refused here.
  if (*command == Command::Template && options.action == Action::Delete && options.builtIn) {
    return Failure("option --builtin does not apply to template delete");
  }
  if (*command == Command::Setup) {
    if (!options.countryGiven) return Failure("setup needs --country AU|NZ|US");
    // A state is only meaningful for Australia in setup; for example, "setup --country NZ --state
    // NZ" is refused even though "NZ" is a valid region name.
    if (options.region && options.country != Country::Australia) {
      return Failure("setup takes --state for Australia only");
    }
    // Relies on the Australian states coming at or before `Region::ACT` in the enum's order, so
    // "NZ", "Other" or a higher code is refused.
    if (options.region && static_cast<int>(*options.region) > static_cast<int>(Region::ACT)) {
      return Failure("setup --state needs an Australian state (Qld, NSW, Vic, SA, WA, NT, Tas or ACT)");
    }
  }
  // No check failed: the outcome carries the options with no error text.
  return out;
}

// Quotes the typed word safely and lists the names that `ParseTaxSet` would accept for that
// country.
std::string UnknownTaxSetText(std::string_view text, Country country) {
  return "unknown tax scale set " + Quoted(text) + " (" + std::string(TaxSetNames(country)) + ")";
}

// A view of a string literal, so it stays valid for the whole run of the program. It describes the
// same option rules that `kOptions` and the checks in `ParseArguments` enforce.
std::string_view UsageText() {
  return "usage: vrx-cli COMMAND [OPTIONS]\n"
         "\n"
         "commands:\n"
         "  new [--country C] [--state S] [--date D] -o FILE\n"
         "                               writes a new, recalculated analysis\n"
         "  dump ANALYSIS [--json] [--date D]\n"
         "                               every table of the recalculated analysis, full precision\n"
         "  show ANALYSIS [--sheet investment|homeloan|linked|wealth] [--tsv] [--date D]\n"
         "                               a sheet as the window shows it (without --sheet the\n"
         "                               analysis's own sheet); --tsv: as Copy puts it on the\n"
         "                               clipboard, tab-separated with CR LF line ends\n"
         "  edit FILE --sheet S --row R --column C --value TEXT [-o OUT]\n"
         "                               types TEXT into a cell, recalculates and saves\n"
         "  dialog ANALYSIS --variable N [--set CELL=TEXT ...] [--check CELL ...] [--ok] [-o OUT]\n"
         "         [--date D]\n"
         "                               opens input dialog N without a window, types each TEXT\n"
         "                               into its cell and clicks each check box in the order\n"
         "                               given, and lists the cells before and after; --ok\n"
         "                               applies them and saves into OUT, or into the .vrx file\n"
         "                               itself when it changed. Without --ok nothing is written.\n"
         "  settings [--get SECTION/KEY | --set SECTION/KEY=VALUE ...]\n"
         "                               every preference as SECTION/KEY=VALUE with the value in\n"
         "                               force; --get: one value alone; --set: writes them all,\n"
         "                               or none when one is unknown or would not be kept\n"
         "  component save ANALYSIS --kind prp|fin|inv -o OUT [--date D]\n"
         "                               writes the property, finance or investor component\n"
         "  component load FILE COMPONENT --kind prp|fin|inv [-o OUT]\n"
         "                               reads a component file into the analysis, recalculates\n"
         "                               and saves to OUT, or to FILE itself\n"
         "  template save FILE           makes the analysis the template of new analyses and\n"
         "                               prints the template's path\n"
         "  template delete              removes the installation's settings file and template,\n"
         "                               printing the path of each one removed\n"
         "  setup --country AU|NZ|US [--state S]\n"
         "                               sets the installation up for a country (and for\n"
         "                               Australia a state, Qld by default): writes the\n"
         "                               settings file with the country's tables, the country's\n"
         "                               cash summary and currency into the preferences, removes\n"
         "                               the default template, and prints the settings file's path\n"
         "  wealth ANALYSIS [--buy Y=K ...] [--maximise [--linear] [--min-cash X] [--max-lvr P]\n"
         "         [--max-dsr P] [--progress]] [--json] [-o OUT] [--date D]\n"
         "                               the Wealth Builder year by year: bought, held, LVR %,\n"
         "                               debt service ratio %, cash savings and net worth, then\n"
         "                               the portfolio's rate of return. --buy: K properties\n"
         "                               bought in year Y (1-40, K 0-98); --maximise: the most\n"
         "                               bought each year within the limits (minimum cash\n"
         "                               savings, highest LVR and debt service ratio in percent;\n"
         "                               unset: the analysis's own), --linear by the plain scan,\n"
         "                               --progress each year on stderr; Ctrl+C cancels (exit\n"
         "                               130). -o saves the analysis; without it nothing is\n"
         "                               written\n"
         "  compare ANALYSIS ANALYSIS [ANALYSIS ...] [--json] [--date D]\n"
         "                               the key figures side by side, one column per analysis\n"
         "                               with its difference to the first: price, purchase\n"
         "                               costs, loan, year-1 pre-tax and after-tax cash flow,\n"
         "                               cost per week, equity at the horizon, IRR kept and if\n"
         "                               sold, NPV, cash-neutral outlay. ANALYSIS is a .vrx file;\n"
         "                               --new once puts a new analysis at its place\n"
         "  sweep ANALYSIS --vary NAME=FROM:TO:STEP [--vary NAME=FROM:TO:STEP] [--json|--tsv]\n"
         "        [--date D]\n"
         "                               the IRR, year-1 after-tax cash flow and equity at the\n"
         "                               horizon over a range of one input, or a grid of two.\n"
         "                               NAME: growth, cpi, interest (% a year), rent (as the\n"
         "                               sheet's rent cell takes it), vacancy (%), expenses\n"
         "                               (year 1, $) or price ($). Each point is the sheet's\n"
         "                               entry on a copy, then a recalculation; at most 10000\n"
         "                               points. --tsv: one line per point, full precision\n"
         "  report ANALYSIS --template NAME (--text | --dump-objects | -o FILE.pdf) [--date D]\n"
         "         [--reports DIR] [--bank-rate R]\n"
         "                               generates the report NAME on a virtual A4 printer:\n"
         "                               --text each page's texts, a line for each line of the\n"
         "                               page (its pieces apart by tabs), pages apart by a form\n"
         "                               feed; --dump-objects every object of the report; -o\n"
         "                               the report as a PDF file\n"
         "  report --list [--reports DIR]\n"
         "                               the templates of the report archive, in its order\n"
         "                               (VRXAPP.rep beside vrx-cli, in ../share/vrx, or the\n"
         "                               preference Directories/Reports; --reports: there only)\n"
         "  chart ANALYSIS --chart NAME (--dump-objects | -o FILE.pdf) [--bank-rate R] [--date D]\n"
         "                               the chart NAME (as a template names it: pvd, pvd40,\n"
         "                               whogr, ...) alone at the top of an A4 page, the text\n"
         "                               width wide and 30 lines tall: its objects, or the page\n"
         "                               as a PDF file. --bank-rate: the bank comparisons' rate\n"
         "                               in percent (0-100, 6 unless given; report takes it too)\n"
         "  chart --list                 the chart names of the catalogue, one a line\n"
         "  export ANALYSIS [--sheet investment|homeloan|linked|wealth] -o FILE [--date D]\n"
         "                               the figures of a sheet (without --sheet the analysis's\n"
         "                               own sheet) as a tab-delimited text file for a\n"
         "                               spreadsheet program: one line per row, the label, then\n"
         "                               the values of years 0-40 with six decimals; CP1252, CR\n"
         "                               LF line ends. -o -: the file's bytes on stdout\n"
         "  tax --income X [--set SET] [--country C]\n"
         "                               tax payable and marginal rate from the installation's\n"
         "                               scale set (without --set its default set)\n"
         "  duty [--state S] --price X   stamp duty, transfer fee and mortgage registration fee\n"
         "  landtax [--state S] --value X\n"
         "                               land tax on a total land value\n"
         "  commission --price X [--country C]\n"
         "                               the agent's sales commission, GST included\n"
         "\n"
         "ANALYSIS is --new (a new analysis) or a .vrx file.\n"
         "Every command but settings, setup and template delete runs on the installation:\n"
         "the settings file VRXAPP.set and the default template VRXAPP.dat in the data\n"
         "folder, and the preferences of VRX.ini. A new analysis takes their country, state\n"
         "and template.\n"
         "--state, or a --country other than the installation's, takes the place of the\n"
         "installation's and no template is read; another country brings its own built-in\n"
         "tables. A damaged settings file is reported and its sound tables are used.\n"
         "  --builtin                    reads none of those files: the program's own tables\n"
         "                               and defaults (not with settings, setup or template delete)\n"
         "  --country AU|NZ|US           the country of the new analysis or of the tax scale list\n"
         "  --state NAME|CODE            Qld, NSW, Vic, SA, WA, NT, Tas, ACT, NZ, Other, or 0-9;\n"
         "                               duty and landtax without it: the installation's state\n"
         "  --date YYYY-MM-DD            the day taken as today, from 1900 on (default: the\n"
         "                               clock's): a new analysis is bought in its year, and\n"
         "                               the sheet shows it\n"
         "  --set SET                    AU, NZ, Other, Super, Company (Australia, New Zealand);\n"
         "                               Single, Joint, Separate, Head, Other, Company (USA)\n"
         "\n"
         "Exit status: 0 success, 1 the command failed, 2 bad command line.\n";
}

}  // namespace vrx::cli
