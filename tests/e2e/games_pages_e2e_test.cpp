// The robot child plays the letter, word and number games of the real content, through the app's
// own headless run and nothing but the touches its hand injects.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app_loop.h"
#include "app/autoplay/compose_robot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene/scene_manager.h"
#include "games/english_words_compose_manager.h"
#include "games/letter_guess_manager.h"
#include "games/number_guess_manager.h"
#include "games/word_compose.h"
#include "games/word_guess_manager.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"
#include "shell/game_settings.h"
#include "tests/app/run_test_support.h"

namespace app {
namespace {

// What the watcher saw finished: a name for the exercise, or none while it is not finished.
using Watch = std::function<std::optional<std::string>(engine::Runtime&)>;

// Names the finished exercise by its letter, so a letter asked twice gives the same name twice. A
// missing page or a null lt counts as unfinished, so the watcher can be called on any frame.
std::optional<std::string> LetterFinished(engine::Runtime& runtime) {
  const auto* page = runtime.FindFirstObjectOfType<penny::LetterGuessManager>();
  if (!page || !page->lt || !page->GameFinished) return std::nullopt;
  return std::string(1, page->lt->letter);
}
std::optional<std::string> WordFinished(engine::Runtime& runtime) {
  const auto* page = runtime.FindFirstObjectOfType<penny::WordGuessManager>();
  if (!page || !page->wg || !page->GameFinished) return std::nullopt;
  return page->wg->Word;
}
// The number itself is the name, with no record to check for null first; 0 becomes "0" and is as
// good a name as any other.
std::optional<std::string> NumberFinished(engine::Runtime& runtime) {
  const auto* page = runtime.FindFirstObjectOfType<penny::NumberGuessManager>();
  if (!page || !page->GameFinished) return std::nullopt;
  return std::to_string(page->number);
}
// Judged by the answer row, not by a GameFinished flag: the exercise counts from the first frame
// on which RowFilled holds. The name comes from the word's game object, whereas the list page
// below uses the Word field.
std::optional<std::string> ComposeFinished(engine::Runtime& runtime) {
  const auto* page = runtime.FindFirstObjectOfType<penny::WordComposeManager>();
  if (!page || !page->CurrentWord() || !page->letterSlotsManager || !RowFilled(*page->letterSlotsManager))
    return std::nullopt;
  return page->CurrentWord()->gameObject()->name;
}
std::optional<std::string> ListComposeFinished(engine::Runtime& runtime) {
  const auto* page = runtime.FindFirstObjectOfType<penny::EnglishWordsComposeManager>();
  if (!page || !page->composeWord || !page->letterSlotsManager || !RowFilled(*page->letterSlotsManager))
    return std::nullopt;
  return page->composeWord->Word;
}

struct PageCase {
  const char* what;
  const char* scene;
  int settingVal1;
  Watch watch;
  int wanted;  // different exercises finished
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.what; }

// An exercise takes the robot a few seconds; the guess pages wait five more to move on.
constexpr int kFramesPerExercise = 260;

class GamesPageE2e : public testing::TestWithParam<PageCase> {};

TEST_P(GamesPageE2e, TheRobotFinishesTenExercisesByTouchAlone) {
  const PageCase& c = GetParam();
  TempFolder folder(testing::UnitTest::GetInstance()->current_test_info()->name());
  // A static that outlives the run, so each case sets its own value, 0 included, instead of
  // inheriting the one before. It has to be in place before RunHeadless starts.
  penny::GameSettings::settingVal1 = c.settingVal1;

  std::vector<std::string> finished;
  bool wasFinished = false;
  int framesAfterLast = 0;
  std::set<std::string> scenes;
  std::vector<std::string> problems;
  HeadlessHooks hooks;
  hooks.afterFrame = [&](engine::Runtime& runtime, int) {
    auto& platform = dynamic_cast<engine::HeadlessPlatform&>(runtime.platform());
    platform.SetQuiet(true);
    scenes.insert(runtime.scenes().activeSceneName());
    const std::optional<std::string> now = c.watch(runtime);
    // Only the step from unfinished to finished adds a name: an exercise that stays finished for
    // 60 frames is listed once. Two exercises with no unfinished frame between them would merge
    // into one.
    if (now && !wasFinished) finished.push_back(*now);
    wasFinished = now.has_value();
    // Built anew from the log on each frame, so a line that stays in the log is not listed again
    // and again.
    problems.clear();
    // rfind with position 0 matches only at the start of a line: messages that begin with this
    // manager's name are let through, and any other line fails the test.
    for (const std::string& line : platform.logLines())
      if (line.rfind("EnglishWordsComposeManager: ", 0) != 0) problems.push_back(line);
    // Repeats do not count towards the goal: A, B, A is two different exercises. The counter moves
    // only once the goal is met, first on that very frame, so Quit comes four frames later and
    // leaves the robot time to count the last exercise.
    if (std::set<std::string>(finished.begin(), finished.end()).size() >=
            static_cast<std::size_t>(c.wanted) &&
        ++framesAfterLast >= 5)
      runtime.platform().Quit();
  };
  // With ten wanted exercises the run may last 10 * 260 = 2600 frames, and repeated exercises use
  // up the same allowance.
  const RunResult result = RunHeadless({.scene = c.scene,
                                        .headless = true,
                                        .frames = c.wanted * kFramesPerExercise,
                                        .seed = 5u,
                                        .autoplay = true,
                                        .report = folder / "report.json"},
                                       hooks);
  ASSERT_EQ(result.exitCode, 0) << result.error;

  const std::set<std::string> different(finished.begin(), finished.end());
  EXPECT_GE(static_cast<int>(different.size()), c.wanted) << "finished " << finished.size();
  // Every advert was closed by its button: following one would have left the page.
  EXPECT_EQ(scenes, std::set<std::string>{std::string(c.scene) + "_a"});
  EXPECT_EQ(problems, std::vector<std::string>{});

  const auto report = ReadJson(folder / "report.json");
  ASSERT_TRUE(report.has_value());
  const nlohmann::json& autoplay = report->at("autoplay");
  EXPECT_EQ(autoplay.at("page"), c.scene);
  // Compared with every finish seen, repeats included, not with the different ones: twelve
  // finishes over ten letters must be reported as 12.
  EXPECT_EQ(autoplay.at("completed").get<int>(), static_cast<int>(finished.size()));
  // Only the exercise it was on when the run stopped may be unfinished.
  EXPECT_LE(autoplay.at("attempted").get<int>() - autoplay.at("completed").get<int>(), 1);
}

const PageCase kPages[] = {
    {"letter guess in capitals", "LetterGuess", 2, LetterFinished, 10},
    {"word guess in small letters", "WordGuess", 0, WordFinished, 10},
    {"number guess, all ten numbers", "NumberGuess", 0, NumberFinished, 10},
    {"word compose", "WordCompose", 2, ComposeFinished, 10},
    {"word list compose in small letters", "WordListCompose", 0, ListComposeFinished, 10},
};

// gtest numbers these cases /0 to /4, as no name generator is given; the descriptions hold spaces
// and commas and could not serve as test names. PrintTo supplies the readable text.
INSTANTIATE_TEST_SUITE_P(Pages, GamesPageE2e, testing::ValuesIn(kPages));

}  // namespace
}  // namespace app
