// Asset search and data folder.
#include "engine/base/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace ox {

// Finds assets along ordered search paths, reads files up to a size limit, and chooses and creates
// the writable folder. getStringFromFile resolves a name through the search paths and hands the
// result to readWholeFile, turning any failure into an empty string. The free functions take real
// paths and ignore the search paths. File system queries report through an error_code, so a failed
// lookup becomes an ordinary result.
FileUtils& FileUtils::instance() {
  static FileUtils f;
  return f;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  if (front)
    searchPaths_.insert(searchPaths_.begin(), path);
  else
    searchPaths_.push_back(path);
  // A new folder can shadow a file found earlier, so the count must change for FoundByName to drop
  // its remembered answers.
  ++searchGeneration_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  std::error_code ec;
  if (name[0] == '/') return fs::is_regular_file(name, ec) ? name : std::string();
  // The first folder that has the file wins, which is how a path added at the front overrides the
  // rest.
  for (const auto& dir : searchPaths_) {
    fs::path p = fs::path(dir) / name;
    // Absolute, so that a file named beside it (a sheet's page image) is found from there too,
    // whatever folder the program runs in.
    if (fs::is_regular_file(p, ec)) return fs::absolute(p, ec).lexically_normal().string();
  }
  return {};
}

std::string FileUtils::getStringFromFile(const std::string& name, size_t maxBytes) const {
  std::string out;
  std::string full = fullPathForFilename(name);
  if (!full.empty()) readWholeFile(full, out, nullptr, maxBytes);
  return out;
}

const std::string& FileUtils::writablePath() {
  // The default is worked out on the first call only; a path set before that skips the environment
  // altogether.
  if (writable_.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as unset.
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

namespace {
std::string sizeText(size_t bytes) {
  // A unit is used only when it divides evenly: 2048 gives "2 KB", but 1536 stays "1536 bytes".
  if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
    return std::to_string(bytes >> 20) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}
}  // namespace

bool readWholeFile(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    out.clear();
    return false;
  };
  std::error_code ec;
  // On Linux a folder can open as a stream and fail only when read, so it is caught first.
  if (fs::is_directory(path, ec)) return fail("is a folder, not a file");
  // Cleared so that a failed open does not report an older error.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return fail(std::string("cannot be read (") + std::strerror(errno ? errno : ENOENT) + ")");
  // In pieces, so that a device or a pipe without an end stops at the limit.
  out.clear();
  constexpr size_t kPiece = size_t(64) << 10;
  std::unique_ptr<char[]> buf(new char[kPiece]);  // not cleared: only what is read is used
  while (in) {
    in.read(buf.get(), std::streamsize(kPiece));
    // The last read usually falls short and puts the stream in a failed state, yet its bytes
    // count: 100 KB arrives as 64 and then 36.
    size_t n = size_t(in.gcount());
    // Checked before appending, so out never exceeds the limit; a file of exactly maxBytes passes.
    if (out.size() + n > maxBytes)
      return fail("is larger than " + sizeText(maxBytes) + ", too big to be read");
    out.append(buf.get(), n);
  }
  if (in.bad()) return fail("cannot be read (input error)");
  return true;
}

bool readFileStart(const std::string& path, std::string& out, size_t bytes) {
  out.clear();
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::is_regular_file(status)) return false;
  const auto size = fs::file_size(path, ec);
  if (ec || size > kMaxFileBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.resize(size_t(std::min<std::uintmax_t>(size, bytes)));
  in.read(out.data(), std::streamsize(out.size()));
  // Trims the string to what was really read, in case the file shrank after its size was taken.
  out.resize(size_t(in.gcount()));
  return !in.bad();
}

bool makeDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so the answer comes from
  // looking for the folder itself.
  return fs::is_directory(path, ec);
}

std::string installedDataDir(const std::string& app) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "";
  // A program at /opt/x/bin/game asking for "game" gets /opt/x/share/game, provided its own folder
  // is named bin.
  fs::path share = exe.parent_path().parent_path() / "share" / app;
  if (exe.parent_path().filename() != "bin" || !fs::is_directory(share, ec)) return "";
  return share.string();
}

}  // namespace ox
