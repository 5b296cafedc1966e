/*
 * Checks how SDL mouse, finger and window events turn into the engine's touch events. Each test
 * feeds hand-built SDL events one at a time to a single mapper and compares what each call gives
 * back. The order of calls within a test matters, because the mapper remembers which fingers are
 * down and where they last were. The held mouse button acts as a finger with an id of its own,
 * while real fingers get small ids from 2 upwards. The window and drawable sizes are the same
 * throughout, so expected positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/platform/desktop_platform.h"

namespace engine {
namespace {

using Kind = TouchEvent::Kind;

// A high-DPI window: 640x360 in window coordinates, 1280x720 drawable pixels.
class SdlTouchMapperTest : public testing::Test {
 protected:
  // The list is new for each call, so a result holds only what this one event caused; the state
  // kept between calls is in the mapper.
  std::vector<TouchEvent> Feed(const SDL_Event& event) {
    std::vector<TouchEvent> out;
    mapper_.Map(event, {640, 360}, {1280, 720}, out);
    return out;
  }

  static SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.x = x;
    event.button.y = y;
    event.button.button = button;
    event.button.which = which;
    return event;
  }
  static SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.which = which;
    return event;
  }
  // Device and finger number together identify a finger, so both can be set; 7 serves where the
  // device does not matter.
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
  }
  static SDL_Event FocusLost() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return event;
  }

  // The size check is an ASSERT because events[0] must not be read from an empty list. It leaves
  // only this helper; the calling test goes on.
  static void ExpectEvent(const std::vector<TouchEvent>& events, Kind kind, std::int32_t id, glm::vec2 at) {
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, kind);
    EXPECT_EQ(events[0].fingerId, id);
    EXPECT_FLOAT_EQ(events[0].position.x, at.x);
    EXPECT_FLOAT_EQ(events[0].position.y, at.y);
  }

  // GoogleTest builds a new fixture for each test, so no finger is down at the start and ids begin
  // at 2 again.
  SdlTouchMapper mapper_;
};

TEST_F(SdlTouchMapperTest, LeftMouseButtonIsTheMouseFingerWhileHeld) {
  EXPECT_TRUE(Feed(MouseMotion(10, 10)).empty());
  // Window coordinates scale to drawable pixels and the y axis turns to point up.
  ExpectEvent(Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0)), Kind::Down, Input::kMouseFingerId, {0, 719});
  // Scaled by two, x is 640; y is 719 - 2 * 180 = 359.
  ExpectEvent(Feed(MouseMotion(320, 180)), Kind::Move, Input::kMouseFingerId, {640, 359});
  EXPECT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)).empty());
  EXPECT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT)).empty());
  ExpectEvent(Feed(MouseButton(SDL_MOUSEBUTTONUP, 639, 359)), Kind::Up, Input::kMouseFingerId, {1278, 1});
  // Once the button is up, motion is plain hovering again, and a second release has no press to
  // end.
  EXPECT_TRUE(Feed(MouseMotion(20, 20)).empty());
  EXPECT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONUP, 20, 20)).empty());
}

TEST_F(SdlTouchMapperTest, EachInputIsReportedOnceNotAlsoAsItsEmulatedTwin) {
  // SDL marks a mouse event made from a touch with SDL_TOUCH_MOUSEID, and a touch made from the
  // mouse with SDL_MOUSE_TOUCHID.
  EXPECT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
  EXPECT_TRUE(Feed(MouseMotion(2, 2, SDL_TOUCH_MOUSEID)).empty());
  EXPECT_TRUE(Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)).empty());
  EXPECT_TRUE(Feed(Finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f, SDL_MOUSE_TOUCHID)).empty());
}

TEST_F(SdlTouchMapperTest, FingersGetSmallStableIdsThatAreReusedAfterLifting) {
  // Finger positions are fractions of the window; y = 0 is the top.
  ExpectEvent(Feed(Finger(SDL_FINGERDOWN, 1001, 0.0f, 0.0f)), Kind::Down, 2, {0, 719});
  // Fractions span 0 to 1279 and 719 to 0, so 1.0 lands on the last pixel and not one past it.
  ExpectEvent(Feed(Finger(SDL_FINGERDOWN, 1002, 1.0f, 1.0f)), Kind::Down, 3, {1279, 0});
  // The same finger number on another touch device is another finger.
  ExpectEvent(Feed(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f, 8)), Kind::Down, 4, {639.5f, 359.5f});
  ExpectEvent(Feed(Finger(SDL_FINGERMOTION, 1002, 0.5f, 0.25f)), Kind::Move, 3, {639.5f, 539.25f});
  ExpectEvent(Feed(Finger(SDL_FINGERUP, 1001, 0.1f, 0.0f)), Kind::Up, 2, {127.9f, 719});
  // Id 2 was freed by the lift above while 3 and 4 are still held, so the new finger takes 2.
  ExpectEvent(Feed(Finger(SDL_FINGERDOWN, 1003, 0.0f, 0.0f)), Kind::Down, 2, {0, 719});
  ExpectEvent(Feed(Finger(SDL_FINGERUP, 1002, 0.5f, 0.25f)), Kind::Up, 3, {639.5f, 539.25f});
  ExpectEvent(Feed(Finger(SDL_FINGERMOTION, 1003, 0.0f, 1.0f)), Kind::Move, 2, {0, 0});
}

TEST_F(SdlTouchMapperTest, EventsOfFingersThatAreNotDownAreDropped) {
  EXPECT_TRUE(Feed(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f)).empty());
  EXPECT_TRUE(Feed(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)).empty());
  ExpectEvent(Feed(Finger(SDL_FINGERDOWN, 5, 0.0f, 1.0f)), Kind::Down, 2, {0, 0});
  // A second press of a finger already down gives nothing, so one gesture never begins twice.
  EXPECT_TRUE(Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)).empty());
}

TEST_F(SdlTouchMapperTest, LosingFocusCancelsEveryFingerWhereItLastWas) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  Feed(Finger(SDL_FINGERDOWN, 1, 0.0f, 0.0f));
  Feed(Finger(SDL_FINGERMOTION, 1, 1.0f, 1.0f));

  const std::vector<TouchEvent> cancelled = Feed(FocusLost());
  ASSERT_EQ(cancelled.size(), 2u);
  EXPECT_EQ(cancelled[0].kind, Kind::Cancel);
  EXPECT_EQ(cancelled[0].fingerId, Input::kMouseFingerId);
  // The mouse went down at (100, 100), which maps to x = 200 and y = 719 - 200 = 519.
  EXPECT_EQ(cancelled[0].position, glm::vec2(200, 519));
  EXPECT_EQ(cancelled[1].kind, Kind::Cancel);
  EXPECT_EQ(cancelled[1].fingerId, 2);
  EXPECT_EQ(cancelled[1].position, glm::vec2(1279, 0));

  // Their lifts, when they come, belong to nothing any more.
  EXPECT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONUP, 100, 100)).empty());
  EXPECT_TRUE(Feed(Finger(SDL_FINGERUP, 1, 1.0f, 1.0f)).empty());
  EXPECT_TRUE(Feed(FocusLost()).empty());
}

}  // namespace
}  // namespace engine
