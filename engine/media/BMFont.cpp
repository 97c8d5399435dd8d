// The `.fnt` reader: one tag a line, then key=value pairs (values may be quoted).
#include "engine/media/BMFont.h"

#include <cstdlib>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"

namespace ox {

namespace {

// Loaded fonts by resolved path, or by the path as asked for when it resolves to nothing. This map
// owns the fonts; a null entry records a load that failed.
std::map<std::string, RefPtr<BMFont>>& cache() {
  static std::map<std::string, RefPtr<BMFont>> c;
  return c;
}

// Loaded fonts by the path exactly as the caller wrote it, so that a repeated load() skips the
// path search. The pointers hold no reference: they stay valid only while cache() keeps the same
// fonts, so the two are cleared together.
FoundByName<BMFont*>& byName() {
  static FoundByName<BMFont*> c;
  return c;
}

// Splits `key=value key="quoted value"` pairs after the tag.
bool splitPairs(const std::string& line, size_t from, std::map<std::string, std::string>& out,
                std::string& error) {
  // `from` is the end of the tag, or the line's length when nothing follows it; in that case the
  // loop does not run and `out` stays empty.
  size_t i = from;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    size_t eq = line.find('=', i);
    size_t space = line.find_first_of(" \t", i);
    // A blank before the next '=' means the word at `i` has no value of its own: in "bold size=3"
    // the blank is at 4 and the '=' at 9, so 'bold' is reported instead of a key named "bold
    // size".
    if (eq == std::string::npos || (space != std::string::npos && space < eq)) {
      error = "'" + line.substr(i, space == std::string::npos ? std::string::npos : space - i) +
              "' is not key=value";
      return false;
    }
    std::string key = line.substr(i, eq - i);
    i = eq + 1;
    std::string value;
    // Only a quoted value can hold blanks, and it runs to the next quote: there is no escape for a
    // quote inside it.
    if (i < line.size() && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) {
        error = "unterminated quote in '" + key + "'";
        return false;
      }
      value = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      size_t end = line.find_first_of(" \t", i);
      value = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
      i = end == std::string::npos ? line.size() : end;
    }
    // A key given twice on a line keeps its last value.
    out[key] = value;
  }
  return true;
}

// Reads one whole number from a line's pairs. A key that is absent but not required succeeds and
// leaves `out` alone, so the caller's initial value serves as the default.
bool toInt(const std::map<std::string, std::string>& kv, const char* key, int& out, bool required,
           std::string& error) {
  auto it = kv.find(key);
  if (it == kv.end()) {
    if (required) error = std::string("'") + key + "' missing";
    return !required;
  }
  char* end = nullptr;
  long v = std::strtol(it->second.c_str(), &end, 10);
  // An empty string needs its own test, as strtol gives 0 for it with `end` at the terminator.
  // Text such as "12px" leaves `end` on the 'p'. A number too large for long comes back as the
  // type's limit, which the range refuses, and whatever passes the range fits an int.
  if (it->second.empty() || *end || v < -100000 || v > 100000000) {
    error = std::string("'") + key + "' is '" + it->second + "', not a number";
    return false;
  }
  out = int(v);
  return true;
}

// Keeps the slash so that a file name can be appended directly: "fnt/a.fnt" gives "fnt/", and
// "a.fnt" gives "".
std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  decodeUtf8(s, out);
  return out;
}

void decodeUtf8(const std::string& s, std::vector<uint32_t>& out) {
  out.clear();
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    uint8_t c = uint8_t(s[i]);
    // The number of continuation bytes the lead byte announces. ASCII, stray continuation bytes
    // and 0xF8 upwards get 0.
    size_t extra = c >= 0xF8 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // Strips the length marker from the lead byte. For C3 A9, `extra` is 1 and the mask 0x3F,
    // leaving 3; the loop then makes 3 << 6 | 0x29 = 0xE9.
    uint32_t code = c & (0x7Fu >> extra);
    bool ok = extra > 0 && i + extra < s.size();
    for (size_t k = 1; ok && k <= extra; ++k) {
      uint8_t next = uint8_t(s[i + k]);
      ok = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3Fu);
    }
    if (ok) {
      out.push_back(code);
      i += extra + 1;
    } else {
      // ASCII comes this way too, since `ok` needs at least one continuation byte. After a broken
      // sequence only the lead byte is consumed, so the bytes behind it are decoded afresh.
      out.push_back(c);
      ++i;
    }
  }
}

BMFont* BMFont::parse(const std::string& text, const std::string& file, std::string& error) {
  return parse(text, file, folderOf(file), error);
}

// `file` locates the page images and names the font in errors, while `frameFolder` is the prefix
// for sheet frames. They differ under load(), which passes the resolved path for the first and the
// folder as asked for as the second.
BMFont* BMFont::parse(const std::string& text, const std::string& file,
                      const std::string& frameFolder, std::string& error) {
  RefPtr<BMFont> f(new BMFont());
  f->release();  // the RefPtr holds the only reference until the font is complete
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool sawCommon = false;
  int pageCount = 1;
  std::vector<std::string> pageFiles;
  auto fail = [&](const std::string& msg) -> BMFont* {
    error = file + ":" + std::to_string(lineNo) + ": " + msg;
    return nullptr;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    size_t tagEnd = line.find_first_of(" \t", start);
    std::string tag =
        line.substr(start, tagEnd == std::string::npos ? std::string::npos : tagEnd - start);
    std::map<std::string, std::string> kv;
    std::string why;
    // Pairs are split before the tag is looked at, so a malformed line fails the font even under a
    // tag that is otherwise skipped.
    if (!splitPairs(line, tagEnd == std::string::npos ? line.size() : tagEnd, kv, why))
      return fail(why);
    if (tag == "info" || tag == "chars" || tag == "kernings") continue;
    if (tag == "common") {
      if (!toInt(kv, "lineHeight", f->lineHeight_, true, why) ||
          !toInt(kv, "base", f->base_, false, why) || !toInt(kv, "pages", pageCount, false, why))
        return fail(why);
      if (f->lineHeight_ <= 0) return fail("'lineHeight' must be above 0");
      if (pageCount < 1 || pageCount > 16) return fail("'pages' must be 1 to 16");
      sawCommon = true;
    } else if (tag == "page") {
      int id = 0;
      if (!toInt(kv, "id", id, true, why)) return fail(why);
      if (!kv.count("file")) return fail("page without a 'file'");
      if (id < 0 || id >= 16) return fail("page id " + std::to_string(id) + " out of range");
      // Pages may come in any order; an id that is skipped leaves an empty name in the gap. The id
      // check above keeps this list to 16 entries.
      if (pageFiles.size() <= size_t(id)) pageFiles.resize(size_t(id) + 1);
      pageFiles[size_t(id)] = kv["file"];
    } else if (tag == "char") {
      int id = 0;
      Glyph g;
      for (auto [key, dst] : {std::pair{"x", &g.x},
                              {"y", &g.y},
                              {"width", &g.width},
                              {"height", &g.height},
                              {"xoffset", &g.xoffset},
                              {"yoffset", &g.yoffset},
                              {"xadvance", &g.xadvance}})
        if (!toInt(kv, key, *dst, true, why)) return fail(why);
      if (!toInt(kv, "id", id, true, why) || !toInt(kv, "page", g.page, false, why))
        return fail(why);
      if (id < 0) return fail("char id " + std::to_string(id) + " is negative");
      if (g.width < 0 || g.height < 0)
        return fail("char " + std::to_string(id) + ": negative size");
      f->glyphs_[uint32_t(id)] = g;
    } else if (tag == "kerning") {
      int a = 0, b = 0, amount = 0;
      if (!toInt(kv, "first", a, true, why) || !toInt(kv, "second", b, true, why) ||
          !toInt(kv, "amount", amount, true, why))
        return fail(why);
      f->kerning_[{uint32_t(a), uint32_t(b)}] = amount;
    } else {
      return fail("unknown line '" + tag + "'");
    }
  }
  if (!sawCommon) {
    error = file + ": no 'common' line (line height)";
    return nullptr;
  }
  if (pageFiles.empty() || pageFiles[0].empty()) {
    error = file + ": no page image";
    return nullptr;
  }
  // Runs once all lines are read, because a char line may come before its page line. It also
  // ensures that no glyph refers to a gap among the pages, whose texture stays null below.
  for (const auto& [code, g] : f->glyphs_)
    if (g.page < 0 || size_t(g.page) >= pageFiles.size() || pageFiles[size_t(g.page)].empty()) {
      error = file + ": char " + std::to_string(code) + " on a page that is not there";
      return nullptr;
    }
  // Each round appends exactly one entry, null for a gap, so that an index in `pages_` equals the
  // page id the glyphs carry.
  for (size_t page = 0; page < pageFiles.size(); ++page) {
    const std::string& p = pageFiles[page];
    if (!p.empty())
      if (SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameFolder + p);
          frame && f->takePageFrom(int(page), *frame)) {
        f->pages_.emplace_back(frame->getTexture());
        continue;
      }
    Texture* t = nullptr;
    if (!p.empty()) {
      // The image is looked for beside the font first; if it is not there, its bare name goes to
      // the texture cache.
      std::string beside = folderOf(file) + p;
      t = TextureCache::instance().addImage(
          FileUtils::instance().fullPathForFilename(beside).empty() ? p : beside);
      if (!t) {
        error = file + ": page image '" + p + "' cannot be read";
        return nullptr;
      }
    }
    f->pages_.emplace_back(t);
  }
  BMFont* out = f.get();
  // `f` drops its reference on return, so the font needs another one to outlive this function.
  out->retain();
  return autoreleased(out);
}

BMFont* BMFont::load(const std::string& path) {
  if (BMFont* const* known = byName().find(path)) return *known;  // held by cache()
  std::string full = FileUtils::instance().fullPathForFilename(path);
  auto& c = cache();
  // Two spellings that resolve to the same file meet here and share one font.
  auto it = c.find(full.empty() ? path : full);
  if (it != c.end()) {
    if (it->second) byName().keep(path, it->second.get());
    return it->second.get();  // a failed font stays null, reported once
  }
  std::string text, error;
  BMFont* f = nullptr;
  if (FileUtils::instance().readAsset(path, text, error, "font not found"))
    f = parse(text, full, folderOf(path), error);
  if (!f) log("%s", error.c_str());
  // A failure is stored as well, so the file is not read again until purgeCache().
  c[full.empty() ? path : full] = f;
  if (f) byName().keep(path, f);
  return f;
}

// Every check comes before the first glyph is moved, so after a false the glyphs still fit the
// separate page image that parse() then loads. With a 256 by 128 frame at (100, 40), a glyph at
// (10, 20) moves to (110, 60), while one at x 250 with width 10 reaches 260 and refuses the frame.
bool BMFont::takePageFrom(int page, const SpriteFrame& frame) {
  const Rect r = frame.getRect();
  if (frame.isRotated() || !frame.getTexture()) return false;
  for (const auto& [code, g] : glyphs_)
    if (g.page == page && (g.x < 0 || g.y < 0 || float(g.x + g.width) > r.size.width ||
                           float(g.y + g.height) > r.size.height))
      return false;
  const int dx = int(r.origin.x), dy = int(r.origin.y);
  // Glyph positions are whole pixels, so a frame starting at a fraction such as 100.5 cannot be
  // used.
  if (float(dx) != r.origin.x || float(dy) != r.origin.y) return false;
  for (auto& [code, g] : glyphs_)
    if (g.page == page) {
      g.x += dx;
      g.y += dy;
    }
  return true;
}

void BMFont::purgeCache() {
  // Goes first, since these pointers would dangle once cache() lets its fonts go.
  byName().clear();
  cache().clear();
}

// Null when the font lacks the character. The pointer leads into the font's own table, so it must
// not outlive the font.
const BMFont::Glyph* BMFont::glyph(uint32_t code) const {
  auto it = glyphs_.find(code);
  return it == glyphs_.end() ? nullptr : &it->second;
}

// The order of the pair matters: (a, b) and (b, a) are separate entries, and a pair not listed
// gives 0.
int BMFont::kerning(uint32_t a, uint32_t b) const {
  if (kerning_.empty()) return 0;
  auto it = kerning_.find({a, b});
  return it == kerning_.end() ? 0 : it->second;
}

void BMFont::keepPagesDecoded() const {
  for (const auto& p : pages_) TextureCache::keepDecoded(p.get());
}

// Null for an index out of range and also for a page id the font file skipped.
Texture* BMFont::page(int index) const {
  return index >= 0 && size_t(index) < pages_.size() ? pages_[size_t(index)].get() : nullptr;
}

}  // namespace ox
