#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class Schema;
}

namespace penny {

// Spinning rays: the sprites under it are fanned out evenly around its position when it starts
// and then turn about their own z axis.
class RotatedBackground : public engine::Component {
 public:
  float rotationSpeed = 180.0f;                             // degrees per second
  std::vector<engine::Ref<engine::SpriteRenderer>> childs;  // the active ones under it unless listed

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;
};

}  // namespace penny
