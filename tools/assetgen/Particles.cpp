// Particle systems (.plist emitters): blocker debris, the colour-clearer sparks by colour and
// the star bursts of the home logo, praise words and arriving goal fruit.
#include "Fruit.h"
#include "Output.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace assetgen {

namespace {

// Builds every particle effect as a map of numeric settings plus a texture path, then prints it as
// an XML property list. base() fills the map with defaults, an effect function overwrites what it
// needs, and writeParticles() passes the text from plist() to Output. The map is ordered, so keys
// come out sorted by name and equal settings give equal bytes. Key names are plain strings that
// nothing checks: a misspelt one adds a new entry and leaves the default in force.
struct Emitter {
  std::map<std::string, double> num;
  std::string texture;
};

// Defaults shared by every emitter; each effect overrides what it needs.
Emitter base() {
  Emitter e;
  // Zeros are stored rather than left out, so every emitter is written with the same set of keys;
  // the effects below only replace values that base() has already set.
  const char* zero[] = {"emitterType",
                        "particleLifespanVariance",
                        "angle",
                        "angleVariance",
                        "speedVariance",
                        "gravityx",
                        "gravityy",
                        "radialAcceleration",
                        "radialAccelVariance",
                        "tangentialAcceleration",
                        "tangentialAccelVariance",
                        "sourcePositionVariancex",
                        "sourcePositionVariancey",
                        "startParticleSizeVariance",
                        "finishParticleSizeVariance",
                        "startColorVarianceRed",
                        "startColorVarianceGreen",
                        "startColorVarianceBlue",
                        "startColorVarianceAlpha",
                        "finishColorVarianceRed",
                        "finishColorVarianceGreen",
                        "finishColorVarianceBlue",
                        "finishColorVarianceAlpha",
                        "rotationStart",
                        "rotationStartVariance",
                        "rotationEnd",
                        "rotationEndVariance",
                        "maxRadius",
                        "maxRadiusVariance",
                        "minRadius",
                        "rotatePerSecond",
                        "rotatePerSecondVariance"};
  for (const char* k : zero) e.num[k] = 0;
  e.num["duration"] = 0.1;
  e.num["maxParticles"] = 20;
  e.num["particleLifespan"] = 0.6;
  e.num["speed"] = 200;
  e.num["startParticleSize"] = 24;
  e.num["finishParticleSize"] = 8;
  for (const char* c : {"Red", "Green", "Blue", "Alpha"}) {
    e.num[std::string("startColor") + c] = 1;
    e.num[std::string("finishColor") + c] = 1;
  }
  // Has to follow the loop, which has just set this key to 1. By default a particle ends fully
  // transparent.
  e.num["finishColorAlpha"] = 0;
  e.num["blendFuncSource"] = 770;
  e.num["blendFuncDestination"] = 771;
  return e;
}

// Replaces all eight start and finish channels, alpha included, but leaves the colour variances
// alone, so those may be set before or after this call.
void colour(Emitter& e, const Rgba& start, const Rgba& finish) {
  e.num["startColorRed"] = start.r;
  e.num["startColorGreen"] = start.g;
  e.num["startColorBlue"] = start.b;
  e.num["startColorAlpha"] = start.a;
  e.num["finishColorRed"] = finish.r;
  e.num["finishColorGreen"] = finish.g;
  e.num["finishColorBlue"] = finish.b;
  e.num["finishColorAlpha"] = finish.a;
}

std::string plist(const Emitter& e) {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    << "<plist version=\"1.0\">\n<dict>\n";
  // Keys listed here are written as <integer>, all others as <real>. A new whole-number setting
  // has to be added to this list.
  const char* ints[] = {"emitterType", "maxParticles", "blendFuncSource", "blendFuncDestination"};
  for (const auto& [k, v] : e.num) {
    bool isInt = false;
    // k is a std::string, so this compares the characters, not the pointers.
    for (const char* i : ints) isInt = isInt || k == i;
    char buf[64];
    if (isInt) {
      // The cast drops any fraction: 36.0 becomes <integer>36</integer>, while a real such as 0.6
      // is printed below as 0.6000.
      std::snprintf(buf, sizeof buf, "<integer>%d</integer>", int(v));
    } else {
      std::snprintf(buf, sizeof buf, "<real>%.4f</real>", v);
    }
    o << "  <key>" << k << "</key>" << buf << "\n";
  }
  // The texture path goes in unescaped, so it must not contain XML special characters such as & or
  // <.
  o << "  <key>textureFileName</key><string>" << e.texture << "</string>\n</dict>\n</plist>\n";
  return o.str();
}

// 90 degrees plus or minus 180 covers the full circle. The strong negative gravity works against
// the 90 degree direction: a piece leaving that way at 230 stops rising after 230 / 900, about
// 0.26 s, and falls for the rest of its 0.7 s.
Emitter debris() {
  Emitter e = base();
  e.texture = "csb_effect1/tietu/piece_brick1.png";
  e.num["maxParticles"] = 14;
  e.num["duration"] = 0.08;
  e.num["particleLifespan"] = 0.7;
  e.num["particleLifespanVariance"] = 0.15;
  e.num["angle"] = 90;
  e.num["angleVariance"] = 180;
  e.num["speed"] = 230;
  e.num["speedVariance"] = 80;
  e.num["gravityy"] = -900;
  e.num["sourcePositionVariancex"] = 12;
  e.num["sourcePositionVariancey"] = 12;
  e.num["startParticleSize"] = 30;
  e.num["startParticleSizeVariance"] = 8;
  e.num["finishParticleSize"] = 14;
  e.num["rotationEnd"] = 360;
  e.num["rotationEndVariance"] = 240;
  colour(e, Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 0});
  return e;
}

// The negative radial acceleration pulls sparks back towards the source: at the mean values one
// gets 260 * 0.75 - 200 * 0.75² / 2, about 139 units out, instead of 195. Finishing on the same
// colour with zero alpha makes the spark fade without changing to another hue.
Emitter sparks(const Rgba& c) {
  Emitter e = base();
  e.texture = "fx_star.png";
  e.num["maxParticles"] = 36;
  e.num["duration"] = 0.12;
  e.num["particleLifespan"] = 0.75;
  e.num["particleLifespanVariance"] = 0.2;
  e.num["angle"] = 90;
  e.num["angleVariance"] = 180;
  e.num["speed"] = 260;
  e.num["speedVariance"] = 90;
  e.num["radialAcceleration"] = -200;
  e.num["startParticleSize"] = 34;
  e.num["startParticleSizeVariance"] = 10;
  e.num["finishParticleSize"] = 6;
  e.num["rotationEnd"] = 180;
  e.num["rotationEndVariance"] = 180;
  colour(e, c.lighter(0.4), c.withAlpha(0));
  e.num["startColorVarianceGreen"] = 0.1;
  e.num["blendFuncDestination"] = 1;
  return e;
}

Emitter twinkles() {
  Emitter e = base();
  e.texture = "fx_star.png";
  // A duration of -1 is the particle format's convention for an emitter that runs until it is
  // stopped; the other effects are short bursts.
  e.num["duration"] = -1;
  e.num["maxParticles"] = 24;
  e.num["particleLifespan"] = 1.6;
  e.num["particleLifespanVariance"] = 0.5;
  e.num["angle"] = 90;
  e.num["angleVariance"] = 60;
  e.num["speed"] = 18;
  e.num["speedVariance"] = 10;
  e.num["sourcePositionVariancex"] = 190;
  e.num["sourcePositionVariancey"] = 70;
  e.num["startParticleSize"] = 30;
  e.num["startParticleSizeVariance"] = 14;
  e.num["finishParticleSize"] = 4;
  e.num["rotationEnd"] = 90;
  colour(e, Rgba{1, 0.97, 0.75, 1}, Rgba{1, 0.85, 0.4, 0});
  e.num["blendFuncDestination"] = 1;
  return e;
}

// The spread follows the arguments, so bursts of different strength keep their look: speed 300
// varies by 105 (195 to 405), and size 40 varies by 14 and shrinks to 8.
Emitter starBurst(int count, double speed, double size) {
  Emitter e = base();
  e.texture = "fx_star.png";
  e.num["maxParticles"] = count;
  e.num["duration"] = 0.15;
  e.num["particleLifespan"] = 0.9;
  e.num["particleLifespanVariance"] = 0.25;
  e.num["angle"] = 90;
  e.num["angleVariance"] = 180;
  e.num["speed"] = speed;
  e.num["speedVariance"] = speed * 0.35;
  e.num["gravityy"] = -180;
  e.num["startParticleSize"] = size;
  e.num["startParticleSizeVariance"] = size * 0.35;
  e.num["finishParticleSize"] = size * 0.2;
  e.num["rotationEnd"] = 270;
  e.num["rotationEndVariance"] = 90;
  colour(e, Rgba{1, 0.98, 0.7, 1}, Rgba{1, 0.7, 0.2, 0});
  e.num["startColorVarianceBlue"] = 0.2;
  e.num["blendFuncDestination"] = 1;
  return e;
}

}  // namespace

bool writeParticles(Output& out) {
  bool ok = out.bytes("csb_effect1/particle_barrier.plist", plist(debris()));
  // The same index picks the file name and the spark colour, so the two stay matched. The write
  // stands to the left of &&, so an earlier failure does not skip later files but still makes the
  // result false.
  for (int c = 0; c < 5; ++c)
    ok = out.bytes(
             std::string("csb_effect1/play_effect_particle_xiaochu_") + colourName(c) + ".plist",
             plist(sparks(colourTone(c)))) &&
         ok;
  ok = out.bytes("particle_home_star.plist", plist(twinkles())) && ok;
  ok = out.bytes("particle_praise_star.plist", plist(starBurst(50, 300, 40))) && ok;
  ok = out.bytes("particle_xingxing_star.plist", plist(starBurst(24, 200, 44))) && ok;
  return ok;
}

}  // namespace assetgen
