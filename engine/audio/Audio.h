// The simple audio player: one background track and short effects, behind a back end.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ox {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
  virtual void stopBackgroundMusic(bool releaseData) = 0;
  virtual bool isBackgroundMusicPlaying() const = 0;
  virtual void setBackgroundMusicVolume(float volume) = 0;
  virtual float getBackgroundMusicVolume() const = 0;
  virtual void preloadEffect(const std::string& path) = 0;
  // Returns an id for the playing effect (0 when nothing plays).
  virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                              float gain) = 0;
  virtual void stopAllEffects() = 0;
};

// One request made to the player, as the recording back end keeps it.
struct AudioEvent {
  enum Kind { PlayMusic, StopMusic, MusicVolume, Preload, PlayEffect, StopEffects } kind;
  std::string path;
  bool loop = false;
  float pitch = 1, pan = 0, gain = 1, volume = 0;
  long frame = 0;  // director frame when it was asked for
};

// Silent back end for headless runs and tests: plays nothing and records every request.
class RecordingAudio : public AudioBackend {
 public:
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic(bool releaseData) override;
  bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return volume_; }
  void preloadEffect(const std::string& path) override;
  unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                      float gain) override;
  void stopAllEffects() override;

  const std::vector<AudioEvent>& events() const { return events_; }
  // Only the effect plays, in order.
  std::vector<AudioEvent> effects() const;
  void clear() { events_.clear(); }

 private:
  void push(AudioEvent e);
  std::vector<AudioEvent> events_;
  bool musicPlaying_ = false;
  float volume_ = 1;
  unsigned nextId_ = 1;
};

// The process-wide player. Defaults to a RecordingAudio until a back end is installed.
class Audio {
 public:
  static AudioBackend& get();
  static void install(std::unique_ptr<AudioBackend> backend);
  // The installed back end when it is the recording one, else null.
  static RecordingAudio* recorder();
};

}  // namespace ox
