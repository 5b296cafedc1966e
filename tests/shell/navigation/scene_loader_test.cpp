/*
 * Exercises a curtain that closes over the page, loads a scene and gets out of the way again. A
 * call to LoadSceneAsync brings the parked curtain down, slides the clouds home and fades in the
 * backdrop for one second; then op is set and the scene arrives in the following frame. The
 * fixture builds the curtain in its closed layout, and the tests follow cloud positions, backdrop
 * alpha and the active scene through that sequence. Failed loads, repeated calls, an inactive
 * curtain and one kept across loads are covered as well.
 */
#include "shell/navigation/scene_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "tests/shell/navigation/navigation_fixture.h"

namespace penny {
namespace {

// A curtain as a scene lays it out: clouds in their closed places under one parent, and a
// backdrop, all children of the curtain.
class CurtainTest : public testing::NavigationTest {
 protected:
  // Only "Next_a" exists by default, so a test that needs another loadable scene must write it
  // before asking for it.
  CurtainTest() {
    WriteScene("Next_a");
    curtainObject = runtime().CreateGameObject("Curtain");
    curtain = curtainObject->AddComponent<SceneLoader>();
    clouds = runtime().CreateGameObject("Clouds", curtainObject->transform());
    for (const float x : kCloudX) {
      engine::GameObject* cloud = runtime().CreateGameObject("Cloud", clouds->transform());
      // The closed place of the cloud. The slide ends here, and a later close has to start from
      // this value again.
      cloud->transform()->localPosition = {x, 1.5f, 0};
      cloud->AddComponent<engine::SpriteRenderer>();
      cloudObjects.push_back(cloud);
    }
    backdrop = runtime()
                   .CreateGameObject("Backdrop", curtainObject->transform())
                   ->AddComponent<engine::SpriteRenderer>();
    // A colour with unequal channels, so a fade that touched more than the alpha would show.
    backdrop->color = {0.5f, 0.6f, 0.7f, 1.0f};
    curtain->CloudsParent = clouds->transform();
    curtain->Background = backdrop;
  }

  // World x equals the local x of the layout, because the curtain and the clouds' parent both stay
  // at x = 0.
  float CloudX(int i) const { return cloudObjects[i]->transform()->position().x; }
  bool Loaded() { return runtime().scenes().activeSceneName() == "Next_a"; }

  static constexpr float kCloudX[] = {-3.0f, 0.0f, 2.5f};
  engine::GameObject* curtainObject;
  SceneLoader* curtain;
  engine::GameObject* clouds;
  std::vector<engine::GameObject*> cloudObjects;
  engine::SpriteRenderer* backdrop;
};

TEST_F(CurtainTest, WaitsParkedAboveTheScreenWithCloudsAndBackdropHidden) {
  runner().Step();
  EXPECT_EQ(curtainObject->transform()->position(), glm::vec3(0, 10, -0.2f));
  EXPECT_FALSE(clouds->activeSelf());
  EXPECT_FALSE(backdrop->gameObject()->activeSelf());
  EXPECT_TRUE(curtainObject->activeSelf());
  runner().Step(60);
  EXPECT_FALSE(clouds->activeSelf()) << "nothing opens it by itself";
}

TEST_F(CurtainTest, CloudsSlideInFromTheirSidesTwoUnitsOverOneSecond) {
  runner().Step();
  // The first positions are set inside the call, before another frame runs. The cloud at 2.5 jumps
  // to 4.5, reaches 3.5 after 15 frames and ends at 2.5.
  curtain->LoadSceneAsync("Next");
  EXPECT_EQ(curtainObject->transform()->position(), glm::vec3(0, 0, -0.2f));
  EXPECT_TRUE(clouds->activeSelf());
  EXPECT_TRUE(backdrop->gameObject()->activeSelf());
  // From +-2 units out in the frame of the call, halfway after half a second, home at the end.
  const float sides[] = {-1.0f, -1.0f, 1.0f};  // the cloud at x = 0 comes from the left
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(CloudX(i), kCloudX[i] + 2.0f * sides[i], 1e-4f) << i;
  runner().Step(15);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(CloudX(i), kCloudX[i] + sides[i], 1e-3f) << i;
  float previous[3] = {CloudX(0), CloudX(1), CloudX(2)};
  // op stays null while the curtain closes, so this follows the whole slide and stops when the
  // load begins.
  while (curtain->op == nullptr) {
    runner().Step();
    for (int i = 0; i < 3; ++i) {
      // Multiplying by the side makes inward motion negative for both directions: a right cloud
      // has a negative change times 1, a left cloud a positive change times -1.
      EXPECT_LE((CloudX(i) - previous[i]) * sides[i], 1e-5f) << "cloud " << i << " only moves inwards";
      previous[i] = CloudX(i);
    }
  }
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(CloudX(i), kCloudX[i], 0.1f) << i;
}

// The curtain counts frame time, not frames.
class CurtainTiming : public CurtainTest, public ::testing::WithParamInterface<int> {};

TEST_P(CurtainTiming, TheBackdropIsOpaqueAndTheLoadStartsAfterOneSecond) {
  // Frames are run directly with this length, since the runner's Step would not follow the
  // parameter.
  const float dt = 1.0f / static_cast<float>(GetParam());
  runtime().Frame(dt);
  const float called = runtime().clock().time;
  curtain->LoadSceneAsync("Next");
  std::vector<float> alphas;
  int frames = 0;
  // The limit of 400 ends the loop if the load never comes; at 60 frames a second about 63 are
  // enough. The backdrop is read only while the old scene is loaded, because the load destroys it.
  for (; frames < 400 && !Loaded(); ++frames) {
    alphas.push_back(backdrop->color.a);
    EXPECT_EQ(glm::vec3(backdrop->color), glm::vec3(0.5f, 0.6f, 0.7f)) << "only the alpha fades";
    runtime().Frame(dt);
  }
  ASSERT_TRUE(Loaded());
  const float elapsed = runtime().clock().time - called;
  EXPECT_GE(elapsed, 1.0f);
  // The slack covers frame rounding and the frames between full closure and the swap. At 24 frames
  // a second the upper bound is 1.125 seconds.
  EXPECT_LE(elapsed, 1.0f + 3.0f * dt);
  // The call already applies one frame of the fade, so at 30 frames a second the first alpha is
  // about 0.033, not 0.
  EXPECT_NEAR(alphas.front(), dt, 1e-4f);
  EXPECT_FLOAT_EQ(alphas.back(), 1.0f) << "fully opaque before the new scene comes";
  for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]);
  EXPECT_EQ(runtime().Find("Curtain"), nullptr) << "the new scene replaced the curtain";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CurtainTiming, ::testing::Values(30, 60, 24),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST_F(CurtainTest, AMissingSceneOpensTheCurtainAgainSoThePageStaysUsable) {
  runner().Step();
  curtain->LoadSceneAsync("Nowhere");
  // 45 frames are 1.5 seconds, enough for the close to finish and the failed load to park the
  // curtain again.
  runner().Step(45);
  EXPECT_EQ(LogLinesWith("Nowhere_a"), 1);
  EXPECT_FALSE(curtain->isClosing());
  EXPECT_EQ(curtainObject->transform()->position(), glm::vec3(0, 10, -0.2f));
  EXPECT_FALSE(clouds->activeSelf());
  EXPECT_FALSE(backdrop->gameObject()->activeSelf());

  curtain->LoadSceneAsync("Next");
  EXPECT_NEAR(CloudX(2), kCloudX[2] + 2.0f, 1e-4f) << "the clouds start again from their closed places";
  EXPECT_NEAR(cloudObjects[2]->transform()->position().y, 1.5f, 1e-4f) << "not from where they bobbed to";
  runner().Step(45);
  EXPECT_TRUE(Loaded());
}

TEST_F(CurtainTest, ACurtainKeptAcrossLoadsOpensAgainOverTheNewScene) {
  // Without this the load would destroy the curtain, and the pointers used below would dangle.
  curtainObject->SetKeepAcrossLoads(true);
  runner().Step();
  curtain->LoadSceneAsync("Next");
  runner().Step(40);
  ASSERT_TRUE(Loaded());
  ASSERT_NE(runtime().Find("Curtain"), nullptr);
  EXPECT_FALSE(clouds->activeSelf()) << "the new scene is not left behind the clouds";
  EXPECT_EQ(curtainObject->transform()->position(), glm::vec3(0, 10, -0.2f));
}

TEST_F(CurtainTest, ASecondLoadWhileClosingIsIgnored) {
  WriteScene("Other_a");
  runner().Step();
  curtain->LoadSceneAsync("Next");
  runner().Step(10);
  curtain->LoadSceneAsync("Other");
  while (curtain->op == nullptr) runner().Step();
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(CloudX(i), kCloudX[i], 0.1f) << "cloud " << i << " kept its way home";
  // A single frame separates the start of the load from the new scene being active.
  runner().Step();
  EXPECT_TRUE(Loaded());
  // Longer than another full close, so a second request that had merely been queued would have
  // replaced the scene by now.
  runner().Step(40);
  EXPECT_TRUE(Loaded());
  EXPECT_EQ(LogLinesWith("Other_a"), 0);
}

// Two balloons tapped by two fingers in one frame.
TEST_F(CurtainTest, TwoLoadsInOneFrameOpenOnlyTheFirstScene) {
  // The second scene really exists, so its absence at the end means the call was dropped and not
  // that the load failed.
  WriteScene("Other_a");
  runner().Step();
  curtain->LoadSceneAsync("Next");
  curtain->LoadSceneAsync("Other");
  runner().Step(40);
  EXPECT_TRUE(Loaded());
  EXPECT_EQ(runtime().Find("Other_a"), nullptr);
}

TEST_F(CurtainTest, AnInactiveCurtainStillOpensTheScene) {
  runner().Step();
  curtainObject->SetActive(false);
  curtain->LoadSceneAsync("Next");
  EXPECT_EQ(LogLinesWith("inactive; loading \"Next\" without the curtain"), 1);
  // One frame is enough because the one-second close is skipped.
  runner().Step();
  EXPECT_TRUE(Loaded());
}

}  // namespace
}  // namespace penny
