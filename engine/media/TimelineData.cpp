// Timeline file reading and checking, the parsed-file cache, and track sampling.
#include "engine/media/TimelineData.h"

#include <algorithm>
#include <map>

#include "engine/base/FileUtils.h"
#include "engine/media/JsonAsset.h"

namespace ox {

namespace {

using nlohmann::json;

// Reads timeline documents into checked, shared data and finds the key in force on a held track.
// load looks up the asked-for name, then the resolved path, and only then reads the text and hands
// it to parse. parse reads nodes before tracks, because each track is checked against the node
// count. The read functions report faults by exception, which parse turns into an error string and
// a null result. Sampling does no checks of its own and relies on the rules enforced here.
std::string nodeWhere(size_t i) {
  return "node " + std::to_string(i);
}

// Keys left out keep the defaults of TimelineNodeDef, so an empty object is a valid, visible node
// with no picture. `where` goes into the messages so that a fault names its node.
TimelineNodeDef readNode(const json& n, size_t index) {
  const std::string where = nodeWhere(index);
  jsonc::object(n, where);
  // A new node field has to be added to this list as well as read below.
  jsonc::onlyKeys(n,
                  {"name", "parent", "frame", "file", "position", "anchor", "scale", "rotation",
                   "opacity", "color", "blend", "z", "visible"},
                  where);
  TimelineNodeDef d;
  if (auto* v = jsonc::find(n, "name")) d.name = jsonc::string(*v, where + ": 'name'");
  if (auto* v = jsonc::find(n, "parent")) {
    d.parent = jsonc::integer(*v, where + ": 'parent'");
    // Allowing only earlier nodes rules out cycles and lets parse look up the parent's depth at
    // once. Node 3 may name 0, 1, 2 or -1, but not itself.
    if (d.parent < -1 || d.parent >= static_cast<int>(index))
      jsonc::fail(where, "'parent' must be -1 or the index of an earlier node");
  }
  if (auto* v = jsonc::find(n, "frame")) d.frame = jsonc::string(*v, where + ": 'frame'");
  if (auto* v = jsonc::find(n, "file")) d.file = jsonc::string(*v, where + ": 'file'");
  // Empty strings count as absent here, so an empty 'frame' beside a 'file' passes.
  if (!d.frame.empty() && !d.file.empty()) jsonc::fail(where, "has both 'frame' and 'file'");
  if (auto* v = jsonc::find(n, "position")) d.position = jsonc::vec2(*v, where + ": 'position'");
  if (auto* v = jsonc::find(n, "anchor")) d.anchor = jsonc::vec2(*v, where + ": 'anchor'");
  if (auto* v = jsonc::find(n, "scale")) d.scale = jsonc::vec2(*v, where + ": 'scale'");
  if (auto* v = jsonc::find(n, "rotation")) d.rotation = jsonc::number(*v, where + ": 'rotation'");
  if (auto* v = jsonc::find(n, "opacity")) {
    d.opacity = jsonc::integer(*v, where + ": 'opacity'");
    if (d.opacity < 0 || d.opacity > 255) jsonc::fail(where, "'opacity' must be 0-255");
  }
  if (auto* v = jsonc::find(n, "color")) d.color = jsonc::color3(*v, where + ": 'color'");
  if (auto* v = jsonc::find(n, "blend")) {
    std::string b = jsonc::string(*v, where + ": 'blend'");
    if (b == "additive")
      d.blend = BlendMode::Additive;
    else if (b != "normal")
      jsonc::fail(where, "'blend' must be \"normal\" or \"additive\", not \"" + b + "\"");
  }
  if (auto* v = jsonc::find(n, "z")) d.z = jsonc::integer(*v, where + ": 'z'");
  if (auto* v = jsonc::find(n, "visible")) d.visible = jsonc::boolean(*v, where + ": 'visible'");
  return d;
}

// The strings are the spellings used in the file; on an unknown one `p` is left as it was and the
// caller reports it.
bool propertyByName(const std::string& s, TimelineProperty& p) {
  static const std::map<std::string, TimelineProperty> names = {
      {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
      {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
      {"color", TimelineProperty::Color},       {"frame", TimelineProperty::Frame},
      {"visible", TimelineProperty::Visible}};
  auto it = names.find(s);
  if (it == names.end()) return false;
  p = it->second;
  return true;
}

// The property decides which member is filled: `v` for numbers, `name` for frames, `on` for
// visibility. The others keep their defaults, so a reader of the key must go by the track's
// property too.
TimelineKey readKey(const json& k, TimelineProperty p, const std::string& where) {
  jsonc::object(k, where);
  jsonc::onlyKeys(k, {"f", "v"}, where);
  auto* f = jsonc::find(k, "f");
  auto* v = jsonc::find(k, "v");
  // Both pointers are dereferenced below, so this check has to come first.
  if (!f || !v) jsonc::fail(where, "needs 'f' (frame) and 'v' (value)");
  TimelineKey key;
  key.frame = jsonc::integer(*f, where + ": 'f'");
  if (key.frame < 0) jsonc::fail(where, "'f' must not be negative");
  const std::string vw = where + ": 'v'";
  switch (p) {
    case TimelineProperty::Position:
    case TimelineProperty::Scale: {
      Vec2 xy = jsonc::vec2(*v, vw);
      key.v[0] = xy.x;
      key.v[1] = xy.y;
      break;
    }
    case TimelineProperty::Rotation:
      key.v[0] = jsonc::number(*v, vw);
      break;
    case TimelineProperty::Opacity: {
      int o = jsonc::integer(*v, vw);
      if (o < 0 || o > 255) jsonc::fail(vw, "must be 0-255");
      key.v[0] = static_cast<float>(o);
      break;
    }
    // Channels are stored as floats so that sampleTrack can blend them like other numbers: halfway
    // between 0 and 255 it gives 127.5.
    case TimelineProperty::Color: {
      Color3B c = jsonc::color3(*v, vw);
      key.v[0] = c.r;
      key.v[1] = c.g;
      key.v[2] = c.b;
      break;
    }
    case TimelineProperty::Frame:
      key.name = jsonc::string(*v, vw);
      break;
    case TimelineProperty::Visible:
      key.on = jsonc::boolean(*v, vw);
      break;
  }
  return key;
}

TimelineTrack readTrack(const json& t, size_t index, size_t nodeCount) {
  const std::string where = "track " + std::to_string(index);
  jsonc::object(t, where);
  jsonc::onlyKeys(t, {"node", "property", "keys"}, where);
  auto* node = jsonc::find(t, "node");
  auto* prop = jsonc::find(t, "property");
  auto* keys = jsonc::find(t, "keys");
  if (!node || !prop || !keys) jsonc::fail(where, "needs 'node', 'property' and 'keys'");
  TimelineTrack tr;
  tr.node = jsonc::integer(*node, where + ": 'node'");
  if (tr.node < 0 || tr.node >= static_cast<int>(nodeCount))
    jsonc::fail(where, "'node' " + std::to_string(tr.node) + " is not one of the " +
                           std::to_string(nodeCount) + " nodes");
  std::string name = jsonc::string(*prop, where + ": 'property'");
  // The property must be known before the keys are read, since readKey interprets 'v' by it.
  if (!propertyByName(name, tr.property))
    jsonc::fail(where, "unknown property '" + name +
                           "' (position, scale, rotation, opacity, color, frame or visible)");
  jsonc::array(*keys, where + ": 'keys'");
  // sampleTrack and heldKey take the first key without looking, and parse takes the last, so a
  // track has at least one.
  if (keys->empty()) jsonc::fail(where, "'keys' is empty");
  for (size_t i = 0; i < keys->size(); ++i) {
    TimelineKey k = readKey((*keys)[i], tr.property, where + ": key " + std::to_string(i));
    // Equal frames are refused as well as falling ones: sampleTrack divides by the distance
    // between neighbouring keys, and both key searches need sorted frames. Keys at 0, 10, 10 fail
    // at the third.
    if (!tr.keys.empty() && k.frame <= tr.keys.back().frame)
      jsonc::fail(where, "key frames must increase (frame " + std::to_string(k.frame) + " after " +
                             std::to_string(tr.keys.back().frame) + ")");
    tr.keys.push_back(std::move(k));
  }
  return tr;
}

// Holds parsed files by full path. The pointers are shared, so an animation that keeps its own
// stays valid after a purge.
std::map<std::string, std::shared_ptr<const TimelineData>>& cache() {
  static std::map<std::string, std::shared_ptr<const TimelineData>> c;
  return c;
}

// A shortcut in front of cache(), keyed by the name as asked for, which saves the path search on
// repeated loads.
FoundByName<std::shared_ptr<const TimelineData>>& byName() {
  static FoundByName<std::shared_ptr<const TimelineData>> c;
  return c;
}

}  // namespace

std::shared_ptr<const TimelineData> TimelineData::parse(const std::string& text,
                                                        const std::string& file,
                                                        std::string& error) {
  // Text that is not JSON fails here with the error set by parseJsonText; faults in the content
  // are thrown and caught below.
  json doc;
  if (!parseJsonText(text, file, doc, error)) return nullptr;
  auto data = std::make_shared<TimelineData>();
  try {
    jsonc::object(doc, "the document");
    auto* format = jsonc::find(doc, "format");
    // The type is tested before get, so a 'format' that is not a string gets this message and not
    // a library exception.
    if (!format || !format->is_string() || format->get<std::string>() != "orchardale-timeline")
      jsonc::fail("", "not a timeline ('format' must be \"orchardale-timeline\")");
    jsonc::onlyKeys(doc, {"format", "version", "fps", "duration", "nodes", "tracks"}, "");
    if (auto* v = jsonc::find(doc, "version")) {
      int version = jsonc::integer(*v, "'version'");
      if (version != 1) jsonc::fail("", "version " + std::to_string(version) + " is not supported");
    }
    if (auto* v = jsonc::find(doc, "fps")) {
      data->fps = jsonc::number(*v, "'fps'");
      if (data->fps <= 0 || data->fps > 1000) jsonc::fail("'fps'", "must be between 0 and 1000");
    }
    auto* nodes = jsonc::find(doc, "nodes");
    if (!nodes) jsonc::fail("", "missing 'nodes'");
    jsonc::array(*nodes, "'nodes'");
    // Each node hangs under an earlier one; a chain deeper than any effect needs is refused, as
    // drawing and building walk it one call a level.
    std::vector<int> depth;
    for (size_t i = 0; i < nodes->size(); ++i) {
      data->nodes.push_back(readNode((*nodes)[i], i));
      const int parent = data->nodes.back().parent;
      // A root counts as 1 and a child as its parent's depth plus one, so a chain of 64 nodes
      // passes and a 65th is refused. The parent's entry is already there, as readNode accepts
      // only earlier indices.
      depth.push_back(parent < 0 ? 1 : depth[size_t(parent)] + 1);
      if (depth.back() > kMaxNodeDepth)
        jsonc::fail("node " + std::to_string(i),
                    "nests deeper than " + std::to_string(kMaxNodeDepth) + " nodes");
    }
    int lastKey = 0;
    if (auto* tracks = jsonc::find(doc, "tracks")) {
      jsonc::array(*tracks, "'tracks'");
      for (size_t i = 0; i < tracks->size(); ++i) {
        data->tracks.push_back(readTrack((*tracks)[i], i, data->nodes.size()));
        // The last key is the track's latest because frames increase. Tracks ending at 30 and 45
        // give 45, and a file without tracks gives 0.
        lastKey = std::max(lastKey, data->tracks.back().keys.back().frame);
      }
    }
    // A duration in the file is taken as it stands, even when keys lie beyond it.
    if (auto* v = jsonc::find(doc, "duration")) {
      data->duration = jsonc::integer(*v, "'duration'");
      if (data->duration < 0) jsonc::fail("'duration'", "must not be negative");
    } else {
      data->duration = lastKey;
    }
  } catch (const JsonFormatError& e) {
    error = file + ": " + e.what();
    // The partly filled data is dropped here, so a caller gets a complete timeline or null.
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    error = file + ": " + e.what();
    return nullptr;
  }
  return data;
}

std::shared_ptr<const TimelineData> TimelineData::load(const std::string& path,
                                                       std::string& error) {
  // Returns before any path search, so a name already answered keeps its data until purgeCache.
  if (const auto* known = byName().find(path)) return *known;
  // Kept by the file found, so that a name the search paths no longer hold is not answered.
  std::string full = FileUtils::instance().fullPathForFilename(path);
  auto it = full.empty() ? cache().end() : cache().find(full);
  if (it != cache().end()) {
    // The same file reached by another name shares the parsed data, and the new name is remembered
    // for next time.
    byName().keep(path, it->second);
    return it->second;
  }
  std::string text;
  if (!FileUtils::instance().readAsset(path, text, error, "no such file")) return nullptr;
  // Given the name as asked for, not the full path, so that is what error messages show.
  auto data = parse(text, path, error);
  if (data) {
    cache()[full] = data;
    byName().keep(path, data);
  }
  return data;
}

// Both have to be emptied: load asks byName first, and an entry left there would still be
// answered.
void TimelineData::purgeCache() {
  cache().clear();
  byName().clear();
}

const TimelineKey& heldKey(const TimelineTrack& t, float frame) {
  // Finds the first key past the frame, so the one before it is in force. With keys at 0, 10 and
  // 20, frame 9.5 gives key 0 and frame 10 already gives key 10.
  auto next = std::upper_bound(t.keys.begin(), t.keys.end(), frame,
                               [](float f, const TimelineKey& key) { return f < key.frame; });
  // Nothing precedes the first key, so stepping back from it would leave the vector; the first key
  // is returned instead.
  return next == t.keys.begin() ? t.keys.front() : *(next - 1);
}

}  // namespace ox
