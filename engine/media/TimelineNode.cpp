// Timeline animation nodes: building the tree, stepping frames, applying tracks.
#include "engine/media/TimelineNode.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/media/Sprite.h"
#include "engine/media/TimelineData.h"

namespace ox {

namespace {

// std::lround without the library call: below 2^23 the fraction v - trunc(v) is exact.
long roundHalfAway(float v) {
  // The negated test also sends NaN to std::lround, because a comparison with NaN is false;
  // written as >=, it would let NaN reach the cast below, which is undefined for it.
  if (!(std::fabs(v) < 8388608.0f)) return std::lround(v);
  const long whole = static_cast<long>(v);  // toward zero
  const float fraction = v - static_cast<float>(whole);
  // 2.5 splits into 2 and 0.5 and gives 3; -2.5 splits into -2 and -0.5 and gives -3. Adding 0.5
  // before truncating would turn the float just below 0.5 into 1, since that sum rounds up to 1.0.
  return fraction >= 0.5f ? whole + 1 : fraction <= -0.5f ? whole - 1 : whole;
}

}  // namespace

TimelineNode* loadTimeline(const std::string& path) {
  return TimelineNode::create(path);
}

TimelineNode* TimelineNode::create(const std::string& path) {
  std::string error;
  auto data = TimelineData::load(path, error);
  if (!data) log("%s", error.c_str());
  auto* t = new TimelineNode();
  // Later methods dereference data_ without a check, so a failed load gets an empty TimelineData
  // instead of null, and loaded_ keeps the difference.
  t->initWithData(data ? data : std::make_shared<TimelineData>(), data != nullptr);
  return autoreleased(t);
}

TimelineNode* TimelineNode::createWithData(std::shared_ptr<const TimelineData> data) {
  auto* t = new TimelineNode();
  // Taken before the move: the two arguments of the call are evaluated in unspecified order, so
  // testing data there could find it already emptied.
  bool ok = data != nullptr;
  t->initWithData(ok ? std::move(data) : std::make_shared<TimelineData>(), ok);
  return autoreleased(t);
}

bool TimelineNode::initWithData(std::shared_ptr<const TimelineData> data, bool loaded) {
  data_ = std::move(data);
  loaded_ = loaded;
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  // data_ must be set by now, because pose() may go straight on to build() and apply(), which read
  // it.
  pose(0);
  scheduleUpdate();
  return true;
}

// Reached through apply(), so the first pose carried out makes the nodes. nodes_ and shownFrames_
// grow in step, one entry per definition, which lets a track's node index serve both.
void TimelineNode::build() {
  if (built_) return;
  built_ = true;
  for (const TimelineNodeDef& d : data_->nodes) {
    Node* n = nullptr;
    Sprite* s = nullptr;
    if (!d.frame.empty()) s = Sprite::createWithSpriteFrameName(d.frame);
    // A definition that names both a frame and a file ends with what this call returns, even if
    // that is null.
    if (!d.file.empty()) s = Sprite::create(d.file);
    if (s) {
      s->setBlendMode(d.blend);
      n = s;
    } else {
      n = Node::create();  // an empty node, or an image that is missing (already reported)
    }
    n->setName(d.name);
    n->setPosition(d.position);
    n->setAnchorPoint(d.anchor);
    n->setScale(d.scale.x, d.scale.y);
    n->setRotation(d.rotation);
    n->setOpacity(static_cast<uint8_t>(d.opacity));
    n->setColor(d.color);
    n->setVisible(d.visible);
    // A parent has to come earlier in the definitions than its children, since nodes_ holds only
    // those made so far; a negative index hangs the node on this one.
    Node* parent = d.parent < 0 ? static_cast<Node*>(this) : nodes_[static_cast<size_t>(d.parent)];
    parent->addChild(n, d.z);
    nodes_.push_back(n);
    shownFrames_.push_back(d.frame);
  }
  for (Node* n : nodes_) {
    n->setCascadeOpacityEnabled(true);
    n->setCascadeColorEnabled(true);
  }
}

int TimelineNode::getDuration() const {
  return data_->duration;
}
float TimelineNode::getFps() const {
  return data_->fps;
}

void TimelineNode::play(bool loop, int fromFrame) {
  loop_ = loop;
  // A start at or past the end leaves a span of 0, which update() treats as having reached the
  // last frame at once.
  start_ = std::clamp(fromFrame, 0, data_->duration);
  position_ = 0;
  playing_ = true;
  pose(start_);
}

// Does not run the last-frame call-back, even when the frame shown is the last. position_ can stay
// as it is, because play() resets it.
void TimelineNode::gotoFrameAndPause(int frame) {
  playing_ = false;
  pose(std::clamp(frame, 0, data_->duration));
}

void TimelineNode::update(float dt) {
  if (!playing_) return;
  position_ += static_cast<double>(dt) * data_->fps * speed_;
  const int span = data_->duration - start_;
  // A little slack so that n frames of 1/fps land exactly on frame n.
  int frame = start_ + static_cast<int>(std::floor(position_ + 1e-4));
  if (frame < data_->duration) {
    pose(frame);
    return;
  }
  // Posed before the call-back, so that getCurrentFrame() gives the duration there, however far
  // the step overshot.
  pose(data_->duration);
  if (loop_ && span > 0) {
    // Carries the overshoot into the next round: with a span of 10 and a position of 23.5,
    // fmod(13.5, 10) leaves 3.5, and the two ends passed give one call-back. A position that got
    // here through the slack leaves a tiny negative rest, which the same slack below turns into
    // frame 0.
    position_ = std::fmod(position_ - span, static_cast<double>(span));
    reachLastFrame();
    if (playing_) pose(start_ + static_cast<int>(std::floor(position_ + 1e-4)));
  } else {
    // Both fields are written before the call-back, so a play() made from it is not undone
    // afterwards.
    playing_ = loop_;  // a loop of no frames keeps calling back once per update
    position_ = 0;
    reachLastFrame();
  }
}

void TimelineNode::pose(int frame) {
  if (Director::getInstance()->drawsFrames()) {
    apply(frame);
    return;
  }
  frame_ = frame;
  posePending_ = true;
}

void TimelineNode::visit(Renderer& r, const Affine& parentTransform) {
  // Has to precede Node::visit, because apply() may be what creates the children to be visited.
  if (posePending_) apply(frame_);
  Node::visit(r, parentTransform);
}

void TimelineNode::reachLastFrame() {
  if (!lastFrame_) return;
  RefPtr<Node> keep(this);  // the call-back may remove this node
  // A copy is called because the call-back may set another one, which would destroy the member
  // function object while it runs.
  auto fn = lastFrame_;
  fn();
}

void TimelineNode::apply(int frame) {
  // Tracks index into nodes_, which is empty until the tree is built.
  build();
  frame_ = frame;
  posePending_ = false;
  const float f = static_cast<float>(frame);
  for (const TimelineTrack& t : data_->tracks) {
    Node* n = nodes_[static_cast<size_t>(t.node)];
    float v[3];
    switch (t.property) {
      case TimelineProperty::Position:
        sampleTrack(t, f, v);
        n->setPosition(v[0], v[1]);
        break;
      case TimelineProperty::Scale:
        sampleTrack(t, f, v);
        n->setScale(v[0], v[1]);
        break;
      case TimelineProperty::Rotation:
        sampleTrack(t, f, v);
        n->setRotation(v[0]);
        break;
      case TimelineProperty::Opacity: {
        sampleTrack(t, f, v);
        // Setting the opacity a node has is a walk of its subtree that changes nothing.
        const auto o = static_cast<uint8_t>(roundHalfAway(std::clamp(v[0], 0.0f, 255.0f)));
        if (o != n->getOpacity()) n->setOpacity(o);
        break;
      }
      case TimelineProperty::Color: {
        sampleTrack(t, f, v);
        const Color3B c{static_cast<uint8_t>(roundHalfAway(v[0])),
                        static_cast<uint8_t>(roundHalfAway(v[1])),
                        static_cast<uint8_t>(roundHalfAway(v[2]))};
        if (!(c == n->getColor())) n->setColor(c);
        break;
      }
      // Frame and Visible take one key's value through heldKey instead of sampled numbers. A node
      // that became a plain Node for want of an image fails the cast and is passed over.
      case TimelineProperty::Frame:
        if (auto* s = dynamic_cast<Sprite*>(n)) {
          const std::string& name = heldKey(t, f).name;
          std::string& shown = shownFrames_[static_cast<size_t>(t.node)];
          if (shown != name) {
            shown = name;  // also when missing: the warning is written once, not every frame
            s->setSpriteFrame(name);
          }
        }
        break;
      case TimelineProperty::Visible:
        n->setVisible(heldKey(t, f).on);
        break;
    }
  }
}

}  // namespace ox
