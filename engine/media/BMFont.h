// Bitmap fonts: the text variant of the BMFont `.fnt` format with its page images.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/Texture.h"

namespace ox {

class BMFont : public Ref {
 public:
  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the page, pixels from its top-left corner
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
  };

  // The font of a `.fnt` file (along the search paths), read once and kept; null with a log line
  // "FILE:LINE: what is wrong" when it is missing or malformed. A page image that a loaded sheet
  // holds as a frame (named as the page file beside the font as asked for: "fnt/fnt_mt.png" for
  // "fnt/fnt_mt.fnt") is drawn from the sheet's page, in one batch with the sheet's pictures.
  static BMFont* load(const std::string& path);
  // Parses a font's text; pages are read relative to `file`'s folder (or taken from loaded sheets'
  // frames named by that folder). Null with `error` set.
  static BMFont* parse(const std::string& text, const std::string& file, std::string& error);
  static void purgeCache();

  int lineHeight() const { return lineHeight_; }
  int base() const { return base_; }
  const Glyph* glyph(uint32_t code) const;
  int kerning(uint32_t first, uint32_t second) const;
  Texture* page(int index) const;
  // Decodes the pages now and keeps them decoded (TextureCache::keepDecoded).
  void keepPagesDecoded() const;
  size_t glyphCount() const { return glyphs_.size(); }

 private:
  BMFont() = default;
  static BMFont* parse(const std::string& text, const std::string& file,
                       const std::string& frameFolder, std::string& error);
  // Moves the glyphs of a page onto a sheet frame holding that page; false (nothing moved) when
  // the frame is turned or a glyph would reach outside it.
  bool takePageFrom(int page, const SpriteFrame& frame);
  int lineHeight_ = 0, base_ = 0;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::map<std::pair<uint32_t, uint32_t>, int> kerning_;
  std::vector<RefPtr<Texture>> pages_;
};

// Decodes UTF-8 into code points; bytes that are not UTF-8 count as themselves.
std::vector<uint32_t> decodeUtf8(const std::string& s);
// The same into `out` (cleared first), keeping its room.
void decodeUtf8(const std::string& s, std::vector<uint32_t>& out);

}  // namespace ox
