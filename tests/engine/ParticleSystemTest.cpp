// Particle systems: reading emitter files, emission and life, determinism, one batch per system.
#include <cmath>
#include <string>

#include "EffectsFixture.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Plist.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/Texture.h"

using namespace ox;

namespace {

// Tests particle systems from reading the emitter file to the vertices drawn. Systems come from
// the sparks.plist emitter or from a ParticleConfig filled in by hand, are added to the scene and
// stepped at 60 frames a second. The fixture wraps plist fragments into whole documents, captures
// the vertices of a single system, and empties the shared configuration cache after each test.
class ParticleSystemTest : public EffectsTest {
 protected:
  // The configuration cache is static and would otherwise carry loaded files into the next test.
  void TearDown() override {
    ParticleConfig::purgeCache();
    EffectsTest::TearDown();
  }
  static std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n" + body + "</dict></plist>\n";
  }
  // Visits this system alone, under an identity transform, and returns the vertices of its first
  // batch. The result is empty when nothing was drawn, so callers check for that before indexing.
  static std::vector<Vertex> drawOnce(ParticleSystem* p) {
    CaptureRenderer r;
    r.beginFrame({});
    p->visit(r, Affine::identity());
    return r.calls.empty() ? std::vector<Vertex>() : r.calls[0].vertices;
  }
};

}  // namespace

TEST_F(ParticleSystemTest, ReadsTheEmitterKeys) {
  std::string error;
  auto c = ParticleConfig::load("sparks.plist", error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->mode, ParticleConfig::Mode::Gravity);
  EXPECT_EQ(c->maxParticles, 40);
  EXPECT_FLOAT_EQ(c->duration, 0.5f);
  // 40 particles at 100 a second imply a life of 0.4 s.
  EXPECT_FLOAT_EQ(c->emissionRate, 100);  // maxParticles / life
  EXPECT_FLOAT_EQ(c->gravity.y, -300);
  EXPECT_FLOAT_EQ(c->startColor.g, 0.8f);
  EXPECT_FLOAT_EQ(c->endColor.a, 0);
  EXPECT_FLOAT_EQ(c->endSpin, 180);
  EXPECT_EQ(c->blend, BlendMode::Additive);
  EXPECT_EQ(c->textureFile, "");
}

TEST_F(ParticleSystemTest, MalformedFilesSayWhatIsWrong) {
  struct Case {
    std::string text, message;
  } cases[] = {
      {plist("<key>emitterType</key><real>0</real>\n<key>maxPart"), "fx.plist:"},
      {plist("<key>frames</key><dict></dict>"), "fx.plist: this is a sprite sheet"},
      {plist("<key>duration</key><real>1</real>"), "fx.plist: missing 'maxParticles'"},
      {plist("<key>maxParticles</key><real>10</real><key>speed</key><string>fast</string>"),
       "fx.plist: 'speed' is not a number"},
      {plist("<key>maxParticles</key><real>10</real><key>emitterType</key><real>3</real>"),
       "'emitterType' must be 0 (gravity) or 1 (radial)"},
      {plist("<key>maxParticles</key><real>1e9</real>"), "'maxParticles' must be between"},
      {"<?xml version=\"1.0\"?><plist><array/></plist>", "fx.plist: the property list must hold"},
  };
  for (const Case& c : cases) {
    PlistValue root;
    std::string error;
    ParticleConfig config;
    // The && stops at the first failure, so the error comes from the parser for broken XML and
    // from fromPlist for a well-formed list with wrong contents.
    bool ok = parsePlist(c.text, "fx.plist", root, error) &&
              ParticleConfig::fromPlist(root, "fx.plist", config, error);
    EXPECT_FALSE(ok) << c.text;
    // Each message is only a fragment and may stand anywhere in the error.
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

TEST_F(ParticleSystemTest, ATruncatedFileGivesASystemThatEmitsNothingAndFinishes) {
  for (const char* file : {"truncated.plist", "none.plist"}) {
    // create returns an object even for an unreadable file; the RefPtr keeps it readable after it
    // removes itself from the scene.
    RefPtr<ParticleSystem> p(ParticleSystem::create(file));
    ASSERT_NE(p.get(), nullptr);
    EXPECT_FALSE(p->loaded());
    p->setAutoRemoveOnFinish(true);
    scene()->addChild(p);
    harness->step(2);
    EXPECT_EQ(p->getParent(), nullptr) << file;
  }
  EXPECT_TRUE(logged("truncated.plist:"));
  EXPECT_TRUE(logged("none.plist: no such file"));
}

TEST_F(ParticleSystemTest, EmitsAtItsRateForItsDurationThenRemovesItself) {
  ParticleSystem* p = ParticleSystem::create("sparks.plist");
  RefPtr<ParticleSystem> keep(p);
  p->setAutoRemoveOnFinish(true);
  scene()->addChild(p);
  harness->step(12);  // 0.2 s at 100 a second, all still alive
  // 12 frames are 0.2 s, and 0.2 * 100 = 20; the tolerance allows for rounding at the frame edges.
  EXPECT_NEAR(static_cast<int>(p->getParticleCount()), 20, 2);
  harness->step(18);  // 0.5 s: the emitter stops
  EXPECT_FALSE(p->isActive());
  EXPECT_GT(p->getParticleCount(), 0u);
  // The emitter has stopped, but automatic removal waits until the last particle is dead.
  EXPECT_EQ(p->getParent(), scene());
  // 40 frames are about 0.67 s, longer than the longest life.
  harness->step(40);  // every particle has lived out its life (at most 0.5 s)
  EXPECT_EQ(p->getParticleCount(), 0u);
  EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, AnEndlessSystemStaysAndCanBeStopped) {
  RefPtr<ParticleSystem> p(ParticleSystem::create("sparks.plist"));
  p->setDuration(-1);
  p->setAutoRemoveOnFinish(true);
  scene()->addChild(p);
  // 300 frames are 5 s, ten times the duration in the file, so only the -1 set above can keep it
  // active.
  harness->step(300);
  EXPECT_TRUE(p->isActive());
  EXPECT_LE(p->getParticleCount(), 40u);
  p->stopSystem();
  // One second without emission outlasts every particle, so the stopped system counts as finished
  // and removes itself.
  harness->step(60);
  EXPECT_EQ(p->getParent(), nullptr);
}

// A stopped emitter that resumes keeps the particles still alive and emits again; starting over
// drops them.
TEST_F(ParticleSystemTest, AResumedEmitterKeepsItsLiveParticles) {
  RefPtr<ParticleSystem> p(ParticleSystem::create("sparks.plist"));
  p->setDuration(-1);
  scene()->addChild(p);
  harness->step(30);
  p->stopSystem();
  // 6 frames are 0.1 s, short enough that some particles outlive the stop.
  harness->step(6);
  const size_t alive = p->getParticleCount();
  ASSERT_GT(alive, 0u);
  p->resumeSystem();
  EXPECT_TRUE(p->isActive());
  // No frame passes between the two counts, so they must match exactly.
  EXPECT_EQ(p->getParticleCount(), alive);
  harness->step(60);  // every particle alive at the resume has died by now
  EXPECT_TRUE(p->isActive());
  EXPECT_GT(p->getParticleCount(), 0u);
  p->resetSystem();
  EXPECT_EQ(p->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, TheSameFileGivesTheSameParticlesEveryTime) {
  ParticleSystem* a = ParticleSystem::create("sparks.plist");
  ParticleSystem* b = ParticleSystem::create("sparks.plist");
  scene()->addChild(a);
  scene()->addChild(b);
  harness->step(20);
  // Both systems have run the same 20 frames from the same file with no seed set, so their
  // vertices must be equal, not just close.
  auto va = drawOnce(a), vb = drawOnce(b);
  ASSERT_FALSE(va.empty());
  ASSERT_EQ(va.size(), vb.size());
  for (size_t i = 0; i < va.size(); ++i) {
    EXPECT_EQ(va[i].pos, vb[i].pos);
    EXPECT_EQ(va[i].color, vb[i].color);
  }
  // Different seeds, with a reset on both, make the two systems emit different particles from here
  // on.
  b->setSeed(99);
  b->resetSystem();
  a->resetSystem();
  a->setSeed(98);
  harness->step(20);
  EXPECT_NE(drawOnce(a)[0].pos, drawOnce(b)[0].pos);
}

TEST_F(ParticleSystemTest, DrawsEveryParticleInOneBatchWithItsTexture) {
  ParticleSystem* p = ParticleSystem::create("sparks.plist");
  scene()->addChild(p);
  p->setPosition(100, 200);
  RefPtr<Texture> debris(Texture::createSolid(4, 4, {200, 100, 50, 255}));
  p->setTexture(debris);
  harness->step(10);
  CaptureRenderer r;
  r.beginFrame({});
  scene()->visit(r, Affine::identity());
  // The whole scene is visited, so a single call means that the particles share one batch and
  // nothing else draws.
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0].texture, debris.get());
  EXPECT_EQ(r.calls[0].blend, BlendMode::Additive);
  // Each particle is a quad of two triangles, 6 vertices.
  EXPECT_EQ(r.calls[0].vertices.size(), p->getParticleCount() * 6);
  // Freshly emitted sparks are near the emitter, above it (they fly up at first).
  for (const Vertex& v : r.calls[0].vertices) {
    EXPECT_NEAR(v.pos.x, 100, 60);
    EXPECT_NEAR(v.pos.y, 220, 60);
  }
}

// Debris named by file is drawn from the sheet frame of that name: the sheet's page, the quads'
// texture coordinates the frame's corners.
TEST_F(ParticleSystemTest, APictureByFileNameIsDrawnFromItsSheetFrame) {
  RefPtr<Texture> page(Texture::createSolid(16, 8, {200, 100, 50, 255}));
  // On the 16x8 page this frame spans u from 8/16 = 0.5 to 12/16 = 0.75 and v from 0 to 4/8 = 0.5,
  // the values checked below.
  SpriteFrameCache::instance().addSpriteFrame(
      SpriteFrame::createWithTexture(page, Rect(8, 0, 4, 4)), "debris.png");
  ParticleConfig c;
  c.maxParticles = 3;
  c.life = 10;
  c.emissionRate = 100;
  // Varied spin turns the quads, which must not change their texture coordinates.
  c.startSpinVar = 90;
  ParticleSystem* p = ParticleSystem::createWithConfig(c);
  p->setTexture("debris.png");
  p->setTexture("no-such-debris.png");  // cannot be read: the image stays
  scene()->addChild(p);
  harness->step(5);
  auto v = drawOnce(p);
  // The frame cache is shared, so the entry goes before the checks, where a failed ASSERT would
  // return early and leave it behind.
  SpriteFrameCache::instance().removeSpriteFrameByName("debris.png");
  EXPECT_EQ(p->getTexture(), page.get());
  // 5 frames at 100 a second would allow 8 particles, but the limit is 3, and 3 * 6 = 18.
  ASSERT_EQ(v.size(), 18u);
  for (const Vertex& q : v) {
    EXPECT_TRUE(q.uv.x == 0.5f || q.uv.x == 0.75f) << q.uv.x;
    EXPECT_TRUE(q.uv.y == 0 || q.uv.y == 0.5f) << q.uv.y;
  }
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBornGroupedOnesFollow) {
  ParticleConfig c;
  c.maxParticles = 1;
  c.life = 10;
  c.emissionRate = 100;
  c.startSize = 2;
  for (auto type : {ParticleSystem::PositionType::FREE, ParticleSystem::PositionType::GROUPED}) {
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    p->setPositionType(type);
    scene()->addChild(p);
    harness->step(2);
    ASSERT_EQ(p->getParticleCount(), 1u);
    // Moved after the particle was born at the origin, so the two position types now give
    // different places.
    p->setPosition(50, 0);
    auto v = drawOnce(p);
    // The first two vertices lie on opposite sides of the quad, so their mean x is the particle's
    // centre.
    float x = (v[0].pos.x + v[1].pos.x) / 2;
    EXPECT_NEAR(x, type == ParticleSystem::PositionType::FREE ? 0 : 50, 0.01);
    p->removeFromParent();
  }
}

TEST_F(ParticleSystemTest, RadialParticlesCircleBetweenTheirRadii) {
  ParticleConfig c;
  c.mode = ParticleConfig::Mode::Radius;
  c.maxParticles = 30;
  c.life = 1;
  c.emissionRate = 30;
  c.angleVar = 180;
  c.startRadius = 80;
  c.endRadius = 20;
  c.rotatePerSecond = 90;
  // With no size each quad shrinks to its centre, so a vertex's distance from the origin is the
  // particle's radius.
  c.startSize = 0;
  ParticleSystem* p = ParticleSystem::createWithConfig(c);
  scene()->addChild(p);
  // 45 frames are 0.75 s of a 1 s life, so the particles alive are at many stages between the two
  // radii.
  harness->step(45);
  auto v = drawOnce(p);
  ASSERT_FALSE(v.empty());
  for (const Vertex& x : v) {
    float r = x.pos.length();
    EXPECT_GE(r, 19.9f);
    EXPECT_LE(r, 80.1f);
  }
}
