#include "app/autoplay/advert_closer.h"

#include "app/autoplay/hand.h"
#include "app/autoplay/tap_targets.h"
#include "engine/ads/house_advert_card.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"

namespace app {

bool CloseAdvert(engine::Runtime& runtime, Hand& hand) {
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

}  // namespace app
