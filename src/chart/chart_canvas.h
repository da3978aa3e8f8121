#pragma once
// What the catalogue's charts share while one is drawn: the frame, the list, the
// device, the work values and the analysis; and the two-series bar chart most of
// them are.

#include <string>
#include <string_view>
#include <vector>

#include "chart/axis.h"
#include "chart/catalogue.h"

namespace vrx {

struct ChartCanvas {
  CGrObjList& list;
  ChartFrame& frame;
  const MeasuringDevice& device;
  ReportWork& work;
  const ChartSource& source;
  std::string_view name;

  AnalysisModel& analysis() const { return source.analysis; }
  const AppSettings& settings() const { return source.context.settings; }
  /// "(" + currency symbol + ")": the y title of a chart of amounts.
  std::string CurrencyTitle() const;
  /// A cell of the work table; the caller keeps row and year inside it.
  double& Table(int row, int year) const { return work.table.cell(row, year); }
};

inline constexpr std::string_view kYearFromPurchase = "Year from purchase";
inline constexpr std::string_view kYears = "Years";

/// The figures of one series and where its bars stand.
struct ChartSeries {
  std::vector<double> x;
  std::vector<double> y;
};

/// `count` figures of `values` from year `first` on, the i-th at x = i + 0.5 + shift.
ChartSeries YearBars(const YearSeries& values, int first, int count, double shift = 0);

/// Which figures the axes are fitted to.
enum class AxesOver {
  Larger,  // the larger of the two series at each bar
  Both,    // every figure of both series
  First,   // the first series alone
};

/// A chart of two bar series: the first in style 0, the second in style 1 (0.25 to
/// the right when built by YearBars with a shift), with their legend entries in row
/// 25, positions 1 and 2 (none when a legend text is empty).
struct TwoSeriesChart {
  std::string title;
  std::string_view xTitle = kYearFromPurchase;
  std::string yTitle;  // empty: the currency title
  ChartSeries first;
  ChartSeries second;
  std::string firstLegend;
  std::string secondLegend;
  AxesOver axes = AxesOver::Larger;
  bool axesFromOrigin = false;  // the point (0, 0) widens the axes
};
void DrawTwoSeries(const ChartCanvas& canvas, const TwoSeriesChart& chart);

// The charts computed from the analysis before they are drawn (charts_computed.cpp).
void DrawPieChart(const ChartCanvas& canvas);
void DrawWhoPays(const ChartCanvas& canvas);
void DrawRateOfReturn(const ChartCanvas& canvas);
void DrawBankComparison(const ChartCanvas& canvas, ChartKind kind);  // BankKept or BankSold
void DrawIncomeExpenses(const ChartCanvas& canvas);
void DrawEquityInvested(const ChartCanvas& canvas);
void DrawWeekly(const ChartCanvas& canvas, ChartKind kind);  // WeeklyTwo or WeeklySix
void DrawTax(const ChartCanvas& canvas);
void DrawLoanValueRatios(const ChartCanvas& canvas);
void DrawYields(const ChartCanvas& canvas);

}  // namespace vrx
