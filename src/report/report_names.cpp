/*
 * Holds the table of report templates that the view's commands ask for, each with its command id,
 * its text, the sheet it brings up, its preparation and its restore step. A separate ordered table
 * of name fragments picks the file-name suffix. Template names are looked up case-insensitively
 * and the first match wins, while suffixes come from a case-sensitive substring search in rule
 * order. ReportFileName strips the folder and extension from a title and appends that suffix. The
 * capital gains and tax variation helpers map a method or a country to one of the table's names,
 * and PrepareReportAnalysis changes only the report's copy of the analysis.
 */
#include "report/report_names.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "report/prepare.h"

namespace vrx {
namespace {

using S = ReportSheet;
using P = ReportPreparation;
using R = ReportRestore;

// Several entries share a command id ("repcgt" and "usacgt", "vrx221" and "nzir23"), so an entry
// is identified by its templateName; FindReportName returns the first match in this order.
constexpr ReportName kReportNames[] = {
    {"vrx510", 0, "A brief summary of investment assumptions and projections", S::InvestmentAnalysis, P::None, R::None,
     ""},
    {"propag", 0, "Simple one-page summary of investment projections and returns", S::InvestmentAnalysis, P::None,
     R::None, ""},
    {"repiaa", 32783, "&Investment Analysis", S::InvestmentAnalysis, P::SingleProperty, R::PropertyCount,
     "_Investment_Analysis"},
    {"repiad", 32782, "Investment Analysis (&Descriptive)", S::InvestmentAnalysis, P::SingleProperty, R::PropertyCount,
     "_Investment_Analysis_Detail"},
    {"repcfl", 32815, "&Cash Flow Analysis", S::InvestmentAnalysis, P::SingleProperty, R::PropertyCount,
     "_Cash_Flow_Analysis"},
    {"rep40y", 32780, "&40 Year Projections", S::InvestmentAnalysis, P::None, R::None, "_40yr_Cash_Flow"},
    {"rephla", 32849, "&Home Loan Analysis", S::HomeLoanAnalysis, P::None, R::None, "_Home_Loan_Analysis"},
    {"replnk", 32830, "&Linked Loan Analysis", S::Unchanged, P::None, R::None, "_Linked_Loan_Analysis"},
    {"repmul", 0, "Examine cash flows and rates of returns for multiples of the specified property",
     S::InvestmentAnalysis, P::MultipleProperties, R::Analysis, "_Multiple_Properties"},
    {"repcgt", 32858, "Capital &Gains Tax", S::InvestmentAnalysis, P::ByCapitalGainsRule, R::None,
     "_Capital_Gains_Tax"},
    // The American report shares the command; its name holds none of the suffix names.
    {"usacgt", 32858, "Capital &Gains Tax", S::InvestmentAnalysis, P::ByCapitalGainsRule, R::None, ""},
    {"repnra", 0, "", S::Unchanged, P::NrasComparison, R::Analysis, "_NRAS"},
    {"repwbl", 32879, "&Wealth Builder Analysis", S::Unchanged, P::None, R::None, "_Wealth_Builder_Analysis"},
    {"currpf", 0, "Calculate the cash flows and rates of return for a property portfolio", S::Unchanged,
     P::PortfolioProjection, R::Analysis, ""},
    // The report buttons of the dialogs: tax benefits, investment capacity, living
    // expenses, borrowing capacity, assets and liabilities, income and expenses.
    {"taxben", 0, "", S::Unchanged, P::None, R::None, ""},
    {"capacity", 0, "", S::Unchanged, P::None, R::None, ""},
    {"livexp", 0, "", S::Unchanged, P::None, R::None, ""},
    {"borrcap", 0, "", S::Unchanged, P::None, R::None, ""},
    {"networth", 0, "", S::Unchanged, P::None, R::None, ""},
    {"netcash", 0, "", S::Unchanged, P::None, R::None, ""},
    {"vrx221", 32784, "&Tax Variation...", S::Unchanged, P::ByCountry, R::None, ""},
    {"nzir23", 32784, "&Tax Variation...", S::Unchanged, P::ByCountry, R::None, ""},
    {"custom", 32872, "C&ustomised Report", S::InvestmentAnalysis, P::SingleProperty, R::PropertyCount, ""},
    {"prodc", 32797, "Disclaimer...", S::Unchanged, P::AfterDialog, R::None, ""},
};

// The names searched for in a report's name, in the order that decides the suffix.
struct SuffixRule {
  // Searched for as a plain, case-sensitive substring of the report's name.
  std::string_view name;
  std::string_view suffix;
};
// Order decides ties: a name holding both "repcfl" and "repiaa" gets "_Cash_Flow_Analysis" because
// "repcfl" comes first.
constexpr SuffixRule kSuffixRules[] = {
    {"repcfl", "_Cash_Flow_Analysis"},         {"repiaa", "_Investment_Analysis"},
    {"repiad", "_Investment_Analysis_Detail"}, {"rep40y", "_40yr_Cash_Flow"},
    {"rephla", "_Home_Loan_Analysis"},         {"replnk", "_Linked_Loan_Analysis"},
    {"repcap", "_Investment_Capacity"},        {"repcgt", "_Capital_Gains_Tax"},
    {"repmul", "_Multiple_Properties"},        {"repnra", "_NRAS"},
    {"repwbl", "_Wealth_Builder_Analysis"},
};

// Only ASCII letters are folded; any other byte compares exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Checking the sizes first is what lets std::equal take b's begin alone without reading past its
// end.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

// A view over the static table, valid for the whole run.
std::span<const ReportName> ReportNames() { return kReportNames; }

// A linear scan: "REPIAA" finds the "repiaa" entry, and an unknown name gives null.
const ReportName* FindReportName(std::string_view templateName) {
  for (const ReportName& name : kReportNames)
    if (SameIgnoringCase(name.templateName, templateName)) return &name;
  return nullptr;
}

// Case matters here, unlike FindReportName: "c:/r/repiad.rep" gives "_Investment_Analysis_Detail",
// but "REPIAD" and "usacgt" give "".
std::string_view ReportFileSuffix(std::string_view reportName) {
  for (const SuffixRule& rule : kSuffixRules)
    if (reportName.find(rule.name) != std::string_view::npos) return rule.suffix;
  return "";
}

std::string ReportFileName(std::string_view documentTitle, std::string_view reportName) {
  // Only the title's own name: a folder in it must not steer where the copy is written.
  std::string_view stem = documentTitle;
  // Both separators are accepted, so "C:\docs\Smith.vrx" and "docs/Smith.vrx" both leave
  // "Smith.vrx".
  if (const std::size_t slash = stem.find_last_of("/\\"); slash != std::string_view::npos)
    stem.remove_prefix(slash + 1);
  // Only the last extension goes ("a.b.vrx" gives "a.b"); dot > 0 keeps a name such as ".vrx"
  // whole rather than emptying it.
  if (const std::size_t dot = stem.rfind('.'); dot != std::string_view::npos && dot > 0) stem = stem.substr(0, dot);
  std::string name(stem);
  // With no matching rule the file name is the bare stem.
  name += ReportFileSuffix(reportName);
  return name;
}

CgtMethod CapitalGainsRule(Country country, const AppSettings& settings) {
  // New Zealand returns before the settings' method is checked, whatever it holds.
  if (country == Country::NewZealand) return CgtMethod::NotApplicable;
  return CheckedCapitalGainsMethod(settings.capitalGainsMethod, country);
}

std::string_view CapitalGainsReportName(CgtMethod method) {
  // NotApplicable and any value outside the three cases fall through to "".
  switch (method) {
    case CgtMethod::Discount:
      return "repcgt";
    case CgtMethod::FixedRate:
      return "usacgt";
    case CgtMethod::NotApplicable:
      break;
  }
  return "";
}

std::string_view TaxVariationReportName(Country country) {
  // Every country other than New Zealand gets "vrx221".
  return country == Country::NewZealand ? "nzir23" : "vrx221";
}

std::string MultiplePropertiesTitle(int properties) {
  return "INVESTMENT ANALYSIS - MULTIPLE PROPERTIES (" + std::to_string(properties) + ")";
}

// Works only on `copy`; the document's analysis is never touched here.
void PrepareReportAnalysis(const ReportName& name, AnalysisModel& copy, const Context& context, ReportTexts& texts) {
  switch (name.preparation) {
    case P::SingleProperty:
      // The report then shows one property, whatever count the copy held.
      copy.scalar(ScalarSlot::WbInitialProperties) = 1;
      break;
    case P::MultipleProperties: {
      ScaleForPropertyCount(copy, context);
      // Read back after ScaleForPropertyCount has set it, so the title shows the count actually
      // projected.
      const double properties = copy.scalar(ScalarSlot::WbInitialProperties);
      texts.values[static_cast<std::size_t>(ReportTextSlot::Title)] =
          MultiplePropertiesTitle(static_cast<int>(std::lround(properties)));
      break;
    }
    // These leave the copy as it is; their work (choosing a template, waiting on a dialog) is done
    // by the caller.
    case P::None:
    case P::NrasComparison:
    case P::PortfolioProjection:
    case P::ByCapitalGainsRule:
    case P::ByCountry:
    case P::AfterDialog:
      break;
  }
}

}  // namespace vrx
