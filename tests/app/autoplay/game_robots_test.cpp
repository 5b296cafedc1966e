#include "app/autoplay/compose_robot.h"
#include "app/register_components.h"
#include "app/autoplay/guess_robot.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/register_robots.h"
#include "arithmetic/answer/letter_slot.h"
#include "arithmetic/answer/letter_slots_manager.h"
#include "arithmetic/answer/word_guess_letter_slot_manager.h"
#include "arithmetic/register_components.h"
#include "engine/core/random.h"
#include "engine/headless/headless_runner.h"
#include "games/english_words_compose_manager.h"
#include "games/letter_guess_manager.h"
#include "games/number_guess_manager.h"
#include "games/register_components.h"
#include "games/word_compose.h"
#include "games/word_guess_manager.h"
#include "games/word_pictures.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"
#include "records/register_components.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"
#include "tracing/glyphs/glyph_sprite_source.h"
#include "tracing/register_components.h"

namespace app {
namespace {

using Kind = engine::TouchEvent::Kind;

// A game page of the real content stepped frame by frame, with the robot's hand or a replay of its
// touches as the only finger. Each frame the watcher notes what the page shows.
class GamesRun {
 public:
  GamesRun(const std::string& scene, int settingVal1) {
    runner_.platform().SetQuiet(true);
    app::RegisterFeatureComponents(runner_.runtime().registry());
    app::AddPictureSources(runner_.runtime());
    engine::Random::InitState(11);
    penny::GameSettings::settingVal1 = settingVal1;
    loaded_ = static_cast<bool>(runner_.LoadScene(scene + "_a"));
  }
  ~GamesRun() { penny::GameSettings::settingVal1 = 0; }

  bool loaded() const { return loaded_; }
  engine::Runtime& runtime() { return runner_.runtime(); }
  const std::vector<std::string>& log() { return runner_.platform().logLines(); }

  // Until `frames` have run, or a few frames after `done` first says so.
  void Play(int frames, Autoplay* robot, const std::vector<ScriptedTouch>& replay,
            const std::function<bool(engine::Runtime&)>& done = {}) {
    TouchScriptPlayer script(replay);
    int after = -1;
    for (int frame = 0; frame < frames && after < 3; ++frame) {
      if (robot) robot->BeforeFrame(runner_.runtime(), frame);
      script.Inject(frame, runner_.runtime().input());
      runner_.Step();
      Look();
      if (after >= 0 || (done && done(runner_.runtime()))) ++after;
    }
  }

  // What the page showed, frame by frame: the exercise, whether it was finished, the statuses of
  // its cards or slots.
  const std::vector<std::string>& seen() const { return seen_; }
  // Cards or slots that turned to Error, and exercises that turned finished.
  int errors() const { return errors_; }
  int finished() const { return finished_; }

 private:
  void Look() {
    engine::Runtime& rt = runner_.runtime();
    std::string item;
    bool done = false;
    std::vector<const penny::LetterSlot*> slots;
    if (auto* p = rt.FindFirstObjectOfType<penny::LetterGuessManager>()) {
      item = p->lt ? std::string(1, p->lt->letter) : "-";
      done = p->GameFinished;
      if (p->wordGuessLetterSlotManager)
        for (const auto& s : p->wordGuessLetterSlotManager->letterSlots) slots.push_back(s.get());
    } else if (auto* p = rt.FindFirstObjectOfType<penny::WordGuessManager>()) {
      item = p->wg ? p->wg->Word : "-";
      done = p->GameFinished;
      if (p->wordGuessLetterSlotManager)
        for (const auto& s : p->wordGuessLetterSlotManager->letterSlots) slots.push_back(s.get());
    } else if (auto* p = rt.FindFirstObjectOfType<penny::NumberGuessManager>()) {
      item = std::to_string(p->number) + "@" + std::to_string(p->gameIndex);
      done = p->GameFinished;
      for (const auto& s : p->letterSlots) slots.push_back(s.get());
    } else if (auto* p = rt.FindFirstObjectOfType<penny::WordComposeManager>()) {
      item = p->CurrentWord() ? p->CurrentWord()->gameObject()->name : "-";
      done = p->letterSlotsManager && RowFilled(*p->letterSlotsManager);
      if (p->letterSlotsManager)
        for (const auto& s : p->letterSlotsManager->slots) slots.push_back(s.get());
    } else if (auto* p = rt.FindFirstObjectOfType<penny::EnglishWordsComposeManager>()) {
      item = p->composeWord ? p->composeWord->Word : "-";
      done = p->letterSlotsManager && RowFilled(*p->letterSlotsManager);
      if (p->letterSlotsManager)
        for (const auto& s : p->letterSlotsManager->slots) slots.push_back(s.get());
    }
    std::string statuses;
    std::vector<int> now;
    for (const penny::LetterSlot* s : slots) {
      const int status = s ? static_cast<int>(s->Status()) : -1;
      statuses += std::to_string(status);
      now.push_back(status);
    }
    for (std::size_t i = 0; i < now.size() && i < statuses_.size(); ++i)
      errors_ += now[i] == static_cast<int>(penny::LetterBorderStatus::Error) &&
                 statuses_[i] != static_cast<int>(penny::LetterBorderStatus::Error);
    finished_ += done && !wasDone_;
    wasDone_ = done;
    statuses_ = now;
    seen_.push_back(item + (done ? " done " : " ") + statuses);
  }

  engine::HeadlessRunner runner_{{1280, 720}, PENNY_CONTENT_DIR};
  bool loaded_ = false;
  std::vector<std::string> seen_;
  std::vector<int> statuses_;
  int errors_ = 0;
  int finished_ = 0;
  bool wasDone_ = false;
};

int Presses(const std::vector<ScriptedTouch>& touches) {
  int n = 0;
  for (const ScriptedTouch& t : touches) n += t.event.kind == Kind::Down;
  return n;
}

struct PageCase {
  const char* what;
  const char* scene;
  int settingVal1;
  bool guess;     // the page moves on by itself; a compose page waits for "next"
  int exercises;  // to finish
  int frames;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.what; }

class GameRobotPlays : public testing::TestWithParam<PageCase> {};

// Now and then a wrong card or tile first (it flashes), then the right one; on a guess page it
// waits for the page to move on, on a compose page it taps "next". Nothing else: every press is
// one of those.
TEST_P(GameRobotPlays, PressesAWrongOneNowAndThenTheRightOneAndGoesOn) {
  const PageCase& c = GetParam();
  GamesRun run(c.scene, c.settingVal1);
  ASSERT_TRUE(run.loaded());
  Autoplay robot(AllRobots(), {.seed = 2});
  int letters = 0;
  std::string lastWord;
  run.Play(c.frames, &robot, {}, [&](engine::Runtime& runtime) {
    // The letters of each compose word as it comes up, up to the one the run ends on.
    if (const auto* page = runtime.FindFirstObjectOfType<penny::WordComposeManager>())
      if (page->CurrentWord() && page->CurrentWord()->gameObject()->name != lastWord) {
        lastWord = page->CurrentWord()->gameObject()->name;
        letters += static_cast<int>(page->CurrentWord()->Letters.size());
      }
    if (const auto* page = runtime.FindFirstObjectOfType<penny::EnglishWordsComposeManager>())
      if (page->composeWord && page->composeWord->Word != lastWord) {
        lastWord = page->composeWord->Word;
        letters += static_cast<int>(lastWord.size());
      }
    return run.finished() >= c.exercises;
  });
  ASSERT_EQ(run.finished(), c.exercises);
  EXPECT_GE(run.errors(), 1) << "no wrong one first, ever";
  EXPECT_EQ(robot.Summary()->completed, c.exercises);
  EXPECT_EQ(robot.Summary()->attempted, c.exercises);
  // Guess: one right card an exercise. Compose: one tile a letter, and "next" after every word but
  // the last. Plus a press for each wrong one.
  const int right = c.guess ? c.exercises : letters + c.exercises - 1;
  EXPECT_EQ(Presses(robot.touches()), right + run.errors());
  for (const std::string& line : run.log())
    EXPECT_EQ(line.rfind("EnglishWordsComposeManager: ", 0), 0u) << line;
}

const PageCase kPageCases[] = {
    {"letter guess", "LetterGuess", 2, true, 5, 1200},
    {"word guess", "WordGuess", 0, true, 5, 1200},
    {"number guess", "NumberGuess", 0, true, 5, 1200},
    {"word compose", "WordCompose", 2, false, 4, 1200},
    {"word list compose", "WordListCompose", 2, false, 4, 1400},
};

INSTANTIATE_TEST_SUITE_P(Pages, GameRobotPlays, testing::ValuesIn(kPageCases));

TEST(GameRobots, UseOnlyTheirHandSoTheirTouchesReplayedAlonePlayTheSame) {
  for (const char* scene : {"LetterGuess", "WordCompose"}) {
    SCOPED_TRACE(scene);
    GamesRun played(scene, 2);
    ASSERT_TRUE(played.loaded());
    Autoplay robot(AllRobots(), {});
    played.Play(500, &robot, {});
    ASSERT_GE(robot.Summary()->completed, 2);
    GamesRun replayed(scene, 2);
    replayed.Play(500, nullptr, robot.touches());
    EXPECT_EQ(replayed.seen(), played.seen());
  }
}

}  // namespace
}  // namespace app
