#include "cli/commands.h"

#include <charconv>
#include <memory>
#include <string>
#include <system_error>

#include "cli/dump.h"
#include "cli/show.h"
#include "cli/stderr_sink.h"
#include "model/regions.h"
#include "projection/projection.h"
#include "rules/duty.h"
#include "rules/land_tax.h"
#include "rules/selling.h"

namespace vrx::cli {
namespace {

/// Fixed notation with `decimals` places; "-0.00" reads as "0.00".
std::string FixedText(double v, int decimals) {
  char buffer[400];  // fixed notation of the largest double needs 309 digits
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  if (ec != std::errc{}) return "?";
  std::string text(buffer, end);
  if (text.find_first_not_of("-0.") == std::string::npos && text.starts_with("-")) text.erase(0, 1);
  return text;
}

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

struct NewAnalysisResult {
  std::unique_ptr<AnalysisModel> model = std::make_unique<AnalysisModel>();
  AppSettings settings;
  ActiveTaxScale scale;
};

NewAnalysisResult MakeNewAnalysis(const CliOptions& options, MessageSink& messages) {
  NewAnalysisResult result;
  result.settings = SettingsForCountry(options.country, options.region);
  TaxScaleTable table = LoadBuiltInTaxScales(ScaleListFor(options.country));
  table.defaultSet = static_cast<int16_t>(result.settings.defaultTaxSet);
  NewAnalysis(*result.model, result.scale, table, result.settings, Today(), messages);
  return result;
}

int DocumentsNotAvailable(const CliOptions& options, std::ostream& err) {
  err << "vrx-cli: reading documents is not available yet: " << options.documentPath << '\n';
  return kExitFailure;
}

int Finish(std::ostream& out, std::ostream& err) {
  out.flush();
  if (!out) {
    err << "vrx-cli: cannot write the output\n";
    return kExitFailure;
  }
  return 0;
}

int RunDump(const CliOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.newAnalysis) return DocumentsNotAvailable(options, err);
  StderrMessageSink messages(err);
  const NewAnalysisResult analysis = MakeNewAnalysis(options, messages);
  if (options.dumpFormat == DumpFormat::Json) {
    WriteDumpJson(out, *analysis.model);
  } else {
    WriteDumpText(out, *analysis.model);
  }
  return Finish(out, err);
}

int RunShow(const CliOptions& options, std::ostream& out, std::ostream& err) {
  switch (options.sheet) {
    case SheetChoice::Investment: break;
    case SheetChoice::HomeLoan: err << "vrx-cli: the homeloan sheet is not available yet\n"; return kExitFailure;
    case SheetChoice::Linked: err << "vrx-cli: the linked sheet is not available yet\n"; return kExitFailure;
    case SheetChoice::WealthBuilder: err << "vrx-cli: the wealth sheet is not available yet\n"; return kExitFailure;
  }
  if (!options.newAnalysis) return DocumentsNotAvailable(options, err);
  StderrMessageSink messages(err);
  const NewAnalysisResult analysis = MakeNewAnalysis(options, messages);
  WriteInvestmentSheet(out, *analysis.model, analysis.settings);
  return Finish(out, err);
}

int RunTax(const CliOptions& options, std::ostream& out, std::ostream& err) {
  const TaxScaleTable table = LoadBuiltInTaxScales(ScaleListFor(options.country));
  const int index = options.taxSet.value_or(DefaultSettingsFor(options.country).defaultTaxSet);
  // Selecting a set also writes its capital gains settings into a model; a scratch
  // model takes them here.
  auto scratch = std::make_unique<AnalysisModel>();
  ActiveTaxScale scale;
  SelectTaxScale(table, index, scale, *scratch);
  out << TaxLine(TaxAndMarginalRate(scale, options.income)) << '\n';
  return Finish(out, err);
}

// Stamp duty, the transfer fee and the mortgage registration fee of the region's
// built-in tables on one line.
int RunDuty(const CliOptions& options, std::ostream& out, std::ostream& err) {
  const Region region = options.region.value_or(Region::Qld);
  const PurchaseFeeTable fees = LoadBuiltInPurchaseFees();
  Money registration = DefaultMortgageRegistrationFee(static_cast<int>(region));
  MortgageRegistrationFee(fees, region, registration);
  out << "duty " << FixedText(StampDuty(BuiltInStampDutyScale(region), options.amount), 2) << " transfer "
      << FixedText(TransferFee(fees, region, options.amount), 2) << " registration " << FixedText(registration, 2)
      << '\n';
  return Finish(out, err);
}

int RunLandTax(const CliOptions& options, std::ostream& out, std::ostream& err) {
  StderrMessageSink messages(err);
  const Money tax =
      LandTax(BuiltInLandTaxScales(), static_cast<int>(options.region.value_or(Region::Qld)), options.amount, messages);
  out << "landtax " << FixedText(tax, 2) << '\n';
  return Finish(out, err);
}

// The commission of the country's usual region, with the GST where the country has it.
int RunCommission(const CliOptions& options, std::ostream& out, std::ostream& err) {
  const ActiveCommissionScale scale =
      SelectCommissionRegion(BuiltInCommissionScales(), DefaultCommissionRegion(options.country));
  out << "commission " << FixedText(SalesCommission(scale, options.amount, options.country), 2) << '\n';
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
    case Command::Dump: return RunDump(options, out, err);
    case Command::Show: return RunShow(options, out, err);
    case Command::Tax: return RunTax(options, out, err);
    case Command::Duty: return RunDuty(options, out, err);
    case Command::LandTax: return RunLandTax(options, out, err);
    case Command::Commission: return RunCommission(options, out, err);
    case Command::Count: break;
  }
  return kExitUsage;
}

}  // namespace vrx::cli
