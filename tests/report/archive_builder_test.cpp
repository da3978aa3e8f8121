// The archive builder on template folders made in a scratch folder. The expected bytes
// and chunk sizes are worked out by hand from the record layout and the 32767-byte
// chunk limit; the CP1252 codes are those of the code page's table.

#include "report/archive_builder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "report/archive.h"

namespace vrx {
namespace {

namespace fs = std::filesystem;

class Builder : public testing::Test {
 protected:
  void SetUp() override {
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');  // parameterised tests' names
    root_ = fs::temp_directory_path() / ("vrx-repbuild-" + std::to_string(getpid()) + "-" + test);
    fs::create_directories(root_ / "reports/include");
    output_ = (root_ / "VRXAPP.rep").string();
  }
  void TearDown() override { fs::remove_all(root_); }
  bool checkLanguage_ = false;

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "reports" / name, std::ios::binary) << text;
  }
  std::string Source(const std::string& name) const { return (root_ / "reports" / name).string(); }

  // Builds; on success reads the archive back. The tests of the file's layout store
  // texts that are no templates, so the template language's check is left out
  // unless a test asks for it.
  std::optional<ReportArchive> Build() {
    errors_.clear();
    const TemplateLanguageCheck check = checkLanguage_ ? TemplateLanguageCheck(CheckTemplateLanguage) : nullptr;
    if (!BuildReportArchive((root_ / "reports").string(), output_, errors_, check)) return std::nullopt;
    std::string error;
    auto archive = ReadReportArchive(output_, error);
    EXPECT_TRUE(archive.has_value()) << error;
    return archive;
  }

  // The one error of a failed build, as the program prints it; no archive left.
  std::string TheError() {
    EXPECT_FALSE(Build().has_value());
    EXPECT_FALSE(fs::exists(output_)) << "a failed build left an archive";
    EXPECT_EQ(errors_.size(), 1u);
    return errors_.empty() ? std::string() : FormatBuildError(errors_.front());
  }

  std::string FileBytes() const {
    std::ifstream in(output_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static std::string Joined(const ArchiveTemplate& t) {
    return std::accumulate(t.chunks.begin(), t.chunks.end(), std::string(),
                           [](std::string all, std::string_view chunk) { return all.append(chunk); });
  }

  fs::path root_;
  std::string output_;
  std::vector<BuildError> errors_;
};

TEST_F(Builder, AnEmptyFolderGivesAnArchiveOfNoEntries) {
  Write("README.md", "notes, not a template\n");
  ASSERT_TRUE(Build().has_value());
  // Directory offset 4, then a count of 0.
  EXPECT_EQ(FileBytes(), std::string("\x04\0\0\0\0\0", 6));
}

TEST_F(Builder, WritesTheLayoutExactly) {
  Write("x.tpl", "AB\n");
  ASSERT_TRUE(Build().has_value());
  // Offset 4; count 1; "x" padded to 7; header at 4 + 2 + 11 = 17; at 17 one chunk
  // record: text at 17 + 2 + 6 = 25, length 3; then the text. 28 bytes.
  const std::string expected("\x04\0\0\0"
                             "\x01\0"
                             "x\0\0\0\0\0\0"
                             "\x11\0\0\0"
                             "\x01\0"
                             "\x19\0\0\0"
                             "\x03\0"
                             "AB\n",
                             28);
  EXPECT_EQ(FileBytes(), expected);
}

TEST_F(Builder, RoundTripsTemplatesInNameOrderWithoutRegardToCase) {
  Write("repcfl.tpl", "Cash flow\n");
  Write("Prodc.tpl", "Disclaimer\n");
  Write("rep.tpl", "short\n");
  Write("notes.txt", "ignored");
  const auto archive = Build();
  ASSERT_TRUE(archive.has_value()) << FormatBuildError(errors_.front());
  // "prodc" < "rep" < "repcfl" compared in lower case.
  EXPECT_EQ(archive->names(), (std::vector<std::string>{"Prodc", "rep", "repcfl"}));
  std::string error;
  for (const auto& [name, text] : {std::pair{"prodc", "Disclaimer\n"}, {"rep", "short\n"}, {"REPCFL", "Cash flow\n"}}) {
    const auto found = archive->Find(name, error);
    ASSERT_TRUE(found.has_value()) << name;
    EXPECT_EQ(found->chunks.size(), 1u);
    EXPECT_EQ(Joined(*found), text);
  }
}

TEST_F(Builder, CutsALongTemplateJustAfterLineEnds) {
  // 700 lines of 99 letters and an LF: 70000 bytes. 327 lines (32700 bytes) are the
  // most that fit in 32767, so the chunks hold 32700, 32700 and 4600 bytes.
  std::string text;
  for (int line = 0; line < 700; ++line) text += std::string(99, static_cast<char>('a' + line % 26)) + "\n";
  Write("big.tpl", text);
  const auto archive = Build();
  ASSERT_TRUE(archive.has_value());
  std::string error;
  const auto found = archive->Find("big", error);
  ASSERT_TRUE(found.has_value());
  ASSERT_EQ(found->chunks.size(), 3u);
  EXPECT_EQ(found->chunks[0].size(), 32700u);
  EXPECT_EQ(found->chunks[1].size(), 32700u);
  EXPECT_EQ(found->chunks[2].size(), 4600u);
  for (const std::string_view chunk : found->chunks) EXPECT_EQ(chunk.back(), '\n');
  EXPECT_EQ(Joined(*found), text);
}

TEST(CutIntoChunks, AtTheLimit) {
  std::size_t longLine = 99;
  // One line of exactly 32767 bytes with its LF fills a chunk; the next starts after.
  const std::string full = std::string(32766, 'x') + "\ny\n";
  const auto chunks = CutIntoChunks(full, longLine);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].length, 32767u);
  EXPECT_EQ(chunks[1].offset, 32767u);
  EXPECT_EQ(chunks[1].length, 2u);
  // A text of 32767 bytes is one chunk, whatever its lines.
  EXPECT_EQ(CutIntoChunks(std::string(32767, 'x'), longLine).size(), 1u);
  EXPECT_TRUE(CutIntoChunks("", longLine).empty());
  // A second line of 32768 bytes with its LF cannot be stored; it starts at 2.
  const std::string over = "a\n" + std::string(32767, 'x') + "\n";
  EXPECT_TRUE(CutIntoChunks(over, longLine).empty());
  EXPECT_EQ(longLine, 2u);
}

TEST_F(Builder, ALineLongerThanAChunkIsAnErrorAtItsLine) {
  Write("long.tpl", "one\ntwo\n" + std::string(40000, 'x') + "\nfour\n");
  EXPECT_EQ(TheError(), Source("long.tpl") + ":3: a line longer than 32767 bytes cannot be stored");
}

TEST_F(Builder, LineEndsAndCodePage) {
  // CR LF becomes LF; a bare CR stays; a byte order mark is dropped. é is 0xE9 and
  // € is 0x80 in code page 1252.
  Write("text.tpl", "\xEF\xBB\xBF" "a\r\nb\rc\r\ncaf\xC3\xA9 \xE2\x82\xAC" "5?\r\n");
  const auto archive = Build();
  ASSERT_TRUE(archive.has_value()) << FormatBuildError(errors_.front());
  std::string error;
  const auto found = archive->Find("text", error);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(Joined(*found), "a\nb\rc\ncaf\xE9 \x80" "5?\n");
}

TEST_F(Builder, ACharacterOutsideTheCodePageIsAnErrorAtItsLine) {
  Write("snow.tpl", "fine\r\nsnow \xE2\x98\x83 man\n");  // U+2603 has no CP1252 code
  EXPECT_EQ(TheError(),
            Source("snow.tpl") + ":2: a character that code page 1252 cannot hold, or bytes that are not UTF-8");
  Write("snow.tpl", "fine\n\xFF\n");  // not UTF-8
  EXPECT_EQ(TheError(),
            Source("snow.tpl") + ":2: a character that code page 1252 cannot hold, or bytes that are not UTF-8");
}

TEST_F(Builder, IncludesAreExpandedInPlace) {
  Write("include/head.inc", "H1\r\n%include inner\nH3");  // the last line has no LF
  Write("include/inner", "H2\n");
  Write("page.tpl", "top\n%include head.inc  \nend\n%include inner\n");
  const auto archive = Build();
  ASSERT_TRUE(archive.has_value()) << FormatBuildError(errors_.front());
  std::string error;
  const auto found = archive->Find("page", error);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(Joined(*found), "top\nH1\nH2\nH3\nend\nH2\n");
}

struct IncludeFault {
  const char* label;
  std::string page;                                       // page.tpl
  std::vector<std::pair<std::string, std::string>> files; // in include/
  std::string where;                                      // file under reports/ and line
  std::string message;
};

class IncludeFaults : public Builder, public testing::WithParamInterface<IncludeFault> {};

TEST_P(IncludeFaults, AreErrorsAtTheDirectivesLine) {
  const IncludeFault& c = GetParam();
  for (const auto& [name, text] : c.files) Write("include/" + name, text);
  Write("page.tpl", c.page);
  EXPECT_EQ(TheError(), Source(c.where) + ": " + c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Includes, IncludeFaults,
    testing::Values(
        IncludeFault{"Cycle",
                     "a\n%include one\n",
                     {{"one", "x\n%include two\n"}, {"two", "%include one\n"}},
                     "include/two:1",
                     "include cycle: page.tpl -> one -> two -> one"},
        IncludeFault{"Itself", "%include one\n", {{"one", "%include one\n"}}, "include/one:1",
                     "include cycle: page.tpl -> one -> one"},
        IncludeFault{"OutOfTheFolder", "%include ../page.tpl\n", {}, "page.tpl:1",
                     "an include is named by letters, digits, '.', '_' and '-' and cannot start with '.': "
                     "\"../page.tpl\""},
        IncludeFault{"NoName", "%include\n", {}, "page.tpl:1", "expected \"%include NAME\""},
        IncludeFault{"FaultInsideAnInclude", "%include one\n", {{"one", "ok\n\xE2\x98\x83\n"}}, "include/one:2",
                     "a character that code page 1252 cannot hold, or bytes that are not UTF-8"}),
    [](const testing::TestParamInfo<IncludeFault>& p) { return std::string(p.param.label); });

TEST_F(Builder, AMissingIncludeNamesItsPath) {
  Write("page.tpl", "a\n\n%include gone\n");
  EXPECT_EQ(TheError(), Source("page.tpl") + ":3: include not found: " + Source("include/gone"));
}

TEST_F(Builder, NamesThatCannotBeEntriesAreErrors) {
  struct Case {
    std::string file;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"toolong.tpl", "\"toolong\""},
      {".tpl", "\"\""},
      {"caf\xC3\xA9.tpl", "\"caf\xC3\xA9\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(root_ / "reports");
    fs::create_directories(root_ / "reports/include");
    Write("ok.tpl", "fine\n");
    Write(c.file, "text\n");
    EXPECT_EQ(TheError(), Source(c.file) +
                              ": a template's name (the file name before .tpl) is 1 to 6 ASCII letters, digits or "
                              "signs: " + c.message);
  }
}

TEST_F(Builder, AnEntryItsOwnNameWouldNotFindIsAnError) {
  // "Rep" and "rep" are one name to the lookup; "Rep" comes first by its bytes.
  Write("Rep.tpl", "a\n");
  Write("rep.tpl", "b\n");
  Write("repcfl.tpl", "c\n");
  EXPECT_EQ(TheError(), Source("rep.tpl") + ": the name \"rep\" finds the earlier template \"Rep\" (" +
                            Source("Rep.tpl") + ") first, so this one could never be shown");
}

// The template language's check runs on every template and places each fault in the
// file and line it comes from, an include's included.
TEST_F(Builder, TemplateLanguageFaultsAreErrorsAtTheirLine) {
  checkLanguage_ = true;
  const std::string start = "{\\left\\norm\\tabs}";
  Write("good.tpl", start + "Text\n");
  ASSERT_TRUE(Build().has_value()) << (errors_.empty() ? "" : FormatBuildError(errors_.front()));

  Write("good.tpl", start + "Text\n{\\bold\\zzz}\n");
  EXPECT_EQ(TheError().rfind(Source("good.tpl") + ":2: ", 0), 0u);

  Write("good.tpl", start + "Text\n%include piece.inc\n");
  std::ofstream(root_ / "reports/include/piece.inc", std::ios::binary) << "fine\n#IF V44\n";
  EXPECT_EQ(TheError().rfind((root_ / "reports/include/piece.inc").string() + ":2: ", 0), 0u);
}

TEST_F(Builder, AFailedBuildRemovesAnOlderArchive) {
  std::ofstream(output_) << "an older archive";
  Write("bad.tpl", "\xE2\x98\x83\n");
  EXPECT_FALSE(TheError().empty());
}

TEST_F(Builder, ATemplateFolderThatIsNotThereIsAnError) {
  fs::remove_all(root_ / "reports");
  EXPECT_FALSE(TheError().empty());
}

}  // namespace
}  // namespace vrx
