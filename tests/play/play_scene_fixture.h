#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/adverts.h"
#include "engine/ads/scripted_advert_sdk.h"
#include "engine/audio/audio.h"
#include "engine/core/runtime.h"
#include "engine/headless/headless_runner.h"
#include "engine/physics/collider2d.h"
#include "play/puzzle/composed_pictures.h"
#include "play/register_components.h"
#include "shell/ads/me_ads_manager.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"

namespace penny {

// A shipped play page, run headless as the app runs it, with a scripted advertising SDK whose
// two formats are loaded and ready, so that whatever the page asks for can show.
class PlaySceneTest : public ::testing::Test {
 protected:
  explicit PlaySceneTest(glm::ivec2 screen = {1280, 720}) : runner(screen) {
    runner.platform().SetQuiet(true);
    RegisterShellComponents(runner.runtime().registry());
    RegisterPlayComponents(runner.runtime().registry());
    AddComposedPictureSources(runner.runtime());
    runner.runtime().Service<engine::Adverts>().SetSdk(&sdk);
    savedServeAds_ = GameSettings::ServeAds;
  }
  ~PlaySceneTest() override {
    runner.runtime().Service<engine::Adverts>().SetSdk(nullptr);
    GameSettings::ServeAds = savedServeAds_;
  }

  void Load(const std::string& scene) {
    const engine::LoadResult loaded = runner.LoadScene(scene);
    ASSERT_TRUE(loaded) << loaded.error;
    runner.Step();
    sdk.CompleteInitialize();
    if (auto interstitial = sdk.Last(engine::AdvertFormat::Interstitial)) interstitial->Succeed();
    if (auto* ads = runner.runtime().FindFirstObjectOfType<MeAdsManager>()) {
      ads->RequestRewarded();
      if (auto rewarded = sdk.Last(engine::AdvertFormat::Rewarded)) rewarded->Succeed();
      ads->timeToServe = ads->AdsEvery + 1.0f;
    }
  }

  int Shows(engine::AdvertFormat format) const {
    int shows = 0;
    for (const auto& advert : sdk.adverts())
      if (advert->format() == format) shows += advert->shows;
    return shows;
  }

  // Steps until `done`, at most `frames` frames; true when it came.
  bool StepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) runner.Step();
    return done();
  }

  // How often a clip was played so far.
  int Plays(const std::shared_ptr<engine::AudioClip>& clip) {
    const auto& plays = runner.runtime().Service<engine::Audio>().recorder().plays();
    return static_cast<int>(std::count_if(
        plays.begin(), plays.end(), [&](const auto& entry) { return clip && entry.request.clip == clip; }));
  }

  // A finger down on the collider's middle for one frame, lifted on the next.
  void Tap(engine::Collider2D* collider) {
    ASSERT_NE(collider, nullptr);
    const glm::vec2 at(collider->bounds().center);
    runner.TouchDownAt(at);
    runner.Step();
    runner.TouchUpAt(at);
    runner.Step();
  }

  engine::ScriptedAdvertSdk sdk;
  engine::HeadlessRunner runner;

 private:
  std::int32_t savedServeAds_;
};

}  // namespace penny
