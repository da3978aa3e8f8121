/*
 * Turns the installation's rule tables, report logo and logo settings into one fixed byte layout
 * and back, and reads a file's version text without reading the rest. SettingsFileBytes writes the
 * version text, the country, then WriteRules lays out duty, commission, tax, land tax, the fee
 * block and the CGT values. ReadSettingsFile walks the same order through ReadDuty,
 * ReadCommission, ReadTax, ReadLandTax and ReadFeesAndCgt, all sharing one TableReader, so a cut
 * anywhere leaves every later value missing for LoadInstallationRules to judge. The logo and its
 * settings are read only while the tables were whole. Writer and readers must change together,
 * since each field's position comes only from the order of the calls.
 */
#include "document/settings_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>

#include "document/byte_io.h"
#include "document/document.h"
#include "document/picture.h"

namespace vrx {
namespace {

using file_io::ByteReader;
using file_io::ByteWriter;

// Ties the file's version text to the documents' version tag plus one revision digit, so the two
// cannot drift apart.
static_assert(kSettingsFileVersion.size() == kProgramVersionTag.size() + 1 &&
                  kSettingsFileVersion.substr(0, kProgramVersionTag.size()) == kProgramVersionTag &&
                  kSettingsFileVersion.back() == kProgramRevisionDigit,
              "the settings file carries the version the documents carry");
// Without this, kSettingsVersionBytes - kSettingsFileVersion.size() in SettingsFileBytes would
// wrap around to a huge count of zeros.
static_assert(kSettingsFileVersion.size() <= kSettingsVersionBytes);

// The logo's JPEG is cut into chunks of this many bytes, as the document's picture.

// The fee block holds the mortgage registration fees at its start and the GST
// percentages of the commission regions from byte 88 on; the rest of its 720 bytes
// carries nothing.
constexpr std::size_t kFeeBlockBytes = 720;
// The GST figures begin 88 bytes into the fee block, whatever the registration fees before them
// take.
constexpr std::size_t kFeeBlockGstOffset = 88;
// The bytes of one row of per-region figures; both the registration fees and the GST figures take
// exactly this much.
constexpr std::size_t kFeeFiguresBytes = kFeeRegionCount * sizeof(double);
// Keeps the padding counts in WriteRules and the skips in ReadFeesAndCgt from going negative and
// wrapping.
static_assert(kFeeFiguresBytes <= kFeeBlockGstOffset && kFeeBlockGstOffset + kFeeFiguresBytes <= kFeeBlockBytes);

// What the checks of the rules are given for a value the file did not have.
constexpr double kMissingFigure = std::numeric_limits<double>::quiet_NaN();
// -1 is never a usable count or code, so it marks a value that was not in the file.
constexpr int16_t kMissingCode = -1;

// ---------------------------------------------------------------------------
// Writing.

template <class Values>
void WriteFigures(ByteWriter& out, const Values& values) {
  // Each value goes out as an 8-byte float64, in the container's order.
  for (double v : values) out.float64(v);
}

template <class Values>
void WriteInt16s(ByteWriter& out, const Values& values) {
  // Each value goes out as a 2-byte int16, in the container's order.
  for (int16_t v : values) out.int16(v);
}

void WriteZeros(ByteWriter& out, std::size_t count) {
  // The explicit length makes the view hold the zero byte itself; a plain "\0" literal would give
  // an empty view and write nothing.
  for (std::size_t i = 0; i < count; ++i) out.bytes(std::string_view("\0", 1));
}

// The signed value's bits go out as unsigned32; TableReader::code32 casts them back, so negative
// values survive the round trip.
void WriteInt32(ByteWriter& out, int32_t v) { out.unsigned32(static_cast<uint32_t>(v)); }

void WriteRules(ByteWriter& out, const InstallationRules& rules) {
  // The duty and fee rules are first put into their stored form, which also supplies the mortgage
  // registration and transfer figures written later in the fee block.
  const StoredDutySettings duty = StoreDutySettings(rules.stampDuty, rules.fees);
  out.int16(duty.defaultRegion);
  WriteInt16s(out, duty.counts);
  for (const auto& region : duty.thresholds) WriteFigures(out, region);
  for (const auto& region : duty.rates) WriteFigures(out, region);
  for (const auto& region : duty.flat) WriteInt16s(out, region);
  WriteFigures(out, duty.bases);

  // Each field is written for every region before the next field starts (all counts, then all
  // thresholds and so on), not region by region; ReadCommission reads the same way.
  const CommissionScaleTable& commission = rules.commission;
  out.int16(static_cast<int16_t>(commission.defaultRegion));
  for (int r = 0; r < kFeeRegionCount; ++r) out.int16(commission.regions[r].count);
  for (int r = 0; r < kFeeRegionCount; ++r) WriteFigures(out, commission.regions[r].thresholds);
  for (int r = 0; r < kFeeRegionCount; ++r) WriteFigures(out, commission.regions[r].rates);
  for (int r = 0; r < kFeeRegionCount; ++r) WriteInt16s(out, commission.regions[r].flat);
  for (int r = 0; r < kFeeRegionCount; ++r) out.float64(commission.regions[r].flatFee);

  // The tax sets are interleaved field by field too, ending with the default entity after the last
  // per-set field.
  const auto& sets = rules.tax.sets;
  out.int16(rules.tax.defaultSet);
  for (const TaxScaleSet& s : sets) out.int16(s.count);
  for (const TaxScaleSet& s : sets) WriteFigures(out, s.thresholds);
  for (const TaxScaleSet& s : sets) WriteFigures(out, s.rates);
  for (const TaxScaleSet& s : sets) out.float64(s.levyThreshold);
  for (const TaxScaleSet& s : sets) out.float64(s.levyRate);
  for (const TaxScaleSet& s : sets) out.int16(s.quarantineLosses);
  for (const TaxScaleSet& s : sets) out.int16(s.offsetCount);
  for (const TaxScaleSet& s : sets) out.float64(s.offsetBase);
  for (const TaxScaleSet& s : sets) WriteFigures(out, s.offsetThresholds);
  for (const TaxScaleSet& s : sets) WriteFigures(out, s.offsetRates);
  for (const TaxScaleSet& s : sets) WriteInt16s(out, s.offsetFlat);
  out.int16(rules.tax.defaultEntity);

  const auto& land = rules.landTax.regions;
  for (const LandTaxScale& s : land) out.int16(s.count);
  for (const LandTaxScale& s : land) out.float64(s.exemption);
  for (const LandTaxScale& s : land) WriteFigures(out, s.thresholds);
  for (const LandTaxScale& s : land) WriteFigures(out, s.rates);
  for (const LandTaxScale& s : land) WriteInt16s(out, s.flat);
  // One figure and the last region, as 32 bits, follow the per-region land tax tables.
  out.float64(rules.landTax.mritRate);
  WriteInt32(out, rules.landTax.lastRegion);

  // The fee block: registration fees, zeros up to byte 88, the GST per commission region, then
  // zeros to byte 720, so the four writes always total kFeeBlockBytes.
  WriteFigures(out, duty.mortgageRegistration);
  WriteZeros(out, kFeeBlockGstOffset - kFeeFiguresBytes);
  for (int r = 0; r < kFeeRegionCount; ++r) out.float64(commission.regions[r].gst);
  WriteZeros(out, kFeeBlockBytes - kFeeBlockGstOffset - kFeeFiguresBytes);
  for (const auto& region : duty.transfer) WriteFigures(out, region);

  // The CGT method and each set's percentage are stored as 32-bit values.
  WriteInt32(out, static_cast<int32_t>(rules.cgtMethod));
  for (const TaxScaleSet& s : sets) WriteInt32(out, s.cgtPercent);
}

// ---------------------------------------------------------------------------
// Reading.

// Reads the tables in file order. Once the bytes run out, every later value is
// missing: a figure comes back as NaN and a count or code as -1, which is how the
// checks of the rules know to put the built-in value in its place.
class TableReader {
 public:
  explicit TableReader(ByteReader& in) : in_(in) {}

  bool cut() const { return cut_; }

  // Once cut, no more bytes are read, so a value is never built from the tail of the file after a
  // failed read.
  double figure() {
    double v = 0;
    if (!cut_ && in_.float64(v)) return v;
    cut_ = true;
    return kMissingFigure;
  }
  int16_t code16() {
    int16_t v = 0;
    if (!cut_ && in_.int16(v)) return v;
    cut_ = true;
    return kMissingCode;
  }
  // Reads the bits as unsigned and casts back to signed; a stored -1 and a missing value are
  // therefore indistinguishable.
  int32_t code32() {
    uint32_t v = 0;
    if (!cut_ && in_.unsigned32(v)) return static_cast<int32_t>(v);
    cut_ = true;
    return kMissingCode;
  }
  template <std::size_t N>
  void figures(std::array<double, N>& values) {
    for (double& v : values) v = figure();
  }
  // Flags have no missing value of their own; returns whether all of them were read,
  // so that the caller can mark the scale they belong to as missing.
  template <std::size_t N>
  bool flags(std::array<int16_t, N>& values) {
    // After a cut every flag is zero. The result is false also when the cut came before this
    // array, so every scale from the cut on is marked missing.
    for (int16_t& v : values) v = cut_ ? int16_t{0} : code16();
    return !cut_;
  }
  void skip(std::size_t count) {
    // A skip that runs past the end sets the cut as well, so the values behind it come back
    // missing.
    if (!cut_ && !in_.skip(count)) cut_ = true;
  }

 private:
  ByteReader& in_;
  // Sticky: set by the first read or skip that fails and never cleared.
  bool cut_ = false;
};

// Mirrors the duty section of WriteRules, field by field across regions.
void ReadDuty(TableReader& in, StoredDutySettings& duty) {
  duty.defaultRegion = in.code16();
  for (int16_t& count : duty.counts) count = in.code16();
  for (auto& region : duty.thresholds) in.figures(region);
  for (auto& region : duty.rates) in.figures(region);
  for (std::size_t r = 0; r < duty.flat.size(); ++r) {
    // A flag array has no missing value, so the region's count becomes -1 instead, and the checks
    // replace that whole scale.
    if (!in.flags(duty.flat[r])) duty.counts[r] = kMissingCode;
  }
  in.figures(duty.bases);
}

void ReadCommission(TableReader& in, CommissionScaleTable& table) {
  // The "Other" slot is not stored and stays the built-in one.
  table = BuiltInCommissionScales();
  // The code is cast without a check; a missing code comes through as -1 cast to Region.
  table.defaultRegion = static_cast<Region>(in.code16());
  for (int r = 0; r < kFeeRegionCount; ++r) table.regions[r].count = in.code16();
  for (int r = 0; r < kFeeRegionCount; ++r) in.figures(table.regions[r].thresholds);
  for (int r = 0; r < kFeeRegionCount; ++r) in.figures(table.regions[r].rates);
  for (int r = 0; r < kFeeRegionCount; ++r) {
    if (!in.flags(table.regions[r].flat)) table.regions[r].count = kMissingCode;
  }
  for (int r = 0; r < kFeeRegionCount; ++r) table.regions[r].flatFee = in.figure();
}

// Mirrors the tax section of WriteRules; an offset flag array that is not read fully marks that
// set's offset count missing.
void ReadTax(TableReader& in, TaxScaleTable& table) {
  auto& sets = table.sets;
  table.defaultSet = in.code16();
  for (TaxScaleSet& s : sets) s.count = in.code16();
  for (TaxScaleSet& s : sets) in.figures(s.thresholds);
  for (TaxScaleSet& s : sets) in.figures(s.rates);
  for (TaxScaleSet& s : sets) s.levyThreshold = in.figure();
  for (TaxScaleSet& s : sets) s.levyRate = in.figure();
  for (TaxScaleSet& s : sets) s.quarantineLosses = in.code16();
  for (TaxScaleSet& s : sets) s.offsetCount = in.code16();
  for (TaxScaleSet& s : sets) s.offsetBase = in.figure();
  for (TaxScaleSet& s : sets) in.figures(s.offsetThresholds);
  for (TaxScaleSet& s : sets) in.figures(s.offsetRates);
  for (TaxScaleSet& s : sets) {
    if (!in.flags(s.offsetFlat)) s.offsetCount = kMissingCode;
  }
  table.defaultEntity = in.code16();
}

// Mirrors the land tax section of WriteRules, with the last region read as 32 bits.
void ReadLandTax(TableReader& in, LandTaxScaleTable& table) {
  auto& regions = table.regions;
  for (LandTaxScale& s : regions) s.count = in.code16();
  for (LandTaxScale& s : regions) s.exemption = in.figure();
  for (LandTaxScale& s : regions) in.figures(s.thresholds);
  for (LandTaxScale& s : regions) in.figures(s.rates);
  for (LandTaxScale& s : regions) {
    if (!in.flags(s.flat)) s.count = kMissingCode;
  }
  table.mritRate = in.figure();
  table.lastRegion = in.code32();
}

void ReadFeesAndCgt(TableReader& in, StoredDutySettings& duty, InstallationRules& rules) {
  in.figures(duty.mortgageRegistration);
  // The skips stand for the zero padding, so whatever bytes sit there are ignored.
  in.skip(kFeeBlockGstOffset - kFeeFiguresBytes);
  // The GST goes into the commission table ReadCommission filled earlier; ReadCommission must run
  // first, or its reset to the built-in table would wipe these figures.
  for (int r = 0; r < kFeeRegionCount; ++r) rules.commission.regions[r].gst = in.figure();
  in.skip(kFeeBlockBytes - kFeeBlockGstOffset - kFeeFiguresBytes);
  for (auto& region : duty.transfer) in.figures(region);
  // The method is cast without a check; a cut gives -1.
  rules.cgtMethod = static_cast<CgtMethod>(in.code32());
  for (TaxScaleSet& s : rules.tax.sets) s.cgtPercent = in.code32();
}


// Reads the logo settings; a value the file lacks, or a negative size or offset,
// keeps its default. Returns whether all four were read and usable.
bool ReadLogoSettings(TableReader& in, LogoSettings& settings) {
  // The fallbacks are those of a default-constructed LogoSettings, such as 100 for the width.
  const LogoSettings defaults;
  bool sound = true;
  const auto size = [&](int16_t stored, int16_t fallback) {
    // A missing value arrives as -1 and fails the first test; a stored -5 also gives the fallback
    // and marks the settings unsound.
    if (stored >= 0 && !in.cut()) return stored;
    sound = false;
    return fallback;
  };
  settings.width = size(in.code16(), defaults.width);
  settings.textOffset = size(in.code16(), defaults.textOffset);
  settings.height = size(in.code16(), defaults.height);
  // Any stored value, negative ones included, is taken for hideLogo; only a cut brings back the
  // default.
  const int32_t hide = in.code32();
  if (in.cut()) {
    settings.hideLogo = defaults.hideLogo;
    sound = false;
  } else {
    settings.hideLogo = hide;
  }
  return sound;
}

// Builds the answer for a file refused whole: nothing used, Australia's built-in rules, an empty
// logo and default logo settings.
SettingsFileRead Refused(SettingsFileProblem problem, std::string_view message) {
  SettingsFileRead read;
  read.used = false;
  read.problem = problem;
  read.message = std::string(message);
  read.content.rules = BuiltInInstallationRules(Country::Australia);
  return read;
}

}  // namespace

// "V8.11": the V is skipped, whole is 8, then 1×100 + 1×10 gives 110 thousandths, so the result is
// 8110.
int SettingsVersionNumber(std::string_view text) {
  // The cap keeps whole * 1000 within an int.
  constexpr long long kLargest = INT_MAX / 1000;
  std::size_t at = 0;
  while (at < text.size() && !(text[at] >= '0' && text[at] <= '9')) ++at;
  if (at == text.size()) return 0;
  long long whole = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Saturating at each step keeps the long long from overflowing however many digits follow.
    whole = std::min(kLargest, whole * 10 + (text[at] - '0'));
  }
  int thousandths = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    int scale = 100;
    // The scale reaches 0 after the third decimal, which ends the loop.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && scale > 0; ++at, scale /= 10) {
      thousandths += (text[at] - '0') * scale;
    }
  }
  // A capped whole number ignores any decimals and gives kLargest * 1000, the largest multiple of
  // 1000 within INT_MAX.
  if (whole == kLargest) return static_cast<int>(kLargest * 1000);
  return static_cast<int>(whole * 1000 + thousandths);
}

SettingsFileCheck CheckSettingsFile(const std::string& path) {
  SettingsFileCheck check;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // A missing path is recognised by its type before the error code is looked at, so it is reported
  // as Missing and not as Unreadable.
  if (status.type() == std::filesystem::file_type::not_found) return check;
  // A directory, device or anything that is not a regular file counts as unreadable.
  if (error || status.type() != std::filesystem::file_type::regular) {
    check.presence = SettingsFilePresence::Unreadable;
    return check;
  }
  std::ifstream in(path, std::ios::binary);
  std::array<char, kSettingsVersionBytes> head{};
  if (!in) {
    check.presence = SettingsFilePresence::Unreadable;
    return check;
  }
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than eight bytes only sets eof and fail; bad alone means the read itself went
  // wrong.
  if (in.bad()) {
    check.presence = SettingsFilePresence::Unreadable;
    return check;
  }
  check.presence = SettingsFilePresence::Readable;
  const auto got = static_cast<std::size_t>(in.gcount());
  const std::string_view stored(head.data(), got);
  // Stops at the first zero byte; a file shorter than eight bytes with no zero gives all its
  // bytes.
  check.versionText = std::string(stored.substr(0, stored.find('\0')));
  std::array<char, kSettingsVersionBytes> expected{};
  std::copy(kSettingsFileVersion.begin(), kSettingsFileVersion.end(), expected.begin());
  // All eight bytes must match, padding included: "V8.11" followed by any non-zero byte is not
  // current.
  check.current = got == kSettingsVersionBytes && head == expected;
  return check;
}

SettingsFileRead ReadSettingsFile(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  std::string version;
  // Fewer than eight bytes cannot hold a version text, so the file counts as damaged.
  if (!in.bytes(kSettingsVersionBytes, version)) return Refused(SettingsFileProblem::Damaged, kSettingsFileDamaged);
  std::string expected(kSettingsFileVersion);
  expected.resize(kSettingsVersionBytes, '\0');
  // The zero padding is compared as well, as in CheckSettingsFile.
  if (version != expected) return Refused(SettingsFileProblem::OtherVersion, kSettingsFileOtherVersion);

  int16_t country = -1;
  // Only codes 0 up to USA are accepted; a missing country is refused the same way.
  if (!in.int16(country) || country < 0 || country > static_cast<int16_t>(Country::USA))
    return Refused(SettingsFileProblem::UnknownCountry, kSettingsFileUnknownCountry);

  SettingsFileRead read;
  read.used = true;
  SettingsFileContent& content = read.content;
  InstallationRules& rules = content.rules;
  rules.country = static_cast<Country>(country);

  // One reader serves all five table readers, so a cut in any table leaves every later value
  // missing.
  TableReader tables(in);
  StoredDutySettings duty;
  ReadDuty(tables, duty);
  ReadCommission(tables, rules.commission);
  ReadTax(tables, rules.tax);
  ReadLandTax(tables, rules.landTax);
  ReadFeesAndCgt(tables, duty, rules);
  // LoadInstallationRules gets the stored duty settings and the rules read so far; any result
  // above zero, or any cut, makes the file count as damaged.
  bool damaged = LoadInstallationRules(duty, rules) > 0 || tables.cut();

  // Starting at Read means a file without a logo (width 0) reports no logo problem.
  PictureStreamRead logo = PictureStreamRead::Read;
  // With the tables cut, the logo is not looked for and stays empty.
  if (!tables.cut()) {
    uint32_t width = 0;
    if (!in.unsigned32(width)) {
      logo = PictureStreamRead::Cut;
    } else if (width != 0) {
      logo = ReadPictureStream(in, content.logo);
    }
  }
  if (logo == PictureStreamRead::Cut) damaged = true;
  // A fresh TableReader, since the first one carries the tables' cut and the logo stream is read
  // through `in` directly.
  TableReader logoSettings(in);
  if (tables.cut() || logo == PictureStreamRead::Cut) {
    damaged = true;  // the logo settings are behind the cut: they keep their defaults
  } else if (!ReadLogoSettings(logoSettings, content.logoSettings)) {
    damaged = true;
  }

  // Damage outranks a dropped logo, so only the graver problem is reported.
  if (damaged) {
    read.problem = SettingsFileProblem::Damaged;
    read.message = std::string(kSettingsFileDamaged);
  } else if (logo == PictureStreamRead::Dropped) {
    read.problem = SettingsFileProblem::LogoDropped;
    read.message = std::string(kSettingsLogoDropped);
  }
  return read;
}

bool SettingsFileBytes(const InstallationRules& rules, const PropertyPicture& logo, const LogoSettings& logoSettings,
                       std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::vector<uint8_t> jpeg;
  // The logo is encoded before anything is written, so a failure leaves `bytes` empty.
  if (!logo.empty() && !EncodePictureJpeg(logo, jpeg)) return false;

  ByteWriter out(bytes);
  out.bytes(kSettingsFileVersion);
  // Pads the version text to its eight bytes.
  WriteZeros(out, kSettingsVersionBytes - kSettingsFileVersion.size());
  out.int16(static_cast<int16_t>(rules.country));
  WriteRules(out, rules);

  // The width is 0 when no stream follows, so a reader never looks for a logo that is
  // not there.
  out.unsigned32(jpeg.empty() ? 0 : logo.width);
  WritePictureChunks(out, jpeg);

  out.int16(logoSettings.width);
  out.int16(logoSettings.textOffset);
  out.int16(logoSettings.height);
  WriteInt32(out, logoSettings.hideLogo);
  return true;
}

bool WriteSettingsFile(const std::string& path, const InstallationRules& rules, const PropertyPicture& logo,
                       const LogoSettings& logoSettings, std::string& error) {
  std::vector<uint8_t> bytes;
  // The whole file is built in memory first, so an encoding failure never touches the file on
  // disk.
  if (!SettingsFileBytes(rules, logo, logoSettings, bytes)) {
    error = "the report logo could not be stored as JPEG";
    return false;
  }
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace vrx
