/*
 * Chooses a catalogue chart by the name a page template gives and draws it. DrawChart resolves the
 * name through SelectChart, which tries the contained words first and then the exact names. It
 * then prepares a fresh ChartFrame tied to the context's message sink and settings, and hands a
 * ChartCanvas to the routine for that kind. The computed charts are drawn in charts_computed.cpp.
 * The year-series charts are built here by DrawSeriesKind, which slices analysis rows with
 * YearBars into a TwoSeriesChart; DrawTwoSeries then fits the axes and draws the bars and legend
 * entries. The year counts come from the 25/30/35/40 rules of YearsByTerm, YearsByHorizon and
 * YearsUntilPositive.
 */
#include "chart/catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "chart/chart_canvas.h"
#include "chart/toolkit.h"

namespace vrx {

namespace {

// The names chosen by a word they contain, tried in this order: "whopvd" is a "who"
// chart and "cfpie" a pie.
constexpr std::array<std::pair<std::string_view, ChartKind>, 5> kContained{{
    {"pie", ChartKind::InterestPie},
    {"who", ChartKind::WhoPays},
    {"pvd", ChartKind::ValueDebt},
    {"hvd", ChartKind::HomeValueDebt},
    {"cf", ChartKind::CashFlows},
}};

// "totpie" is no exact name here: it contains "pie", and is told from the other pies
// once "pie" has matched.
constexpr std::array<std::pair<std::string_view, ChartKind>, 19> kExact{{
    {"ror", ChartKind::RateOfReturn},
    {"bnk", ChartKind::BankKept},
    {"bns", ChartKind::BankSold},
    {"accio", ChartKind::IncomeExpenses},
    {"ieq", ChartKind::EquityInvested},
    {"tic2", ChartKind::WeeklyTwo},
    {"tic6", ChartKind::WeeklySix},
    {"ilp", ChartKind::InvestmentLoanPayments},
    {"hlp", ChartKind::HomeLoanPayments},
    {"blb", ChartKind::LoanBalances},
    {"tax", ChartKind::Tax},
    {"lvr", ChartKind::LoanValueRatios},
    {"bwchar", ChartKind::WealthBuilder},
    {"hiecha", ChartKind::HomeInvestmentEquity},
    {"yield", ChartKind::Yields},
    {"wbinex", ChartKind::WbIncomeExpenditure},
    {"wbnwie", ChartKind::WbNetWorth},
    {"wblvr", ChartKind::WbRatios},
    {"wbatax", ChartKind::WbCashFlows},
}};

// One spelling for each chart and for each variant the drawing code tells apart by name ("whot",
// "gr", "40"). Every entry here passes SelectChart, and the entries follow the order of the
// ChartKind enumeration.
constexpr std::array<std::string_view, 30> kCatalogueNames{
    "pie",   "totpie", "who",  "whot", "whogr", "whotgr", "pvd",    "pvd40",  "hvd",    "cf",
    "cf40",  "ror",    "bnk",  "bns",  "accio", "ieq",    "tic2",   "tic6",   "ilp",    "hlp",
    "blb",   "tax",    "lvr",  "bwchar", "hiecha", "yield", "wbinex", "wbnwie", "wblvr", "wbatax"};

// The only lengths the year charts take; each rule below picks the first one that fits.
constexpr std::array<int, 4> kYearCounts{25, 30, 35, 40};

// Gives the first of 25, 30, 35, 40 that reaches m, so 27 gives 30 and 25 gives 25. An m above 40
// finds none and gives kLastYear.
int FirstCountAtLeast(double m) {
  for (const int n : kYearCounts) {
    if (n >= m) return n;
  }
  return kLastYear;
}

bool Contains(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

// Two series of years `first` .. `first + count - 1`, the second 0.25 to the right.
TwoSeriesChart YearsChart(std::string title, std::string_view xTitle, const YearSeries& a, const YearSeries& b,
                          int first, int count, std::string legendA, std::string legendB) {
  // Both series are cut to the same years, so bar i of each belongs to the same year, and
  // AxesOver::Larger can pair them by index.
  TwoSeriesChart chart;
  chart.title = std::move(title);
  chart.xTitle = xTitle;
  chart.first = YearBars(a, first, count);
  chart.second = YearBars(b, first, count, 0.25);
  chart.firstLegend = std::move(legendA);
  chart.secondLegend = std::move(legendB);
  return chart;
}

void DrawSeriesKind(const ChartCanvas& c, ChartKind kind) {
  AnalysisModel& m = c.analysis();
  switch (kind) {
    case ChartKind::ValueDebt: {
      // Only a name with "40" in it (pvd40) shows forty years; any other pvd name shows 25.
      const int n = Contains(c.name, "40") ? 40 : 25;
      DrawTwoSeries(c, YearsChart("Investment Property Value & Debt", kYearFromPurchase, m.inv(InvRow::PropertyValue),
                                  m.inv(InvRow::LoanAmount), 0, n, "Value", "Debt"));
      return;
    }
    case ChartKind::HomeValueDebt:
      DrawTwoSeries(c, YearsChart("Home Value & Loan Balance", kYearFromPurchase, m.proj(ProjRow::HomeValue),
                                  m.proj(ProjRow::HomeLoanBalance), 0, YearsByTerm(m), "Value", "Loan Balance"));
      return;
    case ChartKind::CashFlows: {
      // cf40 shows forty years. Plain cf stops at the first of years 25, 30, 35, 40 whose pre-tax
      // flow is positive, so the chart reaches the year that flow turns positive.
      const int n = Contains(c.name, "40") ? 40 : YearsUntilPositive(m.inv(InvRow::PreTaxCashFlow));
      TwoSeriesChart chart = YearsChart("Investment Property Cash Flows", kYearFromPurchase,
                                        m.inv(InvRow::PreTaxCashFlow), m.inv(InvRow::AfterTaxCashFlow), 0, n,
                                        "Pre-tax", "After-tax");
      // Cash flows are often negative. Fitting the axes to every figure of both series keeps the
      // lowest bar on the chart, where the larger figure at each bar would leave a more negative
      // second figure out.
      chart.axes = AxesOver::Both;
      DrawTwoSeries(c, chart);
      return;
    }
    case ChartKind::InvestmentLoanPayments:
      // Sized by the home loan's term, as it always has been, though it shows the
      // investment loan.
      DrawTwoSeries(c, YearsChart("Investment Loan Payments", kYearFromPurchase,
                                  m.proj(ProjRow::InvestmentLoanPayments), m.inv(InvRow::LoanInterest), 1,
                                  YearsByTerm(m), "Loan Payments", "Interest"));
      return;
    case ChartKind::HomeLoanPayments: {
      YearSeries net{};
      for (int y = 0; y <= kLastYear; ++y) {
        // Payments are net of redraws: a year whose redraws pass its repayments gives a negative
        // bar.
        net[y] = m.proj(ProjRow::HomeLoanRepayments, y) - m.proj(ProjRow::HomeLoanRedraws, y);
      }
      DrawTwoSeries(c, YearsChart("Home Loan Payments", kYears, net, m.proj(ProjRow::HomeLoanInterest), 1,
                                  YearsByTerm(m), "Loan Payments", "Interest"));
      return;
    }
    case ChartKind::LoanBalances:
      DrawTwoSeries(c, YearsChart("Loan Balances", kYearFromPurchase, m.inv(InvRow::LoanAmount),
                                  m.proj(ProjRow::HomeLoanBalance), 0, YearsByTerm(m), "Investment loan",
                                  "Home loan"));
      return;
    case ChartKind::WealthBuilder:
      DrawTwoSeries(c, YearsChart("Building Wealth through Investment Property", kYearFromPurchase,
                                  m.proj(ProjRow::WbTotalValueAtEnd), m.proj(ProjRow::WbTotalLoansAtEnd), 0, 25,
                                  "Total Value", "Total Debt"));
      return;
    case ChartKind::HomeInvestmentEquity: {
      // The total equity is kept in a work row of the analysis (the generation's
      // copy), where the sheets' figures of it are looked for.
      YearSeries& total = m.proj(static_cast<ProjRow>(60));
      // Every year up to kLastYear is written before the row is drawn, so nothing the row held
      // before can show.
      for (int y = 0; y <= kLastYear; ++y) total[y] = m.proj(ProjRow::HomeEquity, y) + m.inv(InvRow::Equity, y);
      DrawTwoSeries(c, YearsChart("Home & Investment Equity", kYearFromPurchase, total,
                                  m.proj(ProjRow::HomeEquityCopy), 0, 25, "Total Equity", "Home Equity (only)"));
      return;
    }
    case ChartKind::WbIncomeExpenditure:
      DrawTwoSeries(c, YearsChart("Total Income & Expenditure", kYears, m.proj(ProjRow::WbTotalIncome),
                                  m.proj(ProjRow::WbTotalExpenditure), 0, YearsByHorizon(m), "Total income",
                                  "Total expenditure"));
      return;
    case ChartKind::WbNetWorth: {
      // The bars start at year 1; year 0 only brings the origin into the axes.
      const int n = YearsByHorizon(m);
      TwoSeriesChart chart = YearsChart("Investment Equity and Net Worth", kYears, m.proj(ProjRow::WbNetWorth),
                                        m.proj(ProjRow::WbInvestmentEquity), 1, n - 1, "Net worth",
                                        "Investment equity");
      // YearBars put bar i at i + 0.5, plus 0.25 for the second series. Moving each bar on by 1
      // puts year 1 at 1.5, which leaves the slot from 0 to 1 free for the origin point.
      for (double& x : chart.first.x) x += 1;
      for (double& x : chart.second.x) x += 1;
      chart.axesFromOrigin = true;
      DrawTwoSeries(c, chart);
      return;
    }
    case ChartKind::WbRatios: {
      // The US wording speaks of debt income and any other country's of debt service. The first
      // legend is the label the analysis keeps for the lender's ratio.
      TwoSeriesChart chart =
          YearsChart(m.country == Country::USA ? "Loan Value and Debt Income Ratios" : "Loan Value and Debt Service Ratios",
                     kYears, m.proj(ProjRow::WbLenderRatio), m.proj(ProjRow::WbTotalLvr), 0, YearsByHorizon(m),
                     m.name(NameSlot::LenderRatioLabel), "Loan Value Ratio");
      // Spelled out so that the axis is an ordinary one: a title containing "%"
      // would make it a percentage axis of 0-100, and the ratios may pass 100.
      chart.yTitle = "(Percent)";
      DrawTwoSeries(c, chart);
      return;
    }
    case ChartKind::WbCashFlows: {
      const YearSeries& after = m.proj(ProjRow::WbAfterTaxCashFlow);
      // 45 stays when none of years 25, 30, 35, 40 has a positive after-tax flow; the cap to
      // kLastYear below then applies.
      int first = 45;
      for (const int n : kYearCounts) {
        if (after[n] > 0) {
          first = n;
          break;
        }
      }
      // The chart runs to the horizon or to the first positive year, whichever is later, and never
      // past kLastYear. For example, horizon 20 with year 30 the first positive gives 30 bars.
      const int n = std::min(std::max<int>(m.horizonYear, first), kLastYear);
      YearSeries pre{};
      // The pre-tax flows are rebuilt by taking the tax credits out of the after-tax flows.
      for (int y = 0; y <= kLastYear; ++y) pre[y] = after[y] - m.proj(ProjRow::WbTaxCredits, y);
      TwoSeriesChart chart = YearsChart("Investment Cash Flows", kYears, pre, after, 0, n, "Pre-tax cash flows",
                                        "After-tax cash flows");
      chart.axes = AxesOver::Both;
      DrawTwoSeries(c, chart);
      return;
    }
    // DrawChart sends every other kind to its own routine; any kind that reached here all the same
    // would draw nothing.
    default:
      return;
  }
}

}  // namespace

std::string ChartCanvas::CurrencyTitle() const { return "(" + settings().currency + ")"; }

ChartSeries YearBars(const YearSeries& values, int first, int count, double shift) {
  ChartSeries s;
  // The loop stops at kLastYear, so first + count may run past the last year without reading
  // outside the series; the result then holds fewer than count bars.
  for (int i = 0; i < count && first + i <= kLastYear; ++i) {
    s.x.push_back(i + 0.5 + shift);
    s.y.push_back(values[first + i]);
  }
  return s;
}

void DrawTwoSeries(const ChartCanvas& c, const TwoSeriesChart& chart) {
  std::vector<double> ax;
  std::vector<double> ay;
  // The point (0, 0) joins the figures the axes are fitted to before any bar does.
  if (chart.axesFromOrigin) {
    ax.push_back(0);
    ay.push_back(0);
  }
  switch (chart.axes) {
    case AxesOver::Larger:
      // Larger walks the first series' bars and takes x from them alone. Where the second series
      // is shorter, its figure counts as missing and the first one's stands.
      for (std::size_t i = 0; i < chart.first.y.size(); ++i) {
        const double a = chart.first.y[i];
        const double b = i < chart.second.y.size() ? chart.second.y[i] : NoValue;
        ax.push_back(chart.first.x[i]);
        // A figure missing from one series leaves the other's.
        ay.push_back(!hasValue(b) ? a : !hasValue(a) ? b : std::max(a, b));
      }
      break;
    case AxesOver::Both:
      ax.insert(ax.end(), chart.first.x.begin(), chart.first.x.end());
      ax.insert(ax.end(), chart.second.x.begin(), chart.second.x.end());
      ay.insert(ay.end(), chart.first.y.begin(), chart.first.y.end());
      ay.insert(ay.end(), chart.second.y.begin(), chart.second.y.end());
      break;
    case AxesOver::First:
      ax.insert(ax.end(), chart.first.x.begin(), chart.first.x.end());
      ay.insert(ay.end(), chart.first.y.begin(), chart.first.y.end());
      break;
  }
  // An empty title marks a chart of amounts, which is titled with the currency.
  const std::string yTitle = chart.yTitle.empty() ? c.CurrencyTitle() : chart.yTitle;
  DrawAxes(c.list, c.frame, c.device, ax, ay, chart.xTitle, yTitle, chart.title);
  DrawBars(c.list, c.frame, c.device, 0, chart.first.x, chart.first.y);
  // The second series is drawn only when it has bars, so a one-series chart such as the loan value
  // ratios draws one set of bars and still keeps its style 0.
  if (!chart.second.x.empty()) DrawBars(c.list, c.frame, c.device, 1, chart.second.x, chart.second.y);
  if (!chart.firstLegend.empty()) DrawLegendEntry(c.list, c.frame, c.device, 0, 25, 1, chart.firstLegend);
  if (!chart.secondLegend.empty()) DrawLegendEntry(c.list, c.frame, c.device, 1, 25, 2, chart.secondLegend);
}

std::optional<ChartKind> SelectChart(std::string_view name) {
  for (const auto& [part, kind] : kContained) {
    // "totpie" contains "pie", so it is told apart here; every other name with "pie" in it gives
    // the interest pie.
    if (Contains(name, part)) return kind == ChartKind::InterestPie && name == "totpie" ? ChartKind::CostPie : kind;
  }
  // Only names that contain none of the five words reach the exact list, so an exact name must
  // avoid them.
  for (const auto& [exact, kind] : kExact) {
    if (name == exact) return kind;
  }
  return std::nullopt;
}

bool IsChartName(std::string_view name) { return SelectChart(name).has_value(); }

std::span<const std::string_view> ChartCatalogueNames() { return kCatalogueNames; }

int YearsByTerm(const AnalysisModel& analysis) {
  const double term = analysis.scalar(ScalarSlot::HomeLoanTermLeft);
  // A non-finite term counts as 0 and every term is capped at 40, so a count always fits. A term
  // of 27.6 floors to 27 and gives 30; a negative term gives 25.
  const double m = std::min(std::floor(std::isfinite(term) ? term : 0), 40.0);
  return FirstCountAtLeast(m);
}

int YearsByHorizon(const AnalysisModel& analysis) {
  // A horizon below 25 reads as 25; one above 40 finds no count and gives kLastYear.
  return FirstCountAtLeast(std::max<double>(analysis.horizonYear, 25));
}

int YearsUntilPositive(const YearSeries& series) {
  // Only years 25, 30, 35 and 40 are looked at: a series positive from year 27 onwards gives 30.
  for (const int n : kYearCounts) {
    if (series[n] > 0) return n;
  }
  return kLastYear;
}

void DrawChart(const MeasuringDevice& device, CGrObjList& list, std::string_view name, int left, int top,
               int right, int bottom, ReportWork& work, const ChartSource& source) {
  const std::optional<ChartKind> kind = SelectChart(name);
  // An unknown name returns before any frame is made, so nothing is drawn and the message sink is
  // never touched.
  if (!kind) return;
  ChartFrame frame;
  // The sink and settings are set before BeginChart, which keeps them while it clears the mapping
  // and the once-per-chart warning flag.
  frame.messages = &source.context.messages;
  frame.settings = &source.context.settings;
  BeginChart(frame, left, top, right, bottom);
  // Every chart gets its plot between 0.2 and 0.9 of the rectangle, whatever the frame held.
  frame.fx0 = 0.2;
  frame.fx1 = 0.9;
  frame.fy0 = 0.2;
  frame.fy1 = 0.9;
  const ChartCanvas canvas{list, frame, device, work, source, name};
  switch (*kind) {
    case ChartKind::InterestPie:
    case ChartKind::CostPie: DrawPieChart(canvas); return;
    case ChartKind::WhoPays: DrawWhoPays(canvas); return;
    case ChartKind::RateOfReturn: DrawRateOfReturn(canvas); return;
    case ChartKind::BankKept:
    case ChartKind::BankSold: DrawBankComparison(canvas, *kind); return;
    case ChartKind::IncomeExpenses: DrawIncomeExpenses(canvas); return;
    case ChartKind::EquityInvested: DrawEquityInvested(canvas); return;
    case ChartKind::WeeklyTwo:
    case ChartKind::WeeklySix: DrawWeekly(canvas, *kind); return;
    case ChartKind::Tax: DrawTax(canvas); return;
    case ChartKind::LoanValueRatios: DrawLoanValueRatios(canvas); return;
    case ChartKind::Yields: DrawYields(canvas); return;
    // The remaining kinds are the year-series charts, which are built straight from analysis rows.
    default: DrawSeriesKind(canvas, *kind); return;
  }
}

}  // namespace vrx
