// A small additive synthesiser: tones, sweeps, bells, filtered noise and kicks with smooth
// envelopes, mixed into a mono buffer; loop buffers wrap note tails round to the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

enum class Wave { Sine, Triangle, Square, Saw, Organ };

struct Env {
  double attack = 0.005;  // seconds of rise (sine-shaped)
  double decay = 0;       // exponential fall per second after the attack
  double release = 0.03;  // seconds of fade to silence at the note's end
};

class Track {
 public:
  // A buffer of `seconds`; with loop set, notes running past the end continue at the start.
  explicit Track(double seconds, int rate = 44100, bool loop = false);
  int rate() const { return rate_; }
  size_t size() const { return s_.size(); }

  // A tone gliding exponentially from f0 to f1 Hz, with optional vibrato.
  void tone(double t0, double dur, double f0, double f1, Wave w, double gain, Env e = {},
            double vibHz = 0, double vibDepth = 0);
  // An FM bell: bright attack that mellows.
  void bell(double t0, double dur, double f, double gain, double brightness = 1.0);
  // Noise through a one-pole filter whose cut-off glides from c0 to c1 Hz.
  void noise(double t0, double dur, double c0, double c1, double gain, Env e, bool highpass,
             uint32_t seed);
  // A soft bass drum.
  void kick(double t0, double gain);

  // Scales so the loudest sample is `peak` (0..1).
  void normalize(double peak);
  const std::vector<float>& samples() const { return s_; }

 private:
  void addAt(long i, double v);
  double envAt(double t, double dur, const Env& e) const;
  int rate_;
  bool loop_;
  std::vector<float> s_;
};

// Equal-tempered frequency of a MIDI note number (69 = A 440 Hz).
double midiHz(double note);

}  // namespace assetgen
