// The defaults of a new analysis. Expected figures are the published defaults of a
// new analysis, or hand calculations from them as the comments show.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"

namespace vrx {
namespace {

// Table cases print as their names in test listings.
template <typename Case>
  requires requires(const Case& c) { c.name; }
// The constraint limits this overload to types with a `name` member, so gtest's own printer stays
// in use for every other type.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The hand-worked figures below are given to four decimals (for example 4,861.4916), so each must
// agree with the model to within this margin.
constexpr double kTolerance = 1e-4;  // currency units and percentage points

// Builds a fresh model for each check, so no test sees changes made by another. The default date
// of 15 June 2026 feeds the date-driven defaults: the New Zealand interest rule, NRAS years and
// the year-0 end of year.
AnalysisModel NewAnalysis(Country country, Region region = Region::Qld, Entity entity = Entity::Investor,
                          CalendarDate today = {2026, 6, 15}) {
  AppSettings settings;
  settings.country = country;
  settings.region = region;
  settings.entity = entity;
  // A new analysis may report problems; this sink discards them, so tests that need the messages
  // call ResetToDefaults with a RecordingMessageSink instead.
  NullMessageSink messages;
  AnalysisModel model;
  ResetToDefaults(model, settings, today, messages);
  return model;
}

// ---------------------------------------------------------------------------
// Country differences.

struct CountryCase {
  // Used as the test-name suffix by the generator in INSTANTIATE_TEST_SUITE_P, so it must be
  // non-empty, unique and made only of letters, digits or underscores.
  const char* label;
  Country country;
  const char* fittings0;
  const char* fittings1;
  const char* fittings4;
  const char* fittings8;
  // Australia uses effective lives (option 33 is 1), so its figures are years, such as 13.333 and
  // 8. The others use rates in percent, such as 20 and 40.
  double fittingsFigure0;  // effective life (years) or rate (%)
  double fittingsFigure3;
  int effectiveLives;      // option 33
  double buildingWriteOff; // % a year
  int diminishingValue;    // option 3
  double buildingShare;    // slot 21
  double loanCostYears;    // slot 12
  double managementPct;    // slot 13
  double managementFee;    // slot 14
  double loanCostAmounts[5];  // slots 29..33 (Queensland registration in Australia)
  double loanCostPcts[3];     // slots 35..37
  int valueFromCapRate;       // option 136
  int rentPerMonth;           // option 46
  int dutyEntered;            // options 1 and 132
  double rentCell;            // the year-0 rent as entered
  double potentialRent;       // slot 9
  double generalFittings;     // ChattelValues[1] after the price rule
  const char* rentalExpense0;
  const char* rentalExpense3;
  const char* managementLabel;
  const char* conveyancingLabel;
  const char* lenderRatioLabel;
  int taxScaleSet;  // option 127
};

// Management fee = potential rent × (1 − 2 % vacancy) × the country's rate:
//   Australia   36,400 × 0.98 × 8.25 %   = 2,942.94
//   New Zealand 36,400 × 0.98 × 8.4375 % = 3,009.825
//   USA         12 × 3,033 = 36,396; × 0.98 × 10 % = 3,566.808
// General fittings: the price rule sets them to the fittings share of the price
// (slot 24): 0 % in Australia; 6 % of 750,000 = 45,000 in New Zealand, which
// replaces the country's own 8,400; in the USA the fittings are not linked to the
// price (option 22) and keep their 0.
const CountryCase kCountryCases[] = {
    {"Australia", Country::Australia, "Furniture package", "General fittings", "Hot water sys.", "Low-value pool",
     13.333, 8, 1, 2.5, 0, 50, 5, 8.25, 2942.94, {1000, 300, 238.14, 238.14, 200}, {0.5, 0, 0.32}, 0, 0, 0,
     700, 36400, 0, "Rates", "Body corporate", "Agent's commission", "Conveyancing costs", "Debt service ratio",
     0},
    {"NewZealand", Country::NewZealand, "Furniture", "General chattels", "Light fittings", "Other", 20, 40, 0, 0,
     1, 70, 1, 8.4375, 3009.825, {0, 250, 46, 46, 21}, {1, 0, 0}, 0, 0, 0, 700, 36400, 45000, "Rates",
     "Body corporate", "Agent's commission", "Conveyancing costs", "Debt service ratio", 1},
    {"USA", Country::USA, "Furniture", "General chattels", "Light fittings", "Other", 20, 40, 0, 100.0 / 27.5, 0,
     70, 1, 10, 3566.808, {0, 250, 46, 46, 21}, {1, 0, 0}, 1, 1, 1, 3033, 36396, 0, "Property taxes",
     "Owners association fees", "Property manager fees", "Escrow costs", "Debt income ratio", 0},
};

// Empty fixture: each test reads its country row through GetParam, and both tests below run once
// per row of kCountryCases.
class CountryDefaults : public ::testing::TestWithParam<CountryCase> {};

TEST_P(CountryDefaults, FittingsBuildingAndLoanCosts) {
  const CountryCase& c = GetParam();
  const AnalysisModel m = NewAnalysis(c.country);

  EXPECT_EQ(m.country, c.country);
  EXPECT_EQ(m.name(NameSlot::FittingsFirst, 0), c.fittings0);
  EXPECT_EQ(m.name(NameSlot::FittingsFirst, 1), c.fittings1);
  EXPECT_EQ(m.name(NameSlot::FittingsFirst, 4), c.fittings4);
  EXPECT_EQ(m.name(NameSlot::FittingsFirst, 8), c.fittings8);
  // Only entries 0 and 3 are checked, as samples that show whether the country's table of lives or
  // rates was loaded.
  EXPECT_NEAR(m.chattelRates[0], c.fittingsFigure0, kTolerance);
  EXPECT_NEAR(m.chattelRates[3], c.fittingsFigure3, kTolerance);
  EXPECT_EQ(m.option(OptionSlot::FittingsEffectiveLife), c.effectiveLives);
  // New Zealand's 45,000 shows that the price rule ran after the country's own values were loaded
  // and overwrote the 8,400.
  EXPECT_NEAR(m.chattelValues[1], c.generalFittings, kTolerance);

  // Year-0 column of the write-off row: 2.5 in Australia, none in New Zealand, and 100 / 27.5 =
  // 3.6364 in the USA.
  EXPECT_NEAR(m.inv(InvRow::BuildingWriteOff, 0), c.buildingWriteOff, kTolerance);
  EXPECT_EQ(m.option(OptionSlot::BuildingDiminishingValue), c.diminishingValue);
  EXPECT_NEAR(m.scalar(ScalarSlot::BuildingSharePct), c.buildingShare, kTolerance);
  // The building cost follows the share: 50 % or 70 % of 750,000.
  EXPECT_NEAR(m.scalar(ScalarSlot::BuildingCost), c.buildingShare / 100 * 750000, kTolerance);

  // The period over which loan costs are spread, in years: 5 in Australia and 1 elsewhere.
  EXPECT_NEAR(m.scalar(ScalarSlot::LoanCostYears), c.loanCostYears, kTolerance);
  // Five consecutive amount slots starting at SolicitorLoanFee; a failure is labelled with the
  // item number, which counts from 3.
  for (int k = 0; k < 5; ++k)
    EXPECT_NEAR(m.scalar(ScalarSlot::SolicitorLoanFee, k), c.loanCostAmounts[k], kTolerance) << "item " << k + 3;
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(m.scalar(ScalarSlot::LoanCostPct0, k), c.loanCostPcts[k], kTolerance) << "item " << k;
  // Only New Zealand selects tax scale set 1; Australia and the USA keep 0.
  EXPECT_EQ(m.option(OptionSlot::TaxScaleSet), c.taxScaleSet);
}

TEST_P(CountryDefaults, RentManagementAndTerminology) {
  const CountryCase& c = GetParam();
  const AnalysisModel m = NewAnalysis(c.country);

  // Only the USA takes rent per month, so its entered cell of 3,033 becomes 12 × 3,033 = 36,396 a
  // year. Australia's 700 a week gives 52 × 700 = 36,400.
  EXPECT_EQ(m.option(OptionSlot::RentPerMonth), c.rentPerMonth);
  EXPECT_NEAR(m.inv(InvRow::GrossRent, 0), c.rentCell, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::PotentialRent), c.potentialRent, kTolerance);
  // The market block starts as a copy of the potential rent, so both slots compare against one
  // expected value.
  EXPECT_NEAR(m.scalar(ScalarSlot::MarketPotentialRent), c.potentialRent, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::ManagementPct), c.managementPct, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::ManagementFee), c.managementFee, kTolerance);
  EXPECT_EQ(m.option(OptionSlot::ValueFromCapRate), c.valueFromCapRate);
  // Stamp duty and transfer fee share one "entered" flag per country: both are 1 only in the USA.
  EXPECT_EQ(m.option(OptionSlot::StampDutyEntered), c.dutyEntered);
  EXPECT_EQ(m.option(OptionSlot::TransferFeeEntered), c.dutyEntered);
  // The expected value reuses rentPerMonth because in every row the two flags are equal.
  EXPECT_EQ(m.option(OptionSlot::FittingsNotLinkedToPrice), c.rentPerMonth);  // only the USA
  // Whether or not the duties count as entered, a new analysis starts with both at zero in every
  // country.
  EXPECT_NEAR(m.scalar(ScalarSlot::StampDuty), 0, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::TransferFee), 0, kTolerance);

  EXPECT_EQ(m.name(NameSlot::RentalExpenseFirst, 0), c.rentalExpense0);
  EXPECT_EQ(m.name(NameSlot::RentalExpenseFirst, 3), c.rentalExpense3);
  EXPECT_EQ(m.name(NameSlot::ManagementLabel), c.managementLabel);
  EXPECT_EQ(m.name(NameSlot::ConveyancingLabel), c.conveyancingLabel);
  EXPECT_EQ(m.name(NameSlot::LenderRatioLabel), c.lenderRatioLabel);
}

// The lambda turns each row's label into the name suffix, giving names such as
// NewAnalysis/CountryDefaults.FittingsBuildingAndLoanCosts/Australia.
INSTANTIATE_TEST_SUITE_P(NewAnalysis, CountryDefaults, ::testing::ValuesIn(kCountryCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.label); });

// Item 0 is the same in both countries; item 1 differs, because the USA replaces stamp duty on
// sale with a general entry.
TEST(NewAnalysis, UsaSellingCostsHaveNoStampDuty) {
  const AnalysisModel m = NewAnalysis(Country::USA);
  EXPECT_EQ(m.name(NameSlot::SellingCostFirst, 0), "Solicitor's fees");
  EXPECT_EQ(m.name(NameSlot::SellingCostFirst, 1), "Other selling costs");
  EXPECT_EQ(NewAnalysis(Country::Australia).name(NameSlot::SellingCostFirst, 1), "Stamp duty on sale");
}

// ---------------------------------------------------------------------------
// The first-mortgage registration fee of each region (the published fee table),
// which the refinance items copy; the ACT alone lets purchase costs be deducted.

struct RegionCase {
  const char* label;
  int code;
  double registrationFee;
};

// Codes 0 to 9 cover every named region. The extra row passes −1 to show that a code outside that
// range is kept as given and still yields a fee.
const RegionCase kRegionCases[] = {
    {"Qld", 0, 238.14}, {"NSW", 1, 175.7},  {"Vic", 2, 135.8},   {"SA", 3, 198.0},
    {"WA", 4, 216.6},   {"NT", 5, 176.0},   {"Tas", 6, 163.3},   {"ACT", 7, 178.0},
    {"NZ", 8, 90.0},    {"Other", 9, 181.0}, {"Negative", -1, 192.0},
};

class RegionDefaults : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionDefaults, MortgageRegistrationFee) {
  const RegionCase& c = GetParam();
  // The integer is cast straight to Region, so the model receives the raw code, −1 included; the
  // country stays Australia for every row.
  const AnalysisModel m = NewAnalysis(Country::Australia, static_cast<Region>(c.code));
  EXPECT_EQ(static_cast<int>(m.region), c.code);
  // The first and second mortgage registrations take the same regional fee.
  EXPECT_NEAR(m.scalar(ScalarSlot::FirstMortgageRegistration), c.registrationFee, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::SecondMortgageRegistration), c.registrationFee, kTolerance);
  // A refinance registers one mortgage.
  EXPECT_NEAR(m.scalar(ScalarSlot::RefinanceAmount0, 5), c.registrationFee, kTolerance);
  // Item 6 is also named "Registration of mortgage" (see ItemNames), but only item 5 receives the
  // fee.
  EXPECT_NEAR(m.scalar(ScalarSlot::RefinanceAmount0, 6), 0, kTolerance);
  // Code 7 is the ACT row, so the flag is 1 only there and 0 for every other code, −1 included.
  EXPECT_EQ(m.option(OptionSlot::PurchaseCostsDeductible), c.code == 7 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(NewAnalysis, RegionDefaults, ::testing::ValuesIn(kRegionCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.label); });

// ---------------------------------------------------------------------------
// Dates.

TEST(NewAnalysis, NewZealandInterestRuleEndsOnFirstApril2025) {
  struct Case {
    Country country;
    CalendarDate today;
    double nonDeductiblePct;
  };
  // The rows bracket the change date from both sides, add an earlier date, and include an
  // Australian date on which the rule must not apply.
  const Case cases[] = {
      {Country::NewZealand, {2025, 3, 31}, 20},  // the last day of the rule
      {Country::NewZealand, {2025, 4, 1}, 0},    // the first day without it
      {Country::NewZealand, {2024, 12, 31}, 20},
      {Country::Australia, {2025, 3, 31}, 0},    // a New Zealand rule only
  };
  for (const Case& c : cases) {
    const AnalysisModel m = NewAnalysis(c.country, Region::Qld, Entity::Investor, c.today);
    // Only projection year 1 carries the 20 % non-deductible share; the streamed date names the
    // row that fails.
    EXPECT_NEAR(m.proj(ProjRow::NonDeductibleInterestPct, 1), c.nonDeductiblePct, kTolerance)
        << c.today.year << "-" << c.today.month << "-" << c.today.day;
    // Year 2 is zero in every row, so the rule never reaches past the first projection year.
    EXPECT_NEAR(m.proj(ProjRow::NonDeductibleInterestPct, 2), 0, kTolerance);
  }
}

TEST(NewAnalysis, NrasYearsLeftFollowPurchaseYear) {
  struct Case {
    int year;
    double yearsLeft;  // min(10, 2026 - year), not below 0
  };
  // Traced through min(10, 2026 − year): 2020 gives 6, 2025 gives 1, 2010 gives 16 capped to 10,
  // and 2026 or 2030 give 0 or less, which is floored to 0.
  const Case cases[] = {{2020, 6}, {2026, 0}, {2030, 0}, {2010, 10}, {2025, 1}};
  for (const Case& c : cases) {
    // Only the year of the date varies; 1 July stays after the New Zealand cut-off, so that rule
    // plays no part here.
    const AnalysisModel m = NewAnalysis(Country::Australia, Region::Qld, Entity::Investor, {c.year, 7, 1});
    EXPECT_NEAR(m.scalar(ScalarSlot::NrasYearsLeft), c.yearsLeft, kTolerance) << c.year;
    // The year-0 end of year and the building year both take the year of the given date.
    EXPECT_NEAR(m.inv(InvRow::EndOfYear, 0), c.year, kTolerance);
    EXPECT_NEAR(m.scalar(ScalarSlot::BuildingYear), c.year, kTolerance);
  }
}

// ---------------------------------------------------------------------------
// Entity.

TEST(SetEntity, UnknownCodeIsRefusedAndChangesNothing) {
  AnalysisModel m = NewAnalysis(Country::Australia);
  // 4 lies just past the highest valid code 3, −1 just below 0, and 99 far out; all must be
  // refused.
  for (int code : {4, -1, 99}) {
    // A full copy, so the equality check below proves that a refused code leaves every field
    // untouched, not just the entity.
    const AnalysisModel before = m;
    RecordingMessageSink messages;
    EXPECT_FALSE(SetEntity(m, code, messages));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Problem with entity"});
    // A refusal is reported as information, not as an error.
    EXPECT_EQ(messages.entries.front().kind, MessageKind::Information);
    EXPECT_TRUE(m == before) << code;
  }
}

TEST(SetEntity, PartnerLabelOnlyForAnInvestor) {
  struct Case {
    int code;
    const char* partnerLabel;
  };
  // The codes are applied in turn to one model, so rows 1 to 3 also show that leaving the investor
  // clears the partner label set by row 0.
  const Case cases[] = {{0, "Partner"}, {1, ""}, {2, ""}, {3, ""}};
  AnalysisModel m = NewAnalysis(Country::Australia);
  for (const Case& c : cases) {
    RecordingMessageSink messages;
    EXPECT_TRUE(SetEntity(m, c.code, messages));
    // A valid code produces no message at all.
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(m.option(OptionSlot::EntityCode), c.code);
    // The stored option and the entity() accessor must agree after each change.
    EXPECT_EQ(static_cast<int>(m.entity()), c.code);
    EXPECT_EQ(m.name(NameSlot::PartnerLabel), c.partnerLabel);
  }
}

TEST(NewAnalysis, IncomesOfEachEntity) {
  struct Case {
    Entity entity;
    double investorIncome;  // slot 45
    double partnerIncome;   // slot 53
    const char* partnerLabel;
  };
  // A household folds both default incomes into the investor slot (120,000 + 50,000 = 170,000),
  // leaving no partner income. A super fund and a company keep 120,000 and drop the partner.
  const Case cases[] = {
      {Entity::Investor, 120000, 50000, "Partner"},
      {Entity::SuperFund, 120000, 0, ""},
      {Entity::Company, 120000, 0, ""},
      {Entity::Household, 170000, 0, ""},
  };
  for (const Case& c : cases) {
    const AnalysisModel m = NewAnalysis(Country::Australia, Region::Qld, c.entity);
    EXPECT_EQ(m.entity(), c.entity);
    EXPECT_NEAR(m.scalar(ScalarSlot::InvestorIncomeDefault), c.investorIncome, kTolerance);
    EXPECT_NEAR(m.scalar(ScalarSlot::PartnerIncomeDefault), c.partnerIncome, kTolerance);
    // Year 1 of the taxable-income row must equal the default slot, so each entity's defaults
    // reach the income table.
    EXPECT_NEAR(m.income(IncomeRow::TaxableIncome, Person::Investor)[1], c.investorIncome, kTolerance);
    EXPECT_NEAR(m.income(IncomeRow::TaxableIncome, Person::Partner)[1], c.partnerIncome, kTolerance);
    EXPECT_EQ(m.name(NameSlot::PartnerLabel), c.partnerLabel);
  }
}

TEST(NewAnalysis, UnknownEntityInSettingsIsReportedAndLeavesTheInvestor) {
  AppSettings settings;
  // 7 is outside the four entities; the other settings keep their defaults.
  settings.entity = static_cast<Entity>(7);
  RecordingMessageSink messages;
  AnalysisModel m;
  ResetToDefaults(m, settings, {2026, 1, 1}, messages);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Problem with entity"});
  // The unknown entity is reported and the model falls back to an investor, which keeps the
  // partner's 50,000 of year-1 income.
  EXPECT_EQ(m.entity(), Entity::Investor);
  EXPECT_NEAR(m.income(IncomeRow::TaxableIncome, Person::Partner)[1], 50000, kTolerance);
}

// ---------------------------------------------------------------------------
// Incomes of a new analysis: taxable incomes of 120,000 and 50,000 with nothing
// else entered make salaries of the same amounts; incomes grow with the 3 % CPI.

TEST(NewAnalysis, IncomeRowsAreDerivedAndIndexed) {
  const AnalysisModel m = NewAnalysis(Country::Australia);
  struct Case {
    YearIndex year;
    double investor;  // 120,000 × 1.03^(year − 1)
    double partner;   // 50,000 × 1.03^(year − 1)
  };
  // Worked through the rule: year 3 is 120,000 × 1.0609 = 127,308 and 50,000 × 1.0609 = 53,045.
  // Year 10 uses 1.03^9 = 1.3047732.
  const Case cases[] = {{1, 120000, 50000}, {2, 123600, 51500}, {3, 127308, 53045}, {10, 156572.7821, 65238.6592}};
  for (const Case& c : cases) {
    EXPECT_NEAR(m.income(IncomeRow::TaxableIncome, Person::Investor)[c.year], c.investor, kTolerance) << c.year;
    EXPECT_NEAR(m.income(IncomeRow::Salary, Person::Investor)[c.year], c.investor, kTolerance) << c.year;
    // With no other income or deductions, assessable and total net income equal the salary in
    // every year checked.
    EXPECT_NEAR(m.income(IncomeRow::AssessableIncome, Person::Investor)[c.year], c.investor, kTolerance);
    EXPECT_NEAR(m.income(IncomeRow::TotalNetIncome, Person::Investor)[c.year], c.investor, kTolerance);
    EXPECT_NEAR(m.income(IncomeRow::TaxableIncome, Person::Partner)[c.year], c.partner, kTolerance) << c.year;
    EXPECT_NEAR(m.income(IncomeRow::Salary, Person::Partner)[c.year], c.partner, kTolerance) << c.year;
  }
  // Year-1 summaries: the household's net income is 120,000 + 50,000.
  EXPECT_NEAR(m.scalar(ScalarSlot::Year1TotalNetIncome), 170000, kTolerance);
  // Other income, other deductions and non-cash or non-taxable items are all empty in a new
  // analysis.
  EXPECT_NEAR(m.scalar(ScalarSlot::Year1OtherIncome), 0, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::Year1OtherDeductions), 0, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::Year1NonCashAndNonTaxable), 0, kTolerance);
}

// ---------------------------------------------------------------------------
// Living expenses and the home loan.

TEST(NewAnalysis, HomeLoanRepaymentIsTheAnnuityOfLoanOne) {
  // Home value 1.2 × 750,000 = 900,000; loan 1 = 0.8 × 900,000 = 720,000 over
  // 25 years at 6.5 %: with f = 0.065 / 12 and n = 300, (1 + f)^300 = 5.0561978,
  // repayment = 720,000 × f × 5.0561978 / 4.0561978 = 4,861.4916 a month.
  // Owing 0.7 × 900,000 = 630,000.
  const AnalysisModel m = NewAnalysis(Country::Australia);
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::HomeValue), 900000, kTolerance);
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::LoanAmount1), 720000, kTolerance);
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::LoanRate1), 6.5, kTolerance);
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::LoanTerm1), 25, kTolerance);
  // The single, total and regular repayments agree because only loan 1 exists in a new analysis.
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::Repayment1), 4861.4916, kTolerance);
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::TotalRepayment), 4861.4916, kTolerance);
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::RegularRepayment), 4861.4916, kTolerance);
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::AmountOwing1), 630000, kTolerance);
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::TotalOwing), 630000, kTolerance);
  EXPECT_NEAR(m.homeLoan(HomeLoanSlot::HomeLoanAfterRefinance), 630000, kTolerance);
  // Year 0 of the projection's home-loan balance starts from the amount owing, not from the
  // 720,000 loan amount.
  EXPECT_NEAR(m.proj(ProjRow::HomeLoanBalance, 0), 630000, kTolerance);
}

TEST(NewAnalysis, LivingExpensesLeaveOutTheMortgage) {
  const AnalysisModel m = NewAnalysis(Country::Australia);
  // The list holds the eighteen named items less the mortgage, so list indices from 3 onward sit
  // one below their name slots. For example, list[16] "Other" matches name slot 17.
  ASSERT_EQ(m.livingExpenseList.size(), 17u);
  EXPECT_TRUE(std::none_of(m.livingExpenseList.begin(), m.livingExpenseList.end(),
                           [](const CExpItem& item) { return item.name == "Mortgage payments"; }));
  // Before index 3 the two numberings still agree: list[0] is "Rates", just as slot 1 holds 1,750
  // in both.
  EXPECT_EQ(m.livingExpenseList[0], (CExpItem{"Rates", 2800}));
  EXPECT_EQ(m.livingExpenseList[3], (CExpItem{"Fuel & power", 2500}));
  EXPECT_EQ(m.livingExpenseList[11], (CExpItem{"Houshold furniture", 3000}));
  EXPECT_EQ(m.livingExpenseList[16], (CExpItem{"Other", 0}));
  // 2800 + 1750 + 2500 + 2500 + 8500 + 8500 + 4000 + 500 + 1500 + 3000 + 1800
  // + 2800 + 1800 + 3050 = 45,000.
  EXPECT_NEAR(m.scalar(ScalarSlot::TotalLivingExpenses), 45000, kTolerance);

  // The eighteen items keep the mortgage in its place: 12 × 4,861.4916 a year.
  EXPECT_EQ(m.name(NameSlot::LivingExpenseFirst, 3), "Mortgage payments");
  // The name slots keep the mortgage at index 3 with its yearly amount, even though the list drops
  // it from the 45,000 total.
  EXPECT_NEAR(m.scalar(ScalarSlot::LivingExpenseFirst, 3), 58337.8987, kTolerance);
  EXPECT_EQ(m.name(NameSlot::LivingExpenseFirst, 17), "Other");
  EXPECT_NEAR(m.scalar(ScalarSlot::LivingExpenseFirst, 1), 1750, kTolerance);
}

// ---------------------------------------------------------------------------
// The purchase and the names of a new Australian analysis.

TEST(NewAnalysis, PurchaseFiguresFollowPriceAndRent) {
  const AnalysisModel m = NewAnalysis(Country::Australia);
  struct Case {
    const char* what;
    ScalarSlot slot;
    double expected;
  };
  // Each row pairs a slot with a figure worked from the 750,000 price or the 700 weekly rent. For
  // example, conveyancing is 0.5 % × 750,000 = 3,750 and the dutiable value is 750,000 − 375,000
  // of building.
  const Case cases[] = {
      {"price", ScalarSlot::PurchasePrice, 750000},
      {"conveyancing 0.5 %", ScalarSlot::Conveyancing, 3750},
      {"weekly rent", ScalarSlot::WeeklyRent, 700},
      {"potential rent 52 × 700", ScalarSlot::PotentialRent, 36400},
      {"letting fees, one week", ScalarSlot::LettingFees, 700},
      {"rates 0.5 %", ScalarSlot::RatesExpense, 3750},
      {"insurance 0.25 %", ScalarSlot::InsuranceExpense, 1875},
      {"maintenance 0.2 %", ScalarSlot::MaintenanceExpense, 1500},
      {"outlay to price, 10 %", ScalarSlot::OutlayToPrice, 75000},
      {"dutiable value, price less building", ScalarSlot::DutiableValue, 375000},
      {"book value", ScalarSlot::BookValue, 750000},
      {"2 weeks' rent", ScalarSlot::Setting161, 1400},
      {"1.5 weeks' rent", ScalarSlot::Setting162, 1050},
      {"0.9 weeks' rent", ScalarSlot::Setting163, 630},
      {"NRAS rent, 80 % of 36,400", ScalarSlot::NrasPotentialRent, 29120},
      {"market block: rates", ScalarSlot::MarketExpenseFirst, 3750},
      {"market block: management", ScalarSlot::MarketManagementFee, 2942.94},
      {"capital gains share", ScalarSlot::CgtPercent, 50},
      {"pension threshold", ScalarSlot::PensionThreshold, 100000},
  };
  // The streamed description names the row that fails.
  for (const Case& c : cases) EXPECT_NEAR(m.scalar(c.slot), c.expected, kTolerance) << c.what;

  EXPECT_NEAR(m.inv(InvRow::PropertyValue, 0), 750000, kTolerance);
  EXPECT_NEAR(m.inv(InvRow::Investments, 0), 75000, kTolerance);
  EXPECT_NEAR(m.proj(ProjRow::WbCashSavings, 0), 75000, kTolerance);
  // Column 40 is checked so that the loan rate and the income growth are shown to be filled
  // through to the far end of their rows.
  EXPECT_NEAR(m.inv(InvRow::LoanARate, 40), 6.5, kTolerance);
  EXPECT_NEAR(m.proj(ProjRow::IncomeGrowth, 40), 3.0, kTolerance);
  // The summary columns show years 0, 1, 2, 3, 5 and 10, and the horizon equals the last of them.
  EXPECT_EQ(m.columnYears, (std::array<int16_t, 6>{0, 1, 2, 3, 5, 10}));
  EXPECT_EQ(m.horizon(), 10);
  EXPECT_TRUE(m.isOn(OptionSlot::SheetInvestment));
  // In both flag arrays the first three items are 0 and the rest are 1.
  EXPECT_EQ(m.loanCostByAmount, (std::array<int16_t, 9>{0, 0, 0, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(m.refinanceCostByAmount, (std::array<int16_t, 7>{0, 0, 0, 1, 1, 1, 1}));
}

// Each row names a slot and an offset from it; an empty string marks the first unused slot after a
// filled block, as at AssetFirst + 12 and IncomeFirst + 6.
TEST(NewAnalysis, ItemNames) {
  const AnalysisModel m = NewAnalysis(Country::Australia);
  struct Case {
    NameSlot slot;
    int offset;
    const char* expected;
  };
  const Case cases[] = {
      {NameSlot::LoanCostFirst, 0, "Establishment fees"},
      {NameSlot::LoanCostFirst, 4, "Valuation fees"},
      {NameSlot::LoanCostSecond, 0, "Registration of 1st mortgage"},
      {NameSlot::LoanCostSecond, 3, "Other loan costs"},
      {NameSlot::RefinanceCostFirst, 4, "Valuation fees"},
      {NameSlot::RefinanceCostFirst, 5, "Registration of mortgage"},
      {NameSlot::RefinanceCostFirst, 6, "Registration of mortgage"},
      {NameSlot::RentalExpenseFirst, 4, "Other expenses"},
      {NameSlot::ServiceCostFirst, 2, "Mowing"},
      {NameSlot::SpecialExpenses, 0, "Special expenses"},
      {NameSlot::LettingLabel, 0, "Letting fees"},
      {NameSlot::SellingCostFirst, 2, "Other selling costs"},
      {NameSlot::AssetFirst, 11, "Furniture"},
      {NameSlot::AssetFirst, 12, ""},
      {NameSlot::LiabilityFirst, 10, "Tax liabilities"},
      {NameSlot::IncomeFirst, 5, "Other guaranteed income"},
      {NameSlot::IncomeFirst, 6, ""},
      {NameSlot::ExpenditureFirst, 9, "Partner's tax"},
      {NameSlot::BorrowingLoanFirst, 2, "Personal Loan"},
      {NameSlot::BorrowingLoanSecond, 0, "Bankcard"},
      {NameSlot::BorrowingLoanSecond, 2, "Special expenses"},
      {NameSlot::BorrowingLoanLast, 0, "Other costs"},
      {NameSlot::PartnerLabel, 0, "Partner"},
  };
  // The failure message prints the absolute slot number, the block start plus the offset.
  for (const Case& c : cases)
    EXPECT_EQ(m.name(c.slot, c.offset), c.expected) << static_cast<int>(c.slot) + c.offset;
}

// ---------------------------------------------------------------------------
// The price-change rule.

TEST(ApplyPriceChange, FittingsAndBuildingFollowThePrice) {
  // A new price of 500,000 with a 6 % fittings share: 30,000 of fittings, half of it
  // in the low-value pool under effective lives; building 50 % = 250,000.
  AnalysisModel m = NewAnalysis(Country::Australia);
  // The Australian share starts at 0 %; raising it to 6 % gives the price rule fittings to
  // distribute.
  m.scalar(ScalarSlot::FittingsSharePct) = 6;
  // Furniture and renovations are set to non-zero values so that the rule can be seen clearing
  // them to 0.
  m.scalar(ScalarSlot::FurnitureCost) = 9000;
  m.scalar(ScalarSlot::Renovations) = 20000;
  // The rule takes the new price from the year-0 property value and copies it into the purchase
  // price.
  m.inv(InvRow::PropertyValue, 0) = 500000;
  ApplyPriceChange(m);
  EXPECT_NEAR(m.scalar(ScalarSlot::PurchasePrice), 500000, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::BuildingCost), 250000, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::DutiableValue), 250000, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::Renovations), 0, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::FurnitureCost), 0, kTolerance);
  // Under effective lives, 30,000 is split evenly between general fittings (entry 1) and the
  // low-value pool (entry 8).
  EXPECT_NEAR(m.chattelValues[1], 15000, kTolerance);
  EXPECT_NEAR(m.chattelValues[8], 15000, kTolerance);

  // Without effective lives the whole 30,000 is general fittings.
  m.option(OptionSlot::FittingsEffectiveLife) = 0;
  // Running the rule a second time on the same model recomputes the split, rather than adding to
  // the previous one.
  ApplyPriceChange(m);
  EXPECT_NEAR(m.chattelValues[1], 30000, kTolerance);
  EXPECT_NEAR(m.chattelValues[8], 0, kTolerance);
}

TEST(ApplyPriceChange, EnteredFiguresAreKept) {
  AnalysisModel m = NewAnalysis(Country::Australia);
  // Three flags tell the rule to keep the entered building cost and fittings, and to work the duty
  // from the dutiable value.
  m.option(OptionSlot::BuildingCostEntered) = 1;
  m.option(OptionSlot::FittingsNotLinkedToPrice) = 1;
  m.option(OptionSlot::DutyOnDutiableValue) = 1;
  m.scalar(ScalarSlot::BuildingCost) = 123000;
  m.chattelValues[2] = 4000;
  // The new price of 600,000 goes through the year-0 property value, as in the previous test.
  m.inv(InvRow::PropertyValue, 0) = 600000;
  ApplyPriceChange(m);
  EXPECT_NEAR(m.scalar(ScalarSlot::BuildingCost), 123000, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::DutiableValue), 477000, kTolerance);  // 600,000 − 123,000
  EXPECT_NEAR(m.chattelValues[2], 4000, kTolerance);
  // The rule keeps the entered figures but switches off duty on the dutiable value, leaving the
  // flag at 0.
  EXPECT_EQ(m.option(OptionSlot::DutyOnDutiableValue), 0);
}

// ---------------------------------------------------------------------------

TEST(NewAnalysis, EveryFigureIsFinite) {
  // Each country loads different tables, so every one is scanned for NaN or infinite values.
  for (Country country : {Country::Australia, Country::NewZealand, Country::USA}) {
    const AnalysisModel m = NewAnalysis(country);
    // std::isfinite is false for NaN and for both infinities, so one predicate covers every
    // non-number.
    auto finite = [](double v) { return std::isfinite(v); };
    for (const auto& row : m.investmentTable) EXPECT_TRUE(std::all_of(row.begin(), row.end(), finite));
    for (const auto& row : m.projectionTable) EXPECT_TRUE(std::all_of(row.begin(), row.end(), finite));
    for (const auto& row : m.incomeTable) EXPECT_TRUE(std::all_of(row.begin(), row.end(), finite));
    for (const auto& row : m.saleTable) EXPECT_TRUE(std::all_of(row.begin(), row.end(), finite));
    for (const auto& row : m.taxWorkSeries) EXPECT_TRUE(std::all_of(row.begin(), row.end(), finite));
    EXPECT_TRUE(std::all_of(m.modelScalars.begin(), m.modelScalars.end(), finite));
    EXPECT_TRUE(std::all_of(m.homeLoanRecord.begin(), m.homeLoanRecord.end(), finite));
    EXPECT_TRUE(std::all_of(m.calculatorRecord.begin(), m.calculatorRecord.end(), finite));
    EXPECT_TRUE(std::all_of(m.chattelValues.begin(), m.chattelValues.end(), finite));
    EXPECT_TRUE(std::all_of(m.chattelRates.begin(), m.chattelRates.end(), finite));
    // Living-expense items are structs, so their amounts are checked one by one.
    for (const CExpItem& item : m.livingExpenseList) EXPECT_TRUE(std::isfinite(item.annualAmount));
  }
}

// The model starts out as a USA analysis and is then marked in three unrelated places before the
// reset.
TEST(ResetToDefaults, ClearsWhatWasThere) {
  AnalysisModel m = NewAnalysis(Country::USA);
  m.proj(ProjRow::TaxPayable, 7) = 1234;
  m.checkListTicks[5] = 1;
  m.text(TextSlot::ClientName) = "someone";
  AppSettings settings;
  NullMessageSink messages;
  // A default AppSettings is used here, so the equality below requires the defaults to be
  // Australia, Qld and an investor, matching the helper's defaults, on the same date.
  ResetToDefaults(m, settings, {2026, 6, 15}, messages);
  // Whole-model equality shows that the reset leaves nothing behind: no USA values, no projection
  // entry, no check-list tick and no client name.
  EXPECT_TRUE(m == NewAnalysis(Country::Australia));
}

}  // namespace
}  // namespace vrx
