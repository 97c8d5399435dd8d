// The SDL2 drawing back end: batched triangles through SDL_RenderGeometry, on a window or on an
// off-screen software surface (no display needed), with CPU clipping and PNG screenshots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TriangleClipper.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace ox {

class SdlRenderer : public Renderer {
 public:
  // Off-screen: a software renderer on its own surface of `width` × `height` pixels. Null when
  // SDL cannot make one.
  static std::unique_ptr<SdlRenderer> createSoftware(int width, int height);
  // On an existing SDL renderer (a window's); the renderer stays the caller's.
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void setViewTransform(const Affine& designToPixels) override;
  // Where the frame's pixels go on the target, and the part of the target the picture covers
  // (the rest, the bars, is cleared black): the window's letterbox and high-DPI scale.
  void setOutput(const Affine& frameToTarget, int x, int y, int width, int height);

  void beginFrame(Color4B clear) override;
  void drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices,
                     size_t count) override;
  void pushClip(const std::vector<std::vector<Vec2>>& polygons) override;
  void popClip() override;
  void endFrame() override;
  int drawCalls() const override { return calls_; }
  size_t triangles() const { return triangles_; }
  // Textures uploaded to the SDL renderer now.
  size_t uploads() const { return textures_.size(); }

  // A window's renderer: a frame whose every triangle, texture and colour is the same as the last
  // drawn one is not drawn again, and the window keeps showing it (see lastFrameDrawn).
  void setSkipUnchangedFrames(bool on) { skipUnchanged_ = on; }
  // The next frame is drawn whatever it holds (the window was uncovered or resized).
  void invalidate() { invalid_ = true; }
  // The last frame was drawn and must be presented; false when it was skipped as unchanged.
  bool lastFrameDrawn() const { return drawn_; }

  // A window's renderer: a file's decoded pixels are let go once they are on the graphics side
  // (read from the file again should the copy there be freed and the texture come back).
  void setReleaseUploadedPixels(bool on) { releaseUploaded_ = on; }
  // Two and a half seconds into a new scene (longer than the pre-level scene, so a level's sheets
  // outlast it), the copies of the textures that only the scenes before it drew are freed.
  void sceneChanged() override;
  static constexpr uint64_t kSceneSettleFrames = 150;

  // Normal and additive triangles of one texture in one draw call: textures are uploaded with
  // premultiplied alpha and drawn with (ONE, ONE_MINUS_SRC_ALPHA); a normal vertex carries its
  // colour times its opacity, an additive one the same with opacity 0, so that the one blend adds
  // it. On where the renderer can blend so (SDL's GPU renderers; not its software renderer, which
  // splits the batches at each change of blending instead). Off: split batches everywhere.
  void setMergeBlendModes(bool on);
  bool mergesBlendModes() const { return merge_; }

  // Reads the picture back at every end of frame (a window's screenshot must be taken before
  // the picture is shown). Off-screen targets can always be read.
  void setKeepLastFrame(bool on) { keepFrame_ = on; }
  // The last frame's picture as RGBA rows from the top.
  bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  // One pixel of an off-screen target (tests); transparent black outside or on a window.
  Color4B pixelAt(int x, int y) const;
  bool savePng(const std::string& path, std::string& error);

 private:
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
  void flush();
  void clearTarget();
  void submit(Texture* texture, BlendMode blend, const SDL_Vertex* vertices, size_t count);
  uint64_t frameHash() const;
  SDL_Texture* sdlTexture(Texture* t);
  void evictUnused();
  void dropTextures();

  SDL_Renderer* sdl_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // owned, off-screen only
  Affine view_, output_, toTarget_;
  int outX_ = 0, outY_ = 0, outW_ = 0, outH_ = 0;

  std::vector<SDL_Vertex> pending_;
  Texture* pendingTex_ = nullptr;
  BlendMode pendingBlend_ = BlendMode::Normal;
  std::vector<Vertex> clipped_;
  TriangleClipper clipper_;

  struct Cached {
    SDL_Texture* texture = nullptr;
    uint64_t lastFrame = 0;
    int scale = -1;
    bool kept = false;  // of a texture kept decoded: never freed for want of use
  };
  std::unordered_map<uint64_t, Cached> textures_;  // by texture serial
  uint64_t frame_ = 0;
  uint64_t sceneFrame_ = 0;  // the frame the running scene started on (0: the first scene)

  int batches_ = 0, calls_ = 0;
  size_t currentTriangles_ = 0, triangles_ = 0;

  // With skipUnchanged_, a frame's batches wait until its end, when it is known whether it differs
  // from the last one drawn.
  struct Batch {
    Texture* texture;
    BlendMode blend;
    size_t first, count;
  };
  bool releaseUploaded_ = false;
  bool canMerge_ = false;  // the renderer blends premultiplied colour
  bool merge_ = false;     // and does: one batch for both blends (textures premultiplied)
  std::vector<uint8_t> premultiplied_;  // scratch for uploads
  bool skipUnchanged_ = false;
  bool invalid_ = true;
  bool drawn_ = true;
  Color4B clear_{0, 0, 0, 255};
  std::vector<SDL_Vertex> frameVertices_;
  std::vector<Batch> frameBatches_;
  uint64_t lastHash_ = 0;

  bool keepFrame_ = false;
  std::vector<uint8_t> kept_;
  int keptW_ = 0, keptH_ = 0;
};

// Writes the last frame of an SDL or software renderer as PNG; false with `error` otherwise.
bool saveFramePng(Renderer& renderer, const std::string& path, std::string& error);

// Installs drawing for headless runs: the SDL2_image decoder, the CPU software renderer for
// headless surfaces, and the PNG screenshot writer.
void installSdlHeadlessDrawing();

}  // namespace ox
