// Blockers and their break debris: bricks, locks, ice, creams, virus, shooter, creatures.
// Each shows its strength: stronger forms carry more layers, chains or scoops.
//
// Sections: bricks · locks · ice · creams · virus and shooter · creatures · debris · catalogue
#include "Catalog.h"
#include "UiKit.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

// Paints the board's obstacles and the particles of their break effects as vector drawings, and
// registers each one under its file name. addBlockers pairs every name with a function that
// returns a finished image, picking the strength variant by an argument. All of them draw through
// draw100, so coordinates run from about -50 to 50 whatever the pixel size. Shapes are laid back
// to front, and helpers such as eyes, chain and scoop paint into the caller's context. Order
// matters because of cairo's current path: stroke and fill empty it, while the _preserve forms
// keep it, and fillPattern is relied on to keep it too.
constexpr int kBlock = 96;

// Runs fn in a 100-unit space centred on an image of side `size`.
template <class Fn>
Image draw100(int size, Fn fn) {
  Image img(size, size);
  {
    // The inner scope ends the Pen before the image is returned, so drawing is over by then.
    Pen cr(img);
    // Translate comes before scale, so the shift is in pixels and lands on the middle. At size 96
    // one unit is 0.96 pixel, at size 40 it is 0.4, and line widths shrink along with the shapes.
    cairo_translate(cr, size / 2.0, size / 2.0);
    cairo_scale(cr, size / 100.0, size / 100.0);
    fn(cr.get());
  }
  return img;
}

// ---- bricks (a tile under the piece) ----

Image brickImage(bool doubleLayer) {
  return draw100(kBlock, [&](cairo_t* cr) {
    Rgba face = doubleLayer ? hex(0xc2562e) : hex(0xe0a070);
    Rgba mortar = doubleLayer ? hex(0x5a2412) : hex(0x9a6a44);
    // The mortar is a plain slab under everything; the joints are simply the gaps the bricks leave
    // uncovered.
    roundedRect(cr, -49, -49, 98, 98, 9);
    setColor(cr, mortar);
    cairo_fill(cr);
    const double rows = 4, bh = 98 / rows;
    for (int r = 0; r < rows; ++r) {
      double y = -49 + r * bh;
      // Odd rows start half a brick to the left, which gives the staggered bond. Bricks repeat
      // every 32 units and are 29 wide, leaving 3 units of mortar between them.
      double off = (r % 2) ? -16 : 0;
      for (double x = -49 + off; x < 49; x += 32) {
        // Bricks are cut at ±47 so they stay inside the slab. In an odd row the first one starts
        // at x = -65 and is trimmed to -47..-34.5, a 12.5-unit stub.
        double x0 = std::max(-47.0, x + 1.5), x1 = std::min(47.0, x + 30.5);
        // Drops slivers and empty pieces: in an even row the last step is x = 47, where x0 = 48.5
        // lies past x1 = 47 and the width is negative.
        if (x1 - x0 < 4) continue;
        cairo_new_path(cr);
        roundedRect(cr, x0, y + 1.5, x1 - x0, bh - 3, 3);
        // The shade depends only on row and column, so bricks differ from each other but the
        // picture comes out the same on every run.
        Rgba f = face.lighter(((r * 7 + int(x)) % 5) * 0.03);
        fillPattern(cr, vgrad(y, y + bh, f.lighter(0.2), f.darker(0.15)));
        // fillPattern leaves the brick's outline in the path; without this reset the white
        // highlight would be filled over the whole brick too.
        cairo_new_path(cr);
        cairo_rectangle(cr, x0 + 1, y + 2.5, x1 - x0 - 2, 2.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_fill(cr);
      }
    }
    cairo_new_path(cr);
    roundedRect(cr, -49, -49, 98, 98, 9);
    cairo_set_line_width(cr, doubleLayer ? 4.5 : 3);
    setColor(cr, hex(0x3a1606));
    cairo_stroke(cr);
    if (doubleLayer) {  // a second course drawn as a raised rim
      roundedRect(cr, -43, -43, 86, 86, 6);
      cairo_set_line_width(cr, 2.5);
      cairo_set_source_rgba(cr, 1, 0.85, 0.7, 0.5);
      cairo_stroke(cr);
    } else {  // cracks on the last layer
      cairo_move_to(cr, -30, -49);
      cairo_line_to(cr, -22, -30);
      cairo_line_to(cr, -28, -14);
      cairo_line_to(cr, -16, 2);
      // A second move_to starts a separate crack in the same path, so one stroke paints both
      // without a line joining them.
      cairo_move_to(cr, 49, 20);
      cairo_line_to(cr, 30, 26);
      cairo_line_to(cr, 24, 40);
      cairo_set_line_width(cr, 2);
      setColor(cr, hex(0x5a2a10));
      cairo_stroke(cr);
    }
  });
}

// ---- locks (chains over the piece) ----

void chainLink(cairo_t* cr, double x, double y, double ang, bool gold) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, ang);
  cairo_new_path(cr);
  roundedRect(cr, -8, -4.5, 16, 9, 4.5);
  // The link is stroked twice along one path, wide and dark, then narrow and coloured, which
  // leaves a rim of (5.5 - 3) / 2 = 1.25 units on each side. It is never filled, so the piece
  // below shows through the middle.
  cairo_set_line_width(cr, 5.5);
  setColor(cr, hex(0x22242a));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColor(cr, gold ? hex(0xe8c050) : hex(0xc8d0da));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Spaces links evenly from end to end, both ends included. A 96-unit chain gives n = 8, so nine
// links 12 units apart; as each link is 16 long, neighbours overlap and look joined. The ends must
// be at least 12 units apart, because n is the divisor for t.
void chain(cairo_t* cr, double x0, double y0, double x1, double y1, bool gold) {
  double len = std::hypot(x1 - x0, y1 - y0), ang = std::atan2(y1 - y0, x1 - x0);
  int n = int(len / 12);
  for (int i = 0; i <= n; ++i) {
    double t = double(i) / n;
    chainLink(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, ang + ((i % 2) ? M_PI / 2 * 0.0 : 0),
              gold);
  }
}

// The chains go down first and the padlock last, so it covers the place where they cross. The
// doubled form adds a horizontal and a vertical chain, turns all the metal gold and enlarges the
// padlock.
Image lockImage(bool doubled) {
  return draw100(kBlock, [&](cairo_t* cr) {
    chain(cr, -44, -44, 44, 44, doubled);
    chain(cr, 44, -44, -44, 44, doubled);
    if (doubled) {
      chain(cr, -48, 0, 48, 0, true);
      chain(cr, 0, -48, 0, 48, true);
    }
    drawPadlock(cr, 0, 14, doubled ? 52 : 44, doubled);
    if (doubled) {  // two pips: two hits to break
      for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, -6 + i * 12, 44, 4.5, 0, 2 * M_PI);
        setColor(cr, hex(0xffd040));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, hex(0x5a3a00));
        cairo_stroke(cr);
      }
    }
  });
}

// ---- ice (translucent over the piece) ----

Image iceImage(bool thick) {
  return draw100(kBlock, [&](cairo_t* cr) {
    roundedRect(cr, -48, -48, 96, 96, 12);
    // Alpha is what tells the two strengths apart at a glance: thick ice fades from 0.72 at the
    // top to 0.62, thin ice from 0.44 to 0.34, so the piece stays visible under both.
    double a = thick ? 0.62 : 0.34;
    fillPattern(cr, vgrad(-48, 48, Rgba{0.85, 0.96, 1, a + 0.1}, Rgba{0.45, 0.75, 0.95, a}));
    // The broad pale stroke keeps the path, so the thin blue one runs along its centre and reads
    // as an edge within a frosted border.
    cairo_set_line_width(cr, thick ? 5 : 3);
    cairo_set_source_rgba(cr, 0.9, 0.98, 1, 0.95);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0.2, 0.45, 0.7, 0.9);
    cairo_stroke(cr);
    // facets
    cairo_move_to(cr, -40, -20);
    cairo_line_to(cr, -20, -40);
    cairo_move_to(cr, -40, 0);
    cairo_line_to(cr, 0, -40);
    cairo_set_line_width(cr, thick ? 6 : 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.65);
    cairo_stroke(cr);
    if (thick) {  // frost in the corners and an inner block edge: two layers
      roundedRect(cr, -38, -38, 76, 76, 8);
      cairo_set_line_width(cr, 2.5);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
      cairo_stroke(cr);
      for (int k = 0; k < 4; ++k) {
        // The low bit of k picks left or right and the next one top or bottom, so k = 0..3 visits
        // each corner once. The dots shrink from 3.5 to 1.5 as they move in from the side.
        double sx = (k % 2) ? 1 : -1, sy = (k / 2) ? 1 : -1;
        for (int j = 0; j < 3; ++j) {
          cairo_new_path(cr);
          cairo_arc(cr, sx * (40 - j * 6), sy * (34 + j * 2), 3.5 - j, 0, 2 * M_PI);
          cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
          cairo_fill(cr);
        }
      }
    } else {  // a crack: one layer left
      cairo_move_to(cr, 48, -10);
      cairo_line_to(cr, 24, -4);
      cairo_line_to(cr, 14, 12);
      cairo_line_to(cr, -4, 18);
      // The second stroke of the crack starts at the first one's bend (24, -4), so it reads as a
      // branch.
      cairo_move_to(cr, 24, -4);
      cairo_line_to(cr, 30, 20);
      cairo_set_line_width(cr, 2);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
      cairo_stroke(cr);
    }
    cairo_new_path(cr);
  });
}

// ---- creams (the cell is full of cream; scoops count the hits left) ----

void scoop(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Clears leftovers first, since cairo_arc would otherwise draw a line from the current point to
  // the start of the ellipse.
  cairo_new_path(cr);
  cairo_save(cr);
  // The ellipse is a unit circle under a stretched matrix. The matrix is restored before stroking
  // because cairo also applies it to the pen, and the outline would come out thicker on one axis;
  // the path itself survives the restore.
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  fillPattern(cr, rgrad(cx - rx * 0.3, cy - ry * 0.5, 1, rx * 1.2, hex(0xffffff), hex(0xf4d4dc)));
  cairo_set_line_width(cr, 2.5);
  setColor(cr, hex(0x8a4a5a));
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, cx - rx * 0.3, cy - ry * 0.35);
  cairo_scale(cr, rx * 0.35, ry * 0.22);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
}

// Takes 1 to 5 hits. Tiers are stacked upwards from y = 34, each 13 higher and 6.5 narrower on
// each side than the one below, so the fifth sits at y = -18 with a half-width of 14.
Image creamImage(int hitsLeft) {
  return draw100(kBlock, [&](cairo_t* cr) {
    // a pastry plate filling the cell
    roundedRect(cr, -48, -48, 96, 96, 14);
    fillPattern(cr, vgrad(-48, 48, hex(0xf8d8a8), hex(0xd89a5a)));
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x7a4418));
    cairo_stroke(cr);
    roundedRect(cr, -42, -42, 84, 84, 10);
    fillPattern(cr, vgrad(-42, 42, hex(0xfff4f0), hex(0xf0c8d0)));
    cairo_new_path(cr);
    // tiers of whipped cream, one per hit left
    double base = 34;
    // Goes from the bottom up, so each tier overlaps the one beneath: a scoop is 22 tall but the
    // step is only 13.
    for (int i = 0; i < hitsLeft; ++i) {
      double w = 40 - i * 6.5, y = base - i * 13;
      scoop(cr, 0, y, w, 11);
    }
    // The top of the uppermost tier, less one unit so the cherry sinks in a little: 24 for one
    // hit, -28 for five.
    double topY = base - (hitsLeft - 1) * 13 - 10;
    // a cherry on the top tier
    cairo_new_path(cr);
    cairo_arc(cr, 2, topY - 2, 6.5, 0, 2 * M_PI);
    fillPattern(cr, rgrad(0, topY - 4, 0.5, 7, hex(0xff9a9a), hex(0xc01020)));
    cairo_set_line_width(cr, 1.8);
    setColor(cr, hex(0x5a0810));
    cairo_stroke(cr);
    // sprinkles
    for (int i = 0; i < hitsLeft * 3; ++i) {
      // Multiplying and taking remainders scatters the sprinkles without a random source, so
      // output is repeatable. x stays within -30..29, and y spreads over 13 units per tier: with
      // one hit, i = 1 lands at (7, 25).
      double x = ((i * 37) % 60) - 30, y = base - ((i * 23) % (hitsLeft * 13 + 1));
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 3, y - 2);
      const unsigned cols[] = {0xff6a8a, 0x6ac0ff, 0xffd040, 0x7ad05a};
      setColor(cr, hex(cols[i % 4]));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  });
}

// ---- virus and shooter ----

void eyes(cairo_t* cr, double y, double spread, double r, bool angry) {
  for (int s = -1; s <= 1; s += 2) {
    cairo_new_path(cr);
    cairo_arc(cr, s * spread, y, r, 0, 2 * M_PI);
    setColor(cr, hex(0xffffff));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0x1a0a20));
    cairo_stroke(cr);
    // Both pupils shift the same way instead of mirroring, so the two eyes look in one direction.
    cairo_arc(cr, s * spread + 1.5, y + 1, r * 0.5, 0, 2 * M_PI);
    setColor(cr, hex(0x1a0a20));
    cairo_fill(cr);
    if (angry) {
      // The outer end of the brow is 5 units higher than the inner end, which makes the scowl. Its
      // stroke reuses the dark colour set for the pupil.
      cairo_move_to(cr, s * (spread + r), y - r - 3);
      cairo_line_to(cr, s * (spread - r), y - r + 2);
      cairo_set_line_width(cr, 3.5);
      cairo_stroke(cr);
    }
  }
}

// Spikes are painted before the body, which hides their roots: they begin at radius 30 while the
// body never gets narrower than 31.5. The knobs end at 44 + 5 plus half their outline, 49.9, just
// inside the 50-unit edge.
Image virusImage() {
  return draw100(kBlock, [&](cairo_t* cr) {
    for (int i = 0; i < 10; ++i) {  // spikes with knobs
      double a = i * M_PI / 5 + 0.2;
      cairo_move_to(cr, 30 * std::cos(a), 30 * std::sin(a));
      cairo_line_to(cr, 43 * std::cos(a), 43 * std::sin(a));
      cairo_set_line_width(cr, 5);
      setColor(cr, hex(0x2a0a3a));
      cairo_stroke(cr);
      cairo_arc(cr, 44 * std::cos(a), 44 * std::sin(a), 5, 0, 2 * M_PI);
      fillPattern(cr, rgrad(44 * std::cos(a) - 1, 44 * std::sin(a) - 1, 0, 5, hex(0xe8ff90),
                            hex(0x6ab020)));
      cairo_set_line_width(cr, 1.8);
      setColor(cr, hex(0x2a0a3a));
      cairo_stroke(cr);
    }
    cairo_new_path(cr);
    for (int i = 0; i <= 48; ++i) {  // wobbly body
      // sin(5a) gives five shallow bulges between radius 31.5 and 36.5. The first line_to on an
      // empty path acts as a move_to, so no separate start point is needed.
      double a = i * 2 * M_PI / 48, r = 34 + 2.5 * std::sin(a * 5);
      cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    fillPattern(cr, rgrad(-10, -12, 3, 40, hex(0xd890ff), hex(0x6a1a9a)));
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x2a0a3a));
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
      double a = i * 1.3, r = 14 + (i % 3) * 6;
      cairo_arc(cr, r * std::cos(a), 8 + r * std::sin(a) * 0.6, 3 + (i % 2), 0, 2 * M_PI);
      setColor(cr, hex(0x9ae040, 0.7));
      cairo_fill(cr);
    }
    eyes(cr, -6, 12, 8, true);
    cairo_new_path(cr);
    // Angles grow downwards from the right here, as y points down, so this range is the lower part
    // of the circle.
    cairo_arc(cr, 0, 16, 9, 0.15 * M_PI, 0.85 * M_PI);
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x1a0a20));
    cairo_stroke(cr);
    cairo_move_to(cr, -4, 24);
    cairo_line_to(cr, -1, 29);
    cairo_line_to(cr, 2, 24);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
  });
}

// Built from the pot upwards: the rim hides the pot's top edge, and the pod comes after the rim
// because its bottom, at y = 9, reaches down over it.
Image shooterImage() {
  return draw100(kBlock, [&](cairo_t* cr) {
    // a clay pot with a spore pod growing out: it cannot be broken
    cairo_move_to(cr, -36, 8);
    cairo_line_to(cr, 36, 8);
    cairo_line_to(cr, 28, 48);
    cairo_line_to(cr, -28, 48);
    cairo_close_path(cr);
    fillPattern(cr, vgrad(8, 48, hex(0x8a8f9a), hex(0x3a3f4a)));
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x1a1c22));
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {  // iron bands and rivets
      cairo_arc(cr, -20 + i * 20, 30, 3, 0, 2 * M_PI);
      setColor(cr, hex(0xd0d6e0));
      cairo_fill(cr);
    }
    roundedRect(cr, -42, 2, 84, 12, 5);
    fillPattern(cr, vgrad(2, 14, hex(0xb0b6c0), hex(0x5a606a)));
    cairo_set_line_width(cr, 2.5);
    setColor(cr, hex(0x1a1c22));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 0, -18, 27, 0, 2 * M_PI);
    fillPattern(cr, rgrad(-8, -26, 2, 30, hex(0xc8ff80), hex(0x3a8a1a)));
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x14300a));
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
      // Fans five spots around the upper half of the pod, 0.55 radians apart, with i = 2 straight
      // up.
      double a = -M_PI / 2 + (i - 2) * 0.55;
      cairo_arc(cr, 22 * std::cos(a), -18 + 22 * std::sin(a), 4, 0, 2 * M_PI);
      setColor(cr, hex(0xa040d0));
      cairo_fill(cr);
    }
    eyes(cr, -22, 10, 6.5, true);
    cairo_new_path(cr);
    cairo_arc(cr, 0, -6, 8, 0, 2 * M_PI);  // the firing mouth
    setColor(cr, hex(0x2a0a1a));
    cairo_fill(cr);
    cairo_arc(cr, 0, -4, 4, 0, 2 * M_PI);
    setColor(cr, hex(0xb050e0));
    cairo_fill(cr);
  });
}

// ---- creatures (a cat sitting on the piece) ----

Image creatureImage(bool big) {
  return draw100(kBlock, [&](cairo_t* cr) {
    double k = big ? 1.0 : 0.72;
    // Scaling first means the following shift is scaled as well: the small cat moves down 12 *
    // 0.72 = 8.64 units. The big one reaches y = 48 plus half its outline, so it has almost no
    // room left to grow.
    cairo_scale(cr, k, k);
    cairo_translate(cr, 0, big ? 4 : 12);
    Rgba fur = big ? hex(0xf0a040) : hex(0xf8c880);
    Rgba furDark = big ? hex(0xb0601a) : hex(0xc08a4a);
    // The ears go first so that the head covers their lower ends; s mirrors every x coordinate.
    for (int s = -1; s <= 1; s += 2) {  // ears
      cairo_move_to(cr, s * 40, -10);
      cairo_line_to(cr, s * 36, -50);
      cairo_line_to(cr, s * 10, -34);
      cairo_close_path(cr);
      fillPattern(cr, vgrad(-50, -10, fur.lighter(0.2), furDark));
      cairo_set_line_width(cr, 3);
      setColor(cr, hex(0x3a1a06));
      cairo_stroke(cr);
      cairo_move_to(cr, s * 33, -16);
      cairo_line_to(cr, s * 32, -40);
      cairo_line_to(cr, s * 16, -31);
      cairo_close_path(cr);
      setColor(cr, hex(0xffa0b0));
      cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_scale(cr, 1.15, 1);
    cairo_arc(cr, 0, 4, 40, 0, 2 * M_PI);
    cairo_restore(cr);
    fillPattern(cr, rgrad(-10, -10, 4, 50, fur.lighter(0.4), furDark));
    cairo_set_line_width(cr, 3.2);
    setColor(cr, hex(0x3a1a06));
    cairo_stroke(cr);
    if (big) {  // tabby stripes on the forehead
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, i * 9, -34);
        cairo_line_to(cr, i * 7, -22);
      }
      cairo_set_line_width(cr, 4);
      setColor(cr, furDark.darker(0.2));
      cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_scale(cr, 1.3, 1);
    cairo_arc(cr, 0, 20, 15, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, hex(0xfff4e4));
    cairo_fill(cr);
    eyes(cr, 0, 16, 9, false);
    star(cr, 0, 12, 5, 4, 3, 180);
    setColor(cr, hex(0xff6a8a));
    cairo_fill(cr);
    cairo_arc(cr, -5, 18, 5, 0, M_PI);
    // Without this break cairo would join the end of the left half-circle to the start of the
    // right one with a straight line across the mouth.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 5, 18, 5, 0, M_PI);
    cairo_set_line_width(cr, 2.2);
    setColor(cr, hex(0x3a1a06));
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2)
      for (int j = -1; j <= 1; ++j) {
        cairo_move_to(cr, s * 20, 16 + j * 4);
        // Whiskers start 4 units apart and end 8 apart, so they fan out.
        cairo_line_to(cr, s * 44, 12 + j * 8);
      }
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(0x3a1a06));
    cairo_stroke(cr);
  });
}

// ---- debris (particle textures of the break effects) ----

Image debris(const std::string& kind) {
  return draw100(40, [&](cairo_t* cr) {
    // Adds one fixed outline in three given colours; brick and ice fragments differ only in these.
    auto shard = [&](const Rgba& a, const Rgba& b, const Rgba& line) {
      cairo_move_to(cr, -34, -20);
      cairo_line_to(cr, 10, -40);
      cairo_line_to(cr, 40, 6);
      cairo_line_to(cr, 6, 38);
      cairo_line_to(cr, -30, 24);
      cairo_close_path(cr);
      fillPattern(cr, vgrad(-40, 40, a, b));
      cairo_set_line_width(cr, 5);
      setColor(cr, line);
      cairo_stroke(cr);
    };
    // The tests are independent, and a kind that matches none of them draws nothing, so a new name
    // in the catalogue also needs a branch here.
    if (kind == "brick1") shard(hex(0xe07a4a), hex(0x8a3414), hex(0x3a1606));
    if (kind == "brick2") shard(hex(0xf0c090), hex(0xb07a4a), hex(0x5a3010));
    if (kind == "iceshang") shard(Rgba{0.9, 0.98, 1, 0.95}, Rgba{0.5, 0.8, 1, 0.8}, hex(0x3a7ab0));
    if (kind == "icexia") shard(Rgba{0.95, 1, 1, 0.8}, Rgba{0.7, 0.9, 1, 0.6}, hex(0x5a9ad0));
    // Matches by prefix: cream1 to cream5 all get the same blob.
    if (kind.rfind("cream", 0) == 0) {
      cairo_arc(cr, 0, 0, 36, 0, 2 * M_PI);
      fillPattern(cr, rgrad(-10, -10, 2, 40, hex(0xffffff), hex(0xf0c0cc)));
      cairo_set_line_width(cr, 5);
      setColor(cr, hex(0x8a4a5a));
      cairo_stroke(cr);
    }
    if (kind == "lock" || kind == "lockX") {
      bool gold = kind == "lockX";
      roundedRect(cr, -36, -20, 72, 40, 20);
      cairo_set_line_width(cr, 18);
      setColor(cr, hex(0x22242a));
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 10);
      setColor(cr, gold ? hex(0xe8c050) : hex(0xc8d0da));
      cairo_stroke(cr);
    }
    if (kind == "moveable" || kind == "moveableX") {
      Rgba fur = kind == "moveableX" ? hex(0xf0a040) : hex(0xf8c880);
      for (int i = 0; i < 7; ++i) {
        double a = i * 2 * M_PI / 7;
        // Seven circles of radius 18, centred 18 from the middle, merge into a tuft 36 units in
        // radius. The tuft is filled with no outline, so the inner arcs do not show.
        cairo_arc(cr, 18 * std::cos(a), 18 * std::sin(a), 18, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
      }
      fillPattern(cr, rgrad(-8, -8, 2, 40, fur.lighter(0.4), fur.darker(0.3)));
      cairo_new_path(cr);
    }
    if (kind == "virus") {
      for (int i = 0; i <= 24; ++i) {
        double a = i * 2 * M_PI / 24, r = 30 + 6 * std::sin(a * 4);
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
      }
      cairo_close_path(cr);
      fillPattern(cr, rgrad(-8, -8, 2, 40, hex(0xe0a0ff), hex(0x7a2aa8)));
      cairo_set_line_width(cr, 4);
      setColor(cr, hex(0x2a0a3a));
      cairo_stroke(cr);
    }
    if (kind == "wx" || kind == "wx1") {
      for (double th = 0.3; th < 3.2 * M_PI; th += 0.1) {
        // Each full turn widens the spiral by 3.2 * 2π, about 20 units. That exceeds the 12-unit
        // dark stroke, so neighbouring turns keep a gap of about 8.
        double r = 4 + th * 3.2;
        cairo_line_to(cr, r * std::cos(th), r * std::sin(th));
      }
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, 12);
      setColor(cr, hex(0x1f3312));
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 7);
      setColor(cr, kind == "wx1" ? hex(0x9aa3ad) : hex(0x5f8a3a));
      cairo_stroke(cr);
    }
  });
}

}  // namespace

// ---- catalogue ----

void addBlockers(Catalog& c) {
  c.add("brick1.png", Sheet::Barrier, [] { return brickImage(true); });
  c.add("brick2.png", Sheet::Barrier, [] { return brickImage(false); });
  c.add("lock.png", Sheet::Barrier, [] { return lockImage(false); });
  c.add("lockX.png", Sheet::Barrier, [] { return lockImage(true); });
  c.add("ice_shang.png", Sheet::Barrier, [] { return iceImage(true); });
  c.add("ice_xia.png", Sheet::Barrier, [] { return iceImage(false); });
  // Numbers run against strength: cream1 has five hits left and cream5 has one. n is captured by
  // value, so each function keeps its own number after the loop moves on.
  for (int n = 1; n <= 5; ++n)
    c.add("cream" + std::to_string(n) + ".png", Sheet::Barrier, [n] { return creamImage(6 - n); });
  c.add("virus.png", Sheet::Barrier, [] { return virusImage(); });
  c.add("virus_shooter.png", Sheet::Barrier, [] { return shooterImage(); });
  c.add("moveable1.png", Sheet::Barrier, [] { return creatureImage(true); });
  c.add("moveable2.png", Sheet::Barrier, [] { return creatureImage(false); });
  const char* kinds[] = {"brick1",    "brick2",   "cream1", "cream2", "cream3", "cream4",
                         "cream5",    "iceshang", "icexia", "lock",   "lockX",  "moveable",
                         "moveableX", "virus",    "wx",     "wx1"};
  for (const char* k : kinds) {
    // Copied into a string the lambda owns, so it does not depend on the loop variable.
    std::string kind = k;
    c.add("csb_effect1/tietu/piece_" + kind + ".png", Sheet::Effect,
          [kind] { return debris(kind); });
  }
}

}  // namespace assetgen
