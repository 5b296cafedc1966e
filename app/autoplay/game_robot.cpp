/*
 * Shared moves of the game robots: clearing a house advert out of the way and pressing "next".
 * Both only plan a tap on the hand, so the effect shows in a later frame.
 */
#include "app/autoplay/game_robot.h"

#include <optional>

#include <glm/vec2.hpp>

#include "app/autoplay/tap_targets.h"
#include "engine/ads/house_advert_card.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/platform.h"
#include "shell/navigation/page_buttons.h"

namespace app {

// True tells the caller to leave the page alone this frame, whether or not a tap was planned.
// Cards already gone are passed over, or they would hold the robot up.
bool GameRobot::CloseAdvert(engine::Runtime& runtime, Hand& hand) {
  for (engine::HouseAdvertCard* card : runtime.FindObjectsOfType<engine::HouseAdvertCard>()) {
    if (card->gone()) continue;
    // Before it is ready the card ignores every press; a child waits for the button to light up.
    if (!card->ready() || !card->closeButton()) return true;
    if (const auto at = TapPoint(runtime, card->closeButton()->GetComponent<engine::Collider2D>()))
      hand.Tap(*at);
    return true;
  }
  return false;
}

bool GameRobot::TapNext(engine::Runtime& runtime, Hand& hand) {
  penny::GoNextButton* next = runtime.FindFirstObjectOfType<penny::GoNextButton>();
  if (!next) {
    if (!reportedNoNext_) engine::Log("autoplay: " + page_ + " has no next button");
    reportedNoNext_ = true;
    return false;
  }
  // The button's own collider reference comes first; the component on the same object serves when
  // it is unset.
  engine::Collider2D* collider =
      next->collider2 ? next->collider2.get() : next->GetComponent<engine::Collider2D>();
  const std::optional<glm::vec2> at = TapPoint(runtime, collider);
  // The button exists but cannot be tapped now; this is not logged, and the caller may ask again.
  if (!at) return false;
  hand.Tap(*at);
  return true;
}

}  // namespace app
