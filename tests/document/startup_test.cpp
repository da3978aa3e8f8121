// Start-up and the country set-up: what the state of the settings file decides, how
// the installation's files are moved aside (never deleted), which preferences a fresh
// start clears, and what each country sets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "document/startup.h"

namespace vrx {
namespace {

namespace fs = std::filesystem;

// The eight version bytes of a settings file of `version`, then a body to recognise.
std::string SettingsBytes(const std::string& version, const std::string& body) {
  std::string bytes = version;
  bytes.resize(kSettingsVersionBytes, '\0');
  return bytes + body;
}

TEST(StartUp, DecisionByStateOfTheSettingsFile) {
  struct Case {
    const char* what;
    SettingsFilePresence presence;
    const char* versionText;
    bool current;
    StartUpDecision want;  // move aside, clear preferences, set-up, welcome "new", built-in tables
  };
  const Case cases[] = {
      {"first start", SettingsFilePresence::Missing, "", false, {true, true, true, true, false}},
      {"this version", SettingsFilePresence::Readable, "V8.11", true, {false, false, false, false, false}},
      // 8.05 gives 8050, below 8100: its preferences go with it.
      {"older version", SettingsFilePresence::Readable, "V8.05", false, {true, true, true, true, false}},
      // 8.12 gives 8120, not below 8100: the preferences stay, so does the welcome choice.
      {"newer version", SettingsFilePresence::Readable, "V8.12", false, {true, false, true, false, false}},
      // 8.1 gives exactly 8100, the first version whose preferences are kept.
      {"oldest kept", SettingsFilePresence::Readable, "V8.1", false, {true, false, true, false, false}},
      // No version in the text reads as 0.
      {"no version text", SettingsFilePresence::Readable, "", false, {true, true, true, true, false}},
      {"unreadable", SettingsFilePresence::Unreadable, "", false, {false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SettingsFileCheck check;
    check.presence = c.presence;
    check.versionText = c.versionText;
    check.current = c.current;
    EXPECT_EQ(DecideStartUp(check), c.want) << c.what;
  }
}

TEST(StartUp, MovedAsideNames) {
  struct Case {
    const char* versionText;
    int n;
    const char* extension;
    const char* want;
  };
  const Case cases[] = {
      {"V8.05", 1, ".set", "VRXAPP-V8.05.set"},
      {"V8.05", 1, ".dat", "VRXAPP-V8.05.dat"},
      {"", 1, ".set", "VRXAPP-old.set"},
      {"V8/1 2", 1, ".set", "VRXAPP-V8_1_2.set"},
      {"V8.05", 2, ".dat", "VRXAPP-V8.05-2.dat"},
      {"V8.05", 3, ".set", "VRXAPP-V8.05-3.set"},
      // A byte outside ASCII and a path separator can never reach the name.
      {"V8\xE9", 1, ".set", "VRXAPP-V8_.set"},
      {"../x", 1, ".set", "VRXAPP-.._x.set"},
  };
  for (const Case& c : cases) EXPECT_EQ(MovedAsideName(c.versionText, c.n, c.extension), c.want) << c.versionText;
}

class StartUpFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("vrx-startup-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << bytes;
  }
  // Every entry of the folder with its contents ("<dir>" for a folder).
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_)) {
      if (e.is_directory()) {
        entries[e.path().filename().string()] = "<dir>";
      } else {
        std::ifstream in(e.path(), std::ios::binary);
        entries[e.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    }
    return entries;
  }
  std::string folder() const { return folder_.string(); }

  fs::path folder_;
};

using Files = std::map<std::string, std::string>;

TEST_F(StartUpFolder, MoveAsideRenamesThePairAndKeepsTheirBytes) {
  struct Case {
    const char* what;
    Files before;
    const char* versionText;
    Files after;
  };
  const std::string set = SettingsBytes("V8.05", "rules");
  const Case cases[] = {
      {"both files",
       {{"VRXAPP.set", set}, {"VRXAPP.dat", "template"}},
       "V8.05",
       {{"VRXAPP-V8.05.set", set}, {"VRXAPP-V8.05.dat", "template"}}},
      {"no version text", {{"VRXAPP.set", "x"}, {"VRXAPP.dat", "t"}}, "", {{"VRXAPP-old.set", "x"}, {"VRXAPP-old.dat", "t"}}},
      {"odd characters",
       {{"VRXAPP.set", "x"}, {"VRXAPP.dat", "t"}},
       "V8/1 2",
       {{"VRXAPP-V8_1_2.set", "x"}, {"VRXAPP-V8_1_2.dat", "t"}}},
      // An earlier pair is never overwritten: the next free suffix serves both files.
      {"name taken",
       {{"VRXAPP.set", "new"}, {"VRXAPP.dat", "t2"}, {"VRXAPP-V8.05.set", "first"}},
       "V8.05",
       {{"VRXAPP-V8.05.set", "first"}, {"VRXAPP-V8.05-2.set", "new"}, {"VRXAPP-V8.05-2.dat", "t2"}}},
      // Taken under one extension only still moves the pair on: -2 is taken by a .dat.
      {"-2 taken too",
       {{"VRXAPP.set", "third"}, {"VRXAPP.dat", "t3"}, {"VRXAPP-V8.05.set", "a"}, {"VRXAPP-V8.05-2.dat", "b"}},
       "V8.05",
       {{"VRXAPP-V8.05.set", "a"},
        {"VRXAPP-V8.05-2.dat", "b"},
        {"VRXAPP-V8.05-3.set", "third"},
        {"VRXAPP-V8.05-3.dat", "t3"}}},
      {"template alone", {{"VRXAPP.dat", "t"}}, "", {{"VRXAPP-old.dat", "t"}}},
      {"nothing there", {}, "", {}},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const auto& [name, bytes] : c.before) put(name, bytes);
    std::vector<std::string> messages;
    EXPECT_TRUE(MoveAsideInstallationFiles(folder(), c.versionText, messages)) << c.what;
    EXPECT_TRUE(messages.empty()) << c.what;
    EXPECT_EQ(contents(), c.after) << c.what;
  }
}

TEST_F(StartUpFolder, MoveAsideLeavesWhatIsNotAFileAndSaysSo) {
  fs::create_directory(folder_ / "VRXAPP.set");
  put("VRXAPP.dat", "template");
  std::vector<std::string> messages;
  EXPECT_FALSE(MoveAsideInstallationFiles(folder(), "V8.05", messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("VRXAPP.set"), std::string::npos);
  // The template is a file and goes aside; the folder stays where it is.
  EXPECT_EQ(contents(), (Files{{"VRXAPP.set", "<dir>"}, {"VRXAPP-V8.05.dat", "template"}}));
}

TEST(StartUp, ClearingTheSectionsKeepsTheOthers) {
  IniFile ini = IniFile::Parse(
      "[Settings]\nMagnify=150\nCurrency=E\n"
      "[Directories]\nFiles=/home/ann\n"
      "[Font]\nHeight=12\n"
      "[CustomReport]\nBlocks=11110000000000000000\n"
      "[Workspace]\nApplicationLook=32908\n"
      "[Recent File List]\nFile1=/home/ann/a.vrx\n"
      "[settings]\nOption=0\n"
      "[Other]\nKey=kept\n");
  ClearPreferenceSections(ini);
  const IniFile& read = ini;
  struct Case {
    const char* section;
    const char* key;
    const char* want;  // nullptr: gone
  };
  const Case cases[] = {
      {"Settings", "Magnify", nullptr},     {"Settings", "Currency", nullptr},
      {"Settings", "Option", nullptr},      {"Directories", "Files", nullptr},
      {"Font", "Height", nullptr},          {"CustomReport", "Blocks", nullptr},
      {"Workspace", "ApplicationLook", nullptr},
      {"Recent File List", "File1", "/home/ann/a.vrx"},
      {"Other", "Key", "kept"},
  };
  for (const Case& c : cases) {
    const std::string* value = read.find(c.section, c.key);
    if (c.want == nullptr) {
      EXPECT_EQ(value, nullptr) << c.section << "/" << c.key;
    } else {
      ASSERT_NE(value, nullptr) << c.section << "/" << c.key;
      EXPECT_EQ(*value, c.want);
    }
  }
}

TEST_F(StartUpFolder, RunStartUpOnTheFolder) {
  const std::string preferences = "[Settings]\nMagnify=150\n[Workspace]\nLeft=10\n";
  struct Case {
    const char* what;
    Files before;
    bool settingsIsFolder;
    StartUpDecision want;  // move aside, clear preferences, set-up, welcome "new", built-in tables
    Files after;
    bool preferencesKept;
    std::vector<std::string> messages;
  };
  const std::string current = SettingsBytes("V8.11", "current");
  const std::string older = SettingsBytes("V8.05", "older");
  const std::string newer = SettingsBytes("V8.12", "newer");
  const Case cases[] = {
      {"missing", {}, false, {true, true, true, true, false}, {}, false, {}},
      {"V8.11",
       {{"VRXAPP.set", current}, {"VRXAPP.dat", "t"}},
       false,
       {false, false, false, false, false},
       {{"VRXAPP.set", current}, {"VRXAPP.dat", "t"}},
       true,
       {}},
      {"V8.05",
       {{"VRXAPP.set", older}, {"VRXAPP.dat", "t"}},
       false,
       {true, true, true, true, false},
       {{"VRXAPP-V8.05.set", older}, {"VRXAPP-V8.05.dat", "t"}},
       false,
       {}},
      {"V8.12",
       {{"VRXAPP.set", newer}, {"VRXAPP.dat", "t"}},
       false,
       {true, false, true, false, false},
       {{"VRXAPP-V8.12.set", newer}, {"VRXAPP-V8.12.dat", "t"}},
       true,
       {}},
      // A folder where the settings file should be cannot be read: nothing is touched,
      // not even the template, and the user is told once.
      {"unreadable",
       {{"VRXAPP.dat", "t"}},
       true,
       {false, false, false, false, true},
       {{"VRXAPP.set", "<dir>"}, {"VRXAPP.dat", "t"}},
       true,
       {std::string(kSettingsFileUnreadable)}},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const auto& [name, bytes] : c.before) put(name, bytes);
    if (c.settingsIsFolder) fs::create_directory(folder_ / "VRXAPP.set");
    IniFile ini = IniFile::Parse(preferences);
    std::vector<std::string> messages;
    EXPECT_EQ(RunStartUp(folder(), ini, messages), c.want) << c.what;
    EXPECT_EQ(contents(), c.after) << c.what;
    EXPECT_EQ(ini.find("Settings", "Magnify") != nullptr, c.preferencesKept) << c.what;
    EXPECT_EQ(ini.find("Workspace", "Left") != nullptr, c.preferencesKept) << c.what;
    EXPECT_EQ(messages, c.messages) << c.what;
  }
}

TEST_F(StartUpFolder, RunStartUpMakesTheFolderOrFallsBackToBuiltIns) {
  IniFile ini = IniFile::Parse("[Settings]\nMagnify=150\n");
  std::vector<std::string> messages;
  const std::string fresh = (folder_ / "Kestrell" / "VRXAPP").string();
  EXPECT_TRUE(RunStartUp(fresh, ini, messages).runCountrySetUp);
  EXPECT_TRUE(fs::is_directory(fresh));
  EXPECT_TRUE(messages.empty());

  // A file where the folder should be: it cannot be made; no set-up, built-in tables,
  // the preferences untouched, one message.
  put("blocker", "x");
  ini = IniFile::Parse("[Settings]\nMagnify=150\n");
  const StartUpDecision d = RunStartUp((folder_ / "blocker" / "VRXAPP").string(), ini, messages);
  EXPECT_EQ(d, (StartUpDecision{false, false, false, false, true}));
  EXPECT_NE(ini.find("Settings", "Magnify"), nullptr);
  EXPECT_EQ(messages.size(), 1u);
}

// One row of a country's table: what was set and what the country wants.
struct Row {
  const char* what;
  int got;
  int want;
};

void ExpectRows(const char* country, std::initializer_list<Row> rows) {
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << country << ": " << r.what;
}

TEST(CountryDefaults, NewZealand) {
  const CountryDefaults d = ApplyCountryDefaults(Country::NewZealand, Region::Vic);
  AppSettings s;
  d.applyTo(s);
  // New Zealand: tax set 1 "New Zealand", regions 8 "NZ" whatever state was passed,
  // no capital gains tax (method 2), financial year from April, company tax 28 %.
  ExpectRows("NZ", {
                       {"tax list", static_cast<int>(d.rules.tax.list), static_cast<int>(ScaleList::AustraliaNewZealand)},
                       {"default tax set", d.rules.tax.defaultSet, 1},
                       {"default entity", d.rules.tax.defaultEntity, 0},
                       {"duty region", static_cast<int>(d.rules.stampDuty.defaultRegion), 8},
                       {"commission region", static_cast<int>(d.rules.commission.defaultRegion), 8},
                       {"cgt method", static_cast<int>(d.rules.cgtMethod), 2},
                       {"company rate %", static_cast<int>(d.rules.tax.sets[4].rates[0]), 28},
                       {"settings country", static_cast<int>(s.country), 1},
                       {"settings region", static_cast<int>(s.region), 8},
                       {"settings tax set", s.defaultTaxSet, 1},
                       {"settings cgt method", s.capitalGainsMethod, 2},
                       {"financial year month", s.financialYearMonth, 4},
                       {"cost per week", s.costPerWeek, 0},
                   });
  EXPECT_EQ(d.rules.tax.sets[4].name, "Company");
  EXPECT_EQ(s.currency, "$");
}

TEST(CountryDefaults, USA) {
  const CountryDefaults d = ApplyCountryDefaults(Country::USA, Region::Qld);
  AppSettings s;
  d.applyTo(s);
  // The USA: its own list of six sets, set 0, regions 9 "Other", capital gains at a
  // fixed rate (method 3), financial year from July, the cash flow per month (3).
  ExpectRows("USA", {
                        {"tax list", static_cast<int>(d.rules.tax.list), static_cast<int>(ScaleList::USA)},
                        {"sets in use", d.rules.tax.setsInUse, 6},
                        {"default tax set", d.rules.tax.defaultSet, 0},
                        {"duty region", static_cast<int>(d.rules.stampDuty.defaultRegion), 9},
                        {"commission region", static_cast<int>(d.rules.commission.defaultRegion), 9},
                        {"cgt method", static_cast<int>(d.rules.cgtMethod), 3},
                        {"settings country", static_cast<int>(s.country), 2},
                        {"settings region", static_cast<int>(s.region), 9},
                        {"settings cgt method", s.capitalGainsMethod, 3},
                        {"financial year month", s.financialYearMonth, 7},
                        {"cost per week", s.costPerWeek, 3},
                    });
}

TEST(CountryDefaults, AustraliaByState) {
  struct Case {
    Region picked;
    int wantRegion;
  };
  // Victoria is region 2; a pick that is no Australian state keeps Queensland (0).
  const Case cases[] = {{Region::Vic, 2}, {Region::ACT, 7}, {Region::Qld, 0}, {Region::NZ, 0}, {Region::Other, 0}};
  for (const Case& c : cases) {
    const CountryDefaults d = ApplyCountryDefaults(Country::Australia, c.picked);
    AppSettings s;
    s.magnify = 150;  // a preference the country does not decide
    s.costPerWeek = 3;
    s.financialYearMonth = 4;
    d.applyTo(s);
    const std::string label = std::string("Australia, ") + RegionName(c.picked);
    ExpectRows(label.c_str(), {
                                  {"tax list", static_cast<int>(d.rules.tax.list),
                                   static_cast<int>(ScaleList::AustraliaNewZealand)},
                                  {"default tax set", d.rules.tax.defaultSet, 0},
                                  {"duty region", static_cast<int>(d.rules.stampDuty.defaultRegion), c.wantRegion},
                                  {"commission region", static_cast<int>(d.rules.commission.defaultRegion),
                                   c.wantRegion},
                                  {"cgt method", static_cast<int>(d.rules.cgtMethod), 1},
                                  {"quarantine of set 0", d.rules.tax.sets[0].quarantineLosses, 0},
                                  {"company rate %", static_cast<int>(d.rules.tax.sets[4].rates[0]), 25},
                                  {"settings region", static_cast<int>(s.region), c.wantRegion},
                                  {"settings cgt method", s.capitalGainsMethod, 1},
                                  {"financial year month", s.financialYearMonth, 7},
                                  {"cost per week", s.costPerWeek, 0},
                                  {"magnify kept", s.magnify, 150},
                              });
  }
}

}  // namespace
}  // namespace vrx
