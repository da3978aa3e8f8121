#pragma once
// The pieces of the template language that the interpreter and the checker read
// alike: the keyword table, the field layouts of the substitution letters and the
// reading of their fixed-width fields. Private to the report module.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vrx::report_syntax {

/// What a keyword does; the interpreter switches on it.
enum class Keyword {
  Bold, Italic, Normal, Left, Centre, Right, LeftMargin, RightMargin, TabLeft, TabCentre, TabRight, Tabs,
  Page, WholeBlock, Skip, Line, BoxText, BoxWide, BoxDouble, StartBox, EndBox, Title, Heading, Client,
  Property, PropertyDetails, Sheet, LivingExpenses, Assets, NetCash, Chart, Disclaimer, Portfolio,
  NoReturn, Image, Logo
};

/// The kinds of argument a keyword reads, in order.
enum class Arg { Length, Lines, Text };

struct KeywordInfo {
  std::string_view name;
  Keyword keyword;
  std::array<Arg, 3> args{};
  int argCount = 0;
};

/// The keywords compared whole, without regard to case.
inline constexpr KeywordInfo kExactKeywords[] = {
    {"bold", Keyword::Bold},
    {"ital", Keyword::Italic},
    {"norm", Keyword::Normal},
    {"left", Keyword::Left},
    {"ljust", Keyword::Left},
    {"cent", Keyword::Centre},
    {"rjust", Keyword::Right},
    {"lmar", Keyword::LeftMargin, {Arg::Length}, 1},
    {"rmar", Keyword::RightMargin, {Arg::Length}, 1},
    {"tabl", Keyword::TabLeft, {Arg::Length}, 1},
    {"tabc", Keyword::TabCentre, {Arg::Length}, 1},
    {"tabr", Keyword::TabRight, {Arg::Length}, 1},
    {"tabs", Keyword::Tabs},
    {"page", Keyword::Page},
    {"ws", Keyword::WholeBlock, {Arg::Lines}, 1},
    {"skip", Keyword::Skip, {Arg::Lines}, 1},
    {"line", Keyword::Line},
    {"boxt", Keyword::BoxText, {Arg::Lines}, 1},
    {"boxw", Keyword::BoxWide, {Arg::Lines}, 1},
    {"boxd", Keyword::BoxDouble, {Arg::Lines}, 1},
    {"sbox", Keyword::StartBox},
    {"ebox", Keyword::EndBox, {Arg::Text}, 1},
    {"title", Keyword::Title, {Arg::Text}, 1},
    {"heading", Keyword::Heading},
    {"client", Keyword::Client},
    {"property", Keyword::Property},
    {"propdet", Keyword::PropertyDetails},
    {"sheet", Keyword::Sheet, {Arg::Lines}, 1},
    {"livexp", Keyword::LivingExpenses},
    {"assets", Keyword::Assets},
    {"netcash", Keyword::NetCash},
    {"chart", Keyword::Chart, {Arg::Text, Arg::Length, Arg::Lines}, 3},
    {"prodc", Keyword::Disclaimer},
    {"pfolio", Keyword::Portfolio},
};

/// The keywords found by the letters a token contains (case-sensitive), tried in
/// this order after the whole ones.
inline constexpr KeywordInfo kContainedKeywords[] = {
    {"nr", Keyword::NoReturn},
    {"image", Keyword::Image, {Arg::Length, Arg::Lines}, 2},
    {"logo", Keyword::Logo, {Arg::Length, Arg::Lines}, 2},
};

/// The keyword a token names, if any.
std::optional<KeywordInfo> FindKeyword(std::string_view token);

/// The token of a directive group that starts at `pos`: it runs to a backslash, comma
/// or "}"; the "}" and the text's last byte (never part of a token) end the group,
/// which `groupEnded` then says. `pos` moves past what was read.
std::string ReadGroupToken(std::string_view text, std::size_t& pos, bool& groupEnded);

/// The longest conditional directive and substitution, opening and closing
/// characters included.
inline constexpr int kDirectiveLength = 11;

/// Template lengths are hundredths of an inch and heights whole lines; arguments
/// beyond these are held at them, so that no position can overflow (a template
/// asking for 1e300 lines gets 1000).
inline constexpr double kLargestLength = 6200;  // 62 inches, ten text widths
inline constexpr double kLargestLines = 1000;

/// A numeric argument: the decimal number at the token's start (leading spaces
/// skipped, an exponent allowed), held to 0..`largest`; anything that does not
/// start as a number, and NaN, is 0.
double ArgumentNumber(std::string_view token, double largest);

/// The field layout of a substitution letter ("221", "21", "22" or "2"); empty for
/// the letters that are set literally.
std::string_view FieldLayout(char letter);

/// Whether a letter reads two fields (a table with years or persons) in a condition.
bool IsTableLetter(char letter);

/// The fields of a substitution or condition. `values` holds one number per field of
/// the layout, computed as the template's own rule says: a space counts as 0 and any
/// other byte c adds c - '0' at its decimal place, so a stray character gives a
/// number far outside any table; callers check every index they take from here.
struct Fields {
  std::array<int, 3> values{};
  int count = 0;
  std::array<bool, 3> column{};   // the field held "@": its value is a display column
  bool columnOutOfRange = false;  // such a column is not one of 0-5
};

/// Reads the fields of `layout` from `text` at `start`; characters past the end of
/// `text` count as "0".
Fields ReadFields(std::string_view text, std::size_t start, std::string_view layout);

}  // namespace vrx::report_syntax
