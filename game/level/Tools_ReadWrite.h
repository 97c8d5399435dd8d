// Tools_ReadWrite: the level file reader. Each accessor loads "dataC/dataL.txt" again (C is
// GameScene::GAME_CHARPTER), finds its line and parses it; the goals and blockers accessors write
// their results into Flag and GameScene, the others return them.
//
// The reader never fails: a missing line or field reads as empty, a number that does not parse
// reads as 0. LevelChecker says whether a file keeps to the format.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/level/BlockerLists.h"

// Line 0 of a level file: goals and rules.
struct LevelTarget {
  bool flag_mode_move = true;
  int num_usr_movetime = 0;
  int num_target_score = 0;
  int XX_SIZE = 0;
  bool flag_brick_y = false;
  int num_target_fruit0 = 0, num_target_fruit1 = 0;
  std::vector<int> list_fruit_points;
  int num_target_candy[4] = {0, 0, 0, 0};
  int num_target_cream = 0;
  int num_target_king = 0;
};

class Tools_ReadWrite {
 public:
  // The seventeen lists of line 1, in file order (kBlockerLists names them).
  static constexpr int kBarrierLists = kBlockerListCount;
  using BarrierLists = std::array<std::vector<int>, kBarrierLists>;
  // Parts of each of the seven groups of line 1.
  static const int kGroupParts[7];

  // --- level accessors (level 1-based, chapter from GameScene::GAME_CHARPTER)
  static std::string getLvString(int level);
  static void getData_Target(int level);   // writes the Flag goals and rules
  static void getData_Barrier(int level);  // writes GameScene::list_brick1 ... list_wx2
  static std::vector<int> getData_Invisible(int level);
  static std::vector<ox::Vec2> getData_Door(int level);
  static std::vector<int> getData_Stick(int level, int k);
  static std::vector<int> getData_Distop(int level);
  static std::vector<ox::Vec2> getData_Timer(int level);

  // --- the same from a file's text (the level kit, tests)
  static void readTargetText(const std::string& text);   // writes Flag
  static void readBarrierText(const std::string& text);  // writes GameScene
  static LevelTarget parseTarget(const std::string& text);
  static BarrierLists parseBarrier(const std::string& text);
  static std::vector<int> parseInvisible(const std::string& text);
  static std::vector<ox::Vec2> parseDoor(const std::string& text);
  static std::vector<int> parseStick(const std::string& text, int k);
  static std::vector<int> parseDistop(const std::string& text);
  static std::vector<ox::Vec2> parseTimer(const std::string& text);
  // The content of line n: after the 14 characters of label and opening, up to the last
  // `closing` character ("" when the line or its frame is missing).
  static std::string lineContent(const std::string& text, int n, char closing);

  // --- string helpers
  static std::vector<std::string> split(const std::string& s, const std::string& d);
  static std::string getTypeString(const std::string& s, int n);
  static std::string trim(const std::string& s);
  static std::string delStr(const std::string& s, const std::string& t);
  static std::string getStringOfBrace(const std::string& s, int k);
  static int getCharTimes(const std::string& s, char c);
  static int getIntAfterStr(const std::string& s, int a, int b);
  static ox::Vec2 getVec2(const std::string& s);
  static std::vector<int> getDataFromString(const std::string& s);
  static std::vector<int> getDataOfDiagnal(const std::string& s);
  static std::vector<int> getDataOfSquare(const std::string& s);
  static std::vector<int> getDataOfUpright(const std::string& s);
  static void addAll(std::vector<int>& list, int a, int b);
  static void addAll(std::vector<int>& list, const std::vector<int>& other);
  // Position of the n-th (from 1) occurrence of c, or the length of s when there are fewer or n
  // is below 1. Tools::findNstPositon is this one.
  static int findNstPositon(const std::string& s, char c, int n);
  // A decimal integer at the start of s, after spaces, with an optional sign, up to the first
  // non-digit; 0 when there is none. Kept within +-999,999,999.
  static int toInt(const std::string& s);

  // No item of a cell list yields more cells than this (a valid file needs at most 81).
  static constexpr int kMaxItemCells = 1000;
};
