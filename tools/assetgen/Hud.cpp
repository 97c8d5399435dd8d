// The level's head-up display: title bar, goal panel, star bar, pause button, booster panel and
// booster pictures, tutorial pictures, the finger, and the praise words.
//
// Sections: booster pictures · title bar and goals · booster panel · tutorial · praise · catalogue
#include "Catalog.h"
#include "Fruit.h"
#include "UiKit.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {

// ---- booster pictures ----

namespace {

// Drawn around the origin in the 120-unit space that boosterPicture sets up. The handle comes
// first so that the head covers its upper end.
void hammer(cairo_t* cr) {
  cairo_save(cr);
  cairo_rotate(cr, -0.6);
  roundedRect(cr, -6, -10, 12, 62, 5);  // handle
  fillPattern(cr, vgrad(-10, 52, hex(0xe8b070), hex(0x8a5020)));
  // Setting a line width and stroking here relies on fillPattern leaving the path in place; the
  // same fill-then-outline order is used throughout the drawing code.
  cairo_set_line_width(cr, 3);
  setColor(cr, hex(0x3a1a06));
  cairo_stroke(cr);
  roundedRect(cr, -34, -40, 68, 32, 8);  // head
  fillPattern(cr, vgrad(-40, -8, hex(0xe0e6ee), hex(0x6a7480)));
  cairo_set_line_width(cr, 3.5);
  setColor(cr, hex(0x22262c));
  cairo_stroke(cr);
  roundedRect(cr, -30, -36, 60, 8, 4);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
  cairo_fill(cr);
  for (int s = -1; s <= 1; s += 2) {
    // Puts an 8-wide band just outside each end of the head, which spans -34 to 34. For s = -1 the
    // band runs from -42 to -34, for s = 1 from 34 to 42.
    roundedRect(cr, s * 34 - (s > 0 ? 0 : 8), -42, 8, 36, 3);
    fillPattern(cr, vgrad(-42, -6, hex(0xffd060), hex(0xb07a10)));
    cairo_set_line_width(cr, 2.5);
    setColor(cr, hex(0x5a3a00));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // cairo_restore brings back the transform but not the path, so the path is cleared separately
  // for the next caller.
  cairo_new_path(cr);
}

void bomb(cairo_t* cr) {
  cairo_arc(cr, -4, 8, 36, 0, 2 * M_PI);
  // The gradient centre sits up and left of the ball's centre (-4, 8), which puts the light on the
  // same side as the white spot drawn next.
  fillPattern(cr, rgrad(-16, -6, 3, 42, hex(0x6a6a80), hex(0x14141c)));
  cairo_set_line_width(cr, 3.5);
  setColor(cr, hex(0x050508));
  cairo_stroke(cr);
  cairo_arc(cr, -18, -6, 8, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill(cr);
  roundedRect(cr, 12, -34, 18, 16, 4);  // cap
  fillPattern(cr, vgrad(-34, -18, hex(0xc0c0cc), hex(0x5a5a68)));
  cairo_set_line_width(cr, 2.5);
  setColor(cr, hex(0x050508));
  cairo_stroke(cr);
  cairo_move_to(cr, 22, -34);
  cairo_curve_to(cr, 26, -46, 36, -44, 40, -50);
  cairo_set_line_width(cr, 4);
  setColor(cr, hex(0x8a6a3a));
  cairo_stroke(cr);
  // The spark is centred one unit beyond the fuse's end point (40, -50) and drawn last so that it
  // covers the tip.
  star(cr, 41, -51, 12, 4.5, 8, 0);
  fillPattern(cr, rgrad(41, -51, 0, 12, hex(0xffffd0), hex(0xff6a00)));
  cairo_new_path(cr);
}

}  // namespace

// 0 is the hammer, 1 the bomb and 2 the colour clearer, which is returned as its own function
// draws it, without the shadow added here. Other values give an empty picture.
Image boosterPicture(int which, int size) {
  if (which == 2) return colourClearerImage(size);
  Image img(size, size);
  {
    Pen cr(img);
    cairo_translate(cr, size / 2.0, size / 2.0);
    // Maps the 120-unit drawing to the asked size after moving the origin to the middle. At size
    // 64 the scale is 0.533, so the 12-unit hammer handle becomes 6.4 px wide.
    cairo_scale(cr, size / 120.0, size / 120.0);
    if (which == 0) hammer(cr);
    if (which == 1) bomb(cr);
  }
  return withShadow(img, 0, 0, 3, 4, 0.35);
}

Image inkText(const std::string& text, double size, int width) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  // Blank lines inside the text keep their place, but a final newline adds no line. Empty text
  // gives no lines, and the image is then only half of size high.
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  // Two lines at size 20 give a line height of 26 and an image 62 high. Their centres fall at 18
  // and 44, which leaves 5 px above and below the text block.
  double lh = size * 1.3;
  Image img(width, int(lines.size() * lh + size * 0.5));
  Pen cr(img);
  for (size_t i = 0; i < lines.size(); ++i)
    drawTextFit(cr, lines[i], width / 2.0, size * 0.25 + lh * (i + 0.5), width - 6, inkStyle(size));
  return img;
}

namespace {

// ---- title bar and goals ----

Image titleBar() {
  const int W = 480, H = 150;
  Image img(W, H);
  Pen cr(img);
  // wooden board across the top with a scalloped lower edge
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, W, 0);
  cairo_line_to(cr, W, H - 22);
  // Runs right to left in 40 px scallops that dip from 128 to about 138. The first pass, i = 12,
  // starts and ends at x = 480, so it only makes a small loop beyond the right edge. The offsets
  // 30 and 10 suit a 40 px span and must change if W or the count does.
  for (int i = 12; i >= 0; --i) {
    double x = i * W / 12.0;
    cairo_curve_to(cr, x + 30, H - 8, x + 10, H - 8, x, H - 22);
  }
  cairo_close_path(cr);
  fillPattern(cr, vgrad(0, H, hex(0xb8743a), hex(0x7a4016)));
  cairo_set_line_width(cr, 3);
  setColor(cr, hex(0x3e1e06));
  cairo_stroke(cr);
  for (int i = 0; i < 14; ++i) {  // grain
    // The last grain line starts at y = 123, just above the scallops that begin at 128, so the
    // grain stays on the wood.
    double y = 6 + i * 9;
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, 160, y + 4, 320, y - 4, W, y + 2);
  }
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.3, 0.12, 0.0, 0.2);
  // All grain lines are stroked as one path, so the translucent colour is laid down once even
  // where lines touch.
  cairo_stroke(cr);
  // moves badge on the left (label at x 65, 0.47 T from the top)
  cairo_arc(cr, 65, 74, 50, 0, 2 * M_PI);
  fillPattern(cr, vgrad(24, 124, hex(0xfff6dc), hex(0xf0d098)));
  cairo_set_line_width(cr, 4);
  setColor(cr, hex(0x5a2a08));
  cairo_stroke(cr);
  cairo_arc(cr, 65, 74, 44, 0, 2 * M_PI);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 0.6, 0.35, 0.1, 0.5);
  cairo_stroke(cr);
  // star bar track (bar at 0.231 W, 0.875 T from the top)
  drawInset(cr, 108, 122, 204, 20, 10);
  // score plate on the right of the bar
  drawInset(cr, 318, 118, 150, 28, 12);
  // level plate under the pause button
  drawInset(cr, 380, 96, 92, 26, 12);
  return img;
}

Image goalBackdrop() {
  Image img(212, 92);
  Pen cr(img);
  // The 3 px margin leaves room for the outline: a 3.5 px line is centred on the path and reaches
  // 1.75 px outside it.
  roundedRect(cr, 3, 3, 206, 86, 20);
  fillPattern(cr, vgrad(3, 89, hex(0xfff8e6), hex(0xf0d8a8)));
  cairo_set_line_width(cr, 3.5);
  setColor(cr, hex(0x5a2a08));
  cairo_stroke(cr);
  roundedRect(cr, 8, 8, 196, 76, 16);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 0.6, 0.35, 0.1, 0.5);
  cairo_stroke(cr);
  return img;
}

// Draws a full bar with round ends, since the corner radius is half the inner height. The
// catalogue asks for 200 by 16, which leaves 2 px on each side inside the 204 by 20 track in
// titleBar; change the two together. w must be above 8 for the gloss strip to have any width.
Image barFill(int w, int h, Tint t) {
  Image img(w, h);
  Pen cr(img);
  TintTones tt = tintTones(t);
  roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2.0);
  fillPattern(cr, vgrad(1, h - 1, tt.light, tt.dark));
  cairo_set_line_width(cr, 1.5);
  setColor(cr, tt.line);
  cairo_stroke(cr);
  roundedRect(cr, 4, 3, w - 8, (h - 2) * 0.35, (h - 2) * 0.2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
  return img;
}

Image goalSlot() {
  Image img(54, 84);
  Pen cr(img);
  roundedRect(cr, 2, 2, 50, 80, 14);
  // Fill and outline are partly transparent, so the panel behind the slot shows through.
  fillPattern(cr, vgrad(2, 82, hex(0xe8c896, 0.85), hex(0xc8965a, 0.85)));
  cairo_set_line_width(cr, 2);
  setColor(cr, hex(0x7a4418, 0.8));
  cairo_stroke(cr);
  return img;
}

Image checkMark() {
  Image img(38, 34);
  Pen cr(img);
  cairo_move_to(cr, 5, 17);
  cairo_line_to(cr, 15, 28);
  cairo_line_to(cr, 33, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 9);
  setColor(cr, hex(0x1a5a0a));
  // Keeps the path so that the 5 px light stroke can go over the 9 px dark one, leaving a 2 px
  // dark rim on each side. Swapping the two strokes would hide the light one.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 5);
  setColor(cr, hex(0x6ae03a));
  cairo_stroke(cr);
  return img;
}

// ---- booster panel ----

Image boosterShelf() {
  Image img(440, 86);
  Pen cr(img);
  drawPanel(cr, 2, 2, 436, 82, 24);
  // A socket round each button, where the level scene puts them (0.22, 0.5 and 0.78 across).
  const double across[3] = {0.22, 0.5, 0.78};
  for (int i = 0; i < 3; ++i) {
    // The centres come out at 96.8, 220 and 343.2. Each socket has radius 40 against the 38 of the
    // body in boosterButton, so a 2 px ring shows round a button placed on the same centre.
    double cx = 440 * across[i];
    cairo_arc(cr, cx, 43, 40, 0, 2 * M_PI);
    // Dark at the top and light at the bottom, the reverse of the raised parts, so the socket
    // looks sunken.
    fillPattern(cr, vgrad(12, 74, hex(0xc8965a), hex(0xf0d8a8)));
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0x6a3a14));
    cairo_stroke(cr);
  }
  return img;
}

// which must be 0 to 2, as it indexes tints without a check and uses the same numbering as
// boosterPicture.
Image boosterButton(int which) {
  Image img(84, 84);
  Pen cr(img);
  const Tint tints[] = {Tint::Blue, Tint::Orange, Tint::Purple};
  drawButtonBody(cr, 4, 4, 76, 76, 38, tints[which]);
  Image pic = boosterPicture(which, 64);
  paintCentered(cr, pic, 42, 40, 0.9);
  return img;
}

Image badge(Tint t, Icon icon) {
  Image img(34, 34);
  Pen cr(img);
  cairo_arc(cr, 17, 17, 15, 0, 2 * M_PI);
  TintTones tt = tintTones(t);
  fillPattern(cr, vgrad(2, 32, tt.light, tt.dark));
  cairo_set_line_width(cr, 2.5);
  setColor(cr, hex(0xffffff));
  // The white stroke keeps the path, and a 1 px coloured line is then drawn along its middle,
  // leaving 0.75 px of white on either side.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1);
  setColor(cr, tt.line);
  cairo_stroke(cr);
  // With Icon::None the disc stays blank, as for magic_frame_num.png.
  if (icon != Icon::None) drawIcon(cr, icon, 17, 17, 20, tt.line);
  return img;
}

// ---- tutorial ----

// A row of small pieces: codes are colours, 'a'/'b'/'c'/'k' mark specials, '.' a gap.
void pieceRow(cairo_t* cr, const std::string& codes, double x, double y, double s) {
  // The codes the loop really reads are digits for normal pieces, A to E for row clearers of
  // colours 0 to 4, F to J for bombs of colours 0 to 4, and k for the colour clearer. So B is a
  // yellow row clearer and H ('H' - 'F' = 2) a blue bomb.
  for (size_t i = 0; i < codes.size(); ++i) {
    char ch = codes[i];
    // A gap draws nothing but still takes a cell, because x is worked out from i.
    if (ch == '.' || ch == ' ') continue;
    Image p;
    if (ch == 'k') {
      p = colourClearerImage(int(s));
    } else if (ch >= 'A' && ch <= 'E') {
      p = pieceImage(ch - 'A', "a", int(s));
    } else if (ch >= 'F' && ch <= 'J') {
      p = pieceImage(ch - 'F', "c", int(s));
    } else {
      // Whatever reaches this branch is taken as a digit without a check, so other codes must be
      // kept to 0 to 4.
      p = pieceImage(ch - '0', "", int(s));
    }
    // Cells are 0.92 of the piece size apart, so the images overlap slightly and the row looks
    // tight.
    paintImage(cr, p, x + i * s * 0.92, y);
  }
}

// The arrow between what the lesson's swap makes and what that gives.
void lessonArrow(cairo_t* cr, double ax, double ay) {
  cairo_move_to(cr, ax, ay - 5);
  cairo_line_to(cr, ax + 18, ay - 5);
  cairo_line_to(cr, ax + 18, ay - 13);
  cairo_line_to(cr, ax + 32, ay);
  cairo_line_to(cr, ax + 18, ay + 13);
  cairo_line_to(cr, ax + 18, ay + 5);
  cairo_line_to(cr, ax, ay + 5);
  cairo_close_path(cr);
  fillPattern(cr, vgrad(ay - 13, ay + 13, hex(0xffd070), hex(0xff8a00)));
  cairo_set_line_width(cr, 2);
  setColor(cr, hex(0x6e2c04));
  cairo_stroke(cr);
}

// A lesson picture: the pieces the lesson's swap lines up (rows top first, in pieceRow's codes;
// shapes side by side are separated by '|'), an arrow, what they give, and one line of text.
// Each shows the move of its lesson on the board: a fruit to swap into a line of three, into four,
// the L the swap makes (and a T, the other shape that gives a bomb), a fruit to swap into five,
// and the colour clearer swapped with a bomb, which turns every fruit of the bomb's colour into
// one.
Image guidePicture(int lesson) {
  const int W = 360, H = 170;
  Image img = panelImage(W, H, 22);
  Pen cr(img);
  struct Lesson {
    std::vector<std::string> rows;  // the shapes, each row top first
    std::string gives, text;
    double s;  // piece size of the shapes
  };
  const Lesson lessons[] = {
      {{"001"}, "0", "Swap two fruits to line up 3!", 50},
      {{"1121"}, "B", "Line up 4 for a striped fruit!", 50},
      {{"222|222", "..2|.2.", "..2|.2."}, "H", "Make an L or T for a bomb fruit!", 36},
      {{"33333"}, "k", "Line up 5 for a rainbow orb!", 46},
      {{"kG"}, "GGG", "Swap a rainbow orb with a bomb!", 46},
  };
  const Lesson& l = lessons[lesson];
  const double s = l.s, step = s * 0.92, arrow = 48, gap = 16, big = 50, bigStep = big * 0.92;
  // The shapes, split on '|'.
  std::vector<std::vector<std::string>> shapes;
  for (const std::string& row : l.rows) {
    size_t i = 0, k = 0;
    for (;;) {
      size_t bar = row.find('|', i);
      if (shapes.size() <= k) shapes.emplace_back();
      shapes[k].push_back(row.substr(i, bar == std::string::npos ? std::string::npos : bar - i));
      if (bar == std::string::npos) break;
      i = bar + 1;
      ++k;
    }
  }
  std::vector<double> widths;
  double shapesW = 0;
  for (const auto& shape : shapes) {
    size_t cols = 0;
    for (const auto& r : shape) cols = std::max(cols, r.size());
    widths.push_back(cols * step);
    shapesW += cols * step;
  }
  shapesW += gap * double(shapes.size() - 1);
  const double shapesH = l.rows.size() * step + (s - step);
  const double rowW = shapesW + arrow + l.gives.size() * bigStep;
  const double x0 = (W - 6 - rowW) / 2.0, top = 14, band = std::max(shapesH, big);
  double x = x0;
  for (size_t k = 0; k < shapes.size(); ++k) {
    const double y0 = top + (band - shapesH) / 2;
    for (size_t r = 0; r < shapes[k].size(); ++r) pieceRow(cr, shapes[k][r], x, y0 + r * step, s);
    x += widths[k] + gap;
  }
  x -= gap;
  lessonArrow(cr, x + 8, top + band / 2);
  pieceRow(cr, l.gives, x + arrow, top + (band - big) / 2, big);
  drawTextFit(cr, l.text, (W - 6) / 2.0, std::max(top + band + 24, 112.0), W - 60, inkStyle(23));
  return img;
}

Image finger() {
  Image inner(60, 76);
  {
    Pen cr(inner);
    cairo_translate(cr, 30, 4);
    cairo_new_path(cr);
    roundedRect(cr, -8, 0, 16, 40, 8);  // the pointing finger, tip at the top
    // Starts a separate outline, so that no line can run from the finger to the fist. All three
    // shapes then share one fill, and the skin gradient passes evenly from fingertip to fist.
    cairo_new_sub_path(cr);
    roundedRect(cr, -20, 26, 44, 40, 14);  // the fist
    cairo_new_sub_path(cr);
    roundedRect(cr, 10, 22, 12, 22, 6);
    fillPattern(cr, vgrad(0, 66, hex(0xffe8d0), hex(0xf0b890)));
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x6a3418));
    cairo_stroke(cr);
    // Three short knuckle lines at x = -14, -3 and 8. They are stroked in the brown set for the
    // outline, so a colour change in between would alter them too.
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, -14 + i * 11, 34);
      cairo_line_to(cr, -14 + i * 11, 44);
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, -4, 3, 8, 10, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
    cairo_new_path(cr);
    // Drawn after the hand so that the cuff covers the lower edge of the fist.
    roundedRect(cr, -22, 62, 48, 10, 4);  // cuff
    fillPattern(cr, vgrad(62, 72, hex(0x6ac0ff), hex(0x2a6ab0)));
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0x0c2c5e));
    cairo_stroke(cr);
  }
  return withShadow(inner, 4, 2, 3, 4, 0.35);
}

// ---- praise ----

Image praise(const std::string& word, int palette, double size) {
  TextStyle st = praiseStyle(size, palette);
  Image text = textImage(word, st);
  // With no offset and a pale yellow colour, the shadow helper produces a glow instead of a drop
  // shadow. The word goes on top at (10, 10), matching the 10 passed here; change both together or
  // the word slips off its glow.
  Image glow = shadowOf(text, 10, 0, 0, 12, Rgba{1, 0.95, 0.6, 0.85});
  Pen cr(glow);
  paintImage(cr, text, 10, 10);
  return glow;
}

}  // namespace

// ---- catalogue ----

void addHud(Catalog& c) {
  // Only names and paint functions are registered here. Nothing is drawn until
  // writeSheetsAndImages calls paint.
  const Sheet G = Sheet::GameScene;
  c.add("title_game.png", G, [] { return titleBar(); });
  c.add("title_moves.png", G, [] { return textImage("Moves", titleStyle(20)); });
  c.add("title_time.png", G, [] { return textImage("Time", titleStyle(20)); });
  c.add("panel_target.png", G, [] { return goalBackdrop(); });
  c.add("prog_move.png", G, [] { return barFill(200, 16, Tint::Gold); });
  c.add("prog_star.png", G, [] { return starImage(32, false); });
  c.add("prog_star_up.png", G, [] { return starImage(32, true); });
  c.add("btn_pause.png", G, [] { return roundButton(64, Tint::Orange, Icon::Pause); });
  c.add("box_game.png", G, [] { return goalSlot(); });
  c.add("bingo.png", G, [] { return checkMark(); });
  c.add("magic_panel.png", G, [] { return boosterShelf(); });
  const char* boosters[] = {"hammer", "bomb", "same"};
  for (int i = 0; i < 3; ++i) {
    // For i = 0 this is 01_hammer.png, which gives magic01_hammer.png for the button and
    // _magic01_hammer.png for the large picture.
    std::string n = "0" + std::to_string(i + 1) + "_" + boosters[i] + ".png";
    // i is captured by value because the function runs after this loop has ended; a reference
    // would dangle.
    c.add("magic" + n, G, [i] { return boosterButton(i); });
    c.add("_magic" + n, G, [i] { return boosterPicture(i, 130); });
  }
  c.add("magic_frame_num.png", G, [] { return badge(Tint::Red, Icon::None); });
  c.add("magic_add.png", G, [] { return badge(Tint::Green, Icon::Plus); });
  for (int i = 0; i < 5; ++i)
    c.add("guide" + std::to_string(i + 1) + ".png", G, [i] { return guidePicture(i); });
  c.add("finger.png", G, [] { return finger(); });
  // The second argument picks a different palette for each word, and the size drops as the words
  // get longer, from 64 to 44.
  c.add("word_amaze.png", G, [] { return praise("Amazing!", 0, 64); });
  c.add("word_exciting.png", G, [] { return praise("Exciting!", 1, 64); });
  c.add("word_incredible.png", G, [] { return praise("Incredible!", 2, 60); });
  c.add("word_bonustime.png", G, [] { return praise("Bonus Time!", 3, 60); });
  c.add("word_no_more_match.png", G, [] { return praise("No More Matches", 4, 44); });
}

}  // namespace assetgen
