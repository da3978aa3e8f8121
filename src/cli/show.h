#pragma once
// A plain-text rendering of the Investment Analysis sheet: the row labels and the
// six display columns, figures through the number formatter. The sheet layouts
// with their own formats per row replace it.

#include <ostream>
#include <string>

#include "model/model.h"
#include "model/settings.h"

namespace vrx::cli {

/// Rows 2-24 of the Investment Analysis, one line each: the label, then the
/// figures of the years in the model's display columns. A figure without a value
/// shows the settings' undefined text.
void WriteInvestmentSheet(std::ostream& out, const AnalysisModel& model, const AppSettings& settings);

}  // namespace vrx::cli
