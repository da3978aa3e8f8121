#pragma once
// Facts about the ten regions that both the defaults of a new analysis and the duty
// rules need: the labels the dialogs show, checked conversion of stored codes, and
// the mortgage registration fees an installation starts with.

#include <array>
#include <optional>

#include "model/model.h"

namespace vrx {

/// Regions Qld..NZ (codes 0..8) carry figures of their own in the settings file;
/// "Other" (code 9) has none.
inline constexpr int kFeeRegionCount = 9;

/// The fee for registering a mortgage in regions Qld..NZ, in currency units, as a
/// fresh installation has them. The settings file may carry other figures.
inline constexpr std::array<Money, kFeeRegionCount> kBuiltInMortgageRegistrationFees = {
    238.14, 175.70, 135.80, 198.00, 216.60, 176.00, 163.30, 178.00, 90.00};

/// The region of a stored code, or nothing for a code outside 0..9.
[[nodiscard]] std::optional<Region> RegionFromCode(int code);

/// The label of a region in the duty and land tax dialogs: "Qld.", "N.S.W.", ...,
/// "N.Z.", "Other". Empty for a value outside the ten regions.
const char* RegionDialogLabel(Region region);

/// The first-mortgage registration fee that a new analysis of region code `code`
/// starts with: the built-in fee of regions 0..8; 181 for a code above them (the
/// "Other" region) and 192 for a negative code, figures that no settings file holds.
Money DefaultMortgageRegistrationFee(int code);

}  // namespace vrx
