// The level reader's game side: loading "dataC/dataL.txt" and writing the goals and blocker lists
// into Flag and GameScene.
#include <string>

#include "engine/base/FileUtils.h"
#include "game/board/GameScene.h"
#include "game/level/BlockerLists.h"
#include "game/level/LevelChecker.h"
#include "game/level/Tools_ReadWrite.h"
#include "game/shell/Flag.h"

// Turns a chapter and a level number into the text of a level file and passes the parsed goals and
// blockers on to the game's static state. The chapter comes from GameScene::GAME_CHARPTER, so that
// must be set before a call; chapter 2 with level 15 gives "data2/data15.txt". The goals and
// blockers go through the two read...Text methods, which also accept text from elsewhere, while
// the other accessors hand their parser's result straight to the caller.
std::string Tools_ReadWrite::getLvString(int level) {
  std::string name =
      "data" + std::to_string(GameScene::GAME_CHARPTER) + "/data" + std::to_string(level) + ".txt";
  return ox::FileUtils::instance().getStringFromFile(name, LevelChecker::kMaxFileBytes);
}

// Each field is assigned whether or not the text held it, so no goal of the level read before
// lingers in Flag.
void Tools_ReadWrite::readTargetText(const std::string& text) {
  LevelTarget t = parseTarget(text);
  Flag::flag_mode_move = t.flag_mode_move;
  Flag::num_usr_movetime = t.num_usr_movetime;
  Flag::num_target_score = t.num_target_score;
  Flag::XX_SIZE = t.XX_SIZE;
  Flag::flag_brick_y = t.flag_brick_y;
  Flag::num_target_fruit0 = t.num_target_fruit0;
  Flag::num_target_fruit1 = t.num_target_fruit1;
  Flag::list_fruit_points = t.list_fruit_points;
  Flag::num_target_candy0 = t.num_target_candy[0];
  Flag::num_target_candy1 = t.num_target_candy[1];
  Flag::num_target_candy2 = t.num_target_candy[2];
  Flag::num_target_candy3 = t.num_target_candy[3];
  Flag::num_target_cream = t.num_target_cream;
  Flag::num_target_king = t.num_target_king;
}

void Tools_ReadWrite::readBarrierText(const std::string& text) {
  BarrierLists l = parseBarrier(text);
  // Entry i of the parsed array belongs to entry i of kBlockerLists, so both must keep the same
  // order. The move replaces the old cells.
  for (int i = 0; i < kBarrierLists; ++i) *kBlockerLists[i].cells = std::move(l[size_t(i)]);
}

void Tools_ReadWrite::getData_Target(int level) {
  readTargetText(getLvString(level));
}
void Tools_ReadWrite::getData_Barrier(int level) {
  readBarrierText(getLvString(level));
}
std::vector<int> Tools_ReadWrite::getData_Invisible(int level) {
  return parseInvisible(getLvString(level));
}
std::vector<ox::Vec2> Tools_ReadWrite::getData_Door(int level) {
  return parseDoor(getLvString(level));
}
std::vector<int> Tools_ReadWrite::getData_Stick(int level, int k) {
  return parseStick(getLvString(level), k);
}
std::vector<int> Tools_ReadWrite::getData_Distop(int level) {
  return parseDistop(getLvString(level));
}
std::vector<ox::Vec2> Tools_ReadWrite::getData_Timer(int level) {
  return parseTimer(getLvString(level));
}
