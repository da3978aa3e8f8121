// The "Property Value", "Rental Income" and "Rental Expenses" dialogs run on a new
// analysis: typed figures reach the model, the sheet and the undo ring; Cancel
// leaves the document as it was; the rules of each dialog's own figures.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "input/dialog.h"
#include "sheet/dialog_session.h"
#include "sheet/sheet.h"

namespace vrx {
namespace {

constexpr double kTolerance = 1e-6;
constexpr int kPropertyDialog = 3;
constexpr int kRentDialog = 10;
constexpr int kExpenseDialog = 13;

// Cells of "Property Value".
constexpr int kAddress = 5;
constexpr int kPrice = 7;
constexpr int kRenovations = 8;
constexpr int kBookValue = 9;
constexpr int kMarketValue = 10;
constexpr int kFurnitureCost = 11;
constexpr int kImprovements = 12;  // 12-16
constexpr int kValueByYear = 17;   // 17-21
constexpr int kFurnitureByYear = 22;  // 22-26
constexpr int kLinkFittings = 27;
constexpr int kLinkBuildingCost = 28;
constexpr int kLinkStampDuty = 29;
constexpr int kHoldingCosts = 32;
constexpr int kGrowthButton = 1702;
// Cells of "Rental Income".
constexpr int kRentPerPeriod = 0;
constexpr int kPotentialRent = 1;
constexpr int kVacancy = 2;
constexpr int kActualRent = 3;
constexpr int kGrossYield = 4;
constexpr int kPerMonth = 6;
constexpr int kPerYear = 7;
constexpr int kHoliday = 8;
constexpr int kYieldMode = 9;
constexpr int kPeakWeeks = 10;
constexpr int kShoulderWeeks = 11;
constexpr int kOffSeasonWeeks = 12;
constexpr int kSeasonRents = 13;  // 13-15
constexpr int kOccupancy = 16;    // 16-18
constexpr int kRentLabel = 25;
// Cells of "Rental Expenses".
constexpr int kCommission = 0;
constexpr int kMaintenance = 4;
constexpr int kExpenseTotal = 10;
constexpr int kExpensesToRent = 12;
constexpr int kNetYield = 14;
constexpr int kRatesName = 17;

// A new analysis bought in 2026: price 750,000 growing 5 % a year, rent 700 a week
// with 2 % vacancy (36,400 potential, 35,672 collected), half the price the building.
// Australia: fittings linked at 0 %, land holding costs a capital cost. New Zealand:
// fittings rates, general chattels linked at 6 % of the price, furniture at 20 %.
std::unique_ptr<CVRXDoc> NewDoc(MessageSink& sink, Country country = Country::Australia) {
  auto doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(country), sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  return doc;
}

std::string ShownOnSheet(const CVRXDoc& doc, int row, int column) {
  SheetCells cells;
  const SheetSource source{doc.model(), doc.settings()};
  BuildSheet(cells, source);
  RefreshSheet(cells, source);
  return cells.values[static_cast<std::size_t>(ValueCellIndex(row, column))].text;
}

class PropertyDialogTest : public testing::Test {
 protected:
  void Start(int number, Country country = Country::Australia) {
    session.reset();  // a session never outlives its document
    doc = NewDoc(sink, country);
    session = DialogSession::Open(*doc, number, sink);
    ASSERT_NE(session, nullptr);
  }
  RecordingMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
  std::unique_ptr<DialogSession> session;
};

// ---------------------------------------------------------------------------
// Property Value

TEST_F(PropertyDialogTest, NewPriceReachesModelSheetAndUndo) {
  Start(kPropertyDialog);
  ASSERT_FALSE(doc->isModified());
  ASSERT_EQ(session->Type(kPrice, "800000"), EntryOutcome::Changed);
  ASSERT_EQ(session->Type(kAddress, "12 Harbour Street"), EntryOutcome::Changed);
  const AnalysisModel& m = doc->model();
  // Written as typed: half the price is the building, the rest dutiable.
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::PurchasePrice), 800000);
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::BuildingCost), 400000);
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::DutiableValue), 400000);
  EXPECT_DOUBLE_EQ(session->value(kBookValue), 800000);
  EXPECT_DOUBLE_EQ(session->value(kMarketValue), 800000);
  // 800,000 x 1.05 at the end of year 1.
  EXPECT_NEAR(session->value(kValueByYear), 840000, kTolerance);
  ASSERT_TRUE(session->Ok());

  EXPECT_DOUBLE_EQ(m.inv(InvRow::PropertyValue, 0), 800000);
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::BookValue), 800000);
  EXPECT_NEAR(m.inv(InvRow::PropertyValue, 1), 840000, kTolerance);
  EXPECT_EQ(m.text(TextSlot::PropertyAddress), "12 Harbour Street");
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_EQ(doc->model().checkListTicks[1], 1);
  EXPECT_EQ(ShownOnSheet(*doc, static_cast<int>(InvRow::PropertyValue), 0), "$800,000");
  EXPECT_EQ(ShownOnSheet(*doc, static_cast<int>(InvRow::PropertyValue), 1), "840,000");
}

TEST_F(PropertyDialogTest, CancelAfterTypingLeavesTheDocumentAsItWas) {
  for (int number : {kPropertyDialog, kRentDialog, kExpenseDialog}) {
    session.reset();
    doc = NewDoc(sink);
    const std::vector<uint8_t> before = doc->DocumentBytes();
    session = DialogSession::Open(*doc, number, sink);
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->Type(number == kPropertyDialog ? kPrice : kCommission, "1234"), EntryOutcome::Changed);
    session->Cancel();
    EXPECT_EQ(doc->DocumentBytes(), before) << number;
    EXPECT_FALSE(doc->isModified()) << number;
    EXPECT_EQ(doc->undoAvailable(), 0) << number;
  }
}

// New Zealand's general chattels follow the price at 6 % while "Value of fittings"
// is ticked: 6 % of 800,000 is 48,000; unticked they keep 6 % of 750,000 = 45,000.
struct FittingsLinkCase {
  const char* name;
  bool linked;
  double generalChattels;
};
constexpr FittingsLinkCase kFittingsLinkCases[] = {{"Linked", true, 48000}, {"Kept", false, 45000}};

class PriceFittingsTest : public PropertyDialogTest, public testing::WithParamInterface<FittingsLinkCase> {};

TEST_P(PriceFittingsTest, FittingsFollowThePriceOnlyWhileLinked) {
  const FittingsLinkCase& c = GetParam();
  Start(kPropertyDialog, Country::NewZealand);
  ASSERT_DOUBLE_EQ(doc->model().chattelValues[1], 45000);
  if (!c.linked) session->ToggleCheck(kLinkFittings);
  ASSERT_EQ(session->Type(kPrice, "800000"), EntryOutcome::Changed);
  EXPECT_DOUBLE_EQ(doc->model().chattelValues[1], c.generalChattels);
  ASSERT_TRUE(session->Ok());
  EXPECT_DOUBLE_EQ(doc->model().chattelValues[1], c.generalChattels);
  EXPECT_EQ(doc->model().option(OptionSlot::FittingsNotLinkedToPrice), c.linked ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Links, PriceFittingsTest, testing::ValuesIn(kFittingsLinkCases),
                         [](const testing::TestParamInfo<FittingsLinkCase>& test) { return std::string(test.param.name); });

TEST_F(PropertyDialogTest, RenovationsAddToBookAndMarketValue) {
  Start(kPropertyDialog);
  ASSERT_EQ(session->Type(kRenovations, "20000"), EntryOutcome::Changed);
  EXPECT_DOUBLE_EQ(session->value(kBookValue), 770000);
  EXPECT_DOUBLE_EQ(doc->model().inv(InvRow::PropertyValue, 0), 770000);
  ASSERT_TRUE(session->Ok());
  EXPECT_DOUBLE_EQ(doc->model().scalar(ScalarSlot::Renovations), 20000);
  EXPECT_DOUBLE_EQ(doc->model().scalar(ScalarSlot::BookValue), 770000);
  EXPECT_DOUBLE_EQ(doc->model().scalar(ScalarSlot::PurchasePrice), 750000);
}

TEST_F(PropertyDialogTest, ImprovementOfAYearRaisesTheValueFromThatYear) {
  Start(kPropertyDialog);
  ASSERT_EQ(session->Type(kImprovements + 2, "50000"), EntryOutcome::Changed);  // year 3
  // Hand calculation: 750,000 x 1.05^3 = 868,218.75, plus 50,000.
  EXPECT_NEAR(session->value(kValueByYear + 2), 918218.75, kTolerance);
  EXPECT_NEAR(session->value(kValueByYear + 1), 826875, kTolerance);  // year 2 as before
  ASSERT_TRUE(session->Ok());
  EXPECT_DOUBLE_EQ(doc->model().inv(InvRow::HoldingCosts, 3), 50000);
  EXPECT_NEAR(doc->model().inv(InvRow::PropertyValue, 3), 918218.75, kTolerance);
}

// The furniture package of 10,000 written down at New Zealand's 20 %.
struct FurnitureCase {
  const char* name;
  bool primeCost;
  double left[5];  // at the end of years 1-5
};
constexpr FurnitureCase kFurnitureCases[] = {
    // 20 % of what is left each year.
    {"DiminishingValue", false, {8000, 6400, 5120, 4096, 3276.8}},
    // 2,000 a year until nothing is left.
    {"PrimeCost", true, {8000, 6000, 4000, 2000, 0}},
};

class FurnitureTest : public PropertyDialogTest, public testing::WithParamInterface<FurnitureCase> {};

TEST_P(FurnitureTest, WrittenDownValueByYear) {
  const FurnitureCase& c = GetParam();
  doc = NewDoc(sink, Country::NewZealand);
  doc->model().option(OptionSlot::FittingsPrimeCost) = c.primeCost ? 1 : 0;
  session = DialogSession::Open(*doc, kPropertyDialog, sink);
  ASSERT_NE(session, nullptr);
  ASSERT_EQ(session->Type(kFurnitureCost, "10000"), EntryOutcome::Changed);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(session->value(kFurnitureByYear + k), c.left[k], kTolerance) << k;
  ASSERT_TRUE(session->Ok());
  EXPECT_DOUBLE_EQ(doc->model().scalar(ScalarSlot::FurnitureCost), 10000);
  EXPECT_DOUBLE_EQ(doc->model().chattelValues[0], 10000);
}

INSTANTIATE_TEST_SUITE_P(Methods, FurnitureTest, testing::ValuesIn(kFurnitureCases),
                         [](const testing::TestParamInfo<FurnitureCase>& test) { return std::string(test.param.name); });

TEST_F(PropertyDialogTest, TypedHoldingCostsAreACapitalCostWhenTheOptionSaysSo) {
  Start(kPropertyDialog);
  ASSERT_TRUE(doc->model().isOn(kLandHoldingCostsCapital));
  ASSERT_EQ(session->Type(kHoldingCosts, "5000"), EntryOutcome::Changed);
  ASSERT_TRUE(session->Ok());
  const AnalysisModel& m = doc->model();
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::HoldingCostsTotal), 5000);
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::HoldingCostsCapital), 5000);
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::HoldingCostsClaimedYear1), 0);
}

TEST_F(PropertyDialogTest, StampDutyLinkIsAustralianAndFollowedByTheTransferFee) {
  Start(kPropertyDialog, Country::NewZealand);
  EXPECT_TRUE(session->cell(kLinkStampDuty).hidden);
  Start(kPropertyDialog);
  EXPECT_FALSE(session->cell(kLinkStampDuty).hidden);
  session->ToggleCheck(kLinkStampDuty);
  ASSERT_TRUE(session->Ok());
  EXPECT_EQ(doc->model().option(OptionSlot::StampDutyEntered), 1);
  EXPECT_EQ(doc->model().option(OptionSlot::TransferFeeEntered), 1);
}

TEST_F(PropertyDialogTest, LinkingTheConstructionCostAgainTakesTheBuildingShare) {
  doc = NewDoc(sink);
  doc->model().option(OptionSlot::BuildingCostEntered) = 1;
  doc->model().scalar(ScalarSlot::BuildingCost) = 123456;
  session = DialogSession::Open(*doc, kPropertyDialog, sink);
  ASSERT_NE(session, nullptr);
  ASSERT_DOUBLE_EQ(session->value(kLinkBuildingCost), 0);
  session->ToggleCheck(kLinkBuildingCost);
  // Half of the 750,000 price is the building; the rest is dutiable.
  EXPECT_EQ(doc->model().option(OptionSlot::BuildingCostEntered), 0);
  EXPECT_DOUBLE_EQ(doc->model().scalar(ScalarSlot::BuildingCost), 375000);
  EXPECT_DOUBLE_EQ(doc->model().scalar(ScalarSlot::DutiableValue), 375000);
  ASSERT_TRUE(session->Ok());
  EXPECT_EQ(doc->undoAvailable(), 1);
}

TEST_F(PropertyDialogTest, GrowthButtonOpensTheGrowthDialogInside) {
  Start(kPropertyDialog);
  session->PressButton(kGrowthButton);
  DialogSession* growth = session->subDialog();
  ASSERT_NE(growth, nullptr);
  EXPECT_EQ(growth->state().variable, 8);
  ASSERT_EQ(growth->Type(16, "6"), EntryOutcome::Changed);  // the average growth
  ASSERT_TRUE(growth->Ok());
  // The property value dialog shows the new growth: 750,000 x 1.06 in year 1.
  ASSERT_EQ(session->subDialog(), nullptr);
  EXPECT_NEAR(session->value(kValueByYear), 795000, kTolerance);
  ASSERT_TRUE(session->Ok());
  EXPECT_EQ(doc->undoAvailable(), 1);
}

// ---------------------------------------------------------------------------
// Rental Income

TEST_F(PropertyDialogTest, WeeklyRentReachesModelSheetAndUndo) {
  Start(kRentDialog);
  EXPECT_EQ(session->cell(kRentLabel).text, "Rent per week");
  ASSERT_EQ(session->Type(kRentPerPeriod, "750"), EntryOutcome::Changed);
  // Hand calculation: 750 x 52 = 39,000 potential, 98 % of it collected: 38,220.
  EXPECT_DOUBLE_EQ(session->value(kPotentialRent), 39000);
  EXPECT_DOUBLE_EQ(session->value(kActualRent), 38220);
  EXPECT_NEAR(session->value(kGrossYield), 38220.0 * 100 / 750000, kTolerance);
  EXPECT_EQ(doc->model().scalar(ScalarSlot::PotentialRent), 36400);  // not yet: kept until OK
  ASSERT_TRUE(session->Ok());

  const AnalysisModel& m = doc->model();
  EXPECT_DOUBLE_EQ(m.inv(InvRow::GrossRent, 0), 750);
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::PotentialRent), 39000);
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::MarketPotentialRent), 39000);
  EXPECT_NEAR(m.inv(InvRow::GrossRent, 1), 38220, kTolerance);
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_EQ(ShownOnSheet(*doc, static_cast<int>(InvRow::GrossRent), 1), "38,220");
}

// A figure typed in a mode and what follows from it, at the 2 % vacancy.
struct RentCase {
  const char* name;
  int mode;  // the mode button clicked first, or -1
  int cell;
  const char* typed;
  double potential;   // the potential annual rent that follows
  double headline;    // InvestmentTable row 10 [0] after OK
  OptionSlot option;  // the option of the mode
};
const RentCase kRentCases[] = {
    // 3,000 a month is 36,000 a year.
    {"PerMonth", kPerMonth, kRentPerPeriod, "3000", 36000, 3000, OptionSlot::RentPerMonth},
    {"PerYear", kPerYear, kRentPerPeriod, "40000", 40000, 40000, OptionSlot::RentPerYear},
    // 49,000 collected at 98 %: 50,000 potential, 50,000 / 52 a week.
    {"ActualRent", -1, kActualRent, "49000", 50000, 50000.0 / 52, OptionSlot::Count},
    // 5 % of 750,000 collected at 98 %: 37,500 / 0.98 potential.
    {"GrossYield", kYieldMode, kGrossYield, "5", 37500 / 0.98, 5, OptionSlot::RentPercentOfValue},
};

class RentModeTest : public PropertyDialogTest, public testing::WithParamInterface<RentCase> {};

TEST_P(RentModeTest, FigureTypedGivesTheRent) {
  const RentCase& c = GetParam();
  Start(kRentDialog);
  if (c.mode >= 0) session->ToggleCheck(c.mode);
  ASSERT_EQ(session->Type(c.cell, c.typed), EntryOutcome::Changed);
  EXPECT_NEAR(session->value(kPotentialRent), c.potential, kTolerance);
  ASSERT_TRUE(session->Ok());
  const AnalysisModel& m = doc->model();
  EXPECT_NEAR(m.scalar(ScalarSlot::PotentialRent), c.potential, kTolerance);
  EXPECT_NEAR(m.inv(InvRow::GrossRent, 0), c.headline, kTolerance);
  if (c.option != OptionSlot::Count) {
    EXPECT_EQ(m.option(c.option), 1);
  }
  // Hand calculation: the first year collects 98 % of the potential rent.
  EXPECT_NEAR(m.inv(InvRow::GrossRent, 1), 0.98 * c.potential, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Modes, RentModeTest, testing::ValuesIn(kRentCases),
                         [](const testing::TestParamInfo<RentCase>& test) { return std::string(test.param.name); });

TEST_F(PropertyDialogTest, FullVacancyInTheGrossYieldModeGivesNoRent) {
  Start(kRentDialog);
  session->ToggleCheck(kYieldMode);
  ASSERT_EQ(session->Type(kVacancy, "100"), EntryOutcome::Changed);
  ASSERT_EQ(session->Type(kGrossYield, "5"), EntryOutcome::Changed);
  EXPECT_DOUBLE_EQ(session->value(kPotentialRent), 0);
  EXPECT_DOUBLE_EQ(session->value(kRentPerPeriod), 0);
}

TEST_F(PropertyDialogTest, HolidaySeasonsShareTheYearsWeeks) {
  Start(kRentDialog);
  session->ToggleCheck(kHoliday);
  EXPECT_EQ(session->cell(kRentLabel).text, "Rent per year");
  ASSERT_EQ(session->Type(kPeakWeeks, "10"), EntryOutcome::Changed);
  ASSERT_EQ(session->Type(kShoulderWeeks, "20"), EntryOutcome::Changed);
  EXPECT_DOUBLE_EQ(session->value(kOffSeasonWeeks), 22);
  // More weeks than the year has: the peak takes the year, the others nothing.
  ASSERT_EQ(session->Type(kPeakWeeks, "60"), EntryOutcome::Changed);
  EXPECT_DOUBLE_EQ(session->value(kPeakWeeks), 52);
  EXPECT_DOUBLE_EQ(session->value(kShoulderWeeks), 0);
  EXPECT_DOUBLE_EQ(session->value(kOffSeasonWeeks), 0);
  // Default season rent of the peak: twice the 700 weekly rent, all weeks let.
  EXPECT_NEAR(session->value(kPotentialRent), 52 * 1400, kTolerance);
  ASSERT_TRUE(session->Ok());
  const AnalysisModel& m = doc->model();
  EXPECT_EQ(m.option(OptionSlot::RentPerYear), 1);
  EXPECT_EQ(m.option(OptionSlot::RentEnteredForYear1), 1);
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::Setting158), 52);
  EXPECT_NEAR(m.scalar(ScalarSlot::PotentialRent), 52 * 1400, kTolerance);
}

TEST_F(PropertyDialogTest, HolidayRentAndVacancyMoveTheSeasons) {
  Start(kRentDialog);
  session->ToggleCheck(kHoliday);
  // The default seasons: 6 peak weeks at 1,400 (twice the weekly rent), 4 shoulder
  // weeks at 1,050 and 42 off-season weeks at 630, let 100 %, 100 % and 50 %:
  // 8,400 + 4,200 + 26,460 = 39,060 potential, 8,400 + 4,200 + 13,230 = 25,830 let.
  EXPECT_NEAR(session->value(kPotentialRent), 39060, kTolerance);
  EXPECT_NEAR(session->value(kVacancy), 100 - 25830.0 * 100 / 39060, kTolerance);
  // A vacancy of 20 %: peak and shoulder stay full, and the off-season is let enough
  // to collect 80 % of 39,060 = 31,248: (31,248 - 12,600) / 26,460 = 70.476... %.
  ASSERT_EQ(session->Type(kVacancy, "20"), EntryOutcome::Changed);
  EXPECT_NEAR(session->value(kOccupancy + 2), (31248.0 - 12600) * 100 / 26460, kTolerance);
  EXPECT_NEAR(session->value(kVacancy), 20, kTolerance);
  EXPECT_NEAR(session->value(kActualRent), 31248, kTolerance);
  // Twice the yearly rent doubles every season's rent.
  ASSERT_EQ(session->Type(kRentPerPeriod, "78120"), EntryOutcome::Changed);
  EXPECT_NEAR(session->value(kSeasonRents), 2800, kTolerance);
  EXPECT_NEAR(session->value(kSeasonRents + 2), 1260, kTolerance);
  ASSERT_TRUE(session->Ok());
  EXPECT_NEAR(doc->model().scalar(ScalarSlot::PotentialRent), 78120, kTolerance);
  EXPECT_NEAR(doc->model().scalar(ScalarSlot::Vacancy), 20, kTolerance);
}

// ---------------------------------------------------------------------------
// Rental Expenses

TEST_F(PropertyDialogTest, ExpenseItemReachesModelSheetAndUndo) {
  Start(kExpenseDialog);
  const double totalBefore = session->value(kExpenseTotal);
  const double year1Before = doc->model().inv(InvRow::RentalExpenses, 1);
  // The default maintenance is 0.2 % of 750,000 = 1,500; 3,000 is 1,500 more.
  ASSERT_EQ(session->Type(kMaintenance, "3000"), EntryOutcome::Changed);
  ASSERT_EQ(session->cell(kRatesName).text, "Rates");
  ASSERT_EQ(session->Type(kRatesName, "Council rates"), EntryOutcome::Changed);
  EXPECT_NEAR(session->value(kExpenseTotal), totalBefore + 1500, kTolerance);
  ASSERT_TRUE(session->Ok());

  const AnalysisModel& m = doc->model();
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::MaintenanceExpense), 3000);
  EXPECT_DOUBLE_EQ(m.scalar(ScalarSlot::MarketExpenseFirst, 2), 3000);  // the market case keeps it
  EXPECT_EQ(m.name(NameSlot::RentalExpenseFirst, 0), "Council rates");
  EXPECT_NEAR(m.inv(InvRow::RentalExpenses, 1), year1Before + 1500, 1e-6);
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_EQ(ShownOnSheet(*doc, static_cast<int>(InvRow::RentalExpenses), 1),
            FormatWithCode(",0m", year1Before + 1500, doc->settings(), 2026));
}

TEST_F(PropertyDialogTest, CommissionTypedBecomesARateOfTheRent) {
  Start(kExpenseDialog);
  // 3,567.20 of the 35,672 collected is 10 %.
  ASSERT_EQ(session->Type(kCommission, "3567.2"), EntryOutcome::Changed);
  ASSERT_TRUE(session->Ok());
  const AnalysisModel& m = doc->model();
  EXPECT_NEAR(m.scalar(ScalarSlot::ManagementPct), 10, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::MarketManagementPct), 10, kTolerance);
  EXPECT_NEAR(m.scalar(ScalarSlot::ManagementFee), 3567.2, 1e-6);
}

// Ratios without a divisor show the "Undefined" text.
struct UndefinedCase {
  const char* name;
  ScalarSlot emptied;
  int cell;
};
constexpr UndefinedCase kUndefinedCases[] = {
    {"NoRent", ScalarSlot::PotentialRent, kExpensesToRent},
    {"NoPrice", ScalarSlot::PurchasePrice, kNetYield},
};

class ExpenseRatioTest : public PropertyDialogTest, public testing::WithParamInterface<UndefinedCase> {};

TEST_P(ExpenseRatioTest, RatioWithoutDivisorIsUndefined) {
  const UndefinedCase& c = GetParam();
  doc = NewDoc(sink);
  doc->model().scalar(c.emptied) = 0;
  session = DialogSession::Open(*doc, kExpenseDialog, sink);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->cell(c.cell).text, "?????");
}

INSTANTIATE_TEST_SUITE_P(Divisors, ExpenseRatioTest, testing::ValuesIn(kUndefinedCases),
                         [](const testing::TestParamInfo<UndefinedCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vrx
