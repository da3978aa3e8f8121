// "Maximise": the largest number of properties bought in each year that keeps the
// Wealth Builder within the limits of cash savings, loan-to-value ratio and lender's
// ratio stored in the home-loan record (slots 102-104).
#pragma once

#include <functional>

#include "projection/projection.h"

namespace vrx {

/// How a caller follows and stops a search. Both are optional.
struct MaximiseControl {
  /// Called after each year searched with (year, 40).
  std::function<void(int year, int of)> progress;
  /// Consulted before each year; true stops the search.
  std::function<bool()> cancelled;
};

enum class MaximiseResult { Done, Cancelled };

/// A year keeps at most this many purchases: the count that reaches one more stops
/// the search without being tried.
inline constexpr int kMostBoughtInAYear = 98;

/// The search as plainly as it can be put: for each year 1..40 in order, counts 1, 2,
/// … are stored in WB row 36 of the year and the whole Wealth Builder is built after
/// each, up to the first count whose test of that year fails; the year keeps one less
/// (98 when every count up to 98 passes). Earlier years keep the counts found, later
/// years their old counts while a year is searched. Sets WB row 36 only; the other
/// rows are left as the last build left them, and the caller recalculates. The model
/// must have been recalculated with the Wealth Builder shown. On a cancel, the years
/// not yet searched keep their old counts.
MaximiseResult MaximiseWealthLinear(AnalysisModel& model, const Context& context, const MaximiseControl& control);

/// The same counts, and the same model afterwards, found far faster: the test of a
/// year reads only the years up to it, and those before it do not depend on its count,
/// so they are projected once per year searched and each count tried projects that
/// year alone. The counts are still tried 1, 2, … in order: the test is not monotone
/// in the count (a second property can lower the loan-to-value ratio when the first
/// raises it above the limit), so a bisection would find other counts. On a cancel
/// the years not yet searched keep their old counts and the other rows are those of
/// a build stopped part-way: the caller discards the model or recalculates it.
MaximiseResult MaximiseWealth(AnalysisModel& model, const Context& context, const MaximiseControl& control);

}  // namespace vrx
