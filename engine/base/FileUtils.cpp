// Asset search and data folder.
#include "engine/base/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string FileUtils::whyNotFound(const std::string& name) const {
  if (name.empty()) return "not found (no name given)";
  std::vector<std::string> candidates;
  if (name[0] == '/')
    candidates.push_back(name);
  else
    for (const auto& dir : searchPaths_) candidates.push_back((fs::path(dir) / name).string());
  for (const std::string& c : candidates) {
    std::string why = notAFileReason(c);
    if (!why.empty()) return c + " " + why;
  }
  return "not found";
}

bool FileUtils::readAsset(const std::string& name, std::string& out, std::string& error,
                          const char* missing, size_t maxBytes) const {
  out.clear();
  const std::string full = fullPathForFilename(name);
  if (full.empty()) {
    const std::string why = whyNotFound(name);
    error = name + ": " + (why == "not found" ? std::string(missing) : why);
    return false;
  }
  std::string why;
  if (readWholeFile(full, out, &why, maxBytes)) return true;
  error = full + ": " + why;
  return false;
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

namespace {
// What stands at a path that is not a regular file, as "is a ..., not a file"; "" for a file.
std::string kindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
  if (S_ISFIFO(st.st_mode)) return "is a fifo (a named pipe), not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
  if (S_ISSOCK(st.st_mode)) return "is a socket, not a file";
  return "is not a regular file";
}

// Opens a regular file of at most `maxBytes` for reading without ever waiting: a fifo or a device
// is refused by its kind before it is opened, and again after (in case it was swapped in between).
int openRegular(const std::string& path, size_t maxBytes, std::string& why) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return -1;
  }
  if (!(why = kindOf(st)).empty()) return -1;
  if (uintmax_t(st.st_size) > maxBytes) {
    why = "is larger than " + sizeText(maxBytes) + ", too big to be read";
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !(why = kindOf(st)).empty()) {
    if (why.empty()) why = std::string("cannot be read (") + std::strerror(errno) + ")";
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads from `fd` until its end or `limit` bytes; false on a read error or past the limit.
bool readUpTo(int fd, std::string& out, size_t limit, bool& tooBig) {
  constexpr size_t kPiece = size_t(64) << 10;
  std::unique_ptr<char[]> buf(new char[kPiece]);  // not cleared: only what is read is used
  tooBig = false;
  for (;;) {
    const ssize_t n = ::read(fd, buf.get(), kPiece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    // A file that grows while it is read (or lies about its size) still stops at the limit.
    if (out.size() + size_t(n) > limit) {
      tooBig = true;
      return false;
    }
    out.append(buf.get(), size_t(n));
  }
}
}  // namespace

std::string notAFileReason(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return "";
  return kindOf(st);
}

FILE* openFileToWrite(const std::string& path, const char* mode) {
  if (!notAFileReason(path).empty()) {
    errno = EINVAL;
    return nullptr;
  }
  return std::fopen(path.c_str(), mode);
}

bool readWholeFile(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    out.clear();
    return false;
  };
  std::string why;
  const int fd = openRegular(path, maxBytes, why);
  if (fd < 0) return fail(why);
  out.clear();
  bool tooBig = false;
  const bool ok = readUpTo(fd, out, maxBytes, tooBig);
  const int readErrno = errno;
  ::close(fd);
  if (tooBig) return fail("is larger than " + sizeText(maxBytes) + ", too big to be read");
  if (!ok) return fail(std::string("cannot be read (") + std::strerror(readErrno) + ")");
  return true;
}

bool readFileStart(const std::string& path, std::string& out, size_t bytes) {
  out.clear();
  std::string why;
  const int fd = openRegular(path, kMaxFileBytes, why);
  if (fd < 0) return false;
  out.resize(bytes);
  size_t have = 0;
  while (have < bytes) {
    const ssize_t n = ::read(fd, out.data() + have, bytes - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) have = 0, out.clear();
      ::close(fd);
      out.resize(have);
      return n == 0;
    }
    have += size_t(n);
  }
  ::close(fd);
  return true;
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
