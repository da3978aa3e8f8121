#pragma once
// Land tax: the annual state tax on the total land value an owner holds in a region.
// The projection does not charge it by itself: the calculator works out the tax on
// the owner's total land value and the part of it that falls on the investment
// property, and the user enters that among the rental expenses. Here: the scales of
// the ten regions with their tax-free thresholds, the Western Australian Metropolitan
// Region Improvement Tax, the tax, and the logic of the calculator and the scale
// editor, free of any window.

#include <array>
#include <cstdint>

#include "model/messages.h"
#include "model/model.h"
#include "rules/tax_scales.h"

namespace vrx {

/// One region's land tax scale.
struct LandTaxScale {
  Money exemption = 0;  // tax-free threshold: a total land value below it pays nothing
  int16_t count = 1;    // items in use, 1..10
  std::array<double, kMaxScaleItems> thresholds{};
  // Percent. A fixed charge is written as a steep item one dollar wide: 47,500 % over
  // one dollar adds 475.
  std::array<double, kMaxScaleItems> rates{};
  std::array<int16_t, kMaxScaleItems> flat{};

  bool operator==(const LandTaxScale&) const = default;
};

/// The installation's land tax scales, one per region code 0..9.
struct LandTaxScaleTable {
  std::array<LandTaxScale, kRegionCount> regions{};
  Percent mritRate = 0.14;  // Metropolitan Region Improvement Tax, Western Australia only
  int32_t lastRegion = 1;   // the region the calculator last showed (NSW until one is chosen)

  bool operator==(const LandTaxScaleTable&) const = default;
};

/// The built-in scales.
LandTaxScaleTable BuiltInLandTaxScales();

/// Land tax on a total land value x in `region`: 0 when x is below the region's
/// exemption or not above its first threshold, else ScaleAmount over the region's scale
/// with base 0. A region code outside 0..9 shows "State index out of range" and gives 0.
Money LandTax(const LandTaxScaleTable& table, int region, Money x, MessageSink& messages);

/// The Metropolitan Region Improvement Tax on a total land value in Western Australia:
/// the MRIT rate on the part of the value above the region's exemption.
Money MetropolitanRegionImprovementTax(const LandTaxScaleTable& table, Money total);

/// The region's full name as the calculator shows it ("Queensland", ...; empty for
/// "Other").
const char* RegionFullName(Region region);

/// The web address of the region's state revenue office, shown as text under "More
/// Information"; empty for "Other".
const char* StateRevenueOfficeAddress(Region region);

inline constexpr const char* kLandTaxCalculatorNote =
    "This calculator is a general guide only.  For more specific information, contact the Office of State "
    "Revenue.";

// ---------------------------------------------------------------------------
// The Land Tax Calculator.

struct LandTaxCalculator {
  int region = 1;
  Money totalValue = 0;   // "Total land value of multiple properties:"
  Money singleValue = 0;  // "Land value of single property:"
  bool includeMrit = false;  // "Include Metropolitan Regional Improvement Tax:"
  Money totalTax = 0;     // "Total tax payable:"
  Money singleTax = 0;    // "Single tax payable:"
};

/// Opens on the region last used (NSW when that code is not a region).
LandTaxCalculator OpenLandTaxCalculator(const LandTaxScaleTable& table, MessageSink& messages);

/// Choosing a region makes it the current one; the owner keeps it as the table's
/// region last used.
void ChooseLandTaxRegion(LandTaxCalculator& calculator, const LandTaxScaleTable& table, int region,
                         MessageSink& messages);
/// A typed total: the single property's value is at most the total.
void ChangeLandTaxTotal(LandTaxCalculator& calculator, const LandTaxScaleTable& table, Money total,
                        MessageSink& messages);
/// A typed single value: the total is at least the single property's value.
void ChangeLandTaxSingle(LandTaxCalculator& calculator, const LandTaxScaleTable& table, Money single,
                         MessageSink& messages);
/// The MRIT tick (it counts in Western Australia only).
void ChangeLandTaxMrit(LandTaxCalculator& calculator, const LandTaxScaleTable& table, bool include,
                       MessageSink& messages);

/// Works out the two taxes of the calculator's values:
/// - total tax = LandTax(region, total), plus the MRIT in Western Australia when ticked;
/// - single tax = total tax * single / total (0 when the total is not above 0.001), the
///   single property's share of the owner's tax;
/// - in the ACT, where land tax is charged per property, single tax = LandTax(ACT, single).
void UpdateLandTaxCalculator(LandTaxCalculator& calculator, const LandTaxScaleTable& table, MessageSink& messages);

// ---------------------------------------------------------------------------
// The Land Tax Scale dialog: one region's entry as a list of items, the "Threshold:"
// (the exemption) and, for Western Australia, the "MRI Tax" rate.

struct LandTaxScaleEditor {
  int region = 1;
  LandTaxScale entry;
  Percent mritRate = 0;
  int selected = -1;  // the selected item, -1 for none
};

/// The editor opened on `region` (a code outside 0..9 opens NSW).
LandTaxScaleEditor OpenLandTaxScaleEditor(const LandTaxScaleTable& table, int region);

/// Whether the "MRI Tax" field is shown: Western Australia only.
bool LandTaxEditorShowsMrit(int region);

/// "Add": inserts `item` before the selected item, or after the last one when none is
/// selected, and selects it. Refused (false) when the scale already has 10 items.
[[nodiscard]] bool AddLandTaxItem(LandTaxScaleEditor& editor, const ScaleItem& item);
/// "Modify": replaces the selected item. With none selected, "Select an Item to modify"
/// and false.
[[nodiscard]] bool ModifyLandTaxItem(LandTaxScaleEditor& editor, const ScaleItem& item, MessageSink& messages);
/// "Remove": deletes the selected item. Refused (false) with none selected or when it
/// is the only item: a scale keeps at least one.
[[nodiscard]] bool RemoveLandTaxItem(LandTaxScaleEditor& editor);

/// OK: stores the entry into its region. The items must ascend: the first item whose
/// threshold does not lie above the one before it ends the scale there (the item before
/// becomes the open top bracket) and it and the later items are cleared. The MRIT rate
/// is stored for Western Australia. Returns the number of values that changed (each
/// differing by more than 0.00001); the owner then writes the settings file.
int StoreLandTaxScale(const LandTaxScaleEditor& editor, LandTaxScaleTable& table);

// ---------------------------------------------------------------------------
// Loading from the settings file.

/// Checks a table read from the settings file, in place: a region whose count is
/// outside 1..10 or whose thresholds or rates in use are not finite numbers takes its
/// built-in items and count; an exemption or an MRIT rate that is not a finite number
/// takes the built-in one; a region last used outside 0..9 becomes NSW. A reader passes
/// a value it could not read as NaN and a count or code it could not read as -1.
/// Returns the number of replacements (0 when all was sound).
int CheckLoadedLandTaxScales(LandTaxScaleTable& table);

}  // namespace vrx
