#pragma once
// The chart frame that maps chart values to the device, and the choice of an axis
// range with round figures and a sensible number of ticks.

#include <span>

#include "model/messages.h"
#include "model/settings.h"

namespace vrx {

/// The state of the chart being drawn, passed to every chart operation. Geometry is
/// in device pixels of the device the report is generated on (top above bottom on
/// that device); the scales are device pixels per chart unit.
struct ChartFrame {
  // The chart's rectangle on the device.
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  // The plot area in chart values.
  double xMin = 0;
  double xMax = 0;
  double yMin = 0;
  double yMax = 0;
  // Where the x and y minimum and maximum lie, as fractions of the rectangle's width
  // from its left edge and of its height from its bottom edge.
  double fx0 = 0.2;
  double fx1 = 0.9;
  double fy0 = 0.2;
  double fy1 = 0.9;
  // The chart values at the rectangle's left and bottom edges, and the scales
  // (the y scale is negative on a device whose y axis points down).
  double xOrigin = 0;
  double xScale = 0;
  double yOrigin = 0;
  double yScale = 0;
  // The chart's whole width / 80 and height / 60, in chart units: the measure of
  // tick lengths and label distances.
  double xTextUnit = 0;
  double yTextUnit = 0;

  // Where "Looping in rank" goes; said at most once per chart.
  MessageSink* messages = nullptr;
  bool rankLoopReported = false;
  // The user's chart colours and number display; none: a fresh installation's.
  const AppSettings* settings = nullptr;

  /// A rectangle with no width or no height has nowhere to draw: every chart
  /// operation leaves the list alone on it.
  bool IsEmpty() const { return right == left || bottom == top; }

  double DeviceX(double x) const { return left + (x - xOrigin) * xScale; }
  double DeviceY(double y) const { return bottom + (y - yOrigin) * yScale; }
};

/// Starts a chart in the device rectangle: the mapping and the message state of the
/// previous chart are forgotten; the plot fractions, the message sink and the
/// settings stay.
void BeginChart(ChartFrame& frame, int left, int top, int right, int bottom);

/// Maps the chart values xAt0, xAt1 to the fractions fx0, fx1 of the rectangle's
/// width and yAt0, yAt1 to fy0, fy1 of its height, and keeps the fractions. A
/// zero-width range maps every value to the origin's edge (scale 0).
void SetChartMapping(ChartFrame& frame, double xAt0, double xAt1, double yAt0, double yAt1, double fx0,
                     double fx1, double fy0, double fy1);

/// Rounds v > 0 up to a round figure: with r = 10 the leading digits go up to the
/// next whole mantissa, with r = 5 to the next half; a mantissa that would end at 7
/// or 9 goes on to 8 or 10. v <= 0 is given back unchanged. A value that cannot be
/// brought to a mantissa in [1, 10) (beyond 1e21, or not finite) raises "Looping in
/// rank" through the frame and is rounded as if its exponent were 0.
double RoundUpNice(double v, int r, ChartFrame& frame);
/// Rounds v > 0 down to a quarter of its leading digit (1300 -> 1250, 1234 -> 1000);
/// a mantissa within 0.0001 below the next whole one goes up to it.
double RoundDownQuarter(double v, ChartFrame& frame);

struct AxisRange {
  double min = 0;
  double max = 0;
  double step = 0;
  int intervals = 1;
  bool operator==(const AxisRange&) const = default;
};

/// The axis over `values`: round ends, the axis from 0 (or symmetric about 0 when a
/// value is negative) and a tick step that divides it into round intervals.
/// NoValue and non-finite values are left out; no value at all reads as zeros. The
/// result is always finite with at least one interval.
AxisRange ChooseAxisRange(std::span<const double> values, ChartFrame& frame);

/// The message raised once per chart when a value has no decimal exponent.
inline constexpr const char* kLoopingInRank = "Looping in rank";

}  // namespace vrx
