#pragma once

#include <memory>

#include "engine/ads/advert_sdk.h"
#include "engine/ads/house_adverts.h"

namespace engine {

class Runtime;

// The runtime's link to its advertising SDK (`runtime.Service<Adverts>()`): the house SDK
// unless another one is put in its place.
class Adverts {
 public:
  explicit Adverts(Runtime& runtime) : house_(runtime) {}

  AdvertSdk& sdk() { return sdk_ ? *sdk_ : house_; }
  HouseAdverts& house() { return house_; }
  // Not owned: it must outlive the runtime's adverts, or be replaced first. Null goes back to
  // the house SDK.
  void SetSdk(AdvertSdk* sdk) { sdk_ = sdk; }

 private:
  HouseAdverts house_;
  AdvertSdk* sdk_ = nullptr;
};

}  // namespace engine
