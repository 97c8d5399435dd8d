// A texture: an image's RGBA pixels (or only its size), its file and whether it is drawn smoothed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace ox {

class Texture : public Ref {
 public:
  // Pixels are RGBA, 8 bits each, not premultiplied, rows from the top; `pixels` may be empty,
  // which makes a texture that knows its size only (the drawing back ends show it white).
  static Texture* create(int width, int height, std::vector<uint8_t> pixels = {},
                         const std::string& path = "");
  // A texture of one colour (tests and blank stand-ins).
  static Texture* createSolid(int width, int height, Color4B color);

  int width() const { return width_; }
  int height() const { return height_; }
  Size getContentSize() const { return Size(float(width_), float(height_)); }
  bool hasPixels() const { return !pixels_.empty(); }
  // A window back end lets go of a file texture's decoded pixels once it holds the image on the
  // graphics side, or while no scene draws it; the texture still draws as its image, and the
  // pixels are read from its file again (TextureCache::reloadPixels) when needed once more.
  // Textures made in code keep their pixels.
  void releasePixels();
  // The pixels are not in memory but can be read from the file (let go, or not read yet).
  bool pixelsReleased() const { return released_; }
  // Kept decoded (and on the graphics side) once read, whatever the scenes draw: see
  // TextureCache::keepDecoded.
  bool keptDecoded() const { return kept_; }
  void setKeptDecoded() { kept_ = true; }
  // The file can no longer be read: from now on the texture knows its size only.
  void keepSizeOnly() { released_ = false; }
  // Puts decoded pixels back (they must match the size); false when they do not.
  bool restorePixels(std::vector<uint8_t> pixels);
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // The pixel at (x, y) from the top-left corner; transparent outside or without pixels.
  Color4B pixelAt(int x, int y) const;
  // The file this texture was read from ("" when made in code).
  const std::string& path() const { return path_; }

  // Smoothing on (linear filtering, the default) or off (nearest pixel: crisp tiles and frames).
  void setSmooth(bool on) { smooth_ = on; }
  bool isSmooth() const { return smooth_; }

  // A number no other texture of this run has; back ends key their copies by it.
  uint64_t serial() const { return serial_; }

 private:
  Texture() = default;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  std::string path_;
  bool smooth_ = true;
  bool released_ = false;
  bool kept_ = false;
  uint64_t serial_ = 0;
};

}  // namespace ox
