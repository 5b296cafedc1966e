#pragma once

#include <cstdint>

#include "app/autoplay/hand.h"
#include "app/run_report.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace app {

// What every robot is made with.
struct RobotSetup {
  std::uint32_t seed = 0;  // --seed, so that a robot's choices repeat with the run
};

// A robot child for one page or a run of pages. It may read anything in the scene to know the
// right answer, but acts only through its hand: it never calls a page's methods or writes its
// fields, so what it does is what a finger could do.
class Robot {
 public:
  virtual ~Robot() = default;

  // Once a frame, before the frame runs: look at the scene as the last frame left it and maybe
  // give the hand a gesture.
  virtual void Play(engine::Runtime& runtime, Hand& hand) = 0;
  // Where it got to and how it went.
  virtual AutoplaySummary Summary() const = 0;
  // Another robot takes over the scene now open: a last look, so that a robot counts the page it
  // led to. It must not touch.
  virtual void Handover(engine::Runtime& runtime) { (void)runtime; }
};

}  // namespace app
