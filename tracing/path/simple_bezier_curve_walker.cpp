#include "tracing/path/simple_bezier_curve_walker.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"

namespace penny {
namespace {

int Wrap(int index, int count) { return ((index % count) + count) % count; }

}  // namespace

void SimpleBezierCurveWalker::Fields(engine::Schema& schema) {
  schema.Field("curve", &SimpleBezierCurveWalker::curve)
      .Field("isWalking", &SimpleBezierCurveWalker::isWalking)
      .Field("StartIndex", &SimpleBezierCurveWalker::StartIndex)
      .Field("Behaviour", &SimpleBezierCurveWalker::Behaviour)
      .Field("Direction", &SimpleBezierCurveWalker::Direction)
      .Field("Speed", &SimpleBezierCurveWalker::Speed)
      .Field("AllignWithCurve", &SimpleBezierCurveWalker::AllignWithCurve)
      .Field("AllignWithCurveSmoothing", &SimpleBezierCurveWalker::AllignWithCurveSmoothing)
      .Field("AllignWithCurveCanWalkBackward", &SimpleBezierCurveWalker::AllignWithCurveCanWalkBackward)
      .Field("RunAtStart", &SimpleBezierCurveWalker::RunAtStart)
      .Field("currentIndex", &SimpleBezierCurveWalker::currentIndex)
      .Field("direction", &SimpleBezierCurveWalker::direction)
      .Field("t", &SimpleBezierCurveWalker::t)
      .Field("pfrom", &SimpleBezierCurveWalker::pfrom)
      .Field("pto", &SimpleBezierCurveWalker::pto)
      .Field("_currentPositionIndex", &SimpleBezierCurveWalker::_currentPositionIndex)
      .Field("curvePointslength", &SimpleBezierCurveWalker::curvePointslength)
      .Method("WalkCurve", &SimpleBezierCurveWalker::WalkCurve);
}

void SimpleBezierCurveWalker::Start() {
  if (!curve) curve = GetComponentInParent<SimpleBezierCurve>();
  if (!curve) {
    engine::Log("SimpleBezierCurveWalker on \"" + gameObject()->Path() +
                "\": no SimpleBezierCurve set, on the object or above it; it stays where it is");
    return;
  }
  if (RunAtStart) WalkCurve();
}

int SimpleBezierCurveWalker::PointCount() const {
  return curve ? static_cast<int>(curve->CurvePoints.size()) : 0;
}

void SimpleBezierCurveWalker::WalkCurve() {
  const int n = PointCount();
  if (n == 0) return;
  const int i = std::clamp(static_cast<int>(StartIndex), 0, n - 1);
  currentIndex = _currentPositionIndex = i;
  isWalking = true;
  direction = Direction == SimpleBezierCurveWalkerDirection::forward ? 1 : -1;
  t = 0.0f;
  ChooseSegment(false);
}

void SimpleBezierCurveWalker::Update() {
  const int n = PointCount();
  if (n == 0) return;
  curvePointslength = n;
  if (!isWalking) return;

  const glm::vec3 span = pto - pfrom;
  const float d = glm::length(span);
  // A zero-length segment has nothing to walk and ends at once.
  if (d > 0.0f) t += Speed / d * engine::Time::deltaTime();
  const bool finished = d <= 0.0f || t > 1.0f;
  transform()->SetPosition(pfrom + span * std::clamp(t, 0.0f, 1.0f));
  if (d > 0.0f && AllignWithCurve) TurnAlong(span / d);
  if (finished) {
    t = 0.0f;  // what went past the point is dropped, as each segment starts from its own end
    ChooseSegment(true);
  }
}

void SimpleBezierCurveWalker::TurnAlong(const glm::vec3& movement) {
  glm::vec3 v = movement;
  if (direction < 0 && AllignWithCurveCanWalkBackward) v = -v;
  glm::quat aim;
  if (curve->is2D) {
    // A step straight along the view axis has no angle on screen; keep the current one.
    if (v.x == 0.0f && v.y == 0.0f) return;
    aim = glm::angleAxis(std::atan2(v.y, v.x), glm::vec3(0.0f, 0.0f, 1.0f));
  } else {
    // Going straight up or down, world up cannot fix the roll; the view axis does instead.
    const glm::vec3 up = std::fabs(v.y) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    aim = glm::quatLookAtLH(v, up);
  }
  const float blend = std::clamp(AllignWithCurveSmoothing * engine::Time::deltaTime(), 0.0f, 1.0f);
  transform()->SetRotation(glm::slerp(transform()->rotation(), aim, blend));
}

void SimpleBezierCurveWalker::ChooseSegment(bool next) {
  switch (Behaviour) {
    case SimpleBezierCurveWalkerBehaviour::Once:
      walkOnce(next);
      break;
    case SimpleBezierCurveWalkerBehaviour::Loop:
      walkLoop(next);
      break;
    case SimpleBezierCurveWalkerBehaviour::PingPong:
      pingPong(next);
      break;
  }
}

bool SimpleBezierCurveWalker::Advance(bool next, int& i) {
  if (PointCount() == 0) return false;
  if (next) currentIndex += direction;
  i = currentIndex;
  return true;
}

void SimpleBezierCurveWalker::Segment(int from, int to) {
  const int n = PointCount();
  _currentPositionIndex = Wrap(from, n);
  pfrom = curve->GetCurvePointWorldPosition(Wrap(from, n));
  pto = curve->GetCurvePointWorldPosition(Wrap(to, n));
}

void SimpleBezierCurveWalker::Stop(int at) {
  isWalking = false;
  // The walk may stop before its first segment (a start at the end of the path); it still ends on
  // the path, and the point it stands on is the current one for those who read it.
  _currentPositionIndex = at;
  pfrom = pto = curve->GetCurvePointWorldPosition(at);
  transform()->SetPosition(pto);
}

void SimpleBezierCurveWalker::walkOnce(bool next) {
  int i = 0;
  if (!Advance(next, i)) return;
  const int n = PointCount();
  const bool closed = curve->isClosed;
  if (n == 1) return Stop(0);
  if (direction > 0) {
    if (i < n - 1) return Segment(i, i + 1);
    if (closed && i == n - 1) return Segment(i, 0);
    return Stop(closed ? 0 : n - 1);
  }
  if (i > 0) return Segment(i, i - 1);
  if (closed && !next && i == 0) {
    // Round the closing segment first; counting from n, the next step back is point n − 1.
    Segment(0, n - 1);
    currentIndex = n;
    return;
  }
  Stop(0);
}

void SimpleBezierCurveWalker::walkLoop(bool next) {
  int i = 0;
  if (!Advance(next, i)) return;
  const int n = PointCount();
  if (n == 1) {
    currentIndex = 0;
    return Segment(0, 0);
  }
  if (curve->isClosed) {
    currentIndex = i = Wrap(i, n);
    return Segment(i, i + direction);
  }
  // An open path starts over from its other end.
  if (direction > 0 && i >= n - 1) i = 0;
  if (direction < 0 && i <= 0) i = n - 1;
  currentIndex = i;
  Segment(i, i + direction);
}

void SimpleBezierCurveWalker::pingPong(bool next) {
  int i = 0;
  if (!Advance(next, i)) return;
  const int n = PointCount();
  if (n == 1) {
    currentIndex = 0;
    return Segment(0, 0);
  }
  if (direction > 0) {
    if (i < n - 1) return Segment(i, i + 1);
    if (curve->isClosed) {
      if (i == n - 1) return Segment(i, 0);
      // Round once forward: back the other way, over the closing segment first.
      direction = -1;
      Segment(0, n - 1);
      currentIndex = n;
      return;
    }
    direction = -1;
    currentIndex = n - 1;
    return Segment(n - 1, n - 2);
  }
  if (i > 0) return Segment(i, i - 1);
  direction = 1;
  currentIndex = 0;
  Segment(0, 1);
}

}  // namespace penny
