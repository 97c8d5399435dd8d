// Scales a finished frame up once, smoothed (bilinear): the CPU rasterizer draws at design size
// and this fills the screen from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ox {

class FrameScaler {
 public:
  // From a picture of sw × sh pixels to one of dw × dh, where one source pixel spans scaleX ×
  // scaleY destination pixels and the destination's top-left corner is at (offsetX, offsetY) in the
  // source (the source may cover a little more or less than the destination: samples past its
  // edge take the edge pixel).
  void setup(int sw, int sh, int dw, int dh, float scaleX, float scaleY, float offsetX = 0,
             float offsetY = 0);
  // Destination rows y0..y1-1 from `src` (RGBA, sw × sh) into `dst` (RGBA, dw × dh). Rows can be
  // made in any order or in parts, also at once from several threads (each with its own scratch).
  struct Scratch {
    std::vector<uint8_t> rows[2];  // source rows scaled across
    int which[2] = {-1, -1};       // and which source row each holds
  };
  void scaleRows(const uint8_t* src, uint8_t* dst, int y0, int y1, Scratch& scratch) const;

 private:
  struct Tap {
    int first, second;  // source pixel, and the one after it (clamped)
    int weight;         // of the second, in 256ths
  };
  // Four destination pixels in a row whose taps all lie in four source pixels from `base`: made
  // with byte shuffles where the processor has them.
  struct Group {
    int base = -1;  // -1: not so, made pixel by pixel
    alignas(16) uint8_t first[16], second[16];
    alignas(16) uint16_t weightLo[8], weightHi[8];
  };
  static std::vector<Tap> taps(int from, int to, float scale, float offset);
  bool scaleAcrossShuffled(const uint8_t* srcRow, uint8_t* out) const;
  void scaleAcross(const uint8_t* srcRow, uint8_t* out) const;

  int sw_ = 0, sh_ = 0, dw_ = 0, dh_ = 0;
  std::vector<Tap> across_, down_;
  std::vector<Group> groups_;
};

}  // namespace ox
