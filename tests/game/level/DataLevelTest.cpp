// The progress store: keys, defaults and the rules of a won level; each event saved whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <functional>

#include <sqlite3.h>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "game/board/GameScene.h"
#include "game/level/DataLevel.h"
#include "game/shell/Flag.h"
#include "game/shell/HostCallIn.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Saves progress through DataLevel and reads it back, partly through the same class and partly
// from the raw ox::Settings keys. win() fills the GameScene and Flag statics before it calls
// setDataForSuccess, which has no parameters and takes the level and its result from them. In the
// stored level states 0 is an open level without stars and 1 to 3 are the stars won, while 4 is
// the default these tests pass for a level with nothing stored.
class DataLevelTest : public StoreTest {
 protected:
  ox::Settings& store() { return ox::Settings::instance(); }
  // Wins (c, l) with the given stars (through the star bar and moves left) and score.
  void win(int c, int l, int stars, int score = 0) {
    GameScene::GAME_CHARPTER = c;
    GameScene::GAME_LEVEL = l;
    // The shares lie a little above the star marks at 0.9, 0.6 and 0.3, so rounding cannot drop a
    // star. Any count other than 3 or 2 gives one star.
    Flag::userprog = stars == 3 ? 0.95f : stars == 2 ? 0.65f : 0.35f;
    Flag::step_left = 0;
    Flag::num_usr_score = score;
    DataLevel::setDataForSuccess();
  }
  void TearDown() override {
    // The two statics outlive the test, so a chapter left at 4 would change which level file or
    // key a later test reaches.
    GameScene::GAME_CHARPTER = 1;
    GameScene::GAME_LEVEL = 1;
    StoreTest::TearDown();
  }
};

}  // namespace

TEST_F(DataLevelTest, FreshStoreDefaults) {
  // The third argument is returned when nothing is stored. Level 1-1 answers 0 in spite of it, so
  // a new player has one level open.
  EXPECT_EQ(DataLevel::getLevelData(1, 1, 4), 0);
  EXPECT_EQ(DataLevel::getLevelData(1, 2, 4), 4);
  EXPECT_EQ(DataLevel::getLevelData(3, 7, 9), 9);
  EXPECT_EQ(DataLevel::getUsrCoins(), 0);
  for (int b = 0; b < 3; ++b) EXPECT_EQ(DataLevel::getMagicNum(b), 2);
  EXPECT_EQ(DataLevel::getStarBonusState(3, 2), 0);
  EXPECT_FALSE(DataLevel::getRateState());
  EXPECT_TRUE(DataLevel::getEnMusic());
  EXPECT_TRUE(DataLevel::getEnSound());
  EXPECT_EQ(DataLevel::getBestScore(2, 3), 0);
}

TEST_F(DataLevelTest, KeysAsStored) {
  DataLevel::setLevelData(3, 12, 2);
  DataLevel::setBestScore(3, 12, 4500);
  DataLevel::setMagicNum(7, 5);  // any booster but 1 and 2 is booster 0
  DataLevel::setMagicNum(2, 9);
  // The setter takes the state first, then the chapter and the chest: 1, 4, 3 stores 1 under
  // bonus_chp4_3.
  DataLevel::setStarBonusState(1, 4, 3);
  DataLevel::setStarBonusState(2, 9, 1);  // chapters other than 2-5 use chapter 1's chests
  DataLevel::setUsrCoins(120);
  DataLevel::setRateState(true);
  // These key names, with their spelling, are the saved format: a changed name would make existing
  // progress read as missing. The default of -1 tells a missing key from a stored value.
  EXPECT_EQ(store().getIntegerForKey("charpter3_level12", -1), 2);
  EXPECT_EQ(store().getIntegerForKey("charpter3_level_best12", -1), 4500);
  EXPECT_EQ(store().getIntegerForKey("usr_magic0", -1), 5);
  EXPECT_EQ(DataLevel::getMagicNum(7), 5);
  EXPECT_EQ(store().getIntegerForKey("usr_magic2", -1), 9);
  EXPECT_EQ(store().getIntegerForKey("bonus_chp4_3", -1), 1);
  EXPECT_EQ(store().getIntegerForKey("bonus_chp1_1", -1), 2);
  EXPECT_EQ(store().getIntegerForKey("usr_coins", -1), 120);
  EXPECT_TRUE(store().getBoolForKey("datarate", false));
}

TEST_F(DataLevelTest, SoundSwitchesPersistAndSetTheLiveFlags) {
  DataLevel::setEnMusic(false);
  DataLevel::setEnSound(false);
  EXPECT_FALSE(Flag::flag_en_music);
  EXPECT_FALSE(Flag::flag_en_sound);
  // The live flags are set against the store on purpose. The getters must answer from the store
  // and also write the live flags back to false, so calling one is not a plain read.
  Flag::flag_en_music = Flag::flag_en_sound = true;
  EXPECT_FALSE(DataLevel::getEnMusic());
  EXPECT_FALSE(DataLevel::getEnSound());
  EXPECT_FALSE(Flag::flag_en_music);
  EXPECT_FALSE(Flag::flag_en_sound);
  // The default is the opposite of the expected value, so only a stored key can make this hold.
  EXPECT_FALSE(store().getBoolForKey("datamusic", true));
  DataLevel::setEnSound(true);
  DataLevel::setEnMusic(true);
  EXPECT_TRUE(store().getBoolForKey("datasound", false));
}

TEST_F(DataLevelTest, StarTotalOfAChapter) {
  DataLevel::setLevelData(2, 1, 3);
  DataLevel::setLevelData(2, 2, 3);
  DataLevel::setLevelData(2, 3, 2);
  DataLevel::setLevelData(2, 4, 0);
  // 3 + 3 + 2 + 0 gives 8; the levels with nothing stored add nothing.
  EXPECT_EQ(DataLevel::getAllStarsNumOfCharpter(2), 8);
  EXPECT_EQ(DataLevel::getAllStarsNumOfCharpter(1), 0);
}

TEST_F(DataLevelTest, WinningKeepsTheBestStarsAndOpensTheNext) {
  win(1, 1, 2);
  EXPECT_EQ(DataLevel::getLevelData(1, 1, 4), 2);
  // The answer is 0 and not the default 4, so the win has stored the next level as open.
  EXPECT_EQ(DataLevel::getLevelData(1, 2, 4), 0);
  win(1, 1, 1);
  EXPECT_EQ(DataLevel::getLevelData(1, 1, 4), 2);
  win(1, 1, 3);
  EXPECT_EQ(DataLevel::getLevelData(1, 1, 4), 3);
  DataLevel::setLevelData(1, 2, 2);
  win(1, 1, 3);
  EXPECT_EQ(DataLevel::getLevelData(1, 2, 4), 2);  // an already won next level keeps its stars
}

TEST_F(DataLevelTest, ChapterEnds) {
  win(2, 48, 1);
  // Level 48 is the last of a chapter, so the win opens 3-1 and writes no 2-49. After 4-48 neither
  // 5-1 nor 4-49 is stored.
  EXPECT_EQ(DataLevel::getLevelData(3, 1, 4), 0);
  EXPECT_EQ(DataLevel::getLevelData(2, 49, 4), 4);
  win(4, 48, 2);
  EXPECT_EQ(DataLevel::getLevelData(4, 48, 4), 2);
  EXPECT_EQ(DataLevel::getLevelData(5, 1, 4), 4);
  EXPECT_EQ(DataLevel::getLevelData(4, 49, 4), 4);
}

TEST_F(DataLevelTest, BestScoreAndLeaderboardTotal) {
  std::vector<int> submitted;
  // getObj supplies the object that submitScore is then called on, hence the check that self is 7.
  // Both are registered before the first win, which already submits.
  HostBridge::instance().registerStatic(HostBridge::kActivity, "getObj", "()Ljava/lang/Object;",
                                        [](const HostBridge::Args&) { return 7LL; });
  HostBridge::instance().registerMethod(HostBridge::kActivity, "submitScore", "(I)V",
                                        [&](long long self, const HostBridge::Args& a) {
                                          EXPECT_EQ(self, 7);
                                          submitted.push_back(a[0]);
                                          return 0LL;
                                        });
  DataLevel::setBestScore(3, 5, 1000);
  win(1, 4, 2, 5000);
  EXPECT_EQ(DataLevel::getBestScore(1, 4), 5000);
  win(1, 4, 3, 4000);
  EXPECT_EQ(DataLevel::getBestScore(1, 4), 5000);
  DataLevel::setBestScore(5, 1, 777);  // chapter 5 is not in the total
  EXPECT_EQ(DataLevel::getAllScore(), 6000);
  // Each win submits the total of the best scores, 1000 + 5000. The second win scores only 4000,
  // so the best stays and the same 6000 goes out again; setBestScore alone submits nothing.
  EXPECT_EQ(submitted, (std::vector<int>{6000, 6000}));
  DataLevel::setBestScore(2, 1, INT_MAX);
  // The sum with the other scores would pass the range of int, so the total stops at INT_MAX.
  EXPECT_EQ(DataLevel::getAllScore(), INT_MAX);
}

TEST_F(DataLevelTest, UnreadableLevelStatesCountAsLocked) {
  DataLevel::setLevelData(1, 7, 17);
  DataLevel::setLevelData(1, 8, -3);
  EXPECT_EQ(DataLevel::getAllStarsNumOfCharpter(1), 0);
  // Two stars replace the stored 17 although the number is smaller, because a value outside the
  // known states does not count as a best result. The -3 of the next level likewise gives way to
  // 0, open.
  win(1, 7, 2);
  EXPECT_EQ(DataLevel::getLevelData(1, 7, 4), 2);
  EXPECT_EQ(DataLevel::getLevelData(1, 8, 4), 0);
}

TEST_F(DataLevelTest, CoinRewardAddsAndRefusesBadCounts) {
  DataLevel::setUsrCoins(50);
  Java_org_playhost_cpp_AppActivity_hasCoinReward(nullptr, nullptr, 25);
  EXPECT_EQ(DataLevel::getUsrCoins(), 75);
  Java_org_playhost_cpp_AppActivity_hasCoinReward(nullptr, nullptr, -100);
  EXPECT_EQ(DataLevel::getUsrCoins(), 75);
  // 75 + INT_MAX would overflow, so the reward is refused whole and the balance is kept, not
  // raised to the limit as the score total is.
  Java_org_playhost_cpp_AppActivity_hasCoinReward(nullptr, nullptr, INT_MAX);
  EXPECT_EQ(DataLevel::getUsrCoins(), 75);
  Java_org_playhost_cpp_AppActivity_hasCoinReward(nullptr, nullptr, 0);
  EXPECT_EQ(DataLevel::getUsrCoins(), 75);
}

// --- stored values out of range

// What another program, a hand edit or an old version may leave in the store is read within each
// value's range: anything else gives the default, and the log says so once a key. The values are
// written as SQL literals straight into the file, as such a program would.
TEST_F(DataLevelTest, StoredValuesOutOfRangeReadAsTheirDefaults) {
  struct Case {
    const char* key;
    const char* stored;  // an SQL literal
    std::function<int()> read;
    int want;
    bool logs;  // the value is not one of the key's: read as the default, logged once
  } cases[] = {
      {"usr_magic1", "'1e10'", [] { return DataLevel::getMagicNum(1); }, 2, true},
      {"usr_magic0", "-1", [] { return DataLevel::getMagicNum(0); }, 2, true},
      {"usr_magic2", "'abc'", [] { return DataLevel::getMagicNum(2); }, 2, true},
      {"usr_magic2", "7", [] { return DataLevel::getMagicNum(2); }, 7, false},
      {"usr_coins", "'-2147483649'", [] { return DataLevel::getUsrCoins(); }, 0, true},
      {"usr_coins", "2147483648", [] { return DataLevel::getUsrCoins(); }, 0, true},
      {"usr_coins", "2.5", [] { return DataLevel::getUsrCoins(); }, 0, true},
      {"usr_coins", "2147483647", [] { return DataLevel::getUsrCoins(); }, 2147483647, false},
      {"usr_coins", "0", [] { return DataLevel::getUsrCoins(); }, 0, false},
      {"charpter2_level5", "5", [] { return DataLevel::getLevelData(2, 5, 4); }, 4, true},
      {"charpter2_level5", "-1", [] { return DataLevel::getLevelData(2, 5, 4); }, 4, true},
      {"charpter2_level5", "3", [] { return DataLevel::getLevelData(2, 5, 4); }, 3, false},
      {"charpter1_level1", "9", [] { return DataLevel::getLevelData(1, 1, 4); }, 0, true},
      {"charpter3_level_best7", "-50", [] { return DataLevel::getBestScore(3, 7); }, 0, true},
      {"charpter3_level_best7", "x'00'", [] { return DataLevel::getBestScore(3, 7); }, 0, true},
      {"bonus_chp2_1", "3", [] { return DataLevel::getStarBonusState(2, 1); }, 0, true},
      {"bonus_chp2_1", "2", [] { return DataLevel::getStarBonusState(2, 1); }, 2, false},
      {"datasound", "''", [] { return int(DataLevel::getEnSound()); }, 1, true},
      {"datasound", "2", [] { return int(DataLevel::getEnSound()); }, 1, true},
      {"datasound", "0", [] { return int(DataLevel::getEnSound()); }, 0, false},
      {"datamusic", "-1", [] { return int(DataLevel::getEnMusic()); }, 1, true},
      {"datarate", "'yes'", [] { return int(DataLevel::getRateState()); }, 0, true},
      {"datarate", "1", [] { return int(DataLevel::getRateState()); }, 1, false},
  };
  const bool music = Flag::flag_en_music, sound = Flag::flag_en_sound;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
    const std::string path = store().path();
    ox::Settings::reopen(path + ".closed");  // let go of the file while it is written
    ox::Settings::instance();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string sql =
        std::string("INSERT OR REPLACE INTO settings VALUES('") + c.key + "', " + c.stored + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
    ox::Settings::reopen(path);
    ox::clearLogCapture();
    EXPECT_EQ(c.read(), c.want);
    EXPECT_EQ(c.read(), c.want) << "read again";
    const std::string line = std::string("settings: ") + c.key;
    const std::string& log = ox::logCapture();
    const size_t first = log.find(line);
    EXPECT_EQ(first != std::string::npos, c.logs) << log;
    if (c.logs) {
      EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "said once:\n" << log;
      EXPECT_NE(log.find(std::to_string(c.want) + " is used instead", first), std::string::npos)
          << log;
    }
  }
  Flag::flag_en_music = music;
  Flag::flag_en_sound = sound;
}

// --- one event, one save

namespace {

// A folder in memory where there is one: a killed process loses nothing the kernel already holds,
// so kills there are as real as on disk, without waiting for the disk at every save.
std::string memoryFolder() {
  return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : ::testing::TempDir();
}

// Plays `event(1)`, `event(2)`, ... in a child process on the store at `path`, telling the parent
// over a pipe before each, and kills it after it has started `kills` of them (or when it has
// played them all): the kill lands in the middle of one event's saving as often as not.
void killWhilePlaying(const std::string& path, int kills, int events,
                      const std::function<void(int)>& event) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    ox::Settings::reopen(path);
    for (int i = 1; i <= events; ++i) {
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
      event(i);
    }
    _exit(0);
  }
  close(fds[1]);
  int seen = 0, started = 0;
  while (seen < kills && read(fds[0], &started, sizeof started) == sizeof started) ++seen;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fds[0]);
}

}  // namespace

// Everything a win, a purchase or a claimed chest earns is kept together: processes killed in the
// middle of saving leave each event's values all there or all absent, never a part.
TEST_F(DataLevelTest, AProcessKilledWhileSavingKeepsAllOfAnEventOrNone) {
  struct Case {
    const char* event;
    int events;
    std::function<void(int)> play;                  // event i, in the child
    std::function<std::string(ox::Settings&)> odd;  // what is out of step, or ""
  } cases[] = {
      {"win", 47,
       [this](int i) {
         // As the win flow saves it: the coins the win dialog pays, then the progress.
         ox::Settings::Transaction oneSave;
         DataLevel::addUsrCoins(40);
         win(1, i, 1 + i % 3, 100 * i);
       },
       [](ox::Settings& s) {
         int won = 0;
         for (int l = 1; l <= 47; ++l) {
           const int state = s.getIntegerForKey("charpter1_level" + std::to_string(l), 4);
           won += state >= 1 && state <= 3;
         }
         if (s.getIntegerForKey("usr_coins", 0) != 40 * won)
           return std::to_string(won) + " wins kept, " +
                  std::to_string(s.getIntegerForKey("usr_coins", 0)) + " coins";
         for (int l = 1; l <= 47; ++l) {
           const bool best = s.getIntegerForKey("charpter1_level_best" + std::to_string(l), 0) > 0;
           const int state = s.getIntegerForKey("charpter1_level" + std::to_string(l), 4);
           const bool stars = state >= 1 && state <= 3;
           const bool next = s.getIntegerForKey("charpter1_level" + std::to_string(l + 1), 4) != 4;
           if (best != stars || stars != next)
             return "level 1-" + std::to_string(l) + ": best score " + (best ? "kept" : "lost") +
                    ", stars " + (stars ? "kept" : "lost") + ", next level " +
                    (next ? "open" : "locked");
         }
         return std::string();
       }},
      {"purchase", 200,
       [](int) {
         if (DataLevel::getUsrCoins() == 0) DataLevel::setUsrCoins(100000);  // the first time
         DataLevel::buyBoosters(1, 3, 100);
       },
       [](ox::Settings& s) {
         const int coins = s.getIntegerForKey("usr_coins", 0);
         const int bombs = s.getIntegerForKey("usr_magic1", 2);
         if (coins == 0) return std::string(bombs == 2 ? "" : "bombs without coins");
         const int bought = (100000 - coins) / 100;
         return bombs == 2 + 3 * bought
                    ? std::string()
                    : std::to_string(bought) + " packs paid, " + std::to_string(bombs) + " bombs";
       }},
      {"claimed chest", 12,
       [](int i) { DataLevel::claimChest(2 + (i - 1) / 3, 1 + (i - 1) % 3, 1, 50); },
       [](ox::Settings& s) {
         int claimed[4] = {};
         for (int c = 2; c <= 5; ++c)
           for (int k = 1; k <= 3; ++k)
             claimed[k] += s.getIntegerForKey(
                               "bonus_chp" + std::to_string(c) + "_" + std::to_string(k), 0) == 2;
         const int coins = s.getIntegerForKey("usr_coins", 0);
         const int hammers = s.getIntegerForKey("usr_magic0", 2);
         const int bombs = s.getIntegerForKey("usr_magic1", 2);
         if (coins != 50 * claimed[2] || hammers != 2 + 2 * claimed[3] ||
             bombs != 2 + claimed[1] + 2 * claimed[3])
           return std::to_string(claimed[1] + claimed[2] + claimed[3]) + " chests claimed, " +
                  std::to_string(coins) + " coins, " + std::to_string(hammers) + " hammers, " +
                  std::to_string(bombs) + " bombs";
         return std::string();
       }},
  };
  const std::string path =
      memoryFolder() + "/orch-one-save-" + std::to_string(getpid()) + ".sqlite";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    for (int round = 0; round < 150; ++round) {
      for (const char* suffix : {"", "-journal"}) std::remove((path + suffix).c_str());
      killWhilePlaying(path, 1 + round % c.events, c.events, c.play);
      ox::Settings after(path);
      ASSERT_TRUE(after.movedAsidePath().empty());
      const std::string odd = c.odd(after);
      ASSERT_EQ(odd, "") << "round " << round;
    }
  }
  for (const char* suffix : {"", "-journal"}) std::remove((path + suffix).c_str());
}
