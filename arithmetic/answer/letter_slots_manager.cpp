/*
 * Runs a row of slots from the first to the last. Start or Initialise gathers the slots in Index
 * order, resets them and wakes slot 0 through ActivateIndex. OnDrop then judges each released
 * tile; a match fills the slot, raises OnActivateNextSlot and moves current_index on, until the
 * last slot raises OnGameComplete instead. Which slot is open is known from the slots' own
 * statuses: the others are Disabled or Correct and send tiles back.
 */
#include "arithmetic/answer/letter_slots_manager.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_manager.h"
#include "arithmetic/answer/letter_slot.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/scene/schema.h"
#include "records/digits.h"
#include "tracing/pen/pen_animator.h"

namespace penny {

void LetterSlotsManager::Fields(engine::Schema& schema) {
  schema.Field("draggableLettersManager", &LetterSlotsManager::draggableLettersManager)
      .Field("ShowExlamationPoint", &LetterSlotsManager::ShowExlamationPoint)
      .Field("digits", &LetterSlotsManager::digits)
      .Field("pen_anim", &LetterSlotsManager::pen_anim);
}

void LetterSlotsManager::PlayFace(int type) {
  if (pen_anim) pen_anim->PlayFace(static_cast<PenFaceType>(type));
}

// Slots with the same Index keep the order in which they were found.
void LetterSlotsManager::Gather(bool includeInactive) {
  slots.clear();
  for (LetterSlot* slot : GetComponentsInChildren<LetterSlot>(includeInactive)) slots.emplace_back(slot);
  std::stable_sort(
      slots.begin(), slots.end(),
      [](const engine::Ref<LetterSlot>& a, const engine::Ref<LetterSlot>& b) { return a->Index < b->Index; });
}

void LetterSlotsManager::Start() {
  if (!pen_anim) pen_anim = engine::FindFirstObjectOfType<PenAnimator>();
  PlayFace(static_cast<int>(PenFaceType::Idle));
  if (!digits) digits = engine::FindFirstObjectOfType<Digits>();
  current_index = 0;
  // A scene with two tile owners (a tray and sign tiles) may name the row's own.
  if (!draggableLettersManager)
    draggableLettersManager = engine::FindFirstObjectOfType<DraggableLettersManager>();
  Gather(true);
  // Has to come before Initialise, which already shows or hides the mark by this flag.
  for (auto& slot : slots) slot->ShowExlamtionPoint = ShowExlamationPoint;
  for (auto& slot : slots) {
    engine::Transform* t = slot->transform();
    glm::vec3 p = t->position();
    // All slots are put at world depth 0, since GetNearist measures in three dimensions and
    // differing depths would distort the comparison.
    p.z = 0.0f;
    t->SetPosition(p);
    slot->Initialise();
  }
  ActivateIndex();
}

void LetterSlotsManager::Initialise(bool active) {
  PlayFace(static_cast<int>(PenFaceType::Idle));
  current_index = 0;
  if (!draggableLettersManager)
    draggableLettersManager = engine::FindFirstObjectOfType<DraggableLettersManager>();
  if (draggableLettersManager) draggableLettersManager->Initialise();
  Gather(active);
  for (auto& slot : slots) {
    if (!slot) continue;
    engine::Transform* t = slot->transform();
    glm::vec3 p = t->position();
    p.z = 0.0f;
    t->SetPosition(p);
    slot->Initialise();
  }
  ActivateIndex();
}

// Goes by the Index field and not by the place in the list, and wakes the first match only. If no
// slot has that Index nothing happens. The woken slot stays Disabled until its pop ends, so a tile
// dropped on it before then is sent back.
void LetterSlotsManager::ActivateIndex() {
  for (auto& slot : slots)
    if (slot && slot->Index == current_index) {
      slot->PopToIdle();
      return;
    }
}

LetterSlot* LetterSlotsManager::GetNearist(const glm::vec3& position, float& distance) const {
  distance = std::numeric_limits<float>::infinity();
  LetterSlot* nearest = nullptr;
  for (const auto& slot : slots) {
    if (!slot) continue;
    const float d = glm::distance(slot->transform()->position(), position);
    // Strictly less, so on equal distances the earlier slot stays.
    if (d < distance) {
      distance = d;
      nearest = slot.get();
    }
  }
  return nearest;
}

void LetterSlotsManager::OnDrop(LetterSlot* slot, DraggableLetter* draggableLetter, bool destroy) {
  if (!draggableLetter) return;
  if (!slot) {
    draggableLetter->ResetDraggableLetter(destroy);
    return;
  }
  // Filled and not-yet-current slots send the tile back without a word. A slot just filled still
  // reports its old status while it pops to Correct, and is filled all the same.
  if (slot->status == LetterBorderStatus::Correct || slot->status == LetterBorderStatus::Disabled ||
      slot->PendingStatus() == LetterBorderStatus::Correct) {
    draggableLetter->ResetDraggableLetter(destroy);
    return;
  }
  // A tile with a SlotIndex is tied to that place and its number is not compared; with -1 the
  // numbers decide. SlotIndexes adds further places. A tile with SlotIndex 2 and number 7 is
  // refused by slot 0 expecting 7, unless SlotIndexes holds 0.
  bool match = draggableLetter->SlotIndex >= 0 ? draggableLetter->SlotIndex == slot->Index
                                               : draggableLetter->NumberValue == slot->NumberValue;
  match = match || std::find(draggableLetter->SlotIndexes.begin(), draggableLetter->SlotIndexes.end(),
                             slot->Index) != draggableLetter->SlotIndexes.end();
  if (!match) {
    PlayFace(static_cast<int>(PenFaceType::Bad));
    draggableLetter->ResetDraggableLetter(destroy);
    slot->PopToError();
    return;
  }
  PlayFace(static_cast<int>(PenFaceType::Good));
  slot->PopToCorect();
  // Raised before the row moves on, so handlers still find current_index at the filled slot. At
  // the last slot the second number is one past the end.
  if (OnActivateNextSlot.handlerCount() > 0)
    OnActivateNextSlot.Raise(current_index, current_index + 1, draggableLetter);
  ActivateNextSlot(draggableLetter);
  DraggableLettersManager* owner = draggableLettersManager ? draggableLettersManager.get()
                                                           : draggableLetter->draggableLettersManager.get();
  // Comes last because the handlers and ActivateNextSlot are still given the tile.
  if (owner) owner->Dissolve(draggableLetter, destroy);
}

// Only slots active in the hierarchy count towards the length. With four of them, indexes 0 to 2
// step on and 3 reports the end, leaving current_index at 3. The report comes right after the
// drop, while the last slot may still be popping to Correct.
void LetterSlotsManager::ActivateNextSlot(DraggableLetter* /*draggableLetter*/) {
  int n = 0;
  for (auto& slot : slots) n += slot && slot->gameObject()->activeInHierarchy() ? 1 : 0;
  if (current_index < n - 1) {
    ++current_index;
    ActivateIndex();
  } else if (OnGameComplete.handlerCount() > 0) {
    OnGameComplete.Raise(0);
  }
}

}  // namespace penny
