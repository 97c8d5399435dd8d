// Skeletal animation nodes: tracks, posing bones and slots, drawing regions in one batch.
#include "engine/media/SkeletonNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/media/SkeletonData.h"
#include "engine/media/Texture.h"
#include "engine/media/TextureCache.h"

namespace ox {

namespace {
// Plays skeletal animations on numbered tracks and draws the resulting slots as textured
// rectangles. Both factories go through initWithData, which sets data_ before the first pose(), so
// the other methods read it without a null check. Changing a track or advancing time in update()
// ends in pose(), which rebuilds bone transforms and slot states from the set-up pose and the
// tracks. draw() and the bone and slot getters work from that result. Tracks and regions_ hold
// pointers into data_, so the node must keep that data for as long as they are in use.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Translation, then clockwise rotation and scale.
Affine localTransform(float x, float y, float rotation, float sx, float sy) {
  // Negated because a positive angle turns counter-clockwise when y points up: a rotation of 90
  // sends the x axis to (0, -1), straight down.
  float rad = -rotation * kDegToRad;
  float c = std::cos(rad), s = std::sin(rad);
  return {c * sx, s * sx, -s * sy, c * sy, x, y};
}
}  // namespace

SkeletonNode* SkeletonNode::createWithJsonFile(const std::string& jsonFile,
                                               const std::string& atlasFile, float scale) {
  std::string error;
  auto data = SkeletonData::load(jsonFile, atlasFile, error);
  if (!data) log("%s", error.c_str());
  auto* n = new SkeletonNode();
  // A failed load still gets an empty skeleton, so data_ is not null and pose() simply has nothing
  // to loop over.
  n->initWithData(data ? data : std::make_shared<SkeletonData>(), scale, data != nullptr);
  return autoreleased(n);
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data, float scale) {
  auto* n = new SkeletonNode();
  bool ok = data != nullptr;
  n->initWithData(ok ? std::move(data) : std::make_shared<SkeletonData>(), scale, ok);
  return autoreleased(n);
}

bool SkeletonNode::initWithData(std::shared_ptr<const SkeletonData> data, float scale,
                                bool loaded) {
  data_ = std::move(data);
  scale_ = scale;
  loaded_ = loaded;
  if (!data_->atlas.pagePath.empty())
    page_ = TextureCache::instance().addImage(data_->atlas.pagePath);
  pose();
  scheduleUpdate();
  return true;
}

// --- tracks

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  auto it = data_->animations.find(name);
  if (it == data_->animations.end()) {
    // Silent after a failed load, where every name would be missing for the same reason.
    if (loaded_) log("skeleton: no animation '%s'", name.c_str());
    // An unknown name also stops whatever the track was playing, and its bones return to the
    // set-up pose or to other tracks.
    tracks_.erase(track);
    pose();
    return false;
  }
  tracks_[track] = Track{&it->second, name, 0, loop, false};
  pose();
  return true;
}

void SkeletonNode::clearTrack(int track) {
  tracks_.erase(track);
  pose();
}

void SkeletonNode::clearTracks() {
  tracks_.clear();
  pose();
}

std::string SkeletonNode::getCurrentAnimation(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? std::string() : it->second.name;
}

float SkeletonNode::getTrackTime(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? 0 : it->second.time;
}

bool SkeletonNode::hasAnimation(const std::string& name) const {
  return data_->animations.count(name) != 0;
}

void SkeletonNode::update(float dt) {
  std::vector<std::pair<int, std::string>> finished;
  for (auto& [index, t] : tracks_) {
    if (t.done) continue;
    t.time += dt * timeScale_;
    const float d = t.anim->duration;
    if (t.time + 1e-5f < d) continue;  // the slack lets n frames of 1/60 s end on time
    if (t.loop && d > 0) {
      // Keeps the overshoot so that loops don't drift: with d = 0.5, a time of 0.6 becomes 0.1.
      // The max covers an end reached through the slack, where time - d is slightly negative.
      t.time = std::fmod(std::max(0.0f, t.time - d), d);
    } else {
      // A finished track stays in the map, holding its last pose and still reporting its name,
      // until it is replaced or cleared.
      t.time = d;
      t.done = true;
    }
    // Collected here and reported after the loop, because a listener may start or clear tracks and
    // so change the map being walked.
    finished.emplace_back(index, t.name);
  }
  pose();
  if (complete_ && !finished.empty()) {
    RefPtr<Node> keep(this);  // the listener may remove this node
    // A copy, so a listener that sets another listener doesn't destroy the function being run.
    auto fn = complete_;
    for (const auto& [index, name] : finished) fn(index, name);
  }
}

// --- posing

void SkeletonNode::pose() {
  const SkeletonData& d = *data_;
  std::vector<BonePose> local(d.bones.size());
  for (size_t i = 0; i < d.bones.size(); ++i) {
    const SkeletonBone& b = d.bones[i];
    local[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
  regions_.assign(d.slots.size(), nullptr);
  opacity_.assign(d.slots.size(), 255);
  for (size_t i = 0; i < d.slots.size(); ++i) regions_[i] = &d.slots[i].region;

  // The map runs in ascending track number. Each bone value is computed from the set-up pose b and
  // not from p, so a higher track replaces a lower one's result and doesn't add to it.
  for (const auto& [index, t] : tracks_) {
    for (const SkeletonBoneTimeline& tl : t.anim->bones) {
      const SkeletonBone& b = d.bones[static_cast<size_t>(tl.bone)];
      BonePose& p = local[static_cast<size_t>(tl.bone)];
      float a, c;
      sampleSkeletonKeys(tl.translate, t.time, 0, 0, a, c);
      p.x = b.x + a;
      p.y = b.y + c;
      sampleSkeletonKeys(tl.rotate, t.time, 0, 0, a, c);
      p.rotation = b.rotation + a;
      sampleSkeletonKeys(tl.scale, t.time, 1, 1, a, c);
      p.scaleX = b.scaleX * a;
      p.scaleY = b.scaleY * c;
    }
    for (const SkeletonSlotTimeline& tl : t.anim->slots) {
      size_t s = static_cast<size_t>(tl.slot);
      // Without region keys the slot keeps the region from a lower track or the set-up pose.
      if (const SkeletonKey* k = heldSkeletonKey(tl.region, t.time)) regions_[s] = &k->name;
      float a, unused;
      sampleSkeletonKeys(tl.opacity, t.time, 255, 0, a, unused);
      opacity_[s] = std::clamp(a, 0.0f, 255.0f);
    }
  }

  world_.resize(d.bones.size());
  const Affine root = localTransform(0, 0, 0, scale_, scale_);
  for (size_t i = 0; i < d.bones.size(); ++i) {
    const BonePose& p = local[i];
    Affine t = localTransform(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
    int parent = d.bones[i].parent;
    // One pass is enough because a parent comes before its children, so its world transform is
    // already done. Roots take the node's scale: at scale 2, a root bone at x = 10 lands at 20.
    world_[i] = (parent < 0 ? root : world_[static_cast<size_t>(parent)]) * t;
  }
}

Affine SkeletonNode::getBoneTransform(const std::string& bone) const {
  int i = data_->findBone(bone);
  return i < 0 ? Affine::identity() : world_[static_cast<size_t>(i)];
}

std::string SkeletonNode::getSlotRegion(const std::string& slot) const {
  int i = data_->findSlot(slot);
  return i < 0 || !regions_[static_cast<size_t>(i)] ? std::string()
                                                    : *regions_[static_cast<size_t>(i)];
}

// --- drawing

void SkeletonNode::draw(Renderer& r, const Affine& world) {
  const SkeletonData& d = *data_;
  vertices_.clear();
  // The fallback of 1 avoids dividing by zero when there is no page.
  const float tw = page_ && page_->width() ? float(page_->width()) : 1;
  const float th = page_ && page_->height() ? float(page_->height()) : 1;
  const Color3B tint = getDisplayedColor();
  const float nodeOpacity = getDisplayedOpacity() / 255.0f;
  for (size_t i = 0; i < d.slots.size(); ++i) {
    if (!regions_[i] || regions_[i]->empty()) continue;
    auto it = d.atlas.regions.find(*regions_[i]);
    if (it == d.atlas.regions.end()) continue;
    const Rect& rc = it->second;
    // The region is centred on its bone.
    const Affine t = world * world_[static_cast<size_t>(d.slots[i].bone)];
    float hw = rc.size.width / 2, hh = rc.size.height / 2;
    Vec2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    float u0 = rc.origin.x / tw, u1 = (rc.origin.x + rc.size.width) / tw;
    float vt = rc.origin.y / th, vb = (rc.origin.y + rc.size.height) / th;
    // Atlas rectangles count y downwards, so the lower corners take vb, the larger v.
    Vec2 uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    // Slot opacity is 0-255 and node opacity 0-1: 200 under a node at 0.2 gives 40.
    Color4B col{tint.r, tint.g, tint.b, static_cast<uint8_t>(opacity_[i] * nodeOpacity)};
    Vertex v[4];
    for (int k = 0; k < 4; ++k) v[k] = {t.apply(corners[k]), uv[k], col};
    // Two triangles sharing the diagonal from corner 0 to corner 2. All slots use the same page,
    // so one draw call serves them in slot order.
    for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[k]);
  }
  if (!vertices_.empty())
    r.drawTriangles(page_.get(), BlendMode::Normal, vertices_.data(), vertices_.size());
}

}  // namespace ox
