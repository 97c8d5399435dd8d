// The key-value settings store: integers and booleans with defaults, kept in SQLite in the data
// folder.
//
// A store another program holds is waited for, then left alone; a store that cannot be written
// (read-only, a data folder that is a file or cannot be made) is read as far as it can be. In
// both cases the values set from then on live only as long as the process, the store says so once
// in the log and once to its listener (the desktop shows a notice), and nothing on disk is moved
// or deleted. Only a readable file that fails its integrity check is corrupt: it is moved aside
// and a fresh store begins.
#pragma once

#include <functional>
#include <map>
#include <set>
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
  // Told once per store, with a sentence for the player, when its values stop being kept.
  using NotKeptListener = std::function<void(const std::string& message)>;
  static void setNotKeptListener(NotKeptListener listener);

  // How long an operation waits for another program to let go of the store (tests shorten it).
  static constexpr int kBusyWaitMs = 2000;
  static void setBusyWaitMs(int ms);
  static int busyWaitMs();

  explicit Settings(const std::string& path);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Saves every value set while it lives in one transaction: a process killed on the way leaves
  // all of them or none. Transactions inside one join the outermost.
  class Transaction {
   public:
    explicit Transaction(Settings& s = Settings::instance()) : s_(s) { s_.begin(); }
    ~Transaction() { s_.commit(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    Settings& s_;
  };

  // Values are checked as they are read, the same on every back end: one that is not a whole
  // number (text a person or another program left), or one outside [lowest, highest], reads as
  // the default, and the log says so once a key.
  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  int getIntegerForKey(const std::string& key, int defaultValue, int lowest, int highest);
  void setIntegerForKey(const std::string& key, int value);
  // Only 0 and 1 are a switch's values.
  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  void setBoolForKey(const std::string& key, bool value);
  bool hasKey(const std::string& key);

  const std::string& path() const { return path_; }
  // Where a corrupt store was moved on opening, or "".
  const std::string& movedAsidePath() const { return movedAside_; }
  // Whether values set are still written to the file.
  bool kept() const { return notKept_.empty(); }
  // Why they are not ("... is in use by another program"), or "".
  const std::string& notKeptReason() const { return notKept_; }

 private:
  bool open();
  void close();
  void moveAside(const char* why);
  void stopKeeping(const std::string& why);
  enum class Found { No, Yes, NotANumber };
  Found lookup(const std::string& key, long long& value);
  // The log line of a value read as its default, once a key.
  void readAsDefault(const std::string& key, const std::string& why, long long defaultValue);
  void store(const std::string& key, long long value);
  void begin();
  void commit();
  // A transaction that cannot be finished: its values live on for the session only.
  void abandonTransaction(const std::string& why);

  std::string path_;
  std::string movedAside_;
  std::string notKept_;
  std::map<std::string, long long> unsaved_;  // values set since the store stopped being kept
  std::map<std::string, long long> pending_;  // values set in the open transaction
  std::set<std::string> readAsDefault_;       // keys whose value was logged as unusable
  int depth_ = 0;                             // transactions open, one inside another
  bool inTransaction_ = false;                // the database holds an open transaction
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
};

}  // namespace ox
