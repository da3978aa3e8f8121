// A damaged or hand-made file can put any finite figure into any input the reader
// does not range-check. Every input slot is given a figure far beyond any real
// analysis, of either sign, and the model recalculated: the projection must run to
// its end without reading outside a table or turning such a figure into a whole
// number that does not fit. The sanitizer build of this test is what catches the
// second kind of fault; the plain build shows the run completes.

#include <gtest/gtest.h>

#include "projection/projection.h"

namespace vrx {
namespace {

struct HostileCase {
  const char* name;
  Country country;
  double figure;
};

class HostileInputs : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputs, EveryScalarSlotRecalculates) {
  const HostileCase& c = GetParam();
  const AppSettings settings = DefaultSettingsFor(c.country);
  const TaxScaleTable table = LoadBuiltInTaxScales(ScaleListFor(c.country));
  NullMessageSink sink;
  AnalysisModel prototype;
  ActiveTaxScale scale;
  NewAnalysis(prototype, scale, table, settings, CalendarDate{2026, 6, 1}, sink);

  for (std::size_t slot = 0; slot < prototype.modelScalars.size(); ++slot) {
    AnalysisModel model = prototype;
    model.modelScalars[slot] = c.figure;
    SCOPED_TRACE(slot);
    Recalculate(model, Context{settings, scale, sink, Interactive::No, nullptr});
  }
}

// 1e200 and its negative: beyond every int and every year, yet finite, so no check
// for NaN or infinity stops them.
const HostileCase kHostileCases[] = {
    {"AustraliaHuge", Country::Australia, 1e200},
    {"AustraliaHugeNegative", Country::Australia, -1e200},
    {"NewZealandHuge", Country::NewZealand, 1e200},
    {"UsaHugeNegative", Country::USA, -1e200},
};
INSTANTIATE_TEST_SUITE_P(Projection, HostileInputs, ::testing::ValuesIn(kHostileCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace vrx
