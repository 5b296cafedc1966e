/*
 * Plays the memory and puzzle pages with the autoplay robot as the only finger, then plays its
 * recorded touches on a freshly loaded page without the robot and expects the same description of
 * each frame. That equality shows that the robot acts through touches alone, and it needs both
 * runs to start from the same random state. PlayRun owns the page and steps it, the LookAt
 * functions turn a frame into a string, and the recorded sounds give a count of hits, misses and
 * turns that does not come from the robot.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/register_components.h"
#include "app/autoplay/autoplay.h"
#include "app/autoplay/register_robots.h"
#include "app/touch_script.h"
#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/headless/headless_runner.h"
#include "play/memory/game_1_game_manager.h"
#include "play/memory/game_1_tile.h"
#include "play/puzzle/composed_pictures.h"
#include "play/puzzle/game2_puzzle.h"
#include "play/puzzle/game2_puzzle_manager.h"
#include "play/puzzle/game2_puzzle_rotate_button.h"
#include "play/puzzle/game2_puzzle_tile.h"
#include "play/register_components.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"

namespace app {
namespace {

using Kind = engine::TouchEvent::Kind;

// A play page of the real content, stepped frame by frame, with the robot's hand or a replay of
// its touches as the only finger. Adverts stay off: the robots' way past them is the tracing
// robot's, tested there.
class PlayRun {
 public:
  explicit PlayRun(const std::string& scene) {
    runner_.platform().SetQuiet(true);
    app::RegisterFeatureComponents(runner_.runtime().registry());
    app::AddPictureSources(runner_.runtime());
    // The same state is set before each load, so whatever draws from it gives a replay the same
    // sequence as the run it repeats.
    engine::Random::InitState(5);
    // ServeAds is shared by the whole process, so its old value is kept for the destructor. Where
    // two runs live in one test, the second saves and restores the first one's 0, and the first,
    // destroyed last, brings back the original value.
    savedServeAds_ = penny::GameSettings::ServeAds;
    penny::GameSettings::ServeAds = 0;
    // ASSERT_TRUE cannot be used in a constructor, so the outcome is kept for the test to check.
    loaded_ = static_cast<bool>(runner_.LoadScene(scene + "_a"));
  }
  ~PlayRun() { penny::GameSettings::ServeAds = savedServeAds_; }

  bool loaded() const { return loaded_; }
  engine::HeadlessRunner& runner() { return runner_; }

  // Until `frames` have run or `done` says so; `look` notes what the page shows after each frame.
  void Play(int frames, Autoplay* robot, const std::vector<ScriptedTouch>& replay,
            const std::function<std::string(engine::Runtime&)>& look,
            const std::function<bool()>& done = {}) {
    TouchScriptPlayer script(replay);
    // `done` is asked before a frame is stepped, and an empty one is not called, which leaves
    // `frames` as the only limit.
    for (int frame = 0; frame < frames && !(done && done()); ++frame) {
      if (robot) robot->BeforeFrame(runner_.runtime(), frame);
      // Touches must be queued before Step for this frame to see them.
      script.Inject(frame, runner_.runtime().input());
      runner_.Step();
      seen_.push_back(look(runner_.runtime()));
    }
  }

  int Plays(const std::shared_ptr<engine::AudioClip>& clip) {
    int n = 0;
    // A null clip counts 0 instead of matching entries that have no clip either.
    for (const auto& entry : runner_.runtime().Service<engine::Audio>().recorder().plays())
      n += clip && entry.request.clip == clip;
    return n;
  }

  const std::vector<std::string>& seen() const { return seen_; }

 private:
  engine::HeadlessRunner runner_{{1280, 720}, PENNY_CONTENT_DIR};
  bool loaded_ = false;
  std::int32_t savedServeAds_ = 0;
  std::vector<std::string> seen_;
};

int PlayPresses(const std::vector<ScriptedTouch>& touches) {
  int n = 0;
  for (const ScriptedTouch& t : touches) n += t.event.kind == Kind::Down;
  return n;
}

std::string LookAtMemory(engine::Runtime& runtime) {
  const auto* page = runtime.FindFirstObjectOfType<penny::Game_1_GameManager>();
  if (!page) return "no page";
  std::string open;
  // A closed tile is a dot and an open one its Index: layout 0, GameCount 1 and four tiles of
  // which the second, with Index 2, is open give "0 1 .2..".
  for (const penny::Game_1Tile* tile : page->GetComponentsInChildren<penny::Game_1Tile>())
    open += tile->isOpen ? std::to_string(tile->Index) : ".";
  return std::to_string(page->dealtLayout()) + " " + std::to_string(page->GameCount) + " " + open;
}

TEST(MemoryRobot, ClearsTheBoardsFromWhatItRemembersWithSomeMissesThroughItsHandAlone) {
  PlayRun played("Memory");
  ASSERT_TRUE(played.loaded());
  Autoplay robot(AllRobots(), {});
  played.Play(1500, &robot, {}, LookAtMemory,
              [&] { return robot.Summary() && robot.Summary()->completed >= 2; });
  ASSERT_TRUE(robot.Summary());
  EXPECT_EQ(robot.Summary()->page, "Memory");
  ASSERT_EQ(robot.Summary()->completed, 2);
  const auto* page = played.runner().runtime().FindFirstObjectOfType<penny::Game_1_GameManager>();
  const int misses = played.Plays(page->wrong);
  // One sound per matched pair: the two boards have 3 and 6 pairs, which makes the 18 tiles.
  EXPECT_EQ(played.Plays(page->correct), 3 + 6);
  EXPECT_GT(misses, 0) << "a child misses now and then";
  // 18 tiles: every tile turned once plus a few more. Turning at random takes some three times as many.
  const int presses = PlayPresses(robot.touches());
  // Each try turns two tiles, whether it matches or not. With 4 misses that is 2 * (9 + 4) = 26
  // presses, and the limit of 40 leaves room for 11 misses.
  EXPECT_EQ(presses, 2 * (9 + misses));
  EXPECT_LE(presses, 40);

  PlayRun replayed("Memory");
  // The replay runs for as many frames as the robot did, since the two lists must also agree in
  // length.
  replayed.Play(static_cast<int>(played.seen().size()), nullptr, robot.touches(), LookAtMemory);
  EXPECT_EQ(replayed.seen(), played.seen());
}

std::string LookAtPuzzle(engine::Runtime& runtime) {
  const auto* page = runtime.FindFirstObjectOfType<penny::Game2PuzzleManager>();
  const penny::Game2Puzzle* picture = page ? page->current() : nullptr;
  if (!picture) return "no picture";
  return picture->gameObject()->name + " " + std::to_string(picture->Count);
}

TEST(PuzzleRobot, FinishesPicturesTurningTilesWithTapsAndTheButtonThroughItsHandAlone) {
  PlayRun played("Puzzle");
  ASSERT_TRUE(played.loaded());
  Autoplay robot(AllRobots(), {});
  played.Play(1500, &robot, {}, LookAtPuzzle,
              [&] { return robot.Summary() && robot.Summary()->completed >= 3; });
  ASSERT_TRUE(robot.Summary());
  EXPECT_EQ(robot.Summary()->page, "Puzzle");
  EXPECT_EQ(robot.Summary()->completed, 3);
  EXPECT_EQ(robot.Summary()->attempted, 3);
  // A button turn sounds twice in its frame (the page's turn and the button's own click), a tap
  // on a tile once.
  const auto* page = played.runner().runtime().FindFirstObjectOfType<penny::Game2PuzzleManager>();
  // Sounds of one frame share a time and so a key: two entries at 1.5 and one at 2.0 count as one
  // button turn and one tap turn.
  std::map<float, int> turnSounds;
  for (const auto& entry : played.runner().runtime().Service<engine::Audio>().recorder().plays())
    if (entry.request.clip == page->rotateTile) ++turnSounds[entry.time];
  int buttonTurns = 0, tapTurns = 0;
  for (const auto& [time, sounds] : turnSounds) (sounds >= 2 ? buttonTurns : tapTurns) += 1;
  EXPECT_GT(buttonTurns, 0);
  EXPECT_GT(tapTurns, 0);
  EXPECT_EQ(played.runner().platform().logLines(), std::vector<std::string>{});

  PlayRun replayed("Puzzle");
  replayed.Play(static_cast<int>(played.seen().size()), nullptr, robot.touches(), LookAtPuzzle);
  EXPECT_EQ(replayed.seen(), played.seen());
}

}  // namespace
}  // namespace app
