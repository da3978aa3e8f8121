// The search for the most properties bought each year within the limits. The
// expected counts come from the figures and from hand calculation: limits no
// analysis can break give 98 a year, a loan-to-value limit of 0 % gives none, and the
// loan-to-value figures of the non-monotone case are worked out below. The fast search
// is checked against the plain scan over random analyses.

#include "projection/maximise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bare_purchase.h"
#include "wealth_fixture.h"

namespace vrx {
namespace {

using Search = MaximiseResult (*)(AnalysisModel&, const Context&, const MaximiseControl&);

struct Named {
  const char* name;
  Search search;
};

void SetLimits(AnalysisModel& m, Money cash, Percent lvr, Percent ratio) {
  m.homeLoan(HomeLoanSlot::WbMinCashSavings) = cash;
  m.homeLoan(HomeLoanSlot::WbMaxLvr) = lvr;
  m.homeLoan(HomeLoanSlot::WbMaxDsr) = ratio;
}

std::vector<double> Counts(const AnalysisModel& m) {
  std::vector<double> counts;
  for (YearIndex y = 1; y <= kLastYear; ++y) counts.push_back(m.proj(ProjRow::WbPropertiesBought, y));
  return counts;
}

class EachSearch : public ::testing::TestWithParam<Named> {};

// Limits no projection can break: cash savings down to -1e15 and ratios up to
// 1e9 %. Every count up to 98 passes, so every year keeps 98. A loan-to-value limit
// of 0 % fails the first count of every year (each purchase borrows), so every year
// keeps none.
TEST_P(EachSearch, LimitsGiveTheirCounts) {
  struct Case {
    Money cash;
    Percent lvr;
    double expected;
  };
  for (const Case c : {Case{-1e15, 1e9, 98}, Case{-1e15, 0, 0}}) {
    Wealth w;
    SetLimits(w.m(), c.cash, c.lvr, 1e9);
    w.recalculate();
    EXPECT_EQ(GetParam().search(w.m(), w.context(), {}), MaximiseResult::Done);
    EXPECT_EQ(Counts(w.m()), std::vector<double>(kLastYear, c.expected)) << "LVR limit " << c.lvr;
  }
}

// A home of 900,000 owing 630,000 and a template of 750,000 borrowing 450,000. By
// hand: one bought gives (630,000 + 450,000) / (900,000 + 750,000) = 65.45 %, two give
// 1,530,000 / 2,400,000 = 63.75 %. Under a 65 % limit the first count fails, so year 1
// keeps none although two would pass.
TEST_P(EachSearch, StopsAtTheFirstFailingCount) {
  Wealth w;
  ClearPurchaseCosts(w.m(), 750000);
  SpreadOutlay(w.m(), 300000);
  SetLimits(w.m(), -1e15, 65, 1e9);
  w.recalculate();
  ASSERT_NEAR(w.m().inv(InvRow::LoanAmount, 0), 450000, 1e-6);
  ASSERT_NEAR(w.wb(ProjRow::WbTotalLoansAtEnd, 0), 630000, 1e-6);
  EXPECT_EQ(GetParam().search(w.m(), w.context(), {}), MaximiseResult::Done);
  EXPECT_EQ(w.wb(ProjRow::WbPropertiesBought, 1), 0);
}

// The search is greedy, year by year: when a year is reported, it and the earlier
// years hold the counts the search ends with, and the later years still hold the
// counts they had before (2 in each, as entered).
TEST_P(EachSearch, EarlierYearsKeepTheirCountsAndLaterYearsWait) {
  Wealth w;
  w.m().proj(ProjRow::WbPropertiesBought).fill(2);
  SetLimits(w.m(), -100000, 1e9, 1e9);
  w.recalculate();
  std::vector<std::vector<double>> seen;
  MaximiseControl control;
  control.progress = [&](int, int) { seen.push_back(Counts(w.m())); };
  ASSERT_EQ(GetParam().search(w.m(), w.context(), control), MaximiseResult::Done);
  const std::vector<double> found = Counts(w.m());
  ASSERT_EQ(seen.size(), static_cast<size_t>(kLastYear));
  for (size_t year = 1; year <= seen.size(); ++year)
    for (size_t k = 0; k < found.size(); ++k)
      EXPECT_EQ(seen[year - 1][k], k < year ? found[k] : 2.0) << "reported year " << year << ", year " << k + 1;
  // Not a trivial answer: some year keeps a count other than 0 and 98.
  EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](double c) { return c > 0 && c < 98; }));
}

// Progress rises by one year to 40 of 40; a cancel seen after year 10 stops the
// search there, the later years keeping their old counts.
TEST_P(EachSearch, ReportsProgressAndStopsWhenCancelled) {
  for (const int stopAfter : {10, kLastYear + 1}) {
    Wealth w;
    w.m().proj(ProjRow::WbPropertiesBought).fill(3);
    w.recalculate();
    std::vector<std::pair<int, int>> reports;
    MaximiseControl control;
    control.progress = [&](int year, int of) { reports.emplace_back(year, of); };
    control.cancelled = [&] { return !reports.empty() && reports.back().first == stopAfter; };
    const MaximiseResult result = GetParam().search(w.m(), w.context(), control);
    const int last = std::min(stopAfter, kLastYear);
    EXPECT_EQ(result, stopAfter <= kLastYear ? MaximiseResult::Cancelled : MaximiseResult::Done);
    std::vector<std::pair<int, int>> expected;
    for (int y = 1; y <= last; ++y) expected.emplace_back(y, kLastYear);
    EXPECT_EQ(reports, expected);
    for (YearIndex y = last + 1; y <= kLastYear; ++y) EXPECT_EQ(w.wb(ProjRow::WbPropertiesBought, y), 3) << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Searches, EachSearch,
                         ::testing::Values(Named{"Fast", &MaximiseWealth}, Named{"Linear", &MaximiseWealthLinear}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The sanitizer build runs the plain scan many times slower; fewer analyses there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRandomAnalyses = 40;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kRandomAnalyses = 40;
#else
constexpr int kRandomAnalyses = 300;
#endif
#else
constexpr int kRandomAnalyses = 300;
#endif

// Over random analyses and limits, the fast search finds the counts of the plain scan
// and leaves the model exactly as it does.
TEST(Maximise, FastSearchGivesTheCountsAndTablesOfThePlainScan) {
  std::mt19937 rng(20261214);
  auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  for (int sample = 0; sample < kRandomAnalyses; ++sample) {
    SCOPED_TRACE(sample);
    Wealth w;
    Randomise(w, rng);
    SetLimits(w.m(), uniform(-400000, 50000), uniform(40, 110), uniform(20, 200));
    w.recalculate();
    AnalysisModel fast = w.m();
    ASSERT_EQ(MaximiseWealthLinear(w.m(), w.context(), {}), MaximiseResult::Done);
    ASSERT_EQ(MaximiseWealth(fast, w.context(), {}), MaximiseResult::Done);
    ASSERT_EQ(Counts(fast), Counts(w.m()));
    ASSERT_TRUE(fast == w.m()) << "the tables differ";
  }
}

}  // namespace
}  // namespace vrx
