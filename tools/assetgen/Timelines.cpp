// Timeline animations (.csb, our JSON format): bursts by colour, line sweeps, bomb, merge,
// portal loop, colour-clearer wake, wait and hit, gift box, boosters (selected loops and the
// strikes timed to the booster delays), shop purchase, virus growth, shooter firing and jumps.
//
// Sections: timeline builder · shared pieces · effects by family · writer
#include "Fruit.h"
#include "Output.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace assetgen {

namespace {

using nlohmann::json;

// ---- timeline builder ----

struct NodeDesc {
  std::string name;
  // Index returned by Timeline::add for the parent, which therefore has to be added first; -1
  // means no parent.
  int parent = -1;
  // When empty, toJson leaves the key out, and the node serves only to group or transform its
  // children.
  std::string frame;
  // Position, anchor, scale and rotation as written before any track applies. Opacity runs from 0
  // to 255, like the colour channels.
  double x = 0, y = 0, ax = 0.5, ay = 0.5, sx = 1, sy = 1, rot = 0, opacity = 255;
  int r = 255, g = 255, b = 255;
  bool additive = false;
  int z = 0;
  bool visible = true;
};

// Collects nodes and tracks, then writes both out in toJson. Tracks refer to nodes by their index
// in nodes_, so nodes may only be appended, never removed or reordered. Key times are frames and
// are not checked against the duration.
class Timeline {
 public:
  explicit Timeline(int duration) : duration_(duration) {}
  // Adds a node; a repeated name gets the node's index appended so names stay unique.
  int add(NodeDesc n) {
    for (const NodeDesc& o : nodes_)
      if (o.name == n.name) {
        // The size before the push is the index the node is about to get: in colourClearerWake the
        // second "ring" is node 3 and becomes "ring_3".
        n.name += "_" + std::to_string(nodes_.size());
        break;
      }
    nodes_.push_back(std::move(n));
    return int(nodes_.size()) - 1;
  }
  // A track; of keys on the same frame the last one stands.
  void keys(int node, const std::string& prop, const json& k) {
    json clean = json::array();
    for (const json& key : k) {
      // Only the previous key is compared, so keys must come in rising frame order. This lets
      // callers write a fixed key at frame 0 followed by one at f0: when f0 is 0, the second
      // replaces the first.
      if (!clean.empty() && clean.back()["f"] == key["f"]) clean.erase(clean.size() - 1);
      clean.push_back(key);
    }
    // Each call adds a track of its own, so all keys for one property of a node belong in a single
    // call.
    tracks_.push_back({{"node", node}, {"property", prop}, {"keys", clean}});
  }
  // Shorthands for two- and three-key tracks.
  void scale(int n, int f0, double s0, int f1, double s1) {
    keys(n, "scale", json::array({{{"f", f0}, {"v", {s0, s0}}}, {{"f", f1}, {"v", {s1, s1}}}}));
  }
  void fade(int n, int f0, double a0, int f1, double a1) {
    keys(n, "opacity", json::array({{{"f", f0}, {"v", a0}}, {{"f", f1}, {"v", a1}}}));
  }
  void move(int n, int f0, double x0, double y0, int f1, double x1, double y1) {
    keys(n, "position", json::array({{{"f", f0}, {"v", {x0, y0}}}, {{"f", f1}, {"v", {x1, y1}}}}));
  }
  void spin(int n, int f0, double r0, int f1, double r1) {
    keys(n, "rotation", json::array({{{"f", f0}, {"v", r0}}, {{"f", f1}, {"v", r1}}}));
  }
  json toJson() const {
    json nodes = json::array();
    for (const NodeDesc& n : nodes_) {
      json j = {{"name", n.name},
                {"parent", n.parent},
                {"position", {n.x, n.y}},
                {"anchor", {n.ax, n.ay}},
                {"scale", {n.sx, n.sy}},
                {"rotation", n.rot},
                {"opacity", n.opacity},
                {"color", {n.r, n.g, n.b}},
                {"blend", n.additive ? "additive" : "normal"},
                {"z", n.z},
                {"visible", n.visible}};
      if (!n.frame.empty()) j["frame"] = n.frame;
      nodes.push_back(j);
    }
    // The fps here has to agree with the factor in frames(), as all key times are counted in those
    // frames.
    return {{"format", "orchardale-timeline"}, {"version", 1},   {"fps", 60},
            {"duration", duration_},           {"nodes", nodes}, {"tracks", tracks_}};
  }

 private:
  int duration_;
  std::vector<NodeDesc> nodes_;
  json tracks_ = json::array();
};

NodeDesc sprite(const std::string& name, const std::string& frame, int parent = -1) {
  NodeDesc n;
  n.name = name;
  n.frame = frame;
  n.parent = parent;
  return n;
}

NodeDesc glowSprite(const std::string& name, const std::string& frame, const Rgba& c,
                    int parent = -1) {
  NodeDesc n = sprite(name, frame, parent);
  // Channels are scaled from 0..1 to 0..255 and the fraction is cut off, so 0.5 becomes 127.
  n.r = int(c.r * 255);
  n.g = int(c.g * 255);
  n.b = int(c.b * 255);
  n.additive = true;
  return n;
}

int frames(double seconds) {
  // Rounds to the nearest frame, halves upwards: 0.84 s is 50.4 frames and gives 50, while 1.475 s
  // is 88.5 and gives 89.
  return int(std::lround(seconds * 60));
}

// ---- shared pieces ----

int root(Timeline& t, const std::string& name) {
  // A node without a picture. The builders add it first, so it has index 0 and everything else
  // hangs below it, directly or through another node.
  NodeDesc n;
  n.name = name;
  return t.add(n);
}

// A flash that swells and fades.
void flash(Timeline& t, int parent, const Rgba& c, int f0, int f1, double s0, double s1) {
  NodeDesc n = glowSprite("flash", "fx_flash.png", c, parent);
  n.sx = n.sy = s0;
  n.opacity = 0;
  int i = t.add(n);
  t.scale(i, f0, s0, f1, s1);
  // Opacity climbs from 0 to 255 at f0 and is back at 0 by f1. When f0 is 0 the first two keys
  // share a frame and keys() keeps the 255, so the flash starts at full strength.
  t.keys(i, "opacity",
         json::array({{{"f", 0}, {"v", 0}}, {{"f", f0}, {"v", 255}}, {{"f", f1}, {"v", 0}}}));
}

// Same timing scheme as flash, drawn with the ring picture. Effects call it twice with shifted
// frames to send out one wave after another.
void ringWave(Timeline& t, int parent, const Rgba& c, int f0, int f1, double s0, double s1) {
  NodeDesc n = glowSprite("ring", "fx_ring.png", c, parent);
  n.sx = n.sy = s0;
  n.opacity = 0;
  int i = t.add(n);
  t.scale(i, f0, s0, f1, s1);
  t.keys(i, "opacity",
         json::array({{{"f", 0}, {"v", 0}}, {{"f", f0}, {"v", 255}}, {{"f", f1}, {"v", 0}}}));
}

// Pieces thrown outward from the centre.
void scatter(Timeline& t, int parent, const std::string& frame, const Rgba& c, int count,
             double radius, int f0, int f1, double size, bool additive) {
  for (int k = 0; k < count; ++k) {
    // Spreads the pieces evenly round the circle; the 0.3 radians turn the whole pattern so that
    // the first piece does not fly exactly along the x axis.
    double a = k * 2 * M_PI / count + 0.3;
    NodeDesc n = additive ? glowSprite("bit" + std::to_string(k), frame, c, parent)
                          : sprite("bit" + std::to_string(k), frame, parent);
    // glowSprite has already tinted the additive pieces, so only the normally blended ones need
    // their colour set here.
    if (!additive) {
      n.r = int(c.r * 255), n.g = int(c.g * 255), n.b = int(c.b * 255);
    }
    n.sx = n.sy = size;
    int i = t.add(n);
    // Varies the reach in a fixed cycle of 0.8, 1.0 and 1.2 times the radius. With a radius of 95,
    // successive pieces travel 76, 95 and 114.
    double rr = radius * (0.8 + 0.4 * ((k * 7) % 3) / 2.0);
    t.move(i, f0, 0, 0, f1, rr * std::cos(a), rr * std::sin(a));
    // Neighbouring pieces turn in opposite directions.
    t.spin(i, f0, 0, f1, (k % 2 ? 1 : -1) * 200.0);
    t.scale(i, f0, size, f1, size * 0.4);
    // Pieces stay opaque for the first half of their flight and fade over the second: with frames
    // 2 to 36 the fade starts at 19.
    t.fade(i, (f0 + f1) / 2, 255, f1, 0);
  }
}

// A gentle pulse repeated through a looping animation.
void pulse(Timeline& t, int node, int duration, double lo, double hi) {
  // The first and last keys are equal, so the loop restarts without a jump. The halfway key uses
  // integer division, so an even duration keeps both halves the same length.
  t.keys(node, "scale",
         json::array({{{"f", 0}, {"v", {lo, lo}}},
                      {{"f", duration / 2}, {"v", {hi, hi}}},
                      {{"f", duration}, {"v", {lo, lo}}}}));
}

// ---- effects by family ----

json burst(int colour) {
  Rgba c = colourTone(colour);
  // 0.4 s is 24 frames, and the shards' last key falls exactly there. Lengthening a piece means
  // lengthening this too.
  Timeline t(frames(0.4));
  int r = root(t, "burst");
  flash(t, r, c.lighter(0.6), 0, 18, 0.3, 1.4);
  ringWave(t, r, c.lighter(0.3), 2, 22, 0.2, 1.7);
  scatter(t, r, "fx_shard.png", c, 7, 95, 0, 24, 1.1, false);
  scatter(t, r, "fx_star.png", c.lighter(0.5), 4, 70, 2, 20, 0.5, true);
  return t.toJson();
}

json lineSweep(int colour) {
  Rgba c = colourTone(colour);
  Timeline t(frames(0.5));
  int r = root(t, "sweep");
  for (int dir = 0; dir < 2; ++dir) {  // beams shooting both ways along the column
    NodeDesc n = glowSprite(dir ? "beam_down" : "beam_up", "fx_beam.png", c.lighter(0.35), r);
    // Anchoring each beam at one end makes the growing y scale stretch it away from the centre
    // instead of in both directions. Up is positive y, so the upward beam is anchored at 0 and the
    // downward one at 1.
    n.ay = dir ? 1.0 : 0.0;
    n.sx = 1.4;
    n.sy = 0.05;
    int i = t.add(n);
    t.keys(i, "scale",
           json::array({{{"f", 0}, {"v", {1.4, 0.05}}},
                        {{"f", 8}, {"v", {1.2, 5.2}}},
                        {{"f", 30}, {"v", {0.2, 5.2}}}}));
    t.fade(i, 12, 255, 30, 0);
    // A narrower white beam over the coloured one. It is gone by frame 24, six frames earlier,
    // which leaves the colour to fade last.
    NodeDesc core = glowSprite(dir ? "core_down" : "core_up", "fx_beam.png", hex(0xffffff), r);
    core.ay = n.ay;
    core.sx = 0.5;
    core.sy = 0.05;
    int j = t.add(core);
    t.keys(j, "scale",
           json::array({{{"f", 0}, {"v", {0.5, 0.05}}},
                        {{"f", 8}, {"v", {0.45, 5.2}}},
                        {{"f", 24}, {"v", {0.05, 5.2}}}}));
    t.fade(j, 10, 255, 24, 0);
    for (int k = 0; k < 3; ++k) {
      NodeDesc s =
          glowSprite("spark" + std::to_string(dir * 3 + k), "fx_star.png", c.lighter(0.6), r);
      s.sx = s.sy = 0.7;
      int si = t.add(s);
      // The three sparks of each direction travel 400, 700 and 1000 units, and the sign sends them
      // down for dir 1. Each starts two frames after the one before.
      double dist = (dir ? -1 : 1) * (400 + k * 300);
      t.move(si, k * 2, 0, 0, 14 + k * 2, 0, dist);
      t.fade(si, 8 + k * 2, 255, 18 + k * 3, 0);
    }
  }
  flash(t, r, c.lighter(0.7), 0, 16, 0.6, 2.2);
  return t.toJson();
}

json bombBlast() {
  Timeline t(frames(0.6));
  int r = root(t, "bomb");
  NodeDesc rays = glowSprite("rays", "fx_rays.png", hex(0xffd070), r);
  rays.opacity = 0;
  // The index is kept because the scale, spin and opacity tracks below all address this node.
  int ri = t.add(rays);
  t.scale(ri, 0, 0.5, 30, 2.6);
  t.spin(ri, 0, 0, 36, 60);
  t.keys(ri, "opacity", json::array({{{"f", 0}, {"v", 255}}, {{"f", 30}, {"v", 0}}}));
  flash(t, r, hex(0xfff2c0), 0, 22, 0.6, 3.2);
  ringWave(t, r, hex(0xffa040), 2, 30, 0.3, 3.6);
  scatter(t, r, "fx_smoke.png", hex(0xd8c8b8), 6, 150, 2, 36, 1.2, false);
  scatter(t, r, "fx_star.png", hex(0xfff0a0), 8, 200, 0, 28, 0.6, true);
  return t.toJson();
}

json merge() {
  Timeline t(frames(0.5));
  int r = root(t, "merge");
  NodeDesc ring = glowSprite("ring_in", "fx_ring.png", hex(0xfff0b0), r);
  ring.sx = ring.sy = 2.2;
  int ri = t.add(ring);
  // The ring closes in by frame 16, the frame at which the sparkles reach the centre and the flash
  // peaks. Move one of these and the others need to follow.
  t.scale(ri, 0, 2.2, 16, 0.4);
  t.fade(ri, 12, 255, 18, 0);
  for (int k = 0; k < 6; ++k) {  // sparkles pulled into the centre
    // Six starting points 60 degrees apart on a circle of radius 170.
    double a = k * M_PI / 3;
    NodeDesc s = glowSprite("in" + std::to_string(k), "fx_star.png", hex(0xffffff), r);
    s.sx = s.sy = 0.8;
    int i = t.add(s);
    t.move(i, 0, 170 * std::cos(a), 170 * std::sin(a), 16, 0, 0);
    t.fade(i, 12, 255, 17, 0);
  }
  flash(t, r, hex(0xfffbe0), 16, 30, 0.4, 2.0);
  return t.toJson();
}

json portal() {
  Timeline t(120);
  int r = root(t, "portal");
  NodeDesc base = sprite("base", "", r);
  // Squashes everything parented to this empty node into a flat ellipse, so the glow and both
  // swirls appear to lie on the ground. The motes hang from the root instead, and their rise is
  // not flattened.
  base.sy = 0.38;
  int b = t.add(base);
  NodeDesc glow = glowSprite("glow", "fx_flash.png", hex(0x8a6aff), b);
  glow.sx = glow.sy = 0.9;
  int g = t.add(glow);
  pulse(t, g, 120, 0.85, 1.05);
  NodeDesc sw = glowSprite("swirl", "fx_swirl.png", hex(0xb8a0ff), b);
  sw.sx = sw.sy = 0.8;
  int s = t.add(sw);
  // Minus two whole turns here and three whole turns for the second swirl, so both end at the
  // angle they began with and the loop has no visible seam.
  t.spin(s, 0, 0, 120, -720);
  NodeDesc sw2 = glowSprite("swirl2", "fx_swirl.png", hex(0x60d0ff), b);
  sw2.sx = sw2.sy = 0.55;
  int s2 = t.add(sw2);
  t.spin(s2, 0, 0, 120, 1080);
  for (int k = 0; k < 4; ++k) {  // motes rising out of the portal
    NodeDesc m = glowSprite("mote" + std::to_string(k), "fx_spark.png", hex(0xd8ccff), r);
    int i = t.add(m);
    double x = -30 + k * 20;
    // Motes start at frames 0, 30, 60 and 90. The end is capped at 120, so the last one makes its
    // rise in 30 frames instead of 60 and is invisible again when the loop restarts.
    int f0 = k * 30;
    t.keys(i, "position",
           json::array({{{"f", 0}, {"v", {x, 0}}},
                        {{"f", f0}, {"v", {x, 0}}},
                        {{"f", std::min(120, f0 + 60)}, {"v", {x * 0.6, 60}}}}));
    t.keys(i, "opacity",
           json::array({{{"f", 0}, {"v", 0}},
                        {{"f", f0}, {"v", 255}},
                        {{"f", std::min(120, f0 + 60)}, {"v", 0}}}));
  }
  return t.toJson();
}

json colourClearerWake() {
  Timeline t(frames(0.5));
  int r = root(t, "wake");
  NodeDesc rays = glowSprite("rays", "fx_rays.png", hex(0xfff0ff), r);
  rays.opacity = 0;
  int ri = t.add(rays);
  t.scale(ri, 0, 0.3, 24, 1.6);
  t.spin(ri, 0, 0, 30, 120);
  t.keys(ri, "opacity",
         json::array({{{"f", 0}, {"v", 0}}, {{"f", 8}, {"v", 255}}, {{"f", 30}, {"v", 0}}}));
  ringWave(t, r, hex(0xff80ff), 0, 16, 0.4, 1.8);
  // The second ring sets out at frame 8, halfway through the first one's spread, and grows a
  // little larger.
  ringWave(t, r, hex(0x80e0ff), 8, 26, 0.4, 2.0);
  flash(t, r, hex(0xffffff), 0, 20, 0.5, 1.8);
  return t.toJson();
}

json colourClearerWait() {
  Timeline t(60);
  int r = root(t, "push_action");
  NodeDesc sw = glowSprite("swirl", "fx_swirl.png", hex(0xffd0ff), r);
  int s = t.add(sw);
  // One whole turn in 60 frames, the same period as the pulse below, so the animation can repeat
  // without a jump.
  t.spin(s, 0, 0, 60, 360);
  NodeDesc glow = glowSprite("glow", "fx_flash.png", hex(0xfff0b0), r);
  int g = t.add(glow);
  pulse(t, g, 60, 0.9, 1.3);
  return t.toJson();
}

json colourClearerHit() {
  Timeline t(frames(0.3));
  int r = root(t, "hit");
  flash(t, r, hex(0xffffff), 0, 14, 0.4, 1.6);
  ringWave(t, r, hex(0xffe0ff), 0, 18, 0.3, 1.5);
  scatter(t, r, "fx_star.png", hex(0xffffff), 5, 80, 0, 18, 0.5, true);
  return t.toJson();
}

json giftOpen() {
  Timeline t(60);
  int r = root(t, "gift");
  NodeDesc rays = glowSprite("rays", "sp_bright.png", hex(0xfff0c0), r);
  rays.opacity = 0;
  int ri = t.add(rays);
  t.scale(ri, 0, 0.3, 30, 1.4);
  t.spin(ri, 0, 0, 60, 90);
  t.keys(ri, "opacity",
         json::array({{{"f", 0}, {"v", 0}}, {{"f", 10}, {"v", 255}}, {{"f", 60}, {"v", 0}}}));
  int lid = t.add(sprite("lid", "fx_gift_lid.png", r));
  // The lid is thrown up to its highest point at frame 14 and then drops to one side. Its fade
  // ends at frame 40, together with the fall and the spin.
  t.keys(lid, "position",
         json::array({{{"f", 0}, {"v", {0, 30}}},
                      {{"f", 14}, {"v", {30, 150}}},
                      {{"f", 40}, {"v", {70, 60}}}}));
  t.spin(lid, 0, 0, 40, 160);
  t.fade(lid, 24, 255, 40, 0);
  flash(t, r, hex(0xfffbe0), 4, 30, 0.5, 3.0);
  scatter(t, r, "fx_coin.png", hex(0xffffff), 6, 180, 4, 44, 1.0, false);
  // These stars reuse the "bit" names of the coins, and add() renames those that clash.
  scatter(t, r, "fx_star.png", hex(0xfff4a0), 8, 220, 4, 50, 0.7, true);
  return t.toJson();
}

// Looping "selected" glow over a booster button, with the booster itself bobbing.
json boosterSelected(const std::string& icon) {
  Timeline t(60);
  int r = root(t, "magic_action");
  NodeDesc rays = glowSprite("rays", "fx_rays.png", hex(0xfff0a0), r);
  rays.sx = rays.sy = 0.7;
  int ri = t.add(rays);
  t.spin(ri, 0, 0, 60, 90);
  NodeDesc ring = glowSprite("ring", "fx_ring.png", hex(0xffe070), r);
  ring.sx = ring.sy = 0.7;
  int gi = t.add(ring);
  pulse(t, gi, 60, 0.65, 0.8);
  NodeDesc pic = sprite("booster", icon, r);
  pic.sx = pic.sy = 0.7;
  int pi = t.add(pic);
  // The bob and the rocking below both return to their first value at frame 60, which keeps the
  // loop smooth.
  t.keys(pi, "position",
         json::array(
             {{{"f", 0}, {"v", {0, 0}}}, {{"f", 30}, {"v", {0, 8}}}, {{"f", 60}, {"v", {0, 0}}}}));
  t.keys(pi, "rotation",
         json::array({{{"f", 0}, {"v", -8}}, {{"f", 30}, {"v", 8}}, {{"f", 60}, {"v", -8}}}));
  return t.toJson();
}

json hammerStrike() {
  const int end = frames(0.84);  // the hammer lands as the booster's hit comes
  Timeline t(end);
  int r = root(t, "hammer_do");
  NodeDesc h = sprite("hammer", "fx_hammer.png", r);
  // Moves the pivot away from the picture's centre, so the rotation keys swing the hammer round
  // this point instead of spinning it on the spot.
  h.ax = 0.75;
  h.ay = 0.25;
  h.x = 60;
  h.y = 40;
  h.opacity = 0;
  int hi = t.add(h);
  t.keys(hi, "opacity", json::array({{{"f", 0}, {"v", 0}}, {{"f", 8}, {"v", 255}}}));
  // end is 50, so the hammer is drawn back until frame 34, swings through 90 degrees in ten frames
  // to strike at 44, and then recoils slightly.
  t.keys(hi, "rotation",
         json::array({{{"f", 0}, {"v", 0}},
                      {{"f", end - 16}, {"v", -55}},
                      {{"f", end - 6}, {"v", 35}},
                      {{"f", end}, {"v", 30}}}));
  t.keys(hi, "scale",
         json::array({{{"f", 0}, {"v", {0.6, 0.6}}},
                      {{"f", 10}, {"v", {1.1, 1.1}}},
                      {{"f", end}, {"v", {1.0, 1.0}}}}));
  // Begins one frame before the end of the swing, with the ring starting on the strike itself.
  // Both are over at the last frame.
  flash(t, r, hex(0xffffff), end - 7, end, 0.3, 1.5);
  ringWave(t, r, hex(0xfff0a0), end - 6, end, 0.2, 1.4);
  return t.toJson();
}

json bombStrike() {
  const int end = frames(1.475);
  Timeline t(end);
  int r = root(t, "bomb_do");
  int b = t.add(sprite("bomb", "fx_bomb.png", r));
  // Drops in by frame 22, bounces up by 18 and lies still from frame 34, just before the throbbing
  // starts.
  t.keys(b, "position",
         json::array({{{"f", 0}, {"v", {0, 260}}},
                      {{"f", 22}, {"v", {0, 0}}},
                      {{"f", 28}, {"v", {0, 18}}},
                      {{"f", 34}, {"v", {0, 0}}}}));
  json sc = json::array({{{"f", 0}, {"v", {0.9, 0.9}}}});
  // With end at 89 this makes keys at 36, 44, 52, 60, 68 and 76, with scales 1.0, 1.14, 1.12,
  // 1.26, 1.24 and 1.38: a throb that keeps growing. Stopping before end - 8 keeps every key ahead
  // of the final swelling at end - 6, as rising frame order demands.
  for (int f = 36, k = 0; f < end - 8; f += 8, ++k) {
    double s = 1.0 + 0.06 * k + (k % 2 ? 0.08 : 0);
    sc.push_back({{"f", f}, {"v", {s, s}}});
  }
  sc.push_back({{"f", end - 6}, {"v", {1.8, 1.8}}});
  t.keys(b, "scale", sc);
  t.keys(b, "opacity", json::array({{{"f", end - 6}, {"v", 255}}, {{"f", end - 2}, {"v", 0}}}));
  // Parented to the bomb rather than the root, so the spark follows its fall and its throbbing.
  NodeDesc spark = glowSprite("fuse", "fx_star.png", hex(0xffd040), b);
  spark.x = 28;
  spark.y = 38;
  spark.sx = spark.sy = 0.5;
  int si = t.add(spark);
  json fs = json::array();
  // A key every six frames, switching between 0.4 and 0.7, makes the fuse flicker right through
  // the animation.
  for (int f = 0; f <= end; f += 6)
    fs.push_back({{"f", f}, {"v", {(f / 6) % 2 ? 0.7 : 0.4, (f / 6) % 2 ? 0.7 : 0.4}}});
  t.keys(si, "scale", fs);
  flash(t, r, hex(0xfff0c0), end - 8, end, 0.6, 2.8);
  ringWave(t, r, hex(0xffa040), end - 7, end, 0.3, 2.6);
  return t.toJson();
}

json sameStrike() {
  const int end = frames(1.584);
  Timeline t(end);
  int r = root(t, "same_do");
  NodeDesc rays = glowSprite("rays", "fx_rays.png", hex(0xffe0ff), r);
  rays.opacity = 0;
  int ri = t.add(rays);
  t.scale(ri, 10, 0.5, end, 2.2);
  t.spin(ri, 0, 0, end, 240);
  t.keys(ri, "opacity",
         json::array({{{"f", 0}, {"v", 0}}, {{"f", 20}, {"v", 200}}, {{"f", end}, {"v", 0}}}));
  int ball = t.add(sprite("ball", "fx_rainbow.png", r));
  t.keys(ball, "position",
         json::array({{{"f", 0}, {"v", {-180, 120}}},
                      {{"f", 30}, {"v", {0, 40}}},
                      {{"f", end - 20}, {"v", {0, 0}}}}));
  t.spin(ball, 0, 0, end, 720);
  // The ball grows to full size as it flies in, swells a little until ten frames before the end
  // and then collapses. The flash starts with the collapse, and the two rings start two frames
  // before and after it.
  t.keys(ball, "scale",
         json::array({{{"f", 0}, {"v", {0.4, 0.4}}},
                      {{"f", 30}, {"v", {1.0, 1.0}}},
                      {{"f", end - 10}, {"v", {1.2, 1.2}}},
                      {{"f", end}, {"v", {0.2, 0.2}}}}));
  ringWave(t, r, hex(0xff80ff), end - 12, end, 0.3, 2.2);
  ringWave(t, r, hex(0x80e0ff), end - 8, end, 0.3, 2.6);
  flash(t, r, hex(0xffffff), end - 10, end, 0.4, 2.4);
  return t.toJson();
}

json purchase() {
  Timeline t(frames(0.8));
  int r = root(t, "buy");
  flash(t, r, hex(0xfff4c0), 0, 24, 0.4, 2.0);
  ringWave(t, r, hex(0xffd060), 0, 30, 0.3, 2.2);
  for (int k = 0; k < 6; ++k) {  // stars rising above the picture
    NodeDesc s = glowSprite("rise" + std::to_string(k), "fx_star.png", hex(0xfff0a0), r);
    s.sx = s.sy = 0.6;
    int i = t.add(s);
    // Six stars spaced 30 apart from -75 to 75, symmetrical about the centre. They drift outwards
    // to 1.2 times that distance while rising by 160 or 200 in turn.
    double x = -75 + k * 30;
    t.move(i, k * 3, x, 0, 30 + k * 3, x * 1.2, 160 + (k % 2) * 40);
    // Each star fades three frames after its neighbour, but the end is capped at the timeline's 48
    // frames: the fades finish at 40, 43, 46, 48, 48 and 48.
    t.fade(i, 20 + k * 3, 255, std::min(48, 40 + k * 3), 0);
  }
  return t.toJson();
}

json virusGrowth() {
  Timeline t(frames(0.5));
  int r = root(t, "virus");
  NodeDesc goo = glowSprite("goo", "fx_flash.png", hex(0xc070ff), r);
  goo.opacity = 0;
  int g = t.add(goo);
  t.scale(g, 0, 0.2, 18, 1.3);
  t.keys(g, "opacity", json::array({{{"f", 0}, {"v", 200}}, {{"f", 18}, {"v", 0}}}));
  int v = t.add(sprite("body", "virus.png", r));
  // Alternates wide and flat with narrow and tall, by less each time, so the body wobbles like
  // jelly before it settles at its normal size on the last frame.
  t.keys(v, "scale",
         json::array({{{"f", 0}, {"v", {0.05, 0.05}}},
                      {{"f", 12}, {"v", {1.2, 0.85}}},
                      {{"f", 18}, {"v", {0.9, 1.12}}},
                      {{"f", 24}, {"v", {1.05, 0.96}}},
                      {{"f", 30}, {"v", {1, 1}}}}));
  t.keys(v, "rotation", json::array({{{"f", 0}, {"v", -30}}, {{"f", 18}, {"v", 0}}}));
  scatter(t, r, "fx_spark.png", hex(0xb060f0), 5, 60, 4, 24, 0.8, true);
  return t.toJson();
}

json shooterFiring() {
  Timeline t(frames(0.5));
  int r = root(t, "shooter");
  int s = t.add(sprite("body", "virus_shooter.png", r));
  t.keys(s, "scale",
         json::array({{{"f", 0}, {"v", {1, 1}}},
                      {{"f", 8}, {"v", {1.18, 0.8}}},
                      {{"f", 14}, {"v", {0.88, 1.18}}},
                      {{"f", 22}, {"v", {1.05, 0.95}}},
                      {{"f", 30}, {"v", {1, 1}}}}));
  NodeDesc puff = sprite("puff", "fx_smoke.png", r);
  // The smoke is blended normally, so its tint is set by hand instead of through glowSprite.
  puff.r = 190, puff.g = 120, puff.b = 240;
  puff.opacity = 0;
  int p = t.add(puff);
  // The puff leaves at frame 12, as the body springs from its squash at 8 to its full stretch at
  // 14, so the stretch seems to push it out.
  t.move(p, 12, 0, 10, 30, 0, 90);
  t.scale(p, 12, 0.3, 30, 1.2);
  t.keys(p, "opacity",
         json::array({{{"f", 0}, {"v", 0}}, {{"f", 12}, {"v", 255}}, {{"f", 30}, {"v", 0}}}));
  return t.toJson();
}

// A creature's hop: crouch, stretch while the node jumps (0.16 s delay + 0.24 s jump), land.
json creatureJump(const std::string& frame) {
  Timeline t(frames(0.4));
  int r = root(t, "jump");
  int c = t.add(sprite("body", frame, r));
  // The 0.16 s delay ends at about frame 10, so the deepest crouch at 9 comes just before
  // take-off. The squash at 22 is the landing, and the shape is back to normal on the last frame.
  // A change in the jump's timing would have to be matched here.
  t.keys(c, "scale",
         json::array({{{"f", 0}, {"v", {1, 1}}},
                      {{"f", 9}, {"v", {1.2, 0.75}}},
                      {{"f", 14}, {"v", {0.85, 1.2}}},
                      {{"f", 20}, {"v", {0.95, 1.05}}},
                      {{"f", 22}, {"v", {1.15, 0.85}}},
                      {{"f", 24}, {"v", {1, 1}}}}));
  NodeDesc dust = sprite("dust", "fx_smoke.png", r);
  // The dust belongs to the root, not the body, so squashing and stretching the creature does not
  // distort it.
  dust.y = -30;
  dust.opacity = 0;
  int d = t.add(dust);
  t.scale(d, 8, 0.3, 20, 1.0);
  t.keys(d, "opacity",
         json::array({{{"f", 0}, {"v", 0}}, {{"f", 9}, {"v", 200}}, {{"f", 20}, {"v", 0}}}));
  return t.toJson();
}

}  // namespace

// ---- writer ----

bool writeTimelines(Output& out) {
  bool ok = true;
  auto put = [&](const std::string& name, const json& j) {
    // Writing comes first in the expression, so every file is still attempted after a failure, and
    // ok stays false once any write has failed.
    ok = out.bytes(name, j.dump() + "\n") && ok;
  };
  // The same index picks the tone inside the effect and the name in the path, which keeps picture
  // and file name in step.
  for (int c = 0; c < 5; ++c) {
    std::string cn = colourName(c);
    put("csb_effect1/play_effect_yuansuxiaochu_" + cn + ".csb", burst(c));
    put("csb_effect1/play_effect_shuxiao_" + cn + ".csb", lineSweep(c));
  }
  put("csb_effect1/play_effect_bomb.csb", bombBlast());
  put("csb_effect1/play_effect_hecheng.csb", merge());
  put("csb_effect1/play_effect_chuansongmen.csb", portal());
  put("csb_effect1/play_effect_same_evokers.csb", colourClearerWake());
  put("csb_effect1/play_effect_same_exp.csb", colourClearerWait());
  put("csb_effect1/play_effect_same_exp_end.csb", colourClearerHit());
  put("csb_effect1/play_effect_lihe.csb", giftOpen());
  // Common path prefix for the booster files: a looping "selected" version and a one-off "do"
  // version for each of the three, plus the purchase effect.
  const std::string m = "csb_effect1/effect_magic/csbeffect_magic_";
  put(m + "hammer_selected.csb", boosterSelected("fx_hammer.png"));
  put(m + "bomb_selected.csb", boosterSelected("fx_bomb.png"));
  put(m + "same_selected.csb", boosterSelected("fx_rainbow.png"));
  put(m + "hammer_do.csb", hammerStrike());
  put(m + "bomb_do.csb", bombStrike());
  put(m + "same_do.csb", sameStrike());
  put(m + "buy_above.csb", purchase());
  put("virus.csb", virusGrowth());
  put("virus_shooter.csb", shooterFiring());
  // Both creatures share the same hop and differ only in the body picture.
  put("monster1.csb", creatureJump("moveable1.png"));
  put("monster2.csb", creatureJump("moveable2.png"));
  return ok;
}

}  // namespace assetgen
