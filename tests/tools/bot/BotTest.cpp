// The bot: the swaps it reads off a board are exactly those the game accepts, its greedy weighing
// prefers what makes specials, one game on every level file plays to its end, a few seeded games
// repeat the committed transcripts turn by turn, and the program's summary is the same for a seed
// whatever the number of workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunProgram.h"

#include "engine/base/FileUtils.h"
#include "game/turn/BoardSetup.h"
#include "game/turn/PlayDriver.h"
#include "tests/game/GameTestSupport.h"
#include "tools/bot/BoardView.h"
#include "tools/bot/BotGame.h"

namespace {

const std::string kFixtures = ORCH_FIXTURE_DIR;

std::unique_ptr<PlayDriver> boot(const std::string& levels, int chapter, int level, long seed,
                                 const BoardLayout* board = nullptr) {
  const auto o = PlayDriver::Options::forLevel(chapter, level, levels, seed)
                     .withAssets(ORCH_ASSET_DIR)
                     .withBoard(board)
                     .withoutGoalDialog();
  auto d = std::make_unique<PlayDriver>(o);
  if (d->started()) d->runUntilSettled();
  return d;
}

using BotRun = testsupport::ProgramRun;

BotRun runBot(const std::string& args, bool withErrors = false) {
  std::string cmd = std::string(ORCH_BINARY_DIR) + "/orchardale-bot --quiet " + args +
                    (withErrors ? " 2>&1" : " 2>/dev/null");
  return testsupport::runProgram(cmd);
}

class BotTest : public StoreTest {};

}  // namespace

// Every neighbouring pair is tried on a fresh copy of the same seeded board: the game accepts
// exactly the swaps the bot lists (in either direction), on boards with walls, blockers of every
// kind, specials side by side, and locks.
TEST_F(BotTest, ListsExactlyTheSwapsTheGameAccepts) {
  const struct {
    const char* name;
    std::string levels;
    int chapter, level;
    long seed;
    const char* board;  // a first fill under tests/fixtures, or null for the seeded one
  } boards[] = {
      {"walls", kFixtures + "/levels/turn", 2, 3, 3, "bot/wall-board.txt"},
      {"every blocker", kFixtures + "/levels/blockers", 2, 1, 5, nullptr},
      {"specials side by side", kFixtures + "/levels/turn", 2, 2, 1, "bot/specials-board.txt"},
      {"a chapter 2 fill", ORCH_LEVEL_DIR, 2, 25, 2, nullptr},
  };
  for (const auto& b : boards) {
    SCOPED_TRACE(b.name);
    BoardLayout layout;
    if (b.board) {
      std::string error;
      ASSERT_TRUE(BoardSetup::parse(fixture(b.board), b.board, layout, error)) << error;
    }
    const BoardLayout* first = b.board ? &layout : nullptr;
    std::set<std::pair<int, int>> listed;
    {
      auto game = boot(b.levels, b.chapter, b.level, b.seed, first);
      ASSERT_TRUE(game->started()) << game->error();
      for (const bot::SwapMove& m : bot::BoardView::capture().acceptedSwaps())
        listed.insert({std::min(m.from, m.to), std::max(m.from, m.to)});
    }
    EXPECT_FALSE(listed.empty());
    for (int k = 0; k < 81; ++k)
      for (int n : {k + 1, k + 9}) {
        if (n > 80 || (n == k + 1 && k % 9 == 8)) continue;
        auto game = boot(b.levels, b.chapter, b.level, b.seed, first);
        const bool accepted = game->swap(k, n).accepted;
        EXPECT_EQ(accepted, listed.count({k, n}) > 0) << "swap " << k << "-" << n;
      }
  }
}

// A board with one line of five and some plain lines of three: greedy weighs the colour clearer
// above every other swap.
TEST_F(BotTest, GreedyWeighsTheLineOfFiveHighest) {
  std::string text, error;
  ASSERT_TRUE(ox::readWholeFile(kFixtures + "/sim/purple-five.txt", text));
  BoardLayout layout;
  ASSERT_TRUE(BoardSetup::parse(text, "purple-five.txt", layout, error)) << error;
  auto game = boot(kFixtures + "/levels/turn", 2, 2, 1, &layout);
  ASSERT_TRUE(game->started()) << game->error();
  std::vector<bot::SwapMove> swaps = bot::BoardView::capture().acceptedSwaps();
  ASSERT_FALSE(swaps.empty());
  auto best = std::max_element(swaps.begin(), swaps.end(),
                               [](auto& a, auto& b) { return a.value < b.value; });
  EXPECT_EQ(best->from, 67);
  EXPECT_EQ(best->to, 76);
}

// One greedy game on every level file: it starts, every turn settles, the game refuses none of
// the bot's swaps, and a win has one to three stars. New level files are covered as they come.
class BotSmoke : public StoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(BotSmoke, OneGamePerLevelPlaysToItsEnd) {
  const int chapter = GetParam();
  const std::filesystem::path dir =
      std::filesystem::path(ORCH_LEVEL_DIR) / ("data" + std::to_string(chapter));
  int played = 0;
  for (int level = 1; level <= 48; ++level) {
    if (!std::filesystem::exists(dir / ("data" + std::to_string(level) + ".txt"))) continue;
    SCOPED_TRACE(std::to_string(chapter) + "-" + std::to_string(level));
    bot::GameSpec target{chapter, level, ORCH_LEVEL_DIR, ORCH_ASSET_DIR};
    bot::GameResult g = bot::playGame(target, 1, bot::Policy::Greedy);
    ASSERT_TRUE(g.started) << g.error;
    EXPECT_EQ(g.stalled, 0);
    EXPECT_EQ(g.refused, 0);
    EXPECT_GT(g.moves, 0);
    if (g.won) {
      EXPECT_GE(g.stars, 1);
      EXPECT_LE(g.stars, 3);
    }
    ++played;
  }
  if (played == 0) GTEST_SKIP() << "no level files in " << dir;
}
INSTANTIATE_TEST_SUITE_P(Chapters, BotSmoke, ::testing::Values(1, 2, 3, 4));

// Seeded games that once stuck for good, each now played to its end:
// - a special made by the last move fell again while it was still growing, stayed new for good,
//   and the move bonus waited for it to fire for ever;
// - a cell held for a straight fall stayed held after a creature stepped onto the cell above it,
//   so nothing could fill it;
// - in the middle of a turn a creature's half landed on a piece just above two emptied cells: the
//   lower one stayed held for the fall of the covered piece, which could never come, and the one
//   between, at the board's edge beside a creature, could be filled by no slide;
// - a piece whose lock a line broke stayed marked as in that line, so swapped into a new line it
//   found none; the game offered that swap as a possible move, never reshuffled, and refused it
//   every time;
// - a column clearer grown while a line hit it stayed marked as in that line, so swapped into a
//   line of its colour it found none: the only swap the game offered was refused for good.
TEST_F(BotTest, GamesThatOnceStuckPlayToTheirEnd) {
  const struct {
    int chapter, level;
    long seed;
    bot::Policy policy;
    const char* why;
    std::string levels = ORCH_LEVEL_DIR;
  } games[] = {
      {3, 7, 100063, bot::Policy::Greedy, "special still growing in the bonus"},
      {1, 24, 100095, bot::Policy::Greedy, "special still growing in the bonus"},
      {4, 2, 100089, bot::Policy::Greedy, "special still growing in the bonus"},
      {2, 43, 100043, bot::Policy::Greedy, "special still growing in the bonus"},
      {3, 23, 100047, bot::Policy::Greedy, "cell under a creature held for a straight fall"},
      {3, 35, 100087, bot::Policy::Greedy, "cell under a creature held for a straight fall"},
      {3, 44, 100053, bot::Policy::Greedy, "held for the fall of a piece a creature covered"},
      {2, 10, 100038, bot::Policy::Random, "piece freed from its lock left out of lines"},
      {2, 15, 800002, bot::Policy::Random, "special hit while growing left out of lines",
       kFixtures + "/levels/blockers"},
  };
  for (const auto& c : games) {
    SCOPED_TRACE(std::to_string(c.chapter) + "-" + std::to_string(c.level) + " seed " +
                 std::to_string(c.seed) + ": " + c.why);
    bot::GameSpec target{c.chapter, c.level, c.levels, ORCH_ASSET_DIR};
    bot::GameResult g = bot::playGame(target, c.seed, c.policy);
    ASSERT_TRUE(g.started) << g.error;
    EXPECT_EQ(g.stalled, 0);
    if (c.policy == bot::Policy::Random) {
      EXPECT_EQ(g.refused, 0) << "a swap the game offered was refused";
    }
  }
}

// Seeded games on levels that keep their files, and on fixture levels with walls and a portal:
// every turn's swap and board hash is committed; a change to the turn engine that changes play
// shows here.
TEST_F(BotTest, TranscriptsMatchTheCommittedTurns) {
  const struct {
    std::string levels;
    int chapter, level;
    long seed;
    bot::Policy policy;
  } games[] = {
      {ORCH_LEVEL_DIR, 1, 3, 4, bot::Policy::Random},
      {ORCH_LEVEL_DIR, 1, 5, 8, bot::Policy::Greedy},
      {kFixtures + "/levels/turn", 2, 5, 2, bot::Policy::Greedy},
      {kFixtures + "/levels/turn", 2, 6, 6, bot::Policy::Random},
  };
  std::string got =
      "# Bot transcripts: every turn of a few seeded games (swap, accepted, board "
      "hash), written by the bot tests with ORCH_UPDATE_FIXTURES=1.\n";
  for (const auto& g : games) {
    bot::GameSpec target{g.chapter, g.level, g.levels, ORCH_ASSET_DIR};
    bot::GameResult r = bot::playGame(target, g.seed, g.policy, true);
    ASSERT_TRUE(r.started) << r.error;
    std::ostringstream head;
    head << "game " << g.chapter << "-" << g.level << " "
         << (g.levels == ORCH_LEVEL_DIR ? "levels" : "fixtures") << " seed " << g.seed << " "
         << bot::policyName(g.policy) << " won " << r.won << " score " << r.score << "\n";
    got += head.str();
    for (const bot::TurnRecord& t : r.turns) {
      char line[64];
      std::snprintf(line, sizeof line, "%d-%d %d %016" PRIx64 "\n", t.from, t.to, int(t.accepted),
                    t.hash);
      got += line;
    }
  }
  const std::string path = kFixtures + "/bot/transcripts.txt";
  if (std::getenv("ORCH_UPDATE_FIXTURES")) {
    std::ofstream(path) << got;
    GTEST_SKIP() << "wrote " << path;
  }
  std::string want;
  ASSERT_TRUE(ox::readWholeFile(path, want)) << path;
  std::istringstream a(got), b(want);
  int n = 0;
  for (std::string la, lb; std::getline(b, lb);) {
    ++n;
    if (!std::getline(a, la)) la = "(nothing)";
    EXPECT_EQ(la, lb) << "line " << n;
  }
  std::string rest;
  EXPECT_FALSE(std::getline(a, rest)) << "more turns than committed: " << rest;
}

// The summary of a seed is the same in one process and spread over workers, and adds up.
TEST(BotProgram, SummaryOfASeedIsStableWhateverTheWorkers) {
  const std::string args = "--level 1-4 --runs 6 --seed 7";
  BotRun one = runBot(args + " --jobs 1");
  BotRun three = runBot(args + " --jobs 3");
  ASSERT_EQ(one.status, 0);
  ASSERT_EQ(three.status, 0);
  EXPECT_EQ(one.out, three.out);
  const auto j = nlohmann::json::parse(one.out);
  EXPECT_EQ(j["runs"], 6);
  EXPECT_EQ(j["policy"], "greedy");
  EXPECT_EQ(j["stalled_turns"], 0);
  EXPECT_EQ(j["stalled_seeds"], nlohmann::json::array());
  const int wins = j["wins"];
  EXPECT_EQ(int(j["stars"]["1"]) + int(j["stars"]["2"]) + int(j["stars"]["3"]), wins);
  EXPECT_NEAR(double(j["win_rate"]), wins / 6.0, 0.001);
  for (const char* key : {"mean", "q1", "median", "q3"})
    EXPECT_TRUE(j["left_at_win"].contains(key)) << key;
}

TEST(BotProgram, BadArgumentsExitWithAMessage) {
  const struct {
    std::string args;
    const char* message;
  } cases[] = {
      {"--runs 3", "--level"},
      {"--level 1 --runs 3", "--level"},
      {"--level 1-1", "--runs"},
      {"--level 1-1 --runs 0", "--runs"},
      {"--level 1-1 --runs 2 --policy clever", "--policy"},
      {"--level 1-1 --runs 2 --jobs 0", "--jobs"},
      {"--level 9-9 --runs 2", "data9/data9.txt: "},
      {"--level 1-1 --runs 2 --levels /nonexistent", "/nonexistent/data1/data1.txt: "},
      {"--level 1-9 --runs 2 --levels " ORCH_FIXTURE_DIR "/levels/broken", "data1/data9.txt:3:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    BotRun r = runBot(c.args, true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}
