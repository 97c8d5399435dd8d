// The texture cache: PNG and JPEG images read once by path, decoded by the installed decoder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/Texture.h"

namespace ox {

struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // empty: the size is known, the pixels are not
};

// Turns a file's bytes into an image; false with a short reason ("not a PNG or JPEG image").
using ImageDecoder =
    std::function<bool(const std::string& bytes, DecodedImage& out, std::string& error)>;

// The most pixels an image may declare to be decoded (64 MB of RGBA); the game's largest sheet has
// under a quarter of it. Each side is also at most kMaxImageSide.
constexpr long long kMaxImagePixels = 4096LL * 4096;
constexpr int kMaxImageSide = 16384;

// Reads the size of a PNG or JPEG image without decoding it (the decoder used when no back end
// installed one: headless runs without SDL still get the right content sizes). False, with the
// reason, for an image larger than the limits above: the decoders ask this first.
bool readImageSize(const std::string& bytes, DecodedImage& out, std::string& error);

class TextureCache {
 public:
  static TextureCache& instance();
  // Installs a decoder; null puts the size-only reader back.
  static void setDecoder(ImageDecoder decoder);

  // The texture of an image file (found along the search paths), read on first use; null with a
  // log line "FILE: what is wrong" when it is missing or cannot be decoded.
  Texture* addImage(const std::string& path);
  // Adds a texture made in code under a key.
  void addTexture(const std::string& key, Texture* texture);
  Texture* getTextureForKey(const std::string& key) const;
  // Decodes a texture's file again after its pixels were released; false with a log line when
  // the file is gone or no longer decodes to the same size (the texture then keeps its size only
  // and is not read again).
  static bool reloadPixels(Texture* texture);

  // A window's back ends decode a file's pixels when a frame first draws it: an image file added
  // from now on is read for its size only (see reloadPixels).
  void setDecodeOnFirstUse(bool on) { decodeOnFirstUse_ = on; }
  // Decodes a texture now and keeps it decoded from then on: a page that must be there the moment
  // it is first drawn (the score fonts at a level's first crush). False when it cannot be read.
  static bool keepDecoded(Texture* texture);
  // Lets go of the decoded pixels of every file texture (not kept decoded) `keep` says no to (they
  // are read from the file again when drawn); the bytes let go.
  size_t releasePixels(const std::function<bool(const Texture&)>& keep);
  void removeTexture(Texture* texture);
  void removeAllTextures();
  size_t size() const { return textures_.size(); }

 private:
  std::map<std::string, RefPtr<Texture>> textures_;  // by full path (or the given key)
  bool decodeOnFirstUse_ = false;
};

}  // namespace ox
