// Bitmap-font labels: a text drawn with a `.fnt` font's glyphs, lines split at '\n', aligned
// left, centre or right within the widest line.
#pragma once

#include <string>
#include <vector>

#include "engine/media/BMFont.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace ox {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

class Label : public Node {
 public:
  // A label in a bitmap font. A font that cannot be read is logged once ("FILE: what is wrong")
  // and gives an empty label, so callers can carry on.
  static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                 TextHAlignment alignment = TextHAlignment::LEFT);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setBMFontFilePath(const std::string& fntFile);
  const std::string& getBMFontFilePath() const { return fontFile_; }
  BMFont* getFont() const { return font_.get(); }
  void setAlignment(TextHAlignment a);
  void setHorizontalAlignment(TextHAlignment a) { setAlignment(a); }
  TextHAlignment getHorizontalAlignment() const { return align_; }
  void setBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode getBlendMode() const { return blend_; }
  // Glyphs drawn (characters the font has, spaces included when it has them).
  size_t getStringLength() const { return glyphs_.size(); }

  void draw(Renderer& r, const Affine& world) override;

 protected:
  Label() = default;
  void layout();

  struct Placed {
    Rect box;  // node space
    Rect tex;  // page pixels
    int page;
  };
  std::string text_, fontFile_;
  RefPtr<BMFont> font_;
  TextHAlignment align_ = TextHAlignment::LEFT;
  BlendMode blend_ = BlendMode::Normal;
  std::vector<Placed> glyphs_;
  std::vector<Vertex> scratch_;
};

}  // namespace ox
