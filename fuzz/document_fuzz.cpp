// Feeds ReadDocument arbitrary bytes, and a valid document with arbitrary patches and
// cuts (so the fuzzer reaches deep into the body at once). A document that reads must
// come out with every index-like value in range and recalculate without reading
// outside a table; the sanitizers catch the rest.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "document/document.h"
#include "document/document_file.h"

namespace {

using fuzz::Require;

const std::vector<uint8_t>& ValidDocument() {
  static const std::vector<uint8_t> bytes = [] {
    vrx::NullMessageSink quiet;
    vrx::CVRXDoc doc(vrx::DefaultSettingsFor(vrx::Country::Australia), quiet);
    doc.NewDocument(vrx::CalendarDate{2026, 3, 1});
    doc.content().propertyNotes = "Notes";
    return doc.DocumentBytes();
  }();
  return bytes;
}

void CheckAndRecalculate(std::span<const uint8_t> bytes) {
  vrx::NullMessageSink quiet;
  vrx::CVRXDoc doc(vrx::DefaultSettingsFor(vrx::Country::Australia), quiet);
  if (!doc.OpenDocumentBytes(bytes, "fuzz.vrx")) return;
  const vrx::AnalysisModel& m = doc.model();
  Require(m.horizonYear >= 1 && m.horizonYear <= vrx::kLastYear, "horizon in 1..40");
  for (int16_t year : m.columnYears) Require(year >= 0 && year <= vrx::kLastYear, "column years in 0..40");
  for (int16_t year : m.loanPeriods) Require(year >= 0 && year <= vrx::kLastYear, "loan periods in 0..40");
  Require(m.option(vrx::OptionSlot::EntityCode) >= 0 && m.option(vrx::OptionSlot::EntityCode) < vrx::kEntityCount,
          "entity in range");
  // A document that read writes again, and that image reads too.
  const std::vector<uint8_t> again = doc.DocumentBytes();
  vrx::CVRXDoc second(vrx::DefaultSettingsFor(vrx::Country::Australia), quiet);
  // A picture that did not decode was left out of the first read, so the second
  // reads with no problem at all.
  Require(second.OpenDocumentBytes(again, "again.vrx").problem == vrx::ReadProblem::None,
          "a written document reads back whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    CheckAndRecalculate(std::span<const uint8_t>(data + 1, size - 1));
    return 0;
  }
  FuzzedDataProvider in(data + 1, size - 1);
  std::vector<uint8_t> bytes = ValidDocument();
  fuzz::PatchAndCut(in, bytes);
  CheckAndRecalculate(bytes);
  return 0;
}
