/*
 * Decides at start-up what happens to the installation's settings file, default template and
 * preferences, and carries it out. RunStartUp makes the data folder, reads the settings file's
 * version through CheckSettingsFile, turns the result into a StartUpDecision with DecideStartUp,
 * moves an outdated pair of files aside under a free versioned name, and clears preference
 * sections when the old version is too old. LoadInstallation then reads the settings file into
 * rules, logo and logo settings, keeping the built-in rules of a fallback country whenever the
 * file is missing or refused. The remaining functions copy rules or country defaults into
 * AppSettings and delete the installation files.
 */
#include "document/startup.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>

#include "document/document.h"

namespace vrx {

namespace fs = std::filesystem;

namespace {

// Far more pairs than anyone keeps; past it something is wrong with the folder.
constexpr int kMostMovedAsidePairs = 999;

// ASCII ranges only, so the locale cannot change which characters reach a file name.
bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether anything, even a dangling link, is at `path`. A path that cannot be
// examined counts as taken, so that nothing is ever renamed over it.
bool Taken(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  // symlink_status sees a dangling link itself; any error other than "no such file" counts as
  // taken.
  if (ec) return ec != std::errc::no_such_file_or_directory;
  return status.type() != fs::file_type::not_found;
}

enum class FileAtPath { None, Regular, Other };

FileAtPath WhatIsAt(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // status follows links, so a link to a regular file counts as Regular; the missing case is
  // checked before the error code.
  if (status.type() == fs::file_type::not_found) return FileAtPath::None;
  if (ec) return FileAtPath::Other;
  return status.type() == fs::file_type::regular ? FileAtPath::Regular : FileAtPath::Other;
}

// Section names are compared as the preferences file compares them: ignoring case.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds only ASCII capitals, so "Settings" and "SETTINGS" match but other letters are compared
    // as they are.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Renames `from` to `to` unless something is already at `to`, without a moment in
// which another program could slip a file in between the look and the rename. A
// file system that cannot refuse by itself is asked first.
std::error_code RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
  // With RENAME_NOREPLACE the kernel refuses with EEXIST if `to` exists, in one step.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  const int error = errno;
  // EINVAL means the file system does not support the flag and ENOSYS that the call is missing;
  // every other error is returned as it is.
  if (error != EINVAL && error != ENOSYS) return {error, std::generic_category()};
  // This fallback has a gap between the look and the rename that the first attempt does not have.
  if (Taken(to)) return std::make_error_code(std::errc::file_exists);
  std::error_code ec;
  fs::rename(from, to, ec);
  return ec;
}

bool IsAustralianState(Region region) {
  const int code = static_cast<int>(region);
  // Relies on the states from Qld to ACT having consecutive codes in Region.
  return code >= static_cast<int>(Region::Qld) && code <= static_cast<int>(Region::ACT);
}

}  // namespace

StartUpDecision DecideStartUp(const SettingsFileCheck& check) {
  StartUpDecision d;
  switch (check.presence) {
    case SettingsFilePresence::Unreadable:
      // Nothing is moved, cleared or set up when the file cannot be read.
      d.useBuiltInTables = true;
      return d;
    case SettingsFilePresence::Missing:
      // A first start, or the files were deleted on purpose: a template left without
      // its settings file still goes aside, for it may belong to another country.
      d.moveAside = true;
      d.clearPreferences = true;
      break;
    case SettingsFilePresence::Readable:
      // A current file needs nothing: the default decision does no work.
      if (check.current) return d;
      d.moveAside = true;
      // Preferences are kept only when the old version's number is at least
      // kOldestKeptPreferencesVersion; "V8.05" is compared as 8050.
      d.clearPreferences = SettingsVersionNumber(check.versionText) < kOldestKeptPreferencesVersion;
      break;
  }
  d.runCountrySetUp = true;
  // A new file is welcomed exactly when the preferences were cleared.
  d.welcomeNewFile = d.clearPreferences;
  return d;
}

// Version "V8.05" gives the stem then "-V8.05.set" for n 1 and "-V8.05-2.set" for n 2; an empty
// text gives "-old", and a character such as a space or slash becomes '_'.
std::string MovedAsideName(std::string_view versionText, int n, std::string_view extension) {
  std::string name(kInstallationStem);
  name += '-';
  if (versionText.empty()) {
    name += "old";
  } else {
    for (char c : versionText) name += (IsAsciiLetterOrDigit(c) || c == '.') ? c : '_';
  }
  if (n >= 2) name += '-' + std::to_string(n);
  name += extension;
  return name;
}

// Returns whether the settings path is now free, so the set-up can write a new file there.
bool MoveAsideInstallationFiles(const std::string& folder, std::string_view versionText,
                                std::vector<std::string>& messages) {
  const fs::path base(folder);
  struct File {
    fs::path path;
    std::string_view extension;
    FileAtPath what;
  };
  File files[] = {
      {base / kSettingsFileName, ".set", FileAtPath::None},
      {base / kDefaultTemplateName, ".dat", FileAtPath::None},
  };
  bool anyToMove = false;
  for (File& f : files) {
    f.what = WhatIsAt(f.path);
    // Anything that is not a regular file is left in place and reported.
    if (f.what == FileAtPath::Other)
      messages.push_back(f.path.string() + " is not a file that can be read and has been left where it is");
    anyToMove = anyToMove || f.what == FileAtPath::Regular;
  }
  const bool settingsInTheWay = files[0].what == FileAtPath::Other;
  // With nothing to move, the path is free unless something other than a file occupies it.
  if (!anyToMove) return !settingsInTheWay;

  // One suffix for the pair, free under both extensions.
  int n = 1;
  // One n for both extensions keeps the moved settings file and template matched by name.
  for (; n <= kMostMovedAsidePairs; ++n) {
    if (!Taken(base / MovedAsideName(versionText, n, ".set")) && !Taken(base / MovedAsideName(versionText, n, ".dat")))
      break;
  }
  if (n > kMostMovedAsidePairs) {
    messages.push_back("The old settings file and template in " + folder +
                       " could not be moved aside: every name for them is taken");
    // Nothing was moved, so the path is free only when no settings file was there at all.
    return !settingsInTheWay && files[0].what != FileAtPath::Regular;
  }

  bool settingsGone = !settingsInTheWay;
  for (const File& f : files) {
    if (f.what != FileAtPath::Regular) continue;
    const fs::path target = base / MovedAsideName(versionText, n, f.extension);
    const std::error_code ec = RenameWithoutReplacing(f.path, target);
    if (ec) {
      messages.push_back("Could not rename " + f.path.string() + " to " + target.filename().string() + ": " +
                         ec.message());
      // Because the settings file comes first, stopping here leaves the template beside it; a
      // failed template rename after the settings file moved still returns true.
      if (&f == &files[0]) {
        // The pair stays together: with the settings file in place the template is
        // still the one that goes with it.
        settingsGone = false;
        break;
      }
    }
  }
  return settingsGone;
}

void ClearPreferenceSections(IniFile& ini) {
  for (std::string_view section : kClearedPreferenceSections) {
    // The keys are collected before any removal, so the sections are not changed while they are
    // being walked; entries with an empty key are skipped.
    std::vector<std::string> keys;
    for (const IniFile::Section& s : ini.sections()) {
      if (!EqualNoCase(s.name, section)) continue;
      for (const IniFile::Entry& e : s.entries)
        if (!e.key.empty()) keys.push_back(e.key);
    }
    for (const std::string& key : keys) ini.remove(section, key);
  }
}

StartUpDecision RunStartUp(const std::string& folder, IniFile& ini, std::vector<std::string>& messages) {
  StartUpDecision builtIn;
  builtIn.useBuiltInTables = true;

  std::error_code ec;
  // An existing folder is not an error for create_directories.
  fs::create_directories(folder, ec);
  if (ec) {
    messages.push_back("The data folder " + folder + " cannot be made (" + ec.message() +
                       "): the built-in rules are used and nothing is saved there");
    return builtIn;
  }

  const SettingsFileCheck check = CheckSettingsFile((fs::path(folder) / kSettingsFileName).string());
  StartUpDecision d = DecideStartUp(check);
  if (d.useBuiltInTables) {
    messages.emplace_back(kSettingsFileUnreadable);
    return d;
  }
  // When the move fails the built-in decision is returned, so no preferences are cleared and no
  // set-up runs.
  if (d.moveAside && !MoveAsideInstallationFiles(folder, check.versionText, messages)) {
    // The set-up would write over the file that could not be moved.
    return builtIn;
  }
  if (d.clearPreferences) ClearPreferenceSections(ini);
  return d;
}

void CountryDefaults::applyTo(AppSettings& settings) const {
  settings.country = country;
  settings.region = region;
  settings.entity = entity;
  settings.capitalGainsMethod = capitalGainsMethod;
  settings.defaultTaxSet = defaultTaxSet;
  settings.financialYearMonth = financialYearMonth;
  settings.costPerWeek = costPerWeek;
  settings.currency = currency;
}

std::string SettingsFilePath(const std::string& folder) { return (fs::path(folder) / kSettingsFileName).string(); }

std::string DefaultTemplatePath(const std::string& folder) {
  return (fs::path(folder) / kDefaultTemplateName).string();
}

Installation LoadInstallation(const std::string& folder, Country fallback, std::string& message) {
  message.clear();
  Installation installation;
  // The fallback country's built-in rules stand whenever the file is missing, unreadable or
  // refused.
  installation.rules = BuiltInInstallationRules(fallback);
  const std::string path = SettingsFilePath(folder);
  const SettingsFileCheck check = CheckSettingsFile(path);
  // A missing file is a normal first start and gives no message.
  if (check.presence == SettingsFilePresence::Missing) return installation;
  std::vector<uint8_t> bytes;
  if (check.presence == SettingsFilePresence::Unreadable || !ReadFileBytes(path, bytes)) {
    message = kSettingsFileUnreadable;
    return installation;
  }
  SettingsFileRead read = ReadSettingsFile(bytes);
  message = read.message;
  // A refused file still leaves its message for the caller, but its content, Australia's rules, is
  // not used.
  if (!read.used) return installation;
  installation.rules = std::move(read.content.rules);
  installation.logo = std::move(read.content.logo);
  installation.logoSettings = read.content.logoSettings;
  installation.fromFile = true;
  return installation;
}

void ApplyInstallationToSettings(const InstallationRules& rules, AppSettings& settings) {
  settings.country = rules.country;
  // The financial year's month comes from the country's defaults, as the file does not store it.
  settings.financialYearMonth = DefaultSettingsFor(rules.country).financialYearMonth;
  settings.region = rules.stampDuty.defaultRegion;
  settings.entity = static_cast<Entity>(rules.tax.defaultEntity);
  settings.defaultTaxSet = rules.tax.defaultSet;
  settings.capitalGainsMethod = static_cast<int>(rules.cgtMethod);
}

bool DeleteInstallationFiles(const std::string& folder, std::vector<std::string>& removed, std::string& error) {
  for (const std::string& path : {SettingsFilePath(folder), DefaultTemplatePath(folder)}) {
    std::error_code ec;
    // remove returns false without an error when nothing is there, so a missing file is not a
    // failure; the first real error stops the loop, possibly after the settings file is already
    // gone.
    if (fs::remove(path, ec)) {
      removed.push_back(path);
    } else if (ec) {
      error = "Cannot delete " + path + " (" + ec.message() + ")";
      return false;
    }
  }
  return true;
}

CountryDefaults ApplyCountryDefaults(Country country, Region pickedRegion) {
  CountryDefaults d;
  d.rules = BuiltInInstallationRules(country);
  // The picked region is used only for Australia and only when it is a state; otherwise the
  // built-in default region stays.
  if (country == Country::Australia && IsAustralianState(pickedRegion)) {
    d.rules.stampDuty.defaultRegion = pickedRegion;
    d.rules.commission.defaultRegion = pickedRegion;
  }
  const AppSettings settings = DefaultSettingsFor(country);
  d.country = country;
  d.region = d.rules.stampDuty.defaultRegion;
  d.entity = static_cast<Entity>(d.rules.tax.defaultEntity);
  d.capitalGainsMethod = static_cast<int>(d.rules.cgtMethod);
  d.defaultTaxSet = d.rules.tax.defaultSet;
  d.financialYearMonth = settings.financialYearMonth;
  d.costPerWeek = settings.costPerWeek;
  d.currency = settings.currency;
  return d;
}

}  // namespace vrx
