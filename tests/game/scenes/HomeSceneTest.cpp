// The preload, home and pre-level scenes and the gateway, driven headless from launch: the preload
// timing and bar, the play button, the switches and their store, the back key, the gift check and
// the 2.25 s pre-level wait.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/audio/Audio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/media/ProgressTimer.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/RunningLayer.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Button.h"
#include "game/board/GameScene.h"
#include "game/dialogs/DialogGift.h"
#include "game/dialogs/LevelNav.h"
#include "game/level/DataLevel.h"
#include "game/scenes/HelloWorld.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/StartScene.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/Flag.h"
#include "host/bridge/HostBridge.h"
#include "tests/game/GameTestSupport.h"

#if __has_include("game/scenes/ChpScene_Scroll.h")
#include "game/scenes/ChpScene_Scroll.h"
// Set only where the chapter list's header exists; the tests that leave for the chapter list
// expect LoadingScene without it.
#define HOME_TEST_HAS_CHAPTER_LIST 1
#endif

namespace hometest {
namespace {

// Launches the whole game without a window and steps it frame by frame, so times are checked as
// frame counts at 60 a second. A test launches to the preload or on to the home scene, registers
// the host methods it cares about, taps or presses keys, and then looks at which layer is running.
// Host handlers made by the fixture log their names in `hostCalls`, which calls() counts. Scene
// pointers go stale once a scene is replaced, so tests fetch the running layer anew after each
// change of scene.
class HomeSceneTest : public StoreTest {
 protected:
  // The headless runner was built on *app, so it must go before the app does. firstScene is static
  // and outlives the test, so it is put back for the next one.
  void TearDown() override {
    headless.reset();
    app.reset();
    AppDelegate::firstScene = &HelloWorld::createScene;
    StoreTest::TearDown();
  }
  // Launches the game on the preload scene, as the program does.
  void launch() {
    // Set on each launch, so a test that wants other search paths has to change them after
    // launch() and before it steps.
    ox::FileUtils::instance().setSearchPaths({ORCH_LEVEL_DIR, ORCH_ASSET_DIR});
    AppDelegate::firstScene = &HelloWorld::createScene;
    AppDelegate::launchChapter = AppDelegate::launchLevel = 0;
    app = std::make_unique<AppDelegate>();
    headless = std::make_unique<ox::Headless>(*app);
    ASSERT_TRUE(headless->launched());
    if (headless->view()) headless->view()->setRenderer(nullptr);
  }
  // Launches and runs until the home scene is up and its play button has grown in.
  void launchToHome() {
    // The 200 frames are a limit, not a wait: stepping ends as soon as the home scene runs. The 30
    // frames after it let the play button reach its full size, so that taps at its centre land.
    launch();
    ASSERT_TRUE(headless->stepUntil([] { return ox::runningLayer<StartScene>() != nullptr; }, 200));
    headless->step(30);
  }
  // Press and release fall in separate frames, so each tap moves the game on by two frames; count
  // them where a test measures time.
  void tap(ox::Vec2 p) {
    headless->touchDown(p);
    headless->step(1);
    headless->touchUp(p);
    headless->step(1);
  }
  // Goes through the node's world transform, so parents' offsets and scales are taken into
  // account.
  static ox::Vec2 centreOf(const ox::Node* n) {
    ox::Size s = n->getContentSize();
    return n->convertToWorldSpace(ox::Vec2(s.width / 2, s.height / 2));
  }
  // Records the calls of a host method that takes nothing and answers `answer`.
  void hostStatic(const std::string& name, const std::string& sig, long long answer = 0) {
    HostBridge::instance().registerStatic(HostBridge::kActivity, name, sig,
                                          [this, name, answer](const HostBridge::Args&) {
                                            hostCalls.push_back(name);
                                            return answer;
                                          });
  }
  // For methods called on the activity object rather than on its class. The game first gets a
  // handle from getObj, here 7, and the method's handler ignores which handle it is given.
  void hostObject(const std::string& name, const std::string& sig, long long answer = 0) {
    HostBridge::instance().registerStatic(HostBridge::kActivity, "getObj", "()Ljava/lang/Object;",
                                          [](const HostBridge::Args&) { return 7LL; });
    HostBridge::instance().registerMethod(HostBridge::kActivity, name, sig,
                                          [this, name, answer](long long, const HostBridge::Args&) {
                                            hostCalls.push_back(name);
                                            return answer;
                                          });
  }
  // Each comparison adds 1 or 0, so a name that was never called gives 0.
  int calls(const std::string& name) const {
    int n = 0;
    for (const auto& c : hostCalls) n += c == name;
    return n;
  }

  // Declared before `headless`, so that by default too the runner is destroyed before the app it
  // refers to.
  std::unique_ptr<AppDelegate> app;
  std::unique_ptr<ox::Headless> headless;
  std::vector<std::string> hostCalls;
};

TEST_F(HomeSceneTest, PreloadLoadsSheetsThenSoundsAndTheHomeFollowsFortyFramesLater) {
  // The frame cache is shared by the whole process. Emptying it makes sure that the sheets found
  // at the end were loaded by this preload and not by an earlier test.
  ox::SpriteFrameCache::instance().removeSpriteFrames();
  launch();
  headless->step(1);
  HelloWorld* pre = ox::runningLayer<HelloWorld>();
  ASSERT_NE(pre, nullptr);
  ASSERT_NE(pre->getBar(), nullptr);
  EXPECT_EQ(pre->getBar()->getPercentage(), 0);
  // Drops what the launch played; the list of preloaded sounds checked below must then match
  // soundFiles() in full and in order.
  audio().clear();
  const uint64_t start = headless->frame();
  long lastSoundFrame = -1;
  bool fullAtLastSound = false;
  // The limit of 300 frames keeps a preload that never ends from hanging the test.
  while (ox::runningLayer<HelloWorld>() && headless->frame() < start + 300) {
    HelloWorld* p = ox::runningLayer<HelloWorld>();
    // Read before the step, so the frame in which the count goes from 16 to 17 can be told apart
    // from the frames after it.
    const int before = p->getItemsDone();
    headless->step(1);
    // The step may have destroyed p with its scene, so the pointer is only compared here and not
    // followed until it is known to be still running.
    if (ox::runningLayer<HelloWorld>() != p) break;  // replaced (and gone) in this frame
    if (before == 16 && p->getItemsDone() == 17) {
      lastSoundFrame = long(headless->frame());
      fullAtLastSound = p->getBar()->getPercentage() == 100;
    } else if (p->getItemsDone() < 17) {
      EXPECT_LT(p->getBar()->getPercentage(), 100);
    }
  }
  ASSERT_NE(ox::runningLayer<StartScene>(), nullptr) << "the home scene follows the preload";
  ASSERT_GT(lastSoundFrame, 0);
  EXPECT_TRUE(fullAtLastSound) << "the bar is full exactly when the last sound is in";
  // The home scene replaced the preload 40 frames after the last sound.
  EXPECT_EQ(long(headless->frame()) - lastSoundFrame, 40);
  std::vector<std::string> preloaded;
  // Other audio events, such as the home scene's music, are left out of the comparison.
  for (const auto& e : audio().events())
    if (e.kind == ox::AudioEvent::Preload) preloaded.push_back(e.path);
  EXPECT_EQ(preloaded, HelloWorld::soundFiles());
  for (const auto& sheet : HelloWorld::sheetFiles())
    EXPECT_TRUE(ox::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(sheet)) << sheet;
  // Looks up one frame by name as well, which shows that the sheets' frames were registered and
  // not only that the files were marked as loaded.
  EXPECT_NE(ox::SpriteFrameCache::instance().getSpriteFrameByName("home_logo.png"), nullptr);
}

TEST_F(HomeSceneTest, PreloadWaitsForArtTheHostIsStillFetching) {
  // The assets as a browser has them while its first package arrives: all but the second sheet.
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs that go on side by side out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("orch-arriving-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string late = HelloWorld::sheetFiles()[1];
  // Links stand for the files, so nothing is copied; the second sheet alone is left out, as if it
  // had not been downloaded yet.
  for (const auto& e : fs::directory_iterator(ORCH_ASSET_DIR))
    if (e.path().filename() != late) fs::create_symlink(e.path(), dir / e.path().filename());
  bool fetching = true;
  // The handler reads the local `fetching` by reference, so later changes to it take effect at
  // once. It must be unregistered before the test ends and the variable is gone.
  HostBridge::instance().registerStatic(
      HostBridge::kActivity, "art_pending", "(I)Z",
      [&](const HostBridge::Args&) -> long long { return fetching; });
  ox::SpriteFrameCache::instance().removeSpriteFrames();
  launch();
  // launch() has just set the full asset folder, and no frame has been stepped since, so the
  // preload looks for its files in the incomplete folder from the start.
  ox::FileUtils::instance().setSearchPaths({ORCH_LEVEL_DIR, dir.string()});
  // Two seconds, far more than one item needs, so a count still at 1 means waiting and not
  // slowness.
  headless->step(120);
  HelloWorld* pre = ox::runningLayer<HelloWorld>();
  ASSERT_NE(pre, nullptr);
  EXPECT_EQ(pre->getItemsDone(), 1) << "the first sheet loads, the second waits";

  fs::create_symlink(fs::path(ORCH_ASSET_DIR) / late, dir / late);  // it arrives
  // All 17 items are in well within 200 frames, and the usual 40-frame pause is over too. Only the
  // host's answer that art is still pending holds the preload back now.
  headless->step(200);
  pre = ox::runningLayer<HelloWorld>();
  ASSERT_NE(pre, nullptr) << "no home before chapter 1's art is all there";
  EXPECT_EQ(pre->getItemsDone(), 17);
  EXPECT_TRUE(ox::SpriteFrameCache::instance().isSpriteFramesWithFileLoaded(late));

  fetching = false;
  headless->step(2);
  EXPECT_NE(ox::runningLayer<StartScene>(), nullptr);
  HostBridge::instance().unregister(HostBridge::kActivity, "art_pending", "(I)Z");
  // The paths go back to the real folder before the temporary one is deleted, so no lookup points
  // into a missing folder.
  ox::FileUtils::instance().setSearchPaths({ORCH_LEVEL_DIR, ORCH_ASSET_DIR});
  fs::remove_all(dir);
}

TEST_F(HomeSceneTest, HomeShowsItsButtonsTheRankButtonStaysHiddenAndMenuMusicPlays) {
  launchToHome();
  StartScene* home = ox::runningLayer<StartScene>();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->getLogo(), nullptr);
  EXPECT_TRUE(home->getPlayButton()->isVisible());
  EXPECT_FALSE(home->getRankButton()->isVisible());
  // A selected box means switched off, so with both switches on neither box is selected.
  EXPECT_FALSE(home->getMusicBox()->isSelected());
  EXPECT_FALSE(home->getSoundBox()->isSelected());
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  // A tap where the hidden rank button lies reaches no host.
  hostObject("rank", "()V");
  tap(home->getRankButton()->getPosition());
  EXPECT_EQ(calls("rank"), 0);
}

TEST_F(HomeSceneTest, MoreShowsOnlyWhereTheHostHasOtherGamesToOpen) {
  launchToHome();
  const struct Case {
    const char* host;
    bool registered;
    long long answer;
    bool shown;
  } cases[] = {{"a host without the question", false, 0, false},
               {"a host with nothing to open", true, 0, false},
               {"a host with other games", true, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    // Takes away the answer of the case before; the first case needs the question to have no
    // handler at all.
    HostBridge::instance().unregister(HostBridge::kActivity, "hasMore", "()Z");
    if (c.registered) hostStatic("hasMore", "()Z", c.answer);
    hostStatic("showMore", "()V");
    hostCalls.clear();
    // A new home scene for each case, so that the button's visibility is worked out from this
    // case's answer.
    ox::Director::getInstance()->replaceScene(StartScene::createScene());
    headless->step(30);
    StartScene* home = ox::runningLayer<StartScene>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getMoreButton()->isVisible(), c.shown);
    // More asks the host for its other games; hidden, a tap there reaches no host.
    tap(centreOf(home->getMoreButton()));
    EXPECT_EQ(calls("showMore"), c.shown ? 1 : 0);
  }
}

TEST_F(HomeSceneTest, PlayWaitsWhileTheHostStillFetchesChapterOnesArt) {
  launchToHome();
  bool fetching = true;
  // Keeps the chapter number passed with each question, so the test can check which chapter's art
  // was asked for.
  std::vector<int> asked;
  HostBridge::instance().registerStatic(HostBridge::kActivity, "art_pending", "(I)Z",
                                        [&](const HostBridge::Args& a) -> long long {
                                          asked.push_back(a.at(0));
                                          return fetching;
                                        });
  StartScene* home = ox::runningLayer<StartScene>();
  ASSERT_NE(home, nullptr);
  tap(centreOf(home->getPlayButton()));
  // One second is about ten of the 0.1 s checks, and each of them is told that the art is still
  // pending.
  headless->step(60);
  EXPECT_EQ(ox::runningLayer<StartScene>(), home) << "Play waits for the art";
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), 1);
  fetching = false;
  // 0.1 s is six frames, which leaves two for the scene change.
  headless->step(8);  // the next check, 0.1 s on, then the new scene
  EXPECT_EQ(ox::runningLayer<StartScene>(), nullptr) << "and goes on once it is there";
  HostBridge::instance().unregister(HostBridge::kActivity, "art_pending", "(I)Z");
}

TEST_F(HomeSceneTest, PlayLeavesTheHomeForTheNextScene) {
  launchToHome();
  StartScene* home = ox::runningLayer<StartScene>();
  ASSERT_NE(home, nullptr);
  // Clears earlier sounds, so the first effect found below belongs to the tap on Play.
  audio().clear();
  tap(centreOf(home->getPlayButton()));
  headless->step(2);
  EXPECT_EQ(ox::runningLayer<StartScene>(), nullptr);
#ifdef HOME_TEST_HAS_CHAPTER_LIST
  EXPECT_NE(ox::runningLayer<ChpScene_Scroll>(), nullptr);
#else
  EXPECT_NE(ox::runningLayer<LoadingScene>(), nullptr);
  EXPECT_EQ(GameScene::GAME_CHARPTER, 1);
  EXPECT_EQ(GameScene::GAME_LEVEL, 1);
#endif
  ASSERT_FALSE(audio().effects().empty());
  EXPECT_NE(audio().effects().front().path.find("msc_button_down"), std::string::npos);
}

// The frame counts add up from the gateway call: 1 + 95 is 96 frames or 1.6 s, 30 more make 126 or
// 2.1 s, and 12 more make 138 or 2.3 s. The level is due at 2.25 s, which is frame 135, so the
// last two checks fall on either side of it.
TEST_F(HomeSceneTest, TheGatewayOpensAGameSceneAfterTwoAndAQuarterSeconds) {
  launchToHome();
  GameScene::GAME_CHARPTER = 1;
  GameScene::GAME_LEVEL = 2;
  hostObject("native_hide", "()V");
  GameScene::gotoGameScene(ox::runningLayer<StartScene>());
  headless->step(1);
  LoadingScene* pre = ox::runningLayer<LoadingScene>();
  ASSERT_NE(pre, nullptr);
  // The bar's height when no native ad is shown; with one it sits at 0.33 of the height.
  EXPECT_FLOAT_EQ(pre->getBarY(), 0.55f * Flag::WIN_H);
  // 1.5 s fills the bar; the level is still ahead.
  headless->step(95);
  EXPECT_NEAR(pre->getBar()->getPercentage(), 100, 2);
  headless->step(30);  // about 2.1 s
  EXPECT_EQ(ox::runningLayer<LoadingScene>(), pre);
  EXPECT_EQ(ox::runningLayer<GameScene>(), nullptr);
  // The host is told to hide its native view only when the level opens, not while the bar is still
  // filling.
  EXPECT_EQ(calls("native_hide"), 0);
  headless->step(12);  // past 2.25 s
  EXPECT_EQ(ox::runningLayer<LoadingScene>(), nullptr);
  ASSERT_NE(ox::runningLayer<GameScene>(), nullptr);
  EXPECT_EQ(calls("native_hide"), 1);
  // The board is checked a little after the scene is up, since it need not be there in the scene's
  // first frame.
  headless->step(2);
  EXPECT_FALSE(GameScene::list_Cube.empty()) << "the level's board is built";
}

TEST_F(HomeSceneTest, ALevelWhoseArtIsStillOnItsWayWaitsWithTheFullBar) {
  launchToHome();
  bool pending = true;
  std::vector<int> asked;
  HostBridge::instance().registerStatic(HostBridge::kActivity, "art_pending", "(I)Z",
                                        [&](const HostBridge::Args& a) -> long long {
                                          asked.push_back(a.at(0));
                                          return pending;
                                        });
  // Chapter 3 and not 1, so the check on `asked` can tell the level's own chapter from a fixed 1.
  GameScene::GAME_CHARPTER = 3;
  GameScene::GAME_LEVEL = 1;
  // Goes straight to the loading scene without the gateway, so only the wait for art is under
  // test.
  ox::Director::getInstance()->replaceScene(LoadingScene::createScene());
  headless->step(60 * 5);  // well past 2.25 s
  LoadingScene* pre = ox::runningLayer<LoadingScene>();
  ASSERT_NE(pre, nullptr) << "no level before its art is there";
  EXPECT_TRUE(pre->isWaitingForArt());
  EXPECT_NEAR(pre->getBar()->getPercentage(), 100, 0.01);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), 3) << "the host is asked for the level's own chapter";
  pending = false;
  headless->step(7);  // the next check, 0.1 s on
  EXPECT_EQ(ox::runningLayer<LoadingScene>(), nullptr);
  EXPECT_NE(ox::runningLayer<GameScene>(), nullptr);
  HostBridge::instance().unregister(HostBridge::kActivity, "art_pending", "(I)Z");
}

// Level 5 is the last without a gift check and level 6 the first with one. The host says yes to
// the gift throughout, so the zero count after levels 1 and 5 shows that it was not even asked.
TEST_F(HomeSceneTest, TheFirstFiveLevelsNeverAskForTheGiftAndANativeAdLowersTheBar) {
  launchToHome();
  hostStatic("beGiftAvailable", "()Z", 1);
  hostObject("ad_on_loading", "()Z", 1);
  for (int level : {1, 5}) {
    GameScene::GAME_CHARPTER = 1;
    GameScene::GAME_LEVEL = level;
    // Asks for any layer, because the first pass starts from the home scene and the second from
    // the loading scene left by the first.
    GameScene::gotoGameScene(ox::runningLayer<ox::Layer>());
    headless->step(1);
    ASSERT_NE(ox::runningLayer<LoadingScene>(), nullptr) << level;
    EXPECT_FLOAT_EQ(ox::runningLayer<LoadingScene>()->getBarY(), 0.33f * Flag::WIN_H);
    EXPECT_TRUE(Flag::flag_has_native);
  }
  EXPECT_EQ(calls("beGiftAvailable"), 0);
  ox::clearLogCapture();
  GameScene::GAME_CHARPTER = 1;
  GameScene::GAME_LEVEL = 6;
  ox::Layer* from = ox::runningLayer<ox::Layer>();
  // Remembered so that the test can tell a dialog laid over the same scene from a change of scene.
  ox::Scene* scene = ox::Director::getInstance()->getRunningScene();
  GameScene::gotoGameScene(from);
  headless->step(1);
  EXPECT_EQ(calls("beGiftAvailable"), 2) << "the gateway, then the gift dialog for its box";
  EXPECT_EQ(ox::Director::getInstance()->getRunningScene(), scene) << "the gift dialog first";
  bool gift = false;
  // The dialog is looked for among the children of the layer handed to the gateway; a cast that
  // fails gives null, which counts as false.
  for (ox::Node* n : from->getChildren()) gift = gift || dynamic_cast<DialogGift*>(n);
  EXPECT_TRUE(gift);
}

TEST_F(HomeSceneTest, MusicAndSoundBoxesPersistTheirSwitch) {
  launchToHome();
  StartScene* home = ox::runningLayer<StartScene>();
  ASSERT_NE(home, nullptr);
  tap(centreOf(home->getMusicBox()));
  EXPECT_TRUE(home->getMusicBox()->isSelected());
  EXPECT_FALSE(DataLevel::getEnMusic());
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  headless->step(20);
  // Cleared after the music box's tap, so that its sounds are not taken for the sound box's.
  audio().clear();
  tap(centreOf(home->getSoundBox()));
  EXPECT_TRUE(home->getSoundBox()->isSelected());
  EXPECT_FALSE(DataLevel::getEnSound());
  EXPECT_TRUE(audio().effects().empty()) << "switching sound off is silent";

  // A new home scene reads both switches back from the store and plays no music.
  Flag::flag_en_music = Flag::flag_en_sound = true;
  audio().clear();
  ox::Director::getInstance()->replaceScene(StartScene::createScene());
  headless->step(2);
  home = ox::runningLayer<StartScene>();
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->getMusicBox()->isSelected());
  EXPECT_TRUE(home->getSoundBox()->isSelected());
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  // Checks the events too, since music that was started and stopped again would leave nothing
  // playing at this point.
  for (const auto& e : audio().events()) EXPECT_NE(e.kind, ox::AudioEvent::PlayMusic);

  // Switched back on: the menu track starts again and the choice is stored.
  headless->step(30);
  tap(centreOf(home->getMusicBox()));
  tap(centreOf(home->getSoundBox()));
  EXPECT_TRUE(DataLevel::getEnMusic());
  EXPECT_TRUE(DataLevel::getEnSound());
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(HomeSceneTest, BackOnTheHomeAsksTheHostToExitAfterTheClick) {
  launchToHome();
  hostStatic("MyExit", "()V");
  audio().clear();
  headless->key(ox::KeyCode::BACK);
  // One frame is enough: the click and the request to exit both come from the same key press, once
  // each.
  headless->step(1);
  EXPECT_EQ(calls("MyExit"), 1);
  ASSERT_EQ(audio().effects().size(), 1u);
  EXPECT_NE(audio().effects()[0].path.find("msc_button_down"), std::string::npos);
}

TEST_F(HomeSceneTest, TheDialogsRetryGoesThroughTheGatewayAndTheirMenuToTheChapterList) {
  launchToHome();
  GameScene::GAME_CHARPTER = 1;
  GameScene::GAME_LEVEL = 3;
  LevelNav::enterLevel(ox::runningLayer<StartScene>());
  headless->step(1);
  EXPECT_NE(ox::runningLayer<LoadingScene>(), nullptr);
  // The wait of 2.25 s is 135 frames, so the limit of 200 leaves room to spare.
  ASSERT_TRUE(headless->stepUntil([] { return ox::runningLayer<GameScene>() != nullptr; }, 200));
  headless->step(2);
  LevelNav::toChapterMap(ox::runningLayer<GameScene>());
  headless->step(1);
#ifdef HOME_TEST_HAS_CHAPTER_LIST
  EXPECT_NE(ox::runningLayer<ChpScene_Scroll>(), nullptr);
#else
  EXPECT_NE(ox::runningLayer<LoadingScene>(), nullptr);
#endif
}

}  // namespace
}  // namespace hometest
