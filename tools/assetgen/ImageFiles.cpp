// Writing generated files: folders, text and byte files, PNG (cairo) and JPEG (libjpeg).
#include "ImageFiles.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include <jpeglib.h>

namespace assetgen {

// A bare file name has no parent and needs no folder. Folders that already exist count as success,
// because only ec is tested.
bool makeParentDirs(const std::string& path) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return true;
  std::filesystem::create_directories(parent, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: %s: cannot create folder: %s\n", parent.c_str(),
                 ec.message().c_str());
    return false;
  }
  return true;
}

bool writeBytes(const std::string& path, const std::string& bytes) {
  if (!makeParentDirs(path)) return false;
  // Binary mode stops the platform from changing line ends, which matters as the data may not be
  // text.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "assetgen: %s: cannot write\n", path.c_str());
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing can fail when buffered data is flushed, so its result counts too. It stands left of &&
  // so that the file is closed even after a short write.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) std::fprintf(stderr, "assetgen: %s: write failed\n", path.c_str());
  return ok;
}

bool writePng(const Image& img, const std::string& path) {
  if (!makeParentDirs(path)) return false;
  cairo_surface_flush(img.surface());
  cairo_status_t st = cairo_surface_write_to_png(img.surface(), path.c_str());
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "assetgen: %s: %s\n", path.c_str(), cairo_status_to_string(st));
    return false;
  }
  return true;
}

bool writeJpeg(const Image& img, const std::string& path, int quality) {
  if (!makeParentDirs(path)) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "assetgen: %s: cannot write\n", path.c_str());
    return false;
  }
  // Finishes pending drawing before the pixels are read directly.
  cairo_surface_flush(img.surface());
  const unsigned char* data = cairo_image_surface_get_data(img.surface());
  int stride = cairo_image_surface_get_stride(img.surface());
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error handler must be set before jpeg_create_compress, which already uses it.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = img.width();
  cinfo.image_height = img.height();
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs in_color_space to be set already, and resets the quality tables, so jpeg_set_quality has
  // to follow.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(img.width() * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    // stride counts bytes, so the row offset is added before the cast to 32-bit pixels.
    const auto* src = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
    for (int x = 0; x < img.width(); ++x) {
      uint32_t v = src[x];  // premultiplied ARGB over black is the colour itself
      // Half-transparent white is stored as 0x80808080 and comes out as grey 128, 128, 128.
      row[x * 3 + 0] = (v >> 16) & 255;
      row[x * 3 + 1] = (v >> 8) & 255;
      row[x * 3 + 2] = v & 255;
    }
    JSAMPROW rp = row.data();
    // Advances next_scanline, which is what ends the loop.
    jpeg_write_scanlines(&cinfo, &rp, 1);
  }
  // Writes the remaining data to f, so it must come before fclose.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}

}  // namespace assetgen
