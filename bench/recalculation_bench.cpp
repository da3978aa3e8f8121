// The cost of the work done after every input change: one full recalculation of a
// new default analysis, and the cash-neutral outlay search (a bisection that
// recalculates a copy many times); and a sensitivity grid of 9 x 9 points, each an
// entry on a copy followed by its recalculation, which should cost about 90 of them
// (81 points and the 9 rows' first entries).

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"
#include "projection/projection.h"
#include "rules/tax_scales.h"
#include "sheet/scenarios.h"

namespace {

/// A new analysis with the defaults of an Australian installation, made once per
/// benchmark outside the timed loop.
struct DefaultAnalysis {
  vrx::AppSettings settings = vrx::DefaultSettingsFor(vrx::Country::Australia);
  vrx::ActiveTaxScale scale;
  vrx::NullMessageSink messages;
  std::unique_ptr<vrx::AnalysisModel> model = std::make_unique<vrx::AnalysisModel>();

  DefaultAnalysis() {
    vrx::NewAnalysis(*model, scale, vrx::LoadBuiltInTaxScales(vrx::ScaleListFor(settings.country)), settings,
                     vrx::Today(), messages);
  }
  vrx::Context context() { return vrx::Context{settings, scale, messages, vrx::Interactive::No, nullptr}; }
};

void BM_Recalculate(benchmark::State& state) {
  DefaultAnalysis analysis;
  const vrx::Context context = analysis.context();
  for (auto _ : state) {
    // Every recalculation rebuilds all computed rows from the inputs, so running it
    // again on the same model does the full work each time.
    vrx::Recalculate(*analysis.model, context);
    benchmark::DoNotOptimize(analysis.model->investmentTable.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Recalculate);

// Linked loans that use all available cash once the home loan is repaid: the home
// loan's monthly year runs beside the investment loans, and loan A becomes a credit
// line afterwards.
void BM_RecalculateLinked(benchmark::State& state) {
  DefaultAnalysis analysis;
  vrx::AnalysisModel& m = *analysis.model;
  for (vrx::OptionSlot o : {vrx::OptionSlot::LinkedToHomeLoan, vrx::OptionSlot::CreditLine,
                            vrx::OptionSlot::LinkedUseAllCash, vrx::OptionSlot::LinkedPayDownInvestment})
    m.option(o) = 1;
  const vrx::Context context = analysis.context();
  for (auto _ : state) {
    vrx::Recalculate(m, context);
    benchmark::DoNotOptimize(m.projectionTable.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RecalculateLinked);

void BM_SolveCashNeutralOutlay(benchmark::State& state) {
  DefaultAnalysis analysis;
  const vrx::Context context = analysis.context();
  for (auto _ : state) {
    vrx::Money outlay = vrx::SolveCashNeutralOutlay(*analysis.model, context);
    benchmark::DoNotOptimize(outlay);
  }
}
BENCHMARK(BM_SolveCashNeutralOutlay);

// Growth of 3 % to 7 % down and an interest rate of 5 % to 9 % across, in half points.
void BM_Sweep9x9(benchmark::State& state) {
  DefaultAnalysis analysis;
  const vrx::Context context = analysis.context();
  const std::array<vrx::SweepAxis, 2> axes{vrx::SweepAxis{vrx::SweepInput::Growth, 3, 7, 0.5},
                                           vrx::SweepAxis{vrx::SweepInput::Interest, 5, 9, 0.5}};
  for (auto _ : state) {
    std::vector<vrx::SweepResult> grid = vrx::RunSweep(*analysis.model, context, axes);
    benchmark::DoNotOptimize(grid.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Sweep9x9)->Unit(benchmark::kMillisecond);

}  // namespace
