#include "app/autoplay/menu_robot.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_loop.h"
#include "app/autoplay/autoplay.h"
#include "app/autoplay/register_robots.h"
#include "engine/headless/headless_runner.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"
#include "tests/app/run_test_support.h"

namespace app {
namespace {

// A clean start on the fixture menu: Startup hands over to IntroScene, whose "Start" button (a
// "Decoy" button beside it goes elsewhere) opens MenuScene. Its PageMain has two group balloons:
// "Letters" slides in PageLetters (TraceLetters and LetterGuess exist, WordGuess does not, and
// "Back" returns), "Numbers" slides in PageNumbers (only TraceDigits, which does not exist).
const std::string kFixture = std::string(PENNY_TEST_FIXTURES) + "/../app/autoplay/content";

// The menu remembers the last page across loads, and so across runs of one test process.
void FreshSettings() {
  penny::GameSettings::LastPageName = penny::BallonsPage::kMainPageName;
  penny::GameSettings::settingVal1 = -1;
}

// The fixture copied to a temporary folder, where a test may break or remove scenes.
class FixtureCopy {
 public:
  explicit FixtureCopy(const std::string& name) : folder_(name) {
    std::filesystem::copy(kFixture, folder_.path(), std::filesystem::copy_options::recursive);
  }
  std::string Scene(const std::string& name) const { return folder_ / ("scenes/" + name + "_a.json"); }
  std::string dir() const { return folder_.path().string(); }

 private:
  TempFolder folder_;
};

// What a run looked like frame by frame: the scene and the menu page the settings name.
struct MenuTrace {
  std::vector<std::string> frames;
  std::vector<std::string> log;
  std::vector<ScriptedTouch> touches;
  std::optional<AutoplaySummary> summary;
};

// `robot`: the robot plays; otherwise `replay` is played as a touch script would be.
MenuTrace MenuRun(const std::string& contentDir, int frames, std::uint32_t seed, bool robot,
                  const std::vector<ScriptedTouch>& replay = {}) {
  FreshSettings();
  engine::HeadlessRunner runner({1280, 720}, contentDir);
  runner.platform().SetQuiet(true);
  penny::RegisterShellComponents(runner.runtime().registry());
  EXPECT_TRUE(runner.LoadScene("Startup_a"));
  Autoplay autoplay(AllRobots(), {seed});
  TouchScriptPlayer script(replay);
  MenuTrace trace;
  for (int frame = 0; frame < frames; ++frame) {
    if (robot) autoplay.BeforeFrame(runner.runtime(), frame);
    script.Inject(frame, runner.runtime().input());
    runner.Step();
    trace.frames.push_back(runner.runtime().scenes().activeSceneName() + " " +
                           penny::GameSettings::LastPageName);
  }
  trace.log = runner.platform().logLines();
  trace.touches = autoplay.touches();
  trace.summary = autoplay.Summary();
  return trace;
}

int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos;
  return n;
}

class MenuRobotSeeds : public testing::TestWithParam<std::uint32_t> {};

TEST_P(MenuRobotSeeds, OpensAnExerciseThatExistsWithThreeTapsOfItsFinger) {
  const MenuTrace run = MenuRun(kFixture, 300, GetParam(), true);
  ASSERT_TRUE(run.summary.has_value());
  const std::string reached = run.frames.back().substr(0, run.frames.back().find(' '));
  EXPECT_TRUE(reached == "TraceLetters_a" || reached == "LetterGuess_a") << reached;
  EXPECT_EQ(run.summary->page + "_a", reached);
  EXPECT_EQ(run.summary->completed, 1);
  // The start button, the group balloon, the exercise: none wasted on something still moving.
  EXPECT_EQ(run.summary->attempted, 3);
  EXPECT_EQ(run.touches.size(), 6u);
  // The balloon handed the page its parameter, as a child's tap does.
  EXPECT_EQ(penny::GameSettings::settingVal1, 2);
}

TEST_P(MenuRobotSeeds, UsesOnlyTheInputQueueSoItsTouchesReplayedAloneDoTheSame) {
  const MenuTrace played = MenuRun(kFixture, 300, GetParam(), true);
  const MenuTrace replayed = MenuRun(kFixture, 300, GetParam(), false, played.touches);
  ASSERT_FALSE(played.touches.empty());
  EXPECT_EQ(replayed.frames, played.frames);
  EXPECT_EQ(replayed.log, played.log);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MenuRobotSeeds, testing::Values(0u, 1u, 7u));

TEST(MenuRobot, RepeatsItselfWithASeedAndTheSeedSteersItsChoices) {
  EXPECT_EQ(MenuRun(kFixture, 300, 5, true).touches, MenuRun(kFixture, 300, 5, true).touches);
  std::set<std::string> reached;
  for (std::uint32_t seed = 0; seed < 8; ++seed)
    reached.insert(MenuRun(kFixture, 300, seed, true).summary->page);
  EXPECT_EQ(reached, (std::set<std::string>{"TraceLetters", "LetterGuess"}));
}

TEST(MenuRobot, WhereNoExerciseSceneExistsItSaysSoOnceAndStays) {
  FixtureCopy copy("menu_robot_dead_end");
  std::filesystem::remove(copy.Scene("TraceLetters"));
  std::filesystem::remove(copy.Scene("LetterGuess"));
  const MenuTrace run = MenuRun(copy.dir(), 400, 3, true);
  ASSERT_TRUE(run.summary.has_value());
  EXPECT_TRUE(run.summary->page == "MenuScene/PageLetters" || run.summary->page == "MenuScene/PageNumbers")
      << run.summary->page;
  EXPECT_EQ(run.summary->completed, 0);
  EXPECT_EQ(run.summary->attempted, 2);  // the start button and a group
  EXPECT_EQ(run.frames.back().substr(0, run.frames.back().find(' ')), "MenuScene_a");
  EXPECT_EQ(CountContaining(run.log, "autoplay: nothing to open from " + run.summary->page), 1);
}

TEST(MenuRobot, PrefersTheGroupThatLeadsSomewhere) {
  // Only PageNumbers can open anything now; every seed must find it.
  FixtureCopy copy("menu_robot_numbers");
  std::filesystem::remove(copy.Scene("TraceLetters"));
  std::filesystem::remove(copy.Scene("LetterGuess"));
  std::filesystem::copy_file(kFixture + "/scenes/TraceLetters_a.json", copy.Scene("TraceDigits"));
  for (std::uint32_t seed = 0; seed < 4; ++seed) {
    const MenuTrace run = MenuRun(copy.dir(), 300, seed, true);
    EXPECT_EQ(run.summary->page, "TraceDigits") << "seed " << seed;
    EXPECT_EQ(run.summary->attempted, 3) << "seed " << seed;
  }
}

TEST(MenuRobot, GivesUpAnExerciseWhoseSceneWillNotLoadAndOpensAnother) {
  FixtureCopy copy("menu_robot_broken");
  WriteText(copy.Scene("TraceLetters"), "{ not json");
  int gaveUp = 0;
  for (std::uint32_t seed = 0; seed < 6; ++seed) {
    const MenuTrace run = MenuRun(copy.dir(), 500, seed, true);
    EXPECT_EQ(run.summary->page, "LetterGuess") << "seed " << seed;
    EXPECT_EQ(run.summary->completed, 1) << "seed " << seed;
    gaveUp += CountContaining(
        run.log, "autoplay: tapping \"PageLetters/Trace\" on MenuScene/PageLetters led nowhere");
  }
  // Some seed chose the broken one first, or the give-up was never tried.
  EXPECT_GT(gaveUp, 0);
}

TEST(MenuRobot, TapsTheStartBalloonOfAnIntroWithoutAButton) {
  FixtureCopy copy("menu_robot_balloon_start");
  WriteText(copy.Scene("IntroScene"), R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Go", "position": [0, -2, 0], "components": [
      {"type": "CircleCollider2D", "radius": 0.8}, {"type": "BallonMenu", "SceneName": "MenuScene", "Baloon": "Go/Picture"}],
     "children": [{"name": "Picture"}]}]})");
  const MenuTrace run = MenuRun(copy.dir(), 300, 0, true);
  EXPECT_EQ(run.summary->completed, 1);
  EXPECT_EQ(run.summary->attempted, 3);
}

// Through the app: the report's autoplay key.
class AutoplayReport : public testing::Test {
 protected:
  AutoplayReport() {
    FreshSettings();
    hooks_.contentDir = kFixture;
  }
  std::optional<nlohmann::json> RunApp(Options options) {
    options.headless = true;
    options.report = folder_ / "report.json";
    const RunResult result = RunHeadless(options, hooks_);
    EXPECT_EQ(result.exitCode, 0) << result.error;
    return ReadJson(folder_ / "report.json");
  }

  TempFolder folder_{testing::UnitTest::GetInstance()->current_test_info()->name()};
  HeadlessHooks hooks_;
};

TEST_F(AutoplayReport, SaysWhereTheRobotGotAndTheSceneAgrees) {
  const auto report = RunApp({.frames = 300, .seed = 4u, .autoplay = true});
  ASSERT_TRUE(report.has_value());
  ASSERT_TRUE(report->contains("autoplay"));
  const nlohmann::json& autoplay = report->at("autoplay");
  EXPECT_EQ(autoplay.at("page"), report->at("scene"));
  EXPECT_EQ(autoplay.at("completed"), 1);
  EXPECT_EQ(autoplay.at("attempted"), 3);
  EXPECT_EQ(report->at("frames"), 300);
}

TEST_F(AutoplayReport, OnASceneWithoutARobotThereIsNoKeyAndTheRunIsAsWithout) {
  hooks_.contentDir = PENNY_TEST_FIXTURES;
  for (const char* scene : {"Engine", "Other"}) {
    const auto with = RunApp({.scene = scene, .frames = 20, .autoplay = true});
    const auto without = RunApp({.scene = scene, .frames = 20});
    ASSERT_TRUE(with.has_value() && without.has_value());
    EXPECT_FALSE(with->contains("autoplay")) << scene;
    EXPECT_EQ(*with, *without) << scene;
  }
}

TEST_F(AutoplayReport, WithoutAutoplayTheMenuIsLeftAlone) {
  const auto report = RunApp({.frames = 120});
  ASSERT_TRUE(report.has_value());
  EXPECT_FALSE(report->contains("autoplay"));
  EXPECT_EQ(report->at("scene"), "IntroScene");
}

}  // namespace
}  // namespace app
