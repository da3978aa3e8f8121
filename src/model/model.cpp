#include "model/model.h"
#include "model/sheet_flags.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "model/messages.h"

namespace vrx {

namespace {

constexpr std::array<const char*, kRegionCount> kRegionNames = {"Qld", "NSW", "Vic", "SA", "WA",
                                                                "NT",  "Tas", "ACT", "NZ", "Other"};
constexpr std::array<const char*, kEntityCount> kEntityNames = {"Investor", "Super Fund", "Company",
                                                                "Household"};

bool IsEntityCode(int code) { return code >= 0 && code < kEntityCount; }

// The year-y rows of one person's block that follow from the inputs. Allowable
// deductions include the person's share of the existing portfolio's net deductions;
// the salary is what is left of the taxable income once the other incomes are
// taken off and the deductions added back.
void DeriveDependentRows(AnalysisModel& model, Person person, YearIndex y) {
  auto row = [&](IncomeRow r) -> double& { return model.income(r, person)[y]; };
  const ProjRow portfolioDeductions =
      person == Person::Investor ? ProjRow::PortfolioDeductionsInvestor : ProjRow::PortfolioDeductionsPartner;

  row(IncomeRow::AllowableDeductions) =
      row(IncomeRow::WorkExpenses) + row(IncomeRow::OtherDeductions) + model.proj(portfolioDeductions, y);
  row(IncomeRow::Salary) = row(IncomeRow::TaxableIncome) - row(IncomeRow::OtherIncome) -
                           row(IncomeRow::RentalIncome) + row(IncomeRow::AllowableDeductions);
  row(IncomeRow::AssessableIncome) =
      row(IncomeRow::Salary) + row(IncomeRow::RentalIncome) + row(IncomeRow::OtherIncome);
  row(IncomeRow::CashExpenses) = row(IncomeRow::WorkExpenses) + row(IncomeRow::OtherDeductions) +
                                 row(IncomeRow::PortfolioRentalExpenses) + row(IncomeRow::PortfolioInterest);
  row(IncomeRow::TotalNetIncome) =
      row(IncomeRow::AssessableIncome) + row(IncomeRow::NonTaxableIncome) - row(IncomeRow::CashExpenses);
  row(IncomeRow::PortfolioDeductibleInterest) =
      row(IncomeRow::AllowableDeductions) - row(IncomeRow::WorkExpenses) - row(IncomeRow::OtherDeductions) -
      row(IncomeRow::PortfolioNonCash) - row(IncomeRow::PortfolioRentalExpenses);
}

// Carries one person's year-y figures into year y + 1 by `factor`. Without an
// existing portfolio the whole block grows. With one, the portfolio's own figures
// (its rent, expenses, interest and non-cash deductions) are filled year by year by
// the portfolio collation and must stay; only the person's other inputs grow and the
// totals of year y + 1 are rebuilt around them.
void CarryIntoNextYear(AnalysisModel& model, Person person, YearIndex y, double factor, bool hasPortfolio) {
  if (!hasPortfolio) {
    for (int r = 0; r < kIncomeRowsPerPerson; ++r) {
      YearSeries& series = model.income(static_cast<IncomeRow>(r), person);
      series[y + 1] = series[y] * factor;
    }
    return;
  }

  static constexpr std::array kGrowingInputs = {IncomeRow::Salary,         IncomeRow::OtherIncome,
                                                IncomeRow::WorkExpenses,   IncomeRow::OtherDeductions,
                                                IncomeRow::NonTaxableIncome, IncomeRow::TaxOffsets};
  for (IncomeRow r : kGrowingInputs) {
    YearSeries& series = model.income(r, person);
    series[y + 1] = series[y] * factor;
  }

  const YearIndex next = y + 1;
  auto row = [&](IncomeRow r) -> double& { return model.income(r, person)[next]; };
  const ProjRow portfolioDeductions =
      person == Person::Investor ? ProjRow::PortfolioDeductionsInvestor : ProjRow::PortfolioDeductionsPartner;
  row(IncomeRow::AssessableIncome) =
      row(IncomeRow::Salary) + row(IncomeRow::RentalIncome) + row(IncomeRow::OtherIncome);
  row(IncomeRow::AllowableDeductions) =
      row(IncomeRow::WorkExpenses) + row(IncomeRow::OtherDeductions) + model.proj(portfolioDeductions, next);
  row(IncomeRow::TaxableIncome) = row(IncomeRow::AssessableIncome) - row(IncomeRow::AllowableDeductions);
  row(IncomeRow::CashExpenses) = row(IncomeRow::WorkExpenses) + row(IncomeRow::OtherDeductions) +
                                 row(IncomeRow::PortfolioRentalExpenses) + row(IncomeRow::PortfolioInterest);
  row(IncomeRow::TotalNetIncome) =
      row(IncomeRow::AssessableIncome) + row(IncomeRow::NonTaxableIncome) - row(IncomeRow::CashExpenses);
}

}  // namespace

const char* RegionName(Region r) {
  const int code = static_cast<int>(r);
  if (code < 0 || code >= kRegionCount) return "";
  return kRegionNames[static_cast<size_t>(code)];
}

const char* EntityName(Entity e) {
  const int code = static_cast<int>(e);
  if (!IsEntityCode(code)) return "";
  return kEntityNames[static_cast<size_t>(code)];
}

Entity AnalysisModel::entity() const {
  const int code = option(OptionSlot::EntityCode);
  return IsEntityCode(code) ? static_cast<Entity>(code) : Entity::Investor;
}

YearIndex AnalysisModel::columnYear(int column) const {
  column = std::clamp(column, 0, static_cast<int>(columnYears.size()) - 1);
  return std::clamp<YearIndex>(columnYears[static_cast<size_t>(column)], 0, kLastYear);
}

YearIndex AnalysisModel::horizon() const { return std::clamp<YearIndex>(horizonYear, 1, kLastYear); }

bool SetEntity(AnalysisModel& model, int code, MessageSink& messages) {
  if (!IsEntityCode(code)) {
    messages.show(MessageKind::Information, "Problem with entity");
    return false;
  }
  model.option(OptionSlot::EntityCode) = static_cast<int16_t>(code);
  // Only an individual investor has a partner; a fund, a company or a household
  // is one taxpayer.
  model.name(NameSlot::PartnerLabel) = static_cast<Entity>(code) == Entity::Investor ? "Partner" : "";
  return true;
}

CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void DeriveIncomeYear(AnalysisModel& model, YearIndex y) {
  if (y < 1 || y > kLastYear) return;
  DeriveDependentRows(model, Person::Investor, y);
  DeriveDependentRows(model, Person::Partner, y);

  // Years before the first indexed year keep what was entered for them; so does
  // every year when incomes are not indexed. Year 40 has no next year to carry into.
  const int firstIndexed = std::max<int>(1, model.option(OptionSlot::IncomesIndexFrom));
  if (model.isOn(OptionSlot::IncomesNotIndexed) || y < firstIndexed || y >= kLastYear) return;

  const double factor = 1.0 + model.proj(ProjRow::IncomeGrowth, y) / 100.0;
  const bool hasPortfolio = model.scalar(ScalarSlot::PortfolioCount) >= 0.5;
  CarryIntoNextYear(model, Person::Investor, y, factor, hasPortfolio);
  CarryIntoNextYear(model, Person::Partner, y, factor, hasPortfolio);
}

void DeriveIncomeRows(AnalysisModel& model) {
  for (YearIndex y = 1; y <= kLastYear; ++y) DeriveIncomeYear(model, y);
}

void SelectSheetFlag(AnalysisModel& model, OptionSlot sheet) {
  for (OptionSlot flag : {OptionSlot::SheetHomeLoan, OptionSlot::SheetInvestment, OptionSlot::SheetLinked,
                          OptionSlot::SheetWealthBuilder})
    model.option(flag) = 0;
  model.option(sheet) = 1;
  if (sheet != OptionSlot::SheetLinked) model.option(OptionSlot::LinkedToHomeLoan) = 0;
}

}  // namespace vrx
