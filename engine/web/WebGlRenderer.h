// The browser's drawing on the GPU: WebGL 2 through emscripten's GLES 3 bindings. Each texture is
// uploaded once (premultiplied alpha), a frame's vertices go up in one buffer, and consecutive
// triangles of one texture are one draw call whatever their blending (normal and additive share
// the one premultiplied blend, as the desktop window's GPU path does). The canvas keeps its
// picture between frames: a frame shades only the part of it that changed since the last one
// drawn (FrameRecord::changedArea), and one that changes nothing is not drawn at all.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/FrameRecord.h"
#include "engine/render/Renderer.h"
#include "engine/render/TriangleClipper.h"

namespace ox {

class WebGlRenderer : public Renderer {
 public:
  // A WebGL 2 context on the page's canvas (CSS selector `canvas`, e.g. "#canvas"); null where the
  // browser refuses one (the page then draws with the CPU rasterizer).
  static std::unique_ptr<WebGlRenderer> create(const char* canvas);
  ~WebGlRenderer() override;
  WebGlRenderer(const WebGlRenderer&) = delete;
  WebGlRenderer& operator=(const WebGlRenderer&) = delete;

  void setViewTransform(const Affine& designToPixels) override { view_ = designToPixels; }
  // The canvas's size in device pixels, where the frame's pixels go on it and the part the
  // picture covers (the rest, the bars, is black).
  void setOutput(int canvasWidth, int canvasHeight, const Affine& frameToCanvas, int x, int y,
                 int width, int height);

  void beginFrame(Color4B clear) override;
  void drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices,
                     size_t count) override;
  void pushClip(const std::vector<std::vector<Vec2>>& polygons) override;
  void popClip() override;
  void endFrame() override;
  int drawCalls() const override { return calls_; }
  void sceneChanged() override;

  // The next frame is drawn whatever it holds (the canvas was resized or its context restored).
  void invalidate() { invalid_ = true; }
  // The last frame was drawn on the canvas; false when it was left as it was, unchanged.
  bool lastFrameDrawn() const { return drawn_; }
  size_t uploads() const { return textures_.size(); }
  // The canvas pixels the last drawn frame shaded (x, y from the top left, width, height).
  void shadedArea(int& x, int& y, int& width, int& height) const {
    x = shadedX_, y = shadedY_, width = shadedW_, height = shadedH_;
  }

  // The picture the last frame drew, read back from the canvas (RGBA rows from the top); only
  // right after endFrame, in the same animation frame. False when the last frame was not drawn.
  bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  // The last frame drawn again by the CPU rasterizer at the same size and place (for comparing
  // the two back ends' pictures).
  bool drawWithCpu(std::vector<uint8_t>& rgba, int& width, int& height) const;

  // Frames after a scene change when the textures only the scenes before it drew are let go, and
  // frames a texture may go undrawn before it is.
  static constexpr uint64_t kSceneSettleFrames = 150;
  static constexpr uint64_t kUnusedFrames = 600;

 private:
  WebGlRenderer() = default;
  bool setUp();
  class Submit;
  struct GlVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };
  struct Batch {
    unsigned texture;
    int first, count;
    bool opaque;  // every fragment opaque: drawn without blending (no read of the canvas)
  };
  void addTriangles(Texture* texture, BlendMode blend, const Vertex* v, size_t count);
  unsigned glTexture(Texture* t, bool& opaque);
  void evictUnused();

  int context_ = 0;
  unsigned program_ = 0, vao_ = 0, buffer_ = 0, white_ = 0;
  int scaleUniform_ = -1;
  size_t bufferBytes_ = 0;  // the vertex buffer's size on the GPU
  int canvasW_ = 1, canvasH_ = 1;
  Affine view_, output_;
  int outX_ = 0, outY_ = 0, outW_ = 1, outH_ = 1;
  Color4B clear_{0, 0, 0, 255};

  FrameRecord record_, last_;  // this frame's drawing, and the last one drawn
  std::vector<FrameRecord::Piece> pieces_, lastPieces_;
  uint64_t lastHash_ = 0, lastSeed_ = 0;
  int shadedX_ = 0, shadedY_ = 0, shadedW_ = 0, shadedH_ = 0;  // what the last frame shaded
  bool invalid_ = true, drawn_ = false;

  // Filled while a recorded frame is played into GL.
  Affine toCanvas_;
  TriangleClipper clipper_;
  std::vector<Vertex> clipped_;
  std::vector<GlVertex> vertices_;
  std::vector<Batch> batches_;
  int calls_ = 0;

  struct Cached {
    unsigned texture = 0;
    uint64_t lastFrame = 0;
    int smooth = -1;
    bool kept = false;    // of a texture kept decoded: never freed for want of use
    bool opaque = false;  // every texel has alpha 255
  };
  std::unordered_map<uint64_t, Cached> textures_;  // by texture serial
  std::vector<uint8_t> premultiplied_;             // scratch for uploads
  uint64_t frame_ = 0;
  uint64_t sceneFrame_ = 0;  // the frame the running scene started on (0: the first scene)
};

}  // namespace ox
