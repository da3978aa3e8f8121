// The registry of variable numbers: every dialog the system knows, its caption and
// its template, and the description of the ones that have been built.

#include <algorithm>
#include <array>

#include "input/dialog.h"

namespace vrx {
namespace {

// Gives the default template id of a variable, 200 + number, so Standard(7) is 207. DialogTemplate
// applies the same rule to numbers the registry lacks.
constexpr int Standard(int number) { return 200 + number; }

// One row per variable number, in ascending order. A number opened by a dialog of
// its own carries its fixed template; the others use 200 + number.
constexpr std::array kRegistry{
    VariableEntry{2, "Set Projections", Standard(2)},
    VariableEntry{3, "Property Value", Standard(3), &kDialogPropertyValue},
    VariableEntry{4, "Purchase Costs", Standard(4), &kDialogPurchaseCosts},
    VariableEntry{5, "Investments", Standard(5), &kDialogInvestments},
    VariableEntry{6, "Loan Amount", Standard(6), &kDialogLoanAmount},
    VariableEntry{7, "Equity", Standard(7)},
    VariableEntry{8, "Investment Property Growth", Standard(8), &kDialogGrowth},
    VariableEntry{9, "Inflation Rate", Standard(9), &kDialogInflation},
    VariableEntry{10, "Rental Income", Standard(10), &kDialogRentalIncome},
    VariableEntry{12, "Loan Interest & Type", Standard(12), &kDialogLoanInterest},
    VariableEntry{13, "Rental Expenses", Standard(13), &kDialogRentalExpenses},
    VariableEntry{14, "Pre-tax Cash Flow", Standard(14)},
    VariableEntry{16, "Depreciation of Building", Standard(16), &kDialogBuildingDepreciation},
    VariableEntry{17, "Depreciation of Fittings", Standard(17), &kDialogFittings},
    VariableEntry{18, "Loan Costs", Standard(18), &kDialogLoanCosts},
    VariableEntry{19, "Total Tax Deductions", Standard(19)},
    VariableEntry{20, "Tax Credits", Standard(20)},
    VariableEntry{21, "After-tax Cash Flow", Standard(21)},
    VariableEntry{22, "Internal Rate of Return", Standard(22)},
    VariableEntry{23, "Pre-tax Equivalent of IRR", Standard(23)},
    VariableEntry{24, "Holding Costs", Standard(24)},
    VariableEntry{30, "Tax Benefits", 230},
    VariableEntry{31, "Investment Capacity", 231},
    VariableEntry{32, "Current Taxable Income", 232},
    VariableEntry{39, "Borrowing Capacity Calculator", Standard(39)},
    VariableEntry{40, "Loan Eligibility Calculator", Standard(40)},
    VariableEntry{41, "Capital Growth Calculator", Standard(41)},
    VariableEntry{42, "Inflation Calculator", Standard(42)},
    VariableEntry{43, "Income Tax Calculator", Standard(43)},
    VariableEntry{44, "Stamp Duty Calculator", Standard(44)},
    VariableEntry{45, "Sales Commission Calculator", Standard(45)},
    VariableEntry{46, "Loan Payments Calculator", Standard(46)},
    VariableEntry{48, "Loan Refinance Calculator", Standard(48)},
    VariableEntry{49, "Retirement Goals Calculator", Standard(49)},
    VariableEntry{50, "Specify Stamp Duty Scale", Standard(50)},
    VariableEntry{51, "Specify Sales Commission Scale", Standard(51)},
    VariableEntry{52, "Specify Tax Scale", Standard(52)},
    VariableEntry{53, "Annual Rental Income", Standard(53)},
    VariableEntry{54, "Annual & Special Rental Expenses", Standard(54)},
    VariableEntry{55, "Annual Investments", Standard(55)},
    VariableEntry{56, "Annual Interest Rates", Standard(56)},
    VariableEntry{57, "Extra Payments", Standard(57)},
    VariableEntry{58, "Home Loan Refinance Costs", Standard(58), &kDialogRefinanceCosts},
    VariableEntry{59, "Loan Consolidation", Standard(59)},
    VariableEntry{60, "Home Loan Repayments", Standard(60), &kDialogHomeLoanRepayments},
    VariableEntry{61, "Home Value Growth", Standard(61), &kDialogHomeValueGrowth},
    VariableEntry{62, "Interest Rates", Standard(62), &kDialogHomeInterestRates},
    VariableEntry{63, "Home Loan Value Ratio", Standard(63), &kDialogHomeLoanValueRatio},
    VariableEntry{64, "Total Loan Value Ratio", Standard(64), &kDialogTotalLoanValueRatio},
    VariableEntry{65, "After-Tax Cash Flow", Standard(65), &kDialogAfterTaxCashFlow},
    VariableEntry{66, "Home Equity", Standard(66), &kDialogHomeEquity},
    VariableEntry{69, "Investment Loan Balance ", Standard(69)},
    VariableEntry{73, "Tax Variation Application", Standard(73)},
    VariableEntry{74, "Investor's Personal Details", Standard(74)},
    VariableEntry{76, "Investment Surplus", Standard(76), &kDialogInvestmentSurplus},
    VariableEntry{77, "Total Annual Net Cost", Standard(77), &kDialogTotalNetCost},
    VariableEntry{78, "Home Loan Balance ", Standard(78), &kDialogHomeLoanBalance},
    VariableEntry{79, "Home Loan Balance ", Standard(79), &kDialogHomeLoanBalanceLinked},
    VariableEntry{80, "Accumulated Cash Savings", Standard(80), &kDialogAccumulatedCash},
    VariableEntry{81, "Investment Cash Flow ", Standard(81), &kDialogWealthCashFlow},
    VariableEntry{82, "Investment Equity ", Standard(82), &kDialogInvestmentEquity},
    VariableEntry{83, "Debt Service or Income Ratio", Standard(83), &kDialogDebtServiceRatio},
    VariableEntry{84, "Loan Value Ratio (LVR)", Standard(84), &kDialogWealthLvr},
    VariableEntry{86, "Capital Gains Tax Calculator (Discount Method)", Standard(86)},
    VariableEntry{87, "Total Value", Standard(87), &kDialogTotalValue},
    VariableEntry{88, "Annual Living Expenses", Standard(88)},
    VariableEntry{89, "Superannuation Calculator", Standard(89)},
    VariableEntry{90, "Total Loans", Standard(90), &kDialogTotalLoans},
    VariableEntry{91, "Credit Line Payments", Standard(91), &kDialogCreditLinePayments},
    VariableEntry{92, "Home Loan Credit Line Payments", Standard(92), &kDialogHomeCreditLinePayments},
    VariableEntry{93, "Net Worth", Standard(93), &kDialogNetWorth},
    VariableEntry{96, "Total Annual Net Cost", Standard(96), &kDialogHomeNetCost},
    VariableEntry{98, "Joint Net Income (Non-Property)", Standard(98)},
    VariableEntry{99, "Wealth Maximiser", Standard(99), &kDialogWealthMaximiser},
    VariableEntry{100, "Total Investment Properties", Standard(100), &kDialogTotalProperties},
    VariableEntry{101, "Assets & Liabilities", Standard(101)},
    VariableEntry{102, "Income & Expenses", Standard(102)},
    VariableEntry{103, "Capital Gains Tax Settings", Standard(103)},
    VariableEntry{104, "Selling Costs", 306, &kDialogSellingCosts},
    VariableEntry{105, "Logo", Standard(105)},
    VariableEntry{111, "Home Loan Details", Standard(111), &kDialogHomeLoanDetails},
    VariableEntry{112, "NRAS Options", 343},
    VariableEntry{113, "Link Options", 336, &kDialogLinkOptions},
    VariableEntry{114, "NRAS Tax Incentive", 344},
    VariableEntry{115, "Comparative Rental Expenses", 348},
    VariableEntry{132, "Self-Managed Super Fund Options", 342},
    VariableEntry{137, "Loan Payments ", Standard(137), &kDialogWealthLoanPayments},
    VariableEntry{138, "Annual Cash Surplus", Standard(138), &kDialogAnnualCashSurplus},
    VariableEntry{139, "Annual Rental Expenses - Wealth Builder", Standard(139), &kDialogWealthRentalExpenses},
    VariableEntry{140, "Annual Rental Income - Wealth Builder", Standard(140), &kDialogWealthRentalIncome},
    VariableEntry{141, "Property Price", Standard(141)},
    VariableEntry{147, "Tax Payments", Standard(147), &kDialogTaxPayments},
    VariableEntry{148, "Wealth Builder Options", 349, &kDialogWealthOptions},
    VariableEntry{149, "Interest Deductibility", 363},
    VariableEntry{233, "Annual Living Expense Budget", 233},
    VariableEntry{324, "Land Tax Calculator", 324},
};
// FindVariable's lower_bound search is correct only on ascending numbers, so a row out of order
// stops the build instead of making lookups silently miss. The check uses a strict less-than, so
// two equal numbers next to each other would still pass, and lookups would then return the first
// of them.
static_assert(std::is_sorted(kRegistry.begin(), kRegistry.end(),
                             [](const VariableEntry& a, const VariableEntry& b) { return a.number < b.number; }),
              "the registry is searched by halving");

// The Purchase Costs dialog of New Zealand and the USA, and the capital gains tax
// calculator of the USA with its fixed rate.
constexpr int kPurchaseCosts = 4;
// This template replaces the registry's template for variable 4 whenever the country is not
// Australia.
constexpr int kPurchaseCostsElsewhere = 294;
// This value is compared with a template id, not with a variable number. It therefore matches any
// entry whose template is this id.
constexpr int kCapitalGainsCalculator = 286;
// In the USA this template takes the place of the capital gains calculator template.
constexpr int kCapitalGainsFixedRate = 361;
// This is the variable number whose caption changes outside Australia.
constexpr int kFittings = 17;

}  // namespace

// Returns a view over the static table, so it stays valid for the whole run and lists the entries
// in ascending number order.
std::span<const VariableEntry> VariableRegistry() { return kRegistry; }

// Searches by halving: lower_bound returns the first entry whose number is not below the one
// sought. For 11 it lands on entry 12, and because the numbers differ the result is nullptr. Any
// number above 324 reaches the end of the table and also gives nullptr.
const VariableEntry* FindVariable(int number) {
  const auto* it = std::lower_bound(kRegistry.begin(), kRegistry.end(), number,
                                    [](const VariableEntry& entry, int n) { return entry.number < n; });
  return it != kRegistry.end() && it->number == number ? &*it : nullptr;
}

// An entry counts as built only if it points to a description and that description has a layout. A
// description with no layout counts as not built.
bool IsBuilt(const VariableEntry& entry) { return entry.dialog != nullptr && entry.dialog->layout != nullptr; }

// Returns a description only for a registered and built dialog. An unknown number and an unbuilt
// entry both give nullptr, so callers cannot tell these two cases apart.
const DialogDescription* FindDialog(int number) {
  const VariableEntry* entry = FindVariable(number);
  return entry != nullptr && IsBuilt(*entry) ? entry->dialog : nullptr;
}

std::string DialogCaption(int number, Country country) {
  const VariableEntry* entry = FindVariable(number);
  // An unregistered number gets an empty caption. The country rule below is reached only for
  // registered numbers.
  if (entry == nullptr) return {};
  // Outside Australia the fittings are the chattels.
  if (number == kFittings && country != Country::Australia) return "Depreciation of Chattels";
  // For every other case the caption is the registry text exactly as written, including any
  // trailing space some entries carry.
  return entry->caption;
}

// Always returns a template id, even for a number the registry does not hold.
int DialogTemplate(int number, Country country) {
  const VariableEntry* entry = FindVariable(number);
  // An unknown number falls back to 200 + number, so 11 gives 211. A registered entry keeps its
  // own id, which is not always Standard(number): for example, 104 maps to 306.
  const int templateId = entry != nullptr ? entry->templateId : 200 + number;
  // This override is keyed on the variable number and is checked first. At most one override can
  // apply, because variable 4's registry template is 204, not the capital gains template.
  if (number == kPurchaseCosts && country != Country::Australia) return kPurchaseCostsElsewhere;
  // This override is keyed on the template id and applies only in the USA. Any other country keeps
  // the calculator's registry template.
  if (templateId == kCapitalGainsCalculator && country == Country::USA) return kCapitalGainsFixedRate;
  return templateId;
}

}  // namespace vrx
