#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/command_line.h"
#include "app/frame_profile.h"
#include "app/scene_tour.h"
#include "app/run_report.h"
#include "app/screenshot_taker.h"
#include "app/touch_script.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace app {

// The process's exit code and, when it is not 0, one line saying why.
struct RunResult {
  int exitCode = 0;
  std::string error;
};

// What a run reads or makes before it opens anything: the touch script (exit 2 when it is
// malformed, as a bad argument is) and the folder of numbered screenshots (exit 1 when it cannot
// be made). `touches` gets the script's events.
RunResult PrepareRun(const Options& options, std::vector<ScriptedTouch>& touches);

// The part of a run that is the same with or without a window: scripted touches, the robot
// child, screenshots, the frame count and, at the end, the settings and the report. The loop around it steps
// the runtime and, in a window, draws and presents each frame.
class RunSession {
 public:
  // `frameLimit`: stop after that many frames; none runs until the app quits.
  RunSession(const Options& options, std::vector<ScriptedTouch> touches, std::optional<int> frameLimit,
             engine::Runtime& runtime);

  // Loads the first scene through `start`; with --profile, timed as that scene's load.
  void LoadFirstScene(const std::function<void()>& start);
  // The frames asked for have run (or the tour has ended), the app asked to quit, or a screenshot
  // could not be written.
  bool Done() const;
  // Queues the script's touches, and the robot's with --autoplay, for the frame about to run.
  void BeforeFrame();
  // Steps the runtime through `update`, then draws the frame: through `draw` when given (a
  // window), otherwise, with --profile, into the offscreen target screenshots use. With --profile
  // both are timed.
  void RunFrame(const std::function<void()>& update, const std::function<void()>& draw = {});
  // Counts the frame and takes the numbered screenshot when one is due.
  void AfterFrame();
  // Takes the last screenshot, saves the settings and writes the report.
  RunResult Finish();
  // The report as it stands now, with the robot child's progress when it plays.
  RunReport Report() const;

  int framesRun() const { return framesRun_; }

 private:
  using Clock = std::chrono::steady_clock;

  void Fail(std::string error);

  const Options& options_;
  TouchScriptPlayer touches_;
  std::optional<Autoplay> autoplay_;
  std::optional<int> frameLimit_;
  engine::Runtime& runtime_;
  ScreenshotTaker screenshots_;
  std::optional<SceneTour> tour_;
  std::optional<FrameProfile> profile_;
  // The first scene's load, timed before the first frame; taken by that frame.
  std::optional<double> firstLoadMs_;
  int framesRun_ = 0;
  RunResult result_;
};

}  // namespace app
