// Stamp duty, transfer of title fees and purchase costs: the built-in scales and fee
// rules of each region, recognising a document's scale, the change of region, the
// checked loading of the settings figures, and the purchase-cost dialogs and the
// scale editor without their windows.
//
// Every expected figure was worked out by hand from the published built-in scales and
// fee parameters; the working is in the comment of each case.

#include "rules/duty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vrx {
namespace {

constexpr double kTolerance = 1e-6;

struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& param) const {
    return param.param.name;
  }
};

// ---------------------------------------------------------------------------
// Stamp duty on the built-in scale of each region.

struct DutyCase {
  const char* name;
  Region region;
  Money amount;
  Money expected;
};

std::ostream& operator<<(std::ostream& os, const DutyCase& c) { return os << c.name; }

class BuiltInStampDutyTest : public testing::TestWithParam<DutyCase> {};

TEST_P(BuiltInStampDutyTest, MatchesHandCalculation) {
  const DutyCase& c = GetParam();
  EXPECT_NEAR(StampDuty(BuiltInStampDutyScale(c.region), c.amount), c.expected, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, BuiltInStampDutyTest,
    testing::Values(
        // Qld: 0 % to 5,000; 1.5 % to 75,000; 3.5 % to 540,000; 4.5 % to 1,000,000; 5.75 % above.
        DutyCase{"QldZero", Region::Qld, 0, 0},
        DutyCase{"QldNegativeAmount", Region::Qld, -1000, 0},
        DutyCase{"QldTopOfFreeBand", Region::Qld, 5000, 0},
        // 70,000 x 1.5 % = 1,050.
        DutyCase{"Qld75000", Region::Qld, 75000, 1050},
        // 1,050 + 465,000 x 3.5 % = 1,050 + 16,275 = 17,325.
        DutyCase{"Qld540000", Region::Qld, 540000, 17325},
        // 17,325 + 460,000 x 4.5 % = 17,325 + 20,700 = 38,025.
        DutyCase{"Qld1000000", Region::Qld, 1000000, 38025},
        // 38,025 + 200,000 x 5.75 % = 38,025 + 11,500 = 49,525.
        DutyCase{"Qld1200000", Region::Qld, 1200000, 49525},
        // 17,325 + 210,000 x 4.5 % = 17,325 + 9,450 = 26,775.
        DutyCase{"Qld750000", Region::Qld, 750000, 26775},
        // NSW, exactly on the scale: 17,000 x 1.25 % = 212.50; + 20,000 x 1.5 % = 512.50;
        // + 62,000 x 1.75 % = 1,597.50; + 273,000 x 3.5 % = 11,152.50; + 128,000 x 4.5 %
        // = 16,912.50.
        DutyCase{"Nsw500000", Region::NSW, 500000, 16912.5},
        // 11,152.50 + 868,000 x 4.5 % = 50,212.50; + 2,481,000 x 5.5 % = 186,667.50;
        // + 279,000 x 7 % = 206,197.50.
        DutyCase{"Nsw4000000", Region::NSW, 4000000, 206197.5},
        // Vic: 25,000 x 1.4 % = 350; + 75,000 x 2.4 % = 2,150.
        DutyCase{"Vic100000", Region::Vic, 100000, 2150},
        // Inside the flat band from 960,000: 5.5 % of the whole 1,000,000.
        DutyCase{"Vic1000000", Region::Vic, 1000000, 55000},
        // 2,000,000 is the top of the flat band: 5.5 % of it = 110,000.
        DutyCase{"Vic2000000", Region::Vic, 2000000, 110000},
        // Passing the flat band restarts at its flat amount 110,000: + 500,000 x 6.5 %.
        DutyCase{"Vic2500000", Region::Vic, 2500000, 142500},
        // SA: 120 + 360 + 600 + 1,750 + 4,000 + 2,125 + 2,375 (to 300,000) = 11,330;
        // + 100,000 x 5 % = 16,330.
        DutyCase{"Sa400000", Region::SA, 400000, 16330},
        // WA: 120,000 x 1.9 % = 2,280; + 30,000 x 2.85 % = 3,135; + 210,000 x 3.8 %
        // = 11,115; + 140,000 x 4.75 % = 17,765.
        DutyCase{"Wa500000", Region::WA, 500000, 17765},
        // NT straight-line bands: 200,000 x 2.81429 % = 5,628.58; + 50,000 x 4.45715 %
        // = 7,857.155; + 50,000 x 5.11429 % = 10,414.30.
        DutyCase{"Nt300000", Region::NT, 300000, 10414.3},
        // In the flat band from 525,000: 4.95 % of the whole 600,000.
        DutyCase{"Nt600000", Region::NT, 600000, 29700},
        // Above 4,999,999: 5.95 % of the whole 5,000,000.
        DutyCase{"Nt5000000", Region::NT, 5000000, 297500},
        // Tas: 3,000 x 1.666667 % = 50.00001; + 385 + 1,125 + 4,375 + 7,000 (to 375,000)
        // = 12,935.00001; + 25,000 x 4.25 % = 13,997.50001.
        DutyCase{"Tas400000", Region::Tas, 400000, 13997.50001},
        // ACT: 2,400 + 2,200 + 6,800 (to 500,000) = 11,400; + 100,000 x 4.32 % = 15,720.
        DutyCase{"Act600000", Region::ACT, 600000, 15720},
        // Above 1,455,000: 4.54 % of the whole 1,500,000.
        DutyCase{"Act1500000", Region::ACT, 1500000, 68100},
        // No stamp duty in New Zealand, nor on the "Other" region's empty scale.
        DutyCase{"NewZealand", Region::NZ, 1000000, 0},
        DutyCase{"Other", Region::Other, 1000000, 0}),
    CaseName());

TEST(StampDuty, AmountThatIsNotANumberPaysNothing) {
  EXPECT_EQ(StampDuty(BuiltInStampDutyScale(Region::Qld), std::numeric_limits<double>::quiet_NaN()), 0.0);
  EXPECT_EQ(StampDuty(BuiltInStampDutyScale(Region::Qld), std::numeric_limits<double>::infinity()), 0.0);
}

TEST(StampDuty, BaseAmountStartsTheFirstBracket) {
  // Base 500, 2 % from 10,000: 500 + 40,000 x 2 % = 1,300.
  StampDutyScale scale;
  scale.thresholds[0] = 10000;
  scale.rates[0] = 2;
  scale.base = 500;
  EXPECT_NEAR(StampDuty(scale, 50000), 1300, kTolerance);
}

// ---------------------------------------------------------------------------
// Transfer of title fees on the built-in parameters.

struct FeeCase {
  const char* name;
  Region region;
  Money amount;
  Money expected;
};

std::ostream& operator<<(std::ostream& os, const FeeCase& c) { return os << c.name; }

class BuiltInTransferFeeTest : public testing::TestWithParam<FeeCase> {};

TEST_P(BuiltInTransferFeeTest, MatchesHandCalculation) {
  const FeeCase& c = GetParam();
  EXPECT_NEAR(TransferFee(LoadBuiltInPurchaseFees(), c.region, c.amount), c.expected, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, BuiltInTransferFeeTest,
    testing::Values(
        // Qld: 238.14 to 180,000, then 44.71 for each started 10,000 above it.
        FeeCase{"QldAtBase", Region::Qld, 180000, 238.14},
        // One dollar above starts a band: 238.14 + 44.71 = 282.85.
        FeeCase{"QldOneAbove", Region::Qld, 180001, 282.85},
        FeeCase{"QldOneFullBand", Region::Qld, 190000, 282.85},
        // 190,000.0000001 is 190,000.00 to the cent: still one band, 282.85, not 327.56.
        FeeCase{"QldHairAboveBandIsTheBand", Region::Qld, 190000.0000001, 282.85},
        // A cent above the band starts the second: 238.14 + 2 x 44.71 = 327.56.
        FeeCase{"QldCentAboveBand", Region::Qld, 190000.01, 327.56},
        // 570,000 above the base is 57 bands: 238.14 + 57 x 44.71 = 2,786.61.
        FeeCase{"Qld750000", Region::Qld, 750000, 2786.61},
        FeeCase{"NswFlat", Region::NSW, 750000, 175.70},
        // Vic: 111.80 + 2.34 per whole 1,000: 111.80 + 500 x 2.34 = 1,281.80.
        FeeCase{"Vic500000", Region::Vic, 500000, 1281.80},
        // 999.999999 is 1,000.00 to the cent: one whole 1,000, 111.80 + 2.34 = 114.14.
        FeeCase{"VicHairBelowThousandIsTheThousand", Region::Vic, 999.999999, 114.14},
        // 111.80 + 5,000 x 2.34 = 11,811.80, capped at 3,621.
        FeeCase{"VicCapped", Region::Vic, 5000000, 3621},
        // SA: 198 to 5,000; 221 above; 243 above 20,000; 342 above 40,000 and to 50,000;
        // then 342 + 102 for each started 10,000 above 50,000.
        FeeCase{"SaFirstBand", Region::SA, 5000, 198},
        FeeCase{"SaSecondBand", Region::SA, 5000.01, 221},
        FeeCase{"SaThirdBand", Region::SA, 20000.5, 243},
        FeeCase{"SaFourthBand", Region::SA, 45000, 342},
        FeeCase{"SaTopOfFourthBand", Region::SA, 50000, 342},
        FeeCase{"SaOneAboveFourthBand", Region::SA, 50001, 444},
        // 350,000 above 50,000 is 35 bands: 342 + 35 x 102 = 3,912.
        FeeCase{"Sa400000", Region::SA, 400000, 3912},
        // WA: 216.6 to 85,000; 226.6 above; 246.6 above 120,000 and to 200,000; then
        // 246.6 + 20 for each started 100,000 above 200,000.
        FeeCase{"WaFirstBand", Region::WA, 85000, 216.6},
        FeeCase{"WaSecondBand", Region::WA, 100000, 226.6},
        FeeCase{"WaThirdBand", Region::WA, 150000, 246.6},
        FeeCase{"WaTopOfThirdBand", Region::WA, 200000, 246.6},
        // 550,000 above 200,000 starts 6 bands: 246.6 + 6 x 20 = 366.6.
        FeeCase{"Wa750000", Region::WA, 750000, 366.6},
        FeeCase{"NtFlat", Region::NT, 750000, 176},
        FeeCase{"TasFlat", Region::Tas, 750000, 250.21},
        FeeCase{"ActFlat", Region::ACT, 750000, 479},
        FeeCase{"NewZealandFlat", Region::NZ, 750000, 90},
        FeeCase{"Other", Region::Other, 750000, 192},
        FeeCase{"CodeOutsideTheRegions", static_cast<Region>(12), 750000, 192}),
    CaseName());

TEST(TransferFee, AmountThatIsNotANumberIsChargedAsNothing) {
  // Qld on 0: the base fee.
  EXPECT_NEAR(TransferFee(LoadBuiltInPurchaseFees(), Region::Qld, std::numeric_limits<double>::quiet_NaN()), 238.14,
              kTolerance);
}

TEST(TransferFee, ZeroDivisorInATableMadeElsewhereUsesTheBuiltInDivisor) {
  PurchaseFeeTable fees = LoadBuiltInPurchaseFees();
  fees.transfer[static_cast<size_t>(Region::Qld)][2] = 0;
  // One band of the built-in 10,000: 282.85, not infinity.
  EXPECT_NEAR(TransferFee(fees, Region::Qld, 190000), 282.85, kTolerance);
}

TEST(MortgageRegistrationFee, BuiltInFeesAndNoneForOther) {
  const PurchaseFeeTable fees = LoadBuiltInPurchaseFees();
  const Money expected[] = {238.14, 175.70, 135.80, 198.00, 216.60, 176.00, 163.30, 178.00, 90.00};
  for (int code = 0; code < kFeeRegionCount; ++code) {
    Money fee = -1;
    ASSERT_TRUE(MortgageRegistrationFee(fees, static_cast<Region>(code), fee)) << code;
    EXPECT_NEAR(fee, expected[code], kTolerance) << code;
  }
  Money fee = -1;
  EXPECT_FALSE(MortgageRegistrationFee(fees, Region::Other, fee));
  EXPECT_EQ(fee, -1);
}

TEST(DutiableAmount, PriceUnlessDutyIsOnTheDutiableValue) {
  AnalysisModel m;
  m.scalar(ScalarSlot::PurchasePrice) = 750000;
  m.scalar(ScalarSlot::DutiableValue) = 375000;
  EXPECT_EQ(DutiableAmount(m), 750000);
  m.option(OptionSlot::DutyOnDutiableValue) = 1;
  EXPECT_EQ(DutiableAmount(m), 375000);
}

// ---------------------------------------------------------------------------
// Recognising the region of a document's scale.

TEST(FindActiveRegion, FindsTheRegionOfAnUnchangedScale) {
  StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  const StampDutyScaleTable before = table;
  EXPECT_EQ(FindActiveRegion(table, BuiltInStampDutyScale(Region::Vic), Region::Qld), Region::Vic);
  EXPECT_EQ(table.scales, before.scales);
}

TEST(FindActiveRegion, ToleratesDifferencesUpToOneCent) {
  StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  StampDutyScale active = BuiltInStampDutyScale(Region::WA);
  active.thresholds[2] += 0.009;
  active.rates[1] -= 0.009;
  EXPECT_EQ(FindActiveRegion(table, active, Region::Qld), Region::WA);
}

TEST(FindActiveRegion, TriesTheRememberedRegionFirst) {
  // New Zealand and "Other" both hold one empty item: the remembered one wins, else
  // the lower code.
  StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  const StampDutyScale none = BuiltInStampDutyScale(Region::NZ);
  EXPECT_EQ(FindActiveRegion(table, none, Region::Other), Region::Other);
  EXPECT_EQ(FindActiveRegion(table, none, Region::Qld), Region::NZ);
}

TEST(FindActiveRegion, UnknownScaleBecomesOther) {
  StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  StampDutyScale active = BuiltInStampDutyScale(Region::Qld);
  active.rates[4] = 6.0;  // a changed top rate
  EXPECT_EQ(FindActiveRegion(table, active, Region::Qld), Region::Other);
  EXPECT_EQ(table.scale(Region::Other), active);
  // A different flag or count is a different scale too.
  active = BuiltInStampDutyScale(Region::Vic);
  active.flat[3] = 0;
  EXPECT_EQ(FindActiveRegion(table, active, Region::Vic), Region::Other);
}

TEST(SelectRegionScale, CopiesTheRegionsScale) {
  const StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  ActiveStampDutyScale active;
  ASSERT_TRUE(SelectRegionScale(table, Region::NT, active));
  EXPECT_EQ(active, BuiltInStampDutyScale(Region::NT));
  EXPECT_FALSE(SelectRegionScale(table, static_cast<Region>(-1), active));
  EXPECT_EQ(active, BuiltInStampDutyScale(Region::NT));
}

TEST(ResetStampDutyScales, RestoresScalesAndKeepsTheDefaultRegion) {
  StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  table.defaultRegion = Region::Tas;
  table.scale(Region::Qld).rates[1] = 2;
  ResetStampDutyScales(table);
  EXPECT_EQ(table.scale(Region::Qld), BuiltInStampDutyScale(Region::Qld));
  EXPECT_EQ(table.defaultRegion, Region::Tas);
}

// ---------------------------------------------------------------------------
// The change of region after the duty scales were edited.

AnalysisModel QldAnalysis() {
  AnalysisModel m;
  m.region = Region::Qld;
  m.scalar(ScalarSlot::FirstMortgageRegistration) = 238.14;
  m.scalar(ScalarSlot::SecondMortgageRegistration) = 238.14;
  m.option(OptionSlot::TransferFeeEntered) = 1;
  return m;
}

TEST(ApplyRegionChange, AutomaticDutyTakesTheNewRegionsRegistrationFee) {
  AnalysisModel m = QldAnalysis();
  EXPECT_TRUE(ApplyRegionChange(m, Region::Qld, Region::NSW, LoadBuiltInPurchaseFees()));
  EXPECT_EQ(m.region, Region::NSW);
  EXPECT_NEAR(m.scalar(ScalarSlot::FirstMortgageRegistration), 175.70, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::SecondMortgageRegistration), 175.70, kTolerance);
  EXPECT_EQ(m.option(OptionSlot::TransferFeeEntered), 0);
}

TEST(ApplyRegionChange, OtherKeepsTheRegistrationFees) {
  AnalysisModel m = QldAnalysis();
  EXPECT_TRUE(ApplyRegionChange(m, Region::Qld, Region::Other, LoadBuiltInPurchaseFees()));
  EXPECT_EQ(m.region, Region::Other);
  EXPECT_NEAR(m.scalar(ScalarSlot::FirstMortgageRegistration), 238.14, kTolerance);
  EXPECT_EQ(m.option(OptionSlot::TransferFeeEntered), 0);
}

TEST(ApplyRegionChange, DutyEnteredByHandKeepsFeesAndEnteredFee) {
  AnalysisModel m = QldAnalysis();
  m.option(OptionSlot::StampDutyEntered) = 1;
  EXPECT_TRUE(ApplyRegionChange(m, Region::Qld, Region::Vic, LoadBuiltInPurchaseFees()));  // the region changed
  EXPECT_EQ(m.region, Region::Vic);
  EXPECT_NEAR(m.scalar(ScalarSlot::FirstMortgageRegistration), 238.14, kTolerance);
  EXPECT_EQ(m.option(OptionSlot::TransferFeeEntered), 1);
}

TEST(ApplyRegionChange, SameRegionChangesNothing) {
  AnalysisModel m = QldAnalysis();
  const AnalysisModel before = m;
  EXPECT_FALSE(ApplyRegionChange(m, Region::Qld, Region::Qld, LoadBuiltInPurchaseFees()));
  EXPECT_EQ(m, before);
}

// ---------------------------------------------------------------------------
// Checked loading of the settings figures.

TEST(LoadDutySettings, StoredBuiltInsLoadUnchanged) {
  StampDutyScaleTable table;
  PurchaseFeeTable fees;
  StampDutyScaleTable builtIn = LoadBuiltInStampDutyScales();
  builtIn.defaultRegion = Region::SA;
  const DutySettingsReport report =
      LoadDutySettings(StoreDutySettings(builtIn, LoadBuiltInPurchaseFees()), Region::Qld, table, fees);
  EXPECT_TRUE(report.clean());
  EXPECT_EQ(table.scales, builtIn.scales);
  EXPECT_EQ(table.defaultRegion, Region::SA);
  EXPECT_EQ(fees, LoadBuiltInPurchaseFees());
}

TEST(LoadDutySettings, KeepsTheUsersOwnSoundFigures) {
  StampDutyScaleTable own = LoadBuiltInStampDutyScales();
  own.scale(Region::Qld).rates[4] = 6.0;
  PurchaseFeeTable ownFees = LoadBuiltInPurchaseFees();
  ownFees.transfer[static_cast<size_t>(Region::NSW)][0] = 200;
  ownFees.mortgageRegistration[2] = 140;
  StampDutyScaleTable table;
  PurchaseFeeTable fees;
  EXPECT_TRUE(LoadDutySettings(StoreDutySettings(own, ownFees), Region::Qld, table, fees).clean());
  EXPECT_EQ(table.scale(Region::Qld), own.scale(Region::Qld));
  EXPECT_EQ(fees, ownFees);
}

TEST(LoadDutySettings, ZeroOrNanDivisorFallsBackToTheBuiltInFigure) {
  PurchaseFeeTable damaged = LoadBuiltInPurchaseFees();
  damaged.transfer[static_cast<size_t>(Region::Qld)][2] = 0;                                          // divisor
  damaged.transfer[static_cast<size_t>(Region::SA)][9] = -10000;                                      // divisor
  damaged.transfer[static_cast<size_t>(Region::WA)][7] = std::numeric_limits<double>::quiet_NaN();  // divisor
  damaged.transfer[static_cast<size_t>(Region::Qld)][1] = std::numeric_limits<double>::infinity();
  StampDutyScaleTable table;
  PurchaseFeeTable fees;
  const DutySettingsReport report =
      LoadDutySettings(StoreDutySettings(LoadBuiltInStampDutyScales(), damaged), Region::Qld, table, fees);
  EXPECT_EQ(report.feeFiguresReplaced, 4);
  EXPECT_EQ(fees, LoadBuiltInPurchaseFees());
  // The built-in rules again: 282.85 (Qld, one band), 3,912 (SA, 35 bands),
  // 366.6 (WA, 6 bands).
  EXPECT_NEAR(TransferFee(fees, Region::Qld, 190000), 282.85, kTolerance);
  EXPECT_NEAR(TransferFee(fees, Region::SA, 400000), 3912, kTolerance);
  EXPECT_NEAR(TransferFee(fees, Region::WA, 750000), 366.6, kTolerance);
}

TEST(LoadDutySettings, MissingFeeBlocksFallBackToTheBuiltInFigures) {
  StoredDutySettings stored = StoreDutySettings(LoadBuiltInStampDutyScales(), LoadBuiltInPurchaseFees());
  stored.transfer = {};
  stored.mortgageRegistration = {};
  StampDutyScaleTable table;
  PurchaseFeeTable fees;
  const DutySettingsReport report = LoadDutySettings(stored, Region::Qld, table, fees);
  EXPECT_FALSE(report.clean());
  EXPECT_EQ(fees, LoadBuiltInPurchaseFees());
  // A zero cap would make every Victorian fee 0; the built-in cap of 3,621 holds.
  EXPECT_NEAR(TransferFee(fees, Region::Vic, 5000000), 3621, kTolerance);
}

TEST(LoadDutySettings, UnusableScalesAreReplacedAndCodesRangeChecked) {
  StoredDutySettings stored = StoreDutySettings(LoadBuiltInStampDutyScales(), LoadBuiltInPurchaseFees());
  stored.defaultRegion = 12;
  stored.counts[0] = 0;
  stored.counts[1] = 11;
  stored.rates[2][1] = std::numeric_limits<double>::quiet_NaN();
  stored.thresholds[3][9] = std::numeric_limits<double>::infinity();  // behind SA's nine items
  StampDutyScaleTable table;
  PurchaseFeeTable fees;
  const DutySettingsReport report = LoadDutySettings(stored, Region::Vic, table, fees);
  EXPECT_TRUE(report.defaultRegionReplaced);
  EXPECT_EQ(table.defaultRegion, Region::Vic);
  EXPECT_TRUE(report.scaleReplaced[0]);
  EXPECT_TRUE(report.scaleReplaced[1]);
  EXPECT_TRUE(report.scaleReplaced[2]);
  EXPECT_FALSE(report.scaleReplaced[3]);
  EXPECT_EQ(table.scale(Region::Qld), BuiltInStampDutyScale(Region::Qld));
  EXPECT_EQ(table.scale(Region::NSW), BuiltInStampDutyScale(Region::NSW));
  EXPECT_EQ(table.scale(Region::Vic), BuiltInStampDutyScale(Region::Vic));
  // The figure behind SA's items is never evaluated: the scale stays, with it zeroed.
  EXPECT_EQ(table.scale(Region::SA), BuiltInStampDutyScale(Region::SA));

  stored.defaultRegion = -1;
  EXPECT_TRUE(LoadDutySettings(stored, Region::Vic, table, fees).defaultRegionReplaced);
  stored.defaultRegion = 9;
  EXPECT_FALSE(LoadDutySettings(stored, Region::Vic, table, fees).defaultRegionReplaced);
  EXPECT_EQ(table.defaultRegion, Region::Other);
}

TEST(LoadDutySettings, ScaleEndsWhereItsThresholdsStopAscending) {
  // A Qld scale left behind by an editor that did not clear later rows: 0, 5,000,
  // 600,000, 540,000, 1,000,000. It ends with the 600,000 item as its open top.
  StampDutyScaleTable left = LoadBuiltInStampDutyScales();
  left.scale(Region::Qld).thresholds[2] = 600000;
  left.scale(Region::Qld).thresholds[3] = 540000;
  StampDutyScaleTable table;
  PurchaseFeeTable fees;
  const DutySettingsReport report =
      LoadDutySettings(StoreDutySettings(left, LoadBuiltInPurchaseFees()), Region::Qld, table, fees);
  EXPECT_TRUE(report.scaleTrimmed[0]);
  EXPECT_EQ(table.scale(Region::Qld).count, 3);
  // 595,000 x 1.5 % = 8,925; + 400,000 x 3.5 % = 22,925.
  EXPECT_NEAR(StampDuty(table.scale(Region::Qld), 1000000), 22925, kTolerance);
}

TEST(CheckStampDutyScale, DocumentScaleOutcomes) {
  StampDutyScale sound = BuiltInStampDutyScale(Region::Qld);
  EXPECT_EQ(CheckStampDutyScale(sound), ScaleCheck::Sound);

  StampDutyScale noItems = sound;
  noItems.count = 0;
  EXPECT_EQ(CheckStampDutyScale(noItems), ScaleCheck::Unusable);

  StampDutyScale badBase = sound;
  badBase.base = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(CheckStampDutyScale(badBase), ScaleCheck::Unusable);

  StampDutyScale rubbishBehind = sound;
  rubbishBehind.rates[7] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(CheckStampDutyScale(rubbishBehind), ScaleCheck::Sound);
  EXPECT_EQ(rubbishBehind.rates[7], 0);

  StampDutyScale repeated = sound;
  repeated.thresholds[3] = 75000;  // equal to the one before: not ascending
  EXPECT_EQ(CheckStampDutyScale(repeated), ScaleCheck::Trimmed);
  EXPECT_EQ(repeated.count, 3);
}

// ---------------------------------------------------------------------------
// The stamp duty scale editor.

TEST(StampDutyScaleDialog, LoadsTheRegionsRows) {
  const StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  StampDutyScaleDialog dialog;
  LoadScaleDialogRegion(dialog, table, Region::Qld);
  const std::array<Money, 10> from = {1, 5001, 75001, 540001, 1000001, 0, 0, 0, 0, 0};
  const std::array<Money, 10> to = {5000, 75000, 540000, 1000000, 0, 0, 0, 0, 0, 0};
  const std::array<Percent, 10> rate = {0, 1.5, 3.5, 4.5, 5.75, 0, 0, 0, 0, 0};
  EXPECT_EQ(dialog.from, from);
  EXPECT_EQ(dialog.to, to);
  EXPECT_EQ(dialog.rate, rate);
  EXPECT_TRUE(dialog.isDefault);
  LoadScaleDialogRegion(dialog, table, Region::Vic);
  EXPECT_TRUE(dialog.flat[3]);
  EXPECT_FALSE(dialog.isDefault);
}

TEST(StampDutyScaleDialog, AscendingToStartsTheNextRow) {
  StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  StampDutyScaleDialog dialog;
  LoadScaleDialogRegion(dialog, table, Region::Qld);
  dialog.to[1] = 80000;
  ChangeScaleDialogTo(dialog, 1);
  EXPECT_EQ(dialog.from[2], 80001);
  EXPECT_EQ(dialog.rate[2], 3.5);
}

TEST(StampDutyScaleDialog, ToNotAboveTheLowerBoundEndsTheScaleThere) {
  StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  StampDutyScaleDialog dialog;
  LoadScaleDialogRegion(dialog, table, Region::Qld);
  dialog.to[1] = 4000;  // not above the previous row's 5,000
  ChangeScaleDialogTo(dialog, 1);
  EXPECT_EQ(dialog.to[1], 0);
  for (int i = 2; i < kMaxScaleItems; ++i) {
    EXPECT_EQ(dialog.from[i], 0) << i;
    EXPECT_EQ(dialog.to[i], 0) << i;
    EXPECT_EQ(dialog.rate[i], 0) << i;
  }
  ActiveStampDutyScale active;
  ApplyScaleDialog(dialog, table, active);
  EXPECT_EQ(table.scale(Region::Qld).count, 2);
  // 0 % to 5,000, then 1.5 % open-ended: 95,000 x 1.5 % = 1,425.
  EXPECT_NEAR(StampDuty(active, 100000), 1425, kTolerance);
}

TEST(StampDutyScaleDialog, OkEndsTheScaleAtALaterRowThatNoLongerAscends) {
  // Raising row 1's To above row 2's To used to leave 600,000 followed by 540,000.
  StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  StampDutyScaleDialog dialog;
  LoadScaleDialogRegion(dialog, table, Region::Qld);
  dialog.to[1] = 600000;
  ChangeScaleDialogTo(dialog, 1);
  EXPECT_EQ(dialog.from[2], 600001);
  ActiveStampDutyScale active;
  ApplyScaleDialog(dialog, table, active);
  const StampDutyScale& qld = table.scale(Region::Qld);
  ASSERT_EQ(qld.count, 3);
  EXPECT_EQ(qld.thresholds[1], 5000);
  EXPECT_EQ(qld.thresholds[2], 600000);
  for (int i = 1; i < qld.count; ++i) EXPECT_GT(qld.thresholds[i], qld.thresholds[i - 1]);
  // 595,000 x 1.5 % = 8,925; + 400,000 x 3.5 % = 22,925.
  EXPECT_NEAR(StampDuty(active, 1000000), 22925, kTolerance);
}

TEST(StampDutyScaleDialog, OkEndsTheScaleAtAToTypedWithoutItsChange) {
  // The window reads every edit again at OK; a To changed that way never went
  // through the change rule. Row 2's 70,000 is not above row 1's 75,000.
  StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  StampDutyScaleDialog dialog;
  LoadScaleDialogRegion(dialog, table, Region::Qld);
  dialog.to[2] = 70000;
  ActiveStampDutyScale active;
  ApplyScaleDialog(dialog, table, active);
  const StampDutyScale& qld = table.scale(Region::Qld);
  ASSERT_EQ(qld.count, 3);
  EXPECT_EQ(qld.thresholds[2], 75000);
  // 1,050 + 925,000 x 3.5 % = 33,425.
  EXPECT_NEAR(StampDuty(active, 1000000), 33425, kTolerance);
}

TEST(StampDutyScaleDialog, OkStoresRatesFlagsDefaultAndSelectsTheScale) {
  StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  StampDutyScaleDialog dialog;
  LoadScaleDialogRegion(dialog, table, Region::WA);
  ActiveStampDutyScale active;
  EXPECT_EQ(ApplyScaleDialog(dialog, table, active), 0);  // nothing changed
  EXPECT_EQ(active, BuiltInStampDutyScale(Region::WA));

  // A sixth bracket: 6 % flat from 1,000,000; WA becomes the default region.
  dialog.to[4] = 1000000;
  ChangeScaleDialogTo(dialog, 4);
  dialog.rate[5] = 6;
  dialog.flat[5] = true;
  dialog.isDefault = true;
  // threshold, rate, flag, count and default region.
  EXPECT_EQ(ApplyScaleDialog(dialog, table, active), 5);
  EXPECT_EQ(table.scale(Region::WA).count, 6);
  EXPECT_EQ(table.defaultRegion, Region::WA);
  // 6 % of the whole 1,200,000 = 72,000.
  EXPECT_NEAR(StampDuty(active, 1200000), 72000, kTolerance);
}

// ---------------------------------------------------------------------------
// The Purchase Costs dialog.

// A Qld purchase at 750,000 as a recalculation leaves it: duty 26,775, fee 2,786.61,
// conveyancing 3,750, no other costs, total 33,311.61.
AnalysisModel QldPurchase() {
  AnalysisModel m;
  m.region = Region::Qld;
  m.scalar(ScalarSlot::PurchasePrice) = 750000;
  m.scalar(ScalarSlot::DutiableValue) = 375000;
  m.scalar(ScalarSlot::Conveyancing) = 3750;
  m.scalar(ScalarSlot::StampDuty) = 26775;
  m.scalar(ScalarSlot::TransferFee) = 2786.61;
  m.inv(InvRow::PurchaseCosts, 0) = 33311.61;
  m.name(NameSlot::ConveyancingLabel) = "Conveyancing costs";
  return m;
}

struct PurchaseCostsFixture : testing::Test {
  void change(PurchaseCostsField field) {
    ChangePurchaseCostsDialog(dialog, field, BuiltInStampDutyScale(Region::Qld), fees, Region::Qld);
  }
  AnalysisModel model = QldPurchase();
  PurchaseFeeTable fees = LoadBuiltInPurchaseFees();
  PurchaseCostsDialog dialog = InitPurchaseCostsDialog(model);
};

TEST_F(PurchaseCostsFixture, StartsFromTheModel) {
  EXPECT_TRUE(dialog.automaticDuty);
  EXPECT_FALSE(dialog.transferFeeEntered);
  EXPECT_EQ(dialog.dutiableAmount, 750000);
  EXPECT_NEAR(dialog.total, 33311.61, kTolerance);
  // Nothing typed: OK writes nothing.
  EXPECT_EQ(ApplyPurchaseCostsDialog(dialog, model), 0);
}

TEST_F(PurchaseCostsFixture, OtherCostsAddToTheTotal) {
  dialog.otherCosts = 1000;
  change(PurchaseCostsField::OtherCosts);
  // 26,775 + 3,750 + 1,000 + 2,786.61.
  EXPECT_NEAR(dialog.total, 34311.61, kTolerance);
}

TEST_F(PurchaseCostsFixture, TypedStampDutyTurnsTheAutomaticDutyOff) {
  dialog.stampDuty = 20000;
  change(PurchaseCostsField::StampDuty);
  EXPECT_FALSE(dialog.automaticDuty);
  // 20,000 + 3,750 + 2,786.61.
  EXPECT_NEAR(dialog.total, 26536.61, kTolerance);
  EXPECT_EQ(ApplyPurchaseCostsDialog(dialog, model), 3);  // duty, total, option 1
  EXPECT_EQ(model.option(OptionSlot::StampDutyEntered), 1);
  EXPECT_NEAR(model.inv(InvRow::PurchaseCosts, 0), 26536.61, kTolerance);
}

TEST_F(PurchaseCostsFixture, TypedFeeStaysUntilTheAutomaticDutyIsTickedAgain) {
  dialog.transferFee = 500;
  change(PurchaseCostsField::TransferFee);
  EXPECT_TRUE(dialog.transferFeeEntered);
  // 26,775 + 3,750 + 500.
  EXPECT_NEAR(dialog.total, 31025, kTolerance);

  dialog.automaticDuty = false;
  change(PurchaseCostsField::AutomaticDuty);
  EXPECT_TRUE(dialog.transferFeeEntered);
  dialog.automaticDuty = true;
  change(PurchaseCostsField::AutomaticDuty);
  EXPECT_FALSE(dialog.transferFeeEntered);
  EXPECT_NEAR(dialog.transferFee, 2786.61, kTolerance);
}

TEST_F(PurchaseCostsFixture, DutyOnTheDutiableValue) {
  model.option(OptionSlot::DutyOnDutiableValue) = 1;
  dialog = InitPurchaseCostsDialog(model);
  change(PurchaseCostsField::None);
  // 1,050 + 300,000 x 3.5 % = 11,550; fee 238.14 + 20 x 44.71 = 1,132.34.
  EXPECT_NEAR(dialog.stampDuty, 11550, kTolerance);
  EXPECT_NEAR(dialog.transferFee, 1132.34, kTolerance);
}

TEST_F(PurchaseCostsFixture, OkWritesTheOtherCostsIntoTheCaseOfTheProperty) {
  dialog.otherCosts = 1000;
  dialog.revenueCost = true;
  change(PurchaseCostsField::OtherCosts);
  dialog.conveyancingDescription = "Solicitor";
  AnalysisModel nras = model;
  nras.option(OptionSlot::Nras) = 1;

  // Other costs (139 and 292), total, option 2, description.
  EXPECT_EQ(ApplyPurchaseCostsDialog(dialog, model), 5);
  EXPECT_EQ(model.scalar(ScalarSlot::OtherPurchaseCostsMarket), 1000);
  EXPECT_EQ(model.scalar(ScalarSlot::OtherPurchaseCostsNras), 0);
  EXPECT_EQ(model.option(OptionSlot::PurchaseCostsDeductible), 1);
  EXPECT_EQ(model.name(NameSlot::ConveyancingLabel), "Solicitor");

  ApplyPurchaseCostsDialog(dialog, nras);
  EXPECT_EQ(nras.scalar(ScalarSlot::OtherPurchaseCostsNras), 1000);
  EXPECT_EQ(nras.scalar(ScalarSlot::OtherPurchaseCostsMarket), 0);
}

// ---------------------------------------------------------------------------
// House-and-land package and the stamp duty calculator.

TEST(HouseAndLandDialog, DutyOnTheChosenAmount) {
  AnalysisModel m = QldPurchase();
  const StampDutyScale& qld = BuiltInStampDutyScale(Region::Qld);
  HouseAndLandDialog dialog = InitHouseAndLandDialog(m, qld);
  EXPECT_EQ(dialog.totalPrice, 750000);
  EXPECT_NEAR(dialog.stampDuty, 26775, kTolerance);

  dialog.land = 300000;
  dialog.building = 420000;
  dialog.other = 30000;
  dialog.duty = HouseAndLandDuty::LandOnly;
  ChangeHouseAndLandDialog(dialog, m, qld);
  EXPECT_EQ(dialog.totalPrice, 750000);
  // 1,050 + 225,000 x 3.5 % = 8,925.
  EXPECT_NEAR(dialog.stampDuty, 8925, kTolerance);

  dialog.duty = HouseAndLandDuty::Manual;
  m.scalar(ScalarSlot::StampDuty) = 12345;
  ChangeHouseAndLandDialog(dialog, m, qld);
  EXPECT_EQ(dialog.stampDuty, 12345);
}

TEST(StampDutyCalculator, PriceAndRenovationsOnTheScaleInForce) {
  AnalysisModel m = QldPurchase();
  m.scalar(ScalarSlot::PurchasePrice) = 500000;
  m.scalar(ScalarSlot::Renovations) = 40000;
  const StampDutyScale& qld = BuiltInStampDutyScale(Region::Qld);
  StampDutyCalculator calculator = InitStampDutyCalculator(m, qld, Region::Qld);
  EXPECT_EQ(calculator.amount, 540000);
  EXPECT_NEAR(calculator.duty, 17325, kTolerance);
  EXPECT_STREQ(calculator.regionName, "Qld");
  calculator.amount = 75000;
  ChangeStampDutyCalculator(calculator, qld);
  EXPECT_NEAR(calculator.duty, 1050, kTolerance);
}

TEST(RegionDialogLabel, LabelsOfTheTenRegions) {
  EXPECT_STREQ(RegionDialogLabel(Region::NSW), "N.S.W.");
  EXPECT_STREQ(RegionDialogLabel(Region::NZ), "N.Z.");
  EXPECT_STREQ(RegionDialogLabel(Region::Other), "Other");
  EXPECT_STREQ(RegionDialogLabel(static_cast<Region>(10)), "");
}

}  // namespace
}  // namespace vrx
