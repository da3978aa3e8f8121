#pragma once
// The window's measuring device: charts laid out for the screen measure their texts
// in the fonts the window's surface draws them in, at the screen's logical
// resolution, so a label's box fits the label as drawn.

#include <QFont>
#include <QFontMetricsF>
#include <array>
#include <string_view>

#include "chart/measuring.h"

class QPaintDevice;
class QScreen;

namespace vrx::app {

/// Device pixels are the window's logical pixels, y pointing down: the default
/// mapping to page units.
class QtMeasuringDevice final : public MeasuringDevice {
 public:
  /// A device of `dpi` logical pixels per inch (below 1: the usual 96) whose texts
  /// are in `fonts`: 0 normal, 1 bold, 2 italic.
  QtMeasuringDevice(int dpi, const std::array<QFont, 3>& fonts);
  /// The same with the cells' font table (0 normal, 1 bold), whose graphic objects'
  /// fonts are `ObjectFonts` of it, as on the window's surface.
  QtMeasuringDevice(int dpi, const std::array<QFont, 2>& cellFonts);

  /// The logical resolution text is laid out at on `device`, or on `screen`. Qt
  /// sizes fonts by the vertical one, so that is the one taken.
  static int DpiOf(const QPaintDevice& device);
  static int DpiOf(const QScreen& screen);

  int Dpi() const override { return dpi_; }
  /// The advance width of the text and the height of a line in the role's font
  /// (ascent and descent, no leading, as a line of the other devices), in page
  /// units.
  TextExtent MeasureText(std::string_view text, int fontRole) const override;

 private:
  int dpi_;
  std::array<QFontMetricsF, 3> metrics_;
};

}  // namespace vrx::app
