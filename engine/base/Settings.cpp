// SQLite-backed settings: one table of keys and integer values, every write committed and synced.
#include "engine/base/Settings.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace ox {

namespace {
std::unique_ptr<Settings>& shared() {
  static std::unique_ptr<Settings> s;
  return s;
}
std::string& sharedPath() {
  static std::string p;
  return p;
}
}  // namespace

Settings& Settings::instance() {
  auto& s = shared();
  if (!s) {
    std::string p = sharedPath();
    if (p.empty()) p = FileUtils::instance().writablePath() + "/settings.sqlite";
    s = std::make_unique<Settings>(p);
  }
  return *s;
}

void Settings::reopen(const std::string& path) {
  shared().reset();
  sharedPath() = path;
}

Settings::Settings(const std::string& path) : path_(path) {
  if (!open()) {
    moveAside("cannot be opened");
    if (!open()) log("settings: cannot create %s; settings will not be kept", path_.c_str());
  }
}

Settings::~Settings() {
  close();
}

bool Settings::open() {
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  if (!parent.empty()) makeDirectories(parent.string());
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // A store that is not a database, or a damaged one, fails here.
  sqlite3_stmt* check = nullptr;
  bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!ok) {
    close();
    moveAside("is corrupt");
    return open();
  }
  ok = sqlite3_exec(
           db_,
           "PRAGMA synchronous=FULL;"
           "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
           nullptr, nullptr, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &get_, nullptr) ==
           SQLITE_OK &&
       sqlite3_prepare_v2(db_,
                          "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          -1, &put_, nullptr) == SQLITE_OK;
  if (!ok) close();
  return ok;
}

void Settings::close() {
  if (get_) sqlite3_finalize(get_);
  if (put_) sqlite3_finalize(put_);
  get_ = put_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void Settings::moveAside(const char* why) {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::string target;
  for (int n = 1;; ++n) {
    target = path_ + ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(target, ec)) break;
  }
  std::filesystem::rename(path_, target, ec);
  for (const char* suffix : {"-journal", "-wal", "-shm"})
    std::filesystem::remove(path_ + suffix, ec);
  movedAside_ = target;
  log("settings: %s %s; moved it to %s and started a fresh store", path_.c_str(), why,
      target.c_str());
}

bool Settings::lookup(const std::string& key, long long& value) {
  if (!get_) return false;
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  bool found = sqlite3_step(get_) == SQLITE_ROW;
  if (found) value = sqlite3_column_int64(get_, 0);
  sqlite3_reset(get_);
  return found;
}

void Settings::store(const std::string& key, long long value) {
  if (!put_) return;
  sqlite3_reset(put_);
  sqlite3_bind_text(put_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(put_, 2, value);
  if (sqlite3_step(put_) != SQLITE_DONE)
    log("settings: cannot store %s in %s: %s", key.c_str(), path_.c_str(), sqlite3_errmsg(db_));
  sqlite3_reset(put_);
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) {
  long long v;
  return lookup(key, v) ? static_cast<int>(v) : defaultValue;
}

void Settings::setIntegerForKey(const std::string& key, int value) {
  store(key, value);
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) {
  long long v;
  return lookup(key, v) ? v != 0 : defaultValue;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
  store(key, value ? 1 : 0);
}

bool Settings::hasKey(const std::string& key) {
  long long v;
  return lookup(key, v);
}

}  // namespace ox
