/*
 * Turns gestures into touch events spread over frames. Tap, Stroke and TwoFingerStroke append
 * steps, each with its distance in frames from the step before; Send, called with the frame about
 * to run, takes off the steps that are due and SendOne aims and queues them.
 */
#include "app/autoplay/hand.h"

#include <algorithm>
#include <cstddef>

#include <glm/vec3.hpp>

#include "engine/camera/camera.h"
#include "engine/platform/platform.h"

namespace app {

void Hand::Tap(glm::vec2 world, int holdFrames) {
  Plan(engine::TouchEvent::Kind::Down, world, Gap());
  // At least one frame between press and lift. With the default hold, a tap first sent at frame 10
  // goes down at 10 and up at 12.
  Plan(engine::TouchEvent::Kind::Up, world, holdFrames < 1 ? 1 : holdFrames);
  ++presses_;
}

void Hand::Stroke(const std::vector<glm::vec2>& world) {
  if (world.empty()) return;
  Plan(engine::TouchEvent::Kind::Down, world.front(), Gap());
  for (std::size_t i = 1; i < world.size(); ++i) Plan(engine::TouchEvent::Kind::Move, world[i], 1);
  Plan(engine::TouchEvent::Kind::Up, world.back(), 1);
  ++presses_;
}

void Hand::TwoFingerStroke(const std::vector<glm::vec2>& first, const std::vector<glm::vec2>& second) {
  if (first.empty() || second.empty()) return;
  const int other = kFinger + 1;
  Plan(engine::TouchEvent::Kind::Down, first.front(), Gap());
  // A distance of 0 puts the second finger's event in the same frame as the first's.
  Plan(engine::TouchEvent::Kind::Down, second.front(), 0, other);
  const std::size_t steps = std::max(first.size(), second.size());
  // Past its end a list keeps giving its last point: with 3 and 5 points, the first finger stays
  // on point 2 for steps 3 and 4.
  const auto at = [](const std::vector<glm::vec2>& points, std::size_t i) {
    return points[std::min(i, points.size() - 1)];
  };
  for (std::size_t i = 1; i < steps; ++i) {
    Plan(engine::TouchEvent::Kind::Move, at(first, i), 1);
    Plan(engine::TouchEvent::Kind::Move, at(second, i), 0, other);
  }
  Plan(engine::TouchEvent::Kind::Up, first.back(), 1);
  Plan(engine::TouchEvent::Kind::Up, second.back(), 0, other);
  ++presses_;
}

void Hand::Send(int frame, engine::Input& input) {
  if (planned_.empty()) return;
  if (!started_) {
    // The first step of a fresh gesture waits for nothing.
    due_ = frame + planned_.front().afterFrames;
    started_ = true;
  }
  // A loop, because steps with distance 0 are due at once. Distances count from the frame a step
  // really went out, so a late call delays the rest instead of bunching it up.
  while (!planned_.empty() && due_ <= frame) {
    const Step step = planned_.front();
    planned_.pop_front();
    SendOne(frame, step, input);
    if (!planned_.empty()) due_ = frame + planned_.front().afterFrames;
  }
  // The next gesture then counts from the frame in which it is first sent.
  if (planned_.empty()) started_ = false;
}

void Hand::SendOne(int frame, const Step& step, engine::Input& input) {
  engine::Camera* camera = engine::Camera::main();
  // The step is already off the queue, so the gesture runs on without this touch and the hand does
  // not stay busy for good. The touch is not added to played_ either.
  if (!camera) {
    if (!reportedNoCamera_)
      engine::Log("autoplay: no camera in the scene to aim a touch through; touch dropped");
    reportedNoCamera_ = true;
    return;
  }
  const glm::vec3 screen = camera->WorldToScreenPoint(glm::vec3(step.world, 0.0f));
  const engine::TouchEvent event{step.kind, step.finger, glm::vec2(screen)};
  input.Enqueue(event);
  played_.push_back({frame, event});
}

}  // namespace app
