// Drawing helpers over cairo: images, gradients, blur and shadows, and display-font text.
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace assetgen {

// Wraps cairo for drawing on ARGB32 images whose pixels are shared between copies of an Image.
// Shape and text helpers append to the context's current path, which fillPattern then fills and
// keeps for further strokes or clips. Shadows are an alpha mask in one colour, blurred by repeated
// box passes straight on the pixels. Text is measured on a scratch context with the same font
// setup used for drawing, and drawText builds its layers from those measurements.
Rgba hex(unsigned rgb, double a) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}

// Cairo clears a new image surface, so the picture starts fully transparent. Copying the Image
// shares this surface rather than duplicating it.
Image::Image(int w, int h) : w_(w), h_(h) {
  s_ = std::shared_ptr<cairo_surface_t>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h),
                                        Del{});
}

// Takes over the caller's reference, so the caller must not destroy the surface afterwards.
Image::Image(cairo_surface_t* adopt) {
  s_ = std::shared_ptr<cairo_surface_t>(adopt, Del{});
  w_ = cairo_image_surface_get_width(adopt);
  h_ = cairo_image_surface_get_height(adopt);
}

void setColor(cairo_t* cr, const Rgba& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius so opposite arcs cannot overlap: a 40 by 10 box with r = 8 gets 5 and
  // becomes a pill.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, the first arc would be joined by a line to the point left by an
  // earlier path.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate, so five points take ten steps of 36 degrees. With y pointing
    // down, -90 puts the first tip at the top and a positive rotDeg turns clockwise.
    double a = (rotDeg - 90) * M_PI / 180 + i * M_PI / points;
    double r = (i % 2 == 0) ? rOut : rIn;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// The caller owns the returned pattern and normally hands it to fillPattern, which releases it.
cairo_pattern_t* vgrad(double y0, double y1, const Rgba& top, const Rgba& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  return p;
}

cairo_pattern_t* rgrad(double cx, double cy, double r0, double r1, const Rgba& in,
                       const Rgba& out) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  cairo_pattern_add_color_stop_rgba(p, 0, in.r, in.g, in.b, in.a);
  cairo_pattern_add_color_stop_rgba(p, 1, out.r, out.g, out.b, out.a);
  return p;
}

void fillPattern(cairo_t* cr, cairo_pattern_t* p) {
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context holds its own reference after cairo_set_source, so only the caller's is dropped.
  // The caller must not use p again.
  cairo_pattern_destroy(p);
}

namespace {

// One horizontal or vertical box-blur pass over premultiplied ARGB.
void boxPass(uint32_t* px, int w, int h, int stride, int r, bool horizontal) {
  int n = horizontal ? w : h;
  int lines = horizontal ? h : w;
  // The pass writes in place, so it reads from a copy of the line; otherwise the window would pick
  // up values already blurred.
  std::vector<uint32_t> line(n);
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> uint32_t& {
      return horizontal ? px[l * stride + i] : px[i * stride + l];
    };
    for (int i = 0; i < n; ++i) line[i] = at(i);
    int sum[4] = {0, 0, 0, 0};
    int win = 2 * r + 1;
    auto add = [&](int i, int sgn) {
      // Pixels beyond the edge count as zero while the divisor stays 2r + 1, so borders fade: with
      // r = 1, a row of 90s starts with 180 / 3 = 60.
      if (i < 0 || i >= n) return;
      uint32_t v = line[i];
      for (int c = 0; c < 4; ++c) sum[c] += sgn * int((v >> (8 * c)) & 255);
    };
    for (int i = -r; i <= r; ++i) add(i, 1);
    for (int i = 0; i < n; ++i) {
      uint32_t v = 0;
      for (int c = 0; c < 4; ++c) v |= uint32_t(std::clamp(sum[c] / win, 0, 255)) << (8 * c);
      at(i) = v;
      // Sliding the window drops one pixel and adds one, so the cost per pixel does not grow with
      // the radius.
      add(i - r, -1);
      add(i + r + 1, 1);
    }
  }
}

}  // namespace

void blur(Image& img, int radius) {
  if (radius <= 0) return;
  // Cairo needs a flush before its pixels are touched directly and a dirty mark afterwards, or it
  // may work from stale content.
  cairo_surface_flush(img.surface());
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(img.surface()));
  int stride = cairo_image_surface_get_stride(img.surface()) / 4;
  // Three passes of r reach 3r pixels: radius 6 gives r = 3 and a spread of 9. Padding smaller
  // than spread plus offset cuts a shadow off.
  int r = std::max(1, radius / 2);
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(px, img.width(), img.height(), stride, r, true);
    boxPass(px, img.width(), img.height(), stride, r, false);
  }
  cairo_surface_mark_dirty(img.surface());
}

Image shadowOf(const Image& src, int pad, double dx, double dy, int radius, const Rgba& c) {
  Image out(src.width() + 2 * pad, src.height() + 2 * pad);
  {
    Pen cr(out);
    setColor(cr, c);
    // Only src's alpha matters here; it is multiplied by c's own alpha.
    cairo_mask_surface(cr, src.surface(), pad + dx, pad + dy);
  }
  blur(out, radius);
  return out;
}

Image withShadow(const Image& src, int pad, double dx, double dy, int radius, double alpha) {
  Image out = shadowOf(src, pad, dx, dy, radius, Rgba{0.16, 0.08, 0.02, alpha});
  Pen cr(out);
  // The source goes at (pad, pad) without the offset, so only the shadow shifts. The result is 2 *
  // pad larger each way.
  paintImage(cr, src, pad, pad);
  return out;
}

void paintImage(cairo_t* cr, const Image& img, double x, double y, double alpha) {
  // The image stays the context's source afterwards, so set a colour again before filling shapes.
  cairo_set_source_surface(cr, img.surface(), x, y);
  cairo_paint_with_alpha(cr, alpha);
}

void paintCentered(cairo_t* cr, const Image& img, double cx, double cy, double s, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  // With the origin at the centre, half the size is subtracted before scaling: a 100 wide image at
  // s = 0.5 and cx = 200 covers 175 to 225.
  cairo_set_source_surface(cr, img.surface(), -img.width() / 2.0, -img.height() / 2.0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void greyOut(Image& img, double darken) {
  cairo_surface_flush(img.surface());
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(img.surface()));
  int stride = cairo_image_surface_get_stride(img.surface()) / 4;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      uint32_t& v = px[y * stride + x];
      int a = v >> 24, r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
      int l = int((0.3 * r + 0.59 * g + 0.11 * b) * (1 - darken));
      // In premultiplied pixels a channel may not exceed alpha, so the grey is capped. An opaque
      // (200, 100, 50) with darken 0.25 gives 124.5 * 0.75, stored as 93.
      l = std::min(l, a);
      v = (uint32_t(a) << 24) | (uint32_t(l) << 16) | (uint32_t(l) << 8) | uint32_t(l);
    }
  cairo_surface_mark_dirty(img.surface());
}

// ---- display font ----

namespace {

// Cairo's face draws through the FreeType face, so both are kept for the whole run by the static
// in font().
struct FontHolder {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cface = nullptr;
  std::string path;
  FontHolder() {
    const char* candidates[] = {
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    };
    if (FT_Init_FreeType(&lib) != 0) return;
    for (const char* c : candidates) {
      if (FT_New_Face(lib, c, 0, &face) == 0) {
        path = c;
        break;
      }
      face = nullptr;
    }
    // With no candidate loaded, cface stays null and path empty, and applyFont falls back to
    // cairo's sans-serif.
    if (!face) {
      std::fprintf(stderr, "assetgen: no display font found (install fonts-comfortaa)\n");
      return;
    }
    cface = cairo_ft_font_face_create_for_ft_face(face, 0);
  }
};

FontHolder& font() {
  static FontHolder f;
  return f;
}

void applyFont(cairo_t* cr, double size) {
  if (font().cface) {
    cairo_set_font_face(cr, font().cface);
  } else {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  }
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  // With hinting off, glyph widths scale evenly with size, which drawTextFit relies on when it
  // shrinks text by a ratio.
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

// A scratch context for measuring.
cairo_t* scratch() {
  static cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  static cairo_t* cr = cairo_create(s);
  return cr;
}

}  // namespace

std::string displayFontPath() {
  return font().path;
}

void useDisplayFont(cairo_t* cr, double size) {
  applyFont(cr, size);
}

void measureText(const std::string& text, double size, double tracking, double& w, double& h,
                 double& ascent) {
  cairo_t* cr = scratch();
  applyFont(cr, size);
  // The scratch context is reused, so leftover path must be cleared before and after measuring.
  cairo_new_path(cr);
  textPath(cr, text, 0, 0, size, tracking);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(cr, text.c_str(), &te);
  // The width is the larger of ink and advance, plus any ink left of the start. Tracking counts
  // only gaps between letters: four letters at 2 add 6, and empty text adds none.
  w = std::max(x1, te.x_advance + tracking * std::max<int>(0, int(text.size()) - 1)) -
      std::min(0.0, x0);
  // Height comes from the font, not the ink, so strings of one size share a baseline whatever
  // their letters.
  h = fe.ascent + fe.descent;
  ascent = fe.ascent;
}

void textPath(cairo_t* cr, const std::string& text, double x, double y, double size,
              double tracking) {
  applyFont(cr, size);
  if (tracking == 0) {
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    return;
  }
  double pen = x;
  for (char ch : text) {
    char s[2] = {ch, 0};
    cairo_move_to(cr, pen, y);
    cairo_text_path(cr, s);
    cairo_text_extents_t te;
    cairo_text_extents(cr, s, &te);
    pen += te.x_advance + tracking;
  }
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& st) {
  double w, h, asc;
  measureText(text, st.size, st.tracking, w, h, asc);
  double x = cx - w / 2;
  // With ascent 30, descent 10 and cy = 100, the line's top is 80 and its baseline 110.
  double base = cy - h / 2 + asc;
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (st.shadow > 0) {
    cairo_new_path(cr);
    textPath(cr, text, x + st.size * 0.03, base + st.size * 0.09, st.size, st.tracking);
    cairo_set_line_width(cr, st.outlineWidth * 2 + 2);
    cairo_set_source_rgba(cr, 0.12, 0.05, 0.0, st.shadow);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  textPath(cr, text, x, base, st.size, st.tracking);
  if (st.outlineWidth > 0) {
    // A stroke straddles the path and the later fill covers its inner half, so doubling the width
    // leaves outlineWidth visible outside.
    cairo_set_line_width(cr, st.outlineWidth * 2);
    setColor(cr, st.outline);
    cairo_stroke_preserve(cr);
  }
  if (st.innerWhite) {
    cairo_set_line_width(cr, std::max(1.5, st.outlineWidth * 0.6));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_stroke_preserve(cr);
  }
  // Filled after the strokes to cover their inner halves; the kept path then becomes the clip that
  // holds the gloss inside the letters.
  fillPattern(cr, vgrad(base - asc * 0.8, base, st.top, st.bottom));
  // a soft gloss on the upper half of the letters
  cairo_clip(cr);
  cairo_rectangle(cr, x - 4, base - asc, w + 8, asc * 0.42);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

void drawTextFit(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth,
                 TextStyle st) {
  double w, h, asc;
  measureText(text, st.size, st.tracking, w, h, asc);
  double full = w + 2 * st.outlineWidth;
  if (full > maxWidth) {
    // Text and outline shrink together: 200 wide into 150 gives k = 0.75, so size 32 becomes 24
    // and outline 5 becomes 3.75.
    double k = maxWidth / full;
    st.size *= k;
    st.outlineWidth = std::max(1.5, st.outlineWidth * k);
  }
  drawText(cr, text, cx, cy, st);
}

Image textImage(const std::string& text, const TextStyle& st) {
  double w, h, asc;
  measureText(text, st.size, st.tracking, w, h, asc);
  // Leaves room for outline and shadow: size 32 with outline 5 gives 10.2, rounded up to 11.
  int pad = int(std::ceil(st.outlineWidth + 2 + st.size * 0.1));
  Image img(int(std::ceil(w)) + 2 * pad, int(std::ceil(h)) + 2 * pad);
  Pen cr(img);
  drawText(cr, text, img.width() / 2.0, img.height() / 2.0 - st.size * 0.03, st);
  return img;
}

}  // namespace assetgen
