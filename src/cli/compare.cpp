// vrx-cli compare: the key figures of two analyses or more side by side, each with
// its difference to the first.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/command_support.h"
#include "cli/stderr_sink.h"
#include "sheet/scenarios.h"

namespace vrx::cli {
namespace {

/// A figure for JSON: null for one the analysis does not have.
nlohmann::ordered_json JsonFigure(double v) { return hasValue(v) && std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(); }

nlohmann::ordered_json FiguresObject(const KeyFigures& figures) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (int k = 0; k < kKeyFigureCount; ++k)
    object[std::string(KeyFigureKey(static_cast<KeyFigure>(k)))] = JsonFigure(figures[static_cast<std::size_t>(k)]);
  return object;
}

}  // namespace

// Every analysis is opened (a file as `show` opens it, --new as a new analysis of the
// run's installation) before anything is printed, so a file that cannot be read
// leaves stdout empty.
int RunCompare(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  StderrMessageSink stderrSink(err);
  std::vector<std::string> names;
  std::vector<KeyFigures> figures;
  for (const ComparedAnalysis& analysis : options.comparedAnalyses) {
    OpeningSink messages(stderrSink);
    auto doc = std::make_unique<CVRXDoc>(env.settings, messages);
    UseEnvironment(*doc, env);
    if (analysis.isNew) {
      messages.release();
      doc->NewDocument(TodayOf(options));
    } else if (!OpenDocumentFile(*doc, messages, analysis.path, err)) {
      return kExitFailure;
    }
    names.push_back(analysis.isNew ? std::string("new analysis") : OneLine(analysis.path));
    figures.push_back(ReadKeyFigures(doc->model()));
  }

  if (options.dumpFormat == DumpFormat::Json) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t a = 0; a < figures.size(); ++a) {
      list.push_back({{"name", names[a]},
                      {"figures", FiguresObject(figures[a])},
                      {"differences", FiguresObject(FigureDifferences(figures[a], figures[0]))}});
    }
    // A file name need not be UTF-8; what is not is written as U+FFFD, never thrown.
    out << nlohmann::ordered_json{{"analyses", list}}.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  } else {
    WriteColumns(out, CompareTableCells(names, figures), FirstColumn::Left);
  }
  return Finish(out, err);
}

}  // namespace vrx::cli
