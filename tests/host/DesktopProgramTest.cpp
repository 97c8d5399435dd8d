// The orchardale program headless: bad options, inputs and levels end with a message and a
// non-zero status; a run that does its job ends with 0, and a scripted run ends on the committed
// report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/FileUtils.h"
#include "tests/support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ProgramRun;  // stdout and stderr together

// Runs the program with a data folder of its own.
ProgramRun orchardale(const std::string& args) {
  static const std::string data =
      (fs::temp_directory_path() / ("orch-program-" + std::to_string(getpid()))).string();
  std::string cmd =
      std::string(ORCH_BINARY_DIR) + "/orchardale --data-dir " + data + " " + args + " 2>&1";
  return testsupport::runProgram(cmd);
}

const std::string kLevels = std::string(ORCH_FIXTURE_DIR) + "/levels";

}  // namespace

TEST(DesktopProgram, HeadlessRunsThatCannotDoTheirJobSayWhyAndFail) {
  const fs::path empty = fs::temp_directory_path() / ("orch-no-assets-" + std::to_string(getpid()));
  fs::create_directories(empty);
  const std::string overflow = (empty / "overflow.txt").string();
  std::ofstream(overflow) << "1 down 10 10\n99999999999999999999 up 10 10\n";
  struct Case {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"--headless --frames 5", 0, ""},
      {"--headless --frames abc", 2,
       "--frames: expected a whole number from 0 to 5184000, got 'abc'"},
      {"--headless --frames 2147483648", 2, "--frames: expected a whole number from 0 to 5184000"},
      {"--headless --frames 5 --seed -1", 2,
       "--seed: expected a whole number from 0 to 2147483647"},
      {"--headless --frames 5 --seed 99999999999", 2, "--seed: expected a whole number"},
      {"--frames 5 --report", 2, "--report needs --headless"},
      {"--headless --frames 5 --draw-threads 17", 2, "--draw-threads: Value 17 not in range"},
      {"--headless --frames 5 --script /dev/zero", 2, "/dev/zero: is a device, not a file"},
      {"--headless --frames 5 --script " + kLevels, 2, kLevels + ": is a folder, not a file"},
      {"--headless --frames 5 --script /nonexistent/script.txt", 2, "cannot be read"},
      {"--headless --frames 5 --script " + overflow, 2,
       overflow + ":2: frame 99999999999999999999 is past the last frame a run can have (5184000"},
      {"--headless --frames 5 --size 4097x800", 2, "--size: expected WxH in pixels from 16x16"},
      {"--headless --frames 5 --levels " + kLevels + "/board --level 9-98", 1,
       "level 9-98 is not played: data9/data98.txt:1: the level file is missing"},
      {"--headless --frames 5 --levels " + kLevels + "/broken --level 1-9", 1,
       "level 1-9 is not played: " + kLevels + "/broken/data1/data9.txt:"},
      {"--headless --frames 5 --levels " + kLevels + "/board --level 9-4", 1,
       "level 9-4 is not played: no fill offers a move"},
      {"--headless --frames 5 --assets " + empty.string(), 1,
       "the assets folder " + empty.string() + " lacks 23 of the files the game starts with"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProgramRun r = orchardale(c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  fs::remove_all(empty);
}

TEST(DesktopProgram, AScriptedRunEndsOnTheCommittedReport) {
  // Level 1-1 of the turn fixtures: its lesson swap made by touches, then the board settles; the
  // run's report (the level's counters and board) is compared with the committed one, which
  // ORCH_UPDATE_FIXTURES=1 writes from the program instead.
  const std::string dir = std::string(ORCH_FIXTURE_DIR) + "/program";
  const fs::path data =
      fs::temp_directory_path() / ("orch-program-script-" + std::to_string(getpid()));
  fs::remove_all(data);
  const std::string cmd = std::string(ORCH_BINARY_DIR) + "/orchardale --data-dir " + data.string() +
                          " --headless --frames 600 --seed 7 --levels " + ORCH_FIXTURE_DIR +
                          "/levels/turn --level 1-1 --script " + dir +
                          "/lesson-1-1.script --report 2>/dev/null";
  const testsupport::ProgramRun r = testsupport::runProgram(cmd);
  fs::remove_all(data);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string got =
      "# What `orchardale --headless --script lesson-1-1.script --report` ends on (DesktopProgram "
      "test; ORCH_UPDATE_FIXTURES=1 writes it).\n" +
      r.out;
  const std::string path = dir + "/lesson-1-1.report";
  if (std::getenv("ORCH_UPDATE_FIXTURES")) {
    std::ofstream(path) << got;
    GTEST_SKIP() << "wrote " << path;
  }
  std::string want;
  ASSERT_TRUE(ox::readWholeFile(path, want)) << path;
  EXPECT_EQ(got, want) << path;
  EXPECT_NE(r.out.find("moves 14\n"), std::string::npos) << "the swap was made";
}

// A replay played headless (as in a window) keeps nothing: the data folder's store is the same
// file after it, and a data folder without one still has none.
TEST(DesktopProgram, AReplayLeavesThePlayersStoreAsItWas) {
  const fs::path root =
      fs::temp_directory_path() / ("orch-replay-store-" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path replay = root / "attempt.txt";
  fs::create_directories(root);
  // Level 2-2 of the turn fixtures from the start, with what the attempt began with.
  std::ofstream(replay) << "level 2-2\nseed 5000\nboosters 0 0 0\ncoins 7\n1 down 100 100\n"
                           "2 up 100 100\n";
  for (const bool hadStore : {true, false}) {
    SCOPED_TRACE(hadStore ? "a store with progress" : "no store yet");
    const fs::path data = root / (hadStore ? "player" : "fresh");
    fs::create_directories(data);
    std::string before;
    if (hadStore) {
      ProgramRun won = testsupport::runProgram(
          std::string(ORCH_BINARY_DIR) + "/orchardale --data-dir " + data.string() + " --levels " +
          kLevels + "/turn --level 2-2 --headless --frames 200 2>&1");
      ASSERT_EQ(won.status, 0) << won.out;
      ASSERT_TRUE(ox::readWholeFile((data / "settings.sqlite").string(), before));
    }
    ProgramRun r = testsupport::runProgram(
        std::string(ORCH_BINARY_DIR) + "/orchardale --data-dir " + data.string() + " --levels " +
        kLevels + "/turn --headless --frames 200 --replay " + replay.string() + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    std::string after;
    EXPECT_EQ(ox::readWholeFile((data / "settings.sqlite").string(), after), hadStore);
    EXPECT_TRUE(after == before) << "the store changed";
    EXPECT_FALSE(fs::exists(data / "settings.sqlite-journal"));
  }
  fs::remove_all(root);
}
