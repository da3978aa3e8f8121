// The figures the charts work out and the bars they draw, on small hand-made
// analyses; each expected figure is worked by hand in its comment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/catalogue.h"
#include "chart/catalogue_fixture.h"

namespace vrx {
namespace {

class ChartFigures : public CatalogueFixture {
 protected:
  // An analysis of nothing but what a test puts in.
  void StartEmpty() {
    const int16_t horizon = model().horizonYear;
    const Country country = model().country;
    model().investmentTable = {};
    model().projectionTable = {};
    model().saleTable = {};
    model().horizonYear = horizon;
    model().country = country;
  }
};

TEST_F(ChartFigures, BankComparisonKeepsTheMoneyPutInInTheBank) {
  StartEmpty();
  // Outlay 100,000 at purchase, a shortfall of 1,000 in year 1, bank interest at
  // 5 % taxed at 30 %: 100,000 + 1,000 + 0.7 × 0.05 × (100,000 + 500) = 104,517.5.
  model().inv(InvRow::AfterTaxCashFlow, 0) = -100000;
  model().inv(InvRow::AfterTaxCashFlow, 1) = -1000;
  model().scalar(ScalarSlot::FlatTaxRate) = 0.3;
  const CGrObjList list = Draw("bnk", 5);
  EXPECT_DOUBLE_EQ(work_.table.at(4, 0), 100000);
  EXPECT_DOUBLE_EQ(work_.table.at(2, 1), 1000);
  EXPECT_DOUBLE_EQ(work_.table.at(3, 1), 0);
  EXPECT_DOUBLE_EQ(work_.table.at(4, 1), 104517.5);
  EXPECT_TRUE(HasText(list, "Cash (5.00%)"));
  EXPECT_TRUE(HasText(list, "Property"));
  EXPECT_TRUE(HasText(Draw("bns", 5), "Property (after sale)"));
}

TEST_F(ChartFigures, BankComparisonBanksTheMoneyTakenOutWithTheProperty) {
  StartEmpty();
  // 2,000 taken out in year 1 at 6 % taxed at 0: 2,000 + 0.06 × 1,000 = 2,060 in the
  // bank, on top of an equity of 50,000.
  model().inv(InvRow::AfterTaxCashFlow, 1) = 2000;
  model().inv(InvRow::Equity, 1) = 50000;
  Draw("bnk");
  EXPECT_DOUBLE_EQ(work_.table.at(3, 1), 2000);
  EXPECT_DOUBLE_EQ(work_.table.at(5, 1), 2060);
  EXPECT_DOUBLE_EQ(work_.table.at(6, 1), 52060);
}

TEST_F(ChartFigures, WhoPaysStopsBeforeTheFirstYearWithNothingToPay) {
  StartEmpty();
  YearSeries& interest = model().inv(InvRow::LoanInterest);
  interest.fill(1000);
  interest[3] = 0;
  model().inv(InvRow::GrossRent).fill(600);
  EXPECT_TRUE(HasText(Draw("whogr"), "Who pays the interest (2 years)"));
  EXPECT_TRUE(HasText(Draw("who"), "Average contribution (2 years)"));
}

TEST_F(ChartFigures, NothingToPayInTheFirstYear) {
  StartEmpty();
  model().inv(InvRow::GrossRent).fill(600);
  for (const std::string_view name : {"pie", "who", "whogr"}) {
    const CGrObjList list = Draw(name);
    EXPECT_TRUE(HasText(list, "Nothing to pay")) << name;
    EXPECT_EQ(Count(list, GrObjType::Pie), 0) << name;
  }
}

TEST_F(ChartFigures, WhoPaysLegendGivesTheShares) {
  StartEmpty();
  model().horizonYear = 10;
  // Each year interest 1,000: the tenant's net rent 400, the tax credit 100 and the
  // investor's 500 (after-tax flow −500): 40 %, 10 % and 50 %.
  model().inv(InvRow::LoanInterest).fill(1000);
  model().inv(InvRow::GrossRent).fill(400);
  model().inv(InvRow::TaxCredit).fill(100);
  model().inv(InvRow::AfterTaxCashFlow).fill(-500);
  const CGrObjList list = Draw("whogr");
  EXPECT_TRUE(HasText(list, "Tenant (40%)"));
  EXPECT_TRUE(HasText(list, "Taxman (10%)"));
  EXPECT_TRUE(HasText(list, "You (50%)"));
}

TEST_F(ChartFigures, StackedSharesAreZeroWhenNobodyPays) {
  StartEmpty();
  model().horizonYear = 10;
  // Interest to pay every year, but no part paid by anyone: the shares divide by
  // nothing. Each of the 10 years still gets its three bars (the share bars of
  // height 0), and no legend; the plot's white rectangle is the only other one.
  model().inv(InvRow::LoanInterest).fill(1000);
  const CGrObjList list = Draw("whogr");
  EXPECT_EQ(Count(list, GrObjType::Rect), 1 + 3 * 10);
  for (const CGrObj& o : list.objects) {
    EXPECT_TRUE(o.type != GrObjType::Text || o.text.find("Tenant") == std::string::npos) << o.text;
  }
}

TEST_F(ChartFigures, CombinedLoanValueRatio) {
  StartEmpty();
  // Property 500,000 and home 700,000 owing 600,000: 600,000 × 100 / 1,200,000 = 50.
  // Year 0 has no value at all: no ratio and no bar.
  for (int y = 1; y <= kLastYear; ++y) {
    model().inv(InvRow::PropertyValue, y) = 500000;
    model().proj(ProjRow::HomeValue, y) = 700000;
    model().proj(ProjRow::TotalDebt, y) = 600000;
  }
  const CGrObjList list = Draw("lvr");
  EXPECT_DOUBLE_EQ(work_.table.at(13, 1), 1200000);
  EXPECT_DOUBLE_EQ(work_.table.at(14, 1), 50);
  EXPECT_FALSE(hasValue(work_.table.at(14, 0)));
  // No home loan: 25 years, of which 24 have a bar; no legend.
  EXPECT_EQ(RectsOfStyle(list, 0).size(), 24U);
}

TEST_F(ChartFigures, YieldsOnTheValueAtTheStartOfTheYear) {
  StartEmpty();
  // Rent 36,400 less expenses 8,000 on a start value of 800,000: gross
  // 36,400 × 100 / 800,000 = 4.55 %, net 28,400 × 100 / 800,000 = 3.55 %.
  model().inv(InvRow::PropertyValue, 0) = 800000;
  model().inv(InvRow::GrossRent, 1) = 36400;
  model().inv(InvRow::RentalExpenses, 1) = 8000;
  model().inv(InvRow::CapitalGrowth).fill(5);
  const CGrObjList list = Draw("yield");
  EXPECT_DOUBLE_EQ(work_.table.at(17, 1), 28400);
  EXPECT_NEAR(work_.table.at(18, 1), 4.55, 1e-12);
  EXPECT_NEAR(work_.table.at(19, 1), 3.55, 1e-12);
  // Years 2-25 start from no value: no yields and no net bars; the growth bars stay.
  EXPECT_FALSE(hasValue(work_.table.at(18, 2)));
  EXPECT_FALSE(hasValue(work_.table.at(19, 2)));
  EXPECT_EQ(RectsOfStyle(list, 0).size(), 1U + 1);   // net return: year 1 and the legend
  EXPECT_EQ(RectsOfStyle(list, 1).size(), 1U + 1);   // net yield: year 1 and the legend
  EXPECT_EQ(RectsOfStyle(list, 2).size(), 25U + 1);  // growth: every year and the legend
  EXPECT_TRUE(HasText(list, "Net Return"));
}

TEST_F(ChartFigures, WeeklyAveragesStandAloneEachInItsStyle) {
  // The default analysis over its 10-year horizon; slot 103 = slot 100 / 520.
  const CGrObjList list = Draw("tic6");
  EXPECT_NEAR(work_.scalars.at(103), work_.scalars.at(100) / 520, 1e-9);
  EXPECT_NEAR(work_.scalars.at(109), (model().inv(InvRow::Equity, 10) - model().inv(InvRow::Equity, 0)) / 520, 1e-9);
  // Bars in order: styles 0, 0, 1, 2, 2, 1 at x = 0.5 ... 5.5.
  std::vector<std::pair<double, int>> centres;  // centre, style
  std::vector<double> widths;
  for (int style = 0; style < 3; ++style) {
    for (const PageRect& r : RectsOfStyle(list, style)) {
      centres.emplace_back((r.left + r.right) / 2.0, style);
      widths.push_back(std::abs(r.right - r.left));
    }
  }
  ASSERT_EQ(centres.size(), 6U);
  std::sort(centres.begin(), centres.end());
  const int styles[6] = {0, 0, 1, 2, 2, 1};
  const double step = (centres[5].first - centres[0].first) / 5;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(centres[i].second, styles[i]) << i;
    EXPECT_NEAR(centres[i].first - centres[0].first, i * step, 1) << i;
  }
  // None wider than 0.75 of the step between bars: they do not touch.
  for (const double w : widths) EXPECT_LE(w, 0.75 * step + 1);
  for (const std::string_view label : {"Cash in", "Cash out", "Cash net", "Property", "Loan", "Equity",
                                       "Investment Cash Flow", "Investment Growth"}) {
    EXPECT_TRUE(HasText(list, label)) << label;
  }
  EXPECT_TRUE(HasText(list, "$/week"));
}

TEST_F(ChartFigures, DefaultValueAndDebtAxes) {
  // The default price of 750,000 grows 5 % a year: 2.41m in year 24, under 3m.
  const CGrObjList list = Draw("pvd");
  for (const std::string_view tick : {"0", "5", "10", "15", "20", "25", "1.000m", "2.000m", "3.000m"}) {
    EXPECT_TRUE(HasText(list, tick)) << tick;
  }
  EXPECT_FALSE(HasText(list, "30"));
  EXPECT_FALSE(HasText(list, "4.000m"));
  EXPECT_EQ(RectsOfStyle(list, 0).size(), 25U + 1);
  EXPECT_EQ(RectsOfStyle(list, 1).size(), 25U + 1);
  EXPECT_TRUE(HasText(list, "Investment Property Value & Debt"));
  EXPECT_TRUE(HasText(list, "Year from purchase"));
  EXPECT_TRUE(HasText(list, "Value"));
  EXPECT_TRUE(HasText(list, "Debt"));
}

TEST_F(ChartFigures, CumulativeFigures) {
  StartEmpty();
  model().inv(InvRow::GrossRent).fill(100);
  model().inv(InvRow::TaxCredit).fill(10);
  model().inv(InvRow::LoanInterest).fill(200);
  model().inv(InvRow::RentalExpenses).fill(20);
  Draw("accio");
  // Three years: income 3 × 110 = 330, expenses 3 × 220 = 660, difference 330.
  EXPECT_DOUBLE_EQ(work_.table.at(22, 3), 330);
  EXPECT_DOUBLE_EQ(work_.table.at(25, 3), 660);
  EXPECT_DOUBLE_EQ(work_.table.at(26, 3), 330);
  model().inv(InvRow::Investments, 0) = 50000;
  model().inv(InvRow::AfterTaxCashFlow).fill(-1000);
  Draw("ieq");
  // 50,000 put in, then 1,000 a year: 53,000 after three years.
  EXPECT_DOUBLE_EQ(work_.table.at(7, 3), 53000);
}

TEST_F(ChartFigures, RatesOfReturnAreDrawnOnTheCopyAndPutBack) {
  const AnalysisModel before = model();
  const CGrObjList list = Draw("ror");
  EXPECT_TRUE(HasText(list, "Investment Property Internal Rate of Return"));
  EXPECT_TRUE(HasText(list, "If kept"));
  EXPECT_TRUE(HasText(list, "If sold"));
  // The horizon's rate and the bottom line are the sheets' own again.
  EXPECT_DOUBLE_EQ(model().inv(InvRow::RateOfReturn, 0), before.inv(InvRow::RateOfReturn, 0));
  EXPECT_DOUBLE_EQ(model().inv(InvRow::PreTaxEquivalent, 0), before.inv(InvRow::PreTaxEquivalent, 0));
}

TEST_F(ChartFigures, TaxWithAndWithoutTheInvestment) {
  Draw("tax");
  // Cumulative rows add up the yearly ones; the saving is their difference.
  EXPECT_DOUBLE_EQ(work_.table.at(10, 2), work_.table.at(9, 1) + work_.table.at(9, 2));
  EXPECT_DOUBLE_EQ(work_.table.at(12, 2), work_.table.at(11, 1) + work_.table.at(11, 2));
  EXPECT_DOUBLE_EQ(work_.table.at(15, 2), work_.table.at(10, 2) - work_.table.at(12, 2));
  // The default investor owns it alone: the income is the investor's.
  EXPECT_DOUBLE_EQ(work_.table.at(8, 1), model().income(IncomeRow::TaxableIncome)[1]);
}

TEST_F(ChartFigures, TwoWeeklyBarsTakeTheirStyleFromTheirSign) {
  // The default analysis costs about 309 a week and gains about 907 of equity a
  // week (see the weekly averages page): the first bar red (style 1), the second
  // blue (style 0).
  const CGrObjList list = Draw("tic2");
  ASSERT_LT(work_.scalars.at(103), 0);
  ASSERT_GT(work_.scalars.at(109), 0);
  EXPECT_EQ(RectsOfStyle(list, 1).size(), 1U);
  EXPECT_EQ(RectsOfStyle(list, 0).size(), 1U);
  EXPECT_TRUE(HasText(list, "Net Cash Flow"));
  EXPECT_TRUE(HasText(list, "Equity growth"));
}

TEST_F(ChartFigures, NetWorthBarsStartAtYearOne) {
  StartEmpty();
  model().proj(ProjRow::WbNetWorth).fill(1000);
  model().proj(ProjRow::WbInvestmentEquity).fill(500);
  const CGrObjList list = Draw("wbnwie");
  // A 10-year horizon shows 25 years; bars for years 1-24, and the legend's box.
  const std::vector<PageRect> bars = RectsOfStyle(list, 0);
  ASSERT_EQ(bars.size(), 24U + 1);
  // The x axis runs 0-25 over 0.7 of 8,000 pixels from 1,600: 224 a year. Year 1
  // stands at x = 1.5: 1,600 + 1.5 × 224 = 1,936.
  double leftmost = 1e9;
  for (std::size_t i = 0; i + 1 < bars.size(); ++i) leftmost = std::min(leftmost, (bars[i].left + bars[i].right) / 2.0);
  EXPECT_NEAR(leftmost, 1936, 1);
}

TEST_F(ChartFigures, LenderRatiosAreNoPercentageAxis) {
  StartEmpty();
  model().proj(ProjRow::WbLenderRatio).fill(150);
  model().proj(ProjRow::WbTotalLvr).fill(80);
  CGrObjList list = Draw("wblvr");
  EXPECT_TRUE(HasText(list, "(Percent)"));
  EXPECT_TRUE(HasText(list, "Loan Value and Debt Service Ratios"));
  // A percentage axis would stop at 100; this one reaches past the 150.
  bool above = false;
  for (const std::string& t : Texts(list)) {
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    above = above || (end != t.c_str() && *end == '\0' && v > 150);
  }
  EXPECT_TRUE(above);
  model().country = Country::USA;
  EXPECT_TRUE(HasText(Draw("wblvr"), "Loan Value and Debt Income Ratios"));
}

TEST_F(ChartFigures, InvestmentLoanPaymentsFollowTheHomeLoanTerm) {
  // Sized by the home loan's remaining term, not the investment loan's.
  model().scalar(ScalarSlot::HomeLoanTermLeft) = 27;
  EXPECT_EQ(RectsOfStyle(Draw("ilp"), 0).size(), 30U + 1);
  model().scalar(ScalarSlot::HomeLoanTermLeft) = 0;
  EXPECT_EQ(RectsOfStyle(Draw("ilp"), 0).size(), 25U + 1);
}

}  // namespace
}  // namespace vrx
