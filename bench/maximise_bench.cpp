// The Wealth Builder's "Maximise": the fast search against the plain scan it must
// agree with, on a new Australian analysis with the Wealth Builder shown and the
// default limits. Each iteration searches a fresh copy of the recalculated analysis;
// the copy is made with the timer paused, so only the search is timed.

#include <benchmark/benchmark.h>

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
    state.PauseTiming();
    *work = *analysis.model;
    state.ResumeTiming();
    vrx::MaximiseResult result = search(*work, context, {});
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
}

void BM_MaximiseWealth(benchmark::State& state) { RunSearch(state, &vrx::MaximiseWealth); }
BENCHMARK(BM_MaximiseWealth);

void BM_MaximiseWealthLinear(benchmark::State& state) { RunSearch(state, &vrx::MaximiseWealthLinear); }
BENCHMARK(BM_MaximiseWealthLinear);

}  // namespace
