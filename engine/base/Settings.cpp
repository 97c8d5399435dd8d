// SQLite-backed settings: one table of keys and integer values, every write committed and synced.
// A store that is busy or cannot be written is never moved aside; only a corrupt one is.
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
// A store reads this wait once, while opening, so a change reaches only stores opened afterwards.
int& busyWait() {
  static int ms = Settings::kBusyWaitMs;
  return ms;
}
Settings::NotKeptListener& notKeptListener() {
  static Settings::NotKeptListener l;
  return l;
}

// Another connection holds a lock the wait did not outlast.
bool isBusy(int rc) {
  // Extended result codes keep the primary code in their low byte: 517 (SQLITE_BUSY_SNAPSHOT) &
  // 0xff gives 5, SQLITE_BUSY.
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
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
  // Destroying the store closes its database, so references taken earlier from instance() dangle
  // after this. An empty path brings back the default location.
  shared().reset();
  sharedPath() = path;
}

void Settings::setBusyWaitMs(int ms) {
  busyWait() = ms;
}
int Settings::busyWaitMs() {
  return busyWait();
}

// Opening can already report a failure, so the listener must be set before the first instance() to
// hear of it; it is not called later for a store that has already stopped.
void Settings::setNotKeptListener(NotKeptListener listener) {
  notKeptListener() = std::move(listener);
}

Settings::Settings(const std::string& path) : path_(path) {
  open();
}

Settings::~Settings() {
  close();
}

bool Settings::open() {
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  if (!parent.empty() && !makeDirectories(parent.string())) {
    stopKeeping("cannot be made: the folder " + parent.string() + " cannot be created");
    return false;
  }
  // A fifo would hold the game for ever on its first read, a folder or a device is no store:
  // left alone, and nothing is kept.
  if (const std::string what = notAFileReason(path_); !what.empty()) {
    stopKeeping(what);
    return false;
  }
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    close();
    // A file that can be read but not written still gives what it holds.
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      close();
      stopKeeping("cannot be opened (" + why + ")");
      return false;
    }
    stopKeeping("cannot be written");
  }
  sqlite3_busy_timeout(db_, busyWait());
  // A store that is not a database, or a damaged one, fails here; a busy one waits first.
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  const unsigned char* answer = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
  const bool healthy = answer && std::string(reinterpret_cast<const char*>(answer)) == "ok";
  sqlite3_finalize(check);
  if (isBusy(rc)) {
    close();
    stopKeeping("is in use by another program");
    return false;
  }
  const bool corrupt = (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT ||
                       (rc == SQLITE_ROW && !healthy);
  if (corrupt) {
    close();
    moveAside("is corrupt");
    if (movedAside_.empty()) {
      stopKeeping("is corrupt and cannot be moved aside");
      return false;
    }
    return open();
  }
  if (rc != SQLITE_ROW) {
    std::string why = sqlite3_errmsg(db_);
    close();
    stopKeeping("cannot be read (" + why + ")");
    return false;
  }
  if (kept() && sqlite3_db_readonly(db_, "main") == 1) stopKeeping("cannot be written");
  if (kept()) {
    rc = sqlite3_exec(
        db_,
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
        nullptr, nullptr, nullptr);
    if (isBusy(rc))
      stopKeeping("is in use by another program");
    else if (rc != SQLITE_OK)
      stopKeeping(std::string("cannot be written (") + sqlite3_errmsg(db_) + ")");
  }
  if (kept() && sqlite3_prepare_v2(db_,
                                   "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                   -1, &put_, nullptr) != SQLITE_OK)
    stopKeeping(std::string("cannot be written (") + sqlite3_errmsg(db_) + ")");
  // A store without the table yet (read-only, never written) reads as empty.
  sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &get_, nullptr);
  return true;
}

void Settings::begin() {
  if (depth_++ > 0 || !kept() || !db_ || !put_) return;
  const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    inTransaction_ = true;
    return;
  }
  if (isBusy(rc))
    stopKeeping("is in use by another program");
  else
    stopKeeping(std::string("cannot be written (") + sqlite3_errmsg(db_) + ")");
}

void Settings::commit() {
  if (depth_ == 0 || --depth_ > 0 || !inTransaction_) return;
  const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    inTransaction_ = false;
    pending_.clear();
    return;
  }
  abandonTransaction(isBusy(rc) ? "is in use by another program"
                                : std::string("cannot be written (") + sqlite3_errmsg(db_) + ")");
}

void Settings::abandonTransaction(const std::string& why) {
  if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  inTransaction_ = false;
  for (const auto& [key, value] : pending_) unsaved_[key] = value;
  pending_.clear();
  stopKeeping(why);
}

void Settings::close() {
  if (inTransaction_ && db_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  inTransaction_ = false;
  pending_.clear();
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
  // Takes the first free number, so earlier corrupt copies survive: with .corrupt-1 present, the
  // name ends in .corrupt-2.
  for (int n = 1;; ++n) {
    target = path_ + ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(target, ec)) break;
  }
  std::filesystem::rename(path_, target, ec);
  if (ec) return;
  // SQLite finds these files by the database's name; an old journal left here could be applied to
  // the fresh store.
  for (const char* suffix : {"-journal", "-wal", "-shm"})
    std::filesystem::remove(path_ + suffix, ec);
  movedAside_ = target;
  log("settings: %s %s; moved it to %s and started a fresh store", path_.c_str(), why,
      target.c_str());
}

// The first reason stands and later calls do nothing. It is recorded before the listener runs, so
// kept() is already false there.
void Settings::stopKeeping(const std::string& why) {
  if (!notKept_.empty()) return;
  notKept_ = why;
  log("settings: %s %s; progress will not be kept", path_.c_str(), why.c_str());
  if (notKeptListener()) notKeptListener()("Progress will not be saved: the settings file " + why);
}

Settings::Found Settings::lookup(const std::string& key, long long& value) {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) {
    value = it->second;
    return Found::Yes;
  }
  if (!get_) return Found::No;
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(get_);
  Found found = Found::No;
  // The table keeps whole numbers, but a file another program wrote may hold text ("", "abc"),
  // a fraction or a blob: none of them is read as a number.
  if (rc == SQLITE_ROW) {
    found = sqlite3_column_type(get_, 0) == SQLITE_INTEGER ? Found::Yes : Found::NotANumber;
    if (found == Found::Yes) value = sqlite3_column_int64(get_, 0);
  }
  sqlite3_reset(get_);
  if (isBusy(rc)) {
    // Another program took the store while we play: no more waiting on it.
    stopKeeping("is in use by another program");
    close();
  }
  return found;
}

void Settings::store(const std::string& key, long long value) {
  if (!kept() || !put_) {
    unsaved_[key] = value;
    return;
  }
  sqlite3_reset(put_);
  sqlite3_bind_text(put_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(put_, 2, value);
  int rc = sqlite3_step(put_);
  sqlite3_reset(put_);
  if (rc == SQLITE_DONE) {
    if (inTransaction_) pending_[key] = value;
    return;
  }
  unsaved_[key] = value;
  const std::string why = isBusy(rc) ? "is in use by another program"
                          : (rc & 0xff) == SQLITE_READONLY
                              ? "cannot be written"
                              : std::string("cannot be written (") + sqlite3_errmsg(db_) + ")";
  if (inTransaction_)
    abandonTransaction(why);  // the values set before it in the transaction are not on disk
  else
    stopKeeping(why);
}

}  // namespace ox
