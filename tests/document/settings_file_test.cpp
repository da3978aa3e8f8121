// The installation's settings file: the built-in rules of each country round-trip
// byte-exact through a file of fixed layout; every block lies where the layout puts
// it; a cut or damaged file gives sound tables, each as stored or built in, with one
// message; a file of another country code or version is refused whole; the logo
// travels as JPEG behind the tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "document/document.h"
#include "document/settings_file.h"
#include "layout.h"

namespace vrx {
namespace {

using test::PutDouble;
using test::PutInt16;

constexpr std::array<Country, 3> kCountries = {Country::Australia, Country::NewZealand, Country::USA};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Where the layout puts each block: the version text takes bytes 0-7 and the country
// bytes 8-9, then the 36 blocks follow without gaps. Summing their sizes by hand:
//   duty:        10 + 2 + 18 + 720 + 720 + 180 + 72              = 1722
//   commission:  1722 + 2 + 18 + 720 + 720 + 180 + 72            = 3434  (default tax set)
//   tax:         3434 + 2 + 12 + 480 + 480 + 48 + 48 + 12 + 12
//                     + 48 + 480 + 480 + 120                     = 5656  (entity)
//   land tax:    5656 + 2 + 20 + 80 + 800 + 800 + 200 + 8 + 4    = 7570
//   fee block:   7570 + 720                                      = 8290
//   transfer:    8290 + 720                                      = 9010  (CGT method)
//   CGT:         9010 + 4 + 24                                   = 9038  (logo width)
//   logo:        9038 + 4 (no stream) + 3 x 2 + 4                = 9052 bytes in all
constexpr std::size_t kCountry = 8;
constexpr std::size_t kDutyDefault = 10, kDutyCounts = 12, kDutyThresholds = 30, kDutyRates = 750,
                      kDutyFlags = 1470, kDutyBases = 1650;
constexpr std::size_t kCommissionDefault = 1722, kCommissionCounts = 1724, kCommissionThresholds = 1742,
                      kCommissionRates = 2462, kCommissionFlags = 3182, kCommissionFees = 3362;
constexpr std::size_t kTaxDefault = 3434, kTaxCounts = 3436, kTaxThresholds = 3448, kTaxRates = 3928,
                      kLevyThresholds = 4408, kLevyRates = 4456, kQuarantine = 4504, kOffsetCounts = 4516,
                      kOffsetBases = 4528, kOffsetThresholds = 4576, kOffsetRates = 5056, kOffsetFlags = 5536;
constexpr std::size_t kEntity = 5656, kLandCounts = 5658, kLandExemptions = 5678, kLandThresholds = 5758,
                      kLandRates = 6558, kLandFlags = 7358, kMrit = 7558, kLandRegion = 7566;
constexpr std::size_t kFeeBlock = 7570, kTransfer = 8290, kCgtMethod = 9010, kCgtPercents = 9014;
constexpr std::size_t kLogoWidth = 9038, kLogoSettings = 9042;

void PutInt32(std::vector<uint8_t>& bytes, std::size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

int64_t IntAt(const std::vector<uint8_t>& bytes, std::size_t at, int size) {
  uint64_t raw = 0;
  for (int i = 0; i < size; ++i) raw |= static_cast<uint64_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
  return size == 2 ? static_cast<int16_t>(raw) : static_cast<int32_t>(raw);
}

double DoubleAt(const std::vector<uint8_t>& bytes, std::size_t at) {
  uint64_t raw = 0;
  for (int i = 0; i < 8; ++i) raw |= static_cast<uint64_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
  return std::bit_cast<double>(raw);
}

std::vector<uint8_t> FileBytes(const InstallationRules& rules, const PropertyPicture& logo = {},
                               const LogoSettings& settings = {}) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(SettingsFileBytes(rules, logo, settings, bytes));
  return bytes;
}

/// A small smooth picture: red at the top left, blue at the bottom right.
PropertyPicture TinyLogo() {
  PropertyPicture p;
  p.width = 16;
  p.height = 8;
  p.pixels.resize(3 * 16 * 8);
  for (uint32_t row = 0; row < p.height; ++row) {
    for (uint32_t x = 0; x < p.width; ++x) {
      uint8_t* px = &p.pixels[3 * (row * p.width + x)];
      px[0] = static_cast<uint8_t>(x * 16);    // blue
      px[1] = 64;                              // green
      px[2] = static_cast<uint8_t>(255 - x * 16);  // red
    }
  }
  return p;
}

/// Every table of the built-in rules changed in a way that stays sound: each figure
/// of a scale's items moved, the last item's flag turned over, every single figure and
/// code set to another valid value. A table read from a file of these rules is then
/// recognisably either as stored or as built in.
InstallationRules EditedRules(Country country) {
  InstallationRules r = BuiltInInstallationRules(country);
  const auto edit = [](auto& count, auto& rates, auto& flat) {
    for (int i = 0; i < count; ++i) rates[i] += 1;
    flat[count - 1] = flat[count - 1] ? 0 : 1;
  };
  for (int code = 0; code < kFeeRegionCount; ++code) {
    StampDutyScale& duty = r.stampDuty.scales[code];
    edit(duty.count, duty.rates, duty.flat);
    duty.base += 10;
    CommissionScale& commission = r.commission.regions[code];
    edit(commission.count, commission.rates, commission.flat);
    commission.flatFee += 10;
    commission.gst += 1;
    r.fees.mortgageRegistration[code] += 1;
    for (double& p : r.fees.transfer[code]) p += 1;
  }
  r.stampDuty.defaultRegion = Region::Tas;
  r.commission.defaultRegion = Region::Tas;
  for (TaxScaleSet& set : r.tax.sets) {
    std::array<int16_t, kMaxScaleItems> noFlags{};
    edit(set.count, set.rates, noFlags);
    edit(set.offsetCount, set.offsetRates, set.offsetFlat);
    set.levyThreshold += 1;
    set.levyRate += 0.5;
    set.offsetBase += 1;
    set.quarantineLosses = set.quarantineLosses ? 0 : 1;
    set.cgtPercent = set.cgtPercent == 10000 ? 9999 : set.cgtPercent + 1;
  }
  r.tax.defaultSet = 2;
  r.tax.defaultEntity = 3;
  for (LandTaxScale& land : r.landTax.regions) {
    edit(land.count, land.rates, land.flat);
    land.exemption += 1;
  }
  r.landTax.mritRate += 0.01;
  r.landTax.lastRegion = 5;
  r.cgtMethod = r.cgtMethod == CgtMethod::Discount ? CgtMethod::FixedRate : CgtMethod::Discount;
  return r;
}

constexpr LogoSettings kEditedLogoSettings{250, 80, 7, 1};

/// The content cut into the pieces that the reader takes as a whole or replaces as a
/// whole: the items of each scale, each single figure and code. Their names are made
/// only when asked for, since the cut test takes the pieces of thousands of reads.
using Pieces = std::vector<std::vector<double>>;

template <class... Arrays>
std::vector<double> Flatten(double first, const Arrays&... arrays) {
  std::vector<double> values{first};
  (values.insert(values.end(), arrays.begin(), arrays.end()), ...);
  return values;
}

Pieces PiecesOf(const SettingsFileContent& content, std::vector<std::string>* names = nullptr) {
  const InstallationRules& r = content.rules;
  Pieces p;
  const auto add = [&p, names](const char* name, int index, std::vector<double> values) {
    p.push_back(std::move(values));
    if (names != nullptr) names->push_back(std::string(name) + " " + std::to_string(index));
  };
  for (int code = 0; code < kRegionCount; ++code) {
    const StampDutyScale& duty = r.stampDuty.scales[code];
    add("duty scale", code, Flatten(duty.count, duty.thresholds, duty.rates, duty.flat));
    add("duty base", code, {duty.base});
    const CommissionScale& commission = r.commission.regions[code];
    add("commission scale", code, Flatten(commission.count, commission.thresholds, commission.rates,
                                          commission.flat));
    add("commission fee", code, {commission.flatFee});
    add("GST", code, {commission.gst});
    const LandTaxScale& land = r.landTax.regions[code];
    add("land tax scale", code, Flatten(land.count, land.thresholds, land.rates, land.flat));
    add("exemption", code, {land.exemption});
  }
  for (int code = 0; code < kFeeRegionCount; ++code) {
    add("registration fee", code, {r.fees.mortgageRegistration[code]});
    for (int k = 0; k < kTransferFeeParameters; ++k) add("transfer parameter (region x 10 + k)", code * 10 + k,
                                                         {r.fees.transfer[code][k]});
  }
  for (int i = 0; i < kTaxScaleSets; ++i) {
    const TaxScaleSet& s = r.tax.sets[i];
    add("tax scale", i, Flatten(s.count, s.thresholds, s.rates));
    add("offset scale", i, Flatten(s.offsetCount, s.offsetThresholds, s.offsetRates, s.offsetFlat));
    add("levy threshold", i, {s.levyThreshold});
    add("levy rate", i, {s.levyRate});
    add("offset base", i, {s.offsetBase});
    add("quarantine", i, {static_cast<double>(s.quarantineLosses)});
    add("CGT percent", i, {static_cast<double>(s.cgtPercent)});
  }
  add("country", 0, {static_cast<double>(r.country)});
  add("duty default", 0, {static_cast<double>(r.stampDuty.defaultRegion)});
  add("commission default", 0, {static_cast<double>(r.commission.defaultRegion)});
  add("default set", 0, {static_cast<double>(r.tax.defaultSet)});
  add("entity", 0, {static_cast<double>(r.tax.defaultEntity)});
  add("MRIT", 0, {r.landTax.mritRate});
  add("land region", 0, {static_cast<double>(r.landTax.lastRegion)});
  add("CGT method", 0, {static_cast<double>(r.cgtMethod)});
  const LogoSettings& l = content.logoSettings;
  add("logo width", 0, {static_cast<double>(l.width)});
  add("logo offset", 0, {static_cast<double>(l.textOffset)});
  add("logo height", 0, {static_cast<double>(l.height)});
  add("hide logo", 0, {static_cast<double>(l.hideLogo)});
  return p;
}

/// What, if anything, lies outside the range the program can use: empty when every
/// count, code and figure of the content is usable.
std::string Unsound(const SettingsFileContent& content) {
  const InstallationRules& r = content.rules;
  const auto items = [](int count, const auto& thresholds, const auto& rates) {
    bool ok = count >= 1 && count <= kMaxScaleItems;
    for (std::size_t i = 0; i < thresholds.size(); ++i)
      ok = ok && std::isfinite(thresholds[i]) && std::isfinite(rates[i]);
    for (int i = 1; ok && i < count; ++i) ok = thresholds[i] > thresholds[i - 1];
    return ok;
  };
  for (int code = 0; code < kRegionCount; ++code) {
    const std::string region = " of region " + std::to_string(code);
    const StampDutyScale& d = r.stampDuty.scales[code];
    if (!items(d.count, d.thresholds, d.rates) || !std::isfinite(d.base)) return "duty scale" + region;
    const CommissionScale& c = r.commission.regions[code];
    if (!items(c.count, c.thresholds, c.rates) || !std::isfinite(c.flatFee) || !std::isfinite(c.gst))
      return "commission scale" + region;
    const LandTaxScale& l = r.landTax.regions[code];
    if (!items(l.count, l.thresholds, l.rates) || !std::isfinite(l.exemption)) return "land tax scale" + region;
  }
  for (int code = 0; code < kFeeRegionCount; ++code) {
    if (!(r.fees.mortgageRegistration[code] > 0)) return "registration fee";
    for (double p : r.fees.transfer[code])
      if (!std::isfinite(p)) return "transfer parameter";
  }
  for (const TaxScaleSet& s : r.tax.sets) {
    if (!items(s.count, s.thresholds, s.rates)) return "tax scale";
    if (!items(s.offsetCount, s.offsetThresholds, s.offsetRates)) return "offset scale";
    if (!std::isfinite(s.levyThreshold) || !std::isfinite(s.levyRate) || !std::isfinite(s.offsetBase))
      return "tax figures";
    if (s.quarantineLosses < 0 || s.cgtPercent < 0 || s.cgtPercent > 10000) return "tax codes";
  }
  const auto isRegion = [](int code) { return code >= 0 && code < kRegionCount; };
  if (!isRegion(static_cast<int>(r.stampDuty.defaultRegion)) || !isRegion(static_cast<int>(r.commission.defaultRegion)) ||
      !isRegion(r.landTax.lastRegion))
    return "a region code";
  if (!std::isfinite(r.landTax.mritRate)) return "MRIT";
  if (r.tax.defaultSet < 0 || r.tax.defaultSet >= r.tax.setsInUse) return "default set";
  if (r.tax.defaultEntity < 0 || r.tax.defaultEntity >= kEntityCount) return "entity";
  if (r.cgtMethod != CgtMethod::Discount && r.cgtMethod != CgtMethod::NotApplicable &&
      r.cgtMethod != CgtMethod::FixedRate)
    return "CGT method";
  const LogoSettings& l = content.logoSettings;
  if (l.width < 0 || l.textOffset < 0 || l.height < 0) return "logo settings";
  return "";
}

// ---------------------------------------------------------------------------

TEST(SettingsFile, BuiltInRulesOfEachCountryRoundTrip) {
  for (Country country : kCountries) {
    SCOPED_TRACE(static_cast<int>(country));
    const InstallationRules rules = BuiltInInstallationRules(country);
    const std::vector<uint8_t> bytes = FileBytes(rules);
    // The layout's sizes summed at the top of this file: 9,052 bytes without a logo.
    ASSERT_EQ(bytes.size(), kSettingsFileSizeWithoutLogo);
    EXPECT_EQ(bytes.size(), 9052u);
    const std::string head(bytes.begin(), bytes.begin() + 8);
    EXPECT_EQ(head, std::string("V8.11\0\0\0", 8));
    const SettingsFileRead read = ReadSettingsFile(bytes);
    EXPECT_TRUE(read.used);
    EXPECT_EQ(read.problem, SettingsFileProblem::None);
    EXPECT_TRUE(read.message.empty());
    EXPECT_TRUE(read.content.rules == rules);
    EXPECT_TRUE(read.content.logo.empty());
    EXPECT_EQ(read.content.logoSettings, LogoSettings{});
    // Written again, the rules give the same bytes.
    EXPECT_EQ(FileBytes(read.content.rules), bytes);
  }
}

TEST(SettingsFile, EachCountryStartsWithItsOwnDefaults) {
  struct Case {
    Country country;
    ScaleList list;
    int16_t defaultSet;
    Region region;
    CgtMethod method;
    Percent companyRate;  // the rate of the Australia/New Zealand list's "Company" set
  };
  // From the country set-up: New Zealand takes its own tax set, region NZ, no capital
  // gains tax and a company rate of 28; the USA its own list, region Other and the
  // fixed rate; Australia set 0, Qld until a state is picked, the discount method and
  // the built-in company rate of 25.
  const Case cases[] = {
      {Country::Australia, ScaleList::AustraliaNewZealand, 0, Region::Qld, CgtMethod::Discount, 25},
      {Country::NewZealand, ScaleList::AustraliaNewZealand, 1, Region::NZ, CgtMethod::NotApplicable, 28},
      {Country::USA, ScaleList::USA, 0, Region::Other, CgtMethod::FixedRate, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.country));
    const InstallationRules r = BuiltInInstallationRules(c.country);
    EXPECT_EQ(r.country, c.country);
    EXPECT_EQ(r.tax.list, c.list);
    EXPECT_EQ(r.tax.defaultSet, c.defaultSet);
    EXPECT_EQ(r.tax.defaultEntity, 0);
    EXPECT_EQ(r.stampDuty.defaultRegion, c.region);
    EXPECT_EQ(r.commission.defaultRegion, c.region);
    EXPECT_EQ(r.cgtMethod, c.method);
    if (c.list == ScaleList::AustraliaNewZealand) {
      EXPECT_EQ(r.tax.sets[4].rates[0], c.companyRate);
    }
  }
}

TEST(SettingsFile, EachBlockLiesAtItsOffset) {
  // New Zealand's rules with one planted value per block (and the built-in value
  // where a planted one would not stay sound); each is looked for where the layout
  // puts it: block start + (region or set x 10 + item) x the element size.
  InstallationRules r = BuiltInInstallationRules(Country::NewZealand);
  r.stampDuty.defaultRegion = Region::Vic;
  r.stampDuty.scales[2].thresholds[4] = 2'500'000;
  r.stampDuty.scales[5].rates[9] = 6.25;
  r.stampDuty.scales[0].flat[4] = 1;
  r.stampDuty.scales[8].base = 12.5;
  r.commission.defaultRegion = Region::WA;
  r.commission.regions[1].thresholds[3] = 120'000;
  r.commission.regions[8].rates[1] = 2.25;
  r.commission.regions[3].flat[2] = 1;
  r.commission.regions[8].flatFee = 650;
  r.tax.defaultSet = 2;
  TaxScaleSet& spare = r.tax.sets[5];
  spare.count = 3;
  spare.thresholds = {0, 10'000, 20'000};
  spare.rates = {0, 5, 10};
  r.tax.sets[3].levyThreshold = 1234;
  r.tax.sets[1].levyRate = 1.6;
  r.tax.sets[4].quarantineLosses = 1;
  r.tax.sets[2].offsetBase = 725;
  r.tax.sets[0].offsetThresholds[3] = 70'000;
  r.tax.sets[2].offsetRates[1] = -4;
  r.tax.sets[0].offsetFlat[0] = 1;
  r.tax.defaultEntity = 2;
  r.landTax.regions[4].exemption = 310'000;
  r.landTax.regions[7].thresholds[5] = 2'500'000;
  r.landTax.regions[1].rates[3] = 2.25;
  r.landTax.regions[9].flat[0] = 1;
  r.landTax.mritRate = 0.15;
  r.landTax.lastRegion = 6;
  r.fees.mortgageRegistration[8] = 95;
  r.commission.regions[8].gst = 12.5;
  r.fees.transfer[3][9] = 12'000;
  r.cgtMethod = CgtMethod::FixedRate;
  r.tax.sets[3].cgtPercent = 3500;
  const LogoSettings logo{150, 80, 7, 1};
  const std::vector<uint8_t> bytes = FileBytes(r, {}, logo);
  ASSERT_EQ(bytes.size(), 9052u);

  struct Int {
    const char* block;
    std::size_t at;
    int size;
    int64_t value;
  };
  const Int ints[] = {
      {"country", kCountry, 2, 1},
      {"1 duty default region", kDutyDefault, 2, 2},
      {"2 duty count of SA (built in: 9 items)", kDutyCounts + 3 * 2, 2, 9},
      {"5 duty flag Qld item 4", kDutyFlags + 4 * 2, 2, 1},
      {"7 commission default region", kCommissionDefault, 2, 4},
      {"8 commission count of WA (built in: 6 items)", kCommissionCounts + 4 * 2, 2, 6},
      {"11 commission flag SA item 2", kCommissionFlags + (3 * 10 + 2) * 2, 2, 1},
      {"13 default tax set", kTaxDefault, 2, 2},
      {"14 tax count of set 5", kTaxCounts + 5 * 2, 2, 3},
      {"19 quarantine of set 4", kQuarantine + 4 * 2, 2, 1},
      {"20 offset count of set 0 (built in: 4 items)", kOffsetCounts, 2, 4},
      {"24 offset flag set 0 item 0", kOffsetFlags, 2, 1},
      {"25 default entity", kEntity, 2, 2},
      {"26 land tax count of Vic (built in: 10 items)", kLandCounts + 2 * 2, 2, 10},
      {"30 land tax flag Other item 0", kLandFlags + 9 * 10 * 2, 2, 1},
      {"32 land tax region last used", kLandRegion, 4, 6},
      {"35 CGT method", kCgtMethod, 4, 3},
      {"36 CGT percent of set 3", kCgtPercents + 3 * 4, 4, 3500},
      {"logo width (no logo)", kLogoWidth, 4, 0},
      {"logo setting width", kLogoSettings, 2, 150},
      {"logo setting text offset", kLogoSettings + 2, 2, 80},
      {"logo setting height", kLogoSettings + 4, 2, 7},
      {"logo setting Hide logo", kLogoSettings + 6, 4, 1},
  };
  for (const Int& c : ints) EXPECT_EQ(IntAt(bytes, c.at, c.size), c.value) << c.block;

  struct Figure {
    const char* block;
    std::size_t at;
    double value;
  };
  const Figure figures[] = {
      {"3 duty threshold Vic item 4", kDutyThresholds + (2 * 10 + 4) * 8, 2'500'000},
      {"4 duty rate NT item 9", kDutyRates + (5 * 10 + 9) * 8, 6.25},
      {"6 duty base NZ", kDutyBases + 8 * 8, 12.5},
      {"9 commission threshold NSW item 3", kCommissionThresholds + (1 * 10 + 3) * 8, 120'000},
      {"10 commission rate NZ item 1", kCommissionRates + (8 * 10 + 1) * 8, 2.25},
      {"12 commission flat fee NZ", kCommissionFees + 8 * 8, 650},
      {"15 tax threshold set 5 item 2", kTaxThresholds + (5 * 10 + 2) * 8, 20'000},
      {"16 tax rate set 5 item 1", kTaxRates + (5 * 10 + 1) * 8, 5},
      {"17 levy threshold set 3", kLevyThresholds + 3 * 8, 1234},
      {"18 levy rate set 1", kLevyRates + 1 * 8, 1.6},
      {"21 offset base set 2", kOffsetBases + 2 * 8, 725},
      {"22 offset threshold set 0 item 3", kOffsetThresholds + 3 * 8, 70'000},
      {"23 offset rate set 2 item 1", kOffsetRates + (2 * 10 + 1) * 8, -4},
      {"27 exemption WA", kLandExemptions + 4 * 8, 310'000},
      {"28 land tax threshold ACT item 5", kLandThresholds + (7 * 10 + 5) * 8, 2'500'000},
      {"29 land tax rate NSW item 3", kLandRates + (1 * 10 + 3) * 8, 2.25},
      {"31 MRIT rate", kMrit, 0.15},
      {"33 registration fee NZ", kFeeBlock + 8 * 8, 95},
      {"33 GST NZ (byte 88 of the fee block on)", kFeeBlock + 88 + 8 * 8, 12.5},
      {"34 transfer fee SA parameter 9", kTransfer + (3 * 10 + 9) * 8, 12'000},
  };
  for (const Figure& c : figures) EXPECT_EQ(DoubleAt(bytes, c.at), c.value) << c.block;

  // The fee block's bytes that carry no setting are zeros: 72-87 and 160-719.
  for (std::size_t at = kFeeBlock + 72; at < kFeeBlock + 88; ++at) EXPECT_EQ(bytes[at], 0) << at;
  for (std::size_t at = kFeeBlock + 160; at < kTransfer; ++at) EXPECT_EQ(bytes[at], 0) << at;

  const SettingsFileRead read = ReadSettingsFile(bytes);
  EXPECT_EQ(read.problem, SettingsFileProblem::None);
  EXPECT_TRUE(read.content.rules == r);
  EXPECT_EQ(read.content.logoSettings, logo);
}

TEST(SettingsFile, DamagedValuesTakeTheBuiltInOnesWithOneMessage) {
  enum class Kind { Int16, Int32, Figure };
  struct Case {
    const char* name;
    std::size_t at;
    Kind kind;
    double value;
  };
  // Each damage hits the first region or set unless named; the rest of the file is
  // the built-in rules, so what the reader puts in place must again be the built-in
  // value of the file's country (a default region, set or method of that country).
  const Case cases[] = {
      {"duty default region 10", kDutyDefault, Kind::Int16, 10},
      {"duty default region -1", kDutyDefault, Kind::Int16, -1},
      {"duty count -1", kDutyCounts, Kind::Int16, -1},
      {"duty count 11 (NSW)", kDutyCounts + 2, Kind::Int16, 11},
      {"duty count 32767 (NZ)", kDutyCounts + 16, Kind::Int16, 32767},
      {"duty threshold NaN", kDutyThresholds, Kind::Figure, kNaN},
      {"duty base NaN", kDutyBases, Kind::Figure, kNaN},
      {"commission default region 10", kCommissionDefault, Kind::Int16, 10},
      {"commission count -1", kCommissionCounts, Kind::Int16, -1},
      {"commission rate NaN", kCommissionRates, Kind::Figure, kNaN},
      {"commission flat fee NaN (NZ)", kCommissionFees + 64, Kind::Figure, kNaN},
      {"default tax set 6", kTaxDefault, Kind::Int16, 6},
      {"default tax set -1", kTaxDefault, Kind::Int16, -1},
      {"tax count 11", kTaxCounts, Kind::Int16, 11},
      {"tax rate NaN", kTaxRates, Kind::Figure, kNaN},
      {"levy rate NaN", kLevyRates, Kind::Figure, kNaN},
      {"quarantine -1", kQuarantine, Kind::Int16, -1},
      {"offset count 32767", kOffsetCounts, Kind::Int16, 32767},
      {"offset base NaN", kOffsetBases, Kind::Figure, kNaN},
      {"entity 4", kEntity, Kind::Int16, 4},
      {"entity -1", kEntity, Kind::Int16, -1},
      {"land tax count -1", kLandCounts, Kind::Int16, -1},
      {"land tax count 11 (Other)", kLandCounts + 18, Kind::Int16, 11},
      {"exemption NaN", kLandExemptions, Kind::Figure, kNaN},
      {"land tax rate NaN", kLandRates, Kind::Figure, kNaN},
      {"MRIT NaN", kMrit, Kind::Figure, kNaN},
      {"land tax region 10", kLandRegion, Kind::Int32, 10},
      {"registration fee NaN", kFeeBlock, Kind::Figure, kNaN},
      {"GST NaN", kFeeBlock + 88, Kind::Figure, kNaN},
      {"transfer parameter NaN", kTransfer, Kind::Figure, kNaN},
      {"transfer divisor 0 (Qld p2)", kTransfer + 16, Kind::Figure, 0},
      {"CGT method 0", kCgtMethod, Kind::Int32, 0},
      {"CGT method -1", kCgtMethod, Kind::Int32, -1},
      {"CGT percent 10001", kCgtPercents, Kind::Int32, 10001},
      {"logo width -1", kLogoSettings, Kind::Int16, -1},
      {"logo height -5", kLogoSettings + 4, Kind::Int16, -5},
  };
  for (Country country : kCountries) {
    const InstallationRules builtIn = BuiltInInstallationRules(country);
    const std::vector<uint8_t> good = FileBytes(builtIn);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", country " + std::to_string(static_cast<int>(country)));
      std::vector<uint8_t> bytes = good;
      switch (c.kind) {
        case Kind::Int16: PutInt16(bytes, c.at, static_cast<int16_t>(c.value)); break;
        case Kind::Int32: PutInt32(bytes, c.at, static_cast<int32_t>(c.value)); break;
        case Kind::Figure: PutDouble(bytes, c.at, c.value); break;
      }
      const std::vector<uint8_t> before = bytes;
      const SettingsFileRead read = ReadSettingsFile(bytes);
      EXPECT_EQ(bytes, before);
      EXPECT_TRUE(read.used);
      EXPECT_EQ(read.problem, SettingsFileProblem::Damaged);
      EXPECT_EQ(read.message, kSettingsFileDamaged);
      EXPECT_TRUE(read.content.rules == builtIn);
      EXPECT_EQ(read.content.logoSettings, LogoSettings{});
    }
  }
}

TEST(SettingsFile, ThresholdsThatStopAscendingEndTheScale) {
  struct Case {
    const char* name;
    std::size_t at;
    double threshold;
    int16_t (*count)(const InstallationRules&);  // the scale's count after the read
    int16_t itemsLeft;
  };
  // A threshold that does not lie above the one before it ends the scale before it, the
  // way the scale editors store one. By hand, on the built-in Australian tables:
  const Case cases[] = {
      // Qld duty 0, 5,000, 75,000 -> 0: the scale keeps 0 and 5,000.
      {"duty Qld item 2", kDutyThresholds + 2 * 8, 0,
       [](const InstallationRules& r) { return r.stampDuty.scales[0].count; }, 2},
      // Tax set 0: 0, 18,200, 45,000, 135,000 -> 40,000: three brackets are left.
      {"tax set 0 item 3", kTaxThresholds + 3 * 8, 40'000,
       [](const InstallationRules& r) { return r.tax.sets[0].count; }, 3},
      // Commission NSW 0, 15,000, 60,000 -> 15,000 (equal is not above): two items.
      {"commission NSW item 2", kCommissionThresholds + (1 * 10 + 2) * 8, 15'000,
       [](const InstallationRules& r) { return r.commission.regions[1].count; }, 2},
      // Land tax Qld 0, 600,000, 1,000,000 -> 1: two items.
      {"land tax Qld item 2", kLandThresholds + 2 * 8, 1,
       [](const InstallationRules& r) { return r.landTax.regions[0].count; }, 2},
  };
  const std::vector<uint8_t> good = FileBytes(BuiltInInstallationRules(Country::Australia));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    PutDouble(bytes, c.at, c.threshold);
    const SettingsFileRead read = ReadSettingsFile(bytes);
    EXPECT_EQ(read.problem, SettingsFileProblem::Damaged);
    EXPECT_EQ(c.count(read.content.rules), c.itemsLeft);
  }
}

TEST(SettingsFile, FileOfUnknownCountryOrOtherVersionIsRefusedWhole) {
  struct Case {
    const char* name;
    std::size_t at;
    std::string patch;  // bytes written at `at`
    SettingsFileProblem problem;
  };
  const Case cases[] = {
      {"country 3", kCountry, std::string("\x03\x00", 2), SettingsFileProblem::UnknownCountry},
      {"country -1", kCountry, std::string("\xFF\xFF", 2), SettingsFileProblem::UnknownCountry},
      {"version V8.05", 0, "V8.05", SettingsFileProblem::OtherVersion},
      {"version V8.12", 0, "V8.12", SettingsFileProblem::OtherVersion},
      {"padding not zero", 5, "X", SettingsFileProblem::OtherVersion},
  };
  // Edited rules, so that a file read anyway would show in the result.
  const std::vector<uint8_t> good = FileBytes(EditedRules(Country::NewZealand), {}, kEditedLogoSettings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
    const SettingsFileRead read = ReadSettingsFile(bytes);
    EXPECT_FALSE(read.used);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_FALSE(read.message.empty());
    EXPECT_TRUE(read.content.rules == BuiltInInstallationRules(Country::Australia));
    EXPECT_EQ(read.content.logoSettings, LogoSettings{});
  }
}

TEST(SettingsFile, CutAtEveryOffsetGivesSoundTablesAsStoredOrBuiltIn) {
  for (Country country : kCountries) {
    const InstallationRules edited = EditedRules(country);
    const std::vector<uint8_t> file = FileBytes(edited, TinyLogo(), kEditedLogoSettings);
    ASSERT_GT(file.size(), 9052u);

    const SettingsFileRead whole = ReadSettingsFile(file);
    ASSERT_EQ(whole.problem, SettingsFileProblem::None);
    ASSERT_TRUE(whole.content.rules == edited);
    std::vector<std::string> names;
    const Pieces stored = PiecesOf(whole.content, &names);
    SettingsFileContent builtInContent;
    builtInContent.rules = BuiltInInstallationRules(country);
    const Pieces builtIn = PiecesOf(builtInContent);

    for (std::size_t size = 0; size < file.size(); ++size) {
      const auto where = [&] {
        return "country " + std::to_string(static_cast<int>(country)) + ", cut at " + std::to_string(size);
      };
      const std::vector<uint8_t> bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
      const SettingsFileRead read = ReadSettingsFile(bytes);
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.begin())) << where();
      // A cut file is always reported, once.
      ASSERT_EQ(read.message.empty(), false) << where();
      if (!read.used) {
        // Only a file cut inside the version text or the country is refused.
        EXPECT_LT(size, 10u) << where();
        continue;
      }
      EXPECT_EQ(read.problem, SettingsFileProblem::Damaged) << where();
      EXPECT_EQ(Unsound(read.content), "") << where();
      const Pieces got = PiecesOf(read.content);
      ASSERT_EQ(got.size(), stored.size());
      std::string mixed;
      for (std::size_t i = 0; i < got.size() && mixed.empty(); ++i) {
        if (got[i] != stored[i] && got[i] != builtIn[i]) mixed = names[i];
      }
      EXPECT_EQ(mixed, "") << where() << ": this piece is neither as stored nor built in";
      if (HasFailure()) return;  // one cut's report is enough
    }
  }
}

TEST(SettingsFile, LogoTravelsAsJpegBehindTheTables) {
  const InstallationRules rules = BuiltInInstallationRules(Country::Australia);
  const PropertyPicture logo = TinyLogo();
  const std::vector<uint8_t> bytes = FileBytes(rules, logo, kEditedLogoSettings);
  // The width, then the JPEG in one short chunk (a 16 x 8 picture is far below 4096
  // bytes), then the ten bytes of the logo settings.
  EXPECT_EQ(IntAt(bytes, kLogoWidth, 4), 16);
  const int64_t chunk = IntAt(bytes, kLogoWidth + 4, 4);
  EXPECT_EQ(bytes.size(), 9052u + 4 + static_cast<std::size_t>(chunk));
  EXPECT_EQ(bytes[kLogoWidth + 8], 0xFF);  // the JPEG's start-of-image marker
  EXPECT_EQ(bytes[kLogoWidth + 9], 0xD8);
  EXPECT_EQ(IntAt(bytes, bytes.size() - 10, 2), 250);
  EXPECT_EQ(IntAt(bytes, bytes.size() - 4, 4), 1);

  const SettingsFileRead read = ReadSettingsFile(bytes);
  EXPECT_EQ(read.problem, SettingsFileProblem::None);
  EXPECT_TRUE(read.content.rules == rules);
  EXPECT_EQ(read.content.logoSettings, kEditedLogoSettings);
  ASSERT_EQ(read.content.logo.width, 16u);
  ASSERT_EQ(read.content.logo.height, 8u);
  // Quality 75 on a smooth picture: every channel within a few levels on average.
  double error = 0;
  for (std::size_t i = 0; i < logo.pixels.size(); ++i)
    error += std::abs(logo.pixels[i] - read.content.logo.pixels[i]);
  EXPECT_LT(error / static_cast<double>(logo.pixels.size()), 10.0);

  // A logo that does not decode is left out; the settings behind it still read.
  std::vector<uint8_t> broken = bytes;
  broken[kLogoWidth + 8] = 0;
  broken[kLogoWidth + 9] = 0;
  const SettingsFileRead dropped = ReadSettingsFile(broken);
  EXPECT_TRUE(dropped.used);
  EXPECT_EQ(dropped.problem, SettingsFileProblem::LogoDropped);
  EXPECT_EQ(dropped.message, kSettingsLogoDropped);
  EXPECT_TRUE(dropped.content.logo.empty());
  EXPECT_TRUE(dropped.content.rules == rules);
  EXPECT_EQ(dropped.content.logoSettings, kEditedLogoSettings);
}

TEST(SettingsFile, VersionNumberByIntegers) {
  struct Case {
    const char* text;
    int number;
  };
  // The number in the text times 1000, worked by hand: 8.11 x 1000 = 8110.
  const Case cases[] = {
      {"V8.11", 8110}, {"8.05", 8050}, {"V8.1", 8100},  {"V8.12", 8120}, {"V7", 7000},
      {"V8.115", 8115}, {"V8.1159", 8115}, {"V10.2", 10200}, {"", 0}, {"V", 0}, {"V8", 8000},
  };
  for (const Case& c : cases) EXPECT_EQ(SettingsVersionNumber(c.text), c.number) << c.text;
}

class SettingsFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("vrx-settings-file-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string path(const char* name) const { return (folder_ / name).string(); }
  void put(const char* name, const std::string& bytes) const {
    std::FILE* f = std::fopen(path(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::filesystem::path folder_;
};

TEST_F(SettingsFileOnDisk, CheckReadsTheVersionText) {
  const std::vector<uint8_t> current = FileBytes(BuiltInInstallationRules(Country::Australia));
  put("current.set", std::string(current.begin(), current.end()));
  put("older.set", std::string("V8.05\0\0\0rest", 12));
  put("short.set", "V8.1");
  put("unpadded.set", "V8.11");
  std::filesystem::create_directory(path("folder.set"));

  struct Case {
    const char* name;
    SettingsFilePresence presence;
    const char* versionText;
    bool current;
  };
  const Case cases[] = {
      {"missing.set", SettingsFilePresence::Missing, "", false},
      {"folder.set", SettingsFilePresence::Unreadable, "", false},
      {"current.set", SettingsFilePresence::Readable, "V8.11", true},
      {"older.set", SettingsFilePresence::Readable, "V8.05", false},
      {"short.set", SettingsFilePresence::Readable, "V8.1", false},
      {"unpadded.set", SettingsFilePresence::Readable, "V8.11", false},
  };
  for (const Case& c : cases) {
    const SettingsFileCheck check = CheckSettingsFile(path(c.name));
    EXPECT_EQ(check.presence, c.presence) << c.name;
    EXPECT_EQ(check.versionText, c.versionText) << c.name;
    EXPECT_EQ(check.current, c.current) << c.name;
  }
}

TEST_F(SettingsFileOnDisk, WriteReplacesWholeOrReportsAndKeepsTheOldFile) {
  const InstallationRules rules = BuiltInInstallationRules(Country::USA);
  const std::string file = path("VRXAPP.set");
  std::string error;
  ASSERT_TRUE(WriteSettingsFile(file, rules, {}, kEditedLogoSettings, error)) << error;
  std::vector<uint8_t> written;
  ASSERT_TRUE(ReadFileBytes(file, written));
  EXPECT_EQ(written, FileBytes(rules, {}, kEditedLogoSettings));

  // A logo whose pixel buffer is shorter than its size says cannot be encoded: the
  // write is refused with a reason and the file on disk stays as it was.
  PropertyPicture bad;
  bad.width = 4;
  bad.height = 4;
  bad.pixels.assign(3, 0);
  error.clear();
  EXPECT_FALSE(WriteSettingsFile(file, BuiltInInstallationRules(Country::Australia), bad, {}, error));
  EXPECT_FALSE(error.empty());
  std::vector<uint8_t> after;
  ASSERT_TRUE(ReadFileBytes(file, after));
  EXPECT_EQ(after, written);

  // A folder that does not exist: reported, nothing made.
  error.clear();
  EXPECT_FALSE(WriteSettingsFile(path("no-such-folder/VRXAPP.set"), rules, {}, {}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(path("no-such-folder")));
}

}  // namespace
}  // namespace vrx
