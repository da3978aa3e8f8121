#pragma once
// Stamp duty, transfer of title fees and purchase costs: the duty scales of the ten
// regions, the transfer fee rule of each region, the mortgage registration fees, how
// a document's duty scale is recognised as a region, the checked loading of these
// tables from the settings file, and the headless logic of the purchase-cost dialogs
// and of the stamp duty scale editor.

#include <array>
#include <cstdint>
#include <string>

#include "model/model.h"
#include "model/regions.h"
#include "rules/tax_scales.h"

namespace vrx {

/// Each region's transfer of title fee rule reads ten parameters.
inline constexpr int kTransferFeeParameters = 10;

/// One region's stamp duty scale, in the shape every rule scale has: `count` brackets
/// (1..10) with lower-bound thresholds, rates in percent and flat flags, and a base
/// amount that the first bracket starts from.
struct StampDutyScale {
  int16_t count = 1;
  std::array<double, kMaxScaleItems> thresholds{};
  std::array<double, kMaxScaleItems> rates{};
  std::array<int16_t, kMaxScaleItems> flat{};
  Money base = 0;
  bool operator==(const StampDutyScale&) const = default;
};

/// The copy of a region's scale that an open analysis uses; the document stores it,
/// so an analysis keeps the duty it was made with.
using ActiveStampDutyScale = StampDutyScale;

/// The installation's duty scales, one per region code, and the region that new
/// analyses and the start-up selection use. The "Other" slot keeps a document's scale
/// that matches no region; the settings file holds only the slots Qld..NZ.
struct StampDutyScaleTable {
  std::array<StampDutyScale, kRegionCount> scales{};
  Region defaultRegion = Region::Qld;

  /// The scale of a region; a value outside the ten regions reads the "Other" slot.
  const StampDutyScale& scale(Region region) const;
  StampDutyScale& scale(Region region);
};

/// The installation's fee figures of regions Qld..NZ (codes 0..8): the ten transfer of
/// title fee parameters and the mortgage registration fee. They have no editor and
/// change only with the settings file.
struct PurchaseFeeTable {
  std::array<std::array<double, kTransferFeeParameters>, kFeeRegionCount> transfer{};
  std::array<Money, kFeeRegionCount> mortgageRegistration{};
  bool operator==(const PurchaseFeeTable&) const = default;
};

/// What the purchase-cost step of a recalculation reads besides the model. Either
/// pointer may be null: then the built-in scale of the analysis's region, or the
/// built-in fee figures, are used.
struct DutyRules {
  const ActiveStampDutyScale* activeScale = nullptr;  // the document's scale
  const PurchaseFeeTable* fees = nullptr;             // the installation's fee figures
  // The installation's scales of the ten regions, which a change of region takes its
  // scale from; null means the built-in scales.
  const StampDutyScaleTable* scales = nullptr;
};

// ---------------------------------------------------------------------------
// Built-in tables.

/// The ten built-in region scales, with Qld as the default region.
StampDutyScaleTable LoadBuiltInStampDutyScales();
/// The built-in scale of one region ("Other" for a value outside the ten).
const StampDutyScale& BuiltInStampDutyScale(Region region);
/// "Reset stamp duty scales": every region's scale back to the built-in one. The
/// default region is the user's choice and stays.
void ResetStampDutyScales(StampDutyScaleTable& table);
/// The built-in transfer fee parameters and mortgage registration fees.
PurchaseFeeTable LoadBuiltInPurchaseFees();

// ---------------------------------------------------------------------------
// The computations.

/// Stamp duty on amount x: ScaleAmount over the scale (see rules/tax_scales.h). An
/// amount at or below the first threshold pays nothing; an amount that is not a finite
/// number pays nothing either. The result is not rounded: duty is exactly the scale.
Money StampDuty(const StampDutyScale& scale, Money x);

/// The transfer of title fee of a region on amount x. The amount is first rounded to
/// whole cents, so that an amount a hair above a band boundary (190,000.0000001) is
/// charged as the boundary itself; the band counts are then whole numbers:
///   Qld: x <= p3: p0, else p0 + ceil((x - p3) / p2) * p1
///   NSW, NT, Tas, ACT, NZ: p0
///   Vic: min(p3, p0 + trunc(x / p2) * p1)
///   SA:  p0; above p1: p2; above p3: p4; above p5: p6; above p7: p6 + ceil((x - p7) / p9) * p8
///   WA:  p0; above p1: p2; above p3: p4; above p5: p4 + ceil((x - p5) / p7) * p6
///   Other (and any value outside the ten regions): 192.
/// "Above" is strictly greater. A non-finite amount is charged as 0, and a divisor
/// that is not above 0 is replaced by the built-in one.
Money TransferFee(const PurchaseFeeTable& fees, Region region, Money x);

/// The mortgage registration fee of regions Qld..NZ. "Other" has none of its own;
/// returns false and leaves `fee` alone then.
bool MortgageRegistrationFee(const PurchaseFeeTable& fees, Region region, Money& fee);

/// The amount duty and the transfer fee are charged on: the dutiable value (scalar
/// 254) when option 120 is on, else the purchase price (scalar 1).
Money DutiableAmount(const AnalysisModel& model);

/// Total purchase costs: stamp duty + conveyancing + other costs + transfer fee.
Money TotalPurchaseCosts(Money stampDuty, Money conveyancing, Money otherCosts, Money transferFee);

/// The duty scale in force under `rules`: the document's, else the built-in scale of
/// `region`.
const StampDutyScale& ScaleInForce(const DutyRules& rules, Region region);
/// The fee figures in force under `rules`: the installation's, else the built-in ones.
const PurchaseFeeTable& FeesInForce(const DutyRules& rules);
/// The installation's region scales, or the built-in ones when the rules name none.
const StampDutyScaleTable& ScalesInForce(const DutyRules& rules);

// ---------------------------------------------------------------------------
// The region of a document's scale.

/// The region whose scale equals `active`: the count and the base exactly, each
/// threshold, rate and flag of the items in use within 0.01. `remembered` is tried
/// first, then Qld..Other in code order. When none matches, `active` is copied into
/// the table's "Other" slot and Other is returned, so the document keeps its scale.
Region FindActiveRegion(StampDutyScaleTable& table, const ActiveStampDutyScale& active, Region remembered);

/// Copies the region's scale into `active` (at start-up with the default region, and
/// after the scale editor). A value outside the ten regions copies nothing and
/// returns false.
[[nodiscard]] bool SelectRegionScale(const StampDutyScaleTable& table, Region region, ActiveStampDutyScale& active);

/// After the duty scales were edited, when the region of the document's scale went
/// from `before` to `after`: the analysis takes the new region, and unless its stamp
/// duty is entered by hand (option 1) the transfer fee is computed again (option 132
/// cleared) and the first and second mortgage registrations (scalars 31 and 32) take
/// the new region's fee ("Other" has none and leaves them). Returns whether the model
/// changed; the caller recalculates then.
[[nodiscard]] bool ApplyRegionChange(AnalysisModel& model, Region before, Region after, const PurchaseFeeTable& fees);

// ---------------------------------------------------------------------------
// Checked loading from the settings file.

/// The duty blocks of the settings file as read, before any check: the default region
/// code, the scales of regions 0..8 as parallel arrays, the mortgage registration
/// fees and the transfer fee parameters. A reader that ran out of file leaves zeros.
struct StoredDutySettings {
  int16_t defaultRegion = 0;
  std::array<int16_t, kFeeRegionCount> counts{};
  std::array<std::array<double, kMaxScaleItems>, kFeeRegionCount> thresholds{};
  std::array<std::array<double, kMaxScaleItems>, kFeeRegionCount> rates{};
  std::array<std::array<int16_t, kMaxScaleItems>, kFeeRegionCount> flat{};
  std::array<double, kFeeRegionCount> bases{};
  std::array<double, kFeeRegionCount> mortgageRegistration{};
  std::array<std::array<double, kTransferFeeParameters>, kFeeRegionCount> transfer{};
};

/// What the checks replaced or trimmed while loading; all clear for a sound file.
struct DutySettingsReport {
  bool defaultRegionReplaced = false;
  std::array<bool, kFeeRegionCount> scaleReplaced{};  // unusable: the built-in scale is used
  std::array<bool, kFeeRegionCount> scaleTrimmed{};   // ended at a threshold that did not ascend
  int feeFiguresReplaced = 0;                         // transfer parameters and registration fees
  bool clean() const;
};

/// The checked tables of stored duty settings. A region's scale whose count lies
/// outside 1..10 or whose items in use hold a non-finite figure is replaced by the
/// built-in scale; a scale whose thresholds stop ascending ends before that item. A
/// default region code outside 0..9 becomes `fallbackRegion`. A transfer fee parameter
/// or registration fee that is not a finite number, a divisor that is not above 0,
/// and a zero where the built-in figure is not zero (a block missing from the file)
/// take the built-in figure. The "Other" slot starts as the built-in one.
DutySettingsReport LoadDutySettings(const StoredDutySettings& stored, Region fallbackRegion, StampDutyScaleTable& table,
                                    PurchaseFeeTable& fees);

/// The stored form of the tables, for the settings writer (the "Other" slot is not
/// stored).
StoredDutySettings StoreDutySettings(const StampDutyScaleTable& table, const PurchaseFeeTable& fees);

/// How a scale read from a document stands.
enum class ScaleCheck {
  Sound,     // usable as it is
  Trimmed,   // its thresholds stopped ascending; the scale now ends before that item
  Unusable,  // a count outside 1..10 or a non-finite figure among the items in use; unchanged
};
/// Checks a scale read from outside (a document's active scale). Entries behind the
/// count that are not finite numbers are set to 0 in every case.
[[nodiscard]] ScaleCheck CheckStampDutyScale(StampDutyScale& scale);

// ---------------------------------------------------------------------------
// The Purchase Costs dialog, without its window. The window keeps one of these,
// writes a typed or ticked value into its field, then calls the change routine with
// the field that changed.

enum class PurchaseCostsField {
  TransferFee,
  Conveyancing,
  OtherCosts,
  StampDuty,
  AutomaticDuty,  // the "Uses <region>" tick
  CostTreatment,  // the "Capital cost" / "Revenue cost (eg. in A.C.T.)" pair
  Description,
  None,  // recompute only
};

struct PurchaseCostsDialog {
  Money price = 0;           // shown only
  Money dutiableAmount = 0;  // what duty and the fee are charged on
  Money transferFee = 0;
  Money conveyancing = 0;
  Money otherCosts = 0;
  Money stampDuty = 0;
  Money total = 0;
  std::string conveyancingDescription;  // the conveyancing label of the analysis
  // Shown and edited with the other costs, but the stored layout has no place for it:
  // it lasts as long as the dialog.
  std::string otherCostsDescription;
  bool revenueCost = false;         // purchase costs deducted in year 1 (option 2)
  bool automaticDuty = true;        // duty from the region's scale (option 1 off)
  bool transferFeeEntered = false;  // option 132
};

/// The dialog's values as the model holds them (after its last recalculation): the
/// duty is automatic while option 1 is off, the fee entered while option 132 is on.
PurchaseCostsDialog InitPurchaseCostsDialog(const AnalysisModel& model);
/// The change rules: a typed transfer fee counts as entered; a typed stamp duty turns
/// the automatic duty off; ticking the automatic duty makes the fee automatic again.
/// Then, while the duty is automatic, duty = StampDuty(dutiable amount) and, unless
/// entered, fee = TransferFee(region, dutiable amount); the total is recomputed.
void ChangePurchaseCostsDialog(PurchaseCostsDialog& dialog, PurchaseCostsField changed, const StampDutyScale& scale,
                               const PurchaseFeeTable& fees, Region region);
/// OK: writes the price, conveyancing, stamp duty, transfer fee and other costs
/// (scalar 139, and 293 for an NRAS property, else 292), the total into the
/// purchase-costs row, options 132, 1 and 2, and the conveyancing description. A
/// figure is written only when it differs by more than 0.00001. Returns the number of
/// writes (each a document change).
int ApplyPurchaseCostsDialog(const PurchaseCostsDialog& dialog, AnalysisModel& model);

// ---------------------------------------------------------------------------
// The house-and-land package dialog ("Property Price").

enum class HouseAndLandDuty { TotalPrice = 0, LandOnly = 1, Manual = 2 };

struct HouseAndLandDialog {
  Money land = 0;
  Money building = 0;
  Money other = 0;  // eg landscaping
  Money totalPrice = 0;
  Money stampDuty = 0;
  HouseAndLandDuty duty = HouseAndLandDuty::TotalPrice;
};

/// Starts from the price as land alone and the duty choice the analysis uses: manual
/// when its duty is entered, land only when duty is on the dutiable value.
HouseAndLandDialog InitHouseAndLandDialog(const AnalysisModel& model, const StampDutyScale& scale);
/// Total = land + building + other; duty = StampDuty(total) or StampDuty(land) for the
/// automatic choices, the analysis's stamp duty (scalar 5) for the manual one. The
/// total is what OK hands back to the price field of the Property Value dialog.
void ChangeHouseAndLandDialog(HouseAndLandDialog& dialog, const AnalysisModel& model, const StampDutyScale& scale);

// ---------------------------------------------------------------------------
// The stamp duty calculator.

struct StampDutyCalculator {
  Money amount = 0;
  Money duty = 0;
  const char* regionName = "";
};
/// The amount starts at the price plus renovations (scalars 1 and 2).
StampDutyCalculator InitStampDutyCalculator(const AnalysisModel& model, const StampDutyScale& scale, Region region);
void ChangeStampDutyCalculator(StampDutyCalculator& calculator, const StampDutyScale& scale);

// ---------------------------------------------------------------------------
// The stamp duty scale editor ("Specify Stamp Duty Scale"). Rows are 0..9; row i
// shows the bracket from threshold[i] + 1 to threshold[i + 1] (the top row in use has
// To = 0, open-ended).

struct StampDutyScaleDialog {
  Region region = Region::Qld;
  std::array<Money, kMaxScaleItems> from{};
  std::array<Money, kMaxScaleItems> to{};
  std::array<Percent, kMaxScaleItems> rate{};
  std::array<bool, kMaxScaleItems> flat{};
  bool isDefault = false;
};

/// Choosing a region loads its scale into the rows and the "Default" tick.
void LoadScaleDialogRegion(StampDutyScaleDialog& dialog, const StampDutyScaleTable& table, Region region);
/// After the To of row `row` changed: when it lies above the row's lower bound (the
/// previous row's To; for row 0 its own threshold), the next row starts one above it.
/// Otherwise the row becomes the open top bracket: its To is cleared with every later
/// row.
void ChangeScaleDialogTo(StampDutyScaleDialog& dialog, int row);
/// OK: first every row whose To no longer lies above its lower bound ends the scale
/// as above, so the stored thresholds always ascend; then threshold[i + 1] = To of row
/// i, the rates and flags of all rows, count = the last row whose From exceeds 0.01
/// (the base stays), the default region when ticked; then the region's scale is
/// selected into `active`. Returns the number of stored changes; a dialog whose region
/// lies outside the ten stores nothing.
int ApplyScaleDialog(StampDutyScaleDialog& dialog, StampDutyScaleTable& table, ActiveStampDutyScale& active);

}  // namespace vrx
