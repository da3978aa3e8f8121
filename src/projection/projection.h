#pragma once
// The projection engine: the one full recalculation of an analysis after every input
// change, the per-row edit rules of the sheets, and the cash-neutral outlay search.

#include <array>
#include <cstddef>

#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"
#include "rules/duty.h"
#include "rules/selling.h"
#include "rules/tax_scales.h"

namespace vrx {

/// State that outlives one recalculation: the once-only message flags.
struct EngineState {
  // Cleared after one rate-of-return warning, set again when a positive rate of
  // return is computed.
  bool irrMessageArmed = true;
};

/// What a run needs from outside the model.
struct Context {
  const AppSettings& settings;
  const ActiveTaxScale& taxScale;  // the document's active scale
  MessageSink& messages;
  Interactive interactive = Interactive::No;
  EngineState* state = nullptr;  // may be null for one-off runs
  // The document's stamp duty scale and the installation's fee figures; a null member
  // means the built-in scale of the analysis's region or the built-in fees.
  DutyRules duty{};
  // The document's sales-commission scale; null means the built-in scale of the
  // country's default commission region.
  const ActiveCommissionScale* commission = nullptr;
};

/// The places of a run's per-loan working arrays: the two investment loans in the
/// order of InvestmentLoan, then the home loan.
enum class RunLoan : int { A = 0, B = 1, Home = 2, Count = 3 };
inline constexpr int kRunLoans = static_cast<int>(RunLoan::Count);
inline constexpr int kInvestmentLoans = static_cast<int>(RunLoan::Home);
static_assert(static_cast<int>(RunLoan::A) == static_cast<int>(InvestmentLoan::A) &&
                  static_cast<int>(RunLoan::B) == static_cast<int>(InvestmentLoan::B),
              "the investment loans sit at their own numbers");
constexpr std::size_t LoanIndex(RunLoan loan) { return static_cast<std::size_t>(loan); }
constexpr std::size_t LoanIndex(InvestmentLoan loan) { return static_cast<std::size_t>(loan); }

/// The working state of one recalculation, shared by its steps.
struct ProjectionRun {
  AnalysisModel& model;
  const Context& context;
  Interactive interactive;
  std::array<Money, kRunLoans> loanBalance{};       // indexed by RunLoan
  std::array<Money, kInvestmentLoans> loanBase{};  // amounts of loans A and B on which interest is deductible
  InvestmentLoan cashFlowLoan = InvestmentLoan::A;  // the loan the year's rent, credits and expenses go to
  // Per person and year 1..40 (index 0 unused): the taxable income without the investment.
  std::array<std::array<Money, kYearCount>, 2> taxableWithout{};
  // The refusal of a stored refinance is said once, though the set-up runs again.
  bool refinanceRefusalShown = false;

  /// The working values a what-if search puts back when it is done.
  struct State {
    Interactive interactive;
    std::array<Money, kRunLoans> loanBalance;
    std::array<Money, kInvestmentLoans> loanBase;
    InvestmentLoan cashFlowLoan;
    std::array<std::array<Money, kYearCount>, 2> taxableWithout;
  };
  Money& balance(RunLoan loan) { return loanBalance[LoanIndex(loan)]; }
  Money balance(RunLoan loan) const { return loanBalance[LoanIndex(loan)]; }

  State state() const { return {interactive, loanBalance, loanBase, cashFlowLoan, taxableWithout}; }
  void restore(const State& s) {
    interactive = s.interactive;
    loanBalance = s.loanBalance;
    loanBase = s.loanBase;
    cashFlowLoan = s.cashFlowLoan;
    taxableWithout = s.taxableWithout;
  }

  /// Shows `text` when the run is interactive and `year` lies within the horizon.
  void warnWithinHorizon(YearIndex year, const char* text);
  /// Shows `text` when the run is interactive.
  void warn(const char* text);
};

/// The full recalculation, in its fixed order. Nothing is thrown; every computed
/// cell ends finite or NoValue.
void Recalculate(AnalysisModel& model, const Context& context);

/// The figures of the sheets that follow from the inputs and results: the headline
/// rent in the period shown (year 0 of the rent row), the capitalised-interest and
/// credit-line options from the loan periods, and the mean non-deductible share of the
/// interest over the forty years (year 0 of its row). The last step of Recalculate;
/// allocates nothing and reads nothing it writes, so running it twice changes nothing.
void DeriveSheetFigures(AnalysisModel& model);

/// The investment projection (everything after the home-loan steps).
void ProjectInvestment(ProjectionRun& run);

/// Switches a linked analysis to the linked-loan sheet when another sheet is shown,
/// then recalculates. Returns true when the shown sheet changed (the view rebuilds
/// its layout then).
bool RecalculateAndShow(AnalysisModel& model, const Context& context);

/// The initial outlay at which the year-1 after-tax cash flow is zero, found by
/// bisection between 0 and the total cost. The model is left exactly as it was.
[[nodiscard]] Money SolveCashNeutralOutlay(AnalysisModel& model, const Context& context);
[[nodiscard]] Money SolveCashNeutralOutlay(ProjectionRun& run);

/// Multiplies the single-property analysis by the number of identical properties
/// (scalar 44) and runs the yearly loop again, silently. For the multiple-properties
/// report, which works on a copy of the model.
void ScaleForPropertyCount(AnalysisModel& model, const Context& context);

/// The edit rules of the Investment Analysis sheet: the typed value is already in
/// its cell; adjusts the dependent inputs and recalculates (interactive).
void OnInvestmentCellChanged(AnalysisModel& model, const Context& context, int sheetRow, int column);
/// The rule of OnInvestmentCellChanged alone, without the recalculation: for what-if
/// work that enters several figures and then recalculates once.
void ApplyInvestmentEditRule(AnalysisModel& model, const Context& context, int sheetRow, int column);
/// The same rules for the linked-loan sheet.
void OnLinkedCellChanged(AnalysisModel& model, const Context& context, int sheetRow, int column);
/// The edit rules of the Home Loan Analysis sheet, after the view has stored the
/// typed value: the year row's rule; a home value typed for a year sets the growth
/// rates of that year and the next; a growth rate below -100 is refused; the headline
/// growth and home-loan rates fill their years (a year's rate re-averages them), and
/// the home loan's rate follows the headline of its row. Then recalculates
/// (interactive).
void OnHomeLoanCellChanged(AnalysisModel& model, const Context& context, int sheetRow, int column);

/// How many years a Wealth Builder build projects: all forty (with the portfolio's
/// rate of return), or only the years up to the year tested. The test of a year reads
/// nothing after it, so a search that only needs the test can stop there; the rows of
/// the later years and the rate of return are then left cleared.
enum class WealthYears { All, ThroughCheckYear };

/// The Wealth Builder projection: the properties bought by year (ProjectionTable row
/// 36) financed and let like the property under review, with the home, the existing
/// portfolio, both persons' incomes, taxes and living expenses. Needs a recalculated
/// single-property projection; reads only inputs and the single-property results and
/// writes only its own rows (and the home loan's year-0 cash and, with the credit
/// line's interest-only option, its yearly interest), so building again gives the same
/// tables. Returns the test of year `checkYear` (1..40): cash savings at least
/// `minimumCash`, the loan-to-value ratio at most `lvrLimit` + 0.001 and the lender's
/// ratio at most `ratioLimit` + 0.001, an undefined ratio failing when there are loans
/// (or deemed payments) and counting as 0 % when there are none.
bool BuildWealth(ProjectionRun& run, YearIndex checkYear, Percent lvrLimit, Percent ratioLimit, Money minimumCash,
                 WealthYears years = WealthYears::All);
/// The same on a model recalculated with the Wealth Builder shown, silently.
bool BuildWealth(AnalysisModel& model, const Context& context, YearIndex checkYear, Percent lvrLimit,
                 Percent ratioLimit, Money minimumCash, WealthYears years = WealthYears::All);
/// The limit test of year `year` on rows a build has filled (see BuildWealth).
[[nodiscard]] bool WealthYearPasses(const AnalysisModel& model, YearIndex year, Percent lvrLimit, Percent ratioLimit,
                                    Money minimumCash);

/// The model cell behind an input cell of the Wealth Builder sheet (sheet row,
/// display column), or null for a cell that takes no entry: the purchase year, the
/// headline growth and inflation rates, the properties held by year and the
/// starting cash. The year row's other columns are null as well: an entry there
/// chooses the column's year (`columnYears`, which the view sets), not a figure.
double* WealthInputCell(AnalysisModel& model, int sheetRow, int column);
/// The edit rules of the Wealth Builder sheet, after the typed value has been
/// written into its cell: the years, the properties held in a year, the starting
/// cash and the headline rates; then a silent recalculation.
void OnWealthCellChanged(AnalysisModel& model, const Context& context, int sheetRow, int column);

/// The rent rule after an edit of the rent in `column` (year 0: the headline).
void ApplyRentEdit(AnalysisModel& model, int column);
/// Spreads an edited year-1 rental-expense total over the expense items.
void SpreadYear1Expenses(AnalysisModel& model);

/// A new analysis: the model defaults, the default tax scale set of the
/// installation's table with its capital gains settings, then a silent Recalculate.
void NewAnalysis(AnalysisModel& model, ActiveTaxScale& scale, const TaxScaleTable& table,
                 const AppSettings& settings, const CalendarDate& today, MessageSink& messages);

}  // namespace vrx
