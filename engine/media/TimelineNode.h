// A timeline animation on stage: the node tree of a `.csb` file and the player of its key frames.
//
//   auto* fx = ox::loadTimeline("csb_effect1/play_effect_bomb.csb");
//   layer->addChild(fx);
//   fx->setPosition(p);
//   fx->setLastFrameCallFunc([fx] { fx->removeFromParent(); });
//   fx->play(false);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace ox {

struct TimelineData;

class TimelineNode : public Node {
 public:
  // Builds the tree of a loaded file. Never null: a file that cannot be read or checked logs
  // "FILE: what is wrong" and gives an empty animation of no frames, whose play ends (and calls
  // the last-frame call-back) on the next update.
  static TimelineNode* create(const std::string& path);
  static TimelineNode* createWithData(std::shared_ptr<const TimelineData> data);

  // Plays from `fromFrame` to the last frame; looping goes back to `fromFrame` each time.
  void play(bool loop, int fromFrame = 0);
  // Shows one frame and stops there.
  void gotoFrameAndPause(int frame);
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  bool isLooping() const { return loop_; }
  // Called when the last frame is reached: once per play, and once per round when looping.
  void setLastFrameCallFunc(std::function<void()> fn) { lastFrame_ = std::move(fn); }
  // The last frame number (frames run 0..duration).
  int getDuration() const;
  float getFps() const;
  int getCurrentFrame() const { return frame_; }
  // Playback speed factor (1 plays at the file's fps).
  void setTimeSpeed(float s) { speed_ = s; }
  bool loaded() const { return loaded_; }
  // The nodes of the file, in file order (null-free; missing images become empty nodes).
  const std::vector<Node*>& getTimelineNodes() {
    if (posePending_) apply(frame_);
    return nodes_;
  }

  void update(float dt) override;
  void visit(Renderer& r, const Affine& parentTransform) override;

 protected:
  TimelineNode() = default;
  bool initWithData(std::shared_ptr<const TimelineData> data, bool loaded);

 private:
  // Makes the file's nodes, once (below).
  void build();
  void apply(int frame);
  // Poses the nodes at the frame reached (below).
  void pose(int frame);
  void reachLastFrame();

  std::shared_ptr<const TimelineData> data_;
  std::vector<Node*> nodes_;              // owned as children
  std::vector<std::string> shownFrames_;  // sheet frame each node shows now
  std::function<void()> lastFrame_;
  double position_ = 0;  // frames since the start frame
  int start_ = 0, frame_ = 0;
  float speed_ = 1;
  bool playing_ = false, loop_ = false, loaded_ = true;
  // While no frame is drawn (headless play, the simulator) the file's nodes are neither made nor
  // posed: nothing but drawing looks at them. posePending_, set when a frame is reached unposed
  // and cleared by apply, makes visit (drawing began meanwhile) build and pose them first. The
  // tracks set their values whole at every frame, so posing only the last frame reached looks the
  // same; the nodes are made in file order whenever they are made, so they sort the same.
  bool built_ = false;
  bool posePending_ = false;
};

// The usual way to get a timeline animation (see TimelineNode::create).
TimelineNode* loadTimeline(const std::string& path);

}  // namespace ox
