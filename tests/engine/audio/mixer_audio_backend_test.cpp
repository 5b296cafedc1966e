/*
 * Opens the mixer on SDL's dummy driver and calls Render directly to read what it would send to
 * the device. The device's audio thread may mix the same voices at the same time, so the clips are
 * constant or silent and the checks hold whichever thread took a block. Play hands out a voice
 * number, with 0 for a refusal, and the other calls address the voice by it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/mixer_audio_backend.h"
#include "engine/platform/headless_platform.h"
#include "tests/engine/audio/audio_fixture.h"

namespace engine::testing {
namespace {

// The mixer over SDL's silent driver: a real device as far as SDL_mixer knows, on any machine.
class MixerAudioBackendTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the dummy driver is already chosen when Open
  // looks for a device. The tests read the mixer's warnings from this platform's log.
  MixerAudioBackendTest() {
    platform.SetQuiet(true);
    SetCurrentPlatform(&platform);
    mixer = MixerAudioBackend::Open(error);
  }

  HeadlessPlatform platform;
  ScopedAudioDriver driver{"dummy"};
  std::string error;
  // Declared last, so it is destroyed first, while the driver setting and the platform still
  // exist.
  std::unique_ptr<MixerAudioBackend> mixer;
};

// A looping clip of one value: whatever the audio thread has played of it, a block reads the same.
PlayRequest Steady(float value, float volume) {
  return {ConstantClip("steady", value, 480), volume, 1.0f, true};
}

TEST_F(MixerAudioBackendTest, PlaysChangesAndStopsVoices) {
  ASSERT_NE(mixer, nullptr) << error;
  EXPECT_EQ(mixer->sampleRate(), 48000);
  const VoiceId voice = mixer->Play(Steady(0.5f, 0.5f));
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(mixer->IsPlaying(voice));

  struct Step {
    const char* what;
    std::function<void()> change;
    float expected;
  };
  // The steps build on one another with the same voice: 0.5 * 0.5 = 0.25, then 0.5 * 0.2 = 0.1. A
  // constant clip sounds the same at any pitch, so that step leaves 0.1.
  const Step steps[] = {{"as played", [] {}, 0.25f},
                        {"volume", [&] { mixer->SetVolume(voice, 0.2f); }, 0.1f},
                        {"pitch keeps the level", [&] { mixer->SetPitch(voice, 1.7f); }, 0.1f},
                        {"stopped", [&] { mixer->Stop(voice); }, 0.0f}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // A change of volume slides there first.
    std::vector<float> slide(2 * kVolumeSlideFrames, 0.0f);
    mixer->Render(slide);
    std::vector<float> block(256, 0.0f);
    mixer->Render(block);
    for (float s : block) ASSERT_FLOAT_EQ(s, step.expected);
  }
  EXPECT_FALSE(mixer->IsPlaying(voice));
}

TEST_F(MixerAudioBackendTest, LoopsDuckWhileSpeechPlays) {
  ASSERT_NE(mixer, nullptr) << error;
  mixer->Play(Steady(0.5f, 1.0f));
  PlayRequest speech{ConstantClip("silent speech", 0.0f, 4800), 1.0f, 1.0f, false};
  speech.speech = true;
  const VoiceId voice = mixer->Play(speech);
  std::vector<float> block(2 * 4800, 0.0f);  // 0.1 s, the speech's length
  mixer->Render(block);
  // The speech is over by the end of this block, yet the loop is still fully ducked, since the
  // level does not spring back at once.
  EXPECT_FALSE(mixer->IsPlaying(voice));
  EXPECT_NEAR(block.back(), 0.5f * std::pow(10.0f, Ducking::kDuckDecibels / 20.0f), 1e-3f);
}

TEST_F(MixerAudioBackendTest, RefusesWhatItCannotPlay) {
  ASSERT_NE(mixer, nullptr) << error;
  // No clip at all, then a clip without samples. Both are refused without a log line, as the count
  // of one further down shows.
  EXPECT_EQ(mixer->Play({nullptr}), 0u);
  EXPECT_EQ(mixer->Play({std::make_shared<AudioClip>("gone.wav")}), 0u);
  EXPECT_FALSE(mixer->IsPlaying(0));

  std::vector<VoiceId> voices;
  for (std::size_t i = 0; i < MixerAudioBackend::kMaxVoices; ++i)
    voices.push_back(mixer->Play(Steady(0.0f, 1.0f)));
  for (VoiceId v : voices) EXPECT_NE(v, 0u);
  // With all kMaxVoices taken, one more is refused and logged with its clip's name. Stopping any
  // voice frees its place for the next Play.
  EXPECT_EQ(mixer->Play(Steady(0.0f, 1.0f)), 0u);
  ASSERT_EQ(platform.logLines().size(), 1u);
  EXPECT_NE(platform.logLines()[0].find("too many sounds at once: \"steady\""), std::string::npos);
  mixer->Stop(voices[10]);
  EXPECT_NE(mixer->Play(Steady(0.0f, 1.0f)), 0u);
}

TEST_F(MixerAudioBackendTest, VoicesThatRanToTheirEndMakeRoom) {
  ASSERT_NE(mixer, nullptr) << error;
  // Ten frames are over after one block, whichever thread mixed it.
  const PlayRequest blip{ConstantClip("blip", 0.1f, 10), 1.0f, 1.0f, false};
  std::vector<VoiceId> voices;
  for (std::size_t i = 0; i < MixerAudioBackend::kMaxVoices; ++i) voices.push_back(mixer->Play(blip));
  std::vector<float> block(2 * 64, 0.0f);
  mixer->Render(block);
  for (VoiceId v : voices) EXPECT_FALSE(mixer->IsPlaying(v));
  // A second full set fits without a single Stop, so finished voices must give up their places by
  // themselves.
  for (std::size_t i = 0; i < MixerAudioBackend::kMaxVoices; ++i)
    EXPECT_NE(mixer->Play(Steady(0.0f, 1.0f)), 0u);
  EXPECT_TRUE(platform.logLines().empty());
}

TEST_F(MixerAudioBackendTest, OneDeviceHasOneMixer) {
  ASSERT_NE(mixer, nullptr) << error;
  std::string second;
  // The failed attempt must give its reason and leave the first mixer's device open.
  EXPECT_EQ(MixerAudioBackend::Open(second), nullptr);
  EXPECT_FALSE(second.empty());
  // The first still sounds.
  const VoiceId voice = mixer->Play(Steady(0.5f, 1.0f));
  std::vector<float> block(64, 0.0f);
  mixer->Render(block);
  EXPECT_FLOAT_EQ(block[0], 0.5f);
  EXPECT_TRUE(mixer->IsPlaying(voice));
}

// Uses no fixture, because that would open a mixer on the dummy driver first.
TEST(MixerAudioBackendOpenTest, NoDeviceGivesTheReason) {
  ScopedAudioDriver none("nosuchdriver");
  std::string error;
  EXPECT_EQ(MixerAudioBackend::Open(error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::testing
