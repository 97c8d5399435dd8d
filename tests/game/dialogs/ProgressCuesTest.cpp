// What a level tells the player of their progress: the star marks light the stars the win gives,
// the fail dialog says why the level was lost and what was left, a win earns coins where the host
// sells none, a score goal shows its target, the goal dialog the level's best, the dialogs lead
// back to the level grid, and the arrow keys step from the pause dialog into open levels only.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/scene/RunningLayer.h"
#include "game/dialogs/DialogFail.h"
#include "game/dialogs/DialogPaused.h"
#include "game/dialogs/DialogSuccess.h"
#include "game/dialogs/DialogTarget.h"
#include "game/dialogs/LevelNav.h"
#include "game/goals/LabelTarget.h"
#include "game/level/DataLevel.h"
#include "game/scenes/ChpScene_Scroll.h"
#include "game/scenes/SmallLevelScene.h"
#include "game/turn/GameSwap.h"
#include "game/turn/MoveBonus.h"
#include "host/bridge/HostBridge.h"
#include "tests/game/goals/GoalsTestSupport.h"

namespace goaltest {
namespace {

class ProgressCuesTest : public GoalsTest {
 protected:
  void SetUp() override {
    GoalsTest::SetUp();
    savedChapter = Flag::CURRENT_CHARPTER;
    savedPage = SmallLevelScene::CURRENT_PAGE;
    savedFresh = ChpScene_Scroll::flag_fresh_smalllevel;
  }
  void TearDown() override {
    GoalsTest::TearDown();
    Flag::CURRENT_CHARPTER = savedChapter;
    SmallLevelScene::CURRENT_PAGE = savedPage;
    ChpScene_Scroll::flag_fresh_smalllevel = savedFresh;
  }
  static int litMarks() {
    int n = 0;
    for (ox::Sprite* m : {GameSwap::sp_star0, GameSwap::sp_star1, GameSwap::sp_star2})
      n += m && m->getName() == "prog_star_up.png";
    return n;
  }
  // Opens the pause dialog with the back key and waits until it stands still.
  void pauseAndWait() {
    h().key(ox::KeyCode::BACK);
    ASSERT_TRUE(waitFor([] { return GameScene::dialogPaused && !DialogPaused::flag_moving; }, 120));
  }
  // The fail dialog over the running level, as the lost state opens it.
  static DialogFail* openFail() {
    GameScene::STATE_OF_GAME = 0;
    auto* d = DialogFail::make();
    if (!d) return nullptr;
    GameScene::layerPaused->addChild(d, 9);
    GameScene::dialogFail = d;
    return d;
  }
  // The level's own goal panel (above the board, not a dialog's copy).
  static LabelTarget* goalPanel() {
    LabelTarget* found = nullptr;
    std::function<void(ox::Node*)> walk = [&](ox::Node* n) {
      for (ox::Node* c : n->getChildren()) {
        if (auto* p = dynamic_cast<LabelTarget*>(c); p && p->isInLevel()) found = p;
        walk(c);
      }
    };
    if (ox::Scene* s = ox::Director::getInstance()->getRunningScene()) walk(s);
    return found;
  }
  // A level on the stage now (the scene a dialog or key replaced the played one with).
  static GameScene* levelOnStage() { return ox::runningLayer<GameScene>(); }

  int savedChapter = 0, savedPage = 0;
  bool savedFresh = false;
};

// --- stars

// The marks on the bar light exactly the stars the result gives: the bar's own share plus the
// moves left, at least one. A win with moves left runs the bonus first, which may add more.
TEST_F(ProgressCuesTest, TheStarMarksLightTheStarsTheWinGives) {
  const struct {
    const char* name;
    float prog;
    int movesLeft;
  } cases[] = {
      {"a win on nothing left below the first mark", 0.1f, 0},  // once: 0 lit, 1 given
      {"a win on nothing left past the first mark", 0.35f, 0},
      {"a win on nothing left past the third mark", 0.95f, 0},
      {"a win with 8 of 20 moves left below the first mark", 0.1f, 8},
      {"a win with 8 of 20 moves left past the first mark", 0.35f, 8},  // once: 1 lit, 2 given
      {"a win with 15 of 20 moves left", 0.1f, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataLevel::setLevelData(kChapter, 5, 0);  // the store keeps a level's best
    play(kChapter, 5);
    Flag::userprog = c.prog;
    Flag::flag_update_prog = true;
    h().step(1);
    const int before = litMarks();
    Flag::num_usr_movetime = c.movesLeft;
    winNow();
    ASSERT_TRUE(waitFor([] { return GameScene::dialogSuccess != nullptr; }, 60 * 60));
    h().step(1);
    const int given = Flag::getStarRate();
    EXPECT_GE(litMarks(), before);
    EXPECT_EQ(litMarks(), given) << "the bar lit " << litMarks() << ", the result gives " << given;
    EXPECT_EQ(DataLevel::getLevelData(kChapter, 5, DataLevel::kLocked), given);
    driver.reset();
  }
}

// --- the lost level

TEST_F(ProgressCuesTest, TheFailDialogSaysWhyTheLevelWasLostAndWhatWasLeft) {
  const struct {
    const char* name;
    int level;
    int movesLeft;  // when the level is lost
    const char* reason;
  } cases[] = {
      {"out of moves", 1, 0, "Out of moves!"},
      {"out of time", 3, 0, "Out of time!"},
      {"a timer bomb with moves left", 4, 6, "A timer bomb went off!"},
      {"no move left on the board", 1, 6, "No moves left!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Flag::TIME_OF_FAIL = 0;  // a first loss: no second-chance offer
    play(kChapter, c.level);
    // Level 1 asks for 5 of colour 0, 4 of colour 2 and 2 colour specials: 2 of colour 0 taken,
    // colour 2 met.
    Flag::num_usr_candy0 = 2;
    Flag::num_usr_candy2 = Flag::num_target_candy2;
    Flag::num_usr_movetime = c.movesLeft;
    DialogFail* d = openFail();
    ASSERT_NE(d, nullptr);
    auto* reason = dynamic_cast<ox::Label*>(d->panel()->getChildByName(DialogFail::kReasonName));
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->getString(), c.reason);
    LabelTarget* left = d->goalsLeft();
    ASSERT_NE(left, nullptr);
    if (c.level == 1) {
      ASSERT_NE(left->countLabel(LabelTarget::kCandy0), nullptr);
      EXPECT_EQ(left->countLabel(LabelTarget::kCandy0)->getString(), "3") << "5 asked, 2 taken";
      EXPECT_TRUE(left->isCompleted(LabelTarget::kCandy2)) << "a met goal shows its check";
      EXPECT_EQ(left->countLabel(LabelTarget::kKing)->getString(), "2");
    } else {
      // The score alone: the points it missed.
      ASSERT_NE(left->scoreLabel(), nullptr);
      EXPECT_EQ(left->scoreLabel()->getString(), std::to_string(DialogFail::scoreShort()));
    }
    driver.reset();
  }
}

TEST_F(ProgressCuesTest, AMissedScoreBesideOtherGoalsIsSaidInWords) {
  play(kChapter, 1);
  Flag::num_usr_score = Flag::num_target_score - 250;
  Flag::num_usr_movetime = 0;
  ASSERT_NE(openFail(), nullptr);
  auto* line = dynamic_cast<ox::Label*>(
      GameScene::dialogFail->panel()->getChildByName(DialogFail::kScoreShortName));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getString(), "Score: 250 short");
}

// --- coins

TEST_F(ProgressCuesTest, AWinEarnsTheCoinsTheHostPaysOnceAndSaysSo) {
  const struct {
    const char* name;
    bool hostPays;
    float prog;
    int coins;  // earned
  } cases[] = {
      {"a host that sells coins", false, 0.95f, 0},
      {"no store, one star", true, 0.1f, 40},
      {"no store, three stars", true, 0.95f, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.hostPays)
      HostBridge::instance().registerStatic(
          HostBridge::kActivity, "coinsForWin", "(I)I",
          [](const HostBridge::Args& a) -> long long { return 30 + 10 * a[0]; });
    DataLevel::setUsrCoins(100);
    play(kChapter, 5);
    Flag::userprog = c.prog;
    Flag::num_usr_movetime = 0;
    winNow();
    ASSERT_TRUE(waitFor([] { return GameScene::dialogSuccess != nullptr; }, 200));
    h().step(120);
    DialogSuccess* d = GameScene::dialogSuccess;
    EXPECT_EQ(d->coinsEarned(), c.coins);
    EXPECT_EQ(DataLevel::getUsrCoins(), 100 + c.coins) << "paid once";
    auto* said = dynamic_cast<ox::Label*>(d->panel()->getChildByName(DialogSuccess::kEarnedName));
    EXPECT_EQ(said != nullptr, c.coins > 0);
    if (said) {
      EXPECT_EQ(said->getString(), "+" + std::to_string(c.coins) + " coins");
    }
    driver.reset();
    HostBridge::instance().clear();
  }
}

// --- the score goal and the level's record

TEST_F(ProgressCuesTest, AScoreOnlyLevelShowsItsTargetInThePanelAndTheGoalDialog) {
  play(kChapter, 5);
  ASSERT_GT(Flag::num_target_score, 0);
  LabelTarget* panel = goalPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->scoreLabel(), nullptr) << "not an empty goal box";
  EXPECT_EQ(panel->scoreLabel()->getString(), std::to_string(Flag::num_target_score));
  // In the level it counts down the points still to make, and its check comes at the target.
  Flag::num_usr_score = Flag::num_target_score - 700;
  h().step(1);
  EXPECT_EQ(panel->scoreLabel()->getString(), "700");
  EXPECT_FALSE(panel->isScoreCompleted());
  Flag::num_usr_score = Flag::num_target_score;
  h().step(1);
  EXPECT_TRUE(panel->isScoreCompleted());
  EXPECT_FALSE(panel->scoreLabel()->isVisible());

  // The goal dialog shows the target itself.
  DialogTarget* d = DialogTarget::make();
  ASSERT_NE(d, nullptr);
  GameScene::layerPaused->addChild(d);
  LabelTarget* copy = nullptr;
  for (ox::Node* n : DialogTarget::bg->getChildren())
    if (auto* p = dynamic_cast<LabelTarget*>(n)) copy = p;
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->scoreLabel(), nullptr);
  EXPECT_EQ(copy->scoreLabel()->getString(), std::to_string(Flag::num_target_score));
}

TEST_F(ProgressCuesTest, ALevelWithOtherGoalsShowsNoScoreSlot) {
  play(kChapter, 1);
  ASSERT_NE(goalPanel(), nullptr);
  EXPECT_EQ(goalPanel()->scoreLabel(), nullptr);
  EXPECT_GT(goalPanel()->getNumTarget(), 0);
}

TEST_F(ProgressCuesTest, TheGoalDialogShowsTheLevelsBestScoreAndStars) {
  const struct {
    const char* name;
    int state, best;
    const char* says;
    bool stars;
  } cases[] = {
      {"never won", 0, 0, "Not won yet", false},
      {"won with two stars", 2, 15320, "Best 15320", true},
      {"won with three stars", 3, 900, "Best 900", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataLevel::setLevelData(kChapter, 2, c.state);
    DataLevel::setBestScore(kChapter, 2, c.best);
    play(kChapter, 2);
    GameScene::STATE_OF_GAME = 0;
    DialogTarget* d = DialogTarget::make();
    ASSERT_NE(d, nullptr);
    GameScene::layerPaused->addChild(d);
    ASSERT_NE(d->getRecord(), nullptr);
    EXPECT_EQ(d->getRecord()->getString(), c.says);
    EXPECT_EQ(DialogTarget::bg->getChildByName(DialogTarget::kRecordStarsName) != nullptr, c.stars);
    driver.reset();
  }
}

// Every level of the game with goal fruit: no exit arrow reaches over the booster panel, even at
// the low end of its bob, on a tall and a short screen.
TEST_F(ProgressCuesTest, FruitExitArrowsNeverCoverTheBoosterPanel) {
  int levels = 0;
  for (ox::Size screen : {ox::Size(480, 800), ox::Size(480, 640)}) {
    for (int chapter = 1; chapter <= 4; ++chapter) {
      for (int level = 1; level <= 48; ++level) {
        std::string text;
        const std::string file = std::string(ORCH_LEVEL_DIR) + "/data" + std::to_string(chapter) +
                                 "/data" + std::to_string(level) + ".txt";
        if (!ox::readWholeFile(file, text) || text.find("fruit:0:0") != std::string::npos) continue;
        SCOPED_TRACE(testing::Message()
                     << chapter << "-" << level << " on " << screen.width << "x" << screen.height);
        driver.reset();
        const auto o = PlayDriver::Options::forLevel(chapter, level, ORCH_LEVEL_DIR, 7)
                           .withAssets(ORCH_ASSET_DIR)
                           .onScreen(int(screen.width), int(screen.height));
        driver = std::make_unique<PlayDriver>(o);
        ASSERT_TRUE(driver->started()) << driver->error();
        ox::Node* panel = scene()->magicPanel;
        ASSERT_NE(panel, nullptr);
        const float panelTop = panel->convertToWorldSpace({0, panel->getContentSize().height}).y;
        // The lowest point of each arrow's bob, followed over a whole bob (1.5 s): play may
        // begin anywhere in it (after a card of new elements, say).
        std::vector<float> lowest;
        for (int f = 0; f <= 95; ++f) {
          size_t i = 0;
          for (ox::Node* n : GameScene::layerAnimation->getChildren()) {
            if (n->getName() != GameScene::kExitArrowName) continue;
            const float bottom = n->getParent()->convertToWorldSpace(n->getPosition()).y -
                                 n->getContentSize().height * n->getScaleY();
            if (i == lowest.size()) lowest.push_back(bottom);
            lowest[i] = std::min(lowest[i], bottom);
            ++i;
          }
          driver->headless().step(1);
        }
        int arrows = 0;
        for (float bottom : lowest) {
          ++arrows;
          EXPECT_GE(bottom, panelTop - 1.0f) << "arrow " << arrows;
        }
        EXPECT_GT(arrows, 0) << "a goal-fruit level has its exits";
        ++levels;
      }
    }
  }
  EXPECT_GT(levels, 0);
}

// --- ways out

TEST_F(ProgressCuesTest, MenuAndCloseLeadToTheLevelGridOnTheLevelsPage) {
  const struct {
    const char* name;
    int chapter, level;
    int page;
  } cases[] = {
      {"win, close", 3, 1, 0},
      {"loss, menu", 3, 1, 0},
      {"pause, menu", 4, 48, 2},
      {"win, close, level 48", 2, 48, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Flag::CURRENT_CHARPTER = 1;
    SmallLevelScene::CURRENT_PAGE = 0;
    play(c.chapter, c.level);
    const std::string name = c.name;
    ox::Sprite* button = nullptr;
    if (name.rfind("win", 0) == 0) {
      Flag::num_usr_movetime = 0;
      winNow();
      ASSERT_TRUE(waitFor([] { return GameScene::dialogSuccess != nullptr; }, 200));
      h().step(120);
      button = static_cast<ox::Sprite*>(
          GameScene::dialogSuccess->panel()->getChildByName(ResultDialog::kClose));
    } else if (name.rfind("loss", 0) == 0) {
      Flag::TIME_OF_FAIL = 0;
      loseNow();
      ASSERT_TRUE(waitFor([] { return GameScene::dialogFail != nullptr; }, 200));
      h().step(120);
      button = static_cast<ox::Sprite*>(
          GameScene::dialogFail->panel()->getChildByName(ResultDialog::kMenu));
    } else {
      pauseAndWait();
      h().step(40);
      button = static_cast<ox::Sprite*>(DialogPaused::bg->getChildByName("btn_menu.png"));
    }
    ASSERT_TRUE(button && button->isVisible());
    tap(centreOf(button));
    ASSERT_TRUE(waitFor([] { return ox::runningLayer<SmallLevelScene>() != nullptr; }, 60));
    EXPECT_EQ(ox::runningLayer<ChpScene_Scroll>(), nullptr);
    EXPECT_EQ(Flag::CURRENT_CHARPTER, c.chapter);
    EXPECT_EQ(ox::runningLayer<SmallLevelScene>()->getPageView()->getCurrentPageIndex(), c.page);
    driver.reset();
  }
}

// The arrow keys step through the levels only from the pause dialog, once it stands still, and
// never into a locked level (nor past the last one).
TEST_F(ProgressCuesTest, TheArrowKeysStepFromThePauseDialogIntoOpenLevelsOnly) {
  const struct {
    const char* name;
    int chapter, level;
    bool paused, open;
    ox::KeyCode key;
    int toChapter, toLevel;  // 0: no step
  } cases[] = {
      {"playing, right", 2, 48, false, true, ox::KeyCode::RIGHT_ARROW, 0, 0},
      {"playing, left", 3, 1, false, true, ox::KeyCode::LEFT_ARROW, 0, 0},
      {"paused, right into an open level", 2, 48, true, true, ox::KeyCode::RIGHT_ARROW, 3, 1},
      {"paused, right into a locked level", 2, 48, true, false, ox::KeyCode::RIGHT_ARROW, 0, 0},
      {"paused, left into an open level", 3, 1, true, true, ox::KeyCode::LEFT_ARROW, 2, 48},
      {"paused, left into a locked level", 3, 1, true, false, ox::KeyCode::LEFT_ARROW, 0, 0},
      {"paused, right past the last level", 4, 48, true, true, ox::KeyCode::RIGHT_ARROW, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int tc = c.chapter, tl = c.level;
    if (c.key == ox::KeyCode::RIGHT_ARROW)
      LevelNav::next(tc, tl);
    else
      LevelNav::previous(tc, tl);
    DataLevel::setLevelData(c.chapter, c.level, 0);
    DataLevel::setLevelData(tc, tl, c.open ? 1 : DataLevel::kLocked);
    play(c.chapter, c.level);
    if (c.paused) pauseAndWait();
    GameScene* before = levelOnStage();
    h().key(c.key);
    h().step(2);
    if (c.toChapter == 0) {
      EXPECT_EQ(levelOnStage(), before) << "the same level plays on";
      EXPECT_EQ(GameScene::GAME_CHARPTER, c.chapter);
      EXPECT_EQ(GameScene::GAME_LEVEL, c.level);
      EXPECT_EQ(GameScene::dialogPaused != nullptr, c.paused);
    } else {
      EXPECT_NE(levelOnStage(), before);
      EXPECT_EQ(GameScene::GAME_CHARPTER, c.toChapter);
      EXPECT_EQ(GameScene::GAME_LEVEL, c.toLevel);
    }
    driver.reset();
    DataLevel::setLevelData(tc, tl, DataLevel::kLocked);
  }
}

TEST_F(ProgressCuesTest, AnArrowWhileThePauseDialogSlidesInDoesNothing) {
  DataLevel::setLevelData(kChapter, 2, 0);
  play(kChapter, 1);
  h().key(ox::KeyCode::BACK);
  ASSERT_TRUE(waitFor([] { return GameScene::dialogPaused != nullptr; }, 5));
  ASSERT_TRUE(DialogPaused::flag_moving);
  h().key(ox::KeyCode::RIGHT_ARROW);
  h().step(1);
  EXPECT_EQ(GameScene::GAME_LEVEL, 1);
}

}  // namespace
}  // namespace goaltest
