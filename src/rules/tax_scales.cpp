#include "rules/tax_scales.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "rules/cgt.h"

namespace vrx {

namespace {

// Counts come from documents, settings files and dialogs, so none of them is
// trusted: every evaluator reads only the first ClampCount(n) items of its arrays.
int ClampCount(int count) { return std::clamp(count, 0, kMaxScaleItems); }

// The Medicare levy is shaded in above its low-income threshold at 10 cents for each
// dollar of income above it, until the full levy rate on the whole income is lower.
constexpr double kMedicareShadeInRate = 0.10;

// The slot that keeps an installation's own "Other scale".
constexpr int kOtherScaleAustraliaNewZealand = 2;
constexpr int kOtherScaleUSA = 4;

// The New Zealand set of the Australia/New Zealand list.
constexpr int kNewZealandSet = 1;

using Bracket = std::pair<double, double>;  // threshold, rate in percent

void SetBrackets(TaxScaleSet& set, std::initializer_list<Bracket> brackets) {
  set.count = static_cast<int16_t>(brackets.size());
  int i = 0;
  for (const auto& [threshold, rate] : brackets) {
    set.thresholds[i] = threshold;
    set.rates[i] = rate;
    ++i;
  }
}

void SetOffsetScale(TaxScaleSet& set, Money base, std::initializer_list<Bracket> items) {
  set.offsetBase = base;
  set.offsetCount = static_cast<int16_t>(items.size());
  int i = 0;
  for (const auto& [threshold, rate] : items) {
    set.offsetThresholds[i] = threshold;
    set.offsetRates[i] = rate;
    ++i;
  }
}

TaxScaleSet MakeSet(std::string name, std::initializer_list<Bracket> brackets, Money levyThreshold,
                    Percent levyRate, int32_t cgtPercent) {
  TaxScaleSet set;
  set.name = std::move(name);
  SetBrackets(set, brackets);
  set.levyThreshold = levyThreshold;
  set.levyRate = levyRate;
  set.cgtPercent = cgtPercent;
  return set;  // no quarantine; offset scale empty: one zero item, base 0
}

// The Australian low income tax offset: the full offset up to 37,500, withdrawn at
// 5 cents per dollar to 45,000 and at 1.5 cents per dollar until it is gone at 66,667.
void SetLowIncomeTaxOffset(TaxScaleSet& set) {
  SetOffsetScale(set, 700, {{0, 0}, {37500, -5}, {45000, -1.5}, {66667, 0}});
}

TaxScaleTable AustraliaNewZealandScales() {
  TaxScaleTable table;
  table.list = ScaleList::AustraliaNewZealand;
  table.setsInUse = 5;

  TaxScaleSet& australia = table.sets[0];
  australia = MakeSet("Australia", {{0, 0}, {18200, 16}, {45000, 30}, {135000, 37}, {190000, 45}}, 27222, 2, 5000);
  SetLowIncomeTaxOffset(australia);

  TaxScaleSet& newZealand = table.sets[1];
  newZealand =
      MakeSet("New Zealand", {{0, 10.5}, {15600, 17.5}, {53500, 30}, {78100, 33}, {180000, 39}}, 152790, 1.67, 10000);
  // New Zealand ring-fences residential property losses; the flag has always been
  // stored as 2 for this set, and documents compare it exactly.
  newZealand.quarantineLosses = 2;

  TaxScaleSet& other = table.sets[2];
  other = MakeSet("Other scale", {{0, 0}, {18200, 19}, {45000, 32.5}, {120000, 37}, {180000, 45}}, 24276, 2, 5000);
  SetLowIncomeTaxOffset(other);

  table.sets[3] = MakeSet("Superannuation", {{0, 15}}, 0, 0, 3333);
  table.sets[4] = MakeSet("Company", {{0, 25}}, 0, 0, 0);
  table.sets[5] = MakeSet("", {{0, 0}}, 0, 0, 0);  // a spare slot, not offered
  return table;
}

TaxScaleTable USAScales() {
  TaxScaleTable table;
  table.list = ScaleList::USA;
  table.setsInUse = 6;

  // FICA: 7.65 % (social security and Medicare) up to the 132,900 wage base.
  constexpr Money kWageBase = 132900;
  constexpr Percent kFica = 7.65;
  table.sets[0] = MakeSet("USA - Single individuals",
                          {{0, 10}, {9700, 12}, {39475, 22}, {84200, 24}, {160725, 32}, {204100, 35}, {510301, 37}},
                          kWageBase, kFica, 1500);
  table.sets[1] = MakeSet("USA - Married (file jointly)",
                          {{0, 10}, {19400, 12}, {78950, 22}, {168400, 24}, {321450, 32}, {408200, 35}, {612350, 37}},
                          kWageBase, kFica, 1500);
  table.sets[2] = MakeSet("USA - Married (file separately)",
                          {{0, 10}, {9700, 12}, {39475, 22}, {84200, 24}, {160725, 32}, {204100, 35}, {306175, 37}},
                          kWageBase, kFica, 1500);
  table.sets[3] = MakeSet("USA - Heads of household",
                          {{0, 10}, {13850, 12}, {52850, 22}, {84200, 24}, {160700, 32}, {204100, 35}, {510300, 37}},
                          kWageBase, kFica, 1500);
  table.sets[4] = MakeSet("Other scale", {{0, 0}}, 0, 0, 0);
  table.sets[5] = MakeSet("USA - Corporation", {{0, 21}}, 0, 0, 1500);
  return table;
}

// The bracket rate (a fraction) that applies to the next dollar above x: the rate of
// the bracket below the first threshold above x, or the top rate. A threshold equal
// to x counts as reached.
double BracketRate(const TaxScaleSet& set, int count, Money x) {
  if (count == 0) return 0;
  for (int i = 1; i < count; ++i) {
    if (set.thresholds[i] > x) return set.rates[i - 1] / 100;
  }
  return set.rates[count - 1] / 100;
}

// The state tax rate (a fraction) at x. Unlike the brackets, an offset threshold
// equal to x still belongs to the bracket below it, as in the offset evaluation.
double OffsetScaleRate(const TaxScaleSet& set, Money x) {
  const int count = ClampCount(set.offsetCount);
  if (count == 0) return 0;
  for (int j = 1; j < count; ++j) {
    if (set.offsetThresholds[j] >= x) return set.offsetRates[j - 1] / 100;
  }
  return set.offsetRates[count - 1] / 100;
}

// Exact comparison, on purpose: a document's scale is recognised as one of the
// installation's sets only when it was copied from it unchanged.
bool SameScale(const TaxScaleSet& a, const TaxScaleSet& b, ScaleList list) {
  if (a.count != b.count || a.levyRate != b.levyRate || a.levyThreshold != b.levyThreshold) return false;
  const int count = ClampCount(a.count);
  for (int i = 0; i < count; ++i) {
    if (a.thresholds[i] != b.thresholds[i] || a.rates[i] != b.rates[i]) return false;
  }
  if (a.quarantineLosses != b.quarantineLosses) return false;
  if (a.offsetCount != b.offsetCount || a.offsetBase != b.offsetBase) return false;
  // USA state scales are the user's own business and do not identify a filing
  // status, so only their count and base take part there. The offset flags never do.
  if (list != ScaleList::USA) {
    if (a.offsetThresholds != b.offsetThresholds || a.offsetRates != b.offsetRates) return false;
  }
  return true;
}

}  // namespace

Money ScaleAmount(const double* thresholds, const double* rates, const int16_t* flat, int count, Money x,
                  Money base) {
  const int n = ClampCount(count);
  if (n == 0 || thresholds == nullptr || rates == nullptr) return 0;
  // A scale without flags (a caller passing none) is read as all brackets marginal.
  const auto isFlat = [flat](int i) { return flat != nullptr && flat[i] > 0; };

  if (thresholds[0] >= x) return 0;
  Money accumulated = base;
  for (int i = 1; i < n; ++i) {
    if (thresholds[i] >= x) {
      if (isFlat(i - 1)) return x * rates[i - 1] / 100;
      return (x - thresholds[i - 1]) * rates[i - 1] / 100 + accumulated;
    }
    // A flat bracket charges its rate on the whole amount, so the amount carried to
    // the next bracket is that flat charge at the bracket's top, not a running sum.
    if (isFlat(i - 1)) {
      accumulated = thresholds[i] * rates[i - 1] / 100;
    } else {
      accumulated += (thresholds[i] - thresholds[i - 1]) * rates[i - 1] / 100;
    }
  }
  if (isFlat(n - 1)) return x * rates[n - 1] / 100;
  return (x - thresholds[n - 1]) * rates[n - 1] / 100 + accumulated;
}

TaxScaleTable LoadBuiltInTaxScales(ScaleList list) {
  return list == ScaleList::USA ? USAScales() : AustraliaNewZealandScales();
}

ScaleList ScaleListFor(Country country) {
  return country == Country::USA ? ScaleList::USA : ScaleList::AustraliaNewZealand;
}

LevyKind LevyKindFor(ScaleList list, int index) {
  switch (list) {
    case ScaleList::USA:
      return LevyKind::Fica;
    case ScaleList::AustraliaNewZealand:
      return index == kNewZealandSet ? LevyKind::Acc : LevyKind::Medicare;
  }
  return LevyKind::None;  // a list code read from outside that names neither list
}

Money IncomeTax(const ActiveTaxScale& scale, Money x) {
  const TaxScaleSet& set = scale.set;
  const int count = ClampCount(set.count);
  if (count == 0 || set.thresholds[0] > x) return 0;

  Money below = 0;  // tax on the brackets wholly below x
  double rate = set.rates[0] / 100;
  int bracket = 0;
  for (int i = 1; i < count; ++i) {
    if (set.thresholds[i] > x) break;
    below += (set.thresholds[i] - set.thresholds[i - 1]) * rate;
    rate = set.rates[i] / 100;
    bracket = i;
  }
  return (x - set.thresholds[bracket]) * rate + below;
}

Money OffsetScaleValue(const ActiveTaxScale& scale, Money x) {
  const TaxScaleSet& set = scale.set;
  const int n = ClampCount(set.offsetCount);
  // An empty scale grants nothing, whatever its base: the base is the starting
  // amount of the first item and has no meaning without one.
  if (n == 0) return 0;
  const auto& T = set.offsetThresholds;
  const auto& R = set.offsetRates;
  const auto& F = set.offsetFlat;

  Money accumulated = set.offsetBase;
  Money value = 0;
  int j = 1;
  for (; j < n; ++j) {
    if (x <= T[j]) break;
    // Passing a bracket adds its full width at its rate, flat or not: the flag
    // only changes how the bracket containing x is charged.
    accumulated += (T[j] - T[j - 1]) * R[j - 1] / 100;
  }
  const int k = j - 1;  // the bracket containing x, or the top one
  if (F[k] > 0) {
    value = R[k] * x / 100;
  } else {
    value = (x - T[k]) * R[k] / 100 + accumulated;
  }
  // A withdrawn offset stops at nothing; it never turns into extra tax.
  return std::max(0.0, value);
}

TaxResult TaxAndMarginalRate(const ActiveTaxScale& scale, Money x) {
  const TaxScaleSet& set = scale.set;
  const int count = ClampCount(set.count);
  TaxResult result;
  result.tax = IncomeTax(scale, x);
  result.marginalRate = BracketRate(set, count, x);

  const double levyRate = set.levyRate / 100;
  // A loss year has no income to levy: the levies are taken on the income above zero.
  const Money liable = std::max(0.0, x);

  switch (scale.levy) {
    case LevyKind::Fica: {
      // FICA stops at the wage base, but the marginal rate keeps the FICA rate above
      // it too: this is how the rate has always been reported for USA analyses.
      result.tax += levyRate * std::max(0.0, std::min(liable, set.levyThreshold));
      result.marginalRate += levyRate;
      result.tax += OffsetScaleValue(scale, x);  // state income tax
      result.marginalRate += OffsetScaleRate(set, x);
      break;
    }
    case LevyKind::Acc: {
      // The ACC earner's levy is capped at the maximum liable earnings; above them
      // another dollar of income costs no levy.
      if (x > set.levyThreshold) {
        result.tax += levyRate * std::max(0.0, set.levyThreshold);
      } else {
        result.tax += levyRate * liable;
        result.marginalRate += levyRate;
      }
      break;
    }
    case LevyKind::Medicare: {
      const Money offset = OffsetScaleValue(scale, x);
      Money levy = 0;
      if (x > set.levyThreshold) {
        // Within the shade-in range the next dollar really costs 10 cents of levy,
        // but the marginal rate shows the full levy rate throughout, as it always has.
        result.marginalRate += levyRate;
        levy = std::min(levyRate * liable, (liable - set.levyThreshold) * kMedicareShadeInRate);
      }
      // The low income tax offset reduces the income tax at most to nothing; it never
      // reduces the levy.
      result.tax = result.tax - std::min(offset, result.tax) + levy;
      break;
    }
    case LevyKind::None:
      break;
  }
  return result;
}

int SelectTaxScale(const TaxScaleTable& table, int index, ActiveTaxScale& active, AnalysisModel& model) {
  if (index < 0 || index >= kTaxScaleSets) index = 0;

  active.set = table.sets[index];
  active.list = table.list;
  active.setIndex = static_cast<int16_t>(index);
  active.levy = LevyKindFor(table.list, index);

  model.option(OptionSlot::TaxScaleSet) = static_cast<int16_t>(index);
  model.scalar(ScalarSlot::CgtPercent) = active.set.cgtPercent / 100.0;

  return static_cast<int>(CapitalGainsMethodFor(model.country, table.list, index));
}

int FindActiveScaleSet(const TaxScaleTable& table, const ActiveTaxScale& active) {
  // Only the sets the list offers are candidates; a spare slot is never chosen.
  const int offered = std::clamp<int>(table.setsInUse, 0, kTaxScaleSets);
  const auto matches = [&](int index) { return SameScale(table.sets[index], active.set, table.list); };

  if (table.defaultSet >= 0 && table.defaultSet < offered && matches(table.defaultSet)) return table.defaultSet;
  for (int index = 0; index < offered; ++index) {
    if (matches(index)) return index;
  }
  // No set matches: the document keeps its own scale under the "Other scale" slot,
  // and the installation's "Other scale" is left as the user made it.
  return table.list == ScaleList::USA ? kOtherScaleUSA : kOtherScaleAustraliaNewZealand;
}

}  // namespace vrx
