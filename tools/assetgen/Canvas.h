// Drawing helpers over cairo: owned images, colours, shapes, soft shadows and outlined text.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace assetgen {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
  Rgba lighter(double t) const { return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}; }
  Rgba darker(double t) const { return {r * (1 - t), g * (1 - t), b * (1 - t), a}; }
  Rgba withAlpha(double na) const { return {r, g, b, na}; }
};

// 0xRRGGBB to a colour.
Rgba hex(unsigned rgb, double a = 1.0);

// An owned ARGB32 cairo image.
class Image {
 public:
  Image() = default;
  Image(int w, int h);
  explicit Image(cairo_surface_t* adopt);
  int width() const { return w_; }
  int height() const { return h_; }
  cairo_surface_t* surface() const { return s_.get(); }
  bool valid() const { return s_ != nullptr; }
  // A drawing context on the image; the caller destroys it (see Pen).
  cairo_t* context() const { return cairo_create(s_.get()); }

 private:
  struct Del {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  };
  std::shared_ptr<cairo_surface_t> s_;
  int w_ = 0, h_ = 0;
};

// RAII cairo context on an image.
class Pen {
 public:
  explicit Pen(const Image& img) : cr_(img.context()) {}
  ~Pen() { cairo_destroy(cr_); }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  operator cairo_t*() const { return cr_; }
  cairo_t* get() const { return cr_; }

 private:
  cairo_t* cr_;
};

void setColor(cairo_t* cr, const Rgba& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg);
// Vertical gradient from top colour to bottom colour over [y0, y1].
cairo_pattern_t* vgrad(double y0, double y1, const Rgba& top, const Rgba& bottom);
// Radial highlight gradient centred at (cx, cy).
cairo_pattern_t* rgrad(double cx, double cy, double r0, double r1, const Rgba& in, const Rgba& out);
// Fills the current path with a pattern and destroys the pattern (path kept).
void fillPattern(cairo_t* cr, cairo_pattern_t* p);

// Box-blurs the image in place (three passes approximate a Gaussian).
void blur(Image& img, int radius);
// A new image the size of src (plus pad on every side) holding src's alpha shape in colour c,
// blurred and offset: paint it under src for a soft shadow or over for a glow.
Image shadowOf(const Image& src, int pad, double dx, double dy, int radius, const Rgba& c);
// src padded by pad with a soft drop shadow under it.
Image withShadow(const Image& src, int pad, double dx, double dy, int radius, double alpha);
// Paints img with its top-left at (x, y).
void paintImage(cairo_t* cr, const Image& img, double x, double y, double alpha = 1.0);
// Paints img centred at (cx, cy) scaled by s.
void paintCentered(cairo_t* cr, const Image& img, double cx, double cy, double s = 1.0,
                   double alpha = 1.0);
// Converts colours to grey and darkens them (locked pictures).
void greyOut(Image& img, double darken);

// Text in the game's display font.
struct TextStyle {
  double size = 32;
  Rgba top = hex(0xffffff);
  Rgba bottom = hex(0xffe9a8);
  Rgba outline = hex(0x6b3a12);
  double outlineWidth = 5;
  bool innerWhite = false;  // a thin light line inside the outline
  double shadow = 0.45;     // alpha of the soft drop shadow, 0 for none
  double tracking = 0;      // extra space between letters
};

// Sets the display font on a context (loaded once from the installed font package).
void useDisplayFont(cairo_t* cr, double size);
// Width and height of a line of text at a size (ink box).
void measureText(const std::string& text, double size, double tracking, double& w, double& h,
                 double& ascent);
// Appends the text outline as a path with its baseline start at (x, y).
void textPath(cairo_t* cr, const std::string& text, double x, double y, double size,
              double tracking);
// Draws outlined, gradient-filled text centred at (cx, cy).
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& st);
// Draws text shrunk to fit maxWidth.
void drawTextFit(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth,
                 TextStyle st);
// An image just big enough for the text with its outline and shadow.
Image textImage(const std::string& text, const TextStyle& st);
// Path of the font file in use (for the docs and the contact sheet).
std::string displayFontPath();

}  // namespace assetgen
