/*
 * Checks the ways a scene change is requested: a pressed button, a start-up component and a direct
 * call by name. They share one naming rule, which adds a suffix to the bare name, so the tests
 * write scenes under the suffixed name and pass the bare one. A load replaces the current scene at
 * the start of a later frame, which is why the tests count frames before looking for old and new
 * objects.
 */
#include "shell/navigation/button_go_to_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_manager.h"
#include "shell/navigation/aspect_ratio_scene_name.h"
#include "shell/navigation/button_actions.h"
#include "shell/navigation/open_main_scene.h"
#include "shell/navigation/page_buttons.h"
#include "tests/shell/navigation/navigation_fixture.h"

namespace penny {
namespace {

using testing::CountingPage;
using testing::NavigationTest;

// The suffix is added without looking at the name: an empty name gives "_a" and "Menu_a" gives
// "Menu_a_a", so callers must pass the bare name.
TEST(AspectRatioSceneNameTest, AppendsTheSuffixToAnyName) {
  const struct {
    std::string name, scene;
  } cases[] = {{"IntroScene", "IntroScene_a"},
               {"Math_Add_level1", "Math_Add_level1_a"},
               {"", "_a"},
               {"Menu_a", "Menu_a_a"}};
  for (const auto& c : cases) EXPECT_EQ(AspectRatioSceneName::GetSceneName(c.name), c.scene) << c.name;
}

TEST_F(NavigationTest, ASceneButtonLoadsItsSceneWithTheSuffixTwoFramesAfterThePress) {
  WriteScene("Target_a");
  WriteScene("Target");  // never the bare name
  auto* button = Button("Go", {1, 1, 0})->AddComponent<ButtonGoToScene>();
  button->SceneName = "Target";
  runner().Step();

  // Counting the press frame as 1, the old scene is still there after frames 2 and 3, and frame 4
  // begins with the new one.
  runner().TouchDownAt({1, 1});
  runner().Step();
  runner().TouchUpAt({1, 1});
  runner().Step();
  EXPECT_NE(runtime().Find("Go"), nullptr) << "the load is asked for two frames after the press";
  runner().Step();
  EXPECT_NE(runtime().Find("Go"), nullptr) << "and takes effect at the start of the frame after";
  runner().Step();
  EXPECT_EQ(runtime().scenes().activeSceneName(), "Target_a");
  EXPECT_NE(runtime().Find("Target_a"), nullptr);
  EXPECT_EQ(runtime().Find("Go"), nullptr) << "the load replaced the old scene";
}

TEST_F(NavigationTest, AMissingSceneIsOneLogLineAndTheCurrentSceneStaysUsable) {
  auto* page = runtime().CreateGameObject("Page")->AddComponent<CountingPage>();
  Button("Next", {-2, 0, 0})->AddComponent<GoNextButton>();
  Button("Go", {2, 0, 0})->AddComponent<ButtonGoToScene>()->SceneName = "NoSuchPage";
  runner().Step();

  runner().TapAt({2, 0});
  runner().Step(3);
  // One line per attempt: the second tap below brings the count to 2.
  EXPECT_EQ(LogLinesWith("NoSuchPage_a"), 1);
  EXPECT_NE(runtime().Find("Go"), nullptr);

  runner().TapAt({-2, 0});
  runner().Step(2);
  EXPECT_EQ(page->nextFrames.size(), 1u) << "the page still answers its buttons";
  runner().TapAt({2, 0});
  runner().Step(3);
  EXPECT_EQ(LogLinesWith("NoSuchPage_a"), 2) << "and the scene button still tries again";
}

TEST_F(NavigationTest, TheStartUpSceneHandsOverToTheIntroScene) {
  WriteScene("IntroScene_a");
  runtime().CreateGameObject("Startup")->AddComponent<OpenMainScene>();
  runner().Step(2);
  EXPECT_EQ(runtime().scenes().activeSceneName(), "IntroScene_a");
  EXPECT_EQ(runtime().Find("Startup"), nullptr);
}

TEST_F(NavigationTest, LoadSceneByNameReplacesEveryLoadedScene) {
  WriteScene("Menu_a");
  runtime().CreateGameObject("Old");
  ButtonActions::LoadSceneByName("Menu");
  // No button delay applies to a direct call, so a single frame completes the load.
  runner().Step();
  EXPECT_EQ(runtime().scenes().activeSceneName(), "Menu_a");
  EXPECT_EQ(runtime().Find("Old"), nullptr);
  EXPECT_EQ(runtime().Find("Main Camera"), nullptr);
}

}  // namespace
}  // namespace penny
