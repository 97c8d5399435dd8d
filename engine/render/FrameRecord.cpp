// Recording, hashing and replaying a frame's drawing calls.
#include "engine/render/FrameRecord.h"

#include <algorithm>
#include <cstring>

#include "engine/media/Texture.h"

namespace ox {

namespace {

// Folds 64-bit words into one running state. Shifted copies of the state go in before the
// multiply, so the result depends on the order of the words as well as on their values.
struct Mixer {
  uint64_t h;
  void operator()(uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
  }
  // Copies with memcpy, as the data need not be aligned for 8-byte words. 20 bytes make two 8-byte
  // words and one 4-byte word; a tail of one to three bytes would go unhashed, which the size
  // asserts in hash() rule out.
  void words(const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      (*this)(w);
    }
    for (; i + 4 <= bytes; i += 4) {
      uint32_t w;
      std::memcpy(&w, p + i, 4);
      (*this)(w);
    }
  }
};

}  // namespace

void FrameRecord::clear() {
  ops_.clear();
  vertices_.clear();
  clips_.clear();
}

void FrameRecord::drawTriangles(Texture* texture, BlendMode blend, const Vertex* v, size_t count) {
  if (!count) return;
  // The start is kept as an index, taken before the append, because growing vertices_ may move its
  // storage and leave a pointer dangling.
  ops_.push_back({Kind::Draw, blend, texture, vertices_.size(), count});
  vertices_.insert(vertices_.end(), v, v + count);
}

void FrameRecord::pushClip(const std::vector<std::vector<Vec2>>& polygons) {
  ops_.push_back({Kind::PushClip, BlendMode::Normal, nullptr, clips_.size(), 0});
  clips_.push_back(polygons);
}

void FrameRecord::popClip() {
  ops_.push_back({Kind::PopClip, BlendMode::Normal, nullptr, 0, 0});
}

uint64_t FrameRecord::hash(uint64_t seed) const {
  Mixer mix{seed ^ 0x9E3779B97F4A7C15ull};
  static_assert(sizeof(Vertex) % 4 == 0, "vertices hash as words");
  static_assert(sizeof(Vec2) == 8, "clip points hash as words");
  for (const Op& op : ops_) {
    mix(uint64_t(op.kind) | uint64_t(op.blend) << 8 |
        uint64_t(op.texture && op.texture->isSmooth()) << 16 | uint64_t(op.count) << 24);
    if (op.kind == Kind::Draw) {
      mix(op.texture ? op.texture->serial() : 0);
      mix.words(vertices_.data() + op.first, op.count * sizeof(Vertex));
    } else if (op.kind == Kind::PushClip) {
      for (const auto& polygon : clips_[op.first]) {
        // The sizes mark where polygons end, so 3 and 5 points are mixed differently from the same
        // points split 4 and 4.
        mix(polygon.size());
        mix.words(polygon.data(), polygon.size() * sizeof(Vec2));
      }
    }
  }
  return mix.h;
}

void FrameRecord::replay(Renderer& r) const {
  for (const Op& op : ops_) {
    switch (op.kind) {
      case Kind::Draw:
        r.drawTriangles(op.texture, op.blend, vertices_.data() + op.first, op.count);
        break;
      case Kind::PushClip:
        r.pushClip(clips_[op.first]);
        break;
      case Kind::PopClip:
        r.popClip();
        break;
    }
  }
}

void FrameRecord::Box::add(const Box& b) {
  if (b.empty()) return;
  // A default box has corners 0, 0, -1, -1, so taking min and max with it would stretch the result
  // to the origin.
  if (empty()) {
    *this = b;
    return;
  }
  x0 = std::min(x0, b.x0);
  y0 = std::min(y0, b.y0);
  x1 = std::max(x1, b.x1);
  y1 = std::max(y1, b.y1);
}

std::vector<FrameRecord::Piece> FrameRecord::pieces() const {
  std::vector<Piece> out;
  out.reserve(ops_.size());
  auto span = [](Box& box, const Vec2& p) { box.add({p.x, p.y, p.x, p.y}); };
  for (const Op& op : ops_) {
    // Every call starts from the same seed, so its hash does not depend on the calls before it and
    // can be matched at another index in another frame.
    Mixer mix{0x9E3779B97F4A7C15ull};
    mix(uint64_t(op.kind) | uint64_t(op.blend) << 8 |
        uint64_t(op.texture && op.texture->isSmooth()) << 16 | uint64_t(op.count) << 24);
    Piece piece{0, {}};
    if (op.kind == Kind::Draw) {
      mix(op.texture ? op.texture->serial() : 0);
      mix.words(vertices_.data() + op.first, op.count * sizeof(Vertex));
      for (size_t i = 0; i < op.count; ++i) span(piece.box, vertices_[op.first + i].pos);
    } else if (op.kind == Kind::PushClip) {
      for (const auto& polygon : clips_[op.first]) {
        mix(polygon.size());
        mix.words(polygon.data(), polygon.size() * sizeof(Vec2));
        for (const Vec2& p : polygon) span(piece.box, p);
      }
    }
    piece.hash = mix.h;
    out.push_back(piece);
  }
  return out;
}

FrameRecord::Box FrameRecord::changedArea(const std::vector<Piece>& before,
                                          const std::vector<Piece>& after) {
  const size_t n = before.size(), m = after.size();
  size_t first = 0;
  while (first < n && first < m && before[first].hash == after[first].hash) ++first;
  size_t last = 0;  // calls alike at the end, after the first ones
  // The limits n - first and m - first keep a call from counting in both runs. From one call A to
  // A, A: first is 1, last stays 0, and the second A's box is returned.
  while (last < n - first && last < m - first &&
         before[n - 1 - last].hash == after[m - 1 - last].hash)
    ++last;
  Box box;
  // Old boxes count as well as new ones, since a call that moved or vanished leaves pixels to
  // redraw where it was.
  for (size_t i = first; i < n - last; ++i) box.add(before[i].box);
  for (size_t i = first; i < m - last; ++i) box.add(after[i].box);
  return box;
}

// Drops only repeats in a row: draws with A, A, B, A give A, B, A.
std::vector<Texture*> FrameRecord::textures() const {
  std::vector<Texture*> out;
  for (const Op& op : ops_)
    if (op.kind == Kind::Draw && op.texture && (out.empty() || out.back() != op.texture))
      out.push_back(op.texture);
  return out;
}

}  // namespace ox
