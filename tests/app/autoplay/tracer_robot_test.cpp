#include "app/autoplay/tracer_robot.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/register_components.h"
#include "app/autoplay/autoplay.h"
#include "app/autoplay/register_robots.h"
#include "engine/core/random.h"
#include "engine/headless/headless_runner.h"
#include "records/english_word.h"
#include "records/letter_tracer_letter.h"
#include "records/register_components.h"
#include "shell/game_settings.h"
#include "shell/register_components.h"
#include "tracing/glyphs/glyph_sprite_source.h"
#include "tracing/pages/letter_tracer.h"
#include "tracing/register_components.h"
#include "tracing/pages/word_tracer.h"

namespace app {
namespace {

using Kind = engine::TouchEvent::Kind;

// A tracing page of the real content, stepped frame by frame, with the robot's hand or a replay
// of its touches as the only finger. Each frame the watcher notes what the page shows.
class TracingRun {
 public:
  TracingRun(const std::string& scene, int settingVal1) {
    runner_.platform().SetQuiet(true);
    app::RegisterFeatureComponents(runner_.runtime().registry());
    app::AddPictureSources(runner_.runtime());
    engine::Random::InitState(11);
    penny::GameSettings::settingVal1 = settingVal1;
    loaded_ = static_cast<bool>(runner_.LoadScene(scene + "_a"));
  }

  bool loaded() const { return loaded_; }
  engine::HeadlessRunner& runner() { return runner_; }

  // Until `frames` have run, or a few frames after `done` first says so: the robot looks once its
  // finger has lifted.
  void Play(int frames, Autoplay* robot, const std::vector<ScriptedTouch>& replay,
            const std::function<bool(engine::Runtime&)>& done = {}) {
    TouchScriptPlayer script(replay);
    int after = -1;
    for (int frame = 0; frame < frames && after < 5; ++frame) {
      if (robot) robot->BeforeFrame(runner_.runtime(), frame);
      script.Inject(frame, runner_.runtime().input());
      runner_.Step();
      seen_.push_back(Look());
      if (after >= 0 || (done && done(runner_.runtime()))) ++after;
    }
  }

  const std::vector<std::string>& seen() const { return seen_; }

 private:
  // The glyph or word in play and where the handle is on it.
  std::string Look() {
    if (const auto* page = runner_.runtime().FindFirstObjectOfType<penny::LetterTracer>())
      return std::string(1, page->letter ? page->letter->letter : '-') + " " +
             std::to_string(page->currentSectionIndex) + ":" + std::to_string(page->curvePosition) +
             (page->DragReady ? " ready" : "");
    if (const auto* page = runner_.runtime().FindFirstObjectOfType<penny::WordTracer>())
      return (page->word ? page->word->Word : "-") + " " + std::to_string(page->currentSectionIndex) + ":" +
             std::to_string(page->curvePosition) + (page->DragReady ? " ready" : "");
    return "no page";
  }

  engine::HeadlessRunner runner_{{1280, 720}, PENNY_CONTENT_DIR};
  bool loaded_ = false;
  std::vector<std::string> seen_;
};

template <class Page>
int Finished(engine::Runtime& runtime, int& count, bool& was) {
  const Page* page = runtime.FindFirstObjectOfType<Page>();
  const bool now = page && !page->currentSection && !page->DragReady && !page->_Tracecoroutine.IsEmpty();
  if (now && !was) ++count;
  was = now;
  return count;
}

int TracerPresses(const std::vector<ScriptedTouch>& touches) {
  int n = 0;
  for (const ScriptedTouch& t : touches) n += t.event.kind == Kind::Down;
  return n;
}

TEST(TracerRobot, UsesOnlyItsHandSoItsTouchesReplayedAloneTraceTheSame) {
  TracingRun played("TraceDigits", 0);
  ASSERT_TRUE(played.loaded());
  Autoplay robot(AllRobots(), {});
  played.Play(700, &robot, {});
  const std::vector<ScriptedTouch> touches = robot.touches();
  ASSERT_GT(robot.Summary()->completed, 2);

  TracingRun replayed("TraceDigits", 0);
  replayed.Play(700, nullptr, touches);
  EXPECT_EQ(replayed.seen(), played.seen());
}

struct TracerPageCase {
  const char* what;
  const char* scene;
  int settingVal1;
  std::function<int(engine::Runtime&, int&, bool&)> finished;
  // Sections of the first `glyphs` glyphs or words in play, as the page lists them.
  std::function<int(engine::Runtime&)> sections;
  int glyphs;
  int frames;
};
void PrintTo(const TracerPageCase& c, std::ostream* os) { *os << c.what; }

class TracerRobotPresses : public testing::TestWithParam<TracerPageCase> {};

// A press while the handle shrinks or grows, a dot pressed twice or a "next" tapped again would
// each show as a press too many.
TEST_P(TracerRobotPresses, OncePerSectionAndOnceOnNextPerGlyph) {
  const TracerPageCase& c = GetParam();
  TracingRun run(c.scene, c.settingVal1);
  ASSERT_TRUE(run.loaded());
  Autoplay robot(AllRobots(), {});
  int finished = 0;
  bool was = false;
  int sections = 0;
  std::string last;
  run.Play(c.frames, &robot, {}, [&](engine::Runtime& runtime) {
    // Sections are counted for each glyph as it comes up.
    if (const std::string now = run.seen().back().substr(0, run.seen().back().find(' ')); now != last) {
      last = now;
      if (now != "-" && finished < c.glyphs) sections += c.sections(runtime);
    }
    return c.finished(runtime, finished, was) >= c.glyphs;
  });
  ASSERT_EQ(finished, c.glyphs);
  ASSERT_GT(sections, c.glyphs);
  // The last glyph is finished but its "next" is still to come.
  EXPECT_EQ(TracerPresses(robot.touches()), sections + c.glyphs - 1);
  EXPECT_EQ(robot.Summary()->attempted, c.glyphs);
  EXPECT_EQ(run.runner().platform().logLines(), std::vector<std::string>{});
}

const TracerPageCase kTracerPages[] = {
    {"capitals, A to F", "TraceLetters", 2, Finished<penny::LetterTracer>,
     [](engine::Runtime& runtime) {
       return static_cast<int>(runtime.FindFirstObjectOfType<penny::LetterTracer>()->sections.size());
     },
     6, 1200},
    {"small letters with dots, a to k", "TraceLetters", 0, Finished<penny::LetterTracer>,
     [](engine::Runtime& runtime) {
       return static_cast<int>(runtime.FindFirstObjectOfType<penny::LetterTracer>()->sections.size());
     },
     11, 2000},
    {"words", "TraceWords", 0, Finished<penny::WordTracer>,
     [](engine::Runtime& runtime) {
       return static_cast<int>(runtime.FindFirstObjectOfType<penny::WordTracer>()->_sections.size());
     },
     2, 2000},
};

INSTANTIATE_TEST_SUITE_P(Pages, TracerRobotPresses, testing::ValuesIn(kTracerPages));

TEST(TracerRobot, GivesUpAGlyphWhoseHandleWillNotFollowSaysSoOnceAndGoesOn) {
  TracingRun run("TraceLetters", 2);
  ASSERT_TRUE(run.loaded());
  // The first stroke of A lifted off the screen's plane: no finger comes within reach of its
  // points, so the handle never leaves the start.
  engine::GameObject* stroke = run.runner().Find("Letters/Tracers/Upper/A/Section0");
  ASSERT_NE(stroke, nullptr);
  stroke->transform()->localPosition.z = 1.0f;
  Autoplay robot(AllRobots(), {});
  int finished = 0;
  bool was = false;
  run.Play(1200, &robot, {}, [&](engine::Runtime& runtime) {
    return Finished<penny::LetterTracer>(runtime, finished, was) >= 2;
  });
  ASSERT_EQ(finished, 2);
  EXPECT_EQ(
      run.runner().platform().logLines(),
      std::vector<std::string>{"autoplay: 3 strokes left the handle of TraceLetters at point 0 of section 0; "
                               "going on to the next glyph"});
  // A was begun and left; B and C were traced.
  EXPECT_EQ(robot.Summary()->attempted, 3);
  EXPECT_EQ(robot.Summary()->completed, 2);
  EXPECT_EQ(run.seen().back().substr(0, 1), "C");
}

}  // namespace
}  // namespace app
