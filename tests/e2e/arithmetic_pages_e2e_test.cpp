// The robot child answers ten exercises of every arithmetic level of the real content, through the
// app's own headless run and nothing but the touches its hand injects.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app_loop.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/levels/number_game_type.h"
#include "arithmetic/numbers/fixed_number_subtract_borrow.h"
#include "arithmetic/page/letter_game_manager.h"
#include "engine/core/runtime.h"
#include "engine/platform/file_settings_store.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene/scene_manager.h"
#include "shell/game_settings.h"
#include "tests/app/run_test_support.h"

namespace app {
namespace {

constexpr int kExercises = 10;
// Frames ten exercises may take at most: the slowest levels (three columns with borrows or
// carries, a wrong tile now and then) need about 900; the run stops as soon as the tenth row is
// full.
constexpr int kFrames = 1500;

// The page's row is full: every active slot filled.
bool RowFull(const penny::LetterGameManager& page) {
  if (!page.letterSlotsManager) return false;
  int active = 0;
  for (const auto& slot : page.letterSlotsManager->slots) {
    if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
    ++active;
    if (slot->Status() != penny::LetterBorderStatus::Correct) return false;
  }
  return active > 0;
}

template <class Aid>
int Glowing(engine::Runtime& runtime) {
  int n = 0;
  for (const Aid* aid : runtime.FindObjectsOfType<Aid>())
    n += aid->isActiveAndEnabled() && aid->allowBorrow && !aid->borrowed;
  return n;
}

struct LevelCase {
  std::string scene;
  int style;  // SubstractionsStyle
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.scene << " style " << c.style; }

class ArithmeticPageE2e : public testing::TestWithParam<LevelCase> {};

TEST_P(ArithmeticPageE2e, TheRobotAnswersTenExercisesMakingEveryBorrow) {
  const LevelCase& c = GetParam();
  TempFolder folder(testing::UnitTest::GetInstance()->current_test_info()->name());
  {
    engine::FileSettingsStore stored(engine::SettingsFileIn(folder / "data"));
    stored.SetInt("SubstractionsStyle", c.style);
    // No adverts: the tracing run closes them; here they would only cost frames.
    stored.SetInt("ServeAds", 0);
  }

  int full = 0;
  bool wasFull = false;
  int leftUnborrowed = 0;
  int framesAfterLast = 0;
  std::set<std::string> scenes;
  std::vector<std::string> log;
  HeadlessHooks hooks;
  hooks.afterFrame = [&](engine::Runtime& runtime, int) {
    auto& platform = dynamic_cast<engine::HeadlessPlatform&>(runtime.platform());
    platform.SetQuiet(true);
    scenes.insert(runtime.scenes().activeSceneName());
    log = platform.logLines();
    const auto* page = runtime.FindFirstObjectOfType<penny::LetterGameManager>();
    const bool now = page && page->ready && RowFull(*page);
    if (now && !wasFull) {
      ++full;
      // A column that needed a borrow was answered without it.
      leftUnborrowed += Glowing<penny::FixedNumberSubtractBorrowNeighbour>(runtime) +
                        Glowing<penny::FixedNumberSubtractBorrowDiagonal>(runtime);
    }
    wasFull = now;
    if (full >= kExercises && ++framesAfterLast >= 5) runtime.platform().Quit();
  };
  const RunResult result = RunHeadless({.scene = c.scene,
                                        .headless = true,
                                        .frames = kFrames,
                                        .dataDir = folder / "data",
                                        .seed = 5u,
                                        .autoplay = true,
                                        .report = folder / "report.json"},
                                       hooks);
  ASSERT_EQ(result.exitCode, 0) << result.error;
  EXPECT_EQ(penny::GameSettings::SubstractionsStyle, c.style);

  EXPECT_GE(full, kExercises);
  EXPECT_EQ(leftUnborrowed, 0);
  EXPECT_EQ(scenes, std::set<std::string>{c.scene + "_a"});
  EXPECT_EQ(log, std::vector<std::string>{});
  const auto report = ReadJson(folder / "report.json");
  ASSERT_TRUE(report.has_value());
  const nlohmann::json& autoplay = report->at("autoplay");
  EXPECT_EQ(autoplay.at("page"), c.scene);
  EXPECT_GE(autoplay.at("completed").get<int>(), kExercises);
  EXPECT_EQ(autoplay.at("completed"), autoplay.at("attempted")) << "an exercise was given up";
}

std::vector<LevelCase> Levels() {
  std::vector<LevelCase> levels;
  for (int i = 0; i < penny::kNumberGameTypeCount; ++i) {
    const std::string name(penny::NumberGameTypeName(static_cast<penny::NumberGameType>(i)));
    // The three-column subtraction in the diagonal style, the others as the settings come.
    levels.push_back({"Math_" + name, name == "Sub_level5" ? 1 : 0});
  }
  return levels;
}

INSTANTIATE_TEST_SUITE_P(Levels, ArithmeticPageE2e, testing::ValuesIn(Levels()),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                           return info.param.scene + "_style" + std::to_string(info.param.style);
                         });

}  // namespace
}  // namespace app
