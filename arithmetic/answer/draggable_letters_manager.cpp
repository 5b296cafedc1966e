/*
 * Resets a set of tiles for an exercise and serves them while they are dragged, with draw order,
 * sounds, pictures and removal. Initialise has to run before SetSprite, because it builds the
 * sorted list that SetSprite's index refers to. During a drag the tiles call in here themselves:
 * pop at the press, OnTake at the first movement, then DePop and OnRelease when the finger leaves.
 */
#include "arithmetic/answer/draggable_letters_manager.h"

#include <algorithm>

#include "arithmetic/answer/draggable_letter.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/material_codec.h"
#include "engine/render/sorting_group.h"
#include "engine/scene/schema.h"
#include "shell/game_settings.h"
#include "shell/utils.h"

namespace penny {

void DraggableLettersManager::Fields(engine::Schema& schema) {
  schema.Field("SnappingScale", &DraggableLettersManager::SnappingScale)
      .Field("GenerateCopy", &DraggableLettersManager::GenerateCopy)
      .Field("DraggableTakeClip", &DraggableLettersManager::DraggableTakeClip)
      .Field("DraggableReleaseClip", &DraggableLettersManager::DraggableReleaseClip)
      .Field("SpriteMaterial", &DraggableLettersManager::SpriteMaterial);
}

void DraggableLettersManager::Start() {
  aus = GetComponent<engine::AudioSource>();
  if (!aus) aus = gameObject()->AddComponent<engine::AudioSource>();
  aus->playOnAwake = false;
  aus->loop = false;
  aus->SetVolume(GameSettings::EffectsVolume);
  letter_defaultOrder = 2;
}

void DraggableLettersManager::Initialise() {
  childs.clear();
  for (DraggableLetter* letter : GetComponentsInChildren<DraggableLetter>(true)) childs.emplace_back(letter);
  // SetSprite addresses tiles by this order. The sort is stable, so tiles sharing a SlotIndex,
  // such as several at -1, stay in the order they were found.
  std::stable_sort(childs.begin(), childs.end(),
                   [](const engine::Ref<DraggableLetter>& a, const engine::Ref<DraggableLetter>& b) {
                     return a->SlotIndex < b->SlotIndex;
                   });
  for (auto& letter : childs) {
    if (!letter) continue;
    DePop(letter);
    letter->gameObject()->SetActive(true);
    engine::Transform* t = letter->transform();
    glm::vec3 p = t->position();
    // Matters for a tile with no recorded home, whose Initialise below records this position; a
    // tile that has one is put back there instead.
    p.z = 0.0f;
    t->SetPosition(p);
    letter->Initialise();
  }
}

// Affects tiles that carry a SortingGroup; others keep their order. With the default of 2, a held
// tile is at 3 and so above its resting neighbours.
void DraggableLettersManager::SetOrder(DraggableLetter* letter, int order) {
  if (!letter) return;
  if (auto* group = letter->GetComponent<engine::SortingGroup>()) group->sortingOrder = order;
}

void DraggableLettersManager::pop(DraggableLetter* letter) { SetOrder(letter, letter_defaultOrder + 1); }

void DraggableLettersManager::DePop(DraggableLetter* letter) { SetOrder(letter, letter_defaultOrder); }

void DraggableLettersManager::OnTake(DraggableLetter* /*letter*/) {
  if (aus && DraggableTakeClip) aus->PlayOneShot(DraggableTakeClip);
}

void DraggableLettersManager::OnRelease(DraggableLetter* /*letter*/) {
  if (aus && DraggableReleaseClip) aus->PlayOneShot(DraggableReleaseClip);
}

void DraggableLettersManager::Dissolve(DraggableLetter* draggableLetter, bool destroy) {
  if (!draggableLetter) return;
  // Without `destroy` the tile lives on up there until Initialise puts it back at its recorded
  // home.
  draggableLetter->transform()->SetPosition(glm::vec3(0.0f, 100.0f, 0.0f));
  // The whole copy goes, not just its behaviour: an emptied object would stay behind per answer.
  if (destroy) engine::Destroy(draggableLetter->gameObject());
}

void DraggableLettersManager::SetSprite(int index, const std::shared_ptr<engine::Sprite>& sprite,
                                        int SlotIndex, float scale, const glm::vec4& letterColor) {
  // The index counts in the order sorted by Initialise; one out of range, or one whose tile is
  // gone, is ignored.
  if (index < 0 || index >= static_cast<int>(childs.size()) || !childs[index]) return;
  DraggableLetter* letter = childs[index].get();
  Utils::ClearChilds(letter->transform());
  letter->GenerateSprite(sprite, SpriteMaterial, scale, letterColor);
  // The list is not sorted again here, so indexes keep their meaning until the next Initialise.
  letter->SlotIndex = SlotIndex;
}

}  // namespace penny
