/*
 * Advances an index along a curve by at most one point per call, when the finger is close to the
 * next point and lies in its direction, and separately eases a position towards a target.
 */
#include "tracing/path/tracer_path.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "tracing/path/simple_bezier_curve.h"

namespace penny {
namespace {

glm::vec3 UnitOrZero(glm::vec3 v) {
  const float length = glm::length(v);
  return length > 0.0f ? v / length : glm::vec3(0.0f);
}

}  // namespace

int SnapToCurveIndex(const SimpleBezierCurve& curve, int current, glm::vec2 finger, float scale,
                     float maxDistance) {
  const int count = static_cast<int>(curve.CurvePoints.size());
  // Also returns for an empty curve; below, current + 1 never exceeds the last index.
  if (current >= count - 1) return current;
  const glm::vec3 p = curve.GetCurvePointWorldPosition(current, glm::vec3(scale));
  const glm::vec3 q = curve.GetCurvePointWorldPosition(current + 1, glm::vec3(scale));
  const glm::vec3 f(finger, 0.0f);
  // Three-dimensional on purpose: a path off z = 0 keeps its depth in the distance.
  const float distance = glm::length(f - q);
  const float cosine = glm::dot(UnitOrZero(q - p), UnitOrZero(f - p));
  return cosine > kSnapMinCosine && distance < maxDistance ? current + 1 : current;
}

glm::vec3 ApproachPoint(glm::vec3 from, glm::vec3 target, float deltaTime) {
  // Capped at 1, so a long frame lands on the target instead of passing it.
  return from + (target - from) * std::min(1.0f, kHandleFollowRate * deltaTime);
}

}  // namespace penny
