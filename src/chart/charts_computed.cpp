// The catalogue's charts whose figures are worked out before they are drawn; most
// of them leave those figures in the work table for the page to print.

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "chart/chart_canvas.h"
#include "chart/toolkit.h"
#include "input/number_format.h"
#include "projection/returns.h"
#include "rules/tax_scales.h"

namespace vrx {

namespace {

// The work table's rows, by what the charts keep in them.
enum TableRow : int {
  // These are the rows of the work table that the charts fill for the page to print. Each chart
  // writes its own rows and no row is shared: who pays 0, 1, 16; bank 2–6; invested 7; tax 8–12
  // and 15; ratios 13–14; yields 17–19; income 20–26.
  kYouPart = 0,
  kTenantPart = 1,
  kMoneyIn = 2,
  kMoneyOut = 3,
  kCash = 4,
  kOutInBank = 5,
  kProperty = 6,
  kInvested = 7,
  kIncomeWithout = 8,
  kTaxWithout = 9,
  kCumTaxWithout = 10,
  kTaxWith = 11,
  kCumTaxWith = 12,
  kCombinedValue = 13,
  kCombinedLvr = 14,
  kTaxSaved = 15,
  kTotalToPay = 16,
  kNetRent = 17,
  kGrossYield = 18,
  kNetYield = 19,
  kCumRent = 20,
  kCumCredits = 21,
  kCumIncome = 22,
  kCumInterest = 23,
  kCumExpenses = 24,
  kCumOutgoings = 25,
  kCumDifference = 26,
};

// The slice order of the pies: the investor, the tenant, then the tax credit.
constexpr std::array<std::string_view, 3> kPayers{"You", "Tenant", "Taxman"};

// A share below this is no share: the divisions of the ratios are guarded by it.
constexpr double kSmallest = 0.0001;

// Formats into a fixed buffer. snprintf cuts any longer text, and the formats and texts used here
// are far shorter than 96 and 160 characters.
std::string Printf(const char* format, int n) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

std::string Printf(const char* format, std::string_view text, int n) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, std::string(text).c_str(), n);
  return buffer;
}

// Costs are shared out for "totpie" and the "whot" names; otherwise the interest.
bool SharesCosts(std::string_view name) { return name == "totpie" || name.find("whot") != std::string_view::npos; }

// Years 1-40 of the investor's, the tenant's and the whole part in rows 0, 1 and 16.
void FillWhoPays(const ChartCanvas& c) {
  const AnalysisModel& m = c.analysis();
  const bool costs = SharesCosts(c.name);
  // Year 0 is left as it was; every year from 1 to kLastYear is rewritten on each call.
  for (int y = 1; y <= kLastYear; ++y) {
    if (costs) {
      // Cost sharing: the tenant's part is the whole rent, against expenses, interest and
      // investments. The investor's part is the after-tax flow negated, so money put in becomes a
      // positive part.
      c.Table(kTenantPart, y) = m.inv(InvRow::GrossRent, y);
      c.Table(kTotalToPay, y) =
          m.inv(InvRow::RentalExpenses, y) + m.inv(InvRow::LoanInterest, y) + m.inv(InvRow::Investments, y);
      c.Table(kYouPart, y) = -m.inv(InvRow::AfterTaxCashFlow, y);
    } else {
      // Interest sharing: the tenant's part is the rent left after expenses, and the investments
      // are taken out of the investor's part just as they are left out of the total.
      c.Table(kTenantPart, y) = m.inv(InvRow::GrossRent, y) - m.inv(InvRow::RentalExpenses, y);
      c.Table(kTotalToPay, y) = m.inv(InvRow::LoanInterest, y);
      c.Table(kYouPart, y) = -m.inv(InvRow::AfterTaxCashFlow, y) - m.inv(InvRow::Investments, y);
    }
  }
}

void DrawNothingToPay(const ChartCanvas& c) {
  // Draws a pie of three zero slices titled "Nothing to pay".
  DrawPie(c.list, c.frame, c.device, {0, 0, 0}, kPayers, "Nothing to pay");
}

}  // namespace

void DrawPieChart(const ChartCanvas& c) {
  FillWhoPays(c);
  // Only year 1 is shown, so only its total decides: a total of zero or below draws the empty pie.
  if (c.Table(kTotalToPay, 1) <= 0) {
    DrawNothingToPay(c);
    return;
  }
  const std::string title =
      std::string("Who pays the ") + (c.name == "totpie" ? "cost" : "interest") + " (1st year)?";
  DrawPie(c.list, c.frame, c.device,
          {c.Table(kYouPart, 1), c.Table(kTenantPart, 1), c.analysis().inv(InvRow::TaxCredit, 1)}, kPayers, title);
}

void DrawWhoPays(const ChartCanvas& c) {
  FillWhoPays(c);
  const AnalysisModel& m = c.analysis();
  // The run covers at least 10 years even for a shorter horizon, and at most kLastYear.
  int n = std::max<int>(m.horizonYear, 10);
  n = std::min(n, kLastYear);
  // The run ends before the first year with nothing to pay. Horizon 15 with year 8 at 0 gives n =
  // 7; a year 1 at 0 gives n = 0 and the empty pie.
  for (int y = 1; y <= n; ++y) {
    if (c.Table(kTotalToPay, y) <= 0) {
      n = y - 1;
      break;
    }
  }
  if (n < 1) {
    DrawNothingToPay(c);
    return;
  }
  const bool costs = c.name.find("whot") != std::string_view::npos;
  double you = 0;
  double tenant = 0;
  double tax = 0;
  for (int y = 1; y <= n; ++y) {
    you += c.Table(kYouPart, y);
    tenant += c.Table(kTenantPart, y);
    tax += m.inv(InvRow::TaxCredit, y);
  }
  // A summed part below zero counts as nothing, so it cannot lower the total the other shares are
  // divided by.
  you = std::max(you, 0.0);
  tenant = std::max(tenant, 0.0);
  tax = std::max(tax, 0.0);
  const double total = you + tenant + tax;

  // Names without "gr" get one pie of average percentages; with a zero total nothing is drawn at
  // all.
  if (c.name.find("gr") == std::string_view::npos) {
    if (total > 0) {
      DrawPie(c.list, c.frame, c.device, {you * 100 / total, tenant * 100 / total, tax * 100 / total}, kPayers,
              Printf("Average contribution (%d years)", n));
    }
    return;
  }

  const std::string title = Printf(costs ? "Who pays the costs (%d years)" : "Who pays the interest (%d years)", n);
  std::vector<double> x;
  std::vector<double> whole;
  std::vector<double> youAndTax;
  std::vector<double> youOnly;
  for (int y = 1; y <= n; ++y) {
    const double a = std::max(c.Table(kYouPart, y), 0.0);
    const double b = std::max(c.Table(kTenantPart, y), 0.0);
    const double t = std::max(m.inv(InvRow::TaxCredit, y), 0.0);
    const double sum = a + b + t;
    // Each year's bar stands at y - 0.5, in the middle of the slot from y - 1 to y.
    x.push_back(y - 0.5);
    whole.push_back(100);
    // The shares are guarded by the sum they divide, not by the year's total to
    // pay: a year with something to pay but nothing paid by anyone has no shares.
    youAndTax.push_back(sum > 0 ? (a + t) * 100 / sum : 0);
    youOnly.push_back(sum > 0 ? a * 100 / sum : 0);
  }
  DrawAxes(c.list, c.frame, c.device, x, whole, kYearFromPurchase, "(%)", title);
  // The stacks are drawn tallest first: 100, then investor plus tax, then investor alone. Each
  // later bar covers the bottom of the one before, so the bands read investor, tax credit, tenant
  // from the bottom up, matching the legend styles 1, 0, 2.
  DrawBars(c.list, c.frame, c.device, 2, x, whole);
  DrawBars(c.list, c.frame, c.device, 0, x, youAndTax);
  DrawBars(c.list, c.frame, c.device, 1, x, youOnly);
  if (total > 0) {
    // Rounds to the nearest percent: 1234 of 5000 is 24.68, plus 0.5 gives 25. The three shares
    // need not add up to 100.
    const auto share = [&](double s) { return static_cast<int>(s * 100 / total + 0.5); };
    DrawLegendEntry(c.list, c.frame, c.device, 2, 25, 3, Printf("%s (%d%%)", "Tenant", share(tenant)));
    DrawLegendEntry(c.list, c.frame, c.device, 0, 26, 3, Printf("%s (%d%%)", "Taxman", share(tax)));
    DrawLegendEntry(c.list, c.frame, c.device, 1, 27, 3, Printf("%s (%d%%)", "You", share(you)));
  }
}

void DrawRateOfReturn(const ChartCanvas& c) {
  AnalysisModel& m = c.analysis();
  const Context& context = c.source.context;
  // Both calls rework the generation's copy before its rows are read. The kept rates come from the
  // investment rows and the sold rates from the sale rows, for years 1 to 24.
  SaleAnalysis(m, context, 1, 25, -1);
  RateOfReturn(m, context, AllYears::Yes, 25);
  TwoSeriesChart chart;
  chart.title = "Investment Property Internal Rate of Return";
  for (int y = 1; y <= 24; ++y) {
    // Kept bars stand at y - 0.25 and sold bars at y, so each year's pair stands 0.25 apart.
    chart.first.x.push_back(y - 0.25);
    chart.first.y.push_back(m.inv(InvRow::RateOfReturn, y));
    chart.second.x.push_back(y);
    chart.second.y.push_back(m.sale(SaleRow::IrrIfSold, y));
  }
  chart.firstLegend = "If kept";
  chart.secondLegend = "If sold";
  // The axes are fitted to the kept rates alone; the sold rates are not taken into the range.
  chart.axes = AxesOver::First;
  DrawTwoSeries(c, chart);
  // The sheets' own figures again: the rate over the horizon and the bottom line.
  RateOfReturn(m, context, AllYears::No, m.horizon());
}

void DrawBankComparison(const ChartCanvas& c, ChartKind kind) {
  const bool sold = kind == ChartKind::BankSold;
  const AnalysisModel& m = c.analysis();
  // Turns the percent into a fraction: 6 gives 0.06.
  const double r = c.source.bankRate / 100;
  // Bank interest is taxed at the flat marginal rate whatever the tax mode.
  const double t = m.scalar(ScalarSlot::FlatTaxRate);
  // The after-tax growth: at 6 % with a tax rate of 0.3 it is 0.7 × 0.06 = 0.042.
  const double grow = (1 - t) * r;
  const auto equity = [&](int y) { return sold ? m.sale(SaleRow::EquityAfterSale, y) : m.inv(InvRow::Equity, y); };
  // Year 0's outlay opens the cash side: the money put in at purchase is banked instead.
  c.Table(kMoneyIn, 0) = c.Table(kCash, 0) = -m.inv(InvRow::AfterTaxCashFlow, 0);
  c.Table(kOutInBank, 0) = 0;
  c.Table(kProperty, 0) = equity(0);
  for (int y = 1; y <= kLastYear; ++y) {
    const double flow = m.inv(InvRow::AfterTaxCashFlow, y);
    // A negative flow is money put in and a positive flow is money taken out; each year fills only
    // one of the two.
    c.Table(kMoneyIn, y) = flow < 0 ? -flow : 0;
    c.Table(kMoneyOut, y) = flow < 0 ? 0 : flow;
    // Last year's balance grows a full year and this year's deposit half a year. Balance 10000 and
    // deposit 2000 at 0.042 give 10000 + 2000 + 0.042 × 11000 = 12462.
    c.Table(kCash, y) = c.Table(kCash, y - 1) + c.Table(kMoneyIn, y) +
                        grow * (c.Table(kCash, y - 1) + 0.5 * c.Table(kMoneyIn, y));
    c.Table(kOutInBank, y) = c.Table(kOutInBank, y - 1) + c.Table(kMoneyOut, y) +
                             grow * (c.Table(kOutInBank, y - 1) + 0.5 * c.Table(kMoneyOut, y));
    // The property side banks its own surplus the same way and adds the equity, taken after sale
    // for bns.
    c.Table(kProperty, y) = c.Table(kOutInBank, y) + equity(y);
  }
  YearSeries property{};
  YearSeries cash{};
  for (int y = 0; y <= kLastYear; ++y) {
    property[y] = c.Table(kProperty, y);
    cash[y] = c.Table(kCash, y);
  }
  TwoSeriesChart chart;
  chart.title = sold ? "Investment in Property (if sold) vs Cash" : "Investment in Property vs Cash";
  chart.first = YearBars(property, 0, 25);
  chart.second = YearBars(cash, 0, 25, 0.25);
  chart.firstLegend = sold ? "Property (after sale)" : "Property";
  chart.secondLegend = "Cash (" + FormatValue(FMT_TWO_DECIMALS | FMT_PERCENT, c.source.bankRate, c.settings(), 0) + ")";
  // The axes are fitted to the property side alone.
  chart.axes = AxesOver::First;
  DrawTwoSeries(c, chart);
}

void DrawIncomeExpenses(const ChartCanvas& c) {
  const AnalysisModel& m = c.analysis();
  // Each running total builds on the year-0 cell as the table holds it. The difference row is
  // outgoings less income.
  for (int y = 1; y <= 25; ++y) {
    c.Table(kCumRent, y) = c.Table(kCumRent, y - 1) + m.inv(InvRow::GrossRent, y);
    c.Table(kCumCredits, y) = c.Table(kCumCredits, y - 1) + m.inv(InvRow::TaxCredit, y);
    c.Table(kCumIncome, y) = c.Table(kCumRent, y) + c.Table(kCumCredits, y);
    c.Table(kCumInterest, y) = c.Table(kCumInterest, y - 1) + m.inv(InvRow::LoanInterest, y);
    c.Table(kCumExpenses, y) = c.Table(kCumExpenses, y - 1) + m.inv(InvRow::RentalExpenses, y);
    c.Table(kCumOutgoings, y) = c.Table(kCumInterest, y) + c.Table(kCumExpenses, y);
    c.Table(kCumDifference, y) = c.Table(kCumOutgoings, y) - c.Table(kCumIncome, y);
  }
  YearSeries income{};
  YearSeries outgoings{};
  for (int y = 0; y <= 25; ++y) {
    income[y] = c.Table(kCumIncome, y);
    outgoings[y] = c.Table(kCumOutgoings, y);
  }
  TwoSeriesChart chart;
  chart.title = "Cumulative Income & Expenses";
  chart.first = YearBars(income, 0, 25);
  chart.second = YearBars(outgoings, 0, 25, 0.25);
  chart.firstLegend = "Cumulative Income";
  chart.secondLegend = "Cumulative Expenses";
  chart.axes = AxesOver::First;
  DrawTwoSeries(c, chart);
}

void DrawEquityInvested(const ChartCanvas& c) {
  const AnalysisModel& m = c.analysis();
  YearSeries invested{};
  // Monies invested start at year 0's investments. Each later year takes off the after-tax flow,
  // so money put in adds to the total: 50000 followed by a flow of -3000 gives 53000.
  invested[0] = c.Table(kInvested, 0) = m.inv(InvRow::Investments, 0);
  for (int y = 0; y < kLastYear; ++y) {
    invested[y + 1] = c.Table(kInvested, y + 1) = c.Table(kInvested, y) - m.inv(InvRow::AfterTaxCashFlow, y + 1);
  }
  TwoSeriesChart chart;
  chart.title = "Investment Property Equity vs Cumulative Monies Invested";
  chart.first = YearBars(m.inv(InvRow::Equity), 0, 25);
  chart.second = YearBars(invested, 0, 25, 0.25);
  chart.firstLegend = "Equity";
  chart.secondLegend = "Cumulative Investment";
  chart.axes = AxesOver::First;
  DrawTwoSeries(c, chart);
}

void DrawWeekly(const ChartCanvas& c, ChartKind kind) {
  const bool six = kind == ChartKind::WeeklySix;
  const AnalysisModel& m = c.analysis();
  // The averages are per week over h years, that is 52 × h weeks: 10 years give 520.
  const int h = m.horizon();
  const double weeks = 52.0 * h;
  auto& s = c.work.scalars.values;
  double nonCash = 0;
  // Non-cash deductions are counted from year 0; the projection rows are counted only from year 1.
  for (int y = 0; y <= h; ++y) nonCash += m.inv(InvRow::NonCashDeductions, y);
  const auto sum = [&](ProjRow row) {
    double total = 0;
    for (int y = 1; y <= h; ++y) total += m.proj(row, y);
    return total;
  };
  s[92] = nonCash;
  s[93] = sum(ProjRow::PrincipalRepaid);
  s[94] = sum(ProjRow::InterestPaidInCash);
  s[95] = sum(ProjRow::ExpensesPaidInCash);
  s[97] = sum(ProjRow::RentToCashFlow);
  s[98] = sum(ProjRow::TaxCreditToCashFlow);
  // Scalar 96 adds the four outgoing totals, 99 adds the two incoming ones, and 100 is 99 less 96.
  // Scalars 101 to 103 are those three per week.
  s[96] = s[92] + s[93] + s[94] + s[95];
  s[99] = s[97] + s[98];
  s[100] = s[99] - s[96];
  s[101] = s[96] / weeks;
  s[102] = s[99] / weeks;
  s[103] = s[100] / weeks;
  // Scalars 104 to 106 are the changes from year 0 to year h in property value, loan and equity;
  // 107 to 109 are the same changes per week.
  s[104] = m.inv(InvRow::PropertyValue, h) - m.inv(InvRow::PropertyValue, 0);
  s[105] = m.inv(InvRow::LoanAmount, h) - m.inv(InvRow::LoanAmount, 0);
  s[106] = m.inv(InvRow::Equity, h) - m.inv(InvRow::Equity, 0);
  s[107] = s[104] / weeks;
  s[108] = s[105] / weeks;
  s[109] = s[106] / weeks;

  std::vector<double> values;
  std::vector<int> styles;
  std::vector<std::string_view> labels;
  if (six) {
    // Cash out and the loan change are negated: the outgoings then stand as a negative bar, and a
    // loan that shrinks shows as a positive one.
    values = {s[102], -s[101], s[103], s[107], -s[108], s[109]};
    styles = {0, 0, 1, 2, 2, 1};
    labels = {"Cash in", "Cash out", "Cash net", "Property", "Loan", "Equity"};
  } else {
    values = {s[103], s[109]};
    // Each bar is drawn in style 0 when it is positive and in style 1 otherwise.
    styles = {s[103] > 0 ? 0 : 1, s[109] > 0 ? 0 : 1};
    labels = {"Net Cash Flow", "Equity growth"};
  }
  std::vector<double> x;
  // Bars stand at 0.5, 1.5 and so on. The six-bar groups centre on 1.5 and 4.5, the middles of
  // bars 0–2 and 3–5.
  for (std::size_t i = 0; i < values.size(); ++i) x.push_back(static_cast<double>(i) + 0.5);
  DrawAxes(c.list, c.frame, c.device, x, values, kNoLabel, c.settings().currency + "/week",
           "Average Projected Weekly Cash Flow & Equity Growth");
  // Each bar alone at its own place in its own style, 0.75 wide: drawn as one
  // series the bars would take their width from the steps between them.
  for (std::size_t i = 0; i < values.size(); ++i) {
    DrawBars(c.list, c.frame, c.device, styles[i], std::span(&x[i], 1), std::span(&values[i], 1),
             kSingleBarHalfWidth);
  }
  // Labels go below the plot, measured by the frame's y range as it stands once the axes are
  // drawn: 5 % of that range down for bar labels and 15 % for group titles.
  const double range = c.frame.yMax - c.frame.yMin;
  const double labelY = c.frame.yMin - 0.05 * range;
  for (std::size_t i = 0; i < values.size(); ++i) {
    DrawChartText(c.list, c.frame, c.device, x[i], labelY, labels[i], kAlignCentre, kFontNormal);
  }
  if (six) {
    const double groupY = c.frame.yMin - 0.15 * range;
    DrawChartText(c.list, c.frame, c.device, 1.5, groupY, "Investment Cash Flow", kAlignCentre, kFontBold);
    DrawChartText(c.list, c.frame, c.device, 4.5, groupY, "Investment Growth", kAlignCentre, kFontBold);
  }
}

void DrawTax(const ChartCanvas& c) {
  const AnalysisModel& m = c.analysis();
  const ActiveTaxScale& scale = c.source.context.taxScale;
  const double share = m.scalar(ScalarSlot::OwnershipShare);
  // The share is in percent. Beyond either end, one owner takes the whole rent and all the
  // deductions.
  const bool investorAlone = share > 99.99;
  const bool partnerAlone = share < 0.01;
  // The tax of one owner on x, less that owner's offsets, never below 0.
  const auto tax = [&](Person p, int y, double x) {
    return std::max(0.0, TaxAndMarginalRate(scale, x).tax - m.income(IncomeRow::TaxOffsets, p)[y]);
  };
  const auto without = [&](Person p, int y) { return m.income(IncomeRow::TaxableIncome, p)[y]; };
  for (int y = 1; y <= kLastYear; ++y) {
    double income = 0;
    double before = 0;
    double after = 0;
    const double rent = m.inv(InvRow::GrossRent, y);
    const double deductions = m.inv(InvRow::TotalDeductions, y);
    // A sole owner is taxed on income plus the property's whole rent less its deductions. Joint
    // owners are each taxed on their own split from the tax work rows.
    if (investorAlone || partnerAlone) {
      const Person p = investorAlone ? Person::Investor : Person::Partner;
      income = without(p, y);
      before = tax(p, y, income);
      after = tax(p, y, income + rent - deductions);
    } else {
      income = without(Person::Investor, y) + without(Person::Partner, y);
      before = tax(Person::Investor, y, without(Person::Investor, y)) +
               tax(Person::Partner, y, without(Person::Partner, y));
      after = tax(Person::Investor, y,
                  without(Person::Investor, y) + m.taxWork(TaxWorkRow::InvestorRent, y) -
                      m.taxWork(TaxWorkRow::InvestorDeductions, y)) +
              tax(Person::Partner, y,
                  without(Person::Partner, y) + m.taxWork(TaxWorkRow::PartnerRent, y) -
                      m.taxWork(TaxWorkRow::PartnerDeductions, y));
    }
    if (m.isOn(OptionSlot::Nras)) {
      // With the Nras option on, the after-tax figure drops by the difference between the two
      // incentive rows.
      after -= m.proj(ProjRow::NrasIncentive, y) - m.proj(ProjRow::NrasIncentive2, y);
    }
    c.Table(kIncomeWithout, y) = income;
    c.Table(kTaxWithout, y) = before;
    // The running totals build on the year-0 cells as held. The tax saved is the gap between the
    // two running totals.
    c.Table(kCumTaxWithout, y) = c.Table(kCumTaxWithout, y - 1) + before;
    c.Table(kTaxWith, y) = after;
    c.Table(kCumTaxWith, y) = c.Table(kCumTaxWith, y - 1) + after;
    c.Table(kTaxSaved, y) = c.Table(kCumTaxWithout, y) - c.Table(kCumTaxWith, y);
  }
  YearSeries current{};
  YearSeries withIt{};
  for (int y = 0; y <= kLastYear; ++y) {
    current[y] = c.Table(kCumTaxWithout, y);
    withIt[y] = c.Table(kCumTaxWith, y);
  }
  TwoSeriesChart chart;
  chart.title = "Cumulative Tax Liabilities";
  chart.first = YearBars(current, 0, 25);
  chart.second = YearBars(withIt, 0, 25, 0.25);
  chart.firstLegend = "Current";
  chart.secondLegend = "New";
  chart.axes = AxesOver::First;
  DrawTwoSeries(c, chart);
}

void DrawLoanValueRatios(const ChartCanvas& c) {
  const AnalysisModel& m = c.analysis();
  YearSeries ratio{};
  for (int y = 0; y <= kLastYear; ++y) {
    const double value = m.inv(InvRow::PropertyValue, y) + m.proj(ProjRow::HomeValue, y);
    c.Table(kCombinedValue, y) = value;
    // A combined value under kSmallest gives NoValue; otherwise the ratio is debt over value in
    // percent, so 400000 on 800000 gives 50.
    ratio[y] = c.Table(kCombinedLvr, y) = value < kSmallest ? NoValue : m.proj(ProjRow::TotalDebt, y) * 100 / value;
  }
  TwoSeriesChart chart;
  chart.title = "Combined Loan Value Ratios";
  // The chart shows as many years as the home loan's term rule gives.
  chart.first = YearBars(ratio, 0, YearsByTerm(m));
  chart.axes = AxesOver::First;
  DrawTwoSeries(c, chart);
}

void DrawYields(const ChartCanvas& c) {
  const AnalysisModel& m = c.analysis();
  ChartSeries netReturn;
  ChartSeries growth;
  ChartSeries netYield;
  for (int i = 0; i < 25; ++i) {
    const int y = i + 1;
    // Each year's yield is on the value at the end of the year before: rent 20000 on 500000 gives
    // 4 %.
    const double start = m.inv(InvRow::PropertyValue, y - 1);
    const double rent = m.inv(InvRow::GrossRent, y);
    c.Table(kNetRent, y) = rent - m.inv(InvRow::RentalExpenses, y);
    // A yield on no value is no figure, as a loan-to-value ratio on no value is not:
    // without the guard a sold or unpriced property would divide by zero.
    const bool priced = start >= kSmallest;
    c.Table(kGrossYield, y) = priced ? rent * 100 / start : NoValue;
    c.Table(kNetYield, y) = priced ? c.Table(kNetRent, y) * 100 / start : NoValue;
    const double rate = m.inv(InvRow::CapitalGrowth, y);
    // Three bars per year, at 0.3, 0.5 and 0.7 into the slot, with year 1 in slot 0.
    netReturn.x.push_back(i + 0.3);
    // Net return adds the growth rate to the net yield, and it is missing whenever the yield is.
    netReturn.y.push_back(priced ? c.Table(kNetYield, y) + rate : NoValue);
    growth.x.push_back(i + 0.5);
    growth.y.push_back(rate);
    netYield.x.push_back(i + 0.7);
    netYield.y.push_back(c.Table(kNetYield, y));
  }
  // The axes are fitted to the net-return figures alone; growth and net yield are not taken into
  // the range.
  DrawAxes(c.list, c.frame, c.device, netReturn.x, netReturn.y, kYearFromPurchase, c.CurrencyTitle(),
           "Capital Growth & Net Yield");
  DrawBars(c.list, c.frame, c.device, 0, netReturn.x, netReturn.y);
  DrawBars(c.list, c.frame, c.device, 2, growth.x, growth.y);
  DrawBars(c.list, c.frame, c.device, 1, netYield.x, netYield.y);
  // The legend entries share row 25, at positions 16, 0 and 8, in the same styles as their bars.
  DrawLegendEntry(c.list, c.frame, c.device, 0, 25, 16, "Net Return");
  DrawLegendEntry(c.list, c.frame, c.device, 2, 25, 0, "Growth");
  DrawLegendEntry(c.list, c.frame, c.device, 1, 25, 8, "Net Yield");
}

}  // namespace vrx
