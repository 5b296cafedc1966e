/*
 * Manages a row of slots used as cards to press. Initialize resets them and, when given sprites,
 * deals these out and wakes all the slots together rather than one by one. A press travels from
 * LetterSlot::Update through OnPress to the handlers of OnPressLetterSlot, which decide what it
 * means.
 */
#include "arithmetic/answer/word_guess_letter_slot_manager.h"

#include <algorithm>

#include "arithmetic/answer/letter_slot.h"
#include "engine/assets/sprite_codec.h"
#include "engine/render/material_codec.h"
#include "engine/scene/schema.h"

namespace penny {

void WordGuessLetterSlotManager::Fields(engine::Schema& schema) {
  schema.Field("SpriteScale", &WordGuessLetterSlotManager::SpriteScale)
      .Field("SpriteMaterial", &WordGuessLetterSlotManager::SpriteMaterial)
      .Field("SpriteColor", &WordGuessLetterSlotManager::SpriteColor)
      .Field("letterSlots", &WordGuessLetterSlotManager::letterSlots);
}

void WordGuessLetterSlotManager::Gather() {
  letterSlots.clear();
  for (LetterSlot* slot : GetComponentsInChildren<LetterSlot>()) letterSlots.emplace_back(slot);
  std::stable_sort(
      letterSlots.begin(), letterSlots.end(),
      [](const engine::Ref<LetterSlot>& a, const engine::Ref<LetterSlot>& b) { return a->Index < b->Index; });
}

void WordGuessLetterSlotManager::Start() { Gather(); }

// Leaves the slots empty and Disabled; only the version with sprites wakes them.
void WordGuessLetterSlotManager::Initialize() {
  Gather();
  for (auto& slot : letterSlots)
    if (slot) slot->Initialise();
}

void WordGuessLetterSlotManager::Initialize(const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
  Gather();
  // Sprites go by place in the sorted list: slots with Index 1, 2 and 5 get sprites 0, 1 and 2.
  // Slots beyond the last sprite stay empty but still become Idle.
  for (std::size_t i = 0; i < letterSlots.size(); ++i) {
    LetterSlot* slot = letterSlots[i].get();
    if (!slot) continue;
    // Must precede GenerateSprite, as it clears what the slot shows.
    slot->Initialise();
    if (i < sprites.size()) slot->GenerateSprite(sprites[i], SpriteMaterial, SpriteScale, SpriteColor);
    slot->PopToIdle();
  }
}

void WordGuessLetterSlotManager::OnPress(LetterSlot* letterSlot) {
  if (OnPressLetterSlot.handlerCount() > 0) OnPressLetterSlot.Raise(letterSlot);
}

}  // namespace penny
