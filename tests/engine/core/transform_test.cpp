/*
 * Checks how Transform combines local values through parents, how reparenting treats the world
 * pose and sibling order, and how Euler degrees convert to quaternions and back. Tests set local
 * values on small hierarchies and compare the world values with results that can be worked by
 * hand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/engine/core/core_fixture.h"

namespace engine::testing {
namespace {

// Allows 1e-4 per component, since scaling and rotating in floats leaves small rounding errors,
// and prints the actual vector on failure.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class TransformTest : public CoreTest {};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
  Transform* parent = runtime.CreateGameObject("p")->transform();
  Transform* child = runtime.CreateGameObject("c", parent)->transform();
  parent->localPosition = {1, 2, 0};
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->localScale = {2, 2, 1};
  child->localPosition = {1, 0, 0};
  // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns by 90 degrees to
  // (0, 2, 0), and adding (1, 2, 0) gives (1, 4, 0).
  ExpectNear(child->position(), {1, 4, 0});
  ExpectNear(child->eulerAngles(), {0, 0, 90});
  ExpectNear(child->lossyScale(), {2, 2, 1});

  child->SetPosition({1, 2, 0});
  ExpectNear(child->localPosition, {0, 0, 0});
  ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({3, -1, 0})), {3, -1, 0});
}

TEST_F(TransformTest, MirroredParentFlipsChildren) {
  Transform* parent = runtime.CreateGameObject("p")->transform();
  Transform* child = runtime.CreateGameObject("c", parent)->transform();
  parent->localScale = {-1, 1, 1};
  child->localPosition = {2, 1, 0};
  ExpectNear(child->position(), {-2, 1, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
  Transform* parent = runtime.CreateGameObject("p")->transform();
  parent->localPosition = {5, 0, 0};
  parent->localScale = {2, 2, 2};
  Transform* a = runtime.CreateGameObject("a")->transform();
  a->localPosition = {1, 1, 0};
  // Keeping the world pose means new local values: position (-2, 0.5, 0) and scale 0.5 under a
  // parent at x = 5 with scale 2.
  a->SetParent(parent, true);
  ExpectNear(a->position(), {1, 1, 0});
  ExpectNear(a->lossyScale(), {1, 1, 1});

  Transform* b = runtime.CreateGameObject("b")->transform();
  b->localPosition = {1, 1, 0};
  b->SetParent(parent, false);
  // Here the local values are kept and the world pose moves: 5 + 2 * 1 = 7 and 0 + 2 * 1 = 2.
  ExpectNear(b->position(), {7, 2, 0});
  EXPECT_EQ(parent->childCount(), 2);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  b->SetSiblingIndex(0);
  EXPECT_EQ(parent->GetChild(0), b);

  parent->SetParent(b);  // would make a loop
  // The refused call leaves both links as they were: parent stays a root and b stays its child.
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(b->parent(), parent);
}

struct EulerCase {
  glm::vec3 degrees;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, QuatToEulerInvertsEulerToQuat) {
  const glm::vec3 d = GetParam().degrees;
  const glm::quat q = EulerToQuat(d);
  const glm::quat back = EulerToQuat(QuatToEuler(q));
  // A quaternion and its negative describe the same rotation, so a dot product of -1 is as good a
  // match as 1.
  EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 90}}, EulerCase{{0, 0, -45}}, EulerCase{{30, 60, 10}},
                                           EulerCase{{90, 0, 20}}, EulerCase{{0, 180, 0}},
                                           EulerCase{{-20, 350, 270}}));

TEST(EulerTest, ZRotationReadsBackInZeroTo360) {
  EXPECT_NEAR(QuatToEuler(EulerToQuat({0, 0, 90})).z, 90.0f, 1e-3f);
  EXPECT_NEAR(QuatToEuler(EulerToQuat({0, 0, -90})).z, 270.0f, 1e-3f);
  // Rotation about z by 90 turns +x into +y.
  const glm::vec3 v = EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0);
  EXPECT_NEAR(v.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::testing
