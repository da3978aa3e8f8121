#include "input/edit_filter.h"

#include <cstdint>
#include <cstdlib>

namespace vrx {
namespace {

constexpr char32_t kCarriageReturn = 13;

// Scores at or beyond these are never chosen: edits that far apart are not
// neighbours.
constexpr std::int64_t kNoScore = 200'000;
constexpr std::int64_t kNoWrapScore = -200'000;
// Same column (or same line) is preferred by this much over any offset position.
constexpr std::int64_t kAlignedBonus = 50;

/// |a - b|, capped where its square still fits the scores: any distance beyond a
/// few hundred already puts a score past kNoScore, so the cap changes no choice.
std::int64_t Distance(int a, int b) {
  constexpr std::int64_t kCap = 1'000'000;
  const std::int64_t d = std::llabs(std::int64_t{a} - std::int64_t{b});
  return d < kCap ? d : kCap;
}

bool IsAsciiLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

CharClassMask CharacterClass(char32_t c) {
  if (c < 32) return kCharClassControl;
  if (IsNumericEntryChar(c)) return kCharClassNumeric;
  if (IsAsciiLetter(c)) return kCharClassLetter;
  return kCharClassOther;
}

KeyDecision FilterTypedCharacter(CharClassMask mask, char32_t c) {
  if (c == kCarriageReturn) return KeyDecision::SendEnterCommand;
  return (CharacterClass(c) & mask) != 0 ? KeyDecision::Insert : KeyDecision::Refuse;
}

PasteDecision FilterPastedText(CharClassMask mask, std::string_view utf8) {
  if (!utf8.empty() && utf8.back() == '\n') utf8.remove_suffix(1);
  if (!utf8.empty() && utf8.back() == '\r') utf8.remove_suffix(1);
  // Every class but "anything else" is ASCII, so the bytes of a multi-byte (or a
  // broken) sequence all fall in "anything else", as their character does.
  for (char byte : utf8) {
    const auto b = static_cast<unsigned char>(byte);
    const CharClassMask cls = (b < 32 || b >= 0x80) ? kCharClassOther : CharacterClass(b);
    if ((cls & mask) == 0) return {false, {}};
  }
  return {true, std::string(utf8)};
}

int ArrowKeyTarget(CharClassMask mask, const EditNeighbours& neighbours, ArrowKey key) {
  const bool takesLetters = (mask & kCharClassLetter) != 0;
  switch (key) {
    case ArrowKey::Up: return neighbours.up;
    case ArrowKey::Down: return neighbours.down;
    case ArrowKey::Left: return takesLetters ? -1 : neighbours.left;
    case ArrowKey::Right: return takesLetters ? -1 : neighbours.right;
  }
  return -1;
}

std::vector<EditNeighbours> AssignEditNeighbours(std::span<const EditPlacement> edits) {
  // The nearest candidate so far in one direction: its score and its identifier.
  struct Best {
    std::int64_t score;
    int controlId = -1;
    bool found = false;
    void Take(std::int64_t s, int id) {
      score = s;
      controlId = id;
      found = true;
    }
    void TakeIfLower(std::int64_t s, int id) {
      if (s < score) Take(s, id);
    }
    void TakeIfHigher(std::int64_t s, int id) {
      if (s > score) Take(s, id);
    }
  };

  std::vector<EditNeighbours> result(edits.size());
  for (std::size_t e = 0; e < edits.size(); ++e) {
    const EditPlacement& self = edits[e];
    Best up{kNoScore}, down{kNoScore}, left{kNoScore}, right{kNoScore};
    Best wrapToTop{kNoWrapScore}, wrapToBottom{kNoWrapScore};

    for (std::size_t c = 0; c < edits.size(); ++c) {
      if (c == e) continue;
      const EditPlacement& other = edits[c];
      const std::int64_t dx = Distance(other.x, self.x);
      const std::int64_t dy = Distance(other.y, self.y);
      const std::int64_t vertical = dx != 0 ? dy + dx * dx : dy - kAlignedBonus;
      const std::int64_t horizontal = dy != 0 ? dx + dy * dy : dx - kAlignedBonus;
      const std::int64_t wrap = dx != 0 ? dy - dx * dx : dy + kAlignedBonus;

      if (other.y < self.y) {
        up.TakeIfLower(vertical, other.controlId);
        wrapToTop.TakeIfHigher(wrap, other.controlId);
      } else if (other.y > self.y) {
        down.TakeIfLower(vertical, other.controlId);
        wrapToBottom.TakeIfHigher(wrap, other.controlId);
      }
      if (other.x < self.x) {
        left.TakeIfLower(horizontal, other.controlId);
      } else if (other.x > self.x) {
        right.TakeIfLower(horizontal, other.controlId);
      }
    }
    // Up from the top row wraps to the bottom, down from the bottom row to the top.
    EditNeighbours& n = result[e];
    n.up = up.found ? up.controlId : wrapToBottom.controlId;
    n.down = down.found ? down.controlId : wrapToTop.controlId;
    n.left = left.controlId;
    n.right = right.controlId;
  }
  return result;
}

}  // namespace vrx
