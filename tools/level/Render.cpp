// The level kit's pictures: a level drawn headless by the game itself, and the contact sheet.
//
// Sections: a level in a folder of its own; drawing one level; the contact sheet.
#include "tools/level/Render.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <regex>
#include <vector>

#include "engine/app/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/SdlImage.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/board/GameScene.h"
#include "game/level/LevelChecker.h"
#include "game/shell/Flag.h"
#include "game/turn/PlayDriver.h"

namespace levelkit {

namespace fs = std::filesystem;

// --- a level in a folder of its own

namespace {

// The game opens levels by chapter and level from its search paths: the file is copied into a
// fresh folder as dataC/dataL.txt (C-L from its own name when it has one, else 2-1, an ordinary
// level with no lesson and no fixed colours), which goes when the object does.
class LevelFolder {
 public:
  explicit LevelFolder(const std::string& text, int chapter, int level)
      : chapter_(chapter), level_(level) {
    std::string pattern = (fs::temp_directory_path() / "orchardale-level-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return;
    dir_ = buf.data();
    fs::create_directories(fs::path(dir_) / ("data" + std::to_string(chapter)));
    std::ofstream(fs::path(dir_) / ("data" + std::to_string(chapter)) /
                  ("data" + std::to_string(level) + ".txt"))
        << text;
  }
  ~LevelFolder() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  LevelFolder(const LevelFolder&) = delete;
  LevelFolder& operator=(const LevelFolder&) = delete;

  bool ok() const { return !dir_.empty(); }
  const std::string& dir() const { return dir_; }
  int chapter() const { return chapter_; }
  int level() const { return level_; }

 private:
  std::string dir_;
  int chapter_, level_;
};

// The file's text when it is a valid level; else its problems go to err and the answer is 1 (2
// when it cannot be read).
int readValid(const std::string& file, std::string& text, int& chapter, int& level,
              std::ostream& err) {
  std::string why;
  if (!ox::readWholeFile(file, text, &why, LevelChecker::kMaxFileBytes)) {
    err << file << ": " << why << "\n";
    return 2;
  }
  if (!LevelChecker::levelFromPath(file, chapter, level)) chapter = 2, level = 1;
  const std::vector<LevelProblem> problems = LevelChecker::check(text, chapter, level);
  for (const LevelProblem& p : problems) err << LevelChecker::format(file, p) << "\n";
  return problems.empty() ? 0 : 1;
}

// The screen of one level as play begins, drawn by the game: RGBA rows from the top, and where
// the board's centre and cell side lie in pixels.
struct Screen {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  float centreX = 0, centreY = 0, cell = 0;  // pixels, y from the top
};

bool drawScreen(const LevelFolder& folder, int width, int height, const std::string& assetsDir,
                long seed, Screen& out, std::string& error) {
  static const bool installed = (ox::installSdlHeadlessDrawing(), true);
  (void)installed;
  // Without the goal dialog: the board as it stands when play begins.
  const auto o = PlayDriver::Options::forLevel(folder.chapter(), folder.level(), folder.dir(), seed)
                     .withAssets(assetsDir)
                     .drawn()
                     .withoutGoalDialog()
                     .onScreen(width, height);
  PlayDriver game(o);
  if (!game.started()) {
    error = game.error();
    return false;
  }
  game.headless().step(1);  // draws the frame in which play has begun
  auto* sw = dynamic_cast<ox::SoftwareRenderer*>(game.headless().view()->getRenderer());
  if (!sw) {
    error = "no drawing surface";
    return false;
  }
  out.width = sw->width();
  out.height = sw->height();
  out.rgba = sw->pixels();
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the screen is opaque
  const float scale = float(out.width) / Flag::WIN_W;
  out.centreX = Flag::WIN_W / 2 * scale;
  out.centreY = float(out.height) - game.scene()->getBoardHeightRatio() * Flag::WIN_H * scale;
  out.cell = Flag::Len * scale;
  return true;
}

}  // namespace

// --- drawing one level

int renderLevel(const RenderRequest& r, std::ostream& err) {
  std::string text;
  int chapter = 0, level = 0;
  if (int bad = readValid(r.file, text, chapter, level, err)) return bad;
  LevelFolder folder(text, chapter, level);
  if (!folder.ok()) {
    err << r.file << ": cannot make a folder to open it from\n";
    return 2;
  }
  Screen s;
  std::string error;
  if (!drawScreen(folder, r.width, r.height, r.assetsDir, r.seed, s, error)) {
    err << r.file << ": " << error << "\n";
    return 2;
  }
  if (!ox::writePng(r.out, s.rgba, s.width, s.height, error)) {
    err << r.out << ": " << error << "\n";
    return 2;
  }
  return 0;
}

// --- the contact sheet

namespace {

constexpr int kColumns = 8;
constexpr int kThumb = 160;  // side of a board's square in the sheet
constexpr int kLabel = 22;   // height of the number above it
constexpr int kGap = 10;
constexpr int kTitle = 44;
constexpr float kBoardCells = 9.4f;  // the square cut around the board: nine cells and the frame

// The board's square of a screen as a cairo surface of side kThumb.
cairo_surface_t* boardThumb(const Screen& s) {
  cairo_surface_t* full = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width, s.height);
  unsigned char* data = cairo_image_surface_get_data(full);
  const int stride = cairo_image_surface_get_stride(full);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const uint8_t* p = &s.rgba[size_t(4 * (y * s.width + x))];
      auto* q = reinterpret_cast<uint32_t*>(data + y * stride) + x;
      *q = 0xff000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
    }
  cairo_surface_mark_dirty(full);
  cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kThumb, kThumb);
  cairo_t* cr = cairo_create(thumb);
  const double side = kBoardCells * s.cell;
  const double k = kThumb / side;
  cairo_scale(cr, k, k);
  cairo_set_source_surface(cr, full, -(s.centreX - side / 2), -(s.centreY - side / 2));
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(full);
  return thumb;
}

void label(cairo_t* cr, double x, double y, const std::string& text, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

int renderSheet(const std::string& dir, const std::string& out, const std::string& assetsDir,
                std::ostream& err) {
  std::vector<std::pair<int, fs::path>> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    const std::string what = ox::notAFileReason(dir);
    err << dir << ": "
        << (!fs::exists(dir, ec) ? std::string("no such folder")
            : what.empty()       ? std::string("is a file, not a folder")
                                 : what.substr(0, what.find(", not a file")) + ", not a folder")
        << "\n";
    return 2;
  }
  const std::regex name("data([1-9][0-9]*)\\.txt");
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::smatch m;
    const std::string base = e.path().filename().string();
    if (std::regex_match(base, m, name)) files.push_back({std::stoi(m[1]), e.path()});
  }
  if (ec || files.empty()) {
    err << dir << ": no level files (dataL.txt)\n";
    return 2;
  }
  std::sort(files.begin(), files.end());
  int chapter = 0, unused = 0;
  LevelChecker::levelFromPath(files[0].second.string(), chapter, unused);

  const int rows = int(files.size() + kColumns - 1) / kColumns;
  const int width = kGap + kColumns * (kThumb + kGap);
  const int height = kTitle + rows * (kLabel + kThumb + kGap) + kGap;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.16, 0.18, 0.2);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  label(cr, kGap, 30,
        (chapter > 0 ? "Chapter " + std::to_string(chapter) : dir) + ": " +
            std::to_string(files.size()) + " levels",
        22, true);

  int bad = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const double x = kGap + double(i % kColumns) * (kThumb + kGap);
    const double y = kTitle + double(i / kColumns) * (kLabel + kThumb + kGap);
    const std::string number =
        (chapter > 0 ? std::to_string(chapter) + "-" : "") + std::to_string(files[i].first);
    cairo_set_source_rgb(cr, 1, 1, 1);
    label(cr, x + 2, y + 16, number, 15, true);
    std::string text, error;
    int c = 0, l = 0;
    Screen s;
    const bool valid = readValid(files[i].second.string(), text, c, l, err) == 0;
    bool drawn = false;
    if (valid) {
      LevelFolder folder(text, c, l);
      drawn = folder.ok() && drawScreen(folder, 480, 800, assetsDir, 0, s, error);
      if (!drawn) err << files[i].second.string() << ": " << error << "\n";
    }
    if (drawn) {
      cairo_surface_t* thumb = boardThumb(s);
      cairo_set_source_surface(cr, thumb, x, y + kLabel);
      cairo_paint(cr);
      cairo_surface_destroy(thumb);
    } else {
      ++bad;
      cairo_set_source_rgb(cr, 0.55, 0.15, 0.15);
      cairo_rectangle(cr, x, y + kLabel, kThumb, kThumb);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      label(cr, x + 10, y + kLabel + kThumb / 2, valid ? "cannot be drawn" : "not valid", 14,
            false);
    }
  }
  cairo_destroy(cr);
  const cairo_status_t st = cairo_surface_write_to_png(sheet, out.c_str());
  cairo_surface_destroy(sheet);
  // The numbers' font came through cairo's font cache and fontconfig: both are let go.
  cairo_debug_reset_static_data();
  FcFini();
  if (st != CAIRO_STATUS_SUCCESS) {
    err << out << ": " << cairo_status_to_string(st) << "\n";
    return 2;
  }
  return bad > 0 ? 1 : 0;
}

}  // namespace levelkit
