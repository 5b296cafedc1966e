#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/touch_script.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace app {

// A child who touches everything: random taps, long presses, drags, flings and two or three
// fingers at once, much of it aimed at whatever has a collider (buttons, tiles, balloons), and
// drags that start on one object and end on another. Its fingers go through the input queue, as
// a real finger's do, in screen pixels. Its own random source keeps the app's untouched.
class Monkey {
 public:
  static constexpr int kMaxFingers = 6;

  // The finger ids it uses (at most kMaxFingers); each frame a free finger starts a gesture with
  // chance `startChance`.
  Monkey(std::uint32_t seed, const std::vector<int>& fingerIds, float startChance);

  void SetStartChance(float chance) { startChance_ = chance; }

  // Plans new gestures and queues the events due at `frame`, the frame about to run; each one
  // sent is also added to `sent`.
  void BeforeFrame(engine::Runtime& runtime, int frame, std::vector<ScriptedTouch>& sent);
  // Drops every plan and lifts every finger that is down, at `frame`.
  void LiftAll(engine::Runtime& runtime, int frame, std::vector<ScriptedTouch>& sent);
  // The fingers down now, as presses at `frame` where they are.
  std::vector<ScriptedTouch> Held(int frame) const;

 private:
  struct Step {
    int frame;
    engine::TouchEvent::Kind kind;
    glm::vec2 at;
  };
  struct Finger {
    int id = 0;
    bool down = false;
    glm::vec2 at{0.0f};
    std::deque<Step> plan;
  };

  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random_); }
  int Between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(random_); }
  bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }

  void CollectTargets(engine::Runtime& runtime);
  glm::vec2 Point();
  glm::vec2 Clamp(glm::vec2 at) const;
  void PlanGesture(int frame, std::vector<Finger*>& free);
  void PlanTaps(Finger& finger, int frame, glm::vec2 at, int taps);
  void PlanPress(Finger& finger, int frame, glm::vec2 at, int holdFrames);
  void PlanDrag(Finger& finger, int frame, glm::vec2 from, glm::vec2 to, int moves, int restFrames);
  void Send(Finger& finger, const Step& step, engine::Runtime& runtime, int frame,
            std::vector<ScriptedTouch>& sent);

  std::mt19937 random_;
  int fingerCount_;
  float startChance_;
  std::array<Finger, kMaxFingers> fingers_;
  glm::vec2 screen_{1.0f};
  std::vector<glm::vec4> targets_;  // screen rectangles of the colliders: x0, y0, x1, y1
};

}  // namespace app
