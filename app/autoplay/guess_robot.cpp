/*
 * Plays the guess pages from a common view: each Look turns its page into an item, an index, a
 * finished flag and a list of cards, and Play decides from that alone when to press. Play keeps
 * its progress in item_, which starts afresh with each new item, while Press picks the card and
 * records which kind was pressed. The waits count only frames in which the hand is free, no advert
 * is up and there is a view.
 */
#include "app/autoplay/guess_robot.h"

#include <glm/vec2.hpp>

#include "app/autoplay/tap_targets.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/scene_manager.h"
#include "games/letter_guess_manager.h"
#include "games/number_guess_manager.h"
#include "games/word_guess_manager.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"

namespace app {
namespace {

// The slot's own reference wins; otherwise the first collider found among its children.
engine::Collider2D* CardCollider(const penny::LetterSlot& card) {
  if (card._collider2D) return card._collider2D.get();
  return card.GetComponentInChildren<engine::Collider2D>();
}

// The cards of a card row that show a picture, right when it is `right`.
std::vector<GuessView::Card> PictureCards(const penny::WordGuessLetterSlotManager& row,
                                          const std::shared_ptr<engine::Sprite>& right) {
  std::vector<GuessView::Card> cards;
  for (const engine::Ref<penny::LetterSlot>& slot : row.letterSlots) {
    if (!slot || !slot->isActiveAndEnabled()) continue;
    const std::shared_ptr<engine::Sprite> shown = slot->GetSprite();
    if (!shown) continue;
    // Right means the very same sprite object, not an equal picture.
    cards.push_back({CardCollider(*slot), shown == right});
  }
  return cards;
}

}  // namespace

void GuessRobot::Play(engine::Runtime& runtime, Hand& hand) {
  page_ = LogicalSceneName(runtime.scenes().activeSceneName());
  if (hand.busy() || CloseAdvert(runtime, hand)) return;
  const std::optional<GuessView> view = Look(runtime);
  if (!view || !view->item) return;

  // The last condition catches a page that asks the same item at the same index again: finished
  // was seen, and now it is not. Without it the old item would stay done and the new round would
  // not count.
  if (view->item != item_.item || view->index != item_.index || (item_.done && !view->finished)) {
    item_ = Item{view->item, view->index};
    // Drawn once per item, so the choice holds until the item changes; on average one item in
    // three starts with a wrong card.
    item_.wrongFirst = random_() % kWrongFirstOneIn == 0;
  }
  if (view->finished) {
    // Counted once, and only when the robot itself had pressed the right card.
    if (item_.pressedRight && !item_.done) {
      item_.done = true;
      ++completed_;
    }
    // The page goes on by itself; "next" only if it seems stuck.
    if (++item_.waitFrames >= kAdvancePatienceFrames && TapNext(runtime, hand)) item_.waitFrames = 0;
    return;
  }
  if (++item_.lookFrames < kLookFrames) return;
  // sincePress stays at 0 until the first press. After a wrong card the 20th free frame goes on to
  // press again; after a right one the next line holds it until the 45th.
  if ((item_.pressedWrong || item_.pressedRight) && ++item_.sincePress < kAfterWrongFrames) return;
  // A right press that changed nothing (it did not land) is made again, later.
  if (item_.pressedRight && item_.sincePress < kPressPatienceFrames) return;
  Press(runtime, hand, *view);
}

void GuessRobot::Press(engine::Runtime& runtime, Hand& hand, const GuessView& view) {
  std::vector<const GuessView::Card*> wrong;
  const GuessView::Card* right = nullptr;
  for (const GuessView::Card& card : view.cards) {
    if (card.right && !right) right = &card;
    if (!card.right) wrong.push_back(&card);
  }
  const GuessView::Card* pick = right;
  // At most one wrong press per item, and none when no wrong card is on show.
  const bool wrongNow = item_.wrongFirst && !item_.pressedWrong && !wrong.empty();
  if (wrongNow) pick = wrong[random_() % wrong.size()];
  if (!pick) return;
  const std::optional<glm::vec2> at = TapPoint(runtime, pick->collider);
  // Nothing is recorded without a tap, so the press is tried again next frame.
  if (!at) return;
  hand.Tap(*at);
  // Only the first press of an item counts; a wrong card followed by the right one is still one
  // attempt.
  if (!item_.pressedWrong && !item_.pressedRight) ++attempted_;
  (wrongNow ? item_.pressedWrong : item_.pressedRight) = true;
  item_.sincePress = 0;
}

std::optional<GuessView> LetterGuessRobot::Look(engine::Runtime& runtime) const {
  const penny::LetterGuessManager* page = runtime.FindFirstObjectOfType<penny::LetterGuessManager>();
  if (!page || !page->lt || !page->wordGuessLetterSlotManager) return std::nullopt;
  GuessView view{page->lt.get(), page->letterGuessIndex, page->GameFinished, {}};
  view.cards = PictureCards(*page->wordGuessLetterSlotManager, page->lt->Sprite());
  return view;
}

std::optional<GuessView> WordGuessRobot::Look(engine::Runtime& runtime) const {
  const penny::WordGuessManager* page = runtime.FindFirstObjectOfType<penny::WordGuessManager>();
  if (!page || !page->wg || !page->wordGuessLetterSlotManager) return std::nullopt;
  GuessView view{page->wg.get(), page->wordGuessIndex, page->GameFinished, {}};
  view.cards = PictureCards(*page->wordGuessLetterSlotManager, page->wg->image);
  return view;
}

std::optional<GuessView> NumberGuessRobot::Look(engine::Runtime& runtime) const {
  const penny::NumberGuessManager* page = runtime.FindFirstObjectOfType<penny::NumberGuessManager>();
  if (!page || page->numbers.empty()) return std::nullopt;
  // The page itself stands for the item here, so it is gameIndex that tells one number from the
  // next.
  GuessView view{page, page->gameIndex, page->GameFinished, {}};
  for (const engine::Ref<penny::LetterSlot>& slot : page->letterSlots) {
    // A card shows its digit once the page has set it up.
    if (!slot || !slot->isActiveAndEnabled() || !slot->GetSprite()) continue;
    view.cards.push_back({CardCollider(*slot), slot->NumberValue == page->number});
  }
  // No cards yet means no view, which keeps the look time from running before there is something
  // to look at.
  if (view.cards.empty()) return std::nullopt;
  return view;
}

}  // namespace app
