#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/notice.h"
#include "engine/core/object.h"

namespace engine {
class Schema;
}

namespace penny {

class Digits;
class DraggableLetter;
class DraggableLettersManager;
class LetterSlot;
class PenAnimator;

// OnGameComplete(x): the row always passes 0.
using IntHandler = engine::Notice<int>;
// OnActivateNextSlot(from, to, draggableLetter): the slot just filled, from + 1, the accepted tile.
using OnActivateNextSlotHandler = engine::Notice<int, int, DraggableLetter*>;

// A row of answer slots: one is current at a time; a dropped tile is tested against it, an
// accepted one is reported and the next slot becomes current, and the end of the row is reported.
class LetterSlotsManager : public engine::Component {
 public:
  engine::Ref<DraggableLettersManager> draggableLettersManager;
  bool ShowExlamationPoint = false;
  int current_index = 0;
  std::vector<engine::Ref<LetterSlot>> slots;
  engine::Ref<Digits> digits;
  engine::Ref<PenAnimator> pen_anim;
  IntHandler OnGameComplete;
  OnActivateNextSlotHandler OnActivateNextSlot;

  static void Fields(engine::Schema& schema);

  void Start() override;

  // The start of every exercise or word: every slot empty and disabled, slot 0 current. With
  // `active` the inactive slots are gathered too (still never waited for).
  void Initialise(bool active);
  void ActivateIndex();
  // The slot nearest to `position`, the earlier on a tie; null (distance infinite) for an empty row.
  LetterSlot* GetNearist(const glm::vec3& position, float& distance) const;
  // A released tile near `slot`: accepted, refused with an error pop, or sent back quietly.
  void OnDrop(LetterSlot* slot, DraggableLetter* draggableLetter, bool destroy);
  void ActivateNextSlot(DraggableLetter* draggableLetter);

 private:
  void Gather(bool includeInactive);
  void PlayFace(int type);
};

}  // namespace penny
