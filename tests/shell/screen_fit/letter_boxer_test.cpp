/*
 * Checks how a camera's viewport is shrunk and centred so that the picture keeps a reference shape
 * on any screen shape. Each test sets a screen size on a headless platform, runs a frame and
 * compares the viewport, given as x, y, width and height in fractions of the screen. Further tests
 * cover when the sizing runs, an object without a camera and a screen with no area.
 */
#include "shell/screen_fit/letter_boxer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"

namespace penny {
namespace {

class LetterBoxerTest : public ::testing::Test {
 protected:
  LetterBoxerTest() { platform.SetQuiet(true); }

  engine::Camera* MakeCamera() {
    return runtime.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
  }
  void Step() { runtime.Frame(1.0f / 30.0f); }

  // Must stay above runtime, which is constructed with a reference to it and has to be destroyed
  // first.
  engine::HeadlessPlatform platform;
  engine::Runtime runtime{platform};
};

// Boxed to 4:3 inside 16:9 on a 1024 x 768 screen.
bool Boxed(const engine::Camera* camera) { return std::fabs(camera->viewportRect.w - 0.75f) < 1e-5f; }

void ExpectViewport(const glm::vec4& actual, const glm::vec4& expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}

struct BoxCase {
  const char* label;
  ReferenceMode mode;
  glm::vec4 reference;  // x, y, width, height
  glm::ivec2 screen;
  glm::vec4 viewport;
};

// The shorter fit is the ratio of the two shapes, and the rest is split evenly. For 16:9 on 4:3
// the height is 1.3333 / 1.7778 = 0.75, leaving bars of 0.125. On a wider screen the width shrinks
// instead: 1.7778 / 2.1667 = 0.8205.
TEST_F(LetterBoxerTest, BarsKeepTheCameraAtTheReferenceShape) {
  const BoxCase cases[] = {
      {"16:9 on 4:3",
       ReferenceMode::DesignedAspectRatio,
       {16, 9, 960, 540},
       {1024, 768},
       {0, 0.125f, 1, 0.75f}},
      {"16:9 on 16:9", ReferenceMode::DesignedAspectRatio, {16, 9, 960, 540}, {1920, 1080}, {0, 0, 1, 1}},
      {"16:9 on 19.5:9",
       ReferenceMode::DesignedAspectRatio,
       {16, 9, 960, 540},
       {2340, 1080},
       {0.0897436f, 0, 0.8205128f, 1}},
      {"16:9 upright",
       ReferenceMode::DesignedAspectRatio,
       {16, 9, 960, 540},
       {1080, 1920},
       {0, 0.3417969f, 1, 0.3164063f}},
      {"800x600 resolution",
       ReferenceMode::OrginalResolution,
       {16, 9, 800, 600},
       {1280, 720},
       {0.125f, 0, 0.75f, 1}},
      {"y of 0 raised to 1",
       ReferenceMode::DesignedAspectRatio,
       {4, 0, 960, 540},
       {1280, 720},
       {0, 0.2777778f, 1, 0.4444444f}},
  };
  engine::Camera* camera = MakeCamera();
  auto* boxer = camera->gameObject()->AddComponent<LetterBoxer>();
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The mode picks the pair that gives the shape: x and y, or width and height. The 800x600 row
    // keeps 16 and 9 in x and y, which would fill its 16:9 screen if they were used.
    boxer->referenceMode = c.mode;
    boxer->x = c.reference.x, boxer->y = c.reference.y;
    boxer->width = c.reference.z, boxer->height = c.reference.w;
    platform.SetScreenSize(c.screen);
    Step();
    ExpectViewport(camera->viewportRect, c.viewport);
  }
  // Relies on the case with y = 0 being the last one. Raised to 1 it means a 4:1 shape, hence the
  // height of 0.4444 on 16:9.
  EXPECT_EQ(boxer->y, 1.0f) << "the field itself is raised";
}

TEST_F(LetterBoxerTest, OnAwakeAndOnUpdateChooseWhenItSizes) {
  const struct {
    bool onAwake, onUpdate;
    bool sizedAtCreation, sizedAfterAFrame;
  } cases[] = {{true, true, true, true},
               {true, false, true, false},
               {false, true, false, true},
               {false, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.onAwake) + std::to_string(c.onUpdate));
    platform.SetScreenSize({1024, 768});
    // Staged first, so the fields are set before it wakes, as a scene file sets them.
    engine::GameObject* staged = runtime.CreateDetached("Main Camera");
    engine::Camera* camera = staged->AddComponent<engine::Camera>();
    auto* boxer = staged->AddComponent<LetterBoxer>();
    boxer->onAwake = c.onAwake;
    boxer->onUpdate = c.onUpdate;
    // Attaching wakes the components, so this is the moment onAwake acts.
    runtime.AttachRoot(staged);
    EXPECT_EQ(Boxed(camera), c.sizedAtCreation);
    // Undoes any sizing from waking, so the next check sees only what the frame itself did.
    camera->viewportRect = {0, 0, 1, 1};
    Step();
    EXPECT_EQ(Boxed(camera), c.sizedAfterAFrame);
    // Removed before the next case so that cases do not share a main camera.
    runtime.DestroyImmediate(staged);
  }
}

TEST_F(LetterBoxerTest, NoCameraOnItsObjectIsOneLogLine) {
  MakeCamera();  // a main camera elsewhere is not its camera
  engine::GameObject* o = runtime.CreateGameObject("Bars");
  o->AddComponent<LetterBoxer>();
  for (int i = 0; i < 5; ++i) Step();
  int lines = 0;
  for (const std::string& line : platform.logLines())
    if (line.find("LetterBoxer") != std::string::npos && line.find("\"Bars\"") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  // The other camera keeps its full viewport: the component does not fall back to the main camera.
  EXPECT_EQ(engine::Camera::main()->viewportRect, glm::vec4(0, 0, 1, 1));
}

TEST_F(LetterBoxerTest, AScreenWithNoAreaLeavesTheViewport) {
  engine::Camera* camera = MakeCamera();
  camera->gameObject()->AddComponent<LetterBoxer>();
  platform.SetScreenSize({1024, 768});
  Step();
  platform.SetScreenSize({1024, 0});
  // A height of 0 gives no usable ratio, so the viewport from the 4:3 frame before has to survive.
  Step();
  ExpectViewport(camera->viewportRect, {0, 0.125f, 1, 0.75f});
}

}  // namespace
}  // namespace penny
