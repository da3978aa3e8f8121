// The text conversion at the file boundary, the counted string at its limits, and
// the atomic save.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/text_encoding.h"

namespace vrx {
namespace {

struct EncodingCase {
  const char* name;
  std::string utf8;
  std::string cp1252;
};

// The code page's own table: the euro sign is 0x80, the left double quote 0x93, the
// e acute 0xE9 as in Latin-1; a Greek alpha and a CJK character have no place in it.
const EncodingCase kEncodingCases[] = {
    {"Ascii", "12 Main St", "12 Main St"},
    {"Euro", "\xE2\x82\xAC" "5", "\x80" "5"},
    {"Quotes", "\xE2\x80\x9Cok\xE2\x80\x9D", "\x93ok\x94"},
    {"Latin1", "Caf\xC3\xA9", "Caf\xE9"},
    {"NotInCodePage", "\xCE\xB1-\xE4\xB8\xAD", "?-?"},
};

TEST(TextEncoding, Utf8ToCp1252AndBack) {
  for (const auto& c : kEncodingCases) {
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.name;
    if (std::string(c.name) != "NotInCodePage") {
      EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.name;
    }
  }
}

struct CodePointCase {
  const char* name;
  char32_t codePoint;
  std::string utf8;
};

// The examples of the UTF-8 standard (RFC 3629): one, two, three and four bytes, and
// the largest code point.
const CodePointCase kCodePointCases[] = {
    {"LatinA", 0x41, "\x41"},
    {"GreekAlpha", 0x391, "\xCE\x91"},
    {"NotIdentical", 0x2262, "\xE2\x89\xA2"},
    {"HangulHan", 0xD55C, "\xED\x95\x9C"},
    {"AstralCjk", 0x233B4, "\xF0\xA3\x8E\xB4"},
    {"Largest", 0x10FFFF, "\xF4\x8F\xBF\xBF"},
};

TEST(TextEncoding, AppendUtf8WritesTheStandardBytes) {
  for (const CodePointCase& c : kCodePointCases) {
    std::string out = "x";
    AppendUtf8(out, c.codePoint);
    EXPECT_EQ(out, "x" + c.utf8) << c.name;
  }
}

TEST(TextEncoding, BrokenUtf8BecomesQuestionMarks) {
  // A lone continuation byte, a cut two-byte sequence and an overlong slash.
  EXPECT_EQ(Utf8ToCp1252("a\x80" "b"), "a?b");
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");
}

TEST(TextEncoding, UndefinedBytesSurviveAsControls) {
  // 0x81 is undefined in the code page; it comes back as U+0081 and goes out as 0x81.
  EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xC2\x81");
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D")), "\x81\x8D\x8F\x90\x9D");
}

std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  return doc;
}

TEST(CountedString, LongTextIsCutAtTheLargestCount) {
  NullMessageSink sink;
  auto doc = NewDoc(sink);
  // 40,000 characters: a 16-bit count holds at most 32,767; wrapping would give a
  // negative count and lose the text.
  doc->content().propertyNotes = std::string(40000, 'x');
  CVRXDoc reread(DefaultSettingsFor(Country::Australia), sink);
  ASSERT_TRUE(reread.OpenDocumentBytes(doc->DocumentBytes(), "n.vrx"));
  EXPECT_EQ(reread.content().propertyNotes, std::string(32767, 'x'));
}

TEST(CountedString, EmptyTextIsAZeroCount) {
  NullMessageSink sink;
  auto doc = NewDoc(sink);
  doc->model().text(TextSlot::Consultant) = "";
  doc->model().text(TextSlot::ClientName) = "Ann \xE2\x82\xAC";
  const std::vector<uint8_t> bytes = doc->DocumentBytes();
  // After the 13-byte header and the list count: text 0 is "00 00", text 1 is the
  // count 5 and "Ann " with the euro sign as 0x80.
  const std::vector<uint8_t> expected{0, 0, 5, 0, 'A', 'n', 'n', ' ', 0x80};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 15, bytes.begin() + 24), expected);
}

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("vrx-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(SaveTest, SaveWritesTheImageAndLeavesNoTemporaryFile) {
  RecordingMessageSink sink;
  auto doc = NewDoc(sink);
  const std::string path = (folder / "a.vrx").string();
  doc->TakeSnapshot();
  EXPECT_TRUE(doc->isModified());
  ASSERT_TRUE(doc->SaveDocument(path));
  EXPECT_FALSE(doc->isModified());
  std::vector<uint8_t> onDisk;
  ASSERT_TRUE(ReadFileBytes(path, onDisk));
  EXPECT_EQ(onDisk, doc->DocumentBytes());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  EXPECT_EQ(doc->title(), "a.vrx");
}

TEST_F(SaveTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  RecordingMessageSink sink;
  auto doc = NewDoc(sink);
  const std::string path = (folder / "a.vrx").string();
  {
    std::ofstream old(path, std::ios::binary);
    old << "old contents";
  }
  // A folder in place of the target: the rename over it fails after the temporary
  // file was written.
  const std::string blocked = (folder / "dir.vrx").string();
  std::filesystem::create_directories(std::filesystem::path(blocked) / "inside");
  doc->TakeSnapshot();
  EXPECT_FALSE(doc->SaveDocument(blocked));
  EXPECT_TRUE(doc->isModified());
  ASSERT_FALSE(sink.entries.empty());
  EXPECT_EQ(sink.entries.back().text.rfind(std::string(kSaveFailed), 0), 0u);
  // Nothing else in the folder changed and no temporary file is left.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
  // A folder that does not exist fails before anything is written.
  EXPECT_FALSE(doc->SaveDocument((folder / "missing" / "b.vrx").string()));
}

}  // namespace
}  // namespace vrx
