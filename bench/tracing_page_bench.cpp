// A frame of the tracing pages while a finger drags the handle along a stroke: the page's drag
// step with its two mask stamps and uploads, the stars' pulse, the handle's particles and the
// drawing of the whole page (the fill composed through the freshly painted mask) on the 1920 x
// 1080 software target. The budget is 33 ms a frame at 30 frames a second.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "app/register_components.h"
#include "bench/draw_timing.h"
#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene_manager.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"
#include "shell/game_settings.h"
#include "tracing/pages/letter_tracer.h"
#include "tracing/pages/letter_tracer_drag.h"
#include "tracing/pages/word_tracer.h"
#include "tracing/path/simple_bezier_curve.h"

namespace {

constexpr glm::ivec2 kScreen{1920, 1080};
constexpr float kStep = 1.0f / 30.0f;
constexpr int kFinger = 2;

// A tracing scene of the real content with a finger on it.
struct Page {
  explicit Page(const std::string& scene) {
    platform.SetQuiet(true);
    platform.SetScreenSize(kScreen);
    app::RegisterAllComponents(runtime.registry());
    app::AddPictureSources(runtime);
    // The word page shuffles its words; the same six-letter word comes up in every run.
    engine::Random::InitState(7);
    loaded = static_cast<bool>(runtime.scenes().LoadNow(scene + "_a"));
  }

  void Touch(engine::TouchEvent::Kind kind, glm::vec3 world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    runtime.input().Enqueue({kind, kFinger, glm::vec2(camera->WorldToScreenPoint({world.x, world.y, 0.0f}))});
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

// Steps until the handle stands on a path and presses it there: dots on the way are tapped and a
// finished glyph is set up `again`. False when the handle never takes a press.
template <class Tracer>
bool PressHandle(Page& page, Tracer& tracer, const std::function<void()>& again) {
  for (int frame = 0; frame < 600; ++frame) {
    if (!tracer.currentSection && !tracer.DragReady && !tracer._Tracecoroutine.IsEmpty()) again();
    if (!(tracer.DragReady && tracer.drag && tracer.drag->isActiveAndEnabled())) {
      page.runtime.Frame(kStep);
      continue;
    }
    const glm::vec3 at = tracer.drag->transform()->position();
    page.Touch(engine::TouchEvent::Kind::Down, at);
    page.runtime.Frame(kStep);
    if (tracer.dragging && tracer.curve) return true;
    page.Touch(engine::TouchEvent::Kind::Up, at);
    page.runtime.Frame(kStep);
  }
  return false;
}

// One dragging frame after another, the finger a point ahead of the handle; at the end of a
// section the clock stops while the handle moves on and is pressed again.
template <class Tracer>
void DragFrames(benchmark::State& state, Page& page, Tracer& tracer, float scale,
                const std::function<void()>& again) {
  const bool draw = state.range(0) != 0;
  page.timer.SetParts(state.range(1) != 0);
  page.timer.StartCounting();
  int frames = 0;
  for (auto _ : state) {
    if (!tracer.dragging || !tracer.curve) {
      state.PauseTiming();
      page.Touch(engine::TouchEvent::Kind::Up, tracer.drag->transform()->position());
      page.runtime.Frame(kStep);
      const bool pressed = PressHandle(page, tracer, again);
      state.ResumeTiming();
      if (!pressed) {
        state.SkipWithError("the handle does not take a press");
        return;
      }
    }
    const int next = tracer.curvePosition + 1;
    page.Touch(engine::TouchEvent::Kind::Move,
               tracer.curve->GetCurvePointWorldPosition(next, glm::vec3(scale)));
    page.Frame(draw);
    ++frames;
  }
  state.counters["frames"] = frames;
  page.timer.Report(state);
  // What the page's pictures hold on the renderer's side (their CPU pixels as much again), and
  // the scaled copies the software target draws from.
  if (draw) {
    state.counters["texture_MB"] = static_cast<double>(page.scene.cachedTextureBytes()) / (1 << 20);
    state.counters["fitted_MB"] = static_cast<double>(page.scene.cachedFittedBytes()) / (1 << 20);
  }
}

void BM_LetterPageDraggingFrame(benchmark::State& state) {
  penny::GameSettings::settingVal1 = 2;
  Page page("TraceLetters");
  penny::LetterTracer* tracer = page.runtime.FindFirstObjectOfType<penny::LetterTracer>();
  if (!page.loaded || !tracer || !page.target.ok()) {
    state.SkipWithError("TraceLetters did not load");
    return;
  }
  const auto again = [tracer] { tracer->Restart(); };
  if (!PressHandle(page, *tracer, again)) {
    state.SkipWithError("the handle does not take a press");
    return;
  }
  const std::string glyph = tracer->letter ? std::string(1, tracer->letter->letter) : "?";
  DragFrames(state, page, *tracer, tracer->scale, again);
  state.SetLabel("letter page, capitals from " + glyph +
                 (state.range(0) ? ", drawn 1920x1080 software" + bench::DrawTimer::Label(state.range(1) != 0)
                                 : ", not drawn"));
}
// Args: the frame drawn as the screen shows it (1) or the page's own work alone (0); drawn in
// parts (1) or whole (0).
BENCHMARK(BM_LetterPageDraggingFrame)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

void BM_WordPageDraggingFrame(benchmark::State& state) {
  penny::GameSettings::settingVal1 = 0;
  Page page("TraceWords");
  penny::WordTracer* tracer = page.runtime.FindFirstObjectOfType<penny::WordTracer>();
  if (!page.loaded || !tracer || !page.target.ok()) {
    state.SkipWithError("TraceWords did not load");
    return;
  }
  // The page sets its first word up a frame after it starts; then the longest it plays is put up.
  page.runtime.Frame(kStep);
  page.runtime.Frame(kStep);
  int six = -1;
  for (std::size_t i = 0; i < tracer->_words.size() && six < 0; ++i)
    if (tracer->_words[i] && tracer->_words[i]->Word.size() == 6) six = static_cast<int>(i);
  if (six < 0) {
    state.SkipWithError("no word of six letters");
    return;
  }
  const auto sixLetters = [tracer, six] {
    tracer->wordIndex = six;
    tracer->Restart();
  };
  sixLetters();
  if (!PressHandle(page, *tracer, sixLetters)) {
    state.SkipWithError("the handle does not take a press");
    return;
  }
  const std::string word = tracer->word ? tracer->word->Word : "?";
  DragFrames(state, page, *tracer, 1.0f, sixLetters);
  state.SetLabel("word page, " + word +
                 (state.range(0) ? ", drawn 1920x1080 software" + bench::DrawTimer::Label(state.range(1) != 0)
                                 : ", not drawn"));
}
BENCHMARK(BM_WordPageDraggingFrame)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
