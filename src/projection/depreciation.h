#pragma once
// Depreciation: the write-off of the building (construction cost, initial
// renovations and the first capital improvement; InvestmentTable row 16) and the
// depreciation of the fittings and chattels item by item (row 17).
//
// Every schedule here stops at the cost: an amount is never more than what is left
// to write off, so the sum over the years never exceeds the value depreciated. The
// kernels take plain numbers so that the input dialogs can show the same schedules
// for the figures a user is still typing, without touching the model.

#include <array>

#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"

namespace vrx {

/// Prime cost writes off the same share of the cost every year; diminishing value
/// writes off a share of what is left.
enum class WriteOffMethod { PrimeCost, DiminishingValue };

/// What the figures of the fittings items are: depreciation rates in % per year, or
/// effective lives in years (the Australian rules, with a low-value pool).
enum class FittingsFigures { Rates, EffectiveLives };

/// A remaining value this close to zero is nothing left to write off: it is what
/// repeated subtraction leaves of a cost that the amounts use up exactly.
inline constexpr Money kNegligibleRemainder = 1e-6;

/// Items of this value or less are not depreciated (their first-year amount is 0).
inline constexpr Money kSmallestFittingsValue = 1e-4;

// ---------------------------------------------------------------------------
// Fittings

/// How the items' figures become yearly rates.
struct FittingsRules {
  FittingsFigures figures = FittingsFigures::EffectiveLives;
  WriteOffMethod method = WriteOffMethod::DiminishingValue;
  // Diminishing value under effective lives: this percentage divided by the life is
  // the yearly rate (200 gives 50 % for a 4-year life). Prime cost uses 100.
  Percent diminishingValueMultiplier = 200;
};

/// The rules the analysis uses: options 33 (effective lives) and 20 (prime cost) and
/// the multiplier of scalar 218.
FittingsRules FittingsRulesOf(const AnalysisModel& model);

/// The effective yearly depreciation rate of one fittings item, in % (0..100).
///
/// `figure` is the item's ChattelRates entry. Under effective lives it is a life L in
/// years, taken as at least 1: the low-value pool depreciates at 150 / L % of what is
/// left whatever the method; any other item at m / L %, where m is 100 on prime cost
/// and the diminishing-value multiplier otherwise. Under rates the figure is the rate
/// itself. The result is kept within 0..100 % (a rate above 100 % would write off
/// more than the item cost; a negative or non-finite figure gives 0).
///
/// This is the one place that turns a figure into a rate: the schedules below use it,
/// and any other code that needs an item's rate (the written-down value of the
/// furniture when the property is sold, for one) calls it rather than reading
/// ChattelRates, which may hold a life.
Percent EffectiveFittingsRate(int item, double figure, const FittingsRules& rules);
/// The same for item `item` (0..8) of the analysis.
Percent EffectiveFittingsRate(const AnalysisModel& model, int item);

/// The depreciation of every fittings item by year.
struct FittingsSchedule {
  // Per item: [0] the value depreciated (0 for an item of kSmallestFittingsValue or
  // less), [y] the depreciation of year y.
  std::array<YearSeries, kChattelItems> byItem{};
  // [0] the total value of the items, [y] the total depreciation of year y.
  YearSeries total{};

  Money firstYear(int item) const { return byItem[static_cast<size_t>(item)][1]; }
};

/// Depreciation of one item of value `value` by year into `out` ([0] the value
/// depreciated, [1..40] the amounts):
/// - year 1 takes value × rate / 100 (a full year, whatever the month of purchase),
///   except the low-value pool, which takes half of its rate in year 1;
/// - later years, while something is left: the pool its rate of what is left; prime
///   cost the year-1 amount; diminishing value the rate of what is left, and under
///   effective lives everything that is left in the year equal to the whole number of
///   the life;
/// - no year takes more than is left, so the amounts sum to at most the value.
/// The rate is EffectiveFittingsRate. An item worth kSmallestFittingsValue or less
/// gives a schedule of zeros.
void ScheduleFittingsItem(int item, Money value, double figure, const FittingsRules& rules, YearSeries& out);

/// The schedule of all nine items (values and figures as ChattelValues and
/// ChattelRates hold them). Allocates nothing.
FittingsSchedule ComputeFittingsSchedule(const std::array<Money, kChattelItems>& values,
                                         const std::array<double, kChattelItems>& figures,
                                         const FittingsRules& rules);

/// The projection's fittings step: unless the depreciation is entered by hand
/// (option 9), row 17 [0] = the value of the items, row 17 [1..40] = their
/// depreciation and scalars 74-82 = each item's year-1 amount. Reads ChattelValues
/// and ChattelRates and never writes them.
void DepreciateFittings(AnalysisModel& model);

/// What the check of a hand-entered fittings schedule found.
struct ManualFittingsCheck {
  Money claimed = 0;       // row 17 summed over years 1..HorizonYear
  Money initialValue = 0;  // row 17 [0]
  bool exceeds() const { return claimed > initialValue; }
};

/// Compares the depreciation claimed by hand over the horizon with the value of the
/// fittings; when the claim is larger it shows "Total depreciation claim ($x)  exceeds
/// initial value ($y)" (amounts with the currency symbol of the settings). The typed
/// figures stay as they are.
ManualFittingsCheck CheckManualFittings(const AnalysisModel& model, const AppSettings& settings,
                                        MessageSink& messages);

/// The rule after a year of the fittings row is typed on the sheet: the row becomes
/// the fittings schedule, entered by hand (option 9), and the claim is checked
/// against the value of the fittings.
void ReadFittingsFromRow(AnalysisModel& model, const AppSettings& settings, MessageSink& messages);

// ---------------------------------------------------------------------------
// Building

/// The inputs of the building write-off.
struct BuildingInputs {
  Money cost = 0;          // the construction cost written off
  Percent rate = 0;        // % per year
  WriteOffMethod method = WriteOffMethod::PrimeCost;
  double yearsBeforePurchase = 0;  // whole years the building stood before it was bought
  Money renovations = 0;   // initial renovations, written off from year 1
  YearIndex improvementYear = 0;  // year of the first capital improvement, 0 for none
  Money improvement = 0;   // its amount, written off from the year after
};

/// The building inputs of the analysis: scalar 22 (the cost as it stands), row 16 [0],
/// option 3, the building's age from scalars 173 and row 2 [0] (a building year below
/// 1 reads as the purchase year: a new building), scalar 2 and the first year of
/// 1..39 whose capital improvement (row 24) is positive.
BuildingInputs BuildingInputsOf(const AnalysisModel& model);

/// The written-down value of the construction cost when the property is bought: the
/// cost less one year's write-off for each year the building stood, not below 0.
Money BuildingValueAtPurchase(const BuildingInputs& in);

/// The building write-off by year.
struct BuildingSchedule {
  Money valueAtPurchase = 0;  // see BuildingValueAtPurchase
  Money year1Building = 0;    // the construction cost's write-off of year 1
  YearSeries writeOff{};      // [0] unused (0); [y] the write-off of year y, all parts
};

/// Construction cost from its value at purchase, renovations from year 1 and the
/// first capital improvement from the year after it, each at the same rate and
/// method. Each year takes a full year's amount, the last one what is left, so each
/// part writes off at most its cost. Improvements after the first are not written off.
BuildingSchedule ComputeBuildingSchedule(const BuildingInputs& in);

/// The projection's building step: unless the cost is entered (option 23) scalar 22
/// = scalar 21 % of the price; row 16 [1..40] = the write-off; scalar 23 = its year 1.
void DepreciateBuilding(AnalysisModel& model);

/// The building dialog's check of a typed year of construction: a year after the
/// purchase year is refused with "Base year for projectections begins on or after
/// the year that construction is complete" and false is returned (the caller keeps
/// the previous year).
[[nodiscard]] bool CheckBuildingYear(double buildingYear, double purchaseYear, MessageSink& messages);

}  // namespace vrx
