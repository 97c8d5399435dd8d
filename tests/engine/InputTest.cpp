// Touch dispatch: front-most first, claiming and swallowing, changes during dispatch; keys.
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace ox;

namespace {
// Checks who hears touches and keys, and in what order, by hanging listeners on scene nodes and
// comparing the calls they log. Recorder makes touch listeners that append "name:phase" strings to
// one shared log, so a single vector comparison covers both the set of calls and their order. Most
// tests report input through the harness, step a frame and then read the log. The listeners hold a
// pointer to their Recorder, so it must outlive any touch that can still reach them.
struct Recorder {
  std::vector<std::string> log;
  EventListenerTouchOneByOne* add(Node* n, const std::string& name, bool claim, bool swallow) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The returned value is the claim: a listener that returns false hears no move or end of that
    // touch. The name and the claim are copied into the closure because the parameters are gone
    // when a touch arrives.
    l->onTouchBegan = [this, name, claim](Touch*, Event*) {
      log.push_back(name + ":began");
      return claim;
    };
    l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
    l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
    // Tying the listener to a node makes its turn depend on the node's place in the scene.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    return l;
  }
};
}  // namespace

// The nodes arrive as back, front, middle but have z orders 1, 20 and 5, so the expected front,
// middle, back can only come from z order, not from arrival.
TEST_F(EngineTest, FrontMostAskedFirstAndSwallowingStopsTheRest) {
  Node* back = Node::create();
  Node* front = Node::create();
  Node* middle = Node::create();
  scene()->addChild(back, 1);
  scene()->addChild(front, 20);
  scene()->addChild(middle, 5);
  Recorder r;
  r.add(back, "back", true, false);
  r.add(middle, "middle", true, false);  // claims, lets it through
  r.add(front, "front", false, true);    // declines: swallowing does not apply
  harness->touchDown({10, 10});
  harness->touchMove({20, 10});
  harness->touchUp({20, 10});
  harness->step(1);
  // All three are asked, but only the two that claimed hear the rest: 3 began, 2 moved and 2 ended
  // make the 7 entries.
  EXPECT_EQ(r.log,
            (std::vector<std::string>{"front:began", "middle:began", "back:began", "middle:moved",
                                      "back:moved", "middle:ended", "back:ended"}));

  // The three earlier listeners stay attached, so the next touch shows that they are not even
  // asked once the dialog, at z 30 above front's 20, claims and swallows it.
  r.log.clear();
  Node* dialog = Node::create();
  scene()->addChild(dialog, 30);
  r.add(dialog, "dialog", true, true);
  harness->touchDown({10, 10});
  harness->touchUp({10, 10});
  harness->step(1);
  EXPECT_EQ(r.log, (std::vector<std::string>{"dialog:began", "dialog:ended"}));
}

// a and b share the default z, so b, added later, is in front. Drawing order is a, aChild, b, and
// the touch asks in reverse. Everyone declines, so one touch down reaches all three.
TEST_F(EngineTest, ChildrenAreInFrontOfParentsAndLaterSiblingsInFrontOfEarlier) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* aChild = Node::create();
  scene()->addChild(a);
  scene()->addChild(b);
  a->addChild(aChild);
  Recorder r;
  r.add(a, "a", false, false);
  r.add(aChild, "aChild", false, false);
  r.add(b, "b", false, false);
  harness->touchDown({0, 0});
  harness->step(1);
  EXPECT_EQ(r.log, (std::vector<std::string>{"b:began", "aChild:began", "a:began"}));
}

TEST_F(EngineTest, ListenersGoWithTheirNodesAndMayChangeDuringDispatch) {
  Node* a = Node::create();
  Node* b = Node::create();
  scene()->addChild(a, 2);
  scene()->addChild(b, 1);
  Recorder r;
  // The pointer is kept so that the began callback can be replaced; the ended callback stays the
  // Recorder's and logs "a:ended".
  auto* la = r.add(a, "a", true, false);
  r.add(b, "b", true, false);
  // a removes b (and so its listener) and adds a new node with a listener, mid-dispatch.
  la->onTouchBegan = [&](Touch*, Event*) {
    r.log.push_back("a:began");
    // At z 1, b is next in line after a. Its listener would claim, so any call after the removal
    // would show up in the log.
    b->removeFromParent();
    Node* c = Node::create();
    scene()->addChild(c, 0);
    // c would claim too, so an empty record for it shows that a listener added mid-dispatch has no
    // part in the touch under way.
    r.add(c, "c", true, false);
    return true;
  };
  harness->touchDown({0, 0});
  harness->touchUp({0, 0});
  harness->step(1);
  EXPECT_EQ(r.log, (std::vector<std::string>{"a:began", "a:ended"}));
  harness->step(1);
  // Counted a frame after the touch, so the drop of one below is due to a's listener alone.
  size_t before = director()->getEventDispatcher()->listenerCount();
  a->removeFromParent();
  harness->step(1);  // freed at frame end, listener with it
  EXPECT_EQ(director()->getEventDispatcher()->listenerCount(), before - 1);
}

TEST_F(EngineTest, KeysReachKeyboardListenersWithTheDeviceCodes) {
  std::vector<int> released;
  auto* l = EventListenerKeyboard::create();
  // Codes are compared as plain integers, so renumbering the KeyCode enumerators fails this test.
  l->onKeyReleased = [&](KeyCode k, Event*) { released.push_back(static_cast<int>(k)); };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene());
  harness->key(KeyCode::LEFT_ARROW);
  harness->key(KeyCode::RIGHT_ARROW);
  harness->key(KeyCode::BACK);
  harness->step(1);
  EXPECT_EQ(released, (std::vector<int>{26, 27, 6}));
}

// Every kind of input the platform reports counts, hovering included, though no listener hears a
// hover.
TEST_F(EngineTest, EveryReportedInputCountsAndHoveringReachesNoListener) {
  EventDispatcher* d = director()->getEventDispatcher();
  Recorder r;
  r.add(scene(), "scene", true, false);
  struct Case {
    const char* what;
    std::function<void()> report;
    // Expected rise of inputCount(), one for each call on the dispatcher: down, move and up give
    // 3.
    uint64_t counted;
  } cases[] = {
      {"touch down, move, up",
       [d] {
         d->touchBegan(0, {5, 5}), d->touchMoved(0, {9, 5}), d->touchEnded(0, {9, 5});
       },
       3},
      {"a key pressed and released",
       [d] { d->keyPressed(KeyCode::BACK), d->keyReleased(KeyCode::BACK); }, 2},
      {"the wheel",
       [d] {
         d->mouseScrolled({5, 5}, 1);
       },
       1},
      {"the mouse passing over",
       [d] {
         d->pointerHovered({5, 5}), d->pointerHovered({6, 5});
       },
       2},
  };
  for (const Case& c : cases) {
    // The count runs on from case to case, so each case is measured as a difference.
    const uint64_t before = d->inputCount();
    c.report();
    EXPECT_EQ(d->inputCount() - before, c.counted) << c.what;
  }
  // The log is not cleared between cases. Three entries from the first case therefore mean that
  // the key, wheel and hover reports added none.
  EXPECT_EQ(r.log, (std::vector<std::string>{"scene:began", "scene:moved", "scene:ended"}));
}

// What is in front changes with the tree between two touches: each change below turns which of
// two claiming, swallowing nodes hears the touch.
TEST_F(EngineTest, WhoHearsATouchFollowsTheTreeBetweenTouches) {
  struct Case {
    const char* what;
    std::function<void(Node* a, Node* b, Node* holder)> change;
  };
  const std::vector<Case> cases = {
      {"b raised above a", [](Node*, Node* b, Node*) { b->setLocalZOrder(5); }},
      {"a removed", [](Node* a, Node*, Node*) { a->removeFromParent(); }},
      {"b added again, so later",
       [](Node* a, Node* b, Node*) {
         Node* layer = a->getParent();
         // Without this reference the removal could free b before it is added again.
         b->retain();
         // Passing false skips the cleanup, and b must come back with its listener, since the
         // second touch expects "b:began".
         b->removeFromParentAndCleanup(false);
         layer->addChild(b, 1);
         b->release();
       }},
      {"a moved behind its new parent",
       [](Node* a, Node*, Node* holder) {
         a->retain();
         a->removeFromParentAndCleanup(false);
         // a now sits behind holder, and holder at z 0 is behind b at z 1, which leaves b
         // front-most.
         holder->addChild(a, -1);
         a->release();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* layer = Node::create();
    scene()->addChild(layer);
    Node* holder = Node::create();
    Node* b = Node::create();
    Node* a = Node::create();
    layer->addChild(holder, 0);
    layer->addChild(b, 1);
    layer->addChild(a, 1);  // same z, later: in front
    Recorder r;
    r.add(a, "a", true, true);
    r.add(b, "b", true, true);
    // holder claims and swallows as well, so a wrong order that put it in front would show in the
    // log.
    r.add(holder, "holder", true, true);
    harness->touchDown({0, 0});
    harness->touchUp({0, 0});
    harness->step(1);
    c.change(a, b, holder);
    harness->step(1);
    harness->touchDown({0, 0});
    harness->touchUp({0, 0});
    harness->step(1);
    // One log spans both touches: the first goes to a, the second, after the change, to b.
    EXPECT_EQ(r.log, (std::vector<std::string>{"a:began", "a:ended", "b:began", "b:ended"}));
    // Takes this case's nodes and listeners away before the Recorder they point to goes out of
    // scope.
    layer->removeFromParent();
    harness->step(1);
  }
}

// A touch leaves every node of the running scene with its children in drawing order in a run
// that draws nothing, as a walk of the scene would.
TEST_F(EngineTest, ATouchPutsTheScenesChildrenInDrawingOrder) {
  // With no renderer no drawing pass can sort the children, so any sorting seen below comes from
  // the touch.
  harness->view()->setRenderer(nullptr);
  Node* layer = Node::create();
  scene()->addChild(layer);
  Node* inner = Node::create();
  layer->addChild(inner, 2);
  Node* z3 = Node::create();
  Node* zm1 = Node::create();
  Node* z0 = Node::create();
  inner->addChild(z3, 3);
  inner->addChild(zm1, -1);
  inner->addChild(z0, 0);
  Node* front = Node::create();
  layer->addChild(front, 1);
  Node* away = Node::create();  // not in the scene: left as it is
  Node* a2 = Node::create();
  Node* a1 = Node::create();
  away->addChild(a2, 2);
  away->addChild(a1, 1);
  // away has no parent to hold it, so this reference keeps it alive across the steps; the release
  // at the end matches it.
  away->retain();
  Recorder r;
  r.add(z0, "z0", false, false);
  harness->step(1);
  // A frame without a touch leaves arrival order 3, -1, 0 as it was.
  EXPECT_EQ(inner->getChildren(), (std::vector<Node*>{z3, zm1, z0}));
  harness->touchDown({0, 0});
  harness->touchUp({0, 0});
  harness->step(1);
  // Sorted to -1, 0, 3. The layer's own children are sorted too, although the only listener is on
  // z0.
  EXPECT_EQ(inner->getChildren(), (std::vector<Node*>{zm1, z0, z3}));
  EXPECT_EQ(layer->getChildren(), (std::vector<Node*>{front, inner}));
  EXPECT_EQ(away->getChildren(), (std::vector<Node*>{a2, a1}));
  away->release();
}
