// Timeline animations as loaded from a `.csb` file: the node tree and its key-framed tracks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

namespace ox {

// One node of the animation's tree, in its set-up pose.
struct TimelineNodeDef {
  std::string name;
  int parent = -1;    // index of an earlier node, or -1 for the animation's root
  std::string frame;  // a sprite-sheet frame, or
  std::string file;   // an image file; neither: an empty node
  Vec2 position{0, 0}, anchor{0.5f, 0.5f}, scale{1, 1};
  float rotation = 0;  // degrees, clockwise
  int opacity = 255;
  Color3B color;
  BlendMode blend = BlendMode::Normal;
  int z = 0;
  bool visible = true;
};

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Color, Frame, Visible };

struct TimelineKey {
  int frame = 0;
  float v[3] = {0, 0, 0};  // numbers (position, scale: 2; rotation, opacity: 1; colour: 3)
  std::string name;        // frame keys
  bool on = true;          // visible keys
};

struct TimelineTrack {
  int node = 0;
  TimelineProperty property = TimelineProperty::Position;
  std::vector<TimelineKey> keys;  // frames strictly increasing
};

struct TimelineData {
  float fps = 60;
  int duration = 0;  // the last frame
  std::vector<TimelineNodeDef> nodes;
  std::vector<TimelineTrack> tracks;

  // The deepest chain of nodes under one another a timeline may hold.
  static constexpr int kMaxNodeDepth = 64;

  // Parses a document; on failure returns null with error "FILE: what is wrong".
  static std::shared_ptr<const TimelineData> parse(const std::string& text, const std::string& file,
                                                   std::string& error);
  // Loads an asset once and keeps it; failures are not kept, so a fixed file loads next time.
  static std::shared_ptr<const TimelineData> load(const std::string& path, std::string& error);
  static void purgeCache();
};

// The value of a number track at a (fractional) frame: linear between keys, held outside them.
// Inline: every running animation samples each of its tracks every frame.
inline void sampleTrack(const TimelineTrack& t, float frame, float out[3]) {
  const auto& k = t.keys;
  const TimelineKey* a;
  if (frame <= k.front().frame) {
    a = &k.front();
  } else if (frame >= k.back().frame) {
    a = &k.back();
  } else {
    // The first key after the frame; most tracks have two keys, and then it is the second.
    const TimelineKey* next = &k[1];
    if (k.size() > 2) {
      size_t lo = 1, hi = k.size() - 1;
      while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (frame < static_cast<float>(k[mid].frame))
          hi = mid;
        else
          lo = mid + 1;
      }
      next = &k[lo];
    }
    const TimelineKey& b = *next;
    const TimelineKey& before = *(next - 1);
    const float u =
        (frame - static_cast<float>(before.frame)) / static_cast<float>(b.frame - before.frame);
    for (int i = 0; i < 3; ++i) out[i] = before.v[i] + (b.v[i] - before.v[i]) * u;
    return;
  }
  out[0] = a->v[0];
  out[1] = a->v[1];
  out[2] = a->v[2];
}
// The key in force at a frame for frame and visible tracks (the last at or before it; the first
// before any).
const TimelineKey& heldKey(const TimelineTrack& t, float frame);

}  // namespace ox
