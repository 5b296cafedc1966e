#pragma once

#include <deque>
#include <vector>

#include <glm/vec2.hpp>

#include "app/touch_script.h"
#include "engine/input/input.h"

namespace app {

// The robot child's finger. A robot plans gestures in world points; the hand turns them into
// down/move/up events on the input queue, frame by frame, aiming through the main camera as the
// screen shows it when each event goes out. It is the robot's only way to touch the app.
class Hand {
 public:
  static constexpr int kFinger = 2;      // not the mouse's finger, so a desktop user never collides
  static constexpr int kHoldFrames = 2;  // a child's tap: down, a frame or two, up

  // Down at the next frame (a frame after the gesture before it ends), up `holdFrames` frames
  // later at the same place.
  void Tap(glm::vec2 world, int holdFrames = kHoldFrames);
  // Down at the first point (as for Tap), one move a frame through the others, up a frame after
  // the last.
  void Stroke(const std::vector<glm::vec2>& world);
  // Two fingers down together, moving in step (point by point, the shorter one resting at its
  // end) and up together.
  void TwoFingerStroke(const std::vector<glm::vec2>& first, const std::vector<glm::vec2>& second);

  // A gesture is still under way; a robot waits for it before it plans the next one.
  bool busy() const { return !planned_.empty(); }
  // Gestures begun so far.
  int presses() const { return presses_; }
  // Every event sent, by the frame it was queued for: a touch script that replays the robot.
  const std::vector<ScriptedTouch>& played() const { return played_; }

  // Queues the events due at `frame`, the frame about to run.
  void Send(int frame, engine::Input& input);

 private:
  struct Step {
    engine::TouchEvent::Kind kind;
    glm::vec2 world;
    int afterFrames;  // after the step before it
    int finger = kFinger;
  };

  // A lift and the next press in one frame would read as a slide of the same finger.
  int Gap() const { return planned_.empty() ? 0 : 1; }

  void Plan(engine::TouchEvent::Kind kind, glm::vec2 world, int afterFrames, int finger = kFinger) {
    planned_.push_back({kind, world, afterFrames, finger});
  }

  void SendOne(int frame, const Step& step, engine::Input& input);

  std::deque<Step> planned_;
  bool started_ = false;
  int due_ = 0;
  int presses_ = 0;
  bool reportedNoCamera_ = false;
  std::vector<ScriptedTouch> played_;
};

}  // namespace app
