#include "app/app_loop.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "app/frame_pacer.h"
#include "app/register_components.h"
#include "engine/assets/raster_worker.h"
#include "engine/audio/audio.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/platform/desktop_platform.h"
#include "engine/platform/file_settings_store.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene_manager.h"
#include "shell/game_settings.h"

namespace app {
namespace {

constexpr float kHeadlessStep = 1.0f / 30.0f;
// A device that stops taking sound must not hang the run: past this the frames go on without it.
constexpr auto kLongestWaitForSound = std::chrono::milliseconds(500);

// Holds a headless run with sound to the device's pace: each fixed step lasts at least as long as
// the device takes to play it, so a page that waits out a clip's length in frames hears it whole,
// and what the device wrote lines up with the frames that made it. A frame that runs late (a scene
// load) is not made up by rushing the ones after it: the cadence starts afresh, as in a window.
class SoundPacer {
 public:
  explicit SoundPacer(engine::Runtime& runtime)
      : mixer_(dynamic_cast<engine::MixerAudioBackend*>(&runtime.Service<engine::Audio>().backend())) {
    if (!mixer_) return;
    step_ = static_cast<std::uint64_t>(std::lround(kHeadlessStep * mixer_->sampleRate()));
    due_ = mixer_->framesRendered() + step_;
  }

  void Wait() {
    if (!mixer_) return;
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWaitForSound;
    while (mixer_->framesRendered() < due_ && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::uint64_t now = mixer_->framesRendered();
    due_ = now < due_ + step_ ? due_ + step_ : now + step_;
  }

 private:
  engine::MixerAudioBackend* mixer_;
  std::uint64_t step_ = 0;
  std::uint64_t due_ = 0;
};

// Pictures on the screen are swapped for sharper ones when those are done, for the run's length.
class SwapWhenReady {
 public:
  explicit SwapWhenReady(bool on) { engine::RasterWorker::SetSwapWhenReady(on); }
  ~SwapWhenReady() { engine::RasterWorker::SetSwapWhenReady(false); }
  SwapWhenReady(const SwapWhenReady&) = delete;
  SwapWhenReady& operator=(const SwapWhenReady&) = delete;
};

}  // namespace

void StartApp(engine::Runtime& runtime, const Options& options) {
  RegisterAllComponents(runtime.registry());
  AddPictureSources(runtime);
  if (options.seed) engine::Random::InitState(*options.seed);
  // Read before any scene, so that a run started on a later page (--scene) has the stored
  // volumes and choices too, not the built-in ones.
  penny::GameSettings::ReadSettings();
  // The loader has logged what is wrong; the app goes on with nothing loaded.
  if (!runtime.scenes().LoadNow(options.scene + "_a"))
    runtime.platform().Log("starting with an empty scene: " + options.scene + " did not load");
}

RunResult RunHeadless(const Options& options, const HeadlessHooks& hooks) {
  std::vector<ScriptedTouch> touches;
  if (RunResult early = PrepareRun(options, touches); early.exitCode != 0) return early;

  std::unique_ptr<engine::SettingsStore> settings;  // none: in memory only
  if (!options.dataDir.empty())
    settings = std::make_unique<engine::FileSettingsStore>(engine::SettingsFileIn(options.dataDir));
  engine::HeadlessPlatform platform(std::move(settings));
  platform.SetScreenSize(options.size);
  platform.SetDataDir(options.dataDir);
  engine::SetCurrentPlatform(&platform);
  // A profiled run times the frames a child sees, which never wait for a sharper picture; other
  // headless runs draw the same frames on any machine.
  const SwapWhenReady swapping(options.profile);
  RunResult result;
  {
    engine::Runtime runtime(platform, hooks.contentDir);
    // As in a window, before the first scene; without a device the service logs why.
    if (options.sound) runtime.Service<engine::Audio>().OpenDevice();
    // A tour ends by itself; otherwise one frame unless more are asked for.
    const std::optional<int> frameLimit =
        options.frames ? options.frames : (options.tourFrames > 0 ? std::nullopt : std::optional<int>(1));
    RunSession session(options, std::move(touches), frameLimit, runtime);
    session.LoadFirstScene([&] { StartApp(runtime, options); });
    std::optional<SoundPacer> pacer;
    if (options.sound) pacer.emplace(runtime);
    while (!session.Done()) {
      session.BeforeFrame();
      session.RunFrame([&] { runtime.Frame(kHeadlessStep); });
      if (pacer) pacer->Wait();
      session.AfterFrame();
      if (hooks.afterFrame) hooks.afterFrame(runtime, session.framesRun());
    }
    result = session.Finish();
  }
  engine::SetCurrentPlatform(nullptr);
  return result;
}

RunResult RunWindowed(const Options& options) {
  std::vector<ScriptedTouch> touches;
  if (RunResult early = PrepareRun(options, touches); early.exitCode != 0) return early;

  std::string error;
  auto platform = engine::DesktopPlatform::Open({options.size, options.fullscreen, options.dataDir}, error);
  if (!platform) return {1, "no display available (" + error + "); try --headless"};
  engine::SetCurrentPlatform(platform.get());
  const SwapWhenReady swapping(true);
  RunResult result;
  {
    engine::Runtime runtime(*platform);
    // Before the first scene, whose sources may play as they wake. Without a device the service
    // logs why and the app runs silently.
    runtime.Service<engine::Audio>().OpenDevice();
    RunSession session(options, std::move(touches), options.frames, runtime);
    session.LoadFirstScene([&] { StartApp(runtime, options); });
    engine::SceneRenderer renderer(platform->renderer());
    FramePacer pacer;
    auto last = FramePacer::Clock::now();
    while (!session.Done()) {
      platform->PumpEvents(runtime.input());
      session.BeforeFrame();
      const auto now = FramePacer::Clock::now();
      session.RunFrame([&] { runtime.Frame(std::chrono::duration<float>(now - last).count()); },
                       [&] {
                         renderer.Render(runtime, platform->ScreenSize());
                         platform->PresentFrame();
                       });
      last = now;
      session.AfterFrame();
      pacer.Wait(platform->targetFrameRate());
    }
    result = session.Finish();
  }
  engine::SetCurrentPlatform(nullptr);
  return result;
}

}  // namespace app
