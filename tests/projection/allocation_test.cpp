// A recalculation allocates nothing in its yearly loop: the only allocations are
// those of the one model copy that the cash-neutral search keeps and puts back.
// Counting every operator new of the test program shows it.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "projection/projection.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The replacement pair below is matched (malloc with free); the compiler cannot see
// that across the replaced global operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace vrx {
namespace {

// Run with each sheet that projects the investment: the Wealth Builder's projection
// runs after it when its sheet is shown.
class Allocation : public ::testing::TestWithParam<bool> {};

TEST_P(Allocation, RecalculateAllocatesOnlyForTheSearchSnapshot) {
  const AppSettings settings = DefaultSettingsFor(Country::Australia);
  ActiveTaxScale scale;
  NullMessageSink sink;
  auto model = std::make_unique<AnalysisModel>();
  NewAnalysis(*model, scale, LoadBuiltInTaxScales(ScaleListFor(settings.country)), settings,
              CalendarDate{2026, 6, 1}, sink);
  const Context context{settings, scale, sink, Interactive::No, nullptr};
  if (GetParam()) {
    model->option(OptionSlot::SheetInvestment) = 0;
    model->option(OptionSlot::SheetWealthBuilder) = 1;
    // The credit line's options too: the loans are re-sized without a model copy.
    model->option(OptionSlot::WbCreditLine) = 1;
  }

  // What one copy of the model and its restoring assignment cost.
  long before = g_allocations;
  {
    const AnalysisModel copy = *model;
    *model = copy;
  }
  const long snapshot = g_allocations - before;

  before = g_allocations;
  Recalculate(*model, context);
  const long recalculation = g_allocations - before;
  ASSERT_GT(snapshot, 0) << "the model holds texts, so copying it allocates";
  EXPECT_LE(recalculation, snapshot) << "the yearly loop or a step allocates";
}

INSTANTIATE_TEST_SUITE_P(Sheets, Allocation, ::testing::Bool(),
                         [](const auto& testCase) { return std::string(testCase.param ? "WealthBuilder" : "Investment"); });

}  // namespace
}  // namespace vrx
