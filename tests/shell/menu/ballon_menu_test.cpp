/*
 * Taps balloons in the Menu_a scene on a headless runner and checks, frame by frame, what each tap
 * sets off. A tap that opens a scene locks the balloons, plays a sound and writes page parameters
 * into the static GameSettings; the pop and the scene change follow over later frames, so the
 * tests step the runner and note when each effect shows. Further tests cover a scene that does not
 * exist, one that fails to load and a curtain that delays the change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "shell/navigation/scene_loader.h"
#include "tests/shell/menu/menu_scene.h"

namespace penny {
namespace {

// Clips are compared by pointer, so inflate and pop are told apart although their samples are
// identical.
std::shared_ptr<engine::AudioClip> Clip(const char* name) {
  return std::make_shared<engine::AudioClip>(name, std::vector<float>(22050, 0.1f), 22050, 1);
}

using BalloonOpeningTest = MenuSceneTest;

TEST_F(BalloonOpeningTest, SwellsPopsAndOpensItsSceneAboutNineTenthsOfASecondLater) {
  LoadMenu();
  engine::Ref<BallonMenu> lesson = Balloon("PageMain/Lesson");
  const auto inflate = Clip("inflate");
  const auto pop = Clip("pop");
  lesson->InflateSound = inflate;
  lesson->PopSound = pop;
  engine::Ref<engine::Transform> picture = runner.Find("PageMain/Lesson/Picture")->transform();
  engine::Ref<engine::Transform> caption = runner.Find("PageMain/Lesson/Caption")->transform();
  const auto& plays = runner.runtime().Service<engine::Audio>().recorder().plays();
  // Sounds are counted from here, since the menu may have played some already; plays is a live
  // view that grows as the test steps.
  const std::size_t playsBefore = plays.size();

  Tap("PageMain/Lesson");
  for (BallonMenu* balloon : runner.runtime().FindObjectsOfType<BallonMenu>(true))
    EXPECT_FALSE(balloon->AllowClick) << balloon->gameObject()->Path() << " still takes taps";
  EXPECT_TRUE(lesson->isPopped);
  EXPECT_EQ(GameSettings::settingVal1, 2);
  EXPECT_EQ(GameSettings::settingVal2, 7);
  EXPECT_EQ(lesson->GetComponent<engine::SortingGroup>()->sortingOrder, 5) << "drawn over its neighbours";
  ASSERT_EQ(plays.size(), playsBefore + 1);
  EXPECT_EQ(plays.back().request.clip, inflate);
  EXPECT_FLOAT_EQ(plays.back().request.volume, 0.4f) << "at the effects volume";
  EXPECT_FALSE(plays.back().request.loop);

  Tap("PageMain/Missing");  // a second balloon does not react any more
  EXPECT_EQ(LogLinesWith("Nowhere_a"), 0);
  EXPECT_FALSE(Balloon("PageMain/Missing")->isPopped);

  // The tap on the second balloon already stepped one frame past the press, so counting starts at
  // 1.
  int frame = 1, popFrame = -1, goneFrame = -1, loadFrame = -1;
  float scaleAtPop = 0, riseAtPop = 0;
  bool captionGrew = false;
  while (frame < 60 && loadFrame < 0) {
    runner.Step();
    ++frame;
    // Leaves before caption and picture are read again, as both belong to the menu scene.
    if (Scene() != "Menu_a") {
      loadFrame = frame;
      break;
    }
    if (caption->localScale.x > 2.2f) captionGrew = true;
    // The inflating sound was the first new play, so a second one marks the pop.
    if (popFrame < 0 && plays.size() == playsBefore + 2) {
      popFrame = frame;
      scaleAtPop = picture->localScale.x;
      riseAtPop = picture->localPosition.y;
    }
    if (goneFrame < 0 && picture->childCount() == 0) goneFrame = frame;
  }
  // 0.5 s of swelling, the pop, 0.1 s, the balloon vanishes, 0.3 s and a frame.
  EXPECT_GE(popFrame, 14);
  EXPECT_LE(popFrame, 16);
  EXPECT_EQ(plays[playsBefore + 1].request.clip, pop);
  // 0.6 is a starting scale of 0.5 times 1.2.
  EXPECT_NEAR(scaleAtPop, 0.6f, 1e-4f) << "1.2 times its size";
  EXPECT_NEAR(riseAtPop, 0.25f * 0.5f, 0.01f) << "a quarter unit a second upwards";
  EXPECT_TRUE(captionGrew);
  EXPECT_GE(goneFrame - popFrame, 3);
  EXPECT_LE(goneFrame - popFrame, 4);
  // At 30 frames a second the steps add up to 15 + 3 + 9 + 1 = 28 frames. A load that never came
  // leaves -1 and fails here.
  EXPECT_GE(loadFrame, 26) << "about 0.9 s";
  EXPECT_LE(loadFrame, 31);
  EXPECT_EQ(Scene(), "Lesson_a");
  EXPECT_EQ(SettingsProbe::started, 1);
  EXPECT_EQ(SettingsProbe::seen1, 2) << "the page finds the balloon's parameters when it starts";
  EXPECT_EQ(SettingsProbe::seen2, 7);
}

// The missing scene stops the opening before the pop, so the balloon keeps its child and its
// AllowClick. Each wait of 40 frames outlasts a normal opening, which takes 31 at most.
TEST_F(BalloonOpeningTest, ABalloonWithoutItsSceneSaysSoOnceAndTheMenuStaysUsable) {
  LoadMenu();
  Tap("PageMain/Missing");
  runner.Step(40);
  Tap("PageMain/Missing");
  runner.Step(40);
  EXPECT_EQ(Scene(), "Menu_a");
  EXPECT_EQ(LogLinesWith("Nowhere_a"), 1);
  EXPECT_FALSE(Balloon("PageMain/Missing")->isPopped);
  EXPECT_TRUE(Balloon("PageMain/Missing")->AllowClick);
  EXPECT_EQ(runner.Find("PageMain/Missing/Picture")->transform()->childCount(), 1) << "it did not pop";
  EXPECT_TRUE(Balloon("PageMain/Lesson")->AllowClick);

  Tap("PageMain/Lesson");
  runner.Step(40);
  EXPECT_EQ(Scene(), "Lesson_a");
}

// Unlike a missing scene, a broken one shows only after the pop, so this balloon stays locked
// while the others are released.
TEST_F(BalloonOpeningTest, ASceneThatFailsToLoadGivesTheOtherBalloonsBack) {
  LoadMenu();
  Tap("PageMain/Broken");
  runner.Step(40);
  EXPECT_EQ(Scene(), "Menu_a");
  EXPECT_GE(LogLinesWith("Broken_a"), 1) << "the engine says why";
  EXPECT_FALSE(Balloon("PageMain/Broken")->AllowClick) << "that balloon has popped";
  EXPECT_TRUE(Balloon("PageMain/Lesson")->AllowClick);
  EXPECT_TRUE(Balloon("PageMain/ToLetters")->AllowClick);

  Tap("PageMain/Lesson");
  runner.Step(40);
  EXPECT_EQ(Scene(), "Lesson_a");
}

TEST_F(BalloonOpeningTest, BehindTheCurtainTheSceneOpensASecondLater) {
  LoadMenu();
  engine::Runtime& runtime = runner.runtime();
  engine::GameObject* root = runtime.CreateGameObject("Curtain");
  engine::GameObject* clouds = runtime.CreateGameObject("Clouds", root->transform());
  runtime.CreateGameObject("Cloud", clouds->transform())->AddComponent<engine::SpriteRenderer>();
  auto* curtain = root->AddComponent<SceneLoader>();
  curtain->CloudsParent = clouds->transform();
  curtain->Background =
      runtime.CreateGameObject("Backdrop", root->transform())->AddComponent<engine::SpriteRenderer>();
  runner.Step();
  BallonMenu* balloon = Balloon("PageMain/Curtained");
  balloon->sceneLoader = curtain;  // it looks for the curtain when it starts, before this one came

  Tap("PageMain/Curtained");
  int frame = 1;
  // Frame 34 is past the latest direct opening, 31, so a menu still shown here means the curtain
  // holds the change back.
  while (frame < 34) {
    runner.Step();
    ++frame;
  }
  EXPECT_EQ(Scene(), "Menu_a");
  EXPECT_TRUE(curtain->isClosing()) << "the curtain is closing instead";
  while (frame < 90 && Scene() == "Menu_a") {
    runner.Step();
    ++frame;
  }
  EXPECT_EQ(Scene(), "Lesson_a");
  EXPECT_GE(frame, 55) << "about 1.9 s";
  EXPECT_LE(frame, 64);
}

}  // namespace
}  // namespace penny
