#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/advert_sdk.h"

namespace engine {

// A handle of the scripted SDK: it answers only when the test says so.
class ScriptedAdvert : public Advert {
 public:
  ScriptedAdvert(AdvertFormat format, std::string unitId, std::shared_ptr<std::vector<std::string>> calls)
      : Advert(format, std::move(unitId)), calls_(std::move(calls)) {}

  std::vector<AdvertRequest> requests;  // every load that began, in order
  int shows = 0;

  void Succeed() { FinishLoad(true); }
  void Fail(const std::string& reason = "no fill") { FinishLoad(false, reason); }
  void Close() { FinishShow(); }

 protected:
  void BeginLoad(const AdvertRequest& request) override;
  bool BeginShow() override;

 private:
  std::shared_ptr<std::vector<std::string>> calls_;
};

// The SDK of tests: records every call in order and answers nothing by itself. It keeps every
// handle it made, so a test can also answer on one the app has dropped.
class ScriptedAdvertSdk : public AdvertSdk {
 public:
  void SetRequestConfig(const AdvertRequestConfig& config) override;
  void Initialize(std::function<void()> done) override;
  std::shared_ptr<Advert> CreateAdvert(AdvertFormat format, const std::string& unitId) override;

  // Runs the completions of every Initialize so far, in the order asked.
  void CompleteInitialize();

  // "config childDirected=1", "initialize", "create Interstitial <unit>",
  // "load <unit> childDirected=1", "show <unit>".
  const std::vector<std::string>& calls() const { return *calls_; }
  const std::vector<AdvertRequestConfig>& configs() const { return configs_; }
  const std::vector<std::shared_ptr<ScriptedAdvert>>& adverts() const { return adverts_; }
  // The newest handle of a format, or null.
  std::shared_ptr<ScriptedAdvert> Last(AdvertFormat format) const;
  int pendingInitializations() const { return static_cast<int>(pendingInit_.size()); }

 private:
  std::shared_ptr<std::vector<std::string>> calls_ = std::make_shared<std::vector<std::string>>();
  std::vector<AdvertRequestConfig> configs_;
  std::vector<std::function<void()>> pendingInit_;
  std::vector<std::shared_ptr<ScriptedAdvert>> adverts_;
};

}  // namespace engine
