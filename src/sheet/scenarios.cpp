#include "sheet/scenarios.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <system_error>

#include "model/messages.h"

namespace vrx {
namespace {

struct KeyFigureSpec {
  KeyFigure figure;
  std::string_view label;
  std::string_view key;
  bool rate;
};

constexpr std::array<KeyFigureSpec, kKeyFigureCount> kKeyFigures{{
    {KeyFigure::Price, "Price", "price", false},
    {KeyFigure::PurchaseCosts, "Purchase costs", "purchaseCosts", false},
    {KeyFigure::Loan, "Loan", "loan", false},
    {KeyFigure::PreTaxCashFlowYear1, "Pre-tax cash flow (yr 1)", "preTaxCashFlow", false},
    {KeyFigure::AfterTaxCashFlowYear1, "After-tax cash flow (yr 1)", "afterTaxCashFlow", false},
    {KeyFigure::CostPerWeek, "Cost per week (yr 1)", "costPerWeek", false},
    {KeyFigure::EquityAtHorizon, "Equity at horizon", "equity", false},
    {KeyFigure::IrrKept, "Rate of return (IRR) %", "irr", true},
    {KeyFigure::IrrIfSold, "Rate of return if sold %", "irrIfSold", true},
    {KeyFigure::NetPresentValue, "Net present value", "npv", false},
    {KeyFigure::CashNeutralOutlay, "Cash neutral outlay", "cashNeutralOutlay", false},
}};

constexpr bool InOrder() {
  for (int i = 0; i < kKeyFigureCount; ++i)
    if (static_cast<int>(kKeyFigures[static_cast<std::size_t>(i)].figure) != i) return false;
  return true;
}
static_assert(InOrder(), "the key figure table lists the figures in their enum order");

const KeyFigureSpec& SpecOf(KeyFigure figure) { return kKeyFigures[static_cast<std::size_t>(figure)]; }

constexpr std::array<std::string_view, kSweepInputCount> kSweepInputNames{"growth", "cpi",      "interest", "rent",
                                                                           "vacancy", "expenses", "price"};

/// Two decimals, no grouping, locale-free; "-0.00" reads as "0.00" and a figure the
/// analysis does not have as "-".
std::string FigureText(double v) {
  if (!hasValue(v) || !std::isfinite(v)) return "-";
  char buffer[400];  // fixed notation of the largest double needs 309 digits
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
  if (ec != std::errc{}) return "-";
  std::string text(buffer, end);
  if (text == "-0.00") text = "0.00";
  return text;
}

/// The model place that an entry of the Investment Analysis sheet's column 0 goes
/// into, as the sheet stores it: the row's year-0 figure, except that the growth row
/// holds the capitalisation rate while the property value follows it.
double& SheetPlace(AnalysisModel& model, InvRow row) {
  if (row == InvRow::CapitalGrowth && model.isOn(OptionSlot::ValueFromCapRate))
    return model.proj(ProjRow::CapitalisationRate, 0);
  return model.inv(row, 0);
}

std::optional<InvRow> SheetRowOf(SweepInput input) {
  switch (input) {
    case SweepInput::Growth: return InvRow::CapitalGrowth;
    case SweepInput::Cpi: return InvRow::Cpi;
    case SweepInput::Interest: return InvRow::LoanInterest;
    case SweepInput::Rent: return InvRow::GrossRent;
    case SweepInput::Price: return InvRow::PropertyValue;
    case SweepInput::Vacancy:
    case SweepInput::Expenses:
    case SweepInput::Count: break;
  }
  return std::nullopt;
}

// The rent dialog with only the vacancy typed and OK pressed: the rent per week
// stays, the case's own copy of the vacancy follows (it is what the projection
// reads), and a rent entered as a yield shows the yield of the rent now collected.
void EnterVacancy(AnalysisModel& model, Percent vacancy) {
  model.scalar(ScalarSlot::Vacancy) = vacancy;
  model.scalar(model.isOn(OptionSlot::Nras) ? ScalarSlot::NrasVacancy : ScalarSlot::MarketVacancy) = vacancy;
  if (model.isOn(OptionSlot::RentPercentOfValue)) {
    const Money value = model.inv(InvRow::PropertyValue, 0);
    const Money collected = (100.0 - vacancy) * model.scalar(ScalarSlot::PotentialRent) / 100.0;
    model.inv(InvRow::GrossRent, 0) = value > 0 ? collected * 100.0 / value : NoValue;
  }
  model.checkListTick(CheckListTick::RentalIncome) = 1;
}

// A year-1 total of the rental expenses: the sheet's rule for a total typed for year
// 1 fixes the expenses from that year and spreads the total over the items.
void EnterYear1Expenses(AnalysisModel& model, Money total) {
  model.inv(InvRow::RentalExpenses, 1) = total;
  int16_t& indexFrom = model.option(OptionSlot::ExpensesIndexFrom);
  indexFrom = std::max<int16_t>(indexFrom, 1);
  SpreadYear1Expenses(model);
}

}  // namespace

// --- compare ------------------------------------------------------------------------

std::string_view KeyFigureLabel(KeyFigure figure) { return SpecOf(figure).label; }
std::string_view KeyFigureKey(KeyFigure figure) { return SpecOf(figure).key; }
bool IsRateFigure(KeyFigure figure) { return SpecOf(figure).rate; }

KeyFigures ReadKeyFigures(const AnalysisModel& model) {
  KeyFigures f{};
  const auto at = [&f](KeyFigure k) -> double& { return f[static_cast<std::size_t>(k)]; };
  const YearIndex horizon = model.horizon();
  const Money afterTax = model.inv(InvRow::AfterTaxCashFlow, 1);
  at(KeyFigure::Price) = model.inv(InvRow::PropertyValue, 0);
  at(KeyFigure::PurchaseCosts) = model.inv(InvRow::PurchaseCosts, 0);
  at(KeyFigure::Loan) = model.inv(InvRow::LoanAmount, 0);
  at(KeyFigure::PreTaxCashFlowYear1) = model.inv(InvRow::PreTaxCashFlow, 1);
  at(KeyFigure::AfterTaxCashFlowYear1) = afterTax;
  // A cost is a negative cash flow: a cost of 100 a week is a flow of -5,200 a year.
  at(KeyFigure::CostPerWeek) = hasValue(afterTax) ? -afterTax / kWeeksPerYear : NoValue;
  at(KeyFigure::EquityAtHorizon) = model.inv(InvRow::Equity, horizon);
  at(KeyFigure::IrrKept) = model.inv(InvRow::RateOfReturn, 0);
  at(KeyFigure::IrrIfSold) = model.sale(SaleRow::IrrIfSold, horizon);
  at(KeyFigure::NetPresentValue) = model.scalar(ScalarSlot::NetPresentValue);
  at(KeyFigure::CashNeutralOutlay) = model.scalar(ScalarSlot::CashNeutralOutlay);
  return f;
}

KeyFigures FigureDifferences(const KeyFigures& figures, const KeyFigures& first) {
  KeyFigures d{};
  for (std::size_t i = 0; i < d.size(); ++i)
    d[i] = hasValue(figures[i]) && hasValue(first[i]) ? figures[i] - first[i] : NoValue;
  return d;
}

std::vector<std::vector<std::string>> CompareTableCells(std::span<const std::string> names,
                                                        std::span<const KeyFigures> figures) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> heading{""};
  for (std::size_t a = 0; a < names.size(); ++a) {
    heading.push_back(names[a]);
    if (a > 0) heading.emplace_back("Difference");
  }
  rows.push_back(std::move(heading));
  for (int k = 0; k < kKeyFigureCount; ++k) {
    const auto figure = static_cast<KeyFigure>(k);
    std::vector<std::string> row{std::string(KeyFigureLabel(figure))};
    for (std::size_t a = 0; a < figures.size(); ++a) {
      row.push_back(FigureText(figures[a][static_cast<std::size_t>(k)]));
      if (a > 0) row.push_back(FigureText(FigureDifferences(figures[a], figures[0])[static_cast<std::size_t>(k)]));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string TabSeparatedText(const std::vector<std::vector<std::string>>& rows) {
  std::string text;
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += '\t';
      text += row[c];
    }
    text += "\r\n";
  }
  return text;
}

// --- sweep --------------------------------------------------------------------------

std::string_view SweepInputName(SweepInput input) {
  const auto i = static_cast<std::size_t>(input);
  return i < kSweepInputNames.size() ? kSweepInputNames[i] : std::string_view{};
}

std::optional<SweepInput> FindSweepInput(std::string_view name) {
  for (std::size_t i = 0; i < kSweepInputNames.size(); ++i)
    if (kSweepInputNames[i] == name) return static_cast<SweepInput>(i);
  return std::nullopt;
}

std::string SweepInputNames() {
  std::string text;
  for (std::size_t i = 0; i < kSweepInputNames.size(); ++i) {
    if (i > 0) text += i + 1 == kSweepInputNames.size() ? " or " : ", ";
    text += kSweepInputNames[i];
  }
  return text;
}

long SweepAxisCount(const SweepAxis& axis) {
  if (!std::isfinite(axis.from) || !std::isfinite(axis.to) || !std::isfinite(axis.step)) return 0;
  if (!(axis.step > 0) || axis.to < axis.from) return 0;
  const double steps = (axis.to - axis.from) / axis.step;
  // A range that ends a rounding error short of its last step still reaches it.
  const double whole = std::floor(steps + 1e-6);
  if (!std::isfinite(whole) || whole >= static_cast<double>(kMostSweepPoints)) return kMostSweepPoints + 1;
  return static_cast<long>(whole) + 1;
}

std::vector<double> SweepAxisValues(const SweepAxis& axis) {
  const long count = std::min(SweepAxisCount(axis), kMostSweepPoints);
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(std::max(count, 0L)));
  for (long i = 0; i < count; ++i) values.push_back(axis.from + static_cast<double>(i) * axis.step);
  return values;
}

std::string SweepAxesProblem(std::span<const SweepAxis> axes) {
  if (axes.empty()) return "a sweep needs an input to vary";
  if (axes.size() > 2) return "a sweep varies one input or two";
  long points = 1;
  for (const SweepAxis& axis : axes) {
    const std::string name(SweepInputName(axis.input));
    if (!(axis.step > 0)) return name + ": the step must be above 0";
    if (axis.to < axis.from) return name + ": the range runs backwards (TO is below FROM)";
    const long count = SweepAxisCount(axis);
    if (count < 1) return name + ": not a range";
    points = count > kMostSweepPoints ? kMostSweepPoints + 1 : std::min(points * count, kMostSweepPoints + 1);
  }
  if (axes.size() == 2 && axes[0].input == axes[1].input)
    return std::string(SweepInputName(axes[0].input)) + " is varied twice";
  if (points > kMostSweepPoints) return "a sweep computes at most " + std::to_string(kMostSweepPoints) + " points";
  return {};
}

namespace {

/// A context like `context` whose messages go nowhere: a sweep asks nobody.
struct QuietContext {
  explicit QuietContext(const Context& outer)
      : context{outer.settings, outer.taxScale, nobody, Interactive::No, nullptr, outer.duty, outer.commission} {}
  QuietContext(const QuietContext&) = delete;
  QuietContext& operator=(const QuietContext&) = delete;
  NullMessageSink nobody;
  Context context;
};

/// The entry and its rule, without the recalculation.
void EnterValue(AnalysisModel& model, const Context& context, SweepInput input, double value) {
  if (const auto row = SheetRowOf(input)) {
    SheetPlace(model, *row) = value;
    ApplyInvestmentEditRule(model, context, static_cast<int>(*row), 0);
  } else if (input == SweepInput::Vacancy) {
    EnterVacancy(model, value);
  } else {
    EnterYear1Expenses(model, value);
  }
}

/// Whether the rule of `input` reads nothing but the figure entered and writes only
/// the rows it fills: then entering it after another entry gives the same inputs
/// whether or not the analysis was recalculated in between, and a grid point needs
/// one recalculation instead of two. The growth rate is such a rule unless the
/// property value follows the capitalisation rate, whose rule reads the net rents.
bool RuleStandsAlone(SweepInput input, const AnalysisModel& model) {
  switch (input) {
    case SweepInput::Cpi:
    case SweepInput::Interest: return true;
    case SweepInput::Growth: return !model.isOn(OptionSlot::ValueFromCapRate);
    default: return false;
  }
}

}  // namespace

void ApplySweepEdit(AnalysisModel& model, const Context& context, SweepInput input, double value) {
  const QuietContext quiet(context);
  EnterValue(model, quiet.context, input, value);
  RecalculateAndShow(model, quiet.context);
}

SweepResult ReadSweepResult(const AnalysisModel& model) {
  return {model.inv(InvRow::RateOfReturn, 0), model.inv(InvRow::AfterTaxCashFlow, 1),
          model.inv(InvRow::Equity, model.horizon())};
}

SweepResult SweepPoint(const AnalysisModel& base, const Context& context, SweepInput input, double value) {
  auto copy = std::make_unique<AnalysisModel>(base);
  ApplySweepEdit(*copy, context, input, value);
  return ReadSweepResult(*copy);
}

std::vector<SweepResult> RunSweep(const AnalysisModel& base, const Context& context, std::span<const SweepAxis> axes) {
  std::vector<SweepResult> results;
  if (axes.empty() || axes.size() > 2) return results;
  const std::vector<double> rows = SweepAxisValues(axes[0]);
  // One model for every point, copied over from the analysis each time.
  auto point = std::make_unique<AnalysisModel>();
  if (axes.size() == 1) {
    results.reserve(rows.size());
    for (double v : rows) {
      *point = base;
      ApplySweepEdit(*point, context, axes[0].input, v);
      results.push_back(ReadSweepResult(*point));
    }
    return results;
  }
  const std::vector<double> columns = SweepAxisValues(axes[1]);
  results.reserve(rows.size() * columns.size());
  if (RuleStandsAlone(axes[1].input, base)) {
    // Both entries on the analysis, then the one recalculation of the second.
    const QuietContext quiet(context);
    for (double r : rows) {
      for (double c : columns) {
        *point = base;
        EnterValue(*point, quiet.context, axes[0].input, r);
        EnterValue(*point, quiet.context, axes[1].input, c);
        RecalculateAndShow(*point, quiet.context);
        results.push_back(ReadSweepResult(*point));
      }
    }
    return results;
  }
  auto rowModel = std::make_unique<AnalysisModel>();
  for (double r : rows) {
    *rowModel = base;
    ApplySweepEdit(*rowModel, context, axes[0].input, r);
    for (double c : columns) {
      *point = *rowModel;
      ApplySweepEdit(*point, context, axes[1].input, c);
      results.push_back(ReadSweepResult(*point));
    }
  }
  return results;
}

std::vector<std::vector<std::string>> SweepTableCells(SweepInput input, std::span<const double> values,
                                                      std::span<const SweepResult> results) {
  std::vector<std::vector<std::string>> rows{
      {std::string(SweepInputName(input)), "IRR %", "After-tax cash flow (yr 1)", "Equity at horizon"}};
  for (std::size_t i = 0; i < values.size() && i < results.size(); ++i) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, values[i], std::chars_format::fixed);
    rows.push_back({ec == std::errc{} ? std::string(buffer, end) : FigureText(values[i]), FigureText(results[i].irr),
                    FigureText(results[i].afterTaxCashFlow), FigureText(results[i].equityAtHorizon)});
  }
  return rows;
}

}  // namespace vrx
