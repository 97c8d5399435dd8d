// CPU drawing of the canvas: record, compare, rasterize in memory, copy the changed rows.
#include "engine/web/WebCpuRenderer.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "engine/media/Texture.h"
#include "engine/media/TextureCache.h"

// clang-format off
// Rows y0..y1 of the picture (w x h, its place on the canvas at x, y) into the canvas; `clearAll`
// first blacks the whole canvas (the bars, after a resize).
EM_JS(void, orch_canvas_put, (const unsigned char* rgba, int w, int h, int x, int y, int y0,
                              int y1, int cw, int ch, int clearAll), {
  var c = Module.canvas; if (!c) return;
  var s = Module.orchScreen;
  if (!s || s.w !== w || s.h !== h) {
    // The 2D context is carried over from the old screen. Only the ImageData is made anew, since
    // its size is fixed and the row offsets below count on rows of exactly w pixels.
    var ctx = (s && s.ctx) || c.getContext("2d", { alpha: false });
    s = Module.orchScreen = { w: w, h: h, ctx: ctx, img: ctx.createImageData(w, h) };
  }
  if (clearAll) { s.ctx.fillStyle = "#000"; s.ctx.fillRect(0, 0, cw, ch); }
  s.img.data.set(HEAPU8.subarray(rgba + y0 * w * 4, rgba + (y1 + 1) * w * 4), y0 * w * 4);
  s.ctx.putImageData(s.img, x, y, 0, y0, w, y1 - y0 + 1);
});
// clang-format on

namespace ox {

void WebCpuRenderer::setOutput(int canvasWidth, int canvasHeight, const Affine& frameToCanvas,
                               int x, int y, int width, int height) {
  // The picture's width and height are not compared here: endFrame checks them against picture_
  // and sets resized_ itself. The flag stays up until present has copied.
  if (canvasWidth != canvasW_ || canvasHeight != canvasH_ || x != outX_ || y != outY_)
    resized_ = true;
  canvasW_ = std::max(canvasWidth, 1);
  canvasH_ = std::max(canvasHeight, 1);
  output_ = frameToCanvas;
  outX_ = x;
  outY_ = y;
  outW_ = std::max(width, 1);
  outH_ = std::max(height, 1);
}

void WebCpuRenderer::beginFrame(Color4B clear) {
  clear_ = clear;
  record_.clear();
}

void WebCpuRenderer::drawTriangles(Texture* texture, BlendMode blend, const Vertex* v,
                                   size_t count) {
  // An incomplete triangle at the end is dropped: 8 vertices are recorded as 6.
  record_.drawTriangles(texture, blend, v, count - count % 3);
}

void WebCpuRenderer::pushClip(const std::vector<std::vector<Vec2>>& polygons) {
  record_.pushClip(polygons);
}

void WebCpuRenderer::popClip() {
  record_.popClip();
}

void WebCpuRenderer::endFrame() {
  // Applied from the right: design to frame, frame to canvas, then back by the picture's corner,
  // so canvas column outX_ becomes column 0 of picture_.
  const Affine pictureView = Affine{1, 0, 0, 1, float(-outX_), float(-outY_)} * output_ * view_;
  // Going through uint32_t keeps a negative outX_ from filling the upper half, where outY_ sits.
  // The two sizes get different multipliers, or a picture as large as the canvas would cancel
  // itself out of the seed.
  uint64_t seed = uint64_t(uint32_t(outX_)) | uint64_t(uint32_t(outY_)) << 32;
  seed ^= (uint64_t(uint32_t(outW_)) | uint64_t(uint32_t(outH_)) << 32) * 0x9E3779B97F4A7C15ull;
  seed ^=
      (uint64_t(uint32_t(canvasW_)) | uint64_t(uint32_t(canvasH_)) << 32) * 0xC2B2AE3D27D4EB4Full;
  seed ^= uint64_t(clear_.r) << 8 | uint64_t(clear_.g) << 16 | uint64_t(clear_.b) << 24;
  const uint64_t h = record_.hash(seed);
  drawn_ = invalid_ || resized_ || h != lastHash_ || !picture_;
  lastHash_ = h;
  invalid_ = false;
  if (drawn_) {
    if (!picture_ || picture_->width() != outW_ || picture_->height() != outH_) {
      picture_ = std::make_unique<SoftwareRenderer>(outW_, outH_);
      shown_.clear();
      resized_ = true;
    }
    // Released pixels are read in again before the replay, which draws from memory.
    for (Texture* t : record_.textures())
      if (!t->hasPixels() && t->pixelsReleased()) TextureCache::reloadPixels(t);
    picture_->setViewTransform(pictureView);
    picture_->beginFrame(clear_);
    record_.replay(*picture_);
    picture_->endFrame();
    calls_ = picture_->drawCalls();
  }
  record_.clear();
}

bool WebCpuRenderer::present() {
  if (!drawn_ || !picture_) return false;
  const std::vector<uint8_t>& px = picture_->pixels();
  const size_t row = size_t(outW_) * 4;
  int y0 = 0, y1 = outH_ - 1;
  // If only rows 3 and 7 of 10 differ, y0 stops at 3 and y1 at 7, and rows 3 to 7 are copied as
  // one block. After a resize the range stays whole, because the canvas is blacked first.
  if (!resized_ && shown_.size() == px.size()) {
    // Only the rows that differ from what the canvas shows.
    while (y0 <= y1 && std::memcmp(&px[size_t(y0) * row], &shown_[size_t(y0) * row], row) == 0)
      ++y0;
    while (y1 >= y0 && std::memcmp(&px[size_t(y1) * row], &shown_[size_t(y1) * row], row) == 0)
      --y1;
    if (y0 > y1) return false;  // drawn, but not one pixel changed
  }
  shown_.resize(px.size());
  std::memcpy(&shown_[size_t(y0) * row], &px[size_t(y0) * row], size_t(y1 - y0 + 1) * row);
  orch_canvas_put(px.data(), outW_, outH_, outX_, outY_, y0, y1, canvasW_, canvasH_,
                  resized_ ? 1 : 0);
  resized_ = false;
  return true;
}

}  // namespace ox
