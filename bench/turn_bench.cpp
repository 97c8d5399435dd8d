// Turn benchmarks: headless play of 30 accepted swaps on a full five-colour board, through the real
// touch handlers, each turn run until it settles; and the simulator's random play as
// `orchardale-sim --random` runs it. Both report resolved moves per second and how many times
// faster than real time the game runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/turn/PlayDriver.h"
#include "tools/sim/Soak.h"

namespace {

constexpr int kSwaps = 30;

// The moves the board offers now, as (piece's cell, the cell it moves into).
std::vector<std::pair<int, int>> offers() {
  std::vector<std::pair<int, int>> out;
  for (Cube* cell : GameScene::list_Cube)
    if (Candy* partner = cell ? cell->hasMatch() : nullptr)
      if (Cube* pc = partner->getCube()) out.push_back({pc->getCubeIndex(), cell->getCubeIndex()});
  return out;
}

void BM_ThirtyAcceptedSwaps(benchmark::State& state) {
  ox::setLogToStderr(false);
  long seed = 1;
  int64_t moves = 0, frames = 0;
  std::unique_ptr<PlayDriver> game;
  for (auto _ : state) {
    state.PauseTiming();
    game.reset();  // the last game goes outside the timing
    // Level 2-1 of the turn fixtures: nine by nine, five colours, every column spawns, never won.
    const auto o =
        PlayDriver::Options::forLevel(2, 1, std::string(ORCH_FIXTURE_DIR) + "/levels/turn", seed++);
    game = std::make_unique<PlayDriver>(o);
    game->runUntilSettled();
    state.ResumeTiming();
    uint32_t pick = uint32_t(seed) * 2654435761u;
    for (int accepted = 0; accepted < kSwaps && !game->levelEnded();) {
      auto list = offers();
      if (list.empty()) break;
      pick = pick * 1664525u + 1013904223u;
      auto [a, b] = list[(pick >> 8) % list.size()];
      PlayDriver::Turn t = game->swap(a, b);
      frames += t.frames;
      if (t.accepted) ++accepted, ++moves;
      // A turn that never settles ends its game, not the benchmark (game 98 once did: a colour
      // clearer aimed at a line clearer made in the same turn, which then never fell).
      if (!game->settled()) break;
    }
  }
  game.reset();
  state.counters["moves_per_s"] = benchmark::Counter(double(moves), benchmark::Counter::kIsRate);
  state.counters["game_s_per_s"] =
      benchmark::Counter(double(frames) / 60.0, benchmark::Counter::kIsRate);
  state.counters["frames_per_move"] = moves ? double(frames) / double(moves) : 0;
}
BENCHMARK(BM_ThirtyAcceptedSwaps)->Unit(benchmark::kMillisecond)->UseRealTime();

// What `orchardale-sim --level 2-1 --levels tests/fixtures/levels/turn --seed 1 --random 20
// --max-swaps 50` does, without starting the program: 20 seeded games of 50 random possible
// swaps with the real assets, each game's level built from its file, every settled turn checked.
// Resolved moves a second of CPU time, the games' start included.
void BM_SimulatorRandomGames(benchmark::State& state) {
  ox::setLogToStderr(false);
  ox::Settings::reopen(":memory:");
  sim::Request r;
  r.chapter = 2;
  r.level = 1;
  r.levelsDir = std::string(ORCH_FIXTURE_DIR) + "/levels/turn";
  r.assetsDir = ORCH_ASSET_DIR;
  r.seed = 1;
  int64_t moves = 0, frames = 0;
  std::ostringstream out, err;
  for (auto _ : state) {
    sim::SoakFigures f;
    if (sim::soak(r, 20, 50, out, err, &f) != 0) {
      state.SkipWithError(("the simulator reported: " + err.str()).c_str());
      break;
    }
    moves += f.accepted;
    frames += f.frames;
  }
  state.counters["moves_per_s"] = benchmark::Counter(double(moves), benchmark::Counter::kIsRate);
  state.counters["game_s_per_s"] =
      benchmark::Counter(double(frames) / 60.0, benchmark::Counter::kIsRate);
  state.counters["frames_per_move"] = moves ? double(frames) / double(moves) : 0;
}
BENCHMARK(BM_SimulatorRandomGames)->Unit(benchmark::kMillisecond);

}  // namespace
