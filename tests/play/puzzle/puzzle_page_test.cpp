/*
 * Plays the jigsaw page headless with simulated fingers and checks how tiles land, turn, drag and
 * lock, and how a finished picture gives way to the next. The fixture loads the scene, finds the
 * manager and waits until the throw is over before a test begins. Tests then lay a tile at a known
 * place and angle, press it or a button, and read the result from the tile, the picture, the
 * recorded sounds and the advert counts. The manager replaces its picture during play, so the
 * current one is asked for afresh through Picture().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "play/puzzle/game2_puzzle.h"
#include "play/puzzle/game2_puzzle_manager.h"
#include "play/puzzle/game2_puzzle_rotate_button.h"
#include "play/puzzle/game2_puzzle_tile.h"
#include "shell/navigation/page_buttons.h"
#include "shell/sound/sound_effects.h"
#include "tests/play/play_scene_fixture.h"

namespace penny {
namespace {

// Seconds in one step. Dividing a duration by it gives a number of frames, and the casts below
// round that down.
constexpr float kFrame = engine::HeadlessRunner::kStep;

class PuzzlePage : public PlaySceneTest {
 protected:
  void SetUp() override {
    Load("Puzzle_a");
    manager = runner.runtime().FindFirstObjectOfType<Game2PuzzleManager>();
    ASSERT_NE(manager, nullptr);
    WaitForTiles();
  }

  void WaitForTiles() {
    // The null check has to come first, since the condition is also asked while no picture may be
    // up. Forty frames is the limit; a throw that lasts longer fails the test.
    ASSERT_TRUE(StepUntil([&] { return Picture() && !Picture()->throwing(); }, 40));
  }

  Game2Puzzle* Picture() const { return manager->current(); }

  // Puts up pictures until one of `tiles` tiles is on the page.
  void PictureOf(int tiles) {
    // Gives up after twelve new pictures, and the assertion after the loop then reports that the
    // wanted size never came. Waiting after each one keeps the tiles from still being in flight
    // when the test goes on.
    for (int i = 0; i < 12 && static_cast<int>(Picture()->tiles.size()) != tiles; ++i) {
      manager->GenerateGame();
      WaitForTiles();
    }
    ASSERT_EQ(static_cast<int>(Picture()->tiles.size()), tiles);
  }

  // A tile laid at its place plus `offset` (world units), turned `angle` degrees.
  // The other loose tiles are put aside, out of the picture, so that a finger finds this one.
  Game2PuzzleTile* Lay(int index, glm::vec3 offset, float angle) {
    Game2PuzzleTile* tile = Picture()->tiles[index];
    // Locked tiles are left where they are, so a test can lock one tile after another with this
    // helper. The loose ones keep their z and change only x and y.
    for (Game2PuzzleTile* other : Picture()->tiles)
      if (other != tile && !other->IsFrozen())
        other->transform()->SetPosition({7.0f, -3.0f, other->transform()->position().z});
    tile->transform()->localPosition = tile->TargetLocalPosition + offset;
    // The angle is set, not added, so the outcome does not depend on how the tile landed. Laying a
    // tile does not lock it; that takes a release, a turn or a direct ChechFreeze.
    tile->transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
    return tile;
  }

  float Angle(Game2PuzzleTile* tile) const { return tile->transform()->localEulerAngles().z; }

  // A finger on the tile's middle, moved by `move` over the press, lifted after `frames` frames.
  void Press(Game2PuzzleTile* tile, int frames, glm::vec2 move = {0.0f, 0.0f}) {
    // The start is read once, so the path stays fixed even though the tile follows the finger.
    // With 10 frames and a move of 40 the finger goes to 4, 8 and so on up to 36, and is lifted at
    // 40. With one frame the loop does not run and the press is a plain tap.
    const glm::vec2 at(tile->transform()->position());
    runner.TouchDownAt(at);
    runner.Step();
    for (int f = 1; f < frames; ++f) {
      runner.TouchMoveAt(at + move * (static_cast<float>(f) / frames));
      runner.Step();
    }
    runner.TouchUpAt(at + move);
    runner.Step();
  }

  engine::Collider2D* Button(const char* name) {
    return runner.Get<engine::Collider2D>(std::string("RotateButtons/") + name);
  }

  Game2PuzzleManager* manager = nullptr;
};

TEST_F(PuzzlePage, TheTilesLandLooseAndTheWholePictureShowsGreyUnderThem) {
  Game2Puzzle* picture = Picture();
  ASSERT_FALSE(picture->tiles.empty());
  // Count is the number of tiles still to be locked: it starts at all of them and drops by one
  // with a lock.
  EXPECT_EQ(picture->Count, static_cast<int>(picture->tiles.size()));
  // The second argument differs from the expected value on purpose of the check: a material
  // without the property would give 1 here and fail, not pass by default.
  EXPECT_FLOAT_EQ(picture->spr->material->GetFloat("_Saturation", 1.0f), 0.5f);
  for (Game2PuzzleTile* tile : picture->tiles) {
    const glm::vec3 p = tile->transform()->position();
    EXPECT_LE(std::abs(p.x), Game2Puzzle::kLandHalfWidth + 1e-4f);
    EXPECT_LE(std::abs(p.y), Game2Puzzle::kLandHalfHeight + 1e-4f);
    EXPECT_EQ(tile->spr->sortingOrder, Game2PuzzleTile::kLooseOrder);
    EXPECT_FALSE(tile->IsFrozen());
  }
  // The whole throw makes one sound, not one for each tile.
  EXPECT_EQ(Plays(manager->throwTile), 1);
}

struct PressCase {
  const char* name;
  int frames;  // press to release
  float move;  // world units
  bool turns;
};

class PuzzlePress : public PuzzlePage, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PuzzlePress, OnlyAShortPressThatStaysPutTurnsTheTile) {
  const PressCase c = GetParam();
  // Well away from its place, so that nothing locks.
  Game2PuzzleTile* tile = Lay(0, {0.0f, 3.0f, 0.0f}, 0.0f);
  runner.Step();
  Press(tile, c.frames, {c.move, 0.0f});
  // Selection does not depend on the turn: a long press or a drag selects the tile as well.
  EXPECT_EQ(Picture()->SelecteTile.get(), tile);
  EXPECT_FLOAT_EQ(Angle(tile), c.turns ? 90.0f : 0.0f);
  EXPECT_FALSE(tile->dragging);
}

// The cases bracket both limits. A still press turns the tile at 0.3 seconds but not at 0.8, and a
// press of 0.3 seconds turns it after moving 0.05 but not after 0.3.
INSTANTIATE_TEST_SUITE_P(
    Presses, PuzzlePress,
    ::testing::Values(PressCase{"QuickTap", 1, 0.0f, true},
                      PressCase{"ShortNearlyStill", static_cast<int>(0.3f / kFrame), 0.05f, true},
                      PressCase{"HeldLong", static_cast<int>(0.8f / kFrame), 0.0f, false},
                      PressCase{"ShortButMoved", static_cast<int>(0.3f / kFrame), 0.3f, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(PuzzlePage, ATileDraggedFarStopsAtTheBounds) {
  Game2PuzzleTile* tile = Lay(0, {0.0f, 3.0f, 0.0f}, 0.0f);
  runner.Step();
  Press(tile, 10, {40.0f, -40.0f});
  const glm::vec3 p = tile->transform()->position();
  // Each axis is held separately. The drag goes right and down, so x stops at the marker of the
  // top right corner and y at that of the bottom left.
  EXPECT_NEAR(p.x, manager->TopRight->position().x, 1e-4f);
  EXPECT_NEAR(p.y, manager->bottomLeft->position().y, 1e-4f);
}

struct TurnCase {
  float from;
  const char* button;
  float to;
};

class PuzzleTurn : public PuzzlePage, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(PuzzleTurn, TheButtonsTurnTheSelectedTileAQuarterAndWrapRound) {
  const TurnCase c = GetParam();
  Game2PuzzleTile* tile = Lay(0, {0.0f, 3.0f, 0.0f}, c.from);
  // Selecting directly, not by a press, keeps the starting angle, because a tap would itself add a
  // quarter turn.
  Picture()->Setselected(tile);
  runner.Step();
  Tap(Button(c.button));
  EXPECT_NEAR(Angle(tile), c.to, 1e-3f);
}

// Left adds 90 and right takes 90 away, read back within one full turn: 270 plus 90 comes out as
// 0, and 0 minus 90 as 270.
INSTANTIATE_TEST_SUITE_P(Turns, PuzzleTurn,
                         ::testing::Values(TurnCase{0, "RotateLeft", 90}, TurnCase{270, "RotateLeft", 0},
                                           TurnCase{0, "RotateRight", 270}, TurnCase{90, "RotateRight", 0}));

TEST_F(PuzzlePage, NothingTurnsWithoutASelectedTile) {
  Game2PuzzleTile* tile = Lay(0, {0.0f, 3.0f, 0.0f}, 90.0f);
  Picture()->SelecteTile = nullptr;
  runner.Step();
  // Counted before the tap, so the check is about this button press alone.
  const int turns = Plays(manager->rotateTile);
  Tap(Button("RotateLeft"));
  EXPECT_NEAR(Angle(tile), 90.0f, 1e-3f);
  EXPECT_EQ(Plays(manager->rotateTile), turns);
}

struct LockCase {
  const char* name;
  float offset;
  float angle;
  bool locks;
};

class PuzzleLock : public PuzzlePage, public ::testing::WithParamInterface<LockCase> {};

TEST_P(PuzzleLock, ATileLocksOnReleaseOnlyUprightAndNearItsPlace) {
  const LockCase c = GetParam();
  Game2PuzzleTile* tile = Lay(0, {c.offset, 0.0f, 0.0f}, c.angle);
  // These frames pass with no finger down, which shows that a near tile waits for the release.
  runner.Step(3);
  EXPECT_FALSE(tile->IsFrozen()) << "lying there does not lock it";
  Press(tile, static_cast<int>(0.8f / kFrame));  // held: a release, not a turn
  EXPECT_EQ(tile->IsFrozen(), c.locks);
  EXPECT_EQ(Plays(manager->itemLock), c.locks ? 1 : 0);
  if (!c.locks) return;
  // Compared exactly: locking moves the tile the rest of the way onto its place, so an offset of
  // 0.1 is gone afterwards. The collider goes off too, so the tile no longer takes a finger.
  EXPECT_EQ(tile->transform()->localPosition, tile->TargetLocalPosition);
  EXPECT_FALSE(tile->collider2->enabled());
  EXPECT_EQ(tile->spr->sortingOrder, Game2PuzzleTile::kLockedOrder);
  EXPECT_EQ(Picture()->Count, static_cast<int>(Picture()->tiles.size()) - 1);
}

// The reach ends somewhere between 0.149 and 0.2. The last case lies exactly on its place and
// fails on the angle alone.
INSTANTIATE_TEST_SUITE_P(Places, PuzzleLock,
                         ::testing::Values(LockCase{"Near", 0.1f, 0.0f, true},
                                           LockCase{"JustInside", 0.149f, 0.0f, true},
                                           LockCase{"TooFar", 0.2f, 0.0f, false},
                                           LockCase{"OnItsPlaceButTurned", 0.0f, 90.0f, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PuzzlePage, ATurnedTileOnItsPlaceLocksAfterThreeTapsOrOneTurnBack) {
  Game2PuzzleTile* tile = Lay(0, {0.0f, 0.0f, 0.0f}, 90.0f);
  runner.Step();
  // From 90 degrees the taps give 180, 270 and then 360, which is upright again, so only the third
  // can lock. A turn to the right gets there in one step, from 90 to 0.
  for (int tap = 0; tap < 2; ++tap) {
    Press(tile, 1);
    ASSERT_FALSE(tile->IsFrozen()) << "after tap " << tap + 1;
  }
  Press(tile, 1);
  EXPECT_TRUE(tile->IsFrozen());

  Game2PuzzleTile* other = Lay(1, {0.0f, 0.0f, 0.0f}, 90.0f);
  Picture()->Setselected(other);
  runner.Step();
  Tap(Button("RotateRight"));
  EXPECT_TRUE(other->IsFrozen());
  Tap(Button("RotateLeft"));
  EXPECT_NEAR(Angle(other), 0.0f, 1e-3f) << "a locked tile turns no more";
}

TEST_F(PuzzlePage, NineTilesCompleteThePictureOnceAtTheNinthLock) {
  PictureOf(9);
  auto* soundEffects = runner.runtime().FindFirstObjectOfType<SoundEffects>();
  for (int i = 0; i < 9; ++i) {
    EXPECT_FALSE(Picture()->completed()) << "before lock " << i + 1;
    // An offset of 0.05 on both axes is about 0.07 away, within reach of the lock. Holding for 0.8
    // seconds makes the release a drop; a short tap would turn the upright tile to 90 and keep it
    // loose.
    Press(Lay(i, {0.05f, -0.05f, 0.0f}, 0.0f), static_cast<int>(0.8f / kFrame));
  }
  EXPECT_TRUE(Picture()->completed());
  EXPECT_EQ(Plays(manager->itemLock), 9);
  runner.Step(10);
  EXPECT_EQ(Plays(soundEffects->CompleteCheering), 1);
  EXPECT_FLOAT_EQ(Picture()->spr->material->GetFloat("_Saturation", 0.0f), 1.0f);
  EXPECT_TRUE(manager->celebration.IsRunning());
  // The fade needs longer than the cheer and the colour, which were already checked ten frames
  // after the last lock.
  runner.Step(30);
  for (Game2PuzzleTile* tile : Picture()->tiles) EXPECT_FLOAT_EQ(tile->spr->color.a, 0.0f) << "faded out";
}

class PuzzleCelebration : public PuzzlePage {
 protected:
  void Complete() {
    for (int i = 0; i < static_cast<int>(Picture()->tiles.size()); ++i) {
      // Locks each tile on its place without a finger, so completion takes no play time and works
      // for any number of tiles. The two steps afterwards let the celebration get going.
      Lay(i, {0.0f, 0.0f, 0.0f}, 0.0f)->ChechFreeze();
    }
    ASSERT_TRUE(Picture()->completed());
    runner.Step(2);
  }
};

TEST_F(PuzzleCelebration, FifteenSecondsLaterTheNextPictureComesAfterARewardedAdvertChance) {
  GameSettings::ServeAds = 1;
  Game2Puzzle* first = Picture();
  Complete();
  // Stops half a second short of the fifteen to show that nothing happens early. The old picture
  // is only compared by address afterwards, never read, since it has been replaced by then.
  runner.Step(static_cast<int>(14.5f / kFrame));
  EXPECT_EQ(Picture(), first);
  EXPECT_EQ(Shows(engine::AdvertFormat::Rewarded), 0);
  ASSERT_TRUE(StepUntil([&] { return Picture() != first; }, 30));
  EXPECT_EQ(Shows(engine::AdvertFormat::Rewarded), 1);
  EXPECT_EQ(Shows(engine::AdvertFormat::Interstitial), 0);
}

TEST_F(PuzzleCelebration, NextDuringTheCelebrationReplacesThePictureAndEndsTheCelebration) {
  Game2Puzzle* first = Picture();
  Complete();
  ASSERT_TRUE(manager->celebration.IsRunning());
  Tap(runner.Get<engine::Collider2D>("PageChrome/Next"));
  // Four frames are far fewer than the fifteen seconds of the celebration, so the change can only
  // come from the button.
  ASSERT_TRUE(StepUntil([&] { return Picture() != first; }, 4));
  EXPECT_FALSE(manager->celebration.IsRunning());
  EXPECT_EQ(manager->transform()->localScale, glm::vec3(1.0f)) << "the pulse ended with its picture";
  WaitForTiles();
  EXPECT_FALSE(Picture()->completed());
  // Taken after the change of picture, so that only later shows count. Sixteen seconds is longer
  // than the whole celebration, and one still running would have come to its advert by then.
  const int rewarded = Shows(engine::AdvertFormat::Rewarded);
  runner.Step(static_cast<int>(16.0f / kFrame));
  EXPECT_EQ(Shows(engine::AdvertFormat::Rewarded), rewarded) << "the stopped celebration serves nothing";
}

TEST_F(PuzzlePage, AfterTheLastPictureTheFirstComesAgain) {
  std::vector<std::string> names;
  const int count = static_cast<int>(manager->list.size());
  ASSERT_GE(count, 6);
  // Two full rounds are recorded, so with six pictures entry 0 must equal entry 6. The last check
  // rules out a list that merely repeats one picture.
  for (int i = 0; i < 2 * count; ++i) {
    names.push_back(Picture()->gameObject()->name);
    manager->GoNext();
    runner.Step();
  }
  for (int i = 0; i < count; ++i) EXPECT_EQ(names[i], names[i + count]);
  EXPECT_NE(names[0], names[1]);
}

}  // namespace
}  // namespace penny
