// The play pages: what a puzzle picture costs when it first comes up (its illustration composed
// and rasterised), a frame of the puzzle while a finger drags a tile, and a frame of the largest
// memory board, whose card backs shimmer every frame, drawn on the 1920 x 1080 software target.
// The budget is 33 ms a frame at 30 frames a second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/register_components.h"
#include "bench/draw_timing.h"
#include "engine/assets/picture_decoder.h"
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene_manager.h"
#include "play/memory/game_1_game_manager.h"
#include "play/puzzle/composed_pictures.h"
#include "play/puzzle/game2_puzzle.h"
#include "play/puzzle/game2_puzzle_manager.h"
#include "play/puzzle/game2_puzzle_tile.h"

namespace {

constexpr glm::ivec2 kScreen{1920, 1080};
constexpr float kStep = 1.0f / 30.0f;

struct Page {
  explicit Page(const std::string& scene) {
    // Quiet mode, screen size, component types and picture sources are all set before the load at
    // the end, so the scene comes up with them in place.
    platform.SetQuiet(true);
    platform.SetScreenSize(kScreen);
    app::RegisterAllComponents(runtime.registry());
    app::AddPictureSources(runtime);
    // A constructor cannot skip a benchmark, so the result is kept for the caller to test before
    // it uses the page. "Puzzle" loads the scene "Puzzle_a".
    loaded = static_cast<bool>(runtime.scenes().LoadNow(scene + "_a"));
  }
  void Frame() {
    runtime.Frame(kStep);
    timer.Draw(runtime, kScreen);
  }
  // Takes a world position and queues it as a screen position, so a touch takes effect in a
  // Frame() called after it. With no main camera the touch is dropped. The finger number is the
  // same on every call, which makes a Down and the Moves after it one drag.
  void Touch(engine::TouchEvent::Kind kind, glm::vec2 world) {
    if (const engine::Camera* camera = engine::Camera::main())
      runtime.input().Enqueue({kind, 2, glm::vec2(camera->WorldToScreenPoint({world.x, world.y, 0.0f}))});
  }

  // Members are built from top to bottom and destroyed in reverse, and the runtime, renderer and
  // timer are each built from a member above them, so this order must stay.
  engine::HeadlessPlatform platform;
  engine::Runtime runtime{platform};
  engine::OffscreenTarget target{kScreen};
  engine::SceneRenderer renderer{target.renderer()};
  bench::DrawTimer timer{renderer};
  bool loaded = false;
};

// Indexed by the benchmark's argument, 0 for "farm" to 5 for "savanna"; the DenseRange below must
// keep to these bounds.
const char* const kIllustrations[] = {"farm", "sea", "space", "garden", "winter", "savanna"};

void BM_PuzzleIllustrationFirstDraw(benchmark::State& state) {
  Page page("Puzzle");
  const std::string name = kIllustrations[state.range(0)];
  std::ifstream in(std::string(PENNY_CONTENT_DIR) + "/art/puzzles/" + name + ".svg");
  std::ostringstream text;
  text << in.rdbuf();
  // The file was read once above, so the clock covers composing and rasterising but no disk
  // access.
  for (auto _ : state) {
    std::string problems, why;
    const std::string svg = penny::ComposeIllustration(page.runtime, text.str(), name, problems);
    benchmark::DoNotOptimize(engine::RasteriseSvg(svg, {1080, 1080}, why));
  }
  state.SetLabel(name + ", composed and rasterised at 1080 texels");
}
BENCHMARK(BM_PuzzleIllustrationFirstDraw)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_PuzzleDraggingFrame(benchmark::State& state) {
  Page page("Puzzle");
  auto* manager = page.runtime.FindFirstObjectOfType<penny::Game2PuzzleManager>();
  if (!page.loaded || !manager || !page.target.ok()) {
    state.SkipWithError("Puzzle did not load");
    return;
  }
  // Waits for a puzzle whose tiles are no longer being thrown, for at most 30 frames, which is one
  // second of game time.
  for (int i = 0; i < 30 && (!manager->current() || manager->current()->throwing()); ++i) page.Frame();
  penny::Game2PuzzleTile* tile = manager->current()->tiles.front();
  glm::vec2 at(tile->transform()->position());
  // The press gets a frame of its own before the loop, so the first measured frame already belongs
  // to a drag.
  page.Touch(engine::TouchEvent::Kind::Down, at);
  page.Frame();
  page.timer.SetParts(state.range(0) != 0);
  page.timer.StartCounting();
  float t = 0.0f;
  for (auto _ : state) {
    t += kStep;
    // The finger moves round an ellipse about the press point, two units to each side and one up
    // and down. The first step, t = 1/30, puts it about (0.07, 1.0) away, and a full round takes
    // about 188 frames.
    page.Touch(engine::TouchEvent::Kind::Move, at + glm::vec2(std::sin(t) * 2.0f, std::cos(t)));
    page.Frame();
  }
  page.timer.Report(state);
  state.SetLabel("a tile under the finger, drawn 1920x1080 software" +
                 bench::DrawTimer::Label(state.range(0) != 0));
}
BENCHMARK(BM_PuzzleDraggingFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MemoryBoardFrame(benchmark::State& state) {
  Page page("Memory");
  auto* manager = page.runtime.FindFirstObjectOfType<penny::Game_1_GameManager>();
  if (!page.loaded || !manager || !page.target.ok()) {
    state.SkipWithError("Memory did not load");
    return;
  }
  page.Frame();
  page.Frame();
  // The loop measures the board that the second call leaves, and the label's 16 cards describe
  // that one, so a change in the number of calls affects the label too.
  manager->GenerateGame();
  manager->GenerateGame();
  page.timer.SetParts(state.range(0) != 0);
  page.timer.StartCounting();
  for (auto _ : state) page.Frame();
  page.timer.Report(state);
  state.SetLabel("16 shimmering cards, drawn 1920x1080 software" +
                 bench::DrawTimer::Label(state.range(0) != 0));
}
BENCHMARK(BM_MemoryBoardFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
