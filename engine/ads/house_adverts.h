#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/ads/advert_sdk.h"
#include "engine/ads/house_cards.h"
#include "engine/core/object.h"

namespace engine {

class HouseAdvertCard;
class Runtime;

// The app's own advertising SDK: no network. Its adverts are the cards of content/ads/cards.json,
// each inviting the child to another page of the app (house_advert_card.h shows one). Answers
// come after a simulated latency, counted in real frame time at the runtime's after-update
// step; a share of the loads can be made to fail. Every load is recorded with the
// child-directed flags it carried.
class HouseAdverts : public AdvertSdk {
 public:
  // Simulation settings, read when each step begins.
  float initializeLatency = 0.5f;
  float loadLatency = 1.0f;
  float failureChance = 0.0f;  // of each load, 0 (never) to 1 (always)
  float closeDelay = 3.0f;     // seconds before a card can be closed or followed
  std::string cardsFile = "ads/cards.json";
  std::string closePicture = "ads/close.svg";
  std::string backdropPicture = "ads/backdrop.svg";

  struct LoadRecord {
    AdvertFormat format;
    std::string unitId;
    bool requestChildDirected;  // the load's own request
    bool configChildDirected;   // the SDK's request configuration at that moment
  };

  explicit HouseAdverts(Runtime& runtime);
  ~HouseAdverts() override;
  HouseAdverts(const HouseAdverts&) = delete;
  HouseAdverts& operator=(const HouseAdverts&) = delete;

  void SetRequestConfig(const AdvertRequestConfig& config) override { config_ = config; }
  void Initialize(std::function<void()> done) override;
  std::shared_ptr<Advert> CreateAdvert(AdvertFormat format, const std::string& unitId) override;

  // For the failure draws, so that a run can be repeated.
  void Seed(std::uint32_t seed) { random_.seed(seed); }

  const AdvertRequestConfig& requestConfig() const { return config_; }
  bool initialized() const { return initialized_; }
  const std::vector<LoadRecord>& loads() const { return loads_; }
  // The deck, read from `cardsFile` on first use.
  const std::vector<HouseCard>& cards();
  // The card on screen, or null.
  HouseAdvertCard* showing() const;

 private:
  class HouseAdvert;
  struct PendingLoad {
    std::weak_ptr<HouseAdvert> advert;
    float left;
  };
  struct PendingInit {
    std::function<void()> done;
    float left;
  };

  void Tick(float deltaTime);
  void BeginLoad(const std::shared_ptr<HouseAdvert>& advert, bool requestChildDirected);
  void AnswerLoad(HouseAdvert& advert);
  bool ShowCard(const std::shared_ptr<HouseAdvert>& advert);
  // The index of the next card to show, skipping the page the child is on; -1 with no usable card.
  int NextCard();

  Runtime& runtime_;
  AdvertRequestConfig config_;
  bool initialized_ = false;
  bool cardsRead_ = false;
  std::vector<HouseCard> cards_;
  std::size_t nextCard_ = 0;
  std::vector<PendingInit> pendingInit_;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<LoadRecord> loads_;
  Ref<HouseAdvertCard> showing_;
  std::minstd_rand random_{1};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
