// Four-pixel kernels of the smoothed and crisp rows, built for AVX2 and chosen at run time where
// the processor has it (RasterSpans.cpp does the choosing and the rows' edges). A kernel draws only
// pixels whose four texels need no clamping: every texel it reads is inside the texture, and the
// arithmetic is the scalar loop's, lane by lane.
#pragma once

#include <cstdint>

#include "engine/render/RasterSpans.h"

namespace ox::wide {

// Whether the kernels were built into this program and the processor runs them.
bool available();

// n pixels along one texel row: the row's two texel rows and their weight wy are given, fu is the
// first pixel's u less half a texel (the left texel's corner), stepping s.du.
template <bool Tint, bool Additive>
void alongRow(const SpanSetup& s, uint8_t* dst, int n, int64_t fu, const uint8_t* row0,
              const uint8_t* row1, uint32_t wy);

// n pixels of a row stepping both s.du and s.dv; fu, fv as above.
template <bool Tint, bool Additive>
void anyRow(const SpanSetup& s, uint8_t* dst, int n, int64_t fu, int64_t fv);

// n crisp pixels along the texel row `row`, u stepping s.du; every texel read is in the row.
template <bool Tint, bool Additive>
void nearestRow(const SpanSetup& s, uint8_t* dst, int n, int64_t u, const uint8_t* row);

}  // namespace ox::wide
