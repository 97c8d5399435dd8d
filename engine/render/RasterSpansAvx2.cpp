// Smoothed and crisp rows four pixels at a time in AVX2 (compiled for it function by function, so
// the rest of the program runs on any x86-64). Each smoothed pixel's two texel pairs come in one
// 64-bit load each; mixing, tint and blending are the scalar loop's arithmetic in 16-bit lanes.
#include <cstddef>
#include <cstring>

#include "engine/render/RasterWide.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORCH_RASTER_AVX2 1
#include <immintrin.h>
#endif

namespace ox::wide {

#ifdef ORCH_RASTER_AVX2

bool available() {
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return has;
}

namespace {

#define ORCH_AVX2 __attribute__((target("avx2")))

inline uint32_t load32(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

inline uint64_t load64(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// a × b / 255 rounded, lane by lane: the scalar loop's (v + (v >> 8)) >> 8 of v = a × b + 128
// equals v × 257 >> 16 for every v below 2^16, one multiply for two shifts and an add.
ORCH_AVX2 inline __m256i mul255v(__m256i x, __m256i y) {
  const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(v, _mm256_set1_epi16(257));
}

// The scalar loop's two-texel mix, a + (b - a) × w / 256 rounded down, in one signed multiply:
// w7 is the weight × 128 (under 2^15), and the high half of 2(b - a) × 128w is that quotient.
ORCH_AVX2 inline __m256i lerpv(__m256i a, __m256i b, __m256i w7) {
  const __m256i d = _mm256_sub_epi16(b, a);
  return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_add_epi16(d, d), w7));
}

// The weight in bits 24..31 of four fixed-point coordinates, × 128, each spread over its pixel's
// four lanes.
ORCH_AVX2 inline __m256i weights(int64_t f0, int64_t f1, int64_t f2, int64_t f3) {
  constexpr uint64_t kWeight = 255u << 7;
  const uint64_t w = (uint64_t(f0 >> 17) & kWeight) | (uint64_t(f1 >> 17) & kWeight) << 16 |
                     (uint64_t(f2 >> 17) & kWeight) << 32 | (uint64_t(f3 >> 17) & kWeight) << 48;
  const __m256i spread = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3,  //
                                          4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7);
  return _mm256_shuffle_epi8(_mm256_set1_epi64x(int64_t(w)), spread);
}

// The same from four coordinates not below 0, one a 64-bit lane.
ORCH_AVX2 inline __m256i weightsOf(__m256i f) {
  const __m256i w = _mm256_and_si256(_mm256_srli_epi64(f, 17), _mm256_set1_epi64x(255 << 7));
  const __m256i spread = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9,  //
                                          0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9);
  return _mm256_shuffle_epi8(w, spread);
}

// Four pixels already white: adding light leaves them as they are (their alpha is kept).
ORCH_AVX2 inline bool whiteFour(const uint8_t* dst) {
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(d, alpha), _mm_set1_epi8(-1))) == 0xFFFF;
}

// 16-bit lanes (pixels 0 and 1 in the low half, 2 and 3 in the high) back into four pixels,
// saturated.
ORCH_AVX2 inline void store(uint8_t* dst, __m256i v) {
  const __m256i packed =
      _mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), _MM_SHUFFLE(3, 1, 2, 0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(packed));
}

// Four samples in 16-bit lanes over the pixels at dst: tinted if asked, then their light added,
// or blended by their opacity (the pixel's alpha lane takes the sample's alpha over what is left).
template <bool Tint, bool Additive>
ORCH_AVX2 inline void over(uint8_t* dst, __m256i t, __m256i tint) {
  const __m256i alpha = _mm256_set1_epi64x(int64_t(0xFFFF000000000000ull));
  if constexpr (!Tint && !Additive) {
    // Four opaque samples cover their pixels.
    const __m256i opaque = _mm256_set1_epi64x(int64_t(0x00FF000000000000ull));
    const __m256i full = _mm256_cmpeq_epi16(_mm256_and_si256(t, alpha), opaque);
    if (_mm256_testc_si256(full, alpha)) return store(dst, t);
  }
  if constexpr (Tint) t = mul255v(t, tint);
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(t, 0xFF), 0xFF);
  const __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dst)));
  if constexpr (Additive) {
    store(dst, _mm256_add_epi16(d, _mm256_andnot_si256(alpha, mul255v(t, a))));
  } else {
    const __m256i src =
        _mm256_or_si256(_mm256_andnot_si256(alpha, mul255v(t, a)), _mm256_and_si256(alpha, t));
    store(dst, _mm256_add_epi16(src, mul255v(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
  }
}

// The texel pairs of four pixels (each left texel and its right neighbour in one word, rows `top`
// and `bottom`) mixed as the scalar loop mixes them, tinted, and blended into the pixels at dst.
// Samples of alpha 0 leave their pixels as they were, as in the scalar loop.
template <bool Tint, bool Additive, bool Copy>
ORCH_AVX2 inline void four(uint8_t* dst, __m256i top, __m256i bottom, __m256i wx, __m256i wy,
                           __m256i tint) {
  const __m256i texelAlpha = _mm256_set1_epi32(int(0xFF000000u));
  if (!Copy && _mm256_testz_si256(_mm256_or_si256(top, bottom), texelAlpha)) return;
  const __m256i zero = _mm256_setzero_si256();
  // Lanes: pixels 0 and 1 in the low half, 2 and 3 in the high; left texels apart from right.
  top = _mm256_shuffle_epi32(top, _MM_SHUFFLE(3, 1, 2, 0));
  bottom = _mm256_shuffle_epi32(bottom, _MM_SHUFFLE(3, 1, 2, 0));
  const __m256i h0 = lerpv(_mm256_unpacklo_epi8(top, zero), _mm256_unpackhi_epi8(top, zero), wx);
  const __m256i h1 =
      lerpv(_mm256_unpacklo_epi8(bottom, zero), _mm256_unpackhi_epi8(bottom, zero), wx);
  const __m256i t = lerpv(h0, h1, wy);
  if constexpr (Copy) {
    store(dst, t);  // an opaque untinted sample is the pixel
  } else {
    over<Tint, Additive>(dst, t, tint);
  }
}

ORCH_AVX2 inline __m256i tintOf(const SpanSetup& s) {
  const int64_t c = int64_t(s.r) | int64_t(s.g) << 16 | int64_t(s.b) << 32 | int64_t(s.a) << 48;
  return _mm256_set1_epi64x(c);
}

ORCH_AVX2 inline __m256i pairs(const uint8_t* p0, const uint8_t* p1, const uint8_t* p2,
                               const uint8_t* p3) {
  return _mm256_set_epi64x(int64_t(load64(p3)), int64_t(load64(p2)), int64_t(load64(p1)),
                           int64_t(load64(p0)));
}

// The end of a row that is not four whole pixels: drawn first, into a copy of the row's last
// four pixels (a row shorter than four: of what there is, the spare lanes repeating the last pixel,
// white so that additive rows skip them), and put back once the rest of the row is drawn. Pixels
// drawn both here and by the last whole step come out the same either way: each is drawn from
// what the frame held before the row.
struct Tail {
  alignas(16) uint8_t buf[16];
  uint8_t* dst;  // where buf goes back
  int count;     // pixels in buf
  int first;     // the row's pixel in the first lane
  Tail(uint8_t* row, int n) : count(n < 4 ? n : 4), first(n < 4 ? 0 : n - 4) {
    dst = row + size_t(first) * 4;
    if (n % 4 == 0) return;  // not needed
    if (count == 4) {
      std::memcpy(buf, dst, 16);
    } else {
      std::memset(buf, 255, sizeof buf);
      copy(buf, dst, count);
    }
  }
  void put() const {
    if (count == 4) {
      std::memcpy(dst, buf, 16);
    } else {
      copy(dst, buf, count);
    }
  }
  // The pixel of the row a lane draws.
  int pixel(int lane) const { return first + (lane < count ? lane : count - 1); }
  // Copies of a known size (no library call).
  static void copy(uint8_t* to, const uint8_t* from, int pixels) {
    if (pixels == 3) {
      std::memcpy(to, from, 12);
    } else if (pixels == 2) {
      std::memcpy(to, from, 8);
    } else {
      std::memcpy(to, from, 4);
    }
  }
};

template <bool Tint, bool Additive, bool Copy>
ORCH_AVX2 inline void alongFour(uint8_t* out, const uint8_t* row0, const uint8_t* row1, int64_t f0,
                                int64_t f1, int64_t f2, int64_t f3, __m256i wx, __m256i wy,
                                __m256i tint) {
  if (Additive && whiteFour(out)) return;
  const size_t i0 = size_t(f0 >> 32) * 4, i1 = size_t(f1 >> 32) * 4;
  const size_t i2 = size_t(f2 >> 32) * 4, i3 = size_t(f3 >> 32) * 4;
  four<Tint, Additive, Copy>(out, pairs(row0 + i0, row0 + i1, row0 + i2, row0 + i3),
                             pairs(row1 + i0, row1 + i1, row1 + i2, row1 + i3), wx, wy, tint);
}

template <bool Tint, bool Additive, bool Copy>
ORCH_AVX2 void alongRowLoop(const SpanSetup& s, uint8_t* dst, int n, int64_t fu,
                            const uint8_t* row0, const uint8_t* row1, uint32_t wy) {
  const __m256i tint = tintOf(s), wyv = _mm256_set1_epi16(short(wy << 7));
  const int64_t du = s.du;
  // The four pixels' coordinates, a 64-bit lane each, for their weights.
  __m256i lanes = _mm256_set_epi64x(fu + 3 * du, fu + 2 * du, fu + du, fu);
  const __m256i step = _mm256_set1_epi64x(4 * du);
  Tail t(dst, n);
  if (n % 4) {
    const int64_t f0 = fu + t.pixel(0) * du, f1 = fu + t.pixel(1) * du;
    const int64_t f2 = fu + t.pixel(2) * du, f3 = fu + t.pixel(3) * du;
    alongFour<Tint, Additive, Copy>(t.buf, row0, row1, f0, f1, f2, f3, weights(f0, f1, f2, f3), wyv,
                                    tint);
  }
  for (int k = 0; k + 4 <= n;
       k += 4, dst += 16, fu += 4 * du, lanes = _mm256_add_epi64(lanes, step))
    alongFour<Tint, Additive, Copy>(dst, row0, row1, fu, fu + du, fu + 2 * du, fu + 3 * du,
                                    weightsOf(lanes), wyv, tint);
  if (n % 4) t.put();
}

template <bool Tint, bool Additive>
ORCH_AVX2 inline void anyFour(uint8_t* out, const SpanSetup& s, const int64_t (&u)[4],
                              const int64_t (&v)[4], __m256i wx, __m256i wy, __m256i tint) {
  if (Additive && whiteFour(out)) return;
  const size_t stride = size_t(s.tw) * 4;
  const uint8_t* p0 = s.texels + size_t(v[0] >> 32) * stride + size_t(u[0] >> 32) * 4;
  const uint8_t* p1 = s.texels + size_t(v[1] >> 32) * stride + size_t(u[1] >> 32) * 4;
  const uint8_t* p2 = s.texels + size_t(v[2] >> 32) * stride + size_t(u[2] >> 32) * 4;
  const uint8_t* p3 = s.texels + size_t(v[3] >> 32) * stride + size_t(u[3] >> 32) * 4;
  four<Tint, Additive, false>(out, pairs(p0, p1, p2, p3),
                              pairs(p0 + stride, p1 + stride, p2 + stride, p3 + stride), wx, wy,
                              tint);
}

template <bool Tint, bool Additive>
ORCH_AVX2 void anyRowLoop(const SpanSetup& s, uint8_t* dst, int n, int64_t fu, int64_t fv) {
  const __m256i tint = tintOf(s);
  const int64_t du = s.du, dv = s.dv;
  __m256i ul = _mm256_set_epi64x(fu + 3 * du, fu + 2 * du, fu + du, fu);
  __m256i vl = _mm256_set_epi64x(fv + 3 * dv, fv + 2 * dv, fv + dv, fv);
  const __m256i ustep = _mm256_set1_epi64x(4 * du), vstep = _mm256_set1_epi64x(4 * dv);
  Tail t(dst, n);
  if (n % 4) {
    int64_t u[4], v[4];
    for (int j = 0; j < 4; ++j) u[j] = fu + t.pixel(j) * du, v[j] = fv + t.pixel(j) * dv;
    anyFour<Tint, Additive>(t.buf, s, u, v, weights(u[0], u[1], u[2], u[3]),
                            weights(v[0], v[1], v[2], v[3]), tint);
  }
  for (int k = 0; k + 4 <= n; k += 4, dst += 16, fu += 4 * du, fv += 4 * dv,
           ul = _mm256_add_epi64(ul, ustep), vl = _mm256_add_epi64(vl, vstep)) {
    const int64_t u[4] = {fu, fu + du, fu + 2 * du, fu + 3 * du};
    const int64_t v[4] = {fv, fv + dv, fv + 2 * dv, fv + 3 * dv};
    anyFour<Tint, Additive>(dst, s, u, v, weightsOf(ul), weightsOf(vl), tint);
  }
  if (n % 4) t.put();
}

// Four texels, each its pixel's sample.
template <bool Tint, bool Additive>
ORCH_AVX2 inline void nearestTexels(uint8_t* out, __m128i t, __m256i tint) {
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  if (_mm_testz_si128(t, alpha)) return;                  // all clear
  if (!Tint && !Additive && _mm_testc_si128(t, alpha)) {  // all opaque: the texels are the pixels
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), t);
    return;
  }
  over<Tint, Additive>(out, _mm256_cvtepu8_epi16(t), tint);
}

template <bool Tint, bool Additive>
ORCH_AVX2 inline void nearestFour(uint8_t* out, const uint8_t* row, int64_t u0, int64_t u1,
                                  int64_t u2, int64_t u3, __m256i tint) {
  if (Additive && whiteFour(out)) return;
  auto at = [row](int64_t u) { return int(load32(row + size_t(u >> 32) * 4)); };
  nearestTexels<Tint, Additive>(out, _mm_setr_epi32(at(u0), at(u1), at(u2), at(u3)), tint);
}

template <bool Tint, bool Additive>
ORCH_AVX2 void nearestRowLoop(const SpanSetup& s, uint8_t* dst, int n, int64_t u,
                              const uint8_t* row) {
  const __m256i tint = tintOf(s);
  const int64_t du = s.du;
  Tail t(dst, n);
  if (n % 4)
    nearestFour<Tint, Additive>(t.buf, row, u + t.pixel(0) * du, u + t.pixel(1) * du,
                                u + t.pixel(2) * du, u + t.pixel(3) * du, tint);
  int k = 0;
  if (du == int64_t(1) << 32) {  // unscaled: the texels are in a run
    const uint8_t* at = row + size_t(u >> 32) * 4;
    for (; k + 4 <= n; k += 4, dst += 16, at += 16, u += 4 * du) {
      if (Additive && whiteFour(dst)) continue;
      nearestTexels<Tint, Additive>(dst, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                                    tint);
    }
  }
  for (; k + 4 <= n; k += 4, dst += 16, u += 4 * du)
    nearestFour<Tint, Additive>(dst, row, u, u + du, u + 2 * du, u + 3 * du, tint);
  if (n % 4) t.put();
}

}  // namespace

template <bool Tint, bool Additive>
void alongRow(const SpanSetup& s, uint8_t* dst, int n, int64_t fu, const uint8_t* row0,
              const uint8_t* row1, uint32_t wy) {
  if (!Tint && !Additive && s.opaque)
    alongRowLoop<false, false, true>(s, dst, n, fu, row0, row1, wy);
  else
    alongRowLoop<Tint, Additive, false>(s, dst, n, fu, row0, row1, wy);
}

template <bool Tint, bool Additive>
void anyRow(const SpanSetup& s, uint8_t* dst, int n, int64_t fu, int64_t fv) {
  anyRowLoop<Tint, Additive>(s, dst, n, fu, fv);
}

template <bool Tint, bool Additive>
void nearestRow(const SpanSetup& s, uint8_t* dst, int n, int64_t u, const uint8_t* row) {
  nearestRowLoop<Tint, Additive>(s, dst, n, u, row);
}

#else

bool available() {
  return false;
}

template <bool Tint, bool Additive>
void alongRow(const SpanSetup&, uint8_t*, int, int64_t, const uint8_t*, const uint8_t*, uint32_t) {}

template <bool Tint, bool Additive>
void anyRow(const SpanSetup&, uint8_t*, int, int64_t, int64_t) {}

template <bool Tint, bool Additive>
void nearestRow(const SpanSetup&, uint8_t*, int, int64_t, const uint8_t*) {}

#endif

template void alongRow<false, false>(const SpanSetup&, uint8_t*, int, int64_t, const uint8_t*,
                                     const uint8_t*, uint32_t);
template void alongRow<false, true>(const SpanSetup&, uint8_t*, int, int64_t, const uint8_t*,
                                    const uint8_t*, uint32_t);
template void alongRow<true, false>(const SpanSetup&, uint8_t*, int, int64_t, const uint8_t*,
                                    const uint8_t*, uint32_t);
template void alongRow<true, true>(const SpanSetup&, uint8_t*, int, int64_t, const uint8_t*,
                                   const uint8_t*, uint32_t);
template void anyRow<false, false>(const SpanSetup&, uint8_t*, int, int64_t, int64_t);
template void anyRow<false, true>(const SpanSetup&, uint8_t*, int, int64_t, int64_t);
template void anyRow<true, false>(const SpanSetup&, uint8_t*, int, int64_t, int64_t);
template void anyRow<true, true>(const SpanSetup&, uint8_t*, int, int64_t, int64_t);
template void nearestRow<false, false>(const SpanSetup&, uint8_t*, int, int64_t, const uint8_t*);
template void nearestRow<false, true>(const SpanSetup&, uint8_t*, int, int64_t, const uint8_t*);
template void nearestRow<true, false>(const SpanSetup&, uint8_t*, int, int64_t, const uint8_t*);
template void nearestRow<true, true>(const SpanSetup&, uint8_t*, int, int64_t, const uint8_t*);

}  // namespace ox::wide
