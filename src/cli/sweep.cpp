// vrx-cli sweep: the rate of return, the year-1 after-tax cash flow and the equity at
// the horizon over a range of one input, or a grid of two.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/command_support.h"
#include "cli/dump.h"
#include "cli/stderr_sink.h"
#include "sheet/scenarios.h"

namespace vrx::cli {
namespace {

/// The results of a point, in the order they are printed, with their column names.
struct ResultColumn {
  std::string_view name;
  double SweepResult::*field;
  int decimals;  // of the text form: rates to four places, amounts to cents
};
constexpr ResultColumn kResults[] = {
    {"irr", &SweepResult::irr, 4},
    {"afterTaxCashFlow", &SweepResult::afterTaxCashFlow, 2},
    {"equity", &SweepResult::equityAtHorizon, 2},
};

/// The shortest text that reads back as `v`, in plain decimals (600000, not 6e+05).
std::string PlainText(double v) {
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  return ec == std::errc{} ? std::string(buffer, end) : ShortestText(v);
}

std::string TextFigure(double v, int decimals) { return hasValue(v) && std::isfinite(v) ? FixedText(v, decimals) : "-"; }
/// Full precision for --tsv, which is read back by programs; "-" for no figure.
std::string ExactFigure(double v) { return hasValue(v) && std::isfinite(v) ? PlainText(v) : "-"; }

// --json: the inputs varied and one object per point with each input's value and the
// three results (null for a figure the point does not have).
void WriteJson(std::ostream& out, std::span<const SweepAxis> axes, const std::vector<SweepResult>& results) {
  std::vector<std::vector<double>> values;
  for (const SweepAxis& axis : axes) values.push_back(SweepAxisValues(axis));
  const std::size_t across = axes.size() == 2 ? values[1].size() : 1;
  nlohmann::ordered_json inputs = nlohmann::ordered_json::array();
  for (const SweepAxis& axis : axes) inputs.push_back(std::string(SweepInputName(axis.input)));
  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < results.size(); ++i) {
    nlohmann::ordered_json point = nlohmann::ordered_json::object();
    point[std::string(SweepInputName(axes[0].input))] = values[0][i / across];
    if (axes.size() == 2) point[std::string(SweepInputName(axes[1].input))] = values[1][i % across];
    for (const ResultColumn& column : kResults) {
      const double v = results[i].*column.field;
      point[std::string(column.name)] = hasValue(v) && std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json();
    }
    points.push_back(std::move(point));
  }
  out << nlohmann::ordered_json{{"inputs", inputs}, {"points", points}}.dump() << '\n';
}

// --tsv: one line per point, a column per input varied and per result, full precision.
void WriteTabSeparated(std::ostream& out, std::span<const SweepAxis> axes, const std::vector<SweepResult>& results) {
  std::vector<std::vector<double>> values;
  for (const SweepAxis& axis : axes) values.push_back(SweepAxisValues(axis));
  const std::size_t across = axes.size() == 2 ? values[1].size() : 1;
  for (const SweepAxis& axis : axes) out << SweepInputName(axis.input) << '\t';
  out << "irr\tafterTaxCashFlow\tequity\n";
  for (std::size_t i = 0; i < results.size(); ++i) {
    out << PlainText(values[0][i / across]) << '\t';
    if (axes.size() == 2) out << PlainText(values[1][i % across]) << '\t';
    out << ExactFigure(results[i].irr) << '\t' << ExactFigure(results[i].afterTaxCashFlow) << '\t'
        << ExactFigure(results[i].equityAtHorizon) << '\n';
  }
}

// The text form: one line per value for one input; for two, one grid per result with
// the first input's values down and the second's across.
void WriteText(std::ostream& out, std::span<const SweepAxis> axes, const std::vector<SweepResult>& results) {
  const std::vector<double> down = SweepAxisValues(axes[0]);
  const std::string downName(SweepInputName(axes[0].input));
  if (axes.size() == 1) {
    std::vector<std::vector<std::string>> rows{{downName}};
    for (const ResultColumn& column : kResults) rows[0].emplace_back(column.name);
    for (std::size_t i = 0; i < results.size(); ++i) {
      std::vector<std::string> row{PlainText(down[i])};
      for (const ResultColumn& column : kResults) row.push_back(TextFigure(results[i].*column.field, column.decimals));
      rows.push_back(std::move(row));
    }
    WriteColumns(out, rows, FirstColumn::Right);
    return;
  }
  const std::vector<double> across = SweepAxisValues(axes[1]);
  const std::string acrossName(SweepInputName(axes[1].input));
  bool first = true;
  for (const ResultColumn& column : kResults) {
    if (!first) out << '\n';
    first = false;
    out << column.name << " (" << downName << " down, " << acrossName << " across)\n";
    std::vector<std::vector<std::string>> rows{{downName + "\\" + acrossName}};
    for (double v : across) rows[0].push_back(PlainText(v));
    for (std::size_t r = 0; r < down.size(); ++r) {
      std::vector<std::string> row{PlainText(down[r])};
      for (std::size_t c = 0; c < across.size(); ++c)
        row.push_back(TextFigure(results[r * across.size() + c].*column.field, column.decimals));
      rows.push_back(std::move(row));
    }
    WriteColumns(out, rows, FirstColumn::Right);
  }
}

}  // namespace

// The analysis is opened as `show` opens it; each point is worked out on a copy of it
// (see RunSweep), so the file is never changed.
int RunSweep(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  StderrMessageSink stderrSink(err);
  OpeningSink messages(stderrSink);
  CVRXDoc doc(env.settings, messages);
  UseEnvironment(doc, env);
  if (!OpenAnalysis(doc, messages, options, err)) return kExitFailure;
  const std::span<const SweepAxis> axes(options.sweepAxes);
  const std::vector<SweepResult> results = vrx::RunSweep(doc.model(), doc.MakeContext(Interactive::No), axes);
  if (options.dumpFormat == DumpFormat::Json) {
    WriteJson(out, axes, results);
  } else if (options.tabSeparated) {
    WriteTabSeparated(out, axes, results);
  } else {
    WriteText(out, axes, results);
  }
  return Finish(out, err);
}

}  // namespace vrx::cli
