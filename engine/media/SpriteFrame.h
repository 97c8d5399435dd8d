// A sprite frame: a rectangle of a texture page, maybe stored turned, with its trim offset and
// original size.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/media/Texture.h"

namespace ox {

class SpriteFrame : public Ref {
 public:
  // `rect` is in texture pixels from the page's top-left corner and has the frame's upright size;
  // a rotated frame is stored in the page turned 90° clockwise (it covers rect.height × rect.width
  // there). `offset` moves the trimmed image's centre from the original's centre (y up);
  // `originalSize` is the untrimmed size.
  static SpriteFrame* create(Texture* texture, Rect rect, bool rotated, Vec2 offset,
                             Size originalSize);
  // The whole texture, untrimmed.
  static SpriteFrame* createWithTexture(Texture* texture);
  static SpriteFrame* createWithTexture(Texture* texture, Rect rect);

  Texture* getTexture() const { return texture_.get(); }
  Rect getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  Vec2 getOffset() const { return offset_; }
  Size getOriginalSize() const { return originalSize_; }
  // The texture coordinates (0-1) of the frame's upright corners: lower-left, lower-right,
  // upper-right, upper-left (a turned frame's lower-left is its region's top-left).
  void texCoords(Vec2 out[4]) const;

 private:
  SpriteFrame() = default;
  RefPtr<Texture> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

}  // namespace ox
