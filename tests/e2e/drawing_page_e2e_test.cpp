// The robot child paints on the drawing page of the real content through the app's own headless
// run, and the picture is there again when the app starts anew on the same data folder.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app_loop.h"
#include "drawing/drawing_file.h"
#include "drawing/me_drawing_sprite.h"
#include "engine/core/runtime.h"
#include "tests/app/run_test_support.h"

namespace app {
namespace {

constexpr int kDrawingFrames = 300;

std::vector<engine::Color32> CanvasPixels(engine::Runtime& runtime) {
  const auto* canvas = runtime.FindFirstObjectOfType<penny::MeDrawingSprite>();
  return canvas && canvas->texture ? canvas->texture->pixels() : std::vector<engine::Color32>{};
}

int Count(const std::vector<engine::Color32>& pixels, engine::Color32 color) {
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), color));
}

TEST(DrawingPageE2e, TheRobotPaintsAndThePictureOutlivesTheApp) {
  TempFolder folder(testing::UnitTest::GetInstance()->current_test_info()->name());
  std::vector<engine::Color32> painted;
  HeadlessHooks hooks;
  hooks.afterFrame = [&](engine::Runtime& runtime, int framesRun) {
    if (framesRun == kDrawingFrames) painted = CanvasPixels(runtime);
  };
  const RunResult result = RunHeadless({.scene = "Drawing",
                                        .headless = true,
                                        .frames = kDrawingFrames,
                                        .dataDir = folder.path().string(),
                                        .seed = 3u,
                                        .autoplay = true,
                                        .report = folder / "report.json"},
                                       hooks);
  ASSERT_EQ(result.exitCode, 0) << result.error;
  const auto report = ReadJson(folder / "report.json");
  ASSERT_TRUE(report.has_value());
  const nlohmann::json& autoplay = report->at("autoplay");
  EXPECT_EQ(autoplay.at("page"), "Drawing");
  EXPECT_GE(autoplay.at("attempted").get<int>(), 17);
  EXPECT_EQ(autoplay.at("completed"), autoplay.at("attempted"));

  // Strokes in blue and pink, a yellow fill that stayed inside the letter, and the purple stroke
  // taken back.
  ASSERT_FALSE(painted.empty());
  const int yellow = Count(painted, {255, 210, 63, 255});
  EXPECT_GT(Count(painted, {75, 163, 227, 255}), 500);
  EXPECT_GT(Count(painted, {241, 91, 181, 255}), 500);
  EXPECT_GT(yellow, 20000);
  EXPECT_LT(yellow, static_cast<int>(painted.size()) / 4);
  EXPECT_EQ(Count(painted, {155, 93, 229, 255}), 0);
  ASSERT_TRUE(std::filesystem::exists(folder / penny::DrawingFile::kFileName));

  std::vector<engine::Color32> again;
  hooks.afterFrame = [&](engine::Runtime& runtime, int) { again = CanvasPixels(runtime); };
  const RunResult restart = RunHeadless(
      {.scene = "Drawing", .headless = true, .frames = 2, .dataDir = folder.path().string()}, hooks);
  ASSERT_EQ(restart.exitCode, 0) << restart.error;
  EXPECT_TRUE(again == painted) << "the picture after a restart differs";
}

}  // namespace
}  // namespace app
