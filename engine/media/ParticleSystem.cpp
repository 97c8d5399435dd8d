// Particle emitter files, the emitter simulation and its batched quads.
//
// Sections: reading emitter files; creation; emission; simulation; drawing.
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/media/Plist.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/Texture.h"

namespace ox {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr int kParticleLimit = 10000;  // more than any effect needs; bounds bad files

// A function-local static is built on first use, so loading does not depend on the order in which
// globals are initialised.
std::map<std::string, std::shared_ptr<const ParticleConfig>>& cache() {
  static std::map<std::string, std::shared_ptr<const ParticleConfig>> c;
  return c;
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/", and a bare name gives an empty string.
std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

// --- reading emitter files

bool ParticleConfig::fromPlist(const PlistValue& root, const std::string& file, ParticleConfig& out,
                               std::string& error) {
  auto fail = [&](const std::string& what) {
    error = file + ": " + what;
    return false;
  };
  if (!root.isDict()) return fail("the property list must hold a dictionary of emitter keys");
  // Tested before 'maxParticles' so that a sprite sheet is named as such instead of being reported
  // for a missing key.
  if (root.has("frames")) return fail("this is a sprite sheet, not a particle system");
  if (!root.has("maxParticles")) return fail("missing 'maxParticles'");
  // Every number must read as one; a key given as anything else is an error, not a zero.
  std::string bad;
  // An absent key quietly takes the fallback. A bad value also returns the fallback but leaves a
  // message in bad, where the first one stays, so reading runs on and a single check near the end
  // reports it.
  auto num = [&](const char* key, float fallback) {
    const PlistValue* v = root.find(key);
    if (!v) return fallback;
    // NAN as the fallback makes a value with no numeric reading distinguishable from a real 0.
    double d = v->asNumber(NAN);
    if (!std::isfinite(d) || std::fabs(d) > 1e9) {
      if (bad.empty())
        bad =
            std::string("'") + key + (std::isfinite(d) ? "' is out of range" : "' is not a number");
      return fallback;
    }
    return static_cast<float>(d);
  };
  // Each channel falls back by itself, so a file may give only some of the four. Variances are
  // held to 0-1 as well.
  auto color = [&](const char* prefix, Color4F fallback) {
    std::string p = prefix;
    return Color4F{clamp01(num((p + "Red").c_str(), fallback.r)),
                   clamp01(num((p + "Green").c_str(), fallback.g)),
                   clamp01(num((p + "Blue").c_str(), fallback.b)),
                   clamp01(num((p + "Alpha").c_str(), fallback.a))};
  };
  ParticleConfig c;
  int type = static_cast<int>(num("emitterType", 0));
  if (type != 0 && type != 1) return fail("'emitterType' must be 0 (gravity) or 1 (radial)");
  c.mode = type == 1 ? Mode::Radius : Mode::Gravity;
  c.duration = num("duration", -1);
  float maxParticles = num("maxParticles", 0);
  // Compared as a float before the cast. A 'maxParticles' that is not a number arrives as 0,
  // passes here and is reported through bad.
  if (maxParticles < 0 || maxParticles > kParticleLimit)
    return fail("'maxParticles' must be between 0 and " + std::to_string(kParticleLimit));
  c.maxParticles = static_cast<int>(maxParticles);
  c.life = std::max(0.0f, num("particleLifespan", 1));
  c.lifeVar = num("particleLifespanVariance", 0);
  // Spreads the full count over one lifetime: 100 particles living 2 seconds give 50 per second. A
  // life of 0 gives rate 0, which update treats as no emission. The rate is derived only here, so
  // changing life or maxParticles through config() later leaves it as it was.
  c.emissionRate = c.life > 0 ? c.maxParticles / c.life : 0;
  c.angle = num("angle", 90);
  c.angleVar = num("angleVariance", 0);
  c.sourcePosVar = {num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0)};
  c.startSize = num("startParticleSize", 8);
  c.startSizeVar = num("startParticleSizeVariance", 0);
  c.endSize = num("finishParticleSize", -1);
  c.endSizeVar = num("finishParticleSizeVariance", 0);
  c.startColor = color("startColor", {1, 1, 1, 1});
  c.startColorVar = color("startColorVariance", {0, 0, 0, 0});
  // Without a finish colour the particle aims for the start colour, so startColor has to be read
  // first; startSpin and endSpin below are tied in the same way.
  c.endColor = color("finishColor", c.startColor);
  c.endColorVar = color("finishColorVariance", {0, 0, 0, 0});
  c.startSpin = num("rotationStart", 0);
  c.startSpinVar = num("rotationStartVariance", 0);
  c.endSpin = num("rotationEnd", c.startSpin);
  c.endSpinVar = num("rotationEndVariance", 0);
  c.gravity = {num("gravityx", 0), num("gravityy", 0)};
  c.speed = num("speed", 0);
  c.speedVar = num("speedVariance", 0);
  c.radialAccel = num("radialAcceleration", 0);
  c.radialAccelVar = num("radialAccelVariance", 0);
  c.tangentialAccel = num("tangentialAcceleration", 0);
  c.tangentialAccelVar = num("tangentialAccelVariance", 0);
  // Particles begin at the file's maximum radius and travel towards its minimum.
  c.startRadius = num("maxRadius", 0);
  c.startRadiusVar = num("maxRadiusVariance", 0);
  c.endRadius = num("minRadius", 0);
  c.rotatePerSecond = num("rotatePerSecond", 0);
  c.rotatePerSecondVar = num("rotatePerSecondVariance", 0);
  int src = static_cast<int>(num("blendFuncSource", 770));
  int dst = static_cast<int>(num("blendFuncDestination", 771));
  // Only destination 1 with source 770 or 1 becomes Additive; every other pair is drawn as Normal.
  c.blend = dst == 1 && (src == 770 || src == 1) ? BlendMode::Additive : BlendMode::Normal;
  if (!bad.empty()) return fail(bad);
  if (const PlistValue* t = root.find("textureFileName"); t && !t->asString().empty()) {
    // A picture in the emitter's own folder wins: "fx/fire.plist" naming "spark.png" tries
    // "fx/spark.png" first. Otherwise the name stays as written.
    std::string beside = folderOf(file) + t->asString();
    c.textureFile = FileUtils::instance().isFileExist(beside) ? beside : t->asString();
  }
  // Written only after every check has passed, so a failed read leaves the caller's settings
  // alone.
  out = c;
  return true;
}

std::shared_ptr<const ParticleConfig> ParticleConfig::load(const std::string& path,
                                                           std::string& error) {
  // Kept by the file found, so that a name the search paths no longer hold is not answered.
  std::string full = FileUtils::instance().fullPathForFilename(path);
  // An empty path is never answered from the cache; it goes on to readAsset, which supplies the
  // error text.
  if (auto it = cache().find(full); !full.empty() && it != cache().end()) return it->second;
  std::string text;
  if (!FileUtils::instance().readAsset(path, text, error, "no such file")) return nullptr;
  PlistValue root;
  if (!parsePlist(text, path, root, error)) return nullptr;
  auto c = std::make_shared<ParticleConfig>();
  if (!fromPlist(root, path, *c, error)) return nullptr;
  // Reached only on success, so a broken file is read again on the next request and can load once
  // it is corrected.
  cache()[full] = c;
  return c;
}

// Running systems are unaffected, since each one works on its own copy of the settings.
void ParticleConfig::purgeCache() {
  cache().clear();
}

// --- creation

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  std::string error;
  auto config = ParticleConfig::load(plistFile, error);
  if (!config) log("%s", error.c_str());
  auto* p = new ParticleSystem();
  p->initWithConfig(config ? *config : ParticleConfig(), config != nullptr);
  return autoreleased(p);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
  auto* p = new ParticleSystem();
  p->initWithConfig(config, true);
  return autoreleased(p);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, bool loaded) {
  // A private copy, so setters such as setBlendMode and setDuration change this system and not the
  // cached settings.
  config_ = config;
  loaded_ = loaded;
  if (!loaded_) {
    config_.maxParticles = 0;
    // With a duration of 0 the first update calls stopSystem, and having no particles the node
    // then meets the condition for auto-removal.
    config_.duration = 0;
  }
  if (!config_.textureFile.empty()) setTexture(config_.textureFile);
  // Settings given to createWithConfig have not passed fromPlist's limit, so the memory set aside
  // up front is capped here.
  particles_.reserve(static_cast<size_t>(std::min(config_.maxParticles, kParticleLimit)));
  scheduleUpdate();
  return true;
}

void ParticleSystem::setTexture(Texture* texture) {
  // Null removes the image, and draw then uses the full 0-1 texture coordinates with no texture.
  frame_ = texture ? SpriteFrame::createWithTexture(texture) : nullptr;
}

void ParticleSystem::setTexture(const std::string& file) {
  if (SpriteFrame* f = SpriteFrameCache::instance().frameForImage(file)) frame_ = f;
}

void ParticleSystem::setSpriteFrame(SpriteFrame* frame) {
  frame_ = frame;
}

Texture* ParticleSystem::getTexture() const {
  return frame_ ? frame_->getTexture() : nullptr;
}

void ParticleSystem::stopSystem() {
  active_ = false;
  // Leaves elapsed_ at the end of the run. Both ways of starting again set it back to 0, or the
  // next update would stop the system at once.
  elapsed_ = config_.duration;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

void ParticleSystem::resumeSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
}

// --- emission

float ParticleSystem::random01() {
  // xorshift32: the same sequence on every machine and run.
  rng_ ^= rng_ << 13;
  // The state must never be 0, because shifts and xors of 0 stay 0 for ever; setSeed therefore
  // turns a seed of 0 into 1.
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the upper 24 bits, which a float holds exactly, so the largest result is
  // 16777215/16777216 and 1 is never returned.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

// Draws one particle's random values in a fixed order. Adding, removing or moving a random11()
// call changes every later particle for the same seed.
void ParticleSystem::emit() {
  const ParticleConfig& c = config_;
  Particle p{};
  p.timeLeft = c.life + c.lifeVar * random11();
  // Leaves before the divisions by timeLeft below. The caller still takes the interval off its
  // counter, so its loop ends even if no particle is added.
  if (p.timeLeft <= 0) return;
  p.pos = {c.sourcePosVar.x * random11(), c.sourcePosVar.y * random11()};
  if (positionType_ == PositionType::FREE) {
    // Only the translation is remembered; the node's rotation and scale are applied at draw time.
    Affine w = getNodeToWorldTransform();
    p.origin = {w.tx, w.ty};
  }
  auto jitter = [&](const Color4F& base, const Color4F& var) {
    return Color4F{clamp01(base.r + var.r * random11()), clamp01(base.g + var.g * random11()),
                   clamp01(base.b + var.b * random11()), clamp01(base.a + var.a * random11())};
  };
  p.color = jitter(c.startColor, c.startColorVar);
  Color4F end = jitter(c.endColor, c.endColorVar);
  // Rates are per second over this particle's own life: alpha going from 1 to 0 in 2 seconds gives
  // -0.5.
  p.deltaColor = {(end.r - p.color.r) / p.timeLeft, (end.g - p.color.g) / p.timeLeft,
                  (end.b - p.color.b) / p.timeLeft, (end.a - p.color.a) / p.timeLeft};
  p.size = std::max(0.0f, c.startSize + c.startSizeVar * random11());
  // A negative end size reuses the randomised start size, which makes deltaSize exactly 0.
  float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * random11());
  p.deltaSize = (endSize - p.size) / p.timeLeft;
  p.rotation = c.startSpin + c.startSpinVar * random11();
  p.deltaRotation = (c.endSpin + c.endSpinVar * random11() - p.rotation) / p.timeLeft;
  float angle = (c.angle + c.angleVar * random11()) * kDegToRad;
  if (c.mode == ParticleConfig::Mode::Gravity) {
    float speed = c.speed + c.speedVar * random11();
    p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
  } else {
    p.radius = c.startRadius + c.startRadiusVar * random11();
    p.deltaRadius = (c.endRadius - p.radius) / p.timeLeft;
    p.angle = angle;
    // Held in radians per second, because update adds it to an angle in radians.
    p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kDegToRad;
    // Replaces the source offset set above: in this mode the position follows from angle and
    // radius alone.
    p.pos = Vec2(std::cos(angle), std::sin(angle)) * p.radius;
  }
  particles_.push_back(p);
}

// --- simulation

void ParticleSystem::update(float dt) {
  const ParticleConfig& c = config_;
  if (active_ && c.emissionRate > 0) {
    // Seconds between two particles. At 50 per second this is 0.02, so a dt of 0.05 emits two and
    // carries about 0.01 over to the next frame.
    float rate = 1.0f / c.emissionRate;
    emitCounter_ += dt;
    while (emitCounter_ > rate && static_cast<int>(particles_.size()) < c.maxParticles) {
      emit();
      emitCounter_ -= rate;
    }
    // Time gathered while the system is full is dropped; kept, it would come out as a burst as
    // soon as places became free.
    if (static_cast<int>(particles_.size()) >= c.maxParticles) emitCounter_ = 0;
  }
  if (active_) {
    elapsed_ += dt;
    // A negative duration never ends by itself.
    if (c.duration >= 0 && elapsed_ >= c.duration) stopSystem();
  }
  // Survivors are copied down over the dead in the same vector. alive never passes the particle
  // being read, so nothing unread is overwritten and the drawing order is kept.
  size_t alive = 0;
  for (Particle& p : particles_) {
    p.timeLeft -= dt;
    if (p.timeLeft <= 0) continue;
    if (c.mode == ParticleConfig::Mode::Gravity) {
      Vec2 radial;
      float len = p.pos.length();
      // A particle exactly on the origin has no outward direction, and dividing by its length
      // would give NaN.
      if (len > 0) radial = p.pos / len;
      // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
      Vec2 tangential(-radial.y, radial.x);
      Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
      // Velocity changes before position, so this frame's acceleration already counts in this
      // frame's movement.
      p.dir += accel * dt;
      p.pos += p.dir * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    // The last step can overshoot the end colour, and draw converts these values to bytes, which
    // needs them within 0-1.
    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    particles_[alive++] = p;
  }
  particles_.resize(alive);
  if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
    unscheduleUpdate();
    // Detaching comes last, and no member is touched after it.
    removeFromParent();
  }
}

// --- drawing

void ParticleSystem::draw(Renderer& r, const Affine& world) {
  if (particles_.empty()) return;
  // Clearing keeps the capacity, so later frames reuse the buffer.
  vertices_.clear();
  vertices_.reserve(particles_.size() * 6);
  const float opacity = getDisplayedOpacity() / 255.0f;
  const Color3B tint = getDisplayedColor();
  // Listed in the order of corner[] below, from bottom left counterclockwise, with v growing
  // downwards in the image.
  Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  if (frame_) frame_->texCoords(uv);
  for (const Particle& p : particles_) {
    // FREE particles keep the place they were emitted at; GROUPED ones follow the node.
    Vec2 base = positionType_ == PositionType::FREE ? p.origin : Vec2(world.tx, world.ty);
    float half = p.size / 2;
    float rad = -p.rotation * kDegToRad;  // clockwise
    // Half the size is folded into sine and cosine, so the corners need only sums. With no
    // rotation and size 8 they are (-4, -4), (4, -4), (4, 4) and (-4, 4).
    float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
    Vec2 corner[4] = {
        {-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {cs - sn, sn + cs}, {-cs - sn, -sn + cs}};
    // The tint is already 0-255, so colour 0.5 with tint 255 gives 127. Opacity was brought to 0-1
    // and alpha needs the factor 255 again.
    Color4B col{static_cast<uint8_t>(p.color.r * tint.r), static_cast<uint8_t>(p.color.g * tint.g),
                static_cast<uint8_t>(p.color.b * tint.b),
                static_cast<uint8_t>(p.color.a * opacity * 255)};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      Vec2 local = p.pos + corner[i];
      // base stands in for the translation, so world.tx and world.ty must not be added here as
      // well.
      v[i].pos = {world.a * local.x + world.c * local.y + base.x,
                  world.b * local.x + world.d * local.y + base.y};
      v[i].uv = uv[i];
      v[i].color = col;
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
  }
  r.drawTriangles(getTexture(), config_.blend, vertices_.data(), vertices_.size());
}

}  // namespace ox
