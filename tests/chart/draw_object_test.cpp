// Drawing graphic objects on a recording surface. Expected figures are worked out by
// hand from the documented drawing rules: the page's y axis turned over once (a page
// point (x, y) moved by (dx, dy) lands at (x + dx, −(y + dy))), pie sectors
// counter-clockwise from the ray through the radial start to the ray through the
// radial end (the three slices are the chart issue's pie), the hatch rows of the
// documented table, and text colours and the two-colour rule as the printing
// settings describe them.

#include "chart/draw_object.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/recording_surface.h"

namespace vrx {

static std::ostream& operator<<(std::ostream& os, const CellRect& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
static std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

namespace {

using test::RecordingSurface;
using Op = RecordingSurface::Op;

struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kGreen{0, 255, 0};

CGrObj Pie(PageRect rect, PagePoint start, PagePoint end) {
  CGrObj o;
  o.type = GrObjType::Pie;
  o.rect = rect;
  o.radialStart = start;
  o.radialEnd = end;
  o.penWidth = 1;
  o.fillPattern = kFillSolid;
  return o;
}

CGrObj Rect(PageRect rect, Rgb fill, int32_t pattern) {
  CGrObj o;
  o.type = GrObjType::Rect;
  o.rect = rect;
  o.penWidth = 1;
  o.fillColour = fill;
  o.fillPattern = pattern;
  return o;
}

CGrObj Text(Rgb colour) {
  CGrObj o;
  o.type = GrObjType::Text;
  o.rect = {250, 188, 350, -212};
  o.text = "T";
  o.fontIndex = kFontBold;
  o.format = 0x905;
  o.colour = colour;
  return o;
}

// ---------------------------------------------------------------------------
// Pie sectors

struct SectorCase {
  const char* name;
  PageRect rect;
  PagePoint start;
  PagePoint end;
  double startDegrees;
  double spanDegrees;
};

class PieSectorTest : public testing::TestWithParam<SectorCase> {};

TEST_P(PieSectorTest, StartAndSpanComeFromTheRadialPoints) {
  const SectorCase& c = GetParam();
  RecordingSurface surface;
  ASSERT_TRUE(DrawObject(Pie(c.rect, c.start, c.end), surface, 0, 0));
  ASSERT_EQ(surface.calls.size(), 1u);
  const auto& pie = surface.calls[0];
  EXPECT_EQ(pie.op, Op::Pie);
  EXPECT_NEAR(pie.startDegrees, c.startDegrees, 1e-9);
  EXPECT_NEAR(pie.spanDegrees, c.spanDegrees, 1e-9);
}

// The pie: "You" above the centre (300, -184) from 0 to 180 degrees; "Tenant"
// about (300, -200) from the left (180) down to the bottom (270); "Taxman" from the
// bottom (270) round to the right (0). Points on one ray, equal or not, give the whole
// circle. The 3 × 3 square's centre is (1.5, -1.5): (2, -1) lies at 45 degrees and
// (1, -2) at 225, which a centre rounded to whole units would put elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Sectors, PieSectorTest,
    testing::Values(SectorCase{"You", {140, -24, 460, -344}, {460, -184}, {140, -184}, 0, 180},
                    SectorCase{"Tenant", {140, -40, 460, -360}, {140, -200}, {300, -360}, 180, 90},
                    SectorCase{"Taxman", {140, -40, 460, -360}, {300, -360}, {460, -200}, 270, 90},
                    SectorCase{"PastZero", {140, -40, 460, -360}, {300, -40}, {460, -200}, 90, 270},
                    SectorCase{"CoincidingPoints", {140, -40, 460, -360}, {460, -200}, {460, -200}, 0, 360},
                    SectorCase{"SameRay", {140, -40, 460, -360}, {300, -360}, {300, -1000}, 270, 360},
                    SectorCase{"HalfUnitCentre", {0, 0, 3, -3}, {2, -1}, {1, -2}, 45, 180}),
    CaseName{});

TEST(DrawObject, TurnsThePageOverOnceAndMovesByTheOffset) {
  CGrObj line;
  line.type = GrObjType::Line;
  line.rect = {10, 20, 30, -40};
  RecordingSurface surface;
  // (10 + 5, −(20 − 100)) to (30 + 5, −(−40 − 100)).
  DrawObject(line, surface, 5, -100);
  DrawObject(Pie({140, -24, 460, -344}, {460, -184}, {140, -184}), surface, 0, 0);
  DrawObject(Text(kBlack), surface, 0, 1000);
  ASSERT_EQ(surface.calls.size(), 3u);
  EXPECT_EQ(surface.calls[0].op, Op::PenLine);
  EXPECT_EQ(surface.calls[0].rect, (CellRect{15, 80, 35, 140}));
  EXPECT_EQ(surface.calls[1].rect, (CellRect{140, 24, 460, 344}));
  // The text's top 188 + 1000 is the surface's −1188, its bottom −212 + 1000 is −788.
  EXPECT_EQ(surface.calls[2].op, Op::TextBox);
  EXPECT_EQ(surface.calls[2].rect, (CellRect{250, -1188, 350, -788}));
  EXPECT_EQ(surface.calls[2].text, "T");
  EXPECT_EQ(surface.calls[2].style.format, 0x905);
  EXPECT_EQ(surface.calls[2].style.fontRole, kFontBold);
}

// ---------------------------------------------------------------------------
// Fills and pens

struct FillCase {
  const char* name;
  int32_t pattern;
  Brush::Kind kind;
  HatchPattern hatch;
};

class FillTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillTest, PatternsBecomeBrushes) {
  const FillCase& c = GetParam();
  RecordingSurface surface;
  CGrObj pie = Pie({0, 0, 100, -100}, {100, -50}, {50, 0});
  pie.fillColour = kGreen;
  pie.fillPattern = c.pattern;
  DrawObject(Rect({0, 0, 100, -100}, kGreen, c.pattern), surface, 0, 0);
  DrawObject(pie, surface, 0, 0);
  ASSERT_EQ(surface.calls.size(), 2u);
  for (const auto& call : surface.calls) {
    EXPECT_EQ(call.brush.kind, c.kind);
    EXPECT_EQ(call.brush.colour, kGreen);
    if (c.kind == Brush::Kind::Hatch) {
      EXPECT_EQ(call.brush.hatch, c.hatch);
    }
  }
}

// Below 0 hollow, 0 solid, then the hatch rows of the documented table; 4 and
// 0xFFFFFF (chart styles 4 and 5) are drawn as 3, the checkerboard.
constexpr HatchPattern kSparse{0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77};
constexpr HatchPattern kDense{0xFE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB, 0x55};
constexpr HatchPattern kChecker{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
INSTANTIATE_TEST_SUITE_P(Patterns, FillTest,
                         testing::Values(FillCase{"Hollow", -1, Brush::Kind::Hollow, {}},
                                         FillCase{"FarBelowZero", -7, Brush::Kind::Hollow, {}},
                                         FillCase{"Solid", 0, Brush::Kind::Solid, {}},
                                         FillCase{"Sparse", 1, Brush::Kind::Hatch, kSparse},
                                         FillCase{"Dense", 2, Brush::Kind::Hatch, kDense},
                                         FillCase{"Checker", 3, Brush::Kind::Hatch, kChecker},
                                         FillCase{"Four", 4, Brush::Kind::Hatch, kChecker},
                                         FillCase{"White", 0xFFFFFF, Brush::Kind::Hatch, kChecker}),
                         CaseName{});

struct PenCase {
  const char* name;
  int32_t style;
  int32_t width;
  Pen expected;
};

class PenTest : public testing::TestWithParam<PenCase> {};

TEST_P(PenTest, StyleAndWidthBecomeThePen) {
  const PenCase& c = GetParam();
  CGrObj line;
  line.type = GrObjType::Line;
  line.colour = kRed;
  line.penStyle = c.style;
  line.penWidth = c.width;
  RecordingSurface surface;
  DrawObject(line, surface, 0, 0);
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(surface.calls[0].pen, c.expected);
}

// Style 0 solid, 2 (the grid lines) dotted; width 0 the thinnest pen, a negative
// width no wider.
INSTANTIATE_TEST_SUITE_P(Pens, PenTest,
                         testing::Values(PenCase{"Thinnest", kPenSolid, 0, {kRed, 0, PenStyle::Solid}},
                                         PenCase{"Dotted", kPenDotted, 0, {kRed, 0, PenStyle::Dotted}},
                                         PenCase{"Wide", kPenSolid, 3, {kRed, 3, PenStyle::Solid}},
                                         PenCase{"Negative", kPenSolid, -2, {kRed, 0, PenStyle::Solid}}),
                         CaseName{});

// ---------------------------------------------------------------------------
// Colours of the device

struct ColourCase {
  const char* name;
  bool printer;
  bool colourPrinting;
  bool twoColour;
  Rgb text;
  Rgb expected;
};

class TextColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(TextColourTest, PaperAndTwoColourDevicesTurnTextsBlack) {
  const ColourCase& c = GetParam();
  RecordingSurface surface(c.printer, c.colourPrinting, c.twoColour);
  DrawObject(Text(c.text), surface, 0, 0);
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(surface.calls[0].style.colour, c.expected);
}

// As the cells print: black on paper unless printing in colour. A two-colour device
// shows every colour but white as black.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextColourTest,
    testing::Values(ColourCase{"Screen", false, false, false, kRed, kRed},
                    ColourCase{"Printer", true, false, false, kRed, kBlack},
                    ColourCase{"ColourPrinter", true, true, false, kRed, kRed},
                    ColourCase{"TwoColourScreen", false, false, true, kYellow, kBlack},
                    ColourCase{"TwoColourWhite", false, false, true, kWhite, kWhite},
                    ColourCase{"TwoColourColourPrinter", true, true, true, kBlue, kBlack}),
    CaseName{});

TEST(DrawObject, ATwoColourDeviceShowsEveryColourButWhiteAsBlack) {
  CGrObj yellowInRed = Rect({0, 0, 100, -100}, kYellow, 2);
  yellowInRed.colour = kRed;
  CGrObj whiteInBlue = Pie({0, 0, 100, -100}, {100, -50}, {50, 0});
  whiteInBlue.colour = kBlue;
  whiteInBlue.fillColour = kWhite;
  CGrObj dotted;
  dotted.type = GrObjType::Line;
  dotted.colour = kGreen;
  dotted.penStyle = kPenDotted;

  RecordingSurface colour;
  RecordingSurface twoColour(false, false, true);
  for (DrawSurface* surface : std::array<DrawSurface*, 2>{&colour, &twoColour}) {
    DrawObject(yellowInRed, *surface, 0, 0);
    DrawObject(whiteInBlue, *surface, 0, 0);
    DrawObject(dotted, *surface, 0, 0);
  }
  ASSERT_EQ(colour.calls.size(), 3u);
  ASSERT_EQ(twoColour.calls.size(), 3u);
  EXPECT_EQ(colour.calls[0].pen.colour, kRed);
  EXPECT_EQ(colour.calls[0].brush.colour, kYellow);
  EXPECT_EQ(colour.calls[1].pen.colour, kBlue);
  EXPECT_EQ(colour.calls[2].pen.colour, kGreen);
  EXPECT_EQ(twoColour.calls[0].pen.colour, kBlack);
  EXPECT_EQ(twoColour.calls[0].brush.colour, kBlack);
  EXPECT_EQ(twoColour.calls[0].brush.kind, Brush::Kind::Hatch);
  EXPECT_EQ(twoColour.calls[1].pen.colour, kBlack);
  EXPECT_EQ(twoColour.calls[1].brush.colour, kWhite);
  EXPECT_EQ(twoColour.calls[2].pen.colour, kBlack);
  EXPECT_EQ(twoColour.calls[2].pen.style, PenStyle::Dotted);
}

// ---------------------------------------------------------------------------
// Images, page breaks and unknown objects

CGrObj Image(PageRect rect, const uint8_t* pixels, int width, int height) {
  CGrObj o;
  o.type = GrObjType::Image;
  o.rect = rect;
  o.imagePixels = pixels;
  o.imageWidth = width;
  o.imageHeight = height;
  return o;
}

TEST(DrawObject, AnImageAtItsOwnSizeIsTurnedTopDownAndIntoRedGreenBlue) {
  // 2 × 2 pixels, bottom row first in blue-green-red, into 20 × 20 units: two by two
  // device pixels of the recording surface, so nothing is resized.
  const std::array<uint8_t, 12> pixels{1, 2, 3, 4, 5, 6,      // bottom row
                                       7, 8, 9, 10, 11, 12};  // top row
  RecordingSurface surface;
  surface.keepPictures = true;
  ASSERT_TRUE(DrawObject(Image({0, 0, 20, -20}, pixels.data(), 2, 2), surface, 0, 0));
  ASSERT_EQ(surface.calls.size(), 1u);
  const auto& picture = surface.calls[0];
  EXPECT_EQ(picture.op, Op::Picture);
  EXPECT_EQ(picture.rect, (CellRect{0, 0, 20, 20}));
  EXPECT_EQ(picture.pixelWidth, 2);
  EXPECT_EQ(picture.pixelHeight, 2);
  EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
}

TEST(DrawObject, AnImageIsFittedCentredAndResizedToItsPixels) {
  // 2 × 1, red then blue, into a 400 × 400 square: 400 × 200 units, the 200 left over
  // split above and below; 40 × 20 pixels of the recording surface. Enlarged, the end
  // pixels keep the end colours.
  const std::array<uint8_t, 6> redBlue{0, 0, 255, 255, 0, 0};
  RecordingSurface surface;
  surface.keepPictures = true;
  ASSERT_TRUE(DrawObject(Image({1000, 0, 1400, -400}, redBlue.data(), 2, 1), surface, 0, 0));
  ASSERT_EQ(surface.calls.size(), 1u);
  const auto& picture = surface.calls[0];
  EXPECT_EQ(picture.rect, (CellRect{1000, 100, 1400, 300}));
  ASSERT_EQ(picture.pixelWidth, 40);
  ASSERT_EQ(picture.pixelHeight, 20);
  ASSERT_EQ(picture.pixels.size(), 40u * 20u * 3u);
  const auto at = [&](int x, int y) {
    const auto i = static_cast<std::size_t>((y * 40 + x) * 3);
    return Rgb{picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]};
  };
  EXPECT_EQ(at(0, 0), kRed);
  EXPECT_EQ(at(39, 19), kBlue);

  // 2 × 2 of greys 0, 100, 200, 100 into one pixel (10 × 10 units): their mean, 100.
  const std::array<uint8_t, 12> greys{0, 0, 0, 100, 100, 100, 200, 200, 200, 100, 100, 100};
  RecordingSurface one;
  one.keepPictures = true;
  DrawObject(Image({0, 0, 10, -10}, greys.data(), 2, 2), one, 0, 0);
  ASSERT_EQ(one.calls.size(), 1u);
  EXPECT_EQ(one.calls[0].pixels, (std::vector<uint8_t>{100, 100, 100}));
}

TEST(DrawObject, NothingToDrawForImagesWithoutPixelsPageBreaksAndUnknownTypes) {
  RecordingSurface surface;
  EXPECT_FALSE(DrawObject(Image({0, 0, 20, -20}, nullptr, 2, 2), surface, 0, 0));
  CGrObj pageBreak;
  pageBreak.type = GrObjType::PageBreak;
  EXPECT_TRUE(DrawObject(pageBreak, surface, 0, 0));
  CGrObj unknown;
  unknown.type = static_cast<GrObjType>(9);
  EXPECT_FALSE(DrawObject(unknown, surface, 0, 0));
  EXPECT_TRUE(surface.calls.empty());
}

}  // namespace
}  // namespace vrx
