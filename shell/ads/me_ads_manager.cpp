#include "shell/ads/me_ads_manager.h"

#include "engine/ads/adverts.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/schema.h"
#include "shell/ads/ad_unit_ids.h"
#include "shell/game_settings.h"

namespace penny {

void MeAdsManager::Fields(engine::Schema& schema) {
  schema.Field("test", &MeAdsManager::test)
      .Field("cycle", &MeAdsManager::cycle)
      .Field("ads", &MeAdsManager::ads)
      .Field("AdsEvery", &MeAdsManager::AdsEvery)
      .Field("InterstitialStatus", &MeAdsManager::InterstitialStatus)
      .Field("RewardedStatus", &MeAdsManager::RewardedStatus)
      .Field("AdsInitialized", &MeAdsManager::AdsInitialized)
      .Field("timeToServe", &MeAdsManager::timeToServe)
      .Method("RequestAds", &MeAdsManager::RequestAds)
      .Method("RequestInterstitial", &MeAdsManager::RequestInterstitial)
      .Method("RequestRewarded", &MeAdsManager::RequestRewarded);
}

engine::AdvertSdk& MeAdsManager::Sdk() const {
  return gameObject()->runtime()->Service<engine::Adverts>().sdk();
}

void MeAdsManager::OnEnable() {
  GameSettings::ReadSettings();
  engine::AdvertSdk& sdk = Sdk();
  sdk.SetRequestConfig({.childDirected = true});
  const std::uint64_t enable = ++enableCount_;
  sdk.Initialize([self = engine::Ref<MeAdsManager>(this), enable] {
    if (!self || self->enableCount_ != enable) return;
    self->AdsInitialized = true;
    self->RequestAds();
  });
}

// The answer of an initialisation still on its way is no longer wanted.
void MeAdsManager::OnDisable() { ++enableCount_; }

void MeAdsManager::Update() { timeToServe += engine::Time::deltaTime(); }

void MeAdsManager::RequestAds() {
  ads = ads + 1 > cycle ? 0 : ads + 1;
  if (ads < cycle && InterstitialStatus != AdsStatus::loaded) RequestInterstitial();
  if (ads == cycle && RewardedStatus != AdsStatus::loaded) RequestRewarded();
}

void MeAdsManager::RequestInterstitial() {
  Request(engine::AdvertFormat::Interstitial, test ? AdUnitIds::TestInterstitial : AdUnitIds::Interstitial,
          &MeAdsManager::interstitial, &MeAdsManager::InterstitialStatus);
}

void MeAdsManager::RequestRewarded() {
  Request(engine::AdvertFormat::Rewarded, test ? AdUnitIds::TestRewarded : AdUnitIds::Rewarded,
          &MeAdsManager::rewardedAd, &MeAdsManager::RewardedStatus);
}

void MeAdsManager::Request(engine::AdvertFormat format, const char* unitId, Handle handle, Status status) {
  const engine::AdvertRequest request{.childDirected = true};
  std::shared_ptr<engine::Advert> advert = Sdk().CreateAdvert(format, unitId);
  this->*handle = advert;
  if (!advert) {
    engine::Log(std::string("MeAdsManager: the advertising SDK made no advert for ") + unitId);
    this->*status = AdsStatus::none;
    return;
  }
  // Answers only count while this manager lives and the handle is still its current one: the
  // SDK may answer on a handle it has already been given a successor for. Nothing is done
  // when an advert is closed, so no handler is registered for it.
  const engine::Ref<MeAdsManager> self(this);
  const std::weak_ptr<engine::Advert> weak = advert;
  advert->loaded.Add([self, weak, handle, status] {
    if (self && !weak.expired() && (self.get()->*handle) == weak.lock())
      self.get()->*status = AdsStatus::loaded;
  });
  advert->failedToLoad.Add([self, weak, handle, status, unitId](const std::string& reason) {
    if (!self || weak.expired() || (self.get()->*handle) != weak.lock()) return;
    self.get()->*status = AdsStatus::none;
    engine::Log(std::string("MeAdsManager: ") + unitId + " failed to load: " + reason);
  });
  this->*status = AdsStatus::requested;
  advert->Load(request);
}

bool MeAdsManager::Show(Handle handle, Status status) {
  if (this->*status != AdsStatus::loaded || timeToServe < AdsEvery || !(this->*handle)) return false;
  timeToServe = 0.0f;
  this->*status = AdsStatus::shown;
  // Kept until the rotation below may replace it.
  const std::shared_ptr<engine::Advert> advert = this->*handle;
  advert->Show();
  RequestAds();
  return true;
}

bool MeAdsManager::ShowInterstitial() {
  return Show(&MeAdsManager::interstitial, &MeAdsManager::InterstitialStatus);
}

bool MeAdsManager::ShowRewarded() { return Show(&MeAdsManager::rewardedAd, &MeAdsManager::RewardedStatus); }

bool MeAdsManager::ServeAd(bool forcerewarded) {
  // Only a positive switch lets adverts through; a stray negative value from the store is "off" too.
  if (GameSettings::ServeAds <= 0) return false;
  if (ads == cycle || forcerewarded) return ShowRewarded() || ShowInterstitial();
  return ShowInterstitial() || ShowRewarded();
}

}  // namespace penny
