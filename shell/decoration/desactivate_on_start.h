#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {
class Schema;
}

namespace penny {

// Moves its object to `SetPositionOnStart` when the scene starts and, with `Desactivate`, hides
// it: lets a scene be laid out with the object in view and still start without it.
class DesactivateOnStart : public engine::Component {
 public:
  glm::vec3 SetPositionOnStart{0.0f};
  bool Desactivate = true;

  static void Fields(engine::Schema& schema);

  void Start() override;
};

}  // namespace penny
