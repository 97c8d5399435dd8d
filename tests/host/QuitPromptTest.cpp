// Escape on the home scene asks before the desktop game quits: the prompt takes every touch and
// key, Escape again or Keep playing goes back to the game, Quit or Enter ends it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/media/Label.h"
#include "engine/media/SpriteFrameCache.h"
#include "game/scenes/StartScene.h"
#include "game/shell/AppDelegate.h"
#include "host/bridge/HostBridge.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/QuitPrompt.h"

namespace {

class QuitPromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ox::setLogToStderr(false);
    auto& fu = ox::FileUtils::instance();
    saved = fu.searchPaths();
    fu.setSearchPaths({ORCH_LEVEL_DIR, ORCH_ASSET_DIR});
    dir = fu.writablePath() + "/quit-prompt-" + std::to_string(getpid());
    ox::Settings::reopen(dir + "/settings.sqlite");
    HostBridge::instance().clear();
    DesktopHost::install(dir);
    ox::Scene* (*first)() = AppDelegate::firstScene;
    AppDelegate::firstScene = &StartScene::createScene;
    headless = std::make_unique<ox::Headless>(app, ox::HeadlessOptions{});
    AppDelegate::firstScene = first;
    ox::SpriteFrameCache::instance().addSpriteFramesWithFile("Orchardale-tilex-chp.plist");
    headless->step(2);
    ASSERT_NE(home(), nullptr);
  }
  void TearDown() override {
    headless.reset();
    HostBridge::instance().clear();
    ox::Settings::reopen(dir + "/closed.sqlite");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ox::FileUtils::instance().setSearchPaths(saved);
  }
  static StartScene* home() {
    ox::Scene* s = ox::Director::getInstance()->getRunningScene();
    for (ox::Node* c : s ? s->getChildren() : std::vector<ox::Node*>{})
      if (auto* h = dynamic_cast<StartScene*>(c)) return h;
    return nullptr;
  }
  static bool ended() { return ox::Director::getInstance()->isEnded(); }
  void escape() {
    headless->key(ox::KeyCode::BACK);
    headless->step(1);
  }
  // Where a button of the prompt is, by its label.
  static ox::Vec2 button(const std::string& text) {
    std::function<ox::Node*(ox::Node*)> find = [&](ox::Node* n) -> ox::Node* {
      if (auto* l = dynamic_cast<ox::Label*>(n); l && l->getString() == text) return n->getParent();
      for (ox::Node* c : n->getChildren())
        if (ox::Node* f = find(c)) return f;
      return nullptr;
    };
    ox::Node* b = find(QuitPrompt::current());
    if (!b) return {-1, -1};
    ox::Size s = b->getContentSize();
    return b->convertToWorldSpace({s.width / 2, s.height / 2});
  }

  AppDelegate app;
  std::unique_ptr<ox::Headless> headless;
  std::vector<std::string> saved;
  std::string dir;
};

TEST_F(QuitPromptTest, EscapeAsksAndEscapeAgainKeepsPlaying) {
  escape();
  ASSERT_NE(QuitPrompt::current(), nullptr) << "the question is on screen";
  EXPECT_FALSE(ended());
  escape();
  EXPECT_EQ(QuitPrompt::current(), nullptr);
  EXPECT_FALSE(ended());
  EXPECT_NE(home(), nullptr) << "still on the home scene";
}

TEST_F(QuitPromptTest, TheButtonsAndEnterAnswer) {
  struct Case {
    const char* answer;  // a button's label, or "enter"
    bool quits;
  };
  for (Case c : {Case{"Keep playing", false}, Case{"Quit", true}, Case{"enter", true}}) {
    ox::Director::getInstance()->startAnimation();
    escape();
    ASSERT_NE(QuitPrompt::current(), nullptr) << c.answer;
    if (std::string(c.answer) == "enter") {
      headless->key(ox::KeyCode::ENTER);
    } else {
      ox::Vec2 at = button(c.answer);
      ASSERT_GE(at.x, 0) << c.answer;
      headless->tap(at);
    }
    headless->step(1);
    EXPECT_EQ(ended(), c.quits) << c.answer;
    if (c.quits) {
      // Start again for the next case.
      headless.reset();
      ox::Scene* (*first)() = AppDelegate::firstScene;
      AppDelegate::firstScene = &StartScene::createScene;
      headless = std::make_unique<ox::Headless>(app, ox::HeadlessOptions{});
      AppDelegate::firstScene = first;
      headless->step(2);
    }
  }
}

TEST_F(QuitPromptTest, NothingBeneathThePromptCanBeTouched) {
  escape();
  ASSERT_NE(QuitPrompt::current(), nullptr);
  // The home scene's Play button sits in the lower middle of the screen; a tap there while the
  // question shows leaves the home scene where it is.
  for (float y : {0.2f, 0.3f, 0.4f}) headless->tap({240, 800 * y});
  headless->step(60);
  EXPECT_NE(home(), nullptr);
  EXPECT_NE(QuitPrompt::current(), nullptr);
}

}  // namespace
