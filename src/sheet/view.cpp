// The spreadsheet view's logic: the current cell and its typing buffer, the commit of
// a typed figure into the model place the shown sheet maps the cell to, the key and
// pointer moves, the year steps, the sheet commands and option toggles, and the
// request for the dialog behind a row or cell (which dialog that is: row_dialogs.h).
#include "sheet/view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/text_encoding.h"
#include "input/edit_filter.h"
#include "input/loan_dialog_rules.h"
#include "input/value_entry.h"
#include "projection/projection.h"
#include "projection/sheet_rows.h"
#include "sheet/cells.h"
#include "sheet/row_dialogs.h"
#include "model/sheet_flags.h"

namespace vrx {
namespace {

// The investment loans run as a credit line (the Investment Analysis and linked-loan
// sheets' credit-line option; the recalculation keeps it in step with the phases).

constexpr int kFirstYearColumn = 1;
constexpr int kRightMostColumn = kValueColumns - 1;
// A typed year above this is a calendar year when calendar years are displayed.
constexpr double kLargestYearNumber = 40.01;
// The five-year steps never start later than this, so the last column stays at 40.
constexpr int kLastFiveYearStart = kLastYear - 4;

constexpr bool IsValueIndex(int index) { return index >= 0 && index < kValueCells; }

// ---------------------------------------------------------------------------
// The typing buffer: UTF-8 text whose caret counts characters.

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CharacterCount(const std::string& text) {
  int count = 0;
  for (char c : text)
    if (!IsContinuationByte(c)) ++count;
  return count;
}

// The byte offset where character `position` starts (the end for the last one).
std::size_t ByteOffset(const std::string& text, int position) {
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    if (seen == position) return i;
    ++seen;
  }
  return text.size();
}

bool IsEncodable(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

std::string EncodeUtf8(char32_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

// Whether `text` is well-formed UTF-8 without control characters.
bool IsPrintableUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x20 || lead == 0x7F) return false;
    std::size_t length = 1;
    char32_t c = lead;
    if (lead >= 0x80) {
      if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1Fu;
      } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0Fu;
      } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07u;
      } else {
        return false;
      }
      if (i + length > text.size()) return false;
      for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        c = (c << 6) | (next & 0x3Fu);
      }
      // Overlong forms, surrogates and code points beyond Unicode are no characters.
      static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
      if (c < kSmallest[length] || !IsEncodable(c)) return false;
    }
    i += length;
  }
  return true;
}

bool IsNumberCell(const CCell& cell) {
  return (cell.formatFlags & FMT_NUMBER) != 0 && (cell.formatFlags & FMT_CHECK) == 0;
}

bool Contains(const CellRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// ---------------------------------------------------------------------------
// Where a typed figure goes.

/// The year a figure typed into the year row chooses: a calendar year (when they are
/// displayed and the cell did not already take the purchase year off) less the
/// purchase year, rounded; 0 (an empty column) outside 1..40.
YearIndex ColumnYearFromEntry(double value, const CCell& cell, const AppSettings& settings, double purchaseYear) {
  if (!std::isfinite(value)) return 0;
  // A year cell reads a calendar year itself; converting again would take the
  // purchase year off twice.
  const bool cellConverts = (cell.formatFlags & FMT_YEARS) != 0;
  if (!cellConverts && settings.yearDisplay == YearDisplay::Calendar && value > kLargestYearNumber)
    value -= purchaseYear;
  const double year = nearest(value);
  if (year < 1.0 || year > kLastYear) return 0;
  return static_cast<YearIndex>(year);
}

/// The model place of a typed figure on the Investment Analysis sheet: the sheet's own
/// row of the column's year, except the growth row, which holds the capitalisation
/// rate while the property value follows it.
double* InvestmentInputCell(AnalysisModel& model, int row, YearIndex year) {
  if (row < 0 || row >= static_cast<int>(InvRow::Count)) return nullptr;
  const auto r = static_cast<InvRow>(row);
  if (r == InvRow::CapitalGrowth && model.isOn(OptionSlot::ValueFromCapRate))
    return &model.proj(ProjRow::CapitalisationRate, year);
  return &model.inv(r, year);
}

/// Stores a figure typed on the linked-loan sheet: as on the Investment Analysis sheet
/// except for the home value and the home-loan rate, whose headline figures are the
/// home loan's own inputs as well.
bool StoreLinkedEntry(AnalysisModel& model, int row, int column, YearIndex year, double value) {
  if (row == static_cast<int>(LinkedSheetRow::HomeValue)) {
    model.proj(ProjRow::HomeValue, year) = value;
    if (column == 0) model.homeLoan(HomeLoanSlot::HomeValue) = value;
    return true;
  }
  if (row == static_cast<int>(LinkedSheetRow::HomeLoanRate)) {
    model.proj(ProjRow::HomeLoanRate, year) = value;
    if (column == 0) model.homeLoan(HomeLoanSlot::HomeLoanRate) = value;
    return true;
  }
  double* target = InvestmentInputCell(model, row, year);
  if (target == nullptr) return false;
  *target = value;
  return true;
}

/// Stores a figure typed on the Home Loan Analysis sheet where the home loan reads it.
/// The amount owing (row 6) is shown, not typed: it comes from the home loan details.
bool StoreHomeLoanEntry(AnalysisModel& model, int row, int column, YearIndex year, double value) {
  switch (static_cast<HomeLoanSheetRow>(row)) {
    case HomeLoanSheetRow::Years:
      // Column 0 holds the purchase year; the other columns' years are the view's.
      if (column != 0) return false;
      model.inv(InvRow::EndOfYear, 0) = value;
      return true;
    case HomeLoanSheetRow::HomeValue:
      model.proj(ProjRow::HomeValue, year) = value;
      if (column == 0) model.homeLoan(HomeLoanSlot::HomeValue) = value;
      return true;
    case HomeLoanSheetRow::GrowthRate:
      model.proj(ProjRow::HomeGrowth, year) = value;
      return true;
    case HomeLoanSheetRow::RegularRepayment:
      if (column != 0) return false;
      model.homeLoan(HomeLoanSlot::RegularRepayment) = value;
      model.option(OptionSlot::RegularRepaymentEntered) = 1;
      return true;
    case HomeLoanSheetRow::ExtraRepayment:
      if (column != 0) return false;
      model.homeLoan(HomeLoanSlot::ExtraRepayment) = value;
      return true;
    case HomeLoanSheetRow::IrregularRepayment:
      model.proj(ProjRow::IrregularRepayments, year) = value;
      return true;
    case HomeLoanSheetRow::RegularRedraw:
      if (column != 0) return false;
      model.homeLoan(HomeLoanSlot::RegularRedraw) = value;
      return true;
    case HomeLoanSheetRow::IrregularRedraw:
      model.proj(ProjRow::IrregularRedraws, year) = value;
      return true;
    case HomeLoanSheetRow::InterestRates:
      model.proj(ProjRow::HomeLoanRate, year) = value;
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// The loan period settings the credit-line toggle replaces (LoanPhases, SetPhase and
// ReplacePhaseByPrincipal are the loan rules' own).

/// The credit-line phases: years 1-40 for each loan with an amount (the recalculation
/// reads the credit line from loan B when both have one), loan A when neither has.
LoanPhases CreditLinePhases(const AnalysisModel& model) {
  LoanPhases phases{};
  const bool loanA = model.scalar(ScalarSlot::LoanAAmount) > 0;
  const bool loanB = model.scalar(ScalarSlot::LoanBAmount) > 0;
  if (loanA || !loanB) SetPhase(phases, InvestmentLoan::A, LoanPeriod::CreditLineFrom, LoanPeriod::CreditLineTo);
  if (loanB) SetPhase(phases, InvestmentLoan::B, LoanPeriod::CreditLineFrom, LoanPeriod::CreditLineTo);
  return phases;
}

void Invert(AnalysisModel& model, OptionSlot option) { model.option(option) = model.isOn(option) ? 0 : 1; }

OptionSlot SheetFlag(ViewCommand command) {
  switch (command) {
    case ViewCommand::SheetHomeLoan: return OptionSlot::SheetHomeLoan;
    case ViewCommand::SheetLinked: return OptionSlot::SheetLinked;
    case ViewCommand::SheetWealthBuilder: return OptionSlot::SheetWealthBuilder;
    default: return OptionSlot::SheetInvestment;
  }
}

ShownSheet SheetOfCommand(ViewCommand command) {
  switch (command) {
    case ViewCommand::SheetHomeLoan: return ShownSheet::HomeLoan;
    case ViewCommand::SheetLinked: return ShownSheet::Linked;
    case ViewCommand::SheetWealthBuilder: return ShownSheet::WealthBuilder;
    default: return ShownSheet::Investment;
  }
}

OptionSlot CreditLineOptionOf(ShownSheet sheet) {
  switch (sheet) {
    case ShownSheet::HomeLoan: return OptionSlot::CreditLine;
    case ShownSheet::WealthBuilder: return OptionSlot::WbCreditLine;
    case ShownSheet::Linked: return OptionSlot::LinkOptionsCreditLine;
    case ShownSheet::Investment: break;
  }
  return OptionSlot::InvestmentCreditLine;
}

}  // namespace

// ---------------------------------------------------------------------------

SheetView::SheetView(CVRXDoc& doc, MessageSink& messages) : doc_(doc), messages_(messages) {
  zoom_ = std::clamp(doc_.settings().magnify, kMinZoom, kMaxZoom);
  today_ = Today();
  Rebuild();
}

SheetSource SheetView::Source() const {
  return SheetSource{doc_.model(), doc_.settings(), !doc_.content().picture.empty(), today_};
}

void SheetView::Reset(const CalendarDate& today) {
  // The sheet follows the document's flags: a new analysis has the Investment
  // Analysis flag set, and an opened one has exactly one flag after its set-up. The
  // phases saved by the toggles belonged to the previous document.
  today_ = today;
  viewMode_ = 0;
  lastCommitRefused_ = false;
  capitalisePhasesSaved_ = false;
  creditLinePhasesSaved_ = false;
  currentCell_ = kInitialCurrentCell;
  Rebuild();
}

void SheetView::Rebuild() {
  const SheetSource source = Source();
  BuildSheet(cells_, source);
  builtSheet_ = doc_.shownSheet();
  RefreshSheet(cells_, source);
  Relayout();
  ValidateCurrentCell();
}

void SheetView::Refresh() {
  if (doc_.shownSheet() != builtSheet_) {
    Rebuild();
    return;
  }
  RefreshSheet(cells_, Source());
  ValidateCurrentCell();
}

void SheetView::Relayout() {
  geometry_ = LayoutSheetCells(cells_, zoom_, rowHeight_, !doc_.content().picture.empty());
  // The edit cell carries the current cell's rectangles.
  if (IsValueIndex(currentCell_)) {
    const std::string typed = editCell_.text;
    CopyCell(editCell_, cells_.values[static_cast<std::size_t>(currentCell_)]);
    editCell_.text = typed;
  }
}

void SheetView::SetRowHeight(int rowHeight) {
  rowHeight_ = std::max(1, rowHeight);
  Relayout();
}

void SheetView::SetZoom(int percent) {
  zoom_ = percent <= 0 ? doc_.settings().magnify : percent;
  zoom_ = std::clamp(zoom_, kMinZoom, kMaxZoom);
  Relayout();
}

void SheetView::AfterModelChange() {
  // The recalculation switches a linked analysis to the linked-loan sheet; Refresh
  // then lays the cells out for that sheet before it fills them.
  Refresh();
}

// ---------------------------------------------------------------------------
// The current cell and typing.

void SheetView::ValidateCurrentCell() {
  if (!IsValueIndex(currentCell_) || !IsInputCell(cells_.values[static_cast<std::size_t>(currentCell_)]))
    currentCell_ = kFallbackCurrentCell;
  CopyCell(editCell_, cells_.values[static_cast<std::size_t>(currentCell_)]);
  caretPos_ = 0;
}

void SheetView::SetCurrentCell(int index) {
  if (!IsValueIndex(index) || !IsInputCell(cells_.values[static_cast<std::size_t>(index)])) return;
  currentCell_ = index;
  CopyCell(editCell_, cells_.values[static_cast<std::size_t>(index)]);
  caretPos_ = 0;
}

void SheetView::Backspace() {
  if (caretPos_ <= 0) return;
  std::string& text = editCell_.text;
  const std::size_t end = ByteOffset(text, caretPos_);
  const std::size_t begin = ByteOffset(text, caretPos_ - 1);
  text.erase(begin, end - begin);
  --caretPos_;
}

void SheetView::OnChar(char32_t c) {
  if (viewMode_ != 0) return;
  if (c == U'\b') {
    Backspace();
    return;
  }
  // Control characters (Tab, Enter, Escape arrive as keys) and what is no character.
  if (c < 0x20 || c == 0x7F || !IsEncodable(c)) return;
  if (IsNumberCell(editCell_) && !IsNumericEntryChar(c)) return;
  std::string& text = editCell_.text;
  if (caretPos_ == 0) {
    text = EncodeUtf8(c);
    caretPos_ = 1;
    return;
  }
  if (CharacterCount(text) >= kMaxEditLength) return;
  text.insert(ByteOffset(text, caretPos_), EncodeUtf8(c));
  ++caretPos_;
}

bool SheetView::PasteText(std::string_view utf8) {
  if (viewMode_ != 0) return false;
  std::string pasted;
  if (IsNumberCell(editCell_)) {
    PasteDecision decision = FilterPastedText(kMaskNumeric, utf8);
    if (!decision.accepted) return false;
    pasted = std::move(decision.text);
  } else {
    // A copied cell carries one line end; the rest must be printable text.
    if (!utf8.empty() && utf8.back() == '\n') utf8.remove_suffix(1);
    if (!utf8.empty() && utf8.back() == '\r') utf8.remove_suffix(1);
    if (!IsPrintableUtf8(utf8)) return false;
    pasted = std::string(utf8);
  }
  if (pasted.empty()) return true;
  std::string& text = editCell_.text;
  const int added = CharacterCount(pasted);
  if (caretPos_ == 0) {
    if (added > kMaxEditLength) return false;
    text = pasted;
    caretPos_ = added;
    return true;
  }
  if (CharacterCount(text) + added > kMaxEditLength) return false;
  text.insert(ByteOffset(text, caretPos_), pasted);
  caretPos_ += added;
  return true;
}

ViewRequest SheetView::OnKey(ViewKey key) {
  if (viewMode_ != 0) {
    // A chart or report is shown: Escape returns to the sheet; the window pages.
    if (key == ViewKey::Escape) viewMode_ = 0;
    return {};
  }
  if (!IsValueIndex(currentCell_)) return {};
  const CCell& current = cells_.values[static_cast<std::size_t>(currentCell_)];
  int target = -1;
  switch (key) {
    case ViewKey::Tab:
    case ViewKey::Down: target = current.down; break;
    case ViewKey::Up: target = current.up; break;
    case ViewKey::Left: target = current.left; break;
    case ViewKey::Right: target = current.right; break;
    case ViewKey::Enter: target = currentCell_; break;
    case ViewKey::F10: target = -1; break;
    case ViewKey::Backspace: Backspace(); return {};
    case ViewKey::Escape:
    case ViewKey::PageUp:
    case ViewKey::PageDown: return {};
  }
  const int row = RowOfCell(currentCell_);
  const int column = ColumnOfCell(currentCell_);
  const ShownSheet sheet = builtSheet_;
  if (!CommitBeforeAction()) return {ViewRequest::Kind::Beep};
  // A commit that linked the loans has laid out another sheet; the move was meant
  // for the old one.
  if (builtSheet_ != sheet) return {};
  if (target < 0) return DialogFor(row, column);
  SetCurrentCell(target);
  return {};
}

bool SheetView::CommitBeforeAction() {
  CommitEdit();
  return !lastCommitRefused_;
}

bool SheetView::CommitEdit() {
  lastCommitRefused_ = false;
  if (viewMode_ != 0 || !IsValueIndex(currentCell_)) return false;
  CCell& cell = cells_.values[static_cast<std::size_t>(currentCell_)];
  if (!IsInputCell(cell)) return false;

  AnalysisModel& model = doc_.model();
  const AppSettings& settings = doc_.settings();
  const double purchaseYear = model.inv(InvRow::EndOfYear, 0);
  const std::string typed = editCell_.text;
  const EntryResult entry = AcceptEntry(cell, typed, settings, purchaseYear);
  if (entry.outcome == EntryOutcome::Refused) {
    lastCommitRefused_ = true;  // the window beeps; the typed text stays
    return false;
  }
  if (entry.outcome == EntryOutcome::Unchanged) return false;
  if (cell.formatFlags == 0) return false;  // a text cell holds no model figure

  const int row = RowOfCell(currentCell_);
  const int column = ColumnOfCell(currentCell_);
  const ShownSheet sheet = builtSheet_;
  const double value = entry.value;
  const bool yearRow = row == static_cast<int>(InvRow::EndOfYear);
  const YearIndex year = model.columnYear(column);

  // A blank column shows no year, so there is no model place for a figure typed into
  // it (the year row excepted, which gives the column its year). Nothing changes and
  // no undo step is taken; the cell shows its blank again.
  if (!yearRow && column > 0 && year == 0) {
    Refresh();
    return false;
  }
  if (sheet == ShownSheet::WealthBuilder && !yearRow && WealthInputCell(model, row, column) == nullptr) {
    Refresh();
    return false;
  }

  doc_.TakeSnapshot();
  const Context context = doc_.MakeContext(Interactive::Yes);
  // The figure into its model place. In a column of years the year row chooses the
  // column's year: this is the one conversion of the typed year (0, a blank column,
  // when it names none of 1..40); the sheet's year rule keeps the right-most column,
  // the horizon, within 1..40.
  if (yearRow && column >= kFirstYearColumn) {
    model.columnYears[static_cast<std::size_t>(column)] =
        static_cast<int16_t>(ColumnYearFromEntry(value, cell, settings, purchaseYear));
  } else {
    switch (sheet) {
      case ShownSheet::Investment:
        if (double* target = InvestmentInputCell(model, row, year)) *target = value;
        break;
      case ShownSheet::Linked: StoreLinkedEntry(model, row, column, year, value); break;
      case ShownSheet::WealthBuilder:
        if (double* target = WealthInputCell(model, row, column)) *target = value;
        break;
      case ShownSheet::HomeLoan: StoreHomeLoanEntry(model, row, column, year, value); break;
    }
  }
  // The sheet's edit rule for the cell, which recalculates.
  switch (sheet) {
    case ShownSheet::Investment: OnInvestmentCellChanged(model, context, row, column); break;
    case ShownSheet::Linked: OnLinkedCellChanged(model, context, row, column); break;
    case ShownSheet::WealthBuilder: OnWealthCellChanged(model, context, row, column); break;
    case ShownSheet::HomeLoan: OnHomeLoanCellChanged(model, context, row, column); break;
  }
  AfterModelChange();
  return true;
}

// ---------------------------------------------------------------------------
// Pointer input.

ViewRequest SheetView::OnClick(int x, int y) {
  if (viewMode_ != 0) return {};
  for (int row = kSheetTitleCell; row <= kLastSheetRow; ++row) {
    const CCell& label = cells_.labels[static_cast<std::size_t>(row)];
    if (label.hidden || !Contains(label.textRect, x, y)) continue;
    // The sheet title counts as a row label only where it is a button.
    if (row == kSheetTitleCell && !label.rowButton) continue;
    if (!CommitBeforeAction()) return {ViewRequest::Kind::Beep};
    return DialogFor(row, -1);
  }
  const CCell& picture = cells_.panel[kPanelPictureCell];
  if (!picture.hidden && Contains(picture.frameRect, x, y)) {
    if (!CommitBeforeAction()) return {ViewRequest::Kind::Beep};
    return {ViewRequest::Kind::LoadPicture};
  }
  for (int index = ValueCellIndex(kFirstSheetRow, 0); index < kValueCells; ++index) {
    const CCell& cell = cells_.values[static_cast<std::size_t>(index)];
    if (cell.hidden || !Contains(cell.textRect, x, y)) continue;
    const bool input = IsInputCell(cell);
    const ShownSheet sheet = builtSheet_;
    if (!CommitBeforeAction()) return {ViewRequest::Kind::Beep};
    if (builtSheet_ != sheet) return {};  // the click was meant for the old sheet
    if (!input) return DialogFor(RowOfCell(index), ColumnOfCell(index));
    SetCurrentCell(index);
    return {};
  }
  return {};
}

ViewRequest SheetView::OnDoubleClick(int x, int y) {
  if (viewMode_ != 0) return {};
  for (int row = kSheetTitleCell; row <= kLastSheetRow; ++row) {
    const CCell& label = cells_.labels[static_cast<std::size_t>(row)];
    if (label.hidden || !Contains(label.textRect, x, y)) continue;
    if (row == kSheetTitleCell && !label.rowButton) continue;
    if (!CommitBeforeAction()) return {ViewRequest::Kind::Beep};
    return DialogFor(row, -1);
  }
  for (int index = ValueCellIndex(kFirstSheetRow, 0); index < kValueCells; ++index) {
    const CCell& cell = cells_.values[static_cast<std::size_t>(index)];
    if (cell.hidden || !Contains(cell.textRect, x, y)) continue;
    if (!CommitBeforeAction()) return {ViewRequest::Kind::Beep};
    return DialogFor(RowOfCell(index), ColumnOfCell(index));
  }
  return {};
}

ViewRequest SheetView::OnRowButton(int row) {
  // Row 4 (purchase costs) opens its dialog like any other row; the follow-up of a
  // changed stamp-duty region after that dialog belongs to the caller, which knows
  // when the dialog has closed.
  if (!CommitBeforeAction()) return {ViewRequest::Kind::Beep};
  return DialogFor(row, -1);
}

ViewRequest SheetView::DialogFor(int row, int column) const {
  const AnalysisModel& model = doc_.model();
  ViewRequest request;
  request.row = row;
  request.column = column;
  if (column > 0 && column < kValueColumns) request.year = model.columnYear(column);
  const int variable = RowDialog(builtSheet_, model, row, column);
  request.kind = variable == kNoDialog ? ViewRequest::Kind::NoDialog : ViewRequest::Kind::OpenDialog;
  request.variable = variable;
  return request;
}

// ---------------------------------------------------------------------------
// Commands.

bool SheetView::IsEnabled(ViewCommand command) const {
  const AnalysisModel& model = doc_.model();
  switch (command) {
    case ViewCommand::PreviousYear:
    case ViewCommand::PreviousFiveYears: return model.columnYears[kFirstYearColumn] > 1;
    case ViewCommand::NextYear:
    case ViewCommand::NextFiveYears: {
      const int last = model.columnYears[kRightMostColumn];
      return (last >= 1 && last <= kLastYear ? last : model.horizon()) < kLastYear;
    }
    case ViewCommand::Copy: return viewMode_ == 0;
    default: return true;
  }
}

bool SheetView::IsChecked(ViewCommand command) const {
  const AnalysisModel& model = doc_.model();
  switch (command) {
    case ViewCommand::SheetInvestment:
    case ViewCommand::SheetHomeLoan:
    case ViewCommand::SheetLinked:
    case ViewCommand::SheetWealthBuilder: return viewMode_ == 0 && model.isOn(SheetFlag(command));
    case ViewCommand::ToggleLinkLoans: return model.isOn(OptionSlot::LinkedToHomeLoan);
    case ViewCommand::ToggleCapitaliseExpenses: return model.isOn(OptionSlot::ExpensesAddedToLoan);
    case ViewCommand::ToggleCapitaliseInterest: return model.isOn(OptionSlot::InterestCapitalised);
    case ViewCommand::ToggleCreditLine: return model.isOn(CreditLineOptionOf(doc_.shownSheet()));
    default: return false;
  }
}

void SheetView::Execute(ViewCommand command) {
  switch (command) {
    case ViewCommand::Copy:  // the window takes CopyText()
    case ViewCommand::Zoom:  // the window asks for the percentage and calls SetZoom
      return;
    default: break;
  }
  if (!CommitBeforeAction()) return;
  switch (command) {
    case ViewCommand::PreviousYear:
    case ViewCommand::NextYear:
    case ViewCommand::PreviousFiveYears:
    case ViewCommand::NextFiveYears: StepYears(command); break;
    case ViewCommand::SheetInvestment:
    case ViewCommand::SheetHomeLoan:
    case ViewCommand::SheetLinked:
    case ViewCommand::SheetWealthBuilder: ChooseSheet(command); break;
    case ViewCommand::ToggleLinkLoans:
    case ViewCommand::ToggleCapitaliseExpenses:
    case ViewCommand::ToggleCapitaliseInterest:
    case ViewCommand::ToggleCreditLine: Toggle(command); break;
    case ViewCommand::Copy:
    case ViewCommand::Zoom: break;
  }
}

void SheetView::StepYears(ViewCommand command) {
  // The step is an undo step even when the columns cannot move.
  doc_.TakeSnapshot();
  AnalysisModel& model = doc_.model();
  std::array<int, kValueColumns> years{};
  for (int c = kFirstYearColumn; c <= kRightMostColumn; ++c) {
    const int y = model.columnYears[static_cast<std::size_t>(c)];
    years[static_cast<std::size_t>(c)] = y >= 0 && y <= kLastYear ? y : 0;
  }
  // The right-most column always shows a year: an empty one stands for the horizon.
  const int horizonBefore = years[kRightMostColumn] >= 1 ? years[kRightMostColumn] : model.horizon();
  years[kRightMostColumn] = horizonBefore;
  int& first = years[kFirstYearColumn];
  int& last = years[kRightMostColumn];

  switch (command) {
    case ViewCommand::PreviousYear:
      if (first == 1) break;
      for (int c = kRightMostColumn; c > kFirstYearColumn; --c)
        years[static_cast<std::size_t>(c)] = years[static_cast<std::size_t>(c - 1)];
      first = first < 3 ? 1 : first - 1;
      // A column that was empty cannot become the right-most one: that keeps its year.
      if (last < 1) last = horizonBefore;
      break;
    case ViewCommand::NextYear:
      if (last == kLastYear) break;
      for (int c = kFirstYearColumn; c < kRightMostColumn; ++c)
        years[static_cast<std::size_t>(c)] = years[static_cast<std::size_t>(c + 1)];
      last = std::min(last + 1, kLastYear);
      break;
    case ViewCommand::PreviousFiveYears: {
      if (first == 1) break;
      const int start = first < 7 ? 1 : first - 5;
      for (int c = kFirstYearColumn; c <= kRightMostColumn; ++c)
        years[static_cast<std::size_t>(c)] = start + (c - kFirstYearColumn);
      break;
    }
    case ViewCommand::NextFiveYears: {
      if (last == kLastYear) break;
      const int start = last >= kLastFiveYearStart - 1 ? kLastFiveYearStart : last + 1;
      for (int c = kFirstYearColumn; c <= kRightMostColumn; ++c)
        years[static_cast<std::size_t>(c)] = start + (c - kFirstYearColumn);
      break;
    }
    default: break;
  }
  for (int c = kFirstYearColumn; c <= kRightMostColumn; ++c)
    model.columnYears[static_cast<std::size_t>(c)] = static_cast<int16_t>(years[static_cast<std::size_t>(c)]);
  model.horizonYear = static_cast<int16_t>(last);
  RecalculateAndShow(model, doc_.MakeContext(Interactive::Yes));
  AfterModelChange();
}

void SheetView::ChooseSheet(ViewCommand command) {
  AnalysisModel& model = doc_.model();
  // Choosing the sheet already shown goes back to the Investment Analysis sheet.
  if (SheetOfCommand(command) == doc_.shownSheet()) command = ViewCommand::SheetInvestment;
  // The Home Loan Analysis sheet only changes what is shown; it takes no undo step.
  if (command != ViewCommand::SheetHomeLoan) doc_.TakeSnapshot();
  SelectSheetFlag(model, SheetFlag(command));
  viewMode_ = 0;
  Rebuild();
  RecalculateAndShow(model, doc_.MakeContext(Interactive::Yes));
  AfterModelChange();
}

void SheetView::Toggle(ViewCommand command) {
  doc_.TakeSnapshot();
  AnalysisModel& model = doc_.model();
  switch (command) {
    case ViewCommand::ToggleLinkLoans:
      Invert(model, OptionSlot::LinkedToHomeLoan);
      viewMode_ = 0;
      break;
    case ViewCommand::ToggleCapitaliseExpenses:
      Invert(model, OptionSlot::ExpensesAddedToLoan);
      break;
    case ViewCommand::ToggleCapitaliseInterest: {
      // The view remembers the periods it replaced, so that switching back off in
      // the same session restores them rather than a principal-and-interest loan.
      const bool on = !model.isOn(OptionSlot::InterestCapitalised);
      if (on) {
        savedCapitalisePhases_ = model.loanPeriods;
        capitalisePhasesSaved_ = true;
      }
      CapitaliseInvestmentInterest(model, on, !on && capitalisePhasesSaved_ ? &savedCapitalisePhases_ : nullptr);
      if (!on) capitalisePhasesSaved_ = false;
      break;
    }
    case ViewCommand::ToggleCreditLine: {
      const ShownSheet sheet = doc_.shownSheet();
      const OptionSlot option = CreditLineOptionOf(sheet);
      Invert(model, option);
      if (sheet == ShownSheet::HomeLoan || sheet == ShownSheet::WealthBuilder) break;
      const bool on = model.isOn(option);
      if (sheet == ShownSheet::Linked) {
        // On the linked-loan sheet the credit line is both the investment loans' and
        // the home loan's.
        model.option(OptionSlot::InvestmentCreditLine) = on ? 1 : 0;
        model.option(OptionSlot::CreditLine) = on ? 1 : 0;
      }
      if (on) {
        savedCreditLinePhases_ = model.loanPeriods;
        creditLinePhasesSaved_ = true;
        model.loanPeriods = CreditLinePhases(model);
      } else {
        if (creditLinePhasesSaved_) {
          model.loanPeriods = savedCreditLinePhases_;
        } else {
          ReplacePhaseByPrincipal(model.loanPeriods, LoanPeriod::CreditLineFrom, LoanPeriod::CreditLineTo);
        }
        creditLinePhasesSaved_ = false;
      }
      break;
    }
    default: break;
  }
  RecalculateAndShow(model, doc_.MakeContext(Interactive::Yes));
  AfterModelChange();
}

}  // namespace vrx
