// Feeds the settings file reader arbitrary bytes, and valid settings files of each
// country with arbitrary patches and cuts (so that the fuzzer reaches every block at
// once). A file that reads must give tables the program can use, and writing them out
// and reading that back must give the same tables: an installation's file can never
// turn into one the program reads differently the next time.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz_support.h"
#include "document/settings_file.h"

namespace {

using fuzz::Require;

// Builds the three seed files once, on first call, one per country index 0..2; any index outside
// that range reads past the array. If a built-in file cannot be written the whole run aborts.
const std::vector<uint8_t>& ValidFile(int country) {
  static const std::array<std::vector<uint8_t>, 3> files = [] {
    std::array<std::vector<uint8_t>, 3> out;
    // A small logo, so that the chunked stream is in the file too.
    vrx::PropertyPicture logo;
    logo.width = 8;
    logo.height = 4;
    // Three bytes for each of the 8 × 4 pixels gives 96 bytes, all set to 128.
    logo.pixels.assign(3 * 8 * 4, 128);
    for (int c = 0; c < 3; ++c) {
      const auto rules = vrx::BuiltInInstallationRules(static_cast<vrx::Country>(c));
      // Only country 0 carries the logo; the other two are written with an empty picture, and all
      // three with default logo settings.
      if (!vrx::SettingsFileBytes(rules, c == 0 ? logo : vrx::PropertyPicture{}, {}, out[c])) std::abort();
    }
    return out;
  }();
  return files[country];
}

template <class Values>
bool AllFinite(const Values& values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Every stored entry of both arrays must be finite, even those past `count`, while only the first
// `count` thresholds must rise strictly. For example, thresholds 0, 0 fail because equal steps are
// not greater.
template <class Values>
bool ItemsSound(int count, const Values& thresholds, const Values& rates) {
  if (count < 1 || count > vrx::kMaxScaleItems || !AllFinite(thresholds) || !AllFinite(rates)) return false;
  for (int i = 1; i < count; ++i)
    if (!(thresholds[i] > thresholds[i - 1])) return false;
  return true;
}

bool IsRegion(int code) { return code >= 0 && code < vrx::kRegionCount; }

// Holds every table whatever the read reported, so the content left after a refused or partial
// file must be usable too.
void CheckSound(const vrx::SettingsFileContent& content) {
  const vrx::InstallationRules& r = content.rules;
  for (int code = 0; code < vrx::kRegionCount; ++code) {
    const auto& duty = r.stampDuty.scales[code];
    Require(ItemsSound(duty.count, duty.thresholds, duty.rates) && std::isfinite(duty.base), "duty scale sound");
    const auto& commission = r.commission.regions[code];
    Require(ItemsSound(commission.count, commission.thresholds, commission.rates) &&
                std::isfinite(commission.flatFee) && std::isfinite(commission.gst),
            "commission scale sound");
    const auto& land = r.landTax.regions[code];
    Require(ItemsSound(land.count, land.thresholds, land.rates) && std::isfinite(land.exemption),
            "land tax scale sound");
  }
  for (int code = 0; code < vrx::kFeeRegionCount; ++code) {
    Require(std::isfinite(r.fees.mortgageRegistration[code]) && r.fees.mortgageRegistration[code] > 0,
            "registration fee positive");
    Require(AllFinite(r.fees.transfer[code]), "transfer parameters finite");
  }
  for (const auto& set : r.tax.sets) {
    Require(ItemsSound(set.count, set.thresholds, set.rates), "tax scale sound");
    Require(ItemsSound(set.offsetCount, set.offsetThresholds, set.offsetRates), "offset scale sound");
    Require(std::isfinite(set.levyThreshold) && std::isfinite(set.levyRate) && std::isfinite(set.offsetBase),
            "tax figures finite");
    // The bound 10000 stands for 100 %, so the percent is kept in hundredths: 2500 is 25 %.
    Require(set.cgtPercent >= 0 && set.cgtPercent <= 10000, "CGT percent in 0..100 %");
  }
  Require(IsRegion(static_cast<int>(r.stampDuty.defaultRegion)) && IsRegion(static_cast<int>(r.commission.defaultRegion)) &&
              IsRegion(r.landTax.lastRegion),
          "regions in range");
  // This also demands that at least one set is in use, since `defaultSet` must be below
  // `setsInUse`.
  Require(r.tax.defaultSet >= 0 && r.tax.defaultSet < r.tax.setsInUse, "default set in use");
  Require(r.tax.defaultEntity >= 0 && r.tax.defaultEntity < vrx::kEntityCount, "entity in range");
  const auto method = static_cast<int>(r.cgtMethod);
  Require(method >= 1 && method <= 3, "CGT method in range");
  Require(std::isfinite(r.landTax.mritRate), "MRIT finite");
  const auto& logo = content.logoSettings;
  Require(logo.width >= 0 && logo.textOffset >= 0 && logo.height >= 0, "logo settings not negative");
}

void CheckRead(std::span<const uint8_t> bytes) {
  // A copy taken before reading, so the reader can be shown never to write into its input.
  const std::vector<uint8_t> before(bytes.begin(), bytes.end());
  const vrx::SettingsFileRead read = vrx::ReadSettingsFile(bytes);
  Require(std::equal(bytes.begin(), bytes.end(), before.begin()), "the bytes read are untouched");
  // A message goes with a problem and only with one; no problem and no message must agree.
  Require((read.problem == vrx::SettingsFileProblem::None) == read.message.empty(), "a problem has its message");
  CheckSound(read.content);
  // Only a file the reader reports as used must survive a write and a second read; a refused one
  // stops after the soundness checks.
  if (!read.used) return;

  std::vector<uint8_t> again;
  Require(vrx::SettingsFileBytes(read.content.rules, read.content.logo, read.content.logoSettings, again),
          "what was read can be written");
  const vrx::SettingsFileRead second = vrx::ReadSettingsFile(again);
  Require(second.used && second.problem == vrx::SettingsFileProblem::None, "a written file reads back whole");
  // The rules compare whole, so any field the writer drops or the reader alters fails here.
  Require(second.content.rules == read.content.rules, "the tables read back equal");
  Require(second.content.logoSettings == read.content.logoSettings, "the logo settings read back equal");
  // The picture is compared only by its width and height, not pixel by pixel.
  Require(second.content.logo.width == read.content.logo.width &&
              second.content.logo.height == read.content.logo.height,
          "the logo reads back at its size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the mode: an even byte feeds the rest as raw bytes, an odd one uses the
  // rest to choose and damage a seed file.
  if (data[0] % 2 == 0) {
    CheckRead(std::span<const uint8_t>(data + 1, size - 1));
    return 0;
  }
  FuzzedDataProvider in(data + 1, size - 1);
  // The seed file is copied, so patching and cutting never touch the cached originals.
  std::vector<uint8_t> bytes = ValidFile(in.ConsumeIntegralInRange(0, 2));
  fuzz::PatchAndCut(in, bytes);
  CheckRead(bytes);
  return 0;
}
