// Sounds: real MP3 files (MPEG-1 layer III, 44.1 kHz mono, with the info frame), music loops of
// at least 30 s whose end runs straight into their start.
#include "AssetTestUtil.h"
#include "Output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace assettest;

namespace {

struct Mp3Info {
  bool ok = false;
  int bitrate = 0, rate = 0;
  bool mono = false;
  long frames = -1;  // from the info frame
};

Mp3Info inspect(const std::string& d) {
  Mp3Info m;
  if (d.size() < 48) return m;
  auto b = [&](size_t i) { return unsigned(uint8_t(d[i])); };
  if (b(0) != 0xFF || (b(1) & 0xFE) != 0xFA) return m;  // MPEG-1, layer III
  static const int rates[] = {44100, 48000, 32000, 0};
  static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  m.bitrate = kbps[b(2) >> 4];
  m.rate = rates[(b(2) >> 2) & 3];
  m.mono = (b(3) >> 6) == 3;
  size_t tag = 4 + (m.mono ? 17 : 32);
  std::string id = d.substr(tag, 4);
  if (id == "Info" || id == "Xing") {
    unsigned flags = (b(tag + 4) << 24) | (b(tag + 5) << 16) | (b(tag + 6) << 8) | b(tag + 7);
    if (flags & 1)
      m.frames = long((b(tag + 8) << 24) | (b(tag + 9) << 16) | (b(tag + 10) << 8) | b(tag + 11));
  }
  m.ok = true;
  return m;
}

}  // namespace

TEST(Sounds, EveryEffectAndTrackIsARealMp3) {
  int sounds = 0;
  for (const ListedAsset& a : listedAssets()) {
    if (a.kind != "sound") continue;
    ++sounds;
    Mp3Info m = inspect(readFile(assetDir() + "/" + a.name));
    ASSERT_TRUE(m.ok) << a.name;
    EXPECT_EQ(m.rate, 44100) << a.name;
    EXPECT_TRUE(m.mono) << a.name;
    EXPECT_GE(m.bitrate, 96) << a.name;
    EXPECT_GT(m.frames, 0) << a.name << ": no info frame";
  }
  EXPECT_EQ(sounds, 44);
}

TEST(Sounds, MusicTracksLoopForAtLeast30Seconds) {
  for (const char* n : {"music/msc_bg.mp3", "music/msc_bgmenu.mp3"}) {
    Mp3Info m = inspect(readFile(assetDir() + "/" + n));
    EXPECT_GE(m.frames * 1152.0 / m.rate, 30.0) << n;
  }
}

// The seam between the last and the first sample is no bigger a step than the music takes
// anywhere else, and the loop is a whole number of MP3 frames long.
TEST(Sounds, MusicLoopsJoinWithoutAClick) {
  for (int which = 0; which < 2; ++which) {
    std::vector<float> s = assetgen::musicLoopSamples(which);
    ASSERT_GE(s.size(), 30u * 44100);
    EXPECT_EQ(s.size() % 1152, 0u);
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    float typical = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(s.front() - s.back()), typical) << "loop " << which;
  }
}
