/*
 * Each frame Play works out the one thing the robot may do next and hands it to the Hand as a tap
 * or a stroke; while the hand is still busy with that, nothing new is planned. Adverts come first,
 * then a finished or abandoned exercise, then waiting for movement on the page, then borrowing,
 * and only then the answer tile. The state of the current exercise lives in exercise_, which is
 * replaced when the page's count of exercises shown changes. Answer ties the rest together: TileOf
 * picks a tile, ScrollTowards brings it into reach and DragPath lays out the frames of the drag.
 */
#include "app/autoplay/arithmetic_robot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "app/autoplay/tap_targets.h"
#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_manager.h"
#include "arithmetic/answer/draggable_letters_slider.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/levels/number_game_type.h"
#include "arithmetic/numbers/fixed_number_subtract_borrow.h"
#include "arithmetic/page/letter_game_manager.h"
#include "engine/ads/house_advert_card.h"
#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "shell/navigation/page_buttons.h"

namespace app {
namespace {

// Three steps of 0.3 raise the finger 0.9 world units before it turns towards the slot.
constexpr int kLiftSteps = 3;
constexpr float kLiftStep = 0.3f;

// Serves both kinds of borrow aid, which share the same fields. At most one aid is tapped per
// call, so the page can react before the next is considered. An aid with no point to tap is passed
// over and the next one tried.
template <class Aid>
bool TapGlowing(engine::Runtime& runtime, Hand& hand, const std::vector<engine::Ref<Aid>>& aids) {
  for (const engine::Ref<Aid>& aid : aids) {
    if (!aid || !aid->isActiveAndEnabled() || !aid->allowBorrow || aid->borrowed) continue;
    if (const auto at = TapPoint(runtime, aid->_collider.get())) {
      hand.Tap(*at);
      return true;
    }
  }
  return false;
}

// Seen on screen: inside the camera's view, where a finger can reach.
bool OnScreen(engine::Runtime& runtime, glm::vec2 world) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const glm::vec3 at = camera->WorldToScreenPoint(glm::vec3(world, 0.0f));
  const glm::vec2 screen = glm::vec2(runtime.platform().ScreenSize());
  // The upper edges are exclusive: on a screen 800 wide, x = 799.5 is inside and x = 800 is not.
  return at.x >= 0.0f && at.y >= 0.0f && at.x < screen.x && at.y < screen.y;
}

}  // namespace

// Builds one name per game type by casting 0 up to the count, so the enum's values must stay
// contiguous from zero.
std::vector<std::string> ArithmeticRobot::Scenes() {
  std::vector<std::string> scenes;
  for (int i = 0; i < penny::kNumberGameTypeCount; ++i)
    scenes.push_back("Math_" + std::string(penny::NumberGameTypeName(static_cast<penny::NumberGameType>(i))));
  return scenes;
}

// One point is one frame. From (0, 0) to (0, 4) the lift ends at y = 0.9, the remaining 3.1 units
// take ceil(3.1 / 0.7) = 5 steps, and with the start and the two held points the path has 11
// entries. Answer relies on that size to time the landing.
std::vector<glm::vec2> ArithmeticRobot::DragPath(glm::vec2 from, glm::vec2 to) {
  std::vector<glm::vec2> path{from};
  glm::vec2 at = from;
  for (int i = 0; i < kLiftSteps; ++i) {
    at.y += kLiftStep;
    path.push_back(at);
  }
  const float distance = glm::distance(at, to);
  // At least one step, so that a target right at the end of the lift is still reached and nothing
  // divides by zero.
  const int steps = std::max(1, static_cast<int>(std::ceil(distance / kDragStep)));
  const glm::vec2 start = at;
  for (int i = 1; i <= steps; ++i) path.push_back(start + (to - start) * (static_cast<float>(i) / steps));
  path.push_back(to);
  path.push_back(to);
  return path;
}

void ArithmeticRobot::Play(engine::Runtime& runtime, Hand& hand) {
  // Counted even while the hand is busy, because Answer measures the slot's pop in these frames.
  ++frame_;
  page_ = LogicalSceneName(runtime.scenes().activeSceneName());
  if (hand.busy() || CloseAdvert(runtime, hand)) return;
  // The page and its borrow aids stay for the scene; looked up again only when gone.
  if (!page_ref_) {
    page_ref_ = runtime.FindFirstObjectOfType<penny::LetterGameManager>();
    neighbours_.clear();
    diagonals_.clear();
    for (auto* aid : runtime.FindObjectsOfType<penny::FixedNumberSubtractBorrowNeighbour>(true))
      neighbours_.emplace_back(aid);
    for (auto* aid : runtime.FindObjectsOfType<penny::FixedNumberSubtractBorrowDiagonal>(true))
      diagonals_.emplace_back(aid);
  }
  const penny::LetterGameManager* page = page_ref_.get();
  if (!page || !page->ready || !page->letterSlotsManager) return;

  // A new count means a new exercise: every flag and counter starts over, and the wrong-tile
  // choice is drawn once here, so it holds for the whole exercise.
  if (page->exercisesShown != exercise_.shown) {
    exercise_ = Exercise{page->exercisesShown};
    exercise_.wrongPlanned = std::uniform_int_distribution<int>(0, kWrongFirstInEvery - 1)(random_) == 0;
  }
  // The done flag makes a full row count once, although it stays full through the celebration. A
  // row that filled without a drag from the robot is not counted as completed.
  if (RowComplete(*page) && !exercise_.done) {
    exercise_.done = true;
    if (exercise_.started) ++completed_;
  }
  // An abandoned exercise leaves by the same way as a finished one, after the same pause, but
  // without adding to completed_.
  if (exercise_.done || exercise_.givenUp) {
    if (++exercise_.lookFrames >= kLookFrames) GoNext(runtime, hand);
    return;
  }
  // Must come before PageBusy and TileOf, which both read tiles_. The pointers are plain ones, so
  // they are fetched afresh before each use rather than relied on from an earlier frame.
  tiles_ = runtime.FindObjectsOfType<penny::DraggableLetter>();
  if (PageBusy(*page)) return;
  if (Borrow(runtime, hand)) return;
  Answer(runtime, hand, *page);
}

// True tells Play to do nothing else this frame, even when no tap was made because the card is not
// ready or its button has no point to tap.
bool ArithmeticRobot::CloseAdvert(engine::Runtime& runtime, Hand& hand) {
  for (engine::HouseAdvertCard* card : runtime.FindObjectsOfType<engine::HouseAdvertCard>()) {
    if (card->gone()) continue;
    if (!card->ready() || !card->closeButton()) return true;
    if (const auto at = TapPoint(runtime, card->closeButton()->GetComponent<engine::Collider2D>()))
      hand.Tap(*at);
    return true;
  }
  return false;
}

// Inactive slots are ignored, so a short answer in a longer row can be complete. A row with no
// active slot is not complete, which keeps a page still being set up from counting as solved.
bool ArithmeticRobot::RowComplete(const penny::LetterGameManager& page) {
  int active = 0;
  for (const auto& slot : page.letterSlotsManager->slots) {
    if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
    ++active;
    if (slot->Status() != penny::LetterBorderStatus::Correct) return false;
  }
  return active > 0;
}

bool ArithmeticRobot::PageBusy(const penny::LetterGameManager& page) const {
  if (const penny::DraggableLettersSlider* tray = page.slider.get())
    if (tray->IsBuilding() || tray->IsSliding() || tray->dragging) return true;
  for (const penny::DraggableLetter* tile : tiles_)
    if (tile->isCopy || tile->dragging || tile->IsReturning()) return true;
  // Slots behind the current one may still pop; the current one is waited for in Answer.
  return false;
}

bool ArithmeticRobot::Borrow(engine::Runtime& runtime, Hand& hand) {
  // Diagonal aids are looked at only when no neighbour aid was tapped, so one call gives at most
  // one tap.
  return TapGlowing(runtime, hand, neighbours_) || TapGlowing(runtime, hand, diagonals_);
}

penny::DraggableLetter* ArithmeticRobot::TileOf(int value, bool wrong) const {
  penny::DraggableLetter* best = nullptr;
  float bestDistance = 0.0f;
  for (penny::DraggableLetter* tile : tiles_) {
    // The comparison skips tiles whose match equals `wrong`: with value 7 and wrong false
    // everything but a 7 is skipped, with wrong true every 7 is.
    if (tile->isCopy || !tile->canDrag || (tile->NumberValue == value) == wrong) continue;
    // A wrong one: the nearest the right one would be, so that it is on screen.
    const float d = std::abs(tile->transform()->position().x);
    if (!best || d < bestDistance) {
      best = tile;
      bestDistance = d;
    }
    if (!wrong) return tile;
  }
  return best;
}

bool ArithmeticRobot::ScrollTowards(engine::Runtime& runtime, Hand& hand, penny::DraggableLetter* tile) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera || !tile || !tile->slider) return false;
  const float middle = camera->transform()->position().x;
  const float tileX = tile->transform()->position().x;
  const float trayY = tile->transform()->position().y;
  // A sideways swipe along the tray, from the side the tile is on towards the other: the tray
  // follows the finger, and a finger held still before it lifts leaves no fling behind.
  const float reach = std::min(kSwipeReach, camera->orthographicSize * camera->aspect() - 2.5f);
  const float direction = tileX > middle ? -1.0f : 1.0f;
  // No longer than the tile is from the middle, so it does not overshoot. With a reach of 5.5, a
  // tile 8 units to the right gives a leftward swipe of 8 units from middle + 5.5, in ceil(8 /
  // 1.25) = 7 steps.
  const float length = std::min(2.0f * reach, std::abs(tileX - middle));
  const glm::vec2 from(middle - direction * reach, trayY);
  // The swipe must begin on the tray or on a tile; otherwise it would not move the tray, and the
  // caller is told so.
  engine::Collider2D* under = runtime.physics().OverlapPoint(from);
  if (!under || (!under->GetComponent<penny::DraggableLetter>() &&
                 !under->GetComponent<penny::DraggableLettersSlider>()))
    return false;
  std::vector<glm::vec2> swipe{from};
  const int steps = std::max(1, static_cast<int>(std::ceil(length / kSwipeStep)));
  for (int i = 1; i <= steps; ++i) swipe.push_back(from + glm::vec2(direction * length * i / steps, 0.0f));
  swipe.push_back(swipe.back());
  swipe.push_back(swipe.back());
  hand.Stroke(swipe);
  return true;
}

void ArithmeticRobot::Answer(engine::Runtime& runtime, Hand& hand, const penny::LetterGameManager& page) {
  const auto& slots = page.letterSlotsManager->slots;
  const int index = page.letterSlotsManager->current_index;
  if (index < 0 || index >= static_cast<int>(slots.size()) || !slots[index]) return;
  penny::LetterSlot* slot = slots[index];
  // The slot pops as it becomes current and sends back, without a word, what lands during the pop.
  // A drag takes frames too: it may set off before the pop is over, so long as it lands after.
  if (slot != poppingSlot_ || index != poppingIndex_ || exercise_.shown != poppingShown_) {
    poppingSlot_ = slot;
    poppingIndex_ = index;
    poppingShown_ = exercise_.shown;
    poppingSince_ = frame_;
  }
  // A pop of 0.5 s gives 15 + 2 = 17 frames. An 11-point drag then waits until at most 10 frames
  // of it are left, so that it lands after the pop.
  const int popFrames = static_cast<int>(std::ceil(slot->popToAnimationDurtion * kFramesPerSecond)) + 2;
  const int popLeft = slot->StatusPending() ? poppingSince_ + popFrames - frame_ : 0;
  // A wrong tile's flash is looked at before the right one comes, as a child would.
  if (slot->StatusPending() && slot->Status() != penny::LetterBorderStatus::Disabled) return;

  const bool wrong = exercise_.wrongPlanned && !exercise_.wrongOffered;
  penny::DraggableLetter* tile = TileOf(slot->NumberValue, wrong);
  if (!tile && wrong) {
    exercise_.wrongOffered = true;  // nothing wrong to offer: go on with the right one
    return;
  }
  if (!tile) {
    engine::Log("autoplay: " + page_ + " has no tile of " + std::to_string(slot->NumberValue) + " for slot " +
                std::to_string(index) + "; going on to the next exercise");
    exercise_.givenUp = true;
    return;
  }
  const std::optional<glm::vec2> from =
      TapPoint(runtime, tile->_collider ? tile->_collider.get() : tile->GetComponent<engine::Collider2D>());
  if (!from) {
    // A wrong tile that cannot be brought into reach is dropped from the plan; a right one is
    // tried again on a later frame.
    if (!ScrollTowards(runtime, hand, tile) && wrong) exercise_.wrongOffered = true;
    return;
  }
  const glm::vec2 to(slot->transform()->position());
  if (!OnScreen(runtime, to)) return;
  const std::vector<glm::vec2> path = DragPath(*from, to);
  if (popLeft > 0 && static_cast<int>(path.size()) <= popLeft) return;
  if (!slot->StatusPending() && !slot->CanAcceptDrop()) return;

  if (!wrong) {
    // Only right tiles count. The first drag to a slot sets tries to 0 and the next three raise it
    // to 3; the fifth attempt reaches 4 and gives up instead of dragging.
    if (index == exercise_.triedSlot) {
      if (++exercise_.tries >= kTriesPerSlot) {
        engine::Log("autoplay: slot " + std::to_string(index) + " of " + page_ + " refused the tile of " +
                    std::to_string(slot->NumberValue) + " " + std::to_string(kTriesPerSlot) +
                    " times; going on to the next exercise");
        exercise_.givenUp = true;
        return;
      }
    } else {
      exercise_.triedSlot = index;
      exercise_.tries = 0;
    }
  }
  // Set only once a stroke is certain, so an exercise abandoned before its first drag is not
  // counted as attempted.
  if (!exercise_.started) {
    exercise_.started = true;
    ++attempted_;
  }
  if (wrong) exercise_.wrongOffered = true;
  hand.Stroke(path);
}

void ArithmeticRobot::GoNext(engine::Runtime& runtime, Hand& hand) {
  // A negative sinceNext means no tap yet, so the first goes out at once. Later calls wait for 90
  // counts before tapping again, in case the page did not react.
  if (exercise_.sinceNext >= 0 && ++exercise_.sinceNext < kNextPatienceFrames) return;
  penny::GoNextButton* next = runtime.FindFirstObjectOfType<penny::GoNextButton>();
  if (!next) {
    if (!reportedNoNext_) engine::Log("autoplay: " + page_ + " has no next button; the robot stays");
    reportedNoNext_ = true;
    return;
  }
  engine::Collider2D* collider =
      next->collider2 ? next->collider2.get() : next->GetComponent<engine::Collider2D>();
  const std::optional<glm::vec2> at = TapPoint(runtime, collider);
  if (!at) return;
  hand.Tap(*at);
  exercise_.sinceNext = 0;
}

}  // namespace app
