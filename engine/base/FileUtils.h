// Asset lookup along search paths, whole-file reads, and the writable data folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ox {

// The most any file read whole may hold unless its reader says less: no asset comes near it, and
// an endless input (a device, a pipe) stops there instead of filling the memory.
constexpr size_t kMaxFileBytes = size_t(64) << 20;

class FileUtils {
 public:
  static FileUtils& instance();

  void setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }
  void addSearchPath(const std::string& path, bool front = false);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // Absolute path of an asset, or "" when no search path has it. Absolute names are kept as they
  // are; a search path may be relative to the working folder and hold symbolic links.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
  // The whole file as a string; empty when it is missing or larger than `maxBytes`.
  std::string getStringFromFile(const std::string& name, size_t maxBytes = kMaxFileBytes) const;

  // Writable folder for settings, logs and the desktop host's files (created on demand).
  // Default: $XDG_DATA_HOME/orchardale, else ~/.local/share/orchardale.
  const std::string& writablePath();
  void setWritablePath(const std::string& path);

 private:
  std::vector<std::string> searchPaths_;
  std::string writable_;
};

// Reads a file by its real path, at most `maxBytes`. False when it is not a readable file or is
// larger; then `error`, when given, says why for people, to follow "PATH: ": "is a folder, not a
// file", "cannot be read (REASON)", "is larger than N MB, too big to be read".
bool readWholeFile(const std::string& path, std::string& out, std::string* error = nullptr,
                   size_t maxBytes = kMaxFileBytes);
// Where an installed program keeps its read-only files: <prefix>/share/<app> beside the
// <prefix>/bin folder of the running program, or "" when there is none (a build tree).
std::string installedDataDir(const std::string& app);
// Creates a folder and its parents; false on failure.
bool makeDirectories(const std::string& path);

}  // namespace ox
