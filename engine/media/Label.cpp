// Label layout (pen advance, kerning, line breaks, alignment) and its glyph quads.
#include "engine/media/Label.h"

#include <algorithm>

#include "engine/media/Sprite.h"

namespace ox {

// Turns a text into positioned glyph boxes and draws them as textured quads. Changes of text, font
// or alignment run layout(), which rebuilds glyphs_ and the content size; draw() only reads that
// result. Creation sets alignment and text directly, so that layout runs once, when the font is
// loaded.
Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment alignment) {
  auto* l = new Label();
  l->setAnchorPoint({0.5f, 0.5f});
  l->align_ = alignment;
  l->text_ = text;
  l->setBMFontFilePath(fntFile);
  return autoreleased(l);
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  layout();
}

void Label::setBMFontFilePath(const std::string& fntFile) {
  fontFile_ = fntFile;
  font_ = BMFont::load(fntFile);
  layout();
}

void Label::setAlignment(TextHAlignment a) {
  align_ = a;
  layout();
}

void Label::layout() {
  glyphs_.clear();
  if (!font_) {
    setContentSize({});
    return;
  }
  const BMFont& f = *font_;
  // Scratch lists kept from one layout to the next: labels are laid out by the thousand.
  static thread_local std::vector<uint32_t> codes;
  decodeUtf8(text_, codes);
  // First pass: glyphs per line at pen positions, and each line's width.
  struct Line {
    // A half-open range of indices into placed; an empty line has first equal to end.
    size_t first, end;
    float width;
  };
  static thread_local std::vector<Line> lines;
  lines.clear();
  std::vector<Placed> placed;
  placed.reserve(codes.size());
  float pen = 0, lineWidth = 0;
  size_t lineStart = 0;
  uint32_t prev = 0;
  int lineIndex = 0;
  for (uint32_t c : codes) {
    if (c == '\n') {
      lines.push_back({lineStart, placed.size(), lineWidth});
      lineStart = placed.size();
      pen = lineWidth = 0;
      // Clearing prev stops kerning from reaching across the line break.
      prev = 0;
      ++lineIndex;
      continue;
    }
    const BMFont::Glyph* g = f.glyph(c);
    // A character the font lacks takes no room and leaves prev alone, so its neighbours are kerned
    // as if they were adjacent.
    if (!g) continue;
    if (prev) pen += float(f.kerning(prev, c));
    // The label's top is 0 for now and lower lines are negative: line index 1, line height 20 and
    // yoffset 3 give -23.
    float top = -float(lineIndex * f.lineHeight()) - float(g->yoffset);  // from the label's top
    placed.push_back(
        {Rect(pen + float(g->xoffset), top - float(g->height), float(g->width), float(g->height)),
         Rect(float(g->x), float(g->y), float(g->width), float(g->height)), g->page});
    pen += float(g->xadvance);
    lineWidth = std::max(pen, 0.0f);
    prev = c;
  }
  // The last line has no newline to close it. An empty text therefore still counts as one line and
  // is one line high.
  lines.push_back({lineStart, placed.size(), lineWidth});
  float width = 0;
  for (const Line& l : lines) width = std::max(width, l.width);
  float height = float(lines.size()) * float(f.lineHeight());
  // Second pass: align each line and move the origin to the lower-left corner.
  for (const Line& l : lines) {
    // With a widest line of 100, a line of 60 moves by 20 when centred and by 40 when aligned
    // right.
    float shift = align_ == TextHAlignment::CENTER  ? (width - l.width) / 2
                  : align_ == TextHAlignment::RIGHT ? width - l.width
                                                    : 0;
    for (size_t i = l.first; i < l.end; ++i) {
      placed[i].box.origin.x += shift;
      placed[i].box.origin.y += height;
    }
  }
  glyphs_ = std::move(placed);
  setContentSize({width, height});
}

void Label::draw(Renderer& r, const Affine& world) {
  if (!font_ || glyphs_.empty() || displayedOpacity_ == 0) return;
  Color4B c{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};
  // One batch per page: glyphs of one page in a row.
  int page = glyphs_[0].page;
  scratch_.clear();
  auto flush = [&] {
    if (!scratch_.empty())
      r.drawTriangles(font_->page(page), blend_, scratch_.data(), scratch_.size());
    scratch_.clear();
  };
  for (const Placed& g : glyphs_) {
    // Glyphs without an area, as spaces may be, need no quad but still count in getStringLength().
    if (g.box.size.width <= 0 || g.box.size.height <= 0) continue;
    if (g.page != page) {
      // The flush must come before page changes, since the lambda reads page by reference to pick
      // the texture.
      flush();
      page = g.page;
    }
    Texture* t = font_->page(g.page);
    float tw = t && t->width() ? float(t->width()) : 1,
          th = t && t->height() ? float(t->height()) : 1;
    float u0 = g.tex.minX() / tw, u1 = g.tex.maxX() / tw;
    // Page rows count downwards while node y goes up, so the larger v belongs to the lower edge.
    float vt = g.tex.minY() / th, vb = g.tex.maxY() / th;
    std::array<Vertex, 4> q{Vertex{{g.box.minX(), g.box.minY()}, {u0, vb}, c},
                            Vertex{{g.box.maxX(), g.box.minY()}, {u1, vb}, c},
                            Vertex{{g.box.maxX(), g.box.maxY()}, {u1, vt}, c},
                            Vertex{{g.box.minX(), g.box.maxY()}, {u0, vt}, c}};
    size_t base = scratch_.size();
    // Grow first, then take the address: resizing can move the buffer.
    scratch_.resize(base + 6);
    appendQuad(q, world, &scratch_[base]);
  }
  flush();
}

}  // namespace ox
