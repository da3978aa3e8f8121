#pragma once
// Selling the property: the agent's sales commission from the regional commission
// scales with the GST added on, the three further selling costs that the user enters
// as percentages of the sale price, and the logic of the dialogs around them (the
// commission scale dialog, the sales commission calculator, the Selling Costs dialog
// and the property manager's commission dialog), free of any window.

#include <array>
#include <cstdint>
#include <string>

#include "model/model.h"
#include "rules/tax_scales.h"

namespace vrx {

/// One region's commission scale: brackets over the sale price, a flat fee charged on
/// top of them, and the GST percentage charged on the whole.
struct CommissionScale {
  int16_t count = 1;  // items in use, 1..10
  std::array<double, kMaxScaleItems> thresholds{};
  std::array<double, kMaxScaleItems> rates{};  // percent
  std::array<int16_t, kMaxScaleItems> flat{};  // > 0: the rate applies to the whole price
  Money flatFee = 0;                           // "plus flat fee": the scale's base amount
  Percent gst = 0;                             // "plus GST": 10 means 10 %

  bool operator==(const CommissionScale&) const = default;
};

/// The scale in force for the open analysis. It is saved with the document, so an
/// analysis keeps the commission it was made with when the installation's table changes.
using ActiveCommissionScale = CommissionScale;

/// The installation's commission scales, one per region code 0..9, and the region a
/// new analysis starts with. Slot 9 ("Other") also keeps a document's scale that
/// matches no region.
struct CommissionScaleTable {
  std::array<CommissionScale, kRegionCount> regions{};
  Region defaultRegion = Region::Qld;

  bool operator==(const CommissionScaleTable&) const = default;
};

/// The built-in scales (regulated scales of the states, the New Zealand scale with its
/// 500 flat fee and 15 % GST, 6 % with no GST elsewhere); default region Qld.
CommissionScaleTable BuiltInCommissionScales();

/// The commission region a fresh installation of `country` uses: Qld in Australia
/// (until the user picks a state), NZ in New Zealand, Other in the USA.
Region DefaultCommissionRegion(Country country);

/// The agent's commission on a sale at `price`:
///   ScaleAmount(thresholds, rates, flat, count, price, flatFee) * (1 + gst / 100).
/// A price at or below the first threshold pays nothing (not even the flat fee). In
/// the USA no GST is added: there is no GST there and the dialog hides the field, but a
/// scale carried in a document made elsewhere may still hold one.
Money SalesCommission(const CommissionScale& scale, Money price, Country country);

/// The region's scale, to become the analysis's active scale. A region code outside
/// 0..9 gives the "Other" scale.
ActiveCommissionScale SelectCommissionRegion(const CommissionScaleTable& table, Region region);

/// The region whose scale equals the active scale: the count and flat fee exactly, the
/// GST and each threshold, rate and flat flag of the items in use within 0.01. The
/// remembered region is tried first, then 0..9. When none matches, the active scale is
/// copied into slot 9 ("Other") and Other is returned. In the USA the remembered region
/// is taken without comparison (the regions are not offered there).
Region FindActiveCommissionRegion(CommissionScaleTable& table, const ActiveCommissionScale& active,
                                  Region remembered, Country country);

// ---------------------------------------------------------------------------
// Selling costs.

/// What a sale at one price costs, by component. The percentages of the three
/// components are ModelScalars slots 205-207, their names the selling-cost names.
struct SellingCostBreakdown {
  Money commission = 0;         // the agent's commission with GST
  Money solicitorFees = 0;      // sale price * slot 205 / 100
  Money stampDutyOnSale = 0;    // sale price * slot 206 / 100
  Money otherSellingCosts = 0;  // sale price * slot 207 / 100
  Money total = 0;              // the sum of the four
};

/// The selling costs of a sale at `saleValue` under the analysis's percentages and the
/// active commission scale (the GST as SalesCommission adds it for model.country).
SellingCostBreakdown SellingCosts(const AnalysisModel& model, const ActiveCommissionScale& commission,
                                  Money saleValue);

// ---------------------------------------------------------------------------
// The commission scale dialog ("Specify Sales Commission Scale"): a grid of ten rows
// (From, To, Rate, Flat), the ten regions, "Default", "plus flat fee:" and "plus GST:".

/// One row of the grid. "From" is shown only: it follows the "To" of the row above.
struct CommissionScaleRow {
  Money from = 0;
  Money to = 0;  // 0 in the top row in use: the open bracket
  Percent rate = 0;
  int16_t flat = 0;
};

struct CommissionScaleDialog {
  Region region = Region::Qld;
  std::array<CommissionScaleRow, kMaxScaleItems> rows{};
  Money lowestThreshold = 0;  // the region's first threshold; the first "From" shows it plus 1
  bool isDefault = false;     // "Default"
  Money flatFee = 0;          // "plus flat fee:"
  Percent gst = 0;            // "plus GST:"
};

/// The dialog opened on `region`'s scale.
CommissionScaleDialog OpenCommissionScaleDialog(const CommissionScaleTable& table, Region region);

/// Choosing a region loads its scale, flat fee and GST; edits of the region shown
/// before are dropped. Item i gives row i: From = threshold[i] + 1, To = threshold[i + 1]
/// (0 for the last item), its rate and flag; rows beyond the count are empty.
void ChooseCommissionRegion(CommissionScaleDialog& dialog, const CommissionScaleTable& table, Region region);

/// A typed "To" of row `row` (0..8; the last row has no bracket above it). When it
/// exceeds the row's lower bound (the "To" of the row above, or for the first row its
/// own lower bound), the next row starts one above it; otherwise the next row's From,
/// Rate and Flat are cleared. The scale is made whole on OK.
void ChangeCommissionRowTo(CommissionScaleDialog& dialog, int row, Money to);

/// OK: stores the dialog into its region. The thresholds are the first threshold and
/// the "To" of rows 1..9; the count is the last row whose From exceeds 0.01. A "To" that
/// does not exceed the bound before it ends the scale at that row, which becomes the
/// open top bracket, and every later row is cleared, so the stored thresholds always
/// ascend. The flat fee and GST are stored too, the default region when "Default" is
/// ticked, and `active` becomes the region's scale. Returns the number of stored values
/// that changed (each differing by more than 0.00001): every one is a document change.
int StoreCommissionScaleDialog(const CommissionScaleDialog& dialog, CommissionScaleTable& table,
                               ActiveCommissionScale& active);

/// The regions and "Default" are offered outside the USA only.
bool CommissionRegionsShown(Country country);
/// The "plus GST:" field and its labels are hidden in the USA.
bool CommissionGstShown(Country country);

// ---------------------------------------------------------------------------
// The Sales Commission Calculator.

struct SalesCommissionCalculator {
  Money saleValue = 0;
  Money commission = 0;
  std::string regionName;  // the short name of the active scale's region
};

/// Opens on the property's value in the sale year (the horizon year).
SalesCommissionCalculator OpenSalesCommissionCalculator(const AnalysisModel& model,
                                                        const ActiveCommissionScale& active, Region region);
/// A typed sale value and its commission.
void ChangeCommissionSaleValue(SalesCommissionCalculator& calculator, Money saleValue,
                               const ActiveCommissionScale& active, Country country);

/// The calculator's help text, in its pieces.
inline constexpr std::array<const char*, 5> kSalesCommissionHelp = {
    "Calculates the regulation sales commission for the sale ",
    "of a property for a specified value. The calculator uses the ",
    "current program settings.  It should be noted, however, that ",
    "in many places sales commission scales are deregulated and ",
    "sales commission is negotiable.",
};

// ---------------------------------------------------------------------------
// The Selling Costs dialog.

inline constexpr int kSellingCostComponents = 3;

struct SellingCostsDialog {
  Money salePrice = 0;  // the property value in the sale year (the horizon year)
  std::array<std::string, kSellingCostComponents> names{};
  std::array<Percent, kSellingCostComponents> percentages{};
  SellingCostBreakdown amounts;
  // The capital gains tax of the sale as the if-sold analysis of the horizon year
  // works it out; the dialog's owner fills it after that analysis has run.
  Money capitalGainsTax = 0;
};

/// The dialog opened on the analysis: names and percentages from the model, amounts at
/// the sale price of the horizon year.
SellingCostsDialog OpenSellingCostsDialog(const AnalysisModel& model, const ActiveCommissionScale& commission);

/// On every change and on OK: writes the percentages into slots 205-207 (each only when
/// it differs by more than 0.00001) and the changed names, then works out the amounts
/// again. Returns the number of values written: each is a document change. The owner
/// then recomputes the if-sold results of the horizon year and takes the capital gains
/// tax from them.
int ApplySellingCostsDialog(SellingCostsDialog& dialog, AnalysisModel& model,
                            const ActiveCommissionScale& commission);

/// "Total selling costs": the four selling costs and the capital gains tax.
Money TotalSellingCosts(const SellingCostsDialog& dialog);

/// The amount column's header, "Cost (" + currency symbol + ")".
std::string SellingCostsColumnHeader(const std::string& currency);

// ---------------------------------------------------------------------------
// The property manager's commission dialog ("Agents Commission").

/// The caption: the item's name, followed by " (including GST)" outside the USA.
std::string AgentCommissionCaption(const std::string& itemName, Country country);
/// The note "(% of market rent)" is shown for an NRAS property only.
bool AgentCommissionShowsMarketRentNote(const AnalysisModel& model);
inline constexpr const char* kMarketRentNote = "(% of market rent)";

// ---------------------------------------------------------------------------
// Loading from the settings file.

/// Checks one scale read from outside (the settings file or a document) against
/// `fallback`, the scale that stands in for it: a count outside 1..10 or a threshold
/// or rate in use that is not a finite number puts the fallback's items and count in
/// place; a flat fee or GST that is not a finite number takes the fallback's. Items
/// behind the count that are not numbers become 0. Returns the number of replacements.
int CheckLoadedCommissionScale(CommissionScale& scale, const CommissionScale& fallback);

/// Checks a table read from the settings file, in place: each region's scale against
/// its built-in scale, and a default region outside 0..9 becomes the default region of
/// `country`. A reader passes a value it could not read as NaN and a count or code it
/// could not read as -1. Returns the number of replacements (0 when all was sound).
int CheckLoadedCommissionScales(CommissionScaleTable& table, Country country);

}  // namespace vrx
