/*
 * Tests the number tray with simulated fingers: how it lays out its tiles, when a drag scrolls it
 * and when it pulls out a copy, and where that copy ends up. Build sets a slot that wants 6 above
 * a tray, then PullCopy, MoveHeld and Release act out one gesture in that order, sharing the
 * finger's position between them. Further tests cover flings, the end stops, locking and the arrow
 * button. Frames are stepped in between, because builds, flights and slides take several frames to
 * finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "answer_fixture.h"

namespace penny::answer_testing {
namespace {

class TrayTest : public AnswerTest {
 protected:
  // A one-slot row above a tray of 0-9 (tile 4 at world x 0, tile 5 at 1.4, tile 6 at 2.8).
  void Build(int start = 0, int end = 9) {
    row = MakeRow(1, {0.0f, 1.5f, 0.0f});
    row->OnActivateNextSlot.Add(
        std::function<void(int, int, DraggableLetter*)>([this](int, int, DraggableLetter* t) {
          accepted.push_back({t->isCopy, t->NumberValue});
        }));
    tray = MakeTray(start, end);
    row->Initialise(true);
    row->slots[0]->NumberValue = 6;
    Wait(0.6f);
  }
  // Presses a tray tile and pulls a copy out of it upwards; the finger stays down.
  DraggableLetter* PullCopy(int n) {
    // Starts on the tile's centre and goes straight up by 0.4, the direction that makes a copy and
    // not a scroll. Null means that there is not exactly one copy, so a test has to check before
    // using the result.
    finger = At(TrayTile(tray, n));
    runner.TouchDownAt(finger, 3);
    Step();
    finger.y += 0.4f;
    runner.TouchMoveAt(finger, 3);
    Step();
    auto copies = Copies();
    return copies.size() == 1 ? copies[0] : nullptr;
  }
  // Leads the held copy so that it comes to rest at `target`.
  void MoveHeld(DraggableLetter* copy, glm::vec2 target, int steps = 6) {
    // Kept apart from finger, which the loop overwrites; measuring from the moving value would add
    // the steps up wrongly.
    const glm::vec2 from = finger;
    // A held copy sits at the finger plus dragOffset, so the finger aims at the target minus it.
    // With an offset of (0, -0.4) and a target of (1, 2), the finger goes to (1, 2.4).
    const glm::vec2 to = target - Flat(copy->dragOffset);
    for (int i = 1; i <= steps; ++i) {
      finger = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      runner.TouchMoveAt(finger, 3);
      Step();
    }
  }
  void Release() {
    runner.TouchUpAt(finger, 3);
    Step();
  }

  float TrayX() const { return tray->transform()->position().x; }
  int TileCount() const {
    // Counts hidden tiles too, but no copies, as those are children of the tray's owner.
    return static_cast<int>(tray->GetComponentsInChildren<DraggableLetter>(true).size());
  }

  LetterSlotsManager* row = nullptr;
  DraggableLettersSlider* tray = nullptr;
  struct Accepted {
    bool isCopy;
    int value;
  };
  std::vector<Accepted> accepted;  // read when raised: an accepted copy is gone by the next frame
  glm::vec2 finger{0.0f};
};

TEST_F(TrayTest, BuildsOneTilePerNumberAroundTheMiddle) {
  tray = MakeTray(0, 18, {0.0f, 0.0f, 0.0f});
  ASSERT_EQ(TileCount(), 19);
  struct Case {
    int n;
    float x;
    float red;
  };
  // Nineteen tiles 1.4 apart with 9 in the middle: tile 0 is at -9 * 1.4 = -12.6 and tile 18 at
  // 12.6. Red is the tile's place divided by the count, so 9/19 for tile 9.
  for (const Case& c :
       std::vector<Case>{{9, 0.0f, 9.0f / 19.0f}, {0, -12.6f, 0.0f}, {18, 12.6f, 18.0f / 19.0f}}) {
    DraggableLetter* tile = TrayTile(tray, c.n);
    ASSERT_NE(tile, nullptr) << c.n;
    EXPECT_NEAR(tile->transform()->localPosition.x, c.x, 1e-4f) << c.n;
    EXPECT_FLOAT_EQ(tile->transform()->localScale.x, tray->numberScale);
    EXPECT_FLOAT_EQ(tile->spriteRenderer->color.r, c.red) << c.n;
    EXPECT_EQ(tile->NumberValue, c.n);
  }
  EXPECT_NEAR(tray->minPosition, -12.6f, 1e-4f);
  EXPECT_NEAR(tray->maxPosition, 12.6f, 1e-4f);
  // One digit in the middle, or the units right of the tens.
  std::vector<engine::SpriteRenderer*> seven =
      TrayTile(tray, 7)->GetComponentsInChildren<engine::SpriteRenderer>();
  ASSERT_EQ(seven.size(), 2u);  // background and digit
  EXPECT_EQ(seven[1]->sprite->name, "digit7");
  EXPECT_EQ(seven[1]->sortingOrder, 2);
  std::vector<engine::SpriteRenderer*> twelve =
      TrayTile(tray, 12)->GetComponentsInChildren<engine::SpriteRenderer>();
  ASSERT_EQ(twelve.size(), 3u);
  EXPECT_EQ(twelve[1]->sprite->name, "digit2");
  EXPECT_FLOAT_EQ(twelve[1]->transform()->localPosition.x, 0.21f);
  EXPECT_EQ(twelve[2]->sprite->name, "digit1");
  EXPECT_FLOAT_EQ(twelve[2]->transform()->localPosition.x, -0.21f);
  // The press area runs under every tile.
  EXPECT_GT(dynamic_cast<engine::BoxCollider2D*>(tray->collider2d.get())->size.x, 25.2f);

  // A new range rebuilds: no tile of the old one is left.
  tray->StartNumber = 0;
  tray->EndNumber = 99;
  tray->Initialise();
  // The rebuild happens a frame after Initialise, so counting at once would not see the new tiles.
  Step(2);
  EXPECT_EQ(TileCount(), 100);
  EXPECT_EQ(TrayTile(tray, 18)->GetComponentsInChildren<engine::SpriteRenderer>().size(), 3u);
}

TEST_F(TrayTest, FingerDirectionChoosesBetweenScrollAndCopy) {
  Build();
  struct Case {
    const char* what;
    float degreesFromUp;
    bool scrolls;
    bool copies;
  };
  for (const Case& c : std::vector<Case>{{"sideways", 90.0f, true, false},
                                         {"upwards", 10.0f, false, true},
                                         {"between", 60.0f, false, false}}) {
    // A fresh build for each direction, so that one case does not start from what the last one
    // left.
    tray->Initialise();
    Step(3);
    const float x0 = TrayX();
    const float a = glm::radians(c.degreesFromUp);
    const glm::vec2 from = At(TrayTile(tray, 5));
    // The angle is taken from straight up, so (sin, cos) gives the direction: 90 degrees is (1,
    // 0), 10 is about (0.17, 0.98) and 60 about (0.87, 0.5). The last is too steep to scroll and
    // too flat to copy.
    Drag(from, from + 1.2f * glm::vec2(std::sin(a), std::cos(a)), 4, true);
    EXPECT_EQ(std::abs(TrayX() - x0) > 0.5f, c.scrolls) << c.what << " moved " << TrayX() - x0;
    EXPECT_EQ(Copies().size(), c.copies ? 1u : 0u) << c.what;
    runner.TouchUpAt(from, 3);
    Wait(1.5f);
    EXPECT_TRUE(Copies().empty()) << c.what;
  }
}

TEST_F(TrayTest, ACopyLetGoFarFromTheSlotFliesHomeShrinksAndGoes) {
  Build();
  DraggableLetter* five = TrayTile(tray, 5);
  const glm::vec2 home = At(five);
  DraggableLetter* copy = PullCopy(5);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->gameObject()->name, "copy DraggableLetter 5");
  EXPECT_EQ(copy->transform()->parent(), trayOwner->transform());
  // The copy is 0.01 nearer to the camera, which stands at z -10, so it lies in front of its tile.
  EXPECT_NEAR(copy->transform()->position().z, five->transform()->position().z - 0.01f, 1e-5f);
  // Tile 5 rests at (1.4, -3.5), so this target is (5.4, -1.5), about 6.2 units from the slot at
  // (0, 1.5) and out of its reach.
  MoveHeld(copy, home + glm::vec2(4.0f, 2.0f));
  EXPECT_NEAR(glm::distance(At(copy), home + glm::vec2(4.0f, 2.0f)), 0.0f, 1e-3f);
  EXPECT_NEAR(At(five).y, home.y, 1e-4f);  // the tray tile stays
  const float fullScale = copy->transform()->localScale.x;
  Release();
  ASSERT_TRUE(copy->IsReturning());
  Step(3);
  EXPECT_LT(copy->transform()->localScale.x, fullScale);
  EXPECT_GT(copy->transform()->localScale.x, 0.5f * fullScale);
  Wait(1.5f);
  EXPECT_TRUE(Copies().empty());
  EXPECT_EQ(TileCount(), 10);
  EXPECT_TRUE(five->canDrag);
  EXPECT_EQ(PlaysOf("take"), 1);
  EXPECT_EQ(PlaysOf("release"), 1);
}

TEST_F(TrayTest, AnAcceptedCopyIsTakenAndTheTrayKeepsItsNumbers) {
  Build();
  const glm::vec2 home = At(TrayTile(tray, 6));
  DraggableLetter* copy = PullCopy(6);
  ASSERT_NE(copy, nullptr);
  MoveHeld(copy, At(row->slots[0]) + glm::vec2(0.2f, 0.2f));
  Release();
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_TRUE(accepted[0].isCopy);
  EXPECT_EQ(accepted[0].value, 6);
  Step();
  EXPECT_TRUE(Copies().empty());
  EXPECT_EQ(TileCount(), 10);
  EXPECT_NEAR(At(TrayTile(tray, 6)).y, home.y, 1e-4f);
}

TEST_F(TrayTest, ACopyNearTheSlotTurnsAndScalesTowardsIt) {
  Build();
  rowSlots[0]->transform()->SetEulerAngles({0.0f, 0.0f, 30.0f});
  const glm::vec2 slot = At(row->slots[0]);
  DraggableLetter* copy = PullCopy(6);
  ASSERT_NE(copy, nullptr);
  MoveHeld(copy, slot + glm::vec2(0.0f, -0.35f));
  // f is 0 at the edge of the snapping distance and 1 on the slot. If that distance were 0.7, f
  // would be 0.5: the copy would have turned 15 of the 30 degrees, and a starting scale of 0.5
  // would have grown to 0.75.
  const float f = 1.0f - 0.35f / copy->SnappingDistance;
  EXPECT_NEAR(copy->transform()->eulerAngles().z, 30.0f * f, 0.5f);
  const float start = copy->originalLocalScale.x;
  EXPECT_NEAR(copy->transform()->localScale.x, start + (1.0f - start) * f, 1e-3f);
  Release();
}

TEST_F(TrayTest, AFlingKeepsTheTrayGoingAndItStopsAtTheEnds) {
  Build();
  // A flick: the finger is still moving when it leaves the glass.
  const glm::vec2 from = At(TrayTile(tray, 5));
  Drag(from, from + glm::vec2(3.0f, 0.0f), 3, true);
  // A unit beyond the last move, the same stride as the moves before it, so the finger does not
  // pause before it lifts.
  runner.TouchUpAt(from + glm::vec2(4.0f, 0.0f), 3);
  Step();
  const float released = TrayX();
  Wait(0.3f);
  const float later = TrayX();
  EXPECT_GT(later, released + 0.05f);
  Wait(3.0f);
  const float settled = TrayX();
  Wait(0.5f);
  EXPECT_NEAR(TrayX(), settled, 0.02f);  // damped to a stop
  // The rail clicks a little low, at the effects volume.
  ASSERT_GT(PlaysOf("click"), 0);
  EXPECT_FLOAT_EQ(LastPlayOf("click")->request.pitch, 0.9f);
  EXPECT_FLOAT_EQ(LastPlayOf("click")->request.volume, GameSettings::EffectsVolume);

  // Far past the end: tile 0 comes to x 0 and no farther.
  for (int i = 0; i < 4; ++i) {
    // On the tray itself, just left of its first tile.
    const glm::vec2 left = At(TrayTile(tray, 0)) - glm::vec2(0.75f, 0.0f);
    Drag(left, left + glm::vec2(5.0f, 0.0f), 5, false, 4);
    Wait(0.5f);
  }
  // Tile 0 is at local x -5.6 in a tray of 0 to 9, so the stop is at 5.6; the four drags together
  // ask for 20.
  EXPECT_NEAR(TrayX(), -tray->minPosition, 1e-3f);
  EXPECT_NEAR(At(TrayTile(tray, 0)).x, 0.0f, 1e-3f);
}

TEST_F(TrayTest, DisableDragLocksTrayAndTilesUntilTheNextBuild) {
  Build();
  tray->DisableDrag();
  const float x0 = TrayX();
  const glm::vec2 from = At(TrayTile(tray, 5));
  Drag(from, from + glm::vec2(2.0f, 0.0f), 4);
  Drag(from, from + glm::vec2(0.0f, 2.0f), 4);
  // Starts between tiles 1 and 2 (x -4.2 and -2.8), away from the centre of either.
  Drag({-3.3f, from.y}, {0.0f, from.y}, 4);
  EXPECT_FLOAT_EQ(TrayX(), x0);
  EXPECT_TRUE(Copies().empty());
  tray->Slide(5.0f);
  Wait(1.6f);
  EXPECT_FLOAT_EQ(TrayX(), x0);

  tray->Initialise();
  Step(3);
  Drag(from, from + glm::vec2(0.0f, 2.0f), 4, true);
  EXPECT_EQ(Copies().size(), 1u);
  runner.TouchUpAt(from, 3);
  Wait(1.0f);
}

TEST_F(TrayTest, ArrowButtonsSlideAStepAndIgnorePressesMidSlide) {
  // A wider range than the default, so that a step of 4 stays well within the 12.6 units to the
  // end stop.
  Build(0, 18);
  engine::GameObject* arrow = rt().CreateGameObject("Right");
  arrow->transform()->localPosition = {6.0f, 2.5f, 0.0f};
  arrow->AddComponent<engine::CircleCollider2D>()->radius = 0.6f;
  arrow->AddComponent<DraggableLettersSliderButton>()->move = -4.0f;
  Step();
  const float x0 = TrayX();
  runner.TapAt({6.0f, 2.5f});
  Step();
  EXPECT_TRUE(tray->IsSliding());
  Wait(0.7f);
  const float half = TrayX();
  EXPECT_LT(half, x0 - 1.0f);
  EXPECT_GT(half, x0 - 3.0f);
  runner.TapAt({6.0f, 2.5f});  // mid-slide: nothing
  Wait(1.0f);
  EXPECT_FALSE(tray->IsSliding());
  // Had the second tap been kept for later, the tray would be heading for x0 - 8.
  EXPECT_NEAR(TrayX(), x0 - 4.0f, 1e-3f);
  EXPECT_TRUE(tray->canDrag);

  // A slide does not unlock a tray locked on the way.
  runner.TapAt({6.0f, 2.5f});
  Step(3);
  tray->DisableDrag();
  Wait(1.6f);
  EXPECT_FALSE(tray->canDrag);
}

}  // namespace
}  // namespace penny::answer_testing
