// A CPU rasterizer that draws frames into memory: the off-screen renderer of headless runs, tests
// and the browser, and the window's where its only OpenGL is a software one. Same batching count
// and clipping as the window's renderer on a GPU.
// A frame whose view scales design units up (a screen larger than the design size) is drawn at
// design size and scaled up once when it ends: most images are made for the design size, so they
// would be scaled up and smoothed anyway, and there are far fewer pixels to draw.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/FrameScaler.h"
#include "engine/render/RasterSpans.h"
#include "engine/render/Renderer.h"
#include "engine/render/RowBands.h"
#include "engine/render/TriangleClipper.h"

namespace ox {

class SoftwareRenderer : public Renderer {
 public:
  SoftwareRenderer(int width, int height);
  ~SoftwareRenderer() override;

  void setViewTransform(const Affine& designToPixels) override { view_ = designToPixels; }
  // Off: every frame is drawn at the screen's own size (on by default; see above).
  void setScaleOnce(bool on) { scaleOnce_ = on; }
  // Threads that draw each frame together (1, the default: none). Each takes its own bands of
  // rows once the frame ends, so the picture is the same whatever the number.
  void setThreads(int threads);
  // The size the last frame begun is drawn at (the screen's, or the design size scaled once).
  int drawnWidth() const { return cw_; }
  int drawnHeight() const { return ch_; }
  void beginFrame(Color4B clear) override;
  void drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices,
                     size_t count) override;
  void pushClip(const std::vector<std::vector<Vec2>>& polygons) override;
  void popClip() override;
  void endFrame() override;
  int drawCalls() const override { return calls_; }
  size_t triangles() const { return triangles_; }

  int width() const { return width_; }
  int height() const { return height_; }
  // The picture: RGBA bytes, rows from the top (a frame drawn at design size is there once it
  // has ended).
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  Color4B pixelAt(int x, int y) const;

 private:
  struct Screen {
    float x, y;
  };
  // A triangle, or a quad made of two: its corners on screen (in one winding) and the triangle
  // whose vertices give the texture coordinates and colours.
  struct Primitive {
    Screen corner[3];         // the attribute triangle's corners
    const Vertex* vertex[3];  // and vertices
    Screen edgeCorner[4];     // a quad's outline
    int corners = 3;
  };
  Screen project(Vec2 p) const;
  static float triangleArea(const Screen* p);
  static void plane(const Primitive& prim, float a0, float a1, float a2, float& dx, float& dy,
                    float& base);
  void rasterizeTriangle(const Vertex* t, const Texture* tex, BlendMode blend);
  // Two triangles sharing an edge drawn as one convex quad, when they are one (else false).
  bool rasterizeQuad(const Vertex* t, const Texture* tex, BlendMode blend);
  // Inside is w(x, y) = A x + B y + C >= 0 (strict on edges that are neither top nor left).
  struct Edge {
    float A, B, C;
    bool inclusive;
  };
  // A primitive set up for drawing: its rows and how each is drawn.
  struct Rows {
    Edge e[4];
    int edges = 0;
    int y0 = 0, y1 = -1, xLo = 0, xHi = -1;  // rows and columns it may cover
    SpanSetup s;
    SpanFn span = nullptr;
    bool textured = false, solid = false;  // solid: one opaque colour, filled
    uint32_t solidWord = 0;
    float ub = 0, udx = 0, udy = 0, vb = 0, vdx = 0, vdy = 0;  // texel planes
  };
  static constexpr int kBandRows = 8;  // rows a band takes at a time
  void fill(const Primitive& prim, const Texture* tex, BlendMode blend);
  bool setUp(const Primitive& prim, const Texture* tex, BlendMode blend, Rows& r);
  // The rows of r that fall to `band` of `bands`.
  void drawRows(const Rows& r, int band, int bands);
  void drawRow(const Rows& r, int y);
  void releaseHeld();
  bool isOpaque(const Texture& tex);

  int width_, height_;
  std::vector<uint8_t> pixels_;
  Affine view_;      // design units to the screen's pixels
  Affine drawView_;  // and to the pixels drawn (the screen's, or the design-size canvas)
  bool scaleOnce_ = true, scaled_ = false;
  std::vector<uint8_t> canvas_;  // the frame at design size, when it is drawn so
  uint8_t* target_;              // what rows are drawn into: pixels_ or canvas_
  int cw_, ch_;                  // and its size
  FrameScaler scaler_;
  FrameScaler::Scratch scratch_;
  Rows rows_;                        // the primitive being drawn (no threads)
  std::unique_ptr<RowBands> bands_;  // with threads: the frame's primitives wait for them
  std::vector<Rows> jobs_;
  std::vector<Texture*> held_;  // and their textures are held until drawn
  std::vector<FrameScaler::Scratch> bandScratch_;
  float scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;  // of the canvas, as set up
  TriangleClipper clipper_;
  std::unordered_map<uint64_t, bool> opaque_;  // by texture serial: no texel lets light through
  std::vector<Vertex> clipped_;
  Texture* lastTex_ = nullptr;
  bool batchOpen_ = false;
  int batches_ = 0, calls_ = 0;
  size_t currentTriangles_ = 0, triangles_ = 0;
};

}  // namespace ox
