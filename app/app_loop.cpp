#include "app/app_loop.h"

#include <chrono>
#include <iostream>
#include <memory>

#include "app/frame_pacer.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/desktop_platform.h"
#include "engine/platform/file_settings_store.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/scene_manager.h"
#include "tracing/register_components.h"

namespace app {
namespace {

constexpr float kHeadlessStep = 1.0f / 30.0f;

void Start(engine::Runtime& runtime, const Options& options) {
  engine::RegisterEngineComponents(runtime.registry());
  penny::RegisterTracingComponents(runtime.registry());
  if (options.seed) engine::Random::InitState(*options.seed);
  // The loader has logged what is wrong; the app goes on with nothing loaded.
  if (!runtime.scenes().LoadNow(options.scene + "_a"))
    runtime.platform().Log("starting with an empty scene: " + options.scene + " did not load");
}

}  // namespace

int RunHeadless(const Options& options) {
  std::unique_ptr<engine::SettingsStore> settings;  // none: in memory only
  if (!options.dataDir.empty())
    settings = std::make_unique<engine::FileSettingsStore>(engine::SettingsFileIn(options.dataDir));
  engine::HeadlessPlatform platform(std::move(settings));
  platform.SetScreenSize(options.size);
  engine::SetCurrentPlatform(&platform);
  {
    engine::Runtime runtime(platform);
    Start(runtime, options);
    const int frames = options.frames.value_or(1);
    for (int done = 0; done < frames && !platform.quitRequested(); ++done) runtime.Frame(kHeadlessStep);
    platform.settings().Save();
  }
  engine::SetCurrentPlatform(nullptr);
  return 0;
}

int RunWindowed(const Options& options) {
  std::string error;
  auto platform = engine::DesktopPlatform::Open({options.size, options.fullscreen, options.dataDir}, error);
  if (!platform) {
    std::cerr << "pennypen: no display available (" << error << "); try --headless\n";
    return 1;
  }
  engine::SetCurrentPlatform(platform.get());
  {
    engine::Runtime runtime(*platform);
    Start(runtime, options);
    FramePacer pacer;
    auto last = FramePacer::Clock::now();
    for (int done = 0; (!options.frames || done < *options.frames) && !platform->quitRequested(); ++done) {
      platform->PumpEvents(runtime.input());
      const auto now = FramePacer::Clock::now();
      runtime.Frame(std::chrono::duration<float>(now - last).count());
      last = now;
      platform->PresentFrame();
      pacer.Wait(platform->targetFrameRate());
    }
    platform->settings().Save();
  }
  engine::SetCurrentPlatform(nullptr);
  return 0;
}

}  // namespace app
