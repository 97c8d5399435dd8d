// PlayDriver: booting a level headless, swapping through injected touches, waiting for a turn to
// settle, and hashing the board.
//
// Sections: boot; swaps; settling; hashing.
#include "game/turn/PlayDriver.h"

#include <cstdlib>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/render/Renderer.h"
#include "engine/base/FileUtils.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogGuide.h"
#include "game/dialogs/DialogTarget.h"
#include "game/scenes/HelloWorld.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/Flag.h"
#include "game/turn/BoardCheck.h"
#include "game/turn/GameSwap.h"

namespace {

// The level's scene is looked for among the direct children of the running scene; null when
// nothing runs yet or another kind of scene is up.
GameScene* findScene() {
  ox::Scene* s = ox::Director::getInstance()->getRunningScene();
  if (!s) return nullptr;
  for (ox::Node* child : s->getChildren())
    if (auto* g = dynamic_cast<GameScene*>(child)) return g;
  return nullptr;
}

}  // namespace

void (*PlayDriver::onBoardFault)(const std::string&) = nullptr;

// --- boot

PlayDriver::PlayDriver(const Options& o) : app_(std::make_unique<AppDelegate>()) {
  level_ = std::to_string(o.chapter) + "-" + std::to_string(o.level);
  auto& files = ox::FileUtils::instance();
  std::vector<std::string> paths;
  if (!o.levelsDir.empty()) paths.push_back(o.levelsDir);
  if (!o.assetsDir.empty()) paths.push_back(o.assetsDir);
  files.setSearchPaths(paths);
  // Seeded before the app launches, so draws made while the first board fills already follow the
  // seed. The virtual clock below starts from the same number.
  srand48(o.seed);
  ox::HeadlessOptions ho;
  ho.startSecond = double(o.seed);
  ho.frameSize = {float(o.width), float(o.height)};
  AppDelegate::useGameScenes();
  // The launch level is handed over in statics that stay set only while Headless is constructed,
  // so an app created later does not inherit it.
  AppDelegate::launchChapter = o.chapter;
  AppDelegate::launchLevel = o.level;
  headless_ = std::make_unique<ox::Headless>(*app_, ho);
  AppDelegate::launchChapter = 0;
  AppDelegate::launchLevel = 0;
  if (!o.draw && headless_->view()) headless_->view()->setRenderer(nullptr);
  if (!o.assetsDir.empty())
    for (const std::string& sheet : HelloWorld::sheetFiles())
      if (files.isFileExist(sheet)) ox::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
  // What the pre-level scene reads while its bar fills.
  if (!o.assetsDir.empty()) Candy::preloadCrushEffects();
  // The first frame swaps the level's scene in and builds its board.
  headless_->step(1);
  scene_ = findScene();
  // A scene object alone is not enough: no cells, or a reason in refusedWhy, also counts as a
  // failed start. Clearing scene_ makes started() false and swap() do nothing.
  if (!scene_ || GameScene::list_Cube.empty() || !GameScene::refusedWhy.empty()) {
    scene_ = nullptr;
    error_ = "level " + std::to_string(o.chapter) + "-" + std::to_string(o.level) +
             " could not be opened";
    if (!GameScene::refusedWhy.empty()) error_ += ": " + GameScene::refusedWhy;
    return;
  }
  if (o.board) {
    BoardSetup::apply(*o.board);
    // A lesson guide copies the pieces it found: it is made again for the new ones.
    if (GameScene::dialogGuide) {
      GameScene::dialogGuide->removeFromParent();
      GameScene::dialogGuide = DialogGuide::make(GameScene::layerAnimation);
    }
  }
  if (o.skipGoalDialog && GameScene::dialogTarget) GameScene::dialogTarget->Move_back(nullptr);
  if (!headless_->stepUntil([] { return GameScene::STATE_OF_GAME == 1; }, 600)) {
    error_ = "play did not begin";
    scene_ = nullptr;
  }
}

PlayDriver::~PlayDriver() {
  // The headless runner was built on *app_, so it goes while the app still exists.
  headless_.reset();
}

// --- swaps

PlayDriver::Turn PlayDriver::swap(int a, int b) {
  Turn t;
  Cube* ca = GameScene::getCube(a);
  Cube* cb = GameScene::getCube(b);
  if (!scene_ || !ca || !cb || levelEnded()) return t;
  const int dc = cb->column - ca->column, dr = cb->row - ca->row;
  // Exactly one step along a row or column: (1, 0) passes, while a diagonal (1, 1) sums to 2 and
  // the same cell to 0.
  if (std::abs(dc) + std::abs(dr) != 1) return t;
  const int movesBefore = Flag::flag_boom_swaptimes;
  const ox::Vec2 from = ca->getPosition();
  // The drag ends 0.6 of a cell from the centre, just over the half cell the board waits for. The
  // short move below covers 0.4 of that, 0.24 of a cell.
  const ox::Vec2 to = from + ox::Vec2(float(dc), float(dr)) * (Flag::Len * 0.6f);
  headless_->touchDown(from);
  headless_->step(1);
  // A short move first, in the same frame: still on the touched piece, it is what a lesson guide
  // on the piece listens for; the board itself waits for half a cell.
  headless_->touchMove(from + (to - from) * 0.4f);
  headless_->touchMove(to);
  headless_->step(1);
  headless_->touchUp(to);
  headless_->step(1);
  // The 3 stands for the frames stepped above for touch, drag and lift.
  t.frames = 3 + runUntilSettled();
  t.accepted = Flag::flag_boom_swaptimes > movesBefore;
  checkBoard("swap " + std::to_string(a) + "-" + std::to_string(b));
  return t;
}

// --- settling

bool PlayDriver::levelEnded() const {
  // pendingEnd covers an end that is decided while the state is still 1. Without a scene this is
  // false, and so is settled().
  return scene_ && (scene_->pendingEnd != Flag::kEndNone || GameScene::STATE_OF_GAME != 1);
}

bool PlayDriver::settled() const {
  return levelEnded() || (scene_ && scene_->atRest());
}

// The test comes before each step, so a board already at rest gives 0. A result equal to `limit`
// can mean that the turn was still running.
int PlayDriver::runUntilSettled(int limit) {
  int frames = 0;
  while (frames < limit && !settled()) {
    headless_->step(1);
    ++frames;
  }
  return frames;
}

void PlayDriver::checkBoard(const std::string& turn) const {
  // settled() is asked again because runUntilSettled() may have stopped at its limit with the
  // board still moving.
  if (!onBoardFault || levelEnded() || !settled()) return;
  const std::string faults = BoardCheck::report();
  if (!faults.empty()) onBoardFault("level " + level_ + ", after " + turn + ":\n" + faults);
}

// --- hashing

uint64_t PlayDriver::boardHash() const {
  uint64_t h = 1469598103934665603ull;
  // Each value goes in as eight bytes, lowest first, by xor and then multiply as in FNV-1a, so the
  // order of the mix calls is part of the hash.
  auto mix = [&h](int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= uint64_t(v >> (8 * i)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  for (int k = 0; k < 81; ++k) {
    Cube* cell = GameScene::getCube(k);
    if (!Cube::isExist(cell)) {
      // A missing cell adds one value only, unlike an existing cell without a piece, which still
      // adds its hasWhat and three placeholders.
      mix(-1);
      continue;
    }
    mix(cell->hasWhat);
    Candy* p = GameScene::array_candy[cell->column][cell->row];
    mix(p ? p->spType : -100);
    mix(p ? p->color : -100);
    mix(p ? int(p->isLocked) : -1);
    ox::Node* bar = GameScene::array_barrier[cell->column][cell->row];
    // The blocker counts through its node name, character by character; a cell without one adds
    // nothing here.
    for (char c : bar ? bar->getName() : std::string()) mix(c);
  }
  mix(Flag::num_usr_score);
  mix(Flag::num_usr_movetime);
  return h;
}
