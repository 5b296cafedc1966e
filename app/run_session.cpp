/*
 * Carries a run from its options to its exit code. PrepareRun does the work that needs no runtime.
 * The session then expects LoadFirstScene once, BeforeFrame, RunFrame and AfterFrame in that order
 * for each frame until Done is true, and Finish at the end. framesRun_ ties these together: it is
 * the number of the frame about to run, counted from 0, until AfterFrame raises it. The first
 * failure is kept in result_, which makes Done true and is what Finish returns.
 */
#include "app/run_session.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "app/autoplay/register_robots.h"
#include "app/process_stats.h"
#include "app/run_report.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/scene_manager.h"

namespace app {

RunResult PrepareRun(const Options& options, std::vector<ScriptedTouch>& touches) {
  if (!options.touchScript.empty()) {
    ParsedTouchScript script = LoadTouchScript(options.touchScript);
    if (!script.events) return {2, script.error};
    touches = std::move(*script.events);
  }
  if (options.screenshotEvery > 0) {
    std::error_code ec;
    // A folder that already exists is no error. The second check catches a path that exists but is
    // not a folder, and it reuses ec, so the message gives the system's reason only when there is
    // one.
    std::filesystem::create_directories(options.screenshotDir, ec);
    if (ec || !std::filesystem::is_directory(options.screenshotDir, ec))
      return {1, "--screenshot-every: cannot make the folder '" + options.screenshotDir + "'" +
                     (ec ? ": " + ec.message() : ": something else has that name")};
  }
  return {};
}

// Both options and runtime are kept as references, so they must outlive the session.
RunSession::RunSession(const Options& options, std::vector<ScriptedTouch> touches,
                       std::optional<int> frameLimit, engine::Runtime& runtime)
    : options_(options), touches_(std::move(touches)), frameLimit_(frameLimit), runtime_(runtime) {
  if (options.autoplay) autoplay_.emplace(AllRobots(), RobotSetup{options.seed.value_or(0)});
  if (options.profile) profile_.emplace();
  if (options.tourFrames > 0) {
    std::vector<std::string> scenes = SceneFilesIn(runtime.contentDir());
    // The run starts in this scene, so the tour would otherwise visit it twice. The list holds
    // names without the suffix, and options.scene matches only in that form.
    std::erase(scenes, options.scene);
    if (scenes.empty()) runtime.platform().Log("tour: no other scene in " + runtime.contentDir() + "/scenes");
    // An empty list still makes a tour, which is done once the first scene has had its tourFrames
    // frames.
    tour_.emplace(std::move(scenes), options.tourFrames);
  }
}

void RunSession::LoadFirstScene(const std::function<void()>& start) {
  const Clock::time_point began = Clock::now();
  start();
  // If no load has finished, the time belongs to no scene and is dropped.
  if (profile_ && runtime_.scenes().loadsDone() > 0)
    firstLoadMs_ = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

bool RunSession::Done() const {
  return result_.exitCode != 0 || runtime_.platform().quitRequested() ||
         (frameLimit_ && framesRun_ >= *frameLimit_) || (tour_ && tour_->Done());
}

void RunSession::BeforeFrame() {
  if (tour_) tour_->BeforeFrame(runtime_);
  touches_.Inject(framesRun_, runtime_.input());
  if (autoplay_) autoplay_->BeforeFrame(runtime_, framesRun_);
}

void RunSession::RunFrame(const std::function<void()>& update, const std::function<void()>& draw) {
  if (!profile_) {
    update();
    if (draw) draw();
    return;
  }
  // Comparing this count after the update shows whether a scene was loaded within the frame.
  const int loadsBefore = runtime_.scenes().loadsDone();
  const Clock::time_point began = Clock::now();
  update();
  const Clock::time_point updated = Clock::now();
  if (draw) {
    draw();
  } else if (std::string error; !screenshots_.Draw(runtime_, runtime_.platform().ScreenSize(), error)) {
    Fail("--profile: " + error);
  }
  const Clock::time_point drawn = Clock::now();
  const double updateMs = std::chrono::duration<double, std::milli>(updated - began).count();
  const double drawMs = std::chrono::duration<double, std::milli>(drawn - updated).count();

  const std::string scene = LogicalSceneName(runtime_.scenes().activeSceneName());
  // Taken once, after the first profiled frame is drawn, so the start-up time includes that frame.
  if (!profile_->hasStart()) profile_->SetStart(MillisecondsSinceProcessStart(), scene);
  if (firstLoadMs_) {
    // The exchange empties firstLoadMs_ as it hands the time over, so one frame alone reports it.
    // This case comes first because that load ran before loadsBefore was read and the comparison
    // below cannot see it.
    profile_->AddFrame(updateMs, drawMs, scene, *std::exchange(firstLoadMs_, std::nullopt));
  } else if (runtime_.scenes().loadsDone() != loadsBefore) {
    profile_->AddFrame(updateMs, drawMs, scene);
  } else {
    profile_->AddFrame(updateMs, drawMs);
  }
}

void RunSession::AfterFrame() {
  // Counting comes before the test for a due picture: with screenshotEvery at 30, the first is
  // taken when 30 frames have run, not at frame 0.
  ++framesRun_;
  if (tour_) tour_->AfterFrame();
  if (options_.screenshotEvery <= 0 || framesRun_ % options_.screenshotEvery != 0) return;
  std::string error;
  if (!screenshots_.Take(runtime_, runtime_.platform().ScreenSize(),
                         NumberedScreenshotPath(options_.screenshotDir, framesRun_), error))
    Fail("--screenshot-every: " + error);
}

RunResult RunSession::Finish() {
  // After an earlier failure no last picture is taken, but the settings and the report are still
  // written.
  if (!options_.screenshot.empty() && result_.exitCode == 0) {
    std::string error;
    if (!screenshots_.Take(runtime_, runtime_.platform().ScreenSize(), options_.screenshot, error))
      Fail("--screenshot: " + error);
  }
  if (const std::size_t pending = touches_.pending(); pending > 0)
    runtime_.platform().Log("touch script '" + options_.touchScript + "': " + std::to_string(pending) +
                            (pending == 1 ? " event was" : " events were") +
                            " not played: the run ended after " + std::to_string(framesRun_) + " frames");
  runtime_.platform().settings().Save();
  // A report that cannot be written can still turn a good run into exit code 1, so result_ is
  // returned only after this.
  if (!options_.report.empty()) {
    std::string error;
    if (!WriteReport(Report(), options_.report, error)) Fail(error);
  }
  return result_;
}

RunReport RunSession::Report() const {
  RunReport report = CollectReport(runtime_, framesRun_);
  if (autoplay_) report.autoplay = autoplay_->Summary();
  if (profile_) report.profile = profile_->Summary();
  return report;
}

void RunSession::Fail(std::string error) {
  // The first failure is the one worth reading; later ones often follow from it.
  if (result_.exitCode != 0) return;
  result_ = {1, std::move(error)};
}

}  // namespace app
