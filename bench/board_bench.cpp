// Building a level's game scene headless: reading the level file, the head-up display, 81 cells,
// the frame, the fill with its possible-move check, blockers, walls and portals, and the first
// frame of the new scene; and, for comparison, the same with the previous level released.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/scene/Scene.h"
#include "game/board/GameScene.h"
#include "game/shell/AppDelegate.h"

namespace {

// One game scene built and entered per iteration; with teardown, its frame also releases the
// previous level's scene.
void runLevel(benchmark::State& state, int chapter, int level, const char* label,
              bool withTeardown = false) {
  ox::setLogToStderr(false);
  auto& fu = ox::FileUtils::instance();
  fu.setSearchPaths(
      {std::string(ORCH_FIXTURE_DIR) + "/levels/board", ORCH_ASSET_DIR, ORCH_LEVEL_DIR});
  ox::Settings::reopen(fu.writablePath() + "/board-bench.sqlite");
  AppDelegate app;
  ox::Headless h(app);
  h.step(1);
  auto* director = ox::Director::getInstance();
  for (auto _ : state) {
    GameScene::GAME_CHARPTER = chapter;
    GameScene::GAME_LEVEL = level;
    director->replaceScene(GameScene::createScene());
    h.step(1);
    if (!withTeardown) {
      // Let the level go outside the measured time: an empty scene replaces it.
      state.PauseTiming();
      director->replaceScene(ox::Scene::create());
      h.step(1);
      state.ResumeTiming();
    }
  }
  state.SetLabel(label);
}

void BM_BuildFullBoard(benchmark::State& state) {
  runLevel(state, 9, 1, "9x9 board, 5 colours");
}
BENCHMARK(BM_BuildFullBoard)->Unit(benchmark::kMillisecond);

void BM_ReplaceFullBoard(benchmark::State& state) {
  runLevel(state, 9, 1, "9x9 board, the previous level released in the same frame", true);
}
BENCHMARK(BM_ReplaceFullBoard)->Unit(benchmark::kMillisecond);

void BM_BuildBoardWithBlockers(benchmark::State& state) {
  runLevel(state, 9, 7, "9x9 board with every blocker");
}
BENCHMARK(BM_BuildBoardWithBlockers)->Unit(benchmark::kMillisecond);

void BM_BuildShapedBoard(benchmark::State& state) {
  runLevel(state, 9, 9, "hidden cells, walls, portals, fruit exits");
}
BENCHMARK(BM_BuildShapedBoard)->Unit(benchmark::kMillisecond);

void BM_BuildTutorialBoard(benchmark::State& state) {
  runLevel(state, 1, 3, "chapter 1 level 3");
}
BENCHMARK(BM_BuildTutorialBoard)->Unit(benchmark::kMillisecond);

}  // namespace
