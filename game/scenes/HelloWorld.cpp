// HelloWorld: the preload scene's layout and its frame-by-frame loading.
#include "game/scenes/HelloWorld.h"

#include "engine/app/Director.h"
#include "engine/audio/Audio.h"
#include "engine/base/FileUtils.h"
#include "engine/media/ProgressTimer.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteFrameCache.h"
#include "game/scenes/StartScene.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

namespace {
// update() compares with <=, so frame 10 is still quiet. With a step of 5 the first sheet loads on
// frame 15.
constexpr int kQuietFrames = 10;  // frames before the first load
// Counted from the reset to 0 that follows the last sound, so the full bar stays visible for these
// frames.
constexpr int kHomeFrame = 40;    // frames after the last sound before the home scene
}  // namespace

// Built on the first call and then shared. The order matters: update() loads by index, one sheet
// at a time.
const std::vector<std::string>& HelloWorld::sheetFiles() {
  static const std::vector<std::string> files = {
      "Orchardale-tilex-elements.plist", "Orchardale-tilex-border.plist",
      "Orchardale-tilex-barrier.plist",  "csb_effect1/effect.plist",
      "Orchardale-tilex-chp.plist",      "Orchardale-tilex-gamescene.plist"};
  return files;
}

const std::vector<std::string>& HelloWorld::soundFiles() {
  static const std::vector<std::string> files = {
      "music/msc_bomb_blast.mp3",  "music/msc_boomcommon.mp3", "music/msc_boxmove.mp3",
      "music/msc_button_down.mp3", "music/msc_candymake.mp3",  "music/msc_fail.mp3",
      "music/msc_hengshu.mp3",     "music/msc_great.mp3",      "music/msc_movebonus.mp3",
      "music/msc_virusboom.mp3",   "music/msc_brick.mp3"};
  return files;
}

ox::Scene* HelloWorld::createScene() {
  return ox::sceneWith(create());
}

HelloWorld* HelloWorld::create() {
  return ox::initialised(new HelloWorld());
}

bool HelloWorld::init() {
  if (!ox::Layer::init()) return false;
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  if (ox::Sprite* bg = Flag::getSpriteByTex("loading.jpg")) {
    bg->setPosition({0.5f * W, 0.5f * H});
    bg->setScaleY(Flag::scaleY);
    addChild(bg);
  }
  if (ox::Sprite* text = Flag::getSpriteByTex("loading_text.png")) {
    text->setPosition({0.5f * W, 0.55f * H});
    text->setScaleY(Flag::scaleY);
    addChild(text, 10);
  }
  if (ox::Sprite* back = Flag::getSpriteByTex("loading_back.png")) {
    back->setPosition({0.5f * W, 0.55f * H});
    back->setScaleY(Flag::scaleY);
    // Replaces the vertical stretch set just above with an even scale on small phones, the same
    // one the bar gets, so the bar keeps fitting its frame.
    if (Flag::beSmallPhone) back->setScale(Flag::scaleY);
    addChild(back);
  }
  if (ox::Sprite* bar = Flag::getSpriteByTex("loading_bar.png")) {
    prog_timer = ox::ProgressTimer::create(bar);
    prog_timer->setType(ox::ProgressTimer::Type::BAR);
    prog_timer->setMidpoint({0, 0.5f});
    prog_timer->setBarChangeRate({1, 0});
    prog_timer->setPosition({0.501f * W, 0.55f * H + 1});
    prog_timer->setPercentage(0);
    if (Flag::beSmallPhone) prog_timer->setScale(Flag::scaleY);
    addChild(prog_timer);
  }
  scheduleUpdate();
  return true;
}

void HelloWorld::onEnter() {
  ox::Layer::onEnter();
  // Filled before the first update, which takes its totals from these lists; with both empty it
  // would count nothing as left to load.
  listSheets = sheetFiles();
  listSounds = soundFiles();
}

// Both parts are needed: a sheet that is absent while the host fetches nothing more is not waited
// for, so a missing file cannot hold the start-up for good.
bool HelloWorld::sheetOnItsWay(int index) const {
  return !ox::FileUtils::instance().isFileExist(listSheets[index]) && ADUtil::artPending(0);
}

// One item at most is loaded per frame, which lets the bar be drawn in between. The six sheets
// load on frames 15 to 40, five apart, then the eleven sounds on frames 41 to 51.
void HelloWorld::update(float) {
  ++frameCount;
  if (frameCount <= kQuietFrames) return;
  const int sheets = int(listSheets.size()), sounds = int(listSounds.size());
  // A browser fetches the art while this scene runs: the count holds at a sheet still on its
  // way, and at the step home until the home scene's art is all there (a host that fetches
  // nothing answers no).
  if (frameCount % step == 0 && sheetsLoaded < sheets && sheetOnItsWay(sheetsLoaded)) {
    // Takes back this frame's count, so the next update arrives at the same number and asks again.
    --frameCount;
    return;
  }
  // Frame 40 is also when the last sheet loads, so both totals are checked to tell the step home
  // from that earlier pass.
  if (frameCount == kHomeFrame && sheetsLoaded == sheets && soundsLoaded == sounds &&
      ADUtil::artPending(0)) {
    --frameCount;
    return;
  }
  if (frameCount % step == 0) {
    bool loaded = false;
    if (sheetsLoaded < sheets) {
      ox::SpriteFrameCache::instance().addSpriteFramesWithFile(listSheets[sheetsLoaded]);
      // From here the sounds follow one per frame instead of one in five.
      if (++sheetsLoaded == sheets) step = 1;
      ++itemsDone;
      loaded = true;
    } else if (soundsLoaded < sounds) {
      ox::Audio::get().preloadEffect(listSounds[soundsLoaded]);
      // The count has already passed kHomeFrame by now; starting again from 0 lets it reach that
      // number a second time, and the first ten frames are quiet again.
      if (++soundsLoaded == sounds) frameCount = 0;
      ++itemsDone;
      loaded = true;
    }
    // After the six sheets of seventeen items the bar stands at 35.3 percent.
    if (loaded && prog_timer && sheets + sounds > 0)
      prog_timer->setPercentage(float(itemsDone) / float(sheets + sounds) * 100.0f);
  }
  if (!leaving && sheetsLoaded == sheets && soundsLoaded == sounds && frameCount == kHomeFrame) {
    leaving = true;
    ox::Director::getInstance()->replaceScene(StartScene::createScene());
  }
}
