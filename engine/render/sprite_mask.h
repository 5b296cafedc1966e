#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {

class Schema;

// Marks where masked sprites show: inside, the texels of its sprite (under its object's world
// transform) whose alpha is above alphaCutoff. Several active masks add up. It draws nothing.
class SpriteMask : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  float alphaCutoff = 0.2f;

  static void Fields(Schema& schema);
};

}  // namespace engine
