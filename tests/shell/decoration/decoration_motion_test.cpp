/*
 * Drives the decorative components frame by frame in a headless runtime and compares the
 * transforms they leave behind with values worked out by hand. Tests on the fixture build objects
 * through Make, attach a component, set its fields and run frames through Step, each a thirtieth
 * of a second, so time follows from the frame count. The last test instead loads an authored
 * scene, where the fields come from content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/headless/headless_runner.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/sprite_renderer.h"
#include "shell/decoration/bg_spawner.h"
#include "shell/decoration/box_floater.h"
#include "shell/decoration/camera_look_at.h"
#include "shell/decoration/desactivate_on_start.h"
#include "shell/decoration/ping_pong_move.h"
#include "shell/decoration/rotated_background.h"
#include "shell/decoration/sound_play_time.h"
#include "shell/decoration/star_roator.h"
#include "shell/register_components.h"

namespace penny {
namespace {

constexpr float kStep = 1.0f / 30.0f;

class DecorationTest : public ::testing::Test {
 protected:
  DecorationTest() { platform.SetQuiet(true); }

  engine::GameObject* Make(const std::string& name, glm::vec3 at = {0, 0, 0},
                           engine::GameObject* parent = nullptr) {
    engine::GameObject* o = runtime.CreateGameObject(name, parent ? parent->transform() : nullptr);
    o->transform()->localPosition = at;
    return o;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Frame(kStep);
  }

  // Declared before the runtime, which is constructed with a reference to it and, as members are
  // destroyed in reverse order, is gone before it.
  engine::HeadlessPlatform platform;
  engine::Runtime runtime{platform};
};

// The turn about z of a local rotation, in degrees from 0 to 360.
float ZAngle(const engine::Transform* t) {
  const glm::vec3 x = t->localRotation * glm::vec3(1, 0, 0);
  const float degrees = glm::degrees(std::atan2(x.y, x.x));
  // atan2 answers from -180 to 180, so a turn of 306 degrees arrives as -54 and is lifted back to
  // 306.
  return degrees < 0 ? degrees + 360 : degrees;
}

TEST_F(DecorationTest, BGSpawnerScrollsStripsAndWrapsThemAround) {
  engine::GameObject* strips = Make("Strips");
  engine::Transform* edge = Make("edge", {-2.01f, 1, 5}, strips)->transform();
  engine::Transform* middle = Make("middle", {0, 1, 5}, strips)->transform();
  // Its world x of -3 lies left of edge, but as a child of middle it must not be collected as a
  // strip.
  engine::GameObject* grandchild = Make("deep", {-3, 0, 0}, middle->gameObject());
  auto* spawner = strips->AddComponent<BGSpawner>();
  Step();
  EXPECT_EQ(spawner->childs.size(), 2u) << "direct children only";
  EXPECT_EQ(edge->position(), glm::vec3(2, 1, 0)) << "jumps to maxX at depth 0";
  EXPECT_NEAR(middle->position().x, -0.2f * kStep, 1e-6f);
  EXPECT_EQ(middle->position().z, 5.0f) << "a strip that does not wrap keeps its depth";
  Step(29);
  EXPECT_NEAR(middle->position().x, -0.2f, 1e-4f) << "0.2 units a second";
  // The frame that wraps ends exactly at x 2, so edge has 29 moves behind it here: 2 - 29 * 0.2 /
  // 30 is about 1.807.
  EXPECT_NEAR(edge->position().x, 2 - 29 * 0.2f * kStep, 1e-4f);
  // middle was collected in the first frame, so the next frame runs with a strip whose object is
  // gone, and edge must still make its 30th move.
  runtime.DestroyImmediate(grandchild);
  runtime.DestroyImmediate(middle->gameObject());
  Step();  // a strip that is gone is skipped
  EXPECT_NEAR(edge->position().x, 2 - 30 * 0.2f * kStep, 1e-4f);
}

TEST_F(DecorationTest, RotatedBackgroundFansRaysOutInWholeDegrees) {
  engine::GameObject* sun = Make("Sun", {1, 2, 0});
  for (int i = 0; i < 7; ++i)
    Make("ray" + std::to_string(i), {3.0f * i, -1, 4}, sun)->AddComponent<engine::SpriteRenderer>();
  engine::GameObject* hidden = Make("hidden", {5, 5, 5}, sun);
  hidden->AddComponent<engine::SpriteRenderer>();
  hidden->SetActive(false);
  auto* rays = sun->AddComponent<RotatedBackground>();
  rays->rotationSpeed = 0;
  Step();
  ASSERT_EQ(rays->childs.size(), 7u) << "active renderers only";
  for (int i = 0; i < 7; ++i) {
    engine::Transform* ray = rays->childs[i]->transform();
    EXPECT_NEAR(ZAngle(ray), 51.0f * i, 1e-3f) << "360 div 7 apart";
    EXPECT_NEAR(glm::distance(ray->position(), glm::vec3(1, 2, 0)), 0.0f, 1e-5f) << "moved to the centre";
  }
  // Whole division makes 360 / 7 into 51, so the last ray stands at 6 * 51 = 306, and the 3
  // degrees lost widen the closing gap to 54.
  EXPECT_NEAR(360.0f - ZAngle(rays->childs[6]->transform()), 54.0f, 1e-3f) << "the gap left over";
  EXPECT_EQ(hidden->transform()->localPosition, glm::vec3(5, 5, 5));

  rays->rotationSpeed = 90;
  Step();
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(ZAngle(rays->childs[i]->transform()), 51.0f * i + 3.0f, 1e-3f);
}

// The spacing is 360 divided by the number of rays, so an empty list must not reach that division.
TEST_F(DecorationTest, RotatedBackgroundWithNoRaysDoesNothing) {
  engine::GameObject* sun = Make("Sun", {1, 2, 0});
  auto* rays = sun->AddComponent<RotatedBackground>();
  Step(3);
  EXPECT_TRUE(rays->childs.empty());
}

TEST_F(DecorationTest, StarRoatorTurnsEverythingUnderItButItself) {
  engine::GameObject* sky = Make("Sky");
  engine::GameObject* star = Make("star", {1, 0, 0}, sky);
  engine::GameObject* cluster = Make("cluster", {2, 0, 0}, sky);
  engine::GameObject* inner = Make("inner", {0, 1, 0}, cluster);
  cluster->SetActive(false);
  auto* roator = sky->AddComponent<StarRoator>();
  Step(3);
  EXPECT_EQ(roator->childs.size(), 3u) << "inactive ones included";
  EXPECT_NEAR(ZAngle(star->transform()), 5.0f, 1e-3f) << "50 degrees a second";
  EXPECT_NEAR(ZAngle(cluster->transform()), 5.0f, 1e-3f);
  // Local rotations are compared: inner turns 5 degrees of its own, and its parent's 5 degrees do
  // not show here, though in the world they add up to 10.
  EXPECT_NEAR(ZAngle(inner->transform()), 5.0f, 1e-3f);
  EXPECT_EQ(sky->transform()->localRotation, glm::quat(1, 0, 0, 0));
}

TEST_F(DecorationTest, PingPongMoveRunsBetweenItsEnds) {
  // The position is the way from a to b times a fraction that rises to 1 and falls back to 0.
  // Speed 1 at frame 45 is 1.5 seconds: the fraction is back at 0.5, so x is 3 * 0.5 = 1.5. At a
  // turning point the mover still faces the way of the leg just finished, hence false at x 3 and
  // true at x 0.
  const struct {
    float speed;
    int frame;  // time since start = frame / 30
    float x;
    bool facingBack;
  } cases[] = {
      {1, 15, 1.5f, false}, {1, 30, 3.0f, false}, {1, 45, 1.5f, true}, {1, 60, 0.0f, true},
      {1, 75, 1.5f, false}, {2, 15, 3.0f, false}, {2, 30, 0.0f, true}, {0.5f, 60, 3.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + " frame " + std::to_string(c.frame));
    // A runtime of its own starts the clock at zero for each case.
    engine::HeadlessPlatform p;
    p.SetQuiet(true);
    engine::Runtime fresh(p);
    engine::GameObject* a = fresh.CreateGameObject("a");
    engine::GameObject* b = fresh.CreateGameObject("b");
    b->transform()->localPosition = {3, 0, 0};
    auto* mover = fresh.CreateGameObject("mover")->AddComponent<PingPongMove>();
    mover->a = a->transform();
    mover->b = b->transform();
    mover->speed = c.speed;
    mover->faceMovementDirection = true;
    for (int i = 0; i < c.frame; ++i) fresh.Frame(kStep);
    EXPECT_NEAR(mover->transform()->position().x, c.x, 1e-3f);
    EXPECT_NEAR(mover->transform()->localEulerAngles().y, c.facingBack ? 180.0f : 0.0f, 1e-3f);
  }
}

TEST_F(DecorationTest, PingPongMoveWithoutAnEndStaysPutAndSaysSo) {
  // b is left unset. Five frames with one log line show that the complaint is made once and not in
  // each frame.
  auto* mover = Make("mover", {1, 1, 1})->AddComponent<PingPongMove>();
  mover->a = Make("a")->transform();
  Step(5);
  EXPECT_EQ(mover->transform()->position(), glm::vec3(1, 1, 1));
  int lines = 0;
  for (const std::string& line : platform.logLines())
    if (line.find("PingPongMove") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST_F(DecorationTest, CameraLookAtCirclesAndFacesItsTarget) {
  auto* orbit = Make("orbit")->AddComponent<CameraLookAt>();
  Step(7);
  // The circle has radius 10 and runs at 5 radians a second: after 7 frames the angle is about
  // 1.167, which gives a position near (3.93, 9.19).
  const float angle = runtime.clock().time * 5.0f;
  EXPECT_NEAR(orbit->transform()->position().x, 10 * std::cos(angle), 1e-4f);
  EXPECT_NEAR(orbit->transform()->position().y, 10 * std::sin(angle), 1e-4f);
  EXPECT_EQ(orbit->transform()->position().z, -10.0f);
  EXPECT_EQ(orbit->transform()->localRotation, glm::quat(1, 0, 0, 0)) << "no target, no turn";

  orbit->target = Make("target", {1, 2, 3});
  Step();
  // The position is read after the frame, so the turn must be computed from where the move has
  // just ended. One frame covers about 1.67 units of the circle, and aiming from the old place
  // would miss the tolerance. Roll about the forward axis is not checked.
  const glm::vec3 forward = orbit->transform()->rotation() * glm::vec3(0, 0, 1);
  const glm::vec3 wanted = glm::normalize(glm::vec3(1, 2, 3) - orbit->transform()->position());
  EXPECT_NEAR(glm::dot(forward, wanted), 1.0f, 1e-5f);
}

TEST_F(DecorationTest, DesactivateOnStartMovesAndMaybeHides) {
  for (const bool hide : {true, false}) {
    SCOPED_TRACE(hide);
    // Offset from the origin so that world and local differ: world (2, 3, -1) is local (1, 3, -1)
    // under this parent.
    engine::GameObject* parent = Make("parent", {1, 0, 0});
    engine::GameObject* o = Make("o", {5, 5, 5}, parent);
    auto* c = o->AddComponent<DesactivateOnStart>();
    c->SetPositionOnStart = {2, 3, -1};
    c->Desactivate = hide;
    Step();
    EXPECT_EQ(o->transform()->position(), glm::vec3(2, 3, -1)) << "a world position";
    EXPECT_EQ(o->activeSelf(), !hide);
  }
}

// A BoxFloater in a box of +-2 that has run its first frame, then sent from `at` along `direction`.
struct TurnCase {
  const char* label;
  glm::vec3 at, direction;
  bool keepsDirection;  // heading back in already
  glm::vec2 inward;     // the way it must be heading after the frame
};

TEST_F(DecorationTest, BoxFloaterTurnsBackOnlyWhenHeadingOut) {
  const TurnCase cases[] = {
      {"left, heading out", {-2.5f, 0, 0}, {-1, 0, 0}, false, {1, 0}},
      {"left, heading in", {-2.5f, 0, 0}, {0.5f, 0.1f, 0}, true, {1, 0}},
      {"right, heading out", {2.5f, 0, 0}, {0.8f, 0.3f, 0}, false, {-1, 0}},
      {"above, heading out", {0, 2.5f, 0}, {0, 1, 0}, false, {0, -1}},
      {"below, heading in", {0, -2.5f, 0}, {0, 1, 0}, true, {0, 1}},
      {"left with no direction", {-2.5f, 0, 0}, {0, 0, 0}, false, {1, 0}},
      {"left with only depth", {-2.5f, 0, 0}, {0, 0, 1}, false, {1, 0}},
  };
  engine::Random::InitState(3);
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto* floater = Make(c.label)->AddComponent<BoxFloater>();
    // The floater picks a direction of its own in its first frame, which would overwrite the
    // case's direction if that were set before it.
    Step();
    floater->transform()->SetPosition(c.at);
    floater->direction = c.direction;
    Step();
    const glm::vec3 d = floater->direction;
    if (c.keepsDirection) {
      EXPECT_EQ(d, c.direction);
    }
    EXPECT_GT(glm::dot(glm::vec2(d), c.inward), 0.0f);
    EXPECT_EQ(d.z, 0.0f);
    // The cases without an x or y part have no length to normalise in the plane; a division by
    // that zero would show up here as a NaN or an infinity.
    EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
    runtime.DestroyImmediate(floater->gameObject());
  }
}

TEST_F(DecorationTest, BoxFloaterStaysInsideItsBox) {
  engine::Random::InitState(12);
  for (int run = 0; run < 4; ++run) {
    auto* floater = Make("floater")->AddComponent<BoxFloater>();
    floater->Speed = 4;
    Step();
    const float length = glm::length(floater->direction);
    EXPECT_GE(length, 0.1f - 1e-5f);
    EXPECT_LE(length, 1.2f + 1e-5f);
    EXPECT_EQ(floater->direction.z, 0.0f);
    float worst = 0;
    // 1500 frames are 50 seconds. Even at the smallest length of 0.1 the floater travels 4 * 0.1 *
    // 50 = 20 units, enough to meet the sides of a box 4 wide several times.
    for (int i = 0; i < 1500; ++i) {
      Step();
      const glm::vec3 p = floater->transform()->position();
      worst = std::max({worst, std::fabs(p.x) - 2, std::fabs(p.y) - 2});
      ASSERT_EQ(p.z, 0.0f);
    }
    // One frame's step at most 4 * 1.2 / 30 = 0.16 past a side, a few while it turns.
    EXPECT_LT(worst, 0.5f) << "run " << run;
    runtime.DestroyImmediate(floater->gameObject());
  }
}

}  // namespace
}  // namespace penny

namespace penny {
namespace {

TEST(DecorationSceneTest, EveryFieldCanBeAuthored) {
  engine::HeadlessRunner runner({1280, 720}, PENNY_TEST_FIXTURES "/../shell/decoration/content");
  runner.platform().SetQuiet(true);
  RegisterShellComponents(runner.runtime().registry());
  const engine::LoadResult loaded = runner.LoadScene("Decorated_a");
  ASSERT_TRUE(loaded) << loaded.error;
  runner.Step(20);
  EXPECT_EQ(runner.Get<BGSpawner>("Strips")->childs.size(), 1u);
  EXPECT_EQ(runner.Get<RotatedBackground>("Sun")->childs.size(), 1u);
  EXPECT_EQ(runner.Get<StarRoator>("Stars")->childs.size(), 1u) << "the authored list is kept";
  // 20 frames at speed 2 give 1.333, which folds back to 0.667 of the way to x 3, so x is 2.
  EXPECT_NEAR(runner.Find("Bee")->transform()->position().x, 3 * (2 - 20 * 2 / 30.0f), 1e-3f)
      << "on its way back";
  EXPECT_NEAR(runner.Find("Bee")->transform()->localEulerAngles().y, 180.0f, 1e-3f);
  EXPECT_EQ(runner.runtime().Find("Hint"), nullptr) << "hidden at start";
  EXPECT_EQ(runner.Get<SoundPlayTime>("Chime")->loopTime > 0, true)
      << "played at 0.5 s, waiting for the next";
}

}  // namespace
}  // namespace penny
