// Timeline animations: checking files, the last-frame call-back, looping, tracks on the nodes.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "engine/base/FileUtils.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TimelineData.h"
#include "engine/media/TimelineNode.h"

using namespace ox;

namespace {

// Drives timeline animations from JSON text to drawn picture. TimelineData::parse or load turns a
// file into shared data, a TimelineNode plays it, and harness->step moves time on while the tests
// read call-backs, node properties, the log and captured draw calls. The fixture fills the global
// sprite frame cache before each test, then empties it of its two frames and purges the timeline
// cache afterwards, so nothing loaded by one test answers a lookup in the next.
class TimelineTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    auto& cache = SpriteFrameCache::instance();
    // The two frames differ in size, 8 x 8 and 4 x 4, so a test can tell from a sprite's content
    // size alone which of them it shows.
    cache.addSpriteFrame(
        SpriteFrame::createWithTexture(Texture::createSolid(8, 8, {255, 0, 0, 255})), "fx_a.png");
    cache.addSpriteFrame(
        SpriteFrame::createWithTexture(Texture::createSolid(4, 4, {0, 0, 255, 255})), "fx_b.png");
  }
  void TearDown() override {
    SpriteFrameCache::instance().removeSpriteFrameByName("fx_a.png");
    SpriteFrameCache::instance().removeSpriteFrameByName("fx_b.png");
    TimelineData::purgeCache();
    EffectsTest::TearDown();
  }
  // A timeline of one empty node and a position track over `duration` frames.
  static std::shared_ptr<const TimelineData> simple(int duration, float fps = 60) {
    // Position x runs from 0 at frame 0 to `duration` at the last frame, so x equals the frame
    // number: at frame 15 the node stands at x = 15.
    std::string keys = R"({"f": 0, "v": [0, 0]})";
    // With a duration of 0 the second key would also lie at frame 0, and the parser refuses keys
    // whose frames do not increase. Such a timeline keeps its single key.
    if (duration > 0)
      keys += R"(, {"f": )" + std::to_string(duration) + R"(, "v": [)" + std::to_string(duration) +
              R"(, 0]})";
    std::string text = R"({"format": "orchardale-timeline", "fps": )" + std::to_string(fps) +
                       R"(, "duration": )" + std::to_string(duration) +
                       R"(, "nodes": [{"name": "n"}], "tracks": [{"node": 0, "property": )" +
                       R"("position", "keys": [)" + keys + "]}]}";
    std::string error;
    auto d = TimelineData::parse(text, "t.csb", error);
    // An ASSERT cannot be used in a function that returns a value, so a failed parse is reported
    // here and the null pointer still goes back to the caller.
    EXPECT_TRUE(d) << error;
    return d;
  }
};

}  // namespace

TEST_F(TimelineTest, MalformedFilesSayWhatIsWrong) {
  // The object is left open after a comma: each case that starts with it adds its own "nodes" and
  // the closing brace, so the part it adds is what the parser objects to.
  const std::string head = R"({"format": "orchardale-timeline", "fps": 60, "duration": 10, )";
  struct Case {
    std::string text, message;
  } cases[] = {
      {"", "fx.csb:1: the file is empty"},
      {"{\n\"format\": \"orchardale-timeline\",\n\"nodes\": [\n", "fx.csb:4: "},
      {head + R"("nodes": [], "speed": 2})", "fx.csb: unknown key 'speed'"},
      {head + R"("nodes": [{"name": "a", "skew": 1}]})", "fx.csb: node 0: unknown key 'skew'"},
      {head + R"("nodes": [{"parent": 0}]})", "fx.csb: node 0: 'parent' must be -1 or the index"},
      {head + R"("nodes": [{"frame": "a.png", "file": "b.png"}]})", "has both 'frame' and 'file'"},
      {head + R"("nodes": [{"scale": [1]}]})", "fx.csb: node 0: 'scale': must be two numbers"},
      {head + R"("nodes": [{"blend": "screen"}]})", "'blend' must be \"normal\" or \"additive\""},
      {head +
           R"("nodes": [{}], "tracks": [{"node": 0, "property": "skew", "keys": [{"f": 0, "v": 1}]}]})",
       "fx.csb: track 0: unknown property 'skew'"},
      {head +
           R"("nodes": [{}], "tracks": [{"node": 3, "property": "rotation", "keys": [{"f": 0, "v": 1}]}]})",
       "fx.csb: track 0: 'node' 3 is not one of the 1 nodes"},
      {head +
           R"("nodes": [{}], "tracks": [{"node": 0, "property": "rotation", "keys": [{"f": 5, "v": 1}, {"f": 5, "v": 2}]}]})",
       "key frames must increase"},
      {head +
           R"("nodes": [{}], "tracks": [{"node": 0, "property": "opacity", "keys": [{"f": 0, "v": 300}]}]})",
       "track 0: key 0: 'v': must be 0-255"},
      {head +
           R"("nodes": [{}], "tracks": [{"node": 0, "property": "frame", "keys": [{"f": 0, "v": 3}]}]})",
       "'v': must be a string"},
      {R"({"format": "something-else", "nodes": []})", "fx.csb: not a timeline"},
      {R"({"format": "orchardale-timeline", "version": 2, "nodes": []})",
       "version 2 is not supported"},
      {R"({"format": "orchardale-timeline", "fps": 0, "nodes": []})", "'fps': must be between"},
      {R"([1, 2])", "fx.csb: the document: must be an object"},
      // Numbers no double can hold fail in the reader itself.
      {head + R"("nodes": [{"rotation": 1e400}]})", "fx.csb: number overflow parsing '1e400'"},
      {head + R"("nodes": [{"rotation": -1e400}]})", "fx.csb: number overflow"},
      // A few bytes of brackets would take gigabytes as values; a long chain of nodes, as many
      // calls when it is built and drawn.
      {std::string(100000, '['), "fx.csb: nested deeper than 64 levels"},
      {head + R"("nodes": [{"rotation": )" + std::string(70, '[') + "1" + std::string(70, ']') +
           "}]}",
       "fx.csb: nested deeper than 64 levels"},
      {head + R"("nodes": [{})" +
           [] {
             // Node 0 is the plain {} before the chain and node i has node i - 1 as its parent, so
             // node i sits on level i + 1. Node 63 is on the last level allowed, 64, and node 64
             // is the first one refused, although the chain goes on to node 69.
             std::string chain;
             for (int i = 1; i < 70; ++i) chain += R"(, {"parent": )" + std::to_string(i - 1) + "}";
             return chain;
           }() +
           "]}",
       "fx.csb: node 64: nests deeper than 64 nodes"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(TimelineData::parse(c.text, "fx.csb", error), nullptr) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

TEST_F(TimelineTest, ABadFileGivesAnEmptyAnimationThatStillEnds) {
  int calls = 0;
  for (const char* file : {"unknown_key.csb", "no_such.csb", "overflow.csb"}) {
    TimelineNode* t = loadTimeline(file);
    // A file that cannot be used still gives a node, one with loaded() false, so callers that wait
    // for the last-frame call-back are not left hanging.
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->loaded());
    scene()->addChild(t);
    // The call-back takes its own node out of the scene, so the player must survive being removed
    // in the middle of its update. `t` is not touched after the step, since the removal may have
    // freed it.
    t->setLastFrameCallFunc([&calls, t] {
      ++calls;
      t->removeFromParent();
    });
    t->play(false);
    harness->step(2);
  }
  // One call for each of the three files, each within the two frames stepped.
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(logged("unknown_key.csb: node 0: unknown key 'skew'"));
  EXPECT_TRUE(logged("overflow.csb: number overflow parsing '1e400'"));
  EXPECT_TRUE(logged("no_such.csb: no such file"));
}

TEST_F(TimelineTest, LastFrameCallBackFiresOnceOnTheLastFrame) {
  // 36 frames at 60 fps take 36 updates, and at 30 fps each frame lasts two, giving 72. Starting
  // at 30 leaves 6 frames. A start past the end (50 of 10) and an empty timeline both end on the
  // first update, not inside play().
  struct Case {
    int duration;
    float fps;
    int from;
    int expectedUpdate;  // frames after play() when the call-back runs
  } cases[] = {{36, 60, 0, 36}, {36, 30, 0, 72}, {36, 60, 30, 6}, {10, 60, 50, 1}, {0, 60, 0, 1}};
  for (const Case& c : cases) {
    TimelineNode* t = TimelineNode::createWithData(simple(c.duration, c.fps));
    scene()->addChild(t);
    std::vector<uint64_t> at;
    // Keeps the harness frame of every call, so both the number of calls and their time can be
    // checked.
    t->setLastFrameCallFunc([&] { at.push_back(harness->frame()); });
    uint64_t start = harness->frame();
    t->play(false, c.from);
    EXPECT_TRUE(t->isPlaying());
    // The 100 extra frames would bring out a second call or a late one.
    harness->step(c.expectedUpdate + 100);
    ASSERT_EQ(at.size(), 1u) << "duration " << c.duration << " fps " << c.fps;
    EXPECT_EQ(at[0] - start, static_cast<uint64_t>(c.expectedUpdate));
    EXPECT_FALSE(t->isPlaying());
    // The node rests on its last frame, even when it was started beyond it: from 50 it comes back
    // to 10.
    EXPECT_EQ(t->getCurrentFrame(), c.duration);
    t->removeFromParent();
  }
}

TEST_F(TimelineTest, LoopingGoesBackToItsStartFrameAndCallsBackEachRound) {
  TimelineNode* t = TimelineNode::createWithData(simple(20));
  scene()->addChild(t);
  int calls = 0;
  t->setLastFrameCallFunc([&] { ++calls; });
  // The loop covers frames 10 to 20, so a round takes 10 updates and not the 20 of the whole
  // timeline.
  t->play(true, 10);
  Node* n = t->getTimelineNodes()[0];
  harness->step(5);
  EXPECT_EQ(t->getCurrentFrame(), 15);
  EXPECT_FLOAT_EQ(n->getPositionX(), 15);
  harness->step(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t->getCurrentFrame(), 10);  // wrapped back to where the loop starts
  // 35 updates in all: rounds end at 10, 20 and 30, which makes three calls and leaves the fourth
  // round half done.
  harness->step(25);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(t->isPlaying());
  t->play(false);  // a new play of a looping node runs once
  // 40 updates would be enough for two runs of 20 frames, so a single further call shows that the
  // loop is off.
  harness->step(40);
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(t->isPlaying());
}

TEST_F(TimelineTest, TracksDriveTheNodesOfTheFile) {
  TimelineNode* t = loadTimeline("blink.csb");
  ASSERT_TRUE(t->loaded());
  EXPECT_EQ(t->getDuration(), 36);
  scene()->addChild(t);
  const auto& nodes = t->getTimelineNodes();
  ASSERT_EQ(nodes.size(), 3u);
  auto* flash = dynamic_cast<Sprite*>(nodes[1]);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->getBlendMode(), BlendMode::Additive);
  EXPECT_EQ(flash->getLocalZOrder(), 2);
  EXPECT_EQ(nodes[1]->getParent(), nodes[0]);
  EXPECT_TRUE(logged("fx_missing.png"));  // the missing frame is an empty node, reported once
  EXPECT_EQ(dynamic_cast<Sprite*>(nodes[2]), nullptr);

  t->play(false);
  // No frame has been stepped yet: play() itself must pose the nodes at the start frame, or the
  // first picture would show them unposed.
  EXPECT_FLOAT_EQ(nodes[0]->getScaleX(), 0.5f);
  EXPECT_EQ(flash->getContentSize(), Size(8, 8));
  harness->step(6);
  EXPECT_FLOAT_EQ(nodes[0]->getScaleX(), 0.75f);
  // The track moves y by 2 a frame: 12 here at frame 6, and 72 at frame 36.
  EXPECT_FLOAT_EQ(flash->getPositionY(), 12);
  EXPECT_EQ(flash->getContentSize(), Size(4, 4));  // the frame key at 6 swapped the image
  harness->step(18);                               // frame 24: half-way through the fade
  EXPECT_EQ(flash->getOpacity(), 128);
  // The node without an image still follows its visibility track: shown at frame 24, hidden by
  // frame 30.
  EXPECT_TRUE(nodes[2]->isVisible());
  harness->step(6);
  EXPECT_FALSE(nodes[2]->isVisible());
  harness->step(6);
  EXPECT_EQ(flash->getOpacity(), 0);
  EXPECT_FLOAT_EQ(flash->getPositionY(), 72);
}

// While no frame is drawn (the simulator) a timeline neither makes nor poses its nodes; the first
// frame drawn shows the frame reached, the same picture as a timeline drawn all along.
TEST_F(TimelineTest, AnUndrawnTimelineShowsTheFrameReachedOnceDrawn) {
  // Plays blink.csb for `frames` frames, with or without a renderer in the view, and returns the
  // draw calls of one visit to the scene afterwards. Both ways end in the same visit, so their
  // results can be compared call by call.
  auto picture = [&](bool drawnAlong, int frames) {
    if (!drawnAlong) harness->view()->setRenderer(nullptr);
    TimelineNode* t = loadTimeline("blink.csb");
    scene()->addChild(t);
    t->setPosition(40, 50);
    t->play(false);
    harness->step(frames);
    EXPECT_EQ(t->getCurrentFrame(), std::min(frames, t->getDuration()));
    if (!drawnAlong) {
      EXPECT_EQ(t->getChildrenCount(), 0u) << "nodes made while nothing is drawn";
    }
    // The renderer must be back before the visit below, because without one the timeline makes no
    // nodes to draw.
    harness->view()->setRenderer(std::make_unique<NullRenderer>());
    CaptureRenderer r;
    r.beginFrame({});
    scene()->visit(r, Affine::identity());
    // The scene is shared by all the pictures, so a timeline left in it would add its calls to the
    // next one.
    t->removeFromParent();
    return r.calls;
  };
  // 0 is the pose set by play() alone, 5 and 6 lie on either side of the image swap, and 24 is the
  // middle of the fade.
  for (int frames : {0, 5, 6, 24, 29}) {
    SCOPED_TRACE("frames " + std::to_string(frames));
    const auto drawn = picture(true, frames), undrawn = picture(false, frames);
    ASSERT_EQ(undrawn.size(), drawn.size());
    // Two empty pictures would be equal and prove nothing.
    ASSERT_FALSE(drawn.empty());
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(undrawn[i].texture, drawn[i].texture);
      EXPECT_EQ(undrawn[i].blend, drawn[i].blend);
      ASSERT_EQ(undrawn[i].vertices.size(), drawn[i].vertices.size());
      for (size_t v = 0; v < drawn[i].vertices.size(); ++v) {
        const Vertex &a = undrawn[i].vertices[v], &b = drawn[i].vertices[v];
        EXPECT_TRUE(a.pos == b.pos && a.uv == b.uv && a.color == b.color) << "vertex " << v;
      }
    }
  }
}

// A name asked for again is answered from memory, until the search paths change: then the file
// the new paths find is the one loaded.
TEST_F(TimelineTest, ANameIsLookedForAgainWhenTheSearchPathsChange) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("orch-timeline-" + std::to_string(getpid()));
  // Both folders hold an fx.csb that differs only in its duration, so the duration tells which of
  // them was loaded.
  for (int duration : {10, 20}) {
    fs::create_directories(root / std::to_string(duration));
    std::ofstream(root / std::to_string(duration) / "fx.csb")
        << R"({"format": "orchardale-timeline", "fps": 60, "duration": )" << duration
        << R"(, "nodes": [{"name": "n"}], "tracks": []})";
  }
  auto& files = FileUtils::instance();
  // A copy, because the search paths belong to a global object and must be put back for the tests
  // that follow.
  const std::vector<std::string> saved = files.searchPaths();
  std::string error;
  files.setSearchPaths({(root / "10").string()});
  auto first = TimelineData::load("fx.csb", error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->duration, 10);
  // The same pointer, not just equal contents: the file was not parsed a second time.
  EXPECT_EQ(TimelineData::load("fx.csb", error), first);
  files.setSearchPaths({(root / "20").string()});
  auto second = TimelineData::load("fx.csb", error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->duration, 20);
  files.addSearchPath((root / "10").string(), true);
  // Folder 10 now comes before folder 20, so its file is found again. The data already loaded from
  // it is handed out, which shows that a change of paths does not throw away what was read.
  EXPECT_EQ(TimelineData::load("fx.csb", error), first);
  files.setSearchPaths(saved);
  fs::remove_all(root);
}

TEST_F(TimelineTest, LoadedFilesAreKeptAndSharedByTheirNodes) {
  std::string error;
  auto a = TimelineData::load("blink.csb", error);
  auto b = TimelineData::load("blink.csb", error);
  EXPECT_EQ(a.get(), b.get());
  TimelineNode* one = loadTimeline("blink.csb");
  TimelineNode* two = loadTimeline("blink.csb");
  one->play(false);
  // Only the parsed data is shared. Each TimelineNode has nodes of its own, so playing one does
  // not move the other.
  EXPECT_NE(one->getTimelineNodes()[1], two->getTimelineNodes()[1]);
}
