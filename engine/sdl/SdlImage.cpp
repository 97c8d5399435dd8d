// SDL2_image decoding into RGBA pixels, and PNG output.
#include "engine/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/media/TextureCache.h"

namespace ox {

namespace {

// Decodes PNG and JPEG bytes into tightly packed RGBA rows for the texture cache, and writes such
// rows back out as PNG. Decoding reads the size first, lets SDL2_image load a surface and converts
// it straight into the output; when that is not possible it goes through a second surface. Both
// directions report failure as false with a text in `error`, and free their surfaces on the way
// out.
bool decode(const std::string& bytes, DecodedImage& out, std::string& error) {
  static const bool started = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
  (void)started;
  DecodedImage size;
  if (!readImageSize(bytes, size, error)) return false;  // only PNG and JPEG, checked cheaply
  // The stream only points into `bytes`. The 1 given to IMG_Load_RW closes it, even when loading
  // fails.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) {
    error = std::string("cannot decode: ") + IMG_GetError();
    return false;
  }
  out.width = loaded->w;
  out.height = loaded->h;
  out.rgba.resize(size_t(loaded->w) * size_t(loaded->h) * 4);
  // Straight into the pixels kept (no third copy of a big sheet); palette and colour-key images
  // go through a converted surface.
  SDL_LockSurface(loaded);
  const bool direct =
      !SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded) &&
      SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                        SDL_PIXELFORMAT_RGBA32, out.rgba.data(), loaded->w * 4) == 0;
  SDL_UnlockSurface(loaded);
  if (direct) {
    SDL_FreeSurface(loaded);
    return true;
  }
  // The conversion turns a colour key or palette entry into real alpha, which a plain pixel copy
  // would lose.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    out = {};
    error = std::string("cannot convert: ") + SDL_GetError();
    return false;
  }
  SDL_LockSurface(rgba);
  // Row by row, because SDL may pad a surface's rows: `pitch` can exceed width * 4, while the
  // output has no gaps.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&out.rgba[size_t(y) * size_t(rgba->w) * 4],
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace

void installSdlImageDecoder() {
  TextureCache::setDecoder(decode);
}

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string& error) {
  // SDL is never told the buffer's length, so it is checked here: a 3 × 2 picture needs at least
  // 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    error = "no picture to write";
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace ox
