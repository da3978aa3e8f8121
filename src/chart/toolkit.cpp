#include "chart/toolkit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "input/number_format.h"
#include "model/model.h"

namespace vrx {

namespace {

// A figure a chart can place: NoValue and the infinite or undefined results of a
// division by zero are left out.
bool IsFigure(double v) { return std::isfinite(v) && hasValue(v); }

const AppSettings& SettingsOf(const ChartFrame& frame) {
  static const AppSettings kFreshInstallation;
  return frame.settings != nullptr ? *frame.settings : kFreshInstallation;
}

ChartStyle StyleOf(const ChartFrame& frame, int style) { return ChartStyleOf(style, SettingsOf(frame).colours); }

// Chart labels never show calendar years, so the purchase year is not read.
std::string Formatted(const ChartFrame& frame, FormatFlags flags, double value) {
  return FormatValue(flags, value, SettingsOf(frame), 0);
}

// A point at `degrees` (counter-clockwise on a device whose y axis points down) and
// `distance` from (x, y).
struct Point {
  double x;
  double y;
};
Point Polar(double x, double y, double distance, double degrees) {
  const double a = degrees * kRadiansPerDegree;
  return {x + distance * std::cos(a), y - distance * std::sin(a)};
}

PagePoint MapToPage(const ChartFrame& frame, const MeasuringDevice& device, double x, double y) {
  return device.DeviceToPage(frame.DeviceX(x), frame.DeviceY(y));
}

// Pies always have exactly these three series, in these styles.
constexpr int kPieStyles[3] = {1, 2, 0};
// A figure must be above this to have a slice.
constexpr double kSmallestSlice = 0.0001;
// Pie slices drawn in white get this near-black pen so that their edge shows.
constexpr Rgb kWhiteSliceEdge{0x09, 0x04, 0x00};

}  // namespace

void DrawChartText(CGrObjList& list, const ChartFrame& frame, const MeasuringDevice& device, double x, double y,
                   std::string_view text, int alignment, int fontRole) {
  if (frame.IsEmpty()) return;
  const TextExtent extent = device.MeasureText(text, fontRole);
  const double width = device.PageLengthToDevice(extent.width);
  const double height = device.PageLengthToDevice(extent.height);
  double left = frame.DeviceX(x);
  if (alignment == kAlignCentre) left -= width / 2;
  if (alignment == kAlignRight) left -= width;
  const double top = frame.DeviceY(y) - height / 2;
  const PagePoint a = device.DeviceToPage(left, top);
  const PagePoint b = device.DeviceToPage(left + width, top + height);
  const int32_t format = (alignment == kAlignCentre || alignment == kAlignRight ? alignment : kTextLeft) | kTextVCentre;
  std::optional<FontDescription> font;
  if (fontRole >= 0 && fontRole < kFontRoles) font = list.fonts[static_cast<std::size_t>(fontRole)];
  list.AddTextInFont({a.x, a.y, b.x, b.y}, text, fontRole, font, format, kBlack);
}

void DrawChartLine(CGrObjList& list, const ChartFrame& frame, const MeasuringDevice& device, double x1, double y1,
                   double x2, double y2, int32_t penStyle) {
  if (frame.IsEmpty()) return;
  const PagePoint a = MapToPage(frame, device, x1, y1);
  const PagePoint b = MapToPage(frame, device, x2, y2);
  list.AddLine(a.x, a.y, b.x, b.y, penStyle, 0);
}

void DrawChartRect(CGrObjList& list, const ChartFrame& frame, const MeasuringDevice& device, double x1,
                   double y1, double x2, double y2, Rgb fillColour, int32_t fillPattern) {
  if (frame.IsEmpty()) return;
  const PagePoint a = MapToPage(frame, device, x1, y1);
  const PagePoint b = MapToPage(frame, device, x2, y2);
  // Stored the way every page rectangle is, whichever corners were given: left of
  // right, top above bottom.
  list.AddRect({std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)}, fillColour,
               fillPattern);
}

void DrawAxes(CGrObjList& list, ChartFrame& frame, const MeasuringDevice& device, std::span<const double> xValues,
              std::span<const double> yValues, std::string_view xTitle, std::string_view yTitle,
              std::string_view chartTitle) {
  if (frame.IsEmpty()) return;
  const AxisRange x = ChooseAxisRange(xValues, frame);
  AxisRange y;
  const bool percentAxis = yTitle.find('%') != std::string_view::npos;
  if (percentAxis) {
    // Shares run from 0 in tens: to 20 for small ones, to 100 at most.
    double largest = -std::numeric_limits<double>::infinity();
    for (const double v : yValues) {
      if (IsFigure(v)) largest = std::max(largest, v);
    }
    const double f = largest < 20 ? 20 : (largest < 100 ? largest : 100);
    const int intervals = 1 + static_cast<int>((f - 1) / 10);
    y = {0, 10.0 * intervals, 10, intervals};
  } else {
    y = ChooseAxisRange(yValues, frame);
  }
  frame.xMin = x.min;
  frame.xMax = x.max;
  frame.yMin = y.min;
  frame.yMax = y.max;
  SetChartMapping(frame, x.min, x.max, y.min, y.max, frame.fx0, frame.fx1, frame.fy0, frame.fy1);

  DrawChartRect(list, frame, device, x.min, y.min, x.max, y.max, kWhite, kFillSolid);

  const bool xLabels = xTitle != kNoLabel;
  for (int i = 0; i <= x.intervals; ++i) {
    const double at = x.min + i * x.step;
    DrawChartLine(list, frame, device, at, y.min, at, y.min - frame.yTextUnit, kPenSolid);
    if (xLabels) {
      DrawChartText(list, frame, device, at, y.min - 2.5 * frame.yTextUnit, Formatted(frame, FMT_MILLIONS, at),
                    kAlignCentre, kFontNormal);
    }
  }
  const FormatFlags yFlags = percentAxis ? FMT_TWO_DECIMALS : (FMT_THOUSANDS | FMT_MILLIONS);
  for (int i = 0; i <= y.intervals; ++i) {
    const double at = y.min + i * y.step;
    DrawChartLine(list, frame, device, x.min, at, x.min - frame.xTextUnit, at, kPenSolid);
    if (i > 0) DrawChartLine(list, frame, device, x.min, at, x.max, at, kPenDotted);
    DrawChartText(list, frame, device, x.min - 1.5 * frame.xTextUnit, at, Formatted(frame, yFlags, at),
                  kAlignRight, kFontNormal);
  }

  const double xSpan = x.max - x.min;
  const double ySpan = y.max - y.min;
  // The x title half-way down the bottom margin; the y title above the y axis,
  // half-way up the top margin, where the chart title stands too, in the middle.
  if (!xTitle.empty() && xLabels) {
    DrawChartText(list, frame, device, (x.min + x.max) / 2,
                  y.min - ySpan * (frame.fy0 * 0.5) / (frame.fy1 - frame.fy0), xTitle, kAlignCentre, kFontNormal);
  }
  const double titleY = y.max + ySpan * ((1 - frame.fy1) * 0.5) / (frame.fy1 - frame.fy0);
  if (!yTitle.empty()) {
    DrawChartText(list, frame, device, x.min - xSpan * (frame.fx0 * 0.25) / (frame.fx1 - frame.fx0), titleY,
                  yTitle, kAlignCentre, kFontNormal);
  }
  if (!chartTitle.empty()) {
    DrawChartText(list, frame, device, (x.min + x.max) / 2, titleY, chartTitle, kAlignCentre, kFontBold);
  }
}

void DrawBars(CGrObjList& list, ChartFrame& frame, const MeasuringDevice& device, int style,
              std::span<const double> xValues, std::span<const double> yValues, std::optional<double> halfWidth) {
  if (frame.IsEmpty()) return;
  const std::size_t count = std::min(xValues.size(), yValues.size());
  double h = kSingleBarHalfWidth;
  if (halfWidth) {
    h = *halfWidth;
  } else {
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < count; ++i) {
      if (IsFigure(xValues[i - 1]) && IsFigure(xValues[i])) {
        smallest = std::min(smallest, std::fabs(xValues[i] - xValues[i - 1]));
      }
    }
    // With one x value there is no step: a bar as wide as one between whole years.
    if (std::isfinite(smallest)) h = kSingleBarHalfWidth * smallest;
  }
  const ChartStyle look = StyleOf(frame, style);
  for (std::size_t i = 0; i < count; ++i) {
    const double x = xValues[i];
    const double y = yValues[i];
    // A missing figure is not the axis minimum: it gets no bar at all.
    if (!IsFigure(x) || !IsFigure(y)) continue;
    DrawChartRect(list, frame, device, std::max(frame.xMin, x - h), 0, std::min(frame.xMax, x + h),
                  std::clamp(y, std::min(frame.yMin, frame.yMax), std::max(frame.yMin, frame.yMax)), look.colour,
                  look.pattern);
  }
  DrawChartLine(list, frame, device, frame.xMin, 0, frame.xMax, 0, kPenSolid);
}

void DrawLegendEntry(CGrObjList& list, ChartFrame& frame, const MeasuringDevice& device, int style, int row,
                     int position, std::string_view label) {
  if (frame.IsEmpty()) return;
  const double u = (frame.xMax - frame.xMin) * 0.05;
  const double ySpan = frame.yMax - frame.yMin;
  double boxLeft = frame.xMin + position * u;
  double textX = 0;
  int alignment = kAlignLeft;
  switch (position) {
    case 1:
      boxLeft = frame.xMin + u;
      textX = boxLeft + 3 * u;
      break;
    case 2:
      boxLeft = frame.xMin + 10 * u;
      textX = boxLeft + 3 * u;
      break;
    case 3:
      boxLeft = frame.xMin + 17 * u;
      textX = boxLeft - u;
      alignment = kAlignRight;
      break;
    default:
      textX = boxLeft + 3 * u;
      break;
  }
  const double boxTop = frame.yMin + (1.05 - 0.05 * row) * ySpan;
  const double boxBottom = boxTop - 0.05 * ySpan;
  const ChartStyle look = StyleOf(frame, style);
  DrawChartRect(list, frame, device, boxLeft, boxTop, boxLeft + 2 * u, boxBottom, look.colour, look.pattern);
  DrawChartText(list, frame, device, textX, (boxTop + boxBottom) / 2, label, alignment, kFontNormal);
}

void AddPieSlice(CGrObjList& list, const ChartFrame& frame, const MeasuringDevice& device, double radius,
                 double startDegrees, double endDegrees, int32_t fillPattern, Rgb fillColour, Rgb penColour,
                 double cx, double cy) {
  if (frame.IsEmpty()) return;
  const PagePoint a = MapToPage(frame, device, cx - radius, cy - radius);
  const PagePoint b = MapToPage(frame, device, cx + radius, cy + radius);
  const Point start = Polar(cx, cy, radius, startDegrees);
  const Point end = Polar(cx, cy, radius, endDegrees);
  list.AddPie({a.x, a.y, b.x, b.y}, MapToPage(frame, device, start.x, start.y),
              MapToPage(frame, device, end.x, end.y), fillColour, fillPattern, penColour);
}

void DrawPieLabel(CGrObjList& list, const ChartFrame& frame, const MeasuringDevice& device, double ax, double ay,
                  std::string_view label, std::string_view percentage) {
  if (frame.IsEmpty()) return;
  const double hh = 3.2 * frame.yTextUnit;
  const double hw = 0.85 * frame.xTextUnit * (Utf8CharacterCount(label) + 2);
  DrawChartRect(list, frame, device, ax - hw, ay - hh, ax + hw, ay + hh, kWhite, kFillSolid);
  // The chart values are device pixels, y down: the percentage above the label.
  DrawChartText(list, frame, device, ax, ay - 0.45 * hh, percentage, kAlignCentre, kFontNormal);
  DrawChartText(list, frame, device, ax, ay + 0.45 * hh, label, kAlignCentre, kFontNormal);
}

void DrawPie(CGrObjList& list, ChartFrame& frame, const MeasuringDevice& device, const std::array<double, 3>& values,
             const std::array<std::string_view, 3>& labels, std::string_view title) {
  // An empty rectangle has no pie to map onto (its scale would divide by zero).
  if (frame.IsEmpty()) return;
  frame.xMin = frame.left;
  frame.xMax = frame.right;
  frame.yMin = frame.bottom;
  frame.yMax = frame.top;
  SetChartMapping(frame, frame.left, frame.right, frame.bottom, frame.top, 0, 1, 0, 1);

  const int cx = (frame.left + frame.right) / 2;
  const int cy = (frame.top + frame.bottom) / 2;
  const double radius = 0.4 * std::min(std::abs(frame.right - frame.left), std::abs(frame.bottom - frame.top));
  const auto drawn = [&](std::size_t k) { return IsFigure(values[k]) && values[k] > kSmallestSlice; };
  double total = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    if (drawn(k)) total += values[k];
  }

  DrawChartText(list, frame, device, cx, (frame.top + cy - 1.1 * radius) / 2, title, kAlignCentre, kFontBold);
  if (total <= kSmallestSlice) return;

  std::size_t lastDrawn = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    if (drawn(k)) lastDrawn = k;
  }

  // Slices in whole degrees, each starting where the one before ended. The ends are
  // floored, so the last slice is carried round to 360 rather than leaving a wedge.
  Point firstCentre{static_cast<double>(cx), static_cast<double>(cy)};
  int previousEnd = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    if (!drawn(k)) continue;
    const int start = std::min(previousEnd, 359);
    int end = start + static_cast<int>(std::floor(values[k] / total * 360));
    if (end >= 359 || k == lastDrawn) end = 360;
    previousEnd = end;
    Point centre{static_cast<double>(cx), static_cast<double>(cy)};
    if (k == 0) {
      // The first figure's slice stands out of the pie, even when it is the whole.
      centre = Polar(cx, cy, 0.1 * radius, std::floor((start + std::min(end, 360)) / 2.0));
      firstCentre = centre;
    }
    const ChartStyle look = StyleOf(frame, kPieStyles[k]);
    const Rgb pen = look.colour == kWhite ? kWhiteSliceEdge : look.colour;
    AddPieSlice(list, frame, device, radius, start, end, look.pattern, look.colour, pen, centre.x, centre.y);
  }

  // Labels keep their own count of degrees, not carried round: each stands at the
  // middle of its share as the shares add up.
  int endAngle = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    if (!drawn(k)) continue;
    const double share = values[k] / total;
    const int previous = endAngle;
    endAngle = static_cast<int>(360 * share + previous);
    const int middle = k == 0 ? endAngle / 2 : (endAngle + previous + 1) / 2;
    const Point from = k == 0 ? firstCentre : Point{static_cast<double>(cx), static_cast<double>(cy)};
    const Point anchor = Polar(from.x, from.y, 0.7 * radius, middle);
    DrawPieLabel(list, frame, device, anchor.x, anchor.y, labels[k],
                 Formatted(frame, FMT_PERCENT | FMT_BLANK_ZERO, 100 * share));
  }
}

}  // namespace vrx
