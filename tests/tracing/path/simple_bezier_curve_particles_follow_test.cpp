/*
 * Checks a component that strings an emitter's particles along a SimpleBezierCurve on its own
 * object or above it. Most tests build a path with a child stream through NewStream, set Speed,
 * Rate or FillAmount, step a headless runner and read the emitter and its particles back. Two
 * rules give the numbers: lifetime is path length over Speed, and emission is path length times
 * Rate. A particle's place is then its age as a fraction of its lifetime.
 */
#include "tracing/path/simple_bezier_curve_particles_follow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_runner.h"
#include "engine/particles/particle_system.h"
#include "tests/engine/platform/temp_folder.h"
#include "tracing/register_components.h"

namespace penny {
namespace {

// Differs from the 1.0 that Aged gives its particles, so a size check tells which of the two
// values was used.
constexpr float kStartSize = 0.4f;

// A straight path of length 10 along x, so the point at a fraction r of it is (10 r, 0, 0).
std::vector<glm::vec3> Straight() {
  std::vector<glm::vec3> points;
  // Eleven points make ten unit segments, which a float sums exactly, so the lifetime 10 / 5 can
  // later be compared with ==.
  for (int k = 0; k <= 10; ++k) points.emplace_back(static_cast<float>(k), 0.0f, 0.0f);
  return points;
}

class SimpleBezierCurveParticlesFollowTest : public ::testing::Test {
 protected:
  SimpleBezierCurveParticlesFollowTest() {
    runner.platform().SetQuiet(true);
    RegisterTracingComponents(runner.runtime().registry());
  }

  // A curve with the emitter and its follower on a child; the emitter waits to be played.
  SimpleBezierCurveParticlesFollow* NewStream(const std::vector<glm::vec3>& positions, bool closed = false) {
    engine::GameObject* path = runner.runtime().CreateGameObject("Path");
    // No expected position contains this offset: particles are checked in the path's own space,
    // and writing world positions would shift x by -3 and y by 2.
    path->transform()->localPosition = {-3.0f, 2.0f, 0.0f};
    curve = path->AddComponent<SimpleBezierCurve>();
    for (const glm::vec3& p : positions) curve->CurvePoints.push_back(SimpleBezierCurvePoint::Create(p, 0));
    curve->isClosed = closed;
    engine::GameObject* stream = runner.runtime().CreateGameObject("Stream", path->transform());
    emitter = stream->AddComponent<engine::ParticleSystem>();
    emitter->Stop(false, true);  // it played on being added
    emitter->maxParticles = 64;
    emitter->startSize = kStartSize;
    return stream->AddComponent<SimpleBezierCurveParticlesFollow>();
  }
  // GetParticles fills the vector it is given, so the vector is sized from particleCount first.
  std::vector<engine::Particle> Live() const {
    std::vector<engine::Particle> out(static_cast<std::size_t>(emitter->particleCount()));
    emitter->GetParticles(out);
    return out;
  }
  // Aged(1.1f) has lived 0.9 of its 2 seconds, an age of 0.45. With a startLifetime of 0 there is
  // no such fraction.
  static engine::Particle Aged(float remaining, float startLifetime = 2.0f) {
    engine::Particle p;
    p.startLifetime = startLifetime;
    p.remainingLifetime = remaining;
    p.startSize = 1.0f;
    return p;
  }

  engine::HeadlessRunner runner{{1280, 720}, PENNY_TEST_FIXTURES};
  // Both pointers are set by NewStream and belong to the current scene; after DestroyLoadedScenes
  // they must not be used until NewStream sets them again.
  SimpleBezierCurve* curve = nullptr;
  engine::ParticleSystem* emitter = nullptr;
};

// In the first case a path of 10 at speed 5 takes 10 / 5 = 2 seconds, and rate 1 emits 10 · 1 =
// 10. Without its closing side the square would measure 6 and give 1.5 and 18 instead of 2 and 24.
TEST_F(SimpleBezierCurveParticlesFollowTest, EmitterTakesLifetimeSpeedAndRateFromThePath) {
  struct Case {
    std::vector<glm::vec3> points;
    bool closed;
    float speed, rate;
    float lifetime, emission;
  };
  const Case cases[] = {
      {Straight(), false, 5.0f, 1.0f, 2.0f, 10.0f},
      {Straight(), false, 2.0f, 0.5f, 5.0f, 5.0f},
      // The closing side counts: 8 units round.
      {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true, 4.0f, 3.0f, 2.0f, 24.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", rate " << c.rate);
    SimpleBezierCurveParticlesFollow* follow = NewStream(c.points, c.closed);
    follow->Speed = c.speed;
    follow->Rate = c.rate;
    // The follower must switch these ranges off, or values from 7 to 9 could stand in for the
    // lifetime and speed of the path.
    emitter->startLifetimeRange.Set({7.0f, 9.0f});
    emitter->startSpeedRange.Set({7.0f, 9.0f});
    runner.Step();
    EXPECT_FLOAT_EQ(emitter->startLifetime, c.lifetime);
    EXPECT_FALSE(emitter->startLifetimeRange.set);
    EXPECT_FLOAT_EQ(emitter->startSpeed, c.speed);
    EXPECT_FALSE(emitter->startSpeedRange.set);
    EXPECT_FLOAT_EQ(emitter->rateOverTime, c.emission);
    EXPECT_EQ(follow->curveCount, static_cast<int>(c.points.size()));
    // The follower's buffer must have room for the emitter's maxParticles, 64 here.
    EXPECT_GE(follow->m_particles.size(), 64u);
    runner.runtime().DestroyLoadedScenes();
  }
}

TEST_F(SimpleBezierCurveParticlesFollowTest, ParticlesSitAtTheirAgeAlongThePathAndHidePastTheFill) {
  struct Case {
    float fill;
    int hidden;
  };
  // Ages after the frame: 0.067, 0.467, 0.567, 0.967 of the lifetime.
  const Case cases[] = {{1.0f, 0}, {0.5f, 2}, {0.5f + 0.1f, 1}, {0.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fill " << c.fill);
    SimpleBezierCurveParticlesFollow* follow = NewStream(Straight());
    follow->FillAmount = c.fill;
    const float frame = engine::HeadlessRunner::kStep;
    std::vector<engine::Particle> injected = {Aged(1.9f + frame), Aged(1.1f + frame), Aged(0.9f + frame),
                                              Aged(0.1f + frame), Aged(1.0f, 0.0f)};
    injected.back().position = {7, 7, 0};  // no lifetime to measure an age by: left alone
    // The emitter is stopped, so no births mix with these five and live particles can be matched
    // to injected ones.
    emitter->SetParticles(injected, static_cast<int>(injected.size()));
    runner.Step();

    const std::vector<engine::Particle> live = Live();
    ASSERT_EQ(live.size(), injected.size());
    int hidden = 0;
    // Stops before the last particle, whose zero lifetime would make the age below a division by
    // zero.
    for (std::size_t i = 0; i + 1 < live.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "particle " << i);
      const engine::Particle& p = live[i];
      const float age = (p.startLifetime - p.remainingLifetime) / p.startLifetime;
      EXPECT_NEAR(p.position.x, 10.0f * age, 1e-4f);
      EXPECT_NEAR(p.position.y, 0.0f, 1e-6f);
      // A shown particle takes the emitter's startSize of 0.4, not its own 1.0.
      EXPECT_EQ(p.size, age > c.fill ? 0.0f : kStartSize);
      hidden += p.size == 0.0f;
      // Moving along x is a right angle from up, and the turn goes a sixth of the way a frame.
      EXPECT_NEAR(p.rotation, 15.0f, 1e-3f);
    }
    EXPECT_EQ(hidden, c.hidden);
    EXPECT_EQ(live.back().position, glm::vec3(7, 7, 0));
    EXPECT_EQ(live.back().rotation, 0.0f);
    runner.runtime().DestroyLoadedScenes();
  }
}

// The lifetime becomes 2, so a particle reaches the middle of the path, x = 5, at one second and
// has size 0 from there on.
TEST_F(SimpleBezierCurveParticlesFollowTest, PlayingStreamTravelsAtSpeedAndShowsOnlyTheFirstHalf) {
  SimpleBezierCurveParticlesFollow* follow = NewStream(Straight());
  follow->FillAmount = 0.5f;
  follow->Speed = 5.0f;
  follow->Rate = 2.0f;
  emitter->Play();
  emitter->startLifetime = 9.0f;  // replaced by 10 / 5 before any particle is born after the first frame
  runner.Step(45);

  const std::vector<engine::Particle> live = Live();
  ASSERT_GT(live.size(), 20u);
  int shown = 0, hidden = 0;
  for (const engine::Particle& p : live) {
    const float travelled = p.startLifetime - p.remainingLifetime;
    if (p.startLifetime != 2.0f) continue;  // born in the first frame, before the setting
    // Placing by age, 10 · travelled / 2, comes to the same as Speed · travelled.
    EXPECT_NEAR(p.position.x, 5.0f * travelled, 1e-3f);
    EXPECT_NEAR(p.position.y, 0.0f, 1e-6f);
    if (travelled / 2.0f > 0.5f) {
      EXPECT_EQ(p.size, 0.0f) << "at " << p.position.x;
      ++hidden;
    } else {
      EXPECT_EQ(p.size, kStartSize) << "at " << p.position.x;
      ++shown;
    }
  }
  // Without these counts the loop could pass having seen only one kind of particle, or none.
  EXPECT_GT(shown, 5);
  EXPECT_GT(hidden, 5);
}

// Three steps must still give one line per component, so a problem is reported once and not every
// frame.
TEST_F(SimpleBezierCurveParticlesFollowTest, MissingEmitterOrCurveIsOneLogLine) {
  engine::GameObject* bare = runner.runtime().CreateGameObject("Bare");
  bare->AddComponent<SimpleBezierCurveParticlesFollow>();
  engine::GameObject* loose = runner.runtime().CreateGameObject("Loose");
  loose->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
  loose->AddComponent<SimpleBezierCurveParticlesFollow>();
  SimpleBezierCurveParticlesFollow* still = NewStream(Straight());
  // The lifetime is length over Speed, so zero has no usable result.
  still->Speed = 0.0f;
  // Drops whatever setup logged, since the whole log is compared below, order included.
  runner.platform().ClearLog();
  runner.Step(3);
  const std::vector<std::string> expected = {
      "SimpleBezierCurveParticlesFollow on \"Bare\": no ParticleSystem on the object",
      "SimpleBezierCurveParticlesFollow on \"Loose\": no SimpleBezierCurve on the object or above it",
      "SimpleBezierCurveParticlesFollow on \"Path/Stream\": Speed must be above 0",
  };
  EXPECT_EQ(runner.platform().logLines(), expected);
  EXPECT_EQ(emitter->startLifetime, 1.0f);  // left as authored
}

TEST_F(SimpleBezierCurveParticlesFollowTest, SceneFileSetsFields) {
  engine::testing::TempFolder content;
  std::filesystem::create_directories(content / "scenes");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // LoadScene reads it.
  std::ofstream(content / "scenes/Stream_a.json") << R"({"objects": [{
    "name": "Path", "components": [{"type": "SimpleBezierCurve", "CurvePoints": [
        {"position": [0, 0, 0]}, {"position": [4, 0, 0]}]}],
    "children": [{"name": "Stream", "components": [
        {"type": "ParticleSystem", "playOnAwake": false},
        {"type": "SimpleBezierCurveParticlesFollow", "FillAmount": 0.25, "Speed": 8, "Rate": 3}]}]}]})";
  // The fixture's runner reads the shared fixtures, so this test needs its own. Declared after
  // content, it is destroyed before the folder object.
  engine::HeadlessRunner scene{{1280, 720}, content.path()};
  scene.platform().SetQuiet(true);
  RegisterTracingComponents(scene.runtime().registry());
  ASSERT_TRUE(scene.LoadScene("Stream_a"));
  auto* follow = scene.Get<SimpleBezierCurveParticlesFollow>("Path/Stream");
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->FillAmount, 0.25f);
  scene.Step();
  auto* stream = scene.Get<engine::ParticleSystem>("Path/Stream");
  // The follower sits on the child, so this shows the search reaching the parent.
  EXPECT_EQ(follow->curve.get(), scene.Get<SimpleBezierCurve>("Path"));
  EXPECT_EQ(follow->_particleSystem.get(), stream);
  // The path is 4 long: 4 / 8 = 0.5 seconds of lifetime, and 4 · 3 = 12 for the emission.
  EXPECT_FLOAT_EQ(stream->startLifetime, 0.5f);
  EXPECT_FLOAT_EQ(stream->startSpeed, 8.0f);
  EXPECT_FLOAT_EQ(stream->rateOverTime, 12.0f);
}

}  // namespace
}  // namespace penny
