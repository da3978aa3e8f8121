// Feeds the report archive reader arbitrary bytes, and a valid archive with arbitrary
// patches and cuts (so the fuzzer reaches the headers and chunk tables at once). In an
// archive that reads, every entry is looked up by its own name: what is found must
// answer that name, and its texts must lie inside the archive's bytes, within the
// length a chunk can have. A third of the inputs go to the report engine instead.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "report/archive.h"
#include "report/archive_builder.h"

namespace {

using fuzz::Require;

volatile unsigned sink = 0;

const std::string& ValidArchive() {
  static const std::string bytes = [] {
    std::vector<vrx::ExpandedTemplate> templates(3);
    templates[0].name = "prodc";
    templates[0].text = "Disclaimer\n<B01>\n";
    templates[1].name = "repcfl";
    templates[1].text = "{\\boxt\\3}\n#IF V44#one#ELSE#two#ENDIF#\n";
    templates[2].name = "Rep40y";
    templates[2].text = std::string(40000, 'x').replace(20000, 1, "\n");  // two chunks
    return vrx::WriteArchiveBytes(templates);
  }();
  return bytes;
}

void CheckArchive(std::string bytes) {
  std::string error;
  const auto archive = vrx::ReportArchive::FromBytes(std::move(bytes), error);
  if (!archive) {
    Require(error == vrx::kReportFileNotFound, "a refused archive says the file could not be found");
    return;
  }
  for (const std::string& name : archive->names()) {
    Require(name.size() <= vrx::kArchiveNameField, "a name fits its field");
    const auto found = archive->Find(name, error);
    if (!found) {
      Require(error == vrx::ReportTemplateNotFound(name), "a missing template is reported by its name");
      continue;
    }
    Require(vrx::ArchiveNameMatches(name, found->name), "the entry found answers the name");
    Require(found->bytes != nullptr, "the texts keep their bytes");
    const char* begin = found->bytes->data();
    const char* end = begin + found->bytes->size();
    for (const std::string_view chunk : found->chunks) {
      Require(chunk.size() <= static_cast<std::size_t>(vrx::kArchiveMaxCount), "a chunk within its length");
      Require(chunk.empty() || (chunk.data() >= begin && chunk.data() + chunk.size() <= end),
              "a chunk inside the archive");
      // Every byte is read, so that the sanitizers see a text outside the buffer.
      for (const char c : chunk) sink = sink + static_cast<unsigned char>(c);
    }
  }
}

}  // namespace

// In report_engine_fuzz.cpp.
void FuzzReportEngineChunk(const uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses: the engine on the rest as one chunk, the reader on the
  // rest as an archive, or the reader on a valid archive patched and cut.
  if (data[0] % 3 == 2) {
    FuzzReportEngineChunk(data + 1, size - 1);
    return 0;
  }
  if (data[0] % 3 == 0) {
    CheckArchive(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
  }
  FuzzedDataProvider in(data + 1, size - 1);
  const std::string& valid = ValidArchive();
  std::vector<uint8_t> bytes(valid.begin(), valid.end());
  fuzz::PatchAndCut(in, bytes);
  CheckArchive(std::string(bytes.begin(), bytes.end()));
  return 0;
}
