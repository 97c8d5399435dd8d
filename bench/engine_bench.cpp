// Engine core cost: one frame of 1,000 nodes, each running a sequence of actions.
#include <benchmark/benchmark.h>

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/app/Headless.h"
#include "engine/scene/Scene.h"

namespace {

// Puts up one empty scene at launch and exposes it, so the benchmark can fill it with nodes itself
// and then time whole frames through the headless driver.
class BenchApp : public ox::Application {
 public:
  // A plain pointer, not retained here, and null until launching has finished.
  ox::Scene* scene = nullptr;
  bool applicationDidFinishLaunching() override {
    scene = ox::Scene::create();
    ox::Director::getInstance()->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

void BM_FrameWith1000ActionNodes(benchmark::State& state) {
  BenchApp app;
  ox::Headless h(app);
  h.step(1);
  // One round of the actions below lasts 0.85 s, or 51 frames. The two moves cancel out, so nodes
  // stay near their start, while each round adds 10 degrees of rotation.
  for (int i = 0; i < 1000; ++i) {
    ox::Node* n = ox::Node::create();
    n->setPosition(i % 480, i % 800);
    app.scene->addChild(n, i % 7);
    // A piece-like life: slide, bounce, wiggle, for ever.
    n->runAction(ox::RepeatForever::create(ox::Sequence::create(
        ox::MoveBy::create(0.15f, {53, 0}), ox::MoveBy::create(0.15f, {-53, 0}),
        ox::ScaleTo::create(0.1f, 1.1f), ox::ScaleTo::create(0.1f, 1.0f),
        ox::RotateBy::create(0.2f, 10), ox::FadeTo::create(0.1f, 200), ox::CallFunc::create([] {}),
        ox::DelayTime::create(0.05f))));
  }
  // Keeps the first frame after adding the nodes out of the timing.
  h.step(1);
  for (auto _ : state) h.step(1);
  state.SetLabel("1000 nodes");
}
BENCHMARK(BM_FrameWith1000ActionNodes)->Unit(benchmark::kMillisecond);

}  // namespace
