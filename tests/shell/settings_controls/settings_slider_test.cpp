/*
 * Drives a SettingsSlider with touches and checks where its knob sits, which value it reports and
 * when it raises ValueChanged. The fixture's handler records each sender and value, so a test can
 * tell silence from an event, and Drag plays a whole gesture at one touch phase per frame. The
 * fixture's track runs from x = -2 to x = 2, so a value is (x + 2) / 4.
 */
#include "shell/settings_controls/settings_slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/shell/settings_controls/settings_fixture.h"

namespace penny {
namespace {

using testing::KnobOf;

class SettingsSliderTest : public ::testing::Test {
 protected:
  SettingsSliderTest() {
    slider = page.Slider("Track", {-2, 0, 0}, {2, 0, 0});
    slider->ValueChanged.Add([this](SettingsSlider* sender, const engine::EventArgs&) {
      senders.push_back(sender);
      valuesRaised.push_back(sender->GetValue());
    });
    page.runner().Step();
  }

  // Finger 4 goes down at `at`, moves by each step in turn, one frame each, and lifts.
  void Drag(glm::vec2 at, const std::vector<glm::vec2>& moves, bool lift = true) {
    page.runner().TouchDownAt(at, 4);
    page.runner().Step();
    // Moves are relative and add up: from (-2, 0), the steps (0, 3), (1, 0) and (1, -0.5) leave
    // the finger at (0, 2.5).
    for (const glm::vec2 move : moves) {
      at += move;
      page.runner().TouchMoveAt(at, 4);
      page.runner().Step();
    }
    // Without the lift the finger stays down, and the test has to raise it itself.
    if (!lift) return;
    page.runner().TouchUpAt(at, 4);
    page.runner().Step();
  }

  testing::SettingsGuard guard;
  testing::SettingsPage page;
  SettingsSlider* slider;
  std::vector<SettingsSlider*> senders;
  std::vector<float> valuesRaised;
};

TEST_F(SettingsSliderTest, SetValuePlacesTheKnobAlongTheTrackClamped) {
  // The expected x is -2 + 4 * value after clamping to 0..1: 0.25 gives -1, and 1.7 counts as 1
  // and gives 2. NaN has to land at the start, since it would otherwise spread into the knob's
  // position.
  const struct {
    float value;
    float knobX;
  } cases[] = {{0.0f, -2.0f},
               {0.25f, -1.0f},
               {0.5f, 0.0f},
               {1.0f, 2.0f},
               {-0.5f, -2.0f},
               {1.7f, 2.0f},
               {std::numeric_limits<float>::quiet_NaN(), -2.0f},
               {std::numeric_limits<float>::infinity(), 2.0f}};
  for (const auto& c : cases) {
    slider->SetValue(c.value);
    EXPECT_NEAR(KnobOf(*slider).x, c.knobX, 1e-5f) << c.value;
    EXPECT_NEAR(slider->GetValue(), (c.knobX + 2.0f) / 4.0f, 1e-5f) << c.value;
    EXPECT_FLOAT_EQ(slider->distance, 4.0f);
  }
  EXPECT_TRUE(valuesRaised.empty()) << "SetValue raises nothing";
}

TEST(SettingsSliderTrack, ATiltedTrackAndATrackOfNoLength) {
  testing::SettingsPage page;
  // The track covers (3, 4), a length of 5, so 0.4 of it gives x = 1 + 1.2 and y = 1 + 1.6.
  SettingsSlider* tilted = page.Slider("Tilted", {1, 1, 0}, {4, 5, 0});
  tilted->SetValue(0.4f);
  EXPECT_NEAR(KnobOf(*tilted).x, 2.2f, 1e-5f);
  EXPECT_NEAR(KnobOf(*tilted).y, 2.6f, 1e-5f);
  EXPECT_NEAR(tilted->GetValue(), 0.4f, 1e-5f);

  // With both ends at one point the value stays 0 whatever is set, and a drag cannot move the
  // knob.
  SettingsSlider* point = page.Slider("Point", {3, -3, 0}, {3, -3, 0});
  point->SetValue(0.7f);
  EXPECT_EQ(KnobOf(*point), glm::vec3(3, -3, 0));
  EXPECT_EQ(point->GetValue(), 0.0f) << "no division by a zero length";
  page.runner().Step();
  page.runner().TouchDownAt({3, -3}, 4);
  page.runner().Step();
  page.runner().TouchMoveAt({4, -2}, 4);
  page.runner().Step();
  EXPECT_EQ(KnobOf(*point), glm::vec3(3, -3, 0));
  EXPECT_FALSE(std::isnan(point->GetValue()));
}

TEST_F(SettingsSliderTest, TheKnobFollowsTheFingersMovementNotItsPlace) {
  slider->SetValue(0.5f);
  // Grabbed off-centre, moved 1 unit right and 2 up: only the part along the track counts.
  Drag({0.2f, 0.1f}, {{0.5f, 1.0f}, {0.5f, 1.0f}});
  // The finger moved (1, 2) in all and ends at x = 1.2; the knob goes from 0 to 1, not to the
  // finger, and (1 + 2) / 4 is 0.75.
  EXPECT_NEAR(KnobOf(*slider).x, 1.0f, 1e-4f);
  EXPECT_NEAR(KnobOf(*slider).y, 0.0f, 1e-4f) << "the knob stays on the track";
  EXPECT_NEAR(slider->GetValue(), 0.75f, 1e-4f);
  EXPECT_FALSE(slider->isDragging);
}

TEST_F(SettingsSliderTest, AKnobDraggedPastAnEndStopsExactlyThere) {
  const struct {
    float move;
    float knobX, value;
  } cases[] = {{+9.0f, 2.0f, 1.0f}, {-9.0f, -2.0f, 0.0f}, {+4.0f, 2.0f, 1.0f}, {-2.5f, -2.0f, 0.0f}};
  for (const auto& c : cases) {
    // Back to x = 0, because the press at the origin must hit the knob that the last round left at
    // an end.
    slider->SetValue(0.5f);
    Drag({0, 0}, {{c.move, 0.0f}});
    // Compared exactly, so a clamped knob must take the end's own coordinates and not merely come
    // near them.
    EXPECT_EQ(KnobOf(*slider), glm::vec3(c.knobX, 0, 0)) << c.move;
    EXPECT_EQ(slider->GetValue(), c.value) << c.move;
  }
}

TEST_F(SettingsSliderTest, ValueChangedComesOnlyWhenTheFingerLifts) {
  Drag({-2, 0}, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}, false);
  EXPECT_TRUE(slider->isDragging);
  EXPECT_TRUE(valuesRaised.empty()) << "nothing while the finger is down";
  // The finger lifts where its last move left it: 1.5 units from the start, and 1.5 / 4 is the
  // 0.375 expected below.
  page.runner().TouchUpAt({-0.5f, 0}, 4);
  page.runner().Step();
  ASSERT_EQ(valuesRaised.size(), 1u);
  EXPECT_NEAR(valuesRaised[0], 0.375f, 1e-4f);
  EXPECT_EQ(senders[0], slider);
  // The drag used finger 4, so a 0 here shows that the id was reset.
  EXPECT_EQ(slider->touch.fingerId, 0) << "the touch is let go";
  page.runner().Step(3);
  EXPECT_EQ(valuesRaised.size(), 1u) << "once per release";
}

TEST_F(SettingsSliderTest, ReleasingWithoutMovingStillRaises) {
  slider->SetValue(0.25f);
  // No Step follows, so the frames of the press and the lift are run within the tap.
  page.runner().TapAt({-1, 0}, 4);
  ASSERT_EQ(valuesRaised.size(), 1u);
  EXPECT_NEAR(valuesRaised[0], 0.25f, 1e-5f);
}

TEST_F(SettingsSliderTest, AFingerThatSlidesOffTheKnobKeepsDragging) {
  // Fast moves leave the knob behind the finger's place; the drag still goes on.
  Drag({-2, 0}, {{0.0f, 3.0f}, {1.0f, 0.0f}, {1.0f, -0.5f}});
  // The finger passed (-2, 3), (-1, 3) and (0, 2.5), all well off the knob's box, yet its 2 units
  // along x carried the knob from -2 to 0.
  EXPECT_NEAR(KnobOf(*slider).x, 0.0f, 1e-4f);
  EXPECT_EQ(valuesRaised.size(), 1u);
}

TEST_F(SettingsSliderTest, OnlyAPressOnTheKnobStartsADragAndOnlyItsFingerEndsIt) {
  Drag({1, 0}, {{-1.0f, 0.0f}});
  EXPECT_EQ(KnobOf(*slider), glm::vec3(-2, 0, 0)) << "a press on the track beside the knob does nothing";
  EXPECT_TRUE(valuesRaised.empty());

  Drag({-2, 0}, {{1.0f, 0.0f}}, false);
  page.runner().TapAt({3, 3}, 7);
  EXPECT_TRUE(slider->isDragging) << "another finger lifting elsewhere does not end the drag";
  EXPECT_TRUE(valuesRaised.empty());
  page.runner().TouchUpAt({-1, 0}, 4);
  page.runner().Step();
  EXPECT_EQ(valuesRaised.size(), 1u);
}

}  // namespace
}  // namespace penny
