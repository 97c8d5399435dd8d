// DataLevel: keys and rules of the progress store, read and written on every call.
#include "game/level/DataLevel.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/base/Settings.h"
#include "game/board/GameScene.h"
#include "game/shell/Flag.h"
#include "host/bridge/HostBridge.h"

namespace {

// Hands out the one shared settings store. It keeps nothing of its own, so every getter below
// reads what the last setter wrote.
ox::Settings& store() {
  return ox::Settings::instance();
}

// Chapter 2, level 5 gives "charpter2_level5". The spelling is part of the stored key: changing it
// would make saved progress read as its default.
std::string levelKey(int chapter, int level) {
  return "charpter" + std::to_string(chapter) + "_level" + std::to_string(level);
}

std::string bestKey(int chapter, int level) {
  return "charpter" + std::to_string(chapter) + "_level_best" + std::to_string(level);
}

// Unknown booster numbers fold to 0 here, so reads and writes agree on the key: 7 uses
// "usr_magic0".
std::string magicKey(int booster) {
  if (booster != 1 && booster != 2) booster = 0;
  return "usr_magic" + std::to_string(booster);
}

// Chapter 7 folds to 1, so its chest 2 shares "bonus_chp1_2" with chapter 1.
std::string chestKey(int chapter, int chest) {
  if (chapter < 2 || chapter > 5) chapter = 1;
  return "bonus_chp" + std::to_string(chapter) + "_" + std::to_string(chest);
}

}  // namespace

int DataLevel::getLevelData(int chapter, int level, int defaultValue) {
  // The first level must be playable on a fresh install, so the caller's default is overridden,
  // even when it is kLocked.
  if (chapter == 1 && level == 1) defaultValue = 0;
  return store().getIntegerForKey(levelKey(chapter, level), defaultValue, 0, kLocked);
}

void DataLevel::setLevelData(int chapter, int level, int value) {
  store().setIntegerForKey(levelKey(chapter, level), value);
}

int DataLevel::getAllStarsNumOfCharpter(int chapter) {
  int sum = 0;
  for (int l = 1; l <= kLevelsPerChapter; ++l) {
    int s = getLevelData(chapter, l, kLocked);
    if (s >= 1 && s <= 3) sum += s;  // locked, open and unreadable states add nothing
  }
  return sum;
}

int DataLevel::getBestScore(int chapter, int level) {
  return store().getIntegerForKey(bestKey(chapter, level), 0, 0, INT_MAX);
}

void DataLevel::setBestScore(int chapter, int level, int score) {
  store().setIntegerForKey(bestKey(chapter, level), score);
}

int DataLevel::getAllScore() {
  // Summed in 64 bits: 4 chapters of 48 best scores near INT_MAX would overflow an int long before
  // the cap is applied.
  long long sum = 0;
  for (int c = 1; c <= kLastChapter; ++c)
    for (int l = 1; l <= kLevelsPerChapter; ++l) {
      int b = getBestScore(c, l);
      if (b > 0) sum += b;
    }
  return sum > INT_MAX ? INT_MAX : int(sum);
}

int DataLevel::getUsrCoins() {
  return store().getIntegerForKey("usr_coins", 0, 0, INT_MAX);
}
void DataLevel::setUsrCoins(int coins) {
  store().setIntegerForKey("usr_coins", coins);
}

bool DataLevel::addUsrCoins(int coins) {
  if (coins < 0) return false;
  int have = getUsrCoins();
  // The room left is compared rather than the sum, because have + coins could itself overflow.
  if (have > 0 && coins > INT_MAX - have) return false;
  setUsrCoins(have + coins);
  return true;
}

int DataLevel::getMagicNum(int booster) {
  // A player with no stored count starts with 2 of each booster.
  return store().getIntegerForKey(magicKey(booster), 2, 0, INT_MAX);
}

void DataLevel::setMagicNum(int booster, int count) {
  store().setIntegerForKey(magicKey(booster), count);
}

int DataLevel::getStarBonusState(int chapter, int chest) {
  return store().getIntegerForKey(chestKey(chapter, chest), 0, 0, 2);
}

void DataLevel::setStarBonusState(int state, int chapter, int chest) {
  store().setIntegerForKey(chestKey(chapter, chest), state);
}

bool DataLevel::getRateState() {
  return store().getBoolForKey("datarate", false);
}
void DataLevel::setRateState(bool rated) {
  store().setBoolForKey("datarate", rated);
}

bool DataLevel::getEnMusic() {
  Flag::flag_en_music = store().getBoolForKey("datamusic", true);
  return Flag::flag_en_music;
}

void DataLevel::setEnMusic(bool on) {
  store().setBoolForKey("datamusic", on);
  Flag::flag_en_music = on;
}

bool DataLevel::getEnSound() {
  Flag::flag_en_sound = store().getBoolForKey("datasound", true);
  return Flag::flag_en_sound;
}

void DataLevel::setEnSound(bool on) {
  store().setBoolForKey("datasound", on);
  Flag::flag_en_sound = on;
}

void DataLevel::setDataForSuccess() {
  const int c = GameScene::GAME_CHARPTER;
  const int l = GameScene::GAME_LEVEL;
  int total = 0;
  {
    // The best score, the stars and the next level are kept together or not at all.
    ox::Settings::Transaction oneSave(store());
    // The best score first, so that the leaderboard total includes this win.
    if (Flag::num_usr_score > getBestScore(c, l)) setBestScore(c, l, Flag::num_usr_score);
    total = getAllScore();

    const int s = Flag::getStarRate();
    // kLocked is 4, above any star count, so "d < s" alone would never replace it; the locked case
    // is tested separately below.
    int d = getLevelData(c, l, kLocked);
    if (d < 0 || d > 3) d = kLocked;  // an unreadable state counts as locked
    if (d == kLocked || d < s) setLevelData(c, l, s);

    int nc = c, nl = l + 1;
    // Past level 48 the next level is level 1 of the following chapter: winning 2-48 opens 3-1.
    // Winning 4-48 opens nothing.
    if (l < kLevelsPerChapter || c < kLastChapter) {
      if (l >= kLevelsPerChapter) {
        nc = c + 1;
        nl = 1;
      }
      int next = getLevelData(nc, nl, kLocked);
      // Only a locked level is set to open. One already open or won keeps its 0 to 3, so replaying
      // an earlier level never wipes later stars.
      if (next < 0 || next > 3) setLevelData(nc, nl, 0);
    }
  }
  // Called after the block above has closed, so the transaction has ended before the host is told.
  submitScore(total);
}

bool DataLevel::buyBoosters(int booster, int count, int price) {
  ox::Settings::Transaction oneSave(store());  // the coins paid and the boosters got, together
  const int coins = getUsrCoins();
  // All refusals come before the first write, so leaving early changes nothing.
  if (price < 0 || count < 0 || coins < price) return false;
  const int have = getMagicNum(booster);
  if (have > INT_MAX - count) return false;
  setUsrCoins(coins - price);
  setMagicNum(booster, have + count);
  return true;
}

void DataLevel::claimChest(int chapter, int chest, int booster, int coins) {
  ox::Settings::Transaction oneSave(store());  // the chest marked claimed with what it holds
  setStarBonusState(2, chapter, chest);
  // Caps at INT_MAX instead of refusing as buyBoosters does, since the chest is marked claimed
  // either way. `more` must not be negative, hence the max(0, coins) below.
  auto add = [](int have, int more) { return have > INT_MAX - more ? INT_MAX : have + more; };
  if (chest == 1) {
    setMagicNum(booster, add(getMagicNum(booster), 1));
  } else if (chest == 2) {
    setUsrCoins(add(std::max(0, getUsrCoins()), std::max(0, coins)));
  } else {
    for (int b = 0; b < 3; ++b) setMagicNum(b, add(getMagicNum(b), 2));
  }
}

void DataLevel::submitScore(int total) {
  // "(I)V" is the JNI signature of a method taking one int and returning nothing; it must match
  // the single argument.
  HostBridge::instance().callObjectVoid("submitScore", "(I)V", {total});
}
