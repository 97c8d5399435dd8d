// The shared look of menus and dialogs: panels, buttons, ribbons, icons, stars, coins, locks.
//
// Sections: tones and text styles · panels · buttons · icons · ribbons · stars, coins, locks
#include "UiKit.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// ---- tones and text styles ----

TintTones tintTones(Tint t) {
  // Each row fills TintTones in its declared order: light, mid, dark, line. The first three run
  // from bright to deep for gradients, and the last is the darkest, used for borders and letter
  // outlines, so a new tint has to keep that order.
  switch (t) {
    case Tint::Green:
      return {hex(0xa8f060), hex(0x4fb82a), hex(0x2c7a12), hex(0x1a4a08)};
    case Tint::Orange:
      return {hex(0xffd070), hex(0xff9a1f), hex(0xd4600a), hex(0x6e2c04)};
    case Tint::Red:
      return {hex(0xff9a8a), hex(0xf04a3a), hex(0xa81c18), hex(0x560a08)};
    case Tint::Blue:
      return {hex(0x9fe0ff), hex(0x3aa6f0), hex(0x1a5eb0), hex(0x0c2c5e)};
    case Tint::Purple:
      return {hex(0xe0b0ff), hex(0xa85ae0), hex(0x6a2aa8), hex(0x34105a)};
    case Tint::Gold:
      return {hex(0xfff2a0), hex(0xffc830), hex(0xd08a00), hex(0x6a3c00)};
    case Tint::Grey:
      return {hex(0xe0e0e0), hex(0xa8a8a8), hex(0x6a6a6a), hex(0x2e2e2e)};
    case Tint::Wood:
      return {hex(0xe0a86a), hex(0xb06a32), hex(0x7a4016), hex(0x3e1e06)};
  }
  // Reached only by a value that matches no enumerator; the result is then a value-initialised
  // TintTones.
  return {};
}

// The outline grows with the letters at 12% of their size but never drops below 2.5, so small
// titles keep a visible edge: size 40 gives 4.8, while size 16 would give 1.92 and is raised to
// 2.5.
TextStyle titleStyle(double size) {
  TextStyle s;
  s.size = size;
  s.top = hex(0xfffbe0);
  s.bottom = hex(0xffb62e);
  s.outline = hex(0x6b2f0a);
  s.outlineWidth = std::max(2.5, size * 0.12);
  s.shadow = 0.45;
  return s;
}

// The outline borrows the tint's line tone, the same colour drawButtonBody uses for its border, so
// label and button match. The 2.0 floor takes over below size 20.
TextStyle buttonStyle(double size, Tint t) {
  TextStyle s;
  s.size = size;
  s.top = hex(0xffffff);
  s.bottom = hex(0xfff0c8);
  s.outline = tintTones(t).line;
  s.outlineWidth = std::max(2.0, size * 0.1);
  s.shadow = 0.3;
  return s;
}

// Here the contrast is reversed: dark letters with a pale outline and no shadow, so the text reads
// as ink on the parchment colours of drawPanel.
TextStyle inkStyle(double size) {
  TextStyle s;
  s.size = size;
  s.top = hex(0x9a5520);
  s.bottom = hex(0x5e300d);
  s.outline = hex(0xfff6dc);
  s.outlineWidth = std::max(1.5, size * 0.07);
  s.shadow = 0;
  return s;
}

// The three tables are parallel, so one index must pick a matching top, bottom and outline.
// Palettes from 0 up wrap round the five sets: 7 picks index 2. A sixth set needs an entry in each
// table and a new divisor in all three lookups.
TextStyle praiseStyle(double size, int palette) {
  static const unsigned tops[] = {0xfffbd0, 0xe8fff0, 0xfff0ff, 0xe8f6ff, 0xfff4e0};
  static const unsigned bottoms[] = {0xffa020, 0x3ad070, 0xe040c0, 0x40a0ff, 0xff6a3a};
  static const unsigned lines[] = {0x7a2a00, 0x0e4a20, 0x5a0a50, 0x0a2e6a, 0x6a1a04};
  TextStyle s;
  s.size = size;
  s.top = hex(tops[palette % 5]);
  s.bottom = hex(bottoms[palette % 5]);
  s.outline = hex(lines[palette % 5]);
  s.outlineWidth = size * 0.13;
  s.innerWhite = true;
  s.shadow = 0.5;
  s.tracking = size * 0.02;
  return s;
}

// ---- panels ----

void drawPanel(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The panel is painted back to front: frame, grain, parchment, rim light, frame highlight,
  // nails. Each layer covers part of the one before, so the order matters.
  cairo_save(cr);
  // wooden frame
  cairo_new_path(cr);
  roundedRect(cr, x, y, w, h, r);
  // The stroke after this has no path of its own; it outlines the shape that fillPattern leaves in
  // place. The same fill-then-stroke pairing is used throughout these drawing functions.
  fillPattern(cr, vgrad(y, y + h, hex(0xd08a4a), hex(0x8a4a1c)));
  cairo_set_line_width(cr, 3);
  setColor(cr, hex(0x4a2208));
  cairo_stroke(cr);
  // wood grain
  cairo_save(cr);
  // The clip keeps the grain inside the rounded corners, and the matching restore lifts it again.
  // cairo_clip also consumes the path, so the grain lines start from an empty one.
  roundedRect(cr, x, y, w, h, r);
  cairo_clip(cr);
  // One line every 7 units: a height of 100 gives 14 lines. The sine shifts each by up to 2 units
  // so the spacing looks uneven, yet the picture comes out the same on every run.
  for (int i = 0; i < int(h / 7); ++i) {
    double yy = y + 4 + i * 7 + std::sin(i * 1.7) * 2;
    cairo_move_to(cr, x, yy);
    cairo_curve_to(cr, x + w * 0.3, yy + 3, x + w * 0.7, yy - 3, x + w, yy + 1);
  }
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.35, 0.15, 0.02, 0.18);
  cairo_stroke(cr);
  cairo_restore(cr);
  // parchment
  double f = std::max(9.0, std::min(w, h) * 0.045);
  cairo_new_path(cr);
  // The inset f is the visible frame width: 4.5% of the shorter side, but at least 9. A 600 by 400
  // panel gets 18, and any panel with a side under 200 gets 9. The corner radius shrinks with the
  // inset so the inner corners follow the outer ones: r = 26 and f = 18 give 13.4.
  roundedRect(cr, x + f, y + f, w - 2 * f, h - 2 * f, std::max(4.0, r - f * 0.7));
  fillPattern(cr, vgrad(y + f, y + h - f, hex(0xfff8e4), hex(0xf6dfae)));
  cairo_set_line_width(cr, 2.5);
  setColor(cr, hex(0x6a3410));
  cairo_stroke(cr);
  // inner rim light and a soft vignette
  cairo_new_path(cr);
  roundedRect(cr, x + f + 3, y + f + 3, w - 2 * f - 6, h - 2 * f - 6, std::max(3.0, r - f));
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_stroke(cr);
  // top highlight on the frame
  cairo_new_path(cr);
  roundedRect(cr, x + 3, y + 2.5, w - 6, f * 0.8, f * 0.4);
  cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.25);
  cairo_fill(cr);
  // corner nails
  for (int k = 0; k < 4; ++k) {
    // The low bit of k chooses left or right and the high bit top or bottom, so 0 to 3 run top
    // left, top right, bottom left, bottom right.
    double nx = (k % 2) ? x + w - f * 0.55 - 2 : x + f * 0.55 + 2;
    double ny = (k / 2) ? y + h - f * 0.55 - 2 : y + f * 0.55 + 2;
    cairo_new_path(cr);
    cairo_arc(cr, nx, ny, std::max(2.5, f * 0.28), 0, 2 * M_PI);
    fillPattern(cr, rgrad(nx - 1, ny - 1, 0, f * 0.3, hex(0xfff0c0), hex(0x8a6a30)));
    // Drops the circle that fillPattern leaves behind. cairo_restore does not reset the path, so
    // the last nail would otherwise still be pending for the caller.
    cairo_new_path(cr);
  }
  cairo_restore(cr);
}

// The panel is drawn on a smaller image first so that its shadow can be made from the finished
// shape. A 300 by 200 request gives a 288 by 186 panel, with 6 free at each side, 4 above and 10
// below; w must exceed 12 and h 14.
Image panelImage(int w, int h, double r) {
  Image inner(w - 12, h - 14);
  {
    Pen cr(inner);
    // The 1.5 inset is half of the frame's 3-wide border, which is stroked centred on the edge and
    // would otherwise be cut off by the image.
    drawPanel(cr, 1.5, 1.5, inner.width() - 3, inner.height() - 3, r);
  }
  Image out(w, h);
  Image sh = shadowOf(inner, 0, 0, 5, 8, Rgba{0.12, 0.05, 0.0, 0.5});
  Pen cr(out);
  // The shadow goes down first and 3 units lower than the panel, so it shows mainly below it.
  paintImage(cr, sh, 6, 7);
  paintImage(cr, inner, 6, 4);
  return out;
}

void drawInset(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_path(cr);
  roundedRect(cr, x, y, w, h, r);
  // Dark at the top and light at the bottom, the opposite of the panel's gradients, which makes
  // the area look pressed in.
  fillPattern(cr, vgrad(y, y + h, hex(0xb98a55), hex(0xe8c896)));
  cairo_set_line_width(cr, 2);
  setColor(cr, hex(0x6a3a14));
  cairo_stroke(cr);
  cairo_new_path(cr);
  // The shade under the upper edge takes 35% of the height but stops at 8 units: a 20-high inset
  // gets 7, a 40-high one gets 8.
  roundedRect(cr, x + 2, y + 2, w - 4, std::min(h * 0.35, 8.0), r * 0.6);
  cairo_set_source_rgba(cr, 0.3, 0.12, 0, 0.25);
  cairo_fill(cr);
}

// ---- buttons ----

void drawButtonBody(cairo_t* cr, double x, double y, double w, double h, double r, Tint t) {
  // The lip spans 6% to 100% of the height and the face, painted over it, 0% to 90%, so the bottom
  // tenth stays visible as thickness. Callers therefore centre labels and icons near 44% of the
  // height, the middle of the face, and leave 2 units around the body for the border.
  TintTones tt = tintTones(t);
  cairo_save(cr);
  // base lip (the button's thickness)
  cairo_new_path(cr);
  roundedRect(cr, x, y + h * 0.06, w, h * 0.94, r);
  setColor(cr, tt.dark.darker(0.25));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColor(cr, tt.line);
  cairo_stroke(cr);
  // face
  cairo_new_path(cr);
  roundedRect(cr, x, y, w, h * 0.9, r);
  fillPattern(cr, vgrad(y, y + h * 0.9, tt.light, tt.dark));
  cairo_set_line_width(cr, 3);
  setColor(cr, tt.line);
  cairo_stroke(cr);
  // gloss
  cairo_new_path(cr);
  roundedRect(cr, x + w * 0.06, y + h * 0.07, w * 0.88, h * 0.36, std::max(2.0, r * 0.7));
  fillPattern(cr, vgrad(y + h * 0.07, y + h * 0.43, Rgba{1, 1, 1, 0.75}, Rgba{1, 1, 1, 0.08}));
  cairo_new_path(cr);
  cairo_restore(cr);
}

// The body is drawn 8 smaller than asked, matching the margin of 4 per side passed to withShadow.
// With an icon and text, the icon sits in the rounded left end and the text is centred in what
// remains.
Image pillButton(int w, int h, Tint t, const std::string& text, Icon icon, double textSize) {
  Image inner(w - 8, h - 8);
  {
    Pen cr(inner);
    double bw = inner.width() - 4, bh = inner.height() - 4;
    drawButtonBody(cr, 2, 2, bw, bh, bh * 0.42, t);
    // A textSize of zero or less means automatic: 46% of the body height.
    double ts = textSize > 0 ? textSize : bh * 0.46;
    double tx = 2 + bw / 2;
    if (icon != Icon::None) {
      double is = bh * 0.62;
      double ix = text.empty() ? tx : 2 + bh * 0.5 + is * 0.15;
      drawIcon(cr, icon, ix, 2 + bh * 0.44, is, tintTones(t).line);
      // Centres the text between the icon's right edge and the end of the body. For w = 208 and h
      // = 68 the body is 196 by 56, the icon ends near 52.6 and tx becomes about 124.3; the room
      // of 133 then spans roughly 58 to 191, clear of the icon.
      if (!text.empty()) tx = ix + is * 0.5 + (bw - (ix + is * 0.5)) / 2;
    }
    if (!text.empty()) {
      double room = icon != Icon::None ? (bw - bh) * 0.95 : bw * 0.86;
      drawTextFit(cr, text, tx, 2 + bh * 0.43, room, buttonStyle(ts, t));
    }
  }
  return withShadow(inner, 4, 0, 3, 5, 0.4);
}

Image roundButton(int d, Tint t, Icon icon) {
  Image inner(d - 8, d - 8);
  {
    Pen cr(inner);
    double s = inner.width() - 4;
    drawButtonBody(cr, 2, 2, s, s, s / 2, t);
    drawIcon(cr, icon, 2 + s / 2, 2 + s * 0.44, s * 0.56, tintTones(t).line);
  }
  return withShadow(inner, 4, 0, 3, 5, 0.4);
}

// ---- icons ----

namespace {

// Strokes and fills the current path as a white icon part with a dark outline.
void inkIt(cairo_t* cr, const Rgba& ink, double lw, bool fill) {
  // A filled part is stroked first and then covered by white, so only the outer half of lw shows
  // as outline. An open part gets two strokes: with lw = 10, ink at 22 under white at 10 leaves 6
  // of ink on each side. Both branches consume the path, so a caller can start its next part at
  // once.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (fill) {
    cairo_set_line_width(cr, lw);
    setColor(cr, ink);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
  } else {
    cairo_set_line_width(cr, lw * 2.2);
    setColor(cr, ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, lw);
    setColor(cr, hex(0xffffff));
    cairo_stroke(cr);
  }
}

}  // namespace

void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, const Rgba& ink) {
  // Shapes are given in a 100-unit box centred on the origin, and line widths scale with them: s =
  // 50 halves everything. s must not be zero, because cairo treats a zero scale as an error and
  // stops drawing on that context.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s / 100.0, s / 100.0);
  cairo_new_path(cr);
  switch (icon) {
    case Icon::None:
      break;
    case Icon::Close:
      cairo_move_to(cr, -28, -28);
      cairo_line_to(cr, 28, 28);
      cairo_move_to(cr, 28, -28);
      cairo_line_to(cr, -28, 28);
      inkIt(cr, ink, 14, false);
      break;
    case Icon::Back:
    case Icon::Next: {
      // The sign mirrors one arrow outline: the tip lies at x = -40 for Back and at 40 for Next.
      double d = icon == Icon::Back ? -1 : 1;
      cairo_move_to(cr, d * 40, 0);
      cairo_line_to(cr, d * 2, -34);
      cairo_line_to(cr, d * 2, -14);
      cairo_line_to(cr, -d * 36, -14);
      cairo_line_to(cr, -d * 36, 14);
      cairo_line_to(cr, d * 2, 14);
      cairo_line_to(cr, d * 2, 34);
      cairo_close_path(cr);
      inkIt(cr, ink, 7, true);
      break;
    }
    case Icon::Retry:
      // With y pointing down, the arc runs clockwise from -63 to 261 degrees and leaves a
      // 36-degree gap at the top. The arrowhead is inked afterwards so that it covers the arc's
      // starting end.
      cairo_arc(cr, 0, 2, 30, -M_PI * 0.35, M_PI * 1.45);
      inkIt(cr, ink, 10, false);
      cairo_move_to(cr, 14, -46);
      cairo_line_to(cr, 40, -24);
      cairo_line_to(cr, 8, -12);
      cairo_close_path(cr);
      inkIt(cr, ink, 6, true);
      break;
    case Icon::Menu:
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, -30, i * 24.0);
        cairo_line_to(cr, 30, i * 24.0);
      }
      inkIt(cr, ink, 10, false);
      break;
    case Icon::Pause:
      cairo_rectangle(cr, -24, -30, 16, 60);
      cairo_rectangle(cr, 8, -30, 16, 60);
      inkIt(cr, ink, 7, true);
      break;
    case Icon::Music:
      cairo_move_to(cr, -12, 26);
      cairo_line_to(cr, -12, -34);
      cairo_line_to(cr, 30, -44);
      cairo_line_to(cr, 30, 16);
      inkIt(cr, ink, 8, false);
      cairo_move_to(cr, -12, -20);
      cairo_line_to(cr, 30, -30);
      inkIt(cr, ink, 8, false);
      cairo_new_path(cr);
      // The note heads come last to hide the lower ends of the stems. The new sub-path keeps cairo
      // from joining the two circles with a straight line.
      cairo_arc(cr, -24, 28, 14, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 18, 18, 14, 0, 2 * M_PI);
      inkIt(cr, ink, 6, true);
      break;
    case Icon::Sound:
      cairo_move_to(cr, -40, -14);
      cairo_line_to(cr, -22, -14);
      cairo_line_to(cr, 2, -36);
      cairo_line_to(cr, 2, 36);
      cairo_line_to(cr, -22, 14);
      cairo_line_to(cr, -40, 14);
      cairo_close_path(cr);
      inkIt(cr, ink, 6, true);
      cairo_arc(cr, 2, 0, 22, -0.8, 0.8);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 2, 0, 38, -0.8, 0.8);
      inkIt(cr, ink, 6, false);
      break;
    case Icon::Play:
    case Icon::Video:
      if (icon == Icon::Video) {
        roundedRect(cr, -44, -32, 88, 64, 14);
        inkIt(cr, ink, 6, true);
        cairo_move_to(cr, -12, -18);
        cairo_line_to(cr, 20, 0);
        cairo_line_to(cr, -12, 18);
        cairo_close_path(cr);
        // The triangle is filled with ink directly, since a white part from inkIt would hardly
        // show on the white card beneath it.
        setColor(cr, ink);
        cairo_fill(cr);
      } else {
        cairo_move_to(cr, -22, -36);
        cairo_line_to(cr, 36, 0);
        cairo_line_to(cr, -22, 36);
        cairo_close_path(cr);
        inkIt(cr, ink, 7, true);
      }
      break;
    case Icon::Plus:
      cairo_move_to(cr, 0, -32);
      cairo_line_to(cr, 0, 32);
      cairo_move_to(cr, -32, 0);
      cairo_line_to(cr, 32, 0);
      inkIt(cr, ink, 13, false);
      break;
    case Icon::Coin:
      // Coin and Lock bring their own colours and ignore ink. They draw in the scaled box, so a
      // radius of 40 makes the coin 80% of s across.
      drawCoin(cr, 0, 0, 40);
      break;
    case Icon::Lock:
      drawPadlock(cr, 0, 0, 90, false);
      break;
    case Icon::Check:
      cairo_move_to(cr, -34, 0);
      cairo_line_to(cr, -10, 26);
      cairo_line_to(cr, 36, -28);
      inkIt(cr, ink, 12, false);
      break;
  }
  cairo_restore(cr);
  cairo_new_path(cr);
}

// ---- ribbons ----

Image ribbonImage(int w, int h, Tint t, const std::string& text, double textSize) {
  TintTones tt = tintTones(t);
  Image inner(w - 10, h - 10);
  {
    Pen cr(inner);
    double W = inner.width(), H = inner.height();
    // For w = 210 and h = 60 the inner image is 200 by 50, giving band = 31, top = 4 and tail =
    // 24. Each tail is 38.4 long while the band starts at 24, so 14.4 of it is tucked behind the
    // band, which has to be painted afterwards.
    double band = H * 0.62, top = H * 0.08, tail = W * 0.12;
    // folded tails
    for (int s = 0; s < 2; ++s) {
      double x0 = s ? W - tail * 1.6 : 0, x1 = s ? W : tail * 1.6;
      cairo_new_path(cr);
      if (!s) {
        cairo_move_to(cr, x1, top + H * 0.22);
        cairo_line_to(cr, x0, top + H * 0.22);
        cairo_line_to(cr, x0 + tail * 0.55, top + H * 0.22 + band / 2);
        cairo_line_to(cr, x0, top + H * 0.22 + band);
        cairo_line_to(cr, x1, top + H * 0.22 + band);
      } else {
        cairo_move_to(cr, x0, top + H * 0.22);
        cairo_line_to(cr, x1, top + H * 0.22);
        cairo_line_to(cr, x1 - tail * 0.55, top + H * 0.22 + band / 2);
        cairo_line_to(cr, x1, top + H * 0.22 + band);
        cairo_line_to(cr, x0, top + H * 0.22 + band);
      }
      cairo_close_path(cr);
      fillPattern(cr, vgrad(top, top + H, tt.mid, tt.dark.darker(0.2)));
      cairo_set_line_width(cr, 2.5);
      setColor(cr, tt.line);
      cairo_stroke(cr);
    }
    // the front band, gently arched
    cairo_new_path(cr);
    double l = tail, r = W - tail;
    cairo_move_to(cr, l, top + H * 0.08);
    // The control points lie 8% of H above the ends, and a cubic curve covers three quarters of
    // that at its middle, so the arch rises by 3 when H is 50. The lower edge repeats the curve
    // backwards, which keeps the band equally thick.
    cairo_curve_to(cr, l + (r - l) * 0.3, top, l + (r - l) * 0.7, top, r, top + H * 0.08);
    cairo_line_to(cr, r, top + H * 0.08 + band);
    cairo_curve_to(cr, l + (r - l) * 0.7, top + band, l + (r - l) * 0.3, top + band, l,
                   top + H * 0.08 + band);
    cairo_close_path(cr);
    fillPattern(cr, vgrad(top, top + band, tt.light, tt.dark));
    cairo_set_line_width(cr, 3);
    setColor(cr, tt.line);
    cairo_stroke(cr);
    cairo_move_to(cr, l + 6, top + H * 0.08 + 5);
    cairo_curve_to(cr, l + (r - l) * 0.3, top + 5, l + (r - l) * 0.7, top + 5, r - 6,
                   top + H * 0.08 + 5);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);
    // The text is placed half the end drop lower than the control line, to sit in the arched band,
    // and may use 86% of its width. Unlike pillButton, textSize is passed on as given, with no
    // automatic value.
    if (!text.empty())
      drawTextFit(cr, text, W / 2, top + H * 0.04 + band / 2, (r - l) * 0.86,
                  buttonStyle(textSize, t));
  }
  return withShadow(inner, 5, 0, 3, 6, 0.4);
}

// ---- stars, coins, locks ----

void drawStar(cairo_t* cr, double cx, double cy, double r, bool filled, double rotDeg) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Both branches fill and then stroke this one outline, so filled and empty stars have the same
  // size and can replace each other in place.
  star(cr, cx, cy, r, r * 0.5, 5, rotDeg);
  if (filled) {
    fillPattern(cr,
                rgrad(cx - r * 0.2, cy - r * 0.3, r * 0.1, r * 1.1, hex(0xfffbd0), hex(0xffb000)));
    cairo_set_line_width(cr, std::max(2.0, r * 0.12));
    setColor(cr, hex(0x8a4a00));
    cairo_stroke(cr);
    // The small pale star is shifted up and left, towards the bright centre of the gradient, and
    // reads as a shine; the empty star instead gets a dark one shifted down, as a hollow.
    star(cr, cx - r * 0.06, cy - r * 0.1, r * 0.55, r * 0.26, 5, rotDeg);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
  } else {
    fillPattern(cr, vgrad(cy - r, cy + r, hex(0x8a6a52), hex(0x5a3e2a)));
    cairo_set_line_width(cr, std::max(2.0, r * 0.12));
    setColor(cr, hex(0x3a2414));
    cairo_stroke(cr);
    star(cr, cx, cy + r * 0.05, r * 0.62, r * 0.3, 5, rotDeg);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
}

Image starImage(int size, bool filled, double rotDeg) {
  Image inner(size - 6, size - 6);
  {
    Pen cr(inner);
    // An upright five-point star reaches a full radius above its centre but only about 0.81 of it
    // below, so the centre is lowered by 4%. On a 100-unit inner image the centre is at 54 and the
    // radius 47, and the star spans about 7 to 92.
    drawStar(cr, inner.width() / 2.0, inner.height() / 2.0 + inner.height() * 0.04,
             inner.width() * 0.47, filled, rotDeg);
  }
  return withShadow(inner, 3, 0, 2, 4, 0.35);
}

void drawCoin(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  cairo_new_path(cr);
  // A darker disc 8% lower serves as the coin's edge, so the drawing reaches 1.08 r below the
  // centre. The fill clears the path, which lets the face's arc start without a connecting line.
  cairo_arc(cr, cx, cy + r * 0.08, r, 0, 2 * M_PI);
  setColor(cr, hex(0xa86a00));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  fillPattern(cr,
              rgrad(cx - r * 0.3, cy - r * 0.3, r * 0.1, r * 1.1, hex(0xfff6b0), hex(0xf0a800)));
  cairo_set_line_width(cr, std::max(1.5, r * 0.1));
  setColor(cr, hex(0x6a3c00));
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
  cairo_set_line_width(cr, std::max(1.0, r * 0.08));
  setColor(cr, hex(0xc07a00));
  cairo_stroke(cr);
  star(cr, cx, cy, r * 0.42, r * 0.2, 5, 0);
  setColor(cr, hex(0xfff2b0));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(1.0, r * 0.05));
  setColor(cr, hex(0xa86a00));
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

void drawPadlock(cairo_t* cr, double cx, double cy, double s, bool gold) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s / 100.0, s / 100.0);
  cairo_new_path(cr);
  // With y pointing down, this half circle passes over the top. The two legs end at y = 4, below
  // the body's upper edge at -2, so the body painted later hides their open ends.
  cairo_arc(cr, 0, -12, 24, M_PI, 2 * M_PI);
  cairo_line_to(cr, 24, 4);
  cairo_move_to(cr, -24, 4);
  cairo_line_to(cr, -24, -12);
  cairo_set_line_width(cr, 13);
  setColor(cr, hex(0x2a2a30));
  // The path is kept for a second, narrower stroke: 8 over 13 leaves a dark border of 2.5 on each
  // side of the metal.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 8);
  setColor(cr, gold ? hex(0xd8a830) : hex(0xb8c0cc));
  cairo_stroke(cr);
  roundedRect(cr, -36, -2, 72, 54, 10);
  if (gold) {
    fillPattern(cr, vgrad(-2, 52, hex(0xfff0a0), hex(0xc08000)));
  } else {
    fillPattern(cr, vgrad(-2, 52, hex(0xf0f4f8), hex(0x7a8490)));
  }
  cairo_set_line_width(cr, 4);
  setColor(cr, hex(0x2a2a30));
  cairo_stroke(cr);
  // The keyhole is a circle and a tapered slot in one path. The move starts a new sub-path, and a
  // single fill merges the overlapping shapes.
  cairo_arc(cr, 0, 18, 8, 0, 2 * M_PI);
  cairo_move_to(cr, -4, 20);
  cairo_line_to(cr, 4, 20);
  cairo_line_to(cr, 3, 38);
  cairo_line_to(cr, -3, 38);
  cairo_close_path(cr);
  setColor(cr, hex(0x2a2a30));
  cairo_fill(cr);
  roundedRect(cr, -30, 2, 60, 10, 5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

void drawOffSlash(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // No new path is begun here, so the path must be empty on entry or its leftovers would be
  // stroked too; drawIcon leaves it empty. For s = 100 the slash runs from -34 to 34 on both axes,
  // with red at 10 over dark at 16 leaving a 3-unit border.
  cairo_move_to(cr, cx - s * 0.34, cy - s * 0.34);
  cairo_line_to(cr, cx + s * 0.34, cy + s * 0.34);
  cairo_set_line_width(cr, s * 0.16);
  setColor(cr, hex(0x5a0a08));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, s * 0.1);
  setColor(cr, hex(0xf04030));
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace assetgen
