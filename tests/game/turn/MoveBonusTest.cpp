// The move bonus on a won level: the targets it chooses, the streaks that turn them into specials
// while the counter runs down, the firing until no target is left, and the win after it.
#include <cstdint>
#include <string>
#include <vector>

#include "game/board/Candy.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogSuccess.h"
#include "game/turn/MoveBonus.h"
#include "tests/game/turn/MagicTestSupport.h"

using namespace magictest;
using turntest::pieceAt;

namespace {

MoveBonus* runningBonus() {
  if (!GameScene::layerAnimation_2) return nullptr;
  for (ox::Node* n : GameScene::layerAnimation_2->getChildren())
    if (auto* b = dynamic_cast<MoveBonus*>(n)) return b;
  return nullptr;
}

int specialsOnBoard() {
  int n = 0;
  for (int k = 0; k < 81; ++k) n += Candy::isSpecialCandy(pieceAt(k));
  return n;
}

}  // namespace

class MoveBonusTest : public MagicTest {
 protected:
  // Meets the score (and brick) goal with `left` moves (or seconds) left and runs until the bonus
  // starts.
  MoveBonus* winWith(int left) {
    Flag::num_usr_movetime = left;
    Flag::num_usr_score = Flag::num_target_score;
    Flag::num_usr_brick = Flag::num_target_brick;
    turntest::requestCheck();
    if (!h().stepUntil([] { return MoveBonus::flag_movebonus; }, 600)) return nullptr;
    return runningBonus();
  }
  // Runs until every target has turned, recording the counter on every frame it changes.
  std::vector<int> countDown(MoveBonus* bonus) {
    std::vector<int> seen{Flag::num_usr_movetime};
    h().stepUntil(
        [&] {
          if (Flag::num_usr_movetime != seen.back()) seen.push_back(Flag::num_usr_movetime);
          return bonus->isFiring();
        },
        3000);
    return seen;
  }
  // Runs until the level is won.
  bool toTheWin() {
    return h().stepUntil([&] { return scene()->pendingEnd == Flag::kEndWinPending; }, 60 * 90);
  }
};

TEST_F(MoveBonusTest, FiveMovesLeftTurnFivePiecesAsTheCounterRunsDownThenEverythingFires) {
  const BoardLayout board = turntest::quietLayout();
  play(3, &board);
  const int score = Flag::num_target_score;
  MoveBonus* bonus = winWith(5);
  ASSERT_NE(bonus, nullptr);
  EXPECT_TRUE(MoveBonus::is_movebonus_doing);
  ASSERT_EQ(MoveBonus::list_target.size(), 5u);
  for (Candy* p : MoveBonus::list_target) EXPECT_EQ(p->spType, Candy::kNormal);
  EXPECT_NE(GameScene::layerAnimation_2->getChildByName("word_bonustime.png"), nullptr);
  EXPECT_EQ(countDown(bonus), (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(specialsOnBoard(), 5) << "exactly five converted, none fired yet";
  EXPECT_FALSE(Flag::FLAG_TOUCH_SWAP_EN);
  ASSERT_TRUE(toTheWin());
  EXPECT_FALSE(MoveBonus::is_movebonus_doing);
  EXPECT_TRUE(MoveBonus::list_target.empty());
  EXPECT_EQ(specialsOnBoard(), 0);
  EXPECT_EQ(scene()->lastGameState, 3);
  EXPECT_GT(Flag::num_usr_score, score) << "the blasts scored";
  EXPECT_EQ(plays(39), 5) << "one streak a target";
}

TEST_F(MoveBonusTest, WithFewerPlainPiecesThanMovesTheRestStaysOnTheCounter) {
  // Only the bottom row keeps its pieces: eight plain ones and a bomb on 76.
  const BoardLayout board = turntest::layout({{72, "4"}, {73, "4"}, {76, "2c"}});
  play(3, &board);
  for (int k = 0; k < 72; ++k) turntest::takeOff(k);
  MoveBonus* bonus = winWith(12);
  ASSERT_NE(bonus, nullptr);
  ASSERT_EQ(MoveBonus::list_target.size(), 9u);
  EXPECT_EQ(MoveBonus::list_target.back(), pieceAt(76)) << "the special comes last";
  const std::vector<int> seen = countDown(bonus);
  EXPECT_EQ(seen.front(), 12);
  EXPECT_EQ(seen.back(), 3) << "one move per target, the converted and the special alike";
  EXPECT_EQ(specialsOnBoard(), 9);
  ASSERT_TRUE(toTheWin());
  EXPECT_EQ(Flag::num_usr_movetime, 3);
}

TEST_F(MoveBonusTest, TwentyThreeSecondsLeftTurnFivePiecesFiveSecondsEach) {
  play(2);
  MoveBonus* bonus = winWith(23);
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(MoveBonus::list_target.size(), 5u);
  EXPECT_EQ(countDown(bonus), (std::vector<int>{23, 18, 13, 8, 3, 0}));
  ASSERT_TRUE(toTheWin());
}

TEST_F(MoveBonusTest, SpecialsOnTheBoardAndSpecialsMadeMeanwhileFireBeforeTheWin) {
  const BoardLayout board = turntest::layout({{72, "4"}, {73, "4"}, {65, "4"}, {40, "1a"}});
  play(3, &board);
  Candy* lineClearer = pieceAt(40);
  ASSERT_TRUE(Candy::isSpecialCandy(lineClearer));
  MoveBonus* bonus = winWith(2);
  ASSERT_NE(bonus, nullptr);
  ASSERT_EQ(MoveBonus::list_target.size(), 3u);
  EXPECT_EQ(MoveBonus::list_target.back(), lineClearer);
  // A special made while the bonus runs, as a group crushed by its blasts leaves one, joins.
  Cube* cell = GameScene::getCube(10);
  turntest::takeOff(10);
  Candy* made = Candy::makeSpecial(GameScene::layerCandy, 2, cell->getPosition(), Candy::kBomb);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(MoveBonus::list_target.back(), made);
  countDown(bonus);
  EXPECT_EQ(pieceAt(40), lineClearer) << "nothing fires before every target has turned";
  ASSERT_TRUE(toTheWin());
  EXPECT_EQ(specialsOnBoard(), 0);
  EXPECT_TRUE(MoveBonus::list_target.empty());
}

TEST_F(MoveBonusTest, PiecesUnderABlockerOrACoilAreNeverChosen) {
  // Level 1: a coil piece on 0, a lock on 4, ice on 8; more moves than plain pieces, so every
  // piece that may be chosen is.
  play(1);
  ASSERT_NE(pieceAt(4), nullptr);
  ASSERT_NE(pieceAt(8), nullptr);
  ASSERT_NE(winWith(99), nullptr);
  int plain = 0;
  for (int k = 0; k < 81; ++k) {
    Candy* p = pieceAt(k);
    const bool chosen = Tools::hasElement(MoveBonus::list_target, p);
    if (k == 0 || k == 4 || k == 8) {
      EXPECT_FALSE(chosen) << "cell " << k;
    } else if (p && p->spType == Candy::kNormal) {
      EXPECT_TRUE(chosen) << "cell " << k;
      ++plain;
    }
  }
  EXPECT_EQ(int(MoveBonus::list_target.size()), plain);
}

// Bonus time for many moves is long to watch: a tap plays the rest of it out at once. Whenever
// the tap comes (under the banner, among the streaks, while the specials fire, in the wait
// before the dialog), the win dialog opens at once with the score, the stars and the board the
// watched bonus ends with, on the same frame of the game's time, and with its own sound.
TEST_F(MoveBonusTest, ATapFinishesBonusTimeAtOnceWithTheSameResult) {
  constexpr int kWatched = -1, kInTheWait = -2;
  struct Result {
    uint64_t dialogFrame = 0;  // frames from the level's start to the win dialog
    int score = 0, stars = 0, storedStars = -1, movesLeft = -1;
    std::string board;
    int winSounds = 0;
    int framesAfterTap = -1;  // frames from the finger's lift to the dialog
  };
  // Plays fixture level `level` to a win with `left` moves (seconds) left and taps the board
  // `tapAfter` frames after the bonus started (or 10 frames into the wait before the dialog).
  auto winAndTap = [this](int level, int left, int tapAfter) {
    Result r;
    play(level);
    const uint64_t start = h().frame();
    if (!winWith(left)) return r;
    if (tapAfter != kWatched) {
      if (tapAfter == kInTheWait) {
        h().stepUntil([this] { return scene()->pendingEnd == Flag::kEndWinPending; }, 60 * 90);
        h().step(10);
      } else {
        h().step(tapAfter);
      }
      EXPECT_EQ(GameScene::dialogSuccess, nullptr) << "the tap comes before the dialog";
      tap(GameScene::getCube(40)->getPosition());
      r.framesAfterTap = 0;
      while (!GameScene::dialogSuccess && r.framesAfterTap < 10) {
        h().step(1);
        ++r.framesAfterTap;
      }
    }
    if (!h().stepUntil([] { return GameScene::dialogSuccess != nullptr; }, 60 * 120)) return r;
    r.dialogFrame = h().frame() - start;
    r.score = Flag::num_usr_score;
    r.stars = Flag::getStarRate();
    r.storedStars = DataLevel::getLevelData(kChapter, level, 4);
    r.movesLeft = Flag::num_usr_movetime;
    r.board = BoardSetup::describe();
    h().step(1);
    r.winSounds = plays(13);
    return r;
  };
  const struct {
    const char* name;
    int level, left, tapAfter;
  } cases[] = {
      {"under the banner", 3, 21, 5},
      {"among the streaks", 3, 21, 200},
      {"while the specials fire", 3, 21, 700},
      {"in the wait before the dialog", 3, 21, kInTheWait},
      {"among a timed level's streaks", 2, 40, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result watched = winAndTap(c.level, c.left, kWatched);
    ASSERT_NE(watched.dialogFrame, 0u);
    const Result skipped = winAndTap(c.level, c.left, c.tapAfter);
    ASSERT_NE(skipped.dialogFrame, 0u);
    EXPECT_EQ(skipped.framesAfterTap, 0) << "the dialog is up as the finger lifts";
    EXPECT_EQ(skipped.dialogFrame, watched.dialogFrame) << "the same frame of the game's time";
    EXPECT_EQ(skipped.score, watched.score);
    EXPECT_EQ(skipped.stars, watched.stars);
    EXPECT_EQ(skipped.storedStars, skipped.stars) << "the win is saved";
    EXPECT_EQ(skipped.movesLeft, watched.movesLeft);
    EXPECT_EQ(skipped.board, watched.board);
    EXPECT_TRUE(Flag::flag_en_sound) << "sound is back after the skip";
    EXPECT_EQ(skipped.winSounds, watched.winSounds) << "the win dialog's own sounds";
    EXPECT_FALSE(MoveBonus::skipping);
  }
}
