#pragma once

#include <functional>
#include <string>

#include "app/command_line.h"
#include "app/run_session.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace app {

// What a test may set up around a headless run beyond the command line.
struct HeadlessHooks {
  std::string contentDir = PENNY_CONTENT_DIR;
  // After each frame, with the number of frames run so far.
  std::function<void(engine::Runtime&, int framesRun)> afterFrame;
};

// Registers the app's components and picture sources, seeds the random source, reads the
// settings and loads the first scene (logging when it does not load). Every loop starts with it.
void StartApp(engine::Runtime& runtime, const Options& options);

// Each runs the app to its end and gives the process's exit code, with one line when it is not 0.
// Without a window: a fixed 1/30 s step, as many frames as asked (one by default), drawn only
// when a screenshot is due.
RunResult RunHeadless(const Options& options, const HeadlessHooks& hooks = {});
// In a window, at the real frame time, until the app quits or the frames asked for have run;
// exit 1 when there is no display.
RunResult RunWindowed(const Options& options);

}  // namespace app
