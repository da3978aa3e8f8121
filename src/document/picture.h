#pragma once
// The property picture as JPEG, through libjpeg. libjpeg's own error handler ends the
// process; here every libjpeg error is caught in the wrapper and becomes a status.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/byte_io.h"
#include "document/document_file.h"

namespace vrx {

/// Pictures larger than this are refused when decoded: each side at most 16384
/// pixels and at most 40 million pixels in all (120 MB of pixels).
inline constexpr uint32_t kMaxPictureSide = 16384;
inline constexpr uint64_t kMaxPicturePixels = 40'000'000;

/// A baseline JPEG of the picture: RGB, three components, quality 75, the top row
/// first. Returns false (and an empty result) for an empty picture or a libjpeg error.
[[nodiscard]] bool EncodePictureJpeg(const PropertyPicture& picture, std::vector<uint8_t>& jpeg);

/// How a decoding ended.
enum class JpegDecodeStatus {
  Decoded,
  TooLarge,  // the header declares more pixels than the limits allow: nothing was allocated
  Broken,    // not a JPEG, or one libjpeg cannot decode
};
/// What a decoding does with libjpeg's warnings. A document keeps a picture that is
/// damaged but still decodes (the damage shows as grey); a picture being loaded from
/// a file by the user is refused instead, so that the picture it would replace stays.
enum class JpegWarnings { Ignore, Refuse };

/// Decodes a JPEG into a picture (bottom-up, blue-green-red; a grey picture becomes
/// three equal channels). The size is read from the header and checked against the
/// limits before any pixel is allocated. On any failure the picture is left empty
/// and `error` holds libjpeg's reason or ours.
[[nodiscard]] JpegDecodeStatus DecodePictureJpeg(std::span<const uint8_t> jpeg, PropertyPicture& picture,
                                                 std::string& error, JpegWarnings warnings);

/// The width and height a JPEG's header declares, without decoding any pixel; false
/// with libjpeg's reason in `error` when the header does not read.
[[nodiscard]] bool ReadJpegSize(std::span<const uint8_t> jpeg, uint32_t& width, uint32_t& height, std::string& error);

/// Decodes a JPEG into a picture, ignoring warnings. A stream that does not decode, has a size of 0 or
/// over the limits gives false with libjpeg's reason or ours in `error`; the picture
/// is left empty then.
[[nodiscard]] bool DecodePictureJpeg(std::span<const uint8_t> jpeg, PropertyPicture& picture, std::string& error);

/// The files carry a picture's JPEG in chunks of this many bytes, each after its
/// uint32 length; every chunk but the last is full.
inline constexpr std::size_t kPictureChunk = 4096;

/// Writes `jpeg` in chunks as the files carry it.
void WritePictureChunks(file_io::ByteWriter& out, std::span<const uint8_t> jpeg);
/// Writes a picture as the document and its components carry it: the width, then the
/// chunked JPEG. The width is 0 whenever no stream follows (no picture, or one that
/// does not encode), so a reader never looks for a picture that is not there.
void WritePictureStream(file_io::ByteWriter& out, const PropertyPicture& picture);

enum class PictureStreamRead {
  Read,     // the picture decoded
  Dropped,  // the stream was followed to its end, but the picture does not decode
  Cut,      // the bytes end inside the stream
};
/// Reads a chunked JPEG stream into `picture` (cleared unless it decodes). The stream
/// ends after a short chunk or after a chunk whose last two bytes are the JPEG end
/// marker; finding the end this way keeps the position right even when the picture
/// itself does not decode. A chunk longer than a full one is not one this program
/// writes: it is skipped and the picture dropped.
[[nodiscard]] PictureStreamRead ReadPictureStream(file_io::ByteReader& in, PropertyPicture& picture);

}  // namespace vrx
