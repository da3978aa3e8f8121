// The property picture in the document: JPEG through libjpeg, cut into 4096-byte
// chunks, the bottom-up blue-green-red buffer in memory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/picture.h"
#include "layout.h"

namespace vrx {
namespace {

/// A smooth picture, width x height, whose top-left corner is pure red and whose
/// bottom-right corner is pure blue (in memory: bottom row first, blue-green-red).
PropertyPicture Gradient(uint32_t width, uint32_t height) {
  PropertyPicture p;
  p.width = width;
  p.height = height;
  p.pixels.resize(3ull * width * height);
  for (uint32_t row = 0; row < height; ++row) {
    const uint32_t fromTop = height - 1 - row;
    for (uint32_t x = 0; x < width; ++x) {
      const double t = (static_cast<double>(x) / width + static_cast<double>(fromTop) / height) / 2;
      uint8_t* px = &p.pixels[3ull * (row * width + x)];
      px[0] = static_cast<uint8_t>(255 * t);        // blue grows towards the bottom right
      px[1] = static_cast<uint8_t>((x * 7 + row * 3) % 64);  // some texture
      px[2] = static_cast<uint8_t>(255 * (1 - t));  // red fades from the top left
    }
  }
  return p;
}

// The mean error per channel that a quality-75 JPEG of these pictures stays under.
constexpr double kJpegTolerance = 10.0;

double MeanAbsoluteError(const PropertyPicture& a, const PropertyPicture& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(a.pixels[i] - b.pixels[i]);
  return sum / static_cast<double>(a.pixels.size());
}

std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  return doc;
}

TEST(Picture, JpegRoundTripKeepsSizeOrientationAndColour) {
  const PropertyPicture picture = Gradient(320, 200);
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(EncodePictureJpeg(picture, jpeg));
  // A JPEG starts with the start-of-image marker and ends with the end marker.
  ASSERT_GE(jpeg.size(), 4u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
  EXPECT_EQ(jpeg.back(), 0xD9);
  PropertyPicture back;
  std::string error;
  ASSERT_TRUE(DecodePictureJpeg(jpeg, back, error)) << error;
  EXPECT_EQ(back.width, 320u);
  EXPECT_EQ(back.height, 200u);
  // Quality 75 with the green texture's sharp steps: under ten levels on average.
  EXPECT_LT(MeanAbsoluteError(picture, back), kJpegTolerance);
  // The top-left pixel (the last row in memory) is red, in blue-green-red order.
  const uint8_t* topLeft = &back.pixels[3ull * 320 * 199];
  EXPECT_LT(topLeft[0], 30);
  EXPECT_GT(topLeft[2], 225);
}

TEST(Picture, StreamIsCutInto4096ByteChunks) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  const test::CurrentLayout layout = test::LayoutOf(doc->content());
  doc->content().picture = Gradient(640, 480);
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(EncodePictureJpeg(doc->content().picture, jpeg));
  ASSERT_GT(jpeg.size(), 2 * 4096u);  // several chunks
  const std::vector<uint8_t> bytes = doc->DocumentBytes();
  std::size_t at = layout.width;
  const auto u32 = [&](std::size_t o) {
    return static_cast<uint32_t>(bytes[o] | bytes[o + 1] << 8 | bytes[o + 2] << 16 | bytes[o + 3] << 24);
  };
  EXPECT_EQ(u32(at), 640u);  // the width field
  at += 4;
  std::vector<uint8_t> joined;
  while (joined.size() < jpeg.size()) {
    const uint32_t length = u32(at);
    const std::size_t left = jpeg.size() - joined.size();
    EXPECT_EQ(length, left >= 4096 ? 4096u : left);
    joined.insert(joined.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
    at += 4 + length;
  }
  EXPECT_EQ(joined, jpeg);
  // The investment table's count follows the last chunk.
  EXPECT_EQ(bytes[at], 1025 & 0xFF);
  EXPECT_EQ(bytes[at + 1], 1025 >> 8);
}

TEST(Picture, DocumentWithPictureNotesAndLongListRoundTrips) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  doc->content().picture = Gradient(640, 480);
  doc->content().propertyNotes = "North-facing, \xE2\x80\x9Cquiet\xE2\x80\x9D street";
  for (int i = 0; i < 600; ++i) doc->model().livingExpenseList.push_back({"Item " + std::to_string(i), 10.0 * i});
  doc->RecalculateDocument();  // as an open does
  RecordingMessageSink sink;
  CVRXDoc reread(DefaultSettingsFor(Country::Australia), sink);
  ASSERT_TRUE(reread.OpenDocumentBytes(doc->DocumentBytes(), "p.vrx")) << ::testing::PrintToString(sink.texts());
  EXPECT_TRUE(sink.entries.empty());
  EXPECT_TRUE(reread.model() == doc->model());
  EXPECT_EQ(reread.content().propertyNotes, doc->content().propertyNotes);
  EXPECT_EQ(reread.content().picture.width, 640u);
  EXPECT_EQ(reread.content().picture.height, 480u);
  EXPECT_LT(MeanAbsoluteError(reread.content().picture, doc->content().picture), kJpegTolerance);
  // Every cut inside the picture stream fails cleanly.
  const std::vector<uint8_t> full = doc->DocumentBytes();
  const test::CurrentLayout layout = test::LayoutOf(doc->content());
  for (std::size_t cut = layout.width; cut < layout.width + 12000; cut += 97) {
    RecordingMessageSink cutSink;
    auto content = std::make_unique<DocumentContent>(doc->content());
    const ReadOutcome outcome =
        ReadDocument(std::span<const uint8_t>(full.data(), cut), DocumentKind::Analysis, *content, cutSink);
    EXPECT_FALSE(outcome.ok) << "cut at " << cut;
    EXPECT_EQ(outcome.problem, ReadProblem::Truncated) << "cut at " << cut;
  }
}

TEST(Picture, OversizedDimensionsAreRefusedBeforeDecoding) {
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(EncodePictureJpeg(Gradient(8, 8), jpeg));
  // The baseline frame header: FF C0, length, precision, then height and width.
  std::size_t sof = 0;
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      sof = i;
      break;
    }
  }
  ASSERT_NE(sof, 0u);
  jpeg[sof + 5] = 0xEA;  // height 60,000
  jpeg[sof + 6] = 0x60;
  jpeg[sof + 7] = 0xEA;  // width 60,000
  jpeg[sof + 8] = 0x60;
  PropertyPicture back;
  std::string error;
  EXPECT_FALSE(DecodePictureJpeg(jpeg, back, error));
  EXPECT_TRUE(back.empty());
  // A stream cut in the middle and one of noise fail without ending the process.
  jpeg.resize(jpeg.size() / 2);
  const bool decoded = DecodePictureJpeg(jpeg, back, error);
  EXPECT_EQ(decoded, !back.empty());  // a picture only when the decoder says so
  EXPECT_FALSE(DecodePictureJpeg(std::vector<uint8_t>(300, 0x42), back, error));
}

TEST(Picture, DecodeStatusSaysWhyAndALoadRefusesACutStream) {
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(EncodePictureJpeg(Gradient(64, 48), jpeg));
  PropertyPicture back;
  std::string error;
  EXPECT_EQ(DecodePictureJpeg(jpeg, back, error, JpegWarnings::Refuse), JpegDecodeStatus::Decoded);
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(ReadJpegSize(jpeg, width, height, error));
  EXPECT_EQ(width, 64u);
  EXPECT_EQ(height, 48u);

  // Cut short: libjpeg only warns and fills the rest with grey, which a document
  // keeps but a load from a file refuses.
  std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 2 / 3));
  EXPECT_EQ(DecodePictureJpeg(cut, back, error, JpegWarnings::Ignore), JpegDecodeStatus::Decoded);
  EXPECT_EQ(DecodePictureJpeg(cut, back, error, JpegWarnings::Refuse), JpegDecodeStatus::Broken);
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(error.empty());

  // The 60,000-pixel sides of the frame header are too large, not broken.
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = 0xEA;
      jpeg[i + 6] = 0x60;
      jpeg[i + 7] = 0xEA;
      jpeg[i + 8] = 0x60;
      break;
    }
  }
  EXPECT_EQ(DecodePictureJpeg(jpeg, back, error, JpegWarnings::Refuse), JpegDecodeStatus::TooLarge);
  ASSERT_TRUE(ReadJpegSize(jpeg, width, height, error));
  EXPECT_EQ(width, 60000u);
}

}  // namespace
}  // namespace vrx
