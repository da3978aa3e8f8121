/*
 * Defines the fixed layouts of the four sheets and of the property-details panel as compile-time
 * tables. Each row names its sheet row, label, label font, whether it has a row button, and a cell
 * layout for column 0 and one for the year columns, with an optional extra cell on one row. A cell
 * layout holds a format code, an input or output role, a font, the model figure it shows and when
 * it is shown. The Investment and Linked helpers fill in a figure from the investment table
 * wherever a visible cell gives none. LayoutOf and PanelPairs are the only ways out of this file,
 * and both hand back references or spans into these constants.
 */
#include "sheet/sheet_layouts.h"

#include <array>

namespace vrx::sheet_layout {
namespace {

// Short names that keep each table entry to one or two lines; In marks a cell the user can change,
// Out a computed one.
constexpr CellRole In = CellRole::Input;
constexpr CellRole Out = CellRole::Output;
constexpr int kNormal = 0;
constexpr int kBold = 1;
constexpr bool kButton = true;
constexpr bool kNoButton = false;
constexpr FigureYear kStart = FigureYear::Start;
constexpr FigureYear kBefore = FigureYear::BeforeColumn;

// A term in years with one decimal ("12.5yr"), and a percentage with two decimals
// that would take thousands separators on whole numbers (the decimals win, so the
// separator never shows).
constexpr std::string_view kYearsOneDecimal = "0.0yr";
constexpr std::string_view kPercentTwoDecimals = ",0.00%";

// The rental expenses of the Wealth Builder projection.

// One value cell of the tables: format code, role, font and figure.
constexpr CellLayout Cell(std::string_view code, CellRole role, int font = kNormal, FigureSource source = {},
                          CellShown shown = CellShown::Always) {
  // Without a source argument the cell gets a default FigureSource; Investment and Linked replace
  // it only where its table is None. Font defaults to normal and visibility to Always, so most
  // entries need only a code and a role.
  return CellLayout{code, role, font, source, shown};
}
// The cell used wherever a column shows nothing: an empty format code, output role and no figure.
// Investment and Linked leave a cell alone when hidden() is true, so this one never receives a
// default source.
constexpr CellLayout kHidden = Cell("", Out);

constexpr RowLayout Row(int row, std::string_view label, int labelFont, bool button, CellLayout start, CellLayout years,
                        std::optional<CellLayout> lastYear = std::nullopt,
                        LabelText labelText = LabelText::Fixed) {
  // lastYear is a separate layout for one column. Only the Equity row sets it, with a bold format.
  // labelText stays Fixed except on Wealth Builder row 19, whose label is LenderRatioName and
  // whose fixed text is only blank spaces.
  return RowLayout{row, label, labelFont, button, start, years, lastYear, labelText};
}

// Investment Analysis: row r shows InvestmentTable[r] of the column's year.
constexpr auto Investment(InvRow row, std::string_view label, int labelFont, bool button, CellLayout start,
                          CellLayout years, std::optional<CellLayout> lastYear = std::nullopt) {
  // The figure defaults to the row's own InvestmentTable entry. Cells that already name a source
  // keep it, such as Capital growth rate, whose year cells read GrowthOrCapRate(), and so do
  // hidden cells. For example, the End of year row passes two cells without sources, and both end
  // up reading Inv(InvRow::EndOfYear).
  if (start.source.table == FigureTable::None && !start.hidden()) start.source = Inv(row);
  if (years.source.table == FigureTable::None && !years.hidden()) years.source = Inv(row);
  // Unlike the two lines above, this one does not check hidden(), so a hidden last-year cell would
  // still be given a source.
  if (lastYear && lastYear->source.table == FigureTable::None) lastYear->source = Inv(row);
  // The sheet row number is the value of the InvRow enumerator, so an enumerator's value decides
  // where its row appears.
  return Row(static_cast<int>(row), label, labelFont, button, start, years, lastYear);
}

// One entry per InvRow. Cash deductions and Non-cash deductions are heading rows: both cells are
// hidden and there is no button. Rate of return shows a figure only in column 0, and Total
// deductions only in the year columns. Holding costs goes through Row rather than Investment, so
// no default is applied: column 0 keeps the scalar holding-costs total and the year columns stay
// hidden.
constexpr std::array kInvestmentRows{
    Investment(InvRow::EndOfYear, "End of year", kBold, kButton, Cell("0", In), Cell("0y", In)),
    Investment(InvRow::PropertyValue, " Property value", kNormal, kButton, Cell("$,0m", In), Cell(",0m", In)),
    Investment(InvRow::PurchaseCosts, " Purchase costs", kNormal, kButton, Cell("$,0m", Out), Cell("#,m", Out)),
    Investment(InvRow::Investments, " Investments", kNormal, kButton, Cell("$,0m", In), Cell("#,m", Out)),
    Investment(InvRow::LoanAmount, " Loan amount", kNormal, kButton, Cell("$,0m", Out), Cell("#,m", Out)),
    Investment(InvRow::Equity, " Equity", kNormal, kButton, Cell("$,0m", Out), Cell("#,m", Out),
               Cell(",0m", Out, kBold)),
    Investment(InvRow::CapitalGrowth, " Capital growth rate", kNormal, kButton, Cell("0.00%", In),
               Cell("0.00%", In, kNormal, GrowthOrCapRate())),
    Investment(InvRow::Cpi, " Inflation rate (CPI)", kNormal, kButton, Cell("0.00%", In), Cell("0.00%", In)),
    Investment(InvRow::GrossRent, "Gross rent /wk /yr", kBold, kButton, Cell("$,0m", In), Cell(",0m", In)),
    Investment(InvRow::CashDeductions, "Cash deductions", kBold, kNoButton, kHidden, kHidden),
    Investment(InvRow::LoanInterest, " Loan interest", kNormal, kButton, Cell("#.00%", In), Cell("#,m", Out)),
    Investment(InvRow::RentalExpenses, " Rental expenses", kNormal, kButton, Cell("0.00%", Out), Cell(",0m", Out)),
    Investment(InvRow::PreTaxCashFlow, "Pre-tax cash flow", kBold, kButton, Cell("$,0m", Out), Cell(",0m", Out)),
    Investment(InvRow::NonCashDeductions, "Non-cash deductions", kBold, kNoButton, kHidden, kHidden),
    Investment(InvRow::BuildingWriteOff, " Deprec.of building", kNormal, kButton, Cell("0.00%", In), Cell("#,m", Out)),
    Investment(InvRow::FittingsDepreciation, " Deprec.of chattels", kNormal, kButton, Cell("$,0m", Out), Cell(",0m", In)),
    Investment(InvRow::LoanCosts, " Loan costs", kNormal, kButton, Cell("$,0m", Out), Cell("#,m", Out)),
    Investment(InvRow::TotalDeductions, "Total deductions", kBold, kButton, kHidden, Cell(",0m", Out)),
    Investment(InvRow::TaxCredit, "Tax credit", kBold, kButton, Cell("0.00%", Out), Cell(",0m", Out)),
    Investment(InvRow::AfterTaxCashFlow, "After-tax cash flow", kBold, kButton, Cell("$,0m", Out), Cell(",0m", Out)),
    Investment(InvRow::RateOfReturn, "Rate of return (IRR)", kBold, kButton, Cell("0.00%", Out, kBold), kHidden),
    // The label and the formats of the bottom line follow the settings; these are
    // the bottom line of a new installation's settings.
    Investment(InvRow::PreTaxEquivalent, "Pre-tax equivalent", kNormal, kButton, Cell("0.00%", Out), Cell(",0m(", Out, kBold)),
    // The holding costs are a hidden row: its dialog reads the total of the costs.
    Row(static_cast<int>(InvRow::HoldingCosts), " Holding costs", kNormal, kButton,
              Cell("", Out, kNormal, Scalar(ScalarSlot::HoldingCostsTotal)), kHidden),
};

// The Home Loan rows call Row directly, so every visible cell names its own figure. Column 0 often
// holds a setting and the year columns a yearly projection. For instance, row 9 shows the monthly
// regular repayment (format "0.00,m") in column 0 and the yearly total from the projection after
// it. Rows 8 and 13 are headings with both cells hidden. Row 21 mixes a term in years in column 0
// with the net cost in the year columns.
constexpr std::array kHomeLoanRows{
    Row(2, "End of year", kBold, kButton, Cell("0", In, kNormal, Inv(InvRow::EndOfYear)),
              Cell("0y", In, kNormal, Inv(InvRow::EndOfYear))),
    Row(3, "Home value", kBold, kButton, Cell("$,0m", In, kNormal, Proj(ProjRow::HomeValue)),
              Cell(",0m", In, kNormal, Proj(ProjRow::HomeValue))),
    Row(4, "Capital growth rate", kNormal, kButton, Cell("0.00%", In, kNormal, Proj(ProjRow::HomeGrowth)),
              Cell("0.00%", In, kNormal, Proj(ProjRow::HomeGrowth))),
    Row(5, "Home equity", kNormal, kButton, Cell("$,0m", Out, kNormal, Proj(ProjRow::HomeEquity)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::HomeEquity))),
    Row(6, "Amount owing", kNormal, kButton, Cell("$,0m", Out, kNormal, HomeLoan(HomeLoanSlot::TotalOwing)),
              kHidden),
    Row(7, "Refinance costs", kNormal, kButton,
              Cell("$,0m", Out, kNormal, HomeLoan(HomeLoanSlot::RefinanceCosts)), kHidden),
    Row(8, "Repayments", kBold, kButton, kHidden, kHidden),
    Row(9, "  Regular (mth/yr)", kNormal, kButton,
              Cell("0.00,m", In, kNormal, HomeLoan(HomeLoanSlot::RegularRepayment)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::RegularRepayments))),
    Row(10, "  Extra (mth/yr)", kNormal, kButton, Cell("0.00,m", In, kNormal, HomeLoan(HomeLoanSlot::ExtraRepayment)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::ExtraRepayments))),
    Row(11, "  Irregular", kNormal, kNoButton, kHidden,
              Cell(",0m", In, kNormal, Proj(ProjRow::IrregularRepayments))),
    Row(12, "  Total repayments", kNormal, kNoButton, kHidden,
              Cell(",0m", Out, kNormal, Proj(ProjRow::HomeLoanRepayments))),
    Row(13, "Redraws", kBold, kNoButton, kHidden, kHidden),
    Row(14, "  Regular (mth/yr)", kNormal, kNoButton,
              Cell("0.00,m", In, kNormal, HomeLoan(HomeLoanSlot::RegularRedraw)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::RegularRedraws))),
    Row(15, "  Irregular", kNormal, kNoButton, kHidden, Cell(",0m", In, kNormal, Proj(ProjRow::IrregularRedraws))),
    Row(16, "  Total redraws", kNormal, kNoButton, kHidden,
              Cell(",0m", Out, kNormal, Proj(ProjRow::HomeLoanRedraws))),
    Row(17, "Interest rates", kNormal, kButton, Cell("0.00%", In, kNormal, Proj(ProjRow::HomeLoanRate)),
              Cell("0.00%", In, kNormal, Proj(ProjRow::HomeLoanRate))),
    Row(18, "Interest", kNormal, kNoButton, kHidden, Cell(",0m", Out, kNormal, Proj(ProjRow::HomeLoanInterest))),
    Row(19, "Loan balance", kBold, kButton, Cell("$,0m", Out, kNormal, Proj(ProjRow::HomeLoanBalance)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::HomeLoanBalance))),
    Row(20, "Loan value ratio", kNormal, kButton, Cell("0.00%", Out, kNormal, Scalar(ScalarSlot::HomeLvr)),
              kHidden),
    Row(21, "Term remaining", kBold, kNoButton,
              Cell(kYearsOneDecimal, Out, kBold, Scalar(ScalarSlot::HomeLoanTermLeft)),
              Cell(",0m", Out, kBold, Proj(ProjRow::HomeLoanNetCost))),
};

// Independent / Linked loans: rows show InvestmentTable[r] unless a source is given.
constexpr auto Linked(int row, std::string_view label, int labelFont, bool button, CellLayout start,
                      CellLayout years) {
  // The row number is cast to InvRow, so a Linked row with no source of its own shows the
  // InvestmentTable row whose enumerator has the same number. Row 10, Gross rent, thus reads
  // Inv(InvRow(10)). Renumbering either sheet changes which figure a default cell shows.
  const FigureSource own = Inv(static_cast<InvRow>(row));
  // The defaults are applied the same way as in Investment: hidden cells and cells that already
  // name a source are left as they are. This helper takes no last-year cell.
  if (start.source.table == FigureTable::None && !start.hidden()) start.source = own;
  if (years.source.table == FigureTable::None && !years.hidden()) years.source = own;
  return Row(row, label, labelFont, button, start, years);
}

// Rows 7, 8, 9, 11, 14, 15, 19, 22 and 23 name their own figures, mostly home-loan projections or
// scalars; the rest mirror the investment table. Row 14 shows the sum of regular and irregular
// redraws through ProjSum. Row 15's column 0 reads the home loan rate at the start (kStart) rather
// than the column's year.
constexpr std::array kLinkedRows{
    Linked(2, "End of year", kBold, kButton, Cell("0", In), Cell("0y", In)),
    Linked(3, "Investment property", kBold, kButton, Cell("$,0m", In), Cell(",0m", In)),
    Linked(4, " Purchase costs", kNormal, kButton, Cell("$,0m", Out), Cell("#,m", Out)),
    Linked(5, " Investments", kNormal, kButton, Cell("$,0m", In), Cell("#,m", Out)),
    Linked(6, " Investment loan", kNormal, kButton, Cell("$,0m", Out), Cell("#,m", Out)),
    Linked(7, " Inv. term & surplus", kNormal, kButton,
           Cell(kYearsOneDecimal, Out, kBold, Scalar(ScalarSlot::InvestmentTermLeft)),
           Cell("#,m", Out, kNormal, Proj(ProjRow::LinkedCashSurplus))),
    Linked(8, "Home value", kBold, kButton, Cell("$,0m", In, kNormal, Proj(ProjRow::HomeValue)),
           Cell(",0m", Out, kNormal, Proj(ProjRow::HomeValue))),
    Linked(9, " Refinance costs", kNormal, kButton, Cell("$,0m", Out, kNormal, HomeLoan(HomeLoanSlot::RefinanceCosts)),
           kHidden),
    Linked(10, "Gross rent /wk /yr", kNormal, kButton, Cell("$,0m", In), Cell(",0m", In)),
    Linked(11, " Total repayments", kNormal, kButton, kHidden,
           Cell(",0m", Out, kNormal, Proj(ProjRow::HomeLoanRepayments))),
    Linked(12, " Loan interest", kNormal, kButton, Cell("0.00%", In), Cell("#,m", Out)),
    Linked(13, " Rental expenses", kNormal, kButton, Cell("0.00%", Out), Cell(",0m", Out)),
    Linked(14, " Total redraws", kNormal, kButton, kHidden,
           Cell(",0m", Out, kNormal, ProjSum(ProjRow::RegularRedraws, ProjRow::IrregularRedraws))),
    Linked(15, " Loan interest", kNormal, kButton, Cell("0.00%", In, kNormal, Proj(ProjRow::HomeLoanRate, kStart)),
           Cell(",0m", Out, kNormal, Proj(ProjRow::HomeLoanInterest))),
    Linked(16, " Deprec.of building", kNormal, kButton, Cell("0.00%", In), Cell(",0m", Out)),
    Linked(17, " Deprec.of fittings", kNormal, kButton, Cell("$,0m", Out), Cell(",0m", In)),
    Linked(18, " Loan costs", kNormal, kButton, Cell("$,0m", Out), Cell("#,m", Out)),
    Linked(19, " Loan balance", kNormal, kButton, Cell("$,0m", Out, kNormal, Proj(ProjRow::HomeLoanBalance)),
           Cell(",0m", Out, kNormal, Proj(ProjRow::HomeLoanBalance))),
    Linked(20, " Tax credit", kNormal, kButton, kHidden, Cell(",0m", Out)),
    Linked(21, " After-tax cash flow", kNormal, kButton, Cell("$,0m", Out), Cell(",0m", Out)),
    Linked(22, " Total LVR", kNormal, kButton, Cell("0.00%", Out, kNormal, HomeLoan(HomeLoanSlot::TotalLvr)), kHidden),
    Linked(23, " Term remaining", kNormal, kButton,
           Cell(kYearsOneDecimal, Out, kBold, Scalar(ScalarSlot::HomeLoanTermLeft)),
           Cell("$,0m", Out, kBold, Proj(ProjRow::HomeLoanNetCost))),
};

// Wealth Builder: column 0 reads year 0 unless it has a source of its own; rows 3-5
// show the values at the start of the column's year.
constexpr std::array kWealthBuilderRows{
    Row(2, "Start of Year", kBold, kButton, Cell("0", In, kNormal, Inv(InvRow::EndOfYear, kStart)),
              Cell("0y", In, kNormal, Inv(InvRow::EndOfYear))),
    Row(3, "  Home value", kNormal, kButton, Cell("0.00%", In, kNormal, Proj(ProjRow::HomeGrowth, kStart)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::HomeValue, kBefore))),
    Row(4, "  Home loan balance", kNormal, kButton,
              Cell(kYearsOneDecimal, Out, kNormal, Scalar(ScalarSlot::WbHomeRepaidYears)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::HomeLoanBalance, kBefore))),
    Row(5, "  Inv. property value", kNormal, kButton, Cell("0.00%", In, kNormal, Inv(InvRow::CapitalGrowth, kStart)),
              Cell(",0m", Out, kNormal, Inv(InvRow::PropertyValue, kBefore))),
    Row(6, "  Total properties", kNormal, kButton, Cell("#,m", Out, kNormal, Proj(ProjRow::WbPropertiesHeld, kStart)),
              Cell(",0m", In, kNormal, Proj(ProjRow::WbPropertiesHeld))),
    Row(7, "  Total of all loans", kNormal, kButton,
              Cell(kYearsOneDecimal, Out, kNormal, Scalar(ScalarSlot::WbLastLoanRepaidYears), CellShown::WithLoanTermSetting),
              Cell(",0m", Out, kNormal, Proj(ProjRow::WbTotalLoans))),
    Row(8, "  Total of all values", kNormal, kButton, kHidden, Cell(",0m", Out, kNormal, Proj(ProjRow::WbTotalValue))),
    Row(9, "  Loan value ratio", kBold, kButton, kHidden, Cell("0%", Out, kBold, Proj(ProjRow::WbTotalLvr))),
    Row(10, "  Rental income", kNormal, kButton,
              Cell(kPercentTwoDecimals, In, kNormal, Proj(ProjRow::RentGrowth, kStart)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::WbRentalIncome))),
    Row(11, "  Other income (net)", kNormal, kButton,
              Cell(kPercentTwoDecimals, In, kNormal, Proj(ProjRow::IncomeGrowth, kStart)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::WbOtherNetIncome))),
    Row(12, "  Total income", kNormal, kNoButton, kHidden, Cell(",0m", Out, kNormal, Proj(ProjRow::WbTotalIncome))),
    Row(13, "  Rental expenses", kNormal, kButton,
              Cell(kPercentTwoDecimals, In, kNormal, Proj(ProjRow::RentalExpenseInflation, kStart)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::WbRentalExpenses))),
    Row(14, "  Living expenses", kNormal, kButton,
              Cell(kPercentTwoDecimals, In, kNormal, Proj(ProjRow::LivingExpenseInflation, kStart)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::LivingExpenses))),
    Row(15, "  Tax payments", kNormal, kButton, kHidden, Cell(",0m", Out, kNormal, Proj(ProjRow::WbTaxPayments))),
    Row(16, "  Loan payments", kNormal, kButton, kHidden, Cell(",0m", Out, kNormal, Proj(ProjRow::WbLoanPayments))),
    Row(17, "  Total expenditure", kNormal, kNoButton, kHidden,
              Cell(",0m", Out, kNormal, Proj(ProjRow::WbTotalExpenditure))),
    Row(18, "  Cash savings", kBold, kButton, Cell("$,0m", In, kNormal, Proj(ProjRow::WbCashSavings, kStart)),
              Cell(",0m", Out, kBold, Proj(ProjRow::WbCashSavings))),
    Row(19, "  ", kBold, kButton, kHidden, Cell("0%", Out, kBold, Proj(ProjRow::WbLenderRatio)), std::nullopt,
              LabelText::LenderRatioName),
    Row(20, "  Investment cash flow", kNormal, kButton,
              Cell(",0m", Out, kNormal, Proj(ProjRow::WbAfterTaxCashFlow, kStart)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::WbAfterTaxCashFlow))),
    Row(21, "  Total value (end of yr)", kNormal, kButton,
              Cell("$,0m", Out, kNormal, Proj(ProjRow::WbTotalValueAtEnd, kStart)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::WbTotalValueAtEnd))),
    Row(22, "  Total loans (end of yr)", kNormal, kButton,
              Cell("$,0m", Out, kNormal, Proj(ProjRow::WbTotalLoansAtEnd, kStart)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::WbTotalLoansAtEnd))),
    Row(23, "  Net worth", kBold, kButton, Cell("$,0m", Out, kBold, Proj(ProjRow::WbNetWorth, kStart)),
              Cell(",0m", Out, kBold, Proj(ProjRow::WbNetWorth))),
    Row(24, "  Investment equity", kNormal, kButton,
              Cell(kPercentTwoDecimals, Out, kNormal, Proj(ProjRow::WbInvestmentEquity, kStart)),
              Cell(",0m", Out, kNormal, Proj(ProjRow::WbInvestmentEquity))),
};

// Each layout pairs its row table with a caption string. Only the Home Loan and Linked sheets
// carry a non-empty one; the other two pass "".
constexpr SheetLayout kInvestment{kInvestmentRows, ""};
constexpr SheetLayout kHomeLoan{kHomeLoanRows, " Your net cost per year "};
constexpr SheetLayout kLinked{kLinkedRows, " Your total net cost per year "};
constexpr SheetLayout kWealthBuilder{kWealthBuilderRows, ""};

// There are ten pairs, matching kPanelPairs. By the panel numbering, pair k fills caption cell 2k
// and figure cell 2k + 1, so Net yield (k = 7) lands in cells 14 and 15. Each pair carries two
// caption texts, which differ only for the last two entries (for example "Cash positive: " and
// "Cash positive by: "). Format "a" is used for the two text figures, address and description, and
// "0y" for the year in which the property turns cash positive.
constexpr std::array kPanel{
    PanelPair{"Address:", "Address:", "a", PanelFigure::Address},
    PanelPair{"Description:", "Description:", "a", PanelFigure::Description},
    PanelPair{"Property cost:", "Property cost:", "$,0m", PanelFigure::PropertyCost},
    PanelPair{"Total cost: ", "Total cost: ", "$,0m", PanelFigure::TotalCost},
    PanelPair{"Gross rent (yr 1):", "Gross rent (yr 1):", "$,0m", PanelFigure::GrossRentYear1},
    PanelPair{"Gross yield (yr 1):", "Gross yield (yr 1):", "0.00%", PanelFigure::GrossYield},
    PanelPair{"Net rent (yr 1):", "Net rent (yr 1):", "$,0m", PanelFigure::NetRentYear1},
    PanelPair{"Net yield (yr 1): ", "Net yield (yr 1): ", "0.00%", PanelFigure::NetYield},
    PanelPair{"Cash neutral invest.:", "Cash neutral investment:", "$,0m", PanelFigure::CashNeutralOutlay},
    PanelPair{"Cash positive: ", "Cash positive by: ", "0y", PanelFigure::CashPositiveYear},
};

}  // namespace

// Returns a reference to a namespace-scope constant, so it stays valid for the whole run.
const SheetLayout& LayoutOf(ShownSheet sheet) {
  switch (sheet) {
    case ShownSheet::HomeLoan: return kHomeLoan;
    case ShownSheet::Linked: return kLinked;
    case ShownSheet::WealthBuilder: return kWealthBuilder;
    // Investment breaks out of the switch so that it shares the final return with any value
    // outside the named enumerators; both get the Investment layout.
    case ShownSheet::Investment: break;
  }
  return kInvestment;
}

// The span views the constant array directly: ten entries that live for the whole run, with
// nothing copied.
std::span<const PanelPair> PanelPairs() { return kPanel; }

}  // namespace vrx::sheet_layout
