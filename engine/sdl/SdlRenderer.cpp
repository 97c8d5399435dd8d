// SDL2 drawing: batching, texture copies per renderer, clipping, off-screen targets, read-back.
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cstring>

#include "engine/app/Headless.h"
#include "engine/base/Log.h"
#include "engine/media/Texture.h"
#include "engine/media/TextureCache.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/SdlImage.h"

namespace ox {

namespace {
// Collects a frame's triangles into batches and hands them to SDL_RenderGeometry. Between
// beginFrame and endFrame, drawTriangles clips and transforms vertices into one pending batch,
// which flush closes when the texture (or, unmerged, the blending) changes. A closed batch is
// drawn at once or, when unchanged frames are skipped, held until endFrame has compared the
// frame's hash with the last one. Texture copies are made on first use, stamped with the frame
// that used them and freed by evictUnused. Texels and vertex colours must both follow `merge_`,
// since one blend mode then serves both kinds.
constexpr uint64_t kEvictAfterFrames = 600;  // unused texture copies are freed after 10 s

// Premultiplied colour over the target, for normal and additive triangles alike (see
// setMergeBlendModes).
SDL_BlendMode premultipliedBlend() {
  // The result is source + target * (1 - source alpha). A source of 100 over a target of 60 gives
  // about 130 at alpha 128 and 160 at alpha 0, which is how an additive triangle passes through
  // the same blend.
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Whether the renderer draws textures and flat colour with that blend.
bool blendsPremultiplied(SDL_Renderer* r) {
  if (!r) return false;
  // Support is found by trying: SDL refuses a custom blend mode the renderer cannot do. Textures
  // and flat colour are set separately, so both are tested.
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!t) return false;
  const bool ok = SDL_SetTextureBlendMode(t, premultipliedBlend()) == 0 &&
                  SDL_SetRenderDrawBlendMode(r, premultipliedBlend()) == 0;
  SDL_DestroyTexture(t);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return ok;
}

inline uint8_t times(uint8_t c, uint8_t a) {
  // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255
  // leaves a colour as it is. The product needs more than 8 bits, hence the widening.
  return uint8_t((unsigned(c) * a + 127) / 255);
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createSoftware(int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    log("drawing: cannot make a %dx%d picture: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    log("drawing: no software renderer: %s", SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, s));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer, nullptr) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : sdl_(renderer), surface_(surface) {
  canMerge_ = blendsPremultiplied(sdl_);
  merge_ = canMerge_;
  int w = 0, h = 0;
  if (surface_) {
    w = surface_->w;
    h = surface_->h;
  } else if (sdl_) {
    SDL_GetRendererOutputSize(sdl_, &w, &h);
  }
  setOutput(Affine::identity(), 0, 0, w, h);
}

SdlRenderer::~SdlRenderer() {
  // Before the renderer goes: SDL_DestroyRenderer also frees its textures, and the handles kept
  // here would then be destroyed twice. A window's renderer is left alone, so its textures have to
  // be freed here in any case.
  dropTextures();
  if (surface_) {
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }
}

void SdlRenderer::setMergeBlendModes(bool on) {
  // Meant for between frames: vertices already waiting in a batch have been coloured for the old
  // setting.
  on = on && canMerge_;
  if (on == merge_) return;
  dropTextures();  // their texels are stored one way or the other
  merge_ = on;
}

void SdlRenderer::dropTextures() {
  for (auto& [serial, c] : textures_) SDL_DestroyTexture(c.texture);
  textures_.clear();
}

void SdlRenderer::setViewTransform(const Affine& t) {
  view_ = t;
  // The view is applied first, then the output. Both setters rebuild the product, so they can be
  // called in either order; vertices already batched keep their old position.
  toTarget_ = output_ * view_;
}

void SdlRenderer::setOutput(const Affine& frameToTarget, int x, int y, int w, int h) {
  output_ = frameToTarget;
  toTarget_ = output_ * view_;
  outX_ = x;
  outY_ = y;
  outW_ = w;
  outH_ = h;
}

void SdlRenderer::beginFrame(Color4B clear) {
  ++frame_;
  batches_ = 0;
  currentTriangles_ = 0;
  pending_.clear();
  pendingTex_ = nullptr;
  clipper_.clear();
  clear_ = clear;
  frameVertices_.clear();
  frameBatches_.clear();
  // When unchanged frames are skipped the clear waits for endFrame; done here, it would wipe a
  // picture that may turn out to be kept.
  if (!skipUnchanged_) clearTarget();
}

void SdlRenderer::clearTarget() {
  if (!sdl_) return;
  const Color4B clear = clear_;
  SDL_RenderSetClipRect(sdl_, nullptr);
  // No blending, so that a translucent clear colour replaces what was there instead of mixing with
  // it.
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);  // the bars
  SDL_Rect pic{outX_, outY_, outW_, outH_};
  // This clip stays set after the clear and keeps the frame's triangles off the bars.
  SDL_RenderSetClipRect(sdl_, &pic);
  SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderFillRect(sdl_, &pic);
}

void SdlRenderer::drawTriangles(Texture* texture, BlendMode blend, const Vertex* v, size_t count) {
  // Leftover vertices that make no whole triangle are dropped: 8 become 6.
  count -= count % 3;
  if (!count) return;
  // Released pixels are a different case: the texture may still have its SDL copy, or be read
  // again by sdlTexture.
  if (texture && !texture->hasPixels() && !texture->pixelsReleased())
    texture = nullptr;  // size only: drawn as its tint
  // Clipping cuts the vertices themselves, so triangles under different clips can still share a
  // batch.
  if (!clipper_.empty()) {
    clipped_.clear();
    clipper_.clip(v, count, clipped_);
    if (clipped_.empty()) return;
    v = clipped_.data();
    count = clipped_.size();
  }
  // Normal, additive and normal triangles of one texture make one batch when merged and three when
  // not.
  if (!pending_.empty() && (texture != pendingTex_ || (!merge_ && blend != pendingBlend_))) flush();
  pendingTex_ = texture;
  pendingBlend_ = blend;
  size_t base = pending_.size();
  pending_.resize(base + count);
  const Affine& m = toTarget_;
  const bool additive = blend == BlendMode::Additive;
  for (size_t i = 0; i < count; ++i) {
    SDL_Vertex& o = pending_[base + i];
    const Vertex& s = v[i];
    o.position = {m.a * s.pos.x + m.c * s.pos.y + m.tx, m.b * s.pos.x + m.d * s.pos.y + m.ty};
    const Color4B c = s.color;
    // A tint of 200 at opacity 128 becomes 100 here. The alpha stays 128 for a normal vertex and
    // is 0 for an additive one.
    if (merge_)
      o.color = {times(c.r, c.a), times(c.g, c.a), times(c.b, c.a), additive ? uint8_t(0) : c.a};
    else
      o.color = {c.r, c.g, c.b, c.a};
    o.tex_coord = {s.uv.x, s.uv.y};
  }
  currentTriangles_ += count / 3;
}

SDL_Texture* SdlRenderer::sdlTexture(Texture* t) {
  // The lookup adds an empty entry for a new serial. Each failure below erases it again, so the
  // map holds only real SDL textures and the next draw tries afresh.
  Cached& c = textures_[t->serial()];
  if (!c.texture) {
    if (!t->hasPixels() && !TextureCache::reloadPixels(t)) {
      textures_.erase(t->serial());
      return nullptr;
    }
    c.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  t->width(), t->height());
    if (!c.texture) {
      log("drawing: cannot make a %dx%d texture for %s: %s", t->width(), t->height(),
          t->path().empty() ? "(made in code)" : t->path().c_str(), SDL_GetError());
      textures_.erase(t->serial());
      return nullptr;
    }
    const uint8_t* texels = t->pixels().data();
    // SDL multiplies texel by vertex colour, so with both premultiplied the product is
    // premultiplied too.
    if (merge_) {
      const std::vector<uint8_t>& px = t->pixels();
      premultiplied_.resize(px.size());
      for (size_t i = 0; i + 3 < px.size(); i += 4) {
        const uint8_t a = px[i + 3];
        premultiplied_[i] = times(px[i], a);
        premultiplied_[i + 1] = times(px[i + 1], a);
        premultiplied_[i + 2] = times(px[i + 2], a);
        premultiplied_[i + 3] = a;
      }
      texels = premultiplied_.data();
    }
    SDL_UpdateTexture(c.texture, nullptr, texels, t->width() * 4);
    c.kept = t->keptDecoded();
    if (merge_) {
      premultiplied_.clear();
      premultiplied_.shrink_to_fit();  // a page's copy is not kept between uploads
    }
    // Only after the upload, and only for textures with a path: pixels made in code have no file
    // to be read from again.
    if (releaseUploaded_ && !t->path().empty()) t->releasePixels();
  }
  c.lastFrame = frame_;
  // The mode is set only when it changes; a new entry's -1 matches neither 0 nor 1, so its first
  // use always sets it.
  int scale = t->isSmooth() ? 1 : 0;
  if (scale != c.scale) {
    SDL_SetTextureScaleMode(c.texture, scale ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    c.scale = scale;
  }
  return c.texture;
}

void SdlRenderer::flush() {
  if (pending_.empty()) return;
  ++batches_;
  if (skipUnchanged_) {
    // The batch stores an offset, not a pointer, because `frameVertices_` may move as it grows.
    frameBatches_.push_back({pendingTex_, pendingBlend_, frameVertices_.size(), pending_.size()});
    frameVertices_.insert(frameVertices_.end(), pending_.begin(), pending_.end());
  } else {
    submit(pendingTex_, pendingBlend_, pending_.data(), pending_.size());
  }
  pending_.clear();
}

void SdlRenderer::submit(Texture* texture, BlendMode blend, const SDL_Vertex* v, size_t count) {
  if (!sdl_) return;
  SDL_BlendMode mode = merge_                         ? premultipliedBlend()
                       : blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                                      : SDL_BLENDMODE_BLEND;
  // Without an SDL texture the triangles are drawn in their vertex colours, and SDL then takes the
  // blend mode from the renderer instead of the texture.
  SDL_Texture* tex = texture ? sdlTexture(texture) : nullptr;
  if (tex)
    SDL_SetTextureBlendMode(tex, mode);
  else
    SDL_SetRenderDrawBlendMode(sdl_, mode);
  SDL_RenderGeometry(sdl_, tex, v, int(count), nullptr, 0);
}

// Everything a frame puts on the target: the picture's place, the clear colour, each batch's
// texture (by serial and sampling) and blending, and every vertex.
uint64_t SdlRenderer::frameHash() const {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  // Each step builds on the state so far, so the same batches in another order give a different
  // hash.
  auto mix = [&h](uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
  };
  mix(uint64_t(uint32_t(outX_)) | uint64_t(uint32_t(outY_)) << 32);
  mix(uint64_t(uint32_t(outW_)) | uint64_t(uint32_t(outH_)) << 32);
  mix(uint64_t(clear_.r) | uint64_t(clear_.g) << 8 | uint64_t(clear_.b) << 16 |
      uint64_t(clear_.a) << 24);
  for (const Batch& b : frameBatches_) {
    mix(b.texture ? b.texture->serial() : 0);
    // Packed into separate bits: 6 vertices, smooth, with a blend value of 0 give 6 << 16 | 1 << 8
    // = 393472.
    mix(uint64_t(b.blend) | uint64_t(b.texture && b.texture->isSmooth()) << 8 |
        uint64_t(b.count) << 16);
  }
  static_assert(sizeof(SDL_Vertex) % 4 == 0, "vertices hash as words");
  const auto* bytes = reinterpret_cast<const uint8_t*>(frameVertices_.data());
  const size_t n = frameVertices_.size() * sizeof(SDL_Vertex);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes + i, 8);
    mix(w);
  }
  // Three vertices of 20 bytes make 60: seven 8-byte words and one of 4 left over for this loop.
  for (; i < n; i += 4) {
    uint32_t w;
    std::memcpy(&w, bytes + i, 4);
    mix(w);
  }
  return h;
}

void SdlRenderer::pushClip(const std::vector<std::vector<Vec2>>& polygons) {
  // Clip regions are in design units like the vertices; the cut happens before the transform.
  clipper_.push(polygons);
}

void SdlRenderer::popClip() {
  clipper_.pop();
}

void SdlRenderer::endFrame() {
  // Closes the last batch; otherwise it would be missing from both the counts and the hash.
  flush();
  calls_ = batches_;
  triangles_ = currentTriangles_;
  if (skipUnchanged_) {
    const uint64_t h = frameHash();
    // A hash match alone decides that nothing changed; invalidate() overrides it for one frame.
    drawn_ = invalid_ || h != lastHash_;
    lastHash_ = h;
    invalid_ = false;
    if (!drawn_) {
      // The window still shows this picture; its textures stay in use.
      for (const Batch& b : frameBatches_)
        if (b.texture)
          if (auto it = textures_.find(b.texture->serial()); it != textures_.end())
            it->second.lastFrame = frame_;
      if (frame_ % 60 == 0 || frame_ == sceneFrame_ + kSceneSettleFrames) evictUnused();
      return;
    }
    // The frame is replayed in the order it was recorded, since later triangles cover earlier
    // ones.
    clearTarget();
    for (const Batch& b : frameBatches_)
      submit(b.texture, b.blend, frameVertices_.data() + b.first, b.count);
  }
  if (!sdl_) return;
  // SDL queues its drawing. Without this, an off-screen surface read right after the frame could
  // still lack part of it.
  SDL_RenderFlush(sdl_);
  if (keepFrame_ && !surface_) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    kept_.resize(size_t(w) * size_t(h) * 4);
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, kept_.data(), w * 4) == 0) {
      keptW_ = w;
      keptH_ = h;
    }
  }
  if (frame_ % 60 == 0 || frame_ == sceneFrame_ + kSceneSettleFrames) evictUnused();
}

void SdlRenderer::sceneChanged() {
  // beginFrame counts up first, so the next frame is the new scene's first.
  sceneFrame_ = frame_ + 1;
}

void SdlRenderer::evictUnused() {
  // If the scene changes after frame 1000, `sceneFrame_` is 1001. From frame 1151 on, copies last
  // used at 1000 or earlier go and one used at 1001 stays. Before that, and in the first scene,
  // only the 600-frame limit applies.
  const bool settled = sceneFrame_ && frame_ >= sceneFrame_ + kSceneSettleFrames;
  const uint64_t since = settled ? sceneFrame_ : 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    const bool unused =
        frame_ - it->second.lastFrame > kEvictAfterFrames || it->second.lastFrame < since;
    if (unused && !it->second.kept) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (surface_) {
    width = surface_->w;
    height = surface_->h;
    rgba.resize(size_t(width) * size_t(height) * 4);
    return SDL_ConvertPixels(width, height, surface_->format->format, surface_->pixels,
                             surface_->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
  }
  // A window has a picture to give only if setKeepLastFrame was on while a frame was drawn.
  if (kept_.empty()) return false;
  rgba = kept_;
  width = keptW_;
  height = keptH_;
  return true;
}

Color4B SdlRenderer::pixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  uint32_t p = 0;
  // Four bytes per pixel holds because createSoftware makes the surface 32 bits deep.
  std::memcpy(&p,
              static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch) +
                  size_t(x) * 4,
              4);
  uint8_t r, g, b, a;
  SDL_GetRGBA(p, surface_->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

bool SdlRenderer::savePng(const std::string& path, std::string& error) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!readPixels(rgba, w, h)) {
    error = "no frame has been drawn";
    return false;
  }
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
  return writePng(path, rgba, w, h, error);
}

bool saveFramePng(Renderer& r, const std::string& path, std::string& error) {
  // The renderer's real type decides how its pixels are fetched; any other kind is reported as an
  // error.
  if (auto* sdl = dynamic_cast<SdlRenderer*>(&r)) return sdl->savePng(path, error);
  if (auto* sw = dynamic_cast<SoftwareRenderer*>(&r))
    return writePng(path, sw->pixels(), sw->width(), sw->height(), error);
  error = "this surface draws nothing";
  return false;
}

void installSdlHeadlessDrawing() {
  installSdlImageDecoder();
  HeadlessView::setRendererFactory([](Size frame) -> std::unique_ptr<Renderer> {
    // Fractions of the frame size are cut off: 640.5 becomes 640.
    return std::make_unique<SoftwareRenderer>(int(frame.width), int(frame.height));
  });
  HeadlessView::setScreenshotWriter([](Renderer& r, const std::string& path) {
    std::string error;
    if (saveFramePng(r, path, error)) return true;
    log("%s: %s", path.c_str(), error.c_str());
    return false;
  });
}

}  // namespace ox
