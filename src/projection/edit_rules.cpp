// The edit rules of the sheets: after a typed value has been stored in its cell, they
// keep the dependent inputs consistent (a changed property or home value implies a
// growth rate, a headline rate fills every year, a rent typed for a year fixes the
// rents up to it) and then recalculate the analysis.
#include "projection/projection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "model/series.h"
#include "projection/depreciation.h"
#include "projection/loans.h"
#include "projection/sheet_rows.h"
#include "projection/steps.h"

namespace vrx {
namespace {

enum class Sheet { InvestmentAnalysis, LinkedLoans };

constexpr int kRightMostColumn = kColumnYearCount - 1;

// A growth or inflation rate below -100 % would make values negative.
constexpr Percent kLowestRate = -100.0;
// A capitalisation rate must stay positive: the property value is divided by it.
constexpr Percent kLowestCapitalisationRate = 1e-5;
// A property or home value at or below this is treated as none: no growth rate can be
// taken from it (the projection uses the same threshold for the capitalisation rates).
constexpr Money kSmallestPropertyValue = 1e-4;

// The year-1 expense items as amounts, in the order a smaller total cuts them: the
// agent's fees go first, "Other expenses" last.
constexpr std::array<ScalarSlot, 10> kExpenseItemsInCutOrder = {
    ScalarSlot::ManagementFee,
    ScalarSlot::LettingFees,
    ScalarSlot::RatesExpense,
    ScalarSlot::InsuranceExpense,
    ScalarSlot::MaintenanceExpense,
    ScalarSlot::BodyCorporateExpense,
    ScalarSlot::CleaningExpense,
    ScalarSlot::PestControlExpense,
    ScalarSlot::MowingExpense,
    ScalarSlot::OtherExpense,
};

void Tick(AnalysisModel& model, CheckListTick tick) { model.checkListTick(tick) = 1; }

// Edit rules always follow a user action, so their refusals are always shown.
void Inform(const Context& context, const char* text) { context.messages.show(MessageKind::Information, text); }

/// The growth rate (%) that takes `previous` to `value` once the capital improvements
/// of the year are set aside: ((value - improvements) / previous - 1) * 100. None when
/// there is no previous value to grow from.
std::optional<Percent> ImpliedGrowth(Money value, Money improvements, Money previous) {
  if (!(previous > kSmallestPropertyValue)) return std::nullopt;
  const Percent rate = ((value - improvements) / previous - 1.0) * 100.0;
  if (!std::isfinite(rate)) return std::nullopt;
  return rate;
}

/// The potential rent from a collected rent: rent * 100 / (100 - vacancy %). With a
/// vacancy of 100 % nothing is collected and the rent is taken as it is, as the rent
/// projection does.
Money GrossUpForVacancy(Money collected, Percent vacancy) {
  const double remaining = 100.0 - vacancy;
  if (std::fabs(remaining) < 1e-9) return collected;
  return collected * 100.0 / remaining;
}

// Sheet row 2 (the years). Column 0 holds the purchase year, which is rounded to a
// whole year. In another column the view has already turned the entry into the year
// the column shows (0, an empty column, when it names none of 1..40: the view's
// conversion is the only one); the right-most column's year is the horizon of the
// analysis and must stay a year of 1..40.
void ApplyYearRowEdit(AnalysisModel& model, const Context& context, int column) {
  if (column == kRightMostColumn) {
    const YearIndex chosen = model.columnYear(column);
    if (chosen == 0) {
      Inform(context, "Projections limited (1 - 40 yrs)");
      const YearIndex kept = model.horizon();
      model.columnYears[column] = static_cast<int16_t>(kept);
      model.horizonYear = static_cast<int16_t>(kept);
    } else {
      model.horizonYear = static_cast<int16_t>(chosen);
    }
  }
  YearSeries& years = model.inv(InvRow::EndOfYear);
  years[0] = nearest(years[0]);
  // The building year is never later than the purchase year (0 still means the
  // building dates from the purchase).
  double& buildingYear = model.scalar(ScalarSlot::BuildingYear);
  buildingYear = nearest(std::min(buildingYear, years[0]));
}

// Sheet row 3 (property value): the price in column 0, otherwise the value at the end
// of a year, which is kept by the growth rate it implies.
void ApplyPropertyValueEdit(AnalysisModel& model, int column, YearIndex year) {
  Tick(model, CheckListTick::PropertyValue);
  if (column == 0) {
    ApplyPriceChange(model);
    return;
  }
  const YearSeries& value = model.inv(InvRow::PropertyValue);
  YearSeries& growth = model.inv(InvRow::CapitalGrowth);
  // With no value at the start of the year there is no rate to take; the year keeps
  // the rate it had.
  if (const auto rate = ImpliedGrowth(value[year], model.inv(InvRow::HoldingCosts, year), value[year - 1])) {
    growth[year] = *rate;
  }
  AverageRate(growth, model.horizon());
}

// Sheet row 8 while the property value follows the growth rate.
void ApplyGrowthRateEdit(AnalysisModel& model, const Context& context, int column, YearIndex year) {
  YearSeries& growth = model.inv(InvRow::CapitalGrowth);
  if (!(growth[year] >= kLowestRate)) {
    Inform(context, "Rate too low//");
    growth[year] = kLowestRate;
  }
  if (column == 0) {
    std::fill(growth.begin() + 1, growth.end(), growth[0]);
  } else {
    AverageRate(growth, model.horizon());
  }
}

// Sheet row 8 while the property value follows the capitalisation rate (net yield):
// the value at the start of a year is the year's net rent capitalised at its rate.
void ApplyCapitalisationRateEdit(AnalysisModel& model, const Context& context, int column, YearIndex year) {
  YearSeries& capRate = model.proj(ProjRow::CapitalisationRate);
  YearSeries& value = model.inv(InvRow::PropertyValue);
  YearSeries& growth = model.inv(InvRow::CapitalGrowth);
  const YearSeries& improvements = model.inv(InvRow::HoldingCosts);
  const auto netRent = [&model](YearIndex y) {
    return model.inv(InvRow::GrossRent, y) - model.inv(InvRow::RentalExpenses, y);
  };

  if (!(capRate[year] > kLowestCapitalisationRate)) {
    // The entry is refused and the rate it replaced is put back; the values stay.
    Inform(context, "Rate too low//");
    if (column == 0) {
      AverageRate(capRate, model.horizon());
    } else {
      const Money start = value[year - 1];
      capRate[year] = start > kSmallestPropertyValue ? netRent(year) * 100.0 / start : NoValue;
    }
    return;
  }

  if (column == 0) {
    std::fill(capRate.begin() + 1, capRate.end(), capRate[0]);
    const Percent rate = capRate[1];
    for (YearIndex k = 0; k < kLastYear; ++k) value[k] = netRent(k + 1) * 100.0 / rate;
    for (YearIndex k = 1; k < kLastYear; ++k) {
      if (const auto g = ImpliedGrowth(value[k], improvements[k], value[k - 1])) growth[k] = *g;
    }
    // Year 40 would need the net rent of a year 41 that the model does not hold. At a
    // constant capitalisation rate the value grows with the net rent, so year 40 grows
    // at the rate of year 39, which is the latest net-rent growth the model has and
    // carries the expense inflation as well as the rent growth.
    growth[kLastYear] = growth[kLastYear - 1];
    value[kLastYear] = value[kLastYear - 1] * (1.0 + growth[kLastYear] / 100.0) + improvements[kLastYear];
    ApplyPriceChange(model);
    return;
  }

  value[year - 1] = netRent(year) * 100.0 / capRate[year];
  if (year == 1) {
    ApplyPriceChange(model);
    return;
  }
  if (const auto g = ImpliedGrowth(value[year - 1], improvements[year - 1], value[year - 2])) {
    growth[year - 1] = *g;
  }
  AverageRate(growth, model.horizon());
}

// Sheet row 9 (CPI).
void ApplyCpiEdit(AnalysisModel& model, const Context& context, int column, YearIndex year) {
  YearSeries& cpi = model.inv(InvRow::Cpi);
  if (!(cpi[year] >= kLowestRate)) {
    Inform(context, "Rate too low");
    cpi[year] = kLowestRate;
  }
  if (column == 0) std::fill(cpi.begin() + 1, cpi.end(), cpi[0]);
}

// Sheet row 12: the headline interest rate is the rate of both loans in every year.
void ApplyInterestEdit(AnalysisModel& model, int column) {
  if (column == 0) {
    const Percent rate = model.inv(InvRow::LoanInterest, 0);
    model.inv(InvRow::LoanARate).fill(rate);
    model.inv(InvRow::LoanBRate).fill(rate);
  }
  Tick(model, CheckListTick::InterestRate);
  Tick(model, CheckListTick::LoanRepayments);
}

// Sheet row 13: a total typed for a year fixes the expenses up to that year.
void ApplyRentalExpensesEdit(AnalysisModel& model, int column, YearIndex year) {
  if (column == 0) return;
  int16_t& indexFrom = model.option(OptionSlot::ExpensesIndexFrom);
  indexFrom = static_cast<int16_t>(std::max<int>(indexFrom, year));
  if (year == 1) SpreadYear1Expenses(model);
}

// Sheet row 20, column 0: the taxable income (tax from the scales) or the marginal
// tax rate in percent (flat-rate mode).
void ApplyTaxEdit(AnalysisModel& model, int column) {
  if (column != 0) return;
  const double typed = model.inv(InvRow::TaxCredit, 0);
  if (model.taxMode() == TaxMode::FlatRate) {
    model.scalar(ScalarSlot::FlatTaxRate) = typed / 100.0;
    return;
  }
  // A sole owner's taxable income is the typed one (when the partner owns it all, the
  // investor's row carries the same figure); joint owners typed their combined income,
  // of which the investor has what the partner's income does not cover.
  const Percent share = model.scalar(ScalarSlot::OwnershipShare);
  double& investor = model.income(IncomeRow::TaxableIncome, Person::Investor)[1];
  double& partner = model.income(IncomeRow::TaxableIncome, Person::Partner)[1];
  if (share > 99.99) {
    investor = typed;
  } else if (share < 0.01) {
    partner = typed;
    investor = typed;
  } else {
    investor = typed - partner;
  }
}

bool SharedWithLinkedSheet(InvRow row) {
  switch (row) {
    case InvRow::EndOfYear:
    case InvRow::PropertyValue:
    case InvRow::Investments:
    case InvRow::GrossRent:
    case InvRow::LoanInterest:
    case InvRow::RentalExpenses:
    case InvRow::BuildingWriteOff:
    case InvRow::FittingsDepreciation:
    case InvRow::TaxCredit:
      return true;
    default:
      return false;
  }
}

void ApplyEditRule(AnalysisModel& model, const Context& context, Sheet sheet, int sheetRow, int column) {
  if (column < 0 || column >= kColumnYearCount) return;
  const auto row = static_cast<InvRow>(sheetRow);
  if (row == InvRow::EndOfYear) {
    ApplyYearRowEdit(model, context, column);
    return;
  }
  const YearIndex year = model.columnYear(column);
  if (column > 0 && year == 0) return;  // an empty column holds nothing to adjust

  if (sheet == Sheet::LinkedLoans) {
    if (sheetRow == static_cast<int>(LinkedSheetRow::HomeLoanRate)) {
      YearSeries& homeRate = model.proj(ProjRow::HomeLoanRate);
      if (column == 0) std::fill(homeRate.begin() + 1, homeRate.end(), homeRate[0]);
      return;
    }
    if (!SharedWithLinkedSheet(row)) return;
  }

  switch (row) {
    case InvRow::PropertyValue:
      ApplyPropertyValueEdit(model, column, year);
      break;
    case InvRow::Investments:
      AllocateOutlay(model, Interactive::Yes, context.messages);
      Tick(model, CheckListTick::LoanAmount);
      Tick(model, CheckListTick::CashInvested);
      Tick(model, CheckListTick::AmountRequired);
      break;
    case InvRow::CapitalGrowth:
      if (model.isOn(OptionSlot::ValueFromCapRate)) {
        ApplyCapitalisationRateEdit(model, context, column, year);
      } else {
        ApplyGrowthRateEdit(model, context, column, year);
      }
      break;
    case InvRow::Cpi:
      ApplyCpiEdit(model, context, column, year);
      break;
    case InvRow::GrossRent:
      ApplyRentEdit(model, column);
      break;
    case InvRow::LoanInterest:
      ApplyInterestEdit(model, column);
      break;
    case InvRow::RentalExpenses:
      ApplyRentalExpensesEdit(model, column, year);
      break;
    case InvRow::FittingsDepreciation:
      // A figure typed for a year is the depreciation the user claims; the fittings
      // schedule follows it from now on.
      if (column != 0) {
        ReadFittingsFromRow(model, context.settings, context.messages);
        Tick(model, CheckListTick::FittingsDepreciation);
      }
      break;
    case InvRow::TaxCredit:
      ApplyTaxEdit(model, column);
      break;
    default:
      break;
  }
}

void RecalculateAfterEdit(AnalysisModel& model, const Context& context) {
  Context afterEdit = context;
  afterEdit.interactive = Interactive::Yes;
  RecalculateAndShow(model, afterEdit);
}

// The management fee of each block on the market rent of year 1, and its letting fees
// as its letting percentage of one week's potential rent.
void RefreshBlockFees(AnalysisModel& model) {
  const Money marketRent = model.proj(ProjRow::MarketRent, 1);
  model.scalar(ScalarSlot::NrasManagementFee) = model.scalar(ScalarSlot::NrasManagementPct) * marketRent / 100.0;
  model.scalar(ScalarSlot::MarketManagementFee) = model.scalar(ScalarSlot::MarketManagementPct) * marketRent / 100.0;
  model.scalar(ScalarSlot::NrasLettingFees) =
      model.scalar(ScalarSlot::NrasPotentialRent) / kWeeksPerYear * model.scalar(ScalarSlot::NrasLettingPct) / 100.0;
  model.scalar(ScalarSlot::MarketLettingFees) = model.scalar(ScalarSlot::MarketPotentialRent) / kWeeksPerYear *
                                                model.scalar(ScalarSlot::MarketLettingPct) / 100.0;
}

}  // namespace

void ApplyInvestmentEditRule(AnalysisModel& model, const Context& context, int sheetRow, int column) {
  ApplyEditRule(model, context, Sheet::InvestmentAnalysis, sheetRow, column);
}

void OnInvestmentCellChanged(AnalysisModel& model, const Context& context, int sheetRow, int column) {
  ApplyInvestmentEditRule(model, context, sheetRow, column);
  RecalculateAfterEdit(model, context);
}

void OnLinkedCellChanged(AnalysisModel& model, const Context& context, int sheetRow, int column) {
  ApplyEditRule(model, context, Sheet::LinkedLoans, sheetRow, column);
  RecalculateAfterEdit(model, context);
}

namespace {

// Sheet row 3 of the Home Loan Analysis sheet in a year Y > 0: the value typed for
// the end of year Y is kept by the two growth rates around it, the rate of year Y
// (from the value of the year before) and the rate of year Y + 1 (to the value of the
// year after, which so stays as it was). Year 40 has no year after it. A rate that
// would divide by no value (a value of 0 typed, or of the year before) is left as it
// was, as for the property value.
void ApplyHomeValueEdit(AnalysisModel& model, YearIndex year) {
  const YearSeries& value = model.proj(ProjRow::HomeValue);
  YearSeries& growth = model.proj(ProjRow::HomeGrowth);
  if (const auto rate = ImpliedGrowth(value[year], 0.0, value[year - 1])) growth[year] = *rate;
  if (year < kLastYear) {
    if (const auto rate = ImpliedGrowth(value[year + 1], 0.0, value[year])) growth[year + 1] = *rate;
  }
  AverageRate(growth, model.horizon());
}

// Sheet row 4: the home's growth rate. The headline (column 0) is the rate of every
// year, and the home-loan rate's headline fills its years with it; a rate typed for a
// year re-averages both headlines over the horizon.
void ApplyHomeGrowthEdit(AnalysisModel& model, const Context& context, int column, YearIndex year) {
  YearSeries& growth = model.proj(ProjRow::HomeGrowth);
  YearSeries& loanRate = model.proj(ProjRow::HomeLoanRate);
  if (!(growth[year] >= kLowestRate)) {
    Inform(context, "Rate too low//");
    growth[year] = kLowestRate;
  }
  if (column == 0) {
    std::fill(growth.begin() + 1, growth.end(), growth[0]);
    std::fill(loanRate.begin() + 1, loanRate.end(), loanRate[0]);
  } else {
    AverageRate(growth, model.horizon());
    AverageRate(loanRate, model.horizon());
  }
}

// Sheet row 17: the home-loan rate. The headline is the rate of every year; a rate
// typed for a year re-averages the headline over the horizon.
void ApplyHomeLoanRateEdit(AnalysisModel& model, int column) {
  YearSeries& loanRate = model.proj(ProjRow::HomeLoanRate);
  if (column == 0) {
    std::fill(loanRate.begin() + 1, loanRate.end(), loanRate[0]);
  } else {
    AverageRate(loanRate, model.horizon());
  }
}

void ApplyHomeLoanEditRule(AnalysisModel& model, const Context& context, int sheetRow, int column) {
  if (column < 0 || column >= kColumnYearCount) return;
  const auto row = static_cast<HomeLoanSheetRow>(sheetRow);
  if (row == HomeLoanSheetRow::Years) {
    ApplyYearRowEdit(model, context, column);
    return;
  }
  const YearIndex year = model.columnYear(column);
  if (column > 0 && year == 0) return;  // an empty column holds nothing to adjust

  switch (row) {
    case HomeLoanSheetRow::HomeValue:
      // The value at the start is the home loan's own input, which the view stored.
      if (column > 0) ApplyHomeValueEdit(model, year);
      return;
    case HomeLoanSheetRow::GrowthRate:
      ApplyHomeGrowthEdit(model, context, column, year);
      break;
    case HomeLoanSheetRow::InterestRates:
      ApplyHomeLoanRateEdit(model, column);
      break;
    default:
      return;  // the repayments and redraws have no rule of their own
  }
  // The home loan's rate is the headline of its rate row.
  model.homeLoan(HomeLoanSlot::HomeLoanRate) = model.proj(ProjRow::HomeLoanRate, 0);
}

}  // namespace

void OnHomeLoanCellChanged(AnalysisModel& model, const Context& context, int sheetRow, int column) {
  ApplyHomeLoanEditRule(model, context, sheetRow, column);
  RecalculateAfterEdit(model, context);
}

namespace {

// A headline rate of the Wealth Builder sheet: the row it lives in and the option
// that makes it follow the CPI (none for the two growth rates).
struct WealthRate {
  WealthSheetRow sheetRow;
  YearSeries& (*row)(AnalysisModel&);
  std::optional<OptionSlot> followsCpi;
};

const WealthRate kWealthRates[] = {
    {WealthSheetRow::HomeValue, [](AnalysisModel& m) -> YearSeries& { return m.proj(ProjRow::HomeGrowth); },
     std::nullopt},
    {WealthSheetRow::PropertyValue, [](AnalysisModel& m) -> YearSeries& { return m.inv(InvRow::CapitalGrowth); },
     std::nullopt},
    {WealthSheetRow::RentalIncome, [](AnalysisModel& m) -> YearSeries& { return m.proj(ProjRow::RentGrowth); },
     OptionSlot::RentGrowthFollowsCpi},
    {WealthSheetRow::OtherIncome, [](AnalysisModel& m) -> YearSeries& { return m.proj(ProjRow::IncomeGrowth); },
     OptionSlot::IncomeGrowthFollowsCpi},
    {WealthSheetRow::RentalExpenses,
     [](AnalysisModel& m) -> YearSeries& { return m.proj(ProjRow::RentalExpenseInflation); },
     OptionSlot::ExpenseInflationFollowsCpi},
    {WealthSheetRow::LivingExpenses,
     [](AnalysisModel& m) -> YearSeries& { return m.proj(ProjRow::LivingExpenseInflation); },
     OptionSlot::LivingInflationFollowsCpi},
};

const WealthRate* FindWealthRate(int sheetRow) {
  for (const WealthRate& rate : kWealthRates)
    if (static_cast<int>(rate.sheetRow) == sheetRow) return &rate;
  return nullptr;
}

// The properties held in year Y: never fewer than the existing portfolio held the
// year before; the purchases of the year follow as the increase over the year before.
void ApplyPropertiesHeldEdit(AnalysisModel& model, YearIndex year) {
  YearSeries& held = model.proj(ProjRow::WbPropertiesHeld);
  held[year] = std::max(model.proj(ProjRow::PortfolioPropertiesHeld, year - 1), nearest(held[year]));
  const double bought = std::max(0.0, nearest(held[year] - held[year - 1]));
  model.proj(ProjRow::WbPropertiesBought, year) = bought;
  if (year == 1) model.scalar(ScalarSlot::WbInitialProperties) = bought;
}

// The cash at the start must at least pay the cash outlays of the properties bought
// at the start and the existing portfolio's cash; the rest is the extra cash.
void ApplyStartingCashEdit(AnalysisModel& model, const Context& context) {
  const double outlays = model.inv(InvRow::NonCashDeductions, 0) * model.scalar(ScalarSlot::WbInitialProperties);
  const double least = outlays + model.proj(ProjRow::PortfolioCash, 0);
  double& cash = model.proj(ProjRow::WbCashSavings, 0);
  if (!(cash >= least)) {
    Inform(context, "Must allow for specified cash investments");
    cash = least;
  }
  model.scalar(ScalarSlot::WbStartingCash) = cash - model.proj(ProjRow::PortfolioCash, 0) - outlays;
}

}  // namespace

double* WealthInputCell(AnalysisModel& model, int sheetRow, int column) {
  if (column < 0 || column >= kColumnYearCount) return nullptr;
  const YearIndex year = model.columnYear(column);
  if (sheetRow == static_cast<int>(WealthSheetRow::Years))
    return column == 0 ? &model.inv(InvRow::EndOfYear, 0) : nullptr;
  if (column == 0) {
    if (const WealthRate* rate = FindWealthRate(sheetRow)) return &rate->row(model)[0];
    if (sheetRow == static_cast<int>(WealthSheetRow::CashSavings)) return &model.proj(ProjRow::WbCashSavings, 0);
    return nullptr;
  }
  if (sheetRow == static_cast<int>(WealthSheetRow::PropertiesHeld) && year > 0)
    return &model.proj(ProjRow::WbPropertiesHeld, year);
  return nullptr;
}

void OnWealthCellChanged(AnalysisModel& model, const Context& context, int sheetRow, int column) {
  if (column >= 0 && column < kColumnYearCount) {
    const YearIndex year = model.columnYear(column);
    if (sheetRow == static_cast<int>(WealthSheetRow::Years)) {
      ApplyYearRowEdit(model, context, column);
    } else if (column == 0 && sheetRow == static_cast<int>(WealthSheetRow::CashSavings)) {
      ApplyStartingCashEdit(model, context);
    } else if (column == 0) {
      if (const WealthRate* rate = FindWealthRate(sheetRow)) {
        YearSeries& row = rate->row(model);
        if (!(row[0] >= kLowestRate)) {
          Inform(context, "Rate too low");
          row[0] = kLowestRate;
        }
        std::fill(row.begin() + 1, row.end(), row[0]);
        if (rate->followsCpi) model.option(*rate->followsCpi) = 0;
      }
    } else if (sheetRow == static_cast<int>(WealthSheetRow::PropertiesHeld) && year > 0) {
      ApplyPropertiesHeldEdit(model, year);
    }
  }
  // Edits of this sheet recalculate silently.
  Context silent = context;
  silent.interactive = Interactive::No;
  RecalculateAndShow(model, silent);
}

void ApplyRentEdit(AnalysisModel& model, int column) {
  YearSeries& rent = model.inv(InvRow::GrossRent);
  double& potential = model.scalar(ScalarSlot::PotentialRent);
  const Percent vacancy = model.scalar(ScalarSlot::Vacancy);
  const Percent discount = model.scalar(ScalarSlot::NrasDiscountPct);
  const bool nras = model.isOn(OptionSlot::Nras);

  if (column == 0) {
    // The headline rent: per week, month or year, or a gross yield on the price.
    if (model.isOn(OptionSlot::RentPercentOfValue)) {
      rent[1] = rent[0] * model.inv(InvRow::PropertyValue, 0) / 100.0;
      potential = GrossUpForVacancy(rent[1], vacancy);
    } else if (model.isOn(OptionSlot::RentPerMonth)) {
      potential = rent[0] * kMonthsPerYear;
    } else if (model.isOn(OptionSlot::RentPerYear)) {
      potential = rent[0];
    } else {
      potential = rent[0] * kWeeksPerYear;
    }
    // A new headline restarts the indexing of every year from year 1.
    model.option(OptionSlot::RentsNotIndexed) = 0;
    model.option(OptionSlot::RentIndexFrom) = 1;
  } else {
    const YearIndex year = model.columnYear(column);
    if (year < 1) return;
    int16_t& indexFrom = model.option(OptionSlot::RentIndexFrom);
    indexFrom = static_cast<int16_t>(std::max<int>(indexFrom, year));
    if (year == 1) {
      potential = GrossUpForVacancy(rent[1], vacancy);
      model.option(OptionSlot::RentEnteredForYear1) = 0;
    }
    // The typed rent is kept in the case's own rent row; the other case's rent of the
    // year differs by the NRAS discount while the incentive years last.
    const bool discounted = static_cast<double>(year) <= model.scalar(ScalarSlot::NrasYearsLeft);
    if (nras) {
      model.proj(ProjRow::NrasRent, year) = rent[year];
      model.proj(ProjRow::MarketRent, year) =
          (discounted && discount < 100.0) ? rent[year] / (1.0 - discount / 100.0) : rent[year];
    } else {
      model.proj(ProjRow::MarketRent, year) = rent[year];
      model.proj(ProjRow::NrasRent, year) = discounted ? (1.0 - discount / 100.0) * rent[year] : rent[year];
    }
  }

  if (nras) {
    model.scalar(ScalarSlot::NrasPotentialRent) = potential;
    // At a 100 % discount no market rent follows from the NRAS rent; it keeps its value.
    if (discount < 100.0) model.scalar(ScalarSlot::MarketPotentialRent) = potential / (1.0 - discount / 100.0);
  } else {
    model.scalar(ScalarSlot::NrasPotentialRent) = (1.0 - discount / 100.0) * potential;
    model.scalar(ScalarSlot::MarketPotentialRent) = potential;
  }
  Tick(model, CheckListTick::RentalIncome);
}

void SpreadYear1Expenses(AnalysisModel& model) {
  YearSeries& expenses = model.inv(InvRow::RentalExpenses);
  // The part that is not indexed (one-off expenses) cannot exceed the total.
  double& fixedPart = model.inv(InvRow::CashDeductions, 1);
  fixedPart = std::min(fixedPart, expenses[1]);

  RefreshBlockFees(model);
  model.scalar(ScalarSlot::LettingFees) =
      model.scalar(ScalarSlot::PotentialRent) * model.scalar(ScalarSlot::LettingPct) / (kWeeksPerYear * 100.0);
  model.scalar(ScalarSlot::ManagementFee) =
      model.proj(ProjRow::MarketRent, 1) * model.scalar(ScalarSlot::ManagementPct) / 100.0;

  const Money budget = expenses[1] - fixedPart;
  Money items = 0.0;
  for (ScalarSlot slot : kExpenseItemsInCutOrder) items += model.scalar(slot);
  if (budget > items) {
    // Nothing tells which item grew: the difference is an other expense.
    model.scalar(ScalarSlot::OtherExpense) += budget - items;
  } else {
    Money left = budget;
    for (ScalarSlot slot : kExpenseItemsInCutOrder) {
      double& item = model.scalar(slot);
      item = std::min(item, left);
      left -= item;
    }
  }

  const Money collectedRent = model.inv(InvRow::GrossRent, 1);
  if (collectedRent > 0.0) {
    model.scalar(ScalarSlot::ManagementPct) = model.scalar(ScalarSlot::ManagementFee) * 100.0 / collectedRent;
  }
  const Money weeklyRent = model.scalar(ScalarSlot::WeeklyRent);
  if (weeklyRent > 0.0) {
    model.scalar(ScalarSlot::LettingPct) = model.scalar(ScalarSlot::LettingFees) * 100.0 / weeklyRent;
  }
  const Money potential = model.scalar(ScalarSlot::PotentialRent);
  expenses[0] = potential > 0.0 ? expenses[1] * 100.0 / potential : NoValue;

  const ScalarSlot block =
      model.isOn(OptionSlot::Nras) ? ScalarSlot::NrasManagementPct : ScalarSlot::MarketManagementPct;
  for (int i = 0; i < static_cast<int>(steps::kBlockWorkingSlots.size()); ++i) {
    model.scalar(block, i) = model.scalar(steps::kBlockWorkingSlots[i]);
  }
}

}  // namespace vrx
