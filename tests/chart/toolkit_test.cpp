// The chart toolkit on the fake measuring device (2540 dpi, device (x, y) = page
// (x, -y), characters 100 units wide, lines 400 high), where a device pixel is a
// page unit. The expected figures are the chart issue's (the axes' object counts,
// the pie's dump lines and label anchors) or worked out by hand from the chart
// rules; each case says which.

#include "chart/toolkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "chart/dump.h"
#include "model/model.h"

namespace vrx {
namespace {

std::vector<std::string> Lines(const CGrObjList& list) {
  std::vector<std::string> lines;
  std::istringstream in(DumpObjects(list));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Texts(const CGrObjList& list) {
  std::vector<std::string> texts;
  for (const CGrObj& o : list.objects) {
    if (o.type == GrObjType::Text) texts.push_back(o.text);
  }
  return texts;
}

std::size_t CountOf(const CGrObjList& list, GrObjType type) {
  std::size_t n = 0;
  for (const CGrObj& o : list.objects) n += o.type == type ? 1 : 0;
  return n;
}

// The centre of an object's rectangle back on the fake device (y flipped).
struct DevicePoint {
  double x;
  double y;
};
DevicePoint DeviceCentre(const CGrObj& o) {
  return {(o.rect.left + o.rect.right) / 2.0, -(o.rect.top + o.rect.bottom) / 2.0};
}

class ChartToolkit : public ::testing::Test {
 protected:
  // The issue's chart rectangle: 600 × 400 device pixels from the origin.
  void SetUp() override { BeginChart(frame, 0, 0, 600, 400); }

  // The axes of the issue: years 0.5 .. 24.5 against money up to 680,000, giving
  // 0 .. 25 in steps of 5 and 0 .. 800,000 in steps of 200,000.
  void DrawMoneyAxes(std::string_view xTitle) {
    std::vector<double> years;
    for (double x = 0.5; x <= 24.5; x += 1) years.push_back(x);
    const std::vector<double> money = {0, 120000, 680000};
    DrawAxes(list, frame, device, years, money, xTitle, "Value", "C");
  }

  FakeMeasuringDevice device;
  ChartFrame frame;
  CGrObjList list;
};

TEST(MeasuringDevice, RoundsDevicePositionsHalfAwayFromZeroOnThePage) {
  const FakeMeasuringDevice fake;
  EXPECT_EQ(fake.Dpi(), 2540);
  // By hand: page = (x, -y), each rounded half away from zero.
  EXPECT_EQ(fake.DeviceToPage(220.8, 279.2), (PagePoint{221, -279}));
  EXPECT_EQ(fake.DeviceToPage(262.5, -0.5), (PagePoint{263, 1}));
  EXPECT_EQ(fake.DeviceToPage(-262.5, 0.5), (PagePoint{-263, -1}));
  EXPECT_EQ(fake.DeviceToPage(0.49, -0.49), (PagePoint{0, 0}));
  // Characters, not bytes; every line 400 high, in every font role.
  EXPECT_EQ(fake.MeasureText("800,000", kFontNormal), (TextExtent{700, 400}));
  EXPECT_EQ(fake.MeasureText("Ü", kFontBold), (TextExtent{100, 400}));
  EXPECT_EQ(fake.MeasureText("", kFontItalic), (TextExtent{0, 400}));
  EXPECT_DOUBLE_EQ(fake.PageLengthToDevice(400), 400);

  // A screen of 254 dpi: a pixel is 10 page units.
  struct Screen final : MeasuringDevice {
    int Dpi() const override { return 254; }
    TextExtent MeasureText(std::string_view, int) const override { return {}; }
  } screen;
  EXPECT_EQ(screen.DeviceToPage(3, 4), (PagePoint{30, -40}));
  EXPECT_EQ(screen.DeviceToPage(0.05, 0.15), (PagePoint{1, -2}));  // 0.5 and 1.5 units
  EXPECT_DOUBLE_EQ(screen.PageLengthToDevice(400), 40);
}

TEST_F(ChartToolkit, AxesOverYearsAndMoneyAddThirtyObjects) {
  DrawMoneyAxes("Year");
  // The issue's count: the plot rectangle, 6 x ticks with labels, 5 y ticks, 4 grid
  // lines, 5 y labels, the two titles and the chart title.
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ(CountOf(list, GrObjType::Rect), 1u);
  EXPECT_EQ(CountOf(list, GrObjType::Line), 6u + 5u + 4u);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"0", "5", "10", "15", "20", "25", "0", "200,000", "400,000",
                                                    "600,000", "800,000", "Year", "Value", "C"}));
  std::size_t dotted = 0;
  for (const CGrObj& o : list.objects) dotted += o.type == GrObjType::Line && o.penStyle == kPenDotted ? 1 : 0;
  EXPECT_EQ(dotted, 4u);

  // Positions by hand: the plot spans x 120 .. 540 and y 320 .. 40 on the device
  // (fractions 0.2 and 0.9 of 600 and 400); an x text unit is 7.5 pixels and a y
  // text unit 400 / 60 pixels. The x tick runs 6.67 down to 326.67; the x label
  // stands 16.67 below the axis; the y labels end 11.25 left of the axis; the
  // titles stand half-way up the top margin (y 20), the x title half-way down the
  // bottom one (y 360).
  const std::vector<std::string> lines = Lines(list);
  EXPECT_EQ(lines[0], "RECT 120,-40,540,-320 width=1 col=#000000 fill=#FFFFFF pat=0");
  EXPECT_EQ(lines[1], "LINE 120,-320,120,-327 style=0 width=0 col=#000000");
  EXPECT_EQ(lines[2], "TEXT 70,-137,170,-537 font=0 fmt=0x905 col=#000000 \"0\"");
  EXPECT_EQ(lines[11], "LINE 540,-320,540,-327 style=0 width=0 col=#000000");
  EXPECT_EQ(lines[12], "TEXT 440,-137,640,-537 font=0 fmt=0x905 col=#000000 \"25\"");
  EXPECT_EQ(lines[13], "LINE 120,-320,113,-320 style=0 width=0 col=#000000");  // 112.5 rounds away from 0
  EXPECT_EQ(lines[14], "TEXT 9,-120,109,-520 font=0 fmt=0x906 col=#000000 \"0\"");
  EXPECT_EQ(lines[16], "LINE 120,-250,540,-250 style=2 width=0 col=#000000");
  EXPECT_EQ(lines[26], "TEXT -591,160,109,-240 font=0 fmt=0x906 col=#000000 \"800,000\"");
  EXPECT_EQ(lines[27], "TEXT 130,-160,530,-560 font=0 fmt=0x905 col=#000000 \"Year\"");
  EXPECT_EQ(lines[28], "TEXT -160,180,340,-220 font=0 fmt=0x905 col=#000000 \"Value\"");
  EXPECT_EQ(lines[29], "TEXT 280,180,380,-220 font=1 fmt=0x905 col=#000000 \"C\"");
  // The axes leave their ranges in the frame for the bars and legends.
  EXPECT_DOUBLE_EQ(frame.xMax, 25);
  EXPECT_DOUBLE_EQ(frame.yMax, 800000);
}

TEST_F(ChartToolkit, NoLabelLeavesOutTheXLabelsAndTitle) {
  DrawMoneyAxes("no_label");
  // The issue's count: 30 less the six x labels and the x title.
  EXPECT_EQ(list.size(), 23u);
  EXPECT_EQ(Texts(list),
            (std::vector<std::string>{"0", "200,000", "400,000", "600,000", "800,000", "Value", "C"}));
}

TEST_F(ChartToolkit, PercentageAxisRunsInTensFromZero) {
  // By hand: up to 12 the axis runs to 20 (two tens), 55 to 60, anything from 100
  // on to 100; labels with two decimals.
  struct Case {
    double largest;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {12, {"0.00", "10.00", "20.00"}},
      {55, {"0.00", "10.00", "20.00", "30.00", "40.00", "50.00", "60.00"}},
      {250, {"0.00", "10.00", "20.00", "30.00", "40.00", "50.00", "60.00", "70.00", "80.00", "90.00", "100.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.largest);
    CGrObjList axes;
    const std::vector<double> years = {1, 2, 3};
    const std::vector<double> shares = {NoValue, 3, c.largest};
    DrawAxes(axes, frame, device, years, shares, "no_label", "Share %", "");
    std::vector<std::string> texts = Texts(axes);
    texts.pop_back();  // the y title
    EXPECT_EQ(texts, c.labels);
    EXPECT_DOUBLE_EQ(frame.yMin, 0);
    EXPECT_DOUBLE_EQ(frame.yMax, 10.0 * static_cast<double>(c.labels.size() - 1));
  }
}

TEST_F(ChartToolkit, PieOfThreeSharesDumpsTheIssuesLines) {
  DrawPie(list, frame, device, {50, 25, 25}, {"You", "Tenant", "Taxman"}, "T");
  // The title, three slices, and a box with two texts for each label.
  ASSERT_EQ(list.size(), 1u + 3u + 3u * 3u);
  const std::vector<std::string> lines = Lines(list);
  // The issue's lines: centre (300, 200), R = 160, the first slice moved out 16 at
  // 90 degrees.
  EXPECT_EQ(lines[0], "TEXT 250,188,350,-212 font=1 fmt=0x905 col=#000000 \"T\"");
  EXPECT_EQ(lines[1], "PIE 140,-24,460,-344 start=460,-184 end=140,-184 width=1 col=#FF0000 fill=#FF0000 pat=0");
  EXPECT_EQ(lines[2], "PIE 140,-40,460,-360 start=140,-200 end=300,-360 width=1 col=#00FF00 fill=#00FF00 pat=2");
  EXPECT_EQ(lines[3], "PIE 140,-40,460,-360 start=300,-360 end=460,-200 width=1 col=#0000FF fill=#0000FF pat=1");

  // The issue's label anchors (device): each label's box is centred there.
  struct Label {
    std::string percentage;
    std::string label;
    DevicePoint anchor;
  };
  const Label labels[] = {{"50%", "You", {300, 72}}, {"25%", "Tenant", {220.8, 279.2}},
                          {"25%", "Taxman", {379.2, 279.2}}};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const CGrObj& box = list[4 + 3 * k];
    ASSERT_EQ(box.type, GrObjType::Rect);
    EXPECT_NEAR(DeviceCentre(box).x, labels[k].anchor.x, 0.5);
    EXPECT_NEAR(DeviceCentre(box).y, labels[k].anchor.y, 0.5);
    EXPECT_EQ(list[5 + 3 * k].text, labels[k].percentage);
    EXPECT_EQ(list[6 + 3 * k].text, labels[k].label);
    // The percentage above the label on the device.
    EXPECT_LT(DeviceCentre(list[5 + 3 * k]).y, DeviceCentre(list[6 + 3 * k]).y);
  }
  // The first label in full, by hand: the box half 0.85 × 7.5 × 5 wide and
  // 3.2 × 400 / 60 high; the texts 0.45 of that above and below the anchor.
  EXPECT_EQ(lines[4], "RECT 268,-51,332,-93 width=1 col=#000000 fill=#FFFFFF pat=0");
  EXPECT_EQ(lines[5], "TEXT 150,138,450,-262 font=0 fmt=0x905 col=#000000 \"50%\"");
  EXPECT_EQ(lines[6], "TEXT 150,118,450,-282 font=0 fmt=0x905 col=#000000 \"You\"");
}

TEST_F(ChartToolkit, PieWithOneFigureIsAWholeCircle) {
  // By hand: a whole circle starts and ends at 0 degrees, (460, 200) around the
  // centre; the first figure's circle is moved out 16 along 180 degrees.
  struct Case {
    std::array<double, 3> values;
    std::string pie;
  };
  const Case cases[] = {
      {{0, 5, 0}, "PIE 140,-40,460,-360 start=460,-200 end=460,-200 width=1 col=#00FF00 fill=#00FF00 pat=2"},
      {{5, 0, 0}, "PIE 124,-40,444,-360 start=444,-200 end=444,-200 width=1 col=#FF0000 fill=#FF0000 pat=0"},
  };
  for (const Case& c : cases) {
    CGrObjList pie;
    BeginChart(frame, 0, 0, 600, 400);
    DrawPie(pie, frame, device, c.values, {"You", "Tenant", "Taxman"}, "T");
    ASSERT_EQ(CountOf(pie, GrObjType::Pie), 1u);
    EXPECT_EQ(Lines(pie)[1], c.pie);
    EXPECT_EQ(Texts(pie), (std::vector<std::string>{"T", "100%", c.values[0] > 0 ? "You" : "Tenant"}));
  }
}

TEST_F(ChartToolkit, PieWithoutPositiveFiguresShowsOnlyItsTitle) {
  const std::array<double, 3> cases[] = {
      {-1, 0, 0}, {0, 0, 0}, {NoValue, 0.0001, 0}, {std::numeric_limits<double>::quiet_NaN(), 0, -5}};
  for (const auto& values : cases) {
    CGrObjList pie;
    DrawPie(pie, frame, device, values, {"You", "Tenant", "Taxman"}, "T");
    EXPECT_EQ(Lines(pie), (std::vector<std::string>{"TEXT 250,188,350,-212 font=1 fmt=0x905 col=#000000 \"T\""}));
  }
}

TEST_F(ChartToolkit, LastSliceClosesThePieButLabelsKeepTheirAngles) {
  DrawPie(list, frame, device, {1, 2, 4}, {"You", "Tenant", "Taxman"}, "T");
  // By hand: 1/7, 2/7 and 4/7 of 360 floored give ends at 51, 153 and 358
  // degrees; the last slice is carried on to 360, so it ends where the circle
  // started, at (460, 200), and starts at 153 degrees: (157.44, 127.36).
  ASSERT_EQ(CountOf(list, GrObjType::Pie), 3u);
  const CGrObj& last = list[3];
  EXPECT_EQ(last.radialStart, (PagePoint{157, -127}));
  EXPECT_EQ(last.radialEnd, (PagePoint{460, -200}));
  // The labels still count 358: the third stands at (358 + 153 + 1) / 2 = 256
  // degrees, 112 from the centre: (272.90, 308.67).
  const DevicePoint third = DeviceCentre(list[4 + 3 * 2]);
  EXPECT_NEAR(third.x, 272.90, 0.5);
  EXPECT_NEAR(third.y, 308.67, 0.5);
}

class Bars : public ChartToolkit {
 protected:
  // x 0 .. 6 across the whole 600 pixels, y 0 .. 100 up the whole 400: a hundred
  // pixels an x unit, four a y unit.
  void SetUp() override {
    ChartToolkit::SetUp();
    frame.xMin = 0;
    frame.xMax = 6;
    frame.yMin = 0;
    frame.yMax = 100;
    SetChartMapping(frame, 0, 6, 0, 100, 0, 1, 0, 1);
  }
  static constexpr const char* kAxisLine = "LINE 0,-400,600,-400 style=0 width=0 col=#000000";
};

TEST_F(Bars, ABarIsThreeQuartersOfTheStepWideAndOneFigureThreeQuartersOfAUnit) {
  struct Case {
    std::string name;
    std::vector<double> x;
    std::vector<double> y;
    std::optional<double> halfWidth;
    std::vector<std::string> lines;
  };
  // By hand: half widths of 0.375 × the step (or 0.375 alone) and the given 0.125,
  // a hundred pixels an x unit, halves rounded away from zero; y 50 at pixel 200.
  const std::vector<Case> cases = {
      {"one figure", {3}, {50}, std::nullopt,
       {"RECT 263,-200,338,-400 width=1 col=#000000 fill=#0000FF pat=1", kAxisLine}},
      {"step of 2", {1, 3}, {50, 50}, std::nullopt,
       {"RECT 25,-200,175,-400 width=1 col=#000000 fill=#0000FF pat=1",
        "RECT 225,-200,375,-400 width=1 col=#000000 fill=#0000FF pat=1", kAxisLine}},
      {"given half width", {3}, {50}, 0.125,
       {"RECT 288,-200,313,-400 width=1 col=#000000 fill=#0000FF pat=1", kAxisLine}},
      // Held inside the plot: x from 0, y up to 100 (pixel 0).
      {"clamped", {0}, {250}, std::nullopt, {"RECT 0,0,38,-400 width=1 col=#000000 fill=#0000FF pat=1", kAxisLine}},
      // A missing figure is no bar, not a bar down to the axis minimum.
      {"NoValue", {1, 2, 3},
       {NoValue, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()},
       std::nullopt, {kAxisLine}},
      {"NoValue between", {1, 2, 3}, {50, NoValue, 50}, std::nullopt,
       {"RECT 63,-200,138,-400 width=1 col=#000000 fill=#0000FF pat=1",
        "RECT 263,-200,338,-400 width=1 col=#000000 fill=#0000FF pat=1", kAxisLine}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGrObjList bars;
    DrawBars(bars, frame, device, 0, c.x, c.y, c.halfWidth);
    EXPECT_EQ(Lines(bars), c.lines);
  }
}

TEST_F(Bars, NegativeFiguresHangBelowZero) {
  // y from -100 to 100: zero at pixel 200, -50 at 300 (by hand).
  frame.yMin = -100;
  SetChartMapping(frame, 0, 6, -100, 100, 0, 1, 0, 1);
  const std::vector<double> x = {3};
  const std::vector<double> y = {-50};
  DrawBars(list, frame, device, 1, x, y);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"RECT 263,-200,338,-300 width=1 col=#000000 fill=#FF0000 pat=0",
                                                    "LINE 0,-200,600,-200 style=0 width=0 col=#000000"}));
}

TEST_F(ChartToolkit, LegendEntriesStandInColumnsAndRows) {
  DrawMoneyAxes("Year");
  list.RemoveAllObjects();
  // By hand on the money axes: a unit u is 1.25 years (21 pixels); row 0's box runs
  // from 1.05 to 1.00 of the y range (pixels 26 to 40), row 1's from 1.00 to 0.95
  // (40 to 54). Column 1: box at u, label 3u further on; column 3: box at 17u,
  // label right-aligned u before it. Position 5 puts the box at 5u; row 25 lies in
  // the bottom margin, from -0.20 to -0.25 of the range (pixels 376 to 390).
  DrawLegendEntry(list, frame, device, 0, 0, 1, "Rent");
  DrawLegendEntry(list, frame, device, 1, 1, 3, "Tax");
  DrawLegendEntry(list, frame, device, 2, 25, 5, "Other");
  EXPECT_EQ(Lines(list), (std::vector<std::string>{
                             "RECT 141,-26,183,-40 width=1 col=#000000 fill=#0000FF pat=1",
                             "TEXT 204,167,604,-233 font=0 fmt=0x904 col=#000000 \"Rent\"",
                             "RECT 477,-40,519,-54 width=1 col=#000000 fill=#FF0000 pat=0",
                             "TEXT 156,153,456,-247 font=0 fmt=0x906 col=#000000 \"Tax\"",
                             "RECT 225,-376,267,-390 width=1 col=#000000 fill=#00FF00 pat=2",
                             "TEXT 288,-183,788,-583 font=0 fmt=0x904 col=#000000 \"Other\"",
                         }));
}

TEST_F(ChartToolkit, ChartColoursComeFromTheSettings) {
  AppSettings settings;
  settings.colours.areas[0] = MakeColourRef(0x12, 0x34, 0x56);
  frame.settings = &settings;
  const std::vector<double> x = {1};
  const std::vector<double> y = {1};
  DrawAxes(list, frame, device, x, y, "", "", "");
  list.RemoveAllObjects();
  DrawBars(list, frame, device, 0, x, y);
  ASSERT_EQ(list[0].type, GrObjType::Rect);
  EXPECT_EQ(list[0].fillColour, (Rgb{0x12, 0x34, 0x56}));
  EXPECT_EQ(list[0].fillPattern, 1);
}

TEST_F(ChartToolkit, TextsTakeTheListsFontOfTheirRole) {
  list.fonts[kFontBold] = FontDescription{"Serif", 500, 700, false};
  SetChartMapping(frame, 0, 600, 400, 0, 0, 1, 0, 1);  // device pixels as chart values
  DrawChartText(list, frame, device, 300, 200, "Title", kAlignLeft, kFontBold);
  DrawChartText(list, frame, device, 300, 200, "Plain", kAlignRight, kFontNormal);
  // By hand: five characters 500 wide, centred on y 200 (-200 on the page).
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"TEXT 300,0,800,-400 font=1 fmt=0x904 col=#000000 \"Title\"",
                                                    "TEXT -200,0,300,-400 font=0 fmt=0x906 col=#000000 \"Plain\""}));
  EXPECT_EQ(list[0].font, list.fonts[kFontBold]);
  EXPECT_FALSE(list[1].font.has_value());
}

TEST_F(ChartToolkit, EmptyRectangleDrawsNothing) {
  const std::vector<double> x = {1, 2};
  const std::vector<double> y = {10, 20};
  const struct {
    int left, top, right, bottom;
  } rectangles[] = {{0, 0, 0, 400}, {0, 100, 600, 100}, {50, 50, 50, 50}};
  for (const auto& r : rectangles) {
    BeginChart(frame, r.left, r.top, r.right, r.bottom);
    CGrObjList out;
    DrawAxes(out, frame, device, x, y, "Year", "Value", "Title");
    DrawBars(out, frame, device, 0, x, y);
    DrawLegendEntry(out, frame, device, 0, 0, 1, "Rent");
    DrawChartText(out, frame, device, 1, 1, "text", kAlignCentre, kFontNormal);
    DrawChartLine(out, frame, device, 0, 0, 1, 1, kPenSolid);
    DrawChartRect(out, frame, device, 0, 0, 1, 1, kWhite, kFillSolid);
    DrawPie(out, frame, device, {50, 25, 25}, {"You", "Tenant", "Taxman"}, "T");
    AddPieSlice(out, frame, device, 10, 0, 90, 0, kRed, kRed, 0, 0);
    DrawPieLabel(out, frame, device, 0, 0, "You", "50%");
    EXPECT_EQ(out.size(), 0u) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST_F(ChartToolkit, LoopingInRankIsSaidOncePerChart) {
  RecordingMessageSink sink;
  frame.messages = &sink;
  // 1e25 has no decimal exponent within twenty steps; both axes meet it.
  const std::vector<double> huge = {0, 1e25};
  DrawAxes(list, frame, device, huge, huge, "Year", "Value", "Title");
  DrawAxes(list, frame, device, huge, huge, "Year", "Value", "Title");
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Looping in rank"});
  BeginChart(frame, 0, 0, 600, 400);
  DrawAxes(list, frame, device, huge, huge, "Year", "Value", "Title");
  EXPECT_EQ(sink.texts().size(), 2u);

  // An infinite figure is no figure: the axes are those of the others, silently.
  CGrObjList axes;
  BeginChart(frame, 0, 0, 600, 400);
  const std::vector<double> years = {1, 2, 3};
  const std::vector<double> money = {std::numeric_limits<double>::infinity(), 680000,
                                     -std::numeric_limits<double>::infinity()};
  DrawAxes(axes, frame, device, years, money, "no_label", "", "");
  EXPECT_EQ(Texts(axes), (std::vector<std::string>{"0", "200,000", "400,000", "600,000", "800,000"}));
  EXPECT_EQ(sink.texts().size(), 2u);
}

}  // namespace
}  // namespace vrx
