#pragma once
// The four sheets of the spreadsheet window as data: for each sheet the row labels,
// the headings, the format and input status of every value cell and the model figure
// each one shows; the dynamic labels and the loan descriptions; the refresh of the
// figures after a recalculation, and the sheet as clipboard text. Nothing here writes
// into the model.

#include <array>
#include <string>
#include <string_view>

#include "document/document.h"
#include "input/cell.h"
#include "model/model.h"
#include "model/settings.h"

namespace vrx {

inline constexpr int kLabelCells = 30;
inline constexpr int kValueCells = 150;
inline constexpr int kPanelCells = 22;
// One value column for each of the model's column years.
inline constexpr int kValueColumns = kColumnYearCount;
inline constexpr int kFirstSheetRow = 2;
inline constexpr int kLastSheetRow = 24;

// Label cells with a role of their own beside the row labels 2-24.
inline constexpr int kProjectionTitleCell = 0;
inline constexpr int kSheetTitleCell = 1;
inline constexpr int kCashCaptionCell = 25;
inline constexpr int kInputCaptionCell = 26;
inline constexpr int kDateCell = 27;
inline constexpr int kLegendCell = 29;

// The property-details panel: ten caption/figure pairs (caption 2k, figure 2k + 1),
// then the cell that shows the property picture and the frame around the panel.
inline constexpr int kPanelPairs = 10;
inline constexpr int kPanelPictureCell = 20;
inline constexpr int kPanelFrameCell = 21;

// The text colour a cleared cell starts with; the figures then take the colours of
// the preferences when the sheet is built.
inline constexpr Rgb kComputedColour = kBlack;

// Texts of the fixed label cells.
inline constexpr std::string_view kInputCaption = " Input ";
inline constexpr std::string_view kLegendText = "[Figures in this colour can be changed]";

/// The caption of the yearly cash summary for a "CostPerWeek" choice (0-4, with
/// its spaces as the sheet shows it); any other value gives the caption of 0.
std::string_view CashSummaryCaption(int costPerWeek);
/// The bottom line's label for a "BottomLineOpt" choice (0-4); any other value gives
/// the label of 0.
std::string_view BottomLineLabel(int bottomLineOpt);

/// The value cell of sheet row `row` (1-24) and display column `column` (0-5).
constexpr int ValueCellIndex(int row, int column) { return kValueColumns * row + column; }
constexpr int RowOfCell(int index) { return index / kValueColumns; }
constexpr int ColumnOfCell(int index) { return index % kValueColumns; }

/// The cells of the shown sheet; the view owns one and every sheet reuses it.
struct SheetCells {
  ShownSheet sheet = ShownSheet::Investment;
  std::array<CCell, kLabelCells> labels{};
  std::array<CCell, kValueCells> values{};
  std::array<CCell, kPanelCells> panel{};
};

/// What filling a sheet reads beside the model.
struct SheetSource {
  const AnalysisModel& model;
  const AppSettings& settings;
  bool hasPicture = false;       // the property-details panel leaves room for the picture
  CalendarDate today{};          // label cell 27
};

/// The sheet shown for the model's sheet flags (Investment Analysis when none is set).
ShownSheet SheetOfModel(const AnalysisModel& model);

/// Lays out the sheet chosen by the model's sheet flags: every label, format, font,
/// input flag and row button, the panel on the Investment Analysis sheet only, the
/// date, then the input links and colours. Follow with RefreshSheet for the figures.
void BuildSheet(SheetCells& cells, const SheetSource& source);

/// The dynamic labels, then the text of every visible value cell of rows 2-24.
void RefreshSheet(SheetCells& cells, const SheetSource& source);
void FillDynamicLabels(SheetCells& cells, const SheetSource& source);
void FillValueCell(SheetCells& cells, const SheetSource& source, int row, int column);

/// The figure a value cell shows (before formatting), or NoValue for a cell without
/// a source. The year is the column's year, ColumnYears[column].
double ValueCellSource(const SheetSource& source, ShownSheet sheet, int row, int column);

/// The phase text of loan A or B from its loan period settings: "I/O Yrs 1-5 P&I Yrs 6-25".
std::string LoanPhaseText(const AnalysisModel& model, InvestmentLoan loan);

/// The two loan descriptions of the sheet and the reports: a short one and one with
/// amounts and rates. With no loan: "" and "No loan".
struct LoanDescriptions {
  std::string brief;
  std::string detailed;
};
LoanDescriptions DescribeLoans(const AnalysisModel& model);

/// The sheet as the clipboard receives it: one line per visible label cell 1-24, the
/// label, then a tab and the text of each of the row's six value cells (empty for a
/// hidden one), each line ended by CR LF. UTF-8.
std::string SheetCopyText(const SheetCells& cells);

/// The same lines aligned in columns for a terminal (LF line ends, figures
/// right-aligned under each other).
std::string SheetTerminalText(const SheetCells& cells);

/// A date as the sheet shows it: "13-Dec-2026" (English month names, whatever the
/// locale).
std::string FormatSheetDate(const CalendarDate& date);

/// The short type of loan A or B by the phase that starts in year 1: "P&I", "I/O",
/// "c", "CL", or "" when none starts then.
std::string_view LoanTypeText(const AnalysisModel& model, InvestmentLoan loan);

}  // namespace vrx
