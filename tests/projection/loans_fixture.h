#pragma once
// The fixture the loan tests share: a new Australian analysis made on 1 June 2026,
// the worked example's loan, and a bare purchase whose only costs a test sets.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "projection/bare_purchase.h"
#include "projection/loans.h"
#include "projection/projection.h"

namespace vrx {
namespace {

// Table cases print as their names in test listings.
template <typename Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The loan of the worked example: a 500,000 price with 100,000 of cash toward it and
// loan costs of 0.82 % of the loan plus 1,976.28, grossed up: 401,976.28 / 0.9918.
constexpr Money kExampleLoan = 405299.7378503731;

inline int Count(const RecordingMessageSink& sink, const std::string& text) {
  int n = 0;
  for (const auto& e : sink.entries) n += e.text == text ? 1 : 0;
  return n;
}

class LoansTest : public ::testing::Test {
 protected:
  LoansTest()
      : settings(DefaultSettingsFor(Country::Australia)),
        table(LoadBuiltInTaxScales(ScaleListFor(Country::Australia))) {
    NewAnalysis(model, scale, table, settings, CalendarDate{2026, 6, 1}, sink);
  }

  Context context(Interactive interactive = Interactive::No) {
    return Context{settings, scale, sink, interactive, nullptr};
  }
  void recalculate(Interactive interactive = Interactive::No) { Recalculate(model, context(interactive)); }

  // A purchase whose only costs are the price and the loan-cost items a test sets
  // (bare_purchase.h), with the outlay spread over the costs by the outlay rule.
  void barePurchase(Money price, Money outlay) {
    ClearPurchaseCosts(model, price);
    SpreadOutlay(model, outlay);
  }

  void exampleLoanCosts() { SetExampleLoanCosts(model); }

  void setPeriod(InvestmentLoan loan, LoanPeriod from, int first, int last) {
    model.loanPeriods[static_cast<size_t>(LoanPeriodIndex(loan, from))] = static_cast<int16_t>(first);
    model.loanPeriods[static_cast<size_t>(LoanPeriodIndex(loan, static_cast<LoanPeriod>(static_cast<int>(from) + 1)))] =
        static_cast<int16_t>(last);
  }

  AppSettings settings;
  TaxScaleTable table;
  ActiveTaxScale scale;
  RecordingMessageSink sink;
  AnalysisModel model;
};

}  // namespace
}  // namespace vrx
