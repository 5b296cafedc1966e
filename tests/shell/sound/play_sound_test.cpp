/*
 * Checks spoken prompts: a list of clips said one after another through the object's own
 * AudioSource, after one frame and a start delay, with an interval between clips. Each test starts
 * a list with GOPlaySound and reads from the recorder which clips began and when. Starting again
 * replaces the running list, a tap on the replay button repeats it, and Stop ends it.
 */
#include "shell/sound/play_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "tests/shell/sound/sound_fixture.h"

namespace penny {
namespace {

using sound_testing::SoundTest;

constexpr const char* kOne = "clips/say_one.wav";      // 0.4 s
constexpr const char* kThree = "clips/say_three.wav";  // 0.6 s
constexpr float kSoundFrame = engine::HeadlessRunner::kStep;

class PlaySoundTest : public SoundTest {
 protected:
  void SetUp() override {
    // Far from 1, so a prompt scaled by the effects volume would show in the recorded volumes.
    GameSettings::EffectsVolume = 0.2f;
    Load("Prompt_a");
    runner.Step();
    prompt = Get<PlaySound>("Prompt");
    prompt->Initialise();
  }
  PlaySound* prompt = nullptr;
};

TEST_F(PlaySoundTest, InitialiseReadiesItsOwnSourceForSpeech) {
  engine::AudioSource* source = Get<engine::AudioSource>("Prompt");
  EXPECT_EQ(prompt->audioSource.get(), source);
  EXPECT_NE(prompt->collider2.get(), nullptr);
  EXPECT_FALSE(source->loop);
  EXPECT_FALSE(source->playOnAwake);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
  EXPECT_FALSE(source->isPlaying());
  // Speech: the mixer ducks the music and the loops under every clip it says.
  EXPECT_TRUE(source->speech);
}

// An entry that is none and an entry whose file is missing are both skipped, with no gap.
TEST_F(PlaySoundTest, MissingEntriesAreSkippedAndTheRestFollowAfterTheInterval) {
  struct Case {
    const char* object;
    float interval;
  };
  for (const Case c : {Case{"Prompt", 0.1f}, Case{"MissingClip", 0.2f}}) {
    SCOPED_TRACE(c.object);
    // Both cases share one recorder, so the first one's plays are dropped before the second counts
    // its own.
    recorder().Clear();
    PlaySound* sound = Get<PlaySound>(c.object);
    // SetUp has already initialised "Prompt", so for that case a second call must do no harm.
    sound->Initialise();
    const float t0 = Now();
    sound->GOPlaySound(0.3f);
    Wait(3.0f);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{kOne, kThree}));
    ASSERT_EQ(recorder().plays().size(), 2u);
    const auto& one = recorder().plays()[0];
    const auto& three = recorder().plays()[1];
    EXPECT_TRUE(one.request.speech && three.request.speech);
    EXPECT_NEAR(one.time - t0, kSoundFrame + 0.3f, 1e-3f) << "one frame, then the delay";
    // The first clip lasts 0.4 s, so the gap is 0.5 s for "Prompt" and 0.6 s for "MissingClip"; a
    // skipped entry that cost its own interval would give 0.6 and 0.8.
    EXPECT_NEAR(three.time - one.time, 0.4f + c.interval, 1e-3f);
    EXPECT_FLOAT_EQ(one.request.volume, 1.0f) << "voice prompts ignore the effects volume";
    EXPECT_FALSE(sound->audioSource->isPlaying());
  }
  EXPECT_EQ(LogCount("clips/nothing.wav"), 1);
}

TEST_F(PlaySoundTest, PlayingAgainRestartsFromTheFirstClipAfterTheNewDelay) {
  prompt->GOPlaySound(0.0f);
  Wait(0.45f);  // into the pause before the third clip
  ASSERT_EQ(PlayedClips(), (std::vector<std::string>{kOne}));
  const float again = Now();
  prompt->GOPlaySound(0.5f);
  // The new list is due one frame after this, while the old one would have gone on to its third
  // clip by now.
  Wait(0.5f);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{kOne})) << "the old list stops at once";
  Wait(3.0f);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{kOne, kOne, kThree}));
  EXPECT_NEAR(recorder().plays()[1].time - again, kSoundFrame + 0.5f, 1e-3f);
}

TEST_F(PlaySoundTest, TappingTheReplayButtonSaysTheListAgain) {
  prompt->GOPlaySound(0.0f);
  // The whole list takes about 1.13 s: one frame, 0.4 s, the 0.1 s interval and 0.6 s.
  Wait(2.0f);
  ASSERT_EQ(recorder().plays().size(), 2u);
  runner.TapAt({-3, 0});  // on the other prompt, which has no button
  runner.TapAt({3, 0});
  Wait(2.0f);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{kOne, kThree, kOne, kThree}));
}

TEST_F(PlaySoundTest, StopEndsTheListAndTheVoice) {
  prompt->GOPlaySound(0.0f);
  // Falls inside the first clip, which sounds from about 0.03 s to 0.43 s.
  Wait(0.2f);
  ASSERT_EQ(SoundingCount(), 1);
  prompt->Stop();
  EXPECT_EQ(SoundingCount(), 0);
  Wait(2.0f);
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{kOne}));
}

}  // namespace
}  // namespace penny
