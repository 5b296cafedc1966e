/*
 * Checks the course of a fireworks celebration in a loaded scene: a launch sound at once, looping
 * bangs after kBangsAfter, particles meanwhile, and an end by timer or by Stop. The tests advance
 * frame time with Wait and Step, then compare the recorder's plays, which tell what was started
 * and what still sounds, with the state of the particle system. Play takes the seconds until the
 * end, and 0 means no timer.
 */
#include "shell/sound/fire_works.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "tests/shell/sound/sound_fixture.h"

namespace penny {
namespace {

using sound_testing::SoundTest;

constexpr const char* kLaunch = "clips/launch.wav";
constexpr const char* kBangs = "clips/bangs.wav";
// One frame, taken off a wait to look just before something is due; the Step that follows brings
// the moment itself.
constexpr float kFrame = engine::HeadlessRunner::kStep;

class FireWorksTest : public SoundTest {
 protected:
  void SetUp() override {
    GameSettings::EffectsVolume = 0.5f;
    Load("Fireworks_a");
    runner.Step();
    fireWorks = Get<FireWorks>("FireWorks");
    particles = Get<engine::ParticleSystem>("FireWorks");
  }
  bool BangsSounding() {
    // Only the latest bangs count, so a loop cut off by a restart does not pass for the current
    // one.
    const auto bangs = PlaysOf(kBangs);
    return !bangs.empty() && Sounding(bangs.back());
  }

  FireWorks* fireWorks = nullptr;
  engine::ParticleSystem* particles = nullptr;
};

TEST_F(FireWorksTest, PlayTenLaunchesLoopsTheBangsAndClearsTheSkyAtTen) {
  const float t0 = Now();
  fireWorks->Play(10);
  ASSERT_EQ(PlaysOf(kLaunch).size(), 1u) << "the launch starts in the caller's frame";
  // PlaysOf returns a new vector, so the entry is copied out of it before it is destroyed.
  const auto launch = PlaysOf(kLaunch)[0];
  EXPECT_FLOAT_EQ(launch.time, t0);
  EXPECT_FALSE(launch.request.loop);
  EXPECT_FLOAT_EQ(launch.request.volume, 0.8f * 0.5f) << "SoundVolume x EffectsVolume";
  EXPECT_TRUE(particles->isEmitting());
  EXPECT_FALSE(fireWorks->Stopped);

  // At 30 frames a second 0.8 s is 24 frames: this waits 23, and the Step below is the 24th.
  Wait(FireWorks::kBangsAfter - kFrame);
  EXPECT_TRUE(PlaysOf(kBangs).empty()) << "no bangs before 0.8 s";
  runner.Step();
  ASSERT_EQ(PlaysOf(kBangs).size(), 1u);
  const auto bangs = PlaysOf(kBangs)[0];
  EXPECT_NEAR(bangs.time - t0, FireWorks::kBangsAfter, 1e-3f);
  EXPECT_TRUE(bangs.request.loop);
  EXPECT_FLOAT_EQ(bangs.request.volume, 0.4f);

  // Another 275 frames make 299, and the Step below completes the 300 frames of the ten seconds.
  Wait(10.0f - FireWorks::kBangsAfter - kFrame);
  EXPECT_TRUE(BangsSounding()) << "the bangs loop past their clip's one second";
  EXPECT_GT(particles->particleCount(), 0);
  runner.Step();
  EXPECT_NEAR(Now() - t0, 10.0f, 1e-3f);
  EXPECT_EQ(SoundingCount(), 0);
  EXPECT_EQ(particles->particleCount(), 0) << "the timed stop clears the particles in flight";
  EXPECT_FALSE(particles->isEmitting());
  EXPECT_TRUE(fireWorks->Stopped);
  // Still a single play after ten seconds: the sound loops in the player and is not started again.
  EXPECT_EQ(PlaysOf(kBangs).size(), 1u);
}

// Scripts of calls at given seconds, and when the celebration must end by itself.
struct RestartCase {
  std::string name;
  struct Call {
    float at;
    std::optional<float> play;  // Play(time), or Stop(true) when empty
  };
  std::vector<Call> calls;
  std::optional<float> endsAt;  // none: still going at 25 s
  int launches;
};

// GoogleTest finds this function by its name and prints the case's name in place of its raw bytes.
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

// FireWorksTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FireWorksRestart : public FireWorksTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(FireWorksRestart, EndsOnlyByTheLatestPlaysTimer) {
  const RestartCase& c = GetParam();
  const float t0 = Now();
  auto playing = [this] { return BangsSounding() && particles->isEmitting(); };
  for (const auto& call : c.calls) {
    // Call times count from t0, so only the rest is waited for; a call at 0 s runs no frame.
    Wait(t0 + call.at - Now());
    if (call.play)
      fireWorks->Play(*call.play);
    else
      fireWorks->Stop(true);
  }
  EXPECT_EQ(static_cast<int>(PlaysOf(kLaunch).size()), c.launches);
  if (!c.endsAt) {
    // 25 s lies well past the 10 s at which the timer of a first Play(10) would have ended the
    // show.
    Wait(t0 + 25.0f - Now());
    EXPECT_TRUE(playing());
    return;
  }
  Wait(t0 + *c.endsAt - kFrame - Now());
  EXPECT_TRUE(playing()) << "one frame before " << *c.endsAt << " s";
  runner.Step();
  EXPECT_FALSE(playing()) << "at " << *c.endsAt << " s";
  EXPECT_EQ(SoundingCount(), 0);
}

// In the second script the first timer would fire at 10 s, but the show begun at 5 s must last
// until 15 s. In the third, Play(0) drops the pending timer and sets none, so the show outlasts 10
// s.
INSTANTIATE_TEST_SUITE_P(
    FireWorksScripts, FireWorksRestart,
    ::testing::Values(RestartCase{"PlayAgainRestartsTheTenSeconds", {{0, 10.0f}, {5, 10.0f}}, 15.0f, 2},
                      RestartCase{"StopThenPlayIsNotCutShortByTheOldTimer",
                                  {{0, 10.0f}, {2, std::nullopt}, {5, 10.0f}},
                                  15.0f,
                                  2},
                      RestartCase{"PlayZeroCancelsTheEarlierTimer", {{0, 10.0f}, {5, 0.0f}}, std::nullopt, 2},
                      RestartCase{"PlayZeroGoesOnUntilStopped", {{0, 0.0f}}, std::nullopt, 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(FireWorksTest, StopWithClearEmptiesTheSkyAndWithoutLetsTheParticlesFinish) {
  // Clearing comes first, so the second round starts with an empty sky and counts only its own
  // particles.
  for (const bool clear : {true, false}) {
    SCOPED_TRACE(clear ? "clear" : "no clear");
    fireWorks->Play(0);
    Wait(1.0f);
    ASSERT_GT(particles->particleCount(), 0);
    fireWorks->Stop(clear);
    EXPECT_TRUE(fireWorks->Stopped);
    EXPECT_EQ(SoundingCount(), 0);
    EXPECT_FALSE(particles->isEmitting());
    if (clear) {
      EXPECT_EQ(particles->particleCount(), 0);
    } else {
      EXPECT_GT(particles->particleCount(), 0);
      Wait(3.0f + 0.1f);  // their lifetime, and the last ones were born this frame
      EXPECT_EQ(particles->particleCount(), 0);
    }
  }
}

TEST_F(FireWorksTest, StopBeforeTheBangsKeepsThemFromEverStarting) {
  fireWorks->Play(10);
  Wait(0.5f);
  fireWorks->Stop(true);
  // Goes well past the 0.8 s at which the bangs were due.
  Wait(2.0f);
  EXPECT_TRUE(PlaysOf(kBangs).empty());
  EXPECT_EQ(SoundingCount(), 0);
}

TEST_F(FireWorksTest, WithoutAnEmitterStopStillSilencesTheBangs) {
  FireWorks* bare = Get<FireWorks>("NoParticles");
  bare->Play(0);
  Wait(1.5f);
  ASSERT_TRUE(BangsSounding());
  bare->Stop(true);
  EXPECT_EQ(SoundingCount(), 0) << "looping bangs must not outlive the celebration";
  EXPECT_TRUE(bare->Stopped);
  // Time for a leftover loop or timer to start the bangs again; the count must stay at one.
  Wait(1.0f);
  EXPECT_EQ(PlaysOf(kBangs).size(), 1u);
}

TEST_F(FireWorksTest, TheEffectsVolumeReachesTheNextFireworksNotTheSoundPlaying) {
  fireWorks->Play(0);
  // The static is set directly, so the next Play must read it afresh: 0.8 * 0.5 is 0.4 for the
  // first launch and 0.8 * 1.0 is 0.8 for the second.
  GameSettings::EffectsVolume = 1.0f;
  EXPECT_FLOAT_EQ(PlaysOf(kLaunch)[0].request.volume, 0.4f);
  fireWorks->Play(0);
  ASSERT_EQ(PlaysOf(kLaunch).size(), 2u);
  EXPECT_FLOAT_EQ(PlaysOf(kLaunch)[1].request.volume, 0.8f);
}

}  // namespace
}  // namespace penny
