/*
 * Follows a star through its life: idle after Start, pulsing after Prepare, then rising and
 * vanishing after Pop. Prepare and Pop each run the first step of their sequence inside the call,
 * so the tests count one step more than the frames they advance at 1/30 second each. Prepare
 * restarts a running pulse, Pop ends it, and a popped star ignores both calls from then on. The
 * remaining tests cover loading the star from a scene and reading the easing curve that Pop takes.
 */
#include "tracing/pages/letter_tracer_star.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/animation/animation_curve_codec.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_reader.h"
#include "tracing/register_components.h"

namespace penny {
namespace {

const glm::vec4 kWhite(1.0f);
const glm::vec4 kGreen(0.0f, 1.0f, 0.0f, 1.0f);
const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

float ZDegrees(const engine::Transform* t) { return t->localEulerAngles().z; }

// The star is idle when a test begins, because the constructor has already stepped one frame.
// Settings that Start should see must therefore be made in the constructor.
class LetterTracerStarTest : public ::testing::Test {
 protected:
  LetterTracerStarTest() {
    runner.platform().SetQuiet(true);
    RegisterTracingComponents(runner.runtime().registry());
    engine::Runtime& rt = runner.runtime();
    engine::GameObject* object = rt.CreateGameObject("Star");
    object->transform()->SetPosition({1.0f, 2.0f, 0.0f});
    renderer = object->AddComponent<engine::SpriteRenderer>();
    star = object->AddComponent<LetterTracerStar>();
    star->PreparedColor1 = kGreen;  // apart from IdleColor, so each tint tells its source
    // Neither spr nor the sequence handle is set here. The first test shows that after Start spr
    // refers to the renderer on the same object.
    star->effects = Emitter("Effects", object);
    star->trail = Emitter("Trail", object);
    runner.Step();  // Start
  }

  // Leaves the emitter silent, by the flag and by an explicit stop, so that a later isPlaying
  // shows that the star started it.
  engine::ParticleSystem* Emitter(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* o = runner.runtime().CreateGameObject(name, parent->transform());
    auto* emitter = o->AddComponent<engine::ParticleSystem>();
    emitter->playOnAwake = false;
    emitter->Stop(true, true);
    return emitter;
  }
  glm::vec3 Scale() const { return star->transform()->localScale; }

  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
  engine::SpriteRenderer* renderer = nullptr;
  LetterTracerStar* star = nullptr;
};

// The white tint also shows that Start uses the idle colour, since the first prepared colour is
// green.
TEST_F(LetterTracerStarTest, StartsIdleWithItsOwnRenderer) {
  EXPECT_EQ(star->spr.get(), renderer);
  EXPECT_EQ(Scale(), glm::vec3(0.5f));
  EXPECT_EQ(renderer->color, kWhite);
  EXPECT_FALSE(star->isPopped());
  EXPECT_FALSE(star->effects->isPlaying());
}

// Scale, tint and turn along one pulse, sampled away from the half-period boundaries (9 frames
// of 1/30 s each).
TEST_F(LetterTracerStarTest, PulseSwellsReddensAndRocksBack) {
  struct Sample {
    // A step count of n needs n - 1 frames after Prepare.
    int steps;  // sequence steps since Prepare, the first running inside Prepare
    float scale;
    glm::vec4 tint;
    float degrees;
  };
  const float third = 1.0f / 3.0f;
  // Each half of the pulse lasts nine steps, during which the scale moves by 0.5 and the turn by
  // 54 degrees, or 6 a step. Step 13 is four steps into the way back: 1 - 0.5 * 4 / 9 is about
  // 0.778, and 54 - 24 = 30 degrees.
  const Sample samples[] = {
      {1, 0.5f + 0.5f / 9.0f, kGreen + (kRed - kGreen) / 9.0f, 6.0f},
      {3, 0.5f + 0.5f * third, kGreen + (kRed - kGreen) * third, 18.0f},
      {6, 0.5f + 0.5f * 2.0f * third, kGreen + (kRed - kGreen) * 2.0f * third, 36.0f},
      {13, 1.0f - 0.5f * 4.0f / 9.0f, kRed + (kGreen - kRed) * 4.0f / 9.0f, 54.0f - 24.0f},
      {16, 1.0f - 0.5f * 7.0f / 9.0f, kRed + (kGreen - kRed) * 7.0f / 9.0f, 54.0f - 42.0f},
  };
  star->Prepare();
  EXPECT_TRUE(star->effects->isPlaying());
  EXPECT_TRUE(star->_PreparedAnimationCoroutine.IsRunning());
  // Prepare has already taken step 1, so the first sample advances by zero frames and checks the
  // state that the call itself left.
  int done = 1;
  for (const Sample& s : samples) {
    SCOPED_TRACE(testing::Message() << "step " << s.steps);
    runner.Step(s.steps - done);
    done = s.steps;
    EXPECT_NEAR(Scale().x, s.scale, 1e-4f);
    // The scale is applied evenly, depth included.
    EXPECT_EQ(Scale().x, Scale().z);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(renderer->color[c], s.tint[c], 1e-4f);
    // A frame either side of a boundary moves the turn by 6 degrees at most.
    EXPECT_NEAR(ZDegrees(star->transform()), s.degrees, 6.5f);
  }
  // The pulse repeats: three periods (18 frames each) on, the star is back at its first step.
  runner.Step(1 + 3 * 18 - done);
  EXPECT_TRUE(star->_PreparedAnimationCoroutine.IsRunning());
  // One frame changes the scale by 0.5 / 9, about 0.056, so this tolerance allows the repeat to
  // slip by a single frame.
  EXPECT_NEAR(Scale().x, samples[0].scale, 0.06f);
  EXPECT_NEAR(ZDegrees(star->transform()), samples[0].degrees, 6.5f);
}

// A second Prepare must cancel the first sequence and return scale and tint to idle before taking
// its own first step.
TEST_F(LetterTracerStarTest, PrepareAgainRestartsThePulseFromIdle) {
  star->Prepare();
  const glm::vec3 firstStep = Scale();
  const glm::vec4 firstTint = renderer->color;
  // Copied before the second call replaces the star's handle, so the old sequence can still be
  // asked whether it runs.
  const engine::SequenceHandle first = star->_PreparedAnimationCoroutine;
  runner.Step(7);
  // Step 8 has a scale of about 0.944 against 0.556 at step 1, which proves that the pulse had
  // moved on and that the equality below comes from a real reset.
  ASSERT_GT(Scale().x, firstStep.x + 0.2f);

  star->Prepare();
  EXPECT_FALSE(first.IsRunning());
  EXPECT_TRUE(star->_PreparedAnimationCoroutine.IsRunning());
  EXPECT_FALSE(star->_PreparedAnimationCoroutine == first);
  EXPECT_EQ(Scale(), firstStep);
  EXPECT_EQ(renderer->color, firstTint);
  // Only one pulse drives the star: two would swell it twice as fast.
  runner.Step(2);
  // Step 3 of the new pulse: one inside Prepare and two frames, giving about 0.667.
  EXPECT_NEAR(Scale().x, 0.5f + 0.5f * 3.0f / 9.0f, 1e-4f);
}

// Pop freezes the turn where the pulse left it, about 30 degrees after five steps, and sets
// PreparedColor1, not the white idle colour.
TEST_F(LetterTracerStarTest, PopDuringPulseStopsItAndTakesTheFirstColour) {
  star->Prepare();
  runner.Step(4);
  const float turned = ZDegrees(star->transform());
  ASSERT_GT(turned, 20.0f);

  star->Pop(engine::AnimationCurve{});
  EXPECT_TRUE(star->isPopped());
  EXPECT_FALSE(star->_PreparedAnimationCoroutine.IsRunning());
  EXPECT_TRUE(star->trail->isPlaying());
  EXPECT_EQ(renderer->color, kGreen);
  // Ten more frames would carry a surviving pulse on in both tint and turn, so they expose one
  // that was not stopped.
  runner.Step(10);
  EXPECT_EQ(renderer->color, kGreen);
  EXPECT_NEAR(ZDegrees(star->transform()), turned, 1e-3f);
}

// The rise covers 1.5 units a second, or 0.05 a frame. An empty curve is passed, and the star
// still grows to scale 1 after one second.
TEST_F(LetterTracerStarTest, PoppedStarRisesGrowsAndVanishesAfterTwoSeconds) {
  const glm::vec3 start = star->transform()->position();
  star->Pop(engine::AnimationCurve{});
  runner.Step(29);  // 30 steps: one second
  EXPECT_NEAR(Scale().x, 1.0f, 1e-3f);
  EXPECT_NEAR(star->transform()->position().y - start.y, 1.5f, 1e-3f);

  // Brings the count to 62 steps, just past the 60 that make up two seconds, so the star is gone
  // by now.
  runner.Step(32);
  EXPECT_EQ(Scale(), glm::vec3(0.0f));
  const glm::vec3 end = star->transform()->position();
  // The tolerance is a little more than one frame of rise, leaving room for a sequence that ends a
  // frame early or late.
  EXPECT_NEAR(end.y - start.y, 3.0f, 0.06f);
  // The wobble is 0.008 a frame at most and swings both ways.
  EXPECT_LT(std::abs(end.x - start.x), 0.1f);

  // Another second shows that the end state is final: no sequence moves or scales the star any
  // more.
  runner.Step(30);
  EXPECT_EQ(star->transform()->position(), end);
  EXPECT_EQ(Scale(), glm::vec3(0.0f));
}

// The page pops a star only once and prepares only the next one; a stray call must not bring a
// collected star back or send it up twice as far.
TEST_F(LetterTracerStarTest, CollectedStarIgnoresPrepareAndPop) {
  const float startY = star->transform()->position().y;
  star->Pop(engine::AnimationCurve{});
  runner.Step(10);
  star->Pop(engine::AnimationCurve{});
  runner.Step(70);
  star->Prepare();
  runner.Step(5);
  EXPECT_FALSE(star->_PreparedAnimationCoroutine.IsRunning());
  EXPECT_EQ(Scale(), glm::vec3(0.0f));
  // A second rise running beside or after the first would add to the height and miss the 3 units
  // expected.
  EXPECT_NEAR(star->transform()->position().y - startY, 3.0f, 0.06f);
}

std::string WriteStarScene(const std::string& name, const nlohmann::json& scene) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("penny_star_test_" + std::to_string(::getpid())) / "scenes";
  // The directory must exist first, because opening an output file does not create its parents.
  std::filesystem::create_directories(dir);
  std::ofstream(dir / (name + ".json")) << scene.dump(2);
  return dir.parent_path().string();
}

TEST(LetterTracerStarScene, ReadsItsFieldsFromAScene) {
  // Colours appear both as hex strings and as number arrays, and children are named by a path from
  // the root, as in "Star/Fx".
  const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Star", "components": [
      {"type": "SpriteRenderer"},
      {"type": "LetterTracerStar", "IdleScale": 0.25, "PreparedScale": 0.75, "IdleColor": "#00FF00",
       "PreparedColor1": [0, 0, 1, 1], "PreparedColor2": "#FFFF00", "effects": "Star/Fx", "trail": "Star/Trail",
       "spr": "Star", "Index": 20, "SectionIndex": 2}],
     "children": [{"name": "Fx", "components": [{"type": "ParticleSystem"}]},
                  {"name": "Trail", "components": [{"type": "ParticleSystem"}]}]}]})");
  engine::HeadlessRunner runner{{1280, 720}, WriteStarScene("Star_a", scene)};
  runner.platform().SetQuiet(true);
  RegisterTracingComponents(runner.runtime().registry());
  const engine::LoadResult loaded = runner.LoadScene("Star_a");
  // Removed before the load result is asserted, so a failure does not leave files behind.
  std::filesystem::remove_all(runner.runtime().contentDir());  // read in full by now
  ASSERT_TRUE(loaded) << loaded.error;
  auto* star = runner.Get<LetterTracerStar>("Star");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->IdleScale, 0.25f);
  EXPECT_EQ(star->PreparedScale, 0.75f);
  // A six-digit hex colour carries no alpha and is read as fully opaque.
  EXPECT_EQ(star->IdleColor, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(star->PreparedColor1, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(star->PreparedColor2, glm::vec4(1, 1, 0, 1));
  EXPECT_EQ(star->effects.get(), runner.Get<engine::ParticleSystem>("Star/Fx"));
  EXPECT_EQ(star->trail.get(), runner.Get<engine::ParticleSystem>("Star/Trail"));
  EXPECT_EQ(star->spr.get(), runner.Get<engine::SpriteRenderer>("Star"));
  EXPECT_EQ(star->Index, 20);
  EXPECT_EQ(star->SectionIndex, 2);
}

// The easing curve a page hands to Pop, read as a clip's single-number keys are.
class AnimationCurveCodecTest : public ::testing::Test {
 protected:
  AnimationCurveCodecTest() { runner.platform().SetQuiet(true); }
  // The reader's first problem goes to `error`.
  bool Read(const std::string& text, engine::AnimationCurve& out) {
    engine::FieldReader reader{runner.runtime().registry()};
    // The last argument is the field name that the rejection test looks for in messages.
    reader.BeginField("Page_a.json: object \"Page\"", this, "StarCurveScaleAnimation");
    const bool ok =
        engine::FieldCodec<engine::AnimationCurve>::Read(nlohmann::json::parse(text), out, reader);
    // Copied out because the reader is local. The assignment replaces the message of an earlier
    // call, so a stale one cannot satisfy a later check.
    error = reader.error();
    return ok;
  }

  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
  std::string error;
};

TEST_F(AnimationCurveCodecTest, ReadsKeysWithTheirEases) {
  engine::AnimationCurve curve;
  ASSERT_TRUE(Read(R"({"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2, "ease": "step"},
                                {"time": 2, "value": 4}]})",
                   curve))
      << error;
  ASSERT_EQ(curve.keys.size(), 3u);
  EXPECT_EQ(curve.keys[1].ease, engine::Ease::Step);
  EXPECT_EQ(curve.keys[0].ease, engine::Ease::Linear);
  // A key's ease governs the stretch that starts at it. Between 0 and 1 the default linear ease
  // gives 1 at the midpoint, the step key then holds 2 until time 2, and times past the last key
  // keep its value of 4. The single number is read from x.
  EXPECT_FLOAT_EQ(curve.Sample(0.5f).x, 1.0f);
  EXPECT_FLOAT_EQ(curve.Sample(1.5f).x, 2.0f);
  EXPECT_FLOAT_EQ(curve.Sample(9.0f).x, 4.0f);

  // Reuses the filled curve, so null must succeed and also remove the three keys already there.
  ASSERT_TRUE(Read("null", curve));
  EXPECT_TRUE(curve.keys.empty());
}

// Each input breaks one rule, and the message must give both the problem and the field it was
// found in.
TEST_F(AnimationCurveCodecTest, RejectsWhatAClipWouldReject) {
  struct Case {
    const char* json;
    const char* problem;
  };
  // The object must hold "keys" and nothing else, so a bare array and an extra "loop" give the
  // same message. Unknown keys are refused inside a key as well, which catches misspelt names.
  const Case cases[] = {
      {R"([{"time": 0, "value": 1}])", "expected {\"keys\""},
      {R"({"keys": [{"time": 0, "value": 1}], "loop": true})", "expected {\"keys\""},
      {R"({"keys": []})", "no keys"},
      {R"({"keys": [{"time": 1, "value": 1}, {"time": 0.5, "value": 2}]})", "key times must increase"},
      {R"({"keys": [{"time": 0, "value": 1, "ease": "bouncy"}]})", "bouncy"},
      {R"({"keys": [{"time": 0, "value": [1, 1, 1]}]})", "expected a number"},
      {R"({"keys": [{"time": 0, "value": 1, "speed": 2}]})", "unknown key \"speed\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    engine::AnimationCurve curve;
    EXPECT_FALSE(Read(c.json, curve));
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_NE(error.find("StarCurveScaleAnimation"), std::string::npos) << error;
    // The wrapper the keys are read through stays out of the message.
    EXPECT_EQ(error.find("clip \"curve\""), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace penny
