// The Purchase Costs and Selling Costs dialogs run on a new document: what they show,
// what OK stores (one undo step, a recalculated model, the sheet's new figure), that
// Cancel leaves the document byte for byte as it was, and their edge cases. The
// default analysis is the Queensland one: a price of 750,000 with duty 26,775,
// conveyancing 3,750 and a transfer fee of 2,786.61, 33,311.61 in all.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "document/document.h"
#include "input/dialog.h"
#include "input/number_format.h"
#include "rules/duty.h"
#include "sheet/dialog_session.h"
#include "sheet/sheet.h"

namespace vrx {
namespace {

// Half a cent, so each figure below is checked to the nearest cent.
constexpr double kCents = 0.005;

// The cells of the Purchase Costs dialog.
constexpr int kPrice = 0;
constexpr int kTransferFee = 1;
constexpr int kConveyancing = 2;
constexpr int kOtherCosts = 3;
constexpr int kTotal = 4;
constexpr int kConveyancingDescription = 5;
constexpr int kCostHeader = 7;
// Cells from here to the dutiable amount (8 to 12) exist only in the Australian layout, which the
// layout test counts at fourteen cells against eight in other countries.
constexpr int kStampDuty = 8;
constexpr int kCapitalCost = 9;
constexpr int kRevenueCost = 10;
constexpr int kAutomaticDuty = 11;
constexpr int kDutiableAmount = 12;

// The cells of the Selling Costs dialog.
constexpr int kSalePriceLabel = 0;
constexpr int kSalePrice = 1;
constexpr int kCommission = 2;
// The three selling-cost rows each have a name, a percentage and an amount, three cells apart: row
// i is kFirstName + i, kFirstPercent + i and kFirstAmount + i.
constexpr int kFirstName = 3;
constexpr int kFirstPercent = 6;
constexpr int kFirstAmount = 9;
constexpr int kCapitalGainsTax = 12;
constexpr int kSellingTotal = 13;
constexpr int kSellingHeader = 14;

// The sheet row whose column 0 shows the purchase costs total, as "$33,562" after the conveyancing
// test.
constexpr int kSheetPurchaseCostsRow = 4;

// Each test starts in SetUp on a new default Australian analysis, and a test can swap in another
// country with NewDoc; the recording sink collects the messages that the document and dialogs
// send.
class CostDialogsTest : public testing::Test {
 protected:
  // Replaces the whole document. The fixed start date keeps year-based figures the same from run
  // to run.
  void NewDoc(Country country = Country::Australia) {
    doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(country), sink);
    doc->NewDocument(CalendarDate{2026, 3, 1});
  }
  void SetUp() override { NewDoc(); }

  // EXPECT_NE rather than ASSERT_NE, since gtest's ASSERT macros only work in functions returning
  // void: a null session fails the test, but it is still returned to the caller.
  std::unique_ptr<DialogSession> Open(int number) {
    auto session = DialogSession::Open(*doc, number, sink);
    EXPECT_NE(session, nullptr);
    return session;
  }
  // Builds and refreshes a fresh sheet from the current model and settings on each call, so the
  // text is what the sheet would show right now; ValueCellIndex turns a row and column into the
  // index of that value cell.
  std::string SheetText(int row, int column) {
    SheetCells cells;
    const SheetSource source{doc->model(), doc->settings()};
    BuildSheet(cells, source);
    RefreshSheet(cells, source);
    return cells.values[static_cast<std::size_t>(ValueCellIndex(row, column))].text;
  }
  // Counts recorded messages whose text matches exactly; gives 0 when none match.
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& e : sink.entries) n += e.text == text ? 1 : 0;
    return n;
  }

  RecordingMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
};

// ---------------------------------------------------------------------------
// Purchase Costs

TEST_F(CostDialogsTest, PurchaseCostsLayoutByCountry) {
  // Labels and formats transcribed from the dialog's cell table; fourteen cells in
  // Australia, the first eight elsewhere.
  auto session = Open(4);
  ASSERT_EQ(session->cellCount(), 14);
  EXPECT_EQ(session->state().caption, "Purchase Costs");
  EXPECT_EQ(session->state().templateId, 204);
  // The three editable cost cells share one format code, while the read-only price uses another.
  EXPECT_EQ(session->cell(kTransferFee).formatFlags, ParseFormatCode("0,m"));
  EXPECT_EQ(session->cell(kConveyancing).formatFlags, ParseFormatCode("0,m"));
  EXPECT_EQ(session->cell(kOtherCosts).formatFlags, ParseFormatCode("0,m"));
  EXPECT_EQ(session->cell(kStampDuty).formatFlags, ParseFormatCode("0,m"));
  EXPECT_EQ(session->cell(kPrice).formatFlags, ParseFormatCode(",0m"));
  EXPECT_TRUE(session->cell(kPrice).readOnly);
  EXPECT_TRUE(session->cell(kTotal).readOnly);
  EXPECT_EQ(session->cell(kTotal).fontIndex, 1);
  EXPECT_EQ(session->cell(kConveyancingDescription).formatFlags, 0u);
  EXPECT_EQ(session->cell(kConveyancingDescription).text, "Conveyancing costs");
  EXPECT_EQ(session->cell(kCostHeader).text, "Cost ($)");
  EXPECT_EQ(session->cell(kCapitalCost).text, "Capital cost");
  EXPECT_EQ(session->cell(kRevenueCost).text, "Revenue cost (eg. in A.C.T.)");
  EXPECT_EQ(session->cell(kAutomaticDuty).text, "Uses Qld");
  // The Australian layout's only button opens sub-dialog 50.
  ASSERT_EQ(session->state().buttons.size(), 1u);
  EXPECT_EQ(session->state().buttons[0].id, kResetScalesButton);
  EXPECT_EQ(session->state().buttons[0].subDialog, 50);
  session->Cancel();

  // The other two countries lose the duty, tax treatment and scale cells, the button, and use
  // another template.
  for (Country country : {Country::NewZealand, Country::USA}) {
    NewDoc(country);
    auto other = Open(4);
    EXPECT_EQ(other->cellCount(), 8);
    EXPECT_TRUE(other->state().buttons.empty());
    EXPECT_EQ(other->state().templateId, 294);
  }
}

TEST_F(CostDialogsTest, PurchaseCostsShowTheDefaultFiguresAndOkStoresATypedConveyancing) {
  auto session = Open(4);
  // The published figures of the default analysis.
  EXPECT_NEAR(session->value(kStampDuty), 26775, kCents);
  EXPECT_NEAR(session->value(kTransferFee), 2786.61, kCents);
  EXPECT_NEAR(session->value(kConveyancing), 3750, kCents);
  EXPECT_NEAR(session->value(kTotal), 33311.61, kCents);
  // The total cell shows whole dollars: 33,311.61 is shown as "33,312".
  EXPECT_EQ(session->cell(kTotal).text, "33,312");
  EXPECT_NEAR(session->value(kDutiableAmount), 750000, kCents);
  EXPECT_TRUE(IsTickedCell(session->cell(kAutomaticDuty)));
  EXPECT_TRUE(IsTickedCell(session->cell(kCapitalCost)));

  // The typed text keeps its thousands separator and is still read as 4,000.
  EXPECT_EQ(session->Type(kConveyancing, "4,000"), EntryOutcome::Changed);
  // 26,775 + 4,000 + 2,786.61.
  EXPECT_NEAR(session->value(kTotal), 33561.61, kCents);
  // Ok returns true here because a figure changed; an unchanged dialog returns false, as the
  // next-but-one test checks.
  EXPECT_TRUE(session->Ok());

  const AnalysisModel& m = doc->model();
  EXPECT_NEAR(m.scalar(ScalarSlot::Conveyancing), 4000, kCents);
  EXPECT_NEAR(m.inv(InvRow::PurchaseCosts, 0), 33561.61, kCents);
  EXPECT_NEAR(m.scalar(ScalarSlot::StampDuty), 26775, kCents);
  // Typing the conveyancing leaves the duty on the scale, so StampDutyEntered stays off.
  EXPECT_FALSE(m.isOn(OptionSlot::StampDutyEntered));
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_EQ(SheetText(kSheetPurchaseCostsRow, 0), "$33,562");
  // The undo step takes the whole dialog back.
  ASSERT_TRUE(doc->Undo());
  EXPECT_NEAR(doc->model().inv(InvRow::PurchaseCosts, 0), 33311.61, kCents);
}

TEST_F(CostDialogsTest, PurchaseCostsCancelLeavesTheDocumentAsItWas) {
  const auto before = doc->DocumentBytes();
  auto session = Open(4);
  session->Type(kConveyancing, "9000");
  session->Type(kStampDuty, "1");
  session->ToggleCheck(kRevenueCost);
  session->Cancel();
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 0);
}

TEST_F(CostDialogsTest, PurchaseCostsOkWithoutAChangeTakesNoUndoStep) {
  const auto before = doc->DocumentBytes();
  auto session = Open(4);
  // With nothing typed, Ok reports no change, and the document bytes and modified flag stay as
  // they were.
  EXPECT_FALSE(session->Ok());
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
}

TEST_F(CostDialogsTest, APriceOf800000ShowsItsPublishedDutyAndCosts) {
  // The price is written straight into the model, so OnInvestmentCellChanged is called to run the
  // non-interactive recalculation that follows an edit of that cell before the dialog reads it.
  doc->model().inv(InvRow::PropertyValue, 0) = 800000;
  OnInvestmentCellChanged(doc->model(), doc->MakeContext(Interactive::No), static_cast<int>(InvRow::PropertyValue),
                          0);
  auto session = Open(4);
  EXPECT_NEAR(session->value(kPrice), 800000, kCents);
  // The extra 50,000 over the default price adds 2,250 of duty: 26,775 + 2,250 = 29,025.
  EXPECT_NEAR(session->value(kStampDuty), 29025, kCents);
  EXPECT_NEAR(session->value(kTotal), 35785.16, kCents);
}

TEST_F(CostDialogsTest, ATypedStampDutyIsKeptAndTheScaleCanTakeOverAgain) {
  auto session = Open(4);
  session->Type(kStampDuty, "20000");
  // A typed duty clears the automatic-scale tick.
  EXPECT_FALSE(IsTickedCell(session->cell(kAutomaticDuty)));
  // 20,000 + 3,750 + 2,786.61.
  EXPECT_NEAR(session->value(kTotal), 26536.61, kCents);
  // Ticking the scale again brings the duty back: 26,775.
  session->ToggleCheck(kAutomaticDuty);
  EXPECT_NEAR(session->value(kStampDuty), 26775, kCents);
  EXPECT_NEAR(session->value(kTotal), 33311.61, kCents);
  // Unticks the scale once more, so the duty typed next is kept as typed.
  session->ToggleCheck(kAutomaticDuty);
  session->Type(kStampDuty, "20000");
  ASSERT_TRUE(session->Ok());
  // The recalculation keeps a duty that was typed.
  EXPECT_TRUE(doc->model().isOn(OptionSlot::StampDutyEntered));
  EXPECT_NEAR(doc->model().scalar(ScalarSlot::StampDuty), 20000, kCents);
  EXPECT_NEAR(doc->model().inv(InvRow::PurchaseCosts, 0), 26536.61, kCents);
}

TEST_F(CostDialogsTest, ATypedTransferFeeStaysUntilTheScaleIsTickedAgain) {
  auto session = Open(4);
  session->Type(kTransferFee, "500");
  // 26,775 + 3,750 + 500.
  EXPECT_NEAR(session->value(kTotal), 31025, kCents);
  ASSERT_TRUE(session->Ok());
  EXPECT_TRUE(doc->model().isOn(OptionSlot::TransferFeeEntered));
  EXPECT_NEAR(doc->model().inv(InvRow::PurchaseCosts, 0), 31025, kCents);

  auto again = Open(4);
  // The reopened dialog shows the stored typed fee, not the scale's.
  EXPECT_NEAR(again->value(kTransferFee), 500, kCents);
  // Clearing and ticking the scale makes the fee automatic again: 2,786.61.
  again->ToggleCheck(kAutomaticDuty);
  again->ToggleCheck(kAutomaticDuty);
  EXPECT_NEAR(again->value(kTransferFee), 2786.61, kCents);
  ASSERT_TRUE(again->Ok());
  EXPECT_FALSE(doc->model().isOn(OptionSlot::TransferFeeEntered));
}

TEST_F(CostDialogsTest, TheTaxTreatmentIsAPairOfOptionButtons) {
  auto session = Open(4);
  // The capital and revenue cells act as option buttons: choosing revenue clears capital.
  session->ToggleCheck(kRevenueCost);
  EXPECT_TRUE(IsTickedCell(session->cell(kRevenueCost)));
  EXPECT_FALSE(IsTickedCell(session->cell(kCapitalCost)));
  // A click on the chosen button leaves it chosen.
  session->ToggleCheck(kRevenueCost);
  EXPECT_TRUE(IsTickedCell(session->cell(kRevenueCost)));
  ASSERT_TRUE(session->Ok());
  EXPECT_TRUE(doc->model().isOn(OptionSlot::PurchaseCostsDeductible));
}

TEST_F(CostDialogsTest, NewZealandHasNoDutyAndItsOwnFee) {
  NewDoc(Country::NewZealand);
  auto session = Open(4);
  session->Type(kConveyancing, "2000");
  session->Type(kOtherCosts, "500");
  // No duty; the New Zealand transfer fee is 90: 90 + 2,000 + 500.
  EXPECT_NEAR(session->value(kTotal), 2590, kCents);
  ASSERT_TRUE(session->Ok());
  EXPECT_NEAR(doc->model().inv(InvRow::PurchaseCosts, 0), 2590, kCents);
  // The other costs also reach the market case's slot.
  EXPECT_NEAR(doc->model().scalar(ScalarSlot::OtherPurchaseCostsMarket), 500, kCents);
}

TEST_F(CostDialogsTest, AScaleOfAnotherRegionMovesTheAnalysisThere) {
  // What the stamp duty scale dialog leaves behind when New South Wales is chosen.
  doc->content().dutyScale = BuiltInStampDutyScale(Region::NSW);
  auto session = Open(4);
  EXPECT_EQ(session->cell(kAutomaticDuty).text, "Uses NSW");
  // NSW duty on 750,000: 17,000 × 1.25 % + 20,000 × 1.5 % + 62,000 × 1.75 % +
  // 273,000 × 3.5 % + 378,000 × 4.5 % = 212.50 + 300 + 1,085 + 9,555 + 17,010.
  EXPECT_NEAR(session->value(kStampDuty), 28162.50, kCents);
  // Under the NSW scale the transfer fee cell shows 175.70.
  EXPECT_NEAR(session->value(kTransferFee), 175.70, kCents);
  // 28,162.50 + 3,750 + 175.70.
  EXPECT_NEAR(session->value(kTotal), 32088.20, kCents);
  ASSERT_TRUE(session->Ok());
  // OK moves the analysis to the region of the scale in use.
  EXPECT_EQ(doc->model().region, Region::NSW);
  // The NSW mortgage registration fee for both mortgages.
  EXPECT_NEAR(doc->model().scalar(ScalarSlot::FirstMortgageRegistration), 175.70, kCents);
  EXPECT_NEAR(doc->model().scalar(ScalarSlot::SecondMortgageRegistration), 175.70, kCents);
  EXPECT_NEAR(doc->model().inv(InvRow::PurchaseCosts, 0), 32088.20, kCents);
}

// ---------------------------------------------------------------------------
// Selling Costs

// The Queensland commission with GST: 5 % of the first 18,000 and 2.5 % of the
// rest, plus 10 %.
double QldCommission(double price) { return (18000 * 0.05 + (price - 18000) * 0.025) * 1.1; }

TEST_F(CostDialogsTest, SellingCostsLayout) {
  auto session = Open(104);
  // Fifteen cells: each of the three cost rows has an editable percentage and a read-only amount.
  ASSERT_EQ(session->cellCount(), 15);
  EXPECT_EQ(session->state().templateId, 306);
  EXPECT_EQ(session->cell(kSalePriceLabel).text, "Estimated costs based on a selling price of:");
  EXPECT_EQ(session->cell(kSellingHeader).text, "Cost ($)");
  EXPECT_EQ(session->cell(kSellingTotal).formatFlags, ParseFormatCode("$0,m"));
  EXPECT_EQ(session->cell(kSellingTotal).fontIndex, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(session->cell(kFirstPercent + i).formatFlags, ParseFormatCode("0.00%"));
    EXPECT_FALSE(session->cell(kFirstPercent + i).readOnly);
    EXPECT_TRUE(session->cell(kFirstAmount + i).readOnly);
  }
  EXPECT_EQ(session->cell(kFirstName).text, "Solicitor's fees");
  EXPECT_EQ(session->cell(kFirstName + 1).text, "Stamp duty on sale");
  // Two buttons, opening sub-dialogs 51 and 103.
  ASSERT_EQ(session->state().buttons.size(), 2u);
  EXPECT_EQ(session->state().buttons[0].label, "Sales Commission");
  EXPECT_EQ(session->state().buttons[0].subDialog, 51);
  EXPECT_EQ(session->state().buttons[1].label, "Capital Gains Tax");
  EXPECT_EQ(session->state().buttons[1].subDialog, 103);
}

TEST_F(CostDialogsTest, SellingCostsFollowTheTypedPercentagesAndOkStoresThem) {
  // The sale is priced at the property value in the horizon year, which the dialog shows as its
  // selling price.
  const YearIndex year = doc->model().horizon();
  const double price = doc->model().inv(InvRow::PropertyValue, year);
  auto session = Open(104);
  EXPECT_NEAR(session->value(kSalePrice), price, kCents);
  EXPECT_NEAR(session->value(kCommission), QldCommission(price), kCents);
  // The default solicitor's fees are 0.5 % of the price.
  EXPECT_NEAR(session->value(kFirstAmount), price * 0.005, kCents);

  // Sets the second row, stamp duty on sale, to 1.25 % of the price.
  EXPECT_EQ(session->Type(kFirstPercent + 1, "1.25"), EntryOutcome::Changed);
  EXPECT_NEAR(session->value(kFirstAmount + 1), price * 0.0125, kCents);
  // The total is the parts shown: the commission, the three costs and the tax.
  double parts = session->value(kCommission) + session->value(kCapitalGainsTax);
  for (int i = 0; i < 3; ++i) parts += session->value(kFirstAmount + i);
  EXPECT_NEAR(session->value(kSellingTotal), parts, kCents);
  const double shownTax = session->value(kCapitalGainsTax);
  // Nothing is stored before OK.
  EXPECT_EQ(doc->model().scalar(ScalarSlot::StampDutyOnSalePct), 0);

  ASSERT_TRUE(session->Ok());
  const AnalysisModel& m = doc->model();
  EXPECT_NEAR(m.scalar(ScalarSlot::StampDutyOnSalePct), 1.25, 1e-9);
  EXPECT_NEAR(m.sale(SaleRow::StampDutyOnSale, year), price * 0.0125, kCents);
  // The tax shown is the one the recalculated sale works out.
  EXPECT_NEAR(m.sale(SaleRow::CapitalGainsTax, year), shownTax, kCents);
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 1);
}

TEST_F(CostDialogsTest, HigherSellingCostsLowerTheSheetsReturnIfSold) {
  // The sheet's bottom line set to the rate of return if sold.
  AppSettings settings = DefaultSettingsFor(Country::Australia);
  // Option 4 puts the rate of return if sold on the sheet's bottom line, at row 23. The document
  // is built by hand because its settings differ from the fixture's.
  settings.bottomLineOpt = 4;
  doc = std::make_unique<CVRXDoc>(settings, sink);
  doc->NewDocument(CalendarDate{2026, 3, 1});
  constexpr int kBottomLineRow = 23;
  const YearIndex year = doc->model().horizon();
  const std::string before = SheetText(kBottomLineRow, 0);
  const double rateBefore = doc->model().sale(SaleRow::IrrIfSold, year);

  auto session = Open(104);
  // Sets the third selling cost to 5 % of the sale price.
  session->Type(kFirstPercent + 2, "5");
  ASSERT_TRUE(session->Ok());
  // The sale pays 5 % of its price more, so the return of selling at the horizon falls.
  EXPECT_LT(doc->model().sale(SaleRow::IrrIfSold, year), rateBefore);
  EXPECT_NE(SheetText(kBottomLineRow, 0), before);
}

TEST_F(CostDialogsTest, SellingCostsCancelLeavesTheDocumentAsItWas) {
  const auto before = doc->DocumentBytes();
  auto session = Open(104);
  session->Type(kFirstPercent, "3");
  // Renaming a row counts as an edit too; Cancel must drop it along with the percentage.
  session->Type(kFirstName + 2, "Auction fees");
  session->Cancel();
  EXPECT_EQ(doc->DocumentBytes(), before);
  EXPECT_FALSE(doc->isModified());
}

TEST_F(CostDialogsTest, ARenamedSellingCostIsStoredWithoutChangingAFigure) {
  auto session = Open(104);
  const double total = session->value(kSellingTotal);
  // Renaming changes no amount, so the total stays the same, but OK still stores the new name.
  session->Type(kFirstName + 2, "Auction fees");
  EXPECT_NEAR(session->value(kSellingTotal), total, kCents);
  ASSERT_TRUE(session->Ok());
  EXPECT_EQ(doc->model().name(NameSlot::SellingCostFirst, 2), "Auction fees");
}

}  // namespace
}  // namespace vrx
