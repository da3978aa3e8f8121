#pragma once
// The installation's settings file (VRXAPP.set): the rule tables the user may edit,
// the default country and the report logo with its settings, as one little-endian
// image of fixed layout behind the program's version text. The reader trusts nothing
// in the bytes: every count, code and figure is checked, and what cannot be used is
// replaced by the built-in table of the country.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/document_file.h"
#include "rules/installation.h"

namespace vrx {

/// The version text the settings file begins with, zero-padded to eight bytes.
inline constexpr std::string_view kSettingsFileVersion = "V8.11";
inline constexpr std::size_t kSettingsVersionBytes = 8;
/// The size of a settings file without a logo.
inline constexpr std::size_t kSettingsFileSizeWithoutLogo = 9052;

/// The number a version text stands for, times 1000, by integers alone so that no
/// rounding of a decimal fraction can move it: "V8.11" gives 8110, "8.05" 8050, "V8.1"
/// 8100. Characters before the first digit (the tag letter) are skipped; the number
/// ends at the first character that is neither a digit nor its one decimal point.
/// Digits after the third decimal are ignored. A text without a digit gives 0; a
/// number too large for an int gives the largest multiple of 1000 an int holds.
int SettingsVersionNumber(std::string_view text);

enum class SettingsFilePresence {
  Missing,     // there is no file at the path
  Unreadable,  // something is there, but it cannot be read as a file
  Readable,
};

/// What CheckSettingsFile finds.
struct SettingsFileCheck {
  SettingsFilePresence presence = SettingsFilePresence::Missing;
  // The first eight bytes up to the first zero byte (fewer in a shorter file).
  std::string versionText;
  // Readable, and its first eight bytes are this program's version text with its
  // zero padding.
  bool current = false;
};

/// Reads only the version text of the settings file at `path`; the file is never
/// changed.
SettingsFileCheck CheckSettingsFile(const std::string& path);

/// The report logo's settings, in the order the file stores them.
struct LogoSettings {
  int16_t width = 100;       // hundredths of an inch (2.54 cm)
  int16_t textOffset = 100;  // hundredths of an inch: how far the heading moves right of the logo
  int16_t height = 5;        // lines
  int32_t hideLogo = 0;      // "Hide logo": non-zero hides the logo of the report heading

  bool operator==(const LogoSettings&) const = default;
};

/// Everything the settings file holds.
struct SettingsFileContent {
  InstallationRules rules;
  PropertyPicture logo;  // empty: no logo
  LogoSettings logoSettings;
};

/// What a read of the settings file found.
enum class SettingsFileProblem {
  None,
  Damaged,         // cut short or holding values that could not be used: built-in ones stand in
  LogoDropped,     // the tables read, but the logo did not decode and was left out
  OtherVersion,    // written by another version: not used
  UnknownCountry,  // its country is none of the three (or cannot be read): not used
};

struct SettingsFileRead {
  // False when the file was refused whole: `content` then holds the built-in rules
  // of Australia and the default logo settings, and the caller uses its own.
  bool used = false;
  SettingsFileProblem problem = SettingsFileProblem::None;
  // What to tell the user, once; empty when there is nothing to say.
  std::string message;
  SettingsFileContent content;
};

// The messages of the reader.
inline constexpr std::string_view kSettingsFileDamaged =
    "The settings file is damaged: the built-in rules stand in for the tables that could not be read";
inline constexpr std::string_view kSettingsFileOtherVersion =
    "The settings file was written by another version of the program and has not been used";
inline constexpr std::string_view kSettingsFileUnknownCountry =
    "The settings file names no known country and has not been used";
inline constexpr std::string_view kSettingsLogoDropped = "The report logo could not be read and has been left out";

/// Reads a settings file from its bytes, which are never changed. A file of another
/// version, or whose country is not Australia, New Zealand or the USA, is refused
/// whole. Otherwise each table comes out sound, as the file stores it or, where the
/// file is cut short or holds a count, code or figure that cannot be used, as built in
/// for the file's country; logo settings that are negative or missing take their
/// defaults; a logo that does not decode is left out. At most one problem is
/// reported, the gravest.
SettingsFileRead ReadSettingsFile(std::span<const uint8_t> bytes);

/// The bytes of a settings file: the version text, the country, the rule tables, the
/// logo (its width, then its JPEG in chunks) and the logo settings. Bytes that carry
/// no setting are zeros. False, with `bytes` empty, when the logo cannot be encoded.
[[nodiscard]] bool SettingsFileBytes(const InstallationRules& rules, const PropertyPicture& logo,
                                     const LogoSettings& logoSettings, std::vector<uint8_t>& bytes);

/// Writes the settings file at `path` atomically: the old file stays whole until the
/// new one is complete. False, with the reason in `error` and the old file untouched,
/// when the logo cannot be encoded or the file cannot be written.
[[nodiscard]] bool WriteSettingsFile(const std::string& path, const InstallationRules& rules,
                                     const PropertyPicture& logo, const LogoSettings& logoSettings,
                                     std::string& error);

}  // namespace vrx
