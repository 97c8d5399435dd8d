// orchardale-sim: fixture boards give the counters the game tests show, a fixed swap list gives
// the committed transcript, a lesson level takes only its lesson first, a third loss's offer is
// answered as asked, and bad arguments exit 2 with a message.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunProgram.h"

#include "engine/base/FileUtils.h"

namespace {

const std::string kFixtures = ORCH_FIXTURE_DIR;
const std::string kLevels = kFixtures + "/levels/turn";

using SimRun = testsupport::ProgramRun;

// Runs the simulator with the arguments (on the turn fixture levels unless they name a levels
// folder); stderr joins stdout when `withErrors`.
SimRun sim(const std::string& args, bool withErrors = false) {
  const std::string levels =
      args.find("--levels ") == std::string::npos ? "--levels " + kLevels + " " : "";
  std::string cmd = std::string(ORCH_BINARY_DIR) + "/orchardale-sim " + levels + args +
                    (withErrors ? " 2>&1" : " 2>/dev/null");
  return testsupport::runProgram(cmd);
}

std::vector<nlohmann::json> lines(const std::string& out) {
  return testsupport::jsonLines(out);
}

}  // namespace

TEST(SimFixtures, BoardsGiveTheCountersOfTheGameTests) {
  struct Case {
    const char* name;
    const char* args;
    bool accepted;
    int score, moves, red;
    int clearerAt;  // a cell that must hold a colour clearer afterwards, -1 for none
  } cases[] = {
      {"three purple", "--level 2-2 --board purple-three.txt --swap 65-74", true, 960, 19, 0, -1},
      {"three red", "--level 2-2 --board red-three.txt --swap 65-74", true, 240, 19, 3, -1},
      {"rejected swap", "--level 2-2 --board purple-three.txt --swap 40-41", false, 0, 20, 0, -1},
      {"across a wall", "--level 2-3 --board purple-three.txt --swap 40-41", false, 0, 20, 0, -1},
      {"not neighbours", "--level 2-2 --board purple-three.txt --swap 40-42", false, 0, 20, 0, -1},
      {"line of five", "--level 2-2 --board purple-five.txt --swap 67-76", true, 1600, 19, 0, 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string args = c.args;
    args.replace(args.find("--board ") + 8, 0, kFixtures + "/sim/");
    SimRun r = sim(args);
    ASSERT_EQ(r.status, 0);
    auto v = lines(r.out);
    ASSERT_EQ(v.size(), 1u);
    const auto& j = v[0];
    EXPECT_EQ(j["accepted"], c.accepted);
    EXPECT_EQ(j["num_usr_score"], c.score);
    EXPECT_EQ(j["num_usr_movetime"], c.moves);
    EXPECT_EQ(j["num_usr_candy0"], c.red);
    EXPECT_EQ(j["state"], c.accepted ? 1 : 0);
    ASSERT_EQ(j["board"].size(), 81u);
    if (c.clearerAt >= 0) {
      EXPECT_EQ(j["board"][c.clearerAt]["piece"]["spType"], 4);
    }
    if (!c.accepted) {
      EXPECT_EQ(j["board"][72]["piece"]["color"], 4) << "the board is as it was";
    }
  }
}

TEST(SimFixtures, EveryLineCarriesTheCountersAndTheCells) {
  SimRun r = sim("--level 2-1 --seed 5 --swap 40-41 --swap 0-1");
  ASSERT_EQ(r.status, 0);
  auto v = lines(r.out);
  ASSERT_EQ(v.size(), 2u);
  for (const char* key :
       {"swap", "accepted", "frames", "num_usr_score", "num_usr_movetime", "num_usr_brick",
        "num_usr_candy0", "num_usr_candy1", "num_usr_candy2", "num_usr_candy3", "num_usr_fruit0",
        "num_usr_fruit1", "num_usr_cream", "num_usr_king", "state", "board"})
    EXPECT_TRUE(v[0].contains(key)) << key;
  EXPECT_EQ(v[1]["swap"], "0-1");
  const auto& cell = v[0]["board"][40];
  for (const char* key : {"exists", "hasWhat", "piece", "barrier", "bottom"})
    EXPECT_TRUE(cell.contains(key)) << key;
}

// A fixed swap list on the open level: the whole output is committed and must not change.
TEST(SimTranscript, MatchesTheCommittedOutput) {
  const std::string swaps =
      "--swap 40-41 --swap 40-31 --swap 12-13 --swap 70-61 --swap 44-43 --swap 20-29 "
      "--swap 76-77 --swap 3-12 --swap 58-59 --swap 33-34";
  SimRun r = sim("--level 2-1 --seed 11 " + swaps);
  ASSERT_EQ(r.status, 0);
  const std::string path = kFixtures + "/sim/transcript-2-1.jsonl";
  if (std::getenv("ORCH_UPDATE_FIXTURES")) {
    std::ofstream(path) << r.out;
    GTEST_SKIP() << "wrote " << path;
  }
  std::string expected;
  ASSERT_TRUE(ox::readWholeFile(path, expected)) << path;
  auto got = lines(r.out), want = lines(expected);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

// On a lesson level only the lesson's swap gets through first; then play is as usual.
TEST(SimGuide, TheFirstSwapOfALessonLevelIsTheLesson) {
  SimRun r = sim("--level 1-1 --swap 40-41 --swap 41-50 --swap 40-41");
  ASSERT_EQ(r.status, 0);
  auto v = lines(r.out);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0]["accepted"], false) << "not the lesson";
  EXPECT_EQ(v[0]["num_usr_movetime"], 15);
  EXPECT_EQ(v[1]["accepted"], true) << "the upper piece swiped down";
  EXPECT_EQ(v[1]["num_usr_movetime"], 14);
  EXPECT_EQ(v[2]["accepted"], true) << "the guide has gone";
}

// A one-move level lost by its only swap, after two losses before it: the offer, its answer, and
// play going on (or not) with the next swap.
TEST(SimPrompts, TheThirdLossOffersToGoOnAndTheAnswerDecides) {
  const std::string level = "--level 2-1 --levels " + kFixtures + "/levels/prompts --board " +
                            kFixtures + "/sim/purple-three.txt --swap 65-74 --swap 47-56 ";
  const struct {
    const char* args;
    const char* prompt;  // "" for none
    const char* answer;
    bool goesOn;
    int left, coins;
  } cases[] = {
      {"--fails 2 --video --answer coins --coins 300", "video", "coins", true, 5, 0},
      {"--fails 2 --video --answer coins --coins 299", "video", "coins", false, 0, 299},
      {"--fails 2 --video --answer video --coins 40", "video", "video", true, 5, 40},
      {"--fails 2 --video --answer close", "video", "close", false, 0, 0},
      {"--fails 2 --answer rate", "rate", "rate", true, 5, 0},
      {"--fails 2 --answer video", "rate", "close", false, 0, 0},
      {"--fails 1 --video --answer video", "", "", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    SimRun r = sim(level + c.args);
    ASSERT_EQ(r.status, 0);
    auto v = lines(r.out);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]["accepted"], true);
    EXPECT_EQ(v[0].value("prompt", ""), c.prompt);
    EXPECT_EQ(v[0].value("answer", ""), c.answer);
    if (*c.prompt) {
      EXPECT_EQ(v[0]["coins"], c.coins);
    }
    EXPECT_EQ(v[0]["state"], c.goesOn ? 1 : 2);
    EXPECT_EQ(v[0]["num_usr_movetime"], c.left);
    EXPECT_EQ(v[0]["dialog"], c.goesOn ? "none" : "fail");
    EXPECT_EQ(v[1]["accepted"], c.goesOn) << "the next swap";
    EXPECT_FALSE(v[1].contains("prompt")) << "one offer a level";
  }
}

TEST(SimArguments, BadArgumentsExitWithAMessage) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--level 2-1 --swap 40", "--swap"},
      {"--level 2-1 --swap 40-81", "--swap"},
      {"--level 2-1 --swap a-b", "--swap"},
      {"--level 2 --swap 40-41", "--level"},
      {"--level 0-1 --swap 40-41", "--level"},
      {"--swap 40-41", "--level"},
      {"--level 9-9 --swap 40-41",
       "level 9-9 could not be opened: data9/data9.txt:1: the level file is missing"},
      {"--levels " ORCH_FIXTURE_DIR "/levels/board --level 9-4",
       "could not be opened: no fill offers a move"},
      {"--levels " ORCH_FIXTURE_DIR "/levels/broken --level 1-9",
       "could not be opened: " ORCH_FIXTURE_DIR "/levels/broken/data1/data9.txt:"},
      {"--level 2-1 --board /nonexistent/board.txt", "cannot be read"},
      {"--level 2-1 --board /dev/zero", "/dev/zero: is a device, not a file"},
      {"--level 2-1 --board " ORCH_FIXTURE_DIR "/sim", "is a folder"},
      {"--level 2-1 --board " ORCH_FIXTURE_DIR "/sim/broken-board.txt", "broken-board.txt:1:"},
      {"--level 2-1 --seed x", "--seed: expected a whole number from 0 to 2147483647, got 'x'"},
      {"--level 2-1 --seed -1", "--seed: expected a whole number from 0"},
      {"--level 2-1 --seed 2147483648", "--seed: expected a whole number from 0"},
      {"--level 2-1 --answer maybe --swap 40-41", "--answer"},
      {"--level 2-1 --gift 4:1:0 --swap 40-41", "--gift"},
      {"--level 2-1 --gift 1:1 --swap 40-41", "--gift"},
      {"--level 2-1 --fails -1 --swap 40-41", "--fails"},
      {"--level 2-1 --random 2 --swap 40-41", "--random"},
      {"--level 2-1 --random 0", "--random"},
      {"--level 9-9 --random 1", "could not be opened"},
      {"--level 2-1 --random 1 --player lazy", "--player"},
      {"--generated 0", "--generated"},
      {"--generated 1 --jobs 0", "--jobs"},
      {"--generated 1 --level 2-1", "--generated draws and plays levels of its own"},
      {"--generated 1 --swap 40-41", "--generated draws and plays levels of its own"},
      {"--generated 1 --out /dev/null/x", "--out: /dev/null/x cannot be made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    SimRun r = sim(c.args, true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

TEST(SimRandom, GamesPlayToTheirEndsAndSumUp) {
  // Level 2-1 is never won (it asks for creams it does not have): every game ends lost, in 50
  // moves at most, and each turn has settled by the rules.
  SimRun r = sim("--level 2-1 --seed 4 --random 3");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<nlohmann::json> out = lines(r.out);
  ASSERT_EQ(out.size(), 1u);
  const nlohmann::json& j = out[0];
  EXPECT_EQ(j["level"], "2-1");
  EXPECT_EQ(j["games"], 3);
  EXPECT_EQ(j["lost"], 3);
  EXPECT_EQ(j["won"], 0);
  EXPECT_EQ(j["unfinished"], 0);
  EXPECT_EQ(j["stalled"], 0);
  EXPECT_EQ(j["broken"], 0);
  EXPECT_EQ(j["accepted"], 150) << "every swap offered is a move, 50 a game";
  EXPECT_GT(j["longest_turn"].get<int>(), 0);
  // The same seeds play the same games.
  EXPECT_EQ(sim("--level 2-1 --seed 4 --random 3").out, r.out);
}

// A swap list whose turn does not settle in time says so on stderr and ends with status 1; play
// goes on with the next swap. --settle-frames makes any turn longer than it count as one.
TEST(SimArguments, ARunWithATurnThatDidNotSettleEndsWithStatusOne) {
  struct Case {
    const char* settle;
    int status;
    const char* says;
  } cases[] = {
      {"", 0, ""},
      {"--settle-frames 7200", 0, ""},
      {"--settle-frames 5", 1, "swap 50-41: the turn took "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settle);
    SimRun r = sim(std::string("--level 1-1 --swap 50-41 --swap 40-41 ") + c.settle, true);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"swap\":\"40-41\""), std::string::npos) << "the next swap is played";
    if (!*c.says) {
      EXPECT_EQ(r.out.find("settle"), std::string::npos) << r.out;
    }
  }
  for (const char* bad : {"--settle-frames 0", "--settle-frames 7201", "--settle-frames x"}) {
    SimRun r = sim(std::string("--level 1-1 --swap 50-41 ") + bad, true);
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.out.find("--settle-frames"), std::string::npos) << r.out;
  }
}
