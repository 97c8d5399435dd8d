// Shots: the menus (chapter list, level grid, gift, star reward), the effects in the middle of
// their work, the head-up display on three screens, the boosters, the shop and the move bonus, the
// lesson guides, the second-chance offers, and the player's progress (what a lost level left,
// the score goal, a level's record, a chapter reward waiting, the next level).
//
// Sections: menus; effects; head-up display and boosters; dialogs of a level; the groups.
#include "tools/screens/Shots.h"

#include <string>

#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Node.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogGift.h"
#include "game/dialogs/DialogTarget.h"
#include "game/level/DataLevel.h"
#include "game/level/LevelElements.h"
#include "game/scenes/ChpScene_Scroll.h"
#include "game/scenes/SmallLevelScene.h"
#include "game/shell/Flag.h"
#include "game/turn/Magic.h"
#include "game/turn/MoveBonus.h"
#include "host/bridge/HostBridge.h"
#include "tools/screens/Studio.h"

namespace screens {
namespace {

// --- menus

// chapters.png: chapter 1 at 62 stars, chapter 2 open, 1250 coins.
void chapters(Studio& s) {
  for (int level = 1; level <= 20; ++level) DataLevel::setLevelData(1, level, 3);
  DataLevel::setLevelData(1, 21, 2);
  DataLevel::setLevelData(2, 1, 1);
  DataLevel::setUsrCoins(1250);
  s.boot(&ChpScene_Scroll::createScene);
  s.h().step(30);
  s.shoot("chapters.png");
  // chapters-coming-soon: the list's end, its titles lined up on the left.
  const float scrolled = Flag::scrollPercent;
  Flag::scrollPercent = 100;
  s.boot(&ChpScene_Scroll::createScene);
  s.h().step(30);
  s.shoot("chapters-coming-soon.png");
  Flag::scrollPercent = scrolled;
}

// levels.png: the first page of chapter 1, seven levels played with their stars.
void levels(Studio& s) {
  const int states[] = {3, 3, 2, 3, 1, 2, 3, 0};
  for (int n = 1; n <= 8; ++n) DataLevel::setLevelData(1, n, states[n - 1]);
  DataLevel::setUsrCoins(1250);
  Flag::CURRENT_CHARPTER = 1;
  s.boot(&SmallLevelScene::createScene);
  s.h().step(30);
  s.shoot("levels.png");
}

// gift-closed and gift-opened: the gift before level 2-7 from the chapter list; star-reward: the
// 90 percent chest of chapter 3.
void gift(Studio& s) {
  HostBridge::instance().registerStatic(HostBridge::kActivity, "beGiftAvailable", "()Z",
                                        [](const HostBridge::Args&) -> long long { return 1; });
  s.boot(&ChpScene_Scroll::createScene);
  GameScene::GAME_CHARPTER = 2;
  GameScene::GAME_LEVEL = 7;
  ChpScene_Scroll* list = ox::runningLayer<ChpScene_Scroll>();
  if (!list) return;
  GameScene::gotoGameScene(list);
  s.h().step(40);
  s.shoot("gift-closed-480x800.png");
  DialogGift* box = nullptr;
  for (ox::Node* n : list->getChildren())
    if (auto* d = dynamic_cast<DialogGift*>(n)) box = d;
  if (box) {
    box->getIt();
    s.h().step(50);
    s.shoot("gift-opened-480x800.png");
  } else {
    ++s.failed;
  }

  s.fresh();
  for (int level = 1; level <= 29; ++level) DataLevel::setLevelData(3, level, 3);
  DataLevel::setUsrCoins(350);
  s.boot(&ChpScene_Scroll::createScene);
  s.h().step(20);
  if (ChpScene_Scroll* chapters = ox::runningLayer<ChpScene_Scroll>())
    s.tap(centreOf(chapters->getListView()->getItem(2)));
  s.h().step(40);
  s.shoot("star-reward-480x800.png");
}

// --- effects

// The effects in the middle of their work, on level 2-2 of the turn fixtures (nothing spawns).
void effects(Studio& s) {
  const struct {
    const char* file;
    std::map<int, std::string> cells;
    int from, to;  // the swap that sets the effect off
    int frames;    // frames after the touches
  } shots[] = {
      // Two row clearers: a row and a column sweep out from 40 and 41.
      {"effect-line-sweep.png", {{40, "1a"}, {41, "3a"}}, 40, 41, 12},
      // A bomb dragged onto a bomb: the double blast from 41.
      {"effect-bomb-blast.png", {{40, "3c"}, {41, "1c"}}, 40, 41, 14},
      // A colour clearer with a normal piece: beams to every piece of its colour.
      {"effect-colour-beam.png", {{40, "K"}}, 40, 41, 46},
  };
  const std::string turn = s.folders().fixtures + "/levels/turn";
  for (const auto& shot : shots) {
    const BoardLayout board = quietBoard(shot.cells);
    if (!s.play(turn, 2, 2, 1, 480, 800, &board)) {
      ++s.failed;
      continue;
    }
    s.startSwap(shot.from, shot.to);
    s.h().step(shot.frames);
    s.shoot(shot.file);
  }
}

// --- head-up display and boosters

// hud-WxH: level 1-12 with a four-digit score beside the star bar, on three screens.
void hud(Studio& s) {
  const struct { int w, h; } sizes[] = {{480, 800}, {768, 1024}, {1080, 2340}};
  for (const auto& size : sizes) {
    if (!s.play(s.folders().levels, 1, 12, 5, size.w, size.h)) {
      ++s.failed;
      continue;
    }
    Flag::num_usr_score = 7380;
    Flag::flag_update_score = true;
    Flag::userprog = 0.7f;
    Flag::flag_update_prog = true;
    s.h().step(2);
    s.shoot("hud-" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png");
  }
}

// booster-chosen, booster-hammer, booster-shop and move-bonus, on the booster fixture levels.
void boosters(Studio& s) {
  HostBridge::instance().registerStatic(HostBridge::kActivity, "showOffer", "()V",
                                        [](const HostBridge::Args&) { return 0; });
  const std::string dir = s.folders().fixtures + "/levels/boosters";
  if (!s.play(dir, 2, 1, 5)) {
    ++s.failed;
    return;
  }
  GameScene* scene = s.driver().scene();
  ox::Node* panel = scene->magicPanel;
  if (!panel) {
    ++s.failed;
    return;
  }
  const auto onScreen = [](ox::Node* n) {
    return n->getParent()->convertToWorldSpace(n->getPosition());
  };
  if (ox::Node* hammer = panel->getChildByTag(magic::byType(magic::kHammer)->tag))
    s.tap(onScreen(hammer));
  s.h().step(20);
  s.shoot("booster-chosen.png");
  s.tap(GameScene::getCube(40)->getPosition());
  s.h().step(44);
  s.shoot("booster-hammer.png");
  s.h().stepUntil(
      [&] {
        return scene->magicType == magic::kNone && !scene->isMagicRunning && s.driver().settled();
      },
      1200);

  DataLevel::setMagicNum(2, 0);
  DataLevel::setUsrCoins(1250);
  Flag::flag_update_magic = true;
  s.h().step(2);
  if (ox::Node* plus = panel->getChildByName(magic::byType(magic::kSame)->plusName))
    s.tap(onScreen(plus));
  s.h().step(40);
  s.shoot("booster-shop.png");

  if (!s.play(dir, 2, 3, 5)) {
    ++s.failed;
    return;
  }
  Flag::num_usr_movetime = 12;
  Flag::num_usr_score = Flag::num_usr_score_record = Flag::num_target_score;
  Flag::flag_update_score = true;
  Flag::requestCrushCheck();
  if (!s.h().stepUntil([] { return MoveBonus::flag_movebonus; }, 600)) {
    ++s.failed;
    return;
  }
  s.h().step(33 + 15 * 3 + 6);  // the banner, then three streaks on their way
  s.shoot("move-bonus.png");
}

// --- dialogs of a level

// guide-1-1, guide-1-3 and guide-1-5: the lesson guides, the last with its finger on the way.
void lessons(Studio& s) {
  if (s.play(s.folders().levels, 1, 1, 2)) {
    s.h().step(60);
    s.shoot("guide-1-1-480x800.png");
  }
  if (s.play(s.folders().levels, 1, 3, 2)) {
    s.h().step(60);
    s.shoot("guide-1-3-480x800.png");
  }
  if (s.play(s.folders().levels, 1, 5, 2)) {
    s.h().step(110);
    s.shoot("guide-1-5-480x800.png");
  }
}

// element-card: the card of the first level with portals, before its goals; board-9-columns:
// that level in play.
void elements(Studio& s) {
  const auto paths = ox::FileUtils::instance().searchPaths();
  ox::FileUtils::instance().setSearchPaths({s.folders().levels});
  const auto first = levelelements::firstLevels();
  ox::FileUtils::instance().setSearchPaths(paths);
  const levelelements::LevelId at = first[size_t(levelelements::Element::Portals)];
  if (at.chapter == 0 || !s.play(s.folders().levels, at.chapter, at.level, 2)) {
    ++s.failed;
    return;
  }
  ox::Director::getInstance()->replaceScene(GameScene::createScene());
  s.h().step(40);
  s.shoot("element-card-480x800.png");
  // board-9-columns: the same level's nine columns in play, their frame inside the screen.
  s.h().stepUntil([] { return GameScene::STATE_OF_GAME == 1; }, 600);
  s.h().step(30);
  s.shoot("board-9-columns-480x800.png");
}

// win-3-stars and fail-dialog: level 1-6 won with its stars, and lost out of moves with goals
// left; pause-dialog: its pause dialog.
void results(Studio& s) {
  if (s.play(s.folders().levels, 1, 6, 5)) {
    Flag::num_usr_score = 3 * Flag::num_target_score;
    Flag::num_usr_candy0 = Flag::num_target_candy0;
    Flag::num_usr_candy1 = Flag::num_target_candy1;
    Flag::num_usr_candy2 = Flag::num_target_candy2;
    Flag::num_usr_candy3 = Flag::num_target_candy3;
    Flag::num_usr_brick = Flag::num_target_brick;
    Flag::num_usr_movetime = 0;
    Flag::step_left = 0.7f;  // as if the goals were met with most moves left (bonus time over)
    Flag::userprog = 0.5f;
    Flag::flag_update_score = Flag::flag_update_target = Flag::flag_update_movetime = true;
    Flag::requestCrushCheck();
    s.h().stepUntil([] { return GameScene::dialogSuccess != nullptr; }, 600);
    s.h().step(200);
    s.shoot("win-3-stars-480x800.png");
  } else {
    ++s.failed;
  }
  s.fresh();
  if (s.play(s.folders().levels, 1, 6, 5)) {
    Flag::num_usr_movetime = 0;
    Flag::flag_update_movetime = true;
    Flag::requestCrushCheck();
    s.h().stepUntil([] { return GameScene::dialogFail != nullptr; }, 300);
    s.h().step(90);
    s.shoot("fail-dialog-480x800.png");
  } else {
    ++s.failed;
  }
  s.fresh();
  if (s.play(s.folders().levels, 1, 6, 5)) {
    GameScene::STATE_OF_GAME = 4;
    s.h().stepUntil([] { return GameScene::dialogPaused != nullptr; }, 30);
    s.h().step(40);
    s.shoot("pause-dialog-480x800.png");
  } else {
    ++s.failed;
  }
}

// video-offer and rating-offer: level 2-4 lost a third time, with and without a video to offer.
void offers(Studio& s) {
  const struct {
    bool video;
    const char* file;
  } shots[] = {{true, "video-offer-480x800.png"}, {false, "rating-offer-480x800.png"}};
  for (const auto& shot : shots) {
    s.fresh();
    if (!s.play(s.folders().levels, 2, 4, 2)) {
      ++s.failed;
      continue;
    }
    const bool video = shot.video;
    HostBridge::instance().registerStatic(
        HostBridge::kActivity, "can_PlayVideo", "()Z",
        [video](const HostBridge::Args&) -> long long { return video; });
    Flag::TIME_OF_FAIL = 2;
    Flag::num_usr_movetime = 0;
    Flag::requestCrushCheck();
    s.h().stepUntil([] { return GameScene::dialogVideo || GameScene::dialogRate; }, 200);
    s.h().step(70);  // the offer comes to rest
    Flag::flag_update_movetime = true;
    s.h().step(2);
    s.shoot(shot.file);
  }
}

// fail-goals-left: level 1-14 lost on time, one goal met and one 9 short; score-goal: the
// score-only level 1-13 with its target in the goal panel; goal-dialog-record: its goal dialog with
// the best score and stars of an earlier win; chapter-reward-ready: chapter 1 with its first star
// reward waiting and offered; shop-coins-short: an empty booster's shop with the coins missing;
// level-grid-next: the next level to play marked.
void progress(Studio& s) {
  if (s.play(s.folders().levels, 1, 14, 5)) {
    Flag::num_usr_candy0 = Flag::num_target_candy0 > 9 ? Flag::num_target_candy0 - 9 : 0;
    Flag::num_usr_candy1 = Flag::num_target_candy1;
    Flag::num_usr_score = Flag::num_target_score + 2310;
    Flag::flag_update_score = true;
    Flag::flag_update_target = true;
    Flag::num_usr_movetime = 0;
    Flag::flag_update_movetime = true;
    Flag::requestCrushCheck();
    s.h().stepUntil([] { return GameScene::dialogFail != nullptr; }, 300);
    s.h().step(90);
    s.shoot("fail-goals-left-480x800.png");
  } else {
    ++s.failed;
  }
  s.fresh();
  DataLevel::setLevelData(1, 13, 2);
  DataLevel::setBestScore(1, 13, 15320);
  if (s.play(s.folders().levels, 1, 13, 5)) {
    Flag::num_usr_score = 6450;
    Flag::flag_update_score = true;
    s.h().step(2);
    s.shoot("score-goal-480x800.png");
    if (GameScene::layerPaused && !GameScene::dialogTarget) {
      GameScene::STATE_OF_GAME = 0;
      GameScene::dialogTarget = DialogTarget::make();
      if (GameScene::dialogTarget) GameScene::layerPaused->addChild(GameScene::dialogTarget);
      s.h().step(40);
      s.shoot("goal-dialog-record-480x800.png");
    }
  } else {
    ++s.failed;
  }
  // fruit-exits-1-25: the goal fruit's exit arrows above the booster panel.
  s.fresh();
  if (s.play(s.folders().levels, 1, 25, 5)) {
    s.shoot("fruit-exits-1-25-480x800.png");
  } else {
    ++s.failed;
  }
  // shop-coins-short: the hammer tapped with none left and 180 of its 300 coins.
  s.fresh();
  DataLevel::setMagicNum(0, 0);
  DataLevel::setUsrCoins(180);
  if (s.play(s.folders().fixtures + "/levels/boosters", 2, 3, 5)) {
    if (ox::Node* panel = s.driver().scene()->magicPanel)
      if (ox::Node* hammer = panel->getChildByTag(magic::byType(magic::kHammer)->tag))
        s.tap(hammer->getParent()->convertToWorldSpace(hammer->getPosition()));
    s.h().step(40);
    s.shoot("shop-coins-short-480x800.png");
  } else {
    ++s.failed;
  }
  s.fresh();
  for (int level = 1; level <= 15; ++level) DataLevel::setLevelData(1, level, 3);
  DataLevel::setLevelData(1, 16, 0);
  DataLevel::setUsrCoins(180);
  s.boot(&ChpScene_Scroll::createScene);
  s.h().step(40);
  s.shoot("chapter-reward-ready-480x800.png");
  Flag::CURRENT_CHARPTER = 1;
  s.boot(&SmallLevelScene::createScene);
  s.h().step(40);
  s.shoot("level-grid-next-480x800.png");
}

}  // namespace

// --- the groups

const std::vector<ShotGroup>& shotGroups() {
  static const std::vector<ShotGroup> groups = {
      {"chapters", "chapters, chapters-coming-soon", &chapters},
      {"levels", "levels.png", &levels},
      {"gift", "gift-closed, gift-opened, star-reward", &gift},
      {"effects", "effect-line-sweep, effect-bomb-blast, effect-colour-beam", &effects},
      {"hud", "hud-480x800, hud-768x1024, hud-1080x2340", &hud},
      {"boosters", "booster-chosen, booster-hammer, booster-shop, move-bonus", &boosters},
      {"lessons", "guide-1-1, guide-1-3, guide-1-5", &lessons},
      {"offers", "video-offer, rating-offer", &offers},
      {"results", "win-3-stars, fail-dialog, pause-dialog", &results},
      {"elements", "element-card, board-9-columns", &elements},
      {"progress",
       "fail-goals-left, score-goal, goal-dialog-record, fruit-exits-1-25, shop-coins-short, "
       "chapter-reward-ready, level-grid-next",
       &progress},
  };
  return groups;
}

}  // namespace screens
