// Skeletal animation: atlas and skeleton checking, posing bones, regions and completion.
#include <cmath>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "engine/media/SkeletonData.h"
#include "engine/media/SkeletonNode.h"

using namespace ox;

namespace {

// Checks the reading of atlas and skeleton text, then poses loaded skeletons inside a running
// scene. The parse tests feed bad text and compare the error that comes back, without a scene. The
// others make a node from a JSON file and an atlas file, add it to the scene, choose an animation
// on a track and step the harness, where 15 steps are 0.25 s. They then read bone transforms, slot
// regions or the captured draw calls. Parsed data sits in a cache shared by the whole process, so
// the fixture purges it after each test.
class SkeletonTest : public EffectsTest {
 protected:
  void TearDown() override {
    SkeletonData::purgeCache();
    EffectsTest::TearDown();
  }
  // A good atlas for tests whose skeleton text is the bad part. It has just two regions, box and
  // lid, on one page, so names such as hat or cap are sure to be missing.
  static SkeletonAtlas atlas() {
    SkeletonAtlas a;
    std::string error;
    EXPECT_TRUE(
        SkeletonAtlas::parse("box.png\nbox 0 0 64 48\nlid 0 48 64 16\n", "a.atlas", a, error));
    return a;
  }
};

}  // namespace

TEST_F(SkeletonTest, MalformedAtlasesSayWhereAndWhat) {
  struct Case {
    std::string text, message;
  } cases[] = {
      {"", "a.atlas: the file is empty"},
      {"\n\n", "a.atlas: the file is empty"},
      {"page.png extra\n", "a.atlas:1: the first line must name the page image alone"},
      {"page.png\nbox 0 0 64\n", "a.atlas:2: region 'box' needs X Y W H"},
      {"page.png\n\nbox 0 0 64 x\n", "a.atlas:3: region 'box' needs X Y W H"},
      {"page.png\nbox 0 0 0 10\n", "a.atlas:2: region 'box' has a negative place or an empty size"},
      {"page.png\nbox 0 0 4 4\nbox 4 0 4 4\n", "a.atlas:3: region 'box' is listed twice"},
      {"page.png\nbox 0 0 4 4 5\n", "a.atlas:2: unexpected '5'"},
  };
  for (const Case& c : cases) {
    SkeletonAtlas a;
    // Made anew for each case, so a message left by an earlier case cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(SkeletonAtlas::parse(c.text, "a.atlas", a, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

TEST_F(SkeletonTest, MalformedSkeletonsSayWhatIsWrong) {
  // Leaves the JSON object open, so each case that uses it must add at least one key and the
  // closing brace. The same goes for the bones text below, which ends in a comma.
  const std::string head = R"({"format": "orchardale-skeleton", )";
  const std::string bones = R"("bones": [{"name": "root"}, {"name": "lid", "parent": "root"}], )";
  struct Case {
    std::string text, message;
  } cases[] = {
      {"{\n\"format\": \"orchardale-skeleton\",\n\"bones\": [\n{\"name\": 1,,\n", "s.json:4: "},
      {R"({"format": "orchardale-timeline", "bones": []})", "s.json: not a skeleton"},
      {head + R"("bones": []})", "s.json: 'bones': needs at least one bone"},
      {head + R"("bones": [{"name": "a"}], "skins": {}})", "s.json: unknown key 'skins'"},
      {head + R"("bones": [{"name": "a", "length": 3}]})", "s.json: bone 0: unknown key 'length'"},
      {head + R"("bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
       "bone 'a': parent 'b' is not an earlier bone"},
      {head + R"("bones": [{"name": "a"}, {"name": "a"}]})", "bone 'a': is defined twice"},
      {head + R"("bones": [{"name": "a", "x": "left"}]})", "bone 'a': 'x': must be a number"},
      {head + R"("bones": [{"name": "a", "x": 1e400}]})",
       "s.json: number overflow parsing '1e400'"},
      {head + bones + R"("slots": [{"name": "s", "bone": "hand", "region": "box"}]})",
       "slot 's': bone 'hand' does not exist"},
      {head + bones + R"("slots": [{"name": "s", "bone": "lid", "region": "hat"}]})",
       "slot 's': region 'hat' is not in the atlas"},
      {head + bones + R"("animations": {"a": {"bones": {"tail": {}}}}})",
       "animation 'a': bone 'tail': does not exist"},
      {head + bones +
           R"("animations": {"a": {"bones": {"lid": {"rotate": [{"t": 1, "a": 0}, {"t": 0.5, "a": 1}]}}}}})",
       "animation 'a': bone 'lid' rotate key 1: key times must increase"},
      {head + bones +
           R"("animations": {"a": {"bones": {"lid": {"translate": [{"t": 0, "x": 1}]}}}}})",
       "translate key 0: needs 'y'"},
      {head + bones + R"("animations": {"a": {"bones": {"lid": {"shear": []}}}}})",
       "animation 'a': bone 'lid': unknown key 'shear'"},
      {head + bones +
           R"("slots": [{"name": "s", "bone": "lid"}], "animations": {"a": {"slots": {"s": {"region": [{"t": 0, "name": "cap"}]}}}}})",
       "animation 'a': slot 's': region 'cap' is not in the atlas"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Failure shows as a null result with the reason in error. The atlas is rebuilt for each case,
    // and the regions of a skeleton are checked against it.
    EXPECT_EQ(SkeletonData::parse(c.text, "s.json", atlas(), error), nullptr) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

TEST_F(SkeletonTest, BadFilesGiveAnEmptySkeletonThatDrawsNothing) {
  // One pair has an atlas that does not exist, the other a timeline file in place of a skeleton.
  // Either way the caller gets a node it can add and step without a null check.
  for (auto [json, atlasFile] :
       {std::pair{"box.json", "none.atlas"}, std::pair{"blink.csb", "box.atlas"}}) {
    SkeletonNode* s = SkeletonNode::createWithJsonFile(json, atlasFile);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->loaded());
    EXPECT_FALSE(s->setAnimation(0, "animation", true));
    scene()->addChild(s);
    harness->step(2);
    CaptureRenderer r;
    // Visits the node itself, not the scene, so whatever else the scene draws cannot enter the
    // count.
    s->visit(r, Affine::identity());
    EXPECT_TRUE(r.calls.empty());
  }
  EXPECT_TRUE(logged("none.atlas: no such file"));
  EXPECT_TRUE(logged("blink.csb: not a skeleton"));
}

TEST_F(SkeletonTest, AnimationsMoveBonesFromTheirSetUpPose) {
  SkeletonNode* s = SkeletonNode::createWithJsonFile("box.json", "box.atlas");
  ASSERT_TRUE(s->loaded());
  scene()->addChild(s);
  EXPECT_FLOAT_EQ(s->getBoneTransform("lid").ty, 30);  // set-up pose
  ASSERT_TRUE(s->setAnimation(0, "animation", true));
  // The lid rises from 30 to 40 in 30 frames, so after 15 it must stand at 35.
  harness->step(15);  // 0.25 s: half-way to the first key
  Affine lid = s->getBoneTransform("lid");
  EXPECT_NEAR(lid.ty, 35, 1e-3);
  // 10 degrees clockwise: the bone's x axis points a little downwards.
  EXPECT_NEAR(lid.b, -std::sin(10 * 3.14159265f / 180), 1e-4);
  harness->step(15);
  EXPECT_NEAR(s->getBoneTransform("lid").ty, 40, 1e-3);
  // An unknown name is refused with false and a log line, so callers can test for an animation by
  // trying it.
  EXPECT_FALSE(s->setAnimation(1, "dance", false));
  EXPECT_TRUE(logged("skeleton: no animation 'dance'"));
}

TEST_F(SkeletonTest, CompletionIsCalledOnceForAPlayAndEachRoundOfALoop) {
  SkeletonNode* s = SkeletonNode::createWithJsonFile("box.json", "box.atlas", 2);
  scene()->addChild(s);
  std::vector<std::string> done;
  s->setCompleteListener([&](int track, const std::string& name) {
    done.push_back(std::to_string(track) + ":" + name);
  });
  s->setAnimation(0, "animation", true);
  // The loop ends at 1 s and 2 s, which makes two calls; the third round is only half done.
  harness->step(150);  // 2.5 s of a 1 s loop
  EXPECT_EQ(done, (std::vector<std::string>{"0:animation", "0:animation"}));
  done.clear();
  s->setAnimation(1, "open", false);
  // Track 0 goes on from 2.5 s to 4.5 s and ends rounds at 3 s and 4 s. The half-second play on
  // track 1 also ends at 3 s, on the same frame, so the expected order shows track 0 reporting
  // before track 1.
  harness->step(120);
  EXPECT_EQ(done, (std::vector<std::string>{"0:animation", "1:open", "0:animation"}));
  EXPECT_EQ(s->getCurrentAnimation(1), "open");
  // A play that does not loop stays at its end: 2 s have passed, yet its time stands at 0.5 and
  // its name can still be asked for.
  EXPECT_FLOAT_EQ(s->getTrackTime(1), 0.5f);
}

TEST_F(SkeletonTest, SlotsShowTheirRegionsCentredOnTheirBonesInOneBatch) {
  SkeletonNode* s = SkeletonNode::createWithJsonFile("box.json", "box.atlas");
  scene()->addChild(s);
  s->setPosition(100, 100);
  s->setAnimation(0, "open", false);
  harness->step(1);
  EXPECT_EQ(s->getSlotRegion("lid"), "lid");
  // Together with the step above this makes 30 frames, or 0.5 s, the point where the slot changes
  // its region.
  harness->step(29);
  EXPECT_EQ(s->getSlotRegion("lid"), "lid_open");
  CaptureRenderer r;
  scene()->visit(r, Affine::identity());
  // Both slots take their image from the same page, so they fit in one draw call: 2 quads of 6
  // vertices make 12. Vertices 0 and 2 of a quad are its lower left and upper right corners.
  ASSERT_EQ(r.calls.size(), 1u);
  const auto& v = r.calls[0].vertices;
  ASSERT_EQ(v.size(), 12u);
  // The box: 64 x 48 around the root bone at the node's place.
  EXPECT_EQ(v[0].pos, Vec2(68, 76));
  // The box reaches 32 to each side and 24 up and down from (100, 100), hence 68 to 132 and 76 to
  // 124.
  EXPECT_EQ(v[2].pos, Vec2(132, 124));
  // The lid, open: 64 x 20 scaled twice as wide, on its bone 30 above the root, fading out.
  EXPECT_EQ(v[6].pos, Vec2(36, 120));
  // The lid is centred at y 100 + 30 = 130 and is 128 x 20 after scaling, so it spans 36 to 164
  // across and 120 to 140 upwards.
  EXPECT_EQ(v[8].pos, Vec2(164, 140));
  EXPECT_EQ(v[6].color.a, 55);
}
