#pragma once
// The rows of the sheets that take an entry or open a dialog of their own, by their
// place on the sheet. The edit rules (here) and the sheet view (above) both reach the
// rows through these names, so that the two always mean the same row.

#include "model/model.h"

namespace vrx {

// Rows of the Home Loan Analysis sheet.
enum class HomeLoanSheetRow : int {
  Years = 2,
  HomeValue = 3,
  GrowthRate = 4,
  HomeEquity = 5,
  AmountOwing = 6,
  RefinanceCosts = 7,
  Repayments = 8,
  RegularRepayment = 9,
  ExtraRepayment = 10,
  IrregularRepayment = 11,
  TotalRepayments = 12,
  Redraws = 13,
  RegularRedraw = 14,
  IrregularRedraw = 15,
  TotalRedraws = 16,
  InterestRates = 17,
  LoanBalance = 19,
  LoanValueRatio = 20,
  NetCost = 21,
};

// Rows of the linked-loan sheet that differ from the Investment Analysis sheet. The
// sheet shows the home value and the home-loan rate in the places where the
// Investment Analysis sheet shows the growth rate and the outlays.
enum class LinkedSheetRow : int {
  InvestmentSurplus = 7,
  HomeValue = 8,
  RefinanceCosts = 9,
  TotalRepayments = 11,
  TotalRedraws = 14,
  HomeLoanRate = 15,
  HomeLoanBalance = 19,
  AfterTaxCashFlow = 21,
  TotalLvr = 22,
  NetCost = 23,
};
static_assert(static_cast<int>(LinkedSheetRow::HomeValue) == static_cast<int>(InvRow::CapitalGrowth),
              "the home value takes the place of the growth rate");
static_assert(static_cast<int>(LinkedSheetRow::HomeLoanRate) == static_cast<int>(InvRow::NonCashDeductions),
              "the home-loan rate takes the place of the outlays");

// Rows of the Wealth Builder sheet. Column 0 of the growing rows holds their rate.
enum class WealthSheetRow : int {
  Years = 2,
  HomeValue = 3,         // column 0: the home's growth rate
  HomeLoanBalance = 4,
  PropertyValue = 5,     // column 0: the property growth rate
  PropertiesHeld = 6,    // the years: the properties held in that year
  TotalLoans = 7,
  TotalValue = 8,
  LoanValueRatio = 9,
  RentalIncome = 10,     // column 0: the rent growth rate
  OtherIncome = 11,      // column 0: the income growth rate
  TotalIncome = 12,      // the sum of the two rows above
  RentalExpenses = 13,   // column 0: the rental-expense inflation rate
  LivingExpenses = 14,   // column 0: the living-expense inflation rate
  TaxPayments = 15,
  LoanPayments = 16,
  TotalExpenditure = 17,  // the sum of the four rows above
  CashSavings = 18,      // column 0: the cash at the start
  LenderRatio = 19,
  InvestmentCashFlow = 20,
  TotalValueAtEnd = 21,
  TotalLoansAtEnd = 22,
  NetWorth = 23,
  InvestmentEquity = 24,
};

}  // namespace vrx
