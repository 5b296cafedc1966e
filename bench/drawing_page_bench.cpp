// A frame of the drawing page while a finger paints a stroke: the canvas's brush line, the upload
// of the changed rectangle and the drawing of the whole page on the 1920 x 1080 software target.
// The budget is 33 ms a frame at 30 frames a second.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>

#include "app/register_components.h"
#include "bench/draw_timing.h"
#include "drawing/drawing_file.h"
#include "drawing/me_drawing_sprite.h"
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr glm::ivec2 kScreen{1920, 1080};
constexpr float kStep = 1.0f / 30.0f;

void BM_DrawingPageStrokeFrame(benchmark::State& state) {
  penny::DrawingFile::ForgetMemory();
  engine::HeadlessPlatform platform;
  platform.SetQuiet(true);
  platform.SetScreenSize(kScreen);
  engine::Runtime runtime(platform);
  app::RegisterAllComponents(runtime.registry());
  app::AddPictureSources(runtime);
  engine::OffscreenTarget target(kScreen);
  engine::SceneRenderer scene(target.renderer());
  if (!runtime.scenes().LoadNow("Drawing_a") || !target.ok()) {
    state.SkipWithError("Drawing did not load");
    return;
  }
  for (int i = 0; i < 3; ++i) {
    runtime.Frame(kStep);
    scene.Render(runtime, kScreen);
  }
  auto* canvas = runtime.FindFirstObjectOfType<penny::MeDrawingSprite>();
  const engine::Camera* camera = engine::Camera::main();
  if (!canvas || !camera) {
    state.SkipWithError("no canvas");
    return;
  }
  const glm::vec2 centre(canvas->transform()->position());
  const auto at = [&](float t) {
    const glm::vec2 world = centre + glm::vec2(3.5f * std::cos(t), 2.5f * std::sin(1.7f * t));
    return glm::vec2(camera->WorldToScreenPoint(glm::vec3(world, 0.0f)));
  };
  float t = 0.0f;
  runtime.input().Enqueue({engine::TouchEvent::Kind::Down, 2, at(t)});
  bench::DrawTimer timer(scene, state.range(0) != 0);
  timer.StartCounting();
  for (auto _ : state) {
    t += 0.08f;  // some 25 canvas pixels a frame, a quick child's finger
    runtime.input().Enqueue({engine::TouchEvent::Kind::Move, 2, at(t)});
    runtime.Frame(kStep);
    timer.Draw(runtime, kScreen);
  }
  timer.Report(state);
  state.SetLabel("drawing page, a stroke at brush 12, drawn 1920x1080 software" +
                 bench::DrawTimer::Label(state.range(0) != 0));
  penny::DrawingFile::ForgetMemory();
}
BENCHMARK(BM_DrawingPageStrokeFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

namespace {

// What keeping the picture costs the frame it is saved in: a 1024 x 768 drawing to PNG, written,
// synced and renamed.
void BM_DrawingSave(benchmark::State& state) {
  engine::Texture canvas(1024, 768);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      canvas.SetPixel(
          x, y,
          (x / 40 + y / 30) % 3 ? engine::Color32(255, 255, 255, 255) : engine::Color32(255, 210, 63, 255));
  char folder[] = "/tmp/pennypen-bench-XXXXXX";
  if (!::mkdtemp(folder)) {
    state.SkipWithError("no temp folder");
    return;
  }
  const penny::DrawingFile file(folder);
  for (auto _ : state) file.Save(canvas);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DrawingSave)->Unit(benchmark::kMillisecond);

}  // namespace
