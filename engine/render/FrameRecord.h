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

  // The area a frame's calls cover, in design units: x0 <= x1 and y0 <= y1 unless empty.
  struct Box {
    float x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
    void add(const Box& b);
  };
  // One call of a frame: what it draws or clips to (hashed as hash() mixes it) and the box its
  // vertices or clip polygons span (a pop of a clip covers nothing).
  struct Piece {
    uint64_t hash;
    Box box;
  };
  std::vector<Piece> pieces() const;
  // Where two frames' pictures may differ (over the same target in the same state): the boxes
  // of the calls between their common first and last calls. Outside it every pixel is made by
  // the same calls in the same order, under the same clips. Empty when the calls are the same.
  static Box changedArea(const std::vector<Piece>& before, const std::vector<Piece>& after);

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
