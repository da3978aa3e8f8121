#pragma once
// The spreadsheet view's logic without a window: the shown sheet and its cells, the
// current cell with its typing buffer, the key moves, the commit of a typed figure
// into the model, the year steps, the sheet commands and option toggles, the zoom and
// the sheet's geometry, and the clipboard text. The desktop window paints `cells()`
// and forwards clicks, keys and commands here; vrx-cli and the tests drive it too.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/document.h"
#include "model/messages.h"
#include "sheet/sheet.h"

namespace vrx {

/// Command numbers of the view (they are also the menu's command identifiers).
enum class ViewCommand : int {
  PreviousYear = 106,
  NextYear = 107,
  PreviousFiveYears = 108,
  NextFiveYears = 109,
  SheetInvestment = 32840,
  SheetHomeLoan = 32837,
  SheetLinked = 32843,
  SheetWealthBuilder = 32855,
  ToggleLinkLoans = 32831,
  ToggleCapitaliseExpenses = 32842,
  ToggleCapitaliseInterest = 32841,
  ToggleCreditLine = 32819,
  Copy = 57634,
  Zoom = 32915,
};

enum class ViewKey { Tab, Down, Up, Left, Right, Enter, F10, Escape, PageUp, PageDown, Backspace };

/// What the window must do after an input event: nothing more than repaint, beep, or
/// open the input dialog of a row or cell (variable number, and the year it opens at).
struct ViewRequest {
  enum class Kind { None, Beep, OpenDialog, NoDialog, LoadPicture };
  Kind kind = Kind::None;
  int variable = 0;   // for OpenDialog
  int row = 0;        // sheet row of the dialog
  int column = -1;    // -1 = the row label
  YearIndex year = 0; // year of the column, for dialogs that open at a year
};

/// The view's geometry at a zoom, in logical units of 0.01 mm with y growing down.
struct SheetGeometry {
  int zoom = 100;
  int labelWidth = 0;   // 3810 × zoom / 100
  int columnWidth = 0;  // 1905 × zoom / 100
  int gap = 0;          // 101.6 × zoom / 100
  int rowHeight = 0;    // from the sheet font
  int width = 0;        // of the whole sheet
  int height = 0;
};

/// Computes the geometry for `zoom` (1-500) and `rowHeight` (logical units), and
/// places every label, value and panel cell of `cells` (text and frame rectangles).
/// Integer arithmetic that cannot overflow at any allowed zoom.
SheetGeometry LayoutSheetCells(SheetCells& cells, int zoom, int rowHeight, bool hasPicture);

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 500;
inline constexpr int kMaxEditLength = 64;  // characters of the typing buffer
inline constexpr int kInitialCurrentCell = ValueCellIndex(3, 0);  // property value, column 0
inline constexpr int kFallbackCurrentCell = ValueCellIndex(2, 0); // the year of column 0

class SheetView {
 public:
  SheetView(CVRXDoc& doc, MessageSink& messages);

  CVRXDoc& document() { return doc_; }
  const SheetCells& cells() const { return cells_; }
  const SheetGeometry& geometry() const { return geometry_; }
  int viewMode() const { return viewMode_; }
  void setViewMode(int mode) { viewMode_ = mode; }

  /// After a new or opened document: the Investment Analysis sheet unless the
  /// document's flags choose another, built, refreshed and laid out.
  void Reset(const CalendarDate& today);
  /// BuildSheet + RefreshSheet + layout, keeping the current cell when it is valid.
  void Rebuild();
  /// The figures and dynamic labels after the model changed (undo, redo, a dialog).
  void Refresh();
  /// Re-lays out the cells for a new row height (the window's font metrics).
  void SetRowHeight(int rowHeight);

  // The current cell and typing.
  int currentCell() const { return currentCell_; }
  const CCell& editCell() const { return editCell_; }
  const std::string& editBuffer() const { return editCell_.text; }
  int caretPos() const { return caretPos_; }
  /// Makes `index` current when it is an input cell; its text becomes the buffer.
  void SetCurrentCell(int index);
  /// A typed character (UTF-32); in a number cell only " 0123456789,.+-$mMkK%" count.
  /// The first character replaces the buffer, later ones are inserted at the caret.
  /// The buffer never grows beyond kMaxEditLength characters.
  void OnChar(char32_t c);
  ViewRequest OnKey(ViewKey key);
  /// Pastes `utf8` into the typing buffer at the caret (replacing the buffer when
  /// nothing has been typed yet), as an edit field takes a paste: whole or not at all,
  /// because dropping characters of a figure makes another figure of it. False, with
  /// nothing changed, when a character would be refused or the buffer would grow
  /// beyond kMaxEditLength characters. vrx-cli types its entries this way.
  [[nodiscard]] bool PasteText(std::string_view utf8);
  /// Applies the typed buffer: parse, snapshot and modified, store, edit rule,
  /// recalculation, refresh. Returns true when the model changed. A text that does
  /// not parse leaves the model unchanged and the buffer as typed (and beeps through
  /// the returned flag of `lastCommitRefused`).
  bool CommitEdit();
  bool lastCommitRefused() const { return lastCommitRefused_; }

  // Pointer input, in the geometry's logical units.
  ViewRequest OnClick(int x, int y);
  ViewRequest OnDoubleClick(int x, int y);
  /// The row button of label `row` was pressed (commit, then its dialog).
  ViewRequest OnRowButton(int row);
  /// The variable number of the dialog behind a row label (column -1) or a cell of
  /// the shown sheet, or 0 when the row has none ("No dialog template").
  ViewRequest DialogFor(int row, int column) const;

  // Commands.
  bool IsEnabled(ViewCommand command) const;
  bool IsChecked(ViewCommand command) const;
  /// Runs a command (committing any typed figure first). Copy is CopyText.
  void Execute(ViewCommand command);
  std::string CopyText() const { return SheetCopyText(cells_); }

  int zoom() const { return zoom_; }
  /// Sets the zoom; 0 or less means the default zoom of the settings; the result
  /// stays within 1..500. Lays the cells out again.
  void SetZoom(int percent);

 private:
  SheetSource Source() const;
  void AfterModelChange();
  void StepYears(ViewCommand command);
  void ChooseSheet(ViewCommand command);
  void Toggle(ViewCommand command);
  // Copies the current cell into the edit cell, first falling back to the year of
  // column 0 when the current cell is no longer an input cell.
  void ValidateCurrentCell();
  void Relayout();
  // Commits the typed figure before an action; false (and lastCommitRefused) when the
  // text is not a figure, so the action does not run and the typed text stays.
  bool CommitBeforeAction();
  void Backspace();

  CVRXDoc& doc_;
  MessageSink& messages_;
  SheetCells cells_;
  SheetGeometry geometry_;
  CCell editCell_;
  int currentCell_ = kInitialCurrentCell;
  int caretPos_ = 0;
  int zoom_ = 100;
  int rowHeight_ = 450;
  int viewMode_ = 0;
  bool lastCommitRefused_ = false;
  CalendarDate today_{};
  // The loan period settings saved when capitalised interest or the credit line is
  // switched on, put back when it is switched off.
  std::array<int16_t, kLoanPeriodSettings> savedCapitalisePhases_{};
  std::array<int16_t, kLoanPeriodSettings> savedCreditLinePhases_{};
  // Whether the arrays above hold phases saved for this document.
  bool capitalisePhasesSaved_ = false;
  bool creditLinePhasesSaved_ = false;
  // The sheet the cells were last built for.
  ShownSheet builtSheet_ = ShownSheet::Investment;
};

}  // namespace vrx
