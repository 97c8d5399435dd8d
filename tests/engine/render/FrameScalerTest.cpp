// Scaling a finished frame up: smoothed between pixel centres, edges held, rounding to nearest.
#include "engine/render/FrameScaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FrameScaler, MixesBetweenCentresAndHoldsTheEdges) {
  // Two grey pixels, 0 and 255, scaled 4 times across and 2 times down (one row): the centres of
  // the destination pixels fall at source positions -0.375, -0.125, 0.125, ... 1.375.
  const std::vector<uint8_t> src = {0, 0, 0, 255, 255, 255, 255, 255};
  ox::FrameScaler scaler;
  scaler.setup(2, 1, 8, 2, 4, 2);
  std::vector<uint8_t> dst(8 * 2 * 4, 7);
  ox::FrameScaler::Scratch scratch;
  scaler.scaleRows(src.data(), dst.data(), 0, 2, scratch);
  // Left of the first centre and right of the last: the edge pixel; between: the mix, rounded
  // (0.125 × 255 = 31.9, 0.375 × 255 = 95.6, ...).
  const int expect[8] = {0, 0, 32, 96, 159, 223, 255, 255};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) {
      SCOPED_TRACE(x);
      EXPECT_EQ(dst[size_t(y * 8 + x) * 4], expect[x]);
      EXPECT_EQ(dst[size_t(y * 8 + x) * 4 + 3], 255);
    }
}

TEST(FrameScaler, RowsMadeInPartsMatchRowsMadeAtOnce) {
  // A 5 × 4 picture to 11 × 9 (scale 2.2, a third of a pixel off): made at once, and in bands of
  // rows out of order with one scratch, the rows must be the same.
  std::vector<uint8_t> src(5 * 4 * 4);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 37 + 11);
  ox::FrameScaler scaler;
  scaler.setup(5, 4, 11, 9, 2.2f, 2.2f, 0, 1.0f / 3);
  std::vector<uint8_t> once(11 * 9 * 4), parts(11 * 9 * 4);
  ox::FrameScaler::Scratch a, b;
  scaler.scaleRows(src.data(), once.data(), 0, 9, a);
  scaler.scaleRows(src.data(), parts.data(), 6, 9, b);
  scaler.scaleRows(src.data(), parts.data(), 0, 3, b);
  scaler.scaleRows(src.data(), parts.data(), 3, 6, b);
  EXPECT_EQ(once, parts);
}

}  // namespace
