/*
 * Checks where the menu's pages stand when they are loaded and how a tapped balloon swaps one page
 * for another. The shown page sits at the origin and the others wait at height 10; during a switch
 * the old page rises while the new one comes up from below, and one frame after the arrival the
 * old page jumps to 15. The static GameSettings::LastPageName ties the tests together: it picks
 * the page shown on loading and is rewritten when a switch ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"
#include "tests/shell/menu/menu_scene.h"

namespace penny {
namespace {

// One row of the placement table: lastPage is set before the pages join the runtime, lastPageAfter
// is what must be left in GameSettings once they are placed.
struct PlacementCase {
  const char* label;
  std::vector<std::string> pages;
  std::string lastPage;
  std::string shown;  // "" for none
  std::string lastPageAfter;
};

TEST(BallonsPagePlacementTest, TheLastPageShowsAndTheOthersWaitAbove) {
  const PlacementCase cases[] = {
      {"first visit", {"PageMain", "PageWords"}, "PageMain", "PageMain", "PageMain"},
      {"back from a page", {"PageMain", "PageWords"}, "PageWords", "PageWords", "PageWords"},
      {"unknown page", {"PageWords", "PageMain"}, "Elsewhere", "PageMain", "PageMain"},
      {"no main page", {"PageWords", "PageMaths"}, "Elsewhere", "", "PageMain"},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::HeadlessPlatform platform;
    engine::Runtime runtime(platform);
    GameSettings::LastPageName = c.lastPage;
    std::vector<engine::GameObject*> roots;
    for (const std::string& name : c.pages) {
      // Pages are built detached and attached together, so every PageName is set and the whole
      // list is ready before any page enters the runtime.
      engine::GameObject* page = runtime.CreateDetached(name);
      // Neither the shown nor the waiting position, so a page that was never placed fails the
      // check.
      page->transform()->localPosition = {3, 3, 3};
      page->AddComponent<BallonsPage>()->PageName = name;
      roots.push_back(page);
    }
    runtime.AttachRoots(roots);
    // With shown empty no name matches, so every page must be waiting at height 10.
    for (engine::GameObject* page : roots)
      EXPECT_EQ(page->transform()->position(), page->name == c.shown ? glm::vec3(0) : glm::vec3(0, 10, 0))
          << page->name;
    EXPECT_EQ(GameSettings::LastPageName, c.lastPageAfter);
  }
  GameSettings::LastPageName = "PageMain";
}

using PageSwitchTest = MenuSceneTest;

TEST_F(PageSwitchTest, SwitchingTakesTwoSecondsAndLockedBalloonsWaitForTheArrival) {
  LoadMenu();
  BallonsPage* main = Page("PageMain");
  BallonsPage* letters = Page("PageLetters");
  ASSERT_EQ(main->ballons.size(), 5u);
  ASSERT_EQ(letters->ballons.size(), 2u);
  EXPECT_EQ(main->transform()->position(), glm::vec3(0));
  EXPECT_EQ(letters->transform()->position(), glm::vec3(0, 10, 0));

  Tap("PageMain/ToLetters");
  EXPECT_TRUE(main->isPopping);
  EXPECT_TRUE(letters->isPopping);
  int frame = 0, arrivedFrame = -1, renamedFrame = -1, goneFrame = -1;
  float mainHighest = 0, lettersLowest = 0;
  bool tappedDuringMove = false;
  // State is read before stepping, so frame 0 is what the tap's own frame left behind.
  while (frame < 80 && renamedFrame < 0) {
    const float mainY = main->transform()->position().y;
    const float lettersY = letters->transform()->position().y;
    if (goneFrame < 0 && mainY == 15) goneFrame = frame;
    // Stops at the jump to 15, which would otherwise count as the highest point of the rise.
    if (goneFrame < 0) mainHighest = std::max(mainHighest, mainY);
    lettersLowest = std::min(lettersLowest, lettersY);
    const bool unlocked = letters->ballons[1]->AllowClick;
    if (arrivedFrame < 0 && unlocked) arrivedFrame = frame;
    if (arrivedFrame < 0) {
      for (Ballon* b : main->ballons) EXPECT_FALSE(b->AllowClick) << "frame " << frame;
      for (Ballon* b : letters->ballons) EXPECT_FALSE(b->AllowClick) << "frame " << frame;
    }
    // Ends the loop after this pass. The jump of the old page was looked for earlier in the same
    // pass, so both can be noted for one frame.
    if (GameSettings::LastPageName == "PageLetters") renamedFrame = frame;
    // Tap steps a frame itself, so this branch must not call Step as well or the count would slip.
    if (frame == 30) {
      Tap("PageLetters/Letters");  // mid-way: no reaction
      tappedDuringMove = true;
    } else {
      runner.Step();
    }
    ++frame;
  }
  // Had the loop ended before frame 30, the check that the tap was ignored would prove nothing.
  ASSERT_TRUE(tappedDuringMove);
  EXPECT_FALSE(Balloon("PageLetters/Letters")->isPopped);
  EXPECT_GE(arrivedFrame, 59) << "2 s at the defaults";
  EXPECT_LE(arrivedFrame, 61);
  EXPECT_EQ(renamedFrame, arrivedFrame + 1) << "the page name changes one frame after the arrival";
  EXPECT_EQ(goneFrame, arrivedFrame + 1) << "the old page leaves out of sight at the same time";
  EXPECT_NEAR(mainHighest, 2.0f, 1e-4f) << "the old page rises popDistance";
  // Two units in 60 frames is about 0.033 a frame at even speed, so 0.07 allows for the movement
  // already made before the first sample.
  EXPECT_NEAR(lettersLowest, -2.0f, 0.07f) << "the new one comes up from below";
  EXPECT_EQ(letters->transform()->position(), glm::vec3(0));
  EXPECT_FALSE(main->isPopping);
  EXPECT_FALSE(letters->isPopping);
  for (Ballon* b : main->ballons) EXPECT_FALSE(b->AllowClick) << "until its page comes back";

  Tap("PageLetters/Letters");
  EXPECT_TRUE(Balloon("PageLetters/Letters")->isPopped) << "the new page's balloons react";
}

TEST_F(PageSwitchTest, ReturningToTheMenuShowsThePageReachedLast) {
  LoadMenu();
  Tap("PageMain/ToLetters");
  runner.Step(70);
  ASSERT_EQ(GameSettings::LastPageName, "PageLetters");
  // Only the fixture's constructor and destructor reset LastPageName, so a second load within one
  // test still finds the page reached last.
  LoadMenu();
  EXPECT_EQ(Page("PageLetters")->transform()->position(), glm::vec3(0));
  EXPECT_EQ(Page("PageMain")->transform()->position(), glm::vec3(0, 10, 0));

  Tap("PageLetters/BackHome");
  runner.Step(70);
  EXPECT_EQ(GameSettings::LastPageName, "PageMain");
  EXPECT_EQ(Page("PageMain")->transform()->position(), glm::vec3(0));
  // 15 is where a switch leaves the old page; 10 would mean it had been placed by loading.
  EXPECT_EQ(Page("PageLetters")->transform()->position(), glm::vec3(0, 15, 0));
}

// The targets are a name that matches nothing, the balloon's own page and an object that is not a
// page. Each must leave both pages in place and the balloons unlocked.
TEST_F(PageSwitchTest, ASwitchToNoOtherPageDoesNothing) {
  for (const char* target : {"NoSuchPage", "PageMain", "Main Camera"}) {
    SCOPED_TRACE(target);
    LoadMenu();
    // Clears the lines of the previous target, so that exactly one is expected each time.
    runner.platform().ClearLog();
    Balloon("PageMain/ToLetters")->SceneName = target;
    Tap("PageMain/ToLetters");
    runner.Step(70);
    EXPECT_EQ(Page("PageMain")->transform()->position(), glm::vec3(0));
    EXPECT_EQ(Page("PageLetters")->transform()->position(), glm::vec3(0, 10, 0));
    EXPECT_FALSE(Page("PageMain")->isPopping);
    EXPECT_TRUE(Balloon("PageMain/Lesson")->AllowClick);
    EXPECT_EQ(LogLinesWith(std::string("no other page \"") + target), 1);
  }
}

// A page moving at speed 0 would never arrive and its balloons would stay locked. The new page
// must therefore be in place within the tap's own frame, while the rename and the old page's exit
// still come one frame later.
TEST_F(PageSwitchTest, PagesWithNoSpeedSwitchAtOnceInsteadOfLockingTheMenu) {
  LoadMenu();
  Page("PageMain")->popSpeed = 0;
  Page("PageLetters")->popSpeed = 0;
  Tap("PageMain/ToLetters");
  EXPECT_EQ(Page("PageLetters")->transform()->position(), glm::vec3(0));
  EXPECT_TRUE(Balloon("PageLetters/Letters")->AllowClick);
  runner.Step();
  EXPECT_EQ(GameSettings::LastPageName, "PageLetters");
  EXPECT_EQ(Page("PageMain")->transform()->position(), glm::vec3(0, 15, 0));
}

}  // namespace
}  // namespace penny
