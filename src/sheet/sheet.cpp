/*
 * Turns an analysis model into the cell grid of the sheet it shows, and that grid back into text.
 * BuildSheet clears every label and value cell, then uses the sheet's layout table to set which
 * cells are shown, their formats, fonts and read-only state, plus the fixed captions and the
 * Investment Analysis panel. RefreshSheet then rewrites the labels that depend on the model's
 * options and every shown value cell's figure. It relies on BuildSheet having run for the same
 * layout, because value cells left hidden are skipped and cells.sheet comes from BuildSheet. Loan
 * period settings become short phase texts for the interest label and the loan descriptions. The
 * shown rows can be written out as tab-separated clipboard text or as padded terminal text.
 */
#include "sheet/sheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "input/number_format.h"
#include "rules/tax_scales.h"
#include "sheet/cells.h"
#include "sheet/sheet_layouts.h"

namespace vrx {
namespace {

using sheet_layout::CellLayout;
using sheet_layout::FigureSource;
using sheet_layout::FigureTable;
using sheet_layout::FigureYear;
using sheet_layout::RowLayout;

// The existing portfolio's value by year.

constexpr int kBoldFont = 1;
constexpr int kNormalFont = 0;

// ---------------------------------------------------------------------------
// Text building without printf: every piece is appended to a std::string, so a text
// of any length fits.

void AppendInt(std::string& out, long long value) {
  // A long long has at most 19 digits plus a sign, so 24 bytes always hold it and the result of
  // to_chars is not checked.
  std::array<char, 24> buf{};
  const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  out.append(buf.data(), result.ptr);
}

// A figure with a fixed number of decimals, as "%.*f" writes it in the "C" locale.
void AppendFixed(std::string& out, double value, int decimals) {
  // The largest double has 309 digits before the point.
  std::array<char, 400> buf{};
  const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
  // If the conversion fails, nothing is appended and the text goes on without the figure.
  if (result.ec == std::errc{}) out.append(buf.data(), result.ptr);
}

// Appends the year range with a leading space, e.g. from 2 to 5 gives " Yrs 2-5".
void AppendYears(std::string& out, int from, int to) {
  out += " Yrs ";
  AppendInt(out, from);
  out += '-';
  AppendInt(out, to);
}

// ---------------------------------------------------------------------------
// The loan period settings of one loan.

struct Phase {
  // A `from` of 0 means the loan has no such phase; years start at 1.
  int from = 0;
  int to = 0;
  bool present() const { return from > 0; }
  bool startsInYearOne() const { return from == 1; }
  bool wholeTerm() const { return from == 1 && to == kLastYear; }
};

// The four kinds of period one loan can have, each read from the model's loan period settings.
struct LoanPhases {
  Phase interestOnly;
  Phase principal;
  Phase capitalised;
  Phase creditLine;
  bool any() const {
    return interestOnly.present() || principal.present() || capitalised.present() || creditLine.present();
  }
};

// Reads the eight period settings of `loan` from model.loanPeriods, at the slots LoanPeriodIndex
// gives, as int year numbers.
LoanPhases PhasesOf(const AnalysisModel& model, InvestmentLoan loan) {
  auto at = [&](LoanPeriod period) {
    return static_cast<int>(model.loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, period))]);
  };
  return LoanPhases{{at(LoanPeriod::InterestOnlyFrom), at(LoanPeriod::InterestOnlyTo)},
                    {at(LoanPeriod::PrincipalFrom), at(LoanPeriod::PrincipalTo)},
                    {at(LoanPeriod::CapitalisedFrom), at(LoanPeriod::CapitalisedTo)},
                    {at(LoanPeriod::CreditLineFrom), at(LoanPeriod::CreditLineTo)}};
}

// Adds nothing for an absent phase; otherwise the name and its years, e.g. " P&I" from 6 to 10
// gives " P&I Yrs 6-10".
void AppendPhase(std::string& out, std::string_view name, const Phase& phase) {
  if (!phase.present()) return;
  out += name;
  AppendYears(out, phase.from, phase.to);
}

// Interest only shows its years only when it ends before the last year.
void AppendInterestOnly(std::string& out, const Phase& phase) {
  // An interest-only phase from 1 to kLastYear reads just " I/O"; one that ends in year 5 reads "
  // I/O Yrs 1-5".
  if (!phase.present()) return;
  out += " I/O";
  if (phase.to < kLastYear) AppendYears(out, phase.from, phase.to);
}

// The loan-type suffix of the interest row, from loan A's phases.
std::string InterestRowSuffix(const LoanPhases& a) {
  std::string s;
  auto add = [&](bool present, std::string_view name) {
    if (present) s += name;
  };
  if (a.principal.startsInYearOne()) return " (P&I)";
  if (a.capitalised.startsInYearOne()) {
    s = " (c";
    add(a.interestOnly.present(), ", I/O");
    add(a.principal.present(), ", P&I");
    add(a.creditLine.present(), ", CL");
  } else if (a.interestOnly.startsInYearOne()) {
    s = " (I/O";
    add(a.capitalised.present(), ", c");
    add(a.principal.present(), ", P&I");
    add(a.creditLine.present(), ", CL");
  } else if (a.creditLine.startsInYearOne()) {
    s = " (CL";
    add(a.interestOnly.present(), ", I/O");
    add(a.capitalised.present(), ", c");
    add(a.principal.present(), ", P&I");
  } else {
    return {};
  }
  s += ')';
  return s;
}

// ---------------------------------------------------------------------------
// Cells.

// Empties a cell for a new layout; the geometry the view gave it and its picture stay.
void ClearContent(CCell& cell) {
  // Every content field goes back to a hidden, read-only, computed-colour cell, so a cell the new
  // layout leaves out stays hidden. The neighbour indices reset to -1 until BuildSheet calls
  // LinkInputCells.
  cell.text.clear();
  cell.formatFlags = 0;
  cell.fontIndex = kNormalFont;
  cell.readOnly = true;
  cell.hidden = true;
  cell.textAlign = TextAlign::Left;
  cell.textColour = kComputedColour;
  cell.rowButton = false;
  cell.framed = false;
  cell.up = cell.down = cell.left = cell.right = -1;
  cell.pictureFramed = false;
  cell.value.reset();
}

// Shows the label with the given text and font; the other fields keep what ClearContent set.
void ShowLabel(CCell& cell, std::string_view text, int font) {
  cell.text = std::string(text);
  cell.fontIndex = font;
  cell.hidden = false;
}

void SetCellFormat(CCell& cell, std::string_view code, int font) {
  // The format code string (such as "$,0m" or "0.00%") becomes the cell's format flags for
  // SetValue.
  cell.formatFlags = ParseFormatCode(code);
  cell.fontIndex = font;
}

// The year-0 end-of-year figure is passed to SetValue with each figure shown.
double PurchaseYear(const AnalysisModel& model) { return model.inv(InvRow::EndOfYear, 0); }

// Linear search of the sheet's layout rows by sheet row number; nullptr when the layout has no row
// with that number.
const RowLayout* FindRow(ShownSheet sheet, int row) {
  for (const RowLayout& layout : sheet_layout::LayoutOf(sheet).rows)
    if (layout.row == row) return &layout;
  return nullptr;
}

double FigureOf(const AnalysisModel& model, const FigureSource& source, YearIndex columnYear) {
  // Picks the model year the figure comes from. BeforeColumn reads the year before the column's,
  // floored at 0, so column years 3 and 0 read years 2 and 0. Start always reads year 0.
  YearIndex year = columnYear;
  if (source.year == FigureYear::BeforeColumn) year = std::max(0, columnYear - 1);
  if (source.year == FigureYear::Start) year = 0;
  const auto y = static_cast<std::size_t>(year);
  const auto i = static_cast<std::size_t>(source.index);
  switch (source.table) {
    case FigureTable::None: return NoValue;
    case FigureTable::Investment: return model.investmentTable[i][y];
    // A projection figure can be the sum of two rows, e.g. a row at addedIndex added to the first.
    // It is NoValue if either is missing.
    case FigureTable::Projection: {
      const double first = model.projectionTable[i][y];
      if (source.addedIndex < 0) return first;
      const double added = model.projectionTable[static_cast<std::size_t>(source.addedIndex)][y];
      return hasValue(first) && hasValue(added) ? first + added : NoValue;
    }
    // Scalars and home loan figures have no year; every column shows the same value.
    case FigureTable::Scalar: return model.modelScalars[i];
    case FigureTable::HomeLoan: return model.homeLoanRecord[i];
    // The growth row shows the capitalisation rate instead while the property value is derived
    // from it.
    case FigureTable::GrowthOrCapRate:
      return model.isOn(OptionSlot::ValueFromCapRate) ? model.proj(ProjRow::CapitalisationRate, year)
                                                      : model.inv(InvRow::CapitalGrowth, year);
  }
  return NoValue;
}

// ---------------------------------------------------------------------------
// Titles and dynamic labels.

std::string_view SheetTitle(ShownSheet sheet, const AnalysisModel& model) {
  // The linked and Wealth Builder sheets name their option state in the title; any other sheet
  // value falls to the Investment Analysis title.
  switch (sheet) {
    case ShownSheet::HomeLoan: return "Home Loan Analysis";
    case ShownSheet::Linked: return model.isOn(OptionSlot::LinkedToHomeLoan) ? "Linked loans" : "Independent loans";
    case ShownSheet::WealthBuilder: return model.isOn(OptionSlot::WbCreditLine) ? "Wealth Builder (CL)" : "Wealth Builder";
    case ShownSheet::Investment: break;
  }
  return "Investment Analysis";
}

std::string ProjectionTitle(const AnalysisModel& model) {
  // Singular below 2 years: a horizon of 1 gives "Projections for 1 year", 10 gives "Projections
  // over 10 years".
  const int horizon = model.horizon();
  std::string title = horizon < 2 ? "Projections for " : "Projections over ";
  AppendInt(title, horizon);
  title += horizon < 2 ? " year" : " years";
  return title;
}

bool AnnualSurplusShown(const AnalysisModel& model) {
  // The annual surplus replaces the cash caption only when its option is on and the superannuation
  // tax scale set is chosen; either alone is not enough.
  return model.isOn(OptionSlot::AnnualSurplusDisplay) &&
         model.option(OptionSlot::TaxScaleSet) == kSuperannuationScaleSet;
}

std::string_view CashCaption(const AnalysisModel& model, const AppSettings& settings) {
  if (AnnualSurplusShown(model)) return CashSummaryCaption(static_cast<int>(BottomLine::AnnualSurplus));
  return CashSummaryCaption(settings.costPerWeek);
}

// Row 23 of the Investment Analysis: the bottom-line measure in column 0 and the
// yearly cash summary in columns 1-5.
void ApplyBottomLine(SheetCells& cells, const AnalysisModel& model, const AppSettings& settings) {
  // A bottom-line choice outside the known measures is treated as 0, the same fallback
  // BottomLineLabel uses, so the label and the format agree. Net present value is money ("$,0m");
  // every other measure is a percentage.
  constexpr int kNetPresentValue = static_cast<int>(BottomLineMeasure::NetPresentValue);
  constexpr int kMeasures = static_cast<int>(BottomLineMeasure::Count);
  const int choice = settings.bottomLineOpt >= 0 && settings.bottomLineOpt < kMeasures ? settings.bottomLineOpt : 0;
  const int row = static_cast<int>(InvRow::PreTaxEquivalent);
  cells.labels[static_cast<std::size_t>(row)].text = std::string(BottomLineLabel(choice));
  SetCellFormat(cells.values[ValueCellIndex(row, 0)], choice == kNetPresentValue ? "$,0m" : "0.00%", kNormalFont);
  // A cost per week (or an income per week) shows its sign as parentheses, in bold.
  const auto summary = static_cast<BottomLine>(settings.costPerWeek);
  // The annual surplus and the cash-flow summaries show signed figures in the normal font. The
  // cost or income per week shows them in parentheses in bold (",0m(").
  const bool signedFigures = AnnualSurplusShown(model) || summary == BottomLine::CashFlowPerWeek ||
                             summary == BottomLine::CashFlowPerMonth || summary == BottomLine::AnnualSurplus;
  for (int column = 1; column < kValueColumns; ++column) {
    SetCellFormat(cells.values[ValueCellIndex(row, column)], signedFigures ? ",0m" : ",0m(",
                  signedFigures ? kNormalFont : kBoldFont);
  }
}

std::string TaxCreditLabel(const AnalysisModel& model) {
  // The entity and ownership suffix appears only in tax mode. An ownership share above 99.99 reads
  // "(single)", below 0.01 "(partner)", anything between "(joint)". Super funds and companies are
  // named regardless of share. The "(d)" and "(N)" flags follow in that order.
  std::string label = "Tax credit";
  if (model.isOn(OptionSlot::TaxMode)) {
    const Entity entity = model.entity();
    const double share = model.scalar(ScalarSlot::OwnershipShare);
    if (entity == Entity::SuperFund) {
      label += " (super)";
    } else if (entity == Entity::Company) {
      label += " (company)";
    } else if (share > 99.99) {
      label += " (single)";
    } else if (share < 0.01) {
      label += " (partner)";
    } else {
      label += " (joint)";
    }
  }
  if (model.isOn(OptionSlot::TaxCreditsDecreaseLoan)) label += " (d)";
  if (model.isOn(OptionSlot::Nras)) label += " (N)";
  return label;
}

std::string RentalExpensesLabel(const AnalysisModel& model) {
  std::string label = " Rental expenses";
  if (model.isOn(OptionSlot::ExpensesAddedToLoan)) label += " (c)";
  if (model.isOn(OptionSlot::Nras)) label += " (N)";
  return label;
}

std::string GrossRentLabel(const AnalysisModel& model) {
  std::string label = "Gross rent";
  // The per-year option wins over per-month, and per-month over the yield, so "/week" shows only
  // when none of the three is on.
  if (model.isOn(OptionSlot::RentPerYear)) {
    label += " /year";
  } else if (model.isOn(OptionSlot::RentPerMonth)) {
    label += " /month";
  } else if (model.isOn(OptionSlot::RentPercentOfValue)) {
    label += " (yield)";
  } else {
    label += " /week";
  }
  if (model.isOn(OptionSlot::RentDecreasesLoan)) label += " (d)";
  if (model.isOn(OptionSlot::Nras)) label += " (N)";
  return label;
}

// The rent entered as a yield is a percentage; every other period is an amount.
std::string_view GrossRentStartCode(const AnalysisModel& model) {
  // Uses the same precedence as GrossRentLabel, so a yield format is used only when the label also
  // says "(yield)".
  const bool yield = !model.isOn(OptionSlot::RentPerYear) && !model.isOn(OptionSlot::RentPerMonth) &&
                     model.isOn(OptionSlot::RentPercentOfValue);
  return yield ? "0.00%" : "$,0m";
}

std::string InvestmentsLabel(const AnalysisModel& model) {
  // A loan linked to the home loan always reads "/payments". Otherwise a principal phase on either
  // loan reads "/principal" before a credit line is considered.
  const LoanPhases a = PhasesOf(model, InvestmentLoan::A);
  const LoanPhases b = PhasesOf(model, InvestmentLoan::B);
  std::string label = " Investments";
  if (model.isOn(OptionSlot::LinkedToHomeLoan)) {
    label += "/payments";
  } else if (a.principal.present() || b.principal.present()) {
    label += "/principal";
  } else if (a.creditLine.present() || b.creditLine.present()) {
    label += "/payments";
  }
  return label;
}

std::string InterestLabel(const AnalysisModel& model) {
  std::string label = " Interest";
  const double a = model.scalar(ScalarSlot::LoanAAmount);
  const double b = model.scalar(ScalarSlot::LoanBAmount);
  // With no loan amount, only the "(nd)" flag can be added. Two positive amounts read "split loan"
  // even when the split-rate option is on; a single amount takes the split-rate text or loan A's
  // phase suffix.
  if (a + b > 0.001) {
    if (a > 0 && b > 0) {
      label += " (split loan)";
    } else if (model.isOn(OptionSlot::SplitRate)) {
      label += " (split rate)";
    } else {
      label += InterestRowSuffix(PhasesOf(model, InvestmentLoan::A));
    }
  }
  // "(nd)" follows with no leading space whenever the year-0 non-deductible interest share is
  // above 0.001.
  if (model.proj(ProjRow::NonDeductibleInterestPct, 0) > 0.001) label += "(nd)";
  return label;
}

void SetLabel(SheetCells& cells, int index, std::string text) {
  cells.labels[static_cast<std::size_t>(index)].text = std::move(text);
}

// The panel's captions; the net-yield caption follows the capitalisation-rate option
// and the last two are wider when no picture takes their room.
void FillPanelCaptions(SheetCells& cells, const SheetSource& source) {
  // Panel cells alternate: caption at 2k, figure at 2k + 1, for pair k.
  const auto pairs = sheet_layout::PanelPairs();
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const sheet_layout::PanelPair& pair = pairs[k];
    std::string_view caption = source.hasPicture ? pair.caption : pair.captionWithoutPicture;
    if (pair.figure == sheet_layout::PanelFigure::NetYield && source.model.isOn(OptionSlot::ValueFromCapRate))
      caption = "Cap. rate (yr 1): ";
    cells.panel[2 * k].text = std::string(caption);
  }
}

double PanelFigureValue(const AnalysisModel& m, sheet_layout::PanelFigure figure) {
  using sheet_layout::PanelFigure;
  switch (figure) {
    case PanelFigure::Address:
    case PanelFigure::Description: return NoValue;
    case PanelFigure::PropertyCost: return m.scalar(ScalarSlot::PurchasePrice) + m.scalar(ScalarSlot::Renovations);
    case PanelFigure::TotalCost: return m.scalar(ScalarSlot::TotalCost);
    case PanelFigure::GrossRentYear1: return m.inv(InvRow::GrossRent, 1);
    case PanelFigure::GrossYield: return m.scalar(ScalarSlot::GrossYield);
    case PanelFigure::NetRentYear1: return m.inv(InvRow::GrossRent, 1) - m.inv(InvRow::RentalExpenses, 1);
    case PanelFigure::NetYield: return m.scalar(ScalarSlot::NetYield);
    case PanelFigure::CashNeutralOutlay: return m.scalar(ScalarSlot::CashNeutralOutlay);
    case PanelFigure::CashPositiveYear: return m.scalar(ScalarSlot::CashPositiveYear);
  }
  return NoValue;
}

void FillPanelFigures(SheetCells& cells, const SheetSource& source) {
  // Rewrites only the odd panel cells; the shown state and formats come from BuildPanel.
  const auto pairs = sheet_layout::PanelPairs();
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    CCell& cell = cells.panel[2 * k + 1];
    switch (pairs[k].figure) {
      case sheet_layout::PanelFigure::Address: cell.text = source.model.text(TextSlot::PropertyAddress); break;
      case sheet_layout::PanelFigure::Description: cell.text = source.model.text(TextSlot::PropertyDescription); break;
      default:
        SetValue(cell, PanelFigureValue(source.model, pairs[k].figure), source.settings, PurchaseYear(source.model));
        break;
    }
  }
}

void BuildPanel(SheetCells& cells, const SheetSource& source) {
  // Every panel cell is cleared first, so on any other sheet the whole panel stays hidden.
  for (CCell& cell : cells.panel) ClearContent(cell);
  if (cells.sheet != ShownSheet::Investment) return;
  const auto pairs = sheet_layout::PanelPairs();
  static_assert(kPanelPairs * 2 == kPanelPictureCell, "the picture follows the ten pairs");
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    CCell& caption = cells.panel[2 * k];
    caption.hidden = false;
    CCell& figure = cells.panel[2 * k + 1];
    figure.formatFlags = ParseFormatCode(pairs[k].code);
    figure.hidden = false;
    // A pair with no format code (flags 0) holds text and is left-aligned; figures are
    // right-aligned.
    figure.textAlign = figure.formatFlags == 0 ? TextAlign::Left : TextAlign::Right;
  }
  cells.panel[kPanelPictureCell].hidden = !source.hasPicture;
  // The frame cell is always framed and shown on this sheet, with or without a picture.
  cells.panel[kPanelFrameCell].framed = true;
  cells.panel[kPanelFrameCell].hidden = false;
  FillPanelCaptions(cells, source);
}

// Display width of a UTF-8 text: its code points.
std::size_t TextWidth(std::string_view text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é" in two bytes counts
  // as 1. Every code point counts as one column, wide or combining.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string_view CashSummaryCaption(int costPerWeek) {
  // Values outside the enum reach the default caption at the end, like CostPerWeek.
  switch (static_cast<BottomLine>(costPerWeek)) {
    case BottomLine::IncomePerWeek: return " Your income /(cost) per week ";
    case BottomLine::CashFlowPerWeek: return " After-tax cash flow per week ";
    case BottomLine::CashFlowPerMonth: return " After-tax cash flow per month ";
    case BottomLine::AnnualSurplus: return " Annual cash surplus ";
    case BottomLine::CostPerWeek: break;
  }
  return " Your cost /(income) per week ";  // also any value the settings file should not hold
}

std::string_view BottomLineLabel(int bottomLineOpt) {
  // An option outside 0 to Count-1 falls back to the first label, "Pre-tax equivalent".
  static constexpr std::array<std::string_view, static_cast<std::size_t>(BottomLineMeasure::Count)> kLabels{
      "Pre-tax equivalent", "Net present value", "Real rate of return", "Cash on cash return",
      "Rate of return (if sold)"};
  const bool known = bottomLineOpt >= 0 && bottomLineOpt < static_cast<int>(BottomLineMeasure::Count);
  return kLabels[known ? static_cast<std::size_t>(bottomLineOpt) : 0];
}

// ---------------------------------------------------------------------------

ShownSheet SheetOfModel(const AnalysisModel& model) {
  // When more than one sheet option is on, home loan wins, then linked, then Wealth Builder; none
  // gives the Investment Analysis.
  if (model.isOn(OptionSlot::SheetHomeLoan)) return ShownSheet::HomeLoan;
  if (model.isOn(OptionSlot::SheetLinked)) return ShownSheet::Linked;
  if (model.isOn(OptionSlot::SheetWealthBuilder)) return ShownSheet::WealthBuilder;
  return ShownSheet::Investment;
}

std::string FormatSheetDate(const CalendarDate& date) {
  // Day 5 in month 3 reads "05-Mar-" followed by the year. A month outside 1 to 12 is clamped
  // before indexing, so 0 reads "Jan" and 13 reads "Dec".
  static constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string text;
  if (date.day >= 0 && date.day < 10) text += '0';
  AppendInt(text, date.day);
  text += '-';
  text += kMonths[static_cast<std::size_t>(std::clamp(date.month, 1, 12) - 1)];
  text += '-';
  AppendInt(text, date.year);
  return text;
}

void BuildSheet(SheetCells& cells, const SheetSource& source) {
  const AnalysisModel& model = source.model;
  // cells.sheet is set here and read by every later fill and refresh call, so BuildSheet must run
  // again when the model's sheet option changes.
  cells.sheet = SheetOfModel(model);
  for (CCell& cell : cells.labels) ClearContent(cell);
  for (CCell& cell : cells.values) ClearContent(cell);

  const sheet_layout::SheetLayout& layout = sheet_layout::LayoutOf(cells.sheet);
  for (const RowLayout& row : layout.rows) {
    CCell& label = cells.labels[static_cast<std::size_t>(row.row)];
    std::string text(row.label);
    if (row.labelText == sheet_layout::LabelText::LenderRatioName) text += model.name(NameSlot::LenderRatioLabel);
    ShowLabel(label, text, row.labelFont);
    label.rowButton = row.rowButton;
    // The row number is set on every value cell of the row before the hidden checks, so hidden
    // cells also carry it.
    label.row = row.row;
    for (int column = 0; column < kValueColumns; ++column) {
      const CellLayout& layoutCell = sheet_layout::CellOf(row, column);
      CCell& cell = cells.values[static_cast<std::size_t>(ValueCellIndex(row.row, column))];
      cell.row = row.row;
      if (layoutCell.hidden()) continue;
      // These cells show only when the loan-term setting is on; otherwise they stay hidden, and
      // FillValueCell then skips them.
      if (layoutCell.shown == sheet_layout::CellShown::WithLoanTermSetting && !source.settings.wbLoanTerm) continue;
      SetCellFormat(cell, layoutCell.code, layoutCell.font);
      // Output cells stay read-only; cells of every other role can be typed into.
      cell.readOnly = layoutCell.role == CellRole::Output;
      cell.hidden = false;
      cell.textAlign = TextAlign::Right;
    }
  }

  ShowLabel(cells.labels[kProjectionTitleCell], ProjectionTitle(model), kBoldFont);
  CCell& title = cells.labels[kSheetTitleCell];
  ShowLabel(title, SheetTitle(cells.sheet, model), kBoldFont);
  // Only the linked and Wealth Builder titles act as a row button.
  title.rowButton = cells.sheet == ShownSheet::Linked || cells.sheet == ShownSheet::WealthBuilder;
  // The Investment Analysis caption depends on the settings and the model and gets the bottom-line
  // formats; other sheets take their fixed caption from the layout, if it has one.
  if (cells.sheet == ShownSheet::Investment) {
    ShowLabel(cells.labels[kCashCaptionCell], CashCaption(model, source.settings), kBoldFont);
    ApplyBottomLine(cells, model, source.settings);
  } else if (!layout.cashCaption.empty()) {
    ShowLabel(cells.labels[kCashCaptionCell], layout.cashCaption, kBoldFont);
  }
  ShowLabel(cells.labels[kInputCaptionCell], kInputCaption, kNormalFont);
  ShowLabel(cells.labels[kDateCell], FormatSheetDate(source.today), kNormalFont);
  // Input figures, computed figures and negative figures in the user's colours.
  const DisplayColours& colours = source.settings.colours;
  CCell& legend = cells.labels[kLegendCell];
  ShowLabel(legend, kLegendText, kNormalFont);
  legend.textColour = RgbOf(colours.input);

  // The panel is built after the value cells, and input linking and colouring come last so they
  // see the final shown and read-only states.
  BuildPanel(cells, source);

  LinkInputCells(cells.values);
  ColourInputCells(cells.values, RgbOf(colours.computed), RgbOf(colours.input));
  for (CCell& cell : cells.values) cell.negativeColour = RgbOf(colours.negative);
}

void FillDynamicLabels(SheetCells& cells, const SheetSource& source) {
  const AnalysisModel& model = source.model;
  const ShownSheet sheet = cells.sheet;
  // The linked sheet sets its first dynamic labels one place further in.
  const std::string_view indent = sheet == ShownSheet::Linked ? " " : "";

  SetLabel(cells, kProjectionTitleCell, std::string(indent) + ProjectionTitle(model));
  SetLabel(cells, kSheetTitleCell, std::string(SheetTitle(sheet, model)));

  if (sheet == ShownSheet::Investment || sheet == ShownSheet::Linked) {
    // The USA names building depreciation "property", and only Australia says "fittings" rather
    // than "chattels".
    const bool usa = model.country == Country::USA;
    const bool australia = model.country == Country::Australia;
    SetLabel(cells, static_cast<int>(InvRow::BuildingWriteOff),
             std::string(indent) + (usa ? " Deprec.of property" : " Deprec.of building"));
    SetLabel(cells, static_cast<int>(InvRow::FittingsDepreciation),
             std::string(indent) + (australia ? " Deprec.of fittings" : " Deprec.of chattels"));
    SetLabel(cells, static_cast<int>(InvRow::TaxCredit), std::string(indent) + TaxCreditLabel(model));
    SetLabel(cells, static_cast<int>(InvRow::RentalExpenses), RentalExpensesLabel(model));
    SetLabel(cells, static_cast<int>(InvRow::GrossRent), GrossRentLabel(model));
    CCell& rent = cells.values[ValueCellIndex(static_cast<int>(InvRow::GrossRent), 0)];
    // The rent entry format is reset on every refresh because switching the rent to or from a
    // yield changes it between a percentage and an amount.
    rent.formatFlags = ParseFormatCode(GrossRentStartCode(model));
    SetLabel(cells, static_cast<int>(InvRow::Investments), InvestmentsLabel(model));
    SetLabel(cells, static_cast<int>(InvRow::LoanInterest), InterestLabel(model));
  }
  if (sheet == ShownSheet::Investment) {
    const bool partlyNonDeductible = model.proj(ProjRow::NonDeductibleInterestPct, 0) > 0.001;
    SetLabel(cells, static_cast<int>(InvRow::CashDeductions), partlyNonDeductible ? "Cash expenses" : "Cash deductions");
    SetLabel(cells, kCashCaptionCell, std::string(CashCaption(model, source.settings)));
    ApplyBottomLine(cells, model, source.settings);
  }
  if (sheet == ShownSheet::HomeLoan) {
    // Rows 10 and 14 of the home loan layout take the credit-line wording when that option is on.
    constexpr int kExtraRepaymentsRow = 10;
    constexpr int kRegularRedrawsRow = 14;
    const bool creditLine = model.isOn(OptionSlot::CreditLine);
    SetLabel(cells, kExtraRepaymentsRow, creditLine ? "  Extra (credit line)" : "  Extra (mth/yr)");
    SetLabel(cells, kRegularRedrawsRow, creditLine ? "  Regular (living exp)" : "  Regular (mth/yr)");
  }
  if (sheet == ShownSheet::WealthBuilder) {
    constexpr int kPropertiesRow = 6;
    constexpr int kCashSavingsRow = 18;
    // "(pf)" marks an existing portfolio worth more than 0.01 in the horizon year.
    const bool portfolio = model.proj(ProjRow::PortfolioValue, model.horizon()) > 0.01;
    SetLabel(cells, kPropertiesRow, portfolio ? "  Total inv. props. (pf)" : "  Total inv. properties");
    SetLabel(cells, kCashSavingsRow, model.isOn(OptionSlot::WbCreditLine) ? "  Cash savings (CL)" : "  Cash savings");
  }
}

double ValueCellSource(const SheetSource& source, ShownSheet sheet, int row, int column) {
  // NoValue for a column outside the grid or a row the sheet's layout does not have. Otherwise the
  // layout cell's source is read for the year shown in that display column.
  if (column < 0 || column >= kValueColumns) return NoValue;
  const RowLayout* layout = FindRow(sheet, row);
  if (layout == nullptr) return NoValue;
  return FigureOf(source.model, sheet_layout::CellOf(*layout, column).source, source.model.columnYear(column));
}

void FillValueCell(SheetCells& cells, const SheetSource& source, int row, int column) {
  // Rows and columns outside the sheet are ignored, as are cells the layout left hidden.
  if (row < kFirstSheetRow || row > kLastSheetRow || column < 0 || column >= kValueColumns) return;
  CCell& cell = cells.values[static_cast<std::size_t>(ValueCellIndex(row, column))];
  if (cell.hidden) return;
  // Column 0 is the entry column and always shows its figure; any later column set to year 0 is
  // blanked with a space and no value.
  if (column > 0 && source.model.columnYear(column) == 0) {
    // A display column set to year 0 shows no figures.
    cell.text = " ";
    cell.value.reset();
    return;
  }
  SetValue(cell, ValueCellSource(source, cells.sheet, row, column), source.settings, PurchaseYear(source.model));
}

void RefreshSheet(SheetCells& cells, const SheetSource& source) {
  // Labels first, so the rent cell's format is current before its figure is written.
  FillDynamicLabels(cells, source);
  for (int row = kFirstSheetRow; row <= kLastSheetRow; ++row)
    for (int column = 0; column < kValueColumns; ++column) FillValueCell(cells, source, row, column);
  if (cells.sheet == ShownSheet::Investment) {
    FillPanelCaptions(cells, source);
    FillPanelFigures(cells, source);
  }
}

// ---------------------------------------------------------------------------

std::string_view LoanTypeText(const AnalysisModel& model, InvestmentLoan loan) {
  // The first phase that starts in year 1, checked in this order: principal, interest only,
  // capitalised, credit line. None gives an empty text.
  const LoanPhases p = PhasesOf(model, loan);
  if (p.principal.startsInYearOne()) return "P&I";
  if (p.interestOnly.startsInYearOne()) return "I/O";
  if (p.capitalised.startsInYearOne()) return "c";
  if (p.creditLine.startsInYearOne()) return "CL";
  return "";
}

std::string LoanPhaseText(const AnalysisModel& model, InvestmentLoan loan) {
  const LoanPhases p = PhasesOf(model, loan);
  std::string text;
  if (!p.any()) return text;
  if (p.principal.startsInYearOne()) {
    text = "P&I";
    AppendYears(text, p.principal.from, p.principal.to);
  } else if (p.interestOnly.startsInYearOne()) {
    text = "I/O";
    if (p.interestOnly.to < kLastYear) AppendYears(text, p.interestOnly.from, p.interestOnly.to);
    AppendPhase(text, " (c)", p.capitalised);
    AppendPhase(text, " P&I", p.principal);
    AppendPhase(text, " CL", p.creditLine);
  } else if (p.capitalised.startsInYearOne()) {
    text = "(c)";
    AppendYears(text, p.capitalised.from, p.capitalised.to);
    AppendInterestOnly(text, p.interestOnly);
    AppendPhase(text, " P&I", p.principal);
    AppendPhase(text, " CL", p.creditLine);
  } else if (p.creditLine.startsInYearOne()) {
    text = "CL";
    AppendYears(text, p.creditLine.from, p.creditLine.to);
    AppendInterestOnly(text, p.interestOnly);
    AppendPhase(text, " P&I", p.principal);
    AppendPhase(text, " (c)", p.capitalised);
  }
  return text;
}

LoanDescriptions DescribeLoans(const AnalysisModel& model) {
  const Money amountA = model.scalar(ScalarSlot::LoanAAmount);
  const Money amountB = model.scalar(ScalarSlot::LoanBAmount);
  // An amount counts as a loan only above 0.01. With neither, the brief text is empty and the
  // detailed one reads "No loan".
  const bool hasA = amountA > 0.01;
  const bool hasB = amountB > 0.01;
  if (!hasA && !hasB) return {"", "No loan"};

  const Percent rateA = model.inv(InvRow::LoanARate, 1);
  const Percent rateB = model.inv(InvRow::LoanBRate, 1);
  const std::string_view typeA = LoanTypeText(model, InvestmentLoan::A);
  const std::string_view typeB = LoanTypeText(model, InvestmentLoan::B);
  // "type (6.50%)", with the amount in front of the rate when one is given.
  auto typeWithRate = [](std::string& out, std::string_view type, const Money* amount, Percent rate) {
    out += type;
    out += " (";
    if (amount != nullptr) {
      out += '$';
      AppendFixed(out, *amount, 0);
      out += ", ";
    }
    AppendFixed(out, rate, 2);
    out += "%)";
  };

  LoanDescriptions d;
  // The split-rate option is checked before two amounts, and its detailed text leaves out the
  // amounts.
  if (model.isOn(OptionSlot::SplitRate)) {
    d.brief = "Split rate - ";
    d.brief += typeA;
    d.brief += ", ";
    d.brief += typeB;
    d.detailed = "Split rate - ";
    typeWithRate(d.detailed, typeA, nullptr, rateA);
    d.detailed += ", ";
    typeWithRate(d.detailed, typeB, nullptr, rateB);
  } else if (hasA && hasB) {
    d.brief = "Split loan - ";
    d.brief += typeA;
    d.brief += ", ";
    d.brief += typeB;
    d.detailed = "Split loan - ";
    typeWithRate(d.detailed, typeA, &amountA, rateA);
    d.detailed += ", ";
    typeWithRate(d.detailed, typeB, &amountB, rateB);
  } else {
    // With one loan, the brief text is its phase description and the detailed text adds that
    // loan's year-1 rate in parentheses.
    const InvestmentLoan loan = hasA ? InvestmentLoan::A : InvestmentLoan::B;
    d.brief = LoanPhaseText(model, loan);
    typeWithRate(d.detailed, d.brief, nullptr, hasA ? rateA : rateB);
  }
  return d;
}

// ---------------------------------------------------------------------------

namespace {

// The visible rows of the sheet as the clipboard and the terminal see them: the
// label, then the text of each of the six value cells (empty for a hidden one).
struct TextRow {
  // The views point into the cells' texts, so a TextRow is valid only while `cells` is unchanged.
  std::string_view label;
  std::array<std::string_view, kValueColumns> figures;
};

std::vector<TextRow> VisibleRows(const SheetCells& cells) {
  std::vector<TextRow> rows;
  // Rows run from the title cell through the last sheet row; a row whose label is hidden is
  // dropped with all its value cells.
  for (int row = kSheetTitleCell; row <= kLastSheetRow; ++row) {
    const CCell& label = cells.labels[static_cast<std::size_t>(row)];
    if (label.hidden) continue;
    TextRow& line = rows.emplace_back();
    line.label = label.text;
    for (int column = 0; column < kValueColumns; ++column) {
      const CCell& cell = cells.values[static_cast<std::size_t>(ValueCellIndex(row, column))];
      if (!cell.hidden) line.figures[static_cast<std::size_t>(column)] = cell.text;
    }
  }
  return rows;
}

}  // namespace

std::string SheetCopyText(const SheetCells& cells) {
  std::string text;
  for (const TextRow& row : VisibleRows(cells)) {
    text += row.label;
    // Every row gets one tab per value column, with hidden cells as empty fields, so columns line
    // up when pasted.
    for (std::string_view figure : row.figures) {
      text += '\t';
      text += figure;
    }
    text += "\r\n";
  }
  return text;
}

std::string SheetTerminalText(const SheetCells& cells) {
  const std::vector<TextRow> rows = VisibleRows(cells);
  std::size_t labelWidth = 0;
  std::array<std::size_t, kValueColumns> widths{};
  // Each width is the widest entry in that column over all rows, measured in code points.
  for (const TextRow& row : rows) {
    labelWidth = std::max(labelWidth, TextWidth(row.label));
    for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], TextWidth(row.figures[c]));
  }
  constexpr std::size_t kColumnGap = 2;
  std::string text;
  for (const TextRow& row : rows) {
    std::string line(row.label);
    line.append(labelWidth - TextWidth(row.label), ' ');
    for (std::size_t c = 0; c < widths.size(); ++c) {
      // A column that is empty in every row takes no room. Others are right-aligned after a
      // two-space gap, e.g. width 5 puts "50" after 5 spaces.
      if (widths[c] == 0) continue;
      line.append(kColumnGap + widths[c] - TextWidth(row.figures[c]), ' ');
      line += row.figures[c];
    }
    // Trailing spaces go; a line with only spaces becomes empty, since npos + 1 is 0.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace vrx
