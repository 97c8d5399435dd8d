// The headless harness: virtual clock, input scripts and their errors.
#include "EngineFixture.h"
#include "engine/base/Clock.h"

using namespace ox;

TEST(Harness, VirtualClockStartsAtTheSeedAndMovesWithFrames) {
  BareApp app;
  HeadlessOptions o;
  o.startSecond = 1000;
  Headless h(app, o);
  // Exact, since no frame has been stepped yet and the clock still stands on the seed.
  EXPECT_EQ(ox::clock().seconds(), 1000);
  h.step(60);
  // Sixty frames make one virtual second; the tolerance absorbs the rounding of 1/60 steps.
  EXPECT_NEAR(ox::clock().now(), 1001, 1e-9);
}

TEST(Harness, VisibleSizeFollowsTheScreenAtFixedWidth) {
  struct Case {
    float w, h, visibleH;
  } cases[] = {{1080, 1920, 853.333f}, {768, 1024, 640}, {480, 800, 800}};
  // The scale is frame width over 480: 1080 gives 2.25 and 1920 / 2.25 = 853.333, while 768 gives
  // 1.6 and 1024 / 1.6 = 640. No step is needed before reading the size, as constructing the
  // harness already launches the app.
  for (auto c : cases) {
    BareApp app;
    HeadlessOptions o;
    o.frameSize = {c.w, c.h};
    Headless h(app, o);
    Size v = Director::getInstance()->getVisibleSize();
    EXPECT_FLOAT_EQ(v.width, 480);
    EXPECT_NEAR(v.height, c.visibleH, 1e-3);
    EXPECT_FLOAT_EQ(Director::getInstance()->getFrameSize().width, c.w);
  }
}

TEST(Harness, ScriptLinesAndTheirErrors) {
  std::vector<ScriptEvent> ev;
  std::string err;
  ASSERT_TRUE(
      parseScript("# a tap\n\n10 down 240 400\n11 move 260.5 400\n12 up 260 400 # end\n"
                  "20 key 6\r\n",
                  "tap.txt", ev, err))
      << err;
  // The comment line, the blank line, the trailing comment and the carriage return add no events,
  // leaving the four real ones.
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[1].frame, 11);
  EXPECT_FLOAT_EQ(ev[1].event.pos.x, 260.5f);
  EXPECT_EQ(ev[3].event.kind, InputEvent::Key);
  EXPECT_EQ(ev[3].event.key, KeyCode::BACK);

  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {
      {"1 down 3\n", "s.txt:1: 'down' needs X and Y in design units"},
      {"\nx down 1 2\n", "s.txt:2: frame number expected, got 'x'"},
      {"1 jump 1 2\n", "s.txt:1: unknown event 'jump' (down, move, up or key)"},
      {"1 up 1 2 3\n", "s.txt:1: unexpected '3' at the end of the line"},
      {"5\n", "s.txt:1: event expected after the frame number"},
      {"-3 key 6\n", "s.txt:1: frame number expected, got '-3'"},
  };
  for (auto& b : bad) {
    std::vector<ScriptEvent> out;
    std::string e;
    EXPECT_FALSE(parseScript(b.text, "s.txt", out, e));
    EXPECT_EQ(e, b.error);
  }
}
