// What the page's test reads of the running game: the scene, the frame and present counts, the
// visible size in design units, where the next thing to touch is (in canvas pixels) and the moves
// counter as the head-up display shows it.
// Exported as orch_probe(), a JSON text.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/app/Director.h"
#include "engine/media/Label.h"
#include "engine/scene/Scene.h"
#include "engine/web/WebCanvas.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/PageView.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/goals/HudLabels.h"
#include "game/scenes/ChpScene_Scroll.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SmallLevelScene.h"
#include "game/scenes/StartScene.h"

namespace {

// Looks only at the running scene's direct children and gives the first that is a T or derives
// from it; null when no scene runs or none matches.
template <class T>
T* layer() {
  ox::Scene* s = ox::Director::getInstance()->getRunningScene();
  if (!s) return nullptr;
  for (ox::Node* c : s->getChildren())
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

// Depth first: the node itself, then each child's whole subtree in order, so a match deep under an
// earlier child wins over a later sibling.
template <class T>
T* find(ox::Node* n) {
  if (!n) return nullptr;
  if (auto* t = dynamic_cast<T*>(n)) return t;
  for (ox::Node* c : n->getChildren())
    if (T* t = find<T>(c)) return t;
  return nullptr;
}

// A node's centre in canvas pixels (origin top left).
std::string point(const char* name, const ox::Node* n) {
  // A null node yields no text at all, so its key is absent from the JSON rather than null.
  if (!n) return "";
  ox::Size s = n->getContentSize();
  ox::Vec2 w = n->convertToWorldSpace({s.width / 2, s.height / 2});
  ox::View* v = ox::Director::getInstance()->getOpenGLView();
  float k = v ? v->getScale() : 1;
  float visH = v ? v->getVisibleSize().height : 800;
  char buf[96];
  // World y grows upwards and canvas y downwards, hence the subtraction before scaling: with a
  // visible height of 800 and a scale of 0.5, a centre at (100, 200) becomes [50.0,300.0]. The
  // trailing comma lets calls be joined; orch_probe() drops the last one.
  std::snprintf(buf, sizeof buf, "\"%s\":[%.1f,%.1f],", name, w.x * k, (visH - w.y) * k);
  return buf;
}

std::string scene() {
  if (layer<StartScene>()) return "home";
  if (layer<ChpScene_Scroll>()) return "chapters";
  if (layer<SmallLevelScene>()) return "levels";
  if (layer<LoadingScene>()) return "loading";
  if (layer<GameScene>()) return "game";
  return "other";
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* orch_probe() {
  // Static so that the returned pointer outlives the call; the next call rewrites the text, so a
  // caller must copy it before then.
  static std::string out;
  out = "{\"scene\":\"" + scene() + "\",";
  out += "\"frames\":" + std::to_string(ox::Director::getInstance()->getTotalFrames()) + ",";
  out += "\"presents\":" + std::to_string(ox::webPresents()) + ",";
  if (ox::View* v = ox::Director::getInstance()->getOpenGLView()) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "\"visible\":[%.1f,%.1f],", v->getVisibleSize().width,
                  v->getVisibleSize().height);
    out += buf;
  }
  out += "\"points\":{";
  std::string pts;
  if (auto* home = layer<StartScene>()) {
    pts += point("play", home->getPlayButton());
    pts += point("sound", home->getSoundBox());
  }
  if (auto* list = layer<ChpScene_Scroll>(); list && list->getListView())
    pts += point("chapter1", list->getListView()->getItem(0));
  if (auto* grid = layer<SmallLevelScene>(); grid && !grid->getLevelIcons().empty())
    pts += point("level1", grid->getLevelIcons().front());
  auto* game = layer<GameScene>();
  // The full 81 cells are required before indexing 50 and 41; until then the game scene reports no
  // cell points.
  if (game && GameScene::list_Cube.size() == 81) {
    pts += point("cell50", GameScene::list_Cube[50]);
    pts += point("cell41", GameScene::list_Cube[41]);
  }
  // JSON allows no comma before the closing brace, and pop_back() on an empty string is undefined.
  if (!pts.empty()) pts.pop_back();
  out += pts + "}";
  if (game) {
    // From here each field brings its own leading comma, since the points object closed without
    // one.
    out += ",\"state\":" + std::to_string(GameScene::STATE_OF_GAME);
    LabelMoveTime* moves = find<LabelMoveTime>(game);
    if (moves && moves->getLabel()) out += ",\"moves\":\"" + moves->getLabel()->getString() + "\"";
  }
  out += "}";
  return out.c_str();
}
