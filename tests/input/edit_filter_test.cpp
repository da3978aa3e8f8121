// The numeric edit field's logic: the character filter for typed and pasted text,
// the arrow keys, and the neighbour links of a dialog's edits. Neighbour results are
// hand calculations of the scores, shown in each case's comment.

#include "input/edit_filter.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace vrx {

// Failure messages show the four links.
void PrintTo(const EditNeighbours& n, std::ostream* os) {
  *os << "{up " << n.up << ", down " << n.down << ", left " << n.left << ", right " << n.right << "}";
}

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
// Typed characters

struct TypedCase {
  const char* name;
  CharClassMask mask;
  char32_t c;
  KeyDecision expected;
};

class TypedCharacterTest : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedCharacterTest, FieldTakesOnlyItsClasses) {
  const TypedCase& c = GetParam();
  EXPECT_EQ(FilterTypedCharacter(c.mask, c.c), c.expected);
}

constexpr auto kInsert = KeyDecision::Insert;
constexpr auto kRefuse = KeyDecision::Refuse;
constexpr auto kEnter = KeyDecision::SendEnterCommand;

INSTANTIATE_TEST_SUITE_P(
    Characters, TypedCharacterTest,
    testing::Values(
        TypedCase{"NumericDigit", kMaskNumeric, U'7', kInsert},
        TypedCase{"NumericSuffix", kMaskNumeric, U'k', kInsert},
        TypedCase{"NumericMillionsUpper", kMaskNumeric, U'M', kInsert},
        TypedCase{"NumericPercent", kMaskNumeric, U'%', kInsert},
        TypedCase{"NumericDollar", kMaskNumeric, U'$', kInsert},
        TypedCase{"NumericSpace", kMaskNumeric, U' ', kInsert},
        TypedCase{"NumericLetter", kMaskNumeric, U'x', kRefuse},
        TypedCase{"NumericParenthesis", kMaskNumeric, U'(', kRefuse},
        TypedCase{"NumericPound", kMaskNumeric, U'\u00A3', kRefuse},
        // Control characters are editing keys: backspace passes.
        TypedCase{"NumericBackspace", kMaskNumeric, U'\b', kInsert},
        TypedCase{"NumericEnter", kMaskNumeric, U'\r', kEnter},
        TypedCase{"TextLetter", kMaskEverything, U'x', kInsert},
        TypedCase{"TextEuro", kMaskEverything, U'\u20AC', kInsert},
        TypedCase{"TextEnter", kMaskEverything, U'\r', kEnter},
        // A field whose dialog has not set its mask takes nothing, Enter aside.
        TypedCase{"UnsetDigit", kMaskUnset, U'7', kRefuse},
        TypedCase{"UnsetBackspace", kMaskUnset, U'\b', kRefuse},
        TypedCase{"UnsetEnter", kMaskUnset, U'\r', kEnter}),
    CaseName{});

TEST(CharacterClassTest, ClassesOfTheFilter) {
  EXPECT_EQ(CharacterClass(U'\t'), kCharClassControl);
  EXPECT_EQ(CharacterClass(U'5'), kCharClassNumeric);
  EXPECT_EQ(CharacterClass(U'K'), kCharClassNumeric);
  EXPECT_EQ(CharacterClass(U'Z'), kCharClassLetter);
  EXPECT_EQ(CharacterClass(U'#'), kCharClassOther);
  EXPECT_EQ(CharacterClass(U'\u00E9'), kCharClassOther);
}

// ---------------------------------------------------------------------------
// Pasted text

struct PasteCase {
  const char* name;
  CharClassMask mask;
  const char* pasted;
  bool accepted;
  const char* inserted;
};

class PastedTextTest : public testing::TestWithParam<PasteCase> {};

TEST_P(PastedTextTest, ObeysTheTypedCharacterSetAsAWhole) {
  const PasteCase& c = GetParam();
  const PasteDecision d = FilterPastedText(c.mask, c.pasted);
  EXPECT_EQ(d.accepted, c.accepted);
  EXPECT_EQ(d.text, c.inserted);
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, PastedTextTest,
    testing::Values(
        PasteCase{"NumericFigure", kMaskNumeric, "$1,234.50", true, "$1,234.50"},
        // Dropping the "e" would make 16 of it: the whole paste is refused.
        PasteCase{"NumericExponent", kMaskNumeric, "1e6", false, ""},
        PasteCase{"NumericCopiedCell", kMaskNumeric, "1,234\r\n", true, "1,234"},
        PasteCase{"NumericTab", kMaskNumeric, "12\t5", false, ""},
        PasteCase{"NumericTwoLines", kMaskNumeric, "12\n5", false, ""},
        PasteCase{"NumericEuro", kMaskNumeric, "\xE2\x82\xAC" "5", false, ""},
        PasteCase{"NumericParenthesised", kMaskNumeric, "(1,234)", false, ""},
        PasteCase{"TextAnything", kMaskEverything, "Smith & Co \xE2\x82\xAC", true, "Smith & Co \xE2\x82\xAC"},
        PasteCase{"UnsetField", kMaskUnset, "5", false, ""}),
    CaseName{});

// ---------------------------------------------------------------------------
// Arrow keys

TEST(ArrowKeys, NumericFieldMovesInEveryDirection) {
  const EditNeighbours n{1301, 1302, 1303, 1304};
  EXPECT_EQ(ArrowKeyTarget(kMaskNumeric, n, ArrowKey::Up), 1301);
  EXPECT_EQ(ArrowKeyTarget(kMaskNumeric, n, ArrowKey::Down), 1302);
  EXPECT_EQ(ArrowKeyTarget(kMaskNumeric, n, ArrowKey::Left), 1303);
  EXPECT_EQ(ArrowKeyTarget(kMaskNumeric, n, ArrowKey::Right), 1304);
}

TEST(ArrowKeys, TextFieldKeepsLeftAndRightForTheCaret) {
  const EditNeighbours n{1301, 1302, 1303, 1304};
  EXPECT_EQ(ArrowKeyTarget(kMaskEverything, n, ArrowKey::Up), 1301);
  EXPECT_EQ(ArrowKeyTarget(kMaskEverything, n, ArrowKey::Down), 1302);
  EXPECT_EQ(ArrowKeyTarget(kMaskEverything, n, ArrowKey::Left), -1);
  EXPECT_EQ(ArrowKeyTarget(kMaskEverything, n, ArrowKey::Right), -1);
}

TEST(ArrowKeys, NoNeighbourLeavesTheKeyToTheField) {
  const EditNeighbours none;
  EXPECT_EQ(ArrowKeyTarget(kMaskNumeric, none, ArrowKey::Up), -1);
  EXPECT_EQ(ArrowKeyTarget(kMaskNumeric, none, ArrowKey::Right), -1);
}

// ---------------------------------------------------------------------------
// Neighbour links

struct NeighbourCase {
  const char* name;
  std::vector<EditPlacement> edits;
  std::vector<EditNeighbours> expected;
};

class AssignEditNeighboursTest : public testing::TestWithParam<NeighbourCase> {};

TEST_P(AssignEditNeighboursTest, LinksTheNearestEdits) {
  const NeighbourCase& c = GetParam();
  const std::vector<EditNeighbours> links = AssignEditNeighbours(c.edits);
  ASSERT_EQ(links.size(), c.expected.size());
  for (std::size_t i = 0; i < links.size(); ++i) EXPECT_EQ(links[i], c.expected[i]) << "edit " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AssignEditNeighboursTest,
    testing::Values(
        NeighbourCase{"SingleEdit", {{1301, 10, 10}}, {{-1, -1, -1, -1}}},
        // A column at x 10, y 10/40/70: same column, so vertical scores are dy - 50.
        // Up from the top wraps to the largest wrap score below, dy + 50: the bottom
        // one (110 > 80); down from the bottom wraps to the top one likewise.
        NeighbourCase{"ColumnWraps",
                      {{1301, 10, 10}, {1302, 10, 40}, {1303, 10, 70}},
                      {{1303, 1302, -1, -1}, {1301, 1303, -1, -1}, {1302, 1301, -1, -1}}},
        // 2 x 2 grid: 1 (0,0), 2 (100,0), 3 (0,30), 4 (100,30). For 1: down to 3
        // (30 - 50 = -20) rather than 4 (30 + 100^2); right to 2 (100 - 50 = 50)
        // rather than 4 (100 + 30^2); up wraps to 3 (wrap 30 + 50 = 80 against
        // 30 - 100^2). The others by symmetry.
        NeighbourCase{"Grid",
                      {{1, 0, 0}, {2, 100, 0}, {3, 0, 30}, {4, 100, 30}},
                      {{3, 3, -1, 2}, {4, 4, 1, -1}, {1, 1, -1, 4}, {2, 2, 3, -1}}},
        // Edit 3 at (50, 0) has 1 (0, 30) and 2 (100, 30) below, both scoring
        // 30 + 50^2 = 2530: the one created first wins. Edits 1 and 2 see 3 above at
        // the same score 2530 and each other on the same line (100 - 50 = 50).
        NeighbourCase{"TieGoesToFirstCreated",
                      {{1, 0, 30}, {2, 100, 30}, {3, 50, 0}},
                      {{3, 3, -1, 2}, {3, 3, 1, -1}, {1, 1, 1, 2}}},
        // 500 apart sideways: 10 + 500^2 is beyond 200,000, and the wrap score
        // 10 - 500^2 below -200,000, so no vertical link; the horizontal score is
        // 500 + 10^2 = 600.
        NeighbourCase{"FarColumnsAreNotVerticalNeighbours",
                      {{1, 0, 0}, {2, 500, 10}},
                      {{-1, -1, -1, 2}, {-1, -1, 1, -1}}},
        // Coordinates at the ends of the int range: nothing overflows. Every plain
        // score is far beyond 200,000, so only the wraps link: 1 and 3 share the
        // column x = INT_MIN, and a wrap in the same column scores dy + 50 however
        // far it goes, so up from 1 wraps to 3 and down from 3 wraps to 1.
        NeighbourCase{"ExtremeCoordinates",
                      {{1, INT_MIN, INT_MIN}, {2, INT_MAX, INT_MAX}, {3, INT_MIN, INT_MAX}},
                      {{3, -1, -1, -1}, {-1, -1, -1, -1}, {-1, 1, -1, -1}}}),
    CaseName{});

}  // namespace
}  // namespace vrx
