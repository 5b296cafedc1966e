#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/advert.h"

namespace engine {

// Settings that hold for every later request of the SDK.
struct AdvertRequestConfig {
  bool childDirected = false;
};

// What the app needs of an advertising SDK. The app reaches the one in use through the
// runtime's Adverts service (adverts.h); the house SDK (house_adverts.h) serves by default and
// tests put a scripted one (scripted_advert_sdk.h) in its place.
class AdvertSdk {
 public:
  virtual ~AdvertSdk() = default;

  virtual void SetRequestConfig(const AdvertRequestConfig& config) = 0;
  // `done` comes once per call, later, on the main thread; loads begun before it may fail.
  virtual void Initialize(std::function<void()> done) = 0;
  // A new handle for each request; null when this SDK cannot make one at all.
  virtual std::shared_ptr<Advert> CreateAdvert(AdvertFormat format, const std::string& unitId) = 0;
};

}  // namespace engine
