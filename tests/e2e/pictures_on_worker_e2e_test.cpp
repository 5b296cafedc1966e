#include <string>

#include <gtest/gtest.h>

#include "app/app_loop.h"
#include "engine/assets/raster_worker.h"
#include "tests/app/run_test_support.h"

namespace app {
namespace {

// A profiled run draws every frame without waiting for pictures still on the raster threads (the
// backdrop first shows coarse); its screenshot must still show every picture finished, redrawn
// over the coarse copies, exactly as a run that waited for each one.
TEST(PicturesOnTheWorker, AProfiledRunSavesTheSameScreenshotAsOneThatWaitsForEveryPicture) {
  const TempFolder folder(testing::UnitTest::GetInstance()->current_test_info()->name());
  for (const std::string scene : {"IntroScene", "Puzzle"}) {
    SCOPED_TRACE(scene);
    const Options waited{.scene = scene,
                         .headless = true,
                         .frames = 2,
                         .size = {320, 180},
                         .seed = 1,
                         .screenshot = folder / (scene + "_waited.png")};
    Options profiled = waited;
    profiled.profile = true;
    profiled.screenshot = folder / (scene + "_profiled.png");
    ASSERT_EQ(RunHeadless(waited).exitCode, 0);
    ASSERT_EQ(RunHeadless(profiled).exitCode, 0);
    EXPECT_FALSE(engine::RasterWorker::swapWhenReady()) << "only for the run's length";

    const std::optional<Picture> a = ReadPng(waited.screenshot);
    const std::optional<Picture> b = ReadPng(profiled.screenshot);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->size, b->size);
    int differ = 0;
    for (std::size_t i = 0; i < a->pixels.size(); ++i) {
      const SDL_Color p = a->pixels[i], q = b->pixels[i];
      differ += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
    }
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace
}  // namespace app
