// The dialogs behind the property and rent rows of the Investment Analysis sheet:
// "Property Value" (the price, renovations, market value, purchase year, furniture
// package, holding costs and the property's address), "Rental Income" (the rent and
// how it is entered: per week, month or year, by holiday seasons or as a gross
// yield) and "Rental Expenses" (the first-year expense items).
#include "input/dialog.h"
#include "input/dialog_cell_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "projection/depreciation.h"

namespace vrx {
namespace {

constexpr std::size_t At(int index) { return static_cast<std::size_t>(index); }

using dialog_table::AddRuns;
using dialog_table::CellRun;
using dialog_table::PlacesEachCellOnce;
using dialog_table::Put;

using dialog_table::Ticked;
using dialog_table::Value;

constexpr int kWindowColumns = kWindowYears;

YearIndex WindowYear(const DialogState& s, int column) {
  const double year = s.values[At(column)];
  if (!(year >= 1.0 && year <= kLastYear)) return column + 1;
  return static_cast<YearIndex>(nearest(year));
}

// ---------------------------------------------------------------------------
// Property Value (3)

enum PropertyCell : int {
  kPropertyYears = 0,  // 0-4
  kAddress = 5,
  kDescription = 6,
  kPrice = 7,
  kRenovations = 8,
  kBookValue = 9,
  kMarketValue = 10,
  kFurnitureCost = 11,
  kImprovements = 12,   // 12-16: capital improvements of the window years
  kValueByYear = 17,    // 17-21
  kFurnitureByYear = 22,  // 22-26: the furniture's written-down value
  kLinkFittings = 27,
  kLinkBuildingCost = 28,
  kLinkStampDuty = 29,
  kFurnitureName = 30,
  kPurchaseYear = 31,
  kHoldingCosts = 32,
};

// The dialog's own buttons and the variables they open.
enum PropertyButton : int { kPriceButton = 1701, kGrowthButton = 1702, kHoldingCostsButton = 1703 };
constexpr int kHousePriceVariable = 141;
constexpr int kGrowthVariable = 8;
constexpr int kHoldingCostsVariable = 24;

// Below this a furniture value is written down to nothing on prime cost.
constexpr Money kSmallestWrittenDownValue = 0.001;
// Holding costs closer than this to the stored ones are the same.
constexpr Money kHoldingCostsTolerance = 0.0001;

constexpr std::array<CellRun, 17> kPropertyCells = {{
    {kWindowColumns, "0y", CellRole::Output, ""},
    {1, "a", CellRole::Input, "", ModelPlace::Of(TextSlot::PropertyAddress)},
    {1, "a", CellRole::Input, "", ModelPlace::Of(TextSlot::PropertyDescription)},
    {1, ",0m", CellRole::Input, "Property Price:"},
    {1, ",0m", CellRole::Input, "", ModelPlace::Of(ScalarSlot::Renovations)},
    {1, ",0m", CellRole::Output, "Book value:"},
    {1, ",0m", CellRole::Input, "Market value:", ModelPlace::Of(InvRow::PropertyValue, 0)},
    {1, ",0m", CellRole::Input, "", ModelPlace::Of(ScalarSlot::FurnitureCost)},
    {kWindowColumns, ",0m", CellRole::Input, ""},
    {kWindowColumns, ",0m", CellRole::Output, ""},
    {kWindowColumns, ",0m", CellRole::Output, ""},
    {1, "*", CellRole::Input, "Value of fittings"},
    {1, "*", CellRole::Input, "Construction cost"},
    {1, "*", CellRole::Input, "Stamp duty"},
    {1, "a", CellRole::Input, "", ModelPlace::Of(NameSlot::FittingsFirst)},
    {1, "0", CellRole::Input, "End of year:", ModelPlace::Of(InvRow::EndOfYear, 0)},
    {1, ",0m", CellRole::Input, ""},
}};

/// The building cost that follows the price and the dutiable value after it.
void LinkBuildingCost(DialogState& s, AnalysisModel& m) {
  const Money price = m.scalar(ScalarSlot::PurchasePrice);
  Put(s, m, ModelPlace::Of(ScalarSlot::BuildingCost), m.scalar(ScalarSlot::BuildingSharePct) / 100.0 * price);
  Put(s, m, ModelPlace::Of(ScalarSlot::DutiableValue), price - m.scalar(ScalarSlot::BuildingCost));
  Put(s, m, ModelPlace::Of(ScalarSlot::Setting255), 0);
}

/// A new price: the building cost (unless entered), the dutiable value and, unless
/// they are kept, the fittings as the default share of the price; then the book and
/// market values.
void ApplyNewPrice(DialogState& s, AnalysisModel& m) {
  const Money price = Value(s, kPrice);
  Put(s, m, ModelPlace::Of(ScalarSlot::PurchasePrice), price);
  if (!m.isOn(OptionSlot::BuildingCostEntered))
    Put(s, m, ModelPlace::Of(ScalarSlot::BuildingCost), m.scalar(ScalarSlot::BuildingSharePct) / 100.0 * price);
  Put(s, m, ModelPlace::Of(ScalarSlot::DutiableValue), price - m.scalar(ScalarSlot::BuildingCost));
  Put(s, m, ModelPlace::Of(ScalarSlot::Setting255), 0);
  if (!m.isOn(OptionSlot::FittingsNotLinkedToPrice)) {
    constexpr int kGeneral = static_cast<int>(FittingsItem::GeneralFittings);
    constexpr int kPool = static_cast<int>(FittingsItem::LowValuePool);
    std::array<Money, kChattelItems> fittings{};
    fittings[static_cast<std::size_t>(FittingsItem::FurniturePackage)] = Value(s, kFurnitureCost);
    // American fittings are not a share of the price.
    const Money share =
        m.country == Country::USA ? 0.0 : m.scalar(ScalarSlot::FittingsSharePct) / 100.0 * price;
    if (m.isOn(OptionSlot::FittingsEffectiveLife)) {
      fittings[At(kGeneral)] = share / 2;
      fittings[At(kPool)] = share / 2;
    } else {
      fittings[At(kGeneral)] = share;
    }
    for (int i = 0; i < kChattelItems; ++i) Put(s, m, {PlaceKind::ChattelValue, i, 0}, fittings[At(i)]);
    Put(s, m, ModelPlace::Of(OptionSlot::FittingsEntered), 0);
  }
}

/// The book value and the market value are the price plus the renovations.
void ApplyBookValue(DialogState& s, AnalysisModel& m) {
  const Money book = Value(s, kPrice) + Value(s, kRenovations);
  Value(s, kBookValue) = book;
  Value(s, kMarketValue) = book;
  Put(s, m, ModelPlace::Of(ScalarSlot::Renovations), Value(s, kRenovations));
  Put(s, m, ModelPlace::Of(InvRow::PropertyValue, 0), book);
}

/// The value of each year from the market value, the growth and the improvements.
void ProjectValues(DialogState& s, AnalysisModel& m) {
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    const Money value = m.inv(InvRow::PropertyValue, y - 1) * (1.0 + m.inv(InvRow::CapitalGrowth, y) / 100.0) +
                        m.inv(InvRow::HoldingCosts, y);
    if (!std::isfinite(value)) break;  // the recalculation reports a growth this high
    Put(s, m, ModelPlace::Of(InvRow::PropertyValue, y), value);
  }
}

/// The window's figures: improvements and values by year, and the furniture's
/// written-down value at the end of each window year at the first item's rate.
void ShowPropertyYears(DialogState& s, const AnalysisModel& m) {
  const double rate = EffectiveFittingsRate(m, static_cast<int>(FittingsItem::FurniturePackage)) / 100.0;
  const bool primeCost = m.isOn(OptionSlot::FittingsPrimeCost);
  const Money cost = Value(s, kFurnitureCost);
  std::array<Money, kYearCount> left{};
  left[1] = cost - cost * rate;
  for (YearIndex y = 2; y <= kLastYear; ++y) {
    if (primeCost) {
      left[At(y)] = left[At(y - 1)] - cost * rate;
      if (left[At(y)] < kSmallestWrittenDownValue) left[At(y)] = 0;
    } else {
      left[At(y)] = left[At(y - 1)] * (1.0 - rate);
    }
  }
  for (int k = 0; k < kWindowColumns; ++k) {
    const YearIndex year = WindowYear(s, k);
    Value(s, kImprovements + k) = m.inv(InvRow::HoldingCosts, year);
    Value(s, kValueByYear + k) = m.inv(InvRow::PropertyValue, year);
    Value(s, kFurnitureByYear + k) = left[At(year)];
  }
}

// The grid: a label column, the figures at purchase, then the five window years, so
// that each line reads from the purchase on through the years shown. The end of the
// purchase year heads the purchase column, and the price line carries the ticks of
// the figures that follow the price.
constexpr int kPurchaseColumn = 1;
constexpr int kFirstYearColumn = 2;
constexpr int kPropertyColumns = kFirstYearColumn + kWindowColumns;
enum PropertyLine : int {
  kAddressLine,
  kDescriptionLine,
  kYearLine,
  kPriceLine,
  kRenovationsLine,
  kBookValueLine,
  kMarketValueLine,
  kFurnitureLine,
  kHoldingCostsLine,
};

constexpr auto kPropertyPlacements = [] {
  std::array<CellPlacement, 13 + 4 * kWindowColumns> table{{
      {kAddress, kAddressLine, kPurchaseColumn, kPropertyColumns - kPurchaseColumn},
      {kDescription, kDescriptionLine, kPurchaseColumn, kPropertyColumns - kPurchaseColumn},
      {kPurchaseYear, kYearLine, kPurchaseColumn, 1},
      {kPrice, kPriceLine, kPurchaseColumn, 1},
      {kLinkFittings, kPriceLine, kFirstYearColumn, 2},
      {kLinkBuildingCost, kPriceLine, kFirstYearColumn + 2, 2},
      {kLinkStampDuty, kPriceLine, kFirstYearColumn + 4, 1},
      {kRenovations, kRenovationsLine, kPurchaseColumn, 1},
      {kBookValue, kBookValueLine, kPurchaseColumn, 1},
      {kMarketValue, kMarketValueLine, kPurchaseColumn, 1},
      {kFurnitureName, kFurnitureLine, 0, 1},
      {kFurnitureCost, kFurnitureLine, kPurchaseColumn, 1},
      {kHoldingCosts, kHoldingCostsLine, kPurchaseColumn, 1},
  }};
  std::size_t next = 13;
  for (int k = 0; k < kWindowColumns; ++k) {
    const int column = kFirstYearColumn + k;
    table[next++] = {kPropertyYears + k, kYearLine, column, 1};
    table[next++] = {kImprovements + k, kRenovationsLine, column, 1};
    table[next++] = {kValueByYear + k, kMarketValueLine, column, 1};
    table[next++] = {kFurnitureByYear + k, kFurnitureLine, column, 1};
  }
  return table;
}();
static_assert(PlacesEachCellOnce(kPropertyPlacements, kHoldingCosts + 1));

void PropertyLayout(DialogState& state, const DialogEnv& env) {
  AddRuns(state, kPropertyCells);
  state.PlaceCells(kPropertyPlacements);
  // Labels the window shows beside the fields whose lines have no name of their own.
  state.labels[At(kAddress)] = "Address:";
  state.labels[At(kDescription)] = "Description:";
  state.labels[At(kRenovations)] = "Renovations:";
  state.labels[At(kHoldingCosts)] = "Holding costs:";
  // Stamp duty is not figured from a scale in New Zealand and the USA.
  if (env.model.country != Country::Australia) state.cells[At(kLinkStampDuty)].hidden = true;
  state.yearWindow = true;
  state.focus = kPrice;
  state.buttons = {{kPriceButton, "Property Price:", kHousePriceVariable},
                   {kGrowthButton, "Annual Growth Rates", kGrowthVariable},
                   {kHoldingCostsButton, "Holding costs:", kHoldingCostsVariable}};
  state.help =
      "The price, the renovations made at purchase and the market value of the property, the furniture "
      "package bought with it and its written-down value, the improvements of later years and the costs of "
      "holding the property before it is let. The ticked figures follow the price.";
}

void PropertyInit(DialogState& state, DialogEnv& env) {
  const AnalysisModel& m = env.model;
  for (int k = 0; k < kWindowColumns; ++k) Value(state, kPropertyYears + k) = k + 1;
  Value(state, kPrice) = m.scalar(ScalarSlot::PurchasePrice);
  Value(state, kBookValue) = Value(state, kPrice) + Value(state, kRenovations);
  Value(state, kLinkFittings) = m.isOn(OptionSlot::FittingsNotLinkedToPrice) ? 0 : 1;
  Value(state, kLinkBuildingCost) = m.isOn(OptionSlot::BuildingCostEntered) ? 0 : 1;
  Value(state, kLinkStampDuty) = m.isOn(OptionSlot::StampDutyEntered) ? 0 : 1;
  Value(state, kHoldingCosts) = m.scalar(ScalarSlot::HoldingCostsTotal);
  ShowPropertyYears(state, m);
}

void PropertyChange(DialogState& state, DialogEnv& env, int index) {
  AnalysisModel& m = env.model;
  const double typed = Value(state, index);
  switch (index) {
    case kPrice:
      ApplyNewPrice(state, m);
      ApplyBookValue(state, m);
      break;
    case kRenovations: ApplyBookValue(state, m); break;
    case kMarketValue: Put(state, m, ModelPlace::Of(InvRow::PropertyValue, 0), typed); break;
    case kFurnitureCost:
      Put(state, m, ModelPlace::Of(ScalarSlot::FurnitureCost), typed);
      Put(state, m, {PlaceKind::ChattelValue, static_cast<int>(FittingsItem::FurniturePackage), 0}, typed);
      break;
    case kPurchaseYear: Put(state, m, ModelPlace::Of(InvRow::EndOfYear, 0), typed); break;
    case kLinkFittings: Put(state, m, ModelPlace::Of(OptionSlot::FittingsNotLinkedToPrice), 1.0 - typed); break;
    case kLinkBuildingCost:
      Put(state, m, ModelPlace::Of(OptionSlot::BuildingCostEntered), 1.0 - typed);
      if (Ticked(state, kLinkBuildingCost)) LinkBuildingCost(state, m);
      break;
    default:
      if (index >= kImprovements && index < kImprovements + kWindowColumns)
        Put(state, m, ModelPlace::Of(InvRow::HoldingCosts, WindowYear(state, index - kImprovements)), typed);
      break;
  }
  ProjectValues(state, m);
  ShowPropertyYears(state, m);
}

void PropertyApply(DialogState& state, DialogEnv& env) {
  AnalysisModel& m = env.model;
  Put(state, m, ModelPlace::Of(OptionSlot::FittingsNotLinkedToPrice), 1.0 - Value(state, kLinkFittings));
  Put(state, m, ModelPlace::Of(OptionSlot::BuildingCostEntered), 1.0 - Value(state, kLinkBuildingCost));
  const double dutyEntered = 1.0 - Value(state, kLinkStampDuty);
  Put(state, m, ModelPlace::Of(OptionSlot::StampDutyEntered), dutyEntered);
  // The transfer fee is entered by hand exactly when the duty is.
  Put(state, m, ModelPlace::Of(OptionSlot::TransferFeeEntered), dutyEntered);
  if (std::fabs(Value(state, kPrice) - m.scalar(ScalarSlot::PurchasePrice)) > kDialogWriteTolerance) {
    ApplyNewPrice(state, m);
    ApplyBookValue(state, m);
  }
  Put(state, m, ModelPlace::Of(ScalarSlot::BookValue), Value(state, kBookValue));
  Put(state, m, {PlaceKind::ChattelValue, static_cast<int>(FittingsItem::FurniturePackage), 0},
      Value(state, kFurnitureCost));
  const Money holding = Value(state, kHoldingCosts);
  if (std::fabs(holding - m.scalar(ScalarSlot::HoldingCostsTotal)) > kHoldingCostsTolerance) {
    // A total typed here replaces the worked-out holding costs: it is all "other
    // costs" of the land, at no interest, claimed in year 1 or added to the cost base.
    Put(state, m, ModelPlace::Of(ScalarSlot::HoldingCostsTotal), holding);
    Put(state, m, ModelPlace::Of(ScalarSlot::LandOtherHoldingCosts), holding);
    Put(state, m, ModelPlace::Of(ScalarSlot::HoldingInterestRate), 0);
    Put(state, m, ModelPlace::Of(ScalarSlot::HoldingCostsClaimedYear1), 0);
    Put(state, m, ModelPlace::Of(ScalarSlot::HoldingCostsCapital), 0);
    Put(state, m, ModelPlace::Of(ScalarSlot::ConstructionHoldingCosts), 0);
    const ScalarSlot to = m.isOn(kLandHoldingCostsCapital) ? ScalarSlot::HoldingCostsCapital
                                                            : ScalarSlot::HoldingCostsClaimedYear1;
    Put(state, m, ModelPlace::Of(to), holding);
  }
  m.checkListTick(CheckListTick::PropertyValue) = 1;
}

// ---------------------------------------------------------------------------
// Rental Income (10)

enum RentCell : int {
  kRentPerPeriod = 0,
  kPotentialRent = 1,
  kVacancy = 2,
  kActualRent = 3,
  kGrossYield = 4,
  kPerWeek = 5,  // 5-9: the mode buttons
  kPerMonth = 6,
  kPerYear = 7,
  kHoliday = 8,
  kYieldMode = 9,
  kSeasonWeeks = 10,  // 10-12: peak, shoulder, off-season (worked out)
  kSeasonRents = 13,  // 13-15: rent per week of each season
  kOccupancy = 16,    // 16-18: % of each season let
  kSeasonTotals = 19, // 19-21: weeks x rent per week
  kAverageWeeklyRent = 22,
  kAverageOccupancy = 23,
  kTotalRent = 24,
  kRentLabel = 25,
  kRentCaption = 26,
  kWeeklyRent = 30,  // hidden: the rent per week w everything else follows from
};
constexpr int kSeasons = 3;
constexpr int kPeak = 0;
constexpr int kShoulder = 1;
constexpr int kOffSeason = 2;
constexpr int kModeGroup = 1;
enum class RentMode { PerWeek, PerMonth, PerYear, Holiday, GrossYield };

// The holiday seasons as stored: weeks, rents per week, occupancies and season totals,
// three of each from scalar 158 on.
constexpr int kSeasonWeeksSlot = static_cast<int>(ScalarSlot::Setting158);
constexpr int kSeasonRentsSlot = kSeasonWeeksSlot + kSeasons;
constexpr int kOccupancySlot = kSeasonRentsSlot + kSeasons;
constexpr int kSeasonTotalsSlot = kOccupancySlot + kSeasons;
// A previous average weekly rent at or below this gives no proportion to scale by.
constexpr Money kSmallestAverageRent = 0.05;

constexpr std::array<CellRun, 21> kRentCells = {{
    {1, ",0m", CellRole::Input, ""},
    {1, ",0m", CellRole::Input, "Potential annual rent"},
    {1, "0.00%", CellRole::Input, "Annual vacancy rate", ModelPlace::Of(ScalarSlot::Vacancy)},
    {1, ",0m", CellRole::Input, "Actual annual rent"},
    {1, "0.00%", CellRole::Input, "Gross yield"},
    {1, "*", CellRole::Input, "Per week", {}, kModeGroup},
    {1, "*", CellRole::Input, "Per month", {}, kModeGroup},
    {1, "*", CellRole::Input, "Per year", {}, kModeGroup},
    {1, "*", CellRole::Input, "Holiday letting", {}, kModeGroup},
    {1, "*", CellRole::Input, "Gross yield", {}, kModeGroup},
    {1, "0", CellRole::Input, "Peak"},
    {1, "0", CellRole::Input, "Shoulder"},
    {1, "0", CellRole::Output, "Off-season"},
    {kSeasons, ",0m", CellRole::Input, ""},
    {kSeasons, "0.00%", CellRole::Input, ""},
    {kSeasons, ",0m", CellRole::Output, ""},
    {1, ",0m", CellRole::Output, ""},
    {1, "0.00%", CellRole::Output, ""},
    {1, ",0m", CellRole::Output, "", {}, 0, 1},
    {1, "a", CellRole::Output, "Rent per week"},
    {1, "a", CellRole::Output, "Rental Income (1st Year)"},
}};

RentMode ModeOf(const DialogState& s) {
  if (Ticked(s, kPerMonth)) return RentMode::PerMonth;
  if (Ticked(s, kPerYear)) return RentMode::PerYear;
  if (Ticked(s, kHoliday)) return RentMode::Holiday;
  if (Ticked(s, kYieldMode)) return RentMode::GrossYield;
  return RentMode::PerWeek;
}

/// The rent per period the first cell shows for a weekly rent: holiday rents are
/// entered for the year.
double RentPerPeriod(RentMode mode, Money weekly) {
  switch (mode) {
    case RentMode::PerMonth: return kWeeksPerYear * weekly / kMonthsPerYear;
    case RentMode::PerYear:
    case RentMode::Holiday: return kWeeksPerYear * weekly;
    case RentMode::PerWeek:
    case RentMode::GrossYield: break;
  }
  return weekly;
}

/// The weekly rent at which `collected` is what is left after the vacancy; none
/// when nothing is let.
bool WeeklyFromCollected(Money collected, Percent vacancy, Money& weekly) {
  if (!(vacancy < 100.0)) return false;
  weekly = collected * 100.0 / (100.0 - vacancy) / kWeeksPerYear;
  return true;
}

/// The figures that follow from the weekly rent, or in the holiday mode from the
/// seasons: the potential and actual rents, the yield and the rent per period.
void ShowRent(DialogState& s, const AnalysisModel& m) {
  const RentMode mode = ModeOf(s);
  double& weekly = Value(s, kWeeklyRent);
  Money potential = 0;
  Money actual = 0;
  if (mode == RentMode::Holiday) {
    for (int k = 0; k < kSeasons; ++k) {
      const Money season = Value(s, kSeasonWeeks + k) * Value(s, kSeasonRents + k);
      Value(s, kSeasonTotals + k) = season;
      potential += season;
      actual += Value(s, kOccupancy + k) / 100.0 * season;
    }
    weekly = potential / kWeeksPerYear;
    if (potential > 0) {
      Value(s, kAverageOccupancy) = actual * 100.0 / potential;
      Value(s, kVacancy) = 100.0 - Value(s, kAverageOccupancy);
    } else {
      Value(s, kAverageOccupancy) = NoValue;
    }
    Value(s, kAverageWeeklyRent) = weekly;
    Value(s, kTotalRent) = potential;
  } else {
    potential = kWeeksPerYear * weekly;
    actual = (100.0 - Value(s, kVacancy)) * potential / 100.0;
    for (int cell = kSeasonTotals; cell <= kTotalRent; ++cell) Value(s, cell) = 0;
  }
  Value(s, kPotentialRent) = potential;
  Value(s, kActualRent) = actual;
  const Money value = m.inv(InvRow::PropertyValue, 0);
  Value(s, kGrossYield) = value > 0 ? actual * 100.0 / value : NoValue;
  Value(s, kRentPerPeriod) = RentPerPeriod(mode, weekly);
  std::string_view label = "Rent per week";
  if (mode == RentMode::PerMonth) label = "Rent per month";
  if (mode == RentMode::PerYear || mode == RentMode::Holiday) label = "Rent per year";
  s.cells[At(kRentLabel)].text = label;
}

/// Peak or shoulder weeks typed: whole weeks within the year, the off-season takes
/// what is left, and only when nothing is left is the other season cut.
void SetSeasonWeeks(DialogState& s, int season) {
  double& typed = Value(s, kSeasonWeeks + season);
  typed = std::isfinite(typed) ? std::clamp(std::trunc(typed), 0.0, double{kWeeksPerYear}) : 0.0;
  double& other = Value(s, kSeasonWeeks + (season == kPeak ? kShoulder : kPeak));
  const double left = kWeeksPerYear - typed - other;
  if (left <= 0) other = kWeeksPerYear - typed;
  Value(s, kSeasonWeeks + kOffSeason) = std::clamp(kWeeksPerYear - typed - other, 0.0, double{kWeeksPerYear});
}

/// A new vacancy in the holiday mode: the peak and shoulder occupancies move in
/// proportion and the off-season's is what makes the seasons collect the new rent.
void SpreadVacancy(DialogState& s, double previousOccupancy) {
  const Percent occupied = 100.0 - Value(s, kVacancy);
  if (!(hasValue(previousOccupancy) && previousOccupancy > 0)) return;
  Money potential = 0;
  Money collected = 0;
  for (int k = 0; k < kSeasons; ++k) potential += Value(s, kSeasonWeeks + k) * Value(s, kSeasonRents + k);
  for (int k : {kPeak, kShoulder}) {
    double& occupancy = Value(s, kOccupancy + k);
    occupancy = std::min(100.0, occupancy * occupied / previousOccupancy);
    collected += occupancy / 100.0 * Value(s, kSeasonWeeks + k) * Value(s, kSeasonRents + k);
  }
  const Money offSeason = Value(s, kSeasonWeeks + kOffSeason) * Value(s, kSeasonRents + kOffSeason);
  if (offSeason > 0)
    Value(s, kOccupancy + kOffSeason) =
        std::clamp((occupied / 100.0 * potential - collected) * 100.0 / offSeason, 0.0, 100.0);
}

// The grid: the rent figures down the left with their labels, the ways of entering
// the rent as a column of option buttons beside them, and below, one line per holiday
// season (weeks, rent per week, occupancy, the season's rent) over the averages and
// the total.
constexpr int kRentFigureLines = 5;  // the rent per period to the gross yield
constexpr int kFirstRentLine = 1;
constexpr int kFirstSeasonLine = kFirstRentLine + kRentFigureLines;
constexpr int kSeasonTotalLine = kFirstSeasonLine + kSeasons;
constexpr int kModeColumn = 2;
constexpr int kSeasonColumns = 4;  // weeks, rent per week, occupancy, the season's rent

constexpr auto kRentPlacements = [] {
  std::array<CellPlacement, 2 + 2 * kRentFigureLines + kSeasonColumns * kSeasons + 3> table{};
  std::size_t next = 0;
  table[next++] = {kRentCaption, 0, 0, 1 + kSeasonColumns};
  table[next++] = {kRentLabel, kFirstRentLine, 0, 1};
  for (int k = 0; k < kRentFigureLines; ++k) {
    table[next++] = {kRentPerPeriod + k, kFirstRentLine + k, 1, 1};
    table[next++] = {kPerWeek + k, kFirstRentLine + k, kModeColumn, kSeasonColumns - 1};
  }
  for (int k = 0; k < kSeasons; ++k) {
    table[next++] = {kSeasonWeeks + k, kFirstSeasonLine + k, 1, 1};
    table[next++] = {kSeasonRents + k, kFirstSeasonLine + k, 2, 1};
    table[next++] = {kOccupancy + k, kFirstSeasonLine + k, 3, 1};
    table[next++] = {kSeasonTotals + k, kFirstSeasonLine + k, 4, 1};
  }
  table[next++] = {kAverageWeeklyRent, kSeasonTotalLine, 2, 1};
  table[next++] = {kAverageOccupancy, kSeasonTotalLine, 3, 1};
  table[next++] = {kTotalRent, kSeasonTotalLine, 4, 1};
  return table;
}();
static_assert(PlacesEachCellOnce(kRentPlacements, kRentCaption + 1));

void RentLayout(DialogState& state, const DialogEnv& env) {
  AddRuns(state, kRentCells);
  state.PlaceCells(kRentPlacements);
  if (env.model.isOn(OptionSlot::Nras)) state.cells[At(kRentCaption)].text = "NRAS Rental Income (1st year)";
  state.focus = kRentPerPeriod;
  state.help =
      "Type the rent per week, month or year, the potential or actual annual rent, or the gross yield on the "
      "property's value; the others follow. For holiday letting give the weeks, the rent per week and the "
      "occupancy of each season.";
}

void RentInit(DialogState& state, DialogEnv& env) {
  const AnalysisModel& m = env.model;
  const YearSeries& rent = m.inv(InvRow::GrossRent);
  const Percent vacancy = Value(state, kVacancy);
  RentMode mode = RentMode::PerWeek;
  Money weekly = rent[0];
  if (m.isOn(OptionSlot::RentPercentOfValue)) {
    mode = RentMode::GrossYield;
    weekly = 0;
    if (rent[1] > 0) WeeklyFromCollected(rent[1], vacancy, weekly);
  } else if (m.isOn(OptionSlot::RentPerYear)) {
    mode = m.isOn(OptionSlot::RentEnteredForYear1) ? RentMode::Holiday : RentMode::PerYear;
    weekly = rent[0] / kWeeksPerYear;
  } else if (m.isOn(OptionSlot::RentPerMonth)) {
    mode = RentMode::PerMonth;
    weekly = rent[0] * kMonthsPerYear / kWeeksPerYear;
  }
  Value(state, kPerWeek + static_cast<int>(mode)) = 1;
  Value(state, kWeeklyRent) = weekly;
  for (int k = 0; k < kSeasons; ++k) {
    Value(state, kSeasonWeeks + k) = m.modelScalars[At(kSeasonWeeksSlot + k)];
    Value(state, kSeasonRents + k) = m.modelScalars[At(kSeasonRentsSlot + k)];
    Value(state, kOccupancy + k) = m.modelScalars[At(kOccupancySlot + k)];
  }
  ShowRent(state, m);
}

void RentChange(DialogState& state, DialogEnv& env, int index) {
  const AnalysisModel& m = env.model;
  const RentMode mode = ModeOf(state);
  const double typed = Value(state, index);
  const Percent vacancy = Value(state, kVacancy);
  double& weekly = Value(state, kWeeklyRent);
  const Money previousWeekly = weekly;
  switch (index) {
    case kRentPerPeriod:
      if (mode == RentMode::PerMonth) weekly = typed * kMonthsPerYear / kWeeksPerYear;
      else if (mode == RentMode::PerYear || mode == RentMode::Holiday) weekly = typed / kWeeksPerYear;
      else weekly = typed;
      break;
    case kPotentialRent: weekly = typed / kWeeksPerYear; break;
    case kActualRent: WeeklyFromCollected(typed, vacancy, weekly); break;
    case kGrossYield: {
      const Money collected = typed * m.inv(InvRow::PropertyValue, 0) / 100.0;
      weekly = 0;
      if (collected != 0) WeeklyFromCollected(collected, vacancy, weekly);
      break;
    }
    case kVacancy:
      if (mode == RentMode::Holiday) SpreadVacancy(state, Value(state, kAverageOccupancy));
      break;
    case kSeasonWeeks + kPeak: SetSeasonWeeks(state, kPeak); break;
    case kSeasonWeeks + kShoulder: SetSeasonWeeks(state, kShoulder); break;
    default: break;
  }
  if (mode == RentMode::Holiday && weekly != previousWeekly && previousWeekly > kSmallestAverageRent) {
    // A new rent in the holiday mode scales every season's rent in proportion.
    for (int k = 0; k < kSeasons; ++k) Value(state, kSeasonRents + k) *= weekly / previousWeekly;
  }
  ShowRent(state, m);
}

void RentApply(DialogState& state, DialogEnv& env) {
  AnalysisModel& m = env.model;
  const RentMode mode = ModeOf(state);
  const Money potential = kWeeksPerYear * Value(state, kWeeklyRent);
  Put(state, m, ModelPlace::Of(ScalarSlot::PotentialRent), potential);
  Put(state, m, ModelPlace::Of(InvRow::GrossRent, 0),
      mode == RentMode::GrossYield ? Value(state, kGrossYield) : Value(state, kRentPerPeriod));
  const bool perYear = mode == RentMode::PerYear || mode == RentMode::Holiday;
  Put(state, m, ModelPlace::Of(OptionSlot::RentPerYear), perYear ? 1 : 0);
  Put(state, m, ModelPlace::Of(OptionSlot::RentEnteredForYear1), mode == RentMode::Holiday ? 1 : 0);
  Put(state, m, ModelPlace::Of(OptionSlot::RentPerMonth), mode == RentMode::PerMonth ? 1 : 0);
  Put(state, m, ModelPlace::Of(OptionSlot::RentPercentOfValue), mode == RentMode::GrossYield ? 1 : 0);
  if (mode == RentMode::Holiday) {
    for (int k = 0; k < kSeasons; ++k) {
      Put(state, m, {PlaceKind::Scalar, kSeasonWeeksSlot + k, 0}, Value(state, kSeasonWeeks + k));
      Put(state, m, {PlaceKind::Scalar, kSeasonRentsSlot + k, 0}, Value(state, kSeasonRents + k));
      Put(state, m, {PlaceKind::Scalar, kOccupancySlot + k, 0}, Value(state, kOccupancy + k));
      Put(state, m, {PlaceKind::Scalar, kSeasonTotalsSlot + k, 0}, Value(state, kSeasonTotals + k));
    }
  }
  // The case's own copies of the vacancy and the potential rent are what the
  // projection reads.
  const bool nras = m.isOn(OptionSlot::Nras);
  Put(state, m, ModelPlace::Of(nras ? ScalarSlot::NrasVacancy : ScalarSlot::MarketVacancy),
      m.scalar(ScalarSlot::Vacancy));
  Put(state, m, ModelPlace::Of(nras ? ScalarSlot::NrasPotentialRent : ScalarSlot::MarketPotentialRent),
      m.scalar(ScalarSlot::PotentialRent));
  m.checkListTick(CheckListTick::RentalIncome) = 1;
}

// ---------------------------------------------------------------------------
// Rental Expenses (13)

enum ExpenseCell : int {
  kAmounts = 0,  // 0-9: the agent's commission, then the nine named items
  kExpenseTotal = 10,
  kAnnualRent = 11,
  kExpensesToRent = 12,
  kNetRent = 13,
  kNetYield = 14,
  kExpenseCaption = 15,
  kItemNames = 16,  // 16-24
  kCommissionRate = 30,  // hidden
};
constexpr int kExpenseAmounts = 10;
// A commission rate below this is not one to store.
constexpr Percent kLowestCommissionRate = -0.0001;
// A weekly rent at or below this has no letting fee percentage; it is taken as 100.
constexpr Money kSmallestWeeklyRent = 0.0001;
constexpr Percent kDefaultLettingPct = 100;

/// The amounts in the dialog's order, which is also the order of a case's expense
/// block after its commission rate.
constexpr std::array<ScalarSlot, kExpenseAmounts> kAmountSlots = {
    ScalarSlot::ManagementFee,        ScalarSlot::LettingFees,     ScalarSlot::RatesExpense,
    ScalarSlot::InsuranceExpense,     ScalarSlot::MaintenanceExpense, ScalarSlot::BodyCorporateExpense,
    ScalarSlot::CleaningExpense,      ScalarSlot::PestControlExpense, ScalarSlot::MowingExpense,
    ScalarSlot::OtherExpense,
};

constexpr ModelPlace Name(NameSlot slot, int offset = 0) { return ModelPlace::Of(slot, offset); }

constexpr std::array<CellRun, 25> kExpenseCells = {{
    {1, ",0m", CellRole::Input, "", ModelPlace::Of(kAmountSlots[0])},
    {1, ",0m", CellRole::Input, "", ModelPlace::Of(kAmountSlots[1])},
    {1, ",0m", CellRole::Input, "", ModelPlace::Of(kAmountSlots[2])},
    {1, ",0m", CellRole::Input, "", ModelPlace::Of(kAmountSlots[3])},
    {1, ",0m", CellRole::Input, "", ModelPlace::Of(kAmountSlots[4])},
    {1, ",0m", CellRole::Input, "", ModelPlace::Of(kAmountSlots[5])},
    {1, ",0m", CellRole::Input, "", ModelPlace::Of(kAmountSlots[6])},
    {1, ",0m", CellRole::Input, "", ModelPlace::Of(kAmountSlots[7])},
    {1, ",0m", CellRole::Input, "", ModelPlace::Of(kAmountSlots[8])},
    {1, ",0m", CellRole::Input, "", ModelPlace::Of(kAmountSlots[9])},
    {1, ",0m", CellRole::Output, "Total", {}, 0, 1},
    {1, ",0m", CellRole::Output, "Gross rent", ModelPlace::Of(InvRow::GrossRent, 1)},
    {1, "0.00%", CellRole::Output, "Expenses/rent"},
    {1, ",0m", CellRole::Output, "Net rent"},
    {1, "0.00%", CellRole::Output, "Net yield"},
    {1, "a", CellRole::Output, "Normal Expenses (1st Year)"},
    {1, "a", CellRole::Input, "", Name(NameSlot::LettingLabel)},
    {1, "a", CellRole::Input, "", Name(NameSlot::RentalExpenseFirst, 0)},
    {1, "a", CellRole::Input, "", Name(NameSlot::RentalExpenseFirst, 1)},
    {1, "a", CellRole::Input, "", Name(NameSlot::RentalExpenseFirst, 2)},
    {1, "a", CellRole::Input, "", Name(NameSlot::RentalExpenseFirst, 3)},
    {1, "a", CellRole::Input, "", Name(NameSlot::ServiceCostFirst, 0)},
    {1, "a", CellRole::Input, "", Name(NameSlot::ServiceCostFirst, 1)},
    {1, "a", CellRole::Input, "", Name(NameSlot::ServiceCostFirst, 2)},
    {1, "a", CellRole::Input, "", Name(NameSlot::RentalExpenseFirst, 4)},
}};

void ShowExpenses(DialogState& s, const AnalysisModel& m) {
  Money total = 0;
  for (int k = 0; k < kExpenseAmounts; ++k) total += Value(s, kAmounts + k);
  Value(s, kExpenseTotal) = total;
  const Money rent = Value(s, kAnnualRent);
  const Money potential = m.scalar(ScalarSlot::PotentialRent);
  Value(s, kExpensesToRent) = potential > 0 ? total * 100.0 / potential : NoValue;
  Value(s, kNetRent) = rent - total;
  const Money cost = m.scalar(ScalarSlot::Renovations) + m.scalar(ScalarSlot::PurchasePrice);
  Value(s, kNetYield) = cost > 0 ? Value(s, kNetRent) * 100.0 / cost : NoValue;
}

// The grid: the heading, then one line per item with its name beside its amount (the
// agent's commission first, which has no name of its own), the total under the
// amounts, the year's rent and the ratios.
constexpr int kFirstItemLine = 1;
constexpr int kTotalLine = kFirstItemLine + kExpenseAmounts;

constexpr auto kExpensePlacements = [] {
  std::array<CellPlacement, 1 + kExpenseAmounts + (kExpenseAmounts - 1) + 5> table{};
  std::size_t next = 0;
  table[next++] = {kExpenseCaption, 0, 0, 2};
  for (int k = 0; k < kExpenseAmounts; ++k) table[next++] = {kAmounts + k, kFirstItemLine + k, 1, 1};
  // Names 16-24 name the amounts 1-9.
  for (int k = 1; k < kExpenseAmounts; ++k) table[next++] = {kItemNames + k - 1, kFirstItemLine + k, 0, 1};
  for (int cell = kExpenseTotal; cell <= kNetYield; ++cell)
    table[next++] = {cell, kTotalLine + cell - kExpenseTotal, 1, 1};
  return table;
}();
static_assert(PlacesEachCellOnce(kExpensePlacements, kItemNames + kExpenseAmounts - 1));

void ExpenseLayout(DialogState& state, const DialogEnv& env) {
  AddRuns(state, kExpenseCells);
  state.PlaceCells(kExpensePlacements);
  // The commission has no name field of its own: its line is labelled with the
  // analysis's name for it.
  const std::string& commission = env.model.name(NameSlot::ManagementLabel);
  state.labels[At(kAmounts)] = commission.empty() ? "Agent's commission" : commission;
  if (env.model.isOn(OptionSlot::Nras)) state.cells[At(kExpenseCaption)].text = "NRAS Expenses (1st Year)";
  state.focus = kAmounts;
  state.help =
      "The rental expenses of the first year, item by item. The agent's commission is kept as a percentage "
      "of the rent, so that it follows the rent in later years.";
}

void ExpenseInit(DialogState& state, DialogEnv& env) {
  Value(state, kCommissionRate) = env.model.scalar(ScalarSlot::ManagementPct);
  ShowExpenses(state, env.model);
}

void ExpenseChange(DialogState& state, DialogEnv& env, int index) {
  const AnalysisModel& m = env.model;
  const Money rent = Value(state, kAnnualRent);
  if (index == kAmounts && rent > 0) {
    // The commission is a share of the rent collected; an NRAS property pays it on
    // the market rent, which the discount takes off.
    Percent rate = Value(state, kAmounts) * 100.0 / rent;
    const Percent discount = m.scalar(ScalarSlot::NrasDiscountPct);
    if (m.isOn(OptionSlot::Nras) && discount < 100.0) rate *= (100.0 - discount) / 100.0;
    Value(state, kCommissionRate) = rate;
  }
  ShowExpenses(state, m);
}

void ExpenseApply(DialogState& state, DialogEnv& env) {
  AnalysisModel& m = env.model;
  if (Value(state, kCommissionRate) >= kLowestCommissionRate)
    Put(state, m, ModelPlace::Of(ScalarSlot::ManagementPct), Value(state, kCommissionRate));
  const Money weekly = m.scalar(ScalarSlot::WeeklyRent);
  Put(state, m, ModelPlace::Of(ScalarSlot::LettingPct),
      weekly > kSmallestWeeklyRent ? m.scalar(ScalarSlot::LettingFees) * 100.0 / weekly : kDefaultLettingPct);
  // The case's block: the commission rate, the ten amounts and the letting percentage.
  const ScalarSlot block = m.isOn(OptionSlot::Nras) ? ScalarSlot::NrasManagementPct : ScalarSlot::MarketManagementPct;
  Put(state, m, ModelPlace::Of(block), m.scalar(ScalarSlot::ManagementPct));
  for (int k = 0; k < kExpenseAmounts; ++k)
    Put(state, m, ModelPlace::Of(block, 1 + k), m.scalar(kAmountSlots[At(k)]));
  Put(state, m, ModelPlace::Of(block, 1 + kExpenseAmounts), m.scalar(ScalarSlot::LettingPct));
  Put(state, m, ModelPlace::Of(InvRow::RentalExpenses, 0), Value(state, kExpensesToRent));
  Put(state, m, ModelPlace::Of(ScalarSlot::NetYield), Value(state, kNetYield));
  m.checkListTick(CheckListTick::RentalExpenses) = 1;
}

}  // namespace

const DialogDescription kDialogPropertyValue{3,           PropertyLayout, PropertyInit, PropertyChange,
                                             PropertyApply, nullptr,       true};
const DialogDescription kDialogRentalIncome{10, RentLayout, RentInit, RentChange, RentApply};
const DialogDescription kDialogRentalExpenses{13, ExpenseLayout, ExpenseInit, ExpenseChange, ExpenseApply};

}  // namespace vrx
