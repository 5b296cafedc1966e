/*
 * Runs floaters in a bare runtime with a fixed frame of 1/30 s and compares their heights with
 * values worked out by hand. A floater bobs around its start height, FixFloating sends it back
 * there, and RestartFloating makes its current height the new start. In each state its speed is
 * held to two units a second.
 */
#include "shell/menu/floater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"

namespace penny {
namespace {

constexpr float kFloatStep = 1.0f / 30.0f;

class FloaterTest : public ::testing::Test {
 protected:
  Floater* Make(glm::vec3 at) {
    engine::GameObject* o = runtime.CreateGameObject("balloon");
    o->transform()->localPosition = at;
    return o->AddComponent<Floater>();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Frame(kFloatStep);
  }

  // Declared before runtime, which is built on it and must be destroyed first.
  engine::HeadlessPlatform platform;
  engine::Runtime runtime{platform};
};

TEST_F(FloaterTest, NeighboursBobTwoRadiansApart) {
  // With freq 0.5 a phase of 2 radians is 4 s, 120 frames: the right one is always where the
  // left one will be 4 s later.
  Floater* left = Make({0, 1, 3});
  // The two differ only in x, so one unit sideways accounts for the 2 radians.
  Floater* right = Make({1, 1, 3});
  std::vector<float> leftY, rightY;
  for (int i = 0; i < 300; ++i) {
    Step();
    leftY.push_back(left->transform()->localPosition.y);
    rightY.push_back(right->transform()->localPosition.y);
  }
  for (int i = 0; i + 120 < 300; i += 7) EXPECT_NEAR(rightY[i], leftY[i + 120], 1e-4f) << "frame " << i;
  const auto [low, high] = std::minmax_element(leftY.begin(), leftY.end());
  EXPECT_NEAR(*low, 1 - 0.2f, 0.01f) << "Ampl below the rest height";
  EXPECT_NEAR(*high, 1 + 0.2f, 0.01f) << "and above";
  EXPECT_EQ(left->transform()->localPosition.z, 0.0f) << "bobs at depth 0";
  EXPECT_EQ(left->transform()->localPosition.x, 0.0f);
}

TEST_F(FloaterTest, FixedItGlidesBackToRestAtTwoUnitsASecondAndStays) {
  Floater* f = Make({0, 1, 0});
  // Without amplitude the first frame leaves the height at 1, which keeps the figures below exact.
  f->Ampl = 0;
  Step();
  f->FixFloating();
  f->transform()->localPosition.y = 2;  // knocked a unit off its rest height
  Step();
  EXPECT_NEAR(f->transform()->localPosition.y, 2 - 2 * kFloatStep, 1e-5f);
  // With the step above that makes 15 frames of 2/30, exactly one unit.
  Step(14);
  EXPECT_NEAR(f->transform()->localPosition.y, 1, 1e-4f) << "half a second for one unit";
  f->Ampl = 0.5f;  // a fixed floater does not bob, whatever its amplitude
  Step(30);
  EXPECT_EQ(f->transform()->localPosition.y, 1.0f);
}

TEST_F(FloaterTest, RestartedItBobsAroundTheHeightItHasThen) {
  Floater* f = Make({0, 1, 0});
  Step();
  f->FixFloating();
  f->transform()->localPosition.y = 3;
  f->RestartFloating();
  EXPECT_FALSE(f->isFixed);
  EXPECT_EQ(f->start, 3.0f);
  float low = 10, high = -10;
  // 400 frames are 13.3 s, or 6.7 radians at freq 0.5: more than a full turn, so both extremes
  // occur whatever the phase.
  for (int i = 0; i < 400; ++i) {
    Step();
    low = std::min(low, f->transform()->localPosition.y);
    high = std::max(high, f->transform()->localPosition.y);
  }
  EXPECT_NEAR(low, 3 - 0.2f, 0.01f);
  EXPECT_NEAR(high, 3 + 0.2f, 0.01f);
}

TEST_F(FloaterTest, AFastBobIsFollowedAtTwoUnitsASecondAtMost) {
  Floater* f = Make({0, 0, 0});
  // Such a bob would reach 3 * 10 = 30 units a second, far above the limit, so some frames must
  // move by the full 2/30.
  f->Ampl = 3;
  f->freq = 10;
  Step();
  float fastest = 0;
  for (int i = 0; i < 60; ++i) {
    const float before = f->transform()->localPosition.y;
    Step();
    fastest = std::max(fastest, std::fabs(f->transform()->localPosition.y - before));
  }
  EXPECT_NEAR(fastest, 2 * kFloatStep, 1e-5f);
}

}  // namespace
}  // namespace penny
