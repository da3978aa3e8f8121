// The Wealth Builder run one year at a time, for the search over the counts bought.
#pragma once

#include <memory>

#include "projection/projection.h"

namespace vrx {

/// Tries counts bought in one year after another, year 1 first. The years before the
/// year searched are projected once and kept; each trial projects the year searched
/// alone and is then undone. The test of a trial is the one a whole build
/// (BuildWealth) gives with the same counts, to the last bit: the year's sums are
/// formed in the same order. The model must have been recalculated with the Wealth
/// Builder shown; the search reads WB row 36 of the years already fixed.
class WealthYearSearch {
 public:
  WealthYearSearch(AnalysisModel& model, const Context& context);
  ~WealthYearSearch();
  WealthYearSearch(const WealthYearSearch&) = delete;
  WealthYearSearch& operator=(const WealthYearSearch&) = delete;

  /// The year searched: 1 at the start, one more after each fix().
  [[nodiscard]] YearIndex year() const;
  /// The test of the year searched with `count` bought in it. The model is left as
  /// it was before the trial.
  [[nodiscard]] bool tryCount(double count, Percent lvrLimit, Percent ratioLimit, Money minimumCash);
  /// Stores `count` in WB row 36 of the year searched, projects that year with it and
  /// moves on to the next year.
  void fix(double count);
  /// For the last year: projects it with `count` and finishes as a whole build does
  /// (the rate of return, the credit line's repaid times), then stores `stored` in
  /// its WB row 36. The tables are then those of a whole build with `count` in the
  /// last year.
  void finishWith(double count, double stored);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vrx
