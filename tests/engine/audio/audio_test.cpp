/*
 * Plays looping sources through the audio service and checks which backend receives them: the
 * recorder the service falls back on, one the test sets, or the mixer on an open device. Play goes
 * to the backend that is current at that moment, and the outcome is read from that backend's list
 * of plays or from isPlaying. Swapping the backend cuts a source off from the voice it had.
 */
#include <gtest/gtest.h>

#include "tests/engine/audio/audio_fixture.h"

namespace engine::testing {
namespace {

using AudioServiceTest = AudioTest;

AudioSource* LoopingSource(Runtime& runtime, const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = runtime.CreateGameObject("Speaker")->AddComponent<AudioSource>();
  source->clip = clip;
  source->loop = true;
  return source;
}

TEST_F(AudioServiceTest, RecordsUntilTheAppSetsABackend) {
  EXPECT_EQ(&audio().backend(), &audio().recorder());
  AudioSource* source = LoopingSource(runtime(), Clip("clips/hum.wav"));
  source->Play();
  EXPECT_EQ(recorder().plays().size(), 1u);
}

TEST_F(AudioServiceTest, VoicesOfAnEarlierBackendAreGone) {
  AudioSource* source = LoopingSource(runtime(), Clip("clips/hum.wav"));
  source->Play();
  ASSERT_TRUE(source->isPlaying());

  RecordingAudioBackend other;
  audio().SetBackend(&other);
  // Its first voice has the same number as the source's on the recorder.
  const VoiceId unrelated = other.Play({Clip("clips/beep.wav"), 1.0f, 1.0f, true, false});
  ASSERT_EQ(unrelated, recorder().plays()[0].voice);
  // Both backends gave out the same number, so the number alone cannot tell whose voice it is. If
  // the source went by it, the two calls below would quiet and stop the beep.
  EXPECT_FALSE(source->isPlaying());
  source->SetVolume(0.1f);
  source->Stop();
  EXPECT_TRUE(other.IsPlaying(unrelated));
  EXPECT_FLOAT_EQ(other.plays()[0].request.volume, 1.0f);

  source->Play();
  // One play is the beep, the other the source's new voice.
  EXPECT_EQ(other.plays().size(), 2u);
  EXPECT_TRUE(source->isPlaying());

  // Null brings the recorder back, and the service lets go of a local backend before it goes out
  // of scope.
  audio().SetBackend(nullptr);
  EXPECT_EQ(&audio().backend(), &audio().recorder());
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioServiceTest, WithoutADeviceTheAppRunsSilentlyAndSaysSoOnce) {
  ScopedAudioDriver none("nosuchdriver");
  EXPECT_FALSE(audio().OpenDevice());
  EXPECT_FALSE(audio().OpenDevice());
  EXPECT_EQ(LogCount("no audio device: running silently ("), 1);
  EXPECT_EQ(&audio().backend(), &audio().recorder());
  LoopingSource(runtime(), Clip("clips/hum.wav"))->Play();
  EXPECT_EQ(recorder().plays().size(), 1u);
}

TEST_F(AudioServiceTest, WithADeviceSourcesPlayThroughTheMixer) {
  const std::shared_ptr<AudioClip> before = Clip("clips/hum.wav");  // decoded without a device
  ScopedAudioDriver device("dummy");
  ASSERT_TRUE(audio().OpenDevice());
  EXPECT_NE(&audio().backend(), &audio().recorder());
  const std::shared_ptr<AudioClip> after = Clip("clips/tune.ogg");  // decoded by the open device
  EXPECT_NEAR(after->length(), 0.75f, 0.01f);

  for (const auto& clip : {before, after}) {
    SCOPED_TRACE(clip->name());
    AudioSource* source = LoopingSource(runtime(), clip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
  }
  EXPECT_TRUE(recorder().plays().empty());
  EXPECT_TRUE(runner.platform().logLines().empty());
}

}  // namespace
}  // namespace engine::testing
