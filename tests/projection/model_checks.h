#pragma once
// A check the projection tests share: after a recalculation no cell of the model holds
// an infinite, NaN or absurd figure.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "model/model.h"

namespace vrx {

// Every computed double of the model: finite, or exactly NoValue.
inline ::testing::AssertionResult AllCellsSound(const AnalysisModel& m) {
  auto check = [](const double* begin, size_t count, const char* table) -> ::testing::AssertionResult {
    for (size_t i = 0; i < count; ++i) {
      const double v = begin[i];
      if (v == NoValue) continue;
      if (!std::isfinite(v) || v < -1e10)
        return ::testing::AssertionFailure() << table << "[" << i / kYearCount << "][" << i % kYearCount
                                             << "] = " << v;
    }
    return ::testing::AssertionSuccess();
  };
  const struct {
    const double* data;
    size_t count;
    const char* name;
  } tables[] = {
      {m.investmentTable[0].data(), m.investmentTable.size() * kYearCount, "InvestmentTable"},
      {m.projectionTable[0].data(), m.projectionTable.size() * kYearCount, "ProjectionTable"},
      {m.incomeTable[0].data(), m.incomeTable.size() * kYearCount, "IncomeTable"},
      {m.saleTable[0].data(), m.saleTable.size() * kYearCount, "SaleTable"},
      {m.taxWorkSeries[0].data(), m.taxWorkSeries.size() * kYearCount, "tax work series"},
      {m.modelScalars.data(), m.modelScalars.size(), "ModelScalars"},
      {m.homeLoanRecord.data(), m.homeLoanRecord.size(), "HomeLoanRecord"},
  };
  for (const auto& t : tables) {
    auto r = check(t.data, t.count, t.name);
    if (!r) return r;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vrx
