// The key-value settings store: integers and booleans with defaults, kept in SQLite in the data
// folder.
#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace ox {

class Settings {
 public:
  // The process-wide store, opened on first use at <data folder>/settings.sqlite.
  static Settings& instance();
  // Closes the shared store so that the next instance() opens `path` (tests, --data-dir).
  static void reopen(const std::string& path);

  explicit Settings(const std::string& path);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  void setIntegerForKey(const std::string& key, int value);
  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  void setBoolForKey(const std::string& key, bool value);
  bool hasKey(const std::string& key);

  const std::string& path() const { return path_; }
  // Where a corrupt store was moved on opening, or "".
  const std::string& movedAsidePath() const { return movedAside_; }

 private:
  bool open();
  void close();
  void moveAside(const char* why);
  bool lookup(const std::string& key, long long& value);
  void store(const std::string& key, long long value);

  std::string path_;
  std::string movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
};

}  // namespace ox
