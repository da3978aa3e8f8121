// The cost of the document file and of undo: writing a document's image, reading it
// back (without the recalculation an open adds), and the undo image every change
// takes. The document is a new analysis with notes, a living-expense list and a
// 640 x 480 property picture, the size a user typically pastes in.

#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <vector>

#include "document/document.h"
#include "document/document_file.h"

namespace {

struct SampleDocument {
  vrx::NullMessageSink messages;
  vrx::CVRXDoc doc{vrx::DefaultSettingsFor(vrx::Country::Australia), messages};

  explicit SampleDocument(bool withPicture) {
    doc.NewDocument(vrx::Today());
    doc.content().propertyNotes = "Three bedrooms, close to the station; rented since 2019.";
    if (!withPicture) return;
    vrx::PropertyPicture& p = doc.content().picture;
    p.width = 640;
    p.height = 480;
    p.pixels.resize(3ull * p.width * p.height);
    for (std::size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = static_cast<uint8_t>((i * 31 / 7) % 256);
  }
};

void BM_WriteDocument(benchmark::State& state) {
  SampleDocument sample(state.range(0) != 0);
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    bytes.clear();
    benchmark::DoNotOptimize(
        vrx::WriteDocument(&bytes, vrx::DocumentKind::Analysis, sample.doc.content(), sample.messages));
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WriteDocument)->Arg(0)->Arg(1)->ArgNames({"picture"});

void BM_ReadDocument(benchmark::State& state) {
  SampleDocument sample(state.range(0) != 0);
  const std::vector<uint8_t> bytes = sample.doc.DocumentBytes();
  auto content = std::make_unique<vrx::DocumentContent>(sample.doc.content());
  for (auto _ : state) {
    const vrx::ReadOutcome outcome =
        vrx::ReadDocument(bytes, vrx::DocumentKind::Analysis, *content, sample.messages);
    benchmark::DoNotOptimize(outcome.ok);
    benchmark::DoNotOptimize(content->model.investmentTable.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadDocument)->Arg(0)->Arg(1)->ArgNames({"picture"});

// One snapshot as a change takes it; the ring is then wound back by an undo and a
// redo so that every iteration starts from the same state and the ring never fills.
void BM_TakeSnapshot(benchmark::State& state) {
  SampleDocument sample(state.range(0) != 0);
  for (auto _ : state) {
    sample.doc.TakeSnapshot();
    state.PauseTiming();
    sample.doc.Undo();
    state.ResumeTiming();
    benchmark::DoNotOptimize(sample.doc.undoAvailable());
  }
}
BENCHMARK(BM_TakeSnapshot)->Arg(0)->Arg(1)->ArgNames({"picture"});

}  // namespace
