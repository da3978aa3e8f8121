// The report names: the file names of report copies, the templates chosen by rule,
// and the steps a command takes on its copy of the analysis. Expected names are the
// issue's examples or follow by hand from the suffix order; each case says which.

#include "report/report_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "report/prepare.h"

namespace vrx {
namespace {

struct FileNameCase {
  const char* name;
  const char* title;
  const char* report;
  const char* expected;
};
const FileNameCase kFileNameCases[] = {
    // The two examples.
    {"InvestmentAnalysis", "Smith.vrx", "repiaa", "Smith_Investment_Analysis"},
    {"Descriptive", "Smith.vrx", "repiad", "Smith_Investment_Analysis_Detail"},
    // One per remaining suffix of the search list.
    {"CashFlow", "Smith.vrx", "repcfl", "Smith_Cash_Flow_Analysis"},
    {"FortyYears", "Smith.vrx", "rep40y", "Smith_40yr_Cash_Flow"},
    {"HomeLoan", "Smith.vrx", "rephla", "Smith_Home_Loan_Analysis"},
    {"LinkedLoans", "Smith.vrx", "replnk", "Smith_Linked_Loan_Analysis"},
    {"Capacity", "Smith.vrx", "repcap", "Smith_Investment_Capacity"},
    {"CapitalGains", "Smith.vrx", "repcgt", "Smith_Capital_Gains_Tax"},
    {"Multiple", "Smith.vrx", "repmul", "Smith_Multiple_Properties"},
    {"Nras", "Smith.vrx", "repnra", "Smith_NRAS"},
    {"WealthBuilder", "Smith.vrx", "repwbl", "Smith_Wealth_Builder_Analysis"},
    // Names without a suffix keep the bare title.
    {"AmericanCapitalGains", "Smith.vrx", "usacgt", "Smith"},
    {"Summary", "Smith.vrx", "vrx510", "Smith"},
    {"NewDocument", "Untitled", "repiaa", "Untitled_Investment_Analysis"},
    // The first name of the search order wins: "repcfl" comes before "repcgt".
    {"OrderDecides", "Smith.vrx", "repcgt+repcfl", "Smith_Cash_Flow_Analysis"},
    // Only the last extension goes, and no folder steers the copy elsewhere.
    {"DotsInTitle", "J. Smith 2024.vrx", "repmul", "J. Smith 2024_Multiple_Properties"},
    {"FolderInTitle", "../../etc/Smith.vrx", "repiaa", "Smith_Investment_Analysis"},
    {"WindowsFolderInTitle", "C:\\Clients\\Smith.vrx", "repiaa", "Smith_Investment_Analysis"},
};

class ReportFileNames : public testing::TestWithParam<FileNameCase> {};

TEST_P(ReportFileNames, AreTheTitleStemAndTheSuffix) {
  const FileNameCase& c = GetParam();
  EXPECT_EQ(ReportFileName(c.title, c.report), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Names, ReportFileNames, testing::ValuesIn(kFileNameCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ReportNames, EveryEntrysSuffixIsTheOneItsNameFinds) {
  for (const ReportName& name : ReportNames())
    EXPECT_EQ(name.fileSuffix, ReportFileSuffix(name.templateName)) << name.templateName;
}

TEST(ReportNames, MenuCommandsFindTheirTemplates) {
  // The menu's report commands by their numbers.
  struct Case {
    const char* templateName;
    int command;
    ReportPreparation preparation;
  };
  const Case cases[] = {
      {"repcfl", 32815, ReportPreparation::SingleProperty}, {"repiaa", 32783, ReportPreparation::SingleProperty},
      {"repiad", 32782, ReportPreparation::SingleProperty}, {"rep40y", 32780, ReportPreparation::None},
      {"rephla", 32849, ReportPreparation::None},           {"repwbl", 32879, ReportPreparation::None},
      {"replnk", 32830, ReportPreparation::None},           {"repcgt", 32858, ReportPreparation::ByCapitalGainsRule},
      {"custom", 32872, ReportPreparation::SingleProperty},
  };
  for (const Case& c : cases) {
    const ReportName* name = FindReportName(c.templateName);
    ASSERT_NE(name, nullptr) << c.templateName;
    EXPECT_EQ(name->commandId, c.command) << c.templateName;
    EXPECT_EQ(name->preparation, c.preparation) << c.templateName;
  }
  EXPECT_NE(FindReportName("REPIAA"), nullptr);
  EXPECT_EQ(FindReportName("nosuch"), nullptr);
}

TEST(ReportNames, TemplatesChosenByRule) {
  EXPECT_EQ(CapitalGainsReportName(CgtMethod::Discount), "repcgt");
  EXPECT_EQ(CapitalGainsReportName(CgtMethod::FixedRate), "usacgt");
  EXPECT_EQ(CapitalGainsReportName(CgtMethod::NotApplicable), "");
  // A fresh installation of each country: Australia discounts, the USA taxes at a
  // fixed rate, New Zealand has no capital gains tax.
  EXPECT_EQ(CapitalGainsReportName(CapitalGainsRule(Country::Australia, DefaultSettingsFor(Country::Australia))),
            "repcgt");
  EXPECT_EQ(CapitalGainsReportName(CapitalGainsRule(Country::USA, DefaultSettingsFor(Country::USA))), "usacgt");
  EXPECT_EQ(CapitalGainsReportName(CapitalGainsRule(Country::NewZealand, DefaultSettingsFor(Country::Australia))), "");
  EXPECT_EQ(TaxVariationReportName(Country::NewZealand), "nzir23");
  EXPECT_EQ(TaxVariationReportName(Country::Australia), "vrx221");
  EXPECT_EQ(TaxVariationReportName(Country::USA), "vrx221");
}

struct DocFixture {
  DocFixture() {
    doc = std::make_unique<CVRXDoc>(DefaultSettingsFor(Country::Australia), sink);
    doc->NewDocument(CalendarDate{2026, 3, 1});
  }
  NullMessageSink sink;
  std::unique_ptr<CVRXDoc> doc;
};

TEST(ReportNames, MultiplePropertiesWorkOnTheCopy) {
  // Three properties: the copy's price is three times the document's, the title
  // says 3, and the document is as it was.
  DocFixture f;
  f.doc->model().scalar(ScalarSlot::WbInitialProperties) = 3;
  f.doc->RecalculateDocument();
  const std::vector<uint8_t> before = f.doc->DocumentBytes();
  AnalysisModel copy = f.doc->model();
  ReportTexts texts;
  PrepareReportAnalysis(*FindReportName("repmul"), copy, f.doc->MakeContext(Interactive::No), texts);
  EXPECT_EQ(texts.values[static_cast<std::size_t>(ReportTextSlot::Title)],
            "INVESTMENT ANALYSIS - MULTIPLE PROPERTIES (3)");
  EXPECT_NEAR(copy.scalar(ScalarSlot::PurchasePrice), 3 * f.doc->model().scalar(ScalarSlot::PurchasePrice), 1e-6);
  EXPECT_EQ(f.doc->DocumentBytes(), before);
}

TEST(ReportNames, SinglePropertyReportsCountOneOnTheCopy) {
  DocFixture f;
  f.doc->model().scalar(ScalarSlot::WbInitialProperties) = 3;
  AnalysisModel copy = f.doc->model();
  ReportTexts texts;
  PrepareReportAnalysis(*FindReportName("repiaa"), copy, f.doc->MakeContext(Interactive::No), texts);
  EXPECT_EQ(copy.scalar(ScalarSlot::WbInitialProperties), 1);
  EXPECT_EQ(f.doc->model().scalar(ScalarSlot::WbInitialProperties), 3);
  EXPECT_EQ(texts.values[static_cast<std::size_t>(ReportTextSlot::Title)], "");
}

}  // namespace
}  // namespace vrx
