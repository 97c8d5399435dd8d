// DataLevel: the player's progress in the settings store (level states, best scores, coins,
// boosters, chapter chests, rating, sound switches) and the bookkeeping of a won level.
#pragma once

class DataLevel {
 public:
  static constexpr int kLevelsPerChapter = 48;
  static constexpr int kLastChapter = 4;  // the last chapter a win can open a level in
  static constexpr int kLocked = 4;

  // Every value is read within its range (level states 0-4, chests 0-2, switches 0 or 1, best
  // scores, coins and booster counts from 0): any other stored value reads as the default, and
  // the log says so once a key.
  //
  // Level state: 4 locked, 0 open, 1-3 best stars. Chapter 1 level 1 always defaults to 0.
  static int getLevelData(int chapter, int level, int defaultValue);
  static void setLevelData(int chapter, int level, int value);
  // Stars won in levels 1-48 of a chapter.
  static int getAllStarsNumOfCharpter(int chapter);

  static int getBestScore(int chapter, int level);
  static void setBestScore(int chapter, int level, int score);
  // Sum of the best scores of chapters 1-4 (capped at the largest int).
  static int getAllScore();

  static int getUsrCoins();
  static void setUsrCoins(int coins);
  // Adds coins to the balance; a negative count or one that would overflow changes nothing.
  // Returns whether the balance changed.
  static bool addUsrCoins(int coins);

  // Boosters: 0 hammer, 1 bomb, 2 same colour; any other number means 0.
  static int getMagicNum(int booster);
  static void setMagicNum(int booster, int count);

  // Chapter chests 1-3: 0 not reached, 1 reached, 2 claimed. Chapters other than 2-5 use 1's.
  static int getStarBonusState(int chapter, int chest);
  static void setStarBonusState(int state, int chapter, int chest);

  static bool getRateState();
  static void setRateState(bool rated);

  // The sound switches; each also sets Flag::flag_en_music / Flag::flag_en_sound.
  static bool getEnMusic();
  static void setEnMusic(bool on);
  static bool getEnSound();
  static void setEnSound(bool on);

  // A level was won (GameScene::GAME_CHARPTER / GAME_LEVEL, stars from Flag::getStarRate, score
  // Flag::num_usr_score): keeps the better stars and score, opens the next level and hands the
  // leaderboard total to the host.
  // Each of these is saved in one transaction: a process killed on the way keeps all it earned
  // or nothing of it.
  static void setDataForSuccess();
  // Pays `price` coins for `count` of booster `booster`; false, changing nothing, when the coins
  // are short.
  static bool buyBoosters(int booster, int count, int price);
  // Marks chest 1-3 of a chapter claimed and gives what it holds: chest 1 one `booster`, chest 2
  // `coins`, chest 3 two of each booster.
  static void claimChest(int chapter, int chest, int booster, int coins);
  static void submitScore(int total);
};
