// Sprite-sheet loading into the frame cache.
#include "engine/media/SpriteFrameCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/media/Plist.h"
#include "engine/media/TextureCache.h"

namespace ox {

namespace {

// Reads sprite-sheet plists into frames that are looked up by name, and falls back to plain image
// files. load() finds the sheet and its page image, then checks each entry before storing it in
// frames_. sheets_ records, under the sheet's full path, which names it supplied; that stops a
// second load and lets the whole sheet be removed later. Lookups read frames_ alone, so a sheet
// must be loaded before its names can be found.
std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A sibling file first (beside the sheet), then along the search paths.
std::string siblingPath(const std::string& sheet, const std::string& name) {
  if (name.empty() || name[0] == '/') return name;
  std::string beside = folderOf(sheet) + name;
  if (!FileUtils::instance().fullPathForFilename(beside).empty()) return beside;
  return name;
}

// Layouts name the same field differently; the first key present wins, even if its value later
// fails to parse.
const PlistValue* firstOf(const PlistValue& d, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (const PlistValue* v = d.find(k)) return v;
  return nullptr;
}

}  // namespace

void warnMissingFrame(const std::string& name) {
  log("my-warning : %s is not exist.", name.c_str());
}

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache c;
  return c;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  return load(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
  return load(plist, texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  std::string full = FileUtils::instance().fullPathForFilename(plist);
  // Must form the key as load() does, by full path, so that different spellings of one file match.
  return sheets_.count(full.empty() ? plist : full) > 0;
}

bool SpriteFrameCache::load(const std::string& plist, Texture* texture) {
  std::string full = FileUtils::instance().fullPathForFilename(plist);
  if (full.empty()) {
    log("%s: sprite sheet not found", plist.c_str());
    return false;
  }
  if (sheets_.count(full)) return true;
  PlistValue root;
  std::string error;
  if (!loadPlistFile(full, root, error)) {
    log("%s", error.c_str());
    return false;
  }
  const PlistValue* frames = root.find("frames");
  if (!root.isDict() || !frames || !frames->isDict()) {
    log("%s: not a sprite sheet (no 'frames' dictionary)", full.c_str());
    return false;
  }
  if (!texture) {
    // Page name in order of preference: textureFileName, then realTextureFileName, then the
    // sheet's own path with its extension changed, so "/ui/a.plist" gives "/ui/a.png".
    std::string page = root["metadata"]["textureFileName"].asString();
    if (page.empty()) page = root["metadata"]["realTextureFileName"].asString();
    if (page.empty()) {
      page = full;
      auto dot = page.find_last_of('.');
      if (dot != std::string::npos) page.erase(dot);
      page += ".png";
    }
    texture = TextureCache::instance().addImage(siblingPath(full, page));
    if (!texture) {
      log("%s: page image '%s' cannot be read", full.c_str(), page.c_str());
      return false;
    }
  }
  bool ok = true;
  // Entered only once the page is in hand, so a sheet that failed before this point is not marked
  // as loaded and a later call tries it again.
  auto& names = sheets_[full];
  for (const auto& entry : frames->entries()) {
    const std::string& name = entry.first;  // a plain reference: lambdas may capture it
    const auto& f = entry.second;
    // Reports one frame and makes the final result false; the callers then continue, so the
    // remaining good frames are still added.
    auto bad = [&](const std::string& what) {
      log("%s: frame '%s': %s", full.c_str(), name.c_str(), what.c_str());
      ok = false;
    };
    if (!f.isDict()) {
      bad("not a dictionary");
      continue;
    }
    Rect rect;
    Vec2 offset;
    Size original;
    bool rotated = false;
    if (const PlistValue* r = firstOf(f, {"frame", "textureRect"})) {
      if (!parsePlistRect(r->asString(), rect)) {
        bad("bad rectangle '" + r->asString() + "'");
        continue;
      }
      if (const PlistValue* o = firstOf(f, {"offset", "spriteOffset"});
          o && !parsePlistPoint(o->asString(), offset)) {
        bad("bad offset '" + o->asString() + "'");
        continue;
      }
      // The default when no source size is given: the frame counts as untrimmed.
      original = rect.size;
      if (const PlistValue* s = firstOf(f, {"sourceSize", "spriteSourceSize"});
          s && !parsePlistSize(s->asString(), original)) {
        bad("bad original size '" + s->asString() + "'");
        continue;
      }
      if (const PlistValue* rot = firstOf(f, {"rotated", "textureRotated"}))
        rotated = rot->asBool();
    } else if (f.has("x") && f.has("width")) {  // the oldest layout: plain numbers
      rect = Rect(float(f["x"].asNumber()), float(f["y"].asNumber()), float(f["width"].asNumber()),
                  float(f["height"].asNumber()));
      offset = {float(f["offsetX"].asNumber()), float(f["offsetY"].asNumber())};
      // Missing original sizes fall back to the rectangle's own width and height.
      original = {float(f["originalWidth"].asNumber(rect.size.width)),
                  float(f["originalHeight"].asNumber(rect.size.height))};
    } else {
      bad("no 'frame' rectangle");
      continue;
    }
    // The area covered on the page, with sides exchanged for a turned frame: 60x40 at x = 100
    // reaches x = 140, not 160. Checking the upright size would refuse good frames near an edge
    // and let others run over it.
    float pw = rotated ? rect.size.height : rect.size.width;
    float ph = rotated ? rect.size.width : rect.size.height;
    if (rect.size.width <= 0 || rect.size.height <= 0 || rect.origin.x < 0 || rect.origin.y < 0 ||
        rect.origin.x + pw > texture->width() || rect.origin.y + ph > texture->height()) {
      bad("rectangle outside the page");
      continue;
    }
    // A name already in the cache now gives this frame; sprites showing the earlier one hold their
    // own reference and don't change.
    frames_[name] = SpriteFrame::create(texture, rect, rotated, offset, original);
    names.insert(name);
  }
  return ok;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
  SpriteFrame* f = getSpriteFrameByName(name);
  if (!f) warnMissingFrame(name);
  return f;
}

SpriteFrame* SpriteFrameCache::frameForImage(const std::string& file) const {
  // A sheet frame with this exact name comes before the file. The plain getter is used because a
  // miss is normal here and should log no warning.
  if (SpriteFrame* f = getSpriteFrameByName(file)) return f;
  Texture* t = TextureCache::instance().addImage(file);
  return t ? SpriteFrame::createWithTexture(t) : nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  std::string full = FileUtils::instance().fullPathForFilename(plist);
  // Falls back to the name as given when the file can't be found, in which case there may be no
  // entry and nothing is removed.
  auto it = sheets_.find(full.empty() ? plist : full);
  if (it == sheets_.end()) return;
  for (const auto& n : it->second) frames_.erase(n);
  sheets_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
  // Both are cleared together: with sheets_ left filled, load() would return early and the frames
  // would not come back.
  frames_.clear();
  sheets_.clear();
}

}  // namespace ox
