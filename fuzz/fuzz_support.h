#pragma once
// What the fuzz targets share: a broken promise ends the run with its reason, and a
// valid file is patched in a few places and perhaps cut short, so that the fuzzer
// reaches deep into a format at once.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz {

inline void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
  }
}

/// Overwrites up to eight runs of up to sixteen bytes of `bytes`, then perhaps cuts it.
inline void PatchAndCut(FuzzedDataProvider& in, std::vector<uint8_t>& bytes) {
  const int patches = in.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < patches && !bytes.empty(); ++i) {
    const std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, bytes.size() - 1);
    const auto length = in.ConsumeIntegralInRange<std::size_t>(1, 16);
    for (std::size_t k = 0; k < length && at + k < bytes.size(); ++k) bytes[at + k] = in.ConsumeIntegral<uint8_t>();
  }
  if (in.ConsumeBool()) bytes.resize(in.ConsumeIntegralInRange<std::size_t>(0, bytes.size()));
}

}  // namespace fuzz
