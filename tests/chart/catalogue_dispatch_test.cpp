// Which chart a template's name selects, the year counts the charts are sized by,
// and that a chart drawn again on the same analysis comes out the same. The names
// and counts expected are the catalogue's published rules, worked by hand.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chart/catalogue.h"
#include "chart/dump.h"
#include "chart/catalogue_fixture.h"
#include "report/template_check.h"

namespace vrx {
namespace {

struct SelectCase {
  std::string_view name;
  std::optional<ChartKind> kind;
};

// Contains-tests go first, in the order pie, who, pvd, hvd, cf; exact names after.
const SelectCase kSelectCases[] = {
    {"pie", ChartKind::InterestPie},       {"pie3", ChartKind::InterestPie},
    {"xtotpie", ChartKind::InterestPie},   {"totpie", ChartKind::CostPie},
    {"cfpie", ChartKind::InterestPie},     {"who", ChartKind::WhoPays},
    {"whot", ChartKind::WhoPays},          {"whogr", ChartKind::WhoPays},
    {"whopvd", ChartKind::WhoPays},        {"pvd", ChartKind::ValueDebt},
    {"pvd40", ChartKind::ValueDebt},       {"hvdcf", ChartKind::HomeValueDebt},
    {"cf40", ChartKind::CashFlows},        {"ror", ChartKind::RateOfReturn},
    {"bnk", ChartKind::BankKept},          {"bns", ChartKind::BankSold},
    {"accio", ChartKind::IncomeExpenses},  {"ieq", ChartKind::EquityInvested},
    {"tic2", ChartKind::WeeklyTwo},        {"tic6", ChartKind::WeeklySix},
    {"ilp", ChartKind::InvestmentLoanPayments}, {"hlp", ChartKind::HomeLoanPayments},
    {"blb", ChartKind::LoanBalances},      {"tax", ChartKind::Tax},
    {"lvr", ChartKind::LoanValueRatios},   {"bwchar", ChartKind::WealthBuilder},
    {"hiecha", ChartKind::HomeInvestmentEquity}, {"yield", ChartKind::Yields},
    {"wbinex", ChartKind::WbIncomeExpenditure}, {"wbnwie", ChartKind::WbNetWorth},
    {"wblvr", ChartKind::WbRatios},        {"wbatax", ChartKind::WbCashFlows},
    {"gr", std::nullopt},                  {"", std::nullopt},
    {"zzz", std::nullopt},                 {"40", std::nullopt},
    {"ror2", std::nullopt},                {"TAX", std::nullopt},
};

TEST(ChartDispatch, NamesSelectTheirCharts) {
  for (const SelectCase& c : kSelectCases) {
    EXPECT_EQ(SelectChart(c.name), c.kind) << "'" << c.name << "'";
    // The template checker asks the same question of the same function.
    EXPECT_EQ(IsKnownChartName(c.name), c.kind.has_value()) << "'" << c.name << "'";
  }
}

TEST(ChartDispatch, EveryListedNameSelectsAChart) {
  for (const std::string_view name : ChartCatalogueNames()) EXPECT_TRUE(IsChartName(name)) << name;
}

class ChartDrawing : public CatalogueFixture {};

TEST_F(ChartDrawing, NamesSelectingNothingDrawNothingAndSayNothing) {
  for (const std::string_view name : {"gr", "", "zzz"}) {
    EXPECT_TRUE(Draw(name).objects.empty()) << "'" << name << "'";
  }
  EXPECT_TRUE(sink_.entries.empty());
}

TEST_F(ChartDrawing, PiesAndWhoChartsByName) {
  // "xtotpie" is not exactly "totpie": the interest pie.
  EXPECT_TRUE(HasText(Draw("pie3"), "Who pays the interest (1st year)?"));
  EXPECT_TRUE(HasText(Draw("xtotpie"), "Who pays the interest (1st year)?"));
  EXPECT_TRUE(HasText(Draw("totpie"), "Who pays the cost (1st year)?"));
  EXPECT_TRUE(HasText(Draw("cfpie"), "Who pays the interest (1st year)?"));
  // The default horizon is 10 years and every year has interest to pay.
  EXPECT_TRUE(HasText(Draw("whopvd"), "Average contribution (10 years)"));
  EXPECT_TRUE(HasText(Draw("whogr"), "Who pays the interest (10 years)"));
  EXPECT_TRUE(HasText(Draw("whotgr"), "Who pays the costs (10 years)"));
  // "whot" shares the costs: the year's total is the expenses, interest and outlay.
  Draw("whot");
  const AnalysisModel& m = model();
  EXPECT_DOUBLE_EQ(work_.table.at(16, 1), m.inv(InvRow::RentalExpenses, 1) + m.inv(InvRow::LoanInterest, 1) +
                                              m.inv(InvRow::Investments, 1));
  Draw("who");
  EXPECT_DOUBLE_EQ(work_.table.at(16, 1), m.inv(InvRow::LoanInterest, 1));
}

TEST_F(ChartDrawing, FortyInTheNameGivesFortyYears) {
  // One bar a year in each series, and each series' legend box.
  EXPECT_EQ(RectsOfStyle(Draw("pvd"), 0).size(), 25U + 1);
  EXPECT_EQ(RectsOfStyle(Draw("pvd40"), 0).size(), 40U + 1);
  EXPECT_EQ(RectsOfStyle(Draw("pvd40"), 1).size(), 40U + 1);
}

TEST_F(ChartDrawing, TermRuleSizesTheHomeLoanCharts) {
  struct Case {
    double term;
    int years;
  };
  // The first of 25, 30, 35 and 40 years that covers the whole years of the term.
  for (const Case c : {Case{27, 30}, Case{0, 25}, Case{35.5, 35}, Case{41, 40}, Case{25, 25}}) {
    model().scalar(ScalarSlot::HomeLoanTermLeft) = c.term;
    EXPECT_EQ(YearsByTerm(model()), c.years) << c.term;
    EXPECT_EQ(RectsOfStyle(Draw("hvd"), 0).size(), static_cast<std::size_t>(c.years) + 1) << c.term;
  }
}

TEST_F(ChartDrawing, HorizonRule) {
  for (const auto& [horizon, years] : {std::pair{10, 25}, std::pair{26, 30}, std::pair{25, 25}, std::pair{40, 40}}) {
    model().horizonYear = static_cast<int16_t>(horizon);
    EXPECT_EQ(YearsByHorizon(model()), years) << horizon;
  }
}

TEST_F(ChartDrawing, CashFlowsRunUntilThePreTaxFlowTurnsPositive) {
  YearSeries& pre = model().inv(InvRow::PreTaxCashFlow);
  pre.fill(-1000);
  for (int y = 35; y <= kLastYear; ++y) pre[y] = 500;
  EXPECT_EQ(YearsUntilPositive(pre), 35);
  EXPECT_EQ(RectsOfStyle(Draw("cf"), 0).size(), 35U + 1);
  pre.fill(-1000);
  EXPECT_EQ(YearsUntilPositive(pre), 40);
  EXPECT_EQ(RectsOfStyle(Draw("cf"), 0).size(), 40U + 1);
}

TEST_F(ChartDrawing, EveryChartDrawnTwiceComesOutTheSame) {
  // "ror" recomputes rates in the analysis and "hiecha" fills a row of it; both must
  // leave it as the next drawing finds it the same.
  for (const std::string_view name : ChartCatalogueNames()) {
    const std::string first = DumpObjects(Draw(name));
    EXPECT_FALSE(first.empty()) << name;
    EXPECT_EQ(DumpObjects(Draw(name)), first) << name;
  }
}

}  // namespace
}  // namespace vrx
