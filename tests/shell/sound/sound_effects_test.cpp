/*
 * Checks one-shot effects that share a single AudioSource. PlayOnce waits out its delay, then
 * plays the clip at the given volume times EffectsVolume; a later sound cuts off an earlier one,
 * and Stop ends both waiting and playing sounds. Times are counted in frames of 1/30 s.
 */
#include "shell/sound/sound_effects.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "tests/shell/sound/sound_fixture.h"

namespace penny {
namespace {

using sound_testing::SoundTest;

constexpr const char* kCheer = "clips/cheer.wav";
constexpr const char* kChime = "clips/chime.wav";

class SoundEffectsTest : public SoundTest {
 protected:
  void SetUp() override {
    GameSettings::EffectsVolume = 0.5f;
    Load("Effects_a");
    runner.Step();
    effects = Get<SoundEffects>("Sounds");
  }
  SoundEffects* effects = nullptr;
};

TEST_F(SoundEffectsTest, PlayOnceWaitsItsDelayThenPlaysScaledByTheEffectsVolume) {
  const float t0 = Now();
  effects->PlayOnce(effects->CompleteCheering, 1.0f, 0.1f);
  // Two frames are 0.067 s; the third reaches the 0.1 s delay.
  runner.Step(2);
  EXPECT_TRUE(PlaysOf(kCheer).empty()) << "not before 0.1 s";
  runner.Step();
  ASSERT_EQ(PlaysOf(kCheer).size(), 1u);
  const auto cheer = PlaysOf(kCheer)[0];
  EXPECT_NEAR(cheer.time - t0, 0.1f, 1e-3f);
  EXPECT_FLOAT_EQ(cheer.request.volume, 0.5f);
  EXPECT_FALSE(cheer.request.loop);
}

TEST_F(SoundEffectsTest, StopWithinTheDelayPreventsTheSound) {
  effects->PlayOnce(effects->CompleteCheering, 1.0f, 0.1f);
  effects->PlayOnce(effects->Correct, 0.3f, 0.2f);
  runner.Step(2);
  // Both calls are still waiting at 0.067 s, so Stop has to cancel every pending delay and not
  // just the latest.
  effects->Stop();
  runner.Step(30);
  EXPECT_TRUE(recorder().plays().empty());
}

TEST_F(SoundEffectsTest, StopSilencesWhatIsPlaying) {
  effects->PlayOnce(effects->CompleteCheering, 1.0f, 0.1f);
  // The cheer starts on the third frame and lasts 0.6 s, so it is sounding on the fourth.
  runner.Step(4);
  ASSERT_EQ(SoundingCount(), 1);
  effects->Stop();
  EXPECT_EQ(SoundingCount(), 0);
}

TEST_F(SoundEffectsTest, ALaterCallTakesTheSourceOverFromAnEarlierOne) {
  effects->PlayOnce(effects->CompleteCheering, 1.0f, 0.1f);
  effects->PlayOnce(effects->Correct, 0.3f, 0.2f);
  // Six frames are 0.2 s, when the chime is due; the cheer begun at 0.1 s would otherwise sound
  // until 0.7 s.
  runner.Step(6);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{kCheer, kChime}));
  ASSERT_EQ(PlaysOf(kChime).size(), 1u);
  EXPECT_FLOAT_EQ(PlaysOf(kChime)[0].request.volume, 0.3f * 0.5f);
  EXPECT_FALSE(Sounding(PlaysOf(kCheer)[0])) << "the cheer is cut when the chime takes the source";
  EXPECT_TRUE(Sounding(PlaysOf(kChime)[0]));
}

TEST_F(SoundEffectsTest, TheEffectsVolumeReachesTheNextSoundNotTheOnePlaying) {
  effects->PlayOnce(effects->CompleteCheering, 1.0f, 0.0f);
  runner.Step();
  GameSettings::EffectsVolume = 0.2f;
  GameSettings::UpdateEffectsVolume();
  // The cheer keeps the 1.0 * 0.5 it started with, and the chime below gets 1.0 * 0.2.
  EXPECT_FLOAT_EQ(PlaysOf(kCheer)[0].request.volume, 0.5f);
  effects->PlayOnce(effects->Correct, 1.0f, 0.0f);
  runner.Step();
  ASSERT_EQ(PlaysOf(kChime).size(), 1u);
  EXPECT_FLOAT_EQ(PlaysOf(kChime)[0].request.volume, 0.2f);
}

TEST_F(SoundEffectsTest, WithoutAnAudioSourceItSaysSoOnceAndStaysSilent) {
  SoundEffects* silent = Get<SoundEffects>("NoSource");
  silent->PlayOnce(silent->CompleteCheering, 1.0f, 0.0f);
  // The second call shows that the message is logged once per component, not once per call.
  silent->PlayOnce(silent->CompleteCheering, 1.0f, 0.0f);
  runner.Step(2);
  // Stop, too, must cope with having no source.
  silent->Stop();
  EXPECT_TRUE(recorder().plays().empty());
  EXPECT_EQ(LogCount("SoundEffects on \"NoSource\": no AudioSource"), 1);
}

}  // namespace
}  // namespace penny
