// The archive reader on hand-laid archives. The byte offsets below are worked out by
// hand from the record layout (a 4-byte directory offset, an 11-byte entry per name,
// a 6-byte record per chunk), not taken from the builder, so that the reader and the
// builder are each checked against the layout and not against one another.

#include "report/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vrx {
namespace {

void PutInt16(std::string& bytes, std::size_t at, int v) {
  const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
  bytes[at] = static_cast<char>(u & 0xFF);
  bytes[at + 1] = static_cast<char>(u >> 8);
}

void PutInt32(std::string& bytes, std::size_t at, int64_t v) {
  const auto u = static_cast<uint32_t>(static_cast<int32_t>(v));
  for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((u >> (8 * k)) & 0xFF);
}

// Two entries laid out by hand, 59 bytes:
//   0..4    directory offset 4
//   4..28   directory: count 2, "Alpha" -> header 28, "beta" -> header 47
//   28..42  Alpha's header: 2 chunks, (42, 3) and (45, 2)
//   42..47  "abc" "de"
//   47..55  beta's header: 1 chunk, (55, 4)
//   55..59  "wxyz"
std::string TwoEntryArchive() {
  std::string bytes(59, '\0');
  PutInt32(bytes, 0, 4);
  PutInt16(bytes, 4, 2);
  bytes.replace(6, 5, "Alpha");
  PutInt32(bytes, 13, 28);
  bytes.replace(17, 4, "beta");
  PutInt32(bytes, 24, 47);
  PutInt16(bytes, 28, 2);
  PutInt32(bytes, 30, 42);
  PutInt16(bytes, 34, 3);
  PutInt32(bytes, 36, 45);
  PutInt16(bytes, 40, 2);
  bytes.replace(42, 5, "abcde");
  PutInt16(bytes, 47, 1);
  PutInt32(bytes, 49, 55);
  PutInt16(bytes, 53, 4);
  bytes.replace(55, 4, "wxyz");
  return bytes;
}

// An archive of entries with one chunk each (the entry's name as its text), laid out
// as above: directory at 4, then header and text of each entry in turn.
std::string ArchiveOf(const std::vector<std::string>& names) {
  std::string bytes(4 + 2 + 11 * names.size(), '\0');
  PutInt32(bytes, 0, 4);
  PutInt16(bytes, 4, static_cast<int>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t header = bytes.size();
    bytes.replace(6 + 11 * i, names[i].size(), names[i]);
    PutInt32(bytes, 6 + 11 * i + 7, static_cast<int64_t>(header));
    bytes.append(8, '\0');
    PutInt16(bytes, header, 1);
    PutInt32(bytes, header + 2, static_cast<int64_t>(header + 8));
    PutInt16(bytes, header + 6, static_cast<int>(names[i].size()));
    bytes += names[i];
  }
  return bytes;
}

std::vector<std::string> Texts(const ArchiveTemplate& t) { return {t.chunks.begin(), t.chunks.end()}; }

TEST(ReportArchive, ReadsAHandLaidArchive) {
  std::string error;
  const auto archive = ReportArchive::FromBytes(TwoEntryArchive(), error);
  ASSERT_TRUE(archive.has_value()) << error;
  EXPECT_EQ(archive->names(), (std::vector<std::string>{"Alpha", "beta"}));
  const auto alpha = archive->Find("alpha", error);
  ASSERT_TRUE(alpha.has_value()) << error;
  EXPECT_EQ(alpha->name, "Alpha");
  EXPECT_EQ(Texts(*alpha), (std::vector<std::string>{"abc", "de"}));
  const auto beta = archive->Find("BETA", error);
  ASSERT_TRUE(beta.has_value()) << error;
  EXPECT_EQ(Texts(*beta), (std::vector<std::string>{"wxyz"}));
}

TEST(ReportArchive, AnArchiveWithNoEntriesReadsAndFindsNothing) {
  // Directory offset 4, count 0: the six bytes an empty reports folder builds.
  std::string error;
  const auto archive = ReportArchive::FromBytes(std::string("\x04\0\0\0\0\0", 6), error);
  ASSERT_TRUE(archive.has_value());
  EXPECT_TRUE(archive->names().empty());
  EXPECT_FALSE(archive->Find("repiaa", error).has_value());
  EXPECT_EQ(error, "Report template not found: repiaa");
}

struct LookupCase {
  const char* label;
  std::string request;
  const char* found;  // nullptr: not found
};

class Lookup : public testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, TakesTheFirstEntryMatchingOverTheRequestsFirstSixCharacters) {
  // The entries in archive order; the expected entry of each request follows from
  // comparing the request's first min(length, 6) characters without regard to case.
  std::string error;
  const auto archive = ReportArchive::FromBytes(ArchiveOf({"repcfl", "rep40y", "prodc", "capaci", "Ab"}), error);
  ASSERT_TRUE(archive.has_value());
  const LookupCase& c = GetParam();
  const auto found = archive->Find(c.request, error);
  if (c.found == nullptr) {
    EXPECT_FALSE(found.has_value());
  } else {
    ASSERT_TRUE(found.has_value()) << error;
    EXPECT_EQ(found->name, c.found);
    EXPECT_EQ(Texts(*found), std::vector<std::string>{c.found});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, Lookup,
    testing::Values(LookupCase{"Exact", "repcfl", "repcfl"}, LookupCase{"Capitals", "REPCFL", "repcfl"},
                    LookupCase{"MixedCaseEntry", "ab", "Ab"}, LookupCase{"PrefixTakesTheFirst", "rep", "repcfl"},
                    LookupCase{"LongerPrefix", "rep4", "rep40y"},
                    LookupCase{"LongerThanSixTakesTheFirstSix", "capacity", "capaci"},
                    LookupCase{"LongerThanSixExactEntry", "repcflXYZ", "repcfl"},
                    LookupCase{"SixDifferingInTheSixth", "capacX", nullptr},
                    LookupCase{"ShortEntryIsNoPrefixOfALongerRequest", "prodcx", nullptr},
                    LookupCase{"ShortEntryExact", "PRODC", "prodc"}, LookupCase{"Empty", "", nullptr},
                    LookupCase{"Unknown", "taxben", nullptr},
                    LookupCase{"EndsAtANul", std::string("rep\0xyz", 7), "repcfl"},
                    LookupCase{"NulFirstIsEmpty", std::string("\0rep", 4), nullptr}),
    [](const testing::TestParamInfo<LookupCase>& p) { return std::string(p.param.label); });

TEST(ReportArchive, TheMessageShowsControlCharactersOfTheNameAsQuestionMarks) {
  EXPECT_EQ(ReportTemplateNotFound("rep\ncfl\x7F"), "Report template not found: rep?cfl?");
  EXPECT_EQ(ReportTemplateNotFound("caf\xE9"), "Report template not found: caf\xE9");
}

// A patch of the hand-laid archive and what it leaves readable.
struct DamageCase {
  const char* label;
  std::size_t at;
  int size;  // 2 or 4
  int64_t value;
  bool directory;  // the archive still reads
  bool alpha;      // "Alpha" is still found
  bool beta;       // "beta" is still found
};

class Damage : public testing::TestWithParam<DamageCase> {};

TEST_P(Damage, IsRefusedWhereItLies) {
  const DamageCase& c = GetParam();
  std::string bytes = TwoEntryArchive();
  if (c.size == 2) {
    PutInt16(bytes, c.at, static_cast<int>(c.value));
  } else {
    PutInt32(bytes, c.at, c.value);
  }
  std::string error;
  const auto archive = ReportArchive::FromBytes(bytes, error);
  ASSERT_EQ(archive.has_value(), c.directory);
  if (!archive) {
    EXPECT_EQ(error, kReportFileNotFound);
    return;
  }
  EXPECT_EQ(archive->Find("alpha", error).has_value(), c.alpha);
  if (!c.alpha) {
    EXPECT_EQ(error, "Report template not found: alpha");
  }
  EXPECT_EQ(archive->Find("beta", error).has_value(), c.beta);
}

// Offsets of the fields patched: the directory offset at 0, the count at 4, Alpha's
// header offset at 13, beta's at 24, Alpha's chunk count at 28, its first chunk's
// text offset at 30 and length at 34.
INSTANTIATE_TEST_SUITE_P(
    Fields, Damage,
    testing::Values(
        DamageCase{"DirectoryNegative", 0, 4, -1, false, false, false},
        DamageCase{"DirectoryOverItsOwnOffset", 0, 4, 0, false, false, false},
        DamageCase{"DirectoryAtTheLastByte", 0, 4, 58, false, false, false},
        DamageCase{"DirectoryPastTheEnd", 0, 4, 59, false, false, false},
        DamageCase{"DirectoryFarPastTheEnd", 0, 4, 0x7FFFFFFF, false, false, false},
        DamageCase{"CountNegative", 4, 2, -1, false, false, false},
        DamageCase{"CountMaximum", 4, 2, 32767, false, false, false},
        // 5 entries need 4 + 2 + 55 = 61 bytes of the 59.
        DamageCase{"CountOneBeyondWhatFits", 4, 2, 5, false, false, false},
        DamageCase{"CountSmaller", 4, 2, 1, true, true, false},
        DamageCase{"HeaderNegative", 13, 4, -1, true, false, true},
        DamageCase{"HeaderPastTheEnd", 13, 4, 58, true, false, true},
        // At 2 and at 26 the count read is 0 (the high bytes of the offset 4, and of
        // beta's header offset 47), so only the overlap refuses these headers.
        DamageCase{"HeaderOverTheDirectoryOffset", 13, 4, 2, true, false, true},
        DamageCase{"HeaderOverTheDirectoryEnd", 13, 4, 26, true, false, true},
        // Two names may share one template.
        DamageCase{"HeaderSharedWithAnotherEntry", 24, 4, 28, true, true, true},
        DamageCase{"ChunkCountNegative", 28, 2, -1, true, false, true},
        DamageCase{"ChunkCountMaximum", 28, 2, 32767, true, false, true},
        // 3 records need 2 + 18 = 20 bytes from 28, to 48: they fit, but the third
        // record reads the text "abcd" as its offset 0x64636261, far past the end.
        DamageCase{"ChunkCountOneMore", 28, 2, 3, true, false, true},
        DamageCase{"ChunkOffsetNegative", 30, 4, -1, true, false, true},
        DamageCase{"ChunkLengthNegative", 34, 2, -1, true, false, true},
        DamageCase{"ChunkLengthMaximum", 34, 2, 32767, true, false, true},
        DamageCase{"ChunkOverTheDirectoryOffset", 30, 4, 2, true, false, true},
        DamageCase{"ChunkInsideTheDirectory", 30, 4, 20, true, false, true},
        DamageCase{"ChunkOverItsOwnHeader", 30, 4, 40, true, false, true},
        DamageCase{"ChunkOverAnotherHeader", 30, 4, 52, true, false, true},
        // Texts may share bytes: (56, 3) is "xyz" inside beta's text.
        DamageCase{"ChunkInsideAnotherText", 30, 4, 56, true, true, true},
        DamageCase{"EmptyChunk", 34, 2, 0, true, true, true}),
    [](const testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.label); });

TEST(ReportArchive, AChunkRunningPastTheEndIsRefused) {
  // The case above with offset 57 keeps length 3: 57 + 3 = 60 > 59, so it must fail.
  std::string bytes = TwoEntryArchive();
  PutInt32(bytes, 30, 57);
  std::string error;
  const auto archive = ReportArchive::FromBytes(bytes, error);
  ASSERT_TRUE(archive.has_value());
  EXPECT_FALSE(archive->Find("alpha", error).has_value());
  // (56, 3) ends exactly at the end and reads.
  PutInt32(bytes, 30, 56);
  const auto again = ReportArchive::FromBytes(bytes, error);
  ASSERT_TRUE(again.has_value());
  const auto alpha = again->Find("alpha", error);
  ASSERT_TRUE(alpha.has_value());
  EXPECT_EQ(Texts(*alpha), (std::vector<std::string>{"xyz", "de"}));
}

TEST(ReportArchive, AnArchiveCutAtEveryByteReadsOnlyWhatIsWhole) {
  // By the layout: the directory is whole from 28 bytes, Alpha (texts to 47) from 47,
  // beta (text to 59) from 59. What is read is always the uncut content.
  const std::string whole = TwoEntryArchive();
  for (std::size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    std::string error;
    const auto archive = ReportArchive::FromBytes(whole.substr(0, n), error);
    ASSERT_EQ(archive.has_value(), n >= 28);
    if (!archive) continue;
    const auto alpha = archive->Find("alpha", error);
    ASSERT_EQ(alpha.has_value(), n >= 47);
    if (alpha) {
      EXPECT_EQ(Texts(*alpha), (std::vector<std::string>{"abc", "de"}));
    }
    EXPECT_FALSE(archive->Find("beta", error).has_value());
  }
}

TEST(ReportArchive, TextsOutliveTheArchiveTheyWereFoundIn) {
  std::optional<ArchiveTemplate> kept;
  {
    std::string error;
    const auto archive = ReportArchive::FromBytes(TwoEntryArchive(), error);
    ASSERT_TRUE(archive.has_value());
    const ReportArchive copy = *archive;
    kept = copy.Find("beta", error);
  }
  ASSERT_TRUE(kept.has_value());
  // The texts point into the archive's bytes, which the template shares; were it not
  // so, this would read freed memory (the sanitizer build reports that).
  EXPECT_EQ(Texts(*kept), (std::vector<std::string>{"wxyz"}));
}

class ArchiveOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vrx-archive-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(ArchiveOnDisk, ReadsAFileWholeAndRefusesWhatIsNoArchiveFile) {
  const std::string path = (folder_ / "VRXAPP.rep").string();
  std::ofstream(path, std::ios::binary) << TwoEntryArchive();
  std::string error;
  const auto archive = ReadReportArchive(path, error);
  ASSERT_TRUE(archive.has_value()) << error;
  EXPECT_EQ(archive->names(), (std::vector<std::string>{"Alpha", "beta"}));

  // A missing file, a folder, and a named pipe (which must not block the reader).
  const std::string fifo = (folder_ / "pipe.rep").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& bad : {(folder_ / "missing.rep").string(), folder_.string(), fifo}) {
    SCOPED_TRACE(bad);
    error.clear();
    EXPECT_FALSE(ReadReportArchive(bad, error).has_value());
    EXPECT_EQ(error, "Report file could not be found");
  }
}

}  // namespace
}  // namespace vrx
