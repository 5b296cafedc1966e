/*
 * Places the pupil relative to the eye every frame, after the other updates.
 */
#include "tracing/pen/pen_eye.h"

#include "engine/core/transform.h"
#include "engine/scene/schema.h"

namespace penny {

void PenEye::Fields(engine::Schema& schema) {
  schema.Field("pupilRange", &PenEye::pupilRange)
      .Field("pupil", &PenEye::pupil)
      .Field("pupilMoveX", &PenEye::pupilMoveX)
      .Field("pupilMoveY", &PenEye::pupilMoveY);
}

void PenEye::LateUpdate() {
  engine::Transform* target = pupil.get();
  if (!target) return;
  // With pupilRange 2 and pupilMoveX 0.5 the pupil sits 1 unit along x, whatever the eye's
  // rotation or scale.
  target->SetPosition(transform()->position() +
                      glm::vec3(pupilMoveX * pupilRange, pupilMoveY * pupilRange, 0.0f));
}

}  // namespace penny
