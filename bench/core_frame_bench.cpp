// Cost of the engine's own frame work: lifecycle stages, sequences and the touch hit test, on
// scenes larger than any page builds.
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "engine/headless/headless_runner.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace {

// The load put on each object: one transform write from Update and one from a sequence resumed
// frame after frame.
class Spinner : public engine::Component {
 public:
  void Update() override { transform()->localPosition.x += 0.001f; }
  engine::Sequence Pulse() {
    for (;;) {
      transform()->localScale *= 1.0001f;
      // Suspends the endless loop until the next frame; without it the first pass would never hand
      // control back.
      co_await engine::NextFrame();
    }
  }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  engine::HeadlessRunner runner;
  runner.platform().SetQuiet(true);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    // Each spinner gets its own parent, so a count of 1000 creates 2000 game objects.
    engine::GameObject* parent = runner.runtime().CreateGameObject("p" + std::to_string(i));
    auto* spinner = runner.runtime().CreateGameObject("c", parent->transform())->AddComponent<Spinner>();
    spinner->StartSequence(spinner->Pulse());
  }
  for (auto _ : state) runner.Step();
  state.SetLabel(std::to_string(count) + " objects, each with an Update and a sequence");
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
  engine::HeadlessRunner runner;
  runner.platform().SetQuiet(true);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject* o = runner.runtime().CreateGameObject("b" + std::to_string(i));
    // Lays the boxes out in rows of 20, one unit apart: i = 110 lands on (0, 0), beside the probed
    // point, while 50 boxes stop at y = -3.
    o->transform()->localPosition = {static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f, 0.0f};
    o->AddComponent<engine::BoxCollider2D>();
  }
  runner.Step();
  // DoNotOptimize keeps the unused result alive, so the compiler can't drop the query being timed.
  for (auto _ : state) benchmark::DoNotOptimize(runner.runtime().physics().OverlapPoint({0.1f, 0.1f}));
  state.SetLabel(std::to_string(count) + " colliders");
}
BENCHMARK(BM_HitTest)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
