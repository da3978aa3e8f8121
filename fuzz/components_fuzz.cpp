// Feeds the three component readers arbitrary bytes, and valid component files with
// arbitrary patches and cuts (so the fuzzer reaches deep into the body at once). A
// component that loads must leave every index-like value in range, recalculate
// without reading outside a table, and write a file that reads back; a component
// that does not load must leave the document exactly as it was.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "fuzz_support.h"
#include "document/components.h"
#include "document/document.h"
#include "document/document_file.h"

namespace {

using fuzz::Require;

std::unique_ptr<vrx::CVRXDoc> NewDoc(vrx::MessageSink& sink) {
  auto doc = std::make_unique<vrx::CVRXDoc>(vrx::DefaultSettingsFor(vrx::Country::Australia), sink);
  doc->NewDocument(vrx::CalendarDate{2026, 3, 1});
  return doc;
}

const std::vector<uint8_t>& ValidComponent(vrx::ComponentKind kind) {
  static const std::vector<std::vector<uint8_t>> all = [] {
    vrx::NullMessageSink quiet;
    auto doc = NewDoc(quiet);
    doc->content().model.text(vrx::TextSlot::ClientName) = "Client";
    vrx::PropertyPicture& picture = doc->content().picture;
    picture.width = 16;
    picture.height = 16;
    picture.pixels.assign(3 * 16 * 16, 0x80);
    return std::vector<std::vector<uint8_t>>{
        vrx::ComponentBytes(doc->content(), vrx::ComponentKind::Property),
        vrx::ComponentBytes(doc->content(), vrx::ComponentKind::Finance),
        vrx::ComponentBytes(doc->content(), vrx::ComponentKind::Investor)};
  }();
  return all[static_cast<std::size_t>(kind)];
}

void LoadAndCheck(std::span<const uint8_t> bytes, vrx::ComponentKind kind) {
  vrx::NullMessageSink quiet;
  auto doc = NewDoc(quiet);
  const vrx::AnalysisModel before = doc->model();
  if (!vrx::LoadComponentBytes(*doc, bytes, kind, quiet, vrx::Interactive::No)) {
    Require(doc->model() == before, "a failed load changes nothing");
    Require(doc->undoAvailable() == 0 && !doc->isModified(), "a failed load adds no undo step");
    return;
  }
  Require(doc->undoAvailable() == 1, "a load is one undo step");
  const vrx::AnalysisModel& m = doc->model();
  for (int16_t year : m.loanPeriods) Require(year >= 0 && year <= vrx::kLastYear, "loan periods in 0..40");
  for (vrx::OptionSlot slot : {vrx::OptionSlot::RentIndexFrom, vrx::OptionSlot::ExpensesIndexFrom}) {
    Require(m.option(slot) >= 1 && m.option(slot) <= vrx::kLastYear, "first indexed years in 1..40");
  }
  for (const vrx::CExpItem& item : m.livingExpenseList) Require(std::isfinite(item.annualAmount), "finite living expenses");

  // What loaded writes again, and that file reads back whole.
  const std::vector<uint8_t> again = vrx::ComponentBytes(doc->content(), kind);
  vrx::DocumentContent second = doc->content();
  Require(vrx::ReadComponent(again, kind, second, quiet).problem == vrx::ReadProblem::None,
          "a written component reads back whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<vrx::ComponentKind>(data[0] % 3);
  if ((data[0] / 3) % 2 == 0) {
    LoadAndCheck(std::span<const uint8_t>(data + 1, size - 1), kind);
    return 0;
  }
  FuzzedDataProvider in(data + 1, size - 1);
  std::vector<uint8_t> bytes = ValidComponent(kind);
  fuzz::PatchAndCut(in, bytes);
  LoadAndCheck(bytes, kind);
  return 0;
}
