/*
 * Lists the face's type and sprites for the schema; the class has no behaviour of its own, and
 * PenAnimator reads these fields while its sequence runs.
 */
#include "tracing/pen/pen_face.h"

#include "engine/assets/sprite_codec.h"
#include "engine/scene/schema.h"

namespace penny {

void PenFace::Fields(engine::Schema& schema) {
  // Each string is paired with the member it fills.
  schema.Field("type", &PenFace::type)
      .Field("ShockedSprite", &PenFace::ShockedSprite)
      .Field("StateSprite", &PenFace::StateSprite)
      .Field("RightSprites", &PenFace::RightSprites)
      .Field("BlinkSprite", &PenFace::BlinkSprite)
      .Field("ShockedArm_L", &PenFace::ShockedArm_L)
      .Field("ShockedArm_R", &PenFace::ShockedArm_R)
      .Field("StateArm_L", &PenFace::StateArm_L)
      .Field("StateArm_R", &PenFace::StateArm_R);
}

}  // namespace penny
