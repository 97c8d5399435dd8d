// Studio: fresh state for each shot, a level through the play driver, a menu scene booted
// headless, touches, and the PNG files.
//
// Sections: life cycle; level and menu; touches and shots; boards.
#include "tools/screens/Studio.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/scenes/ChpScene_Scroll.h"
#include "game/scenes/HelloWorld.h"
#include "game/scenes/SmallLevelScene.h"
#include "game/shell/Flag.h"
#include "host/bridge/HostBridge.h"

namespace fs = std::filesystem;

namespace screens {

// --- life cycle

Studio::Studio(Folders folders) : folders_(std::move(folders)) {
  ox::setLogToStderr(false);
  ox::installSdlHeadlessDrawing();  // off-screen software drawing: no display needed
  AppDelegate::useGameScenes();
  // The process id in the name keeps two runs at the same time from sharing one store. Only the
  // path is chosen here; fresh() opens it.
  store_ = (fs::temp_directory_path() / ("orch-screens-" + std::to_string(getpid()) + ".sqlite"))
               .string();
}

Studio::~Studio() {
  driver_.reset();
  // menu_ was built on a reference to *app_, so it has to go before app_ does. fresh(), play() and
  // boot() keep the same order.
  menu_.reset();
  app_.reset();
  ox::Settings::reopen("");
  std::remove(store_.c_str());
}

void Studio::fresh() {
  driver_.reset();
  menu_.reset();
  app_.reset();
  ox::Settings::reopen("");
  std::remove(store_.c_str());
  // The old file is removed before this line, so no setting saved by an earlier shot is read back.
  ox::Settings::reopen(store_);
  ox::Audio::install(std::make_unique<ox::RecordingAudio>());
  HostBridge::instance().clear();
  srand48(1);  // what a menu draws (a gift) does not depend on the shots before
  // These are statics and outlive the game objects destroyed above. Left alone, they would make a
  // shot depend on which groups ran before it.
  Flag::TIME_OF_FAIL = 0;
  Flag::scrollPercent = 0;
  Flag::CURRENT_CHARPTER = 1;
  Flag::CURRENT_CHARPTER_RECORD = 0;
  Flag::flag_update_coin = false;
  ChpScene_Scroll::flag_fresh_smalllevel = false;
  SmallLevelScene::CURRENT_PAGE = 0;
}

// --- level and menu

bool Studio::play(const std::string& levels, int chapter, int level, long seed, int w, int h,
                  const BoardLayout* board) {
  // h() prefers menu_, so a menu left over here would take the touches and shots meant for the
  // level.
  menu_.reset();
  app_.reset();
  driver_.reset();
  driver_ = std::make_unique<PlayDriver>(PlayDriver::Options::forLevel(chapter, level, levels, seed)
                                             .withAssets(folders_.assets)
                                             .withBoard(board)
                                             .drawn()
                                             .onScreen(w, h));
  // On failure driver_ stays set, since it holds the error text; the caller has to go by the false
  // result.
  if (!driver_->started()) {
    std::fprintf(stderr, "orchardale-screens: %s\n", driver_->error().c_str());
    return false;
  }
  driver_->runUntilSettled();
  return true;
}

void Studio::boot(ox::Scene* (*make)()) {
  driver_.reset();
  menu_.reset();
  app_.reset();
  auto& files = ox::FileUtils::instance();
  files.setSearchPaths({folders_.levels, folders_.assets});
  ox::Scene* (*first)() = AppDelegate::firstScene;
  // The first scene is a static hook, so `make` is put in just while the headless game is built
  // and the former one is put back afterwards. Later games then start as usual.
  AppDelegate::firstScene = make;
  app_ = std::make_unique<AppDelegate>();
  ox::HeadlessOptions options;
  options.frameSize = {480, 800};
  menu_ = std::make_unique<ox::Headless>(*app_, options);
  AppDelegate::firstScene = first;
  for (const std::string& sheet : HelloWorld::sheetFiles())
    if (files.isFileExist(sheet)) ox::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
  menu_->step(1);
}

// --- touches and shots

ox::Headless& Studio::h() {
  // play() clears menu_ and boot() clears driver_, so at most one game is up. One of them must
  // have run first: with neither set, this would follow a null driver.
  return menu_ ? *menu_ : driver_->headless();
}

void Studio::tap(ox::Vec2 p) {
  h().touchDown(p);
  // A frame runs between press and release, so the game sees them as two separate moments.
  h().step(1);
  h().touchUp(p);
  h().step(1);
}

void Studio::startSwap(int a, int b) {
  Cube* ca = GameScene::getCube(a);
  Cube* cb = GameScene::getCube(b);
  if (!ca || !cb) return;
  const ox::Vec2 from = ca->getPosition();
  // The drag covers 0.6 of a cell length toward b. For b one column to the right in the same row
  // the offset is (1, 0) * Len * 0.6, which ends past the midpoint between the two cells.
  const ox::Vec2 to =
      from + ox::Vec2(float(cb->column - ca->column), float(cb->row - ca->row)) * Flag::Len * 0.6f;
  h().touchDown(from);
  h().step(1);
  h().touchMove(to);
  h().step(1);
  // No frame is stepped after the lift, so the caller decides how far into the swap the shot is
  // taken.
  h().touchUp(to);
}

bool Studio::shoot(const std::string& file) {
  const std::string path = folders_.out + "/" + file;
  if (!h().view() || !h().view()->saveScreenshot(path)) {
    std::fprintf(stderr, "orchardale-screens: %s: cannot write the screenshot\n", path.c_str());
    ++failed;
    return false;
  }
  std::printf("wrote %s\n", path.c_str());
  ++written;
  return true;
}

// --- boards

BoardLayout quietBoard(const std::map<int, std::string>& cells) {
  std::string text;
  for (int k = 0; k < 81; ++k) {
    auto it = cells.find(k);
    // Index 0 is the top left cell, as the text runs from row 8 down to row 0. The top line comes
    // out as 0 1 2 3 0 1 2 3 0 and the one below as 2 3 0 1 2 3 0 1 2.
    const int column = k % 9, row = 8 - k / 9;
    // Red, yellow, blue and green in a pattern that never lines up three nor offers a swap.
    text += it != cells.end() ? it->second : std::to_string((column + 2 * row) % 4);
    text += k % 9 == 8 ? "\n" : " ";
  }
  BoardLayout out;
  std::string error;
  if (!BoardSetup::parse(text, "board", out, error))
    std::fprintf(stderr, "orchardale-screens: %s\n", error.c_str());
  return out;
}

ox::Vec2 centreOf(const ox::Node* n) {
  ox::Size s = n->getContentSize();
  return n->convertToWorldSpace(ox::Vec2(s.width / 2, s.height / 2));
}

}  // namespace screens
