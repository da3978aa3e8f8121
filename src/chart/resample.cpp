#include "chart/resample.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vrx {

namespace {

constexpr int64_t kOne = 4096;  // an axis weight of 1

struct Tap {
  int source;
  int64_t weight;  // 1/4096
};

// For each destination pixel of one axis, the source pixels it takes and their
// weights, which add up to kOne.
std::vector<std::vector<Tap>> AxisTaps(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
  if (to < from) {
    // Measured in units of which a source pixel is `to` wide and a destination pixel
    // `from` wide, destination pixel i covers [i × from, (i + 1) × from). Weights are
    // differences of the rounded-down running share, so they add up to one exactly.
    for (int i = 0; i < to; ++i) {
      const int64_t begin = static_cast<int64_t>(i) * from;
      const int64_t end = begin + from;
      int64_t covered = 0;
      int64_t given = 0;
      for (int j = static_cast<int>(begin / to); j < from && static_cast<int64_t>(j) * to < end; ++j) {
        const int64_t lo = std::max<int64_t>(begin, static_cast<int64_t>(j) * to);
        const int64_t hi = std::min<int64_t>(end, static_cast<int64_t>(j + 1) * to);
        if (hi <= lo) continue;
        covered += hi - lo;
        const int64_t share = covered * kOne / from;
        taps[i].push_back({j, share - given});
        given = share;
      }
    }
  } else if (to > from) {
    // Destination pixel i lies at source position i × (from − 1) / (to − 1).
    for (int i = 0; i < to; ++i) {
      const int64_t position = static_cast<int64_t>(i) * (from - 1);
      const int j = static_cast<int>(position / (to - 1));
      const int64_t rest = position % (to - 1);
      const int64_t next = (rest * kOne * 2 + (to - 1)) / (2 * (to - 1));  // rounded
      taps[i].push_back({j, kOne - next});
      if (next > 0) taps[i].push_back({j + 1, next});
    }
  } else {
    for (int i = 0; i < to; ++i) taps[i].push_back({i, kOne});
  }
  return taps;
}

}  // namespace

std::vector<uint8_t> ResamplePixels(const uint8_t* pixels, int width, int height, int newWidth, int newHeight) {
  if (pixels == nullptr || width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0) return {};
  const auto across = AxisTaps(width, newWidth);
  const auto down = AxisTaps(height, newHeight);
  const std::size_t sourceRow = static_cast<std::size_t>(width) * 3;
  const std::size_t row = static_cast<std::size_t>(newWidth) * 3;
  std::vector<uint8_t> out(row * static_cast<std::size_t>(newHeight));
  for (int y = 0; y < newHeight; ++y) {
    for (int x = 0; x < newWidth; ++x) {
      uint64_t sum[3] = {0, 0, 0};  // 2^-24
      for (const Tap& ty : down[y]) {
        const uint8_t* line = pixels + static_cast<std::size_t>(ty.source) * sourceRow;
        for (const Tap& tx : across[x]) {
          const uint8_t* p = line + static_cast<std::size_t>(tx.source) * 3;
          const auto w = static_cast<uint64_t>(ty.weight * tx.weight);
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * w;
        }
      }
      uint8_t* q = out.data() + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3;
      for (int c = 0; c < 3; ++c) {
        const uint64_t value = (sum[c] + (uint64_t{1} << 23)) >> 24;
        q[c] = static_cast<uint8_t>(value > 255 ? 255 : value);
      }
    }
  }
  return out;
}

}  // namespace vrx
