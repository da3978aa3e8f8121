// vrx-cli export: the figures of a sheet as the tab-delimited file that the window's
// "Export Spreadsheet..." writes, to a file or, with -o -, to stdout.

#include <string>

#include "cli/command_support.h"
#include "cli/show.h"
#include "cli/stderr_sink.h"
#include "report/export.h"
#include "sheet/view.h"

namespace vrx::cli {

int RunExport(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  StderrMessageSink stderrSink(err);
  OpeningSink messages(stderrSink);
  CVRXDoc doc(env.settings, messages);
  UseEnvironment(doc, env);
  if (!OpenAnalysis(doc, messages, options, err)) return kExitFailure;

  // The labels are those of the sheet as the window would show it, so the sheet is
  // chosen as its command chooses it (choosing the one already shown would go back to
  // the Investment Analysis, so that one is left as it is). The file is not touched.
  SheetView view(doc, messages);
  view.Reset(TodayOf(options));
  if (options.sheetGiven) {
    const ShownSheet sheet = ShownSheetOf(options.sheet);
    if (sheet != doc.shownSheet()) view.Execute(SheetCommand(sheet));
  }

  if (options.outputPath == "-") {
    const std::string bytes = ExportSheetBytes(doc.model(), view.cells());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return Finish(out, err);
  }
  std::string error;
  if (!WriteExportFile(options.outputPath, doc.model(), view.cells(), error)) {
    err << "vrx-cli: error: " << kUnableToCreateFile << " (" << OneLine(options.outputPath + ": " + error) << ")\n";
    return kExitFailure;
  }
  return Finish(out, err);
}

}  // namespace vrx::cli
