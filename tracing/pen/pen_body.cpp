/*
 * Holds the current pose, passes lean to the animator in Update and moves the pose's parts onto
 * the mounts in LateUpdate. ApplyPose only swaps the active pose; the parts reach the mounts at
 * the next LateUpdate.
 */
#include "tracing/pen/pen_body.h"

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/schema.h"
#include "tracing/pen/pen_face.h"
#include "tracing/pen/pen_pose.h"

namespace penny {
namespace {

// Copies the position alone, so the part keeps its own rotation and scale. A missing part or mount
// is skipped.
void PlaceAt(engine::Component* part, engine::Transform* mount) {
  if (part && mount) part->transform()->SetPosition(mount->position());
}

}  // namespace

void PenBody::Fields(engine::Schema& schema) {
  schema.Field("lean", &PenBody::lean)
      .Field("anim", &PenBody::anim)
      .Field("FaceMount", &PenBody::FaceMount)
      .Field("LeftArmMount", &PenBody::LeftArmMount)
      .Field("RightArmMount", &PenBody::RightArmMount)
      .Field("currentPose", &PenBody::currentPose);
}

void PenBody::Start() { anim = GetComponent<engine::Animator>(); }

void PenBody::Update() {
  if (engine::Animator* animator = anim.get()) animator->SetFloat("lean", lean);
}

void PenBody::LateUpdate() {
  PenPose* pose = currentPose.get();
  if (!pose) return;
  PlaceAt(pose->Face.get(), FaceMount.get());
  PlaceAt(pose->ArmLeft.get(), LeftArmMount.get());
  PlaceAt(pose->ArmRight.get(), RightArmMount.get());
}

void PenBody::ApplyPose(PenPose* penPose) {
  if (!penPose) return;
  // Storing the copy in ArmRight means it is made once per pose, and as a child of the pose it is
  // hidden and shown with it.
  if (penPose->ArmLeft && !penPose->ArmRight) {
    engine::GameObject* copy = engine::Instantiate(penPose->ArmLeft->gameObject(), penPose->transform());
    copy->transform()->localScale = {-1.0f, 1.0f, 1.0f};
    penPose->ArmRight = copy->GetComponent<PenArm>();
  }
  // Hiding comes before showing, so applying the current pose again leaves it active.
  if (PenPose* previous = currentPose.get()) previous->gameObject()->SetActive(false);
  currentPose = penPose;
  penPose->gameObject()->SetActive(true);
}

}  // namespace penny
