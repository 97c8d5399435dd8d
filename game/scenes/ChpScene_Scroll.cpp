// ChpScene_Scroll: building the chapter list, its star bars and locks, choosing a chapter and the
// way home.
//
// Sections: statics; creation; building; locks; rewards; choosing; leaving.
#include "game/scenes/ChpScene_Scroll.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/media/Label.h"
#include "engine/media/ProgressTimer.h"
#include "engine/media/Sprite.h"
#include "engine/media/TextureCache.h"
#include "engine/widgets/Button.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogStar.h"
#include "game/level/DataLevel.h"
#include "game/scenes/SmallLevelScene.h"
#include "game/scenes/StartScene.h"
#include "game/shell/Flag.h"

// ===== statics =====
bool ChpScene_Scroll::flag_fresh_smalllevel = false;
// ===== end of statics =====

namespace {
constexpr int kSoundClick = 0;
constexpr int kZStar = 5;  // the star-reward dialog over the list
const char* const kMarkOff = "prog_star.png";
const char* const kMarkOn = "prog_star_up.png";
constexpr const char* kCountFont = "fnt/fnt_mt.fnt";
constexpr float kCountScale = 0.5f;
// Indexed by chapter number minus one, as are the two picture tables below, so raising kChapters
// needs a new entry in all three. The first entry is also the measure that placeTitle aligns the
// other titles to.
const char* const kTitles[] = {"txt_chp1.png", "txt_chp2.png", "txt_chp3.png", "txt_chp4.png"};

// An item's title, its left edge where the first chapter's title starts (centred at 0.2 of the
// item): titles of any width, "Coming Soon" too, line up on the left.
void placeTitle(ox::Node* item, const char* frame) {
  ox::Sprite* title = Tools::makeSprite(item, frame, Tools::POS(item, 0.2f, 0.92f), false);
  if (!title) return;
  ox::Sprite* first = Flag::getSprite(kTitles[0]);
  // Without the first chapter's title image, the title's own width stands in, which leaves that
  // title centred on 0.2 of the item.
  const float firstW = first ? first->getContentSize().width : title->getContentSize().width;
  title->setName(ChpScene_Scroll::kTitleName);
  title->setAnchorPoint({0.0f, 0.5f});
  // Moves from the centre to the shared left edge. On an item 400 wide with a first title 100
  // wide, the centre is 80 and the edge is 30; a title 160 wide then starts at 30 too, because the
  // anchor is now on its left.
  title->setPositionX(title->getPositionX() - 0.5f * firstW);
}
const char* const kPictures[] = {"pic_chp_1.png", "pic_chp_2.png", "pic_chp_3.png",
                                 "pic_chp_4.png"};
// Chapter 1 is always open: its picture has no locked look.
const char* const kPicturesLocked[] = {"pic_chp_1.png", "pic_chp_2_locked.png",
                                       "pic_chp_3_locked.png", "pic_chp_4_locked.png"};
}  // namespace

// --- creation

ox::Scene* ChpScene_Scroll::createScene() {
  return ox::sceneWith(create());
}

ChpScene_Scroll* ChpScene_Scroll::create() {
  return ox::initialised(new ChpScene_Scroll());
}

// Adds up three comparisons, so the lit marks run from the first one without gaps. Of 144 stars,
// 43 are 29.9 percent and light none, 44 light one, 87 light two and 130 light three.
int ChpScene_Scroll::marksReached(int stars) {
  const float percent = float(stars) / float(kStarsOfChapter) * 100.0f;
  return (percent >= 30) + (percent >= 60) + (percent >= 90);
}

// --- building

void ChpScene_Scroll::build() {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  const bool small = Flag::beSmallPhone;
  ox::Sprite* itemImage = ox::Sprite::create("level_item.png");
  // The list's width and spacing come from the item picture; the fallback size keeps the layout
  // going when that picture cannot be loaded.
  const ox::Size item = itemImage ? itemImage->getContentSize() : ox::Size(400, 200);

  ox::Sprite* panel = makeBackdrop("txt_sel.png");
  // The panel's height as drawn, scale included. The list's height and position and the steps
  // between the lines are fractions of it, so they follow the panel on each screen shape.
  const float A = panel ? panel->getContentSize().height * panel->getScaleY() : 0.85f * H;

  listView = ox::ListView::create();
  listView->setName("LV");
  listView->setDirection(ox::ScrollView::Direction::VERTICAL);
  listView->setScrollBarEnabled(false);
  listView->setBounceEnabled(true);
  listView->setContentSize({item.width, 0.92f * A});
  listView->setAnchorPoint({0.5f, 1.0f});
  // The anchor is at the top, so this places the upper edge. With H 1200 and A 1000 it lies at
  // 1040, or 1060 on a small phone, and the list reaches 920 down from there.
  listView->setPosition({0.5f * W, 0.5f * H + (small ? 0.46f : 0.44f) * A});
  // Negative on small phones, where the items are also shrunk by Flag::scaleY: an item 200 high
  // gives a margin of -22 there and 12 elsewhere.
  const float spacing = (small ? -0.11f : 0.06f) * item.height;
  listView->setItemsMargin(spacing);
  addChild(listView, 1);

  for (int n = 1; n <= kChapters; ++n) {
    ox::Button* b = ox::Button::create("level_item.png", "level_item.png", "level_item.png");
    if (!b) continue;
    b->setPressedActionEnabled(false);
    // selectedItemEvent reads this tag back as the chapter number, so it counts from 1, unlike the
    // table index below.
    b->setTag(n);
    const size_t i = size_t(n - 1);
    placeTitle(b, kTitles[i]);
    // A chapter after the first counts as open once its own level 1 is no longer locked. lockItem
    // makes the same test for the padlock, and the two must agree or picture and lock would
    // contradict each other.
    const bool open =
        n == 1 || DataLevel::getLevelData(n, 1, DataLevel::kLocked) != DataLevel::kLocked;
    Tools::makeSprite(b, open ? kPictures[i] : kPicturesLocked[i], Tools::POS(b, 0.5f, 0.535f),
                      true);
    lockItem(b, n);
    // update() looks for chapter n at list index n - 1, so the chapters go in first, in order, and
    // "Coming Soon" after them.
    listView->pushBackCustomItem(b);
  }
  if (ox::Button* soon = ox::Button::create("level_item.png", "level_item.png", "level_item.png")) {
    soon->setPressedActionEnabled(false);
    soon->setTag(kTagComingSoon);
    // Disabled because tag 5 has no entry in the chapter tables and must not reach
    // selectedItemEvent as a choice.
    soon->setEnabled(false);
    // This item does not pass through lockItem, which scales the chapter items, so it gets the
    // small-phone scale here.
    if (small) soon->setScale(Flag::scaleY);
    Tools::makeSprite(soon, "pic_chp_5_locked.png", Tools::POS(soon, 0.5f, 0.535f), true);
    placeTitle(soon, "txt_comingsoon.png");
    Tools::makeSprite(soon, "txt_qqq.png", Tools::CETNER(soon), false);
    listView->pushBackCustomItem(soon);
  }
  const float listH = listView->getContentSize().height;
  // Height of the lowest dividing line; the others follow in steps of 0.312 A. With A 1000 they
  // stand at 9.2, 321.2, 633.2 and so on. On small phones the negative spacing lifts them all by
  // half its size.
  float y = 0.01f * listH - (small ? 0.5f * spacing : 0.0f);
  for (int i = 0; i <= kChapters; ++i, y += 0.312f * A) {
    ox::Sprite* line = Flag::getSprite("line_chp.png");
    if (!line) break;
    line->setPosition({0.5f * listView->getContentSize().width, y});
    if (small) line->setScaleX(0.8f);
    listView->addChild(line, i == 0 ? 0 : 2);
  }
  listView->addEventListener(
      [this](ox::Ref* sender, ox::ListView::EventType t) { selectedItemEvent(sender, t); });

  makeCoinLabel(1);
  // Comes after all items are in, since a percentage means a place only once the content has its
  // full height. The value was stored by selectedItemEvent or goHome on the last visit.
  listView->jumpToPercentVertical(Flag::scrollPercent);
  makeBackButton([this] { goHome(); });
}

// --- locks

void ChpScene_Scroll::lockItem(ox::Button* item, int chapter) {
  const ox::Size s = item->getContentSize();
  const int stars = DataLevel::getAllStarsNumOfCharpter(chapter);
  const float percent = float(stars) / float(kStarsOfChapter) * 100.0f;
  // The bar's width places the marks, so marks, star bonus states and the star count are all made
  // inside this block and depend on its picture.
  if (ox::Sprite* green = Flag::getSprite("green_power.png")) {
    ox::ProgressTimer* bar = ox::ProgressTimer::create(green);
    bar->setType(ox::ProgressTimer::Type::BAR);
    // Midpoint and change rate together make the bar grow from its left end, horizontally only.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0.5f});
    bar->setPosition({0.376f * s.width, 0.926f * s.height});
    bar->setPercentage(percent);
    item->addChild(bar);
    const float b = green->getContentSize().width;
    const int lit = marksReached(stars);
    for (int i = 1; i <= 3; ++i) {
      const bool on = i <= lit;
      // From the marks' own small files: a sheet frame of the same name would bring the level's
      // whole head-up display page onto this menu for two little stars.
      if (ox::Sprite* mark = ox::Sprite::createWithTexture(
              ox::TextureCache::instance().addImage(on ? kMarkOn : kMarkOff))) {
        // The marks stand at 0.3, 0.6 and 0.9 of the bar's width, matching the 30, 60 and 90
        // percent in marksReached, so the green edge reaches a mark as it lights. Change one and
        // the other has to follow.
        mark->setPosition({0.376f * s.width + b * 0.3f * float(i), 0.93f * s.height});
        mark->setName(markName(i));
        item->addChild(mark);
      }
      // Bonus states are 0 for not yet earned, 1 for waiting and 2 for claimed. Moving on from 0
      // alone keeps a claimed reward from being offered again each time the list is built.
      if (on && DataLevel::getStarBonusState(chapter, i) == 0)
        DataLevel::setStarBonusState(1, chapter, i);
    }
    // The chapter's stars in figures, in the picture's lower corner (the claim button takes the
    // other one).
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", stars, kStarsOfChapter);
    ox::Label* count = ox::Label::createWithBMFont(kCountFont, text, ox::TextHAlignment::CENTER);
    count->setName(kStarCountName);
    count->setAnchorPoint({0.5f, 0.5f});
    count->setScale(kCountScale);
    count->setPosition({0.2f * s.width, 0.23f * s.height});
    item->addChild(count, 2);
  }
  // Needs the marks in place, as it finds them by name, and the bonus states just raised, as it
  // reads them back.
  showRewards(item, chapter);
  // Scales the finished item as a whole; the children above were placed in its unscaled size and
  // shrink along with it.
  if (Flag::beSmallPhone) item->setScale(Flag::scaleY);
  const bool open =
      chapter == 1 || DataLevel::getLevelData(chapter, 1, DataLevel::kLocked) != DataLevel::kLocked;
  if (!open) {
    Tools::makeSprite(item, "chp_lock.png", Tools::CETNER(item), false, 3);
    // A locked chapter still shows its bar and star count but cannot be chosen.
    item->setEnabled(false);
  }
}

// --- rewards

std::string ChpScene_Scroll::markName(int index) {
  // The one link between the marks lockItem creates and those showRewards looks up: index 2 gives
  // "reward_mark2".
  return "reward_mark" + std::to_string(index);
}

void ChpScene_Scroll::showRewards(ox::Widget* item, int chapter) {
  if (!item) return;
  const ox::Size s = item->getContentSize();
  // The whole method may run again on the same item: it compares the stored states with the
  // children present and adds or removes just the difference.
  int waiting = 0;
  for (int i = 1; i <= 3; ++i) {
    const int state = DataLevel::getStarBonusState(chapter, i);
    if (state == 1) waiting = i;
    ox::Node* mark = item->getChildByName(markName(i));
    if (!mark) continue;
    // A claimed reward carries its check mark.
    ox::Node* tick = mark->getChildByName(kClaimedName);
    if (state == 2 && !tick) {
      if (ox::Sprite* check =
              ox::Sprite::createWithTexture(ox::TextureCache::instance().addImage("bingo.png"))) {
        check->setName(kClaimedName);
        const float h = check->getContentSize().height;
        // Fits the check to 0.7 of the mark's height: a mark 40 high and a check 70 high give a
        // scale of 0.4. A picture without height keeps its own size instead of dividing by zero.
        check->setScale(h > 0 ? 0.7f * mark->getContentSize().height / h : 1.0f);
        check->setPosition(
            {0.65f * mark->getContentSize().width, 0.35f * mark->getContentSize().height});
        mark->addChild(check, 1);
      }
    } else if (state != 2 && tick) {
      tick->removeFromParent();
    }
  }
  ox::Node* badge = item->getChildByName(kBadgeName);
  if (waiting == 0) {
    if (badge) badge->removeFromParent();
    return;
  }
  // The button is already there from an earlier call; a second one would lie on top of it with a
  // loop of its own.
  if (badge) return;
  // A reward waits: the claim button on the chapter, breathing while anybody plays; a tap on the
  // chapter opens the reward.
  if (ox::Sprite* claim = Flag::getSpriteByTex("btn_claim.png")) {
    claim->setName(kBadgeName);
    const float w = claim->getContentSize().width;
    // Makes the button 0.3 of the item's width: on an item 400 wide, a picture 240 wide gets 0.5
    // and breathes up to 0.56. The loop captures this value by copy, since it is used after this
    // method has returned.
    const float scale = w > 0 ? 0.3f * s.width / w : 1.0f;
    claim->setScale(scale);
    claim->setPosition({0.82f * s.width, 0.17f * s.height});
    item->addChild(claim, 4);
    ambient_.addLoop(claim, [scale] {
      return ox::Sequence::create(ox::ScaleTo::create(0.5f, 1.12f * scale),
                                  ox::ScaleTo::create(0.5f, scale));
    });
  }
}

void ChpScene_Scroll::update(float dt) {
  // A claimed reward changes the coins: the same moment the chapter's marks change their look.
  if (Flag::flag_update_coin && listView)
    for (int n = 1; n <= kChapters; ++n) showRewards(listView->getItem(size_t(n - 1)), n);
  // Runs after the coin check above because the base update works with the same flag; this way
  // nothing it does to the flag can hide the change from the reward marks.
  MenuLayer::update(dt);
  ambient_.update(dt);
}

// --- choosing

float ChpScene_Scroll::getScrollPercent() const {
  if (!listView) return 0;
  // How far the content can travel. Its y goes from -range at the top of the list to 0 at the
  // bottom.
  const float range = listView->getInnerContainerSize().height - listView->getContentSize().height;
  // Content exactly as high as the view cannot scroll; it counts as the top and avoids a division
  // by zero.
  if (range == 0) return 0;
  // With content 1500 high in a view of 900, range is 600: y at -600 gives 0, -450 gives 25 and 0
  // gives 100.
  return (1 - std::fabs(listView->getInnerContainerPosition().y / range)) * 100;
}

void ChpScene_Scroll::selectedItemEvent(ox::Ref* sender, ox::ListView::EventType type) {
  auto* list = dynamic_cast<ox::ListView*>(sender);
  if (!list || leaving) return;
  ox::Widget* item = list->getItem(size_t(list->getCurSelectedIndex()));
  if (!item) return;
  // The press just gives the item a short bounce back to its own scale; the choice itself is made
  // on the event that follows.
  if (type == ox::ListView::EventType::ON_SELECTED_ITEM_START) {
    const float s = item->getScale();
    item->stopAllActions();
    item->runAction(
        ox::Sequence::create(ox::ScaleTo::create(0.05f, 1.03f * s), ox::ScaleTo::create(0.05f, s)));
    return;
  }
  Flag::playSound(kSoundClick);
  // Kept before anything opens, so the list built on the way back starts at the same place.
  Flag::scrollPercent = getScrollPercent();
  Flag::CURRENT_CHARPTER = item->getTag();
  // SmallLevelScene's constructor records the chapter it opens for, so this compares with the last
  // grid shown. The same constructor clears the flag again.
  if (Flag::CURRENT_CHARPTER != Flag::CURRENT_CHARPTER_RECORD) flag_fresh_smalllevel = true;
  int waiting = 0;
  // The last match wins: with rewards 1 and 3 both waiting, the dialog offers 3 first and 1 on a
  // later tap.
  for (int i = 1; i <= 3; ++i)
    if (DataLevel::getStarBonusState(Flag::CURRENT_CHARPTER, i) == 1) waiting = i;
  if (waiting != 0) {
    // The reward first; choosing the chapter again leads on once nothing waits.
    if (DialogStar* star = DialogStar::make(Flag::CURRENT_CHARPTER, waiting)) {
      // The scene stays, and leaving stays false, so the list answers again later. If no dialog
      // could be made, the code falls through to the level grid.
      addChild(star, kZStar);
      return;
    }
  }
  leaveFor(&SmallLevelScene::createScene);
}

// --- leaving

void ChpScene_Scroll::goHome() {
  // Once another way out has been taken, the stored scroll position is left alone too.
  if (leaving) return;
  Flag::scrollPercent = getScrollPercent();
  leaveFor(&StartScene::createScene);
}
