// The inner loops of the CPU rasterizer: one row of a triangle or quad sampled, tinted and blended
// into the frame, in integer arithmetic (texture coordinates with 32 fractional bits).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ox {

// What every pixel of one primitive's rows needs.
struct SpanSetup {
  const uint8_t* texels = nullptr;  // RGBA, not premultiplied; null: flat colour
  int tw = 0, th = 0;
  bool opaque = false;                          // every texel has alpha 255
  int64_t du = 0, dv = 0;                       // texel step per pixel to the right
  int64_t uLo = 0, uHi = 0, vLo = 0, vHi = 0;   // where smoothing may read (texel corners)
  uint32_t r = 255, g = 255, b = 255, a = 255;  // flat colour
  float cb[4] = {}, cdx[4] = {}, cdy[4] = {};   // colour planes when it varies (r, g, b, a)
};

// Draws the pixels x0..x1 of a row (`dst` at x0) whose centres lie at height cy; (u, v) are the
// texture coordinates at the first pixel's centre.
using SpanFn = void (*)(const SpanSetup& s, uint8_t* dst, int x0, int x1, float cy, int64_t u,
                        int64_t v);

// The vector instructions a row loop may use: SSE2 two pixels at a time, AVX2 four (where the
// processor has it), or none.
enum class SpanIsa { Scalar, Sse2, Avx2 };

// The widest this program and processor run.
SpanIsa bestSpanIsa();

// The loop for one kind of primitive. tint: the flat colour is not opaque white; gradient: the
// colour varies (planes in SpanSetup); smooth: bilinear sampling, else nearest. Loops of `isa` or
// narrower (every one draws the same pixels).
SpanFn pickSpan(bool textured, bool smooth, bool tint, bool additive, bool gradient,
                SpanIsa isa = bestSpanIsa());

// The same loop without vector instructions: what the vector loops must match bit for bit.
SpanFn pickScalarSpan(bool textured, bool smooth, bool tint, bool additive, bool gradient);

}  // namespace ox
