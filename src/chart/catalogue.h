#pragma once
// The chart catalogue: the business charts of an analysis, chosen by the name a page
// template gives, drawn with the chart toolkit into a report's object list. Some
// charts also write the figures they show into the report's work table, so that the
// template can print them under the chart.
//
// The catalogue draws on the generation's own copy of the analysis: the rate of
// return chart recomputes the yearly rates in it and the home and investment equity
// chart fills a work row of it, and neither may reach the document.

#include <optional>
#include <span>
#include <string_view>

#include "chart/measuring.h"
#include "chart/objects.h"
#include "model/model.h"
#include "model/report_work.h"
#include "projection/projection.h"

namespace vrx {

/// The rate money earns in the bank in the bank comparisons, in percent, until the
/// user gives another; the caller keeps it for the run of the program.
inline constexpr double kStartBankRate = 6;

/// The charts of the catalogue.
enum class ChartKind {
  InterestPie,     // a name containing "pie" other than "totpie"
  CostPie,         // "totpie"
  WhoPays,         // a name containing "who" ("whot": costs, "gr": stacked bars)
  ValueDebt,       // a name containing "pvd"
  HomeValueDebt,   // a name containing "hvd"
  CashFlows,       // a name containing "cf"
  RateOfReturn,    // "ror"
  BankKept,        // "bnk"
  BankSold,        // "bns"
  IncomeExpenses,  // "accio"
  EquityInvested,  // "ieq"
  WeeklyTwo,       // "tic2"
  WeeklySix,       // "tic6"
  InvestmentLoanPayments,  // "ilp"
  HomeLoanPayments,        // "hlp"
  LoanBalances,            // "blb"
  Tax,                     // "tax"
  LoanValueRatios,         // "lvr"
  WealthBuilder,           // "bwchar"
  HomeInvestmentEquity,    // "hiecha"
  Yields,                  // "yield"
  WbIncomeExpenditure,     // "wbinex"
  WbNetWorth,              // "wbnwie"
  WbRatios,                // "wblvr"
  WbCashFlows,             // "wbatax"
};

/// The chart a name selects: the names containing "pie", "who", "pvd", "hvd" or "cf"
/// are tried in that order, then the exact names. None for any other name.
std::optional<ChartKind> SelectChart(std::string_view name);

/// Whether a name selects a chart (what the template checker asks).
bool IsChartName(std::string_view name);

/// One name for every chart and variant the catalogue draws, in catalogue order.
std::span<const std::string_view> ChartCatalogueNames();

/// What the charts read beside the work table.
struct ChartSource {
  AnalysisModel& analysis;  // the generation's copy, never the document's
  const Context& context;   // settings, tax scale and a silent message sink
  double bankRate = kStartBankRate;  // percent
};

/// Draws the chart that `name` selects into the device rectangle (pixels of
/// `device`, y down), with its plot between 0.2 and 0.9 of the rectangle's width and
/// height. A name that selects no chart draws nothing and says nothing.
void DrawChart(const MeasuringDevice& device, CGrObjList& list, std::string_view name, int left, int top,
               int right, int bottom, ReportWork& work, const ChartSource& source);

/// The year counts of the charts: 25, 30, 35 or 40.
/// The home-loan term rule: the first count at least the remaining term (slot 178).
int YearsByTerm(const AnalysisModel& analysis);
/// The horizon rule: the first count at least the horizon, never below 25.
int YearsByHorizon(const AnalysisModel& analysis);
/// The first count at whose year the series is positive; 40 when there is none.
int YearsUntilPositive(const YearSeries& series);

}  // namespace vrx
