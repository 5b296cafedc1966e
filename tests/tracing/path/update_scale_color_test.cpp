/*
 * Checks a component that scales and tints a sprite by the values stored on the curve point where
 * a walker stands. The tests build a path, a walker and a sprite, choose the point either by
 * writing the walker's index or by letting it walk, and step the runner. The sprite is then
 * compared with the result of closing a fixed share of the remaining difference each frame. Other
 * cases make sure that the sprite is left alone when there is no point to read.
 */
#include "tracing/path/update_scale_color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/platform/temp_folder.h"
#include "tracing/register_components.h"

namespace penny {
namespace {

constexpr float kFrame = engine::HeadlessRunner::kStep;
const glm::vec4 kWhite(1.0f);
// The x and y factors differ, so a swapped axis or a single factor used for both would show.
const glm::vec3 kScale(2.0f, 3.0f, 1.0f);

// What a test point carries: the value multiplies the sprite's original scale and the colour is
// what its tint moves to.
struct Point {
  glm::vec3 position;
  float value;
  glm::vec4 colour;
};
const std::vector<Point> kPoints = {
    {{0, 0, 0}, 1.0f, {1, 0, 0, 0.5f}},
    {{1, 0, 0}, 0.0f, {0, 0, 1, 0.25f}},
    {{2, 0, 0}, 2.0f, {0, 1, 0, 1}},
};

class UpdateScaleColorTest : public ::testing::Test {
 protected:
  UpdateScaleColorTest() {
    runner.platform().SetQuiet(true);
    RegisterTracingComponents(runner.runtime().registry());
  }

  // A walker resting on `index` of a three-point path, and a white sprite following it.
  UpdateScaleColor* NewFollower(int index) {
    // Each call builds a whole new set of objects and redirects the walker and sprite members to
    // it.
    auto* curve = runner.runtime().CreateGameObject("Path")->AddComponent<SimpleBezierCurve>();
    for (const Point& p : kPoints) {
      SimpleBezierCurvePoint point = SimpleBezierCurvePoint::Create(p.position, 0);
      point.FloatValue = p.value;
      point.ColorValue = p.colour;
      curve->CurvePoints.push_back(point);
    }
    walker = runner.runtime().CreateGameObject("Walker")->AddComponent<SimpleBezierCurveWalker>();
    walker->curve = curve;
    walker->RunAtStart = false;
    // Written directly, without a walk, so that a test can also pick indices outside the path.
    walker->_currentPositionIndex = index;
    engine::GameObject* object = runner.runtime().CreateGameObject("Sprite");
    // Set before the first frame, because the follower takes the scale it finds at its start as
    // the original one.
    object->transform()->localScale = kScale;
    sprite = object->AddComponent<engine::SpriteRenderer>();
    auto* follower = object->AddComponent<UpdateScaleColor>();
    follower->curveWalker = walker;
    return follower;
  }

  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
  SimpleBezierCurveWalker* walker = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
};

// Works for both vec3 and vec4, taking the number of components from the type.
template <class V>
void ExpectNear(const V& actual, const V& expected) {
  for (int i = 0; i < V::length(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}

// At smoothing 5 each frame closes 5/30 = 1/6 of the gap, so 5/6 of it is left after one frame and
// 125/216 after three. On value 2 the x scale then is 4 - 2 * 125/216, about 2.84.
TEST_F(UpdateScaleColorTest, EasesTowardsThePointTheWalkerStandsOn) {
  struct Case {
    const char* name;
    int index;
    bool ignoreAlpha;
    float smoothing;
    int frames;
  };
  // After 90 frames the remainder is far below the tolerance. Smoothing 60 gives a share of 2,
  // which is capped at 1, so the target is reached in a single frame without overshooting.
  const Case cases[] = {
      {"value 0 shrinks", 1, true, 5.0f, 1},   {"value 0 shrinks to nothing", 1, true, 5.0f, 90},
      {"alpha taken", 0, false, 5.0f, 1},      {"alpha ignored", 0, true, 5.0f, 2},
      {"grows on value 2", 2, false, 5.0f, 3}, {"fast smoothing lands at once", 1, false, 60.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateScaleColor* follower = NewFollower(c.index);
    follower->IgnoreAlpha = c.ignoreAlpha;
    follower->smoothing = c.smoothing;
    runner.Step(c.frames);

    const Point& p = kPoints[static_cast<std::size_t>(c.index)];
    // With alpha ignored the target alpha is 1, the value the white sprite already has, so it must
    // not change.
    const glm::vec4 colour(glm::vec3(p.colour), c.ignoreAlpha ? 1.0f : p.colour.a);
    // Each frame closes the same share of what is left.
    const float left = std::pow(1.0f - std::min(1.0f, c.smoothing * kFrame), static_cast<float>(c.frames));
    ExpectNear(sprite->color, colour + (kWhite - colour) * left);
    ExpectNear(sprite->transform()->localScale, kScale * p.value + (kScale - kScale * p.value) * left);
    // The original scale has to stay fixed: if the target were taken from the current scale, the
    // value would be applied again in each frame.
    EXPECT_EQ(follower->originalScale, kScale);
    runner.runtime().DestroyLoadedScenes();
  }
}

// The path has points 0 to 2, so 3 is the first index past it. Equality is exact because not even
// a small step towards a target is allowed.
TEST_F(UpdateScaleColorTest, LeavesTheSpriteWhenThereIsNoPointToRead) {
  struct Case {
    const char* name;
    int index;
    bool dropCurve;
  };
  const Case cases[] = {{"past the end", 3, false}, {"below 0", -1, false}, {"walker without path", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewFollower(c.index);
    // Dropped before the first frame. The walker has no parent, so there is no curve above it to
    // find instead.
    if (c.dropCurve) walker->curve = nullptr;
    runner.Step(3);
    EXPECT_EQ(sprite->color, kWhite);
    EXPECT_EQ(sprite->transform()->localScale, kScale);
    runner.runtime().DestroyLoadedScenes();
  }
}

// The path is 2 units long and done in well under a second at speed 10, which leaves most of the
// 120 frames for the easing to settle. Point 2 has alpha 1, so the expected colour is the same
// with or without IgnoreAlpha.
TEST_F(UpdateScaleColorTest, FollowsAWalkToItsLastPoint) {
  NewFollower(0);
  walker->Speed = 10.0f;
  walker->RunAtStart = true;
  runner.Step(120);
  ASSERT_FALSE(walker->IsWalking());
  // The walk ended on point 2: twice the size, green.
  ExpectNear(sprite->transform()->localScale, kScale * 2.0f);
  ExpectNear(sprite->color, glm::vec4(0, 1, 0, 1));
}

TEST_F(UpdateScaleColorTest, WithoutSpriteRendererLogsOnce) {
  engine::GameObject* object = runner.runtime().CreateGameObject("Plain");
  // The walker is borrowed from a complete follower, so the missing renderer is the one thing
  // wrong with this object.
  object->AddComponent<UpdateScaleColor>()->curveWalker = NewFollower(0)->curveWalker;
  runner.platform().ClearLog();
  runner.Step(3);
  ASSERT_EQ(runner.platform().logLines().size(), 1u);
  EXPECT_EQ(runner.platform().logLines()[0],
            "UpdateScaleColor on \"Plain\": no SpriteRenderer on the object");
  EXPECT_EQ(object->transform()->localScale, glm::vec3(1.0f));
}

// The walker in the file names no curve and takes the one on its parent, while the follower refers
// to the walker by its object path.
TEST_F(UpdateScaleColorTest, SceneFileSetsFields) {
  engine::testing::TempFolder content;
  std::filesystem::create_directories(content / "scenes");
  std::ofstream(content / "scenes/Tint_a.json") << R"({"objects": [
    {"name": "Path", "components": [{"type": "SimpleBezierCurve", "CurvePoints": [
        {"position": [0, 0, 0], "FloatValue": 0.5, "ColorValue": [0, 1, 0, 0]}]}],
     "children": [{"name": "Walker", "components": [{"type": "SimpleBezierCurveWalker"}]}]},
    {"name": "Dot", "scale": [2, 2, 2], "components": [{"type": "SpriteRenderer"},
        {"type": "UpdateScaleColor", "curveWalker": "Path/Walker", "IgnoreAlpha": false, "smoothing": 60}]}]})";
  engine::HeadlessRunner scene{{1280, 720}, content.path()};
  scene.platform().SetQuiet(true);
  RegisterTracingComponents(scene.runtime().registry());
  ASSERT_TRUE(scene.LoadScene("Tint_a"));
  auto* follower = scene.Get<UpdateScaleColor>("Dot");
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->curveWalker.get(), scene.Get<SimpleBezierCurveWalker>("Path/Walker"));
  // One frame is enough: smoothing 60 closes the whole gap, so the colour is taken over with its
  // alpha of 0 and the scale becomes 2 * 0.5 = 1.
  scene.Step();
  EXPECT_EQ(follower->spr.get(), scene.Get<engine::SpriteRenderer>("Dot"));
  EXPECT_EQ(follower->spr->color, glm::vec4(0, 1, 0, 0));
  EXPECT_EQ(follower->transform()->localScale, glm::vec3(1.0f));
}

}  // namespace
}  // namespace penny
