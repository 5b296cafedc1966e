/*
 * Turns a face type into a running sequence of sprites. Start collects the faces and plays an idle
 * one; later requests pick a candidate, remember it in currentFace and replace the running
 * sequence. That sequence refills the slots with new sprite objects, then alternates between
 * upright and leaning until it is stopped or loses an object it needs. It shares the face renderer
 * with a PenBlink, so a new look has to be given to both.
 */
#include "tracing/pen/pen_animator.h"

#include <string>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/keyboard.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/schema.h"
#include "shell/menu/floater.h"
#include "shell/utils.h"
#include "tracing/pen/pen_blink.h"

namespace penny {
namespace {

constexpr float kShockedSeconds = 1.0f;
// Whole seconds, upper bounds excluded: upright 3 to 9 s, then a glance aside for 2 to 4 s.
constexpr int kUprightMin = 3, kUprightEnd = 10;
constexpr int kGlanceMin = 2, kGlanceEnd = 5;
constexpr float kMascotBob = 0.1f;

void ClearSlot(engine::Transform* slot) {
  if (slot) Utils::ClearChilds(slot);
}

}  // namespace

void PenAnimator::Fields(engine::Schema& schema) {
  schema.Field("FaceSlot", &PenAnimator::FaceSlot)
      .Field("LeftArmSlot", &PenAnimator::LeftArmSlot)
      .Field("RightArmSlot", &PenAnimator::RightArmSlot)
      .Field("Faces", &PenAnimator::Faces)
      .Field("anim", &PenAnimator::anim)
      .Field("currentFace", &PenAnimator::currentFace);
}

void PenAnimator::Start() {
  if (Floater* floater = GetComponent<Floater>()) floater->Ampl = kMascotBob;
  anim = GetComponent<engine::Animator>();
  // Emptied first, so faces already held by the field are not listed twice.
  Faces.clear();
  for (PenFace* face : GetComponentsInChildren<PenFace>(true)) Faces.emplace_back(face);
  if (!FaceSlot)
    engine::Log("PenAnimator on \"" + gameObject()->Path() + "\": FaceSlot is not set, no face is shown");
  for (const engine::Ref<PenFace>& face : Faces)
    if (face->RightSprites.empty())
      engine::Log("PenFace on \"" + face->gameObject()->Path() +
                  "\": RightSprites is empty, the face keeps its state sprite while leaning");
  // Comes last because the choice is made from Faces, which the loop above has just filled.
  PlayFace(PenFaceType::Idle);
}

void PenAnimator::Update() {
  engine::Keyboard& keyboard = gameObject()->runtime()->Service<engine::Keyboard>();
  if (keyboard.GetKeyDown(engine::Key::A)) PlayFace(PenFaceType::Idle);
  if (keyboard.GetKeyDown(engine::Key::X)) PlayFace(PenFaceType::Bad);
  if (keyboard.GetKeyDown(engine::Key::C)) PlayFace(PenFaceType::Good);
}

void PenAnimator::PlayFace(PenFaceType type) {
  std::vector<PenFace*> candidates;
  for (const engine::Ref<PenFace>& ref : Faces) {
    PenFace* face = ref.get();
    if (!face || face->type != type) continue;
    if (type == PenFaceType::Idle) {
      candidates.push_back(face);
      break;
    }
    // Leaving out the current face prevents an immediate repeat. If it is the only one of its
    // type, the list stays empty and the return below leaves its sequence running.
    if (face != currentFace.get()) candidates.push_back(face);
  }
  if (candidates.empty()) return;
  // The upper bound is excluded, so two candidates give index 0 or 1.
  PenFace* chosen =
      candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  currentFace = chosen;
  PlayFace(chosen);
}

// Restarts the animation on the given face without touching currentFace, which the overload by
// type sets. A null face still stops the running sequence; the new one then ends at once and the
// sprites stay as they were.
void PenAnimator::PlayFace(PenFace* penFace) {
  // A sequence stopped in the middle of a glance would otherwise leave the body leaning.
  SetLean(0.0f);
  StopSequence(_PlayFaceCoroutine);
  _PlayFaceCoroutine = StartSequence(PlayFaceCoroutine(penFace));
}

engine::SpriteRenderer* PenAnimator::CreateFace(std::shared_ptr<engine::Sprite> face) {
  ClearSlot(FaceSlot.get());
  return CreateChildSprite(FaceSlot.get(), std::move(face), kFaceSortingOrder);
}

// Both slots are emptied even when a sprite is null, so arms from the previous stage do not
// linger.
void PenAnimator::CreateArms(std::shared_ptr<engine::Sprite> rightArm,
                             std::shared_ptr<engine::Sprite> leftArm) {
  ClearSlot(RightArmSlot.get());
  if (engine::SpriteRenderer* right =
          CreateChildSprite(RightArmSlot.get(), std::move(rightArm), kArmSortingOrder))
    right->transform()->localScale = {-1.0f, 1.0f, 1.0f};
  ClearSlot(LeftArmSlot.get());
  if (engine::SpriteRenderer* left =
          CreateChildSprite(LeftArmSlot.get(), std::move(leftArm), kArmSortingOrder))
    left->transform()->localScale = {1.0f, 1.0f, 1.0f};
}

engine::SpriteRenderer* PenAnimator::CreateChildSprite(engine::Transform* parent,
                                                       std::shared_ptr<engine::Sprite> sprite,
                                                       int sortingOrder) {
  if (!parent) return nullptr;
  engine::GameObject* object =
      parent->gameObject()->runtime()->CreateGameObject(parent->gameObject()->name + "Sprite", parent);
  object->transform()->localPosition = glm::vec3(0.0f);
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->sortingOrder = sortingOrder;
  renderer->sprite = std::move(sprite);
  return renderer;
}

// The reference is taken by value so that it lives in the coroutine's own state and can be tested
// again after each wait.
engine::Sequence PenAnimator::PlayFaceCoroutine(engine::Ref<PenFace> penFace) {
  if (!penFace) co_return;
  // The renderer starts without a sprite; the shocked or the state stage below fills it in.
  engine::Ref<engine::SpriteRenderer> face = CreateFace(nullptr);
  if (!face) co_return;

  if (penFace->ShockedSprite) {
    CreateArms(penFace->ShockedArm_R, penFace->ShockedArm_L);
    face->sprite = penFace->ShockedSprite;
    co_await engine::Seconds(kShockedSeconds);
    if (!penFace || !face) co_return;
  }

  face->sprite = penFace->StateSprite;
  // Added only after the shocked stage, so the eyes do not blink during it.
  engine::Ref<PenBlink> blink = face->gameObject()->AddComponent<PenBlink>();
  blink->SpriteClosed = penFace->BlinkSprite;
  blink->SpriteOpen = penFace->StateSprite;
  CreateArms(penFace->StateArm_R, penFace->StateArm_L);

  // The face or its object may be destroyed under a waiting sequence; it then simply ends.
  while (penFace && face && blink) {
    // Undoes the last glance. The renderer needs the sprite now, and the blink needs it too, or
    // the next blink would open onto the old look.
    blink->SpriteOpen = penFace->StateSprite;
    face->sprite = penFace->StateSprite;
    SetLean(0.0f);
    // Together with the glance below, one round takes between 5 and 13 seconds, plus a frame.
    co_await engine::Seconds(static_cast<float>(engine::Random::Range(kUprightMin, kUprightEnd)));
    if (!penFace || !face || !blink) co_return;

    // A face authored without looks keeps its state sprite while the body leans.
    const std::vector<std::shared_ptr<engine::Sprite>>& looks = penFace->RightSprites;
    if (!looks.empty()) {
      const std::shared_ptr<engine::Sprite>& look =
          looks[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(looks.size())))];
      blink->SpriteOpen = look;
      face->sprite = look;
    }
    SetLean(1.0f);
    co_await engine::Seconds(static_cast<float>(engine::Random::Range(kGlanceMin, kGlanceEnd)));
    co_await engine::NextFrame{};
  }
}

void PenAnimator::SetLean(float value) {
  if (engine::Animator* animator = anim.get()) animator->SetFloat("Lean", value);
}

}  // namespace penny
