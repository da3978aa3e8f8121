#pragma once
// Report preparation: before a template is interpreted, the texts and figures that no
// sheet holds are computed from the analysis into the report's work values (the
// phrases about the first year, the loans' repayment descriptions, the rates of
// return over 5, 10, 15 and 20 years, the if-sold figures, the custom report's
// switches, ...).
//
// The preparation writes the analysis it is given: it runs the rates of return and
// the if-sold analysis for other horizons, re-derives some scalars and the year-1
// income summaries and sets a few options and cells that the templates read. The
// caller therefore passes a COPY of the document's analysis, made for this one
// generation and dropped after it, so that a report never changes the document: no
// change goes unmarked or escapes the undo steps.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/messages.h"
#include "model/model.h"
#include "model/report_work.h"
#include "model/settings.h"
#include "projection/projection.h"

namespace vrx {

/// The ReportTexts slots and what the preparation puts there. Slot 16 (the title)
/// is set by the template's title directive or by a report command, slots 12-14 by
/// the tax variation calculator; the preparation leaves those three alone.
enum class ReportTextSlot : int {
  FittingsWord = 0,           // "fittings" (Australia) or "chattels", lower case
  Organisation = 1,           // the consultant's organisation (settings "Organisation")
  FirstYearSentence = 2,      // "the cost to you in the first YEAR is just $5,200 (or $100 per week)."
  DisclaimerText = 3,         // the additional disclaimer text (settings "Disclaimer")
  CashFlowMeasure = 4,        // "Cost /(income) per week", ... by the cash-summary choice
  LoanARepayment = 5,         // loan A's repayment description, " (linked to home loan)" when linked
  Ownership = 6,              // "single name" or "joint names"
  ReportDate = 7,             // "05-Mar-2024"
  LoanBRepayment = 8,         // loan B's repayment description
  FirstYearKind = 9,          // "investment" for a first-year cost, else "surplus"
  CostsWordTail = 10,         // "apital improvements" (New Zealand) or "onstruction costs"
  FittingsWordCapitals = 11,  // slot 0 in capitals
  IncomeYear = 12,            // tax variation calculator
  TaxVariationDate = 13,      // tax variation calculator
  PayFrequency = 14,          // tax variation calculator
  LoanSummary = 15,           // the loan description of the Investment Analysis sheet
  Title = 16,                 // the report's title
  Unused17 = 17,              // always empty
  LenderRatioName = 19,       // "Debt to Income Ratio" (USA) or "Debt Service Ratio (DSR)"
  QuarantineNote = 20,        // "(any tax losses quarantined)" or empty
};

/// The ReportScalars slots the preparation fills. The others belong to the chart
/// catalogue (92-109) or are free.
enum class ReportScalarSlot : int {
  FirstYearNetRentInCash = 23,    // rent to the cash flow less expenses paid in cash, year 1
  FirstYearIndexedExpenses = 24,  // rental expenses less the cash deductions, year 1
  FirstYearCashFlow = 25,         // |after-tax cash flow of year 1|
  FirstYearCashFlowPerWeek = 26,  // the same / 52
  FirstYearCashPaidOut = 27,      // interest paid in cash, non-cash deductions and principal, year 1
  NoCapitalGainsTax = 28,         // 1 when the country has no capital gains tax
  // The if-sold figures of the last year of the report's sale analysis (the horizon
  // year when it is above 25, else year 25): the capital gains tax working.
  SaleYear = 29,
  SaleValue = 30,
  SaleCostBase = 31,
  SaleBuildingWriteOffs = 32,
  SaleFittingsWrittenDownValue = 33,
  SaleSellingCosts = 34,
  SaleQuarantinedLosses = 35,
  SaleNonDeductibleNras = 36,
  SaleCapitalGain = 37,
  SaleTaxableGain = 38,
  SaleCapitalGainsTax = 39,
  SaleEquityAfterSale = 40,
  HasPicture = 64,
  CustomSectionFirst = 65,  // 65..84: the custom report's twenty section switches
  HasLogo = 90,
  RentalExpenseFirst = 113,      // 113..121: market plus NRAS block, management fee .. seventh item
  RentalExpenseLast = 122,       // the eighth rental-expense item of both blocks
  FirstYearFixedExpenses = 123,  // the fixed rental expenses of year 1, market plus NRAS
};

/// Passes each distinct message text on once and drops its repeats, so that one
/// report generation, which computes the rates of return several times, warns about
/// a rate once. Questions always pass.
class OnceEachMessageSink final : public MessageSink {
 public:
  explicit OnceEachMessageSink(MessageSink& target) : target_(target) {}
  void show(MessageKind kind, std::string_view text) override;
  Answer ask(std::string_view text, Answer defaultAnswer) override { return target_.ask(text, defaultAnswer); }

 private:
  MessageSink& target_;
  std::vector<std::string> shown_;
};

/// What the preparation reads besides the analysis and the run's context (whose
/// settings give the currency, the cash-summary choice, the organisation, the
/// disclaimer text and the custom report's sections).
struct ReportSources {
  CalendarDate today{};     // the report date
  bool hasPicture = false;  // the analysis has a property picture
  bool hasLogo = false;     // a report logo is loaded
  // Recomputes the investment capacity figures on the analysis it is given; called
  // with the number of properties (scalar 44) taken as 1. None: the figures stand.
  std::function<void(AnalysisModel&, const Context&)> investmentCapacity;
};

/// The repayment description of loan A or B from its loan period settings, e.g.
/// "I/O Yrs 1-5 P&I Yrs 6-30"; empty when the loan has no period at all.
std::string RepaymentDescription(const AnalysisModel& model, InvestmentLoan loan);

/// The first-year sentence for the after-tax cash flow `x` of year 1, the amounts
/// with thousands separators and the settings' currency symbol:
///   x < 0: "the cost to you in the first YEAR is just $5,200 (or $100 per week)."
///          (the weekly figure is floor(-x / 52));
///   else:  "the property should generate a net income in the first YEAR of $3,000".
std::string FirstYearSentence(Money x, const AppSettings& settings);

/// Fills the work values of one generation from `analysis`, which must be a
/// recalculated copy of the document's analysis (see the top of this file). The
/// caller passes freshly zeroed scalars and table; the texts keep the title and the
/// tax variation slots. Rate-of-return messages go to the context's sink, each text
/// at most once, and only when the context's run is interactive.
void PrepareReportValues(AnalysisModel& analysis, const Context& context, const ReportSources& sources,
                         ReportWork& work);

}  // namespace vrx
