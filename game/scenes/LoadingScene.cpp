// LoadingScene: the pre-level scene's layout, its bar timer and the step into the level.
#include "game/scenes/LoadingScene.h"

#include "engine/actions/Action.h"
#include "engine/app/Director.h"
#include "engine/media/ProgressTimer.h"
#include "engine/media/Sprite.h"
#include "game/board/Candy.h"
#include "game/board/GameScene.h"
#include "game/shell/ADUtil.h"
#include "game/shell/Flag.h"

ox::Scene* LoadingScene::createScene() {
  return ox::sceneWith(create());
}

LoadingScene* LoadingScene::create() {
  return ox::initialised(new LoadingScene());
}

bool LoadingScene::init() {
  if (!ox::Layer::init()) return false;
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  // Whether the host shows its native ad decides the layout: text and bar move down to 0.33 of the
  // height to leave room, so barY must be set before they are placed. leaveWhenReady hides the ad
  // again.
  const bool native = ADUtil::ad_on_loading();
  Flag::flag_has_native = native;
  barY = (native ? 0.33f : 0.55f) * H;
  if (ox::Sprite* bg = Flag::getSpriteByTex("loading.jpg")) {
    bg->setPosition({0.5f * W, 0.5f * H});
    bg->setScaleY(Flag::scaleY);
    addChild(bg);
  }
  if (ox::Sprite* text = Flag::getSpriteByTex("loading_text.png")) {
    text->setPosition({0.5f * W, barY});
    text->setScaleY(Flag::scaleY);
    addChild(text, 10);
  }
  if (ox::Sprite* back = Flag::getSpriteByTex("loading_back.png")) {
    back->setPosition({0.5f * W, barY});
    if (Flag::beSmallPhone) back->setScale(Flag::scaleY);
    addChild(back);
  }
  if (ox::Sprite* bar = Flag::getSpriteByTex("loading_bar.png")) {
    prog_timer = ox::ProgressTimer::create(bar);
    prog_timer->setType(ox::ProgressTimer::Type::BAR);
    prog_timer->setMidpoint({0, 0.5f});
    prog_timer->setBarChangeRate({1, 0});
    prog_timer->setPosition({0.501f * W, barY + 1});
    prog_timer->setPercentage(0);
    if (Flag::beSmallPhone) prog_timer->setScale(Flag::scaleY);
    addChild(prog_timer);
  }
  // This timer drives the bar alone; the time to leave is set separately in onEnter, so a missing
  // bar picture does not keep the level from opening.
  schedule([this](float dt) { func(dt); }, 0.01f, "loading_bar");
  return true;
}

void LoadingScene::func(float) {
  // Counts calls and ignores the elapsed time: 75 ticks give 50 percent, 150 the full bar.
  ++ticks;
  if (prog_timer) prog_timer->setPercentage(float(ticks) / float(kTicksToFull) * 100.0f);
}

void LoadingScene::onEnter() {
  ox::Layer::onEnter();
  // Done while this scene covers the screen, before the delay starts, so the level finds the
  // effects loaded.
  Candy::preloadCrushEffects();
  runAction(ox::Sequence::create(ox::DelayTime::create(kDuration),
                                 ox::CallFunc::create([this] { leaveWhenReady(); })));
}

void LoadingScene::leaveWhenReady() {
  // Reached from the delay in onEnter and from the repeating check below; the guard lets the scene
  // be replaced once.
  if (leaving) return;
  // The level's art may still be on its way (the browser fetches the later chapters after the
  // start): the full bar stays up until the host has it.
  if (ADUtil::artPending(GameScene::GAME_CHARPTER)) {
    // Scheduled on the first failed check alone. The timer then repeats by itself and calls this
    // method until the art is there.
    if (!waitingForArt) schedule([this](float) { leaveWhenReady(); }, 0.1f, "art_wait");
    waitingForArt = true;
    return;
  }
  // Stops the repeating check before the scene goes.
  if (waitingForArt) unschedule("art_wait");
  leaving = true;
  ADUtil::native_hide();
  ox::Director::getInstance()->replaceScene(GameScene::createScene());
}
