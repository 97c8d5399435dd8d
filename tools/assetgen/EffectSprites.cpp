// Effect sprites: white glows, rings, sparkles, beams, swirls and shards that the timelines and
// particle systems tint by colour, the rotating glow behind rewards and the beam and streak.
#include "Catalog.h"
#include "Fruit.h"
#include "UiKit.h"

#include <cmath>

namespace assetgen {

namespace {

// The alpha runs from 1 in the middle through 0.8 at the fraction core to 0 at the edge, so a
// larger core gives a harder dot. With s = 32 and core = 0.4 the radius is 16 and the alpha is
// still 0.8 at 6.4 pixels. Keep core between 0 and 1.
Image softDot(int s, double core) {
  Image img(s, s);
  Pen cr(img);
  cairo_pattern_t* p = cairo_pattern_create_radial(s / 2.0, s / 2.0, 0, s / 2.0, s / 2.0, s / 2.0);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, core, 1, 1, 1, 0.8);
  // Cairo carries the last stop on beyond the gradient's circle, so this zero alpha also keeps the
  // square's corners clear.
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_rectangle(cr, 0, 0, s, s);
  fillPattern(cr, p);
  return img;
}

Image ring(int s) {
  Image img(s, s);
  Pen cr(img);
  double c = s / 2.0;
  cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
  // The first stop sits at 0.55, and everything nearer the middle takes its zero alpha, which
  // makes the hole. For s = 128 the ring starts at radius 35.2, peaks at 49.9 and is gone at 64.
  cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.78, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_rectangle(cr, 0, 0, s, s);
  fillPattern(cr, p);
  return img;
}

Image sparkle(int s) {
  Image img(s, s);
  Pen cr(img);
  double c = s / 2.0;
  star(cr, c, c, c * 0.98, c * 0.16, 4, 0);
  fillPattern(cr, rgrad(c, c, 0, c, Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 0.3}));
  // The star's path has to go before the arc is added, or the glow would fill the star shape a
  // second time.
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c * 0.3, 0, 2 * M_PI);
  fillPattern(cr, rgrad(c, c, 0, c * 0.3, Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 0}));
  return img;
}

Image rays(int s, int n) {
  Image img(s, s);
  Pen cr(img);
  double c = s / 2.0;
  for (int i = 0; i < n; ++i) {
    // A ray covers 0.7 of half a step, so the gaps are wider than the rays. With n = 16 the step
    // is 22.5 degrees and each ray is 7.875 degrees wide.
    double a0 = i * 2 * M_PI / n, a1 = a0 + M_PI / n * 0.7;
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + c * std::cos(a0), c + c * std::sin(a0));
    cairo_line_to(cr, c + c * std::cos(a1), c + c * std::sin(a1));
    cairo_close_path(cr);
  }
  // All rays are in one path and share this radial fade. It reaches zero alpha at radius c, where
  // the wedges end, so their cut ends do not show.
  cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.93, 0.55, 0.5);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.5, 0);
  fillPattern(cr, p);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c * 0.45, 0, 2 * M_PI);
  fillPattern(cr, rgrad(c, c, 0, c * 0.45, Rgba{1, 1, 0.9, 0.8}, Rgba{1, 1, 0.8, 0}));
  return img;
}

// A vertical light beam, bright core and soft edges; anchored at its bottom middle when used.
Image beam(int w, int h) {
  Image img(w, h);
  Pen cr(img);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.65, 1, 1, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_rectangle(cr, 0, 0, w, h);
  fillPattern(cr, p);
  cairo_new_path(cr);
  // fade both ends
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
  cairo_pattern_t* q = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(q, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(q, 0.12, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(q, 0.88, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(q, 1, 0, 0, 0, 0);
  cairo_set_source(cr, q);
  cairo_paint(cr);
  // Here q is set as the source directly, so this function releases its own reference once the
  // paint is done.
  cairo_pattern_destroy(q);
  return img;
}

Image swirl(int s) {
  Image img(s, s);
  Pen cr(img);
  double c = s / 2.0;
  for (int arm = 0; arm < 3; ++arm) {
    cairo_new_path(cr);
    // The three arms start a third of a turn apart. Along each one the angle grows by 3.6 radians,
    // about 206 degrees, while the radius goes from 0.1 to nearly 0.95 of c. On the empty path the
    // first cairo_line_to acts as a move.
    for (double t = 0; t < 1.0; t += 0.01) {
      double a = arm * 2 * M_PI / 3 + t * 3.6, r = c * (0.1 + 0.85 * t);
      cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.08);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_stroke(cr);
  }
  cairo_arc(cr, c, c, c * 0.3, 0, 2 * M_PI);
  fillPattern(cr, rgrad(c, c, 0, c * 0.3, Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 0}));
  return img;
}

Image shard(int s) {
  Image img(s, s);
  Pen cr(img);
  cairo_move_to(cr, s * 0.2, s * 0.3);
  cairo_line_to(cr, s * 0.6, s * 0.08);
  cairo_line_to(cr, s * 0.92, s * 0.55);
  cairo_line_to(cr, s * 0.45, s * 0.92);
  cairo_close_path(cr);
  // The fill stays between white and light grey and is fully opaque, so the shading is still
  // visible under a tint.
  fillPattern(cr, vgrad(0, s, Rgba{1, 1, 1, 1}, Rgba{0.8, 0.8, 0.8, 1}));
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 0.3, 0.3, 0.3, 0.8);
  cairo_stroke(cr);
  return img;
}

Image smoke(int s) {
  Image img(s, s);
  Pen cr(img);
  // Each row holds x, y and radius as fractions of s, so the first puff of a 96 picture is at 48,
  // 48 with radius 28.8. Where two puffs overlap their alphas build up, which makes the middle
  // denser than the rim.
  const double puffs[][3] = {
      {0.5, 0.5, 0.3}, {0.32, 0.55, 0.2}, {0.68, 0.55, 0.2}, {0.5, 0.34, 0.2}};
  for (const auto& p : puffs) {
    cairo_new_path(cr);
    cairo_arc(cr, p[0] * s, p[1] * s, p[2] * s, 0, 2 * M_PI);
    fillPattern(cr, rgrad(p[0] * s, p[1] * s, 0, p[2] * s, Rgba{1, 1, 1, 0.7}, Rgba{1, 1, 1, 0}));
  }
  return img;
}

Image giftLid(int w, int h) {
  Image img(w, h);
  Pen cr(img);
  // The margin of 2 leaves room for the outer half of the outline, which is 1.5 wide.
  roundedRect(cr, 2, 2, w - 4, h - 4, 8);
  fillPattern(cr, vgrad(2, h - 2, hex(0xff7a8a), hex(0xc01a3a)));
  cairo_set_line_width(cr, 3);
  setColor(cr, hex(0x5a0418));
  cairo_stroke(cr);
  // The band is centred, from 50 to 70 on a lid 120 wide. It comes after the outline and so
  // crosses it at the top and bottom.
  cairo_rectangle(cr, w / 2.0 - 10, 2, 20, h - 4);
  fillPattern(cr, vgrad(2, h, hex(0xfff0a0), hex(0xe0a000)));
  return img;
}

}  // namespace

void addEffectSprites(Catalog& c) {
  const Sheet E = Sheet::Effect;
  c.add("sp_bright.png", E, [] { return rays(300, 16); });
  c.add("effect_same_fly.png", E, [] { return beam(48, 200); });
  c.add("ribbon.png", E, [] { return softDot(32, 0.4); });
  c.add("fx_flash.png", E, [] { return softDot(128, 0.2); });
  c.add("fx_ring.png", E, [] { return ring(128); });
  c.add("fx_star.png", E, [] { return sparkle(64); });
  c.add("fx_spark.png", E, [] { return softDot(24, 0.5); });
  c.add("fx_beam.png", E, [] { return beam(64, 256); });
  c.add("fx_swirl.png", E, [] { return swirl(128); });
  c.add("fx_shard.png", E, [] { return shard(32); });
  c.add("fx_smoke.png", E, [] { return smoke(96); });
  c.add("fx_rays.png", E, [] { return rays(160, 12); });
  c.add("fx_hammer.png", E, [] { return boosterPicture(0, 110); });
  c.add("fx_bomb.png", E, [] { return boosterPicture(1, 110); });
  c.add("fx_rainbow.png", E, [] { return boosterPicture(2, 110); });
  c.add("fx_coin.png", E, [] {
    Image img(44, 44);
    Pen cr(img);
    drawCoin(cr, 22, 21, 19);
    return img;
  });
  c.add("fx_gift_lid.png", E, [] { return giftLid(120, 34); });
  for (int col = 0; col < 5; ++col)
    c.add(std::string("fx_fruit_") + colourName(col) + ".png", E,
          [col] { return pieceImage(col, "", 64); });
}

}  // namespace assetgen
