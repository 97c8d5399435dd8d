// Bitmap fonts (text .fnt with one page image, shared by the score fonts): digits, letters and a
// few signs in the display font, outlined and gradient-filled, one style per font the game names.
// The pages of the fonts only the level scene uses are also frames of its head-up display sheet.
#include "Catalog.h"
#include "Output.h"
#include "SheetPacker.h"
#include "UiKit.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {

namespace {

struct FontStyle {
  std::string file;  // "fnt/score_red.fnt"
  TextStyle style;
  // The sheet whose frame the page also is (named as the page file, "fnt/fnt_tar.png"): the
  // game then draws the labels from the sheet's page, in one batch with its pictures.
  Sheet sheet = Sheet::None;
};

const std::string kChars =
    " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-/+X:.,!%?'";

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
      {"fnt/fnt_tar.fnt", make(26, 0xffffff, 0xfff0d0, 0x4a2208, 3.5), Sheet::GameScene},
      {"fnt/fnt_win_lv.fnt", make(34, 0xfffbe0, 0xffc84a, 0x6b2f0a, 4), Sheet::GameScene},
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

// A font laid out on its part of a page: glyph cells, metrics, the height it takes.
struct Laid {
  std::vector<Glyph> glyphs;
  int pad = 0, cellH = 0, height = 0;
  double ascent = 0;
};

Laid layout(const TextStyle& st, int pageW) {
  Laid l;
  l.pad = int(std::ceil(st.outlineWidth + 2));
  // Metrics from the font at this size.
  double lineW, lineH;
  measureText("Hg", st.size, 0, lineW, lineH, l.ascent);
  l.cellH = int(std::ceil(lineH)) + 2 * l.pad + int(st.size * 0.1);
  int x = 0, y = 0;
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
    g.w = ch == ' ' ? 0 : int(std::ceil(te.width)) + 2 * l.pad;
    g.h = ch == ' ' ? 0 : l.cellH;
    g.xoff = ch == ' ' ? 0 : int(std::floor(te.x_bearing)) - l.pad;
    g.yoff = 0;
    if (x + g.w + 2 > pageW) {
      x = 0;
      y += l.cellH + 2;
    }
    g.x = x;
    g.y = y;
    x += g.w + 2;
    l.glyphs.push_back(g);
  }
  l.height = y + l.cellH + 2;
  return l;
}

// Draws the glyphs on the page, their cells moved down by `top` rows.
void drawGlyphs(Image& page, Laid& l, const TextStyle& st, int top) {
  Pen cr(page);
  for (Glyph& g : l.glyphs) {
    g.y += top;
    if (g.ch == ' ') continue;
    char s[2] = {g.ch, 0};
    cairo_save(cr);
    cairo_rectangle(cr, g.x, g.y, g.w, g.h);
    cairo_clip(cr);
    double baseX = g.x - g.xoff, baseY = g.y + l.pad + l.ascent;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (st.shadow > 0) {
      cairo_new_path(cr);
      textPath(cr, s, baseX + 1, baseY + st.size * 0.06, st.size, 0);
      cairo_set_line_width(cr, st.outlineWidth * 2);
      cairo_set_source_rgba(cr, 0.1, 0.04, 0, st.shadow);
      cairo_stroke_preserve(cr);
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    textPath(cr, s, baseX, baseY, st.size, 0);
    cairo_set_line_width(cr, st.outlineWidth * 2);
    setColor(cr, st.outline);
    cairo_stroke_preserve(cr);
    fillPattern(cr, vgrad(baseY - l.ascent * 0.8, baseY, st.top, st.bottom));
    cairo_new_path(cr);
    cairo_restore(cr);
  }
}

std::string fntText(const Laid& l, const TextStyle& st, const std::string& pageFile, int pageW,
                    int pageH) {
  std::ostringstream o;
  o << "info face=\"Orchardale\" size=" << int(st.size) << " bold=1 italic=0 charset=\"\" "
    << "unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n"
    << "common lineHeight=" << l.cellH << " base=" << int(std::lround(l.pad + l.ascent))
    << " scaleW=" << pageW << " scaleH=" << pageH << " pages=1 packed=0\n"
    << "page id=0 file=\"" << pageFile << "\"\n"
    << "chars count=" << l.glyphs.size() << "\n";
  for (const Glyph& g : l.glyphs)
    o << "char id=" << int(static_cast<unsigned char>(g.ch)) << " x=" << g.x << " y=" << g.y
      << " width=" << g.w << " height=" << g.h << " xoffset=" << g.xoff << " yoffset=" << g.yoff
      << " xadvance=" << g.adv << " page=0 chnl=15\n";
  return o.str();
}

// Pages are as tall as their glyphs need (rounded up to 4 rows), not a power of two.
int pageHeightFor(int h) {
  return std::max(4, (h + 3) / 4 * 4);
}

// Fonts named "fnt/score_*" share one page: the floating scores of every colour are then drawn
// from one texture, in one batch.
bool isScoreFont(const FontStyle& f) {
  return f.file.rfind("fnt/score_", 0) == 0;
}

bool writeFont(Output& out, const FontStyle& font, SheetFrames& sheetFrames) {
  const int pageW = 512;
  Laid l = layout(font.style, pageW);
  Image page(pageW, pageHeightFor(l.height));
  drawGlyphs(page, l, font.style, 0);
  const std::string& file = font.file;
  std::string stem = file.substr(file.rfind('/') + 1);
  stem = stem.substr(0, stem.size() - 4);
  std::string pageFile = stem + ".png";
  std::string dir = file.substr(0, file.rfind('/') + 1);
  if (font.sheet != Sheet::None) sheetFrames[font.sheet].push_back({dir + pageFile, page, 0, 0});
  return out.png(dir + pageFile, page) &&
         out.bytes(file, fntText(l, font.style, pageFile, pageW, page.height()));
}

bool writeScoreFonts(Output& out, const std::vector<FontStyle>& fonts) {
  const int pageW = 512;
  std::vector<Laid> laid;
  int total = 0;
  for (const FontStyle& f : fonts) {
    laid.push_back(layout(f.style, pageW));
    total += laid.back().height;
  }
  Image page(pageW, pageHeightFor(total));
  int top = 0;
  for (size_t i = 0; i < fonts.size(); ++i) {
    drawGlyphs(page, laid[i], fonts[i].style, top);
    top += laid[i].height;
  }
  bool ok = out.png("fnt/score.png", page);
  for (size_t i = 0; i < fonts.size(); ++i)
    ok = out.bytes(fonts[i].file,
                   fntText(laid[i], fonts[i].style, "score.png", pageW, page.height())) &&
         ok;
  return ok;
}

}  // namespace

bool writeFonts(Output& out, SheetFrames& sheetFrames) {
  bool ok = true;
  std::vector<FontStyle> score;
  for (const FontStyle& f : fontSpecs()) {
    if (isScoreFont(f))
      score.push_back(f);
    else
      ok = writeFont(out, f, sheetFrames) && ok;
  }
  return writeScoreFonts(out, score) && ok;
}

}  // namespace assetgen
