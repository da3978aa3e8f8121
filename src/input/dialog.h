#pragma once
// The grid-dialog framework without a window. A dialog is known by its variable
// number; its description says which cells it shows (format, role, font, label,
// visibility), which model place each cell reads and writes, and which option group a
// check cell belongs to. The four routines of every dialog (layout, initialise,
// change, apply) are driven by the description; only the rules that do not follow
// from it are written as hooks. The desktop window renders a DialogState with one
// generic widget; vrx-cli and the tests run it through a DialogSession (sheet module).

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/cell.h"
#include "input/edit_filter.h"
#include "input/number_format.h"
#include "model/messages.h"
#include "model/model.h"
#include "projection/projection.h"

namespace vrx {

inline constexpr int kMaxDialogCells = 135;
inline constexpr int kDialogValues = 160;
/// Two figures closer than this are the same when a dialog writes them back.
inline constexpr double kDialogWriteTolerance = 0.00001;

// The fixed messages of the framework.
inline constexpr std::string_view kNoDialogLayout = "No dialog layout - notify Kestrell";
inline constexpr std::string_view kNoIdInInithelp = "No ID in Inithelp";
inline constexpr std::string_view kNoIdInDoOKhelp = "No ID in DoOKhelp";
inline constexpr std::string_view kEditCellsExceeded = "Edit cell number exceeded";
inline constexpr std::string_view kNoDialogTemplate = "No dialog template";

/// A model place a dialog cell is bound to.
enum class PlaceKind {
  None,          // a working value of the dialog only
  Scalar,        // ModelScalars[index]
  Option,        // ModelOptions[index] (written when the rounded value differs)
  Investment,    // InvestmentTable[index][year]
  Projection,    // ProjectionTable[index][year]
  HomeLoan,      // HomeLoanRecord[index]
  ChattelValue,  // ChattelValues[index]
  ChattelRate,   // ChattelRates[index]
  LoanPeriod,    // the loan period settings [index] (written rounded)
  LoanCostByAmount,  // the per-item amount/percentage choice [index] (written rounded)
  ColumnYear,    // ColumnYears[index]
  Horizon,       // HorizonYear
  Text,          // AnalysisTexts[index] (a text cell)
  Name,          // ItemNames[index] (a text cell)
};

struct ModelPlace {
  PlaceKind kind = PlaceKind::None;
  int index = 0;
  int year = 0;  // Investment and Projection only

  static constexpr ModelPlace Of(ScalarSlot s) { return {PlaceKind::Scalar, static_cast<int>(s), 0}; }
  static constexpr ModelPlace Of(ScalarSlot s, int offset) { return {PlaceKind::Scalar, static_cast<int>(s) + offset, 0}; }
  static constexpr ModelPlace Of(OptionSlot s) { return {PlaceKind::Option, static_cast<int>(s), 0}; }
  static constexpr ModelPlace Of(InvRow r, YearIndex y) { return {PlaceKind::Investment, static_cast<int>(r), y}; }
  static constexpr ModelPlace Of(ProjRow r, YearIndex y) { return {PlaceKind::Projection, static_cast<int>(r), y}; }
  static constexpr ModelPlace Of(HomeLoanSlot s, int offset = 0) { return {PlaceKind::HomeLoan, static_cast<int>(s) + offset, 0}; }
  static constexpr ModelPlace Of(TextSlot s) { return {PlaceKind::Text, static_cast<int>(s), 0}; }
  static constexpr ModelPlace Of(NameSlot s, int offset = 0) { return {PlaceKind::Name, static_cast<int>(s) + offset, 0}; }
  static constexpr ModelPlace Period(InvestmentLoan loan, LoanPeriod period) {
    return {PlaceKind::LoanPeriod, LoanPeriodIndex(loan, period), 0};
  }
  bool operator==(const ModelPlace&) const = default;
};

/// Whether `place` names an existing place of the model (index and year in range;
/// the year of a Investment or Projection place 0..40, the others take year 0).
/// A None place is a working value of the dialog and always exists.
bool PlaceExists(const ModelPlace& place);
bool IsTextPlace(const ModelPlace& place);
/// The places held as whole numbers (options, loan periods, the per-item choices,
/// the column years, the horizon): a figure is rounded half up when written.
bool IsWholeNumberPlace(const ModelPlace& place);
/// The figure at a numeric place (0 for None or a text place).
double ReadPlace(const AnalysisModel& model, const ModelPlace& place);
/// Writes a figure; true when the place changed (by more than kDialogWriteTolerance,
/// or in its rounded value for the whole-number places, which keep to the range of
/// their 16-bit storage). A place that does not exist, None and a text place are
/// never written.
[[nodiscard]] bool WritePlace(AnalysisModel& model, const ModelPlace& place, double value);
/// The text at a text place (empty for others), and writing it (true when changed).
std::string ReadTextPlace(const AnalysisModel& model, const ModelPlace& place);
[[nodiscard]] bool WriteTextPlace(AnalysisModel& model, const ModelPlace& place, std::string_view text);

/// One cell of a dialog as its description gives it.
struct DialogCellSpec {
  // Every member has a default, so a description names only what it needs.
  std::string_view format{};  // "" = a text cell, "*" = a check cell, else a number format code
  CellRole role = CellRole::Input;
  int font = 0;  // 1 = bold
  std::string label{};
  bool hidden = false;
  ModelPlace place{};
  int group = 0;  // check cells of one non-zero group act as option buttons
};

/// A button of a dialog beside the fixed ones (a sub-dialog, a reset).
struct DialogButton {
  int id = 0;
  std::string label{};
  int subDialog = 0;  // a variable number to open, or 0 when the button's hook acts
};

/// Where a cell sits in its dialog's grid: the line (row) from the top, the column,
/// and how many columns it spans. A line below 0 leaves the cell to the window's
/// automatic arrangement. A labelled field placed in column c > 0 shows its label in
/// column c - 1 when no other cell sits there.
struct CellSpot {
  int line = -1;
  int column = 0;
  int span = 1;
  bool operator==(const CellSpot&) const = default;
};

/// A placement of one cell, for PlaceCells.
struct CellPlacement {
  int cell = 0;
  int line = 0;
  int column = 0;
  int span = 1;
};

/// The working state of one open dialog.
struct DialogState {
  int variable = 0;
  std::string caption;
  int templateId = 0;
  std::vector<CCell> cells;          // at most kMaxDialogCells; the cell count is its size
  std::vector<ModelPlace> places;    // one per cell
  std::vector<int> groups;           // one per cell
  std::vector<std::string> labels;   // one per cell: the label its description gives
  std::vector<CellSpot> spots;       // one per cell: its place in the dialog's grid
  std::array<double, kDialogValues> values{};  // one per cell; later ones carry hidden state
  int focus = -1;
  std::string help;
  std::vector<DialogButton> buttons;
  bool yearWindow = false;  // values 0-4 are the five years of a by-year grid
  bool singleYear = false;  // value 0 is the one year shown
  int changeCount = 0;      // the model's change counter while the dialog is open
  // Cells a layout asked for beyond kMaxDialogCells, and the input cells among all
  // it asked for: the building step reports a layout with too many edits.
  int refusedCells = 0;
  int requestedInputs = 0;

  int cellCount() const { return static_cast<int>(cells.size()); }
  /// Appends a cell from its description and returns its index. A dialog holds at
  /// most kMaxDialogCells cells: beyond that the cell is refused and -1 returned.
  int AddCell(const DialogCellSpec& described);
  /// Gives cells their places in the dialog's grid; placements of cells the dialog
  /// does not have are ignored.
  void PlaceCells(std::span<const CellPlacement> placements);
  /// Whether any cell has a place of its own (the window then lays the dialog out by
  /// the places, and the cells without one below them).
  bool HasPlacedCells() const;
  /// Whether `index` is a cell of the dialog.
  bool HasCell(int index) const { return index >= 0 && index < cellCount(); }
  bool IsCheckCell(int index) const {
    return HasCell(index) && (cells[static_cast<std::size_t>(index)].formatFlags & FMT_CHECK) != 0;
  }
  bool IsTextCell(int index) const {
    return HasCell(index) && cells[static_cast<std::size_t>(index)].formatFlags == 0;
  }
};

/// What the routines of a dialog work on.
struct DialogEnv {
  AnalysisModel& model;
  const Context& context;
  YearIndex year = 0;  // the year the dialog was opened at (sheet column), 0 for none
  const AppSettings& settings() const { return context.settings; }
  MessageSink& messages() const { return context.messages; }
};

/// The description of one built dialog.
struct DialogDescription {
  int variable = 0;
  // Defines the cells (AddCell), the help text, the buttons, the focus cell.
  void (*layout)(DialogState&, const DialogEnv&) = nullptr;
  // After the bound places have been read into the values.
  void (*init)(DialogState&, DialogEnv&) = nullptr;
  // After the cell at `index` changed (0 after a year-window move).
  void (*change)(DialogState&, DialogEnv&, int index) = nullptr;
  // After the bound places have been written; adds its own writes to changeCount.
  void (*apply)(DialogState&, DialogEnv&) = nullptr;
  // A button of `buttons` whose subDialog is 0.
  void (*button)(DialogState&, DialogEnv&, int id) = nullptr;
  // The change routine writes the model as each cell changes; Cancel must restore.
  bool writesAsTyped = false;
};

/// The registry of variable numbers: every dialog the system knows, built or not.
struct VariableEntry {
  int number = 0;
  const char* caption = "";
  int templateId = 0;
  const DialogDescription* dialog = nullptr;  // null = not built yet
};
std::span<const VariableEntry> VariableRegistry();
/// The entry of `number`, or null when the system knows no such dialog.
const VariableEntry* FindVariable(int number);
/// Whether an entry's dialog has been built (its description has a layout).
bool IsBuilt(const VariableEntry& entry);
/// The built description of `number`, or null.
const DialogDescription* FindDialog(int number);
/// The caption a number's dialog shows in `country` ("Depreciation of Chattels" for
/// 17 outside Australia); empty for an unknown number.
std::string DialogCaption(int number, Country country);
/// The template a number opens in `country` (200 + number with the exceptions).
int DialogTemplate(int number, Country country);

// The four routines, dispatched on the variable number. Each reports an unknown or
// unbuilt number with its fixed message and returns false.
//  - DialogLayout starts `state` afresh (number, caption, template), runs the layout,
//    reports a layout with more than kMaxDialogCells input cells ("Edit cell number
//    exceeded", the dialog still opens) and, when the layout set no focus, puts it
//    on the first visible cell that is not display-only.
//  - Inithelp reads every bound place into its value (a text place into the cell's
//    text), then runs the init hook.
//  - Changehelp ticks option groups (ticking a check cell of group g clears the
//    others of g), then runs the change hook.
//  - DoOKhelp writes every bound cell that is not display-only into its place where
//    it differs (WritePlace, WriteTextPlace), counting each write in changeCount,
//    then runs the apply hook.
[[nodiscard]] bool DialogLayout(int number, DialogState& state, const DialogEnv& env);
[[nodiscard]] bool Inithelp(DialogState& state, DialogEnv& env);
void Changehelp(DialogState& state, DialogEnv& env, int index);
[[nodiscard]] bool DoOKhelp(DialogState& state, DialogEnv& env);

/// Reads every bound place into the values (text places into the cells' texts):
/// for hooks that rebind cells, e.g. after a year-window move.
void ReadBoundPlaces(DialogState& state, const AnalysisModel& model);

/// Shows the values in the cells: a check cell's ticked state, a number cell's text.
void ShowValues(DialogState& state, const AppSettings& settings, double purchaseYear);
/// The calendar year of year 0 of the analysis, which the year display reads.
double PurchaseYearOf(const AnalysisModel& model);

// The fixed command identifiers of every dialog; Enter in a field (kEnterCommand)
// is the edit filter's.
inline constexpr int kHelpButton = 1626;
inline constexpr int kWindowBackFive = 1592;     // "<<"
inline constexpr int kWindowBackOne = 1674;      // "<"
inline constexpr int kWindowForwardOne = 1663;   // ">"
inline constexpr int kWindowForwardFive = 1614;  // ">>"
inline constexpr int kYearForwardOne = 1665;     // ">"
inline constexpr int kYearBackOne = 1676;        // "<"
inline constexpr int kYearForwardFive = 1664;    // ">>"
inline constexpr int kYearBackFive = 1675;       // "<<"
inline constexpr int kResetScalesButton = 1690;
// The first year of a five-year window stays within 1..36, so that its last year is
// at most 40; a single year moves within 1..40.
inline constexpr int kFirstWindowYear = 1;
inline constexpr int kLastWindowStart = 36;
inline constexpr int kLastSingleYear = 40;
inline constexpr int kWindowYears = 5;

// The built dialogs, defined beside their rules.
extern const DialogDescription kDialogPropertyValue;         // 3
extern const DialogDescription kDialogPurchaseCosts;         // 4
extern const DialogDescription kDialogInvestments;           // 5
extern const DialogDescription kDialogLoanAmount;            // 6
extern const DialogDescription kDialogGrowth;                // 8
extern const DialogDescription kDialogInflation;             // 9
extern const DialogDescription kDialogRentalIncome;          // 10
extern const DialogDescription kDialogLoanInterest;          // 12
extern const DialogDescription kDialogRentalExpenses;        // 13
extern const DialogDescription kDialogBuildingDepreciation;  // 16
extern const DialogDescription kDialogFittings;              // 17
extern const DialogDescription kDialogLoanCosts;             // 18
extern const DialogDescription kDialogRefinanceCosts;        // 58
extern const DialogDescription kDialogHomeLoanRepayments;    // 60
extern const DialogDescription kDialogHomeValueGrowth;       // 61
extern const DialogDescription kDialogHomeInterestRates;     // 62
extern const DialogDescription kDialogHomeLoanValueRatio;    // 63
extern const DialogDescription kDialogTotalLoanValueRatio;   // 64
extern const DialogDescription kDialogAfterTaxCashFlow;      // 65
extern const DialogDescription kDialogHomeEquity;            // 66
extern const DialogDescription kDialogInvestmentSurplus;     // 76
extern const DialogDescription kDialogTotalNetCost;          // 77
extern const DialogDescription kDialogHomeLoanBalance;       // 78
extern const DialogDescription kDialogHomeLoanBalanceLinked; // 79
extern const DialogDescription kDialogCreditLinePayments;    // 91
extern const DialogDescription kDialogHomeCreditLinePayments;  // 92
extern const DialogDescription kDialogHomeNetCost;           // 96
extern const DialogDescription kDialogSellingCosts;          // 104
extern const DialogDescription kDialogHomeLoanDetails;       // 111
extern const DialogDescription kDialogLinkOptions;           // 113
// The Wealth Builder dialogs.
extern const DialogDescription kDialogAccumulatedCash;       // 80
extern const DialogDescription kDialogWealthCashFlow;        // 81
extern const DialogDescription kDialogInvestmentEquity;      // 82
extern const DialogDescription kDialogDebtServiceRatio;      // 83
extern const DialogDescription kDialogWealthLvr;             // 84
extern const DialogDescription kDialogTotalValue;            // 87
extern const DialogDescription kDialogTotalLoans;            // 90
extern const DialogDescription kDialogNetWorth;              // 93
extern const DialogDescription kDialogWealthMaximiser;       // 99
extern const DialogDescription kDialogTotalProperties;       // 100
extern const DialogDescription kDialogWealthLoanPayments;    // 137
extern const DialogDescription kDialogAnnualCashSurplus;     // 138
extern const DialogDescription kDialogWealthRentalExpenses;  // 139
extern const DialogDescription kDialogWealthRentalIncome;    // 140
extern const DialogDescription kDialogTaxPayments;           // 147
extern const DialogDescription kDialogWealthOptions;         // 148

}  // namespace vrx
