// Files that are not what they claim to be: every one must fail cleanly with its
// fixed message, or open with its faults mended, and never disturb an open document.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/document_file.h"
#include "layout.h"

namespace vrx {
namespace {

std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  return doc;
}

std::vector<uint8_t> NewFile() {
  NullMessageSink sink;
  return NewDoc(sink)->DocumentBytes();
}

// Reads into the defaults, as opening a document does.
ReadOutcome Read(const std::vector<uint8_t>& bytes, RecordingMessageSink& sink,
                 DocumentKind kind = DocumentKind::Analysis) {
  NullMessageSink quiet;
  auto base = NewDoc(quiet);
  auto content = std::make_unique<DocumentContent>(base->content());
  return ReadDocument(bytes, kind, *content, sink);
}

TEST(MalformedFile, EveryTruncationFailsWithOneMessage) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  doc->content().propertyNotes = "Corner block";
  doc->model().livingExpenseList.push_back({"Pets", 900});
  const std::vector<uint8_t> full = doc->DocumentBytes();
  // Every read goes into the same content: a failed read may leave it partly
  // overwritten, which is all the next cut needs.
  auto content = std::make_unique<DocumentContent>(doc->content());
  for (std::size_t length = 0; length < full.size(); ++length) {
    RecordingMessageSink sink;
    const ReadOutcome outcome =
        ReadDocument(std::span<const uint8_t>(full.data(), length), DocumentKind::Analysis, *content, sink);
    ASSERT_FALSE(outcome.ok) << "a file cut to " << length << " bytes was read";
    ASSERT_EQ(outcome.problem, ReadProblem::Truncated) << "at length " << length;
    ASSERT_EQ(sink.entries.size(), 1u) << "at length " << length;
  }
}

TEST(MalformedFile, CountsOutsideTheirRangeAreStructureFaults) {
  const std::vector<uint8_t> file = NewFile();
  NullMessageSink quiet;
  const test::CurrentLayout layout = test::LayoutOf(NewDoc(quiet)->content());
  for (const test::CountField& field : layout.counts) {
    for (int bad : {-1, field.max + 1, 32767}) {
      std::vector<uint8_t> bytes = file;
      test::PutInt16(bytes, field.offset, static_cast<int16_t>(bad));
      RecordingMessageSink sink;
      const ReadOutcome outcome = Read(bytes, sink);
      EXPECT_FALSE(outcome.ok) << field.name << " = " << bad;
      EXPECT_EQ(outcome.problem, ReadProblem::Structure) << field.name << " = " << bad;
      EXPECT_EQ(sink.texts(), std::vector<std::string>{std::string(kFileStructureProblem)})
          << field.name << " = " << bad;
    }
  }
  // The living-expense list has no bound but its count cannot be negative.
  std::vector<uint8_t> bytes = file;
  test::PutInt16(bytes, layout.living, -1);
  RecordingMessageSink sink;
  EXPECT_EQ(Read(bytes, sink).problem, ReadProblem::Structure);
  EXPECT_EQ(sink.texts(), std::vector<std::string>{std::string(kFileStructureProblem)});
}

TEST(MalformedFile, ShorterCountsFillTheFirstElementsOnly) {
  std::vector<uint8_t> file = NewFile();
  NullMessageSink quiet;
  const test::CurrentLayout layout = test::LayoutOf(NewDoc(quiet)->content());
  // Two scalars stored instead of 300: the two, then the next block straight after.
  std::vector<uint8_t> shorter(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(layout.scalars));
  shorter.push_back(2);
  shorter.push_back(0);
  test::PutDouble(file, layout.scalars + 2, 123.0);
  shorter.insert(shorter.end(), file.begin() + static_cast<std::ptrdiff_t>(layout.scalars + 2),
                 file.begin() + static_cast<std::ptrdiff_t>(layout.scalars + 2 + 16));
  shorter.insert(shorter.end(), file.begin() + static_cast<std::ptrdiff_t>(layout.scalars + 2 + 2400), file.end());
  auto content = std::make_unique<DocumentContent>(NewDoc(quiet)->content());
  content->model.modelScalars[5] = 42;  // a default the short block does not reach
  RecordingMessageSink sink;
  ASSERT_TRUE(ReadDocument(shorter, DocumentKind::Analysis, *content, sink).ok) << ::testing::PrintToString(sink.texts());
  EXPECT_EQ(content->model.modelScalars[0], 123.0);
  EXPECT_EQ(content->model.modelScalars[1], 750000.0);  // the default price, as written
  EXPECT_EQ(content->model.modelScalars[5], 42.0);
}

struct TagCase {
  const char* name;
  std::string head;     // the first bytes of the file, the rest is a current body
  ReadProblem problem;
  std::string message;  // empty: the file reads
};

constexpr ReadProblem kReads = ReadProblem::None;
constexpr ReadProblem kRefused = ReadProblem::VersionRefused;
constexpr ReadProblem kLater = ReadProblem::LaterVersion;

const TagCase kTagCases[] = {
    // The current tag, and the 'N' lineage letter that reads the same way.
    {"Current", "V8.11", kReads, ""},
    {"NLineage", "N8.11", kReads, ""},
    {"OlderRevision", "V8.10", kReads, ""},
    // 8.1 with revision 2 is 812, above the program's 811.
    {"LaterRevision", "V8.12", kLater, std::string(kNeedsLaterEdition)},
    {"LaterVersion", "V9.01", kLater, std::string(kNeedsLaterEdition)},
    {"UnknownLineage", "X8.11", kRefused, "Incorrect file version - X8.1"},
    {"NoPoint", "V8-11", kRefused, "Incorrect file version - V8-1"},
    {"LetterForDigit", "Va.11", kRefused, "Incorrect file version - Va.1"},
    {"RevisionNotADigit", "V8.1x", kRefused, "Incorrect file version - V8.1"},
    {"ControlBytesShown", std::string("V\x01.1", 4) + "1", kRefused, "Incorrect file version - V?.1"},
    // Layouts this program does not convert.
    {"Version4", "V4.01", kRefused, "Incorrect file version - V4.0"},
    {"Version5", "V5.21", kRefused, "Incorrect file version - V5.2"},
    {"PLineage", "P1.01", kRefused, "Incorrect file version - P1.0"},
};

TEST(MalformedFile, VersionTags) {
  const std::vector<uint8_t> file = NewFile();
  for (const TagCase& c : kTagCases) {
    std::vector<uint8_t> bytes(c.head.begin(), c.head.end());
    bytes.insert(bytes.end(), file.begin() + 5, file.end());
    RecordingMessageSink sink;
    const ReadOutcome outcome = Read(bytes, sink);
    EXPECT_EQ(outcome.problem, c.problem) << c.name;
    if (c.message.empty()) {
      EXPECT_TRUE(outcome.ok) << c.name << ::testing::PrintToString(sink.texts());
    } else {
      EXPECT_FALSE(outcome.ok) << c.name;
      EXPECT_EQ(sink.texts(), std::vector<std::string>{c.message}) << c.name;
    }
  }
  // Too short for a tag: refused by what there is, and a file cut short.
  RecordingMessageSink sink;
  EXPECT_EQ(Read({'V', '8'}, sink).problem, ReadProblem::Truncated);
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Incorrect file version - V8"});
}

TEST(MalformedFile, KindTag) {
  std::vector<uint8_t> file = NewFile();
  // The kind is compared ignoring case.
  file[5] = 'v';
  file[6] = 'r';
  RecordingMessageSink sink;
  EXPECT_TRUE(Read(file, sink).ok);
  file[5] = 'P';
  file[6] = 'R';
  file[7] = 'P';
  EXPECT_EQ(Read(file, sink).problem, ReadProblem::WrongKind);
  EXPECT_EQ(sink.texts(), std::vector<std::string>{std::string(kWrongFileType)});
  // A document asked for as a component is the wrong kind too.
  RecordingMessageSink second;
  EXPECT_EQ(Read(NewFile(), second, DocumentKind::Property).problem, ReadProblem::WrongKind);
  EXPECT_EQ(second.texts(), std::vector<std::string>{std::string(kWrongFileType)});
}

std::vector<uint8_t> WithPictureStream(const std::vector<uint8_t>& file, std::size_t widthAt,
                                       const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(widthAt));
  const uint8_t width[4] = {8, 0, 0, 0};
  bytes.insert(bytes.end(), width, width + 4);
  for (const auto& chunk : chunks) {
    const auto n = static_cast<uint32_t>(chunk.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(n >> (8 * i)));
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  bytes.insert(bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(widthAt + 4), file.end());
  return bytes;
}

TEST(MalformedFile, BadPicturesAreDroppedAndTheRestReads) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  const std::vector<uint8_t> file = doc->DocumentBytes();
  const test::CurrentLayout layout = test::LayoutOf(doc->content());
  const std::vector<uint8_t> garbage(100, 0x5A);
  std::vector<uint8_t> notJpegFull(4096, 0x11);
  std::vector<uint8_t> startOfImageOnly{0xFF, 0xD8, 0xFF, 0xD9};
  const std::vector<std::vector<std::vector<uint8_t>>> streams{
      {garbage},                                   // not a JPEG at all
      {notJpegFull, garbage},                      // two chunks of noise
      {std::vector<uint8_t>(5000, 0), garbage},    // a chunk over 4096 bytes is skipped
      {startOfImageOnly},                          // markers without an image
  };
  for (std::size_t i = 0; i < streams.size(); ++i) {
    RecordingMessageSink sink;
    CVRXDoc reread(DefaultSettingsFor(Country::Australia), sink);
    const ReadOutcome outcome = reread.OpenDocumentBytes(WithPictureStream(file, layout.width, streams[i]), "p.vrx");
    ASSERT_TRUE(outcome.ok) << "stream " << i << ::testing::PrintToString(sink.texts());
    EXPECT_EQ(outcome.problem, ReadProblem::PictureDropped) << "stream " << i;
    EXPECT_TRUE(reread.content().picture.empty());
    EXPECT_EQ(sink.texts(), std::vector<std::string>{std::string(kPictureDropped)}) << "stream " << i;
    // The position after the picture was right: every table reads as written.
    EXPECT_TRUE(reread.model() == doc->model()) << "stream " << i;
  }
}

// One file for each thing that can go wrong, opened as the window and vrx-cli open
// them: each is known to the caller by its value, whatever message it showed.
TEST(MalformedFile, EachProblemIsKnownByItsValue) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  const std::vector<uint8_t> file = doc->DocumentBytes();
  const test::CurrentLayout layout = test::LayoutOf(doc->content());
  const auto patched = [&](std::size_t at, std::string_view bytes) {
    std::vector<uint8_t> copy = file;
    std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
    return copy;
  };
  std::vector<uint8_t> countOver = file;
  test::PutInt16(countOver, layout.scalars, static_cast<int16_t>(layout.counts.front().max + 1));
  const std::vector<uint8_t> firstHalf(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2));

  struct ProblemCase {
    const char* name;
    std::vector<uint8_t> bytes;
    ReadProblem problem;
  };
  const ProblemCase cases[] = {
      {"Sound", file, ReadProblem::None},
      {"Version5Layout", patched(0, "V5.2"), ReadProblem::VersionRefused},
      {"Version9", patched(0, "V9.0"), ReadProblem::LaterVersion},
      {"FinanceComponent", patched(5, "FIN"), ReadProblem::WrongKind},
      {"ScalarCountOverCapacity", countOver, ReadProblem::Structure},
      {"CutInHalf", firstHalf, ReadProblem::Truncated},
      {"PictureNotAJpeg", WithPictureStream(file, layout.width, {std::vector<uint8_t>(100, 0x5A)}),
       ReadProblem::PictureDropped},
  };
  for (const ProblemCase& c : cases) {
    RecordingMessageSink sink;
    CVRXDoc reread(DefaultSettingsFor(Country::Australia), sink);
    const ReadOutcome outcome = reread.OpenDocumentBytes(c.bytes, "x.vrx");
    EXPECT_EQ(outcome.problem, c.problem) << c.name << ::testing::PrintToString(sink.texts());
    const bool reads = c.problem == ReadProblem::None || c.problem == ReadProblem::PictureDropped;
    EXPECT_EQ(outcome.ok, reads) << c.name;
    EXPECT_EQ(static_cast<bool>(outcome), reads) << c.name;
    EXPECT_EQ(sink.entries.size(), c.problem == ReadProblem::None ? 0u : 1u) << c.name;
  }

  // A file that is not there.
  RecordingMessageSink sink;
  CVRXDoc reread(DefaultSettingsFor(Country::Australia), sink);
  const ReadOutcome missing = reread.OpenDocument(::testing::TempDir() + "vrx-no-such-document.vrx");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.problem, ReadProblem::FileUnreadable);
  EXPECT_EQ(sink.entries.size(), 1u);
}

TEST(MalformedFile, IndexLikeValuesAreBroughtIntoRange) {
  NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  std::vector<uint8_t> file = doc->DocumentBytes();
  const test::CurrentLayout layout = test::LayoutOf(doc->content());
  test::PutInt16(file, layout.columnYears + 2 + 2 * 5, 41);  // the right-most column in year 41
  test::PutInt16(file, layout.loanPeriods + 2, -3);
  test::PutInt16(file, layout.options + 2 + 2 * 126, 9);     // entity 9
  test::PutInt16(file, layout.options + 2 + 2 * 127, 6);     // tax scale set 6 of five
  test::PutInt16(file, layout.options + 2 + 2 * 28, 77);     // rents indexed from year 77
  test::PutDouble(file, layout.scalars + 2 + 8 * 3, std::numeric_limits<double>::quiet_NaN());
  test::PutDouble(file, layout.projection + 2 + 8 * 50, std::numeric_limits<double>::infinity());
  test::PutInt16(file, layout.countryCode, 7);

  auto content = std::make_unique<DocumentContent>(doc->content());
  RecordingMessageSink sink;
  ASSERT_TRUE(ReadDocument(file, DocumentKind::Analysis, *content, sink).ok);
  const AnalysisModel& m = content->model;
  EXPECT_EQ(m.columnYears, (std::array<int16_t, 6>{0, 1, 2, 3, 5, 10}));  // the columns of a new analysis
  EXPECT_EQ(m.horizonYear, 10);
  EXPECT_EQ(m.loanPeriods[0], 0);
  EXPECT_EQ(m.option(OptionSlot::EntityCode), 0);
  EXPECT_EQ(m.option(OptionSlot::TaxScaleSet), 0);
  EXPECT_EQ(m.option(OptionSlot::RentIndexFrom), 1);
  EXPECT_EQ(m.modelScalars[3], NoValue);
  EXPECT_EQ(m.projectionTable[1][9], NoValue);
  EXPECT_EQ(m.country, Country::Australia);

  // And the checked model recalculates without reading outside a table.
  CVRXDoc reread(DefaultSettingsFor(Country::Australia), sink);
  EXPECT_TRUE(reread.OpenDocumentBytes(file, "r.vrx"));
}

TEST(MalformedFile, FailedReadLeavesTheOpenDocumentAlone) {
  RecordingMessageSink sink;
  auto doc = NewDoc(sink);
  const std::string path = ::testing::TempDir() + "vrx-open-fail.vrx";
  ASSERT_TRUE(doc->SaveDocument(path));
  doc->TakeSnapshot();
  doc->model().inv(InvRow::PropertyValue, 0) = 640000;
  const AnalysisModel before = doc->model();
  std::vector<uint8_t> cut = doc->DocumentBytes();
  cut.resize(cut.size() / 2);
  EXPECT_EQ(doc->OpenDocumentBytes(cut, "other.vrx").problem, ReadProblem::Truncated);
  EXPECT_TRUE(doc->model() == before);
  EXPECT_EQ(doc->fileName(), path);
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_TRUE(doc->isModified());
  std::remove(path.c_str());
}

}  // namespace
}  // namespace vrx

namespace vrx {
namespace {

struct ComponentCase {
  const char* name;
  std::string bytes;
  ReadProblem problem;  // None: the header reads
  std::string message;
  std::size_t bodyOffset;
};

// Component headers: from 6.2 on the kind and the marker follow the digit; the
// version is 100 x major + 10 x minor + digit, so "V8.1" "2" is 812, above 811.
const ComponentCase kComponentCases[] = {
    {"Current", std::string("V8.11PRP\0Win\0", 13), ReadProblem::None, "", 13},
    {"KindIgnoringCase", std::string("V8.11prp\0Win\0", 13), ReadProblem::None, "", 13},
    {"BeforeKindTags", "V6.11", ReadProblem::None, "", 5},
    {"WrongKind", std::string("V8.11FIN\0Win\0", 13), ReadProblem::WrongKind, std::string(kWrongFileType), 0},
    {"Later", std::string("V8.12PRP\0Win\0", 13), ReadProblem::LaterVersion, std::string(kNeedsLaterEdition), 0},
    {"BadDigit", std::string("V8.1?PRP\0Win\0", 13), ReadProblem::VersionRefused, "Incorrect file version - V8.1", 0},
    {"CutInKind", "V8.11PR", ReadProblem::Truncated, std::string(kNeedsLaterEdition), 0},
};

TEST(ComponentHeader, VersionKindAndMarker) {
  for (const ComponentCase& c : kComponentCases) {
    const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    auto content = std::make_unique<DocumentContent>();
    RecordingMessageSink sink;
    const ReadOutcome outcome = ReadDocument(bytes, DocumentKind::Property, *content, sink);
    EXPECT_EQ(outcome.problem, c.problem) << c.name;
    EXPECT_EQ(outcome.ok, c.problem == ReadProblem::None) << c.name;
    if (outcome.ok) {
      EXPECT_TRUE(sink.entries.empty()) << c.name;
      EXPECT_EQ(outcome.bodyOffset, c.bodyOffset) << c.name;
    } else {
      EXPECT_EQ(sink.texts(), std::vector<std::string>{c.message}) << c.name;
    }
  }
}

}  // namespace
}  // namespace vrx
