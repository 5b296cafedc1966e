#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/autoplay/hand.h"
#include "app/autoplay/robot.h"
#include "app/run_report.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace app {

// The child on the drawing page: lays a digit and then a letter outline over the canvas, paints
// a stroke with one finger and, with the large brush, strokes with two in other colours, fills the
// inside of the letter with the bucket, rubs a gap into a stroke, paints a stray stroke and takes
// it back.
// Each action is logged ("autoplay: drawing: ...") and counts as completed when the canvas
// shows its effect. Then it rests.
class DrawingRobot : public Robot {
 public:
  static constexpr const char* kScene = "Drawing";
  // Frames after a gesture before its effect is looked at.
  static constexpr int kSettleFrames = 3;

  static std::vector<std::string> Scenes() { return {kScene}; }

  void Play(engine::Runtime& runtime, Hand& hand) override;
  AutoplaySummary Summary() const override { return {kScene, completed_, attempted_}; }

 private:
  struct Action {
    std::string name;
    std::function<bool(engine::Runtime&, Hand&)> act;  // false: cannot be done here
    std::function<bool(engine::Runtime&)> done;        // its effect shows
  };
  void Plan();

  std::vector<Action> actions_;
  std::size_t next_ = 0;
  bool planned_ = false;
  bool waiting_ = false;  // for the effect of actions_[next_ - 1]
  int wait_ = 0;
  int startFrames_ = 0;
  int completed_ = 0;
  int attempted_ = 0;
  // What the checks compare with.
  std::uint64_t version_ = 0;
  int undoCount_ = 0;
  glm::vec2 fillPoint_{0.0f};
};

}  // namespace app
