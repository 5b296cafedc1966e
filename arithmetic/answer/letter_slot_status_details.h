#pragma once

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
class Schema;
}  // namespace engine

namespace penny {

// The look of one slot status, set in the scene: one of these per status and slot.
class LetterSlotStatusDetails : public engine::Component {
 public:
  glm::vec4 colorHSV{1.0f};  // tint of the slot's own sprite
  bool EmittTransitionParticles = true;
  bool AnimateScale = true;
  glm::vec4 HighLightColor{1.0f};  // the highlight during the pop, and the pop particles' colour

  static void Fields(engine::Schema& schema);
};

// The same look as a plain record with an emitter of its own; kept for scenes that list it.
struct LetterSlotStatusDetailshtuyu {
  glm::vec4 colorHSV{1.0f};
  bool EmittTransitionParticles = true;
  bool AnimateScale = true;
  glm::vec4 HighLightColor{1.0f};
  engine::Ref<engine::ParticleSystem> particles;
};

}  // namespace penny
