// One bot game: boot, the player's thought and booster habit, the choice of each swap, the swap
// through the touch handlers, and the result once the level is decided.
//
// Sections: the bot's generator; thinking; choosing a swap; boosters; playing.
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
#include "game/level/DataLevel.h"
#include "game/shell/Flag.h"
#include "game/turn/PlayDriver.h"
#include "game/turn/GameSwap.h"
#include "tools/bot/BoardView.h"
#include "tools/bot/Lookahead.h"

namespace bot {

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

// The lesson shows a quarter of a second after the goals have gone.
constexpr int kLessonWaitFrames = 120;
// A skilled player judges a swap played ahead by the goals it gathers, and a little by the best
// swap the board then offers (a special made, a combination set up).
constexpr double kNextSwapShare = 0.3;
constexpr double kDecided = 10000;  // a swap played ahead that wins (or loses) the level
// Boosters a skilled player plays ahead before it chooses one.
constexpr int kBoostersAhead = 2;

bool isModel(Policy p) {
  return p != Policy::Greedy && p != Policy::Random;
}

// The seed of the bot's choices: greedy and random keep the ones their committed games were
// played with.
uint64_t choiceSeed(long seed, Policy p) {
  const uint64_t base = uint64_t(seed) * 0x2545f4914f6cdd1dull;
  switch (p) {
    case Policy::Greedy:
      return base + 1;
    case Policy::Random:
      return base + 2;
    default:
      return base + 3 + uint64_t(p);
  }
}

bool wonNow(const PlayDriver& game) {
  const GameScene* scene = game.scene();
  return scene && (scene->lastGameState == 3 || scene->pendingEnd == Flag::kEndWinPending ||
                   GameScene::STATE_OF_GAME == 3);
}

// Moves (or seconds) left.
int leftNow() {
  return Flag::num_usr_movetime;
}

// --- thinking

// Seconds of thought: a log-normal draw (Box-Muller from two of the player's own draws).
double thinkSeconds(const ThinkTime& t, Rng& rng) {
  if (t.median <= 0) return 0;
  const double u1 = std::max(rng.unit(), 1e-12), u2 = rng.unit();
  const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  return std::clamp(t.median * std::exp(t.spread * z), t.least, t.most);
}

// The player thinks at rest for `frames` frames, and they are played: on a timed level the
// level's clock runs (it ends the level when the seconds run out), and on any level the board may
// still change when a turn lets the finger in again (goal flights in the air decide a last move
// when they land) and the game's draws read the clock's second, so the thinking time decides
// what the next swap meets (docs/bot.md: skipping the frames played other games). Frames at rest
// cost little beside a turn's.
void think(PlayDriver& game, int frames) {
  for (int i = 0; i < frames && !game.levelEnded(); ++i) game.headless().step(1);
}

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

// The swaps a player sees: each with the model's chance, at least one.
void notice(std::vector<SwapMove>& candidates, const PlayerModel& m, Rng& rng) {
  if (m.notice >= 1.0 || candidates.size() < 2) return;
  std::vector<SwapMove> seen;
  for (const SwapMove& c : candidates)
    if (rng.unit() < m.notice) seen.push_back(c);
  if (seen.empty()) seen.push_back(candidates[rng.below(candidates.size())]);
  candidates.swap(seen);
}

// How a skilled player judges the board a move played ahead left: the goals gathered since
// `before`, a share of the best swap now offered, and the level decided above all.
double judgeAhead(const PlayDriver& game, const Weights& w, double before) {
  if (game.levelEnded()) return wonNow(game) ? kDecided + leftNow() : -kDecided;
  double best = 0;
  for (const SwapMove& m : BoardView::capture(w).acceptedSwaps()) best = std::max(best, m.value);
  return goalProgress() - before + kNextSwapShare * best + 1e-4 * Flag::num_usr_score;
}

// The swap to try, or false when none is left. Each swap's weight is blurred by the player's
// noise; a player who plays ahead tries the heaviest few on a copy of the game and takes the one
// that judged best.
bool choose(std::vector<SwapMove>& candidates, const PlayerModel& m, Rng& rng, PlayDriver& game,
            SwapMove& out) {
  if (candidates.empty()) return false;
  size_t pick = 0;
  if (m.policy == Policy::Random) {
    pick = rng.below(candidates.size());
  } else if (m.lookahead <= 1 || candidates.size() < 2) {
    double best = -1e300;
    for (size_t i = 0; i < candidates.size(); ++i) {
      const double v = candidates[i].value + m.noise * rng.unit();
      if (v > best) best = v, pick = i;
    }
  } else {
    std::vector<std::pair<double, size_t>> order;
    for (size_t i = 0; i < candidates.size(); ++i)
      order.push_back({candidates[i].value + m.noise * rng.unit(), i});
    size_t k = std::min(order.size(), size_t(m.lookahead));
    std::partial_sort(order.begin(), order.begin() + long(k), order.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    pick = order[0].second;
    // Only swaps nearly as heavy as the heaviest are worth playing ahead.
    while (k > 1 && order[k - 1].first < m.aheadWithin * order[0].first) --k;
    if (k < 2) k = 0;
    const double before = goalProgress();
    double best = -1e300;
    for (size_t j = 0; j < k; ++j) {
      const SwapMove& c = candidates[order[j].second];
      double v = 0;
      if (!playAhead([&] { game.swap(c.from, c.to); },
                     [&] { return judgeAhead(game, m.weights, before); }, v))
        break;  // no copy to play on: the heaviest it is
      if (v > best) best = v, pick = order[j].second;
    }
  }
  out = candidates[pick];
  candidates.erase(candidates.begin() + long(pick));
  return true;
}

int starsNow() {
  return Flag::getStarRate();
}

// --- boosters

// The booster to use and where, among those the player holds: the heaviest by the player's
// weighing, blurred by its noise; a player who plays ahead tries the best two on a copy of the
// game. False when none can be used.
bool chooseBooster(const PlayerModel& m, Rng& rng, PlayDriver& game, BoosterMove& out) {
  std::vector<std::pair<double, BoosterMove>> order;
  for (const BoosterMove& b : BoardView::capture(m.weights).boosterMoves())
    if (b.cell >= 0 && DataLevel::getMagicNum(b.type - 1) > 0)
      order.push_back({b.value + m.noise * rng.unit(), b});
  if (order.empty()) return false;
  const size_t k = std::min(order.size(), size_t(m.lookahead > 0 ? kBoostersAhead : 1));
  std::partial_sort(order.begin(), order.begin() + long(k), order.end(),
                    [](const auto& a, const auto& b) { return a.first > b.first; });
  out = order[0].second;
  if (k < 2) return true;
  const double before = goalProgress();
  double best = -1e300;
  for (size_t j = 0; j < k; ++j) {
    const BoosterMove& b = order[j].second;
    double v = 0;
    if (!playAhead([&] { game.useBooster(b.type, b.cell); },
                   [&] { return judgeAhead(game, m.weights, before); }, v))
      break;
    if (v > best) best = v, out = b;
  }
  return true;
}

}  // namespace

// --- playing

GameResult playGame(const GameSpec& target, long seed, Policy policy, bool keepTurns,
                    double fixedThink) {
  PlayOptions o;
  o.keepTurns = keepTurns;
  o.fixedThink = fixedThink;
  return playGame(target, seed, policy, o);
}

GameResult playGame(const GameSpec& target, long seed, Policy policy, const PlayOptions& options) {
  const bool keepTurns = options.keepTurns;
  const double fixedThink = options.fixedThink;
  GameResult res;
  const PlayerModel& model = modelOf(policy);
  const bool habits = isModel(policy);
  if (habits) {  // the boosters the player holds as the level begins, drawn from the seed
    Rng stock{uint64_t(seed) * 0xd1b54a32d192ed03ull + 0x8cb92ba72f3d8dd7ull + uint64_t(policy)};
    for (int i = 0; i < 3; ++i)
      DataLevel::setMagicNum(i,
                             stock.unit() < model.boosters.holdChance ? model.boosters.hold[i] : 0);
  }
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
  Rng rng{choiceSeed(seed, policy)};
  Rng thought{uint64_t(seed) * 0x9e3779b97f4a7c15ull + 0x51ed2701ull + uint64_t(policy)};
  // Frames of thought before the next swap or booster.
  auto thinkFrames = [&]() -> int {
    const double s = fixedThink >= 0 ? fixedThink : thinkSeconds(model.think, thought);
    return int(std::lround(s * 60.0));
  };
  if (!game.settled() && game.runUntilSettled() >= PlayDriver::kSettleLimit) ++res.stalled;

  // The first levels open on a lesson that lets nothing through but its own swap, as soon as it
  // shows: the bot makes that swap first, as a player must.
  if (const DialogGuide::Lesson* lesson = DialogGuide::lessonOf(target.chapter, target.level);
      lesson && GameScene::dialogGuide && res.stalled == 0) {
    game.headless().stepUntil(
        [] { return !GameScene::dialogGuide || GameScene::dialogGuide->isVisible(); },
        kLessonWaitFrames);
    const int before = leftNow();
    const int frames = habits || fixedThink >= 0 ? thinkFrames() : 0;
    think(game, frames);
    res.thinkFrames += frames;
    PlayDriver::Turn t = game.swap(lesson->first, lesson->second);
    if (!game.settled()) ++res.stalled;
    if (keepTurns)
      res.turns.push_back(
          {lesson->first, lesson->second, t.accepted, game.boardHash(), 0, before, frames});
    if (t.accepted) ++res.moves;
  }

  for (int tries = 0; res.stalled == 0 && !game.levelEnded(); ++tries) {
    if (tries >= kMaxSwaps) {
      ++res.stalled;
      break;
    }
    const int before = leftNow();
    int frames = 0;
    if (habits || fixedThink >= 0) {
      frames = thinkFrames();
      think(game, frames);
      res.thinkFrames += frames;
      // What happened at rest (a last flight landing, a creature's jump) plays to its end, and
      // the level may have been decided meanwhile: the seconds ran out, or the last move's goal
      // landed.
      if (!game.levelEnded() && !game.settled() &&
          game.runUntilSettled() >= PlayDriver::kSettleLimit) {
        ++res.stalled;
        break;
      }
      if (game.levelEnded()) break;
    }
    // A booster the game refuses (a cell it does not take) leaves the player to swap instead.
    if (habits && wantsBooster(model, res.boosters)) {
      BoosterMove b;
      if (chooseBooster(model, rng, game, b)) {
        PlayDriver::Turn t = game.useBooster(b.type, b.cell);
        if (!game.settled()) {
          ++res.stalled;
          break;
        }
        if (keepTurns)
          res.turns.push_back(
              {b.cell, b.cell, t.accepted, game.boardHash(), b.type, before, frames});
        if (t.accepted) {
          ++res.boosters;
          continue;
        }
      }
    }
    // The swaps the game slid back on this board; the board is read again after each, since a
    // turn that was still ending may have changed it.
    std::set<std::pair<int, int>> refused;
    bool fallback = false;
    bool played = false;
    while (!played) {
      std::vector<SwapMove> candidates =
          fallback ? offeredSwaps() : BoardView::capture(model.weights).acceptedSwaps();
      std::erase_if(candidates, [&](const SwapMove& m) {
        return refused.count({m.from, m.to}) > 0;
      });
      if (habits) notice(candidates, model, rng);
      SwapMove m;
      if (!choose(candidates, model, rng, game, m)) {
        if (fallback) break;
        fallback = true;
        continue;
      }
      PlayDriver::Turn t = game.swap(m.from, m.to);
      if (!game.settled()) {
        ++res.stalled;
        break;
      }
      if (keepTurns)
        res.turns.push_back({m.from, m.to, t.accepted, game.boardHash(), 0, before, frames});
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

  res.won = res.stalled == 0 && wonNow(game);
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
