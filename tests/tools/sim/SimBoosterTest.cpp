// orchardale-sim with boosters: each booster through its button and a tap, the refusals, the
// store set from the command line, swaps and boosters in the order given, and the move bonus on
// the line of a winning swap.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunProgram.h"

namespace {

const std::string kFixtures = ORCH_FIXTURE_DIR;
// Chapter 2: 1 blockers (a coil piece on 0) and no new pieces from the top row, 3 the same
// without blockers; chapter 1 level 9: ten moves, the score goal of the first chapter's levels.
const std::string kLevels = kFixtures + "/levels/boosters";
const std::string kQuiet = kFixtures + "/sim/purple-three.txt";

using SimRun = testsupport::ProgramRun;

SimRun sim(const std::string& args, bool withErrors = false, const std::string& levels = kLevels) {
  std::string cmd = std::string(ORCH_BINARY_DIR) + "/orchardale-sim --levels " + levels + " " +
                    args + (withErrors ? " 2>&1" : " 2>/dev/null");
  return testsupport::runProgram(cmd);
}

std::vector<nlohmann::json> lines(const std::string& out) {
  return testsupport::jsonLines(out);
}

int pieces(const nlohmann::json& line) {
  int n = 0;
  for (const auto& c : line["board"]) n += !c["piece"].is_null();
  return n;
}

}  // namespace

TEST(SimBoosters, EachBoosterIsUsedOrRefusedAsInTheGame) {
  struct Case {
    const char* name;
    const char* args;
    bool accepted;
    std::vector<int> magic;
    int maxPieces;  // nothing spawns: what a booster takes off stays off
  } cases[] = {
      {"hammer", "--level 2-3 --use hammer:40", true, {1, 2, 2}, 80},
      {"bomb: the row and the column", "--level 2-3 --use bomb:40", true, {2, 1, 2}, 81 - 17},
      {"same colour: every red",
       "--level 2-3 --boosters 0,0,1 --use same:40",
       true,
       {0, 0, 0},
       81 - 21},
      {"none left", "--level 2-3 --boosters 0,2,2 --use hammer:40", false, {0, 2, 2}, 81},
      {"same colour on a coil piece", "--level 2-1 --use same:0", false, {2, 2, 2}, 81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimRun r = sim(std::string(c.args) + " --board " + kQuiet);
    ASSERT_EQ(r.status, 0) << r.out;
    auto v = lines(r.out);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0].contains("use"));
    EXPECT_FALSE(v[0].contains("swap"));
    EXPECT_EQ(v[0]["accepted"], c.accepted);
    EXPECT_EQ(v[0]["magic"], c.magic);
    EXPECT_EQ(v[0]["num_usr_movetime"], 20) << "a booster costs no move";
    EXPECT_LE(pieces(v[0]), c.maxPieces);
    EXPECT_EQ(v[0]["num_usr_score"].get<int>() > 0, c.accepted);
  }
}

TEST(SimBoosters, SwapsAndBoostersPlayInTheOrderGivenWithTheStoreAskedFor) {
  SimRun r = sim("--level 2-3 --board " + kQuiet +
                 " --coins 750 --use hammer:40 --swap 65-74 --use=bomb:10 --swap=0-1");
  ASSERT_EQ(r.status, 0) << r.out;
  auto v = lines(r.out);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0]["use"], "hammer:40");
  EXPECT_EQ(v[1]["swap"], "65-74");
  EXPECT_EQ(v[2]["use"], "bomb:10");
  EXPECT_EQ(v[3]["swap"], "0-1");
  EXPECT_EQ(v[3]["magic"], (std::vector<int>{1, 1, 2}));
  for (const auto& l : v) EXPECT_EQ(l["coins"], 750);
  // The store is the run's own: a second run starts from a new player's boosters.
  auto again = lines(sim("--level 2-3 --board " + kQuiet + " --swap 65-74").out);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]["magic"], (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(again[0]["coins"], 0);
}

TEST(SimBoosters, AWinningSwapWithMovesLeftShowsTheScoreAfterTheMoveBonus) {
  // A line of five purple meets the first chapter's score goal of 1000 with 9 moves left.
  SimRun r = sim("--level 1-9 --board " + kFixtures + "/sim/purple-five.txt --swap 67-76");
  ASSERT_EQ(r.status, 0) << r.out;
  auto v = lines(r.out);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0]["accepted"], true);
  EXPECT_EQ(v[0]["state"], 3);
  EXPECT_EQ(v[0]["dialog"], "success");
  EXPECT_EQ(v[0]["num_usr_movetime"], 0) << "every move left went into the bonus";
  EXPECT_GT(v[0]["num_usr_score"].get<int>(), 5000) << "nine specials fired";
  int specials = 0;
  for (const auto& c : v[0]["board"])
    if (!c["piece"].is_null()) {
      const int k = c["piece"]["spType"];
      specials += k >= 1 && k <= 4;
    }
  EXPECT_EQ(specials, 0) << "the bonus fires every special";
}

// Runs with boosters that once never settled:
// - every piece of one colour turned into a colour clearer before the level, then boosters and
//   swaps. Two clearers side by side are one colour to a line, so groups of clearers form; such a
//   group once left a colourless bomb in a clearer's cell that grew into the same group again for
//   ever, and the move bonus once fired a clearer on a board without a plain piece left, which
//   took the other clearers for its targets and held them on the board;
// - a bomb on a corner cell breaks a creature on the top cell beside it down to the small one,
//   whose cell no new piece can enter: the fall check waited for that cell to be refilled;
// - a turn ended while a booster's hits were still to come, and swaps came back before them:
//   a swap then slid back over a piece that had started to fall and left its cell taken;
// - the last booster wins the level; a piece the move bonus turned into a bomb fell while it
//   grew and stayed small, and the bonus, which fires once every special has grown, waited.
TEST(SimBoosters, BoosterRunsThatOnceNeverSettledSettle) {
  const struct {
    std::string levels;
    const char* args;
    bool lastAccepted = true;  // the last swap makes a line
  } cases[] = {
      {ORCH_LEVEL_DIR,
       "--level 3-13 --seed 1678 --gift 3:81:3 --swap 0-2 --swap 38-47 --use same:44 "
       "--use hammer:26 --swap 66-75"},
      {kFixtures + "/levels/board",
       "--level 9-8 --seed 1598 --gift 3:81:0 --swap 0-2 --swap 67-68 --use bomb:79 --swap 45-54"},
      {kFixtures + "/levels/soak",
       "--level 2-8 --seed 3997 --swap 67-76 --swap 15-24 --use bomb:0"},
      {kFixtures + "/levels/soak",
       "--level 2-10 --seed 105340 --swap 64-73 --swap 21-20 --use bomb:60 --swap 61-52 --swap 4-5 "
       "--swap 11-12 --use bomb:9 --swap 16-17 --use same:78"},
      {kFixtures + "/levels/settle",
       "--level 2-2 --seed 201776 --swap 31-22 --use same:12 --swap 4-3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string cmd = std::string(ORCH_BINARY_DIR) + "/orchardale-sim --levels " + c.levels +
                            " --boosters 2,2,2 " + c.args;
    SimRun told = testsupport::runProgram(cmd + " 2>&1 >/dev/null");
    EXPECT_EQ(told.out.find("did not settle"), std::string::npos) << told.out;
    SimRun r = testsupport::runProgram(cmd + " 2>/dev/null");
    EXPECT_EQ(r.status, 0);
    auto v = lines(r.out);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back()["accepted"], c.lastAccepted);
  }
}

TEST(SimBoosters, BadBoosterArgumentsExitWithAMessage) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--level 2-3 --use hammer", "--use"},
      {"--level 2-3 --use axe:40", "--use"},
      {"--level 2-3 --use bomb:81", "--use"},
      {"--level 2-3 --boosters 1,2", "--boosters"},
      {"--level 2-3 --boosters 1,x,2", "--boosters"},
      {"--level 2-3 --coins -5", "--coins"},
      {"--level 2-3 --swap 40-41 50-51", "one value each"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    SimRun r = sim(c.args, true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

// A booster aimed at a cell the level does not use is refused at once, whatever the booster:
// nothing is tapped there (the booster panel may be drawn over it), nothing is spent, no frame
// runs, and the next swap plays as if it had not been asked.
TEST(SimBoosters, ABoosterOnAHiddenCellIsRefusedAtOnce) {
  // Level 9-5 of the board fixtures hides cells 7, 8, 16, 17, ... and the bottom rows 63-80.
  const std::string board = kFixtures + "/levels/board";
  const std::string level = "--level 9-5 --seed 40004 --boosters 99,99,99 --swap 21-30 ";
  SimRun plain = sim(level + "--swap 13-22", false, board);
  ASSERT_EQ(plain.status, 0) << plain.out;
  const auto want = lines(plain.out);
  ASSERT_EQ(want.size(), 2u);
  for (const char* use : {"hammer:75", "bomb:75", "same:75", "bomb:7", "hammer:80"}) {
    SCOPED_TRACE(use);
    SimRun r = sim(level + "--use " + use + " --swap 13-22", false, board);
    ASSERT_EQ(r.status, 0) << r.out;
    const auto v = lines(r.out);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1]["use"], use);
    EXPECT_FALSE(v[1]["accepted"]);
    EXPECT_EQ(v[1]["frames"], 0);
    EXPECT_EQ(v[1]["magic"], nlohmann::json({99, 99, 99}));
    EXPECT_EQ(v[1]["board"], v[0]["board"]);
    EXPECT_EQ(v[2], want[1]) << "the next swap plays as without the booster";
  }
}
