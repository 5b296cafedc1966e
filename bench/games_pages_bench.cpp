// A frame of the word list compose page while a finger drags a tile over the slot row (the tile's
// nearest-slot search, its snapping, the row, the tiles and the whole page drawn on the 1920 x
// 1080 software target), and a frame of the letter guess page while it cheers a right card with
// fireworks. The budget is 33 ms a frame at 30 frames a second.
#include <benchmark/benchmark.h>

#include <string>

#include <glm/vec3.hpp>

#include "app/register_components.h"
#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_manager.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"
#include "bench/draw_timing.h"
#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene_manager.h"
#include "games/english_words_compose_manager.h"
#include "games/letter_guess_manager.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"
#include "shell/game_settings.h"

namespace {

constexpr glm::ivec2 kScreen{1920, 1080};
constexpr float kStep = 1.0f / 30.0f;
constexpr int kFinger = 2;

struct GamePage {
  explicit GamePage(const std::string& scene) {
    platform.SetQuiet(true);
    platform.SetScreenSize(kScreen);
    app::RegisterAllComponents(runtime.registry());
    app::AddPictureSources(runtime);
    engine::Random::InitState(7);
    penny::GameSettings::settingVal1 = 0;
    loaded = static_cast<bool>(runtime.scenes().LoadNow(scene + "_a"));
    for (int i = 0; i < 30 && loaded; ++i) runtime.Frame(kStep);
  }

  void Touch(engine::TouchEvent::Kind kind, glm::vec3 world) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera)
      runtime.input().Enqueue(
          {kind, kFinger, glm::vec2(camera->WorldToScreenPoint({world.x, world.y, 0.0f}))});
  }
  void Frame() {
    runtime.Frame(kStep);
    timer.Draw(runtime, kScreen);
  }

  engine::HeadlessPlatform platform;
  engine::Runtime runtime{platform};
  engine::OffscreenTarget target{kScreen};
  engine::SceneRenderer scene{target.renderer()};
  bench::DrawTimer timer{scene};
  bool loaded = false;
};

void BM_WordListComposeDraggingFrame(benchmark::State& state) {
  GamePage page("WordListCompose");
  auto* compose = page.runtime.FindFirstObjectOfType<penny::EnglishWordsComposeManager>();
  if (!page.loaded || !compose || !compose->draggableLettersManager) {
    state.SkipWithError("WordListCompose did not load");
    return;
  }
  // A distractor, so that it never lands: it is carried to and fro over the row.
  penny::DraggableLetter* tile = nullptr;
  for (const auto& t : compose->draggableLettersManager->childs)
    if (t && t->SlotIndex < 0) tile = t.get();
  if (!tile) {
    state.SkipWithError("no distractor tile");
    return;
  }
  const glm::vec3 from = tile->transform()->position();
  page.Touch(engine::TouchEvent::Kind::Down, from);
  page.Frame();
  page.timer.SetParts(state.range(0) != 0);
  page.timer.StartCounting();
  int frames = 0;
  for (auto _ : state) {
    const float f = static_cast<float>(frames % 60) / 60.0f;
    const glm::vec3 at(-4.0f + 8.0f * f, 0.45f, 0.0f);
    page.Touch(engine::TouchEvent::Kind::Move, at);
    page.Frame();
    ++frames;
  }
  state.counters["frames"] = frames;
  page.timer.Report(state);
  state.SetLabel("list compose, \"" + compose->composeWord->Word + "\", a tile held over the row" +
                 bench::DrawTimer::Label(state.range(0) != 0));
}
BENCHMARK(BM_WordListComposeDraggingFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LetterGuessCheeringFrame(benchmark::State& state) {
  GamePage page("LetterGuess");
  auto* guess = page.runtime.FindFirstObjectOfType<penny::LetterGuessManager>();
  if (!page.loaded || !guess || !guess->lt || !guess->wordGuessLetterSlotManager) {
    state.SkipWithError("LetterGuess did not load");
    return;
  }
  page.timer.SetParts(state.range(0) != 0);
  page.timer.StartCounting();
  int frames = 0;
  for (auto _ : state) {
    // A right card pressed every four seconds keeps the fireworks going.
    if (frames % 120 == 0) {
      state.PauseTiming();
      guess->GenerateGame();
      for (const auto& card : guess->wordGuessLetterSlotManager->letterSlots)
        if (card->GetSprite() == guess->lt->Sprite()) {
          page.Touch(engine::TouchEvent::Kind::Down, card->transform()->position());
          page.Frame();
          page.Touch(engine::TouchEvent::Kind::Up, card->transform()->position());
        }
      state.ResumeTiming();
    }
    page.Frame();
    ++frames;
  }
  state.counters["frames"] = frames;
  page.timer.Report(state);
  state.SetLabel(std::string("letter guess, cheering with fireworks") +
                 bench::DrawTimer::Label(state.range(0) != 0));
}
BENCHMARK(BM_LetterGuessCheeringFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
