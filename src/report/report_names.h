#pragma once
// The names by which the view's commands ask for report templates, what each
// command does before and after generating, and the file names of the PDF copies and
// e-mail attachments of reports.
//
// A report is generated from a copy of the document's analysis (see prepare.h): the
// steps before generating are done on that copy, so "restoring the analysis" after
// it is dropping the copy. Only bringing up a sheet changes what the document shows,
// and the view does that on the document before the copy is made.

#include <span>
#include <string>
#include <string_view>

#include "model/model.h"
#include "model/settings.h"
#include "model/report_work.h"
#include "projection/projection.h"
#include "rules/cgt.h"

namespace vrx {

/// The sheet a report command shows before generating, when it is not shown already.
enum class ReportSheet {
  Unchanged,
  InvestmentAnalysis,
  HomeLoanAnalysis,
};

/// What a report command does to the report's copy of the analysis before generating.
enum class ReportPreparation {
  None,
  SingleProperty,       // the number of properties (scalar 44) taken as 1
  MultipleProperties,   // the multiple-properties projection, and its title
  NrasComparison,       // the analysis projected without and with NRAS (not built yet)
  PortfolioProjection,  // the existing portfolio's projection (not built yet)
  ByCapitalGainsRule,   // "repcgt" or "usacgt" by the country's rule, or no report
  ByCountry,            // "nzir23" for New Zealand, else "vrx221"
  AfterDialog,          // generated when the dialog that owns the report is confirmed
};

/// What is undone after generating. On the copy each of these is dropping the copy;
/// the names say what the command changed, for the view's own state.
enum class ReportRestore {
  None,
  PropertyCount,  // scalar 44 back to its value before
  Analysis,       // the whole analysis saved before, its sheet chosen again from its options
};

/// One report template the system asks for.
struct ReportName {
  std::string_view templateName;
  int commandId;                 // the menu command, 0 for a toolbar button, a dialog or none
  std::string_view commandText;  // the menu text or the tooltip
  ReportSheet sheet;
  ReportPreparation preparation;
  ReportRestore restore;
  std::string_view fileSuffix;  // of the PDF copy and the e-mail attachment; "" for none
};

/// Every report name of the view's commands and dialogs (chart pages aside).
std::span<const ReportName> ReportNames();

/// The entry of a template name (any case), or null.
const ReportName* FindReportName(std::string_view templateName);

/// The file-name suffix of a report: the report's name is searched for "repcfl",
/// "repiaa", "repiad", "rep40y", "rephla", "replnk", "repcap", "repcgt", "repmul",
/// "repnra" and "repwbl" in this order, and the first found gives the suffix; "" when
/// none is found.
std::string_view ReportFileSuffix(std::string_view reportName);

/// The base of the file name for a PDF copy or an e-mail attachment of a report: the
/// document's title without its folder and extension, followed by the report's
/// suffix ("Smith.vrx" and "repiaa" give "Smith_Investment_Analysis").
std::string ReportFileName(std::string_view documentTitle, std::string_view reportName);

/// The capital gains rule of an analysis of `country` under `settings`, as the if-sold
/// analysis applies it: none in New Zealand, else the settings' method.
CgtMethod CapitalGainsRule(Country country, const AppSettings& settings);

/// The capital gains report of a rule: "repcgt" for the discount method, "usacgt" for
/// the fixed rate, "" where there is no capital gains tax (the command then says
/// kNoCapitalGainsTaxMessage and generates nothing).
std::string_view CapitalGainsReportName(CgtMethod method);
inline constexpr std::string_view kNoCapitalGainsTaxMessage = "Capital Gains Tax not applicable";

/// The tax variation report of a country: "nzir23" for New Zealand, else "vrx221".
std::string_view TaxVariationReportName(Country country);

/// "INVESTMENT ANALYSIS - MULTIPLE PROPERTIES (3)" for three properties.
std::string MultiplePropertiesTitle(int properties);

/// Does a command's preparation on `copy`, a recalculated copy of the document's
/// analysis made for this generation: the number of properties taken as 1, or the
/// multiple-properties projection with its title in `texts` (slot 16). The other
/// preparations leave the copy as it is (the choice of a template, a dialog, and the
/// NRAS and portfolio projections, which are not built yet).
void PrepareReportAnalysis(const ReportName& name, AnalysisModel& copy, const Context& context, ReportTexts& texts);

}  // namespace vrx
