/*
 * A fixed table of chart commands maps each menu command id to its menu text, its report template
 * names, a step before showing, and a rule for when it is enabled. Lookups search the table by id,
 * choose a template from the wealth-builder option, and test the enabling rule against the
 * analysis's options.
 */
#include "report/chart_commands.h"

#include <array>

namespace vrx {

namespace {

using Step = ChartCommandStep;
using Enabled = ChartCommandEnabled;

// Each entry is id, menu text ("&&" shows one ampersand, "&" marks the access key), template,
// alternate template, step and enabling rule; only 32773 has an alternate.
constexpr std::array<ChartCommand, 15> kCommands{{
    {32771, "Who &Pays?", "piecha", "", Step::InvestmentSheet, Enabled::Always},
    {32772, "&Value && Debt", "pvdcha", "", Step::InvestmentSheet, Enabled::Always},
    {32773, "Cash &Flows", "cfchar", "bwcfch", Step::None, Enabled::Always},
    {32774, "&Rate of Return", "rorcha", "", Step::InvestmentSheet, Enabled::NotLinked},
    {32775, "Bank &Comparison...", "bnkchart", "", Step::BankRateDialog, Enabled::Always},
    {32776, "&Equity && Investment", "ieqcha", "", Step::None, Enabled::Always},
    {32777, "&Investment Loan Payments", "ilpcha", "", Step::None, Enabled::NoWealthBuilder},
    {32778, "Home && Inv. Loan &Balances", "blbcha", "", Step::None, Enabled::NoWealthBuilder},
    {32827, "&Home Loan Payments", "hlpcha", "", Step::None, Enabled::NoWealthBuilder},
    {32836, "&Tax Liabilities", "taxcha", "", Step::None, Enabled::TaxFromScales},
    {32848, "Combined &Loan Value Ratios", "lvrcha", "", Step::None, Enabled::NoWealthBuilder},
    {32856, "&Wealth Builder", "bwchar", "", Step::None, Enabled::WealthBuilderShown},
    {32857, "Home && Inv. E&quity", "hiecha", "", Step::None, Enabled::LinkedNoHomeLoanSheet},
    {32861, "Rental &Yields", "yldcha", "", Step::None, Enabled::Always},
    {32886, "Weekly &Averages", "ticcha", "", Step::None, Enabled::Always},
}};

}  // namespace

std::span<const ChartCommand> ChartCommands() { return kCommands; }

// Linear search; nullptr for an id not in the table, and the ids are distinct.
const ChartCommand* FindChartCommand(int commandId) {
  for (const ChartCommand& c : kCommands) {
    if (c.commandId == commandId) return &c;
  }
  return nullptr;
}

// The alternate is used only when it is non-empty and the wealth-builder sheet is on: 32773 gives
// "bwcfch" then, otherwise "cfchar".
std::string_view ChartTemplateFor(const ChartCommand& command, const AnalysisModel& analysis) {
  if (!command.wealthBuilderTemplate.empty() && analysis.isOn(OptionSlot::SheetWealthBuilder)) {
    return command.wealthBuilderTemplate;
  }
  return command.templateName;
}

bool ChartCommandEnabledFor(const ChartCommand& command, const AnalysisModel& analysis) {
  const bool wealthBuilder = analysis.isOn(OptionSlot::SheetWealthBuilder);
  const bool linked = analysis.isOn(OptionSlot::LinkedToHomeLoan);
  switch (command.enabled) {
    case Enabled::Always: return true;
    case Enabled::NotLinked: return !linked;
    case Enabled::NoWealthBuilder: return !wealthBuilder;
    case Enabled::TaxFromScales: return analysis.option(OptionSlot::TaxMode) != 0;
    case Enabled::WealthBuilderShown: return wealthBuilder;
    case Enabled::LinkedNoHomeLoanSheet: return linked && !analysis.isOn(OptionSlot::SheetHomeLoan);
  }
  // Reached only for a value outside the listed rules.
  return false;
}

// A rate below 0.0001, zero included, becomes 60% of the loan interest of column 0: with interest
// 7.5, 0 gives 4.5.
double BankRateForDialog(double bankRate, const AnalysisModel& analysis) {
  return bankRate < 0.0001 ? 0.6 * analysis.inv(InvRow::LoanInterest, 0) : bankRate;
}

}  // namespace vrx
