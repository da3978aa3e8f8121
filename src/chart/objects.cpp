/*
 * Builds the graphic object list that reports and charts are drawn from, and maps fill patterns
 * and chart styles onto how shapes are filled. Each Add method appends one object to `objects`,
 * filling only the fields its kind uses and leaving the rest at CGrObj's defaults. Images are
 * either registered in one of the fixed slots or placed directly, and both kinds hold borrowed
 * pixel pointers until KeepImagePixels copies the buffers into `keptPixels`. RemoveAllObjects
 * empties the objects, counts, fonts, slots and kept buffers together, so that no pointer is left
 * aiming at a dropped buffer.
 */
#include "chart/objects.h"

#include <map>

namespace vrx {

void CGrObjList::AddText(const PageRect& rect, std::string_view text, int32_t fontRole, int32_t format,
                         Rgb colour) {
  // The role is stored on the object even when it is out of range, so a role of 5 gives an object
  // with fontIndex 5 and no font.
  std::optional<FontDescription> font;
  if (fontRole >= 0 && fontRole < kFontRoles) font = fonts[fontRole];
  AddTextInFont(rect, text, fontRole, font, format, colour);
}

void CGrObjList::AddTextInFont(const PageRect& rect, std::string_view text, int32_t fontRole,
                               const std::optional<FontDescription>& font, int32_t format, Rgb colour) {
  CGrObj& o = objects.emplace_back();
  o.type = GrObjType::Text;
  o.rect = rect;
  o.text = std::string(text);
  o.fontIndex = fontRole;
  o.font = font;
  // The unclipped and no-prefix bits are always added, whatever the caller passed, so a format of
  // kTextCentre is stored as kTextCentre | kTextAddedBits.
  o.format = format | kTextAddedBits;
  o.colour = colour;
}

void CGrObjList::AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t penStyle, int32_t penWidth) {
  CGrObj& o = objects.emplace_back();
  o.type = GrObjType::Line;
  o.rect = {x1, y1, x2, y2};
  o.penStyle = penStyle;
  o.penWidth = penWidth;
  o.colour = kBlack;
}

void CGrObjList::AddRect(const PageRect& rect, Rgb fillColour, int32_t fillPattern) {
  CGrObj& o = objects.emplace_back();
  o.type = GrObjType::Rect;
  o.rect = rect;
  o.colour = kBlack;
  o.penWidth = 1;
  o.penStyle = kPenSolid;
  o.fillColour = fillColour;
  o.fillPattern = fillPattern;
}

void CGrObjList::AddPie(const PageRect& rect, PagePoint start, PagePoint end, Rgb fillColour,
                        int32_t fillPattern, Rgb penColour) {
  CGrObj& o = objects.emplace_back();
  o.type = GrObjType::Pie;
  o.rect = rect;
  o.radialStart = start;
  o.radialEnd = end;
  o.colour = penColour;
  o.penWidth = 1;
  o.penStyle = kPenSolid;
  o.fillColour = fillColour;
  o.fillPattern = fillPattern;
}

void CGrObjList::AddPageBreak() { objects.emplace_back().type = GrObjType::PageBreak; }

void CGrObjList::KeepImagePixels() {
  // Maps each borrowed pointer to its copy, so a slot and an image object that point at one buffer
  // end up sharing a single copy rather than two.
  std::map<const uint8_t*, const uint8_t*> moved;
  const auto keep = [&](const uint8_t* pixels, int32_t width, int32_t height) -> const uint8_t* {
    // A null pointer or an empty size is returned unchanged and nothing is copied.
    if (pixels == nullptr || width <= 0 || height <= 0) return pixels;
    if (const auto found = moved.find(pixels); found != moved.end()) return found->second;
    // A pointer into a buffer the list already keeps is left alone, so a second call copies
    // nothing more.
    for (const auto& buffer : keptPixels) {
      if (buffer->data() == pixels) return pixels;  // already the list's own
    }
    // Three bytes per pixel: a 4 × 2 image copies 24 bytes.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    auto copy = std::make_shared<const std::vector<uint8_t>>(pixels, pixels + bytes);
    keptPixels.push_back(copy);
    moved[pixels] = copy->data();
    return copy->data();
  };
  for (ImageSlot& slot : imageSlots) slot.pixels = keep(slot.pixels, slot.width, slot.height);
  for (CGrObj& o : objects) {
    if (o.type == GrObjType::Image) o.imagePixels = keep(o.imagePixels, o.imageWidth, o.imageHeight);
  }
}

int CGrObjList::RegisterImage(const uint8_t* pixels, int32_t width, int32_t height) {
  // A negative count is refused in the same way as a full one.
  if (imageCount < 0 || imageCount >= kImageSlots) return -1;
  const int slot = imageCount++;
  imageSlots[slot] = {pixels, width, height};
  return slot;
}

void CGrObjList::AddImage(const PageRect& rect, const uint8_t* pixels, int32_t width, int32_t height,
                          int32_t format, int32_t slot) {
  CGrObj& o = objects.emplace_back();
  o.type = GrObjType::Image;
  o.rect = rect;
  o.imagePixels = pixels;
  o.imageWidth = width;
  o.imageHeight = height;
  o.format = format;
  o.imageSlot = slot;
}

// The margins, unitsPerInch and lineHeight are not reset here.
void CGrObjList::RemoveAllObjects() {
  objects.clear();
  pageCount = 0;
  imageCount = 0;
  fonts = {};
  imageSlots = {};
  keptPixels.clear();
}

// Anything past 2 falls into Hatch3: 3, 4 and 0xFFFFFF all give the checkerboard.
FillKind FillKindOf(int32_t fillPattern) {
  if (fillPattern < 0) return FillKind::Hollow;
  switch (fillPattern) {
    case 0:
      return FillKind::Solid;
    case 1:
      return FillKind::Hatch1;
    case 2:
      return FillKind::Hatch2;
    default:
      return FillKind::Hatch3;
  }
}

// Hatch3, and also Hollow and Solid if they are passed, get the checkerboard rows.
const std::array<uint8_t, 8>& HatchRows(FillKind kind) {
  static constexpr std::array<uint8_t, 8> kSparseDots = {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77};
  static constexpr std::array<uint8_t, 8> kDenseDots = {0xFE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB, 0x55};
  static constexpr std::array<uint8_t, 8> kChecker = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  switch (kind) {
    case FillKind::Hatch1:
      return kSparseDots;
    case FillKind::Hatch2:
      return kDenseDots;
    default:
      return kChecker;
  }
}

ChartStyle ChartStyleOf(int style, const DisplayColours& colours) {
  // Styles 3 and 4 have fixed colours; 5 and 6 share theirs with the sheet's lower
  // and upper section backgrounds. Patterns 4 and 0xFFFFFF are kept as they are: they
  // are drawn as the checkerboard.
  switch (style) {
    case 1:
      return {RgbOf(colours.areas[1]), 0};
    case 2:
      return {RgbOf(colours.areas[2]), 2};
    case 3:
      return {Rgb{255, 255, 0}, 3};
    case 4:
      return {Rgb{255, 0, 255}, 4};
    case 5:
      return {RgbOf(colours.lowerSection), 0xFFFFFF};
    case 6:
      return {RgbOf(colours.upperSection), 3};
    default:
      // Style 0, and any number outside 1-6 such as -1 or 7, takes the first area colour with
      // pattern 1, which FillKindOf turns into Hatch1.
      return {RgbOf(colours.areas[0]), 1};
  }
}

}  // namespace vrx
