// The silent audio back end of headless runs: it keeps exactly the requests made, with their frame.
#include "EngineFixture.h"
#include "engine/audio/Audio.h"

using namespace ox;

// Makes audio requests through the backend interface and reads them back from the recorder,
// checking their order, arguments and frame numbers. Steps between the requests make the recorded
// frames differ.
TEST_F(EngineTest, TheRecordingBackEndSeesExactlyThePlaysMade) {
  RecordingAudio* rec = Audio::recorder();
  ASSERT_NE(rec, nullptr);  // the harness installs it
  // Drops whatever was recorded before, so that the indices below count only this test's requests.
  rec->clear();
  AudioBackend& a = Audio::get();
  a.preloadEffect("music/msc_bomb_blast.mp3");
  harness->step(3);
  // Taken after the 3 steps, so the first effect must carry f and the second, 2 steps later, f +
  // 2.
  uint64_t f = harness->frame();
  EXPECT_NE(a.playEffect("music/msc_button_down.mp3", false, 1, 0, 1), 0u);
  a.playBackgroundMusic("music/bg_menu.mp3", true);
  a.setBackgroundMusicVolume(0.6f);
  harness->step(2);
  a.playEffect("music/msc_hengshu.mp3", true, 1.2f, -0.5f, 0.3f);
  a.stopBackgroundMusic(false);
  a.stopAllEffects();

  const auto& ev = rec->events();
  // One preload, two effects, one music start, one volume change and two stops.
  ASSERT_EQ(ev.size(), 7u);
  EXPECT_EQ(ev[0].kind, AudioEvent::Preload);
  EXPECT_EQ(ev[1].kind, AudioEvent::PlayEffect);
  EXPECT_EQ(ev[1].path, "music/msc_button_down.mp3");
  EXPECT_EQ(ev[1].frame, static_cast<long>(f));
  EXPECT_EQ(ev[2].kind, AudioEvent::PlayMusic);
  EXPECT_TRUE(ev[2].loop);
  EXPECT_FLOAT_EQ(ev[3].volume, 0.6f);
  EXPECT_EQ(ev[4].frame, static_cast<long>(f + 2));
  EXPECT_EQ(ev[5].kind, AudioEvent::StopMusic);
  EXPECT_EQ(ev[6].kind, AudioEvent::StopEffects);
  // effects() returns only the effect plays, so fx[1] is the same request as ev[4].
  auto fx = rec->effects();
  ASSERT_EQ(fx.size(), 2u);
  EXPECT_EQ(fx[1].path, "music/msc_hengshu.mp3");
  EXPECT_TRUE(fx[1].loop);
  EXPECT_FLOAT_EQ(fx[1].pitch, 1.2f);
  EXPECT_FLOAT_EQ(fx[1].pan, -0.5f);
  EXPECT_FLOAT_EQ(fx[1].gain, 0.3f);
  EXPECT_FALSE(a.isBackgroundMusicPlaying());
}
