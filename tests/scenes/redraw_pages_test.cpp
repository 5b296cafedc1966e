// The pages of the app drawn frame after frame only where they changed give the pixels of the
// same frames drawn whole: a letter being traced, the menu's floating balloons, a scene change
// between them and a screen that shrinks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/random.h"
#include "engine/render/scene_renderer.h"
#include "shell/game_settings.h"
#include "tests/scenes/shell_scene_fixture.h"
#include "tracing/pages/letter_tracer.h"
#include "tracing/pages/letter_tracer_drag.h"
#include "tracing/path/simple_bezier_curve.h"

namespace penny {
namespace {

constexpr glm::ivec2 kScreen{480, 270};

struct TwoWays {
  engine::OffscreenTarget partsTarget{kScreen};
  engine::OffscreenTarget wholeTarget{kScreen};
  engine::SceneRenderer parts{partsTarget.renderer()};
  engine::SceneRenderer whole{wholeTarget.renderer()};

  TwoWays() { whole.SetIncremental(false); }

  // The number of pixels that differ in this frame.
  int Differing(engine::Runtime& runtime, glm::ivec2 size = kScreen) {
    parts.Render(runtime, size);
    whole.Render(runtime, size);
    int differing = 0;
    for (int y = 0; y < kScreen.y; ++y)
      for (int x = 0; x < kScreen.x; ++x) differing += partsTarget.PixelAt(x, y) != wholeTarget.PixelAt(x, y);
    return differing;
  }
};

TEST(RedrawPages, FramesDrawnInPartsAreTheFramesDrawnWhole) {
  const int saved = GameSettings::settingVal1;
  GameSettings::settingVal1 = 2;
  engine::Random::InitState(7);
  ShellScene shell(kScreen);
  TwoWays draw;
  ASSERT_TRUE(shell.runner.LoadScene("TraceLetters_a"));
  LetterTracer* tracer = shell.runner.Get<LetterTracer>("Page");
  ASSERT_NE(tracer, nullptr);
  for (int frame = 0; frame < 60; ++frame) {
    // The handle is dragged along its stroke whenever it can be: the letter is painted, stars
    // come and the handle's sparkles fly.
    if (tracer->DragReady && tracer->drag && tracer->drag->isActiveAndEnabled() && !tracer->dragging)
      shell.runner.TouchDownAt(glm::vec2(tracer->drag->transform()->position()));
    else if (tracer->dragging && tracer->curve)
      shell.runner.TouchMoveAt(glm::vec2(
          tracer->curve->GetCurvePointWorldPosition(tracer->curvePosition + 1, glm::vec3(tracer->scale))));
    shell.runner.Step();
    ASSERT_EQ(draw.Differing(shell.runner.runtime()), 0) << "letter page, frame " << frame;
  }
  // A smaller screen on the same target, then the whole of it again.
  for (int frame = 0; frame < 3; ++frame) {
    shell.runner.Step();
    ASSERT_EQ(draw.Differing(shell.runner.runtime(), {300, 200}), 0) << "smaller screen, frame " << frame;
  }
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  for (int frame = 0; frame < 20; ++frame) {
    shell.runner.Step();
    ASSERT_EQ(draw.Differing(shell.runner.runtime()), 0) << "menu, frame " << frame;
  }
  EXPECT_GT(draw.parts.partialFrames(), 10u);
  GameSettings::settingVal1 = saved;
}

}  // namespace
}  // namespace penny
