#pragma once
// The tables of one analysis: inputs and results side by side, addressed by row,
// year and slot. The row and slot numbers are also the stored file layout, so they
// appear as raw numbers only in the enums below (and in the file reader/writer).

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vrx {

using Money = double;    // whole currency units, no cents scaling
using Percent = double;  // 6.5 means 6.5 %
using YearIndex = int;   // 0 = start of the analysis, 1..40 = ends of years 1..40

/// The marker of a cell that has no value (an undefined ratio, a rate of return
/// that cannot be computed). Every consumer tests validity with hasValue().
inline constexpr double NoValue = -9.9e10;

/// A value is valid when it is greater than NoValue.
constexpr bool hasValue(double v) { return v > NoValue; }

inline constexpr int kYearCount = 41;  // indexes 0..40
inline constexpr int kLastYear = 40;
using YearSeries = std::array<double, kYearCount>;

// The calendar the rents, expenses and loan payments are converted by: a year is
// twelve monthly payments and fifty-two weeks of rent.
inline constexpr int kMonthsPerYear = 12;
inline constexpr int kWeeksPerYear = 52;

// ---------------------------------------------------------------------------
// Codes shared by the whole system.

enum class Country : int16_t { Australia = 0, NewZealand = 1, USA = 2 };
inline constexpr int kCountryCount = 3;

/// Region (state) codes; NZ and Other are regions too, so every duty and fee
/// table can be indexed by one code.
enum class Region : int16_t { Qld = 0, NSW, Vic, SA, WA, NT, Tas, ACT, NZ, Other };
inline constexpr int kRegionCount = 10;
const char* RegionName(Region r);

enum class Entity : int16_t { Investor = 0, SuperFund = 1, Company = 2, Household = 3 };
inline constexpr int kEntityCount = 4;
const char* EntityName(Entity e);

enum class Person { Investor = 0, Partner = 1 };

// ---------------------------------------------------------------------------
// InvestmentTable: one row per row of the Investment Analysis sheet.
enum class InvRow : int {
  LoanARate = 0,
  LoanBRate = 1,
  EndOfYear = 2,
  PropertyValue = 3,
  PurchaseCosts = 4,
  Investments = 5,
  LoanAmount = 6,
  Equity = 7,
  CapitalGrowth = 8,
  Cpi = 9,
  GrossRent = 10,
  CashDeductions = 11,  // the part of the rental expenses that is not indexed
  LoanInterest = 12,
  RentalExpenses = 13,
  PreTaxCashFlow = 14,
  NonCashDeductions = 15,  // cash outlays of the year applied to the loan
  BuildingWriteOff = 16,
  FittingsDepreciation = 17,
  LoanCosts = 18,
  TotalDeductions = 19,
  TaxCredit = 20,
  AfterTaxCashFlow = 21,
  RateOfReturn = 22,
  PreTaxEquivalent = 23,
  HoldingCosts = 24,  // [y]: capital improvements added to the value in year y
  Count = 25
};

// ProjectionTable: home loan, portfolio, Wealth Builder, rates by year and work rows.
enum class ProjRow : int {
  InvestmentLoanPayments = 0,
  HomeLoanRepayments = 1,
  HomeLoanBalance = 2,
  TotalDebt = 3,
  HomeLoanInterest = 4,
  HomeLoanNetCost = 5,
  HomeLoanRate = 7,
  HomeValue = 8,
  HomeGrowth = 9,
  IrregularRepayments = 11,
  IrregularRedraws = 12,
  RegularRepayments = 13,
  ExtraRepayments = 14,
  RegularRedraws = 15,
  RentToCashFlow = 16,
  TaxCreditToCashFlow = 17,
  InterestPaidInCash = 18,
  ExpensesPaidInCash = 19,
  LinkedRent = 20,
  LinkedTaxCredit = 21,
  LinkedInterestPrincipal = 22,
  LinkedExpenses = 23,
  RentToLoan = 24,
  TaxCreditToLoan = 25,
  InterestAddedToLoan = 26,
  ExpensesAddedToLoan = 27,
  PrincipalRepaid = 28,
  FormerHomePaymentsToLoan = 29,
  LinkedCashSurplus = 30,
  HomeLoanRedraws = 31,
  HomeEquity = 32,
  NonDeductibleCapitalisedInterest = 33,
  WbNewLoanInterest = 35,  // interest of the properties bought in the Wealth Builder
  WbPropertiesBought = 36,
  WbPurchaseCosts = 37,
  WbPropertiesHeld = 38,
  WbTotalLoans = 39,
  WbTotalValue = 40,
  WbTotalLvr = 41,
  WbRentalIncome = 42,
  WbOtherNetIncome = 43,
  WbTotalIncome = 44,
  WbTaxPayments = 45,
  WbRentalExpenses = 46,
  WbLoanPayments = 47,
  LivingExpenses = 48,
  WbTotalExpenditure = 49,
  WbCashSavings = 50,
  WbLenderRatio = 51,
  WbAfterTaxCashFlow = 52,
  WbInvestmentEquity = 53,
  WbTaxCredits = 54,
  WbCashOutlays = 55,
  WbDeemedLoanPayments = 56,
  WbQualifiedIncome = 57,
  WbNonCashDeductions = 58,  // depreciation and loan costs of the properties bought
  HomeEquityCopy = 59,
  HomeNetCostCopy = 61,
  WbTotalLoansAtEnd = 62,  // all loans at the end of the year, the home loan included
  WbTotalValueAtEnd = 63,  // all values at the end of the year, the home included
  WbNetWorth = 64,
  RentGrowth = 65,
  LivingExpenseInflation = 66,
  IncomeGrowth = 67,
  RentalExpenseInflation = 68,
  CreditLineSurplus = 69,
  WbNewLoanABalance = 70,  // loan A balances of the properties bought
  WbNewLoanBBalance = 71,
  WbCreditLineCash = 72,  // the cash left after the credit line's months
  WbAllInterest = 75,
  WbYear1CashOutlay = 76,
  LoanAInterest = 77,
  LoanBInterest = 78,
  LoanAPrincipal = 79,
  LoanBPrincipal = 80,
  LoanABalance = 81,
  LoanBBalance = 82,
  LivingPlusRegularRepayments = 83,
  BudgetIncome = 84,
  BudgetOutgoings = 85,
  BudgetHomeLoanPayments = 86,
  Budget = 87,
  BudgetInterestEstimate = 88,
  BudgetPrincipal = 89,
  PortfolioValue = 91,  // value of the existing portfolio by year
  PortfolioLoans = 92,
  PortfolioLoanPayments = 93,
  PortfolioPropertiesHeld = 94,  // properties of the existing portfolio held in year y
  PortfolioCash = 97,            // [0]: the existing portfolio's cash at the start
  WbInvestmentLoanPayments = 98,  // payments into the new properties' loans less cash outlays
  PortfolioCapitalisedExpenses = 101,
  PortfolioDeductionsInvestor = 104,
  PortfolioDeductionsPartner = 105,
  WbNonDeductibleInterest = 106,
  WbExpensesInCash = 107,
  NrasIncentive = 108,
  DeductionReduction = 109,  // % by which the deductions are reduced before tax
  PortfolioNrasInvestor = 110,
  PortfolioNrasPartner = 111,
  LossCarriedInvestor = 113,
  LossCarriedPartner = 114,
  BudgetTaxes = 115,
  WbNewLoanPayments = 116,  // all payments into the new properties' loans
  WbPortfolioLoanPayments = 117,
  WbHomeLoanPayments = 118,
  AnnualCashSurplus = 119,
  TaxPayable = 120,
  NrasExpensesIndexed = 121,
  NrasExpensesFixed = 122,
  ExpensesIndexed = 123,
  ExpensesFixed = 124,
  NrasRent = 125,
  MarketRent = 126,
  // The Wealth Builder's tax of the year, both persons.
  WbCurrentTaxableIncome = 129,
  WbCurrentTax = 130,
  WbIncomeWithRents = 131,
  WbRentalDeductions = 132,
  WbNewTaxableIncome = 133,
  WbNewTaxPartner = 134,
  WbNewTaxInvestor = 135,
  WbNrasCredits = 136,
  WbNewTax = 137,
  NrasDeductionShare = 138,  // % of the deductions attributed to the NRAS incentive
  NrasIncentive2 = 139,
  NrasIncentive75 = 140,
  NrasIncentive25 = 141,
  NrasReducedDeductions = 142,
  ReducedDeductions = 143,
  CapitalisationRate = 144,
  AccumPortfolioInvestor = 147,
  AccumPortfolioPartner = 148,
  AccumPropertyInvestor = 149,
  AccumPropertyPartner = 150,
  DeductibleInterest = 151,
  NonDeductibleInterestPct = 152,
  Count = 199
};

// IncomeTable: 25 rows per person; the partner's row k + 25 means the investor's row k.
enum class IncomeRow : int {
  Salary = 0,
  RentalIncome = 1,  // of the existing portfolio
  OtherIncome = 2,
  AssessableIncome = 3,
  WorkExpenses = 4,
  PortfolioRentalExpenses = 5,
  PortfolioInterest = 6,
  PortfolioNonCash = 7,
  OtherDeductions = 8,
  AllowableDeductions = 9,
  TaxableIncome = 10,
  NonTaxableIncome = 11,
  CashExpenses = 12,
  TotalNetIncome = 13,
  TaxOffsets = 14,
  PortfolioDeductibleInterest = 15,
  Count = 25
};
inline constexpr int kIncomeRowsPerPerson = 25;

// SaleTable: the if-sold figures of a sale at the end of each year.
enum class SaleRow : int {
  BuildingWriteOffToDate = 0,  // kept at 0 when losses are quarantined
  EquityAfterSale = 1,
  SellingCosts = 2,  // the sum of rows 3, 4, 8 and 9
  Commission = 3,
  SolicitorFees = 4,
  CapitalGainsTax = 5,
  IrrIfSold = 6,  // % per year
  SellingCostsAndTax = 7,
  StampDutyOnSale = 8,
  OtherSellingCosts = 9,
  Count = 10
};

// TaxWorkSeries: per year, each owner's share of the rent and of the deductions.
enum class TaxWorkRow : int {
  InvestorRent = 0,
  PartnerRent = 1,
  InvestorDeductions = 2,
  PartnerDeductions = 3,
  Count = 4
};

// ModelScalars: the scalar inputs and results.
enum class ScalarSlot : int {
  CleaningExpense = 0,
  PurchasePrice = 1,
  Renovations = 2,
  BookValue = 3,
  Conveyancing = 4,
  StampDuty = 5,
  TotalCost = 6,
  WeeklyRent = 7,
  Vacancy = 8,
  PotentialRent = 9,
  LoanPaymentMonthly = 10,
  LoanPaymentYearly = 11,
  LoanCostYears = 12,
  ManagementPct = 13,
  ManagementFee = 14,
  LettingFees = 15,
  RatesExpense = 16,
  InsuranceExpense = 17,
  MaintenanceExpense = 18,
  BodyCorporateExpense = 19,
  OtherExpense = 20,
  BuildingSharePct = 21,
  BuildingCost = 22,
  BuildingWriteOffYear1 = 23,
  FittingsSharePct = 24,
  // Settings that a new analysis gives a default and that only the dialogs owning
  // them read; they are named by their place until those dialogs name them.
  Setting25 = 25,
  LoanCostAmount0 = 26,  // 26..34: the nine purchase loan-cost items as amounts
  SolicitorLoanFee = 29,
  ValuationFee = 30,
  FirstMortgageRegistration = 31,
  SecondMortgageRegistration = 32,
  SearchFees = 33,
  LoanCostPct0 = 35,  // 35..43: the same items as percentages of the loan
  EstablishmentFeePct = 35,
  MortgageeStampDutyPct = 36,
  MortgageInsurancePct = 37,
  WbInitialProperties = 44,
  InvestorIncomeDefault = 45,
  PartnerIncomeDefault = 53,
  TotalLivingExpenses = 71,
  FittingsYear1First = 74,  // 74..82
  TotalLoanCosts = 83,
  OutlayToPrice = 84,
  OutlayToRenovations = 85,
  OutlayToPurchaseCosts = 86,
  OutlayToLoanCosts = 87,
  LoanForPrice = 88,
  LoanForRenovations = 89,
  LoanForPurchaseCosts = 90,
  LoanCostsFinanced = 91,
  AdditionalLoan = 92,
  NetPresentValue = 93,  // today's dollars, deflated by CPI
  OwnershipShare = 94,
  NetYield = 96,
  LettingPct = 97,
  Year1NonCashAndNonTaxable = 98,
  Year1TotalNetIncome = 99,
  Year1OtherIncome = 101,
  Year1WorkExpenses = 102,
  Year1OtherDeductions = 104,
  Year1NonTaxableIncome = 110,
  Setting113 = 113,
  LivingExpenseFirst = 120,  // 120..137
  OtherPurchaseCosts = 139,
  PestControlExpense = 157,
  Setting158 = 158,
  Setting159 = 159,
  Setting160 = 160,
  Setting161 = 161,  // 161..163 default to multiples of the weekly rent
  Setting162 = 162,
  Setting163 = 163,
  Setting164 = 164,
  Setting165 = 165,
  Setting166 = 166,
  FurnitureCost = 170,
  FurnitureFromOutlay = 171,
  FurnitureFromLoan = 172,
  BuildingYear = 173,
  FlatTaxRate = 174,  // a fraction
  LoanAAmount = 175,
  LoanBAmount = 176,
  Setting177 = 177,
  HomeLoanTermLeft = 178,
  RefinanceAmount0 = 180,  // 180..186
  RefinancePct0 = 187,     // 187..193
  InvestmentTermLeft = 195,
  FormerHomePayment = 196,
  HomeLvr = 197,
  MowingExpense = 199,
  OutlayPaidBefore = 201,
  EquityInvested = 201,  // the same slot: equity already held, put against the price before cash
  WbStartingCash = 202,
  CgtPercent = 203,
  PreTaxEquivalentIrr = 204,
  SolicitorSellingPct = 205,
  StampDutyOnSalePct = 206,
  OtherSellingPct = 207,
  GrossYield = 208,
  CashInvested = 209,  // the investments at purchase less the equity already held
  CashNeutralOutlay = 210,
  CashPositiveYear = 211,
  FirstYearCashReturn = 212,  // %
  PortfolioEquity = 213,
  PortfolioCount = 214,
  PortfolioInvestorCount = 215,
  PortfolioPartnerCount = 216,
  Year1PropertyResult = 217,
  DvMultiplier = 218,
  WbHomeRepaidYears = 219,
  WbLastLoanRepaidYears = 220,
  HoldingCostsTotal = 221,
  HoldingCostsFromOutlay = 222,
  HoldingCostsFromLoan = 223,
  HoldingInterestRate = 224,  // the rate of the loan that carries the holding costs
  LandOtherHoldingCosts = 235,  // the other holding costs of land under construction
  Setting236 = 236,
  NrasDiscountPct = 237,
  NrasYearsLeft = 238,
  DutiableValue = 254,
  Setting255 = 255,  // cleared with the dutiable value when the price changes
  Setting261 = 261,
  PensionStartYear = 262,
  NrasBlock = 263,  // 263..276: vacancy, management %, management $, letting, 8 items, letting %, rent
  NrasVacancy = 263,
  NrasManagementPct = 264,
  NrasManagementFee = 265,
  NrasLettingFees = 266,
  NrasExpenseFirst = 267,  // 267..274: the eight rental-expense items
  NrasLettingPct = 275,
  NrasPotentialRent = 276,
  MarketBlock = 277,  // 277..290 in the same order
  MarketVacancy = 277,
  MarketManagementPct = 278,
  MarketManagementFee = 279,
  MarketLettingFees = 280,
  MarketExpenseFirst = 281,  // 281..288: the eight rental-expense items
  MarketLettingPct = 289,
  MarketPotentialRent = 290,
  OtherPurchaseCostsMarket = 292,
  OtherPurchaseCostsNras = 293,
  PensionThreshold = 294,
  PensionTaxRate = 295,
  TransferFee = 296,
  HoldingCostsClaimedYear1 = 297,
  HoldingCostsCapital = 298,
  ConstructionHoldingCosts = 299,
  Count = 300
};

// HomeLoanRecord: the home, its existing loans and the home-loan settings.
enum class HomeLoanSlot : int {
  // Settings of the home-loan, calculator and Wealth Builder dialogs that a new
  // analysis gives a default; the unnamed ones are named by their place.
  Setting0 = 0,
  LoanAmount1 = 5,   // 5..9
  LoanRate1 = 10,    // 10..14
  LoanTerm1 = 15,    // 15..19
  AmountOwing1 = 20, // 20..24
  HomeValue = 25,
  HomeLoanRate = 26,
  Setting27 = 27,
  RefinanceTerm = 28,  // years, of the refinance calculator
  Setting29 = 29,
  // The lender's ratios: the shares of each income that count as qualified income.
  LenderInvestorSalaryPct = 30,
  LenderPartnerSalaryPct = 31,
  LenderRentPct = 32,
  LenderOtherIncomePct = 33,
  Setting34 = 34,
  Repayment1 = 36,   // 36..40
  TotalRepayment = 41,
  TotalOwing = 42,
  RefinanceCosts = 43,
  HomeLoanAfterRefinance = 44,
  ExtraRepayment = 45,
  RegularRedraw = 46,
  TotalLvr = 48,
  RegularRepayment = 49,
  LenderPaymentLoadingPct = 55,  // loading on the loan payments of the debt service ratio
  Setting56 = 56,
  Setting57 = 57,
  Setting58 = 58,
  Setting59 = 59,
  Setting60 = 60,
  Setting61 = 61,
  Setting62 = 62,
  Setting63 = 63,
  Setting70 = 70,
  Setting73 = 73,
  Setting76 = 76,
  Setting77 = 77,
  Setting78 = 78,
  Setting79 = 79,
  Setting80 = 80,
  // The new property of the borrowing capacity calculator.
  BorrowingGrossYield = 89,
  BorrowingEligibleRentPct = 90,
  BorrowingInterestRate = 91,
  BorrowingAdditionalCostsPct = 92,
  BorrowingMaxLvr = 93,
  BorrowingMaxDsr = 94,
  // The limits of the Wealth Builder's search for the largest portfolio.
  WbMinCashSavings = 102,
  WbMaxLvr = 103,
  WbMaxDsr = 104,
  Setting106 = 106,
  Count = 200
};
inline constexpr int kExistingHomeLoans = 5;
/// The cost items of a home-loan refinance (scalars 180-186 and 187-193).
inline constexpr int kRefinanceItems = 7;

// ModelOptions: option flags and codes (int16; 0 = off).
enum class OptionSlot : int {
  TaxMode = 0,  // 0 flat rate, 1 scales single owner, 2 scales joint owners
  StampDutyEntered = 1,
  PurchaseCostsDeductible = 2,
  BuildingDiminishingValue = 3,
  RentPerYear = 4,
  RentsNotIndexed = 5,
  ExpensesNotIndexed = 6,
  IncomesNotIndexed = 7,
  FittingsEntered = 9,
  RentDecreasesLoan = 10,
  ExpensesAddedToLoan = 11,
  TaxCreditsDecreaseLoan = 12,
  LinkedToHomeLoan = 13,
  InterestCapitalised = 14,
  SheetHomeLoan = 15,
  RefinanceHomeLoans = 16,
  SheetInvestment = 17,
  SheetLinked = 18,
  FittingsPrimeCost = 20,
  RentEnteredForYear1 = 21,
  FittingsNotLinkedToPrice = 22,
  BuildingCostEntered = 23,
  BuildingWriteOffReducesCostBase = 25,
  RegularRepaymentEntered = 26,
  RentIndexFrom = 28,
  ExpensesIndexFrom = 29,
  IncomesIndexFrom = 30,
  SheetWealthBuilder = 31,
  CapitalisedInterestDeductible = 32,
  FittingsEffectiveLife = 33,
  WbCreditLine = 34,
  LivingIndexFrom = 35,
  LivingNotIndexed = 36,
  RentGrowthFollowsCpi = 37,
  LivingInflationFollowsCpi = 38,
  ExpenseInflationFollowsCpi = 39,
  IncomeGrowthFollowsCpi = 40,
  InvestmentCreditLine = 41,  // the investment loan is a credit line over years 1..40
  CreditLine = 42,
  LinkOptionsCreditLine = 43,
  RentPerMonth = 46,
  LossesQuarantined = 47,  // the tax scale's quarantine flag, copied for the reports
  PortfolioUpdatesIncomes = 48,  // the collated portfolio replaces the portfolio rows of the incomes
  Setting49 = 49,
  // Markers of the lender statements, one per item: assets and liabilities "*",
  // incomes 1 "w" (wage) or 2 "r" (rent), expenditures "d".
  AssetMarkFirst = 52,        // 52..66
  LiabilityMarkFirst = 67,    // 67..81
  IncomeMarkFirst = 82,       // 82..96
  ExpenditureMarkFirst = 97,  // 97..111
  RentPercentOfValue = 113,
  SplitRate = 114,
  QuarantineSet = 115,  // also: land holding costs are a capital cost
  Nras = 116,
  LinkedKeepNetCost = 117,
  LinkedUseAllCash = 118,
  LinkedPayDownInvestment = 119,
  DutyOnDutiableValue = 120,
  ShowPropertyNotes = 121,
  AnnualSurplusDisplay = 122,
  PensionPhase = 123,
  NrasOwnFigures = 124,
  NrasApportion = 125,
  EntityCode = 126,
  TaxScaleSet = 127,
  NrasInTaxVariation = 128,
  NrasDeductionsToCostBase = 129,
  WbUseDeposits = 130,
  WbConvertToInterestOnly = 131,
  TransferFeeEntered = 132,
  CpiVaries = 133,
  GrowthVaries = 134,
  RatesVary = 135,
  ValueFromCapRate = 136,
  HomeInterestDeductible = 137,
  ConstructionCostsCapital = 138,
  Count = 150
};

/// The codes of the tax mode option: a flat marginal rate, or the tax scales with
/// one owner or two.
enum class TaxMode : int16_t { FlatRate = 0, ScalesSingleOwner = 1, ScalesJointOwners = 2 };

// The land holding costs option shares slot 115 with the quarantine flag that the
// tax-scale dialog raises; the name above keeps the tax meaning, this one the other.
inline constexpr OptionSlot kLandHoldingCostsCapital = OptionSlot::QuarantineSet;

// AnalysisTexts: the fifteen free texts of an analysis.
enum class TextSlot : int {
  Consultant = 0,
  ClientName = 1,
  ClientAddress = 2,
  PropertyAddress = 3,
  PropertyDescription = 4,
  ClientPhone = 5,
  ClientEmail = 6,
  ReportSubHeading = 7,
  HeaderText = 8,
  Count = 15
};

// ItemNames: the 150 names and labels of an analysis. The positions below are the
// stored layout; the fixed points are the living-expense names (14..31), the
// statement names (61..120) and the lender's ratio label (124).
enum class NameSlot : int {
  FittingsFirst = 0,        // 0..8, nine fittings items
  RentalExpenseFirst = 9,   // 9..13: rates, insurance, maintenance, body corporate, other
  LivingExpenseFirst = 14,  // 14..31, the eighteen living-expense items
  LoanCostFirst = 32,       // 32..36 and 42..45: the nine purchase loan-cost items
  ServiceCostFirst = 37,    // 37..39: cleaning, pest control, mowing
  ManagementLabel = 40,     // "Agent's commission"
  LettingLabel = 41,        // "Letting fees"
  LoanCostSecond = 42,      // 42..45, loan-cost items 5..8
  ConveyancingLabel = 46,
  SellingCostFirst = 47,    // 47..49
  RefinanceCostFirst = 50,  // 50..56
  SpecialExpenses = 57,     // the one-off rental expenses
  BorrowingLoanFirst = 58,  // 58..60 and 121..123 and 125: seven borrowing-capacity loans
  AssetFirst = 61,          // 61..75
  LiabilityFirst = 76,      // 76..90
  IncomeFirst = 91,         // 91..105
  ExpenditureFirst = 106,   // 106..120
  BorrowingLoanSecond = 121,  // 121..123, borrowing-capacity loans 3..5
  LenderRatioLabel = 124,
  BorrowingLoanLast = 125,  // borrowing-capacity loans 6 ("Other costs")
  PartnerLabel = 126,
  Count = 150
};

/// One item of the household living-expense list.
struct CExpItem {
  std::string name;
  Money annualAmount = 0;
  bool operator==(const CExpItem&) const = default;
};

inline constexpr int kChattelItems = 9;
inline constexpr int kLivingExpenseItems = 18;
// How many years the sheet's value columns show, one each.
inline constexpr int kColumnYearCount = 6;
inline constexpr int kCalculatorRecordSize = 30;
inline constexpr int kLoanPeriodSettings = 16;

// The loan period settings: eight values per investment loan, loan A first and loan B
// last. For each repayment kind the first and the last year it applies (1..40, both
// inclusive); a pair of zeros means the loan never has that kind.
enum class InvestmentLoan : int { A = 0, B = 1 };
enum class LoanPeriod : int {
  InterestOnlyFrom = 0,
  InterestOnlyTo = 1,
  PrincipalFrom = 2,
  PrincipalTo = 3,
  CapitalisedFrom = 4,
  CapitalisedTo = 5,
  CreditLineFrom = 6,
  CreditLineTo = 7,
  Count = 8
};
inline constexpr int kLoanPeriodsPerLoan = static_cast<int>(LoanPeriod::Count);
static_assert(2 * kLoanPeriodsPerLoan == kLoanPeriodSettings, "two loans of eight period values each");
/// Where a loan's period value sits in AnalysisModel::loanPeriods.
constexpr int LoanPeriodIndex(InvestmentLoan loan, LoanPeriod period) {
  return static_cast<int>(loan) * kLoanPeriodsPerLoan + static_cast<int>(period);
}

// The ticks of the data entry check list, one per variable it walks through, in the
// order of its four pages (property, finance, investor, what if).
enum class CheckListTick : int {
  PropertyDetails = 0,
  PropertyValue = 1,
  PurchaseCosts = 2,
  RentalIncome = 3,
  RentalExpenses = 4,
  BuildingDepreciation = 5,
  FittingsDepreciation = 6,
  LoanAmount = 7,
  CashInvested = 8,
  AmountRequired = 9,
  LoanType = 10,
  InterestRate = 11,
  LoanRepayments = 12,
  LoanCosts = 13,
  TaxWriteOffPeriod = 14,
  InvestorDetails = 15,
  Income = 16,
  Deductions = 17,
  PrincipalResidence = 18,
  AmountOwing = 19,
  HomeLoanRepayments = 20,
  LivingExpenses = 21,
  PortfolioProperties = 22,
  PortfolioValue = 23,
  TaxCalculation = 24,
  InflationRate = 25,
  RentalIncomeRate = 26,
  RentalExpenseRate = 27,
  TaxableIncomeRate = 28,
  LivingExpensesRate = 29,
  CapitalGrowthRate = 30,
  Count = 31
};
inline constexpr int kCheckListTicks = static_cast<int>(CheckListTick::Count);

// Places in ChattelValues and ChattelRates with a meaning of their own: the furniture
// package bought with the property, the general fittings that a value linked to the
// price goes into, and the low-value pool under effective lives.
enum class FittingsItem : int { FurniturePackage = 0, GeneralFittings = 1, LowValuePool = 8 };
static_assert(static_cast<int>(FittingsItem::LowValuePool) == kChattelItems - 1, "the pool is the last item");

/// The complete model of one analysis. A plain value type: copying it is the
/// memory snapshot the what-if searches use. The raw arrays are public because the
/// file code moves them whole; everything else goes through the named accessors.
struct AnalysisModel {
  std::array<YearSeries, static_cast<int>(InvRow::Count)> investmentTable{};
  std::array<YearSeries, static_cast<int>(ProjRow::Count)> projectionTable{};
  std::array<YearSeries, 2 * kIncomeRowsPerPerson> incomeTable{};
  std::array<YearSeries, static_cast<int>(SaleRow::Count)> saleTable{};
  std::array<double, static_cast<int>(ScalarSlot::Count)> modelScalars{};
  std::array<double, static_cast<int>(HomeLoanSlot::Count)> homeLoanRecord{};
  std::array<int16_t, static_cast<int>(OptionSlot::Count)> modelOptions{};
  std::array<double, kCalculatorRecordSize> calculatorRecord{};
  // Per year: the investor's and the partner's shares of the rent and of the deductions.
  std::array<YearSeries, static_cast<int>(TaxWorkRow::Count)> taxWorkSeries{};
  std::array<int16_t, kColumnYearCount> columnYears{};
  int16_t horizonYear = 10;
  std::array<double, kChattelItems> chattelValues{};
  std::array<double, kChattelItems> chattelRates{};
  std::array<int16_t, kChattelItems> loanCostByAmount{};
  std::array<int16_t, kRefinanceItems> refinanceCostByAmount{};
  std::array<int16_t, kLoanPeriodSettings> loanPeriods{};
  std::array<std::string, static_cast<int>(TextSlot::Count)> analysisTexts{};
  std::array<std::string, static_cast<int>(NameSlot::Count)> itemNames{};
  std::vector<CExpItem> livingExpenseList;
  Country country = Country::Australia;
  Region region = Region::Qld;
  // Ticks of the data entry check list; not stored, cleared by ResetToDefaults.
  std::array<int32_t, kCheckListTicks> checkListTicks{};

  YearSeries& inv(InvRow r) { return investmentTable[static_cast<int>(r)]; }
  const YearSeries& inv(InvRow r) const { return investmentTable[static_cast<int>(r)]; }
  double& inv(InvRow r, YearIndex y) { return inv(r)[y]; }
  double inv(InvRow r, YearIndex y) const { return inv(r)[y]; }

  YearSeries& proj(ProjRow r) { return projectionTable[static_cast<int>(r)]; }
  const YearSeries& proj(ProjRow r) const { return projectionTable[static_cast<int>(r)]; }
  double& proj(ProjRow r, YearIndex y) { return proj(r)[y]; }
  double proj(ProjRow r, YearIndex y) const { return proj(r)[y]; }

  YearSeries& sale(SaleRow r) { return saleTable[static_cast<int>(r)]; }
  const YearSeries& sale(SaleRow r) const { return saleTable[static_cast<int>(r)]; }
  double& sale(SaleRow r, YearIndex y) { return sale(r)[y]; }
  double sale(SaleRow r, YearIndex y) const { return sale(r)[y]; }

  YearSeries& taxWork(TaxWorkRow r) { return taxWorkSeries[static_cast<int>(r)]; }
  const YearSeries& taxWork(TaxWorkRow r) const { return taxWorkSeries[static_cast<int>(r)]; }
  double& taxWork(TaxWorkRow r, YearIndex y) { return taxWork(r)[y]; }
  double taxWork(TaxWorkRow r, YearIndex y) const { return taxWork(r)[y]; }

  YearSeries& income(IncomeRow r, Person p = Person::Investor) {
    return incomeTable[static_cast<int>(r) + (p == Person::Partner ? kIncomeRowsPerPerson : 0)];
  }
  const YearSeries& income(IncomeRow r, Person p = Person::Investor) const {
    return incomeTable[static_cast<int>(r) + (p == Person::Partner ? kIncomeRowsPerPerson : 0)];
  }

  double& scalar(ScalarSlot s) { return modelScalars[static_cast<int>(s)]; }
  double scalar(ScalarSlot s) const { return modelScalars[static_cast<int>(s)]; }
  /// The slot `offset` places after `s` (for the runs of items: loan costs, blocks).
  double& scalar(ScalarSlot s, int offset) { return modelScalars[static_cast<int>(s) + offset]; }
  double scalar(ScalarSlot s, int offset) const { return modelScalars[static_cast<int>(s) + offset]; }

  double& homeLoan(HomeLoanSlot s, int offset = 0) { return homeLoanRecord[static_cast<int>(s) + offset]; }
  double homeLoan(HomeLoanSlot s, int offset = 0) const { return homeLoanRecord[static_cast<int>(s) + offset]; }

  int16_t& option(OptionSlot s) { return modelOptions[static_cast<int>(s)]; }
  int16_t option(OptionSlot s) const { return modelOptions[static_cast<int>(s)]; }
  bool isOn(OptionSlot s) const { return modelOptions[static_cast<int>(s)] != 0; }

  TaxMode taxMode() const { return static_cast<TaxMode>(option(OptionSlot::TaxMode)); }

  int32_t& checkListTick(CheckListTick t) { return checkListTicks[static_cast<int>(t)]; }
  int32_t checkListTick(CheckListTick t) const { return checkListTicks[static_cast<int>(t)]; }

  std::string& text(TextSlot s) { return analysisTexts[static_cast<int>(s)]; }
  const std::string& text(TextSlot s) const { return analysisTexts[static_cast<int>(s)]; }
  std::string& name(NameSlot s, int offset = 0) { return itemNames[static_cast<int>(s) + offset]; }
  const std::string& name(NameSlot s, int offset = 0) const { return itemNames[static_cast<int>(s) + offset]; }

  /// The entity from option 126, with an out-of-range code read as "Investor".
  Entity entity() const;
  /// The year shown in display column `column` (0..5), clamped to 0..40.
  YearIndex columnYear(int column) const;
  /// HorizonYear clamped to 1..40, as every loop over the horizon needs it.
  YearIndex horizon() const;

  bool operator==(const AnalysisModel&) const = default;
};

static_assert(sizeof(YearSeries) == kYearCount * sizeof(double), "a year series is 41 packed doubles");
static_assert(static_cast<int>(InvRow::Count) == 25);
static_assert(static_cast<int>(ProjRow::Count) == 199);
static_assert(static_cast<int>(SaleRow::Count) == 10);
static_assert(static_cast<int>(TaxWorkRow::Count) == 4);
static_assert(static_cast<int>(IncomeRow::Count) == kIncomeRowsPerPerson);
static_assert(static_cast<int>(CheckListTick::Count) == 31);
static_assert(static_cast<int>(ScalarSlot::Count) == 300);
static_assert(static_cast<int>(HomeLoanSlot::Count) == 200);
static_assert(static_cast<int>(OptionSlot::Count) == 150);

/// floor(v + 0.5): the rounding of amounts of tax to whole currency units.
inline double nearest(double v) { return std::floor(v + 0.5); }

}  // namespace vrx

namespace vrx {

class MessageSink;

/// Stores the entity code in option 126 and sets the partner label ("Partner" for
/// an investor, empty otherwise). A code outside 0..3 shows "Problem with entity"
/// and changes nothing; returns false then.
[[nodiscard]] bool SetEntity(AnalysisModel& model, int code, MessageSink& messages);

struct AppSettings;

/// A calendar date, for the few defaults that depend on the day an analysis is made.
struct CalendarDate {
  int year = 2026;
  int month = 1;
  int day = 1;
};
CalendarDate Today();

/// The fittings item names and their depreciation figures (effective lives in
/// Australia, rates elsewhere) of the model's country.
void ApplyCountryFittings(AnalysisModel& model);

/// Fills the model with the defaults of a new analysis for the settings' country,
/// region and entity, then derives the income rows and the home-loan totals.
void ResetToDefaults(AnalysisModel& model, const AppSettings& settings, const CalendarDate& today,
                     MessageSink& messages);

/// The price-change rule, after an edit of the year-0 property value and at the end
/// of ResetToDefaults: the purchase price and what follows it (building cost,
/// dutiable value, fittings, the market and NRAS rent-and-expense blocks).
void ApplyPriceChange(AnalysisModel& model);

/// Derives the income rows of year y (1..40) for both persons from their inputs
/// (salary, assessable income, deductions, taxable and net income) and, when year y
/// is indexed, carries them into year y + 1 by the income growth of year y.
void DeriveIncomeYear(AnalysisModel& model, YearIndex y);
/// DeriveIncomeYear for every year 1..40 in order.
void DeriveIncomeRows(AnalysisModel& model);
/// The year-1 figures of the income rows that the lender statements and the reports
/// show without reading the rows: other income, work expenses, other deductions,
/// non-taxable income, the non-cash and non-taxable total and the total net income.
void SetYear1IncomeSummaries(AnalysisModel& model);

}  // namespace vrx
