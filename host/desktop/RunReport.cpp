// RunReport: the running scene by its kind, and the level's counters, dialog, cells and board.
#include "host/desktop/RunReport.h"

#include <cstdio>

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/BoardText.h"
#include "game/board/GameScene.h"
#include "game/scenes/ChpScene_Scroll.h"
#include "game/scenes/HelloWorld.h"
#include "game/scenes/LevelNotice.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SmallLevelScene.h"
#include "game/scenes/StartScene.h"
#include "game/shell/Flag.h"

namespace {

// The kind of the running scene's layer: preload, home, chapters, levels, loading (the pre-level
// scene), notice, level; "none" without a scene and "other" for a layer of another kind.
const char* sceneName(GameScene*& level) {
  level = nullptr;
  ox::Scene* s = ox::Director::getInstance()->getRunningScene();
  if (!s) return "none";
  for (ox::Node* n : s->getChildren()) {
    if ((level = dynamic_cast<GameScene*>(n))) return "level";
    if (dynamic_cast<HelloWorld*>(n)) return "preload";
    if (dynamic_cast<StartScene*>(n)) return "home";
    if (dynamic_cast<ChpScene_Scroll*>(n)) return "chapters";
    if (dynamic_cast<SmallLevelScene*>(n)) return "levels";
    if (dynamic_cast<LoadingScene*>(n)) return "loading";
    if (dynamic_cast<LevelNotice*>(n)) return "notice";
  }
  return "other";
}

}  // namespace

std::string headlessRunReport() {
  GameScene* level = nullptr;
  std::string out = std::string("scene ") + sceneName(level) + "\n";
  if (!level) return out;
  char buf[160];
  std::snprintf(buf, sizeof buf,
                "level %d-%d\nstate %d\nscore %d\nmoves %d\ndialog %s\ncells %g from %g %g\n",
                GameScene::GAME_CHARPTER, GameScene::GAME_LEVEL, GameScene::STATE_OF_GAME,
                Flag::num_usr_score, Flag::num_usr_movetime, GameScene::openDialogName(),
                double(Flag::Len), double(GameScene::P_Zero.x), double(GameScene::P_Zero.y));
  return out + buf + "board\n" + BoardText::describe();
}
