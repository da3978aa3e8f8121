// The if-sold analysis: selling costs, the capital gain and its tax under each method,
// the equity after the sale and the IRR if sold. The expected figures are worked by
// hand from the inputs named in each case.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "projection/depreciation.h"
#include "projection/projection.h"
#include "projection/returns.h"

namespace vrx {
namespace {

// Table cases show as their names in test listings.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

constexpr double kTol = 0.01;  // currency units, and percentage points for rates

// A property bought for 500,000 that grows 5 % a year; selling costs are the
// solicitor's 0.5 % of the sale value and no commission. No purchase costs, fittings
// or write-offs unless a case adds them.
struct Sale {
  Sale() {
    AnalysisModel& m = *model;
    m.horizonYear = 1;
    m.columnYears = {0, 1, 1, 1, 1, 1};
    m.scalar(ScalarSlot::PurchasePrice) = 500000;
    m.scalar(ScalarSlot::SolicitorSellingPct) = 0.5;
    m.scalar(ScalarSlot::CgtPercent) = 50;
    m.scalar(ScalarSlot::OwnershipShare) = 100;
    m.inv(InvRow::PropertyValue, 0) = 500000;
    for (YearIndex y = 1; y <= kLastYear; ++y) m.inv(InvRow::PropertyValue, y) = 500000 * std::pow(1.05, y);
    // Bought for cash, no loan: the equity is the value.
    m.inv(InvRow::AfterTaxCashFlow, 0) = -500000;
    for (YearIndex y = 0; y <= kLastYear; ++y) m.inv(InvRow::Equity, y) = m.inv(InvRow::PropertyValue, y);
  }
  Context context() {
    Context c{settings, scale, sink, Interactive::No, nullptr};
    c.commission = &noCommission;
    return c;
  }
  SaleDetail sell(YearIndex year) {
    SaleDetail detail;
    SaleAnalysis(*model, context(), year, year, -1, &detail);
    return detail;
  }

  AppSettings settings = DefaultSettingsFor(Country::Australia);
  ActiveTaxScale scale;  // no brackets: no tax unless a case sets some
  RecordingMessageSink sink;
  CommissionScale noCommission;  // one bracket at 0 %
  std::unique_ptr<AnalysisModel> model = std::make_unique<AnalysisModel>();
};

// Income tax of 30 % above 20,000, no levy or offsets.
ActiveTaxScale ThirtyPercentAbove20000() {
  ActiveTaxScale s;
  s.levy = LevyKind::None;
  s.set.count = 2;
  s.set.thresholds[1] = 20000;
  s.set.rates[1] = 30;
  return s;
}

struct CgtCase {
  const char* name;
  void (*setUp)(Sale&);
  Money gain;  // before any discount
  Money tax;
};

class CapitalGainsTaxTable : public ::testing::TestWithParam<CgtCase> {};

TEST_P(CapitalGainsTaxTable, YearOneSale) {
  const CgtCase& c = GetParam();
  Sale s;
  c.setUp(s);
  const SaleDetail d = s.sell(1);
  const AnalysisModel& m = *s.model;
  EXPECT_NEAR(d.capitalGain, c.gain, kTol);
  EXPECT_NEAR(m.sale(SaleRow::CapitalGainsTax, 1), c.tax, kTol);
  // 0.5 % of 525,000.
  EXPECT_NEAR(m.sale(SaleRow::SolicitorFees, 1), 2625, kTol);
  EXPECT_NEAR(m.sale(SaleRow::SellingCosts, 1), 2625, kTol);
  EXPECT_NEAR(m.sale(SaleRow::SellingCostsAndTax, 1), 2625 + c.tax, kTol);
  EXPECT_NEAR(m.sale(SaleRow::EquityAfterSale, 1), 525000 - 2625 - c.tax, kTol);
  // 500,000 paid, the equity after sale received 13 months later.
  const double irr = (std::pow((525000 - 2625 - c.tax) / 500000, 12.0 / 13.0) - 1) * 100;
  EXPECT_NEAR(m.sale(SaleRow::IrrIfSold, 1), irr, kTol);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CapitalGainsTaxTable,
    ::testing::Values(
        // 525,000 - 500,000 - 2,625 = 22,375; half is discounted, the rest taxed at a
        // flat 0.3: 11,187.5 * 0.3 = 3,356.25.
        CgtCase{"DiscountAtFlatRate",
                [](Sale& s) { s.model->scalar(ScalarSlot::FlatTaxRate) = 0.3; }, 22375, 3356.25},
        CgtCase{"NotApplicable",
                [](Sale& s) {
                  s.settings.capitalGainsMethod = 2;
                  s.model->scalar(ScalarSlot::FlatTaxRate) = 0.3;
                },
                22375, 0},
        // The whole gain at 15 %: 22,375 * 0.15.
        CgtCase{"FixedRate",
                [](Sale& s) {
                  s.settings.capitalGainsMethod = 3;
                  s.model->scalar(ScalarSlot::CgtPercent) = 15;
                },
                22375, 3356.25},
        // A super fund in pension phase from year 1 pays nothing on its gains.
        CgtCase{"PensionPhase",
                [](Sale& s) {
                  s.scale = ThirtyPercentAbove20000();
                  s.model->option(OptionSlot::TaxMode) = 1;
                  s.model->option(OptionSlot::TaxScaleSet) = 3;
                  s.model->option(OptionSlot::PensionPhase) = 1;
                  s.model->scalar(ScalarSlot::PensionStartYear) = 1;
                  s.model->scalar(ScalarSlot::PensionThreshold) = 0;
                  s.model->scalar(ScalarSlot::PensionTaxRate) = 15;
                  s.model->income(IncomeRow::TaxableIncome, Person::Investor)[1] = 50000;
                },
                22375, 0},
        // At the margin: income 10,000, the taxable gain 11,187.5 takes it to 21,187.5,
        // of which 1,187.5 is above 20,000: 30 % of it is 356.25.
        CgtCase{"DiscountAtTheMargin",
                [](Sale& s) {
                  s.scale = ThirtyPercentAbove20000();
                  s.model->option(OptionSlot::TaxMode) = 1;
                  s.model->income(IncomeRow::TaxableIncome, Person::Investor)[1] = 10000;
                },
                22375, 356.25},
        // Two owners of half each, 10,000 of income each: each half of the taxable gain
        // (5,593.75) keeps them below 20,000.
        CgtCase{"JointOwnersBelowTheThreshold",
                [](Sale& s) {
                  s.scale = ThirtyPercentAbove20000();
                  s.model->option(OptionSlot::TaxMode) = 2;
                  s.model->scalar(ScalarSlot::OwnershipShare) = 50;
                  s.model->income(IncomeRow::TaxableIncome, Person::Investor)[1] = 10000;
                  s.model->income(IncomeRow::TaxableIncome, Person::Partner)[1] = 10000;
                },
                22375, 0},
        // A building write-off of 10,000 taken off the cost base: the gain is 32,375 and
        // the tax 16,187.5 * 0.3 = 4,856.25.
        CgtCase{"WriteOffReducesCostBase",
                [](Sale& s) {
                  s.model->scalar(ScalarSlot::FlatTaxRate) = 0.3;
                  s.model->inv(InvRow::BuildingWriteOff, 1) = 10000;
                  s.model->option(OptionSlot::BuildingWriteOffReducesCostBase) = 1;
                },
                32375, 4856.25},
        CgtCase{"WriteOffKeptInCostBase",
                [](Sale& s) {
                  s.model->scalar(ScalarSlot::FlatTaxRate) = 0.3;
                  s.model->inv(InvRow::BuildingWriteOff, 1) = 10000;
                },
                22375, 3356.25},
        // Purchase costs of 10,000 and capital holding costs of 2,000 join the cost
        // base: 22,375 - 12,000 = 10,375, taxed 5,187.5 * 0.3 = 1,556.25.
        CgtCase{"PurchaseAndHoldingCostsInCostBase",
                [](Sale& s) {
                  s.model->scalar(ScalarSlot::FlatTaxRate) = 0.3;
                  s.model->inv(InvRow::PurchaseCosts, 0) = 10000;
                  s.model->scalar(ScalarSlot::HoldingCostsCapital) = 2000;
                },
                10375, 1556.25},
        // Losses kept from other income (expenses 5,000 and interest 20,000 against rent
        // of 15,000) are set against the gain: 12,375, taxed 6,187.5 * 0.3 = 1,856.25.
        // The write-off is not taken off the cost base then.
        CgtCase{"QuarantinedLosses",
                [](Sale& s) {
                  s.scale.set.quarantineLosses = 1;
                  s.model->scalar(ScalarSlot::FlatTaxRate) = 0.3;
                  s.model->inv(InvRow::RentalExpenses, 1) = 5000;
                  s.model->inv(InvRow::LoanInterest, 1) = 20000;
                  s.model->inv(InvRow::GrossRent, 1) = 15000;
                  s.model->inv(InvRow::BuildingWriteOff, 1) = 10000;
                  s.model->option(OptionSlot::BuildingWriteOffReducesCostBase) = 1;
                },
                12375, 1856.25}),
    CaseName());

TEST(IfSold, CommissionIsPartOfTheSellingCosts) {
  Sale s;
  s.noCommission.rates[0] = 2;  // 2 % of the whole price
  s.noCommission.gst = 10;      // plus 10 % GST
  s.sell(1);
  // 525,000 * 2 % * 1.1 = 11,550.
  EXPECT_NEAR(s.model->sale(SaleRow::Commission, 1), 11550, kTol);
  EXPECT_NEAR(s.model->sale(SaleRow::SellingCosts, 1), 11550 + 2625, kTol);
}

// The furniture package is depreciated at its effective rate, not at the life that
// ChattelRates holds under effective lives; what leaves the fittings row is the
// furniture's own depreciation, so the fittings bought with the property (none here)
// stay at nothing and the gain is the plain price gain.
TEST(IfSold, FurnitureUnderEffectiveLivesLeavesTheGainAlone) {
  for (const int primeCost : {0, 1}) {
    Sale s;
    AnalysisModel& m = *s.model;
    m.option(OptionSlot::FittingsEffectiveLife) = 1;
    m.option(OptionSlot::FittingsPrimeCost) = static_cast<int16_t>(primeCost);
    m.scalar(ScalarSlot::DvMultiplier) = 200;
    m.chattelRates[0] = 13.333;  // a life in years
    m.chattelValues[0] = 10000;
    m.scalar(ScalarSlot::FurnitureCost) = 10000;
    m.scalar(ScalarSlot::FlatTaxRate) = 0.3;
    DepreciateFittings(m);
    ASSERT_GT(m.inv(InvRow::FittingsDepreciation, 1), 0);
    const SaleDetail d = s.sell(3);
    EXPECT_NEAR(d.fittingsWrittenDownValue, 0, kTol) << "prime cost " << primeCost;
    // 500,000 * 1.05^3 = 578,812.5, less 0.5 % of it (2,894.0625) and the price.
    EXPECT_NEAR(d.capitalGain, 578812.5 - 2894.0625 - 500000, kTol) << "prime cost " << primeCost;
  }
}

TEST(IfSold, FittingsBoughtWithThePropertyAreValuedAtWhatIsLeft) {
  Sale s;
  AnalysisModel& m = *s.model;
  m.scalar(ScalarSlot::FlatTaxRate) = 0.3;
  m.inv(InvRow::FittingsDepreciation, 0) = 20000;  // bought with the property, out of the price
  m.inv(InvRow::FittingsDepreciation, 1) = 4000;
  const SaleDetail d = s.sell(1);
  EXPECT_NEAR(d.fittingsWrittenDownValue, 16000, kTol);
  // 525,000 - 16,000 - 2,625 - (500,000 - 20,000): the depreciation claimed comes back.
  EXPECT_NEAR(d.capitalGain, 26375, kTol);
}

TEST(IfSold, EveryFillStartsFromAClearTable) {
  Sale s;
  AnalysisModel& m = *s.model;
  SaleAnalysis(m, s.context(), 1, 10, -1);
  ASSERT_TRUE(hasValue(m.sale(SaleRow::IrrIfSold, 10)));
  SaleAnalysis(m, s.context(), 5, 5, -1);
  for (YearIndex y = 6; y <= kLastYear; ++y)
    for (const YearSeries& row : m.saleTable) EXPECT_FALSE(hasValue(row[y])) << "year " << y;
  for (YearIndex y = 1; y <= 4; ++y) EXPECT_FALSE(hasValue(m.sale(SaleRow::IrrIfSold, y))) << "year " << y;
  EXPECT_TRUE(hasValue(m.sale(SaleRow::IrrIfSold, 5)));
  EXPECT_TRUE(hasValue(m.sale(SaleRow::EquityAfterSale, 4)));
}

TEST(IfSold, StepsDownFromTheLastYear) {
  Sale s;
  AnalysisModel& m = *s.model;
  SaleAnalysis(m, s.context(), 5, 10, -5);
  EXPECT_TRUE(hasValue(m.sale(SaleRow::IrrIfSold, 10)));
  EXPECT_TRUE(hasValue(m.sale(SaleRow::IrrIfSold, 5)));
  EXPECT_FALSE(hasValue(m.sale(SaleRow::IrrIfSold, 9)));
  EXPECT_FALSE(hasValue(m.sale(SaleRow::IrrIfSold, 4)));
}

TEST(IfSold, RecalculationLeavesNothingOfALongerHorizon) {
  const AppSettings settings = DefaultSettingsFor(Country::Australia);
  ActiveTaxScale scale;
  NullMessageSink sink;
  auto m = std::make_unique<AnalysisModel>();
  NewAnalysis(*m, scale, LoadBuiltInTaxScales(ScaleListFor(settings.country)), settings, CalendarDate{2026, 6, 1},
              sink);
  const Context context{settings, scale, sink, Interactive::No, nullptr};
  m->horizonYear = 10;
  Recalculate(*m, context);
  ASSERT_TRUE(hasValue(m->sale(SaleRow::EquityAfterSale, 10)));
  m->horizonYear = 5;
  m->columnYears[5] = 5;
  Recalculate(*m, context);
  EXPECT_TRUE(hasValue(m->sale(SaleRow::EquityAfterSale, 5)));
  EXPECT_FALSE(hasValue(m->sale(SaleRow::EquityAfterSale, 10)));
  EXPECT_FALSE(hasValue(m->sale(SaleRow::IrrIfSold, 10)));
}

TEST(IfSold, NewZealandPaysNoCapitalGainsTax) {
  const AppSettings settings = DefaultSettingsFor(Country::NewZealand);
  ActiveTaxScale scale;
  NullMessageSink sink;
  auto m = std::make_unique<AnalysisModel>();
  NewAnalysis(*m, scale, LoadBuiltInTaxScales(ScaleListFor(settings.country)), settings, CalendarDate{2026, 6, 1},
              sink);
  const YearIndex n = m->horizon();
  EXPECT_EQ(m->sale(SaleRow::CapitalGainsTax, n), 0);
  EXPECT_NEAR(m->sale(SaleRow::EquityAfterSale, n), m->inv(InvRow::Equity, n) - m->sale(SaleRow::SellingCosts, n),
              kTol);
  EXPECT_GT(m->sale(SaleRow::Commission, n), 0) << "the built-in New Zealand scale charges commission";
}

}  // namespace
}  // namespace vrx
