// The settings store: defaults, durability across a killed process, and a corrupt file moved aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

using ox::Settings;
namespace fs = std::filesystem;

namespace {
std::string freshPath(const char* name) {
  fs::path dir = fs::temp_directory_path() / ("orch-settings-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path p = dir / name;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(name, 0) == 0) fs::remove(e.path());
  return p.string();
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
