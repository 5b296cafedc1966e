/*
 * Turns finger touches into tile movement: a press lifts the tile, holding moves it and tilts it
 * towards the nearest slot, and letting go hands it to the slot row or flies it home. Update
 * drives this path in the order press, hold, release, with the one touch stored in the tile
 * deciding what follows. In a tray whose owner generates copies, the tray tile stays in its place:
 * it scrolls the slider, or passes its touch to a clone that then takes the ordinary path. The
 * recorded original transform is the home that resets and return flights aim for.
 */
#include "arithmetic/answer/draggable_letter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "arithmetic/answer/draggable_letters_manager.h"
#include "arithmetic/answer/draggable_letters_slider.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/schema.h"
#include "shell/utils.h"

namespace penny {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kCopyDepth = 0.01f;

bool TouchGone(const engine::Touch& touch) {
  for (const engine::Touch& t : engine::Runtime::Current().input().touches())
    if (t.fingerId == touch.fingerId) return false;
  return true;
}

}  // namespace

void DraggableLetter::Fields(engine::Schema& schema) {
  schema.Field("SlotIndex", &DraggableLetter::SlotIndex)
      .Field("NumberValue", &DraggableLetter::NumberValue)
      .Field("SlotIndexes", &DraggableLetter::SlotIndexes)
      .Field("canDrag", &DraggableLetter::canDrag)
      .Field("SnappingDistance", &DraggableLetter::SnappingDistance);
}

void DraggableLetter::Start() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  RegesterOriginalTransform();
  _collider = GetComponent<engine::Collider2D>();
  prev_mousePos = mousePos;
}

// Overwrites the recorded home with the present pose, so a call while the tile is away from its
// place makes that spot its new home.
void DraggableLetter::RegesterOriginalTransform() {
  engine::Transform* self = transform();
  originalPosition = self->position();
  originalLocalScale = self->localScale;
  originalLocalPosition = self->localPosition;
  originalRotation = self->rotation();
  hasOriginalTransform = true;
}

void DraggableLetter::Initialise() {
  canDrag = true;
  // With nothing recorded yet, the lines below would apply the field defaults and put the tile at
  // its parent's origin with scale 1.
  if (!hasOriginalTransform) RegesterOriginalTransform();
  engine::Transform* self = transform();
  self->localPosition = originalLocalPosition;
  self->localScale = originalLocalScale;
  self->SetRotation(originalRotation);
  letterSlotsManager = engine::FindFirstObjectOfType<LetterSlotsManager>();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  draggableLettersManager = GetComponentInParent<DraggableLettersManager>(true);
  _collider = GetComponent<engine::Collider2D>();
  // A tile is something to touch, never an obstacle: a solid one would shove the tray's body.
  if (_collider) _collider->isTrigger = true;
  slider = GetComponentInParent<DraggableLettersSlider>(true);
  // The local pose has just been restored; recording again refreshes the world position and
  // rotation, which differ from the old record if the parent has moved since.
  RegesterOriginalTransform();
}

// Looks the row up again whenever the reference is empty. The result is null if the scene has no
// row, so callers check it.
LetterSlotsManager* DraggableLetter::Row() {
  if (!letterSlotsManager) letterSlotsManager = engine::FindFirstObjectOfType<LetterSlotsManager>();
  return letterSlotsManager.get();
}

void DraggableLetter::Update() {
  // Only a held tile follows a finger; the others skip the camera lookups (a tray has 100 tiles).
  prev_mousePos = mousePos;
  if (dragging) mousePos = Utils::InputPosition(touch);
  delta = mousePos - prev_mousePos;
  // The cosine between this frame's finger movement and straight up: a move of (3, 4) gives 0.8,
  // sideways 0, straight down -1. A finger at rest gives 0, since a zero vector cannot be
  // normalised.
  alpha = glm::length(delta) > 0.0f ? glm::dot(glm::normalize(delta), kUp) : 0.0f;

  engine::Touch pressed;
  // canDrag gates the press alone: a tile already held goes on following its finger if the flag is
  // cleared meanwhile.
  if (canDrag && _collider && Utils::InputDown(_collider, pressed)) {
    touch = pressed;
    // Both points start at the finger, otherwise the jump from where the last touch ended would
    // count as movement.
    prev_mousePos = mousePos = Utils::InputPosition(touch);
    delta = glm::vec3(0.0f);
    alpha = 0.0f;
    if (draggableLettersManager) draggableLettersManager->pop(this);
    DownDragging();
  }
  // This step can clear dragging when a copy takes over the touch; the release step below is then
  // skipped for the tray tile, and the copy handles the release.
  if (dragging && Utils::InputPressed(touch)) {
    mousePos = Utils::InputPosition(touch);
    PressedDragging();
  }
  // A finger that left without an "up" must not leave the tile stuck to nothing.
  if (dragging && (Utils::InputUp(touch) || TouchGone(touch))) {
    if (draggableLettersManager) draggableLettersManager->DePop(this);
    UpDragging();
  }
}

void DraggableLetter::DownDragging() {
  playtake = false;
  if (slider && !isCopy) slider->OnStarDrag();
  dragging = true;
  // Keeps the grip point: a tile at x 2.0 pressed at 2.3 has offset -0.3, so a finger at 3.0 puts
  // it at 2.7 instead of centring it under the finger.
  dragOffset = transform()->position() - mousePos;
  dragOffset.z = 0.0f;
}

void DraggableLetter::PressedDragging() {
  DraggableLettersManager* owner = draggableLettersManager.get();
  // For a tray tile the finger's direction decides: (5, 1) has alpha 0.20 and scrolls, (1, 2) has
  // 0.89 and takes out a copy, and (3, 1) with 0.32 lies between the limits and does nothing.
  // Without a slider there is nothing to scroll, so the copy comes out at once.
  if (owner && owner->GenerateCopy && !isCopy) {
    if (dragging && slider && alpha < kScrollAlpha) slider->OnWhileDrag(delta.x);
    if (!slider || alpha > kCopyAlpha) TakeOutCopy();
    return;
  }

  engine::Transform* self = transform();
  glm::vec3 p = mousePos + dragOffset;
  p.z = self->position().z;
  self->SetPosition(p);
  // Played when the tile first moves rather than at the press, so a tray tile that is merely
  // scrolled makes no take sound.
  if (!playtake) {
    if (owner) owner->OnTake(this);
    playtake = true;
  }
  LetterSlotsManager* row = Row();
  if (!row) return;
  float d = 0.0f;
  LetterSlot* slot = row->GetNearist(self->position(), d);
  if (!slot || !(d < SnappingDistance)) return;
  // Grows from 0 at the edge of the snapping range to 1 on the slot: at distance 0.35 with a range
  // of 0.7 it is 0.5, so the tile is halfway between its own pose and the slot's.
  const float f = 1.0f - d / SnappingDistance;
  self->SetRotation(glm::slerp(originalRotation, slot->transform()->rotation(), f));
  const glm::vec3 snapScale(owner ? owner->SnappingScale : 1.0f);
  self->localScale = originalLocalScale + (snapScale - originalLocalScale) * f;
}

void DraggableLetter::TakeOutCopy() {
  DraggableLettersManager* owner = draggableLettersManager.get();
  if (!owner) return;
  // Cleared before cloning, so if no copy can be made the tile is simply let go.
  dragging = false;
  engine::Transform* self = transform();
  engine::GameObject* clone = engine::Instantiate(gameObject(), owner->transform(), true);
  auto* copy = clone ? clone->GetComponent<DraggableLetter>() : nullptr;
  if (!copy) return;
  clone->name = "copy " + gameObject()->name;
  // The finger now belongs to the copy; the tray must not go on following it.
  if (slider) slider->touch = engine::Touch{};
  copy->touch = touch;
  touch = engine::Touch{};
  copy->isCopy = true;
  copy->copyTransform = gameObject();
  const glm::vec3 here = self->position();
  clone->transform()->SetPosition(here - glm::vec3(0.0f, 0.0f, kCopyDepth));
  // The copy hangs directly under the owner, so the tile's world scale becomes its local scale;
  // the size matches as long as the owner itself is unscaled.
  clone->transform()->localScale = self->lossyScale();
  copy->dragging = true;
  copy->mousePos = copy->prev_mousePos = mousePos;
  // Must come before Initialise, which moves a tile back to its recorded local pose; a pose
  // recorded earlier would pull the copy from under the finger.
  copy->RegesterOriginalTransform();
  copy->Initialise();
  copy->dragOffset = here - mousePos;
  copy->dragOffset.z = 0.0f;
}

void DraggableLetter::UpDragging() {
  DraggableLettersManager* owner = draggableLettersManager.get();
  // The last frame's sideways movement becomes the fling; the slider spends it in its FixedUpdate.
  if (!isCopy && slider && dragging && delta.x != 0.0f) {
    if (slider->aus) slider->aus->Stop();
    slider->force = delta.x;
  }
  dragging = false;
  touch = engine::Touch{};
  // A tray tile never left its place, so it needs no release sound, drop or flight.
  if (owner && owner->GenerateCopy && !isCopy) return;
  if (owner) owner->OnRelease(this);
  playtake = false;
  LetterSlotsManager* row = Row();
  float d = 0.0f;
  LetterSlot* slot = row ? row->GetNearist(transform()->position(), d) : nullptr;
  if (slot && d < SnappingDistance)
    row->OnDrop(slot, this, isCopy);
  else
    ResetDraggableLetter(isCopy);
}

void DraggableLetter::ResetDraggableLetter(bool destroy) {
  // Two flights at once would both write the position each frame.
  StopSequence(resetCoroutine);
  resetCoroutine = StartSequence(ReturnFlight(destroy));
  if (resetCoroutine.IsEmpty()) {
    // A hidden tile runs no sequences: it is put back (or removed) at once.
    if (destroy) {
      engine::Destroy(gameObject());
      return;
    }
    transform()->SetPosition(originalPosition);
    transform()->localScale = originalLocalScale;
    transform()->SetRotation(originalRotation);
    canDrag = true;
  }
}

engine::Sequence DraggableLetter::ReturnFlight(bool destroy) {
  // Keeps the tile from being grabbed in mid-flight.
  canDrag = false;
  engine::Transform* self = transform();
  const glm::vec3 start = self->position();
  // A copy heads for where its tray tile is now, as the tray may have scrolled since; if that tile
  // is gone, it returns to the point where it was taken out.
  const glm::vec3 target =
      isCopy && copyTransform ? copyTransform->transform()->position() : originalPosition;
  const glm::quat startRotation = self->rotation();
  // Constant speed: 3 units take 0.6 s. A tile already home has duration 0 and skips the loop,
  // which also avoids dividing by zero.
  const float duration = kReturnSecondsPerUnit * glm::distance(start, target);
  float time = 0.0f;
  while (time < duration) {
    time += engine::Time::deltaTime();
    const float f = std::min(time / duration, 1.0f);
    self = transform();
    self->SetPosition(start + (target - start) * f);
    // A copy shrinks to half its size on the way, while an ordinary tile drops any snapping scale
    // on the first step.
    self->localScale = isCopy ? originalLocalScale + (originalLocalScale * 0.5f - originalLocalScale) * f
                              : originalLocalScale;
    self->SetRotation(glm::slerp(startRotation, originalRotation, f));
    co_await engine::NextFrame{};
  }
  if (destroy)
    engine::Destroy(gameObject());
  else
    canDrag = true;
}

std::shared_ptr<engine::Sprite> DraggableLetter::GetSprite() const {
  engine::Transform* self = transform();
  if (self->childCount() == 0) return nullptr;
  auto* renderer = self->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
  return renderer ? renderer->sprite : nullptr;
}

// Adds a child without removing an earlier one. GetSprite reads the first child, so a caller
// replacing a picture clears the children beforehand, as SetSprite does.
void DraggableLetter::GenerateSprite(const std::shared_ptr<engine::Sprite>& sprite,
                                     const std::shared_ptr<engine::Material>& material, float scale,
                                     const glm::vec4& c) {
  engine::GameObject* child = engine::Runtime::Current().CreateGameObject("Sprite", transform());
  child->transform()->localScale = glm::vec3(scale);
  child->transform()->localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  child->transform()->SetPosition(transform()->position());
  auto* renderer = child->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->material = material;
  renderer->color = c;
  const engine::SpriteRenderer* own =
      spriteRenderer ? spriteRenderer.get() : GetComponent<engine::SpriteRenderer>();
  // One above the background, so the picture is drawn over it.
  renderer->sortingOrder = (own ? own->sortingOrder : 0) + 1;
}

void DraggableLetter::ApplyColor(float value) {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (spriteRenderer) spriteRenderer->color.r = value;
}

}  // namespace penny
