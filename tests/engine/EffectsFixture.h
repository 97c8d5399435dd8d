// Shared by the effect and widget tests: the fixture folder on the search path, a renderer that
// keeps what it is given, and a quiet log.
#pragma once

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

// Keeps every draw call of a frame: its texture, blend and vertices.
class CaptureRenderer : public ox::Renderer {
 public:
  struct Call {
    ox::Texture* texture;
    ox::BlendMode blend;
    std::vector<ox::Vertex> vertices;
  };
  void beginFrame(ox::Color4B) override { calls.clear(); }
  void drawTriangles(ox::Texture* t, ox::BlendMode b, const ox::Vertex* v, size_t n) override {
    calls.push_back({t, b, std::vector<ox::Vertex>(v, v + n)});
  }
  void pushClip(const std::vector<std::vector<ox::Vec2>>&) override { ++clips; }
  void popClip() override {}
  void endFrame() override {}
  int drawCalls() const override { return static_cast<int>(calls.size()); }

  std::vector<Call> calls;
  int clips = 0;
};

class EffectsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    saved_ = ox::FileUtils::instance().searchPaths();
    ox::FileUtils::instance().addSearchPath(ORCH_FIXTURE_DIR "/engine/effects", true);
    ox::setLogToStderr(false);
    ox::clearLogCapture();
  }
  void TearDown() override {
    ox::FileUtils::instance().setSearchPaths(saved_);
    ox::setLogToStderr(true);
    EngineTest::TearDown();
  }
  static bool logged(const std::string& what) {
    return ox::logCapture().find(what) != std::string::npos;
  }

 private:
  std::vector<std::string> saved_;
};
