// Board pieces: the frame around the board (42 × 42 corners with a 4-unit line, edge strips),
// the wall post, the two checkerboard cell tiles and the fruit-exit arrow.
#include "Catalog.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace assetgen {

namespace {

// Builds the pictures that make up the board itself and registers them by name. Corners and edge
// strips share one renderer, framePiece, which asks a small function how far each sample lies from
// the board side and colours it through frameColour. Because strips and corners measure that
// distance the same way, their colour bands line up where they meet. The post, cells and arrow are
// ordinary cairo drawings with coordinates in pixels.
constexpr int kCorner = 42;  // side of a corner image, design units
// Besides sizing the strips, this is the cut-off in framePiece. The colour bands in frameColour
// are fixed numbers for a width of 4, so changing it means changing them as well.
constexpr int kLine = 4;     // thickness of the frame line

// Colour of the frame line at distance d (0..4) from its board side.
Rgba frameColour(double d) {
  if (d < 1) return hex(0xa0602a);
  if (d < 2.7) return d < 1.8 ? hex(0xfff0c0) : hex(0xf0c070);
  return hex(0x5a2e0a);
}

// Renders a frame piece from a distance function: d(px, py) < 0 or ≥ 4 is empty.
Image framePiece(int w, int h, const std::function<double(double, double)>& dist) {
  Image img(w, h);
  // Pixels are written directly below, so cairo must finish pending drawing first and be told of
  // the change afterwards with mark_dirty.
  cairo_surface_flush(img.surface());
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(img.surface()));
  // The stride is in bytes and may include padding; dividing by 4 turns it into whole pixels for
  // indexing.
  int stride = cairo_image_surface_get_stride(img.surface()) / 4;
  const int ss = 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double r = 0, g = 0, b = 0;
      int n = 0;
      for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i) {
          // Takes 16 samples per pixel at offsets 0.125, 0.375, 0.625 and 0.875 on each axis,
          // which smooths the curved edges and the borders between bands.
          double d = dist(x + (i + 0.5) / ss, y + (j + 0.5) / ss);
          if (d < 0 || d >= kLine) continue;
          Rgba c = frameColour(d);
          r += c.r, g += c.g, b += c.b;
          ++n;
        }
      // Skips untouched pixels, and also guards the division by n below.
      if (n == 0) continue;
      double a = double(n) / (ss * ss);
      // premultiplied: average colour × coverage
      auto ch = [&](double v) { return uint32_t(std::lround(v / n * a * 255)); };
      px[y * stride + x] =
          (uint32_t(std::lround(a * 255)) << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
    }
  cairo_surface_mark_dirty(img.surface());
  return img;
}

// An outer corner: the line's inside corner sits at (cx, cy); sx, sy point away from the board.
Image outerCorner(double cx, double cy, int sx, int sy) {
  return framePiece(kCorner, kCorner, [=](double px, double py) {
    double ox = sx < 0 ? cx - px : px - cx;
    double oy = sy < 0 ? cy - py : py - cy;
    // Both offsets at or below zero means the sample is on the board, so it is left empty. With
    // one positive the line is straight; with both, the distance to the corner point rounds it.
    // For the upper left piece, (1, 20) gives 3, while (1, 1) gives about 4.24 and stays clear.
    if (ox <= 0 && oy <= 0) return -1.0;
    if (ox <= 0) return oy;
    if (oy <= 0) return ox;
    return std::hypot(ox, oy);
  });
}

// An inner corner: lines hug the image edges that touch the visible cells.
Image innerCorner(bool left, bool up) {
  return framePiece(kCorner, kCorner, [=](double px, double py) {
    double dx = left ? px : kCorner - px;
    double dy = up ? py : kCorner - py;
    // The nearer of the two edges decides, so the line forms an L with a square bend, and anything
    // 4 or more from both edges is empty.
    return std::min(dx, dy);
  });
}

Image wallPost() {
  Image img(16, 64);
  Pen cr(img);
  roundedRect(cr, 2, 1, 12, 62, 6);
  // The gradient runs across the post, dark at both sides and light at 40 %, so the flat shape
  // looks round.
  cairo_pattern_t* p = cairo_pattern_create_linear(2, 0, 14, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.3, 0.12);
  cairo_pattern_add_color_stop_rgb(p, 0.4, 0.92, 0.68, 0.4);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.22, 0.08);
  fillPattern(cr, p);
  cairo_set_line_width(cr, 2);
  setColor(cr, hex(0x3a1a06));
  cairo_stroke(cr);
  for (int i = 0; i < 2; ++i) {
    cairo_arc(cr, 8, 14 + i * 36, 2.2, 0, 2 * M_PI);
    setColor(cr, hex(0x4a4a50));
    cairo_fill(cr);
  }
  return img;
}

Image cellTile(bool light) {
  Image img(64, 64);
  Pen cr(img);
  Rgba base = light ? hex(0xfff8e6, 0.84) : hex(0xf1dcae, 0.84);
  cairo_rectangle(cr, 0, 0, 64, 64);
  fillPattern(cr, vgrad(0, 64, base.lighter(0.2), base));
  cairo_new_path(cr);
  // Both strips are in one path and filled once, so their shared corner does not get the
  // translucent white twice. The darker pair below works the same way.
  cairo_rectangle(cr, 0, 0, 64, 2);
  cairo_rectangle(cr, 0, 0, 2, 64);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 62, 64, 2);
  cairo_rectangle(cr, 62, 0, 2, 64);
  cairo_set_source_rgba(cr, 0.55, 0.35, 0.15, 0.12);
  cairo_fill(cr);
  return img;
}

Image exitArrow() {
  Image inner(44, 50);
  {
    // The Pen's scope closes before withShadow uses the image, so the arrow is finished by then.
    Pen cr(inner);
    cairo_move_to(cr, 14, 3);
    cairo_line_to(cr, 30, 3);
    cairo_line_to(cr, 30, 24);
    cairo_line_to(cr, 41, 24);
    cairo_line_to(cr, 22, 47);
    cairo_line_to(cr, 3, 24);
    cairo_line_to(cr, 14, 24);
    cairo_close_path(cr);
    fillPattern(cr, vgrad(3, 47, hex(0xb8ff7a), hex(0x2e9a1a)));
    // Round joins keep the tip compact; a mitred point would stick out further towards the image
    // edge.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0xffffff));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, hex(0x14500a));
    cairo_stroke(cr);
  }
  return withShadow(inner, 3, 0, 2, 3, 0.35);
}

}  // namespace

void addBoardPieces(Catalog& c) {
  // The line's inside corner sits 4 units from the outer edges: at 4 on a left or upper side, at
  // 42 - 4 = 38 on a right or lower one.
  const double in = kLine, out = kCorner - kLine;
  c.add("border_left_up.png", Sheet::Border, [=] { return outerCorner(in, in, -1, -1); });
  c.add("border_right_up.png", Sheet::Border, [=] { return outerCorner(out, in, 1, -1); });
  c.add("border_left_down.png", Sheet::Border, [=] { return outerCorner(in, out, -1, 1); });
  c.add("border_right_down.png", Sheet::Border, [=] { return outerCorner(out, out, 1, 1); });
  c.add("border_left_up_x.png", Sheet::Border, [] { return innerCorner(true, true); });
  c.add("border_right_up_x.png", Sheet::Border, [] { return innerCorner(false, true); });
  c.add("border_left_down_x.png", Sheet::Border, [] { return innerCorner(true, false); });
  c.add("border_right_down_x.png", Sheet::Border, [] { return innerCorner(false, false); });
  // The strips differ in which side faces the board, where d is 0: here the bottom edge, so
  // distance grows upwards. Swapping the formulas would turn the colour bands inside out against
  // the corners.
  c.add("border_heng_shang.png", Sheet::Border,
        [] { return framePiece(kCorner, kLine, [](double, double y) { return kLine - y; }); });
  c.add("border_heng_xia.png", Sheet::Border,
        [] { return framePiece(kCorner, kLine, [](double, double y) { return y; }); });
  c.add("border_shu_zuo.png", Sheet::Border,
        [] { return framePiece(kLine, kCorner, [](double x, double) { return kLine - x; }); });
  c.add("border_shu_you.png", Sheet::Border,
        [] { return framePiece(kLine, kCorner, [](double x, double) { return x; }); });
  c.add("stick.png", Sheet::Border, [] { return wallPost(); });
  c.add("cube1.png", Sheet::Border, [] { return cellTile(true); });
  c.add("cube2.png", Sheet::Border, [] { return cellTile(false); });
  c.add("arrow.png", Sheet::Elements, [] { return exitArrow(); });
}

}  // namespace assetgen
