// Drawing checked by pixel probes on the off-screen software renderer: placement, anchor,
// rotation, turned frames, tint, additive blending, clipping, bars, labels, streaks, batching.
//
// Sections: fixture; sprites; blending; clipping; progress, labels, streaks; batching; harness.
#include "engine/sdl/SdlRenderer.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "../EngineFixture.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/media/BMFont.h"
#include "engine/media/ClippingNode.h"
#include "engine/media/DrawNode.h"
#include "engine/media/Label.h"
#include "engine/media/MotionStreak.h"
#include "engine/media/ProgressTimer.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlImage.h"

namespace {

using ox::Color4B;
using ox::Vec2;

// --- fixture

void expectColor(Color4B got, Color4B want, const char* where, int tolerance = 2) {
  // The channels promote to int before the subtraction, so a difference may go below zero without
  // wrapping. The default tolerance of 2 leaves room for rounding in blending. Alpha is not
  // compared.
  auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  EXPECT_TRUE(near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b))
      << where << ": got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
      << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

constexpr Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255};

// Every drawing test runs on the CPU rasterizer and on SDL's software renderer.
class DrawTest : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the renderer: true for SDL's, false for the CPU rasterizer. The decoder
  // and the search path have to be set before the sheet is loaded in the last step, and a sheet
  // that fails to load stops the test with the captured log.
  void SetUp() override {
    ox::installSdlImageDecoder();
    ox::FileUtils::instance().addSearchPath(ORCH_FIXTURE_DIR "/engine", true);
    ox::setLogToStderr(false);
    if (GetParam()) {
      auto sdl = ox::SdlRenderer::createSoftware(100, 100);
      ASSERT_NE(sdl, nullptr);
      // The typed pointer is taken before the move, which leaves the local one null. Just one of
      // sdlR and swR is set; at() and the tests for SDL alone tell the renderers apart by it.
      sdlR = sdl.get();
      r = std::move(sdl);
    } else {
      auto sw = std::make_unique<ox::SoftwareRenderer>(100, 100);
      swR = sw.get();
      r = std::move(sw);
    }
    // Design size and output size are the same, so one design unit is one pixel and the probes can
    // be worked out by hand.
    r->setViewTransform(ox::viewTransformFor({100, 100}, {100, 100}));
    root = ox::Node::create();
    // The fixture holds a reference of its own for the whole test; TearDown gives it back before
    // draining the pool.
    root->retain();
    ASSERT_TRUE(cache().addSpriteFramesWithFile("sheet.plist")) << ox::logCapture();
  }
  // The nodes go first, then what the pool still holds, and only then the caches they drew from.
  // The caches, the decoder and the log setting are shared by the whole process, so they are reset
  // for the next test.
  void TearDown() override {
    root->release();
    ox::AutoreleasePool::instance().drain();
    cache().removeSpriteFrames();
    ox::BMFont::purgeCache();
    ox::TextureCache::instance().removeAllTextures();
    ox::TextureCache::setDecoder(nullptr);
    ox::setLogToStderr(true);
  }
  static ox::SpriteFrameCache& cache() { return ox::SpriteFrameCache::instance(); }
  // Draws the whole tree as one frame on black. A test may change nodes and call this again; its
  // probes then read the new frame.
  void render() {
    r->beginFrame({0, 0, 0, 255});
    root->visit(*r, ox::Affine::identity());
    r->endFrame();
  }
  // The pixel under a design point (y up).
  Color4B at(float x, float y) const {
    // Rows count down from the top, so y = 40 reads row 60. Fractions are cut off: (58.5, 58.5)
    // reads column 58, row 41. y has to be above 0, as 0 would give row 100, one past the last.
    return sdlR ? sdlR->pixelAt(int(x), int(100 - y)) : swR->pixelAt(int(x), int(100 - y));
  }
  // The sprite belongs to the root once added; the returned pointer is good for as long as it
  // stays there.
  ox::Sprite* add(const char* frame, Vec2 pos) {
    ox::Sprite* s = ox::Sprite::createWithSpriteFrameName(frame);
    s->setPosition(pos);
    root->addChild(s);
    return s;
  }
  ox::Sprite* addWhite(Vec2 pos, float size, Color4B tint, ox::BlendMode blend) {
    ox::Sprite* s = ox::Sprite::create("white4.png");
    s->setPosition(pos);
    // The image is 4 pixels on a side, so a size of 20 becomes a scale of 5.
    s->setScale(size / 4);
    s->setColor({tint.r, tint.g, tint.b});
    // The tint's alpha travels separately, as the sprite's opacity, because setColor gets only the
    // three colour channels.
    s->setOpacity(tint.a);
    s->setBlendMode(blend);
    root->addChild(s);
    return s;
  }

  // Owns the renderer; the two typed pointers below only look into it and exist for calls the base
  // class is not used for, such as pixelAt.
  std::unique_ptr<ox::Renderer> r;
  ox::SdlRenderer* sdlR = nullptr;
  ox::SoftwareRenderer* swR = nullptr;
  ox::Node* root = nullptr;
};

// --- sprites

TEST_P(DrawTest, ASpriteIsWhereAndWhatColourItShouldBe) {
  ox::Sprite* s = add("red.png", {30, 40});
  s->setScale(2);  // 16 × 16 around (30, 40)
  render();
  // The square covers x 22 to 38 and y 32 to 48. The inner probes sit about a pixel inside its
  // corners and the outer ones two pixels past an edge, so a small shift or a wrong scale shows.
  expectColor(at(30, 40), kRed, "centre");
  expectColor(at(23, 33), kRed, "lower-left inside");
  expectColor(at(37, 47), kRed, "upper-right inside");
  expectColor(at(20, 40), kBlack, "left of it");
  expectColor(at(30, 50), kBlack, "above it");
}

TEST_P(DrawTest, AnchorAndClockwiseRotation) {
  ox::Sprite* s = add("blue.png", {50, 50});  // 4 wide, 8 tall
  s->setAnchorPoint({0, 0});
  s->setRotation(90);  // clockwise: it now lies to the right of the anchor, below it
  render();
  // Upright, the sprite would cover x 50 to 54 and y 50 to 58. Turned clockwise about its
  // lower-left corner, it covers x 50 to 58 and y 46 to 50.
  expectColor(at(54, 48), kBlue, "turned body");
  expectColor(at(52, 54), kBlack, "where it stood upright");
  expectColor(at(48, 48), kBlack, "left of the anchor");
}

TEST_P(DrawTest, TurnedFramesAndFlipsShowTheirPixelsTheRightWayRound) {
  ox::Sprite* s = add("turned.png", {20, 20});  // 8 × 4, left half green, right half yellow
  s->setAnchorPoint({0, 0});
  s->setScale(2);
  // The content size is that of the upright picture, whichever way the sheet stores it, and the
  // scale of 2 does not enter into it.
  EXPECT_EQ(s->getContentSize(), ox::Size(8, 4));
  ox::Sprite* f = add("turned.png", {60, 20});
  f->setAnchorPoint({0, 0});
  f->setScale(2);
  f->setFlippedX(true);
  render();
  // At scale 2 the first sprite covers x 20 to 36 and y 20 to 28, with its colours meeting at x
  // 28. The flipped one covers x 60 to 76 and they meet at 68: a flip mirrors the picture inside
  // its box and does not move the box, even with the anchor in a corner.
  expectColor(at(24, 24), kGreen, "left half");
  expectColor(at(32, 24), kYellow, "right half");
  expectColor(at(64, 24), kYellow, "flipped left half");
  expectColor(at(72, 24), kGreen, "flipped right half");
  expectColor(at(24, 30), kBlack, "above");
}

TEST_P(DrawTest, TintAndOpacityCascade) {
  ox::Node* parent = ox::Node::create();
  parent->setCascadeOpacityEnabled(true);
  // The child's own opacity is left alone, so the dimming comes from the parent: 255 × 128 / 255 =
  // 128 in red and blue.
  parent->setOpacity(128);
  root->addChild(parent);
  ox::Sprite* s = ox::Sprite::create("white4.png");
  s->setPosition(50, 50);
  s->setScale(5);
  s->setColor({255, 0, 255});
  parent->addChild(s);
  render();
  expectColor(at(50, 50), {128, 0, 128, 255}, "half-opaque magenta over black");
}

// --- blending

TEST_P(DrawTest, AdditiveBlendingAdds) {
  ox::LayerColor* bg = ox::LayerColor::create({60, 60, 60, 255}, 100, 100);
  root->addChild(bg);
  addWhite({30, 50}, 20, {100, 0, 0, 255}, ox::BlendMode::Additive);
  // The same square twice in one place: green must rise by 50 each time, 60 + 50 + 50 = 160, where
  // a single one would leave 110.
  addWhite({70, 50}, 20, {0, 50, 0, 255}, ox::BlendMode::Additive);
  addWhite({70, 50}, 20, {0, 50, 0, 255}, ox::BlendMode::Additive);
  addWhite({50, 20}, 10, {100, 0, 0, 255}, ox::BlendMode::Normal);
  render();
  expectColor(at(30, 50), {160, 60, 60, 255}, "one additive");
  expectColor(at(70, 50), {60, 160, 60, 255}, "two additive");
  // Added to the background this would be (160, 60, 60); an opaque sprite with normal blending
  // leaves nothing of what lies beneath.
  expectColor(at(50, 20), {100, 0, 0, 255}, "normal replaces");
  expectColor(at(50, 80), {60, 60, 60, 255}, "background");
}

// --- clipping

TEST_P(DrawTest, AClippedSpriteOutsideItsStencilIsNotDrawn) {
  ox::DrawNode* stencil = ox::DrawNode::create();
  // The rectangle is in the clipping node's space. With the node at (50, 50) it lets through x and
  // y from 40 to 60.
  stencil->drawSolidRect({-10, -10}, {10, 10}, {255, 255, 255, 255});
  ox::ClippingNode* clip = ox::ClippingNode::create(stencil);
  clip->setPosition(50, 50);
  root->addChild(clip);
  ox::Sprite* s = ox::Sprite::create("white4.png");
  s->setScale(10);  // 40 × 40 around the clipping node
  clip->addChild(s);
  render();
  expectColor(at(50, 50), kWhite, "inside");
  expectColor(at(58, 58), kWhite, "inside corner");
  // The sprite itself reaches from 30 to 70, so this probe and the next are inside it, and only
  // the stencil can keep them black.
  expectColor(at(65, 50), kBlack, "right of the stencil");
  expectColor(at(50, 35), kBlack, "below the stencil");

  stencil->setRotation(45);  // a diamond of radius 14.1
  render();
  // The two probes tell the diamond from the square. (50, 62) is 12 above the centre, past the
  // square's edge at 10 but short of the tip at 14.1. (58.5, 58.5) was inside the square, but its
  // offsets add up to 17, more than 14.1.
  expectColor(at(50, 62), kWhite, "diamond tip");
  expectColor(at(58.5f, 58.5f), kBlack, "old corner, now outside");

  // The stencil keeps its state between frames, so the turn has to be undone before the next shape
  // is tried.
  stencil->setRotation(0);
  stencil->setScale(0.5f, 2);  // 10 wide, 40 tall
  // The opening is now centred on (65, 50) and spans x 60 to 70 and y 30 to 70, still within the
  // sprite's 30 to 70.
  stencil->setPosition(15, 0);
  render();
  expectColor(at(65, 65), kWhite, "moved and stretched");
  expectColor(at(50, 50), kBlack, "the old place");
}

TEST_P(DrawTest, NestedClipsIntersectAndAnEmptyStencilHidesAll) {
  ox::DrawNode* outer = ox::DrawNode::create();
  // The outer stencil passes x 0 to 60 and the inner one x 40 to 100, so the blue fill may show
  // only between 40 and 60.
  outer->drawSolidRect({0, 0}, {60, 100}, kWhite);
  ox::ClippingNode* a = ox::ClippingNode::create(outer);
  root->addChild(a);
  ox::DrawNode* inner = ox::DrawNode::create();
  inner->drawSolidRect({40, 0}, {100, 100}, kWhite);
  ox::ClippingNode* b = ox::ClippingNode::create(inner);
  a->addChild(b);
  ox::LayerColor* fill = ox::LayerColor::create({0, 0, 255, 255}, 100, 100);
  b->addChild(fill);
  // A stencil with nothing drawn in it. This node is added last and its red child fills the
  // picture, so if the empty stencil let anything through, red would cover the three probes.
  ox::ClippingNode* none = ox::ClippingNode::create(ox::DrawNode::create());
  none->addChild(ox::LayerColor::create({255, 0, 0, 255}, 100, 100));
  root->addChild(none);
  render();
  expectColor(at(50, 50), kBlue, "in both");
  expectColor(at(30, 50), kBlack, "outer only");
  expectColor(at(70, 50), kBlack, "inner only");
}

// --- progress, labels, streaks

TEST_P(DrawTest, ABarGrowsFromItsMidpoint) {
  ox::Sprite* bar = ox::Sprite::create("white4.png");
  bar->setScale(1);
  ox::ProgressTimer* p = ox::ProgressTimer::create(bar);
  p->setType(ox::ProgressTimer::Type::BAR);
  p->setMidpoint({0, 0.5f});
  p->setBarChangeRate({1, 0});
  p->setAnchorPoint({0, 0.5f});
  p->setPosition(10, 50);
  p->setScale(20, 5);  // 80 × 20
  // The bar spans x 10 to 90. The midpoint's x of 0 pins the left end and the change rate lets
  // only the width vary, so a quarter is 20 pixels and the fill ends at x 30, between the probes
  // at 28 and 32.
  p->setPercentage(25);
  root->addChild(p);
  render();
  expectColor(at(15, 50), kWhite, "filled start");
  expectColor(at(28, 50), kWhite, "just inside a quarter");
  expectColor(at(32, 50), kBlack, "past a quarter");
  // Values above 100 are held at 100, and the fill then reaches the right end at x 90.
  p->setPercentage(140);
  EXPECT_EQ(p->getPercentage(), 100);
  render();
  expectColor(at(88, 50), kWhite, "full");
  p->setMidpoint({0.5f, 0.5f});
  p->setPercentage(50);
  // With the midpoint in the centre, the hidden half is shared by both ends: the visible part
  // starts at 0.5 × (1 - 0.5) = 0.25 and is 0.5 wide. The height stays whole because its change
  // rate is 0.
  EXPECT_EQ(p->visibleFraction(), ox::Rect(0.25f, 0, 0.5f, 1));
}

TEST_P(DrawTest, LabelGlyphsAreDrawnInTheirColourAndAligned) {
  ox::Label* l = ox::Label::createWithBMFont("font.fnt", "AB\nB", ox::TextHAlignment::RIGHT);
  ASSERT_NE(l->getFont(), nullptr) << ox::logCapture();
  l->setAnchorPoint({0, 0});
  l->setPosition(10, 10);
  l->setScale(2);
  l->setColor({0, 255, 0});
  root->addChild(l);
  render();
  // Content 16 × 28 at scale 2: lower-left (10, 10), upper-right (42, 66). The top line's "A"
  // box is x 1..9, y 2..12 below the top; the second line's "B" is pushed right by 8.
  expectColor(at(10 + 2 * 5, 66 - 2 * 7), kGreen, "the A");
  // The second line starts 14 units down, half of the 28 for two lines. This probe at x 3 is where
  // the glyph would be if the line were left-aligned; the next, at x 11, is the same spot pushed
  // right by 8.
  expectColor(at(10 + 2 * 3, 66 - 14 * 2 - 2 * 7), kBlack, "left of the right-aligned B");
  expectColor(at(10 + 2 * 11, 66 - 14 * 2 - 2 * 7), kGreen, "the right-aligned B");
}

TEST_P(DrawTest, AStreakFollowsItsPositionAndFades) {
  ox::MotionStreak* m = ox::MotionStreak::create(0.3f, 1, 12, {255, 255, 0}, "white4.png");
  root->addChild(m);
  for (int i = 0; i <= 10; ++i) {
    // Positions run from x 10 to 90 in steps of 8, far enough apart for every update to leave a
    // point.
    m->setPosition(10 + 8 * float(i), 50);
    m->update(1 / 60.0f);
  }
  // Eleven updates take 11/60 s, about 0.18, which is less than the 0.3 s a point lasts, so none
  // has gone yet.
  EXPECT_EQ(m->pointCount(), 11u);
  render();
  // Each probe lies 4 pixels in from an end of the ribbon. The brightnesses are compared with each
  // other and not with exact values, since both ends have begun to fade by different amounts.
  Color4B newest = at(86, 50), oldest = at(14, 50);
  EXPECT_GT(newest.r, 150);
  EXPECT_GT(newest.r, oldest.r);
  expectColor(at(50, 60), kBlack, "beside the ribbon");
  // Twenty updates add 0.33 s, more than the 0.3 s a point lasts, so the trail laid while moving
  // is gone.
  for (int i = 0; i < 20; ++i) m->update(1 / 60.0f);  // standing still: old points fade out
  EXPECT_EQ(m->pointCount(), 1u);
}

// --- batching

// Quads of one texture in a row are one call, normal and additive together; SDL's software
// renderer cannot blend premultiplied colour and splits at each change of blending.
TEST_P(DrawTest, ConsecutiveQuadsOfOneTextureAreOneDrawCall) {
  struct Case {
    const char* name;
    std::function<void(ox::Node*)> build;
    // The expected count where blend modes can share a call, and the count where each change of
    // blending starts a new one.
    int calls, splitCalls;
  } cases[] = {
      {"one sheet",
       [](ox::Node* n) {
         // The frames alternate but come from the same sheet, so the texture does not change
         // between sprites.
         for (int i = 0; i < 30; ++i) {
           auto* s = ox::Sprite::createWithSpriteFrameName(i % 2 ? "red.png" : "blue.png");
           n->addChild(s);
         }
       },
       1, 1},
      {"two textures in turn",
       [](ox::Node* n) {
         // Neighbours never share a texture, and drawing order must be kept, so ten sprites need
         // ten calls.
         for (int i = 0; i < 10; ++i)
           n->addChild(i % 2 ? ox::Sprite::createWithSpriteFrameName("red.png")
                             : ox::Sprite::create("white4.png"));
       },
       10, 10},
      {"blend changes",
       [](ox::Node* n) {
         for (int i = 0; i < 6; ++i) {
           auto* s = ox::Sprite::createWithSpriteFrameName("red.png");
           // The order is additive, normal, normal, and the same again. That makes four runs of
           // equal blending, hence 4 calls when split and 1 when merged.
           s->setBlendMode(i % 3 ? ox::BlendMode::Normal : ox::BlendMode::Additive);
           n->addChild(s);
         }
       },
       1, 4},
      {"labels share their page",
       [](ox::Node* n) {
         for (int i = 0; i < 5; ++i) n->addChild(ox::Label::createWithBMFont("font.fnt", "ABAB"));
       },
       1, 1},
  };
  for (const auto& c : cases) {
    // The cases share one root, so the nodes of the case before have to go or they would be
    // counted too.
    root->removeAllChildren();
    c.build(root);
    render();
    // The CPU rasterizer has no sdlR and is held to the merged count.
    const bool split = sdlR && !sdlR->mergesBlendModes();
    EXPECT_EQ(r->drawCalls(), split ? c.splitCalls : c.calls) << c.name;
  }
}

// A window's renderer draws a frame only when something in it differs from the last one drawn,
// and keeps the picture it showed; an uncovered window is drawn again.
TEST_P(DrawTest, AnUnchangedFrameIsNotDrawnAgain) {
  if (!sdlR) GTEST_SKIP() << "only the window's renderer skips frames";
  sdlR->setSkipUnchangedFrames(true);
  ox::Sprite* s = addWhite({30, 30}, 10, kWhite, ox::BlendMode::Normal);
  struct Step {
    const char* what;
    std::function<void()> change;
    bool drawn;
  } steps[] = {
      {"first frame", [] {}, true},
      {"nothing changed", [] {}, false},
      {"moved",
       [s] {
         s->setPosition({60, 60});
       },
       true},
      {"still", [] {}, false},
      {"tinted",
       [s] {
         s->setColor({0, 255, 0});
       },
       true},
      {"uncovered", [this] { sdlR->invalidate(); }, true},
      {"still again", [] {}, false},
  };
  // Each step is measured against the frame before it, so their order matters: the move and the
  // tint stay in force for the steps that follow.
  for (const Step& st : steps) {
    st.change();
    render();
    EXPECT_EQ(sdlR->lastFrameDrawn(), st.drawn) << st.what;
    EXPECT_EQ(r->drawCalls(), 1) << st.what;  // counted whether drawn or not
  }
  // The last step was skipped, so these probes read a picture drawn by an earlier one.
  expectColor(at(60, 60), kGreen, "the last picture stays");
  expectColor(at(30, 30), kBlack, "and only it");
}

// A window's renderer lets go of a file's decoded pixels once they are uploaded; the sprite keeps
// drawing as its image, and after the upload was freed for want of use the file is read again.
TEST_P(DrawTest, UploadedPixelsAreReleasedAndReadAgainWhenNeeded) {
  if (!sdlR) GTEST_SKIP() << "only the window's renderer holds images on the graphics side";
  sdlR->setReleaseUploadedPixels(true);
  ox::Sprite* s = add("red.png", {30, 40});
  ox::Texture* t = s->getTexture();
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->hasPixels());
  render();
  EXPECT_TRUE(t->pixelsReleased());
  EXPECT_FALSE(t->hasPixels());
  expectColor(at(30, 40), kRed, "first upload");
  render();
  expectColor(at(30, 40), kRed, "drawn from the upload");
  s->setVisible(false);
  // Hidden, the sprite stays in the tree and keeps its texture object while no frame draws from
  // it.
  for (int f = 0; f < 700; ++f) render();  // long enough unused for the upload to be freed
  s->setVisible(true);
  render();
  expectColor(at(30, 40), kRed, "uploaded again from the file");
  // The pixels read again for the second upload are let go just as the first ones were.
  EXPECT_TRUE(t->pixelsReleased());
}

// Once a new scene has settled, a window's renderer frees the uploads only the scenes before
// drew; what the new scene draws stays uploaded, and a freed image comes back from its file.
TEST_P(DrawTest, UploadsOnlyTheScenesBeforeDrewAreFreedOnceTheNewSceneSettles) {
  if (!sdlR) GTEST_SKIP() << "only the window's renderer holds images on the graphics side";
  sdlR->setReleaseUploadedPixels(true);
  ox::Sprite* old = add("red.png", {30, 40});           // on the sheet
  addWhite({70, 40}, 8, kBlue, ox::BlendMode::Normal);  // an image of its own
  render();
  ASSERT_EQ(sdlR->uploads(), 2u);
  // Settling is counted from this call. The tree stays as it is; hiding the sheet's sprite next
  // stands for a new scene that does not draw it.
  sdlR->sceneChanged();
  old->setVisible(false);
  // Tests the exact limit: after kSceneSettleFrames frames both uploads are still there, and the
  // very next frame frees the unused one.
  for (uint64_t f = 0; f < ox::SdlRenderer::kSceneSettleFrames; ++f) render();
  EXPECT_EQ(sdlR->uploads(), 2u) << "kept while the new scene starts";
  render();
  EXPECT_EQ(sdlR->uploads(), 1u) << "freed once it has settled";
  expectColor(at(70, 40), kBlue, "the new scene's image");
  old->setVisible(true);
  render();
  EXPECT_EQ(sdlR->uploads(), 2u);
  expectColor(at(30, 40), kRed, "read from the file again");
}

// The upload of a texture kept decoded (a score font page) outlasts scenes that do not draw it.
TEST_P(DrawTest, AKeptTexturesUploadOutlastsTheScenes) {
  if (!sdlR) GTEST_SKIP() << "only the window's renderer holds images on the graphics side";
  sdlR->setReleaseUploadedPixels(true);
  ox::Sprite* page = add("red.png", {30, 40});
  ASSERT_TRUE(ox::TextureCache::keepDecoded(page->getTexture()));
  ox::Sprite* other = addWhite({70, 40}, 8, kBlue, ox::BlendMode::Normal);
  render();
  ASSERT_EQ(sdlR->uploads(), 2u);
  page->setVisible(false);
  other->setVisible(false);
  // Neither image is drawn in these scenes, so being kept is all that sets them apart. The inner
  // loop runs one frame past the settling count, the frame on which unused uploads are freed, and
  // does so for two scenes in a row.
  for (int scene = 0; scene < 2; ++scene) {
    sdlR->sceneChanged();
    for (uint64_t f = 0; f <= ox::SdlRenderer::kSceneSettleFrames; ++f) render();
  }
  EXPECT_EQ(sdlR->uploads(), 1u) << "only the kept one";
  page->setVisible(true);
  render();
  expectColor(at(30, 40), kRed, "drawn from the kept upload");
}

TEST_P(DrawTest, ScreenshotIsAPngOfTheFrame) {
  // Scaled to 16 × 32 around the centre, the sprite covers the middle probe and stays well clear
  // of the corner.
  add("blue.png", {50, 50})->setScale(4);
  render();
  // One file per process and renderer: ctest runs the cases side by side.
  std::string path =
      std::string(ORCH_BINARY_DIR) + "/draw-test-shot-" + std::to_string(getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(ox::saveFramePng(*r, path, error)) << error;
  // The picture is read back through the ordinary image path, so the file has to be a PNG the
  // decoder accepts.
  ox::Texture* t = ox::TextureCache::instance().addImage(path);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getContentSize(), ox::Size(100, 100));
  expectColor(t->pixelAt(50, 50), kBlue, "shot centre");
  expectColor(t->pixelAt(5, 5), kBlack, "shot corner");
  std::remove(path.c_str());
  // A path that cannot be written has to be reported by the return value.
  EXPECT_FALSE(ox::saveFramePng(*r, "/nonexistent-dir/x.png", error));
}

// The values reach SetUp through GetParam, and the last argument names them, as in
// Renderers/DrawTest.AdditiveBlendingAdds/Sdl.
INSTANTIATE_TEST_SUITE_P(Renderers, DrawTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sdl" : "Cpu"; });

// --- harness

class HeadlessDrawTest : public EngineTest {
 protected:
  // Drawing is installed before the base fixture starts, and TearDown removes it only after the
  // base has finished, so it is in place for the base fixture's whole life.
  void SetUp() override {
    ox::installSdlHeadlessDrawing();
    ox::FileUtils::instance().addSearchPath(ORCH_FIXTURE_DIR "/engine", true);
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    ox::HeadlessView::setRendererFactory(nullptr);
    ox::HeadlessView::setScreenshotWriter(nullptr);
    ox::TextureCache::instance().removeAllTextures();
    ox::TextureCache::setDecoder(nullptr);
  }
  Color4B at(float x, float y) {
    // With any other renderer the cast gives null, and the probe returns a default colour instead
    // of dereferencing it. The view is 800 high, so y is turned over from there.
    auto* r = dynamic_cast<ox::SoftwareRenderer*>(harness->view()->getRenderer());
    return r ? r->pixelAt(int(x), int(800 - y)) : Color4B{};
  }
};

TEST_F(HeadlessDrawTest, AStencilScaledByAnActionClipsExactlyEveryFrame) {
  ox::DrawNode* stencil = ox::DrawNode::create();
  stencil->drawSolidRect({-50, 0}, {50, 100}, kWhite);  // grows upwards from its base
  // A tenth of the length to start with: the opening is 10 high, from y 300 to 310, and 100 wide,
  // from x 190 to 290.
  stencil->setScaleY(0.1f);
  ox::ClippingNode* clip = ox::ClippingNode::create(stencil);
  clip->setPosition(240, 300);
  scene()->addChild(clip);
  ox::LayerColor* beam = ox::LayerColor::create({255, 255, 0, 255}, 480, 800);
  // Cancels the clipping node's position, so the beam covers the whole 480 × 800 view and the
  // stencil alone decides what shows.
  beam->setPosition(-240, -300);
  clip->addChild(beam);
  stencil->runAction(ox::ScaleTo::create(0.2f, 1, 1));
  harness->step(1);
  expectColor(at(240, 305), kYellow, "first frame, inside");
  expectColor(at(240, 330), kBlack, "first frame, not yet");
  harness->step(12);
  // At full scale the opening ends at y 400, between the probes at 395 and 405. The one at x 295
  // lies just past its right edge at 290.
  expectColor(at(240, 395), kYellow, "grown");
  expectColor(at(240, 405), kBlack, "beyond the full length");
  expectColor(at(295, 350), kBlack, "beside");
  EXPECT_LE(director()->getLastDrawCalls(), 2);
}

}  // namespace

namespace {

TEST_F(HeadlessDrawTest, TheHeadlessViewWritesItsLastFrameAsPng) {
  ox::Sprite* s = ox::Sprite::create("sheet.png");
  ASSERT_NE(s, nullptr);
  s->setPosition(240, 400);
  // The 16 × 8 sheet becomes 320 × 160 around the centre, x 80 to 400. The probe at x 120
  // therefore reads sheet column 2, and the one at 360 reads column 14.
  s->setScale(20);
  scene()->addChild(s);
  harness->step(60);
  std::string path =
      std::string(ORCH_BINARY_DIR) + "/headless-shot-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(harness->view()->saveScreenshot(path));
  // Empties the cache so that the shot is decoded from the file just written.
  ox::TextureCache::instance().removeAllTextures();
  ox::Texture* t = ox::TextureCache::instance().addImage(path);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getContentSize(), ox::Size(480, 800));
  expectColor(t->pixelAt(120, 400), kRed, "the sheet's red half");
  expectColor(t->pixelAt(360, 400), kBlue, "the sheet's blue quarter");
  // Setting ORCH_KEEP_SHOTS leaves the picture in the build directory to be looked at.
  if (!std::getenv("ORCH_KEEP_SHOTS")) std::remove(path.c_str());
}

}  // namespace
