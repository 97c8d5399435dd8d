// A skeletal animation on stage: bones posed by named animations, slots showing atlas regions.
//
//   auto* box = ox::SkeletonNode::createWithJsonFile("gift/lihe.json", "gift/lihe.atlas", 1);
//   box->setAnimation(0, "animation", true);
//   panel->addChild(box);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace ox {

struct SkeletonData;
struct SkeletonAnimation;
class Texture;

class SkeletonNode : public Node {
 public:
  // Never null: files that cannot be read or checked log "FILE: what is wrong" and give an empty
  // skeleton that draws nothing.
  static SkeletonNode* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                          float scale = 1);
  static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data, float scale = 1);

  // Starts an animation on a track from its beginning; false (and a log line) when the skeleton
  // has no such animation. Later tracks are applied over earlier ones.
  bool setAnimation(int track, const std::string& name, bool loop);
  void clearTrack(int track);
  void clearTracks();
  // Called when an animation reaches its end: once for a single play, each round when looping.
  using CompleteListener = std::function<void(int track, const std::string& name)>;
  void setCompleteListener(CompleteListener fn) { complete_ = std::move(fn); }
  // The animation a track plays ("" for none), and its time in seconds.
  std::string getCurrentAnimation(int track) const;
  float getTrackTime(int track) const;
  bool hasAnimation(const std::string& name) const;
  void setTimeScale(float s) { timeScale_ = s; }
  bool loaded() const { return loaded_; }

  // Where a bone is now, in this node's space (for tests and attaching things); identity when
  // there is no such bone.
  Affine getBoneTransform(const std::string& bone) const;
  // The region a slot shows now ("" for none).
  std::string getSlotRegion(const std::string& slot) const;

  void update(float dt) override;
  void draw(Renderer& r, const Affine& world) override;

 protected:
  SkeletonNode() = default;
  bool initWithData(std::shared_ptr<const SkeletonData> data, float scale, bool loaded);

 private:
  struct Track {
    const SkeletonAnimation* anim = nullptr;
    std::string name;
    float time = 0;
    bool loop = false, done = false;
  };
  struct BonePose {
    float x, y, rotation, scaleX, scaleY;
  };
  void pose();

  std::shared_ptr<const SkeletonData> data_;
  RefPtr<Texture> page_;
  float scale_ = 1, timeScale_ = 1;
  bool loaded_ = true;
  std::map<int, Track> tracks_;
  CompleteListener complete_;
  std::vector<Affine> world_;                // per bone, in node space
  std::vector<const std::string*> regions_;  // per slot
  std::vector<float> opacity_;               // per slot, 0-255
  std::vector<Vertex> vertices_;
};

}  // namespace ox
