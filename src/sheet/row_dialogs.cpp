/*
 * Chooses which input dialog a click on a sheet cell opens, given the shown sheet, the model, the
 * row and the column. RowDialog first keeps only the title cell and rows kFirstSheetRow to
 * kLastSheetRow, then hands the click to one mapper per sheet. The Linked mapper falls back to the
 * Investment mapper for the rows the two sheets share. A mapper returns a named dialog number,
 * kNoDialog, or the row number itself, which names the dialog with that number. Only the
 * Investment and Linked mappers read the model or the column.
 */
#include "sheet/row_dialogs.h"

#include <cstdint>

#include "projection/sheet_rows.h"
#include "sheet/sheet.h"

namespace vrx {
namespace {

// The input dialogs the sheets open, by variable number.
enum Dialog : int {
  // These values are dialog numbers, returned unchanged to RowDialog's caller.
  kPropertyGrowthDialog = 8,
  kTaxBenefitsDialog = 30,
  kAnnualRentDialog = 53,
  kAnnualExpensesDialog = 54,
  kAnnualInvestmentsDialog = 55,
  kAnnualInterestDialog = 56,
  kRefinanceCostsDialog = 58,
  kHomeRepaymentsDialog = 60,
  kHomeValueGrowthDialog = 61,
  kHomeInterestRatesDialog = 62,
  kHomeLvrDialog = 63,
  kTotalLvrDialog = 64,
  kLinkedAfterTaxDialog = 65,
  kHomeEquityDialog = 66,
  kInvestmentLoanBalanceDialog = 69,
  kInvestmentSurplusDialog = 76,
  kLinkedNetCostDialog = 77,
  kHomeLoanBalanceDialog = 78,
  kLinkedHomeLoanBalanceDialog = 79,
  kCashSavingsDialog = 80,
  kWbCashFlowDialog = 81,
  kWbEquityDialog = 82,
  kLenderRatioDialog = 83,
  kWbLvrDialog = 84,
  kWbTotalValueDialog = 87,
  kLivingExpensesDialog = 88,
  kWbTotalLoansDialog = 90,
  kCreditLinePaymentsDialog = 91,
  kWbNetWorthDialog = 93,
  kHomeNetCostDialog = 96,
  kOtherIncomeDialog = 98,
  kWbPropertiesDialog = 100,
  kHomeLoanDetailsDialog = 111,
  kLinkOptionsDialog = 113,
  kWbLoanPaymentsDialog = 137,
  kWbRentalExpensesDialog = 139,
  kWbRentalIncomeDialog = 140,
  kWbTaxPaymentsDialog = 147,
  kWbOptionsDialog = 148,
};

int InvestmentDialog(const AnalysisModel& model, int row, int column) {
  // Rows 11 and 15 are headings with no dialog; every other row opens the dialog of
  // its own number, and a few rows open a by-year dialog from the year columns.
  const auto r = static_cast<InvRow>(row);
  // This check comes before the column test, so these two rows open nothing in any column.
  if (r == InvRow::CashDeductions || r == InvRow::NonCashDeductions) return kNoDialog;
  // Only positive columns reach the by-year choices; column 0 and below go straight to the row's
  // own number.
  if (column > 0) {
    switch (r) {
      case InvRow::Investments:
        // The model's option picks the dialog: with InvestmentCreditLine on, a click in column 3
        // of Investments opens kCreditLinePaymentsDialog, and with it off,
        // kAnnualInvestmentsDialog.
        return model.isOn(OptionSlot::InvestmentCreditLine) ? kCreditLinePaymentsDialog : kAnnualInvestmentsDialog;
      case InvRow::LoanAmount: return kInvestmentLoanBalanceDialog;
      case InvRow::GrossRent: return kAnnualRentDialog;
      case InvRow::LoanInterest: return kAnnualInterestDialog;
      case InvRow::RentalExpenses: return kAnnualExpensesDialog;
      case InvRow::TaxCredit:
        // Only tax modes numbered above FlatRate open kTaxBenefitsDialog; for any other mode the
        // break falls through to the row's own number.
        if (model.option(OptionSlot::TaxMode) > static_cast<int16_t>(TaxMode::FlatRate)) return kTaxBenefitsDialog;
        break;
      default: break;
    }
  }
  return row;
}

int LinkedDialog(const AnalysisModel& model, int row, int column) {
  // A row not named here leaves the switch without returning.
  switch (static_cast<LinkedSheetRow>(row)) {
    case LinkedSheetRow::InvestmentSurplus: return kInvestmentSurplusDialog;
    case LinkedSheetRow::HomeValue: return kHomeValueGrowthDialog;
    case LinkedSheetRow::RefinanceCosts: return kRefinanceCostsDialog;
    case LinkedSheetRow::TotalRepayments:
    case LinkedSheetRow::TotalRedraws: return kHomeRepaymentsDialog;
    case LinkedSheetRow::HomeLoanRate: return kHomeInterestRatesDialog;
    case LinkedSheetRow::HomeLoanBalance: return kLinkedHomeLoanBalanceDialog;
    case LinkedSheetRow::AfterTaxCashFlow: return kLinkedAfterTaxDialog;
    case LinkedSheetRow::TotalLvr: return kTotalLvrDialog;
    case LinkedSheetRow::NetCost: return kLinkedNetCostDialog;
  }
  // The title cell opens link options, so the Investment mapper is never reached for it.
  if (row == kSheetTitleCell) return kLinkOptionsDialog;
  // The rows shared with the Investment Analysis sheet open the same dialogs.
  return InvestmentDialog(model, row, column);
}

// The column plays no part here, and rows not named, including the title cell, open nothing.
int HomeLoanDialog(int row) {
  switch (static_cast<HomeLoanSheetRow>(row)) {
    // The Years row opens the dialog numbered like the row itself.
    case HomeLoanSheetRow::Years: return row;
    case HomeLoanSheetRow::HomeValue:
    case HomeLoanSheetRow::GrowthRate: return kHomeValueGrowthDialog;
    case HomeLoanSheetRow::HomeEquity: return kHomeEquityDialog;
    case HomeLoanSheetRow::AmountOwing: return kHomeLoanDetailsDialog;
    case HomeLoanSheetRow::RefinanceCosts: return kRefinanceCostsDialog;
    case HomeLoanSheetRow::Repayments:
    case HomeLoanSheetRow::RegularRepayment:
    case HomeLoanSheetRow::ExtraRepayment:
    case HomeLoanSheetRow::IrregularRepayment:
    case HomeLoanSheetRow::TotalRepayments:
    case HomeLoanSheetRow::Redraws:
    case HomeLoanSheetRow::RegularRedraw:
    case HomeLoanSheetRow::IrregularRedraw:
    case HomeLoanSheetRow::TotalRedraws: return kHomeRepaymentsDialog;
    case HomeLoanSheetRow::InterestRates: return kHomeInterestRatesDialog;
    case HomeLoanSheetRow::LoanBalance: return kHomeLoanBalanceDialog;
    case HomeLoanSheetRow::LoanValueRatio: return kHomeLvrDialog;
    case HomeLoanSheetRow::NetCost: return kHomeNetCostDialog;
  }
  return kNoDialog;
}

int WealthBuilderDialog(int row) {
  // This check comes before the switch, so the title cell opens the options dialog whatever its
  // number.
  if (row == kSheetTitleCell) return kWbOptionsDialog;
  switch (static_cast<WealthSheetRow>(row)) {
    // As on the Home Loan sheet, the Years row returns its own number.
    case WealthSheetRow::Years: return row;  // "Set Projections"
    case WealthSheetRow::HomeValue: return kHomeValueGrowthDialog;
    case WealthSheetRow::HomeLoanBalance: return kHomeLoanBalanceDialog;
    case WealthSheetRow::PropertyValue: return kPropertyGrowthDialog;
    case WealthSheetRow::PropertiesHeld: return kWbPropertiesDialog;
    case WealthSheetRow::TotalLoans:
    case WealthSheetRow::TotalLoansAtEnd: return kWbTotalLoansDialog;
    case WealthSheetRow::TotalValue:
    case WealthSheetRow::TotalValueAtEnd: return kWbTotalValueDialog;
    case WealthSheetRow::LoanValueRatio: return kWbLvrDialog;
    case WealthSheetRow::RentalIncome: return kWbRentalIncomeDialog;
    case WealthSheetRow::OtherIncome: return kOtherIncomeDialog;
    case WealthSheetRow::RentalExpenses: return kWbRentalExpensesDialog;
    case WealthSheetRow::LivingExpenses: return kLivingExpensesDialog;
    case WealthSheetRow::TaxPayments: return kWbTaxPaymentsDialog;
    case WealthSheetRow::LoanPayments: return kWbLoanPaymentsDialog;
    case WealthSheetRow::CashSavings: return kCashSavingsDialog;
    case WealthSheetRow::LenderRatio: return kLenderRatioDialog;
    case WealthSheetRow::InvestmentCashFlow: return kWbCashFlowDialog;
    case WealthSheetRow::NetWorth: return kWbNetWorthDialog;
    case WealthSheetRow::InvestmentEquity: return kWbEquityDialog;
    // The two totals are sums of the rows above them and open nothing.
    case WealthSheetRow::TotalIncome:
    case WealthSheetRow::TotalExpenditure: break;
  }
  return kNoDialog;
}

// Both bounds are inclusive.
constexpr bool IsSheetRow(int row) { return row >= kFirstSheetRow && row <= kLastSheetRow; }

}  // namespace

int RowDialog(ShownSheet sheet, const AnalysisModel& model, int row, int column) {
  // Any other row, such as one past kLastSheetRow, gets kNoDialog whatever the sheet.
  if (row != kSheetTitleCell && !IsSheetRow(row)) return kNoDialog;
  switch (sheet) {
    // The Investment sheet has no dialog for the title cell, so only sheet rows reach its mapper.
    case ShownSheet::Investment: return IsSheetRow(row) ? InvestmentDialog(model, row, column) : kNoDialog;
    case ShownSheet::Linked: return LinkedDialog(model, row, column);
    case ShownSheet::HomeLoan: return HomeLoanDialog(row);
    case ShownSheet::WealthBuilder: return WealthBuilderDialog(row);
  }
  // This is reached only for a ShownSheet value outside the four handled above.
  return kNoDialog;
}

}  // namespace vrx
