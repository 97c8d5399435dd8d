// Menu scenes at rest: the home scene's glow, swing, stars and breathing button stop in their rest
// pose while nobody plays and start again on a touch; a still menu is not drawn again.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/media/Sprite.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/widgets/Button.h"
#include "game/dialogs/DialogStar.h"
#include "game/scenes/StartScene.h"
#include "tests/game/scenes/MenuTestSupport.h"

namespace menutest {
namespace {

constexpr int kSecond = 60;  // frames

class MenuRestTest : public MenuTest {
 protected:
  // Draws through a window's renderer from now on: a frame equal to the last one is skipped.
  ox::SdlRenderer* drawLikeTheWindow() {
    auto r = ox::SdlRenderer::createSoftware(480, 800);
    if (!r) return nullptr;
    r->setSkipUnchangedFrames(true);
    ox::SdlRenderer* sdl = r.get();
    h().view()->setRenderer(std::move(r));
    return sdl;
  }
  // Frames drawn (not skipped) among the next `frames`.
  int framesDrawn(ox::SdlRenderer* r, int frames) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) {
      h().step(1);
      drawn += r->lastFrameDrawn();
    }
    return drawn;
  }
  static float turnOf(float degrees) { return std::remainder(degrees, 360.0f); }
};

TEST_F(MenuRestTest, TheHomeSceneComesToRestInItsRestPoseAndATouchWakesIt) {
  boot(&StartScene::createScene);
  StartScene* home = ox::runningLayer<StartScene>();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->getLogo(), nullptr);
  ASSERT_NE(home->getGlow(), nullptr);
  const AmbientMotion& ambient = home->getAmbientMotion();
  ox::Sprite* logo = home->getLogo();
  ox::Sprite* glow = home->getGlow();
  ox::Button* play = home->getPlayButton();
  const ox::Vec2 nowhere{0.05f * Flag::WIN_W, 0.05f * Flag::WIN_H};  // nothing to press there

  uint64_t quietFrom = h().frame();  // the scene opened
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit == 0 ? "after the scene opens" : "after a touch");
    const uint64_t awakeUntil = quietFrom + uint64_t(AmbientMotion::kAwakeSeconds * kSecond);
    h().step(int(awakeUntil - h().frame()) - 30);
    EXPECT_TRUE(ambient.isAwake());
    EXPECT_FALSE(ambient.isAtRest());
    // Each loop ends its round (the swing then settles upright) and the last stars die out.
    ASSERT_TRUE(h().stepUntil([&] { return ambient.isAtRest(); }, 10 * kSecond));
    EXPECT_FALSE(ambient.isAwake());
    EXPECT_FLOAT_EQ(logo->getRotation(), 0);
    EXPECT_NEAR(turnOf(glow->getRotation()), 0, 1e-3);
    EXPECT_FLOAT_EQ(play->getScaleX(), Flag::scaleY);
    EXPECT_FLOAT_EQ(play->getScaleY(), Flag::scaleY);
    h().step(5 * kSecond);
    EXPECT_TRUE(ambient.isAtRest()) << "nothing moves until somebody plays";
    EXPECT_FLOAT_EQ(logo->getRotation(), 0);

    h().touchDown(nowhere);
    h().step(1);
    h().touchUp(nowhere);
    quietFrom = h().frame();
    h().step(kSecond);
    EXPECT_TRUE(ambient.isAwake());
    EXPECT_FALSE(ambient.isAtRest());
    EXPECT_GT(logo->getRotation(), 0) << "the swing starts again from upright";
    EXPECT_GT(turnOf(glow->getRotation()), 0) << "the glow turns again";
    EXPECT_GT(play->getScaleX(), Flag::scaleY) << "the play button breathes again";
  }
}

// Input keeps the home scene awake: a touch every few seconds, and it never rests.
TEST_F(MenuRestTest, TheHomeSceneStaysAwakeWhileSomebodyPlays) {
  boot(&StartScene::createScene);
  StartScene* home = ox::runningLayer<StartScene>();
  ASSERT_NE(home, nullptr);
  const ox::Vec2 nowhere{0.05f * Flag::WIN_W, 0.05f * Flag::WIN_H};
  for (int i = 0; i < 6; ++i) {
    h().step(5 * kSecond);
    h().touchDown(nowhere);
    h().touchUp(nowhere);
    h().step(1);
    EXPECT_TRUE(home->getAmbientMotion().isAwake()) << i;
    EXPECT_FALSE(home->getAmbientMotion().isAtRest()) << i;
  }
}

// A menu that stands still costs no drawing: each frame equal to the last is skipped. On the home
// scene a touch wakes the motion, and the next frames are drawn again.
TEST_F(MenuRestTest, AStillMenuIsNotDrawnAgainUntilSomethingMoves) {
  struct Case {
    const char* scene;
    ox::Scene* (*make)();
    int settle;  // frames until nothing moves
  } cases[] = {
      {"home", &StartScene::createScene, 20 * kSecond},
      {"chapter list", &ChpScene_Scroll::createScene, 2 * kSecond},
      {"level grid", &SmallLevelScene::createScene, 20 * kSecond},  // the next level breathes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    boot(c.make);
    h().step(c.settle);
    ox::SdlRenderer* r = drawLikeTheWindow();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(framesDrawn(r, 1), 1) << "a new renderer draws its first frame";
    EXPECT_EQ(framesDrawn(r, 2 * kSecond), 0);
    if (c.make == &StartScene::createScene) {
      const ox::Vec2 nowhere{0.05f * Flag::WIN_W, 0.05f * Flag::WIN_H};
      h().touchDown(nowhere);
      h().touchUp(nowhere);
      h().step(1);
      EXPECT_EQ(framesDrawn(r, 30), 30) << "the woken glow turns every frame";
    }
    headless.reset();
    app.reset();
  }
}

// The chapter list's star-reward dialog waits for the player: its glow finishes its turn and
// rests, the still picture is not drawn again, and a touch turns it again.
TEST_F(MenuRestTest, TheStarRewardsGlowRestsAndATouchTurnsItAgain) {
  boot(&ChpScene_Scroll::createScene);
  ChpScene_Scroll* list = ox::runningLayer<ChpScene_Scroll>();
  ASSERT_NE(list, nullptr);
  DialogStar* dialog = DialogStar::make(1, 2);
  ASSERT_NE(dialog, nullptr);
  list->addChild(dialog, 5);
  const AmbientMotion& ambient = dialog->getAmbientMotion();
  h().step(2 * kSecond);
  EXPECT_FALSE(ambient.isAtRest());
  ASSERT_TRUE(h().stepUntil([&] { return ambient.isAtRest(); }, 30 * kSecond));
  ox::SdlRenderer* r = drawLikeTheWindow();
  ASSERT_NE(r, nullptr);
  framesDrawn(r, 1);
  EXPECT_EQ(framesDrawn(r, kSecond), 0);
  const ox::Vec2 nowhere{0.05f * Flag::WIN_W, 0.05f * Flag::WIN_H};
  h().touchDown(nowhere);
  h().touchUp(nowhere);
  h().step(1);
  EXPECT_EQ(framesDrawn(r, 30), 30);
  EXPECT_FALSE(ambient.isAtRest());
  EXPECT_FALSE(dialog->claimed()) << "a touch beside the buttons claims nothing";
}

}  // namespace
}  // namespace menutest
