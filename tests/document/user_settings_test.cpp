// The per-user settings file: what is written reads back, keys of others survive,
// values that do not read fall back to their defaults, and no file means defaults.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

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
  s.app.welcomeOption = 0;
  s.window.applicationLook = 32911;
  s.window.toolbarText = false;
  s.window.statusBarVisible = false;
  s.window.documentsFolder = "/home/ann/My Properties";
  s.window.recentFiles = {"/tmp/a b.vrx", "/tmp/c.vrx"};

  const UserSettings back = ReadUserSettings(WriteUserSettings(s));
  EXPECT_TRUE(back.magnifyStored);
  EXPECT_EQ(back.app.magnify, 150);
  EXPECT_EQ(back.app.costPerWeek, 3);
  EXPECT_EQ(back.app.bottomLineOpt, 2);
  EXPECT_EQ(back.app.yearDisplay, YearDisplay::Calendar);
  EXPECT_TRUE(back.app.colourText);
  EXPECT_EQ(back.app.currency, "\xE2\x82\xAC");
  EXPECT_EQ(back.app.undefinedText, "n/a");
  EXPECT_EQ(back.app.welcomeOption, 0);
  EXPECT_EQ(back.window.applicationLook, 32911);
  EXPECT_FALSE(back.window.toolbarText);
  EXPECT_TRUE(back.window.toolbarVisible);
  EXPECT_FALSE(back.window.statusBarVisible);
  EXPECT_EQ(back.window.documentsFolder, "/home/ann/My Properties");
  EXPECT_EQ(back.window.recentFiles, (std::vector<std::string>{"/tmp/a b.vrx", "/tmp/c.vrx"}));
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
