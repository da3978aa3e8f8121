/*
 * Reads and writes the user's preferences as INI text. IniFile turns the text into named sections
 * of key/value entries, and keeps comments and lines that hold no key, so a rewrite gives them
 * back. ReadUserSettings parses the text, keeps the parsed IniFile inside the result, and reads
 * each known key into AppSettings and WindowSettings; a missing or out-of-range value keeps its
 * default. WriteUserSettings starts from that kept IniFile and sets its own keys, so keys it does
 * not know survive a save. The load and save helpers wrap these two around the file, and the path
 * helpers pick the file's location from environment variables.
 */
#include "document/user_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "document/document.h"
#include "input/number_format.h"

namespace vrx {
namespace {

// Section names. Every lookup compares them with EqualNoCase, so "[settings]" in the file matches
// kSettings.
constexpr std::string_view kWorkspace = "Workspace";
constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kDirectories = "Directories";
constexpr std::string_view kRecentFiles = "Recent File List";
constexpr std::string_view kCustomReport = "CustomReport";
constexpr std::string_view kFont = "Font";

// The colours by their keys, in the order of DisplayColours.
struct ColourKey {
  std::string_view key;
  ColourRef DisplayColours::*member;
};
// One table serves both the reader loop and the writer loop through pointers to members, so a
// colour's key can only be read and written under the same name.
constexpr ColourKey kColourKeys[] = {
    {"BackgroundColor", &DisplayColours::background}, {"BackgroundColor1", &DisplayColours::upperSection},
    {"BackgroundColor2", &DisplayColours::lowerSection}, {"ActiveColor", &DisplayColours::input},
    {"InactiveColor", &DisplayColours::computed},       {"NegativeColor", &DisplayColours::negative},
};
// Both loops index this by position in app.colours.areas, so it needs a key for each area.
constexpr std::string_view kAreaColourKeys[] = {"AreaColor0", "AreaColor1", "AreaColor2"};

// The integer keys of the report layout.
struct LayoutKey {
  std::string_view key;
  int ReportLayout::*member;
};
constexpr LayoutKey kLayoutKeys[] = {
    {"DisclaimerLM", &ReportLayout::disclaimerLeft},   {"DisclaimerRM", &ReportLayout::disclaimerRight},
    {"DisclaimerAlign", &ReportLayout::disclaimerAlign}, {"DisclaimerStyle", &ReportLayout::disclaimerStyle},
    {"xOffset1", &ReportLayout::firstPageLeft},         {"xOffset2", &ReportLayout::otherPagesLeft},
    {"yOffset1", &ReportLayout::firstPageTop},          {"yOffset2", &ReportLayout::otherPagesTop},
};
// Bound for keys that take any integer. ReadInt with -kAnyInt..kAnyInt accepts any value within a
// billion either way.
constexpr int kAnyInt = 1'000'000'000;

// Every key of the reader and the writer below, which must stay in step with them:
// a key the writer gains belongs here too.
constexpr SettingKey kKnownKeys[] = {
    {kSettings, "Magnify"},          {kSettings, "CostPerWeek"},      {kSettings, "BottomLineOpt"},
    {kSettings, "YearDisplay"},      {kSettings, "ColourText"},       {kSettings, "ReportHeader"},
    {kSettings, "WBLoanTerm"},       {kSettings, "RowButtons"},       {kSettings, "Option"},
    {kSettings, "Checklist"},        {kSettings, "Currency"},         {kSettings, "Undefined"},
    {kSettings, "Organisation"},     {kSettings, "SupportAddress"},
    {kSettings, "BackgroundColor"},  {kSettings, "BackgroundColor1"}, {kSettings, "BackgroundColor2"},
    {kSettings, "ActiveColor"},      {kSettings, "InactiveColor"},    {kSettings, "NegativeColor"},
    {kSettings, "AreaColor0"},       {kSettings, "AreaColor1"},       {kSettings, "AreaColor2"},
    {kSettings, "Disclaimer"},       {kSettings, "DisclaimerLM"},     {kSettings, "DisclaimerRM"},
    {kSettings, "DisclaimerAlign"},  {kSettings, "DisclaimerStyle"},  {kSettings, "xOffset1"},
    {kSettings, "xOffset2"},         {kSettings, "yOffset1"},         {kSettings, "yOffset2"},
    {kCustomReport, "Heading"},      {kCustomReport, "SubHeading"},   {kCustomReport, "Blocks"},
    {kFont, "Height"},               {kFont, "Weight"},               {kFont, "Italic"},
    {kFont, "Underline"},            {kFont, "PitchAndFamily"},       {kFont, "FaceName"},
    {kWorkspace, "Left"},            {kWorkspace, "Top"},             {kWorkspace, "Width"},
    {kWorkspace, "Height"},          {kWorkspace, "Maximized"},       {kWorkspace, "ApplicationLook"},
    {kWorkspace, "ToolbarText"},     {kWorkspace, "ShowToolBar"},     {kWorkspace, "ShowStatusBar"},
    {kDirectories, "Components"},    {kDirectories, "Reports"},       {kDirectories, "Files"},
    {kRecentFiles, "File1"},         {kRecentFiles, "File2"},         {kRecentFiles, "File3"},
    {kRecentFiles, "File4"},
};

// An environment variable's text, empty when it is not set.
std::string EnvText(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Case folding covers ASCII A–Z only. Every other byte, including CP1252 letters, must match
// exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Newlines are not trimmed because Parse has already split the text on them.
std::string_view Trim(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars rejects a leading '+' and a value too large for int, and the whole trimmed text
  // must be used. " 42 " gives 42, while "12abc", "+5" and "" each give nullopt.
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string IntText(int value) {
  // Sixteen characters are more than the 11 of "-2147483648", the longest text of a 32-bit int.
  char buffer[16];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string(buffer, end);
}

// An integer key within [low, high]; anything else keeps `fallback`.
int ReadInt(const IniFile& ini, std::string_view section, std::string_view key, int low, int high, int fallback) {
  // A missing key, a text that is not a whole number, and a number outside [low, high] all give
  // `fallback`. For example, "CostPerWeek=7" against 0..4 keeps the default.
  const std::string* text = ini.find(section, key);
  if (!text) return fallback;
  const std::optional<int> value = ParseInt(*text);
  if (!value || *value < low || *value > high) return fallback;
  return *value;
}

bool ReadFlag(const IniFile& ini, std::string_view section, std::string_view key, bool fallback) {
  // Only "0" and "1" count. "2", "yes" or an empty value keep `fallback`.
  return ReadInt(ini, section, key, 0, 1, fallback ? 1 : 0) != 0;
}

// A colour key: the decimal number of 0x00BBGGRR. Empty, not a number, negative or
// above 0xFFFFFF keeps `fallback`.
ColourRef ReadColour(const IniFile& ini, std::string_view key, ColourRef fallback) {
  const std::string* text = ini.find(kSettings, key);
  if (!text) return fallback;
  const std::string_view digits = Trim(*text);
  unsigned long value = 0;
  // Parsing into an unsigned type makes from_chars reject a minus sign, which is how a negative
  // colour falls back.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || value > kLargestColourRef)
    return fallback;
  return static_cast<ColourRef>(value);
}

// A key that is present replaces `target` even when its text is empty. Only a missing key keeps
// the old value.
void ReadText(const IniFile& ini, std::string_view section, std::string_view key, std::string& target) {
  if (const std::string* text = ini.find(section, key)) target = *text;
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  // An unnamed first section catches any lines that come before the first header.
  ini.sections_.push_back(Section{});
  // A byte-order mark written by another editor is not part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a closing '\n' is still read.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = Trim(line);
    // "[ Settings ]" names the section "Settings". A header that repeats an earlier name starts a
    // second section, which find, set and remove all handle.
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
      ini.sections_.push_back(Section{std::string(Trim(trimmed.substr(1, trimmed.size() - 2))), {}});
      continue;
    }
    const std::size_t equals = trimmed.find('=');
    // A line starting with '=' or holding no '=' is kept as a keyless entry. It keeps its
    // untrimmed text so Write can give it back unchanged.
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#' || equals == std::string_view::npos ||
        equals == 0) {
      // Comments, blank lines and lines that are no key are kept for the next write.
      ini.sections_.back().entries.push_back(Entry{{}, std::string(line)});
      continue;
    }
    // Only the first '=' splits the line, so "a=b=c" has key "a" and value "b=c".
    ini.sections_.back().entries.push_back(
        Entry{std::string(Trim(trimmed.substr(0, equals))), std::string(Trim(trimmed.substr(equals + 1)))});
  }
  // When the text begins with a header, the empty unnamed section is dropped, so no stray section
  // is carried along.
  if (ini.sections_.front().entries.empty()) ini.sections_.erase(ini.sections_.begin());
  return ini;
}

std::string IniFile::Write() const {
  std::string out;
  // CR and LF become spaces, so a value holding a line break cannot turn into a new line or header
  // at the next Parse.
  const auto oneLine = [](std::string_view text) {
    std::string s(text);
    std::replace_if(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return s;
  };
  for (const Section& section : sections_) {
    // The header is left out only for the unnamed first section. An empty-named section anywhere
    // else is written as "[]".
    if (!section.name.empty() || &section != &sections_.front()) out += "[" + oneLine(section.name) + "]\n";
    for (const Entry& entry : section.entries) {
      if (entry.key.empty()) {
        out += oneLine(entry.value) + "\n";
      } else {
        out += oneLine(entry.key) + "=" + oneLine(entry.value) + "\n";
      }
    }
  }
  return out;
}

// Returns the first section whose name matches, ignoring case, or null when none does.
IniFile::Section* IniFile::findSection(std::string_view name) {
  for (Section& section : sections_) {
    if (EqualNoCase(section.name, name)) return &section;
  }
  return nullptr;
}

// Searches every section of that name in file order, and the first matching key wins. A key that
// sits only in a later duplicate section is still found.
const std::string* IniFile::find(std::string_view section, std::string_view key) const {
  for (const Section& s : sections_) {
    if (!EqualNoCase(s.name, section)) continue;
    for (const Entry& entry : s.entries) {
      if (!entry.key.empty() && EqualNoCase(entry.key, key)) return &entry.value;
    }
  }
  return nullptr;
}

// Changes the first matching key of the first matching section. Otherwise it appends the key,
// creating the section at the end. Because that first section is also searched first by find, a
// value set here is the one find returns.
void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
  Section* s = findSection(section);
  if (!s) {
    sections_.push_back(Section{std::string(section), {}});
    s = &sections_.back();
  }
  for (Entry& entry : s->entries) {
    if (!entry.key.empty() && EqualNoCase(entry.key, key)) {
      entry.value = std::string(value);
      return;
    }
  }
  s->entries.push_back(Entry{std::string(key), std::string(value)});
}

// Removes every entry with that key from every section of that name.
void IniFile::remove(std::string_view section, std::string_view key) {
  for (Section& s : sections_) {
    if (!EqualNoCase(s.name, section)) continue;
    std::erase_if(s.entries, [&](const Entry& e) { return !e.key.empty() && EqualNoCase(e.key, key); });
  }
}

std::span<const SettingKey> KnownSettingKeys() { return kKnownKeys; }

// Example: a screen 1280 px wide at 96 ppi is under 15 × 96 = 1440, so the zoom is 40 + 96/4 = 64,
// kept between 60 and kDefaultZoom. A ppi of zero or less gives the default without dividing.
int DefaultZoomForScreen(int widthPixels, int pixelsPerInch) {
  if (pixelsPerInch <= 0) return kDefaultZoom;
  // Compared in whole pixels: narrower than 15 inches means fewer than 15 × ppi.
  if (static_cast<long long>(widthPixels) >= 15LL * pixelsPerInch) return kDefaultZoom;
  return std::clamp(40 + pixelsPerInch / 4, 60, kDefaultZoom);
}

// Values start from the defaults in UserSettings. s.ini keeps the parsed file so WriteUserSettings
// can preserve what this reader skips.
UserSettings ReadUserSettings(std::string_view iniText) {
  UserSettings s;
  s.ini = IniFile::Parse(iniText);
  const IniFile& ini = s.ini;
  AppSettings& app = s.app;

  // A number outside 1..500 becomes 100 rather than the default. Text that is not a number leaves
  // magnifyStored false, so the writer does not store a zoom for it.
  if (const std::string* magnify = ini.find(kSettings, "Magnify")) {
    if (const std::optional<int> value = ParseInt(*magnify)) {
      // A stored zoom outside what the view can show is taken as 100 %.
      app.magnify = (*value >= 1 && *value <= 500) ? *value : 100;
      s.magnifyStored = true;
    }
  }
  app.costPerWeek = ReadInt(ini, kSettings, "CostPerWeek", 0, 4, app.costPerWeek);
  app.bottomLineOpt = ReadInt(ini, kSettings, "BottomLineOpt", 0, 4, app.bottomLineOpt);
  // The range check to 0..1 comes before the cast, so no other value can reach YearDisplay.
  app.yearDisplay = static_cast<YearDisplay>(
      ReadInt(ini, kSettings, "YearDisplay", 0, 1, static_cast<int>(app.yearDisplay)));
  app.colourText = ReadFlag(ini, kSettings, "ColourText", app.colourText);
  app.reportHeader = ReadInt(ini, kSettings, "ReportHeader", 0, 100, app.reportHeader);
  app.wbLoanTerm = ReadFlag(ini, kSettings, "WBLoanTerm", app.wbLoanTerm);
  app.rowButtonsDisabled = ReadFlag(ini, kSettings, "RowButtons", app.rowButtonsDisabled);
  app.welcomeOption = ReadInt(ini, kSettings, "Option", 0, 2, app.welcomeOption);
  app.skipCheckList = ReadFlag(ini, kSettings, "Checklist", app.skipCheckList);
  if (const std::string* currency = ini.find(kSettings, "Currency")) {
    // A symbol that cannot be used keeps the default, as every unreadable value does.
    (void)SetCurrencySymbol(app, *currency);
  }
  // An empty Undefined value keeps the default text instead of blanking it.
  if (const std::string* undefined = ini.find(kSettings, "Undefined"); undefined && !undefined->empty()) {
    app.undefinedText = *undefined;
  }

  for (const ColourKey& c : kColourKeys) app.colours.*c.member = ReadColour(ini, c.key, app.colours.*c.member);
  for (std::size_t i = 0; i < app.colours.areas.size(); ++i)
    app.colours.areas[i] = ReadColour(ini, kAreaColourKeys[i], app.colours.areas[i]);
  ReadText(ini, kSettings, "Disclaimer", app.reportLayout.disclaimer);
  ReadText(ini, kSettings, "Organisation", app.organisation);
  for (const LayoutKey& k : kLayoutKeys)
    app.reportLayout.*k.member = ReadInt(ini, kSettings, k.key, -kAnyInt, kAnyInt, app.reportLayout.*k.member);
  ReadText(ini, kCustomReport, "Heading", app.customReport.heading);
  ReadText(ini, kCustomReport, "SubHeading", app.customReport.subHeading);
  // Blocks must be exactly kCustomReportBlocks characters, each '0' or '1'. Anything else leaves
  // all blocks at their defaults, with no partial read.
  if (const std::string* blocks = ini.find(kCustomReport, "Blocks");
      blocks && blocks->size() == kCustomReportBlocks &&
      blocks->find_first_not_of("01") == std::string::npos) {
    for (std::size_t i = 0; i < kCustomReportBlocks; ++i) app.customReport.blocks[i] = (*blocks)[i] == '1';
  }

  WindowSettings& w = s.window;
  FontChoice& font = w.font;
  font.height = ReadInt(ini, kFont, "Height", -kAnyInt, kAnyInt, font.height);
  font.weight = ReadInt(ini, kFont, "Weight", 0, 1000, font.weight);
  // These fall back to 0, not to the current value, so a missing or invalid key gives false.
  font.italic = ReadInt(ini, kFont, "Italic", 0, 255, 0) != 0;
  font.underline = ReadInt(ini, kFont, "Underline", 0, 255, 0) != 0;
  font.pitchAndFamily = ReadInt(ini, kFont, "PitchAndFamily", 0, 255, font.pitchAndFamily);
  // The face name is cut to kFontFaceNameLength bytes. An empty name keeps the default.
  if (const std::string* face = ini.find(kFont, "FaceName"); face && !face->empty())
    font.faceName = face->substr(0, kFontFaceNameLength);
  WindowPlacement& place = w.placement;
  // The placement is read only when Width parses as a number. The other keys then fall back to 0,
  // and stored holds only for a positive width and height. "Width=0" parses but fails the 1..
  // range, so stored stays false.
  if (const std::string* width = ini.find(kWorkspace, "Width"); width && ParseInt(*width)) {
    place.width = ReadInt(ini, kWorkspace, "Width", 1, kAnyInt, 0);
    place.height = ReadInt(ini, kWorkspace, "Height", 1, kAnyInt, 0);
    place.left = ReadInt(ini, kWorkspace, "Left", -kAnyInt, kAnyInt, 0);
    place.top = ReadInt(ini, kWorkspace, "Top", -kAnyInt, kAnyInt, 0);
    place.maximised = ReadFlag(ini, kWorkspace, "Maximized", false);
    place.stored = place.width > 0 && place.height > 0;
  }
  ReadText(ini, kDirectories, "Components", w.componentsFolder);
  ReadText(ini, kDirectories, "Reports", w.reportsFolder);
  ReadText(ini, kSettings, "SupportAddress", w.supportAddress);
  w.applicationLook = ReadInt(ini, kWorkspace, "ApplicationLook", kFirstLook, kLastLook, w.applicationLook);
  w.toolbarText = ReadFlag(ini, kWorkspace, "ToolbarText", w.toolbarText);
  w.toolbarVisible = ReadFlag(ini, kWorkspace, "ShowToolBar", w.toolbarVisible);
  w.statusBarVisible = ReadFlag(ini, kWorkspace, "ShowStatusBar", w.statusBarVisible);
  // Unlike the other folders, a present but empty Files value still replaces the default.
  if (const std::string* files = ini.find(kDirectories, "Files")) w.documentsFolder = *files;
  // Blank and repeated entries are skipped and the rest close up. File1=a, File2=a, File3=b gives
  // [a, b].
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const std::string* file = ini.find(kRecentFiles, "File" + IntText(i));
    if (file && !file->empty() && std::find(w.recentFiles.begin(), w.recentFiles.end(), *file) == w.recentFiles.end()) {
      w.recentFiles.push_back(*file);
    }
  }
  return s;
}

UserSettings LoadUserSettings(const std::string& path) {
  std::vector<uint8_t> bytes;
  // A file that is missing or cannot be read gives the defaults with an empty IniFile, and the
  // next save writes a fresh file.
  if (!ReadFileBytes(path, bytes)) return ReadUserSettings({});
  return ReadUserSettings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string WriteUserSettings(const UserSettings& settings) {
  // Works on a copy of the kept IniFile, so comments and unknown keys come back in the output.
  IniFile ini = settings.ini;
  const AppSettings& app = settings.app;
  // Magnify is written only when the file held a readable one. Otherwise any key already there
  // stays as it was.
  if (settings.magnifyStored) ini.set(kSettings, "Magnify", IntText(app.magnify));
  ini.set(kSettings, "CostPerWeek", IntText(app.costPerWeek));
  ini.set(kSettings, "BottomLineOpt", IntText(app.bottomLineOpt));
  ini.set(kSettings, "YearDisplay", IntText(static_cast<int>(app.yearDisplay)));
  ini.set(kSettings, "ColourText", IntText(app.colourText ? 1 : 0));
  ini.set(kSettings, "ReportHeader", IntText(app.reportHeader));
  ini.set(kSettings, "WBLoanTerm", IntText(app.wbLoanTerm ? 1 : 0));
  ini.set(kSettings, "RowButtons", IntText(app.rowButtonsDisabled ? 1 : 0));
  ini.set(kSettings, "Option", IntText(app.welcomeOption));
  ini.set(kSettings, "Checklist", IntText(app.skipCheckList ? 1 : 0));
  ini.set(kSettings, "Currency", app.currency);
  ini.set(kSettings, "Undefined", app.undefinedText);
  ini.set(kSettings, "Organisation", app.organisation);
  ini.set(kSettings, "SupportAddress", settings.window.supportAddress);

  for (const ColourKey& c : kColourKeys) ini.set(kSettings, c.key, IntText(static_cast<int>(app.colours.*c.member)));
  for (std::size_t i = 0; i < app.colours.areas.size(); ++i)
    ini.set(kSettings, kAreaColourKeys[i], IntText(static_cast<int>(app.colours.areas[i])));
  ini.set(kSettings, "Disclaimer", app.reportLayout.disclaimer);
  for (const LayoutKey& k : kLayoutKeys) ini.set(kSettings, k.key, IntText(app.reportLayout.*k.member));
  ini.set(kCustomReport, "Heading", app.customReport.heading);
  ini.set(kCustomReport, "SubHeading", app.customReport.subHeading);
  // One '0' or '1' per block, in order, matching what the reader accepts.
  std::string blocks;
  for (bool chosen : app.customReport.blocks) blocks += chosen ? '1' : '0';
  ini.set(kCustomReport, "Blocks", blocks);

  const WindowSettings& w = settings.window;
  // The font keys are written only when w.font.saved() holds. Otherwise the file's own font keys
  // are kept untouched.
  if (w.font.saved()) {
    ini.set(kFont, "Height", IntText(w.font.height));
    ini.set(kFont, "Weight", IntText(w.font.weight));
    ini.set(kFont, "Italic", IntText(w.font.italic ? 1 : 0));
    ini.set(kFont, "Underline", IntText(w.font.underline ? 1 : 0));
    ini.set(kFont, "PitchAndFamily", IntText(w.font.pitchAndFamily));
    ini.set(kFont, "FaceName", w.font.faceName.substr(0, kFontFaceNameLength));
  }
  if (w.placement.stored) {
    ini.set(kWorkspace, "Left", IntText(w.placement.left));
    ini.set(kWorkspace, "Top", IntText(w.placement.top));
    ini.set(kWorkspace, "Width", IntText(w.placement.width));
    ini.set(kWorkspace, "Height", IntText(w.placement.height));
    ini.set(kWorkspace, "Maximized", IntText(w.placement.maximised ? 1 : 0));
  }
  // An empty folder neither overwrites nor removes a stored one.
  if (!w.componentsFolder.empty()) ini.set(kDirectories, "Components", w.componentsFolder);
  if (!w.reportsFolder.empty()) ini.set(kDirectories, "Reports", w.reportsFolder);
  ini.set(kWorkspace, "ApplicationLook", IntText(w.applicationLook));
  ini.set(kWorkspace, "ToolbarText", IntText(w.toolbarText ? 1 : 0));
  ini.set(kWorkspace, "ShowToolBar", IntText(w.toolbarVisible ? 1 : 0));
  ini.set(kWorkspace, "ShowStatusBar", IntText(w.statusBarVisible ? 1 : 0));
  if (!w.documentsFolder.empty()) ini.set(kDirectories, "Files", w.documentsFolder);
  // Keys beyond the list's length are removed, so a shorter list leaves no stale names behind.
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const std::string key = "File" + IntText(i);
    if (i <= static_cast<int>(w.recentFiles.size())) {
      ini.set(kRecentFiles, key, w.recentFiles[static_cast<std::size_t>(i - 1)]);
    } else {
      ini.remove(kRecentFiles, key);
    }
  }
  return ini.Write();
}

// The parent folder is created first, and an error from that is reported. The text then goes to
// WriteFileAtomically, whose result and error are returned.
bool SaveUserSettings(const std::string& path, const UserSettings& settings, std::string& error) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  const std::string text = WriteUserSettings(settings);
  return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

// Moves `path` to the front, dropping any earlier copy, then cuts the list to kRecentFileCount.
// With a count of 4, adding c to [a,b,c,d] gives [c,a,b,d], and adding e gives [e,a,b,c].
void AddRecentFile(WindowSettings& window, const std::string& path) {
  if (path.empty()) return;
  std::erase(window.recentFiles, path);
  window.recentFiles.insert(window.recentFiles.begin(), path);
  if (window.recentFiles.size() > static_cast<std::size_t>(kRecentFileCount)) {
    window.recentFiles.resize(static_cast<std::size_t>(kRecentFileCount));
  }
}

std::string UserSettingsPath() {
  // The order of precedence is VRX_CONFIG_DIR, then XDG_CONFIG_HOME, then HOME. An empty variable
  // counts as unset.
  if (std::string dir = EnvText("VRX_CONFIG_DIR"); !dir.empty()) return dir + "/VRX.ini";
  if (std::string dir = EnvText("XDG_CONFIG_HOME"); !dir.empty()) return dir + "/Kestrell/VRX.ini";
  return EnvText("HOME") + "/.config/Kestrell/VRX.ini";
}

std::string UserDataFolder() {
  // VRX_DATA_DIR is used as given, without the VRXAPP subfolder that the other two choices add.
  if (std::string dir = EnvText("VRX_DATA_DIR"); !dir.empty()) return dir;
  if (std::string dir = EnvText("XDG_DATA_HOME"); !dir.empty()) return dir + "/Kestrell/VRXAPP";
  return EnvText("HOME") + "/.local/share/Kestrell/VRXAPP";
}

}  // namespace vrx
