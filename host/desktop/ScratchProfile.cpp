// The scratch profile of a replay: a copy of the store in a temporary folder, removed at the end.
#include "host/desktop/ScratchProfile.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"

namespace fs = std::filesystem;

ScratchProfile::ScratchProfile(const std::string& playerStore) : playerStore_(playerStore) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "orchardale-replay-XXXXXX").string();
  if (ec) pattern = "/tmp/orchardale-replay-XXXXXX";
  if (mkdtemp(pattern.data())) folder_ = pattern;
  if (folder_.empty()) {
    ox::log("replays: no scratch folder can be made; the replay plays on an empty store");
    ox::Settings::reopen(":memory:");
    return;
  }
  const std::string copy = folder_ + "/settings.sqlite";
  // Only a regular file is copied: a fifo or a folder there is no store to begin from.
  if (fs::is_regular_file(playerStore_, ec) && ox::notAFileReason(playerStore_).empty())
    fs::copy_file(playerStore_, copy, ec);
  if (ec)
    ox::log("replays: %s cannot be copied (%s); the replay plays on an empty store",
            playerStore_.c_str(), ec.message().c_str());
  ox::Settings::reopen(copy);
}

ScratchProfile::~ScratchProfile() {
  ox::Settings::reopen(playerStore_);
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}
