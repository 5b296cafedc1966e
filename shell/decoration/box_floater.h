#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {
class Schema;
}

namespace penny {

// Drifts inside a box, bouncing off its sides at a slightly random angle and speed.
class BoxFloater : public engine::Component {
 public:
  float xMin = -2.0f;
  float xMax = 2.0f;
  float yMin = -2.0f;
  float yMax = 2.0f;
  float Speed = 0.2f;
  glm::vec3 direction{0.0f};

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

 private:
  // Bounces off a side whose inward normal is `normal`.
  void Turn(const glm::vec3& normal);
};

}  // namespace penny
