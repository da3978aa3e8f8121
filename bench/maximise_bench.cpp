// The Wealth Builder's "Maximise": the fast search against the plain scan it must
// agree with, on a new Australian analysis with the Wealth Builder shown and the
// default limits. Each iteration searches a fresh copy of the recalculated analysis.
// Only the search is timed, by hand around the call: pausing the benchmark's timer
// for the copy costs a few microseconds of its own, which would be counted against a
// search of about ten.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"
#include "projection/maximise.h"
#include "projection/projection.h"
#include "rules/tax_scales.h"

namespace {

struct WealthAnalysis {
  vrx::AppSettings settings = vrx::DefaultSettingsFor(vrx::Country::Australia);
  vrx::ActiveTaxScale scale;
  vrx::NullMessageSink messages;
  std::unique_ptr<vrx::AnalysisModel> model = std::make_unique<vrx::AnalysisModel>();

  WealthAnalysis() {
    vrx::NewAnalysis(*model, scale, vrx::LoadBuiltInTaxScales(vrx::ScaleListFor(settings.country)), settings,
                     vrx::Today(), messages);
    model->option(vrx::OptionSlot::SheetWealthBuilder) = 1;
    vrx::Recalculate(*model, context());
  }
  vrx::Context context() { return vrx::Context{settings, scale, messages, vrx::Interactive::No, nullptr}; }
};

using Search = vrx::MaximiseResult (*)(vrx::AnalysisModel&, const vrx::Context&, const vrx::MaximiseControl&);

void RunSearch(benchmark::State& state, Search search) {
  WealthAnalysis analysis;
  const vrx::Context context = analysis.context();
  auto work = std::make_unique<vrx::AnalysisModel>();
  for (auto _ : state) {
    *work = *analysis.model;
    benchmark::ClobberMemory();
    const auto start = std::chrono::steady_clock::now();
    vrx::MaximiseResult result = search(*work, context, {});
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_MaximiseWealth(benchmark::State& state) { RunSearch(state, &vrx::MaximiseWealth); }
BENCHMARK(BM_MaximiseWealth)->UseManualTime();

void BM_MaximiseWealthLinear(benchmark::State& state) { RunSearch(state, &vrx::MaximiseWealthLinear); }
BENCHMARK(BM_MaximiseWealthLinear)->UseManualTime();

}  // namespace
