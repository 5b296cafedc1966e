/*
 * Serves the app's own cards through the AdvertSdk interface, with answers that come by countdown.
 * Initialize and BeginLoad only queue an entry; Tick, run after each update, counts the entries
 * down and passes due loads to AnswerLoad, which takes a card from NextCard or reports a failure.
 * Showing goes through ShowCard, whose card reports back to its advert through onGone. A load
 * succeeds only if an initialisation has completed by the time it is answered.
 */
#include "engine/ads/house_adverts.h"

#include <algorithm>

#include "engine/ads/house_advert_card.h"
#include "engine/assets/sprite_assets.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"

namespace engine {
namespace {

// Frame times summed in floats: half a second of 1/30 s frames must count as half a second.
constexpr float kTimeSlack = 1e-5f;

}  // namespace

// A handle can outlive the SDK, which it holds by plain reference. sdkAlive_ watches a flag the
// SDK owns and must be checked before sdk_ is used.
class HouseAdverts::HouseAdvert : public Advert {
 public:
  HouseAdvert(HouseAdverts& sdk, std::weak_ptr<bool> sdkAlive, AdvertFormat format, std::string unitId)
      : Advert(format, std::move(unitId)), sdk_(sdk), sdkAlive_(std::move(sdkAlive)) {}

  // Filled by AnswerLoad on success and read by ShowCard.
  HouseCard card;

  void Answer(bool ok, const std::string& reason) { FinishLoad(ok, reason); }
  void Closed() { FinishShow(); }

 protected:
  void BeginLoad(const AdvertRequest& request) override {
    // lock() gives null, where shared_from_this() would throw, if no shared_ptr owns this object.
    const auto self = std::static_pointer_cast<HouseAdvert>(weak_from_this().lock());
    if (sdkAlive_.expired() || !self) {
      FinishLoad(false, "the house SDK is gone");
      return;
    }
    sdk_.BeginLoad(self, request.childDirected);
  }
  bool BeginShow() override {
    const auto self = std::static_pointer_cast<HouseAdvert>(weak_from_this().lock());
    return !sdkAlive_.expired() && self && sdk_.ShowCard(self);
  }

 private:
  HouseAdverts& sdk_;
  std::weak_ptr<bool> sdkAlive_;
};

HouseAdverts::HouseAdverts(Runtime& runtime) : runtime_(runtime) {
  // The runtime drops its steps before its services, so `this` outlives the step.
  runtime_.AddAfterUpdateStep([this] { Tick(runtime_.clock().unscaledDeltaTime); });
}

HouseAdverts::~HouseAdverts() = default;

void HouseAdverts::Initialize(std::function<void()> done) {
  pendingInit_.push_back({std::move(done), initializeLatency});
}

std::shared_ptr<Advert> HouseAdverts::CreateAdvert(AdvertFormat format, const std::string& unitId) {
  return std::make_shared<HouseAdvert>(*this, alive_, format, unitId);
}

HouseAdvertCard* HouseAdverts::showing() const {
  HouseAdvertCard* card = showing_.get();
  // A card closed in this frame may still exist, so the reference alone does not tell.
  return card && !card->gone() ? card : nullptr;
}

const std::vector<HouseCard>& HouseAdverts::cards() {
  if (!cardsRead_) {
    // Set whatever the outcome: a missing or malformed file is read and logged once, not at every
    // load.
    cardsRead_ = true;
    cards_ = LoadHouseCards(runtime_, cardsFile);
  }
  return cards_;
}

void HouseAdverts::BeginLoad(const std::shared_ptr<HouseAdvert>& advert, bool requestChildDirected) {
  loads_.push_back({advert->format(), advert->unitId(), requestChildDirected, config_.childDirected});
  pendingLoads_.push_back({advert, loadLatency});
}

void HouseAdverts::Tick(float deltaTime) {
  // Answers may start new steps (a completed initialisation requests adverts); those wait
  // for a later frame.
  std::vector<PendingInit> dueInit;
  for (PendingInit& p : pendingInit_) p.left -= deltaTime;
  // Waiting entries stay in front and due ones go to the back, both in the order they were asked.
  // Due ones move to a local list before any callback runs, since a callback may add to the
  // pending vectors and invalidate their iterators.
  auto initEnd = std::stable_partition(pendingInit_.begin(), pendingInit_.end(),
                                       [](const PendingInit& p) { return p.left > kTimeSlack; });
  std::move(initEnd, pendingInit_.end(), std::back_inserter(dueInit));
  pendingInit_.erase(initEnd, pendingInit_.end());

  std::vector<PendingLoad> dueLoads;
  for (PendingLoad& p : pendingLoads_) p.left -= deltaTime;
  auto loadEnd = std::stable_partition(pendingLoads_.begin(), pendingLoads_.end(),
                                       [](const PendingLoad& p) { return p.left > kTimeSlack; });
  std::move(loadEnd, pendingLoads_.end(), std::back_inserter(dueLoads));
  pendingLoads_.erase(loadEnd, pendingLoads_.end());

  // Initialisations are answered before loads, so a load due in the same frame already finds the
  // SDK initialised.
  for (PendingInit& p : dueInit) {
    initialized_ = true;
    if (p.done) p.done();
  }
  // A dropped advert fails to lock and its load ends silently. The locked pointer keeps the advert
  // alive while its handlers run, even if one drops the app's last reference.
  for (PendingLoad& p : dueLoads)
    if (const std::shared_ptr<HouseAdvert> advert = p.advert.lock()) AnswerLoad(*advert);
}

void HouseAdverts::AnswerLoad(HouseAdvert& advert) {
  if (!initialized_) {
    advert.Answer(false, "the house SDK is not initialised");
    return;
  }
  // The draw is made even when the chance is 0, so each load that gets this far moves the random
  // sequence on by one.
  if (std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < failureChance) {
    advert.Answer(false, "no fill (simulated failure)");
    return;
  }
  // NextCard also reads the deck on first use, so cards_ is filled before it is indexed below.
  const int index = NextCard();
  if (index < 0) {
    advert.Answer(false, "no cards to show");
    return;
  }
  // Set before the answer, because a `loaded` handler may show the advert at once.
  advert.card = cards_[static_cast<std::size_t>(index)];
  advert.Answer(true, "");
}

int HouseAdverts::NextCard() {
  const std::size_t count = cards().size();
  std::string current = runtime_.scenes().activeSceneName();
  // Follow opens "Drawing" as "Drawing_a"; without the suffix the scene name can be compared with
  // a card's page.
  if (current.ends_with("_a")) current.resize(current.size() - 2);
  int fallback = -1;  // the child's own page, when nothing else is left
  for (std::size_t k = 0; k < count; ++k) {
    // The search starts after the last card given and wraps round. With three cards, nextCard_ at
    // 2 and card 2 leading to the current page, it tries 2, keeps it as fallback, then takes 0 and
    // sets nextCard_ to 1. An empty deck skips the loop, so there is no division by zero.
    const std::size_t i = (nextCard_ + k) % count;
    const std::shared_ptr<Sprite> art = runtime_.Service<SpriteAssets>().Get(cards_[i].picture);
    if (!art || !art->texture) continue;  // SpriteAssets has said why
    if (cards_[i].page == current) {
      if (fallback < 0) fallback = static_cast<int>(i);
      continue;
    }
    nextCard_ = i + 1;
    return static_cast<int>(i);
  }
  if (fallback >= 0) nextCard_ = static_cast<std::size_t>(fallback) + 1;
  return fallback;
}

bool HouseAdverts::ShowCard(const std::shared_ptr<HouseAdvert>& advert) {
  if (showing_ && !showing_->gone()) {
    Log("house adverts: " + advert->unitId() + " not shown, another card is on screen");
    return false;
  }
  GameObject* root = runtime_.CreateGameObject("House Advert");
  root->SetKeepAcrossLoads(true);
  auto* card = root->AddComponent<HouseAdvertCard>();
  SpriteAssets& sprites = runtime_.Service<SpriteAssets>();
  card->picture = sprites.Get(advert->card.picture);
  card->closePicture = sprites.Get(closePicture);
  card->backdropPicture = sprites.Get(backdropPicture);
  card->page = advert->card.page;
  card->closeDelay = closeDelay;
  // The weak pointer keeps the card from holding on to an advert the app has dropped; closing such
  // a card raises no event.
  card->onGone = [weak = std::weak_ptr<HouseAdvert>(advert)] {
    if (const std::shared_ptr<HouseAdvert> shown = weak.lock()) shown->Closed();
  };
  // Build reads the pictures and the delay, so it comes after they are set.
  card->Build();
  showing_ = card;
  return true;
}

}  // namespace engine
