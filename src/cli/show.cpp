#include "cli/show.h"

#include "input/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace vrx::cli {
namespace {

enum class CellKind { Blank, Year, Money, Rate };

struct SheetRow {
  InvRow row;
  std::string_view label;
  CellKind start;  // column 0: the purchase column, often a rate or headline input
  CellKind years;  // columns 1-5
};

// Rows 2-24 of the Investment Analysis. The headings (rows 11 and 15) show no
// figures; rows 16, 17 and 23 have labels that depend on the analysis and the
// settings and are replaced below.
constexpr std::array<SheetRow, 23> kRows{{
    {InvRow::EndOfYear, "End of year", CellKind::Year, CellKind::Year},
    {InvRow::PropertyValue, " Property value", CellKind::Money, CellKind::Money},
    {InvRow::PurchaseCosts, " Purchase costs", CellKind::Money, CellKind::Money},
    {InvRow::Investments, " Investments", CellKind::Money, CellKind::Money},
    {InvRow::LoanAmount, " Loan amount", CellKind::Money, CellKind::Money},
    {InvRow::Equity, " Equity", CellKind::Money, CellKind::Money},
    {InvRow::CapitalGrowth, " Capital growth rate", CellKind::Rate, CellKind::Rate},
    {InvRow::Cpi, " Inflation rate (CPI)", CellKind::Rate, CellKind::Rate},
    {InvRow::GrossRent, "Gross rent /wk /yr", CellKind::Money, CellKind::Money},
    {InvRow::CashDeductions, "Cash deductions", CellKind::Blank, CellKind::Blank},
    {InvRow::LoanInterest, " Loan interest", CellKind::Rate, CellKind::Money},
    {InvRow::RentalExpenses, " Rental expenses", CellKind::Rate, CellKind::Money},
    {InvRow::PreTaxCashFlow, "Pre-tax cash flow", CellKind::Money, CellKind::Money},
    {InvRow::NonCashDeductions, "Non-cash deductions", CellKind::Blank, CellKind::Blank},
    {InvRow::BuildingWriteOff, " Deprec.of building", CellKind::Rate, CellKind::Money},
    {InvRow::FittingsDepreciation, " Deprec.of fittings", CellKind::Money, CellKind::Money},
    {InvRow::LoanCosts, " Loan costs", CellKind::Money, CellKind::Money},
    {InvRow::TotalDeductions, "Total deductions", CellKind::Blank, CellKind::Money},
    {InvRow::TaxCredit, "Tax credit", CellKind::Rate, CellKind::Money},
    {InvRow::AfterTaxCashFlow, "After-tax cash flow", CellKind::Money, CellKind::Money},
    {InvRow::RateOfReturn, "Rate of return (IRR)", CellKind::Rate, CellKind::Blank},
    {InvRow::PreTaxEquivalent, " Your cost /(income) per week ", CellKind::Rate, CellKind::Money},
    {InvRow::HoldingCosts, " Holding costs", CellKind::Money, CellKind::Blank},
}};

/// The caption of the yearly cash summary in row 23.
std::string_view CashSummaryLabel(const AnalysisModel& model, const AppSettings& settings) {
  constexpr int kSuperannuationSet = 3;
  if (model.isOn(OptionSlot::AnnualSurplusDisplay) && model.option(OptionSlot::TaxScaleSet) == kSuperannuationSet) {
    return " Annual cash surplus ";
  }
  switch (settings.costPerWeek) {
    case 1: return " Your income /(cost) per week ";
    case 2: return " After-tax cash flow per week ";
    case 3: return " After-tax cash flow per month ";
    case 4: return " Annual cash surplus ";
    default: return " Your cost /(income) per week ";
  }
}

std::string_view RowLabel(const SheetRow& row, const AnalysisModel& model, const AppSettings& settings) {
  switch (row.row) {
    case InvRow::BuildingWriteOff:
      return model.country == Country::USA ? " Deprec.of property" : " Deprec.of building";
    case InvRow::FittingsDepreciation:
      return model.country == Country::Australia ? " Deprec.of fittings" : " Deprec.of chattels";
    case InvRow::PreTaxEquivalent:
      return CashSummaryLabel(model, settings);
    default:
      return row.label;
  }
}

/// The figure a cell shows: the row's value for the year, with the two rows whose
/// cells read elsewhere.
double CellValue(const AnalysisModel& model, InvRow row, int column, YearIndex year) {
  if (row == InvRow::HoldingCosts && column == 0) return model.scalar(ScalarSlot::HoldingCostsTotal);
  if (row == InvRow::CapitalGrowth && column > 0 && model.isOn(OptionSlot::ValueFromCapRate)) {
    return model.proj(ProjRow::CapitalisationRate, year);
  }
  return model.inv(row, year);
}

// The figure as the sheet shows it, through the one number formatter: plain years,
// whole amounts with every group of three digits separated, rates with two decimals.
std::string CellText(CellKind kind, double v, const AnalysisModel& model, const AppSettings& settings) {
  const double purchaseYear = model.inv(InvRow::EndOfYear, 0);
  switch (kind) {
    case CellKind::Year: return FormatWithCode("0", v, settings, purchaseYear);
    case CellKind::Money: return FormatWithCode(",0", v, settings, purchaseYear);
    case CellKind::Rate: return FormatWithCode("0.00%", v, settings, purchaseYear);
    case CellKind::Blank: break;
  }
  return {};
}

}  // namespace

void WriteInvestmentSheet(std::ostream& out, const AnalysisModel& model, const AppSettings& settings) {
  constexpr int kColumns = 6;
  constexpr std::size_t kValueWidth = 13;

  std::size_t labelWidth = 0;
  for (const SheetRow& row : kRows) labelWidth = std::max(labelWidth, RowLabel(row, model, settings).size());
  labelWidth += 1;

  out << "Investment Analysis\n";
  for (const SheetRow& row : kRows) {
    std::string line(RowLabel(row, model, settings));
    line.resize(labelWidth, ' ');
    for (int column = 0; column < kColumns; ++column) {
      const YearIndex year = model.columnYear(column);
      std::string text;
      // A display column set to year 0 (other than the purchase column) is blank.
      if (column == 0 || year != 0) {
        const CellKind kind = column == 0 ? row.start : row.years;
        text = CellText(kind, CellValue(model, row.row, column, year), model, settings);
      }
      // At least one space between columns, even for a figure wider than its column.
      line.append(text.size() < kValueWidth ? kValueWidth - text.size() : 1, ' ');
      line += text;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

}  // namespace vrx::cli
