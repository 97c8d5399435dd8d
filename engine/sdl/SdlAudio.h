// The desktop audio player: background music and effects through SDL2_mixer, silent without a
// device.
//
// Without a sound device (none at start, or one unplugged while playing) every call still works and
// keeps its state (music wanted, volume), nothing is heard, and one log line says so. When a device
// comes back the player reopens it and restarts a looping background track.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;
union SDL_Event;

namespace ox {

class SdlAudio : public AudioBackend {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic(bool releaseData) override;
  bool isBackgroundMusicPlaying() const override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return volume_; }
  void preloadEffect(const std::string& path) override;
  unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                      float gain) override;
  void stopAllEffects() override;

  // Whether sound reaches a device right now.
  bool audible() const { return open_ && !lost_; }

 private:
  bool openDevice();
  void closeDevice();
  void freeSounds();
  // Acts on device changes reported by the event watch (main thread).
  void service();
  void goSilent(const char* why);
  Mix_Chunk* chunk(const std::string& path);
  Mix_Chunk* pitched(const std::string& path, Mix_Chunk* base, float pitch);
  static int eventWatch(void* self, SDL_Event* e);

  bool sdlStarted_ = false;
  bool open_ = false;
  bool lost_ = false;
  bool saidSilent_ = false;
  std::atomic<bool> deviceRemoved_{false}, deviceAdded_{false};
  int frequency_ = 0, channels_ = 0;
  unsigned short format_ = 0;

  Mix_Music* music_ = nullptr;
  std::string musicPath_;
  bool musicWanted_ = false, musicLoop_ = false;
  float volume_ = 1;

  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::pair<std::string, int>, Mix_Chunk*> pitchedChunks_;
  std::map<std::string, bool> reported_;  // unreadable files already reported (music: prefix)
  unsigned nextId_ = 1;
};

}  // namespace ox
