// Whole-file reads: regular files only (never a wait on a fifo), a size limit that endless inputs
// cannot pass, and reasons worded for people; reads of a file's first bytes; assets that are not
// files named for what they are.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/base/FileUtils.h"

namespace fs = std::filesystem;

TEST(ReadWholeFile, ReadsUpToItsLimitAndSaysWhyNot) {
  fs::path dir = fs::temp_directory_path() / ("orch-read-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string small = (dir / "small.txt").string();
  std::ofstream(small) << "0123456789";
  const std::string big = (dir / "big.bin").string();
  std::ofstream(big).close();
  fs::resize_file(big, ox::kMaxFileBytes + 1);  // sparse: no time or disk to make
  struct Case {
    std::string path;
    size_t limit;
    bool ok;
    const char* why;  // start of the reason when it fails
  } cases[] = {
      {small, ox::kMaxFileBytes, true, ""},
      {small, 10, true, ""},  // exactly the limit
      {small, 9, false, "is larger than 9 bytes"},
      {big, ox::kMaxFileBytes, false, "is larger than 64 MB, too big to be read"},
      {big, size_t(1) << 20, false, "is larger than 1 MB, too big to be read"},
      // Refused by what they are, before a byte is read (fifos: below).
      {"/dev/zero", ox::kMaxFileBytes, false, "is a device, not a file"},
      {dir.string(), ox::kMaxFileBytes, false, "is a folder, not a file"},
      {(dir / "missing.txt").string(), ox::kMaxFileBytes, false,
       "cannot be read (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
    std::string out = "old", error;
    EXPECT_EQ(ox::readWholeFile(c.path, out, &error, c.limit), c.ok);
    if (c.ok) {
      EXPECT_EQ(out, "0123456789");
    } else {
      EXPECT_TRUE(out.empty());
      EXPECT_EQ(error.rfind(c.why, 0), 0u) << error;
    }
  }
  fs::remove_all(dir);
}

TEST(ReadFileStart, ReadsTheFirstBytesOfWhatAWholeReadWouldRead) {
  fs::path dir = fs::temp_directory_path() / ("orch-start-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string small = (dir / "small.txt").string();
  std::ofstream(small) << "0123456789";
  struct Case {
    std::string path;
    size_t bytes;
    bool ok;
    const char* text;
  } cases[] = {
      {small, 4, true, "0123"},          {small, 10, true, "0123456789"},
      {small, 1000, true, "0123456789"},  // a shorter file: all of it
      {"/dev/zero", 4, false, ""},        // not a file with an end
      {dir.string(), 4, false, ""},      {(dir / "missing.txt").string(), 4, false, ""},
  };
  // The byte count is a maximum, not a demand: asking for 1000 bytes of a ten-byte file succeeds
  // with ten. /dev/zero is refused even for 4 bytes, as a whole read of it would fail too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " first " + std::to_string(c.bytes));
    std::string out = "old";
    EXPECT_EQ(ox::readFileStart(c.path, out, c.bytes), c.ok);
    // Checked on failure as well, where the expected text is empty: the old content must be
    // cleared.
    EXPECT_EQ(out, c.text);
  }
  fs::remove_all(dir);
}

namespace {
// Runs `read` in a child process that is stopped after five seconds: a read that waits on a fifo
// fails the test instead of hanging it. The child's exit status is the answer.
int boundedInChild(const std::function<int()>& read) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(5);
    _exit(read());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status)
                           : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
}  // namespace

// A fifo nobody writes to: opening it to read would wait for a writer, reading it for data.
TEST(ReadWholeFile, AFifoIsRefusedAtOnceByWhatItIs) {
  fs::path dir = fs::temp_directory_path() / ("orch-fifo-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<std::string> searchPaths = ox::FileUtils::instance().searchPaths();
  ox::FileUtils::instance().setSearchPaths({dir.string()});
  struct Case {
    const char* what;
    std::function<int()> read;  // 0 when refused with the reason wanted
  } cases[] = {
      {"whole file",
       [&] {
         std::string out, error;
         return !ox::readWholeFile(fifo, out, &error) &&
                        error == "is a fifo (a named pipe), not a file"
                    ? 0
                    : 1;
       }},
      {"first bytes",
       [&] {
         std::string out;
         return ox::readFileStart(fifo, out, 4) ? 1 : 0;
       }},
      {"asset",
       [&] {
         std::string out, error;
         return !ox::FileUtils::instance().readAsset("fifo", out, error) &&
                        error == "fifo: " + fifo + " is a fifo (a named pipe), not a file"
                    ? 0
                    : 1;
       }},
  };
  for (const Case& c : cases) EXPECT_EQ(boundedInChild(c.read), 0) << c.what;
  ox::FileUtils::instance().setSearchPaths(searchPaths);
  fs::remove_all(dir);
}

// An asset that is not a file is named for what it is, not "not found".
TEST(ReadAsset, SaysWhatStandsWhereTheAssetShouldBe) {
  fs::path dir = fs::temp_directory_path() / ("orch-asset-" + std::to_string(getpid()));
  fs::create_directories(dir / "folder.png");
  std::ofstream(dir / "big.json").close();
  fs::resize_file(dir / "big.json", ox::kMaxFileBytes + 1);
  std::ofstream(dir / "ok.txt") << "fine";
  const std::vector<std::string> searchPaths = ox::FileUtils::instance().searchPaths();
  ox::FileUtils::instance().setSearchPaths({dir.string()});
  struct Case {
    std::string name;
    std::string error;  // "" when read
  } cases[] = {
      {"ok.txt", ""},
      {"none.txt", "none.txt: no such file"},
      {"folder.png", "folder.png: " + (dir / "folder.png").string() + " is a folder, not a file"},
      {"big.json", (dir / "big.json").string() + ": is larger than 64 MB, too big to be read"},
      {"/dev/zero", "/dev/zero: /dev/zero is a device, not a file"},
  };
  for (const Case& c : cases) {
    std::string out, error;
    EXPECT_EQ(ox::FileUtils::instance().readAsset(c.name, out, error, "no such file"),
              c.error.empty())
        << c.name;
    EXPECT_EQ(error, c.error);
  }
  ox::FileUtils::instance().setSearchPaths(searchPaths);
  fs::remove_all(dir);
}
