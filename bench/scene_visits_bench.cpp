// The balloon menu while its balloons float, and the memory of one process that visits every
// scene in turn, drawing each for a second on the 1920 x 1080 software target as a headless run
// with every frame drawn does. Run the visit alone (--benchmark_filter=VisitEveryScene): the peak
// is the process's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/register_components.h"
#include "bench/draw_timing.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene_manager.h"
#include "shell/game_settings.h"

namespace {

constexpr glm::ivec2 kScreen{1920, 1080};
constexpr float kStep = 1.0f / 30.0f;

struct App {
  App() {
    platform.SetQuiet(true);
    platform.SetScreenSize(kScreen);
    app::RegisterAllComponents(runtime.registry());
    app::AddPictureSources(runtime);
  }
  void Frame() {
    runtime.Frame(kStep);
    timer.Draw(runtime, kScreen);
  }

  // The runtime holds on to the platform, the renderer is made from the target and the timer from
  // the renderer, so each must be declared after what it is built from.
  engine::HeadlessPlatform platform;
  engine::Runtime runtime{platform};
  engine::OffscreenTarget target{kScreen};
  engine::SceneRenderer renderer{target.renderer()};
  bench::DrawTimer timer{renderer};
};

// Kilobytes of a line of /proc/self/status ("VmHWM", "VmRSS").
double StatusMB(const std::string& field) {
  // Opened anew on each call, because the kernel writes the current figures when the file is read.
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  // Reached when the file cannot be opened, as on a system without /proc, or has no such field;
  // the counters then show 0.
  return 0.0;
}

void BM_MenuBalloonsFrame(benchmark::State& state) {
  App app;
  if (!app.runtime.scenes().LoadNow("MenuScene_a")) {
    state.SkipWithError("MenuScene did not load");
    return;
  }
  // One second of game time runs before counting starts, so the loop measures a menu that is
  // already under way.
  for (int i = 0; i < 30; ++i) app.Frame();
  app.timer.SetParts(state.range(0) != 0);
  app.timer.StartCounting();
  for (auto _ : state) app.Frame();
  app.timer.Report(state);
  state.SetLabel("menu, balloons floating, drawn 1920x1080 software" +
                 bench::DrawTimer::Label(state.range(0) != 0));
}
BENCHMARK(BM_MenuBalloonsFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_VisitEveryScene(benchmark::State& state) {
  std::vector<std::string> scenes;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PENNY_CONTENT_DIR) + "/scenes")) {
    const std::string name = entry.path().filename().string();
    // The suffix has seven characters, so a longer name has something before it. Only ".json" is
    // cut off: "Puzzle_a.json" becomes "Puzzle_a", the form LoadNow takes.
    if (name.size() > 7 && name.ends_with("_a.json")) scenes.push_back(name.substr(0, name.size() - 5));
  }
  // Directory order is unspecified; sorting fixes which scene comes first, and peak_first_scene_MB
  // depends on that.
  std::sort(scenes.begin(), scenes.end());
  penny::GameSettings::settingVal1 = 2;
  double peakAfterFirst = 0.0;
  for (auto _ : state) {
    // One App serves all the scenes, so whatever it still holds from earlier ones counts towards
    // the later figures.
    App app;
    for (const std::string& scene : scenes) {
      if (!app.runtime.scenes().LoadNow(scene)) {
        state.SkipWithError(("cannot load " + scene).c_str());
        return;
      }
      for (int i = 0; i < 30; ++i) app.Frame();
      // Zero means not yet read, so only the first scene sets it. The gap between this and peak_MB
      // is what the later scenes added.
      if (peakAfterFirst == 0.0) peakAfterFirst = StatusMB("VmHWM");
    }
    // These three are read inside the loop body because the App and its renderer are destroyed at
    // its end. The peak can wait until after the loop, since VmHWM does not drop when memory is
    // freed.
    state.counters["rss_end_MB"] = StatusMB("VmRSS");
    state.counters["texture_MB"] = static_cast<double>(app.renderer.cachedTextureBytes()) / (1 << 20);
    state.counters["fitted_MB"] = static_cast<double>(app.renderer.cachedFittedBytes()) / (1 << 20);
  }
  state.counters["scenes"] = static_cast<double>(scenes.size());
  state.counters["peak_first_scene_MB"] = peakAfterFirst;
  state.counters["peak_MB"] = StatusMB("VmHWM");
}
// Held to a single pass, since a second would start with the peak already raised by the first.
BENCHMARK(BM_VisitEveryScene)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
