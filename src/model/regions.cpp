#include "model/regions.h"

namespace vrx {

namespace {

constexpr std::array<const char*, kRegionCount> kDialogLabels = {"Qld.", "N.S.W.", "Vic.",   "S.A.", "W.A.",
                                                                 "N.T.", "Tas.",   "A.C.T.", "N.Z.", "Other"};

// A new analysis outside the nine regions with fees of their own still needs a
// registration figure; these two have always been used for it.
constexpr Money kRegistrationFeeAbove = 181.0;
constexpr Money kRegistrationFeeBelow = 192.0;

}  // namespace

std::optional<Region> RegionFromCode(int code) {
  if (code < 0 || code >= kRegionCount) return std::nullopt;
  return static_cast<Region>(code);
}

const char* RegionDialogLabel(Region region) {
  const std::optional<Region> checked = RegionFromCode(static_cast<int>(region));
  if (!checked) return "";
  return kDialogLabels[static_cast<size_t>(*checked)];
}

Money DefaultMortgageRegistrationFee(int code) {
  if (code < 0) return kRegistrationFeeBelow;
  if (code >= kFeeRegionCount) return kRegistrationFeeAbove;
  return kBuiltInMortgageRegistrationFees[static_cast<size_t>(code)];
}

}  // namespace vrx
