// A frame of an arithmetic page while the child drags a copy out of a tray of 100 number tiles
// (0 to 99) across the page: every tile's input step, the copy's nearest-slot search and snap, the
// tray's step and the drawing of the whole page on the 1920 x 1080 software target. The budget is
// 33 ms a frame at 30 frames a second. The scene is the multiplication level whose answers are the
// products up to 99, with its own page, exercise and tray of 0-99.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "app/register_components.h"
#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_slider.h"
#include "bench/draw_timing.h"
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr glm::ivec2 kScreen{1920, 1080};
constexpr float kStep = 1.0f / 30.0f;
constexpr int kFinger = 2;
constexpr const char* kScene = "Math_Mult_Level2";

struct Page {
  explicit Page(const std::string& scene) {
    platform.SetQuiet(true);
    platform.SetScreenSize(kScreen);
    app::RegisterAllComponents(runtime.registry());
    app::AddPictureSources(runtime);
    loaded = static_cast<bool>(runtime.scenes().LoadNow(scene + "_a"));
  }
  void Touch(engine::TouchEvent::Kind kind, glm::vec3 world) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera)
      runtime.input().Enqueue(
          {kind, kFinger, glm::vec2(camera->WorldToScreenPoint({world.x, world.y, 0.0f}))});
  }
  void Frame(bool draw) {
    runtime.Frame(kStep);
    if (draw) timer.Draw(runtime, kScreen);
  }

  engine::HeadlessPlatform platform;
  engine::Runtime runtime{platform};
  engine::OffscreenTarget target{kScreen};
  engine::SceneRenderer scene{target.renderer()};
  bench::DrawTimer timer{scene};
  bool loaded = false;
};

penny::DraggableLetter* TileNearestCentre(penny::DraggableLettersSlider& tray) {
  penny::DraggableLetter* best = nullptr;
  for (penny::DraggableLetter* tile : tray.GetComponentsInChildren<penny::DraggableLetter>())
    if (!best || std::abs(tile->transform()->position().x) < std::abs(best->transform()->position().x))
      best = tile;
  return best;
}

penny::DraggableLetter* HeldCopy(engine::Runtime& runtime) {
  for (penny::DraggableLetter* tile : runtime.FindObjectsOfType<penny::DraggableLetter>())
    if (tile->isCopy && tile->dragging) return tile;
  return nullptr;
}

void BM_TrayCopyDraggingFrame(benchmark::State& state) {
  Page page(kScene);
  auto* tray = page.runtime.FindFirstObjectOfType<penny::DraggableLettersSlider>();
  if (!page.loaded || !tray || !page.target.ok()) {
    state.SkipWithError("the scene or its tray did not load");
    return;
  }
  // The page sets the tray up in its first frames; it is built again for 0-99 in case it was not.
  for (int i = 0; i < 10; ++i) page.Frame(false);
  tray->StartNumber = 0;
  tray->EndNumber = 99;
  tray->Initialise();
  for (int i = 0; i < 30; ++i) page.Frame(true);
  const int tiles = static_cast<int>(tray->GetComponentsInChildren<penny::DraggableLetter>().size());
  penny::DraggableLetter* tile = TileNearestCentre(*tray);
  if (tiles != 100 || !tile) {
    state.SkipWithError("the tray did not build 100 tiles");
    return;
  }
  // Pull a copy straight up out of the tray and keep it.
  const glm::vec3 start = tile->transform()->position();
  page.Touch(engine::TouchEvent::Kind::Down, start);
  page.Frame(true);
  glm::vec3 finger = start;
  for (int i = 0; i < 4 && !HeldCopy(page.runtime); ++i) {
    finger.y += 0.4f;
    page.Touch(engine::TouchEvent::Kind::Move, finger);
    page.Frame(true);
  }
  if (!HeldCopy(page.runtime)) {
    state.SkipWithError("no copy came out of the tray");
    return;
  }
  // Then wander over the page and the tray, passing the slots.
  const bool draw = state.range(0) != 0;
  page.timer.SetParts(state.range(1) != 0);
  page.timer.StartCounting();
  float phase = 0.0f;
  for (auto _ : state) {
    phase += 0.08f;
    finger = {5.0f * std::sin(phase), -0.9f + 1.6f * std::sin(2.3f * phase), 0.0f};
    page.Touch(engine::TouchEvent::Kind::Move, finger);
    page.Frame(draw);
  }
  if (!HeldCopy(page.runtime)) state.SkipWithError("the copy was let go during the run");
  state.counters["tiles"] = tiles;
  page.timer.Report(state);
  state.SetLabel(
      std::string(kScene) + ", copy held over a tray of 0-99" +
      (draw ? ", drawn 1920x1080 software" + bench::DrawTimer::Label(state.range(1) != 0) : ", not drawn"));
}
// Args: the frame drawn as the screen shows it (1) or the page's own work alone (0); drawn in
// parts (1) or whole (0).
BENCHMARK(BM_TrayCopyDraggingFrame)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
