// One frame's drawing kept as data: compared with the frame before by a hash and played into a
// renderer later, so a window can leave undrawn a frame that shows nothing new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace ox {

class FrameRecord {
 public:
  void clear();
  // The calls of a frame, in order; the vertices are copied, the textures must outlive replay().
  void drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices, size_t count);
  void pushClip(const std::vector<std::vector<Vec2>>& polygons);
  void popClip();

  // Everything the frame puts on screen: each call's texture (by serial and sampling), blending,
  // vertices and clip regions, mixed into `seed` (the target's own state, such as the clear
  // colour and the picture's place).
  uint64_t hash(uint64_t seed) const;
  // Makes the recorded calls on `r`, between its beginFrame and endFrame.
  void replay(Renderer& r) const;
  // The textures the frame draws with, each once per call that uses it (nulls left out).
  std::vector<Texture*> textures() const;
  bool empty() const { return ops_.empty(); }

 private:
  enum class Kind : uint8_t { Draw, PushClip, PopClip };
  struct Op {
    Kind kind;
    BlendMode blend;
    Texture* texture;
    size_t first, count;  // vertices (Draw) or the clip's index (PushClip)
  };
  std::vector<Op> ops_;
  std::vector<Vertex> vertices_;
  std::vector<std::vector<std::vector<Vec2>>> clips_;
};

}  // namespace ox
