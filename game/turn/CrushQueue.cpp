// Crushing: the crush queue, one piece's crush by kind, its score and floating number, its burst,
// the hits on neighbouring blockers, an effect's hit on a cell, the goal fruit leaving at an exit
// and the timer-bomb check at the end of a turn.
//
// Sections: statics; crush queue; one piece; score; bursts; neighbours; effect hits; goal fruit;
// timer bombs.
#include <cstdio>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/FileUtils.h"
#include "engine/media/BMFont.h"
#include "engine/media/Label.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/TimelineData.h"
#include "engine/media/TimelineNode.h"
#include "game/blockers/Blocker.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/goals/LabelTarget.h"
#include "game/board/Tools.h"
#include "game/shell/Flag.h"
#include "game/turn/effects/Crush_Bomb.h"
#include "game/turn/effects/Crush_HengShu.h"
#include "game/turn/effects/Crush_King.h"
#include "game/board/ThenCall.h"

// ===== statics =====
std::vector<Candy*> Candy::list_CommonCrush;
bool Candy::flag_fruit_flying = false;
// ===== end of statics =====

namespace {

constexpr int kSoundBomb = 5;
constexpr int kSoundLine = 6;
constexpr int kSoundFruitHome = 7;
constexpr int kScoreByColour[5] = {80, 140, 200, 260, 320};
const char* const kScoreFonts[5] = {"fnt/score_red.fnt", "fnt/score_yellow.fnt",
                                    "fnt/score_blue.fnt", "fnt/score_green.fnt",
                                    "fnt/score_purple.fnt"};
const char* const kBurstFiles[5] = {"csb_effect1/play_effect_yuansuxiaochu_red.csb",
                                    "csb_effect1/play_effect_yuansuxiaochu_yellow.csb",
                                    "csb_effect1/play_effect_yuansuxiaochu_blue.csb",
                                    "csb_effect1/play_effect_yuansuxiaochu_green.csb",
                                    "csb_effect1/play_effect_yuansuxiaochu_purple.csb"};
const char* const kBombBurst = "csb_effect1/play_effect_bomb.csb";

// A timeline played once on a layer and removed at its last frame.
void playOnce(ox::Node* layer, const std::string& file, ox::Vec2 position, float scale, int z = 0) {
  if (!layer) return;
  ox::TimelineNode* fx = ox::TimelineNode::create(file);
  fx->setPosition(position);
  fx->setScale(scale);
  layer->addChild(fx, z);
  fx->setLastFrameCallFunc([fx] { fx->removeFromParent(); });
  fx->play(false);
}

// Takes a piece off the board table at its cell, when the table still holds it there.
void clearBoardCell(const Candy* piece, int column, int row) {
  if (column < 0 || column > 8 || row < 0 || row > 8) return;
  if (GameScene::array_candy[column][row] == piece) GameScene::array_candy[column][row] = nullptr;
}

// Moves a node to another layer at the same place on screen.
void reparent(ox::Node* node, ox::Node* layer) {
  if (!layer || node->getParent() == layer) return;
  ox::RefPtr<ox::Node> keep(node);
  node->removeFromParentAndCleanup(false);
  layer->addChild(node);
}

}  // namespace

// --- crush queue

void Candy::preloadCrushEffects() {
  auto& files = ox::FileUtils::instance();
  for (const char* font : kScoreFonts)
    if (files.isFileExist(font))
      if (ox::BMFont* f = ox::BMFont::load(font)) f->keepPagesDecoded();  // a window decodes late
  std::string error;
  for (const char* burst : kBurstFiles) ox::TimelineData::load(burst, error);
  ox::TimelineData::load(kBombBurst, error);
  // The specials' own animations: line clearers' beams by colour, the colour clearer's.
  for (int colour = 0; colour < 5; ++colour)
    ox::TimelineData::load(Crush_HengShu::beamFile(colour), error);
  for (const char* file :
       {"csb_effect1/play_effect_same_evokers.csb", "csb_effect1/play_effect_same_exp.csb",
        "csb_effect1/play_effect_same_exp_end.csb", "csb_effect1/play_effect_hecheng.csb"})
    ox::TimelineData::load(file, error);
}

void Candy::CommonCrush() {
  while (!list_CommonCrush.empty()) {
    Flag::FLAG_IS_CRUSHING = true;
    Candy* piece = list_CommonCrush.front();
    piece->doCrush();
    if (!list_CommonCrush.empty() && list_CommonCrush.front() == piece)
      list_CommonCrush.erase(list_CommonCrush.begin());
    else
      std::erase(list_CommonCrush, piece);
  }
  Flag::FLAG_IS_CRUSHING = false;
}

// --- one piece

void Candy::doCrush() {
  if (isFruit() || isBombing) return;
  if (isNewSpecial) {
    // A special made in this turn outlasts the hit; a colour clearer that took aim at it lets
    // it go, or it would never fall and the cells under it would wait for it for ever.
    isReadyCrush = false;
    return;
  }
  ox::RefPtr<Candy> keep(this);  // the piece may leave every container below
  Cube* cell = getCube();
  if (!cell) return;
  const int kind = spType;
  const int column = cell->column, row = cell->row;
  const ox::Vec2 pos = cell->getPosition();
  const int special = nextSpType;
  cell->isBooming = true;
  cell->count_booming = 0;

  if (isLocked) {
    // The lock takes the hit and the piece stays: it is no longer in a group being crushed, so
    // it may join a line again when it is swapped or lands.
    cell->breakLock();
    isReadyCrush = false;
    isIncluded = false;
    return;
  }
  // A piece under a blocker (ice, a creature) is out of reach: what hits it hits the blocker, as
  // a hit on the cell does. Crushing it would empty a cell the blocker still stands in.
  if (cell->beCoveredByStatic && GameScene::array_barrier[column][row]) {
    cell->setBarrierCrush();
    isReadyCrush = false;
    return;
  }
  labelFloat(pos);

  auto leaveBoard = [&] {
    GameScene::removeCandyFromList(this);
    clearBoardCell(this, column, row);
  };
  auto emptyCell = [&] {
    cell->isEmpty = true;
    cell->hasWhat = Cube::kNothing;
    isBombing = true;
  };

  if (kind == kNormal || kind == kTimerBomb) {
    if (kind == kTimerBomb) Flag::playSound(kSoundBomb);
    boomAction(pos);
    emptyCell();
    const bool goal = isTarget();
    if ((!goal && !isToSpecial) || (goal && isFinished())) {
      removeFromParent();
      candyPlus();
      Flag::flag_update_target = true;
    } else if (kind == kTimerBomb) {
      removeFromParent();
    } else {
      reparent(this, GameScene::layerAnimation_2);
      if (goal)
        flyToTargetLabel(getTargetPos(color));
      else
        moveToSpecial(specialPos);
    }
    leaveBoard();
  } else if (kind == kBomb) {
    Flag::playSound(kSoundBomb);
    Flag::flag_sp_boomming = true;
    if (isBoardBomb)
      boomAction_KingBomb(pos);
    else
      boomAction_Bomb(pos, !isDoubleBomb);
    emptyCell();
    setVisible(false);
    removeFromParent();
    leaveBoard();
    Crush_Bomb::make(GameScene::layerAnimation, this);
  } else if (kind == kRowClearer || kind == kColumnClearer) {
    Flag::playSound(kSoundLine);
    Flag::flag_sp_boomming = true;
    emptyCell();
    setVisible(false);
    removeFromParent();
    leaveBoard();
    Crush_HengShu::make(GameScene::layerAnimation, this);
  } else if (kind == kKing && !kingIdle) {
    // Only a colour can be cleared: with no colour given (the move bonus fires a clearer on a
    // board without a plain piece left) the clearer would take the other colour clearers for
    // its targets, and they would stay claimed on the board and hold the falls for ever.
    const bool hasColour = kingColor >= kRed && kingColor <= kPurple;
    Candy* target = hasColour ? getDemoCandy(kingColor) : nullptr;
    if (target) {
      Flag::flag_sp_boomming = true;
      Flag::FLAG_KING_CRUSH_EN = true;
      isBombing = true;
      Crush_King::make(GameScene::layerAnimation, this, target);
    } else {
      cell->isBooming = false;
      kingIdle = true;
    }
    return;
  }

  cell->setBrickCrush();
  barrierCrush(pos);
  // An idle colour clearer stays where it is, so a group of colour clearers leaves no special in
  // its cell: a second piece there (a colourless bomb) would join the same group again when it
  // grew, and blast and grow again for ever.
  if (kind == kKing) {
    nextSpType = -1;
    isReadyCrush = false;
  } else if (special != -1) {
    makeSpecial(GameScene::layerCandy, color, pos, special);
  }
  cell->setStraightOnly();
}

// --- score

void Candy::labelFloat(ox::Vec2 position) {
  if (color < 0 || color > 4) return;
  const int points = kScoreByColour[color];
  Flag::num_usr_score += points;
  Flag::flag_update_score = true;
  float prog = Flag::getUserProg();
  Flag::userprog = prog > 1.0f ? 1.0f : prog;
  Flag::flag_update_prog = true;

  if (!GameScene::layerAnimation_2) return;
  ox::Label* label = ox::Label::createWithBMFont(kScoreFonts[color], std::to_string(points),
                                                 ox::TextHAlignment::CENTER);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(position);
  label->setScale(0.6f);
  label->setCascadeOpacityEnabled(true);
  GameScene::layerAnimation_2->addChild(label, 5);
  label->runAction(then::afterMoveBy(0.7f, ox::Vec2(0, Flag::Len / 2),
                                     [label] { label->removeFromParentAndCleanup(true); }));
  label->runAction(ox::Sequence::create(ox::DelayTime::create(0.3f), ox::FadeOut::create(0.4f)));
}

// --- bursts

void Candy::boomAction(ox::Vec2 position) {
  if (spType == kTimerBomb) {
    playOnce(GameScene::layerAnimation_2, kBombBurst, position, 0.55f);
    return;
  }
  int c = color >= 1 && color <= 4 ? color : 0;
  playOnce(GameScene::layerAnimation_2, kBurstFiles[c], position, 0.5f);
}

void Candy::boomAction_Bomb(ox::Vec2 position, bool single) {
  float scale = Flag::beSmallPhone ? Flag::scaleY * 0.8f : 0.5f;
  if (!single) scale *= 2;
  playOnce(GameScene::layerAnimation, kBombBurst, position, scale);
}

void Candy::boomAction_KingBomb(ox::Vec2 position) {
  playOnce(GameScene::layerAnimation, kBombBurst, position, 2.0f);
}

// --- neighbours

void Candy::barrierCrush(ox::Vec2 position) {
  ox::Vec2 rc = GameScene::getRowColByPosition(position);
  const int c = int(rc.x), r = int(rc.y);
  const int around[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};  // right, above, left, below
  for (const auto& d : around) {
    Cube* n = GameScene::getCube(c + d[0], r + d[1]);
    if (!Cube::isExist(n)) continue;
    if (n->beCoveredByStatic || n->beCoveredByStatic_Not) n->setBarrierCrush();
  }
}

// --- effect hits

void Cube::setCrush() {
  if (hasWhat == kCandy) {
    Candy* p = getCandy();
    if (p && !p->isReadyCrush && p->moveState != 1 && !p->isNewSpecial) {
      if (p->spType <= Candy::kKing) p->doCrush();
      Flag::flag_update_target = true;
      return;
    }
  }
  if (hasLock())
    breakLock();
  else
    setBarrierCrush();
  if (hasWhat == kMoveable) {
    ox::Node* b = GameScene::array_barrier[column][row];
    auto* big = dynamic_cast<Blocker*>(b);
    if (big && b->getName() == "b_moveable1") big->doCrush();
  }
  if (hasWhat == kNothing) setBrickCrush();
  Flag::flag_update_target = true;
}

void Cube::resetboomming() {
  runAction(then::afterDelay(0.3f, [this] {
    isBooming = false;
    count_booming = 0;
    Flag::Flag_En_Check_Fall = Flag::kFallRunning;
  }));
}

// --- goal fruit

void Candy::runFruitAction(ox::Vec2) {
  Cube* cell = getCube();
  if (!cell) return;
  ox::RefPtr<Candy> keep(this);
  const ox::Vec2 target = spType == kFruit0 ? Flag::p_Target_f0 : Flag::p_Target_f1;
  cell->isEmpty = true;
  cell->isBooming = true;
  cell->count_booming = 0;
  cell->hasWhat = Cube::kNothing;
  cell->resetboomming();
  clearBoardCell(this, cell->column, cell->row);
  reparent(this, GameScene::layerAnimation_2);
  GameScene::removeCandyFromList(this);
  flag_fruit_flying = true;
  ++LabelTarget::flightsInAir;
  const int kind = spType;
  runAction(ox::Spawn::create(ox::ScaleTo::create(0.5f, 0.3f),
                              ox::MoveBy::create(0.5f, target - getPosition())));
  runAction(ox::Sequence::create(
      ox::DelayTime::create(0.5f), ox::CallFunc::create([this, kind, target] {
        removeFromParent();
        Flag::flag_update_target = true;
        if (kind == kFruit0)
          ++Flag::num_usr_fruit0;
        else
          ++Flag::num_usr_fruit1;
        flag_fruit_flying = false;
        if (LabelTarget::flightsInAir > 0) --LabelTarget::flightsInAir;
        Flag::requestCrushCheck();
        Flag::playSound(kSoundFruitHome);
        if (GameScene::layerAnimation) {
          auto* star = Tools::playParticalEffect(nullptr, target, "particle_xingxing_star.plist");
          if (star) {
            star->setScale(0.3f);
            GameScene::layerAnimation->addChild(star, 2);
          }
        }
      })));
}

// --- timer bombs

namespace {
// The text a countdown shows: the node itself when it is a label, else its first label inside.
const ox::Label* shownLabel(const ox::Node* node) {
  if (!node) return nullptr;
  if (auto* l = dynamic_cast<const ox::Label*>(node)) return l;
  for (const ox::Node* child : node->getChildren())
    if (const ox::Label* l = shownLabel(child)) return l;
  return nullptr;
}
}  // namespace

bool Candy::makeTimerJudge() {
  for (Candy* p : GameScene::list_Candy) {
    if (!p || p->spType != kTimerBomb) continue;
    const ox::Label* label = shownLabel(p->timerLabel);
    if (label && label->getString() == "0") {
      p->doCrush();
      return true;
    }
  }
  return false;
}

// --- the turn's score

int GameScene::getOneTurnScore() {
  return Flag::num_usr_score - Flag::num_usr_score_record;
}
