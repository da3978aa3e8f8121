// The view's chart commands: ids, templates, the step before and when each can be
// chosen, as the menu's table lists them.

#include "report/chart_commands.h"

#include <gtest/gtest.h>


namespace vrx {
namespace {

// Pins the chart commands' behaviour to a fixed table: each test looks a command up by id with
// FindChartCommand, then hands it and an AnalysisModel to ChartTemplateFor or
// ChartCommandEnabledFor. Models are varied only through their option slots, so a result changes
// only with the sheet, link or tax option set. BankRateForDialog is checked on its own, with a
// kept rate and without one.
TEST(ChartCommands, FifteenCommandsAndTheirTemplates) {
  struct Row {
    int id;
    std::string_view templateName;
    ChartCommandStep before;
  };
  // Ids 32779 to 32826 and other gaps are absent, so listing the ids one by one is the only way to
  // cover all fifteen.
  const Row rows[] = {
      {32771, "piecha", ChartCommandStep::InvestmentSheet}, {32772, "pvdcha", ChartCommandStep::InvestmentSheet},
      {32773, "cfchar", ChartCommandStep::None},            {32774, "rorcha", ChartCommandStep::InvestmentSheet},
      {32775, "bnkchart", ChartCommandStep::BankRateDialog}, {32776, "ieqcha", ChartCommandStep::None},
      {32777, "ilpcha", ChartCommandStep::None},            {32778, "blbcha", ChartCommandStep::None},
      {32827, "hlpcha", ChartCommandStep::None},            {32836, "taxcha", ChartCommandStep::None},
      {32848, "lvrcha", ChartCommandStep::None},            {32856, "bwchar", ChartCommandStep::None},
      {32857, "hiecha", ChartCommandStep::None},            {32861, "yldcha", ChartCommandStep::None},
      {32886, "ticcha", ChartCommandStep::None},
  };
  // Checking the count first means a command added to the catalogue without a row here fails the
  // test.
  ASSERT_EQ(ChartCommands().size(), std::size(rows));
  // A default model has no sheet option set, so every template read from it is the plain one.
  const AnalysisModel plain;
  for (const Row& row : rows) {
    const ChartCommand* c = FindChartCommand(row.id);
    ASSERT_NE(c, nullptr) << row.id;
    EXPECT_EQ(ChartTemplateFor(*c, plain), row.templateName) << row.id;
    EXPECT_EQ(c->before, row.before) << row.id;
  }
  // 32779 falls in the gap after 32778, so the lookup must return null rather than a nearby
  // command.
  EXPECT_EQ(FindChartCommand(32779), nullptr);
  EXPECT_EQ(FindChartCommand(32771)->menuText, "Who &Pays?");
  EXPECT_EQ(FindChartCommand(32886)->menuText, "Weekly &Averages");
}

TEST(ChartCommands, CashFlowsShowTheWealthBuilderPageWhileItsSheetIsShown) {
  AnalysisModel m;
  m.option(OptionSlot::SheetWealthBuilder) = 1;
  EXPECT_EQ(ChartTemplateFor(*FindChartCommand(32773), m), "bwcfch");
  EXPECT_EQ(ChartTemplateFor(*FindChartCommand(32772), m), "pvdcha");
}

TEST(ChartCommands, EnabledRules) {
  AnalysisModel plain;  // flat-rate tax, not linked, the Investment sheet
  AnalysisModel wealth;
  wealth.option(OptionSlot::SheetWealthBuilder) = 1;
  AnalysisModel linked;
  linked.option(OptionSlot::LinkedToHomeLoan) = 1;
  AnalysisModel linkedHome = linked;
  linkedHome.option(OptionSlot::SheetHomeLoan) = 1;
  AnalysisModel scales;
  scales.option(OptionSlot::TaxMode) = 1;
  struct Case {
    int id;
    // These are references to the models declared above, so those models must outlive the cases
    // array.
    const AnalysisModel& m;
    bool enabled;
  };
  const Case cases[] = {
      {32771, wealth, true},  {32774, plain, true},      {32774, linked, false},  {32777, plain, true},
      {32777, wealth, false}, {32778, wealth, false},    {32827, wealth, false},  {32848, wealth, false},
      {32836, plain, false},  {32836, scales, true},     {32856, plain, false},   {32856, wealth, true},
      {32857, plain, false},  {32857, linked, true},     {32857, linkedHome, false}, {32886, linked, true},
  };
  // Each case picks one command and one model, so one failure names the id whose rule broke.
  for (const Case& c : cases) EXPECT_EQ(ChartCommandEnabledFor(*FindChartCommand(c.id), c.m), c.enabled) << c.id;
}

TEST(ChartCommands, BankRateDialogStartsFromTheKeptRate) {
  AnalysisModel m;
  m.inv(InvRow::LoanInterest, 0) = 7.5;  // the average investment rate
  EXPECT_DOUBLE_EQ(BankRateForDialog(6, m), 6);
  // None kept: 0.6 × 7.5 = 4.5.
  EXPECT_DOUBLE_EQ(BankRateForDialog(0, m), 4.5);
}

}  // namespace
}  // namespace vrx
