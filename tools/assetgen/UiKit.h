// The shared look of menus and dialogs: wooden-framed parchment panels, glossy buttons,
// ribbons, icons, stars and coins, and the text styles of the display font.
#pragma once

#include "Canvas.h"

#include <string>

namespace assetgen {

enum class Tint { Green, Orange, Red, Blue, Purple, Gold, Grey, Wood };
enum class Icon {
  None,
  Close,
  Back,
  Retry,
  Menu,
  Pause,
  Music,
  Sound,
  Play,
  Plus,
  Coin,
  Video,
  Lock,
  Check,
  Next
};

struct TintTones {
  Rgba light, mid, dark, line;
};
TintTones tintTones(Tint t);

// Text styles.
TextStyle titleStyle(double size);                // gold letters, brown outline
TextStyle buttonStyle(double size, Tint t);       // white letters on a button
TextStyle inkStyle(double size);                  // brown letters on parchment
TextStyle praiseStyle(double size, int palette);  // big colourful praise words

// Panels: parchment inside a rounded wooden frame.
void drawPanel(cairo_t* cr, double x, double y, double w, double h, double r);
// The same on a new image with a soft shadow; the panel fills w × h less the shadow margin.
Image panelImage(int w, int h, double r = 26);
// A sunken inset (slots, bar tracks) on a panel.
void drawInset(cairo_t* cr, double x, double y, double w, double h, double r);
// Glossy rounded button body.
void drawButtonBody(cairo_t* cr, double x, double y, double w, double h, double r, Tint t);
Image pillButton(int w, int h, Tint t, const std::string& text, Icon icon = Icon::None,
                 double textSize = 0);
Image roundButton(int d, Tint t, Icon icon);
// A white icon with a dark outline centred at (cx, cy) in a box of side s.
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, const Rgba& ink);
// A folded ribbon banner with its text.
Image ribbonImage(int w, int h, Tint t, const std::string& text, double textSize);
// A five-point star (filled gold or an empty socket).
void drawStar(cairo_t* cr, double cx, double cy, double r, bool filled, double rotDeg);
Image starImage(int size, bool filled, double rotDeg = 0);
void drawCoin(cairo_t* cr, double cx, double cy, double r);
void drawPadlock(cairo_t* cr, double cx, double cy, double s, bool gold);
// A red slash over an icon (switched-off sound or music).
void drawOffSlash(cairo_t* cr, double cx, double cy, double s);

// Booster pictures: 0 hammer, 1 bomb, 2 rainbow ball (drawn in the level HUD code).
Image boosterPicture(int which, int size);
// Multi-line ink text centred in a box of the given width (lines split at '\n').
Image inkText(const std::string& text, double size, int width);

}  // namespace assetgen
