#pragma once

#include "app/command_line.h"

namespace app {

// Each runs the app to its end and gives the process's exit code.
// Without a window: a fixed 1/30 s step, as many frames as asked (one by default).
int RunHeadless(const Options& options);
// In a window, at the real frame time, until the app quits or the frames asked for have run;
// 1 when there is no display.
int RunWindowed(const Options& options);

}  // namespace app
