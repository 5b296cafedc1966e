/*
 * Checks how Autoplay picks a robot for the loaded scene, when it keeps or replaces one, and how
 * the robots' counts add up. Counting robots stand in for real ones: they touch nothing and only
 * record how often they were made and played. A table of scene sequences drives the switching
 * test. The two tests after it cover the registry's lookup and refusal rules and the log line for
 * a scene that has no robot.
 */
#include "app/autoplay/autoplay.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay/robot_registry.h"
#include "engine/headless/headless_runner.h"

namespace app {
namespace {

// Reports its name as the page and one attempt for every frame it played; `made` counts robots
// made per name, so a test sees whether a robot was kept or made anew.
class CountingRobot : public Robot {
 public:
  CountingRobot(std::string name, std::map<std::string, int>& made) : name_(std::move(name)) {
    ++made[name_];
  }
  void Play(engine::Runtime&, Hand&) override { ++plays_; }
  // An attempt is completed from the third play on, and never more than one per robot. This lets
  // the sums show whether a robot was kept: three frames by one robot give 1 completed, while
  // three robots with one frame each give 0.
  AutoplaySummary Summary() const override { return {name_, plays_ > 2 ? 1 : 0, plays_}; }

 private:
  std::string name_;
  int plays_ = 0;
};

struct Registration {
  std::string robot;
  std::vector<std::string> scenes;
};

// `summary` is empty when no robot ever took charge, which differs from a summary with zero
// counts.
struct SwitchCase {
  const char* what;
  std::vector<Registration> robots;
  std::vector<std::string> frames;  // the scene loaded before each frame
  std::map<std::string, int> made;
  std::optional<AutoplaySummary> summary;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.what; }

class AutoplaySwitching : public testing::TestWithParam<SwitchCase> {};

// Engine_a and Other_a are fixture scenes; which is loaded is all that matters here.
TEST_P(AutoplaySwitching, GivesEachSceneItsRobotAndAddsUpTheirWork) {
  engine::HeadlessRunner runner({1280, 720}, PENNY_TEST_FIXTURES);
  runner.platform().SetQuiet(true);
  // Declared before the registry and Autoplay because the factories hold a reference to it, so it
  // has to outlive them.
  std::map<std::string, int> made;
  RobotRegistry registry;
  for (const Registration& r : GetParam().robots)
    registry.Add(r.scenes, [&made, name = r.robot](const RobotSetup&) {
      return std::make_unique<CountingRobot>(name, made);
    });
  Autoplay autoplay(std::move(registry), {});
  for (std::size_t frame = 0; frame < GetParam().frames.size(); ++frame) {
    const std::string scene = GetParam().frames[frame] + "_a";
    // Loads only when the name changes, so equal names in a row are one unbroken stay in the
    // scene.
    if (runner.runtime().scenes().activeSceneName() != scene) {
      ASSERT_TRUE(runner.LoadScene(scene));
    }
    autoplay.BeforeFrame(runner.runtime(), static_cast<int>(frame));
    runner.Step();
  }
  EXPECT_EQ(made, GetParam().made);
  const std::optional<AutoplaySummary> summary = autoplay.Summary();
  ASSERT_EQ(summary.has_value(), GetParam().summary.has_value());
  // The assertion above has shown that both are empty or both are set, so past this line both can
  // be dereferenced.
  if (!summary) return;
  EXPECT_EQ(summary->page, GetParam().summary->page);
  EXPECT_EQ(summary->completed, GetParam().summary->completed);
  EXPECT_EQ(summary->attempted, GetParam().summary->attempted);
}

// In the second case A plays 3 frames (1 completed) and B plays 2 (0 completed), so the sum is 1
// of 5 under the name of B, the last in charge. Coming back to Engine makes a second A: three
// robots play one frame each, which gives 0 of 3.
const SwitchCase kSwitchCases[] = {
    {"one scene, one robot", {{"A", {"Engine"}}}, {"Engine", "Engine", "Engine"}, {{"A", 1}}, {{"A", 1, 3}}},
    {"the next scene's robot takes over; the counts add up",
     {{"A", {"Engine"}}, {"B", {"Other"}}},
     {"Engine", "Engine", "Engine", "Other", "Other"},
     {{"A", 1}, {"B", 1}},
     {{"B", 1, 5}}},
    {"one robot for two scenes lives across them",
     {{"A", {"Engine", "Other"}}},
     {"Engine", "Engine", "Other", "Other", "Engine"},
     {{"A", 1}},
     {{"A", 1, 5}}},
    {"in a scene no robot plays, the robot in charge keeps watching",
     {{"A", {"Engine"}}},
     {"Engine", "Other", "Other", "Other"},
     {{"A", 1}},
     {{"A", 1, 4}}},
    {"coming back to a robot's scene makes it anew",
     {{"A", {"Engine"}}, {"B", {"Other"}}},
     {"Engine", "Other", "Engine"},
     {{"A", 2}, {"B", 1}},
     {{"A", 0, 3}}},
    {"a scene without a robot is played untouched until one has it",
     {{"B", {"Other"}}},
     {"Engine", "Engine", "Other"},
     {{"B", 1}},
     {{"B", 0, 1}}},
    {"no robot at all reports nothing", {}, {"Engine", "Other"}, {}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Table, AutoplaySwitching, testing::ValuesIn(kSwitchCases));

TEST(RobotRegistry, FindsByLogicalSceneNameAndRefusesASecondRobotForAScene) {
  engine::HeadlessPlatform platform;
  platform.SetQuiet(true);
  engine::SetCurrentPlatform(&platform);
  std::map<std::string, int> made;
  const auto make = [&made](std::string name) {
    return [&made, name](const RobotSetup&) { return std::make_unique<CountingRobot>(name, made); };
  };
  RobotRegistry registry;
  EXPECT_TRUE(registry.Add({"IntroScene", "MenuScene"}, make("menu")));
  // A refused registration takes none of its scenes, not even the free one: "Drawing" can still be
  // added next, and the robot made for it below is "drawing", not "other".
  EXPECT_FALSE(registry.Add({"Drawing", "MenuScene"}, make("other")));
  EXPECT_TRUE(registry.Add({"Drawing"}, make("drawing")));
  // Cleared before `platform` goes out of scope, or the global pointer would be left dangling.
  engine::SetCurrentPlatform(nullptr);

  EXPECT_EQ(platform.logLines(),
            std::vector<std::string>{
                "autoplay: scene \"MenuScene\" has a robot already; the second one is ignored"});
  ASSERT_NE(registry.Find("MenuScene"), nullptr);
  EXPECT_EQ(registry.Find("MenuScene"), registry.Find("IntroScene"));
  ASSERT_NE(registry.Find("Drawing"), nullptr);
  EXPECT_NE(registry.Find("Drawing"), registry.Find("MenuScene"));
  // A lookup needs the exact name: the "_a" suffix of a loaded scene, a different case, an empty
  // name and an unregistered scene each find nothing.
  for (const char* none : {"MenuScene_a", "menuscene", "", "Memory"})
    EXPECT_EQ(registry.Find(none), nullptr) << none;
  registry.Find("Drawing")->make({});
  // Only the robot asked for exists, so adding and finding make none.
  EXPECT_EQ(made, (std::map<std::string, int>{{"drawing", 1}}));
}

TEST(AutoplayLog, SaysOnceThatTheStartSceneHasNoRobot) {
  engine::HeadlessRunner runner({1280, 720}, PENNY_TEST_FIXTURES);
  runner.platform().SetQuiet(true);
  ASSERT_TRUE(runner.LoadScene("Engine_a"));
  Autoplay autoplay(RobotRegistry{}, {});
  for (int frame = 0; frame < 3; ++frame) {
    autoplay.BeforeFrame(runner.runtime(), frame);
    runner.Step();
  }
  EXPECT_EQ(runner.platform().logLines(),
            std::vector<std::string>{"autoplay: no robot plays scene \"Engine\"; it runs untouched"});
}

}  // namespace
}  // namespace app
