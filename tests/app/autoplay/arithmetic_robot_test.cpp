/*
 * Plays arithmetic levels headless with a robot as the player and checks what the page showed.
 * LevelRun loads a scene under a fixed random seed, steps it with the robot or with recorded
 * touches, and after each step notes the page's state as text and counts filled rows and borrows.
 * The tests compare that text between a played and a replayed run, or hold the counts against the
 * robot's own summary. The drag path is checked alone, without a scene.
 */
#include "app/autoplay/arithmetic_robot.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/register_components.h"
#include "app/autoplay/autoplay.h"
#include "app/autoplay/register_robots.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/numbers/fixed_number.h"
#include "arithmetic/numbers/fixed_number_subtract_borrow.h"
#include "arithmetic/page/letter_game_manager.h"
#include "arithmetic/register_components.h"
#include "engine/core/random.h"
#include "engine/headless/headless_runner.h"
#include "records/register_components.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"
#include "tracing/glyphs/glyph_sprite_source.h"
#include "tracing/register_components.h"

namespace app {
namespace {

using Kind = engine::TouchEvent::Kind;

// A level of the real content, stepped frame by frame with the robot's hand or a replay of its
// touches as the only finger. Each frame the watcher notes the exercise, the slots and the marks.
class LevelRun {
 public:
  // The style is a static setting that outlives the run, so its old value is kept before the body
  // overwrites it. When one test holds two runs, the later is destroyed first and the value from
  // before both comes back last.
  LevelRun(const std::string& scene, int style) : savedStyle_(penny::GameSettings::SubstractionsStyle) {
    runner_.platform().SetQuiet(true);
    app::RegisterFeatureComponents(runner_.runtime().registry());
    app::AddPictureSources(runner_.runtime());
    // Seeded before the scene loads, so that draws made while loading repeat too and two runs of
    // one scene start alike.
    engine::Random::InitState(11);
    penny::GameSettings::SubstractionsStyle = style;
    penny::GameSettings::ServeAds = 0;
    loaded_ = static_cast<bool>(runner_.LoadScene(scene + "_a"));
  }
  ~LevelRun() { penny::GameSettings::SubstractionsStyle = savedStyle_; }

  bool loaded() const { return loaded_; }
  engine::HeadlessRunner& runner() { return runner_; }
  penny::LetterGameManager* page() {
    return runner_.runtime().FindFirstObjectOfType<penny::LetterGameManager>();
  }

  // Until `frames` have run or `exercises` rows have been filled (and a few frames more).
  void Play(int frames, int exercises, Autoplay* robot, const std::vector<ScriptedTouch>& replay) {
    TouchScriptPlayer script(replay);
    // -1 until the goal is reached. The frame that reaches it sets 0 and each later one adds 1, so
    // five more frames run unless `frames` ends the loop first.
    int after = -1;
    for (int frame = 0; frame < frames && after < 5; ++frame) {
      if (robot) robot->BeforeFrame(runner_.runtime(), frame);
      script.Inject(frame, runner_.runtime().input());
      runner_.Step();
      seen_.push_back(Look());
      if (after >= 0 || full_ >= exercises) ++after;
    }
  }

  const std::vector<std::string>& seen() const { return seen_; }
  int full() const { return full_; }
  int errors() const { return errors_; }
  int borrows() const { return borrows_; }
  int unborrowed() const { return unborrowed_; }

 private:
  // One template serves both borrow aid classes, as they share the fields `borrowed` and
  // `allowBorrow`. An aid that allows a borrow not yet made counts as glowing.
  template <class Aid>
  void CountAids(int& borrowed, int& glowing) {
    for (const Aid* aid : runner_.runtime().FindObjectsOfType<Aid>()) {
      borrowed += aid->borrowed;
      glowing += aid->allowBorrow && !aid->borrowed;
    }
  }

  std::string Look() {
    penny::LetterGameManager* p = page();
    if (!p || !p->ready) return "no page";
    std::string out = std::to_string(p->exercisesShown) + ":";
    bool full = true;
    for (const auto& slot : p->letterSlotsManager->slots) {
      // Inactive slots stay out of the text and do not keep the row from being full.
      if (!slot->gameObject()->activeInHierarchy()) continue;
      const auto status = slot->Status();
      out += " " + std::to_string(static_cast<int>(status));
      full = full && status == penny::LetterBorderStatus::Correct;
      if (status == penny::LetterBorderStatus::Error && !wasError_) ++errors_;
      wasError_ = status == penny::LetterBorderStatus::Error;
    }
    int borrowed = 0, glowing = 0;
    CountAids<penny::FixedNumberSubtractBorrowNeighbour>(borrowed, glowing);
    CountAids<penny::FixedNumberSubtractBorrowDiagonal>(borrowed, glowing);
    for (const auto& display : p->numbers) out += " " + std::to_string(display->realNumber);
    // Only the change to full counts, so a row that stays full for many frames adds one. The
    // borrows are read in that same frame, before the page can go on to another exercise.
    if (full && !wasFull_) {
      ++full_;
      borrows_ += borrowed;
      unborrowed_ += glowing;
    }
    wasFull_ = full;
    return out;
  }

  engine::HeadlessRunner runner_{{1280, 720}, PENNY_CONTENT_DIR};
  bool loaded_ = false;
  int savedStyle_;
  std::vector<std::string> seen_;
  int full_ = 0, errors_ = 0, borrows_ = 0, unborrowed_ = 0;
  bool wasFull_ = false, wasError_ = false;
};

TEST(ArithmeticRobot, DragPathLiftsFirstThenGoesStraightAndHoldsStill) {
  const auto path = ArithmeticRobot::DragPath({0.0f, -3.0f}, {2.0f, 1.0f});
  ASSERT_GE(path.size(), 6u);
  EXPECT_EQ(path.front(), glm::vec2(0.0f, -3.0f));
  // Straight up before anything else: a tray tile gives a copy only to an upward drag.
  EXPECT_EQ(path[1].x, 0.0f);
  EXPECT_GT(path[1].y, path[0].y);
  EXPECT_EQ(path[path.size() - 1], glm::vec2(2.0f, 1.0f));
  EXPECT_EQ(path[path.size() - 2], glm::vec2(2.0f, 1.0f));
  for (std::size_t i = 1; i < path.size(); ++i)
    EXPECT_LE(glm::distance(path[i], path[i - 1]), ArithmeticRobot::kDragStep + 1e-4f);
}

TEST(ArithmeticRobot, UsesOnlyItsHandSoItsTouchesReplayedAloneAnswerTheSame) {
  LevelRun played("Math_Sub_level5", 0);
  ASSERT_TRUE(played.loaded());
  Autoplay robot(AllRobots(), {.seed = 4});
  played.Play(1500, 3, &robot, {});
  ASSERT_GE(played.full(), 3);

  LevelRun replayed("Math_Sub_level5", 0);
  // With no robot, only the recorded touches can act. The goal of 99 rows is far above what was
  // played, so the frame count ends the run and both lists get the same length. A robot that
  // changed the page other than by touch would make them differ.
  replayed.Play(static_cast<int>(played.seen().size()), 99, nullptr, robot.touches());
  EXPECT_EQ(replayed.seen(), played.seen());
}

struct StyleCase {
  const char* scene;
  int style;
};

class ArithmeticRobotBorrows : public testing::TestWithParam<StyleCase> {};

// Every column that needs ten more gets its borrow before its answer, in both styles, and now and
// then a wrong tile goes first and flies back.
TEST_P(ArithmeticRobotBorrows, EveryBorrowTheColumnsNeedAndSomeWrongTiles) {
  const StyleCase c = GetParam();
  LevelRun run(c.scene, c.style);
  ASSERT_TRUE(run.loaded());
  Autoplay robot(AllRobots(), {.seed = 9});
  run.Play(4000, 8, &robot, {});
  ASSERT_GE(run.full(), 8);
  EXPECT_GT(run.borrows(), 0);
  // No aid may still offer a borrow when its row fills. The check above rules out a run that
  // passes because no borrow ever came up.
  EXPECT_EQ(run.unborrowed(), 0);
  EXPECT_GT(run.errors(), 0) << "no wrong tile was offered in eight exercises";
  EXPECT_EQ(robot.Summary()->completed, run.full());
  EXPECT_EQ(run.runner().platform().logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Styles, ArithmeticRobotBorrows,
                         testing::Values(StyleCase{"Math_Sub_level5", 0}, StyleCase{"Math_Sub_level5", 1},
                                         StyleCase{"Math_Sub_level4", 1}));

// The scrolling is checked through its result: six rows must fill within the frames given, with
// nothing logged.
TEST(ArithmeticRobot, ScrollsTheHundredTileTrayToFarProducts) {
  LevelRun run("Math_Mult_Level2", 0);
  ASSERT_TRUE(run.loaded());
  Autoplay robot(AllRobots(), {.seed = 2});
  run.Play(3000, 6, &robot, {});
  EXPECT_GE(run.full(), 6);
  EXPECT_EQ(run.runner().platform().logLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace app
