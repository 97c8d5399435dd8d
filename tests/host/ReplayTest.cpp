// Replays: an attempt recorded while playing gives the same board when played back, whatever the
// process drew before; the recorder keeps the newest attempts, each written with its first input;
// bad replay files say where.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/Flag.h"
#include "game/turn/BoardSetup.h"
#include "game/level/DataLevel.h"
#include "host/desktop/Replay.h"
#include "host/desktop/ScratchProfile.h"

namespace fs = std::filesystem;

namespace {

// Drives the game headless to record attempts, then reads them back and plays them. The path is:
// ReplayRecorder writes an attempt file, parseReplay turns its text into a ReplayFile,
// prepareReplay sets up the start, and the events are queued frame by frame into a new Headless
// whose clock starts at the recorded seed. The recorder is installed, and the launch level chosen,
// before the app is built. Scene hooks, launch level, search paths and the settings store are
// static, so the fixture saves or resets them around each test.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ox::setLogToStderr(false);
    paths = ox::FileUtils::instance().searchPaths();
    // Saved before useGameScenes replaces the hooks.
    first = AppDelegate::firstScene;
    level = AppDelegate::levelScene;
    AppDelegate::useGameScenes();
    ox::FileUtils::instance().setSearchPaths({std::string(ORCH_FIXTURE_DIR) + "/levels/turn"});
    dir = fs::temp_directory_path() / ("orch-replays-" + std::to_string(getpid()));
    fs::remove_all(dir);
    // A store inside the test's own folder keeps progress made here out of any other store.
    ox::Settings::reopen((dir / "settings.sqlite").string());
  }
  void TearDown() override {
    ReplayRecorder::uninstall();
    AppDelegate::launchChapter = AppDelegate::launchLevel = 0;
    AppDelegate::firstScene = first;
    AppDelegate::levelScene = level;
    ox::FileUtils::instance().setSearchPaths(paths);
    // The store in dir is let go before its folder is deleted.
    ox::Settings::reopen("");
    fs::remove_all(dir);
  }
  // The board and the score, as they stand.
  static std::string board() {
    return BoardSetup::describe() + "score " + std::to_string(Flag::num_usr_score);
  }
  // Swaps a move the board offers, by touches, as a player does.
  static bool swapOffered(ox::Headless& h) {
    for (Cube* cell : GameScene::list_Cube) {
      // The candy returned is one that could move into this cell, so the drag below goes from that
      // candy's cube to this one. Empty cells and cells without a match are passed over.
      Candy* partner = cell ? cell->hasMatch() : nullptr;
      Cube* from = partner ? partner->getCube() : nullptr;
      if (!from) continue;
      ox::Vec2 a = from->getPosition(), b = cell->getPosition();
      h.touchDown(a);
      h.step(1);
      // The finger goes only 0.6 of the way: for cells 50 apart it is released 30 from the start.
      h.touchMove(a + (b - a) * 0.6f);
      h.step(1);
      h.touchUp(a + (b - a) * 0.6f);
      // Four seconds at 60 frames each, so that the board settles before the next search for a
      // move.
      h.step(240);
      return true;
    }
    return false;
  }
  std::vector<std::string> paths;
  ox::Scene* (*first)() = nullptr;
  ox::Scene* (*level)() = nullptr;
  fs::path dir;
};

}  // namespace

TEST_F(ReplayTest, ARecordedAttemptPlayedBackGivesTheSameBoard) {
  std::string recorded;
  {
    ReplayRecorder::install((dir / ReplayRecorder::kFolder).string(), 480, 800);
    // Moves the process's generator on, so that playback cannot match just because both runs began
    // from the same untouched state.
    for (int i = 0; i < 17; ++i) lrand48();  // what the process played before the attempt
    AppDelegate::launchChapter = 2;
    AppDelegate::launchLevel = 2;
    AppDelegate app;
    ox::HeadlessOptions o;
    // The half second checks that the seed keeps its fraction through the file; .5 is exact in
    // binary, so it can be compared for equality.
    o.startSecond = 5000.5;
    ox::Headless h(app, o);
    ASSERT_TRUE(h.stepUntil([] { return GameScene::STATE_OF_GAME == 1; }, 600));
    int swaps = 0;
    for (int i = 0; i < 4; ++i) swaps += swapOffered(h);
    ASSERT_EQ(swaps, 4);
    // swapOffered has already run 240 frames since the last release, so this makes 600, the same
    // tail that replayFrames adds after the last event. Both boards are then read equally long
    // after the final input.
    h.step(600 - 240);
    recorded = board();
    // Recording ends here, so the playback below adds no attempt and lastFile still names this
    // one.
    ReplayRecorder::uninstall();
  }
  std::string text, error;
  ASSERT_TRUE(ox::readWholeFile(ReplayRecorder::lastFile(), text)) << ReplayRecorder::lastFile();
  ReplayFile r;
  ASSERT_TRUE(parseReplay(text, "attempt", r, error)) << error;
  EXPECT_EQ(r.chapter, 2);
  EXPECT_EQ(r.level, 2);
  EXPECT_EQ(r.seed, 5000.5);
  EXPECT_GE(r.events.size(), 12u);  // down, move and up of each swap

  // Played back in a process whose generator stands elsewhere.
  srand48(99);
  // Comes before the app is built, so that what it sets is in place when the level starts.
  prepareReplay(r);
  AppDelegate app;
  ox::HeadlessOptions o;
  o.startSecond = r.seed;
  ox::Headless h(app, o);
  size_t next = 0;
  for (long f = 1; f <= replayFrames(r); ++f) {
    // Queues everything due by this frame before stepping it. It is a loop because several events
    // may share a frame, and it relies on the events standing in frame order.
    while (next < r.events.size() && r.events[next].frame <= f)
      h.view()->queue(r.events[next++].event);
    h.step(1);
  }
  EXPECT_EQ(board(), recorded);
}

TEST_F(ReplayTest, TheRecorderKeepsTheNewestAttempts) {
  const fs::path folder = dir / ReplayRecorder::kFolder;
  fs::create_directories(folder);
  for (int n = 1; n <= 25; ++n) {
    char name[64];
    // The number is padded to six digits so that names sort in the order of the attempts.
    std::snprintf(name, sizeof name, "attempt-%06d-1-1.txt", n);
    std::ofstream(folder / name) << "level 1-1\nseed 0\n";
  }
  ReplayRecorder::install(folder.string(), 480, 800);
  AppDelegate::launchChapter = 2;
  AppDelegate::launchLevel = 2;
  AppDelegate app;
  ox::Headless h(app);
  h.step(2);
  h.touchDown({5, 5});  // the attempt's first input writes it
  h.step(1);
  h.touchUp({5, 5});
  h.step(1);
  // Numbering goes on from the highest file found: 25 gives 26.
  EXPECT_EQ(ReplayRecorder::lastFile(), (folder / "attempt-000026-2-2.txt").string());
  int kept = 0;
  for (auto& e : fs::directory_iterator(folder)) {
    ++kept;
    // Compared as text: attempts 1 to 5 sort before this prefix and fail, while
    // attempt-000006-1-1.txt is longer and so sorts after it. The exact number kept is checked
    // below the loop.
    EXPECT_GT(e.path().filename().string(), "attempt-000006") << e.path();
  }
  EXPECT_EQ(kept, ReplayRecorder::kKeep);
}

TEST(ReplayFile, BadFilesSayWhere) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"seed 1\n1 down 1 1\n", "r.txt:1: a replay needs its 'level' line"},
      {"level 2-2\n", "r.txt:1: a replay needs its 'seed' line"},
      {"level two\nseed 1\n", "r.txt:1: 'level' needs CHAPTER-LEVEL"},
      {"level 2-2\nseed -4\n", "r.txt:2: 'seed' needs the clock's start"},
      {"level 2-2\nseed 1\nsize 9x9\n", "r.txt:3: 'size' needs WxH"},
      {"level 2-2\nseed 1\ngift 7 1 1\n", "r.txt:3: 'gift' needs KIND COUNT COLOUR"},
      {"level 2-2\nseed 1\nspeed 2\n", "r.txt:3: unknown line 'speed'"},
      {"level 2-2\nseed 1\n\n4 jump 1 1\n", "r.txt:4: unknown event 'jump'"},
      // Bounded by what an attempt records: an hour of frames, a window the game is played in.
      {"level 2-2\nseed 1\n99999999999999999999 down 1 1\n",
       "r.txt:3: frame 99999999999999999999 is past the hour an attempt records (216000 frames)"},
      {"level 2-2\nseed 1\n5 down 1 1\n5183000 up 1 1\n", "r.txt:4: frame 5183000 is past"},
      {"level 2-2\nseed 1\n216001 down 1 1\n", "r.txt:3: frame 216001 is past"},
      {"level 2-2\nseed 1\nsize 16384x16384\n",
       "r.txt:3: 'size' needs WxH in pixels from 16x16 to 4096x4096"},
      {"level 2-2\nseed 1\nsize 480x4097\n", "r.txt:3: 'size' needs WxH"},
      {"level 2-2\nseed 1\nboosters 2 2\n", "r.txt:3: 'boosters' needs three counts"},
      {"level 2-2\nseed 1\nboosters 2 -1 2\n", "r.txt:3: 'boosters' needs three counts"},
      {"level 2-2\nseed 1\ncoins 1e10\n", "r.txt:3: 'coins' needs a count 0 to 999999999"},
      {"level 2-2\nseed 1\ncoins 99999999999\n", "r.txt:3: 'coins' needs a count"},
  };
  for (const Case& c : cases) {
    ReplayFile r;
    std::string error;
    EXPECT_FALSE(parseReplay(c.text, "r.txt", r, error)) << c.text;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
  ReplayFile r;
  std::string error;
  // Everything here is just allowed: the note is skipped, and frame 216000 is the last one
  // accepted, where 216001 was refused above.
  ASSERT_TRUE(
      parseReplay("# a note\nlevel 3-7\nseed 12.5\nsize 768x1024\ngift 1 2 3\n5 key 6\n"
                  "216000 up 1 1\n",
                  "r.txt", r, error))
      << error;
  // The header's first line is cut off before comparing. Boosters and coins were not given, so
  // they are left out rather than written as zeros.
  EXPECT_EQ(replayHeader(r).substr(replayHeader(r).find('\n') + 1),
            "level 3-7\nseed 12.5\nsize 768x1024\ngift 1 2 3\n");
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(replayFrames(r), 216000 + 600);
  EXPECT_EQ(scriptLine(r.events[0]), "5 key 6");
  // What the player owned at the start, as the recorder writes it.
  ASSERT_TRUE(parseReplay("level 3-7\nseed 1\nboosters 0 5 1\ncoins 1200\n", "r.txt", r, error))
      << error;
  // The same r is parsed into again, yet size and gift show their defaults and not the earlier
  // 768x1024 and 1 2 3: parsing starts afresh.
  EXPECT_EQ(replayHeader(r).substr(replayHeader(r).find('\n') + 1),
            "level 3-7\nseed 1\nsize 480x800\ngift 0 0 0\nboosters 0 5 1\ncoins 1200\n");
}

// A replay plays on a copy of the player's store: what it wins, spends or switches stays in the
// copy, which goes when the replay ends; the player's store is the one opened afterwards.
TEST_F(ReplayTest, AReplayPlaysOnAScratchCopyOfTheStore) {
  const std::string player = (dir / "settings.sqlite").string();
  {
    ox::Settings::reopen(player);
    DataLevel::setUsrCoins(300);
    DataLevel::setMagicNum(1, 4);
    // Moves the settings off the player's file before ScratchProfile copies it.
    ox::Settings::reopen("");
  }
  std::string scratchFolder;
  {
    ScratchProfile scratch(player);
    scratchFolder = scratch.folder();
    // An empty name would let the check that the folder is gone pass without proving anything.
    ASSERT_FALSE(scratchFolder.empty());
    EXPECT_NE(ox::Settings::instance().path(), player);
    EXPECT_EQ(DataLevel::getUsrCoins(), 300) << "it starts from the player's progress";
    EXPECT_EQ(DataLevel::getMagicNum(1), 4);
    ReplayFile r;
    std::string error;
    ASSERT_TRUE(parseReplay("level 2-2\nseed 1\nboosters 1 0 3\ncoins 50\n", "r", r, error));
    prepareReplay(r);
    // The replay's counts overwrite the copied ones: booster 0 becomes 1 and the coins drop from
    // 300 to 50, in the scratch store only.
    EXPECT_EQ(DataLevel::getMagicNum(0), 1);
    EXPECT_EQ(DataLevel::getUsrCoins(), 50);
    // These statics are not part of the store, so the end of the scratch profile does not restore
    // them; the test does so by hand.
    const float prog = Flag::userprog;
    const float left = Flag::step_left;
    GameScene::GAME_CHARPTER = 1;
    GameScene::GAME_LEVEL = 32;
    Flag::userprog = 0.95f;
    Flag::step_left = 0;
    // Records a win of level 1-32 straight from the statics, with no board played. It stores 3
    // where an unplayed level has 4, as the last checks show.
    DataLevel::setDataForSuccess();
    EXPECT_EQ(DataLevel::getLevelData(1, 32, 4), 3);
    GameScene::GAME_CHARPTER = GameScene::GAME_LEVEL = 1;
    Flag::userprog = prog;
    Flag::step_left = left;
  }
  // Leaving the block destroyed the scratch profile, which deletes its folder and opens the
  // player's store again.
  EXPECT_FALSE(fs::exists(scratchFolder));
  EXPECT_EQ(ox::Settings::instance().path(), player);
  EXPECT_EQ(DataLevel::getUsrCoins(), 300);
  // This count was never set in the player's store, so it reads 2 as in a new one, not the
  // replay's 1.
  EXPECT_EQ(DataLevel::getMagicNum(0), 2);
  EXPECT_EQ(DataLevel::getMagicNum(1), 4);
  EXPECT_EQ(DataLevel::getLevelData(1, 32, 4), 4) << "the replay's win is not the player's";
  // The level after the won one is checked too, since a win could have changed it.
  EXPECT_EQ(DataLevel::getLevelData(1, 33, 4), 4);
}

namespace {

int attempts(const fs::path& folder) {
  int n = 0;
  std::error_code ec;
  // With an error code, a folder that does not exist yet gives no entries and a count of 0 instead
  // of an exception.
  for (auto& e : fs::directory_iterator(folder, ec))
    n += e.path().filename().string().rfind("attempt-", 0) == 0;
  return n;
}

}  // namespace

// A level left without a touch or a key (stepped past from the pause dialog) keeps no attempt and
// pushes none of the kept ones out; its first input writes it, header first.
TEST_F(ReplayTest, AnAttemptIsWrittenWithItsFirstInputOnly) {
  const fs::path folder = dir / ReplayRecorder::kFolder;
  ReplayRecorder::install(folder.string(), 480, 800);
  AppDelegate::launchChapter = 2;
  AppDelegate::launchLevel = 2;
  AppDelegate app;
  ox::Headless h(app);
  ASSERT_TRUE(h.stepUntil([] { return GameScene::STATE_OF_GAME == 1; }, 600));
  // Runs on for a second, so that an attempt written late, without input, would be seen.
  h.step(60);
  EXPECT_EQ(attempts(folder), 0) << "no input yet";

  h.touchDown({5, 5});
  h.step(1);
  h.touchUp({5, 5});
  h.step(1);
  ASSERT_EQ(attempts(folder), 1);
  std::string text, error;
  ASSERT_TRUE(ox::readWholeFile(ReplayRecorder::lastFile(), text));
  ReplayFile r;
  ASSERT_TRUE(parseReplay(text, "attempt", r, error)) << error;
  EXPECT_EQ(r.level, 2);
  // Just the press and the release: frames without input add no events.
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[0].event.kind, ox::InputEvent::Down);

  // Two more levels started and left untouched.
  for (int level : {3, 4}) {
    // The level is chosen before the scene is created; the chapter stays 2.
    GameScene::GAME_LEVEL = level;
    ox::Director::getInstance()->replaceScene(GameScene::createScene());
    ASSERT_TRUE(h.stepUntil([] { return GameScene::STATE_OF_GAME == 1; }, 600)) << level;
    h.step(30);
  }
  // Neither untouched level added a file.
  EXPECT_EQ(attempts(folder), 1);
}
