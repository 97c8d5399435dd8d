// The SDL2_mixer player: silent without a device, plays on the dummy device, survives an unplug.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/sdl/SdlAudio.h"

using namespace ox;

namespace {

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// A short 16-bit mono tone, written once into a scratch folder on the search path.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process: ctest runs the cases side by side.
    dir_ = std::filesystem::path(ORCH_BINARY_DIR) / "test-data" /
           ("sdl-audio-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    writeTone(dir_ / "beep.wav");
    // Saved before the scratch folder is added, so that TearDown restores a list without it.
    saved_ = FileUtils::instance().searchPaths();
    FileUtils::instance().addSearchPath(dir_.string(), true);
    setLogToStderr(false);
    // The cases count log messages, so each must start from an empty capture.
    clearLogCapture();
  }
  // Search paths, log output and the driver variable belong to the whole process and would
  // otherwise carry over into the next case. The player is a local of the test body, so it is
  // already destroyed here.
  void TearDown() override {
    FileUtils::instance().setSearchPaths(saved_);
    setLogToStderr(true);
    unsetenv("SDL_AUDIODRIVER");
  }
  // Writes 2205 samples at 22050 Hz, a tenth of a second, behind a plain 44-byte WAV header.
  // Numbers go out in the machine's own byte order, which matches the format on little-endian
  // machines.
  static void writeTone(const std::filesystem::path& p) {
    std::vector<int16_t> samples(2205);
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.1));
    auto u32 = [](FILE* f, uint32_t v) { fwrite(&v, 4, 1, f); };
    auto u16 = [](FILE* f, uint16_t v) { fwrite(&v, 2, 1, f); };
    FILE* f = fopen(p.c_str(), "wb");
    // A failed assertion leaves only this helper, not SetUp; GoogleTest then skips the test body
    // because the failure is fatal.
    ASSERT_NE(f, nullptr);
    uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36. With 4410 bytes of samples the field holds 4446.
    u32(f, 36 + data);
    fwrite("WAVEfmt ", 1, 8, f);
    u32(f, 16);
    u16(f, 1);  // PCM
    u16(f, 1);  // mono
    u32(f, 22050);
    // Bytes per second, then bytes per sample frame, then bits per sample: all three must agree
    // with 16-bit mono.
    u32(f, 22050 * 2);
    u16(f, 2);
    u16(f, 16);
    fwrite("data", 1, 4, f);
    u32(f, data);
    fwrite(samples.data(), 2, samples.size(), f);
    fclose(f);
  }
  // SDL calls event watchers from within SDL_PushEvent, and the flush then empties the queue. A
  // listener therefore has to notice the event during the push, since polling afterwards would
  // find nothing.
  static void pushDeviceEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.adevice.which = 2;
    e.adevice.iscapture = 0;
    SDL_PushEvent(&e);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  std::filesystem::path dir_;
  std::vector<std::string> saved_;
};

}  // namespace

TEST_F(SdlAudioTest, WithoutADeviceEverythingIsSilentAndSaidOnce) {
  // The driver is chosen before the player is constructed, as SDL reads this variable when audio
  // starts.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudio a;
  EXPECT_FALSE(a.audible());
  a.preloadEffect("beep.wav");
  EXPECT_EQ(a.playEffect("beep.wav", false, 1, 0, 1), 0u);
  a.playBackgroundMusic("beep.wav", true);
  EXPECT_TRUE(a.isBackgroundMusicPlaying());  // wanted, though nothing is heard
  a.setBackgroundMusicVolume(0.3f);
  EXPECT_FLOAT_EQ(a.getBackgroundMusicVolume(), 0.3f);
  a.stopBackgroundMusic(true);
  EXPECT_FALSE(a.isBackgroundMusicPlaying());
  a.stopAllEffects();
  // The preload, the effect and the music all went without a device, yet the log may mention it
  // only once.
  EXPECT_EQ(count(logCapture(), "no sound device"), 1);
}

TEST_F(SdlAudioTest, PlaysEffectsAndMusicOnADevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio a;
  ASSERT_TRUE(a.audible()) << logCapture();
  a.preloadEffect("beep.wav");
  EXPECT_NE(a.playEffect("beep.wav", false, 1, 0, 1), 0u);
  EXPECT_NE(a.playEffect("beep.wav", false, 1.5f, -0.5f, 0.4f), 0u);  // resampled copy
  EXPECT_NE(a.playEffect("beep.wav", true, 0.7f, 1, 2), 0u);          // gain clamped
  a.stopAllEffects();
  a.playBackgroundMusic("beep.wav", true);
  EXPECT_TRUE(a.isBackgroundMusicPlaying());
  a.stopBackgroundMusic(false);
  EXPECT_FALSE(a.isBackgroundMusicPlaying());
  // An empty log shows that the changed pitch and the out-of-range gain passed without any
  // complaint.
  EXPECT_EQ(logCapture(), "");
}

TEST_F(SdlAudioTest, AMissingFileIsReportedOnceAndPlaysNothing) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio a;
  ASSERT_TRUE(a.audible());
  // Each attempt must return 0, but only the first may log. Effects and music are counted
  // separately because their messages differ.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.playEffect("music/none.mp3", false, 1, 0, 1), 0u);
  a.playBackgroundMusic("music/none.mp3", true);
  EXPECT_EQ(count(logCapture(), "music/none.mp3: cannot play as an effect: no such file"), 1);
  EXPECT_EQ(count(logCapture(), "music/none.mp3: cannot play as music: no such file"), 1);
}

TEST_F(SdlAudioTest, UnpluggedDeviceGoesSilentAndComesBack) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudio a;
  ASSERT_TRUE(a.audible());
  a.playBackgroundMusic("beep.wav", true);
  pushDeviceEvent(SDL_AUDIODEVICEREMOVED);
  // An effect is tried before audible() is asked, so the test does not demand that the event alone
  // changes the answer.
  EXPECT_EQ(a.playEffect("beep.wav", false, 1, 0, 1), 0u);
  EXPECT_FALSE(a.audible());
  EXPECT_TRUE(a.isBackgroundMusicPlaying());
  EXPECT_EQ(a.playEffect("beep.wav", false, 1, 0, 1), 0u);
  EXPECT_EQ(count(logCapture(), "went away"), 1);

  pushDeviceEvent(SDL_AUDIODEVICEADDED);
  EXPECT_NE(a.playEffect("beep.wav", false, 1, 0, 1), 0u);
  EXPECT_TRUE(a.audible());
  // Music was requested once, before the unplugging; that request must outlast both events without
  // a second call.
  EXPECT_TRUE(a.isBackgroundMusicPlaying());
}
