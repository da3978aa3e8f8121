#include "rules/duty.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "rules/scale_checks.h"

namespace vrx {

namespace {

// ---------------------------------------------------------------------------
// Built-in figures. Thresholds are lower bounds in currency units, rates percent;
// a flat item charges its rate on the whole amount.

struct Item {
  double threshold;
  double rate;
  int16_t flat = 0;
};

StampDutyScale MakeScale(std::initializer_list<Item> items) {
  StampDutyScale scale;
  scale.count = static_cast<int16_t>(items.size());
  int i = 0;
  for (const Item& item : items) {
    scale.thresholds[i] = item.threshold;
    scale.rates[i] = item.rate;
    scale.flat[i] = item.flat;
    ++i;
  }
  return scale;  // base 0
}

StampDutyScaleTable MakeBuiltInTable() {
  StampDutyScaleTable table;
  auto set = [&table](Region r, std::initializer_list<Item> items) { table.scale(r) = MakeScale(items); };
  set(Region::Qld, {{0, 0}, {5000, 1.5}, {75000, 3.5}, {540000, 4.5}, {1000000, 5.75}});
  set(Region::NSW,
      {{0, 1.25}, {17000, 1.5}, {37000, 1.75}, {99000, 3.5}, {372000, 4.5}, {1240000, 5.5}, {3721000, 7.0}});
  // Victoria charges 5.5 % of the whole price from 960,000, then 6.5 % above 2 million
  // on top of 5.5 % of the first 2 million.
  set(Region::Vic, {{0, 1.4}, {25000, 2.4}, {130000, 6.0}, {960000, 5.5, 1}, {2000000, 6.5}});
  set(Region::SA, {{0, 1.0},
                   {12000, 2.0},
                   {30000, 3.0},
                   {50000, 3.5},
                   {100000, 4.0},
                   {200000, 4.25},
                   {250000, 4.75},
                   {300000, 5.0},
                   {500000, 5.5}});
  set(Region::WA, {{0, 1.9}, {120000, 2.85}, {150000, 3.8}, {360000, 4.75}, {725000, 5.15}});
  // The Territory's formula for the lower prices is stood in for by straight-line
  // bands up to 525,000; above it flat rates on the whole price.
  set(Region::NT, {{0, 2.81429},
                   {200000, 4.45715},
                   {250000, 5.11429},
                   {300000, 5.77144},
                   {350000, 6.42858},
                   {400000, 7.08572},
                   {450000, 7.90715},
                   {525000, 4.95, 1},
                   {3000000, 5.75, 1},
                   {4999999, 5.95, 1}});
  set(Region::Tas,
      {{0, 1.666667}, {3000, 1.75}, {25000, 2.25}, {75000, 3.5}, {200000, 4.0}, {375000, 4.25}, {725000, 4.5}});
  set(Region::ACT,
      {{0, 1.2}, {200000, 2.2}, {300000, 3.4}, {500000, 4.32}, {750000, 5.9}, {1000000, 6.4}, {1455000, 4.54, 1}});
  set(Region::NZ, {{0, 0}});  // no stamp duty
  set(Region::Other, {{0, 0}});
  table.defaultRegion = Region::Qld;
  return table;
}

const StampDutyScaleTable& BuiltInTable() {
  static const StampDutyScaleTable table = MakeBuiltInTable();
  return table;
}

PurchaseFeeTable MakeBuiltInFees() {
  PurchaseFeeTable fees;
  using P = std::array<double, kTransferFeeParameters>;
  fees.transfer[static_cast<size_t>(Region::Qld)] = P{238.14, 44.71, 10000, 180000};
  fees.transfer[static_cast<size_t>(Region::NSW)] = P{175.70};
  fees.transfer[static_cast<size_t>(Region::Vic)] = P{111.80, 2.34, 1000, 3621};
  fees.transfer[static_cast<size_t>(Region::SA)] = P{198, 5000, 221, 20000, 243, 40000, 342, 50000, 102, 10000};
  fees.transfer[static_cast<size_t>(Region::WA)] = P{216.6, 85000, 226.6, 120000, 246.6, 200000, 20, 100000};
  fees.transfer[static_cast<size_t>(Region::NT)] = P{176};
  fees.transfer[static_cast<size_t>(Region::Tas)] = P{250.21};
  fees.transfer[static_cast<size_t>(Region::ACT)] = P{479};
  fees.transfer[static_cast<size_t>(Region::NZ)] = P{90};
  fees.mortgageRegistration = kBuiltInMortgageRegistrationFees;
  return fees;
}

const PurchaseFeeTable& BuiltInFees() {
  static const PurchaseFeeTable fees = MakeBuiltInFees();
  return fees;
}

// The fee of the "Other" region and of any code outside the ten.
constexpr Money kOtherTransferFee = 192.0;

// The parameters that divide the amount into bands; each must be above 0.
bool IsDivisor(Region region, int parameter) {
  switch (region) {
    case Region::Qld:
    case Region::Vic:
      return parameter == 2;
    case Region::SA:
      return parameter == 9;
    case Region::WA:
      return parameter == 7;
    default:
      return false;
  }
}

// Two scales are the same when they were copied from one another or differ only by
// what a round trip through the dialog's display can change.
constexpr double kScaleMatchTolerance = 0.01;
// A dialog figure is stored when it differs from the model's by more than this.
constexpr double kStoreTolerance = 0.00001;
// A scale dialog row is in use when its From exceeds this.
constexpr double kRowInUse = 0.01;

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

bool SameScale(const StampDutyScale& a, const StampDutyScale& b) {
  if (a.count != b.count || a.base != b.base) return false;
  const int n = std::clamp<int>(a.count, 0, kMaxScaleItems);
  for (int i = 0; i < n; ++i) {
    if (!Near(a.thresholds[i], b.thresholds[i], kScaleMatchTolerance)) return false;
    if (!Near(a.rates[i], b.rates[i], kScaleMatchTolerance)) return false;
    if (a.flat[i] != b.flat[i]) return false;
  }
  return true;
}

size_t Slot(Region region) {
  const int code = static_cast<int>(region);
  return scale_check::IsRegionCode(code) ? static_cast<size_t>(code) : static_cast<size_t>(Region::Other);
}

// Above 1e13 currency units a double no longer holds cents; such amounts are taken
// as they are.
constexpr double kLargestCentAmount = 1e13;

Money RoundToCents(Money x) {
  if (!(std::fabs(x) < kLargestCentAmount)) return x;
  return std::floor(x * 100 + 0.5) / 100;
}

// amount / divisor as the fee rules count bands. Both are cent figures, so a quotient
// within rounding noise of a whole number is that whole number: 20,000.00 / 10,000 is
// 2 bands, never 2.0000000000000004 rounded up to 3.
double BandQuotient(Money amount, Money divisor) {
  const double q = RoundToCents(amount) / divisor;
  const double whole = std::round(q);
  if (std::fabs(q - whole) <= 1e-9 * std::max(1.0, std::fabs(q))) return whole;
  return q;
}

double BandsUp(Money amount, Money divisor) { return std::ceil(BandQuotient(amount, divisor)); }
double BandsDown(Money amount, Money divisor) { return std::trunc(BandQuotient(amount, divisor)); }

// Parameter k of a region's fee rule used as a divisor. The checked settings never
// hold one that is not above 0, but a table made elsewhere might; it falls back to
// the built-in divisor rather than charge an infinite fee.
double Divisor(const std::array<double, kTransferFeeParameters>& p, size_t region, size_t k) {
  if (p[k] > 0 && std::isfinite(p[k])) return p[k];
  return BuiltInFees().transfer[region][k];
}

// Writes `value` into `cell` when they differ by more than the store tolerance (a
// figure that is not a number always counts as different); returns the writes made.
int Store(double& cell, double value) {
  if (Near(cell, value, kStoreTolerance)) return 0;
  cell = value;
  return 1;
}

int StoreOption(AnalysisModel& model, OptionSlot slot, bool on) {
  const int16_t value = on ? 1 : 0;
  if (model.option(slot) == value) return 0;
  model.option(slot) = value;
  return 1;
}

// Ends the dialog's scale at `row`: the row becomes the open top bracket and every
// later row is cleared.
void EndScaleAt(StampDutyScaleDialog& dialog, int row) {
  dialog.to[row] = 0;
  for (int i = row + 1; i < kMaxScaleItems; ++i) {
    dialog.from[i] = 0;
    dialog.to[i] = 0;
    dialog.rate[i] = 0;
    dialog.flat[i] = false;
  }
}

Money RowLowerBound(const StampDutyScaleDialog& dialog, int row) {
  return row == 0 ? dialog.from[0] - 1 : dialog.to[row - 1];
}

}  // namespace

// ---------------------------------------------------------------------------

const StampDutyScale& StampDutyScaleTable::scale(Region region) const { return scales[Slot(region)]; }
StampDutyScale& StampDutyScaleTable::scale(Region region) { return scales[Slot(region)]; }

StampDutyScaleTable LoadBuiltInStampDutyScales() { return BuiltInTable(); }

const StampDutyScale& BuiltInStampDutyScale(Region region) { return BuiltInTable().scale(region); }

void ResetStampDutyScales(StampDutyScaleTable& table) { table.scales = BuiltInTable().scales; }

PurchaseFeeTable LoadBuiltInPurchaseFees() { return BuiltInFees(); }

Money StampDuty(const StampDutyScale& scale, Money x) {
  if (!std::isfinite(x)) return 0;
  return ScaleAmount(scale.thresholds.data(), scale.rates.data(), scale.flat.data(), scale.count, x, scale.base);
}

Money TransferFee(const PurchaseFeeTable& fees, Region region, Money x) {
  const int code = static_cast<int>(region);
  if (code < 0 || code >= kFeeRegionCount) return kOtherTransferFee;
  const size_t r = static_cast<size_t>(code);
  const auto& p = fees.transfer[r];
  const Money amount = std::isfinite(x) ? RoundToCents(x) : 0.0;

  switch (region) {
    case Region::Qld:
      if (amount <= p[3]) return p[0];
      return p[0] + BandsUp(amount - p[3], Divisor(p, r, 2)) * p[1];
    case Region::Vic:
      return std::min(p[3], p[0] + BandsDown(amount, Divisor(p, r, 2)) * p[1]);
    case Region::SA:
      if (amount > p[7]) return p[6] + BandsUp(amount - p[7], Divisor(p, r, 9)) * p[8];
      if (amount > p[5]) return p[6];
      if (amount > p[3]) return p[4];
      if (amount > p[1]) return p[2];
      return p[0];
    case Region::WA:
      if (amount > p[5]) return p[4] + BandsUp(amount - p[5], Divisor(p, r, 7)) * p[6];
      if (amount > p[3]) return p[4];
      if (amount > p[1]) return p[2];
      return p[0];
    default:  // a flat fee: NSW, NT, Tas, ACT, NZ
      return p[0];
  }
}

bool MortgageRegistrationFee(const PurchaseFeeTable& fees, Region region, Money& fee) {
  const int code = static_cast<int>(region);
  if (code < 0 || code >= kFeeRegionCount) return false;
  fee = fees.mortgageRegistration[static_cast<size_t>(code)];
  return true;
}

Money DutiableAmount(const AnalysisModel& model) {
  return model.isOn(OptionSlot::DutyOnDutiableValue) ? model.scalar(ScalarSlot::DutiableValue)
                                                     : model.scalar(ScalarSlot::PurchasePrice);
}

Money TotalPurchaseCosts(Money stampDuty, Money conveyancing, Money otherCosts, Money transferFee) {
  return stampDuty + conveyancing + otherCosts + transferFee;
}

const StampDutyScale& ScaleInForce(const DutyRules& rules, Region region) {
  return rules.activeScale != nullptr ? *rules.activeScale : BuiltInStampDutyScale(region);
}

const PurchaseFeeTable& FeesInForce(const DutyRules& rules) {
  return rules.fees != nullptr ? *rules.fees : BuiltInFees();
}

const StampDutyScaleTable& ScalesInForce(const DutyRules& rules) {
  static const StampDutyScaleTable builtIn = LoadBuiltInStampDutyScales();
  return rules.scales != nullptr ? *rules.scales : builtIn;
}

// ---------------------------------------------------------------------------

Region FindActiveRegion(StampDutyScaleTable& table, const ActiveStampDutyScale& active, Region remembered) {
  if (scale_check::IsRegionCode(static_cast<int>(remembered)) && SameScale(table.scale(remembered), active))
    return remembered;
  for (int code = 0; code < kRegionCount; ++code) {
    const auto region = static_cast<Region>(code);
    if (SameScale(table.scale(region), active)) return region;
  }
  table.scale(Region::Other) = active;
  return Region::Other;
}

bool SelectRegionScale(const StampDutyScaleTable& table, Region region, ActiveStampDutyScale& active) {
  if (!scale_check::IsRegionCode(static_cast<int>(region))) return false;
  active = table.scale(region);
  return true;
}

bool ApplyRegionChange(AnalysisModel& model, Region before, Region after, const PurchaseFeeTable& fees) {
  bool changed = false;
  if (model.region != after) {
    model.region = after;
    changed = true;
  }
  if (before == after || model.isOn(OptionSlot::StampDutyEntered)) return changed;

  if (model.isOn(OptionSlot::TransferFeeEntered)) {
    model.option(OptionSlot::TransferFeeEntered) = 0;
    changed = true;
  }
  Money fee = 0;
  bool known = MortgageRegistrationFee(fees, after, fee);
  if (!known && static_cast<int>(after) < 0) {
    fee = DefaultMortgageRegistrationFee(static_cast<int>(after));
    known = true;
  }
  if (known) {
    changed |= Store(model.scalar(ScalarSlot::FirstMortgageRegistration), fee) > 0;
    changed |= Store(model.scalar(ScalarSlot::SecondMortgageRegistration), fee) > 0;
  }
  return changed;
}

// ---------------------------------------------------------------------------

bool DutySettingsReport::clean() const {
  const auto none = [](const auto& flags) {
    return std::none_of(flags.begin(), flags.end(), [](bool f) { return f; });
  };
  return !defaultRegionReplaced && none(scaleReplaced) && none(scaleTrimmed) && feeFiguresReplaced == 0;
}

ScaleCheck CheckStampDutyScale(StampDutyScale& scale) {
  const int count = scale.count;
  scale_check::ZeroUnusedNonFinite(scale.thresholds, count);
  scale_check::ZeroUnusedNonFinite(scale.rates, count);
  if (!scale_check::IsItemCount(count)) return ScaleCheck::Unusable;
  if (!scale_check::AllFinite(scale.thresholds, count) || !scale_check::AllFinite(scale.rates, count) ||
      !std::isfinite(scale.base))
    return ScaleCheck::Unusable;

  const int ascending = scale_check::AscendingItemCount(scale.thresholds.data(), count);
  if (ascending == count) return ScaleCheck::Sound;
  // The items from the first threshold that does not ascend are dropped, so that what
  // is left compares equal to the same scale made in the editor.
  for (int i = ascending; i < kMaxScaleItems; ++i) {
    scale.thresholds[i] = 0;
    scale.rates[i] = 0;
    scale.flat[i] = 0;
  }
  scale.count = static_cast<int16_t>(ascending);
  return ScaleCheck::Trimmed;
}

DutySettingsReport LoadDutySettings(const StoredDutySettings& stored, Region fallbackRegion, StampDutyScaleTable& table,
                                    PurchaseFeeTable& fees) {
  DutySettingsReport report;
  table = BuiltInTable();
  if (scale_check::IsRegionCode(stored.defaultRegion)) {
    table.defaultRegion = static_cast<Region>(stored.defaultRegion);
  } else {
    report.defaultRegionReplaced = true;
    table.defaultRegion = scale_check::IsRegionCode(static_cast<int>(fallbackRegion)) ? fallbackRegion : Region::Qld;
  }

  for (size_t r = 0; r < static_cast<size_t>(kFeeRegionCount); ++r) {
    StampDutyScale scale;
    scale.count = stored.counts[r];
    scale.thresholds = stored.thresholds[r];
    scale.rates = stored.rates[r];
    scale.flat = stored.flat[r];
    scale.base = stored.bases[r];
    switch (CheckStampDutyScale(scale)) {
      case ScaleCheck::Unusable:
        report.scaleReplaced[r] = true;
        continue;  // the built-in scale stays
      case ScaleCheck::Trimmed:
        report.scaleTrimmed[r] = true;
        break;
      case ScaleCheck::Sound:
        break;
    }
    table.scales[r] = scale;
  }

  const PurchaseFeeTable& builtIn = BuiltInFees();
  fees = builtIn;
  for (size_t r = 0; r < static_cast<size_t>(kFeeRegionCount); ++r) {
    for (int k = 0; k < kTransferFeeParameters; ++k) {
      const double value = stored.transfer[r][static_cast<size_t>(k)];
      const double fallback = builtIn.transfer[r][static_cast<size_t>(k)];
      const bool missing = value == 0 && fallback != 0;
      const bool badDivisor = IsDivisor(static_cast<Region>(r), k) && !(value > 0);
      if (!std::isfinite(value) || missing || badDivisor) {
        ++report.feeFiguresReplaced;
        continue;
      }
      fees.transfer[r][static_cast<size_t>(k)] = value;
    }
    // A registration fee is a positive charge; anything else is a damaged figure.
    const double registration = stored.mortgageRegistration[r];
    if (std::isfinite(registration) && registration > 0) {
      fees.mortgageRegistration[r] = registration;
    } else {
      ++report.feeFiguresReplaced;
    }
  }
  return report;
}

StoredDutySettings StoreDutySettings(const StampDutyScaleTable& table, const PurchaseFeeTable& fees) {
  StoredDutySettings stored;
  stored.defaultRegion = static_cast<int16_t>(table.defaultRegion);
  for (size_t r = 0; r < static_cast<size_t>(kFeeRegionCount); ++r) {
    const StampDutyScale& scale = table.scales[r];
    stored.counts[r] = scale.count;
    stored.thresholds[r] = scale.thresholds;
    stored.rates[r] = scale.rates;
    stored.flat[r] = scale.flat;
    stored.bases[r] = scale.base;
  }
  stored.mortgageRegistration = fees.mortgageRegistration;
  stored.transfer = fees.transfer;
  return stored;
}

// ---------------------------------------------------------------------------

PurchaseCostsDialog InitPurchaseCostsDialog(const AnalysisModel& model) {
  PurchaseCostsDialog dialog;
  dialog.price = model.scalar(ScalarSlot::PurchasePrice);
  dialog.dutiableAmount = DutiableAmount(model);
  dialog.transferFee = model.scalar(ScalarSlot::TransferFee);
  dialog.conveyancing = model.scalar(ScalarSlot::Conveyancing);
  dialog.otherCosts = model.scalar(ScalarSlot::OtherPurchaseCosts);
  dialog.stampDuty = model.scalar(ScalarSlot::StampDuty);
  dialog.total = model.inv(InvRow::PurchaseCosts, 0);
  dialog.conveyancingDescription = model.name(NameSlot::ConveyancingLabel);
  dialog.revenueCost = model.isOn(OptionSlot::PurchaseCostsDeductible);
  dialog.automaticDuty = !model.isOn(OptionSlot::StampDutyEntered);
  dialog.transferFeeEntered = model.isOn(OptionSlot::TransferFeeEntered);
  return dialog;
}

void ChangePurchaseCostsDialog(PurchaseCostsDialog& dialog, PurchaseCostsField changed, const StampDutyScale& scale,
                               const PurchaseFeeTable& fees, Region region) {
  switch (changed) {
    case PurchaseCostsField::TransferFee:
      dialog.transferFeeEntered = true;
      break;
    case PurchaseCostsField::StampDuty:
      dialog.automaticDuty = false;
      break;
    case PurchaseCostsField::AutomaticDuty:
      if (dialog.automaticDuty) dialog.transferFeeEntered = false;
      break;
    default:
      break;
  }
  if (dialog.automaticDuty) {
    dialog.stampDuty = StampDuty(scale, dialog.dutiableAmount);
    if (!dialog.transferFeeEntered) dialog.transferFee = TransferFee(fees, region, dialog.dutiableAmount);
  }
  dialog.total = TotalPurchaseCosts(dialog.stampDuty, dialog.conveyancing, dialog.otherCosts, dialog.transferFee);
}

int ApplyPurchaseCostsDialog(const PurchaseCostsDialog& dialog, AnalysisModel& model) {
  int writes = 0;
  writes += Store(model.scalar(ScalarSlot::PurchasePrice), dialog.price);
  writes += Store(model.scalar(ScalarSlot::Conveyancing), dialog.conveyancing);
  writes += Store(model.scalar(ScalarSlot::StampDuty), dialog.stampDuty);
  writes += Store(model.scalar(ScalarSlot::TransferFee), dialog.transferFee);
  writes += Store(model.scalar(ScalarSlot::OtherPurchaseCosts), dialog.otherCosts);
  // The other costs belong to the case the property is in: the NRAS case keeps its
  // own figure beside the ordinary one.
  const ScalarSlot caseSlot =
      model.isOn(OptionSlot::Nras) ? ScalarSlot::OtherPurchaseCostsNras : ScalarSlot::OtherPurchaseCostsMarket;
  writes += Store(model.scalar(caseSlot), dialog.otherCosts);
  writes += Store(model.inv(InvRow::PurchaseCosts, 0), dialog.total);
  writes += StoreOption(model, OptionSlot::TransferFeeEntered, dialog.transferFeeEntered);
  writes += StoreOption(model, OptionSlot::StampDutyEntered, !dialog.automaticDuty);
  writes += StoreOption(model, OptionSlot::PurchaseCostsDeductible, dialog.revenueCost);
  if (model.name(NameSlot::ConveyancingLabel) != dialog.conveyancingDescription) {
    model.name(NameSlot::ConveyancingLabel) = dialog.conveyancingDescription;
    ++writes;
  }
  return writes;
}

// ---------------------------------------------------------------------------

HouseAndLandDialog InitHouseAndLandDialog(const AnalysisModel& model, const StampDutyScale& scale) {
  HouseAndLandDialog dialog;
  dialog.land = model.scalar(ScalarSlot::PurchasePrice);
  if (model.isOn(OptionSlot::StampDutyEntered)) {
    dialog.duty = HouseAndLandDuty::Manual;
  } else if (model.isOn(OptionSlot::DutyOnDutiableValue)) {
    dialog.duty = HouseAndLandDuty::LandOnly;
  }
  ChangeHouseAndLandDialog(dialog, model, scale);
  return dialog;
}

void ChangeHouseAndLandDialog(HouseAndLandDialog& dialog, const AnalysisModel& model, const StampDutyScale& scale) {
  dialog.totalPrice = dialog.land + dialog.building + dialog.other;
  switch (dialog.duty) {
    case HouseAndLandDuty::TotalPrice:
      dialog.stampDuty = StampDuty(scale, dialog.totalPrice);
      break;
    case HouseAndLandDuty::LandOnly:
      dialog.stampDuty = StampDuty(scale, dialog.land);
      break;
    case HouseAndLandDuty::Manual:
      dialog.stampDuty = model.scalar(ScalarSlot::StampDuty);
      break;
  }
}

// ---------------------------------------------------------------------------

StampDutyCalculator InitStampDutyCalculator(const AnalysisModel& model, const StampDutyScale& scale, Region region) {
  StampDutyCalculator calculator;
  calculator.amount = model.scalar(ScalarSlot::PurchasePrice) + model.scalar(ScalarSlot::Renovations);
  calculator.regionName = RegionName(region);
  ChangeStampDutyCalculator(calculator, scale);
  return calculator;
}

void ChangeStampDutyCalculator(StampDutyCalculator& calculator, const StampDutyScale& scale) {
  calculator.duty = StampDuty(scale, calculator.amount);
}

// ---------------------------------------------------------------------------

void LoadScaleDialogRegion(StampDutyScaleDialog& dialog, const StampDutyScaleTable& table, Region region) {
  dialog = StampDutyScaleDialog{};
  dialog.region = region;
  const StampDutyScale& scale = table.scale(region);
  const int n = std::clamp<int>(scale.count, 1, kMaxScaleItems);
  for (int i = 0; i < n; ++i) {
    dialog.from[i] = scale.thresholds[i] + 1;
    dialog.to[i] = i + 1 < n ? scale.thresholds[i + 1] : 0;
    dialog.rate[i] = scale.rates[i];
    dialog.flat[i] = scale.flat[i] > 0;
  }
  dialog.isDefault = table.defaultRegion == region;
}

void ChangeScaleDialogTo(StampDutyScaleDialog& dialog, int row) {
  // The last row has no next row; its To is never stored.
  if (row < 0 || row >= kMaxScaleItems - 1) return;
  if (dialog.to[row] > RowLowerBound(dialog, row)) {
    dialog.from[row + 1] = dialog.to[row] + 1;
    return;
  }
  EndScaleAt(dialog, row);
}

int ApplyScaleDialog(StampDutyScaleDialog& dialog, StampDutyScaleTable& table, ActiveStampDutyScale& active) {
  if (!scale_check::IsRegionCode(static_cast<int>(dialog.region))) return 0;
  // A row edited after the rows below it can leave a later To at or under its new
  // lower bound; such a row ends the scale, exactly as if its To had just been typed,
  // so no threshold is stored out of order.
  for (int row = 0; row < kMaxScaleItems - 1; ++row) {
    if (dialog.to[row] > RowLowerBound(dialog, row)) {
      dialog.from[row + 1] = dialog.to[row] + 1;
      continue;
    }
    EndScaleAt(dialog, row);
    break;
  }

  StampDutyScale& scale = table.scale(dialog.region);
  int changes = 0;
  for (int i = 0; i + 1 < kMaxScaleItems; ++i) changes += Store(scale.thresholds[i + 1], dialog.to[i]);
  int count = 1;
  for (int i = 0; i < kMaxScaleItems; ++i) {
    changes += Store(scale.rates[i], dialog.rate[i]);
    if ((scale.flat[i] > 0) != dialog.flat[i]) {
      scale.flat[i] = dialog.flat[i] ? 1 : 0;
      ++changes;
    }
    if (dialog.from[i] > kRowInUse) count = i + 1;
  }
  if (scale.count != count) {
    scale.count = static_cast<int16_t>(count);
    ++changes;
  }
  if (dialog.isDefault && table.defaultRegion != dialog.region) {
    table.defaultRegion = dialog.region;
    ++changes;
  }
  // The region was checked on entry, so the copy cannot be refused.
  (void)SelectRegionScale(table, dialog.region, active);
  return changes;
}

}  // namespace vrx
