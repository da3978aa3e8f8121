#pragma once
// The operations charts are built from: axes with round ticks and labels, bars,
// legend entries, texts, lines, rectangles and three-slice pies. Each maps chart
// values through the frame to device pixels of the measuring device, turns them
// into page units there and appends objects to a list; nothing is drawn.
//
// On a frame whose rectangle is empty (no width or no height) every operation adds
// nothing. Figures that are NoValue or not finite are no figures: they get no bar,
// no slice and no place on an axis.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "chart/axis.h"
#include "chart/measuring.h"
#include "chart/objects.h"

namespace vrx {

/// Degrees to radians as charts have always turned them; the pie's points depend on
/// the last digit.
inline constexpr double kRadiansPerDegree = 0.0174532;

/// The x title that leaves out the x tick labels and the x title itself.
inline constexpr std::string_view kNoLabel = "no_label";

/// A bar's half width, in x units, when a series has only one figure.
inline constexpr double kSingleBarHalfWidth = 0.375;

/// Text alignment of the chart texts.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignCentre = 1;
inline constexpr int kAlignRight = 2;

/// The plot area of a chart: the x axis over `xValues`, the y axis over `yValues`
/// (a percentage axis from 0 in steps of 10 when the y title contains "%"), the
/// frame mapped onto them at its plot fractions, then the white plot rectangle, the
/// ticks with their labels, dotted grid lines across the plot at every y tick above
/// the first, the x title below, the y title above the y axis and the chart title
/// in bold at the y title's height. With the x title "no_label" neither the x tick
/// labels nor the x title are drawn.
void DrawAxes(CGrObjList& list, ChartFrame& frame, const MeasuringDevice& device, std::span<const double> xValues,
              std::span<const double> yValues, std::string_view xTitle, std::string_view yTitle,
              std::string_view chartTitle);

/// A bar for each point (xValues[i], yValues[i]) from 0 to the figure, held inside
/// the plot area, in the style's colour and pattern with a black border, then a line
/// along y = 0 across the plot. The half width of a bar is `halfWidth` when given,
/// else 0.375 of the smallest step between consecutive x values (0.375 for a single
/// point). A point whose x or y is no figure gets no bar.
void DrawBars(CGrObjList& list, ChartFrame& frame, const MeasuringDevice& device, int style,
              std::span<const double> xValues, std::span<const double> yValues,
              std::optional<double> halfWidth = std::nullopt);

/// A legend entry: a box in the style's colour and pattern and its label beside it.
/// Rows run down from 0, just above the plot area, each 5 % of the y range lower;
/// `position` 1, 2 and 3 are the three legend columns (the third's label stands
/// left of its box), any other n puts the box n twentieths of the x range along.
void DrawLegendEntry(CGrObjList& list, ChartFrame& frame, const MeasuringDevice& device, int style, int row,
                     int position, std::string_view label);

/// `text` in the font of `fontRole`, vertically centred on the chart point (x, y)
/// and starting there (kAlignLeft), centred on it (kAlignCentre) or ending there
/// (kAlignRight); in black.
void DrawChartText(CGrObjList& list, const ChartFrame& frame, const MeasuringDevice& device, double x, double y,
                   std::string_view text, int alignment, int fontRole);

/// A black line of the thinnest pen between two chart points.
void DrawChartLine(CGrObjList& list, const ChartFrame& frame, const MeasuringDevice& device, double x1, double y1,
                   double x2, double y2, int32_t penStyle);

/// A rectangle with a black border between two chart points.
void DrawChartRect(CGrObjList& list, const ChartFrame& frame, const MeasuringDevice& device, double x1,
                   double y1, double x2, double y2, Rgb fillColour, int32_t fillPattern);

/// A pie of three figures in the frame's rectangle, with its title above it. The
/// frame is mapped so that chart values are device pixels. The first figure is red
/// (style 1) and moved out of the pie, the second green (style 2), the third blue
/// (style 0); a figure not above 0.0001 has no slice and no label. Each slice is
/// labelled with its share and its label in a white box. When no figure is above
/// 0.0001 only the title is drawn.
void DrawPie(CGrObjList& list, ChartFrame& frame, const MeasuringDevice& device,
             const std::array<double, 3>& values, const std::array<std::string_view, 3>& labels,
             std::string_view title);

/// A slice of the circle of `radius` around (cx, cy), counter-clockwise on the
/// device from `startDegrees` to `endDegrees` (coinciding ends: the full circle),
/// filled with `fillColour` in `fillPattern` and drawn with a solid pen of width 1
/// in `penColour`. Under the pie's mapping, where chart values are device pixels.
void AddPieSlice(CGrObjList& list, const ChartFrame& frame, const MeasuringDevice& device, double radius,
                 double startDegrees, double endDegrees, int32_t fillPattern, Rgb fillColour, Rgb penColour,
                 double cx, double cy);

/// A slice's label: a white box around (ax, ay) as wide as the label, holding the
/// percentage above the label. Under the pie's mapping.
void DrawPieLabel(CGrObjList& list, const ChartFrame& frame, const MeasuringDevice& device, double ax, double ay,
                  std::string_view label, std::string_view percentage);

}  // namespace vrx
