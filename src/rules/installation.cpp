/*
 * Builds a country's built-in rule tables, compares two rule sets exactly, and checks rule tables
 * read from the settings file. LoadInstallationRules first loads the duty scales and fees from
 * their stored form, then checks the commission, tax and land tax tables and the capital gains
 * method in turn. Each damaged value takes the matching value from BuiltInInstallationRules for
 * the same country. The function returns the sum of every step's replacement count. The country
 * field is read first and never changed, because it decides every fallback.
 */
#include "rules/installation.h"

#include <cmath>

#include "model/settings.h"
#include "rules/scale_checks.h"

namespace vrx {

namespace {

// The slot of the Australia/New Zealand list that taxes companies, and the company
// rate of New Zealand that the country set-up puts into it.
constexpr int kCompanySet = 4;
constexpr Percent kNewZealandCompanyRate = 28;

// Compares every field one by one, the set's name included, so two sets that differ only in name
// are unequal.
bool SameTaxSet(const TaxScaleSet& a, const TaxScaleSet& b) {
  return a.name == b.name && a.count == b.count && a.thresholds == b.thresholds && a.rates == b.rates &&
         a.levyThreshold == b.levyThreshold && a.levyRate == b.levyRate && a.quarantineLosses == b.quarantineLosses &&
         a.offsetCount == b.offsetCount && a.offsetBase == b.offsetBase && a.offsetThresholds == b.offsetThresholds &&
         a.offsetRates == b.offsetRates && a.offsetFlat == b.offsetFlat && a.cgtPercent == b.cgtPercent;
}

// Compares the header fields before the sets. All kTaxScaleSets slots are compared, including
// those beyond setsInUse.
bool SameTaxTable(const TaxScaleTable& a, const TaxScaleTable& b) {
  if (a.list != b.list || a.setsInUse != b.setsInUse || a.defaultSet != b.defaultSet ||
      a.defaultEntity != b.defaultEntity)
    return false;
  for (int i = 0; i < kTaxScaleSets; ++i) {
    if (!SameTaxSet(a.sets[i], b.sets[i])) return false;
  }
  return true;
}

// A figure that is not a number takes the built-in one.
int KeepFinite(double& value, double builtIn) {
  // NaN and both infinities fail std::isfinite and are replaced. The returned 1 or 0 is added
  // straight to the caller's replacement count.
  if (std::isfinite(value)) return 0;
  value = builtIn;
  return 1;
}

// A region can count twice, once for a replaced scale and once for a trimmed one. For example, a
// replaced default region, one trimmed scale and 2 replaced fee figures give 1 + 1 + 2 = 4.
int Replacements(const DutySettingsReport& report) {
  int count = report.defaultRegionReplaced ? 1 : 0;
  for (int r = 0; r < kFeeRegionCount; ++r) {
    if (report.scaleReplaced[r]) ++count;
    if (report.scaleTrimmed[r]) ++count;
  }
  return count + report.feeFiguresReplaced;
}

}  // namespace

// The stamp duty table is compared through its scales and default region only.
bool operator==(const InstallationRules& a, const InstallationRules& b) {
  return a.country == b.country && a.stampDuty.scales == b.stampDuty.scales &&
         a.stampDuty.defaultRegion == b.stampDuty.defaultRegion && a.fees == b.fees && a.commission == b.commission &&
         SameTaxTable(a.tax, b.tax) && a.landTax == b.landTax && a.cgtMethod == b.cgtMethod;
}

InstallationRules BuiltInInstallationRules(Country country) {
  // The country's default settings supply the duty region, the default tax set and the default
  // entity.
  const AppSettings defaults = DefaultSettingsFor(country);
  InstallationRules rules;
  rules.country = country;
  rules.stampDuty = LoadBuiltInStampDutyScales();
  rules.stampDuty.defaultRegion = defaults.region;
  rules.fees = LoadBuiltInPurchaseFees();
  rules.commission = BuiltInCommissionScales();
  rules.commission.defaultRegion = DefaultCommissionRegion(country);
  rules.tax = LoadBuiltInTaxScales(ScaleListFor(country));
  // Narrowed to int16_t to fit the table's fields.
  rules.tax.defaultSet = static_cast<int16_t>(defaults.defaultTaxSet);
  rules.tax.defaultEntity = static_cast<int16_t>(defaults.entity);
  // Only after the list is loaded is the company rate overwritten, and only in the first bracket
  // of the company slot.
  if (country == Country::NewZealand) rules.tax.sets[kCompanySet].rates[0] = kNewZealandCompanyRate;
  rules.landTax = BuiltInLandTaxScales();
  rules.cgtMethod = DefaultCapitalGainsMethod(country);
  return rules;
}

int CheckLoadedTaxScales(TaxScaleTable& table, Country country) {
  // The fallbacks come from the same country's built-in rules, so in New Zealand a damaged company
  // rate falls back to 28.
  const TaxScaleTable builtIn = BuiltInInstallationRules(country).tax;
  int replaced = 0;
  // The list and the number of sets in use are always taken from the country and never from the
  // file. As a result, the default-set check below measures against the country's count.
  table.list = builtIn.list;
  table.setsInUse = builtIn.setsInUse;
  for (int i = 0; i < kTaxScaleSets; ++i) {
    TaxScaleSet& set = table.sets[i];
    const TaxScaleSet& fallback = builtIn.sets[i];
    // The names are not stored: they are the list's own.
    set.name = fallback.name;
    // The bracket scale has no flags of its own; the check wants one array of them.
    std::array<int16_t, kMaxScaleItems> noFlags{};
    // The same zero-filled flag array serves as both the loaded and the fallback flags, because
    // brackets carry no flags.
    replaced += scale_check::CheckLoadedItems(set.count, set.thresholds, set.rates, noFlags, fallback.count,
                                              fallback.thresholds, fallback.rates, noFlags);
    replaced += scale_check::CheckLoadedItems(set.offsetCount, set.offsetThresholds, set.offsetRates, set.offsetFlat,
                                              fallback.offsetCount, fallback.offsetThresholds, fallback.offsetRates,
                                              fallback.offsetFlat);
    replaced += KeepFinite(set.levyThreshold, fallback.levyThreshold);
    replaced += KeepFinite(set.levyRate, fallback.levyRate);
    replaced += KeepFinite(set.offsetBase, fallback.offsetBase);
    // A reader marks an unreadable flag as -1, which lands here.
    if (set.quarantineLosses < 0) {
      set.quarantineLosses = fallback.quarantineLosses;
      ++replaced;
    }
    // CheckedCgtPercent gives the fallback for a percentage out of range, so a difference from the
    // stored value means a replacement.
    const int32_t percent = CheckedCgtPercent(set.cgtPercent, fallback.cgtPercent);
    if (percent != set.cgtPercent) {
      set.cgtPercent = percent;
      ++replaced;
    }
  }
  // setsInUse was set from the built-in table above, so the bound is the country's.
  if (table.defaultSet < 0 || table.defaultSet >= table.setsInUse) {
    table.defaultSet = builtIn.defaultSet;
    ++replaced;
  }
  if (table.defaultEntity < 0 || table.defaultEntity >= kEntityCount) {
    table.defaultEntity = builtIn.defaultEntity;
    ++replaced;
  }
  return replaced;
}

int LoadInstallationRules(const StoredDutySettings& duty, InstallationRules& rules) {
  // The country itself is not checked here, and every fallback below depends on it.
  const Country country = rules.country;
  const AppSettings defaults = DefaultSettingsFor(country);
  // LoadDutySettings fills both stampDuty and fees from `duty`, using the country's default
  // region. Its report is turned into a count.
  int replaced = Replacements(LoadDutySettings(duty, defaults.region, rules.stampDuty, rules.fees));
  replaced += CheckLoadedCommissionScales(rules.commission, country);
  replaced += CheckLoadedTaxScales(rules.tax, country);
  replaced += CheckLoadedLandTaxScales(rules.landTax);
  // The code is passed as a plain integer so that a value outside the enum can still be checked
  // and replaced.
  const CgtMethod method = CheckedCapitalGainsMethod(static_cast<int32_t>(rules.cgtMethod), country);
  if (method != rules.cgtMethod) {
    rules.cgtMethod = method;
    ++replaced;
  }
  return replaced;
}

}  // namespace vrx
