// Dialog art: result, pause and goal dialogs, gift, star reward and shop, video and rating
// prompts: panels, ribbons, buttons, stars and their texts.
//
// Sections: result · pause and goals · gift and star reward · shop · video and rating · catalogue
#include "Catalog.h"
#include "Fruit.h"
#include "UiKit.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

// Text at the top of a taller clear picture: the video offer stands it on its bottom edge low on
// the panel, so the text sits in the middle, above the panel's buttons.
Image textOverButtons(const std::string& text) {
  // Size 24 is close to the other message texts, and 360 is the same width argument the goal and
  // rating messages pass to inkText, so the wording breaks at its own newline.
  Image t = inkText(text, 24, 360);
  // Adds 90 clear rows and paints the text at the top-left corner, so all the new space is below
  // it. A text 60 rows tall gives a picture of 150 rows whose lower 90 stay transparent; that gap
  // is what lifts the text off the bottom edge.
  Image img(t.width(), t.height() + 90);
  Pen cr(img);
  cairo_set_source_surface(cr, t.surface(), 0, 0);
  cairo_paint(cr);
  return img;
}

// ---- result ----

Image resultPanel() {
  // Captions and the inset are placed as fractions of W and H, but the sprigs use fixed pixels
  // from the corners, so a new panel size moves the former in proportion and leaves the latter at
  // 44 and 40.
  const int W = 440, H = 560;
  Image img = panelImage(W, H, 30);
  Pen cr(img);
  // "Level" caption left of the chapter-level label (label at 0.666 w, 0.942 h from the bottom)
  drawText(cr, "Level", W * 0.42, H * 0.062, titleStyle(30));
  // score well under the stars (score label at 0.5 w, 0.33 h from the bottom)
  drawText(cr, "Score", W * 0.5, H * 0.55, inkStyle(24));
  // The inset spans y 341.6 to 408.8, so its middle is 375.2. That is also where a label 0.33 h
  // from the bottom falls (0.67 × 560), so the game's score lands centred in the box. Move one and
  // the other must follow.
  drawInset(cr, W * 0.2, H * 0.61, W * 0.6, H * 0.12, 20);
  // leafy sprigs in the upper corners
  for (int s = 0; s < 2; ++s) {
    // The first pass uses x = 44, the second x = 440 - 44 = 396.
    double x = s ? W - 44 : 44;
    for (int k = 0; k < 3; ++k) {
      cairo_save(cr);
      cairo_translate(cr, x, 40);
      cairo_rotate(cr, (s ? -1 : 1) * (0.5 + k * 0.7));
      cairo_move_to(cr, 0, 0);
      // Two curves, out to (28, 0) and back to the origin, close one leaf whose stem end sits on
      // the translated point; each of the three leaves turns around that point.
      cairo_curve_to(cr, 8, -8, 22, -8, 28, 0);
      cairo_curve_to(cr, 22, 8, 8, 8, 0, 0);
      // Cairo keeps the path through a restore, already in its rotated place. Undoing the
      // transform before painting means the gradient from 20 to 60 runs straight down the panel
      // for every leaf instead of turning with it.
      cairo_restore(cr);
      // The fill keeps the path, so the stroke below outlines the same leaf. That stroke then
      // clears the path, and the next leaf starts empty.
      fillPattern(cr, vgrad(20, 60, hex(0x9ae060), hex(0x3a8a1a)));
      cairo_set_line_width(cr, 1.5);
      setColor(cr, hex(0x1d3d0b));
      cairo_stroke(cr);
    }
  }
  return img;
}

Image bigStar(int size, bool filled, double rot) {
  return starImage(size, filled, rot);
}

// ---- pause and goals ----

Image switchButton(Icon icon, bool off, bool home) {
  Image img = roundButton(84, home ? Tint::Green : Tint::Purple, icon);
  if (off) {
    Pen cr(img);
    // The slash is tied to the 84 passed to roundButton, of which 42 is half, so resizing the
    // button means moving the slash too.
    drawOffSlash(cr, 42, 40, 52);
  }
  return img;
}

// ---- gift and star reward ----

Image giftNone() {
  Image inner(200, 170);
  {
    // The inner block destroys the Pen before withShadow reads the picture.
    Pen cr(inner);
    // an empty, open box
    cairo_move_to(cr, 40, 70);
    // The box narrows downwards, from 120 wide at the rim (40 to 160) to 100 at the base (50 to
    // 150).
    cairo_line_to(cr, 160, 70);
    cairo_line_to(cr, 150, 150);
    cairo_line_to(cr, 50, 150);
    cairo_close_path(cr);
    fillPattern(cr, vgrad(70, 150, hex(0xd8c0a0), hex(0x9a7a58)));
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0x4a3018));
    cairo_stroke(cr);
    // The two flaps mirror each other around x = 100 and meet there on the rim: 20 pairs with 180,
    // and 80 with 120. Both are subpaths of one path, so a single fill shades them alike.
    cairo_move_to(cr, 40, 70);
    cairo_line_to(cr, 20, 48);
    cairo_line_to(cr, 80, 52);
    cairo_line_to(cr, 100, 70);
    cairo_close_path(cr);
    cairo_move_to(cr, 160, 70);
    cairo_line_to(cr, 180, 48);
    cairo_line_to(cr, 120, 52);
    cairo_line_to(cr, 100, 70);
    cairo_close_path(cr);
    fillPattern(cr, vgrad(48, 70, hex(0xe8d4b8), hex(0xb89a78)));
    cairo_stroke(cr);
    drawText(cr, "No gift now", 100, 24, inkStyle(22));
    TextStyle z = inkStyle(20);
    drawText(cr, "z z z", 100, 110, z);
  }
  return withShadow(inner, 4, 0, 3, 5, 0.3);
}

Image touchArea() {
  Image img(170, 170);
  Pen cr(img);
  cairo_rectangle(cr, 0, 0, 170, 170);
  cairo_set_source_rgba(cr, 0.9, 0.1, 0.1, 0.5);
  cairo_fill(cr);
  return img;
}

Image coinPile() {
  Image inner(140, 116);
  {
    Pen cr(inner);
    // Painted in list order: the bottom three, then the middle two, then the top one, so a higher
    // coin covers those below it wherever they overlap. Reordering the list changes the pile.
    const double pos[][2] = {{30, 80}, {70, 86}, {110, 80}, {50, 58}, {90, 58}, {70, 34}};
    for (const auto& p : pos) drawCoin(cr, p[0], p[1], 26);
    // A four-pointed glint at the upper right, its inner radius of 3 against an outer 10 making
    // the points thin.
    star(cr, 110, 22, 10, 3, 4, 0);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
  }
  return withShadow(inner, 4, 0, 3, 5, 0.35);
}

Image coinLabel() {
  Image inner(170, 56);
  {
    Pen cr(inner);
    // The radius of 20 is half the height of 40, which rounds the ends fully. The middle is at y =
    // 28, the same height as the coin that sits over the left end.
    drawInset(cr, 14, 8, 150, 40, 20);
    drawCoin(cr, 24, 28, 22);
  }
  return withShadow(inner, 3, 0, 2, 4, 0.3);
}

}  // namespace

// ---- catalogue ----

void addDialogs(Catalog& c) {
  // Nothing is painted in this function: each entry stores a painter that the catalogue's user
  // runs later. Painters must therefore hold their own copies of any local they need.
  const Sheet G = Sheet::GameScene;
  // result
  c.add("bg_completed.png", G, [] { return resultPanel(); });
  c.add("lv_completed.png", G,
        [] { return ribbonImage(430, 124, Tint::Gold, "Level Complete!", 40); });
  // textImage sizes the picture to its text, so new wording or a new font size also changes the
  // picture's dimensions.
  c.add("txt_win.png", G, [] { return textImage("You Win!", titleStyle(40)); });
  c.add("txt_failed.png", G, [] { return textImage("Level Failed", titleStyle(36)); });
  c.add("panel_score_wf.png", G, [] { return textImage("Score:", inkStyle(28)); });
  c.add("btn_next.png", G, [] { return pillButton(176, 76, Tint::Green, "Next", Icon::Next); });
  // Blank pills the desktop's quit prompt writes its answers on.
  c.add("btn_pill_orange.png", G, [] { return pillButton(176, 76, Tint::Orange, "", Icon::None); });
  c.add("btn_pill_green.png", G, [] { return pillButton(176, 76, Tint::Green, "", Icon::None); });
  c.add("btn_resume.png", G, [] { return pillButton(196, 76, Tint::Green, "Resume", Icon::Play); });
  c.add("btn_win_retry.png", G,
        [] { return pillButton(176, 76, Tint::Orange, "Retry", Icon::Retry); });
  c.add("btn_fail_menu.png", G, [] { return pillButton(176, 76, Tint::Blue, "Menu", Icon::Menu); });
  c.add("win_star_off.png", G, [] { return bigStar(96, false, 0); });
  c.add("win_star_on.png", G, [] { return bigStar(96, true, 0); });
  const double rot[] = {-12, 0, 12};
  const int size[] = {108, 132, 108};
  // Capturing by value copies i and both arrays into each painter; references would dangle once
  // this function returns. For i = 0 the star is 108 in size with rotation -12, for i = 1 it is
  // 132 and upright.
  for (int i = 0; i < 3; ++i) {
    c.add("win_star_off" + std::to_string(i) + ".png", G,
          [=] { return bigStar(size[i], false, rot[i]); });
    // Uses the same size and rotation as the empty star of this index, so the filled one fits over
    // it.
    c.add("win_star_on" + std::to_string(i) + ".png", G,
          [=] { return bigStar(size[i], true, rot[i]); });
  }
  // pause and goals
  c.add("pause_panel.png", G, [] { return panelImage(420, 336, 28); });
  c.add("pause_title.png", G, [] { return ribbonImage(300, 88, Tint::Orange, "Paused", 36); });
  c.add("tar_title.png", G, [] { return ribbonImage(300, 88, Tint::Green, "Goals", 36); });
  // The pair differs only in what runs out, moves here and time in the next entry.
  c.add("say_target_m.png", G,
        [] { return inkText("Reach the goals\nbefore the moves run out!", 22, 360); });
  c.add("say_target_t.png", G,
        [] { return inkText("Reach the goals\nbefore the time runs out!", 22, 360); });
  c.add("goal_panel.png", G, [] {
    Image img(340, 120);
    Pen cr(img);
    // Leaves 3 pixels clear on every side: 340 - 2 × 3 = 334 and 120 - 2 × 3 = 114.
    drawInset(cr, 3, 3, 334, 114, 22);
    return img;
  });
  c.add("btn_close.png", G, [] { return roundButton(68, Tint::Red, Icon::Close); });
  c.add("btn_menu.png", G, [] { return roundButton(84, Tint::Blue, Icon::Menu); });
  c.add("btn_retry.png", G, [] { return roundButton(84, Tint::Orange, Icon::Retry); });
  // The on and off pictures share icon, size and tint and differ only by the slash, so swapping
  // them does not shift the button.
  c.add("msc_on.png", G, [] { return switchButton(Icon::Music, false, false); });
  c.add("msc_off.png", G, [] { return switchButton(Icon::Music, true, false); });
  c.add("snd_on.png", G, [] { return switchButton(Icon::Sound, false, false); });
  c.add("snd_off.png", G, [] { return switchButton(Icon::Sound, true, false); });
  // gift and star reward
  c.add("bg_gift.png", G, [] { return panelImage(420, 520, 30); });
  c.add("txt_level.png", G, [] { return textImage("Level", titleStyle(32)); });
  c.add("gift_no.png", G, [] { return giftNone(); });
  c.add("red.png", G, [] { return touchArea(); });
  c.add("btn_gift_get.png", G, [] { return pillButton(210, 80, Tint::Green, "Open"); });
  c.add("btn_gift_play.png", G,
        [] { return pillButton(210, 80, Tint::Green, "Play", Icon::Play); });
  c.add("btn_claim.png", G, [] { return pillButton(210, 80, Tint::Gold, "Claim"); });
  c.add("txt_stargift.png", G, [] { return textImage("Star Gift", titleStyle(40)); });
  c.add("txt_starmsg.png", G,
        [] { return inkText("You collected stars\nin this chapter. Enjoy!", 22, 340); });
  c.add("star_coin.png", G, [] { return coinPile(); });
  // shop
  c.add("txt_hammer.png", G, [] { return textImage("Hammer", titleStyle(38)); });
  c.add("txt_bomb.png", G, [] { return textImage("Bomb", titleStyle(38)); });
  c.add("txt_ball.png", G, [] { return textImage("Rainbow Ball", titleStyle(38)); });
  c.add("magic_hammer_msg.png", G,
        [] { return inkText("Smash any one piece\non the board.", 21, 340); });
  c.add("magic_bomb_msg.png", G,
        [] { return inkText("Blast a whole row\nand column at once.", 21, 340); });
  c.add("magic_same_msg.png", G,
        [] { return inkText("Clear every piece\nof one colour.", 21, 340); });
  // The only entry here that goes to the Chp sheet; all the others go to GameScene.
  c.add("pic_coins_label_X.png", Sheet::Chp, [] { return coinLabel(); });
  c.add("btn_offer.png", G, [] { return pillButton(176, 76, Tint::Orange, "Free Coins"); });
  c.add("btn_video_playR.png", G, [] {  // coin on the left; the price label sits right of centre
    Image img = pillButton(176, 76, Tint::Green, "");
    Pen cr(img);
    drawCoin(cr, 48, 34, 20);
    return img;
  });
  c.add("btn_video_playL.png", G,
        [] { return pillButton(176, 76, Tint::Blue, "Watch", Icon::Video); });
  // video and rating
  c.add("video_title_m.png", G,
        [] { return ribbonImage(320, 90, Tint::Red, "Out of Moves!", 32); });
  c.add("video_title_t.png", G, [] { return ribbonImage(320, 90, Tint::Red, "Out of Time!", 32); });
  // The number of moves is painted into the picture, so a different bonus needs new text here. The
  // same holds for the 20 seconds in the next entry and the 5 moves in txt_rate.png.
  c.add("txt_addmoves.png", G, [] { return textOverButtons("Keep playing with\n5 more moves!"); });
  c.add("txt_addtime.png", G,
        [] { return textOverButtons("Keep playing with\n20 more seconds!"); });
  c.add("txt_fun.png", G, [] { return textImage("Having fun?", titleStyle(40)); });
  c.add("txt_rate.png", G,
        [] { return inkText("Rate us 5 stars and\nget 5 more moves!", 24, 360); });
  c.add("btn_rate.png", G, [] { return pillButton(210, 80, Tint::Gold, "Rate"); });
  c.add("txt_getit.png", G, [] {
    TextStyle st = praiseStyle(56, 0);
    return textImage("You got it!", st);
  });
}

}  // namespace assetgen
