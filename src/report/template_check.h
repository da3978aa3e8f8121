#pragma once
// The template checker: reads a report template's source as the engine would and
// lists what the engine would silently drop, misread or take from the previous
// report, each with its line, so that the templates shipped with the program can be
// refused at build time instead of printing a wrong page.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vrx {

struct TemplateProblem {
  int line = 0;  // 1-based; CR LF, a lone CR and a lone LF each end one line
  std::string message;
  bool operator==(const TemplateProblem&) const = default;
};

/// Whether a chart name selects a chart.
using ChartNameTest = std::function<bool(std::string_view)>;

/// The chart names the catalogue draws: the catalogue's own dispatch, so that the
/// checker and the charts can never disagree about a name.
bool IsKnownChartName(std::string_view name);

/// The problems of one template's source (CP1252 bytes), in the order they occur:
/// unknown keywords; keywords without their arguments inside their group; arguments
/// that are no numbers or beyond the largest length or line count; conditions that do
/// not pair up or nest deeper than 9; fields beyond their tables or display columns
/// outside 0-5; conditional directives and substitutions without their end within 11
/// characters, and stray "#", "<" and "{"; chart names that select no chart; text
/// before the template has set the alignment, font style and tab stops, which would
/// otherwise be the previous report's.
std::vector<TemplateProblem> CheckTemplate(std::string_view source, const ChartNameTest& isChartName = IsKnownChartName);

}  // namespace vrx
