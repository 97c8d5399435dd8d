// Asset search and data folder.
#include "engine/base/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace ox {

FileUtils& FileUtils::instance() {
  static FileUtils f;
  return f;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  if (front)
    searchPaths_.insert(searchPaths_.begin(), path);
  else
    searchPaths_.push_back(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  std::error_code ec;
  if (name[0] == '/') return fs::is_regular_file(name, ec) ? name : std::string();
  for (const auto& dir : searchPaths_) {
    fs::path p = fs::path(dir) / name;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
  std::string out;
  std::string full = fullPathForFilename(name);
  if (!full.empty()) readWholeFile(full, out);
  return out;
}

const std::string& FileUtils::writablePath() {
  if (writable_.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg)
      writable_ = std::string(xdg) + "/orchardale";
    else if (home && *home)
      writable_ = std::string(home) + "/.local/share/orchardale";
    else
      writable_ = "orchardale-data";
    makeDirectories(writable_);
  }
  return writable_;
}

void FileUtils::setWritablePath(const std::string& path) {
  writable_ = path;
  makeDirectories(writable_);
}

bool readWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool makeDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

std::string installedDataDir(const std::string& app) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "";
  fs::path share = exe.parent_path().parent_path() / "share" / app;
  if (exe.parent_path().filename() != "bin" || !fs::is_directory(share, ec)) return "";
  return share.string();
}

}  // namespace ox
