// The 42 sound effects: pops, chimes, swooshes, thuds, cracks and jingles, each a short recipe
// for the synthesiser, encoded as MP3 at 44.1 kHz mono.
#include "Mp3Writer.h"
#include "Output.h"
#include "Synth.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

namespace {

// Each sound effect is a table entry with a name, a length and a small drawing function, and the
// table is turned into one MP3 per entry. The loop at the end makes a fresh Track of the entry's
// length, lets the entry mix its tones, bells and noise into it, scales the result to a common
// peak and hands the samples to the encoder. Drawing has to finish before scaling, because scaling
// looks for the loudest sample of the whole mix. Nothing is shared between entries, so a recipe
// can be changed, added or moved without altering the others.
struct Recipe {
  // Points at a string literal, so it outlives the table; it also becomes the output file name
  // under music/.
  const char* name;
  // Length of the buffer, not of the notes: the track does not loop, so whatever a recipe draws
  // past this time is dropped.
  double seconds;
  // Adds into an initially silent track. Gains matter only relative to each other within one
  // recipe, since the finished mix is rescaled.
  std::function<void(Track&)> draw;
};

// Notes by MIDI number for readability.
constexpr int C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83, C6 = 84, E6 = 88,
              G6 = 91, C7 = 96;

void arpeggio(Track& t, double t0, std::initializer_list<int> notes, double step, double len,
              double gain) {
  int i = 0;
  for (int n : notes) t.bell(t0 + step * i++, len, midiHz(n), gain);
}

Env quick(double decay, double release = 0.02) {
  return Env{0.003, decay, release};
}

// The last argument of each noise call is its seed, and the seeds run from 1 to 20 without
// repeats. Reusing one would give two effects the same random sequence, while keeping them makes
// every run draw the same samples.
std::vector<Recipe> recipes() {
  return {
      {"msc_button_down", 0.12,
       [](Track& t) {
         t.tone(0, 0.09, 1100, 620, Wave::Sine, 0.8, quick(30));
         // The burst lasts only 0.02 s, so the default release would fade it from its very start;
         // 0.01 leaves the first half to the decay alone.
         t.noise(0, 0.02, 4000, 2000, 0.25, quick(80, 0.01), true, 1);
       }},
      {"msc_boomcommon", 0.35,
       [](Track& t) {
         t.tone(0, 0.12, 380, 900, Wave::Sine, 0.7, quick(18));
         t.bell(0.03, 0.3, midiHz(E6), 0.35);
         t.noise(0, 0.06, 3000, 800, 0.2, quick(40), false, 2);
       }},
      {"msc_candymake", 0.55,
       [](Track& t) {
         arpeggio(t, 0, {C6, E6, G6, C7}, 0.07, 0.3, 0.4);
       }},
      {"msc_cream1", 0.35,
       [](Track& t) {
         t.noise(0, 0.3, 1800, 300, 0.7, quick(9), false, 3);
         t.tone(0, 0.2, 320, 120, Wave::Sine, 0.5, quick(12));
       }},
      {"msc_iceboom", 0.5,
       [](Track& t) {
         t.noise(0, 0.25, 6000, 2500, 0.6, quick(14), true, 4);
         t.bell(0, 0.4, 2500, 0.25, 1.6);
         t.bell(0.04, 0.35, 3700, 0.2, 1.6);
       }},
      {"msc_iceboom_down", 0.45,
       [](Track& t) {
         t.noise(0, 0.22, 4200, 1500, 0.6, quick(16), true, 5);
         t.bell(0.02, 0.35, 1600, 0.25, 1.4);
       }},
      {"msc_bomb_blast", 0.9,
       [](Track& t) {
         t.tone(0, 0.6, 110, 38, Wave::Sine, 0.9, quick(5, 0.1));
         t.noise(0, 0.8, 2500, 150, 0.8, quick(5, 0.2), false, 6);
       }},
      {"msc_hengshu", 0.5,
       [](Track& t) {
         // The slower 0.05 s rise makes this a swoosh rather than a hit, and the climbing
         // high-pass cut-off thins it out as it goes.
         t.noise(0, 0.45, 600, 6000, 0.6, Env{0.05, 5, 0.1}, true, 7);
         t.tone(0, 0.3, 500, 2200, Wave::Triangle, 0.35, quick(8));
       }},
      {"msc_fruit_arrive", 0.5,
       [](Track& t) {
         arpeggio(t, 0, {G5, C6}, 0.09, 0.4, 0.5);
       }},
      {"msc_notswap", 0.3,
       [](Track& t) {
         t.tone(0, 0.12, 260, 240, Wave::Square, 0.35, quick(12));
         // Starts at 0.12 s, exactly where the first buzz ends, so the two are heard as separate
         // steps downwards.
         t.tone(0.12, 0.16, 200, 180, Wave::Square, 0.35, quick(12));
       }},
      {"msc_great", 0.9,
       [](Track& t) {
         arpeggio(t, 0, {C5, E5, G5, C6}, 0.08, 0.6, 0.35);
         // Enters at 0.32 s, one step after the arpeggio's last note at 0.24 s. Equal start and
         // end frequencies hold the pitch steady.
         t.tone(0.32, 0.5, midiHz(C6), midiHz(C6), Wave::Triangle, 0.25, Env{0.01, 3, 0.15});
       }},
      {"msc_virus", 0.4,
       [](Track& t) { t.tone(0, 0.35, 180, 360, Wave::Sine, 0.8, quick(5), 14, 0.12); }},
      {"msc_boxmove", 0.35,
       [](Track& t) {
         t.noise(0, 0.3, 3000, 500, 0.7, Env{0.06, 4, 0.1}, false, 8);
       }},
      {"msc_fail", 1.9,
       [](Track& t) {
         const int n[] = {G5, F5, 75, D5};  // G F E-flat D, slow and soft
         for (int i = 0; i < 4; ++i)
           t.tone(i * 0.32, 0.5 + (i == 3 ? 0.8 : 0), midiHz(n[i]), midiHz(n[i]), Wave::Triangle,
                  0.4, Env{0.02, 2.5, 0.2}, 5, 0.004);
         // 62 - 12 is note 50, two octaves below the D5 that closes the melody. It enters at 1.0
         // s, just after that note, and ends at 1.85 s.
         t.tone(1.0, 0.85, midiHz(62 - 12), midiHz(62 - 12), Wave::Sine, 0.3, Env{0.05, 2, 0.3});
       }},
      {"msc_success", 2.0,
       [](Track& t) {
         arpeggio(t, 0, {C5, E5, G5, C6, E6}, 0.11, 0.6, 0.35);
         // The held chord comes in at 0.6 s while the last arpeggio note, begun at 0.44 s, is
         // still ringing. Its four voices add up, hence the low gain of each.
         for (int n : {C5, E5, G5, C6})
           t.tone(0.6, 1.3, midiHz(n), midiHz(n), Wave::Triangle, 0.16, Env{0.02, 1.6, 0.3});
         t.bell(0.6, 1.3, midiHz(G6), 0.25);
       }},
      {"msc_movebonus", 0.9,
       [](Track& t) {
         t.tone(0, 0.8, 400, 1600, Wave::Triangle, 0.35, Env{0.05, 2, 0.2}, 9, 0.02);
         for (int i = 0; i < 6; ++i) t.bell(0.1 * i, 0.3, 1200 + i * 180, 0.15);
       }},
      {"msc_lockboom", 0.45,
       [](Track& t) {
         t.noise(0, 0.03, 6000, 3000, 0.4, quick(60, 0.01), true, 9);
         // The three frequencies are not whole multiples of one another, which makes the clang
         // sound metallic rather than like a pitched note.
         for (double f : {520.0, 1380.0, 2210.0}) t.bell(0, 0.4, f, 0.22, 1.8);
       }},
      {"msc_moveable", 0.35,
       [](Track& t) { t.tone(0, 0.3, 200, 640, Wave::Sine, 0.75, quick(6), 18, 0.05); }},
      {"msc_virusboom", 0.4,
       [](Track& t) {
         t.noise(0, 0.2, 2500, 400, 0.6, quick(14), false, 10);
         t.tone(0, 0.25, 600, 150, Wave::Sine, 0.55, quick(10));
       }},
      {"msc_kingplus", 0.8,
       [](Track& t) {
         t.noise(0, 0.6, 400, 5000, 0.35, Env{0.1, 3, 0.15}, true, 11);
         // Steps of three semitones: notes 84, 87, 90, 93 and 96, so the run climbs exactly one
         // octave from C6 to C7.
         for (int i = 0; i < 5; ++i) t.bell(0.15 + 0.08 * i, 0.35, midiHz(C6 + i * 3), 0.2);
       }},
      {"msc_nomatch", 0.6,
       [](Track& t) {
         t.tone(0, 0.22, midiHz(E5), midiHz(E5), Wave::Triangle, 0.45, Env{0.01, 4, 0.05});
         t.tone(0.22, 0.35, midiHz(C5), midiHz(C5 - 1), Wave::Triangle, 0.45, Env{0.01, 3, 0.1});
       }},
      {"msc_brick", 0.35,
       [](Track& t) {
         t.noise(0, 0.3, 1400, 200, 0.8, quick(10), false, 12);
         t.tone(0, 0.15, 160, 80, Wave::Sine, 0.6, quick(18));
       }},
      {"msc_star", 0.5, [](Track& t) { t.bell(0, 0.45, midiHz(C7), 0.5, 1.3); }},
      {"msc_mouse_win", 0.3,
       [](Track& t) { t.tone(0, 0.25, 1200, 2400, Wave::Sine, 0.5, quick(4), 30, 0.04); }},
      {"msc_mouse_fail", 0.35,
       [](Track& t) { t.tone(0, 0.3, 1800, 700, Wave::Sine, 0.5, quick(4), 26, 0.05); }},
      {"msc_amazing", 1.0,
       [](Track& t) {
         arpeggio(t, 0, {G5, C6, E6, G6}, 0.07, 0.6, 0.35);
         t.noise(0.2, 0.7, 3000, 9000, 0.12, Env{0.05, 3, 0.2}, true, 13);
       }},
      {"msc_selected", 0.2,
       [](Track& t) {
         t.tone(0, 0.08, midiHz(A5), midiHz(A5), Wave::Sine, 0.5, quick(15));
         // Begins 10 ms before the first tone ends, inside that tone's release, so the two blend
         // without a gap.
         t.tone(0.07, 0.12, midiHz(E6), midiHz(E6), Wave::Sine, 0.5, quick(15));
       }},
      {"msc_hammer", 0.4,
       [](Track& t) {
         t.tone(0, 0.25, 180, 60, Wave::Sine, 0.9, quick(12));
         t.noise(0, 0.08, 3000, 1000, 0.5, quick(40), false, 14);
         t.bell(0, 0.3, 900, 0.15, 1.5);
       }},
      {"msc_same", 0.9,
       [](Track& t) {
         // Steps of five semitones folded into one octave give the offsets 0, 5, 10, 3, 8, 1, 6,
         // 11: a scattered sparkle that never repeats a note.
         for (int i = 0; i < 8; ++i) t.bell(0.08 * i, 0.35, midiHz(C6 + (i * 5) % 12), 0.2);
         t.tone(0, 0.8, 300, 1200, Wave::Sine, 0.25, Env{0.1, 2, 0.2}, 7, 0.05);
       }},
      {"msc_tip", 0.35, [](Track& t) { t.bell(0, 0.3, midiHz(E6), 0.45); }},
      {"msc_touch", 0.06,
       [](Track& t) { t.tone(0, 0.05, 1500, 1100, Wave::Sine, 0.6, quick(50, 0.01)); }},
      {"msc_land", 0.15, [](Track& t) { t.tone(0, 0.12, 200, 90, Wave::Sine, 0.8, quick(25)); }},
      {"msc_winstar1", 0.7,
       [](Track& t) {
         // The three star sounds lead with E6, G6 and C7 in turn, so played one after another they
         // climb a C major chord.
         t.bell(0, 0.6, midiHz(E6), 0.45);
         t.noise(0, 0.4, 5000, 9000, 0.1, quick(8), true, 15);
       }},
      {"msc_winstar2", 0.7,
       [](Track& t) {
         t.bell(0, 0.6, midiHz(G6), 0.45);
         t.noise(0, 0.4, 5000, 9000, 0.1, quick(8), true, 16);
       }},
      {"msc_winstar3", 0.9,
       [](Track& t) {
         t.bell(0, 0.8, midiHz(C7), 0.45);
         t.bell(0.05, 0.8, midiHz(G6), 0.25);
         t.noise(0, 0.5, 5000, 9000, 0.12, quick(6), true, 17);
       }},
      {"msc_hit", 0.25,
       [](Track& t) {
         t.tone(0, 0.18, 1500, 300, Wave::Triangle, 0.5, quick(14));
         t.noise(0, 0.05, 5000, 2000, 0.3, quick(50), true, 18);
       }},
      {"msc_kingstart", 0.6,
       [](Track& t) {
         t.tone(0, 0.55, 200, 1400, Wave::Saw, 0.3, Env{0.05, 2, 0.1}, 6, 0.03);
       }},
      {"msc_catboom", 0.45,
       [](Track& t) {
         t.noise(0, 0.3, 2000, 500, 0.6, quick(10), false, 19);
         t.tone(0.05, 0.2, 900, 1500, Wave::Sine, 0.35, quick(8), 25, 0.05);
       }},
      {"msc_step", 0.15, [](Track& t) { t.tone(0, 0.12, 600, 1300, Wave::Sine, 0.6, quick(12)); }},
      {"msc_logo", 1.2,
       [](Track& t) {
         arpeggio(t, 0, {C6, G5, E6}, 0.12, 0.9, 0.35);
         // The chord lands at 0.36 s, where a fourth arpeggio note would have fallen.
         for (int n : {C5, G5, E6}) t.bell(0.36, 0.8, midiHz(n), 0.2);
       }},
      {"msc_wx", 0.35,
       [](Track& t) {
         t.noise(0, 0.15, 5000, 1200, 0.5, quick(20), true, 20);
         t.tone(0.02, 0.25, 420, 380, Wave::Triangle, 0.35, quick(10), 40, 0.03);
       }},
      {"msc_arrive", 0.55,
       [](Track& t) {
         t.tone(0, 0.12, 300, 800, Wave::Sine, 0.55, quick(15));
         t.bell(0.05, 0.45, midiHz(C6), 0.35);
         t.bell(0.1, 0.4, midiHz(G6), 0.2);
       }},
  };
}

}  // namespace

bool writeSounds(Output& out) {
  bool ok = true;
  for (const Recipe& r : recipes()) {
    Track t(r.seconds);
    r.draw(t);
    // Brings every effect to the same peak whatever its recipe's gains add up to. Staying below
    // full scale leaves headroom, as lossy coding can push peaks above those of the input.
    t.normalize(0.85);
    std::string mp3 = encodeMp3(t.samples(), t.rate(), 96);
    // An empty result is taken as failure. The effect is reported and skipped, the rest are still
    // written, and the function returns false at the end.
    if (mp3.empty()) {
      std::fprintf(stderr, "assetgen: %s: MP3 encoding failed\n", r.name);
      ok = false;
      continue;
    }
    // The write stands to the left of && so that it still runs after an earlier failure; the other
    // way round, one bad effect would stop all later files.
    ok = out.bytes(std::string("music/") + r.name + ".mp3", mp3) && ok;
  }
  return ok;
}

}  // namespace assetgen
