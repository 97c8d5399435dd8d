// The engine's own loaders read every generated timeline, skeleton and emitter without a
// complaint.
#include "AssetTestUtil.h"
#include "engine/base/FileUtils.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SkeletonData.h"
#include "engine/media/TimelineData.h"

#include <gtest/gtest.h>

using namespace assettest;

// Points the shared FileUtils instance at the generated assets before each test, so the loaders
// can be given names just as the asset list has them.
class EngineLoad : public ::testing::Test {
 protected:
  void SetUp() override { ox::FileUtils::instance().setSearchPaths({assetDir()}); }
};

TEST_F(EngineLoad, TimelinesSkeletonAndEmittersLoad) {
  for (const ListedAsset& a : listedAssets()) {
    // A fresh string for each asset, so a failure prints only its own loader's message.
    std::string error;
    if (a.kind == "timeline animation") {
      EXPECT_TRUE(ox::TimelineData::load(a.name, error)) << error;
    } else if (a.kind == "skeletal animation") {
      // The atlas name is fixed, so every skeleton in the list is loaded against this one atlas.
      EXPECT_TRUE(ox::SkeletonData::load(a.name, "gift/lihe.atlas", error)) << error;
    } else if (a.kind.rfind("plist", 0) == 0 && a.name.find("tilex") == std::string::npos &&
               a.name != "csb_effect1/effect.plist") {
      EXPECT_TRUE(ox::ParticleConfig::load(a.name, error)) << error;
    }
  }
}
