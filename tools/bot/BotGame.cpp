// One bot game: boot, the choice of each swap, the swap through the touch handlers, and the
// result once the level is decided.
//
// Sections: policies; the bot's generator; choosing a swap; playing.
#include "tools/bot/BotGame.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/app/Headless.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogGuide.h"
#include "game/shell/Flag.h"
#include "game/turn/PlayDriver.h"
#include "game/turn/GameSwap.h"
#include "tools/bot/BoardView.h"

namespace bot {

// --- policies

bool parsePolicy(const std::string& name, Policy& out) {
  if (name == "greedy") return out = Policy::Greedy, true;
  if (name == "random") return out = Policy::Random, true;
  return false;
}

const char* policyName(Policy p) {
  return p == Policy::Greedy ? "greedy" : "random";
}

// --- the bot's generator

namespace {

// splitmix64: the bot's own draws, apart from the game's 48-bit generator.
struct Rng {
  uint64_t s;
  uint64_t next() {
    uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  size_t below(size_t n) { return n ? size_t(next() % n) : 0; }
};

// How much the greedy player's weighing is blurred: enough to vary its games, not its judgement.
constexpr double kGreedyNoise = 1.5;
// The lesson shows a quarter of a second after the goals have gone.
constexpr int kLessonWaitFrames = 120;

// --- choosing a swap

// The swaps the game's own possible-move check offers (the partner moves into the cell): the
// fallback when the bot's reading of the board finds none.
std::vector<SwapMove> offeredSwaps() {
  std::vector<SwapMove> out;
  for (Cube* cell : GameScene::list_Cube)
    if (Candy* partner = cell ? cell->hasMatch() : nullptr)
      if (Cube* pc = partner->getCube()) out.push_back({pc->getCubeIndex(), cell->getCubeIndex()});
  return out;
}

// The swap to try, or false when none is left.
bool choose(std::vector<SwapMove>& candidates, Policy policy, Rng& rng, SwapMove& out) {
  if (candidates.empty()) return false;
  size_t pick = 0;
  if (policy == Policy::Random) {
    pick = rng.below(candidates.size());
  } else {
    double best = -1e300;
    for (size_t i = 0; i < candidates.size(); ++i) {
      const double v = candidates[i].value + kGreedyNoise * rng.unit();
      if (v > best) best = v, pick = i;
    }
  }
  out = candidates[pick];
  candidates.erase(candidates.begin() + long(pick));
  return true;
}

int starsNow() {
  return Flag::getStarRate();
}

}  // namespace

// --- playing

GameResult playGame(const GameSpec& target, long seed, Policy policy, bool keepTurns) {
  GameResult res;
  const auto o = PlayDriver::Options::forLevel(target.chapter, target.level, target.levelsDir, seed)
                     .withAssets(target.assetsDir)
                     .withoutGoalDialog();
  PlayDriver game(o);
  if (!game.started()) {
    res.error = game.error();
    return res;
  }
  res.started = true;
  res.timed = !Flag::flag_mode_move;
  const uint64_t firstFrame = game.headless().frame();
  Rng rng{uint64_t(seed) * 0x2545f4914f6cdd1dull + (policy == Policy::Greedy ? 1 : 2)};
  if (!game.settled() && game.runUntilSettled() >= PlayDriver::kSettleLimit) ++res.stalled;

  // The first levels open on a lesson that lets nothing through but its own swap, as soon as it
  // shows: the bot makes that swap first, as a player must.
  if (const DialogGuide::Lesson* lesson = DialogGuide::lessonOf(target.chapter, target.level);
      lesson && GameScene::dialogGuide && res.stalled == 0) {
    game.headless().stepUntil(
        [] { return !GameScene::dialogGuide || GameScene::dialogGuide->isVisible(); },
        kLessonWaitFrames);
    PlayDriver::Turn t = game.swap(lesson->first, lesson->second);
    if (!game.settled()) ++res.stalled;
    if (keepTurns)
      res.turns.push_back({lesson->first, lesson->second, t.accepted, game.boardHash()});
    if (t.accepted) ++res.moves;
  }

  for (int tries = 0; res.stalled == 0 && !game.levelEnded(); ++tries) {
    if (tries >= kMaxSwaps) {
      ++res.stalled;
      break;
    }
    // The swaps the game slid back on this board; the board is read again after each, since a
    // turn that was still ending may have changed it.
    std::set<std::pair<int, int>> refused;
    bool fallback = false;
    bool played = false;
    while (!played) {
      std::vector<SwapMove> candidates =
          fallback ? offeredSwaps() : BoardView::capture().acceptedSwaps();
      std::erase_if(candidates, [&](const SwapMove& m) {
        return refused.count({m.from, m.to}) > 0;
      });
      SwapMove m;
      if (!choose(candidates, policy, rng, m)) {
        if (fallback) break;
        fallback = true;
        continue;
      }
      PlayDriver::Turn t = game.swap(m.from, m.to);
      if (!game.settled()) {
        ++res.stalled;
        break;
      }
      if (keepTurns) res.turns.push_back({m.from, m.to, t.accepted, game.boardHash()});
      if (t.accepted) ++res.moves;
      // A refused swap can still meet the end of the turn before it (a blast still on its way).
      if (t.accepted || game.levelEnded()) {
        played = true;
      } else {
        ++res.refused;
        refused.insert({m.from, m.to});
        if (++tries >= kMaxSwaps) break;
      }
    }
    if (!played && res.stalled == 0) ++res.stalled;  // a board the bot could not play on
  }

  GameScene* scene = game.scene();
  res.won = res.stalled == 0 && scene &&
            (scene->lastGameState == 3 || scene->pendingEnd == Flag::kEndWinPending ||
             GameScene::STATE_OF_GAME == 3);
  res.score = Flag::num_usr_score;
  if (res.won) {
    // The moves (or seconds) left when the level was decided, before the bonus spends them.
    res.left = Flag::step_left > 0
                   ? int(std::lround(Flag::step_left * float(Flag::num_target_movetime)))
                   : Flag::num_usr_movetime;
    res.stars = starsNow();
  }
  res.frames = long(game.headless().frame() - firstFrame);
  return res;
}

}  // namespace bot
