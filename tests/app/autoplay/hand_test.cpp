/*
 * Checks that a Hand turns planned taps and strokes, given in world units, into touch events at
 * the right frames and screen points. A gesture is only queued when planned; each Send plays what
 * is due in that frame, aims it through the scene's camera and records it in played(). The table
 * compares that record with exact events. The other tests follow touches into the engine's input
 * and cover a scene without a camera.
 */
#include "app/autoplay/hand.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/headless/headless_runner.h"

namespace app {
namespace {

using Kind = engine::TouchEvent::Kind;

ScriptedTouch At(int frame, Kind kind, float x, float y) { return {frame, {kind, Hand::kFinger, {x, y}}}; }

// A 1280x720 screen under a camera of size 5 at the origin: 72 pixels a unit, world (0, 0) at
// the middle of the screen.
class HandTest : public testing::Test {
 protected:
  HandTest() {
    runner_.platform().SetQuiet(true);
    engine::GameObject* camera = runner_.runtime().CreateGameObject("Main Camera");
    camera->transform()->localPosition = {0.0f, 0.0f, -10.0f};
    camera->AddComponent<engine::Camera>();
  }

  // Sends from `firstFrame` until the hand is idle (at most 20 frames).
  void SendFrom(Hand& hand, int firstFrame) {
    // The limit of 20 frames keeps a hand that never goes idle from hanging the test.
    for (int frame = firstFrame; frame < firstFrame + 20 && hand.busy(); ++frame)
      hand.Send(frame, runner_.runtime().input());
  }

  engine::HeadlessRunner runner_;
};

struct Gesture {
  const char* what;
  std::function<void(Hand&)> plan;
  int presses;
  std::vector<ScriptedTouch> expected;  // first send at frame 10
};
void PrintTo(const Gesture& g, std::ostream* os) { *os << g.what; }

// HandTest is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in that base a second time.
class HandGestures : public HandTest, public testing::WithParamInterface<Gesture> {};

TEST_P(HandGestures, GoOutFrameByFrameAtScreenPointsOfTheCamera) {
  Hand hand;
  GetParam().plan(hand);
  EXPECT_EQ(hand.busy(), GetParam().presses > 0);
  SendFrom(hand, 10);
  EXPECT_FALSE(hand.busy());
  EXPECT_EQ(hand.presses(), GetParam().presses);
  EXPECT_EQ(hand.played(), GetParam().expected);
}

// Screen y grows upwards, so world (1, 2) lands at 640 + 72 = 712 and 360 + 144 = 504. A tap lasts
// two frames unless told otherwise, and one at the least. A stroke presses at its first point,
// moves to one further point a frame and lifts at the last a frame later.
const Gesture kGestures[] = {
    {"a tap",
     [](Hand& h) {
       h.Tap({0, 0});
     },
     1,
     {At(10, Kind::Down, 640, 360), At(12, Kind::Up, 640, 360)}},
    {"a short tap off the middle",
     [](Hand& h) {
       h.Tap({1, 2}, 1);
     },
     1,
     {At(10, Kind::Down, 712, 504), At(11, Kind::Up, 712, 504)}},
    {"a tap asked to last no frame still lifts a frame later",
     [](Hand& h) {
       h.Tap({-1, -1}, 0);
     },
     1,
     {At(10, Kind::Down, 568, 288), At(11, Kind::Up, 568, 288)}},
    {"two taps: the second presses a frame after the first lifts",
     [](Hand& h) {
       h.Tap({0, 0});
       h.Tap({1, 0});
     },
     2,
     {At(10, Kind::Down, 640, 360), At(12, Kind::Up, 640, 360), At(13, Kind::Down, 712, 360),
      At(15, Kind::Up, 712, 360)}},
    {"a stroke",
     [](Hand& h) {
       h.Stroke({{0, 0}, {1, 0}, {1, 1}});
     },
     1,
     {At(10, Kind::Down, 640, 360), At(11, Kind::Move, 712, 360), At(12, Kind::Move, 712, 432),
      At(13, Kind::Up, 712, 432)}},
    {"an empty stroke is nothing", [](Hand& h) { h.Stroke({}); }, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, HandGestures, testing::ValuesIn(kGestures));

TEST_F(HandTest, TouchesReachTheInputAsAFingerWouldAndAimAtTheCameraAsItIsWhenSent) {
  Hand hand;
  hand.Tap({0, 0});
  engine::Input& input = runner_.runtime().input();
  hand.Send(0, input);
  // Sent events show up as touches only after BeginFrame.
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Began);
  EXPECT_EQ(input.touches()[0].position, glm::vec2(640, 360));

  // The camera moved during the press: the lift is aimed through it as it is now.
  runner_.runtime().Find("Main Camera")->transform()->localPosition = {1.0f, 0.0f, -10.0f};
  // The default tap lifts two frames after its press, so the lift goes out with the second of
  // these sends. With the camera one unit to the right, world (0, 0) appears 72 pixels further
  // left, at 568.
  hand.Send(1, input);
  hand.Send(2, input);
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Ended);
  EXPECT_EQ(input.touches()[0].position, glm::vec2(568, 360));
}

TEST_F(HandTest, WithoutACameraNothingIsSentAndTheLogSaysSoOnce) {
  runner_.runtime().DestroyImmediate(runner_.runtime().Find("Main Camera"));
  Hand hand;
  hand.Tap({0, 0});
  hand.Tap({1, 1});
  SendFrom(hand, 0);
  // Dropped touches still use up the plan, so the hand goes idle instead of waiting for a camera.
  // Two taps were dropped, yet one line is logged.
  EXPECT_FALSE(hand.busy());
  EXPECT_TRUE(hand.played().empty());
  EXPECT_EQ(
      runner_.platform().logLines(),
      std::vector<std::string>{"autoplay: no camera in the scene to aim a touch through; touch dropped"});
}

}  // namespace
}  // namespace app
