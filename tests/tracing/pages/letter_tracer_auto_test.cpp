/*
 * Runs the letter demonstration and the breathing scale animation headlessly, one fixed step at a
 * time, and checks positions, trail state and elapsed time. In the demonstration tests, sections
 * are built under a shared glyph, a DemoWatcher awaits the trace as a page would, and the runner
 * is stepped while the traveller and its sequence handle are read. Sections have to be in place
 * before the watcher begins, because the trace gathers them at once. The closing test loads the
 * same components from a scene file written to a temporary directory.
 */
#include "tracing/pages/letter_tracer_auto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/particles/particle_system.h"
#include "records/letter_tracer_letter.h"
#include "records/register_components.h"
#include "tracing/pages/letter_tracer_animator.h"
#include "tracing/register_components.h"
#include "tracing/path/simple_bezier_curve.h"

namespace penny {
namespace {

// The tests count 15 steps as half a second, so a step is 1/30 s. At two units a second the
// traveller covers about 0.067 units a frame, which is where the 0.07 position tolerances below
// come from.
constexpr float kDt = engine::HeadlessRunner::kStep;

// Stands in for the page: awaits the demonstration `cycles` times, half a second apart, as its
// completion sequence does, and notes when it got past them.
class DemoWatcher : public engine::Component {
 public:
  int cycles = 1;
  // Handed to Trace, which multiplies section positions by it: at 2, a dot at (1, 2, 0) is shown
  // at (2, 4, 0).
  float scale = 1.0f;
  bool done = false;
  float startedAt = 0.0f;
  float doneAt = 0.0f;
  engine::SequenceHandle run;

  static void Fields(engine::Schema&) {}
  void Begin(LetterTracerAuto* demo, LetterTracerLetter* letter) {
    startedAt = engine::Time::time();
    // The body runs up to its first wait before this returns. The tests rely on that when they
    // read the traveller's position straight after Begin, without stepping a frame.
    run = StartSequence(Run(demo, letter));
  }

 private:
  // The arguments are taken by value because the coroutine goes on long after Begin has returned;
  // its frame keeps its own copies.
  engine::Sequence Run(engine::Ref<LetterTracerAuto> demo, engine::Ref<LetterTracerLetter> letter) {
    for (int i = 0; i < cycles; ++i) {
      co_await demo->Trace(letter, scale);
      co_await engine::Seconds(0.5f);
    }
    // Reached only when the awaited traces and their pauses have run out. A sequence cancelled
    // while waiting leaves done false, which is how the tests tell a stopped demonstration from a
    // finished one.
    done = true;
    doneAt = engine::Time::time();
  }
};

class LetterTracerAutoTest : public ::testing::Test {
 protected:
  LetterTracerAutoTest() {
    runner.platform().SetQuiet(true);
    RegisterTracingComponents(runner.runtime().registry());
    engine::Runtime& rt = runner.runtime();
    glyph = rt.CreateGameObject("Glyph")->AddComponent<LetterTracerLetter>();
    engine::GameObject* travel = rt.CreateGameObject("Auto");
    demo = travel->AddComponent<LetterTracerAuto>();
    demo->effects = Emitter(rt.CreateGameObject("Trail", travel->transform()));
    demo->PointParticles = Emitter(rt.CreateGameObject("Burst", travel->transform()));
    watcher = rt.CreateGameObject("Page")->AddComponent<DemoWatcher>();
    // One frame passes before the test body, so the components have had their first update. The
    // trail is expected to be off from then on, before a trace has been asked for.
    runner.Step();
  }

  // Leaves the new emitter silent, so that a later isPlaying() can only come from the
  // demonstration.
  engine::ParticleSystem* Emitter(engine::GameObject* object) {
    auto* emitter = object->AddComponent<engine::ParticleSystem>();
    emitter->playOnAwake = false;
    emitter->Stop(true, true);
    return emitter;
  }
  // The section is a child of the glyph, where the trace looks for it. An empty points list is
  // allowed and gives a curve with nothing to travel.
  LetterTracerSection* Stroke(int index, const std::vector<glm::vec3>& points) {
    engine::GameObject* o = runner.runtime().CreateGameObject("Stroke", glyph->transform());
    auto* section = o->AddComponent<LetterTracerSection>();
    section->Index = index;
    auto* curve = o->AddComponent<SimpleBezierCurve>();
    for (const glm::vec3& p : points) curve->CurvePoints.push_back(SimpleBezierCurvePoint::Create(p, 0));
    return section;
  }
  // A dot has no curve: its place is the position of its own object.
  LetterTracerSection* Dot(int index, glm::vec3 at) {
    engine::GameObject* o = runner.runtime().CreateGameObject("Dot", glyph->transform());
    o->transform()->SetPosition(at);
    auto* section = o->AddComponent<LetterTracerSection>();
    section->Index = index;
    section->isDot = true;
    return section;
  }
  glm::vec3 At() const { return demo->transform()->position(); }
  // The trail is switched through its object's active flag, so this reads the object rather than
  // the emitter's playing state.
  bool TrailOn() const { return demo->effects->gameObject()->activeSelf(); }
  // Steps until the watcher is past its demonstrations; the seconds since it began them.
  float RunToEnd(int limit = 600) {
    // The limit keeps a demonstration that never ends from hanging the test: 600 frames are 20 s,
    // while the longest run here takes about 4 s. The check below is an EXPECT because ASSERT
    // macros cannot be used in a function that returns a value.
    for (int i = 0; i < limit && !watcher->done; ++i) runner.Step();
    EXPECT_TRUE(watcher->done);
    return watcher->doneAt - watcher->startedAt;
  }

  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
  LetterTracerLetter* glyph = nullptr;
  LetterTracerAuto* demo = nullptr;
  DemoWatcher* watcher = nullptr;
};

TEST_F(LetterTracerAutoTest, StartsWithTheTrailOff) { EXPECT_FALSE(TrailOn()); }

TEST_F(LetterTracerAutoTest, TravelsAStrokeAtTwoUnitsASecondWithTheTrail) {
  // Length 3 over two segments.
  Stroke(0, {{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 1.5f, 0}});
  watcher->Begin(demo, glyph);
  EXPECT_EQ(At(), glm::vec3(0.0f));
  EXPECT_TRUE(TrailOn());
  EXPECT_EQ(demo->_letter.get(), glyph);
  ASSERT_EQ(demo->sections.size(), 1u);

  runner.Step(15);  // half a second
  EXPECT_NEAR(At().x, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(At().y, 0.0f);
  runner.Step(30);  // a second later: 0.5 up the second segment
  EXPECT_FLOAT_EQ(At().x, 1.5f);
  // After 45 frames, or 1.5 s, the path covered is 3 units: 1.5 along the first segment and 1.5 up
  // the second. The tolerance is just over one frame of travel.
  EXPECT_NEAR(At().y, 1.5f, 0.07f);
  EXPECT_TRUE(TrailOn());

  // About 1.5 s of travel, a frame on the path's end, a frame for the page to see it, then 0.5 s.
  const float seconds = RunToEnd() - 0.5f;
  // The half-second pause has been taken off, leaving 3 units / 2 units a second = 1.5 s. Up to
  // three frames are allowed on top, since the end is only noticed at frame boundaries.
  EXPECT_GE(seconds, 1.5f - 1e-4f);
  EXPECT_LE(seconds, 1.5f + 3 * kDt + 1e-4f);
  EXPECT_FALSE(TrailOn());
  // It never lands quite on a segment's end.
  EXPECT_FLOAT_EQ(At().x, 1.5f);
  EXPECT_NEAR(At().y, 1.5f, 2 * kDt * 2.0f);
  EXPECT_FALSE(demo->_TraceCoroutine.IsRunning());
}

TEST_F(LetterTracerAutoTest, TwoRunsWithHalfASecondBetween) {
  Stroke(0, {{0, 0, 0}, {3, 0, 0}});
  watcher->cycles = 2;
  watcher->Begin(demo, glyph);
  const float seconds = RunToEnd();
  // Each cycle is 1.5 s of travel and a 0.5 s pause, 4 s in all, with the same three frames of
  // slack per cycle.
  EXPECT_GE(seconds, 2 * (1.5f + 0.5f) - 1e-4f);
  EXPECT_LE(seconds, 2 * (1.5f + 0.5f) + 6 * kDt + 1e-4f);
}

TEST_F(LetterTracerAutoTest, DotHoldsStillWithABurst) {
  Dot(0, {1.0f, 2.0f, 0.0f});
  watcher->scale = 2.0f;
  watcher->Begin(demo, glyph);
  const glm::vec3 dot = At();
  EXPECT_EQ(dot, glm::vec3(2.0f, 4.0f, 0.0f));
  EXPECT_TRUE(demo->PointParticles->isPlaying());
  EXPECT_FALSE(TrailOn());

  // 0.6 s and one more frame: still running at 18 frames, ended (and seen) by 21.
  runner.Step(18);
  EXPECT_TRUE(demo->_TraceCoroutine.IsRunning());
  EXPECT_EQ(At(), dot);
  runner.Step(2);
  // Frame 20 is two frames past the 0.6 s hold, so the trace has ended while the watcher is still
  // in its pause.
  EXPECT_FALSE(demo->_TraceCoroutine.IsRunning());
  const float seconds = RunToEnd() - 0.5f;
  EXPECT_GE(seconds, 0.6f + kDt - 1e-4f);
  EXPECT_LE(seconds, 0.6f + 3 * kDt + 1e-4f);
  EXPECT_EQ(At(), dot);
}

TEST_F(LetterTracerAutoTest, SectionsGoByIndexAndUnusableOnesAreSkipped) {
  engine::GameObject* bare = runner.runtime().CreateGameObject("Bare", glyph->transform());
  bare->AddComponent<LetterTracerSection>()->Index = 0;  // a stroke without a path
  Stroke(1, {});                                         // a path without points
  Stroke(3, {{5, 0, 0}, {6, 0, 0}});
  Dot(2, {-1.0f, -1.0f, 0.0f});
  Dot(2, {-2.0f, -2.0f, 0.0f});  // same index: child order holds
  Dot(1, {9.0f, 9.0f, 0.0f})->gameObject()->SetActive(false);

  watcher->Begin(demo, glyph);
  // Six sections were made and the inactive dot is left out of the list. The two strokes without a
  // usable path stay in it but take no time, so the traveller is already on the first dot.
  ASSERT_EQ(demo->sections.size(), 5u);
  EXPECT_EQ(At(), glm::vec3(-1.0f, -1.0f, 0.0f));
  // 19 frames are a dot's 0.6 s hold (18 frames) and the one on which the next section takes over.
  runner.Step(19);
  EXPECT_EQ(At(), glm::vec3(-2.0f, -2.0f, 0.0f));
  runner.Step(19);
  EXPECT_EQ(At(), glm::vec3(5.0f, 0.0f, 0.0f));
  EXPECT_TRUE(TrailOn());
  EXPECT_FALSE(demo->PointParticles->isEmitting());
  RunToEnd();
}

TEST_F(LetterTracerAutoTest, StopMidStrokeLeavesItThereWithTheTrailOff) {
  Stroke(0, {{0, 0, 0}, {3, 0, 0}});
  watcher->Begin(demo, glyph);
  runner.Step(20);
  const glm::vec3 stoppedAt = At();
  // 20 frames at two units a second are about 1.33 units, so the stop falls well inside the 3-unit
  // stroke.
  ASSERT_GT(stoppedAt.x, 1.0f);
  demo->Stop();
  EXPECT_FALSE(TrailOn());
  EXPECT_FALSE(demo->_TraceCoroutine.IsRunning());
  // Two seconds is more than the whole stroke needs, so a trace that was still alive would show up
  // as movement.
  runner.Step(60);
  EXPECT_EQ(At(), stoppedAt);
  EXPECT_FALSE(TrailOn());
  // The page's sequence awaiting the demonstration ends with it instead of going on.
  EXPECT_FALSE(watcher->run.IsRunning());
  EXPECT_FALSE(watcher->done);
}

TEST_F(LetterTracerAutoTest, AStrokeDestroyedUnderTheTravellerEndsTheRun) {
  LetterTracerSection* stroke = Stroke(0, {{0, 0, 0}, {3, 0, 0}});
  Dot(1, {4.0f, 4.0f, 0.0f});
  watcher->Begin(demo, glyph);
  runner.Step(10);
  const glm::vec3 stoppedAt = At();
  runner.runtime().Destroy(stroke->gameObject());
  runner.Step(2);
  EXPECT_FALSE(TrailOn());
  EXPECT_FALSE(demo->_TraceCoroutine.IsRunning());
  // The dot at (4, 4) is still there, but the run ends instead of going on to it.
  EXPECT_NEAR(At().x, stoppedAt.x, 0.07f);  // at most the frame before the object went
  // Unlike Stop, losing a section lets the awaiting sequence carry on, so the watcher still gets
  // to done.
  RunToEnd();
}

TEST_F(LetterTracerAutoTest, ANewTraceTakesOverFromARunningOne) {
  Stroke(0, {{0, 0, 0}, {3, 0, 0}});
  watcher->Begin(demo, glyph);
  runner.Step(10);
  // A copy of the handle is needed because the second trace puts its own into the same field.
  const engine::SequenceHandle first = demo->_TraceCoroutine;
  auto* second = runner.runtime().CreateGameObject("Second")->AddComponent<DemoWatcher>();
  second->Begin(demo, glyph);
  EXPECT_FALSE(first.IsRunning());
  EXPECT_EQ(At(), glm::vec3(0.0f));
  runner.Step(15);
  EXPECT_NEAR(At().x, 1.0f, 1e-4f);  // one traveller, at the usual speed
  EXPECT_FALSE(watcher->run.IsRunning());
  EXPECT_FALSE(watcher->done);
  for (int i = 0; i < 120 && !second->done; ++i) runner.Step();
  EXPECT_TRUE(second->done);
}

TEST_F(LetterTracerAutoTest, InactiveTravellerEndsTheTraceAtOnce) {
  Stroke(0, {{0, 0, 0}, {3, 0, 0}});
  demo->gameObject()->SetActive(false);
  watcher->Begin(demo, glyph);
  EXPECT_FALSE(watcher->done);  // the half-second pause still follows
  const float seconds = RunToEnd();
  // Only the watcher's own pause is left, as the trace itself takes no time.
  EXPECT_NEAR(seconds, 0.5f, kDt + 1e-4f);
}

class LetterTracerAnimatorTest : public ::testing::Test {
 protected:
  LetterTracerAnimatorTest() {
    runner.platform().SetQuiet(true);
    engine::GameObject* o = runner.runtime().CreateGameObject("Breathing");
    o->transform()->localScale = glm::vec3(3.0f);
    animator = o->AddComponent<LetterTracerAnimator>();
    runner.Step();
  }
  float Scale() const { return animator->transform()->localScale.x; }
  // The expected scale follows the runtime clock, not the time since Animate was called, and stays
  // between 0.95 and 1.05.
  float Breath() { return 1.0f + 0.05f * std::sin(2.0f * runner.runtime().clock().time); }

  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
  LetterTracerAnimator* animator = nullptr;
};

TEST_F(LetterTracerAnimatorTest, BreathesWithTheClockUntilStopped) {
  EXPECT_EQ(animator->transform()->localScale, glm::vec3(1.0f));
  // Lets the clock run ahead first, so that a breath counted from the call to Animate would not
  // match.
  runner.Step(10);
  animator->Animate();
  for (int frame = 0; frame < 40; ++frame) {
    runner.Step();
    ASSERT_NEAR(Scale(), Breath(), 1e-6f) << "frame " << frame;
    EXPECT_EQ(animator->transform()->localScale, glm::vec3(Scale()));
  }
  // Makes sure the scale is visibly away from 1 here; otherwise the reset checked after Stop would
  // prove nothing.
  ASSERT_GT(std::abs(Scale() - 1.0f), 1e-3f);
  animator->Stop();
  EXPECT_EQ(animator->transform()->localScale, glm::vec3(1.0f));
  runner.Step(5);
  EXPECT_EQ(animator->transform()->localScale, glm::vec3(1.0f));
  EXPECT_FALSE(animator->_AnimateCoroutine.IsRunning());
}

TEST_F(LetterTracerAnimatorTest, AnimateAgainRestartsIt) {
  animator->Animate();
  const engine::SequenceHandle first = animator->_AnimateCoroutine;
  runner.Step(3);
  animator->Animate();
  EXPECT_FALSE(first.IsRunning());
  EXPECT_TRUE(animator->_AnimateCoroutine.IsRunning());
  // A single running sequence shows that the restart replaced the first one instead of adding a
  // second that writes the same scale.
  EXPECT_EQ(runner.runtime().sequences().runningCount(), 1u);
  runner.Step();
  EXPECT_NEAR(Scale(), Breath(), 1e-6f);
}

std::string WriteScene(const std::string& name, const nlohmann::json& scene) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("penny_auto_test_" + std::to_string(::getpid())) / "scenes";
  // The process id in the path keeps test processes running side by side out of each other's
  // files.
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // scene is loaded.
  std::ofstream(dir / (name + ".json")) << scene.dump(2);
  // The content directory is returned, one level above the scenes folder in which the runner looks
  // up a scene by name.
  return dir.parent_path().string();
}

TEST(LetterTracerAutoScene, ReadsItsFieldsFromAScene) {
  const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Glyph", "components": [{"type": "LetterTracerLetter"}],
     "children": [{"name": "S0", "components": [{"type": "LetterTracerSection", "Index": 0}]},
                  {"name": "S1", "components": [{"type": "LetterTracerSection", "Index": 1, "isDot": true}]}]},
    {"name": "Auto", "components": [
      {"type": "LetterTracerAuto", "_letter": "Glyph", "effects": "Auto/Trail", "PointParticles": "Auto/Burst",
       "sections": ["Glyph/S1", "Glyph/S0"]},
      {"type": "LetterTracerAnimator"}],
     "children": [{"name": "Trail", "components": [{"type": "ParticleSystem"}]},
                  {"name": "Burst", "components": [{"type": "ParticleSystem"}]}]}]})");
  engine::HeadlessRunner runner{{1280, 720}, WriteScene("Auto_a", scene)};
  runner.platform().SetQuiet(true);
  RegisterRecordsComponents(runner.runtime().registry());
  RegisterTracingComponents(runner.runtime().registry());
  const engine::LoadResult loaded = runner.LoadScene("Auto_a");
  // Removed ahead of the assert, because a failing ASSERT_TRUE returns from the test and would
  // leave the directory behind.
  std::filesystem::remove_all(runner.runtime().contentDir());  // read in full by now
  ASSERT_TRUE(loaded) << loaded.error;
  auto* demo = runner.Get<LetterTracerAuto>("Auto");
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(demo->_letter.get(), runner.Get<LetterTracerLetter>("Glyph"));
  EXPECT_EQ(demo->effects.get(), runner.Get<engine::ParticleSystem>("Auto/Trail"));
  EXPECT_EQ(demo->PointParticles.get(), runner.Get<engine::ParticleSystem>("Auto/Burst"));
  ASSERT_EQ(demo->sections.size(), 2u);
  // The scene lists S1 before S0, against their Index values: loading keeps the written order and
  // does not sort.
  EXPECT_EQ(demo->sections[0].get(), runner.Get<LetterTracerSection>("Glyph/S1"));
  EXPECT_EQ(demo->sections[1].get(), runner.Get<LetterTracerSection>("Glyph/S0"));
  EXPECT_NE(runner.Get<LetterTracerAnimator>("Auto"), nullptr);
}

}  // namespace
}  // namespace penny
