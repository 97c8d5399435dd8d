// Widgets driven headless: button press and release, check boxes, list and page view touches.
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/PageView.h"

using namespace ox;
using TouchType = Widget::TouchEventType;

namespace {

// Drives buttons, check boxes, lists and page views with simulated fingers and checks the events,
// looks and positions that follow. A test adds a widget to the scene, sends touches through the
// harness and steps frames so that zooms, scrolling and page turns can run. Buttons from the
// fixture write each touch into one shared list as the sender's name and this word, which the
// tests compare or clear between parts. The images are plain frames put into the shared frame
// cache, so sizes and hit boxes are known numbers.
const char* name(TouchType t) {
  switch (t) {
    case TouchType::BEGAN:
      return "began";
    case TouchType::MOVED:
      return "moved";
    case TouchType::ENDED:
      return "ended";
    default:
      return "cancelled";
  }
}

class WidgetTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    // Sheet frames of known sizes stand in for the button images.
    frame("btn_n.png", 100, 40);
    frame("btn_p.png", 100, 40);
    frame("btn_d.png", 100, 40);
    frame("item.png", 200, 100);
    frame("page.png", 400, 600);
  }
  void TearDown() override {
    // Clears the whole cache, not just the names added in SetUp, so no test after this one finds a
    // frame of the same name with another size.
    SpriteFrameCache::instance().removeSpriteFrames();
    EffectsTest::TearDown();
  }
  static void frame(const std::string& n, int w, int h) {
    SpriteFrameCache::instance().addSpriteFrame(
        SpriteFrame::createWithTexture(Texture::createSolid(w, h, {255, 255, 255, 255})), n);
  }
  // The listener asks the sender for its name when the event comes, so a test may rename the
  // button later and the events carry the new name.
  Button* button(Vec2 at) {
    Button* b = Button::create("btn_n.png", "btn_p.png", "btn_d.png", TextureResType::PLIST);
    b->setPosition(at);
    b->setName("name_button_play");
    b->addTouchEventListener([this](Ref* sender, TouchType t) {
      events.push_back(dynamic_cast<Node*>(sender)->getName() + ":" + name(t));
    });
    return b;
  }
  // A finger pressed at `from`, moved in `steps` frames to `to`, then lifted there.
  void drag(Vec2 from, Vec2 to, int steps = 6) {
    harness->touchDown(from);
    harness->step(1);
    // The last round has i equal to steps and lands exactly on the end point, so lifting the
    // finger adds no jump. One frame passes for each move, so steps also sets the speed: 100 units
    // in 6 steps are about 17 a frame.
    for (int i = 1; i <= steps; ++i) {
      harness->touchMove(from + (to - from) * (float(i) / steps));
      harness->step(1);
    }
    harness->touchUp(to);
    harness->step(1);
  }
  std::vector<std::string> events;
};

}  // namespace

TEST_F(WidgetTest, AButtonPressZoomsAndEndsWhenReleasedInside) {
  Button* b = button({240, 400});
  b->setPressedActionEnabled(true);
  int clicks = 0;
  b->addClickEventListener([&](Ref*) { ++clicks; });
  scene()->addChild(b);
  EXPECT_EQ(b->getContentSize(), Size(100, 40));

  // The button covers 190 to 290 across and 380 to 420 upwards, so this point and the one it moves
  // to are both inside, though away from the centre.
  harness->touchDown({280, 410});
  // Several frames, because the zoom to 1.1 takes time; the same goes for the way back after the
  // release.
  harness->step(6);
  EXPECT_TRUE(b->isHighlighted());
  EXPECT_TRUE(b->getRendererClicked()->isVisible());
  EXPECT_FALSE(b->getRendererNormal()->isVisible());
  EXPECT_FLOAT_EQ(b->getRendererClicked()->getScale(), 1.1f);
  EXPECT_FLOAT_EQ(b->getScale(), 1);  // the button itself keeps the scale the game gave it
  // Move and release come with no frame between them, and still each must be reported, in this
  // order.
  harness->touchMove({285, 412});
  harness->touchUp({285, 412});
  harness->step(6);
  EXPECT_EQ(events, (std::vector<std::string>{"name_button_play:began", "name_button_play:moved",
                                              "name_button_play:ended"}));
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(b->getRendererNormal()->getScale(), 1);
  EXPECT_TRUE(b->getRendererNormal()->isVisible());
}

TEST_F(WidgetTest, ReleasingOutsideCancelsAndMovingBackInHighlightsAgain) {
  Button* b = button({240, 400});
  scene()->addChild(b);
  harness->touchDown({240, 400});
  harness->step(1);
  // 160 to the right of a button that reaches 50: the highlight goes, but the touch stays with the
  // button, which is why coming back can light it again.
  harness->touchMove({400, 400});
  harness->step(1);
  EXPECT_FALSE(b->isHighlighted());
  harness->touchMove({250, 405});
  harness->step(1);
  EXPECT_TRUE(b->isHighlighted());
  harness->touchMove({400, 400});
  harness->touchUp({400, 400});
  harness->step(1);
  // Where the finger is lifted decides, not where it was earlier.
  EXPECT_EQ(events.back(), "name_button_play:cancelled");
  EXPECT_EQ(std::count(events.begin(), events.end(), "name_button_play:ended"), 0);
}

TEST_F(WidgetTest, ButtonsTakeOnlyTouchesOnTheirVisibleBox) {
  Node* holder = Node::create();
  holder->setPosition(100, 100);
  holder->setScale(2);
  scene()->addChild(holder);
  // In the holder's space 50 becomes 100 + 2 x 50 = 200 on screen, so the box spans 100 to 300
  // across and 160 to 240 upwards.
  Button* b = button({50, 50});  // 200 x 80 on screen around (200, 200)
  holder->addChild(b);
  // The first two points are inside the scaled box, the next two miss it by 5 units. The last two
  // hit the centre, but of a button whose parent is hidden, then of a disabled one.
  struct Case {
    Vec2 at;
    bool visible, enabled, claims;
  } cases[] = {
      {{200, 200}, true, true, true},   {{295, 235}, true, true, true},
      {{305, 200}, true, true, false},  {{200, 245}, true, true, false},
      {{200, 200}, false, true, false}, {{200, 200}, true, false, false},
  };
  for (const Case& c : cases) {
    // The list has to be empty before each tap, since a claim is seen as any event at all.
    events.clear();
    holder->setVisible(c.visible);
    b->setEnabled(c.enabled);
    harness->tap(c.at);
    EXPECT_EQ(!events.empty(), c.claims) << c.at.x << "," << c.at.y;
  }
  // Disabled shows its disabled image; not bright looks the same but still takes touches.
  b->setEnabled(false);
  EXPECT_TRUE(b->getRendererDisabled()->isVisible());
  b->setEnabled(true);
  b->setBright(false);
  EXPECT_TRUE(b->getRendererDisabled()->isVisible());
  events.clear();
  harness->tap({200, 200});
  EXPECT_EQ(events.back(), "name_button_play:ended");
}

TEST_F(WidgetTest, AButtonSwallowsItsTouchesAndADisabledOneLetsThemThrough) {
  Node* back = Node::create();
  scene()->addChild(back, -1);
  int behind = 0;
  auto* l = EventListenerTouchOneByOne::create();
  // Counts and claims each touch that reaches it, wherever it lands, so the count tells whether
  // the button in front let one through.
  l->onTouchBegan = [&](Touch*, Event*) { return ++behind, true; };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, back);
  Button* b = button({240, 400});
  scene()->addChild(b);
  harness->tap({240, 400});
  EXPECT_EQ(behind, 0);
  b->setEnabled(false);
  harness->tap({240, 400});
  EXPECT_EQ(behind, 1);
}

TEST_F(WidgetTest, ACheckBoxTogglesOnReleaseInside) {
  CheckBox* c = CheckBox::create("btn_n.png", "btn_p.png", "btn_d.png", "btn_d.png", "btn_d.png",
                                 TextureResType::PLIST);
  c->setPosition(240, 400);
  scene()->addChild(c);
  std::vector<CheckBox::EventType> seen;
  c->addEventListener([&](Ref*, CheckBox::EventType t) { seen.push_back(t); });
  // Setting the state from code is silent; only touches report. The box now starts selected, so
  // the first tap reports UNSELECTED and the second SELECTED.
  c->setSelected(true);  // no event
  EXPECT_TRUE(seen.empty());
  harness->tap({240, 400});
  harness->tap({240, 400});
  drag({240, 400}, {240, 600});  // released outside: no change
  EXPECT_EQ(seen, (std::vector<CheckBox::EventType>{CheckBox::EventType::UNSELECTED,
                                                    CheckBox::EventType::SELECTED}));
  EXPECT_TRUE(c->isSelected());
}

TEST_F(WidgetTest, AListLaysItsItemsOutFromTheTopAndJumpsToAPercent) {
  ListView* list = ListView::create();
  list->setContentSize({200, 250});
  list->setPosition(100, 100);
  list->setItemsMargin(10);
  list->setScrollBarEnabled(false);
  for (int i = 0; i < 5; ++i)
    list->pushBackCustomItem(Button::create("item.png", "", "", TextureResType::PLIST));
  scene()->addChild(list);
  harness->step(1);
  // Five items of 100 and four margins of 10 make 540.
  EXPECT_EQ(list->getInnerContainerSize(), Size(200, 540));
  // Positions are item centres in the inner container, whose y grows upwards: the first is at 540
  // - 50 = 490, the last at 50.
  EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(100, 490));
  EXPECT_EQ(list->getItem(4)->getPosition(), Vec2(100, 50));
  // The view is 250 high, so the container must be moved by 250 - 540 = -290 to show its top. At
  // 100 percent it stands at 0, and at 50 at -145.
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -290);  // the top shows first
  EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0);
  list->jumpToPercentVertical(100);
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0);
  list->jumpToPercentVertical(50);
  EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 50);
  // The percent as the game computes it from the inner container.
  float y = list->getInnerContainer()->getPositionY();
  EXPECT_FLOAT_EQ((1 - std::abs(y / (540 - 250))) * 100, 50);
}

TEST_F(WidgetTest, ATapOnAListItemSelectsItAndADragScrolls) {
  ListView* list = ListView::create();
  list->setContentSize({200, 250});
  list->setPosition(100, 100);
  list->setItemsMargin(10);
  list->setBounceEnabled(true);
  for (int i = 0; i < 5; ++i) {
    Button* b = button({0, 0});
    b->loadTextureNormal("item.png", TextureResType::PLIST);
    b->setName("item" + std::to_string(i));
    // Tags begin at 1 while list indices begin at 0, so the log below shows that the index was
    // turned into the right item.
    b->setTag(i + 1);
    list->pushBackCustomItem(b);
  }
  std::vector<std::string> sel;
  // The list sets its selected index before it calls, so the listener can look the item up by it.
  list->addEventListener([&](Ref* s, ListView::EventType t) {
    auto* l = dynamic_cast<ListView*>(s);
    sel.push_back((t == ListView::EventType::ON_SELECTED_ITEM_START ? "start " : "end ") +
                  std::to_string(l->getItem(size_t(l->getCurSelectedIndex()))->getTag()));
  });
  scene()->addChild(list);
  harness->step(1);
  // Item 1 fills the top 100 units of the view: 250..350 on screen.
  harness->tap({200, 300});
  drag({200, 300}, {205, 306});  // a short drag is a tap
  // Both touches give a start and an end, so small movements of a finger do not spoil a choice.
  EXPECT_EQ(sel, (std::vector<std::string>{"start 1", "end 1", "start 1", "end 1"}));
  EXPECT_EQ(std::count(events.begin(), events.end(), "item0:ended"), 2);

  sel.clear();
  events.clear();
  drag({200, 300}, {200, 400});  // upwards: the list scrolls, the item is not chosen
  // The start was reported at the press, before the list could know it was a scroll; the missing
  // end is what says nothing was chosen.
  EXPECT_EQ(sel, (std::vector<std::string>{"start 1"}));
  EXPECT_EQ(events.back(), "item0:cancelled");
  // Two seconds for the list to run out its motion after the release.
  harness->step(120);
  EXPECT_FALSE(list->isScrolling());
  float percent = list->getScrolledPercentVertical();
  // 100 of the 290 units that can be scrolled are about 34 percent. The bound is lower, and the
  // upper one leaves room for the list to glide on.
  EXPECT_GT(percent, 25);
  EXPECT_LE(percent, 100);

  // Past the end it bounces back.
  list->jumpToPercentVertical(0);
  drag({200, 300}, {200, 200});
  // The finger pulls 100 down from the top, but the content follows by less than that beyond its
  // end.
  EXPECT_GT(list->getInnerContainerPosition().y, -290 - 100);
  EXPECT_LT(list->getInnerContainerPosition().y, -290);
  harness->step(120);
  EXPECT_NEAR(list->getInnerContainerPosition().y, -290, 0.5);

  // Items scrolled out of the view cannot be pressed through it: item 5 is below the box.
  list->jumpToPercentVertical(0);
  events.clear();
  // 10 units under the lower edge of the view at 100. The third item lies there, from 30 to 130,
  // with only its upper part inside the view.
  harness->tap({200, 90});
  EXPECT_TRUE(events.empty());
}

namespace {
// Builds a view centred on (240, 400), so it covers 40 to 440 across and 100 to 700 upwards. Pages
// are as wide as the view, which puts page n in sight when the inner container is at -400 x n. The
// scene holds the view; the pointer is for use in the test.
PageView* makePages(Scene* scene, int count) {
  PageView* pv = PageView::create();
  pv->setContentSize({400, 600});
  pv->setAnchorPoint({0.5f, 0.5f});
  pv->setPosition(240, 400);
  pv->setBounceEnabled(true);
  pv->setIndicatorEnabled(true);
  for (int i = 0; i < count; ++i) {
    Layout* page = Layout::create();
    page->setContentSize({400, 600});
    pv->addPage(page);
  }
  scene->addChild(pv);
  return pv;
}
}  // namespace

TEST_F(WidgetTest, ASwipeTurnsOnePageAndAShortDragDoesNot) {
  PageView* pv = makePages(scene(), 3);
  int turns = 0;
  pv->addEventListener([&](Ref*, PageView::EventType) { ++turns; });
  harness->step(1);
  // The cases run on from each other: each swipe starts on the page the one before it left. So
  // -300 on the last page and 200 on the first stay where they are, and 300 from page 1 goes back
  // just one page.
  struct Case {
    float dx;
    long page;
  } cases[] = {{-150, 1}, {-150, 2}, {-300, 2}, {-6, 2}, {40, 2}, {150, 1}, {300, 0}, {200, 0}};
  int expectedTurns = 0;
  for (const Case& c : cases) {
    // Ten frames keep the finger slow, so the 40 unit drag is judged by its length and springs
    // back: it moves 4 units a frame.
    drag({240 - c.dx / 2, 400}, {240 + c.dx / 2, 400}, 10);
    harness->step(40);
    EXPECT_EQ(pv->getCurrentPageIndex(), c.page) << "swipe " << c.dx;
    EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, -400.0f * c.page) << "swipe " << c.dx;
    // The event tells that a drag has settled, not that the page is another one, so swipes that
    // end on the page they began on are counted too.
    if (std::abs(c.dx) > ScrollView::kTapSlop) ++expectedTurns;
    EXPECT_EQ(turns, expectedTurns) << "swipe " << c.dx;
  }
}

TEST_F(WidgetTest, AQuickFlickTurnsAPageAndIconsInFrontStillGetTheirTaps) {
  PageView* pv = makePages(scene(), 3);
  // An icon on page 0 with its own listener that claims without swallowing.
  Sprite* icon = Sprite::createWithSpriteFrameName("btn_n.png");
  icon->setPosition(200, 300);
  pv->getItem(0)->addChild(icon);
  int iconTouches = 0;
  auto* l = EventListenerTouchOneByOne::create();
  // Without this the icon would keep the touch to itself and the page view could not be swiped
  // from there.
  l->setSwallowTouches(false);
  l->onTouchBegan = [&](Touch* t, Event*) {
    // The bounding box is in the space of the icon's parent, so the touch has to be brought into
    // that space; as the page scrolls, the result stays right.
    return icon->getBoundingBox().containsPoint(
        icon->getParent()->convertToNodeSpace(t->getLocation()));
  };
  l->onTouchEnded = [&](Touch*, Event*) { ++iconTouches; };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, icon);
  harness->step(1);
  // The icon sits at (240, 400) on screen: a flick of 50 units in 3 frames turns the page.
  drag({260, 400}, {210, 400}, 3);
  harness->step(40);
  // The flick began and ended over the icon, which spans 190 to 290, so its listener got the end
  // of the touch as well as the page view.
  EXPECT_EQ(iconTouches, 1);
  EXPECT_EQ(pv->getCurrentPageIndex(), 1);
  // Takes effect at once, with no frames between, and brings the icon back under the finger for
  // the tap below.
  pv->setCurrentPageIndex(0);
  EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, 0);
  harness->tap({240, 400});
  EXPECT_EQ(iconTouches, 2);
  EXPECT_EQ(pv->getCurrentPageIndex(), 0);
}

TEST_F(WidgetTest, ThePageIndicatorShowsADotAPageWhereItIsPut) {
  PageView* pv = makePages(scene(), 3);
  auto dots = pv->getIndicatorDotPositions();
  ASSERT_EQ(dots.size(), 3u);
  // Dot places are in the view's own space: the middle one is at half of 400, its neighbours 23 to
  // each side, at 177 and 223.
  EXPECT_EQ(dots[1], Vec2(200, 60));
  EXPECT_EQ(dots[0], Vec2(177, 60));
  // Moves the row as a whole, so only y changes: 60 + 56 = 116.
  pv->setIndicatorPosition(pv->getIndicatorPosition() + Vec2(0, 56));
  EXPECT_EQ(pv->getIndicatorDotPositions()[2], Vec2(223, 116));
  CaptureRenderer r;
  scene()->visit(r, Affine::identity());
  ASSERT_FALSE(r.calls.empty());
  // The dots come last, over the pages, as one call without a texture.
  const auto& last = r.calls.back();
  EXPECT_EQ(last.texture, nullptr);
  // Three dots, each a fan of 16 triangles with 3 vertices: 144. The first vertex is the centre of
  // the first dot.
  EXPECT_EQ(last.vertices.size(), 3u * 16 * 3);
  EXPECT_EQ(last.vertices[0].pos, Vec2(40 + 177, 100 + 116));  // the view's lower left is (40, 100)
  EXPECT_EQ(last.vertices[0].color, (Color4B{255, 255, 255, 255}));  // page 0 is current
  EXPECT_EQ(r.clips, 1);
}
