// Texture cache and the size-only PNG/JPEG reader.
#include "engine/media/TextureCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace ox {

namespace {

// Turns image files into cached textures, with headers parsed here when only a size is needed.
// addImage resolves a name to a full path, answers from the map when it can, and otherwise reads a
// size or runs the installed decoder. Textures entered by size alone get their pixels later
// through reloadPixels, and releasePixels drops them again. The decoder is one static shared by
// the process, so a back end has to install it before images are added for them to be decoded on
// loading.
ImageDecoder& decoder() {
  static ImageDecoder d;
  return d;
}

// Each byte goes through uint8_t first, since a signed char of 0x80 or more would spread its sign
// over the higher bits. Bytes 00 00 01 00 give 256.
uint32_t be32(const std::string& b, size_t i) {
  return uint32_t(uint8_t(b[i])) << 24 | uint32_t(uint8_t(b[i + 1])) << 16 |
         uint32_t(uint8_t(b[i + 2])) << 8 | uint32_t(uint8_t(b[i + 3]));
}
unsigned be16(const std::string& b, size_t i) {
  return unsigned(uint8_t(b[i])) << 8 | unsigned(uint8_t(b[i + 1]));
}

bool pngSize(const std::string& b, DecodedImage& out, std::string& error) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height.
  if (b.size() < 24 || b.compare(12, 4, "IHDR") != 0) {
    error = "truncated PNG header";
    return false;
  }
  // Eight signature bytes, four of length and four of chunk type put the width at 16 and the
  // height at 20, hence the 24 bytes asked for above.
  out.width = int(be32(b, 16));
  out.height = int(be32(b, 20));
  return true;
}

// Walks the marker segments from just past the two-byte start marker until a frame header gives
// the size; no picture data is decoded.
bool jpegSize(const std::string& b, DecodedImage& out, std::string& error) {
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (uint8_t(b[i]) != 0xFF) {
      error = "broken JPEG marker";
      return false;
    }
    uint8_t marker = uint8_t(b[i + 1]);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // These markers stand alone with no length field, so reading one would take the next marker's
    // bytes for a length.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    unsigned len = be16(b, i + 2);
    // C4, C8 and CC lie in the frame header range but are not frame headers, so they are skipped
    // by length like other segments.
    bool sof =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      // After marker and length comes one precision byte, then height before width, two bytes
      // each: nine bytes from i.
      if (i + 9 > b.size()) break;
      out.height = int(be16(b, i + 5));
      out.width = int(be16(b, i + 7));
      return true;
    }
    if (len < 2) break;
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 leads
    // to 20.
    i += 2 + len;
  }
  error = "JPEG without a frame header";
  return false;
}

}  // namespace

bool readImageSize(const std::string& b, DecodedImage& out, std::string& error) {
  out = {};
  bool ok;
  if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    ok = pngSize(b, out, error);
  } else if (b.size() >= 3 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8) {
    ok = jpegSize(b, out, error);
  } else {
    error = "not a PNG or JPEG image";
    return false;
  }
  if (!ok) return false;
  // Multiplied as long long, as two large sides would overflow an int. 16384 x 1024 just fits the
  // pixel limit; 16384 x 1025 is refused although both sides are allowed.
  if (out.width > kMaxImageSide || out.height > kMaxImageSide ||
      (long long)out.width * out.height > kMaxImagePixels) {
    error = "the image declares " + std::to_string(out.width) + " x " + std::to_string(out.height) +
            " pixels, more than the " + std::to_string(kMaxImagePixels) +
            " (4096 x 4096) an image may have";
    out = {};
    return false;
  }
  return true;
}

TextureCache& TextureCache::instance() {
  static TextureCache c;
  return c;
}

void TextureCache::setDecoder(ImageDecoder d) {
  decoder() = std::move(d);
}

Texture* TextureCache::addImage(const std::string& path) {
  if (path.empty()) return nullptr;
  std::string full = FileUtils::instance().fullPathForFilename(path);
  if (full.empty()) {
    const std::string why = FileUtils::instance().whyNotFound(path);
    log("%s: %s", path.c_str(), why == "not found" ? "image not found" : why.c_str());
    return nullptr;
  }
  auto it = textures_.find(full);
  if (it != textures_.end()) return it->second.get();
  DecodedImage img;
  std::string error;
  const bool sizeOnly = !decoder() || decodeOnFirstUse_;
  // The size is in the first bytes of an image: the rest is read when the pixels are wanted.
  constexpr size_t kHead = size_t(64) << 10;
  std::string bytes;
  bool ok = sizeOnly && readFileStart(full, bytes, kHead) && readImageSize(bytes, img, error);
  // The head may end before a JPEG's frame header when long metadata comes first, so a failed size
  // read is tried again on the whole file.
  if (!ok) {
    std::string why;
    if (!readWholeFile(full, bytes, &why)) {
      log("%s: %s", full.c_str(), why.c_str());
      return nullptr;
    }
    ok = sizeOnly ? readImageSize(bytes, img, error) : decoder()(bytes, img, error);
  }
  // readImageSize bounds sizes only from above, so zero and negative ones are turned away here.
  if (!ok || img.width <= 0 || img.height <= 0 || img.width > kMaxImageSide ||
      img.height > kMaxImageSide) {
    log("%s: %s", full.c_str(), ok ? "image size out of range" : error.c_str());
    return nullptr;
  }
  Texture* t = Texture::create(img.width, img.height, std::move(img.rgba), full);
  if (decoder() && decodeOnFirstUse_) t->releasePixels();  // read when first drawn
  textures_[full] = t;
  return t;
}

bool TextureCache::reloadPixels(Texture* t) {
  if (!t || t->hasPixels()) return t != nullptr;
  std::string bytes, why;
  if (t->path().empty() || !readWholeFile(t->path(), bytes, &why)) {
    log("%s: cannot read the image again%s",
        t->path().empty() ? "(made in code)" : t->path().c_str(),
        why.empty() ? "" : (": " + why).c_str());
    // Clears the released mark, so the texture no longer reports pixels that could be read again.
    t->keepSizeOnly();
    return false;
  }
  DecodedImage img;
  std::string error;
  if (!decoder() || !decoder()(bytes, img, error)) {
    log("%s: %s", t->path().c_str(), decoder() ? error.c_str() : "no image decoder");
    t->keepSizeOnly();
    return false;
  }
  if (img.width != t->width() || img.height != t->height() ||
      !t->restorePixels(std::move(img.rgba))) {
    log("%s: the image changed size while in use", t->path().c_str());
    t->keepSizeOnly();
    return false;
  }
  return true;
}

bool TextureCache::keepDecoded(Texture* t) {
  if (!t) return false;
  t->setKeptDecoded();
  return t->hasPixels() || !t->pixelsReleased() || reloadPixels(t);
}

size_t TextureCache::releasePixels(const std::function<bool(const Texture&)>& keep) {
  size_t bytes = 0;
  for (auto& [key, t] : textures_) {
    // `keep` comes last and is asked only about file textures that hold pixels and are not marked
    // kept.
    if (!t->hasPixels() || t->path().empty() || t->keptDecoded() || keep(*t)) continue;
    bytes += t->pixels().size();
    t->releasePixels();
  }
  return bytes;
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
  if (texture) textures_[key] = texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  if (it == textures_.end()) {
    std::string full = FileUtils::instance().fullPathForFilename(key);
    it = textures_.find(full);
  }
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
  // Goes through the whole map, since one texture may be stored under several keys.
  for (auto it = textures_.begin(); it != textures_.end();)
    it = it->second.get() == texture ? textures_.erase(it) : std::next(it);
}

void TextureCache::removeAllTextures() {
  textures_.clear();
}

}  // namespace ox
