#pragma once
// The four sheet layouts as tables: one entry per sheet row with its label, its label
// style and, for the purchase column and the year columns, the number format, the
// input status, the font and the model figure the cell shows. The sheet code walks
// these tables; nothing here is code per row.

#include <optional>
#include <span>
#include <string_view>

#include "document/document.h"
#include "input/cell.h"
#include "model/model.h"

namespace vrx::sheet_layout {

/// Where a value cell's figure lives.
enum class FigureTable : unsigned char {
  None,
  Investment,  // InvestmentTable[index][year]
  Projection,  // ProjectionTable[index][year] (+ ProjectionTable[addedIndex][year])
  Scalar,      // ModelScalars[index]
  HomeLoan,    // HomeLoanRecord[index]
  // The capital growth rate of the year, or the capitalisation rate of the year when
  // the value follows the capitalisation rate.
  GrowthOrCapRate,
};

/// Which year of a table row a cell reads.
enum class FigureYear : unsigned char {
  OfColumn,      // the column's year, ColumnYears[column]
  BeforeColumn,  // the year before it: the value at the start of the column's year
  Start,         // year 0, whatever the column shows
};

struct FigureSource {
  FigureTable table = FigureTable::None;
  int index = 0;
  FigureYear year = FigureYear::OfColumn;
  int addedIndex = -1;  // a second projection row added to the first, or -1
};

constexpr FigureSource Inv(InvRow row, FigureYear year = FigureYear::OfColumn) {
  return {FigureTable::Investment, static_cast<int>(row), year, -1};
}
constexpr FigureSource Proj(ProjRow row, FigureYear year = FigureYear::OfColumn) {
  return {FigureTable::Projection, static_cast<int>(row), year, -1};
}
constexpr FigureSource ProjSum(ProjRow row, ProjRow added) {
  return {FigureTable::Projection, static_cast<int>(row), FigureYear::OfColumn, static_cast<int>(added)};
}
constexpr FigureSource Scalar(ScalarSlot slot) {
  return {FigureTable::Scalar, static_cast<int>(slot), FigureYear::OfColumn, -1};
}
constexpr FigureSource HomeLoan(HomeLoanSlot slot) {
  return {FigureTable::HomeLoan, static_cast<int>(slot), FigureYear::OfColumn, -1};
}
constexpr FigureSource GrowthOrCapRate() { return {FigureTable::GrowthOrCapRate, 0, FigureYear::OfColumn, -1}; }

/// When a cell is shown beside its format.
enum class CellShown : unsigned char { Always, WithLoanTermSetting };

/// One value cell of a row: its format code (empty: the cell is hidden), its role,
/// its font and its figure.
struct CellLayout {
  std::string_view code;
  CellRole role = CellRole::Output;
  int font = 0;
  FigureSource source;
  CellShown shown = CellShown::Always;
  constexpr bool hidden() const { return code.empty(); }
};

/// Where a row label's text comes from.
enum class LabelText : unsigned char { Fixed, LenderRatioName };

struct RowLayout {
  int row = 0;
  std::string_view label;
  int labelFont = 0;       // 1 = bold
  bool rowButton = false;  // the label opens the row's dialog
  CellLayout start;        // column 0
  CellLayout years;        // columns 1-5
  std::optional<CellLayout> lastYear;  // column 5 when it differs from columns 1-4
  LabelText labelText = LabelText::Fixed;  // LenderRatioName: label + ItemNames[124]
};

struct SheetLayout {
  std::span<const RowLayout> rows;
  // The fixed caption of the cash summary (label cell 25); empty when the sheet has
  // none or when it is made from the options and settings.
  std::string_view cashCaption;
};

const SheetLayout& LayoutOf(ShownSheet sheet);

/// The cell layout of `column` (0-5) of a row.
constexpr const CellLayout& CellOf(const RowLayout& row, int column) {
  if (column == 0) return row.start;
  if (column == 5 && row.lastYear) return *row.lastYear;
  return row.years;
}

// The property-details panel of the Investment Analysis: ten caption/figure pairs.
enum class PanelFigure : unsigned char {
  Address,
  Description,
  PropertyCost,  // price + renovations
  TotalCost,
  GrossRentYear1,
  GrossYield,
  NetRentYear1,  // year-1 rent less year-1 rental expenses
  NetYield,
  CashNeutralOutlay,
  CashPositiveYear,
};

struct PanelPair {
  std::string_view caption;
  std::string_view captionWithoutPicture;  // the wider caption when no picture is shown
  std::string_view code;                   // "a": a text figure
  PanelFigure figure;
};

std::span<const PanelPair> PanelPairs();

}  // namespace vrx::sheet_layout
