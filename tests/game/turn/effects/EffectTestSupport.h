// Shared set-up of the special-effect tests: the effect running on the effect layer, the cells a
// list names, hits on cells as the hammer gives them, and runs until the effects are done.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Headless.h"
#include "engine/scene/Node.h"
#include "game/turn/effects/Crush_Bomb.h"
#include "game/turn/effects/Crush_HengShu.h"
#include "game/turn/effects/Crush_King.h"
#include "game/turn/effects/Crush_KingCombo.h"
#include "tests/game/turn/TurnTestSupport.h"

namespace fxtest {

using namespace turntest;

// The levels of these tests (chapter 3): 1 a row with gaps and blockers (hidden 38 and 41, a
// lock on 40, ice on 43, a brick under 39), nothing spawns.
inline std::string levelsDir() {
  return std::string(ORCH_FIXTURE_DIR) + "/sim/specials/levels";
}

// The first effect of type T on the effect layer (null when none runs).
template <class T>
T* running() {
  if (!GameScene::layerAnimation) return nullptr;
  for (ox::Node* n : GameScene::layerAnimation->getChildren())
    if (auto* e = dynamic_cast<T*>(n)) return e;
  return nullptr;
}
template <class T>
int countRunning() {
  int n = 0;
  if (GameScene::layerAnimation)
    for (ox::Node* c : GameScene::layerAnimation->getChildren())
      if (dynamic_cast<T*>(c)) ++n;
  return n;
}

inline bool anyEffect() {
  return running<Crush_HengShu>() || running<Crush_Bomb>() || running<Crush_King>() ||
         running<Crush_KingSpecial>();
}

// Cell indices of a list of cells.
inline std::vector<int> indices(const std::vector<Cube*>& cells) {
  std::vector<int> out;
  for (const Cube* c : cells) out.push_back(c ? c->getCubeIndex() : -1);
  return out;
}

// The cells whose piece is gone from the board table (existing cells only).
inline std::vector<int> emptied() {
  std::vector<int> out;
  for (int k = 0; k < 81; ++k) {
    Cube* c = GameScene::getCube(k);
    if (Cube::isExist(c) && !pieceAt(k)) out.push_back(k);
  }
  return out;
}

// Steps distance between two cell indices.
inline int steps(int a, int b) {
  return std::abs(a % 9 - b % 9) + std::abs(a / 9 - b / 9);
}

// The touches of a swap from cell a toward its neighbour b, without waiting for the turn.
inline void startSwap(PlayDriver& game, int a, int b) {
  Cube* ca = GameScene::getCube(a);
  Cube* cb = GameScene::getCube(b);
  ASSERT_TRUE(ca && cb);
  const ox::Vec2 from = ca->getPosition();
  const ox::Vec2 to =
      from + ox::Vec2(float(cb->column - ca->column), float(cb->row - ca->row)) * Flag::Len * 0.6f;
  game.headless().touchDown(from);
  game.headless().step(1);
  game.headless().touchMove(to);
  game.headless().step(1);
  game.headless().touchUp(to);
}

class EffectTest : public TurnTest {
 protected:
  std::unique_ptr<PlayDriver> playFx(int level, const BoardLayout* board = nullptr) {
    const auto o = PlayDriver::Options::forLevel(3, level, fxtest::levelsDir(), 1).withBoard(board);
    auto d = std::make_unique<PlayDriver>(o);
    // A test of play on a level that did not start stops here.
    if (!d->started())
      throw std::runtime_error("level 3-" + std::to_string(level) + ": " + d->error());
    d->runUntilSettled();
    return d;
  }
  // Hits a cell as the hammer does, and asks for the crush check that follows.
  static void hit(int index) {
    GameScene::getCube(index)->setCrush();
    requestCheck();
  }
  // Runs frames until the dragged piece's slide has ended (it may be crushed at once).
  static bool landed(PlayDriver& game, Candy* a) {
    ox::RefPtr<Candy> keep(a);
    return game.headless().stepUntil([&] { return a->moveState != 1; }, 60);
  }
  // Runs frames until no special effect is left (at most `limit`); true when none is.
  static bool runOutEffects(PlayDriver& game, int limit = 60 * 30) {
    return game.headless().stepUntil([] { return !anyEffect(); }, limit);
  }
};

}  // namespace fxtest
