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

/// Whether `place` names an existing place of the model (index and year in range).
bool PlaceExists(const ModelPlace& place);
bool IsTextPlace(const ModelPlace& place);
/// The figure at a numeric place (0 for None or a text place).
double ReadPlace(const AnalysisModel& model, const ModelPlace& place);
/// Writes a figure; true when the place changed (by more than kDialogWriteTolerance,
/// or in its rounded value for the whole-number places).
bool WritePlace(AnalysisModel& model, const ModelPlace& place, double value);
/// The text at a text place (empty for others), and writing it (true when changed).
std::string ReadTextPlace(const AnalysisModel& model, const ModelPlace& place);
bool WriteTextPlace(AnalysisModel& model, const ModelPlace& place, std::string_view text);

/// One cell of a dialog as its description gives it.
struct DialogCellSpec {
  std::string_view format;  // "" = a text cell, "*" = a check cell, else a number format code
  CellRole role = CellRole::Input;
  int font = 0;  // 1 = bold
  std::string label;
  bool hidden = false;
  ModelPlace place{};
  int group = 0;  // check cells of one non-zero group act as option buttons
};

/// A button of a dialog beside the fixed ones (a sub-dialog, a reset).
struct DialogButton {
  int id = 0;
  std::string label;
  int subDialog = 0;  // a variable number to open, or 0 when the button's hook acts
};

/// The working state of one open dialog.
struct DialogState {
  int variable = 0;
  std::string caption;
  int templateId = 0;
  std::vector<CCell> cells;          // at most kMaxDialogCells; the cell count is its size
  std::vector<ModelPlace> places;    // one per cell
  std::vector<int> groups;           // one per cell
  std::array<double, kDialogValues> values{};  // one per cell; later ones carry hidden state
  int focus = -1;
  std::string help;
  std::vector<DialogButton> buttons;
  bool yearWindow = false;  // values 0-4 are the five years of a by-year grid
  bool singleYear = false;  // value 0 is the one year shown
  int changeCount = 0;      // the model's change counter while the dialog is open

  int cellCount() const { return static_cast<int>(cells.size()); }
  /// Appends a cell from its description and returns its index.
  int AddCell(const DialogCellSpec& spec);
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
const VariableEntry* FindVariable(int number);
/// The template a number opens in `country` (200 + number with the exceptions).
int DialogTemplate(int number, Country country);

// The four routines, dispatched on the variable number. Each reports an unknown or
// unbuilt number with its fixed message and returns false.
bool DialogLayout(int number, DialogState& state, const DialogEnv& env);
bool Inithelp(DialogState& state, DialogEnv& env);
void Changehelp(DialogState& state, DialogEnv& env, int index);
bool DoOKhelp(DialogState& state, DialogEnv& env);

/// Shows the values in the cells: a check cell's ticked state, a number cell's text.
void ShowValues(DialogState& state, const AppSettings& settings, double purchaseYear);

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
extern const DialogDescription kDialogSellingCosts;          // 104

}  // namespace vrx
