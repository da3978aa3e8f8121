// "Depreciation of Building": the price, the construction cost (typed, or a share of
// the price while linked to it), the year of construction, the initial renovations,
// the rate and the method, with the building's depreciable value and its year-1
// write-off worked out as they are typed. The cells are a table bound to the model;
// the hooks keep the cost and its share of the price together, refuse a building
// completed after the purchase, and on OK write what the bindings cannot.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "input/dialog.h"
#include "input/dialog_cell_table.h"
#include "projection/depreciation.h"

namespace vrx {
namespace {

using namespace dialog_table;

constexpr std::string_view kCalendarYear = "0";  // a calendar year: no separator, no "yr"

enum BuildingCell : int {
  kPrice,
  kBuildingCost,
  kYearBuilt,
  kShareOfPrice,
  kLinkedToPrice,
  kRenovations,
  kDepreciableValue,
  kRate,
  kYear1WriteOff,
  kDiminishingValue,
  kStraightLine,
  kBuildingCellCount
};

// Hidden values: the figures the dialog opened with, which decide on OK whether the
// dutiable value follows, and the last year of construction accepted.
constexpr int kOpenedPrice = 100;
constexpr int kOpenedCost = 101;
constexpr int kOpenedYear = 102;
constexpr int kAcceptedYear = 103;

constexpr int kMethodGroup = 1;


// The share of the price and the link are shown from the cost and option 23; the
// hooks keep them with the cost.
constexpr std::array kBuildingCells{
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::PurchasePrice), "Property price"),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::BuildingCost), "Building costs"),
    Entry(kCalendarYear, ModelPlace::Of(ScalarSlot::BuildingYear), "Year constructed"),
    Entry(kPercent, {}, "Building costs as % of price"),
    Choice("Link costs to property price", 0),
    Entry(kMoneyEntry, ModelPlace::Of(ScalarSlot::Renovations), "Renovation costs"),
    Shown(kMoneyShown, {}, kBold, "Total depreciable value"),
    Entry(kPercent, ModelPlace::Of(InvRow::BuildingWriteOff, 0), "Depreciation rate"),
    Shown(kMoneyShown, {}, kBold, "Depreciation of building"),
    Choice("Diminishing value", kMethodGroup, ModelPlace::Of(OptionSlot::BuildingDiminishingValue)),
    Choice("Straight line", kMethodGroup),
};
static_assert(kBuildingCells.size() == kBuildingCellCount);

// The figures that add up to the depreciable value in the left column, each named
// on its left, the total under them, then the rate and the write-off of year 1. On
// the right: the year of construction beside the price, the cost's share of the
// price beside the cost with its link under it, the two methods beside the rate.
enum BuildingColumn : int { kNameColumn, kFigureColumn, kSideNameColumn, kSideFigureColumn };
constexpr int kSideSpan = 2;
enum BuildingLine : int {
  kPriceLine,
  kCostLine,
  kRenovationsLine,
  kDepreciableValueLine,
  kRateLine,
  kWriteOffLine,
};
constexpr std::array<CellPlacement, kBuildingCellCount> kBuildingPlacements{{
    {kPrice, kPriceLine, kFigureColumn},
    {kYearBuilt, kPriceLine, kSideFigureColumn},
    {kBuildingCost, kCostLine, kFigureColumn},
    {kShareOfPrice, kCostLine, kSideFigureColumn},
    {kLinkedToPrice, kRenovationsLine, kSideNameColumn, kSideSpan},
    {kRenovations, kRenovationsLine, kFigureColumn},
    {kDepreciableValue, kDepreciableValueLine, kFigureColumn},
    {kRate, kRateLine, kFigureColumn},
    {kDiminishingValue, kRateLine, kSideNameColumn},
    {kStraightLine, kRateLine, kSideFigureColumn},
    {kYear1WriteOff, kWriteOffLine, kFigureColumn},
}};

/// The cost as a percentage of the price; NoValue for a price of 0.001 or less.
double ShareOfPrice(Money cost, Money price) { return price > 0.001 ? cost * 100.0 / price : NoValue; }

/// The building inputs with the dialog's figures in place of the model's.
void WriteBuildingFigures(const DialogState& state, AnalysisModel& model) {
  model.scalar(ScalarSlot::PurchasePrice) = Value(state, kPrice);
  model.scalar(ScalarSlot::BuildingCost) = Value(state, kBuildingCost);
  model.scalar(ScalarSlot::BuildingYear) = Value(state, kYearBuilt);
  model.scalar(ScalarSlot::Renovations) = Value(state, kRenovations);
  model.inv(InvRow::BuildingWriteOff, 0) = Value(state, kRate);
  model.option(OptionSlot::BuildingDiminishingValue) = Ticked(state, kDiminishingValue) ? 1 : 0;
}

// The value left to write off at purchase (the building less what it was written
// off before, and the renovations) and the write-off of year 1, by the depreciation
// rules on the figures as typed.
void ShowWriteOff(DialogState& state, const DialogEnv& env) {
  auto scratch = std::make_unique<AnalysisModel>(env.model);
  WriteBuildingFigures(state, *scratch);
  const BuildingInputs inputs = BuildingInputsOf(*scratch);
  const BuildingSchedule schedule = ComputeBuildingSchedule(inputs);
  Value(state, kDepreciableValue) = schedule.valueAtPurchase + inputs.renovations;
  Value(state, kYear1WriteOff) = schedule.writeOff[1];
}

void LayoutBuilding(DialogState& state, const DialogEnv&) {
  AddCells(state, kBuildingCells);
  state.PlaceCells(kBuildingPlacements);
  state.focus = kBuildingCost;
  state.help =
      "The building is written off from the cost of its construction, which is either typed or "
      "kept as a share of the property price, with the renovations made at purchase. A building "
      "completed before the purchase has already been written off for the years it stood.";
}

void InitBuilding(DialogState& state, DialogEnv& env) {
  Value(state, kShareOfPrice) = ShareOfPrice(Value(state, kBuildingCost), Value(state, kPrice));
  Value(state, kLinkedToPrice) = env.model.isOn(OptionSlot::BuildingCostEntered) ? 0 : 1;
  ShowPair(state, kStraightLine, kDiminishingValue);
  Value(state, kOpenedPrice) = Value(state, kPrice);
  Value(state, kOpenedCost) = Value(state, kBuildingCost);
  Value(state, kOpenedYear) = Value(state, kYearBuilt);
  Value(state, kAcceptedYear) = Value(state, kYearBuilt);
  ShowWriteOff(state, env);
}

void ChangeBuilding(DialogState& state, DialogEnv& env, int index) {
  const Money price = Value(state, kPrice);
  double& cost = Value(state, kBuildingCost);
  double& share = Value(state, kShareOfPrice);
  switch (index) {
    case kPrice:
      // While linked the cost stays the same share of the new price.
      if (Ticked(state, kLinkedToPrice) && hasValue(share)) {
        cost = share * price / 100.0;
      } else {
        share = ShareOfPrice(cost, price);
      }
      break;
    case kBuildingCost: share = ShareOfPrice(cost, price); break;
    case kShareOfPrice: cost = share * price / 100.0; break;
    case kYearBuilt:
      if (CheckBuildingYear(Value(state, kYearBuilt), PurchaseYearOf(env.model), env.messages())) {
        Value(state, kAcceptedYear) = Value(state, kYearBuilt);
      } else {
        Value(state, kYearBuilt) = Value(state, kAcceptedYear);
      }
      break;
    default: KeepOneChosen(state, kDiminishingValue, kStraightLine, index); break;
  }
  ShowWriteOff(state, env);
}

bool Differs(double a, double b) { return !(std::fabs(a - b) <= kDialogWriteTolerance); }

// The bindings have written the price, the cost, the year, the renovations, the rate
// and the method. What is left: the link (option 23), the building's share of the
// price, which the recalculation makes the cost from while linked, the property
// value of year 0, which is the price, and the dutiable value.
void ApplyBuilding(DialogState& state, DialogEnv& env) {
  AnalysisModel& m = env.model;
  auto store = [&state](double& place, double value) {
    if (!Differs(place, value)) return;
    place = value;
    ++state.changeCount;
  };
  const bool linked = Ticked(state, kLinkedToPrice);
  const int16_t costEntered = linked ? 0 : 1;
  if (m.option(OptionSlot::BuildingCostEntered) != costEntered) {
    m.option(OptionSlot::BuildingCostEntered) = costEntered;
    ++state.changeCount;
  }
  // A cost typed while linked to the price would be replaced by the share the
  // analysis held; the share goes with it so that the cost stays as typed.
  const double share = Value(state, kShareOfPrice);
  if (linked && hasValue(share)) store(m.scalar(ScalarSlot::BuildingSharePct), share);
  // The purchase price and the property value at purchase are one figure.
  store(m.inv(InvRow::PropertyValue, 0), m.scalar(ScalarSlot::PurchasePrice));
  if (Differs(Value(state, kPrice), Value(state, kOpenedPrice)) ||
      Differs(Value(state, kBuildingCost), Value(state, kOpenedCost)) ||
      Differs(Value(state, kYearBuilt), Value(state, kOpenedYear))) {
    store(m.scalar(ScalarSlot::DutiableValue), m.scalar(ScalarSlot::PurchasePrice) -
                                                   m.scalar(ScalarSlot::BuildingCost) -
                                                   m.scalar(ScalarSlot::Setting255));
  }
  // The check list's tick says the building has been entered. It is not stored with
  // the analysis, and a dialog closed without a change must leave the model as it
  // was (no recalculation, no undo step), so only a change sets it.
  if (state.changeCount > 0) m.checkListTick(CheckListTick::BuildingDepreciation) = 1;
}

}  // namespace

const DialogDescription kDialogBuildingDepreciation{.variable = 16,
                                                    .layout = LayoutBuilding,
                                                    .init = InitBuilding,
                                                    .change = ChangeBuilding,
                                                    .apply = ApplyBuilding};

}  // namespace vrx
