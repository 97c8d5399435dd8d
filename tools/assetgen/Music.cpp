// The two music loops, 32 s each at 120 beats a minute: a gentle menu tune in C and a bouncy
// level tune in F. Notes are rendered into a wrapping buffer, so each file ends exactly where its
// start continues and the loop joins without a click.
#include "Mp3Writer.h"
#include "Output.h"
#include "Synth.h"

#include <cstdio>
#include <string>
#include <vector>

namespace assetgen {

namespace {

constexpr double kBeat = 0.5;  // seconds (120 bpm)
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 16;  // 32 s: 1,411,200 samples, a whole number of MP3 frames

struct Chord {
  int root;  // MIDI note of the root in the bass octave
  bool minor;
};

struct Note {
  int degree;  // scale degree from the key's tonic; kRest for a rest
  int eighths;
};
constexpr int kRest = -100;

const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

int degreeToMidi(int tonic, int degree) {
  int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int d = degree - oct * 7;
  return tonic + 12 * oct + kMajor[d];
}

void padChord(Track& t, double t0, double dur, const Chord& c, double gain) {
  int third = c.minor ? 3 : 4;
  for (int n : {c.root + 12, c.root + 12 + third, c.root + 19, c.root + 24})
    t.tone(t0, dur + 0.4, midiHz(n), midiHz(n), Wave::Triangle, gain, Env{0.25, 0.3, 0.5}, 4.5,
           0.003);
}

void melody(Track& t, int tonic, const std::vector<std::vector<Note>>& bars, Wave w, double gain,
            bool bell) {
  for (size_t b = 0; b < bars.size(); ++b) {
    double pos = b * kBar;
    for (const Note& n : bars[b]) {
      double len = n.eighths * kBeat / 2;
      if (n.degree != kRest) {
        double f = midiHz(degreeToMidi(tonic, n.degree));
        if (bell) {
          t.bell(pos, len + 0.35, f, gain, 0.7);
        } else {
          t.tone(pos, len * 0.95 + 0.08, f, f, w, gain, Env{0.01, 1.2, 0.08}, 5, 0.004);
        }
      }
      pos += len;
    }
  }
}

Track menuLoop() {
  Track t(kBars * kBar, 44100, true);
  const Chord C{48, false}, Am{45, true}, F{41, false}, G{43, false}, Em{40, true};
  const Chord prog[kBars] = {C, Am, F, G, C, Em, F, G, C, Am, F, G, C, Em, F, C};
  for (int b = 0; b < kBars; ++b) {
    double t0 = b * kBar;
    padChord(t, t0, kBar, prog[b], 0.07);
    for (int beat : {0, 2})  // soft bass on beats one and three
      t.tone(t0 + beat * kBeat, kBeat * 1.8, midiHz(prog[b].root - 12 + (beat ? 7 : 0)),
             midiHz(prog[b].root - 12 + (beat ? 7 : 0)), Wave::Organ, 0.22, Env{0.02, 1.5, 0.2});
    const int arp[] = {0, 7, 12, 7, 16, 12, 7, 12};  // plucked eighths over the chord
    for (int e = 0; e < 8; ++e) {
      int n = prog[b].root + 12 + arp[e] - ((prog[b].minor && (arp[e] % 12) == 4) ? 1 : 0);
      t.bell(t0 + e * kBeat / 2, 0.45, midiHz(n + 12), 0.07, 0.5);
    }
  }
  using N = Note;
  std::vector<std::vector<Note>> tune = {
      {N{2, 2}, N{4, 2}, N{7, 2}, N{4, 2}}, {N{5, 3}, N{4, 1}, N{2, 2}, N{0, 2}},
      {N{3, 2}, N{5, 2}, N{7, 2}, N{5, 2}}, {N{4, 4}, N{1, 2}, N{-1, 2}},
      {N{2, 2}, N{4, 2}, N{7, 3}, N{8, 1}}, {N{9, 2}, N{8, 2}, N{6, 2}, N{4, 2}},
      {N{5, 3}, N{4, 1}, N{3, 2}, N{2, 2}}, {N{1, 4}, N{kRest, 4}},
  };
  for (int i = 0; i < 6; ++i) tune.push_back(tune[i]);
  tune.push_back({N{5, 3}, N{4, 1}, N{3, 2}, N{2, 2}});
  tune.push_back({N{0, 6}, N{kRest, 2}});
  melody(t, 72, tune, Wave::Triangle, 0.16, true);
  t.normalize(0.8);
  return t;
}

Track levelLoop() {
  Track t(kBars * kBar, 44100, true);
  const Chord F{41, false}, C{48 - 12 + 12, false}, Dm{38, true}, Bb{46 - 12, false}, Gm{43, true};
  const Chord prog[kBars] = {F, C, Dm, Bb, F, C, Bb, C, F, C, Dm, Bb, Gm, C, F, F};
  for (int b = 0; b < kBars; ++b) {
    double t0 = b * kBar;
    padChord(t, t0, kBar, prog[b], 0.05);
    for (int e = 0; e < 8; ++e) {  // bouncy root-fifth bass in eighths
      int n = prog[b].root - 12 + ((e % 4 == 2) ? 7 : 0) + ((e % 2) ? 12 : 0);
      t.tone(t0 + e * kBeat / 2, kBeat / 2 * 0.9, midiHz(n), midiHz(n), Wave::Organ, 0.16,
             Env{0.005, 6, 0.04});
    }
    for (int beat = 0; beat < 4; ++beat) {
      t.kick(t0 + beat * kBeat, beat % 2 ? 0.25 : 0.4);
      t.noise(t0 + beat * kBeat + kBeat / 2, 0.06, 7000, 9000, 0.09, Env{0.002, 40, 0.02}, true,
              uint32_t(100 + b * 4 + beat));
    }
  }
  using N = Note;
  const std::vector<Note> b1 = {N{4, 1}, N{4, 1}, N{2, 1}, N{4, 1}, N{7, 2}, N{4, 2}};
  const std::vector<Note> b2 = {N{6, 1}, N{6, 1}, N{4, 1}, N{6, 1}, N{8, 2}, N{6, 2}};
  const std::vector<Note> b3 = {N{5, 1}, N{5, 1}, N{7, 1}, N{5, 1}, N{9, 2}, N{7, 2}};
  const std::vector<Note> b4 = {N{3, 1}, N{3, 1}, N{5, 1}, N{3, 1}, N{7, 2}, N{5, 2}};
  std::vector<std::vector<Note>> tune = {
      b1,
      b2,
      b3,
      b4,
      {N{9, 2}, N{7, 1}, N{4, 1}, N{7, 2}, N{4, 2}},
      {N{8, 2}, N{6, 1}, N{4, 1}, N{6, 2}, N{1, 2}},
      {N{3, 1}, N{5, 1}, N{7, 1}, N{5, 1}, N{3, 2}, N{1, 2}},
      {N{4, 4}, N{kRest, 4}},
      b1,
      b2,
      b3,
      b4,
      {N{1, 1}, N{3, 1}, N{5, 1}, N{3, 1}, N{8, 2}, N{5, 2}},
      {N{4, 1}, N{6, 1}, N{8, 1}, N{6, 1}, N{4, 2}, N{1, 2}},
      {N{2, 2}, N{4, 2}, N{7, 4}},
      {N{0, 4}, N{kRest, 4}},
  };
  melody(t, 65 + 12, tune, Wave::Sine, 0.17, true);
  t.normalize(0.8);
  return t;
}

}  // namespace

// The rendered loops, also used by the tests to check that the ends join.
std::vector<float> musicLoopSamples(int which) {
  return which == 0 ? menuLoop().samples() : levelLoop().samples();
}

bool writeMusic(Output& out) {
  bool ok = true;
  const char* names[] = {"music/msc_bgmenu.mp3", "music/msc_bg.mp3"};
  for (int i = 0; i < 2; ++i) {
    std::vector<float> s = musicLoopSamples(i);
    std::string mp3 = encodeMp3(s, 44100, 112);
    if (mp3.empty()) {
      std::fprintf(stderr, "assetgen: %s: MP3 encoding failed\n", names[i]);
      ok = false;
      continue;
    }
    ok = out.bytes(names[i], mp3) && ok;
  }
  return ok;
}

}  // namespace assetgen
