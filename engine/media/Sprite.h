// A sprite: a textured quad from an image file, a texture or a sprite-sheet frame, tinted by its
// displayed colour and opacity, flipped and blended as asked.
#pragma once

#include <array>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/Texture.h"

namespace ox {

class Sprite : public Node {
 public:
  // An empty sprite (no texture, no size) that a frame or texture may be given to later.
  static Sprite* create();
  // From an image file: its frame in a loaded sheet, else the file through the texture cache
  // (SpriteFrameCache::frameForImage); null when the image cannot be read.
  static Sprite* create(const std::string& file);
  // From a loaded sheet's frame; null after "my-warning : NAME is not exist." when missing.
  static Sprite* createWithSpriteFrameName(const std::string& name);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithTexture(Texture* texture, Rect rect);

  // Shows a frame; the content size becomes the frame's original size.
  void setSpriteFrame(SpriteFrame* frame);
  // By name; a missing frame logs the warning and leaves the sprite as it was.
  void setSpriteFrame(const std::string& name);
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  // Shows a whole texture (or a file's picture, from its sheet frame where a loaded sheet holds
  // it); the content size becomes its size.
  void setTexture(Texture* texture);
  void setTexture(const std::string& file);
  Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
  // Shows part of the current texture (pixels from its top-left corner; a sheet frame's texture is
  // the whole page), untrimmed.
  void setTextureRect(Rect rect);

  void setFlippedX(bool on) { flipX_ = on; }
  void setFlippedY(bool on) { flipY_ = on; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  void setBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode getBlendMode() const { return blend_; }

  // The quad in node space: lower-left, lower-right, upper-right, upper-left, with texture
  // coordinates and the displayed colour. Empty (all zero) without a frame.
  std::array<Vertex, 4> getQuad() const;
  void draw(Renderer& r, const Affine& world) override;

 protected:
  Sprite() = default;
  RefPtr<SpriteFrame> frame_;
  bool flipX_ = false, flipY_ = false;
  BlendMode blend_ = BlendMode::Normal;
};

// Appends the two triangles of a quad (lower-left, lower-right, upper-right, upper-left) to `out`,
// positions taken through `world`.
void appendQuad(const std::array<Vertex, 4>& quad, const Affine& world, Vertex* out);

}  // namespace ox
