/*
 * Keeps the life cycle of one advert: idle, loading, loaded, showing, closed, with failed as a
 * branch from which loading may be tried again. Load and Show check the state and hand over to
 * BeginLoad and BeginShow; FinishLoad and FinishShow take the outcome and raise the events.
 */
#include "engine/ads/advert.h"

#include "engine/platform/platform.h"

namespace engine {

const char* ToString(AdvertFormat format) {
  return format == AdvertFormat::Interstitial ? "Interstitial" : "Rewarded";
}

const char* ToString(Advert::State state) {
  switch (state) {
    case Advert::State::Idle:
      return "idle";
    case Advert::State::Loading:
      return "loading";
    case Advert::State::Loaded:
      return "loaded";
    case Advert::State::Failed:
      return "failed";
    case Advert::State::Showing:
      return "showing";
    case Advert::State::Closed:
      return "closed";
  }
  return "?";
}

void Advert::Load(const AdvertRequest& request) {
  if (state_ != State::Idle && state_ != State::Failed) {
    Log("advert " + unitId_ + ": not loaded again, it is " + ToString(state_));
    return;
  }
  // Set before BeginLoad, because FinishLoad ignores a result that arrives in any other state,
  // even one delivered from inside that call.
  state_ = State::Loading;
  BeginLoad(request);
}

bool Advert::Show() {
  if (state_ != State::Loaded) {
    Log("advert " + unitId_ + ": not shown, it is " + ToString(state_));
    return false;
  }
  state_ = State::Showing;
  if (BeginShow()) return true;
  // A show that could not begin leaves the advert loaded, so Show can be called again.
  state_ = State::Loaded;
  return false;
}

void Advert::FinishLoad(bool ok, const std::string& reason) {
  if (state_ != State::Loading) return;
  // A handler may drop the last reference to this handle; it lives until the raise is over.
  const std::shared_ptr<Advert> keep = weak_from_this().lock();
  // The state changes before the event is raised, so a failedToLoad handler can call Load again
  // straight away.
  state_ = ok ? State::Loaded : State::Failed;
  if (ok)
    loaded.Raise();
  else
    failedToLoad.Raise(reason);
}

void Advert::FinishShow() {
  if (state_ != State::Showing) return;
  const std::shared_ptr<Advert> keep = weak_from_this().lock();
  // Neither Load nor Show accepts Closed, so another showing needs a new handle.
  state_ = State::Closed;
  closed.Raise();
}

}  // namespace engine
