// Feeds the scale evaluators arbitrary brackets, rates, flat flags and counts,
// counts outside 1..10 and extreme incomes included. The sanitizers catch memory
// errors and undefined behaviour; the checks below catch broken promises of the
// evaluators' contracts.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz_support.h"
#include "model/model.h"
#include "rules/tax_scales.h"

namespace {

using fuzz::Require;

/// A finite double: half of the time a plausible figure of money or percent, the
/// rest anywhere in the range of double.
double Figure(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.ConsumeFloatingPointInRange<double>(-1e7, 1e7);
  return in.ConsumeFloatingPoint<double>();
}

template <std::size_t N>
void FillFigures(FuzzedDataProvider& in, std::array<double, N>& values) {
  for (double& v : values) v = Figure(in);
}

void FuzzScaleAmount(FuzzedDataProvider& in) {
  std::array<double, vrx::kMaxScaleItems> thresholds{};
  std::array<double, vrx::kMaxScaleItems> rates{};
  std::array<int16_t, vrx::kMaxScaleItems> flat{};
  FillFigures(in, thresholds);
  FillFigures(in, rates);
  for (int16_t& f : flat) f = in.ConsumeIntegral<int16_t>();
  const int count = in.ConsumeIntegralInRange<int>(-3, 14);
  const double x = Figure(in);
  const double base = Figure(in);

  const vrx::Money amount = vrx::ScaleAmount(thresholds.data(), rates.data(), flat.data(), count, x, base);
  if (count == 0) Require(amount == 0, "ScaleAmount with no brackets is 0");
  if (count > 0 && thresholds[0] >= x) Require(amount == 0, "ScaleAmount at or below the first threshold is 0");
}

void FuzzTaxScale(FuzzedDataProvider& in) {
  vrx::ActiveTaxScale scale;
  vrx::TaxScaleSet& set = scale.set;
  set.count = in.ConsumeIntegralInRange<int16_t>(-3, 14);
  FillFigures(in, set.thresholds);
  FillFigures(in, set.rates);
  set.levyThreshold = Figure(in);
  set.levyRate = Figure(in);
  set.quarantineLosses = in.ConsumeIntegral<int16_t>();
  set.offsetCount = in.ConsumeIntegralInRange<int16_t>(-3, 14);
  set.offsetBase = Figure(in);
  FillFigures(in, set.offsetThresholds);
  FillFigures(in, set.offsetRates);
  for (int16_t& f : set.offsetFlat) f = in.ConsumeIntegral<int16_t>();
  scale.list = in.ConsumeBool() ? vrx::ScaleList::USA : vrx::ScaleList::AustraliaNewZealand;
  scale.setIndex = in.ConsumeIntegralInRange<int16_t>(-1, 6);
  scale.levy = static_cast<vrx::LevyKind>(in.ConsumeIntegralInRange<int16_t>(0, 3));
  const double x = Figure(in);

  volatile double sink = vrx::IncomeTax(scale, x);
  const vrx::Money offset = vrx::OffsetScaleValue(scale, x);
  Require(!(offset < 0), "OffsetScaleValue is never below 0");
  const vrx::TaxResult result = vrx::TaxAndMarginalRate(scale, x);
  sink = result.tax + result.marginalRate;
  (void)sink;
}

void FuzzBuiltInScale(FuzzedDataProvider& in) {
  // One model for the whole run: selecting a set writes into it, nothing reads it.
  static const auto model = std::make_unique<vrx::AnalysisModel>();
  const auto list = in.ConsumeBool() ? vrx::ScaleList::USA : vrx::ScaleList::AustraliaNewZealand;
  const vrx::TaxScaleTable table = vrx::LoadBuiltInTaxScales(list);
  vrx::ActiveTaxScale scale;
  // Out-of-range indexes select set 0.
  vrx::SelectTaxScale(table, in.ConsumeIntegralInRange<int>(-3, 9), scale, *model);
  const double x = Figure(in);
  const vrx::TaxResult result = vrx::TaxAndMarginalRate(scale, x);
  if (std::fabs(x) <= 1e15) {
    Require(std::isfinite(result.tax) && std::isfinite(result.marginalRate),
            "the built-in scales give finite figures for finite incomes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: FuzzScaleAmount(in); break;
    case 1: FuzzTaxScale(in); break;
    default: FuzzBuiltInScale(in); break;
  }
  return 0;
}
