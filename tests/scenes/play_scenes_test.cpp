/*
 * Tests the memory and puzzle pages: opening them from the play page, loading their prefabs, and
 * laying them out on four screen shapes. The layout tests compare world-space boxes with the
 * camera's view and with the buttons that Buttons() finds. Memory is checked card by card over
 * three boards. The puzzle is checked by placing a tile's box at points across the allowed drag
 * area and sampling how much of it a finger could still reach.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "play/memory/game_1_game_manager.h"
#include "play/memory/game_1_tile.h"
#include "play/puzzle/composed_pictures.h"
#include "play/puzzle/game2_puzzle.h"
#include "play/puzzle/game2_puzzle_manager.h"
#include "play/puzzle/game2_puzzle_tile.h"
#include "tests/scenes/shell_scene_fixture.h"

namespace penny {
namespace {

struct PlayBox {
  glm::vec2 min, max;
  // Points on the edge count as inside.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

PlayBox PlayView() {
  const engine::Camera* camera = engine::Camera::main();
  // Half the visible width is half the height times the aspect, so the wider screens in the suite
  // see further to the sides at the same camera size.
  const glm::vec2 half(camera->orthographicSize * camera->aspect(), camera->orthographicSize);
  const glm::vec2 eye(camera->transform()->position());
  return {eye - half, eye + half};
}

PlayBox PlayBoxOf(const engine::Bounds& b) { return {glm::vec2(b.min()), glm::vec2(b.max())}; }

// The buttons drawn over the page: the chrome's and the puzzle's turning buttons.
std::vector<engine::Collider2D*> Buttons(ShellScene& scene) {
  // A path that is missing or inactive is skipped, so the same list serves the memory page and the
  // puzzle page, and a hidden button blocks nothing.
  std::vector<engine::Collider2D*> out;
  for (const char* path : {"PageChrome/Home", "PageChrome/Replay", "PageChrome/Previous", "PageChrome/Next",
                           "RotateButtons/RotateLeft", "RotateButtons/RotateRight"}) {
    engine::GameObject* object = scene.runner.Find(path);
    if (object && object->activeInHierarchy()) out.push_back(object->GetComponent<engine::Collider2D>());
  }
  return out;
}

TEST_F(MenuTest, EachPlayBalloonOpensItsPage) {
  for (const char* page : {"Memory", "Puzzle"}) {
    // Set again before each load, as it is a global that the menu and the pages share; the scene
    // object is new for each balloon too, so the second log starts empty.
    GameSettings::LastPageName = "PagePlay";
    ShellScene scene;
    ASSERT_TRUE(scene.runner.LoadScene("MenuScene_a"));
    scene.runner.Step(2);
    scene.Tap(std::string("PagePlay/") + page);
    EXPECT_TRUE(scene.StepUntilScene(std::string(page) + "_a", 150)) << page;
    // Thirty more frames run after the page opens, so that log lines from its start-up are caught
    // as well.
    scene.runner.Step(30);
    EXPECT_EQ(scene.runner.platform().logLines(), std::vector<std::string>{}) << page;
  }
}

class PlayPrefabLoads : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayPrefabLoads, LoadsWithoutALogLine) {
  ShellScene scene;
  engine::GameObject* root = nullptr;
  const engine::LoadResult loaded = scene.runner.runtime().scenes().LoadPrefab(GetParam(), root);
  ASSERT_TRUE(loaded) << loaded.error;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(scene.runner.platform().logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(PlayPrefabs, PlayPrefabLoads,
                         ::testing::Values("MemoryTile", "Puzzle_farm", "Puzzle_sea", "Puzzle_space",
                                           "Puzzle_garden", "Puzzle_winter", "Puzzle_savanna"));

class PlayOnScreen : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(PlayOnScreen, EveryMemoryBoardLiesOnScreenClearOfTheButtons) {
  ShellScene scene(GetParam());
  ASSERT_TRUE(scene.runner.LoadScene("Memory_a"));
  scene.runner.Step(3);
  auto* page = scene.runner.runtime().FindFirstObjectOfType<Game_1_GameManager>();
  ASSERT_NE(page, nullptr);
  const PlayBox view = PlayView();
  // Board 0 is the one the page loads with; the two after it come from GenerateGame, so a later
  // board is held to the same limits as the first.
  for (int board = 0; board < 3; ++board) {
    if (board > 0) page->GenerateGame();
    scene.runner.Step();
    // The tiles are looked up anew for each board, so no pointer is carried over from before
    // GenerateGame.
    for (Game_1Tile* tile : page->GetComponentsInChildren<Game_1Tile>()) {
      const PlayBox b = PlayBoxOf(tile->spr->bounds());
      EXPECT_TRUE(view.Contains(b.min) && view.Contains(b.max)) << "board " << board;
      for (engine::Collider2D* button : Buttons(scene)) {
        const PlayBox c = PlayBoxOf(button->bounds());
        // The strict overlap test lets a card touch a button's edge.
        EXPECT_FALSE(b.min.x < c.max.x && c.min.x < b.max.x && b.min.y < c.max.y && c.min.y < b.max.y)
            << "board " << board << " under " << button->gameObject()->name;
      }
      // A card a small finger can hit.
      EXPECT_GE(b.max.x - b.min.x, 1.3f);
    }
  }
  EXPECT_EQ(scene.runner.platform().logLines(), std::vector<std::string>{});
}

// Wherever the bounds let a tile go, a good part of it stays on screen and out from under the
// buttons, so that a finger can take it back.
TEST_P(PlayOnScreen, EveryPuzzleTileStaysWithinReachWhereverItIsDragged) {
  ShellScene scene(GetParam());
  ASSERT_TRUE(scene.runner.LoadScene("Puzzle_a"));
  scene.runner.Step(3);
  auto* page = scene.runner.runtime().FindFirstObjectOfType<Game2PuzzleManager>();
  ASSERT_NE(page, nullptr);
  const PlayBox view = PlayView();
  // The two corner markers bound the positions a tile's centre is tried at below; its edges may
  // therefore reach beyond them.
  const glm::vec2 lo(page->bottomLeft->position()), hi(page->TopRight->position());
  for (std::size_t picture = 0; picture < page->list.size(); ++picture) {
    if (picture > 0) page->GoNext();
    scene.runner.Step(2);
    // One tile is measured for each picture and stands for the others.
    Game2PuzzleTile* tile = page->current()->GetComponentInChildren<Game2PuzzleTile>();
    ASSERT_NE(tile, nullptr);
    const glm::vec2 size = PlayBoxOf(tile->GetComponent<engine::Collider2D>()->bounds()).max -
                           PlayBoxOf(tile->GetComponent<engine::Collider2D>()->bounds()).min;
    // Nine places are tried: the corners, the middles of the sides and the centre of the drag
    // area.
    for (float fx : {0.0f, 0.5f, 1.0f})
      for (float fy : {0.0f, 0.5f, 1.0f}) {
        const glm::vec2 centre = lo + (hi - lo) * glm::vec2(fx, fy);
        int free = 0, samples = 0;
        // Ten steps each way, from -0.45 to 0.45 of the tile's size, give 100 points at the
        // middles of a 10 by 10 grid. The limit of 0.46 leaves room for rounding, so the last step
        // isn't lost.
        for (float sx = -0.45f; sx <= 0.46f; sx += 0.1f)
          for (float sy = -0.45f; sy <= 0.46f; sy += 0.1f) {
            const glm::vec2 p = centre + size * glm::vec2(sx, sy);
            ++samples;
            // A point is out of reach if it is off screen or beneath a button.
            bool covered = !view.Contains(p);
            for (engine::Collider2D* button : Buttons(scene))
              covered = covered || PlayBoxOf(button->bounds()).Contains(p);
            free += !covered;
          }
        // At least half the points must be free: 50 of 100 pass, 49 fail. Doubling the count keeps
        // the comparison in whole numbers.
        EXPECT_GE(free * 2, samples) << page->current()->gameObject()->name << " at " << centre.x << ", "
                                     << centre.y;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlayOnScreen,
                         ::testing::Values(glm::ivec2{1920, 1080}, glm::ivec2{1024, 768},
                                           glm::ivec2{2280, 1080}, glm::ivec2{1280, 1024}));

}  // namespace
}  // namespace penny
