// Asset lookup along search paths, whole-file reads, and the writable data folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace ox {

// The most any file read whole may hold unless its reader says less: no asset comes near it, and
// an endless input (a device, a pipe) stops there instead of filling the memory.
constexpr size_t kMaxFileBytes = size_t(64) << 20;

class FileUtils {
 public:
  static FileUtils& instance();

  void setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
    ++searchGeneration_;
  }
  void addSearchPath(const std::string& path, bool front = false);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }
  // Changes whenever the search paths do: a cache of what a name found may keep its answers
  // while this stays the same.
  uint64_t searchGeneration() const { return searchGeneration_; }

  // Absolute path of an asset, or "" when no search path has it. Absolute names are kept as they
  // are; a search path may be relative to the working folder and hold symbolic links.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
  // The whole file as a string; empty when it is missing or larger than `maxBytes`.
  std::string getStringFromFile(const std::string& name, size_t maxBytes = kMaxFileBytes) const;
  // Why `name` finds no file, for people, to follow "NAME: ": "not found", or what stands at its
  // place along the search paths instead ("/a/b.png is a fifo (a named pipe), not a file").
  std::string whyNotFound(const std::string& name) const;
  // Finds and reads an asset whole. False with `error` "NAME: MISSING", "NAME: PATH is a ..." or
  // "PATH: REASON"
  // (a folder, a fifo, a device, larger than `maxBytes`).
  // `missing` is the words for a name nothing stands at.
  bool readAsset(const std::string& name, std::string& out, std::string& error,
                 const char* missing = "not found", size_t maxBytes = kMaxFileBytes) const;

  // Writable folder for settings, logs and the desktop host's files (created on demand).
  // Default: $XDG_DATA_HOME/orchardale, else ~/.local/share/orchardale.
  const std::string& writablePath();
  void setWritablePath(const std::string& path);

 private:
  std::vector<std::string> searchPaths_;
  uint64_t searchGeneration_ = 0;
  std::string writable_;
};

// Assets found along the search paths, remembered by the name they were asked for until the search
// paths change: a name asked for again is answered without a look at the file system. Each asset
// cache keeps one beside its own table (which is keyed by the file found).
template <class T>
class FoundByName {
 public:
  const T* find(const std::string& name) {
    refresh();
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : &it->second;
  }
  void keep(const std::string& name, T value) {
    refresh();
    map_[name] = std::move(value);
  }
  void clear() { map_.clear(); }

 private:
  void refresh() {
    const uint64_t g = FileUtils::instance().searchGeneration();
    if (g == generation_) return;
    map_.clear();
    generation_ = g;
  }
  std::unordered_map<std::string, T> map_;
  uint64_t generation_ = 0;
};

// Reads a regular file by its real path, at most `maxBytes`, never waiting on what it opens. False
// when it is not a readable regular file or is larger; then `error`, when given, says why for
// people, to follow "PATH: ": "is a folder, not a file", "is a fifo (a named pipe), not a file",
// "is a device, not a file", "cannot be read (REASON)", "is larger than N MB, too big to be read".
bool readWholeFile(const std::string& path, std::string& out, std::string* error = nullptr,
                   size_t maxBytes = kMaxFileBytes);
// Reads the first `bytes` bytes (or fewer, the whole of a shorter file) of a file readWholeFile
// would read. False, with `out` empty, for one it would not (no file, a folder, too big).
bool readFileStart(const std::string& path, std::string& out, size_t bytes);
// What stands at `path` when it is something other than a regular file ("is a folder, not a
// file", "is a fifo (a named pipe), not a file", "is a device, not a file"); "" for a regular file
// or nothing at all.
std::string notAFileReason(const std::string& path);
// fopen for writing or appending, refusing (null, errno EINVAL) a path that holds something other
// than a regular file: a fifo nobody reads would hold the program at the open for ever.
FILE* openFileToWrite(const std::string& path, const char* mode);
// Where an installed program keeps its read-only files: <prefix>/share/<app> beside the
// <prefix>/bin folder of the running program, or "" when there is none (a build tree).
std::string installedDataDir(const std::string& app);
// Creates a folder and its parents; false on failure.
bool makeDirectories(const std::string& path);

}  // namespace ox
