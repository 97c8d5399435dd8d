// CPU drawing of a window: record, compare, rasterize in memory, copy to the window's surface.
#include "engine/sdl/SdlSurfaceRenderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/media/Texture.h"
#include "engine/media/TextureCache.h"
#include "engine/sdl/SdlImage.h"

namespace ox {

// Draws a window on the CPU. Calls between beginFrame and endFrame are only recorded; endFrame
// hashes the record and, if it differs from the last frame, replays it into a SoftwareRenderer
// picture and copies that to the window's surface. present() then shows the surface, so it belongs
// after endFrame. Decoded texture pixels are the only copy drawn from, so they are released when
// unused and reloaded before a replay needs them.
SdlSurfaceRenderer::SdlSurfaceRenderer(SDL_Window* window) : window_(window) {
  if (SDL_Surface* s = ok() ? SDL_GetWindowSurface(window_) : nullptr)
    setOutput(Affine::identity(), 0, 0, s->w, s->h);
}

bool SdlSurfaceRenderer::ok() const {
  return window_ && SDL_GetWindowSurface(window_) != nullptr;
}

void SdlSurfaceRenderer::setOutput(const Affine& frameToTarget, int x, int y, int w, int h) {
  output_ = frameToTarget;
  outX_ = x;
  outY_ = y;
  // At least 1 × 1, so that the picture made from this size is never empty.
  outW_ = std::max(w, 1);
  outH_ = std::max(h, 1);
}

void SdlSurfaceRenderer::setDrawThreads(int threads) {
  threads_ = std::max(threads, 1);
  // The count is also kept, because a change of size makes a new picture that has to be given it
  // again.
  if (picture_) picture_->setThreads(threads_);
}

void SdlSurfaceRenderer::beginFrame(Color4B clear) {
  ++frame_;
  clear_ = clear;
  record_.clear();
}

void SdlSurfaceRenderer::drawTriangles(Texture* texture, BlendMode blend, const Vertex* v,
                                       size_t count) {
  record_.drawTriangles(texture, blend, v, count - count % 3);
}

void SdlSurfaceRenderer::pushClip(const std::vector<std::vector<Vec2>>& polygons) {
  record_.pushClip(polygons);
}

void SdlSurfaceRenderer::popClip() {
  record_.popClip();
}

void SdlSurfaceRenderer::sceneChanged() {
  sceneFrame_ = frame_ + 1;
}

void SdlSurfaceRenderer::endFrame() {
  std::vector<Texture*> used = record_.textures();
  // Skipped frames count as use too, or a still picture's textures would be released while on
  // screen.
  for (Texture* t : used) lastUse_[t->serial()] = frame_;
  // The picture's place and sampling belong to what is on screen as much as the triangles.
  const Affine pictureView = Affine{1, 0, 0, 1, float(-outX_), float(-outY_)} * output_ * view_;
  uint64_t seed = uint64_t(uint32_t(outX_)) | uint64_t(uint32_t(outY_)) << 32;
  // The multiplication keeps place and size from cancelling out: without it, a picture at 640, 480
  // of size 640 × 480 would add nothing to the seed.
  seed ^= (uint64_t(uint32_t(outW_)) | uint64_t(uint32_t(outH_)) << 32) * 0x9E3779B97F4A7C15ull;
  seed ^= uint64_t(clear_.r) << 8 | uint64_t(clear_.g) << 16 | uint64_t(clear_.b) << 24;
  const uint64_t h = record_.hash(seed);
  drawn_ = invalid_ || h != lastHash_ || !picture_;
  lastHash_ = h;
  invalid_ = false;
  if (drawn_) {
    if (!picture_ || picture_->width() != outW_ || picture_->height() != outH_) {
      picture_ = std::make_unique<SoftwareRenderer>(outW_, outH_);
      picture_->setThreads(threads_);
    }
    // Only a frame that is really drawn pays for reading files again.
    for (Texture* t : used)
      if (!t->hasPixels() && t->pixelsReleased()) TextureCache::reloadPixels(t);
    // The picture has its own origin: with the output at x = 100, a vertex meant for window column
    // 130 is drawn in column 30.
    picture_->setViewTransform(pictureView);
    picture_->beginFrame(clear_);
    record_.replay(*picture_);
    picture_->endFrame();
    calls_ = picture_->drawCalls();
    copyToSurface();
  }
  const bool settled = sceneFrame_ && frame_ == sceneFrame_ + kSceneSettleFrames;
  if (settled || frame_ % 60 == 0) releaseUnused();
  record_.clear();
}

void SdlSurfaceRenderer::releaseUnused() {
  const bool settled = sceneFrame_ && frame_ >= sceneFrame_ + kSceneSettleFrames;
  const uint64_t since = settled ? sceneFrame_ : 0;
  // True marks a texture still in use: drawn within `kUnusedFrames` and, once a new scene has
  // settled, since that scene began. One with no recorded use gets false.
  TextureCache::instance().releasePixels([&](const Texture& t) {
    auto it = lastUse_.find(t.serial());
    return it != lastUse_.end() && it->second >= since && frame_ - it->second <= kUnusedFrames;
  });
  // Old entries are dropped so that the map does not grow with every texture ever drawn.
  for (auto it = lastUse_.begin(); it != lastUse_.end();)
    it = frame_ - it->second > kUnusedFrames ? lastUse_.erase(it) : std::next(it);
}

void SdlSurfaceRenderer::copyToSurface() {
  // Asked for on each copy, since resizing a window makes its earlier surface invalid.
  SDL_Surface* s = window_ ? SDL_GetWindowSurface(window_) : nullptr;
  if (!s || !picture_) return;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));  // the bars
  // Crops the picture to the surface. At x = -20, a picture 100 wide on a surface 60 wide gives x0
  // = 0 and w = 60, read from picture column 20 on.
  const int x0 = std::max(outX_, 0), y0 = std::max(outY_, 0);
  const int w = std::min(outX_ + picture_->width(), s->w) - x0;
  const int h = std::min(outY_ + picture_->height(), s->h) - y0;
  if (w <= 0 || h <= 0) return;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  const uint8_t* src = picture_->pixels().data() +
                       (size_t(y0 - outY_) * size_t(picture_->width()) + size_t(x0 - outX_)) * 4;
  uint8_t* dst = static_cast<uint8_t*>(s->pixels) + size_t(y0) * size_t(s->pitch) +
                 size_t(x0) * s->format->BytesPerPixel;
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, src, picture_->width() * 4, s->format->format,
                    dst, s->pitch);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

void SdlSurfaceRenderer::present() {
  // After a skipped frame the surface has not changed, so there is nothing to send.
  if (drawn_ && window_) SDL_UpdateWindowSurface(window_);
}

bool SdlSurfaceRenderer::savePng(const std::string& path, std::string& error) const {
  if (!picture_) {
    error = "no frame has been drawn";
    return false;
  }
  // A copy, so that forcing the alpha leaves the picture itself untouched. It holds no bars, and
  // it is still there after skipped frames.
  std::vector<uint8_t> rgba = picture_->pixels();
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
  return writePng(path, rgba, picture_->width(), picture_->height(), error);
}

}  // namespace ox
