#pragma once

#include <chrono>

namespace app {

// Holds the window loop to the target frame rate. A frame that runs late is not made up by
// rushing the ones after it; after a stall of more than a frame the cadence starts afresh.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // When the frame after the one due at `due` should start; at once when uncapped (fps <= 0).
  static Clock::time_point NextStart(Clock::time_point due, Clock::time_point now, int framesPerSecond);

  // Sleeps until the next frame is due.
  void Wait(int framesPerSecond);

 private:
  Clock::time_point due_ = Clock::now();
};

}  // namespace app
