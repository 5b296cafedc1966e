#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace engine {

class Transform;

// Where a physics body sits in the world's xy plane; the angle is in radians.
struct PlanePose {
  glm::vec2 position{0.0f};
  float angle = 0.0f;

  friend bool operator==(const PlanePose&, const PlanePose&) = default;
};

// The object's world x and y, and the z angle of its world rotation (the direction its x axis
// points in, seen along z).
PlanePose PoseOf(const Transform& transform);
// Maps the object's local xy plane into the world's (2D affine, column-major), with every scale,
// skew and mirror of the hierarchy.
glm::mat3 PlaneMatrix(const Transform& transform);
// A pose at the plane matrix's origin, turned along its x axis (its y axis when x has collapsed).
PlanePose FrameOf(const glm::mat3& plane);
glm::mat3 PoseMatrix(const PlanePose& pose);
glm::vec2 Apply(const glm::mat3& m, const glm::vec2& point);

}  // namespace engine
