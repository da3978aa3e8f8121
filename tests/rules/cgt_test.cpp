// Capital gains tax: the method by country and tax set, the capital gain, the tax under
// each method, the settings dialog and the calculator.
//
// Every expected figure is worked out by hand from the built-in tax scales and
// commission scales; the working is in the comment of each case.

#include "rules/cgt.h"

#include <gtest/gtest.h>

#include <memory>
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

ActiveTaxScale Select(ScaleList list, int index) {
  const TaxScaleTable table = LoadBuiltInTaxScales(list);
  ActiveTaxScale active;
  auto model = std::make_unique<AnalysisModel>();
  SelectTaxScale(table, index, active, *model);
  return active;
}

// ---------------------------------------------------------------------------
// The method.

struct MethodCase {
  const char* name;
  Country country;
  int setIndex;
  CgtMethod expected;
};

std::ostream& operator<<(std::ostream& os, const MethodCase& c) { return os << c.name; }

class CapitalGainsMethodTest : public testing::TestWithParam<MethodCase> {};

TEST_P(CapitalGainsMethodTest, FollowsCountryAndSet) {
  const MethodCase& c = GetParam();
  EXPECT_EQ(CapitalGainsMethodFor(c.country, ScaleListFor(c.country), c.setIndex), c.expected);
}

// Choosing a set for an analysis returns the same method.
TEST_P(CapitalGainsMethodTest, SelectTaxScaleReturnsIt) {
  const MethodCase& c = GetParam();
  const TaxScaleTable table = LoadBuiltInTaxScales(ScaleListFor(c.country));
  auto model = std::make_unique<AnalysisModel>();
  model->country = c.country;
  ActiveTaxScale active;
  EXPECT_EQ(SelectTaxScale(table, c.setIndex, active, *model), static_cast<int>(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    CountriesAndSets, CapitalGainsMethodTest,
    testing::Values(
        MethodCase{"AustraliaAustralianSet", Country::Australia, 0, CgtMethod::Discount},
        MethodCase{"AustraliaSuperannuation", Country::Australia, 3, CgtMethod::Discount},
        MethodCase{"AustraliaCompany", Country::Australia, 4, CgtMethod::Discount},
        // The "New Zealand" set carries no capital gains tax wherever it is used.
        MethodCase{"AustraliaNewZealandSet", Country::Australia, 1, CgtMethod::NotApplicable},
        // New Zealand has no general capital gains tax: none under any set, not only
        // under the "New Zealand" one. These used to get the discount method.
        MethodCase{"NewZealandNewZealandSet", Country::NewZealand, 1, CgtMethod::NotApplicable},
        MethodCase{"NewZealandAustralianSet", Country::NewZealand, 0, CgtMethod::NotApplicable},
        MethodCase{"NewZealandOtherScale", Country::NewZealand, 2, CgtMethod::NotApplicable},
        MethodCase{"NewZealandCompany", Country::NewZealand, 4, CgtMethod::NotApplicable},
        MethodCase{"UsaSingle", Country::USA, 0, CgtMethod::FixedRate},
        MethodCase{"UsaCorporation", Country::USA, 5, CgtMethod::FixedRate}),
    CaseName());

TEST(CapitalGainsMethod, InstallationDefaultsAndStoredCodes) {
  EXPECT_EQ(DefaultCapitalGainsMethod(Country::Australia), CgtMethod::Discount);
  EXPECT_EQ(DefaultCapitalGainsMethod(Country::NewZealand), CgtMethod::NotApplicable);
  EXPECT_EQ(DefaultCapitalGainsMethod(Country::USA), CgtMethod::FixedRate);
  EXPECT_EQ(CheckedCapitalGainsMethod(2, Country::Australia), CgtMethod::NotApplicable);
  EXPECT_EQ(CheckedCapitalGainsMethod(0, Country::Australia), CgtMethod::Discount);
  EXPECT_EQ(CheckedCapitalGainsMethod(4, Country::USA), CgtMethod::FixedRate);
  EXPECT_EQ(CheckedCapitalGainsMethod(-1, Country::NewZealand), CgtMethod::NotApplicable);
  EXPECT_EQ(CheckedCgtPercent(3333, 5000), 3333);
  EXPECT_EQ(CheckedCgtPercent(10000, 5000), 10000);
  EXPECT_EQ(CheckedCgtPercent(10001, 5000), 5000);
  EXPECT_EQ(CheckedCgtPercent(-1, 1500), 1500);
}

// ---------------------------------------------------------------------------
// The gain.

TEST(CapitalGain, AcquisitionCostAndWriteBack) {
  CapitalGainInputs in;
  in.purchasePrice = 400000;
  in.purchaseCosts = 20000;
  in.fixturesAndFittings = 30000;
  in.salePrice = 600000;
  in.fittingsWrittenDownValue = 5000;
  in.disposalCosts = 15000;
  in.renovationCosts = 10000;
  in.buildingDepreciationClaims = 40000;
  // Acquisition 400,000 + 20,000 - 30,000 = 390,000;
  // gain 600,000 - 5,000 - 15,000 - 10,000 - 390,000 = 180,000.
  CapitalGainResult result = CapitalGain(in);
  EXPECT_NEAR(result.acquisitionCost, 390000, kTolerance);
  EXPECT_NEAR(result.gain, 180000, kTolerance);
  // With write-back the 40,000 claimed is added back: 220,000.
  in.writeBack = WriteBack::Yes;
  EXPECT_NEAR(CapitalGain(in).gain, 220000, kTolerance);
}

// ---------------------------------------------------------------------------
// The tax.

struct TaxCase {
  const char* name;
  CgtMethod method;
  ScaleList list;
  int set;
  Percent percentage;
  Money gain;
  Money income;
  Money taxableGain;
  Money tax;
};

std::ostream& operator<<(std::ostream& os, const TaxCase& c) { return os << c.name; }

class CapitalGainsTaxTest : public testing::TestWithParam<TaxCase> {};

TEST_P(CapitalGainsTaxTest, MatchesHandCalculation) {
  const TaxCase& c = GetParam();
  const CapitalGainsTaxResult result = CapitalGainsTax(c.method, c.percentage, c.gain, c.income, Select(c.list, c.set));
  EXPECT_NEAR(result.taxableGain, c.taxableGain, kTolerance);
  EXPECT_NEAR(result.tax, c.tax, kTolerance);
}

constexpr auto kAu = ScaleList::AustraliaNewZealand;

INSTANTIATE_TEST_SUITE_P(
    Methods, CapitalGainsTaxTest,
    testing::Values(
        // Income 200,000 already in the top bracket: half of 100,000 is taxed at 45 % plus
        // the 2 % Medicare levy: 50,000 x 47 % = 23,500.
        TaxCase{"DiscountTopBracket", CgtMethod::Discount, kAu, 0, 50, 100000, 200000, 50000, 23500},
        // Income 60,000, gain 20,000, half taxed. Tax at 60,000: 4,288 + 15,000 x 30 % =
        // 8,788, less the offset 325 - 15,000 x 1.5 % = 100, plus the levy 1,200: 9,888.
        // Tax at 70,000: 11,788, no offset left, levy 1,400: 13,188. Difference 3,300.
        TaxCase{"DiscountAcrossOffsetWithdrawal", CgtMethod::Discount, kAu, 0, 50, 20000, 60000, 10000, 3300},
        // A super fund keeps two thirds: 90,000 x 66.67 % = 60,003 taxed at 15 %: 9,000.45.
        TaxCase{"SuperFundDiscount", CgtMethod::Discount, kAu, 3, 33.33, 90000, 100000, 60003, 9000.45},
        // A company has no discount: 40,000 at 25 % = 10,000.
        TaxCase{"CompanyNoDiscount", CgtMethod::Discount, kAu, 4, 0, 40000, 500000, 40000, 10000},
        // The "New Zealand" set carries 100 %: nothing is taxable even under the discount method.
        TaxCase{"NewZealandSetPercentage", CgtMethod::Discount, kAu, 1, 100, 100000, 80000, 0, 0},
        // USA fixed rate: 15 % of the whole gain, whatever the income.
        TaxCase{"FixedRate", CgtMethod::FixedRate, ScaleList::USA, 0, 15, 100000, 80000, 100000, 15000},
        // No capital gains tax, whatever the percentage in force.
        TaxCase{"NotApplicable", CgtMethod::NotApplicable, kAu, 0, 50, 100000, 80000, 0, 0},
        // A loss is never taxed and never gives a credit.
        TaxCase{"LossDiscount", CgtMethod::Discount, kAu, 0, 50, -50000, 80000, 0, 0},
        TaxCase{"LossFixedRate", CgtMethod::FixedRate, ScaleList::USA, 0, 15, -50000, 80000, 0, 0},
        TaxCase{"LossNotApplicable", CgtMethod::NotApplicable, kAu, 0, 50, -50000, 80000, 0, 0}),
    CaseName());

TEST(CapitalGainsTax, DiscountShowsTaxBeforeAndAfter) {
  // The figures of DiscountAcrossOffsetWithdrawal above.
  const CapitalGainsTaxResult result =
      CapitalGainsTax(CgtMethod::Discount, 50, 20000, 60000, Select(ScaleList::AustraliaNewZealand, 0));
  EXPECT_NEAR(result.taxOnIncome, 9888, kTolerance);
  EXPECT_NEAR(result.newTax, 13188, kTolerance);
}

// ---------------------------------------------------------------------------
// The settings dialog.

TEST(CgtSettingsDialog, OpensOnTheSetInUse) {
  const TaxScaleTable table = LoadBuiltInTaxScales(ScaleList::AustraliaNewZealand);
  auto model = std::make_unique<AnalysisModel>();
  model->option(OptionSlot::TaxScaleSet) = 3;  // Superannuation
  model->option(OptionSlot::BuildingWriteOffReducesCostBase) = 1;
  const CgtSettingsDialog dialog = OpenCgtSettingsDialog(table, CgtMethod::Discount, *model);
  EXPECT_FALSE(dialog.notApplicable);
  EXPECT_TRUE(dialog.writeBack);
  EXPECT_DOUBLE_EQ(dialog.rate, 33.33);
  EXPECT_DOUBLE_EQ(model->scalar(ScalarSlot::CgtPercent), 33.33);
  EXPECT_TRUE(OpenCgtSettingsDialog(table, CgtMethod::NotApplicable, *model).notApplicable);
}

TEST(CgtSettingsDialog, ApplyStoresMethodTickAndRate) {
  TaxScaleTable table = LoadBuiltInTaxScales(ScaleList::AustraliaNewZealand);
  auto model = std::make_unique<AnalysisModel>();
  model->option(OptionSlot::TaxScaleSet) = 0;
  CgtMethod method = CgtMethod::Discount;
  CgtSettingsDialog dialog = OpenCgtSettingsDialog(table, method, *model);
  EXPECT_EQ(ApplyCgtSettingsDialog(dialog, Country::Australia, method, table, *model), 0);

  dialog.notApplicable = true;
  dialog.writeBack = true;
  dialog.rate = 0.125;  // 12.5 hundredths: rounded half up to 13
  EXPECT_EQ(ApplyCgtSettingsDialog(dialog, Country::Australia, method, table, *model), 4);
  EXPECT_EQ(method, CgtMethod::NotApplicable);
  EXPECT_EQ(model->option(OptionSlot::BuildingWriteOffReducesCostBase), 1);
  EXPECT_DOUBLE_EQ(model->scalar(ScalarSlot::CgtPercent), 0.125);
  EXPECT_EQ(table.sets[0].cgtPercent, 13);
}

TEST(CgtSettingsDialog, UntickedInTheUsaMeansFixedRate) {
  TaxScaleTable table = LoadBuiltInTaxScales(ScaleList::USA);
  auto model = std::make_unique<AnalysisModel>();
  CgtMethod method = CgtMethod::NotApplicable;
  CgtSettingsDialog dialog = OpenCgtSettingsDialog(table, method, *model);
  EXPECT_DOUBLE_EQ(dialog.rate, 15);
  dialog.notApplicable = false;
  ApplyCgtSettingsDialog(dialog, Country::USA, method, table, *model);
  EXPECT_EQ(method, CgtMethod::FixedRate);
  EXPECT_STREQ(CgtSettingsLabelsFor(Country::USA).rate, "Tax rate:");
  EXPECT_STREQ(CgtSettingsLabelsFor(Country::Australia).rate, "Discount rate:");
}

// ---------------------------------------------------------------------------
// The calculator.

// A sale at the end of year 3: price 400,000 with 20,000 purchase costs and 10,000
// renovations; fittings 30,000 of which 5,000 furniture, depreciated 4,000 a year;
// capital improvements 1,000 and 2,000 in years 1 and 3; building write-off 2,500 a
// year; sold for 500,000 in Queensland; taxable income 80,000, rent 26,000 and
// deductions 30,000 in year 3.
std::unique_ptr<AnalysisModel> SaleInYearThree() {
  auto m = std::make_unique<AnalysisModel>();
  m->country = Country::Australia;
  m->horizonYear = 3;
  m->scalar(ScalarSlot::PurchasePrice) = 400000;
  m->scalar(ScalarSlot::Renovations) = 10000;
  m->scalar(ScalarSlot::FurnitureCost) = 5000;
  m->scalar(ScalarSlot::CgtPercent) = 50;
  m->inv(InvRow::PurchaseCosts, 0) = 20000;
  m->inv(InvRow::FittingsDepreciation, 0) = 30000;
  for (YearIndex y = 1; y <= 3; ++y) {
    m->inv(InvRow::FittingsDepreciation, y) = 4000;
    m->inv(InvRow::BuildingWriteOff, y) = 2500;
  }
  m->inv(InvRow::HoldingCosts, 1) = 1000;
  m->inv(InvRow::HoldingCosts, 3) = 2000;
  m->inv(InvRow::PropertyValue, 3) = 500000;
  m->inv(InvRow::GrossRent, 3) = 26000;
  m->inv(InvRow::TotalDeductions, 3) = 30000;
  m->income(IncomeRow::TaxableIncome)[3] = 80000;
  m->option(OptionSlot::BuildingWriteOffReducesCostBase) = 1;
  return m;
}

const CommissionScale& QldCommission() {
  static const CommissionScaleTable table = BuiltInCommissionScales();
  return table.regions[static_cast<int>(Region::Qld)];
}

TEST(CapitalGainsCalculator, WorksOutTheSaleYear) {
  const auto model = SaleInYearThree();
  const CapitalGainsCalculation calc = CalculateCapitalGainsTax(
      *model, QldCommission(), Select(ScaleList::AustraliaNewZealand, 0), CgtMethod::Discount);
  EXPECT_EQ(calc.saleYear, 3);
  // Fixtures 30,000 - 5,000 = 25,000; acquisition 400,000 + 20,000 - 25,000 = 395,000.
  EXPECT_NEAR(calc.inputs.fixturesAndFittings, 25000, kTolerance);
  EXPECT_NEAR(calc.gain.acquisitionCost, 395000, kTolerance);
  // Written-down value 30,000 - 3 x 4,000 = 18,000.
  EXPECT_NEAR(calc.inputs.fittingsWrittenDownValue, 18000, kTolerance);
  // Commission 14,245 plus 0.5 % of 500,000.
  EXPECT_NEAR(calc.inputs.disposalCosts, 16745, kTolerance);
  EXPECT_NEAR(calc.inputs.renovationCosts, 13000, kTolerance);
  EXPECT_NEAR(calc.inputs.buildingDepreciationClaims, 7500, kTolerance);
  // 500,000 - 18,000 - 16,745 - 13,000 - 395,000 = 57,255, plus 7,500 written back.
  EXPECT_NEAR(calc.gain.gain, 64755, kTolerance);
  // 80,000 + 26,000 - 30,000.
  EXPECT_NEAR(calc.taxableIncome, 76000, kTolerance);
  // Half of 64,755 = 32,377.50 lies within the 30 % bracket above 76,000, plus the 2 %
  // levy and no offset: 32,377.50 x 32 % = 10,360.80.
  EXPECT_NEAR(calc.tax.taxableGain, 32377.5, kTolerance);
  EXPECT_NEAR(calc.tax.tax, 10360.8, kTolerance);
}

TEST(CapitalGainsCalculator, DeductedPurchaseCostsAreNotInTheCostBase) {
  auto model = SaleInYearThree();
  model->option(OptionSlot::PurchaseCostsDeductible) = 1;
  const CapitalGainsCalculation calc = CalculateCapitalGainsTax(
      *model, QldCommission(), Select(ScaleList::AustraliaNewZealand, 0), CgtMethod::Discount);
  // Acquisition 375,000; gain 84,755; half is 42,377.50, still within the 30 % bracket
  // above 76,000 (to 118,377.50): x 32 % = 13,560.80.
  EXPECT_NEAR(calc.gain.acquisitionCost, 375000, kTolerance);
  EXPECT_NEAR(calc.tax.tax, 13560.8, kTolerance);
}

TEST(CapitalGainsCalculator, NoIncomeStandsInAs35000) {
  auto model = SaleInYearThree();
  model->income(IncomeRow::TaxableIncome)[3] = 0;
  const CapitalGainsCalculation calc = CalculateCapitalGainsTax(
      *model, QldCommission(), Select(ScaleList::AustraliaNewZealand, 0), CgtMethod::Discount);
  // 35,000 + 26,000 - 30,000 = 31,000. Tax at 31,000: (31,000 - 18,200) x 16 % = 2,048,
  // less the 700 offset, plus the shaded-in levy (31,000 - 27,222) x 10 % = 377.80:
  // 1,725.80. At 31,000 + 32,377.50 = 63,377.50: 4,288 + 18,377.50 x 30 % = 9,801.25,
  // less the offset 325 - 18,377.50 x 1.5 % = 49.3375, plus the levy 1,267.55:
  // 11,019.4625. Difference 9,293.6625.
  EXPECT_NEAR(calc.taxableIncome, 31000, kTolerance);
  EXPECT_NEAR(calc.tax.tax, 9293.6625, kTolerance);
}

TEST(CapitalGainsCalculator, UsaFixedRate) {
  auto model = SaleInYearThree();
  model->country = Country::USA;
  model->scalar(ScalarSlot::CgtPercent) = 15;
  const CommissionScaleTable table = BuiltInCommissionScales();
  const CapitalGainsCalculation calc = CalculateCapitalGainsTax(
      *model, table.regions[static_cast<int>(Region::Other)], Select(ScaleList::USA, 0), CgtMethod::FixedRate);
  // Disposal 6 % of 500,000 = 30,000 plus 2,500; gain 500,000 - 18,000 - 32,500 -
  // 13,000 - 395,000 = 41,500, plus 7,500 recaptured: 49,000 at 15 % = 7,350.
  EXPECT_NEAR(calc.gain.gain, 49000, kTolerance);
  EXPECT_NEAR(calc.tax.tax, 7350, kTolerance);
  EXPECT_STREQ(CapitalGainsCalculatorCaption(Country::USA), "Capital Gains Tax Calculator -Fixed Rate");
}

}  // namespace
}  // namespace vrx
