// Whole-file reads: a size limit that endless inputs cannot pass, and reasons worded for people;
// reads of a file's first bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/FileUtils.h"

namespace fs = std::filesystem;

TEST(ReadWholeFile, ReadsUpToItsLimitAndSaysWhyNot) {
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("orch-read-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string small = (dir / "small.txt").string();
  // The temporary stream closes at the end of this statement, so all ten bytes are in the file
  // before the first read.
  std::ofstream(small) << "0123456789";
  struct Case {
    std::string path;
    size_t limit;
    bool ok;
    const char* why;  // start of the reason when it fails
  } cases[] = {
      {small, ox::kMaxFileBytes, true, ""},
      {small, 10, true, ""},  // exactly the limit
      {small, 9, false, "is larger than 9 bytes"},
      {"/dev/zero", size_t(1) << 20, false, "is larger than 1 MB, too big to be read"},
      {"/dev/zero", ox::kMaxFileBytes, false, "is larger than 64 MB"},
      {dir.string(), ox::kMaxFileBytes, false, "is a folder, not a file"},
      {(dir / "missing.txt").string(), ox::kMaxFileBytes, false,
       "cannot be read (No such file or directory)"},
  };
  // The ten-byte file passes with a limit of 10 and fails with 9, so the limit is inclusive.
  // /dev/zero never ends, so those cases finish only if the limit is applied during reading.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
    // Starts with old text so that a failed read which left the output untouched would be caught
    // by the emptiness check below.
    std::string out = "old", error;
    EXPECT_EQ(ox::readWholeFile(c.path, out, &error, c.limit), c.ok);
    if (c.ok) {
      EXPECT_EQ(out, "0123456789");
    } else {
      EXPECT_TRUE(out.empty());
      // rfind from position 0 can match only at the start, making this a prefix test; the reason
      // may go on after the expected words.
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
