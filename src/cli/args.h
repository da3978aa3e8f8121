#pragma once
// The command line of vrx-cli, parsed into plain values. Parsing never touches a
// model, a file or the environment, so the parser can be fed arbitrary words (the
// argument fuzzer links it on its own).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/model.h"
#include "sheet/scenarios.h"

namespace vrx::cli {

enum class Command {
  Help, Dump, Show, Tax, Duty, LandTax, Commission, New, Edit, Dialog, Settings, Component, Template, Setup, Wealth,
  Compare, Sweep, Report, Export, Chart, Count
};

/// What `component` and `template` do, the word after the command.
enum class Action { None, Save, Load, Delete };

/// The component of `component --kind`: prp, fin or inv.
enum class ComponentChoice { Property, Finance, Investor };

/// The sheets `show`, `edit` and `export` know by name.
enum class SheetChoice { Investment, HomeLoan, Linked, WealthBuilder };

/// One step of `dialog`, in command-line order: a text typed into a cell (--set
/// CELL=TEXT) or a click on a check cell (--check CELL).
struct DialogStep {
  enum class Kind { Type, Check };
  Kind kind = Kind::Type;
  int cell = 0;
  std::string text;
};

enum class DumpFormat { Text, Json };

/// One analysis of `compare`: a .vrx file, or the new analysis of --new.
struct ComparedAnalysis {
  bool isNew = false;
  std::string path;
};

struct CliOptions {
  Command command = Command::Help;

  // The analysis of dump and show: a new one (--new) or a document path; the
  // document edit works on.
  bool newAnalysis = false;
  std::string documentPath;
  Country country = Country::Australia;
  // Whether --country was given: without it the installation's country decides.
  bool countryGiven = false;
  std::optional<Region> region;  // unset: the installation's (or the country's) usual region
  // --builtin: the settings file, the default template and the preferences are not
  // read; everything runs on the program's own tables and defaults.
  bool builtIn = false;
  // new, dump, show and dialog: the day the run takes as today (--date), which a new
  // analysis takes its purchase year from and the sheet shows; unset: the clock's.
  std::optional<CalendarDate> date;

  DumpFormat dumpFormat = DumpFormat::Text;
  SheetChoice sheet = SheetChoice::Investment;
  bool sheetGiven = false;  // show, export: without --sheet the document's own sheet
  bool tabSeparated = false;  // show --tsv: the clipboard text

  // tax: the taxable income and the index of the set in the country's list
  // (unset: the country's default set). Without --country the list is the
  // installation's, known only when the command runs: the name given with --set is
  // then kept in taxSetName and looked up there.
  Money income = 0;
  std::optional<int> taxSet;
  std::string taxSetName;

  // duty and commission: the price; landtax: the total land value.
  Money amount = 0;

  // new and edit: the file written (-o; export: "-" for stdout); edit: the cell and
  // the text typed into it.
  std::string outputPath;
  int row = 0;
  int column = 0;
  std::string valueText;

  // dialog: the variable number, the steps in order, and whether OK is pressed.
  int variable = 0;
  std::vector<DialogStep> dialogSteps;
  bool dialogOk = false;

  // settings: the key asked for with --get (SECTION/KEY), or the assignments of
  // --set (SECTION/KEY=VALUE) in command-line order. The key names are checked when
  // the command runs.
  std::string settingKey;
  std::vector<std::string> settingAssignments;

  // component and template: save, load or delete; component: the kind and, for
  // load, the component file read into the document.
  Action action = Action::None;
  ComponentChoice componentKind = ComponentChoice::Property;
  std::string componentPath;

  // wealth: the counts bought set by --buy (year 1-40, count 0-98) in command-line
  // order; --maximise and the limits it stores first (unset: the analysis's own);
  // --linear: the plain scan; --progress: each year searched on stderr.
  std::vector<std::pair<int, int>> wealthBuys;
  bool maximise = false;
  bool linearSearch = false;
  bool showProgress = false;
  std::optional<double> minCash;
  std::optional<double> maxLvr;
  std::optional<double> maxDsr;

  // report: the template's name as typed (--template), what is written of the
  // report (--text or --dump-objects), the folder of the archive (--reports: only
  // there), and --list, the archive's entries instead of a report.
  std::string reportTemplate;
  bool templateGiven = false;
  bool reportText = false;
  bool reportDumpObjects = false;
  std::optional<std::string> reportsFolder;
  // --list: the archive's entries (report) or the catalogue's chart names (chart).
  bool listReports = false;
  // report and chart: the bank comparisons' rate in percent (--bank-rate, 0-100).
  double bankRate = 6;
  // chart: the chart's name as typed (--chart); the output is -o or --dump-objects.
  std::string chartName;
  bool chartGiven = false;

  // compare: the analyses in command-line order, the first being the one the others
  // are measured against; --new takes its place among them.
  std::vector<ComparedAnalysis> comparedAnalyses;
  // sweep: the inputs varied (--vary NAME=FROM:TO:STEP), one or two, in order.
  std::vector<SweepAxis> sweepAxes;
};

struct ParseOutcome {
  CliOptions options;
  std::string error;  // empty on success; one line, without the program prefix
  bool ok() const { return error.empty(); }
};

/// Parses the words after the program name. Options take their value as the next
/// word or after '=' (--income=30000). Every problem is reported, never thrown.
ParseOutcome ParseArguments(std::span<const std::string_view> words);

/// Strict, locale-free number parsing: the whole text must be one finite decimal
/// number ("30000", "-12.5", "3e4"); no separators, no spaces, no hex, no inf/nan.
std::optional<double> ParseNumber(std::string_view text);

/// A day written YYYY-MM-DD (2026-07-01): a year of four digits from 1900 on, a
/// month 01-12 and a day that the month has (29 February in leap years only), with
/// nothing before or after.
std::optional<CalendarDate> ParseDate(std::string_view text);

/// A region by its name in the shared list (any case) or by its code 0-9.
std::optional<Region> ParseRegion(std::string_view text);
/// AU, NZ or US in any case.
std::optional<Country> ParseCountry(std::string_view text);
/// The index of a tax scale set in the country's list, by its short name:
/// AU, NZ, Other, Super, Company for Australia and New Zealand; Single, Joint,
/// Separate, Head, Other, Company for the USA (any case).
std::optional<int> ParseTaxSet(std::string_view text, Country country);
/// The one-line reason a tax scale set name is refused for `country`'s list.
std::string UnknownTaxSetText(std::string_view text, Country country);

/// The usage text printed by --help.
std::string_view UsageText();

}  // namespace vrx::cli
