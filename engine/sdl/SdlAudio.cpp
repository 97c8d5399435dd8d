// SDL2_mixer audio player: device life, music track, effect cache, pitch by resampling.
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace ox {

namespace {
// Plays one music track and many short effects through SDL2_mixer, and carries on without sound
// when there is no device. Calls such as playEffect first run service(), which acts on the flags
// set by eventWatch, so devices are opened and closed on the caller's thread. An effect goes from
// its path through chunk() and pitched() to a mixer channel. Closing the device frees every loaded
// sound, while the wanted track, its loop flag and the volume are kept for the next device.
constexpr int kMixChannels = 32;
int toMixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 128));
}
}  // namespace

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    goSilent(SDL_GetError());
    return;
  }
  sdlStarted_ = true;
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  // Registered before the device is opened and kept when that fails, so a device plugged in later
  // still sets deviceAdded_ and service() can open it.
  SDL_AddEventWatch(&SdlAudio::eventWatch, this);
  if (!openDevice()) goSilent(Mix_GetError());
}

SdlAudio::~SdlAudio() {
  if (sdlStarted_) SDL_DelEventWatch(&SdlAudio::eventWatch, this);
  closeDevice();
  if (sdlStarted_ && SDL_WasInit(SDL_INIT_AUDIO)) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlAudio::openDevice() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) return false;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
  Mix_AllocateChannels(kMixChannels);
  // The device may run with other values than those asked for, and pitched() reads the sample
  // layout from format_ and channels_.
  Mix_QuerySpec(&frequency_, &format_, &channels_);
  // Brings in a volume that was set while no device was open.
  Mix_VolumeMusic(toMixVolume(volume_));
  open_ = true;
  lost_ = false;
  return true;
}

void SdlAudio::closeDevice() {
  freeSounds();
  if (open_ && SDL_WasInit(SDL_INIT_AUDIO)) Mix_CloseAudio();
  open_ = false;
}

void SdlAudio::freeSounds() {
  if (music_) {
    if (open_ && SDL_WasInit(SDL_INIT_AUDIO)) Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  if (open_ && SDL_WasInit(SDL_INIT_AUDIO)) Mix_HaltChannel(-1);
  for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
  chunks_.clear();
  // pitched() returns the base sound without storing it here, so no chunk is freed twice.
  for (auto& [key, c] : pitchedChunks_) Mix_FreeChunk(c);
  pitchedChunks_.clear();
}

void SdlAudio::goSilent(const char* why) {
  if (saidSilent_) return;
  saidSilent_ = true;
  log("audio: no sound device (%s); the game carries on silent", why && *why ? why : "unknown");
}

// Runs on whichever thread reports the change; only flags are set here.
int SdlAudio::eventWatch(void* self, SDL_Event* e) {
  auto* a = static_cast<SdlAudio*>(self);
  if (e->type == SDL_AUDIODEVICEREMOVED && !e->adevice.iscapture) a->deviceRemoved_ = true;
  if (e->type == SDL_AUDIODEVICEADDED && !e->adevice.iscapture) a->deviceAdded_ = true;
  return 0;
}

void SdlAudio::service() {
  // The exchange reads and clears the flag in one step, so a report from another thread is not
  // lost. Removal comes first: when both flags are set, the old device is closed and then one is
  // opened again.
  if (deviceRemoved_.exchange(false) && open_ && !lost_) {
    lost_ = true;
    log("audio: the sound device went away; the game carries on silent");
    closeDevice();
  }
  if (deviceAdded_.exchange(false) && (!open_ || lost_) && sdlStarted_) {
    if (openDevice()) {
      saidSilent_ = false;
      log("audio: sound device available again");
      // A looping track starts again from its beginning; a one-shot track is not replayed.
      if (musicWanted_ && musicLoop_) playBackgroundMusic(musicPath_, true);
    }
  }
}

// --- music

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
  service();
  // Noted before the check for sound, so service() can start a looping track once a device
  // appears.
  musicWanted_ = true;
  musicLoop_ = loop;
  if (!audible()) {
    musicPath_ = path;
    return;
  }
  if (!music_ || musicPath_ != path) {
    if (music_) {
      Mix_HaltMusic();
      Mix_FreeMusic(music_);
      music_ = nullptr;
    }
    musicPath_ = path;
    std::string full = FileUtils::instance().fullPathForFilename(path);
    music_ = full.empty() ? nullptr : Mix_LoadMUS(full.c_str());
    if (!music_) {
      if (!reported_["music:" + path]) {
        reported_["music:" + path] = true;
        log("%s: cannot play as music: %s", path.c_str(),
            full.empty() ? "no such file" : Mix_GetError());
      }
      return;
    }
  }
  Mix_VolumeMusic(toMixVolume(volume_));
  // The two mixer calls count differently: here 1 means one play, while Mix_PlayChannel in
  // playEffect takes 0 for one play. In both, -1 loops for ever.
  Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudio::stopBackgroundMusic(bool releaseData) {
  service();
  musicWanted_ = false;
  if (!audible()) return;
  Mix_HaltMusic();
  if (releaseData && music_) {
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
  }
}

bool SdlAudio::isBackgroundMusicPlaying() const {
  // Silent, the track counts as playing while it is wanted.
  if (!audible() || !music_) return musicWanted_;
  return Mix_PlayingMusic() != 0;
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
  service();
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (audible()) Mix_VolumeMusic(toMixVolume(volume_));
}

// --- effects

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second;
  std::string full = FileUtils::instance().fullPathForFilename(path);
  Mix_Chunk* c = full.empty() ? nullptr : Mix_LoadWAV(full.c_str());
  if (!c) {
    if (!reported_[path]) {
      reported_[path] = true;
      log("%s: cannot play as an effect: %s", path.c_str(),
          full.empty() ? "no such file" : Mix_GetError());
    }
    return nullptr;
  }
  chunks_[path] = c;
  return c;
}

// A copy of the sound resampled by linear interpolation: faster playback, higher pitch.
Mix_Chunk* SdlAudio::pitched(const std::string& path, Mix_Chunk* base, float pitch) {
  // Rounding limits the cache to keys 5 to 80 per sound: pitch 1.52 gives key 30 and plays at 1.5,
  // and 1.02 gives key 20, the unchanged sound.
  int key = static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.0f) * 20));  // 0.05 steps
  if (key == 20) return base;
  auto it = pitchedChunks_.find({path, key});
  if (it != pitchedChunks_.end()) return it->second;
  if (format_ != AUDIO_S16SYS || channels_ <= 0) return base;  // only the usual format
  const double step = key / 20.0;
  const auto* in = reinterpret_cast<const int16_t*>(base->abuf);
  const size_t inFrames = base->alen / (sizeof(int16_t) * channels_);
  if (inFrames < 2) return base;
  const size_t outFrames = static_cast<size_t>((inFrames - 1) / step) + 1;
  const Uint32 bytes = static_cast<Uint32>(outFrames * channels_ * sizeof(int16_t));
  auto* out = static_cast<int16_t*>(SDL_malloc(bytes));
  if (!out) return base;
  for (size_t f = 0; f < outFrames; ++f) {
    double src = f * step;
    // Interpolation reads frames i and i + 1, so i stops at the last pair. With 1000 input frames
    // and step 0.5, the last of 1999 output frames has src 999: i is held at 998 and t becomes 1.
    size_t i = std::min(static_cast<size_t>(src), inFrames - 2);
    double t = src - i;
    for (int ch = 0; ch < channels_; ++ch) {
      double a = in[i * channels_ + ch], b = in[(i + 1) * channels_ + ch];
      out[f * channels_ + ch] = static_cast<int16_t>(std::lround(a + (b - a) * t));
    }
  }
  Mix_Chunk* c = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), bytes);
  if (!c) {
    SDL_free(out);
    return base;
  }
  c->allocated = 1;  // Mix_FreeChunk frees the samples too
  pitchedChunks_[{path, key}] = c;
  return c;
}

void SdlAudio::preloadEffect(const std::string& path) {
  service();
  if (audible()) chunk(path);
}

unsigned SdlAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                              float gain) {
  service();
  if (!audible()) return 0;
  Mix_Chunk* c = chunk(path);
  if (!c) return 0;
  c = pitched(path, c, pitch);
  int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (channel < 0) return 0;  // every channel busy
  // A channel keeps the volume of the sound before it, so each play sets it anew.
  Mix_Volume(channel, toMixVolume(gain));
  float p = std::clamp(pan, -1.0f, 1.0f);
  // The nearer side stays full and the other one falls: pan 0.5 gives left 128 and right 255, pan
  // -1 gives left 255 and right 0.
  auto left = static_cast<Uint8>(std::lround(255 * (p <= 0 ? 1 : 1 - p)));
  auto right = static_cast<Uint8>(std::lround(255 * (p >= 0 ? 1 : 1 + p)));
  Mix_SetPanning(channel, left, right);
  return nextId_++;
}

void SdlAudio::stopAllEffects() {
  service();
  // Music does not play on a channel, so -1 stops the effects alone.
  if (audible()) Mix_HaltChannel(-1);
}

}  // namespace ox
