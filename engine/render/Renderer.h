// What nodes draw with: textured, tinted triangles in batches, blending and clipping.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace ox {

class Texture;

enum class BlendMode { Normal, Additive };

struct Vertex {
  Vec2 pos;       // design units, world space
  Vec2 uv;        // 0..1 texture coordinates
  Color4B color;  // tint and opacity (non-premultiplied)
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Where design units land on the frame: world space to pixels from the top-left corner. The
  // director sets it from the view before every frame; the default is the identity.
  virtual void setViewTransform(const Affine& designToPixels) {}
  virtual void beginFrame(Color4B clear) = 0;
  // Triangles (three vertices each, `vertices.size()` a multiple of 3); texture null draws flat
  // colour. Consecutive calls with the same texture are merged into one draw call, normal and
  // additive blending alike (the window draws both in one batch with premultiplied alpha; where
  // its renderer cannot, a change of blending starts a new call there too).
  virtual void drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices,
                             size_t count) = 0;
  // Clipping to a union of convex polygons (world space); nested pushes intersect.
  virtual void pushClip(const std::vector<std::vector<Vec2>>& polygons) = 0;
  virtual void popClip() = 0;
  virtual void endFrame() = 0;
  // Draw calls issued by the last complete frame.
  virtual int drawCalls() const = 0;
  // A new scene runs from the next frame on: a window's back end lets go of the textures that
  // only the scenes before it drew (the director tells it).
  virtual void sceneChanged() {}
};

// The transform from design units (origin lower left) to the pixels of a frame (origin top left)
// when `visible` design units fill `frame` pixels.
inline Affine viewTransformFor(Size visible, Size frame) {
  float sx = visible.width > 0 ? frame.width / visible.width : 1;
  float sy = visible.height > 0 ? frame.height / visible.height : 1;
  return {sx, 0, 0, -sy, 0, frame.height};
}

// Draws nothing; counts what it is given.
class NullRenderer : public Renderer {
 public:
  void beginFrame(Color4B) override {
    current_ = 0;
    batches_ = 0;
    lastTex_ = nullptr;
  }
  void drawTriangles(Texture* t, BlendMode, const Vertex*, size_t count) override {
    if (!count) return;
    if (batches_ == 0 || t != lastTex_) ++batches_;
    lastTex_ = t;
    current_ += count / 3;
  }
  void pushClip(const std::vector<std::vector<Vec2>>&) override {
    lastTex_ = nullptr;
    ++batches_;
  }
  void popClip() override { lastTex_ = nullptr; }
  void endFrame() override {
    calls_ = batches_;
    triangles_ = current_;
  }
  int drawCalls() const override { return calls_; }
  size_t triangles() const { return triangles_; }

 private:
  Texture* lastTex_ = nullptr;
  int batches_ = 0, calls_ = 0;
  size_t current_ = 0, triangles_ = 0;
};

}  // namespace ox
