// Actions that end in a call run frame for frame as a sequence of the timed action and a call:
// the same positions every frame, the call in the same frame, the action counted as running
// until the same frame, also when the call stops the node's actions or starts a new one.
#include <functional>
#include <string>
#include <vector>

#include "game/board/ThenCall.h"
#include "tests/engine/EngineFixture.h"

namespace {

using MakeAction = std::function<ox::Action*(std::function<void()>)>;

// What a node showed each frame: position, running actions, calls made so far.
std::vector<std::string> playOut(ox::Headless& harness, ox::Scene* scene, const MakeAction& make,
                                 const std::function<void(ox::Node*)>& inCall) {
  ox::Node* n = ox::Node::create();
  n->setPosition({10, 20});
  scene->addChild(n);
  int calls = 0;
  n->runAction(make([&calls, n, &inCall] {
    ++calls;
    if (inCall) inCall(n);
  }));
  std::vector<std::string> frames;
  for (int f = 0; f < 90; ++f) {
    harness.step(1);
    frames.push_back(std::to_string(n->getPositionX()) + "," + std::to_string(n->getPositionY()) +
                     " actions " + std::to_string(n->getNumberOfRunningActions()) + " calls " +
                     std::to_string(calls));
  }
  n->removeFromParent();
  return frames;
}

TEST_F(EngineTest, AnActionEndingInACallRunsAsTheSequenceOfItsPartsDoes) {
  const ox::Vec2 by(33.3f, -71.25f), to(-5, 140);
  struct Case {
    std::string name;
    MakeAction sequence, single;
  };
  std::vector<Case> cases;
  for (float d : {0.0f, 0.01f, 1.0f / 60, 0.15f, 0.3f, 0.5f, 0.7f, 1.0f, 1.3f}) {
    cases.push_back({std::string("delay") + " " + std::to_string(d),
                     [d](auto fn) {
                       return ox::Sequence::create(ox::DelayTime::create(d),
                                                   ox::CallFunc::create(fn));
                     },
                     [d](auto fn) { return then::afterDelay(d, fn); }});
    cases.push_back({std::string("move by") + " " + std::to_string(d),
                     [d, by](auto fn) {
                       return ox::Sequence::create(ox::MoveBy::create(d, by),
                                                   ox::CallFunc::create(fn));
                     },
                     [d, by](auto fn) { return then::afterMoveBy(d, by, fn); }});
    cases.push_back({std::string("move to") + " " + std::to_string(d),
                     [d, to](auto fn) {
                       return ox::Sequence::create(ox::MoveTo::create(d, to),
                                                   ox::CallFunc::create(fn));
                     },
                     [d, to](auto fn) { return then::afterMoveTo(d, to, fn); }});
  }
  const std::pair<const char*, std::function<void(ox::Node*)>> calls[] = {
      {"plain call", nullptr},
      {"call stops the node's actions", [](ox::Node* n) { n->stopAllActions(); }},
      {"call starts another move",
       [](ox::Node* n) {
         n->runAction(ox::MoveBy::create(0.2f, {4, 4}));
       }},
      {"call moves the node", [](ox::Node* n) {
         n->setPosition({1, 2});
       }}};
  for (const Case& c : cases)
    for (const auto& [what, inCall] : calls)
      EXPECT_EQ(playOut(*harness, scene(), c.single, inCall),
                playOut(*harness, scene(), c.sequence, inCall))
          << c.name << ", " << what;
}

}  // namespace
