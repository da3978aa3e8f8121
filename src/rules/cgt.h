#pragma once
// Capital gains tax on the sale of the property: which method applies (the Australian
// discount method, none in New Zealand, a fixed rate in the USA), the capital gain and
// the tax on it, the Capital Gains Tax Settings dialog and the calculator that shows
// the computation for the sale year. The if-sold analysis of the projection taxes its
// gains with CapitalGainsTax too.

#include <cstdint>

#include "model/model.h"
#include "rules/selling.h"
#include "rules/tax_scales.h"

namespace vrx {

/// The capital gains method code; the numbers are the stored settings value.
enum class CgtMethod : int32_t {
  Discount = 1,       // a percentage of the gain is exempt, the rest taxed at the margin
  NotApplicable = 2,  // no capital gains tax
  FixedRate = 3,      // a fixed rate on the whole gain
};

/// The method that choosing tax set `setIndex` of `list` brings for an analysis of
/// `country`. New Zealand has no general capital gains tax, so a New Zealand analysis
/// has none whatever set it is taxed under, and so does the "New Zealand" set of the
/// Australia/New Zealand list. The USA list taxes gains at a fixed rate; every other
/// set uses the discount method. This is the one place where the tax set and the
/// country decide the method.
CgtMethod CapitalGainsMethodFor(Country country, ScaleList list, int setIndex);

/// The method a fresh installation of `country` starts with: the method of the
/// country's default tax set.
CgtMethod DefaultCapitalGainsMethod(Country country);

/// A method code read from the settings file: 1..3 are taken as they are, anything
/// else becomes the default method of `country`.
CgtMethod CheckedCapitalGainsMethod(int32_t stored, Country country);

/// A set's capital gains percentage read from the settings file, in hundredths of a
/// percent: 0..10000 (0 % to 100 %) is taken as it is, anything else becomes `builtIn`.
int32_t CheckedCgtPercent(int32_t stored, int32_t builtIn);

/// The capital gains percentage of set `setIndex` (the discount, or the fixed rate) in
/// percent: 50 means 50 %. An index outside 0..5 reads set 0.
Percent CapitalGainsPercentOfSet(const TaxScaleTable& table, int setIndex);

// ---------------------------------------------------------------------------
// The computation.

/// Whether the building depreciation claimed while the property was held is written
/// back into the gain (USA: depreciation recapture).
enum class WriteBack { No = 0, Yes = 1 };

/// What the capital gain of one sale is made of; every amount in currency units.
struct CapitalGainInputs {
  Money purchasePrice = 0;
  Money purchaseCosts = 0;  // 0 when they were deducted in the year of purchase
  Money fixturesAndFittings = 0;  // the fittings bought with the property, furniture package excluded
  Money salePrice = 0;
  Money fittingsWrittenDownValue = 0;  // the fittings' value left at the sale
  Money disposalCosts = 0;
  Money renovationCosts = 0;
  Money buildingDepreciationClaims = 0;
  WriteBack writeBack = WriteBack::No;
};

struct CapitalGainResult {
  Money acquisitionCost = 0;  // purchase price + purchase costs - fixtures and fittings
  Money gain = 0;             // negative for a loss
};

/// acquisition cost = purchase price + purchase costs - fixtures and fittings;
/// gain = sale price - fittings written-down value - disposal costs - renovation costs
///        - acquisition cost, plus the building depreciation claims with write-back.
CapitalGainResult CapitalGain(const CapitalGainInputs& inputs);

struct CapitalGainsTaxResult {
  Money taxableGain = 0;
  Money taxOnIncome = 0;  // "Tax on income:" (discount method only)
  Money newTax = 0;       // "New tax:", on the income and the taxable gain (discount method only)
  Money tax = 0;          // "Capital gains tax:"
};

/// The tax on `gain` for an investor with `taxableIncome` in the sale year:
/// - FixedRate: taxable gain = max(0, gain); tax = taxable gain * percentage / 100.
/// - Discount: taxable gain = max(0, gain * (100 - percentage) / 100); the tax is what
///   the gain adds to the income tax, TaxAndMarginalRate(income + taxable gain) -
///   TaxAndMarginalRate(income), levies and offsets included.
/// - NotApplicable: nothing.
/// A loss is never taxed and never gives a credit. Amounts are not rounded.
CapitalGainsTaxResult CapitalGainsTax(CgtMethod method, Percent percentage, Money gain, Money taxableIncome,
                                      const ActiveTaxScale& scale);

// ---------------------------------------------------------------------------
// The Capital Gains Tax Settings dialog.

struct CgtSettingsDialog {
  bool notApplicable = false;  // "CGT not applicable"; otherwise the first option is ticked
  bool writeBack = false;      // "Write-back of building depreciation claims if sold"
  Percent rate = 0;            // the discount (or the fixed rate in the USA), percent
};

/// The dialog's labels, which differ in the USA.
struct CgtSettingsLabels {
  const char* caption;
  const char* firstOption;    // "Discount method" / "Fixed rate"
  const char* notApplicable;  // "CGT not applicable"
  const char* writeBack;      // the write-back tick / "Depreciation recapture applies"
  const char* rate;           // "Discount rate:" / "Tax rate:"
};
CgtSettingsLabels CgtSettingsLabelsFor(Country country);

/// Opens the dialog: "CGT not applicable" is ticked for method 2, the write-back tick
/// follows option 25, the rate is the capital gains percentage of the set in use
/// (option 127), which also becomes slot 203.
CgtSettingsDialog OpenCgtSettingsDialog(const TaxScaleTable& table, CgtMethod method, AnalysisModel& model);

/// OK: the method becomes NotApplicable when ticked, else FixedRate in the USA, else
/// Discount; option 25 follows the tick; slot 203 takes the rate and the set in use
/// keeps it as its percentage (in hundredths, rounded half up). Returns the number of
/// values that changed: each is a document change, and the owner then writes the
/// settings file.
int ApplyCgtSettingsDialog(const CgtSettingsDialog& dialog, Country country, CgtMethod& method,
                           TaxScaleTable& table, AnalysisModel& model);

// ---------------------------------------------------------------------------
// The capital gains tax calculator.

/// The calculator's figures for a sale at the end of the horizon year.
struct CapitalGainsCalculation {
  YearIndex saleYear = 0;
  CapitalGainInputs inputs;
  CapitalGainResult gain;
  Money taxableIncome = 0;  // the investor's taxable income of the sale year with the property
  Percent percentage = 0;   // slot 203
  CapitalGainsTaxResult tax;
};

/// Works out the calculator from the analysis, for the sale in the horizon year d:
/// - purchase price slot 1; purchase costs InvestmentTable row 4 [0] unless they were
///   deductible (option 2); fixtures and fittings row 17 [0] less the furniture package
///   (slot 170);
/// - sale price row 3 [d]; fittings written-down value row 17 [0] less the fittings
///   depreciation of years 1..d; disposal costs the sales commission of the active
///   scale plus 0.5 % of the sale price; renovation costs slot 2 plus the capital
///   improvements of years 1..d (row 24); building depreciation claims the building
///   write-off of years 1..d (row 16), written back when option 25 is on;
/// - taxable income: the investor's taxable income of year d (35,000 when it is not
///   above 0.0001, so that a missing income does not show a gain taxed from nothing)
///   plus the rent (row 10 [d]) less the deductions (row 19 [d]) of year d;
/// - the tax by `method` at the percentage of slot 203.
CapitalGainsCalculation CalculateCapitalGainsTax(const AnalysisModel& model, const ActiveCommissionScale& commission,
                                                 const ActiveTaxScale& scale, CgtMethod method);

/// The calculator's caption, which names the method of the country.
const char* CapitalGainsCalculatorCaption(Country country);

inline constexpr const char* kCapitalGainWithWriteBackLabel = "Capital gain (incl. write-back)";
inline constexpr const char* kTaxOnIncomeLabel = "Tax on income:";
inline constexpr const char* kNewTaxLabel = "New tax:";
inline constexpr const char* kCapitalGainsTaxLabel = "Capital gains tax:";
/// What the "Capital Gains Tax..." command answers when the method is NotApplicable.
inline constexpr const char* kCgtNotApplicableMessage = "CGT not applicable";

}  // namespace vrx
