#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {
class Schema;
}

namespace penny {

// The gentle bob of balloons and the mascot: the object glides, at most 2 units a second, after
// a point that swings `Ampl` above and below its rest height `start`. The phase includes the
// local x, so neighbours bob out of step.
class Floater : public engine::Component {
 public:
  static constexpr float kGlideSpeed = 2.0f;

  float Ampl = 0.2f;
  float offset = 1.0f;  // scene data only
  float freq = 0.5f;
  float start = 0.0f;
  glm::vec3 targetPosition{0.0f};
  bool isFixed = false;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

  // Glides back to the rest height and stays there.
  void FixFloating();
  // Bobs again, around the height it has now.
  void RestartFloating();
  void SetTarget();
};

}  // namespace penny
