// Particle systems: an emitter read from a `.plist` file (gravity or radial mode), simulated on the
// per-frame update and drawn as textured quads in one batch.
//
// Sections: emitter settings; the system node.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/SpriteFrame.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace ox {

class PlistValue;
class SpriteFrame;
class Texture;

// --- emitter settings, as the file gives them (colours 0-1, angles in degrees, 90 is up)

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
  enum class Mode { Gravity, Radius };
  Mode mode = Mode::Gravity;
  float duration = -1;  // seconds; -1 emits for ever
  int maxParticles = 0;
  float life = 1, lifeVar = 0;
  float emissionRate = 0;  // particles per second (maxParticles / life)
  float angle = 90, angleVar = 0;
  Vec2 sourcePosVar;
  float startSize = 8, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: keep size
  Color4F startColor, startColorVar, endColor, endColorVar;
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
  // gravity mode
  Vec2 gravity;
  float speed = 0, speedVar = 0;
  float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
  // radius mode
  float startRadius = 0, startRadiusVar = 0, endRadius = 0, rotatePerSecond = 0,
        rotatePerSecondVar = 0;
  BlendMode blend = BlendMode::Normal;
  std::string textureFile;  // resolved path ("" for none)

  // Reads an emitter from a parsed property list; false with "FILE: what is wrong".
  static bool fromPlist(const PlistValue& root, const std::string& file, ParticleConfig& out,
                        std::string& error);
  // Loads a file once and keeps it; failures are not kept.
  static std::shared_ptr<const ParticleConfig> load(const std::string& path, std::string& error);
  static void purgeCache();
};

// --- the system node

class ParticleSystem : public Node {
 public:
  // Where live particles are: FREE ones stay where they were emitted when the node moves;
  // GROUPED ones move with it.
  enum class PositionType { FREE, GROUPED };

  // Never null: a file that cannot be read logs "FILE: what is wrong" and gives a system that
  // emits nothing (and finishes at once, so auto-removal still happens).
  static ParticleSystem* create(const std::string& plistFile);
  static ParticleSystem* createWithConfig(const ParticleConfig& config);

  // Replaces the particle image (the size of the quads stays the file's): a whole texture, or a
  // picture by file name (from its sheet frame where a loaded sheet holds it, see
  // SpriteFrameCache::frameForImage; a picture that cannot be read leaves the image as it was).
  void setTexture(Texture* texture);
  void setTexture(const std::string& file);
  void setSpriteFrame(SpriteFrame* frame);
  Texture* getTexture() const;
  void setBlendMode(BlendMode b) { config_.blend = b; }
  BlendMode getBlendMode() const { return config_.blend; }
  void setBlendAdditive(bool on) { config_.blend = on ? BlendMode::Additive : BlendMode::Normal; }

  // Removes the node from its parent once it has stopped emitting and its last particle died.
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  void setPositionType(PositionType t) { positionType_ = t; }
  PositionType getPositionType() const { return positionType_; }

  // Stops emitting (live particles play out); resetSystem starts again from the beginning.
  void stopSystem();
  void resetSystem();
  // Emits again as from the beginning, and the particles still alive play out.
  void resumeSystem();
  bool isActive() const { return active_; }
  size_t getParticleCount() const { return particles_.size(); }
  // The emitter settings; changes apply to particles emitted afterwards.
  ParticleConfig& config() { return config_; }
  const ParticleConfig& config() const { return config_; }
  float getDuration() const { return config_.duration; }
  void setDuration(float d) { config_.duration = d; }
  // The random sequence restarts from this seed (every system starts from the same fixed seed).
  void setSeed(uint32_t seed) { rng_ = seed ? seed : 1; }
  // Whether the file loaded; a failed system emits nothing.
  bool loaded() const { return loaded_; }

  void update(float dt) override;
  void draw(Renderer& r, const Affine& world) override;

 protected:
  ParticleSystem() = default;
  bool initWithConfig(const ParticleConfig& config, bool loaded);

 private:
  struct Particle {
    Vec2 pos, origin;  // pos relative to origin (the emitter's place when FREE, else zero)
    Color4F color, deltaColor;
    float size, deltaSize, rotation, deltaRotation, timeLeft;
    // gravity mode
    Vec2 dir;
    float radialAccel, tangentialAccel;
    // radius mode
    float angle, degreesPerSecond, radius, deltaRadius;
  };
  float random01();
  float random11() { return random01() * 2 - 1; }
  void emit();

  ParticleConfig config_;
  RefPtr<SpriteFrame> frame_;  // the particle image
  std::vector<Particle> particles_;
  std::vector<Vertex> vertices_;
  PositionType positionType_ = PositionType::FREE;
  float elapsed_ = 0, emitCounter_ = 0;
  bool active_ = true, autoRemove_ = false, loaded_ = true;
  uint32_t rng_ = 0x2545F491u;
};

}  // namespace ox
