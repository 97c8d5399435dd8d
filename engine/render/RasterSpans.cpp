// Row loops of the CPU rasterizer: nearest or bilinear sampling, tint, normal and additive
// blending with exact 8-bit rounding; textured rows also in SSE2, two pixels at a time, and
// smoothed rows four at a time where the processor has AVX2 (RasterSpansAvx2.cpp).
#include "engine/render/RasterSpans.h"

#include "engine/render/RasterWide.h"

#include <algorithm>
#include <bit>
#include <cstring>

// x86-64, or wasm SIMD (emscripten's SSE2 header maps these to its instructions).
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__wasm_simd128__))
#include <emmintrin.h>
#endif

namespace ox {

namespace {

static_assert(std::endian::native == std::endian::little, "texels are read as RGBA words");

constexpr int64_t kFixedHalf = int64_t(1) << 31;

// Rows stepping at most this many texels a pixel (16) may be walked by adding steps: no row of a
// frame then leaves 64 bits. Steeper ones (a degenerate triangle) take the scalar loop, which
// clamps every pixel's texels.
constexpr int64_t kWalkStep = int64_t(1) << 36;

inline bool walkable(const SpanSetup& s) {
  return s.du >= -kWalkStep && s.du <= kWalkStep && s.dv >= -kWalkStep && s.dv <= kWalkStep;
}

inline uint32_t load32(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

inline void store32(uint8_t* p, uint32_t w) {
  std::memcpy(p, &w, 4);
}

// a × b / 255, rounded.
inline uint32_t mul255(uint32_t a, uint32_t b) {
  uint32_t v = a * b + 128;
  return (v + (v >> 8)) >> 8;
}

// mul255 of the two channels in bits 0..7 and 16..23 at once, with the same rounding.
inline uint32_t mul255x2(uint32_t pair, uint32_t k) {
  uint32_t v = pair * k + 0x00800080u;
  return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Two texels mixed, two channels per multiply (weight 0..255 of b, in 256ths).
inline uint32_t lerpTexel(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t iw = 256 - w;
  uint32_t rb = (((a & 0xFF00FFu) * iw + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  uint32_t ga = ((((a >> 8) & 0xFF00FFu) * iw + ((b >> 8) & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  return rb | (ga << 8);
}

// The four texels around a smoothed sample and the weights between them.
struct Taps {
  uint32_t t00, t01, t10, t11, wx, wy;
};

inline Taps taps(const SpanSetup& s, int64_t u, int64_t v) {
  int64_t fu = std::clamp(u - kFixedHalf, s.uLo, s.uHi);
  int64_t fv = std::clamp(v - kFixedHalf, s.vLo, s.vHi);
  int ix = int(fu >> 32), iy = int(fv >> 32);
  Taps t;
  t.wx = uint32_t(fu >> 24) & 255u;
  t.wy = uint32_t(fv >> 24) & 255u;
  int bx = std::min(ix + 1, s.tw - 1), by = std::min(iy + 1, s.th - 1);
  ix = std::min(ix, s.tw - 1);
  iy = std::min(iy, s.th - 1);
  const size_t stride = size_t(s.tw) * 4;
  const uint8_t* row0 = s.texels + size_t(iy) * stride;
  const uint8_t* row1 = s.texels + size_t(by) * stride;
  t.t00 = load32(row0 + size_t(ix) * 4);
  t.t01 = load32(row0 + size_t(bx) * 4);
  t.t10 = load32(row1 + size_t(ix) * 4);
  t.t11 = load32(row1 + size_t(bx) * 4);
  return t;
}

// Whether a sample mixes only fully transparent texels (so it is transparent too).
inline bool clear(const Taps& t) {
  return ((t.t00 | t.t01 | t.t10 | t.t11) >> 24) == 0;
}

inline uint32_t mix(const Taps& t) {
  if ((t.wx | t.wy) == 0) return t.t00;  // on a texel centre
  return lerpTexel(lerpTexel(t.t00, t.t01, t.wx), lerpTexel(t.t10, t.t11, t.wx), t.wy);
}

enum class Sample { None, Nearest, Linear };

template <Sample S, bool Tint, bool Additive, bool Gradient>
void scalarSpan(const SpanSetup& s, uint8_t* dst, int x0, int x1, float cy, int64_t u, int64_t v) {
  if constexpr (S == Sample::Nearest && !Tint && !Additive && !Gradient) {
    // An opaque texture along one texel row, all inside it: its texels are the pixels.
    int64_t iy = v >> 32, first = u >> 32, last = (u + int64_t(x1 - x0) * s.du) >> 32;
    if (s.opaque && s.dv == 0 && walkable(s) && iy >= 0 && iy < s.th &&
        std::min(first, last) >= 0 && std::max(first, last) < s.tw) {
      const uint8_t* row = s.texels + size_t(iy) * size_t(s.tw) * 4;
      if (s.du == int64_t(1) << 32) {
        std::memcpy(dst, row + size_t(first) * 4, size_t(x1 - x0 + 1) * 4);
      } else {
        for (int x = x0; x <= x1; ++x, dst += 4, u += s.du)
          std::memcpy(dst, row + size_t(u >> 32) * 4, 4);
      }
      return;
    }
  }
  for (int x = x0; x <= x1; ++x, dst += 4, u += s.du, v += s.dv) {
    uint32_t r = s.r, g = s.g, b = s.b, a = s.a;
    if constexpr (Gradient) {
      float px = float(x) + 0.5f;
      r = uint32_t(std::clamp(s.cb[0] + s.cdx[0] * px + s.cdy[0] * cy, 0.0f, 255.0f));
      g = uint32_t(std::clamp(s.cb[1] + s.cdx[1] * px + s.cdy[1] * cy, 0.0f, 255.0f));
      b = uint32_t(std::clamp(s.cb[2] + s.cdx[2] * px + s.cdy[2] * cy, 0.0f, 255.0f));
      a = uint32_t(std::clamp(s.cb[3] + s.cdx[3] * px + s.cdy[3] * cy, 0.0f, 255.0f));
    }
    if constexpr (S != Sample::None) {
      uint32_t t;
      if constexpr (S == Sample::Nearest) {
        size_t ix = size_t(std::clamp<int64_t>(u >> 32, 0, s.tw - 1));
        size_t iy = size_t(std::clamp<int64_t>(v >> 32, 0, s.th - 1));
        t = load32(s.texels + (iy * size_t(s.tw) + ix) * 4);
      } else {
        Taps tp = taps(s, u, v);
        if (clear(tp)) continue;
        t = mix(tp);
      }
      uint32_t ta = t >> 24;
      if (ta == 0) continue;
      if constexpr (Tint || Gradient) {
        r = mul255(r, t & 255u), g = mul255(g, (t >> 8) & 255u), b = mul255(b, (t >> 16) & 255u);
        a = mul255(a, ta);
      } else {  // × 255 / 255 changes nothing
        r = t & 255u, g = (t >> 8) & 255u, b = (t >> 16) & 255u, a = ta;
      }
    }
    if (a == 0) continue;
    if constexpr (Additive) {
      uint32_t d = load32(dst);
      uint32_t rb = (d & 0xFF00FFu) + mul255x2(r | b << 16, a);
      rb = (rb | (((rb & 0x01000100u) >> 8) * 0xFFu)) & 0xFF00FFu;  // saturate
      uint32_t gg = std::min<uint32_t>(255, ((d >> 8) & 255u) + mul255(g, a));
      store32(dst, rb | gg << 8 | (d & 0xFF000000u));
    } else if (a == 255) {
      store32(dst, r | g << 8 | b << 16 | 0xFF000000u);
    } else {
      uint32_t d = load32(dst), ia = 255 - a;
      uint32_t rb = mul255x2(r | b << 16, a) + mul255x2(d & 0xFF00FFu, ia);
      uint32_t ga = (mul255(g, a) | a << 16) + mul255x2((d >> 8) & 0xFF00FFu, ia);
      store32(dst, rb | ga << 8);
    }
  }
}

template <Sample S>
SpanFn scalarFor(bool tint, bool additive, bool gradient) {
  if (gradient)
    return additive ? scalarSpan<S, false, true, true> : scalarSpan<S, false, false, true>;
  if (tint) return additive ? scalarSpan<S, true, true, false> : scalarSpan<S, true, false, false>;
  return additive ? scalarSpan<S, false, true, false> : scalarSpan<S, false, false, false>;
}

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__wasm_simd128__))

// Two pixels already white: adding light leaves them as they are (their alpha is kept).
inline bool whiteTwo(const uint8_t* dst) {
  uint64_t d;
  std::memcpy(&d, dst, 8);
  return (d & 0x00FFFFFF00FFFFFFull) == 0x00FFFFFF00FFFFFFull;
}

// Sixteen-bit lanes: two pixels, r g b a each. The same rounding as the scalar loop, lane by
// lane (no product or sum leaves 16 bits): its (v + (v >> 8)) >> 8 of v = x × y + 128 equals
// v × 257 >> 16 for every v below 2^16.
inline __m128i mul255v(__m128i x, __m128i y) {
  __m128i v = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(v, _mm_set1_epi16(257));
}

inline __m128i lerpv(__m128i a, __m128i b, __m128i w) {
  __m128i iw = _mm_sub_epi16(_mm_set1_epi16(256), w);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, iw), _mm_mullo_epi16(b, w)), 8);
}

// Two words widened to lanes 0..3 and 4..7.
inline __m128i widen2(uint32_t p, uint32_t q) {
  __m128i x = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p)), _mm_cvtsi32_si128(int(q)));
  return _mm_unpacklo_epi8(x, _mm_setzero_si128());
}

// p in lanes 0..3, q in lanes 4..7.
inline __m128i splat2(uint32_t p, uint32_t q) {
  __m128i x = _mm_shufflelo_epi16(_mm_cvtsi32_si128(int(p | q << 16)), _MM_SHUFFLE(1, 1, 0, 0));
  return _mm_unpacklo_epi32(x, x);
}

inline __m128i mixv(const Taps& p, const Taps& q) {
  if ((p.wx | p.wy | q.wx | q.wy) == 0) return widen2(p.t00, q.t00);
  __m128i wx = splat2(p.wx, q.wx), wy = splat2(p.wy, q.wy);
  __m128i top = lerpv(widen2(p.t00, q.t00), widen2(p.t01, q.t01), wx);
  __m128i bottom = lerpv(widen2(p.t10, q.t10), widen2(p.t11, q.t11), wx);
  return lerpv(top, bottom, wy);
}

// Two samples in 16-bit lanes over the two pixels at `dst`: tinted if asked, then their light
// added, or blended by their opacity (the pixel's alpha lane takes the sample's alpha over what is
// left).
template <bool Tint, bool Additive>
inline __m128i overTwo(__m128i t, __m128i tint, const uint8_t* dst) {
  const __m128i alpha = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  if constexpr (Tint) t = mul255v(t, tint);
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, 0xFF), 0xFF);
  uint64_t dw;
  std::memcpy(&dw, dst, 8);
  const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(dw)), _mm_setzero_si128());
  if constexpr (Additive) {
    return _mm_add_epi16(d, _mm_andnot_si128(alpha, mul255v(t, a)));
  } else {
    const __m128i src =
        _mm_or_si128(_mm_andnot_si128(alpha, mul255v(t, a)), _mm_and_si128(alpha, t));
    return _mm_add_epi16(src, mul255v(d, _mm_sub_epi16(_mm_set1_epi16(255), a)));
  }
}

// 16-bit lanes back into the two pixels at `dst`, saturated.
inline void storeTwo(uint8_t* dst, __m128i v) {
  const uint64_t dw = uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(v, v)));
  std::memcpy(dst, &dw, 8);
}

// Smoothed rows with a flat colour, two pixels per step. A sample of alpha 0 leaves its pixel as
// it was, as in the scalar loop, so no pixel needs a branch of its own.
template <bool Tint, bool Additive>
void linearSpanAny(const SpanSetup& s, uint8_t* dst, int x0, int x1, float cy, int64_t u,
                   int64_t v) {
  const __m128i tint = _mm_set_epi16(short(s.a), short(s.b), short(s.g), short(s.r), short(s.a),
                                     short(s.b), short(s.g), short(s.r));
  int x = x0;
  for (; x < x1; x += 2, dst += 8) {
    if (Additive && whiteTwo(dst)) {
      u += 2 * s.du;
      v += 2 * s.dv;
      continue;
    }
    Taps p = taps(s, u, v);
    Taps q = taps(s, u + s.du, v + s.dv);
    u += 2 * s.du;
    v += 2 * s.dv;
    if (clear(p) && clear(q)) continue;
    __m128i t = mixv(p, q);
    storeTwo(dst, overTwo<Tint, Additive>(t, tint, dst));
  }
  if (x == x1) scalarSpan<Sample::Linear, Tint, Additive, false>(s, dst, x, x, cy, u, v);
}

// Rows of one flat colour over what is there (translucent, or additive), four pixels per step.
template <bool Additive>
void flatSpan(const SpanSetup& s, uint8_t* dst, int x0, int x1, float cy, int64_t u, int64_t v) {
  if (s.a == 0) return;
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i colour = _mm_set_epi16(short(s.a), short(s.b), short(s.g), short(s.r), short(s.a),
                                       short(s.b), short(s.g), short(s.r));
  const __m128i a = _mm_set1_epi16(short(s.a));
  const __m128i ia = _mm_set1_epi16(short(255 - s.a));
  // What the colour adds, the same for every pixel: rgb × a / 255 and, blending, a itself.
  const __m128i premul = _mm_andnot_si128(alpha, mul255v(colour, a));
  const __m128i src = Additive ? premul : _mm_or_si128(premul, _mm_and_si128(alpha, colour));
  auto blend = [&](__m128i d) {
    return Additive ? _mm_add_epi16(d, src) : _mm_add_epi16(src, mul255v(d, ia));
  };
  int x = x0;
  for (; x + 3 <= x1; x += 4, dst += 16) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i lo = blend(_mm_unpacklo_epi8(d, zero)), hi = blend(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
  }
  if (x <= x1) scalarSpan<Sample::None, true, Additive, false>(s, dst, x, x1, cy, u, v);
}

// Crisp rows along one texel row, two pixels per step, blended as the smoothed rows are. Rows that
// would read outside the texture (and so clamp) take the scalar loop.
// Wide: four pixels a step (AVX2 kernel) instead of two.
template <bool Tint, bool Additive, bool Wide = false>
void nearestSpan(const SpanSetup& s, uint8_t* dst, int x0, int x1, float cy, int64_t u, int64_t v) {
  const int64_t iy = v >> 32, first = u >> 32, last = (u + int64_t(x1 - x0) * s.du) >> 32;
  if (s.dv != 0 || !walkable(s) || iy < 0 || iy >= s.th || std::min(first, last) < 0 ||
      std::max(first, last) >= s.tw)
    return scalarSpan<Sample::Nearest, Tint, Additive, false>(s, dst, x0, x1, cy, u, v);
  const uint8_t* row = s.texels + size_t(iy) * size_t(s.tw) * 4;
  if (!Tint && !Additive && s.opaque) {
    return scalarSpan<Sample::Nearest, false, false, false>(s, dst, x0, x1, cy, u, v);  // copies
  }
  if constexpr (Wide) return wide::nearestRow<Tint, Additive>(s, dst, x1 - x0 + 1, u, row);
  const __m128i tint = _mm_set_epi16(short(s.a), short(s.b), short(s.g), short(s.r), short(s.a),
                                     short(s.b), short(s.g), short(s.r));
  int x = x0;
  for (; x < x1; x += 2, dst += 8) {
    if (Additive && whiteTwo(dst)) {
      u += 2 * s.du;
      continue;
    }
    const uint32_t p = load32(row + size_t(u >> 32) * 4);
    const uint32_t q = load32(row + size_t((u + s.du) >> 32) * 4);
    u += 2 * s.du;
    if (((p | q) >> 24) == 0) continue;
    __m128i t = widen2(p, q);
    storeTwo(dst, overTwo<Tint, Additive>(t, tint, dst));
  }
  if (x == x1) scalarSpan<Sample::Nearest, Tint, Additive, false>(s, dst, x, x, cy, u, v);
}

// Smoothed rows along one texel row (no step in v): the row's two texel rows and their weight are
// found once, and only u moves. Samples that land on texel centres at a scale of one (a sprite
// drawn unscaled) are the texels themselves, so that part of the row takes the nearest loop.
template <bool Tint, bool Additive, bool Wide = false>
void linearSpan(const SpanSetup& s, uint8_t* dst, int x0, int x1, float cy, int64_t u, int64_t v) {
  if (s.dv != 0) return linearSpanAny<Tint, Additive>(s, dst, x0, x1, cy, u, v);
  constexpr int64_t one = int64_t(1) << 32;
  const int64_t fv = std::clamp(v - kFixedHalf, s.vLo, s.vHi);
  if (s.du == one && ((u - kFixedHalf) & (one - 1)) == 0 && (fv & (one - 1)) == 0 &&
      fv == v - kFixedHalf) {
    // Pixels whose sample needs no clamping sit exactly on texels: [first, last] of the row.
    const int64_t lo = std::max<int64_t>(0, (s.uLo - (u - kFixedHalf) + one - 1) >> 32);
    const int64_t hi = std::min<int64_t>(x1 - x0, (s.uHi - (u - kFixedHalf)) >> 32);
    if (lo <= hi) {
      const int first = x0 + int(lo), last = x0 + int(hi);
      if (first > x0) linearSpanAny<Tint, Additive>(s, dst, x0, first - 1, cy, u, v);
      nearestSpan<Tint, Additive, Wide>(s, dst + size_t(lo) * 4, first, last, cy, u + lo * one, v);
      if (last < x1)
        linearSpanAny<Tint, Additive>(s, dst + size_t(hi + 1) * 4, last + 1, x1, cy,
                                      u + (hi + 1) * one, v);
      return;
    }
  }
  const __m128i tint = _mm_set_epi16(short(s.a), short(s.b), short(s.g), short(s.r), short(s.a),
                                     short(s.b), short(s.g), short(s.r));
  const uint32_t wy = uint32_t(fv >> 24) & 255u;
  const int iy = std::min(int(fv >> 32), s.th - 1), by = std::min(int(fv >> 32) + 1, s.th - 1);
  const size_t stride = size_t(s.tw) * 4;
  const uint8_t* row0 = s.texels + size_t(iy) * stride;
  const uint8_t* row1 = s.texels + size_t(by) * stride;
  const bool opaqueCopy = s.opaque && !Tint && !Additive;
  auto tap = [&](int64_t uu) {
    const int64_t fu = std::clamp(uu - kFixedHalf, s.uLo, s.uHi);
    const int ix = std::min(int(fu >> 32), s.tw - 1), bx = std::min(int(fu >> 32) + 1, s.tw - 1);
    Taps t;
    t.wx = uint32_t(fu >> 24) & 255u;
    t.wy = wy;
    t.t00 = load32(row0 + size_t(ix) * 4);
    t.t01 = load32(row0 + size_t(bx) * 4);
    t.t10 = load32(row1 + size_t(ix) * 4);
    t.t11 = load32(row1 + size_t(bx) * 4);
    return t;
  };
  int x = x0;
  for (; x < x1; x += 2, dst += 8) {
    if (Additive && whiteTwo(dst)) {
      u += 2 * s.du;
      continue;
    }
    Taps p = tap(u);
    Taps q = tap(u + s.du);
    u += 2 * s.du;
    if (clear(p) && clear(q)) continue;
    __m128i t = mixv(p, q);
    // An opaque untinted sample covers the pixel (alpha 255 everywhere): it is the pixel.
    storeTwo(dst, opaqueCopy ? t : overTwo<Tint, Additive>(t, tint, dst));
  }
  if (x == x1) scalarSpan<Sample::Linear, Tint, Additive, false>(s, dst, x, x, cy, u, v);
}

// a / b rounded down and up, for b > 0.
inline int64_t floorDiv(int64_t a, int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

inline int64_t ceilDiv(int64_t a, int64_t b) {
  return -floorDiv(-a, b);
}

// Narrows [first, last] to the pixels k with lo <= f + k × d <= hi.
inline void keepInside(int64_t f, int64_t d, int64_t lo, int64_t hi, int64_t& first,
                       int64_t& last) {
  if (d == 0) {
    if (f < lo || f > hi) last = first - 1;
  } else if (d > 0) {
    first = std::max(first, ceilDiv(lo - f, d));
    last = std::min(last, floorDiv(hi - f, d));
  } else {
    first = std::max(first, ceilDiv(f - hi, -d));
    last = std::min(last, floorDiv(f - lo, -d));
  }
}

// Smoothed rows four pixels at a time (AVX2 kernels): the pixels whose four texels need no
// clamping go to the kernel, the row's ends (where smoothing clamps at the texture rectangle) to
// the two-pixel loop. Unscaled rows on texel centres copy, as in the two-pixel loop.
template <bool Tint, bool Additive>
void linearSpanWide(const SpanSetup& s, uint8_t* dst, int x0, int x1, float cy, int64_t u,
                    int64_t v) {
  constexpr int64_t one = int64_t(1) << 32;
  if (!walkable(s))
    return scalarSpan<Sample::Linear, Tint, Additive, false>(s, dst, x0, x1, cy, u, v);
  const int64_t fu = u - kFixedHalf, fv = v - kFixedHalf;
  if (s.dv == 0 && s.du == one && ((fu | fv) & (one - 1)) == 0 && fv >= s.vLo && fv <= s.vHi)
    return linearSpan<Tint, Additive, true>(s, dst, x0, x1, cy, u, v);
  const int n = x1 - x0 + 1;
  // Unclamped, and the right (lower) neighbour inside the texture.
  const int64_t uMax = std::min(s.uHi, (int64_t(s.tw) - 1) * one - 1);
  const int64_t vMax = std::min(s.vHi, (int64_t(s.th) - 1) * one - 1);
  auto inside = [&](int k) {
    const int64_t pu = fu + k * s.du;
    if (pu < s.uLo || pu > uMax) return false;
    if (s.dv == 0) return true;
    const int64_t pv = fv + k * s.dv;
    return pv >= s.vLo && pv <= vMax;
  };
  // u and v move steadily along the row, so the pixels inside are one run: most often the whole
  // row, else solved for.
  int lo = 0, hi = n - 1;
  if (!inside(0) || !inside(n - 1)) {
    int64_t first = 0, last = n - 1;
    keepInside(fu, s.du, s.uLo, uMax, first, last);
    if (s.dv != 0) keepInside(fv, s.dv, s.vLo, vMax, first, last);
    if (first > last) return linearSpanAny<Tint, Additive>(s, dst, x0, x1, cy, u, v);
    lo = int(first), hi = int(last);
  }
  if (lo > 0) linearSpanAny<Tint, Additive>(s, dst, x0, x0 + lo - 1, cy, u, v);
  uint8_t* run = dst + size_t(lo) * 4;
  const int64_t ru = fu + lo * s.du;
  if (s.dv == 0) {
    const int64_t cv = std::clamp(fv, s.vLo, s.vHi);
    const uint32_t wy = uint32_t(cv >> 24) & 255u;
    const int iy = std::min(int(cv >> 32), s.th - 1), by = std::min(int(cv >> 32) + 1, s.th - 1);
    const size_t stride = size_t(s.tw) * 4;
    wide::alongRow<Tint, Additive>(s, run, hi - lo + 1, ru, s.texels + size_t(iy) * stride,
                                   s.texels + size_t(by) * stride, wy);
  } else {
    wide::anyRow<Tint, Additive>(s, run, hi - lo + 1, ru, fv + lo * s.dv);
  }
  if (hi < n - 1)
    linearSpanAny<Tint, Additive>(s, dst + size_t(hi + 1) * 4, x0 + hi + 1, x1, cy,
                                  u + (hi + 1) * s.du, v + (hi + 1) * s.dv);
}

#endif

}  // namespace

SpanIsa bestSpanIsa() {
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__wasm_simd128__))
  return wide::available() ? SpanIsa::Avx2 : SpanIsa::Sse2;
#else
  return SpanIsa::Scalar;
#endif
}

SpanFn pickScalarSpan(bool textured, bool smooth, bool tint, bool additive, bool gradient) {
  if (!textured) return scalarFor<Sample::None>(tint, additive, gradient);
  return smooth ? scalarFor<Sample::Linear>(tint, additive, gradient)
                : scalarFor<Sample::Nearest>(tint, additive, gradient);
}

SpanFn pickSpan(bool textured, bool smooth, bool tint, bool additive, bool gradient, SpanIsa isa) {
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__wasm_simd128__))
  if (isa == SpanIsa::Avx2 && !wide::available()) isa = SpanIsa::Sse2;
  if (isa == SpanIsa::Avx2 && textured && smooth && !gradient) {
    if (tint) return additive ? linearSpanWide<true, true> : linearSpanWide<true, false>;
    return additive ? linearSpanWide<false, true> : linearSpanWide<false, false>;
  }
  if (isa == SpanIsa::Avx2 && textured && !gradient) {
    if (tint) return additive ? nearestSpan<true, true, true> : nearestSpan<true, false, true>;
    return additive ? nearestSpan<false, true, true> : nearestSpan<false, false, true>;
  }
  if (isa != SpanIsa::Scalar) {
    if (textured && smooth && !gradient) {
      if (tint) return additive ? linearSpan<true, true> : linearSpan<true, false>;
      return additive ? linearSpan<false, true> : linearSpan<false, false>;
    }
    if (!textured && !gradient) return additive ? flatSpan<true> : flatSpan<false>;
    if (textured && !gradient) {
      if (tint) return additive ? nearestSpan<true, true> : nearestSpan<true, false>;
      return additive ? nearestSpan<false, true> : nearestSpan<false, false>;
    }
  }
#else
  (void)isa;
#endif
  return pickScalarSpan(textured, smooth, tint, additive, gradient);
}

}  // namespace ox
