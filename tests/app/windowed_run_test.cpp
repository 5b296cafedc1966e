#include <cstdlib>

#include <gtest/gtest.h>

#include "app/app_loop.h"
#include "tests/app/run_test_support.h"

namespace app {
namespace {

// The window loop itself, on SDL's dummy video driver (a real window to SDL, shown nowhere)
// with its software renderer and silent audio, so it runs the same on a machine with no display.
class WindowedRunTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, value] : kDrivers) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      setenv(name, value, 1);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }

  static constexpr std::pair<const char*, const char*> kDrivers[] = {
      {"SDL_VIDEODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}, {"SDL_AUDIODRIVER", "dummy"}};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
  TempFolder folder_{"windowed"};
};

TEST_F(WindowedRunTest, RunsTheFramesAskedForAndTakesTheLastShotAtTheDrawableSize) {
  WriteText(folder_ / "taps.txt", "0 1 down 10 10\n1 1 up 10 10\n5 1 down 1 1\n");
  const RunResult result = RunWindowed({.frames = 3,
                                        .size = {120, 80},
                                        .dataDir = folder_ / "data",
                                        .screenshot = folder_ / "last.png",
                                        .report = folder_ / "report.json",
                                        .touchScript = folder_ / "taps.txt",
                                        .screenshotEvery = 2,
                                        .screenshotDir = folder_ / "shots"});
  ASSERT_EQ(result.exitCode, 0) << result.error;
  const auto report = ReadJson(folder_ / "report.json");
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->at("frames"), 3);
  for (const std::string& shot : {folder_ / "last.png", folder_ / "shots/frame_000002.png"}) {
    const auto picture = ReadPng(shot);
    ASSERT_TRUE(picture.has_value()) << shot << ": " << IMG_GetError();
    EXPECT_EQ(picture->size, glm::ivec2(120, 80)) << shot;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "shots/frame_000001.png"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "shots/frame_000003.png"));
}

TEST_F(WindowedRunTest, RefusesABadTouchScriptBeforeOpeningAWindow) {
  // No display driver at all: had the run tried to open a window, it would fail for that instead.
  setenv("SDL_VIDEODRIVER", "none-such", 1);
  WriteText(folder_ / "taps.txt", "0 1 press 10 10\n");
  const RunResult result = RunWindowed({.touchScript = folder_ / "taps.txt"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.error,
            "touch script '" + folder_ / "taps.txt" + "' line 1: phase 'press' is not down, move or up");

  const RunResult noDisplay = RunWindowed({.frames = 1});
  EXPECT_EQ(noDisplay.exitCode, 1);
  EXPECT_EQ(noDisplay.error.rfind("no display available (", 0), 0u) << noDisplay.error;
}

}  // namespace
}  // namespace app
