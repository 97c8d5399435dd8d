// Flag's sound effects by number and the two background tracks, through the engine's audio player.
#include <iterator>

#include "engine/audio/Audio.h"
#include "game/board/Candy.h"
#include "game/shell/Flag.h"

namespace {

// Turns effect numbers into audio files with their own gain and switches the looping background
// track. An effect's number is its position in the table, which both the file lookup and the
// playback use after a range check. The sound and music settings in Flag are tested at the moment
// of a play request, and the most frequent effect is also held back by a tick counter shared with
// Candy.
struct SoundEntry {
  const char* file;
  float gain;
};

// Effect ids 0-43.
constexpr SoundEntry kSounds[] = {
    {"music/msc_button_down.mp3", 1.0f},   // 0
    {"music/msc_boomcommon.mp3", 1.0f},    // 1
    {"music/msc_candymake.mp3", 1.0f},     // 2
    {"music/msc_cream1.mp3", 1.0f},        // 3
    {"music/msc_iceboom.mp3", 1.0f},       // 4
    {"music/msc_bomb_blast.mp3", 1.0f},    // 5
    {"music/msc_hengshu.mp3", 1.0f},       // 6
    {"music/msc_fruit_arrive.mp3", 1.0f},  // 7
    {"music/msc_notswap.mp3", 1.0f},       // 8
    {"music/msc_great.mp3", 1.0f},         // 9
    {"music/msc_virus.mp3", 0.1f},         // 10
    {"music/msc_boxmove.mp3", 1.0f},       // 11
    {"music/msc_fail.mp3", 1.0f},          // 12
    {"music/msc_success.mp3", 1.0f},       // 13
    {"music/msc_movebonus.mp3", 0.5f},     // 14
    {"music/msc_lockboom.mp3", 1.0f},      // 15
    {"music/msc_moveable.mp3", 1.0f},      // 16
    {"music/msc_virusboom.mp3", 1.0f},     // 17
    {"music/msc_kingplus.mp3", 1.0f},      // 18
    {"music/msc_nomatch.mp3", 1.0f},       // 19
    {"music/msc_brick.mp3", 0.3f},         // 20
    {"music/msc_star.mp3", 1.0f},          // 21
    {"music/msc_mouse_win.mp3", 1.0f},     // 22
    {"music/msc_mouse_fail.mp3", 1.0f},    // 23
    {"music/msc_amazing.mp3", 1.0f},       // 24
    {"music/msc_amazing.mp3", 1.0f},       // 25
    {"music/msc_amazing.mp3", 1.0f},       // 26
    {"music/msc_selected.mp3", 1.0f},      // 27
    {"music/msc_hammer.mp3", 1.0f},        // 28
    {"music/msc_same.mp3", 1.0f},          // 29
    {"music/msc_tip.mp3", 1.0f},           // 30
    {"music/msc_touch.mp3", 0.8f},         // 31
    {"music/msc_land.mp3", 1.0f},          // 32
    {"music/msc_winstar1.mp3", 1.0f},      // 33
    {"music/msc_winstar2.mp3", 1.0f},      // 34
    {"music/msc_winstar3.mp3", 1.0f},      // 35
    {"music/msc_hit.mp3", 1.0f},           // 36
    {"music/msc_kingstart.mp3", 1.0f},     // 37
    {"music/msc_catboom.mp3", 1.0f},       // 38
    {"music/msc_step.mp3", 1.0f},          // 39
    {"music/msc_logo.mp3", 1.0f},          // 40
    {"music/msc_wx.mp3", 1.0f},            // 41
    {"music/msc_iceboom_down.mp3", 1.0f},  // 42
    {"music/msc_arrive.mp3", 1.0f},        // 43
};
// The count fixed below catches an added or dropped row, but not two swapped rows, which would
// silently change what their ids play.
constexpr int kSoundCount = int(std::size(kSounds));
static_assert(kSoundCount == 44);

// Ticks of the 0.001 s timer that must pass between two common crush sounds.
constexpr int kCrushSoundSpacing = 400;

}  // namespace

const char* Flag::soundFile(int id) {
  return id >= 0 && id < kSoundCount ? kSounds[id].file : nullptr;
}

void Flag::playSound(int id) {
  // Ids outside the table are ignored, so a caller may pass a number without an effect.
  if (!flag_en_sound || id < 0 || id >= kSoundCount) return;
  float pan = 0;
  if (id == 1) {
    // Exactly 400 ticks is still too soon; 401 plays. A request dropped here leaves the counter
    // running, so a burst of crushes cannot keep postponing the next sound.
    if (Candy::count_sound <= kCrushSoundSpacing) return;
    Candy::count_sound = 0;
    pan = 0.4f;
  }
  ox::Audio::get().playEffect(kSounds[id].file, false, 1.0f, pan, kSounds[id].gain);
}

void Flag::playMusic(int kind) {
  // With music off this returns before stopMusic, so a track already playing is not stopped here.
  if (!flag_en_music) return;
  // The old track ends before the new one starts, so asking for the same kind again restarts it
  // from the beginning.
  stopMusic();
  ox::AudioBackend& audio = ox::Audio::get();
  if (kind == 0) {
    audio.playBackgroundMusic("music/msc_bgmenu.mp3", true);
    audio.setBackgroundMusicVolume(0.6f);
  } else if (kind == 1) {
    audio.playBackgroundMusic("music/msc_bg.mp3", true);
    audio.setBackgroundMusicVolume(0.3f);
  } else {
    // Any other kind leaves silence: the old track has been stopped and none is started.
    audio.setBackgroundMusicVolume(0.3f);
  }
}

void Flag::stopMusic() {
  ox::AudioBackend& audio = ox::Audio::get();
  if (audio.isBackgroundMusicPlaying()) audio.stopBackgroundMusic(false);
}
