#include "rules/selling.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "rules/scale_checks.h"

namespace vrx {

namespace {

using scale_check::IsRegionCode;

// Two stored values differ for the document when they are more than this apart; a
// smaller difference is the round trip of a typed figure, not an edit.

// Scales are recognised as a region's within this distance, so that a figure that
// went through a document or a dialog still matches.
constexpr double kMatchTolerance = 0.01;

// A row of the scale grid is in use while its "From" is above this.
constexpr double kRowInUse = 0.01;

using Item = std::pair<double, double>;  // threshold, rate in percent

CommissionScale MakeScale(std::initializer_list<Item> items, Money flatFee, Percent gst) {
  CommissionScale scale;
  scale.count = static_cast<int16_t>(items.size());
  int i = 0;
  for (const auto& [threshold, rate] : items) {
    scale.thresholds[i] = threshold;
    scale.rates[i] = rate;
    ++i;
  }
  scale.flatFee = flatFee;
  scale.gst = gst;
  return scale;
}

int RegionIndex(Region region) {
  const int code = static_cast<int>(region);
  return IsRegionCode(code) ? code : static_cast<int>(Region::Other);
}

int ItemsInUse(const CommissionScale& scale) { return std::clamp<int>(scale.count, 0, kMaxScaleItems); }

bool Near(double a, double b) { return std::fabs(a - b) <= kMatchTolerance; }

bool SameScale(const CommissionScale& a, const CommissionScale& b) {
  if (a.count != b.count || a.flatFee != b.flatFee) return false;
  if (!Near(a.gst, b.gst)) return false;
  const int n = ItemsInUse(a);
  for (int i = 0; i < n; ++i) {
    if (!Near(a.thresholds[i], b.thresholds[i]) || !Near(a.rates[i], b.rates[i]) ||
        !Near(a.flat[i], b.flat[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

CommissionScaleTable BuiltInCommissionScales() {
  CommissionScaleTable table;
  auto& r = table.regions;
  r[static_cast<int>(Region::Qld)] = MakeScale({{0, 5.0}, {18000, 2.5}}, 0, 10);
  r[static_cast<int>(Region::NSW)] = MakeScale({{0, 5.0}, {15000, 3.0}, {60000, 2.5}, {100000, 2.0}}, 0, 10);
  r[static_cast<int>(Region::Vic)] = MakeScale({{0, 5.0}, {8000, 3.0}, {50000, 2.0}}, 0, 10);
  r[static_cast<int>(Region::SA)] = MakeScale({{0, 8.0}, {8000, 5.0}, {50000, 3.2}}, 0, 10);
  r[static_cast<int>(Region::WA)] = MakeScale(
      {{0, 6.75}, {10000, 4.25}, {50000, 3.0}, {100000, 2.5}, {150000, 2.25}, {250000, 2.0}}, 0, 10);
  r[static_cast<int>(Region::NT)] = MakeScale({{0, 6.0}, {10000, 4.0}, {50000, 3.0}}, 0, 10);
  r[static_cast<int>(Region::Tas)] = MakeScale({{0, 5.0}, {8000, 3.0}, {50000, 2.0}}, 0, 10);
  r[static_cast<int>(Region::ACT)] = MakeScale({{0, 5.0}, {30000, 4.0}, {70000, 3.0}, {150000, 2.5}}, 0, 10);
  r[static_cast<int>(Region::NZ)] = MakeScale({{0, 3.75}, {20000, 2.0}}, 500, 15);
  r[static_cast<int>(Region::Other)] = MakeScale({{0, 6.0}}, 0, 0);
  table.defaultRegion = Region::Qld;
  return table;
}

Region DefaultCommissionRegion(Country country) {
  switch (country) {
    case Country::NewZealand:
      return Region::NZ;
    case Country::USA:
      return Region::Other;
    case Country::Australia:
      break;
  }
  return Region::Qld;
}

Money SalesCommission(const CommissionScale& scale, Money price, Country country) {
  const Money beforeGst = ScaleAmount(scale.thresholds.data(), scale.rates.data(), scale.flat.data(), scale.count,
                                      price, scale.flatFee);
  if (country == Country::USA) return beforeGst;
  return beforeGst * (1 + scale.gst / 100);
}

ActiveCommissionScale SelectCommissionRegion(const CommissionScaleTable& table, Region region) {
  return table.regions[RegionIndex(region)];
}

Region FindActiveCommissionRegion(CommissionScaleTable& table, const ActiveCommissionScale& active,
                                  Region remembered, Country country) {
  const int rememberedCode = static_cast<int>(remembered);
  if (country == Country::USA && IsRegionCode(rememberedCode)) return remembered;

  if (IsRegionCode(rememberedCode) && SameScale(table.regions[rememberedCode], active)) return remembered;
  for (int code = 0; code < kRegionCount; ++code) {
    if (SameScale(table.regions[code], active)) return static_cast<Region>(code);
  }
  // The document brought a scale of its own: it is kept as the installation's "Other"
  // scale so that the dialogs can show and edit it.
  table.regions[static_cast<int>(Region::Other)] = active;
  return Region::Other;
}

SellingCostBreakdown SellingCosts(const AnalysisModel& model, const ActiveCommissionScale& commission,
                                  Money saleValue) {
  SellingCostBreakdown costs;
  costs.commission = SalesCommission(commission, saleValue, model.country);
  costs.solicitorFees = saleValue * model.scalar(ScalarSlot::SolicitorSellingPct) / 100;
  costs.stampDutyOnSale = saleValue * model.scalar(ScalarSlot::StampDutyOnSalePct) / 100;
  costs.otherSellingCosts = saleValue * model.scalar(ScalarSlot::OtherSellingPct) / 100;
  costs.total = costs.commission + costs.solicitorFees + costs.stampDutyOnSale + costs.otherSellingCosts;
  return costs;
}

// ---------------------------------------------------------------------------
// The commission scale dialog.

CommissionScaleDialog OpenCommissionScaleDialog(const CommissionScaleTable& table, Region region) {
  CommissionScaleDialog dialog;
  ChooseCommissionRegion(dialog, table, region);
  return dialog;
}

void ChooseCommissionRegion(CommissionScaleDialog& dialog, const CommissionScaleTable& table, Region region) {
  const int code = RegionIndex(region);
  const CommissionScale& scale = table.regions[code];
  const int n = ItemsInUse(scale);

  dialog.region = static_cast<Region>(code);
  dialog.rows = {};
  for (int i = 0; i < n; ++i) {
    CommissionScaleRow& row = dialog.rows[i];
    row.from = scale.thresholds[i] + 1;
    row.to = i + 1 < n ? scale.thresholds[i + 1] : 0;
    row.rate = scale.rates[i];
    row.flat = scale.flat[i];
  }
  dialog.lowestThreshold = scale.thresholds[0];
  dialog.isDefault = RegionIndex(table.defaultRegion) == code;
  dialog.flatFee = scale.flatFee;
  dialog.gst = scale.gst;
}

void ChangeCommissionRowTo(CommissionScaleDialog& dialog, int row, Money to) {
  if (row < 0 || row >= kMaxScaleItems) return;
  dialog.rows[row].to = to;
  if (row == kMaxScaleItems - 1) return;  // no row below to start

  const Money lowerBound = row == 0 ? dialog.lowestThreshold : dialog.rows[row - 1].to;
  if (to > lowerBound) {
    dialog.rows[row + 1].from = to + 1;
    return;
  }
  // A bracket that ends at or below its own start cannot be kept: the row becomes the
  // open top bracket and the rows below it go, as in the tax scale dialog. Clearing
  // only the next row would leave later rows whose thresholds fold back.
  dialog.rows[row].to = 0;
  for (int i = row + 1; i < kMaxScaleItems; ++i) dialog.rows[i] = CommissionScaleRow{};
}

int StoreCommissionScaleDialog(const CommissionScaleDialog& dialog, CommissionScaleTable& table,
                               ActiveCommissionScale& active) {
  const int code = RegionIndex(dialog.region);
  CommissionScale& scale = table.regions[code];

  // The scale as the grid shows it: the first threshold stays, each row's "To" is the
  // threshold of the row below, and the rows in use end at the last "From" above 0.01.
  std::array<double, kMaxScaleItems> thresholds{};
  thresholds[0] = dialog.lowestThreshold;
  for (int i = 1; i < kMaxScaleItems; ++i) thresholds[i] = dialog.rows[i - 1].to;
  int count = 1;
  for (int i = 0; i < kMaxScaleItems; ++i) {
    if (dialog.rows[i].from > kRowInUse) count = i + 1;
  }
  // Rows that a later edit left below the bracket above them would make the scale
  // fold back on itself: the scale ends where the thresholds stop ascending.
  count = scale_check::AscendingItemCount(thresholds.data(), count);

  int changes = 0;
  changes += scale_check::StoreIfChanged(scale.count, static_cast<int16_t>(count));
  for (int i = 0; i < kMaxScaleItems; ++i) {
    const bool inUse = i < count;
    changes += scale_check::StoreIfChanged(scale.thresholds[i], inUse ? thresholds[i] : 0);
    changes += scale_check::StoreIfChanged(scale.rates[i], inUse ? dialog.rows[i].rate : 0);
    changes += scale_check::StoreIfChanged(scale.flat[i], inUse ? dialog.rows[i].flat : int16_t{0});
  }
  changes += scale_check::StoreIfChanged(scale.flatFee, dialog.flatFee);
  changes += scale_check::StoreIfChanged(scale.gst, dialog.gst);
  if (dialog.isDefault && RegionIndex(table.defaultRegion) != code) {
    table.defaultRegion = static_cast<Region>(code);
    ++changes;
  }
  active = SelectCommissionRegion(table, static_cast<Region>(code));
  return changes;
}

bool CommissionRegionsShown(Country country) { return country != Country::USA; }
bool CommissionGstShown(Country country) { return country != Country::USA; }

// ---------------------------------------------------------------------------
// The Sales Commission Calculator.

SalesCommissionCalculator OpenSalesCommissionCalculator(const AnalysisModel& model,
                                                        const ActiveCommissionScale& active, Region region) {
  SalesCommissionCalculator calculator;
  calculator.regionName = RegionName(static_cast<Region>(RegionIndex(region)));
  ChangeCommissionSaleValue(calculator, model.inv(InvRow::PropertyValue, model.horizon()), active, model.country);
  return calculator;
}

void ChangeCommissionSaleValue(SalesCommissionCalculator& calculator, Money saleValue,
                               const ActiveCommissionScale& active, Country country) {
  calculator.saleValue = saleValue;
  calculator.commission = SalesCommission(active, saleValue, country);
}

// ---------------------------------------------------------------------------
// The Selling Costs dialog.

namespace {

constexpr std::array<ScalarSlot, kSellingCostComponents> kSellingCostSlots = {
    ScalarSlot::SolicitorSellingPct, ScalarSlot::StampDutyOnSalePct, ScalarSlot::OtherSellingPct};

}  // namespace

SellingCostsDialog OpenSellingCostsDialog(const AnalysisModel& model, const ActiveCommissionScale& commission) {
  SellingCostsDialog dialog;
  dialog.salePrice = model.inv(InvRow::PropertyValue, model.horizon());
  for (int i = 0; i < kSellingCostComponents; ++i) {
    dialog.names[i] = model.name(NameSlot::SellingCostFirst, i);
    dialog.percentages[i] = model.scalar(kSellingCostSlots[i]);
  }
  dialog.amounts = SellingCosts(model, commission, dialog.salePrice);
  return dialog;
}

int ApplySellingCostsDialog(SellingCostsDialog& dialog, AnalysisModel& model,
                            const ActiveCommissionScale& commission) {
  int changes = 0;
  for (int i = 0; i < kSellingCostComponents; ++i) {
    changes += scale_check::StoreIfChanged(model.scalar(kSellingCostSlots[i]), dialog.percentages[i]);
    std::string& name = model.name(NameSlot::SellingCostFirst, i);
    if (name != dialog.names[i]) {
      name = dialog.names[i];
      ++changes;
    }
  }
  dialog.amounts = SellingCosts(model, commission, dialog.salePrice);
  return changes;
}

Money TotalSellingCosts(const SellingCostsDialog& dialog) { return dialog.amounts.total + dialog.capitalGainsTax; }

std::string SellingCostsColumnHeader(const std::string& currency) { return "Cost (" + currency + ")"; }

// ---------------------------------------------------------------------------
// The property manager's commission dialog.

std::string AgentCommissionCaption(const std::string& itemName, Country country) {
  if (country == Country::USA) return itemName;
  return itemName + " (including GST)";
}

bool AgentCommissionShowsMarketRentNote(const AnalysisModel& model) { return model.isOn(OptionSlot::Nras); }

// ---------------------------------------------------------------------------
// Loading from the settings file.

int CheckLoadedCommissionScale(CommissionScale& scale, const CommissionScale& fallback) {
  int replaced = 0;
  replaced += scale_check::CheckLoadedItems(scale.count, scale.thresholds, scale.rates, scale.flat, fallback.count,
                                            fallback.thresholds, fallback.rates, fallback.flat);
  if (!std::isfinite(scale.flatFee)) {
    scale.flatFee = fallback.flatFee;
    ++replaced;
  }
  if (!std::isfinite(scale.gst)) {
    scale.gst = fallback.gst;
    ++replaced;
  }
  return replaced;
}

int CheckLoadedCommissionScales(CommissionScaleTable& table, Country country) {
  const CommissionScaleTable builtIn = BuiltInCommissionScales();
  int replaced = 0;
  for (int code = 0; code < kRegionCount; ++code) {
    replaced += CheckLoadedCommissionScale(table.regions[code], builtIn.regions[code]);
  }
  if (!IsRegionCode(static_cast<int>(table.defaultRegion))) {
    table.defaultRegion = DefaultCommissionRegion(country);
    ++replaced;
  }
  return replaced;
}

}  // namespace vrx
