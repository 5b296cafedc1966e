#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Schema;
}

namespace penny {

// Circles at depth -10 around the z axis, `radius` units out, `vel` radians a second, turning
// its forward (+z) axis to `target` when there is one.
class CameraLookAt : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  float radius = 10.0f;
  float vel = 5.0f;

  static void Fields(engine::Schema& schema);

  void Update() override;
};

}  // namespace penny
