// Feeds the picture loader of the logo and property picture dialogs arbitrary bytes,
// and valid JPEGs (colour and grey) with arbitrary patches and cuts, into previews
// of arbitrary size. A picture that loads must fit the preview with a pixel buffer
// of exactly its size; a refused one must leave the picture as it was.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "document/picture.h"
#include "fuzz_support.h"
#include "report/report_settings.h"

namespace {

using fuzz::Require;

const std::vector<uint8_t>& ValidJpeg() {
  static const std::vector<uint8_t> jpeg = [] {
    vrx::PropertyPicture picture;
    picture.width = 24;
    picture.height = 16;
    for (uint32_t i = 0; i < picture.width * picture.height; ++i) {
      picture.pixels.insert(picture.pixels.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(3 * i), 200});
    }
    std::vector<uint8_t> out;
    Require(vrx::EncodePictureJpeg(picture, out), "the sample picture encodes");
    return out;
  }();
  return jpeg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int previewWidth = in.ConsumeIntegralInRange(-4, 2000);
  const int previewHeight = in.ConsumeIntegralInRange(-4, 2000);
  std::vector<uint8_t> bytes;
  if (in.ConsumeBool()) {
    bytes = ValidJpeg();
    fuzz::PatchAndCut(in, bytes);
  } else {
    bytes = in.ConsumeRemainingBytes<uint8_t>();
  }

  vrx::PropertyPicture picture;
  picture.width = 1;
  picture.height = 1;
  picture.pixels = {1, 2, 3};
  const vrx::PropertyPicture before = picture;
  std::string error;
  const vrx::PictureLoadStatus status = vrx::LoadPreviewPicture(bytes, previewWidth, previewHeight, picture, error);
  if (status == vrx::PictureLoadStatus::Loaded) {
    Require(!picture.empty(), "a loaded picture has pixels");
    Require(picture.pixels.size() == 3ull * picture.width * picture.height, "the buffer is the picture's size");
    Require(picture.width <= static_cast<uint32_t>(std::max(previewWidth, 1)) + 1 &&
                picture.height <= static_cast<uint32_t>(std::max(previewHeight, 1)) + 1,
            "a loaded picture fits the preview");
  } else {
    Require(picture == before, "a refused picture leaves the old one");
    Require(!error.empty(), "a refusal says why");
  }
  return 0;
}
