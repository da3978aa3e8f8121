#include "cli/commands.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "cli/command_support.h"
#include "cli/dump.h"
#include "cli/show.h"
#include "cli/stderr_sink.h"
#include "document/components.h"
#include "document/document.h"
#include "document/settings_file.h"
#include "document/startup.h"
#include "document/user_settings.h"
#include "input/cell.h"
#include "input/value_entry.h"
#include "model/regions.h"
#include "projection/projection.h"
#include "rules/duty.h"
#include "rules/land_tax.h"
#include "rules/selling.h"
#include "sheet/dialog_session.h"
#include "sheet/maximise_run.h"
#include "sheet/view.h"

namespace vrx::cli {

std::string FixedText(double v, int decimals) {
  char buffer[400];  // fixed notation of the largest double needs 309 digits
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  if (ec != std::errc{}) return "?";
  std::string text(buffer, end);
  if (text.find_first_not_of("-0.") == std::string::npos && text.starts_with("-")) text.erase(0, 1);
  return text;
}

namespace {

/// A rate as a fraction with up to six places and at least two: 0.18, 0.3165.
/// The sum of two bracket rates is rarely an exact binary fraction (0.16 + 0.02),
/// so the shortest round-trip text would show noise digits here.
std::string FractionText(double v) {
  std::string text = FixedText(v, 6);
  const auto point = text.find('.');
  if (point == std::string::npos) return text;
  while (text.size() > point + 3 && text.back() == '0') text.pop_back();
  return text;
}

}  // namespace

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return text;
}

bool OpenDocumentFile(CVRXDoc& doc, OpeningSink& sink, const std::string& path, std::ostream& err) {
  if (!doc.OpenDocument(path)) {
    err << "vrx-cli: cannot read " << OneLine(path) << ": " << OneLine(sink.firstText()) << '\n';
    return false;
  }
  sink.release();
  return true;
}

bool OpenForCommand(CVRXDoc& doc, OpeningSink& sink, const CliOptions& options, std::ostream& err) {
  return OpenDocumentFile(doc, sink, options.documentPath, err);
}

void WriteColumns(std::ostream& out, const std::vector<std::vector<std::string>>& rows, FirstColumn first) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      const std::string pad(widths[c] - row[c].size(), ' ');
      if (c > 0) line += "  ";
      line += c == 0 && first == FirstColumn::Left ? row[c] + pad : pad + row[c];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

int Finish(std::ostream& out, std::ostream& err) {
  out.flush();
  if (!out) {
    err << "vrx-cli: cannot write the output\n";
    return kExitFailure;
  }
  return 0;
}

CalendarDate TodayOf(const CliOptions& options) { return options.date ? *options.date : Today(); }

// --- the installation ---------------------------------------------------------------

Environment ReadEnvironment(const CliOptions& options, std::ostream& err) {
  Environment env;
  if (options.builtIn) {
    env.builtIn = true;
    env.settings = SettingsForCountry(options.country, options.region);
    env.installed = BuiltInInstallationRules(options.country);
    env.rules = env.installed;
    return env;
  }
  const std::string folder = UserDataFolder();
  std::string message;
  env.installed = LoadInstallation(folder, Country::Australia, message).rules;
  if (!message.empty()) err << "vrx-cli: " << OneLine(message) << '\n';

  const Country country = options.countryGiven ? options.country : env.installed.country;
  const bool installedCountry = country == env.installed.country;
  env.rules = installedCountry ? env.installed : BuiltInInstallationRules(country);
  // Until the preferences are written, the display choices are those a set-up of the
  // country gives (the USA reads its cash flow per month).
  const std::string preferences = UserSettingsPath();
  std::error_code ec;
  env.settings = std::filesystem::exists(preferences, ec) ? LoadUserSettings(preferences).app
                                                          : DefaultSettingsFor(country);
  ApplyInstallationToSettings(env.rules, env.settings);
  if (options.region) env.settings.region = *options.region;
  // A template brings its own country and state, which would override the ones the
  // command line asked for.
  if (installedCountry && !options.region) env.templatePath = DefaultTemplatePath(folder);
  return env;
}

void UseEnvironment(CVRXDoc& doc, const Environment& env) { doc.SetInstallation(env.rules, env.templatePath); }

bool OpenAnalysis(CVRXDoc& doc, OpeningSink& messages, const CliOptions& options, std::ostream& err) {
  if (!options.newAnalysis) return OpenForCommand(doc, messages, options, err);
  messages.release();
  doc.NewDocument(TodayOf(options));
  return true;
}

namespace {

int RunDump(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  StderrMessageSink stderrSink(err);
  OpeningSink messages(stderrSink);
  CVRXDoc doc(env.settings, messages);
  UseEnvironment(doc, env);
  if (!OpenAnalysis(doc, messages, options, err)) return kExitFailure;
  if (options.dumpFormat == DumpFormat::Json) {
    WriteDumpJson(out, doc.model());
  } else {
    WriteDumpText(out, doc.model());
  }
  return Finish(out, err);
}

}  // namespace

ShownSheet ShownSheetOf(SheetChoice choice) {
  switch (choice) {
    case SheetChoice::HomeLoan: return ShownSheet::HomeLoan;
    case SheetChoice::Linked: return ShownSheet::Linked;
    case SheetChoice::WealthBuilder: return ShownSheet::WealthBuilder;
    case SheetChoice::Investment: break;
  }
  return ShownSheet::Investment;
}

namespace {

int RunShow(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  StderrMessageSink stderrSink(err);
  OpeningSink messages(stderrSink);
  CVRXDoc doc(env.settings, messages);
  UseEnvironment(doc, env);
  if (!OpenAnalysis(doc, messages, options, err)) return kExitFailure;
  const std::optional<ShownSheet> sheet =
      options.sheetGiven ? std::optional<ShownSheet>(ShownSheetOf(options.sheet)) : std::nullopt;
  WriteSheet(out, doc, messages, sheet, options.tabSeparated ? SheetTextForm::Clipboard : SheetTextForm::Terminal,
             TodayOf(options));
  return Finish(out, err);
}

// Runs one dialog without a window: the steps of the command line in order, the
// cells before and after them, and OK when asked. A step the dialog refuses ends the
// run with the document untouched; so does a run without --ok. The report reaches
// stdout only when the whole run succeeded.
int RunDialog(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  StderrMessageSink stderrSink(err);
  OpeningSink messages(stderrSink);
  CVRXDoc doc(env.settings, messages);
  UseEnvironment(doc, env);
  if (!OpenAnalysis(doc, messages, options, err)) return kExitFailure;
  // An unknown or unbuilt number is reported by the framework on stderr.
  auto session = DialogSession::Open(doc, options.variable, messages);
  if (!session) return kExitFailure;

  std::ostringstream report;
  const DialogState& state = session->state();
  report << "dialog " << state.variable << " \"" << OneLine(state.caption) << "\" template " << state.templateId
         << '\n';
  report << "before:\n";
  WriteDialogCells(report, *session);
  for (const DialogStep& step : options.dialogSteps) {
    const std::string where = "cell " + std::to_string(step.cell) + " of dialog " + std::to_string(options.variable);
    if (!state.HasCell(step.cell)) {
      err << "vrx-cli: dialog " << options.variable << " has no cell " << step.cell << '\n';
      return kExitFailure;
    }
    const CCell& cell = session->cell(step.cell);
    const bool takesInput = !cell.readOnly && !cell.hidden;
    if (step.kind == DialogStep::Kind::Check) {
      if (!state.IsCheckCell(step.cell) || !takesInput) {
        err << "vrx-cli: " << where << " is not a check box that can be clicked\n";
        return kExitFailure;
      }
      session->ToggleCheck(step.cell);
      continue;
    }
    if (!takesInput || state.IsCheckCell(step.cell)) {
      err << "vrx-cli: " << where << " takes no typed entry\n";
      return kExitFailure;
    }
    if (session->Type(step.cell, step.text) == EntryOutcome::Refused) {
      err << "vrx-cli: " << where << " refused '" << OneLine(step.text) << "'\n";
      return kExitFailure;
    }
  }
  report << "after:\n";
  WriteDialogCells(report, *session);

  if (options.dialogOk) {
    const bool changed = session->Ok();
    report << (changed ? "ok: the analysis changed\n" : "ok: nothing changed\n");
    // The file asked for with -o is always written; the document's own file only
    // when the dialog changed it.
    if (!options.outputPath.empty()) {
      if (!doc.SaveDocument(options.outputPath)) return kExitFailure;
    } else if (changed && !options.newAnalysis) {
      if (!doc.SaveDocument(options.documentPath)) return kExitFailure;
    }
  }
  out << report.str();
  return Finish(out, err);
}

// --- the Wealth Builder ----------------------------------------------------------------

// Ctrl+C during a search asks it to stop after the year it is on; the handler only
// sets the flag, which the search reads before each year.
volatile std::sig_atomic_t interruptRequested = 0;
extern "C" void OnInterrupt(int) { interruptRequested = 1; }

/// Catches SIGINT while it lives and restores what was there before.
class InterruptCatcher {
 public:
  InterruptCatcher() {
    interruptRequested = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // A progress line blocked on a full pipe goes on being written after the signal.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previous_);
  }
  ~InterruptCatcher() { sigaction(SIGINT, &previous_, nullptr); }
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;
  static bool requested() { return interruptRequested != 0; }

 private:
  struct sigaction previous_ {};
};

/// A figure of the year table: two decimals, `-` for a figure not defined.
std::string WealthFigure(double v) { return !hasValue(v) ? std::string("-") : FixedText(v, 2); }
std::string WealthCount(double v) { return !hasValue(v) ? std::string("-") : FixedText(v, 0); }

void WriteWealthTable(std::ostream& out, const AnalysisModel& m, bool json) {
  const auto row = [&m](ProjRow r, YearIndex y) { return m.proj(r, y); };
  if (json) {
    out << "{\"years\":[";
    for (YearIndex y = 1; y <= kLastYear; ++y) {
      out << (y > 1 ? "," : "") << "{\"year\":" << y << ",\"bought\":" << JsonNumber(row(ProjRow::WbPropertiesBought, y))
          << ",\"held\":" << JsonNumber(row(ProjRow::WbPropertiesHeld, y))
          << ",\"lvr\":" << JsonNumber(row(ProjRow::WbTotalLvr, y))
          << ",\"dsr\":" << JsonNumber(row(ProjRow::WbLenderRatio, y))
          << ",\"cash\":" << JsonNumber(row(ProjRow::WbCashSavings, y))
          << ",\"netWorth\":" << JsonNumber(row(ProjRow::WbNetWorth, y)) << '}';
    }
    out << "],\"irr\":" << JsonNumber(row(ProjRow::WbInvestmentEquity, 0)) << "}\n";
    return;
  }
  out << "year bought held lvr dsr cash networth\n";
  for (YearIndex y = 1; y <= kLastYear; ++y) {
    out << y << ' ' << WealthCount(row(ProjRow::WbPropertiesBought, y)) << ' '
        << WealthCount(row(ProjRow::WbPropertiesHeld, y)) << ' ' << WealthFigure(row(ProjRow::WbTotalLvr, y)) << ' '
        << WealthFigure(row(ProjRow::WbLenderRatio, y)) << ' ' << WealthFigure(row(ProjRow::WbCashSavings, y)) << ' '
        << WealthFigure(row(ProjRow::WbNetWorth, y)) << '\n';
  }
  // The portfolio's rate of return is kept in year 0 of the equity row.
  out << "irr " << WealthFigure(row(ProjRow::WbInvestmentEquity, 0)) << '\n';
}

// The Wealth Builder of an analysis: its sheet brought up as `show --sheet wealth`
// does, the purchases of --buy, the search of --maximise, then the year table. The
// table reaches stdout and -o is written only when the whole run succeeded.
int RunWealth(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  StderrMessageSink stderrSink(err);
  OpeningSink messages(stderrSink);
  CVRXDoc doc(env.settings, messages);
  UseEnvironment(doc, env);
  if (!OpenAnalysis(doc, messages, options, err)) return kExitFailure;
  if (doc.shownSheet() != ShownSheet::WealthBuilder) {
    SheetView view(doc, messages);
    view.Execute(SheetCommand(ShownSheet::WealthBuilder));
  }
  if (!options.wealthBuys.empty()) {
    doc.TakeSnapshot();
    AnalysisModel& m = doc.model();
    for (const auto& [year, count] : options.wealthBuys) {
      m.proj(ProjRow::WbPropertiesBought, year) = count;
      // The count bought at the start is also the analysis's initial count, as an
      // edit of the held count in year 1 makes it.
      if (year == 1) m.scalar(ScalarSlot::WbInitialProperties) = count;
    }
    RecalculateAndShow(m, doc.MakeContext(Interactive::No));
  }
  if (options.maximise) {
    MaximiseRun run(doc, messages);
    run.SetLimits({options.minCash, options.maxLvr, options.maxDsr});
    run.PrepareSearch();
    const bool terminal = options.showProgress && &err == &std::cerr && isatty(STDERR_FILENO) != 0;
    MaximiseControl control;
    if (options.showProgress) {
      control.progress = [&err, terminal](int year, int of) {
        err << (terminal ? "\r" : "") << "maximise: year " << year << " of " << of << (terminal ? "" : "\n");
        if (terminal && year == of) err << '\n';
        err.flush();
      };
    }
    control.cancelled = [] { return InterruptCatcher::requested(); };
    MaximiseResult result = MaximiseResult::Cancelled;
    {
      InterruptCatcher catcher;
      result = run.Search(control, options.linearSearch ? MaximiseMethod::Linear : MaximiseMethod::Fast);
    }
    if (result == MaximiseResult::Cancelled) {
      run.Abandon();
      if (terminal) err << '\n';
      err << "vrx-cli: Maximise cancelled\n";
      return kExitInterrupted;
    }
    run.Finish(result);
  }
  if (!options.outputPath.empty() && !doc.SaveDocument(options.outputPath)) return kExitFailure;
  WriteWealthTable(out, doc.model(), options.dumpFormat == DumpFormat::Json);
  return Finish(out, err);
}

int RunNew(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  StderrMessageSink messages(err);
  CVRXDoc doc(env.settings, messages);
  UseEnvironment(doc, env);
  doc.NewDocument(TodayOf(options));
  if (!doc.SaveDocument(options.outputPath)) return kExitFailure;
  return Finish(out, err);
}

// Saves the document after an accepted entry, to the output path when one is given.
int SaveEdited(CVRXDoc& doc, const CliOptions& options, std::ostream& out, std::ostream& err) {
  const std::string& target = options.outputPath.empty() ? options.documentPath : options.outputPath;
  if (!doc.SaveDocument(target)) return kExitFailure;
  return Finish(out, err);
}

// The road of a typed entry, through the same view logic as the window: the sheet is
// chosen, the cell made current, the text typed into it whole and committed (parse,
// undo image, the figure into the cell's model place, the sheet's edit rule, the
// recalculation). An entry that changes nothing ends here with the file untouched.
int RunEdit(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  StderrMessageSink stderrSink(err);
  OpeningSink messages(stderrSink);
  CVRXDoc doc(env.settings, messages);
  UseEnvironment(doc, env);
  if (!OpenForCommand(doc, messages, options, err)) return kExitFailure;

  const YearIndex year = doc.model().columnYears[static_cast<std::size_t>(options.column)];
  if (options.column > 0 && year < 1 && options.row != static_cast<int>(InvRow::EndOfYear)) {
    err << "vrx-cli: column " << options.column << " shows no year\n";
    return kExitFailure;
  }
  SheetView view(doc, messages);
  const ShownSheet sheet = ShownSheetOf(options.sheet);
  if (sheet != doc.shownSheet()) view.Execute(SheetCommand(sheet));
  const int cell = ValueCellIndex(options.row, options.column);
  view.SetCurrentCell(cell);
  if (view.currentCell() != cell) {
    err << "vrx-cli: row " << options.row << " column " << options.column << " of that sheet takes no entry\n";
    return kExitFailure;
  }
  const bool typed = view.PasteText(options.valueText);
  const bool changed = typed && view.CommitEdit();
  if (!typed || view.lastCommitRefused()) {
    err << "vrx-cli: not a figure for this cell: '" << OneLine(options.valueText) << "'\n";
    return kExitFailure;
  }
  if (!changed) return Finish(out, err);
  return SaveEdited(doc, options, out, err);
}

int RunTax(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  const Country country = env.settings.country;
  const ScaleList list = ScaleListFor(country);
  // The installation's sets serve every country of their list; another list has only
  // its built-in sets. The program's own list is not the built-in installation's
  // (whose New Zealand company rate is New Zealand's).
  const TaxScaleTable table =
      !env.builtIn && env.installed.tax.list == list ? env.installed.tax : LoadBuiltInTaxScales(list);
  std::optional<int> index = options.taxSet;
  if (!index && !options.taxSetName.empty()) {
    index = ParseTaxSet(options.taxSetName, country);
    if (!index) {
      err << "vrx-cli: " << UnknownTaxSetText(options.taxSetName, country) << '\n';
      return kExitUsage;
    }
  }
  // Selecting a set also writes its capital gains settings into a model; a scratch
  // model takes them here.
  auto scratch = std::make_unique<AnalysisModel>();
  ActiveTaxScale scale;
  SelectTaxScale(table, index.value_or(env.settings.defaultTaxSet), scale, *scratch);
  out << TaxLine(TaxAndMarginalRate(scale, options.income)) << '\n';
  return Finish(out, err);
}

// Stamp duty, the transfer fee and the mortgage registration fee of the region's
// tables on one line. Without --state the region is the installation's default
// duty region.
int RunDuty(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  const Region region = env.settings.region;
  const PurchaseFeeTable& fees = env.rules.fees;
  Money registration = DefaultMortgageRegistrationFee(static_cast<int>(region));
  MortgageRegistrationFee(fees, region, registration);
  out << "duty " << FixedText(StampDuty(env.rules.stampDuty.scale(region), options.amount), 2) << " transfer "
      << FixedText(TransferFee(fees, region, options.amount), 2) << " registration " << FixedText(registration, 2)
      << '\n';
  return Finish(out, err);
}

int RunLandTax(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  StderrMessageSink messages(err);
  const Money tax = LandTax(env.rules.landTax, static_cast<int>(env.settings.region), options.amount, messages);
  out << "landtax " << FixedText(tax, 2) << '\n';
  return Finish(out, err);
}

// The commission of the installation's commission region (the country's usual one
// for a country that is not the installation's), with the GST where the country has it.
int RunCommission(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  const ActiveCommissionScale scale = SelectCommissionRegion(env.rules.commission, env.rules.commission.defaultRegion);
  out << "commission " << FixedText(SalesCommission(scale, options.amount, env.settings.country), 2) << '\n';
  return Finish(out, err);
}

// --- settings ---------------------------------------------------------------------

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

/// The known key named SECTION/KEY (any case, as the INI file takes it), or null.
const SettingKey* FindSettingKey(std::string_view name) {
  const auto slash = name.find('/');
  if (slash == std::string_view::npos) return nullptr;
  for (const SettingKey& known : KnownSettingKeys()) {
    if (SameNameIgnoringCase(known.section, name.substr(0, slash)) &&
        SameNameIgnoringCase(known.key, name.substr(slash + 1)))
      return &known;
  }
  return nullptr;
}

/// The keys as the program would write them from `settings` alone, without the text
/// it was read from: the values in force. A key that is only written once it has
/// been set (the zoom, the font, the window's place, the folders) is absent until then.
IniFile SettingsInForce(const UserSettings& settings) {
  UserSettings bare = settings;
  bare.ini = IniFile{};
  return IniFile::Parse(WriteUserSettings(bare));
}

std::string ValueOf(const IniFile& ini, const SettingKey& key) {
  const std::string* value = ini.find(key.section, key.key);
  return value ? *value : std::string();
}

std::string KeyName(const SettingKey& key) { return std::string(key.section) + "/" + std::string(key.key); }

// Lists the preferences, prints one, or sets some. Setting is all or nothing: every
// value is put into the INI text, the text is read as the program reads it, and each
// value must come back as given; a value the reader would drop or change (a zoom of
// 0, a colour that is no number) is refused like an unknown key, and nothing is written.
int RunSettings(const CliOptions& options, std::ostream& out, std::ostream& err) {
  const std::string path = UserSettingsPath();
  // A file that is there but cannot be read would list as the defaults and be
  // replaced by them on --set, losing the user's preferences.
  std::vector<uint8_t> bytes;
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !ReadFileBytes(path, bytes)) {
    err << "vrx-cli: cannot read " << OneLine(path) << '\n';
    return kExitFailure;
  }
  const UserSettings current =
      ReadUserSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));

  if (options.settingAssignments.empty()) {
    const IniFile inForce = SettingsInForce(current);
    if (!options.settingKey.empty()) {
      const SettingKey* key = FindSettingKey(options.settingKey);
      if (!key) {
        err << "vrx-cli: unknown setting '" << OneLine(options.settingKey) << "'\n";
        return kExitUsage;
      }
      out << OneLine(ValueOf(inForce, *key)) << '\n';
      return Finish(out, err);
    }
    for (const SettingKey& key : KnownSettingKeys()) {
      out << KeyName(key) << '=' << OneLine(ValueOf(inForce, key)) << '\n';
    }
    return Finish(out, err);
  }

  IniFile candidate = current.ini;
  std::vector<const SettingKey*> named;
  for (const std::string& assignment : options.settingAssignments) {
    const auto equals = assignment.find('=');
    const SettingKey* key = FindSettingKey(std::string_view(assignment).substr(0, equals));
    if (!key) {
      err << "vrx-cli: unknown setting '" << OneLine(assignment.substr(0, equals)) << "'\n";
      return kExitUsage;
    }
    // Two values for one key would leave one of them unwritten while "all or none"
    // promises both.
    if (std::find(named.begin(), named.end(), key) != named.end()) {
      err << "vrx-cli: " << KeyName(*key) << " is set twice\n";
      return kExitUsage;
    }
    candidate.set(key->section, key->key, assignment.substr(equals + 1));
    named.push_back(key);
  }
  const std::string candidateText = candidate.Write();
  // The values as the file holds them (trimmed, one line) and as the program keeps them.
  const IniFile asWritten = IniFile::Parse(candidateText);
  UserSettings updated = ReadUserSettings(candidateText);
  const IniFile kept = SettingsInForce(updated);
  for (const SettingKey* key : named) {
    if (ValueOf(asWritten, *key) != ValueOf(kept, *key)) {
      err << "vrx-cli: " << KeyName(*key) << " does not take '" << OneLine(ValueOf(asWritten, *key)) << "'\n";
      return kExitUsage;
    }
  }
  std::string error;
  if (!SaveUserSettings(path, updated, error)) {
    err << "vrx-cli: cannot write " << OneLine(path) << ": " << OneLine(error) << '\n';
    return kExitFailure;
  }
  return Finish(out, err);
}

// --- components -------------------------------------------------------------------

ComponentKind ComponentKindOf(ComponentChoice choice) {
  switch (choice) {
    case ComponentChoice::Finance: return ComponentKind::Finance;
    case ComponentChoice::Investor: return ComponentKind::Investor;
    case ComponentChoice::Property: break;
  }
  return ComponentKind::Property;
}

int RunComponent(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  StderrMessageSink stderrSink(err);
  OpeningSink messages(stderrSink);
  CVRXDoc doc(env.settings, messages);
  UseEnvironment(doc, env);
  const ComponentKind kind = ComponentKindOf(options.componentKind);
  if (options.action == Action::Save) {
    if (!OpenAnalysis(doc, messages, options, err)) return kExitFailure;
    std::string error;
    if (!WriteComponent(options.outputPath, doc.content(), kind, error)) {
      err << "vrx-cli: " << OneLine(error) << '\n';
      return kExitFailure;
    }
    return Finish(out, err);
  }
  if (!OpenForCommand(doc, messages, options, err)) return kExitFailure;
  // A component that does not read has said why and left the analysis as it was;
  // nothing is written then.
  if (!LoadComponent(doc, options.componentPath, kind, messages, Interactive::No)) return kExitFailure;
  return SaveEdited(doc, options, out, err);
}

// --- the default template and the set-up ------------------------------------------

// Copies the analysis, as read and written by this program, to the template. The
// analysis is read first, so that a file that is no analysis never becomes one.
int RunTemplate(const CliOptions& options, const Environment& env, std::ostream& out, std::ostream& err) {
  const std::string folder = UserDataFolder();
  if (options.action == Action::Delete) {
    std::vector<std::string> removed;
    std::string error;
    if (!DeleteInstallationFiles(folder, removed, error)) {
      err << "vrx-cli: " << OneLine(error) << '\n';
      return kExitFailure;
    }
    for (const std::string& path : removed) out << path << '\n';
    return Finish(out, err);
  }

  StderrMessageSink stderrSink(err);
  OpeningSink messages(stderrSink);
  CVRXDoc doc(env.settings, messages);
  UseEnvironment(doc, env);
  if (!OpenForCommand(doc, messages, options, err)) return kExitFailure;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    err << "vrx-cli: cannot make the data folder " << OneLine(folder) << ": " << ec.message() << '\n';
    return kExitFailure;
  }
  const std::string path = DefaultTemplatePath(folder);
  const std::vector<uint8_t> bytes = doc.DocumentBytes();
  std::string error;
  if (!WriteFileAtomically(path, bytes, error)) {
    err << "vrx-cli: cannot write the template " << OneLine(path) << ": " << OneLine(error) << '\n';
    return kExitFailure;
  }
  out << path << '\n';
  return Finish(out, err);
}

// Sets the installation up for a country as the program's country set-up does: the
// country's tables into a new settings file, its cash summary and currency into the
// preferences, and the default template of the old installation removed. Everything
// that could stop the work is checked before anything is written.
int RunSetup(const CliOptions& options, std::ostream& out, std::ostream& err) {
  const CountryDefaults defaults = ApplyCountryDefaults(options.country, options.region.value_or(Region::Qld));
  // Preferences that are there but cannot be read would be replaced by the defaults.
  const std::string preferencesPath = UserSettingsPath();
  std::vector<uint8_t> bytes;
  std::error_code ec;
  if (std::filesystem::exists(preferencesPath, ec) && !ReadFileBytes(preferencesPath, bytes)) {
    err << "vrx-cli: cannot read " << OneLine(preferencesPath) << '\n';
    return kExitFailure;
  }
  UserSettings preferences =
      ReadUserSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  preferences.app.costPerWeek = defaults.costPerWeek;
  preferences.app.currency = defaults.currency;

  const std::string folder = UserDataFolder();
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    err << "vrx-cli: cannot make the data folder " << OneLine(folder) << ": " << ec.message() << '\n';
    return kExitFailure;
  }
  const std::string settingsPath = SettingsFilePath(folder);
  std::string error;
  if (!WriteSettingsFile(settingsPath, defaults.rules, PropertyPicture{}, LogoSettings{}, error)) {
    err << "vrx-cli: cannot write " << OneLine(settingsPath) << ": " << OneLine(error) << '\n';
    return kExitFailure;
  }
  if (!SaveUserSettings(preferencesPath, preferences, error)) {
    err << "vrx-cli: cannot write " << OneLine(preferencesPath) << ": " << OneLine(error) << '\n';
    return kExitFailure;
  }
  // The old template was made for the old country's tables.
  const std::string templatePath = DefaultTemplatePath(folder);
  std::filesystem::remove(templatePath, ec);
  if (ec) {
    err << "vrx-cli: cannot remove " << OneLine(templatePath) << ": " << ec.message() << '\n';
    return kExitFailure;
  }
  out << settingsPath << '\n';
  return Finish(out, err);
}

}  // namespace

AppSettings SettingsForCountry(Country country, std::optional<Region> region) {
  AppSettings settings = DefaultSettingsFor(country);
  if (region) settings.region = *region;
  return settings;
}

std::string TaxLine(const TaxResult& result) {
  return "tax " + FixedText(result.tax, 2) + " marginal " + FractionText(result.marginalRate);
}

int RunCommand(const CliOptions& options, std::ostream& out, std::ostream& err) {
  switch (options.command) {
    case Command::Help:
      out << UsageText();
      return Finish(out, err);
    case Command::Settings: return RunSettings(options, out, err);
    case Command::Setup: return RunSetup(options, out, err);
    case Command::Template:
      if (options.action == Action::Delete) return RunTemplate(options, Environment{}, out, err);
      break;
    default: break;
  }
  const Environment env = ReadEnvironment(options, err);
  switch (options.command) {
    case Command::Dump: return RunDump(options, env, out, err);
    case Command::Show: return RunShow(options, env, out, err);
    case Command::Tax: return RunTax(options, env, out, err);
    case Command::Duty: return RunDuty(options, env, out, err);
    case Command::LandTax: return RunLandTax(options, env, out, err);
    case Command::Commission: return RunCommission(options, env, out, err);
    case Command::New: return RunNew(options, env, out, err);
    case Command::Edit: return RunEdit(options, env, out, err);
    case Command::Dialog: return RunDialog(options, env, out, err);
    case Command::Component: return RunComponent(options, env, out, err);
    case Command::Template: return RunTemplate(options, env, out, err);
    case Command::Wealth: return RunWealth(options, env, out, err);
    case Command::Compare: return RunCompare(options, env, out, err);
    case Command::Sweep: return RunSweep(options, env, out, err);
    case Command::Report: return RunReport(options, env, out, err);
    case Command::Export: return RunExport(options, env, out, err);
    case Command::Chart: return RunChart(options, env, out, err);
    case Command::Help:
    case Command::Settings:
    case Command::Setup:
    case Command::Count: break;
  }
  return kExitUsage;
}

}  // namespace vrx::cli
