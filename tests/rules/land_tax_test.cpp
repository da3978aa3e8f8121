// Land tax: the built-in scales of the ten regions with their exemptions, the
// Metropolitan Region Improvement Tax, the calculator, the scale editor and the checks
// on scales loaded from the settings file.
//
// Every expected figure is worked out by hand on the published scale; the working is
// in the comment of each case.

#include "rules/land_tax.h"

#include <gtest/gtest.h>

#include <limits>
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

constexpr int Code(Region r) { return static_cast<int>(r); }

// ---------------------------------------------------------------------------
// The tax.

struct LandTaxCase {
  const char* name;
  Region region;
  Money value;
  Money expected;
};

std::ostream& operator<<(std::ostream& os, const LandTaxCase& c) { return os << c.name; }

class LandTaxTest : public testing::TestWithParam<LandTaxCase> {};

TEST_P(LandTaxTest, MatchesHandCalculation) {
  const LandTaxCase& c = GetParam();
  const LandTaxScaleTable table = BuiltInLandTaxScales();
  RecordingMessageSink messages;
  EXPECT_NEAR(LandTax(table, Code(c.region), c.value, messages), c.expected, kTolerance);
  EXPECT_TRUE(messages.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(
    BuiltInScales, LandTaxTest,
    testing::Values(
        // One twelfth of a percent of 600,000 = 500.
        LandTaxCase{"QldAtExemption", Region::Qld, 600000, 500},
        // 500 + 400,000 x 1 % = 4,500.
        LandTaxCase{"Qld1m", Region::Qld, 1000000, 4500},
        // 4,500 + 1,000,000 x 1.65 % = 21,000.
        LandTaxCase{"Qld2m", Region::Qld, 2000000, 21000},
        LandTaxCase{"QldBelowExemption", Region::Qld, 599999, 0},
        // 100 % of the first 100 dollars = 100, then 0 % to 1,075,000.
        LandTaxCase{"NswAtExemption", Region::NSW, 1075000, 100},
        // 100 + 1,000,000 x 1.6 % = 16,100.
        LandTaxCase{"Nsw2075k", Region::NSW, 2075000, 16100},
        LandTaxCase{"NswBelowExemption", Region::NSW, 1074999, 0},
        // 1 % of 50,000 = 500.
        LandTaxCase{"VicAtExemption", Region::Vic, 50000, 500},
        // 500 + 0 % to 99,999 + one dollar at 47,500 % = 475: 975.
        LandTaxCase{"Vic100k", Region::Vic, 100000, 975},
        // 975 + 0 % to 299,999 + one dollar at 37,500 % = 375: 1,350.
        LandTaxCase{"Vic300k", Region::Vic, 300000, 1350},
        // 1,350 + 300,000 x 0.3 % = 900 + 400,000 x 0.6 % = 2,400: 4,650.
        LandTaxCase{"Vic1m", Region::Vic, 1000000, 4650},
        LandTaxCase{"VicBelowExemption", Region::Vic, 49999, 0},
        // 0 % to 833,000, then 167,000 x 0.5 % = 835.
        LandTaxCase{"Sa1m", Region::SA, 1000000, 835},
        // 0.1 % of 300,000 = 300, 0 % to 420,000, 580,000 x 0.25 % = 1,450: 1,750.
        LandTaxCase{"Wa1m", Region::WA, 1000000, 1750},
        // 125,000 x 0.04 % = 50 + 375,000 x 0.45 % = 1,687.50: 1,737.50.
        LandTaxCase{"Tas500k", Region::Tas, 500000, 1737.5},
        // One dollar at 169,300 % = 1,693; 149,999 x 0.54 % = 809.9946; 125,000 x 0.64 %
        // = 800; 225,000 x 1.24 % = 2,790: 6,092.9946.
        LandTaxCase{"Act500k", Region::ACT, 500000, 6092.9946},
        LandTaxCase{"NtNone", Region::NT, 5000000, 0},
        LandTaxCase{"NewZealandNone", Region::NZ, 5000000, 0},
        LandTaxCase{"OtherNone", Region::Other, 5000000, 0},
        LandTaxCase{"ZeroValue", Region::ACT, 0, 0}),
    CaseName());

TEST(LandTax, RegionOutOfRangeIsReportedAndPaysNothing) {
  const LandTaxScaleTable table = BuiltInLandTaxScales();
  for (const int region : {-1, 10, 32767}) {
    RecordingMessageSink messages;
    EXPECT_EQ(LandTax(table, region, 2000000, messages), 0) << region;
    ASSERT_EQ(messages.entries.size(), 1u) << region;
    EXPECT_EQ(messages.entries[0].text, "State index out of range");
  }
}

TEST(LandTax, MetropolitanRegionImprovementTax) {
  const LandTaxScaleTable table = BuiltInLandTaxScales();
  // 0.14 % of the value above the 300,001 exemption: 699,999 x 0.14 % = 979.9986.
  EXPECT_NEAR(MetropolitanRegionImprovementTax(table, 1000000), 979.9986, kTolerance);
  EXPECT_NEAR(MetropolitanRegionImprovementTax(table, 300000), 0, kTolerance);
}

// ---------------------------------------------------------------------------
// The calculator.

TEST(LandTaxCalculator, SingleTaxIsTheShareOfTheTotal) {
  const LandTaxScaleTable table = BuiltInLandTaxScales();
  RecordingMessageSink messages;
  LandTaxCalculator calc = OpenLandTaxCalculator(table, messages);
  EXPECT_EQ(calc.region, Code(Region::NSW));
  ChangeLandTaxTotal(calc, table, 2075000, messages);
  ChangeLandTaxSingle(calc, table, 1037500, messages);
  // 16,100 on the total; half of the land value carries half of it.
  EXPECT_NEAR(calc.totalTax, 16100, kTolerance);
  EXPECT_NEAR(calc.singleTax, 8050, kTolerance);
}

TEST(LandTaxCalculator, TotalAndSingleKeepTheirOrder) {
  const LandTaxScaleTable table = BuiltInLandTaxScales();
  RecordingMessageSink messages;
  LandTaxCalculator calc = OpenLandTaxCalculator(table, messages);
  ChooseLandTaxRegion(calc, table, Code(Region::Vic), messages);
  ChangeLandTaxSingle(calc, table, 300000, messages);
  // The total follows a larger single value: both 300,000, the whole 1,350 falls on it.
  EXPECT_DOUBLE_EQ(calc.totalValue, 300000);
  EXPECT_NEAR(calc.singleTax, 1350, kTolerance);
  ChangeLandTaxTotal(calc, table, 100000, messages);
  // A smaller total takes the single value down with it.
  EXPECT_DOUBLE_EQ(calc.singleValue, 100000);
  EXPECT_NEAR(calc.totalTax, 975, kTolerance);
  EXPECT_NEAR(calc.singleTax, 975, kTolerance);
}

TEST(LandTaxCalculator, NoTotalMeansNoSingleTax) {
  const LandTaxScaleTable table = BuiltInLandTaxScales();
  RecordingMessageSink messages;
  LandTaxCalculator calc = OpenLandTaxCalculator(table, messages);
  ChangeLandTaxTotal(calc, table, 0, messages);
  EXPECT_EQ(calc.totalTax, 0);
  EXPECT_EQ(calc.singleTax, 0);
}

TEST(LandTaxCalculator, ActTaxesEachPropertyByItself) {
  const LandTaxScaleTable table = BuiltInLandTaxScales();
  RecordingMessageSink messages;
  LandTaxCalculator calc = OpenLandTaxCalculator(table, messages);
  ChooseLandTaxRegion(calc, table, Code(Region::ACT), messages);
  ChangeLandTaxTotal(calc, table, 1000000, messages);
  ChangeLandTaxSingle(calc, table, 500000, messages);
  // The single property pays the 6,092.9946 of its own value, not half the tax on the total.
  EXPECT_NEAR(calc.singleTax, 6092.9946, kTolerance);
}

TEST(LandTaxCalculator, WesternAustraliaAddsTheMritWhenTicked) {
  const LandTaxScaleTable table = BuiltInLandTaxScales();
  RecordingMessageSink messages;
  LandTaxCalculator calc = OpenLandTaxCalculator(table, messages);
  ChooseLandTaxRegion(calc, table, Code(Region::WA), messages);
  ChangeLandTaxTotal(calc, table, 1000000, messages);
  EXPECT_NEAR(calc.totalTax, 1750, kTolerance);
  ChangeLandTaxMrit(calc, table, true, messages);
  // 300 + 1,450 + 0.14 % of 699,999.
  EXPECT_NEAR(calc.totalTax, 2729.9986, kTolerance);
  // The tick means nothing outside Western Australia.
  ChooseLandTaxRegion(calc, table, Code(Region::SA), messages);
  EXPECT_NEAR(calc.totalTax, 835, kTolerance);
}

TEST(LandTaxCalculator, NamesAndAddresses) {
  EXPECT_STREQ(RegionFullName(Region::ACT), "Australian Capital Territory");
  EXPECT_STREQ(RegionFullName(Region::Other), "");
  EXPECT_STREQ(StateRevenueOfficeAddress(Region::Other), "");
  EXPECT_STRNE(StateRevenueOfficeAddress(Region::Qld), "");
}

// ---------------------------------------------------------------------------
// The scale editor.

TEST(LandTaxScaleEditor, AddModifyRemove) {
  LandTaxScaleTable table = BuiltInLandTaxScales();
  RecordingMessageSink messages;
  // Tasmania: 0.04 % to 125,000, 0.45 % to 500,000, 1.5 % above.
  LandTaxScaleEditor editor = OpenLandTaxScaleEditor(table, Code(Region::Tas));

  EXPECT_FALSE(ModifyLandTaxItem(editor, ScaleItem{1, 1, 0}, messages));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, "Select an Item to modify");

  // With nothing selected an item goes after the last: 2 % above 1,000,000.
  ASSERT_TRUE(AddLandTaxItem(editor, ScaleItem{1000000, 2.0, 0}));
  EXPECT_EQ(editor.entry.count, 4);
  EXPECT_EQ(editor.selected, 3);
  // Inserted before the selected item: 1.0 % above 800,000.
  ASSERT_TRUE(AddLandTaxItem(editor, ScaleItem{800000, 1.0, 0}));
  EXPECT_DOUBLE_EQ(editor.entry.thresholds[3], 800000);
  EXPECT_DOUBLE_EQ(editor.entry.thresholds[4], 1000000);
  // The 1.0 % item goes again.
  ASSERT_TRUE(RemoveLandTaxItem(editor));
  EXPECT_EQ(editor.entry.count, 4);

  EXPECT_GT(StoreLandTaxScale(editor, table), 0);
  // 50 + 375,000 x 0.45 % = 1,687.50 + 500,000 x 1.5 % = 7,500 + 200,000 x 2 % = 4,000:
  // 13,237.50 on 1,200,000.
  EXPECT_NEAR(LandTax(table, Code(Region::Tas), 1200000, messages), 13237.5, kTolerance);
}

TEST(LandTaxScaleEditor, KeepsBetweenOneAndTenItems) {
  LandTaxScaleTable table = BuiltInLandTaxScales();
  LandTaxScaleEditor nt = OpenLandTaxScaleEditor(table, Code(Region::NT));
  nt.selected = 0;
  EXPECT_FALSE(RemoveLandTaxItem(nt));  // its only item
  EXPECT_EQ(nt.entry.count, 1);

  LandTaxScaleEditor vic = OpenLandTaxScaleEditor(table, Code(Region::Vic));
  EXPECT_FALSE(AddLandTaxItem(vic, ScaleItem{5000000, 3.0, 0}));  // it has ten
  EXPECT_EQ(vic.entry.count, 10);
}

// An item modified out of order would leave thresholds that fold back; OK ends the
// scale at the item before it, which becomes the open top bracket.
TEST(LandTaxScaleEditor, OkEndsTheScaleWhereThresholdsStopAscending) {
  LandTaxScaleTable table = BuiltInLandTaxScales();
  RecordingMessageSink messages;
  LandTaxScaleEditor editor = OpenLandTaxScaleEditor(table, Code(Region::Tas));
  editor.selected = 1;
  ASSERT_TRUE(ModifyLandTaxItem(editor, ScaleItem{600000, 0.45, 0}, messages));  // now 0, 600,000, 500,000
  StoreLandTaxScale(editor, table);
  const LandTaxScale& tas = table.regions[Code(Region::Tas)];
  EXPECT_EQ(tas.count, 2);
  EXPECT_DOUBLE_EQ(tas.thresholds[2], 0);
  EXPECT_DOUBLE_EQ(tas.rates[2], 0);
  // 600,000 x 0.04 % = 240 + 100,000 x 0.45 % = 450: 690 on 700,000.
  EXPECT_NEAR(LandTax(table, Code(Region::Tas), 700000, messages), 690, kTolerance);
}

TEST(LandTaxScaleEditor, ExemptionAndMritRate) {
  LandTaxScaleTable table = BuiltInLandTaxScales();
  LandTaxScaleEditor wa = OpenLandTaxScaleEditor(table, Code(Region::WA));
  EXPECT_TRUE(LandTaxEditorShowsMrit(wa.region));
  EXPECT_EQ(StoreLandTaxScale(wa, table), 0);
  wa.entry.exemption = 400000;
  wa.mritRate = 0.2;
  EXPECT_EQ(StoreLandTaxScale(wa, table), 2);
  EXPECT_DOUBLE_EQ(table.mritRate, 0.2);

  // Only Western Australia's editor stores the rate.
  LandTaxScaleEditor qld = OpenLandTaxScaleEditor(table, Code(Region::Qld));
  EXPECT_FALSE(LandTaxEditorShowsMrit(qld.region));
  qld.mritRate = 5;
  EXPECT_EQ(StoreLandTaxScale(qld, table), 0);
  EXPECT_DOUBLE_EQ(table.mritRate, 0.2);
}

// ---------------------------------------------------------------------------
// Scales loaded from the settings file.

TEST(CheckLoadedLandTaxScales, ASoundTableIsKept) {
  LandTaxScaleTable table = BuiltInLandTaxScales();
  EXPECT_EQ(CheckLoadedLandTaxScales(table), 0);
  EXPECT_EQ(table, BuiltInLandTaxScales());
}

TEST(CheckLoadedLandTaxScales, FallsBackToBuiltInFigures) {
  const LandTaxScaleTable builtIn = BuiltInLandTaxScales();
  LandTaxScaleTable table = builtIn;
  // A scale must keep at least one item: a count of 0 (a block the reader could not
  // read) and one of 11 both bring the built-in scale back.
  table.regions[Code(Region::NSW)].count = 0;
  table.regions[Code(Region::Vic)].count = 11;
  table.regions[Code(Region::SA)].thresholds[1] = kNaN;
  table.regions[Code(Region::Qld)].exemption = kNaN;
  table.mritRate = kNaN;
  table.lastRegion = 42;
  EXPECT_EQ(CheckLoadedLandTaxScales(table), 6);
  EXPECT_EQ(table, builtIn);

  RecordingMessageSink messages;
  EXPECT_NEAR(LandTax(table, Code(Region::NSW), 2075000, messages), 16100, kTolerance);
  EXPECT_NEAR(LandTax(table, Code(Region::Qld), 599999, messages), 0, kTolerance);
}

TEST(CheckLoadedLandTaxScales, TrimsThresholdsThatFoldBack) {
  LandTaxScaleTable table = BuiltInLandTaxScales();
  table.regions[Code(Region::Tas)].thresholds[2] = 100000;  // below 125,000
  EXPECT_EQ(CheckLoadedLandTaxScales(table), 1);
  EXPECT_EQ(table.regions[Code(Region::Tas)].count, 2);
}

}  // namespace
}  // namespace vrx
