/*
 * Checks that the next and previous buttons turn the page exactly two frames after a press. A
 * counting page notes the frame number of every step, and the tests compare those lists with the
 * frame of the press. The buttons look for the page when they start, so each test steps once after
 * building its objects and before touching anything. The other tests cover overlapping presses, a
 * page destroyed during the delay and a button without a collider.
 */
#include "shell/navigation/page_buttons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/shell/navigation/navigation_fixture.h"

namespace penny {
namespace {

using testing::CountingPage;
using testing::NavigationTest;

// One press: which button is used and the value given to GameSettings::ServeAds, which must make
// no difference to the step.
struct PressCase {
  const char* name;
  bool next;  // the next button, else the previous one
  std::int32_t serveAds;
};

class PageButtonPress : public NavigationTest, public ::testing::WithParamInterface<PressCase> {};

// With no advertising manager in the scene, whether adverts are on or off.
TEST_P(PageButtonPress, StepsThePageExactlyTwoFramesAfterThePress) {
  const PressCase c = GetParam();
  GameSettings::ServeAds = c.serveAds;
  auto* page = runtime().CreateGameObject("Page")->AddComponent<CountingPage>();
  // Away from the origin, so the touch has to land on the button itself.
  engine::GameObject* button = Button("Button", {2, -3, 0});
  if (c.next)
    button->AddComponent<GoNextButton>();
  else
    button->AddComponent<GoPreviousButton>();
  runner().Step();

  runner().TouchDownAt({2, -3});
  runner().Step();
  const std::uint64_t pressed = frame();
  runner().TouchUpAt({2, -3});
  runner().Step();
  // A reference to the page's own list, so it also shows steps made by the frames below.
  const std::vector<std::uint64_t>& stepped = c.next ? page->nextFrames : page->previousFrames;
  EXPECT_TRUE(stepped.empty()) << "one frame after the press is too early";
  // Runs to four frames after the press, so a repeated step would make the list too long.
  runner().Step(3);
  EXPECT_EQ(stepped, std::vector<std::uint64_t>{pressed + 2});
  EXPECT_TRUE((c.next ? page->previousFrames : page->nextFrames).empty());
  EXPECT_TRUE(page->restartFrames.empty()) << "no button restarts a page";
}

INSTANTIATE_TEST_SUITE_P(Buttons, PageButtonPress,
                         ::testing::Values(PressCase{"NextAdsOn", true, 1}, PressCase{"NextAdsOff", true, 0},
                                           PressCase{"PreviousAdsOn", false, 1},
                                           PressCase{"PreviousAdsOff", false, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(NavigationTest, TwoPressesWithinTwoFramesStepTwice) {
  auto* page = runtime().CreateGameObject("Page")->AddComponent<CountingPage>();
  Button("Next", {0, 0, 0})->AddComponent<GoNextButton>();
  runner().Step();

  // The first finger stays down while the second lands 0.2 units away, still within the unit box.
  // Each press keeps its own delay, so the steps come one frame apart, just as the presses did.
  runner().TouchDownAt({0, 0}, 2);
  runner().Step();
  const std::uint64_t first = frame();
  runner().TouchDownAt({0.2f, 0}, 3);
  runner().Step();
  runner().TouchUpAt({0, 0}, 2);
  runner().TouchUpAt({0.2f, 0}, 3);
  runner().Step(4);
  EXPECT_EQ(page->nextFrames, (std::vector<std::uint64_t>{first + 2, first + 3}));
}

TEST_F(NavigationTest, PageButtonsFindThePageOfTheSceneWhenTheyStart) {
  Button("Next", {-2, 0, 0})->AddComponent<GoNextButton>();
  Button("Previous", {2, 0, 0})->AddComponent<GoPreviousButton>();
  // The page sits deep in a later root: the buttons search all loaded scenes.
  engine::GameObject* holder = runtime().CreateGameObject("Holder");
  auto* page = runtime().CreateGameObject("Page", holder->transform())->AddComponent<CountingPage>();
  // The search happens in this first frame, which is why a page created after the buttons is still
  // found.
  runner().Step();
  EXPECT_EQ(runtime().Find("Next")->GetComponent<GoNextButton>()->nextPrevious.get(), page);
  EXPECT_EQ(runtime().Find("Previous")->GetComponent<GoPreviousButton>()->nextPrevious.get(), page);

  runner().TapAt({2, 0});
  runner().TapAt({-2, 0});
  runner().Step(3);
  EXPECT_EQ(page->previousFrames.size(), 1u);
  EXPECT_EQ(page->nextFrames.size(), 1u);
}

TEST_F(NavigationTest, APressOnAPageThatWentAwayStepsNothing) {
  engine::GameObject* pageObject = runtime().CreateGameObject("Page");
  pageObject->AddComponent<CountingPage>();
  Button("Next", {0, 0, 0})->AddComponent<GoNextButton>();
  runner().Step();
  runner().TouchDownAt({0, 0});
  runner().Step();
  // Destroyed after the press but before the delayed step falls due, so the button is left with a
  // page that is gone. The frames below must pass without a step and leave the button alive.
  runtime().Destroy(pageObject);
  runner().TouchUpAt({0, 0});
  runner().Step(3);
  EXPECT_EQ(runtime().Find("Page"), nullptr);
  EXPECT_TRUE(runtime().Find("Next")->IsAlive());
}

TEST_F(NavigationTest, AButtonWithoutAColliderSaysSoOnce) {
  runtime().CreateGameObject("Bare")->AddComponent<GoNextButton>();
  // Three frames with a single line expected: the message must not repeat every frame.
  runner().Step(3);
  EXPECT_EQ(LogLinesWith("\"Bare\" has no 2D collider"), 1);
}

}  // namespace
}  // namespace penny
