/*
 * Records calls as text lines in one list shared by the SDK and its adverts, and holds the answers
 * back. A load stays pending until Succeed or Fail is called on its advert, and initialisations
 * wait for CompleteInitialize.
 */
#include "engine/ads/scripted_advert_sdk.h"

namespace engine {
void ScriptedAdvert::BeginLoad(const AdvertRequest& request) {
  requests.push_back(request);
  calls_->push_back("load " + unitId() + " childDirected=" + (request.childDirected ? "1" : "0"));
}

bool ScriptedAdvert::BeginShow() {
  ++shows;
  calls_->push_back("show " + unitId());
  return true;
}

void ScriptedAdvertSdk::SetRequestConfig(const AdvertRequestConfig& config) {
  configs_.push_back(config);
  calls_->push_back(std::string("config childDirected=") + (config.childDirected ? "1" : "0"));
}

void ScriptedAdvertSdk::Initialize(std::function<void()> done) {
  calls_->push_back("initialize");
  // An empty `done` is queued too and counts as pending; CompleteInitialize skips it.
  pendingInit_.push_back(std::move(done));
}

std::shared_ptr<Advert> ScriptedAdvertSdk::CreateAdvert(AdvertFormat format, const std::string& unitId) {
  calls_->push_back(std::string("create ") + ToString(format) + " " + unitId);
  // Sharing calls_ keeps the lines of all handles in one order and the list alive as long as a
  // handle needs it.
  adverts_.push_back(std::make_shared<ScriptedAdvert>(format, unitId, calls_));
  return adverts_.back();
}

void ScriptedAdvertSdk::CompleteInitialize() {
  // A completion may initialise again; that one waits for the next call.
  std::vector<std::function<void()>> due;
  due.swap(pendingInit_);
  for (auto& done : due)
    if (done) done();
}

std::shared_ptr<ScriptedAdvert> ScriptedAdvertSdk::Last(AdvertFormat format) const {
  for (auto it = adverts_.rbegin(); it != adverts_.rend(); ++it)
    if ((*it)->format() == format) return *it;
  return nullptr;
}

}  // namespace engine
