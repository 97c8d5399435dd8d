// Skeletal animations as loaded from our skeleton JSON and its text atlas: bones, slots, clips.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace ox {

// The atlas: one page image and named rectangles on it (pixels, origin top left).
struct SkeletonAtlas {
  std::string page;      // the image, as named in the atlas (beside the atlas file)
  std::string pagePath;  // the same, resolved against the atlas's folder
  std::map<std::string, Rect> regions;

  // On failure returns false with error "FILE:LINE: what is wrong".
  static bool parse(const std::string& text, const std::string& file, SkeletonAtlas& out,
                    std::string& error);
};

struct SkeletonBone {
  std::string name;
  int parent = -1;                                           // an earlier bone, or -1 for a root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // set-up pose; degrees clockwise
};

struct SkeletonSlot {
  std::string name;
  int bone = 0;
  std::string region;  // empty: shows nothing
};

struct SkeletonKey {
  float t = 0;
  float a = 0, b = 0;  // translate x y, rotate angle, scale x y, opacity
  std::string name;    // region keys
};

struct SkeletonBoneTimeline {
  int bone = 0;
  std::vector<SkeletonKey> translate, rotate, scale;
};

struct SkeletonSlotTimeline {
  int slot = 0;
  std::vector<SkeletonKey> region, opacity;
};

struct SkeletonAnimation {
  float duration = 0;  // seconds
  std::vector<SkeletonBoneTimeline> bones;
  std::vector<SkeletonSlotTimeline> slots;
};

struct SkeletonData {
  std::vector<SkeletonBone> bones;
  std::vector<SkeletonSlot> slots;  // in drawing order
  std::map<std::string, SkeletonAnimation> animations;
  SkeletonAtlas atlas;

  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;

  // Parses a skeleton document against its atlas (every region named must be in the atlas).
  // On failure returns null with error "FILE: what is wrong".
  static std::shared_ptr<const SkeletonData> parse(const std::string& text, const std::string& file,
                                                   const SkeletonAtlas& atlas, std::string& error);
  // Loads both files once and keeps them; failures are not kept.
  static std::shared_ptr<const SkeletonData> load(const std::string& jsonPath,
                                                  const std::string& atlasPath, std::string& error);
  static void purgeCache();
};

// Linear between keys, held outside them; `fallback` when there are no keys.
void sampleSkeletonKeys(const std::vector<SkeletonKey>& keys, float t, float fallbackA,
                        float fallbackB, float& a, float& b);
// The region key in force at time t, or null when there are no keys.
const SkeletonKey* heldSkeletonKey(const std::vector<SkeletonKey>& keys, float t);

}  // namespace ox
