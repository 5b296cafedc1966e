#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {
class Schema;
}

namespace penny {

// Goes back and forth between two points, one way in 1 / `speed` seconds, optionally turning to
// face the way it goes.
class PingPongMove : public engine::Component {
 public:
  engine::Ref<engine::Transform> a;
  engine::Ref<engine::Transform> b;
  float speed = 1.0f;
  glm::vec3 lastPos{0.0f};
  bool faceMovementDirection = false;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

 private:
  bool reported_ = false;
};

}  // namespace penny
