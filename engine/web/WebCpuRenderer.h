// The browser's drawing where WebGL 2 is refused: the CPU rasterizer draws the frame in memory and
// only the rows that changed are copied into the canvas's 2D context. A frame that would show the
// same picture as the last one is neither drawn nor copied.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/FrameRecord.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"

namespace ox {

class WebCpuRenderer : public Renderer {
 public:
  WebCpuRenderer() = default;

  void setViewTransform(const Affine& designToPixels) override { view_ = designToPixels; }
  // As WebGlRenderer::setOutput.
  void setOutput(int canvasWidth, int canvasHeight, const Affine& frameToCanvas, int x, int y,
                 int width, int height);

  void beginFrame(Color4B clear) override;
  void drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices,
                     size_t count) override;
  void pushClip(const std::vector<std::vector<Vec2>>& polygons) override;
  void popClip() override;
  void endFrame() override;
  int drawCalls() const override { return calls_; }

  void invalidate() { invalid_ = true; }
  bool lastFrameDrawn() const { return drawn_; }
  // Copies what changed since the last copy into the canvas (after a drawn frame); false when
  // nothing was copied.
  bool present();
  const SoftwareRenderer* picture() const { return picture_.get(); }

 private:
  std::unique_ptr<SoftwareRenderer> picture_;  // the size of the picture's part of the canvas
  std::vector<uint8_t> shown_;                 // what the canvas shows of it
  Affine view_, output_;
  int canvasW_ = 1, canvasH_ = 1;
  int outX_ = 0, outY_ = 0, outW_ = 1, outH_ = 1;
  Color4B clear_{0, 0, 0, 255};
  FrameRecord record_;
  uint64_t lastHash_ = 0;
  bool invalid_ = true, drawn_ = false, resized_ = true;
  int calls_ = 0;
};

}  // namespace ox
