/*
 * Drives HeadlessRunner from outside: loads a scene, queues touches given as world points, steps
 * frames and reads the results from the runtime. A queued touch shows up in the frame of the next
 * Step, so each touch call is followed by one before anything is checked.
 */
#include "engine/headless/headless_runner.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace engine {
namespace {

class HeadlessRunnerTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so runner already exists here although it is
  // declared below.
  HeadlessRunnerTest() { runner.platform().SetQuiet(true); }
  HeadlessRunner runner{{800, 600}, PENNY_TEST_FIXTURES};
};

TEST_F(HeadlessRunnerTest, TouchesAtWorldPointsLandOnTheirColliders) {
  ASSERT_TRUE(runner.LoadScene("Engine_a"));
  runner.Step();
  auto* ball = runner.Get<CircleCollider2D>("Canvas/Ball");
  ASSERT_NE(ball, nullptr);

  // Inside the ball and the button behind it; the ball is later in the hierarchy.
  runner.TouchDownAt({-0.1f, -0.1f}, 3);
  runner.Step();
  const auto& touches = runner.runtime().input().touches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  // Takes the recorded screen position back to the world, which shows that the runner and the
  // camera agree on the mapping.
  const glm::vec3 world = Camera::main()->ScreenToWorldPoint(glm::vec3(touches[0].position, 0.0f));
  EXPECT_NEAR(world.x, -0.1f, 1e-4f);
  EXPECT_EQ(runner.runtime().physics().OverlapPoint(glm::vec2(world)), ball);

  runner.TouchUpAt({-0.1f, -0.1f}, 3);
  runner.Step();
  EXPECT_EQ(runner.runtime().input().touches()[0].phase, TouchPhase::Ended);
  // The Ended record lasts one frame; this step clears it.
  runner.Step();
  EXPECT_TRUE(runner.runtime().input().touches().empty());
}

TEST_F(HeadlessRunnerTest, StepsAtAFixedThirtiethOfASecond) {
  runner.Step(30);
  EXPECT_EQ(runner.runtime().clock().frameCount, 30u);
  // Thirty additions of 1/30 in float need not give exactly 1, hence the tolerance.
  EXPECT_NEAR(runner.runtime().clock().time, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(runner.runtime().clock().deltaTime, 1.0f / 30.0f);
}

TEST_F(HeadlessRunnerTest, AMissingSceneIsAnErrorAndNothingChanges) {
  ASSERT_TRUE(runner.LoadScene("Engine_a"));
  const LoadResult result = runner.LoadScene("NoSuchScene_a");
  EXPECT_FALSE(result);
  // The error text must name the scene that was asked for.
  EXPECT_NE(result.error.find("NoSuchScene_a"), std::string::npos);
  EXPECT_NE(runner.Find("Canvas/Ball"), nullptr);
  EXPECT_EQ(runner.runtime().scenes().activeSceneName(), "Engine_a");
}

}  // namespace
}  // namespace engine
