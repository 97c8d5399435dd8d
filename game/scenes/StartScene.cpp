// StartScene: the home scene's layout and animations, its buttons, switches and back key.
#include "game/scenes/StartScene.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Sprite.h"
#include "engine/widgets/Button.h"
#include "game/board/GameScene.h"
#include "game/level/DataLevel.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

#include "game/scenes/ChpScene_Scroll.h"

namespace {
// Builds the home layer each time it is entered and turns its touches into scene changes, host
// calls and saved settings. Entry reads the fitting values from Flag, so these must be set before
// the scene runs. The logo and the play button first run a short entrance; the endless motions
// belong to the ambient object, which update feeds with each frame's time. Button touches share
// one handler that chooses by node name, while the two switches have handlers of their own. Play
// may wait on a repeating timer until the host has the art, and only then replaces the scene.
constexpr int kSoundClick = 0;
constexpr int kSoundLogo = 16;
constexpr float kDesignHeight = 800;
// The ambient loops' rounds, in seconds: each ends in the pose the next one starts from.
constexpr float kGlowTurn = 10;  // one full turn of the glow
constexpr float kSwingHalf = 3;  // the logo's swing from one side to the other
constexpr float kSwingDegrees = 15;
constexpr float kBreathHalf = 2;  // the play button widening, and back
}  // namespace

ox::Scene* StartScene::createScene() {
  return ox::sceneWith(create());
}

StartScene* StartScene::create() {
  return ox::initialised(new StartScene());
}

bool StartScene::init() {
  if (!ox::Layer::init()) return false;
  // The listener is registered with this layer as its owner, and the lambda holds a bare pointer
  // to it, so it must not be called once the layer is gone.
  ox::Director::getInstance()->getEventDispatcher()->addKeyReleased(
      this, [this](ox::KeyCode k, ox::Event* e) { onKeyReleased(k, e); });
  return true;
}

// The children are made here rather than in init, so they are laid out with the Flag values
// current at entry. Later positions build on earlier ones: more hangs below play, rank below more,
// and the switches share the rank row.
void StartScene::onEnter() {
  ox::Layer::onEnter();
  const float W = Flag::WIN_W, H = Flag::WIN_H, sY = Flag::scaleY;

  if (ox::Sprite* bg = Flag::getSpriteByTex("loading.jpg")) {
    bg->setPosition({0.5f * W, 0.5f * H});
    bg->setScaleY(sY);
    addChild(bg);
  }

  logo = Flag::getSprite("home_logo.png");
  if (logo) {
    logo->setAnchorPoint({0.5f, 0.0f});
    if (Flag::beSmallPhone) logo->setScale(sY);
    // Read after the small-phone scaling, so the squash further down ends at the fitted scale
    // instead of undoing it.
    const float sx = logo->getScaleX(), sy = logo->getScaleY();
    const float h = logo->getContentSize().height * sy;
    // The anchor is the bottom edge, so a logo of height h rests with its top 0.2 h below the
    // screen's top. It starts W higher, and the MoveBy of -W brings it exactly to rest.
    const ox::Vec2 rest(0.5f * W, H - 1.2f * h);
    logo->setPosition(rest + ox::Vec2(0, W));
    addChild(logo, 2);
    ox::Sprite* logoSprite = logo;
    logo->runAction(ox::Sequence::create(
        ox::MoveBy::create(0.3f, {0, -W}), ox::CallFunc::create([this, logoSprite] {
          Flag::playSound(kSoundLogo);
          // The swing: out to 15 degrees and over to -15, then back upright at the same pace.
          ambient.addLoop(
              logoSprite,
              [] {
                return ox::Sequence::create(ox::RotateTo::create(kSwingHalf, kSwingDegrees),
                                            ox::RotateTo::create(kSwingHalf, -kSwingDegrees));
              },
              [] { return ox::RotateTo::create(kSwingHalf / 2, 0); });
        }),
        ox::ScaleTo::create(0.1f, 1.1f * sx, 0.2f * sy),
        ox::ScaleTo::create(0.1f, 0.9f * sx, 1.1f * sy), ox::ScaleTo::create(0.1f, sx, sy)));

    // Made only when the logo exists, since its place is the middle of the resting logo. The layer
    // order puts the glow at 0, behind the play button at 1 and the logo at 2.
    glow = Flag::getSpriteByTex("sp_bright.png");
    if (glow) {
      glow->setPosition({0.5f * W, H - 1.2f * h + 0.5f * h});
      glow->setVisible(false);
      addChild(glow, 0);
      ambient.addLoop(glow, [] { return ox::RotateBy::create(kGlowTurn, 360); });
      // The 0.6 seconds match the logo's entrance, a 0.3 second drop and three scalings of 0.1, so
      // the glow appears once the logo has settled.
      glow->runAction(ox::Sequence::create(ox::DelayTime::create(0.6f), ox::Show::create()));
    }
    if (ox::ParticleSystem* stars = ox::ParticleSystem::create("particle_home_star.plist")) {
      const ox::Size s = logo->getContentSize();
      // The stars are the logo's child, so this is in the logo's own unscaled coordinates, and
      // they follow its drop, squash and swing.
      stars->setPosition({0.5f * s.width, 0.5f * s.height});
      logo->addChild(stars);
      ambient.addEmitter(stars);
    }
  }

  auto click = [this](ox::Ref* s, ox::Widget::TouchEventType t) { onButtonClick(s, t); };
  btn_play = ox::Button::create("btn_play.png", "btn_play.png");
  btn_play->setName("name_button_play");
  const float playY = H * 360 / kDesignHeight;
  btn_play->setPosition({0.5f * W, playY});
  btn_play->setPressedActionEnabled(true);
  btn_play->setScale(0.1f * sY);
  btn_play->addTouchEventListener(click);
  addChild(btn_play, 1);
  // The button pops from a tenth of its size past full size and back. Breathing must wait for the
  // end of this sequence, as both drive the scale; the flag tells update that it may start.
  btn_play->runAction(ox::Sequence::create(ox::ScaleTo::create(0.2f, 1.1f * sY),
                                           ox::ScaleTo::create(0.2f, sY),
                                           ox::CallFunc::create([this] { flag_breath = true; })));
  const float playH = btn_play->getContentSize().height;

  btn_more = ox::Button::create("btn_more.png", "btn_more.png");
  btn_more->setName("name_button_more");
  // The content height is multiplied by sY, the scale at which play settles, because its scale
  // right now is only a tenth of that.
  const float moreY = playY - 1.25f * playH * sY;
  btn_more->setPosition({0.5f * W, moreY});
  btn_more->setPressedActionEnabled(true);
  btn_more->setScale(sY);
  btn_more->addTouchEventListener(click);
  btn_more->setVisible(ADUtil::hasMoreApps());  // a host with nothing to open shows no More
  addChild(btn_more, 1);

  btn_rank = ox::Button::create("btn_more.png", "btn_more.png");
  btn_rank->setName("name_button_rank");
  // Rank stays hidden, but its row still places both switches, so changing this height moves them
  // too.
  const float rankY = moreY - 1.2f * playH * sY;
  btn_rank->setPosition({0.5f * W, rankY});
  btn_rank->setScale(sY);
  btn_rank->setVisible(false);
  btn_rank->addTouchEventListener(click);
  addChild(btn_rank, 1);

  box_music = ox::CheckBox::create("_msc_on.png", "_msc_on.png", "_msc_off.png", "_msc_off.png",
                                   "_msc_off.png");
  // The switches stand 70 * sY either side of the centre in a 480-wide design: with W 480 and sY 1
  // they are at x 170 and 310.
  box_music->setPosition({(240 - 70 * sY) * W / 480, rankY});
  box_music->setScale(0.8f * sY);
  // Inverted because the checked state shows the off picture.
  box_music->setSelected(!DataLevel::getEnMusic());
  box_music->addEventListener(
      [this](ox::Ref* s, ox::CheckBox::EventType t) { SelectedEvent_Music(s, t); });
  addChild(box_music);

  box_sound = ox::CheckBox::create("_snd_on.png", "_snd_on.png", "_snd_off.png", "_snd_off.png",
                                   "_snd_off.png");
  box_sound->setPosition({(240 + 70 * sY) * W / 480, rankY});
  box_sound->setScale(0.8f * sY);
  box_sound->setSelected(!DataLevel::getEnSound());
  box_sound->addEventListener(
      [this](ox::Ref* s, ox::CheckBox::EventType t) { SelectedEvent_Sound(s, t); });
  addChild(box_sound);

  if (Flag::flag_en_music) Flag::playMusic(0);
  scheduleUpdate();
  // The host answers in screen pixels and layouts use design units. With scale_change 2.25, an
  // answer of 900 is stored as 400; fractions are cut off.
  Flag::Y_button = int(float(Flag::get_Y_Button()) / Flag::scale_change);
}

void StartScene::update(float dt) {
  // Comes before the early return, so the running loops get their time on every frame and not just
  // on the one that starts the breathing.
  ambient.update(dt);
  if (!flag_breath || !btn_play) return;
  // Cleared at once so that the loop is added a single time.
  flag_breath = false;
  const float sY = Flag::scaleY;
  // sY is captured by value because the maker can be called after this update has returned. Only
  // the width grows to 1.1; the height stays at sY.
  ambient.addLoop(btn_play, [sY] {
    return ox::Sequence::create(ox::ScaleTo::create(kBreathHalf, 1.1f * sY, sY),
                                ox::ScaleTo::create(kBreathHalf, sY));
  });
}

void StartScene::onButtonClick(ox::Ref* sender, ox::Widget::TouchEventType type) {
  if (type != ox::Widget::TouchEventType::ENDED) return;
  Flag::playSound(kSoundClick);
  auto* node = dynamic_cast<ox::Node*>(sender);
  if (!node) return;
  const std::string& name = node->getName();
  // These names must match the ones given in onEnter; a button with another name would click and
  // do nothing.
  if (name == "name_button_play") {
    goPlay();
  } else if (name == "name_button_more") {
    ADUtil::showMoreApp();
  } else if (name == "name_button_rank") {
    Rank_GooglePlay();
  }
}

// Serves both the button and the waiting timer, which calls it again every 0.1 seconds. Once
// leaving is set, further presses and ticks return at once, so the scene is replaced only once.
void StartScene::goPlay() {
  if (leaving) return;
  // The menus' and chapter 1's art may still be on its way (a browser fetching it after the home
  // scene's): Play goes on once it is there.
  if (ADUtil::artPending(1)) {
    // Further presses during the wait find waitingForArt set and add no second timer.
    if (!waitingForArt) schedule([this](float) { goPlay(); }, 0.1f, "art_wait");
    waitingForArt = true;
    return;
  }
  if (waitingForArt) unschedule("art_wait");
  leaving = true;
  ox::Director::getInstance()->replaceScene(ChpScene_Scroll::createScene());
}

void StartScene::Rank_GooglePlay() {
  ADUtil::rank();
}

void StartScene::SelectedEvent_Music(ox::Ref* sender, ox::CheckBox::EventType type) {
  auto* box = dynamic_cast<ox::Node*>(sender);
  if (type == ox::CheckBox::EventType::SELECTED) {
    DataLevel::setEnMusic(false);
    Flag::stopMusic();
  } else {
    // Turned on before the track is requested, since playMusic plays only while music is on.
    DataLevel::setEnMusic(true);
    Flag::playMusic(0);
  }
  Flag::playSound(kSoundClick);
  // Feedback without its own sound, as the click has just been played.
  if (box) Flag::pressedAction(box, false);
}

void StartScene::SelectedEvent_Sound(ox::Ref* sender, ox::CheckBox::EventType type) {
  auto* box = dynamic_cast<ox::Node*>(sender);
  if (type == ox::CheckBox::EventType::SELECTED) {
    DataLevel::setEnSound(false);
  } else {
    DataLevel::setEnSound(true);
    // The click is played only when sound comes back on, after the setting has changed; switching
    // off is silent.
    Flag::playSound(kSoundClick);
  }
  if (box) Flag::pressedAction(box, false);
}

void StartScene::onKeyReleased(ox::KeyCode, ox::Event*) {
  Flag::playSound(kSoundClick);
  ADUtil::myExit();
}
