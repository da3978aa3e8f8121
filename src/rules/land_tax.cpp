/*
 * Holds the land tax scales of the ten regions and works out land tax and Western Australia's MRIT
 * from them. It also supplies the region names and revenue office texts, and checks a table loaded
 * from the settings file. The calculator and the scale editor are plain state structs. Each Choose
 * or Change call sets one field and then calls UpdateLandTaxCalculator, which recomputes both
 * taxes from the table. The editor works on a copy of one region's scale. Add, Modify and Remove
 * change only that copy, and StoreLandTaxScale writes it back, trimmed to its ascending items, and
 * counts the changes.
 */
#include "rules/land_tax.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "rules/scale_checks.h"

namespace vrx {

namespace {

using scale_check::IsRegionCode;

// These region codes serve as indices into the table's regions array.
constexpr int kWesternAustralia = static_cast<int>(Region::WA);
constexpr int kAct = static_cast<int>(Region::ACT);
constexpr int kNewSouthWales = static_cast<int>(Region::NSW);

// Below this the total land value is taken as none, and the single property has no
// share of a tax.
constexpr Money kNoTotal = 0.001;


using Item = std::pair<double, double>;  // threshold, rate in percent

// Fills the items in order and leaves every flat flag at zero. Slots past the list keep their zero
// values.
LandTaxScale MakeScale(Money exemption, std::initializer_list<Item> items) {
  LandTaxScale scale;
  scale.exemption = exemption;
  scale.count = static_cast<int16_t>(items.size());
  int i = 0;
  for (const auto& [threshold, rate] : items) {
    scale.thresholds[i] = threshold;
    scale.rates[i] = rate;
    ++i;
  }
  return scale;
}

// A code read from the file, or one carried by the editor, may be any integer. Anything that is
// not a region code falls back to NSW.
int RegionOrNsw(int region) { return IsRegionCode(region) ? region : kNewSouthWales; }

}  // namespace

LandTaxScaleTable BuiltInLandTaxScales() {
  LandTaxScaleTable table;
  auto& r = table.regions;
  // Queensland charges 500 on the first 600,000: one twelfth of a percent.
  r[static_cast<int>(Region::Qld)] = MakeScale(
      600000, {{0, 1.0 / 12}, {600000, 1.0}, {1000000, 1.65}, {3000000, 1.25}, {5000000, 1.75}, {10000000, 2.25}});
  // New South Wales: a fixed 100 (100 % of the first 100 dollars), then 1.6 % above the threshold.
  r[static_cast<int>(Region::NSW)] = MakeScale(1075000, {{0, 100}, {100, 0}, {1075000, 1.6}, {6571000, 2.0}});
  // Victoria: 500 at 50,000, then fixed steps of 475 at 100,000 and 375 at 300,000.
  r[static_cast<int>(Region::Vic)] = MakeScale(50000, {{0, 1.0},
                                                       {50000, 0},
                                                       {99999, 47500},
                                                       {100000, 0},
                                                       {299999, 37500},
                                                       {300000, 0.3},
                                                       {600000, 0.6},
                                                       {1000000, 0.9},
                                                       {1800000, 1.65},
                                                       {3000000, 2.65}});
  r[static_cast<int>(Region::SA)] =
      MakeScale(833000, {{0, 0}, {833000, 0.5}, {1338000, 1.0}, {1946000, 2.0}, {3116000, 2.4}});
  // Western Australia: a fixed 300 up to 420,000.
  r[static_cast<int>(Region::WA)] = MakeScale(
      300001, {{0, 0.1}, {300000, 0}, {420000, 0.25}, {1000000, 0.9}, {1800000, 1.8}, {5000000, 2.0}, {11000000, 2.67}});
  // A single zero item, which gives no bracket to charge.
  r[static_cast<int>(Region::NT)] = MakeScale(0, {{0, 0}});
  r[static_cast<int>(Region::Tas)] = MakeScale(125000, {{0, 0.04}, {125000, 0.45}, {500000, 1.5}});
  // The ACT: a fixed charge of 1,693 per property, then the rates on the value.
  r[static_cast<int>(Region::ACT)] =
      MakeScale(0, {{0, 169300}, {1, 0.54}, {150000, 0.64}, {275000, 1.24}, {1000000, 1.25}, {2000000, 1.26}});
  r[static_cast<int>(Region::NZ)] = MakeScale(0, {{0, 0}});
  r[static_cast<int>(Region::Other)] = MakeScale(0, {{0, 0}});
  // A percentage: 0.14 means 0.14 % of the value above Western Australia's exemption.
  table.mritRate = 0.14;
  // The calculator opens on NSW until a region is chosen.
  table.lastRegion = kNewSouthWales;
  return table;
}

Money LandTax(const LandTaxScaleTable& table, int region, Money x, MessageSink& messages) {
  if (!IsRegionCode(region)) {
    messages.show(MessageKind::Error, "State index out of range");
    return 0;
  }
  const LandTaxScale& scale = table.regions[region];
  // For example, in Queensland a value of 500,000 is below the 600,000 exemption and gives 0. The
  // negated comparison also gives 0 for a NaN value and for a value equal to the first threshold.
  if (x < scale.exemption || !(x > scale.thresholds[0])) return 0;
  return ScaleAmount(scale.thresholds.data(), scale.rates.data(), scale.flat.data(), scale.count, x, 0);
}

Money MetropolitanRegionImprovementTax(const LandTaxScaleTable& table, Money total) {
  // Values below the exemption are clamped to 0 first. For example, 1,000,001 in Western Australia
  // gives (1,000,001 - 300,001) * 0.14 / 100 = 980. Whether MRIT applies at all is decided by the
  // caller.
  return std::max(0.0, total - table.regions[kWesternAustralia].exemption) * table.mritRate / 100;
}

const char* RegionFullName(Region region) {
  // "Other", and any value outside the listed cases, falls through to the empty string.
  switch (region) {
    case Region::Qld: return "Queensland";
    case Region::NSW: return "New South Wales";
    case Region::Vic: return "Victoria";
    case Region::SA: return "South Australia";
    case Region::WA: return "Western Australia";
    case Region::NT: return "Northern Territory";
    case Region::Tas: return "Tasmania";
    case Region::ACT: return "Australian Capital Territory";
    case Region::NZ: return "New Zealand";
    case Region::Other: break;
  }
  return "";
}

const char* StateRevenueOfficeAddress(Region region) {
  // As with the names, "Other" falls through to the empty string.
  switch (region) {
    case Region::Qld: return "www.qro.qld.gov.au";
    case Region::NSW: return "www.revenue.nsw.gov.au";
    case Region::Vic: return "www.sro.vic.gov.au";
    case Region::SA: return "www.revenuesa.sa.gov.au";
    case Region::WA: return "www.finance.wa.gov.au";
    case Region::NT: return "www.revenue.nt.gov.au";
    case Region::Tas: return "www.sro.tas.gov.au";
    case Region::ACT: return "www.revenue.act.gov.au";
    case Region::NZ: return "www.ird.govt.nz";
    case Region::Other: break;
  }
  return "";
}

// ---------------------------------------------------------------------------
// The Land Tax Calculator.

LandTaxCalculator OpenLandTaxCalculator(const LandTaxScaleTable& table, MessageSink& messages) {
  LandTaxCalculator calculator;
  // lastRegion comes from the settings file and may not be a valid code. The calculator is filled
  // at once, so it never shows stale taxes.
  calculator.region = RegionOrNsw(table.lastRegion);
  UpdateLandTaxCalculator(calculator, table, messages);
  return calculator;
}

void ChooseLandTaxRegion(LandTaxCalculator& calculator, const LandTaxScaleTable& table, int region,
                         MessageSink& messages) {
  // The code is not validated here. UpdateLandTaxCalculator passes it to LandTax, which reports an
  // out-of-range code and gives 0.
  calculator.region = region;
  UpdateLandTaxCalculator(calculator, table, messages);
}

void ChangeLandTaxTotal(LandTaxCalculator& calculator, const LandTaxScaleTable& table, Money total,
                        MessageSink& messages) {
  calculator.totalValue = total;
  // This keeps single at most total. For example, a total of 300,000 with a single value of
  // 400,000 brings the single value down to 300,000.
  calculator.singleValue = std::min(total, calculator.singleValue);
  UpdateLandTaxCalculator(calculator, table, messages);
}

void ChangeLandTaxSingle(LandTaxCalculator& calculator, const LandTaxScaleTable& table, Money single,
                         MessageSink& messages) {
  calculator.singleValue = single;
  // The mirror rule: raising the single value above the total raises the total with it.
  calculator.totalValue = std::max(calculator.totalValue, single);
  UpdateLandTaxCalculator(calculator, table, messages);
}

void ChangeLandTaxMrit(LandTaxCalculator& calculator, const LandTaxScaleTable& table, bool include,
                       MessageSink& messages) {
  calculator.includeMrit = include;
  UpdateLandTaxCalculator(calculator, table, messages);
}

void UpdateLandTaxCalculator(LandTaxCalculator& calculator, const LandTaxScaleTable& table, MessageSink& messages) {
  const Money total = calculator.totalValue;
  const Money single = calculator.singleValue;

  calculator.totalTax = LandTax(table, calculator.region, total, messages);
  // MRIT is added only when the region is Western Australia and the box is ticked. The tick is
  // ignored elsewhere.
  if (calculator.region == kWesternAustralia && calculator.includeMrit) {
    calculator.totalTax += MetropolitanRegionImprovementTax(table, total);
  }

  if (calculator.region == kAct) {
    // The ACT charges land tax on each property by itself, not on the owner's total.
    calculator.singleTax = LandTax(table, kAct, single, messages);
  } else if (total > kNoTotal) {
    // For example, a total tax of 20,000 on 2,000,000 gives a 500,000 property 20,000 * 500,000 /
    // 2,000,000 = 5,000. The 0.001 guard keeps a zero total from dividing.
    calculator.singleTax = calculator.totalTax * single / total;
  } else {
    calculator.singleTax = 0;
  }
}

// ---------------------------------------------------------------------------
// The Land Tax Scale dialog.

LandTaxScaleEditor OpenLandTaxScaleEditor(const LandTaxScaleTable& table, int region) {
  LandTaxScaleEditor editor;
  editor.region = RegionOrNsw(region);
  editor.entry = table.regions[editor.region];
  // Clamped so that a count outside 1..10 cannot drive the item loops past the arrays.
  editor.entry.count = static_cast<int16_t>(std::clamp<int>(editor.entry.count, 1, kMaxScaleItems));
  editor.mritRate = table.mritRate;
  return editor;
}

bool LandTaxEditorShowsMrit(int region) { return region == kWesternAustralia; }

bool AddLandTaxItem(LandTaxScaleEditor& editor, const ScaleItem& item) {
  LandTaxScale& e = editor.entry;
  const int count = e.count;
  if (count >= kMaxScaleItems) return false;
  // With no valid selection, the insert position is the count, which appends the item.
  const int at = editor.selected >= 0 && editor.selected < count ? editor.selected : count;
  // The loop runs from the end backwards so each item moves before its slot is overwritten. For
  // example, count 3 with item 1 selected moves items 2 and 1 to 3 and 2, and the new item goes in
  // at 1.
  for (int i = count; i > at; --i) {
    e.thresholds[i] = e.thresholds[i - 1];
    e.rates[i] = e.rates[i - 1];
    e.flat[i] = e.flat[i - 1];
  }
  e.thresholds[at] = item.threshold;
  e.rates[at] = item.rate;
  e.flat[at] = item.flat;
  e.count = static_cast<int16_t>(count + 1);
  editor.selected = at;
  return true;
}

bool ModifyLandTaxItem(LandTaxScaleEditor& editor, const ScaleItem& item, MessageSink& messages) {
  LandTaxScale& e = editor.entry;
  if (editor.selected < 0 || editor.selected >= e.count) {
    messages.show(MessageKind::Information, "Select an Item to modify");
    return false;
  }
  e.thresholds[editor.selected] = item.threshold;
  e.rates[editor.selected] = item.rate;
  e.flat[editor.selected] = item.flat;
  return true;
}

bool RemoveLandTaxItem(LandTaxScaleEditor& editor) {
  LandTaxScale& e = editor.entry;
  const int count = e.count;
  // A scale keeps at least one item, so a lone item cannot be removed.
  if (editor.selected < 0 || editor.selected >= count || count <= 1) return false;
  for (int i = editor.selected; i + 1 < count; ++i) {
    e.thresholds[i] = e.thresholds[i + 1];
    e.rates[i] = e.rates[i + 1];
    e.flat[i] = e.flat[i + 1];
  }
  // The vacated top slot is zeroed, as in the built-in scales.
  e.thresholds[count - 1] = 0;
  e.rates[count - 1] = 0;
  e.flat[count - 1] = 0;
  e.count = static_cast<int16_t>(count - 1);
  // The selection stays on the same position, or on the new last item. For example, removing item
  // 2 of 3 leaves 2 items with item 1 selected.
  editor.selected = std::min(editor.selected, count - 2);
  return true;
}

int StoreLandTaxScale(const LandTaxScaleEditor& editor, LandTaxScaleTable& table) {
  // Checked again because the editor struct can be changed after it is opened.
  if (!IsRegionCode(editor.region)) return 0;
  const LandTaxScale& e = editor.entry;
  LandTaxScale& stored = table.regions[editor.region];

  // Items inserted or modified out of order would make the scale fold back on itself:
  // the scale ends where the thresholds stop ascending.
  const int count = std::max(1, scale_check::AscendingItemCount(e.thresholds.data(), e.count));

  // Slots beyond the count are stored as zero, so the defaulted == of the scale compares only the
  // items in use.
  int changes = 0;
  changes += scale_check::StoreIfChanged(stored.exemption, e.exemption);
  changes += scale_check::StoreIfChanged(stored.count, static_cast<int16_t>(count));
  for (int i = 0; i < kMaxScaleItems; ++i) {
    const bool inUse = i < count;
    changes += scale_check::StoreIfChanged(stored.thresholds[i], inUse ? e.thresholds[i] : 0);
    changes += scale_check::StoreIfChanged(stored.rates[i], inUse ? e.rates[i] : 0);
    changes += scale_check::StoreIfChanged(stored.flat[i], inUse ? e.flat[i] : int16_t{0});
  }
  // Only Western Australia's editor carries the MRIT rate. For any other region, the editor's
  // mritRate is ignored.
  if (LandTaxEditorShowsMrit(editor.region)) changes += scale_check::StoreIfChanged(table.mritRate, editor.mritRate);
  return changes;
}

// ---------------------------------------------------------------------------
// Loading from the settings file.

int CheckLoadedLandTaxScales(LandTaxScaleTable& table) {
  // Each region falls back to its own built-in scale, the one at the same index.
  const LandTaxScaleTable builtIn = BuiltInLandTaxScales();
  int replaced = 0;
  for (int code = 0; code < kRegionCount; ++code) {
    LandTaxScale& scale = table.regions[code];
    const LandTaxScale& fallback = builtIn.regions[code];
    // The count and items are checked together. The number returned is added to the table's
    // replacement count.
    replaced += scale_check::CheckLoadedItems(scale.count, scale.thresholds, scale.rates, scale.flat,
                                              fallback.count, fallback.thresholds, fallback.rates, fallback.flat);
    if (!std::isfinite(scale.exemption)) {
      scale.exemption = fallback.exemption;
      ++replaced;
    }
  }
  if (!std::isfinite(table.mritRate)) {
    table.mritRate = builtIn.mritRate;
    ++replaced;
  }
  // An invalid region code falls back to the built-in NSW.
  if (!IsRegionCode(table.lastRegion)) {
    table.lastRegion = builtIn.lastRegion;
    ++replaced;
  }
  return replaced;
}

}  // namespace vrx
