// Menu art: the home logo and buttons, the loading bar, the chapter list (panel, cards,
// chapter pictures, corner flowers, titles) and the level grid icons.
//
// Sections: home · loading · chapter list · level grid · catalogue
#include "Catalog.h"
#include "Fruit.h"
#include "Scenery.h"
#include "UiKit.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

// ---- home ----

Image homeLogo() {
  const int W = 430, H = 210;
  Image inner(W - 16, H - 16);
  {
    Pen cr(inner);
    double w = inner.width(), h = inner.height();
    // a hanging wooden sign
    for (int s = 0; s < 2; ++s) {
      // The ropes run down to y = 60 while the board starts at 52 and is drawn later, so it hides
      // their lower ends.
      double x = s ? w * 0.78 : w * 0.22;
      cairo_move_to(cr, x, 0);
      cairo_line_to(cr, x, 60);
      cairo_set_line_width(cr, 5);
      setColor(cr, hex(0x6a4a2a));
      cairo_stroke(cr);
    }
    drawPanel(cr, 8, 52, w - 16, h - 60, 30);
    TextStyle st = praiseStyle(58, 0);
    st.tracking = 1;
    drawTextFit(cr, "Orchardale", w / 2, 52 + (h - 60) * 0.52, w - 60, st);
    // fruit resting on top of the sign
    const int order[] = {1, 0, 4, 3, 2};
    // Five fruits stand at 0.14 to 0.86 of the width, evenly about the middle. The inner width of
    // 414 gives steps of about 74.5 px for 80 px pieces, so neighbours overlap a little. Every
    // second one sits 8 px lower, and all are painted after the board so that they stand in front
    // of its top edge.
    for (int i = 0; i < 5; ++i) {
      Image f = pieceImage(order[i], "", 80);
      paintCentered(cr, f, w * (0.14 + i * 0.18), 38 + (i % 2) * 8, 1.0);
    }
  }
  return withShadow(inner, 8, 0, 5, 8, 0.4);
}

// On and off share the same button and differ only in the slash, so switching between the pictures
// does not shift the icon.
Image homeSwitch(Icon icon, bool off) {
  Image img = roundButton(84, Tint::Green, icon);
  if (off) {
    Pen cr(img);
    drawOffSlash(cr, 42, 40, 52);
  }
  return img;
}

// ---- loading ----

Image loadingTrack() {
  Image img(344, 46);
  Pen cr(img);
  roundedRect(cr, 2, 2, 340, 42, 21);
  fillPattern(cr, vgrad(2, 44, hex(0x8a4a1c), hex(0x5a2a0a)));
  cairo_set_line_width(cr, 3);
  setColor(cr, hex(0x2e1404));
  cairo_stroke(cr);
  // The dark groove is 330 by 32, exactly the size of loadingFill, so the fill covers it when
  // placed at (7, 7). Resize both together.
  roundedRect(cr, 7, 7, 330, 32, 16);
  setColor(cr, hex(0x3a1a06, 0.8));
  cairo_fill(cr);
  return img;
}

Image loadingFill() {
  Image img(330, 32);
  Pen cr(img);
  roundedRect(cr, 1, 1, 328, 30, 15);
  fillPattern(cr, vgrad(1, 31, hex(0xc8ff7a), hex(0x3a9a1a)));
  cairo_set_line_width(cr, 1.5);
  setColor(cr, hex(0x1a4a08));
  cairo_stroke(cr);
  roundedRect(cr, 6, 4, 318, 9, 5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
  return img;
}

// ---- chapter list ----

Image chapterCard() {
  // The star bar track is given from the top: 196 * 0.074 puts its centre at about 14.5, and
  // taking off 10 gives the top of a 20 px high inset.
  Image img(404, 196);
  Pen cr(img);
  roundedRect(cr, 3, 3, 398, 188, 22);
  fillPattern(cr, vgrad(3, 191, hex(0xfffaf0), hex(0xf4dcb0)));
  cairo_set_line_width(cr, 4);
  setColor(cr, hex(0x7a4016));
  cairo_stroke(cr);
  roundedRect(cr, 9, 9, 386, 176, 17);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 0.6, 0.35, 0.1, 0.45);
  cairo_stroke(cr);
  // the star bar track (bar at 0.376 w, 0.926 h from the bottom)
  drawInset(cr, 404 * 0.37, 196 * 0.074 - 10, 228, 20, 10);
  return img;
}

// chapter counts from 1; 0 would make the first fruit index -1. The number picks both the scene
// and the fruit, so the locked and open pictures of a chapter are built from the same inputs.
Image chapterPicture(int chapter, bool locked) {
  const int W = 364, H = 124;
  // The scene is painted three times as high as the card, 372 px, and only a strip of it is used.
  // The offset of 0.75 * 124 shows rows 93 to 217.
  Image scene = landscape(W, H * 3, chapter * 2 + 1);
  Image img(W, H);
  {
    Pen cr(img);
    roundedRect(cr, 2, 2, W - 4, H - 4, 14);
    cairo_save(cr);
    // Clips to the rounded frame but keeps its path for the border stroke further down.
    // cairo_restore lifts the clip and leaves the path, so nothing drawn in between may change the
    // current path.
    cairo_clip_preserve(cr);
    cairo_set_source_surface(cr, scene.surface(), 0, -H * 0.75);
    cairo_paint(cr);
    // the chapter's fruit in front
    int fruit = (chapter - 1) % 5;
    // Takes three colours in a row and wraps after the fifth: chapter 1 shows 0, 1, 2 and chapter
    // 5 shows 4, 0, 1.
    for (int i = 0; i < 3; ++i) {
      Image f = pieceImage((fruit + i) % 5, "", 54);
      paintCentered(cr, f, W * (0.72 + i * 0.1), H * 0.72 + (i % 2) * 8, 1.0);
    }
    cairo_restore(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, hex(0x5a2a08));
    // Stroked after the clip is gone; inside it, the outer half of the border would be cut off.
    cairo_stroke(cr);
  }
  if (locked) {
    // Greying comes before the padlock is drawn, so the lock keeps its own colours.
    greyOut(img, 0.25);
    Pen cr(img);
    drawPadlock(cr, W / 2.0, H / 2.0 + 4, 64, false);
  }
  return img;
}

Image separator() {
  Image img(384, 16);
  Pen cr(img);
  cairo_move_to(cr, 8, 8);
  // A wavy stem made of 4 px segments, swinging 2.5 px around y = 8. One wave is about 126 px
  // long, so nearly three fit across.
  for (int x = 8; x <= 376; x += 4) cairo_line_to(cr, x, 8 + 2.5 * std::sin(x * 0.05));
  cairo_set_line_width(cr, 3);
  setColor(cr, hex(0x4a8a2a));
  cairo_stroke(cr);
  for (int i = 0; i < 9; ++i) {
    double x = 24 + i * 42;
    cairo_save(cr);
    cairo_translate(cr, x, 8);
    // Leaves tilt up and down in turn, about 34 degrees each way.
    cairo_rotate(cr, (i % 2) ? 0.6 : -0.6);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 4, -5, 11, -5, 14, 0);
    cairo_curve_to(cr, 11, 5, 4, 5, 0, 0);
    // Path points are already transformed when they are added, so the leaf stays where it is
    // although the transform is dropped before the fill.
    cairo_restore(cr);
    setColor(cr, hex(0x6ac040));
    cairo_fill(cr);
  }
  return img;
}

// Each petal is a circle of radius 0.5 r set 0.55 r from the middle, so a flower reaches 1.05 r:
// 27.3 px for r = 26. Petals overlap, and each one is filled and outlined before the next, which
// lets later petals cover earlier ones.
void blossom(cairo_t* cr, double x, double y, double r, unsigned petal) {
  for (int i = 0; i < 5; ++i) {
    double a = i * 2 * M_PI / 5;
    cairo_new_path(cr);
    cairo_arc(cr, x + r * 0.55 * std::cos(a), y + r * 0.55 * std::sin(a), r * 0.5, 0, 2 * M_PI);
    // The gradient is centred on the flower and not on the petal, so every petal fades from white
    // at the middle to its colour at the rim.
    fillPattern(cr, rgrad(x, y, r * 0.1, r, hex(0xffffff), hex(petal)));
    cairo_set_line_width(cr, 1.2);
    setColor(cr, hex(petal).darker(0.45));
    cairo_stroke(cr);
  }
  // The yellow centre goes last to cover the place where the petals meet.
  cairo_arc(cr, x, y, r * 0.28, 0, 2 * M_PI);
  fillPattern(cr, rgrad(x - 1, y - 1, 0, r * 0.3, hex(0xfff6a0), hex(0xe0a000)));
  cairo_new_path(cr);
}

// Flowers gathered in the top-left corner; flipped for the other corners.
Image cornerFlowers(bool right, bool down) {
  const int S = 140;
  Image img(S, S);
  Pen cr(img);
  // Mirrors everything drawn afterwards: x becomes 140 - x, so the blossom at 30 lands at 110. The
  // shift must come before the negative scale, or the drawing would fall outside the image. With
  // right and down both set, the two flips combine.
  if (right) {
    cairo_translate(cr, S, 0);
    cairo_scale(cr, -1, 1);
  }
  if (down) {
    cairo_translate(cr, 0, S);
    cairo_scale(cr, 1, -1);
  }
  for (int i = 0; i < 6; ++i) {  // leaves
    // Six leaves fan out from the corner, from 0 to 1.5 radians, which is nearly a quarter turn.
    // At 130 long they stay within the 140 px square.
    double a = i * 0.3;
    cairo_save(cr);
    cairo_rotate(cr, a);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 40, -18, 100, -12, 130, 0);
    cairo_curve_to(cr, 100, 14, 40, 20, 0, 0);
    cairo_restore(cr);
    // Filled after the rotation is undone, so the light runs the same way across all leaves and
    // does not turn with each one.
    fillPattern(cr, vgrad(0, 120, hex(0x8ad85a), hex(0x2e7a16)));
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0x1d4a0b));
    cairo_stroke(cr);
  }
  // Blossoms follow the leaves so that they hide the point where the leaves meet.
  blossom(cr, 30, 30, 26, 0xff9ac0);
  blossom(cr, 78, 22, 18, 0xfff0f6);
  blossom(cr, 22, 80, 18, 0xffd070);
  blossom(cr, 66, 64, 14, 0xffb0d0);
  return img;
}

Image bigLeaf() {
  Image img(110, 84);
  Pen cr(img);
  cairo_move_to(cr, 104, 42);
  cairo_curve_to(cr, 70, 2, 20, 6, 4, 42);
  cairo_curve_to(cr, 20, 78, 70, 82, 104, 42);
  cairo_close_path(cr);
  fillPattern(cr, vgrad(4, 80, hex(0x9ae060), hex(0x2e7a16)));
  cairo_set_line_width(cr, 2.5);
  setColor(cr, hex(0x1d4a0b));
  cairo_stroke(cr);
  cairo_move_to(cr, 100, 42);
  cairo_line_to(cr, 14, 42);
  // Four pairs of side veins leave the midrib at x = 30, 48, 66 and 84, each slanting 10 px to the
  // left.
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, 30 + i * 18, 42);
    cairo_line_to(cr, 20 + i * 18, 26);
    cairo_move_to(cr, 30 + i * 18, 42);
    cairo_line_to(cr, 20 + i * 18, 58);
  }
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 0.85, 1, 0.7, 0.7);
  // Midrib and veins are stroked together, so their translucent colour does not build up where
  // they join.
  cairo_stroke(cr);
  return img;
}

// ---- level grid ----

Image levelIcon(bool open) {
  Image inner(80, 80);
  {
    Pen cr(inner);
    // A closed level differs in both tint and padlock; an open one keeps a bare face.
    drawButtonBody(cr, 4, 4, 72, 72, 24, open ? Tint::Green : Tint::Grey);
    if (!open) drawPadlock(cr, 40, 36, 38, false);
  }
  return withShadow(inner, 3, 0, 3, 4, 0.35);
}

Image levelStars(int n) {
  Image img(90, 40);
  Pen cr(img);
  const double xs[] = {22, 45, 68}, ys[] = {24, 16, 24};
  // The first n stars from the left get a true flag: n = 2 gives true, true, false. The middle
  // star is larger and 8 px higher, and the last argument goes -12, 0, 12, so the row forms a
  // symmetrical arch.
  for (int i = 0; i < 3; ++i) drawStar(cr, xs[i], ys[i], i == 1 ? 14 : 12, i < n, (i - 1) * 12.0);
  return img;
}

}  // namespace

// ---- catalogue ----

void addMenus(Catalog& c) {
  // As in addHud, these calls only register paint functions, so loop counters are captured by
  // value.
  const Sheet C = Sheet::Chp;
  c.add("home_logo.png", C, [] { return homeLogo(); });
  c.add("btn_play.png", C, [] { return pillButton(240, 100, Tint::Green, "Play", Icon::Play); });
  c.add("btn_more.png", C, [] { return pillButton(210, 80, Tint::Orange, "More Games"); });
  c.add("_msc_on.png", C, [] { return homeSwitch(Icon::Music, false); });
  c.add("_msc_off.png", C, [] { return homeSwitch(Icon::Music, true); });
  c.add("_snd_on.png", C, [] { return homeSwitch(Icon::Sound, false); });
  c.add("_snd_off.png", C, [] { return homeSwitch(Icon::Sound, true); });
  c.add("loading_back.png", C, [] { return loadingTrack(); });
  c.add("loading_bar.png", C, [] { return loadingFill(); });
  c.add("loading_text.png", C, [] { return textImage("Loading...", titleStyle(26)); });
  c.add("level_area.png", C, [] { return panelImage(444, 700, 34); });
  c.add("level_item.png", C, [] { return chapterCard(); });
  c.add("line_chp.png", C, [] { return separator(); });
  c.add("flower_leftup.png", C, [] { return cornerFlowers(false, false); });
  c.add("flower_rightup.png", C, [] { return cornerFlowers(true, false); });
  c.add("flower_leftdown.png", C, [] { return cornerFlowers(false, true); });
  c.add("flower_rightdown.png", C, [] { return cornerFlowers(true, true); });
  c.add("leaf.png", C, [] { return bigLeaf(); });
  c.add("panel_title.png", C, [] { return ribbonImage(390, 116, Tint::Wood, "", 0); });
  c.add("txt_sel.png", C,
        [] { return textImage("Choose a Chapter", buttonStyle(30, Tint::Wood)); });
  // The chapter names are made in two looks: title_chp at size 32 in the button style for six
  // chapters, and txt_chp at size 24 in the title style for four.
  for (int i = 1; i <= 6; ++i)
    c.add("title_chp" + std::to_string(i) + ".png", C,
          [i] { return textImage("Chapter " + std::to_string(i), buttonStyle(32, Tint::Wood)); });
  for (int i = 1; i <= 4; ++i)
    c.add("txt_chp" + std::to_string(i) + ".png", C,
          [i] { return textImage("Chapter " + std::to_string(i), titleStyle(24)); });
  c.add("txt_comingsoon.png", C, [] { return textImage("Coming Soon", titleStyle(24)); });
  c.add("txt_qqq.png", C, [] { return textImage("? ? ?", titleStyle(54)); });
  c.add("chp_lock.png", C, [] {
    Image img(96, 104);
    Pen cr(img);
    drawPadlock(cr, 48, 50, 96, true);
    return withShadow(img, 4, 0, 3, 5, 0.4);
  });
  c.add("pic_chp_1.png", C, [] { return chapterPicture(1, false); });
  // Chapters 2 to 4 need both an open and a locked picture. Chapter 1 has only the open one and
  // chapter 5 only the locked one.
  for (int i = 2; i <= 4; ++i) {
    c.add("pic_chp_" + std::to_string(i) + ".png", C, [i] { return chapterPicture(i, false); });
    c.add("pic_chp_" + std::to_string(i) + "_locked.png", C,
          [i] { return chapterPicture(i, true); });
  }
  c.add("pic_chp_5_locked.png", C, [] { return chapterPicture(5, true); });
  c.add("green_power.png", C, [] {
    // At 224 by 16 the bar leaves 2 px on each side inside the 228 by 20 track in chapterCard, so
    // the two sizes belong together.
    Image img(224, 16);
    Pen cr(img);
    roundedRect(cr, 1, 1, 222, 14, 7);
    fillPattern(cr, vgrad(1, 15, hex(0xc8ff7a), hex(0x3a9a1a)));
    cairo_set_line_width(cr, 1.2);
    setColor(cr, hex(0x1a4a08));
    cairo_stroke(cr);
    roundedRect(cr, 4, 3, 216, 4, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    return img;
  });
  c.add("icon_on.png", C, [] { return levelIcon(true); });
  c.add("icon_off.png", C, [] { return levelIcon(false); });
  // Starts at 1, so there is no picture for a level without stars.
  for (int n = 1; n <= 3; ++n)
    c.add("ic_star" + std::to_string(n) + ".png", C, [n] { return levelStars(n); });
  c.add("btn_back.png", C, [] { return roundButton(68, Tint::Orange, Icon::Back); });
}

}  // namespace assetgen
