/*
 * Flattens 3D transforms onto the world's xy plane, as rigid poses or as 2D affine matrices.
 * FrameOf strips scale and skew from such a matrix, and PoseMatrix turns a pose back into one that
 * Apply can use on points.
 */
#include "engine/physics/plane_pose.h"

#include <cmath>
#include <numbers>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"

namespace engine {

PlanePose PoseOf(const Transform& transform) {
  const glm::vec3 xAxis = transform.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  // Seen edge-on the object has no direction in the plane; its shapes then have no area anyway.
  const float angle = (xAxis.x == 0.0f && xAxis.y == 0.0f) ? 0.0f : std::atan2(xAxis.y, xAxis.x);
  return {glm::vec2(transform.position()), angle};
}

glm::mat3 PlaneMatrix(const Transform& transform) {
  const glm::mat4 m = transform.localToWorldMatrix();
  // The third column ends in 1, so the translation acts on the points Apply extends with a 1.
  return glm::mat3(glm::vec3(m[0].x, m[0].y, 0.0f), glm::vec3(m[1].x, m[1].y, 0.0f),
                   glm::vec3(m[3].x, m[3].y, 1.0f));
}

PlanePose FrameOf(const glm::mat3& plane) {
  const glm::vec2 x(plane[0]), y(plane[1]);
  float angle = 0.0f;
  // An upright y axis (0, 1) gives pi/2 less pi/2, so 0; with both axes collapsed the angle stays
  // 0.
  if (x != glm::vec2(0.0f))
    angle = std::atan2(x.y, x.x);
  else if (y != glm::vec2(0.0f))
    angle = std::atan2(y.y, y.x) - 0.5f * std::numbers::pi_v<float>;
  return {glm::vec2(plane[2]), angle};
}

glm::mat3 PoseMatrix(const PlanePose& pose) {
  const float c = std::cos(pose.angle);
  const float s = std::sin(pose.angle);
  return glm::mat3(glm::vec3(c, s, 0.0f), glm::vec3(-s, c, 0.0f), glm::vec3(pose.position, 1.0f));
}

glm::vec2 Apply(const glm::mat3& m, const glm::vec2& point) { return glm::vec2(m * glm::vec3(point, 1.0f)); }

}  // namespace engine
