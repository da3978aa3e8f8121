// The edit rules of the Investment Analysis sheet: what a typed value implies for the
// other inputs. Every expected figure below is a hand calculation from the inputs the
// test sets; the defaults of a new analysis only fill the cells a test does not name.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "model/model.h"
#include "model/settings.h"
#include "projection/projection.h"

namespace vrx {
namespace {

// Table cases print as their names in test listings.
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

constexpr double kTolerance = 1e-6;

// The rows of the Investment Analysis sheet are the rows of the investment table.
constexpr int SheetRow(InvRow row) { return static_cast<int>(row); }

// The check-list ticks the sheet's typed figures set.
constexpr int kTickRentalIncome = 3;
constexpr int kTickInterestRate = 11;
constexpr int kTickLoanRepayments = 12;

int CountOf(const RecordingMessageSink& sink, const std::string& text) {
  const auto texts = sink.texts();
  return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

class EditRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NullMessageSink quiet;
    ResetToDefaults(model, settings, CalendarDate{2026, 6, 1}, quiet);
    model.columnYears = {0, 1, 2, 3, 5, 10};
    model.horizonYear = 10;
    YearSeries& years = model.inv(InvRow::EndOfYear);
    years[0] = 2026;
    for (YearIndex y = 1; y <= kLastYear; ++y) years[y] = y;
  }

  void EditInvestmentCell(InvRow row, int column) {
    OnInvestmentCellChanged(model, Context{settings, taxScale, messages}, SheetRow(row), column);
  }
  void EditLinkedCell(int sheetRow, int column) {
    OnLinkedCellChanged(model, Context{settings, taxScale, messages}, sheetRow, column);
  }

  // Property values that grow by 5 % a year from 500,000, with no improvements.
  void SetValuesGrowingAtFivePercent() {
    model.inv(InvRow::CapitalGrowth).fill(5.0);
    model.inv(InvRow::HoldingCosts).fill(0.0);
    YearSeries& value = model.inv(InvRow::PropertyValue);
    value[0] = 500000;
    for (YearIndex y = 1; y <= kLastYear; ++y) value[y] = value[y - 1] * 1.05;
  }

  AppSettings settings;
  ActiveTaxScale taxScale;
  RecordingMessageSink messages;
  AnalysisModel model;
};

template <class Case>
class EditRulesTableTest : public EditRulesTest, public ::testing::WithParamInterface<Case> {};

template <class Info>
std::string CaseName(const Info& info) {
  return info.param.name;
}

// ---------------------------------------------------------------------------
// Growth and CPI

TEST_F(EditRulesTest, HeadlineGrowthRateFillsEveryYear) {
  model.inv(InvRow::CapitalGrowth).fill(5.0);
  model.inv(InvRow::CapitalGrowth)[0] = 4.0;  // typed into column 0

  EditInvestmentCell(InvRow::CapitalGrowth, 0);

  for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_NEAR(model.inv(InvRow::CapitalGrowth, y), 4.0, kTolerance) << y;
  EXPECT_EQ(CountOf(messages, "Rate too low//"), 0);
}

struct RateRefusalCase {
  const char* name;
  InvRow row;
  double typed;
  const char* message;       // the refusal of this row
  const char* otherMessage;  // the other row's refusal, which must not appear
};

using RateRefusalTest = EditRulesTableTest<RateRefusalCase>;

TEST_P(RateRefusalTest, RateBelowMinusHundredIsRefusedAndSetToMinusHundred) {
  const RateRefusalCase& c = GetParam();
  model.inv(c.row).fill(3.0);
  model.inv(c.row)[0] = c.typed;

  EditInvestmentCell(c.row, 0);

  EXPECT_EQ(CountOf(messages, c.message), 1);
  EXPECT_EQ(CountOf(messages, c.otherMessage), 0);
  // The corrected headline fills every year.
  for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_NEAR(model.inv(c.row, y), -100.0, kTolerance) << y;
}

INSTANTIATE_TEST_SUITE_P(
    EditRules, RateRefusalTest,
    ::testing::Values(RateRefusalCase{"GrowthRate", InvRow::CapitalGrowth, -150.0, "Rate too low//", "Rate too low"},
                      RateRefusalCase{"Cpi", InvRow::Cpi, -120.0, "Rate too low", "Rate too low//"}),
    CaseName<::testing::TestParamInfo<RateRefusalCase>>);

// ---------------------------------------------------------------------------
// Property value

TEST_F(EditRulesTest, ValueTypedForYearThreeImpliesThatYearsGrowthAndReaveragesTheHeadline) {
  SetValuesGrowingAtFivePercent();  // 500,000; 525,000; 551,250 at the end of year 2
  model.inv(InvRow::HoldingCosts)[3] = 10000;
  model.inv(InvRow::PropertyValue)[3] = 600000;  // typed into column 3 (year 3)

  EditInvestmentCell(InvRow::PropertyValue, 3);

  // Hand calculation: (600,000 - 10,000) / 551,250 = 1.07029478..., a growth of 7.0294784580 %.
  EXPECT_NEAR(model.inv(InvRow::CapitalGrowth, 3), 7.029478458049887, kTolerance);
  // Headline over the 10-year horizon: (1.05^9 x 1.0702947846)^(1/10) - 1 = 5.2012039631 %.
  EXPECT_NEAR(model.inv(InvRow::CapitalGrowth, 0), 5.201203963117873, kTolerance);
  EXPECT_NEAR(model.inv(InvRow::CapitalGrowth, 2), 5.0, kTolerance);
  EXPECT_NEAR(model.inv(InvRow::CapitalGrowth, 4), 5.0, kTolerance);
}

TEST_F(EditRulesTest, ValueTypedAfterAYearWithoutValueKeepsTheYearsRate) {
  SetValuesGrowingAtFivePercent();
  model.inv(InvRow::PropertyValue)[2] = 0;       // nothing to grow from
  model.inv(InvRow::PropertyValue)[3] = 600000;  // typed into column 3 (year 3)

  EditInvestmentCell(InvRow::PropertyValue, 3);

  EXPECT_NEAR(model.inv(InvRow::CapitalGrowth, 3), 5.0, kTolerance);
  for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_TRUE(std::isfinite(model.inv(InvRow::CapitalGrowth, y))) << y;
}

// ---------------------------------------------------------------------------
// Capitalisation rate

TEST_F(EditRulesTest, HeadlineCapitalisationRateValuesEveryYearFromTheNextYearsNetRent) {
  model.option(OptionSlot::ValueFromCapRate) = 1;
  model.inv(InvRow::HoldingCosts).fill(0.0);
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    // Net rent 30,000 in year 1, growing by 3 % a year.
    model.inv(InvRow::GrossRent, y) = 36000 * std::pow(1.03, y - 1);
    model.inv(InvRow::RentalExpenses, y) = 6000 * std::pow(1.03, y - 1);
  }
  model.proj(ProjRow::CapitalisationRate)[0] = 5.0;  // typed into column 0

  EditInvestmentCell(InvRow::CapitalGrowth, 0);

  // Hand calculation: the price is the year-1 net rent at 5 %: 30,000 x 100 / 5 = 600,000;
  // each year's value is the next year's net rent at 5 %, so values grow by 3 % a year.
  EXPECT_NEAR(model.inv(InvRow::PropertyValue, 0), 600000.0, kTolerance);
  // Year 39: 600,000 x 1.03^39 = 1,900,216.1895.
  EXPECT_NEAR(model.inv(InvRow::PropertyValue, 39), 1900216.1895140258, kTolerance);
  // Year 40 has no year-41 rent; it grows at year 39's rate: 600,000 x 1.03^40 = 1,957,222.6752.
  EXPECT_NEAR(model.inv(InvRow::PropertyValue, 40), 1957222.6751994467, kTolerance);
  for (YearIndex y = 1; y <= kLastYear; ++y) EXPECT_NEAR(model.inv(InvRow::CapitalGrowth, y), 3.0, kTolerance) << y;
  EXPECT_EQ(CountOf(messages, "Rate too low//"), 0);
}

TEST_F(EditRulesTest, NonPositiveCapitalisationRateIsRefusedAndTheValuesStay) {
  model.option(OptionSlot::ValueFromCapRate) = 1;
  SetValuesGrowingAtFivePercent();
  model.proj(ProjRow::CapitalisationRate).fill(4.5);
  model.proj(ProjRow::CapitalisationRate)[0] = 0.0;  // typed into column 0

  EditInvestmentCell(InvRow::CapitalGrowth, 0);

  EXPECT_EQ(CountOf(messages, "Rate too low//"), 1);
  EXPECT_NEAR(model.inv(InvRow::PropertyValue, 0), 500000.0, kTolerance);
  for (YearIndex y = 1; y <= kLastYear; ++y) EXPECT_NEAR(model.inv(InvRow::CapitalGrowth, y), 5.0, kTolerance) << y;
}

// ---------------------------------------------------------------------------
// The year row

// The view converts the typed year once and stores the year the column shows (0, an
// empty column, when the entry names none of 1..40); the typing and the conversion
// are the view's tests. The rule keeps the right-most column, the horizon, a year of
// 1..40, on every sheet alike.

using CellRule = void (*)(AnalysisModel&, const Context&, int, int);

struct SheetRule {
  const char* name;
  CellRule rule;
};

constexpr SheetRule kSheetRules[] = {
    {"Investment", OnInvestmentCellChanged},
    {"Linked", OnLinkedCellChanged},
    {"HomeLoan", OnHomeLoanCellChanged},
    {"WealthBuilder", OnWealthCellChanged},
};

struct YearRowCase {
  const char* name;
  int column;
  int storedYear;  // the column's year as the view stored it
  int expectedColumnYear;
  int expectedHorizon;
  bool refused;
};

using YearRowTest = EditRulesTableTest<YearRowCase>;

TEST_P(YearRowTest, ColumnYearStoredByTheViewIsKeptWithinTheHorizonRule) {
  const YearRowCase& c = GetParam();
  const AnalysisModel start = model;
  for (const SheetRule& sheet : kSheetRules) {
    SCOPED_TRACE(sheet.name);
    model = start;
    messages.entries.clear();
    model.columnYears[c.column] = static_cast<int16_t>(c.storedYear);

    sheet.rule(model, Context{settings, taxScale, messages}, SheetRow(InvRow::EndOfYear), c.column);

    EXPECT_EQ(model.columnYears[c.column], c.expectedColumnYear);
    EXPECT_EQ(model.horizonYear, c.expectedHorizon);
    EXPECT_EQ(CountOf(messages, "Projections limited (1 - 40 yrs)"), c.refused ? 1 : 0);
    // The rule reads no typed year out of the year row: its years and the purchase
    // year stay as they were.
    for (YearIndex y = 1; y <= kLastYear; ++y) EXPECT_EQ(model.inv(InvRow::EndOfYear, y), y) << y;
    EXPECT_EQ(model.inv(InvRow::EndOfYear, 0), 2026);
  }
}

// Columns show years 0, 1, 2, 3, 5, 10; the purchase year is 2026; the horizon is 10.
INSTANTIATE_TEST_SUITE_P(
    EditRules, YearRowTest,
    ::testing::Values(YearRowCase{"YearOfAColumn", 2, 7, 7, 10, false},
                      YearRowCase{"EmptyColumn", 4, 0, 0, 10, false},
                      YearRowCase{"RightMostSetsHorizon", 5, 15, 15, 15, false},
                      YearRowCase{"RightMostYearForty", 5, 40, 40, 40, false},
                      YearRowCase{"RightMostEmptyRefused", 5, 0, 10, 10, true}),
    CaseName<::testing::TestParamInfo<YearRowCase>>);

TEST_F(EditRulesTest, PurchaseYearIsRoundedAndTheBuildingYearKeptBeforeIt) {
  const AnalysisModel start = model;
  for (const SheetRule& sheet : kSheetRules) {
    SCOPED_TRACE(sheet.name);
    model = start;
    model.inv(InvRow::EndOfYear)[0] = 2019.6;  // typed into column 0
    model.scalar(ScalarSlot::BuildingYear) = 2023;

    sheet.rule(model, Context{settings, taxScale, messages}, SheetRow(InvRow::EndOfYear), 0);

    EXPECT_EQ(model.inv(InvRow::EndOfYear, 0), 2020);
    EXPECT_EQ(model.scalar(ScalarSlot::BuildingYear), 2020);
    EXPECT_EQ(model.columnYears, start.columnYears);
    EXPECT_EQ(model.horizonYear, 10);
  }
}

// ---------------------------------------------------------------------------
// Rent

struct RentHeadlineCase {
  const char* name;
  double typed;
  bool perMonth;
  bool perYear;
  Money expectedPotentialRent;
};

using RentHeadlineTest = EditRulesTableTest<RentHeadlineCase>;

TEST_P(RentHeadlineTest, HeadlineRentSetsThePotentialRentAndRestartsIndexing) {
  const RentHeadlineCase& c = GetParam();
  model.option(OptionSlot::RentPercentOfValue) = 0;
  model.option(OptionSlot::RentPerMonth) = c.perMonth ? 1 : 0;
  model.option(OptionSlot::RentPerYear) = c.perYear ? 1 : 0;
  model.option(OptionSlot::Nras) = 0;
  model.option(OptionSlot::RentsNotIndexed) = 1;
  model.option(OptionSlot::RentIndexFrom) = 7;
  model.scalar(ScalarSlot::NrasDiscountPct) = 20;
  model.checkListTicks[kTickRentalIncome] = 0;
  model.inv(InvRow::GrossRent)[0] = c.typed;

  ApplyRentEdit(model, 0);

  EXPECT_NEAR(model.scalar(ScalarSlot::PotentialRent), c.expectedPotentialRent, kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::MarketPotentialRent), c.expectedPotentialRent, kTolerance);
  // The NRAS case rents at 20 % below the market.
  EXPECT_NEAR(model.scalar(ScalarSlot::NrasPotentialRent), 0.8 * c.expectedPotentialRent, kTolerance);
  EXPECT_EQ(model.option(OptionSlot::RentsNotIndexed), 0);
  EXPECT_EQ(model.option(OptionSlot::RentIndexFrom), 1);
  EXPECT_EQ(model.option(OptionSlot::RentPerYear), c.perYear ? 1 : 0);
  EXPECT_EQ(model.checkListTicks[kTickRentalIncome], 1);
}

INSTANTIATE_TEST_SUITE_P(EditRules, RentHeadlineTest,
                         ::testing::Values(
                             // 700 a week x 52
                             RentHeadlineCase{"PerWeek", 700.0, false, false, 36400.0},
                             // 3,000 a month x 12
                             RentHeadlineCase{"PerMonth", 3000.0, true, false, 36000.0},
                             RentHeadlineCase{"PerYear", 40000.0, false, true, 40000.0}),
                         CaseName<::testing::TestParamInfo<RentHeadlineCase>>);

TEST_F(EditRulesTest, RentAsAPercentageOfThePriceGrossesUpForVacancy) {
  model.option(OptionSlot::RentPercentOfValue) = 1;
  model.option(OptionSlot::Nras) = 0;
  model.inv(InvRow::PropertyValue)[0] = 600000;
  model.scalar(ScalarSlot::Vacancy) = 2;
  model.inv(InvRow::GrossRent)[0] = 5.0;  // typed: 5 % of the price

  ApplyRentEdit(model, 0);

  // 5 % of 600,000 = 30,000 collected; 30,000 x 100 / 98 = 30,612.2449 before vacancy.
  EXPECT_NEAR(model.inv(InvRow::GrossRent, 1), 30000.0, kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::PotentialRent), 30612.244897959183, kTolerance);
}

TEST_F(EditRulesTest, FullVacancyTakesTheRentAsThePotentialRent) {
  model.option(OptionSlot::RentPercentOfValue) = 1;
  model.inv(InvRow::PropertyValue)[0] = 600000;
  model.scalar(ScalarSlot::Vacancy) = 100;
  model.inv(InvRow::GrossRent)[0] = 5.0;

  ApplyRentEdit(model, 0);

  EXPECT_NEAR(model.scalar(ScalarSlot::PotentialRent), 30000.0, kTolerance);
}

TEST_F(EditRulesTest, RentTypedForYearFiveRaisesTheFirstIndexedYearButNeverLowersIt) {
  model.option(OptionSlot::Nras) = 0;
  model.scalar(ScalarSlot::NrasYearsLeft) = 0;
  model.scalar(ScalarSlot::NrasDiscountPct) = 20;

  model.option(OptionSlot::RentIndexFrom) = 1;
  model.inv(InvRow::GrossRent)[5] = 40000;  // typed into column 4 (year 5)
  ApplyRentEdit(model, 4);
  EXPECT_EQ(model.option(OptionSlot::RentIndexFrom), 5);
  EXPECT_NEAR(model.proj(ProjRow::MarketRent, 5), 40000.0, kTolerance);
  // No NRAS years are left, so the NRAS case has the market rent.
  EXPECT_NEAR(model.proj(ProjRow::NrasRent, 5), 40000.0, kTolerance);

  model.option(OptionSlot::RentIndexFrom) = 7;
  ApplyRentEdit(model, 4);
  EXPECT_EQ(model.option(OptionSlot::RentIndexFrom), 7);
}

TEST_F(EditRulesTest, RentTypedForYearOneSetsThePotentialRent) {
  model.option(OptionSlot::Nras) = 0;
  model.option(OptionSlot::RentEnteredForYear1) = 1;
  model.scalar(ScalarSlot::Vacancy) = 2;
  model.inv(InvRow::GrossRent)[1] = 34300;  // typed into column 1 (year 1)

  ApplyRentEdit(model, 1);

  // 34,300 collected x 100 / 98 = 35,000 before vacancy.
  EXPECT_NEAR(model.scalar(ScalarSlot::PotentialRent), 35000.0, kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::MarketPotentialRent), 35000.0, kTolerance);
  EXPECT_EQ(model.option(OptionSlot::RentEnteredForYear1), 0);
}

TEST_F(EditRulesTest, NrasRentTypedWithinTheIncentiveYearsImpliesTheMarketRent) {
  model.option(OptionSlot::Nras) = 1;
  model.scalar(ScalarSlot::NrasYearsLeft) = 5;
  model.scalar(ScalarSlot::NrasDiscountPct) = 20;
  model.inv(InvRow::GrossRent)[3] = 24000;  // typed into column 3 (year 3)

  ApplyRentEdit(model, 3);

  // 24,000 is 20 % below a market rent of 24,000 / 0.8 = 30,000.
  EXPECT_NEAR(model.proj(ProjRow::NrasRent, 3), 24000.0, kTolerance);
  EXPECT_NEAR(model.proj(ProjRow::MarketRent, 3), 30000.0, kTolerance);
}

TEST_F(EditRulesTest, FullNrasDiscountLeavesTheMarketRentAsItWas) {
  model.option(OptionSlot::Nras) = 1;
  model.option(OptionSlot::RentPercentOfValue) = 0;
  model.option(OptionSlot::RentPerMonth) = 0;
  model.option(OptionSlot::RentPerYear) = 0;
  model.scalar(ScalarSlot::NrasDiscountPct) = 100;
  model.scalar(ScalarSlot::MarketPotentialRent) = 40000;
  model.inv(InvRow::GrossRent)[0] = 500;  // typed: 500 a week

  ApplyRentEdit(model, 0);

  EXPECT_NEAR(model.scalar(ScalarSlot::NrasPotentialRent), 26000.0, kTolerance);  // 500 x 52
  EXPECT_NEAR(model.scalar(ScalarSlot::MarketPotentialRent), 40000.0, kTolerance);
}

// ---------------------------------------------------------------------------
// Year-1 rental expenses

// The ten year-1 items in the order a cut takes them: management fee, letting fees,
// rates, insurance, maintenance, body corporate, cleaning, pest control, mowing, other.
using ExpenseItems = std::array<Money, 10>;
constexpr std::array<ScalarSlot, 10> kItemSlots = {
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

struct SpreadCase {
  const char* name;
  Money typedTotal;
  Money fixedPart;
  ExpenseItems expectedItems;
  Money expectedFixedPart;
  Percent expectedManagementPct;
  Percent expectedLettingPct;
  Percent expectedExpenseRatio;  // row 13 [0]: the total as a percentage of the potential rent
};

// Potential rent 36,400 (700 a week), 2 % vacancy: 35,672 collected, which is also the
// market rent. Management 8 % of 35,672 = 2,853.76; letting fees 100 % of a week = 700;
// rates 3,000, insurance 1,500, maintenance 1,000, other 500: items of 9,553.76.
class SpreadYear1ExpensesTest : public EditRulesTableTest<SpreadCase> {
 protected:
  void SetUpRentAndItems() {
    model.scalar(ScalarSlot::PotentialRent) = 36400;
    model.scalar(ScalarSlot::WeeklyRent) = 700;
    model.scalar(ScalarSlot::LettingPct) = 100;
    model.scalar(ScalarSlot::ManagementPct) = 8;
    model.inv(InvRow::GrossRent)[1] = 35672;
    model.proj(ProjRow::MarketRent)[1] = 35672;
    for (ScalarSlot slot : kItemSlots) model.scalar(slot) = 0;
    model.scalar(ScalarSlot::RatesExpense) = 3000;
    model.scalar(ScalarSlot::InsuranceExpense) = 1500;
    model.scalar(ScalarSlot::MaintenanceExpense) = 1000;
    model.scalar(ScalarSlot::OtherExpense) = 500;
  }
};

TEST_P(SpreadYear1ExpensesTest, TypedTotalIsSpreadOverTheItems) {
  const SpreadCase& c = GetParam();
  model.option(OptionSlot::Nras) = 0;
  SetUpRentAndItems();
  model.inv(InvRow::CashDeductions)[1] = c.fixedPart;
  model.inv(InvRow::RentalExpenses)[1] = c.typedTotal;

  SpreadYear1Expenses(model);

  for (size_t i = 0; i < kItemSlots.size(); ++i) {
    EXPECT_NEAR(model.scalar(kItemSlots[i]), c.expectedItems[i], kTolerance) << "item " << i;
  }
  EXPECT_NEAR(model.inv(InvRow::CashDeductions, 1), c.expectedFixedPart, kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::ManagementPct), c.expectedManagementPct, kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::LettingPct), c.expectedLettingPct, kTolerance);
  EXPECT_NEAR(model.inv(InvRow::RentalExpenses, 0), c.expectedExpenseRatio, kTolerance);
  // The market case keeps the new figures.
  EXPECT_NEAR(model.scalar(ScalarSlot::MarketManagementPct), c.expectedManagementPct, kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::MarketManagementFee), c.expectedItems[0], kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::MarketLettingFees), c.expectedItems[1], kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::MarketLettingPct), c.expectedLettingPct, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    EditRules, SpreadYear1ExpensesTest,
    ::testing::Values(
        // 10,400 less the 400 not indexed = 10,000; 10,000 - 9,553.76 = 446.24 more
        // "Other expenses": 946.24. 10,400 x 100 / 36,400 = 28.5714 %.
        SpreadCase{"ExcessGoesToOtherExpenses", 10400, 400,
                   ExpenseItems{2853.76, 700, 3000, 1500, 1000, 0, 0, 0, 0, 946.24}, 400, 8, 100,
                   28.571428571428573},
        // 5,000: management 2,853.76 and letting 700 fit, rates get the 1,446.24 left.
        // 5,000 x 100 / 36,400 = 13.7363 %.
        SpreadCase{"CutTakesItemsInOrder", 5000, 0, ExpenseItems{2853.76, 700, 1446.24, 0, 0, 0, 0, 0, 0, 0}, 0, 8,
                   100, 13.736263736263735},
        // 2,000 all goes to management: 2,000 x 100 / 35,672 = 5.6066 % of the rent;
        // no letting fees left: 0 % of a week. 2,000 x 100 / 36,400 = 5.4945 %.
        SpreadCase{"CutIntoTheManagementFee", 2000, 0, ExpenseItems{2000, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0,
                   5.606638259699484, 0, 5.4945054945054945},
        // 3,000 not indexed is more than the 2,500 total: it is cut to 2,500 and no
        // item is left. 2,500 x 100 / 36,400 = 6.8681 %.
        SpreadCase{"FixedPartCappedAtTheTotal", 2500, 3000, ExpenseItems{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2500, 0, 0,
                   6.868131868131868}),
    CaseName<::testing::TestParamInfo<SpreadCase>>);

TEST_F(SpreadYear1ExpensesTest, NrasPropertyKeepsTheFiguresInItsOwnCase) {
  model.option(OptionSlot::Nras) = 1;
  SetUpRentAndItems();
  model.scalar(ScalarSlot::MarketManagementPct) = 9;
  model.scalar(ScalarSlot::MarketManagementFee) = 0;
  model.scalar(ScalarSlot::MarketLettingPct) = 50;
  model.scalar(ScalarSlot::MarketPotentialRent) = 41600;
  model.inv(InvRow::CashDeductions)[1] = 400;
  model.inv(InvRow::RentalExpenses)[1] = 10400;

  SpreadYear1Expenses(model);

  EXPECT_NEAR(model.scalar(ScalarSlot::NrasManagementFee), 2853.76, kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::NrasManagementPct), 8.0, kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::NrasLettingPct), 100.0, kTolerance);
  // The market case keeps its percentages; its fees follow them: 9 % of 35,672 = 3,210.48,
  // and 50 % of a week of 41,600 a year = 400.
  EXPECT_NEAR(model.scalar(ScalarSlot::MarketManagementPct), 9.0, kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::MarketManagementFee), 3210.48, kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::MarketLettingFees), 400.0, kTolerance);
}

TEST_F(SpreadYear1ExpensesTest, NoPotentialRentLeavesTheExpenseRatioUndefined) {
  model.option(OptionSlot::Nras) = 0;
  SetUpRentAndItems();
  model.scalar(ScalarSlot::PotentialRent) = 0;
  model.scalar(ScalarSlot::WeeklyRent) = 0;
  model.inv(InvRow::GrossRent)[1] = 0;
  model.inv(InvRow::CashDeductions)[1] = 0;
  model.inv(InvRow::RentalExpenses)[1] = 6000;

  SpreadYear1Expenses(model);

  EXPECT_FALSE(hasValue(model.inv(InvRow::RentalExpenses, 0)));
  // With no rent the percentages keep their values.
  EXPECT_NEAR(model.scalar(ScalarSlot::ManagementPct), 8.0, kTolerance);
  EXPECT_NEAR(model.scalar(ScalarSlot::LettingPct), 100.0, kTolerance);
}

TEST_F(EditRulesTest, ExpenseTotalTypedForALaterYearRaisesTheFirstIndexedYear) {
  model.option(OptionSlot::ExpensesIndexFrom) = 1;
  model.inv(InvRow::RentalExpenses)[5] = 9000;  // typed into column 4 (year 5)

  EditInvestmentCell(InvRow::RentalExpenses, 4);

  EXPECT_EQ(model.option(OptionSlot::ExpensesIndexFrom), 5);
}

// ---------------------------------------------------------------------------
// Tax and interest

struct TaxableIncomeCase {
  const char* name;
  Percent ownershipShare;
  Money expectedInvestor;
  Money expectedPartner;
};

using TaxableIncomeTest = EditRulesTableTest<TaxableIncomeCase>;

TEST_P(TaxableIncomeTest, TypedTaxableIncomeGoesToTheOwners) {
  const TaxableIncomeCase& c = GetParam();
  model.option(OptionSlot::TaxMode) = 1;
  model.scalar(ScalarSlot::OwnershipShare) = c.ownershipShare;
  model.income(IncomeRow::TaxableIncome, Person::Investor)[1] = 90000;
  model.income(IncomeRow::TaxableIncome, Person::Partner)[1] = 40000;
  model.inv(InvRow::TaxCredit)[0] = 150000;  // typed into column 0

  EditInvestmentCell(InvRow::TaxCredit, 0);

  EXPECT_NEAR(model.income(IncomeRow::TaxableIncome, Person::Investor)[1], c.expectedInvestor, kTolerance);
  EXPECT_NEAR(model.income(IncomeRow::TaxableIncome, Person::Partner)[1], c.expectedPartner, kTolerance);
}

// The partner's taxable income is 40,000 before the entry of 150,000.
INSTANTIATE_TEST_SUITE_P(EditRules, TaxableIncomeTest,
                         ::testing::Values(
                             // The investor owns it all: the typed income is the investor's.
                             TaxableIncomeCase{"InvestorOwnsAll", 100, 150000, 40000},
                             // The partner owns it all: both rows carry the typed income.
                             TaxableIncomeCase{"PartnerOwnsAll", 0, 150000, 150000},
                             // Joint owners: 150,000 together less the partner's 40,000.
                             TaxableIncomeCase{"JointOwners", 60, 110000, 40000}),
                         CaseName<::testing::TestParamInfo<TaxableIncomeCase>>);

TEST_F(EditRulesTest, FlatRateModeTakesTheTypedMarginalRate) {
  model.option(OptionSlot::TaxMode) = 0;
  model.inv(InvRow::TaxCredit)[0] = 37;  // typed: 37 %

  EditInvestmentCell(InvRow::TaxCredit, 0);

  EXPECT_NEAR(model.scalar(ScalarSlot::FlatTaxRate), 0.37, kTolerance);
}

TEST_F(EditRulesTest, HeadlineInterestRateIsBothLoansRateInEveryYear) {
  model.inv(InvRow::LoanARate).fill(6.5);
  model.inv(InvRow::LoanBRate).fill(0.0);
  model.inv(InvRow::LoanInterest)[0] = 7.25;  // typed into column 0

  EditInvestmentCell(InvRow::LoanInterest, 0);

  for (YearIndex y = 0; y <= kLastYear; ++y) EXPECT_NEAR(model.inv(InvRow::LoanARate, y), 7.25, kTolerance) << y;
  for (YearIndex y = 1; y <= kLastYear; ++y) EXPECT_NEAR(model.inv(InvRow::LoanBRate, y), 7.25, kTolerance) << y;
  // The recalculation averages each loan's rate over its periods; loan B has none in
  // a new analysis, so its average is 0.
  EXPECT_EQ(model.inv(InvRow::LoanBRate, 0), 0);
  EXPECT_EQ(model.checkListTicks[kTickInterestRate], 1);
  EXPECT_EQ(model.checkListTicks[kTickLoanRepayments], 1);
}

// ---------------------------------------------------------------------------
// The linked-loan sheet

TEST_F(EditRulesTest, LinkedSheetHeadlineHomeLoanRateFillsEveryYear) {
  constexpr int kHomeLoanRateRow = SheetRow(InvRow::NonCashDeductions);  // sheet row 15 there
  model.proj(ProjRow::HomeLoanRate).fill(6.5);
  model.proj(ProjRow::HomeLoanRate)[0] = 7.1;  // typed into column 0

  EditLinkedCell(kHomeLoanRateRow, 0);

  for (YearIndex y = 1; y <= kLastYear; ++y) EXPECT_NEAR(model.proj(ProjRow::HomeLoanRate, y), 7.1, kTolerance) << y;
}

TEST_F(EditRulesTest, LinkedSheetHasNoCpiRule) {
  model.inv(InvRow::Cpi).fill(3.0);
  model.inv(InvRow::Cpi)[0] = -120;  // typed into column 0

  EditLinkedCell(SheetRow(InvRow::Cpi), 0);

  EXPECT_EQ(CountOf(messages, "Rate too low"), 0);
  EXPECT_NEAR(model.inv(InvRow::Cpi, 1), 3.0, kTolerance);
}

}  // namespace
}  // namespace vrx
