// The bot's players with habits: their thought runs the clock of a timed level and costs no move
// on a move level, each booster habit fires when it should (a table of game states) and in play,
// the same seed plays the same game, and a move played ahead leaves the game as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Settings.h"
#include "game/level/DataLevel.h"
#include "game/shell/Flag.h"
#include "game/turn/PlayDriver.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/RunProgram.h"
#include "tools/bot/BoardView.h"
#include "tools/bot/BotGame.h"
#include "tools/bot/Lookahead.h"
#include "tools/bot/Player.h"

namespace {

// Levels of chapter 2 kept for these tests: 2-1 asks for 25 red and 25 blue in 10 moves (a
// level often lost by a little), 2-2 for 40 red in 30 seconds; 2-3 is a level of bricks and
// creams on a shaped board, whose last move's goals are still landing when the move is made.
const std::string kLevels = std::string(ORCH_FIXTURE_DIR) + "/bot/levels";

bot::GameSpec level(int l) {
  return {2, l, kLevels, ORCH_ASSET_DIR};
}

// The bot's own way: the settings store in memory, where a game played ahead may write.
class BotHabits : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ox::Settings::reopen(":memory:");
  }
};

std::vector<bot::GameResult> play(int l, bot::Policy p, int games, long firstSeed = 1000,
                                  double fixedThink = -1) {
  std::vector<bot::GameResult> out;
  for (int i = 0; i < games; ++i) {
    bot::GameResult g = bot::playGame(level(l), firstSeed + i, p, true, fixedThink);
    EXPECT_TRUE(g.started) << g.error;
    EXPECT_EQ(g.stalled, 0) << "seed " << firstSeed + i;
    out.push_back(g);
  }
  return out;
}

// The level's counters a test sets, put back when it ends.
struct SavedCounters {
  bool mode = Flag::flag_mode_move;
  int left = Flag::num_usr_movetime, red = Flag::num_usr_candy0, blue = Flag::num_usr_candy2,
      score = Flag::num_usr_score;
  ~SavedCounters() {
    Flag::flag_mode_move = mode;
    Flag::num_usr_movetime = left;
    Flag::num_usr_candy0 = red;
    Flag::num_usr_candy2 = blue;
    Flag::num_usr_score = score;
  }
};

}  // namespace

// Three seconds before every swap of a timed level: between two swaps the level's clock has
// taken the three seconds (and the turn's own) from what is left, and fewer swaps fit in the
// time than without the thought. On a move level thought costs nothing: each swap takes one move.
TEST_F(BotHabits, ThoughtRunsTheClockOfATimedLevelAndCostsNoMove) {
  for (long seed : {11L, 12L}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const bot::GameResult quick = play(2, bot::Policy::Greedy, 1, seed, 0)[0];
    const bot::GameResult slow = play(2, bot::Policy::Greedy, 1, seed, 3)[0];
    ASSERT_TRUE(slow.timed);
    EXPECT_LT(slow.moves, quick.moves);
    ASSERT_GE(slow.turns.size(), 3u);
    for (size_t k = 2; k < slow.turns.size(); ++k) {  // the clock starts at the first touch
      EXPECT_EQ(slow.turns[k].thinkFrames, 180);
      EXPECT_GE(slow.turns[k - 1].leftBefore - slow.turns[k].leftBefore, 3) << "turn " << k;
    }
  }
  for (bot::Policy p : {bot::Policy::New, bot::Policy::Regular}) {
    SCOPED_TRACE(bot::policyName(p));
    const bot::GameResult g = play(1, p, 1, 21)[0];
    for (size_t k = 1; k < g.turns.size(); ++k)
      if (g.turns[k - 1].booster == 0 && g.turns[k - 1].accepted) {
        EXPECT_EQ(g.turns[k - 1].leftBefore - g.turns[k].leftBefore, 1) << "turn " << k;
      }
  }
}

// Each model thinks within its own bounds, and not the same time before every swap.
TEST_F(BotHabits, ThinkingTimesAreDrawnWithinTheModelsBounds) {
  for (bot::Policy p : {bot::Policy::New, bot::Policy::Regular, bot::Policy::Skilled}) {
    SCOPED_TRACE(bot::policyName(p));
    const bot::ThinkTime& t = bot::modelOf(p).think;
    int least = 1 << 30, most = 0;
    for (const bot::GameResult& g : play(1, p, 2, 31))
      for (const bot::TurnRecord& r : g.turns) {
        least = std::min(least, r.thinkFrames);
        most = std::max(most, r.thinkFrames);
      }
    EXPECT_GE(least, int(t.least * 60) - 1);
    EXPECT_LE(most, int(t.most * 60) + 1);
    EXPECT_LT(least, most);
  }
}

// The booster habits on the test levels' counters: moves (or seconds) left, what is gathered of
// the goals (2-1: 25 red and 25 blue; 2-2: 40 red), the boosters held and those already used.
TEST_F(BotHabits, BoosterHabitsFireOnTheirGameStates) {
  const struct {
    const char* why;
    bot::Policy player;
    int level;
    int left, red, blue;
    int held[3];
    int used;
    bool wants;
  } cases[] = {
      {"new: one move from losing, however much is open",
       bot::Policy::New,
       1,
       1,
       0,
       0,
       {2, 2, 2},
       0,
       true},
      {"new: two moves left, nearly done", bot::Policy::New, 1, 2, 24, 24, {2, 2, 2}, 0, false},
      {"new: one booster a game", bot::Policy::New, 1, 1, 0, 0, {2, 2, 2}, 1, false},
      {"new: none held", bot::Policy::New, 1, 1, 0, 0, {0, 0, 0}, 0, false},
      {"new: every goal met", bot::Policy::New, 1, 1, 25, 25, {2, 2, 2}, 0, false},
      {"new: no move left, the level being decided",
       bot::Policy::New,
       1,
       0,
       0,
       0,
       {2, 2, 2},
       0,
       false},
      {"new: four seconds left", bot::Policy::New, 2, 4, 0, 0, {2, 2, 2}, 0, true},
      {"new: five seconds left", bot::Policy::New, 2, 5, 0, 0, {2, 2, 2}, 0, false},
      {"regular: near miss, two red short", bot::Policy::Regular, 1, 2, 23, 25, {1, 0, 0}, 0, true},
      {"regular: near miss, a fifth of each open",
       bot::Policy::Regular,
       1,
       1,
       20,
       20,
       {0, 0, 1},
       0,
       true},
      {"regular: far from it", bot::Policy::Regular, 1, 2, 10, 25, {1, 1, 1}, 0, false},
      {"regular: too early", bot::Policy::Regular, 1, 3, 24, 25, {1, 1, 1}, 0, false},
      {"regular: none held", bot::Policy::Regular, 1, 2, 23, 25, {0, 0, 0}, 0, false},
      {"regular: three used", bot::Policy::Regular, 1, 2, 23, 25, {1, 1, 1}, 3, false},
      {"regular: six seconds, two short", bot::Policy::Regular, 2, 6, 38, 0, {1, 1, 1}, 0, true},
      {"regular: seven seconds", bot::Policy::Regular, 2, 7, 38, 0, {1, 1, 1}, 0, false},
      {"skilled: as the regular", bot::Policy::Skilled, 1, 2, 23, 25, {1, 0, 0}, 0, true},
      {"greedy: never", bot::Policy::Greedy, 1, 1, 0, 0, {2, 2, 2}, 0, false},
      {"random: never", bot::Policy::Random, 1, 1, 0, 0, {2, 2, 2}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    PlayDriver game(PlayDriver::Options::forLevel(2, c.level, kLevels, 5)
                        .withAssets(ORCH_ASSET_DIR)
                        .withoutGoalDialog());
    ASSERT_TRUE(game.started()) << game.error();
    SavedCounters saved;
    Flag::num_usr_movetime = c.left;
    Flag::num_usr_candy0 = c.red;
    Flag::num_usr_candy2 = c.blue;
    Flag::num_usr_score = Flag::num_target_score;  // the score is no part of these cases
    for (int i = 0; i < 3; ++i) DataLevel::setMagicNum(i, c.held[i]);
    EXPECT_EQ(bot::wantsBooster(bot::modelOf(c.player), c.used), c.wants);
  }
}

// In play: the new player uses a booster only with one move left, at most one a game, and it
// uses one when a game comes to that; the regular spends its boosters in the last two moves.
TEST_F(BotHabits, BoostersAreSpentWhereTheHabitSays) {
  const struct {
    bot::Policy player;
    int games;
    int lastMoves, mostPerGame;
  } players[] = {{bot::Policy::New, 12, 1, 1}, {bot::Policy::Regular, 30, 2, 3}};
  for (const auto& p : players) {
    SCOPED_TRACE(bot::policyName(p.player));
    int used = 0;
    for (const bot::GameResult& g : play(1, p.player, p.games, 41)) {
      int inGame = 0;
      for (const bot::TurnRecord& t : g.turns) {
        if (t.booster == 0) continue;
        ++inGame;
        EXPECT_LE(t.leftBefore, p.lastMoves);
        EXPECT_GE(t.leftBefore, 1);
      }
      EXPECT_EQ(inGame, g.boosters);
      EXPECT_LE(inGame, p.mostPerGame);
      used += inGame;
    }
    EXPECT_GT(used, 0);
  }
}

// A new player's last move: its goals still land while the player thinks, and the board is
// decided at rest. The game once went on to look for a swap on a board still moving, found none
// and was counted as stalled.
TEST_F(BotHabits, ALastMoveDecidedWhileThePlayerThinksEndsTheGame) {
  const bot::GameResult g =
      bot::playGame({2, 3, kLevels, ORCH_ASSET_DIR}, 100000, bot::Policy::New);
  ASSERT_TRUE(g.started) << g.error;
  EXPECT_EQ(g.stalled, 0);
  EXPECT_GT(g.moves, 0);
}

// A player's game is its seed's: the same seed plays the same swaps, boosters and thought,
// another seed another game.
TEST_F(BotHabits, TheSameSeedPlaysTheSameGame) {
  auto transcript = [](const bot::GameResult& g) {
    std::string s;
    for (const bot::TurnRecord& t : g.turns)
      s += std::to_string(t.from) + "-" + std::to_string(t.to) + "/" + std::to_string(t.booster) +
           "/" + std::to_string(t.thinkFrames) + "/" + std::to_string(t.hash) + " ";
    return s;
  };
  for (bot::Policy p : {bot::Policy::New, bot::Policy::Regular, bot::Policy::Skilled}) {
    SCOPED_TRACE(bot::policyName(p));
    const std::string a = transcript(play(1, p, 1, 51)[0]);
    EXPECT_EQ(transcript(play(1, p, 1, 51)[0]), a);
    EXPECT_NE(transcript(play(1, p, 1, 52)[0]), a);
  }
}

// A swap played ahead on a copy leaves the game as it was; the same swap played in the game
// then gives what the copy saw. With the settings store in a file nothing is played ahead, since
// a copy's win would write to it.
TEST_F(BotHabits, PlayingAheadLeavesTheGameAsItWas) {
  PlayDriver game(PlayDriver::Options::forLevel(2, 1, kLevels, 7)
                      .withAssets(ORCH_ASSET_DIR)
                      .withoutGoalDialog());
  ASSERT_TRUE(game.started()) << game.error();
  game.runUntilSettled();
  const std::vector<bot::SwapMove> swaps = bot::BoardView::capture().acceptedSwaps();
  ASSERT_FALSE(swaps.empty());
  const bot::SwapMove m = swaps.front();
  const uint64_t before = game.boardHash();
  const int scoreBefore = Flag::num_usr_score;
  double seen = -1;
  ASSERT_TRUE(bot::playAhead([&] { game.swap(m.from, m.to); },
                             [] { return double(Flag::num_usr_score); }, seen));
  EXPECT_EQ(game.boardHash(), before);
  EXPECT_EQ(Flag::num_usr_score, scoreBefore);
  EXPECT_TRUE(game.swap(m.from, m.to).accepted);
  EXPECT_GT(seen, double(scoreBefore));
  EXPECT_EQ(double(Flag::num_usr_score), seen);

  ox::Settings::reopen(path_);
  double untouched = -1;
  EXPECT_FALSE(bot::playAhead([] {}, [] { return 1.0; }, untouched));
  EXPECT_EQ(untouched, -1);
}

// The program: a player model's summary is the same in one process and over workers (the
// skilled player forks its copies inside a worker), and says what the habits did.
TEST(BotProgram, PlayerSummaryIsStableWhateverTheWorkers) {
  const std::string cmd = std::string(ORCH_BINARY_DIR) + "/orchardale-bot --quiet --levels " +
                          kLevels + " --level 2-1 --runs 4 --seed 3 --player skilled";
  testsupport::ProgramRun one = testsupport::runProgram(cmd + " --jobs 1 2>/dev/null");
  testsupport::ProgramRun two = testsupport::runProgram(cmd + " --jobs 2 2>/dev/null");
  ASSERT_EQ(one.status, 0);
  ASSERT_EQ(two.status, 0);
  EXPECT_EQ(one.out, two.out);
  const auto j = nlohmann::json::parse(one.out);
  EXPECT_EQ(j["policy"], "skilled");
  EXPECT_TRUE(j.contains("boosters_mean"));
  EXPECT_GT(double(j["think_mean_s"]), 0.5);
}
