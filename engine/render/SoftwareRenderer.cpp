// Triangle and quad rasterization: spans solved per row from the edge functions (top-left fill
// rule, so primitives sharing an edge never blend twice), affine texture coordinates, nearest or
// bilinear sampling, per-vertex colour, normal and additive blending.
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/media/Texture.h"
#include "engine/render/RasterSpans.h"

namespace ox {

namespace {

// Texture coordinates in texels with 32 fractional bits: exact steps along a row.
constexpr double kFixedOne = 4294967296.0;
// Bounds that keep a row's coordinates inside 64 bits, far outside any texture.
constexpr double kCoordLimit = 1e8, kStepLimit = 1e6;

int64_t toFixed(float f, double limit) {
  double d = std::clamp(double(f), -limit, limit) * kFixedOne;
  int64_t i = int64_t(d);  // floor without a library call
  return double(i) > d ? i - 1 : i;
}

// Floor and ceiling of frame coordinates, kept to ±2^23 (far outside any frame) so that the
// conversions stay defined and exact.
constexpr float kFrameLimit = 8388608.0f;

inline int floorInt(float f) {
  f = std::clamp(f, -kFrameLimit, kFrameLimit);
  int i = int(f);
  return float(i) > f ? i - 1 : i;
}

inline int ceilInt(float f) {
  f = std::clamp(f, -kFrameLimit, kFrameLimit);
  int i = int(f);
  return float(i) < f ? i + 1 : i;
}

bool sameVertex(const Vertex& a, const Vertex& b) {
  return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.uv.x == b.uv.x && a.uv.y == b.uv.y &&
         a.color == b.color;
}

// Two triangles sharing an edge (t[0..2] and t[3..5]): the quad's corners in order round it,
// starting with the first triangle's vertex off the shared edge.
bool quadCorners(const Vertex* t, const Vertex* corners[4]) {
  int match[3], shared = 0;
  for (int j = 0; j < 3; ++j) {
    match[j] = -1;
    for (int i = 0; i < 3 && match[j] < 0; ++i)
      if (sameVertex(t[3 + j], t[i])) match[j] = i;
    shared += match[j] >= 0;
  }
  if (shared != 2) return false;
  int own = match[0] < 0 ? 0 : match[1] < 0 ? 1 : 2;
  int m1 = match[(own + 1) % 3], m2 = match[(own + 2) % 3];
  if (m1 == m2) return false;
  int off = 3 - m1 - m2;
  corners[0] = &t[off];
  corners[1] = &t[(off + 1) % 3];
  corners[2] = &t[3 + own];
  corners[3] = &t[(off + 2) % 3];
  return true;
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(size_t(width_) * size_t(height_) * 4),
      target_(pixels_.data()),
      cw_(width_),
      ch_(height_) {}

SoftwareRenderer::~SoftwareRenderer() {
  releaseHeld();
}

void SoftwareRenderer::setThreads(int threads) {
  releaseHeld();
  jobs_.clear();
  bands_ = threads > 1 ? std::make_unique<RowBands>(threads) : nullptr;
  bandScratch_.resize(bands_ ? size_t(bands_->bands()) : 0);
}

void SoftwareRenderer::releaseHeld() {
  for (Texture* t : held_) t->release();
  held_.clear();
}

void SoftwareRenderer::beginFrame(Color4B c) {
  releaseHeld();
  jobs_.clear();
  const float sx = std::abs(view_.a), sy = std::abs(view_.d);
  scaled_ = scaleOnce_ && view_.b == 0 && view_.c == 0 && sx > 1 && sy > 1;
  if (scaled_) {
    // Design units land on whole canvas pixels (sprites placed on whole units stay on texel
    // centres); the screen's corner is then `offset` canvas pixels from the canvas's corner.
    const float tx = view_.tx / sx, ty = view_.ty / sy;
    const float ox = tx - std::round(tx), oy = ty - std::round(ty);
    // The rows and columns whose centres fall inside the screen.
    const int cw = std::max(1, ceilInt(float(width_) / sx - ox - 0.5f));
    const int ch = std::max(1, ceilInt(float(height_) / sy - oy - 0.5f));
    if (cw != cw_ || ch != ch_ || canvas_.empty() || sx != scaleX_ || sy != scaleY_ ||
        ox != offsetX_ || oy != offsetY_) {
      cw_ = cw, ch_ = ch, scaleX_ = sx, scaleY_ = sy, offsetX_ = ox, offsetY_ = oy;
      canvas_.assign(size_t(cw_) * size_t(ch_) * 4, 0);
      scaler_.setup(cw_, ch_, width_, height_, sx, sy, -ox, -oy);
    }
    target_ = canvas_.data();
    drawView_ = {view_.a / sx, 0, 0, view_.d / sy, tx - ox, ty - oy};
  } else {
    cw_ = width_, ch_ = height_;
    target_ = pixels_.data();
    drawView_ = view_;
  }
  uint8_t px[4] = {c.r, c.g, c.b, 255};
  uint32_t word;
  std::memcpy(&word, px, 4);
  auto* p = reinterpret_cast<uint32_t*>(target_);
  std::fill(p, p + size_t(cw_) * size_t(ch_), word);
  batches_ = 0;
  currentTriangles_ = 0;
  batchOpen_ = false;
  lastTex_ = nullptr;
  clipper_.clear();
}

void SoftwareRenderer::pushClip(const std::vector<std::vector<Vec2>>& polygons) {
  clipper_.push(polygons);
}

void SoftwareRenderer::popClip() {
  clipper_.pop();
}

void SoftwareRenderer::endFrame() {
  if (bands_) {
    const int n = bands_->bands();
    bands_->run([&](int band) {
      for (const Rows& r : jobs_) drawRows(r, band, n);
    });
    jobs_.clear();
    releaseHeld();
    if (scaled_) {
      bands_->run([&](int band) {
        scaler_.scaleRows(canvas_.data(), pixels_.data(), height_ * band / n,
                          height_ * (band + 1) / n, bandScratch_[size_t(band)]);
      });
    }
  } else if (scaled_) {
    scaler_.scaleRows(canvas_.data(), pixels_.data(), 0, height_, scratch_);
  }
  calls_ = batches_;
  triangles_ = currentTriangles_;
}

Color4B SoftwareRenderer::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void SoftwareRenderer::drawTriangles(Texture* texture, BlendMode blend, const Vertex* v,
                                     size_t count) {
  count -= count % 3;
  if (!count) return;
  if (texture && !texture->hasPixels()) texture = nullptr;
  if (!clipper_.empty()) {
    clipped_.clear();
    clipper_.clip(v, count, clipped_);
    if (clipped_.empty()) return;
    v = clipped_.data();
    count = clipped_.size();
  }
  // Counted as the window batches: one call for a texture's run, whatever its blending (drawn
  // here triangle by triangle in order, each with its own blending).
  if (!batchOpen_ || texture != lastTex_) ++batches_;
  if (bands_ && texture && (held_.empty() || held_.back() != texture)) {
    texture->retain();  // drawn when the frame ends
    held_.push_back(texture);
  }
  batchOpen_ = true;
  lastTex_ = texture;
  currentTriangles_ += count / 3;
  for (size_t i = 0; i + 2 < count;) {
    if (i + 5 < count && rasterizeQuad(v + i, texture, blend)) {
      i += 6;
      continue;
    }
    rasterizeTriangle(v + i, texture, blend);
    i += 3;
  }
}

SoftwareRenderer::Screen SoftwareRenderer::project(Vec2 p) const {
  const Affine& m = drawView_;
  return Screen{m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

float SoftwareRenderer::triangleArea(const Screen* p) {
  return (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
}

void SoftwareRenderer::rasterizeTriangle(const Vertex* t, const Texture* tex, BlendMode blend) {
  Primitive prim;
  for (int i = 0; i < 3; ++i) {
    prim.corner[i] = project(t[i].pos);
    prim.vertex[i] = &t[i];
  }
  float area = triangleArea(prim.corner);
  if (!(std::abs(area) > 1e-8f)) return;
  if (area < 0) {  // one winding for the edge functions
    std::swap(prim.corner[1], prim.corner[2]);
    std::swap(prim.vertex[1], prim.vertex[2]);
  }
  prim.corners = 3;
  fill(prim, tex, blend);
}

bool SoftwareRenderer::rasterizeQuad(const Vertex* t, const Texture* tex, BlendMode blend) {
  const Vertex* q[4];
  if (!quadCorners(t, q)) return false;
  if (!(q[0]->color == q[1]->color && q[0]->color == q[2]->color && q[0]->color == q[3]->color))
    return false;
  Primitive prim;
  // The attributes come from the first triangle, set up as it would be alone.
  for (int i = 0; i < 3; ++i) {
    prim.corner[i] = project(t[i].pos);
    prim.vertex[i] = &t[i];
  }
  float area = triangleArea(prim.corner);
  if (!(area > 1e-8f || area < -1e-8f)) return false;
  if (area < 0) {
    std::swap(prim.corner[1], prim.corner[2]);
    std::swap(prim.vertex[1], prim.vertex[2]);
  }
  Screen c[4];
  for (int i = 0; i < 4; ++i) c[i] = project(q[i]->pos);
  float twice = 0;
  for (int i = 0; i < 4; ++i) twice += c[i].x * c[(i + 1) % 4].y - c[(i + 1) % 4].x * c[i].y;
  if (twice < 0) std::swap(c[1], c[3]);  // the same winding as the triangles'
  for (int i = 0; i < 4; ++i) {          // strictly convex, or drawn as its two triangles
    const Screen &a = c[i], &b = c[(i + 1) % 4], &d = c[(i + 2) % 4];
    if (!((b.x - a.x) * (d.y - b.y) - (d.x - b.x) * (b.y - a.y) > 1e-6f)) return false;
  }
  // The fourth corner's texture coordinates must lie on the first triangle's plane, and both
  // triangles must span the same texture rectangle (where smoothing may read).
  if (tex) {
    auto box = [](const Vertex* a, const Vertex* b, const Vertex* c) {
      return std::array<float, 4>{
          std::min({a->uv.x, b->uv.x, c->uv.x}), std::max({a->uv.x, b->uv.x, c->uv.x}),
          std::min({a->uv.y, b->uv.y, c->uv.y}), std::max({a->uv.y, b->uv.y, c->uv.y})};
    };
    if (box(q[0], q[1], q[3]) != box(q[1], q[2], q[3])) return false;
    Screen s4 = project(q[2]->pos);
    auto predicts = [&](float a0, float a1, float a2, float a3) {
      float dx, dy, base;
      plane(prim, a0, a1, a2, dx, dy, base);
      float got = base + dx * s4.x + dy * s4.y;
      return std::abs(got - a3) <= 1e-3f + 1e-5f * std::abs(a3);
    };
    float tw = float(tex->width()), th = float(tex->height());
    const Vertex* const* v = prim.vertex;
    if (!predicts(v[0]->uv.x * tw, v[1]->uv.x * tw, v[2]->uv.x * tw, q[2]->uv.x * tw) ||
        !predicts(v[0]->uv.y * th, v[1]->uv.y * th, v[2]->uv.y * th, q[2]->uv.y * th))
      return false;
  }
  for (int i = 0; i < 4; ++i) prim.edgeCorner[i] = c[i];
  prim.corners = 4;
  fill(prim, tex, blend);
  return true;
}

bool SoftwareRenderer::isOpaque(const Texture& tex) {
  auto found = opaque_.find(tex.serial());
  if (found != opaque_.end()) return found->second;
  const std::vector<uint8_t>& px = tex.pixels();
  bool opaque = true;
  for (size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
  if (opaque_.size() >= 4096) opaque_.clear();  // textures come and go; keep the map small
  return opaque_[tex.serial()] = opaque;
}

// Attribute planes: value(x, y) = base + dx * x + dy * y (x, y at pixel centres).
void SoftwareRenderer::plane(const Primitive& prim, float a0, float a1, float a2, float& dx,
                             float& dy, float& base) {
  const Screen* p = prim.corner;
  float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y, e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
  float d1 = a1 - a0, d2 = a2 - a0;
  float det = e1x * e2y - e2x * e1y;
  dx = (d1 * e2y - d2 * e1y) / det;
  dy = (d2 * e1x - d1 * e2x) / det;
  base = a0 - dx * p[0].x - dy * p[0].y;
}

void SoftwareRenderer::fill(const Primitive& prim, const Texture* tex, BlendMode blend) {
  Rows& r = bands_ ? jobs_.emplace_back() : rows_;
  if (!setUp(prim, tex, blend, r)) {
    if (bands_) jobs_.pop_back();
    return;
  }
  if (!bands_) drawRows(r, 0, 1);
}

bool SoftwareRenderer::setUp(const Primitive& prim, const Texture* tex, BlendMode blend, Rows& r) {
  const int n = prim.corners;
  const Screen* p = n == 3 ? prim.corner : prim.edgeCorner;
  const Vertex* const* v = prim.vertex;
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (int i = 1; i < n; ++i) {
    minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
    minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
  }
  int y0 = std::max(0, ceilInt(minY - 0.5f)), y1 = std::min(ch_ - 1, floorInt(maxY - 0.5f));
  int xLo = std::max(0, ceilInt(minX - 0.5f)), xHi = std::min(cw_ - 1, floorInt(maxX - 0.5f));
  if (y0 > y1 || xLo > xHi) return false;

  // Edge i runs from p[i] to p[i+1]; inside is w_i(x, y) = A x + B y + C >= 0 (strict on edges
  // that are neither top nor left). Vertical edges bound every row alike: applied once here.
  Edge* e = r.e;
  int edges = 0;
  for (int i = 0; i < n; ++i) {
    const Screen &s = p[i], &t = p[(i + 1) % n];
    Edge ed;
    ed.A = -(t.y - s.y);
    ed.B = (t.x - s.x);
    ed.C = -(ed.A * s.x + ed.B * s.y);
    bool top = t.y == s.y && t.x > s.x, left = t.y < s.y;  // clockwise on screen
    ed.inclusive = top || left;
    if (ed.B == 0 && ed.A != 0) {  // w at x = 0 is C (+ 0 × y) on every row
      float bound = -ed.C / ed.A - 0.5f;
      if (ed.A > 0) {
        int c = ceilInt(bound);
        xLo = std::max(xLo, c + ((!ed.inclusive && float(c) == bound) ? 1 : 0));
      } else {
        int f = floorInt(bound);
        xHi = std::min(xHi, f - ((!ed.inclusive && float(f) == bound) ? 1 : 0));
      }
    } else {
      e[edges++] = ed;
    }
  }
  if (xLo > xHi) return false;

  SpanSetup& s = r.s;
  s = SpanSetup();
  const bool textured = tex != nullptr;
  const int tw = textured ? tex->width() : 0, th = textured ? tex->height() : 0;
  float udx = 0, udy = 0, ub = 0, vdx = 0, vdy = 0, vb0 = 0;
  if (textured) {
    s.texels = tex->pixels().data();
    s.tw = tw;
    s.th = th;
    s.opaque = isOpaque(*tex);
    plane(prim, v[0]->uv.x * float(tw), v[1]->uv.x * float(tw), v[2]->uv.x * float(tw), udx, udy,
          ub);
    plane(prim, v[0]->uv.y * float(th), v[1]->uv.y * float(th), v[2]->uv.y * float(th), vdx, vdy,
          vb0);
    s.du = toFixed(udx, kStepLimit);
    s.dv = toFixed(vdx, kStepLimit);
    // Smoothing reads no texel outside the triangle's own texture rectangle: no bleeding in from
    // the neighbours on a sheet.
    float uMin = std::min({v[0]->uv.x, v[1]->uv.x, v[2]->uv.x}) * float(tw);
    float uMax = std::max({v[0]->uv.x, v[1]->uv.x, v[2]->uv.x}) * float(tw) - 1;
    float vMin = std::min({v[0]->uv.y, v[1]->uv.y, v[2]->uv.y}) * float(th);
    float vMax = std::max({v[0]->uv.y, v[1]->uv.y, v[2]->uv.y}) * float(th) - 1;
    uMin = std::clamp(uMin, 0.0f, float(tw - 1));
    vMin = std::clamp(vMin, 0.0f, float(th - 1));
    uMax = std::max(uMax, uMin);
    vMax = std::max(vMax, vMin);
    s.uLo = toFixed(uMin, kCoordLimit);
    s.uHi = toFixed(uMax, kCoordLimit);
    s.vLo = toFixed(vMin, kCoordLimit);
    s.vHi = toFixed(vMax, kCoordLimit);
  }
  const bool flat = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
  if (!flat) {
    const uint8_t* c0 = &v[0]->color.r;
    const uint8_t* c1 = &v[1]->color.r;
    const uint8_t* c2 = &v[2]->color.r;
    for (int k = 0; k < 4; ++k) plane(prim, c0[k], c1[k], c2[k], s.cdx[k], s.cdy[k], s.cb[k]);
  }
  const Color4B fc = v[0]->color;
  s.r = fc.r, s.g = fc.g, s.b = fc.b, s.a = fc.a;
  const bool additive = blend == BlendMode::Additive;
  if (flat && (fc.a == 0 || (additive && fc.r == 0 && fc.g == 0 && fc.b == 0))) return false;
  const bool tint = !(fc.r == 255 && fc.g == 255 && fc.b == 255 && fc.a == 255);
  r.span = pickSpan(textured, textured && tex->isSmooth(), tint, additive, !flat);
  // A flat opaque colour covers its rows.
  r.solid = !textured && flat && !additive && fc.a == 255;
  r.solidWord = uint32_t(fc.r) | uint32_t(fc.g) << 8 | uint32_t(fc.b) << 16 | 0xFF000000u;
  r.textured = textured;
  r.edges = edges;
  r.y0 = y0, r.y1 = y1, r.xLo = xLo, r.xHi = xHi;
  r.ub = ub, r.udx = udx, r.udy = udy, r.vb = vb0, r.vdx = vdx, r.vdy = vdy;
  return true;
}

void SoftwareRenderer::drawRows(const Rows& r, int band, int bands) {
  int y = r.y0;
  while (y <= r.y1) {
    // Rows go to the bands kBandRows at a time, in turn.
    const int chunk = y / kBandRows, owner = chunk % bands;
    if (owner != band) {
      y = (chunk + (band - owner + bands) % bands) * kBandRows;
      continue;
    }
    const int end = std::min(r.y1, (chunk + 1) * kBandRows - 1);
    for (; y <= end; ++y) drawRow(r, y);
  }
}

inline void SoftwareRenderer::drawRow(const Rows& r, int y) {
  float cy = float(y) + 0.5f;
  int x0 = r.xLo, x1 = r.xHi;
  for (int i = 0; i < r.edges; ++i) {
    const Edge& ed = r.e[i];
    float w0 = ed.B * cy + ed.C;  // w at x = 0 is w0 + A x
    if (ed.A == 0) {
      if (w0 < 0 || (w0 == 0 && !ed.inclusive)) x1 = -1;
      continue;
    }
    float bound = -w0 / ed.A - 0.5f;  // pixel index whose centre is on the edge
    if (ed.A > 0) {
      int c = ceilInt(bound);
      x0 = std::max(x0, c + ((!ed.inclusive && float(c) == bound) ? 1 : 0));
    } else {
      int f = floorInt(bound);
      x1 = std::min(x1, f - ((!ed.inclusive && float(f) == bound) ? 1 : 0));
    }
  }
  if (x0 > x1) return;
  uint8_t* dst = target_ + (size_t(y) * size_t(cw_) + size_t(x0)) * 4;
  if (r.solid) {
    uint32_t* row = reinterpret_cast<uint32_t*>(dst);
    std::fill(row, row + (x1 - x0 + 1), r.solidWord);
    return;
  }
  int64_t u = 0, vv = 0;
  if (r.textured) {
    float cx = float(x0) + 0.5f;
    u = toFixed(r.ub + r.udx * cx + r.udy * cy, kCoordLimit);
    vv = toFixed(r.vb + r.vdx * cx + r.vdy * cy, kCoordLimit);
  }
  r.span(r.s, dst, x0, x1, cy, u, vv);
}

}  // namespace ox
