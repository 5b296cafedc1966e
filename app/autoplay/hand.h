#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/touch_script.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"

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
  void Tap(glm::vec2 world, int holdFrames = kHoldFrames) {
    Plan(engine::TouchEvent::Kind::Down, world, Gap());
    Plan(engine::TouchEvent::Kind::Up, world, holdFrames < 1 ? 1 : holdFrames);
    ++presses_;
  }
  // Down at the first point (as for Tap), one move a frame through the others, up a frame after
  // the last.
  void Stroke(const std::vector<glm::vec2>& world) {
    if (world.empty()) return;
    Plan(engine::TouchEvent::Kind::Down, world.front(), Gap());
    for (std::size_t i = 1; i < world.size(); ++i) Plan(engine::TouchEvent::Kind::Move, world[i], 1);
    Plan(engine::TouchEvent::Kind::Up, world.back(), 1);
    ++presses_;
  }

  // A gesture is still under way; a robot waits for it before it plans the next one.
  bool busy() const { return !planned_.empty(); }
  // Gestures begun so far.
  int presses() const { return presses_; }
  // Every event sent, by the frame it was queued for: a touch script that replays the robot.
  const std::vector<ScriptedTouch>& played() const { return played_; }

  // Queues the events due at `frame`, the frame about to run.
  void Send(int frame, engine::Input& input) {
    if (planned_.empty()) return;
    if (!started_) {
      // The first step of a fresh gesture waits for nothing.
      due_ = frame + planned_.front().afterFrames;
      started_ = true;
    }
    while (!planned_.empty() && due_ <= frame) {
      const Step step = planned_.front();
      planned_.pop_front();
      SendOne(frame, step, input);
      if (!planned_.empty()) due_ = frame + planned_.front().afterFrames;
    }
    if (planned_.empty()) started_ = false;
  }

 private:
  struct Step {
    engine::TouchEvent::Kind kind;
    glm::vec2 world;
    int afterFrames;  // after the step before it
  };

  // A lift and the next press in one frame would read as a slide of the same finger.
  int Gap() const { return planned_.empty() ? 0 : 1; }

  void Plan(engine::TouchEvent::Kind kind, glm::vec2 world, int afterFrames) {
    planned_.push_back({kind, world, afterFrames});
  }

  void SendOne(int frame, const Step& step, engine::Input& input) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
      if (!reportedNoCamera_)
        engine::Log("autoplay: no camera in the scene to aim a touch through; touch dropped");
      reportedNoCamera_ = true;
      return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(glm::vec3(step.world, 0.0f));
    const engine::TouchEvent event{step.kind, kFinger, glm::vec2(screen)};
    input.Enqueue(event);
    played_.push_back({frame, event});
  }

  std::deque<Step> planned_;
  bool started_ = false;
  int due_ = 0;
  int presses_ = 0;
  bool reportedNoCamera_ = false;
  std::vector<ScriptedTouch> played_;
};

}  // namespace app
