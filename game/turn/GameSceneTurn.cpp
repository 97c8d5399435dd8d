// GameScene turn state machine: one call per frame drives every turn from the finished swap
// through the crush and fall checks to the turn's end (praise, timer bombs, blockers, the win or
// loss decision, the move bonus, the reshuffle), shows the idle hint and opens the end flows.
//
// Sections: per-frame update; playing; turn end; end flows; millisecond tick; praise;
// no-more-moves banner; reshuffle; level start.
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Sprite.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogFail.h"
#include "game/goals/LabelTarget.h"
#include "game/dialogs/DialogPaused.h"
#include "game/dialogs/DialogRate.h"
#include "game/dialogs/DialogSuccess.h"
#include "game/dialogs/DialogVideo.h"
#include "game/level/DataLevel.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"
#include "game/blockers/MoveableJump.h"
#include "game/turn/effects/Crush_KingCombo.h"
#include "game/turn/Fall.h"
#include "game/turn/GameSwap.h"
#include "game/turn/Match.h"
#include "game/turn/MoveBonus.h"

namespace {
constexpr int kHintFrames = 500;
constexpr int kEndDelayTicks = 1300;
// Reshuffles in a row that may leave the board without a move before the level is lost.
constexpr int kMaxFruitlessReshuffles = 3;
// Frames a settled board with no move left waits for goal flights to land (a flight takes 1 s).
constexpr int kMaxFlightWaitFrames = 90;
constexpr int kZDialog = 9;  // result dialogs on the paused layer
constexpr int kSoundNoMoreMatch = 19;
constexpr int kSoundAmaze = 24, kSoundExciting = 25, kSoundIncredible = 26;

bool isFirstLevels() {
  return GameScene::GAME_CHARPTER == 1 && GameScene::GAME_LEVEL <= 5;
}
}  // namespace

// --- per-frame update

void GameScene::update(float) {
  switch (STATE_OF_GAME) {
    case 0:
      if (pendingEnd == Flag::kEndLossPending && endDelayCount > kEndDelayTicks) {
        STATE_OF_GAME = 2;
        pendingEnd = Flag::kEndNone;
      } else if (pendingEnd == Flag::kEndWinPending && endDelayCount > kEndDelayTicks) {
        STATE_OF_GAME = 3;
        pendingEnd = Flag::kEndNone;
      }
      break;
    case 1:
      if (!updatePlaying()) return;
      break;
    case 2:
      openFailFlow();
      break;
    case 3:
      openWinFlow();
      break;
    case 4:
      openPauseFlow();
      break;
    default:
      break;
  }
  refreshBoosterPanel();
}

// --- playing

bool GameScene::updatePlaying() {
  if (DialogRate::be_clicked_5star || DialogVideo::be_clicked_playon) {
    // A second-chance offer was taken: the level goes on.
    DialogRate::be_clicked_5star = false;
    DialogVideo::be_clicked_playon = false;
    lastGameState = 1;
  }
  lossReported = false;  // the next loss is a new one
  if (!Match::flag_match && Flag::FLAG_TOUCH_SWAP_EN) ++stepCount;
  if (Flag::FLAG_TOUCH_SWAP_EN && !Match::flag_match && stepCount == kHintFrames &&
      !MoveBonus::flag_movebonus && (!isFirstLevels() || Flag::flag_touch_start))
    Match::makeMatch();

  if (Flag::Flag_En_Check_Crush == Flag::kCrushRequested) {
    if (Flag::FLAG_SWAPCRSUH_OCCUR == Flag::kSwapAccepted || Flag::FLAG_KING_CRUSH_EN ||
        Flag::FLAG_OTHERS) {
      Flag::Flag_En_Check_Crush = Flag::kCrushConfirmed;
      Flag::FLAG_SWAPCRSUH_OCCUR = Flag::kSwapNone;
      Flag::FLAG_KING_CRUSH_EN = false;
      Flag::FLAG_OTHERS = false;
    } else if (Flag::FLAG_SWAPCRSUH_OCCUR == Flag::kSwapRejected) {
      GameSwap::SwapReverse(candyStart, candyEnd);
      Flag::FLAG_SWAPCRSUH_OCCUR = Flag::kSwapNone;
      Flag::Flag_En_Check_Crush = Flag::kCrushIdle;
      return false;
    }
  }
  if (Flag::Flag_En_Check_Crush == Flag::kCrushConfirmed) {
    Flag::Flag_En_Check_Fall = Flag::kFallRunning;
    Flag::Flag_En_Check_Crush = Flag::kCrushIdle;
  }
  if (Flag::Flag_En_Check_Fall == Flag::kFallRunning) {
    ++fallflag;
    // A special taken off the board while it grew (a virus shooter's shot when the turn ended)
    // never ends its growth: its mark would hold every fall pass for good.
    if (Flag::flag_sp_making && !Candy::hasNewSpecial()) Flag::flag_sp_making = false;
    if (Flag::flag_en_makefall && !Flag::flag_sp_boomming && !Flag::flag_sp_making) {
      makeAllFall();
      Flag::flag_en_makefall = false;
    }
    if (!Fall::hasFallPossible() && !waitForGoalFlights())
      Flag::Flag_En_Check_Fall = Flag::kFallSettled;
  }
  if (Flag::Flag_En_Check_Fall == Flag::kFallSettled) return endTurn();
  return true;
}

// With no move (or second) left, or a board left with no move that a reshuffle could give, the
// decision waits for the goal flights still in the air: the pieces, bricks, creams and fruit of
// the last move count when they land, and goals they meet win the level. A flight lasts at most
// a second; the wait never runs longer than kMaxFlightWaitFrames.
bool GameScene::waitForGoalFlights() {
  if (LabelTarget::flightsInAir <= 0 || flightWaitFrames >= kMaxFlightWaitFrames ||
      (Flag::num_usr_movetime > 0 && !noMoveForGood())) {
    flightWaitFrames = 0;
    return false;
  }
  ++flightWaitFrames;
  return true;
}

bool GameScene::noMoveForGood() const {
  return !Match::hasMatch() &&
         (!reshuffleCanGiveMove() || fruitlessReshuffles >= kMaxFruitlessReshuffles);
}

// --- at rest

namespace {
// A hint wiggles for ever; every other action on a piece is part of the turn.
bool actionsAtRest(Candy* p) {
  const size_t running = p->getNumberOfRunningActions();
  return running == 0 || (running == 1 && p->getActionByTag(Candy::kTipTag));
}
}  // namespace

bool GameScene::atRest() const {
  if (STATE_OF_GAME != 1 || pendingEnd != Flag::kEndNone) return false;
  if (!Flag::FLAG_TOUCH_SWAP_EN || GameSwap::flag_swap ||
      Flag::Flag_En_Check_Crush != Flag::kCrushIdle ||
      Flag::Flag_En_Check_Fall != Flag::kFallIdle || Flag::FLAG_SWAPCRSUH_OCCUR != Flag::kSwapNone)
    return false;
  if (magicType != 0 || isMagicRunning || boosterHitsDue || MoveBonus::is_movebonus_doing)
    return false;
  // A special that ends its growth after the turn may join a line and fire: its blast, its
  // booming cells and the crushes queued run with swaps already allowed.
  if (Flag::flag_sp_boomming || Flag::flag_sp_making || !Candy::list_CommonCrush.empty() ||
      Cube::hasBooming() || Candy::hasMoving() || MoveableJump::hasJumping())
    return false;
  for (Candy* p : list_Candy)
    if (p && (p->isSpringing || p->isNewSpecial || !actionsAtRest(p))) return false;
  return true;
}

// --- turn end

bool GameScene::endTurn() {
  Flag::Flag_En_Check_Fall = Flag::kFallIdle;
  fallflag = 0;
  makePraise();
  Flag::num_usr_score_record = Flag::num_usr_score;
  ++turnsSettled;

  if (Candy::makeTimerJudge()) {
    STATE_OF_GAME = 0;
    pendingEnd = Flag::kEndLossPending;
    lastGameState = 2;
    return false;
  }
  if (blockersDue) {
    blockersDue = false;
    if (handleVirusMoveable()) {
      setDoorFlag();
      setTopStraightFlag();
      Flag::requestCrushCheck();
      return false;
    }
  }
  lastGameState = Tools::Checker_GameState();
  if (MoveBonus::is_movebonus_doing) {
    // The bonus fires its targets over many settles; the player waits, nothing is reshuffled.
    Flag::FLAG_TOUCH_SWAP_EN = false;
    return false;
  }
  if (lastGameState == 2) {
    STATE_OF_GAME = 0;
    Flag::FLAG_TOUCH_SWAP_EN = false;
    pendingEnd = Flag::kEndLossPending;
    return false;
  }
  if (lastGameState == 3) {
    Flag::FLAG_TOUCH_SWAP_EN = false;
    if (!MoveBonus::flag_movebonus && Flag::num_usr_movetime > 0) {
      Flag::step_left = Flag::num_target_movetime > 0
                            ? float(Flag::num_usr_movetime) / float(Flag::num_target_movetime)
                            : 0.0f;
      MoveBonus::make(layerAnimation_2, ox::Vec2(0, 0));
      return false;
    }
    STATE_OF_GAME = 0;
    pendingEnd = Flag::kEndWinPending;
    return false;
  }
  if (!Match::hasMatch()) {
    // A board that no reshuffle can give a move (too few pieces of any colour left), or that
    // the last reshuffles did not give one, is lost rather than reshuffled for ever.
    const char* why = nullptr;
    if (!reshuffleCanGiveMove())
      why = "no reshuffle can give a move";
    else if (fruitlessReshuffles >= kMaxFruitlessReshuffles)
      why = "the reshuffles gave no move";
    NoMoreMatch();
    if (!why && !flyCandy()) why = "nothing to reshuffle";
    if (why) {
      ox::log("level %d-%d: no move left and %s; the level is lost", GAME_CHARPTER, GAME_LEVEL,
              why);
      lastGameState = 2;
      STATE_OF_GAME = 0;
      Flag::FLAG_TOUCH_SWAP_EN = false;
      pendingEnd = Flag::kEndLossPending;
    } else {
      ++fruitlessReshuffles;
    }
    return false;
  }
  fruitlessReshuffles = 0;
  // A booster whose hits are still to come asks for the next check itself: swaps wait for it.
  if (boosterHitsDue) return false;
  Flag::FLAG_TOUCH_SWAP_EN = true;
  stepCount = 0;
  blockersDue = true;
  setDoorFlag();
  setTopStraightFlag();
  return true;
}

// --- end flows

void GameScene::openFailFlow() {
  // After a declined offer the lost state runs again for the same loss: it is reported once.
  if (!lossReported) {
    ADUtil::level_fail(GAME_CHARPTER, GAME_LEVEL);
    ++Flag::TIME_OF_FAIL;
    lossReported = true;
  }
  Flag::stopMusic();
  const bool rated = DataLevel::getRateState();
  const bool canVideo = DialogVideo::can_Play_Video();
  const bool third = Flag::TIME_OF_FAIL % 3 == 0;
  bool offered = false;
  if (third && canVideo && !promptShown) {
    if (!dialogVideo && layerPaused && (dialogVideo = DialogVideo::make()))
      layerPaused->addChild(dialogVideo, kZDialog);
    offered = videoOffered = promptShown = dialogVideo != nullptr;
  } else if (third && !promptShown && !rated && Flag::flag_mode_move) {
    if (!dialogRate && layerPaused && (dialogRate = DialogRate::make()))
      layerPaused->addChild(dialogRate, kZDialog);
    offered = promptShown = dialogRate != nullptr;
  }
  if (!offered) {
    if (!videoOffered) Flag::flag_has_native = ADUtil::ad_on_fail();
    if (!dialogFail && layerPaused && (dialogFail = DialogFail::make()))
      layerPaused->addChild(dialogFail, kZDialog);
  }
  STATE_OF_GAME = 0;
}

void GameScene::openWinFlow() {
  ADUtil::level_win(GAME_CHARPTER, GAME_LEVEL);
  Flag::stopMusic();
  Flag::flag_has_native = ADUtil::ad_on_win();
  {
    // Everything the win earns is saved together: the coins its dialog pays as it opens, the
    // best score, the stars and the next level.
    ox::Settings::Transaction oneSave;
    // Goals and dialogs: the win dialog.
    if (!dialogSuccess && layerPaused && (dialogSuccess = DialogSuccess::make()))
      layerPaused->addChild(dialogSuccess, kZDialog);
    DataLevel::setDataForSuccess();
  }
  STATE_OF_GAME = 0;
}

void GameScene::openPauseFlow() {
  STATE_OF_GAME = 0;
  if (layerPaused && layerPaused->getChildrenCount() > 0) {
    STATE_OF_GAME = 1;
    return;
  }
  if (!videoOffered) Flag::flag_has_native = ADUtil::ad_on_paused_X();
  // Goals and dialogs: the pause dialog (it freezes the board itself).
  if (!dialogPaused) DialogPaused::make();
}

// --- millisecond tick

void GameScene::update_sec(float) {
  ++Candy::count_sound;
  if (pendingEnd != Flag::kEndNone) ++endDelayCount;
}

// --- praise

void GameScene::makePraise() {
  const int s = getOneTurnScore();
  const float k = isFirstLevels() ? 0.5f : 1.0f;
  const char* word = nullptr;
  int sound = 0;
  bool* shown = nullptr;
  if (s > 12000 * k) {
    word = "word_incredible.png", sound = kSoundIncredible, shown = &praisedIncredible;
  } else if (s >= 6000 * k) {
    word = "word_exciting.png", sound = kSoundExciting, shown = &praisedExciting;
  } else if (s >= 3000 * k) {
    word = "word_amaze.png", sound = kSoundAmaze, shown = &praisedAmaze;
  }
  if (!word || *shown) return;
  *shown = true;
  ++praiseShown;
  Flag::playSound(sound);
  if (!layerAnimation_2) return;
  ox::Vec2 centre(Flag::WIN_W / 2, Flag::WIN_H / 2);
  ox::Sprite* sp = Tools::makeSprite(layerAnimation_2, word, centre, false);
  if (!sp) return;
  const float target = 0.64f * (Flag::beSmallPhone ? Flag::scaleY : 1.0f);
  sp->setScale(0.1f);
  if (auto* stars =
          Tools::playParticalEffect(layerAnimation_2, centre, "particle_praise_star.plist"))
    stars->setAutoRemoveOnFinish(true);
  sp->runAction(ox::Sequence::create(
      ox::ScaleTo::create(0.3f, target), ox::MoveBy::create(0.8f, ox::Vec2(0, 100)),
      ox::DelayTime::create(0.3f), ox::FadeOut::create(0.4f), ox::RemoveSelf::create()));
}

// --- no-more-moves banner

void GameScene::NoMoreMatch() {
  Flag::playSound(kSoundNoMoreMatch);
  if (!layerAnimation_2) return;
  ox::Sprite* sp = Tools::makeSprite(layerAnimation_2, "word_no_more_match.png",
                                     ox::Vec2(-Flag::WIN_W / 2, Flag::WIN_H / 2), false);
  if (!sp) return;
  sp->runAction(ox::Sequence::create(ox::MoveBy::create(1.0f, ox::Vec2(Flag::WIN_W, 0)),
                                     ox::DelayTime::create(1.5f), ox::RemoveSelf::create()));
  sp->runAction(ox::Sequence::create(ox::DelayTime::create(1.5f), ox::FadeOut::create(1.0f)));
}

// --- reshuffle

bool GameScene::flyCandy() {
  std::vector<Candy*> pieces;
  for (Candy* p : list_Candy) {
    Cube* cell = p ? p->getCube() : nullptr;
    if (!cell || !cell->hasCandy() || cell->getCandy() != p) continue;
    if (p->isFruit() || p->spType == Candy::kWenxiang || p->isWenxiang) continue;
    pieces.push_back(p);
  }
  ++reshuffles;
  bool exchanged = false;
  while (pieces.size() >= 2) {
    for (size_t i = 1; i < pieces.size(); ++i)
      std::swap(pieces[i], pieces[size_t(Tools::getRandom(int(i) + 1))]);
    Candy* a = pieces[0];
    Candy* b = pieces[1];
    pieces.erase(pieces.begin(), pieces.begin() + 2);
    swapTwoCandy(a, b);
    exchanged = true;
  }
  Flag::FLAG_TOUCH_SWAP_EN = false;
  return exchanged;
}

bool GameScene::reshuffleCanGiveMove() {
  // A possible move needs a colour clearer and a neighbour, two line or bomb specials, or three
  // pieces of one colour; goal fruits and coil pieces are in no line.
  int byColour[5] = {0, 0, 0, 0, 0};
  int specials = 0, clearers = 0, pieces = 0;
  for (Cube* cell : list_Cube) {
    Candy* p = Cube::isExist(cell) ? cell->getCandy() : nullptr;
    if (!p || p->isFruit() || p->spType == Candy::kWenxiang || p->isWenxiang) continue;
    ++pieces;
    if (p->spType == Candy::kKing) ++clearers;
    if (Candy::isHSBCandy(p)) ++specials;
    if (p->color >= 0 && p->color < 5) ++byColour[p->color];
  }
  if (clearers > 0 && pieces >= 2) return true;
  if (specials >= 2) return true;
  for (int n : byColour)
    if (n >= 3) return true;
  return false;
}

// --- level start

void GameScene::resetTurnForLevel() {
  Match::flag_match = false;
  GameSwap::flag_swap = false;
  Candy::list_CommonCrush.clear();
  Candy::flag_fruit_flying = false;
  MoveBonus::clearTargets();
  // A level left in mid-turn leaves these raised; the next level's first fall check must not
  // start a frame early, nor wait for an effect of the last level.
  Flag::flag_en_makefall = false;
  Flag::FLAG_KING_CRUSH_EN = false;
  Crush_KingSpecial::sp = nullptr;
  Crush_KingSpecial::size_left = 0;
  Crush_KingSpecial::num_making = 0;
  Crush_KingSpecial::num_shoot = 0;
  Crush_KingSpecial::CNT = 0;
  Crush_KingSpecial::flag_startX = false;
  Crush_KingSpecial::flag_start_crush = 0;
  Crush_KingSpecial::typeSwap = Candy::kBomb;
  Crush_KingSpecial::FLAG_KINGSPECIAL_CRUSH_OVER = false;
}
