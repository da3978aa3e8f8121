// The installation in use: its settings file read back into the rules new analyses
// start from, the default template, Revert, and bringing an open analysis in line
// with a new country.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "document/document.h"
#include "document/startup.h"

namespace vrx {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty temporary folder to use as the installation folder, where the
// settings file and the default template are written and read.
class InstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test's name, so tests with different names, or
    // runs in different processes, do not share a folder.
    folder_ = fs::temp_directory_path() / ("vrx-installation-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing the folder before creating it means each test starts from an empty folder, even if
    // files with the same name are already there.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string folder() const { return folder_.string(); }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  // Reads the whole file as raw bytes, so tests can compare a file's contents before and after a
  // call exactly.
  static std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Writes a settings file holding only the chosen country's default rules, with both extra lists
  // empty. A failed ASSERT here returns from this helper only, not from the calling test.
  void writeSetUp(Country country, Region region = Region::Qld) const {
    const CountryDefaults d = ApplyCountryDefaults(country, region);
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(SettingsFilePath(folder()), d.rules, {}, {}, error)) << error;
  }
  // A document made as the window makes it: settings from the installation, its
  // tables and its template.
  std::unique_ptr<CVRXDoc> makeDoc(RecordingMessageSink& sink) const {
    // Australia is only the fallback. With no settings file, the document gets Australia's
    // built-in rules. The template path comes from the same folder, and NewDocument later reads
    // the template from there.
    std::string message;
    const Installation installation = LoadInstallation(folder(), Country::Australia, message);
    AppSettings settings;
    ApplyInstallationToSettings(installation.rules, settings);
    auto doc = std::make_unique<CVRXDoc>(settings, sink);
    doc->SetInstallation(installation.rules, DefaultTemplatePath(folder()));
    return doc;
  }

  fs::path folder_;
};

// All three cases reuse one folder: each writeSetUp overwrites the settings file left by the case
// before it.
TEST_F(InstallationTest, EachCountrysSetUpIsReadBackIntoTheSettings) {
  // The figures for each country: its tax set, region, capital gains method
  // and financial year month.
  struct Case {
    Country country;
    Region picked;
    int taxSet;
    Region region;
    int cgtMethod;
    int yearMonth;
  };
  // For New Zealand and the USA the picked region is Qld, yet it reads back as NZ and Other. So
  // the region that lands in the settings is the country's own, not the one picked.
  const Case cases[] = {
      {Country::NewZealand, Region::Qld, 1, Region::NZ, 2, 4},
      {Country::USA, Region::Qld, 0, Region::Other, 3, 7},
      {Country::Australia, Region::Vic, 0, Region::Vic, 1, 7},
  };
  for (const Case& c : cases) {
    writeSetUp(c.country, c.picked);
    std::string message;
    // The file's country wins over the Australia fallback passed here, as the New Zealand and USA
    // cases show.
    const Installation installation = LoadInstallation(folder(), Country::Australia, message);
    EXPECT_TRUE(installation.fromFile);
    EXPECT_EQ(message, "");
    EXPECT_EQ(installation.rules, ApplyCountryDefaults(c.country, c.picked).rules);
    AppSettings settings;
    ApplyInstallationToSettings(installation.rules, settings);
    EXPECT_EQ(settings.country, c.country);
    EXPECT_EQ(settings.defaultTaxSet, c.taxSet);
    EXPECT_EQ(settings.region, c.region);
    EXPECT_EQ(settings.capitalGainsMethod, c.cgtMethod);
    EXPECT_EQ(settings.financialYearMonth, c.yearMonth);
  }
}

TEST_F(InstallationTest, NoFileGivesTheBuiltInsSilentlyAndADamagedOneIsLeftAsItIs) {
  // The message starts out non-empty to prove that a load with no file clears it rather than
  // leaving it as it was.
  std::string message = "stale";
  Installation installation = LoadInstallation(folder(), Country::USA, message);
  EXPECT_FALSE(installation.fromFile);
  EXPECT_EQ(message, "");
  EXPECT_EQ(installation.rules, BuiltInInstallationRules(Country::USA));

  writeSetUp(Country::NewZealand);
  const std::string whole = Bytes(SettingsFilePath(folder()));
  {
    std::ofstream cut(SettingsFilePath(folder()), std::ios::binary | std::ios::trunc);
    // Keeping only the first 100 bytes leaves a file that starts correctly but ends early.
    cut << whole.substr(0, 100);
  }
  installation = LoadInstallation(folder(), Country::Australia, message);
  EXPECT_EQ(message, kSettingsFileDamaged);
  EXPECT_EQ(installation.rules.country, Country::NewZealand) << "the country was read before the cut";
  EXPECT_EQ(Bytes(SettingsFilePath(folder())), whole.substr(0, 100)) << "the file is not repaired behind the user";
}

TEST_F(InstallationTest, NewZealandCompanyRateReachesANewAnalysis) {
  writeSetUp(Country::NewZealand);
  RecordingMessageSink sink;
  auto doc = makeDoc(sink);
  doc->NewDocument(CalendarDate{2026, 5, 1});
  EXPECT_EQ(doc->model().country, Country::NewZealand);
  // New Zealand's company rate is a flat 28 %: tax on 100,000 is 28,000.
  ActiveTaxScale company;
  AnalysisModel scratch = doc->model();
  // Tax set 4 is picked on a copy of the model, because SelectTaxScale takes the model to change
  // and the document's own model must stay as it was. At 28 %, 100,000 gives 28,000, checked to
  // within half a cent.
  SelectTaxScale(doc->rules().tax, 4, company, scratch);
  const TaxResult result = TaxAndMarginalRate(company, 100000);
  EXPECT_NEAR(result.tax, 28000, 0.005);
}

TEST_F(InstallationTest, NewAnalysisStartsFromTheTemplateBoughtThisYear) {
  RecordingMessageSink sink;
  auto doc = makeDoc(sink);
  doc->NewDocument(CalendarDate{2026, 5, 1});
  doc->content().model.text(TextSlot::ClientName) = "Template client";
  doc->content().model.inv(InvRow::PropertyValue, 0) = 612345;
  doc->RecalculateDocument();
  std::string error;
  // The edited document's bytes become the default template that later new documents start from.
  ASSERT_TRUE(WriteFileAtomically(DefaultTemplatePath(folder()), doc->DocumentBytes(), error)) << error;

  auto fresh = makeDoc(sink);
  // A date in 2031 shows that the template's values are kept while the end-of-year figure is
  // replaced with the new date's year.
  fresh->NewDocument(CalendarDate{2031, 2, 1});
  EXPECT_EQ(fresh->model().text(TextSlot::ClientName), "Template client");
  EXPECT_EQ(fresh->model().inv(InvRow::PropertyValue, 0), 612345);
  EXPECT_EQ(fresh->model().inv(InvRow::EndOfYear, 0), 2031) << "the purchase year is this year's";
  EXPECT_EQ(fresh->fileName(), "");
  EXPECT_FALSE(fresh->isModified());

  // A template that does not read is ignored whole, and the user hears of it.
  {
    std::ofstream bad(DefaultTemplatePath(folder()), std::ios::binary | std::ios::trunc);
    bad << "not a document";
  }
  // Clearing the sink leaves only the messages from the next NewDocument to search.
  sink.entries.clear();
  fresh->NewDocument(CalendarDate{2031, 2, 1});
  EXPECT_EQ(fresh->model().text(TextSlot::ClientName), "");
  EXPECT_NE(fresh->model().inv(InvRow::PropertyValue, 0), 612345);
  const std::vector<std::string> texts = sink.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(kTemplateIgnored)), texts.end());
}

TEST_F(InstallationTest, RevertGivesWhatOpeningGivesAndAFailedOneChangesNothing) {
  RecordingMessageSink sink;
  auto doc = makeDoc(sink);
  doc->NewDocument(CalendarDate{2026, 5, 1});
  doc->content().model.inv(InvRow::PropertyValue, 0) = 450000;
  doc->RecalculateDocument();
  const std::string file = path("saved.vrx");
  ASSERT_TRUE(doc->SaveDocument(file));

  // Opening again, then taking a snapshot, marks the opened state as the point that the edits
  // below are measured against.
  ASSERT_TRUE(doc->OpenDocument(file).ok);
  const std::vector<uint8_t> asOpened = doc->DocumentBytes();
  doc->TakeSnapshot();
  doc->content().model.inv(InvRow::PropertyValue, 0) = 999000;
  doc->content().model.text(TextSlot::ClientName) = "Edited";
  doc->RecalculateDocument();
  ASSERT_TRUE(doc->isModified());

  // Revert reads the saved file again, so the bytes match those right after opening and the edits
  // are gone.
  ASSERT_TRUE(doc->RevertDocument());
  EXPECT_EQ(doc->DocumentBytes(), asOpened);
  EXPECT_EQ(doc->model().inv(InvRow::PropertyValue, 0), 450000);
  EXPECT_FALSE(doc->isModified());

  doc->TakeSnapshot();
  doc->content().model.inv(InvRow::PropertyValue, 0) = 777000;
  const std::vector<uint8_t> edited = doc->DocumentBytes();
  // With the file deleted, Revert cannot read it. The edited content, the undo step, the modified
  // flag and the file name must all stay as they were.
  fs::remove(file);
  EXPECT_FALSE(doc->RevertDocument());
  EXPECT_EQ(doc->DocumentBytes(), edited);
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_EQ(doc->fileName(), file);
}

TEST_F(InstallationTest, ReapplyingTheCountryIsOneUndoStep) {
  RecordingMessageSink sink;
  auto doc = makeDoc(sink);  // no settings file: Australia, Queensland
  doc->NewDocument(CalendarDate{2026, 5, 1});
  const std::vector<uint8_t> australian = doc->DocumentBytes();

  writeSetUp(Country::NewZealand);
  std::string message;
  const Installation nz = LoadInstallation(folder(), Country::Australia, message);
  // Starting from the document's current settings keeps everything the installation does not set.
  AppSettings settings = doc->settings();
  ApplyInstallationToSettings(nz.rules, settings);
  doc->SetSettings(settings);
  doc->SetInstallation(nz.rules, DefaultTemplatePath(folder()));
  // The settings and rules are replaced first, so ReapplyCountryDefaults works from New Zealand's
  // rules.
  doc->ReapplyCountryDefaults();

  const AnalysisModel& m = doc->model();
  EXPECT_EQ(m.country, Country::NewZealand);
  EXPECT_EQ(m.region, Region::NZ);
  EXPECT_EQ(m.option(OptionSlot::TaxScaleSet), 1) << "New Zealand's own tax set";
  // New Zealand depreciates the first fittings item at 20 % a year.
  EXPECT_EQ(m.chattelRates[0], 20);
  EXPECT_EQ(doc->undoAvailable(), 1);
  EXPECT_TRUE(doc->isModified());

  // One Undo brings back the Australian bytes exactly and clears the modified flag, so the whole
  // country change was a single step.
  ASSERT_TRUE(doc->Undo());
  EXPECT_EQ(doc->DocumentBytes(), australian);
  EXPECT_FALSE(doc->isModified());
}

TEST_F(InstallationTest, DeletingTheInstallationFilesToleratesMissingOnes) {
  writeSetUp(Country::Australia);
  std::vector<std::string> removed;
  std::string error;
  ASSERT_TRUE(DeleteInstallationFiles(folder(), removed, error)) << error;
  EXPECT_EQ(removed, std::vector<std::string>{SettingsFilePath(folder())});
  removed.clear();
  // A second delete with the file already gone still succeeds and reports nothing removed.
  EXPECT_TRUE(DeleteInstallationFiles(folder(), removed, error));
  EXPECT_TRUE(removed.empty());
}

}  // namespace
}  // namespace vrx
