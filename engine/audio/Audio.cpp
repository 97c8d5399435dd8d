// The player slot and the recording back end.
#include "engine/audio/Audio.h"

#include "engine/app/Director.h"

namespace ox {

namespace {
// Holds the one process-wide audio back end and implements the one that records instead of
// playing. Its requests all pass through push, which stamps them with the director's frame; music
// state and volume are kept only to answer the getters.
std::unique_ptr<AudioBackend>& slot() {
  static std::unique_ptr<AudioBackend> b = std::make_unique<RecordingAudio>();
  return b;
}
}  // namespace

AudioBackend& Audio::get() {
  return *slot();
}
void Audio::install(std::unique_ptr<AudioBackend> backend) {
  // The previous back end is destroyed here, so references from get() and pointers from recorder()
  // end with it. The new one must not be null, because get() dereferences it unchecked.
  slot() = std::move(backend);
}
RecordingAudio* Audio::recorder() {
  return dynamic_cast<RecordingAudio*>(slot().get());
}

void RecordingAudio::push(AudioEvent e) {
  e.frame = Director::getInstance()->getTotalFrames();
  // Once 100000 events are held, later ones are dropped and the earliest kept, until clear() makes
  // room.
  if (events_.size() < 100000) events_.push_back(std::move(e));
}

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
  musicPlaying_ = true;
  AudioEvent e{AudioEvent::PlayMusic, path};
  e.loop = loop;
  push(e);
}

void RecordingAudio::stopBackgroundMusic(bool) {
  musicPlaying_ = false;
  push({AudioEvent::StopMusic, {}});
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
  volume_ = volume;
  AudioEvent e{AudioEvent::MusicVolume, {}};
  e.volume = volume;
  push(e);
}

void RecordingAudio::preloadEffect(const std::string& path) {
  push({AudioEvent::Preload, path});
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                    float gain) {
  AudioEvent e{AudioEvent::PlayEffect, path};
  e.loop = loop;
  e.pitch = pitch;
  e.pan = pan;
  e.gain = gain;
  push(e);
  // Ids start at 1, leaving 0 free to mean that nothing plays.
  return nextId_++;
}

void RecordingAudio::stopAllEffects() {
  push({AudioEvent::StopEffects, {}});
}

std::vector<AudioEvent> RecordingAudio::effects() const {
  std::vector<AudioEvent> out;
  for (const auto& e : events_)
    if (e.kind == AudioEvent::PlayEffect) out.push_back(e);
  return out;
}

}  // namespace ox
