#pragma once
// What-if work on whole analyses: the key figures of several analyses side by side
// with their differences to the first (compare), and the key results over a range of
// one input or a grid of two (sweep). Both read recalculated models and never change
// the analyses they are given; a sweep works on copies.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"
#include "projection/projection.h"

namespace vrx {

// --- compare ------------------------------------------------------------------------

/// The key figures of one recalculated analysis, in the order a comparison lists them.
enum class KeyFigure : int {
  Price,                 // the purchase price (sheet row 3, column 0)
  PurchaseCosts,         // stamp duty, fees and the other costs of buying (row 4, column 0)
  Loan,                  // the loan at purchase (row 6, column 0)
  PreTaxCashFlowYear1,   // row 14, year 1
  AfterTaxCashFlowYear1, // row 21, year 1
  CostPerWeek,           // the after-tax cash flow of year 1 as a weekly cost: -flow / 52
  EquityAtHorizon,       // row 7 in the horizon year
  IrrKept,               // the after-tax IRR with the property kept, % a year
  IrrIfSold,             // the IRR had it been sold at the horizon, % a year
  NetPresentValue,       // in today's dollars
  CashNeutralOutlay,     // the outlay at which year 1's after-tax cash flow is nil
  Count
};
inline constexpr int kKeyFigureCount = static_cast<int>(KeyFigure::Count);

/// One analysis's key figures, indexed by KeyFigure; NoValue where the analysis has
/// none (an IRR that cannot be computed).
using KeyFigures = std::array<double, kKeyFigureCount>;

/// The row caption of a key figure ("Purchase costs") and its JSON key ("purchaseCosts").
std::string_view KeyFigureLabel(KeyFigure figure);
std::string_view KeyFigureKey(KeyFigure figure);
/// Whether a key figure is a rate in percent (the rest are amounts of money).
bool IsRateFigure(KeyFigure figure);

/// The key figures of a recalculated model.
KeyFigures ReadKeyFigures(const AnalysisModel& model);

/// `figures[i] - first` figure by figure; NoValue where either side has no value.
KeyFigures FigureDifferences(const KeyFigures& figures, const KeyFigures& first);

/// The table of a comparison as text cells, as the window shows it and Copy puts it on
/// the clipboard: a heading row ("", each name, and "Difference" after every analysis
/// but the first), then one row per key figure with its label, each analysis's figure
/// and the differences. Figures have two decimals and no grouping; a missing figure
/// is "-". `names` and `figures` have one entry per analysis, the first being the one
/// the others are measured against.
std::vector<std::vector<std::string>> CompareTableCells(std::span<const std::string> names,
                                                        std::span<const KeyFigures> figures);

/// Rows of cells as tab-separated text with CR LF line ends (the clipboard's form).
std::string TabSeparatedText(const std::vector<std::vector<std::string>>& rows);

// --- sweep --------------------------------------------------------------------------

/// The inputs a sweep can vary, each the entry of one cell of the Investment Analysis
/// sheet (or of the rent or expense dialog where the sheet has no cell for it).
enum class SweepInput : int {
  Growth,    // capital growth rate, % (sheet row 8, column 0: every year)
  Cpi,       // inflation rate, % (row 9, column 0)
  Interest,  // loan interest rate, % (row 12, column 0: both loans, every year)
  Rent,      // the headline rent as row 10, column 0 takes it (per week unless the
             // analysis enters it per month, per year or as a yield)
  Vacancy,   // annual vacancy rate, % (the rent dialog's "Annual vacancy rate")
  Expenses,  // rental expenses of year 1, $ (spread over the expense items)
  Price,     // purchase price, $ (row 3, column 0)
  Count
};
inline constexpr int kSweepInputCount = static_cast<int>(SweepInput::Count);

/// The name of an input on the command line and in the window: growth, cpi, ...
std::string_view SweepInputName(SweepInput input);
/// The input of a name (exact, lower case), or none.
std::optional<SweepInput> FindSweepInput(std::string_view name);
/// The names joined for a message: "growth, cpi, ..., price".
std::string SweepInputNames();

/// The most points one sweep computes.
inline constexpr long kMostSweepPoints = 10000;

/// One input over FROM, FROM + STEP, ... up to TO (TO itself included when a whole
/// number of steps reaches it, to within a millionth of a step).
struct SweepAxis {
  SweepInput input = SweepInput::Growth;
  double from = 0;
  double to = 0;
  double step = 1;
};

/// How many values an axis takes; 0 for an axis that is no range (a step that is not
/// above 0, TO below FROM, a figure that is not finite), and kMostSweepPoints + 1 for
/// any count above the limit.
long SweepAxisCount(const SweepAxis& axis);
/// The values of an axis, FROM + i * STEP (no running sum, so no drift).
std::vector<double> SweepAxisValues(const SweepAxis& axis);
/// Why a sweep of these axes (one or two) cannot be run, in one line, or empty when it
/// can: a step of 0 or below, a reversed range, one input twice, more than
/// kMostSweepPoints points in all.
std::string SweepAxesProblem(std::span<const SweepAxis> axes);

/// The results of one point.
struct SweepResult {
  Percent irr = NoValue;          // the after-tax IRR, % a year
  Money afterTaxCashFlow = NoValue;  // year 1
  Money equityAtHorizon = NoValue;
};

/// Puts `value` into the input's model place as the sheet (or the dialog) stores an
/// entry, then applies its edit rule and recalculates once, as the window does after
/// the entry. Messages of the rule and the run go nowhere: a sweep asks nobody.
void ApplySweepEdit(AnalysisModel& model, const Context& context, SweepInput input, double value);

/// The results that a recalculated model shows.
SweepResult ReadSweepResult(const AnalysisModel& model);

/// One point of a one-way sweep: a copy of `base` (recalculated) with `value` entered.
SweepResult SweepPoint(const AnalysisModel& base, const Context& context, SweepInput input, double value);

/// Every point of a sweep of one axis or two, in row order (the first axis's values
/// down, the second's across). A point of a grid is what the sheet shows after both
/// entries in turn, each followed by its recalculation. When the second input's rule
/// stands alone (the CPI, the interest rate, the growth rate) the recalculation
/// between the entries changes nothing the second reads, and each point is both
/// entries and one recalculation; otherwise the first entry's model is worked out
/// once per row. `base` is a recalculated model; it is not changed. The axes must
/// have passed SweepAxesProblem.
std::vector<SweepResult> RunSweep(const AnalysisModel& base, const Context& context, std::span<const SweepAxis> axes);

/// The table of a one-input sweep as text cells, as the window shows it: a heading
/// (the input's name, "IRR %", "After-tax cash flow (yr 1)", "Equity at horizon"), then
/// a row per value with the value as typed (shortest form) and the figures to two
/// decimals ("-" for none).
std::vector<std::vector<std::string>> SweepTableCells(SweepInput input, std::span<const double> values,
                                                      std::span<const SweepResult> results);

}  // namespace vrx
