// Triangle rasterization: spans solved per row from the edge functions (top-left fill rule, so
// quads sharing an edge never blend twice), affine texture coordinates, nearest or bilinear
// sampling, per-vertex colour, normal and additive blending.
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/media/Texture.h"

namespace ox {

namespace {

inline uint32_t mul255(uint32_t a, uint32_t b) {
  uint32_t v = a * b + 128;
  return (v + (v >> 8)) >> 8;
}

// Two texels mixed, two channels per multiply (weight 0..256 of b).
inline uint32_t lerpTexel(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t iw = 256 - w;
  uint32_t rb = (((a & 0xFF00FFu) * iw + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  uint32_t ga = ((((a >> 8) & 0xFF00FFu) * iw + ((b >> 8) & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  return rb | (ga << 8);
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(size_t(width_) * size_t(height_) * 4) {}

void SoftwareRenderer::beginFrame(Color4B c) {
  uint8_t px[4] = {c.r, c.g, c.b, 255};
  uint32_t word;
  std::memcpy(&word, px, 4);
  auto* p = reinterpret_cast<uint32_t*>(pixels_.data());
  std::fill(p, p + size_t(width_) * size_t(height_), word);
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
  if (!batchOpen_ || texture != lastTex_ || blend != lastBlend_) ++batches_;
  batchOpen_ = true;
  lastTex_ = texture;
  lastBlend_ = blend;
  currentTriangles_ += count / 3;
  for (size_t i = 0; i + 2 < count; i += 3) rasterize(v[i], v[i + 1], v[i + 2], texture, blend);
}

void SoftwareRenderer::rasterize(const Vertex& va, const Vertex& vb, const Vertex& vc,
                                 const Texture* tex, BlendMode blend) {
  const Affine& m = view_;
  auto project = [&m](Vec2 p) {
    return Screen{m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
  };
  Screen p[3] = {project(va.pos), project(vb.pos), project(vc.pos)};
  const Vertex* v[3] = {&va, &vb, &vc};
  float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
  if (!(std::abs(area) > 1e-8f)) return;
  if (area < 0) {  // one winding for the edge functions
    std::swap(p[1], p[2]);
    std::swap(v[1], v[2]);
    area = -area;
  }
  float minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
  float minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
  int y0 = std::max(0, int(std::ceil(minY - 0.5f))),
      y1 = std::min(height_ - 1, int(std::floor(maxY - 0.5f)));
  int xLo = std::max(0, int(std::ceil(minX - 0.5f))),
      xHi = std::min(width_ - 1, int(std::floor(maxX - 0.5f)));
  if (y0 > y1 || xLo > xHi) return;

  // Edge i runs from p[i] to p[i+1]; inside is w_i(x, y) = A x + B y + C >= 0 (strict on edges
  // that are neither top nor left).
  struct Edge {
    float A, B, C;
    bool inclusive;
  } e[3];
  for (int i = 0; i < 3; ++i) {
    const Screen &s = p[i], &t = p[(i + 1) % 3];
    e[i].A = -(t.y - s.y);
    e[i].B = (t.x - s.x);
    e[i].C = -(e[i].A * s.x + e[i].B * s.y);
    bool top = t.y == s.y && t.x > s.x, left = t.y < s.y;  // clockwise on screen
    e[i].inclusive = top || left;
  }
  // Attribute planes: value(x, y) = base + dx * x + dy * y (x, y at pixel centres).
  auto plane = [&](float a0, float a1, float a2, float& dx, float& dy, float& base) {
    float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y, e2x = p[2].x - p[0].x,
          e2y = p[2].y - p[0].y;
    float d1 = a1 - a0, d2 = a2 - a0;
    float det = e1x * e2y - e2x * e1y;
    dx = (d1 * e2y - d2 * e1y) / det;
    dy = (d2 * e1x - d1 * e2x) / det;
    base = a0 - dx * p[0].x - dy * p[0].y;
  };
  const int tw = tex ? tex->width() : 0, th = tex ? tex->height() : 0;
  const uint8_t* texels = tex ? tex->pixels().data() : nullptr;
  const bool smooth = tex && tex->isSmooth();
  float udx = 0, udy = 0, ub = 0, vdx = 0, vdy = 0, vb0 = 0;
  if (tex) {
    plane(v[0]->uv.x * float(tw), v[1]->uv.x * float(tw), v[2]->uv.x * float(tw), udx, udy, ub);
    plane(v[0]->uv.y * float(th), v[1]->uv.y * float(th), v[2]->uv.y * float(th), vdx, vdy, vb0);
  }
  const bool flat = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
  float cdx[4] = {}, cdy[4] = {}, cb[4] = {};
  if (!flat) {
    const uint8_t* c0 = &v[0]->color.r;
    const uint8_t* c1 = &v[1]->color.r;
    const uint8_t* c2 = &v[2]->color.r;
    for (int k = 0; k < 4; ++k) plane(c0[k], c1[k], c2[k], cdx[k], cdy[k], cb[k]);
  }
  // Smoothing reads no texel outside the triangle's own texture rectangle: no bleeding in from
  // the neighbours on a sheet.
  float uMin = 0, uMax = 0, vMin = 0, vMax = 0;
  if (tex) {
    uMin = std::min({v[0]->uv.x, v[1]->uv.x, v[2]->uv.x}) * float(tw);
    uMax = std::max({v[0]->uv.x, v[1]->uv.x, v[2]->uv.x}) * float(tw) - 1;
    vMin = std::min({v[0]->uv.y, v[1]->uv.y, v[2]->uv.y}) * float(th);
    vMax = std::max({v[0]->uv.y, v[1]->uv.y, v[2]->uv.y}) * float(th) - 1;
    uMax = std::max(uMax, uMin);
    vMax = std::max(vMax, vMin);
  }
  const Color4B fc = v[0]->color;
  const bool additive = blend == BlendMode::Additive;

  for (int y = y0; y <= y1; ++y) {
    float cy = float(y) + 0.5f;
    int x0 = xLo, x1 = xHi;
    for (const Edge& ed : e) {
      float w0 = ed.B * cy + ed.C;  // w at x = 0 is w0 + A x
      if (ed.A == 0) {
        if (w0 < 0 || (w0 == 0 && !ed.inclusive)) x1 = -1;
        continue;
      }
      float bound = -w0 / ed.A - 0.5f;  // pixel index whose centre is on the edge
      if (ed.A > 0) {
        float c = std::ceil(bound);
        int first = int(c) + ((!ed.inclusive && c == bound) ? 1 : 0);
        x0 = std::max(x0, first);
      } else {
        float f = std::floor(bound);
        int last = int(f) - ((!ed.inclusive && f == bound) ? 1 : 0);
        x1 = std::min(x1, last);
      }
    }
    if (x0 > x1) continue;
    uint8_t* dst = &pixels_[(size_t(y) * size_t(width_) + size_t(x0)) * 4];
    float cx = float(x0) + 0.5f;
    float u = ub + udx * cx + udy * cy, vv = vb0 + vdx * cx + vdy * cy;
    for (int x = x0; x <= x1; ++x, dst += 4, u += udx, vv += vdx) {
      uint32_t r, g, b, a;
      if (flat) {
        r = fc.r, g = fc.g, b = fc.b, a = fc.a;
      } else {
        float px = float(x) + 0.5f;
        r = uint32_t(std::clamp(cb[0] + cdx[0] * px + cdy[0] * cy, 0.0f, 255.0f));
        g = uint32_t(std::clamp(cb[1] + cdx[1] * px + cdy[1] * cy, 0.0f, 255.0f));
        b = uint32_t(std::clamp(cb[2] + cdx[2] * px + cdy[2] * cy, 0.0f, 255.0f));
        a = uint32_t(std::clamp(cb[3] + cdx[3] * px + cdy[3] * cy, 0.0f, 255.0f));
      }
      if (texels) {
        uint32_t tr, tg, tb, ta;
        if (!smooth) {
          int ix = std::clamp(int(u), 0, tw - 1), iy = std::clamp(int(vv), 0, th - 1);
          const uint8_t* t = texels + (size_t(iy) * size_t(tw) + size_t(ix)) * 4;
          tr = t[0], tg = t[1], tb = t[2], ta = t[3];
        } else {
          float fu = std::clamp(u - 0.5f, uMin, uMax), fv = std::clamp(vv - 0.5f, vMin, vMax);
          int ix = int(fu), iy = int(fv);  // fu, fv >= 0: truncation is floor
          uint32_t wx = uint32_t((fu - float(ix)) * 256), wy = uint32_t((fv - float(iy)) * 256);
          int bx = std::min(ix + 1, tw - 1), by = std::min(iy + 1, th - 1);
          ix = std::min(ix, tw - 1);
          iy = std::min(iy, th - 1);
          const uint32_t* row0 =
              reinterpret_cast<const uint32_t*>(texels) + size_t(iy) * size_t(tw);
          const uint32_t* row1 =
              reinterpret_cast<const uint32_t*>(texels) + size_t(by) * size_t(tw);
          uint32_t px =
              lerpTexel(lerpTexel(row0[ix], row0[bx], wx), lerpTexel(row1[ix], row1[bx], wx), wy);
          uint32_t out[4] = {px & 0xFF, (px >> 8) & 0xFF, (px >> 16) & 0xFF, px >> 24};
          tr = out[0], tg = out[1], tb = out[2], ta = out[3];
        }
        if (ta == 0) continue;
        r = mul255(r, tr), g = mul255(g, tg), b = mul255(b, tb), a = mul255(a, ta);
      }
      if (a == 0) continue;
      if (additive) {
        dst[0] = uint8_t(std::min<uint32_t>(255, dst[0] + mul255(r, a)));
        dst[1] = uint8_t(std::min<uint32_t>(255, dst[1] + mul255(g, a)));
        dst[2] = uint8_t(std::min<uint32_t>(255, dst[2] + mul255(b, a)));
      } else if (a == 255) {
        dst[0] = uint8_t(r), dst[1] = uint8_t(g), dst[2] = uint8_t(b), dst[3] = 255;
      } else {
        uint32_t ia = 255 - a;
        dst[0] = uint8_t(mul255(r, a) + mul255(dst[0], ia));
        dst[1] = uint8_t(mul255(g, a) + mul255(dst[1], ia));
        dst[2] = uint8_t(mul255(b, a) + mul255(dst[2], ia));
        dst[3] = uint8_t(a + mul255(dst[3], ia));
      }
    }
  }
}

}  // namespace ox
