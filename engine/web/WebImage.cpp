// PNG and JPEG decoding into RGBA pixels with stb_image.
#include "engine/web/WebImage.h"

#include <cstring>

#include "engine/media/TextureCache.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace ox {

namespace {

// Turns the bytes of an image file into RGBA pixels for the texture cache, which gets this
// function as its decoder. The size check runs before stb_image, and the result is written only
// after a full decode, so a failed call leaves out untouched.
bool decode(const std::string& bytes, DecodedImage& out, std::string& error) {
  DecodedImage size;
  if (!readImageSize(bytes, size, error)) return false;  // only PNG and JPEG, checked cheaply
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA whatever the file holds, so a 2 by 3 image gives 24 bytes.
  stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                      static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!px) {
    error = std::string("cannot decode: ") + stbi_failure_reason();
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
  stbi_image_free(px);
  return true;
}

}  // namespace

void installWebImageDecoder() {
  TextureCache::setDecoder(decode);
}

}  // namespace ox
