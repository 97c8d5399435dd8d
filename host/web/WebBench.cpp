// The measuring page's hooks: a level from the page's address, a board file put on it, a swap.
#include "host/web/WebBench.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/web/WebCanvas.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogGuide.h"
#include "game/scenes/HelloWorld.h"
#include "game/shell/AppDelegate.h"
#include "game/turn/BoardSetup.h"

// clang-format off
EM_JS(char*, orch_bench_query, (const char* key), {
  return allocateUTF8(new URLSearchParams(location.search).get(UTF8ToString(key)) || "");
});
// clang-format on

void benchBeforeLaunch() {
  char* q = orch_bench_query("level");
  char* from = orch_bench_query("levels");
  int chapter = 0, level = 0;
  if (std::sscanf(q, "%d-%d", &chapter, &level) == 2 && chapter > 0 && level > 0) {
    // "&levels=fixtures": the test levels the heavy boards were made on, before the game's.
    if (std::string(from) == "fixtures")
      ox::FileUtils::instance().setSearchPaths({"/bench/levels", "/assets", "/levels"});
    AppDelegate::launchChapter = chapter;
    AppDelegate::launchLevel = level;
    ox::log("bench: level %d-%d", chapter, level);
  }
  free(q);
  free(from);
}

void benchAfterLaunch() {
  if (AppDelegate::launchChapter <= 0) return;
  AppDelegate::launchChapter = 0;
  AppDelegate::launchLevel = 0;
  for (const std::string& sheet : HelloWorld::sheetFiles())
    if (ox::FileUtils::instance().isFileExist(sheet))
      ox::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
  Candy::preloadCrushEffects();
}

namespace {

// A cell's centre in canvas pixels (origin top left).
bool cellPixel(int cell, float& x, float& y) {
  Cube* c = GameScene::getCube(cell);
  ox::View* v = ox::Director::getInstance()->getOpenGLView();
  if (!c || !v) return false;
  const ox::Vec2 w =
      c->getParent() ? c->getParent()->convertToWorldSpace(c->getPosition()) : c->getPosition();
  const float k = v->getScale();
  x = w.x * k;
  y = (v->getVisibleSize().height - w.y) * k;
  return true;
}

}  // namespace

extern "C" {

// Puts /bench/boards/NAME.txt on the running level's board, NAME from "&board=NAME" in the page's
// address; 0 when done, else 1 (logged).
EMSCRIPTEN_KEEPALIVE int orch_bench_board() {
  char* name = orch_bench_query("board");
  const std::string path = std::string("/bench/boards/") + name + ".txt";
  free(name);
  std::string text, error;
  BoardLayout layout;
  if (!ox::readWholeFile(path, text, &error, BoardSetup::kMaxFileBytes) ||
      !BoardSetup::parse(text, path, layout, error)) {
    ox::log("bench: %s: %s", path.c_str(), error.c_str());
    return 1;
  }
  if (GameScene::list_Cube.size() != 81) {
    ox::log("bench: no board to put %s on", path.c_str());
    return 1;
  }
  BoardSetup::apply(layout);
  // A lesson guide copies the pieces it found: it is made again for the new ones.
  if (GameScene::dialogGuide) {
    GameScene::dialogGuide->removeFromParent();
    GameScene::dialogGuide = DialogGuide::make(GameScene::layerAnimation);
  }
  return 0;
}

// The finger down on cell `a`, dragged six tenths of the way to cell `b` and lifted, all before
// the next frame; 0 when made, 1 when either cell is not on the board.
EMSCRIPTEN_KEEPALIVE int orch_bench_swap(int a, int b) {
  float ax, ay, bx, by;
  if (!cellPixel(a, ax, ay) || !cellPixel(b, bx, by)) return 1;
  const float qx = ax + (bx - ax) * 0.6f, qy = ay + (by - ay) * 0.6f;
  ox::orch_web_pointer(0, ax, ay);
  ox::orch_web_pointer(1, qx, qy);
  ox::orch_web_pointer(2, qx, qy);
  return 0;
}

}  // extern "C"
