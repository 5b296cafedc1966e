/*
 * Drives MeAdsManager with a scripted SDK that answers only when a test tells it to, so that
 * answers and frame time can be put in an exact order. Enabling the manager configures and
 * initialises the SDK, the SDK's answer leads to the first interstitial request, and a successful
 * load makes that advert ready for ServeAd. Serving restarts the spacing timer and requests the
 * next advert. The settings are static and shared, so a guard saves and restores them around each
 * test. The last two tests do without the script: one reads the fields from a scene file, the
 * other runs the house adverts from request to close.
 */
#include "shell/ads/me_ads_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/adverts.h"
#include "engine/ads/house_advert_card.h"
#include "engine/ads/scripted_advert_sdk.h"
#include "engine/camera/camera.h"
#include "engine/headless/headless_runner.h"
#include "engine/platform/settings_store.h"
#include "shell/ads/ad_unit_ids.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"

namespace penny {
namespace {

using engine::AdvertFormat;
using engine::ScriptedAdvert;
using Format = std::optional<AdvertFormat>;

// The frame rate that turns seconds into steps throughout; the test of timeToServe below depends
// on it being the runner's own rate.
constexpr int kFramesPerSecond = 30;

// The settings are statics of the app, and enabling a manager reads them from the store: put
// back what a test changed.
class SettingsGuard {
 public:
  // Create the guard before anything enables a manager, or it would save values already
  // overwritten from the store.
  SettingsGuard()
      : serveAds_(GameSettings::ServeAds),
        effects_(GameSettings::EffectsVolume),
        voice_(GameSettings::VoiceVolume),
        style_(GameSettings::SubstractionsStyle) {}
  ~SettingsGuard() {
    GameSettings::ServeAds = serveAds_;
    GameSettings::EffectsVolume = effects_;
    GameSettings::VoiceVolume = voice_;
    GameSettings::SubstractionsStyle = style_;
  }

 private:
  std::int32_t serveAds_;
  float effects_, voice_;
  std::int32_t style_;
};

class MeAdsManagerTest : public ::testing::Test {
 protected:
  // The script is put in place before a test can create a manager, because a manager talks to the
  // SDK as soon as it is enabled.
  MeAdsManagerTest() {
    runner.platform().SetQuiet(true);
    RegisterShellComponents(runner.runtime().registry());
    runner.runtime().Service<engine::Adverts>().SetSdk(&sdk);
  }
  // This body runs before the members are destroyed, so the runtime lets go of the script while
  // both still exist.
  ~MeAdsManagerTest() override { runner.runtime().Service<engine::Adverts>().SetSdk(nullptr); }

  // A manager enabled now, the SDK initialised.
  MeAdsManager* Enabled(bool initialise = true) {
    // Adding the component enables it at once, so the SDK has already been asked to initialise
    // when this line returns. With initialise set to false that answer stays pending and the test
    // gives it later.
    manager = runner.runtime().CreateGameObject("Ads")->AddComponent<MeAdsManager>();
    if (initialise) sdk.CompleteInitialize();
    return manager;
  }
  // Fractions of a frame are cut off: 59 seconds are 1770 steps, and 0.05 seconds would be a
  // single one.
  void Seconds(float seconds) { runner.Step(static_cast<int>(seconds * kFramesPerSecond)); }
  std::shared_ptr<ScriptedAdvert> Last(AdvertFormat format) { return sdk.Last(format); }
  // Counts the adverts ever created, including those already shown or replaced, and so measures
  // requests rather than what is on hand.
  int Created(AdvertFormat format) {
    int n = 0;
    for (const auto& advert : sdk.adverts()) n += advert->format() == format ? 1 : 0;
    return n;
  }
  // Which format went on screen with this call, if any.
  Format Served(bool forcerewarded) {
    // The handles are kept before the call because serving requests the next advert, which can
    // replace the manager's handle. Read afterwards, the new advert would show a count of zero.
    // The casts hold because the scripted SDK created these adverts.
    const auto interstitial = std::static_pointer_cast<ScriptedAdvert>(manager->interstitial);
    const auto rewarded = std::static_pointer_cast<ScriptedAdvert>(manager->rewardedAd);
    auto shows = [](const std::shared_ptr<ScriptedAdvert>& advert) { return advert ? advert->shows : 0; };
    const int interstitialBefore = shows(interstitial), rewardedBefore = shows(rewarded);
    const bool result = manager->ServeAd(forcerewarded);
    const int interstitialShown = shows(interstitial) - interstitialBefore;
    const int rewardedShown = shows(rewarded) - rewardedBefore;
    // The sum also catches two adverts shown by one call: it would be 2, and the result could not
    // be true.
    EXPECT_EQ(result, interstitialShown + rewardedShown == 1)
        << "true exactly when one advert went on screen";
    if (interstitialShown > 0) return AdvertFormat::Interstitial;
    if (rewardedShown > 0) return AdvertFormat::Rewarded;
    return std::nullopt;
  }

  // Declared first, so it saves the settings before the runner exists and restores them after the
  // runner has gone.
  SettingsGuard guard;
  engine::ScriptedAdvertSdk sdk;  // outlives the runtime's adverts
  engine::HeadlessRunner runner;
  MeAdsManager* manager = nullptr;
};

TEST_F(MeAdsManagerTest, EnablingConfiguresChildDirectedThenInitialisesThenRequestsOneInterstitial) {
  Enabled(false);
  EXPECT_EQ(sdk.calls(), (std::vector<std::string>{"config childDirected=1", "initialize"}));
  EXPECT_FALSE(manager->AdsInitialized);
  // Ten frames without an answer show that the manager waits for the SDK rather than for time to
  // pass.
  runner.Step(10);
  EXPECT_TRUE(sdk.adverts().empty()) << "nothing is requested before the SDK is ready";

  sdk.CompleteInitialize();
  EXPECT_TRUE(manager->AdsInitialized);
  EXPECT_EQ(manager->ads, 1);
  // The child-directed flag has to appear twice, in the configuration and again on the load
  // request itself.
  EXPECT_EQ(sdk.calls(),
            (std::vector<std::string>{"config childDirected=1", "initialize",
                                      std::string("create Interstitial ") + AdUnitIds::Interstitial,
                                      std::string("load ") + AdUnitIds::Interstitial + " childDirected=1"}));
  EXPECT_EQ(manager->InterstitialStatus, AdsStatus::requested);
  Last(AdvertFormat::Interstitial)->Succeed();
  EXPECT_EQ(manager->InterstitialStatus, AdsStatus::loaded);
  EXPECT_EQ(manager->RewardedStatus, AdsStatus::none);
}

// The switch is set after the component was enabled, so the unit is chosen at the moment of the
// request. The requests are made directly and do not wait for the SDK's initialisation.
TEST_F(MeAdsManagerTest, TheTestSwitchPicksTheTestUnits) {
  for (const bool test : {false, true}) {
    SCOPED_TRACE(test);
    MeAdsManager* m = runner.runtime().CreateGameObject("Ads")->AddComponent<MeAdsManager>();
    m->test = test;
    m->RequestInterstitial();
    m->RequestRewarded();
    EXPECT_EQ(Last(AdvertFormat::Interstitial)->unitId(),
              test ? AdUnitIds::TestInterstitial : AdUnitIds::Interstitial);
    EXPECT_EQ(Last(AdvertFormat::Rewarded)->unitId(), test ? AdUnitIds::TestRewarded : AdUnitIds::Rewarded);
  }
  // If the two sets were the same, the loop above would pass even with the switch ignored. One
  // side is made a std::string so that the text is compared.
  EXPECT_NE(std::string(AdUnitIds::Interstitial), AdUnitIds::TestInterstitial);
  EXPECT_NE(std::string(AdUnitIds::Rewarded), AdUnitIds::TestRewarded);
}

TEST_F(MeAdsManagerTest, AdvertsComeAtLeastSixtySecondsApart) {
  Enabled();
  Last(AdvertFormat::Interstitial)->Succeed();
  Seconds(30);
  EXPECT_EQ(Served(false), std::nullopt) << "30 s after the scene started";
  EXPECT_EQ(manager->InterstitialStatus, AdsStatus::loaded);
  // The clock reaches 61 s only because the refused call at 30 s did not restart it.
  Seconds(31);
  EXPECT_EQ(Served(false), AdvertFormat::Interstitial) << "at 61 s";
  EXPECT_FLOAT_EQ(manager->timeToServe, 0.0f);
  EXPECT_EQ(manager->ads, 2);
  EXPECT_EQ(Created(AdvertFormat::Interstitial), 2) << "the next one is requested while this one shows";
  EXPECT_EQ(manager->InterstitialStatus, AdsStatus::requested);

  Last(AdvertFormat::Interstitial)->Succeed();
  Seconds(59);
  EXPECT_EQ(Served(false), std::nullopt) << "59 s after the last advert";
  // Forcing a rewarded advert changes which format is preferred, not how long the wait is.
  EXPECT_EQ(Served(true), std::nullopt);
  Seconds(2);
  EXPECT_EQ(Served(false), AdvertFormat::Interstitial);
}

// Every advert loads at once and the child waits long enough: the formats go round.
TEST_F(MeAdsManagerTest, TheRotationShowsFourInterstitialsToEachRewarded) {
  Enabled();
  // adsBefore is the manager's rotation count just before the serve, and serving moves it on. The
  // first round has three interstitials because initialisation has already brought the count to 1;
  // the full round that follows runs from 0 to 4 and has four.
  struct Step {
    int adsBefore;
    AdvertFormat shown;
  };
  const Step steps[] = {
      {1, AdvertFormat::Interstitial}, {2, AdvertFormat::Interstitial}, {3, AdvertFormat::Interstitial},
      {4, AdvertFormat::Rewarded},     {0, AdvertFormat::Interstitial}, {1, AdvertFormat::Interstitial},
      {2, AdvertFormat::Interstitial}, {3, AdvertFormat::Interstitial}, {4, AdvertFormat::Rewarded}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.adsBefore);
    // Only adverts still loading are answered; those already shown keep their state.
    for (const auto& advert : sdk.adverts())
      if (advert->state() == engine::Advert::State::Loading) advert->Succeed();
    ASSERT_EQ(manager->ads, s.adsBefore);
    Seconds(61);
    EXPECT_EQ(Served(false), s.shown);
  }
  // Serving at 3 and moving to 4 requests a rewarded advert, which happens twice. The
  // interstitials are the first request plus the six serves that moved the count to 0, 1, 2 or 3,
  // with the last serve's request included in the total: seven have been shown and the eighth is
  // waiting.
  EXPECT_EQ(Created(AdvertFormat::Rewarded), 2);
  EXPECT_EQ(Created(AdvertFormat::Interstitial), 8);
}

TEST_F(MeAdsManagerTest, AFormatStillLoadedIsNotRequestedAgain) {
  Enabled();
  manager->RequestRewarded();
  Last(AdvertFormat::Rewarded)->Succeed();
  Last(AdvertFormat::Interstitial)->Succeed();
  // From here the count goes 3, 4, 0, 1. It moves on even where a request is skipped because that
  // format is already loaded, so a full advert does not hold up the rotation.
  manager->ads = 3;  // the next step asks for a rewarded one
  manager->RequestAds();
  EXPECT_EQ(manager->ads, 4);
  EXPECT_EQ(Created(AdvertFormat::Rewarded), 1);
  manager->RequestAds();
  manager->RequestAds();
  EXPECT_EQ(manager->ads, 1);
  EXPECT_EQ(Created(AdvertFormat::Interstitial), 1);
}

TEST_F(MeAdsManagerTest, WhichFormatIsServedFromWhatIsLoaded) {
  struct Case {
    const char* name;
    bool interstitial, rewarded, forcerewarded;
    bool atCycle;  // the rotation is on its rewarded step
    Format shown;
  };
  const Case cases[] = {
      {"interstitial first", true, true, false, false, AdvertFormat::Interstitial},
      {"forced: rewarded first", true, true, true, false, AdvertFormat::Rewarded},
      {"rewarded step", true, true, false, true, AdvertFormat::Rewarded},
      {"forced with only an interstitial", true, false, true, false, AdvertFormat::Interstitial},
      {"only a rewarded one", false, true, false, false, AdvertFormat::Rewarded},
      {"nothing loaded", false, false, false, false, std::nullopt},
      {"nothing loaded, forced", false, false, true, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new manager, so no handle, status or timer carries over from the case
    // before.
    manager = runner.runtime().CreateGameObject("Ads")->AddComponent<MeAdsManager>();
    manager->RequestInterstitial();
    manager->RequestRewarded();
    if (c.interstitial) Last(AdvertFormat::Interstitial)->Succeed();
    if (c.rewarded) Last(AdvertFormat::Rewarded)->Succeed();
    // The rewarded step is reached when the count equals cycle, so it is set directly instead of
    // serving up to it.
    if (c.atCycle) manager->ads = manager->cycle;
    // Puts the spacing out of the way without stepping frames, so that only the loaded formats and
    // the flags decide.
    manager->timeToServe = 61.0f;
    EXPECT_EQ(Served(c.forcerewarded), c.shown);
  }
}

TEST_F(MeAdsManagerTest, WithServeAdsOffNothingIsShownAndNothingChanges) {
  Enabled();
  Last(AdvertFormat::Interstitial)->Succeed();
  manager->RequestRewarded();
  Last(AdvertFormat::Rewarded)->Succeed();
  // Both formats are loaded and the wait is over, so the switch is the only thing left that can
  // hold an advert back.
  Seconds(61);
  // A negative value read from the store is no switch to "on" either.
  for (const std::int32_t off : {0, -1}) {
    SCOPED_TRACE(off);
    GameSettings::ServeAds = off;
    // These are copies taken before the calls, so they can be compared with what the manager and
    // the SDK hold afterwards.
    const auto calls = sdk.calls();
    const int ads = manager->ads;
    const float timeToServe = manager->timeToServe;
    EXPECT_EQ(Served(false), std::nullopt);
    EXPECT_EQ(Served(true), std::nullopt);
    EXPECT_EQ(sdk.calls(), calls);
    EXPECT_EQ(manager->ads, ads);
    EXPECT_EQ(manager->timeToServe, timeToServe);
    EXPECT_EQ(manager->InterstitialStatus, AdsStatus::loaded);
    EXPECT_EQ(manager->RewardedStatus, AdsStatus::loaded);
  }
  GameSettings::ServeAds = 1;
  // The advert comes at once, with no further wait or load: the refused calls used up neither the
  // timer nor the loaded interstitial.
  EXPECT_EQ(Served(false), AdvertFormat::Interstitial);
}

TEST_F(MeAdsManagerTest, TheServeAdsSwitchIsReadFromTheStoreWhenEnabled) {
  // The store and the static are given different values, so a 0 afterwards can only have come from
  // the store.
  runner.platform().settings().SetInt("ServeAds", 0);
  GameSettings::ServeAds = 1;
  Enabled();
  EXPECT_EQ(GameSettings::ServeAds, 0);
}

TEST_F(MeAdsManagerTest, AFailedLoadIsNotRetriedSoNoAdvertComesForTheRestOfTheScene) {
  Enabled();
  Last(AdvertFormat::Interstitial)->Fail();
  EXPECT_EQ(manager->InterstitialStatus, AdsStatus::none);
  const std::size_t calls = sdk.calls().size();
  // A new request follows a serve, and with nothing loaded there is no serve, so neither waiting
  // nor asking again brings an advert.
  for (int minute = 1; minute <= 5; ++minute) {
    Seconds(60);
    EXPECT_EQ(Served(false), std::nullopt) << minute;
    EXPECT_EQ(Served(true), std::nullopt) << minute;
  }
  EXPECT_EQ(sdk.calls().size(), calls) << "no request of its own";
  EXPECT_EQ(manager->ads, 1);
}

TEST_F(MeAdsManagerTest, EveryRequestIsChildDirected) {
  Enabled();
  for (int round = 0; round < 6; ++round) {
    for (const auto& advert : sdk.adverts())
      if (advert->state() == engine::Advert::State::Loading) advert->Succeed();
    Seconds(61);
    // Odd rounds force a rewarded advert, so both ways of serving get to make requests.
    manager->ServeAd(round % 2 == 1);
  }
  manager->RequestInterstitial();
  manager->RequestRewarded();
  // Makes sure the loop below has a fair number of requests to look at.
  ASSERT_GE(sdk.adverts().size(), 8u);
  for (const auto& advert : sdk.adverts()) {
    // Each handle is loaded exactly once, so checking its first request covers everything that was
    // sent for it.
    ASSERT_EQ(advert->requests.size(), 1u) << advert->unitId();
    EXPECT_TRUE(advert->requests[0].childDirected) << advert->unitId();
  }
  ASSERT_EQ(sdk.configs().size(), 1u);
  EXPECT_TRUE(sdk.configs()[0].childDirected);
}

TEST_F(MeAdsManagerTest, AnswersOnAReplacedHandleAreIgnored) {
  Enabled();
  // The test's own pointer keeps the first advert alive after the manager has replaced it, which
  // lets it answer late.
  const auto first = Last(AdvertFormat::Interstitial);
  manager->RequestInterstitial();
  const auto second = Last(AdvertFormat::Interstitial);
  ASSERT_NE(first, second);
  first->Succeed();
  EXPECT_EQ(manager->InterstitialStatus, AdsStatus::requested)
      << "the old handle's success is not the new one's";
  second->Fail();
  EXPECT_EQ(manager->InterstitialStatus, AdsStatus::none);
  first->Fail();  // already answered: nothing
  EXPECT_EQ(manager->InterstitialStatus, AdsStatus::none);
}

TEST_F(MeAdsManagerTest, AnswersAfterTheManagerWentDoNothing) {
  Enabled(false);
  runner.runtime().DestroyImmediate(manager->gameObject());
  sdk.CompleteInitialize();  // would request an advert on a manager that is gone
  EXPECT_TRUE(sdk.adverts().empty());

  // The second half lets the manager go after its request instead of before the SDK's answer. The
  // test still holds the advert and takes it through load, show and close; reaching Closed means
  // those answers ran without needing the manager.
  Enabled();
  const auto advert = Last(AdvertFormat::Interstitial);
  runner.runtime().DestroyLoadedScenes();
  advert->Succeed();
  advert->Show();
  advert->Close();
  EXPECT_EQ(advert->state(), engine::Advert::State::Closed);
}

TEST_F(MeAdsManagerTest, EnabledAgainBeforeTheSdkAnsweredAdvancesTheRotationOnce) {
  Enabled(false);
  manager->SetEnabled(false);
  manager->SetEnabled(true);
  // Two enables leave two answers waiting. If both were acted on, the count would reach 2 instead
  // of 1.
  EXPECT_EQ(sdk.pendingInitializations(), 2);
  sdk.CompleteInitialize();
  EXPECT_EQ(manager->ads, 1) << "only the latest enable's answer counts";
  EXPECT_EQ(Created(AdvertFormat::Interstitial), 1);
}

TEST_F(MeAdsManagerTest, TimeToServeCountsTheFramesDuration) {
  Enabled();
  Seconds(2);
  // The tolerance allows for rounding when sixty frame times are added up as floats.
  EXPECT_NEAR(manager->timeToServe, 2.0f, 1e-4f);
}

TEST(MeAdsManagerScene, TheSceneFileSetsTheFields) {
  SettingsGuard guard;
  // The content folder is found next to the fixtures folder, hence the step up to the parent path.
  engine::HeadlessRunner runner(
      {1280, 720}, (std::filesystem::path(PENNY_TEST_FIXTURES).parent_path() / "shell/ads/content").string());
  runner.platform().SetQuiet(true);
  RegisterShellComponents(runner.runtime().registry());
  ASSERT_TRUE(runner.LoadScene("Adverts_a"));
  MeAdsManager* ads = runner.Get<MeAdsManager>("Ads");
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(ads->test);
  // The other tests find the rewarded step at 4 and the spacing at 60 s, so 2 and 5 here show that
  // the values come from the scene file.
  EXPECT_EQ(ads->cycle, 2);
  EXPECT_FLOAT_EQ(ads->AdsEvery, 5.0f);
  // No frame has been stepped since the load, so nothing has been requested yet.
  EXPECT_EQ(ads->InterstitialStatus, AdsStatus::none);
}

// The house SDK behind the manager, as the app runs it: latency, the spacing, a card on screen
// and the child closing it.
TEST(MeAdsManagerHouse, AHouseCardComesAfterTheSpacingAndTheChildClosesIt) {
  SettingsGuard guard;
  engine::HeadlessRunner runner;
  runner.platform().SetQuiet(true);
  // The close button is tapped at its world position below, so the scene needs a camera to relate
  // that to the screen.
  engine::GameObject* camera = runner.runtime().CreateGameObject("Main Camera");
  camera->transform()->localPosition = {0, 0, -10};
  camera->AddComponent<engine::Camera>();
  engine::HouseAdverts& house = runner.runtime().Service<engine::Adverts>().house();
  auto* ads = runner.runtime().CreateGameObject("Ads")->AddComponent<MeAdsManager>();
  // The house SDK answers by itself after some latency, so two seconds pass where the scripted
  // tests would call CompleteInitialize and Succeed.
  runner.Step(kFramesPerSecond * 2);
  ASSERT_EQ(ads->InterstitialStatus, AdsStatus::loaded);
  ASSERT_EQ(house.loads().size(), 1u);
  EXPECT_EQ(house.loads()[0].unitId, AdUnitIds::Interstitial);
  EXPECT_TRUE(house.loads()[0].requestChildDirected && house.loads()[0].configChildDirected);
  EXPECT_FALSE(ads->ServeAd(false));
  // With the two seconds before it this makes 62 s, past the spacing; the refused call in between
  // did not restart the count.
  runner.Step(kFramesPerSecond * 60);
  ASSERT_TRUE(ads->ServeAd(false));
  engine::HouseAdvertCard* card = house.showing();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(house.loads().size(), 2u) << "the next advert is asked for at once";
  runner.Step(kFramesPerSecond * 3);
  // The position is read before the tap is sent. The tap closes the card, so the pointer is not
  // used after this line.
  runner.TapAt(glm::vec2(card->closeButton()->transform()->position()));
  EXPECT_EQ(house.showing(), nullptr);
  EXPECT_EQ(runner.platform().logLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace penny
