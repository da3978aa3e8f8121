// Cell operations: which cells take input, copying a cell for editing, the neighbour
// links of input cells, their colours, and painting a cell onto a recording surface.
// Expected links are worked out by hand from the placement scores (vertical
// w + t² or w − 50 in line, horizontal t + w² or t − 50 in line, best below 200000,
// wrap target the largest w − t² or w + 50 in line); expected paint follows the
// documented painting order: frame, font, fill, picture, text, overflow mark.

#include "sheet/cells.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/recording_surface.h"

namespace vrx {

// Readable rectangles and colours in failure messages.
static std::ostream& operator<<(std::ostream& os, const CellRect& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
static std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

namespace {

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


using test::RecordingSurface;
using Op = RecordingSurface::Op;

// A computed figure cell 200 units wide, one line high.
CCell FigureCell(std::string text) {
  CCell cell;
  cell.text = std::move(text);
  cell.formatFlags = ParseFormatCode(",0m");
  cell.hidden = false;
  cell.textRect = {0, 0, 200, 40};
  cell.textAlign = TextAlign::Right;
  cell.textColour = Rgb{10, 20, 30};
  cell.background = Rgb{200, 220, 240};
  return cell;
}

// ---------------------------------------------------------------------------
// Input cells

struct InputCase {
  const char* name;
  bool readOnly;
  bool hidden;
  bool framed;
  const char* format;
  bool expected;
};

class IsInputCellTest : public testing::TestWithParam<InputCase> {};

TEST_P(IsInputCellTest, OnlyVisibleWritableUnframedFiguresTakeInput) {
  const InputCase& c = GetParam();
  CCell cell;
  cell.readOnly = c.readOnly;
  cell.hidden = c.hidden;
  cell.framed = c.framed;
  cell.formatFlags = ParseFormatCode(c.format);
  EXPECT_EQ(IsInputCell(cell), c.expected);
}

// An input cell is visible, not read-only, not framed and not a tick cell ("*").
INSTANTIATE_TEST_SUITE_P(Cells, IsInputCellTest,
                         testing::Values(InputCase{"VisibleFigure", false, false, false, ",0m", true},
                                         InputCase{"ReadOnly", true, false, false, ",0m", false},
                                         InputCase{"Hidden", false, true, false, ",0m", false},
                                         InputCase{"Framed", false, false, true, ",0m", false},
                                         InputCase{"Tick", false, false, false, "*", false}),
                         CaseName{});

// ---------------------------------------------------------------------------
// Copying

TEST(CopyCellTest, CopiesTheCellButKeepsTheDestinationsButtonAndPicture) {
  const std::array<uint8_t, 3> pixel{1, 2, 3};
  CCell dst;
  dst.rowButton = true;
  dst.picture = CellPicture{pixel.data(), 1, 1};
  dst.pictureFramed = true;
  dst.text = "old";

  CCell src = FigureCell("-1,234");
  src.readOnly = false;
  src.row = 7;
  src.framed = true;
  src.frameRect = {1, 2, 3, 4};
  src.up = 5;
  src.right = 9;
  src.value = -1234.0;
  src.rowButton = false;
  src.pictureFramed = false;

  CopyCell(dst, src);
  EXPECT_EQ(dst.text, "-1,234");
  EXPECT_EQ(dst.formatFlags, src.formatFlags);
  EXPECT_FALSE(dst.readOnly);
  EXPECT_FALSE(dst.hidden);
  EXPECT_EQ(dst.row, 7);
  EXPECT_EQ(dst.textRect, src.textRect);
  EXPECT_EQ(dst.textAlign, TextAlign::Right);
  EXPECT_EQ(dst.textColour, src.textColour);
  EXPECT_EQ(dst.background, src.background);
  EXPECT_TRUE(dst.framed);
  EXPECT_EQ(dst.frameRect, (CellRect{1, 2, 3, 4}));
  EXPECT_EQ(dst.up, 5);
  EXPECT_EQ(dst.right, 9);
  EXPECT_EQ(dst.value, -1234.0);
  // Not copied: they belong to where the copy is shown.
  EXPECT_TRUE(dst.rowButton);
  ASSERT_TRUE(dst.picture.has_value());
  EXPECT_EQ(dst.picture->pixels, pixel.data());
  EXPECT_TRUE(dst.pictureFramed);
}

// ---------------------------------------------------------------------------
// Neighbour links

CCell InputAt(int left, int top) {
  CCell cell;
  cell.readOnly = false;
  cell.hidden = false;
  cell.formatFlags = ParseFormatCode(",0m");
  cell.textRect = {left, top, left + 100, top + 40};
  return cell;
}

struct Links {
  int up, down, left, right;
  bool operator==(const Links&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Links& l) {
  return os << "up " << l.up << " down " << l.down << " left " << l.left << " right " << l.right;
}
Links LinksOf(const CCell& cell) { return {cell.up, cell.down, cell.left, cell.right}; }

TEST(LinkInputCellsTest, ASingleInputCellHasNoNeighbours) {
  std::array<CCell, 1> cells{InputAt(3911, 1451)};
  cells[0].up = cells[0].down = cells[0].left = cells[0].right = 7;
  LinkInputCells(cells);
  EXPECT_EQ(LinksOf(cells[0]), (Links{-1, -1, -1, -1}));
}

TEST(LinkInputCellsTest, AColumnWrapsVerticallyButNotSideways) {
  // Three cells one row height (450) apart, in y-down and in y-up coordinates: the
  // order is that of |top| either way. Up from the top wraps to the farthest cell
  // below (w + 50 largest for the bottom one) and Down from the bottom to the top.
  for (const int sign : {1, -1}) {
    SCOPED_TRACE(sign);
    std::array<CCell, 3> cells{InputAt(0, 0), InputAt(0, sign * 450), InputAt(0, sign * 900)};
    LinkInputCells(cells);
    EXPECT_EQ(LinksOf(cells[0]), (Links{2, 1, -1, -1}));
    EXPECT_EQ(LinksOf(cells[1]), (Links{0, 2, -1, -1}));
    EXPECT_EQ(LinksOf(cells[2]), (Links{1, 0, -1, -1}));
  }
}

TEST(LinkInputCellsTest, AGridLinksRowsAndColumnsAndSkipsCellsThatTakeNoInput) {
  // Two rows (450 apart) by three columns (1905 apart) of input cells, index
  // 3 × row + column; then a read-only cell right of cell 2 and a tick cell right of
  // cell 5, which neither get links nor are linked to. Across columns t² = 3,629,025
  // exceeds every bound, and across rows w² = 202,500 does too, so Up and Down stay
  // in the column (wrapping between its two cells) and Left and Right in the row.
  std::array<CCell, 8> cells{InputAt(0, 0),    InputAt(1905, 0),   InputAt(3810, 0), InputAt(0, 450),
                             InputAt(1905, 450), InputAt(3810, 450), InputAt(5715, 0), InputAt(5715, 450)};
  cells[6].readOnly = true;
  cells[7].formatFlags = ParseFormatCode("*");
  LinkInputCells(cells);
  const std::array<Links, 8> expected{{{3, 3, -1, 1},
                                       {4, 4, 0, 2},
                                       {5, 5, 1, -1},
                                       {0, 0, -1, 4},
                                       {1, 1, 3, 5},
                                       {2, 2, 4, -1},
                                       {-1, -1, -1, -1},
                                       {-1, -1, -1, -1}}};
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(LinksOf(cells[i]), expected[i]) << "cell " << i;
  }
}

TEST(LinkInputCellsTest, ScoresChooseTheNearestAndTiesKeepTheEarlierCell) {
  // Cell 0 at (0, 0). Below it: cell 1 at (19, 10), v = 10 + 19² = 371; cell 2 at
  // (0, 500) in line, v = 500 − 50 = 450; cell 3 on cell 1's place again (a tie).
  // Down goes to cell 1, not to the cell in line and not to its later twin.
  std::array<CCell, 4> cells{InputAt(0, 0), InputAt(19, 10), InputAt(0, 500), InputAt(19, 10)};
  LinkInputCells(cells);
  EXPECT_EQ(cells[0].down, 1);
  // Right of cell 0 lie cells 1 and 3 (h = 19 + 10² = 119 each): the earlier wins.
  EXPECT_EQ(cells[0].right, 1);
  // Up from cell 2: cells 1 and 3 (v = 490 + 361 = 851) against cell 0 in line
  // (v = 500 − 50 = 450).
  EXPECT_EQ(cells[2].up, 0);
}

TEST(LinkInputCellsTest, DistantCellsDoNotOverflowIntoNeighbours) {
  // 50,000 units across and one row down: t² = 2.5e9 does not fit an int. The
  // vertical score 450 + 2.5e9 and the wrap score 450 − 2.5e9 are both out of
  // bounds, and h = 50,000 + 450² too, so neither cell is the other's neighbour.
  std::array<CCell, 2> cells{InputAt(0, 0), InputAt(50000, 450)};
  LinkInputCells(cells);
  EXPECT_EQ(LinksOf(cells[0]), (Links{-1, -1, -1, -1}));
  EXPECT_EQ(LinksOf(cells[1]), (Links{-1, -1, -1, -1}));
}

// ---------------------------------------------------------------------------
// Colours

TEST(ColourInputCellsTest, VisibleCellsTakeTheColourOfTheirRole) {
  std::array<CCell, 3> cells{InputAt(0, 0), FigureCell("1"), FigureCell("2")};
  cells[2].hidden = true;
  const Rgb computed{1, 1, 1};
  ColourInputCells(cells, computed, kBlue);
  EXPECT_EQ(cells[0].textColour, kBlue);
  EXPECT_EQ(cells[1].textColour, computed);
  EXPECT_EQ(cells[2].textColour, (Rgb{10, 20, 30}));  // hidden: left alone
}

// ---------------------------------------------------------------------------
// Painting

struct ColourCase {
  const char* name;
  const char* format;
  const char* text;
  bool printer;
  bool colourPrinting;
  Rgb expectedText;
  Rgb expectedFill;
};

class DrawCellColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(DrawCellColourTest, TextAndBackgroundColours) {
  const ColourCase& c = GetParam();
  CCell cell = FigureCell(c.text);
  cell.formatFlags = c.format != nullptr ? ParseFormatCode(c.format) : 0;  // no code: a text
  RecordingSurface surface(c.printer, c.colourPrinting);
  DrawCell(cell, surface, 0, 0);
  const auto texts = surface.Of(Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].colour, c.expectedText);
  const auto fills = surface.Of(Op::Fill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].colour, c.expectedFill);
}

// The cell's text colour is (10, 20, 30) and its background (200, 220, 240). A
// figure with a minus sign is red on screen; paper is white and the text on it black
// unless printing in colour. Only a number format makes a minus sign negative, and a
// negative shown in parentheses has none.
constexpr Rgb kOwnText{10, 20, 30};
constexpr Rgb kOwnFill{200, 220, 240};
INSTANTIATE_TEST_SUITE_P(
    Colours, DrawCellColourTest,
    testing::Values(ColourCase{"NegativeOnScreen", ",0m", "-1,234", false, false, kRed, kOwnFill},
                    ColourCase{"PositiveOnScreen", ",0m", "1,234", false, false, kOwnText, kOwnFill},
                    ColourCase{"NegativeOnPrinter", ",0m", "-1,234", true, false, kBlack, kWhite},
                    ColourCase{"NegativeOnColourPrinter", ",0m", "-1,234", true, true, kRed, kWhite},
                    ColourCase{"PositiveOnColourPrinter", ",0m", "1,234", true, true, kOwnText, kWhite},
                    ColourCase{"TextWithHyphen", nullptr, "Year 1-5", false, false, kOwnText, kOwnFill},
                    ColourCase{"NegativeInParentheses", ",0m(", "(1,234)", false, false, kOwnText, kOwnFill}),
    CaseName{});

TEST(DrawCellTest, AHiddenCellDrawsNothing) {
  CCell cell = FigureCell("1,234");
  cell.hidden = true;
  RecordingSurface surface;
  DrawCell(cell, surface, 0, 0);
  EXPECT_TRUE(surface.calls.empty());
}

TEST(DrawCellTest, PaintsFontFillAndTextMovedByTheOffset) {
  CCell cell = FigureCell("1,234");
  cell.fontIndex = 1;
  RecordingSurface surface;
  DrawCell(cell, surface, 1000, 2000);
  ASSERT_EQ(surface.calls.size(), 3u);
  EXPECT_EQ(surface.calls[0].op, Op::Font);
  EXPECT_EQ(surface.calls[0].value, 1);
  EXPECT_EQ(surface.calls[1].op, Op::Fill);
  EXPECT_EQ(surface.calls[1].rect, (CellRect{1000, 2000, 1200, 2040}));
  EXPECT_EQ(surface.calls[2].op, Op::Text);
  EXPECT_EQ(surface.calls[2].rect, (CellRect{1000, 2000, 1200, 2040}));
  EXPECT_EQ(surface.calls[2].text, "1,234");
  EXPECT_EQ(surface.calls[2].align, TextAlign::Right);
}

TEST(DrawCellTest, TextWiderThanTheCellGetsTheOverflowMark) {
  // 25 characters are 250 units in a cell 200 wide: the text is drawn clipped, then
  // ".." right-aligned on its own background (20 wide, at the right edge).
  CCell cell = FigureCell("Rate of return (if sold):");
  cell.formatFlags = 0;
  cell.textAlign = TextAlign::Left;
  RecordingSurface surface;
  DrawCell(cell, surface, 0, 0);
  const auto texts = surface.Of(Op::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, cell.text);
  EXPECT_EQ(texts[0].align, TextAlign::Left);
  EXPECT_EQ(texts[1].text, "..");
  EXPECT_EQ(texts[1].align, TextAlign::Right);
  EXPECT_EQ(texts[1].rect, cell.textRect);
  const auto fills = surface.Of(Op::Fill);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[1].rect, (CellRect{180, 0, 200, 40}));
}

TEST(DrawCellTest, TextThatFitsHasNoOverflowMark) {
  // 20 characters are exactly the 200 units of the cell.
  RecordingSurface surface;
  DrawCell(FigureCell("12345678901234567890"), surface, 0, 0);
  EXPECT_EQ(surface.Of(Op::Text).size(), 1u);
}

TEST(DrawCellTest, AFrameOfZeroHeightIsALine) {
  CCell cell = FigureCell("");
  cell.framed = true;
  cell.frameRect = {0, 500, 3000, 500};
  RecordingSurface surface;
  DrawCell(cell, surface, 10, 20);
  ASSERT_FALSE(surface.calls.empty());
  EXPECT_EQ(surface.calls[0].op, Op::Line);
  EXPECT_EQ(surface.calls[0].rect, (CellRect{10, 520, 3010, 520}));
  EXPECT_TRUE(surface.Of(Op::Frame).empty());
}

TEST(DrawCellTest, AFramedCaptionBlanksTheFrameOnlyBehindItsText) {
  // " Input " is 7 characters, 70 units, centred in a text rectangle 200 wide:
  // (200 − 70) / 2 = 65 from its left; one line (40) high from its top.
  CCell cell = FigureCell(" Input ");
  cell.formatFlags = 0;
  cell.textAlign = TextAlign::Centre;
  cell.textRect = {100, 100, 300, 200};
  cell.framed = true;
  cell.frameRect = {50, 80, 350, 220};
  RecordingSurface surface;
  DrawCell(cell, surface, 0, 0);
  ASSERT_EQ(surface.calls.size(), 4u);
  EXPECT_EQ(surface.calls[0].op, Op::Frame);
  EXPECT_EQ(surface.calls[0].rect, (CellRect{50, 80, 350, 220}));
  EXPECT_EQ(surface.calls[1].op, Op::Font);
  EXPECT_EQ(surface.calls[2].op, Op::Fill);
  EXPECT_EQ(surface.calls[2].rect, (CellRect{165, 100, 235, 140}));
  EXPECT_EQ(surface.calls[3].op, Op::Text);
}

TEST(DrawCellTest, APictureIsFittedAndFramedBeforeTheText) {
  // 400 × 300 into 200 × 200 (moved by 1000, 1000): scale 0.5, drawn 200 × 150, the
  // 50 units left over split above and below for centre alignment.
  const std::array<uint8_t, 3> pixel{};
  CCell cell = FigureCell("");
  cell.textRect = {0, 0, 200, 200};
  cell.textAlign = TextAlign::Centre;
  cell.picture = CellPicture{pixel.data(), 400, 300};
  cell.pictureFramed = true;
  RecordingSurface surface;
  DrawCell(cell, surface, 1000, 1000);
  ASSERT_EQ(surface.calls.size(), 4u);
  EXPECT_EQ(surface.calls[2].op, Op::Picture);
  EXPECT_EQ(surface.calls[2].rect, (CellRect{1000, 1025, 1200, 1175}));
  EXPECT_EQ(surface.calls[3].op, Op::Frame);
  EXPECT_EQ(surface.calls[3].rect, (CellRect{1000, 1025, 1200, 1175}));
}

TEST(DrawCellTest, APictureWithoutPixelsDrawsNothing) {
  CCell cell = FigureCell("");
  cell.picture = CellPicture{nullptr, 400, 300};
  cell.pictureFramed = true;
  RecordingSurface surface;
  DrawCell(cell, surface, 0, 0);
  EXPECT_TRUE(surface.Of(Op::Picture).empty());
  EXPECT_TRUE(surface.Of(Op::Frame).empty());
}

struct FitCase {
  const char* name;
  int width;
  int height;
  TextAlign align;
  CellRect expected;
};

class FitPictureTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitPictureTest, ScalesToTheLimitingSideAndPlacesTheOther) {
  const FitCase& c = GetParam();
  EXPECT_EQ(FitPicture({100, 100, 300, 300}, c.width, c.height, c.align), c.expected);
}

// Into a 200 × 200 target at (100, 100). Wide 400 × 300: scale 0.5, 200 × 150, 50
// left over vertically. Tall 100 × 400: scale 0.5, 50 × 200, 150 left over across.
// Small 50 × 25 is enlarged: scale 4, 200 × 100. Square fills the target.
INSTANTIATE_TEST_SUITE_P(
    Fits, FitPictureTest,
    testing::Values(FitCase{"WideCentre", 400, 300, TextAlign::Centre, {100, 125, 300, 275}},
                    FitCase{"WideBottom", 400, 300, TextAlign::Right, {100, 150, 300, 300}},
                    FitCase{"WideTop", 400, 300, TextAlign::Left, {100, 100, 300, 250}},
                    FitCase{"TallCentre", 100, 400, TextAlign::Centre, {175, 100, 225, 300}},
                    FitCase{"TallRight", 100, 400, TextAlign::Right, {250, 100, 300, 300}},
                    FitCase{"TallLeft", 100, 400, TextAlign::Left, {100, 100, 150, 300}},
                    FitCase{"SmallEnlarged", 50, 25, TextAlign::Centre, {100, 150, 300, 250}},
                    FitCase{"Square", 640, 640, TextAlign::Centre, {100, 100, 300, 300}}),
    CaseName{});

}  // namespace
}  // namespace vrx
