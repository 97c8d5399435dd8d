// A scratch profile: a replay plays on a copy of the player's progress store in a folder of its
// own, so that nothing it wins, spends or switches is written to the player's store.
#pragma once

#include <string>

class ScratchProfile {
 public:
  // Copies `playerStore` (when it is a regular file) into a fresh folder under the system's
  // temporary folder and makes that copy the process's store.
  explicit ScratchProfile(const std::string& playerStore);
  // The process's store is closed and the folder removed; the next store opened is `playerStore`.
  ~ScratchProfile();
  ScratchProfile(const ScratchProfile&) = delete;
  ScratchProfile& operator=(const ScratchProfile&) = delete;

  // The scratch folder ("" when none could be made: the store then lives in memory).
  const std::string& folder() const { return folder_; }

 private:
  std::string playerStore_;
  std::string folder_;
};
