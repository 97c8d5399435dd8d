// The window drawn by the CPU rasterizer: the picture is drawn in memory and copied to the
// window's surface, so no graphics driver is loaded (the choice where the only OpenGL is itself
// a software one). A frame that shows nothing new is not drawn again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FrameRecord.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"

struct SDL_Window;

namespace ox {

class SdlSurfaceRenderer : public Renderer {
 public:
  // Frames after a scene change when the textures the scenes before alone drew are let go (a
  // little longer than the pre-level scene, so a level's sheets outlast it), and frames a
  // texture may go undrawn before its pixels are let go.
  static constexpr uint64_t kSceneSettleFrames = 150;
  static constexpr uint64_t kUnusedFrames = 600;

  explicit SdlSurfaceRenderer(SDL_Window* window);
  SdlSurfaceRenderer(const SdlSurfaceRenderer&) = delete;
  SdlSurfaceRenderer& operator=(const SdlSurfaceRenderer&) = delete;

  // Whether the window has a surface to draw on.
  bool ok() const;
  void setViewTransform(const Affine& designToPixels) override { view_ = designToPixels; }
  // Where the frame's pixels go in the window and the part of it the picture covers (the rest,
  // the bars, is black): the same letterbox as the window's other renderers.
  void setOutput(const Affine& frameToTarget, int x, int y, int width, int height);

  void beginFrame(Color4B clear) override;
  void drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices,
                     size_t count) override;
  void pushClip(const std::vector<std::vector<Vec2>>& polygons) override;
  void popClip() override;
  void endFrame() override;
  int drawCalls() const override { return calls_; }
  void sceneChanged() override;

  // The rasterizer's threads (row bands; the picture is the same with any number).
  void setDrawThreads(int threads);
  int drawThreads() const { return threads_; }

  // The next frame is drawn whatever it holds (the window was uncovered or resized).
  void invalidate() { invalid_ = true; }
  // The last frame was drawn and copied to the surface; false when it was skipped as unchanged.
  bool lastFrameDrawn() const { return drawn_; }
  // Shows the surface in the window.
  void present();

  // The picture of the last frame drawn (RGBA rows from the top, the bars left out).
  const SoftwareRenderer* picture() const { return picture_.get(); }
  bool savePng(const std::string& path, std::string& error) const;

 private:
  void copyToSurface();
  void releaseUnused();

  SDL_Window* window_;
  std::unique_ptr<SoftwareRenderer> picture_;  // the size of the picture's part of the window
  Affine view_, output_;
  int outX_ = 0, outY_ = 0, outW_ = 0, outH_ = 0;
  Color4B clear_{0, 0, 0, 255};
  FrameRecord record_;
  uint64_t lastHash_ = 0;
  bool invalid_ = true;
  bool drawn_ = false;
  int calls_ = 0;
  int threads_ = 1;

  uint64_t frame_ = 0;
  uint64_t sceneFrame_ = 0;  // the frame the running scene started on (0: the first scene)
  std::unordered_map<uint64_t, uint64_t> lastUse_;  // texture serial → last frame drawn with it
};

}  // namespace ox
