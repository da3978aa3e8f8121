// The document file: the exact bytes the writer produces, reading back what it
// wrote, and the conversions the reader makes.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/document_file.h"
#include "document/text_encoding.h"

namespace vrx {
namespace {

std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink, Country country = Country::Australia) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(country), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  return doc;
}

TEST(DocumentFile, HeaderIsTagDigitKindAndMarker) {
  NullMessageSink sink;
  auto doc = NewDoc(sink);
  const std::vector<uint8_t> bytes = doc->DocumentBytes();
  // "V8.1", the revision digit "1", "VRX" with a zero byte, "Win" with a zero byte,
  // then the count of the fifteen analysis texts as a little-endian int16.
  const std::vector<uint8_t> head{'V', '8', '.', '1', '1', 'V', 'R', 'X', 0, 'W', 'i', 'n', 0, 15, 0};
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 15), head);
}

TEST(DocumentFile, LengthFollowsTheLayout) {
  NullMessageSink sink;
  auto doc = NewDoc(sink);
  const DocumentContent& c = doc->content();
  std::size_t texts = 2, names = 2, living = 2;
  for (const auto& t : c.model.analysisTexts) texts += 2 + Utf8ToCp1252(t).size();
  for (const auto& t : c.model.itemNames) names += 2 + Utf8ToCp1252(t).size();
  for (const auto& item : c.model.livingExpenseList) living += 2 + Utf8ToCp1252(item.name).size() + 8;
  // Header 13; width 4 (no picture); each counted block is a 2-byte count and its
  // elements: 1025, 300, 9, 9, 200, 30 and 8159 doubles; 6, 16, 9, 7 and 150 int16;
  // the notes are empty; the income table is one count and 2 x 1025 doubles; the four
  // scale records are 192, 202, 182 and 192 bytes with their capacity of ten.
  const std::size_t expected = 13 + texts + 4 + (2 + 1025 * 8) + (2 + 6 * 2) + (2 + 300 * 8) + 2 * (2 + 9 * 8) +
                               (2 + 16 * 2) + (2 + 9 * 2) + (2 + 7 * 2) + (2 + 150 * 2) + names + (2 + 200 * 8) +
                               (2 + 30 * 8) + (2 + 8159 * 8) + 2 + (2 + 2050 * 8) + 192 + 202 + 182 + 192 + living;
  EXPECT_EQ(doc->DocumentBytes().size(), expected);
}

TEST(DocumentFile, NewAnalysisRoundTripsToIdenticalTablesAndBytes) {
  for (Country country : {Country::Australia, Country::NewZealand, Country::USA}) {
    RecordingMessageSink sink;
    auto doc = NewDoc(sink, country);
    const std::vector<uint8_t> first = doc->DocumentBytes();
    CVRXDoc reread(DefaultSettingsFor(country), sink);
    ASSERT_TRUE(reread.OpenDocumentBytes(first, "a.vrx")) << ::testing::PrintToString(sink.texts());
    EXPECT_TRUE(reread.model() == doc->model()) << static_cast<int>(country);
    EXPECT_EQ(reread.content().propertyNotes, doc->content().propertyNotes);
    EXPECT_TRUE(reread.content().dutyScale == doc->content().dutyScale);
    EXPECT_TRUE(reread.content().commissionScale == doc->content().commissionScale);
    EXPECT_EQ(reread.DocumentBytes(), first);
    EXPECT_TRUE(sink.entries.empty());
  }
}

}  // namespace
}  // namespace vrx
