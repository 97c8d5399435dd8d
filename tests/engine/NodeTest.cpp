// Node geometry, ordering, lookup and cascading colour and opacity.
#include "EngineFixture.h"

using namespace ox;

// Checks node transforms, child order and lookup, cascading colour and opacity, and the enter and
// exit calls, with small trees under the running scene. Expected values are worked out by hand
// from position, anchor, size and scale. Most results are read straight after the setters, with no
// frame stepped.
TEST_F(EngineTest, TransformsMapBetweenNodeAndWorldSpace) {
  Node* parent = Node::create();
  parent->setContentSize({100, 50});
  parent->setAnchorPoint({0.5f, 0.5f});
  parent->setPosition(200, 300);
  scene()->addChild(parent);
  // The lower-left corner of a centred 100x50 node at (200, 300).
  EXPECT_NEAR(parent->convertToWorldSpace({0, 0}).x, 150, 1e-4);
  // Half the height, 25, lies below the anchor: 300 - 25 = 275.
  EXPECT_NEAR(parent->convertToWorldSpace({0, 0}).y, 275, 1e-4);
  parent->setRotation(90);  // clockwise: local +x points down the screen
  // The AR variant measures from the anchor, so the quarter turn takes (10, 0) to (0, -10) and y
  // becomes 300 - 10 = 290.
  Vec2 p = parent->convertToWorldSpaceAR({10, 0});
  EXPECT_NEAR(p.x, 200, 1e-4);
  EXPECT_NEAR(p.y, 290, 1e-4);
  parent->setRotation(0);
  parent->setScale(2, 3);
  Rect box = parent->getBoundingBox();
  EXPECT_NEAR(box.size.width, 200, 1e-4);
  EXPECT_NEAR(box.size.height, 150, 1e-4);
  // The scaled width is 100 * 2 = 200, half of it left of the anchor: 200 - 100 = 100.
  EXPECT_NEAR(box.origin.x, 100, 1e-4);
  Node* child = Node::create();
  child->setPosition(10, 10);
  parent->addChild(child);
  Vec2 w = child->convertToWorldSpace({0, 0});
  Vec2 back = child->convertToNodeSpace(w);
  EXPECT_NEAR(back.x, 0, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
  // The child's offset of (10, 10) is scaled by (2, 3) to (20, 30) and added to the parent's
  // corner at (100, 225).
  EXPECT_NEAR(w.x, 100 + 20, 1e-4);
  EXPECT_NEAR(w.y, 300 - 75 + 30, 1e-4);
}

TEST_F(EngineTest, LayersIgnoreTheAnchorForPositioning) {
  Layer* l = Layer::create();
  l->setPosition(10, 20);
  scene()->addChild(l);
  EXPECT_NEAR(l->convertToWorldSpace({0, 0}).x, 10, 1e-4);
  EXPECT_NEAR(l->convertToWorldSpace({0, 0}).y, 20, 1e-4);
}

TEST_F(EngineTest, ZOrderIsStableByArrivalAndLookupFindsTagsAndNames) {
  Node* p = Node::create();
  scene()->addChild(p);
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  p->addChild(a, 5, 1);
  p->addChild(b, 2, "bee");
  p->addChild(c, 5);
  // Sorting is asked for here because no frame is stepped. b at z 2 comes first; a and c tie at 5
  // and keep arrival order.
  p->sortAllChildren();
  ASSERT_EQ(p->getChildrenCount(), 3u);
  EXPECT_EQ(p->getChildren()[0], b);
  EXPECT_EQ(p->getChildren()[1], a);
  EXPECT_EQ(p->getChildren()[2], c);
  EXPECT_EQ(p->getChildByTag(1), a);
  EXPECT_EQ(p->getChildByName("bee"), b);
  EXPECT_EQ(p->getChildByName("none"), nullptr);
  p->removeChildByTag(1);
  EXPECT_EQ(p->getChildByTag(1), nullptr);
  EXPECT_TRUE(a->getParent() == nullptr);
}

TEST_F(EngineTest, OpacityAndColourCascadeWhenAsked) {
  Node* p = Node::create();
  Node* c = Node::create();
  p->addChild(c);
  scene()->addChild(p);
  p->setOpacity(128);
  EXPECT_EQ(c->getDisplayedOpacity(), 255);
  p->setCascadeOpacityEnabled(true);
  EXPECT_EQ(c->getDisplayedOpacity(), 128);
  c->setOpacity(128);
  // Both opacities multiply: 128 * 128 / 255 is about 64.
  EXPECT_EQ(c->getDisplayedOpacity(), 64);
  p->setCascadeColorEnabled(true);
  p->setColor({255, 0, 128});
  EXPECT_EQ(c->getDisplayedColor(), (Color3B{255, 0, 128}));
}

TEST_F(EngineTest, EnterAndExitFollowTheRunningScene) {
  struct Probe : Node {
    int enters = 0, finishes = 0, exits = 0;
    void onEnter() override {
      Node::onEnter();
      ++enters;
    }
    void onEnterTransitionDidFinish() override {
      Node::onEnterTransitionDidFinish();
      ++finishes;
    }
    void onExit() override {
      Node::onExit();
      ++exits;
    }
  };
  auto* p = new Probe();
  p->autorelease();
  // Holds the probe so that its counters can still be read after its scene has been replaced.
  RefPtr<Probe> keep(p);
  scene()->addChild(p);
  // The scene is already running, so adding the node makes both enter calls at once, before any
  // step.
  EXPECT_EQ(p->enters, 1);
  EXPECT_EQ(p->finishes, 1);
  EXPECT_TRUE(p->isRunning());
  director()->replaceScene(Scene::create());
  harness->step(1);
  EXPECT_EQ(p->exits, 1);
  EXPECT_FALSE(p->isRunning());
}
