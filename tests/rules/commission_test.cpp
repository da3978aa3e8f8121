// Sales commission and selling costs: the built-in commission scales with their GST,
// the selling costs of a sale, recognising a document's scale, the commission scale
// dialog, the Selling Costs dialog and the checks on scales loaded from outside.
//
// Every expected figure is worked out by hand on the published scale; the working is
// in the comment of each case.

#include "rules/selling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace vrx {
namespace {

constexpr double kTolerance = 1e-6;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& param) const {
    return param.param.name;
  }
};

const CommissionScale& BuiltIn(Region region) {
  static const CommissionScaleTable table = BuiltInCommissionScales();
  return table.regions[static_cast<int>(region)];
}

// ---------------------------------------------------------------------------
// The commission on a sale.

struct CommissionCase {
  const char* name;
  Region region;
  Country country;
  Money price;
  Money expected;
};

std::ostream& operator<<(std::ostream& os, const CommissionCase& c) { return os << c.name; }

class SalesCommissionTest : public testing::TestWithParam<CommissionCase> {};

TEST_P(SalesCommissionTest, MatchesHandCalculation) {
  const CommissionCase& c = GetParam();
  EXPECT_NEAR(SalesCommission(BuiltIn(c.region), c.price, c.country), c.expected, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    BuiltInScales, SalesCommissionTest,
    testing::Values(
        // 18,000 x 5 % = 900; 482,000 x 2.5 % = 12,050; (900 + 12,050) x 1.1 = 14,245.
        CommissionCase{"Qld500k", Region::Qld, Country::Australia, 500000, 14245},
        // Flat fee 500 + 20,000 x 3.75 % = 750 + 480,000 x 2 % = 9,600; 10,850 x 1.15 = 12,477.50.
        CommissionCase{"NewZealand500k", Region::NZ, Country::NewZealand, 500000, 12477.50},
        // 15,000 x 5 % = 750; 45,000 x 3 % = 1,350; 40,000 x 2.5 % = 1,000; 400,000 x 2 % = 8,000;
        // 11,100 x 1.1 = 12,210.
        CommissionCase{"Nsw500k", Region::NSW, Country::Australia, 500000, 12210},
        // 675 + 1,700 + 1,500 + 1,250 + 2,250 (100,000 x 2.25 %) + 3,000 (150,000 x 2 %) = 10,375;
        // x 1.1 = 11,412.50.
        CommissionCase{"Wa400k", Region::WA, Country::Australia, 400000, 11412.50},
        // 8,000 x 8 % = 640; 42,000 x 5 % = 2,100; 50,000 x 3.2 % = 1,600; 4,340 x 1.1 = 4,774.
        CommissionCase{"Sa100k", Region::SA, Country::Australia, 100000, 4774},
        // 1,500 + 1,600 + 2,400 + 850,000 x 2.5 % = 21,250: 26,750 x 1.1 = 29,425.
        CommissionCase{"Act1m", Region::ACT, Country::Australia, 1000000, 29425},
        // 600 + 1,600 + 10,000 x 3 % = 300: 2,500 x 1.1 = 2,750.
        CommissionCase{"Nt60k", Region::NT, Country::Australia, 60000, 2750},
        // 8,000 is the top of the first bracket and still uses it: 400 x 1.1 = 440.
        CommissionCase{"VicAtFirstUpperBound", Region::Vic, Country::Australia, 8000, 440},
        // 400 + 42,000 x 3 % = 1,260: 1,660 x 1.1 = 1,826.
        CommissionCase{"TasAtSecondUpperBound", Region::Tas, Country::Australia, 50000, 1826},
        // "Other": 6 % of 300,000 with no GST.
        CommissionCase{"Other300k", Region::Other, Country::Australia, 300000, 18000},
        CommissionCase{"OtherInUsa", Region::Other, Country::USA, 300000, 18000},
        // In the USA no GST is added, even to a scale that carries one: 12,950.
        CommissionCase{"QldScaleInUsaHasNoGst", Region::Qld, Country::USA, 500000, 12950},
        // At or below the first threshold nothing is charged, not even the flat fee.
        CommissionCase{"QldZero", Region::Qld, Country::Australia, 0, 0},
        CommissionCase{"NewZealandZeroPaysNoFlatFee", Region::NZ, Country::NewZealand, 0, 0}),
    CaseName());

TEST(SellingCosts, AddsTheCommissionAndTheThreeComponents) {
  auto model = std::make_unique<AnalysisModel>();
  model->country = Country::Australia;
  model->scalar(ScalarSlot::SolicitorSellingPct) = 0.5;
  model->scalar(ScalarSlot::StampDutyOnSalePct) = 1.0;
  model->scalar(ScalarSlot::OtherSellingPct) = 0.25;
  const SellingCostBreakdown costs = SellingCosts(*model, BuiltIn(Region::Qld), 500000);
  // Commission 14,245 (above); 0.5 %, 1 % and 0.25 % of 500,000: 2,500, 5,000, 1,250.
  EXPECT_NEAR(costs.commission, 14245, kTolerance);
  EXPECT_NEAR(costs.solicitorFees, 2500, kTolerance);
  EXPECT_NEAR(costs.stampDutyOnSale, 5000, kTolerance);
  EXPECT_NEAR(costs.otherSellingCosts, 1250, kTolerance);
  EXPECT_NEAR(costs.total, 22995, kTolerance);
}

// ---------------------------------------------------------------------------
// Recognising the region of a document's scale.

TEST(FindActiveCommissionRegion, FindsTheRegionWhoseScaleMatches) {
  CommissionScaleTable table = BuiltInCommissionScales();
  EXPECT_EQ(FindActiveCommissionRegion(table, BuiltIn(Region::NZ), Region::Qld, Country::NewZealand), Region::NZ);
  // Vic and Tas have equal scales: the remembered region wins over the search order.
  EXPECT_EQ(FindActiveCommissionRegion(table, BuiltIn(Region::Vic), Region::Tas, Country::Australia), Region::Tas);
  EXPECT_EQ(FindActiveCommissionRegion(table, BuiltIn(Region::Vic), Region::Qld, Country::Australia), Region::Vic);
  EXPECT_EQ(table, BuiltInCommissionScales());
}

TEST(FindActiveCommissionRegion, ToleratesDifferencesWithinOneCent) {
  CommissionScaleTable table = BuiltInCommissionScales();
  CommissionScale active = BuiltIn(Region::Qld);
  active.rates[1] = 2.505;
  EXPECT_EQ(FindActiveCommissionRegion(table, active, Region::Qld, Country::Australia), Region::Qld);
}

TEST(FindActiveCommissionRegion, KeepsAnUnknownScaleAsOther) {
  CommissionScaleTable table = BuiltInCommissionScales();
  CommissionScale active = BuiltIn(Region::Qld);
  active.gst = 0;  // the Qld brackets without GST match no region
  EXPECT_EQ(FindActiveCommissionRegion(table, active, Region::Qld, Country::Australia), Region::Other);
  EXPECT_EQ(table.regions[static_cast<int>(Region::Other)], active);
}

TEST(FindActiveCommissionRegion, TakesTheRememberedRegionInTheUsa) {
  CommissionScaleTable table = BuiltInCommissionScales();
  EXPECT_EQ(FindActiveCommissionRegion(table, BuiltIn(Region::Qld), Region::Other, Country::USA), Region::Other);
  EXPECT_EQ(table, BuiltInCommissionScales());
}

// ---------------------------------------------------------------------------
// The commission scale dialog.

TEST(CommissionScaleDialog, LoadsTheRegionIntoRows) {
  const CommissionScaleTable table = BuiltInCommissionScales();
  const CommissionScaleDialog dialog = OpenCommissionScaleDialog(table, Region::NZ);
  EXPECT_EQ(dialog.region, Region::NZ);
  EXPECT_DOUBLE_EQ(dialog.rows[0].from, 1);
  EXPECT_DOUBLE_EQ(dialog.rows[0].to, 20000);
  EXPECT_DOUBLE_EQ(dialog.rows[0].rate, 3.75);
  EXPECT_DOUBLE_EQ(dialog.rows[1].from, 20001);
  EXPECT_DOUBLE_EQ(dialog.rows[1].to, 0);  // the open top bracket
  EXPECT_DOUBLE_EQ(dialog.rows[1].rate, 2.0);
  EXPECT_DOUBLE_EQ(dialog.rows[2].from, 0);
  EXPECT_DOUBLE_EQ(dialog.flatFee, 500);
  EXPECT_DOUBLE_EQ(dialog.gst, 15);
  EXPECT_FALSE(dialog.isDefault);  // the built-in default is Qld
}

TEST(CommissionScaleDialog, StoringUnchangedRowsChangesNothing) {
  CommissionScaleTable table = BuiltInCommissionScales();
  ActiveCommissionScale active;
  const CommissionScaleDialog dialog = OpenCommissionScaleDialog(table, Region::WA);
  EXPECT_EQ(StoreCommissionScaleDialog(dialog, table, active), 0);
  EXPECT_EQ(table, BuiltInCommissionScales());
  EXPECT_EQ(active, BuiltIn(Region::WA));
}

TEST(CommissionScaleDialog, AddsABracketBelowTheOpenTop) {
  CommissionScaleTable table = BuiltInCommissionScales();
  ActiveCommissionScale active;
  CommissionScaleDialog dialog = OpenCommissionScaleDialog(table, Region::Qld);
  ChangeCommissionRowTo(dialog, 1, 100000);  // 2.5 % now ends at 100,000
  EXPECT_DOUBLE_EQ(dialog.rows[2].from, 100001);
  dialog.rows[2].rate = 2.0;
  // The count, the new threshold and the new rate.
  EXPECT_EQ(StoreCommissionScaleDialog(dialog, table, active), 3);
  EXPECT_EQ(active.count, 3);
  // 900 + 82,000 x 2.5 % = 2,050 + 400,000 x 2 % = 8,000: 10,950 x 1.1 = 12,045.
  EXPECT_NEAR(SalesCommission(active, 500000, Country::Australia), 12045, kTolerance);
}

TEST(CommissionScaleDialog, StoresFlatFeeGstAndDefaultRegion) {
  CommissionScaleTable table = BuiltInCommissionScales();
  ActiveCommissionScale active;
  CommissionScaleDialog dialog = OpenCommissionScaleDialog(table, Region::NSW);
  dialog.flatFee = 250;
  dialog.gst = 0;
  dialog.isDefault = true;
  EXPECT_EQ(StoreCommissionScaleDialog(dialog, table, active), 3);
  EXPECT_EQ(table.defaultRegion, Region::NSW);
  // 250 + 11,100 with no GST.
  EXPECT_NEAR(SalesCommission(active, 500000, Country::Australia), 11350, kTolerance);
}

// A "To" typed at or below the bracket's start used to clear only the next row; the
// rows after it kept their brackets, and the scale stored on OK folded back on itself.
TEST(CommissionScaleDialog, ToBelowItsBoundEndsTheScaleThere) {
  CommissionScaleTable table = BuiltInCommissionScales();
  ActiveCommissionScale active;
  // NSW rows: 0-15,000 at 5 %, to 60,000 at 3 %, to 100,000 at 2.5 %, open at 2 %.
  CommissionScaleDialog dialog = OpenCommissionScaleDialog(table, Region::NSW);
  ChangeCommissionRowTo(dialog, 1, 10000);  // below row 0's To of 15,000
  EXPECT_DOUBLE_EQ(dialog.rows[1].to, 0);
  EXPECT_DOUBLE_EQ(dialog.rows[2].from, 0);
  EXPECT_DOUBLE_EQ(dialog.rows[3].from, 0);
  EXPECT_DOUBLE_EQ(dialog.rows[3].rate, 0);
  StoreCommissionScaleDialog(dialog, table, active);
  EXPECT_EQ(active.count, 2);
  // 750 + 485,000 x 3 % = 14,550: 15,300 x 1.1 = 16,830.
  EXPECT_NEAR(SalesCommission(active, 500000, Country::Australia), 16830, kTolerance);
}

// Raising a "To" above the "To" of the row below leaves that row's bracket folded
// back; OK ends the scale at that row, which becomes the open top bracket.
TEST(CommissionScaleDialog, OkEndsTheScaleWhereThresholdsStopAscending) {
  CommissionScaleTable table = BuiltInCommissionScales();
  ActiveCommissionScale active;
  CommissionScaleDialog dialog = OpenCommissionScaleDialog(table, Region::NSW);
  ChangeCommissionRowTo(dialog, 1, 120000);  // row 2 still ends at 100,000
  StoreCommissionScaleDialog(dialog, table, active);
  ASSERT_EQ(active.count, 3);
  EXPECT_DOUBLE_EQ(active.thresholds[0], 0);
  EXPECT_DOUBLE_EQ(active.thresholds[1], 15000);
  EXPECT_DOUBLE_EQ(active.thresholds[2], 120000);
  EXPECT_DOUBLE_EQ(active.thresholds[3], 0);
  EXPECT_DOUBLE_EQ(active.rates[3], 0);
  // 750 + 105,000 x 3 % = 3,150 + 380,000 x 2.5 % = 9,500: 13,400 x 1.1 = 14,740.
  EXPECT_NEAR(SalesCommission(active, 500000, Country::Australia), 14740, kTolerance);
}

TEST(CommissionScaleDialog, GstAndRegionsAreHiddenInTheUsa) {
  EXPECT_TRUE(CommissionGstShown(Country::Australia));
  EXPECT_TRUE(CommissionGstShown(Country::NewZealand));
  EXPECT_FALSE(CommissionGstShown(Country::USA));
  EXPECT_FALSE(CommissionRegionsShown(Country::USA));
}

// ---------------------------------------------------------------------------
// The calculator and the dialogs of the selling costs.

TEST(SalesCommissionCalculator, OpensOnTheValueInTheSaleYear) {
  auto model = std::make_unique<AnalysisModel>();
  model->country = Country::NewZealand;
  model->horizonYear = 10;
  model->inv(InvRow::PropertyValue, 10) = 500000;
  SalesCommissionCalculator calculator = OpenSalesCommissionCalculator(*model, BuiltIn(Region::NZ), Region::NZ);
  EXPECT_DOUBLE_EQ(calculator.saleValue, 500000);
  EXPECT_NEAR(calculator.commission, 12477.50, kTolerance);
  EXPECT_EQ(calculator.regionName, "NZ");
  // 500 + 750 + 80,000 x 2 % = 1,600: 2,850 x 1.15 = 3,277.50.
  ChangeCommissionSaleValue(calculator, 100000, BuiltIn(Region::NZ), Country::NewZealand);
  EXPECT_NEAR(calculator.commission, 3277.50, kTolerance);
}

TEST(SellingCostsDialog, WritesChangedPercentagesAndNames) {
  auto model = std::make_unique<AnalysisModel>();
  model->country = Country::Australia;
  model->horizonYear = 5;
  model->inv(InvRow::PropertyValue, 5) = 400000;
  model->scalar(ScalarSlot::SolicitorSellingPct) = 0.5;
  model->name(NameSlot::SellingCostFirst, 0) = "Solicitor's fees";
  model->name(NameSlot::SellingCostFirst, 1) = "Stamp duty on sale";
  model->name(NameSlot::SellingCostFirst, 2) = "Other selling costs";

  SellingCostsDialog dialog = OpenSellingCostsDialog(*model, BuiltIn(Region::Vic));
  EXPECT_DOUBLE_EQ(dialog.salePrice, 400000);
  EXPECT_EQ(dialog.names[0], "Solicitor's fees");
  // An unchanged dialog writes nothing.
  EXPECT_EQ(ApplySellingCostsDialog(dialog, *model, BuiltIn(Region::Vic)), 0);

  dialog.percentages[0] = 0.500000001;  // within 0.00001: not a change
  dialog.percentages[2] = 1.5;
  dialog.names[2] = "Marketing";
  EXPECT_EQ(ApplySellingCostsDialog(dialog, *model, BuiltIn(Region::Vic)), 2);
  EXPECT_DOUBLE_EQ(model->scalar(ScalarSlot::SolicitorSellingPct), 0.5);
  EXPECT_DOUBLE_EQ(model->scalar(ScalarSlot::OtherSellingPct), 1.5);
  EXPECT_EQ(model->name(NameSlot::SellingCostFirst, 2), "Marketing");

  // Vic on 400,000: 400 + 1,260 + 350,000 x 2 % = 7,000: 8,660 x 1.1 = 9,526; solicitor
  // 2,000; other 6,000; with a capital gains tax of 10,000 the total is 27,526.
  dialog.capitalGainsTax = 10000;
  EXPECT_NEAR(dialog.amounts.commission, 9526, kTolerance);
  EXPECT_NEAR(dialog.amounts.otherSellingCosts, 6000, kTolerance);
  EXPECT_NEAR(TotalSellingCosts(dialog), 27526, kTolerance);
  EXPECT_EQ(SellingCostsColumnHeader("$"), "Cost ($)");
}

TEST(AgentCommissionDialog, CaptionAndNoteFollowCountryAndNras) {
  EXPECT_EQ(AgentCommissionCaption("Agent's commission", Country::Australia), "Agent's commission (including GST)");
  EXPECT_EQ(AgentCommissionCaption("Agent's commission", Country::USA), "Agent's commission");
  auto model = std::make_unique<AnalysisModel>();
  EXPECT_FALSE(AgentCommissionShowsMarketRentNote(*model));
  model->option(OptionSlot::Nras) = 1;
  EXPECT_TRUE(AgentCommissionShowsMarketRentNote(*model));
}

// ---------------------------------------------------------------------------
// Scales loaded from the settings file.

TEST(CheckLoadedCommissionScales, ASoundTableIsKept) {
  CommissionScaleTable table = BuiltInCommissionScales();
  EXPECT_EQ(CheckLoadedCommissionScales(table, Country::Australia), 0);
  EXPECT_EQ(table, BuiltInCommissionScales());
}

struct LoadCase {
  const char* name;
  void (*spoil)(CommissionScaleTable&);
  Country country;
  void (*check)(const CommissionScaleTable&);
};

std::ostream& operator<<(std::ostream& os, const LoadCase& c) { return os << c.name; }

class CheckLoadedCommissionTest : public testing::TestWithParam<LoadCase> {};

TEST_P(CheckLoadedCommissionTest, FallsBackToBuiltInFigures) {
  const LoadCase& c = GetParam();
  CommissionScaleTable table = BuiltInCommissionScales();
  c.spoil(table);
  EXPECT_GT(CheckLoadedCommissionScales(table, c.country), 0);
  c.check(table);
}

CommissionScale& Slot(CommissionScaleTable& table, Region region) { return table.regions[static_cast<int>(region)]; }
const CommissionScale& Slot(const CommissionScaleTable& table, Region region) {
  return table.regions[static_cast<int>(region)];
}

INSTANTIATE_TEST_SUITE_P(
    Loading, CheckLoadedCommissionTest,
    testing::Values(
        // A count of 0 (a block the reader could not read) or above 10 cannot be
        // evaluated: the region's built-in scale stands in.
        LoadCase{"CountZero", [](CommissionScaleTable& scales) { Slot(scales, Region::Qld) = CommissionScale{0, {}, {}, {}, 0, 10}; },
                 Country::Australia,
                 [](const CommissionScaleTable& scales) { EXPECT_EQ(Slot(scales, Region::Qld), BuiltIn(Region::Qld)); }},
        LoadCase{"CountEleven", [](CommissionScaleTable& scales) { Slot(scales, Region::WA).count = 11; }, Country::Australia,
                 [](const CommissionScaleTable& scales) { EXPECT_EQ(Slot(scales, Region::WA), BuiltIn(Region::WA)); }},
        LoadCase{"NaNRateInUse", [](CommissionScaleTable& scales) { Slot(scales, Region::SA).rates[2] = kNaN; },
                 Country::Australia,
                 [](const CommissionScaleTable& scales) { EXPECT_EQ(Slot(scales, Region::SA), BuiltIn(Region::SA)); }},
        // A missing GST would make every commission NaN: the built-in 15 % stands in.
        LoadCase{"NaNGst", [](CommissionScaleTable& scales) { Slot(scales, Region::NZ).gst = kNaN; }, Country::NewZealand,
                 [](const CommissionScaleTable& scales) {
                   EXPECT_DOUBLE_EQ(Slot(scales, Region::NZ).gst, 15);
                   EXPECT_NEAR(SalesCommission(Slot(scales, Region::NZ), 500000, Country::NewZealand), 12477.50,
                               kTolerance);
                 }},
        LoadCase{"InfiniteFlatFee",
                 [](CommissionScaleTable& scales) { Slot(scales, Region::NZ).flatFee = std::numeric_limits<double>::infinity(); },
                 Country::NewZealand,
                 [](const CommissionScaleTable& scales) { EXPECT_DOUBLE_EQ(Slot(scales, Region::NZ).flatFee, 500); }},
        // Thresholds that fold back end the scale before the item that does not ascend.
        LoadCase{"NonAscendingTrimmed", [](CommissionScaleTable& scales) { Slot(scales, Region::NSW).thresholds[2] = 10000; },
                 Country::Australia,
                 [](const CommissionScaleTable& scales) {
                   EXPECT_EQ(Slot(scales, Region::NSW).count, 2);
                   // 750 + 485,000 x 3 % = 14,550: 15,300 x 1.1 = 16,830.
                   EXPECT_NEAR(SalesCommission(Slot(scales, Region::NSW), 500000, Country::Australia), 16830,
                               kTolerance);
                 }},
        // Items behind the count are not evaluated; a NaN there becomes 0.
        LoadCase{"NaNBehindCount", [](CommissionScaleTable& scales) { Slot(scales, Region::Qld).thresholds[5] = kNaN; },
                 Country::Australia,
                 [](const CommissionScaleTable& scales) {
                   EXPECT_EQ(Slot(scales, Region::Qld).count, 2);
                   EXPECT_DOUBLE_EQ(Slot(scales, Region::Qld).thresholds[5], 0);
                 }},
        // A default region outside 0..9 becomes the country's region.
        LoadCase{"DefaultRegionTwelve", [](CommissionScaleTable& scales) { scales.defaultRegion = static_cast<Region>(12); },
                 Country::NewZealand,
                 [](const CommissionScaleTable& scales) { EXPECT_EQ(scales.defaultRegion, Region::NZ); }},
        LoadCase{"DefaultRegionMissing", [](CommissionScaleTable& scales) { scales.defaultRegion = static_cast<Region>(-1); },
                 Country::USA,
                 [](const CommissionScaleTable& scales) { EXPECT_EQ(scales.defaultRegion, Region::Other); }}),
    CaseName());

}  // namespace
}  // namespace vrx
