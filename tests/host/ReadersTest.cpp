// Every program that reads a file named on its command line, or found in a folder it is given,
// reads regular files only: a fifo, a folder, a device without end and a file over its reader's
// limit are refused at once, by name and reason, with a non-zero status where the program cannot
// do its job. Each program runs as a child with a time bound, so a reader that waits fails here
// instead of hanging the suite.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = ORCH_BINARY_DIR;
const std::string kLevels = std::string(ORCH_FIXTURE_DIR) + "/levels";

// What stands at a path instead of a file, and the words its refusal has.
struct Kind {
  const char* name;
  const char* reason;
};
const Kind kKinds[] = {
    {"fifo", "is a fifo (a named pipe), not a file"},
    {"folder", "is a folder, not a file"},
    {"device", "is a device, not a file"},
    {"over-size", "is larger than"},
};

// Makes `path` one of the kinds: a fifo nobody writes to, a folder, a link to /dev/zero, or a
// sparse file of 65 MB (over every reader's limit, at no cost in time or disk).
void make(const std::string& kind, const fs::path& path) {
  fs::create_directories(path.parent_path());
  if (kind == std::string("fifo")) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  } else if (kind == std::string("folder")) {
    fs::create_directories(path);
  } else if (kind == std::string("device")) {
    fs::create_symlink("/dev/zero", path);
  } else {
    std::ofstream(path).close();
    fs::resize_file(path, size_t(65) << 20);
  }
}

// A reader: the command that makes a program read `FILE` (the path below `dir` where the kind
// stands), the status it ends with, and whether its message names FILE itself (else the name it
// was looked up by).
struct Reader {
  const char* what;
  std::string file;     // relative to the case's folder
  std::string command;  // "{DIR}" is the case's folder, "{FILE}" the path of the kind
  int status;
};

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

}  // namespace

TEST(Readers, RefuseWhatIsNotARegularFileAtOnceByNameAndReason) {
  const std::string game = kBin + "/orchardale --data-dir {DIR}/data --headless --frames 5 ";
  const Reader readers[] = {
      {"level check", "data2/data1.txt", kBin + "/orchardale-level check {FILE}", 1},
      {"level dump", "data2/data1.txt", kBin + "/orchardale-level dump {FILE}", 2},
      {"level render", "data2/data1.txt", kBin + "/orchardale-level render {FILE} -o {DIR}/out.png",
       2},
      {"simulator board", "board.txt",
       kBin + "/orchardale-sim --levels " + kLevels + "/board --level 9-1 --board {FILE}", 2},
      {"bot level file", "data2/data1.txt",
       kBin + "/orchardale-bot --levels {DIR} --level 2-1 --runs 1 --quiet", 2},
      {"game script", "script.txt", game + "--script {FILE}", 2},
      {"game replay", "replay.txt", game + "--replay {FILE}", 2},
      {"game level file", "data2/data1.txt", game + "--levels {DIR} --level 2-1", 1},
  };
  const fs::path root = fs::temp_directory_path() / ("orch-readers-" + std::to_string(getpid()));
  for (const Reader& r : readers)
    for (const Kind& k : kKinds) {
      SCOPED_TRACE(std::string(r.what) + ", " + k.name);
      const fs::path dir = root / (std::string(k.name));
      fs::remove_all(dir);
      const fs::path file = dir / r.file;
      make(k.name, file);
      const std::string command =
          replaced(replaced("timeout -k 5 60 " + r.command + " 2>&1", "{FILE}", file.string()),
                   "{DIR}", dir.string());
      const testsupport::ProgramRun run = testsupport::runProgram(command);
      EXPECT_NE(run.status, 124) << "waited on it: " << command;
      EXPECT_EQ(run.status, r.status) << command << "\n" << run.out;
      EXPECT_NE(run.out.find(file.string()), std::string::npos) << "names the file\n" << run.out;
      EXPECT_NE(run.out.find(k.reason), std::string::npos) << run.out;
      fs::remove_all(dir);
    }
  fs::remove_all(root);
}

// The progress store: what stands at settings.sqlite is left alone, the game says why it keeps
// nothing, and plays on.
TEST(Readers, TheGameStartsOnASettingsFileThatIsNotAFile) {
  const fs::path root = fs::temp_directory_path() / ("orch-store-" + std::to_string(getpid()));
  for (const Kind& k : kKinds) {
    if (k.name == std::string("over-size")) continue;  // a big file is the store's own business
    SCOPED_TRACE(k.name);
    const fs::path dir = root / k.name;
    fs::remove_all(dir);
    const fs::path store = dir / "settings.sqlite";
    make(k.name, store);
    const std::string command = "timeout -k 5 60 " + kBin + "/orchardale --data-dir " +
                                dir.string() + " --headless --frames 300 2>&1";
    const testsupport::ProgramRun run = testsupport::runProgram(command);
    EXPECT_EQ(run.status, 0) << run.out;
    std::string log;
    std::ifstream in(dir / "orchardale.log");
    log.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(log.find(store.string() + " " + k.reason + "; progress will not be kept"),
              std::string::npos)
        << log;
    fs::remove_all(dir);
  }
  fs::remove_all(root);
}

// The files the game writes in its data folder: a fifo there (nobody reading it) would hold the
// game at its open for ever; anything but a file is left alone and the game plays on.
TEST(Readers, TheGameStartsWhenItsLogOrHostFilesAreNotFiles) {
  const fs::path root = fs::temp_directory_path() / ("orch-written-" + std::to_string(getpid()));
  for (const char* file : {"orchardale.log", "analytics.log", "leaderboard.txt"})
    for (const Kind& k : kKinds) {
      if (k.name == std::string("over-size")) continue;  // written to, not read
      SCOPED_TRACE(std::string(file) + " as a " + k.name);
      const fs::path dir = root / k.name;
      fs::remove_all(dir);
      make(k.name, dir / file);
      const std::string command = "timeout -k 5 60 " + kBin + "/orchardale --data-dir " +
                                  dir.string() + " --headless --frames 300 2>&1";
      const testsupport::ProgramRun run = testsupport::runProgram(command);
      EXPECT_EQ(run.status, 0) << run.out;
      fs::remove_all(dir);
    }
  fs::remove_all(root);
}
