// SmallLevelScene: building the three pages of level icons, tapping a level, and the ways back to
// the chapter list and home.
//
// Sections: statics; creation; building; icons and taps; leaving.
#include "game/scenes/SmallLevelScene.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogKit.h"
#include "game/goals/LabelCommon.h"
#include "game/level/DataLevel.h"
#include "game/scenes/ChpScene_Scroll.h"
#include "game/scenes/StartScene.h"
#include "game/shell/Flag.h"

// ===== statics =====
int SmallLevelScene::CURRENT_PAGE = 0;
// ===== end of statics =====

namespace {
// Leaves the icon's press feedback time to be seen.
constexpr float kLeaveDelay = 0.3f;  // from a level's tap to the gateway
// A locked level's number: under the padlock drawn on its icon, at this height and scale.
constexpr float kLockedNumberY = 0.17f;
constexpr float kLockedNumberScale = 0.5f;
}  // namespace

// --- creation

ox::Scene* SmallLevelScene::createScene() {
  return ox::sceneWith(create());
}

SmallLevelScene* SmallLevelScene::create() {
  return ox::initialised(new SmallLevelScene());
}

SmallLevelScene::SmallLevelScene() {
  // The chapter list compares its next choice with this record to tell whether a different chapter
  // was chosen.
  Flag::CURRENT_CHARPTER_RECORD = Flag::CURRENT_CHARPTER;
  // Runs before build(), which opens the page view on CURRENT_PAGE. The flag is used up here, so
  // coming back to the same chapter keeps the page last shown.
  if (ChpScene_Scroll::flag_fresh_smalllevel) {
    ChpScene_Scroll::flag_fresh_smalllevel = false;
    CURRENT_PAGE = 0;
  }
}

// --- building

void SmallLevelScene::build() {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  const bool small = Flag::beSmallPhone;
  const int chapter = Flag::CURRENT_CHARPTER;
  const char* const titles[] = {"title_chp1.png", "title_chp2.png", "title_chp3.png",
                                "title_chp4.png", "title_chp5.png", "title_chp6.png"};
  // A chapter number outside 1 to 6 gets the first title instead of reading past the table.
  const char* title = chapter >= 1 && chapter <= 6 ? titles[chapter - 1] : titles[0];
  ox::Sprite* panel = makeBackdrop(title);
  makeCoinLabel(2);

  pageView = ox::PageView::create();
  pageView->setBounceEnabled(true);
  const ox::Size size((small ? 0.8f : 0.9f) * W, H);
  pageView->setContentSize(size);
  pageView->setAnchorPoint({0.5f, 0.5f});
  pageView->setPosition(panel ? panel->getPosition() : ox::Vec2(0.5f * W, 0.5f * H));
  pageView->setIndicatorEnabled(true);
  pageView->setIndicatorPosition(pageView->getIndicatorPosition() +
                                 ox::Vec2(0, small ? 0.035f * H : 0.07f * H * Flag::scaleY));
  addChild(pageView);

  const std::vector<ox::Vec2> grid = Tools::getGridPoints(size);
  listLevel.clear();
  // Must be known before the icons are made, since makeIcon compares its level with it.
  nextLevel = nextToPlay(chapter);
  for (int page = 0; page < kPages; ++page) {
    ox::Layout* p = ox::Layout::create();
    p->setContentSize(size);
    ox::Node* container = ox::Node::create();
    p->addChild(container);
    // Stops at the shorter of page size and grid, so a grid with too few points leaves places
    // empty. Levels are numbered through the pages from 1: with 16 to a page, the first place on
    // the second page is level 17.
    for (int place = 0; place < kPerPage && place < int(grid.size()); ++place)
      makeIcon(container, grid[size_t(place)], kPerPage * page + place + 1);
    pageView->addPage(p);
  }
  pageView->setCurrentPageIndex(CURRENT_PAGE);
  pageView->addEventListener(
      [this](ox::Ref* sender, ox::PageView::EventType t) { pageViewEvent(sender, t); });

  makeBackButton([this] {
    if (leaving) return;
    // The page is kept in a static because this layer is replaced; the next grid reads it.
    CURRENT_PAGE = int(currentPage());
    leaveFor(&ChpScene_Scroll::createScene);
  });
}

// --- icons and taps

void SmallLevelScene::makeIcon(ox::Node* container, ox::Vec2 at, int level) {
  const int chapter = Flag::CURRENT_CHARPTER;
  // The stored value carries three meanings: kLocked for a closed level, 0 for an open one without
  // stars, and 1 to 3 for the stars won.
  const int s = DataLevel::getLevelData(chapter, level, DataLevel::kLocked);
  const bool locked = s == DataLevel::kLocked;
  ox::Sprite* icon = Flag::getSprite(locked ? "icon_off.png" : "icon_on.png");
  if (!icon) return;
  icon->setPosition(at);
  icon->setTag(level);
  icon->setScale(0.95f * (Flag::beSmallPhone ? 0.9f : 1.0f));
  container->addChild(icon);
  listLevel.push_back(icon);
  // A locked level's number stands small under its padlock, not on it.
  if (ox::Label* number =
          LabelCommon::makeBMF(icon, Tools::POS(icon, 0.5f, locked ? kLockedNumberY : 0.4f), level,
                               locked ? "fnt/fnt_level_L.fnt" : "fnt/fnt_level.fnt"))
    number->setScale(locked ? kLockedNumberScale : 0.9f);
  // The range check also keeps s - 1 inside the three-entry table.
  if (s >= 1 && s <= 3) {
    const char* const stars[] = {"ic_star1.png", "ic_star2.png", "ic_star3.png"};
    Tools::makeSprite(icon, stars[s - 1], Tools::POS(icon, 0.5f, 0.95f), false, ox::Vec2(0.5f, 0));
  }
  // A locked icon gets no touch listener at all, so a tap on it does nothing.
  if (locked) return;
  if (level == nextLevel) markNext(icon);

  auto* l = ox::EventListenerTouchOneByOne::create();
  // The touch goes on to the page view as well, so a swipe that starts on an icon can still turn
  // the page.
  l->setSwallowTouches(false);
  l->onTouchBegan = [icon](ox::Touch* t, ox::Event*) {
    // Returning false here means this icon hears nothing more of the touch.
    if (!dialogkit::touchInside(icon, t)) return false;
    Flag::pressedAction(icon, true);
    return true;
  };
  l->onTouchEnded = [this, icon, chapter, level](ox::Touch* t, ox::Event*) {
    if (!dialogkit::touchInside(icon, t)) return;
    // Tells a tap from a swipe: the straight distance between start and end may be at most
    // kTapTravel times the icon's drawn height, so the limit shrinks with the icon on small
    // phones.
    const float travel = t->getLocation().distance(t->getStartLocation());
    const float h = icon->getContentSize().height * icon->getScaleY();
    if (travel > kTapTravel * h) return;
    openLevel(chapter, level);
  };
  ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                            icon);
}

// Takes the first open level without stars. Chapter 1, level 1 counts even when its stored value
// is still kLocked, as at a fresh start; 0 means there is none, and matches no level since they
// count from 1.
int SmallLevelScene::nextToPlay(int chapter) {
  for (int n = 1; n <= kPages * kPerPage; ++n) {
    const int s = DataLevel::getLevelData(chapter, n, DataLevel::kLocked);
    if (s == 0 || (chapter == 1 && n == 1 && s == DataLevel::kLocked)) return n;
  }
  return 0;
}

void SmallLevelScene::markNext(ox::Sprite* icon) {
  // A glow behind the icon, and the icon breathing while anybody plays.
  const ox::Size s = icon->getContentSize();
  if (ox::Sprite* glow = Flag::getSpriteByTex("sp_bright.png")) {
    glow->setName(kNextName);
    const float w = glow->getContentSize().width;
    // Spreads the glow to 1.6 times the icon's width. It is a child of the icon, so it is measured
    // in the icon's unscaled size and breathes with it.
    glow->setScale(w > 0 ? 1.6f * s.width / w : 1.0f);
    glow->setPosition(Tools::POS(icon, 0.5f, 0.5f));
    icon->addChild(glow, -1);
  }
  // Where a won level shows its stars, a word.
  ox::Label* play =
      ox::Label::createWithBMFont("fnt/fnt_level.fnt", "Play", ox::TextHAlignment::CENTER);
  play->setAnchorPoint({0.5f, 0.0f});
  play->setScale(0.8f);
  play->setPosition(Tools::POS(icon, 0.5f, 0.97f));
  icon->addChild(play, 1);
  // Read after makeIcon has set the scale, so the loop returns to the right size: 0.95 normally,
  // with a peak of about 1.03.
  const float scale = icon->getScale();
  ambient_.addLoop(icon, [scale] {
    return ox::Sequence::create(ox::ScaleTo::create(0.6f, 1.08f * scale),
                                ox::ScaleTo::create(0.6f, scale));
  });
}

void SmallLevelScene::update(float dt) {
  MenuLayer::update(dt);
  ambient_.update(dt);
}

void SmallLevelScene::openLevel(int chapter, int level) {
  if (leaving) return;
  // Set at once, not after the delay, so a second tap or the back button does nothing meanwhile.
  // leaveFor is not used, because gotoGameScene replaces the scene itself or puts the gift dialog
  // over this one.
  leaving = true;
  // Chapter and level must be set before gotoGameScene runs, as it decides by them whether the
  // gift may show.
  GameScene::GAME_CHARPTER = chapter;
  GameScene::GAME_LEVEL = level;
  CURRENT_PAGE = int(currentPage());
  runAction(ox::Sequence::create(ox::DelayTime::create(kLeaveDelay),
                                 ox::CallFunc::create([this] { GameScene::gotoGameScene(this); })));
}

long SmallLevelScene::currentPage() const {
  // Before the page view exists, the remembered page is the answer.
  return pageView ? pageView->getCurrentPageIndex() : CURRENT_PAGE;
}

void SmallLevelScene::pageViewEvent(ox::Ref*, ox::PageView::EventType) {}

// --- leaving

void SmallLevelScene::goHome() {
  if (leaving) return;
  Flag::scrollPercent = getScrollPercent();
  // Kept for the next visit, which opens on this page unless a different chapter is chosen first.
  CURRENT_PAGE = int(currentPage());
  leaveFor(&StartScene::createScene);
}
