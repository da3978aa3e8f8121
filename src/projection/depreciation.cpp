#include "projection/depreciation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "projection/steps.h"

namespace vrx {

namespace {

// The low-value pool depreciates at 150 % divided by its life: 37.5 % a year for the
// four-year life it is given, half of that in the year an item joins it.
constexpr Percent kPoolRateTimesLife = 150;
constexpr double kPoolFirstYearShare = 0.5;

// Under prime cost an effective life L gives 100 / L % of the cost each year.
constexpr Percent kPrimeCostMultiplier = 100;

// A rate in % kept to 0..100: more than 100 % a year would write off more than the
// cost, and a negative or undefined rate writes off nothing.
Percent WithinWholeCost(Percent rate) { return rate > 0 ? std::min(rate, 100.0) : 0.0; }

// An effective life in years, at least one (a shorter life still takes a year).
double EffectiveLife(double figure) { return figure >= 1 ? figure : 1.0; }

bool IsLowValuePool(int item, const FittingsRules& rules) {
  return rules.figures == FittingsFigures::EffectiveLives && item == static_cast<int>(FittingsItem::LowValuePool);
}

// Adds to `row`, from year `first` on, the write-off of a part that cost `cost` and
// has `remaining` left to write off: each year a full year's amount (the rate of the
// cost on prime cost, of what is left on diminishing value), but never more than is
// left, so the part stops at exactly its remaining value.
void AddWriteOff(Money cost, Money remaining, double rate, WriteOffMethod method, YearIndex first,
                 YearSeries& row) {
  if (!(rate > 0)) return;
  for (YearIndex y = std::max(first, 1); y <= kLastYear && remaining > kNegligibleRemainder; ++y) {
    const Money full = method == WriteOffMethod::DiminishingValue ? remaining * rate : cost * rate;
    const Money amount = std::min(full, remaining);
    row[static_cast<size_t>(y)] += amount;
    remaining -= amount;
  }
}

// The building rate as a fraction of the cost per year, 0..1.
double BuildingRate(const BuildingInputs& in) { return WithinWholeCost(in.rate) / 100.0; }

// An amount as the currency format shows it: the symbol, a minus sign for a negative
// amount, whole units rounded half up with every group of three digits separated
// ($12,345,678). The number formats live above this module, so the few amounts the
// depreciation messages show are formatted here by the same rule.
std::string CurrencyText(Money v, const AppSettings& settings) {
  if (v < -98'999'999'999.0) return settings.undefinedText;
  if (!(v < 1e20)) return "+++++";
  const double whole = std::floor(v + 0.5);
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, std::fabs(whole), std::chars_format::fixed, 0);
  const int count = ec == std::errc{} ? static_cast<int>(end - digits) : 0;
  std::string text = settings.currency;
  if (whole < 0) text += '-';
  for (int i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Fittings

FittingsRules FittingsRulesOf(const AnalysisModel& model) {
  FittingsRules rules;
  rules.figures =
      model.isOn(OptionSlot::FittingsEffectiveLife) ? FittingsFigures::EffectiveLives : FittingsFigures::Rates;
  rules.method =
      model.isOn(OptionSlot::FittingsPrimeCost) ? WriteOffMethod::PrimeCost : WriteOffMethod::DiminishingValue;
  rules.diminishingValueMultiplier = model.scalar(ScalarSlot::DvMultiplier);
  return rules;
}

Percent EffectiveFittingsRate(int item, double figure, const FittingsRules& rules) {
  if (rules.figures == FittingsFigures::Rates) return WithinWholeCost(figure);
  const double life = EffectiveLife(figure);
  if (IsLowValuePool(item, rules)) return WithinWholeCost(kPoolRateTimesLife / life);
  const Percent multiplier =
      rules.method == WriteOffMethod::PrimeCost ? kPrimeCostMultiplier : rules.diminishingValueMultiplier;
  return WithinWholeCost(multiplier / life);
}

Percent EffectiveFittingsRate(const AnalysisModel& model, int item) {
  const int k = std::clamp(item, 0, kChattelItems - 1);
  return EffectiveFittingsRate(k, model.chattelRates[static_cast<size_t>(k)], FittingsRulesOf(model));
}

void ScheduleFittingsItem(int item, Money value, double figure, const FittingsRules& rules, YearSeries& out) {
  out.fill(0);
  if (!(std::isfinite(value) && value > kSmallestFittingsValue)) return;
  out[0] = value;

  const Percent rate = EffectiveFittingsRate(item, figure, rules);
  const bool pool = IsLowValuePool(item, rules);
  const Money firstYear = std::min(value, value * rate / 100.0 * (pool ? kPoolFirstYearShare : 1.0));
  out[1] = firstYear;
  Money left = value - firstYear;

  // Under effective lives a diminishing-value item is written off completely in the
  // year equal to the whole number of its life (year 4 of a 4-year life).
  const bool lastYearOfLife = rules.figures == FittingsFigures::EffectiveLives && !pool &&
                              rules.method == WriteOffMethod::DiminishingValue;
  const double lifeEnds = std::floor(EffectiveLife(figure));

  for (YearIndex y = 2; y <= kLastYear && left > kNegligibleRemainder; ++y) {
    Money amount;
    if (pool) {
      amount = left * rate / 100.0;
    } else if (rules.method == WriteOffMethod::PrimeCost) {
      amount = firstYear;
    } else if (lastYearOfLife && y == lifeEnds) {
      amount = left;
    } else {
      amount = left * rate / 100.0;
    }
    amount = std::min(amount, left);
    out[static_cast<size_t>(y)] = amount;
    left -= amount;
  }
}

FittingsSchedule ComputeFittingsSchedule(const std::array<Money, kChattelItems>& values,
                                         const std::array<double, kChattelItems>& figures,
                                         const FittingsRules& rules) {
  FittingsSchedule schedule;
  for (int j = 0; j < kChattelItems; ++j) {
    YearSeries& item = schedule.byItem[static_cast<size_t>(j)];
    ScheduleFittingsItem(j, values[static_cast<size_t>(j)], figures[static_cast<size_t>(j)], rules, item);
    for (YearIndex y = 0; y <= kLastYear; ++y) schedule.total[static_cast<size_t>(y)] += item[static_cast<size_t>(y)];
  }
  return schedule;
}

void DepreciateFittings(AnalysisModel& model) {
  // Figures entered by hand stand as typed: the item schedule is not computed.
  if (model.isOn(OptionSlot::FittingsEntered)) return;
  const FittingsSchedule schedule =
      ComputeFittingsSchedule(model.chattelValues, model.chattelRates, FittingsRulesOf(model));
  model.inv(InvRow::FittingsDepreciation) = schedule.total;
  for (int j = 0; j < kChattelItems; ++j) model.scalar(ScalarSlot::FittingsYear1First, j) = schedule.firstYear(j);
}

ManualFittingsCheck CheckManualFittings(const AnalysisModel& model, const AppSettings& settings,
                                        MessageSink& messages) {
  ManualFittingsCheck check;
  const YearSeries& fittings = model.inv(InvRow::FittingsDepreciation);
  for (YearIndex y = 1; y <= model.horizon(); ++y) check.claimed += fittings[static_cast<size_t>(y)];
  check.initialValue = fittings[0];
  if (check.exceeds()) {
    messages.show(MessageKind::Information, "Total depreciation claim (" + CurrencyText(check.claimed, settings) +
                                                ")  exceeds initial value (" +
                                                CurrencyText(check.initialValue, settings) + ")");
  }
  return check;
}

void ReadFittingsFromRow(AnalysisModel& model, const AppSettings& settings, MessageSink& messages) {
  model.option(OptionSlot::FittingsEntered) = 1;
  CheckManualFittings(model, settings, messages);
}

// ---------------------------------------------------------------------------
// Building

BuildingInputs BuildingInputsOf(const AnalysisModel& model) {
  BuildingInputs in;
  in.cost = model.scalar(ScalarSlot::BuildingCost);
  in.rate = model.inv(InvRow::BuildingWriteOff, 0);
  in.method = model.isOn(OptionSlot::BuildingDiminishingValue) ? WriteOffMethod::DiminishingValue
                                                                : WriteOffMethod::PrimeCost;
  // A building year below 1 has not been given: the building is new at purchase. The
  // stored year stays as the user left it.
  const double purchaseYear = model.inv(InvRow::EndOfYear, 0);
  const double built = model.scalar(ScalarSlot::BuildingYear);
  const double age = purchaseYear - (built >= 1 ? built : purchaseYear);
  in.yearsBeforePurchase = std::isfinite(age) && age > 0 ? std::floor(age) : 0.0;
  in.renovations = model.scalar(ScalarSlot::Renovations);
  // Only the first capital improvement is written off; one in the last year would
  // start after the projection ends.
  const YearSeries& improvements = model.inv(InvRow::HoldingCosts);
  for (YearIndex y = 1; y < kLastYear; ++y) {
    if (improvements[static_cast<size_t>(y)] > 0) {
      in.improvementYear = y;
      in.improvement = improvements[static_cast<size_t>(y)];
      break;
    }
  }
  return in;
}

Money BuildingValueAtPurchase(const BuildingInputs& in) {
  if (!(std::isfinite(in.cost) && in.cost > 0)) return 0;
  const double rate = BuildingRate(in);
  const double years = in.yearsBeforePurchase > 0 ? in.yearsBeforePurchase : 0.0;
  if (rate == 0 || years == 0) return in.cost;
  if (in.method == WriteOffMethod::DiminishingValue) return in.cost * std::pow(1.0 - rate, years);
  return std::max(0.0, in.cost - years * in.cost * rate);
}

BuildingSchedule ComputeBuildingSchedule(const BuildingInputs& in) {
  BuildingSchedule schedule;
  const double rate = BuildingRate(in);
  schedule.valueAtPurchase = BuildingValueAtPurchase(in);
  AddWriteOff(in.cost, schedule.valueAtPurchase, rate, in.method, 1, schedule.writeOff);
  schedule.year1Building = schedule.writeOff[1];
  if (std::isfinite(in.renovations) && in.renovations > 0)
    AddWriteOff(in.renovations, in.renovations, rate, in.method, 1, schedule.writeOff);
  if (in.improvementYear >= 1 && in.improvementYear < kLastYear && std::isfinite(in.improvement) &&
      in.improvement > 0)
    AddWriteOff(in.improvement, in.improvement, rate, in.method, in.improvementYear + 1, schedule.writeOff);
  return schedule;
}

void DepreciateBuilding(AnalysisModel& model) {
  if (!model.isOn(OptionSlot::BuildingCostEntered))
    model.scalar(ScalarSlot::BuildingCost) =
        model.scalar(ScalarSlot::BuildingSharePct) / 100 * model.scalar(ScalarSlot::PurchasePrice);
  const BuildingSchedule schedule = ComputeBuildingSchedule(BuildingInputsOf(model));
  YearSeries& row = model.inv(InvRow::BuildingWriteOff);
  // Year 0 of the row is the rate, an input.
  std::copy(schedule.writeOff.begin() + 1, schedule.writeOff.end(), row.begin() + 1);
  model.scalar(ScalarSlot::BuildingWriteOffYear1) = row[1];
}

bool CheckBuildingYear(double buildingYear, double purchaseYear, MessageSink& messages) {
  if (buildingYear <= purchaseYear) return true;
  messages.show(MessageKind::Information,
                "Base year for projectections begins on or after the year that construction is complete");
  return false;
}

namespace steps {

void ComputeDepreciation(ProjectionRun& run) {
  DepreciateBuilding(run.model);
  DepreciateFittings(run.model);
}

}  // namespace steps

}  // namespace vrx
