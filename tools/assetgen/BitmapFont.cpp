// Bitmap fonts (text .fnt with one page image): digits, letters and a few signs in the display
// font, outlined and gradient-filled, one style per font the game names.
#include "Output.h"
#include "UiKit.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {

namespace {

struct FontStyle {
  std::string file;  // "fnt/score_red.fnt"
  TextStyle style;
};

const std::string kChars =
    " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-/+X:.,!%?";

std::vector<FontStyle> fontSpecs() {
  auto make = [](double size, unsigned top, unsigned bottom, unsigned line, double lw) {
    TextStyle s;
    s.size = size;
    s.top = hex(top);
    s.bottom = hex(bottom);
    s.outline = hex(line);
    s.outlineWidth = lw;
    s.shadow = 0.35;
    return s;
  };
  return {
      {"fnt/fnt_buy.fnt", make(30, 0xffffff, 0xfff0c0, 0x1a4a08, 3.5)},
      {"fnt/fnt_level.fnt", make(30, 0xffffff, 0xfff4c8, 0x1a4a08, 3.5)},
      {"fnt/fnt_level_L.fnt", make(30, 0xeeeeee, 0xa8a8a8, 0x2e2e2e, 3.5)},
      {"fnt/fnt_mt.fnt", make(40, 0xffffff, 0xffe9a8, 0x5a2a08, 4.5)},
      {"fnt/fnt_score.fnt", make(44, 0xfffbe0, 0xffb62e, 0x6b2f0a, 5)},
      {"fnt/fnt_tar.fnt", make(26, 0xffffff, 0xfff0d0, 0x4a2208, 3.5)},
      {"fnt/fnt_win_lv.fnt", make(34, 0xfffbe0, 0xffc84a, 0x6b2f0a, 4)},
      {"fnt/score_red.fnt", make(34, 0xffd0c8, 0xe8262b, 0x4f070d, 4)},
      {"fnt/score_yellow.fnt", make(34, 0xfffbd0, 0xffc81f, 0x6e4500, 4)},
      {"fnt/score_blue.fnt", make(34, 0xd8e8ff, 0x3f6ee0, 0x0c1448, 4)},
      {"fnt/score_green.fnt", make(34, 0xeaffc8, 0x5ab82a, 0x1d3d0b, 4)},
      {"fnt/score_purple.fnt", make(34, 0xf4dcff, 0x9b3fd6, 0x280845, 4)},
  };
}

struct Glyph {
  char ch;
  int x = 0, y = 0, w = 0, h = 0, xoff = 0, yoff = 0, adv = 0;
};

bool writeFont(Output& out, const FontStyle& font) {
  const TextStyle& st = font.style;
  int pad = int(std::ceil(st.outlineWidth + 2));
  // Metrics from the font at this size.
  double lineW, lineH, ascent;
  measureText("Hg", st.size, 0, lineW, lineH, ascent);
  int cellH = int(std::ceil(lineH)) + 2 * pad + int(st.size * 0.1);
  std::vector<Glyph> glyphs;
  int pageW = 512, x = 0, y = 0;
  Image scratch(4, 4);
  Pen m(scratch);
  useDisplayFont(m, st.size);
  for (char ch : kChars) {
    char s[2] = {ch, 0};
    cairo_text_extents_t te;
    cairo_text_extents(m, s, &te);
    Glyph g;
    g.ch = ch;
    g.adv = int(std::lround(te.x_advance + st.outlineWidth * 0.8));
    g.w = ch == ' ' ? 0 : int(std::ceil(te.width)) + 2 * pad;
    g.h = ch == ' ' ? 0 : cellH;
    g.xoff = ch == ' ' ? 0 : int(std::floor(te.x_bearing)) - pad;
    g.yoff = 0;
    if (x + g.w + 2 > pageW) {
      x = 0;
      y += cellH + 2;
    }
    g.x = x;
    g.y = y;
    x += g.w + 2;
    glyphs.push_back(g);
  }
  int pageH = y + cellH + 2;
  int h2 = 32;
  while (h2 < pageH) h2 *= 2;
  Image page(pageW, h2);
  {
    Pen cr(page);
    for (const Glyph& g : glyphs) {
      if (g.ch == ' ') continue;
      char s[2] = {g.ch, 0};
      cairo_save(cr);
      cairo_rectangle(cr, g.x, g.y, g.w, g.h);
      cairo_clip(cr);
      double baseX = g.x - g.xoff, baseY = g.y + pad + ascent;
      TextStyle one = st;
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      if (one.shadow > 0) {
        cairo_new_path(cr);
        textPath(cr, s, baseX + 1, baseY + st.size * 0.06, st.size, 0);
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_set_source_rgba(cr, 0.1, 0.04, 0, one.shadow);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
      }
      cairo_new_path(cr);
      textPath(cr, s, baseX, baseY, st.size, 0);
      cairo_set_line_width(cr, st.outlineWidth * 2);
      setColor(cr, st.outline);
      cairo_stroke_preserve(cr);
      fillPattern(cr, vgrad(baseY - ascent * 0.8, baseY, st.top, st.bottom));
      cairo_new_path(cr);
      cairo_restore(cr);
    }
  }
  std::string file = font.file;
  std::string stem = file.substr(file.rfind('/') + 1);
  stem = stem.substr(0, stem.size() - 4);
  std::string pageFile = stem + ".png";
  std::ostringstream o;
  o << "info face=\"Orchardale\" size=" << int(st.size) << " bold=1 italic=0 charset=\"\" "
    << "unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n"
    << "common lineHeight=" << cellH << " base=" << int(std::lround(pad + ascent))
    << " scaleW=" << pageW << " scaleH=" << h2 << " pages=1 packed=0\n"
    << "page id=0 file=\"" << pageFile << "\"\n"
    << "chars count=" << glyphs.size() << "\n";
  for (const Glyph& g : glyphs)
    o << "char id=" << int(static_cast<unsigned char>(g.ch)) << " x=" << g.x << " y=" << g.y
      << " width=" << g.w << " height=" << g.h << " xoffset=" << g.xoff << " yoffset=" << g.yoff
      << " xadvance=" << g.adv << " page=0 chnl=15\n";
  std::string dir = file.substr(0, file.rfind('/') + 1);
  return out.png(dir + pageFile, page) && out.bytes(file, o.str());
}

}  // namespace

bool writeFonts(Output& out) {
  bool ok = true;
  for (const FontStyle& f : fontSpecs()) ok = writeFont(out, f) && ok;
  return ok;
}

}  // namespace assetgen
