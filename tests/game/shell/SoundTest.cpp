// Sound effects and music through the recording audio back end.
#include <gtest/gtest.h>

#include "game/board/Candy.h"
#include "game/level/DataLevel.h"
#include "game/shell/Flag.h"
#include "tests/game/GameTestSupport.h"

namespace {
// Plays sounds and music by id and reads back what the recording back end was asked to do, such as
// the path, gain, pan, volume and stops. The live switches are statics, so they are turned on both
// before and after a test. The record grows with each request, and tests clear it where a later
// check counts from zero.
class SoundTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Flag::flag_en_sound = true;
    Flag::flag_en_music = true;
  }
  void TearDown() override {
    Flag::flag_en_sound = true;
    Flag::flag_en_music = true;
    StoreTest::TearDown();
  }
};
}  // namespace

TEST_F(SoundTest, TableFilesAndGains) {
  struct Case {
    int id;
    const char* file;
    float gain;
  } cases[] = {{0, "music/msc_button_down.mp3", 1},   {10, "music/msc_virus.mp3", 0.1f},
               {14, "music/msc_movebonus.mp3", 0.5f}, {20, "music/msc_brick.mp3", 0.3f},
               {31, "music/msc_touch.mp3", 0.8f},     {35, "music/msc_winstar3.mp3", 1},
               {43, "music/msc_arrive.mp3", 1}};
  for (const Case& c : cases) {
    // Makes the entry at index 0 belong to this id.
    audio().clear();
    Flag::playSound(c.id);
    ASSERT_EQ(audio().effects().size(), 1u) << c.id;
    const ox::AudioEvent e = audio().effects()[0];
    EXPECT_EQ(e.path, c.file);
    EXPECT_FLOAT_EQ(e.gain, c.gain);
    EXPECT_FALSE(e.loop);
    EXPECT_FLOAT_EQ(e.pitch, 1);
    EXPECT_FLOAT_EQ(e.pan, 0);
  }
  for (int id = 0; id <= 43; ++id) EXPECT_NE(Flag::soundFile(id), nullptr) << id;
  // Ids 24, 25 and 26 share one file.
  EXPECT_STREQ(Flag::soundFile(24), Flag::soundFile(25));
  EXPECT_STREQ(Flag::soundFile(25), Flag::soundFile(26));
}

TEST_F(SoundTest, OutOfTableIdsAreSilent) {
  // The table ends at 43, so 44 is the first id past it; -1 covers the other side.
  for (int id : {44, 45, 1000, -1}) Flag::playSound(id);
  EXPECT_TRUE(audio().effects().empty());
}

TEST_F(SoundTest, SwitchedOffIsSilent) {
  DataLevel::setEnSound(false);
  for (int id = 0; id <= 43; ++id) Flag::playSound(id);
  // 1000 is far past the spacing limit of sound 1, so the switch alone keeps it silent. The
  // counter must also stay as it is, since a sound that plays sets it to 0.
  Candy::count_sound = 1000;
  Flag::playSound(1);
  EXPECT_TRUE(audio().effects().empty());
  EXPECT_EQ(Candy::count_sound, 1000);

  DataLevel::setEnMusic(false);
  Flag::playMusic(0);
  Flag::playMusic(1);
  // Checks the whole record, not just the effects: with music off, not even a volume or stop
  // request is made.
  EXPECT_TRUE(audio().events().empty());

  Flag::flag_en_sound = true;
  EXPECT_FALSE(DataLevel::getEnSound());  // the stored choice wins over the live switch
  Flag::playSound(0);
  EXPECT_TRUE(audio().effects().empty());
}

// Sound 1 plays once count_sound is above 400, and playing sets it back to 0. So 400 is silent,
// 401 plays, and a call right after that is silent again.
TEST_F(SoundTest, CommonCrushSoundIsSpaced) {
  Candy::count_sound = 400;
  Flag::playSound(1);
  EXPECT_TRUE(audio().effects().empty());
  Candy::count_sound = 401;
  Flag::playSound(1);
  ASSERT_EQ(audio().effects().size(), 1u);
  // Unlike the table sounds checked above, which are centred, this one is panned.
  EXPECT_FLOAT_EQ(audio().effects()[0].pan, 0.4f);
  EXPECT_EQ(audio().effects()[0].path, "music/msc_boomcommon.mp3");
  EXPECT_EQ(Candy::count_sound, 0);
  Flag::playSound(1);
  EXPECT_EQ(audio().effects().size(), 1u);
}

TEST_F(SoundTest, MusicTracksAndVolumes) {
  Flag::playMusic(0);
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.6f);
  Flag::playMusic(1);
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.3f);
  std::vector<std::string> started;
  int stops = 0;
  for (const ox::AudioEvent& e : audio().events()) {
    if (e.kind == ox::AudioEvent::PlayMusic) {
      started.push_back(e.path);
      EXPECT_TRUE(e.loop);
    }
    // The comparison adds 1 for a stop and 0 for other events. The first playMusic() had nothing
    // to stop, so one stop is expected.
    stops += e.kind == ox::AudioEvent::StopMusic;
  }
  EXPECT_EQ(started, (std::vector<std::string>{"music/msc_bgmenu.mp3", "music/msc_bg.mp3"}));
  EXPECT_EQ(stops, 1);  // the menu track stopped before the level track
  Flag::stopMusic();
  EXPECT_FALSE(audio().isBackgroundMusicPlaying());
  audio().clear();
  Flag::stopMusic();  // nothing playing: nothing asked
  EXPECT_TRUE(audio().events().empty());
  // An id without a track starts and stops nothing; the single event is a volume request.
  Flag::playMusic(7);
  ASSERT_EQ(audio().events().size(), 1u);
  EXPECT_EQ(audio().events()[0].kind, ox::AudioEvent::MusicVolume);
}
