#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace penny {

// `from` moved straight towards `to` by at most `maxStep`, never past it.
inline glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
  const glm::vec3 gap = to - from;
  const float distance = glm::length(gap);
  if (distance <= maxStep || distance == 0.0f) return to;
  return from + gap / distance * maxStep;
}

}  // namespace penny
