#pragma once
// Income tax scales: the scale record shared by every rule table, the generic scale
// evaluator, the tax scale sets of the two country lists, and tax payable with the
// levies and offsets.

#include <array>
#include <cstdint>
#include <string>

#include "model/messages.h"
#include "model/model.h"

namespace vrx {

inline constexpr int kMaxScaleItems = 10;
inline constexpr int kTaxScaleSets = 6;

/// One bracket of any scale (tax, offsets, stamp duty, land tax, commission).
struct ScaleItem {
  Money threshold = 0;  // lower bound: the rate applies to the part above it
  Percent rate = 0;     // may be negative in an offset scale (a withdrawal rate)
  int16_t flat = 0;     // > 0: the rate applies to the whole amount
};

/// The generic evaluator of stamp duty, land tax and commission scales.
/// Amount at x over thresholds T, rates R (percent), flat flags F, count n, base b:
/// 0 when T[0] >= x; otherwise the bracket containing x (upper bound tested with >=)
/// gives x * R / 100 when flat, else (x - T) * R / 100 + the accumulated amount of
/// the brackets below, where passing a flat bracket restarts the accumulation at
/// that bracket's flat amount at its top. Not clamped at zero. A count of 0 gives 0;
/// a count above 10 is read as 10.
Money ScaleAmount(const double* thresholds, const double* rates, const int16_t* flat, int count, Money x,
                  Money base);

/// Which country list a tax scale set belongs to.
enum class ScaleList : int16_t { AustraliaNewZealand = 0, USA = 2 };

/// The set of the Australia/New Zealand list that taxes a self-managed super fund.
inline constexpr int16_t kSuperannuationScaleSet = 3;

/// The levy (and offset) rules a set is evaluated with. It follows the set in use,
/// not the installation's country.
enum class LevyKind : int16_t {
  None = 0,      // no levy branch (a country outside the three)
  Medicare = 1,  // Australian sets: Medicare levy with shade-in, low income tax offset
  Acc = 2,       // the New Zealand set: ACC earner's levy, capped
  Fica = 3,      // USA sets: FICA up to the wage base, state tax from the offset scale
};

/// One named tax scale set.
struct TaxScaleSet {
  std::string name;
  int16_t count = 1;  // brackets in use, 1..10
  std::array<double, kMaxScaleItems> thresholds{};
  std::array<double, kMaxScaleItems> rates{};
  Money levyThreshold = 0;
  Percent levyRate = 0;
  int16_t quarantineLosses = 0;
  int16_t offsetCount = 1;
  Money offsetBase = 0;
  std::array<double, kMaxScaleItems> offsetThresholds{};
  std::array<double, kMaxScaleItems> offsetRates{};
  std::array<int16_t, kMaxScaleItems> offsetFlat{};
  int32_t cgtPercent = 0;  // hundredths of a percent: 5000 = 50.00 %
};

/// The installation's six sets of one country list.
struct TaxScaleTable {
  ScaleList list = ScaleList::AustraliaNewZealand;
  std::array<TaxScaleSet, kTaxScaleSets> sets{};
  int16_t setsInUse = 5;  // 5 for Australia/New Zealand, 6 for the USA
  int16_t defaultSet = 0;
  int16_t defaultEntity = 0;
};

/// The copy of one set that the tax functions read; saved with every analysis.
struct ActiveTaxScale {
  TaxScaleSet set;
  ScaleList list = ScaleList::AustraliaNewZealand;
  int16_t setIndex = 0;
  LevyKind levy = LevyKind::Medicare;
};

struct TaxResult {
  Money tax = 0;
  double marginalRate = 0;  // a fraction: 0.18 means 18 %
};

/// The built-in sets of a country list.
TaxScaleTable LoadBuiltInTaxScales(ScaleList list);
/// The list a country uses: the USA its own, everyone else the Australia/NZ list.
ScaleList ScaleListFor(Country country);
/// The levy kind of set `index` of `list`.
LevyKind LevyKindFor(ScaleList list, int index);

/// Tax on x under the brackets of the scale (no levy, no offset, no rounding).
Money IncomeTax(const ActiveTaxScale& scale, Money x);
/// The offset scale at x (the Australian low income tax offset, the USA state tax);
/// never below 0.
Money OffsetScaleValue(const ActiveTaxScale& scale, Money x);
/// Tax payable and marginal rate of taxable income x, with the levy and offsets of
/// the scale's levy kind.
TaxResult TaxAndMarginalRate(const ActiveTaxScale& scale, Money x);

/// Copies set `index` (range-checked; out of range selects set 0) of the table into
/// `active`, stores the index in option 127 and the set's capital gains percentage
/// in scalar 203. Returns the capital gains method code for the model's country
/// (CapitalGainsMethodFor): 2 for any set of a New Zealand analysis and for the New
/// Zealand set, 3 for the USA list, else 1.
int SelectTaxScale(const TaxScaleTable& table, int index, ActiveTaxScale& active, AnalysisModel& model);

/// The index of the table's set equal to the active scale (default index first,
/// then 0, 1, 2, ...). When none matches, the index of the list's "Other scale" slot
/// is returned, and the table is left as it is: the document keeps its own scale.
int FindActiveScaleSet(const TaxScaleTable& table, const ActiveTaxScale& active);

}  // namespace vrx
