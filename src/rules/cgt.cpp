/*
 * Decides the capital gains method from the country, scale list and tax set, and vets the method
 * codes and percentages read from the settings file. It also computes a sale's capital gain and
 * the tax on it. CalculateCapitalGainsTax collects the inputs from the analysis for the horizon
 * year, then passes them through CapitalGain and CapitalGainsTax. OpenCgtSettingsDialog copies the
 * active set's percentage into the CgtPercent slot, and ApplyCgtSettingsDialog compares the dialog
 * against that slot before writing it back to the slot and the set. Apply returns the number of
 * values it changed.
 */
#include "rules/cgt.h"

#include <algorithm>
#include <cmath>

#include "model/settings.h"
#include "rules/scale_checks.h"

namespace vrx {

namespace {

// The "New Zealand" set of the Australia/New Zealand list.
constexpr int kNewZealandSet = 1;

// Largest capital gains percentage a set can carry, in hundredths of a percent: a
// discount of more than the whole gain, or a rate above 100 %, means nothing.
constexpr int32_t kMaxCgtHundredths = 10000;

// The calculator's disposal costs besides the commission: a solicitor's fee of 0.5 %
// of the sale price.
constexpr Percent kCalculatorSolicitorPct = 0.5;

// The investor's taxable income the calculator assumes when the analysis has none:
// without an income the gain would be taxed from the bottom of the scale.
constexpr Money kStandInTaxableIncome = 35000;
// An income that is not above this, including NaN because of the negated test, counts as missing.
constexpr Money kNoIncome = 0.0001;


// A damaged set option outside 0..kTaxScaleSets-1 reads set 0 instead of indexing past the table.
int SetIndexInRange(int index) { return index >= 0 && index < kTaxScaleSets ? index : 0; }

}  // namespace

// The checks run in order: a New Zealand analysis never has CGT, the USA list is always
// fixed-rate, and set 1 of any other list has none.
CgtMethod CapitalGainsMethodFor(Country country, ScaleList list, int setIndex) {
  if (country == Country::NewZealand) return CgtMethod::NotApplicable;
  if (list == ScaleList::USA) return CgtMethod::FixedRate;
  if (setIndex == kNewZealandSet) return CgtMethod::NotApplicable;
  return CgtMethod::Discount;
}

CgtMethod DefaultCapitalGainsMethod(Country country) {
  // Uses the country's own scale list and its default tax set.
  return CapitalGainsMethodFor(country, ScaleListFor(country), DefaultSettingsFor(country).defaultTaxSet);
}

CgtMethod CheckedCapitalGainsMethod(int32_t stored, Country country) {
  // Any code other than the three enum values falls back to the country's default method.
  switch (stored) {
    case static_cast<int32_t>(CgtMethod::Discount):
    case static_cast<int32_t>(CgtMethod::NotApplicable):
    case static_cast<int32_t>(CgtMethod::FixedRate):
      return static_cast<CgtMethod>(stored);
    default:
      return DefaultCapitalGainsMethod(country);
  }
}

int32_t CheckedCgtPercent(int32_t stored, int32_t builtIn) {
  // 5000 (50 %) is kept; -1 or 10001 becomes builtIn.
  return stored >= 0 && stored <= kMaxCgtHundredths ? stored : builtIn;
}

Percent CapitalGainsPercentOfSet(const TaxScaleTable& table, int setIndex) {
  // Sets store hundredths of a percent, so 5000 reads as 50.0.
  return table.sets[SetIndexInRange(setIndex)].cgtPercent / 100.0;
}

CapitalGainResult CapitalGain(const CapitalGainInputs& in) {
  CapitalGainResult result;
  // Example: 400,000 + 20,000 - 10,000 gives an acquisition cost of 410,000; a sale at 600,000
  // less 4,000 of fittings, 15,000 of disposal costs and no renovations gives a gain of 171,000.
  result.acquisitionCost = in.purchasePrice + in.purchaseCosts - in.fixturesAndFittings;
  result.gain = in.salePrice - in.fittingsWrittenDownValue - in.disposalCosts - in.renovationCosts -
                result.acquisitionCost;
  if (in.writeBack == WriteBack::Yes) result.gain += in.buildingDepreciationClaims;
  return result;
}

CapitalGainsTaxResult CapitalGainsTax(CgtMethod method, Percent percentage, Money gain, Money taxableIncome,
                                      const ActiveTaxScale& scale) {
  CapitalGainsTaxResult result;
  switch (method) {
    case CgtMethod::NotApplicable:
      break;
    case CgtMethod::FixedRate:
      // A loss clamps to a taxable gain of 0, so it never gives a credit.
      result.taxableGain = std::max(0.0, gain);
      result.tax = result.taxableGain * percentage / 100;
      break;
    case CgtMethod::Discount:
      // A 171,000 gain at a 50 % discount gives 85,500 taxable; the tax is the scale tax with that
      // amount added minus the tax without it, so every bracket the gain crosses is charged.
      result.taxableGain = std::max(0.0, gain * (100 - percentage) / 100);
      result.taxOnIncome = TaxAndMarginalRate(scale, taxableIncome).tax;
      result.newTax = TaxAndMarginalRate(scale, taxableIncome + result.taxableGain).tax;
      result.tax = result.newTax - result.taxOnIncome;
      break;
  }
  return result;
}

// ---------------------------------------------------------------------------
// The Capital Gains Tax Settings dialog.

CgtSettingsLabels CgtSettingsLabelsFor(Country country) {
  if (country == Country::USA) {
    return {"Capital Gains Tax Settings", "Fixed rate", "CGT not applicable", "Depreciation recapture applies",
            "Tax rate:"};
  }
  return {"Capital Gains Tax Settings", "Discount method", "CGT not applicable",
          "Write-back of building depreciation claims if sold", "Discount rate:"};
}

CgtSettingsDialog OpenCgtSettingsDialog(const TaxScaleTable& table, CgtMethod method, AnalysisModel& model) {
  CgtSettingsDialog dialog;
  // The first option is implied whenever CGT applies; no separate flag holds it.
  dialog.notApplicable = method == CgtMethod::NotApplicable;
  dialog.writeBack = model.isOn(OptionSlot::BuildingWriteOffReducesCostBase);
  dialog.rate = CapitalGainsPercentOfSet(table, model.option(OptionSlot::TaxScaleSet));
  // Opening already writes the set's rate into the model's slot, which Apply then compares
  // against.
  model.scalar(ScalarSlot::CgtPercent) = dialog.rate;
  return dialog;
}

int ApplyCgtSettingsDialog(const CgtSettingsDialog& dialog, Country country, CgtMethod& method,
                           TaxScaleTable& table, AnalysisModel& model) {
  int changes = 0;

  // The "not applicable" tick wins; otherwise the country alone picks fixed rate or discount.
  CgtMethod chosen = CgtMethod::Discount;
  if (dialog.notApplicable) {
    chosen = CgtMethod::NotApplicable;
  } else if (country == Country::USA) {
    chosen = CgtMethod::FixedRate;
  }
  if (chosen != method) {
    method = chosen;
    ++changes;
  }

  const int16_t writeBack = dialog.writeBack ? 1 : 0;
  if (model.option(OptionSlot::BuildingWriteOffReducesCostBase) != writeBack) {
    model.option(OptionSlot::BuildingWriteOffReducesCostBase) = writeBack;
    ++changes;
  }

  double& percent = model.scalar(ScalarSlot::CgtPercent);
  // A rate within kChangeTolerance of the slot leaves the slot as it is and counts no change.
  if (std::fabs(percent - dialog.rate) > scale_check::kChangeTolerance) {
    percent = dialog.rate;
    ++changes;
  }

  // An out-of-range set option updates set 0, matching what Open read.
  TaxScaleSet& set = table.sets[SetIndexInRange(model.option(OptionSlot::TaxScaleSet))];
  // Uses the slot after the update, so 50 stores 5000.
  const auto hundredths = static_cast<int32_t>(nearest(percent * 100));
  if (set.cgtPercent != hundredths) {
    set.cgtPercent = hundredths;
    ++changes;
  }
  return changes;
}

// ---------------------------------------------------------------------------
// The capital gains tax calculator.

CapitalGainsCalculation CalculateCapitalGainsTax(const AnalysisModel& model, const ActiveCommissionScale& commission,
                                                 const ActiveTaxScale& scale, CgtMethod method) {
  CapitalGainsCalculation calc;
  const YearIndex d = model.horizon();
  calc.saleYear = d;

  // Sums years 1..d; year 0 holds the purchase-time figure and is left out.
  const auto sumOfYears = [&](InvRow row) {
    Money sum = 0;
    for (YearIndex y = 1; y <= d; ++y) sum += model.inv(row, y);
    return sum;
  };

  const Money fittings = model.inv(InvRow::FittingsDepreciation, 0);
  CapitalGainInputs& in = calc.inputs;
  in.purchasePrice = model.scalar(ScalarSlot::PurchasePrice);
  // Deductible purchase costs are left out here so they are not counted twice.
  in.purchaseCosts =
      model.isOn(OptionSlot::PurchaseCostsDeductible) ? 0 : model.inv(InvRow::PurchaseCosts, 0);
  in.fixturesAndFittings = fittings - model.scalar(ScalarSlot::FurnitureCost);
  in.salePrice = model.inv(InvRow::PropertyValue, d);
  in.fittingsWrittenDownValue = fittings - sumOfYears(InvRow::FittingsDepreciation);
  // At a 600,000 sale the solicitor's part is 3,000 on top of the commission.
  in.disposalCosts = SalesCommission(commission, in.salePrice, model.country) +
                     in.salePrice * kCalculatorSolicitorPct / 100;
  in.renovationCosts = model.scalar(ScalarSlot::Renovations) + sumOfYears(InvRow::HoldingCosts);
  in.buildingDepreciationClaims = sumOfYears(InvRow::BuildingWriteOff);
  in.writeBack =
      model.isOn(OptionSlot::BuildingWriteOffReducesCostBase) ? WriteBack::Yes : WriteBack::No;
  calc.gain = CapitalGain(in);

  Money income = model.income(IncomeRow::TaxableIncome)[d];
  // Example: an income of 0 becomes 35,000.
  if (!(income > kNoIncome)) income = kStandInTaxableIncome;
  // The year's rent is added and its deductions taken off, giving the income with the property.
  calc.taxableIncome = income + model.inv(InvRow::GrossRent, d) - model.inv(InvRow::TotalDeductions, d);

  calc.percentage = model.scalar(ScalarSlot::CgtPercent);
  calc.tax = CapitalGainsTax(method, calc.percentage, calc.gain.gain, calc.taxableIncome, scale);
  return calc;
}

const char* CapitalGainsCalculatorCaption(Country country) {
  return country == Country::USA ? "Capital Gains Tax Calculator -Fixed Rate"
                                 : "Capital Gains Tax Calculator (Discount Method)";
}

}  // namespace vrx
