// The per-user settings file: what is written reads back, keys of others survive,
// values that do not read fall back to their defaults, and no file means defaults.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "document/document.h"
#include "document/user_settings.h"

namespace vrx {
namespace {

TEST(UserSettings, RoundTripKeepsEveryValue) {
  UserSettings s = ReadUserSettings("");
  s.app.magnify = 150;
  s.magnifyStored = true;
  s.app.costPerWeek = 3;
  s.app.bottomLineOpt = 2;
  s.app.yearDisplay = YearDisplay::Calendar;
  s.app.colourText = true;
  s.app.currency = "\xE2\x82\xAC";
  s.app.undefinedText = "n/a";
  s.app.organisation = "Harbour & Co. Property Advice";
  s.app.welcomeOption = 0;
  s.window.applicationLook = 32911;
  s.window.toolbarText = false;
  s.window.statusBarVisible = false;
  s.window.documentsFolder = "/home/ann/My Properties";
  s.window.recentFiles = {"/tmp/a b.vrx", "/tmp/c.vrx"};
  s.window.supportAddress = "help@example.com";

  const UserSettings back = ReadUserSettings(WriteUserSettings(s));
  EXPECT_TRUE(back.magnifyStored);
  EXPECT_EQ(back.app.magnify, 150);
  EXPECT_EQ(back.app.costPerWeek, 3);
  EXPECT_EQ(back.app.bottomLineOpt, 2);
  EXPECT_EQ(back.app.yearDisplay, YearDisplay::Calendar);
  EXPECT_TRUE(back.app.colourText);
  EXPECT_EQ(back.app.currency, "\xE2\x82\xAC");
  EXPECT_EQ(back.app.undefinedText, "n/a");
  EXPECT_EQ(back.app.organisation, "Harbour & Co. Property Advice");
  EXPECT_EQ(back.app.welcomeOption, 0);
  EXPECT_EQ(back.window.applicationLook, 32911);
  EXPECT_FALSE(back.window.toolbarText);
  EXPECT_TRUE(back.window.toolbarVisible);
  EXPECT_FALSE(back.window.statusBarVisible);
  EXPECT_EQ(back.window.documentsFolder, "/home/ann/My Properties");
  EXPECT_EQ(back.window.recentFiles, (std::vector<std::string>{"/tmp/a b.vrx", "/tmp/c.vrx"}));
  EXPECT_EQ(back.window.supportAddress, "help@example.com");
}

TEST(UserSettings, UnknownKeysAndCommentsAreKept) {
  const std::string text =
      "; written by hand\n"
      "[Settings]\n"
      "Magnify=120\n"
      "Disclaimer=Figures are estimates\n"
      "[Bars]\n"
      "Dock=left\n";
  UserSettings s = ReadUserSettings(text);
  s.window.applicationLook = 32903;
  const std::string written = WriteUserSettings(s);
  EXPECT_NE(written.find("; written by hand\n"), std::string::npos);
  EXPECT_NE(written.find("Disclaimer=Figures are estimates\n"), std::string::npos);
  EXPECT_NE(written.find("[Bars]\nDock=left\n"), std::string::npos);
  EXPECT_NE(written.find("ApplicationLook=32903\n"), std::string::npos);
  // Our own key is replaced where it stood, not added a second time.
  EXPECT_EQ(written.find("Magnify="), written.rfind("Magnify="));
}

TEST(UserSettings, BadValuesFallBackToDefaults) {
  struct Case {
    const char* name;
    const char* text;
  };
  // Out of range, not a number, trailing junk, empty: each key keeps the default of
  // a fresh installation.
  const Case cases[] = {
      {"out of range", "[Settings]\nCostPerWeek=7\nYearDisplay=2\n[Workspace]\nApplicationLook=32900\n"},
      {"not numbers", "[Settings]\nCostPerWeek=abc\nYearDisplay=one\n[Workspace]\nApplicationLook=\n"},
      {"trailing junk", "[Settings]\nCostPerWeek=3x\nYearDisplay=1.0\n[Workspace]\nApplicationLook=32903;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UserSettings s = ReadUserSettings(c.text);
    EXPECT_EQ(s.app.costPerWeek, 0);
    EXPECT_EQ(s.app.yearDisplay, YearDisplay::Notional);
    EXPECT_EQ(s.window.applicationLook, kDefaultLook);
  }
  // A stored zoom the view cannot show is taken as 100 %; one that is no number is
  // not a stored zoom at all.
  EXPECT_EQ(ReadUserSettings("[Settings]\nMagnify=0\n").app.magnify, 100);
  EXPECT_EQ(ReadUserSettings("[Settings]\nMagnify=501\n").app.magnify, 100);
  EXPECT_EQ(ReadUserSettings("[Settings]\nMagnify=500\n").app.magnify, 500);
  EXPECT_FALSE(ReadUserSettings("[Settings]\nMagnify=big\n").magnifyStored);
  // A currency symbol the figures cannot carry keeps the dollar.
  EXPECT_EQ(ReadUserSettings("[Settings]\nCurrency=12\n").app.currency, "$");
}

// The preferences the reports, the charts and the window's look read: every one of
// them written reads back as it was.
TEST(UserSettings, PreferencesRoundTrip) {
  UserSettings s = ReadUserSettings("");
  s.app.colours.background = MakeColourRef(255, 255, 255);
  s.app.colours.negative = MakeColourRef(128, 0, 64);
  s.app.colours.areas[2] = MakeColourRef(1, 2, 3);
  s.app.reportLayout.disclaimer = "Figures are estimates; seek advice.";
  s.app.reportLayout.disclaimerRight = 700;
  s.app.reportLayout.otherPagesTop = 120;
  s.app.customReport.heading = "Smith family";
  s.app.customReport.subHeading = "12 Short St";
  s.app.customReport.blocks[0] = s.app.customReport.blocks[19] = true;
  s.window.componentsFolder = "/home/ann/Components";
  s.window.reportsFolder = "/opt/reports";
  s.window.font = FontChoice{-13, 700, true, false, 34, "DejaVu Sans"};
  s.window.placement = WindowPlacement{true, 10, 20, 900, 700, true};

  const UserSettings back = ReadUserSettings(WriteUserSettings(s));
  EXPECT_EQ(back.app.colours, s.app.colours);
  EXPECT_EQ(back.app.reportLayout, s.app.reportLayout);
  EXPECT_EQ(back.app.customReport, s.app.customReport);
  EXPECT_EQ(back.window.componentsFolder, "/home/ann/Components");
  EXPECT_EQ(back.window.reportsFolder, "/opt/reports");
  EXPECT_EQ(back.window.font, s.window.font);
  EXPECT_EQ(back.window.placement, s.window.placement);
}

// An empty settings folder: every preference at its default.
TEST(UserSettings, NothingStoredGivesEveryDefault) {
  const UserSettings s = ReadUserSettings("");
  const DisplayColours colours = s.app.colours;
  EXPECT_EQ(colours.background, MakeColourRef(240, 240, 240));
  EXPECT_EQ(colours.upperSection, MakeColourRef(255, 255, 212));
  EXPECT_EQ(colours.lowerSection, MakeColourRef(212, 255, 255));
  EXPECT_EQ(colours.input, MakeColourRef(0, 0, 255));
  EXPECT_EQ(colours.computed, MakeColourRef(0, 0, 0));
  EXPECT_EQ(colours.negative, MakeColourRef(255, 0, 0));
  EXPECT_EQ(s.app.reportLayout, (ReportLayout{"", 0, 625, 0, 2, 254, 254, 0, 0}));
  EXPECT_EQ(s.app.customReport, CustomReportChoice{});
  EXPECT_FALSE(s.window.font.saved());
  EXPECT_EQ(s.window.font.faceName, "System");
  EXPECT_FALSE(s.window.placement.stored);
  EXPECT_TRUE(s.window.componentsFolder.empty());
  EXPECT_TRUE(s.window.supportAddress.empty());  // "Support On-line" stays disabled
}

// Colours are the decimal number of 0x00BBGGRR: 255 is pure red.
TEST(UserSettings, ColoursReadAsStoredOrKeepTheirDefault) {
  const struct {
    const char* text;
    ColourRef expected;
  } cases[] = {
      {"255", MakeColourRef(255, 0, 0)},
      {"16711680", MakeColourRef(0, 0, 255)},  // 0xFF0000: blue
      {"16777215", MakeColourRef(255, 255, 255)},
      {"0", MakeColourRef(0, 0, 0)},
      {"abc", MakeColourRef(255, 0, 0)},  // the default negative colour
      {"", MakeColourRef(255, 0, 0)},
      {"16777216", MakeColourRef(255, 0, 0)},  // above 0xFFFFFF
      {"-1", MakeColourRef(255, 0, 0)},
      {"12ab", MakeColourRef(255, 0, 0)},
  };
  for (const auto& c : cases) {
    const UserSettings s = ReadUserSettings(std::string("[Settings]\nNegativeColor=") + c.text + "\n");
    EXPECT_EQ(s.app.colours.negative, c.expected) << "'" << c.text << "'";
  }
}

TEST(UserSettings, FontFaceIsCutAndBlocksMustBeTwentyChoices) {
  const UserSettings s = ReadUserSettings(
      "[Font]\nHeight=-16\nFaceName=A very long font face name that goes on and on\n"
      "[CustomReport]\nBlocks=0101\n");
  EXPECT_TRUE(s.window.font.saved());
  EXPECT_EQ(s.window.font.faceName, std::string("A very long font face name that goes on and on").substr(0, 31));
  EXPECT_EQ(s.app.customReport.blocks, CustomReportChoice{}.blocks);
  const UserSettings t = ReadUserSettings("[CustomReport]\nBlocks=10000000000000000001\n");
  EXPECT_TRUE(t.app.customReport.blocks[0]);
  EXPECT_TRUE(t.app.customReport.blocks[19]);
  EXPECT_FALSE(t.app.customReport.blocks[1]);
}

// The installation's own files live in the data folder the environment names.
TEST(UserSettings, UserDataFolderFollowsTheEnvironment) {
  // The test's own environment is put back afterwards.
  struct SavedVariable {
    const char* name;
    bool set;
    std::string value;
    explicit SavedVariable(const char* n) : name(n), set(std::getenv(n) != nullptr), value(set ? std::getenv(n) : "") {}
    ~SavedVariable() { set ? setenv(name, value.c_str(), 1) : unsetenv(name); }
  };
  const SavedVariable data("VRX_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
  setenv("VRX_DATA_DIR", "/tmp/vrx-data", 1);
  EXPECT_EQ(UserDataFolder(), "/tmp/vrx-data");
  unsetenv("VRX_DATA_DIR");
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(UserDataFolder(), "/tmp/xdg/Kestrell/VRXAPP");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/ann", 1);
  EXPECT_EQ(UserDataFolder(), "/home/ann/.local/share/Kestrell/VRXAPP");
}

// A folder where the file should be is no file: it reads as nothing, not as a crash.
TEST(UserSettings, AFolderInPlaceOfTheFileGivesDefaults) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vrx-ini-is-a-folder";
  std::filesystem::create_directories(folder);
  std::vector<uint8_t> bytes{1, 2, 3};
  EXPECT_FALSE(ReadFileBytes(folder.string(), bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(LoadUserSettings(folder.string()).app.currency, AppSettings{}.currency);
  std::filesystem::remove_all(folder);
}

TEST(UserSettings, MissingFileGivesDefaults) {
  const UserSettings s = LoadUserSettings("/nonexistent-folder/VRX.ini");
  const AppSettings fresh;
  EXPECT_FALSE(s.magnifyStored);
  EXPECT_EQ(s.app.magnify, fresh.magnify);
  EXPECT_EQ(s.app.currency, fresh.currency);
  EXPECT_EQ(s.window.applicationLook, 32906);
  EXPECT_TRUE(s.window.toolbarText);
  EXPECT_TRUE(s.window.recentFiles.empty());
}

TEST(UserSettings, SavedFileLoadsBack) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vrx-user-settings-" + std::to_string(getpid()));
  const std::string path = (folder / "Kestrell" / "VRX.ini").string();
  UserSettings s = LoadUserSettings(path);
  s.window.applicationLook = 32908;
  std::string error;
  ASSERT_TRUE(SaveUserSettings(path, s, error)) << error;
  EXPECT_EQ(LoadUserSettings(path).window.applicationLook, 32908);
  std::filesystem::remove_all(folder);
}

TEST(UserSettings, ValueWithLineBreakCannotAddAKey) {
  UserSettings s = ReadUserSettings("");
  s.window.documentsFolder = "/tmp/x\n[Workspace]\nApplicationLook=32901";
  s.window.applicationLook = 32904;
  EXPECT_EQ(ReadUserSettings(WriteUserSettings(s)).window.applicationLook, 32904);
}

TEST(UserSettings, RecentFilesMostRecentFirstAtMostFour) {
  WindowSettings w;
  for (const char* path : {"/a.vrx", "/b.vrx", "/c.vrx", "/d.vrx", "/e.vrx", "/c.vrx"}) AddRecentFile(w, path);
  // Hand-followed: e, d, c, b after five adds; re-adding c moves it to the top.
  EXPECT_EQ(w.recentFiles, (std::vector<std::string>{"/c.vrx", "/e.vrx", "/d.vrx", "/b.vrx"}));
}

TEST(UserSettings, DefaultZoomByScreenWidth) {
  struct Case {
    int width, ppi, zoom;
  };
  // 1920 px at 96 ppi is 20 inches: 92. 1280 px at 96 ppi is 13.3 inches: 40 + 24 = 64.
  // 1366 at 120 ppi (11.4 in): 40 + 30 = 70. 800 at 80 ppi (10 in): 60 (floor).
  // 2560 at 220 ppi (11.6 in): 40 + 55 = 95, limited to 92.
  const Case cases[] = {{1920, 96, 92}, {1280, 96, 64}, {1366, 120, 70}, {800, 80, 60}, {2560, 220, 92}};
  for (const Case& c : cases) EXPECT_EQ(DefaultZoomForScreen(c.width, c.ppi), c.zoom) << c.width << "@" << c.ppi;
}

}  // namespace
}  // namespace vrx
