#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {
class Schema;
}

namespace penny {

// Scrolls background strips endlessly: each child drifts along `direction` and, once past
// `minX`, jumps back to `maxX` to come round again.
class BGSpawner : public engine::Component {
 public:
  float Speed = 0.2f;
  float minX = -2.0f;
  float maxX = 2.0f;
  std::vector<engine::Ref<engine::Transform>> childs;  // its direct children unless the scene lists them
  glm::vec3 direction{-1.0f, 0.0f, 0.0f};

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;
};

}  // namespace penny
