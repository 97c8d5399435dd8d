// Runs every asset family into the output folder; writes the pictures and packs the six sheets
// (with the font pages that are frames of them).
#include "Generator.h"

#include "Catalog.h"
#include "ImageFiles.h"
#include "Output.h"
#include "SheetPacker.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>

namespace assetgen {

// Takes the writer's result in ok, so it runs only after the file is on disk. A failed write is
// neither listed nor counted. If only the size query fails, the file is still listed but adds
// nothing to the total.
bool Output::record(const std::string& rel, bool ok) {
  if (!ok) return false;
  written_.push_back(rel);
  std::error_code ec;
  auto size = std::filesystem::file_size(path(rel), ec);
  if (!ec) total_ += static_cast<long long>(size);
  return true;
}

bool Output::bytes(const std::string& rel, const std::string& data) {
  return record(rel, writeBytes(path(rel), data));
}

bool Output::png(const std::string& rel, const Image& img) {
  return record(rel, writePng(img, path(rel)));
}

bool Output::jpeg(const std::string& rel, const Image& img, int quality) {
  return record(rel, writeJpeg(img, path(rel), quality));
}

// Paints each catalogue picture once and uses that same image for its own file and for its sheet.
// The sheets start from extra, so the font pages come ahead of the pictures in each frame list.
bool writeSheetsAndImages(Output& out, const SheetFrames& extra) {
  Catalog cat = fullCatalog();
  SheetFrames sheets = extra;
  bool ok = true;
  for (const ImageAsset& a : cat.images()) {
    Image img = a.paint();
    // The length test keeps size() - 4 from wrapping round on short names.
    bool isJpeg = a.name.size() > 4 && a.name.substr(a.name.size() - 4) == ".jpg";
    // The write stands left of && so that it still runs after an earlier failure; one bad picture
    // does not stop the rest.
    ok = (isJpeg ? out.jpeg(a.name, img, 86) : out.png(a.name, img)) && ok;
    if (a.sheet != Sheet::None) sheets[a.sheet].push_back({a.name, img, 0, 0});
  }
  for (Sheet s : kAllSheets) {
    PackedPage page;
    std::string error;
    if (!packSheet(sheets[s], 2048, page, error)) {
      std::fprintf(stderr, "assetgen: %s: %s\n", sheetPlistName(s).c_str(), error.c_str());
      ok = false;
      // A sheet that fails to pack gets neither a page nor a plist, and the next sheet is still
      // tried.
      continue;
    }
    std::string pageName = sheetPageName(s);
    std::string texture = std::filesystem::path(pageName).filename().string();
    ok = out.png(pageName, page.page) && ok;
    ok = out.bytes(sheetPlistName(s), sheetPlist(page, texture)) && ok;
  }
  return ok;
}

// Returns early, with report untouched, when the folder cannot be made. Otherwise report is filled
// even if some files failed.
bool generateAll(const std::string& outDir, GenReport& report) {
  auto t0 = std::chrono::steady_clock::now();
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec || !std::filesystem::is_directory(outDir)) {
    std::fprintf(stderr, "assetgen: %s: cannot create the output folder%s%s\n", outDir.c_str(),
                 ec ? ": " : "", ec ? ec.message().c_str() : "");
    return false;
  }
  Output out(outDir);
  bool ok = true;
  SheetFrames fontPages;
  // Fonts go first because writeFonts gets fontPages to fill and the sheet step takes them as
  // frames.
  ok = writeFonts(out, fontPages) && ok;
  ok = writeSheetsAndImages(out, fontPages) && ok;
  ok = writeParticles(out) && ok;
  ok = writeTimelines(out) && ok;
  ok = writeSkeleton(out) && ok;
  ok = writeSounds(out) && ok;
  ok = writeMusic(out) && ok;
  report.files = int(out.written().size());
  report.bytes = out.totalBytes();
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return ok;
}

}  // namespace assetgen
