#pragma once
// The steps of a recalculation, shared by the sources of this module. The steps
// that belong to the loans, depreciation, rates of return, home loan, Wealth Builder
// and purchase duty code each have one named entry here; the recalculation calls
// them at their places in the order.

#include <array>

#include "projection/projection.h"

namespace vrx::steps {

/// The working rental-expense slots in the order a rent-and-expense block (market
/// or NRAS) holds them, from the block's management percentage on: the percentage,
/// the ten year-1 amounts (management, letting, rates, insurance, maintenance, body
/// corporate, cleaning, pest control, mowing, other) and the letting percentage.
inline constexpr std::array<ScalarSlot, 12> kBlockWorkingSlots = {
    ScalarSlot::ManagementPct,        ScalarSlot::ManagementFee,      ScalarSlot::LettingFees,
    ScalarSlot::RatesExpense,         ScalarSlot::InsuranceExpense,   ScalarSlot::MaintenanceExpense,
    ScalarSlot::BodyCorporateExpense, ScalarSlot::CleaningExpense,    ScalarSlot::PestControlExpense,
    ScalarSlot::MowingExpense,        ScalarSlot::OtherExpense,       ScalarSlot::LettingPct,
};
static_assert(static_cast<int>(ScalarSlot::MarketLettingPct) - static_cast<int>(ScalarSlot::MarketManagementPct) + 1 ==
                  static_cast<int>(kBlockWorkingSlots.size()),
              "a market block holds one slot per working expense slot");
static_assert(static_cast<int>(ScalarSlot::NrasLettingPct) - static_cast<int>(ScalarSlot::NrasManagementPct) + 1 ==
                  static_cast<int>(kBlockWorkingSlots.size()),
              "an NRAS block holds one slot per working expense slot");

// --- Rents, expenses and tax (this module's own steps) ---
/// Projects the rents of years 1..40 and the rent shares.
void ProjectRents(ProjectionRun& run);
/// Rental expenses of years 1..40, the net and gross yields and the
/// capitalisation-rate row.
void ProjectRentalExpenses(ProjectionRun& run);
/// Deductible interest, the total deductions and each owner's share of them in year y,
/// from the loans' year.
void YearDeductions(ProjectionRun& run, YearIndex y);
/// The tax with and without the investment of year y, and the tax credit.
void TaxAndTaxCredit(ProjectionRun& run, YearIndex y);
/// Whether the superannuation set of the Australian list is the tax scale in use.
bool SuperannuationScaleInUse(const ProjectionRun& run);
/// Whether a super fund is in its pension phase in year y (the superannuation scale
/// set in use, the pension option on and y at or after its first year).
bool InPensionPhase(const ProjectionRun& run, YearIndex y);
/// Tax payable on taxable income x in year y, before offsets: the scale's tax with
/// its levies, or in the pension phase the flat rate above the threshold.
Money TaxOnIncome(const ProjectionRun& run, YearIndex y, Money x);
/// The living expenses by year (ProjectionTable row 48).
void ProjectLivingExpenses(ProjectionRun& run);
/// Home value by year from the growth of ProjectionTable row 9.
void ProjectHomeValue(ProjectionRun& run);

// --- Steps owned by the code of other subjects ---
/// Home loan: totals of the existing loans, refinance costs, the starting balance.
void SetUpHomeLoan(ProjectionRun& run);
/// Home loan simulation for the Home Loan Analysis sheet; the remaining term in
/// years (NoValue beyond 40).
double SimulateHomeLoan(ProjectionRun& run, Money startingBalance);
/// Stamp duty (scalar 5, unless entered) and the transfer fee (scalar 296, unless
/// entered) on the dutiable amount.
void ComputeStampDutyAndTransferFee(ProjectionRun& run);
/// Building write-off and fittings depreciation (rows 16 and 17).
void ComputeDepreciation(ProjectionRun& run);
/// Sizes the loan for what the outlay's parts leave to finance, with the loan costs
/// grossed up and their write-off. The outlay is spread over the costs beforehand, by
/// AllocateOutlay (the outlay's edit rule and the cash-neutral search).
void SizeLoanAndLoanCosts(ProjectionRun& run);
/// Splits the loan into loan A and loan B, average rates, the year-0 interest and
/// pre-tax cash flow, the total loan-to-value ratio; sets the running balances.
void SplitLoans(ProjectionRun& run);
/// The investment loans' twelve monthly steps of year y: interest, principal,
/// routed rent and credits, the pre-tax cash flow.
void InvestmentLoanYear(ProjectionRun& run, YearIndex y);
/// The home loan's year inside the investment projection.
void HomeLoanYear(ProjectionRun& run, YearIndex y);
/// Outlays and capital improvements of year y against the loans; stores balances.
void LoanYearEnd(ProjectionRun& run, YearIndex y);
/// The if-sold analysis of a sale at the end of year `saleYear`.
void IfSoldAnalysis(ProjectionRun& run, YearIndex saleYear, YearIndex horizon);
/// The after-tax rate of return over the horizon and the pre-tax equivalent.
void RateOfReturn(ProjectionRun& run);
/// The Wealth Builder projection (with the Wealth Builder sheet shown).
void WealthBuilderProjection(ProjectionRun& run);

}  // namespace vrx::steps
