// Textures made from pixels or as one colour.
#include "engine/media/Texture.h"

#include <algorithm>
#include <atomic>

namespace ox {

namespace {
// Builds textures from RGBA bytes and moves their pixels out of memory and back: releasePixels
// frees them and sets the released mark, restorePixels refills them and clears it. Both creators
// end in create, which draws the serial from this counter, so created textures count from 1.
std::atomic<uint64_t> g_nextSerial{1};
}

Texture* Texture::create(int width, int height, std::vector<uint8_t> pixels,
                         const std::string& path) {
  if (width < 0 || height < 0) width = height = 0;
  auto* t = new Texture();
  t->width_ = width;
  t->height_ = height;
  // A buffer of any other length is dropped and the texture knows its size only; 2 by 3 pixels
  // need exactly 24 bytes.
  if (pixels.size() == size_t(width) * size_t(height) * 4) t->pixels_ = std::move(pixels);
  t->path_ = path;
  t->serial_ = g_nextSerial++;
  return autoreleased(t);
}

Texture* Texture::createSolid(int width, int height, Color4B c) {
  std::vector<uint8_t> px(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r;
    px[i + 1] = c.g;
    px[i + 2] = c.b;
    px[i + 3] = c.a;
  }
  return create(width, height, std::move(px));
}

void Texture::releasePixels() {
  if (path_.empty()) return;
  // Swapping with an empty temporary gives the storage back; clear() would keep the capacity
  // allocated.
  std::vector<uint8_t>().swap(pixels_);
  released_ = true;
}

bool Texture::restorePixels(std::vector<uint8_t> pixels) {
  if (pixels.empty() || pixels.size() != size_t(width_) * size_t(height_) * 4) return false;
  pixels_ = std::move(pixels);
  released_ = false;
  return true;
}

Color4B Texture::pixelAt(int x, int y) const {
  if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace ox
