/*
 * Compares the camera's conversions between world, screen and viewport points with hand-worked
 * values. Pixels start at the bottom left, the z of a screen point is its depth in front of the
 * camera, and the viewport is a fraction of the screen. The tests change the screen size and the
 * camera's fields directly and run no frames, so the conversions have to follow those values at
 * once. The last test covers which camera Camera::main() picks.
 */
#include "engine/camera/camera.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() { platform.SetQuiet(true); }

  Camera* MakeCamera(const char* name, const glm::vec3& position = {0.0f, 0.0f, -10.0f}) {
    GameObject* object = runtime.CreateGameObject(name);
    object->transform()->SetPosition(position);
    return object->AddComponent<Camera>();
  }

  HeadlessPlatform platform;
  Runtime runtime{platform};
};

// The tolerance is absolute, so for screen points it is a thousandth of a pixel.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

struct MappingCase {
  const char* setting;
  glm::ivec2 screen;
  glm::vec3 cameraPosition;
  float size;
  // Left, bottom, width and height, as fractions of the screen.
  glm::vec4 viewport;
  glm::vec3 screenPoint;
  glm::vec3 world;
};

TEST_F(CameraTest, ScreenPointsMapToKnownWorldPoints) {
  const glm::vec4 full(0, 0, 1, 1);
  // orthographicSize is half the visible height, and half the width is that times the viewport's
  // aspect: 5 * 1280 / 720 = 80 / 9. A viewport half as wide halves this to 40 / 9 and begins at
  // pixel 320. Pixel 0 is then as far left of it as its centre is to the right, which gives -80 /
  // 9. In the upper half the aspect doubles, giving 160 / 9. World z is the camera's z plus the
  // depth: -10 + 10 = 0.
  const std::vector<MappingCase> cases = {
      {"centre", {1280, 720}, {0, 0, -10}, 5, full, {640, 360, 0}, {0, 0, -10}},
      {"top right", {1280, 720}, {0, 0, -10}, 5, full, {1280, 720, 0}, {80.0f / 9, 5, -10}},
      {"bottom left, depth 10", {1280, 720}, {0, 0, -10}, 5, full, {0, 0, 10}, {-80.0f / 9, -5, 0}},
      {"moved camera", {1280, 720}, {3, -2, -10}, 5, full, {640, 360, 0}, {3, -2, -10}},
      {"smaller size", {1280, 720}, {0, 0, -10}, 2.5f, full, {1280, 720, 0}, {40.0f / 9, 2.5f, -10}},
      {"portrait screen", {720, 1280}, {0, 0, -10}, 5, full, {720, 1280, 0}, {2.8125f, 5, -10}},
      {"bars left and right: centre",
       {1280, 720},
       {0, 0, -10},
       5,
       {0.25f, 0, 0.5f, 1},
       {640, 360, 0},
       {0, 0, -10}},
      {"bars left and right: viewport corner",
       {1280, 720},
       {0, 0, -10},
       5,
       {0.25f, 0, 0.5f, 1},
       {960, 720, 0},
       {40.0f / 9, 5, -10}},
      {"bars left and right: on a bar",
       {1280, 720},
       {0, 0, -10},
       5,
       {0.25f, 0, 0.5f, 1},
       {0, 0, 0},
       {-80.0f / 9, -5, -10}},
      {"upper half", {1280, 720}, {0, 0, -10}, 5, {0, 0.5f, 1, 0.5f}, {640, 540, 0}, {0, 0, -10}},
      {"upper half: top right",
       {1280, 720},
       {0, 0, -10},
       5,
       {0, 0.5f, 1, 0.5f},
       {1280, 720, 0},
       {160.0f / 9, 5, -10}},
      {"viewport past the screen is cut to it",
       {1280, 720},
       {0, 0, -10},
       5,
       {0.5f, 0, 1, 1},
       {960, 360, 0},
       {0, 0, -10}},
  };
  Camera* camera = MakeCamera("Main Camera");
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.setting);
    // One camera serves all cases, so each round sets everything a case depends on; a field left
    // out would carry over from the case before.
    platform.SetScreenSize(c.screen);
    camera->transform()->SetPosition(c.cameraPosition);
    camera->orthographicSize = c.size;
    camera->viewportRect = c.viewport;
    ExpectNear(camera->ScreenToWorldPoint(c.screenPoint), c.world);
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screenPoint);
    // The matrix must agree with WorldToScreenPoint, depth included. The w of 1 lets its
    // translation take effect.
    ExpectNear(glm::vec3(camera->worldToScreenMatrix() * glm::vec4(c.world, 1.0f)), c.screenPoint);
  }
}

TEST_F(CameraTest, WorldAndScreenRoundTrip) {
  platform.SetScreenSize({1024, 768});
  Camera* camera = MakeCamera("Main Camera", {1.5f, -0.5f, -10.0f});
  camera->orthographicSize = 1.68f;
  camera->viewportRect = {0.1f, 0.05f, 0.8f, 0.9f};
  // The last point lies far outside the view: mapping must not clamp to the screen or the round
  // trip would lose it.
  for (const glm::vec3& world : std::vector<glm::vec3>{{0, 0, 0}, {-3.2f, 7.1f, 2}, {100, -40, -10}}) {
    SCOPED_TRACE(world.x);
    ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
  }
  for (const glm::vec3& screen : std::vector<glm::vec3>{{0, 0, 0}, {512, 384, 10}, {1000, 20, 3}}) {
    SCOPED_TRACE(screen.x);
    ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen);
  }
}

TEST_F(CameraTest, ViewportPointsAndAspectFollowTheViewport) {
  Camera* camera = MakeCamera("Main Camera");
  // Relies on the headless platform starting out at 1280 by 720.
  EXPECT_NEAR(camera->aspect(), 1280.0f / 720.0f, 1e-5f);
  camera->viewportRect = {0.25f, 0, 0.5f, 1};
  EXPECT_NEAR(camera->aspect(), 640.0f / 720.0f, 1e-5f);
  // The viewport covers pixels 320 to 960, so its edges map to 0 and 1 and its middle to 0.5.
  // Depth passes through unchanged.
  ExpectNear(camera->ScreenToViewportPoint({320, 0, 4}), {0, 0, 4});
  ExpectNear(camera->ScreenToViewportPoint({960, 720, 0}), {1, 1, 0});
  ExpectNear(camera->ScreenToViewportPoint({640, 360, 0}), {0.5f, 0.5f, 0});
}

TEST_F(CameraTest, NothingToSeeStaysFinite) {
  Camera* camera = MakeCamera("Main Camera");
  // An empty screen, then a normal one, both with an empty viewport and a size of 0. Each would be
  // a zero divisor in one direction or the other, so the test asks for finite results without
  // fixing their values.
  const std::vector<glm::ivec2> screens = {{0, 0}, {1280, 720}};
  for (const glm::ivec2& screen : screens) {
    platform.SetScreenSize(screen);
    camera->viewportRect = {0.5f, 0.5f, 0, 0};
    camera->orthographicSize = 0.0f;
    const glm::vec3 world = camera->ScreenToWorldPoint({10, 10, 0});
    const glm::vec3 back = camera->WorldToScreenPoint({3, 3, 0});
    for (float v : {world.x, world.y, back.x, back.y, camera->aspect()}) EXPECT_TRUE(std::isfinite(v));
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera("First");
  Camera* second = MakeCamera("Second");
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  // Enabling the first camera again would make it main, so what rules it out next is its inactive
  // object alone.
  first->SetEnabled(true);
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  second->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
