#include "document/picture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <jpeglib.h>

namespace vrx {
namespace {

// libjpeg reports a fatal error through error_exit, which must not return. Ours jumps
// back into the wrapper that set the jump buffer; nothing with a destructor lives
// between the setjmp and the libjpeg calls, so the jump skips no clean-up.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ExitByJump(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

// Warnings (a corrupt but decodable stream) are not shown anywhere.
void IgnoreMessage(j_common_ptr, int) {}

// A reader that refuses damaged pictures treats a warning (level -1: a stream cut
// short, a corrupt segment) as the end of the decoding; trace messages (level 0 and
// above) are ignored.
void ExitOnWarning(j_common_ptr info, int level) {
  if (level < 0) ExitByJump(info);
}

void InstallErrorManager(ErrorManager& manager, jpeg_common_struct& info) {
  info.err = jpeg_std_error(&manager.base);
  manager.base.error_exit = ExitByJump;
  manager.base.emit_message = IgnoreMessage;
  manager.message[0] = '\0';
}

}  // namespace

bool EncodePictureJpeg(const PropertyPicture& picture, std::vector<uint8_t>& jpeg) {
  jpeg.clear();
  if (picture.empty()) return false;
  const uint64_t rowBytes = 3ull * picture.width;
  if (picture.pixels.size() < rowBytes * picture.height || picture.width > JPEG_MAX_DIMENSION ||
      picture.height > JPEG_MAX_DIMENSION)
    return false;

  // The row handed to the encoder: top-down and red-green-blue.
  std::vector<uint8_t> row(rowBytes);
  jpeg_compress_struct info{};
  ErrorManager manager{};
  // Our own output buffer, large enough for any picture at this quality, so that
  // libjpeg never has to grow it; should it grow all the same, both are freed.
  const std::size_t capacity = static_cast<std::size_t>(rowBytes * picture.height) + 65536;
  unsigned char* const own = static_cast<unsigned char*>(std::malloc(capacity));
  if (own == nullptr) return false;
  unsigned char* buffer = own;
  unsigned long size = capacity;
  InstallErrorManager(manager, *reinterpret_cast<jpeg_common_struct*>(&info));
  if (setjmp(manager.jump) != 0) {
    jpeg_destroy_compress(&info);
    std::free(own);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = picture.width;
  info.image_height = picture.height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 75, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const std::size_t sourceRow = picture.height - 1 - info.next_scanline;
    const uint8_t* source = picture.pixels.data() + sourceRow * rowBytes;
    for (std::size_t x = 0; x < picture.width; ++x) {
      row[3 * x] = source[3 * x + 2];
      row[3 * x + 1] = source[3 * x + 1];
      row[3 * x + 2] = source[3 * x];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg.assign(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  if (buffer != own) std::free(buffer);
  std::free(own);
  return true;
}

JpegDecodeStatus DecodePictureJpeg(std::span<const uint8_t> jpeg, PropertyPicture& picture, std::string& error,
                                   JpegWarnings warnings) {
  picture.clear();
  error.clear();
  if (jpeg.empty()) {
    error = "no picture data";
    return JpegDecodeStatus::Broken;
  }
  jpeg_decompress_struct info{};
  ErrorManager manager{};
  // Filled inside the protected region; plain pointers so the jump leaves nothing behind.
  std::vector<uint8_t>* pixels = &picture.pixels;
  InstallErrorManager(manager, *reinterpret_cast<jpeg_common_struct*>(&info));
  if (warnings == JpegWarnings::Refuse) manager.base.emit_message = ExitOnWarning;
  if (setjmp(manager.jump) != 0) {
    jpeg_destroy_decompress(&info);
    picture.clear();
    error = manager.message;
    return JpegDecodeStatus::Broken;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // The size is checked from the header, before a single pixel is allocated.
  if (info.image_width == 0 || info.image_height == 0) {
    jpeg_destroy_decompress(&info);
    error = "picture has no pixels";
    return JpegDecodeStatus::Broken;
  }
  if (info.image_width > kMaxPictureSide || info.image_height > kMaxPictureSide ||
      static_cast<uint64_t>(info.image_width) * info.image_height > kMaxPicturePixels) {
    jpeg_destroy_decompress(&info);
    error = "picture too large";
    return JpegDecodeStatus::TooLarge;
  }
  // A grey picture is expanded by libjpeg into three equal channels.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    error = "not a colour picture";
    return JpegDecodeStatus::Broken;
  }
  const std::size_t width = info.output_width;
  const std::size_t height = info.output_height;
  const std::size_t rowBytes = 3 * width;
  pixels->resize(rowBytes * height);
  while (info.output_scanline < info.output_height) {
    // Stored bottom-up: the first decoded row is the last in memory.
    uint8_t* target = pixels->data() + (height - 1 - info.output_scanline) * rowBytes;
    JSAMPROW rows[1] = {target};
    jpeg_read_scanlines(&info, rows, 1);
    for (std::size_t x = 0; x < width; ++x) std::swap(target[3 * x], target[3 * x + 2]);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  picture.width = static_cast<uint32_t>(width);
  picture.height = static_cast<uint32_t>(height);
  return JpegDecodeStatus::Decoded;
}

bool DecodePictureJpeg(std::span<const uint8_t> jpeg, PropertyPicture& picture, std::string& error) {
  return DecodePictureJpeg(jpeg, picture, error, JpegWarnings::Ignore) == JpegDecodeStatus::Decoded;
}

bool ReadJpegSize(std::span<const uint8_t> jpeg, uint32_t& width, uint32_t& height, std::string& error) {
  width = 0;
  height = 0;
  error.clear();
  if (jpeg.empty()) {
    error = "no picture data";
    return false;
  }
  jpeg_decompress_struct info{};
  ErrorManager manager{};
  InstallErrorManager(manager, *reinterpret_cast<jpeg_common_struct*>(&info));
  if (setjmp(manager.jump) != 0) {
    jpeg_destroy_decompress(&info);
    error = manager.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  width = info.image_width;
  height = info.image_height;
  jpeg_destroy_decompress(&info);
  return true;
}

void WritePictureChunks(file_io::ByteWriter& out, std::span<const uint8_t> jpeg) {
  for (std::size_t at = 0; at < jpeg.size(); at += kPictureChunk) {
    const std::size_t length = std::min(kPictureChunk, jpeg.size() - at);
    out.unsigned32(static_cast<uint32_t>(length));
    out.bytes(jpeg.subspan(at, length));
  }
}

void WritePictureStream(file_io::ByteWriter& out, const PropertyPicture& picture) {
  std::vector<uint8_t> jpeg;
  if (picture.empty() || !EncodePictureJpeg(picture, jpeg)) {
    out.unsigned32(0);
    return;
  }
  out.unsigned32(picture.width);
  WritePictureChunks(out, jpeg);
}

PictureStreamRead ReadPictureStream(file_io::ByteReader& in, PropertyPicture& picture) {
  std::vector<uint8_t> jpeg;
  bool unreadable = false;
  while (true) {
    uint32_t length = 0;
    if (!in.unsigned32(length)) return PictureStreamRead::Cut;
    if (length > kPictureChunk) {
      unreadable = true;
      if (!in.skip(length)) return PictureStreamRead::Cut;
      continue;
    }
    const std::size_t before = jpeg.size();
    if (!in.bytes(length, jpeg)) return PictureStreamRead::Cut;
    const bool endMarker = jpeg.size() - before >= 2 && jpeg[jpeg.size() - 2] == 0xFF && jpeg.back() == 0xD9;
    if (length < kPictureChunk || endMarker) break;
  }
  std::string error;
  if (unreadable || !DecodePictureJpeg(jpeg, picture, error)) {
    picture.clear();
    return PictureStreamRead::Dropped;
  }
  return PictureStreamRead::Read;
}

}  // namespace vrx
