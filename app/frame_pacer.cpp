#include "app/frame_pacer.h"

#include <thread>

namespace app {

FramePacer::Clock::time_point FramePacer::NextStart(Clock::time_point due, Clock::time_point now,
                                                    int framesPerSecond) {
  if (framesPerSecond <= 0) return now;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / framesPerSecond;
  const auto next = due + period;
  // A frame late or less keeps the cadence (no sleep this time); more than that starts it anew.
  return now - next > period ? now : next;
}

void FramePacer::Wait(int framesPerSecond) {
  due_ = NextStart(due_, Clock::now(), framesPerSecond);
  std::this_thread::sleep_until(due_);
}

}  // namespace app
