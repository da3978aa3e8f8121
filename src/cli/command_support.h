#pragma once
// What the commands of vrx-cli share: the installation a run reads, the opening of
// its analyses with their messages held back until the read is over, and the end of
// a run. Private to the tool.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "document/document.h"
#include "document/settings_file.h"
#include "model/messages.h"
#include "model/settings.h"

namespace vrx::cli {

/// Fixed notation with `decimals` places; "-0.00" reads as "0.00".
std::string FixedText(double v, int decimals);

/// A typed text as it may appear in a one-line message: control characters become '?'.
std::string OneLine(std::string text);

/// Table cells in columns two spaces apart, each as wide as its widest cell: the
/// figures right-aligned, the first column left-aligned (captions) or right-aligned
/// (a figure too); no blanks at the end of a line.
enum class FirstColumn { Left, Right };
void WriteColumns(std::ostream& out, const std::vector<std::vector<std::string>>& rows, FirstColumn first);

/// Flushes the output; a write that failed is the run's failure.
int Finish(std::ostream& out, std::ostream& err);

/// The day the run takes as today: the one given with --date, else the clock's.
CalendarDate TodayOf(const CliOptions& options);

/// What a command runs on: the installation's tables as the settings file gives them,
/// the tables and settings in force for the country of the run, and the default
/// template new analyses start from.
struct Environment {
  bool builtIn = false;
  // The settings file's tables, or the built-in ones of Australia when there is no
  // usable file (the country the tool has always taken when none is given).
  InstallationRules installed;
  // The installation's tables, or the built-in ones of a country given on the
  // command line that is not the installation's.
  InstallationRules rules;
  // The preferences, with the country and region of the run.
  AppSettings settings;
  std::string templatePath;  // empty: new analyses read no template
};

/// Reads the settings file and the preferences, as every command that computes does.
/// A settings file that is damaged, of another version or unreadable is said once on
/// `err`, and the run goes on with what could be read. Nothing is ever written here:
/// the set-up and the start-up are the program's and `setup`'s business. With
/// --builtin nothing is read at all.
Environment ReadEnvironment(const CliOptions& options, std::ostream& err);

/// Gives a document the environment's tables and default template; its settings are
/// the environment's from the start.
void UseEnvironment(CVRXDoc& doc, const Environment& env);

/// Holds the messages of reading a document back until the read is over: a failed
/// read becomes one line that names the file, and the notes of a good read (a
/// picture left out) are passed on afterwards.
class OpeningSink final : public MessageSink {
 public:
  explicit OpeningSink(MessageSink& next) : next_(next) {}
  void show(MessageKind kind, std::string_view text) override {
    if (!holding_) return next_.show(kind, text);
    held_.push_back({kind, std::string(text)});
  }
  Answer ask(std::string_view text, Answer defaultAnswer) override { return next_.ask(text, defaultAnswer); }

  /// Passes the held messages on and every later one straight through.
  void release() {
    holding_ = false;
    for (const auto& entry : held_) next_.show(entry.kind, entry.text);
    held_.clear();
  }
  std::string firstText() const { return held_.empty() ? std::string() : held_.front().text; }

 private:
  MessageSink& next_;
  bool holding_ = true;
  std::vector<RecordingMessageSink::Entry> held_;
};

/// Opens the document at `path`; on failure writes one line naming the file and the
/// reader's reason, and returns false.
bool OpenDocumentFile(CVRXDoc& doc, OpeningSink& sink, const std::string& path, std::ostream& err);
/// The same for the document of `options`.
bool OpenForCommand(CVRXDoc& doc, OpeningSink& sink, const CliOptions& options, std::ostream& err);
/// The analysis argument of a command: a new analysis with the defaults (--new) or
/// the document file, opened as OpenForCommand does.
bool OpenAnalysis(CVRXDoc& doc, OpeningSink& messages, const CliOptions& options, std::ostream& err);

/// The sheet a --sheet choice names.
ShownSheet ShownSheetOf(SheetChoice choice);

/// compare: the key figures of the analyses side by side (compare.cpp).
int RunCompare(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err);
/// sweep: the key results over a range of one input or a grid of two (sweep.cpp).
int RunSweep(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err);

/// report: a report of the analysis as text or objects, or the archive's list (report.cpp).
int RunReport(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err);
/// chart: one chart of the catalogue on an A4 page, as objects or a PDF (chart.cpp).
int RunChart(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err);

/// export: a sheet's figures as the tab-delimited export file (export.cpp).
int RunExport(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err);

}  // namespace vrx::cli
