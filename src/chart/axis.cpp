#include "chart/axis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "model/model.h"

namespace vrx {

namespace {

// Below this a value keeps the exponent 0: it rounds as the tiny number it is.
constexpr double kSmallestRanked = 1e-7;
// The mantissa search takes at most 20 steps of ten: from 1e-7 up to just below
// 1e21 (1e20 takes the twentieth step).
constexpr int kLowestExponent = -7;
constexpr int kHighestExponent = 20;
// The decimal places looked for in a span: a span that is not whole after 15 of
// them (a double has no more) is taken as it is then.
constexpr int kMostDecimalPlaces = 15;

// Powers of ten as decimal literals, so that each is the double nearest the exact
// power: 1e-7 .. 1e21.
constexpr double kPowersOfTen[] = {1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,
                                   1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12,
                                   1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21};
double PowerOfTen(int e) { return kPowersOfTen[e - kLowestExponent]; }

void ReportLoopingInRank(ChartFrame& frame) {
  if (frame.rankLoopReported) return;
  frame.rankLoopReported = true;
  if (frame.messages != nullptr) frame.messages->show(MessageKind::Warning, kLoopingInRank);
}

// The decimal exponent e of v > 0 (10^e <= v < 10^(e+1)); nothing when v has none
// within the twenty steps of ten (too large, or not finite).
std::optional<int> Exponent(double v) {
  if (v < kSmallestRanked) return 0;
  if (!(v < PowerOfTen(kHighestExponent + 1))) return std::nullopt;
  int e = kLowestExponent;
  while (e < kHighestExponent && v >= PowerOfTen(e + 1)) ++e;
  return e;
}

// The exponent as the rounding uses it: 0, said once, when there is none.
int RankOf(double v, ChartFrame& frame) {
  const std::optional<int> e = Exponent(v);
  if (!e) ReportLoopingInRank(frame);
  return e.value_or(0);
}

// v / 10^e and m × 10^e. A negative exponent multiplies and divides by the exact
// positive power instead, so that 0.3 has the mantissa 3 rather than 2.9999999999999996.
double Mantissa(double v, int e) { return e >= 0 ? v / PowerOfTen(e) : v * PowerOfTen(-e); }
double Scaled(double m, int e) { return e >= 0 ? m * PowerOfTen(e) : m / PowerOfTen(-e); }

// Whether x is a whole number to within `tolerance`. A product such as 4.35 × 100
// lands just below the whole number in binary; it counts as whole as one just above.
bool IsWhole(double x, double tolerance) { return std::fabs(x - std::round(x)) <= tolerance; }

}  // namespace

void BeginChart(ChartFrame& frame, int left, int top, int right, int bottom) {
  frame.left = left;
  frame.top = top;
  frame.right = right;
  frame.bottom = bottom;
  frame.xMin = frame.xMax = frame.yMin = frame.yMax = 0;
  frame.xOrigin = frame.xScale = frame.yOrigin = frame.yScale = 0;
  frame.xTextUnit = frame.yTextUnit = 0;
  frame.rankLoopReported = false;
}

void SetChartMapping(ChartFrame& frame, double xAt0, double xAt1, double yAt0, double yAt1, double fx0,
                     double fx1, double fy0, double fy1) {
  frame.fx0 = fx0;
  frame.fx1 = fx1;
  frame.fy0 = fy0;
  frame.fy1 = fy1;
  // The chart units across the whole rectangle.
  const double xs = fx1 != fx0 ? (xAt1 - xAt0) / (fx1 - fx0) : 0.0;
  const double ys = fy1 != fy0 ? (yAt1 - yAt0) / (fy1 - fy0) : 0.0;
  frame.xOrigin = xAt0 - xs * fx0;
  frame.yOrigin = yAt0 - ys * fy0;
  frame.xScale = xs != 0 ? (frame.right - frame.left) / xs : 0.0;
  frame.yScale = ys != 0 ? (frame.top - frame.bottom) / ys : 0.0;
  frame.xTextUnit = std::fabs(xs) / 80;
  frame.yTextUnit = std::fabs(ys) / 60;
}

double RoundUpNice(double v, int r, ChartFrame& frame) {
  if (!std::isfinite(v)) {
    ReportLoopingInRank(frame);
    return v;
  }
  if (v <= 0) return v;
  const int e = RankOf(v, frame);
  const double c = Mantissa(v, e);
  const double whole = std::floor(c);
  const double f = c - whole;
  const double half = r / 10.0;  // 1 for r = 10, 0.5 for r = 5
  // A fraction too small to matter is kept: the value is round already.
  const double increment = f >= half ? 1.0 : (f >= 1e-5 ? half : f);
  double m = whole + increment;
  const double nearest = std::floor(m + 0.5);
  if (nearest == 7 || nearest == 9) m = std::floor(m + 1.5);
  return Scaled(m, e);
}

double RoundDownQuarter(double v, ChartFrame& frame) {
  if (!std::isfinite(v)) {
    ReportLoopingInRank(frame);
    return v;
  }
  if (v <= 0) return v;
  const int e = RankOf(v, frame);
  const double c = Mantissa(v, e);
  const double whole = std::floor(c);
  const double f = c - whole;
  if (f >= 0.9999) return Scaled(std::floor(c + 1), e);
  const double quarter = f >= 0.75 ? 0.75 : f >= 0.5 ? 0.5 : f >= 0.25 ? 0.25 : 0.0;
  return Scaled(whole + quarter, e);
}

AxisRange ChooseAxisRange(std::span<const double> values, ChartFrame& frame) {
  // An infinite or undefined figure (a yield over a zero price) is no figure.
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  for (const double v : values) {
    if (!std::isfinite(v) || !hasValue(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (lo > hi) lo = hi = 0;

  // Small positive ranges (years, counts) round to halves, everything else to whole
  // leading digits.
  const int r = lo >= 0 && hi <= 40 ? 5 : 10;
  double min = lo >= 0 ? RoundDownQuarter(lo, frame) : -RoundUpNice(-lo, 10, frame);
  double max = hi >= 0 ? RoundUpNice(hi, r, frame) : -RoundDownQuarter(-hi, frame);
  // An axis with negative figures is symmetric enough to show the positive side as
  // far as the negative one; any other axis starts at 0.
  if (min < 0) max = std::max(max, -min);
  if (min > 0) min = 0;
  if (max < 0) max = 0;

  const double span = max - min;
  // Only figures near the largest double get here, and their axis has no width a
  // chart could show.
  if (!std::isfinite(span)) return {0, 100, 100, 1};
  if (span <= 1e-5) return {min, min + 100, 100, 1};

  int intervals = 1;
  if (min >= 0 && max <= 40) {
    double n = span;
    if (span > 20 && IsWhole(span / 5, 1e-4)) {
      n = span / 5;
    } else if (span > 20 && IsWhole(span / 4, 1e-4)) {
      n = span / 4;
    } else if (span > 10 && IsWhole(span / 2, 1e-4)) {
      n = span / 2;
    }
    // A span below 0.5 would round to no interval at all.
    intervals = std::max(1, static_cast<int>(std::floor(n + 0.5)));
  } else {
    // The span as a whole number S of its last decimal place.
    int k = 0;
    double s = span;
    while (!IsWhole(s, 1e-5) && k < kMostDecimalPlaces) {
      ++k;
      s = span * PowerOfTen(k);
    }
    const std::optional<int> e = Exponent(s);
    if (!e) {
      // No leading digit to divide by: one interval, the chart drawn on.
      ReportLoopingInRank(frame);
      intervals = 1;
    } else {
      const double d = Mantissa(s, *e);
      if (IsWhole(d, 1e-5)) {
        const int leading = static_cast<int>(std::round(d));
        intervals = leading == 1 ? 5 : (leading == 2 || leading == 8) ? 4 : leading;
      } else {
        // The most intervals of 2..7 whose step is roundest: a multiple of 5 scores
        // one more, of 10 one more again.
        int bestScore = 0;
        for (int n = 7; n >= 2; --n) {
          const double step = s / n;
          if (!IsWhole(step, 1e-5)) continue;
          const int score = 1 + (IsWhole(step / 5, 1e-5) ? 1 : 0) + (IsWhole(step / 10, 1e-5) ? 1 : 0);
          if (score > bestScore) {
            bestScore = score;
            intervals = n;
          }
        }
      }
    }
    intervals = std::max(1, intervals);
  }
  return {min, max, span / intervals, intervals};
}

}  // namespace vrx
