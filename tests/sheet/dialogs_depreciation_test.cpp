// The Depreciation of Building dialog run on a new analysis. The Australian default
// has a price of 750,000, half of it the building (375,000), completed in the year of
// purchase (2026) and written off at 2.5 % prime cost: 9,375 in year 1.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "document/document.h"
#include "input/dialog.h"
#include "input/number_format.h"
#include "sheet/dialog_session.h"
#include "sheet/sheet.h"

namespace vrx {
namespace {

// Gives googletest a way to print any parameter type that has a `name` member, so a failing case
// such as a `BuildingCase` is shown by its name instead of its raw bytes.
template <typename Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Half a cent, the tolerance for `EXPECT_NEAR`: 9,375 passes for any figure from 9,374.995 to
// 9,375.005, so figures must agree to the cent.
constexpr double kCents = 0.005;

// Cell indices of the Depreciation of Building dialog in its layout order, 0 to 10, matching the
// 11 cells that `LayoutAndTheDefaultFigures` asserts.
constexpr int kPrice = 0;
constexpr int kBuildingCost = 1;
constexpr int kYearBuilt = 2;
constexpr int kShareOfPrice = 3;
constexpr int kLinkedToPrice = 4;
constexpr int kRenovations = 5;
constexpr int kDepreciableValue = 6;
constexpr int kRate = 7;
constexpr int kYear1WriteOff = 8;
constexpr int kDiminishingValue = 9;
constexpr int kStraightLine = 10;

// The sheet row that shows the building write-off. With the default column years, column 1 is year
// 1, which is where `ATypedBuildingCostIsKeptWhileLinkedToThePrice` expects "10,000".
constexpr int kSheetBuildingRow = 16;
constexpr int kSheetYear1Column = 1;  // the default column years are 0, 1, 2, 3, 5, 10
// Index into the model's `checkListTicks` that OK is expected to set to 1 after a building entry.
constexpr int kBuildingCheckListTick = 5;

// Compared byte for byte with the sink's recorded text, so it must match the emitted message
// exactly, spelling included.
constexpr const char* kBuiltAfterPurchase =
    "Base year for projectections begins on or after the year that construction is complete";

class BuildingDialogTest : public testing::Test {
 protected:
  // Replaces the document with a fresh default one for the given country on a fixed date, so the
  // purchase year, and with it the "completed in the year of purchase" default, is the same in
  // every run.
  void NewDoc(Country country = Country::Australia) {
    doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(country), sink);
    doc->NewDocument(CalendarDate{2026, 3, 1});
  }
  void SetUp() override { NewDoc(); }
  // Opens dialog 16 through the registry. It uses `EXPECT_NE` because a fatal assertion cannot be
  // used in a function that returns a value, so a caller still gets the null session on failure.
  std::unique_ptr<DialogSession> Open() {
    auto session = DialogSession::Open(*doc, 16, sink);
    EXPECT_NE(session, nullptr);
    return session;
  }
  // Builds and then refreshes a fresh sheet from the model as it stands, and returns one value
  // cell's text. Reading after an OK shows whether the dialog's change reached the recalculated
  // figures.
  std::string SheetText(int row, int column) {
    SheetCells cells;
    const SheetSource source{doc->model(), doc->settings()};
    BuildSheet(cells, source);
    RefreshSheet(cells, source);
    return cells.values[static_cast<std::size_t>(ValueCellIndex(row, column))].text;
  }

  RecordingMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
};

// Checks the layout (labels, read-only cells, the rate's format) and the default figures: half the
// price as building, linked, straight line.
TEST_F(BuildingDialogTest, LayoutAndTheDefaultFigures) {
  auto session = Open();
  ASSERT_EQ(session->cellCount(), 11);
  EXPECT_EQ(session->state().caption, "Depreciation of Building");
  EXPECT_EQ(session->state().templateId, 216);
  EXPECT_EQ(session->cell(kLinkedToPrice).text, "Link costs to property price");
  EXPECT_EQ(session->cell(kDiminishingValue).text, "Diminishing value");
  EXPECT_EQ(session->cell(kStraightLine).text, "Straight line");
  EXPECT_TRUE(session->cell(kDepreciableValue).readOnly);
  EXPECT_TRUE(session->cell(kYear1WriteOff).readOnly);
  EXPECT_EQ(session->cell(kRate).formatFlags, ParseFormatCode("0.00%"));

  EXPECT_NEAR(session->value(kPrice), 750000, kCents);
  EXPECT_NEAR(session->value(kBuildingCost), 375000, kCents);
  EXPECT_EQ(session->cell(kYearBuilt).text, "2026");
  EXPECT_EQ(session->cell(kShareOfPrice).text, "50.00%");
  EXPECT_TRUE(IsTickedCell(session->cell(kLinkedToPrice)));
  EXPECT_TRUE(IsTickedCell(session->cell(kStraightLine)));
  EXPECT_FALSE(IsTickedCell(session->cell(kDiminishingValue)));
  EXPECT_NEAR(session->value(kDepreciableValue), 375000, kCents);
  // 375,000 × 2.5 %.
  EXPECT_NEAR(session->value(kYear1WriteOff), 9375, kCents);
}

// While linked, a typed cost is kept and the share is worked back from it: 400,000 / 750,000 =
// 53.33 %. After OK the cost-entered option stays off.
TEST_F(BuildingDialogTest, ATypedBuildingCostIsKeptWhileLinkedToThePrice) {
  auto session = Open();
  EXPECT_EQ(session->Type(kBuildingCost, "400,000"), EntryOutcome::Changed);
  // 400,000 / 750,000 and 400,000 × 2.5 %.
  EXPECT_NEAR(session->value(kShareOfPrice), 53.333333333, 1e-6);
  EXPECT_NEAR(session->value(kYear1WriteOff), 10000, kCents);
  EXPECT_NEAR(session->value(kDepreciableValue), 400000, kCents);
  ASSERT_TRUE(session->Ok());

  const AnalysisModel& m = doc->model();
  EXPECT_FALSE(m.isOn(OptionSlot::BuildingCostEntered));
  EXPECT_NEAR(m.scalar(ScalarSlot::BuildingCost), 400000, kCents);
  EXPECT_NEAR(m.inv(InvRow::BuildingWriteOff, 1), 10000, kCents);
  // The dutiable value is the land: 750,000 - 400,000.
  EXPECT_NEAR(m.scalar(ScalarSlot::DutiableValue), 350000, kCents);
  EXPECT_EQ(m.checkListTicks[kBuildingCheckListTick], 1);
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_EQ(SheetText(kSheetBuildingRow, kSheetYear1Column), "10,000");
}

// Several kinds of edits (typed figures and both check cells) followed by Cancel leave the
// document's bytes identical and the modified flag clear.
TEST_F(BuildingDialogTest, CancelLeavesTheDocumentAsItWas) {
  const auto before = doc->DocumentBytes();
  auto session = Open();
  session->Type(kPrice, "900000");
  session->Type(kRate, "4");
  session->ToggleCheck(kDiminishingValue);
  session->ToggleCheck(kLinkedToPrice);
  session->Cancel();
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
}

TEST_F(BuildingDialogTest, OkWithoutAChangeLeavesTheDocumentAlone) {
  auto session = Open();
  EXPECT_FALSE(session->Ok());
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 0);
}

// One action on `cell`, either typing `typed` or clicking when it is null, followed by a single
// check of the figure in cell `checked` against `expected`.
struct BuildingCase {
  const char* name;
  int cell;
  const char* typed;  // nullptr: a click on the cell
  int checked;
  double expected;
};

// Figures by hand from the default building of 375,000 at 2.5 %.
const BuildingCase kBuildingCases[] = {
    // Ten years old at prime cost: 375,000 - 10 × 9,375 left; still 9,375 a year.
    {"TenYearsOldPrimeCostValue", kYearBuilt, "2016", kDepreciableValue, 281250},
    {"TenYearsOldPrimeCostYear1", kYearBuilt, "2016", kYear1WriteOff, 9375},
    {"ShareOfPriceSetsTheCost", kShareOfPrice, "40", kBuildingCost, 300000},
    {"ShareOfPriceSetsTheWriteOff", kShareOfPrice, "40", kYear1WriteOff, 7500},
    // While linked the cost stays half of the price: 800,000 / 2.
    {"LinkedCostFollowsThePrice", kPrice, "800000", kBuildingCost, 400000},
    {"RenovationsAreWrittenOffWithTheBuilding", kRenovations, "20000", kYear1WriteOff, 9875},  // + 500
    {"RenovationsAddToTheValue", kRenovations, "20000", kDepreciableValue, 395000},
    {"RateOfFourPercent", kRate, "4", kYear1WriteOff, 15000},
    {"DiminishingValueOfANewBuilding", kDiminishingValue, nullptr, kYear1WriteOff, 9375},
};

class BuildingCaseTest : public BuildingDialogTest, public testing::WithParamInterface<BuildingCase> {};

// Besides the figure, the sink must stay empty: none of these entries may be refused with a
// message.
TEST_P(BuildingCaseTest, TheFiguresFollow) {
  const BuildingCase& c = GetParam();
  auto session = Open();
  if (c.typed != nullptr) {
    EXPECT_EQ(session->Type(c.cell, c.typed), EntryOutcome::Changed);
  } else {
    session->ToggleCheck(c.cell);
  }
  EXPECT_NEAR(session->value(c.checked), c.expected, kCents);
  EXPECT_TRUE(sink.entries.empty());
}
INSTANTIATE_TEST_SUITE_P(Dialog, BuildingCaseTest, testing::ValuesIn(kBuildingCases),
                         [](const testing::TestParamInfo<BuildingCase>& param) { return param.param.name; });

// Ten years of diminishing value: 375,000 × 0.975^10 = 291,123.61 left, and 2.5 % of that is
// 7,278.09. Choosing one method clears the other, and OK carries both the year and the method into
// the model.
TEST_F(BuildingDialogTest, DiminishingValueOfAnOlderBuilding) {
  auto session = Open();
  session->Type(kYearBuilt, "2016");
  session->ToggleCheck(kDiminishingValue);
  EXPECT_FALSE(IsTickedCell(session->cell(kStraightLine)));
  // 375,000 × 0.975^10 left at purchase, 2.5 % of it in year 1.
  EXPECT_NEAR(session->value(kDepreciableValue), 291123.6078, kCents);
  EXPECT_NEAR(session->value(kYear1WriteOff), 7278.0902, kCents);
  // A click on the chosen method leaves it chosen.
  session->ToggleCheck(kDiminishingValue);
  EXPECT_TRUE(IsTickedCell(session->cell(kDiminishingValue)));
  ASSERT_TRUE(session->Ok());
  EXPECT_TRUE(doc->model().isOn(OptionSlot::BuildingDiminishingValue));
  EXPECT_EQ(doc->model().scalar(ScalarSlot::BuildingYear), 2016);
  EXPECT_NEAR(doc->model().inv(InvRow::BuildingWriteOff, 1), 7278.0902, kCents);
}

// 2016 is accepted first, then 2030 (after the purchase) is refused with the message. The cell
// returns to the last accepted year, 2016, not to the default.
TEST_F(BuildingDialogTest, ABuildingCompletedAfterThePurchaseIsRefused) {
  auto session = Open();
  session->Type(kYearBuilt, "2016");
  session->Type(kYearBuilt, "2030");
  ASSERT_EQ(sink.texts(), std::vector<std::string>{kBuiltAfterPurchase});
  // The year accepted before comes back.
  EXPECT_EQ(session->value(kYearBuilt), 2016);
  EXPECT_EQ(session->cell(kYearBuilt).text, "2016");
}

// After unticking the link, a new price leaves the cost at 375,000 and moves only the share:
// 375,000 / 800,000 = 46.875 %. OK then records the cost as entered.
TEST_F(BuildingDialogTest, AnUnlinkedCostStaysWhenThePriceChanges) {
  auto session = Open();
  session->ToggleCheck(kLinkedToPrice);
  session->Type(kPrice, "800000");
  EXPECT_NEAR(session->value(kBuildingCost), 375000, kCents);
  // 375,000 / 800,000.
  EXPECT_NEAR(session->value(kShareOfPrice), 46.875, 1e-9);
  ASSERT_TRUE(session->Ok());
  const AnalysisModel& m = doc->model();
  EXPECT_TRUE(m.isOn(OptionSlot::BuildingCostEntered));
  EXPECT_NEAR(m.scalar(ScalarSlot::BuildingCost), 375000, kCents);
  // The price is the property's value at purchase too.
  EXPECT_NEAR(m.scalar(ScalarSlot::PurchasePrice), 800000, kCents);
  EXPECT_NEAR(m.inv(InvRow::PropertyValue, 0), 800000, kCents);
  EXPECT_NEAR(m.scalar(ScalarSlot::DutiableValue), 425000, kCents);  // 800,000 - 375,000
}

// With a price of zero the share has no value, and its cell shows the settings' `undefinedText`
// instead of a percentage.
TEST_F(BuildingDialogTest, APriceOfNothingHasNoShare) {
  auto session = Open();
  session->ToggleCheck(kLinkedToPrice);
  session->Type(kPrice, "0");
  EXPECT_FALSE(hasValue(session->value(kShareOfPrice)));
  EXPECT_EQ(session->cell(kShareOfPrice).text, doc->settings().undefinedText);
}

// The New Zealand defaults give a rate of 0 and so no year-1 write-off, with diminishing value as
// the chosen method.
TEST_F(BuildingDialogTest, NewZealandWritesOffNothingByDefault) {
  NewDoc(Country::NewZealand);
  auto session = Open();
  EXPECT_EQ(session->value(kRate), 0);
  EXPECT_EQ(session->value(kYear1WriteOff), 0);
  EXPECT_TRUE(IsTickedCell(session->cell(kDiminishingValue)));
}

}  // namespace
}  // namespace vrx
