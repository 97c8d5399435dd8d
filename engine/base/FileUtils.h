// Asset lookup along search paths, whole-file reads, and the writable data folder.
#pragma once

#include <string>
#include <vector>

namespace ox {

class FileUtils {
 public:
  static FileUtils& instance();

  void setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }
  void addSearchPath(const std::string& path, bool front = false);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // Full path of an asset, or "" when no search path has it. Absolute paths are kept as they are.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
  // The whole file as a string; empty when it is missing.
  std::string getStringFromFile(const std::string& name) const;

  // Writable folder for settings, logs and the desktop host's files (created on demand).
  // Default: $XDG_DATA_HOME/orchardale, else ~/.local/share/orchardale.
  const std::string& writablePath();
  void setWritablePath(const std::string& path);

 private:
  std::vector<std::string> searchPaths_;
  std::string writable_;
};

// Reads a file by its real path; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& out);
// Where an installed program keeps its read-only files: <prefix>/share/<app> beside the
// <prefix>/bin folder of the running program, or "" when there is none (a build tree).
std::string installedDataDir(const std::string& app);
// Creates a folder and its parents; false on failure.
bool makeDirectories(const std::string& path);

}  // namespace ox
