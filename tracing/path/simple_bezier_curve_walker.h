#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/enum_names.h"
#include "tracing/path/simple_bezier_curve.h"

namespace engine {
class Schema;
}  // namespace engine

namespace penny {

enum class SimpleBezierCurveWalkerDirection { forward = 1, backward = -1 };
enum class SimpleBezierCurveWalkerBehaviour { Once = 0, Loop = 1, PingPong = 2 };

// Moves its object from curve point to curve point of a guide path at `Speed` world units per
// second, once, looping or back and forth, and can turn it along the way it goes.
//
// A segment runs from point `_currentPositionIndex` to a target point; `pfrom`/`pto` are their world
// positions and `t` the progress. On a closed path `currentIndex` may read n, which stands for point
// 0 reached by the closing segment, so that a further step backward continues from point n − 1.
class SimpleBezierCurveWalker : public engine::Component {
 public:
  engine::Ref<SimpleBezierCurve> curve;
  bool isWalking = false;
  std::int32_t StartIndex = 0;
  SimpleBezierCurveWalkerBehaviour Behaviour = SimpleBezierCurveWalkerBehaviour::Once;
  SimpleBezierCurveWalkerDirection Direction = SimpleBezierCurveWalkerDirection::forward;
  float Speed = 5.0f;
  bool AllignWithCurve = true;
  float AllignWithCurveSmoothing = 5.0f;
  bool AllignWithCurveCanWalkBackward = true;
  bool RunAtStart = true;
  std::int32_t currentIndex = 0;
  std::int32_t direction = 1;
  float t = 0.0f;
  glm::vec3 pfrom{0.0f};
  glm::vec3 pto{0.0f};
  std::int32_t _currentPositionIndex = 0;
  std::int32_t curvePointslength = 0;

  static void Fields(engine::Schema& schema);

  bool IsWalking() const { return isWalking; }
  void SetIsWalking(bool value) { isWalking = value; }
  // The curve point the current segment starts at; once a walk has stopped, the point it ended on.
  std::int32_t CurrentPositionIndex() const { return _currentPositionIndex; }

  void Start() override;
  void Update() override;

  // Starts from StartIndex (clamped to the path) in Direction; nothing without a path or points.
  void WalkCurve();
  // Choose the next segment for each behaviour; `next` advances from the current one.
  void walkOnce(bool next);
  void walkLoop(bool next);
  void pingPong(bool next);

 private:
  int PointCount() const;
  // Advances currentIndex when asked; false when the path has no points.
  bool Advance(bool next, int& i);
  void Segment(int from, int to);
  // A finished Once walk: the object stays on point `at`.
  void Stop(int at);
  void ChooseSegment(bool next);
  void TurnAlong(const glm::vec3& movement);
};

}  // namespace penny

namespace engine {

template <>
struct EnumNames<penny::SimpleBezierCurveWalkerDirection> {
  static constexpr EnumName<penny::SimpleBezierCurveWalkerDirection> values[] = {
      {penny::SimpleBezierCurveWalkerDirection::forward, "forward"},
      {penny::SimpleBezierCurveWalkerDirection::backward, "backward"}};
};

template <>
struct EnumNames<penny::SimpleBezierCurveWalkerBehaviour> {
  static constexpr EnumName<penny::SimpleBezierCurveWalkerBehaviour> values[] = {
      {penny::SimpleBezierCurveWalkerBehaviour::Once, "Once"},
      {penny::SimpleBezierCurveWalkerBehaviour::Loop, "Loop"},
      {penny::SimpleBezierCurveWalkerBehaviour::PingPong, "PingPong"}};
};

}  // namespace engine
