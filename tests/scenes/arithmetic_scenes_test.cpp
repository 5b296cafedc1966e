/*
 * Checks the arithmetic level scenes in two ways, with both suites run once for each
 * NumberGameType. The first loads a scene directly and compares its displays, slots, tiles and
 * exercise with the level's LevelInfo. The second starts at the menu, finds the balloon whose
 * SceneName matches, taps it and waits for the same page to be ready. SceneOf ties them together:
 * a balloon holds its result as it is, while the loaded scene's name adds "_a".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arithmetic/answer/draggable_letter.h"
#include "arithmetic/answer/draggable_letters_slider.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/levels/level_generators.h"
#include "arithmetic/levels/number_game_type.h"
#include "arithmetic/numbers/fixed_number.h"
#include "arithmetic/page/letter_game_manager.h"
#include "engine/physics/collider2d.h"
#include "shell/menu/ballon_menu.h"
#include "tests/scenes/shell_scene_fixture.h"

namespace penny {
namespace {

// Touch targets no smaller than the page chrome's buttons (a circle of radius 0.56).
constexpr float kChromeButton = 1.12f;

std::vector<NumberGameType> AllLevels() {
  std::vector<NumberGameType> out;
  // The enum's values must run without gaps from 0 to kNumberGameTypeCount - 1; a new level joins
  // both suites once the count includes it.
  for (int i = 0; i < kNumberGameTypeCount; ++i) out.push_back(static_cast<NumberGameType>(i));
  return out;
}
std::string SceneOf(NumberGameType type) { return "Math_" + std::string(NumberGameTypeName(type)); }

class ArithmeticScene : public MenuTest, public ::testing::WithParamInterface<NumberGameType> {};

// Every level scene runs its own level with as many displays and slots as it needs, a tray of the
// level's numbers (or the three signs), targets big enough for a small finger and no log line.
TEST_P(ArithmeticScene, RunsItsLevelWithEveryPartAndNoLogLine) {
  const NumberGameType type = GetParam();
  const LevelInfo& info = InfoOf(type);
  ShellScene shell({1024, 768});
  const engine::LoadResult loaded = shell.runner.LoadScene(SceneOf(type) + "_a");
  ASSERT_TRUE(loaded) << loaded.error;
  // The page gets 45 frames to build itself. The ready check below comes before the parts are
  // compared, so a page still starting fails there and not on a puzzling count.
  shell.runner.Step(45);
  auto* page = shell.runner.runtime().FindFirstObjectOfType<LetterGameManager>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Type, type);
  ASSERT_TRUE(page->ready);
  EXPECT_EQ(static_cast<int>(page->numbers.size()), info.displays);
  int active = 0;
  for (const auto& slot : page->letterSlotsManager->slots) {
    // Inactive slots are left out, so the count compared with info.slots covers those on show and
    // not the manager's whole list.
    if (!slot->gameObject()->activeInHierarchy()) continue;
    ++active;
    const engine::Bounds b = slot->GetComponent<engine::Collider2D>()->bounds();
    EXPECT_GE(2.0f * b.extents.x, kChromeButton);
  }
  EXPECT_EQ(active, info.slots);
  std::vector<int> tiles;
  for (const DraggableLetter* tile : shell.runner.runtime().FindObjectsOfType<DraggableLetter>()) {
    tiles.push_back(tile->NumberValue);
    const engine::Bounds b = tile->GetComponent<engine::Collider2D>()->bounds();
    EXPECT_GE(2.0f * b.extents.y, kChromeButton) << "tile " << tile->NumberValue;
  }
  // The tiles are compared as a whole list, so sorting keeps the result free of the order in which
  // the runtime finds them, and a duplicate or missing value still fails.
  std::sort(tiles.begin(), tiles.end());
  std::vector<int> expected;
  // The end is included: a trayEnd of 10 expects eleven tiles, 0 to 10. Without a number tray the
  // signs carry the values 0, 1 and 2.
  for (int n = 0; n <= (info.setsTray ? info.trayEnd : 2); ++n) expected.push_back(n);
  EXPECT_EQ(tiles, expected);
  // The exercise on the page is one of the level's.
  for (int k = 0; k < info.slots; ++k)
    EXPECT_EQ(page->letterSlotsManager->slots[k]->NumberValue, page->exercise.values[k]) << "slot " << k;
  EXPECT_EQ(shell.runner.platform().logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Levels, ArithmeticScene, ::testing::ValuesIn(AllLevels()),
                         [](const ::testing::TestParamInfo<NumberGameType>& info) {
                           return std::string(NumberGameTypeName(info.param));
                         });

class MenuOpensArithmetic : public MenuTest, public ::testing::WithParamInterface<NumberGameType> {};

// From the menu's maths page of its kind, a tap on the level's balloon opens the level.
TEST_P(MenuOpensArithmetic, TheBalloonOpensItsLevel) {
  const NumberGameType type = GetParam();
  ShellScene shell;
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  shell.runner.Step();
  // The menu is loaded twice. This first load only finds the balloon's path and its page;
  // LastPageName is then set before the second load, so that the menu comes up on the page where
  // the tap has to land.
  std::string path, pageName;
  for (BallonMenu* balloon : shell.runner.runtime().FindObjectsOfType<BallonMenu>(true))
    if (!balloon->PopPage && balloon->SceneName == SceneOf(type)) {
      path = balloon->gameObject()->Path();
      pageName = balloon->GetComponentInParent<BallonsPage>(true)->PageName;
    }
  ASSERT_FALSE(path.empty()) << "no balloon opens " << SceneOf(type);
  GameSettings::LastPageName = pageName;
  ASSERT_TRUE(shell.runner.LoadScene("MenuScene_a"));
  shell.runner.Step(2);
  shell.Tap(path);
  ASSERT_TRUE(shell.StepUntilScene(SceneOf(type) + "_a", 200)) << path;
  shell.runner.Step(5);
  auto* page = shell.runner.runtime().FindFirstObjectOfType<LetterGameManager>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Type, type);
  EXPECT_TRUE(page->ready);
  EXPECT_EQ(shell.runner.platform().logLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Balloons, MenuOpensArithmetic, ::testing::ValuesIn(AllLevels()),
                         [](const ::testing::TestParamInfo<NumberGameType>& info) {
                           return std::string(NumberGameTypeName(info.param));
                         });

}  // namespace
}  // namespace penny
