/*
 * Checks how Input turns queued touch events into at most one record per finger per frame. Enqueue
 * stores events, BeginFrame applies them, and touches() then holds that frame's records. A change
 * that would hide another phase of the same finger is held back for a later frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"

namespace engine {
namespace {

using Kind = TouchEvent::Kind;

TouchEvent Ev(Kind kind, int finger, float x, float y = 0.0f) { return TouchEvent{kind, finger, {x, y}}; }

// One step of a script: the events are queued, BeginFrame runs, and phases lists one entry for
// each reported touch, so an empty list means no touches at all.
struct Frame {
  std::vector<TouchEvent> events;
  std::vector<TouchPhase> phases;  // of finger 1's record, in touch order of all fingers
};

std::vector<TouchPhase> Phases(const Input& input) {
  std::vector<TouchPhase> out;
  for (const Touch& t : input.touches()) out.push_back(t.phase);
  return out;
}

using P = TouchPhase;

struct InputCase {
  const char* name;
  std::vector<Frame> frames;
};

class InputPhases : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputPhases, OneRecordPerFingerPerFrame) {
  Input input;
  int frameIndex = 0;
  for (const Frame& f : GetParam().frames) {
    for (const TouchEvent& e : f.events) input.Enqueue(e);
    input.BeginFrame();
    EXPECT_EQ(Phases(input), f.phases) << "frame " << frameIndex;
    ++frameIndex;
  }
}

// In the quick tap both events are queued before the first BeginFrame, which reports Began; Ended
// follows a frame later with nothing new queued. Code that polls once a frame would otherwise miss
// the tap. Lifting and pressing again works the same way, with the new Began put off by one frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputPhases,
    ::testing::Values(
        InputCase{"PressHoldMoveLift",
                  {{{Ev(Kind::Down, 1, 10)}, {P::Began}},
                   {{}, {P::Stationary}},
                   {{Ev(Kind::Move, 1, 12)}, {P::Moved}},
                   {{Ev(Kind::Up, 1, 12)}, {P::Ended}},
                   {{}, {}}}},
        InputCase{"QuickTapIsSeenAsBeganThenEnded",
                  {{{Ev(Kind::Down, 1, 10), Ev(Kind::Up, 1, 10)}, {P::Began}}, {{}, {P::Ended}}, {{}, {}}}},
        InputCase{"LiftAndPressAgainInOneFrame",
                  {{{Ev(Kind::Down, 1, 10)}, {P::Began}},
                   {{Ev(Kind::Up, 1, 10), Ev(Kind::Down, 1, 20)}, {P::Ended}},
                   {{}, {P::Began}}}},
        InputCase{"TwoFingersKeepTheOrderTheyWentDown",
                  {{{Ev(Kind::Down, 7, 1), Ev(Kind::Down, 3, 2)}, {P::Began, P::Began}},
                   {{Ev(Kind::Cancel, 7, 1), Ev(Kind::Move, 3, 5)}, {P::Canceled, P::Moved}},
                   {{}, {P::Stationary}}}},
        InputCase{"MoveWithoutPressIsIgnored", {{{Ev(Kind::Move, 1, 10), Ev(Kind::Up, 1, 10)}, {}}}}),
    [](const auto& info) { return info.param.name; });

TEST(InputTest, DeltaSumsTheMovesOfTheFrame) {
  Input input;
  input.Enqueue(Ev(Kind::Down, 4, 10, 10));
  input.BeginFrame();
  // A press is not a move: the finger appears at (10, 10) with a delta of zero.
  EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(0.0f));
  input.Enqueue(Ev(Kind::Move, 4, 15, 10));
  input.Enqueue(Ev(Kind::Move, 4, 20, 13));
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].fingerId, 4);
  EXPECT_EQ(input.touches()[0].position, glm::vec2(20, 13));
  // The two moves give (5, 0) and (5, 3), which add up to (10, 3) in a single record.
  EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(10, 3));
  input.BeginFrame();
  EXPECT_EQ(input.touches()[0].deltaPosition, glm::vec2(0.0f));
}

}  // namespace
}  // namespace engine
