#pragma once
// The view's chart commands: each shows a chart page template like any other
// report. The table says which template, what comes before it and when the command
// can be chosen; the window wires its menu to it.

#include <span>
#include <string_view>

#include "model/model.h"

namespace vrx {

/// What a chart command does before it shows its page.
enum class ChartCommandStep {
  None,
  InvestmentSheet,  // shows the Investment Analysis sheet when another sheet is shown
  BankRateDialog,   // asks for the bank comparison's rate first
};

/// When a chart command can be chosen.
enum class ChartCommandEnabled {
  Always,
  NotLinked,            // the investment loan is not linked to the home loan
  NoWealthBuilder,      // the Wealth Builder sheet is not shown
  TaxFromScales,        // the tax is computed from the scales
  WealthBuilderShown,   // the Wealth Builder sheet is shown
  LinkedNoHomeLoanSheet,  // linked loans, and the Home Loan Analysis sheet not shown
};

struct ChartCommand {
  int commandId;
  std::string_view menuText;
  std::string_view templateName;
  // The template shown instead while the Wealth Builder sheet is shown; "" for none.
  std::string_view wealthBuilderTemplate;
  ChartCommandStep before;
  ChartCommandEnabled enabled;
};

/// The fifteen chart commands, in menu order.
std::span<const ChartCommand> ChartCommands();

/// The command with this id; null for any other.
const ChartCommand* FindChartCommand(int commandId);

/// The template the command shows for this analysis.
std::string_view ChartTemplateFor(const ChartCommand& command, const AnalysisModel& analysis);

/// Whether the command can be chosen for this analysis.
bool ChartCommandEnabledFor(const ChartCommand& command, const AnalysisModel& analysis);

/// The rate the bank rate dialog opens with: the rate kept, or when none is kept
/// (below 0.0001) 0.6 of the average investment interest rate.
double BankRateForDialog(double bankRate, const AnalysisModel& analysis);

/// The bank rate dialog's caption.
inline constexpr std::string_view kBankComparisonCaption = "Bank Comparison";

}  // namespace vrx
