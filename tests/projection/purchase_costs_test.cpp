// The purchase-cost step of the recalculation: stamp duty and the transfer fee of
// the analysis's region on the dutiable amount (unless entered), and the total of
// the purchase costs. Every analysis is a new one at the default price of 750,000
// with conveyancing at 0.5 % of it (3,750) and no other costs; the expected figures
// were worked out by hand on the published scales and fee rules.

#include <gtest/gtest.h>

#include <string>

#include "projection/projection.h"
#include "rules/duty.h"

namespace vrx {
namespace {

constexpr double kTol = 1e-6;

struct NewPurchase {
  NewPurchase(Country country, Region region) : settings(DefaultSettingsFor(country)) {
    settings.region = region;
    table = LoadBuiltInTaxScales(ScaleListFor(country));
    NewAnalysis(model, scale, table, settings, CalendarDate{2026, 6, 1}, sink);
  }
  void recalculate(DutyRules duty = {}) {
    Context context{settings, scale, sink, Interactive::No, nullptr};
    context.duty = duty;
    Recalculate(model, context);
  }
  Money duty() const { return model.scalar(ScalarSlot::StampDuty); }
  Money fee() const { return model.scalar(ScalarSlot::TransferFee); }
  Money total() const { return model.inv(InvRow::PurchaseCosts, 0); }

  AppSettings settings;
  TaxScaleTable table;
  ActiveTaxScale scale;
  NullMessageSink sink;
  AnalysisModel model;
};

struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& param) const {
    return param.param.name;
  }
};

struct RegionCase {
  const char* name;
  Country country;
  Region region;
  Money duty;
  Money fee;
  Money total;
  Money deductibleInYear1;
};

std::ostream& operator<<(std::ostream& os, const RegionCase& c) { return os << c.name; }

class NewAnalysisPurchaseCostsTest : public testing::TestWithParam<RegionCase> {};

TEST_P(NewAnalysisPurchaseCostsTest, DutyFeeAndTotalOfTheRegion) {
  const RegionCase& c = GetParam();
  const NewPurchase p(c.country, c.region);
  EXPECT_NEAR(p.duty(), c.duty, kTol);
  EXPECT_NEAR(p.fee(), c.fee, kTol);
  EXPECT_NEAR(p.total(), c.total, kTol);
  EXPECT_NEAR(p.model.inv(InvRow::PurchaseCosts, 1), c.deductibleInYear1, kTol);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, NewAnalysisPurchaseCostsTest,
    testing::Values(
        // Qld duty 1,050 + 16,275 + 210,000 x 4.5 % = 26,775; fee 238.14 + 57 x 44.71
        // = 2,786.61; total 26,775 + 3,750 + 2,786.61 = 33,311.61.
        RegionCase{"Qld", Country::Australia, Region::Qld, 26775, 2786.61, 33311.61, 0},
        // NSW duty 11,152.50 to 372,000 + 378,000 x 4.5 % = 28,162.50; fee 175.70;
        // total 28,162.50 + 3,750 + 175.70 = 32,088.20.
        RegionCase{"Nsw", Country::Australia, Region::NSW, 28162.5, 175.70, 32088.2, 0},
        // Vic duty 350 + 2,520 + 620,000 x 6 % = 40,070; fee 111.80 + 750 x 2.34
        // = 1,866.80; total 40,070 + 3,750 + 1,866.80 = 45,686.80.
        RegionCase{"Vic", Country::Australia, Region::Vic, 40070, 1866.8, 45686.8, 0},
        // ACT duty 11,400 to 500,000 + 250,000 x 4.32 % = 22,200; fee 479; total
        // 26,429, deducted in year 1 because a new ACT analysis treats it as revenue.
        RegionCase{"Act", Country::Australia, Region::ACT, 22200, 479, 26429, 26429},
        // New Zealand: no duty, fee 90; total 3,840.
        RegionCase{"NewZealand", Country::NewZealand, Region::NZ, 0, 90, 3840, 0},
        // USA: duty and fee are entered as nothing; the conveyancing (escrow) alone.
        RegionCase{"Usa", Country::USA, Region::Other, 0, 0, 3750, 0}),
    CaseName());

TEST(PurchaseCosts, DutyAndFeeOnTheDutiableValue) {
  NewPurchase p(Country::Australia, Region::Qld);
  p.model.option(OptionSlot::DutyOnDutiableValue) = 1;
  p.recalculate();
  // On the dutiable value 375,000 (price less the 50 % building share): duty 1,050 +
  // 300,000 x 3.5 % = 11,550; fee 238.14 + 20 x 44.71 = 1,132.34; total 16,432.34.
  EXPECT_NEAR(p.duty(), 11550, kTol);
  EXPECT_NEAR(p.fee(), 1132.34, kTol);
  EXPECT_NEAR(p.total(), 16432.34, kTol);
}

TEST(PurchaseCosts, EnteredDutyAndFeeStay) {
  NewPurchase p(Country::Australia, Region::Qld);
  p.model.option(OptionSlot::StampDutyEntered) = 1;
  p.model.scalar(ScalarSlot::StampDuty) = 12345;
  p.recalculate();
  // 12,345 + 3,750 + the computed fee 2,786.61.
  EXPECT_NEAR(p.total(), 18881.61, kTol);

  p.model.option(OptionSlot::StampDutyEntered) = 0;
  p.model.option(OptionSlot::TransferFeeEntered) = 1;
  p.model.scalar(ScalarSlot::TransferFee) = 500;
  p.recalculate();
  // 26,775 + 3,750 + 500.
  EXPECT_NEAR(p.total(), 31025, kTol);
}

TEST(PurchaseCosts, DutyFollowsTheDocumentsScaleAndTheInstallationsFees) {
  NewPurchase p(Country::Australia, Region::Qld);
  StampDutyScale ownScale;  // 2 % of the whole price
  ownScale.rates[0] = 2;
  ownScale.flat[0] = 1;
  PurchaseFeeTable ownFees = LoadBuiltInPurchaseFees();
  ownFees.transfer[static_cast<size_t>(Region::Qld)][0] = 300;
  p.recalculate(DutyRules{&ownScale, &ownFees});
  // 2 % of 750,000 = 15,000; fee 300 + 57 x 44.71 = 2,848.47; total 21,598.47.
  EXPECT_NEAR(p.duty(), 15000, kTol);
  EXPECT_NEAR(p.fee(), 2848.47, kTol);
  EXPECT_NEAR(p.total(), 21598.47, kTol);
}

TEST(PurchaseCosts, RegionChangeMovesFeesAndDuty) {
  NewPurchase p(Country::Australia, Region::Qld);
  ASSERT_NEAR(p.model.scalar(ScalarSlot::FirstMortgageRegistration), 238.14, kTol);
  // The scale editor selected NSW: the document's scale is now NSW's.
  StampDutyScaleTable table = LoadBuiltInStampDutyScales();
  ActiveStampDutyScale active;
  ASSERT_TRUE(SelectRegionScale(table, Region::NSW, active));
  const Region found = FindActiveRegion(table, active, Region::Qld);
  const PurchaseFeeTable fees = LoadBuiltInPurchaseFees();
  ASSERT_TRUE(ApplyRegionChange(p.model, Region::Qld, found, fees));
  p.recalculate(DutyRules{&active, &fees});
  EXPECT_NEAR(p.model.scalar(ScalarSlot::FirstMortgageRegistration), 175.70, kTol);
  EXPECT_NEAR(p.model.scalar(ScalarSlot::SecondMortgageRegistration), 175.70, kTol);
  // As the NSW case above: 28,162.50 + 3,750 + 175.70.
  EXPECT_NEAR(p.total(), 32088.2, kTol);
}

}  // namespace
}  // namespace vrx
