#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Schema;
class Transform;
}  // namespace engine

namespace penny {

// Keeps a pupil offset from the eye's centre by (pupilMoveX, pupilMoveY) x pupilRange.
class PenEye : public engine::Component {
 public:
  float pupilRange = 1.0f;
  engine::Ref<engine::Transform> pupil;
  float pupilMoveX = 0.0f;
  float pupilMoveY = 0.0f;

  static void Fields(engine::Schema& schema);

  // After the animators, so the pupil follows the eye wherever this frame's pose moved it.
  void LateUpdate() override;
};

}  // namespace penny
