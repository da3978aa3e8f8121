#pragma once
// The installation's rule tables: everything the user may edit in the rule dialogs and
// that lasts beyond one analysis, kept together as one value. New analyses start from
// it; the settings file stores it. A fresh installation has the built-in tables of its
// country.

#include "model/model.h"
#include "rules/cgt.h"
#include "rules/duty.h"
#include "rules/land_tax.h"
#include "rules/selling.h"
#include "rules/tax_scales.h"

namespace vrx {

struct InstallationRules {
  // The country new analyses are made for. It decides the tax scale list and which
  // region, tax set and capital gains method stand in for a damaged setting.
  Country country = Country::Australia;
  // The duty scales of the ten regions and the default duty region.
  StampDutyScaleTable stampDuty = LoadBuiltInStampDutyScales();
  // The transfer of title fee parameters and the mortgage registration fees.
  PurchaseFeeTable fees = LoadBuiltInPurchaseFees();
  // The commission scales with their flat fees and GST, and the default region.
  CommissionScaleTable commission = BuiltInCommissionScales();
  // The six tax scale sets of the country's list, the default set and the default
  // entity, and each set's capital gains percentage.
  TaxScaleTable tax = LoadBuiltInTaxScales(ScaleList::AustraliaNewZealand);
  // The land tax scales, the MRIT rate and the region the calculator last showed.
  LandTaxScaleTable landTax = BuiltInLandTaxScales();
  CgtMethod cgtMethod = CgtMethod::Discount;

  /// Exact comparison of every table, the names of the tax sets included.
  friend bool operator==(const InstallationRules& a, const InstallationRules& b);
};

/// The tables a fresh installation of `country` has: the built-in scales, the tax
/// scale list of the country with its default set (New Zealand's set, with the company
/// rate at New Zealand's 28 %, for New Zealand), the default entity "Investor", the
/// country's duty and commission regions (Qld in Australia until a state is picked, NZ
/// in New Zealand, Other in the USA) and its capital gains method.
InstallationRules BuiltInInstallationRules(Country country);

/// Checks a tax scale table read from the settings file, in place. The list, its
/// names and the number of sets in use follow `country`. Each set is checked against
/// the built-in set of the same slot: brackets and offset items as every loaded scale
/// (a count outside 1..10 or a figure in use that is not a number: the built-in items;
/// thresholds that stop ascending: the scale ends there), a levy threshold, levy rate
/// or offset base that is not a number, and a quarantine flag below 0, take the
/// built-in one; a capital gains percentage outside 0..100 % takes the built-in one. A
/// default set outside the sets in use becomes the country's default set, an entity
/// code outside 0..3 the "Investor". A reader passes a figure it could not read as NaN
/// and a count, flag or code it could not read as -1. Returns the number of
/// replacements (0 when all was sound).
int CheckLoadedTaxScales(TaxScaleTable& table, Country country);

/// Makes sound rules of tables read from the settings file. `rules` holds the
/// commission, tax and land tax tables and the capital gains method as read (NaN for
/// a figure, -1 for a count or code the file lacked); the duty scales and fee figures
/// come from `duty`, checked by LoadDutySettings. Every table is checked by its own
/// rules' loader; a default region, set or method that is out of range takes the one
/// of `rules.country`, which must be one of the three countries. Returns the number of
/// replacements (0 when everything read was sound).
int LoadInstallationRules(const StoredDutySettings& duty, InstallationRules& rules);

}  // namespace vrx
