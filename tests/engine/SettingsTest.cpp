// The settings store: defaults, durability across a killed process (once, and a thousand times in
// the middle of saving), a corrupt file moved aside, stores that are busy or cannot be written
// left alone and said so once, and transactions kept whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sqlite3.h>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

using ox::Settings;
namespace fs = std::filesystem;

namespace {
std::string freshPath(const char* name, const fs::path& root = fs::temp_directory_path()) {
  fs::path dir = root / ("orch-settings-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path p = dir / name;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(name, 0) == 0) fs::remove(e.path());
  return p.string();
}

// A folder in memory where there is one: a killed process loses nothing the kernel already holds,
// so kills there are as real as on disk, without waiting for the disk at every save.
fs::path memoryFolder() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}
}  // namespace

TEST(Settings, DefaultsThenStoredValues) {
  Settings s(freshPath("a.sqlite"));
  EXPECT_EQ(s.getIntegerForKey("coins", 150), 150);
  EXPECT_TRUE(s.getBoolForKey("datasound", true));
  EXPECT_FALSE(s.hasKey("coins"));
  s.setIntegerForKey("coins", -7);
  s.setBoolForKey("datasound", false);
  EXPECT_EQ(s.getIntegerForKey("coins", 150), -7);
  EXPECT_FALSE(s.getBoolForKey("datasound", true));
  // Keys are data, never SQL.
  s.setIntegerForKey("x'); DROP TABLE settings; --", 3);
  EXPECT_EQ(s.getIntegerForKey("x'); DROP TABLE settings; --", 0), 3);
  EXPECT_EQ(s.getIntegerForKey("coins", 0), -7);
}

TEST(Settings, ValueSurvivesAProcessKilledRightAfterTheSet) {
  std::string path = freshPath("kill.sqlite");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Settings s(path);
    s.setIntegerForKey("level_1_5", 3);
    s.setBoolForKey("datamusic", false);
    raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  Settings s(path);
  EXPECT_EQ(s.getIntegerForKey("level_1_5", 0), 3);
  EXPECT_FALSE(s.getBoolForKey("datamusic", true));
}

// A thousand processes killed in the middle of saving: each one tells over a pipe when it starts
// and when it has finished a save of two keys, and is killed right after one of those moments. The
// store is never moved aside, and it holds a value between the last save finished and the last
// one started, each key saved in a transaction of its own: the copy, saved second, is never ahead
// of the first key and never behind the last save seen finished, though kills in a row can each
// leave it one more save behind.
TEST(Settings, AThousandKillsInTheMiddleOfSavingLoseNothing) {
  const std::string path = freshPath("kills.sqlite", memoryFolder());
  int done = 0;      // the last value a killed process finished saving, or the store held after it
  int finished = 0;  // the last value a process was seen to finish saving, both keys
  for (int round = 0; round < 1000; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Settings s(path);
      for (int v = s.getIntegerForKey("coins", 0) + 1;; ++v) {
        const int started = v, finished = -v;
        if (write(fds[1], &started, sizeof started) != sizeof started) _exit(1);
        s.setIntegerForKey("coins", v);
        s.setIntegerForKey("coins_copy", v);
        if (write(fds[1], &finished, sizeof finished) != sizeof finished) _exit(1);
      }
    }
    close(fds[1]);
    int started = done, event = 0;
    for (int seen = 0; seen <= round % 7 && read(fds[0], &event, sizeof event) == sizeof event;
         ++seen) {
      if (event > 0) started = event;
      if (event < 0) done = finished = -event;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while (read(fds[0], &event, sizeof event) == sizeof event) {  // what it said before it died
      if (event > 0) started = event;
      if (event < 0) done = finished = -event;
    }
    close(fds[0]);
    Settings s(path);
    ASSERT_TRUE(s.movedAsidePath().empty()) << "round " << round;
    const int coins = s.getIntegerForKey("coins", 0), copy = s.getIntegerForKey("coins_copy", 0);
    ASSERT_GE(coins, done) << "round " << round << ": a finished save was lost";
    ASSERT_LE(coins, started) << "round " << round;
    ASSERT_LE(copy, coins) << "round " << round;
    ASSERT_GE(copy, finished) << "round " << round << ": a finished save of the copy was lost";
    done = coins;
  }
  const fs::path folder = fs::path(freshPath("kills.sqlite", memoryFolder())).parent_path();
  std::error_code ec;
  fs::remove(folder, ec);  // only when nothing else is in it
}

TEST(Settings, CorruptStoreIsMovedAsideAndAFreshOneUsed) {
  std::string path = freshPath("bad.sqlite");
  {
    std::ofstream out(path, std::ios::binary);
    out << "this is not a database, just some bytes of a broken file";
  }
  ox::setLogToStderr(false);
  ox::clearLogCapture();
  Settings s(path);
  ox::setLogToStderr(true);
  EXPECT_FALSE(s.movedAsidePath().empty());
  EXPECT_TRUE(fs::exists(s.movedAsidePath()));
  EXPECT_NE(ox::logCapture().find("moved it to"), std::string::npos);
  EXPECT_EQ(s.getIntegerForKey("coins", 42), 42);
  s.setIntegerForKey("coins", 5);
  EXPECT_EQ(s.getIntegerForKey("coins", 42), 5);
}

namespace {

// Another program's connection to a store.
class OtherProgram {
 public:
  explicit OtherProgram(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~OtherProgram() { sqlite3_close(db_); }
  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

// Quiet logs, a short wait for locks and a listener that counts; all put back afterwards.
class StoreTrouble : public ::testing::Test {
 protected:
  void SetUp() override {
    ox::setLogToStderr(false);
    ox::clearLogCapture();
    Settings::setBusyWaitMs(50);
    Settings::setNotKeptListener([this](const std::string& m) { told.push_back(m); });
  }
  void TearDown() override {
    Settings::setNotKeptListener(nullptr);
    Settings::setBusyWaitMs(Settings::kBusyWaitMs);
    ox::setLogToStderr(true);
  }
  // Lines of the log that say the store stopped keeping values.
  static int notKeptLines() {
    int n = 0;
    const std::string& log = ox::logCapture();
    for (size_t at = log.find("progress will not be kept"); at != std::string::npos;
         at = log.find("progress will not be kept", at + 1))
      ++n;
    return n;
  }
  // Many writes, as play makes them; each is kept for the session.
  static void writeMany(Settings& s) {
    for (int i = 0; i < 200; ++i) s.setIntegerForKey("usr_coins", 100 + i);
    EXPECT_EQ(s.getIntegerForKey("usr_coins", 0), 299);
  }
  // Copies of the store moved aside in its folder.
  static int movedAside(const std::string& path) {
    const std::string prefix = fs::path(path).filename().string() + ".corrupt";
    int n = 0;
    for (auto& e : fs::directory_iterator(fs::path(path).parent_path()))
      if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
  }
  std::vector<std::string> told;
};

}  // namespace

TEST_F(StoreTrouble, AStoreHeldByAnotherProgramIsWaitedForThenLeftAlone) {
  std::string path = freshPath("held.sqlite");
  { Settings(path).setIntegerForKey("usr_coins", 5); }
  {
    OtherProgram other(path);
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE; INSERT OR REPLACE INTO settings VALUES('x', 1)"),
              SQLITE_OK);
    ASSERT_TRUE(fs::exists(path + "-journal"));
    Settings s(path);
    EXPECT_FALSE(s.kept());
    EXPECT_EQ(s.notKeptReason(), "is in use by another program");
    EXPECT_TRUE(s.movedAsidePath().empty());
    writeMany(s);
    EXPECT_TRUE(fs::exists(path + "-journal")) << "the other program's journal is its own";
    EXPECT_EQ(movedAside(path), 0);
    EXPECT_EQ(other.exec("COMMIT"), SQLITE_OK);
  }
  EXPECT_EQ(notKeptLines(), 1) << ox::logCapture();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Progress will not be saved: the settings file is in use by another program");
  Settings after(path);
  EXPECT_TRUE(after.kept());
  EXPECT_EQ(after.getIntegerForKey("usr_coins", 0), 5);
  EXPECT_EQ(after.getIntegerForKey("x", 0), 1);
}

TEST_F(StoreTrouble, AStoreTakenDuringPlayStopsBeingWrittenOnce) {
  std::string path = freshPath("taken.sqlite");
  Settings s(path);
  s.setIntegerForKey("usr_coins", 5);
  OtherProgram other(path);
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
  writeMany(s);
  EXPECT_EQ(s.notKeptReason(), "is in use by another program");
  EXPECT_EQ(notKeptLines(), 1);
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(other.exec("COMMIT"), SQLITE_OK);
  EXPECT_EQ(Settings(path).getIntegerForKey("usr_coins", 0), 5);
}

TEST_F(StoreTrouble, StoresThatCannotBeWrittenAreReadAndSaidSoOnce) {
  const fs::path dir = fs::path(freshPath("x")).parent_path();
  const std::string readOnly = freshPath("readonly.sqlite");
  { Settings(readOnly).setIntegerForKey("usr_coins", 5); }
  // A write version the library does not know makes it open the file for reading only.
  auto setWriteVersion = [&](char v) {
    std::fstream f(readOnly, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(18);
    f.put(v);
  };
  setWriteVersion(3);
  const std::string file = (dir / "a-file").string();
  std::ofstream(file) << "not a folder";
  struct Case {
    std::string path;
    int coins;  // what the store gives before any write
    std::string reason;
  } cases[] = {
      {readOnly, 5, "cannot be written"},
      {file + "/settings.sqlite", 0, "cannot be made: the folder " + file + " cannot be created"},
      {"/proc/orchardale-test/settings.sqlite", 0,
       "cannot be made: the folder /proc/orchardale-test cannot be created"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ox::clearLogCapture();
    told.clear();
    Settings s(c.path);
    EXPECT_EQ(s.getIntegerForKey("usr_coins", 0), c.coins);
    writeMany(s);
    EXPECT_EQ(s.notKeptReason(), c.reason);
    EXPECT_EQ(notKeptLines(), 1) << ox::logCapture();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(s.movedAsidePath().empty());
  }
  setWriteVersion(1);
  EXPECT_EQ(Settings(readOnly).getIntegerForKey("usr_coins", 0), 5) << "the file is untouched";
  EXPECT_EQ(movedAside(readOnly), 0);
}

TEST_F(StoreTrouble, AFileWithoutWriteAccessIsReadNotMoved) {
  std::string path = freshPath("noaccess.sqlite");
  { Settings(path).setIntegerForKey("usr_coins", 5); }
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (access(path.c_str(), W_OK) == 0) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    GTEST_SKIP() << "this user may write any file";
  }
  Settings s(path);
  EXPECT_EQ(s.getIntegerForKey("usr_coins", 0), 5);
  writeMany(s);
  EXPECT_FALSE(s.kept());
  EXPECT_EQ(notKeptLines(), 1);
  EXPECT_TRUE(s.movedAsidePath().empty());
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

// A transaction is all on disk or none of it: one the store cannot take (another program holds
// it) lives on for the session, with nothing of it in the file; while one is open, no other
// program can write in between its values.
TEST_F(StoreTrouble, ATransactionIsKeptWholeOrLivesOnForTheSession) {
  for (const bool heldBefore : {true, false}) {
    SCOPED_TRACE(heldBefore ? "held by another program" : "another program tries meanwhile");
    told.clear();
    const std::string path = freshPath("transaction.sqlite");
    { Settings(path).setIntegerForKey("usr_coins", 5); }
    Settings s(path);
    OtherProgram other(path);
    if (heldBefore) {
      ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    }
    {
      Settings::Transaction t(s);
      s.setIntegerForKey("usr_coins", 7);
      {
        Settings::Transaction inner(s);  // joins the outer one
        s.setIntegerForKey("usr_magic1", 9);
      }
      if (!heldBefore) {
        EXPECT_NE(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
      }
    }
    EXPECT_EQ(s.getIntegerForKey("usr_coins", 0), 7);
    EXPECT_EQ(s.getIntegerForKey("usr_magic1", 0), 9);
    other.exec("COMMIT");
    Settings after(path);
    EXPECT_EQ(s.kept(), !heldBefore);
    EXPECT_EQ(told.size(), heldBefore ? 1u : 0u);
    EXPECT_EQ(after.getIntegerForKey("usr_coins", 0), heldBefore ? 5 : 7);
    EXPECT_EQ(after.getIntegerForKey("usr_magic1", 2), heldBefore ? 2 : 9);
  }
}
