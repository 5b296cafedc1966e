/*
 * The robot fills a word's row slot by slot, working from a ComposeView that the page-specific
 * Look supplies, so Play and Drag do not depend on which page is open. Play tracks the word in
 * word_, counts it when the row fills, and later presses next. Until then it waits out the look
 * and after-drop pauses and lets Drag plan a single stroke.
 */
#include "app/autoplay/compose_robot.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "app/autoplay/tap_targets.h"
#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_manager.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "games/english_words_compose_manager.h"
#include "games/word_compose.h"
#include "records/english_word.h"

namespace app {
namespace {

// What the row's drop test accepts on `slot`.
bool Fits(const penny::DraggableLetter& tile, const penny::LetterSlot& slot) {
  // A tile with a slot index of its own is matched by that alone: one made for slot 2 does not fit
  // slot 3 even if the numbers agree, unless its SlotIndexes list 3. Only a negative SlotIndex
  // falls back to the number.
  const bool byPlace =
      tile.SlotIndex >= 0 ? tile.SlotIndex == slot.Index : tile.NumberValue == slot.NumberValue;
  return byPlace ||
         std::find(tile.SlotIndexes.begin(), tile.SlotIndexes.end(), slot.Index) != tile.SlotIndexes.end();
}

// A tile a finger could take now: shown, at rest in its place.
bool AtRest(const penny::DraggableLetter& tile) {
  return tile.isActiveAndEnabled() && tile.canDrag && !tile.dragging && !tile.IsReturning() &&
         tile.GetSprite() && tile._collider && tile.transform()->position().y < 50.0f;
}

// Searches by the slot's own Index, not its position in the list. Null when no slot is current,
// and Drag then waits.
const penny::LetterSlot* CurrentSlot(const penny::LetterSlotsManager& row) {
  for (const engine::Ref<penny::LetterSlot>& slot : row.slots)
    if (slot && slot->Index == row.current_index) return slot.get();
  return nullptr;
}

}  // namespace

bool RowFilled(const penny::LetterSlotsManager& row) {
  int active = 0;
  for (const engine::Ref<penny::LetterSlot>& slot : row.slots) {
    if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
    ++active;
    if (slot->Status() != penny::LetterBorderStatus::Correct) return false;
  }
  return active > 0;
}

void ComposeRobot::Play(engine::Runtime& runtime, Hand& hand) {
  page_ = LogicalSceneName(runtime.scenes().activeSceneName());
  if (hand.busy() || CloseAdvert(runtime, hand)) return;
  const std::optional<ComposeView> view = Look(runtime);
  if (!view || !view->word || !view->row || !view->tiles) return;

  const bool filled = RowFilled(*view->row);
  // The last condition catches the same word starting over: a row that was done and is no longer
  // full needs fresh state.
  if (view->word != word_.word || view->index != word_.index || (word_.done && !filled))
    word_ = Word{view->word, view->index};
  // A word is counted once, and only if the robot made a drag for it.
  if (filled && !word_.done) {
    word_.done = true;
    if (word_.started) ++completed_;
  }
  if (word_.done || word_.givenUp) {
    if (++word_.doneFrames < kDonePatienceFrames) return;
    // The button steps the page a couple of frames after the press; give it time before another.
    if (word_.sinceNext >= 0 && ++word_.sinceNext < kNextPatienceFrames) return;
    // The wait restarts only after a press that was really made; otherwise the next frame tries
    // again.
    if (TapNext(runtime, hand)) word_.sinceNext = 0;
    return;
  }
  if (++word_.lookFrames < kLookFrames) return;
  if (++word_.sinceDrop < kAfterDropFrames) return;
  Drag(runtime, hand, *view);
}

void ComposeRobot::Drag(engine::Runtime& runtime, Hand& hand, const ComposeView& view) {
  const penny::LetterSlot* slot = CurrentSlot(*view.row);
  // The slot takes a tile once it has popped to current, and a child looks at a wrong one's flash.
  if (!slot || !slot->CanAcceptDrop() || slot->StatusPending()) return;
  // A new current slot gets its own chance of a wrong tile and its own count of tries.
  if (slot->Index != word_.slot) {
    word_.slot = slot->Index;
    word_.wrongTried = false;
    word_.tries = 0;
  }
  std::vector<const penny::DraggableLetter*> right, wrong;
  for (const engine::Ref<penny::DraggableLetter>& tile : view.tiles->childs) {
    if (!tile || !AtRest(*tile)) continue;
    (Fits(*tile, *slot) ? right : wrong).push_back(tile.get());
  }
  // The flag is set whatever the draw gives, so a slot is offered at most one deliberately wrong
  // tile, on the first pass. That pass does not count towards tries.
  if (!word_.wrongTried) {
    word_.wrongTried = true;
    // Replacing the list with one wrong tile lets the code below drag it just like a right one.
    if (!wrong.empty() && random_() % kWrongFirstOneIn == 0) right = {wrong[random_() % wrong.size()]};
  } else if (right.empty()) {
    return;  // a tile on its way back; it is taken again once it is in place
  } else if (++word_.tries > kTriesPerSlot) {
    engine::Log("autoplay: " + std::to_string(kTriesPerSlot) + " drops left slot " +
                std::to_string(slot->Index) + " of " + page_ + " empty; going on to the next word");
    word_.givenUp = true;
    return;
  }
  if (right.empty()) return;
  const penny::DraggableLetter* tile = right.front();
  const std::optional<glm::vec2> at = TapPoint(runtime, tile->_collider.get());
  if (!at) return;
  // The tile keeps where the finger took it; it is let go with its middle on the slot.
  const glm::vec2 from(tile->transform()->position());
  // Shifts the target by the grip: a tile at (2, 0) taken at (2.5, 0.25) for a slot at (4, 3) is
  // released at (4.5, 3.25), which puts its middle on the slot.
  const glm::vec2 to = glm::vec2(slot->transform()->position()) + (*at - from);
  std::vector<glm::vec2> stroke;
  // Both ends are included, so the stroke has kDragFrames + 1 points, the first being where the
  // finger takes hold.
  for (int i = 0; i <= kDragFrames; ++i)
    stroke.push_back(*at + (to - *at) * (static_cast<float>(i) / static_cast<float>(kDragFrames)));
  hand.Stroke(stroke);
  if (!word_.started) {
    word_.started = true;
    ++attempted_;
  }
  // Starts the pause in Play that lets the drop settle before the row is judged again.
  word_.sinceDrop = 0;
}

// Nothing is returned while the page or its word is absent. The row and tiles may still be null in
// the view, which Play checks.
std::optional<ComposeView> WordComposeRobot::Look(engine::Runtime& runtime) const {
  const penny::WordComposeManager* page = runtime.FindFirstObjectOfType<penny::WordComposeManager>();
  if (!page || !page->CurrentWord()) return std::nullopt;
  return ComposeView{page->CurrentWord(), page->gameIndex, page->letterSlotsManager.get(),
                     page->draggableLettersManager.get()};
}

std::optional<ComposeView> WordListComposeRobot::Look(engine::Runtime& runtime) const {
  const penny::EnglishWordsComposeManager* page =
      runtime.FindFirstObjectOfType<penny::EnglishWordsComposeManager>();
  if (!page || !page->composeWord) return std::nullopt;
  return ComposeView{page->composeWord.get(), page->gameIndex, page->letterSlotsManager.get(),
                     page->draggableLettersManager.get()};
}

}  // namespace app
