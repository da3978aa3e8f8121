// The loan texts of the sheet and the reports: the phase text of one loan from its
// four year ranges, and the two loan descriptions. Expected texts are written out by
// hand from the texts' patterns ("I/O Yrs 1-5 P&I Yrs 6-25", "Split loan - ...").

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sheet/sheet.h"

namespace vrx {
namespace {

using Years = std::pair<int, int>;
struct Periods {
  Years interestOnly{0, 0};
  Years principal{0, 0};
  Years capitalised{0, 0};
  Years creditLine{0, 0};
};

void SetPeriods(AnalysisModel& m, InvestmentLoan loan, const Periods& p) {
  auto set = [&](LoanPeriod from, LoanPeriod to, Years years) {
    m.loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, from))] = static_cast<int16_t>(years.first);
    m.loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, to))] = static_cast<int16_t>(years.second);
  };
  set(LoanPeriod::InterestOnlyFrom, LoanPeriod::InterestOnlyTo, p.interestOnly);
  set(LoanPeriod::PrincipalFrom, LoanPeriod::PrincipalTo, p.principal);
  set(LoanPeriod::CapitalisedFrom, LoanPeriod::CapitalisedTo, p.capitalised);
  set(LoanPeriod::CreditLineFrom, LoanPeriod::CreditLineTo, p.creditLine);
}

struct PhaseCase {
  const char* name;
  Periods periods;
  const char* text;
};

std::ostream& operator<<(std::ostream& os, const PhaseCase& c) { return os << c.name; }

class LoanPhaseTextTest : public testing::TestWithParam<PhaseCase> {};

TEST_P(LoanPhaseTextTest, TextOfTheLoansYearRanges) {
  const PhaseCase& c = GetParam();
  AnalysisModel m;
  // The same phases on either loan give the same text; the other loan stays empty.
  SetPeriods(m, InvestmentLoan::A, c.periods);
  EXPECT_EQ(LoanPhaseText(m, InvestmentLoan::A), c.text);
  EXPECT_EQ(LoanPhaseText(m, InvestmentLoan::B), "");
  AnalysisModel n;
  SetPeriods(n, InvestmentLoan::B, c.periods);
  EXPECT_EQ(LoanPhaseText(n, InvestmentLoan::B), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, LoanPhaseTextTest,
    testing::Values(
        PhaseCase{"NoLoan", {}, ""},
        PhaseCase{"InterestOnlyThenPrincipal", {{1, 5}, {6, 25}, {}, {}}, "I/O Yrs 1-5 P&I Yrs 6-25"},
        PhaseCase{"InterestOnlyThroughout", {{1, 40}, {}, {}, {}}, "I/O"},
        PhaseCase{"PrincipalFromYearOne", {{}, {1, 25}, {}, {}}, "P&I Yrs 1-25"},
        // Principal from year 1 names that phase alone.
        PhaseCase{"PrincipalThenInterestOnly", {{26, 40}, {1, 25}, {}, {}}, "P&I Yrs 1-25"},
        PhaseCase{"InterestOnlyWithEveryOtherPhase", {{1, 5}, {11, 25}, {6, 10}, {26, 40}},
                  "I/O Yrs 1-5 (c) Yrs 6-10 P&I Yrs 11-25 CL Yrs 26-40"},
        PhaseCase{"CapitalisedThenInterestOnlyToTheEnd", {{4, 40}, {}, {1, 3}, {}}, "(c) Yrs 1-3 I/O"},
        PhaseCase{"CapitalisedThenInterestOnlyThenPrincipal", {{4, 10}, {11, 30}, {1, 3}, {}},
                  "(c) Yrs 1-3 I/O Yrs 4-10 P&I Yrs 11-30"},
        PhaseCase{"CreditLineThenTheRest", {{11, 15}, {16, 30}, {31, 40}, {1, 10}},
                  "CL Yrs 1-10 I/O Yrs 11-15 P&I Yrs 16-30 (c) Yrs 31-40"},
        PhaseCase{"CreditLineThroughout", {{}, {}, {}, {1, 40}}, "CL Yrs 1-40"},
        // Phases that all start later describe nothing.
        PhaseCase{"NothingFromYearOne", {{}, {3, 25}, {}, {}}, ""}),
    [](const testing::TestParamInfo<PhaseCase>& p) { return std::string(p.param.name); });

struct LoanSet {
  Money amountA = 0;
  Money amountB = 0;
  Percent rateA = 0;
  Percent rateB = 0;
  bool splitRate = false;
  Periods a;
  Periods b;
};

AnalysisModel ModelWith(const LoanSet& s) {
  AnalysisModel m;
  m.scalar(ScalarSlot::LoanAAmount) = s.amountA;
  m.scalar(ScalarSlot::LoanBAmount) = s.amountB;
  m.inv(InvRow::LoanARate, 1) = s.rateA;
  m.inv(InvRow::LoanBRate, 1) = s.rateB;
  m.option(OptionSlot::SplitRate) = s.splitRate ? 1 : 0;
  SetPeriods(m, InvestmentLoan::A, s.a);
  SetPeriods(m, InvestmentLoan::B, s.b);
  return m;
}

TEST(DescribeLoans, BriefAndDetailedTexts) {
  const struct {
    const char* name;
    LoanSet loans;
    const char* brief;
    const char* detailed;
  } cases[] = {
      {"no loan", {0, 0.01, 6.5, 6.5, false, {{1, 40}}, {}}, "", "No loan"},
      {"loan A only", {400000, 0, 6.5, 0, false, {{1, 5}, {6, 25}}, {}}, "I/O Yrs 1-5 P&I Yrs 6-25",
       "I/O Yrs 1-5 P&I Yrs 6-25 (6.50%)"},
      {"loan B only", {0, 200000, 0, 8, false, {}, {{}, {}, {}, {1, 40}}}, "CL Yrs 1-40", "CL Yrs 1-40 (8.00%)"},
      // Amounts as whole currency units, rates with two decimals.
      {"split loan", {300000, 150000.6, 6.5, 7.2, false, {{1, 40}}, {{}, {1, 25}}}, "Split loan - I/O, P&I",
       "Split loan - I/O ($300000, 6.50%), P&I ($150001, 7.20%)"},
      // The split rate wins over the amounts: the rates of both loans on loan A.
      {"split rate", {450000, 0, 5, 1.25, true, {{1, 40}}, {{}, {}, {1, 40}}}, "Split rate - I/O, c",
       "Split rate - I/O (5.00%), c (1.25%)"},
      // A loan without a phase in year 1 has no type.
      {"split loan without types", {300000, 100000, 6, 6, false, {}, {}}, "Split loan - , ",
       "Split loan -  ($300000, 6.00%),  ($100000, 6.00%)"},
  };
  for (const auto& c : cases) {
    const LoanDescriptions d = DescribeLoans(ModelWith(c.loans));
    EXPECT_EQ(d.brief, c.brief) << c.name;
    EXPECT_EQ(d.detailed, c.detailed) << c.name;
  }
}

TEST(DescribeLoans, AnyAmountFitsTheText) {
  // 1e300 written out in full: "1" and 300 zeros (to_chars gives the exact decimal
  // expansion of the double, which begins with the digits of 1e300).
  const LoanDescriptions d = DescribeLoans(ModelWith({1e300, 1e300, 1e300, 6, false, {{1, 40}}, {{1, 40}}}));
  EXPECT_EQ(d.brief, "Split loan - I/O, I/O");
  EXPECT_GT(d.detailed.size(), 2 * 300u);
  EXPECT_EQ(d.detailed.substr(0, 19), "Split loan - I/O ($");
  EXPECT_EQ(d.detailed.substr(d.detailed.size() - 8), ", 6.00%)");
}

TEST(LoanTypeText, ThePhaseOfYearOneInOrder) {
  EXPECT_EQ(LoanTypeText(ModelWith({1, 0, 0, 0, false, {{1, 40}}, {}}), InvestmentLoan::A), "I/O");
  EXPECT_EQ(LoanTypeText(ModelWith({1, 0, 0, 0, false, {{}, {1, 25}}, {}}), InvestmentLoan::A), "P&I");
  EXPECT_EQ(LoanTypeText(ModelWith({1, 0, 0, 0, false, {{}, {}, {1, 3}}, {}}), InvestmentLoan::A), "c");
  EXPECT_EQ(LoanTypeText(ModelWith({1, 0, 0, 0, false, {}, {{}, {}, {}, {1, 40}}}), InvestmentLoan::B), "CL");
  EXPECT_EQ(LoanTypeText(ModelWith({}), InvestmentLoan::A), "");
}

}  // namespace
}  // namespace vrx
