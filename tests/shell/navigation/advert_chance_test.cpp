/*
 * Checks when a button press leads to an advert, using the real manager over a scripted SDK that
 * counts shows. The fixture brings the manager to the point where either format could be shown, so
 * a missing advert can only come from the switch or the manager's enabled state. The table presses
 * each kind of button under different settings; the remaining tests cover a scene without a page
 * and the choice between two managers.
 */
#include "shell/navigation/advert_chance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ads/adverts.h"
#include "engine/ads/scripted_advert_sdk.h"
#include "shell/ads/me_ads_manager.h"
#include "shell/navigation/button_go_to_scene.h"
#include "shell/navigation/page_buttons.h"
#include "tests/shell/navigation/navigation_fixture.h"

namespace penny {
namespace {

using engine::AdvertFormat;

enum class Kind { Next, Previous, Scene };

// The real advertising manager over the scripted SDK, with both formats loaded and the waiting
// time over, so that whatever the buttons ask for can show.
class AdvertChanceTest : public testing::NavigationTest {
 protected:
  // The order matters: the SDK is in place before the manager is created, initialisation must
  // complete before an interstitial is there to succeed, and the rewarded advert has to be
  // requested by hand before it can be loaded.
  AdvertChanceTest() {
    runtime().Service<engine::Adverts>().SetSdk(&sdk);
    WriteScene("Elsewhere_a");
    manager = runtime().CreateGameObject("Ads")->AddComponent<MeAdsManager>();
    sdk.CompleteInitialize();
    sdk.Last(AdvertFormat::Interstitial)->Succeed();
    manager->RequestRewarded();
    sdk.Last(AdvertFormat::Rewarded)->Succeed();
    // One second past AdsEvery, so the waiting time cannot be what holds an advert back.
    manager->timeToServe = manager->AdsEvery + 1.0f;
  }
  // The sdk member is destroyed before the base class's runner, so the service must let go of the
  // pointer here.
  ~AdvertChanceTest() override { runtime().Service<engine::Adverts>().SetSdk(nullptr); }

  // Sums over every advert the SDK has made, so a show by a replacement loaded later would be
  // counted too.
  int Shows(AdvertFormat format) const {
    int shows = 0;
    for (const auto& advert : sdk.adverts())
      if (advert->format() == format) shows += advert->shows;
    return shows;
  }

  engine::ScriptedAdvertSdk sdk;
  MeAdsManager* manager;
};

// One press: serveAds goes into GameSettings::ServeAds, which the base fixture restores
// afterwards, and shows says whether an interstitial is expected.
struct ChanceCase {
  const char* name;
  Kind kind;
  std::int32_t serveAds;
  bool managerEnabled;
  bool shows;
};

class AdvertChanceOnPress : public AdvertChanceTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(AdvertChanceOnPress, ThePressServesAnInterstitialInItsOwnFrameWhenAdvertsAreOn) {
  const ChanceCase c = GetParam();
  GameSettings::ServeAds = c.serveAds;
  manager->SetEnabled(c.managerEnabled);
  auto* page = runtime().CreateGameObject("Page")->AddComponent<testing::CountingPage>();
  engine::GameObject* button = Button("Button", {0, 0, 0});
  if (c.kind == Kind::Next) button->AddComponent<GoNextButton>();
  if (c.kind == Kind::Previous) button->AddComponent<GoPreviousButton>();
  if (c.kind == Kind::Scene) button->AddComponent<ButtonGoToScene>()->SceneName = "Elsewhere";
  // Lets the new components start before the finger comes down.
  runner().Step();

  runner().TouchDownAt({0, 0});
  runner().Step();
  const std::uint64_t pressed = frame();
  EXPECT_EQ(Shows(AdvertFormat::Interstitial), c.shows ? 1 : 0) << "in the frame of the press";
  EXPECT_EQ(Shows(AdvertFormat::Rewarded), 0) << "the buttons never force the rewarded format";
  runner().TouchUpAt({0, 0});
  // Three frames reach one past the expected action, so a second step right behind it would show
  // up in the lists as well.
  runner().Step(3);
  // The action follows two frames later whether an advert showed or not.
  const std::vector<std::uint64_t> twoFramesLater{pressed + 2};
  switch (c.kind) {
    case Kind::Next:
      EXPECT_EQ(page->nextFrames, twoFramesLater);
      break;
    case Kind::Previous:
      EXPECT_EQ(page->previousFrames, twoFramesLater);
      break;
    case Kind::Scene:
      // Only the outcome is checked here, not its frame; the button's "Elsewhere" leads to the
      // scene file "Elsewhere_a" that the fixture wrote.
      EXPECT_EQ(runtime().scenes().activeSceneName(), "Elsewhere_a");
      break;
  }
}

// The generator at the end names each test after its row, so the names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Buttons, AdvertChanceOnPress,
                         ::testing::Values(ChanceCase{"NextAdsOn", Kind::Next, 1, true, true},
                                           ChanceCase{"NextAdsOff", Kind::Next, 0, true, false},
                                           ChanceCase{"NextManagerDisabled", Kind::Next, 1, false, false},
                                           // Only a positive switch serves, though the manager
                                           // itself refuses only at 0.
                                           ChanceCase{"NextAdsNegative", Kind::Next, -1, true, false},
                                           ChanceCase{"PreviousAdsOn", Kind::Previous, 1, true, true},
                                           ChanceCase{"PreviousAdsOff", Kind::Previous, 0, true, false},
                                           ChanceCase{"SceneAdsOn", Kind::Scene, 1, true, true},
                                           ChanceCase{"SceneAdsOff", Kind::Scene, 0, true, false}),
                         [](const auto& info) { return info.param.name; });

// The delayed step finds no page to turn, yet the advert must already have had its chance at the
// press.
TEST_F(AdvertChanceTest, WithoutAPageAPressStillGivesTheAdvertItsChance) {
  Button("Next", {0, 0, 0})->AddComponent<GoNextButton>();
  runner().Step();
  runner().TapAt({0, 0});
  runner().Step(3);
  EXPECT_EQ(Shows(AdvertFormat::Interstitial), 1);
}

TEST_F(AdvertChanceTest, TheFirstEnabledManagerServes) {
  manager->SetEnabled(false);
  auto* second = runtime().CreateGameObject("MoreAds")->AddComponent<MeAdsManager>();
  sdk.CompleteInitialize();
  // Last gives the newest interstitial, which is the second manager's only because this manager
  // was created and initialised after the first.
  const std::shared_ptr<engine::ScriptedAdvert> secondsAdvert = sdk.Last(AdvertFormat::Interstitial);
  secondsAdvert->Succeed();
  second->timeToServe = second->AdsEvery + 1.0f;
  const auto firstsAdvert = std::static_pointer_cast<engine::ScriptedAdvert>(manager->interstitial);
  // Called directly, without a button, so only the choice of manager is tested. Both hold a loaded
  // interstitial and have waited long enough; being enabled makes the difference.
  GiveAdvertChance();
  EXPECT_EQ(secondsAdvert->shows, 1);
  EXPECT_EQ(firstsAdvert->shows, 0) << "a disabled manager is not asked";
}

}  // namespace
}  // namespace penny
