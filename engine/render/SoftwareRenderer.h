// A CPU rasterizer that draws frames into memory: the off-screen renderer of headless runs and
// tests (no display, no SDL). Same batching count and clipping as the window's renderer on a GPU.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TriangleClipper.h"

namespace ox {

class SoftwareRenderer : public Renderer {
 public:
  SoftwareRenderer(int width, int height);

  void setViewTransform(const Affine& designToPixels) override { view_ = designToPixels; }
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
  // The picture: RGBA bytes, rows from the top.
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
  void fill(const Primitive& prim, const Texture* tex, BlendMode blend);
  bool isOpaque(const Texture& tex);

  int width_, height_;
  std::vector<uint8_t> pixels_;
  Affine view_;
  TriangleClipper clipper_;
  std::unordered_map<uint64_t, bool> opaque_;  // by texture serial: no texel lets light through
  std::vector<Vertex> clipped_;
  Texture* lastTex_ = nullptr;
  bool batchOpen_ = false;
  int batches_ = 0, calls_ = 0;
  size_t currentTriangles_ = 0, triangles_ = 0;
};

}  // namespace ox
