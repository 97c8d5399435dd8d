// The sprite-frame cache: frames of the loaded sprite sheets, by name.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/Ref.h"
#include "engine/media/SpriteFrame.h"

namespace ox {

class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();
  static SpriteFrameCache* getInstance() { return &instance(); }

  // Loads a sheet (`.plist`, the page image named in its metadata, beside the sheet or along the
  // search paths). Loading a sheet again does nothing. On a malformed sheet logs
  // "FILE: what is wrong", keeps the frames read before the fault and returns false.
  bool addSpriteFramesWithFile(const std::string& plist);
  // The same, with the page texture given.
  bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);

  // The frame, or null (quietly; see findSpriteFrame).
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  // The frame, or null after the log line "my-warning : NAME is not exist.".
  SpriteFrame* findSpriteFrame(const std::string& name) const;
  // The picture of an image file: a loaded sheet's frame named as the file (sheets name their
  // frames by the pictures' file names), drawn from the sheet's page together with its other
  // frames; else the whole texture of the file. Null (with the texture cache's log line) when
  // neither is there.
  SpriteFrame* frameForImage(const std::string& file) const;

  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeSpriteFrames();
  size_t size() const { return frames_.size(); }

 private:
  bool load(const std::string& plist, Texture* texture);
  std::map<std::string, RefPtr<SpriteFrame>> frames_;
  std::map<std::string, std::set<std::string>> sheets_;  // sheet path → its frame names
};

// Writes the developer log line for a frame that is not in any loaded sheet.
void warnMissingFrame(const std::string& name);

}  // namespace ox
