// Orchard landscapes: the scene backgrounds and the chapter pictures share one painter.
#pragma once

#include "Canvas.h"

#include <cstdint>

namespace assetgen {

// A small fixed-seed generator so every run draws the same trees and clouds.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  double uniform() { return (next() & 0xffffff) / double(0x1000000); }
  double range(double a, double b) { return a + (b - a) * uniform(); }

 private:
  uint32_t s_;
};

// Look of one landscape; `theme` 0..11 picks sky, season and fruit.
Image landscape(int w, int h, int theme);

}  // namespace assetgen
