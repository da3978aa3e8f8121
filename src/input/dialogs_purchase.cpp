// The cost dialogs of buying and selling: "Purchase Costs" (stamp duty, the transfer
// of title fee, conveyancing and other costs) and "Selling Costs" (the commission,
// three costs entered as percentages of the sale price, and the capital gains tax).
// The cells are tables bound to the model; the hooks hand the dialog's values to the
// rules of the duty and selling modules and show what those work out.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "input/dialog.h"
#include "input/dialog_cell_table.h"
#include "projection/returns.h"
#include "rules/duty.h"
#include "rules/selling.h"

namespace vrx {
namespace {

using namespace dialog_table;

constexpr std::string_view kTotalShown = "$0,m";

std::string CostColumnHeader(const DialogEnv& env) { return SellingCostsColumnHeader(env.settings().currency); }

// ===========================================================================
// Purchase Costs (4). Australia shows fourteen cells; New Zealand and the USA only
// the first eight, without the stamp duty and the tax treatment of the costs.

enum PurchaseCostsCell : int {
  kPrice,
  kTransferFee,
  kConveyancing,
  kOtherCosts,
  kTotal,
  kConveyancingDescription,
  kOtherCostsDescription,
  kCostHeader,
  // Australia only.
  kStampDuty,
  kCapitalCost,
  kRevenueCost,
  kAutomaticDuty,
  kDutiableAmount,
  kTreatmentHeading,
  kPurchaseCostsCellCount
};

// Hidden values: whether the transfer fee was entered, and where the stamp duty cells
// are not shown, the duty itself and whether it comes from the scale.
constexpr int kFeeEntered = 100;
constexpr int kDutyKept = 101;
constexpr int kAutomaticDutyKept = 102;

constexpr int kTreatmentGroup = 1;
constexpr int kResetScalesSubDialog = 50;  // "Specify Stamp Duty Scale"

// The cells up to the header, whose label is made at layout.
constexpr std::array kPurchaseCostsFirstCells{
    Shown(kMoneyShown, ModelPlace::Of(ScalarSlot::PurchasePrice), 0, "Purchase price"),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::TransferFee), "Transfer of title:"),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::Conveyancing)),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::OtherPurchaseCosts)),
    // The total is written on OK by the duty module's rule with the options.
    Shown(kMoneyShown, {}, kBold, "Total purchase costs"),
    Entry(kText, ModelPlace::Of(NameSlot::ConveyancingLabel)),
    // The stored analysis has no place for this description: it lasts as long as the dialog.
    Entry(kText, {}),
};
static_assert(kPurchaseCostsFirstCells.size() == kCostHeader);

// The figures in one column under the cost heading, each named on its left (the
// conveyancing and other costs by the descriptions typed there), the total under
// them; the price and its dutiable value above, the automatic duty beside the duty,
// and the tax treatment as a line of its own at the foot. Outside Australia the
// lines of the duty are left empty and the grid closes over them.
enum PurchaseCostsColumn : int { kPurchaseNameColumn, kPurchaseFigureColumn, kPurchaseOptionColumn };
enum PurchaseCostsLine : int {
  kPriceLine,
  kDutiableLine,
  kCostHeaderLine,
  kStampDutyLine,
  kTransferFeeLine,
  kConveyancingLine,
  kOtherCostsLine,
  kTotalLine,
  kTreatmentLine,
};
constexpr std::array<CellPlacement, kPurchaseCostsCellCount> kPurchaseCostsPlacements{{
    {kPrice, kPriceLine, kPurchaseFigureColumn},
    {kDutiableAmount, kDutiableLine, kPurchaseFigureColumn},
    {kCostHeader, kCostHeaderLine, kPurchaseFigureColumn},
    {kStampDuty, kStampDutyLine, kPurchaseFigureColumn},
    {kAutomaticDuty, kStampDutyLine, kPurchaseOptionColumn},
    {kTransferFee, kTransferFeeLine, kPurchaseFigureColumn},
    {kConveyancingDescription, kConveyancingLine, kPurchaseNameColumn},
    {kConveyancing, kConveyancingLine, kPurchaseFigureColumn},
    {kOtherCostsDescription, kOtherCostsLine, kPurchaseNameColumn},
    {kOtherCosts, kOtherCostsLine, kPurchaseFigureColumn},
    {kTotal, kTotalLine, kPurchaseFigureColumn},
    {kTreatmentHeading, kTreatmentLine, kPurchaseNameColumn},
    {kCapitalCost, kTreatmentLine, kPurchaseFigureColumn},
    {kRevenueCost, kTreatmentLine, kPurchaseOptionColumn},
}};

bool ShowsDuty(const DialogState& state) { return state.HasCell(kStampDuty); }

/// The region whose duty scale the analysis uses, as the document recognises it.
Region ActiveRegion(const DialogEnv& env) {
  StampDutyScaleTable table = ScalesInForce(env.context.duty);
  return FindActiveRegion(table, ScaleInForce(env.context.duty, env.model.region), env.model.region);
}

std::string AutomaticDutyLabel(Region region) { return std::string("Uses ") + RegionName(region); }

void LayoutPurchaseCosts(DialogState& state, const DialogEnv& env) {
  AddCells(state, kPurchaseCostsFirstCells);
  state.AddCell({.format = kText, .role = CellRole::Output, .font = kBold, .label = CostColumnHeader(env)});
  state.help =
      "Purchase costs are the stamp duty, the transfer of title fee, conveyancing costs and any "
      "other costs of buying the property. Stamp duty and the transfer fee are worked out from the "
      "scales of the region unless you type your own figures.";
  if (env.model.country != Country::Australia) {
    state.PlaceCells(kPurchaseCostsPlacements);  // those of the cells shown
    return;
  }

  const bool onLandOnly = !env.model.isOn(OptionSlot::StampDutyEntered) &&
                          env.model.isOn(OptionSlot::DutyOnDutiableValue);
  const std::array australianCells{
      Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::StampDuty),
            onLandOnly ? "Stamp Duty (on land only):" : "Stamp Duty:"),
      Choice("Capital cost", kTreatmentGroup),
      Choice("Revenue cost (eg. in A.C.T.)", kTreatmentGroup, ModelPlace::Of(OptionSlot::PurchaseCostsDeductible)),
      Choice("", 0),  // its label names the region, set when the values are loaded
      Shown(kMoneyShown, {}, 0, "Dutiable value"),
      Label("Purchase costs are a"),
  };
  AddCells(state, australianCells);
  state.PlaceCells(kPurchaseCostsPlacements);
  // The scales may be edited from here; what that changes is taken up when the
  // values are loaded again (InitPurchaseCosts).
  state.buttons.push_back({kResetScalesButton, "Reset Scales", kResetScalesSubDialog});
}

PurchaseCostsDialog DialogOfValues(const DialogState& state, const AnalysisModel& model) {
  PurchaseCostsDialog d = InitPurchaseCostsDialog(model);  // the price and the dutiable amount
  d.transferFee = Value(state, kTransferFee);
  d.conveyancing = Value(state, kConveyancing);
  d.otherCosts = Value(state, kOtherCosts);
  d.total = Value(state, kTotal);
  d.conveyancingDescription = state.cells[kConveyancingDescription].text;
  d.otherCostsDescription = state.cells[kOtherCostsDescription].text;
  d.transferFeeEntered = Ticked(state, kFeeEntered);
  if (ShowsDuty(state)) {
    d.stampDuty = Value(state, kStampDuty);
    d.automaticDuty = Ticked(state, kAutomaticDuty);
    d.revenueCost = Ticked(state, kRevenueCost);
  } else {
    d.stampDuty = Value(state, kDutyKept);
    d.automaticDuty = Ticked(state, kAutomaticDutyKept);
  }
  return d;
}

void ShowDialog(DialogState& state, const PurchaseCostsDialog& d) {
  Value(state, kPrice) = d.price;
  Value(state, kTransferFee) = d.transferFee;
  Value(state, kConveyancing) = d.conveyancing;
  Value(state, kOtherCosts) = d.otherCosts;
  Value(state, kTotal) = d.total;
  Value(state, kFeeEntered) = d.transferFeeEntered ? 1 : 0;
  if (ShowsDuty(state)) {
    Value(state, kStampDuty) = d.stampDuty;
    Value(state, kAutomaticDuty) = d.automaticDuty ? 1 : 0;
    Value(state, kRevenueCost) = d.revenueCost ? 1 : 0;
    ShowPair(state, kCapitalCost, kRevenueCost);
    Value(state, kDutiableAmount) = d.dutiableAmount;
  } else {
    Value(state, kDutyKept) = d.stampDuty;
    Value(state, kAutomaticDutyKept) = d.automaticDuty ? 1 : 0;
  }
}

void RecomputePurchaseCosts(DialogState& state, const DialogEnv& env, PurchaseCostsField changed) {
  PurchaseCostsDialog d = DialogOfValues(state, env.model);
  const Region region = ActiveRegion(env);
  ChangePurchaseCostsDialog(d, changed, ScaleInForce(env.context.duty, region), FeesInForce(env.context.duty),
                            region);
  ShowDialog(state, d);
}

// Loads the values, and after the scales were edited from the Reset Scales button,
// takes up a change of region: the analysis moves to the region whose scale it now
// uses, and unless its duty was typed, the fee and the mortgage registrations follow.
void InitPurchaseCosts(DialogState& state, DialogEnv& env) {
  const Region region = ActiveRegion(env);
  if (region != env.model.region &&
      ApplyRegionChange(env.model, env.model.region, region, FeesInForce(env.context.duty))) {
    ++state.changeCount;
  }
  PurchaseCostsDialog d = InitPurchaseCostsDialog(env.model);
  d.otherCostsDescription = state.cells[kOtherCostsDescription].text;  // kept across a reload
  ShowDialog(state, d);
  if (ShowsDuty(state)) state.cells[kAutomaticDuty].text = AutomaticDutyLabel(region);
  // The model's figures are those of its last recalculation; the scale is applied at
  // once so that a changed scale shows.
  RecomputePurchaseCosts(state, env, PurchaseCostsField::None);
}

void ChangePurchaseCosts(DialogState& state, DialogEnv& env, int index) {
  PurchaseCostsField field = PurchaseCostsField::None;
  switch (index) {
    case kTransferFee: field = PurchaseCostsField::TransferFee; break;
    case kConveyancing: field = PurchaseCostsField::Conveyancing; break;
    case kOtherCosts: field = PurchaseCostsField::OtherCosts; break;
    case kStampDuty: field = PurchaseCostsField::StampDuty; break;
    case kAutomaticDuty: field = PurchaseCostsField::AutomaticDuty; break;
    case kCapitalCost:
    case kRevenueCost:
      KeepOneChosen(state, kCapitalCost, kRevenueCost, index);
      field = PurchaseCostsField::CostTreatment;
      break;
    case kConveyancingDescription:
    case kOtherCostsDescription: field = PurchaseCostsField::Description; break;
    default: break;
  }
  RecomputePurchaseCosts(state, env, field);
}

// The bindings have written the figures they hold; the duty module's rule writes the
// rest: the total, the other costs of the property's case, and the options of the
// typed fee, the automatic duty and the tax treatment.
void ApplyPurchaseCosts(DialogState& state, DialogEnv& env) {
  state.changeCount += ApplyPurchaseCostsDialog(DialogOfValues(state, env.model), env.model);
}

// ===========================================================================
// Selling Costs (104): the costs of a sale at the end of the horizon year.

constexpr int kComponents = kSellingCostComponents;

enum SellingCostsCell : int {
  kSalePriceLabel,
  kSalePrice,
  kCommission,
  kFirstName,
  kFirstPercent = kFirstName + kComponents,
  kFirstAmount = kFirstPercent + kComponents,
  kCapitalGainsTax = kFirstAmount + kComponents,
  kSellingTotal,
  kSellingHeader,
  kSellingCostsCellCount
};

constexpr int kCommissionButton = 1701;
constexpr int kCapitalGainsButton = 1702;
constexpr int kCommissionScaleSubDialog = 51;  // "Specify Sales Commission Scale"
constexpr int kCapitalGainsSubDialog = 103;    // "Capital Gains Tax Settings"

constexpr std::array kSellingCostsCells{
    Label("Estimated costs based on a selling price of:"),
    Shown(kMoneyShown, {}),
    Shown(kMoneyShown, {}, 0, "Sales Commission"),
    Entry(kText, ModelPlace::Of(NameSlot::SellingCostFirst, 0)),
    Entry(kText, ModelPlace::Of(NameSlot::SellingCostFirst, 1)),
    Entry(kText, ModelPlace::Of(NameSlot::SellingCostFirst, 2)),
    Entry(kPercent, ModelPlace::Of(ScalarSlot::SolicitorSellingPct)),
    Entry(kPercent, ModelPlace::Of(ScalarSlot::StampDutyOnSalePct)),
    Entry(kPercent, ModelPlace::Of(ScalarSlot::OtherSellingPct)),
    Shown(kMoneyShown, {}),
    Shown(kMoneyShown, {}),
    Shown(kMoneyShown, {}),
    Shown(kMoneyShown, {}, 0, "Capital Gains Tax"),
    Shown(kTotalShown, {}, kBold, "Total selling costs"),
};
static_assert(kSellingCostsCells.size() == kSellingHeader);

// The sale price on the first line, then the costs as a table: the names on the
// left, the percentages of the price, and the amounts under the cost heading. The
// commission, the tax and the total have no percentage: their figures stretch over
// both columns and sit, right-aligned, under the amounts.
enum SellingCostsColumn : int { kSellingNameColumn, kSellingPercentColumn, kSellingAmountColumn };
constexpr int kSellingFigureSpan = 2;
enum SellingCostsLine : int {
  kSalePriceLine,
  kSellingHeaderLine,
  kCommissionLine,
  kFirstComponentLine,
  kCapitalGainsLine = kFirstComponentLine + kComponents,
  kSellingTotalLine,
};
constexpr auto SellingCostsPlacements() {
  constexpr std::array<CellPlacement, kSellingCostsCellCount - 3 * kComponents> single{{
      {kSalePriceLabel, kSalePriceLine, kSellingNameColumn, kSellingFigureSpan},
      {kSalePrice, kSalePriceLine, kSellingAmountColumn},
      {kSellingHeader, kSellingHeaderLine, kSellingAmountColumn},
      {kCommission, kCommissionLine, kSellingPercentColumn, kSellingFigureSpan},
      {kCapitalGainsTax, kCapitalGainsLine, kSellingPercentColumn, kSellingFigureSpan},
      {kSellingTotal, kSellingTotalLine, kSellingPercentColumn, kSellingFigureSpan},
  }};
  std::array<CellPlacement, kSellingCostsCellCount> p{};
  std::size_t n = 0;
  for (const CellPlacement& one : single) p[n++] = one;
  for (int i = 0; i < kComponents; ++i) {
    p[n++] = {kFirstName + i, kFirstComponentLine + i, kSellingNameColumn};
    p[n++] = {kFirstPercent + i, kFirstComponentLine + i, kSellingPercentColumn};
    p[n++] = {kFirstAmount + i, kFirstComponentLine + i, kSellingAmountColumn};
  }
  return p;
}
constexpr auto kSellingCostsPlacements = SellingCostsPlacements();

void LayoutSellingCosts(DialogState& state, const DialogEnv& env) {
  AddCells(state, kSellingCostsCells);
  state.AddCell({.format = kText, .role = CellRole::Output, .font = kBold, .label = CostColumnHeader(env)});
  state.PlaceCells(kSellingCostsPlacements);
  state.focus = kFirstPercent;
  state.buttons.push_back({kCommissionButton, "Sales Commission", kCommissionScaleSubDialog});
  state.buttons.push_back({kCapitalGainsButton, "Capital Gains Tax", kCapitalGainsSubDialog});
  state.help =
      "The costs of selling the property at the end of the last year of the analysis: the agent's "
      "commission from the commission scale, three further costs given as percentages of the sale "
      "price, and the capital gains tax of the sale.";
}

// The costs of the sale under the percentages as typed: the if-sold analysis of the
// horizon year runs on a copy of the model that holds them, so that nothing is
// stored before OK.
void ShowSaleCosts(DialogState& state, const DialogEnv& env) {
  auto scratch = std::make_unique<AnalysisModel>(env.model);
  const ActiveCommissionScale& commission = CommissionInForce(env.context, scratch->country);
  SellingCostsDialog d = OpenSellingCostsDialog(*scratch, commission);
  for (int i = 0; i < kComponents; ++i) {
    d.percentages[static_cast<std::size_t>(i)] = Value(state, kFirstPercent + i);
    d.names[static_cast<std::size_t>(i)] = state.cells[static_cast<std::size_t>(kFirstName + i)].text;
  }
  ApplySellingCostsDialog(d, *scratch, commission);
  const YearIndex year = scratch->horizon();
  SaleDetail detail;
  SaleAnalysis(*scratch, env.context, year, year, -1, &detail);
  d.amounts.commission = scratch->sale(SaleRow::Commission, year);
  d.amounts.solicitorFees = scratch->sale(SaleRow::SolicitorFees, year);
  d.amounts.stampDutyOnSale = scratch->sale(SaleRow::StampDutyOnSale, year);
  d.amounts.otherSellingCosts = scratch->sale(SaleRow::OtherSellingCosts, year);
  d.amounts.total = scratch->sale(SaleRow::SellingCosts, year);
  d.capitalGainsTax = detail.capitalGainsTax;

  Value(state, kSalePrice) = d.salePrice;
  Value(state, kCommission) = d.amounts.commission;
  Value(state, kFirstAmount + 0) = d.amounts.solicitorFees;
  Value(state, kFirstAmount + 1) = d.amounts.stampDutyOnSale;
  Value(state, kFirstAmount + 2) = d.amounts.otherSellingCosts;
  Value(state, kCapitalGainsTax) = d.capitalGainsTax;
  Value(state, kSellingTotal) = TotalSellingCosts(d);
}

void InitSellingCosts(DialogState& state, DialogEnv& env) { ShowSaleCosts(state, env); }

void ChangeSellingCosts(DialogState& state, DialogEnv& env, int index) {
  if (index >= kFirstName && index < kFirstName + kComponents) return;  // a name changes no figure
  ShowSaleCosts(state, env);
}

}  // namespace

const DialogDescription kDialogPurchaseCosts{.variable = 4,
                                             .layout = LayoutPurchaseCosts,
                                             .init = InitPurchaseCosts,
                                             .change = ChangePurchaseCosts,
                                             .apply = ApplyPurchaseCosts};
// The percentages and names are written through their bindings; the recalculation
// after OK works the sale out again.
const DialogDescription kDialogSellingCosts{
    .variable = 104, .layout = LayoutSellingCosts, .init = InitSellingCosts, .change = ChangeSellingCosts};

}  // namespace vrx
