#pragma once
// The numeric edit field (`CMyEdit`) as logic that any widget forwards to: which
// typed or pasted characters a field takes, where the arrow keys move the focus, and
// the neighbour links a dialog computes once for its edits. Nothing here draws,
// beeps or owns a window; the widget does what the returned value says.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vrx {

/// Every character a figure may be typed with: space, digits, comma, point, plus,
/// minus, dollar sign, the thousands and millions suffixes in both cases, percent.
/// The parser refuses a text with any other character once it has removed the
/// currency symbol and the year marker.
inline constexpr std::string_view NUMERIC_ENTRY_CHARS = " 0123456789,.+-$mMkK%";

/// True when `c` is one of NUMERIC_ENTRY_CHARS.
constexpr bool IsNumericEntryChar(char32_t c) {
  for (char e : NUMERIC_ENTRY_CHARS) {
    if (c == static_cast<unsigned char>(e)) return true;
  }
  return false;
}

/// Character classes of the filter; a field's mask is an OR of the classes it takes.
using CharClassMask = std::uint16_t;
inline constexpr CharClassMask kCharClassNumeric = 1;     // NUMERIC_ENTRY_CHARS
inline constexpr CharClassMask kCharClassLetter = 2;      // ASCII A-Z, a-z
inline constexpr CharClassMask kCharClassOther = 4;       // everything else printable
inline constexpr CharClassMask kCharClassControl = 0xFFFF;  // below 32: editing keys

/// Masks a dialog gives its fields. A field starts with kMaskUnset and then takes
/// nothing at all, not even the editing keys, until its dialog sets a mask.
inline constexpr CharClassMask kMaskUnset = 0;
inline constexpr CharClassMask kMaskNumeric = kCharClassNumeric;
inline constexpr CharClassMask kMaskEverything = 0xFFFF;

/// The class of one typed character (a Unicode code point).
CharClassMask CharacterClass(char32_t c);

/// The command a field sends to its dialog when Enter is pressed.
inline constexpr int kEnterCommand = 1501;

enum class KeyDecision {
  Insert,            // the field processes the character as usual
  Refuse,            // the field drops it and sounds the warning beep
  SendEnterCommand,  // Enter: kEnterCommand goes to the dialog; the character is consumed
};

/// What a field with `mask` does with the typed character `c`.
[[nodiscard]] KeyDecision FilterTypedCharacter(CharClassMask mask, char32_t c);

/// A paste into a field with `mask`. A pasted text obeys the character set of typed
/// text, but as a whole: when any character would be refused the paste is refused
/// (with the beep), because dropping some characters of a figure silently makes
/// another figure of it ("1e6" would become "16"). Control characters inside a
/// pasted text are not editing keys and count as "anything else"; one line end at
/// the end of the text (as a copied cell carries) is removed first. Text that is not
/// valid UTF-8 counts as "anything else" byte by byte.
struct PasteDecision {
  bool accepted = false;
  std::string text;  // what to insert when accepted (UTF-8)
};
[[nodiscard]] PasteDecision FilterPastedText(CharClassMask mask, std::string_view utf8);

/// Neighbour control identifiers of a field; -1 where there is none.
struct EditNeighbours {
  int up = -1;
  int down = -1;
  int left = -1;
  int right = -1;
  bool operator==(const EditNeighbours&) const = default;
};

enum class ArrowKey { Up, Down, Left, Right };

/// The control identifier that takes the focus when `key` is pressed in a field
/// with `mask` and `neighbours`, or -1 when the field processes the key itself.
/// Left and Right move the focus only in a field that does not take letters, so a
/// text field keeps its caret movement.
int ArrowKeyTarget(CharClassMask mask, const EditNeighbours& neighbours, ArrowKey key);

/// One edit of a dialog as the neighbour search sees it: its control identifier and
/// the top-left corner of its window rectangle (y grows downward).
struct EditPlacement {
  int controlId = -1;
  int x = 0;
  int y = 0;
};

/// The neighbours of every edit of a dialog, in creation order (`AssignEditNeighbours`).
/// For edit E and another edit C with dx = |C.x - E.x| and dy = |C.y - E.y|:
///   vertical score   dy + dx*dx when dx != 0, else dy - 50 (same column first);
///   horizontal score dx + dy*dy when dy != 0, else dx - 50 (same line first);
///   wrap score       dy - dx*dx when dx != 0, else dy + 50.
/// Up is the edit above with the smallest vertical score; when none is found, the
/// focus wraps to the edit below with the largest wrap score (the farthest one in
/// the nearest column). Down mirrors it. Left and right take the smallest horizontal
/// score on their side and never wrap. A score of 200,000 or more is never chosen
/// (and a wrap score of -200,000 or less); of equal scores the edit created first
/// wins. Scores are computed in 64 bits, so no coordinates overflow them.
std::vector<EditNeighbours> AssignEditNeighbours(std::span<const EditPlacement> edits);

}  // namespace vrx
