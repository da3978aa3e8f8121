// Report preparation: the texts and figures a template reads, computed on a copy of
// the document's analysis. Expected texts and figures are worked out by hand from the
// rules the reports follow, or taken from the figures of the issue that asked for
// them; each case says which.

#include "report/prepare.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <locale>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/document.h"

namespace vrx {
namespace {

constexpr double kTolerance = 1e-9;

const std::string& TextOf(const ReportWork& work, ReportTextSlot slot) {
  return work.texts.values[static_cast<std::size_t>(slot)];
}
double ScalarOf(const ReportWork& work, ReportScalarSlot slot, int offset = 0) {
  return work.scalars.values[static_cast<std::size_t>(static_cast<int>(slot) + offset)];
}

// A new Australian analysis, recalculated, as the document holds it.
struct Fixture {
  explicit Fixture(AppSettings settings = DefaultSettingsFor(Country::Australia)) {
    doc = std::make_unique<CVRXDoc>(settings, sink);
    doc->NewDocument(CalendarDate{2026, 3, 1});
  }
  // Prepares a copy of the document's analysis (or `copy` when given).
  ReportWork Prepare(AnalysisModel& copy, const ReportSources& sources = {}) {
    ReportWork work;
    PrepareReportValues(copy, doc->MakeContext(Interactive::No), sources, work);
    return work;
  }
  RecordingMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
};

void SetPeriods(AnalysisModel& m, InvestmentLoan loan, std::array<int16_t, kLoanPeriodsPerLoan> periods) {
  for (int p = 0; p < kLoanPeriodsPerLoan; ++p)
    m.loanPeriods[static_cast<std::size_t>(LoanPeriodIndex(loan, static_cast<LoanPeriod>(p)))] =
        periods[static_cast<std::size_t>(p)];
}

// The loan period settings in their stored order: interest-only from/to, principal
// and interest from/to, capitalised from/to, credit line from/to.
struct RepaymentCase {
  const char* name;
  std::array<int16_t, kLoanPeriodsPerLoan> periods;
  const char* expected;  // the examples; the empty one by the rule "no period, no text"
};
const RepaymentCase kRepaymentCases[] = {
    {"PrincipalAndInterest", {0, 0, 1, 25, 0, 0, 0, 0}, "P&I Yrs 1-25"},
    {"InterestOnlyWholeTerm", {1, 40, 0, 0, 0, 0, 0, 0}, "I/O"},
    {"InterestOnlyThenPrincipal", {1, 5, 6, 30, 0, 0, 0, 0}, "I/O Yrs 1-5 P&I Yrs 6-30"},
    {"CapitalisedThenInterestOnly", {4, 40, 0, 0, 1, 3, 0, 0}, "(c) Yrs 1-3 I/O"},
    {"CreditLineThenPrincipal", {0, 0, 11, 30, 0, 0, 1, 10}, "CL Yrs 1-10 P&I Yrs 11-30"},
    {"NoPeriod", {0, 0, 0, 0, 0, 0, 0, 0}, ""},
};

class RepaymentDescriptions : public testing::TestWithParam<RepaymentCase> {};

TEST_P(RepaymentDescriptions, ReachBothLoanTexts) {
  const RepaymentCase& c = GetParam();
  Fixture f;
  AnalysisModel copy = f.doc->model();
  SetPeriods(copy, InvestmentLoan::A, c.periods);
  SetPeriods(copy, InvestmentLoan::B, c.periods);
  copy.option(OptionSlot::LinkedToHomeLoan) = 0;
  const ReportWork work = f.Prepare(copy);
  EXPECT_EQ(TextOf(work, ReportTextSlot::LoanARepayment), c.expected);
  EXPECT_EQ(TextOf(work, ReportTextSlot::LoanBRepayment), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Loans, RepaymentDescriptions, testing::ValuesIn(kRepaymentCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(PrepareReportValues, LinkedLoanASaysSo) {
  // The suffix, after loan A's description only.
  Fixture f;
  AnalysisModel copy = f.doc->model();
  SetPeriods(copy, InvestmentLoan::A, {0, 0, 1, 25, 0, 0, 0, 0});
  SetPeriods(copy, InvestmentLoan::B, {0, 0, 1, 25, 0, 0, 0, 0});
  copy.option(OptionSlot::LinkedToHomeLoan) = 1;
  const ReportWork work = f.Prepare(copy);
  EXPECT_EQ(TextOf(work, ReportTextSlot::LoanARepayment), "P&I Yrs 1-25 (linked to home loan)");
  EXPECT_EQ(TextOf(work, ReportTextSlot::LoanBRepayment), "P&I Yrs 1-25");
}

TEST(PrepareReportValues, WholeTermCapitalisationSetsItsOption) {
  // Loan A capitalised over years 1-40 is the "interest added to the loan" choice;
  // ending a year early is not.
  for (const auto& [to, expected] : {std::pair<int16_t, int16_t>{40, 1}, {39, 0}}) {
    Fixture f;
    AnalysisModel copy = f.doc->model();
    SetPeriods(copy, InvestmentLoan::A, {0, 0, 0, 0, 1, to, 0, 0});
    (void)f.Prepare(copy);
    EXPECT_EQ(copy.option(OptionSlot::InterestCapitalised), expected) << "capitalised to year " << to;
  }
}

struct SentenceCase {
  const char* name;
  double x;  // the after-tax cash flow of year 1
  const char* currency;
  const char* expected;
  const char* kind;
  double weekly;  // |x| / 52
};
// The figures: -5200 is 100 a week exactly; -5201 is 100.02 a week, of which
// the sentence keeps the whole 100; 3000 is a net income. 5200 / 52 = 100,
// 5201 / 52 = 100.019..., 3000 / 52 = 57.692...
const SentenceCase kSentenceCases[] = {
    {"CostDollars", -5200, "$", "the cost to you in the first YEAR is just $5,200 (or $100 per week).", "investment",
     100},
    {"CostNotWholeWeeks", -5201, "$", "the cost to you in the first YEAR is just $5,201 (or $100 per week).",
     "investment", 5201.0 / 52},
    {"IncomeDollars", 3000, "$", "the property should generate a net income in the first YEAR of $3,000", "surplus",
     3000.0 / 52},
    {"CostPounds", -5200, "\xC2\xA3",
     "the cost to you in the first YEAR is just \xC2\xA3"
     "5,200 (or \xC2\xA3"
     "100 per week).",
     "investment", 100},
    {"CostNotWholeWeeksPounds", -5201, "\xC2\xA3",
     "the cost to you in the first YEAR is just \xC2\xA3"
     "5,201 (or \xC2\xA3"
     "100 per week).",
     "investment", 5201.0 / 52},
    {"IncomePounds", 3000, "\xC2\xA3",
     "the property should generate a net income in the first YEAR of \xC2\xA3"
     "3,000",
     "surplus", 3000.0 / 52},
};

class FirstYearSentences : public testing::TestWithParam<SentenceCase> {};

TEST_P(FirstYearSentences, FollowTheFirstYearCashFlow) {
  const SentenceCase& c = GetParam();
  AppSettings settings = DefaultSettingsFor(Country::Australia);
  settings.currency = c.currency;
  Fixture f(settings);
  AnalysisModel copy = f.doc->model();
  copy.inv(InvRow::AfterTaxCashFlow, 1) = c.x;
  const ReportWork work = f.Prepare(copy);
  EXPECT_EQ(TextOf(work, ReportTextSlot::FirstYearSentence), c.expected);
  EXPECT_EQ(TextOf(work, ReportTextSlot::FirstYearKind), c.kind);
  EXPECT_NEAR(ScalarOf(work, ReportScalarSlot::FirstYearCashFlow), std::fabs(c.x), kTolerance);
  EXPECT_NEAR(ScalarOf(work, ReportScalarSlot::FirstYearCashFlowPerWeek), c.weekly, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Currencies, FirstYearSentences, testing::ValuesIn(kSentenceCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Puts a French locale in force for the C and C++ libraries while it lives, when the
// machine has one; the date must come out in English either way.
class FrenchLocale {
 public:
  FrenchLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR"}) {
      try {
        std::locale::global(std::locale(name));
        std::setlocale(LC_ALL, name);
        active_ = true;
        return;
      } catch (const std::runtime_error&) {
      }
    }
  }
  ~FrenchLocale() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, previous_.c_str());
  }
  bool active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

TEST(PrepareReportValues, ReportDateIsEnglishUnderAFrenchLocale) {
  // The example: 5 March 2024 is "05-Mar-2024", never "mars".
  FrenchLocale french;
  RecordProperty("french_locale", french.active() ? "yes" : "not installed");
  Fixture f;
  AnalysisModel copy = f.doc->model();
  ReportSources sources;
  sources.today = CalendarDate{2024, 3, 5};
  const ReportWork work = f.Prepare(copy, sources);
  EXPECT_EQ(TextOf(work, ReportTextSlot::ReportDate), "05-Mar-2024");
}

TEST(PrepareReportValues, LeavesTheDocumentsAnalysisAlone) {
  // The fault this mends: preparation wrote options 14 and 47, scalars and two
  // projection cells of the document. On a copy the document's bytes stay as they were.
  Fixture f;
  const std::vector<uint8_t> before = f.doc->DocumentBytes();
  AnalysisModel copy = f.doc->model();
  copy.option(OptionSlot::LossesQuarantined) = 1;  // the copy will be written: quarantine is off
  copy.homeLoan(HomeLoanSlot::RegularRepayment) = 1000;
  (void)f.Prepare(copy);
  EXPECT_EQ(f.doc->DocumentBytes(), before);
  EXPECT_EQ(copy.option(OptionSlot::LossesQuarantined), 0);
  // 1,000 a month is 12,000 a year.
  EXPECT_NEAR(copy.proj(ProjRow::RegularRepayments, 0), 12000, kTolerance);
}

TEST(PrepareReportValues, ShorterHorizonRatesEqualTheSheetsRateOverThatHorizon) {
  // The report's 5-, 10-, 15- and 20-year rates of return are what the sheet shows
  // when the analysis itself runs over that many years.
  Fixture f;
  AnalysisModel copy = f.doc->model();
  (void)f.Prepare(copy);
  for (int years : {5, 10, 15, 20}) {
    AnalysisModel other = f.doc->model();
    other.horizonYear = static_cast<int16_t>(years);
    Recalculate(other, f.doc->MakeContext(Interactive::No));
    EXPECT_NEAR(copy.inv(InvRow::RateOfReturn, years), other.inv(InvRow::RateOfReturn, 0), 1e-7) << years;
  }
  // The horizon's own rate is put back.
  EXPECT_NEAR(copy.inv(InvRow::RateOfReturn, 0), f.doc->model().inv(InvRow::RateOfReturn, 0), kTolerance);
}

TEST(PrepareReportValues, SaleDetailIsThatOfTheLastYearSold) {
  // Up to a horizon of 25 the report sells in years 5, 10, ..., 25; beyond it every
  // year to the horizon. The detail is that of the last year.
  for (const auto& [horizon, saleYear] : {std::pair<int16_t, int>{10, 25}, {30, 30}}) {
    Fixture f;
    AnalysisModel copy = f.doc->model();
    copy.horizonYear = horizon;
    Recalculate(copy, f.doc->MakeContext(Interactive::No));
    const ReportWork work = f.Prepare(copy);
    EXPECT_EQ(ScalarOf(work, ReportScalarSlot::SaleYear), saleYear) << horizon;
    EXPECT_NEAR(ScalarOf(work, ReportScalarSlot::SaleValue), copy.inv(InvRow::PropertyValue, saleYear), kTolerance);
    EXPECT_NEAR(ScalarOf(work, ReportScalarSlot::SaleEquityAfterSale), copy.sale(SaleRow::EquityAfterSale, saleYear),
                kTolerance);
    EXPECT_NEAR(ScalarOf(work, ReportScalarSlot::SaleCapitalGainsTax), copy.sale(SaleRow::CapitalGainsTax, saleYear),
                kTolerance);
    // The if-sold rate of the fifth year is there in both cases.
    EXPECT_TRUE(hasValue(copy.sale(SaleRow::IrrIfSold, 5))) << horizon;
  }
}

TEST(PrepareReportValues, RateWarningsReachTheSinkOnce) {
  // Negative equity at every horizon: each of the five rates of return raises
  // "Negative equity - IRR inappropriate"; the user hears it once.
  Fixture f;
  AnalysisModel copy = f.doc->model();
  copy.option(OptionSlot::LinkedToHomeLoan) = 0;
  copy.inv(InvRow::Equity).fill(-1000);
  Context context = f.doc->MakeContext(Interactive::Yes);
  context.state = nullptr;  // no once-only flag of the engine's own
  f.sink.entries.clear();
  ReportWork work;
  PrepareReportValues(copy, context, {}, work);
  EXPECT_EQ(f.sink.texts(), std::vector<std::string>{"Negative equity - IRR inappropriate"});
}

TEST(PrepareReportValues, SettingsAndSwitchesReachTheirSlots) {
  AppSettings settings = DefaultSettingsFor(Country::NewZealand);
  settings.organisation = "Harbour Property Advice";
  settings.reportLayout.disclaimer = ", its staff or agents.";
  settings.costPerWeek = 3;
  settings.customReport.blocks[0] = true;
  settings.customReport.blocks[19] = true;
  Fixture f(settings);
  AnalysisModel copy = f.doc->model();
  ReportSources sources;
  sources.hasLogo = true;
  const ReportWork work = f.Prepare(copy, sources);
  EXPECT_EQ(TextOf(work, ReportTextSlot::Organisation), "Harbour Property Advice");
  EXPECT_EQ(TextOf(work, ReportTextSlot::DisclaimerText), ", its staff or agents.");
  EXPECT_EQ(TextOf(work, ReportTextSlot::CashFlowMeasure), "Cash flow per month");
  // New Zealand: chattels, capital improvements, no capital gains tax.
  EXPECT_EQ(TextOf(work, ReportTextSlot::FittingsWord), "chattels");
  EXPECT_EQ(TextOf(work, ReportTextSlot::FittingsWordCapitals), "CHATTELS");
  EXPECT_EQ(TextOf(work, ReportTextSlot::CostsWordTail), "apital improvements");
  EXPECT_EQ(TextOf(work, ReportTextSlot::LenderRatioName), "Debt Service Ratio (DSR)");
  EXPECT_EQ(ScalarOf(work, ReportScalarSlot::NoCapitalGainsTax), 1);
  EXPECT_EQ(ScalarOf(work, ReportScalarSlot::HasPicture), 0);
  EXPECT_EQ(ScalarOf(work, ReportScalarSlot::HasLogo), 1);
  for (int i = 0; i < kCustomReportBlocks; ++i)
    EXPECT_EQ(ScalarOf(work, ReportScalarSlot::CustomSectionFirst, i), i == 0 || i == 19 ? 1 : 0) << i;
}

struct MeasureCase {
  const char* name;
  int costPerWeek;       // the cash-summary choice of the settings
  bool surplusDisplay;   // option 122
  int16_t taxScaleSet;   // option 127; 3 is the super fund's set
  const char* expected;  // the labels of the cash-summary choices, as the reports word them
};
const MeasureCase kMeasureCases[] = {
    {"CostPerWeek", 0, false, 0, "Cost /(income) per week"},
    {"IncomePerWeek", 1, false, 0, "Income /(cost) per week"},
    {"CashFlowPerWeek", 2, false, 0, "Cash flow per week"},
    {"CashFlowPerMonth", 3, false, 0, "Cash flow per month"},
    {"AnnualSurplus", 4, false, 0, "Annual cash surplus"},
    {"UnknownChoice", 7, false, 0, "Cost /(income) per week"},
    {"SuperFundSurplus", 0, true, 3, "Annual cash surplus"},
    {"SurplusOptionWithoutTheFund", 0, true, 0, "Cost /(income) per week"},
};

class CashFlowMeasures : public testing::TestWithParam<MeasureCase> {};

TEST_P(CashFlowMeasures, FollowTheCashSummaryChoice) {
  const MeasureCase& c = GetParam();
  AppSettings settings = DefaultSettingsFor(Country::Australia);
  settings.costPerWeek = c.costPerWeek;
  Fixture f(settings);
  AnalysisModel copy = f.doc->model();
  copy.option(OptionSlot::AnnualSurplusDisplay) = c.surplusDisplay ? 1 : 0;
  copy.option(OptionSlot::TaxScaleSet) = c.taxScaleSet;
  const ReportWork work = f.Prepare(copy);
  EXPECT_EQ(TextOf(work, ReportTextSlot::CashFlowMeasure), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, CashFlowMeasures, testing::ValuesIn(kMeasureCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(PrepareReportValues, RentalExpensesAddTheMarketAndNrasBlocks) {
  // Hand sums: each slot is the market item plus the NRAS item of the same place.
  Fixture f;
  AnalysisModel copy = f.doc->model();
  for (int k = 0; k < 10; ++k) {
    copy.scalar(ScalarSlot::MarketManagementFee, k) = 1000 + k;
    copy.scalar(ScalarSlot::NrasManagementFee, k) = 100 * k;
  }
  const ReportWork work = f.Prepare(copy);
  for (int k = 0; k < 9; ++k)
    EXPECT_NEAR(ScalarOf(work, ReportScalarSlot::RentalExpenseFirst, k), 1000 + k + 100 * k, kTolerance) << k;
  EXPECT_NEAR(ScalarOf(work, ReportScalarSlot::RentalExpenseLast), 1009 + 900, kTolerance);
}

TEST(PrepareReportValues, TitleAndTaxVariationTextsAreKept) {
  Fixture f;
  AnalysisModel copy = f.doc->model();
  ReportWork work;
  work.texts.values[static_cast<std::size_t>(ReportTextSlot::Title)] = "MY TITLE";
  work.texts.values[static_cast<std::size_t>(ReportTextSlot::IncomeYear)] = "2026/2027";
  PrepareReportValues(copy, f.doc->MakeContext(Interactive::No), {}, work);
  EXPECT_EQ(TextOf(work, ReportTextSlot::Title), "MY TITLE");
  EXPECT_EQ(TextOf(work, ReportTextSlot::IncomeYear), "2026/2027");
}

TEST(PrepareReportValues, InvestmentCapacitySeesOneProperty) {
  Fixture f;
  AnalysisModel copy = f.doc->model();
  copy.scalar(ScalarSlot::WbInitialProperties) = 4;
  double seen = 0;
  ReportSources sources;
  sources.investmentCapacity = [&](AnalysisModel& m, const Context&) {
    seen = m.scalar(ScalarSlot::WbInitialProperties);
  };
  (void)f.Prepare(copy, sources);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(copy.scalar(ScalarSlot::WbInitialProperties), 4);
}

TEST(PrepareReportValues, PurchaseFiguresAreDerivedFromTheirParts) {
  // Hand sums of the parts: book value = price + renovations; the loan for the price
  // = price - outlay to the price - equity held.
  Fixture f;
  AnalysisModel copy = f.doc->model();
  copy.scalar(ScalarSlot::PurchasePrice) = 400000;
  copy.scalar(ScalarSlot::Renovations) = 25000;
  copy.scalar(ScalarSlot::OutlayToPrice) = 30000;
  copy.scalar(ScalarSlot::EquityInvested) = 10000;
  (void)f.Prepare(copy);
  EXPECT_NEAR(copy.scalar(ScalarSlot::BookValue), 425000, kTolerance);
  EXPECT_NEAR(copy.scalar(ScalarSlot::LoanForPrice), 360000, kTolerance);
}

}  // namespace
}  // namespace vrx
