/*
 * Tests two separate components by setting their public fields, stepping a frame and reading the
 * scene back. The first switches groups of face objects on and off to match a mood; the second
 * places a pupil around an eye. Neither test calls an update itself, so a changed field shows only
 * after the step.
 */
#include "tracing/pen/pen.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/tracing/pen/pen_fixture.h"
#include "tracing/pen/pen_eye.h"

namespace penny {
namespace {

class PenMoodTest : public testing::PenTest {
 protected:
  // The lists are filled in the order of the Mood values, two faces each, so face i belongs to
  // mood i / 2: all[5], for one, is the second angry face. Reordering the lists or the enum would
  // break the check that uses this.
  PenMoodTest() {
    pen = Object("Pen")->AddComponent<Pen>();
    for (auto* list : {&pen->idleFaces, &pen->amazedFaces, &pen->angryFaces, &pen->happyFaces})
      for (int i = 0; i < 2; ++i) {
        engine::GameObject* face = Object("Face", pen->gameObject());
        list->emplace_back(face);
        all.push_back(face);
      }
  }
  Pen* pen = nullptr;
  std::vector<engine::GameObject*> all;  // two per mood, in mood order
};

TEST_F(PenMoodTest, OnlyTheCurrentMoodsFacesAreShown) {
  for (const Mood mood : {Mood::happy, Mood::idle, Mood::angry, Mood::amazed}) {
    pen->mood = mood;
    runner.Step();
    for (std::size_t i = 0; i < all.size(); ++i)
      EXPECT_EQ(all[i]->activeSelf(), i / 2 == static_cast<std::size_t>(mood))
          << "mood " << static_cast<int>(mood) << ", face " << i;
  }
}

TEST_F(PenMoodTest, AFaceSharedByTwoMoodsShowsInEitherAndAGoneFaceIsSkipped) {
  engine::GameObject* shared = all[0];  // an idle face that is also happy
  pen->happyFaces.emplace_back(shared);
  // The list still holds its reference to the destroyed object, so the steps below have to pass
  // over it.
  engine::DestroyImmediate(all[2]);  // an amazed one
  for (const Mood mood : {Mood::idle, Mood::happy, Mood::angry}) {
    pen->mood = mood;
    runner.Step();
    EXPECT_EQ(shared->activeSelf(), mood != Mood::angry) << static_cast<int>(mood);
  }
}

class PenEyeTest : public testing::PenTest {};

TEST_F(PenEyeTest, ThePupilSitsAtTheEyePlusTheMoveTimesTheRange) {
  engine::GameObject* head = Object("Head");
  head->transform()->localPosition = {3, -1, 0};
  head->transform()->localScale = {2, 2, 1};
  auto* eye = Object("Eye", head)->AddComponent<PenEye>();
  // The head scales this offset by 2, which gives the world centre: 3 + 2 * 0.5 = 4 and -1 + 2 *
  // 0.25 = -0.5. With range 0.2 and move (1, -1) the pupil belongs at (4.2, -0.7).
  eye->transform()->localPosition = {0.5f, 0.25f, 0};
  engine::Transform* pupil = Object("Pupil", eye->gameObject())->transform();
  eye->pupil = pupil;
  EXPECT_FLOAT_EQ(eye->pupilRange, 1.0f);
  const struct { float range, x, y; } cases[] = {{1, 0, 0}, {0.2f, 1, -1}, {0.5f, -0.4f, 0.6f}};
  for (const auto& c : cases) {
    eye->pupilRange = c.range;
    eye->pupilMoveX = c.x;
    eye->pupilMoveY = c.y;
    runner.Step();
    // World units, not scaled by the head: the eye's world centre is (4, -0.5).
    const glm::vec3 expected(4 + c.x * c.range, -0.5f + c.y * c.range, 0);
    const glm::vec3 at = pupil->position();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], expected[i], 1e-5f) << "axis " << i;
  }
}

TEST_F(PenEyeTest, WithoutAPupilNothingHappens) {
  auto* eye = Object("Eye")->AddComponent<PenEye>();
  eye->pupilMoveX = 1;
  runner.Step();
  EXPECT_EQ(eye->pupil.get(), nullptr);
}

}  // namespace
}  // namespace penny
