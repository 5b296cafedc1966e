// The app in a browser: the browser calls one frame at a time (no loop of our own may block the
// page), so everything a desktop run keeps on its stack lives here until the run ends.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app_loop.h"
#include "app/command_line.h"
#include "app/run_report.h"
#include "app/run_session.h"
#include "engine/core/runtime.h"
#include "engine/platform/web_platform.h"
#include "engine/render/scene_renderer.h"

namespace {

// Animation frames come at the display's rate (60 Hz or more); the app runs at its target rate.
// A frame is taken when it is due within this much, so that a 60 Hz display's every other
// callback (33.3 ms apart, give or take its jitter) runs a 30 fps frame.
constexpr double kEarlyMs = 4.0;

struct BrowserRun {
  app::Options options;
  std::unique_ptr<engine::WebPlatform> platform;
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<engine::SceneRenderer> renderer;
  std::unique_ptr<app::RunSession> session;
  double lastFrameMs = 0.0;
};

// The run ends (asked to quit, or the frames asked for have run): the settings and the report are
// written as at the end of a desktop run, and the page stops calling us.
void End(BrowserRun& run) {
  const app::RunResult result = run.session->Finish();
  if (!result.error.empty()) std::cerr << "pennypen: " << result.error << '\n';
  emscripten_cancel_main_loop();
  run.session.reset();
  run.renderer.reset();
  run.runtime.reset();
  engine::SetCurrentPlatform(nullptr);
  run.platform.reset();
}

void Frame(void* arg) {
  BrowserRun& run = *static_cast<BrowserRun*>(arg);
  if (!run.session) return;
  const double now = emscripten_get_now();
  const int fps = run.platform->targetFrameRate();
  if (fps > 0 && now - run.lastFrameMs < 1000.0 / fps - kEarlyMs) return;
  // The runtime caps a long gap (a hidden tab gets no frames) at its longest step.
  const float deltaTime = static_cast<float>((now - run.lastFrameMs) / 1000.0);
  run.lastFrameMs = now;

  run.platform->PumpEvents(run.runtime->input());
  run.session->BeforeFrame();
  run.runtime->Frame(deltaTime);
  run.renderer->Render(*run.runtime, run.platform->ScreenSize());
  run.platform->PresentFrame();
  run.session->AfterFrame();
  // For the page's tests: what --report would write if the run ended now.
  run.platform->PublishReport(app::ReportJson(run.session->Report()).dump());
  if (run.session->Done()) End(run);
}

}  // namespace

int main(int argc, char** argv) {
  // The page's address (?scene=, ?autoplay=, ?seed=) after any arguments the page passed.
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::string& arg : engine::WebPlatform::PageArguments()) args.push_back(std::move(arg));
  app::ParsedCommandLine parsed = app::ParseCommandLine(args);
  if (!parsed.options) {
    // A mistyped link must not leave a child in front of a blank page: the app starts as usual.
    std::cerr << "pennypen: " << parsed.error << "; starting as usual\n";
    parsed.options = app::Options{};
  }
  // Lives as long as the page: the browser keeps calling Frame after main returns.
  auto* run = new BrowserRun;
  run->options = *parsed.options;
  std::vector<app::ScriptedTouch> touches;
  if (app::RunResult early = app::PrepareRun(run->options, touches); early.exitCode != 0) {
    std::cerr << "pennypen: " << early.error << '\n';
    return early.exitCode;
  }
  std::string error;
  run->platform = engine::WebPlatform::Open(error);
  if (!run->platform) {
    std::cerr << "pennypen: no canvas to draw on (" << error << ")\n";
    return 1;
  }
  engine::SetCurrentPlatform(run->platform.get());
  run->runtime = std::make_unique<engine::Runtime>(*run->platform);
  // No sound device yet: the platform opens it at the first touch, as browsers allow. Until then
  // sounds go to the silent recorder, so nothing waits on a device the browser holds back.
  app::StartApp(*run->runtime, run->options);
  run->renderer = std::make_unique<engine::SceneRenderer>(run->platform->renderer());
  run->session =
      std::make_unique<app::RunSession>(run->options, std::move(touches), run->options.frames, *run->runtime);
  run->lastFrameMs = emscripten_get_now();
  // 0: at the browser's animation frames; true: main never returns to its caller.
  emscripten_set_main_loop_arg(Frame, run, 0, true);
  return 0;
}
