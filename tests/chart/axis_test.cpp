// Axis ranges and the rounding behind them. The expected figures are worked out by
// hand from the rounding rules (normalise to a mantissa in [1, 10), round it up to
// the next whole or half, skip 7 and 9; round down to a quarter) and the interval
// rules (small ranges up to 40 in steps of 5, 4 or 2; otherwise by the leading
// digit, 1 giving 5 intervals and 2 or 8 giving 4), and match the figures the chart
// issue lists.

#include "chart/axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/model.h"

namespace vrx {
namespace {

std::vector<double> Series(double first, double last) {
  std::vector<double> v;
  for (double x = first; x <= last; x += 1) v.push_back(x);
  return v;
}

struct RangeCase {
  std::string name;
  std::vector<double> values;
  AxisRange expected;
};

TEST(ChooseAxisRange, GivesRoundEndsAndIntervals) {
  const std::vector<RangeCase> cases = {
      {"all zeros", {0, 0, 0, 0}, {0, 100, 100, 1}},
      {"NoValue and zeros", {NoValue, 0, 0}, {0, 100, 100, 1}},
      // Years: max 25 rounds to 30 on halves, 30 / 5 = 6 whole.
      {"years 1..25", Series(1, 25), {0, 30, 5, 6}},
      {"years 1..40", Series(1, 40), {0, 40, 5, 8}},
      // 10 is neither above 20 nor above 10: n = 10.
      {"years 1..10", Series(1, 10), {0, 10, 1, 10}},
      // 6.8 -> 7 -> 8 (no 7); leading digit 8 gives 4 intervals.
      {"0..680000", {0, 680000}, {0, 800000, 200000, 4}},
      // Symmetric: the positive side reaches as far as the negative.
      {"-30000..10000", {-30000, 10000}, {-30000, 30000, 10000, 6}},
      // 2.5 -> 3: three intervals.
      {"0..250000", {0, 250000}, {0, 300000, 100000, 3}},
      // 62 is above 40, so whole steps: 6.2 -> 7 -> 8.
      {"0..62", {0, 62}, {0, 80, 20, 4}},
      // min -5000; max -1200 -> -1000, then 5000; span 10000, leading 1: 5 intervals.
      {"-5000..-1200", {-5000, -1200}, {-5000, 5000, 2000, 5}},
      // 24.5 -> mantissa 2.45 -> 2.5 -> 25; 25 / 5 = 5.
      {"0.5..24.5", Series(0.5, 24.5), {0, 25, 5, 5}},
      // A span of 0.3 rounds to no interval: one at least.
      {"0..0.3", {0, 0.3}, {0, 0.3, 0.3, 1}},
      // Spans whose leading part is not whole: the count of 2..7 with the roundest
      // step. 20.5 is 205 tenths; only 5 divides it (step 41, score 1).
      {"-0.5..20", {-0.5, 20}, {-0.5, 20, 4.1, 5}},
      // 220: steps 44 (score 1), 55 (2), 110 (3): two intervals.
      {"-15..120", {-15, 120}, {-20, 200, 110, 2}},
      // 360: steps 60, 120 and 180 all score 3; the most intervals win.
      {"-60..300", {-60, 300}, {-60, 300, 60, 6}},
      // 0.25 -> -0.3; 10.3 is 103 tenths, which nothing from 2 to 7 divides.
      {"-0.25..10", {-0.25, 10}, {-0.3, 10, 10.3, 1}},
      // Infinities and NaN are no figures: what is left is zeros.
      {"non-finite and zero",
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), 0},
       {0, 100, 100, 1}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChartFrame frame;
    const AxisRange r = ChooseAxisRange(c.values, frame);
    EXPECT_DOUBLE_EQ(r.min, c.expected.min);
    EXPECT_DOUBLE_EQ(r.max, c.expected.max);
    EXPECT_DOUBLE_EQ(r.step, c.expected.step);
    EXPECT_EQ(r.intervals, c.expected.intervals);
  }
}

TEST(ChooseAxisRange, AlwaysEndsWithAFiniteRangeAroundEveryFigure) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> awkward = {inf,   -inf,  std::numeric_limits<double>::quiet_NaN(),
                                       NoValue, 1e-12, -1e-12, 1e15, -1e15, 0};
  std::mt19937 random(20261213);  // fixed: the same arrays every run
  std::uniform_int_distribution<int> length(0, 8);
  std::uniform_int_distribution<std::size_t> pick(0, awkward.size() * 2 - 1);
  std::uniform_real_distribution<double> ordinary(-2e6, 2e6);
  RecordingMessageSink sink;
  for (int run = 0; run < 500; ++run) {
    std::vector<double> values(static_cast<std::size_t>(length(random)));
    for (double& v : values) {
      const std::size_t k = pick(random);
      v = k < awkward.size() ? awkward[k] : ordinary(random);
    }
    ChartFrame frame;
    frame.messages = &sink;
    const AxisRange r = ChooseAxisRange(values, frame);
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_TRUE(std::isfinite(r.min) && std::isfinite(r.max) && std::isfinite(r.step));
    ASSERT_GE(r.intervals, 1);
    EXPECT_GT(r.step, 0);
    EXPECT_LE(r.min, 0);
    EXPECT_GE(r.max, 0);
    EXPECT_NEAR(r.min + r.step * r.intervals, r.max, 1e-9 * (r.max - r.min));
    for (const double v : values) {
      if (!std::isfinite(v) || !hasValue(v)) continue;
      EXPECT_LE(r.min, v);
      EXPECT_GE(r.max, v);
    }
  }
  // Every figure here has a decimal exponent.
  EXPECT_TRUE(sink.entries.empty());
}

TEST(ChooseAxisRange, SaysLoopingInRankOncePerChart) {
  // 1e25 is finite but needs more than twenty steps of ten to reach a mantissa.
  const std::vector<double> huge = {0, 1e25};
  RecordingMessageSink sink;
  ChartFrame frame;
  frame.messages = &sink;
  BeginChart(frame, 0, 0, 600, 400);
  const AxisRange first = ChooseAxisRange(huge, frame);
  ChooseAxisRange(huge, frame);  // the same chart's other axis
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Looping in rank"});
  EXPECT_TRUE(std::isfinite(first.max) && std::isfinite(first.step));
  EXPECT_GE(first.intervals, 1);
  EXPECT_GE(first.max, 1e25);

  BeginChart(frame, 0, 0, 600, 400);  // the next chart says it again
  ChooseAxisRange(huge, frame);
  EXPECT_EQ(sink.texts().size(), 2u);
}

TEST(Rounding, RoundsUpToNiceFiguresAndDownToQuarters) {
  struct Up {
    double v;
    int r;
    double expected;
  };
  // 68: 6.8 -> 7, skipped to 8; 85: 8.5 -> 9, skipped to 10; 25 on halves -> 3;
  // 15 on halves -> 2; 70 is whole at 7, skipped to 8; 40 is already round.
  const Up ups[] = {{68, 10, 80}, {85, 10, 100}, {25, 5, 30}, {15, 5, 20}, {70, 10, 80}, {40, 5, 40}};
  ChartFrame frame;
  for (const Up& u : ups) {
    EXPECT_DOUBLE_EQ(RoundUpNice(u.v, u.r, frame), u.expected) << u.v << " on " << u.r;
  }
  // 1.3 -> 1.25; 1.234 -> 1.
  EXPECT_DOUBLE_EQ(RoundDownQuarter(1300, frame), 1250);
  EXPECT_DOUBLE_EQ(RoundDownQuarter(1234, frame), 1000);
  EXPECT_DOUBLE_EQ(RoundUpNice(0, 10, frame), 0);
  EXPECT_DOUBLE_EQ(RoundDownQuarter(0, frame), 0);
  EXPECT_FALSE(frame.rankLoopReported);
}

TEST(SetChartMapping, PutsTheRangeAtItsFractionsOfTheRectangle) {
  // A 600 × 400 device rectangle with y down: the plot from 20 % to 90 % of each side.
  ChartFrame frame;
  BeginChart(frame, 0, 0, 600, 400);
  SetChartMapping(frame, 0, 25, 0, 800000, 0.2, 0.9, 0.2, 0.9);
  EXPECT_NEAR(frame.DeviceX(0), 120, 1e-9);
  EXPECT_NEAR(frame.DeviceX(25), 540, 1e-9);
  EXPECT_NEAR(frame.DeviceY(0), 320, 1e-9);
  EXPECT_NEAR(frame.DeviceY(800000), 40, 1e-9);
  // The whole width is 25 / 0.7 x units, the whole height 800000 / 0.7 y units.
  EXPECT_NEAR(frame.xTextUnit, 25 / 0.7 / 80, 1e-12);
  EXPECT_NEAR(frame.yTextUnit, 800000 / 0.7 / 60, 1e-6);

  // The pie's mapping: device pixels as chart values map to themselves.
  SetChartMapping(frame, 0, 600, 400, 0, 0, 1, 0, 1);
  EXPECT_NEAR(frame.DeviceX(300), 300, 1e-9);
  EXPECT_NEAR(frame.DeviceY(72), 72, 1e-9);
}

}  // namespace
}  // namespace vrx
