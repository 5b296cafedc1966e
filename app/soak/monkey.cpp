/*
 * Plays random touches against a running app. BeforeFrame may start a gesture on fingers that are
 * idle: it measures the colliders on screen, picks points and writes the whole gesture into each
 * finger's plan as steps stamped with frames. In the same call and in later frames it sends the
 * steps that have come due through Send, which also records them for the caller. Choices come from
 * one seeded generator, so adding, removing or reordering a draw changes everything that follows
 * for a given seed.
 */
#include "app/soak/monkey.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/platform.h"

namespace app {

// Ids beyond the first kMaxFingers are ignored.
Monkey::Monkey(std::uint32_t seed, const std::vector<int>& fingerIds, float startChance)
    : random_(seed),
      fingerCount_(std::min<int>(static_cast<int>(fingerIds.size()), kMaxFingers)),
      startChance_(startChance) {
  for (int i = 0; i < fingerCount_; ++i) fingers_[i].id = fingerIds[i];
}

void Monkey::CollectTargets(engine::Runtime& runtime) {
  targets_.clear();
  // At least one pixel each way, because points are picked between 0 and size - 1 and an empty
  // screen would turn that range upside down.
  screen_ = glm::max(glm::vec2(runtime.platform().ScreenSize()), glm::vec2(1.0f));
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  for (const engine::Collider2D* collider : runtime.FindObjectsOfType<engine::Collider2D>()) {
    if (!collider->isActiveAndEnabled()) continue;
    const engine::Bounds box = collider->bounds();
    const glm::vec3 a = camera->WorldToScreenPoint(box.min());
    const glm::vec3 b = camera->WorldToScreenPoint(box.max());
    // The camera may map the box's lower corner to the larger screen coordinate, so the corners
    // are sorted again after projection.
    const glm::vec2 lo = glm::min(glm::vec2(a), glm::vec2(b));
    const glm::vec2 hi = glm::max(glm::vec2(a), glm::vec2(b));
    // Off screen: no finger reaches it.
    if (hi.x < 0.0f || hi.y < 0.0f || lo.x >= screen_.x || lo.y >= screen_.y) continue;
    targets_.push_back({lo.x, lo.y, hi.x, hi.y});
  }
}

glm::vec2 Monkey::Clamp(glm::vec2 at) const { return glm::clamp(at, glm::vec2(0.0f), screen_ - 1.0f); }

glm::vec2 Monkey::Point() {
  // While there are targets, 65 percent of the points fall on one, 5 percent on the screen's edges
  // and 30 percent anywhere. Without targets, the first 70 percent go to the edges.
  const float pick = Uniform(0.0f, 1.0f);
  if (pick < 0.65f && !targets_.empty()) {
    const glm::vec4 box = targets_[Between(0, static_cast<int>(targets_.size()) - 1)];
    // Mostly well inside, now and then on the rim, where two objects meet.
    const float spread = Chance(0.8f) ? 0.35f : 0.5f;
    // A box 100 pixels wide gives points up to 35 pixels from its middle with the smaller spread,
    // and up to 50, its very rim, with the larger.
    const glm::vec2 middle{(box.x + box.z) * 0.5f, (box.y + box.w) * 0.5f};
    const glm::vec2 half{(box.z - box.x) * spread, (box.w - box.y) * spread};
    return Clamp(middle + glm::vec2(Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f)) * half);
  }
  if (pick < 0.7f) {
    // The screen's edges and corners.
    const auto edge = [this](float size) {
      // Each axis draws for itself: one time in three the near side, one in three the far side,
      // otherwise anywhere along it. Corners come up when both axes land on a side.
      const int side = Between(0, 2);
      return side == 0 ? 0.0f : side == 1 ? size - 1.0f : Uniform(0.0f, size - 1.0f);
    };
    return {edge(screen_.x), edge(screen_.y)};
  }
  return {Uniform(0.0f, screen_.x - 1.0f), Uniform(0.0f, screen_.y - 1.0f)};
}

void Monkey::PlanTaps(Finger& finger, int frame, glm::vec2 at, int taps) {
  for (int i = 0; i < taps; ++i) {
    finger.plan.push_back({frame, engine::TouchEvent::Kind::Down, at});
    frame += Between(1, 3);
    finger.plan.push_back({frame, engine::TouchEvent::Kind::Up, at});
    // A lift and a press of one finger in one frame would read as a slide.
    frame += Between(1, 3);
  }
}

// Each wobble is measured from the starting point and not from the last report, so the finger
// stays within 3 pixels a side and does not drift, however long the hold.
void Monkey::PlanPress(Finger& finger, int frame, glm::vec2 at, int holdFrames) {
  finger.plan.push_back({frame, engine::TouchEvent::Kind::Down, at});
  // A child's finger is never quite still, and a touch screen reports it a few times a frame.
  for (int f = 1; f < holdFrames; ++f)
    for (int report = Between(0, 2); report > 0; --report)
      finger.plan.push_back(
          {frame + f, engine::TouchEvent::Kind::Move, Clamp(at + glm::vec2(Uniform(-3, 3), Uniform(-3, 3)))});
  finger.plan.push_back({frame + holdFrames, engine::TouchEvent::Kind::Up, at});
}

void Monkey::PlanDrag(Finger& finger, int frame, glm::vec2 from, glm::vec2 to, int moves, int restFrames) {
  finger.plan.push_back({frame, engine::TouchEvent::Kind::Down, from});
  const glm::vec2 wobble = glm::vec2(Uniform(-40, 40), Uniform(-40, 40));
  // Screens sample faster than the app draws: one to four reports of a moving finger a frame.
  const int reports = Between(1, 4);
  const int steps = moves * reports;
  for (int i = 1; i <= steps; ++i) {
    // The sine is 0 at the start, 1 halfway and about 0 at the end, so the path bows by up to 40
    // pixels on each axis and still arrives at its goal.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const glm::vec2 at = from + (to - from) * t + wobble * std::sin(t * 3.14159f);
    // Rounding up spreads the reports evenly: with 4 a frame, steps 1 to 4 fall in frame + 1 and
    // steps 5 to 8 in frame + 2. The last step falls in frame + moves.
    finger.plan.push_back({frame + (i + reports - 1) / reports, engine::TouchEvent::Kind::Move, Clamp(at)});
  }
  // One frame after the last move at the earliest, so the plan stays in frame order. restFrames
  // lets the finger linger on its goal before it lifts.
  finger.plan.push_back({frame + moves + 1 + restFrames, engine::TouchEvent::Kind::Up, to});
}

// Needs at least one free finger. The thresholds are running totals: 28 percent single taps, 8
// repeated taps, 10 long presses, 24 drags, 10 flings and 20 gestures of several fingers.
void Monkey::PlanGesture(int frame, std::vector<Finger*>& free) {
  Finger& finger = *free.back();
  const float kind = Uniform(0.0f, 1.0f);
  if (kind < 0.28f) {
    PlanTaps(finger, frame, Point(), 1);
  } else if (kind < 0.36f) {
    PlanTaps(finger, frame, Point(), Between(2, 5));
  } else if (kind < 0.46f) {
    PlanPress(finger, frame, Point(), Between(15, 75));
  } else if (kind < 0.70f) {
    // From one object to another (or anywhere).
    PlanDrag(finger, frame, Point(), Point(), Between(3, 30), Between(0, 6));
  } else if (kind < 0.80f) {
    const glm::vec2 from = Point();
    const float angle = Uniform(0.0f, 6.2832f);
    // A fling covers 30 to 100 percent of the screen's width, less where the edge cuts it short,
    // in 1 to 4 frames. It has no rest, so the finger lifts while still moving fast.
    const glm::vec2 to =
        Clamp(from + glm::vec2(std::cos(angle), std::sin(angle)) * Uniform(0.3f, 1.0f) * screen_.x);
    PlanDrag(finger, frame, from, to, Between(1, 4), 0);
  } else {
    // Two or three fingers together: each taps, presses or drags, starting in the same frame
    // or a frame apart.
    const int count = std::min<int>(Chance(0.6f) ? 2 : 3, static_cast<int>(free.size()));
    for (int i = 0; i < count; ++i) {
      Finger& f = *free[free.size() - 1 - i];
      const int start = frame + Between(0, 1);
      const float what = Uniform(0.0f, 1.0f);
      if (what < 0.3f)
        PlanTaps(f, start, Point(), 1);
      else if (what < 0.5f)
        PlanPress(f, start, Point(), Between(10, 40));
      else
        PlanDrag(f, start, Point(), Point(), Between(3, 20), Between(0, 4));
    }
    return;
  }
}

void Monkey::Send(Finger& finger, const Step& step, engine::Runtime& runtime, int frame,
                  std::vector<ScriptedTouch>& sent) {
  const engine::TouchEvent event{step.kind, finger.id, step.at};
  runtime.input().Enqueue(event);
  // Recorded under the frame it is really sent in, which is later than the planned one if frames
  // were skipped.
  sent.push_back({frame, event});
  finger.down = step.kind != engine::TouchEvent::Kind::Up;
  finger.at = step.at;
}

void Monkey::BeforeFrame(engine::Runtime& runtime, int frame, std::vector<ScriptedTouch>& sent) {
  std::vector<Finger*> free;
  // Both tests matter: between two taps a finger is up but still has steps to play, and a new
  // gesture would get mixed into them.
  for (int i = 0; i < fingerCount_; ++i)
    if (fingers_[i].plan.empty() && !fingers_[i].down) free.push_back(&fingers_[i]);
  if (!free.empty() && Chance(startChance_)) {
    // Colliders are measured afresh for each new gesture, since objects move and scenes change;
    // the points then stay fixed while the gesture plays.
    CollectTargets(runtime);
    PlanGesture(frame, free);
  }
  for (int i = 0; i < fingerCount_; ++i) {
    Finger& finger = fingers_[i];
    // Plans are in frame order, so looking at the front is enough. Several steps may be due at
    // once, such as the reports of a fast drag.
    while (!finger.plan.empty() && finger.plan.front().frame <= frame) {
      const Step step = finger.plan.front();
      finger.plan.pop_front();
      Send(finger, step, runtime, frame, sent);
    }
  }
}

void Monkey::LiftAll(engine::Runtime& runtime, int frame, std::vector<ScriptedTouch>& sent) {
  for (int i = 0; i < fingerCount_; ++i) {
    Finger& finger = fingers_[i];
    finger.plan.clear();
    // The lift has to be sent here, since its planned one was just cleared. A finger left down
    // with an empty plan would not count as free in BeforeFrame again.
    if (finger.down) Send(finger, {frame, engine::TouchEvent::Kind::Up, finger.at}, runtime, frame, sent);
  }
}

std::vector<ScriptedTouch> Monkey::Held(int frame) const {
  std::vector<ScriptedTouch> held;
  for (int i = 0; i < fingerCount_; ++i)
    if (fingers_[i].down)
      held.push_back(
          {frame, engine::TouchEvent{engine::TouchEvent::Kind::Down, fingers_[i].id, fingers_[i].at}});
  return held;
}

}  // namespace app
