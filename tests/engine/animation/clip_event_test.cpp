/*
 * Checks when clip events reach a component's methods: at the end of a clip, on each pass of a
 * loop and at the start of a state. It also checks that a handler may deactivate, destroy or
 * replay the object being animated. The first step begins a state at time 0, so step k, counted
 * from 0, shows k/30 seconds times the speeds. That is why a half-second clip ends on the 16th
 * step.
 */
#include <cmath>
#include <string>

#include "tests/engine/animation/animation_fixture.h"

namespace engine::testing {
namespace {

// Scale x grows from 1 to 2 over the clip; EndAnimation is called at `eventTime`.
std::string OneClip(float length, float eventTime, bool loop, float stateSpeed = 1.0f) {
  // Builds the controller as JSON text. std::to_string writes six decimals, enough for the lengths
  // and times used here.
  return R"({"clips": {"Go": {"curves": [{"property": "scale.x", "keys": [{"time": 0, "value": 1}, {"time": )" +
         std::to_string(length) + R"(, "value": 2}]}], "events": [{"time": )" + std::to_string(eventTime) +
         R"(, "method": "EndAnimation"}]}}, "states": [{"name": "Go", "clip": "Go", "loop": )" +
         (loop ? "true" : "false") + R"(, "speed": )" + std::to_string(stateSpeed) + "}]}";
}

struct EndCase {
  float length;
  float animatorSpeed;
  float stateSpeed;
  int fires;  // the step (0: the one the state begins on) at which the end event comes; -1 never
};

class EndEventTest : public AnimationTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndEventTest, ComesOnceOnTheStepThatReachesTheEnd) {
  const EndCase& c = GetParam();
  Animator* animator = Animate(OneClip(c.length, c.length, false, c.stateSpeed));
  animator->speed = c.animatorSpeed;
  auto* probe = animator->gameObject()->AddComponent<EventProbe>();
  int first = -1;
  // Runs to 4 seconds, twice as long as the slowest case needs, so a repeated event or one from a
  // case that should stay silent would show.
  for (int k = 0; k <= 120; ++k) {
    Step();
    if (first < 0 && !probe->endFrames.empty()) first = k;
  }
  EXPECT_EQ(first, c.fires);
  EXPECT_EQ(probe->endFrames.size(), c.fires >= 0 ? 1u : 0u);
  // The pose is written before the event is sent.
  for (float scale : probe->scaleAtEnd) EXPECT_NEAR(scale, 2.0f, 1e-4f);
}

// The step is length / (animatorSpeed * stateSpeed) * 30, rounded up. For 0.52 that is 15.6, so
// step 16; for length 0.5 with speeds 0.5 and 2 it is 15.
INSTANTIATE_TEST_SUITE_P(Cases, EndEventTest,
                         ::testing::Values(EndCase{0.5f, 1, 1, 15},   // lands on the end
                                           EndCase{0.52f, 1, 1, 16},  // steps over it
                                           EndCase{0.3f, 1, 1, 9}, EndCase{1, 2, 1, 15},
                                           EndCase{1, 1, 0.5f, 60}, EndCase{0.5f, 0.5f, 2, 15},
                                           EndCase{0.01f, 1, 1, 1},  // shorter than a step
                                           EndCase{1, -1, 1, -1},    // a negative speed stands still
                                           EndCase{1, 1, 0, -1}));

struct LoopCase {
  float length;
  float eventTime;
  float speed;
  int steps;
};

class LoopEventTest : public AnimationTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopEventTest, ComesOncePerLoop) {
  const LoopCase& c = GetParam();
  Animator* animator = Animate(OneClip(c.length, c.eventTime, true));
  animator->speed = c.speed;
  auto* probe = animator->gameObject()->AddComponent<EventProbe>();
  for (int k = 0; k <= c.steps; ++k) {
    Step();
    // Played time after step k, and the passes of the event's time (event + n * length) within it.
    const double played = k / 30.0 * c.speed;
    // With length 0.25 and the event at 0.1, step 3 lands on the first pass and step 11 is past
    // the second, at 0.35. With length 0.1 and speed 10, step 1 has played 0.333 seconds, so three
    // events are due at once.
    const double passes = (played - c.eventTime) / c.length + 1e-4;  // landing on a time counts
    // The test for a negative value comes first because converting one to an unsigned type is
    // undefined.
    const std::size_t expected = passes < 0.0 ? 0 : static_cast<std::size_t>(std::floor(passes)) + 1;
    ASSERT_EQ(probe->endFrames.size(), expected) << "step " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopEventTest,
                         ::testing::Values(LoopCase{0.25f, 0.25f, 1, 40}, LoopCase{0.25f, 0.1f, 1, 40},
                                           LoopCase{0.25f, 0.0f, 1, 40}, LoopCase{0.4f, 0.4f, 1, 40},
                                           LoopCase{0.1f, 0.1f, 10, 8}));  // several loops a step

TEST_F(AnimationTest, EventAtTheStartComesWhenTheStateBegins) {
  Animator* animator = Animate(R"({
    "clips": {"Go": {"length": 0.5, "events": [{"time": 0, "method": "Begin"}, {"time": 0.5, "method": "EndAnimation"}]}},
    "states": [{"name": "Go", "clip": "Go"}]
  })");
  auto* probe = animator->gameObject()->AddComponent<EventProbe>();
  Step();
  EXPECT_EQ(probe->starts, 1);
  // One second, twice the clip's length; the state does not loop, so neither event repeats.
  Step(30);
  EXPECT_EQ(probe->starts, 1);
  EXPECT_EQ(probe->endFrames.size(), 1u);
  // Play() restarts the finished state, and the event at time 0 is sent on the next step.
  animator->Play("Go");
  Step();
  EXPECT_EQ(probe->starts, 2);
}

TEST_F(AnimationTest, HandlerMayDeactivateItsObject) {
  Animator* animator = Animate(OneClip(0.5f, 0.5f, false));
  auto* probe = animator->gameObject()->AddComponent<EventProbe>();
  probe->onEnd = EventProbe::OnEnd::Deactivate;
  Step(16);
  ASSERT_EQ(probe->endFrames.size(), 1u);
  EXPECT_FALSE(animator->gameObject()->activeSelf());
  Step(20);
  // Woken again, it starts over.
  animator->gameObject()->SetActive(true);
  // One step to begin and 14 to play reach 0.467 seconds, just short of the event. Had the clip
  // resumed where it stopped, the count would differ.
  Step(15);
  EXPECT_EQ(probe->endFrames.size(), 1u);
  Step();
  EXPECT_EQ(probe->endFrames.size(), 2u);
}

TEST_F(AnimationTest, HandlerMayDestroyItsObject) {
  Animator* animator = Animate(OneClip(0.5f, 0.5f, false));
  auto* probe = animator->gameObject()->AddComponent<EventProbe>();
  probe->onEnd = EventProbe::OnEnd::Destroy;
  // The handler destroys the object during the 16th step. `animator` and `probe` dangle from then
  // on, so the object is looked up by name.
  Step(16);
  EXPECT_EQ(runtime().Find("Thing"), nullptr);
  // Further frames must run without the destroyed animator.
  Step(3);
}

TEST_F(AnimationTest, HandlerMayReplayTheState) {
  Animator* animator = Animate(OneClip(0.5f, 0.5f, false));
  auto* probe = animator->gameObject()->AddComponent<EventProbe>();
  probe->onEnd = EventProbe::OnEnd::Replay;
  Step(16);
  ASSERT_EQ(probe->endFrames.size(), 1u);
  // Play() called from inside the event wins over the step in progress: the time is back at 0.
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
  // Begins on the next step, then takes another 15.
  Step(15);
  EXPECT_EQ(probe->endFrames.size(), 1u);
  Step();
  EXPECT_EQ(probe->endFrames.size(), 2u);
}

}  // namespace
}  // namespace engine::testing
