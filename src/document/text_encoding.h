#pragma once
// Text is UTF-8 in memory and Windows code page 1252 in the document files. These two
// functions are the one place where it crosses between the two.

#include <string>
#include <string_view>

namespace vrx {

/// The CP1252 bytes of a UTF-8 text. A character the code page cannot hold, and a
/// byte sequence that is not valid UTF-8, each become one '?'.
std::string Utf8ToCp1252(std::string_view utf8);

/// The UTF-8 text of CP1252 bytes. The five bytes the code page leaves undefined
/// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number,
/// as the platform's own conversion does, so no byte is ever lost.
std::string Cp1252ToUtf8(std::string_view cp1252);

/// Appends the UTF-8 bytes of code point `c` (at most 0x10FFFF) to `out`. Callers
/// keep surrogates and larger numbers out: they are no characters.
void AppendUtf8(std::string& out, char32_t c);

/// The longest prefix of a CP1252 text that holds at most `maxBytes` bytes. In CP1252
/// every character is one byte, so any cut lies on a character boundary.
inline std::string_view Cp1252Prefix(std::string_view cp1252, std::size_t maxBytes) {
  return cp1252.substr(0, maxBytes);
}

}  // namespace vrx
