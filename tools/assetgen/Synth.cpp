// A small additive synthesiser with smooth envelopes (no clicks at note starts and ends).
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Notes are computed sample by sample and summed into one float buffer. Each generator turns its
// start and length into sample counts, shapes every sample with envAt and passes it to addAt,
// which decides what happens outside the buffer. Sums are not limited while mixing, so normalize
// belongs after the last note.
double midiHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

Track::Track(double seconds, int rate, bool loop)
    : rate_(rate), loop_(loop), s_(size_t(std::lround(seconds * rate)), 0.0f) {}

// A looping track wraps the index, negative ones included, while a plain track ignores samples
// outside the buffer.
void Track::addAt(long i, double v) {
  long n = long(s_.size());
  if (loop_) {
    i %= n;
    if (i < 0) i += n;
  } else if (i < 0 || i >= n) {
    return;
  }
  s_[size_t(i)] += float(v);
}

double Track::envAt(double t, double dur, const Env& e) const {
  double a = 1;
  if (e.attack > 0 && t < e.attack) {
    double x = std::sin(M_PI / 2 * t / e.attack);
    a = x * x;
  }
  // Decay counts from the end of the attack, so a note reaches full level before it starts to
  // fall.
  double d = std::exp(-e.decay * std::max(0.0, t - e.attack));
  double r = 1;
  double left = dur - t;
  if (e.release > 0 && left < e.release) {
    double x = std::sin(M_PI / 2 * std::max(0.0, left) / e.release);
    r = x * x;
  }
  return a * d * r;
}

void Track::tone(double t0, double dur, double f0, double f1, Wave w, double gain, Env e,
                 double vibHz, double vibDepth) {
  long start = std::lround(t0 * rate_), n = std::lround(dur * rate_);
  double phase = 0;
  for (long k = 0; k < n; ++k) {
    double t = double(k) / rate_;
    double f = f0 * std::pow(f1 / f0, t / dur);
    if (vibHz > 0) f *= 1 + vibDepth * std::sin(2 * M_PI * vibHz * t);
    // Summing the phase, rather than computing it from f * t, keeps the wave continuous while
    // glide and vibrato change f.
    phase += f / rate_;
    double v = 0;
    switch (w) {
      case Wave::Sine:
        v = std::sin(2 * M_PI * phase);
        break;
      case Wave::Organ:
        v = std::sin(2 * M_PI * phase) + 0.45 * std::sin(4 * M_PI * phase) +
            0.2 * std::sin(6 * M_PI * phase);
        v /= 1.4;
        break;
      default: {
        // band-limited harmonic sums
        int maxH = std::max(1, int(0.45 * rate_ / f));
        // Harmonics stop at 0.45 of the sample rate to avoid aliasing, and at 15 in any case.
        for (int h = 1; h <= std::min(maxH, 15); ++h) {
          double amp = 0;
          if (w == Wave::Triangle && h % 2) amp = ((h / 2) % 2 ? -1.0 : 1.0) / (h * h);
          if (w == Wave::Square && h % 2) amp = 1.0 / h;
          if (w == Wave::Saw) amp = 1.0 / h;
          if (amp != 0) v += amp * std::sin(2 * M_PI * h * phase);
        }
        v *= (w == Wave::Triangle) ? 0.8 : 0.6;
      }
    }
    addAt(start + k, gain * v * envAt(t, dur, e));
  }
}

void Track::bell(double t0, double dur, double f, double gain, double brightness) {
  long start = std::lround(t0 * rate_), n = std::lround(dur * rate_);
  // Scaling the decay by length leaves about 4% at the end of any bell.
  Env e{0.002, 3.2 / dur, std::min(0.05, dur * 0.3)};
  for (long k = 0; k < n; ++k) {
    double t = double(k) / rate_;
    double index = brightness * 2.2 * std::exp(-t * 6 / dur);
    double mod = std::sin(2 * M_PI * f * 3.5 * t);
    double v = std::sin(2 * M_PI * f * t + index * mod) + 0.25 * std::sin(2 * M_PI * f * 2 * t);
    addAt(start + k, gain * 0.8 * v * envAt(t, dur, e));
  }
}

void Track::noise(double t0, double dur, double c0, double c1, double gain, Env e, bool highpass,
                  uint32_t seed) {
  long start = std::lround(t0 * rate_), n = std::lround(dur * rate_);
  // The odd multiplier gives different seeds different starting states.
  uint32_t x = seed * 747796405u + 2891336453u;
  double lp = 0;
  for (long k = 0; k < n; ++k) {
    double t = double(k) / rate_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    double white = (x & 0xffff) / 32768.0 - 1.0;
    double c = c0 * std::pow(c1 / c0, t / dur);
    // One-pole filter coefficient: at 44100 Hz a 2000 Hz cut-off gives about 0.25.
    double a = 1 - std::exp(-2 * M_PI * c / rate_);
    lp += a * (white - lp);
    double v = highpass ? (white - lp) : lp * 1.8;
    addAt(start + k, gain * v * envAt(t, dur, e));
  }
}

void Track::kick(double t0, double gain) {
  tone(t0, 0.22, 120, 42, Wave::Sine, gain, Env{0.002, 14, 0.05});
}

void Track::normalize(double peak) {
  float m = 0;
  for (float v : s_) m = std::max(m, std::fabs(v));
  // A silent buffer is left alone, which avoids dividing by zero.
  if (m <= 0) return;
  float k = float(peak / m);
  for (float& v : s_) v *= k;
}

}  // namespace assetgen
