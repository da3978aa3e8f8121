#pragma once
// A plain-text rendering of the Investment Analysis sheet: the row labels and the
// six display columns. Deliberately simple and locale-free; the sheet's own number
// formats replace it once the formatter exists.

#include <ostream>
#include <string>

#include "model/model.h"
#include "model/settings.h"

namespace vrx::cli {

/// Whole currency units with thousands separators: 787500.4 -> "787,500".
std::string MoneyText(double v);
/// Two decimals and a percent sign: 6.5 -> "6.50%".
std::string RateText(double v);

/// Rows 2-24 of the Investment Analysis, one line each: the label, then the
/// figures of the years in the model's display columns. A figure without a value
/// shows the settings' undefined text.
void WriteInvestmentSheet(std::ostream& out, const AnalysisModel& model, const AppSettings& settings);

}  // namespace vrx::cli
