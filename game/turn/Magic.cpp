// Boosters in the level scene: the panel's buttons and plus signs, choosing and cancelling a
// booster, applying it at a cell (its animation, the hit after its delay, the crush check that
// settles the board), the cells each booster hits, and the panel's refresh.
//
// Sections: booster table; panel buttons; plus signs; choosing; applying; cells hit; refresh.
#include "game/turn/Magic.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/media/TimelineNode.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogBuy.h"
#include "game/level/DataLevel.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

// --- booster table

namespace magic {

namespace {
// Row order is part of the contract: the row at index i holds type i + 1, because byIndex, byType
// and indexOf all convert by plain arithmetic. A row moved or inserted out of order would pair one
// booster's button with another's price, stock and effect.
const Booster kBoosters[kCount] = {
    {kHammer, "magic01_hammer.png", 754, "name_add01", 300,
     "csb_effect1/effect_magic/csbeffect_magic_hammer_selected.csb",
     "csb_effect1/effect_magic/csbeffect_magic_hammer_do.csb", 0.84f, 28, "txt_hammer.png",
     "magic_hammer_msg.png", "_magic01_hammer.png"},
    {kBomb, "magic02_bomb.png", 755, "name_add02", 400,
     "csb_effect1/effect_magic/csbeffect_magic_bomb_selected.csb",
     "csb_effect1/effect_magic/csbeffect_magic_bomb_do.csb", 1.475f, 6, "txt_bomb.png",
     "magic_bomb_msg.png", "_magic02_bomb.png"},
    {kSame, "magic03_same.png", 756, "name_add03", 600,
     "csb_effect1/effect_magic/csbeffect_magic_same_selected.csb",
     "csb_effect1/effect_magic/csbeffect_magic_same_do.csb", 1.584f, 29, "txt_ball.png",
     "magic_same_msg.png", "_magic03_same.png"},
};
}  // namespace

const Booster& byIndex(int index) {
  return kBoosters[index >= 0 && index < kCount ? index : 0];
}

// The null result is how callers recognise kNone and unknown types. Type 3 reads row 2, type 0
// gives null.
const Booster* byType(int type) {
  return type >= kHammer && type <= kSame ? &kBoosters[type - 1] : nullptr;
}

}  // namespace magic

namespace {

constexpr int kSoundChoose = 27;
constexpr float kButtonScale = 0.95f;
constexpr float kSmallPhoneButtonScale = 0.85f;
constexpr float kApplyScale = 0.6f;
constexpr float kSmallCountScale = 0.8f;
// Base scale of the count labels on the badges.
constexpr float s_label = 0.5f;

// Whether a touch lies inside a node's rectangle, shown or not: a chosen booster's button is
// hidden and still takes the tap that cancels it.
bool touchOn(ox::Node* node, ox::Touch* touch) {
  if (!node || !touch) return false;
  // In the node's own space the rectangle runs from (0, 0) to its content size, so the node's
  // position and scale need no separate handling. Touches exactly on an edge count as inside.
  const ox::Vec2 p = node->convertToNodeSpace(touch->getLocation());
  const ox::Size s = node->getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

void listen(ox::Node* node, ox::EventListenerTouchOneByOne* l) {
  l->setSwallowTouches(true);
  ox::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                            node);
}

// A booster the player has none of: its shop, with the price and, when the coins do not reach
// it, how many are missing (the shop leads on to the host's offer wall from there). One shop at
// a time.
void openShopOrOffer(int index) {
  if (!GameScene::layerAnimation_2 || DialogBuy::isOpen()) return;
  if (DialogBuy* shop = DialogBuy::make(index)) GameScene::layerAnimation_2->addChild(shop);
}

// The panel sprite that holds the buttons, plus signs and badges.
ox::Node* panelSprite(ox::Node* panel) {
  if (!panel) return nullptr;
  if (ox::Node* inner = panel->getChildByName("magic_panel.png")) return inner;
  return panel;
}

}  // namespace

// --- panel buttons

ox::Sprite* GameScene::addMagicButton(ox::Node* parent, ox::Vec2 position,
                                      const std::string& image) {
  // The image name alone decides which booster the button stands for. An image outside the table
  // yields null before any sprite is made.
  const magic::Booster* booster = nullptr;
  for (int i = 0; i < magic::kCount; ++i)
    if (image == magic::byIndex(i).button) booster = &magic::byIndex(i);
  if (!booster || !parent) return nullptr;
  ox::Sprite* b = Tools::makeSprite(parent, image, position, true);
  if (!b) return nullptr;
  b->setTag(booster->tag);
  // On a small phone the two factors multiply to 0.95 * 0.85 = 0.8075, which scaleY then adjusts.
  b->setScale(Flag::beSmallPhone ? Flag::scaleY * kButtonScale * kSmallPhoneButtonScale
                                 : kButtonScale);
  const int type = booster->type;
  auto* l = ox::EventListenerTouchOneByOne::create();
  l->onTouchBegan = [b, type](ox::Touch* t, ox::Event*) {
    if (!touchOn(b, t)) return false;
    const int index = magic::indexOf(type);
    if (DataLevel::getMagicNum(index) <= 0) {
      // With none in stock the touch is refused after the shop or offer opens, so onTouchEnded
      // never runs and the booster can't be chosen.
      if (STATE_OF_GAME == 1) openShopOrOffer(index);
      return false;
    }
    return true;
  };
  l->onTouchEnded = [this, b, type](ox::Touch*, ox::Event*) {
    // Visibility doubles as the button's state: shown means a tap chooses the booster, hidden
    // means it is already chosen and a tap cancels it.
    if (b->isVisible()) {
      // Choosing needs a board that accepts swaps, so it is refused while a swapped pair is still
      // sliding, and also while another booster is chosen.
      if (!Flag::FLAG_TOUCH_SWAP_EN || magicType != magic::kNone || STATE_OF_GAME != 1) return;
      Flag::playSound(kSoundChoose);
      magicType = type;
      runMagicAction(type, b->getParent(), b->getPosition(), type == magic::kSame ? 0.8f : 1.0f);
      b->setVisible(false);
      // Swaps stay off while a booster is chosen. The plus signs test the same flag, so they don't
      // respond either.
      Flag::FLAG_TOUCH_SWAP_EN = false;
    } else if (magicType == type && !isMagicRunning) {
      // Cancelling undoes each step of choosing. It is barred once isMagicRunning is set, since by
      // then one booster has been taken from the stock.
      Flag::playSound(kSoundChoose);
      b->setVisible(true);
      b->getParent()->removeChildByName(magic::kSelectedName);
      magicType = magic::kNone;
      Flag::FLAG_TOUCH_SWAP_EN = true;
    }
  };
  listen(b, l);
  return b;
}

// --- plus signs

ox::Sprite* GameScene::addPlusButton(ox::Node* parent, ox::Vec2 position, int booster,
                                     float scale) {
  if (booster < 1 || booster > magic::kCount || !parent) return nullptr;
  ox::Sprite* plus = Tools::makeSprite(parent, "magic_add.png", position, true);
  if (!plus) return nullptr;
  // The parameter counts from 1 while the table and the progress store count from 0, so booster 1
  // is the hammer at index 0.
  const int index = booster - 1;
  plus->setName(magic::byIndex(index).plusName);
  plus->setScale(scale);
  auto* l = ox::EventListenerTouchOneByOne::create();
  l->onTouchBegan = [plus](ox::Touch* t, ox::Event*) {
    if (!plus->isVisible() || !touchOn(plus, t) || !Flag::FLAG_TOUCH_SWAP_EN) return false;
    Flag::pressedAction(plus);
    return true;
  };
  l->onTouchEnded = [index](ox::Touch*, ox::Event*) {
    // The game state is tested again on release because it may have changed since the press.
    if (STATE_OF_GAME == 1) openShopOrOffer(index);
  };
  listen(plus, l);
  return plus;
}

// --- choosing

void GameScene::runMagicAction(int type, ox::Node* parent, ox::Vec2 position, float scale) {
  const magic::Booster* booster = magic::byType(type);
  if (!booster || !parent) return;
  ox::TimelineNode* fx = ox::loadTimeline(booster->selected);
  // Cancelling and the end of the apply animation both find this looping node by its name to
  // remove it, so it must be a direct child of the node that holds the button.
  fx->setName(magic::kSelectedName);
  fx->setPosition(position);
  fx->setScale(scale);
  parent->addChild(fx);
  fx->play(true, 0);
}

// --- applying

void GameScene::runMagicAction_Do(int type, ox::Node* layer, ox::Vec2 position) {
  const magic::Booster* booster = magic::byType(type);
  if (!booster || isMagicRunning || !layer) return;
  Cube* cell = getCube(position);
  if (!Cube::isExist(cell)) return;  // off the board: the booster stays chosen
  if (type == magic::kSame) {
    Candy* piece = array_candy[cell->column][cell->row];
    // Nothing to take the colour from: no piece, or one without a fruit colour (a coil piece, a
    // goal fruit, a colour clearer, which the booster's hit could not set off).
    if (!piece || piece->isWenxiang || piece->color < Candy::kRed || piece->color > Candy::kPurple)
      return;
    Flag::playSound(booster->effectSound);
  }
  isMagicRunning = true;
  const int index = magic::indexOf(type);
  DataLevel::setMagicNum(index, std::max(0, DataLevel::getMagicNum(index) - 1));

  const ox::Vec2 at = cell->getPosition();
  ox::TimelineNode* fx = ox::loadTimeline(booster->apply);
  fx->setPosition(at);
  fx->setScale(Flag::beSmallPhone ? Flag::scaleY * kApplyScale : kApplyScale);
  layer->addChild(fx);
  const int tag = booster->tag;
  fx->setLastFrameCallFunc([this, fx, tag] {
    fx->removeFromParent();
    ox::Node* panel = panelSprite(magicPanel);
    if (panel) panel->removeChildByName(magic::kSelectedName);
    Flag::flag_update_magic = true;
    isMagicRunning = false;
    magicType = magic::kNone;
    if (ox::Node* button = panel ? panel->getChildByTag(tag) : nullptr) button->setVisible(true);
  });
  fx->play(false, 0);

  if (!layerAnimation_2) return;
  boosterHitsDue = true;
  layerAnimation_2->runAction(
      ox::Sequence::create(ox::DelayTime::create(booster->effectDelay),
                           ox::CallFunc::create([this, cell, type, booster] {
                             boosterHitsDue = false;
                             std::vector<Cube*> hit;
                             if (type == magic::kHammer) {
                               Flag::playSound(booster->effectSound);
                               hit.push_back(cell);
                             } else if (type == magic::kBomb) {
                               Flag::playSound(booster->effectSound);
                               hit = Tools::getCrossCubeList(cell);
                             } else {
                               hit = Tools::getSameCubeList(cell);
                             }
                             for (Cube* c : hit)
                               if (Cube::isExist(c)) c->setCrush();
                             Flag::requestCrushCheck();
                           })));
}

// --- cells hit

std::vector<Cube*> Tools::getCrossCubeList(const Cube* cell) {
  std::vector<Cube*> out;
  if (!cell) return out;
  if (Cube* c = GameScene::getCube(cell->column, cell->row)) out.push_back(c);
  // Works outwards from the centre, one step in four directions per round. From column 2, row 4
  // the first round adds (2,5), (2,3), (1,4) and (3,4); from the third round on the column to the
  // left is negative and skipped. A full cross has 9 + 9 - 1 = 17 cells.
  for (int i = 1; i <= 9; ++i) {
    const int steps[4][2] = {{0, i}, {0, -i}, {-i, 0}, {i, 0}};
    for (const auto& s : steps) {
      const int x = cell->column + s[0], y = cell->row + s[1];
      if (x < 0 || x > 8 || y < 0 || y > 8) continue;
      if (Cube* c = GameScene::getCube(x, y)) out.push_back(c);
    }
  }
  return out;
}

std::vector<Cube*> Tools::getSameCubeList(const Cube* cell) {
  std::vector<Cube*> out;
  Candy* chosen = cell ? GameScene::array_candy[cell->column][cell->row] : nullptr;
  if (!chosen) return out;
  const int colour = chosen->color;
  // The scan covers the whole board, the chosen cell included, so that cell needs no separate
  // entry.
  for (Cube* c : GameScene::list_Cube) {
    if (!Cube::isExist(c)) continue;
    Candy* p = GameScene::array_candy[c->column][c->row];
    // Plain pieces and specials, locked or not; coil pieces, timer bombs and goal fruits never.
    if (p && p->spType <= Candy::kKing && !p->isWenxiang && p->color == colour) out.push_back(c);
  }
  return out;
}

// --- refresh

void GameScene::refreshBoosterPanel() {
  // Without a pending request this returns at once. Code that changes a stock has to set
  // flag_update_magic, or the panel keeps showing the old number.
  if (!Flag::flag_update_magic) return;
  Flag::flag_update_magic = false;
  ox::Node* panel = panelSprite(magicPanel);
  for (int i = 0; i < magic::kCount; ++i) {
    const int n = DataLevel::getMagicNum(i);
    if (panel)
      if (ox::Node* plus = panel->getChildByName(magic::byIndex(i).plusName))
        plus->setVisible(n < 1);
    // A missing label, or a node that is not a Label, gives null here and is skipped.
    if (auto* label = dynamic_cast<ox::Label*>(magicCountLabels[i])) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", n);
      label->setString(text);
      // Counts of two or more digits shrink to 0.5 * 0.8 = 0.4 to take less room on the badge.
      label->setScale(n > 9 ? s_label * kSmallCountScale : s_label);
    }
    if (panel)
      if (ox::Node* dot = panel->getChildByName("dot" + std::to_string(i + 1)))
        dot->setVisible(n > 0);
  }
}
