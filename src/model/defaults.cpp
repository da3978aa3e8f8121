// The defaults of a new analysis and the price-change rule that keeps the figures
// hanging off the purchase price in line with it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "model/messages.h"
#include "model/model.h"
#include "model/regions.h"
#include "model/series.h"
#include "model/settings.h"

namespace vrx {

namespace {

// The property of a new analysis.
constexpr Money kDefaultPrice = 750000;
constexpr Money kDefaultWeeklyRent = 700;
// In the USA rents are quoted per month. 700 a week is 700 × 52 / 12 = 3033.33 a
// month; a new American analysis starts from the whole-dollar 3033.
constexpr Money kDefaultMonthlyRent = 3033;
constexpr Percent kDefaultInterestRate = 6.5;
constexpr Percent kDefaultGrowthRate = 5.0;
constexpr Percent kDefaultCpi = 3.0;
constexpr Percent kDefaultVacancy = 2;
constexpr double kOutlayShareOfPrice = 0.10;

// The owner's home, relative to the price of the investment.
constexpr double kHomeValueToPrice = 1.2;
constexpr double kHomeLoanToValue = 0.8;
constexpr double kHomeOwingToValue = 0.7;
constexpr double kHomeLoanTermYears = 25;

// NRAS incentive of the first year and its 75 % / 25 % parts.
constexpr Money kNrasIncentive = 11248.09;
constexpr Money kNrasIncentive75 = 8436.0675;
constexpr Money kNrasIncentive25 = 2812.0225;
// The last calendar year in which an NRAS incentive is paid is 2025: a purchase
// made in year p has 2026 - p incentive years left, never more than ten.
constexpr int kNrasEndYear = 2026;
constexpr int kNrasMaxYears = 10;

// New Zealand phases out the deduction of residential interest; an analysis made
// before 1 April 2025 still has 20 % of the first year's interest non-deductible.
constexpr CalendarDate kNzInterestRuleEnds{2025, 4, 1};
constexpr Percent kNzNonDeductibleInterest = 20;

constexpr std::array<const char*, kChattelItems> kFittingsNamesAu = {
    "Furniture package", "General fittings", "Curtains",     "Carpets", "Hot water sys.",
    "Dishwasher",        "Refrigerator",     "Stove",        "Low-value pool"};
constexpr std::array<const char*, kChattelItems> kFittingsNamesNz = {
    "Furniture", "General chattels", "Curtains", "Carpets", "Light fittings",
    "Lawn mower", "Refrigerator",    "Stove",    "Other"};
// Australia enters fittings as effective lives in years, the others as rates in %.
constexpr std::array<double, kChattelItems> kFittingsLivesAu = {13.333, 12, 6, 8, 12, 8, 12, 12, 4};
constexpr std::array<double, kChattelItems> kFittingsRatesNz = {20, 25, 25, 40, 20, 50, 25, 25, 25};
constexpr Money kNzGeneralChattels = 8400;

// The nine purchase loan-cost items. The first three (establishment fee, mortgagee
// stamp duty, mortgage insurance) scale with the loan; the rest are flat amounts.
constexpr int kLoanCostItems = 9;
constexpr std::array<int16_t, kLoanCostItems> kLoanCostByAmount = {0, 0, 0, 1, 1, 1, 1, 1, 1};
constexpr std::array<const char*, kLoanCostItems> kLoanCostNames = {
    "Establishment fees",           "Mortgagee stamp duty",         "Mortgage insurance",
    "Mortgagee's solicitor's fees", "Valuation fees",               "Registration of 1st mortgage",
    "Registration of 2nd mortgage", "Search fees",                  "Other loan costs"};
// The loan-cost names are stored in two runs: items 0..4, then items 5..8.
constexpr int kLoanCostFirstRun = 5;
// A refinance registers one mortgage: the refinance items copy the purchase items up
// to the first registration, and the second registration item starts at nothing.
constexpr int kRefinanceItemsCopied = 6;

struct LivingExpenseDefault {
  const char* name;
  Money amount;
};
// The mortgage payments item is a placeholder: its amount is the home loan's
// regular repayment, and it stays out of the household list because the home-loan
// simulation pays those repayments on their own.
constexpr std::string_view kMortgagePayments = "Mortgage payments";
constexpr std::array<LivingExpenseDefault, kLivingExpenseItems> kLivingExpenses = {{
    {"Rates", 2800},
    {"Home insurance", 1750},
    {"Household maintenance", 2500},
    {"Mortgage payments", 0},
    {"Fuel & power", 2500},
    {"Transport/Car/Boat", 8500},
    {"Food & Drink", 8500},
    {"Clothing & footwear", 4000},
    {"Telephone", 500},
    {"Superannuation", 0},
    {"Medical & Dental", 1500},
    {"Personal Insurance", 0},
    {"Houshold furniture", 3000},
    {"Gifts/Birthdays/Xmas", 1800},
    {"Holidays & Travel", 2800},
    {"Sport/Entertainment", 1800},
    {"School Fees/Education", 3050},
    {"Other", 0},
}};

// The lender statements: fifteen rows each; the names not listed stay empty.
constexpr int kStatementRows = 15;
constexpr std::array<const char*, 12> kAssetNames = {
    "Own home", "Investment properties", "Shares", "Other investments", "Superannuation", "Cash",
    "Car",      "Boat",                  "Business equipment", "Clothes", "Jewellery", "Furniture"};
constexpr std::array<const char*, 12> kLiabilityNames = {
    "Home loan",     "Investment property loans", "Margin loans",   "Other investment loans",
    "Personal loans", "Credit card debt",         "Car loans",      "Hire purchase",
    "Business loans", "Other loans",              "Tax liabilities", "Furniture loans"};
constexpr std::array<const char*, 6> kIncomeNames = {"Investor's wage",        "Partner's wage",
                                                     "Rental Income",          "Interest term deposits",
                                                     "Welfare income",         "Other guaranteed income"};
constexpr std::array<const char*, 12> kExpenditureNames = {
    "Rental expenses",         "Home loan payments",     "Investment loan payments", "Personal loan payments",
    "Credit card payments",    "Car loan payments",      "Hire purchase payments",   "Other loan payments",
    "Investor's tax",          "Partner's tax",          "Living expenses",          "Other expenses"};
static_assert(kAssetNames.size() <= kStatementRows && kLiabilityNames.size() <= kStatementRows);

bool IsBefore(const CalendarDate& a, const CalendarDate& b) {
  if (a.year != b.year) return a.year < b.year;
  if (a.month != b.month) return a.month < b.month;
  return a.day < b.day;
}

template <typename Names>
void SetNames(AnalysisModel& model, NameSlot first, const Names& names) {
  for (size_t k = 0; k < names.size(); ++k) model.name(first, static_cast<int>(k)) = names[k];
}

void SetRates(AnalysisModel& model) {
  model.inv(InvRow::LoanARate).fill(kDefaultInterestRate);
  model.inv(InvRow::CapitalGrowth).fill(kDefaultGrowthRate);
  model.inv(InvRow::Cpi).fill(kDefaultCpi);
  model.inv(InvRow::LoanInterest, 0) = kDefaultInterestRate;
  model.proj(ProjRow::HomeLoanRate).fill(kDefaultInterestRate);
  model.proj(ProjRow::HomeGrowth).fill(kDefaultGrowthRate);
  // The four derived rates follow the CPI; the projection sets their headlines.
  for (ProjRow r : {ProjRow::RentGrowth, ProjRow::LivingExpenseInflation, ProjRow::IncomeGrowth,
                    ProjRow::RentalExpenseInflation}) {
    for (YearIndex y = 1; y <= kLastYear; ++y) model.proj(r, y) = kDefaultCpi;
  }
}

void SetOptions(AnalysisModel& model) {
  model.option(OptionSlot::TaxMode) = 1;
  model.option(OptionSlot::SheetInvestment) = 1;
  model.option(OptionSlot::RentIndexFrom) = 1;
  model.option(OptionSlot::ExpensesIndexFrom) = 1;
  model.option(OptionSlot::IncomesIndexFrom) = 1;
  model.option(OptionSlot::LivingIndexFrom) = 1;
  model.option(OptionSlot::FittingsEffectiveLife) = 1;
  model.option(OptionSlot::RentGrowthFollowsCpi) = 1;
  model.option(OptionSlot::LivingInflationFollowsCpi) = 1;
  model.option(OptionSlot::ExpenseInflationFollowsCpi) = 1;
  model.option(OptionSlot::IncomeGrowthFollowsCpi) = 1;
  model.option(kLandHoldingCostsCapital) = 1;
  model.option(OptionSlot::NrasApportion) = 1;
  model.option(OptionSlot::NrasDeductionsToCostBase) = 1;
  model.option(OptionSlot::WbUseDeposits) = 1;
  model.option(OptionSlot::WbConvertToInterestOnly) = 1;
  model.option(OptionSlot::BuildingWriteOffReducesCostBase) = 1;
  model.option(OptionSlot::PortfolioUpdatesIncomes) = 1;
  model.option(OptionSlot::Setting49) = 1;

  // The lender statements mark the home and the investment properties with their
  // loans, the two wages and the rent among the incomes, and the loan payments among
  // the expenditures.
  constexpr int16_t kWageMark = 1;
  constexpr int16_t kRentMark = 2;
  for (int k = 0; k < 2; ++k) {
    model.option(static_cast<OptionSlot>(static_cast<int>(OptionSlot::AssetMarkFirst) + k)) = 1;
    model.option(static_cast<OptionSlot>(static_cast<int>(OptionSlot::LiabilityMarkFirst) + k)) = 1;
    model.option(static_cast<OptionSlot>(static_cast<int>(OptionSlot::IncomeMarkFirst) + k)) = kWageMark;
  }
  model.option(static_cast<OptionSlot>(static_cast<int>(OptionSlot::IncomeMarkFirst) + 2)) = kRentMark;
  for (int k = 1; k <= 7; ++k)  // "Home loan payments" .. "Other loan payments"
    model.option(static_cast<OptionSlot>(static_cast<int>(OptionSlot::ExpenditureMarkFirst) + k)) = 1;
}

void SetPurchaseAndLoanCosts(AnalysisModel& model) {
  model.scalar(ScalarSlot::LoanCostYears) = 5;
  model.scalar(ScalarSlot::SolicitorLoanFee) = 1000;
  model.scalar(ScalarSlot::ValuationFee) = 300;
  const Money registration = DefaultMortgageRegistrationFee(static_cast<int>(model.region));
  model.scalar(ScalarSlot::FirstMortgageRegistration) = registration;
  model.scalar(ScalarSlot::SecondMortgageRegistration) = registration;
  model.scalar(ScalarSlot::SearchFees) = 200;
  model.scalar(ScalarSlot::EstablishmentFeePct) = 0.5;
  model.scalar(ScalarSlot::MortgageInsurancePct) = 0.32;
  model.loanCostByAmount = kLoanCostByAmount;
  std::copy_n(kLoanCostByAmount.begin(), kRefinanceItems, model.refinanceCostByAmount.begin());
}

// The refinance items start from the purchase items, so they are copied once the
// country has had its say about the purchase items.
void CopyRefinanceCosts(AnalysisModel& model) {
  for (int k = 0; k < kRefinanceItemsCopied; ++k) {
    model.scalar(ScalarSlot::RefinanceAmount0, k) = model.scalar(ScalarSlot::LoanCostAmount0, k);
    model.scalar(ScalarSlot::RefinancePct0, k) = model.scalar(ScalarSlot::LoanCostPct0, k);
  }
}

void SetScalarSettings(AnalysisModel& model) {
  model.scalar(ScalarSlot::FittingsSharePct) = 6;
  model.scalar(ScalarSlot::Setting25) = 20;
  model.scalar(ScalarSlot::WbInitialProperties) = 1;
  model.scalar(ScalarSlot::OwnershipShare) = 100;
  model.scalar(ScalarSlot::LettingPct) = 100;
  model.scalar(ScalarSlot::Setting113) = 1;
  model.scalar(ScalarSlot::Setting158) = 6;
  model.scalar(ScalarSlot::Setting159) = 4;
  model.scalar(ScalarSlot::Setting160) = 42;
  model.scalar(ScalarSlot::Setting164) = 100;
  model.scalar(ScalarSlot::Setting165) = 100;
  model.scalar(ScalarSlot::Setting166) = 50;
  model.scalar(ScalarSlot::Setting177) = 150000;
  model.scalar(ScalarSlot::CgtPercent) = 50;
  model.scalar(ScalarSlot::SolicitorSellingPct) = 0.5;
  model.scalar(ScalarSlot::DvMultiplier) = 200;
  model.scalar(ScalarSlot::Setting236) = 1;
  model.scalar(ScalarSlot::NrasDiscountPct) = 20;
  model.scalar(ScalarSlot::Setting261) = 100.0 / 3.0;
  model.scalar(ScalarSlot::NrasVacancy) = kDefaultVacancy;
  model.scalar(ScalarSlot::PensionThreshold) = 100000;
  model.scalar(ScalarSlot::PensionTaxRate) = 15;
}

// Per-country set-up: terminology and depreciation of fittings, the building
// write-off, loan-cost items and how rent and duty are entered.
void SetCountryDefaults(AnalysisModel& model, const CalendarDate& today) {
  ApplyCountryFittings(model);
  switch (model.country) {
    case Country::NewZealand:
    case Country::USA: {
      const bool usa = model.country == Country::USA;
      model.option(OptionSlot::FittingsEffectiveLife) = 0;
      model.scalar(ScalarSlot::BuildingSharePct) = 70;
      model.scalar(ScalarSlot::LoanCostYears) = 1;
      model.scalar(ScalarSlot::SolicitorLoanFee) = 0;
      model.scalar(ScalarSlot::ValuationFee) = 250;
      model.scalar(ScalarSlot::FirstMortgageRegistration) = 46;
      model.scalar(ScalarSlot::SecondMortgageRegistration) = 46;
      model.scalar(ScalarSlot::SearchFees) = 21;
      model.scalar(ScalarSlot::EstablishmentFeePct) = 1;
      model.scalar(ScalarSlot::MortgageeStampDutyPct) = 0;
      model.scalar(ScalarSlot::MortgageInsurancePct) = 0;
      if (!usa) {
        model.inv(InvRow::BuildingWriteOff, 0) = 0;
        model.option(OptionSlot::BuildingDiminishingValue) = 1;
        model.scalar(ScalarSlot::ManagementPct) = 8.4375;
        model.scalar(ScalarSlot::FittingsSharePct) = 6;
        model.chattelValues[static_cast<std::size_t>(FittingsItem::GeneralFittings)] = kNzGeneralChattels;
        if (IsBefore(today, kNzInterestRuleEnds))
          model.proj(ProjRow::NonDeductibleInterestPct, 1) = kNzNonDeductibleInterest;
        model.option(OptionSlot::TaxScaleSet) = 1;
        break;
      }
      // Residential property is written off over 27.5 years, straight line.
      model.inv(InvRow::BuildingWriteOff, 0) = 100.0 / 27.5;
      model.scalar(ScalarSlot::ManagementPct) = 10;
      model.scalar(ScalarSlot::FittingsSharePct) = 0;
      model.option(OptionSlot::RentPerMonth) = 1;
      // No stamp duty or transfer fee: both count as entered, at nothing.
      model.option(OptionSlot::StampDutyEntered) = 1;
      model.option(OptionSlot::TransferFeeEntered) = 1;
      model.scalar(ScalarSlot::StampDuty) = 0;
      model.scalar(ScalarSlot::TransferFee) = 0;
      model.option(OptionSlot::ValueFromCapRate) = 1;
      model.option(OptionSlot::FittingsNotLinkedToPrice) = 1;
      model.name(NameSlot::RentalExpenseFirst, 0) = "Property taxes";
      model.name(NameSlot::RentalExpenseFirst, 1) = "Insurance";
      model.name(NameSlot::RentalExpenseFirst, 2) = "Repairs";
      model.name(NameSlot::RentalExpenseFirst, 3) = "Owners association fees";
      model.name(NameSlot::ManagementLabel) = "Property manager fees";
      model.name(NameSlot::ConveyancingLabel) = "Escrow costs";
      model.name(NameSlot::SellingCostFirst, 1) = "Other selling costs";
      model.name(NameSlot::LenderRatioLabel) = "Debt income ratio";
      break;
    }
    case Country::Australia:
    default:
      model.inv(InvRow::BuildingWriteOff, 0) = 2.5;
      model.scalar(ScalarSlot::BuildingSharePct) = 50;
      model.scalar(ScalarSlot::ManagementPct) = 8.25;
      model.scalar(ScalarSlot::FittingsSharePct) = 0;
      break;
  }
  // The ACT lets purchase costs be deducted in the year of purchase.
  if (model.region == Region::ACT) model.option(OptionSlot::PurchaseCostsDeductible) = 1;
}

// Price, rent and the rental expenses of the first year, from the price and rent.
void SetPropertyDefaults(AnalysisModel& model, const CalendarDate& today) {
  const Money price = kDefaultPrice;
  model.inv(InvRow::EndOfYear, 0) = today.year;
  for (YearIndex y = 1; y <= kLastYear; ++y) model.inv(InvRow::EndOfYear, y) = y;
  model.inv(InvRow::PropertyValue, 0) = price;
  model.scalar(ScalarSlot::PurchasePrice) = price;

  const bool perMonth = model.isOn(OptionSlot::RentPerMonth);
  model.inv(InvRow::GrossRent, 0) = perMonth ? kDefaultMonthlyRent : kDefaultWeeklyRent;
  const Money potentialRent = perMonth ? 12 * kDefaultMonthlyRent : 52 * kDefaultWeeklyRent;
  const Money weeklyRent = potentialRent / 52;
  model.scalar(ScalarSlot::WeeklyRent) = weeklyRent;
  model.scalar(ScalarSlot::PotentialRent) = potentialRent;
  model.scalar(ScalarSlot::MarketPotentialRent) = potentialRent;
  model.scalar(ScalarSlot::Vacancy) = kDefaultVacancy;
  model.inv(InvRow::RentalExpenses, 0) = 23;

  const double collected = 1 - model.scalar(ScalarSlot::Vacancy) / 100;
  model.scalar(ScalarSlot::ManagementFee) = potentialRent * collected * model.scalar(ScalarSlot::ManagementPct) / 100;
  model.scalar(ScalarSlot::LettingFees) = weeklyRent * model.scalar(ScalarSlot::LettingPct) / 100;
  model.scalar(ScalarSlot::RatesExpense) = 0.005 * price;
  model.scalar(ScalarSlot::InsuranceExpense) = 0.0025 * price;
  model.scalar(ScalarSlot::MaintenanceExpense) = 0.002 * price;
  model.scalar(ScalarSlot::Conveyancing) = 0.005 * price;
  model.scalar(ScalarSlot::BuildingCost) = model.scalar(ScalarSlot::BuildingSharePct) / 100 * price;
  model.scalar(ScalarSlot::Setting161) = 2 * weeklyRent;
  model.scalar(ScalarSlot::Setting162) = 1.5 * weeklyRent;
  model.scalar(ScalarSlot::Setting163) = 0.9 * weeklyRent;

  const Money outlay = kOutlayShareOfPrice * price;
  model.inv(InvRow::Investments, 0) = outlay;
  model.scalar(ScalarSlot::OutlayToPrice) = outlay;
  model.proj(ProjRow::WbCashSavings, 0) = outlay;
  model.proj(ProjRow::WbPropertiesBought, 1) = 1.0;

  model.proj(ProjRow::NrasIncentive, 0) = kNrasIncentive;
  model.proj(ProjRow::NrasIncentive75, 0) = kNrasIncentive75;
  model.proj(ProjRow::NrasIncentive25, 0) = kNrasIncentive25;
  model.scalar(ScalarSlot::NrasYearsLeft) = std::clamp(kNrasEndYear - today.year, 0, kNrasMaxYears);
}

void SetHomeLoanDefaults(AnalysisModel& model) {
  const Money homeValue = kHomeValueToPrice * model.scalar(ScalarSlot::PurchasePrice);
  const Percent rate = model.inv(InvRow::LoanARate, 0);
  model.homeLoan(HomeLoanSlot::HomeValue) = homeValue;
  model.homeLoan(HomeLoanSlot::HomeLoanRate) = kDefaultInterestRate;
  model.homeLoan(HomeLoanSlot::LoanAmount1) = kHomeLoanToValue * homeValue;
  model.homeLoan(HomeLoanSlot::LoanRate1) = rate;
  model.homeLoan(HomeLoanSlot::LoanTerm1) = kHomeLoanTermYears;
  model.homeLoan(HomeLoanSlot::AmountOwing1) = kHomeOwingToValue * homeValue;
  model.homeLoan(HomeLoanSlot::Repayment1) =
      Annuity(model.homeLoan(HomeLoanSlot::LoanAmount1), kHomeLoanTermYears, rate, 12);

  Money repayments = 0;
  Money owing = 0;
  for (int k = 0; k < kExistingHomeLoans; ++k) {
    repayments += model.homeLoan(HomeLoanSlot::Repayment1, k);
    owing += model.homeLoan(HomeLoanSlot::AmountOwing1, k);
  }
  model.homeLoan(HomeLoanSlot::TotalRepayment) = repayments;
  model.homeLoan(HomeLoanSlot::TotalOwing) = owing;
  // Nothing is refinanced in a new analysis, so the home loan starts at what is owed.
  model.homeLoan(HomeLoanSlot::HomeLoanAfterRefinance) = owing;
  model.homeLoan(HomeLoanSlot::RegularRepayment) = repayments;
  model.proj(ProjRow::HomeLoanBalance, 0) = owing;

  model.homeLoan(HomeLoanSlot::Setting0) = 2;
  model.homeLoan(HomeLoanSlot::Setting27) = 2;
  model.homeLoan(HomeLoanSlot::RefinanceTerm) = 25;
  model.homeLoan(HomeLoanSlot::Setting29) = 208;
  model.homeLoan(HomeLoanSlot::LenderInvestorSalaryPct) = 30;
  model.homeLoan(HomeLoanSlot::LenderPartnerSalaryPct) = 30;
  model.homeLoan(HomeLoanSlot::LenderRentPct) = 80;
  model.homeLoan(HomeLoanSlot::LenderOtherIncomePct) = 100;
  model.homeLoan(HomeLoanSlot::Setting34) = 250;
  model.homeLoan(HomeLoanSlot::LenderPaymentLoadingPct) = 100;
  model.homeLoan(HomeLoanSlot::Setting56) = 25;
  model.homeLoan(HomeLoanSlot::Setting57) = 65;
  model.homeLoan(HomeLoanSlot::Setting58) = 23000;
  model.homeLoan(HomeLoanSlot::Setting59) = 9;
  model.homeLoan(HomeLoanSlot::Setting60) = 15;
  model.homeLoan(HomeLoanSlot::Setting61) = 2;
  model.homeLoan(HomeLoanSlot::Setting62) = 7;
  model.homeLoan(HomeLoanSlot::Setting63) = 12;
  model.homeLoan(HomeLoanSlot::Setting70) = 80;
  model.homeLoan(HomeLoanSlot::Setting73) = 10000;
  model.homeLoan(HomeLoanSlot::Setting76) = 100;
  model.homeLoan(HomeLoanSlot::Setting77) = 100;
  model.homeLoan(HomeLoanSlot::Setting78) = 60;
  model.homeLoan(HomeLoanSlot::Setting79) = 100;
  model.homeLoan(HomeLoanSlot::Setting80) = 100;
  model.homeLoan(HomeLoanSlot::BorrowingGrossYield) = 5;
  model.homeLoan(HomeLoanSlot::BorrowingEligibleRentPct) = 80;
  model.homeLoan(HomeLoanSlot::BorrowingInterestRate) = 8;
  model.homeLoan(HomeLoanSlot::BorrowingAdditionalCostsPct) = 3;
  model.homeLoan(HomeLoanSlot::BorrowingMaxLvr) = 80;
  model.homeLoan(HomeLoanSlot::BorrowingMaxDsr) = 100;
  model.homeLoan(HomeLoanSlot::WbMaxLvr) = 80;
  model.homeLoan(HomeLoanSlot::WbMaxDsr) = 100;
  model.homeLoan(HomeLoanSlot::Setting106) = 30;
}

void SetLivingExpenses(AnalysisModel& model) {
  model.livingExpenseList.clear();
  Money total = 0;
  for (int k = 0; k < kLivingExpenseItems; ++k) {
    const LivingExpenseDefault& item = kLivingExpenses[static_cast<size_t>(k)];
    const bool mortgage = item.name == kMortgagePayments;
    const Money amount = mortgage ? 12 * model.homeLoan(HomeLoanSlot::RegularRepayment) : item.amount;
    model.scalar(ScalarSlot::LivingExpenseFirst, k) = amount;
    model.name(NameSlot::LivingExpenseFirst, k) = item.name;
    if (mortgage) continue;
    model.livingExpenseList.push_back({item.name, amount});
    total += amount;
  }
  // The household total is that of the list, as the projection counts it.
  model.scalar(ScalarSlot::TotalLivingExpenses) = total;
}

void SetItemNames(AnalysisModel& model) {
  constexpr std::array<const char*, 5> kRentalExpenseNames = {"Rates", "Insurance", "Maintenance",
                                                              "Body corporate", "Other expenses"};
  SetNames(model, NameSlot::RentalExpenseFirst, kRentalExpenseNames);
  SetNames(model, NameSlot::ServiceCostFirst, std::array{"Cleaning", "Pest control", "Mowing"});
  model.name(NameSlot::SpecialExpenses) = "Special expenses";

  for (int k = 0; k < static_cast<int>(kLoanCostNames.size()); ++k) {
    const char* name = kLoanCostNames[static_cast<size_t>(k)];
    if (k < kLoanCostFirstRun)
      model.name(NameSlot::LoanCostFirst, k) = name;
    else
      model.name(NameSlot::LoanCostSecond, k - kLoanCostFirstRun) = name;
  }
  for (int k = 0; k < kRefinanceItems; ++k) {
    const bool registration = k >= kLoanCostFirstRun;
    model.name(NameSlot::RefinanceCostFirst, k) =
        registration ? "Registration of mortgage" : kLoanCostNames[static_cast<size_t>(k)];
  }

  model.name(NameSlot::ManagementLabel) = "Agent's commission";
  model.name(NameSlot::LettingLabel) = "Letting fees";
  model.name(NameSlot::ConveyancingLabel) = "Conveyancing costs";
  SetNames(model, NameSlot::SellingCostFirst,
           std::array{"Solicitor's fees", "Stamp duty on sale", "Other selling costs"});

  SetNames(model, NameSlot::AssetFirst, kAssetNames);
  SetNames(model, NameSlot::LiabilityFirst, kLiabilityNames);
  SetNames(model, NameSlot::IncomeFirst, kIncomeNames);
  SetNames(model, NameSlot::ExpenditureFirst, kExpenditureNames);

  SetNames(model, NameSlot::BorrowingLoanFirst, std::array{"Home Loan", "Car Loan", "Personal Loan"});
  SetNames(model, NameSlot::BorrowingLoanSecond, std::array{"Bankcard", "Other Loans", "Special expenses"});
  model.name(NameSlot::BorrowingLoanLast) = "Other costs";
  model.name(NameSlot::LenderRatioLabel) = "Debt service ratio";
}

void SetIncomeDefaults(AnalysisModel& model) {
  const Entity entity = model.entity();
  model.scalar(ScalarSlot::InvestorIncomeDefault) = entity == Entity::Household ? 170000 : 120000;
  model.scalar(ScalarSlot::PartnerIncomeDefault) = entity == Entity::Investor ? 50000 : 0;
  model.income(IncomeRow::TaxableIncome, Person::Investor)[1] = model.scalar(ScalarSlot::InvestorIncomeDefault);
  model.income(IncomeRow::TaxableIncome, Person::Partner)[1] = model.scalar(ScalarSlot::PartnerIncomeDefault);
}

}  // namespace

// The year-1 figures of the income dialogs that the lender statements and the
// reports show without reading the income rows.
void SetYear1IncomeSummaries(AnalysisModel& model) {
  auto investor = [&](IncomeRow r) { return model.income(r, Person::Investor)[1]; };
  auto partner = [&](IncomeRow r) { return model.income(r, Person::Partner)[1]; };
  model.scalar(ScalarSlot::Year1OtherIncome) = investor(IncomeRow::RentalIncome) + investor(IncomeRow::OtherIncome);
  model.scalar(ScalarSlot::Year1WorkExpenses) = investor(IncomeRow::WorkExpenses);
  model.scalar(ScalarSlot::Year1OtherDeductions) =
      investor(IncomeRow::AllowableDeductions) - investor(IncomeRow::WorkExpenses);
  model.scalar(ScalarSlot::Year1NonTaxableIncome) = investor(IncomeRow::NonTaxableIncome);
  model.scalar(ScalarSlot::Year1NonCashAndNonTaxable) =
      investor(IncomeRow::PortfolioNonCash) + investor(IncomeRow::NonTaxableIncome) +
      partner(IncomeRow::NonTaxableIncome) + partner(IncomeRow::PortfolioNonCash);
  model.scalar(ScalarSlot::Year1TotalNetIncome) =
      investor(IncomeRow::TotalNetIncome) + partner(IncomeRow::TotalNetIncome);
}

void ApplyPriceChange(AnalysisModel& model) {
  const Money price = model.inv(InvRow::PropertyValue, 0);
  model.scalar(ScalarSlot::PurchasePrice) = price;
  model.option(OptionSlot::DutyOnDutiableValue) = 0;
  if (!model.isOn(OptionSlot::BuildingCostEntered))
    model.scalar(ScalarSlot::BuildingCost) = model.scalar(ScalarSlot::BuildingSharePct) / 100 * price;
  model.scalar(ScalarSlot::Setting255) = 0;
  model.scalar(ScalarSlot::Renovations) = 0;
  model.scalar(ScalarSlot::DutiableValue) = price - model.scalar(ScalarSlot::BuildingCost);
  model.scalar(ScalarSlot::BookValue) = price;
  model.scalar(ScalarSlot::BuildingYear) = model.inv(InvRow::EndOfYear, 0);

  if (!model.isOn(OptionSlot::FittingsNotLinkedToPrice)) {
    // The fittings follow the price as a share of it. Under effective lives half of
    // them go to the low-value pool, the last item.
    constexpr auto kGeneralFittings = static_cast<std::size_t>(FittingsItem::GeneralFittings);
    constexpr auto kLowValuePool = static_cast<std::size_t>(FittingsItem::LowValuePool);
    model.scalar(ScalarSlot::FurnitureCost) = 0;
    model.chattelValues.fill(0);
    const Money fittings = model.scalar(ScalarSlot::FittingsSharePct) / 100 * price;
    if (model.isOn(OptionSlot::FittingsEffectiveLife)) {
      model.chattelValues[kGeneralFittings] = fittings / 2;
      model.chattelValues[kLowValuePool] = fittings / 2;
    } else {
      model.chattelValues[kGeneralFittings] = fittings;
    }
  }

  // The market case takes the working rent and expense figures; the NRAS case keeps
  // its own expenses and takes the vacancy, the letting percentage and the rent at
  // the NRAS discount.
  model.scalar(ScalarSlot::MarketVacancy) = model.scalar(ScalarSlot::Vacancy);
  model.scalar(ScalarSlot::MarketLettingPct) = model.scalar(ScalarSlot::LettingPct);
  model.scalar(ScalarSlot::MarketPotentialRent) = model.scalar(ScalarSlot::PotentialRent);
  model.scalar(ScalarSlot::MarketManagementPct) = model.scalar(ScalarSlot::ManagementPct);
  model.scalar(ScalarSlot::MarketManagementFee) = model.scalar(ScalarSlot::ManagementFee);
  model.scalar(ScalarSlot::MarketLettingFees) = model.scalar(ScalarSlot::LettingFees);
  static constexpr std::array kExpenseItems = {
      ScalarSlot::RatesExpense,    ScalarSlot::InsuranceExpense,   ScalarSlot::MaintenanceExpense,
      ScalarSlot::BodyCorporateExpense, ScalarSlot::CleaningExpense, ScalarSlot::PestControlExpense,
      ScalarSlot::MowingExpense,   ScalarSlot::OtherExpense};
  for (size_t k = 0; k < kExpenseItems.size(); ++k)
    model.scalar(ScalarSlot::MarketExpenseFirst, static_cast<int>(k)) = model.scalar(kExpenseItems[k]);
  model.scalar(ScalarSlot::OtherPurchaseCostsMarket) = model.scalar(ScalarSlot::OtherPurchaseCosts);

  model.scalar(ScalarSlot::NrasVacancy) = model.scalar(ScalarSlot::Vacancy);
  model.scalar(ScalarSlot::NrasLettingPct) = model.scalar(ScalarSlot::LettingPct);
  model.scalar(ScalarSlot::NrasPotentialRent) =
      (1 - model.scalar(ScalarSlot::NrasDiscountPct) / 100) * model.scalar(ScalarSlot::PotentialRent);
}

void ApplyCountryFittings(AnalysisModel& model) {
  // Australia depreciates fittings by their effective lives; New Zealand and the USA
  // by rates, under New Zealand's names for the items.
  if (model.country == Country::NewZealand || model.country == Country::USA) {
    SetNames(model, NameSlot::FittingsFirst, kFittingsNamesNz);
    model.chattelRates = kFittingsRatesNz;
  } else {
    SetNames(model, NameSlot::FittingsFirst, kFittingsNamesAu);
    model.chattelRates = kFittingsLivesAu;
  }
}

void ResetToDefaults(AnalysisModel& model, const AppSettings& settings, const CalendarDate& today,
                     MessageSink& messages) {
  model = AnalysisModel{};
  model.country = settings.country;
  model.region = settings.region;

  model.columnYears = {0, 1, 2, 3, 5, 10};
  model.horizonYear = 10;
  SetOptions(model);
  SetRates(model);
  SetScalarSettings(model);
  SetItemNames(model);
  SetPurchaseAndLoanCosts(model);
  SetCountryDefaults(model, today);
  CopyRefinanceCosts(model);
  SetPropertyDefaults(model, today);
  SetHomeLoanDefaults(model);
  SetLivingExpenses(model);

  // An entity code the program does not know is reported by SetEntity and leaves the
  // investor, which is all a new analysis can do with it.
  (void)SetEntity(model, static_cast<int>(settings.entity), messages);
  SetIncomeDefaults(model);

  ApplyPriceChange(model);
  DeriveIncomeRows(model);
  SetYear1IncomeSummaries(model);
}

}  // namespace vrx
