// Picture resampling. Expected pixels are worked out by hand: a reduction is the
// mean of the covered source pixels weighted by the covered share, an enlargement a
// straight line between the end pixels, each rounded to the nearest level.

#include "chart/resample.h"

#include <gtest/gtest.h>

#include <vector>

namespace vrx {
namespace {

TEST(ResamplePixels, ReducesABlockToItsMean) {
  // 2 × 2 to 1 × 1, each channel on its own: (10 + 20 + 30 + 40) / 4 = 25,
  // (0 + 0 + 255 + 255) / 4 = 127.5 -> 128, 200 throughout.
  const std::vector<uint8_t> block = {10, 0, 200, 20, 0, 200, 30, 255, 200, 40, 255, 200};
  EXPECT_EQ(ResamplePixels(block.data(), 2, 2, 1, 1), (std::vector<uint8_t>{25, 128, 200}));

  // 3 to 2 across: the first covers one and a half pixels (0 × 2/3 + 90 × 1/3 = 30),
  // the second the other one and a half (90 × 1/3 + 180 × 2/3 = 150).
  const std::vector<uint8_t> row = {0, 0, 0, 90, 90, 90, 180, 180, 180};
  EXPECT_EQ(ResamplePixels(row.data(), 3, 1, 2, 1), (std::vector<uint8_t>{30, 30, 30, 150, 150, 150}));
}

TEST(ResamplePixels, EnlargesLinearly) {
  // A column of two pixels, 0 and 200, made four high: 0, 200/3, 400/3, 200.
  const std::vector<uint8_t> column = {0, 0, 0, 200, 100, 50};
  EXPECT_EQ(ResamplePixels(column.data(), 1, 2, 1, 4),
            (std::vector<uint8_t>{0, 0, 0, 67, 33, 17, 133, 67, 33, 200, 100, 50}));
}

TEST(ResamplePixels, KeepsTheSizeAndRefusesNothingToDo) {
  const std::vector<uint8_t> two = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(ResamplePixels(two.data(), 2, 1, 2, 1), two);
  EXPECT_TRUE(ResamplePixels(two.data(), 2, 1, 0, 1).empty());
  EXPECT_TRUE(ResamplePixels(nullptr, 2, 1, 1, 1).empty());
}

}  // namespace
}  // namespace vrx
