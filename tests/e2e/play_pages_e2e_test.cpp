// The robot child plays the memory and puzzle pages of the real content, through the app's own
// headless run and nothing but the touches its hand injects.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene/scene_manager.h"
#include "play/memory/game_1_game_manager.h"
#include "play/memory/game_1_tile.h"
#include "play/puzzle/game2_puzzle.h"
#include "play/puzzle/game2_puzzle_manager.h"
#include "play/puzzle/game2_puzzle_tile.h"
#include "tests/app/run_test_support.h"

namespace app {
namespace {

// What the watcher counts as finished: a board with every pair gone, a picture with every tile
// locked at its place and upright.
struct Progress {
  bool finished = false;
};

Progress MemoryProgress(engine::Runtime& runtime) {
  const auto* page = runtime.FindFirstObjectOfType<penny::Game_1_GameManager>();
  if (!page) return {};
  const auto tiles = page->GetComponentsInChildren<penny::Game_1Tile>();
  if (tiles.empty()) return {};
  bool allGone = true;
  for (const penny::Game_1Tile* tile : tiles) allGone = allGone && !tile->collider2D->enabled();
  return {allGone && page->GameCount == 0};
}

Progress PuzzleProgress(engine::Runtime& runtime) {
  const auto* page = runtime.FindFirstObjectOfType<penny::Game2PuzzleManager>();
  const penny::Game2Puzzle* picture = page ? page->current() : nullptr;
  if (!picture || picture->tiles.empty()) return {};
  bool allHome = true;
  for (const penny::Game2PuzzleTile* tile : picture->tiles)
    allHome = allHome && tile->IsFrozen() && tile->transform()->localPosition == tile->TargetLocalPosition &&
              tile->transform()->localEulerAngles() == glm::vec3(0.0f);
  return {allHome && picture->Count == 0};
}

struct PlayPageCase {
  const char* scene;
  std::function<Progress(engine::Runtime&)> watch;
  int frames;  // at most
};
void PrintTo(const PlayPageCase& c, std::ostream* os) { *os << c.scene; }

constexpr int kWanted = 3;

class PlayPageE2e : public testing::TestWithParam<PlayPageCase> {};

TEST_P(PlayPageE2e, TheRobotFinishesThreeBoardsOrPicturesByTouchAlone) {
  const PlayPageCase& c = GetParam();
  TempFolder folder(c.scene);
  int finished = 0;
  bool was = false;
  std::set<std::string> scenes;
  std::vector<std::string> log;
  int framesAfterLast = 0;
  HeadlessHooks hooks;
  hooks.afterFrame = [&](engine::Runtime& runtime, int) {
    auto& platform = dynamic_cast<engine::HeadlessPlatform&>(runtime.platform());
    platform.SetQuiet(true);
    scenes.insert(runtime.scenes().activeSceneName());
    // A new board or picture starts unfinished, so each one counts once.
    const bool now = c.watch(runtime).finished;
    if (now && !was) ++finished;
    was = now;
    log = platform.logLines();
    // The robot reports a little after the watcher sees it.
    if (finished >= kWanted && ++framesAfterLast >= 5) runtime.platform().Quit();
  };
  const RunResult result = RunHeadless({.scene = c.scene,
                                        .headless = true,
                                        .frames = c.frames,
                                        .seed = 7u,
                                        .autoplay = true,
                                        .report = folder / "report.json"},
                                       hooks);
  ASSERT_EQ(result.exitCode, 0) << result.error;
  EXPECT_EQ(finished, kWanted);
  EXPECT_EQ(scenes, std::set<std::string>{std::string(c.scene) + "_a"});
  EXPECT_EQ(log, std::vector<std::string>{});

  const auto report = ReadJson(folder / "report.json");
  ASSERT_TRUE(report.has_value());
  const nlohmann::json& autoplay = report->at("autoplay");
  EXPECT_EQ(autoplay.at("page"), c.scene);
  EXPECT_EQ(autoplay.at("completed"), kWanted);
  EXPECT_EQ(autoplay.at("attempted"), kWanted);
}

// Memory: three boards of 6, 12 and 16 tiles with two six-second pauses between them.
INSTANTIATE_TEST_SUITE_P(Pages, PlayPageE2e,
                         testing::Values(PlayPageCase{"Memory", MemoryProgress, 2400},
                                         PlayPageCase{"Puzzle", PuzzleProgress, 2400}));

}  // namespace
}  // namespace app
