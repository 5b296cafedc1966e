#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ads/advert.h"
#include "engine/core/component.h"
#include "engine/scene/enum_names.h"

namespace engine {
class AdvertSdk;
class Schema;
}  // namespace engine

namespace penny {

enum class AdsStatus { none = 0, requested = 1, loaded = 2, shown = 3 };

}  // namespace penny

namespace engine {

template <>
struct EnumNames<penny::AdsStatus> {
  static constexpr EnumName<penny::AdsStatus> values[] = {{penny::AdsStatus::none, "none"},
                                                          {penny::AdsStatus::requested, "requested"},
                                                          {penny::AdsStatus::loaded, "loaded"},
                                                          {penny::AdsStatus::shown, "shown"}};
};

}  // namespace engine

namespace penny {

// Full-screen adverts between pages, through the runtime's advertising SDK. It keeps at most one
// interstitial and one rewarded advert loaded, picks the format by a rotation of `cycle` + 1
// steps (the last one rewarded) and leaves at least `AdsEvery` seconds between two adverts.
// Every request is child-directed. It belongs to its scene: each scene starts it afresh.
class MeAdsManager : public engine::Component {
 public:
  bool test = false;  // the test unit ids instead of the app's own
  std::int32_t cycle = 4;
  std::int32_t ads = 0;  // position in the rotation, 0 to cycle
  float AdsEvery = 60.0f;
  std::shared_ptr<engine::Advert> interstitial;
  std::shared_ptr<engine::Advert> rewardedAd;
  AdsStatus InterstitialStatus = AdsStatus::none;
  AdsStatus RewardedStatus = AdsStatus::none;
  bool AdsInitialized = false;
  std::function<void()> _finish;
  float timeToServe = 0.0f;  // seconds since the last advert, or since the manager came

  static void Fields(engine::Schema& schema);

  // True when an advert went on screen. Never blocks; callers carry on either way.
  bool ServeAd(bool forcerewarded);
  bool ShowInterstitial();
  bool ShowRewarded();
  void RequestAds();
  void RequestInterstitial();
  void RequestRewarded();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  using Handle = std::shared_ptr<engine::Advert> MeAdsManager::*;
  using Status = AdsStatus MeAdsManager::*;

  engine::AdvertSdk& Sdk() const;
  void Request(engine::AdvertFormat format, const char* unitId, Handle handle, Status status);
  bool Show(Handle handle, Status status);

  // Counts enables, so that an initialisation answered after a later enable (or a disable)
  // requests nothing twice.
  std::uint64_t enableCount_ = 0;
};

}  // namespace penny
