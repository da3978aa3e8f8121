#include "report/export.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <span>
#include <system_error>
#include <vector>

#include "document/text_encoding.h"

namespace vrx {
namespace {

/// One line of the file: a heading (text alone) or a label with its values.
struct ExportLine {
  std::string label;  // UTF-8; written in CP1252
  std::vector<double> values;
};

/// A label the user may have changed, made safe for a one-line field: control
/// characters (a tab, a line end) become spaces, so that the row keeps its columns.
std::string SafeLabel(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = ' ';
  }
  return out;
}

/// Builds the lines of one sheet. The three row shapes of the file are its methods:
/// the whole series (years 0..40), the years 1..40 and a single figure.
class SheetLines {
 public:
  SheetLines(const AnalysisModel& model, const SheetCells& shown) : model_(model), shown_(shown) {}

  const AnalysisModel& model() const { return model_; }
  std::vector<ExportLine> Take() { return std::move(lines_); }

  /// The text of label cell `index` as the sheet shows it, made safe.
  std::string LabelCell(int index) const { return SafeLabel(shown_.labels[static_cast<std::size_t>(index)].text); }

  void Heading(std::string text) { lines_.push_back({std::move(text), {}}); }
  void Years0To40(std::string label, const YearSeries& series) {
    lines_.push_back({std::move(label), std::vector<double>(series.begin(), series.end())});
  }
  void Years1To40(std::string label, const YearSeries& series) {
    lines_.push_back({std::move(label), std::vector<double>(series.begin() + 1, series.end())});
  }
  void Single(std::string label, double value) { lines_.push_back({std::move(label), {value}}); }
  void Values(std::string label, std::vector<double> values) { lines_.push_back({std::move(label), std::move(values)}); }

  // The lines the Investment Analysis and the Linked loans sheets share.
  void EndOfYear() { Years0To40("End of Year", model_.inv(InvRow::EndOfYear)); }
  void DepreciationLines() {
    // The building line of the USA covers the whole property; its chattels line is
    // written only when there are chattels at the start.
    switch (model_.country) {
      case Country::NewZealand:
        Years0To40(" Deprec.of building", model_.inv(InvRow::BuildingWriteOff));
        Years0To40(" Deprec.of chattels", model_.inv(InvRow::FittingsDepreciation));
        return;
      case Country::USA:
        Years0To40(" Deprec.of property", model_.inv(InvRow::BuildingWriteOff));
        if (model_.inv(InvRow::FittingsDepreciation, 0) > 0.001) {
          Years0To40(" Deprec.of chattels", model_.inv(InvRow::FittingsDepreciation));
        }
        return;
      case Country::Australia: break;
    }
    Years0To40(" Deprec.of building", model_.inv(InvRow::BuildingWriteOff));
    Years0To40(" Deprec.of fittings", model_.inv(InvRow::FittingsDepreciation));
  }
  void HoldingCosts() {
    // Holding costs claimed in year 1 are one figure, written twice as it always was.
    const double claimed = model_.scalar(ScalarSlot::HoldingCostsClaimedYear1);
    if (claimed > 0.001) Values(" Holding costs", {claimed, claimed});
  }

 private:
  const AnalysisModel& model_;
  const SheetCells& shown_;
  std::vector<ExportLine> lines_;
};

void InvestmentLines(SheetLines& out) {
  const AnalysisModel& m = out.model();
  out.EndOfYear();
  out.Years0To40(" Property value", m.inv(InvRow::PropertyValue));
  out.Single(" Purchase costs", m.inv(InvRow::PurchaseCosts, 0));
  out.Years0To40(out.LabelCell(5), m.inv(InvRow::Investments));
  out.Years0To40(" Loan amount", m.inv(InvRow::LoanAmount));
  out.Years0To40(" Equity", m.inv(InvRow::Equity));
  out.Years0To40(" Capital growth rate", m.inv(InvRow::CapitalGrowth));
  out.Years0To40(" Inflation rate (CPI)", m.inv(InvRow::Cpi));
  out.Years0To40(out.LabelCell(10), m.inv(InvRow::GrossRent));
  out.Heading("Cash deductions");
  out.Years0To40(out.LabelCell(12), m.inv(InvRow::LoanInterest));
  out.Years0To40(out.LabelCell(13), m.inv(InvRow::RentalExpenses));
  out.Years0To40("Pre-tax cash flow", m.inv(InvRow::PreTaxCashFlow));
  out.Years1To40(m.country == Country::USA ? " Capitalization rate\t" : " Net yield\t",
                 m.proj(ProjRow::CapitalisationRate));
  out.Heading("Non-cash deductions");
  out.DepreciationLines();
  out.Years0To40(" Loan costs", m.inv(InvRow::LoanCosts));
  out.HoldingCosts();
  out.Years1To40("Total deductions\t ", m.inv(InvRow::TotalDeductions));
  out.Years0To40(out.LabelCell(20), m.inv(InvRow::TaxCredit));
  out.Years0To40("After-tax cash flow", m.inv(InvRow::AfterTaxCashFlow));
  out.Single("Rate of return (IRR)", m.inv(InvRow::RateOfReturn, 0));
  out.Single(out.LabelCell(23), m.inv(InvRow::PreTaxEquivalent, 0));
  out.Years1To40(out.LabelCell(kCashCaptionCell) + "\t ", m.inv(InvRow::PreTaxEquivalent));
}

/// A series with its year-0 figure taken from elsewhere (the home loan's inputs).
YearSeries WithStart(YearSeries series, double start) {
  series[0] = start;
  return series;
}

void HomeLoanLines(SheetLines& out) {
  const AnalysisModel& m = out.model();
  const bool creditLine = m.isOn(OptionSlot::CreditLine);
  out.EndOfYear();
  out.Years0To40("Home value", m.proj(ProjRow::HomeValue));
  out.Years0To40("Capital growth rate", m.proj(ProjRow::HomeGrowth));
  out.Years0To40("Home equity", m.proj(ProjRow::HomeEquity));
  out.Single("Amount owing", m.homeLoan(HomeLoanSlot::TotalOwing));
  out.Single("Refinance costs", m.homeLoan(HomeLoanSlot::RefinanceCosts));
  out.Heading("Repayments");
  out.Years0To40("  Regular (mth/yr)",
                 WithStart(m.proj(ProjRow::RegularRepayments), m.homeLoan(HomeLoanSlot::RegularRepayment)));
  if (creditLine) {
    out.Years1To40("  Extra (credit line)\t ", m.proj(ProjRow::ExtraRepayments));
  } else {
    out.Years0To40("  Extra (mth/yr)", WithStart(m.proj(ProjRow::ExtraRepayments), m.homeLoan(HomeLoanSlot::ExtraRepayment)));
  }
  out.Years1To40("  Irregular\t ", m.proj(ProjRow::IrregularRepayments));
  out.Years1To40("  Total repayments\t", m.proj(ProjRow::HomeLoanRepayments));
  out.Heading("Redraws");
  if (creditLine) {
    out.Years1To40("  Regular (living exp)\t ", m.proj(ProjRow::RegularRedraws));
  } else {
    out.Years0To40("  Regular (mth/yr)", WithStart(m.proj(ProjRow::RegularRedraws), m.homeLoan(HomeLoanSlot::RegularRedraw)));
  }
  out.Years1To40("  Irregular\t ", m.proj(ProjRow::IrregularRedraws));
  out.Years1To40("  Total redraws\t ", m.proj(ProjRow::HomeLoanRedraws));
  out.Years0To40("Interest rates", m.proj(ProjRow::HomeLoanRate));
  out.Years1To40("Interest\t ", m.proj(ProjRow::HomeLoanInterest));
  out.Years0To40("Home loan balance", m.proj(ProjRow::HomeLoanBalance));
  out.Single("Loan value ratio", m.scalar(ScalarSlot::HomeLvr));
  out.Years1To40("Net cost per year\t ", m.proj(ProjRow::HomeLoanNetCost));
  out.Single("Term remaining", m.scalar(ScalarSlot::HomeLoanTermLeft));
}

void LinkedLines(SheetLines& out) {
  const AnalysisModel& m = out.model();
  out.EndOfYear();
  out.Years0To40(" Property value", m.inv(InvRow::PropertyValue));
  out.Single(" Purchase costs", m.inv(InvRow::PurchaseCosts, 0));
  out.Years0To40(out.LabelCell(5), m.inv(InvRow::Investments));
  out.Years0To40(" Investment loan", m.inv(InvRow::LoanAmount));
  out.Years0To40(out.LabelCell(10), m.inv(InvRow::GrossRent));
  out.Years0To40(out.LabelCell(12), m.inv(InvRow::LoanInterest));
  out.Years0To40(out.LabelCell(13), m.inv(InvRow::RentalExpenses));
  out.DepreciationLines();
  out.Years0To40(" Loan costs", m.inv(InvRow::LoanCosts));
  out.HoldingCosts();
  out.Years0To40(out.LabelCell(20), m.inv(InvRow::TaxCredit));
  out.Years0To40("After-tax cash flow", m.inv(InvRow::AfterTaxCashFlow));
  out.Years1To40("Cash surplus\t ", m.proj(ProjRow::LinkedCashSurplus));
  out.Single("Investment term remaining", m.scalar(ScalarSlot::InvestmentTermLeft));
  out.Years0To40("Home value", m.proj(ProjRow::HomeValue));
  out.Single(" Refinance costs", m.homeLoan(HomeLoanSlot::RefinanceCosts));
  out.Years1To40(" Total repayments\t", m.proj(ProjRow::HomeLoanRepayments));
  out.Years1To40(" Total redraws\t ", m.proj(ProjRow::HomeLoanRedraws));
  out.Years1To40(" Loan interest\t ", m.proj(ProjRow::HomeLoanInterest));
  out.Years0To40(" Loan balance", m.proj(ProjRow::HomeLoanBalance));
  out.Single(" Total LVR", m.scalar(ScalarSlot::HomeLvr));
  out.Years1To40("Total net cost per year\t ", m.proj(ProjRow::HomeLoanNetCost));
  out.Single("Home term remaining", m.scalar(ScalarSlot::HomeLoanTermLeft));
}

/// The forty values first[y + 1] - second[y] for y = 0..39: a year-end total less the
/// home's figure a year earlier, as the Wealth Builder's investment lines are made.
std::vector<double> LaggedDifference(const YearSeries& first, const YearSeries& second) {
  std::vector<double> out(kLastYear);
  for (int y = 0; y < kLastYear; ++y) out[static_cast<std::size_t>(y)] = first[y + 1] - second[y];
  return out;
}

void WealthBuilderLines(SheetLines& out) {
  const AnalysisModel& m = out.model();
  const YearSeries& totalValue = m.proj(ProjRow::WbTotalValue);
  const YearSeries& totalLoans = m.proj(ProjRow::WbTotalLoans);
  const YearSeries& homeValue = m.proj(ProjRow::HomeValue);
  const YearSeries& homeLoan = m.proj(ProjRow::HomeLoanBalance);

  out.Heading(out.LabelCell(kSheetTitleCell));
  out.EndOfYear();
  out.Years0To40("Home value", homeValue);
  out.Years0To40("Home loan balance", homeLoan);
  out.Years0To40("Inv. Property value", m.inv(InvRow::PropertyValue));
  // These five lines have no tab after their label: their year 1 is in the year-0
  // column (and the net worth line starts at year 0).
  std::string properties = out.LabelCell(6);
  const std::size_t firstShown = properties.find_first_not_of(' ');
  properties.erase(0, firstShown == std::string::npos ? properties.size() : firstShown);
  out.Years1To40(std::move(properties), m.proj(ProjRow::WbPropertiesHeld));
  out.Years1To40("Total loans (incl home)", totalLoans);
  out.Years1To40("Total value (incl home)", totalValue);
  const YearSeries& netWorth = m.proj(ProjRow::WbNetWorth);
  out.Values("Net worth (incl home)", std::vector<double>(netWorth.begin(), netWorth.end() - 1));
  out.Years1To40("Loan value ratio", m.proj(ProjRow::WbTotalLvr));
  out.Years1To40("Rental income\t", m.proj(ProjRow::WbRentalIncome));
  out.Years1To40("Other income (net)\t", m.proj(ProjRow::WbOtherNetIncome));
  out.Years1To40("Total income\t", m.proj(ProjRow::WbTotalIncome));
  out.Years1To40("Rental expenses\t", m.proj(ProjRow::WbExpensesInCash));
  out.Years1To40("Living expenses\t", m.proj(ProjRow::LivingExpenses));
  out.Years1To40("Tax payments\t", m.proj(ProjRow::WbTaxPayments));
  out.Years1To40("Loan payments (incl home)\t", m.proj(ProjRow::WbLoanPayments));
  out.Years1To40("Total expenditure\t", m.proj(ProjRow::WbTotalExpenditure));
  out.Years0To40(m.isOn(OptionSlot::WbCreditLine) ? "Cash savings (CL)" : "Cash savings", m.proj(ProjRow::WbCashSavings));
  out.Years1To40(SafeLabel(m.name(NameSlot::LenderRatioLabel)) + "\t", m.proj(ProjRow::WbLenderRatio));
  out.Heading("Investments only");
  out.Values("Total investment value", LaggedDifference(totalValue, homeValue));
  out.Values("Total investment loans", LaggedDifference(totalLoans, homeLoan));
  const YearSeries& afterTax = m.proj(ProjRow::WbAfterTaxCashFlow);
  const YearSeries& taxCredits = m.proj(ProjRow::WbTaxCredits);
  YearSeries preTax{};
  for (int y = 0; y <= kLastYear; ++y) preTax[y] = afterTax[y] - taxCredits[y];
  out.Years0To40("Pre-tax cash flow", preTax);
  out.Years1To40("Tax credits\t", taxCredits);
  out.Years0To40("Initial cash outlays", m.proj(ProjRow::WbCashOutlays));
  out.Years1To40("Inv loan payments\t", m.proj(ProjRow::WbYear1CashOutlay));
  out.Years0To40("After-tax cash flow", afterTax);

  // The equity at the start is the value less the loans of the investments alone,
  // measured as the first two investment lines measure year 1.
  YearSeries equity = m.proj(ProjRow::WbInvestmentEquity);
  equity[0] = (totalValue[1] - homeValue[0]) - (totalLoans[1] - homeLoan[0]);
  out.Years0To40("Investment equity", equity);

  // The same in today's money: deflated by the inflation rates (CPI, percent) of
  // years 1..y. A rate of -100 % or below makes the factor meaningless, and from that
  // year on there is no figure; an equity without a figure stays without one.
  YearSeries real{};
  double factor = 1.0;
  bool deflatable = true;
  for (int y = 0; y <= kLastYear; ++y) {
    if (y > 0) {
      const Percent cpi = m.inv(InvRow::Cpi, y);
      if (cpi <= -100.0) deflatable = false;
      factor *= 1.0 + cpi / 100.0;
    }
    real[y] = deflatable && hasValue(equity[y]) ? equity[y] / factor : NoValue;
  }
  out.Years0To40("Inv equity (in todays $)", real);
}

/// "\t" and the value as C's "%f" writes it: fixed notation, six decimals, correctly
/// rounded, whatever the process locale.
void AppendValue(std::string& out, double value) {
  // The largest double has 309 integer digits; with the sign, the point and the six
  // decimals 320 characters hold any value.
  std::array<char, 320> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 6);
  out += '\t';
  if (ec == std::errc{}) out.append(buffer.data(), end);
}

}  // namespace

std::string_view ExportFileSuffix(ShownSheet sheet) {
  switch (sheet) {
    case ShownSheet::HomeLoan: return "_homeloan";
    case ShownSheet::Linked: return "_linkedloan";
    case ShownSheet::WealthBuilder: return "_wealthbuilder";
    case ShownSheet::Investment: break;
  }
  return "_investment";
}

std::string ExportFileName(std::string_view documentPath, ShownSheet sheet) {
  // Only the file name's own extension goes. Looking for the last '.' in the whole
  // path would cut into a folder name when the file has no extension of its own
  // ("my.files/client" would become "my" in the parent folder). A name whose only
  // '.' is its first character (".client") is a hidden file without an extension.
  const std::size_t slash = documentPath.find_last_of('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  std::string_view stem = documentPath;
  const std::size_t dot = documentPath.find_last_of('.');
  if (dot != std::string_view::npos && dot > nameStart) stem = documentPath.substr(0, dot);
  return std::string(stem) + std::string(ExportFileSuffix(sheet));
}

std::string ExportSheetBytes(const AnalysisModel& model, const SheetCells& shown) {
  SheetLines lines(model, shown);
  switch (SheetOfModel(model)) {
    case ShownSheet::HomeLoan: HomeLoanLines(lines); break;
    case ShownSheet::Linked: LinkedLines(lines); break;
    case ShownSheet::WealthBuilder: WealthBuilderLines(lines); break;
    case ShownSheet::Investment: InvestmentLines(lines); break;
  }
  std::string out;
  for (const ExportLine& line : lines.Take()) {
    out += Utf8ToCp1252(line.label);
    for (const double value : line.values) AppendValue(out, value);
    out += "\r\n";
  }
  return out;
}

bool WriteExportFile(const std::string& path, const AnalysisModel& model, const SheetCells& shown, std::string& error) {
  const std::string bytes = ExportSheetBytes(model, shown);
  return WriteFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
}

}  // namespace vrx
