#pragma once
// The graphic objects every report and chart page is made of: texts, lines,
// rectangles, pie slices, images and page breaks, held in a list that the screen, the
// printer and the PDF writer all draw from. Objects are plain data in page units of
// 0.01 mm with the y axis pointing up, so that the same list can be drawn on any
// device and compared in tests to the page unit without one.

#include <array>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/cell.h"
#include "model/settings.h"

namespace vrx {

enum class GrObjType : int32_t { Text = 0, Line = 1, Rect = 2, Pie = 3, PageBreak = 4, Image = 5 };

/// A rectangle in page units (0.01 mm, y up: on a page top is above bottom, so
/// top >= bottom). A line runs from (left, top) to (right, bottom); a pie slice's
/// rectangle is the bounding square of its circle.
struct PageRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const PageRect&) const = default;
};

struct PagePoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PagePoint&) const = default;
};

/// A font as a back end needs it to make its own: the face, the height in page units,
/// the weight (400 normal, 700 bold) and the slant.
struct FontDescription {
  std::string face;
  int height = 0;
  int weight = 400;
  bool italic = false;
  bool operator==(const FontDescription&) const = default;
};

/// The three roles a text can have; the list keeps one font for each.
enum FontRole : int32_t { kFontNormal = 0, kFontBold = 1, kFontItalic = 2 };
inline constexpr int kFontRoles = 3;

/// Text format bits (as a device's text drawing takes them).
inline constexpr int32_t kTextLeft = 0;
inline constexpr int32_t kTextCentre = 1;
inline constexpr int32_t kTextRight = 2;
inline constexpr int32_t kTextVCentre = 4;
inline constexpr int32_t kTextWordBreak = 16;
inline constexpr int32_t kTextNoClip = 256;
inline constexpr int32_t kTextNoPrefix = 2048;
/// Every added text is drawn unclipped and shows an ampersand as itself.
inline constexpr int32_t kTextAddedBits = kTextNoClip | kTextNoPrefix;

inline constexpr int32_t kPenSolid = 0;
inline constexpr int32_t kPenDotted = 2;

/// Fill patterns: below 0 hollow, 0 solid, 1-3 the hatches (3 and above the same).
inline constexpr int32_t kFillHollow = -1;
inline constexpr int32_t kFillSolid = 0;

/// One object. A new object has an empty rectangle and text, format, font role,
/// colour, pen width and pen style 0, no font, a white fill, no fill pattern, radial
/// points at 0, no image and image slot -1.
struct CGrObj {
  GrObjType type = GrObjType::Text;
  PageRect rect;
  int32_t format = 0;     // text format bits; an image from a sheet cell keeps the cell's alignment
  int32_t fontIndex = 0;  // a FontRole
  std::optional<FontDescription> font;  // none: the device's current font
  Rgb colour = kBlack;    // the text colour, or the pen colour of a line, rectangle or pie slice
  int32_t penWidth = 0;   // device units; 0 the thinnest pen
  int32_t penStyle = kPenSolid;
  Rgb fillColour = kWhite;
  int32_t fillPattern = kFillHollow;
  PagePoint radialStart;  // a pie slice runs counter-clockwise from the ray through
  PagePoint radialEnd;    // the start point to the ray through the end point
  std::string text;       // UTF-8
  // An image: 24-bit pixels, bottom row first, blue-green-red, rows packed without
  // padding. The pixels belong to the picture they come from, not to the object.
  const uint8_t* imagePixels = nullptr;
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  int32_t imageSlot = -1;
  bool operator==(const CGrObj&) const = default;
};

/// An image a report uses, registered once and referred to by its slot.
struct ImageSlot {
  const uint8_t* pixels = nullptr;  // not owned
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const ImageSlot&) const = default;
};
inline constexpr int kImageSlots = 10;

/// The objects of a report or chart in the order they are drawn, with what the
/// pages need besides them.
class CGrObjList {
 public:
  std::vector<CGrObj> objects;
  int32_t pageCount = 0;
  std::array<std::optional<FontDescription>, kFontRoles> fonts;  // normal, bold, italic
  // Page set-up margins in centimetres.
  double firstPageLeft = 0;
  double firstPageTop = 0;
  double otherPagesLeft = 0;
  double otherPagesTop = 0;
  int32_t unitsPerInch = 2540;
  int32_t lineHeight = 0;  // page units
  std::array<ImageSlot, kImageSlots> imageSlots{};
  int32_t imageCount = 0;

  /// A text in the list's font of `fontRole` (none when the role is not 0-2 or the
  /// list has no font for it); the added-text bits are put into `format`.
  void AddText(const PageRect& rect, std::string_view text, int32_t fontRole, int32_t format, Rgb colour);
  /// The same in a given font, keeping the role so that a writer that picks its fonts
  /// by role (the PDF's) shows a bold title bold.
  void AddTextInFont(const PageRect& rect, std::string_view text, int32_t fontRole,
                     const std::optional<FontDescription>& font, int32_t format, Rgb colour);
  /// A black line of the given pen.
  void AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t penStyle, int32_t penWidth);
  /// A rectangle with a black solid pen of width 1.
  void AddRect(const PageRect& rect, Rgb fillColour, int32_t fillPattern);
  /// A pie slice in the circle inscribed in `rect`, counter-clockwise from the ray
  /// through `start` to the ray through `end`, with a solid pen of width 1.
  void AddPie(const PageRect& rect, PagePoint start, PagePoint end, Rgb fillColour, int32_t fillPattern,
              Rgb penColour);
  void AddPageBreak();
  /// Stores an image in the next free slot and gives the slot (0-9); -1, storing
  /// nothing, when all slots are taken.
  int RegisterImage(const uint8_t* pixels, int32_t width, int32_t height);
  /// An image object; `slot` is what RegisterImage gave, or -1 for a picture placed
  /// from a sheet cell. `format` keeps the cell's alignment.
  void AddImage(const PageRect& rect, const uint8_t* pixels, int32_t width, int32_t height, int32_t format,
                int32_t slot);
  /// Forgets every object, the page and image counts, the fonts and the image slots.
  void RemoveAllObjects();
  /// Makes the pixels of every image and image slot the list's own: each buffer they
  /// point at (24-bit, width × height × 3 bytes) is copied once and the pointers moved
  /// to the copy. A report made from a copy of an analysis then outlives that copy;
  /// copies of the list share the kept buffers.
  void KeepImagePixels();
  std::vector<std::shared_ptr<const std::vector<uint8_t>>> keptPixels;

  std::size_t size() const { return objects.size(); }
  const CGrObj& operator[](std::size_t i) const { return objects[i]; }
};

/// How a fill pattern fills a shape.
enum class FillKind { Hollow, Solid, Hatch1, Hatch2, Hatch3 };
/// Below 0 hollow, 0 solid, 1 and 2 their hatches, 3 and above (4 and 0xFFFFFF among
/// them) the checkerboard.
FillKind FillKindOf(int32_t fillPattern);

/// The 8 × 8 hatch of a fill pattern of 1 or more: eight rows from the top, the most
/// significant bit leftmost. A 0 bit shows the fill colour, a 1 bit the white
/// background.
const std::array<uint8_t, 8>& HatchRows(FillKind kind);

/// A chart series' look: a fill colour and a fill pattern.
struct ChartStyle {
  Rgb colour;
  int32_t pattern = kFillSolid;
  bool operator==(const ChartStyle&) const = default;
};
inline constexpr int kChartStyles = 7;
/// Style 0-6 with the user's chart and section colours; any other number is style 0.
ChartStyle ChartStyleOf(int style, const DisplayColours& colours);

}  // namespace vrx
