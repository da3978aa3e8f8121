#pragma once
// Every table of an analysis as text, at full precision: the raw material for
// comparing two builds or two runs figure by figure.

#include <ostream>
#include <string>

#include "model/model.h"

namespace vrx::cli {

/// The shortest text that reads back as exactly `v` (std::to_chars, so it never
/// depends on the locale). NoValue prints as the double it is, -9.9e+10.
std::string ShortestText(double v);

/// A figure as the JSON of `dump --json` writes it: ShortestText, or null for a
/// figure that is not finite.
std::string JsonNumber(double v);

/// One line per table row ("InvestmentTable[3]: v0 v1 ... v40") and one line per
/// scalar ("ModelScalars[1] = 750000").
void WriteDumpText(std::ostream& out, const AnalysisModel& model);

/// One JSON object with a key per table: row tables as arrays of 41-number rows,
/// records as arrays, HorizonYear as a number. A value that is not finite (which a
/// correct recalculation never leaves) is written as null to keep the JSON valid.
void WriteDumpJson(std::ostream& out, const AnalysisModel& model);

}  // namespace vrx::cli
