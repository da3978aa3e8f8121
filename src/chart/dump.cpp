/*
 * Turns an object list into text with one line per object. DumpObjects switches on each object's
 * type and builds the line from small helpers that format corners, points, colours and hex
 * formats. AppendQuoted writes a text between quotes, escaping the quote, backslash, control bytes
 * and any byte that does not start a well-formed UTF-8 sequence, which it tests with
 * Utf8SequenceLength. The helpers share no state and only build strings, so they can be called in
 * any order.
 */
#include "chart/dump.h"

#include <cstdio>
#include <string_view>

namespace vrx {

namespace {

// Writes one byte as a backslash, an x and two upper-case hex digits; for example, 0x7F gives
// \x7F.
void AppendHexByte(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it is
// not one (a stray continuation byte, a cut or overlong sequence, a surrogate or a
// code point beyond U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;  // the bounds of the second byte
  unsigned char high = 0xBF;
  // Leads 0xC0 and 0xC1 fall to the final else, because they could only start overlong two-byte
  // forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is rejected before any byte past the end is read.
  if (s.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  // Later bytes take the plain continuation range; only the second byte's bounds depend on the
  // lead.
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
        AppendHexByte(out, c);
      } else {
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // E2 82 AC gives length 3 and is copied whole. A lone E2 gives 0, is written \xE2, and the
    // next byte is judged afresh.
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 0) {
      AppendHexByte(out, c);
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  out += '"';
}

std::string Colour(Rgb c) {
  char buffer[8];
  // Eight bytes hold the '#', six hex digits and the terminator.
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.r, c.g, c.b);
  return buffer;
}

std::string Corners(const PageRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

std::string Point(PagePoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

std::string Hex(int32_t value) {
  char buffer[16];
  // Pads to at least three digits, so 5 gives 0x005; a negative format is printed as its unsigned
  // value.
  std::snprintf(buffer, sizeof buffer, "0x%03X", static_cast<unsigned>(value));
  return buffer;
}

}  // namespace

std::string DumpObjects(const CGrObjList& list) {
  std::string out;
  for (const CGrObj& o : list.objects) {
    // Formatted once because every line but PAGE uses the corners.
    const std::string corners = Corners(o.rect);
    switch (o.type) {
      case GrObjType::Text:
        out += "TEXT " + corners + " font=" + std::to_string(o.fontIndex) + " fmt=" + Hex(o.format) +
               " col=" + Colour(o.colour) + " ";
        AppendQuoted(out, o.text);
        break;
      case GrObjType::Line:
        out += "LINE " + corners + " style=" + std::to_string(o.penStyle) + " width=" +
               std::to_string(o.penWidth) + " col=" + Colour(o.colour);
        break;
      case GrObjType::Rect:
        out += "RECT " + corners + " width=" + std::to_string(o.penWidth) + " col=" + Colour(o.colour) +
               " fill=" + Colour(o.fillColour) + " pat=" + std::to_string(o.fillPattern);
        break;
      case GrObjType::Pie:
        out += "PIE " + corners + " start=" + Point(o.radialStart) + " end=" + Point(o.radialEnd) +
               " width=" + std::to_string(o.penWidth) + " col=" + Colour(o.colour) +
               " fill=" + Colour(o.fillColour) + " pat=" + std::to_string(o.fillPattern);
        break;
      case GrObjType::Image:
        out += "IMAGE " + corners + " slot=" + std::to_string(o.imageSlot) + " size=" +
               std::to_string(o.imageWidth) + "x" + std::to_string(o.imageHeight);
        break;
      case GrObjType::PageBreak:
        out += "PAGE";
        break;
      default:
        // A type no writer knows is drawn as nothing; the dump still shows it.
        out += "OBJECT type=" + std::to_string(static_cast<int32_t>(o.type)) + " " + corners;
        break;
    }
    // The newline is added for every case, including PAGE and unknown types.
    out += '\n';
  }
  return out;
}

}  // namespace vrx
