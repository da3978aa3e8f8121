/*
 * Finds, for each year in order, the largest count of properties bought that keeps that year's
 * Wealth Builder test passing, and stores it in the purchases row. Both searches read the three
 * limits once, check for a cancel before each year and report progress after it. The second search
 * tries counts through a WealthYearSearch, which keeps each year's count before the next year is
 * searched.
 */
#include "projection/maximise.h"

#include <algorithm>

#include "projection/wealth_search.h"

namespace vrx {

namespace {

struct Limits {
  Percent lvr;
  Percent ratio;
  Money cash;
};

Limits StoredLimits(const AnalysisModel& model) {
  return {model.homeLoan(HomeLoanSlot::WbMaxLvr), model.homeLoan(HomeLoanSlot::WbMaxDsr),
          model.homeLoan(HomeLoanSlot::WbMinCashSavings)};
}

bool Cancelled(const MaximiseControl& control) { return control.cancelled && control.cancelled(); }

void Report(const MaximiseControl& control, YearIndex year) {
  if (control.progress) control.progress(year, kLastYear);
}

}  // namespace

MaximiseResult MaximiseWealthLinear(AnalysisModel& model, const Context& context, const MaximiseControl& control) {
  const Limits limits = StoredLimits(model);
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    if (Cancelled(control)) return MaximiseResult::Cancelled;
    int count = 0;
    for (int k = 1; k <= kMostBoughtInAYear; ++k) {
      model.proj(ProjRow::WbPropertiesBought, y) = k;
      // The first failing count ends the year, so a year whose count of 1 fails keeps 0.
      if (!BuildWealth(model, context, y, limits.lvr, limits.ratio, limits.cash)) break;
      count = k;
    }
    // The row still holds the failed count (or 98), so the last passing count is written back.
    model.proj(ProjRow::WbPropertiesBought, y) = count;
    Report(control, y);
  }
  return MaximiseResult::Done;
}

MaximiseResult MaximiseWealth(AnalysisModel& model, const Context& context, const MaximiseControl& control) {
  const Limits limits = StoredLimits(model);
  WealthYearSearch search(model, context);
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    if (Cancelled(control)) return MaximiseResult::Cancelled;
    int count = 0;
    while (count < kMostBoughtInAYear && search.tryCount(count + 1, limits.lvr, limits.ratio, limits.cash)) ++count;
    if (y < kLastYear) {
      search.fix(count);
    } else {
      // The other rows are left as the plain scan leaves them: built last with the
      // final year's last count tried. The caller recalculates anyway, but the two
      // searches then leave identical models.
      search.finishWith(std::min(count + 1, kMostBoughtInAYear), count);
    }
    Report(control, y);
  }
  return MaximiseResult::Done;
}

}  // namespace vrx
