// Entries on the Wealth Builder sheet: the properties held by year, the starting
// cash and the headline rates. Expected figures are worked by hand from the default
// analysis (75,000 of cash invested at the start, one property, no portfolio).

#include <gtest/gtest.h>

#include "projection/projection.h"

namespace vrx {
namespace {

struct WealthSheet {
  WealthSheet() : settings(DefaultSettingsFor(Country::Australia)), table(LoadBuiltInTaxScales(ScaleListFor(settings.country))) {
    NewAnalysis(model, scale, table, settings, CalendarDate{2026, 6, 1}, sink);
  }
  // The road of an entry: the figure into the cell behind it, then the sheet's rule.
  void type(int row, int column, double value) {
    double* cell = WealthInputCell(model, row, column);
    ASSERT_NE(cell, nullptr) << "row " << row << " column " << column << " takes no entry";
    *cell = value;
    OnWealthCellChanged(model, Context{settings, scale, sink, Interactive::Yes, nullptr}, row, column);
  }
  AppSettings settings;
  TaxScaleTable table;
  ActiveTaxScale scale;
  RecordingMessageSink sink;
  AnalysisModel model;
};

constexpr int kYearsRow = 2, kPropertiesRow = 6, kRentRow = 10, kCashRow = 18;

TEST(WealthSheet, PropertiesHeldGiveThePurchasesOfEachYear) {
  WealthSheet w;
  // Columns 1, 2 and 3 show years 1, 2 and 3. Three held in year 1 are three bought
  // (and the properties bought at the start); 2.6 in year 2 rounds to 3, none bought;
  // 5 in year 3 are two more.
  w.type(kPropertiesRow, 1, 3);
  w.type(kPropertiesRow, 2, 2.6);
  w.type(kPropertiesRow, 3, 5);
  EXPECT_EQ(w.model.proj(ProjRow::WbPropertiesBought, 1), 3);
  EXPECT_EQ(w.model.scalar(ScalarSlot::WbInitialProperties), 3);
  EXPECT_EQ(w.model.proj(ProjRow::WbPropertiesHeld, 2), 3);
  EXPECT_EQ(w.model.proj(ProjRow::WbPropertiesBought, 2), 0);
  EXPECT_EQ(w.model.proj(ProjRow::WbPropertiesBought, 3), 2);
  // Fewer held than the year before buys nothing (never a negative purchase).
  w.type(kPropertiesRow, 3, 1);
  EXPECT_EQ(w.model.proj(ProjRow::WbPropertiesBought, 3), 0);
}

TEST(WealthSheet, StartingCashCoversTheCashInvested) {
  WealthSheet w;
  ASSERT_DOUBLE_EQ(w.model.inv(InvRow::NonCashDeductions, 0), 75000);
  // Below the 75,000 invested in the property bought at the start: refused, raised.
  w.type(kCashRow, 0, 50000);
  ASSERT_EQ(w.sink.texts(), std::vector<std::string>{"Must allow for specified cash investments"});
  EXPECT_DOUBLE_EQ(w.model.proj(ProjRow::WbCashSavings, 0), 75000);
  EXPECT_DOUBLE_EQ(w.model.scalar(ScalarSlot::WbStartingCash), 0);
  // 100,000: the 25,000 beyond the outlay is the extra cash.
  w.type(kCashRow, 0, 100000);
  EXPECT_DOUBLE_EQ(w.model.scalar(ScalarSlot::WbStartingCash), 25000);
}

TEST(WealthSheet, HeadlineRateFillsTheYearsAndStopsFollowingTheCpi) {
  WealthSheet w;
  ASSERT_TRUE(w.model.isOn(OptionSlot::RentGrowthFollowsCpi));
  w.type(kRentRow, 0, 4);
  EXPECT_FALSE(w.model.isOn(OptionSlot::RentGrowthFollowsCpi));
  EXPECT_DOUBLE_EQ(w.model.proj(ProjRow::RentGrowth, 40), 4);
  // The rents of the analysis now grow at 4 %.
  EXPECT_NEAR(w.model.inv(InvRow::GrossRent, 2), 35672 * 1.04, 1e-6);
  w.type(kRentRow, 0, -150);
  EXPECT_EQ(w.sink.texts().back(), "Rate too low");
  EXPECT_DOUBLE_EQ(w.model.proj(ProjRow::RentGrowth, 7), -100);
}

TEST(WealthSheet, OnlyInputCellsTakeEntries) {
  WealthSheet w;
  EXPECT_EQ(WealthInputCell(w.model, kPropertiesRow, 0), nullptr);  // the count at the start is shown only
  EXPECT_EQ(WealthInputCell(w.model, kRentRow, 1), nullptr);        // the years show amounts
  EXPECT_EQ(WealthInputCell(w.model, 9, 0), nullptr);               // the loan-to-value ratio
  EXPECT_EQ(WealthInputCell(w.model, kCashRow, 6), nullptr);        // no seventh column
  EXPECT_NE(WealthInputCell(w.model, kYearsRow, 0), nullptr);        // the purchase year
  // The other columns of the year row take the year the column shows, which the view
  // stores as the column's year; the right-most column's year is the horizon.
  EXPECT_EQ(WealthInputCell(w.model, kYearsRow, 5), nullptr);
  w.model.columnYears[5] = 15;
  OnWealthCellChanged(w.model, Context{w.settings, w.scale, w.sink, Interactive::Yes, nullptr}, kYearsRow, 5);
  EXPECT_EQ(w.model.horizonYear, 15);
  EXPECT_DOUBLE_EQ(w.model.inv(InvRow::EndOfYear, 10), 10);  // no typed year is kept in the row
}

}  // namespace
}  // namespace vrx
