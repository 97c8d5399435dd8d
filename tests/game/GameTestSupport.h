// Shared set-up of the game tests: a private settings store, quiet logs, fresh audio and bridge.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "game/shell/Flag.h"
#include "engine/media/BMFont.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SkeletonData.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/media/TimelineData.h"
#include "host/bridge/HostBridge.h"

// A test whose settings store is a file of its own, removed afterwards; the asset search paths are
// put back as they were and the sheets, timelines, particles, fonts and textures it loaded are
// dropped. The count of levels lost in
// the process starts at 0 for each test (a third loss offers to go on) and is given back.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFails_ = Flag::TIME_OF_FAIL;
    Flag::TIME_OF_FAIL = 0;
    searchPaths_ = ox::FileUtils::instance().searchPaths();
    ox::setLogToStderr(false);
    ox::clearLogCapture();
    path_ = ox::FileUtils::instance().writablePath() + "/game-test-" + std::to_string(getpid()) +
            ".sqlite";
    std::remove(path_.c_str());
    ox::Settings::reopen(path_);
    ox::Audio::install(std::make_unique<ox::RecordingAudio>());
    HostBridge::instance().clear();
  }
  void TearDown() override {
    Flag::TIME_OF_FAIL = savedFails_;
    HostBridge::instance().clear();
    ox::Settings::reopen(path_ + ".closed");
    std::remove(path_.c_str());
    std::remove((path_ + ".closed").c_str());
    ox::FileUtils::instance().setSearchPaths(searchPaths_);
    dropLoadedAssets();
  }
  // Every asset a test loaded is forgotten, so that what the next test finds depends on its own
  // search paths only (a timeline found or not changes how long an effect runs).
  static void dropLoadedAssets() {
    ox::SpriteFrameCache::instance().removeSpriteFrames();
    ox::TimelineData::purgeCache();
    ox::ParticleConfig::purgeCache();
    ox::BMFont::purgeCache();
    ox::SkeletonData::purgeCache();
    ox::TextureCache::instance().removeAllTextures();
  }
  ox::RecordingAudio& audio() { return *ox::Audio::recorder(); }

  int savedFails_ = 0;
  std::string path_;
  std::vector<std::string> searchPaths_;
};

// The text of a fixture file under tests/fixtures.
inline std::string fixture(const std::string& rel) {
  std::string text;
  ox::readWholeFile(std::string(ORCH_FIXTURE_DIR) + "/" + rel, text);
  return text;
}
