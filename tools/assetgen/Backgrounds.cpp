// Orchard landscapes for the twelve level backgrounds, the loading and chapter-list screens and
// the chapter pictures: sky, sun, clouds, rolling hills, rows of fruit trees, grass and flowers.
#include "Catalog.h"
#include "Fruit.h"
#include "Scenery.h"
#include "UiKit.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

// One row of colours and choices for landscape(). The hill colours run from the back layer to the
// front, and hillNear also tints the leaves of every tree. With blossom set, the fruit colour is
// not used.
struct Theme {
  unsigned skyTop, skyBottom, hillFar, hillMid, hillNear, grass;
  int fruit;     // colour of the fruit on the trees
  double sunY;   // 0 top .. 1 bottom of the sky band
  bool blossom;  // spring blossom instead of fruit
};

// The row number is the scene number, so moving a row changes which sceneN.jpg gets it. Row 0 also
// serves the loading screen and row 5 the chapter list.
const Theme kThemes[12] = {
    {0x7cc8ff, 0xd8f2ff, 0xa8d8a0, 0x7cc060, 0x5aa83a, 0x4a9a2a, 0, 0.25, false},
    {0x9ad8ff, 0xfff6d0, 0xb8dc90, 0x90c858, 0x6ab03a, 0x58a02a, 1, 0.3, false},
    {0x6aa8f0, 0xc8e6ff, 0x98c8b0, 0x6aa888, 0x4a9068, 0x3a8050, 2, 0.2, false},
    {0xffb878, 0xfff0c0, 0xc8c080, 0x98a850, 0x789838, 0x688a28, 3, 0.55, false},
    {0xb89ae8, 0xffd8e8, 0xa8a8c8, 0x8a90b0, 0x6a7a90, 0x5a7a68, 4, 0.6, false},
    {0x8ad0ff, 0xf0fff0, 0xc0e0b0, 0x98d080, 0x70b858, 0x60a848, 0, 0.2, true},
    {0xffa070, 0xffe0a8, 0xd0a070, 0xb08048, 0x8a6a30, 0x7a7a28, 1, 0.7, false},
    {0x5ab0e8, 0xd0f0ff, 0x90d0c0, 0x60b098, 0x409878, 0x308860, 2, 0.3, false},
    {0x9ad0f8, 0xfffad8, 0xd0e098, 0xa8c868, 0x80b048, 0x70a038, 3, 0.35, true},
    {0xc8a0f0, 0xffe8f0, 0xb8b0d8, 0x9898c0, 0x7880a0, 0x608070, 4, 0.5, false},
    {0xffc080, 0xfff8d8, 0xe0c890, 0xc0a860, 0x98903a, 0x888a30, 0, 0.65, false},
    {0x78b8f0, 0xe0f4ff, 0xb0d8c0, 0x88c0a0, 0x60a880, 0x509870, 1, 0.25, true},
};

// Fills everything below a wavy line. The two sine weights add up to 1, so the line stays within
// amp of baseY; the second, shorter wave keeps the crests from looking regular.
void hill(cairo_t* cr, int w, double baseY, double amp, double phase, unsigned colour) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, baseY);
  for (int x = 0; x <= w; x += 8) {
    double y =
        baseY - amp * (0.6 * std::sin(x * 0.011 + phase) + 0.4 * std::sin(x * 0.027 + phase * 2));
    cairo_line_to(cr, x, y);
  }
  // The outline closes far below the picture, so the hill reaches the bottom edge at any height
  // and later layers paint over it.
  cairo_line_to(cr, w, 100000);
  cairo_line_to(cr, 0, 100000);
  cairo_close_path(cr);
  Rgba c = hex(colour);
  fillPattern(cr, vgrad(baseY - amp, baseY + amp * 4, c.lighter(0.15), c.darker(0.18)));
  cairo_new_path(cr);
}

// Four circles placed in units of s, with x at the centre of the left one; the cloud reaches from
// x - s to x + 2.75 s. They are filled as one path, because separate half-clear fills would show
// where they overlap.
void cloud(cairo_t* cr, double x, double y, double s) {
  cairo_new_path(cr);
  const double bumps[][3] = {{0, 0, 1}, {0.9, -0.35, 0.85}, {1.8, 0, 0.95}, {0.9, 0.2, 1}};
  for (const auto& b : bumps) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + b[0] * s, y + b[1] * s, b[2] * s, 0, 2 * M_PI);
  }
  fillPattern(cr, vgrad(y - s, y + s, Rgba{1, 1, 1, 0.95}, Rgba{0.9, 0.94, 1, 0.85}));
  cairo_new_path(cr);
}

// The foot of the trunk is at (x, y) and the crown centres 0.72 s above it. A larger fade lightens
// leaves and fruit to suggest distance. The generator is shared with the rest of the scene, so one
// more draw here changes everything placed afterwards.
void tree(cairo_t* cr, Rng& rng, double x, double y, double s, const Theme& th, double fade) {
  cairo_new_path(cr);
  cairo_rectangle(cr, x - s * 0.08, y - s * 0.5, s * 0.16, s * 0.5);
  fillPattern(cr, vgrad(y - s * 0.5, y, hex(0x8a5a30), hex(0x5a3418)));
  cairo_new_path(cr);
  Rgba leafC = hex(th.hillNear).darker(0.1).lighter(fade);
  for (int i = 0; i < 5; ++i) {
    // Steps of 1.25 radians spread the five leaf balls around the crown. Their radius starts at
    // 0.32 s, more than the largest offset of 0.22 s, so they leave no hole in the middle.
    double a = i * 1.25 + rng.uniform();
    double r = s * (0.32 + rng.uniform() * 0.1);
    double cx = x + std::cos(a) * s * 0.22, cy = y - s * 0.72 + std::sin(a) * s * 0.16;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillPattern(cr, rgrad(cx - r * 0.3, cy - r * 0.4, r * 0.1, r, leafC.lighter(0.25), leafC));
  }
  cairo_new_path(cr);
  Rgba fruit = th.blossom ? hex(0xffd0e0) : colourTone(th.fruit).lighter(fade);
  int n = 5 + int(rng.uniform() * 4);
  for (int i = 0; i < n; ++i) {
    double fx = x + rng.range(-0.42, 0.42) * s, fy = y - s * 0.72 + rng.range(-0.3, 0.3) * s;
    cairo_new_path(cr);
    cairo_arc(cr, fx, fy, s * (th.blossom ? 0.045 : 0.055), 0, 2 * M_PI);
    setColor(cr, fruit);
    cairo_fill(cr);
    cairo_arc(cr, fx - s * 0.015, fy - s * 0.015, s * 0.018, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
  }
}

}  // namespace

// Paints from back to front, each layer covering part of the one before, so the order of the calls
// decides what hides what.
Image landscape(int w, int h, int theme) {
  // The double remainder brings negative numbers into range too: -1 gives row 11 and 12 gives row
  // 0. The seed and the hill phases use the number as given, so theme 12 has the colours of theme
  // 0 but another layout.
  const Theme& th = kThemes[((theme % 12) + 12) % 12];
  Rng rng(1000 + theme);
  Image img(w, h);
  Pen cr(img);
  double horizon = h * 0.42;
  cairo_rectangle(cr, 0, 0, w, h);
  fillPattern(cr, vgrad(0, horizon, hex(th.skyTop), hex(th.skyBottom)));
  cairo_new_path(cr);
  // sun with a halo
  double sx = w * 0.78, sy = horizon * th.sunY + h * 0.05, sr = std::min(w, h) * 0.07;
  cairo_arc(cr, sx, sy, sr * 3, 0, 2 * M_PI);
  // The halo fades to clear at three radii, 33.6 to 100.8 pixels on a 480x800 picture; the disc
  // drawn next covers its middle.
  fillPattern(cr, rgrad(sx, sy, sr, sr * 3, Rgba{1, 0.98, 0.8, 0.55}, Rgba{1, 0.95, 0.7, 0}));
  cairo_new_path(cr);
  cairo_arc(cr, sx, sy, sr, 0, 2 * M_PI);
  fillPattern(cr, rgrad(sx - sr * 0.3, sy - sr * 0.3, 0, sr, hex(0xfffff0), hex(0xffe070)));
  cairo_new_path(cr);
  for (int i = 0; i < 4; ++i)
    cloud(cr, rng.range(-0.1, 0.9) * w, rng.range(0.08, 0.6) * horizon, rng.range(0.035, 0.06) * w);
  hill(cr, w, horizon, h * 0.03, theme * 0.7, th.hillFar);
  // Each tree gets its own slot, 53 pixels wide at width 480, and moves at most 8 from its centre,
  // so the row looks natural without bunching up.
  for (int i = 0; i < 9; ++i)
    tree(cr, rng, (i + 0.5) * w / 9 + rng.range(-8, 8), horizon + h * 0.02, h * 0.07, th, 0.35);
  hill(cr, w, horizon + h * 0.1, h * 0.04, theme * 1.3 + 2, th.hillMid);
  for (int i = 0; i < 6; ++i)
    tree(cr, rng, (i + 0.5) * w / 6 + rng.range(-14, 14), horizon + h * 0.15, h * 0.12, th, 0.12);
  hill(cr, w, horizon + h * 0.3, h * 0.05, theme * 0.4 + 4, th.hillNear);
  // the near meadow
  cairo_rectangle(cr, 0, horizon + h * 0.42, w, h);
  fillPattern(cr, vgrad(horizon + h * 0.42, h, hex(th.grass), hex(th.grass).darker(0.25)));
  cairo_new_path(cr);
  // The nearest trees come after the meadow so that their trunks can stand in front of its upper
  // edge.
  for (int i = 0; i < 5; ++i)
    tree(cr, rng, rng.range(0, 1) * w, horizon + h * 0.36 + rng.range(0, 0.08) * h, h * 0.16, th,
         0.0);
  // The number of blades follows the width: 480 gives 57, and every sixth one carries a flower.
  for (int i = 0; i < int(w * 0.12); ++i) {  // grass blades and flowers
    double x = rng.range(0, w), y = rng.range(horizon + h * 0.45, h);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.range(-3, 3), y - rng.range(5, 12));
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(th.grass).lighter(0.3).withAlpha(0.7));
    cairo_stroke(cr);
    if (i % 6 == 0) {
      const unsigned petals[] = {0xffffff, 0xfff06a, 0xff9ac0, 0xc8a0ff};
      cairo_arc(cr, x, y - 8, 2.6, 0, 2 * M_PI);
      setColor(cr, hex(petals[i % 4]));
      cairo_fill(cr);
    }
  }
  return img;
}

namespace {

Image loadingScreen() {
  Image img = landscape(480, 800, 0);
  Pen cr(img);
  // sun rays over the top half
  for (int i = 0; i < 16; ++i) {
    // Each ray is half of its 22.5 degree share, which leaves equal gaps between the sixteen.
    double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
    cairo_move_to(cr, 240, 300);
    cairo_line_to(cr, 240 + 900 * std::cos(a0), 300 + 900 * std::sin(a0));
    cairo_line_to(cr, 240 + 900 * std::cos(a1), 300 + 900 * std::sin(a1));
    cairo_close_path(cr);
  }
  // The rays are clear from 520 pixels outwards, so their straight ends at 900 never show.
  fillPattern(cr, rgrad(240, 300, 40, 520, Rgba{1, 1, 0.85, 0.28}, Rgba{1, 1, 0.85, 0}));
  cairo_new_path(cr);
  return img;
}

Image chapterListScreen() {
  Image img = landscape(480, 800, 5);
  Pen cr(img);
  cairo_rectangle(cr, 0, 0, 480, 800);
  // A cream wash at a quarter strength mutes the scene.
  cairo_set_source_rgba(cr, 1, 0.97, 0.88, 0.25);
  cairo_fill(cr);
  return img;
}

}  // namespace

void addBackgrounds(Catalog& c) {
  c.add("loading.jpg", Sheet::None, [] { return loadingScreen(); });
  c.add("bg_schapter.jpg", Sheet::None, [] { return chapterListScreen(); });
  // Each entry copies its own i, so it still draws its own scene if it is called after the loop
  // has ended.
  for (int i = 0; i < 12; ++i)
    c.add("scene" + std::to_string(i) + ".jpg", Sheet::None,
          [i] { return landscape(480, 800, i); });
}

}  // namespace assetgen
