/*
 * Checks the Utils helpers in two groups. The fixture tests queue touch events, run a frame so
 * that the input takes them in, and then ask Utils what was pressed, dragged or lifted; they also
 * cover transforms, child searches and a scale animation, which need a live runtime. The pure
 * tests call shuffles, angles, pivots and texture scaling directly, with results worked out by
 * hand.
 */
#include "shell/utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace penny {
namespace {

using engine::Touch;
using engine::TouchEvent;
using Kind = TouchEvent::Kind;

// 1280x720 screen, camera size 5: 72 pixels a world unit, world origin at the screen centre.
class UtilsTest : public ::testing::Test {
 protected:
  UtilsTest() {
    platform.SetQuiet(true);
    engine::GameObject* cam = runtime.CreateGameObject("Main Camera");
    cam->transform()->localPosition = {0, 0, -10};
    cam->AddComponent<engine::Camera>();
    left = Box("left", {-2, 0, 0});
    right = Box("right", {2, 0, 0});
  }

  engine::BoxCollider2D* Box(const char* name, glm::vec3 at) {
    engine::GameObject* o = runtime.CreateGameObject(name);
    o->transform()->localPosition = at;
    return o->AddComponent<engine::BoxCollider2D>();
  }
  // Turns a world point into screen pixels: (-2, 0) becomes (496, 360). The event is only queued,
  // so nothing changes until the next Step.
  void Send(Kind kind, int finger, glm::vec2 world) {
    runtime.input().Enqueue(TouchEvent{kind, finger, world * 72.0f + glm::vec2(640, 360)});
  }
  void Step() { runtime.Frame(1.0f / 30.0f); }

  // Must stay declared before the runtime, which is built from it and is destroyed first.
  engine::HeadlessPlatform platform;
  engine::Runtime runtime{platform};
  engine::BoxCollider2D* left;
  engine::BoxCollider2D* right;
};

TEST_F(UtilsTest, APressBeginsOnTheColliderOnlyInItsFirstFrame) {
  Touch t;
  // Finger 5 and not 0, so a reported finger can be told from a cleared record.
  Send(Kind::Down, 5, {-2, 0});
  Step();
  EXPECT_TRUE(Utils::InputDown(left, t));
  EXPECT_EQ(t.fingerId, 5);
  EXPECT_FALSE(Utils::InputDown(right, t));
  EXPECT_EQ(t.fingerId, 0) << "the out record is cleared first";
  Step();
  EXPECT_FALSE(Utils::InputDown(left, t)) << "a held finger is no new press";
}

TEST_F(UtilsTest, SlidingOntoAColliderDoesNotPressIt) {
  Touch t;
  // The press starts between the two boxes. Moving onto one later must not count, since only the
  // place where the finger went down matters.
  Send(Kind::Down, 5, {0, 0});
  Step();
  EXPECT_FALSE(Utils::InputDown(left, t));
  Send(Kind::Move, 5, {-2, 0});
  Step();
  EXPECT_FALSE(Utils::InputDown(left, t));
}

TEST_F(UtilsTest, TwoFingersOnOneColliderReportTheLaterOne) {
  Touch t;
  // The fingers land 0.2 units either side of the box's centre, so position does not favour one;
  // the order of the events decides.
  Send(Kind::Down, 5, {-2.2f, 0});
  Send(Kind::Down, 6, {-1.8f, 0});
  Step();
  ASSERT_TRUE(Utils::InputDown(left, t));
  EXPECT_EQ(t.fingerId, 6);
}

TEST_F(UtilsTest, OverlappingCollidersOnlyTheFrontOneReacts) {
  // The camera sits at z -10, so z -1 is one unit nearer to it than the left box at z 0.
  engine::BoxCollider2D* front = Box("front", {-2, 0, -1});
  Touch t;
  Send(Kind::Down, 5, {-2, 0});
  Step();
  EXPECT_TRUE(Utils::InputDown(front, t));
  EXPECT_FALSE(Utils::InputDown(left, t));
}

TEST_F(UtilsTest, AFollowedFingerThatLiftedIsNoLongerPressed) {
  Touch followed;
  Send(Kind::Down, 5, {-2, 0});
  // A second finger keeps the input from being empty once finger 5 lifts, so the checks below must
  // tell fingers apart by id.
  Send(Kind::Down, 6, {3, 1});
  Step();
  ASSERT_TRUE(Utils::InputDown(left, followed));
  Step();
  EXPECT_TRUE(Utils::InputPressed(followed));
  EXPECT_FALSE(Utils::InputUp(followed));

  // Lifting and the other finger's move arrive in one frame. InputUp is true for that frame and
  // false again in the next.
  Send(Kind::Up, 5, {-2, 0});
  Send(Kind::Move, 6, {3, 2});
  Step();
  EXPECT_FALSE(Utils::InputPressed(followed));
  EXPECT_TRUE(Utils::InputUp(followed));
  Send(Kind::Move, 6, {3, -2});
  Step();
  EXPECT_FALSE(Utils::InputPressed(followed)) << "another finger moving elsewhere does not count";
  EXPECT_FALSE(Utils::InputUp(followed));
  const glm::vec3 p = Utils::InputPosition(followed);
  EXPECT_NEAR(p.x, 3.0f, 1e-4f) << "falls back to the first remaining touch";
  EXPECT_NEAR(p.y, -2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(p.z, -10.0f) << "at the camera's depth";
}

TEST_F(UtilsTest, PositionsWithoutTouchesAreTheOrigin) {
  Step();
  EXPECT_EQ(Utils::InputPosition(), glm::vec3(0.0f));
  EXPECT_EQ(Utils::InputPosition(Touch{}), glm::vec3(0.0f));
  EXPECT_FALSE(Utils::InputDown());
  EXPECT_FALSE(Utils::GetTouch(left).has_value());
}

TEST_F(UtilsTest, MultipleInputPressedListsEveryFingerDownOnTheCollider) {
  // Finger 6, on the other box, goes down between the two that count, so points[1] belongs to
  // finger 7.
  Send(Kind::Down, 5, {-2.25f, 0.25f});
  Send(Kind::Down, 6, {2, 0});
  Send(Kind::Down, 7, {-1.75f, -0.25f});
  Step();
  const std::vector<glm::vec3> points = Utils::MultipleInputPressed(left);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, -2.25f, 1e-4f);
  EXPECT_NEAR(points[1].y, -0.25f, 1e-4f);
  // World depth 0 here, unlike InputPosition, which answers at the camera's depth.
  EXPECT_EQ(points[0].z, 0.0f);
}

TEST_F(UtilsTest, DragIsTheFingersMoveInWorldUnitsFromTheScreenOrigin) {
  Send(Kind::Down, 5, {-2, 0});
  Step();
  // Moves the finger from pixel 496 to 568, a delta of 72 pixels or one world unit. Read as a
  // screen position, 72 gives (72 - 640) / 72, about -7.89.
  runtime.input().Enqueue(TouchEvent{Kind::Move, 5, glm::vec2(-2, 0) * 72.0f + glm::vec2(640 + 72, 360)});
  Step();
  // A pixel delta is converted as if it were a screen position, so it lands near the corner.
  EXPECT_NEAR(Utils::InputDrag().x, 1.0f - 1280.0f / 144.0f, 1e-3f);
  // No finger is on the right box, so its drag is zero.
  EXPECT_EQ(Utils::InputDrag(right), glm::vec2(0.0f));
}

TEST_F(UtilsTest, LookAt2DTurnsAboutZOnly) {
  engine::Transform* t = runtime.CreateGameObject("t")->transform();
  t->localPosition = {1, 1, 0};
  t->SetLocalEulerAngles({30, 40, 0});
  // Seen from (1, 1) the target (1, 5) is straight up, hence 90 degrees. Its depth of 3 is
  // ignored, and the earlier turns about x and y are wiped.
  Utils::LookAt2D(t, {1, 5, 3});
  EXPECT_NEAR(t->eulerAngles().x, 0.0f, 1e-3f);
  EXPECT_NEAR(t->eulerAngles().y, 0.0f, 1e-3f);
  EXPECT_NEAR(t->eulerAngles().z, 90.0f, 1e-3f);
  const glm::quat before = t->localRotation;
  // Looking at its own position gives no direction, so the rotation must stay exactly as it was.
  Utils::LookAt2D(t, t->position());
  EXPECT_EQ(t->localRotation, before);
  Utils::LookAt2DDirection(t, {-1, 0, 0});
  EXPECT_NEAR(t->eulerAngles().z, 180.0f, 1e-3f);
}

TEST_F(UtilsTest, ClearChildsLeavesNothingForAFollowingSearch) {
  engine::Transform* parent = runtime.CreateGameObject("p")->transform();
  runtime.CreateGameObject("a", parent);
  runtime.CreateGameObject("b", parent);
  Utils::ClearChilds(parent);
  // Checked without running a frame: the children must be gone from the parent as soon as the call
  // returns.
  EXPECT_EQ(parent->childCount(), 0);
  EXPECT_EQ(Utils::GetChildByName(parent, "a"), nullptr);
  EXPECT_EQ(runtime.Find("p/b"), nullptr);
}

TEST_F(UtilsTest, GetChildByNameSearchesSelfAndInactiveDescendants) {
  engine::Transform* root = runtime.CreateGameObject("root")->transform();
  engine::Transform* mid = runtime.CreateGameObject("mid", root)->transform();
  engine::Transform* deep = runtime.CreateGameObject("deep", mid)->transform();
  runtime.CreateGameObject("deep", root);  // later in depth-first order
  // Also makes the "deep" under it inactive, yet the search must still return that one ahead of
  // the active "deep" directly under root.
  mid->gameObject()->SetActive(false);
  EXPECT_EQ(Utils::GetChildByName(root, "deep"), deep);
  EXPECT_EQ(Utils::GetChildByName(root, "root"), root);
  EXPECT_EQ(Utils::GetChildByName(root, "Deep"), nullptr) << "case-sensitive";
}

TEST(UtilsPureTest, ShuffleKeepsTheElements) {
  // A fixed seed makes the run repeatable; a shuffle may by chance return the original order,
  // which would fail the inequality below.
  engine::Random::InitState(7);
  std::vector<int> empty;
  EXPECT_TRUE(Utils::Shuffle(empty).empty());
  std::vector<int> one{4};
  EXPECT_EQ(Utils::Shuffle(one), std::vector<int>{4});
  std::vector<int> many(20);
  std::iota(many.begin(), many.end(), 0);
  std::vector<int> shuffled = many;
  Utils::Shuffle(shuffled);
  EXPECT_NE(shuffled, many);
  // Sorting brings back 0 to 19 only if no element was lost or doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, many);
}

// The span overload promises more than the vector one: no element keeps its place. An ordinary
// shuffle of six manages that in about 37% of runs, so 50 trials in a row would not pass by luck.
TEST(UtilsPureTest, ArrayShuffleMovesEveryElement) {
  engine::Random::InitState(11);
  for (int trial = 0; trial < 50; ++trial) {
    // Each value equals its index and is reset for every trial, so values[i] == i means an element
    // that did not move.
    int values[6] = {0, 1, 2, 3, 4, 5};
    Utils::Shuffle(std::span<int>(values));
    for (int i = 0; i < 6; ++i) EXPECT_NE(values[i], i);
  }
}

TEST(UtilsPureTest, ConvertToAngle180) {
  // Whole turns are removed until the angle fits: 190 - 360 = -170 and 725 - 720 = 5. Both ends of
  // the range are kept, so 180 and -180 each stay as they are.
  const std::pair<float, float> cases[] = {{0, 0}, {190, -170}, {-190, 170}, {540, 180}, {725, 5}, {-725, -5},
                                           {180, 180}, {-180, -180}};
  for (auto [in, out] : cases) EXPECT_FLOAT_EQ(Utils::ConvertToAngle180(in), out) << in;
}

TEST(UtilsPureTest, GetPivotIsAFractionOfTheRectangle) {
  engine::Sprite sprite;
  sprite.rect = {10, 20, 200, 100};
  // 50 / 200 = 0.25 and 100 / 100 = 1. The rectangle's own offset of 10, 20 plays no part.
  sprite.pivot = {50, 100};
  EXPECT_EQ(Utils::GetPivot(sprite), glm::vec2(0.25f, 1.0f));
}

TEST(UtilsPureTest, ScaleTextureSamplesBilinearly) {
  engine::Texture source(2, 1, engine::TextureFormat::Alpha8);
  source.SetPixel(0, 0, {0, 0, 0, 255});
  source.SetPixel(1, 0, {255, 255, 255, 255});
  const auto scaled = Utils::ScaleTexture(source, 4, 1);
  EXPECT_EQ(scaled->format(), engine::TextureFormat::Alpha8);
  ASSERT_EQ(scaled->width(), 4);
  // x / w = 0, 0.25, 0.5, 0.75 against texel centres 0.25 and 0.75.
  EXPECT_EQ(scaled->GetPixel(0, 0).r, 0);
  EXPECT_EQ(scaled->GetPixel(1, 0).r, 0);
  // Halfway between the two texel centres: 127.5, rounded up.
  EXPECT_EQ(scaled->GetPixel(2, 0).r, 128);
  EXPECT_EQ(scaled->GetPixel(3, 0).r, 255);
}

// An empty component, there only to own the sequence.
class Animated : public engine::Component {};

TEST_F(UtilsTest, AnimateScaleEndsExactlyAtTheTarget) {
  auto* owner = runtime.CreateGameObject("o")->AddComponent<Animated>();
  engine::Transform* t = owner->transform();
  engine::SequenceHandle h = owner->StartSequence(Utils::AnimateScale(t, glm::vec3(1), glm::vec3(3), 0.1f));
  EXPECT_NEAR(t->localScale.x, 1.0f + 2.0f * 0.0f, 1e-4f) << "no time has passed before the first frame";
  // Five frames of 1/30 s make about 0.167 s, past the 0.1 s the animation lasts.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FALSE(h.IsRunning());
  // Compared exactly, so a last step that stops just short of the target or overshoots it fails.
  EXPECT_EQ(t->localScale, glm::vec3(3));
}

}  // namespace
}  // namespace penny
