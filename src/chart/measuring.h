#pragma once
// The device a chart is laid out on. Chart geometry is worked out in that device's
// pixels and every position becomes whole page units (0.01 mm, y up) before it is
// added to a list, so the same chart comes out alike on the screen, on paper and in
// a PDF. A measuring device gives its resolution, its device-to-page mapping and
// the size of a text in each of the three font roles; nothing is drawn on it.

#include <string_view>

#include "chart/objects.h"

namespace vrx {

/// Page units per inch (0.01 mm).
inline constexpr int kPageUnitsPerInch = 2540;

/// A size in page units.
struct TextExtent {
  double width = 0;
  double height = 0;
  bool operator==(const TextExtent&) const = default;
};

/// A point in page units before it is rounded to a whole unit.
struct PageXY {
  double x = 0;
  double y = 0;
};

class MeasuringDevice {
 public:
  virtual ~MeasuringDevice() = default;

  /// Device pixels per inch.
  virtual int Dpi() const = 0;

  /// The width and height of `text` (UTF-8, one line) in the font of `fontRole`
  /// (0 normal, 1 bold, 2 italic; any other role measures as normal), in page units.
  virtual TextExtent MeasureText(std::string_view text, int fontRole) const = 0;

  /// A device point in page units, unrounded. By default the device's origin is the
  /// page's, its pixels are 2540 / dpi page units and its y axis points down.
  virtual PageXY DevicePointToPage(double x, double y) const;

  /// A device point in whole page units, each coordinate rounded half away from
  /// zero. Every chart position becomes a page position here and nowhere else, so
  /// that all of them round alike.
  PagePoint DeviceToPage(double x, double y) const;

  /// A length in page units as device pixels (a text's size, for one).
  double PageLengthToDevice(double units) const;
};

/// The count of characters (code points) in UTF-8 text.
int Utf8CharacterCount(std::string_view text);

/// The device of the tests and of text dumps: 2540 dpi, so that a device pixel is a
/// page unit, device (x, y) being page (x, -y); every character is 100 units wide
/// and a line 400 units high, in every font.
class FakeMeasuringDevice final : public MeasuringDevice {
 public:
  static constexpr int kCharWidth = 100;
  static constexpr int kLineHeight = 400;

  int Dpi() const override { return kPageUnitsPerInch; }
  /// Counts characters, not bytes: "Ü" is one character.
  TextExtent MeasureText(std::string_view text, int fontRole) const override;
};

}  // namespace vrx
