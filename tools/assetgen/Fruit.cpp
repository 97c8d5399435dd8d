// The fruit pieces: apple, lemon, blueberries, pear and grapes, their striped, wrapped and timer
// forms, the rainbow colour clearer, the two goal fruits (peach, acorn) and the coil pieces.
//
// Sections: palette · fruit bodies · shading helpers · specials · goal fruits · coils · catalogue
#include "Fruit.h"

#include "Catalog.h"

#include <cmath>
#include <string>

namespace assetgen {

// ---- palette ----

namespace {

// One colour set for a fruit part: light to mid makes the body gradient, dark shades the rim and
// line draws the outline.
struct Tones {
  Rgba light, mid, dark, line;
};

// Numbers other than 0 to 3 take the last set. bodyPath and drawFruitBody fall back in the same
// way to the grapes, so colour and shape still belong together.
Tones tones(int colour) {
  switch (colour) {
    case 0:
      return {hex(0xff8a7a), hex(0xe8262b), hex(0x9c0f1a), hex(0x4f070d)};
    case 1:
      return {hex(0xfff59a), hex(0xffd21f), hex(0xd98f00), hex(0x6e4500)};
    case 2:
      return {hex(0x9cc4ff), hex(0x3f6ee0), hex(0x1c2f86), hex(0x0c1448)};
    case 3:
      return {hex(0xd9f58f), hex(0x79c63a), hex(0x3c7a1a), hex(0x1d3d0b)};
    default:
      return {hex(0xe2b2ff), hex(0x9b3fd6), hex(0x531786), hex(0x280845)};
  }
}

const Rgba kLeaf = hex(0x5fb83a);
const Rgba kLeafDark = hex(0x2c6a1b);
const Rgba kStem = hex(0x6b4221);

}  // namespace

const char* colourName(int colour) {
  // The order has to match the cases in tones and the fruit shapes, since the same number picks
  // all three: 2 is blue here, the blue set there and the berries in drawFruitBody.
  static const char* names[] = {"red", "yellow", "blue", "green", "purple"};
  // The range test keeps a wrong number from reading outside the table; such a number gets "red".
  return (colour >= 0 && colour < 5) ? names[colour] : "red";
}

Rgba colourTone(int colour) {
  return tones(colour).mid;
}

// ---- fruit bodies (drawn in a 100-unit box centred on the origin) ----

namespace {

// The leaf grows from its base at x, y to a tip len away. Angles are in degrees and y points down,
// so -28 aims right and upwards, and 200 aims left and slightly upwards.
void leaf(cairo_t* cr, double x, double y, double len, double angDeg) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angDeg * M_PI / 180);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.3, -len * 0.42, len * 0.75, -len * 0.38, len, 0);
  cairo_curve_to(cr, len * 0.75, len * 0.38, len * 0.3, len * 0.42, 0, 0);
  // The fill happens while the leaf's own axes are still set, so the gradient turns with the leaf
  // and runs from one long edge to the other.
  fillPattern(cr, vgrad(-len * 0.4, len * 0.4, kLeaf.lighter(0.25), kLeafDark));
  cairo_set_line_width(cr, 2.2);
  setColor(cr, hex(0x1c3d0e));
  cairo_stroke(cr);
  // The outline's stroke emptied the path, so the vein starts fresh. It stops at 0.85 of the
  // length, short of the tip.
  cairo_move_to(cr, len * 0.1, 0);
  cairo_line_to(cr, len * 0.85, 0);
  cairo_set_line_width(cr, 1.4);
  cairo_set_source_rgba(cr, 0.85, 1, 0.7, 0.7);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// One curve is stroked twice, 7 wide in dark and then 4 wide in brown, which leaves a dark edge of
// 1.5 on both sides. The bend shifts the first control point and leaves both ends where they are.
// The round line cap stays set on the context afterwards.
void stem(cairo_t* cr, double x0, double y0, double x1, double y1, double bend) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, x0 + bend, (y0 + y1) / 2, x1, y1 + 4, x1, y1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 7);
  setColor(cr, hex(0x3a2210));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 4);
  setColor(cr, kStem);
  cairo_stroke(cr);
}

// Shades the current path as a glossy round fruit part and outlines it.
void shadeBody(cairo_t* cr, const Tones& t, double hx, double hy, double r) {
  // The highlight point hx, hy and both gradients are measured from the origin, so the part has to
  // be centred there. The berries and grapes are moved to the origin for that reason before they
  // are shaded.
  fillPattern(cr, rgrad(hx, hy, r * 0.05, r * 1.25, t.light, t.mid));
  // The dark rim goes over the first fill, clear inside and strongest outside. For r = 46 it
  // begins at a radius of 25.3 and would reach full strength at 59.8, beyond the body, so the edge
  // never gets the whole 0.95.
  cairo_pattern_t* rim = cairo_pattern_create_radial(hx * 0.3, hy * 0.3, r * 0.55, 0, 0, r * 1.3);
  cairo_pattern_add_color_stop_rgba(rim, 0, t.dark.r, t.dark.g, t.dark.b, 0);
  cairo_pattern_add_color_stop_rgba(rim, 1, t.dark.r, t.dark.g, t.dark.b, 0.95);
  fillPattern(cr, rim);
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, t.line);
  // The path has to last through both fills for this outline, and the stroke then removes it. A
  // caller that needs the shape again has to build it again.
  cairo_stroke(cr);
}

void gloss(cairo_t* cr, double x, double y, double rx, double ry, double angDeg, double a) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angDeg * M_PI / 180);
  // A unit circle is stretched into an ellipse. Neither rx nor ry may be zero, because cairo
  // cannot work with such a scale and puts the context in an error state.
  cairo_scale(cr, rx, ry);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  // After the restore the ellipse keeps its shape, but the gradient is a true circle using the
  // longer radius. The alpha falls from a to 0.15 of a, for example from 0.75 to about 0.11.
  fillPattern(cr, rgrad(x, y, 0, std::max(rx, ry), Rgba{1, 1, 1, a}, Rgba{1, 1, 1, a * 0.15}));
  cairo_new_path(cr);
}

// The path starts in the dip at the top and mirrors its right half on the left. Like the other
// body paths it adds to the current path without clearing it, so the caller has to start from an
// empty one.
void applePath(cairo_t* cr) {
  cairo_move_to(cr, 0, -28);
  cairo_curve_to(cr, 12, -42, 46, -40, 46, -6);
  cairo_curve_to(cr, 46, 24, 26, 46, 10, 44);
  cairo_curve_to(cr, 5, 42, -5, 42, -10, 44);
  cairo_curve_to(cr, -26, 46, -46, 24, -46, -6);
  cairo_curve_to(cr, -46, -40, -12, -42, 0, -28);
  cairo_close_path(cr);
}

void lemonPath(cairo_t* cr) {
  cairo_save(cr);
  // The lemon is described lying flat with its tips at -49 and 49. The turn applies while the
  // points are added and the restore then drops it, so shading works on the usual axes with the
  // lemon already tilted.
  cairo_rotate(cr, -28 * M_PI / 180);
  cairo_move_to(cr, -49, 0);
  cairo_curve_to(cr, -44, -5, -42, -25, -14, -32);
  cairo_curve_to(cr, 8, -38, 37, -28, 41, -7);
  cairo_curve_to(cr, 44, -4, 48, -3, 49, 0);
  cairo_curve_to(cr, 48, 3, 44, 4, 41, 7);
  cairo_curve_to(cr, 37, 28, 8, 38, -14, 32);
  cairo_curve_to(cr, -42, 25, -44, 5, -49, 0);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void pearPath(cairo_t* cr) {
  cairo_move_to(cr, 0, -38);
  // The neck is 16 to each side at y = -15 and the belly 39 to each side at y = 26. The left half
  // repeats these points in reverse order with the sign of x changed.
  cairo_curve_to(cr, 11, -38, 15, -28, 16, -15);
  cairo_curve_to(cr, 18, -2, 40, 6, 39, 26);
  cairo_curve_to(cr, 38, 44, 18, 48, 0, 48);
  cairo_curve_to(cr, -18, 48, -38, 44, -39, 26);
  cairo_curve_to(cr, -40, 6, -18, -2, -16, -15);
  cairo_curve_to(cr, -15, -28, -11, -38, 0, -38);
  cairo_close_path(cr);
}

struct Ball {
  double x, y, r;
};
// These tables serve both the painted balls and the silhouette in bodyPath, so moving a ball here
// keeps stripes and sheen in line with the fruit.
const Ball kBerries[] = {{0, -16, 24}, {-20, 15, 24}, {20, 15, 24}};
// The grapes stand in rows of four, three, two and one. The later rows are painted over the
// earlier ones.
const Ball kGrapes[] = {{-27, -16, 13}, {-9, -19, 13}, {9, -19, 13}, {27, -16, 13}, {-18, 3, 13},
                        {0, 1, 13},     {18, 3, 13},   {-9, 21, 13}, {9, 21, 13},   {0, 39, 12.5}};

void ballsPath(cairo_t* cr, const Ball* b, int n) {
  for (int i = 0; i < n; ++i) {
    // Without a new sub-path cairo would draw a line from the end of one circle to the start of
    // the next. All circles run the same way round, so overlapping parts stay inside under cairo's
    // default fill rule.
    cairo_new_sub_path(cr);
    cairo_arc(cr, b[i].x, b[i].y, b[i].r, 0, 2 * M_PI);
  }
}

// The silhouette of a fruit (for clipping stripes and wrappers).
void bodyPath(cairo_t* cr, int colour) {
  cairo_new_path(cr);
  switch (colour) {
    case 0:
      applePath(cr);
      break;
    case 1:
      lemonPath(cr);
      break;
    case 2:
      ballsPath(cr, kBerries, 3);
      // The 3 here and the 10 for the grapes are the lengths of the tables and are not worked out
      // from them. Change them when a ball is added or removed, or the loop misses balls or reads
      // past the end.
      break;
    case 3:
      pearPath(cr);
      break;
    default:
      ballsPath(cr, kGrapes, 10);
      break;
  }
}

void berryCrown(cairo_t* cr, double x, double y, double r, const Tones& t) {
  // The crown grows with its berry: for a radius of 24 its points reach 8.16 and its notches 3.36.
  star(cr, x, y, r * 0.34, r * 0.14, 5, 0);
  setColor(cr, t.dark.darker(0.3));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  setColor(cr, t.line);
  cairo_stroke(cr);
}

// Parts are painted from back to front. Stems go behind their bodies, while the lemon's leaf comes
// last and lies on top.
void drawFruitBody(cairo_t* cr, int colour) {
  Tones t = tones(colour);
  cairo_new_path(cr);
  switch (colour) {
    case 0:
      // The stem begins at y = -26, two units below the dip of the apple at -28, so the body
      // painted later hides its lower end.
      stem(cr, 0, -26, 5, -48, -6);
      leaf(cr, 5, -38, 26, -28);
      applePath(cr);
      shadeBody(cr, t, -16, -14, 46);
      gloss(cr, -22, -16, 9, 14, 30, 0.75);
      gloss(cr, 24, 20, 3, 6, 30, 0.3);
      break;
    case 1:
      lemonPath(cr);
      shadeBody(cr, t, -12, -12, 46);
      for (int i = 0; i < 14; ++i) {  // peel pores
        // The pores are scattered by a fixed rule, so every run gives the same picture. The angle
        // steps by about 137.5 degrees and the radius is 8 plus a remainder below 26, giving 8,
        // 19, 30, 15 and so on. The factors 0.9 and 0.6 flatten the pattern to suit the lemon.
        double a = i * 2.39996, r = 8 + (i * 37 % 26);
        cairo_new_path(cr);
        cairo_arc(cr, r * std::cos(a) * 0.9, r * std::sin(a) * 0.6, 1.1, 0, 2 * M_PI);
        setColor(cr, t.dark.withAlpha(0.35));
        cairo_fill(cr);
      }
      gloss(cr, -18, -10, 14, 7, -28, 0.75);
      leaf(cr, 34, -22, 22, -70);
      break;
    case 2:
      leaf(cr, 2, -38, 24, -35);
      for (const Ball& b : kBerries) {
        cairo_new_path(cr);
        cairo_arc(cr, b.x, b.y, b.r, 0, 2 * M_PI);
        cairo_save(cr);
        // The circle is already in the path at its real place, and moving the origin to its centre
        // affects just the gradients in shadeBody. The restore must come before the crown and
        // gloss, which use fruit coordinates again.
        cairo_translate(cr, b.x, b.y);
        shadeBody(cr, t, -b.r * 0.35, -b.r * 0.35, b.r);
        cairo_restore(cr);
        cairo_new_path(cr);
        berryCrown(cr, b.x + 3, b.y - b.r * 0.45, b.r, t);
        gloss(cr, b.x - b.r * 0.42, b.y - b.r * 0.1, 4, 7, 20, 0.7);
        // a light bloom dusting
        cairo_new_path(cr);
        // The radius is 2 less than the berry's, so the dusting stays inside the outline, which
        // reaches 1.6 inwards.
        cairo_arc(cr, b.x, b.y, b.r - 2, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.8, 0.88, 1, 0.12);
        cairo_fill(cr);
      }
      break;
    case 3:
      stem(cr, 0, -34, -4, -50, 6);
      leaf(cr, -2, -42, 24, 200);
      pearPath(cr);
      shadeBody(cr, t, -12, 6, 44);
      for (int i = 0; i < 10; ++i) {  // speckles
        // The speckles follow a fixed rule as well, with radii from 10 to 31. Adding 20 to y puts
        // them around the belly and away from the neck.
        double a = i * 2.1, r = 10 + (i * 29 % 24);
        cairo_new_path(cr);
        cairo_arc(cr, r * std::cos(a) * 0.8, 20 + r * std::sin(a) * 0.6, 1.2, 0, 2 * M_PI);
        setColor(cr, hex(0xa8883a, 0.5));
        cairo_fill(cr);
      }
      gloss(cr, -18, 14, 8, 14, 15, 0.7);
      gloss(cr, -6, -24, 3, 6, 10, 0.5);
      break;
    default:
      stem(cr, 0, -28, 2, -47, 8);
      leaf(cr, 2, -40, 26, -20);
      for (const Ball& b : kGrapes) {
        cairo_new_path(cr);
        cairo_arc(cr, b.x, b.y, b.r, 0, 2 * M_PI);
        cairo_save(cr);
        cairo_translate(cr, b.x, b.y);
        shadeBody(cr, t, -b.r * 0.4, -b.r * 0.4, b.r);
        cairo_restore(cr);
        gloss(cr, b.x - b.r * 0.38, b.y - b.r * 0.36, 3, 4.5, 30, 0.8);
      }
      break;
  }
}

// ---- shading helpers for whole pieces ----

// Runs fn in the 100-unit fruit space of an image of side `size`, scaled by k.
template <class Fn>
Image inFruitSpace(int size, double k, Fn fn) {
  Image img(size, size);
  {
    Pen cr(img);
    // The origin moves to the middle before the scale is set, so fruit coordinates run from -50 to
    // 50 across the picture when k is 1. For size 64 and k = 0.84 one unit is 0.5376 pixels, so
    // the apple's side at 46 lands 24.7 pixels from the middle. Line widths shrink by the same
    // factor.
    cairo_translate(cr, size / 2.0, size / 2.0);
    cairo_scale(cr, size / 100.0 * k, size / 100.0 * k);
    // fn runs inside the braces, so the Pen has ended before the picture is handed back and read
    // by others.
    fn(cr.get());
  }
  return img;
}

// Composites a soft contact shadow under a drawn piece.
Image grounded(const Image& piece) {
  Image out(piece.width(), piece.height());
  // The result has the same size as the piece, so shadow that falls past the edge is cut off. The
  // width is divided as a whole number and held at 2 or more: 64 / 30 gives 2 and 120 / 30 gives
  // 4.
  Image sh = shadowOf(piece, 0, 0, piece.height() * 0.035, std::max(2, piece.width() / 30),
                      Rgba{0.15, 0.07, 0.02, 0.45});
  Pen cr(out);
  // The shadow is painted first so that the piece covers it and just the part that sticks out is
  // seen.
  paintImage(cr, sh, 0, 0);
  paintImage(cr, piece, 0, 0);
  return out;
}

// This scale leaves a margin around the fruit. The tips of the stripe arrows at 58 units come to
// 48.7 of the 50 that reach the edge, so a larger value would soon cut them off.
constexpr double kFruitScale = 0.84;

// ---- specials ----

void stripes(cairo_t* cr, int colour, bool horizontal) {
  cairo_save(cr);
  bodyPath(cr, colour);
  // The clip holds the stripes to the fruit's silhouette, leaving the leaf and stem bare.
  cairo_clip(cr);
  for (int i = -2; i <= 2; ++i) {
    // Five stripes have their centres at -38, -19, 0, 19 and 38. Each is 9 wide, which leaves gaps
    // of 10, and 120 long, which is more than any fruit needs.
    double c = i * 19.0;
    cairo_new_path(cr);
    if (horizontal) {
      cairo_rectangle(cr, -60, c - 4.5, 120, 9);
    } else {
      cairo_rectangle(cr, c - 4.5, -60, 9, 120);
    }
    cairo_pattern_t* p =
        horizontal ? vgrad(c - 4.5, c + 4.5, Rgba{1, 1, 1, 0.95}, Rgba{1, 0.95, 0.85, 0.7})
                   : cairo_pattern_create_linear(c - 4.5, 0, c + 4.5, 0);
    if (!horizontal) {
      cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.95);
      cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.85, 0.7);
    }
    fillPattern(cr, p);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 0.3, 0.15, 0.05, 0.35);
    cairo_stroke(cr);
  }
  // The restore lifts the clip, because the arrow heads lie at 47 to 58 units, mostly outside the
  // fruit. The path is not part of the saved state and is cleared separately.
  cairo_restore(cr);
  cairo_new_path(cr);
  // arrow heads on both ends show the sweep direction
  for (int s = -1; s <= 1; s += 2) {
    cairo_save(cr);
    // The arrows are written for the horizontal case, and a quarter turn moves the pair from left
    // and right to top and bottom. The turn ends before the fill and stroke, but the points keep
    // their places.
    if (!horizontal) cairo_rotate(cr, M_PI / 2);
    cairo_new_path(cr);
    cairo_move_to(cr, s * 58, 0);
    cairo_line_to(cr, s * 47, -9);
    cairo_line_to(cr, s * 47, 9);
    cairo_close_path(cr);
    cairo_restore(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.2);
    setColor(cr, tones(colour).line);
    cairo_stroke(cr);
  }
}

Image wrappedPiece(int colour, int size) {
  Tones t = tones(colour);
  // Glow and wrapped fruit are separate pictures, because the shadow is made from the fruit alone.
  // Both use scale 1 and so have the whole picture to work in.
  Image glow = inFruitSpace(size, 1.0, [&](cairo_t* cr) {
    cairo_arc(cr, 0, 0, 50, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 18, 0, 0, 50);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.45, t.light.r, t.light.g, t.light.b, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, t.light.r, t.light.g, t.light.b, 0);
    fillPattern(cr, p);
  });
  Image wrap = inFruitSpace(size, 1.0, [&](cairo_t* cr) {
    // twisted wrapper ends
    for (int s = -1; s <= 1; s += 2) {
      cairo_new_path(cr);
      cairo_move_to(cr, s * 26, -6);
      cairo_curve_to(cr, s * 36, -8, s * 40, -24, s * 48, -22);
      cairo_line_to(cr, s * 44, 0);
      cairo_line_to(cr, s * 48, 22);
      cairo_curve_to(cr, s * 40, 24, s * 36, 8, s * 26, 6);
      cairo_close_path(cr);
      fillPattern(cr, vgrad(-24, 24, t.light.lighter(0.5), t.mid));
      cairo_set_line_width(cr, 2.4);
      setColor(cr, t.line);
      cairo_stroke(cr);
      for (int k = -1; k <= 1; ++k) {
        // Three creases fan out from 4 units apart near the fruit to 14 units apart at the
        // wrapper's end. They are collected in one path and stroked together after the loop.
        cairo_move_to(cr, s * 32, k * 4.0);
        cairo_line_to(cr, s * 45, k * 14.0);
      }
      cairo_set_line_width(cr, 1.6);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
      cairo_stroke(cr);
    }
    cairo_save(cr);
    // The fruit shrinks to make room for the wrapper: the lemon's tips at 49 come to 32.3, just
    // inside the band of radius 33.
    cairo_scale(cr, 0.66, 0.66);
    drawFruitBody(cr, colour);
    // cellophane sheen over the fruit
    bodyPath(cr, colour);
    // drawFruitBody leaves no silhouette behind, so it is built again for this clip, and the
    // slanted bars of light stay on the fruit.
    cairo_clip(cr);
    for (int k = 0; k < 3; ++k) {
      cairo_new_path(cr);
      // Each bar is 20 wide, leans 60 to the right over its height and sits 26 further right than
      // the one before. The middle one is the brightest.
      cairo_move_to(cr, -60 + k * 26, 60);
      cairo_line_to(cr, -40 + k * 26, 60);
      cairo_line_to(cr, 20 + k * 26, -60);
      cairo_line_to(cr, 0 + k * 26, -60);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, k == 1 ? 0.35 : 0.22);
      cairo_fill(cr);
    }
    // This drops the clip and the 0.66 scale together, so the band and stars that follow are
    // measured in full units.
    cairo_restore(cr);
    // a shiny band around the middle
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 33, 0, 2 * M_PI);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.8);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
      double a = k * M_PI / 2 + 0.6;
      star(cr, 42 * std::cos(a), 42 * std::sin(a), 6, 2, 4, 0);
      setColor(cr, hex(0xfffbe0));
      cairo_fill(cr);
    }
  });
  Image out(size, size);
  Pen cr(out);
  paintImage(cr, glow, 0, 0);
  // Just the wrapped fruit gets a shadow. The glow lies beneath it and would otherwise cast a
  // shadow of its own.
  paintImage(cr, grounded(wrap), 0, 0);
  return out;
}

void timerBadge(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_arc(cr, 0, 4, 22, 0, 2 * M_PI);
  fillPattern(cr, rgrad(-6, -2, 2, 24, Rgba{0.35, 0.2, 0.1, 0.75}, Rgba{0.12, 0.05, 0.02, 0.8}));
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.95);
  cairo_stroke(cr);
  for (int i = 0; i < 12; ++i) {
    // Twelve ticks stand 30 degrees apart and run from radius 17 to 20, inside the dial's rim at
    // 22. Adding 4 to each y matches the dial's centre at 0, 4.
    double a = i * M_PI / 6;
    cairo_move_to(cr, 17 * std::cos(a), 4 + 17 * std::sin(a));
    cairo_line_to(cr, 20 * std::cos(a), 4 + 20 * std::sin(a));
  }
  cairo_set_line_width(cr, 1.6);
  cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.8);
  cairo_stroke(cr);
  // fuse with a spark
  cairo_move_to(cr, 26, -26);
  cairo_curve_to(cr, 34, -34, 38, -38, 44, -40);
  cairo_set_line_width(cr, 4);
  setColor(cr, hex(0x4a3420));
  cairo_stroke(cr);
  // The spark sits at the end of the fuse, which stops at 44, -40; move both together.
  star(cr, 45, -41, 9, 3.5, 6, 10);
  fillPattern(cr, rgrad(45, -41, 0, 9, hex(0xffffe0), hex(0xff8a00)));
  cairo_new_path(cr);
}

void sparkleRing(cairo_t* cr, int n, double r, double size) {
  for (int k = 0; k < n; ++k) {
    // The stars are spread evenly from a start of 0.4 radians. Two stars therefore stand opposite
    // each other, and an n of zero draws nothing.
    double a = k * 2 * M_PI / n + 0.4;
    star(cr, r * std::cos(a), r * std::sin(a), size, size * 0.3, 4, 0);
    setColor(cr, hex(0xffffff, 0.95));
    cairo_fill(cr);
  }
}

}  // namespace

Image pieceImage(int colour, const std::string& suffix, int size) {
  // The wrapped form leaves early because wrappedPiece draws its own smaller fruit and adds its
  // own shadow. The other forms are drawn over the normal body, and a suffix that matches no test
  // gives the plain fruit.
  if (suffix == "c") return wrappedPiece(colour, size);
  Image body = inFruitSpace(size, kFruitScale, [&](cairo_t* cr) {
    drawFruitBody(cr, colour);
    if (suffix == "a") stripes(cr, colour, true);
    if (suffix == "b") stripes(cr, colour, false);
    if (suffix == "t") timerBadge(cr);
  });
  // The shadow is made last, from the fruit with its stripes or badge, so the arrow heads and the
  // fuse cast one too.
  return grounded(body);
}

Image colourClearerImage(int size) {
  Image orb = inFruitSpace(size, 1.0, [&](cairo_t* cr) {
    cairo_arc(cr, 0, 0, 50, 0, 2 * M_PI);
    fillPattern(cr, rgrad(0, 0, 30, 50, Rgba{1, 0.95, 0.7, 0.8}, Rgba{1, 0.9, 0.6, 0}));
    cairo_new_path(cr);
    const double R = 40;
    const Rgba hues[] = {hex(0xff4d4d), hex(0xffa62b), hex(0xffe83a), hex(0x5fd35a),
                         hex(0x3fb6ff), hex(0x5a63ff), hex(0xc35aff), hex(0xff5ab8)};
    const int n = 8;
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    for (int i = 0; i < n; ++i) {
      double a0 = i * 2 * M_PI / n, a1 = (i + 1) * 2 * M_PI / n;
      const Rgba& c0 = hues[i];
      // The remainder joins the last hue to the first, so pink blends back into red and the wheel
      // has no seam.
      const Rgba& c1 = hues[(i + 1) % n];
      cairo_mesh_pattern_begin_patch(mesh);
      // Each patch is a wedge whose first and last corners both lie at the centre. Corners 0 and 3
      // take the paler hues there, and corners 1 and 2 take the full ones outside.
      cairo_mesh_pattern_move_to(mesh, 0, 0);
      // The wedges have straight outer sides, so they reach beyond the disc. At 1.2 times R the
      // corners are at 48 and the middle of a side is at 48 * cos(22.5 degrees), about 44.3, which
      // still covers the radius of 40.
      cairo_mesh_pattern_line_to(mesh, R * 1.2 * std::cos(a0), R * 1.2 * std::sin(a0));
      cairo_mesh_pattern_line_to(mesh, R * 1.2 * std::cos(a1), R * 1.2 * std::sin(a1));
      cairo_mesh_pattern_line_to(mesh, 0, 0);
      Rgba w0 = c0.lighter(0.85), w1 = c1.lighter(0.85);
      cairo_mesh_pattern_set_corner_color_rgb(mesh, 0, w0.r, w0.g, w0.b);
      cairo_mesh_pattern_set_corner_color_rgb(mesh, 1, c0.r, c0.g, c0.b);
      cairo_mesh_pattern_set_corner_color_rgb(mesh, 2, c1.r, c1.g, c1.b);
      cairo_mesh_pattern_set_corner_color_rgb(mesh, 3, w1.r, w1.g, w1.b);
      cairo_mesh_pattern_end_patch(mesh);
    }
    // This circle trims the wheel to a disc, and the rim shade and outline below use the same path
    // again.
    cairo_arc(cr, 0, 0, R, 0, 2 * M_PI);
    fillPattern(cr, mesh);
    cairo_pattern_t* rim = cairo_pattern_create_radial(-8, -8, R * 0.5, 0, 0, R * 1.05);
    cairo_pattern_add_color_stop_rgba(rim, 0, 0.2, 0, 0.3, 0);
    cairo_pattern_add_color_stop_rgba(rim, 1, 0.2, 0, 0.3, 0.65);
    fillPattern(cr, rim);
    cairo_set_line_width(cr, 3.2);
    setColor(cr, hex(0x2a1040));
    cairo_stroke(cr);
    gloss(cr, -14, -18, 16, 9, -30, 0.8);
    gloss(cr, 18, 22, 4, 7, -30, 0.35);
    star(cr, 0, 0, 12, 5, 5, 0);
    fillPattern(cr, rgrad(0, -2, 0, 12, hex(0xffffff), hex(0xfff0a0)));
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(0xb07a00));
    cairo_stroke(cr);
    sparkleRing(cr, 4, 46, 6);
  });
  return grounded(orb);
}

// ---- goal fruits ----

Image goalFruitImage(int which, int size) {
  Image body = inFruitSpace(size, kFruitScale, [&](cairo_t* cr) {
    // A value of 0 gives the peach, and any other number gives the acorn.
    if (which == 0) {  // peach
      leaf(cr, 0, -36, 26, -30);
      leaf(cr, 0, -36, 22, 200);
      cairo_new_path(cr);
      cairo_move_to(cr, 0, -30);
      cairo_curve_to(cr, 20, -44, 48, -30, 46, 2);
      cairo_curve_to(cr, 44, 32, 20, 46, 0, 46);
      cairo_curve_to(cr, -20, 46, -44, 32, -46, 2);
      cairo_curve_to(cr, -48, -30, -20, -44, 0, -30);
      cairo_close_path(cr);
      // The goal fruits carry their own colour sets, since tones covers the five piece colours.
      Tones t{hex(0xffe6b8), hex(0xffa866), hex(0xe0533f), hex(0x6e2410)};
      shadeBody(cr, t, -10, -10, 46);
      cairo_move_to(cr, 0, -28);
      cairo_curve_to(cr, 12, -8, 10, 22, 2, 44);
      cairo_set_line_width(cr, 2.6);
      setColor(cr, hex(0xb8402a, 0.7));
      cairo_stroke(cr);
      gloss(cr, -22, -12, 9, 14, 25, 0.7);
    } else {  // acorn
      cairo_new_path(cr);
      cairo_move_to(cr, -30, -6);
      cairo_curve_to(cr, -32, 24, -14, 44, 0, 48);
      cairo_curve_to(cr, 14, 44, 32, 24, 30, -6);
      cairo_close_path(cr);
      Tones t{hex(0xffe09a), hex(0xd9962e), hex(0x7a4a14), hex(0x3a2008)};
      shadeBody(cr, t, -8, 6, 38);
      gloss(cr, -14, 12, 6, 12, 10, 0.65);
      // the cap
      cairo_new_path(cr);
      cairo_move_to(cr, -38, -4);
      cairo_curve_to(cr, -40, -30, -18, -38, 0, -38);
      cairo_curve_to(cr, 18, -38, 40, -30, 38, -4);
      cairo_curve_to(cr, 20, 2, -20, 2, -38, -4);
      cairo_close_path(cr);
      Tones c{hex(0xc08a55), hex(0x8a5a2b), hex(0x4a2c10), hex(0x2a1606)};
      cairo_save(cr);
      shadeBody(cr, c, -10, -26, 36);
      cairo_restore(cr);
      cairo_save(cr);
      // shadeBody used up the cap's path, so the same outline is traced again as a clip for the
      // cross lines. Any change to the cap's shape has to be made in both places.
      cairo_move_to(cr, -38, -4);
      cairo_curve_to(cr, -40, -30, -18, -38, 0, -38);
      cairo_curve_to(cr, 18, -38, 40, -30, 38, -4);
      cairo_curve_to(cr, 20, 2, -20, 2, -38, -4);
      cairo_clip(cr);
      // Thirteen pairs of lines, 8 units apart, cross in opposite slants. They run past the cap on
      // purpose of coverage, and the clip trims them.
      for (int i = -6; i <= 6; ++i) {
        cairo_move_to(cr, i * 8.0 - 20, -40);
        cairo_line_to(cr, i * 8.0 + 20, 4);
        cairo_move_to(cr, i * 8.0 + 20, -40);
        cairo_line_to(cr, i * 8.0 - 20, 4);
      }
      cairo_set_line_width(cr, 1.4);
      setColor(cr, hex(0x3a2008, 0.55));
      cairo_stroke(cr);
      // The clip has to end here, because the stem rises to y = -48, above the cap.
      cairo_restore(cr);
      stem(cr, 0, -36, 6, -48, 4);
    }
    sparkleRing(cr, 2, 44, 7);
  });
  return grounded(body);
}

// ---- coils ----

Image coilImage(bool doubled, int size) {
  Image img = inFruitSpace(size, 0.9, [&](cairo_t* cr) {
    cairo_arc(cr, 0, 0, 46, 0, 2 * M_PI);
    fillPattern(cr, rgrad(-12, -14, 4, 50, hex(0xe9a06a), hex(0xa4582c)));
    cairo_set_line_width(cr, 3.2);
    setColor(cr, hex(0x4a220c));
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The spiral widens by 2.85 units for each radian, about 17.9 a turn. That is more than the 9
    // of the widest stroke, so neighbouring turns do not touch. It makes nearly 2.3 turns and ends
    // at a radius of about 46.
    for (double th = 0.4; th < 4.6 * M_PI; th += 0.05) {
      double r = 5 + th * 2.85;
      cairo_line_to(cr, r * std::cos(th), r * std::sin(th));
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 9);
    setColor(cr, hex(0x1f3312));
    // The path is kept for three strokes of 9, 6 and 2 units, which build a dark edge, a green
    // body and a light ridge. The last stroke clears it.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColor(cr, hex(0x4f7a2e));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0x9cc46a));
    cairo_stroke(cr);
    // This repeats the end angle and radius formula of the loop to find the spiral's outer end,
    // about -14, 44, where the ember sits. Change both together or the ember leaves the coil. Its
    // glow reaches about 55 units, which at the scale of 0.9 just fits the picture.
    double th = 4.6 * M_PI, r = 5 + th * 2.85;
    double ex = r * std::cos(th), ey = r * std::sin(th);
    cairo_arc(cr, ex, ey, 9, 0, 2 * M_PI);
    fillPattern(cr, rgrad(ex, ey, 0, 9, hex(0xfff3a0), hex(0xff5a00, 0)));
    cairo_new_path(cr);
    cairo_arc(cr, ex, ey, 3.5, 0, 2 * M_PI);
    setColor(cr, hex(0xff7a1a));
    cairo_fill(cr);
    if (doubled) {  // an iron band with rivets: it takes two hits
      // The band is drawn after the spiral and the ember, so it lies over the outer turn. Its two
      // strokes leave a dark edge of 1.5 on both sides.
      cairo_arc(cr, 0, 0, 44, 0, 2 * M_PI);
      cairo_set_line_width(cr, 8);
      setColor(cr, hex(0x3a3f47));
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 5);
      setColor(cr, hex(0x9aa3ad));
      cairo_stroke(cr);
      for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        cairo_arc(cr, 44 * std::cos(a), 44 * std::sin(a), 3.4, 0, 2 * M_PI);
        // The highlight is shifted by 1 up and to the left of the rivet, so all eight look lit
        // from the same side.
        fillPattern(cr, rgrad(44 * std::cos(a) - 1, 44 * std::sin(a) - 1, 0, 3.4, hex(0xffffff),
                              hex(0x59606a)));
        // fillPattern leaves the rivet in the path, and without this the next arc would be joined
        // to it and filled again.
        cairo_new_path(cr);
      }
    }
    gloss(cr, -20, -22, 12, 6, -35, 0.35);
  });
  return grounded(img);
}

// ---- catalogue ----

void addPieces(Catalog& c) {
  const char* suffixes[] = {"", "a", "b", "c", "t"};
  for (int colour = 0; colour < 5; ++colour)
    for (const char* s : suffixes) {
      // Five colours and five suffixes give 25 names, such as candy0.png for the plain apple and
      // candy3t.png for the pear with a timer.
      std::string name = "candy" + std::to_string(colour) + s + ".png";
      // The capture copies the pointer s, which points to a string literal. Literals last as long
      // as the program, so the function can run after addPieces has returned.
      c.add(name, Sheet::Elements, [colour, s] { return pieceImage(colour, s); });
    }
  c.add("candyking.png", Sheet::Elements, [] { return colourClearerImage(); });
  c.add("fruit0.png", Sheet::Elements, [] { return goalFruitImage(0); });
  c.add("fruit1.png", Sheet::Elements, [] { return goalFruitImage(1); });
  // Both coils come from one function; the name with X gets the iron band.
  c.add("wenxiang.png", Sheet::Elements, [] { return coilImage(false); });
  c.add("wenxiangX.png", Sheet::Elements, [] { return coilImage(true); });
}

}  // namespace assetgen
