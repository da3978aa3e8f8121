// The "Depreciation of Fittings" dialog run on a new analysis: a typed item value
// reaches the model, the schedule, the sheet and the undo ring; Cancel leaves the
// document as it was; the methods, the effective lives, the annual claim and the
// link to the price.

#include <gtest/gtest.h>

#include <cmath>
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
constexpr int kFittingsDialog = 17;

// Cells of the dialog.
constexpr int kItemYears = 5;  // item i, window column k at 5 + 5i + k
constexpr int kValues = 59;    // 59-67
constexpr int kRates = 68;     // 68-76
constexpr int kTotalValue = 77;
constexpr int kDiminishingValue = 83;
constexpr int kPrimeCost = 84;
constexpr int kAnnualClaim = 85;
constexpr int kLinkToPrice = 86;
constexpr int kEffectiveLives = 87;
constexpr int kRateHeading = 88;
constexpr int kPoolNote = 89;

constexpr int kPool = 8;
constexpr int kGeneral = 1;

constexpr int ItemYearCell(int item, int column) { return kItemYears + 5 * item + column; }

// A new analysis bought in 2026. In Australia the fittings are figured by effective
// lives (carpets 8 years, the pool 4) at diminishing value with a multiplier of 200,
// linked to the price at 0 %, so every item is worth nothing. In New Zealand they are
// rates (curtains 25 %, general chattels 25 %) with the general chattels linked at
// 6 % of the 750,000 price.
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

class FittingsDialogTest : public testing::Test {
 protected:
  void Start(Country country = Country::Australia) {
    session.reset();  // a session never outlives its document
    doc = NewDoc(sink, country);
    session = DialogSession::Open(*doc, kFittingsDialog, sink);
    ASSERT_NE(session, nullptr);
  }
  RecordingMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
  std::unique_ptr<DialogSession> session;
};

TEST_F(FittingsDialogTest, PoolValueReachesModelScheduleSheetAndUndo) {
  Start();
  ASSERT_FALSE(doc->isModified());
  ASSERT_EQ(session->Type(kValues + kPool, "1000"), EntryOutcome::Changed);
  // Hand calculation of the pool: 150 / 4 = 37.5 % a year, halved in year 1:
  // 187.50; then 37.5 % of 812.50 = 304.6875; of 507.8125 = 190.4296875;
  // of 317.3828125 = 119.0185546875; of 198.3642578125 = 74.3865966796875.
  const double expected[] = {187.5, 304.6875, 190.4296875, 119.0185546875, 74.3865966796875};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(session->value(ItemYearCell(kPool, k)), expected[k], kTolerance) << k;
  EXPECT_DOUBLE_EQ(session->value(kTotalValue), 1000);
  EXPECT_DOUBLE_EQ(session->value(kLinkToPrice), 0);  // a typed value unlinks
  ASSERT_TRUE(session->Ok());

  const AnalysisModel& m = doc->model();
  EXPECT_DOUBLE_EQ(m.chattelValues[kPool], 1000);
  EXPECT_EQ(m.option(OptionSlot::FittingsNotLinkedToPrice), 1);
  EXPECT_NEAR(m.inv(InvRow::FittingsDepreciation, 1), 187.5, kTolerance);
  EXPECT_NEAR(m.inv(InvRow::FittingsDepreciation, 2), 304.6875, kTolerance);
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_EQ(ShownOnSheet(*doc, static_cast<int>(InvRow::FittingsDepreciation), 1), "188");
  EXPECT_EQ(ShownOnSheet(*doc, static_cast<int>(InvRow::FittingsDepreciation), 2), "305");
}

TEST_F(FittingsDialogTest, CancelAfterTypingLeavesTheDocumentAsItWas) {
  for (Country country : {Country::Australia, Country::NewZealand}) {
    session.reset();
    doc = NewDoc(sink, country);
    const std::vector<uint8_t> before = doc->DocumentBytes();
    session = DialogSession::Open(*doc, kFittingsDialog, sink);
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->Type(kValues + 3, "2500"), EntryOutcome::Changed);
    ASSERT_EQ(session->Type(kRates + 3, "10"), EntryOutcome::Changed);
    session->ToggleCheck(kPrimeCost);
    session->Cancel();
    EXPECT_EQ(doc->DocumentBytes(), before);
    EXPECT_FALSE(doc->isModified());
  }
}

TEST_F(FittingsDialogTest, PrimeCostTakesTheSameAmountUntilTheCostIsWrittenOff) {
  Start(Country::NewZealand);
  session->ToggleCheck(kPrimeCost);
  EXPECT_DOUBLE_EQ(session->value(kDiminishingValue), 0);
  // Curtains at 25 %: 250 in each of years 1-4 and nothing in year 5.
  ASSERT_EQ(session->Type(kValues + 2, "1000"), EntryOutcome::Changed);
  const double expected[] = {250, 250, 250, 250, 0};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(session->value(ItemYearCell(2, k)), expected[k], kTolerance) << k;
  EXPECT_EQ(session->cell(ItemYearCell(2, 4)).text, "");  // "#": nothing shows as blank
  ASSERT_TRUE(session->Ok());
  EXPECT_EQ(doc->model().option(OptionSlot::FittingsPrimeCost), 1);
}

TEST_F(FittingsDialogTest, DiminishingValueWritesOffTheRemainderInTheYearOfTheLife) {
  Start();
  // Carpets, an effective life of 8 years: 200 / 8 = 25 % of what is left each year.
  ASSERT_EQ(session->Type(kValues + 3, "1000"), EntryOutcome::Changed);
  session->PressButton(kWindowForwardFive);  // years 6-10
  ASSERT_DOUBLE_EQ(session->value(0), 6);
  // Hand calculation: year 6 takes 25 % of 1,000 x 0.75^5 = 59.326171875; year 8
  // takes all of 1,000 x 0.75^7 = 133.48388671875; nothing is left for year 9.
  EXPECT_NEAR(session->value(ItemYearCell(3, 0)), 59.326171875, kTolerance);
  EXPECT_NEAR(session->value(ItemYearCell(3, 2)), 133.48388671875, kTolerance);
  EXPECT_DOUBLE_EQ(session->value(ItemYearCell(3, 3)), 0);
}

TEST_F(FittingsDialogTest, TypedTotalSelectsAnnualClaimAndUnlinks) {
  Start();
  ASSERT_DOUBLE_EQ(session->value(kLinkToPrice), 1);
  ASSERT_EQ(session->Type(kTotalValue, "5000"), EntryOutcome::Changed);
  EXPECT_DOUBLE_EQ(session->value(kAnnualClaim), 1);
  EXPECT_DOUBLE_EQ(session->value(kDiminishingValue), 0);
  EXPECT_DOUBLE_EQ(session->value(kPrimeCost), 0);
  EXPECT_DOUBLE_EQ(session->value(kLinkToPrice), 0);
  ASSERT_TRUE(session->Ok());

  const AnalysisModel& m = doc->model();
  EXPECT_EQ(m.option(OptionSlot::FittingsEntered), 1);
  EXPECT_EQ(m.option(OptionSlot::FittingsNotLinkedToPrice), 1);
  EXPECT_DOUBLE_EQ(m.inv(InvRow::FittingsDepreciation, 0), 5000);
  // No furniture: the 5,000 claimed is split between general fittings and the pool.
  EXPECT_DOUBLE_EQ(m.chattelValues[kGeneral], 2500);
  EXPECT_DOUBLE_EQ(m.chattelValues[kPool], 2500);
  EXPECT_TRUE(sink.texts().empty());
}

TEST_F(FittingsDialogTest, TypedYearClaimSelectsAnnualClaim) {
  Start();
  ASSERT_EQ(session->Type(78 + 1, "400"), EntryOutcome::Changed);  // year 2
  EXPECT_DOUBLE_EQ(session->value(kAnnualClaim), 1);
  EXPECT_DOUBLE_EQ(session->value(kLinkToPrice), 0);
  ASSERT_TRUE(session->Ok());
  EXPECT_DOUBLE_EQ(doc->model().inv(InvRow::FittingsDepreciation, 2), 400);
}

// Linked to the price: 6 % of a price of 500,000 is 30,000 of general fittings, or
// 15,000 each of general fittings and the pool under effective lives.
struct LinkCase {
  const char* name;
  bool effectiveLives;
  double general;
  double pool;
};
constexpr LinkCase kLinkCases[] = {
    {"EffectiveLives", true, 15000, 15000},
    {"Rates", false, 30000, 0},
};

class FittingsLinkTest : public FittingsDialogTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(FittingsLinkTest, LinkedValueIsTheDefaultShareOfThePrice) {
  const LinkCase& c = GetParam();
  doc = NewDoc(sink);
  doc->model().scalar(ScalarSlot::PurchasePrice) = 500000;
  doc->model().scalar(ScalarSlot::FittingsSharePct) = 6;
  session = DialogSession::Open(*doc, kFittingsDialog, sink);
  ASSERT_NE(session, nullptr);
  if (!c.effectiveLives) session->ToggleCheck(kEffectiveLives);
  EXPECT_DOUBLE_EQ(session->value(kValues + kGeneral), c.general);
  EXPECT_DOUBLE_EQ(session->value(kValues + kPool), c.pool);
  EXPECT_DOUBLE_EQ(doc->model().chattelValues[kGeneral], c.general);
  EXPECT_DOUBLE_EQ(doc->model().chattelValues[kPool], c.pool);
}

INSTANTIATE_TEST_SUITE_P(Rules, FittingsLinkTest, testing::ValuesIn(kLinkCases),
                         [](const testing::TestParamInfo<LinkCase>& test) { return std::string(test.param.name); });

// Refused figures: a rate above 100 % or a life below one year.
struct ImpossibleCase {
  const char* name;
  Country country;
  const char* typed;
  double kept;
};
constexpr ImpossibleCase kImpossibleCases[] = {
    {"RateAbove100", Country::NewZealand, "150", 100},
    {"LifeBelowOneYear", Country::Australia, "0.5", 1},
};

class FittingsImpossibleTest : public FittingsDialogTest, public testing::WithParamInterface<ImpossibleCase> {};

TEST_P(FittingsImpossibleTest, FigureIsCorrectedWithAMessage) {
  const ImpossibleCase& c = GetParam();
  Start(c.country);
  ASSERT_EQ(session->Type(kRates + 2, c.typed), EntryOutcome::Changed);
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Impossible!"});
  EXPECT_DOUBLE_EQ(session->value(kRates + 2), c.kept);
  EXPECT_DOUBLE_EQ(doc->model().chattelRates[2], c.kept);
}

INSTANTIATE_TEST_SUITE_P(Figures, FittingsImpossibleTest, testing::ValuesIn(kImpossibleCases),
                         [](const testing::TestParamInfo<ImpossibleCase>& test) { return std::string(test.param.name); });

TEST_F(FittingsDialogTest, SwitchingLivesOffTurnsThemIntoRates) {
  Start();
  ASSERT_EQ(session->cell(kRateHeading).text, "Life (yrs)");
  EXPECT_EQ(session->cell(kPoolNote).text, "* Low-value pool rate halved in year 1");
  session->ToggleCheck(kEffectiveLives);
  // Diminishing value: a life of 8 years becomes 200 / 8 = 25 %; the pool's life of 4
  // becomes the rate it had, 150 / 4 = 37.5 %.
  EXPECT_DOUBLE_EQ(session->value(kRates + 3), 25);
  EXPECT_DOUBLE_EQ(session->value(kRates + kPool), 37.5);
  EXPECT_EQ(session->cell(kRateHeading).text, "Rate");
  EXPECT_EQ(session->cell(kPoolNote).text, "");
  EXPECT_EQ(session->cell(kRates + 3).text, "25.00%");
  ASSERT_TRUE(session->Ok());
  EXPECT_EQ(doc->model().option(OptionSlot::FittingsEffectiveLife), 0);
  EXPECT_DOUBLE_EQ(doc->model().chattelRates[3], 25);
}

TEST_F(FittingsDialogTest, FurnitureIsShownButNotTyped) {
  Start();
  EXPECT_EQ(session->Type(kValues, "5000"), EntryOutcome::Refused);
  EXPECT_EQ(session->Type(50, "Sofa"), EntryOutcome::Refused);
  EXPECT_EQ(session->cell(50).text, "Furniture package");
}

TEST_F(FittingsDialogTest, EffectiveLivesAreHiddenOutsideAustralia) {
  Start(Country::NewZealand);
  EXPECT_TRUE(session->cell(kEffectiveLives).hidden);
  EXPECT_TRUE(session->cell(kPoolNote).hidden);
  EXPECT_EQ(session->state().caption, "Depreciation of Chattels");
}

}  // namespace
}  // namespace vrx
