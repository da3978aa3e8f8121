#pragma once
// The per-user preferences: the display choices the computations read (AppSettings)
// and the window's own state (look, toolbar, recent files, documents folder), kept in
// a small INI file. The file is read and written by our own code so that nothing
// depends on the process locale; keys this program does not know are kept as they
// were, and a value that does not read falls back to its default.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/settings.h"

namespace vrx {

/// An INI file as lines of sections and keys, in file order. Lookups ignore case of
/// section and key names, as the registry they stand in for does.
class IniFile {
 public:
  struct Entry {
    std::string key;    // empty for a comment or blank line kept in `value`
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  /// Reads INI text: "[Section]" lines, "key=value" lines, ";" or "#" comments.
  /// Lines before the first section belong to a section with an empty name.
  [[nodiscard]] static IniFile Parse(std::string_view text);
  /// The INI text; values are written as stored, line breaks in them become spaces
  /// so that a value can never start a key or section of its own.
  std::string Write() const;

  const std::string* find(std::string_view section, std::string_view key) const;
  void set(std::string_view section, std::string_view key, std::string_view value);
  void remove(std::string_view section, std::string_view key);
  const std::vector<Section>& sections() const { return sections_; }

 private:
  Section* findSection(std::string_view name);
  std::vector<Section> sections_;
};

/// Look numbers of the frame's visual style.
inline constexpr int kFirstLook = 32901;
inline constexpr int kLastLook = 32911;
inline constexpr int kDefaultLook = 32906;
inline constexpr int kRecentFileCount = 4;
inline constexpr int kDefaultZoom = 92;

/// The spreadsheet font as saved. A height of 0 means none was saved: the sheet is
/// drawn in Arial at 10 points.
inline constexpr std::size_t kFontFaceNameLength = 31;
struct FontChoice {
  int height = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  int pitchAndFamily = 0;
  std::string faceName = "System";  // at most kFontFaceNameLength characters
  bool saved() const { return height != 0; }
  bool operator==(const FontChoice&) const = default;
};

/// Where the main window was on the screen when it last closed.
struct WindowPlacement {
  bool stored = false;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool maximised = false;
  bool operator==(const WindowPlacement&) const = default;
};

/// The window's state between runs.
struct WindowSettings {
  int applicationLook = kDefaultLook;
  bool toolbarText = true;
  bool toolbarVisible = true;
  bool statusBarVisible = true;
  std::vector<std::string> recentFiles;  // most recent first, at most kRecentFileCount
  std::string documentsFolder;           // empty: the user's documents folder
  std::string componentsFolder;          // empty: the user's documents folder
  std::string reportsFolder;             // empty: the program's folder
  // Where "Support On-line" sends its request; empty (the default) leaves the
  // command disabled.
  std::string supportAddress;
  FontChoice font;
  WindowPlacement placement;
};

struct UserSettings {
  AppSettings app;
  WindowSettings window;
  bool magnifyStored = false;  // false: the zoom is the default for the screen
  IniFile ini;                 // what was read, so that unknown keys survive a write
};

/// One key of the INI file that this program reads and writes.
struct SettingKey {
  std::string_view section;
  std::string_view key;
};
/// Every key ReadUserSettings reads and WriteUserSettings writes, section by
/// section in the order they are written. Tools that list or set preferences by
/// name take their names from here.
std::span<const SettingKey> KnownSettingKeys();

/// The default zoom for a screen `widthPixels` wide at `pixelsPerInch`: 92, or on a
/// screen narrower than 15 inches 40 + ppi / 4 (whole-number division) within 60..92.
int DefaultZoomForScreen(int widthPixels, int pixelsPerInch);

/// The settings from INI text; every missing or unreadable value keeps its default,
/// and a "Magnify" outside 1..500 becomes 100. A colour is the decimal number of
/// 0x00BBGGRR; one that is empty, not a number or above 0xFFFFFF keeps its default.
[[nodiscard]] UserSettings ReadUserSettings(std::string_view iniText);
/// Reads the file at `path`; a missing or unreadable file gives the defaults.
[[nodiscard]] UserSettings LoadUserSettings(const std::string& path);
/// The INI text of `settings`: the keys read before, with this program's keys set.
[[nodiscard]] std::string WriteUserSettings(const UserSettings& settings);
/// Writes the file atomically, creating its folder; false with `error` on failure.
[[nodiscard]] bool SaveUserSettings(const std::string& path, const UserSettings& settings, std::string& error);

/// Puts `path` at the top of the recent list, removing an older entry of it and
/// keeping at most kRecentFileCount.
void AddRecentFile(WindowSettings& window, const std::string& path);

/// The settings file's path: $VRX_CONFIG_DIR/VRX.ini, else
/// $XDG_CONFIG_HOME/Kestrell/VRX.ini, else $HOME/.config/Kestrell/VRX.ini.
std::string UserSettingsPath();

/// The folder of the installation's own files (the settings file and the default
/// template), per user: $VRX_DATA_DIR, else $XDG_DATA_HOME/Kestrell/VRXAPP, else
/// $HOME/.local/share/Kestrell/VRXAPP. Not created here.
std::string UserDataFolder();

}  // namespace vrx
