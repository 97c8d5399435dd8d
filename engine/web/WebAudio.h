// Sound in the browser build: Web Audio plays the effects and the music track; the browser
// decodes the MP3 files (read from the packed assets) once each, in the background.
#pragma once

#include <string>

#include "engine/audio/Audio.h"

namespace ox {

class WebAudio : public AudioBackend {
 public:
  WebAudio();
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic(bool releaseData) override;
  bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return musicVolume_; }
  void preloadEffect(const std::string& path) override;
  unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                      float gain) override;
  void stopAllEffects() override;

  // The page went out of sight or came back: the sound stops and starts with it.
  static void suspend(bool hidden);
  // Files that were not in place yet have arrived (the page's later package): the music asked
  // for meanwhile starts.
  static void filesArrived();

 private:
  bool musicPlaying_ = false;
  float musicVolume_ = 1;
  unsigned nextId_ = 1;
};

}  // namespace ox
