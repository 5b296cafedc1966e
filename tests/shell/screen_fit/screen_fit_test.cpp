/*
 * Checks components that adapt a scene to the screen shape by moving objects, changing the
 * camera's size, pinning objects to screen edges and stretching a bar along the top. The fixture
 * owns one runtime and main camera; a test adds components, changes the screen size and runs a
 * frame, after which the components must have recomputed their values. Expected positions derive
 * from the camera's visible area, whose half width is the orthographic size times the aspect. The
 * last test loads a scene from disk and checks several of these components working together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/headless/headless_runner.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "shell/register_components.h"
#include "shell/screen_fit/aspect_ratio_camera_size.h"
#include "shell/screen_fit/aspect_ratio_move.h"
#include "shell/screen_fit/aspect_ratio_placers.h"
#include "shell/screen_fit/aspect_ratio_top_stretch.h"

namespace penny {
namespace {

// A camera of size 5 at (0, 0, -10): the screen shows y from -5 to 5 and x to +-5 * aspect.
class ScreenFitTest : public ::testing::Test {
 protected:
  ScreenFitTest() {
    platform.SetQuiet(true);
    engine::GameObject* cam = runtime.CreateGameObject("Main Camera");
    cam->transform()->localPosition = {0, 0, -10};
    camera = cam->AddComponent<engine::Camera>();
  }

  // The default place lies away from the expected results, so an axis that a component must leave
  // alone is recognisable by its 9, 8 or 3.
  template <class T>
  T* Add(const std::string& name, glm::vec3 at = {9, 8, 3}) {
    engine::GameObject* o = runtime.CreateGameObject(name);
    o->transform()->localPosition = at;
    return o->AddComponent<T>();
  }
  void Step() { runtime.Frame(1.0f / 30.0f); }

  // Declared before runtime, which keeps working on it until its own destruction.
  engine::HeadlessPlatform platform;
  engine::Runtime runtime{platform};
  engine::Camera* camera;
};

struct AspectCase {
  glm::ivec2 screen;
  float x, y, size;  // with anchors x (1, 2, 5), y (-1, -3, -4), size (4, 5, 7)
};

// The shape is the long side over the short one, so turning the screen changes nothing. Between
// two anchors the value is linear: 2:1 lies (2 - 1.7778) / (2.1111 - 1.7778) = 2/3 of the way from
// 16:9 to 19:9, so x is 2 + 3 * 2/3 = 4 and the size is 5 + 2 * 2/3 = 6.3333. Beyond the outer
// anchors the nearest value holds.
TEST_F(ScreenFitTest, AnchorValuesFollowTheScreenShape) {
  const AspectCase cases[] = {
      {{1024, 768}, 1, -1, 4},   // 4:3
      {{768, 1024}, 1, -1, 4},   // the same tablet upright
      {{1920, 1080}, 2, -3, 5},  // 16:9
      {{1080, 1920}, 2, -3, 5},
      {{2340, 1080}, 5, -4, 7},  // past 19:9
      {{3000, 1000}, 5, -4, 7},
      {{2160, 1080}, 4, -3.6666667f, 6.3333333f},  // 2:1, two thirds on from 16:9
      {{1400, 900}, 1.5f, -2, 4.5f},               // 14:9, halfway from 4:3 to 16:9
      {{800, 800}, 1, -1, 4},                      // squarer than 4:3
      {{0, 0}, 1, -1, 4},                          // a window with no area
  };
  auto* moveX = Add<AspectRatioMoveX>("moveX");
  moveX->X_4_3 = 1, moveX->X_16_9 = 2, moveX->X_19_9 = 5;
  auto* moveY = Add<AspectRatioMoveY>("moveY");
  moveY->Y_4_3 = -1, moveY->Y_16_9 = -3, moveY->Y_19_9 = -4;
  auto* settings = Add<AspectRatioCameraSettings>("settings");
  settings->CameraSize_4_3 = 4, settings->CameraSize_16_9 = 5, settings->CameraSize_19_9 = 7;
  // Holds no sizes of its own; it reads them through Settings and applies them to the camera.
  auto* zoom = Add<AspectRatioCameraSize>("zoom");
  zoom->Settings = settings;
  for (const AspectCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    platform.SetScreenSize(c.screen);
    // The same components serve all rows, so each frame must work from the anchors and not from
    // the previous result.
    Step();
    EXPECT_NEAR(moveX->transform()->position().x, c.x, 1e-4f);
    EXPECT_NEAR(moveY->transform()->position().y, c.y, 1e-4f);
    EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f);
    EXPECT_EQ(moveX->transform()->position().y, 8) << "only x moves";
    EXPECT_EQ(moveX->transform()->position().z, 3);
    EXPECT_EQ(moveY->transform()->position().x, 9) << "only y moves";
  }
  // cam was never assigned here, so the component found it by itself.
  EXPECT_EQ(zoom->cam.get(), camera) << "the main camera is taken";
}

TEST_F(ScreenFitTest, CameraSizeWithoutSettingsLeavesTheCameraAlone) {
  platform.SetScreenSize({1920, 1080});
  // Differs from the default size of 5, so a reset to the default would be noticed too.
  camera->orthographicSize = 3.5f;
  Add<AspectRatioCameraSize>("zoom");
  Step();
  EXPECT_EQ(camera->orthographicSize, 3.5f);
}

struct ScreenCase {
  glm::ivec2 screen;
  float halfWidth;  // world units from the centre to a side edge
  // A pixel is 10 / 768 world units on the last screen. Column 512 lies half a pixel left of the
  // true centre 512.5, which gives -0.0065104.
  float centreX;    // world x of the pixel column W/2, by integer division
};

TEST_F(ScreenFitTest, PlacersPinObjectsToEdgesAndCornersWithTheirMargins) {
  const ScreenCase screens[] = {
      {{1280, 720}, 8.888889f, 0.0f},         // 16:9
      {{1024, 768}, 6.666667f, 0.0f},         // 4:3
      {{1025, 768}, 6.673177f, -0.0065104f},  // odd width: the centre column is 512, not 512.5
  };
  auto* bottomCenter = Add<AspectRatioBottomCenterPlacer>("bc");
  bottomCenter->OffsetBottom = 0.7f;
  auto* bottomLeft = Add<AspectRatioBottomLeftCornorPlacer>("bl");
  bottomLeft->OffsetLeft = 0.5f, bottomLeft->OffsetBottom = 0.7f;
  auto* bottomRight = Add<AspectRatioBottomRightCornorPlacer>("br");
  bottomRight->OffsetRight = 0.6f, bottomRight->OffsetBottom = 0.7f;
  auto* topCenter = Add<AspectRatioTopCenterPlacer>("tc");
  // For this placer OffsetBottom is the distance down from the top edge: the expected y is 5 -
  // 0.7.
  topCenter->OffsetBottom = 0.7f;
  auto* topLeft = Add<AspectRatioTopLeftCornorPlacer>("tl");
  topLeft->OffsetLeft = 0.5f, topLeft->OffsetTop = 0.8f;
  auto* topRight = Add<AspectRatioTopRightCornorPlacer>("tr");
  topRight->OffsetRight = 0.6f;  // OffsetTop keeps its 0.8 default

  for (const ScreenCase& s : screens) {
    SCOPED_TRACE(std::to_string(s.screen.x) + "x" + std::to_string(s.screen.y));
    platform.SetScreenSize(s.screen);
    Step();
    const float w = s.halfWidth;
    // The top right placer keeps the z of 3 from Add, while the other five put their object at z =
    // 0.
    const struct {
      engine::Component* placer;
      glm::vec3 expected;
    } rows[] = {
        {bottomCenter, {s.centreX, -5 + 0.7f, 0}}, {bottomLeft, {-w + 0.5f, -5 + 0.7f, 0}},
        {bottomRight, {w - 0.6f, -5 + 0.7f, 0}},   {topCenter, {s.centreX, 5 - 0.7f, 0}},
        {topLeft, {-w + 0.5f, 5 - 0.8f, 0}},       {topRight, {w - 0.6f, 5 - 0.8f, 3}},  // keeps its depth
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.placer->gameObject()->name);
      const glm::vec3 p = row.placer->transform()->position();
      EXPECT_NEAR(p.x, row.expected.x, 1e-4f);
      EXPECT_NEAR(p.y, row.expected.y, 1e-4f);
      EXPECT_EQ(p.z, row.expected.z);
    }
  }
}

TEST_F(ScreenFitTest, APlacerTakesTheNewMainCameraWhenItsCameraIsGone) {
  platform.SetScreenSize({1280, 720});
  auto* placer = Add<AspectRatioBottomLeftCornorPlacer>("bl");
  Step();
  EXPECT_NEAR(placer->transform()->position().x, -8.888889f, 1e-4f);

  // The placer has already used this camera, so it must notice that it is gone and not reuse it.
  runtime.DestroyImmediate(camera->gameObject());
  Step();  // no camera: the object stays where it was
  EXPECT_NEAR(placer->transform()->position().x, -8.888889f, 1e-4f);

  engine::GameObject* other = runtime.CreateGameObject("Other Camera");
  other->transform()->localPosition = {1, 2, -10};
  other->AddComponent<engine::Camera>()->orthographicSize = 2;
  Step();
  // Both margins are at their default of 0, so the object sits exactly in the corner. With size 2
  // around (1, 2), the left edge is 1 - 3.5556 = -2.5556 and the bottom edge is 2 - 2 = 0.
  EXPECT_NEAR(placer->transform()->position().x, 1 - 2 * 16.0f / 9.0f, 1e-4f);
  EXPECT_NEAR(placer->transform()->position().y, 0.0f, 1e-4f);
}

struct StretchCase {
  glm::ivec2 screen;
  // Decides which point of the bar the object's position stands for, so the same bar needs
  // different positions for different pivots.
  glm::vec2 pivot;  // in pixels of a 200 x 50 sprite
  float height;
  glm::vec3 position;
  float width;
};

// The position is the bar's lower left corner plus the pivot fraction of its size. In the last row
// the pivot is (50 / 200, 25 / 50), so x is -6.6667 + 0.25 * 13.3333 = -3.3333 and y is 4 + 0.5 *
// 1 = 4.5.
TEST_F(ScreenFitTest, TopStretchSpansTheScreenWidthUnderTheTopEdge) {
  const StretchCase cases[] = {
      {{1280, 720}, {100, 0}, 0.72f, {0, 5 - 0.72f, 0}, 17.777778f},     // pivot bottom-centre
      {{1280, 720}, {0, 50}, 0.72f, {-8.888889f, 5, 0}, 17.777778f},     // pivot top-left
      {{1024, 768}, {50, 25}, 1.0f, {-3.333333f, 4.5f, 0}, 13.333333f},  // pivot (0.25, 0.5)
  };
  auto* stretch = Add<AspectRatioTopStretch>("bar");
  auto* renderer = stretch->gameObject()->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::make_shared<engine::Sprite>();
  renderer->sprite->rect = {0, 0, 200, 50};
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + " pivot " + std::to_string(c.pivot.x));
    platform.SetScreenSize(c.screen);
    renderer->sprite->pivot = c.pivot;
    stretch->height = c.height;
    Step();
    // spr is filled in by the component from its own object.
    EXPECT_EQ(stretch->spr.get(), renderer);
    const glm::vec3 p = stretch->transform()->position();
    EXPECT_NEAR(p.x, c.position.x, 1e-4f);
    EXPECT_NEAR(p.y, c.position.y, 1e-4f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_NEAR(renderer->size.x, c.width, 1e-4f);
    EXPECT_NEAR(renderer->size.y, c.height, 1e-6f);
  }
}

TEST_F(ScreenFitTest, TopStretchCopesWithoutASpriteOrARenderer) {
  platform.SetScreenSize({1280, 720});
  auto* stretch = Add<AspectRatioTopStretch>("bar");
  auto* renderer = stretch->gameObject()->AddComponent<engine::SpriteRenderer>();
  // Has no renderer at all, so it must stay at its place and report that once.
  auto* bare = Add<AspectRatioTopStretch>("bare", {1, 2, 3});
  Step();
  // The second frame is what would expose a message repeated per frame.
  Step();
  // No sprite, no pivot: the bar is centred, not sent to NaN.
  EXPECT_NEAR(stretch->transform()->position().x, 0.0f, 1e-4f);
  // The default height is 0.72, and a centred bar hangs half of that below the top edge.
  EXPECT_NEAR(stretch->transform()->position().y, 5 - 0.36f, 1e-4f);
  EXPECT_NEAR(renderer->size.x, 17.777778f, 1e-4f);
  EXPECT_EQ(bare->transform()->position(), glm::vec3(1, 2, 3));
  int lines = 0;
  for (const std::string& line : platform.logLines())
    if (line.find("\"bare\"") != std::string::npos && line.find("SpriteRenderer") != std::string::npos)
      ++lines;
  EXPECT_EQ(lines, 1) << "one line, not one a frame";
}

}  // namespace
}  // namespace penny

namespace penny {
namespace {

TEST(ScreenFitSceneTest, EveryFieldCanBeAuthoredAndSettingsComeFromAPrefab) {
  engine::HeadlessRunner runner({1280, 720}, PENNY_TEST_FIXTURES "/../shell/screen_fit/content");
  runner.platform().SetQuiet(true);
  // Comes before the scene is loaded, so the shell's components are known when the scene names
  // them.
  RegisterShellComponents(runner.runtime().registry());
  const engine::LoadResult loaded = runner.LoadScene("Fitted_a");
  ASSERT_TRUE(loaded) << loaded.error;
  runner.Step();
  auto* camera = runner.Get<engine::Camera>("Main Camera");
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f) << "the 16:9 size of the shared settings";
  // A 4:3 shape in a 16:9 screen takes 1.3333 / 1.7778 = 0.75 of the width, with 0.125 left on
  // either side.
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(camera->viewportRect[i], glm::vec4(0.125f, 0, 0.75f, 1)[i], 1e-5f)
        << "800 x 600 boxed in 16:9";
  EXPECT_FLOAT_EQ(runner.Find("MoveX")->transform()->position().x, 2.0f);
  auto* header = runner.Get<engine::SpriteRenderer>("Header");
  EXPECT_FLOAT_EQ(header->size.y, 1.25f);
  // The boxed viewport alone would be 13.3333 wide; the header must use the whole screen's
  // 17.7778.
  EXPECT_NEAR(header->size.x, 2 * 5 * 16 / 9.0f, 1e-4f) << "the screen's width, bars included";
}

}  // namespace
}  // namespace penny
