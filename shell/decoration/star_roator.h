#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {
class Schema;
}

namespace penny {

// Twinkling stars: every object under it, hidden ones too, turns 50 degrees a second about its
// own z axis.
class StarRoator : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 50.0f;

  std::vector<engine::Ref<engine::Transform>> childs;  // everything under it unless listed

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;
};

}  // namespace penny
