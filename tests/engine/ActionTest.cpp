// Action timing: ends land on the frame their time is reached, once; pause and resume of all.
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/ActionManager.h"

using namespace ox;

TEST_F(EngineTest, SequenceCallbackFiresOnTheFrameItsTimeIsReached) {
  struct Case {
    float delay;
    uint64_t frames;
  } cases[] = {{0.5f, 30}, {0.15f, 9}, {1.3f, 78}, {0.0f, 1}, {0.01f, 1}, {0.02f, 2}};
  for (const auto& c : cases) {
    Node* n = Node::create();
    scene()->addChild(n);
    std::vector<uint64_t> fired;
    uint64_t start = harness->frame();
    n->runAction(Sequence::create(DelayTime::create(c.delay),
                                  CallFunc::create([&] { fired.push_back(harness->frame()); })));
    harness->step(100);
    ASSERT_EQ(fired.size(), 1u) << "delay " << c.delay;
    EXPECT_EQ(fired[0] - start, c.frames) << "delay " << c.delay;
    n->removeFromParent();
  }
}

TEST_F(EngineTest, ChainedMovesKeepExactTimeAndEndExactly) {
  Node* n = Node::create();
  scene()->addChild(n);
  int ends = 0;
  // Two 0.15 s legs and a 0.08 s leg: 0.38 s, 23 frames (22.8 rounded up).
  n->runAction(Sequence::create(MoveTo::create(0.15f, {100, 0}), MoveBy::create(0.15f, {0, 50}),
                                MoveBy::create(0.08f, {-20, 0}),
                                CallFunc::create([&] { ++ends; })));
  harness->step(22);
  EXPECT_EQ(ends, 0);
  harness->step(1);
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(n->getPositionX(), 80);
  EXPECT_FLOAT_EQ(n->getPositionY(), 50);
  harness->step(10);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, IntervalActionsReachTheirEndValues) {
  Node* n = Node::create();
  scene()->addChild(n);
  n->setOpacity(200);
  n->runAction(Spawn::create(ScaleTo::create(0.2f, 2.0f, 3.0f), RotateBy::create(0.1f, 90),
                             FadeOut::create(0.3f), JumpBy::create(0.25f, {10, 0}, 40, 2)));
  harness->step(6);
  EXPECT_FLOAT_EQ(n->getRotation(), 90);
  harness->step(20);
  EXPECT_FLOAT_EQ(n->getScaleX(), 2);
  EXPECT_FLOAT_EQ(n->getScaleY(), 3);
  EXPECT_EQ(n->getOpacity(), 0);
  EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
  EXPECT_NEAR(n->getPositionY(), 0, 1e-4);

  n->setPosition(0, 0);
  n->runAction(BezierTo::create(0.5f, {{100, 100}, {0, 100}, {100, 0}}));
  harness->step(15);
  EXPECT_NEAR(n->getPositionX(), 50, 1e-3);  // halfway along a symmetric curve
  EXPECT_NEAR(n->getPositionY(), 50, 1e-3);
  harness->step(15);
  EXPECT_NEAR(n->getPositionX(), 100, 1e-4);
  EXPECT_NEAR(n->getPositionY(), 100, 1e-4);
}

TEST_F(EngineTest, RepeatsAndTagsAndStops) {
  Node* n = Node::create();
  scene()->addChild(n);
  int ticks = 0;
  n->runAction(Repeat::create(
      Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++ticks; })), 3));
  Action* forever = RepeatForever::create(RotateBy::create(0.5f, 360));
  forever->setTag(9999);
  n->runAction(forever);
  harness->step(60);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(n->getActionByTag(9999), forever);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  n->stopActionByTag(9999);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(n->getActionByTag(9999), nullptr);
}

TEST_F(EngineTest, PauseAllReturnsExactlyTheRunningNodesAndResumeGoesOn) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* idle = Node::create();
  Node* done = Node::create();
  for (Node* n : {a, b, idle, done}) scene()->addChild(n);
  a->runAction(MoveBy::create(1.0f, {60, 0}));
  b->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
  done->runAction(MoveBy::create(0.05f, {1, 0}));
  harness->step(10);  // done's action is over by now
  auto paused = director()->getActionManager()->pauseAllRunningActions();
  ASSERT_EQ(paused.size(), 2u);
  EXPECT_EQ(paused[0].get(), a);
  EXPECT_EQ(paused[1].get(), b);
  float x = a->getPositionX();
  harness->step(30);
  EXPECT_FLOAT_EQ(a->getPositionX(), x);
  director()->getActionManager()->resumeTargets(paused);
  harness->step(50);
  EXPECT_FLOAT_EQ(a->getPositionX(), 60);
}

TEST_F(EngineTest, NodeRemovedInItsOwnCallbackIsFreedAtFrameEnd) {
  long before = Ref::liveObjects();
  Node* n = Node::create();
  scene()->addChild(n);
  bool aliveAfterRemoval = false;
  n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                  n->removeFromParent();
                                  // Still usable until the frame ends.
                                  aliveAfterRemoval =
                                      n->getParent() == nullptr && n->referenceCount() >= 1;
                                  n->setPosition(5, 5);
                                }),
                                CallFunc::create([] { FAIL() << "ran after removal"; })));
  harness->step(6);
  EXPECT_TRUE(aliveAfterRemoval);
  EXPECT_EQ(Ref::liveObjects(), before);  // freed, with its actions
}

TEST_F(EngineTest, RemovingTheRunningSceneFromItsOwnTimerIsSafe) {
  Scene* first = scene();
  RefPtr<Scene> second(Scene::create());  // held: the pool frees unowned objects at frame end
  bool replaced = false;
  first->scheduleOnce(
      [&](float) {
        director()->replaceScene(second);
        first->removeAllChildren();
        replaced = true;
      },
      0.05f, "swap");
  harness->step(5);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(harness->scene(), second.get());
}

// A loop asked to stop finishes the round it is in, lands on that round's end pose and hands the
// frame on to what follows it; asked before its first round ends, it plays one round.
TEST_F(EngineTest, RepeatWhileFinishesItsRoundThenGoesOn) {
  struct Case {
    int stopAtFrame;    // `more` answers false from this frame on
    unsigned rounds;    // 0.5 s rounds played
    uint64_t endFrame;  // the frame the loop ends and the call-back after it fires
  } cases[] = {{10, 1, 30}, {30, 1, 30}, {31, 2, 60}, {95, 4, 120}};
  for (const Case& c : cases) {
    Node* n = Node::create();
    scene()->addChild(n);
    const uint64_t start = harness->frame();
    uint64_t ended = 0;
    RefPtr<RepeatWhile> loop(RepeatWhile::create(RotateBy::create(0.5f, 90), [&] {
      return harness->frame() - start < uint64_t(c.stopAtFrame);
    }));
    n->runAction(Sequence::create(loop.get(), CallFunc::create([&] { ended = harness->frame(); })));
    harness->step(200);
    EXPECT_EQ(loop->rounds(), c.rounds) << "stop at " << c.stopAtFrame;
    EXPECT_EQ(ended - start, c.endFrame) << "stop at " << c.stopAtFrame;
    EXPECT_FLOAT_EQ(n->getRotation(), 90.0f * float(c.rounds)) << "stop at " << c.stopAtFrame;
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    n->removeFromParent();
  }
}

// A node may have actions in two managers at once (the director's and one of a tool's own): each
// manager steps, counts and stops only its own, whichever of the two came first.
TEST_F(EngineTest, ANodeInTwoActionManagersKeepsEachOnesActions) {
  for (bool ownFirst : {false, true}) {
    SCOPED_TRACE(ownFirst ? "own manager first" : "director's first");
    ActionManager own;
    own.setFrame(1);
    ActionManager* dir = director()->getActionManager();
    Node* n = Node::create();
    scene()->addChild(n);
    auto runOwn = [&] { own.addAction(ScaleTo::create(1, 3), n, false); };
    if (ownFirst) runOwn();
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    if (!ownFirst) runOwn();
    harness->step(30);
    own.setFrame(2);
    own.update(0.5f);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(n->getScale(), 2, 1e-5);
    EXPECT_EQ(dir->getNumberOfRunningActionsInTarget(n), 1u);
    EXPECT_EQ(own.getNumberOfRunningActionsInTarget(n), 1u);
    own.removeAllActionsFromTarget(n);
    EXPECT_EQ(own.getNumberOfRunningActionsInTarget(n), 0u);
    EXPECT_EQ(dir->getNumberOfRunningActionsInTarget(n), 1u);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    harness->step(30);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
    EXPECT_EQ(dir->getNumberOfRunningActionsInTarget(n), 0u);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    runOwn();
    n->stopAllActions();  // the director's: none left, the own manager's untouched
    EXPECT_EQ(own.getNumberOfRunningActionsInTarget(n), 1u);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    n->removeFromParent();
  }
}
