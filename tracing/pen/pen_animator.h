#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/render/sprite.h"
#include "tracing/pen/pen_face.h"

namespace engine {
class Animator;
class Schema;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace penny {

// The mascot's face: builds the face and arm sprites of the chosen PenFace into the body's slots
// and runs one face sequence at a time (a shocked second, then the face blinking and glancing to
// the side while the body leans). Pages call PlayFace(Good / Bad / Idle).
class PenAnimator : public engine::Component {
 public:
  static constexpr int kFaceSortingOrder = 2;
  static constexpr int kArmSortingOrder = -1;

  engine::Ref<engine::Transform> FaceSlot;
  engine::Ref<engine::Transform> LeftArmSlot;
  engine::Ref<engine::Transform> RightArmSlot;
  std::vector<engine::Ref<PenFace>> Faces;  // collected from the children at start
  engine::Ref<engine::Animator> anim;       // float parameter "Lean"
  engine::Ref<PenFace> currentFace;
  engine::SequenceHandle _PlayFaceCoroutine;

  static void Fields(engine::Schema& schema);

  void Start() override;
  void Update() override;

  // Idle: the first idle face, restarted. Good / Bad: another face of that type than the current
  // one, at random; with none, the running face goes on.
  void PlayFace(PenFaceType type);
  void PlayFace(PenFace* penFace);

  engine::SpriteRenderer* CreateFace(std::shared_ptr<engine::Sprite> face);
  // The right arm is the mirror image (x scale -1) of whatever sprite it is given.
  void CreateArms(std::shared_ptr<engine::Sprite> rightArm, std::shared_ptr<engine::Sprite> leftArm);
  // A new object at the parent's origin drawing `sprite`; null without a parent.
  static engine::SpriteRenderer* CreateChildSprite(engine::Transform* parent,
                                                   std::shared_ptr<engine::Sprite> sprite, int sortingOrder);

 private:
  engine::Sequence PlayFaceCoroutine(engine::Ref<PenFace> penFace);
  void SetLean(float value);
};

}  // namespace penny
