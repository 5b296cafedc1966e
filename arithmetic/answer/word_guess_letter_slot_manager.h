#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/notice.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {
class Schema;
}

namespace penny {

class LetterSlot;

// OnPressLetterSlot(slot): the card that was pressed.
using OnPressLetterSlot = engine::Notice<LetterSlot*>;

// A row of cards for the guess pages: lays pictures on its slots and reports presses.
class WordGuessLetterSlotManager : public engine::Component {
 public:
  float SpriteScale = 1.0f;
  std::shared_ptr<engine::Material> SpriteMaterial;
  glm::vec4 SpriteColor{1.0f};
  std::vector<engine::Ref<LetterSlot>> letterSlots;
  ::penny::OnPressLetterSlot OnPressLetterSlot;

  static void Fields(engine::Schema& schema);

  void Start() override;

  // Every card empty and disabled.
  void Initialize();
  // Card i shows sprites[i] and becomes current; cards beyond the list keep no new picture.
  void Initialize(const std::vector<std::shared_ptr<engine::Sprite>>& sprites);
  // Called by a pressed card below this row.
  void OnPress(LetterSlot* letterSlot);

 private:
  void Gather();
};

}  // namespace penny
