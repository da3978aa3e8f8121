#pragma once
// What the program does with its installation files and preferences before the first
// window opens, and what the country set-up decides. Both are plain functions: the
// window asks the questions (which country, which state) and calls them; nothing here
// shows a dialog. The settings file and the default template hold hours of a user's
// work, so start-up never deletes them: a file of another version is renamed out of
// the way, and one that cannot be read is left exactly as it is.

#include <string>
#include <string_view>
#include <vector>

#include "document/settings_file.h"
#include "document/user_settings.h"
#include "model/settings.h"
#include "rules/installation.h"

namespace vrx {

/// The names of the installation's files in the data folder.
inline constexpr std::string_view kInstallationStem = "VRXAPP";
inline constexpr std::string_view kSettingsFileName = "VRXAPP.set";
inline constexpr std::string_view kDefaultTemplateName = "VRXAPP.dat";

/// Files of a version older than this one kept preferences the program no longer
/// reads the same way (version number as SettingsVersionNumber gives it).
inline constexpr int kOldestKeptPreferencesVersion = 8100;

/// The preference sections a fresh start clears. "Workspace" holds the window's bars
/// and placement.
inline constexpr std::string_view kClearedPreferenceSections[] = {"Directories", "Settings", "Font", "CustomReport",
                                                                  "Workspace"};

/// What start-up does, decided from the state of the settings file alone.
struct StartUpDecision {
  // Rename the settings file and the default template out of the way.
  bool moveAside = false;
  // Remove every key of the sections in kClearedPreferenceSections.
  bool clearPreferences = false;
  // Ask for the country and write a new settings file.
  bool runCountrySetUp = false;
  // The welcome dialog starts at "Create a new property file": the preferences that
  // held the user's last choice are gone.
  bool welcomeNewFile = false;
  // The file is there but cannot be read: the built-in tables stand in, the file is
  // left alone, and the user is told once.
  bool useBuiltInTables = false;

  bool operator==(const StartUpDecision&) const = default;
};

/// The decision for a settings file as CheckSettingsFile found it. This program's own
/// version: nothing. Missing: set-up with fresh preferences. Unreadable: nothing
/// touched, built-in tables. Another version: moved aside and set up; its preferences
/// are cleared when its version is older than kOldestKeptPreferencesVersion (or its
/// text names no version), kept otherwise.
StartUpDecision DecideStartUp(const SettingsFileCheck& check);

/// The name a file of the installation takes when it is moved aside: the stem, "-",
/// the version text with every character other than an ASCII letter, digit or '.'
/// made '_' ("old" when there is no text), then `-n` for n >= 2, then `extension`
/// (".set" or ".dat").
std::string MovedAsideName(std::string_view versionText, int n, std::string_view extension);

/// Renames VRXAPP.set and VRXAPP.dat in `folder` to their moved-aside names with the
/// same suffix, the first n (none, then 2, 3, ...) for which neither name is taken, so
/// that the pair stays recognisable and no earlier pair is overwritten. A file that is
/// not there is skipped; something at either path that is not a regular file is left
/// where it is. When the settings file cannot be renamed the template stays with it.
/// Every failure is one line in `messages`. True when the settings file is no longer
/// at its path (moved, or never there).
[[nodiscard]] bool MoveAsideInstallationFiles(const std::string& folder, std::string_view versionText,
                                              std::vector<std::string>& messages);

/// Removes every key of the sections a fresh start clears; other sections stay.
void ClearPreferenceSections(IniFile& ini);

/// Carries out the start-up decision on the real `folder` (creating it when missing)
/// and the preferences `ini`: checks the settings file, moves the files aside, clears
/// the sections. Returns the decision as carried out: when the folder cannot be made
/// or the settings file cannot be moved, nothing else is done, the built-in tables
/// stand in and no set-up runs, for a set-up would overwrite the file it could not
/// move. What the user should be told is added to `messages`, once each.
StartUpDecision RunStartUp(const std::string& folder, IniFile& ini, std::vector<std::string>& messages);

// The messages of start-up.
inline constexpr std::string_view kSettingsFileUnreadable =
    "The settings file cannot be read: the built-in rules are used and the file has been left as it is";

/// The paths of the settings file and the default template in `folder`.
std::string SettingsFilePath(const std::string& folder);
std::string DefaultTemplatePath(const std::string& folder);

/// The installation in force: its rule tables and its report logo.
struct Installation {
  InstallationRules rules;
  PropertyPicture logo;
  LogoSettings logoSettings;
  // False when there was no usable settings file and the built-in tables stand in.
  bool fromFile = false;
};

/// Reads the settings file of `folder`. A missing file gives the built-in tables of
/// `fallback` without a word; a file that cannot be read, is of another version or
/// names no known country gives them too, and `message` says why; a damaged file
/// gives its sound tables with the built-in ones in place of the rest, and says so.
/// The file itself is never changed.
Installation LoadInstallation(const std::string& folder, Country fallback, std::string& message);

/// Puts the installation's country with its financial year, default duty region,
/// entity, tax scale set and capital gains method into `settings`; the display
/// choices stay.
void ApplyInstallationToSettings(const InstallationRules& rules, AppSettings& settings);

/// Removes the settings file and then the default template from `folder`, as
/// deleting the default template and a new country set-up do. A file that is not
/// there is no fault. Each path removed is added to `removed`; the first failure
/// stops the work and is described in `error`.
[[nodiscard]] bool DeleteInstallationFiles(const std::string& folder, std::vector<std::string>& removed,
                                           std::string& error);

/// The countries the set-up dialog offers, in its order, with their labels. The
/// fourth country code, a bare "Other", is never offered: it has no tables of its own.
struct CountryChoice {
  Country country;
  std::string_view label;
};
inline constexpr CountryChoice kOfferedCountries[] = {
    {Country::Australia, "Australia"},
    {Country::NewZealand, "New Zealand"},
    {Country::USA, "Other (eg USA)"},
};

/// What the country set-up decides for an installation: its rule tables and the
/// application settings that follow the country.
struct CountryDefaults {
  InstallationRules rules;
  Country country = Country::Australia;
  Region region = Region::Qld;
  Entity entity = Entity::Investor;
  int capitalGainsMethod = 1;
  int defaultTaxSet = 0;
  int financialYearMonth = 7;
  int costPerWeek = 0;
  std::string currency = "$";

  /// Puts these values into `settings`; its other preferences stay.
  void applyTo(AppSettings& settings) const;
};

/// The defaults of a fresh set-up for `country`. `pickedRegion` is the state the user
/// chose for Australia; it becomes the default duty and commission region. A region
/// that is not an Australian state keeps Queensland; New Zealand and the USA ignore
/// it (their regions are "NZ" and "Other").
CountryDefaults ApplyCountryDefaults(Country country, Region pickedRegion);

}  // namespace vrx
