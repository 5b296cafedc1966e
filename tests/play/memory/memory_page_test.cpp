/*
 * Plays the memory page in its real scene and checks dealing, tapping, matching, mismatching and
 * the move to the next board. A fixture loads the scene and waits for the first layout; helpers
 * then pick tiles by picture, tap their colliders and step frames until the manager is no longer
 * busy. The manager's busy flag, its waiting tile alreadyOpen and its count of remaining tiles
 * GameCount are the state most checks rest on. Later fixtures reuse this setup without the
 * celebration, or with adverts switched on and off.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "play/memory/game1_anim.h"
#include "play/memory/game_1_game_manager.h"
#include "play/memory/game_1_tile.h"
#include "shell/sound/fire_works.h"
#include "shell/sound/sound_effects.h"
#include "tests/play/play_scene_fixture.h"

namespace penny {
namespace {

constexpr int kTurnFrames = 30;  // more than a turn over takes

class MemoryPage : public PlaySceneTest {
 protected:
  // Without `celebration` the page's fireworks and cheer are gone before it looks for them.
  void SetUp() override { Begin(true); }

  // The celebration objects are destroyed right after loading, before any frame is stepped here,
  // so the manager finds neither. The wait for layout 0 then ensures that tiles exist when a test
  // starts.
  void Begin(bool celebration) {
    Load("Memory_a");
    if (!celebration)
      for (const char* part : {"PageChrome/FireWorks", "PageChrome/SoundEffects"})
        runner.runtime().DestroyImmediate(runner.Find(part));
    manager = runner.runtime().FindFirstObjectOfType<Game_1_GameManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(StepUntil([&] { return manager->dealtLayout() == 0; }, 5));
  }

  std::vector<Game_1Tile*> Tiles() const { return manager->GetComponentsInChildren<Game_1Tile>(); }

  // Two tiles of one picture, or of two pictures.
  std::pair<Game_1Tile*, Game_1Tile*> Pair(bool matching) const {
    // Tiles with a disabled collider are passed over, which leaves out pairs already found. The
    // result is a pair of nulls when nothing fits, so callers check the first one before tapping.
    const auto tiles = Tiles();
    for (Game_1Tile* a : tiles)
      for (Game_1Tile* b : tiles)
        if (a != b && a->collider2D->enabled() && b->collider2D->enabled() &&
            (a->Index == b->Index) == matching)
          return {a, b};
    return {nullptr, nullptr};
  }

  // Taps a tile and waits for the page to be ready for the next tap.
  void TapAndSettle(Game_1Tile* tile) {
    // The wait ends when the manager accepts taps again, which may be before all animation is
    // over: mismatched tiles are still turning back at that point.
    Tap(tile->collider2D);
    ASSERT_TRUE(StepUntil([&] { return !manager->busy; }, kTurnFrames));
  }

  // Can be called repeatedly, since Pair looks up the tiles afresh and skips those already taken.
  // Each call lowers GameCount by two.
  void FindPair() {
    auto [a, b] = Pair(true);
    ASSERT_NE(a, nullptr);
    TapAndSettle(a);
    TapAndSettle(b);
  }

  Game_1_GameManager* manager = nullptr;
};

TEST_F(MemoryPage, LayoutsComeInOrderAndTheLastOneRepeats) {
  std::vector<int> layouts{manager->dealtLayout()};
  std::vector<int> tiles{static_cast<int>(Tiles().size())};
  // The first board plus four more give five entries. Tiles are counted with no frame stepped in
  // between, so the old board's tiles must be gone from under the manager by the time GenerateGame
  // returns.
  for (int board = 0; board < 4; ++board) {
    manager->GenerateGame();
    layouts.push_back(manager->dealtLayout());
    tiles.push_back(static_cast<int>(Tiles().size()));
  }
  EXPECT_EQ(layouts, (std::vector<int>{0, 1, 2, 2, 2}));
  EXPECT_EQ(tiles, (std::vector<int>{6, 12, 16, 16, 16}));
}

TEST_F(MemoryPage, TwelveMarkersDealSixPairsOfTheFirstPicturesAndTheSixthPairCompletes) {
  // Moves from the six-tile layout 0 to the twelve-tile layout 1.
  manager->GenerateGame();
  runner.Step();
  ASSERT_EQ(Tiles().size(), 12u);
  EXPECT_EQ(manager->GameCount, 12);
  std::map<int, int> perPicture;
  for (Game_1Tile* tile : Tiles()) {
    ++perPicture[tile->Index];
    EXPECT_EQ(tile->tilesprite->sprite, manager->Sprites[tile->Index]);
  }
  // Twelve tiles make six pairs, so pictures 0 to 5 appear twice each and no later picture
  // appears.
  EXPECT_EQ(perPicture, (std::map<int, int>{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));

  auto* soundEffects = runner.runtime().FindFirstObjectOfType<SoundEffects>();
  // Five pairs take ten of the twelve tiles and leave GameCount at 2. The cheer must still be
  // silent a few frames later, which shows that it waits for the last pair.
  for (int pair = 0; pair < 5; ++pair) FindPair();
  EXPECT_EQ(manager->GameCount, 2);
  runner.Step(5);
  EXPECT_EQ(Plays(soundEffects->CompleteCheering), 0);
  FindPair();
  EXPECT_EQ(manager->GameCount, 0);
  runner.Step(5);
  EXPECT_EQ(Plays(soundEffects->CompleteCheering), 1);
  EXPECT_FALSE(runner.runtime().FindFirstObjectOfType<FireWorks>()->Stopped);
}

TEST_F(MemoryPage, TapsWhileBusyAndOnTheWaitingTileAreDropped) {
  auto [a, b] = Pair(false);
  ASSERT_NE(a, nullptr);
  Tap(a->collider2D);  // a turns over for a few frames
  ASSERT_TRUE(manager->busy);
  // Falls within a's turn, so it must be dropped and not queued: b stays closed even after the
  // page has settled.
  Tap(b->collider2D);
  ASSERT_TRUE(StepUntil([&] { return !manager->busy; }, kTurnFrames));
  EXPECT_EQ(manager->alreadyOpen.get(), a);
  EXPECT_FALSE(b->isOpen);
  EXPECT_FALSE(b->anim->isAnimating);

  // Counted before a second tap on the open tile, so that an unchanged count shows that the tap
  // had no effect. Were a taken as its own partner, GameCount would drop from 6.
  const int opens = Plays(manager->open);
  Tap(a->collider2D);
  runner.Step();
  EXPECT_FALSE(manager->busy);
  EXPECT_EQ(manager->alreadyOpen.get(), a) << "still waiting for its partner";
  EXPECT_TRUE(a->isOpen);
  EXPECT_EQ(Plays(manager->open), opens);
  EXPECT_EQ(manager->GameCount, 6);
}

TEST_F(MemoryPage, AMismatchTurnsBothBackWhileAThirdTileStartsANewPair) {
  auto [a, b] = Pair(false);
  ASSERT_NE(a, nullptr);
  TapAndSettle(a);
  TapAndSettle(b);
  EXPECT_EQ(Plays(manager->wrong), 1);
  EXPECT_EQ(manager->alreadyOpen.get(), nullptr);
  // Any tile outside the mismatched pair will do; the loop ends up with the last one.
  Game_1Tile* c = nullptr;
  for (Game_1Tile* t : Tiles())
    if (t != a && t != b) c = t;
  // The manager already takes taps while a and b are turning back, so the third tile is opened
  // during that turn and has to become the new waiting tile.
  ASSERT_TRUE(a->anim->isAnimating) << "turning back";
  TapAndSettle(c);
  EXPECT_EQ(manager->alreadyOpen.get(), c);
  // Gives the turn back time to finish. The page must then close a and b without touching c.
  runner.Step(kTurnFrames);
  EXPECT_FALSE(a->isOpen);
  EXPECT_FALSE(b->isOpen);
  EXPECT_TRUE(c->isOpen);
}

TEST_F(MemoryPage, AFoundPairSpinsAwayInOppositeDirectionsAndTakesNoMoreTaps) {
  auto [a, b] = Pair(true);
  ASSERT_NE(a, nullptr);
  // Taken before the taps, as the fall below is measured against it.
  const float startY = a->transform()->position().y;
  TapAndSettle(a);
  TapAndSettle(b);
  EXPECT_EQ(Plays(manager->correct), 1);
  EXPECT_EQ(manager->GameCount, 4);
  runner.Step(3);
  // The first of the pair turns clockwise, the second the other way.
  EXPECT_LT(a->GetComponent<engine::Rigidbody2D>()->angularVelocity(), 0.0f);
  EXPECT_GT(b->GetComponent<engine::Rigidbody2D>()->angularVelocity(), 0.0f);
  // Disabled colliders take no taps, and they also keep Pair from offering these tiles again.
  EXPECT_FALSE(a->collider2D->enabled());
  EXPECT_FALSE(b->collider2D->enabled());
  runner.Step(30);
  EXPECT_LT(a->transform()->position().y, startY - 1.0f) << "it falls";
  // The count went from 6 to 4 when the pair was found and must not change again while the tiles
  // fall.
  EXPECT_EQ(manager->GameCount, 4);
  EXPECT_FALSE(manager->busy);
}

// A tile whose turning clips are missing would never report the end of its turn.
TEST_F(MemoryPage, ATileWithoutItsTurningAnimationStillTurnsAndThePageGoesOn) {
  auto [a, b] = Pair(true);
  ASSERT_NE(a, nullptr);
  // Without a controller no clip can play, so TapAndSettle succeeds only if the tile finishes its
  // turn some other way and frees the manager.
  for (Game_1Tile* tile : {a, b}) tile->GetComponent<engine::Animator>()->controller = nullptr;
  TapAndSettle(a);
  EXPECT_EQ(manager->alreadyOpen.get(), a);
  TapAndSettle(b);
  EXPECT_EQ(manager->GameCount, 4);
  EXPECT_EQ(runner.platform().logLines().size(), 2u) << "one line for each tile";
}

// Runs the page with the fireworks and the cheer removed, to show that moving on does not depend
// on them.
class SilentMemoryPage : public MemoryPage {
 protected:
  void SetUp() override { Begin(false); }
};

TEST_F(SilentMemoryPage, WithoutFireworksOrCheerTheNextBoardStillComes) {
  ASSERT_EQ(manager->fireWorks, nullptr);
  ASSERT_EQ(manager->soundEffects, nullptr);
  // Three pairs clear the six tiles of layout 0.
  for (int pair = 0; pair < 3; ++pair) FindPair();
  // At 30 frames a second this allows 195 frames, half a second more than the six seconds until
  // the next board.
  EXPECT_TRUE(StepUntil([&] { return manager->dealtLayout() == 1; }, static_cast<int>(6.5f * 30)));
  EXPECT_EQ(runner.platform().logLines(), std::vector<std::string>{});
}

// One advert setting with the number of rewarded adverts expected at the board's end. The name
// becomes part of the test's name, so it is limited to characters that GoogleTest accepts there.
struct AdvertCase {
  const char* name;
  std::int32_t serveAds;
  int rewardedShows;
};

class MemoryBoardEnd : public MemoryPage, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(MemoryBoardEnd, TheNextBoardComesSixSecondsAfterTheLastPairBehindARewardedAdvertChance) {
  // Set before the pairs are found, so it is in place when the board ends.
  GameSettings::ServeAds = GetParam().serveAds;
  for (int pair = 0; pair < 3; ++pair) FindPair();
  ASSERT_EQ(manager->GameCount, 0);
  // 5.8 s is 174 frames, and the wait below adds at most 15, or half a second. The next board
  // therefore has to come between about 5.8 and 6.3 s after the last pair has settled.
  runner.Step(static_cast<int>(5.8f * 30));
  EXPECT_EQ(manager->dealtLayout(), 0) << "still celebrating";
  EXPECT_EQ(Shows(engine::AdvertFormat::Rewarded), 0);
  ASSERT_TRUE(StepUntil([&] { return manager->dealtLayout() == 1; }, 15));
  EXPECT_EQ(Shows(engine::AdvertFormat::Rewarded), GetParam().rewardedShows);
  EXPECT_EQ(Shows(engine::AdvertFormat::Interstitial), 0);
  EXPECT_EQ(Tiles().size(), 12u);
}

// The lambda names the runs AdvertsOn and AdvertsOff in place of the default numbers.
INSTANTIATE_TEST_SUITE_P(Adverts, MemoryBoardEnd,
                         ::testing::Values(AdvertCase{"AdvertsOn", 1, 1}, AdvertCase{"AdvertsOff", 0, 0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace penny
