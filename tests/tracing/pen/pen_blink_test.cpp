/*
 * Drives a blinking component frame by frame and reads the outcome from two places: the sprite on
 * the renderer and the component's own flag `b`. The fixture puts renderer and blinker on one
 * object and gives them two named pictures, so a name tells open from closed. Tests that change
 * the timing fields do so before the first step, because that step already picks the first wait
 * from them.
 */
#include "tracing/pen/pen_blink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tracing/pen/pen_fixture.h"

namespace penny {
namespace {

class PenBlinkTest : public testing::PenTest {
 protected:
  PenBlinkTest() {
    renderer = Object("Face")->AddComponent<engine::SpriteRenderer>();
    blink = renderer->gameObject()->AddComponent<PenBlink>();
    blink->SpriteOpen = open;
    blink->SpriteClosed = closed;
  }
  std::string Shown() const { return renderer->sprite ? renderer->sprite->name : "(none)"; }

  std::shared_ptr<engine::Sprite> open = Picture("open");
  std::shared_ptr<engine::Sprite> closed = Picture("closed");
  engine::SpriteRenderer* renderer = nullptr;
  PenBlink* blink = nullptr;
};

TEST_F(PenBlinkTest, StartsWithItsDefaultsAndPicksTheFirstBlinkInTheRange) {
  EXPECT_FLOAT_EQ(blink->nextBlink, 1.0f);
  EXPECT_FLOAT_EQ(blink->nextBlinkMin, 2.0f);
  EXPECT_FLOAT_EQ(blink->nextBlinkMax, 4.0f);
  EXPECT_FLOAT_EQ(blink->BlinkDuration, 0.1f);
  runner.Step();
  EXPECT_EQ(blink->spr.get(), renderer);
  EXPECT_GE(blink->nextBlink, 2.0f);
  EXPECT_LE(blink->nextBlink, 4.0f);
}

// The eyes close every 2-4 s, each time for about 0.1 s (three or four frames at 30 a second).
TEST_F(PenBlinkTest, ClosesForAboutATenthOfASecondEveryTwoToFourSeconds) {
  // The first run has to be an open one, or the pairing of runs below would shift by one.
  renderer->sprite = open;
  std::vector<int> openRuns, closedRuns;
  std::string shown = Shown();
  int run = 0;
  for (int frame = 0; frame < 40 * 30; ++frame) {
    runner.Step();
    ++run;
    if (Shown() != shown) {
      (shown == "closed" ? closedRuns : openRuns).push_back(run);
      shown = Shown();
      run = 0;
    }
    EXPECT_EQ(blink->b, shown == "closed") << frame;
  }
  // 40 s are 1200 frames. With cycles of at most 121 frames, nine closes need up to 1089, while a
  // tenth could fall past the end.
  ASSERT_GE(closedRuns.size(), 9u);
  for (const int frames : closedRuns) {
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);
  }
  // Between blinks: from the close to the next close is the picked 2-4 s.
  for (std::size_t i = 1; i < openRuns.size(); ++i) {
    // openRuns[0] is the wait before the first blink, so openRuns[i] is the run that follows
    // closedRuns[i - 1].
    const int cycle = openRuns[i] + closedRuns[i - 1];
    EXPECT_GE(cycle, 2 * 30) << i;
    EXPECT_LE(cycle, 4 * 30 + 1) << i;
  }
}

TEST_F(PenBlinkTest, OpensOntoWhateverSpriteOpenHoldsThen) {
  blink->nextBlinkMin = blink->nextBlinkMax = 0.5f;
  runner.Step(16);  // 0.53 s: the first blink
  ASSERT_EQ(Shown(), "closed");
  blink->SpriteOpen = Picture("looking aside");
  runner.Step(4);
  EXPECT_EQ(Shown(), "looking aside");
  EXPECT_FALSE(blink->b);
}

TEST_F(PenBlinkTest, WithoutASpriteRendererItKeepsTimeAndTouchesNothing) {
  auto* bare = Object("Bare")->AddComponent<PenBlink>();
  bare->nextBlinkMin = bare->nextBlinkMax = 0.2f;
  // 8 frames are 0.27 s: past the close at 0.2 s, short of the reopening near 0.3 s.
  runner.Step(8);
  EXPECT_EQ(bare->spr.get(), nullptr);
  EXPECT_TRUE(bare->b) << "blinking still runs on its clock";
}

}  // namespace
}  // namespace penny
