/*
 * Lists the fields of arms and poses for the schema; PenBody does the work of showing a pose and
 * placing its face and arms.
 */
#include "tracing/pen/pen_pose.h"

#include "engine/assets/sprite_codec.h"
#include "engine/scene/schema.h"
#include "tracing/pen/pen_face.h"

namespace penny {

void PenArm::Fields(engine::Schema& schema) {
  schema.Field("RightArm", &PenArm::RightArm).Field("LeftArm", &PenArm::LeftArm);
}

void PenPose::Fields(engine::Schema& schema) {
  schema.Field("Face", &PenPose::Face)
      .Field("ArmLeft", &PenPose::ArmLeft)
      .Field("ArmRight", &PenPose::ArmRight)
      .Field("type", &PenPose::type)
      .Field("ExitTime", &PenPose::ExitTime);
}

}  // namespace penny
