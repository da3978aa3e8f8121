#pragma once
// The commands of vrx-cli, run on parsed options. Each returns the process exit
// status: 0 done, 1 the command failed (its one-line reason is on `err`).

#include <ostream>

#include "cli/args.h"
#include "model/settings.h"
#include "rules/tax_scales.h"

namespace vrx::cli {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
/// A run stopped by Ctrl+C, as a shell reports a process ended by SIGINT.
inline constexpr int kExitInterrupted = 130;

/// The settings a fresh installation of `country` has for new analyses, with the
/// region given on the command line in place of the country's usual one.
AppSettings SettingsForCountry(Country country, std::optional<Region> region);

/// Tax payable and marginal rate on one line: "tax 1465.80 marginal 0.18".
std::string TaxLine(const TaxResult& result);

int RunCommand(const CliOptions& options, std::ostream& out, std::ostream& err);

}  // namespace vrx::cli
