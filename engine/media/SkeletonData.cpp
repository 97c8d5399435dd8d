// Skeleton and atlas reading and checking, the parsed-file cache, and key sampling.
//
// Sections: atlas; bones and slots; animations; document; cache; sampling.
#include "engine/media/SkeletonData.h"

#include <algorithm>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "engine/media/JsonAsset.h"

namespace ox {

namespace {
using nlohmann::json;

// Turns an atlas text and a skeleton JSON into checked, shared, read-only data, and samples its
// key lists. Loading parses the atlas first, then the document, whose bones, slots and animations
// are read in that order because each refers by name to what came before. Names of bones and slots
// become indices on the way. The JSON readers report trouble by throwing, and SkeletonData::parse
// turns that into an error string and a null result. Finished skeletons go into a cache keyed by
// the files found, while the sampling functions rely on the key order checked during reading.
std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

// --- atlas

bool SkeletonAtlas::parse(const std::string& text, const std::string& file, SkeletonAtlas& out,
                          std::string& error) {
  // Starting from an empty atlas drops earlier contents. After a failure `out` may hold the lines
  // read so far, so use it only when the result is true.
  out = SkeletonAtlas();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    error = file + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ls(line);
    std::string name;
    if (!(ls >> name)) continue;  // blank
    // An empty page name means that the header is still to come, so blank lines may precede it.
    // Names are split at white space and therefore cannot contain spaces.
    if (out.page.empty()) {
      std::string extra;
      if (ls >> extra) return fail("the first line must name the page image alone");
      out.page = name;
      continue;
    }
    float x, y, w, h;
    if (!(ls >> x >> y >> w >> h)) return fail("region '" + name + "' needs X Y W H");
    std::string extra;
    if (ls >> extra) return fail("unexpected '" + extra + "' after region '" + name + "'");
    if (x < 0 || y < 0 || w <= 0 || h <= 0)
      return fail("region '" + name + "' has a negative place or an empty size");
    // emplace leaves an existing entry alone and returns false in `second`, which is how a
    // repeated name shows up.
    if (!out.regions.emplace(name, Rect(x, y, w, h)).second)
      return fail("region '" + name + "' is listed twice");
  }
  // Reached with no page when the text held nothing but blank lines; there is no line to blame, so
  // the message carries the file name alone.
  if (out.page.empty()) {
    error = file + ": the file is empty (it must name the page image)";
    return false;
  }
  // For "gift/lihe.atlas" and page "lihe.png" this tries "gift/lihe.png" first, and keeps the bare
  // "lihe.png" when that does not exist.
  std::string beside = folderOf(file) + out.page;
  out.pagePath = FileUtils::instance().isFileExist(beside) ? beside : out.page;
  return true;
}

// --- bones and slots

int SkeletonData::findBone(const std::string& name) const {
  // A linear scan in list order. The readers refuse duplicate names, so the first match is the
  // sole one in a parsed skeleton.
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

// Appends the bones to `d` one at a time, so that the lookups for duplicates and parents see just
// the bones already accepted.
void readBones(const json& list, SkeletonData& d) {
  jsonc::array(list, "'bones'");
  if (list.empty()) jsonc::fail("'bones'", "needs at least one bone");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& b = list[i];
    // Messages use the index until the name has been read, then switch to the name.
    std::string where = "bone " + std::to_string(i);
    jsonc::object(b, where);
    jsonc::onlyKeys(b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}, where);
    SkeletonBone bone;
    auto* name = jsonc::find(b, "name");
    if (!name) jsonc::fail(where, "needs a 'name'");
    bone.name = jsonc::string(*name, where + ": 'name'");
    where = "bone '" + bone.name + "'";
    if (d.findBone(bone.name) >= 0) jsonc::fail(where, "is defined twice");
    // A missing or null parent leaves the default -1, a root.
    if (auto* p = jsonc::find(b, "parent"); p && !p->is_null()) {
      std::string parent = jsonc::string(*p, where + ": 'parent'");
      // The current bone is not in the list yet, so naming itself or a later bone fails. A
      // parent's index is thus always below its child's, which rules out cycles and lets a single
      // forward pass compute parents before children.
      bone.parent = d.findBone(parent);
      if (bone.parent < 0) jsonc::fail(where, "parent '" + parent + "' is not an earlier bone");
    }
    // Absent values keep the defaults of SkeletonBone: no offset or rotation, and scale 1.
    if (auto* v = jsonc::find(b, "x")) bone.x = jsonc::number(*v, where + ": 'x'");
    if (auto* v = jsonc::find(b, "y")) bone.y = jsonc::number(*v, where + ": 'y'");
    if (auto* v = jsonc::find(b, "rotation"))
      bone.rotation = jsonc::number(*v, where + ": 'rotation'");
    if (auto* v = jsonc::find(b, "scaleX")) bone.scaleX = jsonc::number(*v, where + ": 'scaleX'");
    if (auto* v = jsonc::find(b, "scaleY")) bone.scaleY = jsonc::number(*v, where + ": 'scaleY'");
    d.bones.push_back(bone);
  }
}

// The empty name passes because it stands for showing nothing; other names must be in the atlas.
void needRegion(const SkeletonAtlas& atlas, const std::string& region, const std::string& where) {
  if (!region.empty() && !atlas.regions.count(region))
    jsonc::fail(where, "region '" + region + "' is not in the atlas");
}

// Needs the bones already read, since each slot stores its bone's index. List order is kept, as it
// is the drawing order.
void readSlots(const json& list, SkeletonData& d, const SkeletonAtlas& atlas) {
  jsonc::array(list, "'slots'");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& s = list[i];
    std::string where = "slot " + std::to_string(i);
    jsonc::object(s, where);
    jsonc::onlyKeys(s, {"name", "bone", "region"}, where);
    auto* name = jsonc::find(s, "name");
    auto* bone = jsonc::find(s, "bone");
    if (!name || !bone) jsonc::fail(where, "needs a 'name' and a 'bone'");
    SkeletonSlot slot;
    slot.name = jsonc::string(*name, where + ": 'name'");
    where = "slot '" + slot.name + "'";
    if (d.findSlot(slot.name) >= 0) jsonc::fail(where, "is defined twice");
    std::string boneName = jsonc::string(*bone, where + ": 'bone'");
    slot.bone = d.findBone(boneName);
    if (slot.bone < 0) jsonc::fail(where, "bone '" + boneName + "' does not exist");
    // A missing or null region leaves the name empty, so the slot starts out showing nothing.
    if (auto* r = jsonc::find(s, "region"); r && !r->is_null())
      slot.region = jsonc::string(*r, where + ": 'region'");
    needRegion(atlas, slot.region, where);
    d.slots.push_back(slot);
  }
}

// --- animations

// A list of keys with times in order; `fields` are the value names besides "t".
std::vector<SkeletonKey> readKeys(const json& list, const std::string& where, const char* first,
                                  const char* second, float& lastTime) {
  jsonc::array(list, where);
  std::vector<SkeletonKey> keys;
  for (size_t i = 0; i < list.size(); ++i) {
    const json& k = list[i];
    std::string kw = where + " key " + std::to_string(i);
    jsonc::object(k, kw);
    // `second` is null for keys with a single value, and must then stay out of the list of allowed
    // names.
    if (second)
      jsonc::onlyKeys(k, {"t", first, second}, kw);
    else
      jsonc::onlyKeys(k, {"t", first}, kw);
    SkeletonKey key;
    // A missing 't' means 0, so just the first key can leave it out; on a later one 0 fails the
    // order check below.
    if (auto* t = jsonc::find(k, "t")) key.t = jsonc::number(*t, kw + ": 't'");
    if (key.t < 0) jsonc::fail(kw, "'t' must not be negative");
    // Equal times are refused too: sampling divides by the gap between neighbouring keys and
    // searches the list by time.
    if (!keys.empty() && key.t <= keys.back().t) jsonc::fail(kw, "key times must increase");
    auto* a = jsonc::find(k, first);
    if (!a) jsonc::fail(kw, std::string("needs '") + first + "'");
    // Made a std::string so that the text is compared, not the pointers. Region keys carry a name
    // and leave the numbers at 0.
    if (std::string(first) == "name")
      key.name = jsonc::string(*a, kw + ": 'name'");
    else
      key.a = jsonc::number(*a, kw + ": '" + first + "'");
    if (second) {
      auto* b = jsonc::find(k, second);
      if (!b) jsonc::fail(kw, std::string("needs '") + second + "'");
      key.b = jsonc::number(*b, kw + ": '" + second + "'");
    }
    // The caller passes the same variable for all of an animation's lists, so it ends up as the
    // latest key time among them.
    lastTime = std::max(lastTime, key.t);
    keys.push_back(std::move(key));
  }
  return keys;
}

// Resolves timeline names against the bones and slots in `d`, so both must be complete before this
// is called. `last` collects the latest key time across the timelines as a fallback for the
// duration.
SkeletonAnimation readAnimation(const json& a, const std::string& name, const SkeletonData& d,
                                const SkeletonAtlas& atlas) {
  const std::string where = "animation '" + name + "'";
  jsonc::object(a, where);
  jsonc::onlyKeys(a, {"duration", "bones", "slots"}, where);
  SkeletonAnimation anim;
  float last = 0;
  if (auto* bones = jsonc::find(a, "bones")) {
    jsonc::object(*bones, where + ": 'bones'");
    for (auto it = bones->begin(); it != bones->end(); ++it) {
      std::string bw = where + ": bone '" + it.key() + "'";
      SkeletonBoneTimeline tl;
      tl.bone = d.findBone(it.key());
      // Timelines hold indices into the skeleton, so an unknown name has to stop here.
      if (tl.bone < 0) jsonc::fail(bw, "does not exist");
      jsonc::object(*it, bw);
      jsonc::onlyKeys(*it, {"translate", "rotate", "scale"}, bw);
      if (auto* v = jsonc::find(*it, "translate"))
        tl.translate = readKeys(*v, bw + " translate", "x", "y", last);
      if (auto* v = jsonc::find(*it, "rotate"))
        tl.rotate = readKeys(*v, bw + " rotate", "a", nullptr, last);
      if (auto* v = jsonc::find(*it, "scale"))
        tl.scale = readKeys(*v, bw + " scale", "x", "y", last);
      anim.bones.push_back(std::move(tl));
    }
  }
  if (auto* slots = jsonc::find(a, "slots")) {
    jsonc::object(*slots, where + ": 'slots'");
    for (auto it = slots->begin(); it != slots->end(); ++it) {
      std::string sw = where + ": slot '" + it.key() + "'";
      SkeletonSlotTimeline tl;
      tl.slot = d.findSlot(it.key());
      if (tl.slot < 0) jsonc::fail(sw, "does not exist");
      jsonc::object(*it, sw);
      jsonc::onlyKeys(*it, {"region", "opacity"}, sw);
      if (auto* v = jsonc::find(*it, "region")) {
        tl.region = readKeys(*v, sw + " region", "name", nullptr, last);
        // Checked after the list is read, because readKeys knows nothing of the atlas. An empty
        // name is accepted and hides the slot from that key on.
        for (const auto& k : tl.region) needRegion(atlas, k.name, sw);
      }
      if (auto* v = jsonc::find(*it, "opacity")) {
        tl.opacity = readKeys(*v, sw + " opacity", "v", nullptr, last);
        // Opacity is on a 0-255 scale, not 0-1; both ends are allowed.
        for (const auto& k : tl.opacity)
          if (k.a < 0 || k.a > 255) jsonc::fail(sw, "opacity must be 0-255");
      }
      anim.slots.push_back(std::move(tl));
    }
  }
  // A given duration wins and may be shorter or longer than the keys. Without one, lists ending at
  // 0.8 and 1.2 seconds give 1.2, and an animation with no keys gives 0.
  if (auto* v = jsonc::find(a, "duration")) {
    anim.duration = jsonc::number(*v, where + ": 'duration'");
    if (anim.duration < 0) jsonc::fail(where, "'duration' must not be negative");
  } else {
    anim.duration = last;
  }
  return anim;
}

// --- cache

std::map<std::string, std::shared_ptr<const SkeletonData>>& cache() {
  // A function-local static is built on first use, so the map exists whenever load or purgeCache
  // asks for it.
  static std::map<std::string, std::shared_ptr<const SkeletonData>> c;
  return c;
}

}  // namespace

// --- document

std::shared_ptr<const SkeletonData> SkeletonData::parse(const std::string& text,
                                                        const std::string& file,
                                                        const SkeletonAtlas& atlas,
                                                        std::string& error) {
  json doc;
  if (!parseJsonText(text, file, doc, error)) return nullptr;
  auto d = std::make_shared<SkeletonData>();
  try {
    jsonc::object(doc, "the document");
    auto* format = jsonc::find(doc, "format");
    // Tested before the key check, so that an unrelated JSON file is told it is not a skeleton
    // instead of getting a complaint about some key.
    if (!format || !format->is_string() || format->get<std::string>() != "orchardale-skeleton")
      jsonc::fail("", "not a skeleton ('format' must be \"orchardale-skeleton\")");
    jsonc::onlyKeys(doc, {"format", "version", "bones", "slots", "animations"}, "");
    // A missing version is accepted; a given one must be 1.
    if (auto* v = jsonc::find(doc, "version")) {
      int version = jsonc::integer(*v, "'version'");
      if (version != 1) jsonc::fail("", "version " + std::to_string(version) + " is not supported");
    }
    auto* bones = jsonc::find(doc, "bones");
    if (!bones) jsonc::fail("", "missing 'bones'");
    // Order matters: slots look up bones, and animations look up both. Only the bones are
    // required.
    readBones(*bones, *d);
    if (auto* slots = jsonc::find(doc, "slots")) readSlots(*slots, *d, atlas);
    if (auto* anims = jsonc::find(doc, "animations")) {
      jsonc::object(*anims, "'animations'");
      for (auto it = anims->begin(); it != anims->end(); ++it)
        d->animations[it.key()] = readAnimation(*it, it.key(), *d, atlas);
    }
  } catch (const JsonFormatError& e) {
    error = file + ": " + e.what();
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    // Exceptions from the JSON library itself are reported in the same form, so they do not escape
    // to the caller.
    error = file + ": " + e.what();
    return nullptr;
  }
  // The skeleton keeps its own copy of the atlas, so the caller's may go away.
  d->atlas = atlas;
  return d;
}

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& jsonPath,
                                                       const std::string& atlasPath,
                                                       std::string& error) {
  auto& fu = FileUtils::instance();
  std::string atlasFull = fu.fullPathForFilename(atlasPath);
  std::string full = fu.fullPathForFilename(jsonPath);
  // Kept by the files found, so that names the search paths no longer hold are not answered.
  const std::string key = full + "\n" + atlasFull;
  // When the JSON file is not found the cache is passed over, and the reads below get to report
  // the error.
  if (auto it = cache().find(key); !full.empty() && it != cache().end()) return it->second;
  std::string atlasText, text;
  // The atlas comes first because the document is checked against it. Messages name the paths as
  // the caller gave them, not the resolved ones.
  if (!fu.readAsset(atlasPath, atlasText, error, "no such file")) return nullptr;
  SkeletonAtlas atlas;
  if (!SkeletonAtlas::parse(atlasText, atlasPath, atlas, error)) return nullptr;
  if (!fu.readAsset(jsonPath, text, error, "no such file")) return nullptr;
  auto d = parse(text, jsonPath, atlas, error);
  // Later calls for the same files get this same object, which is why it is const.
  if (d) cache()[key] = d;
  return d;
}

void SkeletonData::purgeCache() {
  // Skeletons still in use stay alive through their shared pointers; the next load reads the files
  // again.
  cache().clear();
}

// --- sampling

void sampleSkeletonKeys(const std::vector<SkeletonKey>& keys, float t, float fallbackA,
                        float fallbackB, float& a, float& b) {
  if (keys.empty()) {
    a = fallbackA;
    b = fallbackB;
    return;
  }
  // Finds the first key later than t. A key exactly at t therefore counts as passed and becomes
  // k0, giving its own value.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const SkeletonKey& k) { return time < k.t; });
  // Before the first key or from the last one on there is no pair to blend, so the end key's value
  // is held.
  if (next == keys.begin() || next == keys.end()) {
    const SkeletonKey& k = next == keys.begin() ? keys.front() : keys.back();
    a = k.a;
    b = k.b;
    return;
  }
  const SkeletonKey& k1 = *next;
  const SkeletonKey& k0 = *(next - 1);
  // The gap is positive because readKeys enforces rising times. With a = 10 at 0 s and 30 at 2 s,
  // t = 0.5 gives u = 0.25 and a = 15. Angles are blended as plain numbers, so 350 to 10 passes
  // through 180.
  float u = (t - k0.t) / (k1.t - k0.t);
  a = k0.a + (k1.a - k0.a) * u;
  b = k0.b + (k1.b - k0.b) * u;
}

// Steps from key to key without blending. With keys at 0.5 and 1, t = 0.2 already gives the first,
// 0.7 still the first, and 3 the last. The pointer refers into `keys` and is valid as long as that
// vector is unchanged.
const SkeletonKey* heldSkeletonKey(const std::vector<SkeletonKey>& keys, float t) {
  if (keys.empty()) return nullptr;
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const SkeletonKey& k) { return time < k.t; });
  return next == keys.begin() ? &keys.front() : &*(next - 1);
}

}  // namespace ox
