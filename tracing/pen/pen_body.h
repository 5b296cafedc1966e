#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Schema;
class Transform;
}  // namespace engine

namespace penny {

class PenPose;

// The body of a pose rig: shows one PenPose at a time and keeps its face and arms on the mounts.
class PenBody : public engine::Component {
 public:
  float lean = 0.0f;
  engine::Ref<engine::Animator> anim;  // float parameter "lean"
  engine::Ref<engine::Transform> FaceMount;
  engine::Ref<engine::Transform> LeftArmMount;
  engine::Ref<engine::Transform> RightArmMount;
  engine::Ref<PenPose> currentPose;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;
  // After the animators, so the parts sit on the mounts where this frame's pose put them.
  void LateUpdate() override;

  // A pose with only a left arm gets a mirrored copy of it as its right arm.
  void ApplyPose(PenPose* penPose);
};

}  // namespace penny
