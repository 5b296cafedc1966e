/*
 * Asks the first enabled manager and stops there, so one press never reaches two; ServeAds at 0
 * skips the search.
 */
#include "shell/navigation/advert_chance.h"

#include "engine/core/runtime.h"
#include "shell/ads/me_ads_manager.h"
#include "shell/game_settings.h"

namespace penny {

void GiveAdvertChance() {
  if (GameSettings::ServeAds <= 0) return;
  for (MeAdsManager* ads : engine::FindObjectsOfType<MeAdsManager>())
    if (ads->isActiveAndEnabled()) {
      ads->ServeAd(false);
      return;
    }
}

}  // namespace penny
