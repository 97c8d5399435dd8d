// Bilinear scaling of a whole frame in two passes: each source row needed is scaled across once
// (into a scratch row), then each destination row mixes the two scaled rows around it. Weights
// are 256ths, rounded to nearest; SSE2 where there is one, the same arithmetic without it.
#include "engine/render/FrameScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// x86-64, or wasm SIMD (emscripten's SSE2 and SSSE3 headers map these to its instructions).
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__wasm_simd128__))
#include <emmintrin.h>
#include <tmmintrin.h>
#define ORCH_SHUFFLES 1
#endif
#if defined(__wasm_simd128__)
#define ORCH_SSSE3  // every wasm SIMD machine shuffles
#else
// Lets one function use SSSE3 instructions while the rest of the file is built for the base
// target, so on x86 that function must ask the processor before it reaches them.
#define ORCH_SSSE3 __attribute__((target("ssse3")))
#endif

namespace ox {

namespace {

inline uint32_t load32(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// (a × (256 − w) + b × w + 128) / 256 for each byte of two RGBA words.
inline uint32_t lerpRounded(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t iw = 256 - w;
  // Two channels share one multiply, each with 8 spare bits above it. The largest sum, 255 × 256 +
  // 128 = 65,408, stays below 65,536, so nothing carries into the neighbour. With a = 10, b = 20,
  // w = 64: (1,920 + 1,280 + 128) / 256 = 13.
  uint32_t rb = ((a & 0xFF00FFu) * iw + (b & 0xFF00FFu) * w + 0x00800080u) >> 8;
  uint32_t ga = (((a >> 8) & 0xFF00FFu) * iw + ((b >> 8) & 0xFF00FFu) * w + 0x00800080u) >> 8;
  return (rb & 0xFF00FFu) | (ga & 0xFF00FFu) << 8;
}

}  // namespace

// For each destination pixel, finds the two source pixels around its centre and the second one's
// weight. From 2 pixels to 4 at scale 2, offset 0, the centres fall at -0.25, 0.25, 0.75 and 1.25,
// giving (0, 0, 0), (0, 1, 64), (0, 1, 192) and (1, 1, 0). The scale must be above zero: it is a
// divisor, and setup() relies on taps that never step back.
std::vector<FrameScaler::Tap> FrameScaler::taps(int from, int to, float scale, float offset) {
  std::vector<Tap> out(size_t(std::max(to, 0)));
  for (int i = 0; i < to; ++i) {
    // The destination pixel's centre, in source pixels from the first source centre.
    const double at = (double(i) + 0.5) / double(scale) + double(offset) - 0.5;
    Tap& t = out[size_t(i)];
    if (at <= 0) {
      t = {0, 0, 0};
      continue;
    }
    double whole = std::floor(at);
    int w = int(std::lround((at - whole) * 256.0));
    // A fraction close to one rounds to 256: 3.999 becomes pixel 4 with weight 0. Weights so stay
    // within 0..255.
    if (w == 256) whole += 1, w = 0;
    const int first = std::min(int(whole), from - 1);
    t.first = first;
    t.second = std::min(first + 1, from - 1);
    t.weight = first == from - 1 ? 0 : w;
  }
  return out;
}

void FrameScaler::setup(int sw, int sh, int dw, int dh, float scaleX, float scaleY, float offsetX,
                        float offsetY) {
  // At least one pixel each way, so the clamp to from - 1 in taps() never gives a negative index.
  sw_ = std::max(sw, 1), sh_ = std::max(sh, 1), dw_ = std::max(dw, 1), dh_ = std::max(dh, 1);
  across_ = taps(sw_, dw_, scaleX, offsetX);
  down_ = taps(sh_, dh_, scaleY, offsetY);
  // Only whole groups of four are made; the 0 to 3 pixels left at the right end are scaled singly.
  groups_.assign(size_t(dw_ / 4), Group());
  for (size_t g = 0; g < groups_.size(); ++g) {
    Group& group = groups_[g];
    const int base = across_[g * 4].first;
    // The shuffle loads 16 bytes from base, so all four source pixels must lie inside the row.
    bool fits = base + 3 < sw_;
    for (int k = 0; k < 4 && fits; ++k) {
      const Tap& t = across_[g * 4 + size_t(k)];
      // Fails when the taps spread too far: at scale 1 with offset 0.5 the fourth pixel mixes
      // source pixels 3 and 4, and 4 is past base + 3.
      fits = t.first >= base && t.second <= base + 3;
      for (int c = 0; c < 4 && fits; ++c) {
        // Byte positions within the loaded 16: channel 1 of source pixel base + 2 is byte 9.
        group.first[k * 4 + c] = uint8_t((t.first - base) * 4 + c);
        group.second[k * 4 + c] = uint8_t((t.second - base) * 4 + c);
        // Each weight is repeated for its pixel's four channels; the low half serves pixels 0 and
        // 1, the high half 2 and 3, matching how the bytes are widened.
        uint16_t* weights = k < 2 ? group.weightLo : group.weightHi;
        weights[(k % 2) * 4 + c] = uint16_t(t.weight);
      }
    }
    // A group that failed midway has half-filled tables, and -1 keeps them from being read.
    group.base = fits ? base : -1;
  }
}

#ifdef ORCH_SHUFFLES
// Scales one row with byte shuffles. False means nothing was written and the caller must make the
// row itself.
ORCH_SSSE3 bool FrameScaler::scaleAcrossShuffled(const uint8_t* src, uint8_t* out) const {
#if !defined(__wasm_simd128__)
  static const bool has = __builtin_cpu_supports("ssse3");
  if (!has) return false;
#endif
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), whole = _mm_set1_epi16(256);
  auto mix = [&](__m128i a, __m128i b, __m128i w) {
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(whole, w)), _mm_mullo_epi16(b, w));
    return _mm_srli_epi16(_mm_add_epi16(v, half), 8);
  };
  for (size_t g = 0; g < groups_.size(); ++g) {
    const Group& group = groups_[g];
    if (group.base < 0) {
      for (size_t x = g * 4; x < g * 4 + 4; ++x) {
        const Tap& t = across_[x];
        const uint32_t w = lerpRounded(load32(src + size_t(t.first) * 4),
                                       load32(src + size_t(t.second) * 4), uint32_t(t.weight));
        std::memcpy(out + x * 4, &w, 4);
      }
      continue;
    }
    // The source address may fall on any pixel, hence the unaligned load; the group's own tables
    // are aligned to 16 and use the aligned one.
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + size_t(group.base) * 4));
    const __m128i a =
        _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(group.first)));
    const __m128i b =
        _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(group.second)));
    const __m128i lo = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero),
                           _mm_load_si128(reinterpret_cast<const __m128i*>(group.weightLo)));
    const __m128i hi = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                           _mm_load_si128(reinterpret_cast<const __m128i*>(group.weightHi)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + g * 16), _mm_packus_epi16(lo, hi));
  }
  // Pixels past the last whole group: with dw_ = 10 there are two groups, and 8 and 9 are made
  // here.
  for (int x = int(groups_.size()) * 4; x < dw_; ++x) {
    const Tap& t = across_[size_t(x)];
    const uint32_t w = lerpRounded(load32(src + size_t(t.first) * 4),
                                   load32(src + size_t(t.second) * 4), uint32_t(t.weight));
    std::memcpy(out + size_t(x) * 4, &w, 4);
  }
  return true;
}
#else
bool FrameScaler::scaleAcrossShuffled(const uint8_t*, uint8_t*) const {
  return false;
}
#endif

void FrameScaler::scaleAcross(const uint8_t* src, uint8_t* out) const {
  if (scaleAcrossShuffled(src, out)) return;
  int x = 0;
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__wasm_simd128__))
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), whole = _mm_set1_epi16(256);
  for (; x + 1 < dw_; x += 2) {
    const Tap& p = across_[size_t(x)];
    const Tap& q = across_[size_t(x) + 1];
    const __m128i a = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(load32(src + size_t(p.first) * 4))),
                           _mm_cvtsi32_si128(int(load32(src + size_t(q.first) * 4)))),
        zero);
    const __m128i b = _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(load32(src + size_t(p.second) * 4))),
                           _mm_cvtsi32_si128(int(load32(src + size_t(q.second) * 4)))),
        zero);
    const __m128i w =
        _mm_set_epi16(short(q.weight), short(q.weight), short(q.weight), short(q.weight),
                      short(p.weight), short(p.weight), short(p.weight), short(p.weight));
    // a × (256 − w) + b × w + 128 stays within 16 bits (at most 65,408).
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(whole, w)), _mm_mullo_epi16(b, w));
    v = _mm_srli_epi16(_mm_add_epi16(v, half), 8);
    const int64_t two = _mm_cvtsi128_si64(_mm_packus_epi16(v, v));
    std::memcpy(out + size_t(x) * 4, &two, 8);
  }
#endif
  for (; x < dw_; ++x) {
    const Tap& t = across_[size_t(x)];
    const uint32_t w = lerpRounded(load32(src + size_t(t.first) * 4),
                                   load32(src + size_t(t.second) * 4), uint32_t(t.weight));
    std::memcpy(out + size_t(x) * 4, &w, 4);
  }
}

void FrameScaler::scaleRows(const uint8_t* src, uint8_t* dst, int y0, int y1,
                            Scratch& scratch) const {
  const size_t srcStride = size_t(sw_) * 4, dstStride = size_t(dw_) * 4;
  // Rows are resized only when the width changes, so a scratch kept between calls does not
  // allocate again.
  for (auto& r : scratch.rows)
    if (r.size() != dstStride) r.assign(dstStride, 0);
  scratch.which[0] = scratch.which[1] = -1;  // the source is a new frame
  // The scratch row holding source row `sy` scaled across, made when it is not there yet.
  auto across = [&](int sy, int avoid) -> const uint8_t* {
    for (int k = 0; k < 2; ++k)
      if (scratch.which[k] == sy) return scratch.rows[k].data();
    // Picks the slot not holding `avoid`, because the caller still reads that row. Moving from
    // source rows 0 and 1 to 1 and 2, row 1 is found in place and row 2 replaces row 0.
    const int k = scratch.which[0] == avoid ? 1 : 0;
    scaleAcross(src + size_t(sy) * srcStride, scratch.rows[k].data());
    scratch.which[k] = sy;
    return scratch.rows[k].data();
  };
  // Source rows never step back as y grows, so two slots are enough to scale each needed row once
  // per call. Separate calls share nothing but the source and the tables, so a row at their border
  // may be scaled in both.
  for (int y = std::max(y0, 0); y < std::min(y1, dh_); ++y) {
    const Tap& t = down_[size_t(y)];
    uint8_t* out = dst + size_t(y) * dstStride;
    const uint8_t* a = across(t.first, -1);
    // Weight 0 needs no second row, which also covers the last source row, where both taps are the
    // same.
    if (t.weight == 0) {
      std::memcpy(out, a, dstStride);
      continue;
    }
    // Fetched after `a` and told to spare t.first, or it could overwrite the row `a` points to.
    const uint8_t* b = across(t.second, t.first);
    size_t i = 0;
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__wasm_simd128__))
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i w = _mm_set1_epi16(short(t.weight)), iw = _mm_set1_epi16(short(256 - t.weight));
    auto mix = [&](__m128i p, __m128i q) {
      __m128i v = _mm_add_epi16(_mm_mullo_epi16(p, iw), _mm_mullo_epi16(q, w));
      return _mm_srli_epi16(_mm_add_epi16(v, half), 8);
    };
    for (; i + 16 <= dstStride; i += 16) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
      const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      const __m128i lo = mix(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
      const __m128i hi = mix(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // Finishes the 0 to 3 pixels left by the 16-byte steps, or the whole row without SSE2, with
    // the same rounding.
    for (; i < dstStride; i += 4) {
      const uint32_t v = lerpRounded(load32(a + i), load32(b + i), uint32_t(t.weight));
      std::memcpy(out + i, &v, 4);
    }
  }
}

}  // namespace ox
