/*
 * Checks what an advert handle promises about its events by playing both sides: Load and Show as
 * the app calls them, Succeed, Fail and Close as the SDK's answers. The parameterised test runs a
 * short letter script against a fresh handle, then compares the events heard, the requests and
 * shows recorded, and the final state. Two further tests cover a handle dropped from inside its
 * own handler and the scripted SDK's log of calls.
 */
#include "engine/ads/advert.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ads/scripted_advert_sdk.h"
#include "engine/platform/headless_platform.h"

namespace engine {
namespace {

using State = Advert::State;

// What the app and the SDK do to one handle, in order, and what the app must hear.
struct ContractCase {
  std::string name;
  std::string script;  // L load, S succeed, F fail, W show, C close
  // How often each handler must have run by the end of the whole script.
  int loaded, failed, closed;
  int requests, shows;
  State state;
};

void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.name << " " << c.script; }

class AdvertContract : public ::testing::TestWithParam<ContractCase> {
 protected:
  AdvertContract() {
    platform.SetQuiet(true);
    SetCurrentPlatform(&platform);
  }
  // The platform member is destroyed only after this body, so the current platform is cleared
  // before the pointer could dangle.
  ~AdvertContract() override { SetCurrentPlatform(nullptr); }
  HeadlessPlatform platform;
};

TEST_P(AdvertContract, EachEventComesOncePerLoadAndOnlyInTurn) {
  const ContractCase& c = GetParam();
  ScriptedAdvertSdk sdk;
  auto advert =
      std::static_pointer_cast<ScriptedAdvert>(sdk.CreateAdvert(AdvertFormat::Interstitial, "unit"));
  int loaded = 0, failed = 0, closed = 0;
  advert->loaded.Add([&] { ++loaded; });
  advert->failedToLoad.Add([&](const std::string&) { ++failed; });
  advert->closed.Add([&] { ++closed; });
  // LSWCC, for example: L makes one request, S raises loaded, W counts one show, the first C
  // raises closed and the second changes nothing, which leaves 1, 0, 1 events and the state
  // Closed.
  for (const char step : c.script) {
    switch (step) {
      case 'L':
        advert->Load({.childDirected = true});
        break;
      case 'S':
        advert->Succeed();
        break;
      case 'F':
        advert->Fail();
        break;
      case 'W':
        advert->Show();
        break;
      case 'C':
        advert->Close();
        break;
    }
  }
  EXPECT_EQ(loaded, c.loaded);
  EXPECT_EQ(failed, c.failed);
  EXPECT_EQ(closed, c.closed);
  EXPECT_EQ(static_cast<int>(advert->requests.size()), c.requests);
  EXPECT_EQ(advert->shows, c.shows);
  EXPECT_EQ(advert->state(), c.state) << ToString(advert->state());
}

// The rows pair up: after a failure a second L makes a second request (LFLS gives 2), but after a
// close it makes none (LSWCL stays at 1). In LWS the early W is dropped, not kept for later, so
// shows is still 0 once S arrives.
INSTANTIATE_TEST_SUITE_P(
    Scripts, AdvertContract,
    ::testing::Values(ContractCase{"LoadThenSucceed", "LS", 1, 0, 0, 1, 0, State::Loaded},
                      ContractCase{"RepeatedAnswersCountOnce", "LSSF", 1, 0, 0, 1, 0, State::Loaded},
                      ContractCase{"AnswersWithoutALoadAreIgnored", "SFC", 0, 0, 0, 0, 0, State::Idle},
                      ContractCase{"AFailedHandleMayLoadAgain", "LFLS", 1, 1, 0, 2, 0, State::Loaded},
                      ContractCase{"LoadWhileLoadingIsIgnored", "LLS", 1, 0, 0, 1, 0, State::Loaded},
                      ContractCase{"NothingShowsBeforeItLoaded", "LWS", 1, 0, 0, 1, 0, State::Loaded},
                      ContractCase{"ShownThenClosedOnce", "LSWCC", 1, 0, 1, 1, 1, State::Closed},
                      ContractCase{"CloseBeforeShowIsIgnored", "LSC", 1, 0, 0, 1, 0, State::Loaded},
                      ContractCase{"ShowTwiceShowsOnce", "LSWW", 1, 0, 0, 1, 1, State::Showing},
                      ContractCase{"AShownHandleIsSpent", "LSWCL", 1, 0, 1, 1, 1, State::Closed}),
    [](const auto& info) { return info.param.name; });

TEST(Advert, AHandlerMayDropTheLastReferenceWhileItIsCalled) {
  std::shared_ptr<Advert> held;
  {
    ScriptedAdvertSdk sdk;  // lets go of its handles when it goes
    held = sdk.CreateAdvert(AdvertFormat::Rewarded, "unit");
  }
  auto advert = std::static_pointer_cast<ScriptedAdvert>(held);
  bool later = false;
  advert->loaded.Add([&held] { held.reset(); });
  advert->loaded.Add([&later] { later = true; });
  advert->Load({});
  // The plain pointer lets the test call the handle without owning it. It is valid only while held
  // owns the handle, so nothing may use it after Succeed, whose first handler resets held.
  ScriptedAdvert* raw = advert.get();
  advert.reset();
  raw->Succeed();  // runs on a handle only `held` owned
  EXPECT_EQ(held, nullptr);
  EXPECT_TRUE(later) << "the handlers after it still run";
}

TEST(ScriptedAdvertSdk, RecordsEveryCallInOrder) {
  ScriptedAdvertSdk sdk;
  int done = 0;
  sdk.SetRequestConfig({.childDirected = true});
  sdk.Initialize([&] { ++done; });
  EXPECT_EQ(done, 0) << "initialisation answers only when told";
  sdk.CompleteInitialize();
  // The second call must not run the callback again, so done stays at 1.
  sdk.CompleteInitialize();
  EXPECT_EQ(done, 1);
  auto advert = sdk.CreateAdvert(AdvertFormat::Rewarded, "r1");
  advert->Load({.childDirected = false});
  sdk.Last(AdvertFormat::Rewarded)->Succeed();
  advert->Show();
  // Succeed and CompleteInitialize leave no entry, as the list holds only what the app asked for.
  // The load carries its own childDirected=0 although the configuration said 1: neither value
  // overrides the other.
  EXPECT_EQ(sdk.calls(),
            (std::vector<std::string>{"config childDirected=1", "initialize", "create Rewarded r1",
                                      "load r1 childDirected=0", "show r1"}));
  EXPECT_EQ(sdk.Last(AdvertFormat::Interstitial), nullptr);
}

}  // namespace
}  // namespace engine
