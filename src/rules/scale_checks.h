#pragma once
// Private to the rules module: the checks that the scale editors make when they store
// a scale and that the settings reader makes on the scales it loads.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "rules/tax_scales.h"

namespace vrx::scale_check {

/// How many leading items of a scale keep strictly ascending thresholds. The first
/// item whose threshold does not lie above the one before it ends the scale: the item
/// before it becomes the open top bracket and everything from it on is dropped, the
/// way the tax scale dialog treats a "To" that does not exceed the previous one. A
/// threshold that is not a number ends the scale too. A scale with items keeps at
/// least its first one.
inline int AscendingItemCount(const double* thresholds, int count) {
  const int n = std::clamp(count, 0, kMaxScaleItems);
  if (n == 0) return 0;
  for (int i = 1; i < n; ++i) {
    if (!(thresholds[i] > thresholds[i - 1])) return i;
  }
  return n;
}

/// A stored count of items is usable when it lies in 1..10.
inline bool IsItemCount(int count) { return count >= 1 && count <= kMaxScaleItems; }

/// Region codes run 0..9.
inline bool IsRegionCode(int code) { return code >= 0 && code < kRegionCount; }

/// Whether the first `count` entries of an array are all finite numbers.
template <class Array>
bool AllFinite(const Array& values, int count) {
  const int n = std::clamp(count, 0, static_cast<int>(values.size()));
  return std::all_of(values.begin(), values.begin() + n, [](double v) { return std::isfinite(v); });
}

/// Replaces the entries behind the first `count` that are not finite numbers by 0.
/// Those entries are not evaluated, but an editor that adds an item shows them again.
template <class Array>
int ZeroUnusedNonFinite(Array& values, int count) {
  int replaced = 0;
  for (int i = std::clamp(count, 0, static_cast<int>(values.size())); i < static_cast<int>(values.size()); ++i) {
    if (!std::isfinite(values[i])) {
      values[i] = 0;
      ++replaced;
    }
  }
  return replaced;
}

/// Checks the items of a scale read from outside (the settings file, a document)
/// against the scale that stands in for it. A count outside 1..10, or a threshold or
/// rate in use that is not a finite number, makes the items unusable: the fallback's
/// count and items take their place. Otherwise a scale whose thresholds stop ascending
/// ends before the first item that does not ascend, as an editor would have stored it.
/// Entries behind the count that are not finite numbers become 0. Returns the number
/// of replacements (0 for a sound scale).
template <class Values, class Flags>
int CheckLoadedItems(int16_t& count, Values& thresholds, Values& rates, Flags& flat, int16_t fallbackCount,
                     const Values& fallbackThresholds, const Values& fallbackRates, const Flags& fallbackFlat) {
  if (!IsItemCount(count) || !AllFinite(thresholds, count) || !AllFinite(rates, count)) {
    count = fallbackCount;
    thresholds = fallbackThresholds;
    rates = fallbackRates;
    flat = fallbackFlat;
    return 1;
  }
  int replaced = 0;
  const int ascending = AscendingItemCount(thresholds.data(), count);
  if (ascending < count) {
    count = static_cast<int16_t>(ascending);
    ++replaced;
  }
  replaced += ZeroUnusedNonFinite(thresholds, count);
  replaced += ZeroUnusedNonFinite(rates, count);
  return replaced;
}

/// A dialog stores a figure only when it differs from the stored one by more than
/// this, so that retyping a shown figure is not a change of the document.
inline constexpr double kChangeTolerance = 0.00001;

/// Writes `value` into `stored` when it differs by more than the change tolerance;
/// returns 1 for a write (a document change), else 0.
inline int StoreIfChanged(double& stored, double value) {
  if (std::fabs(stored - value) <= kChangeTolerance) return 0;
  stored = value;
  return 1;
}

inline int StoreIfChanged(int16_t& stored, int16_t value) {
  if (stored == value) return 0;
  stored = value;
  return 1;
}

}  // namespace vrx::scale_check
