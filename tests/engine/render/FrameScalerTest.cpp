// Scaling a finished frame up: smoothed between pixel centres, edges held, rounding to nearest.
#include "engine/render/FrameScaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

TEST(FrameScaler, EveryPixelIsTheRoundedMixOfItsTwoNeighbours) {
  // Wide enough rows for the vector paths, at the scales of common screens (and an offset).
  const struct {
    int sw, sh, dw, dh;
    float scale, offset;
  } cases[] = {
      {480, 3, 1080, 6, 2.25f, 0}, {48, 5, 77, 8, 1.6f, 1.0f / 3}, {33, 2, 40, 3, 1.2f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dw);
    std::vector<uint8_t> src(size_t(c.sw) * size_t(c.sh) * 4);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t((i * 7919) >> 3);
    ox::FrameScaler scaler;
    scaler.setup(c.sw, c.sh, c.dw, c.dh, c.scale, c.scale, 0, c.offset);
    std::vector<uint8_t> dst(size_t(c.dw) * size_t(c.dh) * 4);
    ox::FrameScaler::Scratch scratch;
    scaler.scaleRows(src.data(), dst.data(), 0, c.dh, scratch);
    // Where a destination centre falls between source centres, in whole pixels and 256ths.
    auto tap = [](int i, float scale, float offset, int n, int& a, int& b, int& w) {
      const double at = (i + 0.5) / scale + offset - 0.5;
      if (at <= 0) return void(a = b = w = 0);
      const int whole = int(std::floor(at)) + (std::lround((at - std::floor(at)) * 256) == 256);
      w = int(std::lround((at - std::floor(at)) * 256)) % 256;
      a = std::min(whole, n - 1), b = std::min(whole + 1, n - 1);
      if (a == n - 1) w = 0;
    };
    auto mix = [](int p, int q, int w) { return (p * (256 - w) + q * w + 128) >> 8; };
    int wrong = 0;
    for (int y = 0; y < c.dh; ++y) {
      int y0, y1, wy;
      tap(y, c.scale, c.offset, c.sh, y0, y1, wy);
      for (int x = 0; x < c.dw && wrong < 5; ++x) {
        int x0, x1, wx;
        tap(x, c.scale, 0, c.sw, x0, x1, wx);
        for (int k = 0; k < 4; ++k) {
          auto at = [&](int sx, int sy) {
            return src[(size_t(sy) * size_t(c.sw) + size_t(sx)) * 4 + size_t(k)];
          };
          const int top = mix(at(x0, y0), at(x1, y0), wx), bottom = mix(at(x0, y1), at(x1, y1), wx);
          const int want = mix(top, bottom, wy);
          const int got = dst[(size_t(y) * size_t(c.dw) + size_t(x)) * 4 + size_t(k)];
          if (got != want) {
            ADD_FAILURE() << x << "," << y << " channel " << k << ": " << got << ", not " << want;
            ++wrong;
          }
        }
      }
    }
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
